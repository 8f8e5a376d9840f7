// The fetcher on libcurl. Each Fetch runs one easy handle on the calling
// thread's multi handle (which keeps idle connections for the next fetch on
// that thread) and binds it to the session's share, so every fetch sends and
// receives the one cookie store. Driving the transfer through curl_multi_poll
// lets the fetcher enforce its own time-out rules exactly: one bound on
// everything up to the first byte of the reply, one bound on each stall of
// the body.

#include "net/Fetcher.h"
#include "net/Backoff.h"
#include "net/CookieLines.h"
#include "net/Inflater.h"
#include "net/NetSession.h"
#include "net/PartFile.h"
#include "net/SessionPrivate.h"
#include "text/TextToolkit.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

namespace {

constexpr char kDefaultAgent[] =
    "Mozilla/5.0 (Windows NT 5.1) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/38.0.2125.104 Safari/537.36";
constexpr char kMsieAgent[] =
    "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1; Trident/4.0; SLCC2; .NET CLR 2.0.50727; "
    ".NET CLR 3.5.30729; .NET CLR 3.0.30729; .NET4.0C; .NET4.0E)";

constexpr long kReadBufferSize = 102400;
constexpr long kMaxRedirects = 20;
// How often a waiting transfer looks at its stop flags.
constexpr int kPollSliceMs = 100;

using Clock = std::chrono::steady_clock;

enum class EndReason {
    None,
    EndMarker,  // the wanted part has arrived: success
    SizeWindow, // announced or received body outside minSizeK..maxSizeK
    TooLarge,   // a page beyond kMaxReplyBytes
    HttpError,  // an error status on a download to a file
    NotAPicture, // a page where a picture was asked for
    BadEncoding, // a damaged encoded (gzip) body of a download to a file
    FileError,
    Stopped,
    ResumeRefused, // the reply does not go on where the kept part file ends
};

// State shared by the callbacks of one transfer.
struct Transfer {
    Transfer(CUrlSource &s, const CUrlRequest &r) : source(s), request(r) {}

    CUrlSource &source;
    const CUrlRequest &request;
    PartFile *file = nullptr; // set for downloads to a file
    qint64 minBytes = 0;
    qint64 maxBytes = 0; // 0: no limit
    // A download to a file that the server sent encoded lands inflated.
    std::unique_ptr<CInflater> inflater;
    // The first bytes of a picture-only download, until they are judged.
    QByteArray head;
    bool headJudged = false;
    // A resumed download: the bytes the part file held when the Range went
    // out, and whether the reply goes on from them.
    qint64 resumeFrom = 0;
    bool appending = false;

    int status = 0;
    bool hasLocation = false;
    bool replyStarted = false;
    bool trim = false;
    bool setCookie = false;
    Clock::time_point lastActivity;
    EndReason end = EndReason::None;
    bool timedOut = false;
    CURLcode result = CURLE_OK;
    qsizetype startScan = 0;
    qsizetype endScan = 0;

    bool StopWanted() const
    {
        return Net::FetchesStopped() || (request.stopRequested && request.stopRequested());
    }
};

bool StartsWithCi(QByteArrayView line, QByteArrayView prefix)
{
    return line.size() >= prefix.size() && qstrnicmp(line.data(), prefix.data(), prefix.size()) == 0;
}

// The announced body length from "Content-Length:" (any case), or -1.
qint64 AnnouncedLength(const QString &rawHeaders)
{
    static const QLatin1String kName("Content-Length:");
    const qsizetype at = rawHeaders.indexOf(kName, 0, Qt::CaseInsensitive);
    if (at < 0)
        return -1;
    qsizetype i = at + kName.size();
    while (i < rawHeaders.size() && (rawHeaders[i] == QLatin1Char(' ') || rawHeaders[i] == QLatin1Char('\t')))
        ++i;
    qsizetype j = i;
    while (j < rawHeaders.size() && rawHeaders[j].isDigit())
        ++j;
    bool ok = false;
    const qint64 n = QStringView(rawHeaders).sliced(i, j - i).toLongLong(&ok);
    return ok ? n : -1;
}

// The value of the first header line named name (any case), trimmed.
QString HeaderOf(const QString &rawHeaders, QLatin1String name)
{
    const QStringList lines = rawHeaders.split(QLatin1String("\r\n"));
    for (const QString &line : lines) {
        if (line.startsWith(name, Qt::CaseInsensitive) && line.size() > name.size()
            && line.at(name.size()) == u':')
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

// HTML or XML, perhaps after blanks and a byte-order mark: a login page or a
// "not found" page that a site sent with status 200 instead of a photo.
// nullopt while too few bytes have come to tell.
std::optional<bool> StartsLikeMarkup(QByteArrayView head, bool whole)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    while (!head.isEmpty() && (head.front() == ' ' || head.front() == '\t' || head.front() == '\r'
                               || head.front() == '\n' || head.front() == '\f'))
        head = head.sliced(1);
    static constexpr QByteArrayView kStarts[] = {"<!doctype", "<html", "<?xml"};
    bool undecided = false;
    for (const QByteArrayView start : kStarts) {
        const qsizetype n = std::min(head.size(), start.size());
        if (qstrnicmp(head.data(), n, start.data(), n) != 0)
            continue;
        if (n == start.size())
            return true;
        undecided = true; // a prefix of it so far
    }
    if (undecided && !whole)
        return std::nullopt;
    return false;
}

// The bytes of a download to a file, after any decoding: judged while they
// are the first ones, checked against the size window, written.
bool WriteToFile(Transfer &t, const char *data, qsizetype size)
{
    if (t.request.pictureOnly && !t.headJudged) {
        t.head.append(data, std::min<qsizetype>(size, 64));
        const std::optional<bool> markup = StartsLikeMarkup(t.head, t.head.size() >= 64);
        if (markup && *markup) {
            t.end = EndReason::NotAPicture;
            return false;
        }
        t.headJudged = markup.has_value();
    }
    if (!t.file->Write(data, size)) {
        t.end = EndReason::FileError;
        return false;
    }
    if (t.maxBytes != 0 && t.file->Size() > t.maxBytes) {
        t.end = EndReason::SizeWindow;
        return false;
    }
    // An encoded body may inflate without end; a plain one is as large as
    // the server sends.
    if (t.inflater && t.maxBytes == 0 && t.file->Size() > kMaxReplyBytes) {
        t.end = EndReason::TooLarge;
        return false;
    }
    return true;
}

struct ContentRange {
    qint64 first = -1;
    qint64 last = -1;
    qint64 total = -1;
};

// "bytes FIRST-LAST/TOTAL"; nullopt for anything else ("*" totals included).
std::optional<ContentRange> ParseContentRange(const QString &value)
{
    static const QLatin1String kUnit("bytes ");
    if (!value.startsWith(kUnit, Qt::CaseInsensitive))
        return std::nullopt;
    const QString rest = value.mid(kUnit.size()).trimmed();
    const qsizetype dash = rest.indexOf(u'-');
    const qsizetype slash = rest.indexOf(u'/');
    if (dash <= 0 || slash <= dash)
        return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    ContentRange range{rest.left(dash).toLongLong(&ok1), rest.mid(dash + 1, slash - dash - 1).toLongLong(&ok2),
                       rest.mid(slash + 1).toLongLong(&ok3)};
    if (!ok1 || !ok2 || !ok3 || range.first < 0 || range.last < range.first || range.total <= range.last)
        return std::nullopt;
    return range;
}

// A resumable download's final reply has its headers. A 206 that goes on
// exactly where the part file ends, up to the recorded length, is appended;
// a 200 starts the file afresh; any other answer to the Range refuses the
// resume (the caller asks again without it). A fresh reply that names a
// validator and its length is recorded, so a cut can be resumed later.
bool ResumeOnHeaders(Transfer &t)
{
    PartFile &file = *t.file;
    const QString &raw = t.source.rawHeaders;
    if (t.resumeFrom > 0) {
        if (t.status == 206) {
            const std::optional<ContentRange> range = ParseContentRange(HeaderOf(raw, QLatin1String("Content-Range")));
            const qint64 total = file.RecordedLength();
            if (!t.inflater && range && range->first == t.resumeFrom && range->last == total - 1
                && range->total == total) {
                t.appending = true;
                t.headJudged = true; // the file's first bytes were judged when they came
                return true;
            }
            t.end = EndReason::ResumeRefused;
            return false;
        }
        if (t.status == 416) {
            t.end = EndReason::ResumeRefused;
            return false;
        }
        if (t.status / 100 == 2 && !file.Restart()) {
            t.end = EndReason::FileError;
            return false;
        }
    }
    if (t.status == 200 && !t.inflater)
        file.Record(HeaderOf(raw, QLatin1String("ETag")), HeaderOf(raw, QLatin1String("Last-Modified")),
                    AnnouncedLength(raw));
    return true;
}

bool OutsideWindow(qint64 size, const Transfer &t)
{
    return size < t.minBytes || (t.maxBytes != 0 && size > t.maxBytes);
}

// The headers of one response are complete. Interim replies and redirects
// that libcurl follows pass; the final reply is checked before its body.
bool OnHeadersDone(Transfer &t)
{
    if (t.status / 100 == 1 || (t.status / 100 == 3 && t.hasLocation))
        return true;
    const QString &raw = t.source.rawHeaders;
    t.source.gzip = raw.contains(QLatin1String("gzip"));
    t.trim = !t.source.gzip && !t.file
        && (!t.request.startMarker.isEmpty() || !t.request.endMarker.isEmpty());
    if (t.file) {
        const QString encoding = HeaderOf(raw, QLatin1String("Content-Encoding")).toLower();
        if (encoding.contains(QLatin1String("gzip")) || encoding.contains(QLatin1String("deflate")))
            t.inflater = std::make_unique<CInflater>();
    }
    if (t.file && t.file->IsResumable() && !ResumeOnHeaders(t))
        return false;
    // The announced length of an encoded body says nothing of the file's
    // size; a resumed one announces the rest, the file is the whole.
    const qint64 announced = t.inflater ? -1 : t.appending ? t.file->RecordedLength() : AnnouncedLength(raw);
    if (announced >= 0 && OutsideWindow(announced, t)) {
        t.end = EndReason::SizeWindow;
        return false;
    }
    // An error page must never be saved as a photo.
    if (t.file && t.status >= 400) {
        t.end = EndReason::HttpError;
        return false;
    }
    if (t.file && t.request.pictureOnly
        && HeaderOf(raw, QLatin1String("Content-Type")).startsWith(QLatin1String("text/html"), Qt::CaseInsensitive)) {
        t.end = EndReason::NotAPicture;
        return false;
    }
    return true;
}

size_t OnHeader(char *data, size_t size, size_t count, void *user)
{
    Transfer &t = *static_cast<Transfer *>(user);
    const size_t length = size * count;
    t.replyStarted = true;
    t.lastActivity = Clock::now();
    if (t.StopWanted()) {
        t.end = EndReason::Stopped;
        return 0;
    }
    QByteArrayView line(data, qsizetype(length));
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r'))
        line.chop(1);
    if (line.startsWith("HTTP/")) {
        // A new response (after an interim reply or a redirect) replaces
        // the headers of the one before.
        t.source.rawHeaders.clear();
        t.hasLocation = false;
        const qsizetype blank = line.indexOf(' ');
        t.status = blank > 0 ? line.sliced(blank + 1).first(std::min<qsizetype>(3, line.size() - blank - 1)).toByteArray().toInt() : 0;
    } else if (line.isEmpty()) {
        return OnHeadersDone(t) ? length : 0;
    } else if (StartsWithCi(line, "Set-Cookie:")) {
        t.setCookie = true;
    } else if (StartsWithCi(line, "Location:")) {
        t.hasLocation = true;
    }
    t.source.rawHeaders += QString::fromLatin1(line) + QLatin1String("\r\n");
    return length;
}

// Start-marker trimming and the end marker while the page streams in. Only
// the bytes that arrived since the last call are searched, apart from what a
// marker straddling the boundary needs. True when the end marker was found.
bool TrimBody(Transfer &t)
{
    QByteArray &body = t.source.body;
    const QByteArray &start = t.request.startMarker;
    const QByteArray &end = t.request.endMarker;
    bool trimmed = false;
    if (!start.isEmpty()) {
        for (qsizetype at; (at = body.indexOf(start, t.startScan)) >= 0; t.startScan = 0) {
            body.remove(0, at + start.size());
            trimmed = true;
        }
        t.startScan = std::max<qsizetype>(0, body.size() - start.size() + 1);
    }
    if (!end.isEmpty()) {
        const qsizetype at = body.indexOf(end, trimmed ? 0 : t.endScan);
        if (at >= 0) {
            body.truncate(at);
            return true;
        }
        t.endScan = std::max<qsizetype>(0, body.size() - end.size() + 1);
    }
    return false;
}

size_t OnBody(char *data, size_t size, size_t count, void *user)
{
    Transfer &t = *static_cast<Transfer *>(user);
    const size_t length = size * count;
    t.lastActivity = Clock::now();
    if (t.StopWanted()) {
        t.end = EndReason::Stopped;
        return 0;
    }
    if (t.file) {
        const bool written = t.inflater
            ? t.inflater->Feed(QByteArrayView(data, qsizetype(length)),
                               [&t](const char *out, qsizetype size) { return WriteToFile(t, out, size); })
            : WriteToFile(t, data, qsizetype(length));
        if (!written) {
            if (t.end == EndReason::None)
                t.end = EndReason::BadEncoding;
            return 0;
        }
        return length;
    }
    if (t.source.body.size() + qint64(length) > kMaxReplyBytes) {
        t.end = EndReason::TooLarge;
        return 0;
    }
    t.source.body.append(data, qsizetype(length));
    if (t.trim && TrimBody(t)) {
        // A short count makes libcurl end the transfer at once.
        t.end = EndReason::EndMarker;
        return 0;
    }
    if (t.maxBytes != 0 && t.source.body.size() > t.maxBytes) {
        t.end = EndReason::SizeWindow;
        return 0;
    }
    return length;
}

// Percent-encodes what may not stand in a URL. The path is cleaned fully;
// the query keeps its characters and only loses what libcurl would refuse
// (blanks, control characters, non-ASCII).
QByteArray CanonicalUrl(const QString &url)
{
    const QByteArray bytes = url.trimmed().toUtf8();
    if (!StartsWithCi(bytes, "http://") && !StartsWithCi(bytes, "https://"))
        return {};
    static const QByteArray kUnsafeInPath = "\"<>\\^`{|}";
    QByteArray out;
    out.reserve(bytes.size() + 16);
    bool inQuery = false;
    for (const char ch : bytes) {
        const uchar c = uchar(ch);
        if (c == '?')
            inQuery = true;
        const bool encode = c <= 0x20 || c >= 0x7F || (!inQuery && kUnsafeInPath.contains(ch));
        if (encode) {
            out += '%';
            out += QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        } else {
            out += ch;
        }
    }
    return out;
}

// libcurl's list of the caller's header lines, separated by "\r\n".
CurlSlist HeaderList(const CUrlRequest &request, const QStringList &extra)
{
    CurlSlist list;
    for (const QString &line : extra)
        AppendSlist(list, line.toUtf8().constData());
    bool hasExpect = false;
    const QStringList lines = request.headers.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        hasExpect = hasExpect || line.startsWith(QLatin1String("Expect:"), Qt::CaseInsensitive);
        AppendSlist(list, line.toUtf8().constData());
    }
    // The body goes out with the request at once, as a browser sends it.
    if (!request.postBody.isEmpty() && !hasExpect)
        AppendSlist(list, "Expect:");
    return list;
}

void SetMethod(CURL *easy, const CUrlRequest &request)
{
    const QByteArray verb = request.verb.trimmed().toUpper().toLatin1();
    if (!request.postBody.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.postBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.postBody.constData());
        if (verb != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.verb.toLatin1().constData());
    } else if (verb == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(0));
    } else if (verb == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (!verb.isEmpty() && verb != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.verb.toLatin1().constData());
    }
}

// Runs the transfer on this thread's multi handle until it ends, a time-out
// passes or a stop is requested. True when libcurl finished it without error
// (or it was ended on purpose at the end marker).
bool Run(CURL *easy, Transfer &t)
{
    CURLM *multi = Net::Internal::ThreadMulti();
    if (!multi || curl_multi_add_handle(multi, easy) != CURLM_OK)
        return false;
    const Clock::time_point start = Clock::now();
    const auto connectLimit = std::chrono::milliseconds(t.request.connectTimeoutMs);
    const auto readLimit = std::chrono::milliseconds(t.request.readTimeoutMs);
    bool done = false;
    CURLcode result = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        int queued = 0;
        while (CURLMsg *msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
                done = true;
                result = msg->data.result;
            }
        }
        if (done)
            break;
        if (t.StopWanted()) {
            t.end = EndReason::Stopped;
            break;
        }
        // Up to the first byte of the reply the connect time-out bounds the
        // whole exchange; after it each stall of the reply is bounded.
        // A time-out of 0 sets no bound.
        const auto limit = t.replyStarted ? readLimit : connectLimit;
        const Clock::time_point since = t.replyStarted ? t.lastActivity : start;
        const Clock::time_point now = Clock::now();
        int waitMs = kPollSliceMs;
        if (limit.count() > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(since + limit - now);
            if (left.count() <= 0) {
                t.timedOut = true;
                break;
            }
            waitMs = int(std::min<qint64>(left.count(), kPollSliceMs));
        }
        if (curl_multi_poll(multi, nullptr, 0, waitMs, nullptr) != CURLM_OK)
            break;
    }
    curl_multi_remove_handle(multi, easy);
    t.result = result;
    if (!done)
        return false;
    return result == CURLE_OK || (result == CURLE_WRITE_ERROR && t.end == EndReason::EndMarker);
}

// Why a transfer that Run did not finish failed, in words for the user.
QString FailureText(const Transfer &t)
{
    switch (t.end) {
    case EndReason::SizeWindow: return QStringLiteral("the size is outside the download parameters' window");
    case EndReason::TooLarge: return QStringLiteral("the reply is too large");
    case EndReason::HttpError: return QStringLiteral("HTTP %1").arg(t.status);
    case EndReason::NotAPicture: return QStringLiteral("a web page instead of a picture");
    case EndReason::BadEncoding: return QStringLiteral("a damaged compressed reply");
    case EndReason::FileError: return QStringLiteral("the file cannot be written");
    case EndReason::Stopped: return QStringLiteral("stopped");
    case EndReason::ResumeRefused: return QStringLiteral("the server did not go on where the partial file ends");
    case EndReason::EndMarker:
    case EndReason::None: break;
    }
    if (t.timedOut)
        return QStringLiteral("timed out");
    if (t.result == CURLE_OK)
        return QStringLiteral("the transfer failed");
    return QString::fromUtf8(curl_easy_strerror(t.result));
}

bool SleepUnlessStopped(const CUrlRequest &request, int seconds)
{
    const Clock::time_point until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
        if (Net::FetchesStopped() || (request.stopRequested && request.stopRequested())
            || (request.stopWaiting && request.stopWaiting()))
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(kPollSliceMs)));
    }
    return true;
}

QString AnsiUpToNul(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return FromCodePage(nul < 0 ? QByteArrayView(bytes) : QByteArrayView(bytes).first(nul), CP_ANSI);
}

void TrimWithMarkers(QByteArray &bytes, const QByteArray &start, const QByteArray &end)
{
    if (!start.isEmpty()) {
        for (qsizetype at; (at = bytes.indexOf(start)) >= 0;)
            bytes.remove(0, at + start.size());
    }
    if (!end.isEmpty()) {
        const qsizetype at = bytes.indexOf(end);
        if (at >= 0)
            bytes.truncate(at);
    }
}

// Whether a download that failed this way may go on later from its part
// file: a cut, a stall, a stop or a refusal, not a reply that was wrong.
bool ResumableFailure(const Transfer &t)
{
    switch (t.end) {
    case EndReason::None:
    case EndReason::Stopped:
        return true;
    case EndReason::HttpError:
        return t.status == 429 || t.status == 418 || t.status == 432 || t.status == 503;
    default:
        return false;
    }
}

// One request and its reply. *resumeRefused is set when the reply to a
// resumed download's Range did not go on from the part file (which is then
// emptied): the caller asks again at once.
bool FetchOnce(CUrlSource &source, const CUrlRequest &request, int fetchFlags, bool *resumeRefused)
{
    source.body.clear();
    source.gzip = false;
    source.rawHeaders.clear();
    source.startMarker = request.startMarker;
    source.endMarker = request.endMarker;
    source.status = 0;
    source.finalUrl.clear();
    source.error.clear();
    const auto fail = [&source](const QString &why) {
        source.error = why;
        return false;
    };

    if (Net::FetchesStopped() || (request.stopRequested && request.stopRequested()))
        return fail(QStringLiteral("stopped"));
    const QByteArray url = CanonicalUrl(request.url);
    if (url.isEmpty())
        return fail(QStringLiteral("not a web address"));

    // The file is created first: a folder that does not exist fails the
    // fetch before anything is sent.
    PartFile file;
    if (!request.savePath.isEmpty()) {
        // A resumable part file another transfer holds: this one goes on its own.
        const bool resumable = !request.resumePath.isEmpty()
            && file.OpenResumable(request.resumePath, request.savePath, request.url.trimmed());
        if (!resumable && !file.Open(request.savePath))
            return fail(QStringLiteral("the file cannot be created"));
    }

    CurlEasy easy(curl_easy_init());
    if (!easy)
        return fail(QStringLiteral("out of memory"));
    Transfer t(source, request);
    t.file = request.savePath.isEmpty() ? nullptr : &file;
    t.minBytes = qint64(request.minSizeK) * 1024;
    t.maxBytes = qint64(request.maxSizeK) * 1024;
    QStringList rangeLines;
    if (t.file && file.HeldBytes() > 0) {
        t.resumeFrom = file.HeldBytes();
        rangeLines << QStringLiteral("Range: bytes=%1-").arg(t.resumeFrom)
                   << QStringLiteral("If-Range: ") + file.Validator();
    }

    CURL *h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_SHARE, Net::Internal::Share());
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, ""); // the cookie engine on, no file
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, kReadBufferSize);
    curl_easy_setopt(h, CURLOPT_USERAGENT, (fetchFlags & FETCH_MSIE_AGENT) ? kMsieAgent : kDefaultAgent);
    if (request.connectTimeoutMs > 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    const CurlSlist headers = HeaderList(request, rangeLines);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    const CurlSlist connectTo = Net::Internal::ConnectToList();
    curl_easy_setopt(h, CURLOPT_CONNECT_TO, connectTo.get());
    SetMethod(h, request);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);

    const bool finished = Run(h, t);
    // A reply that set a cookie is on disk before the caller sees it, so a
    // crash right after a login keeps the login.
    if (t.setCookie)
        Net::Internal::PersistCookies();
    source.status = t.status;
    if (const char *effective = nullptr; curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        source.finalUrl = QString::fromUtf8(effective);
    if (!finished) {
        if (t.end == EndReason::ResumeRefused && resumeRefused) {
            file.Restart();
            *resumeRefused = true;
        } else if (t.file && file.IsResumable() && ResumableFailure(t)) {
            file.KeepForResume();
        }
        return fail(FailureText(t));
    }
    // An encoded photo must have come whole; a short one must not be a page.
    if (t.inflater && !t.inflater->Complete())
        return fail(QStringLiteral("a damaged compressed reply"));
    if (t.file && request.pictureOnly && !t.headJudged && StartsLikeMarkup(t.head, true).value_or(false))
        return fail(QStringLiteral("a web page instead of a picture"));
    const qint64 size = t.file ? file.Size() : source.body.size();
    if (OutsideWindow(size, t))
        return fail(QStringLiteral("the size is outside the download parameters' window"));
    if (t.file && !file.Commit())
        return fail(QStringLiteral("the file cannot be written"));
    if (t.appending)
        Net::Internal::CountResumedBytes(t.resumeFrom);
    return true;
}

bool StopWanted(const CUrlRequest &request)
{
    return Net::FetchesStopped() || (request.stopRequested && request.stopRequested());
}

} // namespace

// Every request passes its host's gate first. A refusal (429, 418, 432, 503,
// Retry-After) pauses that host for every thread and sends the same request
// again when the pause is over, a bounded number of times; a resumed
// download the server would not go on with is asked for again whole.
bool Fetch(CUrlSource &source, const CUrlRequest &request, int fetchFlags)
{
    const QString host = QUrl(request.url.trimmed()).host().toLower();
    const BackoffPolicy policy = Net::CurrentBackoffPolicy();
    const std::function<bool()> stopped = [&request] {
        return StopWanted(request) || (request.stopWaiting && request.stopWaiting());
    };
    bool restarted = false;
    for (int refusal = 0;;) {
        bool waited = false;
        if (!host.isEmpty() && !Net::Gates().Pass(host, stopped, &waited)) {
            source = CUrlSource();
            source.error = QStringLiteral("stopped");
            return false;
        }
        if (waited)
            Net::Internal::CountPacedWait();
        bool resumeRefused = false;
        const bool fetched = FetchOnce(source, request, fetchFlags, &resumeRefused);
        if (!fetched && request.stopWaiting && request.stopWaiting())
            return false;
        if (resumeRefused && !restarted) {
            restarted = true;
            continue;
        }
        if (host.isEmpty() || refusal >= policy.tries)
            return fetched;
        const std::optional<std::chrono::milliseconds> wait =
            BackoffWait(source.status, source.rawHeaders, refusal, policy, QDateTime::currentDateTimeUtc());
        if (!wait)
            return fetched;
        ++refusal;
        Net::Gates().Pause(host, *wait);
        Net::Internal::CountBackoff(host, int((wait->count() + 999) / 1000));
    }
}

bool FetchWithRetry(const CUrlRequest &request, CUrlSource &source, int fetchFlags)
{
    for (int attempt = 1; attempt <= request.tries; ++attempt) {
        if (Fetch(source, request, fetchFlags)) {
            if (request.minLength == 0 && request.retryMarker.isEmpty())
                return true;
            // The inflated copy only serves this check; the body stays as received.
            bool tooLarge = false;
            const QByteArray body = ((fetchFlags & FETCH_ALLOW_CACHE) && source.gzip)
                ? Gunzip(source.body, nullptr, &tooLarge)
                : source.body;
            if (!tooLarge && body.size() > qsizetype(request.minLength)
                && (request.retryMarker.isEmpty() || !body.contains(request.retryMarker)))
                return true;
            source.error = tooLarge ? QStringLiteral("the reply is too large")
                                    : QStringLiteral("the reply was refused (too short, or the site was busy)");
        }
        if (!SleepUnlessStopped(request, request.retryDelaySec))
            return false;
    }
    return false;
}

QString GetText(const CUrlSource &source, int textFlags, bool *ok)
{
    bool tooLarge = false;
    QByteArray bytes = ((textFlags & TEXT_INFLATE) && source.gzip) ? Gunzip(source.body, nullptr, &tooLarge)
                                                                   : source.body;
    if (ok)
        *ok = !tooLarge;
    if (tooLarge)
        return {};
    // Fetch leaves gzip bodies untrimmed; the markers apply to the inflated text.
    if (source.gzip)
        TrimWithMarkers(bytes, source.startMarker, source.endMarker);

    QString text;
    if (source.rawHeaders.contains(QLatin1String("charset=GBK"))) {
        if (textFlags & TEXT_GBK_KEEP_NUL) {
            bytes.replace('\0', '\x7f');
            text = FromCodePage(bytes, CP_ANSI);
            text.remove(QChar(0x7F));
        } else {
            text = AnsiUpToNul(bytes);
        }
    } else if (textFlags & TEXT_UTF8) {
        text = FromCodePage(bytes, CP_UTF8);
    } else if (textFlags & TEXT_CP51949) {
        text = FromCodePage(bytes, CP_EUCKR);
    } else if (textFlags & TEXT_BIG5) {
        text = FromCodePage(bytes, CP_BIG5);
    } else if (textFlags & TEXT_DETECT_UTF8) {
        text = IsUtf8(bytes) ? FromCodePage(bytes, CP_UTF8) : AnsiUpToNul(bytes);
    } else {
        text = AnsiUpToNul(bytes);
    }
    DecodeHtmlEntities(text);
    return text;
}

QString GetCookie(const QString &url)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return {};
    return CookieHeaderFor(Net::Cookies(), parsed, QDateTime::currentSecsSinceEpoch());
}

QString ResolveHost(const QString &hostName)
{
    const QByteArray name = QUrl::toAce(hostName.trimmed());
    if (name.isEmpty())
        return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || !found)
        return {};
    QString text;
    for (const addrinfo *a = found; a; a = a->ai_next) {
        if (a->ai_family == AF_INET) {
            const auto *in = reinterpret_cast<const sockaddr_in *>(a->ai_addr);
            const quint32 ip = ntohl(in->sin_addr.s_addr);
            text = QString::asprintf("%d.%d.%d.%d", int(ip >> 24), int((ip >> 16) & 0xFF),
                                     int((ip >> 8) & 0xFF), int(ip & 0xFF));
            break;
        }
    }
    freeaddrinfo(found);
    return text;
}
