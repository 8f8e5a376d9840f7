/*
 * Works out from a reply's status and raw headers how long to wait before a retry. BackoffWait
 * first drops replies that are no refusal, then follows a readable Retry-After, and otherwise uses
 * a doubling wait with random jitter. No count is kept here: the caller passes the number of
 * earlier refusals and the current time.
 */
#include "net/Backoff.h"

#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

namespace {

bool IsRefusal(int status)
{
    // 418 and 432 are what some sites answer a client they think a robot.
    return status == 429 || status == 418 || status == 432 || status == 503;
}

QString RetryAfterHeader(const QString &rawHeaders)
{
    static const QLatin1String kName("Retry-After:");
    const QStringList lines = rawHeaders.split(QLatin1String("\r\n"));
    for (const QString &line : lines) {
        if (line.startsWith(kName, Qt::CaseInsensitive))
            return line.mid(kName.size()).trimmed();
    }
    return {};
}

} // namespace

std::optional<qint64> RetryAfterSeconds(const QString &value, const QDateTime &now)
{
    const QString text = value.trimmed();
    bool isNumber = false;
    const qint64 seconds = text.toLongLong(&isNumber);
    if (isNumber)
        return seconds >= 0 ? std::optional<qint64>(seconds) : std::nullopt;
    // "Sun, 06 Nov 1994 08:49:37 GMT": the date form servers send. Qt's
    // RFC 2822 reader wants the zone as an offset.
    QString date = text;
    if (date.endsWith(QLatin1String(" GMT")) || date.endsWith(QLatin1String(" UTC")))
        date = date.chopped(4) + QLatin1String(" +0000");
    const QDateTime when = QDateTime::fromString(date, Qt::RFC2822Date);
    if (!when.isValid())
        return std::nullopt;
    return std::max<qint64>(0, now.secsTo(when));
}

std::optional<std::chrono::milliseconds> BackoffWait(int status, const QString &rawHeaders, int refusal,
                                                     const BackoffPolicy &policy, const QDateTime &now)
{
    if (status < 400)
        return std::nullopt;
    const QString retryAfter = RetryAfterHeader(rawHeaders);
    if (!IsRefusal(status) && retryAfter.isEmpty())
        return std::nullopt;
    // A missing or unreadable header gives nullopt and falls through to the doubling wait. Capping
    // before the multiplication keeps a huge value from overflowing.
    if (const std::optional<qint64> seconds = RetryAfterSeconds(retryAfter, now))
        return std::chrono::milliseconds(std::min<qint64>(*seconds, policy.retryAfterCapSec) * 1000);
    // With the default policy, refusal 0 gives 2000, 1 gives 4000, and 5 or more gives 64000.
    const qint64 base = std::min<qint64>(qint64(policy.firstMs) << std::min(refusal, 20), policy.capMs);
    const qint64 jitter = base / 4;
    // bounded() excludes its limit, hence the + 1: a base of 2000 yields 1500 to 2500. A base of
    // 64000 can reach 80000, so the cap is applied again below.
    const qint64 wait = jitter > 0 ? base - jitter + qint64(QRandomGenerator::global()->bounded(2 * jitter + 1)) : base;
    return std::chrono::milliseconds(std::min<qint64>(wait, policy.capMs));
}
