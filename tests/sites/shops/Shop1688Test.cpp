// 1688 shops end to end through sorvane-cli against the site simulator: an
// offer list page by page, one offer page, the images of an offer in both
// block kinds, and the pages that name no company or no image block.

#include "ShopTestSupport.h"

#include "core/Messages.h"
#include "core/StoredTexts.h"

#include <gtest/gtest.h>

namespace {

constexpr char kSite[] = "1688";

class Shop1688 : public ::testing::Test
{
protected:
    void SetUp() override { site = &UseSite(QLatin1String(kSite)); }

    CliRun Run(const char *command, const QString &input)
    {
        QStringList args{QLatin1String(command), QStringLiteral("--site"), QStringLiteral("shop"),
                         QStringLiteral("--json")};
        if (QLatin1String(command) == QLatin1String("download"))
            args << QStringLiteral("--save") << SaveDir();
        return RunCli(*site, dir.path(), args << input);
    }

    QString SaveDir() const { return dir.path() + QStringLiteral("/save"); }

    QList<SimRequest> ListPages(const char *shop) const
    {
        return RequestsTo(*site, QLatin1String(shop), QStringLiteral("/page/offerlist.htm"));
    }

    QTemporaryDir dir;
    SiteSimulator *site = nullptr;
};

} // namespace

// Page 1 goes on (no disabled next link), page 2 is the last; blocks
// before the filters and after the tips end do not count; list titles stay
// as written.
TEST_F(Shop1688, OfferListReadsPagesUntilTheNextLinkIsDisabled)
{
    const CliRun run = Run("list", QStringLiteral("http://shop201.1688.com/"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("sub_type")).toInt(), 2);
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("义乌小商品有限公司/"));
    EXPECT_EQ(AlbumField(run.json, "name"), QStringList({"发夹 10个装", "点击查看大图：发圈", "梳子"}));
    EXPECT_EQ(AlbumField(run.json, "url"),
              QStringList({"http://detail.1688.com/offer/5001.html", "http://detail.1688.com/offer/5002.html",
                           "http://detail.1688.com/offer/5003.html"}));
    EXPECT_EQ(AlbumField(run.json, "cover"),
              QStringList({"http://cbu01.alicdn.com/img/5001.summ.jpg", "http://cbu01.alicdn.com/img/5002.summ.jpg",
                           "http://cbu01.alicdn.com/img/5003.summ.jpg"}));
    EXPECT_EQ(AlbumField(run.json, "count"), QStringList({"-1", "-1", "-1"}));
    EXPECT_TRUE(JsonStrings(run.json, "messages").isEmpty());

    const QList<SimRequest> pages = ListPages("shop201.1688.com");
    ASSERT_EQ(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pages.at(i).target, QStringLiteral("/page/offerlist.htm?&showType=window&pageNum=%1").arg(i + 1));
        EXPECT_EQ(pages.at(i).Header("Accept-Encoding"), "gzip, deflate");
        EXPECT_FALSE(pages.at(i).HasHeader("Referer"));
    }
}

TEST_F(Shop1688, OfferListEdges)
{
    struct Case {
        const char *shop;
        int albums;
        int requests;
        bool notice;
    } cases[] = {
        {"shop202.1688.com", 0, 1, true},  // no company name: the notice, nothing listed
        {"shop203.1688.com", 1, 2, false}, // every page alike: ends after the repeat
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shop);
        site->ClearRequests();
        const CliRun run = Run("list", QStringLiteral("http://%1/").arg(QLatin1String(c.shop)));
        EXPECT_EQ(AlbumField(run.json, "name").size(), c.albums);
        EXPECT_EQ(ListPages(c.shop).size(), c.requests);
        EXPECT_EQ(JsonStrings(run.json, "messages"),
                  c.notice ? QStringList{Deciphered(StoredText::Notice1688)} : QStringList());
    }
}

// One offer: the company from its second place on the page, the title
// without the enlarge hint; its images from the "original" entries, an
// https one skipped with its number.
TEST_F(Shop1688, OneOfferIsOneAlbumOfItsMainImages)
{
    const QString offer = QStringLiteral("http://detail.1688.com/offer/5001.html");
    const CliRun run = Run("download", offer);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(AlbumField(run.json, "name"), QStringList{"发夹 10个装"});
    EXPECT_EQ(AlbumField(run.json, "url"), QStringList{offer});
    EXPECT_EQ(AlbumField(run.json, "cover"), QStringList{""});
    EXPECT_EQ(PhotoField(run.json, "url"),
              QStringList({"http://cbu01.alicdn.com/img/5001-1.jpg", "http://cbu01.alicdn.com/img/5001-3.jpg"}));
    EXPECT_EQ(PhotoField(run.json, "file"),
              QStringList({"义乌小商品有限公司/发夹 10个装/主图_1.jpg", "义乌小商品有限公司/发夹 10个装/主图_3.jpg"}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 2);
    EXPECT_EQ(JsonStrings(run.json, "messages"), QStringList{Deciphered(StoredText::ShopNotice)});

    // The list asks with the gzip header, the photo reader with none.
    const QList<SimRequest> requests = RequestsTo(*site, QStringLiteral("detail.1688.com"), QStringLiteral("/offer/5001.html"));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).Header("Accept-Encoding"), "gzip, deflate");
    EXPECT_NE(requests.at(1).Header("Accept-Encoding"), "gzip, deflate");
}

// Offers listed from the shop: one whose images are drawn as backgrounds,
// and one without an image block (kept in log.err and reported).
TEST_F(Shop1688, OfferImagesInBothBlockKindsAndTheUnreadableOffer)
{
    const CliRun run = RunCli(*site, dir.path(),
                              {QStringLiteral("download"), QStringLiteral("--site"), QStringLiteral("shop"),
                               QStringLiteral("--json"), QStringLiteral("--albums"), QStringLiteral("2-3"),
                               QStringLiteral("--save"), SaveDir(), QStringLiteral("http://shop201.1688.com/")});
    EXPECT_EQ(PhotoField(run.json, "url"),
              QStringList({"http://cbu01.alicdn.com/img/5002-1.jpg", "http://cbu01.alicdn.com/img/5002-2.jpg"}));
    EXPECT_EQ(PhotoField(run.json, "file"),
              QStringList({"义乌小商品有限公司/点击查看大图：发圈/主图_1.jpg", "义乌小商品有限公司/点击查看大图：发圈/主图_2.jpg"}));
    EXPECT_EQ(JsonStrings(run.json, "messages"),
              QStringList({Deciphered(StoredText::ShopNotice), Msg(Text::kShopPageUnreadable2)}));
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("log.err"))), DumpBytes(GbkFixtureText("1688", "offer-5003.html")));
}
