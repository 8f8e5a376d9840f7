/*
 * Carries one run's state between the window and the threads that do the work. The two button
 * handlers reset that state, set it to running and pass GetListFunc or DownloadFunc to
 * StartWorker, which runs it on a detached thread; a second press, or a login wall left
 * unresolved, turns the state into a stop request. Settings, totals and the thread count each have
 * a mutex of their own. The object must be owned by a shared_ptr, as each worker takes a share of
 * it.
 */
#include "core/VantrelCore.h"

#include "core/Controls.h"
#include "core/Messages.h"
#include "core/SiteTable.h"
#include "download/RunMeter.h"
#include "download/WorkerPool.h"
#include "net/NetSession.h"

#include <QDir>

#include <chrono>
#include <system_error>
#include <thread>

std::shared_ptr<CVantrelCore> CVantrelCore::Create(std::shared_ptr<IVantrelUi> ui, const QString &workDir)
{
    // The observer holds a weak pointer, so the session does not keep a closed core alive; once
    // the core is gone, a pause goes unreported.
    std::shared_ptr<CVantrelCore> core(new CVantrelCore(std::move(ui), workDir));
    // The session has one observer: the newest core shows the pauses.
    Net::SetBackoffObserver([weak = std::weak_ptr<CVantrelCore>(core)](const QString &host, int seconds) {
        if (const std::shared_ptr<CVantrelCore> alive = weak.lock())
            alive->NoteBackoff(host, seconds);
    });
    return core;
}

void CVantrelCore::NoteBackoff(const QString &host, int seconds)
{
    m_ui->LogLine(QString::asprintf(Text::kHostBackoff, host.toUtf8().constData(), seconds));
}

// One thread asks the user while others that hit a wall wait on the same mutex and take over its
// answer. True means the request may go on; false means the run is ending.
bool CVantrelCore::ResolveBlock(const QString &url)
{
    std::unique_lock lock(m_blockLock, std::try_to_lock);
    if (!lock.owns_lock()) {
        // Another thread asks about a wall right now: its answer holds for
        // this request too.
        std::lock_guard answered(m_blockLock);
        return m_lastBlockAnswer;
    }
    // After one refusal m_strBlockedAt holds the first refused address, and later walls are
    // refused without asking. Both button handlers empty it, so a new run asks again.
    m_lastBlockAnswer = m_strBlockedAt.get().isEmpty() && m_ui->ResolveBlock(url);
    if (m_lastBlockAnswer)
        return true;
    if (m_strBlockedAt.get().isEmpty())
        m_strBlockedAt.set(url);
    // The run ends as a stop ends it: every reader returns at its next check.
    quint8 listing = LIST_RUNNING;
    // Exchanged only from a running state: a plain store would turn an idle list into a stop
    // request, and the next button press would then not start a run.
    m_byGetListState.compare_exchange_strong(listing, LIST_STOP_REQUESTED);
    for (quint8 state : {quint8(DOWN_RUNNING), quint8(DOWN_ALBUM_COMPLETE)}) {
        if (m_byDownState.compare_exchange_strong(state, DOWN_STOP_REQUESTED))
            break;
    }
    return false;
}

CVantrelCore::CVantrelCore(std::shared_ptr<IVantrelUi> ui, const QString &workDir)
    : m_ui(std::move(ui)), m_pool(std::make_unique<CWorkerPool>()), m_meter(std::make_shared<CRunMeter>()),
      m_pages(std::make_shared<NetPageSource>())
{
    // Both directories are kept with a trailing slash, because file names and "tmp/" are simply
    // appended: "/home/pics" gives "/home/pics/" and "/home/pics/tmp/".
    m_strWorkDir = QDir::fromNativeSeparators(workDir.isEmpty() ? QDir::currentPath() : workDir);
    if (!m_strWorkDir.endsWith(u'/'))
        m_strWorkDir += u'/';
    m_strThumbnailDir = m_strWorkDir + QStringLiteral("tmp/");
}

void CVantrelCore::SetThumbnailDir(const QString &dir)
{
    m_strThumbnailDir = QDir::fromNativeSeparators(dir);
    if (!m_strThumbnailDir.endsWith(u'/'))
        m_strThumbnailDir += u'/';
}

CVantrelCore::~CVantrelCore()
{
    // The pool's threads read pages through the core: they end first.
    m_pool.reset();
}

void CVantrelCore::LoadSettings()
{
    SoftDataLoad report;
    SoftData loaded = LoadSoftData(m_strWorkDir, &report);
    {
        std::lock_guard lock(m_settingsLock);
        m_softData = std::move(loaded);
    }
    // A file of the wrong size says it all; in one of the right size the
    // reset slots are the news.
    if (report.fileSize >= 0 && report.fileSize != SoftData::kSize)
        m_ui->Message(QString::asprintf(Text::kSoftDataWrongSize, qint64(report.fileSize)));
    else if (report.slotsReset > 0)
        m_ui->Message(QString::asprintf(Text::kSoftDataSlotsReset, report.slotsReset));
    NoteSettingsSaved(report.saved);
}

void CVantrelCore::NoteSettingsSaved(bool saved)
{
    // The exchange lets one thread show the message when several saves fail; a successful save
    // leaves the flag alone.
    if (!saved && !m_saveFailureShown.exchange(true))
        m_ui->Message(Msg(Text::kSettingsNotSaved).arg(QDir::toNativeSeparators(m_strWorkDir)));
}

SoftData CVantrelCore::SoftDataSnapshot() const
{
    std::lock_guard lock(m_settingsLock);
    return m_softData;
}

// The change runs with m_settingsLock held, so it must work on the SoftData it is given and not
// call methods here that take the lock. Saving under the same lock keeps the file in step with the
// order of changes.
void CVantrelCore::ModifySoftData(const std::function<void(SoftData &)> &change)
{
    bool saved = false;
    {
        std::lock_guard lock(m_settingsLock);
        change(m_softData);
        saved = SaveSoftData(m_strWorkDir, m_softData);
    }
    NoteSettingsSaved(saved);
}

DownSet CVantrelCore::CurrentDownSet() const
{
    std::lock_guard lock(m_settingsLock);
    // A set given for the run wins over the stored one, whatever the site type; passing nullopt to
    // SetRunDownSet brings the stored slot back.
    return m_runDownSet ? *m_runDownSet : m_softData.GetDownSet(m_nListType);
}

void CVantrelCore::SetRunDownSet(std::optional<DownSet> set)
{
    std::lock_guard lock(m_settingsLock);
    m_runDownSet = set;
}

SaveSet CVantrelCore::CurrentSaveSet() const
{
    std::lock_guard lock(m_settingsLock);
    return m_softData.GetSaveSet(m_nListType);
}

bool CVantrelCore::AddHistory(History which, const QString &text)
{
    bool inserted = false;
    // Starts as true so that a refused entry, which writes nothing, is not reported as a failed
    // save.
    bool saved = true;
    {
        std::lock_guard lock(m_settingsLock);
        inserted = m_softData.AddHistory(which, text);
        if (inserted)
            saved = SaveSoftData(m_strWorkDir, m_softData);
    }
    NoteSettingsSaved(saved);
    if (inserted)
        m_ui->HistoryAdded(which == History::Input ? IDC_INPUT : IDC_SAVE_PATH, text);
    return inserted;
}

DownloadTotals CVantrelCore::LastDownloadTotals() const
{
    std::lock_guard lock(m_totalsLock);
    return m_totals;
}

void CVantrelCore::ResetDownloadTotals()
{
    std::lock_guard lock(m_totalsLock);
    m_totals = {};
}

void CVantrelCore::AddToDownloadTotals(const DownloadTotals &album)
{
    std::lock_guard lock(m_totalsLock);
    m_totals.photos += album.photos;
    m_totals.landed += album.landed;
    m_totals.failed += album.failed;
    m_totals.skippedAlbums += album.skippedAlbums;
}

void CVantrelCore::MarkDownloadStopped()
{
    std::lock_guard lock(m_totalsLock);
    m_totals.stopped = true;
}

void CVantrelCore::ReloadExtSettings()
{
    ReadExtSettings(m_strWorkDir, m_ext);
    ApplySitePacing(m_ext.sitePacing);
}

int CVantrelCore::AddPerListRecordAndShow(const ST_PERLISTRECORD &record)
{
    // Until the core is ready the record is dropped and the count comes back unchanged.
    if (m_bReady != 1)
        return m_vecPerList.Count();
    const int count = m_vecPerList.AddPerListRecord(record);
    const int position = count - 1;
    m_ui->ShowAlbum(position, m_vecPerList.At(position));
    return count;
}

void CVantrelCore::OnGetListButton()
{
    if (m_bReady != 1)
        return;
    if (m_byGetListState != LIST_IDLE) {
        m_byGetListState = LIST_STOP_REQUESTED;
        return;
    }
    m_ui->ClearAlbums();
    m_vecPerList.ClearPerList();
    m_pages->ClearFailures();
    m_strBlockedAt.set(QString());
    m_byGetListState = LIST_RUNNING;
    m_nListSubType = -1;
    // The selection is copied once, so changing it during a run does not change the type whose
    // settings slot is read.
    m_nListType = m_nSiteSelection.load();
    if (!StartWorker(GetListFunc))
        m_ui->Message(Msg(Text::kListThreadFailed)); // the state stays 1, as the button then only stops
}

void CVantrelCore::OnDownloadButton()
{
    if (m_byDownState != DOWN_IDLE) {
        m_byDownState = DOWN_STOP_REQUESTED;
        m_pool->RequestStop();
        return;
    }
    m_byDownState = DOWN_RUNNING;
    m_strBlockedAt.set(QString());
    if (!StartWorker(DownloadFunc)) {
        m_byDownState = DOWN_IDLE;
        m_ui->Message(Msg(Text::kDownloadThreadFailed));
    }
}

bool CVantrelCore::StartListsOwnDownload()
{
    if (!m_ui->AutoDownloadAllowed())
        return false;
    m_ui->SelectAll();
    // Relies on the download being idle: during a download this same call is a stop request.
    OnDownloadButton();
    return true;
}

bool CVantrelCore::StartWorker(std::function<void(CVantrelCore &)> body)
{
    {
        std::lock_guard lock(m_threadsLock);
        // Counted before the thread exists, so a WaitIdle called right after the start cannot miss
        // it.
        ++m_runningThreads;
    }
    try {
        // The captured self keeps the core alive until the body returns. The try covers only the
        // thread's creation; an exception leaving the body would end the program.
        std::thread([self = shared_from_this(), body = std::move(body)] {
            body(*self);
            std::lock_guard lock(self->m_threadsLock);
            if (--self->m_runningThreads == 0)
                self->m_threadsIdle.notify_all();
        }).detach();
        return true;
    } catch (const std::system_error &) {
        std::lock_guard lock(m_threadsLock);
        --m_runningThreads;
        return false;
    }
}

// A negative time-out waits without limit, 0 only looks, and false means workers were still
// running. A worker must not call it without a limit, since it would wait for itself.
bool CVantrelCore::WaitIdle(int timeoutMs)
{
    std::unique_lock lock(m_threadsLock);
    const auto idle = [this] { return m_runningThreads == 0; };
    if (timeoutMs < 0) {
        m_threadsIdle.wait(lock, idle);
        return true;
    }
    return m_threadsIdle.wait_for(lock, std::chrono::milliseconds(timeoutMs), idle);
}
