#pragma once

// One gate per host, shared by every thread of the process: the album-list
// thread, the download pool and the thumbnail thread all pass the same gate
// before each request to a host. A gate spaces the requests by the host's
// pacing and holds every request while the host is paused after a refusal.
// The session owns the process's gates (Net::Gates); tests may make their own.

#include "net/Pacing.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

class CHostGates
{
public:
    using Clock = std::chrono::steady_clock;

    // The pacing of one host (an exact name, any case); pacing off removes it.
    void SetPacing(const QString &host, const Pacing &pacing);
    // One pacing for every host, over the per-host ones; nullopt ends it.
    void SetEveryHost(std::optional<Pacing> pacing);
    // The pacing a request to host gets now.
    Pacing PacingOf(const QString &host) const;
    // Drops every pacing and pause.
    void Reset();

    // Waits until host may be asked: its turn under the pacing, and the end
    // of a pause. False, at once, when stopped() becomes true while waiting.
    // *waited is set when the request had to wait.
    bool Pass(const QString &host, const std::function<bool()> &stopped, bool *waited = nullptr);
    // No request goes to host before now + pause (a longer pause already set stays).
    void Pause(const QString &host, std::chrono::milliseconds pause);

private:
    struct Gate {
        Clock::time_point next;        // the earliest turn of the next request
        Clock::time_point pausedUntil;
    };

    mutable std::mutex m_lock;
    QHash<QString, Pacing> m_pacing; // lowercase host
    std::optional<Pacing> m_every;
    QHash<QString, Gate> m_gates;
    // Nothing was ever paced or paused: a request passes without the lock.
    std::atomic<bool> m_used{false};
};
