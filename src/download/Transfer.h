#pragma once

// One photo's transfer: the address (and its fall-back) fetched straight into
// the photo's file with the site's time-out and size window.

#include "download/RunFiles.h"

#include <QString>

#include <atomic>
#include <memory>

// The pool's parameters, copied from the site's download settings per run.
struct PoolParams {
    int threads = 5;     // largest number of transfers at the same time
    int timeoutSec = 30; // longest stall of a body
    int minSizeK = 0;    // smallest accepted photo, KiB; 0: none
    int maxSizeK = 0;    // largest accepted photo, KiB; 0: none
    // Set when the run is stopped: a transfer waiting for its host's turn or
    // for a refusing host's pause gives up at once (a running one finishes).
    std::shared_ptr<std::atomic<bool>> stopped = {};
};

// One photo as the pool hands it to a transfer.
struct PhotoJob {
    QString url;      // address entry: address, optionally "\r\n" and a fall-back
    QString folder;   // ends with '/'
    QString fileName; // one entry inside folder
    QString headers;  // extra request header lines
    std::shared_ptr<CRunFiles> runFiles = {}; // the download run, when there is one
    QString *cause = nullptr; // when given: why no photo was written
};

// Fetches the photo into folder + fileName: two tries a second apart, then
// the fall-back address when the first one yielded no photo. An error page,
// an empty body, a body outside the size window or a failed write leave no
// file. A photo the run already saved under that name is never replaced.
// False when no photo was written.
bool TransferPhoto(const PhotoJob &job, const PoolParams &params);

// Removes the part files photo transfers leave in folder while they run
// (".sorvane-PID-N.part" and the fetcher's stream beside it): those of
// process pid (0: of any process) that were last written at least minAgeSec
// ago. Other files, other programs' part files included, stay. Returns how
// many went.
int RemoveTransferParts(const QString &folder, qint64 pid, qint64 minAgeSec);

// A cut photo transfer keeps what came in ".<photo name>.sorvane-partial"
// (with its record, the same name and ".rec") for the next run to resume.
inline constexpr char kResumePartSuffix[] = ".sorvane-partial";
QString ResumePartPath(const QString &folder, const QString &fileName);
// How long a resumable part file nobody resumed is kept.
inline constexpr qint64 kResumablePartsKeptSec = 7 * 24 * 3600;
// Removes the resumable part files of folder last written at least
// maxAgeSec ago, with their records; records whose part file is gone; and
// part files without a record (nothing to resume) once nobody wrote them
// for orphanAgeSec.
int RemoveStaleResumeParts(const QString &folder, qint64 maxAgeSec, qint64 orphanAgeSec = 3600);

// What a killed or cut run left in folder: part files no transfer has
// written to for an hour, and resumable part files nobody resumed for a
// week. A run removes them from every folder it writes to.
inline void RemoveStaleTransferParts(const QString &folder)
{
    constexpr qint64 kStaleAfterSec = 3600;
    RemoveTransferParts(folder, 0, kStaleAfterSec);
    RemoveStaleResumeParts(folder, kResumablePartsKeptSec, kStaleAfterSec);
}
