// The reader kit: numbers, cookies, header values and the paging guard.

#include "sites/ReaderKit.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <climits>

TEST(ReaderKit, LeadingNumberReadsLikeAtoi)
{
    const struct {
        const char *text;
        int value;
    } cases[] = {
        {"12,", 12}, {" -3x", -3}, {"", 0}, {"x12", 0}, {"+7", 7}, {"-", 0}, {"\t\n 42 ", 42},
        {"007", 7}, {"2147483647", INT_MAX}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"- 5", 0}, {"1e3", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    // A long run of digits stops at saturation, it does not overflow.
    EXPECT_EQ(LeadingNumber(QString(100000, u'9')), INT_MAX);
}

TEST(ReaderKit, LeadingCountReadsOnlyLeadingDigits)
{
    const struct {
        const char *text;
        int value;
    } cases[] = {
        {"12张", 12}, {"007", 7}, {"-5", 0}, {"+3", 0}, {" 4", 0}, {"", 0}, {"x1", 0}, {"99999999999", INT_MAX},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LeadingCount(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(ReaderKit, CookieValueFindsTheExactNameAnywhere)
{
    const struct {
        const char *cookies;
        const char *name;
        const char *value;
    } cases[] = {
        {"skey=@k1; uin=o0012345", "skey", "@k1"},       // the first cookie
        {"pgv=1; uin=o0012345; skey=@k1", "skey", "@k1"}, // the last
        {"pgv=1; uin=o0012345; skey=@k1", "uin", "o0012345"},
        {"p_skey=x; skey=y", "skey", "y"},               // a longer name is another cookie
        {"p_skey=x", "skey", ""},
        {"a=1;skey=z;b=2", "skey", "z"},                 // no blank after the separator
        {"a=1; skey=; b=2", "skey", ""},
        {"a=b=c", "a", "b=c"},                           // the value runs to the next ';'
        {"SKEY=1", "skey", ""},                          // names keep their letter case
        {"", "skey", ""},
        {";;; ;", "skey", ""},
        {"skey", "skey", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CookieValue(QString::fromUtf8(c.cookies), QString::fromUtf8(c.name)), QString::fromUtf8(c.value))
            << c.cookies << " / " << c.name;

    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("c%1=%1").arg(i);
    EXPECT_EQ(CookieValue(many.join(QStringLiteral("; ")), u"c199"), QStringLiteral("199"));
    EXPECT_EQ(CookieValue(many.join(QStringLiteral("; ")), u"c200"), QString());
}

TEST(ReaderKit, HeaderValuesCannotAddLines)
{
    EXPECT_EQ(HeaderValue(u"http://a/\r\nX-Evil: 1"), QStringLiteral("http://a/X-Evil: 1"));
    EXPECT_EQ(HeaderValue(QStringLiteral("a\tb\x01\x7f" "c")), QStringLiteral("abc"));
    EXPECT_EQ(RefererLine(u"http://a/\n"), QStringLiteral("Referer: http://a/"));
    EXPECT_EQ(Unslashed(QStringLiteral("http:\\/\\/a\\/b")), QStringLiteral("http://a/b"));
}

TEST(ReaderKit, PagingGuardEndsRepeatsAndSpentBudgets)
{
    PagingGuard guard;
    EXPECT_TRUE(guard.Admit(QStringLiteral("page 1")));
    EXPECT_TRUE(guard.Admit(QStringLiteral("page 2")));
    EXPECT_FALSE(guard.Admit(QStringLiteral("page 2"))); // the site answers the same again
    EXPECT_EQ(guard.Pages(), 2);

    // An empty first page is a page like any other; an empty second one repeats it.
    PagingGuard empty;
    EXPECT_TRUE(empty.Admit(QString()));
    EXPECT_FALSE(empty.Admit(QString()));

    // Pages that always differ end with the budget.
    PagingGuard budget(5);
    int admitted = 0;
    while (budget.Admit(QString::number(admitted)) && admitted < 100)
        ++admitted;
    EXPECT_EQ(admitted, 5);
}
