/*
 * Streams the encoded lines through QSaveFile, so an existing list stays untouched until commit
 * swaps in the new one.
 */
#include "download/ListFile.h"

#include "text/TextToolkit.h"

#include <QSaveFile>

bool WriteListFile(const QString &path, const QStringList &urls)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &url : urls) {
        file.write(ToGbk(url));
        file.write("\r\n", 2);
    }
    return file.commit();
}
