#pragma once

// The community readers' shared fixture, with what these sites' cases also
// look at: the exact targets a site saw, the extended settings file, the
// albums as rows, and files that landed outside the save folder.

#include "../communities/CommunityRun.h"

#include "core/ExtSettings.h"

#include <QFile>

class CommunitySite : public CommunityRun
{
protected:
    // The requests the site saw for host and path: their targets (path and query).
    QStringList Targets(const QString &host, const QString &path) const
    {
        QStringList targets;
        for (const SimRequest &request : RequestsTo(*site, host, path))
            targets << request.target;
        return targets;
    }

    bool WriteExtSettings(const QByteArray &utf8) const
    {
        QFile file(dir.filePath(QString::fromUtf8(kExtSettingsFileName)));
        return file.open(QIODevice::WriteOnly) && file.write("\xEF\xBB\xBF" + utf8) == utf8.size() + 3;
    }

    // Every album as "name|count|url|cover".
    static QStringList AlbumRows(const CliRun &run)
    {
        QStringList rows;
        for (const QJsonValue &value : Albums(run)) {
            const QJsonObject album = value.toObject();
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(album.value(QLatin1String("name")).toString())
                        .arg(album.value(QLatin1String("count")).toInt())
                        .arg(album.value(QLatin1String("url")).toString(),
                             album.value(QLatin1String("cover")).toString());
        }
        return rows;
    }

    // Files of the settings folder that are neither its own nor below the
    // save folder: a photo that escaped would be one.
    QStringList StrayFiles() const
    {
        QStringList stray;
        for (const QString &file : FilesBelow(dir.path())) {
            if (!file.startsWith(QLatin1String("save/")) && file != QLatin1String("soft.dat")
                && file != QLatin1String("cookies.txt"))
                stray << file;
        }
        return stray;
    }
};
