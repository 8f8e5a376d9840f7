/*
 * Walks a folder tree, hidden files included, for tests' checks.
 */
#include "support/FilesBelow.h"

#include <QDirIterator>

QStringList FilesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // QDirIterator promises no order; tests compare whole lists.
    files.sort();
    return files;
}
