#pragma once

// A local stand-in for the sites: an HTTP server on 127.0.0.1 that answers by
// Host header and path (then query) from fixture routes, and records every
// request it receives. The program reaches it with the connect-to mapping
// ConnectTo() returns, so readers request their real host names.
//
// Routes come from routes.json files (see README.md beside this file) or from
// AddRoute. The first matching route wins; an unmatched request gets a 404
// with a small HTML body.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <memory>

using SimHeaders = QList<QPair<QByteArray, QByteArray>>;

// One reply and how it is delivered.
// zlib deflate of bytes: windowBits 31 gives a gzip stream (as the simulator
// serves "gzip" replies), 15 a zlib stream. Empty on failure.
QByteArray SimCompress(const QByteArray &in, int windowBits = 31);

struct SimReply {
    int status = 200;
    SimHeaders headers;          // sent as given, repeats kept (Set-Cookie)
    QByteArray body;             // file bytes or inline text
    qint64 size = -1;            // >= 0: a generated body of this many bytes instead
    bool gzip = false;           // body sent gzip-compressed, Content-Encoding: gzip
    qint64 contentLength = -1;   // >= 0: announced instead of the real length (a lie)
    int delayMs = 0;             // wait before the headers
    int chunkSize = 0;           // > 0: body sent in pieces of this size ...
    int chunkDelayMs = 0;        // ... with this pause before each piece
    qint64 stallAfter = -1;      // >= 0: after this many body bytes ...
    int stallMs = 0;             // ... send nothing for this long, then go on
    qint64 cutAfter = -1;        // >= 0: close the connection after this many body bytes
    QString redirect;            // Location; the status becomes 302 unless given
    QByteArray etag;             // sent as ETag (give the quotes: "\"v1\"")
    QByteArray lastModified;     // sent as Last-Modified
    QByteArray retryAfter;       // sent as Retry-After: seconds or an HTTP date
    // Range requests: "Range: bytes=N-" gets 206 with the rest and
    // "Content-Range: bytes N-LAST/LENGTH", unless an If-Range names neither
    // the ETag nor the Last-Modified (then the whole body, 200); N at or past
    // the end gets 416. Not for gzip replies.
    bool ranges = false;
};

struct SimRoute {
    QString host = QStringLiteral("*");  // exact Host header (port stripped) or "*"
    QString path;                        // exact path, without the query
    QMap<QString, QString> query;        // parameter -> required value, "*" any value
    QString method;                      // empty: any method
    QList<SimReply> replies;             // 1st, 2nd, ... matching request; the last repeats
};

struct SimRequest {
    QString method;
    QString host;     // Host header, port stripped
    QString target;   // path and query as requested
    QString path;
    SimHeaders headers;
    QByteArray body;
    quint16 clientPort = 0; // the connection's local port on the client side
    qint64 atMs = 0;        // arrival, milliseconds on a steady clock since the server was made

    // The first header of that name (case-insensitive); empty when absent.
    QByteArray Header(const QByteArray &name) const;
    bool HasHeader(const QByteArray &name) const;
};

class SiteSimulator {
public:
    SiteSimulator();
    ~SiteSimulator(); // stops the server
    SiteSimulator(const SiteSimulator &) = delete;
    SiteSimulator &operator=(const SiteSimulator &) = delete;

    // Serves on 127.0.0.1; port 0 picks a free port. False when it cannot bind.
    bool Start(quint16 port = 0);
    // The same over https with the given PEM certificate and key.
    bool StartTls(const QString &certFile, const QString &keyFile, quint16 port = 0);
    void Stop();
    quint16 Port() const;
    // "::127.0.0.1:PORT": every host and port to this server.
    QString ConnectTo() const;

    // Loads every routes.json under dir (dir itself and its sub-folders, in
    // path order), appending to the routes held. False on a missing folder
    // or a file that does not parse; the error names the file.
    bool LoadFixtures(const QString &dir, QString *error = nullptr);
    void AddRoute(const SimRoute &route);
    void ClearRoutes();

    QList<SimRequest> Requests() const;
    // The requests to host (any case), oldest first.
    QList<SimRequest> RequestsTo(const QString &host) const;
    // Requests whose host matches (or any when "*") and whose path is path.
    int CountRequests(const QString &host, const QString &path) const;
    void ClearRequests();
    // The most requests the server was answering at one time (from arrival
    // until the reply's body was sent) since the start or ClearRequests().
    int PeakConcurrent() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A simulator serving the fixtures of dir for the rest of the process, one
// per folder, started on first use (tests share it across their cases).
// nullptr when the fixtures do not load or the server does not start.
SiteSimulator *SharedSimulator(const QString &fixturesDir, QString *error = nullptr);

// The Content-Type for a file or path name by its extension; unknown when
// the extension is not one of the simulator's types.
QString SimTypeForName(const QString &name, const QString &unknown);

// Parses one routes.json text; body files are read relative to baseDir.
bool ParseSimRoutes(const QByteArray &json, const QString &baseDir, QList<SimRoute> &routes,
                    QString *error = nullptr);
