// Taobao and Tmall shops end to end through sorvane-cli against the site
// simulator: listings page by page in both item layouts, one item page as an
// album, its main images with the price in their names, the two shop
// options, package items, and the diagnostic dumps in the settings folder.

#include "ShopTestSupport.h"

#include "core/Messages.h"
#include "core/StoredTexts.h"
#include "core/VantrelCore.h"
#include "sites/Readers.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr char kSite[] = "taobao";

QString ShopNotice()
{
    return Deciphered(StoredText::ShopNotice);
}

class Taobao : public ::testing::Test
{
protected:
    void SetUp() override { site = &UseSite(QLatin1String(kSite)); }

    CliRun List(const QString &input)
    {
        return RunCli(*site, dir.path(),
                      {QStringLiteral("list"), QStringLiteral("--site"), QStringLiteral("shop"),
                       QStringLiteral("--json"), input});
    }

    CliRun Download(const QString &input)
    {
        return RunCli(*site, dir.path(),
                      {QStringLiteral("download"), QStringLiteral("--site"), QStringLiteral("shop"),
                       QStringLiteral("--json"), QStringLiteral("--save"), SaveDir(), input});
    }

    QString SaveDir() const { return dir.path() + QStringLiteral("/save"); }

    static QString Item(int id) { return QStringLiteral("http://item.taobao.com/item.htm?id=%1").arg(id); }

    QList<SimRequest> ItemRequests(const char *host = "item.taobao.com") const
    {
        return RequestsTo(*site, QLatin1String(host), QStringLiteral("/item.htm"));
    }

    QTemporaryDir dir;
    SiteSimulator *site = nullptr;
};

void ExpectShopHeaders(const SimRequest &request)
{
    EXPECT_EQ(request.Header("Accept-Encoding"), "gzip, deflate") << request.target.toStdString();
    EXPECT_EQ(request.Header("Accept-Language"), "zh-cn") << request.target.toStdString();
    EXPECT_FALSE(request.HasHeader("Referer")) << request.target.toStdString();
}

} // namespace

// Page 1 has the first layout, a block without a link, one without a name
// and an item behind the search form; page 2 switches to the second layout;
// page 3 shows a next link but says there is no next page, and carries a
// block of the first layout that must not count once the layout switched.
TEST_F(Taobao, ListingReadsEveryPageInBothItemLayouts)
{
    const QString shop = QStringLiteral("http://shop101.taobao.com/");
    const CliRun run = List(shop);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(AlbumField(run.json, "name"), QStringList({"红色连衣裙", "白色衬衫", "蓝色牛仔裤", "黑色外套"}));
    EXPECT_EQ(AlbumField(run.json, "url"),
              QStringList({"http://item.taobao.com/item.htm?id=1001", "http://item.taobao.com/item.htm?id=1002",
                           "http://detail.tmall.com/item.htm?id=2001", "http://item.taobao.com/item.htm?id=3001"}));
    // The lazily loaded picture when there is one, else the plain one.
    EXPECT_EQ(AlbumField(run.json, "cover"),
              QStringList({"http://img01.taobaocdn.com/bao/c1.jpg_240x240.jpg",
                           "http://img01.taobaocdn.com/bao/c2.jpg_240x240.jpg",
                           "http://img02.taobaocdn.com/bao/c3.jpg_240x240.jpg",
                           "http://img02.taobaocdn.com/bao/c4.jpg_240x240.jpg"}));
    EXPECT_EQ(AlbumField(run.json, "count"), QStringList({"-1", "-1", "-1", "-1"}));
    // The percent-encoded nickname and the category line of page 1.
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("小红的店/"));
    EXPECT_EQ(run.json.value(QLatin1String("sub_dir")).toString(), QStringLiteral("全部宝贝连衣裙/"));
    EXPECT_TRUE(JsonStrings(run.json, "messages").isEmpty());

    const QList<SimRequest> pages = RequestsTo(*site, QStringLiteral("shop101.taobao.com"), QStringLiteral("/"));
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages.at(i).target, QStringLiteral("/?search=y&viewType=grid&pageNum=%1").arg(i + 1));
        ExpectShopHeaders(pages.at(i));
    }

    // The sales numbers stay in the core: the sale-num block, else the
    // emphasised number; one that overflows stays at the largest count.
    TestCore core;
    ASSERT_TRUE(core.RunList(11, shop));
    QList<qint32> sales;
    for (const ST_PERLISTRECORD &album : core.ui->ShownAlbums())
        sales << album.nExtra2;
    EXPECT_EQ(sales, QList<qint32>({35, 12, 7, INT_MAX}));
}

TEST_F(Taobao, ListingWithoutItemsShowsTheSitesMessage)
{
    struct Case {
        const char *shop;
        bool dumped; // the page had no item block and was kept for diagnosis
    } cases[] = {
        {"http://shop102.taobao.com/", false}, // "no item found"
        {"http://shop103.taobao.com/", true},  // a login page instead of the listing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shop);
        QTemporaryDir work;
        site->ClearRequests();
        const CliRun run = RunCli(*site, work.path(),
                                  {QStringLiteral("list"), QStringLiteral("--site"), QStringLiteral("shop"),
                                   QStringLiteral("--json"), QLatin1String(c.shop)});
        EXPECT_TRUE(AlbumField(run.json, "name").isEmpty());
        EXPECT_EQ(JsonStrings(run.json, "messages"), QStringList{Msg(Text::kTaobaoEmpty)});
        EXPECT_EQ(site->Requests().size(), 1);
        EXPECT_EQ(QFile::exists(work.filePath(QStringLiteral("taobao.tmp"))), c.dumped);
    }
}

TEST_F(Taobao, OneItemPageIsOneAlbumOfItsMainImages)
{
    const CliRun run = Download(Item(1001));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The title up to its last hyphen; no cover; the address as given.
    EXPECT_EQ(AlbumField(run.json, "name"), QStringList{"红色连衣裙"});
    EXPECT_EQ(AlbumField(run.json, "url"), QStringList{Item(1001)});
    EXPECT_EQ(AlbumField(run.json, "cover"), QStringList{""});
    // The second thumbnail has no http:// address: its number stays unused.
    EXPECT_EQ(PhotoField(run.json, "url"), QStringList({"http://img01.taobaocdn.com/bao/1001-1.jpg",
                                                        "http://img01.taobaocdn.com/bao/1001-3.jpg"}));
    EXPECT_EQ(PhotoField(run.json, "file"), QStringList({"小红的店/红色连衣裙/主图_1.jpg", "小红的店/红色连衣裙/主图_3.jpg"}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 2);
    EXPECT_EQ(ReadAll(SaveDir() + QStringLiteral("/小红的店/红色连衣裙/主图_3.jpg")), "JPEG 1001-3");
    EXPECT_EQ(JsonStrings(run.json, "messages"), QStringList{ShopNotice()});

    // Listed once, read once for its images; no package page.
    const QList<SimRequest> requests = ItemRequests();
    ASSERT_EQ(requests.size(), 2);
    for (const SimRequest &request : requests)
        ExpectShopHeaders(request);
    EXPECT_TRUE(ItemRequests("meal.taobao.com").isEmpty());
}

// A title that begins with its only hyphen stays whole; a page without a
// nickname files the item under a time stamp.
TEST_F(Taobao, ItemTitleAndOwnerFolderEdges)
{
    const CliRun run = List(Item(1003));
    EXPECT_EQ(AlbumField(run.json, "name"), QStringList{"-限时特价"});
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{14}/$"))
                    .match(run.json.value(QLatin1String("owner_dir")).toString())
                    .hasMatch())
        << run.json.value(QLatin1String("owner_dir")).toString().toStdString();
}

// The price goes into the names when the extended settings ask for it:
// copied as written when nothing is added, else with two decimals.
TEST_F(Taobao, PriceInNamesFollowsTheExtendedSettings)
{
    struct Case {
        int item;
        const char *ini; // empty: no file
        const char *firstName;
    } cases[] = {
        {1001, "", "主图_1.jpg"},
        {1001, "[淘宝]\n图片名中是否有价格=有\n", "价格99.00元_主图_1.jpg"},
        {1001, "[淘宝]\n图片名中是否有价格=有\n价格增减=10\n", "价格109.00元_主图_1.jpg"},
        {1001, "[淘宝]\n图片名中是否有价格=无\n价格增减=10\n", "主图_1.jpg"},
        {1002, "[淘宝]\n图片名中是否有价格=有\n", "价格99元_主图_1.jpg"},
        {1002, "[淘宝]\n图片名中是否有价格=有\n价格增减=-5\n", "价格94.00元_主图_1.jpg"},
        {1003, "[淘宝]\n图片名中是否有价格=有\n价格增减=10\n", "主图_1.jpg"}, // no price on the page
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " " + c.ini);
        QTemporaryDir work;
        if (*c.ini) {
            ASSERT_TRUE(WriteExtSettings(work.path(), QString::fromUtf8(c.ini)));
        }
        const CliRun run = RunCli(*site, work.path(),
                                  {QStringLiteral("download"), QStringLiteral("--site"), QStringLiteral("shop"),
                                   QStringLiteral("--json"), QStringLiteral("--save"), work.filePath(QStringLiteral("s")),
                                   Item(c.item)});
        const QStringList files = PhotoField(run.json, "file");
        ASSERT_FALSE(files.isEmpty()) << run.err.toStdString();
        EXPECT_EQ(files.first().section(u'/', -1), QString::fromUtf8(c.firstName));
    }
}

// A package item's images are on the package page, whose list draws its
// pictures as backgrounds.
TEST_F(Taobao, PackageItemIsReadFromThePackagePage)
{
    ASSERT_TRUE(WriteExtSettings(dir.path(), QStringLiteral("[淘宝]\n图片名中是否有价格=有\n")));
    const CliRun run = Download(Item(1004));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<SimRequest> meal = ItemRequests("meal.taobao.com");
    ASSERT_EQ(meal.size(), 1);
    EXPECT_EQ(meal.at(0).target, QStringLiteral("/item.htm?id=1004"));
    ExpectShopHeaders(meal.at(0));
    EXPECT_EQ(PhotoField(run.json, "url"), QStringList({"http://img01.taobaocdn.com/bao/1004-1.jpg",
                                                        "http://img01.taobaocdn.com/bao/1004-2.jpg"}));
    EXPECT_EQ(PhotoField(run.json, "file"),
              QStringList({"小红的店/套餐/价格45.5元_主图_1.jpg", "小红的店/套餐/价格45.5元_主图_2.jpg"}));
}

// "Only the pictures of the item description": the description is not read,
// so the item gives nothing, and no notice. The main-images option excludes
// it again.
TEST_F(Taobao, ShopOptionsDecideWhetherMainImagesAreTaken)
{
    struct Case {
        std::initializer_list<quint16> toggles;
        int photos;
    } cases[] = {
        {{}, 2},
        {{OPT_SHOP_DESC_ONLY}, 0},
        {{OPT_SHOP_MAIN_ONLY}, 2},
        {{OPT_SHOP_DESC_ONLY, OPT_SHOP_MAIN_ONLY}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.photos);
        QTemporaryDir work;
        ASSERT_TRUE(ToggleOptions(work.path(), 11, c.toggles));
        const CliRun run = RunCli(*site, work.path(),
                                  {QStringLiteral("download"), QStringLiteral("--site"), QStringLiteral("shop"),
                                   QStringLiteral("--json"), QStringLiteral("--save"), work.filePath(QStringLiteral("s")),
                                   Item(1001)});
        ASSERT_EQ(AlbumField(run.json, "name").size(), 1) << run.err.toStdString();
        EXPECT_EQ(PhotoField(run.json, "file").size(), c.photos);
        EXPECT_EQ(JsonStrings(run.json, "messages"), c.photos ? QStringList{ShopNotice()} : QStringList());
    }
}

// A UTF-8 page served without a charset: read as GBK its Chinese text eats
// the first letter of the description address, so it is read once more as
// UTF-8 before the page counts as unreadable.
TEST_F(Taobao, ItemPageInUtf8IsReadAgainAsUtf8)
{
    const CliRun run = Download(Item(1006));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PhotoField(run.json, "url"), QStringList{"http://img01.taobaocdn.com/bao/1006-1.jpg"});
    EXPECT_EQ(JsonStrings(run.json, "messages"), QStringList{ShopNotice()});
    EXPECT_EQ(ItemRequests().size(), 3); // listed, read, read again
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("log.err"))));
}

// The dumps land in the settings folder (not the current folder), hold
// the page text and nothing else, and the unreadable page is reported.
TEST_F(Taobao, DiagnosticDumpsGoIntoTheSettingsFolder)
{
    const QString cwdTmp = QDir::current().filePath(QStringLiteral("taobao.tmp"));
    const QString cwdErr = QDir::current().filePath(QStringLiteral("log.err"));
    QFile::remove(cwdTmp);
    QFile::remove(cwdErr);

    TestCore core;
    ASSERT_TRUE(core.RunList(11, QStringLiteral("http://shop103.taobao.com/")));
    QString page = GbkFixtureText("taobao", "shop-noblocks.html");
    page.remove(0, page.indexOf(QStringLiteral("排序："))); // what the reader split
    EXPECT_EQ(ReadAll(core.dir.filePath(QStringLiteral("taobao.tmp"))), DumpBytes(page));

    ASSERT_TRUE(core.RunList(11, Item(1005)));
    ASSERT_EQ(core.core->m_vecPerList.Count(), 1);
    GetTaobaoItemPhotos(*core.core, 0);
    EXPECT_EQ(core.core->m_photoList.Count(), 0);
    EXPECT_EQ(ReadAll(core.dir.filePath(QStringLiteral("log.err"))),
              DumpBytes(GbkFixtureText("taobao", "item-1005.html")));
    EXPECT_EQ(core.ui->Messages().last(), Msg(Text::kShopPageUnreadable2));

    EXPECT_FALSE(QFile::exists(cwdTmp));
    EXPECT_FALSE(QFile::exists(cwdErr));
}

// A page that names its item with path characters and 100 more, its
// owner with a percent-encoded "../", its price as a path, and its images
// with other schemes or without a host: every file stays below the save
// folder, only the web address is downloaded.
TEST_F(Taobao, HostileItemPageWritesOnlyBelowTheSaveFolder)
{
    ASSERT_TRUE(WriteExtSettings(dir.path(), QStringLiteral("[淘宝]\n图片名中是否有价格=有\n")));
    const CliRun run = Download(Item(1007));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("etc/"));
    EXPECT_EQ(PhotoField(run.json, "url"), QStringList{"http://img01.taobaocdn.com/bao/1007-1.jpg"});
    const QStringList files = PhotoField(run.json, "file");
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first().count(u'/'), 2); // owner folder / album folder / file
    EXPECT_EQ(files.first().section(u'/', -1), QStringLiteral("价格....x元_主图_1.jpg"));
    const QString album = files.first().section(u'/', 1, 1);
    EXPECT_TRUE(album.startsWith(QStringLiteral("evil长长"))) << album.toStdString();
    EXPECT_LE(album.size(), 80);
    EXPECT_EQ(FilesBelow(SaveDir()),
              QStringList({QStringLiteral("etc/") + album + QStringLiteral("/pic.zqv"),
                           QStringLiteral("etc/") + album + QStringLiteral("/价格....x元_主图_1.jpg")}));
}
