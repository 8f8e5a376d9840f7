/*
 * Turns a record's stored count and flags into the text of two grid columns.
 */
#include "core/AlbumRecord.h"

#include "core/Messages.h"

QString CountText(qint32 nPicCount)
{
    if (nPicCount == -1)
        return Msg(Text::kCountUnknown);
    return QString::asprintf("%4u", quint32(nPicCount));
}

QString NotesText(quint32 nFlags)
{
    // Tested first, since the low bits are then digits: 0x80000005 gives "00000005", not the
    // encrypted note.
    if (nFlags & ALBUM_NUMBER)
        return QString::asprintf("%08u", nFlags & ~ALBUM_NUMBER);
    if (nFlags & ALBUM_ENCRYPTED)
        return Msg(Text::kNoteEncrypted);
    if (nFlags & ALBUM_PRIVATE)
        return Msg(Text::kNotePrivate);
    if (nFlags & ALBUM_FRIENDS)
        return Msg(Text::kNoteFriends);
    return {};
}
