#pragma once

#include "core/AlbumRecord.h"

#include <QList>
#include <QMutex>
#include <QSet>

#include <functional>

// The album list m_vecPerList. The list thread appends while the GUI reads,
// so every access goes through the lock and readers get copies.
class CPerList
{
public:
    // Cleans the record's name, cuts it to the 80 characters the grid shows
    // and then makes it unique, stamps nListIndex and nImageIndex, appends a
    // copy; returns the new count.
    int AddPerListRecord(const ST_PERLISTRECORD &record);
    void ClearPerList();

    int Count() const;
    bool IsEmpty() const { return Count() == 0; }
    // A copy of the record at position; a default record when out of range.
    ST_PERLISTRECORD At(int position) const;
    QList<ST_PERLISTRECORD> Snapshot() const;
    // Changes the stored record in place (the thumbnail index). Returns false when the position is out of range.
    bool Update(int position, const std::function<void(ST_PERLISTRECORD &)> &change);

private:
    mutable QMutex m_lock;
    QList<ST_PERLISTRECORD> m_records;
    QSet<QString> m_names; // every record's name, for the uniqueness check
};
