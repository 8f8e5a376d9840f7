#pragma once

// What the community readers' tests share: a list or a download of one
// site's input through sorvane-cli against that site's fixtures, and the
// parts of its JSON the tests look at.

#include "support/SiteHarness.h"

#include "core/SoftData.h"
#include "core/VantrelCore.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class CommunityRun : public ::testing::Test
{
protected:
    // The site's fixture folder; its requests start afresh.
    void Use(const char *folder) { site = &UseSite(QLatin1String(folder)); }

    CliRun List(const char *siteName, const QString &input)
    {
        return Run({QStringLiteral("list"), QStringLiteral("--site"), QLatin1String(siteName), QStringLiteral("--json"), input});
    }
    // Lists, then downloads the albums chosen (sorvane-cli's --albums) into save.
    CliRun Download(const char *siteName, const QString &input, const QString &albums = QStringLiteral("all"))
    {
        return Run({QStringLiteral("download"), QStringLiteral("--site"), QLatin1String(siteName), QStringLiteral("--json"),
                    QStringLiteral("--albums"), albums, QStringLiteral("--save"), SaveDir(), QStringLiteral("--no"), input});
    }
    CliRun Run(const QStringList &args)
    {
        CliRun run = RunCli(*site, dir.path(), args);
        EXPECT_FALSE(run.json.isEmpty()) << run.err.toStdString();
        return run;
    }

    // The site type's photos are named by their descriptions from now on
    // (the settings file of the runs' settings folder).
    void NameByDescription(int listType)
    {
        const std::shared_ptr<CVantrelCore> core = CVantrelCore::Create(std::make_shared<ScriptedUi>(), dir.path());
        core->LoadSettings();
        core->ModifySoftData([listType](SoftData &data) {
            SaveSet set = data.GetSaveSet(listType);
            set.byNameSource = 0;
            data.SetSaveSet(listType, set);
        });
    }

    QString SaveDir() const { return dir.filePath(QStringLiteral("save")); }
    QStringList Saved() const { return FilesBelow(SaveDir()); }

    static QJsonArray Albums(const CliRun &run) { return run.json.value(QLatin1String("albums")).toArray(); }
    static QJsonObject Album(const CliRun &run, int index) { return Albums(run).at(index).toObject(); }
    static QStringList AlbumNames(const CliRun &run) { return Column(Albums(run), "name"); }
    static QStringList PhotoUrls(const CliRun &run) { return Column(run.json.value(QLatin1String("photos")).toArray(), "url"); }
    static QStringList PhotoFiles(const CliRun &run) { return Column(run.json.value(QLatin1String("photos")).toArray(), "file"); }
    static QStringList Messages(const CliRun &run)
    {
        QStringList texts;
        for (const QJsonValue &value : run.json.value(QLatin1String("messages")).toArray())
            texts << value.toString();
        return texts;
    }
    static QStringList Column(const QJsonArray &rows, const char *key)
    {
        QStringList values;
        for (const QJsonValue &row : rows)
            values << row.toObject().value(QLatin1String(key)).toString();
        return values;
    }

    // The values of one query parameter over the requests to host and path.
    QStringList Queried(const QString &host, const QString &path, const QString &name) const
    {
        QStringList values;
        for (const SimRequest &request : RequestsTo(*site, host, path))
            values << QueryValue(request, name);
        return values;
    }

    // The paths asked of host, in order (photos come in parallel: sort them).
    QStringList PathsTo(const QString &host) const
    {
        QStringList paths;
        for (const SimRequest &request : site->Requests()) {
            if (request.host == host)
                paths << request.path;
        }
        return paths;
    }

    QTemporaryDir dir;
    SiteSimulator *site = nullptr;
};
