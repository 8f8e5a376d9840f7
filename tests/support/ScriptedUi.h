#pragma once

// A front end for tests: records what the core showed and answers its
// questions from a script. Safe to call from any thread.

#include "core/VantrelUi.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>

class ScriptedUi : public IVantrelUi
{
public:
    // --- the script ---------------------------------------------------------
    void SetYesNoAnswers(QList<bool> answers); // consumed in order; then No
    void SetSelection(QList<int> positions);   // SelectedAlbums(); SelectAll picks all shown
    // Called (on the worker) when a reader opens the login browser.
    void SetLoginBrowserHandler(std::function<void(const QString &)> handler);

    // --- what was shown -----------------------------------------------------
    QStringList Messages() const;
    QStringList Questions() const;
    QStringList LoginUrls() const;
    QString Text(int control) const;               // last text set
    QStringList TextHistory(int control) const;    // every text set, in order
    bool IsEnabled(int control) const;             // true unless disabled last
    QList<ST_PERLISTRECORD> ShownAlbums() const;
    QStringList OpenedFolders() const;
    QList<QPair<int, int>> PoolRuns() const;       // (seconds, photos)
    QList<AlbumOutcome> Outcomes() const;          // AlbumEnded, in order
    QStringList HistoryEntries(int control) const;
    int ClearCount() const;
    int RefreshCount() const;

    // IVantrelUi
    void Message(const QString &text, const QString &caption) override;
    bool AskYesNo(const QString &text, const QString &caption) override;
    void OpenLoginBrowser(const QString &url) override;
    void SetText(int control, const QString &text) override;
    void Enable(std::initializer_list<int> controls, bool on) override;
    void SetVisible(int control, bool visible) override;
    void SetChecked(int control, bool checked) override;
    void ClearAlbums() override;
    void ShowAlbum(int position, const ST_PERLISTRECORD &record) override;
    void RefreshAlbums() override;
    QList<int> SelectedAlbums() override;
    void SelectAll() override;
    void HistoryAdded(int control, const QString &text) override;
    void OpenFolder(const QString &path) override;
    void PoolFinished(int seconds, int photos) override;
    void AlbumEnded(const AlbumOutcome &outcome) override;

private:
    mutable QMutex m_lock;
    QList<bool> m_answers;
    QList<int> m_selection;
    bool m_selectAll = false;
    std::function<void(const QString &)> m_loginHandler;
    QStringList m_messages, m_questions, m_loginUrls, m_openedFolders;
    QHash<int, QStringList> m_texts;
    QHash<int, bool> m_enabled;
    QHash<int, QStringList> m_history;
    QList<ST_PERLISTRECORD> m_albums;
    QList<QPair<int, int>> m_poolRuns;
    QList<AlbumOutcome> m_outcomes;
    int m_clears = 0;
    int m_refreshes = 0;
};
