/*
 * Builds the dialog's widgets once in the constructor and keeps no pointers to them: they belong
 * to the dialog through their parents and are deleted with it. The icon stands left of a column
 * with the version, the product text and the settings folder; the button below closes the dialog
 * as accepted.
 */
#include "AboutDlg.h"

#include "AppIcon.h"
#include "core/Messages.h"
#include "UpdateCheck.h"

#include "Version.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(const QString &settingsFolder, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Msg(Text::kAboutTitle));

    auto *icon = new QLabel(this);
    icon->setPixmap(AppIcon().pixmap(48, 48));
    auto *version = new QLabel(VersionText(QString::fromUtf8(kSorvaneVersion)), this);
    version->setObjectName(QStringLiteral("versionLine"));
    auto *text = new QLabel(Msg(UiText::kAboutText), this);
    // Where soft.dat and the logins are: the path can be selected and copied.
    auto *folder = new QLabel(Msg(UiText::kSettingsFolderLabel) + QDir::toNativeSeparators(settingsFolder), this);
    folder->setObjectName(QStringLiteral("settingsFolder"));
    // Plain text keeps a folder name that looks like markup from being rendered as rich text.
    folder->setTextFormat(Qt::PlainText);
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *group = new QGroupBox(Msg(UiText::kAboutProduct), this);
    auto *lines = new QVBoxLayout;
    lines->addWidget(version);
    lines->addWidget(text);
    lines->addWidget(folder);
    auto *groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(icon, 0, Qt::AlignTop);
    groupLayout->addLayout(lines, 1);

    auto *ok = new QPushButton(Msg(UiText::kAboutOk), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(ok, 0, Qt::AlignRight);
}
