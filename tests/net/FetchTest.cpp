// Fetch to memory against the simulator: the size window, the markers,
// redirects, the request the server sees, the time-outs.

#include "NetTestSupport.h"
#include "net/PageSource.h"

#include <zlib.h>

namespace {

// Holds no '<', so a filler can neither contain nor complete one of the markers used in these
// tests.
QByteArray Filler(qsizetype size)
{
    return QByteArray(size, 'x');
}

} // namespace

using FetchTest = SimTest;

TEST_F(FetchTest, SizeWindowFromContentLengthAndBody)
{
    struct Case {
        const char *what;
        qint64 bodySize;
        qint64 announced; // -1: the real length
        // Both limits count units of 1024 bytes and include the bound itself: 1024 bytes pass
        // minSizeK 1 and maxSizeK 1, while 1023 and 1025 fail. The window is applied to the
        // announced length and to what arrives, so the 20000 announced in the second case gets
        // past the minimum of 10240 but the 200 bytes received do not.
        quint32 minSizeK, maxSizeK;
        bool ok;
    } cases[] = {
        {"announced 5000 below minSizeK 10", 5000, -1, 10, 0, false},
        {"announced 20000 but short body, minSizeK 10", 200, 20000, 10, 0, false},
        {"maxSizeK 0 never limits", 3 << 20, -1, 0, 0, true},
        {"maxSizeK 1 refuses 1025 bytes", 1025, -1, 0, 1, false},
        {"maxSizeK 1 takes 1024 bytes", 1024, -1, 0, 1, true},
        {"minSizeK 1 refuses 1023 bytes", 1023, -1, 1, 0, false},
        {"minSizeK 1 takes 1024 bytes", 1024, -1, 1, 0, true},
    };
    int n = 0;
    for (const Case &k : cases) {
        const QString path = QStringLiteral("/size%1").arg(++n);
        SimReply reply = BodyReply(Filler(k.bodySize));
        reply.contentLength = k.announced;
        sim().AddRoute(OneReply(path, reply));
        // Page builds a request without a target file, so the result lands in the body of the
        // source.
        CUrlRequest r = Page(path);
        r.minSizeK = k.minSizeK;
        r.maxSizeK = k.maxSizeK;
        CUrlSource s;
        EXPECT_EQ(Fetch(s, r, 0), k.ok) << k.what;
        if (k.ok) {
            EXPECT_EQ(s.body.size(), k.announced >= 0 ? k.announced : k.bodySize) << k.what;
        }
    }
}

TEST_F(FetchTest, ContentLengthOutsideWindowFailsBeforeTheBody)
{
    // The body would stall for longer than the read time-out: only a fetch
    // that never reads it can fail this way with nothing received.
    SimReply reply = BodyReply(Filler(5000));
    reply.stallAfter = 0;
    reply.stallMs = 3000;
    sim().AddRoute(OneReply(QStringLiteral("/small"), reply));
    CUrlRequest r = Page(QStringLiteral("/small"), 10000);
    // 10 stands for 10240 bytes. The announced 5000 is below it, so the headers alone are enough
    // to refuse the reply.
    r.minSizeK = 10;
    CUrlSource s;
    EXPECT_FALSE(Fetch(s, r, 0));
    EXPECT_TRUE(s.body.isEmpty());
    // The headers stay readable after a refusal, which lets a caller see what was announced.
    EXPECT_TRUE(s.rawHeaders.contains(QLatin1String("Content-Length: 5000")));
}

TEST_F(FetchTest, MarkersTrimWhileThePageStreams)
{
    struct Case {
        const char *what;
        // An empty marker is not looked for. With both set, the second "<ul>" in the first case
        // discards "one" gathered after the first, and "</ul>" then ends the page before "tail".
        QByteArray page, start, end, expected;
    } cases[] = {
        {"two start markers: what follows the second", "<p><ul>one<ul>two</ul>tail", "<ul>", "</ul>", "two"},
        {"start marker only", "head<ul>a<ul>b", "<ul>", "", "b"},
        {"end marker only", "keep</ul>drop</ul>", "", "</ul>", "keep"},
        {"missing markers change nothing", "plain page", "<ul>", "</ul>", "plain page"},
    };
    int n = 0;
    for (const Case &k : cases) {
        const QString path = QStringLiteral("/m%1").arg(++n);
        sim().AddRoute(OneReply(path, BodyReply(k.page)));
        CUrlRequest r = Page(path);
        r.startMarker = k.start;
        r.endMarker = k.end;
        CUrlSource s;
        EXPECT_TRUE(Fetch(s, r, 0)) << k.what;
        EXPECT_EQ(s.body, k.expected) << k.what;
        // The markers travel on with the source because GetText needs them later for a gzip body,
        // which Fetch cannot trim.
        EXPECT_EQ(s.startMarker, k.start);
        EXPECT_EQ(s.endMarker, k.end);
    }
}

TEST_F(FetchTest, EndMarkerEndsTheTransferAtOnce)
{
    // The rest of the page stalls far beyond the read time-out; the fetch
    // succeeds only because it stopped reading at the end marker.
    SimReply reply = BodyReply("<title>Album</title>" + Filler(200000));
    // Both markers lie in the first 20 bytes, so everything the fetch needs has been sent well
    // before the server falls silent at byte 1000.
    reply.stallAfter = 1000;
    reply.stallMs = 4000;
    sim().AddRoute(OneReply(QStringLiteral("/long"), reply));
    CUrlRequest r = Page(QStringLiteral("/long"), 1000);
    r.startMarker = "<title>";
    r.endMarker = "</title>";
    CUrlSource s;
    ASSERT_TRUE(Fetch(s, r, 0));
    EXPECT_EQ(s.body, "Album");
}

TEST_F(FetchTest, MarkerSplitAcrossPiecesIsStillFound)
{
    SimReply reply = BodyReply("aaaa<ul>bbbb</ul>cccc");
    reply.chunkSize = 3; // "aaa" "a<u" "l>b" ...
    sim().AddRoute(OneReply(QStringLiteral("/pieces"), reply));
    CUrlRequest r = Page(QStringLiteral("/pieces"));
    r.startMarker = "<ul>";
    // The end marker is split as well: the fifth piece is "</u" and the sixth "l>c". A search that
    // looked at each piece alone would find neither marker.
    r.endMarker = "</ul>";
    CUrlSource s;
    ASSERT_TRUE(Fetch(s, r, 0));
    EXPECT_EQ(s.body, "bbbb");
}

TEST_F(FetchTest, GzipBodyIsKeptAsReceivedAndUntrimmed)
{
    SimReply reply = BodyReply("<ul>one</ul>");
    reply.gzip = true;
    sim().AddRoute(OneReply(QStringLiteral("/gz"), reply));
    CUrlRequest r = Page(QStringLiteral("/gz"));
    r.headers = QStringLiteral("Accept-Encoding: gzip, deflate");
    // The markers cannot be matched against compressed bytes. Fetch therefore stores the whole
    // stream, and GetText trims after it has inflated the body, as the last two checks show.
    r.startMarker = "<ul>";
    r.endMarker = "</ul>";
    CUrlSource s;
    ASSERT_TRUE(Fetch(s, r, 0));
    EXPECT_TRUE(s.gzip);
    EXPECT_EQ(Gunzip(s.body), "<ul>one</ul>");
    EXPECT_EQ(GetText(s, TEXT_INFLATE | TEXT_UTF8), QStringLiteral("one"));
}

// No page is held beyond the cap: neither a body that large as it arrives
// nor a small gzip reply that would inflate beyond it.
TEST_F(FetchTest, PagesBeyondTheCapFail)
{
    SimReply bomb = BodyReply(GzipOfZeros(100LL * 1024 * 1024));
    // The body is a finished gzip stream already, so the test names the encoding itself instead of
    // setting gzip on the reply as the test above does for plain text.
    bomb.headers = {{"Content-Encoding", "gzip"}};
    sim().AddRoute(OneReply(QStringLiteral("/bomb"), bomb));
    SimReply huge;
    // One byte over the cap is the smallest body that has to fail. Only a size is given, so the
    // simulator generates the bytes and the test need not hold them.
    huge.size = kMaxReplyBytes + 1;
    sim().AddRoute(OneReply(QStringLiteral("/huge"), huge));

    EXPECT_EQ(FetchPageFromNetwork(SiteUrl(QStringLiteral("/bomb"))), std::nullopt);
    CUrlSource s;
    // A minute is allowed so that the cap, not a slow transfer of a large body, decides the
    // result.
    EXPECT_FALSE(Fetch(s, Page(QStringLiteral("/huge"), 60000), 0));
    EXPECT_LE(s.body.size(), kMaxReplyBytes);
}

TEST_F(FetchTest, StatusIsNotExaminedForPages)
{
    SimReply reply = BodyReply("<h1>busy</h1>");
    reply.status = 504;
    sim().AddRoute(OneReply(QStringLiteral("/busy"), reply));
    CUrlSource s;
    // A fetch to memory succeeds whatever these statuses say, unlike a fetch to a file, where 404
    // and 500 fail. Callers that care must look at the status or the body themselves.
    ASSERT_TRUE(Fetch(s, Page(QStringLiteral("/busy")), 0));
    EXPECT_EQ(s.body, "<h1>busy</h1>");
    EXPECT_TRUE(s.rawHeaders.startsWith(QLatin1String("HTTP/1.1 504")));

    // An unknown path: the simulator's 404 page is still a page.
    ASSERT_TRUE(Fetch(s, Page(QStringLiteral("/nowhere")), 0));
    EXPECT_TRUE(s.body.contains("404"));
}

TEST_F(FetchTest, RedirectsAreFollowedAcrossHosts)
{
    SimReply hop;
    hop.redirect = QStringLiteral("http://img.example.net/final?x=1");
    sim().AddRoute(OneReply(QStringLiteral("/start"), hop));
    // This route answers for the second host alone, so "arrived" can come back only if the
    // followed request carries the new host name instead of the first one.
    sim().AddRoute(OneReply(QStringLiteral("/final"), BodyReply("arrived"), QStringLiteral("img.example.net")));
    CUrlSource s;
    ASSERT_TRUE(Fetch(s, Page(QStringLiteral("/start")), 0));
    EXPECT_EQ(s.body, "arrived");
    // The headers are those of the reply that carried the body.
    EXPECT_TRUE(s.rawHeaders.startsWith(QLatin1String("HTTP/1.1 200")));
    EXPECT_FALSE(s.rawHeaders.contains(QLatin1String("Location:")));
    EXPECT_EQ(sim().CountRequests(QStringLiteral("img.example.net"), QStringLiteral("/final")), 1);
}

TEST_F(FetchTest, RequestCarriesTheAgentAndOnlyTheCallersHeaders)
{
    sim().AddRoute(OneReply(QStringLiteral("/h"), BodyReply("ok")));
    CUrlSource s;
    ASSERT_TRUE(Fetch(s, Page(QStringLiteral("/h")), 0));
    CUrlRequest withLines = Page(QStringLiteral("/h"));
    // Several header lines are joined by CRLF, with none after the last.
    withLines.headers = QStringLiteral("Accept-Encoding: gzip, deflate\r\nReferer: http://photos.example.com/u/1");
    ASSERT_TRUE(Fetch(s, withLines, FETCH_MSIE_AGENT));

    const QList<SimRequest> seen = sim().Requests();
    // Asserted rather than expected, because the checks below index both requests and would read
    // past the end of a shorter list.
    ASSERT_EQ(seen.size(), 2);
    // The value alone: a value that repeats the header's name looks like a bot.
    EXPECT_EQ(seen[0].Header("User-Agent"),
              "Mozilla/5.0 (Windows NT 5.1) AppleWebKit/537.36 (KHTML, like Gecko) "
              "Chrome/38.0.2125.104 Safari/537.36");
    EXPECT_FALSE(seen[0].HasHeader("Accept-Encoding"));
    EXPECT_FALSE(seen[0].HasHeader("Referer"));
    EXPECT_EQ(seen[0].host, QLatin1String(kSiteHost));
    EXPECT_EQ(seen[0].target, QStringLiteral("/h"));

    EXPECT_TRUE(seen[1].Header("User-Agent").startsWith("Mozilla/4.0 (compatible; MSIE 8.0;"));
    EXPECT_EQ(seen[1].Header("Accept-Encoding"), "gzip, deflate");
    EXPECT_EQ(seen[1].Header("Referer"), "http://photos.example.com/u/1");
}

TEST_F(FetchTest, PostSendsTheBodyAndVerb)
{
    sim().AddRoute(OneReply(QStringLiteral("/api"), BodyReply("{\"code\":0}")));
    CUrlRequest r = Page(QStringLiteral("/api"));
    r.verb = QStringLiteral("POST");
    // 6 + 3000 bytes make chunks of 1024, 1024 and 958, so the comparison with the received body
    // also covers the joins between chunks and a short last one.
    r.postBody = QByteArray("a=1&b=") + Filler(3000); // more than one 1024-byte chunk
    CUrlSource s;
    ASSERT_TRUE(Fetch(s, r, 0));
    EXPECT_EQ(s.body, "{\"code\":0}");
    const SimRequest seen = sim().Requests().last();
    EXPECT_EQ(seen.method, QStringLiteral("POST"));
    EXPECT_EQ(seen.body, r.postBody);
}

TEST_F(FetchTest, UrlIsCanonicalizedBeforeTheQuery)
{
    // The route is written in decoded form while the request line is not: the simulator finds it
    // although the target arrives percent-encoded.
    sim().AddRoute(OneReply(QStringLiteral(u"/相册 1"), BodyReply("found")));
    CUrlSource s;
    ASSERT_TRUE(Fetch(s, Page(QStringLiteral(u"/相册 1?q=a|b")), 0));
    EXPECT_EQ(s.body, "found");
    // In the path the two characters become their six UTF-8 bytes and the space becomes %20. The
    // query keeps its '|' as it was given.
    EXPECT_EQ(sim().Requests().last().target, QStringLiteral("/%E7%9B%B8%E5%86%8C%201?q=a|b"));

    // Refused are an empty address, schemes other than the web's, and a host without a scheme,
    // which is not completed to http.
    for (const char *bad : {"", "ftp://photos.example.com/x", "file:///etc/passwd", "photos.example.com/x"}) {
        CUrlRequest r(QString::fromLatin1(bad));
        EXPECT_FALSE(Fetch(s, r, 0)) << bad;
    }
}

TEST_F(FetchTest, ConnectTimeoutBoundsTheWaitForTheReply)
{
    SimReply slow = BodyReply("late");
    // Three seconds before the reply starts is beyond the 1000 ms connect time-out but well inside
    // the 10000 ms read time-out, so the failure shows which of the two governs this wait.
    slow.delayMs = 3000;
    sim().AddRoute(OneReply(QStringLiteral("/late"), slow));
    SimReply prompt = BodyReply("prompt");
    prompt.delayMs = 200;
    sim().AddRoute(OneReply(QStringLiteral("/prompt"), prompt));

    CUrlRequest r = Page(QStringLiteral("/late"));
    r.connectTimeoutMs = 1000;
    r.readTimeoutMs = 10000; // must not stretch the wait for the headers
    CUrlSource s;
    EXPECT_FALSE(Fetch(s, r, 0));
    EXPECT_TRUE(s.rawHeaders.isEmpty());

    // The request keeps its time-outs. The 200 ms delay fits into the same 1000 ms, which shows
    // that the first failure was due to the length of the wait.
    r.url = SiteUrl(QStringLiteral("/prompt"));
    EXPECT_TRUE(Fetch(s, r, 0));
    EXPECT_EQ(s.body, "prompt");
}

TEST_F(FetchTest, ReadTimeoutBoundsEachStallNotTheWholeBody)
{
    // 12 pieces 250 ms apart: three seconds in all, with a 1 s read time-out.
    SimReply steady = BodyReply(Filler(12 * 1000));
    steady.chunkSize = 1000;
    steady.chunkDelayMs = 250;
    sim().AddRoute(OneReply(QStringLiteral("/steady"), steady));
    SimReply stalled = BodyReply(Filler(12 * 1000));
    // A third of the body arrives, then a silence three times the read time-out.
    stalled.stallAfter = 4000;
    stalled.stallMs = 3000;
    sim().AddRoute(OneReply(QStringLiteral("/stalled"), stalled));

    CUrlSource s;
    ASSERT_TRUE(Fetch(s, Page(QStringLiteral("/steady"), 1000), 0));
    EXPECT_EQ(s.body.size(), 12000);

    // The source still holds the 12000 bytes of the fetch before, so a size of 4000 also shows
    // that each fetch starts with an empty body.
    EXPECT_FALSE(Fetch(s, Page(QStringLiteral("/stalled"), 1000), 0));
    EXPECT_EQ(s.body.size(), 4000); // what arrived before the stall
}

TEST_F(FetchTest, CutConnectionFails)
{
    SimReply cut = BodyReply(Filler(50000));
    // The reply announces its real length of 50000, so an end at 20000 can be told from a complete
    // page.
    cut.cutAfter = 20000;
    sim().AddRoute(OneReply(QStringLiteral("/cut"), cut));
    CUrlSource s;
    EXPECT_FALSE(Fetch(s, Page(QStringLiteral("/cut")), 0));
}

TEST_F(FetchTest, ConnectionsAreReusedBetweenFetchesOnAThread)
{
    sim().AddRoute(OneReply(QStringLiteral("/r"), BodyReply("x")));
    CUrlSource s;
    // All five fetches run on this one thread, one after the other, so each can take over the
    // connection the last one left open.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Fetch(s, Page(QStringLiteral("/r")), 0));
    const QList<SimRequest> seen = sim().Requests();
    // Must hold before the loop, which relies on seen.first().
    ASSERT_EQ(seen.size(), 5);
    // The client port identifies the connection: a second one open to the same server would have
    // to use another port.
    for (const SimRequest &r : seen)
        EXPECT_EQ(r.clientPort, seen.first().clientPort); // one connection for all
}
