#pragma once

// What the fetcher and the cookie store need from the process-wide session.
// Not for callers outside src/net.

#include "net/CurlHandles.h"

#include <QString>

namespace Net::Internal {

// The share every easy handle binds to (cookies, DNS, TLS sessions).
// Initialises libcurl's global state on first use.
CURLSH *Share();
// An easy handle bound to the share, for reading or changing the cookies.
CurlEasy NewShareHandle();
// The connect-to entries as a libcurl list; empty when there are none.
CurlSlist ConnectToList();
// This thread's multi handle. It keeps the thread's idle connections for
// reuse by the next fetch on the same thread.
CURLM *ThreadMulti();

// The figures of Net::Counts.
void CountPacedWait();
void CountBackoff(const QString &host, int seconds); // tells the observer too
void CountResumedBytes(qint64 bytes);

// Writes the persistent cookies when they changed (no-op before Init).
bool PersistCookies();
// Re-reads the cookie file of the settings folder into an emptied store,
// without the cookies too large to send (counted in refused, and dropped from
// the file), and makes the file the user's own when others could read it.
bool LoadCookieFile(const QString &settingsDir, int *refused = nullptr);

} // namespace Net::Internal
