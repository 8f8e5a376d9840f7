// Yupoo end to end through sorvane-cli against the site simulator: album
// indexes in both layouts and on both hosts, one album, the photos of an
// album as big pictures or from their full-size pages, the refused
// full-size photo, the password question answered both ways, the album's
// description file, and a hostile index.

#include "../shops/ShopTestSupport.h"

#include "core/Messages.h"
#include "core/VantrelCore.h"

#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr char kSite[] = "yupoo";
constexpr char kTomIndex[] = "http://tom.yupoo.com/";

class Yupoo : public ::testing::Test
{
protected:
    void SetUp() override { site = &UseSite(QLatin1String(kSite)); }

    CliRun List(const QString &input)
    {
        return RunCli(*site, dir.path(),
                      {QStringLiteral("list"), QStringLiteral("--site"), QStringLiteral("yupoo"),
                       QStringLiteral("--json"), input});
    }

    // Downloads the chosen albums of input; extra arguments (--yes, --no)
    // come before it.
    CliRun Download(const QString &input, const QString &albums = QStringLiteral("all"),
                    const QStringList &extra = {})
    {
        return RunCli(*site, dir.path(),
                      QStringList{QStringLiteral("download"), QStringLiteral("--site"), QStringLiteral("yupoo"),
                                  QStringLiteral("--json"), QStringLiteral("--albums"), albums,
                                  QStringLiteral("--save"), SaveDir()}
                          + extra + QStringList{input});
    }

    // A new settings folder takes the big pictures; with the option off,
    // each photo comes from its full-size page.
    void UseFullSizePages() { ASSERT_TRUE(ToggleOptions(dir.path(), 7, {OPT_YUPOO_BIG})); }

    QString SaveDir() const { return dir.path() + QStringLiteral("/save"); }

    QList<SimRequest> Requests(const QString &path) const
    {
        return RequestsTo(*site, QStringLiteral("www.yupoo.com"), path);
    }

    QTemporaryDir dir;
    SiteSimulator *site = nullptr;
};

} // namespace

// Pages 1 and 2 go on, page 3 carries the last-page link; the footer and
// what follows it are never read.
TEST_F(Yupoo, IndexReadsPagesUntilTheLastPageLink)
{
    const CliRun run = List(QLatin1String(kTomIndex));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("tom/"));
    EXPECT_EQ(AlbumField(run.json, "name"), QStringList({"春天", "私密", "夏天", "加密二"}));
    // Relative links on the host the index came from; the absolute one as read.
    EXPECT_EQ(AlbumField(run.json, "url"),
              QStringList({"http://www.yupoo.com/photos/tom/albums/1001/", "http://www.yupoo.com/photos/tom/albums/1002/",
                           "http://www.yupoo.com/photos/tom/albums/1003/", "http://www.yupoo.com/photos/tom/albums/1005/"}));
    EXPECT_EQ(AlbumField(run.json, "cover"),
              QStringList({"http://pic.yupoo.com/tom/c1/small.jpg", "http://www.yupoo.com/images/default_set_photo.gif",
                           "http://pic.yupoo.com/tom/c3/small.jpg", "http://www.yupoo.com/images/default_set_photo.gif"}));
    // A bold 0 falls back to the strong count; a count that is no number is 0.
    EXPECT_EQ(AlbumField(run.json, "count"), QStringList({"12", "3", "2", "0"}));
    EXPECT_EQ(AlbumField(run.json, "notes"), QStringList({"", "加密相册", "", "加密相册"}));

    for (int n = 1; n <= 3; ++n) {
        const QString path = QStringLiteral("/photos/tom/albums/page%1/").arg(n);
        const QList<SimRequest> page = Requests(path);
        ASSERT_EQ(page.size(), 1) << n;
        EXPECT_EQ(page.at(0).Header("Referer"), QByteArray("http://www.yupoo.com") + path.toUtf8());
        EXPECT_EQ(page.at(0).Header("Accept-Encoding"), "gzip, deflate");
    }
    EXPECT_EQ(site->Requests().size(), 3);
}

// The older layout on the "v" host, read as one page: relative links stay on
// that host.
TEST_F(Yupoo, OlderIndexLayoutOnTheVHost)
{
    const CliRun run = List(QStringLiteral("http://jerry.v.yupoo.com/"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(AlbumField(run.json, "name"), QStringList({"旧相册", "另一个"}));
    EXPECT_EQ(AlbumField(run.json, "url"), QStringList({"http://v.yupoo.com/photos/jerry/albums/2001/",
                                                        "http://www.yupoo.com/photos/jerry/albums/2002/"}));
    EXPECT_EQ(AlbumField(run.json, "count"), QStringList({"5", "1"}));
    EXPECT_EQ(RequestsTo(*site, QStringLiteral("v.yupoo.com"), QStringLiteral("/photos/jerry/albums/page1/")).size(), 1);
    EXPECT_EQ(site->Requests().size(), 1);
}

TEST_F(Yupoo, OneAlbumAddress)
{
    struct Case {
        const char *input;
        const char *name; // nullptr: no album
        int count;
    } cases[] = {
        {"http://www.yupoo.com/photos/tom/albums/1001/?from=home", "春天", 12},
        {"http://www.yupoo.com/photos/tom/albums/1004/", "冬天", 4}, // the name after the owner link
        {"http://www.yupoo.com/photos/tom/albums/1009/", nullptr, 0}, // a name of 301 characters
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        site->ClearRequests();
        const CliRun run = List(QLatin1String(c.input));
        EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("tom/"));
        if (!c.name) {
            EXPECT_TRUE(AlbumField(run.json, "name").isEmpty());
            EXPECT_EQ(JsonStrings(run.json, "messages"), QStringList{Msg(Text::kYupooEmpty)});
            continue;
        }
        EXPECT_EQ(AlbumField(run.json, "name"), QStringList{QString::fromUtf8(c.name)});
        EXPECT_EQ(AlbumField(run.json, "count"), QStringList{QString::number(c.count)});
        // The address without its query; asked for with the site as Referer.
        const QString url = QString::fromUtf8(c.input).section(u'?', 0, 0);
        EXPECT_EQ(AlbumField(run.json, "url"), QStringList{url});
        ASSERT_EQ(site->Requests().size(), 1);
        EXPECT_EQ(site->Requests().at(0).target, url.mid(QStringLiteral("http://www.yupoo.com").size()));
        EXPECT_EQ(site->Requests().at(0).Header("Referer"), "http://www.yupoo.com/");
        EXPECT_EQ(site->Requests().at(0).Header("Accept-Encoding"), "gzip, deflate");
    }
}

// Big pictures (the option of a new settings folder): the thumbnail's
// /small. becomes /big. and no full-size page is asked for. Photos are
// named by title, description or album name; the album description lands
// once, in the album's folder.
TEST_F(Yupoo, BigPicturesFromThePhotoPagesWithTheDescriptionFile)
{
    const QString album = QStringLiteral("http://www.yupoo.com/photos/tom/albums/1001/");
    const CliRun run = Download(album);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PhotoField(run.json, "url"),
              QStringList({"http://pic.yupoo.com/tom/p1/big.jpg", "http://pic.yupoo.com/tom/p2/big.jpg",
                           "http://pic.yupoo.com/tom/p3/big.jpg", "http://pic.yupoo.com/tom/p4/big.jpg"}));
    EXPECT_EQ(PhotoField(run.json, "file"), QStringList({"tom/春天/桃花.jpg", "tom/春天/只有描述.jpg", "tom/春天/春天.jpg",
                                                         "tom/春天/春天(1).jpg"}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 4);
    EXPECT_EQ(ReadAll(SaveDir() + QStringLiteral("/tom/春天/相册描述.txt")), DumpBytes(QStringLiteral("春天的照片\r\n第二行")));
    EXPECT_EQ(FilesBelow(SaveDir()).filter(QStringLiteral("相册描述")).size(), 1);

    // Pages until one without photos, each with itself as Referer; the
    // pictures with the album as Referer.
    for (int n = 1; n <= 3; ++n) {
        const QString path = QStringLiteral("/photos/tom/albums/1001/page%1/").arg(n);
        const QList<SimRequest> page = Requests(path);
        ASSERT_EQ(page.size(), 1) << n;
        EXPECT_EQ(page.at(0).target, path + QStringLiteral("?style=detail"));
        EXPECT_EQ(page.at(0).Header("Referer"), "http://www.yupoo.com" + page.at(0).target.toUtf8());
    }
    EXPECT_TRUE(Requests(QStringLiteral("/photos/tom/p1/zoom/original/")).isEmpty());
    const QList<SimRequest> picture = RequestsTo(*site, QStringLiteral("pic.yupoo.com"), QStringLiteral("/tom/p1/big.jpg"));
    ASSERT_EQ(picture.size(), 1);
    EXPECT_EQ(picture.at(0).Header("Referer"), album.toUtf8());
}

// Full size: each photo's full-size page names the picture; a page
// without a web address gives the thumbnail, and so does one that fails
// (after its four attempts).
TEST_F(Yupoo, FullSizePagesWhenBigPicturesAreOff)
{
    UseFullSizePages();
    const CliRun run = Download(QStringLiteral("http://www.yupoo.com/photos/tom/albums/1001/"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PhotoField(run.json, "url"),
              QStringList({"http://pic.yupoo.com/tom/p1/original.jpg", "http://pic.yupoo.com/tom/p2/small.jpg",
                           "http://pic.yupoo.com/tom/p3/small.jpg", "http://pic.yupoo.com/tom/p4/original.jpg"}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 4);
    const QList<SimRequest> fullSize = Requests(QStringLiteral("/photos/tom/p1/zoom/original/"));
    ASSERT_EQ(fullSize.size(), 1);
    EXPECT_EQ(fullSize.at(0).Header("Referer"), "http://www.yupoo.com/photos/tom/p1/zoom/original/");
    EXPECT_EQ(Requests(QStringLiteral("/photos/tom/p2/zoom/original/")).size(), 4);
}

// A full-size photo refused to a visitor who is not logged in ends the album with
// the login message; the photos before it stay, none after it is kept (the
// reader may have read on meanwhile).
TEST_F(Yupoo, RefusedFullSizePhotoEndsTheAlbumWithTheLoginMessage)
{
    UseFullSizePages();
    const CliRun run = Download(QLatin1String(kTomIndex), QStringLiteral("3"));
    EXPECT_EQ(PhotoField(run.json, "url"), QStringList{"http://pic.yupoo.com/tom/p5/original.jpg"});
    EXPECT_EQ(JsonStrings(run.json, "messages"), QStringList{Msg(Text::kYupooLoginNeeded)});
    EXPECT_TRUE(FilesBelow(SaveDir()).filter(QStringLiteral("相册描述")).isEmpty()); // no description, no file
}

// A page that keeps failing is asked for four times, four seconds apart; a
// stop request ends the waiting instead of letting the user wait it out.
TEST_F(Yupoo, StopEndsTheRetriesOfAFailingPage)
{
    TestCore core;
    core.core->m_strInput.set(QStringLiteral("http://nobody.yupoo.com/"));
    core.core->m_nSiteSelection = 7;
    core.core->OnGetListButton();
    const QString path = QStringLiteral("/photos/nobody/albums/page1/");
    for (int i = 0; i < 1000 && Requests(path).isEmpty(); ++i)
        QThread::msleep(10);
    ASSERT_EQ(Requests(path).size(), 1);
    core.core->OnGetListButton(); // "终止获取"
    ASSERT_TRUE(core.core->WaitIdle(60000));
    EXPECT_LT(Requests(path).size(), 4);
    EXPECT_EQ(core.core->m_vecPerList.Count(), 0);
}

// A protected album asks for its password: Yes opens the login browser on
// the album page, which is then read again; No ends the album quietly.
TEST_F(Yupoo, PasswordQuestionAnsweredYesAndNo)
{
    struct Case {
        const char *albumNo;
        bool yes;
        const char *albumPath;
        QStringList photos;
        int pageRequests;
    } cases[] = {
        {"2", true, "/photos/tom/albums/1002/page1/", {"http://pic.yupoo.com/tom/p7/big.jpg"}, 2},
        {"4", false, "/photos/tom/albums/1005/page1/", {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.yes ? "yes" : "no");
        site->ClearRequests();
        const CliRun run = Download(QLatin1String(kTomIndex), QLatin1String(c.albumNo),
                                    {c.yes ? QStringLiteral("--yes") : QStringLiteral("--no")});
        ASSERT_EQ(AlbumField(run.json, "name").size(), 4) << run.err.toStdString();
        EXPECT_EQ(JsonStrings(run.json, "messages"), QStringList{Msg(Text::kAlbumPasswordAsk)});
        const QString page = QStringLiteral("http://www.yupoo.com%1?style=detail").arg(QLatin1String(c.albumPath));
        EXPECT_EQ(JsonStrings(run.json, "login_urls"), c.yes ? QStringList{page} : QStringList());
        EXPECT_EQ(PhotoField(run.json, "url"), c.photos);
        EXPECT_EQ(Requests(QLatin1String(c.albumPath)).size(), c.pageRequests);
    }
}

// Names with path characters, a count that overflows, photo addresses with
// other schemes or without a host: the album is listed, only the web
// picture lands, and nothing is written outside the save folder.
TEST_F(Yupoo, HostileIndexWritesOnlyBelowTheSaveFolder)
{
    const CliRun run = Download(QStringLiteral("http://eve.yupoo.com/"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(AlbumField(run.json, "name"), QStringList{"passwdx"}); // cleaned as it is listed
    EXPECT_EQ(AlbumField(run.json, "count"), QStringList{QString::number(INT_MAX)});
    EXPECT_EQ(PhotoField(run.json, "url"), QStringList{"http://pic.yupoo.com/eve/e1/big.jpg"});
    EXPECT_EQ(FilesBelow(SaveDir()), QStringList({"eve/passwdx/pic.zqv", "eve/passwdx/xy.jpg"}));
}
