#include "download/DownloadDriver.h"

#include "core/Controls.h"
#include "core/Messages.h"
#include "core/RunReport.h"
#include "core/SiteTable.h"
#include "core/StoredTexts.h"
#include "core/VantrelCore.h"
#include "download/FixUps.h"
#include "download/FolderTools.h"
#include "download/History.h"
#include "download/ListFile.h"
#include "download/PhotoHandover.h"
#include "download/PhotoNaming.h"
#include "download/RunMeter.h"
#include "download/WorkerPool.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A run handles at most this many albums (the album counter is 16 bits).
constexpr int kMaxAlbums = 65535;

// Back to "running" for the next album, unless the user asked to stop: a
// stop request is never overwritten.
bool ResumeUnlessStopped(std::atomic<quint8> &state)
{
    quint8 current = state.load();
    while (current != DOWN_STOP_REQUESTED) {
        if (state.compare_exchange_weak(current, DOWN_RUNNING))
            return true;
    }
    return false;
}

void SetBusy(CVantrelCore &wnd, bool busy)
{
    wnd.Ui().SetText(IDC_DOWNLOAD, Msg(busy ? Text::kStopDownload : Text::kDownload));
    wnd.Ui().Enable({IDC_SAVE_PATH, IDC_INPUT, IDC_SITE, IDC_GET_LIST, IDC_SET_PATH}, !busy);
}

// The run's folder: the save path, then the owner's folder levels.
QString BaseFolder(CVantrelCore &wnd, const QString &savePath)
{
    QString base = QDir::fromNativeSeparators(savePath);
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + wnd.m_strOwnerDir.get() + wnd.m_strSubDir.get();
}

QList<int> ChosenAlbums(CVantrelCore &wnd)
{
    const int count = wnd.m_vecPerList.Count();
    QList<int> chosen;
    const QList<int> selected = wnd.Ui().SelectedAlbums();
    for (int position : selected) {
        if (position >= 0 && position < count)
            chosen.append(position);
    }
    if (chosen.size() > kMaxAlbums)
        chosen.resize(kMaxAlbums);
    return chosen;
}

PoolParams CurrentPoolParams(const CVantrelCore &wnd)
{
    const DownSet set = wnd.CurrentDownSet();
    return {set.nThreads, set.nTimeout, set.nMinSizeK, set.nMaxSizeK};
}

// What every album of a run shares.
struct RunContext {
    QString base;       // the run's folder
    PoolParams params;
    AlbumFlow flow = AlbumFlow::Overlapped;
    bool poolRunning = false;
};

CWorkerPool::Callbacks AlbumCallbacks(CVantrelCore &wnd, const QString &albumName)
{
    CWorkerPool::Callbacks callbacks;
    // The progress counts the photos that landed, not the transfers that
    // ended: a run where nothing lands never reads "40/40".
    callbacks.progress = [&wnd](int landed, int, int total) {
        wnd.Ui().SetText(IDC_STATUS2, QString::asprintf(Text::kPhotosDownloaded, landed, total));
    };
    callbacks.finished = [&wnd](int seconds, int photos) { wnd.Ui().PoolFinished(seconds, photos); };
    // Transfers may end after a stop, when the run is gone: the callback
    // keeps what it needs and the meter ignores an older run.
    callbacks.photoEnded = [meter = wnd.Meter(), generation = wnd.Meter()->Generation(),
                            album = albumName](const PhotoJob &job, int, bool landed, const QString &cause) {
        const qint64 bytes = landed ? QFileInfo(job.folder + job.fileName).size() : 0;
        meter->PhotoEnded(generation, landed, bytes);
        if (!landed && cause != QLatin1String("stopped"))
            meter->Log(album + u'\t' + Msg(Text::kPhotoFailedLine).arg(MainAddress(job.url), CauseText(cause)));
    };
    return callbacks;
}

// Tells the front end and the log what became of an album.
void ReportAlbum(CVantrelCore &wnd, const AlbumOutcome &outcome)
{
    wnd.Meter()->EndAlbum(!outcome.stopped);
    wnd.Ui().AlbumEnded(outcome);
}

// After an album's last transfer (on the pool's scheduler thread): its
// figures, its history, then the fix-ups the user chose. An album a stop cut
// keeps the names its transfers gave and gets no history: a folder is fixed
// up whole or not at all, and the next download fetches the album again.
CWorkerPool::AlbumDone FinishAlbum(CVantrelCore &wnd, const PhotoList &listed, quint16 options,
                                   AlbumOutcome outcome)
{
    auto list = std::make_shared<PhotoList>(listed);
    list->appended = nullptr;
    list->handover.reset();
    return [&wnd, list, options, outcome](const CWorkerPool::AlbumResult &result) mutable {
        wnd.AddToDownloadTotals({result.photos, result.landed, result.failed});
        outcome.landed = result.landed;
        outcome.failed = result.failed;
        outcome.stopped = !result.complete;
        if (result.complete) {
            if (wnd.m_byDownState != DOWN_STOP_REQUESTED)
                WriteHistory(list->urls.first(), list->folder);
            if (options & OPT_FIX_FORMAT)
                FixFormat(*list);
            if (options & OPT_FIX_ORDER)
                FixOrder(*list);
        }
        ReportAlbum(wnd, outcome);
    };
}

// Reads one album's photos and downloads or lists them; the number of
// photos the album had. Transfers start as the reader finds the photos; the
// album is over for the driver when its reader is, and its transfers may
// still be running.
int HandleAlbum(CVantrelCore &wnd, const PhotoReader &photoReader, const RunContext &run, int position, int index,
                int count)
{
    // A stop leaves the list as the last album left it: its folder is the
    // one to open.
    if (!ResumeUnlessStopped(wnd.m_byDownState))
        return 0;
    PhotoList &list = wnd.m_photoList;
    list.ClearEntries();
    list.folder = run.base;
    const ST_PERLISTRECORD record = wnd.m_vecPerList.At(position);
    AlbumOutcome outcome;
    outcome.position = position;
    outcome.name = record.strName;
    outcome.declared = record.nPicCount;
    wnd.Meter()->BeginAlbum(position);
    wnd.Ui().SetText(IDC_STATUS1, QString::asprintf(Text::kAlbumProgress, index + 1, count));
    wnd.Ui().SetText(IDC_STATUS2, Msg(Text::kDots));

    const quint16 options = wnd.CurrentSaveSet().wOptions;
    const bool listOnly = options & OPT_THUNDER_LIST_ONLY;
    CWorkerPool &pool = wnd.Pool();
    int album = -1;
    if (run.poolRunning && !listOnly) {
        album = pool.OpenAlbum(list.runFiles, AlbumCallbacks(wnd, record.strName));
        list.appended = [&pool, album](const PhotoList &photos, int i) {
            pool.AddTransfer(album, photos.folder, photos.urls.at(i), photos.fileNames.at(i), photos.headers.at(i));
        };
    }
    if (run.poolRunning && run.flow == AlbumFlow::Overlapped)
        list.handover = std::make_shared<CPhotoHandover>();
    const bool read = photoReader(wnd, position);
    AddResolvedPhotos(wnd, true);
    list.appended = nullptr;
    list.handover.reset();

    if (!read)
        wnd.Ui().Message(Msg(Text::kListTypeError));
    const int photos = list.Count();
    outcome.listed = photos;
    wnd.Meter()->AlbumListed(photos);
    // Albums end in their order: one with a pool album ends as the pool
    // ends it, after the albums before it.
    const auto endAlbum = [&](std::function<void(AlbumOutcome &)> complete) {
        if (album < 0) {
            complete(outcome);
            ReportAlbum(wnd, outcome);
            return;
        }
        pool.CloseAlbum(album, [&wnd, outcome, complete](const CWorkerPool::AlbumResult &result) mutable {
            // Transfers that started while the album was read still count.
            wnd.AddToDownloadTotals({result.photos, result.landed, result.failed});
            outcome.landed = result.landed;
            outcome.failed = result.failed;
            complete(outcome);
            ReportAlbum(wnd, outcome);
        });
    };
    if (wnd.m_byDownState == DOWN_STOP_REQUESTED) {
        endAlbum([](AlbumOutcome &o) { o.stopped = true; });
        return album >= 0 ? photos : 0; // transfers of it may have landed
    }
    // An album whose earlier download was reached lists only its new photos.
    const bool reachedHistory = wnd.m_byDownState == DOWN_ALBUM_COMPLETE;
    if (photos == 0) {
        const quint32 flags = record.nFlags;
        endAlbum([&wnd, reachedHistory, flags](AlbumOutcome &o) {
            if (!reachedHistory) {
                o.skipped = SkipReason(flags);
                wnd.AddToDownloadTotals({0, 0, 0, 1});
            }
        });
        return 0;
    }
    if (!reachedHistory && record.nPicCount >= 0 && record.nPicCount != photos)
        wnd.Meter()->Log(record.strName + u'\t' + QString::asprintf(Text::kCountMismatch, record.nPicCount, photos));

    if (listOnly) {
        // The album name was cleaned as a file name when the album was listed.
        const QString name = record.strName + QLatin1String(".lst");
        if (IsSafeFileName(name))
            WriteListFile(list.folder + name, list.urls);
        ReportAlbum(wnd, outcome);
        return photos;
    }
    if (album < 0) {
        wnd.AddToDownloadTotals({photos, 0, photos});
        outcome.failed = photos;
        ReportAlbum(wnd, outcome);
        wnd.Ui().Message(Msg(Text::kPoolThreadFailed));
        return photos;
    }
    wnd.Ui().SetText(IDC_STATUS2, Msg(Text::kDownloadStarted));
    pool.CloseAlbum(album, FinishAlbum(wnd, list, options, outcome));
    return photos;
}

} // namespace

void RunDownload(CVantrelCore &wnd, const PhotoReader &photoReader, AlbumFlow flow)
{
    wnd.ResetDownloadTotals();
    wnd.ReloadExtSettings();
    const QString savePath = wnd.m_strSavePath.get().trimmed();
    if (savePath.isEmpty()) {
        wnd.Ui().Message(Msg(Text::kSavePathMissing));
        wnd.m_byDownState = DOWN_IDLE;
        return;
    }
    const QString base = BaseFolder(wnd, savePath);
    if (!CreateFolderTree(base, &wnd.Ui())) {
        wnd.Ui().Message(Msg(Text::kSavePathBad));
        wnd.m_byDownState = DOWN_IDLE;
        return;
    }
    SetFolderTimes(base, NowSeconds());

    ResumeUnlessStopped(wnd.m_byDownState);
    SetBusy(wnd, true);
    wnd.m_photoList.ClearEntries();
    wnd.m_photoList.folder = base;
    wnd.m_photoList.runFiles = std::make_shared<CRunFiles>();
    RunContext run{base, CurrentPoolParams(wnd), flow};

    const QList<int> chosen = ChosenAlbums(wnd);
    wnd.m_nChosenAlbums = int(chosen.size());
    wnd.Meter()->BeginRun(int(chosen.size()));
    int total = 0;
    if (chosen.isEmpty()) {
        wnd.Ui().Message(Deciphered(StoredText::NoAlbumChosen));
    } else {
        CWorkerPool &pool = wnd.Pool();
        run.poolRunning = pool.BeginRun(run.params);
        // A stop that came while the pool was starting.
        if (wnd.m_byDownState == DOWN_STOP_REQUESTED)
            pool.RequestStop();
        for (int i = 0; i < chosen.size() && wnd.m_byDownState != DOWN_STOP_REQUESTED; ++i) {
            // The next album is read once the pool is about to run out of
            // photos: while the last ones transfer, never far ahead of them.
            if (flow == AlbumFlow::Overlapped)
                pool.WaitBacklogBelow(run.params.threads);
            else
                pool.WaitAlbums();
            total += HandleAlbum(wnd, photoReader, run, chosen.at(i), i, int(chosen.size()));
        }
        if (run.poolRunning) {
            // A stop may also come from a reader (a login wall the user
            // did not get past): the transfers end as at the stop button.
            if (wnd.m_byDownState == DOWN_STOP_REQUESTED)
                pool.RequestStop();
            pool.WaitAlbums();
            pool.EndRun();
        }
    }

    // The folder of the last album, taken before the core is idle again and
    // a new run may reuse the photo list.
    const QString lastFolder = wnd.m_photoList.folder;
    const bool openFolder = total > 0 && (wnd.CurrentSaveSet().wOptions & OPT_OPEN_FOLDER);
    if (wnd.m_byDownState == DOWN_STOP_REQUESTED)
        wnd.MarkDownloadStopped();
    wnd.Meter()->EndRun();
    SetBusy(wnd, false);
    wnd.Ui().SetText(IDC_STATUS1, DownloadEndText(wnd.LastDownloadTotals()));
    wnd.Ui().SetText(IDC_STATUS2, QString());
    wnd.m_byDownState = DOWN_IDLE;
    if (openFolder)
        wnd.Ui().OpenFolder(lastFolder);
}

void DownloadFunc(CVantrelCore &wnd)
{
    RunDownload(wnd, RunPhotoListReader);
}
