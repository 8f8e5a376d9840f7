#pragma once

// The worker pool: a scheduler thread and at most `threads` transfer threads
// that download a photo list, photos started in list order, each thread
// taking the next photo as its transfer ends. One run at a time per pool.
// The threads share a copy of the list, so transfers that are still running
// after a stop never touch freed state.

#include "download/PhotoList.h"
#include "download/Transfer.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CWorkerPool
{
public:
    // The pool reports from its scheduler thread.
    struct Callbacks {
        // After transfers end: photos that landed, transfers ended, photos.
        std::function<void(int landed, int done, int total)> progress;
        std::function<void(int seconds, int photos)> finished; // the end of a run
        // From the transfer's own thread as it ends, also after a stop: the
        // photo's index, whether it landed, and why not.
        std::function<void(int index, bool landed, const QString &cause)> photoEnded;
    };
    // What one transfer does; TransferPhoto unless replaced (tests).
    using TransferFn = std::function<bool(const PhotoJob &, const PoolParams &)>;

    CWorkerPool();
    // Waits for the scheduler and for the transfers still running.
    ~CWorkerPool();
    CWorkerPool(const CWorkerPool &) = delete;
    CWorkerPool &operator=(const CWorkerPool &) = delete;

    void SetTransfer(TransferFn transfer);

    // Clears the stop flag and starts the scheduler on a copy of list. False
    // when the thread cannot be created (or a run is still going on).
    bool Start(const PhotoList &list, const PoolParams &params, Callbacks callbacks);
    // Blocks until the scheduler has ended. Transfers running at a stop may
    // still be writing their files afterwards.
    void Wait();
    // Blocks until no transfer of any run of this pool is running.
    void WaitTransfers();

    // Asks the running pool to start no further transfer and end its run.
    void RequestStop();
    bool IsRunning() const { return m_running; }
    // The album folder of the running pool; empty when none runs.
    QString RunningFolder() const;
    // Photos written by the last run (counted when their transfer ended).
    int Succeeded() const;
    // Transfers of the last run that ended without a photo.
    int Failed() const;

private:
    struct Run;
    struct Tracker;

    void Schedule(const std::shared_ptr<Run> &run);
    bool StartWorker(const std::shared_ptr<Run> &run);
    static void Work(Run &run);

    TransferFn m_transfer;
    std::shared_ptr<Tracker> m_tracker;
    std::thread m_scheduler;
    std::shared_ptr<Run> m_run; // the current or last run
    mutable std::mutex m_lock;   // m_run, m_folder
    QString m_folder;
    std::atomic<bool> m_running{false};
};
