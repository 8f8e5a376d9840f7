// PCHome end to end: Big5 album pages (the list ends at its section mark,
// the next page is linked with an escaped ">"), and the full-size photos of
// an album, each with its photo page as Referer.

#include "CommunityRun.h"

namespace {

// Album pages and photos share this host, so an exact list of the paths asked of it also shows
// that listing fetches no cover or photo.
const QString kHost = QStringLiteral("photo.pchome.com.tw");
const QString kInput = QStringLiteral("http://photo.pchome.com.tw/pcfan/");

class Pchome : public CommunityRun
{
protected:
    // Sets the site pointer, null until then, which every run dereferences.
    void SetUp() override { Use("pchome"); }
};

} // namespace

TEST_F(Pchome, ListsTheAlbumsOfEveryPage)
{
    const CliRun run = List("pchome", kInput);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(AlbumNames(run), (QStringList{QStringLiteral("海邊假期"), QStringLiteral("貓咪"), QStringLiteral("舊照片")}));
    const QJsonObject first = Album(run, 0);
    // The album address stays the path as linked, while the cover is a full address.
    EXPECT_EQ(first.value(QLatin1String("url")).toString(), QStringLiteral("/pcfan/001"));
    EXPECT_EQ(first.value(QLatin1String("cover")).toString(), QStringLiteral("http://photo.pchome.com.tw/s01/pcfan/001/cover.jpg"));
    EXPECT_EQ(first.value(QLatin1String("count")).toInt(), 3);
    EXPECT_EQ(Album(run, 1).value(QLatin1String("count")).toInt(), 12);
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("pcfan/"));
    // The page number follows a "*". Comparing the whole list in order also fails on a repeated
    // page or a third one.
    EXPECT_EQ(PathsTo(kHost), (QStringList{QStringLiteral("/pcfan*1"), QStringLiteral("/pcfan*2")}));
}

TEST_F(Pchome, DownloadsTheFullSizePhotosWithTheirPagesAsReferer)
{
    // Picks the first album only, whose listed count of 3 matches the photos expected below.
    const CliRun run = Download("pchome", kInput, QStringLiteral("1"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PhotoUrls(run), (QStringList{QStringLiteral("http://photo.pchome.com.tw/s01/pcfan/001/p101.jpg"),
                                           QStringLiteral("http://photo.pchome.com.tw/s01/pcfan/001/p102.jpg"),
                                           QStringLiteral("http://photo.pchome.com.tw/s01/pcfan/001/p103.jpg")}));
    EXPECT_EQ(PhotoFiles(run), (QStringList{QStringLiteral("pcfan/海邊假期/沙灘.jpg"), QStringLiteral("pcfan/海邊假期/夕陽.jpg"),
                                            QStringLiteral("pcfan/海邊假期/海浪.jpg")}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 3);
    // Photos arrive in parallel, so each is looked up by its own path, not by position: key 101
    // gives p101.jpg and the Referer /pcfan/101.
    for (int key : {101, 102, 103}) {
        const QList<SimRequest> requests = RequestsTo(*site, kHost, QStringLiteral("/s01/pcfan/001/p%1.jpg").arg(key));
        ASSERT_EQ(requests.size(), 1) << key;
        EXPECT_EQ(requests[0].Header("Referer"), QStringLiteral("http://photo.pchome.com.tw/pcfan/%1").arg(key).toUtf8());
    }
    // An album's own pages are numbered the same way; its second page must be asked exactly once.
    EXPECT_EQ(RequestsTo(*site, kHost, QStringLiteral("/pcfan/001*2")).size(), 1);
}
