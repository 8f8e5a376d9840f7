/*
 * Edits a copy of a SaveSet in six text boxes and two radio groups. The constructor fills the
 * widgets from the set it is given, and nothing flows back until OnOk writes them to m_set and
 * accepts. Closing the dialog any other way leaves m_set as it was passed in, so Result() can be
 * read in either case. The radio buttons carry the stored numbers as their group ids, which spares
 * a mapping between button and value in both directions.
 */
#include "DlgSaveSet.h"

#include "MessageBoxes.h"
#include "core/Messages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A radio button whose id in its group is the stored value it stands for.
QRadioButton *Radio(const char *text, int value, QButtonGroup *group, QWidget *parent)
{
    auto *radio = new QRadioButton(Msg(text), parent);
    // The id is given explicitly because QButtonGroup otherwise hands out negative ones from -2
    // down, which OnOk would take for no choice.
    group->addButton(radio, value);
    return radio;
}

} // namespace

CDlgSaveSet::CDlgSaveSet(const SaveSet &set, QWidget *parent) : QDialog(parent), m_set(set)
{
    setWindowTitle(Msg(UiText::kDialogCaption));

    // The boxes start as children of the dialog; adding them to a grid below moves them under that
    // grid's group box.
    m_prefix = new QLineEdit(set.szPrefix, this);
    m_suffix = new QLineEdit(set.szSuffix, this);
    m_replaceFrom = new QLineEdit(set.szReplaceFrom, this);
    m_replaceTo = new QLineEdit(set.szReplaceTo, this);
    m_dirPrefix = new QLineEdit(set.szDirPrefix, this);
    m_dirSuffix = new QLineEdit(set.szDirSuffix, this);

    // File names: prefix and suffix, the replacement, the name source.
    auto *files = new QGroupBox(Msg(UiText::kFileNameGroup), this);
    auto *filesGrid = new QGridLayout(files);
    filesGrid->addWidget(new QLabel(Msg(UiText::kPrefix), files), 0, 0);
    filesGrid->addWidget(m_prefix, 0, 1);
    filesGrid->addWidget(new QLabel(Msg(UiText::kSuffix), files), 0, 2);
    filesGrid->addWidget(m_suffix, 0, 3);
    filesGrid->addWidget(new QLabel(Msg(UiText::kReplace), files), 1, 0);
    filesGrid->addWidget(m_replaceFrom, 1, 1);
    filesGrid->addWidget(new QLabel(Msg(UiText::kReplaceTo), files), 1, 2);
    filesGrid->addWidget(m_replaceTo, 1, 3);

    m_nameSource = new QButtonGroup(this);
    auto *sources = new QHBoxLayout;
    sources->addWidget(new QLabel(Msg(UiText::kNameSource), files));
    sources->addWidget(Radio(UiText::kNameDescription, 0, m_nameSource, files));
    sources->addWidget(Radio(UiText::kNameIndex, 1, m_nameSource, files));
    sources->addWidget(Radio(UiText::kNameAddress, 2, m_nameSource, files));
    sources->addStretch();
    // The radio row spans all four columns, so its width does not stretch a single label or box
    // column.
    filesGrid->addLayout(sources, 2, 0, 1, 4);

    // Album folders: prefix and suffix, album name or no folder.
    auto *dirs = new QGroupBox(Msg(UiText::kDirGroup), this);
    auto *dirsGrid = new QGridLayout(dirs);
    dirsGrid->addWidget(new QLabel(Msg(UiText::kPrefix), dirs), 0, 0);
    dirsGrid->addWidget(m_dirPrefix, 0, 1);
    dirsGrid->addWidget(new QLabel(Msg(UiText::kSuffix), dirs), 0, 2);
    dirsGrid->addWidget(m_dirSuffix, 0, 3);
    m_dirMode = new QButtonGroup(this);
    auto *modes = new QHBoxLayout;
    modes->addWidget(Radio(UiText::kDirAlbumName, 0, m_dirMode, dirs));
    modes->addWidget(Radio(UiText::kDirNone, 1, m_dirMode, dirs));
    modes->addStretch();
    dirsGrid->addLayout(modes, 1, 0, 1, 4);

    // button() returns null for a stored value without a button. With byNameSource 7, say, no
    // button is checked, checkedId() is -1 on OK, and the 7 survives unchanged.
    if (QAbstractButton *source = m_nameSource->button(set.byNameSource))
        source->setChecked(true);
    if (QAbstractButton *mode = m_dirMode->button(set.byDirMode))
        mode->setChecked(true);

    auto *help = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(Msg(UiText::kHelpLink)), this);
    help->setObjectName(QStringLiteral("helpLink"));
    connect(help, &QLabel::linkActivated, this, [this] { ShowMessageBox(this, SaveSetHelpText()); });

    auto *ok = new QPushButton(Msg(UiText::kOk), this);
    ok->setObjectName(QStringLiteral("okButton"));
    // As the default button it also answers Enter pressed in a text box.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDlgSaveSet::OnOk);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(help);
    bottom->addStretch();
    bottom->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(files);
    layout->addWidget(dirs);
    layout->addLayout(bottom);
}

QLineEdit *CDlgSaveSet::Edit(Field field) const
{
    switch (field) {
    case Field::Prefix: return m_prefix;
    case Field::Suffix: return m_suffix;
    case Field::ReplaceFrom: return m_replaceFrom;
    case Field::ReplaceTo: return m_replaceTo;
    case Field::DirPrefix: return m_dirPrefix;
    case Field::DirSuffix: return m_dirSuffix;
    }
    return nullptr;
}

void CDlgSaveSet::OnOk()
{
    // The boxes set no length limit of their own, so overlong text is cut here, on OK, and not
    // while typing.
    m_set.szPrefix = CutSaveSetText(m_prefix->text());
    m_set.szSuffix = CutSaveSetText(m_suffix->text());
    m_set.szReplaceFrom = CutSaveSetText(m_replaceFrom->text());
    m_set.szReplaceTo = CutSaveSetText(m_replaceTo->text());
    m_set.szDirPrefix = CutSaveSetText(m_dirPrefix->text());
    m_set.szDirSuffix = CutSaveSetText(m_dirSuffix->text());
    // checkedId() is -1 when no button is checked; the test keeps that from becoming 255 in the
    // quint8.
    const int source = m_nameSource->checkedId();
    if (source >= 0)
        m_set.byNameSource = quint8(source);
    const int mode = m_dirMode->checkedId();
    if (mode >= 0)
        m_set.byDirMode = quint8(mode);
    // Comes last: accept() emits accepted, and a listener may read Result() right then.
    accept();
}
