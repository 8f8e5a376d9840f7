/*
 * Checks the functions that turn a line of a Netscape cookie file into a NetCookie and back, and
 * those that choose the cookies for a request. Parsing and formatting are held against each other,
 * so a line that is read must be written again byte for byte. Matching is then tried on single
 * cookies, and the header test builds on it with a list, where order matters too. The current time
 * is passed in as an argument, which keeps the results independent of the clock.
 */
#include "net/CookieLines.h"

#include <gtest/gtest.h>

TEST(CookieLines, ParseAndFormatRoundTrip)
{
    // The three lines cover the forms that differ: a domain with subdomains, a host-only secure
    // session cookie with expiry 0, and an HttpOnly cookie, whose mark is a prefix to the domain.
    const QByteArray lines[] = {
        ".qq.com\tTRUE\t/\tFALSE\t1999999999\tskey\t@abc",
        "user.qzone.qq.com\tFALSE\t/p\tTRUE\t0\tuin\to0123",
        "#HttpOnly_.taobao.com\tTRUE\t/\tFALSE\t1999999999\t_tb_token_\tx=y",
    };
    for (const QByteArray &line : lines) {
        // The line end is added here and missing from the expected text below: parsing drops it,
        // and whoever writes the file has to supply it.
        const std::optional<NetCookie> c = ParseCookieLine(line + "\r\n");
        ASSERT_TRUE(c) << line.constData();
        EXPECT_EQ(FormatCookieLine(*c), line);
    }
    // The dot and the HttpOnly prefix are taken off the domain and kept as flags. The fields are
    // parted by tabs, so the "=" inside the value has no meaning.
    const NetCookie c = *ParseCookieLine(lines[2]);
    EXPECT_EQ(c.domain, "taobao.com");
    EXPECT_TRUE(c.includeSubdomains);
    EXPECT_TRUE(c.httpOnly);
    EXPECT_EQ(c.name, "_tb_token_");
    EXPECT_EQ(c.value, "x=y");
}

TEST(CookieLines, RefusesWhatIsNoCookie)
{
    // In order: an empty line, a comment, an expiry that is no number, an empty name, too few
    // fields and an empty domain.
    for (const char *line : {"", "# Netscape HTTP Cookie File", "a.com\tFALSE\t/\tFALSE\tsoon\tn\tv",
                             "a.com\tFALSE\t/\tFALSE\t0\t\tv", "a.com\tFALSE\t/", "\tFALSE\t/\tFALSE\t0\tn\tv"})
        EXPECT_FALSE(ParseCookieLine(line)) << line;

    NetCookie c;
    c.domain = QStringLiteral("a.com");
    c.name = QStringLiteral("n");
    c.value = QStringLiteral("line\nbreak");
    EXPECT_TRUE(FormatCookieLine(c).isEmpty()); // would split into two lines
    c.value = QStringLiteral("v");
    // A nameless line would be refused when read back, so it is not written in the first place.
    c.name.clear();
    EXPECT_TRUE(FormatCookieLine(c).isEmpty());
}

// A cookie goes out when domain, path, scheme and expiry all allow it. Most cases come in groups
// that change one of these, so a failure points at the rule concerned.
TEST(CookieLines, MatchesByDomainPathSchemeAndExpiry)
{
    const qint64 now = 1700000000;
    auto cookie = [](const char *domain, bool sub, const char *path, bool secure, qint64 expires) {
        NetCookie c;
        c.domain = QString::fromLatin1(domain);
        c.includeSubdomains = sub;
        c.path = QString::fromLatin1(path);
        c.secure = secure;
        c.expires = expires;
        c.name = QStringLiteral("n");
        return c;
    };
    // Domains match at a dot: qq.com covers user.qzone.qq.com but not notqq.com, and hosts are
    // compared without regard to case. Paths match at a slash: /p covers /p and /p/q but not /pq.
    // An expiry of 0 means a session cookie, which does not run out.
    struct Case {
        NetCookie c;
        const char *url;
        bool match;
    } cases[] = {
        {cookie("qq.com", true, "/", false, 0), "http://user.qzone.qq.com/1", true},
        {cookie("qq.com", true, "/", false, 0), "http://qq.com/", true},
        {cookie("qq.com", true, "/", false, 0), "http://notqq.com/", false},
        {cookie("qq.com", false, "/", false, 0), "http://user.qzone.qq.com/", false},
        {cookie("qq.com", false, "/", false, 0), "http://QQ.com/x", true},
        {cookie("a.com", false, "/p", false, 0), "http://a.com/p", true},
        {cookie("a.com", false, "/p", false, 0), "http://a.com/p/q", true},
        {cookie("a.com", false, "/p", false, 0), "http://a.com/pq", false},
        {cookie("a.com", false, "/p/", false, 0), "http://a.com/p/q", true},
        {cookie("a.com", false, "/", true, 0), "http://a.com/", false},
        {cookie("a.com", false, "/", true, 0), "https://a.com/", true},
        {cookie("a.com", false, "/", false, now - 1), "http://a.com/", false},
        {cookie("a.com", false, "/", false, now + 1), "http://a.com/", true},
    };
    for (const Case &k : cases)
        EXPECT_EQ(CookieMatches(k.c, QUrl(QString::fromLatin1(k.url)), now), k.match)
            << k.c.domain.toStdString() << k.c.path.toStdString() << " " << k.url;
}

TEST(CookieLines, HeaderPutsLongerPathsFirst)
{
    QList<NetCookie> cookies;
    // Added in an order that differs from the expected one, so the header can't come out right by
    // keeping the list's order.
    for (const auto &[name, path] : {std::pair{"a", "/"}, std::pair{"b", "/x/y"}, std::pair{"c", "/x"}}) {
        NetCookie c;
        c.domain = QStringLiteral("a.com");
        c.path = QString::fromLatin1(path);
        c.name = QString::fromLatin1(name);
        c.value = QStringLiteral("1");
        cookies.append(c);
    }
    // /x/y comes before /x and /x before /, which puts the most specific cookie first. For the
    // plain "/" request below, the two longer paths don't match at all.
    EXPECT_EQ(CookieHeaderFor(cookies, QUrl(QStringLiteral("http://a.com/x/y/z")), 0), "b=1; c=1; a=1");
    EXPECT_EQ(CookieHeaderFor(cookies, QUrl(QStringLiteral("http://a.com/")), 0), "a=1");
    EXPECT_EQ(CookieHeaderFor(cookies, QUrl(QStringLiteral("http://b.com/")), 0), "");
}
