#pragma once

// The running download's figures for a front end's progress panel and its
// log. The download and pool threads add to the figures with atomic
// operations and never wait for a reader; a front end reads them at its own
// pace (the desktop window ten times a second), so showing progress never
// holds a transfer. Log lines, which are few (a failed photo, a skipped
// album), are kept under a lock until the front end takes them.

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>

class CRunMeter
{
public:
    struct Figures {
        bool running = false;
        int albumsTicked = 0;
        int albumsDone = 0;
        int position = -1;     // the album being read or downloaded; -1 for none
        int albumKnown = 0;    // photos the current album's reader listed
        int albumDone = 0;     // of them, transfers ended
        int photosKnown = 0;   // photos listed in the run so far
        int photosDone = 0;    // transfers ended
        int photosLanded = 0;  // photos saved
        qint64 bytes = 0;      // bytes of the photos saved
        qint64 elapsedMs = 0;  // since the run began
    };

    // A new run: every figure back to zero. Transfers of an earlier run
    // that end later are not counted (their generation is old).
    void BeginRun(int albumsTicked);
    void EndRun();
    void BeginAlbum(int position);
    // The album's reader listed its photos.
    void AlbumListed(int photos);
    // The album is over; counted among the albums done unless it was stopped.
    void EndAlbum(bool counted = true);
    // The generation PhotoEnded must name: taken when a pool run starts.
    quint32 Generation() const { return m_generation.load(std::memory_order_relaxed); }
    void PhotoEnded(quint32 generation, bool landed, qint64 bytes);

    Figures Read() const;

    void Log(const QString &line);
    // The lines logged since the last call.
    QStringList TakeLog();

private:
    using Clock = std::chrono::steady_clock;
    std::atomic<quint32> m_generation{0};
    std::atomic<bool> m_running{false};
    std::atomic<int> m_albumsTicked{0}, m_albumsDone{0}, m_position{-1}, m_albumKnown{0}, m_albumDone{0};
    std::atomic<int> m_photosKnown{0}, m_photosDone{0}, m_photosLanded{0};
    std::atomic<qint64> m_bytes{0};
    std::atomic<qint64> m_startNs{0};

    std::mutex m_logLock;
    QStringList m_log;
};

// Bytes per second over the last few seconds of samples a front end took:
// a speed that follows the transfers without jumping with every photo.
class CSpeedGauge
{
public:
    void Reset() { m_samples.clear(); }
    // A sample of the run's bytes at elapsedMs; returns bytes per second
    // (0 until two samples lie apart).
    double Sample(qint64 elapsedMs, qint64 bytes);

private:
    std::deque<std::pair<qint64, qint64>> m_samples;
};

// What a progress panel shows of the figures.
// "1.5 MB" style sizes (B, KB, MB, GB, 1024 based).
QString SizeText(double bytes);
// "1分05秒" / "12秒" / "2小时03分"; "--" when unknown (negative).
QString DurationText(qint64 seconds);
// Seconds until the photos known so far are done at the pace of the run;
// -1 while nothing has ended yet.
qint64 SecondsLeft(const CRunMeter::Figures &figures);
// "1.5 MB/秒，剩余1分05秒".
QString SpeedText(double bytesPerSecond, qint64 secondsLeft);
