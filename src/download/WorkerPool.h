#pragma once

// The worker pool: a scheduler and up to nThreads transfers of the current
// photo list. (Filled in by the download engine.)

#include <atomic>

class CWorkerPool
{
public:
    // Asks the running pool to start no further transfer.
    void RequestStop() { m_stop = true; }
    bool IsRunning() const { return m_running; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
};
