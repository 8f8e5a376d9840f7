// Tencent Weibo end to end through sorvane-cli against the site simulator:
// the preview page's user id, albums by type or topic, the photo pages'
// continuation, the quoted post's text, the service's Referer on every
// request, the not-logged-in preview and a hostile user.

#include "support/SiteHarness.h"

#include "sites/ReaderChecks.h"

#include "core/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr char kSite[] = "tencentweibo";
constexpr char kApi[] = "api.t.qq.com";
constexpr char kProxyPage[] = "http://api.t.qq.com/proxy.html";

QString S(const char *utf8) { return QString::fromUtf8(utf8); }

class TencentWeibo : public ::testing::Test
{
protected:
    void SetUp() override { site = &UseSite(QLatin1String(kSite)); }

    CliRun Run(const QStringList &args)
    {
        return RunCli(*site, dir.path(),
                      QStringList{args.first(), QStringLiteral("--site"), QStringLiteral("qzone"), QStringLiteral("--qq"),
                                  QStringLiteral("2"), QStringLiteral("--json")}
                          + args.mid(1));
    }

    CliRun Download(const QString &input, const QString &albums, const QString &save)
    {
        return Run({QStringLiteral("download"), QStringLiteral("--no"), QStringLiteral("--albums"), albums,
                    QStringLiteral("--save"), save, input});
    }

    // The album service's requests of one kind (op 1 albums, op 2 photos).
    QList<SimRequest> ServiceRequests(const char *op) const
    {
        QList<SimRequest> found;
        for (const SimRequest &r : RequestsTo(*site, QLatin1String(kApi), QStringLiteral("/asyn/gettopicalbum.php"))) {
            if (QueryValue(r, QStringLiteral("op")) == QLatin1String(op))
                found << r;
        }
        return found;
    }

    QTemporaryDir dir;
    SiteSimulator *site = nullptr;
};

} // namespace

TEST_F(TencentWeibo, ListsAlbumsByTypeOrTopicForTheUserOfThePreviewPage)
{
    const CliRun run = Run({QStringLiteral("list"), QStringLiteral("http://t.qq.com/demo1?from=x")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("sub_type")).toInt(), 2);
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("demo1/"));
    EXPECT_TRUE(JsonStrings(run.json, "messages").isEmpty());
    // By type with its count; by topic id with no count; the nameless one
    // is not listed.
    const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
    ASSERT_EQ(albums.size(), 2);
    const QJsonObject byType = albums.at(0).toObject();
    EXPECT_EQ(byType.value(QLatin1String("name")).toString(), S("旅行"));
    EXPECT_EQ(byType.value(QLatin1String("url")).toString(), QStringLiteral("1"));
    EXPECT_EQ(byType.value(QLatin1String("count")).toInt(), 5);
    EXPECT_EQ(byType.value(QLatin1String("cover")).toString(), QStringLiteral("http://t1.qpic.cn/mblogpic/aaa/240"));
    const QJsonObject byTopic = albums.at(1).toObject();
    EXPECT_EQ(byTopic.value(QLatin1String("name")).toString(), S("话题"));
    EXPECT_EQ(byTopic.value(QLatin1String("url")).toString(), QStringLiteral("T77"));
    EXPECT_EQ(byTopic.value(QLatin1String("count")).toInt(), -1);

    const QList<SimRequest> preview = RequestsTo(*site, QStringLiteral("t.qq.com"), QStringLiteral("/app/qzphoto/demo1"));
    ASSERT_EQ(preview.size(), 1);
    EXPECT_EQ(preview.at(0).target, QStringLiteral("/app/qzphoto/demo1?preview"));
    const QList<SimRequest> pages = ServiceRequests("1");
    ASSERT_EQ(pages.size(), 2); // page 2 held no album
    quint64 lastToken = 0;
    for (int i = 0; i < 2; ++i) {
        const SimRequest &r = pages.at(i);
        // The guest's id, not the viewer's that stands before it.
        EXPECT_EQ(QueryValue(r, QStringLiteral("uin")), QStringLiteral("1001"));
        EXPECT_EQ(QueryValue(r, QStringLiteral("page")), QString::number(i + 1));
        EXPECT_EQ(QueryValue(r, QStringLiteral("n")), QStringLiteral("12"));
        EXPECT_EQ(QueryValue(r, QStringLiteral("apiType")), QStringLiteral("14"));
        EXPECT_EQ(QueryValue(r, QStringLiteral("apiHost")), QStringLiteral("http://api.t.qq.com"));
        EXPECT_EQ(QueryValue(r, QStringLiteral("_r")), QStringLiteral("1382084292800"));
        // Milliseconds since the program started: a number that never goes back.
        bool isNumber = false;
        const quint64 token = QueryValue(r, QStringLiteral("g_tk")).toULongLong(&isNumber);
        EXPECT_TRUE(isNumber);
        EXPECT_GE(token, lastToken);
        lastToken = token;
    }
    for (const SimRequest &r : preview + pages) {
        EXPECT_EQ(r.Header("Referer"), kProxyPage) << r.target.toStdString();
        EXPECT_EQ(r.Header("Accept-Encoding"), "gzip, deflate");
    }
}

// Page 2 continues after the last post of page 1 (its time, a token, the
// account); a post without a picture is passed over; a post without text
// is named by the post it quotes.
TEST_F(TencentWeibo, PhotoPagesFollowTheContinuation)
{
    const QString save = dir.filePath(QStringLiteral("save"));
    const CliRun run = Download(QStringLiteral("http://t.qq.com/demo1"), QStringLiteral("1"), save);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PhotoField(run.json, "url"), QStringList({
                                               QStringLiteral("http://t1.qpic.cn/mblogpic/p1/2000"),
                                               QStringLiteral("http://t1.qpic.cn/mblogpic/p3/2000"),
                                               QStringLiteral("http://t1.qpic.cn/mblogpic/p4/2000"),
                                           }));
    QStringList names;
    for (const QString &file : PhotoField(run.json, "file"))
        names << QFileInfo(file).completeBaseName();
    EXPECT_EQ(names, QStringList({S("@小明 湖边"), S("山顶"), S("被转发的话")}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 3);
    QFile forward(save + u'/' + PhotoField(run.json, "file").value(2));
    ASSERT_TRUE(forward.open(QIODevice::ReadOnly));
    EXPECT_EQ(forward.readAll(), "a forward");

    const QList<SimRequest> pages = ServiceRequests("2");
    ASSERT_EQ(pages.size(), 3);
    EXPECT_FALSE(pages.at(0).target.contains(QStringLiteral("&time=")));
    const char *times[] = {nullptr, "1380000003", "1379999990"};
    for (int i = 0; i < 3; ++i) {
        const SimRequest &r = pages.at(i);
        EXPECT_EQ(QueryValue(r, QStringLiteral("uin")), QStringLiteral("1001"));
        EXPECT_EQ(QueryValue(r, QStringLiteral("page")), QString::number(i + 1));
        EXPECT_EQ(QueryValue(r, QStringLiteral("n")), QStringLiteral("24"));
        EXPECT_EQ(QueryValue(r, QStringLiteral("topicid")), QStringLiteral("1"));
        EXPECT_EQ(QueryValue(r, QStringLiteral("g_tk")), QStringLiteral("8162027"));
        EXPECT_EQ(QueryValue(r, QStringLiteral("_r")), QStringLiteral("1382325110273"));
        EXPECT_EQ(r.Header("Referer"), kProxyPage);
        if (i == 0)
            continue;
        EXPECT_TRUE(r.target.endsWith(QStringLiteral("&time=") + QLatin1String(times[i]) + QStringLiteral("&r=")
                                      + QueryValue(r, QStringLiteral("r")) + QStringLiteral("&u=demo1")))
            << r.target.toStdString();
        bool isNumber = false;
        QueryValue(r, QStringLiteral("r")).toUInt(&isNumber);
        EXPECT_TRUE(isNumber);
    }
}

// Without a login the preview names no user: the album service lists
// nothing and the driver says how to log in; no question is asked, so the
// answer given changes nothing and no login page opens.
TEST_F(TencentWeibo, NotLoggedInShowsTheWeiboMessage)
{
    for (const char *answer : {"--yes", "--no"}) {
        site->ClearRequests();
        const CliRun run = Run({QStringLiteral("list"), QLatin1String(answer), QStringLiteral("http://t.qq.com/nologin")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.json.value(QLatin1String("albums")).toArray().isEmpty());
        EXPECT_EQ(JsonStrings(run.json, "messages"), QStringList{Msg(Text::kTencentWeiboEmpty)});
        EXPECT_TRUE(JsonStrings(run.json, "login_urls").isEmpty());
        const QList<SimRequest> pages = ServiceRequests("1");
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(QueryValue(pages.at(0), QStringLiteral("uin")), QString());
    }
}

// A hostile user: a name that climbs out, an overflowing count, a script
// cover; posts with other schemes, without a host, with control characters
// or a thousand characters. Only web addresses are fetched, every file
// lands inside the save folder.
TEST_F(TencentWeibo, HostilePagesStayInsideTheSaveFolder)
{
    const QString save = QStringLiteral("1/2/3/4/save");
    const CliRun run = Download(QStringLiteral("http://t.qq.com/hostile"), QStringLiteral("all"), dir.filePath(save));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
    ASSERT_EQ(albums.size(), 1);
    EXPECT_EQ(albums.at(0).toObject().value(QLatin1String("count")).toInt(), INT_MAX);
    EXPECT_EQ(PhotoField(run.json, "url"), QStringList({
                                               QStringLiteral("http://t1.qpic.cn/mblogpic/ok/2000"),
                                               QStringLiteral("http://t1.qpic.cn/mblogpic/long/2000"),
                                           }));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 2);
    EXPECT_GE(ExpectFilesOnlyIn(dir.path(), save), 2);
}
