#pragma once

// The command line's stop signals (SIGINT, SIGTERM), taken by a thread of
// their own rather than a handler, so that they may do real work: the first
// one ends every transfer at once and tells the run to stop (it polls
// Received()); a second one removes the run's own part files and ends the
// process.

#include <QStringList>

#include <functional>

namespace StopSignals {

// Blocks both signals in the calling thread and in every thread started
// after it, and starts the thread that takes them. Call before any other
// thread exists. False when the thread cannot be started (the signals keep
// their default action then).
bool Install();
// A stop signal has come.
bool Received();
// What the first signal does before it ends every fetch: tell the run it
// is stopped, so that no transfer that fails from here on is taken for a
// finished album.
void SetStopAction(std::function<void()> stop);
// The folders a second signal cleans of this process's part files.
void SetPartFolders(std::function<QStringList()> folders);

} // namespace StopSignals
