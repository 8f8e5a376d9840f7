/*
 * Binds the general simulator helpers to the Qzone fixture and writes the cookie file of its
 * logged-in user, one cookie per line with seven tab-separated fields, as in the Netscape cookie
 * format.
 */
#include "DriverTestSupport.h"

SiteSimulator &QzoneSite()
{
    return FixtureSite(QStringLiteral("qzone"));
}

void ResetQzoneSite()
{
    UseSite(QStringLiteral("qzone"));
}

QString WriteQzoneCookieFile(const QString &dir)
{
    return WriteCookieFile(dir, {
                                    QStringLiteral(".qq.com\tTRUE\t/\tFALSE\t0\tskey\t@AbCdE1234"),
                                    QStringLiteral(".qq.com\tTRUE\t/\tFALSE\t0\tp_skey\tnot-the-skey"),
                                    QStringLiteral(".qq.com\tTRUE\t/\tFALSE\t0\tuin\to0010001"),
                                    QStringLiteral(".qq.com\tTRUE\t/\tFALSE\t0\tpgv_pvid\t4711"),
                                });
}
