// Hupu end to end (GBK pages): a user's albums page by page, one album from
// its address, the photo pages of an album, the maintenance page a visitor
// without a login gets, and a hostile album.

#include "CommunityRuns.h"

#include "core/Messages.h"

namespace {

constexpr char kSite[] = "hupu";
const QString kHost = QStringLiteral("my.hupu.com");

class Hupu : public CommunitySite
{
protected:
    void SetUp() override { Use(kSite); }

    QStringList Paths() const { return PathsTo(kHost); }
};

class HupuClosed : public Hupu, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

// An album linked with its whole address and one linked with its path (and
// page) are known alike, by the path the photo pages build on.
TEST_F(Hupu, ListsAUsersAlbumsPageByPage)
{
    const CliRun run = List(kSite, QStringLiteral("http://my.hupu.com/kobe24/photo?from=nav"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList rows = AlbumRows(run);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0), QStringLiteral("湖人|3|kobe24/photo/a101|http://i1.hoopchina.com.cn/user/a101s.jpg"));
    EXPECT_TRUE(rows.at(1).endsWith(QLatin1String("|0|kobe24/photo/a102|javascript:alert(1)"))) << rows.at(1).toStdString();
    EXPECT_EQ(rows.at(2), QStringLiteral("训练|2|kobe24/photo/a103|http://i1.hoopchina.com.cn/user/a103s.jpg"));
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("kobe24/"));
    EXPECT_EQ(Paths(), (QStringList{QStringLiteral("/kobe24/photo-1"), QStringLiteral("/kobe24/photo-2")}));
    EXPECT_EQ(RequestsTo(*site, kHost, QStringLiteral("/kobe24/photo-1")).at(0).Header("Accept-Encoding"),
              "gzip, deflate");
}

TEST_F(Hupu, AnAlbumAddressListsThatAlbum)
{
    const CliRun run = List(kSite, QStringLiteral("http://my.hupu.com/kobe24/photo/a101.html"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(AlbumRows(run),
              QStringList{QStringLiteral("湖人|3|kobe24/photo/a101|http://i1.hoopchina.com.cn/user/a101s.jpg")});
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("kobe24/"));
    EXPECT_EQ(Paths(), QStringList{QStringLiteral("/kobe24/photo/a101.html")});
}

// The large copies of the photo pages' small ones, page by page; of the
// hostile album's photos only the web address lands, below the save folder.
TEST_F(Hupu, DownloadsThePhotoPagesOfAnAlbum)
{
    const CliRun run = Download(kSite, QStringLiteral("http://my.hupu.com/kobe24/photo"), QStringLiteral("1,2"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString hostile = Album(run, 1).value(QLatin1String("name")).toString();
    EXPECT_FALSE(hostile.contains(u'/') || hostile.contains(u'\\') || hostile.startsWith(u'.')) << hostile.toStdString();
    EXPECT_EQ(PhotoUrls(run), (QStringList{
                                  QStringLiteral("http://i1.hoopchina.com.cn/p/1_big.jpg"),
                                  QStringLiteral("http://i1.hoopchina.com.cn/p/2_big.jpg"),
                                  QStringLiteral("http://i1.hoopchina.com.cn/p/3_big.jpg"),
                                  QStringLiteral("http://i1.hoopchina.com.cn/p/ok_big.jpg"),
                              }));
    EXPECT_EQ(PhotoFiles(run).mid(0, 3), (QStringList{QStringLiteral("kobe24/湖人/扣篮.jpg"),
                                                      QStringLiteral("kobe24/湖人/罚球.jpg"),
                                                      QStringLiteral("kobe24/湖人/庆祝.jpg")}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 4);
    EXPECT_TRUE(Paths().contains(QStringLiteral("/kobe24/photo/a101-2.html")));
    EXPECT_EQ(StrayFiles(), QStringList());
}

// Without a login the site shows its maintenance page: nothing is listed and
// the list asks the user to log in.
TEST_P(HupuClosed, AMaintenancePageListsNothingAndAsksForALogin)
{
    const CliRun run = List(kSite, QString::fromUtf8(GetParam()));
    EXPECT_TRUE(Albums(run).isEmpty());
    EXPECT_EQ(Messages(run), QStringList{Msg(Text::kHupuEmpty)});
    EXPECT_EQ(Paths().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Hupu, HupuClosed,
                         ::testing::Values("http://my.hupu.com/closed/photo", "http://my.hupu.com/closed/photo/a9.html"));
