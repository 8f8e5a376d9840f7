#pragma once

// When a host refuses a request for being asked too often: the replies that
// mean it (429, 418, 432, 503, or an error reply with Retry-After) and how
// long the host is left alone before the same request goes again.

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

struct BackoffPolicy {
    int tries = 5;               // refusals of one request that are waited out; the next one stands
    int firstMs = 2000;          // the first wait without Retry-After; it doubles each time ...
    int capMs = 64000;           // ... up to this
    int retryAfterCapSec = 600;  // the most a Retry-After is followed
};

// Retry-After as seconds from now: delta seconds, or an HTTP date (past
// dates give 0). nullopt when the value is neither.
std::optional<qint64> RetryAfterSeconds(const QString &value, const QDateTime &now);

// The wait a reply asks for before its request is sent again: nullopt when
// it is no refusal. refusal counts the refusals of this request before this
// one (0 for the first). Without Retry-After the wait grows exponentially
// from firstMs with a quarter of jitter either way, capped.
std::optional<std::chrono::milliseconds> BackoffWait(int status, const QString &rawHeaders, int refusal,
                                                     const BackoffPolicy &policy, const QDateTime &now);
