// JD items end to end through sorvane-cli against the site simulator: one
// item page as an album, its thumbnails in two sizes from the page read when
// it was listed, the pages without a title or a thumbnail list, and a page
// that names its item with path characters and its images with other schemes.

#include "ShopTestSupport.h"

#include "core/Messages.h"
#include "core/StoredTexts.h"

#include <gtest/gtest.h>

namespace {

constexpr char kSite[] = "jd";

class Jd : public ::testing::Test
{
protected:
    void SetUp() override { site = &UseSite(QLatin1String(kSite)); }

    CliRun Download(const QString &input)
    {
        return RunCli(*site, dir.path(),
                      {QStringLiteral("download"), QStringLiteral("--site"), QStringLiteral("jd"),
                       QStringLiteral("--json"), QStringLiteral("--save"), SaveDir(), input});
    }

    QString SaveDir() const { return dir.path() + QStringLiteral("/save"); }
    static QString Item(int id) { return QStringLiteral("http://item.jd.com/%1.html").arg(id); }

    QTemporaryDir dir;
    SiteSimulator *site = nullptr;
};

} // namespace

TEST_F(Jd, ItemPageGivesEveryThumbnailLargeAndWithoutWatermark)
{
    const CliRun run = Download(Item(100012));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The title inside the product block, not the first one of the page.
    EXPECT_EQ(AlbumField(run.json, "name"), QStringList{"小米手机 红色"});
    EXPECT_EQ(AlbumField(run.json, "url"), QStringList{Item(100012)});
    EXPECT_EQ(AlbumField(run.json, "cover"), QStringList{""});
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("京东/"));
    // The https thumbnail is skipped with its number; the picture after the
    // list does not count.
    EXPECT_EQ(PhotoField(run.json, "url"),
              QStringList({"http://img10.360buyimg.com/n0/jfs/t1/a.jpg", "http://img10.360buyimg.com/n12/jfs/t1/a.jpg",
                           "http://img10.360buyimg.com/n0/jfs/t1/c.jpg", "http://img10.360buyimg.com/n12/jfs/t1/c.jpg"}));
    EXPECT_EQ(PhotoField(run.json, "file"),
              QStringList({"京东/小米手机 红色/主图(大图)_1.jpg", "京东/小米手机 红色/主图(无水印)_1.jpg",
                           "京东/小米手机 红色/主图(大图)_3.jpg", "京东/小米手机 红色/主图(无水印)_3.jpg"}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 4);
    EXPECT_EQ(JsonStrings(run.json, "messages"), QStringList{Deciphered(StoredText::ShopNotice)});

    // The photos come from the page read for the list: one request.
    const QList<SimRequest> requests = RequestsTo(*site, QStringLiteral("item.jd.com"), QStringLiteral("/100012.html"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).Header("Accept-Encoding"), "gzip, deflate");
    EXPECT_FALSE(requests.at(0).HasHeader("Referer"));
}

TEST_F(Jd, PagesWithoutTitleOrThumbnails)
{
    // No title: the notice, nothing listed.
    CliRun run = Download(Item(100013));
    EXPECT_TRUE(AlbumField(run.json, "name").isEmpty());
    EXPECT_EQ(JsonStrings(run.json, "messages"), QStringList{Deciphered(StoredText::Notice1688)});

    // No thumbnail list: the page goes to log.err in the settings folder.
    run = Download(Item(100014));
    EXPECT_EQ(AlbumField(run.json, "name"), QStringList{"旧款耳机"});
    EXPECT_TRUE(PhotoField(run.json, "url").isEmpty());
    EXPECT_EQ(JsonStrings(run.json, "messages"), QStringList{Msg(Text::kShopPageUnreadable2)});
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("log.err"))), DumpBytes(GbkFixtureText("jd", "item-100014.html")));
}

TEST_F(Jd, HostileItemPageWritesOnlyBelowTheSaveFolder)
{
    const CliRun run = Download(Item(100015));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PhotoField(run.json, "url"),
              QStringList({"http://img10.360buyimg.com/n0/jfs/t1/e.jpg", "http://img10.360buyimg.com/n12/jfs/t1/e.jpg"}));
    EXPECT_EQ(FilesBelow(SaveDir()), QStringList({"京东/系统passwd/pic.zqv", "京东/系统passwd/主图(大图)_1.jpg",
                                                  "京东/系统passwd/主图(无水印)_1.jpg"}));
}
