#include "download/Transfer.h"

#include "download/PhotoNaming.h"
#include "net/Fetcher.h"
#include "net/PartFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cstdio>

namespace {

// A name of its own per transfer in the photo's folder: the body lands there
// first and takes the photo's name only when it is a whole photo, so a failed
// or cut transfer never leaves a torn file under that name, nor replaces a
// photo of an earlier download.
QString PartName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral(".sorvane-%1-%2.part").arg(QCoreApplication::applicationPid()).arg(++counter);
}

bool FetchInto(const QString &url, const QString &path, const QString &resumePath, const QString &headers,
               const PoolParams &params, QString *cause)
{
    CUrlRequest request(url, path);
    request.resumePath = resumePath;
    request.stopWaiting = [stopped = params.stopped] { return stopped && stopped->load(); };
    request.headers = headers;
    request.readTimeoutMs = quint32(params.timeoutSec) * 1000;
    request.connectTimeoutMs = 20000;
    request.minSizeK = quint32(params.minSizeK);
    request.maxSizeK = quint32(params.maxSizeK);
    request.tries = 2;
    request.retryDelaySec = 1;
    request.pictureOnly = true;
    CUrlSource source;
    const bool fetched = FetchWithRetry(request, source, FETCH_ALLOW_CACHE | FETCH_NO_RELOAD);
    // The fetcher refuses error replies to files; an empty reply is no photo either.
    if (fetched && QFileInfo(path).size() > 0)
        return true;
    if (cause)
        *cause = fetched ? QStringLiteral("an empty reply") : source.error;
    return false;
}

// rename(2) replaces an existing photo in one step; QFile::rename would not.
bool Replace(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

bool TransferPhoto(const PhotoJob &job, const PoolParams &params)
{
    if (!IsSafeFileName(job.fileName) || !job.folder.endsWith(u'/')) {
        if (job.cause)
            *job.cause = QStringLiteral("not a usable file name");
        return false;
    }
    const QString part = job.folder + PartName();
    const QString target = job.folder + job.fileName;
    const QString fallback = FallbackAddress(job.url);
    const QString resume = ResumePartPath(job.folder, job.fileName);
    const bool fetched = FetchInto(MainAddress(job.url), part, resume, job.headers, params, job.cause)
        || (!fallback.isEmpty() && FetchInto(fallback, part, resume, job.headers, params, job.cause));
    // A photo of an earlier download is replaced; one this run saved never is.
    if (fetched && (!job.runFiles || job.runFiles->BeginSave(target))) {
        if (Replace(part, target))
            return true;
        if (job.runFiles)
            job.runFiles->CancelSave(target);
    }
    if (fetched && job.cause)
        *job.cause = QStringLiteral("the photo cannot be saved");
    QFile::remove(part);
    return false;
}

QString ResumePartPath(const QString &folder, const QString &fileName)
{
    return folder + u'.' + fileName + QLatin1String(kResumePartSuffix);
}

int RemoveStaleResumeParts(const QString &folder, qint64 maxAgeSec, qint64 orphanAgeSec)
{
    const QDir dir(folder);
    const QString suffix = QLatin1String(kResumePartSuffix);
    const QString recordSuffix = PartFile::RecordPath(suffix);
    const QStringList names = dir.entryList({QStringLiteral(".*") + suffix, QStringLiteral(".*") + recordSuffix},
                                            QDir::Files | QDir::Hidden | QDir::System);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int removed = 0;
    for (const QString &name : names) {
        const bool isRecord = name.endsWith(recordSuffix);
        const QString partial = dir.filePath(isRecord ? name.chopped(recordSuffix.size() - suffix.size()) : name);
        const QString record = PartFile::RecordPath(partial);
        const QFileInfo info(dir.filePath(name));
        if (info.isSymLink())
            continue;
        const qint64 age = info.lastModified().toUTC().secsTo(now);
        const bool orphan = isRecord ? !QFileInfo::exists(partial)
                                     : (!QFileInfo::exists(record) && age >= orphanAgeSec);
        if ((orphan || age >= maxAgeSec) && QFile::remove(info.filePath()))
            ++removed;
    }
    return removed;
}

int RemoveTransferParts(const QString &folder, qint64 pid, qint64 minAgeSec)
{
    // PartName's file, or the fetcher's stream into it: ".<that name>.<16 hex>.part".
    static const QRegularExpression kPartName(
        QStringLiteral("^\\.\\.?sorvane-(\\d+)-\\d+\\.part(\\.[0-9a-f]{16}\\.part)?$"));
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int removed = 0;
    for (const QString &name : names) {
        const QRegularExpressionMatch match = kPartName.match(name);
        if (!match.hasMatch() || (pid != 0 && match.captured(1).toLongLong() != pid))
            continue;
        const QFileInfo info(dir.filePath(name));
        if (info.isSymLink() || info.lastModified().toUTC().secsTo(now) < minAgeSec)
            continue;
        if (QFile::remove(info.filePath()))
            ++removed;
    }
    return removed;
}
