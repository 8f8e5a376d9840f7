// Moko end to end: the categories of a user's menu, each paged until its
// next-page arrow is gone (written escaped or not), the two post layouts,
// one category from its own address, and a hostile post.

#include "CommunityRuns.h"

#include <climits>

namespace {

constexpr char kSite[] = "moko";
const QString kHost = QStringLiteral("www.moko.cc");

class Moko : public CommunitySite
{
protected:
    void SetUp() override { Use(kSite); }

    QStringList CategoryPages() const
    {
        QStringList paths;
        for (const QString &path : PathsTo(kHost)) {
            if (path.contains(QLatin1String("/category/")) || path.contains(QLatin1String("/new/")))
                paths << path;
        }
        return paths;
    }
};

} // namespace

TEST_F(Moko, ListsThePostsOfEveryCategoryPageByPage)
{
    const CliRun run = List(kSite, QStringLiteral("http://www.moko.cc/lily/indexpage.html"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList rows = AlbumRows(run);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.mid(0, 5), (QStringList{
                                  QStringLiteral("红裙|12|/post/1001.html|http://img1.moko.cc/cover/1001.jpg"),
                                  QStringLiteral("雨天|5|/post/1002.html|http://img1.moko.cc/cover/1002.jpg"),
                                  QStringLiteral("海边|8|/post/1003.html|http://img1.moko.cc/cover/1003.jpg"),
                                  QStringLiteral("雪山|3|/post/1004.html|http://img1.moko.cc/cover/1004.jpg"),
                                  QStringLiteral("古镇|4|/post/1005.html|http://img1.moko.cc/cover/1005.jpg"),
                              }));
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("Lily/"));
    // The menu's links only: not the one in the post boxes below it.
    EXPECT_EQ(CategoryPages(), (QStringList{
                                   QStringLiteral("/post/lily/category/101/1.html"),
                                   QStringLiteral("/post/lily/category/101/2.html"),
                                   QStringLiteral("/post/lily/category/102/1.html"),
                                   QStringLiteral("/post/lily/category/102/2.html"),
                                   QStringLiteral("/post/lily/new/1.html"),
                               }));
    for (const SimRequest &request : site->Requests())
        EXPECT_EQ(request.Header("Accept-Encoding"), "gzip, deflate") << request.target.toStdString();
}

// An address of one category lists only it, and its first page names the user.
TEST_F(Moko, ACategoryAddressListsThatCategory)
{
    const CliRun run = List(kSite, QStringLiteral("http://www.moko.cc/post/lily/category/102/1.html"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(AlbumNames(run), (QStringList{QStringLiteral("雪山"), QStringLiteral("古镇")}));
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("Lily/"));
    EXPECT_EQ(Targets(kHost, QStringLiteral("/post/lily/list.html")), QStringList());
}

// A post page (GBK) lists its photos, each named after the post. The hostile
// post's name is cleaned, its count saturates, and of its photos only the
// web address lands, below the save folder.
TEST_F(Moko, DownloadsThePhotosOfAPostPage)
{
    const CliRun run = Download(kSite, QStringLiteral("http://www.moko.cc/lily/"), QStringLiteral("1,6"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject hostile = Album(run, 5);
    const QString name = hostile.value(QLatin1String("name")).toString();
    EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.')) << name.toStdString();
    EXPECT_EQ(hostile.value(QLatin1String("count")).toInt(), INT_MAX);

    EXPECT_EQ(PhotoUrls(run), (QStringList{
                                  QStringLiteral("http://img1.moko.cc/users/lily/1001/a.jpg"),
                                  QStringLiteral("http://img1.moko.cc/users/lily/1001/b.jpg"),
                                  QStringLiteral("http://img1.moko.cc/users/lily/1006/ok.jpg"),
                              }));
    EXPECT_TRUE(PhotoFiles(run).first().startsWith(QStringLiteral("Lily/红裙/红裙"))) << PhotoFiles(run).first().toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 3);
    EXPECT_EQ(Targets(kHost, QStringLiteral("/post/1001.html")).size(), 1);
    EXPECT_EQ(StrayFiles(), QStringList());
}
