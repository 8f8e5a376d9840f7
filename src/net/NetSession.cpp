/*
 * Holds the process's network state in one Session, built on first use, and hands it out through
 * the functions of Net and Net::Internal. Settings are copied in and out under one mutex, so a
 * caller works on its own copy while another thread changes them. Counters and the stop flag are
 * atomics and need no lock. Handles made by NewShareHandle join the libcurl share, whose data is
 * guarded by separate locks that libcurl takes through callbacks.
 */
#include "net/NetSession.h"
#include "net/SessionPrivate.h"

#include <QByteArray>

#include <array>
#include <atomic>
#include <mutex>

namespace {

// libcurl's global state and the share live for the whole process: detached
// worker threads may still be fetching while the program exits, so nothing
// here is ever torn down.
struct Session {
    CURLSH *share = nullptr;
    // One mutex for each kind of shared data, indexed by the curl_lock_data value, so a thread
    // using the cookies does not hold up one using the DNS cache.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    std::mutex mutex; // guards the fields below
    QString settingsDir;
    QStringList connectTo;
    BackoffPolicy backoff;
    std::function<void(const QString &, int)> backoffObserver;

    // The gates and the counters are used without the mutex: CHostGates has its own lock, and the
    // counters are atomic.
    CHostGates gates;
    std::atomic<qint64> pacedWaits{0};
    std::atomic<qint64> backoffs{0};
    std::atomic<qint64> resumedBytes{0};

    Session()
    {
        // Must precede the other libcurl calls. The static in TheSession runs this constructor
        // once, even when several threads arrive together.
        curl_global_init(CURL_GLOBAL_ALL);
        share = curl_share_init();
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Session::Lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Session::Unlock);
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        // Connections are not shared here: libcurl documents its shared
        // connection cache as unsafe between concurrent threads. Each thread
        // keeps its own (ThreadMulti) instead.

        const QByteArray env = qgetenv("SORVANE_CONNECT_TO");
        // An unset variable splits into one empty piece, which is dropped; "a:1:b:2, ,c:3:d:4"
        // gives two entries. The list is filled directly because AddConnectTo would call
        // TheSession while it is still being initialised.
        for (const QByteArray &entry : env.split(',')) {
            const QString e = QString::fromUtf8(entry).trimmed();
            if (!e.isEmpty())
                connectTo.append(e);
        }
    }

    // The access kind is ignored: a std::mutex has no shared mode, so readers exclude each other
    // too.
    static void Lock(CURL *, curl_lock_data data, curl_lock_access, void *user)
    {
        static_cast<Session *>(user)->locks[data].lock();
    }
    static void Unlock(CURL *, curl_lock_data data, void *user)
    {
        static_cast<Session *>(user)->locks[data].unlock();
    }
};

Session &TheSession()
{
    static Session *session = new Session;
    return *session;
}

std::atomic<bool> g_stopAll{false};

} // namespace

namespace Net {

namespace Internal {

CURLSH *Share()
{
    return TheSession().share;
}

// The result is null when libcurl cannot make a handle, so callers must test it.
CurlEasy NewShareHandle()
{
    CurlEasy h(curl_easy_init());
    if (h) {
        curl_easy_setopt(h.get(), CURLOPT_SHARE, Share());
        curl_easy_setopt(h.get(), CURLOPT_COOKIEFILE, "");
    }
    return h;
}

// libcurl does not copy a list given as an option: the caller must keep it alive until the
// transfer is over.
CurlSlist ConnectToList()
{
    const QStringList entries = Net::ConnectTo();
    CurlSlist list;
    for (const QString &e : entries)
        AppendSlist(list, e.toUtf8().constData());
    return list;
}

// The calling thread's own multi handle, made at its first call. It stays owned here, so callers
// must neither free it nor pass it to another thread.
CURLM *ThreadMulti()
{
    Share(); // global init first
    thread_local CurlMulti multi(curl_multi_init());
    return multi.get();
}

void CountPacedWait()
{
    ++TheSession().pacedWaits;
}

void CountBackoff(const QString &host, int seconds)
{
    Session &s = TheSession();
    ++s.backoffs;
    std::function<void(const QString &, int)> observer;
    {
        // The observer is copied under the lock but called outside it, so it may itself call
        // SetBackoffObserver without deadlock. One just replaced can therefore still be called.
        std::lock_guard lock(s.mutex);
        observer = s.backoffObserver;
    }
    if (observer)
        observer(host, seconds);
}

void CountResumedBytes(qint64 bytes)
{
    TheSession().resumedBytes += bytes;
}

} // namespace Internal

CHostGates &Gates()
{
    return TheSession().gates;
}

void SetBackoffPolicy(const BackoffPolicy &policy)
{
    Session &s = TheSession();
    std::lock_guard lock(s.mutex);
    s.backoff = policy;
}

BackoffPolicy CurrentBackoffPolicy()
{
    Session &s = TheSession();
    std::lock_guard lock(s.mutex);
    return s.backoff;
}

void SetBackoffObserver(std::function<void(const QString &host, int seconds)> observer)
{
    Session &s = TheSession();
    std::lock_guard lock(s.mutex);
    s.backoffObserver = std::move(observer);
}

TransferCounts Counts()
{
    const Session &s = TheSession();
    return {s.pacedWaits.load(), s.backoffs.load(), s.resumedBytes.load()};
}

// The totals are never reset, so a run is measured by difference: 5 paced waits at the start and 8
// now give 3.
TransferCounts CountsSince(const TransferCounts &start)
{
    const TransferCounts now = Counts();
    return {now.pacedWaits - start.pacedWaits, now.backoffs - start.backoffs, now.resumedBytes - start.resumedBytes};
}

bool Init(const QString &settingsDir, int *refused)
{
    Session &s = TheSession();
    {
        std::lock_guard lock(s.mutex);
        s.settingsDir = settingsDir;
    }
    return Internal::LoadCookieFile(settingsDir, refused);
}

QString SettingsDir()
{
    Session &s = TheSession();
    std::lock_guard lock(s.mutex);
    return s.settingsDir;
}

void AddConnectTo(const QString &entry)
{
    Session &s = TheSession();
    std::lock_guard lock(s.mutex);
    if (!entry.trimmed().isEmpty())
        s.connectTo.append(entry.trimmed());
}

// Counts colons only: "a:443:b:8443" has three and passes, "a:443:b" has two and does not. More
// are accepted, as an IPv6 address brings its own.
bool ConnectToEntryValid(const QString &entry)
{
    return entry.count(u':') >= 3;
}

// Reads the environment again, not the stored list, so entries from AddConnectTo or SetConnectTo
// are not checked here.
std::optional<QString> MalformedConnectToInEnvironment()
{
    for (const QByteArray &raw : qgetenv("SORVANE_CONNECT_TO").split(',')) {
        const QString entry = QString::fromUtf8(raw).trimmed();
        if (!entry.isEmpty() && !ConnectToEntryValid(entry))
            return entry;
    }
    return std::nullopt;
}

// Replaces the whole list, including what came from the environment; an empty list leaves no
// entries.
void SetConnectTo(const QStringList &entries)
{
    Session &s = TheSession();
    std::lock_guard lock(s.mutex);
    s.connectTo.clear();
    for (const QString &e : entries) {
        if (!e.trimmed().isEmpty())
            s.connectTo.append(e.trimmed());
    }
}

QStringList ConnectTo()
{
    Session &s = TheSession();
    std::lock_guard lock(s.mutex);
    return s.connectTo;
}

// Only raises the flag and returns without waiting for transfers to end. It stays up until
// ResumeFetches.
void StopAllFetches()
{
    g_stopAll.store(true);
}

void ResumeFetches()
{
    g_stopAll.store(false);
}

bool FetchesStopped()
{
    return g_stopAll.load();
}

QString CurlVersion()
{
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    return info && info->version ? QString::fromLatin1(info->version) : QString();
}

QString TlsVersion()
{
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    // ssl_version is null when libcurl was built without TLS; the result is then empty.
    return info && info->ssl_version ? QString::fromLatin1(info->ssl_version) : QString();
}

} // namespace Net
