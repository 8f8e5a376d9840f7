#include "grid/ThumbnailQueue.h"

#include "grid/MyGridCtrl.h"
#include "net/Fetcher.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

QString CoverCacheFile(const QString &cacheDir, int position)
{
    return QStringLiteral("%1%2.jpg").arg(cacheDir).arg(position);
}

QImage LoadCover(const QString &url, const QString &cacheFile, std::function<bool()> stopWaiting)
{
    if (url.isEmpty() || !QDir().mkpath(QFileInfo(cacheFile).absolutePath()))
        return {};
    CUrlSource source;
    CUrlRequest request(url, cacheFile);
    request.stopWaiting = std::move(stopWaiting);
    if (!Fetch(source, request, 0))
        return {};
    return LoadCachedCover(cacheFile);
}

QImage LoadCachedCover(const QString &cacheFile)
{
    QImage cover;
    if (!cover.load(cacheFile))
        return {};
    return cover.scaled(kThumbWidth, kThumbHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {

// Wakes the grid on its own thread; it takes what is ready under the lock.
void WakeGrid(CMyGridCtrl *grid)
{
    QMetaObject::invokeMethod(grid, "DrainThumbnails", Qt::QueuedConnection);
}

} // namespace

void RunThumbnails(const std::shared_ptr<ThumbnailQueue> &queue, CVantrelCore &)
{
    for (;;) {
        ThumbnailJob job;
        QString cacheDir;
        {
            std::lock_guard guard(queue->lock);
            if (queue->jobs.empty() || !queue->grid) {
                queue->running = false;
                queue->finished = true;
                if (CMyGridCtrl *grid = queue->grid)
                    WakeGrid(grid);
                return;
            }
            job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
            cacheDir = queue->cacheDir;
        }
        if (job.generation != queue->generation)
            continue; // queued for an album list that is gone

        QImage cover;
        if (job.fetch)
            // A new album list does not wait for an old cover's host.
            cover = LoadCover(job.coverUrl, CoverCacheFile(cacheDir, job.position),
                              [&queue, generation = job.generation] { return queue->generation != generation; });

        // Woken under the lock: the grid's destructor takes it before it
        // goes, and a destroyed object's pending calls go with it.
        std::lock_guard guard(queue->lock);
        queue->ready.emplace_back(std::move(job), std::move(cover));
        if (CMyGridCtrl *grid = queue->grid)
            WakeGrid(grid);
    }
}
