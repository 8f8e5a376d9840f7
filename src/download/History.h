#pragma once

// The download history "pic.zqv" of an album folder: the first photo entry of
// the last completed download, UTF-16LE without byte-order mark, terminator
// or line end. On this platform the file keeps its fixed name; there is no
// hidden attribute to add (a leading dot would change the name).

#include <QString>

inline constexpr char kHistoryFileName[] = "pic.zqv";

// Replaces folder's history with entry, written whole (a fall-back address
// included). A file that cannot be written leaves the old history in place.
bool WriteHistory(const QString &entry, const QString &folder);

// The main address of folder's history: the text up to the first line end,
// so an entry that carries a fall-back address still matches its album's
// first photo. Empty when there is no readable history.
QString ReadHistory(const QString &folder);
