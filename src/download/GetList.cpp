#include "download/GetList.h"

#include "download/FolderTools.h"
#include "download/PhotoList.h"
#include "download/PhotoNaming.h"
#include "download/RunMeter.h"
#include "download/WorkerPool.h"
#include "text/FileName.h"
#include "text/TextToolkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <thread>

bool ReadListFile(const QString &path, QStringList &urls, QString *error)
{
    urls.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QString text = DecodeUserTextFile(file.readAll());
    const QStringList lines = text.split(u'\n');
    for (const QString &line : lines) {
        const QString url = line.trimmed();
        if (!url.isEmpty())
            urls.append(url);
    }
    return true;
}

QStringList ListFileNames(const QStringList &urls, const QString &folder)
{
    // A scratch list: its folder sets the length limit, and its earlier names are what the
    // duplicate check compares with.
    PhotoList names;
    names.folder = folder;
    for (int i = 0; i < urls.size(); ++i) {
        const QString &url = urls.at(i);
        const qsizetype slash = url.lastIndexOf(u'/');
        // Blank lines were dropped on reading, so the number counts addresses: the third one
        // without a '/' is named "3".
        QString name = slash > 0 ? url.mid(slash + 1) : QString::number(i + 1);
        SanitizeFileName(name, true);
        names.Append(url, FinishFileName(name, names), QString());
    }
    return names.fileNames;
}

GetListResult RunGetList(const QStringList &urls, const QString &saveDir, const PoolParams &params,
                         const std::function<void(int landed, int done, int total)> &progress,
                         const std::function<bool()> &stopRequested, CRunMeter *meter)
{
    GetListResult result;
    QString folder = QDir::fromNativeSeparators(saveDir.trimmed());
    if (folder.isEmpty())
        folder = QStringLiteral("./");
    if (!folder.endsWith(u'/'))
        folder += u'/';
    if (!CreateFolderTree(folder, nullptr)) {
        result.error = QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(folder));
        return result;
    }

    RemoveStaleTransferParts(folder);

    PhotoList list;
    list.folder = folder;
    list.urls = urls;
    list.fileNames = ListFileNames(urls, folder);
    for (qsizetype i = 0; i < urls.size(); ++i)
        list.headers.append(QString());

    CWorkerPool pool;
    CWorkerPool::Callbacks callbacks;
    callbacks.progress = progress;
    if (meter) {
        meter->BeginRun(1);
        meter->BeginAlbum(0);
        meter->AlbumListed(int(urls.size()));
        callbacks.photoEnded = [meter, generation = meter->Generation()](const PhotoJob &job, int, bool landed,
                                                                          const QString &) {
            meter->PhotoEnded(generation, landed, landed ? QFileInfo(job.folder + job.fileName).size() : 0);
        };
    }
    if (!pool.Start(list, params, std::move(callbacks))) {
        result.error = QStringLiteral("cannot start the download threads");
        return result;
    }
    while (stopRequested && pool.IsRunning()) {
        if (stopRequested()) {
            pool.RequestStop();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    pool.Wait();
    pool.WaitTransfers();
    result.ok = true;
    result.landed = pool.Succeeded();
    result.failed = pool.Failed();
    if (meter)
        meter->EndRun();
    return result;
}
