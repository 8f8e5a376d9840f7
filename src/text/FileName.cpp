#include "text/FileName.h"
#include <QDateTime>
// Placeholder until the toolkit lands.
void SanitizeFileName(QString &text, bool albumMode) { text = text.trimmed(); if (albumMode && text.isEmpty()) text = TimeStampName(); }
QString TimeStampName() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")); }
