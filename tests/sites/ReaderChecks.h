#pragma once

// What the reader tests check again and again: that a download wrote
// nothing outside its save folder (and, through JsonReport.h, the fields of
// a sorvane-cli --json report).

#include "support/FilesBelow.h"
#include "support/JsonReport.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Every file below root is a settings file in root itself or lies in
// save (relative to root) in an album folder of an owner folder, with a
// name of at most 255 characters. Returns the number of files in save.
inline int ExpectFilesOnlyIn(const QString &root, const QString &save)
{
    int inSave = 0;
    for (const QString &file : FilesBelow(root)) {
        if (!file.contains(u'/'))
            continue; // the settings files
        EXPECT_TRUE(file.startsWith(save + u'/')) << file.toStdString();
        EXPECT_LE(QFileInfo(file).fileName().size(), 255) << file.toStdString();
        EXPECT_EQ(file.count(u'/'), save.count(u'/') + 3) << file.toStdString(); // owner, album, file
        ++inSave;
    }
    return inSave;
}
