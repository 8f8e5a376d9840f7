#include "download/WorkerPool.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <system_error>
#include <vector>

namespace {
// A single-thread download does not hit the site back to back.
constexpr auto kSingleThreadPause = std::chrono::milliseconds(2000);

using Clock = std::chrono::steady_clock;

// Set on the pool's own threads: their page requests already hold a thread
// of the run.
thread_local bool t_poolThread = false;
} // namespace

// One album of a run: its photos as they were fed, and how far they got.
struct PoolAlbum {
    int id = 0;
    QString folder;
    QStringList urls;
    QStringList fileNames;
    QStringList headers;
    std::shared_ptr<CRunFiles> runFiles;
    CWorkerPool::Callbacks callbacks;
    CWorkerPool::AlbumDone done;
    Clock::time_point opened = Clock::now();
    int next = 0;      // the next photo to start
    int ended = 0;     // transfers finished, successful or not
    int succeeded = 0;
    int shown = 0;     // transfers ended when progress was last shown
    bool closed = false;

    int Total() const { return int(urls.size()); }
    bool Waiting() const { return next < Total(); }
};

// A run: its albums, the queued page jobs and what the scheduler, the pool
// threads and page requests of other threads tell each other. Everything
// below the lock is guarded by it.
struct PoolRun {
    PoolParams params;
    CWorkerPool::TransferFn transfer;

    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::shared_ptr<PoolAlbum>> albums; // not yet done, in order
    std::deque<std::function<void()>> jobs;        // page jobs
    int nextId = 0;
    int active = 0;        // jobs running, and page requests of other threads
    int pageWaiting = 0;   // other threads waiting for a page slot
    int finishing = 0;     // albums taken off the list whose callbacks still run
    bool ending = false;   // no album comes any more
    bool stop = false;     // no further job starts
    std::shared_ptr<PoolAlbum> last; // the last album closed

    std::shared_ptr<PoolAlbum> Find(int id) const
    {
        for (const auto &album : albums) {
            if (album->id == id)
                return album;
        }
        return {};
    }
    // The first album with a photo waiting for a thread.
    std::shared_ptr<PoolAlbum> NextTransfer() const
    {
        for (const auto &album : albums) {
            if (album->Waiting())
                return album;
        }
        return {};
    }
    int Backlog() const
    {
        int waiting = 0;
        for (const auto &album : albums)
            waiting += album->Total() - album->next;
        return waiting;
    }
    bool HasWork() const { return NextTransfer() || !jobs.empty(); }
    // A thread may start a job: a page request of another thread goes first.
    bool SlotFree() const { return active < params.threads && pageWaiting == 0; }
};

// Pool threads outlive their run after a stop; the pool counts them so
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

std::shared_ptr<PoolRun> CWorkerPool::CurrentRun() const
{
    std::lock_guard guard(m_lock);
    return m_run;
}

bool CWorkerPool::BeginRun(const PoolParams &params)
{
    if (m_running)
        return false;
    Wait(); // the previous scheduler has ended; release its thread

    auto run = std::make_shared<Run>();
    run->params = params;
    run->params.threads = std::max(1, params.threads);
    // Transfers waiting for their host's turn give up at a stop.
    run->params.stopped = std::make_shared<std::atomic<bool>>(false);
    {
        std::lock_guard guard(m_lock);
        run->transfer = m_transfer;
        m_run = run;
    }
    int created = 0;
    for (int i = 0; i < run->params.threads; ++i)
        created += StartWorker(run) ? 1 : 0;
    if (created == 0)
        return false;
    m_running = true;
    try {
        m_scheduler = std::thread([this, run] { Schedule(run); });
    } catch (const std::system_error &) {
        m_running = false;
        std::lock_guard guard(run->lock);
        run->stop = true;
        run->changed.notify_all();
        return false;
    }
    return true;
}

int CWorkerPool::OpenAlbum(const std::shared_ptr<CRunFiles> &runFiles, Callbacks callbacks)
{
    const std::shared_ptr<Run> run = CurrentRun();
    if (!run)
        return -1;
    auto album = std::make_shared<PoolAlbum>();
    album->runFiles = runFiles;
    album->callbacks = std::move(callbacks);
    std::lock_guard guard(run->lock);
    album->id = run->nextId++;
    run->albums.push_back(album);
    return album->id;
}

void CWorkerPool::AddTransfer(int id, const QString &folder, const QString &url, const QString &fileName,
                              const QString &headers)
{
    const std::shared_ptr<Run> run = CurrentRun();
    if (!run)
        return;
    {
        std::lock_guard guard(run->lock);
        const std::shared_ptr<PoolAlbum> album = run->Find(id);
        if (!album || album->closed)
            return;
        album->folder = folder;
        album->urls.append(url);
        album->fileNames.append(fileName);
        album->headers.append(headers);
    }
    run->changed.notify_all();
}

void CWorkerPool::CloseAlbum(int id, AlbumDone done)
{
    const std::shared_ptr<Run> run = CurrentRun();
    if (!run)
        return;
    {
        std::lock_guard guard(run->lock);
        const std::shared_ptr<PoolAlbum> album = run->Find(id);
        if (!album)
            return;
        album->done = std::move(done);
        album->closed = true;
        run->last = album;
    }
    run->changed.notify_all();
}

void CWorkerPool::Post(std::function<void()> job)
{
    const std::shared_ptr<Run> run = CurrentRun();
    if (!run)
        return;
    {
        std::lock_guard guard(run->lock);
        if (run->stop)
            return;
        run->jobs.push_back(std::move(job));
    }
    run->changed.notify_all();
}

namespace {
// Waits until done(run) holds, tested under the run's lock at each change;
// returns at once without a run.
template <typename Done>
void WaitUntil(const std::shared_ptr<PoolRun> &run, Done done)
{
    if (!run)
        return;
    std::unique_lock guard(run->lock);
    run->changed.wait(guard, [&] { return done(*run); });
}
} // namespace

void CWorkerPool::WaitBacklogBelow(int count)
{
    count = std::max(count, 1);
    WaitUntil(CurrentRun(), [count](const PoolRun &run) { return run.stop || run.Backlog() < count; });
}

void CWorkerPool::WaitFolderDone(const QString &folder)
{
    const QString key = folder.toCaseFolded();
    WaitUntil(CurrentRun(), [&key](const PoolRun &run) {
        if (run.stop)
            return true;
        for (const auto &album : run.albums) {
            if (album->closed && album->folder.toCaseFolded() == key)
                return false;
        }
        return true;
    });
}

void CWorkerPool::WaitAlbums()
{
    WaitUntil(CurrentRun(), [](const PoolRun &run) {
        bool allDone = run.finishing == 0;
        for (const auto &album : run.albums)
            allDone = allDone && !album->closed;
        return allDone;
    });
}

void CWorkerPool::EndRun()
{
    const std::shared_ptr<Run> run = CurrentRun();
    if (!run)
        return;
    {
        std::lock_guard guard(run->lock);
        run->ending = true;
    }
    run->changed.notify_all();
    Wait();
}

CWorkerPool::PageSlot::PageSlot(CWorkerPool &pool)
{
    if (t_poolThread || !pool.IsRunning())
        return;
    std::shared_ptr<Run> run = pool.CurrentRun();
    if (!run)
        return;
    std::unique_lock guard(run->lock);
    if (run->ending || run->stop)
        return;
    ++run->pageWaiting;
    run->changed.wait(guard, [&] { return run->stop || run->active < run->params.threads; });
    --run->pageWaiting;
    ++run->active;
    m_run = std::move(run);
}

CWorkerPool::PageSlot::~PageSlot()
{
    if (!m_run)
        return;
    {
        std::lock_guard guard(m_run->lock);
        --m_run->active;
    }
    m_run->changed.notify_all();
}

bool CWorkerPool::Start(const PhotoList &list, const PoolParams &params, Callbacks callbacks)
{
    PoolParams limited = params;
    limited.threads = std::min(params.threads, list.Count());
    if (m_running)
        return false;
    if (limited.threads <= 0) {
        // Nothing to transfer: the run ends at once, without reports.
        Wait();
        std::lock_guard guard(m_lock);
        m_run = std::make_shared<Run>();
        return true;
    }
    if (!BeginRun(limited))
        return false;
    const int album = OpenAlbum(list.runFiles, std::move(callbacks));
    for (int i = 0; i < list.Count(); ++i)
        AddTransfer(album, list.folder, list.urls.at(i), list.fileNames.at(i), list.headers.value(i));
    CloseAlbum(album, {});
    const std::shared_ptr<Run> run = CurrentRun();
    {
        std::lock_guard guard(run->lock);
        run->ending = true;
    }
    run->changed.notify_all();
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
    const std::shared_ptr<Run> run = CurrentRun();
    if (!run)
        return;
    {
        std::lock_guard guard(run->lock);
        run->stop = true;
        run->jobs.clear();
    }
    if (run->params.stopped)
        run->params.stopped->store(true);
    run->changed.notify_all();
}

QString CWorkerPool::RunningFolder() const
{
    if (!m_running)
        return {};
    const std::shared_ptr<Run> run = CurrentRun();
    if (!run)
        return {};
    std::lock_guard guard(run->lock);
    for (const auto &album : run->albums) {
        if (!album->folder.isEmpty())
            return album->folder;
    }
    return {};
}

int CWorkerPool::Succeeded() const
{
    const std::shared_ptr<Run> run = CurrentRun();
    if (!run)
        return 0;
    std::lock_guard guard(run->lock);
    return run->last ? run->last->succeeded : 0;
}

int CWorkerPool::Failed() const
{
    const std::shared_ptr<Run> run = CurrentRun();
    if (!run)
        return 0;
    std::lock_guard guard(run->lock);
    return run->last ? run->last->ended - run->last->succeeded : 0;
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
            t_poolThread = true;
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

// A pool thread takes the next photo in list order, album after album, or a
// page job when no photo waits, until the run ends or is stopped. Staying
// alive between jobs keeps the thread's connections open for the next
// request to the same site.
void CWorkerPool::Work(Run &run)
{
    std::unique_lock guard(run.lock);
    bool transferred = false; // the thread's last job was a transfer
    for (;;) {
        run.changed.wait(guard, [&run] {
            return run.stop || (run.HasWork() && run.SlotFree()) || (run.ending && !run.HasWork());
        });
        if (run.stop || !run.HasWork())
            break;
        // The album stays alive while its transfer runs, done or not.
        const std::shared_ptr<PoolAlbum> album = run.NextTransfer();
        if (album && transferred && run.params.threads == 1) {
            if (run.changed.wait_for(guard, kSingleThreadPause, [&run] { return run.stop; }))
                break;
            transferred = false;
            continue; // a page request may have taken the slot meanwhile
        }
        ++run.active;
        if (album) {
            const int index = album->next++;
            QString cause;
            const CWorkerPool::Callbacks &callbacks = album->callbacks;
            const PhotoJob job{album->urls.at(index), album->folder, album->fileNames.at(index),
                               album->headers.value(index), album->runFiles,
                               callbacks.photoEnded ? &cause : nullptr};
            guard.unlock();
            const bool landed = run.transfer(job, run.params);
            if (callbacks.photoEnded)
                callbacks.photoEnded(job, index, landed, cause);
            guard.lock();
            // Both counters move under the lock, so ended - succeeded is
            // always the number of failed transfers.
            if (landed)
                ++album->succeeded;
            ++album->ended;
            transferred = true;
        } else {
            std::function<void()> job = std::move(run.jobs.front());
            run.jobs.pop_front();
            guard.unlock();
            job();
            job = nullptr; // what the job holds goes before the lock is taken
            guard.lock();
            transferred = false;
        }
        --run.active;
        run.changed.notify_all();
    }
}

// The scheduler shows the progress of closed albums and ends albums in their
// order, each after its last transfer; at a stop it ends every closed album
// at once.
void CWorkerPool::Schedule(const std::shared_ptr<Run> &run)
{
    struct Report {
        std::shared_ptr<PoolAlbum> album;
        int landed = 0;
        int done = 0;
        int total = 0;
        bool end = false;
        AlbumResult result;
    };
    std::unique_lock guard(run->lock);
    for (;;) {
        std::vector<Report> reports;
        run->changed.wait(guard, [&] {
            if (run->stop || (run->ending && run->albums.empty()))
                return true;
            for (const auto &album : run->albums) {
                if (album->closed && album->ended != album->shown)
                    return true;
            }
            return !run->albums.empty() && run->albums.front()->closed
                && run->albums.front()->ended >= run->albums.front()->Total();
        });
        for (const auto &album : run->albums) {
            if (album->closed && album->ended != album->shown) {
                album->shown = album->ended;
                reports.push_back({album, album->succeeded, album->ended, album->Total(), false, {}});
            }
        }
        while (!run->albums.empty() && run->albums.front()->closed
               && (run->stop || run->albums.front()->ended >= run->albums.front()->Total())) {
            const std::shared_ptr<PoolAlbum> album = run->albums.front();
            run->albums.pop_front();
            Report end{album, 0, 0, 0, false, {}};
            end.end = true;
            end.total = album->Total();
            end.result = {album->ended >= album->Total(), album->Total(), album->succeeded,
                          album->ended - album->succeeded};
            reports.push_back(end);
            ++run->finishing;
        }
        const bool last = run->ending && run->albums.empty();
        const bool stopped = run->stop;
        guard.unlock();
        for (const Report &report : reports) {
            const PoolAlbum &album = *report.album;
            if (!report.end) {
                if (album.callbacks.progress)
                    album.callbacks.progress(report.landed, report.done, report.total);
                continue;
            }
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - album.opened);
            if (album.callbacks.finished && report.total > 0)
                album.callbacks.finished(int(seconds.count()), report.total);
            if (album.done)
                album.done(report.result);
        }
        guard.lock();
        for (const Report &report : reports)
            run->finishing -= report.end ? 1 : 0;
        run->changed.notify_all();
        if (last)
            break;
        if (stopped && run->albums.empty() && run->ending)
            break;
        if (stopped) {
            // Albums still open are ended as their reader closes them.
            run->changed.wait(guard, [&] {
                return run->ending || (!run->albums.empty() && run->albums.front()->closed);
            });
            if (run->ending && run->albums.empty())
                break;
        }
    }
    guard.unlock();
    m_running = false;
}
