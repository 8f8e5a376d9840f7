#pragma once

// The HTTP fetcher every reader and the worker pool use: a request object the
// caller fills in and a fetch object that holds the reply. On libcurl; every
// fetch shares the process's cookie store, DNS cache and connections.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

struct CUrlRequest {
    explicit CUrlRequest(QString url = {}, QString savePath = {}, quint32 timeoutMs = 20000)
        : url(std::move(url)), savePath(std::move(savePath)),
          readTimeoutMs(timeoutMs), connectTimeoutMs(timeoutMs)
    {
    }

    QString url;                   // absolute http or https URL
    QString verb = QStringLiteral("GET");
    QString headers;               // extra header lines, separated by "\r\n"
    QByteArray startMarker;        // only what follows it remains of the body
    QByteArray endMarker;          // the body is cut there and reading stops
    QByteArray retryMarker;        // FetchWithRetry refuses a body holding it
    QString savePath;              // when set, the body goes to this file
    // Downloads to a file: a fixed part file for this download. A transfer
    // that is cut keeps what came there (when the reply named a validator
    // and its length), and the next fetch of the same address asks only for
    // the rest. Empty: a part file of its own, removed on any failure.
    QString resumePath;
    QByteArray postBody;           // request body
    quint32 readTimeoutMs;         // longest stall of the body
    quint32 connectTimeoutMs;      // bound on everything up to the end of the request
    quint32 minSizeK = 0;          // smallest accepted body, KiB
    quint32 maxSizeK = 0;          // largest accepted body, KiB; 0: no limit
    quint32 minLength = 0;         // FetchWithRetry: bodies must be longer than this
    // Downloads to a file: the body must be a picture. A reply typed
    // text/html, or one whose body starts like HTML or XML, fails.
    bool pictureOnly = false;
    quint8 tries = 1;              // FetchWithRetry attempts
    quint8 retryDelaySec = 1;      // sleep after each refused or failed attempt
    // Polled while the transfer runs (from the fetching thread): true ends it
    // as failed ("stopped"), leaving no file. Net::StopAllFetches does the same
    // for every transfer.
    std::function<bool()> stopRequested;
    // Polled while the request waits for its host's turn or for the end of
    // a pause after a refusal: true ends the wait and the fetch ("stopped").
    // A transfer already running is not ended by it.
    std::function<bool()> stopWaiting;
};

struct CUrlSource {
    QString rawHeaders;     // status line and header lines, "\r\n"-separated
    QByteArray body;        // as received (still compressed when gzip is set)
    QByteArray startMarker; // the request's markers, for GetText
    QByteArray endMarker;
    bool gzip = false;      // rawHeaders contains "gzip"
    int status = 0;         // the final reply's status; 0 when none came
    QString finalUrl;       // where the final reply came from, after redirects
    QString error;          // why the fetch failed; empty when it did not
};

enum FetchFlag : int {
    FETCH_ALLOW_CACHE = 0x01, // FetchWithRetry inflates a gzip body before its checks
    FETCH_NO_RELOAD = 0x02,
    FETCH_MSIE_AGENT = 0x40,  // the second user agent
};

enum TextFlag : int {
    TEXT_INFLATE = 0x01,
    TEXT_UTF8 = 0x02,
    TEXT_CP51949 = 0x04,
    TEXT_BIG5 = 0x08,
    TEXT_DETECT_UTF8 = 0x10,
    TEXT_GBK_KEEP_NUL = 0x20,
};

// The most a page or reply may hold in memory, after inflation: a reply
// beyond it is a failure, and inflation stops there.
inline constexpr qint64 kMaxReplyBytes = qint64(64) * 1024 * 1024;

bool Fetch(CUrlSource &source, const CUrlRequest &request, int fetchFlags);
bool FetchWithRetry(const CUrlRequest &request, CUrlSource &source, int fetchFlags);
// The body as text. When it would inflate beyond kMaxReplyBytes the text is
// empty and *ok (when given) false.
QString GetText(const CUrlSource &source, int textFlags, bool *ok = nullptr);
// "name=value; name2=value2" for the URL from the shared store; empty when none.
QString GetCookie(const QString &url);
// The first IPv4 address as "%d.%d.%d.%d"; empty when it cannot be resolved.
QString ResolveHost(const QString &hostName);
// zlib/gzip inflation (window bits 47). complete is set when the stream
// ended. At most kMaxReplyBytes come out; tooLarge is set when the stream
// would give more (complete is clear then).
QByteArray Gunzip(const QByteArray &bytes, bool *complete = nullptr, bool *tooLarge = nullptr);
