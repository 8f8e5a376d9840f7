// Baidu albums end to end through sorvane-cli against the site simulator:
// the page's own albums and the list service's, the full-size photo
// addresses, the private-album question, a list service that repeats
// itself, and a hostile user.

#include "support/SiteHarness.h"

#include "sites/ReaderChecks.h"

#include "core/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr char kAlbumHost[] = "xiangce.baidu.com";

QString S(const char *utf8) { return QString::fromUtf8(utf8); }

class BaiduAlbum : public ::testing::Test
{
protected:
    void SetUp() override { site = &UseSite(QStringLiteral("baidu")); }

    CliRun List(const QString &user)
    {
        return RunCli(*site, dir.path(),
                      {QStringLiteral("list"), QStringLiteral("--json"),
                       QStringLiteral("http://xiangce.baidu.com/u/") + user});
    }

    CliRun Download(const QString &user, const QString &albums, const char *answer = "--no",
                    const QString &save = QStringLiteral("save"))
    {
        return RunCli(*site, dir.path(),
                      {QStringLiteral("download"), QStringLiteral("--json"), QLatin1String(answer),
                       QStringLiteral("--albums"), albums, QStringLiteral("--save"), dir.filePath(save),
                       QStringLiteral("http://xiangce.baidu.com/u/") + user});
    }

    QList<SimRequest> To(const QString &path) const { return RequestsTo(*site, QLatin1String(kAlbumHost), path); }

    QTemporaryDir dir;
    SiteSimulator *site = nullptr;
};

} // namespace

// The page's albums come first, then the list service's from the last album
// seen; one both show is listed twice and told apart. A page without the
// album object leaves the list service alone; the page is read only up to
// the feedback block.
TEST_F(BaiduAlbum, ListsThePageAlbumsThenTheListedOnes)
{
    const struct {
        const char *user;
        QStringList names, signs, counts;
    } cases[] = {
        {"bdu1",
         {S("春天"), S("家人"), S("家人 (1)"), S("私密")},
         {"S1", "S2", "S2", "S4"},
         {"3", "12", "12", "5"}},
        {"bdnopage", {S("家人"), S("私密")}, {"S2", "S4"}, {"12", "5"}},
    };
    for (const auto &c : cases) {
        site->ClearRequests();
        const CliRun run = List(QLatin1String(c.user));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.json.value(QLatin1String("sub_type")).toInt(), 0);
        EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QLatin1String(c.user) + u'/');
        EXPECT_EQ(AlbumField(run.json, "name"), c.names) << c.user;
        EXPECT_EQ(AlbumField(run.json, "url"), c.signs) << c.user;
        EXPECT_EQ(AlbumField(run.json, "count"), c.counts) << c.user;

        const QList<SimRequest> page = To(QStringLiteral("/u/") + QLatin1String(c.user));
        ASSERT_EQ(page.size(), 1);
        EXPECT_EQ(page.at(0).Header("Accept-Encoding"), "gzip, deflate");
        // The list service from the start, then after the last album it gave.
        const QList<SimRequest> list = To(QStringLiteral("/album/list/") + QLatin1String(c.user));
        ASSERT_EQ(list.size(), 2);
        EXPECT_EQ(QueryValue(list.at(0), QStringLiteral("album_sign")), QString());
        EXPECT_EQ(QueryValue(list.at(1), QStringLiteral("album_sign")), QStringLiteral("S4"));
        for (const SimRequest &r : list) {
            EXPECT_EQ(QueryValue(r, QStringLiteral("size")), QStringLiteral("2000"));
            EXPECT_EQ(QueryValue(r, QStringLiteral("album_type")), QStringLiteral("0"));
            // The random fraction ends the address: its line feed arrives
            // percent-encoded, not trimmed away.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[01]\\.\\d{16}\\n$"))
                            .match(QueryValue(r, QStringLiteral("_")))
                            .hasMatch())
                << r.target.toStdString();
            EXPECT_TRUE(r.target.endsWith(QStringLiteral("%0A"))) << r.target.toStdString();
            EXPECT_EQ(r.Header("Accept-Encoding"), "gzip, deflate");
        }
    }
    const CliRun run = List(QStringLiteral("bdu1"));
    EXPECT_EQ(AlbumField(run.json, "cover").value(0),
              QStringLiteral("http://b.hiphotos.baidu.com/album/s%3D200/sign=aa/c1.jpg"));
}

// A scaled picture becomes the album's full-size one on the same host; a
// photo without a name takes the album's; the page after the last photo is
// empty and ends the album without a question.
TEST_F(BaiduAlbum, PhotosAreTheFullSizePictures)
{
    const CliRun run = Download(QStringLiteral("bdu1"), QStringLiteral("1"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PhotoField(run.json, "url"), QStringList({
                                               QStringLiteral("http://b.hiphotos.baidu.com/album/pic/item/p1.jpg"),
                                               QStringLiteral("http://b.hiphotos.baidu.com/album/pic/item/p2.jpg"),
                                               QStringLiteral("http://c.hiphotos.baidu.com/pic/p3.jpgalbum/pic/item/p3.jpg"),
                                           }));
    QStringList names;
    for (const QString &file : PhotoField(run.json, "file"))
        names << QFileInfo(file).completeBaseName();
    EXPECT_EQ(names, QStringList({S("花"), S("春天"), S("树")}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 3);
    EXPECT_TRUE(JsonStrings(run.json, "messages").isEmpty());
    QFile first(dir.filePath(QStringLiteral("save/") + PhotoField(run.json, "file").value(0)));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "photo one, full size");

    const QList<SimRequest> pages = To(QStringLiteral("/picture/album/list/S1"));
    ASSERT_EQ(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const SimRequest &r = pages.at(i);
        EXPECT_EQ(QueryValue(r, QStringLiteral("pn")), QString::number(i * 3));
        EXPECT_EQ(QueryValue(r, QStringLiteral("size")), QStringLiteral("100"));
        EXPECT_EQ(QueryValue(r, QStringLiteral("format")), QStringLiteral("json"));
        EXPECT_EQ(QueryValue(r, QStringLiteral("width")), QStringLiteral("80"));
        EXPECT_EQ(QueryValue(r, QStringLiteral("resolution")), QStringLiteral("1280"));
        EXPECT_TRUE(r.target.contains(QStringLiteral("%0A&resolution="))) << r.target.toStdString();
    }
}

// An album that reports photos but shows none at its start asks once
// whether to log in: Yes opens the login browser at the album page and
// reads the album again; No ends it.
TEST_F(BaiduAlbum, PrivateAlbumAsksOnce)
{
    for (const bool yes : {true, false}) {
        site->ClearRequests();
        const CliRun run = Download(QStringLiteral("bdu1"), QStringLiteral("4"), yes ? "--yes" : "--no");
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(JsonStrings(run.json, "messages"), QStringList{Msg(Text::kPrivateAlbumVerifyAsk)});
        EXPECT_EQ(JsonStrings(run.json, "login_urls"),
                  yes ? QStringList{QStringLiteral("http://xiangce.baidu.com/picture/album/list/S4")} : QStringList());
        EXPECT_EQ(To(QStringLiteral("/picture/album/list/S4")).size(), yes ? 2 : 1);
        EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 0);
    }
}

// A list service and a photo service that answer every page alike: each
// loop ends at the repeat, with what the first page gave.
TEST_F(BaiduAlbum, RepeatingPagesEndTheLoops)
{
    const CliRun run = Download(QStringLiteral("bdrepeat"), QStringLiteral("all"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(AlbumField(run.json, "url"), QStringList{QStringLiteral("R1")});
    EXPECT_EQ(PhotoField(run.json, "url"), QStringList{QStringLiteral("http://b.hiphotos.baidu.com/album/pic/item/r.jpg")});
    EXPECT_EQ(To(QStringLiteral("/album/list/bdrepeat")).size(), 2);
    EXPECT_EQ(To(QStringLiteral("/picture/album/list/R1")).size(), 2);
}

// A hostile user: a name that climbs out with control characters, an
// overflowing count, a script cover; photos of other schemes, without a
// host, with names that climb out or run to a thousand characters.
TEST_F(BaiduAlbum, HostilePagesStayInsideTheSaveFolder)
{
    const QString save = QStringLiteral("1/2/3/4/save");
    const CliRun run = Download(QStringLiteral("bdhostile"), QStringLiteral("all"), "--no", save);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(AlbumField(run.json, "count"), QStringList{QString::number(INT_MAX)});
    EXPECT_EQ(PhotoField(run.json, "url"), QStringList({
                                               QStringLiteral("http://b.hiphotos.baidu.com/album/pic/item/ok.jpg"),
                                               QStringLiteral("http://b.hiphotos.baidu.com/album/pic/item/long.jpg"),
                                           }));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 2);
    EXPECT_GE(ExpectFilesOnlyIn(dir.path(), save), 2);
}
