#pragma once

#include <QString>
#include <QStringList>

// Every file below root, relative to it, sorted.
QStringList FilesBelow(const QString &root);
