#pragma once

// The list file of the list-only mode: every address entry of an album in
// GBK, each followed by CR LF, for an external download manager.

#include <QString>
#include <QStringList>

// Writes urls to path, replacing an old file. False when the file cannot be
// written; nothing is left half-written then.
bool WriteListFile(const QString &path, const QStringList &urls);
