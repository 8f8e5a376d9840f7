// Pacing, back-off and resumed downloads against the simulator: every thread
// passes one gate per host, refusals pause only their host, and a cut
// download goes on from its kept part file only when the reply provably
// continues it.

#include "NetTestSupport.h"
#include "net/Backoff.h"
#include "net/Pacing.h"
#include "net/PartFile.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <future>
#include <numeric>
#include <thread>

namespace {

// A second host shows that a pause or pacing set for the first does not reach others.
constexpr char kOtherHost[] = "cdn.example.net";

// Gives an empty array when the file cannot be opened, which equals none of the bodies expected in
// these tests.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The simulator's generated body: a repeating alphabet.
QByteArray Alphabet(qint64 size)
{
    // Byte i depends on i mod 26, so a resumed file joined at the wrong offset differs from this
    // unless the error is a multiple of 26.
    QByteArray b(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

// Replies are given in order and the last one repeats, so a single 503 answers each of the three
// requests of a bounded retry. Unlike OneReply, the route is tied to one host by default, which
// lets two hosts answer the same path differently.
SimRoute Sequence(const QString &path, const QList<SimReply> &replies, const QString &host = QLatin1String(kSiteHost))
{
    SimRoute route;
    route.host = host;
    route.path = path;
    route.replies = replies;
    return route;
}

// Without a retryAfter value the growing pauses of the policy decide the wait.
SimReply Status(int status, QByteArray retryAfter = {})
{
    SimReply r;
    r.status = status;
    r.body = "<html>slow down</html>";
    r.retryAfter = std::move(retryAfter);
    return r;
}

// Sets a size and no body, so the simulator generates the bytes and Alphabet(size) is the file to
// expect.
SimReply Photo(qint64 size)
{
    SimReply r;
    r.size = size;
    r.headers = {{"Content-Type", "image/jpeg"}};
    return r;
}

QList<qint64> Gaps(const QList<SimRequest> &requests)
{
    QList<qint64> times;
    for (const SimRequest &r : requests)
        times << r.atMs;
    // Requests from several threads need not be listed in order of time, and an unsorted list
    // could give negative gaps. Twelve requests give eleven gaps; fewer than two give none.
    std::sort(times.begin(), times.end());
    QList<qint64> gaps;
    for (qsizetype i = 1; i < times.size(); ++i)
        gaps << times[i] - times[i - 1];
    return gaps;
}

} // namespace

TEST(RetryAfterTest, SecondsAndDatesAreRead)
{
    // A fixed clock makes the dates exact: 07:28:45 is 45 seconds ahead of it.
    const QDateTime now = QDateTime::fromString(QStringLiteral("2015-10-21T07:28:00Z"), Qt::ISODate);
    const struct {
        const char *value;
        // nullopt and 0 differ: 0 is a valid answer that allows the next request at once, nullopt
        // means the value could not be used.
        std::optional<qint64> seconds;
    } cases[] = {
        {"30", 30},
        {" 0 ", 0},
        {"Wed, 21 Oct 2015 07:28:45 GMT", 45},
        {"Wed, 21 Oct 2015 07:00:00 GMT", 0}, // a date gone by: at once
        {"-5", std::nullopt},
        {"soon", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RetryAfterSeconds(QString::fromLatin1(c.value), now), c.seconds) << c.value;
}

TEST(BackoffWaitTest, RefusalsWaitRetryAfterOrGrowingPauses)
{
    // Five repeats, a first pause of 2000 ms, growth up to 16000 ms, and at most 600 s taken from
    // a Retry-After.
    const BackoffPolicy policy{5, 2000, 16000, 600};
    const QDateTime now = QDateTime::currentDateTimeUtc();
    using ms = std::chrono::milliseconds;
    // Retry-After decides, capped; any error reply that carries it counts.
    EXPECT_EQ(BackoffWait(429, QStringLiteral("HTTP/1.1 429 x\r\nRetry-After: 30\r\n"), 0, policy, now), ms(30000));
    // The header name is matched whatever its case.
    EXPECT_EQ(BackoffWait(500, QStringLiteral("HTTP/1.1 500 x\r\nretry-after: 3\r\n"), 0, policy, now), ms(3000));
    // A day of 86400 s is cut to the policy's 600 s.
    EXPECT_EQ(BackoffWait(503, QStringLiteral("HTTP/1.1 503 x\r\nRetry-After: 86400\r\n"), 0, policy, now), ms(600000));
    // No refusal: success, ordinary errors, a Retry-After on a success.
    for (const int status : {200, 302, 404, 500})
        EXPECT_FALSE(BackoffWait(status, QStringLiteral("HTTP/1.1 x\r\n"), 0, policy, now)) << status;
    EXPECT_FALSE(BackoffWait(200, QStringLiteral("HTTP/1.1 200 OK\r\nRetry-After: 5\r\n"), 0, policy, now));
    // Without Retry-After: 2, 4, 8, 16 s with a quarter of jitter, then the cap.
    for (const int status : {429, 418, 432, 503}) {
        for (int refusal = 0; refusal < 6; ++refusal) {
            // refusal counts those already met, from 0. For 2 the base is 8000 and the wait lies
            // in 6000 to 10000. For 3 it is 16000, and the upper end of 20000 is cut to the cap,
            // leaving 12000 to 16000, as for 4 and 5.
            const qint64 base = std::min<qint64>(2000LL << refusal, 16000);
            const auto wait = BackoffWait(status, QStringLiteral("HTTP/1.1 x\r\n"), refusal, policy, now);
            ASSERT_TRUE(wait) << status;
            EXPECT_GE(wait->count(), base * 3 / 4) << status << " refusal " << refusal;
            EXPECT_LE(wait->count(), std::min<qint64>(base * 5 / 4, 16000)) << status << " refusal " << refusal;
        }
    }
}

TEST(PacingTest, SettingsAreRead)
{
    const struct {
        const char *text;
        // Settings are written in seconds and kept in milliseconds. One number sets both ends of
        // the range; a reversed range is refused, not swapped.
        std::optional<Pacing> pacing;
    } cases[] = {
        {"0.5", Pacing{500, 500}},
        {"0.2-1.5", Pacing{200, 1500}},
        {" 1 - 2 ", Pacing{1000, 2000}},
        {"0", Pacing{0, 0}},
        {"2-1", std::nullopt},
        {"-1", std::nullopt},
        {"fast", std::nullopt},
        {"", std::nullopt},
        {"7200", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ParsePacing(QString::fromLatin1(c.text)), c.pacing) << c.text;
        if (c.pacing) {
            // The round trip compares values, not text, since " 1 - 2 " need not come back with
            // its spaces.
            EXPECT_EQ(ParsePacing(PacingText(*c.pacing)), c.pacing) << c.text;
        }
    }
}

class PoliteFetchTest : public SimTest
{
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        // The gates outlive a single test, so a pause or pacing left by an earlier one would
        // otherwise delay this one.
        Net::Gates().Reset();
        // Pauses start at 200 ms here to keep the tests quick.
        Net::SetBackoffPolicy({5, 200, 5000, 600});
        // The observer may be called from a fetching thread while the test reads the notices,
        // hence the lock on both sides.
        Net::SetBackoffObserver([this](const QString &host, int seconds) {
            std::lock_guard lock(m_noticeLock);
            m_notices << QStringLiteral("%1 %2").arg(host).arg(seconds);
        });
        // Tests compare with this snapshot, so transfers counted earlier do not enter their
        // results.
        m_start = Net::Counts();
    }
    void TearDown() override
    {
        // The observer holds a pointer to this fixture and must be removed before the fixture is
        // destroyed.
        Net::SetBackoffObserver({});
        Net::SetBackoffPolicy({});
        Net::Gates().Reset();
    }

    CUrlRequest Download(const QString &path, const QString &name, const QString &host = QLatin1String(kSiteHost))
    {
        CUrlRequest r(SiteUrl(path, host), Path(name), 5000);
        // For a.jpg this is .a.jpg.partial beside the target. The name is hidden, but FilesIn
        // lists hidden files, so a leftover still shows.
        r.resumePath = Path(u'.' + name + QStringLiteral(".partial"));
        r.pictureOnly = true;
        return r;
    }
    QStringList Notices()
    {
        std::lock_guard lock(m_noticeLock);
        return m_notices;
    }

    Net::TransferCounts m_start;
    std::mutex m_noticeLock;
    QStringList m_notices;
};

TEST_F(PoliteFetchTest, RetryAfterPausesOnceThenTheFileLands)
{
    sim().AddRoute(Sequence(QStringLiteral("/a.jpg"), {Status(429, "1"), Photo(40000)}));
    CUrlSource s;
    // One call covers both requests: the wait and the repeat happen inside Fetch.
    ASSERT_TRUE(Fetch(s, Download(QStringLiteral("/a.jpg"), QStringLiteral("a.jpg")), 0)) << s.error.toStdString();
    EXPECT_EQ(ReadAll(Path(QStringLiteral("a.jpg"))), Alphabet(40000));
    EXPECT_EQ(FilesIn(m_dir.path()), QStringList{QStringLiteral("a.jpg")});
    const QList<SimRequest> requests = sim().RequestsTo(QLatin1String(kSiteHost));
    ASSERT_EQ(requests.size(), 2);
    // The server's one second decides, not the 200 ms the policy would start with.
    EXPECT_GE(requests[1].atMs - requests[0].atMs, 1000);
    EXPECT_EQ(Notices(), QStringList{QStringLiteral("photos.example.com 1")});
    EXPECT_EQ(Net::CountsSince(m_start).backoffs, 1);
}

TEST_F(PoliteFetchTest, RepeatedRefusalsWaitLongerEachTime)
{
    sim().AddRoute(Sequence(QStringLiteral("/page"), {Status(418), Status(418), Status(418), BodyReply("welcome")}));
    CUrlSource s;
    ASSERT_TRUE(Fetch(s, Page(QStringLiteral("/page")), 0));
    EXPECT_EQ(s.status, 200);
    EXPECT_EQ(s.body, "welcome");
    const QList<qint64> gaps = Gaps(sim().RequestsTo(QLatin1String(kSiteHost)));
    ASSERT_EQ(gaps.size(), 3);
    // 200, 400, 800 ms, each within a quarter.
    EXPECT_GE(gaps[0], 150);
    EXPECT_GE(gaps[1], 300);
    EXPECT_GE(gaps[2], 600);
    // The first pause is at most 250 ms and the third at least 600, so jitter alone cannot reverse
    // their order.
    EXPECT_GT(gaps[2], gaps[0]);
    EXPECT_EQ(Net::CountsSince(m_start).backoffs, 3);
}

TEST_F(PoliteFetchTest, RefusalsEndAfterTheirTriesAndAtAStop)
{
    // Bounded: the last refusal stands.
    Net::SetBackoffPolicy({2, 10, 20, 600});
    sim().AddRoute(Sequence(QStringLiteral("/busy"), {Status(503)}));
    CUrlSource s;
    // The result is not checked because a page fetch does not fail for its status; the status
    // below tells the outcome.
    Fetch(s, Page(QStringLiteral("/busy")), 0);
    EXPECT_EQ(s.status, 503);
    // The policy allows two repeats after the first request, which makes three.
    EXPECT_EQ(sim().CountRequests(QLatin1String(kSiteHost), QStringLiteral("/busy")), 3);

    // A stop ends the wait at once, long before the pause would.
    sim().ClearRequests();
    // Pauses of about a minute, so a fetch that ends within the ten seconds allowed below cannot
    // have waited one out.
    Net::SetBackoffPolicy({5, 60000, 60000, 600});
    std::atomic<bool> stop{false};
    CUrlRequest r = Page(QStringLiteral("/busy"));
    r.stopRequested = [&stop] { return stop.load(); };
    // The thread uses r and stop by reference. Both are declared before the future, whose
    // destructor waits for the thread, so they outlive it even when an assertion leaves the test
    // early.
    auto fetch = std::async(std::launch::async, [&r] {
        CUrlSource source;
        return std::pair(Fetch(source, r, 0), source.error);
    });
    // Once the one request is counted the refusal is on its way, and the stop falls into the pause
    // that follows.
    ASSERT_TRUE(WaitUntil([&] { return sim().CountRequests(QLatin1String(kSiteHost), QStringLiteral("/busy")) == 1; }));
    stop = true;
    ASSERT_EQ(fetch.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto [ok, error] = fetch.get();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, QStringLiteral("stopped"));
    EXPECT_EQ(sim().CountRequests(QLatin1String(kSiteHost), QStringLiteral("/busy")), 1);
}

TEST_F(PoliteFetchTest, APausedHostHoldsOnlyItsOwnRequests)
{
    sim().AddRoute(Sequence(QStringLiteral("/slow.jpg"), {Status(429, "2"), Photo(1000)}));
    sim().AddRoute(Sequence(QStringLiteral("/p.jpg"), {Photo(1000)}, QLatin1String(kOtherHost)));
    auto paused = std::async(std::launch::async, [this] {
        CUrlSource s;
        return Fetch(s, Download(QStringLiteral("/slow.jpg"), QStringLiteral("slow.jpg")), 0);
    });
    // A notice means the refusal has been handled and the host's pause has begun. Starting the
    // other fetches earlier could let them slip in before it.
    ASSERT_TRUE(WaitUntil([&] { return !Notices().isEmpty(); }));
    // While the first host waits, a second thread on it waits too, and the
    // other host's photos go on.
    auto second = std::async(std::launch::async, [this] {
        CUrlSource s;
        // The same photo goes to another name, so the two threads share the host's gate but not a
        // target or part file.
        return Fetch(s, Download(QStringLiteral("/slow.jpg"), QStringLiteral("slow2.jpg")), 0);
    });
    for (int i = 0; i < 5; ++i) {
        CUrlSource s;
        EXPECT_TRUE(Fetch(s, Download(QStringLiteral("/p.jpg"), QStringLiteral("p%1.jpg").arg(i), QLatin1String(kOtherHost)), 0));
    }
    EXPECT_TRUE(paused.get());
    EXPECT_TRUE(second.get());
    const QList<SimRequest> held = sim().RequestsTo(QLatin1String(kSiteHost));
    const QList<SimRequest> other = sim().RequestsTo(QLatin1String(kOtherHost));
    // One refused request and two photos, one for each thread.
    ASSERT_EQ(held.size(), 3);
    ASSERT_EQ(other.size(), 5);
    EXPECT_LT(other.last().atMs, held[1].atMs);   // all of them inside the pause
    EXPECT_GE(held[1].atMs - held[0].atMs, 2000); // nothing to the paused host before its end
    EXPECT_GE(held[2].atMs - held[0].atMs, 2000);
}

TEST_F(PoliteFetchTest, PacingSpacesRequestsFromEveryThread)
{
    // Only this host is paced; the other gets the same load and must still see all its requests.
    Net::Gates().SetPacing(QLatin1String(kSiteHost), {150, 200});
    sim().AddRoute(Sequence(QStringLiteral("/page"), {BodyReply("ok")}));
    sim().AddRoute(Sequence(QStringLiteral("/page"), {BodyReply("ok")}, QLatin1String(kOtherHost)));
    std::vector<std::thread> threads;
    // Four threads with three rounds each send twelve requests to each host. Results are not
    // checked in the threads; the counts below do that.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 3; ++i) {
                CUrlSource s;
                Fetch(s, Page(QStringLiteral("/page")), 0);
                Fetch(s, CUrlRequest(SiteUrl(QStringLiteral("/page"), QLatin1String(kOtherHost)), {}, 5000), 0);
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    const QList<qint64> gaps = Gaps(sim().RequestsTo(QLatin1String(kSiteHost)));
    ASSERT_EQ(gaps.size(), 11);
    // Turns are 150 ms apart at least. An arrival can come late on a busy
    // machine (one gap grows, the next shrinks), so the gaps are held by
    // their median and their sum, which a late arrival cannot bring below
    // the turns by more than its own delay.
    QList<qint64> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    // Index 5 of 11 is the middle gap; 140 leaves 10 ms of leeway below the shortest turn.
    EXPECT_GE(sorted.at(sorted.size() / 2), 140) << sorted.size();
    // Eleven turns of 150 ms make 1650, less 100 ms of leeway.
    EXPECT_GE(std::accumulate(gaps.begin(), gaps.end(), qint64(0)), 11 * 150 - 100);
    EXPECT_EQ(sim().RequestsTo(QLatin1String(kOtherHost)).size(), 12);
    // The first request finds the gate open; the other eleven have to wait their turn.
    EXPECT_GE(Net::CountsSince(m_start).pacedWaits, 11);
}

TEST_F(PoliteFetchTest, ACutDownloadGoesOnWhereItStopped)
{
    constexpr qint64 kSize = 500000;
    constexpr qint64 kCut = kSize * 6 / 10;
    SimReply whole = Photo(kSize);
    whole.etag = "\"v1\"";
    whole.ranges = true;
    // Copied after the ETag and ranges are set, so both replies describe the same photo and the
    // second may continue the first.
    SimReply cut = whole;
    cut.cutAfter = kCut;
    sim().AddRoute(Sequence(QStringLiteral("/big.jpg"), {cut, whole}));
    const CUrlRequest request = Download(QStringLiteral("/big.jpg"), QStringLiteral("big.jpg"));
    CUrlSource s;
    // A cut is not retried inside Fetch. The call fails, and the next one with the same resumePath
    // picks up the part file.
    ASSERT_FALSE(Fetch(s, request, 0));
    // The target does not exist yet; the part file and its record do.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("big.jpg"))));
    EXPECT_EQ(QFileInfo(request.resumePath).size(), kCut);
    EXPECT_TRUE(QFileInfo::exists(PartFile::RecordPath(request.resumePath)));

    ASSERT_TRUE(Fetch(s, request, 0)) << s.error.toStdString();
    const QList<SimRequest> requests = sim().RequestsTo(QLatin1String(kSiteHost));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_FALSE(requests[0].HasHeader("Range"));
    // Offsets count from 0, so with 300000 bytes held the first missing one is byte 300000.
    // If-Range then makes the server send the rest only if the ETag still matches.
    EXPECT_EQ(requests[1].Header("Range"), QByteArray("bytes=") + QByteArray::number(kCut) + "-");
    EXPECT_EQ(requests[1].Header("If-Range"), "\"v1\"");
    EXPECT_EQ(ReadAll(Path(QStringLiteral("big.jpg"))), Alphabet(kSize));
    EXPECT_EQ(FilesIn(m_dir.path()), QStringList{QStringLiteral("big.jpg")});
    // Counts the bytes taken from the part file (300000), not the 200000 still fetched.
    EXPECT_EQ(Net::CountsSince(m_start).resumedBytes, kCut);
}

TEST_F(PoliteFetchTest, ADownloadStartsAfreshUnlessTheReplyContinuesIt)
{
    constexpr qint64 kSize = 300000;
    // 100000 mod 26 is 4, so the next byte must be 'e'. A body appended from its start would put
    // 'a' there and fail the comparison.
    constexpr qint64 kCut = 100000;
    SimReply first = Photo(kSize);
    first.etag = "\"v1\"";
    first.ranges = true;
    first.cutAfter = kCut;
    SimReply changed = Photo(kSize);
    changed.etag = "\"v2\""; // the photo changed: If-Range gets the whole of it
    changed.ranges = true;
    SimReply plain = Photo(kSize); // no ranges: always 200
    plain.etag = "\"v1\"";
    SimReply wrongStart = Photo(kSize); // a 206 that starts at 0
    wrongStart.status = 206;
    wrongStart.headers.append({"Content-Range", QByteArray("bytes 0-299999/300000")});
    SimReply shorter = Photo(kSize); // the right start, another length
    shorter.status = 206;
    shorter.headers.append({"Content-Range", QByteArray("bytes 100000-199999/200000")});
    SimReply unsatisfiable = Status(416);
    const struct {
        const char *name;
        QList<SimReply> replies; // after the cut
        // Two when the answer to the ranged request is itself the whole photo; three when that
        // answer has to be dropped and the photo asked for again.
        int requests;            // with the cut one
    } cases[] = {
        {"changed ETag", {changed}, 2},
        {"200 reply", {plain}, 2},
        {"wrong start", {wrongStart, plain}, 3},
        {"other length", {shorter, plain}, 3},
        {"416", {unsatisfiable, plain}, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sim().ClearRoutes();
        sim().ClearRequests();
        sim().AddRoute(Sequence(QStringLiteral("/p.jpg"), QList<SimReply>{first} + c.replies));
        const QString name = QStringLiteral("%1.jpg").arg(QString::fromLatin1(c.name).replace(u' ', u'-'));
        const CUrlRequest request = Download(QStringLiteral("/p.jpg"), name);
        // Taken anew for each case, so a count belongs to the case that caused it.
        const Net::TransferCounts start = Net::Counts();
        CUrlSource s;
        ASSERT_FALSE(Fetch(s, request, 0));
        ASSERT_EQ(QFileInfo(request.resumePath).size(), kCut);
        // One call deals with the rejected continuation and the fresh start, so callers need no
        // retry of their own.
        ASSERT_TRUE(Fetch(s, request, 0)) << s.error.toStdString();
        EXPECT_EQ(ReadAll(Path(name)), Alphabet(kSize));
        const QList<SimRequest> requests = sim().RequestsTo(QLatin1String(kSiteHost));
        ASSERT_EQ(requests.size(), c.requests);
        EXPECT_TRUE(requests[1].HasHeader("Range"));
        // With three requests the last must be the fresh one, without a Range. With two, the last
        // is the ranged request itself, and the second condition lets it pass.
        EXPECT_FALSE(requests.last().HasHeader("Range") && c.requests > 2);
        EXPECT_FALSE(QFileInfo::exists(request.resumePath));
        EXPECT_FALSE(QFileInfo::exists(PartFile::RecordPath(request.resumePath)));
        // The part file existed, but none of its bytes went into the result.
        EXPECT_EQ(Net::CountsSince(start).resumedBytes, 0);
    }
}

TEST_F(PoliteFetchTest, OnlyADownloadWithAValidatorAndLengthIsKept)
{
    SimReply noValidator = Photo(200000);
    noValidator.cutAfter = 50000;
    // The same photo with the same cut; the date alone makes it worth keeping.
    SimReply validator = noValidator;
    validator.lastModified = "Wed, 21 Oct 2015 07:28:00 GMT";
    SimReply page = BodyReply("<html>" + QByteArray(60000, ' '));
    // The page gets the same validator as the dated photo, so a missing validator cannot be the
    // reason it is not kept.
    page.lastModified = validator.lastModified;
    page.cutAfter = 50000;
    sim().AddRoute(Sequence(QStringLiteral("/none.jpg"), {noValidator}));
    sim().AddRoute(Sequence(QStringLiteral("/dated.jpg"), {validator}));
    sim().AddRoute(Sequence(QStringLiteral("/page.jpg"), {page}));
    CUrlSource s;
    // All three fail alike; the difference is in what stays in the folder, where just the dated
    // photo leaves a part file and its record.
    for (const char *name : {"none.jpg", "dated.jpg", "page.jpg"})
        EXPECT_FALSE(Fetch(s, Download(u'/' + QLatin1String(name), QLatin1String(name)), 0)) << name;
    // A web page where a photo was asked for is no partial photo.
    EXPECT_EQ(FilesIn(m_dir.path()), (QStringList{".dated.jpg.partial", ".dated.jpg.partial.rec"}));
}
