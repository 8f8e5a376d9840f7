#pragma once

// What the reader tests check again and again: the texts of an array and
// one field of every album or photo of a sorvane-cli --json report, and
// that a download wrote nothing outside its save folder.

#include "support/FilesBelow.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

inline QStringList JsonStrings(const QJsonObject &json, const char *key)
{
    QStringList list;
    for (const QJsonValue &v : json.value(QLatin1String(key)).toArray())
        list << v.toString();
    return list;
}

// field of each entry of json[key] ("albums" or "photos"), as text.
inline QStringList EntryField(const QJsonObject &json, const char *key, const char *field)
{
    QStringList values;
    for (const QJsonValue &entry : json.value(QLatin1String(key)).toArray()) {
        const QJsonValue value = entry.toObject().value(QLatin1String(field));
        values << (value.isDouble() ? QString::number(value.toInteger()) : value.toString());
    }
    return values;
}

inline QStringList PhotoField(const QJsonObject &json, const char *field)
{
    return EntryField(json, "photos", field);
}

inline QStringList AlbumField(const QJsonObject &json, const char *field)
{
    return EntryField(json, "albums", field);
}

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
