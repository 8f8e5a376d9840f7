// Sina blog photo categories, blog articles and Weibo albums end to end
// through sorvane-cli against the site simulator: categories and their
// pages, the "&amp;" of photo addresses, both article-list layouts, the
// split rule of an article's images, the Weibo owner in its three forms,
// the login's cookies, photo pages up to the limit the count sets, the
// Referer on Weibo photos, the diagnostic dump and a hostile blog.

#include "support/SiteHarness.h"

#include "support/JsonReport.h"

#include "core/Messages.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

constexpr char kSite[] = "sina";
const QString kWeiboPhoto = QStringLiteral("photo.weibo.com");
const QString kWeiboUser = QStringLiteral("http://weibo.com/u/1760000001");

class Sina : public ::testing::Test
{
protected:
    void SetUp() override
    {
        site = &UseSite(QLatin1String(kSite));
        cookies = WriteCookieFile(work.path(), {QStringLiteral(".weibo.com\tTRUE\t/\tFALSE\t0\tSUB\tweibo-login")});
    }

    CliRun Run(const QStringList &args)
    {
        return RunCli(*site, work.path(), QStringList{QStringLiteral("--cookies"), cookies} + args);
    }

    CliRun List(const QString &input)
    {
        return Run({QStringLiteral("list"), QStringLiteral("--site"), QStringLiteral("sina"), QStringLiteral("--json"),
                    input});
    }

    CliRun Download(const QString &albums, const QString &input, const QString &saveDir = {})
    {
        return Run({QStringLiteral("download"), QStringLiteral("--site"), QStringLiteral("sina"),
                    QStringLiteral("--json"), QStringLiteral("--no"), QStringLiteral("--albums"), albums,
                    QStringLiteral("--save"), saveDir.isEmpty() ? save.path() : saveDir, input});
    }

    QList<SimRequest> Requests(const QString &host, const QString &path) const
    {
        return RequestsTo(*site, host, path);
    }

    QTemporaryDir work;
    QTemporaryDir save;
    SiteSimulator *site = nullptr;
    QString cookies;
};

} // namespace

TEST_F(Sina, BlogCategoriesAndTheirPhotosPageByPage)
{
    const CliRun run = Download(QStringLiteral("1"), QStringLiteral("http://blog.sina.com.cn/lanlan"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("sub_type")).toInt(), 0);
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("蓝蓝的博客/"));
    const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
    EXPECT_EQ(Column(albums, "name"), (QStringList{QStringLiteral("旅行"), QStringLiteral("美食")})); // no nameless one
    ASSERT_EQ(albums.size(), 2);
    EXPECT_EQ(Field(albums, 0, "url"), QStringLiteral("http://photo.blog.sina.com.cn/category/u/1234567/s/1"));
    EXPECT_EQ(Field(albums, 0, "cover"), QStringLiteral("http://s1.sinaimg.cn/big/c1.jpg"));
    EXPECT_EQ(Number(albums, 0, "count"), 12);
    EXPECT_EQ(Number(albums, 1, "count"), 0);
    const QList<SimRequest> list =
        Requests(QStringLiteral("photo.blog.sina.com.cn"), QStringLiteral("/services/ctg_list_ctg.php"));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0).target, QStringLiteral("/services/ctg_list_ctg.php?format=gsonv&uid=1234567"));
    EXPECT_EQ(list.at(0).Header("Accept-Encoding"), "gzip, deflate");

    // The next-page link leads to page 2, whose lack of one ends the album.
    // "&amp;" (written "&amp;amp;" in the page) loses its letters; an address
    // merely containing "amp" keeps them.
    const QJsonArray photos = run.json.value(QLatin1String("photos")).toArray();
    EXPECT_EQ(Column(photos, "url"), (QStringList{QStringLiteral("http://s1.sinaimg.cn/orignal/p1&;690"),
                                                  QStringLiteral("http://s1.sinaimg.cn/orignal/champion.jpg"),
                                                  QStringLiteral("http://s1.sinaimg.cn/orignal/p3.jpg")}));
    ASSERT_EQ(photos.size(), 3);
    EXPECT_TRUE(Field(photos, 1, "file").startsWith(QStringLiteral("蓝蓝的博客/旅行/冠军")));
    EXPECT_EQ(Landed(save.path(), Field(photos, 0, "file")), QStringLiteral("image /orignal/p1&;690"));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 3);
    EXPECT_TRUE(Requests(QStringLiteral("photo.blog.sina.com.cn"), QStringLiteral("/category/u/1234567/s/1/page3")).isEmpty());
}

// Both layouts of the article list, the older one taken from its first page.
TEST_F(Sina, ArticleListsInBothLayouts)
{
    const struct {
        const char *input, *owner;
        QStringList names;
    } cases[] = {
        {"http://blog.sina.com.cn/s/articlelist_1234567_0_1.html", "蓝蓝的博客/",
         {QStringLiteral("文章一"), QStringLiteral("文章二")}},
        {"http://blog.sina.com.cn/s/articlelist_7654321_0_5.html", "老博客/",
         {QStringLiteral("旧文一"), QStringLiteral("旧文二")}},
    };
    for (const auto &c : cases) {
        const CliRun run = List(QString::fromUtf8(c.input));
        ASSERT_EQ(run.exitCode, 0) << c.input;
        EXPECT_EQ(run.json.value(QLatin1String("sub_type")).toInt(), 1);
        EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QString::fromUtf8(c.owner)) << c.input;
        const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
        EXPECT_EQ(Column(albums, "name"), c.names) << c.input;
        EXPECT_EQ(Number(albums, 0, "count"), -1);
        EXPECT_EQ(Field(albums, 0, "cover"), QString());
    }
    EXPECT_EQ(Requests(QStringLiteral("blog.sina.com.cn"), QStringLiteral("/s/articlelist_7654321_0_2.html")).size(), 1);
}

// One "&url=" per image: the linked full-size images. Different numbers: the shown
// images' own addresses, their size folder turned into "/orignal/". Nothing
// before the article's body or after its share bar.
TEST_F(Sina, ArticleImagesByTheirSplitRule)
{
    const CliRun run = Download(QStringLiteral("1"), QStringLiteral("http://blog.sina.com.cn/s/articlelist_1234567_0_1.html"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonArray photos = run.json.value(QLatin1String("photos")).toArray();
    EXPECT_EQ(Column(photos, "url"), (QStringList{QStringLiteral("http://s1.sinaimg.cn/orignal/a1"),
                                                  QStringLiteral("http://s1.sinaimg.cn/orignal/a2")}));
    ASSERT_EQ(photos.size(), 2);
    // Without a name, a photo is named after its article.
    EXPECT_TRUE(Field(photos, 0, "file").startsWith(QStringLiteral("蓝蓝的博客/文章一/文章一")));

    const CliRun second = Download(QStringLiteral("2"), QStringLiteral("http://blog.sina.com.cn/s/articlelist_1234567_0_1.html"));
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    photos = second.json.value(QLatin1String("photos")).toArray();
    EXPECT_EQ(Column(photos, "url"), (QStringList{QStringLiteral("http://s1.sinaimg.cn/orignal/b1.jpg"),
                                                  QStringLiteral("http://s1.sinaimg.cn/orignal/b2.jpg")}));
}

TEST_F(Sina, WeiboAlbumsAndTheirPhotoPages)
{
    const CliRun run = Download(QStringLiteral("1,2,3"), kWeiboUser);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("sub_type")).toInt(), 2);
    // The nickname is cleaned as a folder name.
    const QString owner = run.json.value(QLatin1String("owner_dir")).toString();
    EXPECT_TRUE(owner.startsWith(QStringLiteral("微博")) && owner.endsWith(QStringLiteral("达人/"))) << owner.toStdString();
    EXPECT_EQ(owner.count(u'/'), 1);

    const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
    EXPECT_EQ(Column(albums, "name"), (QStringList{QStringLiteral("头像相册"), QStringLiteral("空的"),
                                                   QStringLiteral("b微博配图b")})); // no album without an id
    ASSERT_EQ(albums.size(), 3);
    EXPECT_EQ(Field(albums, 0, "url"),
              QStringLiteral("http://photo.weibo.com/photos/get_all?uid=1760000001&album_id=3001&count=32&type=3&page="));
    EXPECT_EQ(Field(albums, 0, "cover"), QStringLiteral("http://ww1.sinaimg.cn/thumb300/c1.jpg"));
    EXPECT_EQ(Number(albums, 0, "count"), 100);

    const QJsonArray photos = run.json.value(QLatin1String("photos")).toArray();
    EXPECT_EQ(Column(photos, "url"), (QStringList{
                                         QStringLiteral("http://ww1.sinaimg.cn/large/h1.jpg"),
                                         QStringLiteral("http://ww1.sinaimg.cn/large/h2.jpg"),
                                         QStringLiteral("http://ww1.sinaimg.cn/large/h3.jpg"),
                                         QStringLiteral("http://ww1.sinaimg.cn/large/h4.jpg"),
                                         // type 0: the 180-pixel picture under the user's id
                                         QStringLiteral("http://tp2.sinaimg.cn/1760000001/180/s0.jpg"),
                                         QStringLiteral("http://ww2.sinaimg.cn/large/s2.jpg"),
                                         QStringLiteral("http://ww2.sinaimg.cn/orignal/m.jpg"),
                                     }));
    ASSERT_EQ(photos.size(), 7);
    EXPECT_TRUE(Field(photos, 0, "file").endsWith(QStringLiteral("/头像相册/第1页.jpg"))) << Field(photos, 0, "file").toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 7);

    // 100 photos: four pages; the empty fifth page ends at the limit, at once.
    // 0 photos: the first empty page ends. 40 photos: an empty first page
    // is asked for once more.
    auto pagesOf = [&](const char *album) {
        QStringList pages;
        for (const SimRequest &request : Requests(kWeiboPhoto, QStringLiteral("/photos/get_all"))) {
            if (QueryValue(request, QStringLiteral("album_id")) == QLatin1String(album))
                pages << QueryValue(request, QStringLiteral("page"));
        }
        return pages;
    };
    EXPECT_EQ(pagesOf("3001"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                            QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_EQ(pagesOf("3002"), QStringList{QStringLiteral("1")});
    EXPECT_EQ(pagesOf("3003"), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}));

    const QList<SimRequest> pages = Requests(kWeiboPhoto, QStringLiteral("/photos/get_all"));
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.at(0).Header("Referer"), "http://photo.weibo.com/1760000001/talbum/index?from=profile_wb");
    EXPECT_FALSE(QueryValue(pages.at(0), QStringLiteral("_rnd")).isEmpty());
    // The fraction's closing line feed travels percent-encoded, also at the end.
    EXPECT_TRUE(pages.at(0).target.endsWith(QStringLiteral("%0A"))) << pages.at(0).target.toStdString();
    // The photos carry the album page as Referer: Weibo's image servers
    // refuse them without.
    const QList<SimRequest> image = Requests(QStringLiteral("ww1.sinaimg.cn"), QStringLiteral("/large/h1.jpg"));
    ASSERT_EQ(image.size(), 1);
    EXPECT_EQ(image.at(0).Header("Referer"), "http://photo.weibo.com/1760000001/talbum/index?from=profile_wb");

    // The login's cookies on both list requests.
    const QList<SimRequest> home = Requests(QStringLiteral("weibo.com"), QStringLiteral("/u/1760000001"));
    const QList<SimRequest> list = Requests(kWeiboPhoto, QStringLiteral("/albums/get_all"));
    ASSERT_EQ(home.size(), 1);
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(home.at(0).Header("Cookie").contains("SUB=weibo-login"));
    EXPECT_TRUE(list.at(0).Header("Cookie").contains("SUB=weibo-login"));
    EXPECT_EQ(list.at(0).target, QStringLiteral("/albums/get_all?uid=1760000001&count=65535"));

    // The last photo page read, kept in the settings folder.
    QFile dump(work.path() + QStringLiteral("/sinawb.tmp"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray bytes = dump.readAll();
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    QFile last(QStringLiteral(SORVANE_SOURCE_DIR "/tests/fixtures/sina/photos-none.json"));
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    EXPECT_EQ(text, QString::fromUtf8(last.readAll()));
}

TEST_F(Sina, TheWeiboOwnerInItsThreeForms)
{
    const struct {
        const char *input, *uid, *owner;
    } cases[] = {
        {"http://weibo.com/u/1760000001", "1760000001", nullptr},
        {"http://weibo.com/compact", "1760000002", "紧凑/"},
        {"http://weibo.com/json", "1760000003", "第三种/"},
    };
    for (const auto &c : cases) {
        site->ClearRequests();
        const CliRun run = List(QString::fromUtf8(c.input));
        ASSERT_EQ(run.exitCode, 0) << c.input;
        if (c.owner) {
            EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QString::fromUtf8(c.owner)) << c.input;
        }
        const QList<SimRequest> list = Requests(kWeiboPhoto, QStringLiteral("/albums/get_all"));
        ASSERT_EQ(list.size(), 1) << c.input;
        EXPECT_EQ(QueryValue(list.at(0), QStringLiteral("uid")), QLatin1String(c.uid)) << c.input;
    }
}

// Pages that list nothing without a login (a Weibo page without a user, a
// blog or article list the site refuses): the Sina message asks for one.
TEST_F(Sina, NotLoggedInShowsTheSinaMessage)
{
    // A page that failed is named after the message.
    const std::pair<const char *, const char *> cases[] = {{"http://weibo.com/login", ""},
                                                           {"http://blog.sina.com.cn/hidden", "\nHTTP 404"},
                                                           {"http://blog.sina.com.cn/s/articlelist_999_0_1.html", "\nHTTP 404"}};
    for (const auto &[input, cause] : cases) {
        const CliRun run = List(QString::fromUtf8(input));
        EXPECT_TRUE(run.json.value(QLatin1String("albums")).toArray().isEmpty()) << input;
        EXPECT_EQ(Strings(run.json.value(QLatin1String("messages"))),
                  QStringList{Msg(Text::kSinaEmpty) + QString::fromUtf8(cause)})
            << input;
    }
    EXPECT_TRUE(Requests(kWeiboPhoto, QStringLiteral("/albums/get_all")).isEmpty());
}

// An address that only mentions Weibo gets no Weibo cookies.
TEST_F(Sina, WeiboCookiesGoOnlyToWeibo)
{
    const CliRun run = List(QStringLiteral("http://evil.example.com/weibo.com/u/1"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<SimRequest> page = Requests(QStringLiteral("evil.example.com"), QStringLiteral("/weibo.com/u/1"));
    ASSERT_EQ(page.size(), 1);
    EXPECT_FALSE(page.at(0).Header("Cookie").contains("weibo-login"));
    const QList<SimRequest> list = Requests(kWeiboPhoto, QStringLiteral("/albums/get_all"));
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(list.at(0).Header("Cookie").contains("SUB=weibo-login"));
}

// Names that climb out of the folder, control characters, a name of 1,000
// characters, counts that are no numbers or overflow, photo addresses that
// are no web addresses: only the web photo is written, inside the save folder.
TEST_F(Sina, HostilePagesStayInsideTheSaveFolder)
{
    const QString saveDir = save.path() + QStringLiteral("/inner/save");
    const CliRun run = Download(QStringLiteral("all"), QStringLiteral("http://blog.sina.com.cn/evil"), saveDir);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
    ASSERT_EQ(albums.size(), 2);
    EXPECT_EQ(Number(albums, 0, "count"), INT_MAX);
    EXPECT_EQ(Number(albums, 1, "count"), -7);
    EXPECT_LE(Field(albums, 1, "name").size(), 80);
    EXPECT_FALSE(run.json.value(QLatin1String("owner_dir")).toString().contains(QStringLiteral("..")));

    const QJsonArray photos = run.json.value(QLatin1String("photos")).toArray();
    ASSERT_EQ(photos.size(), 1);
    EXPECT_EQ(Field(photos, 0, "url"), QStringLiteral("http://s1.sinaimg.cn/orignal/ok.jpg"));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 1);
    const QStringList written = FilesBelow(save.path());
    ASSERT_EQ(written.size(), 2) << written.join(u'\n').toStdString(); // the photo and the album's history
    for (const QString &path : written)
        EXPECT_TRUE(path.startsWith(QStringLiteral("inner/save/"))) << path.toStdString();
}
