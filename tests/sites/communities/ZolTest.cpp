// ZOL end to end: the albums of a user page by page, and the photos of an
// album, each thumbnail address turned into its full-size file's.

#include "CommunityRun.h"

namespace {

const QString kHost = QStringLiteral("photo.zol.com.cn");
const QString kInput = QStringLiteral("http://photo.zol.com.cn/zolfan/");

class Zol : public CommunityRun
{
protected:
    void SetUp() override { Use("zol"); }
};

} // namespace

TEST_F(Zol, ListsTheAlbumsOfEveryPage)
{
    const CliRun run = List("zol", kInput);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(AlbumNames(run), (QStringList{QStringLiteral("新机开箱"), QStringLiteral("旧相机"), QStringLiteral("外拍")}));
    const QJsonObject first = Album(run, 0);
    EXPECT_EQ(first.value(QLatin1String("url")).toString(), QStringLiteral("/zolfan/photo_301_"));
    EXPECT_EQ(first.value(QLatin1String("cover")).toString(), QStringLiteral("http://2f.zol-img.com.cn/t_s160x120/g1/M00/cover301.jpg"));
    EXPECT_EQ(first.value(QLatin1String("count")).toInt(), 3);
    EXPECT_EQ(Album(run, 1).value(QLatin1String("count")).toInt(), 12);
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("zol发烧友/"));
    EXPECT_EQ(PathsTo(kHost), (QStringList{QStringLiteral("/zolfan/album_1.html"), QStringLiteral("/zolfan/album_2.html")}));
}

// A size folder after the host goes (…cn/t_s120x90/…), a size after the
// file name goes (…/bb_120x90.jpg), an address without either stays.
TEST_F(Zol, DownloadsTheFullSizeFileOfEveryThumbnail)
{
    const CliRun run = Download("zol", kInput, QStringLiteral("1"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PhotoUrls(run), (QStringList{QStringLiteral("http://2f.zol-img.com.cn/g1/M00/aa.jpg"),
                                           QStringLiteral("http://i1.zol-img.com.cn/photo/bb.jpg"),
                                           QStringLiteral("http://i1.zol-img.com.cn/photo/cc.jpg")}));
    EXPECT_EQ(PhotoFiles(run), (QStringList{QStringLiteral("zol发烧友/新机开箱/正面.jpg"), QStringLiteral("zol发烧友/新机开箱/背面.jpg"),
                                            QStringLiteral("zol发烧友/新机开箱/侧面.jpg")}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 3);
    const QStringList pages = PathsTo(kHost);
    EXPECT_EQ(pages.mid(pages.size() - 2),
              (QStringList{QStringLiteral("/zolfan/photo_301_1.html"), QStringLiteral("/zolfan/photo_301_2.html")}));
}
