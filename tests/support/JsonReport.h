#pragma once

// Reading sorvane-cli's --json report in end-to-end tests: the texts of an
// array, one field of every album or photo, and a downloaded file's text.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// The texts of a JSON array ("messages", "login_urls").
inline QStringList Strings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list << item.toString();
    return list;
}

inline QStringList JsonStrings(const QJsonObject &json, const char *key)
{
    return Strings(json.value(QLatin1String(key)));
}

// A field of entry i of an array ("albums", "photos"), as text.
inline QString Field(const QJsonArray &array, int i, const char *name)
{
    return array.at(i).toObject().value(QLatin1String(name)).toVariant().toString();
}

inline int Number(const QJsonArray &array, int i, const char *name)
{
    return array.at(i).toObject().value(QLatin1String(name)).toInt();
}

// Every entry's field, in order.
inline QStringList Column(const QJsonArray &array, const char *name)
{
    QStringList column;
    for (int i = 0; i < array.size(); ++i)
        column << Field(array, i, name);
    return column;
}

// field of each entry of json[key] ("albums" or "photos"), as text.
inline QStringList EntryField(const QJsonObject &json, const char *key, const char *field)
{
    return Column(json.value(QLatin1String(key)).toArray(), field);
}

inline QStringList PhotoField(const QJsonObject &json, const char *field)
{
    return EntryField(json, "photos", field);
}

inline QStringList AlbumField(const QJsonObject &json, const char *field)
{
    return EntryField(json, "albums", field);
}

// The content of a downloaded file (relative to the save folder) as UTF-8;
// empty when it did not land.
inline QString Landed(const QString &save, const QString &file)
{
    QFile landed(QDir(save).filePath(file));
    return landed.open(QIODevice::ReadOnly) ? QString::fromUtf8(landed.readAll()) : QString();
}
