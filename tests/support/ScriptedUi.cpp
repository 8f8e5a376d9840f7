/*
 * Keeps a test's script and a record of the core's calls side by side, all guarded by one mutex.
 * The core's calls append to the lists, and the test reads them back through getters that return
 * copies, so a result stays fixed while a worker goes on recording. Answers, selection and login
 * handler must be set before the core needs them, because no call waits for the script.
 */
#include "support/ScriptedUi.h"

#include <QMutexLocker>

void ScriptedUi::SetYesNoAnswers(QList<bool> answers)
{
    QMutexLocker lock(&m_lock);
    m_answers = std::move(answers);
}

void ScriptedUi::SetSelection(QList<int> positions)
{
    QMutexLocker lock(&m_lock);
    m_selection = std::move(positions);
    // SelectedAlbums() looks at this flag first, so an earlier SelectAll() would hide the new
    // positions if it stayed set.
    m_selectAll = false;
}

void ScriptedUi::SetLoginBrowserHandler(std::function<void(const QString &)> handler)
{
    QMutexLocker lock(&m_lock);
    m_loginHandler = std::move(handler);
}

// The returned copy is made before the lock's destructor runs, so the list cannot change halfway
// through.
QStringList ScriptedUi::Messages() const { QMutexLocker lock(&m_lock); return m_messages; }
QStringList ScriptedUi::Questions() const { QMutexLocker lock(&m_lock); return m_questions; }
QStringList ScriptedUi::LoginUrls() const { QMutexLocker lock(&m_lock); return m_loginUrls; }
QStringList ScriptedUi::OpenedFolders() const { QMutexLocker lock(&m_lock); return m_openedFolders; }
QList<ST_PERLISTRECORD> ScriptedUi::ShownAlbums() const { QMutexLocker lock(&m_lock); return m_albums; }
QList<QPair<int, int>> ScriptedUi::PoolRuns() const { QMutexLocker lock(&m_lock); return m_poolRuns; }
int ScriptedUi::ClearCount() const { QMutexLocker lock(&m_lock); return m_clears; }
int ScriptedUi::RefreshCount() const { QMutexLocker lock(&m_lock); return m_refreshes; }

QString ScriptedUi::Text(int control) const
{
    QMutexLocker lock(&m_lock);
    const QStringList texts = m_texts.value(control);
    return texts.isEmpty() ? QString() : texts.last();
}

QStringList ScriptedUi::TextHistory(int control) const
{
    QMutexLocker lock(&m_lock);
    return m_texts.value(control);
}

bool ScriptedUi::IsEnabled(int control) const
{
    QMutexLocker lock(&m_lock);
    return m_enabled.value(control, true);
}

QStringList ScriptedUi::HistoryEntries(int control) const
{
    QMutexLocker lock(&m_lock);
    return m_history.value(control);
}

void ScriptedUi::Message(const QString &text, const QString &)
{
    QMutexLocker lock(&m_lock);
    m_messages.append(text);
}

bool ScriptedUi::AskYesNo(const QString &text, const QString &)
{
    QMutexLocker lock(&m_lock);
    m_questions.append(text);
    // With answers {true}, the first question gets true and the second false; both are recorded.
    return m_answers.isEmpty() ? false : m_answers.takeFirst();
}

void ScriptedUi::OpenLoginBrowser(const QString &url)
{
    std::function<void(const QString &)> handler;
    {
        QMutexLocker lock(&m_lock);
        m_loginUrls.append(url);
        handler = m_loginHandler;
    }
    // The handler runs on a copy, after the lock is released: the mutex is not recursive, so a
    // handler that called Messages() or SetText() under it would deadlock.
    if (handler)
        handler(url);
}

void ScriptedUi::SetText(int control, const QString &text)
{
    QMutexLocker lock(&m_lock);
    m_texts[control].append(text);
}

void ScriptedUi::Enable(std::initializer_list<int> controls, bool on)
{
    QMutexLocker lock(&m_lock);
    for (int control : controls)
        m_enabled[control] = on;
}

void ScriptedUi::SetVisible(int, bool) {}
void ScriptedUi::SetChecked(int, bool) {}

void ScriptedUi::ClearAlbums()
{
    QMutexLocker lock(&m_lock);
    // Only the shown records go; the selection and the select-all flag stay for the next list.
    m_albums.clear();
    ++m_clears;
}

void ScriptedUi::ShowAlbum(int, const ST_PERLISTRECORD &record)
{
    QMutexLocker lock(&m_lock);
    m_albums.append(record);
}

void ScriptedUi::RefreshAlbums()
{
    QMutexLocker lock(&m_lock);
    ++m_refreshes;
}

QList<int> ScriptedUi::SelectedAlbums()
{
    QMutexLocker lock(&m_lock);
    // Select-all is worked out at the time of the call, from each record's own nListIndex rather
    // than its place in m_albums. With no albums shown the result is empty.
    if (m_selectAll) {
        QList<int> all;
        for (const ST_PERLISTRECORD &r : std::as_const(m_albums))
            all.append(r.nListIndex);
        return all;
    }
    return m_selection;
}

void ScriptedUi::SelectAll()
{
    QMutexLocker lock(&m_lock);
    m_selectAll = true;
}

void ScriptedUi::HistoryAdded(int control, const QString &text)
{
    QMutexLocker lock(&m_lock);
    m_history[control].append(text);
}

void ScriptedUi::OpenFolder(const QString &path)
{
    QMutexLocker lock(&m_lock);
    m_openedFolders.append(path);
}

void ScriptedUi::PoolFinished(int seconds, int photos)
{
    QMutexLocker lock(&m_lock);
    m_poolRuns.append({seconds, photos});
}

QList<AlbumOutcome> ScriptedUi::Outcomes() const
{
    QMutexLocker lock(&m_lock);
    return m_outcomes;
}

void ScriptedUi::AlbumEnded(const AlbumOutcome &outcome)
{
    QMutexLocker lock(&m_lock);
    m_outcomes.append(outcome);
}
