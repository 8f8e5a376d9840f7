/*
 * Shows four settings as text fields and takes them back as one set. m_set starts as the given
 * values and changes just in OnOk, after ValidateDownSet has passed the four texts together; then
 * the dialog closes as accepted. Closing it any other way leaves Result at the starting values.
 */
#include "DlgDownSet.h"

#include "MessageBoxes.h"
#include "core/Messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgDownSet::CDlgDownSet(const DownSet &set, QWidget *parent) : QDialog(parent), m_set(set)
{
    setWindowTitle(Msg(UiText::kDialogCaption));

    auto edit = [this](quint16 value) { return new QLineEdit(QString::number(value), this); };
    m_minSize = edit(set.nMinSizeK);
    m_maxSize = edit(set.nMaxSizeK);
    m_threads = edit(set.nThreads);
    m_timeout = edit(set.nTimeout);

    auto *group = new QGroupBox(Msg(UiText::kDownSetGroup), this);
    auto *form = new QFormLayout(group);
    form->addRow(Msg(UiText::kMinSize), m_minSize);
    form->addRow(Msg(UiText::kMaxSize), m_maxSize);
    form->addRow(Msg(UiText::kThreads), m_threads);
    form->addRow(Msg(UiText::kTimeout), m_timeout);

    auto *ok = new QPushButton(Msg(UiText::kOk), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDlgDownSet::OnOk);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

void CDlgDownSet::OnOk()
{
    const std::optional<DownSet> checked =
        ValidateDownSet(m_minSize->text(), m_maxSize->text(), m_threads->text(), m_timeout->text());
    // One bad field refuses the whole set; the typed texts stay in place to be corrected.
    if (!checked) {
        ShowMessageBox(this, Msg(Text::kBadParameters));
        return;
    }
    m_set = *checked;
    accept();
}
