// The cookie files: a Netscape or JSON file handed to --cookies, each line
// as the cookie store reads and writes it, and the Cookie header picked
// from what was read.
// Input: the file.

#include "FuzzInput.h"
#include "browsers/CookieFiles.h"
#include "net/CookieLines.h"

namespace {

bool Same(const NetCookie &a, const NetCookie &b)
{
    return a.domain == b.domain && a.includeSubdomains == b.includeSubdomains && a.path == b.path
        && a.secure == b.secure && a.httpOnly == b.httpOnly && a.expires == b.expires && a.name == b.name
        && a.value == b.value;
}

constexpr qint64 kNow = 1700000000;

// Letters, digits, '-' and '.', not starting with a dot.
bool IsHostName(const QString &domain)
{
    if (domain.isEmpty() || domain.startsWith(u'.'))
        return false;
    for (const QChar c : domain) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'.'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const CookieFileRead read = ReadCookieFile(WriteScratchFile(QStringLiteral("cookies.txt"), bytes), kNow);
    FUZZ_CHECK(read.format != CookieFileRead::Format::Unreadable, QString());
    for (const NetCookie &cookie : read.cookies)
        FUZZ_CHECK(cookie.expires <= 0 || cookie.expires > kNow, cookie.name); // <= 0: for this session
    CookieHeaderFor(read.cookies, QUrl(QStringLiteral("http://user.qzone.qq.com/123")), kNow);

    // A cookie the store wrote reads back as the same cookie.
    for (const QByteArray &line : bytes.split('\n')) {
        const std::optional<NetCookie> cookie = ParseCookieLine(line);
        if (!cookie)
            continue;
        const QByteArray written = FormatCookieLine(*cookie);
        // Only host names as sites have them: a "domain" starting with '#'
        // is written as a comment, one that still starts with a dot
        // ("..qq.com") loses it, a byte-order mark is dropped when it comes
        // to stand first.
        if (written.isEmpty() || !IsHostName(cookie->domain))
            continue;
        const std::optional<NetCookie> again = ParseCookieLine(written);
        FUZZ_CHECK(again && FormatCookieLine(*again) == written, QString::fromUtf8(written));
        const std::optional<NetCookie> third = ParseCookieLine(FormatCookieLine(*again));
        FUZZ_CHECK(third && Same(*third, *again), QString::fromUtf8(written));
    }
    return 0;
}
