#pragma once

#include <QString>
#include <QtGlobal>

// One album as an album-list reader found it and a photo-list reader reads it.
struct ST_PERLISTRECORD {
    QString strName;     // shown in the grid; the album's folder name
    QString strUrl;      // whatever the site's photo-list reader needs to find the album
    QString strCoverUrl; // cover image address for the thumbnail view; may be empty
    QString strExtra1;   // adapter-defined
    QString strExtra2;   // adapter-defined
    qint32 nPicCount = -1; // -1: the site gives no count
    quint32 nFlags = 0;    // ALBUM_* bits, or a number when ALBUM_NUMBER is set
    qint32 nExtra1 = 0;    // adapter-defined
    qint32 nExtra2 = 0;    // adapter-defined
    qint32 nListIndex = 0; // position in the album list when it was added
    qint32 nImageIndex = -1; // thumbnail index; -1 while there is none
};

// nFlags: with ALBUM_NUMBER set the low 31 bits are a number for the notes.
inline constexpr quint32 ALBUM_NUMBER = 0x80000000u;
inline constexpr quint32 ALBUM_ENCRYPTED = 0x1;
inline constexpr quint32 ALBUM_PRIVATE = 0x2;
inline constexpr quint32 ALBUM_FRIENDS = 0x4;

// The count column: "%4u" of the count, or "未知" when it is -1.
QString CountText(qint32 nPicCount);
// The notes column for nFlags: "%08u", or the first access note that applies.
QString NotesText(quint32 nFlags);
