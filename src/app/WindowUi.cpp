#include "WindowUi.h"

#include "VantrelDlg.h"

#include "core/Controls.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <optional>

CWindowUi::CWindowUi(CVantrelDlg *window) : m_window(window) {}

// The first caller decides: once the GUI has answered, a later Detach() cannot mark the call
// abandoned, nor the other way round.
void CWindowUi::PendingCall::Finish(bool abandon)
{
    {
        std::lock_guard guard(lock);
        if (done)
            return;
        done = true;
        abandoned = abandon;
    }
    finished.notify_all();
}

bool CWindowUi::PendingCall::Wait()
{
    std::unique_lock guard(lock);
    // Testing done covers a Finish() that came before the wait as well as a spurious wake-up.
    finished.wait(guard, [this] { return done; });
    return !abandoned;
}

CWindowUi::~CWindowUi() = default;

void CWindowUi::Detach()
{
    std::lock_guard lock(m_lock);
    m_window = nullptr;
    // The released workers next need m_lock to remove their entry, so they go on only when this
    // method has left; erasing an entry already cleared does nothing.
    for (const std::shared_ptr<PendingCall> &pending : m_pending)
        pending->Finish(true);
    m_pending.clear();
}

bool CWindowUi::IsDetached() const
{
    std::lock_guard lock(m_lock);
    return m_window == nullptr;
}

// The posted function uses this object, so the bridge must outlive calls still waiting in the
// event loop.
void CWindowUi::Queue(std::function<void(CVantrelDlg &)> call)
{
    CVantrelDlg *window = nullptr;
    {
        std::lock_guard lock(m_lock);
        if (!m_window)
            return;
        if (QThread::currentThread() != m_window->thread()) {
            // Posted under the lock: Detach() cannot run in between, and the
            // window is destroyed only after it. A window destroyed before the
            // call is delivered drops it.
            CVantrelDlg *target = m_window;
            QMetaObject::invokeMethod(
                target,
                [this, target, call = std::move(call)] {
                    // Tested again on delivery, because Detach() may have run between posting and
                    // now.
                    if (!IsDetached())
                        call(*target);
                },
                Qt::QueuedConnection);
            return;
        }
        window = m_window;
    }
    // Called without m_lock: the function may use the bridge again, and the mutex is not
    // recursive.
    call(*window);
}

template <typename R>
std::optional<R> CWindowUi::Call(std::function<R(CVantrelDlg &)> call)
{
    CVantrelDlg *window = nullptr;
    {
        std::lock_guard lock(m_lock);
        if (!m_window)
            return std::nullopt;
        window = m_window;
    }
    // Posting and waiting here would deadlock, as this thread is the one that has to run the call.
    if (QThread::currentThread() == window->thread())
        return call(*window);

    // The answer lives beside the semaphore, not on this stack: a worker
    // released by Detach() may return while the GUI is still inside the call.
    auto pending = std::make_shared<PendingCall>();
    auto answer = std::make_shared<std::optional<R>>();
    {
        std::lock_guard lock(m_lock);
        // The lock was released after the first test, so the window may have been detached since.
        if (!m_window)
            return std::nullopt;
        // Entered under the same lock as the post, so a Detach() that follows finds the call and
        // releases its worker.
        m_pending.insert(pending);
        CVantrelDlg *target = m_window;
        QMetaObject::invokeMethod(
            target,
            [this, target, pending, answer, call = std::move(call)] {
                if (!IsDetached())
                    *answer = call(*target);
                pending->Finish(false);
            },
            Qt::QueuedConnection);
    }
    // The wait must not hold m_lock, which the posted function needs for IsDetached().
    const bool answered = pending->Wait();
    {
        std::lock_guard lock(m_lock);
        m_pending.erase(pending);
    }
    if (!answered)
        return std::nullopt;
    return *answer;
}

void CWindowUi::Message(const QString &text, const QString &caption)
{
    // The returned true only gives Call() a value to wait for.
    Call<bool>([text, caption](CVantrelDlg &w) {
        w.ShowMessage(text, caption);
        return true;
    });
}

bool CWindowUi::AskYesNo(const QString &text, const QString &caption)
{
    return Call<bool>([text, caption](CVantrelDlg &w) { return w.AskQuestion(text, caption); })
        .value_or(false);
}

void CWindowUi::OpenLoginBrowser(const QString &url)
{
    Call<bool>([url](CVantrelDlg &w) {
        w.OpenLoginBrowser(url);
        return true;
    });
}

void CWindowUi::SetText(int control, const QString &text)
{
    if (control != IDC_STATUS2) {
        Queue([control, text](CVantrelDlg &w) { w.ApplyText(control, text); });
        return;
    }
    // The second status line changes with every photo; only its latest text
    // matters, and it reaches the window at most ten times a second.
    {
        std::lock_guard lock(m_statusLock);
        m_pendingStatus = text;
        if (std::exchange(m_statusQueued, true))
            return;
    }
    Queue([this](CVantrelDlg &w) {
        const qint64 since = m_statusShown.isValid() ? m_statusShown.elapsed() : kStatusIntervalMs;
        QTimer::singleShot(std::max<qint64>(0, kStatusIntervalMs - since), &w, [this, &w] {
            QString text;
            {
                std::lock_guard lock(m_statusLock);
                text = m_pendingStatus;
                m_statusQueued = false;
            }
            m_statusShown.start();
            if (!IsDetached())
                w.ApplyText(IDC_STATUS2, text);
        });
    });
}

void CWindowUi::Enable(std::initializer_list<int> controls, bool on)
{
    // Copied because the array behind an initializer_list ends with the caller's expression, while
    // the queued call may run later.
    const QList<int> list(controls);
    Queue([list, on](CVantrelDlg &w) {
        for (int control : list)
            w.ApplyEnabled(control, on);
    });
}

void CWindowUi::SetVisible(int control, bool visible)
{
    Queue([control, visible](CVantrelDlg &w) { w.ApplyVisible(control, visible); });
}

void CWindowUi::SetChecked(int control, bool checked)
{
    Queue([control, checked](CVantrelDlg &w) { w.ApplyChecked(control, checked); });
}

void CWindowUi::ClearAlbums()
{
    Queue([](CVantrelDlg &w) { w.ClearAlbums(); });
}

void CWindowUi::ShowAlbum(int position, const ST_PERLISTRECORD &record)
{
    Queue([position, record](CVantrelDlg &w) { w.ShowAlbum(position, record); });
}

void CWindowUi::RefreshAlbums()
{
    Queue([](CVantrelDlg &w) { w.RefreshAlbums(); });
}

QList<int> CWindowUi::SelectedAlbums()
{
    // An empty list can mean no selection or a detached window.
    return Call<QList<int>>([](CVantrelDlg &w) { return w.SelectedAlbums(); }).value_or(QList<int>{});
}

void CWindowUi::SelectAll()
{
    Queue([](CVantrelDlg &w) { w.SelectAllAlbums(); });
}

void CWindowUi::HistoryAdded(int control, const QString &text)
{
    Queue([control, text](CVantrelDlg &w) { w.AddHistoryEntry(control, text); });
}

void CWindowUi::OpenFolder(const QString &path)
{
    Queue([path](CVantrelDlg &w) { w.OpenFolder(path); });
}

void CWindowUi::AlbumEnded(const AlbumOutcome &outcome)
{
    Queue([outcome](CVantrelDlg &w) { w.OnAlbumEnded(outcome); });
}

void CWindowUi::PoolFinished(int, int)
{
    // The end of a pool run is only acknowledged.
}
