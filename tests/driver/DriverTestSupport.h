#pragma once

// Shared pieces of the driver tests: the site simulator with the Qzone
// fixtures and its logged-in user.

#include "support/SiteHarness.h"

// The simulator with tests/fixtures/qzone, started once per process.
SiteSimulator &QzoneSite();
// Maps the process's own fetches to it and empties its request log.
void ResetQzoneSite();

// The cookies of a logged-in QQ user: uin o0010001, skey @AbCdE1234 (g_tk
// 1356624158). The skey is the first cookie of the string, and a p_skey
// follows it: the token must come from the cookie of exactly that name.
QString WriteQzoneCookieFile(const QString &dir);
inline constexpr char kQzoneToken[] = "1356624158";

// sorvane-cli against the Qzone site.
inline CliRun RunCli(const QString &workDir, const QStringList &args) { return RunCli(QzoneSite(), workDir, args); }
// The requests the Qzone site saw for host and path, in order.
inline QList<SimRequest> RequestsTo(const QString &host, const QString &path)
{
    return RequestsTo(QzoneSite(), host, path);
}
