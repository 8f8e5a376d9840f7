// FetchWithRetry: attempts, the acceptance checks and the sleeps between.

#include "NetTestSupport.h"

#include <zlib.h>

namespace {

// Builds a route that answers successive requests with successive bodies and goes on repeating the
// last one. An empty replies list marks the first reply, which alone gets firstStatus; the later
// ones keep the default status.
SimRoute Sequence(const QString &path, const QList<QByteArray> &bodies, int firstStatus = 200)
{
    SimRoute route;
    route.path = path;
    for (const QByteArray &b : bodies) {
        SimReply r = BodyReply(b);
        if (route.replies.isEmpty())
            r.status = firstStatus;
        route.replies.append(r);
    }
    return route;
}

} // namespace

using RetryTest = SimTest;

TEST_F(RetryTest, AcceptanceChecksDecideAboutAnotherAttempt)
{
    // The length must be greater than minLength: with 100, a body of 100 bytes is refused and one
    // of 101 is accepted on the second try. A body that holds the retry marker is refused in the
    // same way. When the tries run out, the result is false but the last body stays in the source,
    // as "short" and "busy" show.
    struct Case {
        const char *what;
        QList<QByteArray> bodies; // per attempt; the last repeats
        quint8 tries;
        quint32 minLength;
        QByteArray retryMarker;
        bool ok;
        int requests;
        QByteArray body;
    } cases[] = {
        {"plain success", {"ok"}, 3, 0, {}, true, 1, "ok"},
        {"tries 0 fetches nothing", {"ok"}, 0, 0, {}, false, 0, {}},
        {"minLength 100 refuses 100 bytes, then 101", {QByteArray(100, 'a'), QByteArray(101, 'b')}, 2, 100, {}, true, 2, QByteArray(101, 'b')},
        {"minLength never met", {"short"}, 2, 100, {}, false, 2, "short"},
        {"retry marker refused, then a clean body", {"系统繁忙 busy", "albums"}, 3, 0, "busy", true, 2, "albums"},
        {"retry marker every time", {"busy"}, 2, 0, "busy", false, 2, "busy"},
    };
    int n = 0;
    for (const Case &k : cases) {
        // Requests are counted per path, so each case needs a path of its own.
        const QString path = QStringLiteral("/retry%1").arg(++n);
        sim().AddRoute(Sequence(path, k.bodies));
        CUrlRequest r = Page(path);
        r.tries = k.tries;
        r.minLength = k.minLength;
        r.retryMarker = k.retryMarker;
        // No sleep is needed between attempts here, since the outcome depends on the bodies alone.
        r.retryDelaySec = 0;
        CUrlSource s;
        EXPECT_EQ(FetchWithRetry(r, s, 0), k.ok) << k.what;
        EXPECT_EQ(sim().CountRequests(QStringLiteral("*"), path), k.requests) << k.what;
        // With tries 0 nothing is fetched, so there is no body to compare.
        if (k.requests > 0) {
            EXPECT_EQ(s.body, k.body) << k.what;
        }
    }
}

TEST_F(RetryTest, ServerThatNeverAnswersCostsEveryAttemptAndSleep)
{
    SimReply silent = BodyReply("too late");
    // The reply would come after 4000 ms, so both attempts run into their 1000 ms limit.
    silent.delayMs = 4000;
    sim().AddRoute(OneReply(QStringLiteral("/silent"), silent));
    CUrlRequest r = Page(QStringLiteral("/silent"), 1000);
    r.tries = 2;
    r.retryDelaySec = 1;
    CUrlSource s;
    // A steady clock is used because a change of the system time must not alter the measured span.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FetchWithRetry(r, s, 0));
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(sim().CountRequests(QStringLiteral("*"), QStringLiteral("/silent")), 2);
    // Two time-outs of 1 s and two sleeps of 1 s (the last attempt's too):
    // a lower bound only.
    EXPECT_GE(spent, std::chrono::milliseconds(3900));
}

TEST_F(RetryTest, ErrorStatusToAFileIsRetried)
{
    // 504 first, then the photo: the first attempt must not save the error page.
    sim().AddRoute(Sequence(QStringLiteral("/p.jpg"), {"<h1>504 Gateway Time-out</h1>", "JPEGDATA"}, 504));
    CUrlRequest r(SiteUrl(QStringLiteral("/p.jpg")), Path(QStringLiteral("p.jpg")), 5000);
    r.tries = 2;
    r.retryDelaySec = 0;
    CUrlSource s;
    // To a file, the 504 counts as a failed attempt. The second reply has status 200 and is saved,
    // which makes two requests in all.
    ASSERT_TRUE(FetchWithRetry(r, s, 3));
    QFile f(Path(QStringLiteral("p.jpg")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "JPEGDATA");
    EXPECT_EQ(sim().CountRequests(QStringLiteral("*"), QStringLiteral("/p.jpg")), 2);
}

TEST_F(RetryTest, AllowCacheFlagChecksTheInflatedLength)
{
    // 2000 repeated bytes compress far below minLength 1000.
    SimReply reply = BodyReply(QByteArray(2000, 'z'));
    reply.gzip = true;
    sim().AddRoute(OneReply(QStringLiteral("/gz"), reply));
    CUrlRequest r = Page(QStringLiteral("/gz"));
    r.headers = QStringLiteral("Accept-Encoding: gzip");
    r.minLength = 1000;
    r.retryDelaySec = 0;
    CUrlSource s;
    // Without the flag, minLength is compared with the compressed size, which stays below 1000.
    // With FETCH_ALLOW_CACHE the inflated 2000 bytes are measured, and the same reply is accepted.
    EXPECT_FALSE(FetchWithRetry(r, s, 0));
    EXPECT_TRUE(FetchWithRetry(r, s, FETCH_ALLOW_CACHE));
    EXPECT_TRUE(s.gzip); // the body itself stays compressed
    EXPECT_LT(s.body.size(), 1000);
}
