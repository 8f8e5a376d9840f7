// sorvane-cli --cookies-from-browser end to end: a Qzone list against the
// site simulator carries the token of the skey imported from a profile,
// the report goes to stderr without a value, and a profile that cannot be
// read stops the run with its reason.

#include "ImportTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// The skey's token (g_tk) as the Qzone fixtures' logged-in user has it.
constexpr char kToken[] = "1356624158";
constexpr char kSkey[] = "@AbCdE1234";

QString ProfileOf(const char *browser, const QString &dir)
{
    const qint64 later = InAYear();
    if (QLatin1String(browser) == QLatin1String("firefox")) {
        WriteFirefoxDatabase(dir + QStringLiteral("/cookies.sqlite"), {
            {".qq.com", "skey", kSkey, later},
            {".qq.com", "p_skey", "not-the-skey", later},
            {".qq.com", "uin", "o0010001", later},
            {".example.com", "skey", "elsewhere", later},
        });
    } else {
        const auto row = [&](const char *host, const char *name, const QByteArray &value) {
            ChromiumRow r;
            r.hostKey = QLatin1String(host);
            r.name = QLatin1String(name);
            r.encrypted = EncryptWithOpenSsl("v10", "peanuts", value, r.hostKey);
            r.expires = later;
            return r;
        };
        WriteChromiumDatabase(dir + QStringLiteral("/Default/Cookies"), 24, {
            row(".qq.com", "skey", kSkey),
            row(".qq.com", "p_skey", "not-the-skey"),
            row(".qq.com", "uin", "o0010001"),
            row(".example.com", "skey", "elsewhere"),
        });
    }
    return QLatin1String(browser) + u':' + (QLatin1String(browser) == QLatin1String("firefox") ? dir : dir + QStringLiteral("/Default"));
}

} // namespace

TEST(BrowserCli, QzoneListCarriesTheImportedSkeysToken)
{
    for (const char *browser : {"firefox", "chromium"}) {
        SiteSimulator &site = UseSite(QStringLiteral("qzone"));
        QTemporaryDir work;
        QTemporaryDir profile;
        const CliRun run = RunCli(site, work.path(),
                                  {QStringLiteral("--cookies-from-browser"), ProfileOf(browser, profile.path()),
                                   QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("10001")});
        ASSERT_EQ(run.exitCode, 0) << browser << run.err.toStdString();
        EXPECT_EQ(run.json.value(QLatin1String("albums")).toArray().size(), 5) << browser;
        const QList<SimRequest> list =
            RequestsTo(site, QStringLiteral("xalist.photo.qq.com"), QStringLiteral("/fcgi-bin/fcg_list_album_v2"));
        ASSERT_EQ(list.size(), 1) << browser;
        EXPECT_EQ(QueryValue(list.at(0), QStringLiteral("g_tk")), QLatin1String(kToken)) << browser;
        EXPECT_TRUE(list.at(0).Header("Cookie").contains(QByteArray("skey=") + kSkey)) << browser;

        EXPECT_TRUE(run.err.contains(QStringLiteral("导入3个登录cookie"))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("QQ空间/QQ群/腾讯微博：3个"))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QLatin1String(kSkey)));
        EXPECT_FALSE(run.out.contains(kSkey));
        // The login stays for the next run, in the settings folder's cookie file.
        QFile kept(QDir(work.path()).filePath(QStringLiteral("cookies.txt")));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_TRUE(kept.readAll().contains(QByteArray("\tskey\t") + kSkey));
    }
}

TEST(BrowserCli, AProfileThatCannotBeReadStopsTheRun)
{
    SiteSimulator &site = UseSite(QStringLiteral("qzone"));
    QTemporaryDir work;
    QTemporaryDir empty;
    struct Case {
        QString choice;
        int exitCode;
        const char *says;
    };
    const Case cases[] = {
        {QStringLiteral("firefox:") + empty.filePath(QStringLiteral("gone")), 2, "找不到用户资料"},
        {QStringLiteral("firefox:") + empty.path(), 2, "用户资料里没有cookie数据库"},
        {QStringLiteral("netscape"), 2, "unknown browser 'netscape' (firefox, chromium, chrome"},
    };
    for (const Case &c : cases) {
        const CliRun run = RunCli(site, work.path(),
                                  {QStringLiteral("--cookies-from-browser"), c.choice, QStringLiteral("list"),
                                   QStringLiteral("10001")});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.choice.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
        EXPECT_TRUE(site.Requests().isEmpty()) << c.choice.toStdString();
    }
}

TEST(BrowserCli, CookiesFileMayBeAJsonExportOrHaveHttpOnlyLines)
{
    struct Case {
        const char *what;
        QByteArray text;
        int exitCode;
        const char *says; // on stderr
        bool loggedIn = true;
    };
    const QByteArray huge = ".qq.com\tTRUE\t/\tFALSE\t1999999999\t" + QByteArray(100000, 'n') + "\tv\n";
    const Case cases[] = {
        {"a JSON export",
         R"([{"domain":".qq.com","hostOnly":false,"name":"skey","path":"/","value":"@AbCdE1234","session":true},)"
         R"({"domain":".qq.com","name":"p_skey","path":"/","value":"not-the-skey","expirationDate":1999999999.25}])",
         0, "export.txt: 2"},
        {"HttpOnly lines", "#HttpOnly_.qq.com\tTRUE\t/\tFALSE\t0\tskey\t@AbCdE1234\n", 0, "export.txt: 1"},
        // A cookie too large to send is refused and counted; the login still works.
        {"a cookie of 100,000 characters", huge + "#HttpOnly_.qq.com\tTRUE\t/\tFALSE\t0\tskey\t@AbCdE1234\n", 0,
         "1 cookies of"},
        {"no usable cookie", "# Netscape HTTP Cookie File\n", 0, "holds no cookie that can be used", false},
        {"an expiry with a fraction", ".qq.com\tTRUE\t/\tFALSE\t1999999999.5\tskey\t@AbCdE1234\n", 0, "export.txt: 1"},
        {"a Cookie header", "skey=@AbCdE1234; uin=o0010001\n", 2, "holds a Cookie header"},
        {"JSON without cookies", R"({"log":{"entries":[]}})", 2, "is JSON but holds no cookie"},
    };
    for (const Case &c : cases) {
        SiteSimulator &site = UseSite(QStringLiteral("qzone"));
        QTemporaryDir work;
        QFile file(work.filePath(QStringLiteral("export.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        const CliRun run = RunCli(site, work.path(),
                                  {QStringLiteral("--cookies"), file.fileName(), QStringLiteral("list"),
                                   QStringLiteral("--json"), QStringLiteral("10001")});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << c.what << run.err.toStdString();
        const QList<SimRequest> list =
            RequestsTo(site, QStringLiteral("xalist.photo.qq.com"), QStringLiteral("/fcgi-bin/fcg_list_album_v2"));
        if (c.exitCode != 0) {
            EXPECT_TRUE(site.Requests().isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(list.size(), 1) << c.what;
        EXPECT_EQ(QueryValue(list.at(0), QStringLiteral("g_tk")) == QLatin1String(kToken), c.loggedIn) << c.what;
    }
}
