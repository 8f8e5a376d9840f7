/*
 * Takes SIGINT and SIGTERM on one detached thread that waits in sigwait. Install blocks the
 * signals before starting it, since new threads inherit the mask and sigwait needs the signals
 * blocked; the callbacks may be set later, under g_lock. As one thread does all the work, a second
 * signal waits until the first one's stop action and StopAllFetches have returned.
 */
#include "cli/StopSignals.h"

#include "download/Transfer.h"
#include "net/NetSession.h"

#include <QCoreApplication>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace {

// The status of a stopped run.
constexpr int kStoppedStatus = 1;

std::atomic<int> g_received{0};
std::mutex g_lock;
std::function<QStringList()> g_partFolders;
std::function<void()> g_stopAction;

sigset_t StopSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

void RemovePartsAndExit()
{
    std::function<QStringList()> folders;
    {
        // Copied out so that the callback runs without g_lock held and may itself use the setters
        // below.
        std::lock_guard lock(g_lock);
        folders = g_partFolders;
    }
    if (folders) {
        const qint64 pid = QCoreApplication::applicationPid();
        // Resumable part files stay for the next run when their record
        // was written; those without one cannot be resumed.
        for (const QString &folder : folders()) {
            RemoveTransferParts(folder, pid, 0);
            RemoveStaleResumeParts(folder, kResumablePartsKeptSec, 0);
        }
    }
    // _exit does not flush the stdio buffers, so output still held there would be lost without
    // these calls.
    std::fflush(stdout);
    std::fflush(stderr);
    // The transfer threads are still running: end without unwinding them.
    _exit(kStoppedStatus);
}

void Watch(sigset_t set)
{
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0)
            continue;
        // Both signals share one count: SIGINT and then SIGTERM makes 2 and ends the process.
        if (++g_received == 1) {
            std::function<void()> stop;
            {
                std::lock_guard lock(g_lock);
                stop = g_stopAction;
            }
            if (stop)
                stop();
            Net::StopAllFetches();
        } else {
            RemovePartsAndExit();
        }
    }
}

} // namespace

namespace StopSignals {

bool Install()
{
    const sigset_t set = StopSet();
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
        return false;
    try {
        std::thread(Watch, set).detach();
    } catch (const std::system_error &) {
        // With no thread to take them, blocked signals would just stay pending and Ctrl+C would do
        // nothing.
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        return false;
    }
    return true;
}

bool Received()
{
    return g_received > 0;
}

void SetStopAction(std::function<void()> stop)
{
    std::lock_guard lock(g_lock);
    g_stopAction = std::move(stop);
}

void SetPartFolders(std::function<QStringList()> folders)
{
    std::lock_guard lock(g_lock);
    g_partFolders = std::move(folders);
}

} // namespace StopSignals
