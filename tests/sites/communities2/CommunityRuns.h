#pragma once

// What the end-to-end cases of the photo communities share: a run of
// sorvane-cli against a fixture folder in a temporary settings folder, and
// the parts of its JSON the cases look at.

#include "support/SiteHarness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

class CommunityRun
{
public:
    explicit CommunityRun(const QString &folder) : m_site(&UseSite(folder)) {}

    SiteSimulator &Site() const { return *m_site; }
    QString WorkDir() const { return m_dir.path(); }
    // Where downloads go: a folder of its own below the settings folder, so
    // that a file written beside it would show.
    QString SaveDir() const { return m_dir.path() + QStringLiteral("/out/save"); }
    QString OutDir() const { return m_dir.path() + QStringLiteral("/out"); }

    CliRun List(const QString &site, const QString &input) const
    {
        return RunCli(*m_site, WorkDir(), {QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("--no"),
                                           QStringLiteral("--site"), site, input});
    }
    CliRun Download(const QString &site, const QString &input) const
    {
        return RunCli(*m_site, WorkDir(),
                      {QStringLiteral("download"), QStringLiteral("--json"), QStringLiteral("--no"),
                       QStringLiteral("--site"), site, QStringLiteral("--save"), SaveDir(), input});
    }
    // The extended settings file of the settings folder.
    bool WriteExtSettings(const QByteArray &utf8) const;

    // The requests the site saw for host and path: their targets (path and query).
    QStringList Targets(const QString &host, const QString &path) const;

private:
    QTemporaryDir m_dir;
    SiteSimulator *m_site;
};

QJsonArray Albums(const CliRun &run);
QJsonObject Album(const CliRun &run, int index);
// "url" or "file" of every photo, in the order they were handed over.
QStringList PhotoField(const CliRun &run, const char *field);
// Every album as "name|count|url|cover".
QStringList AlbumRows(const CliRun &run);
