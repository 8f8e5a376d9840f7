// Photo transfers against the site simulator: photo servers that stall, cut
// the body, answer with an error page, send nothing or a body outside the
// size window leave no file; the fall-back address; a full disk.

#include "DownloadFixture.h"
#include "SiteSimulator.h"
#include "download/Transfer.h"
#include "download/WorkerPool.h"
#include "net/NetSession.h"

#include "support/WaitUntil.h"

#include <QFileInfo>

#include <future>

#include <sys/mount.h>

namespace {

// The size counts the four header bytes: Jpeg(10 * 1024, 's') is 10240 bytes, four of header and
// 10236 of 's'. A size below 4 has no meaning here. Each photo gets a fill letter of its own, so
// comparing contents tells which address a saved file came from.
QByteArray Jpeg(int size, char fill)
{
    QByteArray b("\xFF\xD8\xFF\xE0", 4);
    b.append(size - b.size(), fill);
    return b;
}

// Gives the path a single reply; a test that needs a different second answer appends it to replies
// before adding the route, as the resume test does. The host must stay the same as in Url(), or
// the requests miss the route.
SimRoute Route(const QString &path, const SimReply &reply)
{
    SimRoute route;
    route.host = QStringLiteral("img.example.com");
    route.path = path;
    route.replies = {reply};
    return route;
}

QString Url(const QString &path)
{
    return QStringLiteral("http://img.example.com") + path;
}

} // namespace

class TransferTest : public DownloadFixture
{
protected:
    // Runs once for the suite, so the routes are shared by its tests. A test that needs special
    // replies adds a path of its own, such as /resume.jpg, instead of changing one of these.
    static void SetUpTestSuite()
    {
        s_sim = new SiteSimulator;
        ASSERT_TRUE(s_sim->Start());
        // The photo host is a made-up name, so its connections have to be led to the simulator
        // before the first transfer.
        Net::SetConnectTo({s_sim->ConnectTo()});
        // The busy photo server's 503 is waited out briefly.
        Net::SetBackoffPolicy({2, 10, 20, 1});

        SimReply ok;
        ok.body = Jpeg(50 * 1024, 'a');
        s_sim->AddRoute(Route(QStringLiteral("/ok.jpg"), ok));
        SimReply other;
        other.body = Jpeg(30 * 1024, 'b');
        s_sim->AddRoute(Route(QStringLiteral("/other.jpg"), other));
        s_sim->AddRoute(Route(QStringLiteral("/empty.jpg"), SimReply{}));
        // Error replies with bodies inside the size window, so that only
        // their status keeps them from being saved.
        SimReply missing;
        missing.status = 404;
        missing.body = Jpeg(25 * 1024, 'm');
        s_sim->AddRoute(Route(QStringLiteral("/404.jpg"), missing));
        SimReply busy;
        busy.status = 503;
        busy.body = Jpeg(25 * 1024, 'u');
        s_sim->AddRoute(Route(QStringLiteral("/503.jpg"), busy));
        // Copied from the good photo so that delivery alone differs. The 2500 ms pause after 1000
        // of the 51200 bytes outlasts the timeout of 1 that FaultyPhotoServersLeaveNoFile passes;
        // with a longer timeout this photo could arrive whole.
        SimReply stall = ok;
        stall.stallAfter = 1000;
        stall.stallMs = 2500;
        s_sim->AddRoute(Route(QStringLiteral("/stall.jpg"), stall));
        SimReply cut = ok;
        cut.cutAfter = 1000;
        s_sim->AddRoute(Route(QStringLiteral("/cut.jpg"), cut));
        // Sizes on either side of the 20 to 100 KB window of the first test: 10 KB is too small
        // and 200 KB too big. Changing that window means changing these bodies too.
        SimReply small;
        small.body = Jpeg(10 * 1024, 's');
        s_sim->AddRoute(Route(QStringLiteral("/small.jpg"), small));
        SimReply big;
        big.body = Jpeg(200 * 1024, 'g');
        s_sim->AddRoute(Route(QStringLiteral("/big.jpg"), big));
        SimReply huge;
        // At 3 MiB this cannot fit on the 1 MiB disk that the full-disk test mounts.
        huge.size = 3 * 1024 * 1024;
        s_sim->AddRoute(Route(QStringLiteral("/huge.jpg"), huge));

        // What a site answers instead of a photo: a login page, a soft 404.
        const auto page = [](const QByteArray &start, const QByteArray &type) {
            SimReply r;
            // The 30 KB of blanks lift the page over the 20 KB minimum, so it has to be refused
            // for what it is and not for its size.
            r.body = start + QByteArray(30 * 1024, ' ') + "</html>";
            r.headers = {{"Content-Type", type}};
            return r;
        };
        // These three claim to be image/jpeg, which leaves the first bytes as the sole evidence.
        // They begin with white space, an upper-case tag and a UTF-8 byte order mark, so a plain
        // comparison with the start of the body would let them through.
        s_sim->AddRoute(Route(QStringLiteral("/doctype.jpg"), page(" \r\n\t<!DOCTYPE html><html>", "image/jpeg")));
        s_sim->AddRoute(Route(QStringLiteral("/html.jpg"), page("\n<HTML><body>login", "image/jpeg")));
        s_sim->AddRoute(Route(QStringLiteral("/xml.jpg"), page("\xEF\xBB\xBF<?xml version=\"1.0\"?>", "image/jpeg")));
        // The reverse case: the body is the good photo and the Content-Type alone speaks against
        // it.
        SimReply typed = ok;
        typed.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        s_sim->AddRoute(Route(QStringLiteral("/typed.jpg"), typed));
        // Photos sent gzip-encoded: a whole stream lands inflated, a damaged
        // one not at all.
        SimReply zipped;
        // One repeated letter compresses to far less than 20 KB, yet the test expects this photo
        // to land with a minimum of 20. The size window therefore has to be applied to the
        // inflated photo, not to the bytes on the wire.
        zipped.body = SimCompress(Jpeg(50 * 1024, 'z'));
        zipped.headers = {{"Content-Encoding", "gzip"}, {"Content-Type", "image/jpeg"}};
        s_sim->AddRoute(Route(QStringLiteral("/zipped.jpg"), zipped));
        SimReply damaged = zipped;
        // XOR with a non-zero value is certain to change the byte, and the length stays the same,
        // so the damage shows up only when the stream is decoded. The cast is needed because ^
        // yields an int.
        damaged.body[damaged.body.size() / 2] = char(damaged.body[damaged.body.size() / 2] ^ 0x5A);
        s_sim->AddRoute(Route(QStringLiteral("/damaged.jpg"), damaged));
        SimReply cutShort = zipped;
        // Takes off the 8-byte gzip trailer and some compressed data before it. Unlike /cut.jpg,
        // the transfer itself ends normally, so the missing end has to be noticed by the decoder.
        cutShort.body.chop(20);
        s_sim->AddRoute(Route(QStringLiteral("/cutshort.jpg"), cutShort));
    }
    // The network settings are global to the process. They are put back before the simulator is
    // deleted, so that nothing run later is sent to a server that is gone.
    static void TearDownTestSuite()
    {
        Net::SetBackoffPolicy({});
        Net::SetConnectTo({});
        delete s_sim;
        s_sim = nullptr;
    }

    // Downloads every entry into folder with the pool and returns the files
    // the folder holds afterwards.
    QStringList Download(const QString &folder, const QList<QPair<QString, QString>> &entries,
                         const PoolParams &params)
    {
        PhotoList list;
        list.folder = folder;
        for (const auto &[url, name] : entries)
            list.Append(url, name, {});
        CWorkerPool pool;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a list.
        EXPECT_TRUE(pool.Start(list, params, {}));
        pool.Wait();
        // The folder may be listed only after both waits; while transfers are running, a photo
        // could still be absent or a temporary file present.
        pool.WaitTransfers();
        return FilesBelow(folder);
    }

    static SiteSimulator *s_sim;
};

SiteSimulator *TransferTest::s_sim = nullptr;

TEST_F(TransferTest, FaultyPhotoServersLeaveNoFile)
{
    const QString folder = Path(QStringLiteral("run/album/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray fallbackBody = Jpeg(30 * 1024, 'b');
    // The first string may hold two addresses parted by CR LF. Both fail for fb-both.jpg, so it
    // must be absent; fb-unused.jpg must hold the 50 KB of 'a' from the first address, which shows
    // that the second was not used in its place.
    const QList<QPair<QString, QString>> entries = {
        {Url("/ok.jpg"), "ok.jpg"},
        {Url("/empty.jpg"), "empty.jpg"},
        {Url("/404.jpg"), "404.jpg"},
        {Url("/503.jpg"), "503.jpg"},
        {Url("/stall.jpg"), "stall.jpg"},
        {Url("/cut.jpg"), "cut.jpg"},
        {Url("/small.jpg"), "small.jpg"},
        {Url("/big.jpg"), "big.jpg"},
        {QStringLiteral("http://127.0.0.1:1/refused.jpg"), "refused.jpg"},
        {QStringLiteral("not an address"), "garbage.jpg"},
        // The fall-back address after a reply that yielded nothing.
        {Url("/empty.jpg") + "\r\n" + Url("/other.jpg"), "fb-empty.jpg"},
        {Url("/404.jpg") + "\r\n" + Url("/other.jpg"), "fb-404.jpg"},
        {Url("/404.jpg") + "\r\n" + Url("/404.jpg"), "fb-both.jpg"},
        {Url("/ok.jpg") + "\r\n" + Url("/other.jpg"), "fb-unused.jpg"},
    };
    // Minimum 20 and maximum 100, in KB, with a timeout of 1. The 25 KB error bodies, the 30 KB
    // fall-back and the 50 KB photo all fit this window.
    const QStringList files = Download(folder, entries, {5, 1, 20, 100});
    EXPECT_EQ(files, (QStringList{"fb-404.jpg", "fb-empty.jpg", "fb-unused.jpg", "ok.jpg"}));
    EXPECT_EQ(ReadAll(folder + "ok.jpg"), Jpeg(50 * 1024, 'a'));
    EXPECT_EQ(ReadAll(folder + "fb-unused.jpg"), Jpeg(50 * 1024, 'a'));
    EXPECT_EQ(ReadAll(folder + "fb-empty.jpg"), fallbackBody);
    EXPECT_EQ(ReadAll(folder + "fb-404.jpg"), fallbackBody);
    // Nothing beside the album folder.
    EXPECT_EQ(FilesBelow(Path(QStringLiteral("run/"))).size(), files.size());
}

TEST_F(TransferTest, PagesAndBrokenStreamsAreNoPhotos)
{
    const QString folder = Path(QStringLiteral("pages/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QList<QPair<QString, QString>> entries = {
        {Url("/doctype.jpg"), "doctype.jpg"},
        {Url("/html.jpg"), "html.jpg"},
        {Url("/xml.jpg"), "xml.jpg"},
        {Url("/typed.jpg"), "typed.jpg"},
        {Url("/zipped.jpg"), "zipped.jpg"},
        {Url("/damaged.jpg"), "damaged.jpg"},
        {Url("/cutshort.jpg"), "cutshort.jpg"},
        {Url("/html.jpg") + "\r\n" + Url("/other.jpg"), "fb-html.jpg"},
    };
    // A maximum of 0 sets no upper limit, as the 50 KB photo still lands. The longer timeout keeps
    // slowness from being the reason for a refusal.
    const QStringList files = Download(folder, entries, {5, 5, 20, 0});
    EXPECT_EQ(files, (QStringList{"fb-html.jpg", "zipped.jpg"}));
    EXPECT_EQ(ReadAll(folder + "zipped.jpg"), Jpeg(50 * 1024, 'z'));
    EXPECT_EQ(ReadAll(folder + "fb-html.jpg"), Jpeg(30 * 1024, 'b'));
}

TEST_F(TransferTest, FailedTransferKeepsAnEarlierPhoto)
{
    const QString folder = Path(QStringLiteral("again/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteAll(folder + "1.jpg", "the photo of the last download");
    WriteAll(folder + "2.jpg", "the photo of the last download");
    // With both limits at 0 the size window refuses nothing, so the empty reply below has to fail
    // for being empty.
    const PoolParams params{2, 1, 0, 0};
    EXPECT_FALSE(TransferPhoto({Url("/404.jpg"), folder, "1.jpg", {}}, params));
    EXPECT_FALSE(TransferPhoto({Url("/empty.jpg"), folder, "2.jpg", {}}, params));
    EXPECT_EQ(ReadAll(folder + "1.jpg"), QByteArray("the photo of the last download"));
    EXPECT_EQ(ReadAll(folder + "2.jpg"), QByteArray("the photo of the last download"));
    // A good transfer replaces it.
    EXPECT_TRUE(TransferPhoto({Url("/ok.jpg"), folder, "1.jpg", {}}, params));
    EXPECT_EQ(ReadAll(folder + "1.jpg"), Jpeg(50 * 1024, 'a'));
    EXPECT_EQ(FilesBelow(folder), (QStringList{"1.jpg", "2.jpg"}));
}

// Within one download run a name never lands twice: the second transfer to a
// photo the run saved leaves it as it is; the next run replaces it.
TEST_F(TransferTest, ARunNeverReplacesAPhotoItSaved)
{
    const QString folder = Path(QStringLiteral("run-once/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const PoolParams params{2, 5, 0, 0};
    // This object is the run's memory of what it saved. Handing the same one to both transfers
    // makes them one run; the new one further down stands for the next run, which may replace the
    // photo.
    auto run = std::make_shared<CRunFiles>();
    EXPECT_TRUE(TransferPhoto({Url("/ok.jpg"), folder, "1.jpg", {}, run}, params));
    EXPECT_FALSE(TransferPhoto({Url("/other.jpg"), folder, "1.jpg", {}, run}, params));
    EXPECT_EQ(ReadAll(folder + "1.jpg"), Jpeg(50 * 1024, 'a'));
    EXPECT_EQ(FilesBelow(folder), QStringList{"1.jpg"});

    EXPECT_TRUE(TransferPhoto({Url("/other.jpg"), folder, "1.jpg", {}, std::make_shared<CRunFiles>()}, params));
    EXPECT_EQ(ReadAll(folder + "1.jpg"), Jpeg(30 * 1024, 'b'));
}

TEST_F(TransferTest, NamesThatLeaveTheFolderAreRefused)
{
    const QString folder = Path(QStringLiteral("inner/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Clearing the log here lets the check after the loop prove that a bad name is refused before
    // any request goes out. The address is a good one, so the name is the sole reason to fail.
    s_sim->ClearRequests();
    for (const char *name : {"../escaped.jpg", "..", ".", "", "a/b.jpg", "/tmp/x.jpg"}) {
        EXPECT_FALSE(TransferPhoto({Url("/ok.jpg"), folder, QString::fromUtf8(name), {}}, {1, 1, 0, 0})) << name;
    }
    EXPECT_TRUE(s_sim->Requests().isEmpty());
    // Searches the folder above inner/, since that is where "../escaped.jpg" would have landed.
    EXPECT_EQ(FilesBelow(Path(QString())).filter(QStringLiteral("escaped")), QStringList());
}

TEST_F(TransferTest, HeaderLinesGoWithThePhotoRequest)
{
    const QString folder = Path(QString()) + u'/';
    s_sim->ClearRequests();
    ASSERT_TRUE(TransferPhoto({Url("/ok.jpg"), folder, "h.jpg", "Referer: http://album.example.com/1\r\n"},
                              {1, 5, 0, 0}));
    // Must be an ASSERT: first() on an empty list is undefined. The header was handed over with
    // its CR LF and is expected back without it.
    ASSERT_EQ(s_sim->Requests().size(), 1);
    EXPECT_EQ(s_sim->Requests().first().Header("Referer"), QByteArray("http://album.example.com/1"));
}

// A disk that fills up mid-photo: the photo is not left torn under its name,
// no part file stays behind, and photos already there are kept.
TEST_F(TransferTest, FullDiskLeavesNoHalfWrittenPhoto)
{
    const QString mountPoint = Path(QStringLiteral("small-disk"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    // Mounting normally needs privileges, so a refusal skips the test instead of failing it.
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
    // Declared only after the mount succeeded, and unmounts on every way out of the test,
    // including a failed check, so the mount is gone before the fixture is torn down.
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount(path.constData()); }
    } unmount{QFile::encodeName(mountPoint)};

    const QString folder = mountPoint + u'/';
    // The 50 KB photo fits on the disk and the 3 MiB one cannot, so running out of space must cost
    // the second photo and leave the first alone.
    const QStringList files = Download(folder, {{Url("/ok.jpg"), "first.jpg"}, {Url("/huge.jpg"), "huge.jpg"}},
                                       {1, 5, 0, 0});
    EXPECT_EQ(files, QStringList{"first.jpg"});
    EXPECT_EQ(ReadAll(folder + "first.jpg"), Jpeg(50 * 1024, 'a'));
}

TEST_F(TransferTest, ACutPhotoIsResumedByItsSecondTry)
{
    const QString folder = Path(QStringLiteral("resume/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    SimReply whole;
    whole.body = Jpeg(200 * 1024, 'r');
    whole.etag = "\"r1\"";
    whole.ranges = true;
    // Both replies carry the same etag, which marks them as the same photo; the second try can
    // then add to the bytes it already has.
    SimReply cut = whole;
    cut.cutAfter = 120 * 1024;
    SimRoute route = Route(QStringLiteral("/resume.jpg"), cut);
    route.replies.append(whole);
    s_sim->AddRoute(route);
    s_sim->ClearRequests();
    EXPECT_TRUE(TransferPhoto({Url("/resume.jpg"), folder, "r.jpg", {}}, {1, 5, 0, 0}));
    EXPECT_EQ(ReadAll(folder + "r.jpg"), Jpeg(200 * 1024, 'r'));
    EXPECT_EQ(FilesBelow(folder), QStringList{"r.jpg"});
    const QList<SimRequest> requests = s_sim->Requests();
    ASSERT_EQ(requests.size(), 2);
    // The cut came after 120 * 1024 = 122880 bytes, numbered 0 to 122879, so the second request
    // starts at 122880 and fetches the remaining 81920. Starting over would also give the right
    // file, which is why the header is checked as well.
    EXPECT_EQ(requests[1].Header("Range"), "bytes=122880-");
}

TEST_F(TransferTest, StalePartialFilesAreRemoved)
{
    const QString folder = Path(QStringLiteral("stale/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDateTime now = QDateTime::currentDateTime();
    // The time is set after the content is written, as writing would renew it, and setFileTime
    // needs an open file. A failed ASSERT in here leaves the lambda but not the test.
    const auto make = [&](const QString &name, qint64 ageSec) {
        WriteAll(folder + name, "bytes");
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(now.addSecs(-ageSec), QFileDevice::FileModificationTime));
    };
    // The ages lie well to each side of the limits: with a record, 8 days is too old and 1 day is
    // not; without one, 2 hours is too old and 10 seconds is not.
    make(".week.jpg.sorvane-partial", 8 * 24 * 3600); // nobody resumed it for a week
    make(".week.jpg.sorvane-partial.rec", 8 * 24 * 3600);
    make(".day.jpg.sorvane-partial", 24 * 3600); // still resumable
    make(".day.jpg.sorvane-partial.rec", 24 * 3600);
    make(".norecord.jpg.sorvane-partial", 2 * 3600); // nothing to resume from
    make(".fresh.jpg.sorvane-partial", 10);          // perhaps still being written
    make(".gone.jpg.sorvane-partial.rec", 10);       // its partial file is gone
    make(".sorvane-1-1.part", 2 * 3600);
    // Older than everything else here and still kept: age counts only for names that mark a
    // transfer's leftovers.
    make("photo.jpg", 30 * 24 * 3600);
    RemoveStaleTransferParts(folder);
    EXPECT_EQ(FilesBelow(folder), (QStringList{".day.jpg.sorvane-partial", ".day.jpg.sorvane-partial.rec",
                                               ".fresh.jpg.sorvane-partial", "photo.jpg"}));
}

TEST_F(TransferTest, AStopEndsTheWaitForARefusingHost)
{
    const QString folder = Path(QStringLiteral("refused/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    SimReply refusal;
    // The host asks for a pause of 600 seconds, far beyond the 10 seconds allowed below, so the
    // test can pass only if the stop breaks into that wait.
    refusal.status = 429;
    refusal.retryAfter = "600";
    s_sim->AddRoute(Route(QStringLiteral("/later.jpg"), refusal));
    s_sim->ClearRequests();
    Net::SetBackoffPolicy({5, 10, 20, 600});
    // The host's pause must not outlive the test, whatever fails.
    const struct Restore {
        ~Restore()
        {
            // The pause belongs to the host, which the other tests use too. The policy put back is
            // the one from SetUpTestSuite, not the default. The pool is declared later and so is
            // destroyed before this runs.
            Net::Gates().Reset();
            Net::SetBackoffPolicy({2, 10, 20, 1});
        }
    } restore;
    PhotoList list;
    list.folder = folder;
    list.Append(Url("/later.jpg"), QStringLiteral("later.jpg"), {});
    CWorkerPool pool;
    ASSERT_TRUE(pool.Start(list, {1, 10, 0, 0}, {}));
    // Stopping before the refusal was asked for would test nothing, so the stop waits for the
    // first request to be logged.
    ASSERT_TRUE(WaitUntil([&] { return s_sim->Requests().size() == 1; }));
    pool.RequestStop();
    pool.Wait();
    // Waiting on another thread turns a stop that is ignored into a failed check after 10 seconds.
    // The plain wait afterwards is still needed, because the thread uses the pool, which must
    // outlive it.
    auto transfers = std::async(std::launch::async, [&pool] { pool.WaitTransfers(); });
    EXPECT_EQ(transfers.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    transfers.wait();
    // Still a single request: the stop ended the wait without setting off another try.
    EXPECT_EQ(s_sim->Requests().size(), 1);
    EXPECT_TRUE(FilesBelow(folder).isEmpty());
}
