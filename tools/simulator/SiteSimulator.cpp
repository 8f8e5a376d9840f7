#include "SiteSimulator.h"

#include <httplib.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Enough workers for 15 parallel transfers, a stalled one and the rest of
// the program's requests at once.
constexpr size_t kWorkerThreads = 48;
// The largest piece handed over at once when a reply sets no chunk size of its own.
constexpr size_t kPieceSize = 64 * 1024;
constexpr char kNotFound[] = "<html><head><title>404 Not Found</title></head>"
                             "<body><h1>404 Not Found</h1></body></html>";

// Cuts at the last colon: "example.com:8080" gives "example.com", and a host without a port comes
// back unchanged. A bracketed IPv6 address has colons of its own, so it is cut after the bracket
// instead.
QString StripPort(const QString &host)
{
    if (host.startsWith(QLatin1Char('['))) { // [::1]:8080
        const qsizetype close = host.indexOf(QLatin1Char(']'));
        return close > 0 ? host.left(close + 1) : host;
    }
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    return colon >= 0 ? host.left(colon) : host;
}

// A generated body: a repeating alphabet, so any slice can be produced alone.
void Generate(char *out, qint64 offset, qint64 count)
{
    // The letter depends on the absolute offset alone: offset 25 and count 3 give "zab", the same
    // bytes whichever way the body is split.
    for (qint64 i = 0; i < count; ++i)
        out[i] = char('a' + (offset + i) % 26);
}

} // namespace

// Compresses in a single call and returns an empty array on failure. As zlib defines windowBits, 8
// to 15 give a zlib wrapper, 16 more than that a gzip one, and negative values raw deflate.
QByteArray SimCompress(const QByteArray &in, int windowBits)
{
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH has room for the
    // whole output; the array is cut to the real size afterwards.
    QByteArray out(int(deflateBound(&zs, uLong(in.size()))), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return rc == Z_STREAM_END ? out : QByteArray();
}

// Gives the first match when a header is repeated. A missing header and an empty one both give an
// empty array; HasHeader tells them apart.
QByteArray SimRequest::Header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

bool SimRequest::HasHeader(const QByteArray &name) const
{
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

struct SiteSimulator::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    const std::chrono::steady_clock::time_point made = std::chrono::steady_clock::now();
    int port = 0;

    mutable std::mutex mutex; // routes, hits, requests
    QList<SimRoute> routes;
    QList<int> hits;
    QList<SimRequest> requests;
    int active = 0; // requests being answered
    int peak = 0;   // the most at one time

    // Sleeps in handlers end early when the server stops.
    std::mutex sleepMutex;
    std::condition_variable wake;
    bool stopping = false;

    // Returns true after the full time and false when the server is stopping. The condition is
    // checked before waiting too, so a sleep begun after the stop ends at once.
    bool SleepMs(int ms)
    {
        std::unique_lock lock(sleepMutex);
        return !wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    bool Start(std::unique_ptr<httplib::Server> svr, quint16 wanted);
    void Handle(const httplib::Request &req, httplib::Response &res);
    void Serve(const SimReply &reply, const SimRequest &request, httplib::Response &res,
               std::shared_ptr<void> activeToken);

    // Counts one request as being answered for as long as the token lives:
    // the handler holds it, then the body's provider until the body is sent.
    std::shared_ptr<void> CountActive()
    {
        {
            std::lock_guard lock(mutex);
            peak = std::max(peak, ++active);
        }
        return std::shared_ptr<void>(nullptr, [this](void *) {
            std::lock_guard lock(mutex);
            --active;
        });
    }
};


// What a provider needs to send one body in pieces, stalls and cuts.
struct BodyStream {
    QByteArray bytes;      // empty when generated
    qint64 length = 0;     // bytes of the real body
    qint64 announced = 0;  // what Content-Length says
    qint64 sent = 0;
    qint64 offset = 0;     // a range reply starts here in the real body
    bool generated = false;
    int chunkSize = 0;
    int chunkDelayMs = 0;
    // -1 switches the stall off, while 0 stalls before the first body byte; cutAfter follows the
    // same rule.
    qint64 stallAfter = -1;
    int stallMs = 0;
    bool stalled = false;
    qint64 cutAfter = -1;
};

SiteSimulator::SiteSimulator() : d(std::make_unique<Impl>()) {}

SiteSimulator::~SiteSimulator()
{
    // Must come before Impl is destroyed: the handlers use its members, and destroying a
    // std::thread that is still joinable ends the process.
    Stop();
}

bool SiteSimulator::Impl::Start(std::unique_ptr<httplib::Server> svr, quint16 wanted)
{
    server = std::move(svr);
    if (!server->is_valid()) {
        server.reset();
        return false;
    }
    server->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // stop() waits for kept-alive connections: keep them short.
    server->set_keep_alive_timeout(1);
    server->set_keep_alive_max_count(1000);
    // A reply goes out in several writes (head, then body pieces): without
    // this, Nagle's rule holds the last small piece for the client's
    // delayed acknowledgement, about 40 ms a reply.
    server->set_tcp_nodelay(true);
    // Ordinary handlers, not a pre-routing one: httplib reads a request's
    // body only on the way to these.
    const auto handler = [this](const httplib::Request &req, httplib::Response &res) { Handle(req, res); };
    server->Get(".*", handler);
    server->Post(".*", handler);
    server->Put(".*", handler);
    server->Patch(".*", handler);
    server->Delete(".*", handler);
    server->Options(".*", handler);
    {
        std::lock_guard lock(sleepMutex);
        stopping = false;
    }
    if (wanted == 0) {
        port = server->bind_to_any_port("127.0.0.1");
    } else {
        port = server->bind_to_port("127.0.0.1", wanted) ? wanted : -1;
    }
    if (port <= 0) {
        server.reset();
        port = 0;
        return false;
    }
    // The socket already listens: connections queue until the loop accepts.
    auto loopEnded = std::make_shared<std::atomic<bool>>(false);
    thread = std::thread([s = server.get(), loopEnded] {
        s->listen_after_bind();
        *loopEnded = true;
    });
    // The server ignores a stop that comes before its loop runs, and Stop()
    // would then wait for ever: return only once the loop is serving. The
    // loop marks itself running before it does anything else, or ends.
    while (!server->is_running()) {
        if (*loopEnded) {
            thread.join();
            server.reset();
            port = 0;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool SiteSimulator::Start(quint16 port)
{
    if (d->server)
        return false;
    return d->Start(std::make_unique<httplib::Server>(), port);
}

bool SiteSimulator::StartTls(const QString &certFile, const QString &keyFile, quint16 port)
{
    if (d->server)
        return false;
    // The encoded names need variables of their own because the server's constructor gets bare
    // pointers into them.
    const QByteArray cert = QFile::encodeName(certFile);
    const QByteArray key = QFile::encodeName(keyFile);
    return d->Start(std::make_unique<httplib::SSLServer>(cert.constData(), key.constData()), port);
}

// The order matters: sleeping handlers are woken first so that they don't hold up the shutdown,
// then the listener is told to stop, and the server is destroyed only after its thread has ended.
void SiteSimulator::Stop()
{
    if (!d->server)
        return;
    {
        // Setting the flag under the lock keeps a handler from missing the wake-up between its
        // check of the flag and its wait.
        std::lock_guard lock(d->sleepMutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    d->server->stop();
    if (d->thread.joinable())
        d->thread.join();
    d->server.reset();
    d->port = 0;
}

quint16 SiteSimulator::Port() const
{
    // 0 while the server is not running.
    return quint16(d->port);
}

QString SiteSimulator::ConnectTo() const
{
    return QStringLiteral("::127.0.0.1:%1").arg(d->port);
}

void SiteSimulator::AddRoute(const SimRoute &route)
{
    std::lock_guard lock(d->mutex);
    d->routes.append(route);
    d->hits.append(0);
}

void SiteSimulator::ClearRoutes()
{
    std::lock_guard lock(d->mutex);
    d->routes.clear();
    d->hits.clear();
}

// Loads each routes.json in dir and its subfolders. On failure, the routes of files already read
// stay added.
bool SiteSimulator::LoadFixtures(const QString &dir, QString *error)
{
    if (!QFileInfo(dir).isDir()) {
        if (error)
            *error = QStringLiteral("%1: no such folder").arg(dir);
        return false;
    }
    QStringList files;
    QDirIterator it(dir, {QStringLiteral("routes.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // Directory iteration has no fixed order, and the first matching route wins, so sorting makes
    // the choice the same on each run.
    files.sort();
    for (const QString &path : files) {
        QFile f(path);
        QList<SimRoute> routes;
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("%1: cannot be read").arg(path);
            return false;
        }
        QString why;
        if (!ParseSimRoutes(f.readAll(), QFileInfo(path).absolutePath(), routes, &why)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(path, why);
            return false;
        }
        // Added only once the whole file has parsed, so a faulty file contributes no routes.
        for (const SimRoute &r : routes)
            AddRoute(r);
    }
    return true;
}

QList<SimRequest> SiteSimulator::Requests() const
{
    std::lock_guard lock(d->mutex);
    // Returns a copy made under the lock, which later requests don't change.
    return d->requests;
}

QList<SimRequest> SiteSimulator::RequestsTo(const QString &host) const
{
    std::lock_guard lock(d->mutex);
    QList<SimRequest> found;
    for (const SimRequest &r : d->requests) {
        if (r.host.compare(host, Qt::CaseInsensitive) == 0)
            found.append(r);
    }
    return found;
}

// A host of "*" counts requests to any host; the path must be equal, letter case included.
int SiteSimulator::CountRequests(const QString &host, const QString &path) const
{
    std::lock_guard lock(d->mutex);
    return int(std::count_if(d->requests.begin(), d->requests.end(), [&](const SimRequest &r) {
        return (host == QLatin1String("*") || r.host.compare(host, Qt::CaseInsensitive) == 0) && r.path == path;
    }));
}

void SiteSimulator::ClearRequests()
{
    std::lock_guard lock(d->mutex);
    d->requests.clear();
    d->peak = d->active;
}

int SiteSimulator::PeakConcurrent() const
{
    std::lock_guard lock(d->mutex);
    return d->peak;
}

namespace {

bool RouteMatches(const SimRoute &route, const SimRequest &r, const httplib::Request &req)
{
    if (route.host != QLatin1String("*") && route.host.compare(r.host, Qt::CaseInsensitive) != 0)
        return false;
    if (route.path != r.path)
        return false;
    if (!route.method.isEmpty() && route.method.compare(r.method, Qt::CaseInsensitive) != 0)
        return false;
    // Each listed parameter must be present, with "*" accepting any value; extra ones in the
    // request are ignored. A route with page "2" matches "?page=2&x=1" but not "?page=3".
    for (auto it = route.query.begin(); it != route.query.end(); ++it) {
        const std::string key = it.key().toStdString();
        if (!req.has_param(key.c_str()))
            return false;
        if (it.value() != QLatin1String("*")
            && QString::fromStdString(req.get_param_value(key.c_str())) != it.value())
            return false;
    }
    return true;
}

} // namespace

void SiteSimulator::Impl::Handle(const httplib::Request &req, httplib::Response &res)
{
    std::shared_ptr<void> activeToken = CountActive();
    // httplib would answer a Range itself, on top of the simulator's own
    // range replies and blind to If-Range: the routes decide alone.
    const_cast<httplib::Request &>(req).ranges.clear();
    SimRequest r;
    r.method = QString::fromStdString(req.method);
    r.host = StripPort(QString::fromStdString(req.get_header_value("Host")));
    r.target = QString::fromStdString(req.target);
    r.path = QString::fromStdString(req.path);
    // A proxy request names the whole address: match on its path.
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")}) {
        if (r.path.startsWith(scheme)) {
            const qsizetype slash = r.path.indexOf(QLatin1Char('/'), scheme.size());
            r.path = slash < 0 ? QStringLiteral("/") : r.path.mid(slash);
        }
    }
    for (const auto &h : req.headers)
        r.headers.append({QByteArray::fromStdString(h.first), QByteArray::fromStdString(h.second)});
    r.body = QByteArray::fromStdString(req.body);
    r.clientPort = quint16(req.remote_port);
    r.atMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - made).count();

    SimReply reply;
    bool found = false;
    {
        std::lock_guard lock(mutex);
        requests.append(r);
        for (qsizetype i = 0; i < routes.size(); ++i) {
            if (!routes[i].replies.isEmpty() && RouteMatches(routes[i], r, req)) {
                const qsizetype n = std::min<qsizetype>(hits[i], routes[i].replies.size() - 1);
                reply = routes[i].replies[n];
                ++hits[i];
                found = true;
                break;
            }
        }
    }
    if (!found) {
        reply.status = 404;
        reply.body = kNotFound;
        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
    }
    Serve(reply, r, res, std::move(activeToken));
}

namespace {

// The N of "bytes=N-" (or "bytes=N-M", whose end is not honoured: the rest
// is sent); -1 when the header is absent or another form.
qint64 RangeStart(const QByteArray &range)
{
    if (!range.startsWith("bytes="))
        return -1;
    const QByteArray spec = range.mid(6);
    const qsizetype dash = spec.indexOf('-');
    bool ok = false;
    const qint64 start = dash > 0 ? spec.left(dash).toLongLong(&ok) : -1;
    return ok && start >= 0 ? start : -1;
}

} // namespace

void SiteSimulator::Impl::Serve(const SimReply &reply, const SimRequest &request, httplib::Response &res,
                                std::shared_ptr<void> activeToken)
{
    const QString &path = request.path;
    if (reply.delayMs > 0 && !SleepMs(reply.delayMs))
        return;
    res.status = (!reply.redirect.isEmpty() && reply.status == 200) ? 302 : reply.status;
    // Without a type of its own a reply is typed by the requested path, as a
    // web server types its files: "/a.jpg" is image/jpeg, "/list" text/html.
    std::string contentType = SimTypeForName(path, QStringLiteral("text/html")).toStdString();
    for (const auto &h : reply.headers) {
        if (h.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            contentType = h.second.toStdString();
        else
            res.headers.emplace(h.first.toStdString(), h.second.toStdString());
    }
    if (!reply.redirect.isEmpty())
        res.set_header("Location", reply.redirect.toStdString());
    for (const auto &[name, value] : {std::pair{"ETag", reply.etag}, std::pair{"Last-Modified", reply.lastModified},
                                      std::pair{"Retry-After", reply.retryAfter}}) {
        if (!value.isEmpty())
            res.set_header(name, value.toStdString());
    }

    auto body = std::make_shared<BodyStream>();
    if (reply.size >= 0 && !reply.gzip) {
        body->generated = true;
        body->length = reply.size;
    } else {
        QByteArray bytes = reply.body;
        if (reply.size >= 0) {
            bytes.resize(reply.size);
            Generate(bytes.data(), 0, reply.size);
        }
        if (reply.gzip) {
            bytes = SimCompress(bytes);
            res.set_header("Content-Encoding", "gzip");
        }
        body->bytes = bytes;
        body->length = bytes.size();
    }
    if (reply.ranges && !reply.gzip) {
        res.set_header("Accept-Ranges", "bytes");
        const qint64 start = RangeStart(request.Header("Range"));
        const QByteArray ifRange = request.Header("If-Range");
        const bool current = ifRange.isEmpty() || (!reply.etag.isEmpty() && ifRange == reply.etag)
            || (!reply.lastModified.isEmpty() && ifRange == reply.lastModified);
        if (start >= body->length && current) {
            res.status = 416;
            res.set_header("Content-Range", QStringLiteral("bytes */%1").arg(body->length).toStdString());
            res.set_header("Content-Type", contentType);
            return;
        }
        if (start >= 0 && current) {
            res.status = 206;
            res.set_header("Content-Range",
                           QStringLiteral("bytes %1-%2/%3").arg(start).arg(body->length - 1).arg(body->length).toStdString());
            if (!body->generated)
                body->bytes = body->bytes.mid(start);
            body->offset = start;
            body->length -= start;
        }
    }
    body->announced = reply.contentLength >= 0 ? reply.contentLength : body->length;
    body->chunkSize = reply.chunkSize;
    body->chunkDelayMs = reply.chunkDelayMs;
    body->stallAfter = reply.stallAfter;
    body->stallMs = reply.stallMs;
    body->cutAfter = reply.cutAfter;

    if (body->announced == 0) {
        // No provider for an empty body: httplib announces 0 itself.
        res.set_header("Content-Type", contentType);
        return;
    }
    // Every body goes through a provider: httplib would compress a plain
    // text body again for a client that accepts gzip.
    res.set_content_provider(
        size_t(body->announced), contentType,
        [this, body, activeToken](size_t, size_t, httplib::DataSink &sink) {
            BodyStream &b = *body;
            const qint64 end = std::min(b.length, b.announced);
            if (b.sent >= end)
                return false; // the announced length was a lie: close
            if (b.cutAfter >= 0 && b.sent >= b.cutAfter)
                return false;
            if (b.stallAfter >= 0 && !b.stalled && b.sent >= b.stallAfter) {
                b.stalled = true;
                if (!SleepMs(b.stallMs))
                    return false;
            }
            qint64 piece = b.chunkSize > 0 ? b.chunkSize : qint64(kPieceSize);
            piece = std::min(piece, end - b.sent);
            if (b.stallAfter >= 0 && !b.stalled)
                piece = std::min(piece, b.stallAfter - b.sent);
            if (b.cutAfter >= 0)
                piece = std::min(piece, b.cutAfter - b.sent);
            if (b.chunkSize > 0 && b.chunkDelayMs > 0 && !SleepMs(b.chunkDelayMs))
                return false;
            bool ok = true;
            if (piece > 0) {
                if (b.generated) {
                    std::string chunk(size_t(piece), '\0');
                    Generate(chunk.data(), b.offset + b.sent, piece);
                    ok = sink.write(chunk.data(), chunk.size());
                } else {
                    ok = sink.write(b.bytes.constData() + b.sent, size_t(piece));
                }
            }
            b.sent += piece;
            return ok;
        });
}

// Gives one running simulator per fixtures folder, started on first use. The lock is held while
// loading, so two threads asking for the same folder get the same server. A failure is not
// remembered, and the next call tries again.
SiteSimulator *SharedSimulator(const QString &fixturesDir, QString *error)
{
    // Never freed, the map included: the servers serve until the process
    // ends, and stay reachable for the leak checker.
    static std::mutex lock;
    static auto *servers = new QMap<QString, SiteSimulator *>;
    std::lock_guard guard(lock);
    // The key is the text as passed, so two spellings of one folder get two servers.
    if (SiteSimulator *known = servers->value(fixturesDir))
        return known;
    auto sim = std::make_unique<SiteSimulator>();
    if (!sim->LoadFixtures(fixturesDir, error))
        return nullptr;
    if (!sim->Start()) {
        if (error)
            *error = QStringLiteral("the simulator does not start");
        return nullptr;
    }
    // Ownership is given up only after loading and starting succeeded; on the earlier returns the
    // unique_ptr frees the simulator.
    return (*servers)[fixturesDir] = sim.release();
}
