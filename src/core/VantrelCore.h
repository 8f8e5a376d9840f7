#pragma once

// The UI-free heart of the program: it owns the album list, the fields the
// readers and drivers share, the settings image and the extended settings,
// and starts the album-list and download threads. The GUI's main window owns
// one, the command line owns one, tests own one. Workers reach the front end
// only through IVantrelUi.

#include "core/AlbumList.h"
#include "core/ExtSettings.h"
#include "core/RunState.h"
#include "core/Shared.h"
#include "core/SoftData.h"
#include "core/VantrelUi.h"
#include "download/PhotoList.h"
#include "net/PageSource.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class CRunMeter;
class CWorkerPool;

// What the last download did with the photos its readers listed.
struct DownloadTotals {
    int photos = 0; // handed to the pool
    int landed = 0; // saved
    int failed = 0; // transfers that ended without a photo
    int skippedAlbums = 0; // ticked albums that gave no photo (a password refused, an empty album)
    bool stopped = false;  // the user stopped the run before its end
};

class CVantrelCore : public std::enable_shared_from_this<CVantrelCore>
{
public:
    // workDir is the settings folder (soft.dat, the INI, cookies, thumbnails).
    // Threads keep the core alive while they run, so it is always shared.
    static std::shared_ptr<CVantrelCore> Create(std::shared_ptr<IVantrelUi> ui, const QString &workDir);
    ~CVantrelCore();
    CVantrelCore(const CVantrelCore &) = delete;
    CVantrelCore &operator=(const CVantrelCore &) = delete;

    IVantrelUi &Ui() const { return *m_ui; }
    // The settings folder, ending with '/'.
    const QString &WorkDir() const { return m_strWorkDir; }
    // The thumbnail cache, ending with '/': the settings folder's "tmp/"
    // unless the front end names another before it shows anything.
    const QString &ThumbnailDir() const { return m_strThumbnailDir; }
    void SetThumbnailDir(const QString &dir);

    // --- The album list and the fields readers and drivers share ---------
    CPerList m_vecPerList;
    std::atomic<int> m_nListType{0};
    std::atomic<int> m_nListSubType{-1};
    std::atomic<quint8> m_bReady{0};
    std::atomic<quint8> m_byGetListState{LIST_IDLE}; // a ListState
    std::atomic<quint8> m_byDownState{DOWN_IDLE};    // a DownState
    Shared<QString> m_strOwnerDir;
    Shared<QString> m_strSubDir;
    Shared<QString> m_strListParam1;
    Shared<QString> m_strListParam2;
    Shared<QString> m_strListParam3;

    // --- What the front end's controls hold, for the workers to read -----
    Shared<QString> m_strInput;             // the input box
    Shared<QString> m_strSavePath;          // the save-path box
    std::atomic<int> m_nSiteSelection{0};   // the site combo
    std::atomic<int> m_nQqSubSelection{0};  // the QQ sub-combo, shown for site type 0

    // --- Settings -----------------------------------------------------------
    // Loads soft.dat (creating it on a first run, repairing a damaged one);
    // a repair is told to the user, as is (once) a folder that cannot be written.
    void LoadSettings();
    SoftData SoftDataSnapshot() const;
    // Applies change to the image under the lock and saves the file at once.
    void ModifySoftData(const std::function<void(SoftData &)> &change);
    // The slot of the current site type (m_nListType); the run's own
    // download parameters instead when SetRunDownSet gave some.
    DownSet CurrentDownSet() const;
    SaveSet CurrentSaveSet() const;
    // Download parameters for the runs of this core only (the command line's
    // --threads, --timeout, --min-size, --max-size): used instead of the
    // slot's, never saved. nullopt goes back to the slot's.
    void SetRunDownSet(std::optional<DownSet> set);
    // Inserts into a history of soft.dat; on insertion saves and tells the UI.
    bool AddHistory(History which, const QString &text);

    // Re-read before every album list and download. Only the list thread
    // or the download thread touches it, and they never run at once.
    ExtSettings m_ext;
    void ReloadExtSettings();

    // --- Where the readers' pages come from -----------------------------------
    // The network unless a program (a fuzzer, a test) sets another source
    // before any thread runs.
    IPageSource &Pages() const { return *m_pages; }
    void SetPageSource(std::shared_ptr<IPageSource> source) { m_pages = std::move(source); }
    // A page request met a login or verification page at url: the front end
    // deals with it (true: ask again), or the running list or download ends
    // and BlockedAt names the page. Once a run was blocked it asks no more.
    bool ResolveBlock(const QString &url);
    // The page that ended the last list or download; empty when none did.
    QString BlockedAt() const { return m_strBlockedAt.get(); }

    // --- Download engine state ----------------------------------------------
    PhotoList m_photoList;         // download thread only; the pool runs on a copy
    CWorkerPool &Pool() const { return *m_pool; }
    QString m_strHistory;          // history text of the current album folder
    int m_nChosenAlbums = 0;       // "?6": albums chosen for this run
    // The download thread adds each album's figures as its pool run ends; a
    // front end reads them once the download is over.
    DownloadTotals LastDownloadTotals() const;
    void ResetDownloadTotals();
    void AddToDownloadTotals(const DownloadTotals &album);
    void MarkDownloadStopped();
    // The running download's figures and log, for a progress panel. Shared:
    // transfers that outlive a stopped run still report to it.
    const std::shared_ptr<CRunMeter> &Meter() const { return m_meter; }

    // --- The album list as readers add to it ------------------------------
    // AddPerListRecord (the name cleaned, cut to 80 characters and made
    // unique), then ShowAlbum on the UI.
    // Does nothing before start-up has finished (m_bReady != 1).
    int AddPerListRecordAndShow(const ST_PERLISTRECORD &record);

    // --- Threads ------------------------------------------------------------
    // "获取相册": starts an album list, or asks the running one to stop.
    void OnGetListButton();
    // "下载": starts a download, or asks the running one to stop.
    void OnDownloadButton();
    // A list that downloads by itself when it ends (one shop item, one
    // board): ticks every album and starts the download, unless the front
    // end declines. False when it declined.
    bool StartListsOwnDownload();
    // Runs body on a detached thread that keeps the core alive; false when
    // the thread could not be created.
    bool StartWorker(std::function<void(CVantrelCore &)> body);
    // Blocks until no worker thread of this core runs (the command line and
    // tests). timeoutMs < 0 waits for ever; returns false on time-out.
    bool WaitIdle(int timeoutMs = -1);

private:
    CVantrelCore(std::shared_ptr<IVantrelUi> ui, const QString &workDir);

    std::shared_ptr<IVantrelUi> m_ui;
    QString m_strWorkDir;
    QString m_strThumbnailDir;
    std::unique_ptr<CWorkerPool> m_pool;
    std::shared_ptr<CRunMeter> m_meter;
    std::shared_ptr<IPageSource> m_pages;
    Shared<QString> m_strBlockedAt;
    // Photo pages are read on several threads: when they meet a wall at
    // once, one asks and the others take its answer.
    std::mutex m_blockLock;
    bool m_lastBlockAnswer = false; // guarded by m_blockLock
    void NoteBackoff(const QString &host, int seconds);

    mutable std::mutex m_settingsLock;
    SoftData m_softData;
    std::optional<DownSet> m_runDownSet;
    // A settings folder that cannot be written is told once per core.
    std::atomic<bool> m_saveFailureShown{false};
    void NoteSettingsSaved(bool saved);

    mutable std::mutex m_totalsLock;
    DownloadTotals m_totals;

    std::mutex m_threadsLock;
    std::condition_variable m_threadsIdle;
    int m_runningThreads = 0;
};

// The thread bodies, each in the file of its subsystem.
void GetListFunc(CVantrelCore &wnd);   // the album-list driver
void DownloadFunc(CVantrelCore &wnd);  // the download driver
