// poco end to end: the albums of a user (a password album marked, the
// album addresses built from the user and the album's hash) and their full
// size photos, the activities of a user and the photos of an activity.

#include "CommunityRun.h"

#include "core/AlbumRecord.h"

namespace {

const QString kMy = QStringLiteral("my.poco.cn");
const QString kImages = QStringLiteral("image.poco.cn");

class Poco : public CommunityRun
{
protected:
    void SetUp() override { Use("poco"); }
};

} // namespace

TEST_F(Poco, ListsTheAlbumsOfEveryPageAndMarksPasswordAlbums)
{
    const CliRun run = List("poco", QStringLiteral("http://my.poco.cn/album/album_list.htx&user_id=12345"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("sub_type")).toInt(), 0);
    EXPECT_EQ(AlbumNames(run), (QStringList{QStringLiteral("私密旅行"), QStringLiteral("街拍"), QStringLiteral("家人")}));
    // "pwd" after the first character marks the album; an album that
    // follows a marked one is not marked; "pwd" at the very start is not.
    EXPECT_EQ(Album(run, 0).value(QLatin1String("flags")).toInt(), int(ALBUM_ENCRYPTED));
    EXPECT_EQ(Album(run, 0).value(QLatin1String("notes")).toString(), QStringLiteral("加密相册"));
    EXPECT_EQ(Album(run, 1).value(QLatin1String("flags")).toInt(), 0);
    EXPECT_EQ(Album(run, 2).value(QLatin1String("flags")).toInt(), 0);
    EXPECT_EQ(Album(run, 1).value(QLatin1String("url")).toString(),
              QStringLiteral("http://my.poco.cn/album/album_show_photo_list.php?user_id=12345&set_hash=h222"));
    EXPECT_EQ(Album(run, 1).value(QLatin1String("cover")).toString(), QStringLiteral("http://image.poco.cn/cover/h222.jpg"));
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("摄影师阿明/"));
    EXPECT_EQ(PathsTo(kMy), (QStringList{QStringLiteral("/album/album_show_all.htx&user_id=12345&p=1"),
                                                QStringLiteral("/album/album_show_all.htx&user_id=12345&p=2")}));
}

TEST_F(Poco, DownloadsTheFullSizePhotosOfEveryPage)
{
    const CliRun run = Download("poco", QStringLiteral("http://my.poco.cn/album/album_list.htx&user_id=12345"), QStringLiteral("2"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Queried(kMy, QStringLiteral("/album/album_show_photo_list.php"), QStringLiteral("p")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QStringList photos = PathsTo(kImages);
    photos.sort();
    EXPECT_EQ(photos, (QStringList{QStringLiteral("/photo/h222/a.jpg"), QStringLiteral("/photo/h222/b.jpg"),
                                                    QStringLiteral("/photo/h222/c.jpg")}));
    // The title trimmed; a photo without one takes the album's name.
    EXPECT_EQ(PhotoFiles(run), (QStringList{QStringLiteral("摄影师阿明/街拍/街角.jpg"), QStringLiteral("摄影师阿明/街拍/街拍.jpg"),
                                            QStringLiteral("摄影师阿明/街拍/黄昏.jpg")}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 3);
}

TEST_F(Poco, ListsTheActivitiesAndNamesEveryPhotoAfterItsActivity)
{
    const CliRun run = Download("poco", QStringLiteral("http://my.poco.cn/id-12345.shtml"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("sub_type")).toInt(), 1);
    EXPECT_EQ(AlbumNames(run), (QStringList{QStringLiteral("春日外拍"), QStringLiteral("夜景练习")}));
    EXPECT_EQ(Album(run, 0).value(QLatin1String("url")).toString(), QStringLiteral("http://my.poco.cn/act/act_show.htx&act_id=701"));
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("摄影师阿明/"));

    // The full-size photos where the page names them (the small image is not one),
    // else the page's images; one request per activity.
    EXPECT_EQ(PhotoUrls(run), (QStringList{QStringLiteral("http://image.poco.cn/act/701/1.jpg"),
                                           QStringLiteral("http://image.poco.cn/act/701/2.jpg"),
                                           QStringLiteral("http://image.poco.cn/act/702/1.jpg"),
                                           QStringLiteral("http://image.poco.cn/act/702/2.jpg")}));
    const QStringList files = PhotoFiles(run);
    ASSERT_EQ(files.size(), 4);
    for (const QString &file : files.mid(0, 2))
        EXPECT_TRUE(file.startsWith(QStringLiteral("摄影师阿明/春日外拍/春日外拍"))) << file.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 4);
    EXPECT_EQ(PathsTo(kMy), (QStringList{QStringLiteral("/act/act_list.htx&user_id=12345&act_type_id=0&p=1"),
                                                QStringLiteral("/act/act_list.htx&user_id=12345&act_type_id=0&p=2"),
                                                QStringLiteral("/act/act_show.htx&act_id=701"),
                                                QStringLiteral("/act/act_show.htx&act_id=702")}));
}
