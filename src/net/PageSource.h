#pragma once

// Where the readers' pages come from: the network, or (for the fuzzers and
// tests that drive a reader without a server) any text a program hands in.
// The core holds one; every page a reader reads passes through it.

#include "net/Fetcher.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

// How one page is requested and read. The defaults are a reader's usual
// request: GET, 20 s, one attempt, the reply inflated and read as UTF-8.
struct PageOptions {
    QString headers;                // header lines, "\r\n"-separated
    int textFlags = TEXT_INFLATE | TEXT_UTF8;
    QByteArray startMarker;         // only what follows it is kept
    QByteArray endMarker;           // reading stops there
    QByteArray retryMarker;         // with tries > 1: a reply holding it is refused
    quint32 minLength = 0;          // with tries > 1: shorter replies are refused
    quint8 tries = 1;               // more than 1: FetchWithRetry
    quint8 retryDelaySec = 1;
    quint32 timeoutMs = 20000;      // read time-out
    quint32 connectTimeoutMs = 20000;
    int fetchFlags = 0;             // FetchFlag bits
    QByteArray postBody;            // non-empty: a POST with this body
    std::function<bool()> stopRequested; // polled while the reply arrives
    std::function<bool()> stopWaiting;   // polled while the request waits for its host (CUrlRequest)
    // When given: set to the address the reply came from after redirects
    // (empty when no reply came, or the source does not know).
    QString *finalUrl = nullptr;
};

// A page request that failed, or that a site answered with an error
// status: what a front end tells the user when nothing could be listed.
struct FetchFailure {
    QString host;
    int status = 0;  // the HTTP status; 0 when no reply came
    QString error;   // the fetcher's reason ("timed out", "HTTP 404", ...)
};

class IPageSource
{
public:
    virtual ~IPageSource() = default;
    // The page's text; nullopt when the request failed (no reply, an HTTP
    // error, every attempt refused).
    virtual std::optional<QString> Fetch(const QString &url, const PageOptions &options) = 0;
    // The failures since the last ClearFailures (the latest ones of them),
    // oldest first.
    virtual QList<FetchFailure> Failures() const { return {}; }
    virtual void ClearFailures() {}
};

// The network through the fetcher: what every front end uses. Any thread
// may call it.
class NetPageSource : public IPageSource
{
public:
    std::optional<QString> Fetch(const QString &url, const PageOptions &options) override;
    QList<FetchFailure> Failures() const override;
    void ClearFailures() override;

private:
    mutable std::mutex m_lock;
    QList<FetchFailure> m_failures;
};

// One page from the network without a core (the update check). A failed
// request, or a reply with an error status (the page is still given), is
// described in *failure when it is given.
std::optional<QString> FetchPageFromNetwork(const QString &url, const PageOptions &options = {},
                                            std::optional<FetchFailure> *failure = nullptr);
