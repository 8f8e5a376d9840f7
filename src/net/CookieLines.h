#pragma once

// Cookies as lines of a Netscape cookie file (the format libcurl's cookie
// engine reads and lists), and the rule that picks the cookies for a URL.

#include "net/NetSession.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QUrl>

#include <optional>

// "[#HttpOnly_]domain TAB TRUE|FALSE TAB path TAB TRUE|FALSE TAB expires TAB name TAB value".
// Comments, blank lines and malformed lines give nothing.
std::optional<NetCookie> ParseCookieLine(QByteArrayView line);
// The line for one cookie; empty when it cannot be written as one (no name
// or domain, or a tab or line break in a field).
QByteArray FormatCookieLine(const NetCookie &cookie);
// Whether the cookie goes with a request to url at time now (Unix seconds).
bool CookieMatches(const NetCookie &cookie, const QUrl &url, qint64 now);
// "name=value; name2=value2" of the cookies that match, longer paths first.
QString CookieHeaderFor(const QList<NetCookie> &cookies, const QUrl &url, qint64 now);

// Sizes no login needs: every request to a site carries its cookies, and a
// cookie of 100,000 characters stalls each one. A cookie whose name and value
// exceed kMaxCookieBytes (UTF-8) is refused, and so is one that would make
// its domain's Cookie header longer than kMaxCookieHeaderBytes.
inline constexpr qsizetype kMaxCookieBytes = 8 * 1024;
inline constexpr qsizetype kMaxCookieHeaderBytes = 32 * 1024;
bool CookieTooLarge(const NetCookie &cookie);

// The size rules over a set of cookies being loaded: Take says whether the
// next cookie may join, and counts the ones refused.
class CookieBudget
{
public:
    bool Take(const NetCookie &cookie);
    int Refused() const { return m_refused; }

private:
    QHash<QString, qsizetype> m_headerBytes; // by domain
    int m_refused = 0;
};
