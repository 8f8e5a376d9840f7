#pragma once

// The history combo box of the input box and the save-path box:
// an editable combo over every text ever added. Typing filters the history
// into a list of lower-cased matches shown under the edit while the user goes
// on typing; the arrow button shows the history as stored.

#include <QComboBox>
#include <QStringList>

class QCompleter;
class QStringListModel;

class CComboBox2 : public QComboBox
{
    Q_OBJECT

public:
    // In the filtered list an entry is shown only up to this marker.
    static constexpr char kHideMarker[] = "zqv?!oxff";

    explicit CComboBox2(QWidget *parent = nullptr);

    // Appends a history text; the lists pick it up when next refilled.
    void Add(const QString &entry);
    QStringList Entries() const { return m_entries; }

    // The type-ahead's list: what it shows and whether it is open.
    QStringList FilteredEntries() const;
    bool IsFilteredListShown() const;

    // The arrow button: the list refilled with every entry as stored.
    void showPopup() override;

signals:
    // An entry was chosen from either list; the edit already holds it.
    void entryChosen(const QString &text);

private:
    void OnTextEdited(const QString &typed);
    void OnFilteredChosen(const QString &text);
    // Refills the drop-down items without losing the edit text or caret.
    void RefillItems(const QStringList &items);

    QStringList m_entries;
    QCompleter *m_typeAhead = nullptr;
    QStringListModel *m_filtered = nullptr;
    bool m_bBusy = false; // the control opens its own list: no refill
};
