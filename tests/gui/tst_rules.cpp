// The window's plain rules: folders, clipboard text, the Qzone login
// address, the browser engine's flags, the update information, the command
// line and the cookie forms shared with the login browser.

#include "AppOptions.h"
#include "BrowserCookies.h"
#include "GuiTestUtil.h"
#include "PathRules.h"
#include "UpdateCheck.h"
#include "WebEngineSetup.h"

#include "Version.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Checks free functions that need no window: each test hands literal input to one of them and
// compares the whole result, mostly at the edges where a rule flips. The path and command-line
// rules turn text into a folder, an address or an options record, and the browser helpers turn
// settings and cookies into the forms the web engine takes and back. The tests share no variables,
// so they can run in any order. DroppedPaths creates real entries on disk, and the version checks
// are relative to the version built into the program.
TEST(PathRules, TemporaryFolders)
{
    // Asked of Qt because the system's temporary folder differs between machines. On many of them
    // it is /tmp, which contains no "temp" level, so the last row needs a rule of its own beside
    // the name match.
    const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const struct {
        QString dir;
        bool temporary;
    } cases[] = {
        {QStringLiteral("/home/u/Downloads/Temp/sorvane"), true},
        {QStringLiteral("/home/u/x/TEMP/"), true},
        {QStringLiteral("/home/u/.Locals/sorvane"), false}, // "/locals" must start a level
        {QStringLiteral("/home/u/locals/sorvane/"), true},
        {QStringLiteral("/home/u/tempest/sorvane"), false},
        {QStringLiteral("/home/u/contemp/"), false},
        {QStringLiteral("/opt/sorvane/"), false},
        {temp + QStringLiteral("/unpacked/"), true},
    };
    // The rows together fix the name rule: letter case is ignored and a whole level must match, so
    // "/TEMP/" counts while "tempest" and "contemp" do not.
    for (const auto &c : cases)
        EXPECT_EQ(IsTemporaryFolder(c.dir), c.temporary) << c.dir.toStdString();
}

TEST(PathRules, DroppedPaths)
{
    // Removed with its contents when the test ends.
    QTemporaryDir dir;
    // A folder whose name has a dot: judged by its text alone it would pass for a file with the
    // extension "2014" and lose its last part.
    QDir(dir.path()).mkpath(QStringLiteral("photos.2014"));
    QFile plain(dir.filePath(QStringLiteral("README")));
    // The opposite trap, a file without a dot. It must exist before the loop runs, or README would
    // be judged by its looks and get a slash appended.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Ends in a slash because a dropped file yields its folder in that form, so base is itself the
    // expected answer for README.
    const QString base = dir.path() + u'/';
    // What is on disk decides first; otherwise a dot in the last part means a file, which is cut
    // off after the last slash: "/data/pics/a.jpg" gives "/data/pics/". An empty path stays empty
    // and does not become "/", which would name the root folder.
    const struct {
        QString dropped;
        QString savePath;
    } cases[] = {
        {QStringLiteral("/data/pics/a.jpg"), QStringLiteral("/data/pics/")},   // looks like a file
        {QStringLiteral("/data/pics"), QStringLiteral("/data/pics/")},         // looks like a folder
        {QStringLiteral("/data/pics/"), QStringLiteral("/data/pics/")},
        {QStringLiteral("/data/v1.2/pics"), QStringLiteral("/data/v1.2/pics/")}, // the dot is not in the last part
        {QStringLiteral("/a.jpg"), QStringLiteral("/")},
        {base + QStringLiteral("photos.2014"), base + QStringLiteral("photos.2014/")}, // a folder on disk
        {base + QStringLiteral("README"), base},                                       // a file on disk
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DroppedSavePath(c.dropped), c.savePath) << c.dropped.toStdString();
}

TEST(PathRules, ClipboardTextForTheInputBox)
{
    // Blanks and line ends are trimmed at both ends, since copied text often brings them along.
    EXPECT_EQ(InputFromClipboard(QStringLiteral("  10001 \n")), QStringLiteral("10001"));
    // 199 characters is the longest text accepted here; at 200 the whole text is refused, not
    // shortened, so no half address lands in the box.
    EXPECT_EQ(InputFromClipboard(QString(199, u'a')), QString(199, u'a'));
    EXPECT_EQ(InputFromClipboard(QString(200, u'a')), QString());
    EXPECT_EQ(InputFromClipboard(QStringLiteral(" \t ")), QString());
    EXPECT_EQ(InputFromClipboard(QString()), QString());
}

TEST(PathRules, QzoneLoginAddressTakesATypedNumber)
{
    // The typed text is appended only when it is all digits and the last argument is 0. Each other
    // row breaks one of these conditions and gets the plain home address back.
    const QString home = QStringLiteral("https://user.qzone.qq.com/");
    EXPECT_EQ(QzoneLoginAddress(home, QStringLiteral("10001"), 0), home + QStringLiteral("10001"));
    EXPECT_EQ(QzoneLoginAddress(home, QStringLiteral("10001"), 1), home);
    EXPECT_EQ(QzoneLoginAddress(home, QStringLiteral("10001"), 2), home);
    EXPECT_EQ(QzoneLoginAddress(home, QStringLiteral("10001a"), 0), home);
    EXPECT_EQ(QzoneLoginAddress(home, QStringLiteral("http://user.qzone.qq.com/1"), 0), home);
    EXPECT_EQ(QzoneLoginAddress(home, QString(), 0), home);
}

TEST(WebEngineSetup, ConnectToBecomesHostResolverRules)
{
    // The form is host:port:target:targetport. An empty host and port match everything, so the two
    // leading colons become "*".
    EXPECT_EQ(HostResolverRules({QStringLiteral("::127.0.0.1:8080")}), QStringLiteral("MAP * 127.0.0.1:8080"));
    // The second entry has an empty port, which drops the port from its pattern, and a bracketed
    // IPv6 target, whose inner colons must not be taken for field separators.
    EXPECT_EQ(HostResolverRules({QStringLiteral("a.qq.com:80:127.0.0.1:9000"),
                                 QStringLiteral("b.qq.com::[::1]:9001")}),
              QStringLiteral("MAP a.qq.com:80 127.0.0.1:9000, MAP b.qq.com [::1]:9001"));
    // Entries without all the needed parts, here the target host in "a:1::2", add no rule. The
    // command line refuses malformed mappings earlier, with an error.
    EXPECT_EQ(HostResolverRules({QStringLiteral("nonsense"), QStringLiteral("a:1::2")}), QString());

    // The flags already set come first and are kept. The resolver rules contain spaces, so they
    // must stay inside quotes to remain one flag.
    const QString flags = ChromiumFlags(QStringLiteral("--disable-gpu"), {QStringLiteral("::127.0.0.1:8080")});
    EXPECT_TRUE(flags.startsWith(QStringLiteral("--disable-gpu ")));
    for (const char *flag : {"--disable-background-networking", "--disable-component-update", "--no-first-run",
                             "--host-resolver-rules=\"MAP * 127.0.0.1:8080\""})
        EXPECT_TRUE(flags.contains(QLatin1String(flag))) << flag;
    // With no mapping the flag is left out altogether, not passed with an empty value.
    EXPECT_FALSE(ChromiumFlags({}, {}).contains(QLatin1String("host-resolver-rules")));
}

TEST(UpdateCheck, ReplyAndVersionComparison)
{
    // Blank lines are skipped and both kinds of line end accepted: the first line with text is the
    // version, notes included, and the next is the address.
    const std::optional<UpdateInfo> info =
        ParseUpdateInfo(QStringLiteral("\n 14.12.08.01#beta notes \r\nhttps://example.org/sorvane\n"));
    // Stops the test here, because reading through an empty optional is undefined.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->newest, QStringLiteral("14.12.08.01#beta notes"));
    EXPECT_EQ(info->address, QStringLiteral("https://example.org/sorvane"));
    // Only a web address is kept for the desktop to open.
    EXPECT_EQ(ParseUpdateInfo(QStringLiteral("15\nfile:///etc/passwd"))->address, QString());
    // A version without an address is still a valid reply; only a reply with no text at all gives
    // no result.
    EXPECT_EQ(ParseUpdateInfo(QStringLiteral("15"))->address, QString());
    EXPECT_FALSE(ParseUpdateInfo(QStringLiteral(" \n\n")));

    // Pins the version the comparisons below are built around. When it changes, their sample
    // versions have to move with it.
    EXPECT_EQ(QString::fromLatin1(kSorvaneVersion), QStringLiteral("14.12.07.01"));
    EXPECT_TRUE(IsNewerVersion(QStringLiteral("14.12.08.01")));
    EXPECT_TRUE(IsNewerVersion(QStringLiteral("14.12.07.02#notes")));
    EXPECT_FALSE(IsNewerVersion(QStringLiteral("14.12.07.01")));
    // The text from "#" on is cut before comparing. Left in, it would make the same version longer
    // and therefore sort as newer.
    EXPECT_FALSE(IsNewerVersion(QStringLiteral("14.12.07.01#newer looking notes")));
    // Decided at the fifth character, "1" against "2"; the higher last part, 09, no longer
    // matters.
    EXPECT_FALSE(IsNewerVersion(QStringLiteral("14.11.30.09")));
    // Compared as texts: "9" sorts after "1".
    EXPECT_TRUE(IsNewerVersion(QStringLiteral("9")));
    EXPECT_EQ(VersionText(QStringLiteral("1.2")), QStringLiteral("版本号：1.2"));
}

TEST(AppOptions, CommandLine)
{
    // The first entry is the program's name and is not read as input. The repeated mapping option
    // adds to a list in the order given.
    const AppOptions options = ParseAppOptions(
        {QStringLiteral("sorvane"), QStringLiteral("--workdir"), QStringLiteral("/w"), QStringLiteral("--connect-to"),
         QStringLiteral("::127.0.0.1:1"), QStringLiteral("--connect-to"), QStringLiteral("a:80:b:81"),
         QStringLiteral("--site"), QStringLiteral("baidu"), QStringLiteral("--list"), QStringLiteral("http://x/"),
         QStringLiteral("--screenshots"), QStringLiteral("/s")});
    // An empty error text is the sign of success; the refusals below are told by a text being
    // present.
    EXPECT_EQ(options.error, QString());
    EXPECT_EQ(options.workDir, QStringLiteral("/w"));
    EXPECT_EQ(options.connectTo, QStringList({QStringLiteral("::127.0.0.1:1"), QStringLiteral("a:80:b:81")}));
    // A site may be given by name or by number: "baidu" becomes 1, and the 7 below is taken as it
    // stands. A word that is neither is an error.
    EXPECT_EQ(options.site, 1);
    EXPECT_EQ(options.listInput, QStringLiteral("http://x/"));
    EXPECT_EQ(options.screenshotDir, QStringLiteral("/s"));

    EXPECT_EQ(ParseAppOptions({QStringLiteral("sorvane"), QStringLiteral("--site"), QStringLiteral("7")}).site, 7);
    EXPECT_FALSE(ParseAppOptions({QStringLiteral("sorvane"), QStringLiteral("--site"), QStringLiteral("nowhere")})
                     .error.isEmpty());
    EXPECT_FALSE(ParseAppOptions({QStringLiteral("sorvane"), QStringLiteral("--bogus")}).error.isEmpty());
    // A malformed mapping is refused, not dropped: the run would reach the real hosts.
    EXPECT_FALSE(ParseAppOptions({QStringLiteral("sorvane"), QStringLiteral("--connect-to"), QStringLiteral("127.0.0.1:1")})
                     .error.isEmpty());
    // The desktop entry's addresses: the first one is the input.
    const AppOptions started = ParseAppOptions(
        {QStringLiteral("sorvane"), QStringLiteral("http://t.qq.com/a"), QStringLiteral("http://t.qq.com/b")});
    // The second address is passed over without an error, so opening several at once still starts
    // the program.
    EXPECT_EQ(started.error, QString());
    EXPECT_EQ(started.input, QStringLiteral("http://t.qq.com/a"));
}

TEST(BrowserCookies, BothFormsRoundTrip)
{
    // Whole seconds, because the value must compare equal after passing through a QDateTime, and
    // in the future so that the cookie counts as live.
    const qint64 expires = QDateTime::currentSecsSinceEpoch() + 3600;
    const NetCookie domainCookie{QStringLiteral("qq.com"), true, QStringLiteral("/"), true, true, expires,
                                 QStringLiteral("skey"), QStringLiteral("@AbC")};
    // Starts out filled so that the emptiness check below proves the call clears it for a domain
    // cookie.
    QUrl origin(QStringLiteral("http://placeholder/"));
    const QNetworkCookie browser = ToBrowserCookie(domainCookie, &origin);
    // The leading dot carries the subdomain flag in the browser's form; the way back strips it and
    // sets the flag again.
    EXPECT_EQ(browser.domain(), QStringLiteral(".qq.com"));
    EXPECT_TRUE(origin.isEmpty());
    EXPECT_TRUE(browser.isSecure());
    EXPECT_TRUE(browser.isHttpOnly());
    EXPECT_EQ(browser.expirationDate().toSecsSinceEpoch(), expires);
    const NetCookie back = FromBrowserCookie(browser);
    EXPECT_EQ(back.domain, domainCookie.domain);
    EXPECT_TRUE(back.includeSubdomains);
    EXPECT_EQ(back.expires, expires);
    EXPECT_EQ(back.name, domainCookie.name);
    EXPECT_EQ(back.value, domainCookie.value);
    EXPECT_TRUE(back.secure && back.httpOnly);

    // A host-only session cookie: no domain attribute, its host in the origin.
    const NetCookie hostCookie{QStringLiteral("user.qzone.qq.com"), false, QStringLiteral("/p"), false, false, 0,
                               QStringLiteral("js"), QStringLiteral("1")};
    // The same origin variable, empty by now, has to be filled: without a domain attribute the
    // address is the one place that names the host.
    const QNetworkCookie hostOnly = ToBrowserCookie(hostCookie, &origin);
    EXPECT_TRUE(hostOnly.domain().isEmpty());
    // The origin is the root of the host; the cookie's own path "/p" stays in the cookie.
    EXPECT_EQ(origin, QUrl(QStringLiteral("http://user.qzone.qq.com/")));
    // An expiry of 0 becomes a cookie without an expiry date, and comes back as 0 further down.
    EXPECT_TRUE(hostOnly.isSessionCookie());
    QNetworkCookie reported = hostOnly;
    // No leading dot, so the conversion back must read it as a cookie for this one host.
    reported.setDomain(QStringLiteral("user.qzone.qq.com")); // as the browser reports it
    const NetCookie hostBack = FromBrowserCookie(reported);
    EXPECT_FALSE(hostBack.includeSubdomains);
    EXPECT_EQ(hostBack.domain, QStringLiteral("user.qzone.qq.com"));
    EXPECT_EQ(hostBack.path, QStringLiteral("/p"));
    EXPECT_EQ(hostBack.expires, 0);
}
