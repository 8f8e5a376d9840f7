#include "net/HostGates.h"

#include <QRandomGenerator>

#include <algorithm>
#include <thread>

namespace {

// How often a waiting request looks at its stop flags.
constexpr auto kStopSlice = std::chrono::milliseconds(20);

int Interval(const Pacing &pacing)
{
    if (pacing.maxMs <= pacing.minMs)
        return pacing.minMs;
    return int(QRandomGenerator::global()->bounded(pacing.minMs, pacing.maxMs + 1));
}

// Sleeps until when in short slices; false as soon as stopped() says so.
bool SleepUntil(CHostGates::Clock::time_point when, const std::function<bool()> &stopped)
{
    for (;;) {
        if (stopped && stopped())
            return false;
        const auto now = CHostGates::Clock::now();
        if (now >= when)
            return true;
        std::this_thread::sleep_for(std::min<CHostGates::Clock::duration>(when - now, kStopSlice));
    }
}

} // namespace

void CHostGates::SetPacing(const QString &host, const Pacing &pacing)
{
    std::lock_guard lock(m_lock);
    if (pacing.IsOn()) {
        m_pacing.insert(host.toLower(), pacing);
        m_used = true;
    } else {
        m_pacing.remove(host.toLower());
    }
}

void CHostGates::SetEveryHost(std::optional<Pacing> pacing)
{
    std::lock_guard lock(m_lock);
    m_every = pacing;
    if (pacing && pacing->IsOn())
        m_used = true;
}

Pacing CHostGates::PacingOf(const QString &host) const
{
    std::lock_guard lock(m_lock);
    return m_every ? *m_every : m_pacing.value(host.toLower());
}

void CHostGates::Reset()
{
    std::lock_guard lock(m_lock);
    m_pacing.clear();
    m_every.reset();
    m_gates.clear();
}

bool CHostGates::Pass(const QString &host, const std::function<bool()> &stopped, bool *waited)
{
    if (waited)
        *waited = false;
    if (!m_used.load(std::memory_order_relaxed))
        return !(stopped && stopped());
    const QString key = host.toLower();
    for (;;) {
        Clock::time_point turn;
        {
            std::lock_guard lock(m_lock);
            const Pacing pacing = m_every ? *m_every : m_pacing.value(key);
            const auto now = Clock::now();
            turn = now;
            // A host that is neither paced nor paused needs no gate: the
            // photo hosts of a long session would otherwise each keep one.
            auto gate = m_gates.find(key);
            if (gate == m_gates.end() && pacing.IsOn())
                gate = m_gates.insert(key, Gate{});
            if (gate != m_gates.end()) {
                turn = std::max(now, gate->pausedUntil);
                if (pacing.IsOn()) {
                    turn = std::max(turn, gate->next);
                    gate->next = turn + std::chrono::milliseconds(Interval(pacing));
                }
            }
            if (waited && turn > now)
                *waited = true;
        }
        if (!SleepUntil(turn, stopped))
            return false;
        // A pause that began while this request waited for its turn holds
        // it too; it then takes a new turn, so the requests that waited for
        // the pause's end do not all go at once.
        std::lock_guard lock(m_lock);
        if (m_gates.value(key).pausedUntil <= Clock::now())
            return true;
    }
}

void CHostGates::Pause(const QString &host, std::chrono::milliseconds pause)
{
    std::lock_guard lock(m_lock);
    m_used = true;
    Gate &gate = m_gates[host.toLower()];
    gate.pausedUntil = std::max(gate.pausedUntil, Clock::now() + pause);
}
