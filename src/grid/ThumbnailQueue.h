#pragma once

// The thumbnail thread and what it shares with the grid. The grid (GUI
// thread) queues album positions; the thread fetches and scales each cover,
// puts it into the ready list and wakes the grid with a queued call, never
// touching a widget. Everything crosses threads under the queue's lock, so
// no data rides on the event itself.

#include <QImage>
#include <QString>

#include <utility>

#include <atomic>
#include <functional>
#include <deque>
#include <memory>
#include <mutex>

class CMyGridCtrl;
class CVantrelCore;

// The size every cover is scaled to, and the thumbnail row height.
inline constexpr int kThumbWidth = 113;
inline constexpr int kThumbHeight = 120;
inline constexpr int kThumbRowHeight = kThumbHeight + 10;
inline constexpr int kThumbsPerRow = 6;

// One album for the thumbnail thread, as the grid saw it when queueing.
struct ThumbnailJob {
    quint64 generation = 0; // the album list it belongs to
    int position = 0;
    QString name;
    QString coverUrl;
    bool fetch = false;     // false: the cover is there already
};

struct ThumbnailQueue {
    std::mutex lock;
    CMyGridCtrl *grid = nullptr;   // guarded by lock; null once the grid is gone
    std::deque<ThumbnailJob> jobs; // guarded by lock
    std::deque<std::pair<ThumbnailJob, QImage>> ready; // guarded by lock: covers for the grid
    bool finished = false;         // guarded by lock: the thread has ended its run
    QString cacheDir;              // the cover cache, ending with '/'
    bool running = false;        // guarded by lock: a thread serves the queue
    std::atomic<quint8> state{0};         // 0 idle, 1 running, 2 stop requested
    std::atomic<quint64> generation{0};   // bumped when the album list starts anew
};

// The thread body: serves the queue until it is empty, then reports the end.
void RunThumbnails(const std::shared_ptr<ThumbnailQueue> &queue, CVantrelCore &core);

// The cache file of the cover of album position in the cover cache.
QString CoverCacheFile(const QString &cacheDir, int position);

// Fetches a cover to cacheFile through the shared session (so login cookies
// go along), loads it and scales it to the thumbnail size without keeping
// the aspect ratio. A null image when any step fails. stopWaiting (when
// given) ends a wait for the cover host's turn or pause.
QImage LoadCover(const QString &url, const QString &cacheFile, std::function<bool()> stopWaiting = {});
// A cover of the disk cache, scaled as LoadCover scales it; null when the
// file is gone or unreadable.
QImage LoadCachedCover(const QString &cacheFile);
