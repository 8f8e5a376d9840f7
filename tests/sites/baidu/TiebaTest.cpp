// Tieba end to end through sorvane-cli against the site simulator: a
// forum's photo albums and their photos, one photo album walked by its
// guide pages (from a post address), pages that repeat, and a hostile
// album.

#include "support/SiteHarness.h"

#include "sites/ReaderChecks.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr char kTieba[] = "tieba.baidu.com";

QString S(const char *utf8) { return QString::fromUtf8(utf8); }

QStringList BaseNames(const QStringList &files)
{
    QStringList names;
    for (const QString &file : files)
        names << QFileInfo(file).completeBaseName();
    return names;
}

class Tieba : public ::testing::Test
{
protected:
    void SetUp() override { site = &UseSite(QStringLiteral("baidu")); }

    CliRun Download(const QString &address, const QString &albums = QStringLiteral("all"),
                    const QString &save = QStringLiteral("save"))
    {
        return RunCli(*site, dir.path(),
                      {QStringLiteral("download"), QStringLiteral("--json"), QStringLiteral("--no"),
                       QStringLiteral("--albums"), albums, QStringLiteral("--save"), dir.filePath(save), address});
    }

    QList<SimRequest> To(const char *path) const { return RequestsTo(*site, QLatin1String(kTieba), QLatin1String(path)); }

    QTemporaryDir dir;
    SiteSimulator *site = nullptr;
};

} // namespace

// The forum's albums page by page (thread id, cover, amount, title), then
// the chosen album's photos by id, named by their description or the album.
TEST_F(Tieba, ForumAlbumsAndTheirPhotos)
{
    const CliRun run = Download(QStringLiteral("http://tieba.baidu.com/f?kw=tbdemo&ie=utf-8"), QStringLiteral("1"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("sub_type")).toInt(), 1);
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("tbdemo/"));
    EXPECT_EQ(AlbumField(run.json, "url"), QStringList({"3001", "3002", "3003"}));
    // An amount that is no number reads 0; one that overflows, the largest.
    EXPECT_EQ(AlbumField(run.json, "count"), QStringList({"25", "0", QString::number(INT_MAX)}));
    EXPECT_EQ(AlbumField(run.json, "name").mid(0, 2), QStringList({S("春游"), S("秋季")}));
    EXPECT_EQ(AlbumField(run.json, "cover").value(0), QStringLiteral("http://imgsrc.baidu.com/forum/abpic/item/c1.jpg"));

    EXPECT_EQ(PhotoField(run.json, "url"), QStringList({
                                               QStringLiteral("http://imgsrc.baidu.com/forum/pic/item/aa01.jpg"),
                                               QStringLiteral("http://imgsrc.baidu.com/forum/pic/item/aa02.jpg"),
                                           }));
    EXPECT_EQ(BaseNames(PhotoField(run.json, "file")), QStringList({S("花园"), S("春游")}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 2);

    const QList<SimRequest> albums = To("/photo/g");
    ASSERT_EQ(albums.size(), 2); // page 2 held no album
    for (int i = 0; i < 2; ++i) {
        const SimRequest &r = albums.at(i);
        EXPECT_TRUE(r.target.startsWith(QStringLiteral("/photo/g?kw=tbdemo&alt=jview&pn=%1&rn=30&cat_id=all&_=").arg(i + 1)))
            << r.target.toStdString();
        EXPECT_TRUE(r.target.endsWith(QStringLiteral("%0A"))) << r.target.toStdString();
        EXPECT_EQ(r.Header("Accept-Encoding"), "gzip, deflate");
    }
    const QList<SimRequest> photos = To("/photo/g/bw/picture/list");
    ASSERT_EQ(photos.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(photos.at(i).target.startsWith(
            QStringLiteral("/photo/g/bw/picture/list?kw=tbdemo&alt=jview&rn=200&tid=3001&pn=%1&ps=0&pe=200&wall_type=v&_=")
                .arg(i + 1)))
            << photos.at(i).target.toStdString();
    }
}

// A post becomes its forum's photo album, whose page (in the system code
// page) names it; the guide pages run on from the last photo handed over,
// and a page that repeats that photo starts after it. The watermarked
// picture is taken when there is one, the forum picture by id otherwise.
TEST_F(Tieba, PostAlbumByItsGuidePages)
{
    const CliRun run = Download(QStringLiteral("http://tieba.baidu.com/p/4001"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("sub_type")).toInt(), 2);
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("tbdemo/"));
    EXPECT_EQ(AlbumField(run.json, "name"), QStringList{S("春日")});
    EXPECT_EQ(AlbumField(run.json, "url"), QStringList{QStringLiteral("http://tieba.baidu.com/photo/p?kw=tbdemo&fp=1&tid=4001")});
    EXPECT_EQ(AlbumField(run.json, "count"), QStringList{QStringLiteral("-1")});

    EXPECT_EQ(PhotoField(run.json, "url"), QStringList({
                                               QStringLiteral("http://imgsrc.baidu.com/forum/w%3D580/sign=x/g01.jpg"),
                                               QStringLiteral("http://imgsrc.baidu.com/forum/pic/item/g02.jpg"),
                                               QStringLiteral("http://imgsrc.baidu.com/forum/w%3D580/sign=y/g03.jpg"),
                                           }));
    EXPECT_EQ(BaseNames(PhotoField(run.json, "file")), QStringList({S("第一"), S("春日"), S("第三")}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 3);

    const QList<SimRequest> guide = To("/photo/bw/picture/guide");
    ASSERT_EQ(guide.size(), 3);
    const char *cursors[] = {"", "g02", "g03"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(guide.at(i).target.startsWith(
            QStringLiteral("/photo/bw/picture/guide?kw=tbdemo&fp=1&tid=4001&see_lz=1&from_page=0&alt=jview&next=50&prev=1"
                           "&pic_id=%1&_=")
                .arg(QLatin1String(cursors[i]))))
            << guide.at(i).target.toStdString();
        EXPECT_EQ(guide.at(i).Header("Accept-Encoding"), "gzip, deflate");
    }
}

// Services that answer every page alike, or a guide that never moves past
// its last photo: each loop ends, keeping what it had.
TEST_F(Tieba, RepeatingPagesEndTheLoops)
{
    const struct {
        const char *address;
        const char *path;
        int requests;
        int photos;
    } cases[] = {
        {"http://tieba.baidu.com/f?kw=tbrepeat", "/photo/g", 2, 1},
        {"http://tieba.baidu.com/f?kw=tbrepeat", "/photo/g/bw/picture/list", 2, 1},
        {"http://tieba.baidu.com/photo/p?kw=tbloop&tid=4009", "/photo/bw/picture/guide", 2, 5},
    };
    for (const auto &c : cases) {
        site->ClearRequests();
        const CliRun run = Download(QLatin1String(c.address));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.json.value(QLatin1String("albums")).toArray().size(), 1) << c.address;
        EXPECT_EQ(To(c.path).size(), c.requests) << c.path;
        EXPECT_EQ(PhotoField(run.json, "url").size(), c.photos) << c.path;
    }
}

// A hostile album: a title that climbs out with a control character;
// watermarked addresses of other schemes or without a host are skipped
// (not replaced by the forum picture), names that climb out or run to a
// thousand characters stay inside the save folder.
TEST_F(Tieba, HostilePagesStayInsideTheSaveFolder)
{
    const QString save = QStringLiteral("1/2/3/4/save");
    const CliRun run = Download(QStringLiteral("http://tieba.baidu.com/photo/p?kw=tbhostile&tid=4666"),
                                QStringLiteral("all"), save);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("albums")).toArray().size(), 1);
    EXPECT_EQ(PhotoField(run.json, "url"), QStringList({
                                               QStringLiteral("http://imgsrc.baidu.com/forum/pic/item/h4.jpg"),
                                               QStringLiteral("http://imgsrc.baidu.com/forum/pic/item/h5.jpg"),
                                           }));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 2);
    EXPECT_GE(ExpectFilesOnlyIn(dir.path(), save), 2);
}
