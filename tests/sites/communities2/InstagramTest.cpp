// Instagram end to end: the user as one album, the media pages after the
// last post, the picture each post offers, the CDN form of the photo
// addresses by the extended setting, and a hostile user.

#include "CommunityRuns.h"

#include <gtest/gtest.h>

namespace {

constexpr char kSite[] = "instagram";
const QString kHost = QStringLiteral("www.instagram.com");

struct ModeCase {
    const char *settings; // the extended settings file; nullptr: none
    QStringList photos;
};

void PrintTo(const ModeCase &c, std::ostream *os)
{
    *os << (c.settings ? c.settings : "no settings file");
}

} // namespace

class Instagram : public CommunitySite
{
protected:
    void SetUp() override { Use(kSite); }
};

class InstagramModes : public Instagram, public ::testing::WithParamInterface<ModeCase>
{
};

// With the CDN form (the default) the addresses on the photo hosts are read
// from the CDN; otherwise they are taken as the reply gives them. A post
// without a caption is named after the user; a post without a picture is
// left out and its id is not the next cursor.
TEST_P(InstagramModes, ReadsTheUserPageThenTheMediaPagesAfterTheLastPost)
{
    if (GetParam().settings) {
        ASSERT_TRUE(WriteExtSettings(GetParam().settings));
    }
    const CliRun run = Download(kSite, QStringLiteral("http://instagram.com/sunny.day/?hl=en"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    EXPECT_EQ(AlbumRows(run), QStringList{QStringLiteral("sunny.day|-1|http://www.instagram.com/sunny.day|")});
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QString());
    EXPECT_EQ(PhotoUrls(run), GetParam().photos);
    EXPECT_EQ(PhotoFiles(run), (QStringList{
                                           QStringLiteral("sunny.day/1) Beach 日落.jpg"),
                                           QStringLiteral("sunny.day/2) sunny.day.jpg"),
                                           QStringLiteral("sunny.day/3) Old one.jpg"),
                                       }));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 3);

    EXPECT_EQ(Targets(kHost, QStringLiteral("/sunny.day")), QStringList{QStringLiteral("/sunny.day")});
    EXPECT_EQ(Targets(kHost, QStringLiteral("/sunny.day/media")),
              (QStringList{QStringLiteral("/sunny.day/media?max_id=1002_9"),
                           QStringLiteral("/sunny.day/media?max_id=1004_9")}));
    for (const SimRequest &request : RequestsTo(*site, kHost, QStringLiteral("/sunny.day/media"))) {
        EXPECT_EQ(request.Header("Accept-Encoding"), "gzip, deflate");
        EXPECT_EQ(request.Header("Accept-Language"), "zh-CN,zh;q=0.8");
        EXPECT_TRUE(request.Header("User-Agent").startsWith("Mozilla/5.0 (Windows NT 5.1)"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Instagram, InstagramModes,
    ::testing::Values(ModeCase{nullptr,
                               {QStringLiteral("http://scontent.cdninstagram.com/hphotos-ak-xaf1/t51.2885-15/p1.jpg"),
                                QStringLiteral("http://photos-b.ak.instagram.com/t2.jpg"),
                                QStringLiteral("http://scontent.cdninstagram.com/hphotos-ak-xpa1/p4.jpg")}},
                      ModeCase{"[Instagram]\r\n图片获取方式=0\r\n",
                               {QStringLiteral("http://scontent-a.cdninstagram.com/hphotos-xaf1/t51.2885-15/p1.jpg"),
                                QStringLiteral("http://photos-b.ak.instagram.com/t2.jpg"),
                                QStringLiteral("http://scontent-b.cdninstagram.com/hphotos-xpa1/p4.jpg")}}));

// Captions that climb out of the folder or end in control characters,
// pictures at file:, javascript: and host-less addresses, and a site that
// answers every media page with the same last post: only the web address
// lands, below the save folder, and the repeated cursor ends the reading.
TEST_F(Instagram, AHostileUserStaysInsideTheSaveFolder)
{
    const CliRun run = Download(kSite, QStringLiteral("http://instagram.com/loop.user"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PhotoUrls(run), (QStringList{QStringLiteral("http://photos-c.ak.instagram.com/fine.jpg"),
                                                   QStringLiteral("http://photos-c.ak.instagram.com/fine.jpg")}));
    EXPECT_EQ(Targets(kHost, QStringLiteral("/loop.user/media")),
              QStringList{QStringLiteral("/loop.user/media?max_id=5_1")});
    const QStringList files = Saved();
    EXPECT_EQ(files.size(), 3) << files.join(u',').toStdString(); // two photos and the history file
    for (const QString &file : files)
        EXPECT_TRUE(file.startsWith(QLatin1String("loop.user/"))) << file.toStdString();
    EXPECT_EQ(StrayFiles(), QStringList());
}

class InstagramNoUser : public Instagram, public ::testing::WithParamInterface<const char *>
{
};

// What is no user name (a post's address, the site's own pages, escapes or
// control characters) lists nothing, asks the site nothing and starts no
// download.
TEST_P(InstagramNoUser, ListsNothing)
{
    const CliRun run = Download(kSite, QString::fromUtf8(GetParam()));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(Albums(run).isEmpty());
    EXPECT_TRUE(run.json.value(QLatin1String("photos")).toArray().isEmpty());
    EXPECT_TRUE(site->Requests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Instagram, InstagramNoUser,
                         ::testing::Values("http://instagram.com/p/BxYz12AbC/", // a post
                                           "http://instagram.com/explore/tags/cats/",
                                           "http://instagram.com/",
                                           "http://instagram.com/a%2F..%2Fb",
                                           "http://instagram.com/name\twith\x01control"));
