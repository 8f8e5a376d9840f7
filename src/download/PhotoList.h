#pragma once

#include "download/RunFiles.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CPhotoHandover;

// The current album's photos as the photo-add operation collects them and
// the worker pool downloads them. Entry i of the three lists is photo i.
// Written and read by the download thread only: the pool is handed each
// photo as it joins the list and keeps its own copy.
struct PhotoList {
    QStringList urls;      // address, optionally "\r\n" and a fall-back address
    QStringList fileNames; // file name inside folder
    QStringList headers;   // extra request header lines per photo, usually empty
    QString folder;        // target folder of the current album, ends with '/'
    // The download run the album belongs to (its names and saved photos);
    // none outside a run.
    std::shared_ptr<CRunFiles> runFiles;
    // The pool's feed while the album is read: told of every photo appended.
    std::function<void(const PhotoList &list, int index)> appended;
    // Photos handed over to have their page read first (overlapped runs).
    std::shared_ptr<CPhotoHandover> handover;

    int Count() const { return int(urls.size()); }
    void ClearEntries()
    {
        urls.clear();
        fileNames.clear();
        headers.clear();
        m_foldedNames.clear();
        m_counterHints.clear();
    }
    void Append(const QString &url, const QString &fileName, const QString &header)
    {
        urls.append(url);
        fileNames.append(fileName);
        headers.append(header);
        m_foldedNames.insert(fileName.toCaseFolded());
        if (runFiles)
            runFiles->Claim(folder + fileName);
        if (appended)
            appended(*this, int(urls.size()) - 1);
    }
    // Whether a file name of the list equals name, ignoring case.
    bool HasName(const QString &name) const { return m_foldedNames.contains(name.toCaseFolded()); }
    // Whether name is taken in the folder: by the list, or by an earlier
    // album of the run that shares the folder.
    bool NameTaken(const QString &name) const
    {
        return HasName(name) || (runFiles && runFiles->IsClaimed(folder + name));
    }
    // The fix-ups rename files after the transfer.
    void RenameEntry(int i, const QString &fileName)
    {
        m_foldedNames.remove(fileNames.at(i).toCaseFolded());
        fileNames[i] = fileName;
        m_foldedNames.insert(fileName.toCaseFolded());
        m_counterHints.clear(); // a name may have become free again
    }
    // The duplicate counter at which the search for a free "name(k).ext"
    // in the current folder may start: every smaller counter is taken.
    uint CounterHint(const QString &name, const QString &extension) const
    {
        return m_counterHints.value(HintKey(name, extension), 1);
    }
    void SetCounterHint(const QString &name, const QString &extension, uint counter) const
    {
        m_counterHints.insert(HintKey(name, extension), counter);
    }

private:
    // Names of fileNames, case-folded: the duplicate check of a long album
    // stays linear in its length.
    QSet<QString> m_foldedNames;
    // Where each name's duplicate counter stopped: an album of thousands of
    // photos with one name probes each counter once, not once per photo.
    // Names are only ever added between renames, so the hint stays true.
    mutable QHash<QString, uint> m_counterHints;

    QString HintKey(const QString &name, const QString &extension) const
    {
        return (folder + name).toCaseFolded() + QChar(0) + extension.toCaseFolded();
    }
};

// An address entry is the address to fetch, optionally followed by "\r\n"
// and the fall-back address for when the first one yields nothing.
inline QString MainAddress(const QString &entry)
{
    const qsizetype cut = entry.indexOf(QLatin1String("\r\n"));
    return cut < 0 ? entry : entry.left(cut);
}

inline QString FallbackAddress(const QString &entry)
{
    const qsizetype cut = entry.indexOf(QLatin1String("\r\n"));
    return cut < 0 ? QString() : entry.mid(cut + 2);
}
