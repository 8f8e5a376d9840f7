#pragma once

// The names one download run gives out and the photos it saves. Albums that
// share a folder (no album folders, or folder names cut alike) must never
// share a file name, and no transfer may replace a photo the run has saved:
// the run's albums are read one after the other, so each new name is checked
// against what the albums before it took.

#include <QHash>
#include <QSet>
#include <QString>

#include <mutex>

class CRunFiles
{
public:
    // Takes path for a photo of this run; false when the run has given it
    // out already (names are compared ignoring case, as photo names are).
    bool Claim(const QString &path);
    bool IsClaimed(const QString &path) const;

    // Takes an album folder for the album at position; false when another
    // album of the run took it.
    bool ClaimFolder(const QString &folder, int position);

    // A transfer is about to put a photo at path: false when the run has
    // already saved one there (the transfer must not replace it).
    bool BeginSave(const QString &path);
    // The photo did not land after all: the path is free again.
    void CancelSave(const QString &path);
    // A fix-up renamed a saved photo.
    void MoveSaved(const QString &from, const QString &to);

private:
    mutable std::mutex m_lock;
    QSet<QString> m_claimed; // case-folded paths
    QHash<QString, int> m_folders;
    QSet<QString> m_saved;
};
