/*
 * Reduces a run's JSON and the requests the simulator recorded to plain lists that a test can
 * compare whole, and writes the extended settings file.
 */
#include "CommunityRuns.h"

#include "core/ExtSettings.h"

#include <QFile>

bool CommunityRun::WriteExtSettings(const QByteArray &utf8) const
{
    QFile file(WorkDir() + u'/' + QString::fromUtf8(kExtSettingsFileName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // True only when the three-byte UTF-8 mark and the whole text are accepted: 10 bytes of text
    // must give 13.
    return file.write("\xEF\xBB\xBF" + utf8) == utf8.size() + 3;
}

QStringList CommunityRun::Targets(const QString &host, const QString &path) const
{
    QStringList targets;
    for (const SimRequest &request : RequestsTo(*m_site, host, path))
        targets << request.target;
    return targets;
}

QJsonArray Albums(const CliRun &run)
{
    return run.json.value(QLatin1String("albums")).toArray();
}

QJsonObject Album(const CliRun &run, int index)
{
    // An index past the end gives an empty object, not a crash.
    return Albums(run).at(index).toObject();
}

QStringList PhotoField(const CliRun &run, const char *field)
{
    QStringList values;
    // A photo without the field still adds an empty string, so positions match the photos array.
    for (const QJsonValue photo : run.json.value(QLatin1String("photos")).toArray())
        values << photo.toObject().value(QLatin1String(field)).toString();
    return values;
}

QStringList AlbumRows(const CliRun &run)
{
    QStringList rows;
    for (const QJsonValue value : Albums(run)) {
        const QJsonObject album = value.toObject();
        // One arg call fills both addresses, so a "%4" inside the url is not taken for the cover's
        // place.
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(album.value(QLatin1String("name")).toString())
                    .arg(album.value(QLatin1String("count")).toInt())
                    .arg(album.value(QLatin1String("url")).toString(), album.value(QLatin1String("cover")).toString());
    }
    return rows;
}
