#pragma once

// The last steps of naming a photo file, shared by the photo-add operation
// and the list download: the length limit, the extension rule and the
// duplicate counter. And the check every write makes before it trusts a name.

#include "download/PhotoList.h"

#include <QString>

// A photo's file name is cut to this many characters minus its folder's length.
inline constexpr qsizetype kNamePathLimit = 250;

// Cuts name to at most (250 - folderLength) characters, and so that the
// final name (name, a duplicate counter and an extension) fits into one
// file-name component of this platform (255 bytes).
void LimitNameLength(QString &name, qsizetype folderLength);

// The extension of name: its text from the last '.' when that is, ignoring
// case, one of the image extensions photo sites use (then it is removed from
// name), else ".jpg".
QString TakeExtension(QString &name);

// name + extension, or name(1) + extension, name(2) + ..., whichever is not
// taken in the list's folder yet (ignoring case): by the list, or by an
// earlier album of its run.
QString UniqueFileName(const QString &name, const QString &extension, const PhotoList &list);

// Limit, extension and duplicates: a cleaned name becomes the file name it
// takes in list's folder.
QString FinishFileName(QString name, const PhotoList &list);

// Cuts a cleaned album folder name so that it fits one file-name component
// of this platform with room for a " (n)" that keeps it apart from another
// album's folder.
void LimitFolderName(QString &name);

// True when name is exactly one entry inside a folder: not empty, not "." or
// "..", no separator, no NUL. Every file the engine writes is checked with
// it, so no text from a web page can move a write out of the run's folder.
bool IsSafeFileName(const QString &name);
