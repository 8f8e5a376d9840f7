#pragma once

// The process-wide network session behind every Fetch: libcurl's global
// state, the shared cookie store, DNS cache and connection cache, and the
// connect-to mapping. One per process (libcurl's global init is process-wide).
//
// A front end calls Net::Init once at start with the settings folder; until
// then (and in tests that never call it) fetches work with an empty cookie
// store that is never written to disk. Every function here is thread-safe.

#include "net/Backoff.h"
#include "net/HostGates.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

// One cookie of the shared store, in the terms of a Netscape cookie file.
struct NetCookie {
    QString domain;                 // host name without a leading dot
    bool includeSubdomains = false; // "domain=" was given: sub-domains match too
    QString path = QStringLiteral("/");
    bool secure = false;            // sent over https only
    bool httpOnly = false;
    qint64 expires = 0;             // Unix seconds; 0: a session cookie (this run only)
    QString name;
    QString value;
};

namespace Net {

// Binds the session to the settings folder: loads "cookies.txt" from it and
// from then on keeps the persistent cookies written there (Netscape format,
// mode 0600). Calling it again rebinds to another folder, dropping every
// cookie held so far. False when the folder's cookie file exists but cannot
// be read (the session still works, with an empty store). Cookies too large
// to send (CookieTooLarge and the header limit, net/CookieLines.h) are not
// loaded; refused, when given, receives their count. A cookie file others
// can read is made the user's own (mode 0600).
bool Init(const QString &settingsDir, int *refused = nullptr);
// The folder Init was given; empty before.
QString SettingsDir();

// ---- Cookies -------------------------------------------------------------

// Adds or replaces (same domain, path and name) one cookie. An expiry in the
// past removes the cookie. False for a cookie without a name or domain, or
// one too large to send.
bool AddCookie(const NetCookie &cookie);
// Adds the cookies of a Netscape cookies.txt (curl's and the browsers'
// export format, "#HttpOnly_" lines included). Returns how many were taken,
// or -1 when the file cannot be read; refused, when given, receives how many
// were too large to send.
int ImportCookieFile(const QString &path, int *refused = nullptr);
// Every unexpired cookie of the store, session cookies included.
QList<NetCookie> Cookies();
// Removes the cookie with this domain, path and name; false when none was held.
bool RemoveCookie(const QString &domain, const QString &path, const QString &name);
// Empties the store (and the cookie file once Init was called).
void ClearCookies();
// Writes the persistent cookies now when they changed since the last write.
// Fetch already does this after every reply that set a cookie.
bool FlushCookies();

// ---- Connect-to mapping --------------------------------------------------

// Entries "HOST:PORT:CONNECT-HOST:CONNECT-PORT" as libcurl's CURLOPT_CONNECT_TO
// takes them; empty HOST and PORT match every host and port, so
// "::127.0.0.1:8080" sends every request to a local server with the Host
// header and path unchanged. The mapping starts with the entries of the
// environment variable SORVANE_CONNECT_TO (comma-separated).
void AddConnectTo(const QString &entry);
// Replaces the whole mapping (the environment's entries too); empty clears it.
void SetConnectTo(const QStringList &entries);
QStringList ConnectTo();
// Whether entry has the form above (at least its three colons).
bool ConnectToEntryValid(const QString &entry);
// The first malformed entry of SORVANE_CONNECT_TO; nullopt when all are well
// formed. The front ends refuse to run with one: a test run that set it must
// never fall through to real name resolution.
std::optional<QString> MalformedConnectToInEnvironment();

// ---- Pacing and back-off -----------------------------------------------------

// The process's host gates: every Fetch passes the gate of its host first.
// Front ends set the pacing there (the site table's defaults, the extended
// settings, --sleep-request).
CHostGates &Gates();
// How refusals (429, 418, 432, 503, Retry-After) are waited out.
void SetBackoffPolicy(const BackoffPolicy &policy);
BackoffPolicy CurrentBackoffPolicy();
// Told of every pause a refusal starts: the host and the whole seconds it
// waits. Called on the fetching thread; one observer, an empty one ends it.
void SetBackoffObserver(std::function<void(const QString &host, int seconds)> observer);

// What pacing, back-off and resumed transfers did since the process started;
// a run reports the difference between its end and its start.
struct TransferCounts {
    qint64 pacedWaits = 0;   // requests that waited at their host's gate
    qint64 backoffs = 0;     // refusals waited out
    qint64 resumedBytes = 0; // bytes of finished downloads not fetched again thanks to a kept partial file
};
TransferCounts Counts();
TransferCounts CountsSince(const TransferCounts &start);

// ---- Shutdown ------------------------------------------------------------

// A closing program ends every running transfer: each running and later
// Fetch fails at once ("stopped") and leaves no file. ResumeFetches undoes it.
void StopAllFetches();
void ResumeFetches();
bool FetchesStopped();

// ---- Versions ------------------------------------------------------------

// The libcurl in use ("7.88.1") and the TLS library it was built with
// ("OpenSSL/3.0.11"); empty when libcurl does not say.
QString CurlVersion();
QString TlsVersion();

} // namespace Net
