#pragma once

// The worker pool of a download run: a scheduler thread and at most
// `threads` pool threads that transfer the photos of the run's albums and
// read the photo pages readers hand over. Albums are fed photo by photo while
// their reader still runs; the next album's photos queue behind the last
// one's, so the threads stay busy across albums. Photos start in list order,
// album after album; each thread takes the next job as its job ends and
// keeps its kept-alive connection. One run at a time per pool.
//
// The run's state is shared with the threads, so transfers that are still
// running after a stop never touch freed state.

#include "download/PhotoList.h"
#include "download/Transfer.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct PoolRun;

class CWorkerPool
{
public:
    // The pool reports from its scheduler thread.
    struct Callbacks {
        // After transfers of a closed album end: photos that landed,
        // transfers ended, photos.
        std::function<void(int landed, int done, int total)> progress;
        std::function<void(int seconds, int photos)> finished; // the end of an album
        // From the transfer's own thread as it ends, also after a stop: the
        // photo (its index in the album), whether it landed, and why not.
        std::function<void(const PhotoJob &job, int index, bool landed, const QString &cause)> photoEnded;
    };
    // How an album ended: complete when every transfer of it ended, false
    // when a stop cut it.
    struct AlbumResult {
        bool complete = false;
        int photos = 0;
        int landed = 0;
        int failed = 0;
    };
    using AlbumDone = std::function<void(const AlbumResult &)>;
    // What one transfer does; TransferPhoto unless replaced (tests).
    using TransferFn = std::function<bool(const PhotoJob &, const PoolParams &)>;

    CWorkerPool();
    // Stops, waits for the scheduler and for the jobs still running.
    ~CWorkerPool();
    CWorkerPool(const CWorkerPool &) = delete;
    CWorkerPool &operator=(const CWorkerPool &) = delete;

    void SetTransfer(TransferFn transfer);

    // --- A download run of albums ------------------------------------------
    // Starts the scheduler and params.threads pool threads. False when no
    // thread can be created (or a run is still going on).
    bool BeginRun(const PoolParams &params);
    // A new album, fed by AddTransfer and ended by CloseAlbum; its id.
    int OpenAlbum(const std::shared_ptr<CRunFiles> &runFiles, Callbacks callbacks);
    // A photo of an open album: it starts when a thread is free and every
    // photo before it has started.
    void AddTransfer(int album, const QString &folder, const QString &url, const QString &fileName,
                     const QString &headers);
    // No further photo comes for the album. done runs on the scheduler thread
    // once its last transfer ended (or a stop cut it) and every album opened
    // before it is done: albums end in their order.
    void CloseAlbum(int album, AlbumDone done);
    // A job for a pool thread (a photo's page): it runs before photos that
    // are still waiting only when no photo waits. Jobs a stop leaves queued
    // never run.
    void Post(std::function<void()> job);
    // Blocks until fewer than `count` photos of the run wait for a thread,
    // or a stop.
    void WaitBacklogBelow(int count);
    // Blocks until no closed album whose folder equals folder (ignoring
    // case) is still to be done, or a stop.
    void WaitFolderDone(const QString &folder);
    // Blocks until every closed album is done (at once after a stop).
    void WaitAlbums();
    // Ends the run: waits for the albums and the scheduler; the pool threads
    // end as their last job ends.
    void EndRun();

    // A page request of a thread that is not a pool thread (the reader's)
    // takes one of the run's threads while it lasts, so transfers and page
    // requests together stay within the thread limit. Nothing when no run
    // goes on.
    class PageSlot
    {
    public:
        explicit PageSlot(CWorkerPool &pool);
        ~PageSlot();
        PageSlot(const PageSlot &) = delete;
        PageSlot &operator=(const PageSlot &) = delete;

    private:
        std::shared_ptr<PoolRun> m_run;
    };

    // --- One photo list (get-list) -----------------------------------------
    // Clears the stop flag and starts a run of one album: a copy of list.
    // False when no thread can be created (or a run is still going on).
    bool Start(const PhotoList &list, const PoolParams &params, Callbacks callbacks);
    // Blocks until the run has ended. Transfers running at a stop may still
    // be writing their files afterwards.
    void Wait();

    // Blocks until no job of any run of this pool is running.
    void WaitTransfers();
    // Asks the running pool to start no further job and end its run.
    void RequestStop();
    bool IsRunning() const { return m_running; }
    // The folder of the album being downloaded; empty when none is.
    QString RunningFolder() const;
    // Photos written by the last album (counted when their transfer ended).
    int Succeeded() const;
    // Transfers of the last album that ended without a photo.
    int Failed() const;

private:
    struct Tracker;
    using Run = PoolRun;

    void Schedule(const std::shared_ptr<Run> &run);
    bool StartWorker(const std::shared_ptr<Run> &run);
    static void Work(Run &run);
    std::shared_ptr<Run> CurrentRun() const;

    TransferFn m_transfer;
    std::shared_ptr<Tracker> m_tracker;
    std::thread m_scheduler;
    std::shared_ptr<Run> m_run; // the current or last run
    mutable std::mutex m_lock;   // m_run, m_transfer
    std::atomic<bool> m_running{false};
};
