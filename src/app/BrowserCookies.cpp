/*
 * Converts cookies between the core's NetCookie and Qt's form and moves them both ways.
 * ConnectCookieStores carries the browser's additions and removals to the core as they happen;
 * SeedBrowserCookies copies the core's cookies into the browser once, as they are at the time of
 * the call.
 */
#include "BrowserCookies.h"

#include <QDateTime>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

QNetworkCookie ToBrowserCookie(const NetCookie &cookie, QUrl *origin)
{
    QNetworkCookie result(cookie.name.toUtf8(), cookie.value.toUtf8());
    result.setPath(cookie.path.isEmpty() ? QStringLiteral("/") : cookie.path);
    result.setSecure(cookie.secure);
    result.setHttpOnly(cookie.httpOnly);
    // Without an expiry above 0 the cookie gets no date and is a session cookie, which
    // FromBrowserCookie turns back into 0.
    if (cookie.expires > 0)
        result.setExpirationDate(QDateTime::fromSecsSinceEpoch(cookie.expires));
    if (cookie.includeSubdomains) {
        result.setDomain(u'.' + cookie.domain);
        if (origin)
            *origin = QUrl();
    } else {
        // A host-only cookie has no domain attribute; its origin names the host.
        if (origin)
            *origin = QUrl(QStringLiteral("%1://%2/").arg(
                cookie.secure ? QStringLiteral("https") : QStringLiteral("http"), cookie.domain));
    }
    return result;
}

NetCookie FromBrowserCookie(const QNetworkCookie &cookie)
{
    NetCookie result;
    QString domain = cookie.domain();
    // The leading dot becomes the flag: .example.com is kept as example.com with includeSubdomains
    // on, and ToBrowserCookie puts the dot back.
    result.includeSubdomains = domain.startsWith(u'.');
    if (result.includeSubdomains)
        domain.remove(0, 1);
    result.domain = domain;
    result.path = cookie.path().isEmpty() ? QStringLiteral("/") : cookie.path();
    result.secure = cookie.isSecure();
    result.httpOnly = cookie.isHttpOnly();
    result.expires = cookie.isSessionCookie() ? 0 : cookie.expirationDate().toSecsSinceEpoch();
    result.name = QString::fromUtf8(cookie.name());
    result.value = QString::fromUtf8(cookie.value());
    return result;
}

void ConnectCookieStores(QWebEngineProfile *profile)
{
    QWebEngineCookieStore *store = profile->cookieStore();
    // The profile is the context object, so both connections end when it is destroyed.
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded, profile,
                     [](const QNetworkCookie &cookie) { Net::AddCookie(FromBrowserCookie(cookie)); });
    QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, profile, [](const QNetworkCookie &cookie) {
        const NetCookie gone = FromBrowserCookie(cookie);
        Net::RemoveCookie(gone.domain, gone.path, gone.name);
    });
}

void SeedBrowserCookies(QWebEngineProfile *profile)
{
    QWebEngineCookieStore *store = profile->cookieStore();
    const QList<NetCookie> cookies = Net::Cookies();
    for (const NetCookie &cookie : cookies) {
        QUrl origin;
        const QNetworkCookie browserCookie = ToBrowserCookie(cookie, &origin);
        // With the stores connected, cookies set here come back through cookieAdded; the loop
        // walks its own copy of the list, which that cannot change.
        store->setCookie(browserCookie, origin);
    }
}
