// Fetch to a file: only a successful transfer inside the size window puts a
// file in place; every failure leaves neither the file nor a part file.

#include "NetTestSupport.h"
#include "support/WaitUntil.h"

#include <QFile>

#include <atomic>
#include <thread>

namespace {

// Byte i is (i * 7 + 3) mod 256, so the bytes run 3, 10, 17 and on through all 256 values, NUL
// included, before they repeat. A lost piece, or one shifted by anything but a multiple of 256,
// shows in a comparison.
QByteArray Photo(qsizetype size)
{
    QByteArray b(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char((i * 7 + 3) & 0xFF);
    return b;
}

// A file that cannot be opened reads as empty, so comparing with expected content also fails when
// the file is missing.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

using DownloadTest = SimTest;

TEST_F(DownloadTest, SuccessfulDownloadIsRenamedIntoPlace)
{
    const QByteArray photo = Photo(300000);
    SimReply reply = BodyReply(photo);
    reply.headers = {{"Content-Type", "image/jpeg"}};
    sim().AddRoute(OneReply(QStringLiteral("/a.jpg"), reply));
    // Markers never apply to files.
    CUrlRequest r(SiteUrl(QStringLiteral("/a.jpg")), Path(QStringLiteral("a.jpg")), 5000);
    // These four bytes (73, 80, 87, 94) really occur at offset 10, so a download that honoured the
    // marker would end after 10 bytes and fail the comparison below.
    r.endMarker = QByteArray(photo.mid(10, 4));
    CUrlSource s;
    ASSERT_TRUE(Fetch(s, r, FETCH_ALLOW_CACHE | FETCH_NO_RELOAD));
    EXPECT_EQ(ReadAll(Path(QStringLiteral("a.jpg"))), photo);
    EXPECT_EQ(FilesIn(m_dir.path()), QStringList{QStringLiteral("a.jpg")});
    EXPECT_TRUE(s.body.isEmpty()); // streamed, not held
}

TEST_F(DownloadTest, FailedTransfersLeaveNoFile)
{
    SimReply notFound = BodyReply("<html>not here</html>");
    notFound.status = 404;
    SimReply serverError = BodyReply("<html>oops</html>");
    serverError.status = 500;
    SimReply cut = BodyReply(Photo(200000));
    cut.cutAfter = 50000;
    SimReply stall = BodyReply(Photo(200000));
    stall.stallAfter = 50000;
    // Three seconds of silence against the 1000 ms given to each request below.
    stall.stallMs = 3000;
    SimReply small = BodyReply(Photo(1000));
    SimReply large = BodyReply(Photo(5000));
    SimReply lie = BodyReply(Photo(2000));
    lie.contentLength = 100000; // the connection closes after 2000 bytes

    struct Case {
        const char *what;
        SimReply reply;
        // Limits in units of 1024 bytes, 0 for none: 1000 bytes fall short of minSizeK 1 (1024),
        // and 5000 exceed maxSizeK 4 (4096).
        quint32 minSizeK, maxSizeK;
    } cases[] = {
        {"404 page", notFound, 0, 0},
        {"500 page", serverError, 0, 0},
        {"cut connection", cut, 0, 0},
        {"stall beyond the read time-out", stall, 0, 0},
        {"below minSizeK", small, 1, 0},
        {"above maxSizeK", large, 0, 4},
        {"shorter than announced", lie, 0, 0},
    };
    int n = 0;
    for (const Case &k : cases) {
        const QString path = QStringLiteral("/f%1.jpg").arg(++n);
        sim().AddRoute(OneReply(path, k.reply));
        // The cases share one target name but not the route, so each gets its own reply and must
        // leave the folder empty for the next.
        CUrlRequest r(SiteUrl(path), Path(QStringLiteral("photo.jpg")), 1000);
        r.minSizeK = k.minSizeK;
        r.maxSizeK = k.maxSizeK;
        CUrlSource s;
        EXPECT_FALSE(Fetch(s, r, 3)) << k.what;
        EXPECT_TRUE(FilesIn(m_dir.path()).isEmpty()) << k.what << ": " << FilesIn(m_dir.path()).join(' ').toStdString();
    }
}

TEST_F(DownloadTest, FailureKeepsAnExistingFileAndSuccessReplacesIt)
{
    const QString target = Path(QStringLiteral("keep.jpg"));
    {
        // The inner scope closes the file, so the old content is written out and no handle is open
        // on the target when the fetches run.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old photo");
    }
    SimReply missing = BodyReply("gone");
    missing.status = 404;
    sim().AddRoute(OneReply(QStringLiteral("/missing.jpg"), missing));
    sim().AddRoute(OneReply(QStringLiteral("/new.jpg"), BodyReply("new photo")));

    CUrlSource s;
    // The failing fetch comes first, while there is still old content to lose.
    EXPECT_FALSE(Fetch(s, CUrlRequest(SiteUrl(QStringLiteral("/missing.jpg")), target), 3));
    EXPECT_EQ(ReadAll(target), "old photo");
    EXPECT_TRUE(Fetch(s, CUrlRequest(SiteUrl(QStringLiteral("/new.jpg")), target), 3));
    EXPECT_EQ(ReadAll(target), "new photo");
    EXPECT_EQ(FilesIn(m_dir.path()).size(), 1);
}

TEST_F(DownloadTest, MissingFolderFailsTheFetch)
{
    sim().AddRoute(OneReply(QStringLiteral("/a.jpg"), BodyReply("photo")));
    CUrlSource s;
    EXPECT_FALSE(Fetch(s, CUrlRequest(SiteUrl(QStringLiteral("/a.jpg")), Path(QStringLiteral("no/such/a.jpg"))), 3));
    // Looks for the topmost missing folder, so even a partly created path would be noticed.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("no"))));
}

TEST_F(DownloadTest, StoppedTransferLeavesNoFile)
{
    SimReply slow = BodyReply(Photo(100000));
    // 100 pieces 50 ms apart take about five seconds, which leaves ample time for the stop to land
    // in mid-transfer.
    slow.chunkSize = 1000;
    slow.chunkDelayMs = 50;
    sim().AddRoute(OneReply(QStringLiteral("/slow.jpg"), slow));

    std::atomic<bool> stop{false};
    CUrlRequest r(SiteUrl(QStringLiteral("/slow.jpg")), Path(QStringLiteral("slow.jpg")), 5000);
    r.stopRequested = [&stop] { return stop.load(); };
    // Starts as true so that the false checked below must come from Fetch. A plain bool will do,
    // as it is read after the join.
    bool result = true;
    std::thread worker([&] {
        CUrlSource s;
        result = Fetch(s, r, 3);
    });
    // Stop once the transfer is under way.
    EXPECT_TRUE(WaitUntil([] { return sim().CountRequests(QStringLiteral("*"), QStringLiteral("/slow.jpg")) > 0; }));
    // Reached even when the wait above fails: leaving the test with the thread unjoined would
    // terminate the whole test program.
    stop = true;
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_TRUE(FilesIn(m_dir.path()).isEmpty());
}

TEST_F(DownloadTest, SameNameFromTwoWorkersNeverTearsTheFile)
{
    const QByteArray photo = Photo(400000);
    SimReply reply = BodyReply(photo);
    reply.chunkSize = 20000;
    // 20 pieces 5 ms apart stretch each transfer to about 100 ms, so the four workers overlap on
    // the same target.
    reply.chunkDelayMs = 5;
    sim().AddRoute(OneReply(QStringLiteral("/same.jpg"), reply));
    const QString target = Path(QStringLiteral("same.jpg"));
    bool ok[4] = {};
    std::thread workers[4];
    for (int i = 0; i < 4; ++i) {
        // i is copied because the loop changes it while the thread runs. Each worker writes its
        // own slot of ok, so no lock is needed before the joins.
        workers[i] = std::thread([&, i] {
            CUrlSource s;
            ok[i] = Fetch(s, CUrlRequest(SiteUrl(QStringLiteral("/same.jpg")), target), 3);
        });
    }
    for (std::thread &t : workers)
        t.join();
    for (bool b : ok)
        EXPECT_TRUE(b);
    EXPECT_EQ(ReadAll(target), photo);
    EXPECT_EQ(FilesIn(m_dir.path()), QStringList{QStringLiteral("same.jpg")});
}
