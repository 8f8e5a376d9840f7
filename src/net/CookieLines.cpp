#include "net/CookieLines.h"

#include <algorithm>

namespace {

constexpr QByteArrayView kHttpOnlyPrefix = "#HttpOnly_";

bool IsTrue(QByteArrayView field)
{
    // The size is compared first because a view into the line has no terminator of its own, and a
    // longer field such as "TRUEX" must not pass.
    return field.size() == 4 && qstrnicmp(field.data(), "TRUE", 4) == 0;
}

bool Writable(const QString &field)
{
    return !field.contains(QLatin1Char('\t')) && !field.contains(QLatin1Char('\n'))
        && !field.contains(QLatin1Char('\r'));
}

bool PathMatches(const QString &cookiePath, const QString &requestPath)
{
    if (cookiePath.isEmpty() || cookiePath == QLatin1String("/"))
        return true;
    // Past this test, a request path of another size is longer than the cookie path, which keeps
    // the at() below in range.
    if (!requestPath.startsWith(cookiePath))
        return false;
    // "/a" goes with "/a", "/a/" and "/a/b", never with "/ab".
    return requestPath.size() == cookiePath.size() || cookiePath.endsWith(QLatin1Char('/'))
        || requestPath.at(cookiePath.size()) == QLatin1Char('/');
}

} // namespace

std::optional<NetCookie> ParseCookieLine(QByteArrayView line)
{
    while (!line.isEmpty() && (line.back() == '\r' || line.back() == '\n'))
        line.chop(1);
    NetCookie c;
    // Tested before the comment check, since this prefix starts with '#' too and such cookies
    // would otherwise be dropped as comments.
    if (line.startsWith(kHttpOnlyPrefix)) {
        c.httpOnly = true;
        line = line.sliced(kHttpOnlyPrefix.size());
    } else if (line.isEmpty() || line.front() == '#') {
        return std::nullopt;
    }
    QList<QByteArrayView> fields;
    qsizetype from = 0;
    for (;;) {
        const qsizetype tab = line.indexOf('\t', from);
        if (tab < 0) {
            fields.append(line.sliced(from));
            break;
        }
        fields.append(line.sliced(from, tab - from));
        from = tab + 1;
    }
    // A cookie without a value has six fields in some exports.
    if (fields.size() == 6)
        fields.append(QByteArrayView());
    // Empty fields count, and a tab inside the value makes an eighth field, so that line is
    // rejected.
    if (fields.size() != 7)
        return std::nullopt;

    QByteArrayView domain = fields[0];
    if (domain.startsWith('.'))
        domain = domain.sliced(1);
    bool numberOk = false;
    c.domain = QString::fromUtf8(domain).toLower();
    c.includeSubdomains = IsTrue(fields[1]);
    c.path = QString::fromUtf8(fields[2]);
    c.secure = IsTrue(fields[3]);
    c.expires = fields[4].toByteArray().toLongLong(&numberOk);
    c.name = QString::fromUtf8(fields[5]);
    c.value = QString::fromUtf8(fields[6]);
    if (!numberOk || c.domain.isEmpty() || c.name.isEmpty())
        return std::nullopt;
    if (c.path.isEmpty())
        c.path = QStringLiteral("/");
    return c;
}

QByteArray FormatCookieLine(const NetCookie &c)
{
    QString domain = c.domain.trimmed().toLower();
    bool sub = c.includeSubdomains;
    // A leading dot overrides a cleared flag: ".Example.com" is written as ".example.com" with
    // TRUE.
    if (domain.startsWith(QLatin1Char('.'))) {
        domain.remove(0, 1);
        sub = true;
    }
    if (domain.isEmpty() || c.name.isEmpty())
        return {};
    for (const QString *f : std::initializer_list<const QString *>{&domain, &c.path, &c.name, &c.value}) {
        if (!Writable(*f))
            return {};
    }
    QByteArray line;
    if (c.httpOnly)
        line += kHttpOnlyPrefix.toByteArray();
    if (sub)
        line += '.';
    line += domain.toUtf8();
    line += sub ? "\tTRUE\t" : "\tFALSE\t";
    line += (c.path.isEmpty() ? QStringLiteral("/") : c.path).toUtf8();
    line += c.secure ? "\tTRUE\t" : "\tFALSE\t";
    // A negative expiry becomes 0, which CookieMatches takes as no expiry; to expire a cookie,
    // pass a positive past time such as 1.
    line += QByteArray::number(std::max<qint64>(c.expires, 0));
    line += '\t';
    line += c.name.toUtf8();
    line += '\t';
    line += c.value.toUtf8();
    return line;
}

bool CookieMatches(const NetCookie &c, const QUrl &url, qint64 now)
{
    if (c.expires != 0 && c.expires <= now)
        return false;
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return false;
    const bool hostOk = host == c.domain
        || (c.includeSubdomains && host.endsWith(QLatin1Char('.') + c.domain));
    if (!hostOk)
        return false;
    if (c.secure && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return false;
    const QString path = url.path().isEmpty() ? QStringLiteral("/") : url.path();
    return PathMatches(c.path, path);
}

QString CookieHeaderFor(const QList<NetCookie> &cookies, const QUrl &url, qint64 now)
{
    QList<const NetCookie *> picked;
    for (const NetCookie &c : cookies) {
        if (CookieMatches(c, url, now))
            picked.append(&c);
    }
    // Stable, so cookies with equally long paths keep their order in the list.
    std::stable_sort(picked.begin(), picked.end(), [](const NetCookie *a, const NetCookie *b) {
        return a->path.size() > b->path.size();
    });
    QString text;
    for (const NetCookie *c : picked) {
        if (!text.isEmpty())
            text += QLatin1String("; ");
        text += c->name + QLatin1Char('=') + c->value;
    }
    return text;
}

namespace {

// What the cookie adds to a Cookie header: "name=value".
qsizetype HeaderBytes(const NetCookie &cookie)
{
    return cookie.name.toUtf8().size() + 1 + cookie.value.toUtf8().size();
}

} // namespace

bool CookieTooLarge(const NetCookie &cookie)
{
    return HeaderBytes(cookie) - 1 > kMaxCookieBytes;
}

bool CookieBudget::Take(const NetCookie &cookie)
{
    QString domain = cookie.domain.toLower();
    if (domain.startsWith(QLatin1Char('.')))
        domain.remove(0, 1);
    qsizetype &used = m_headerBytes[domain];
    const qsizetype more = HeaderBytes(cookie) + (used > 0 ? 2 : 0); // "; " between cookies
    if (CookieTooLarge(cookie) || used + more > kMaxCookieHeaderBytes) {
        ++m_refused;
        return false;
    }
    used += more;
    return true;
}
