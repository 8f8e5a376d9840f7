#pragma once

#include <QString>

// Cleans a text so that it can stand as one file or folder name: decodes the
// HTML entities, folds blanks, drops the characters file systems refuse,
// every control character (C0, DEL, C1; a tab becomes '_') and the dots at
// both ends. In album mode a result that is empty or 1000 characters or
// longer becomes the local time as "yyyyMMddhhmmss".
void SanitizeFileName(QString &text, bool albumMode);

// The 14-digit local time stamp used as the fallback name.
QString TimeStampName();
