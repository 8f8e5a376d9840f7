#pragma once

// Creating the folder tree of a run and setting file and folder times.
// Paths are in the native form: '/' separators.

#include <QString>
#include <QtGlobal>

class IVantrelUi;

// Creates path and every missing folder above it. The first folder that
// cannot be created (or that exists as something other than a folder) is
// shown in a message box when ui is given; then false.
bool CreateFolderTree(const QString &path, IVantrelUi *ui);

// Sets a file's (or folder's) access and modification times to t, seconds
// since 1970-01-01 UTC. Nothing happens for t <= 0 or a path that is missing.
// This platform keeps no settable creation time.
void SetPathTimes(const QString &path, qint64 t);
void SetFolderTimes(const QString &path, qint64 t);

// Seconds since 1970-01-01 UTC.
qint64 NowSeconds();
