// QQ group albums end to end through sorvane-cli against the site simulator:
// the login's token and number on every request, pages of 12, the
// not-logged-in reply, a site that answers every page alike, the photos'
// address choice and names, and a hostile group.

#include "support/SiteHarness.h"

#include "sites/ReaderChecks.h"

#include "core/ExtSettings.h"
#include "core/Messages.h"
#include "sites/social/Qzone.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr char kSite[] = "qqgroup";
// g_tk of the skey below.
constexpr char kToken[] = "1356624158";

class QqGroup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        site = &UseSite(QLatin1String(kSite));
        // The skey is the very first cookie; a p_skey and a longer guin follow.
        cookies = WriteCookieFile(dir.path(), {
                                                  QStringLiteral(".qq.com\tTRUE\t/\tFALSE\t0\tskey\t@AbCdE1234"),
                                                  QStringLiteral(".qq.com\tTRUE\t/\tFALSE\t0\tp_skey\tother"),
                                                  QStringLiteral(".qq.com\tTRUE\t/\tFALSE\t0\tguin\to00123456"),
                                              });
    }

    CliRun List(const QString &group)
    {
        return RunCli(*site, dir.path(),
                      {QStringLiteral("--cookies"), cookies, QStringLiteral("list"), QStringLiteral("--site"),
                       QStringLiteral("qzone"), QStringLiteral("--qq"), QStringLiteral("1"), QStringLiteral("--json"),
                       group});
    }

    // Lists the group and downloads the chosen albums into save/.
    CliRun Download(const QString &group, const QString &albums = QStringLiteral("all"), QString save = {})
    {
        if (save.isEmpty())
            save = SaveDir();
        return RunCli(*site, dir.path(),
                      {QStringLiteral("--cookies"), cookies, QStringLiteral("download"), QStringLiteral("--site"),
                       QStringLiteral("qzone"), QStringLiteral("--qq"), QStringLiteral("1"), QStringLiteral("--json"),
                       QStringLiteral("--no"), QStringLiteral("--albums"), albums, QStringLiteral("--save"),
                       save, group});
    }

    QString SaveDir() const { return dir.filePath(QStringLiteral("save")); }

    QList<SimRequest> ListRequests() const
    {
        return RequestsTo(*site, QStringLiteral("qun.photo.qq.com"), QStringLiteral("/cgi-bin/upp/qun_list_album_v2"));
    }

    QList<SimRequest> PhotoRequests() const
    {
        return RequestsTo(*site, QStringLiteral("qun.photo.qq.com"), QStringLiteral("/cgi-bin/upp/qun_list_photo_v2"));
    }

    QTemporaryDir dir;
    SiteSimulator *site = nullptr;
    QString cookies;
};

} // namespace

TEST(QqGroupCookies, OnlyOneLeadingZeroGoes)
{
    EXPECT_EQ(QqNumberOfGuin(QStringLiteral("o0123456")), QStringLiteral("123456"));
    EXPECT_EQ(QqNumberOfGuin(QStringLiteral("o00123456")), QStringLiteral("0123456"));
    EXPECT_EQ(QqNumberOfGuin(QStringLiteral("o123")), QStringLiteral("123"));
    EXPECT_EQ(QqNumberOfGuin(QStringLiteral("123")), QString());
    EXPECT_EQ(QqNumberOfGuin(QString()), QString());
}

TEST_F(QqGroup, ListsTheAlbumsPageByPageWithTheLoginsToken)
{
    const CliRun run = List(QStringLiteral("http://qun.qq.com/air/#!/30001/album"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
    ASSERT_EQ(albums.size(), 2);
    const QJsonObject first = albums.at(0).toObject();
    EXPECT_EQ(first.value(QLatin1String("name")).toString(), QStringLiteral("班级春游"));
    EXPECT_EQ(first.value(QLatin1String("count")).toInt(), 3);
    EXPECT_EQ(first.value(QLatin1String("cover")).toString(), QStringLiteral("http://qungz.photo.store.qq.com/c1/200/a.jpg"));
    EXPECT_EQ(first.value(QLatin1String("url")).toString(),
              QStringLiteral("qunId=30001&albumId=A1&uin=0123456&g_tk=%1").arg(QLatin1String(kToken)));
    // A count that is no number reads as 0.
    EXPECT_EQ(albums.at(1).toObject().value(QLatin1String("count")).toInt(), 0);
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("30001/"));

    // The first page held entries, so the next one (start 12) was asked for;
    // it held none and the list ended.
    const QList<SimRequest> requests = ListRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(QueryValue(requests.at(0), QStringLiteral("start")), QStringLiteral("0"));
    EXPECT_EQ(QueryValue(requests.at(1), QStringLiteral("start")), QStringLiteral("12"));
    for (const SimRequest &request : requests) {
        EXPECT_EQ(QueryValue(request, QStringLiteral("g_tk")), QLatin1String(kToken));
        EXPECT_EQ(QueryValue(request, QStringLiteral("uin")), QStringLiteral("0123456"));
        EXPECT_EQ(QueryValue(request, QStringLiteral("hostUin")), QStringLiteral("0123456"));
        EXPECT_EQ(QueryValue(request, QStringLiteral("num")), QStringLiteral("12"));
        EXPECT_EQ(request.Header("Accept-Encoding"), "gzip, deflate");
    }
}

// A site that answers every page with the same text: the list ends after the
// repeat with the albums of the first page, instead of asking for ever.
TEST_F(QqGroup, ARepeatingPageEndsTheList)
{
    const CliRun run = List(QStringLiteral("30002"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("albums")).toArray().size(), 1);
    EXPECT_EQ(ListRequests().size(), 2);
}

// The service's not-logged-in reply ends the list; the driver says how to
// log in. No question is asked, so neither answer opens a login page.
TEST_F(QqGroup, NotLoggedInShowsTheGroupMessage)
{
    for (const char *answer : {"--yes", "--no"}) {
        site->ClearRequests();
        const CliRun run = RunCli(*site, dir.path(),
                                  {QStringLiteral("--cookies"), cookies, QStringLiteral("list"), QLatin1String(answer),
                                   QStringLiteral("--site"), QStringLiteral("qzone"), QStringLiteral("--qq"),
                                   QStringLiteral("1"), QStringLiteral("--json"), QStringLiteral("30003")});
        EXPECT_TRUE(run.json.value(QLatin1String("albums")).toArray().isEmpty());
        const QJsonArray messages = run.json.value(QLatin1String("messages")).toArray();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.at(0).toString(), Msg(Text::kQqGroupEmpty));
        EXPECT_TRUE(run.json.value(QLatin1String("login_urls")).toArray().isEmpty());
        EXPECT_EQ(ListRequests().size(), 1);
    }
}

// A page of 20 MB without a marker, and a user without any login: no hang,
// no crash, an empty list with the group message.
TEST_F(QqGroup, HugePagesAndMissingLoginsEndQuietly)
{
    CliRun run = List(QStringLiteral("30004"));
    EXPECT_TRUE(run.json.value(QLatin1String("albums")).toArray().isEmpty());
    EXPECT_EQ(ListRequests().size(), 1);

    site->ClearRequests();
    run = RunCli(*site, dir.path(), {QStringLiteral("list"), QStringLiteral("--site"), QStringLiteral("qzone"),
                                      QStringLiteral("--qq"), QStringLiteral("1"), QStringLiteral("--json"),
                                      QStringLiteral("30001")});
    ASSERT_FALSE(ListRequests().isEmpty());
    EXPECT_EQ(QueryValue(ListRequests().at(0), QStringLiteral("uin")), QString());
    EXPECT_EQ(QueryValue(ListRequests().at(0), QStringLiteral("g_tk")), QStringLiteral("5381"));
}

// Full size, HD copy or the big preview at 800 pixels, with the size steps
// rewritten; pages of 500 carrying the album locator and a fresh random
// fraction whose line feed travels percent-encoded.
TEST_F(QqGroup, PhotosTakeTheLargestPictureOfEachEntry)
{
    const CliRun run = Download(QStringLiteral("30001"), QStringLiteral("1"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PhotoField(run.json, "url"), QStringList({
                                               QStringLiteral("http://qungz.photo.store.qq.com/raw/p1.jpg"),
                                               QStringLiteral("http://qungz.photo.store.qq.com/hd/p2.jpg"),
                                               QStringLiteral("http://qungz.photo.store.qq.com/b/p3/800"),
                                               QStringLiteral("http://qungz.photo.store.qq.com/hd/p4/800?pt=1"),
                                           }));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 4);
    QFile first(SaveDir() + u'/' + PhotoField(run.json, "file").value(0));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "photo one, original");

    const QList<SimRequest> requests = PhotoRequests();
    ASSERT_EQ(requests.size(), 2); // start 0 held photos; start 500 held none
    const QRegularExpression fraction(QStringLiteral("^[01]\\.\\d{16}\\n$"));
    for (int i = 0; i < 2; ++i) {
        const SimRequest &request = requests.at(i);
        EXPECT_EQ(QueryValue(request, QStringLiteral("start")), QString::number(i * 500));
        EXPECT_EQ(QueryValue(request, QStringLiteral("num")), QStringLiteral("500"));
        EXPECT_EQ(QueryValue(request, QStringLiteral("qunId")), QStringLiteral("30001"));
        EXPECT_EQ(QueryValue(request, QStringLiteral("albumId")), QStringLiteral("A1"));
        EXPECT_EQ(QueryValue(request, QStringLiteral("uin")), QStringLiteral("0123456"));
        EXPECT_EQ(QueryValue(request, QStringLiteral("g_tk")), QLatin1String(kToken));
        EXPECT_TRUE(fraction.match(QueryValue(request, QStringLiteral("t"))).hasMatch()) << request.target.toStdString();
        EXPECT_TRUE(request.target.contains(QStringLiteral("%0A&start="))) << request.target.toStdString();
        EXPECT_EQ(request.Header("Accept-Encoding"), "gzip, deflate");
    }
}

// The name source: the uploader's file name first (the default), or the
// description first; each falls back to the other, trimmed, and a photo with
// neither is named after its album.
TEST_F(QqGroup, PhotoNamesFollowTheNameSourceSetting)
{
    struct Case {
        const char *ini;
        QStringList names;
    };
    const Case cases[] = {
        {"", {QStringLiteral("春游"), QStringLiteral("湖边"), QStringLiteral("山顶"), QStringLiteral("班级春游")}},
        {"[QQ空间]\r\n取原始名方式=0\r\n",
         {QStringLiteral("第一张"), QStringLiteral("湖边"), QStringLiteral("合影"), QStringLiteral("班级春游")}},
    };
    for (const Case &c : cases) {
        QFile ini(dir.filePath(QString::fromUtf8(kExtSettingsFileName)));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("\xEF\xBB\xBF");
        ini.write(c.ini);
        ini.close();
        QDir(SaveDir()).removeRecursively();

        const CliRun run = Download(QStringLiteral("30001"), QStringLiteral("1"));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QStringList names;
        for (const QString &file : PhotoField(run.json, "file"))
            names << QFileInfo(file).completeBaseName();
        EXPECT_EQ(names, c.names) << c.ini;
    }
}

// Hostile pages: a name that climbs out of the folder, an overflowing count,
// addresses of other schemes or without a host, names with control
// characters or of a thousand characters. The album is listed, only the web
// addresses are fetched, and every file lands inside the save folder.
TEST_F(QqGroup, HostilePagesStayInsideTheSaveFolder)
{
    // Deep enough that a name climbing a few levels would still land in dir.
    const QString save = QStringLiteral("1/2/3/4/save");
    const CliRun run = Download(QStringLiteral("30005"), QStringLiteral("all"), dir.filePath(save));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
    ASSERT_EQ(albums.size(), 1);
    EXPECT_EQ(albums.at(0).toObject().value(QLatin1String("count")).toInt(), INT_MAX);
    EXPECT_EQ(PhotoField(run.json, "url"), QStringList({
                                               QStringLiteral("http://qungz.photo.store.qq.com/raw/ok.jpg"),
                                               QStringLiteral("http://qungz.photo.store.qq.com/raw/long.jpg"),
                                           }));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 2);
    EXPECT_GE(ExpectFilesOnlyIn(dir.path(), save), 2);
}
