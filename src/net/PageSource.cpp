#include "net/PageSource.h"

std::optional<QString> NetPageSource::Fetch(const QString &url, const PageOptions &options)
{
    return FetchPageFromNetwork(url, options);
}

std::optional<QString> FetchPageFromNetwork(const QString &url, const PageOptions &options)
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
    if (!options.postBody.isEmpty()) {
        request.verb = QStringLiteral("POST");
        request.postBody = options.postBody;
    }
    CUrlSource source;
    const bool fetched = options.tries > 1 ? FetchWithRetry(request, source, options.fetchFlags)
                                           : Fetch(source, request, options.fetchFlags);
    if (!fetched)
        return std::nullopt;
    bool ok = false;
    QString text = GetText(source, options.textFlags, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}
