// The code-page conversions, proved against glibc's iconv(3) as a second
// implementation, and their behaviour on broken input.

#include "text/TextToolkit.h"

#include "PrintQt.h"

#include <QList>

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>
#include <thread>
#include <vector>

namespace {

// iconv between UTF-16LE and a byte encoding, failing on anything it cannot
// convert exactly.
class Iconv
{
public:
    Iconv(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (m_cd != iconv_t(-1))
            iconv_close(m_cd);
    }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;

    bool IsValid() const { return m_cd != iconv_t(-1); }

    std::optional<QByteArray> Convert(QByteArray in) const
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        QByteArray out(in.size() * 4 + 16, Qt::Uninitialized);
        char *src = in.data();
        size_t srcLeft = size_t(in.size());
        char *dst = out.data();
        size_t dstLeft = size_t(out.size());
        if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1) || srcLeft != 0)
            return std::nullopt;
        out.truncate(out.size() - qsizetype(dstLeft));
        return out;
    }

private:
    iconv_t m_cd;
};

QByteArray Utf16Le(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QString FromUtf16Le(const QByteArray &bytes)
{
    return QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2);
}

struct Table {
    int codePage;
    const char *iconvName;
    int leadLow, leadHigh, trailLow, trailHigh;
    int duplicateCodes;
};

const Table kTables[] = {
    {CP_GBK, "GBK", 0x81, 0xFE, 0x40, 0xFE, 0},
    {CP_BIG5, "BIG5", 0xA1, 0xF9, 0x40, 0xFE, 8},
    {CP_EUCKR, "EUC-KR", 0xA1, 0xFE, 0xA1, 0xFE, 0},
};

// Every two-byte character of the table that iconv reads as one character
// of the Basic Multilingual Plane, with its bytes; every few hundred
// characters a run of ASCII with a NUL in it.
struct Sample {
    QString text;
    QByteArray bytes;
};

Sample TableCharacters(const Table &t, const Iconv &decoder)
{
    // Added to EUC-KR in 2002, after the Windows tables were made.
    const QByteArray kNotInWindowsTables("\xA2\xE8");
    const QByteArray ascii("ok\0 <a href=\"xyz\">\r\n", 20); // even: pairs stay aligned
    Sample s;
    for (int lead = t.leadLow; lead <= t.leadHigh; ++lead) {
        for (int trail = t.trailLow; trail <= t.trailHigh; ++trail) {
            QByteArray pair;
            pair.append(char(lead)).append(char(trail));
            const std::optional<QByteArray> unit = decoder.Convert(pair);
            if (!unit || unit->size() != 2 || pair == kNotInWindowsTables)
                continue;
            s.text += FromUtf16Le(*unit);
            s.bytes += pair;
            if (s.text.size() % 300 == 0) {
                s.text += QString::fromLatin1(ascii);
                s.bytes += ascii;
            }
        }
    }
    return s;
}

// Where two byte strings first differ, for a readable failure.
std::string FirstDifference(const QByteArray &a, const QByteArray &b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    if (i == a.size() && i == b.size())
        return "equal";
    return "differ at byte " + std::to_string(i) + ": " + a.mid(i, 8).toHex(' ').toStdString()
        + " / " + b.mid(i, 8).toHex(' ').toStdString();
}

// The two-byte units in which two encodings of the same text differ.
int DifferingPairs(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return -1;
    int pairs = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i) != b.at(i)) {
            ++pairs;
            i |= 1; // skip the rest of this pair (all pairs start at even offsets here)
        }
    }
    return pairs;
}

} // namespace

// Both directions against iconv over each code page's whole two-byte table.
// iconv maps fewer pairs than the Windows tables do (user-defined areas), so
// its table is the one walked.
TEST(CodePages, MatchIconvOnEveryCharacterOfTheTables)
{
    for (const Table &t : kTables) {
        SCOPED_TRACE(t.iconvName);
        const Iconv decoder("UTF-16LE", t.iconvName);
        const Iconv encoder(t.iconvName, "UTF-16LE");
        ASSERT_TRUE(decoder.IsValid() && encoder.IsValid());

        const Sample s = TableCharacters(t, decoder);
        ASSERT_GT(s.text.size(), 8000);
        EXPECT_EQ(FromCodePage(s.bytes, t.codePage), s.text);

        const QByteArray ours = ToCodePage(s.text, t.codePage);
        const std::optional<QByteArray> theirs = encoder.Convert(Utf16Le(s.text));
        ASSERT_TRUE(theirs.has_value());
        // Each side reads what the other wrote back to the same text.
        EXPECT_EQ(FromCodePage(*theirs, t.codePage), s.text);
        const std::optional<QByteArray> readBack = decoder.Convert(ours);
        ASSERT_TRUE(readBack.has_value()) << FirstDifference(ours, *theirs);
        EXPECT_EQ(FromUtf16Le(*readBack), s.text);
        // And both write the same codes, except for the eight box-drawing
        // characters Big5 holds twice: the Windows table writes their row-F9
        // codes, glibc their row-A2 ones; each reads both.
        EXPECT_EQ(DifferingPairs(ours, *theirs), t.duplicateCodes) << FirstDifference(ours, *theirs);
    }
}

TEST(CodePages, GbkIsCodePage936)
{
    // The euro sign is the one single byte above ASCII of code page 936;
    // GB18030 would write it as A2 E3.
    EXPECT_EQ(ToGbk(u"\u20AC"), QByteArray("\x80"));
    EXPECT_EQ(FromCodePage("\x80", CP_GBK), QStringLiteral("\u20AC"));
    EXPECT_EQ(ToGbk(u"\u4E2D\u6587"), QByteArray("\xD6\xD0\xCE\xC4"));
    EXPECT_EQ(ToGbk(u"abc"), QByteArray("abc"));
    EXPECT_EQ(ToGbk(u""), QByteArray());
}

TEST(CodePages, UnconvertibleCharactersBecomeQuestionMarks)
{
    // Thai, an emoji (a surrogate pair), a lone surrogate in the middle and
    // one at the very end.
    const QString text = QString::fromUtf16(u"a\u0E01b\U0001F600c") + QChar(0xDC00) + u'd'
        + QChar(0xD800);
    for (const int cp : {CP_GBK, CP_BIG5, CP_EUCKR})
        EXPECT_EQ(ToCodePage(text, cp), QByteArray("a?b?c?d?")) << cp;

    // Hangul syllables outside KS X 1001 have no EUC-KR form, only a Unified
    // Hangul one.
    EXPECT_EQ(ToCodePage(u"\uAC00\uAC02", CP_EUCKR), QByteArray("\xB0\xA1?"));
    EXPECT_EQ(ToCodePage(u"\u20AC", CP_EUCKR), QByteArray("\xA2\xE6"));
}

TEST(CodePages, EmbeddedNulsAreConverted)
{
    const QByteArray gbk("a\0\xD6\xD0\0b", 6);
    const QString text = QString::fromUtf16(u"a\0\u4E2D\0b", 5);
    EXPECT_EQ(FromCodePage(gbk, CP_GBK), text);
    EXPECT_EQ(ToGbk(text), gbk);

    const QByteArray utf8("a\0\xE4\xB8\xAD\0b", 7);
    EXPECT_EQ(FromCodePage(utf8, CP_UTF8), text);
    EXPECT_EQ(ToCodePage(text, CP_UTF8), utf8);

    EXPECT_EQ(FromCodePage(QByteArray("\0\0", 2), CP_BIG5), QString(2, QChar(0)));
    EXPECT_EQ(FromCodePage(QByteArray("\0", 1), CP_EUCKR), QString(1, QChar(0)));
}

// A lead byte at the end of the input is reported where it stands and is not
// carried into the next conversion.
TEST(CodePages, LoneLeadByteAtTheEnd)
{
    struct Case {
        int codePage;
        const char *lead;
        const char *trail; // with the lead, a valid character
        const char16_t *joined;
    } cases[] = {
        {CP_GBK, "\xB0", "\xA1", u"\u554A"},
        {CP_BIG5, "\xA4", "\x40", u"\u4E00"},
        {CP_EUCKR, "\xB0", "\xA1", u"\uAC00"},
        {CP_UTF8, "\xE4\xB8", "\xAD", u"\u4E2D"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codePage);
        const QString first = FromCodePage(QByteArray("a") + c.lead, c.codePage);
        ASSERT_GE(first.size(), 2);
        EXPECT_EQ(first.front(), u'a');
        for (qsizetype i = 1; i < first.size(); ++i)
            EXPECT_EQ(first.at(i), QChar(QChar::ReplacementCharacter));

        EXPECT_NE(FromCodePage(QByteArray(c.trail), c.codePage), QString::fromUtf16(c.joined));
        EXPECT_EQ(FromCodePage(QByteArray(c.lead) + c.trail, c.codePage), QString::fromUtf16(c.joined));
    }
    EXPECT_EQ(FromCodePage("\xB0", CP_GBK), QStringLiteral("\uFFFD"));
}

TEST(CodePages, BrokenPairsAndUnknownCodePages)
{
    // A lead byte followed by a byte that cannot trail: the lead is lost, the
    // other byte is read on its own.
    EXPECT_EQ(FromCodePage("\xB0\x0A" "b", CP_GBK), QStringLiteral("\uFFFD\nb"));
    EXPECT_EQ(FromCodePage("\xA4\x20" "b", CP_BIG5), QStringLiteral("\uFFFD b"));

    EXPECT_EQ(FromCodePage("abc", 1252), QString());
    EXPECT_EQ(ToCodePage(u"abc", 0), QByteArray());
    EXPECT_EQ(FromCodePage(QByteArrayView(), CP_GBK), QString());
}

TEST(CodePages, IsUtf8)
{
    struct Case {
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"", false},
        {"plain ascii", false},
        {"\xE4\xB8\xAD", true},
        {"a\xC3\xA9z", true},
        {"\xE4\xB8", false},         // cut short
        {"\xB8\xAD", false},         // continuation without a lead
        {"\xE4" "a\xAD", false},     // lead followed by ASCII
        {"\xF0\x9F\x98\x80", true},  // four bytes
        {"\xC0\x80", true},          // overlong forms pass the lead rule
        {"\xFC\x80\x80\x80\x80\x80", true},
        {"\xFE\x80\x80\x80\x80", true}, // FE and FF lead four continuations
        {"\xFF\x80\x80\x80", false},
        {"\xD6\xD0\xCE\xC4", false}, // GBK
        {QByteArray("\0\xE4\xB8\xAD", 4), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.bytes.toHex().toStdString();
}

// Conversions run on many threads at once (the transfer threads, the list
// thread); each call has its own converter.
TEST(CodePages, ConcurrentConversions)
{
    const QByteArray gbk = QByteArray("\xD6\xD0\xCE\xC4") .repeated(2000) + "\xB0";
    const QString expected = QStringLiteral("中文").repeated(2000) + QChar(QChar::ReplacementCharacter);
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                if (FromCodePage(gbk, CP_GBK) != expected || ToGbk(expected.chopped(1)) != gbk.chopped(1))
                    ++wrong;
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}
