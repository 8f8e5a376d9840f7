#pragma once

// The two optional fix-ups after an album's transfer: the real image format
// as the file extension, and file times in the site's order.

#include "download/PhotoList.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The extension the first bytes of a file name its image format by, or an
// empty text for a start no signature matches.
QString ExtensionForSignature(const QByteArray &head);

// Renames the file at path to the extension of its signature. path becomes
// the new name when the rename succeeded; it stays when the file keeps its
// name or cannot be renamed (so it always names the file on disk). False when
// there is no file or the rename failed. mayTake, when given, must allow the
// new name (another photo of the run may own it).
bool FixFileType(QString &path, const std::function<bool(const QString &)> &mayTake = {});

// FixFileType for every photo of the list; the list takes the new names, and
// a name another photo of the run owns is never taken.
void FixFormat(PhotoList &list);

// Gives photo i the time now - 60 s * i, so sorting by time, newest first,
// shows the photos in the list's order.
void FixOrder(const PhotoList &list);
