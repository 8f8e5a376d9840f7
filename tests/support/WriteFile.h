#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes bytes as the whole file at path (a list file, a blocking file, a
// planted partial); false when it cannot be opened or written.
inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
