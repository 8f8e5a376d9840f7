// Babytree end to end: the first kind (albums and photos as script data,
// thumbnails turned into the large files), the second kind when the first
// lists nothing (each photo's own page in its large view, the thumbnail when
// that page names none), and a hostile album.

#include "CommunityRuns.h"

#include <climits>

namespace {

constexpr char kSite[] = "babytree";
const QString kHome = QStringLiteral("home.babytree.com");
const QString kWww = QStringLiteral("www.babytree.com");

class Babytree : public CommunitySite
{
protected:
    void SetUp() override { Use(kSite); }
};

} // namespace

TEST_F(Babytree, FirstKindListsTheScriptDataAndDownloadsTheLargeFiles)
{
    const CliRun run = Download(kSite, QStringLiteral("http://home.babytree.com/u777/photo"), QStringLiteral("1,2"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("sub_type")).toInt(), 0);
    const QStringList rows = AlbumRows(run);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0), QStringLiteral("满月|3|http://home.babytree.com/u777/album/11|"
                                         "http://pic01.babytreeimg.com/foto3/thumbs/c11_sm.jpg"));
    EXPECT_EQ(rows.at(2), QStringLiteral("百天|1|http://home.babytree.com/u777/album/13|"
                                         "http://pic01.babytreeimg.com/bt/thumbs/c13_sm.jpg"));
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("小米妈妈/"));
    EXPECT_EQ(Queried(kHome, QStringLiteral("/u777/photo/list"), QStringLiteral("pg")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    // The hostile album: its name cleaned, its count saturated.
    const QString name = Album(run, 1).value(QLatin1String("name")).toString();
    EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.')) << name.toStdString();
    EXPECT_EQ(Album(run, 1).value(QLatin1String("count")).toInt(), INT_MAX);

    // Under foto3/thumbs/ the large file is "_nb."; elsewhere "_b." under /photos/.
    // Of the hostile album's photos only the web address is kept.
    EXPECT_EQ(PhotoUrls(run), (QStringList{
                                  QStringLiteral("http://pic01.babytreeimg.com/foto3/thumbs/2014/0101/p1_nb.jpg"),
                                  QStringLiteral("http://pic02.babytreeimg.com/bt/photos/2014/0101/p2_b.jpg"),
                                  QStringLiteral("http://pic01.babytreeimg.com/foto3/thumbs/2014/0102/p3_nb.jpg"),
                                  QStringLiteral("http://pic01.babytreeimg.com/foto3/thumbs/ok_nb.jpg"),
                              }));
    EXPECT_EQ(PhotoFiles(run).first(), QStringLiteral("小米妈妈/满月/bath.jpg"));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 4);
    EXPECT_EQ(StrayFiles(), QStringList());
    // The data pages go on until one lists no photo.
    EXPECT_EQ(Targets(kHome, QStringLiteral("/u777/albumAjax/11")),
              (QStringList{QStringLiteral("/u777/albumAjax/11?format=json&pg=1"),
                           QStringLiteral("/u777/albumAjax/11?format=json&pg=2"),
                           QStringLiteral("/u777/albumAjax/11?format=json&pg=3")}));
}

TEST_F(Babytree, SecondKindRunsWhenTheFirstListsNothing)
{
    const CliRun run = Download(kSite, QStringLiteral("http://home.babytree.com/555"), QStringLiteral("1"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("sub_type")).toInt(), 1);
    EXPECT_EQ(AlbumRows(run), (QStringList{
                                  QStringLiteral("百天|3|/user/album.php?uid=u555&album_id=1|http://pic.babytreeimg.com/a1_s.jpg"),
                                  QStringLiteral("周岁|7|/user/album.php?uid=u555&album_id=2|http://pic.babytreeimg.com/a2_s.jpg"),
                                  QStringLiteral("满月|1|/user/album.php?uid=u555&album_id=3|http://pic.babytreeimg.com/a3_s.jpg"),
                              }));
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("小宝/"));
    // The arrow to the next page is written "&gt;" in the page.
    EXPECT_EQ(Queried(kWww, QStringLiteral("/user/showuser.php"), QStringLiteral("pg")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(Queried(kWww, QStringLiteral("/user/album.php"), QStringLiteral("pg")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    // The first photo's page names the large file; the second's names none
    // and the third's is missing: their thumbnails are taken.
    EXPECT_EQ(PhotoUrls(run), (QStringList{QStringLiteral("http://pic.babytreeimg.com/p101_big.jpg"),
                                           QStringLiteral("http://pic.babytreeimg.com/p102_s.jpg"),
                                           QStringLiteral("http://pic.babytreeimg.com/p103_s.jpg")}));
    EXPECT_EQ(PhotoFiles(run), (QStringList{QStringLiteral("小宝/百天/洗澡.jpg"), QStringLiteral("小宝/百天/睡觉.jpg"),
                                            QStringLiteral("小宝/百天/爬.jpg")}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 3);
    // Each photo's page once; they are read side by side, in any order.
    QStringList photoPages = Targets(kWww, QStringLiteral("/user/photo.php"));
    photoPages.sort();
    EXPECT_EQ(photoPages,
              (QStringList{QStringLiteral("/user/photo.php?uid=u555&photo_id=101&show=big"),
                           QStringLiteral("/user/photo.php?uid=u555&photo_id=102&show=big"),
                           QStringLiteral("/user/photo.php?uid=u555&photo_id=103&show=big")}));
}
