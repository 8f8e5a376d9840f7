// A page request that lands on a login or verification page: the desktop
// program asks, opens the login browser there and repeats the request; the
// command line names the page and ends with exit status 1, never with an
// empty list.

#include "DriverTestSupport.h"
#include "support/JsonReport.h"

#include "core/Controls.h"
#include "core/Messages.h"
#include "core/SiteTable.h"
#include "core/VantrelCore.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

constexpr char kLoginPage[] = "http://xui.ptlogin2.qq.com/cgi-bin/xlogin?s_url=http%3A%2F%2Fuser.qzone.qq.com%2F";

QString LoginPageOf(const char *qq)
{
    return QLatin1String(kLoginPage) + QLatin1String(qq);
}

QList<SimRequest> RouteRequestsOf(const char *qq)
{
    QList<SimRequest> found;
    for (const SimRequest &r : RequestsTo(QStringLiteral("route.store.qq.com"), QStringLiteral("/GetRoute"))) {
        if (QueryValue(r, QStringLiteral("UIN")) == QLatin1String(qq))
            found << r;
    }
    return found;
}

int RouteRequests(const char *qq)
{
    return int(RouteRequestsOf(qq).size());
}

} // namespace

TEST(BlockedPage, TheCommandLineNamesThePageAndEndsWithStatusOne)
{
    ResetQzoneSite();
    QTemporaryDir dir;
    const CliRun run = RunCli(dir.path(), {QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("10077")});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(Strings(run.json.value(QLatin1String("login_urls"))), QStringList{LoginPageOf("10077")});
    EXPECT_EQ(run.json.value(QLatin1String("status")).toString(), Msg(Text::kListBlocked));
    EXPECT_TRUE(run.json.value(QLatin1String("albums")).toArray().isEmpty());
    // No error box, no fall-back service asked, and the way out on stderr.
    EXPECT_TRUE(Strings(run.json.value(QLatin1String("messages"))).isEmpty());
    EXPECT_EQ(RouteRequests("10077"), 1);
    EXPECT_TRUE(run.err.contains(LoginPageOf("10077"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QString::asprintf(Text::kListDone, 0)));
}

TEST(BlockedPage, TheDesktopProgramAsksOpensTheBrowserAndAsksAgain)
{
    ResetQzoneSite();
    auto ui = std::make_shared<ScriptedUi>();
    ui->SetYesNoAnswers({true});
    TestCore test(ui);
    ASSERT_TRUE(test.RunList(0, QStringLiteral("10078")));
    EXPECT_EQ(ui->Questions().count(Msg(Text::kBlockedAsk)), 1);
    EXPECT_EQ(ui->LoginUrls(), QStringList{LoginPageOf("10078")});
    // After the browser closed, the same request went again and was answered
    // (the list then goes on as the site's replies lead it).
    const QList<SimRequest> routes = RouteRequestsOf("10078");
    ASSERT_GE(routes.size(), 2);
    EXPECT_EQ(routes[1].target, routes[0].target);
    EXPECT_TRUE(test.core->BlockedAt().isEmpty());
    EXPECT_NE(ui->Text(IDC_STATUS1), Msg(Text::kListBlocked));
}

TEST(BlockedPage, DecliningEndsTheListAsBlockedNotEmpty)
{
    ResetQzoneSite();
    auto ui = std::make_shared<ScriptedUi>();
    ui->SetYesNoAnswers({false});
    TestCore test(ui);
    ASSERT_TRUE(test.RunList(0, QStringLiteral("10077")));
    EXPECT_EQ(ui->Questions(), QStringList{Msg(Text::kBlockedAsk)});
    EXPECT_TRUE(ui->LoginUrls().isEmpty());
    EXPECT_EQ(test.core->BlockedAt(), LoginPageOf("10077"));
    EXPECT_EQ(ui->Text(IDC_STATUS1), Msg(Text::kListBlocked));
    EXPECT_TRUE(ui->Messages().isEmpty());
    EXPECT_EQ(RouteRequests("10077"), 1);
}

TEST(BlockedPage, LoginHostsAndMarkersOfTheSiteTable)
{
    const QString asked = QStringLiteral("http://tieba.baidu.com/f?kw=x");
    const struct {
        int site;
        const char *finalUrl;
        const char *page;
        bool blocked;
    } cases[] = {
        {1, "http://tieba.baidu.com/f?kw=x", "<title>百度安全验证</title>", true},
        {1, "https://wappass.baidu.com/static/captcha/tuxing.html", "", true},
        {1, "http://tieba.baidu.com/f?kw=x", "<title>forum</title>", false},
        {4, "https://passport.weibo.com/visitor/visitor?entry=miniblog", "", true},
        {4, "http://weibo.com/u/1", "<title>Sina Visitor System</title>", true},
        {11, "http://item.taobao.com/item.htm", "请按住滑块，拖动到最右边", true},
        // Another site's marker or login host means nothing here.
        {2, "http://photo.163.com/a/", "百度安全验证", false},
        {0, "https://passport.baidu.com/", "", false},
        {0, "http://xui.ptlogin2.qq.com/cgi-bin/xlogin", "", true},
    };
    for (const auto &c : cases) {
        const QString blocked = BlockedPage(c.site, asked, QString::fromUtf8(c.finalUrl), QString::fromUtf8(c.page));
        EXPECT_EQ(!blocked.isEmpty(), c.blocked) << c.site << " " << c.finalUrl;
    }
}
