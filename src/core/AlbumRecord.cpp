#include "core/AlbumRecord.h"

QString CountText(qint32 nPicCount)
{
    if (nPicCount == -1)
        return QString::fromUtf8("未知");
    return QString::asprintf("%4u", quint32(nPicCount));
}

QString NotesText(quint32 nFlags)
{
    if (nFlags & ALBUM_NUMBER)
        return QString::asprintf("%08u", nFlags & ~ALBUM_NUMBER);
    if (nFlags & ALBUM_ENCRYPTED)
        return QString::fromUtf8("加密相册");
    if (nFlags & ALBUM_PRIVATE)
        return QString::fromUtf8("私密相册");
    if (nFlags & ALBUM_FRIENDS)
        return QString::fromUtf8("好友可见");
    return {};
}
