// routes.json: an array of routes, each with its matching keys and either one
// reply or a "sequence" of replies (the route's own keys are their defaults).

#include "SiteSimulator.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Only the last suffix counts, in any case: "a.min.JS" is looked up as "js" and gives
// application/javascript. A name without a listed suffix gives unknown.
QString SimTypeForName(const QString &file, const QString &unknown)
{
    static const QMap<QString, QString> kTypes = {
        {QStringLiteral("html"), QStringLiteral("text/html")},
        {QStringLiteral("htm"), QStringLiteral("text/html")},
        {QStringLiteral("json"), QStringLiteral("application/json")},
        {QStringLiteral("js"), QStringLiteral("application/javascript")},
        {QStringLiteral("txt"), QStringLiteral("text/plain")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("gif"), QStringLiteral("image/gif")},
    };
    return kTypes.value(QFileInfo(file).suffix().toLower(), unknown);
}

namespace {

// Fills r from one reply object. Missing keys and values of the wrong JSON type fall back to the
// defaults given here; only an unreadable body file makes it fail.
bool ParseReply(const QJsonObject &o, const QString &baseDir, SimReply &r, QString *error)
{
    const QJsonObject headers = o.value(QLatin1String("headers")).toObject();
    bool hasType = false;
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        const QByteArray name = it.key().toUtf8();
        hasType = hasType || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
        // An array gives one header line per element, so a name such as Set-Cookie can be sent
        // several times.
        if (it.value().isArray()) {
            for (const QJsonValue v : it.value().toArray())
                r.headers.append({name, v.toString().toUtf8()});
        } else {
            r.headers.append({name, it.value().toString().toUtf8()});
        }
    }
    // A file wins over an inline body when both keys are present, which is why merging a sequence
    // entry has to drop the inherited one.
    if (o.contains(QLatin1String("file"))) {
        const QString name = o.value(QLatin1String("file")).toString();
        QFile f(QFileInfo(baseDir + QLatin1Char('/') + name).absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("body file %1 cannot be read").arg(name);
            return false;
        }
        r.body = f.readAll();
        // The type is guessed only when the headers named none, so a reply never gets a second
        // Content-Type from here. An inline body gets no guessed type.
        if (!hasType)
            r.headers.append({"Content-Type", SimTypeForName(name, QStringLiteral("application/octet-stream")).toUtf8()});
    } else {
        r.body = o.value(QLatin1String("body")).toString().toUtf8();
    }
    r.redirect = o.value(QLatin1String("redirect")).toString();
    // Depends on redirect having been read: without a status key, a reply with a redirect gets 302
    // and any other 200. A given status, such as 301, wins.
    r.status = o.value(QLatin1String("status")).toInt(r.redirect.isEmpty() ? 200 : 302);
    // -1 marks an absent key, so that 0 remains a value of its own. Reading through double allows
    // sizes beyond the range of int, such as 4294967296.
    r.size = qint64(o.value(QLatin1String("size")).toDouble(-1));
    r.gzip = o.value(QLatin1String("gzip")).toBool(false);
    r.contentLength = qint64(o.value(QLatin1String("content_length")).toDouble(-1));
    r.delayMs = o.value(QLatin1String("delay_ms")).toInt(0);
    r.chunkSize = o.value(QLatin1String("chunk_size")).toInt(0);
    r.chunkDelayMs = o.value(QLatin1String("chunk_delay_ms")).toInt(0);
    r.stallAfter = qint64(o.value(QLatin1String("stall_after")).toDouble(-1));
    r.stallMs = o.value(QLatin1String("stall_ms")).toInt(0);
    r.cutAfter = qint64(o.value(QLatin1String("cut_after")).toDouble(-1));
    r.etag = o.value(QLatin1String("etag")).toString().toUtf8();
    r.lastModified = o.value(QLatin1String("last_modified")).toString().toUtf8();
    const QJsonValue retryAfter = o.value(QLatin1String("retry_after"));
    // A number such as 5 becomes "5"; a string is passed on as written, which leaves room for an
    // HTTP date.
    r.retryAfter = retryAfter.isDouble() ? QByteArray::number(qint64(retryAfter.toDouble()))
                                         : retryAfter.toString().toUtf8();
    r.ranges = o.value(QLatin1String("ranges")).toBool(false);
    return true;
}

} // namespace

// Appends to routes in file order. On failure it stops at the faulty route, and the routes before
// it stay in the list.
bool ParseSimRoutes(const QByteArray &json, const QString &baseDir, QList<SimRoute> &routes, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isArray()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                   : QStringLiteral("not an array of routes");
        return false;
    }
    const QJsonArray array = doc.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // An element that is not an object reads as an empty one and is refused below for having
        // no path.
        const QJsonObject o = array.at(i).toObject();
        SimRoute route;
        route.host = o.value(QLatin1String("host")).toString(QStringLiteral("*"));
        route.path = o.value(QLatin1String("path")).toString();
        route.method = o.value(QLatin1String("method")).toString();
        const QJsonObject query = o.value(QLatin1String("query")).toObject();
        // Query values have to be JSON strings; toString() turns a number into an empty string.
        for (auto it = query.begin(); it != query.end(); ++it)
            route.query.insert(it.key(), it.value().toString());
        if (route.path.isEmpty()) {
            if (error)
                *error = QStringLiteral("route %1 has no path").arg(i + 1);
            return false;
        }
        const QJsonArray sequence = o.value(QLatin1String("sequence")).toArray();
        QList<QJsonObject> replies;
        // A missing and an empty sequence are treated alike: the route itself is the single reply.
        if (sequence.isEmpty()) {
            replies.append(o);
        } else {
            for (const QJsonValue v : sequence) {
                // Each entry starts from a fresh copy of the route, so nothing carries over
                // between entries. With status 200 and body "a" on the route, the sequence
                // [{"status": 503}, {}] gives 503 with "a", then 200 with "a". Keys are replaced
                // whole: an entry's headers object displaces the route's instead of adding to it.
                QJsonObject merged = o;
                merged.remove(QLatin1String("sequence"));
                const QJsonObject entry = v.toObject();
                for (auto it = entry.begin(); it != entry.end(); ++it)
                    merged.insert(it.key(), it.value());
                // An entry's own inline body replaces the route's file.
                if (entry.contains(QLatin1String("body")) && !entry.contains(QLatin1String("file")))
                    merged.remove(QLatin1String("file"));
                replies.append(merged);
            }
        }
        for (const QJsonObject &r : replies) {
            SimReply reply;
            QString why;
            if (!ParseReply(r, baseDir, reply, &why)) {
                // Routes are counted from 1 in messages, so a fault in the first array element is
                // reported as route 1.
                if (error)
                    *error = QStringLiteral("route %1: %2").arg(i + 1).arg(why);
                return false;
            }
            route.replies.append(reply);
        }
        routes.append(route);
    }
    return true;
}
