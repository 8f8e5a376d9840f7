// The marker operations, the escape decoders and the shared utilities of the
// text toolkit.

#include "text/TextToolkit.h"

#include "PrintQt.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString S(const char16_t *text) { return QString::fromUtf16(text); }

} // namespace

TEST(Markers, CutBetween)
{
    // CUT_CONSUME removes the text through the start marker only, so the end marker stays:
    // "a<b>c<d>" becomes "b>c<d>". It does so even when the end marker is missing and the value is
    // empty. CUT_TO_END then gives the rest of the text as the value. With equal markers, as in
    // "'a'b'", the closing quote left behind would serve the next cut as an opening one.
    struct Case {
        const char16_t *text, *start, *end;
        int flags;
        const char16_t *value, *after;
    } cases[] = {
        {u"a<b>c<d>", u"<", u">", 0, u"b", u"a<b>c<d>"},
        {u"a<b>c<d>", u"<", u">", CUT_CONSUME, u"b", u"b>c<d>"},
        {u"x=1", u"x=", u";", 0, u"", u"x=1"},
        {u"x=1", u"x=", u";", CUT_TO_END, u"1", u"x=1"},
        {u"x=1", u"x=", u";", CUT_CONSUME, u"", u"1"},
        {u"x=1", u"x=", u";", CUT_CONSUME | CUT_TO_END, u"1", u"1"},
        // A missing start marker changes nothing, whatever the flags.
        {u"abc", u"z", u"c", 0, u"", u"abc"},
        {u"abc", u"z", u"c", CUT_CONSUME | CUT_TO_END, u"", u"abc"},
        {u"", u"<", u">", CUT_CONSUME | CUT_TO_END, u"", u""},
        // The end marker is searched only after the start marker.
        {u">a<b>", u"<", u">", 0, u"b", u">a<b>"},
        {u"'a'b'", u"'", u"'", CUT_CONSUME, u"a", u"a'b'"},
        {u"aaa", u"aa", u"a", CUT_CONSUME, u"", u"a"},
        {u"<>", u"<", u">", CUT_CONSUME, u"", u">"},
        // Empty markers count as missing.
        {u"a<b", u"", u">", CUT_CONSUME | CUT_TO_END, u"", u"a<b"},
        {u"a<b", u"<", u"", 0, u"", u"a<b"},
        {u"a<b", u"<", u"", CUT_CONSUME | CUT_TO_END, u"b", u"b"},
    };
    for (const Case &c : cases) {
        QString text = S(c.text);
        // An empty value can mean a missing marker or an empty stretch, as in "<>", so the text
        // left over is checked as well.
        EXPECT_EQ(CutBetween(text, c.start, c.end, c.flags), S(c.value))
            << "text " << text.toStdString() << " flags " << c.flags;
        EXPECT_EQ(text, S(c.after));
    }
}

TEST(Markers, SkipPastTruncateAtTextBefore)
{
    // The position is where the marker stood in the original text, or -1 when it is missing or
    // empty. The flag decides whether the marker goes too: "x ab: 12" gives 2 either way, but
    // leaves " 12" or "ab: 12".
    struct Case {
        const char16_t *text, *marker;
        bool include;
        qsizetype position;
        const char16_t *after;
    } skips[] = {
        {u"ab: 12", u"ab:", true, 0, u" 12"},
        {u"ab: 12", u"ab:", false, 0, u"ab: 12"},
        {u"x ab: 12", u"ab:", true, 2, u" 12"},
        {u"x ab: 12", u"ab:", false, 2, u"ab: 12"},
        {u"abc", u"z", true, -1, u"abc"},
        {u"abc", u"", true, -1, u"abc"},
        {u"", u"a", true, -1, u""},
    };
    for (const Case &c : skips) {
        QString text = S(c.text);
        EXPECT_EQ(SkipPast(text, c.marker, c.include), c.position) << text.toStdString();
        EXPECT_EQ(text, S(c.after));
    }

    // The two differ when the marker is missing: TruncateAt keeps the whole text, while TextBefore
    // gives an empty one.
    struct Cut {
        const char16_t *text, *marker;
        qsizetype position;
        const char16_t *truncated, *before;
    } cuts[] = {
        {u"a/b/c", u"/", 1, u"a", u"a"},
        {u"/abc", u"/", 0, u"", u""},
        {u"abc", u"z", -1, u"abc", u""},
        {u"abc", u"", -1, u"abc", u""},
    };
    for (const Cut &c : cuts) {
        QString text = S(c.text);
        // TextBefore must leave its argument untouched, so it runs first; TruncateAt then shortens
        // the same string.
        EXPECT_EQ(TextBefore(text, c.marker), S(c.before));
        EXPECT_EQ(text, S(c.text));
        EXPECT_EQ(TruncateAt(text, c.marker), c.position);
        EXPECT_EQ(text, S(c.truncated));
    }
}

TEST(Markers, CountOfAndSplitBy)
{
    // The count is that of the separators, so "|a||b|" has 4 and falls into five pieces, the empty
    // ones included. Without a separator the list is empty and does not hold the whole text.
    struct Case {
        const char16_t *text, *separator;
        qsizetype count;
        QStringList pieces;
    } cases[] = {
        {u"|a||b|", u"|", 4, {"", "a", "", "b", ""}},
        {u"abc", u"|", 0, {}},
        {u"a--b", u"--", 1, {"a", "b"}},
        // Non-overlapping, left to right.
        {u"aaa", u"aa", 1, {"", "a"}},
        {u"aaaa", u"aa", 2, {"", "", ""}},
        {u"", u"|", 0, {}},
        {u"abc", u"", 0, {}},
    };
    for (const Case &c : cases) {
        const QString text = S(c.text);
        EXPECT_EQ(CountOf(text, c.separator), c.count) << text.toStdString();
        // The leftover entry shows that SplitBy clears the list, even when it finds nothing to
        // split.
        QStringList pieces{QStringLiteral("left over")};
        EXPECT_EQ(SplitBy(text, c.separator, pieces), c.count);
        EXPECT_EQ(pieces, c.pieces) << text.toStdString();
    }
}

// A reader walks a whole page: a few megabytes and a hundred thousand items,
// with every operation that advances through it.
TEST(Markers, WalkThroughALargePage)
{
    // An item with a five-digit number takes 28 characters, so the page has about 2.8 million. No
    // time is asserted, but an operation that copied the remaining page at each step would make
    // this test crawl.
    constexpr int kItems = 100000;
    QString page;
    for (int i = 0; i < kItems; ++i)
        page += QStringLiteral("<li id=\"%1\">名字%1</li>\n").arg(i);

    QString walk = page;
    int found = 0;
    // Each cut leaves the text starting at the id just read, and the next search goes on from
    // there. No id is empty, so an empty value means that the markers have run out.
    for (QString id = CutBetween(walk, u"id=\"", u"\"", CUT_CONSUME); !id.isEmpty();
         id = CutBetween(walk, u"id=\"", u"\"", CUT_CONSUME)) {
        ASSERT_EQ(id, QString::number(found));
        ++found;
    }
    EXPECT_EQ(found, kItems);

    QString skip = page;
    int skipped = 0;
    // Relies on the default third argument dropping the marker. If the marker stayed, each further
    // call would find it at position 0 and the loop would not end.
    while (SkipPast(skip, u"</li>") >= 0)
        ++skipped;
    EXPECT_EQ(skipped, kItems);
    EXPECT_EQ(skip, QStringLiteral("\n"));

    QStringList pieces;
    EXPECT_EQ(SplitBy(page, u"<li ", pieces), kItems);
    // The first piece is the empty text before the first "<li ", hence one more piece than items.
    EXPECT_EQ(pieces.size(), kItems + 1);
    EXPECT_EQ(CutBetween(pieces.last(), u">", u"<"), QStringLiteral("名字%1").arg(kItems - 1));
}

TEST(Decoders, UnescapeUnicode)
{
    struct Case {
        const char16_t *in, *out;
    } cases[] = {
        {u"\\u4e2d\\u6587ok", u"\u4E2D\u6587ok"},
        {u"\\u4E2D", u"\u4E2D"},
        {u"a\\u12", u"a12"},
        {u"x\\u004", u"x004"},
        {u"plain", u"plain"},
        {u"\\u", u""},
        {u"\\u\\u0041", u"A"},
        {u"\\\\u0041", u"\\A"},
        {u"\\u0041BC", u"ABC"},
        // Parsing stops at the first non-digit; the four units are used up.
        {u"\\u4ezz!", u"\u004E!"},
        {u"\\U4e2d", u"\\U4e2d"},
        // Each half of a surrogate pair is its own escape.
        {u"\\uD83D\\uDE00", u"\U0001F600"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UnescapeUnicode(S(c.in)), S(c.out)) << S(c.in).toStdString();

    // With no hex digit at all the value is 0, and the result holds a real NUL, which S() could
    // not express.
    EXPECT_EQ(UnescapeUnicode(QStringLiteral("\\uzzzz")), QString(1, QChar(0)));
}

namespace {

// The entity decoding as the seven replacements one after the other.
QString SevenReplacements(QString text)
{
    // The order decides the result. "&amp;lt;" turns into "&lt;" in the second step and into "<"
    // in the third, but "&amp;quot;" stops at "&quot;" because the quotes were done first. Each
    // step scans once, so "&amp;amp;" ends as "&amp;".
    static const std::pair<const char16_t *, const char16_t *> kSteps[] = {
        {u"&quot;", u"\""}, {u"&amp;", u"&"}, {u"&lt;", u"<"}, {u"&gt;", u">"},
        {u"&nbsp;", u" "}, {u"&hellip;", u"\u2026"}, {u"&#39;", u"'"},
    };
    for (const auto &[from, to] : kSteps)
        text.replace(QString::fromUtf16(from), QString::fromUtf16(to));
    return text;
}

} // namespace

TEST(Decoders, DecodeHtmlEntities)
{
    struct Case {
        const char16_t *in, *out;
    } cases[] = {
        {u"&amp;lt;", u"<"},
        {u"&quot;a&quot;", u"\"a\""},
        {u"&nbsp;&hellip;&#39;&gt;", u" \u2026'>"},
        {u"&amp;amp;", u"&amp;"},
        {u"&amp;quot;", u"&quot;"},
        {u"&amp;&lt;", u"&<"},
        {u"&copy;&#40;&LT;", u"&copy;&#40;&LT;"},
        {u"a & b &lt", u"a & b &lt"},
        {u"", u""},
    };
    for (const Case &c : cases) {
        QString text = S(c.in);
        DecodeHtmlEntities(text);
        EXPECT_EQ(text, S(c.out)) << S(c.in).toStdString();
    }

    // The one-pass decoder against the seven replacements on texts made of
    // entity fragments, where the order of the replacements matters.
    static const char *const kTokens[] = {"&", "amp;", "lt;", "gt;", "quot;", "nbsp;", "hellip;",
                                          "#39;", "a", ";", "&amp;", "&lt;", "&q", "uot;"};
    // A fixed seed keeps the 3000 texts the same on each run. One to eight fragments are joined,
    // so entities also form across them: "&", "amp;" and "lt;" make "&amp;lt;", which must decode
    // to "<".
    QRandomGenerator random(2024);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = random.bounded(1, 9);
        for (int i = 0; i < length; ++i)
            text += QLatin1String(kTokens[random.bounded(int(std::size(kTokens)))]);
        QString decoded = text;
        DecodeHtmlEntities(decoded);
        ASSERT_EQ(decoded, SevenReplacements(text)) << text.toStdString();
    }
}

TEST(Decoders, StripTags)
{
    // An empty "<>" ends the stripping, so tags after it survive while those before it are gone.
    // Nothing checks that a body looks like a tag: "1<2 and 3>2" loses "<2 and 3>" and leaves
    // "12". A "<" without a ">" stays.
    struct Case {
        const char16_t *in, *out;
    } cases[] = {
        {u"<b>x</b><i>y", u"xy"},
        {u"a<>b<i>c", u"a<>b<i>c"},
        {u"x<br/>y<br/>z<p>", u"xyz"},
        {u"a<b", u"a<b"},
        {u"plain", u"plain"},
        // Bodies run from each "<" to the next ">".
        {u"<a<b>c", u"c"},
        {u"1<2 and 3>2", u"12"},
        // Tags after an empty one stay.
        {u"<b>x<>y<i>z</i>", u"x<>y<i>z</i>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StripTags(S(c.in)), S(c.out)) << S(c.in).toStdString();
}

TEST(Decoders, ReplacePairs)
{
    // When the second list has no "|", the whole first text is one literal: "a|b" to "1" changes
    // "a|bc" into "1c" but leaves "abc" alone. Pairs with an empty search text are skipped. In the
    // last case "abc" becomes "cbc", then "cac", then "bab".
    struct Case {
        const char16_t *text, *from, *to, *out;
    } cases[] = {
        {u"abc", u"a|b", u"1|2", u"12c"},
        {u"a|bc", u"a|b", u"1", u"1c"},
        {u"abc", u"a|b", u"1", u"abc"},
        {u"abc", u"", u"x", u"abc"},
        {u"abc", u"b", u"", u"ac"},
        {u"abc", u"|b", u"X|Y", u"aYc"},
        {u"x", u"|", u"|", u"x"},
        // The pairs apply in order, each to the result of the one before.
        {u"abc", u"a|b|c", u"c|a|b", u"bab"},
    };
    for (const Case &c : cases) {
        QString text = S(c.text);
        ReplacePairs(text, S(c.from), S(c.to));
        EXPECT_EQ(text, S(c.out)) << S(c.text).toStdString() << " / " << S(c.from).toStdString();
    }
}

TEST(Decoders, UrlDecode)
{
    // The text first becomes GBK bytes, the escapes are put in as bytes, and the result is read as
    // UTF-8 or GBK according to the flag. A malformed or cut-off escape ends the text, so
    // "ab%2xcd" gives "ab". A plus sign is not turned into a blank.
    struct Case {
        const char16_t *in;
        bool utf8;
        const char16_t *out;
    } cases[] = {
        {u"%E4%B8%AD", true, u"\u4E2D"},
        {u"%e4%b8%ad", true, u"\u4E2D"},
        {u"%D6%D0%CE%C4", false, u"\u4E2D\u6587"},
        {u"%zz1", true, u""},
        {u"abc%", false, u"abc"},
        {u"abc%4", false, u"abc"},
        {u"ab%2xcd", false, u"ab"},
        {u"a+b%20c", false, u"a+b c"},
        {u"\u4E2D%41", false, u"\u4E2DA"},
        // A character GBK cannot hold is already '?' before decoding.
        {u"\u0E01%41", true, u"?A"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UrlDecode(S(c.in), c.utf8), S(c.out)) << S(c.in).toStdString();

    // The limit of 1023 counts decoded characters: the second input is 6000 characters long and
    // still yields 1023.
    EXPECT_EQ(UrlDecode(QString(2000, u'a'), false), QString(1023, u'a'));
    EXPECT_EQ(UrlDecode(QStringLiteral("%41").repeated(2000), true), QString(1023, u'A'));
}

TEST(Utilities, RandomFraction)
{
    // The digit before the point may be 1, since the largest draw gives exactly one. The line feed
    // is part of the text.
    const QRegularExpression shape(QStringLiteral("^[01]\\.\\d{16}\\n$"));
    EXPECT_TRUE(shape.match(RandomFraction()).hasMatch()) << RandomFraction().toStdString();

    // One draw of the linear congruential generator seeded with the second.
    EXPECT_EQ(RandomFractionFor(0), QStringLiteral("0.0011597033600879\n"));
    // The values are whole draws divided by 32767: 38/32767 for second 0, 41/32767 here, and
    // 32767/32767 for second 30091.
    EXPECT_EQ(RandomFractionFor(1), QStringLiteral("0.0012512588885159\n"));
    EXPECT_EQ(RandomFractionFor(1700000000), QStringLiteral("0.8686178167058320\n"));
    EXPECT_EQ(RandomFractionFor(30091), QStringLiteral("1.0000000000000000\n"));
    // The result depends on the second alone, so two calls within the same second give the same
    // text.
    EXPECT_EQ(RandomFractionFor(1700000000), RandomFractionFor(1700000000));
    EXPECT_NE(RandomFractionFor(1700000000), RandomFractionFor(1700000001));
}

TEST(Utilities, WriteUtf16File)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The "<missing>" text keeps a file that could not be opened apart from an empty one.
    const auto contents = [&](const QString &name) {
        QFile file(QDir(dir.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };

    // The length is explicit because the zero bytes would otherwise end the literal early.
    const QByteArray utf16("a\0b\0", 4);
    EXPECT_TRUE(WriteUtf16File(dir.path(), QStringLiteral("log.err"), utf16));
    // The function puts the byte order mark FF FE in front, so 4 bytes become 6. The literal is
    // split because "\xFEa" would be read as one longer hex escape.
    EXPECT_EQ(contents(QStringLiteral("log.err")), QByteArray("\xFF\xFE" "a\0b\0", 6));

    // A later dump replaces the earlier, longer one.
    EXPECT_TRUE(WriteUtf16File(dir.path() + u'/', QStringLiteral("log.err"), QByteArray("c\0", 2)));
    // Four bytes, not six, show that the old content was cut off. The folder was also given with a
    // trailing slash this time.
    EXPECT_EQ(contents(QStringLiteral("log.err")), QByteArray("\xFF\xFE" "c\0", 4));

    // An empty name falls back to "1.txt", and empty data still writes the mark.
    EXPECT_TRUE(WriteUtf16File(dir.path(), QString(), {}));
    EXPECT_EQ(contents(QStringLiteral("1.txt")), QByteArray("\xFF\xFE"));

    // An empty folder is refused, and a folder that does not exist is reported as a failure rather
    // than created.
    EXPECT_FALSE(WriteUtf16File(QString(), QStringLiteral("log.err"), utf16));
    EXPECT_FALSE(WriteUtf16File(dir.path() + QStringLiteral("/missing"), QStringLiteral("log.err"), utf16));
}
