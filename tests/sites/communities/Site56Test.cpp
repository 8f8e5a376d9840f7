// 56 end to end: the album index page by page, the photo pages with the
// page as Referer, and a hostile user whose names and addresses try to
// leave the save folder.

#include "CommunityRun.h"

#include <climits>

namespace {

const QString kPhotoHost = QStringLiteral("photo.56.com");
const QString kImageHost = QStringLiteral("p1.56img.com");

class Site56 : public CommunityRun
{
protected:
    void SetUp() override { Use("56"); }
};

} // namespace

TEST_F(Site56, ListsEveryIndexPageAndSkipsAlbumsWithoutATitle)
{
    const CliRun run = List("56", QStringLiteral("http://www.56.com/w12/album/?user=alice56"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(AlbumNames(run), (QStringList{QStringLiteral("春游"), QStringLiteral("小猫 & 小狗"), QStringLiteral("旧照片")}));
    const QJsonObject first = Album(run, 0);
    EXPECT_EQ(first.value(QLatin1String("url")).toString(), QStringLiteral("5601"));
    EXPECT_EQ(first.value(QLatin1String("cover")).toString(), QStringLiteral("http://p1.56img.com/cover/5601.jpg"));
    EXPECT_EQ(first.value(QLatin1String("count")).toInt(), 3);
    EXPECT_EQ(Album(run, 1).value(QLatin1String("count")).toInt(), -1);
    EXPECT_EQ(Album(run, 2).value(QLatin1String("count")).toInt(), 0);
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("alice56/"));

    const QString index = QStringLiteral("/photo/album/index.php");
    EXPECT_EQ(Queried(kPhotoHost, index, QStringLiteral("page")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    for (const SimRequest &request : RequestsTo(*site, kPhotoHost, index)) {
        EXPECT_EQ(QueryValue(request, QStringLiteral("user")), QStringLiteral("alice56"));
        EXPECT_EQ(QueryValue(request, QStringLiteral("perPage")), QStringLiteral("20"));
        EXPECT_EQ(request.Header("Accept-Encoding"), "gzip, deflate");
    }
}

TEST_F(Site56, DownloadsEveryPhotoPageWithThePageAsReferer)
{
    const CliRun run = Download("56", QStringLiteral("http://www.56.com/w12/album/?user=alice56"), QStringLiteral("1"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The unlabelled photo is named after its album.
    EXPECT_EQ(PhotoFiles(run), (QStringList{QStringLiteral("alice56/春游/湖边.jpg"), QStringLiteral("alice56/春游/春游.jpg"),
                                            QStringLiteral("alice56/春游/日落.jpg")}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 3);
    EXPECT_TRUE(Saved().contains(QStringLiteral("alice56/春游/日落.jpg")));

    const QString list = QStringLiteral("/photo/album/");
    EXPECT_EQ(Queried(kPhotoHost, list, QStringLiteral("page")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(Queried(kPhotoHost, list, QStringLiteral("did")), (QStringList{QStringLiteral("5601"), QStringLiteral("5601")}));
    const struct {
        const char *path;
        const char *referer;
    } photos[] = {
        {"/photo/5601/a.jpg", "http://photo.56.com/photo/album/?do=Plist&did=5601&page=1"},
        {"/photo/5601/b.jpg", "http://photo.56.com/photo/album/?do=Plist&did=5601&page=1"},
        {"/photo/5601/c.jpg", "http://photo.56.com/photo/album/?do=Plist&did=5601&page=2"},
    };
    for (const auto &photo : photos) {
        const QList<SimRequest> requests = RequestsTo(*site, kImageHost, QLatin1String(photo.path));
        ASSERT_EQ(requests.size(), 1) << photo.path;
        EXPECT_EQ(requests[0].Header("Referer"), photo.referer);
    }
}

// Album names with "..", slashes, control characters or a thousand
// characters, counts that are no number or overflow, photo addresses of
// other schemes or without a host: every titled album is listed, only the
// web photo is fetched, and nothing lands outside the save folder.
TEST_F(Site56, HostileNamesAndAddressesStayInsideTheSaveFolder)
{
    const CliRun run = Download("56", QStringLiteral("http://www.56.com/w12/album/?user=hostile56"), QStringLiteral("1"));
    ASSERT_EQ(Albums(run).size(), 4);
    EXPECT_EQ(Album(run, 0).value(QLatin1String("count")).toInt(), 0);
    EXPECT_EQ(Album(run, 1).value(QLatin1String("count")).toInt(), INT_MAX);
    EXPECT_EQ(PhotoUrls(run), QStringList{QStringLiteral("http://p1.56img.com/photo/5666/ok.jpg")});
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 1);
    const QStringList saved = Saved();
    ASSERT_EQ(saved.size(), 2) << saved.join(u' ').toStdString(); // the photo and the album's history file
    for (const QString &file : saved)
        EXPECT_TRUE(file.startsWith(QStringLiteral("hostile56/outside/"))) << file.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*evil*"), QStringLiteral("outside")}).isEmpty());
    for (const SimRequest &request : site->Requests())
        EXPECT_FALSE(request.target.contains(QStringLiteral("nohost"))) << request.target.toStdString();
}
