/*
 * Checks how GetText turns a fetched source into text: which charset it decodes by, when it
 * inflates and trims, and how it reports a text too large to hold. Nothing is fetched here. Source
 * builds the value by hand, deriving the gzip flag from the header text, and the tests add markers
 * afterwards where trimming matters. A charset=GBK header outranks the flags.
 */
#include "NetTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

CUrlSource Source(const QByteArray &body, const QString &headers = QStringLiteral("HTTP/1.1 200 OK\r\n"))
{
    CUrlSource s;
    s.rawHeaders = headers;
    s.body = body;
    s.gzip = headers.contains(QLatin1String("gzip"));
    return s;
}

const QByteArray kUtf8 = QStringLiteral(u"相册").toUtf8();  // E7 9B B8 E5 86 8C
// Not valid UTF-8: CF opens a two-byte sequence, but E0 cannot continue one. The detecting case
// therefore has to fall back to GBK.
const QByteArray kGbk = QByteArray::fromHex("cfe0b2e1");     // 相册 in GBK
const QByteArray kBig5 = QByteArray::fromHex("acdbc3af");      // 相簿 in Big5
const QString kAlbum = QStringLiteral(u"相册");

} // namespace

TEST(GetText, CharsetChoiceFollowsHeaderThenFlagsInOrder)
{
    const QString gbkHeaders = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=GBK\r\n");
    const QString lowerGbk = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=gbk\r\n");
    struct Case {
        const char *what;
        QByteArray body;
        // Left empty where the headers should not matter; the loop then puts in a bare status
        // line.
        QString headers;
        // With TEXT_GBK_KEEP_NUL the text goes on past the NUL, but the NUL itself does not appear
        // in the result.
        int flags;
        QString expected;
    } cases[] = {
        {"charset=GBK ignores TEXT_UTF8", kGbk, gbkHeaders, TEXT_UTF8, kAlbum},
        {"charset=GBK stops at NUL", kGbk + '\0' + kGbk, gbkHeaders, TEXT_UTF8, kAlbum},
        {"charset=GBK keeps past NUL on request", kGbk + '\0' + kGbk, gbkHeaders, TEXT_GBK_KEEP_NUL,
         kAlbum + kAlbum},
        {"the header test is case-sensitive", kUtf8, lowerGbk, TEXT_UTF8, kAlbum},
        {"UTF-8", kUtf8, {}, TEXT_UTF8, kAlbum},
        {"UTF-8 wins over Big5", kUtf8, {}, TEXT_UTF8 | TEXT_BIG5, kAlbum},
        {"Big5", kBig5, {}, TEXT_BIG5, QStringLiteral(u"相簿")},
        {"detect: valid UTF-8", kUtf8, {}, TEXT_DETECT_UTF8, kAlbum},
        {"detect: else GBK", kGbk, {}, TEXT_DETECT_UTF8, kAlbum},
        {"no flag: GBK up to NUL", kGbk + '\0' + "x", {}, 0, kAlbum},
        {"entities decoded", "a&amp;b", {}, TEXT_UTF8, QStringLiteral("a&b")},
    };
    for (const Case &k : cases) {
        const CUrlSource s = Source(k.body, k.headers.isEmpty() ? QStringLiteral("HTTP/1.1 200 OK\r\n") : k.headers);
        EXPECT_EQ(GetText(s, k.flags), k.expected) << k.what;
    }
}

TEST(GetText, InflatesAndTrimsGzipBodiesWithTheMarkers)
{
    CUrlSource s = Source(SimCompress("<p><ul>one<ul>two</ul>rest"),
                          QStringLiteral("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n"));
    s.startMarker = "<ul>";
    s.endMarker = "</ul>";
    EXPECT_EQ(GetText(s, TEXT_INFLATE | TEXT_UTF8), QStringLiteral("two"));

    // Without TEXT_INFLATE the compressed bytes are read as they are.
    EXPECT_NE(GetText(s, TEXT_UTF8), QStringLiteral("two"));

    // A plain body was already trimmed by Fetch: GetText leaves it alone.
    CUrlSource plain = Source("kept <ul> as is</ul>");
    plain.startMarker = "<ul>";
    plain.endMarker = "</ul>";
    EXPECT_EQ(GetText(plain, TEXT_INFLATE | TEXT_UTF8), QStringLiteral("kept <ul> as is</ul>"));
}

TEST(GetText, ATextBeyondTheCapIsAFailureNotAPage)
{
    const QString gzipHeaders = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n");
    // Starts as true so that the call must clear it, and the next call must set it again.
    bool ok = true;
    EXPECT_TRUE(GetText(Source(GzipOfZeros(kMaxReplyBytes + 1), gzipHeaders), TEXT_INFLATE, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetText(Source(SimCompress("small page"), gzipHeaders), TEXT_INFLATE, &ok), QStringLiteral("small page"));
    EXPECT_TRUE(ok);
}
