#pragma once

// Downloading a list file: the counterpart of the list-only mode, for the
// command line's get-list. Needs no core object and no front end.

#include "download/Transfer.h"

#include <QString>
#include <QStringList>

#include <functional>

class CRunMeter;

// Reads a list file: one address a line, CR LF or LF, UTF-16 or UTF-8 by a
// byte-order mark, else each line UTF-8 when valid and GBK otherwise
// (DecodeUserTextFile), blanks at both ends of a line dropped,
// blank lines skipped. False with *error set when the file cannot be read.
bool ReadListFile(const QString &path, QStringList &urls, QString *error);

// The file names of a list download, named as photos are named after their
// address: the part after the last '/' (the line number when there is none),
// cleaned, limited, given an image extension and made unique ignoring case.
QStringList ListFileNames(const QStringList &urls, const QString &folder);

struct GetListResult {
    bool ok = false;  // false: the folder could not be created (error says why)
    int landed = 0;   // files written
    int failed = 0;   // transfers that ended without a file
    QString error;
};

// Creates saveDir and downloads every address into it with the worker pool
// and the fetcher. progress(landed, done, total) is called from the pool's
// scheduler thread as transfers end. stopRequested, polled on the calling
// thread, ends the run at once: no further transfer starts and the running
// ones end. A meter, when given, counts the run's photos and bytes as each
// transfer ends (for a live line's speed).
GetListResult RunGetList(const QStringList &urls, const QString &saveDir, const PoolParams &params,
                         const std::function<void(int landed, int done, int total)> &progress = {},
                         const std::function<bool()> &stopRequested = {}, CRunMeter *meter = nullptr);
