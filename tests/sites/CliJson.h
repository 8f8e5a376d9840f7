#pragma once

// Reading sorvane-cli's --json output in the site readers' end-to-end tests.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The texts of a JSON array ("messages", "login_urls").
inline QStringList Strings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list << item.toString();
    return list;
}

// A text or number field of entry i of an array ("albums", "photos").
inline QString Field(const QJsonArray &array, int i, const char *name)
{
    return array.at(i).toObject().value(QLatin1String(name)).toString();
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

// The content of a downloaded file (relative to the save folder) as UTF-8;
// empty when it did not land.
inline QString Landed(const QString &save, const QString &file)
{
    QFile landed(QDir(save).filePath(file));
    return landed.open(QIODevice::ReadOnly) ? QString::fromUtf8(landed.readAll()) : QString();
}
