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

// The pool downloads the album; false when its thread could not be started.
// The album's figures go to the run's totals and to outcome.
bool DownloadAlbum(CVantrelCore &wnd, const PoolParams &params, AlbumOutcome &outcome)
{
    CWorkerPool &pool = wnd.Pool();
    CWorkerPool::Callbacks callbacks;
    // The progress counts the photos that landed, not the transfers that
    // ended: a run where nothing lands never reads "40/40".
    callbacks.progress = [&wnd](int landed, int, int total) {
        wnd.Ui().SetText(IDC_STATUS2, QString::asprintf(Text::kPhotosDownloaded, landed, total));
    };
    callbacks.finished = [&wnd](int seconds, int photos) { wnd.Ui().PoolFinished(seconds, photos); };
    // Transfers may end after a stop, when this album's list is gone: the
    // callback keeps its own copies and the meter ignores an older run.
    callbacks.photoEnded = [meter = wnd.Meter(), generation = wnd.Meter()->Generation(),
                            urls = wnd.m_photoList.urls, folder = wnd.m_photoList.folder,
                            names = wnd.m_photoList.fileNames, album = outcome.name](int index, bool landed,
                                                                                     const QString &cause) {
        const qint64 bytes = landed ? QFileInfo(folder + names.at(index)).size() : 0;
        meter->PhotoEnded(generation, landed, bytes);
        if (!landed && cause != QLatin1String("stopped"))
            meter->Log(album + u'\t'
                       + Msg(Text::kPhotoFailedLine).arg(MainAddress(urls.at(index)), CauseText(cause)));
    };
    if (!pool.Start(wnd.m_photoList, params, std::move(callbacks)))
        return false;
    // A stop that came while the pool was starting (which clears its flag).
    if (wnd.m_byDownState == DOWN_STOP_REQUESTED)
        pool.RequestStop();
    pool.Wait();
    outcome.landed = pool.Succeeded();
    outcome.failed = pool.Failed();
    wnd.AddToDownloadTotals({wnd.m_photoList.Count(), outcome.landed, outcome.failed});
    return true;
}

// After an album's transfer: its history, then the fix-ups the user chose.
void FinishAlbum(CVantrelCore &wnd)
{
    PhotoList &list = wnd.m_photoList;
    if (wnd.m_byDownState != DOWN_STOP_REQUESTED)
        WriteHistory(list.urls.first(), list.folder);
    const quint16 options = wnd.CurrentSaveSet().wOptions;
    if (options & OPT_FIX_FORMAT)
        FixFormat(list);
    if (options & OPT_FIX_ORDER)
        FixOrder(list);
}

// Tells the front end and the log what became of an album.
void ReportAlbum(CVantrelCore &wnd, const AlbumOutcome &outcome)
{
    wnd.Meter()->EndAlbum(!outcome.stopped);
    wnd.Ui().AlbumEnded(outcome);
}

// Reads one album's photos and downloads or lists them; the number of
// photos the album had.
int HandleAlbum(CVantrelCore &wnd, const PhotoReader &photoReader, const PoolParams &params, int position,
                int index, int count, const QString &base)
{
    PhotoList &list = wnd.m_photoList;
    list.ClearEntries();
    list.folder = base;
    if (!ResumeUnlessStopped(wnd.m_byDownState))
        return 0;
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    AlbumOutcome outcome;
    outcome.position = position;
    outcome.name = album.strName;
    outcome.declared = album.nPicCount;
    wnd.Meter()->BeginAlbum(position);
    wnd.Ui().SetText(IDC_STATUS1, QString::asprintf(Text::kAlbumProgress, index + 1, count));
    wnd.Ui().SetText(IDC_STATUS2, Msg(Text::kDots));

    if (!photoReader(wnd, position))
        wnd.Ui().Message(Msg(Text::kListTypeError));
    const int photos = list.Count();
    outcome.listed = photos;
    wnd.Meter()->AlbumListed(photos);
    if (wnd.m_byDownState == DOWN_STOP_REQUESTED) {
        outcome.stopped = true;
        ReportAlbum(wnd, outcome);
        return 0;
    }
    // An album whose earlier download was reached lists only its new photos.
    const bool reachedHistory = wnd.m_byDownState == DOWN_ALBUM_COMPLETE;
    if (photos == 0) {
        if (!reachedHistory) {
            outcome.skipped = SkipReason(album.nFlags);
            wnd.AddToDownloadTotals({0, 0, 0, 1});
        }
        ReportAlbum(wnd, outcome);
        return 0;
    }
    if (!reachedHistory && album.nPicCount >= 0 && album.nPicCount != photos)
        wnd.Meter()->Log(album.strName + u'\t' + QString::asprintf(Text::kCountMismatch, album.nPicCount, photos));

    if (wnd.CurrentSaveSet().wOptions & OPT_THUNDER_LIST_ONLY) {
        // The album name was cleaned as a file name when the album was listed.
        const QString name = album.strName + QLatin1String(".lst");
        if (IsSafeFileName(name))
            WriteListFile(list.folder + name, list.urls);
        ReportAlbum(wnd, outcome);
        return photos;
    }
    wnd.Ui().SetText(IDC_STATUS2, Msg(Text::kDownloadStarted));
    if (!DownloadAlbum(wnd, params, outcome)) {
        wnd.AddToDownloadTotals({photos, 0, photos});
        outcome.failed = photos;
        ReportAlbum(wnd, outcome);
        wnd.Ui().Message(Msg(Text::kPoolThreadFailed));
        return photos;
    }
    outcome.stopped = wnd.m_byDownState == DOWN_STOP_REQUESTED && outcome.landed + outcome.failed < photos;
    FinishAlbum(wnd);
    ReportAlbum(wnd, outcome);
    return photos;
}

} // namespace

void RunDownload(CVantrelCore &wnd, const PhotoReader &photoReader)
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
    const PoolParams params = CurrentPoolParams(wnd);

    const QList<int> chosen = ChosenAlbums(wnd);
    wnd.m_nChosenAlbums = int(chosen.size());
    wnd.Meter()->BeginRun(int(chosen.size()));
    int total = 0;
    if (chosen.isEmpty()) {
        wnd.Ui().Message(Deciphered(StoredText::NoAlbumChosen));
    } else {
        for (int i = 0; i < chosen.size() && wnd.m_byDownState != DOWN_STOP_REQUESTED; ++i)
            total += HandleAlbum(wnd, photoReader, params, chosen.at(i), i, int(chosen.size()), base);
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
