// The worker pool's scheduling with a scripted transfer: the limit on
// parallel transfers, photo order, the pause with one thread, the stop, the
// progress and the end of a run.

#include "PrintQt.h"
#include "download/WorkerPool.h"

#include <QMutex>
#include <QMutexLocker>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
// No wait of these tests lasts longer.
constexpr auto kLongest = std::chrono::seconds(30);

// Each file name is the photo's index, which is how ScriptedTransfers finds out which photo it was
// given. The folder need not exist, since these transfers write nothing.
PhotoList Photos(int count, const QString &folder = QStringLiteral("/nowhere/"))
{
    PhotoList list;
    list.folder = folder;
    for (int i = 0; i < count; ++i)
        list.Append(QStringLiteral("http://h/%1.jpg").arg(i), QStringLiteral("%1.jpg").arg(i), {});
    return list;
}

// Records what the transfers did; a closed gate holds every transfer.
class ScriptedTransfers
{
public:
    // result decides by photo index whether a transfer succeeds; without it they all do. The
    // returned function refers to this object, which therefore has to outlive the transfers of the
    // pool.
    CWorkerPool::TransferFn Fn(std::function<bool(int)> result = {})
    {
        return [this, result](const PhotoJob &job, const PoolParams &) {
            // The part before the first dot is the index: "7.jpg" gives 7.
            const int index = job.fileName.section(u'.', 0, 0).toInt();
            {
                std::unique_lock lock(m_lock);
                m_started.append(index);
                m_startTimes.append(Clock::now());
                // Counting up and taking the maximum happen under one lock, so no overlap of
                // transfers is missed.
                m_maxRunning = std::max(m_maxRunning, ++m_running);
                // Wakes WaitStarted, which waits on the same condition as the held transfers.
                m_changed.notify_all();
                // A test that fails before it opens the gate must still end.
                m_changed.wait_for(lock, kLongest, [this] { return m_open; });
            }
            // The sleep is outside the lock and before the count goes down, so transfers can
            // overlap and are seen doing so.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::lock_guard lock(m_lock);
            --m_running;
            return result ? result(index) : true;
        };
    }
    // To hold every transfer the gate has to be closed before Start; one that already passed it is
    // not called back.
    void Close() { std::lock_guard lock(m_lock); m_open = false; }
    void Open()
    {
        std::lock_guard lock(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    // Counts all starts so far, not the transfers running now. Gives false after 30 seconds, so a
    // stuck pool fails the test and does not hang it.
    [[nodiscard]] bool WaitStarted(int count)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, kLongest, [&] { return m_started.size() >= count; });
    }
    QList<int> Started() const { std::lock_guard lock(m_lock); return m_started; }
    // Started() in index order: parallel threads record their starts in any order.
    QList<int> StartedSorted() const
    {
        QList<int> s = Started();
        std::sort(s.begin(), s.end());
        return s;
    }
    QList<Clock::time_point> StartTimes() const { std::lock_guard lock(m_lock); return m_startTimes; }
    int MaxRunning() const { std::lock_guard lock(m_lock); return m_maxRunning; }

private:
    mutable std::mutex m_lock;
    // Serves two events, a new start and the opened gate. Both signals go to all waiters, since
    // waking a single one could pick the wrong kind.
    std::condition_variable m_changed;
    bool m_open = true;
    int m_running = 0;
    int m_maxRunning = 0;
    QList<int> m_started;
    QList<Clock::time_point> m_startTimes;
};

// The callbacks run on other threads than the test and refer to this object, so it has to live
// until the run's last report.
struct Reports {
    QMutex lock;
    QList<int> progress; // transfers ended
    QList<int> landed;   // photos that landed
    QList<QPair<int, int>> finished;

    CWorkerPool::Callbacks Callbacks()
    {
        CWorkerPool::Callbacks c;
        c.progress = [this](int photosLanded, int done, int total) {
            QMutexLocker l(&lock);
            progress.append(done);
            landed.append(photosLanded);
            EXPECT_LE(photosLanded, done);
            EXPECT_GT(total, 0);
        };
        // The second value is the size of the list given to Start, also when a stop kept most of
        // it from being fetched.
        c.finished = [this](int seconds, int photos) {
            QMutexLocker l(&lock);
            finished.append({seconds, photos});
        };
        return c;
    }
};

QList<int> Range(int count)
{
    QList<int> r;
    for (int i = 0; i < count; ++i)
        r << i;
    return r;
}

} // namespace

TEST(WorkerPool, RunsAtMostThreadsTransfersInPhotoOrder)
{
    // Fewer photos than threads, many more, equally many, and a single one.
    struct Case {
        int photos;
        int threads;
    } cases[] = {{3, 5}, {40, 4}, {15, 15}, {1, 3}};
    for (const Case &c : cases) {
        ScriptedTransfers transfers;
        Reports reports;
        CWorkerPool pool;
        pool.SetTransfer(transfers.Fn());
        ASSERT_TRUE(pool.Start(Photos(c.photos), {c.threads, 30, 0, 0}, reports.Callbacks()));
        // Wait covers the run and WaitTransfers the transfers themselves. Both are needed before
        // the counts are final.
        pool.Wait();
        pool.WaitTransfers();
        EXPECT_EQ(transfers.StartedSorted(), Range(c.photos)) << c.photos;
        // An upper bound only: three photos cannot occupy five threads.
        EXPECT_LE(transfers.MaxRunning(), c.threads);
        EXPECT_EQ(pool.Succeeded(), c.photos);
        ASSERT_FALSE(reports.progress.isEmpty());
        EXPECT_EQ(reports.progress.last(), c.photos);
        // Transfers end on several threads, yet the number reported must not go back.
        EXPECT_TRUE(std::is_sorted(reports.progress.begin(), reports.progress.end()));
        ASSERT_EQ(reports.finished.size(), 1);
        EXPECT_EQ(reports.finished.first().second, c.photos);
        EXPECT_FALSE(pool.IsRunning());
    }
}

TEST(WorkerPool, KeepsEveryThreadBusyUntilTheListRunsOut)
{
    ScriptedTransfers transfers;
    CWorkerPool pool;
    pool.SetTransfer(transfers.Fn());
    // With the gate closed before Start the first four transfers stay inside, so the running count
    // must be exactly 4 and photo 4 cannot start yet.
    transfers.Close();
    ASSERT_TRUE(pool.Start(Photos(12), {4, 30, 0, 0}, {}));
    ASSERT_TRUE(transfers.WaitStarted(4));
    EXPECT_EQ(transfers.MaxRunning(), 4);
    EXPECT_EQ(transfers.StartedSorted(), Range(4)); // the first four photos
    transfers.Open();
    pool.Wait();
    EXPECT_EQ(transfers.Started().size(), 12);
}

TEST(WorkerPool, FailedTransfersStillCountAsDone)
{
    ScriptedTransfers transfers;
    Reports reports;
    CWorkerPool pool;
    // Even indexes succeed: of 0 to 9 these are 0, 2, 4, 6 and 8, which makes five landed and five
    // failed.
    pool.SetTransfer(transfers.Fn([](int index) { return index % 2 == 0; }));
    ASSERT_TRUE(pool.Start(Photos(10), {3, 30, 0, 0}, reports.Callbacks()));
    pool.Wait();
    pool.WaitTransfers();
    EXPECT_EQ(reports.progress.last(), 10);
    // The progress a user sees counts the photos that landed.
    EXPECT_EQ(reports.landed.last(), 5);
    EXPECT_EQ(pool.Succeeded(), 5);
    EXPECT_EQ(pool.Failed(), 5);
}

TEST(WorkerPool, OneThreadPausesBetweenTransfers)
{
    ScriptedTransfers transfers;
    CWorkerPool pool;
    pool.SetTransfer(transfers.Fn());
    ASSERT_TRUE(pool.Start(Photos(3), {1, 30, 0, 0}, {}));
    pool.Wait();
    // With one thread the order of starts is fixed, so it is compared unsorted.
    EXPECT_EQ(transfers.Started(), Range(3));
    const QList<Clock::time_point> times = transfers.StartTimes();
    ASSERT_EQ(times.size(), 3);
    // Start times are compared, so the gap of at least 2 seconds includes the transfer itself.
    // Three photos have two gaps, and the test takes 4 seconds or more.
    for (int i = 1; i < times.size(); ++i)
        EXPECT_GE(times.at(i) - times.at(i - 1), std::chrono::milliseconds(2000));
}

TEST(WorkerPool, StopStartsNoFurtherTransfer)
{
    ScriptedTransfers transfers;
    Reports reports;
    // Held by pointer so that the pool can be destroyed in the middle of the test and its wait for
    // the transfers observed.
    auto pool = std::make_unique<CWorkerPool>();
    pool->SetTransfer(transfers.Fn());
    transfers.Close();
    {
        const PhotoList list = Photos(100, QStringLiteral("/album/"));
        ASSERT_TRUE(pool->Start(list, {5, 30, 0, 0}, reports.Callbacks()));
    } // the transfers work on their own copy
    ASSERT_TRUE(transfers.WaitStarted(5));
    EXPECT_TRUE(pool->IsRunning());
    EXPECT_EQ(pool->RunningFolder(), QStringLiteral("/album/"));

    pool->RequestStop();
    pool->Wait(); // the run ends while its transfers are still busy
    EXPECT_FALSE(pool->IsRunning());
    EXPECT_EQ(pool->RunningFolder(), QString());
    // A stopped run reports its end once too, with all 100 photos of the list although five were
    // started.
    ASSERT_EQ(reports.finished.size(), 1);
    EXPECT_EQ(reports.finished.first().second, 100);

    // The gate has to open first: destroying the pool waits for the five held transfers, which
    // would otherwise sit there until their 30 seconds are over.
    transfers.Open();
    pool.reset(); // waits for the five to finish
    EXPECT_EQ(transfers.StartedSorted(), Range(5));
}

TEST(WorkerPool, StopDuringTheSingleThreadPause)
{
    ScriptedTransfers transfers;
    CWorkerPool pool;
    pool.SetTransfer(transfers.Fn());
    ASSERT_TRUE(pool.Start(Photos(3), {1, 30, 0, 0}, {}));
    // Once the first transfer has started, the stop falls into it or into the pause after it. In
    // both cases photo 1 must not start.
    ASSERT_TRUE(transfers.WaitStarted(1));
    pool.RequestStop();
    pool.Wait();
    pool.WaitTransfers();
    EXPECT_EQ(transfers.Started(), Range(1));
}

TEST(WorkerPool, EmptyListEndsAtOnceAndThePoolRunsAgain)
{
    Reports reports;
    CWorkerPool pool;
    ScriptedTransfers transfers;
    pool.SetTransfer(transfers.Fn());
    ASSERT_TRUE(pool.Start(Photos(0), {5, 30, 0, 0}, reports.Callbacks()));
    pool.Wait();
    // An empty list is accepted by Start but ends without a finished report, so a caller cannot
    // rely on that callback for it.
    EXPECT_TRUE(reports.finished.isEmpty());
    EXPECT_FALSE(pool.IsRunning());

    // A stopped run does not stop the next one.
    pool.RequestStop();
    ASSERT_TRUE(pool.Start(Photos(4), {2, 30, 0, 0}, reports.Callbacks()));
    pool.Wait();
    pool.WaitTransfers();
    EXPECT_EQ(transfers.StartedSorted(), Range(4));
}
