#include "download/WorkerPool.h"

#include <chrono>
#include <condition_variable>
#include <system_error>

namespace {
// A single-thread download does not hit the site back to back.
constexpr auto kSingleThreadPause = std::chrono::milliseconds(2000);
} // namespace

// One run: the copy of the photo list the transfers read, and what the
// scheduler and the transfers tell each other.
struct CWorkerPool::Run {
    QStringList urls;
    QStringList fileNames;
    QStringList headers;
    QString folder;
    std::shared_ptr<CRunFiles> runFiles;
    PoolParams params;
    TransferFn transfer;
    Callbacks callbacks;

    std::mutex lock;
    std::condition_variable changed;
    int next = 0;      // the next photo to start
    int ended = 0;     // transfers finished, successful or not (the done counter)
    bool stop = false; // no further transfer is started
    std::atomic<int> succeeded{0};
};

// Transfer threads outlive their run after a stop; the pool counts them so
// that it can wait for the last one before it goes away.
struct CWorkerPool::Tracker {
    std::mutex lock;
    std::condition_variable idle;
    int live = 0;
};

CWorkerPool::CWorkerPool() : m_transfer(TransferPhoto), m_tracker(std::make_shared<Tracker>()) {}

CWorkerPool::~CWorkerPool()
{
    RequestStop();
    Wait();
    WaitTransfers();
}

void CWorkerPool::SetTransfer(TransferFn transfer)
{
    std::lock_guard guard(m_lock);
    m_transfer = std::move(transfer);
}

bool CWorkerPool::Start(const PhotoList &list, const PoolParams &params, Callbacks callbacks)
{
    if (m_running)
        return false;
    Wait(); // the previous scheduler has ended; release its thread

    auto run = std::make_shared<Run>();
    run->urls = list.urls;
    run->fileNames = list.fileNames;
    run->headers = list.headers;
    run->folder = list.folder;
    run->runFiles = list.runFiles;
    run->params = params;
    run->params.stopped = std::make_shared<std::atomic<bool>>(false);
    run->callbacks = std::move(callbacks);
    {
        std::lock_guard guard(m_lock);
        run->transfer = m_transfer;
        m_run = run;
        m_folder = list.folder;
        m_running = true;
    }
    try {
        m_scheduler = std::thread([this, run] { Schedule(run); });
    } catch (const std::system_error &) {
        m_running = false;
        return false;
    }
    return true;
}

void CWorkerPool::Wait()
{
    if (m_scheduler.joinable())
        m_scheduler.join();
}

void CWorkerPool::WaitTransfers()
{
    std::unique_lock guard(m_tracker->lock);
    m_tracker->idle.wait(guard, [this] { return m_tracker->live == 0; });
}

void CWorkerPool::RequestStop()
{
    std::shared_ptr<Run> run;
    {
        std::lock_guard guard(m_lock);
        run = m_run;
    }
    if (!run)
        return;
    {
        std::lock_guard guard(run->lock);
        run->stop = true;
    }
    run->params.stopped->store(true);
    run->changed.notify_all();
}

QString CWorkerPool::RunningFolder() const
{
    std::lock_guard guard(m_lock);
    return m_running ? m_folder : QString();
}

int CWorkerPool::Succeeded() const
{
    std::lock_guard guard(m_lock);
    return m_run ? m_run->succeeded.load() : 0;
}

int CWorkerPool::Failed() const
{
    std::shared_ptr<Run> run;
    {
        std::lock_guard guard(m_lock);
        run = m_run;
    }
    if (!run)
        return 0;
    std::lock_guard guard(run->lock);
    return run->ended - run->succeeded;
}

bool CWorkerPool::StartWorker(const std::shared_ptr<Run> &run)
{
    const std::shared_ptr<Tracker> tracker = m_tracker;
    {
        std::lock_guard guard(tracker->lock);
        ++tracker->live;
    }
    try {
        std::thread([run, tracker] {
            Work(*run);
            std::lock_guard guard(tracker->lock);
            if (--tracker->live == 0)
                tracker->idle.notify_all();
        }).detach();
        return true;
    } catch (const std::system_error &) {
        std::lock_guard guard(tracker->lock);
        if (--tracker->live == 0)
            tracker->idle.notify_all();
        return false;
    }
}

// A transfer thread takes the photos in list order, one after the other,
// until none is left or the run is stopped. Staying alive between photos
// keeps the thread's connections open for the next photo of the same site.
void CWorkerPool::Work(Run &run)
{
    const int total = int(run.urls.size());
    std::unique_lock guard(run.lock);
    for (bool first = true;; first = false) {
        if (!first && run.params.threads == 1 && run.next < total
            && run.changed.wait_for(guard, kSingleThreadPause, [&run] { return run.stop; }))
            break;
        if (run.stop || run.next >= total)
            break;
        const int index = run.next++;
        guard.unlock();
        QString cause;
        const PhotoJob job{run.urls.at(index), run.folder, run.fileNames.at(index), run.headers.value(index),
                           run.runFiles, run.callbacks.photoEnded ? &cause : nullptr};
        const bool landed = run.transfer(job, run.params);
        if (run.callbacks.photoEnded)
            run.callbacks.photoEnded(index, landed, cause);
        guard.lock();
        // Both counters move under the lock, so ended - succeeded is always
        // the number of failed transfers.
        if (landed)
            ++run.succeeded;
        ++run.ended;
        run.changed.notify_all();
    }
}

void CWorkerPool::Schedule(const std::shared_ptr<Run> &run)
{
    const int total = int(run->urls.size());
    const int workers = std::min(run->params.threads, total);
    if (workers <= 0) {
        std::lock_guard guard(m_lock);
        m_running = false;
        m_folder.clear();
        return;
    }
    const auto started = std::chrono::steady_clock::now();

    int created = 0;
    for (int i = 0; i < workers; ++i)
        created += StartWorker(run) ? 1 : 0;

    std::unique_lock guard(run->lock);
    if (created == 0) {
        // Nothing can be transferred; every photo counts as done so the run ends.
        run->next = total;
        run->ended = total;
    }
    int shown = 0; // progress is shown once a transfer has ended
    while (true) {
        run->changed.wait(guard, [&] { return run->ended != shown || run->stop; });
        if (run->stop)
            break;
        const int done = run->ended;
        const int landed = run->succeeded;
        shown = done;
        if (run->callbacks.progress) {
            guard.unlock();
            run->callbacks.progress(landed, done, total);
            guard.lock();
        }
        if (done >= total)
            break;
    }
    guard.unlock();

    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    if (run->callbacks.finished)
        run->callbacks.finished(int(seconds.count()), total);
    std::lock_guard poolGuard(m_lock);
    m_running = false;
    m_folder.clear();
}
