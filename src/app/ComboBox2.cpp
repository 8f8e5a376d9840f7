/*
 * Keeps the history in m_entries and shows it through two separate lists. Typing filters it into
 * m_filtered, which the completer displays; opening the drop-down copies it in full into the
 * combo's own items. A choice from either ends in entryChosen, with lower-cased and possibly
 * shortened text from the first and the stored text from the second.
 */
#include "ComboBox2.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>

CComboBox2::CComboBox2(QWidget *parent) : QComboBox(parent)
{
    // Comes first: the line edit used below exists just while the combo is editable.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The combo's own inline completion would fight the type-ahead.
    setCompleter(nullptr);

    m_filtered = new QStringListModel(this);
    m_typeAhead = new QCompleter(m_filtered, this);
    // The completer's popup passes keys on to the edit, so the user keeps
    // typing while the matches are shown.
    m_typeAhead->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_typeAhead->setWidget(lineEdit());
    connect(m_typeAhead, qOverload<const QString &>(&QCompleter::activated), this,
            &CComboBox2::OnFilteredChosen);

    connect(lineEdit(), &QLineEdit::textEdited, this, &CComboBox2::OnTextEdited);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            emit entryChosen(itemText(index));
    });
}

void CComboBox2::Add(const QString &entry)
{
    m_entries << entry;
}

QStringList CComboBox2::FilteredEntries() const
{
    return m_filtered->stringList();
}

bool CComboBox2::IsFilteredListShown() const
{
    return m_typeAhead->popup()->isVisible();
}

void CComboBox2::OnTextEdited(const QString &typed)
{
    if (typed.isEmpty()) {
        m_typeAhead->popup()->hide();
        return;
    }
    const QString needle = typed.toLower();
    const QString marker = QString::fromLatin1(kHideMarker);
    QStringList matches;
    for (const QString &entry : std::as_const(m_entries)) {
        QString copy = entry.toLower();
        if (!copy.contains(needle))
            continue;
        // The search has looked at the whole entry, so typed text may match behind the marker. The
        // marker is itself lower-case and so is found in the lowered copy: "Abczqv?!oxff12" is
        // listed as "abc".
        const qsizetype at = copy.indexOf(marker);
        if (at >= 0)
            copy.truncate(at);
        matches << copy;
    }
    m_filtered->setStringList(matches);
    if (matches.isEmpty()) {
        m_typeAhead->popup()->hide();
        return;
    }
    m_bBusy = true;
    m_typeAhead->complete(lineEdit()->rect());
    m_bBusy = false;
}

void CComboBox2::OnFilteredChosen(const QString &text)
{
    setEditText(text);
    emit entryChosen(text);
}

void CComboBox2::RefillItems(const QStringList &items)
{
    const QString text = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    // Clearing and adding items can change the current item and with it the edit text, so text and
    // caret are saved before and put back after. Blocked signals keep listeners from seeing the
    // steps between.
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    setCurrentIndex(-1);
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(cursor);
}

void CComboBox2::showPopup()
{
    if (m_bBusy)
        return;
    m_typeAhead->popup()->hide();
    RefillItems(m_entries);
    QComboBox::showPopup();
}
