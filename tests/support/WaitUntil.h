#pragma once

// Polling with a deadline: every wait in the tests ends, so a fault shows as
// a failed expectation instead of a test that hangs until CTest kills it.

#include <chrono>
#include <thread>

// Calls done() every few milliseconds until it holds or timeoutMs passed;
// returns its last answer.
template <typename Predicate>
bool WaitUntil(Predicate done, int timeoutMs = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
