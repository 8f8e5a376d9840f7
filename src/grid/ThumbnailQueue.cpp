#include "grid/ThumbnailQueue.h"

#include "grid/MyGridCtrl.h"
#include "net/Fetcher.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

QString CoverCacheFile(const QString &workDir, int position)
{
    return QStringLiteral("%1tmp/%2.jpg").arg(workDir).arg(position);
}

QImage LoadCover(const QString &url, const QString &cacheFile)
{
    if (url.isEmpty() || !QDir().mkpath(QFileInfo(cacheFile).absolutePath()))
        return {};
    CUrlSource source;
    if (!Fetch(source, CUrlRequest(url, cacheFile), 0))
        return {};
    QImage cover;
    if (!cover.load(cacheFile))
        return {};
    return cover.scaled(kThumbWidth, kThumbHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void RunThumbnails(const std::shared_ptr<ThumbnailQueue> &queue, CVantrelCore &)
{
    for (;;) {
        ThumbnailJob job;
        QString workDir;
        {
            std::lock_guard guard(queue->lock);
            if (queue->jobs.empty() || !queue->grid) {
                queue->running = false;
                if (CMyGridCtrl *grid = queue->grid)
                    QMetaObject::invokeMethod(grid, [grid] { grid->OnThumbnailsDone(); }, Qt::QueuedConnection);
                return;
            }
            job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
            workDir = queue->workDir;
        }
        if (job.generation != queue->generation)
            continue; // queued for an album list that is gone

        QImage cover;
        if (job.fetch)
            cover = LoadCover(job.coverUrl, CoverCacheFile(workDir, job.position));

        // Posting under the lock: the grid's destructor takes it before it
        // goes, and a destroyed object's pending calls go with it.
        std::lock_guard guard(queue->lock);
        if (CMyGridCtrl *grid = queue->grid)
            QMetaObject::invokeMethod(
                grid, [grid, job = std::move(job), cover] { grid->OnCoverReady(job, cover); },
                Qt::QueuedConnection);
    }
}
