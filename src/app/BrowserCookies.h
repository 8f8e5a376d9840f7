#pragma once

// The login browser and the fetcher share one cookie store: the core's. A
// cookie the browser's pages set reaches the core's store the moment it is
// set, one they remove leaves it, and the core's cookies are put into the
// browser before it opens a page.

#include "net/NetSession.h"

#include <QNetworkCookie>
#include <QUrl>

class QWebEngineProfile;

// The browser's form of a core cookie; origin receives the address a
// host-only cookie belongs to (empty for a domain cookie).
QNetworkCookie ToBrowserCookie(const NetCookie &cookie, QUrl *origin);
// The core's form of a cookie the browser reports (a leading dot on the
// domain means sub-domains match too).
NetCookie FromBrowserCookie(const QNetworkCookie &cookie);

// Keeps the profile's cookie store and the core's in step from now on.
void ConnectCookieStores(QWebEngineProfile *profile);
// Puts every cookie of the core's store into the profile.
void SeedBrowserCookies(QWebEngineProfile *profile);
