/*
 * Counts a run's albums, photos and bytes in atomics that a front end copies out with Read, while
 * log lines pass through a locked list that TakeLog empties. BeginRun zeroes the figures, and
 * PhotoEnded drops calls that name another generation. CSpeedGauge and the free functions turn the
 * copied figures into speed, time left and text.
 */
#include "download/RunMeter.h"

#include "core/Messages.h"

namespace {
// The speed is taken over this much of the latest samples.
constexpr qint64 kSpeedWindowMs = 3000;
} // namespace

void CRunMeter::BeginRun(int albumsTicked)
{
    // Raised before the zeroing, so a late transfer that names the old number is turned away from
    // here on.
    m_generation.fetch_add(1);
    m_albumsTicked = albumsTicked;
    m_albumsDone = 0;
    m_position = -1;
    m_albumKnown = 0;
    m_albumDone = 0;
    m_photosKnown = 0;
    m_photosDone = 0;
    m_photosLanded = 0;
    m_bytes = 0;
    m_startNs = Clock::now().time_since_epoch().count();
    {
        std::lock_guard guard(m_logLock);
        m_log.clear();
    }
    m_running = true;
}

void CRunMeter::EndRun()
{
    m_running = false;
    m_position = -1;
}

void CRunMeter::BeginAlbum(int position)
{
    m_albumKnown = 0;
    m_albumDone = 0;
    // Set last: Read loads the position before the album counts, so a new position never comes
    // with the previous album's counts.
    m_position = position;
}

void CRunMeter::AlbumListed(int photos)
{
    m_albumKnown = photos;
    m_photosKnown.fetch_add(photos);
}

void CRunMeter::EndAlbum(bool counted)
{
    if (counted)
        m_albumsDone.fetch_add(1);
    m_position = -1;
}

void CRunMeter::PhotoEnded(quint32 generation, bool landed, qint64 bytes)
{
    if (generation != Generation())
        return;
    m_albumDone.fetch_add(1, std::memory_order_relaxed);
    m_photosDone.fetch_add(1, std::memory_order_relaxed);
    if (landed) {
        m_photosLanded.fetch_add(1, std::memory_order_relaxed);
        m_bytes.fetch_add(bytes, std::memory_order_relaxed);
    }
}

CRunMeter::Figures CRunMeter::Read() const
{
    // Each load is atomic, but the set is no snapshot: a photo ending meanwhile may show in
    // photosLanded and not yet in photosDone.
    Figures f;
    f.running = m_running;
    f.albumsTicked = m_albumsTicked;
    f.albumsDone = m_albumsDone;
    f.position = m_position;
    f.albumKnown = m_albumKnown;
    f.albumDone = m_albumDone;
    f.photosKnown = m_photosKnown;
    f.photosDone = m_photosDone;
    f.photosLanded = m_photosLanded;
    f.bytes = m_bytes;
    const qint64 start = m_startNs;
    // Zero means no run has begun yet, so elapsedMs stays 0.
    if (start != 0)
        f.elapsedMs = (Clock::now().time_since_epoch().count() - start) / 1000000;
    return f;
}

void CRunMeter::Log(const QString &line)
{
    std::lock_guard guard(m_logLock);
    m_log.append(line);
}

QStringList CRunMeter::TakeLog()
{
    std::lock_guard guard(m_logLock);
    return std::exchange(m_log, {});
}

double CSpeedGauge::Sample(qint64 elapsedMs, qint64 bytes)
{
    if (!m_samples.empty() && elapsedMs < m_samples.back().first)
        m_samples.clear(); // a new run
    m_samples.emplace_back(elapsedMs, bytes);
    // Keeps the newest sample that is at least the window old as the base. With samples at 0,
    // 1000, 3500 and 4000 ms, the one at 0 goes and the speed covers 1000 to 4000.
    while (m_samples.size() > 2 && elapsedMs - m_samples[1].first >= kSpeedWindowMs)
        m_samples.pop_front();
    const auto &[firstMs, firstBytes] = m_samples.front();
    if (elapsedMs - firstMs <= 0)
        return 0;
    return double(bytes - firstBytes) * 1000.0 / double(elapsedMs - firstMs);
}

QString SizeText(double bytes)
{
    static const char *const kUnits[] = {"B", "KB", "MB", "GB"};
    int unit = 0;
    while (bytes >= 1024 && unit < 3) {
        bytes /= 1024;
        ++unit;
    }
    return unit == 0 ? QStringLiteral("%1 B").arg(qint64(bytes))
                     : QStringLiteral("%1 %2").arg(bytes, 0, 'f', 1).arg(QLatin1String(kUnits[unit]));
}

QString DurationText(qint64 seconds)
{
    if (seconds < 0)
        return QStringLiteral("--");
    if (seconds >= 3600)
        return QString::asprintf("%lld小时%02lld分", seconds / 3600, (seconds % 3600) / 60);
    if (seconds >= 60)
        return QString::asprintf("%lld分%02lld秒", seconds / 60, seconds % 60);
    return QString::asprintf("%lld秒", seconds);
}

qint64 SecondsLeft(const CRunMeter::Figures &figures)
{
    if (figures.photosDone <= 0 || figures.elapsedMs <= 0)
        return -1;
    // Clamped because photosDone may be ahead of photosKnown in one reading.
    const qint64 left = qMax(0, figures.photosKnown - figures.photosDone);
    // Rounds up to whole seconds: 3 of 10 photos in 10000 ms leave 7 * 10000 / 3 = 23333 ms, shown
    // as 24.
    return (left * figures.elapsedMs / figures.photosDone + 999) / 1000;
}

QString SpeedText(double bytesPerSecond, qint64 secondsLeft)
{
    return Msg(Text::kSpeedLine).arg(SizeText(bytesPerSecond), DurationText(secondsLeft));
}
