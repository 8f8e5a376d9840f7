// QQ group albums end to end through sorvane-cli against the site simulator:
// the login's token and number on every request, pages of 12, the
// not-logged-in reply, and a site that answers every page alike.

#include "support/SiteHarness.h"

#include "core/Messages.h"
#include "sites/social/Qzone.h"

#include <QJsonArray>

#include <gtest/gtest.h>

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

    QList<SimRequest> ListRequests() const
    {
        return RequestsTo(*site, QStringLiteral("qun.photo.qq.com"), QStringLiteral("/cgi-bin/upp/qun_list_album_v2"));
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

TEST_F(QqGroup, NotLoggedInShowsTheGroupMessage)
{
    const CliRun run = List(QStringLiteral("30003"));
    EXPECT_TRUE(run.json.value(QLatin1String("albums")).toArray().isEmpty());
    const QJsonArray messages = run.json.value(QLatin1String("messages")).toArray();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0).toString(), Msg(Text::kQqGroupEmpty));
    EXPECT_EQ(ListRequests().size(), 1);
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
