#include "net/PageSource.h"

#include <QUrl>

namespace {

// A record of this many failures is enough to tell the user the cause.
constexpr qsizetype kKeptFailures = 20;

} // namespace

std::optional<QString> NetPageSource::Fetch(const QString &url, const PageOptions &options)
{
    std::optional<FetchFailure> failure;
    std::optional<QString> page = FetchPageFromNetwork(url, options, &failure);
    if (failure) {
        std::lock_guard lock(m_lock);
        // The newest are kept: the last failure of a run is the one a front
        // end names as the cause of an empty list.
        if (m_failures.size() >= kKeptFailures)
            m_failures.removeFirst();
        m_failures.append(*failure);
    }
    return page;
}

QList<FetchFailure> NetPageSource::Failures() const
{
    std::lock_guard lock(m_lock);
    return m_failures;
}

void NetPageSource::ClearFailures()
{
    std::lock_guard lock(m_lock);
    m_failures.clear();
}

std::optional<QString> FetchPageFromNetwork(const QString &url, const PageOptions &options,
                                            std::optional<FetchFailure> *failure)
{
    CUrlRequest request(url);
    request.headers = options.headers;
    request.startMarker = options.startMarker;
    request.endMarker = options.endMarker;
    request.retryMarker = options.retryMarker;
    request.minLength = options.minLength;
    request.tries = options.tries;
    request.retryDelaySec = options.retryDelaySec;
    request.readTimeoutMs = options.timeoutMs;
    request.connectTimeoutMs = options.connectTimeoutMs;
    request.stopRequested = options.stopRequested;
    request.stopWaiting = options.stopWaiting;
    if (!options.postBody.isEmpty()) {
        request.verb = QStringLiteral("POST");
        request.postBody = options.postBody;
    }
    CUrlSource source;
    const bool fetched = options.tries > 1 ? FetchWithRetry(request, source, options.fetchFlags)
                                           : Fetch(source, request, options.fetchFlags);
    if (options.finalUrl)
        *options.finalUrl = source.finalUrl;
    bool ok = fetched;
    QString text;
    if (fetched) {
        text = GetText(source, options.textFlags, &ok);
        if (!ok)
            source.error = QStringLiteral("the reply is too large");
    }
    // A page with an error status is still the site's answer, but it is why
    // a list may stay empty.
    if (failure && (!ok || source.status >= 400)) {
        const QString why = ok ? QStringLiteral("HTTP %1").arg(source.status) : source.error;
        *failure = FetchFailure{QUrl(url.trimmed()).host(), source.status, why};
    }
    if (!ok)
        return std::nullopt;
    return text;
}
