#pragma once

// The pieces of the QQ services' readers that stand on their own (the
// readers themselves are declared with all others in sites/Readers.h).

#include <QString>
#include <QtGlobal>

// The g_tk request token of the QQ services, computed from the "skey" cookie.
quint32 ComputeGTK(const QString &skey);

// The login's QQ number from the "guin" cookie value "o0123456": without
// the "o" and one leading zero; empty when the value does not start with "o".
QString QqNumberOfGuin(const QString &guin);

// nFlags of an album from its "priv" value: private for 3; friends for 4 or
// 6; encrypted for 5; otherwise 0 (tested in that order).
quint32 QzoneAlbumFlags(const QString &priv);

// The address text of one photo of the album-photos reply (one piece after
// "batchId"): the main address, "\r\n" and the preview as its fall-back, or
// the preview alone.
QString QzonePhotoAddress(const QString &piece);
