#pragma once

// The main window's side of IVantrelUi. The core calls it from worker
// threads; every call is carried over to the GUI thread: texts, states and
// album rows as queued calls (in the order they were made), message boxes,
// questions, the login browser and the selection as blocking calls that hold
// the worker until the user has answered. From the GUI thread itself the
// window is called directly.
//
// Detach() cuts the bridge when the window closes: later calls are dropped,
// questions are answered No, and a worker waiting for an answer is released.

#include "core/VantrelUi.h"

#include <QElapsedTimer>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

class CVantrelDlg;

class CWindowUi final : public IVantrelUi
{
public:
    explicit CWindowUi(CVantrelDlg *window);
    ~CWindowUi() override;

    // GUI thread, before the window goes away.
    void Detach();
    bool IsDetached() const;

    // Runs call on the GUI thread: queued from a worker (without waiting),
    // at once on the GUI thread. Dropped once detached.
    void Queue(std::function<void(CVantrelDlg &)> call);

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
    // One blocking call: the worker waits until the GUI has answered or the
    // bridge was detached.
    struct PendingCall {
        std::mutex lock;
        std::condition_variable finished;
        bool done = false;
        bool abandoned = false; // the bridge was detached before the answer
        void Finish(bool abandon);
        // Waits; false when abandoned.
        bool Wait();
    };

    // Runs call on the GUI thread and waits for its answer; nullopt when the
    // bridge is (or becomes) detached before the call ran.
    template <typename R>
    std::optional<R> Call(std::function<R(CVantrelDlg &)> call);

    mutable std::mutex m_lock;
    CVantrelDlg *m_window; // null once detached

    // The second status line, coalesced (SetText).
    static constexpr qint64 kStatusIntervalMs = 100;
    std::mutex m_statusLock;
    QString m_pendingStatus;
    bool m_statusQueued = false;
    QElapsedTimer m_statusShown; // GUI thread only
    std::set<std::shared_ptr<PendingCall>> m_pending;
};
