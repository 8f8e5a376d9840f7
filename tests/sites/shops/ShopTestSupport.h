#pragma once

// What the shop and Yupoo tests share: runs of sorvane-cli with a fresh settings
// folder, the settings a test changes, and the parts of the JSON they read.

#include "support/JsonReport.h"
#include "support/SiteHarness.h"

#include "core/ExtSettings.h"
#include "core/SoftData.h"
#include "text/TextToolkit.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <initializer_list>

// Writes the extended settings file (UTF-8 with a byte-order mark).
inline bool WriteExtSettings(const QString &workDir, const QString &text)
{
    QFile file(workDir + u'/' + QString::fromUtf8(kExtSettingsFileName));
    return file.open(QIODevice::WriteOnly) && file.write("\xEF\xBB\xBF" + text.toUtf8()) > 0;
}

// Flips option bits of a site type's settings slot, as the settings menu does.
inline bool ToggleOptions(const QString &workDir, int site, std::initializer_list<quint16> bits)
{
    SoftData data = LoadSoftData(workDir);
    for (quint16 bit : bits)
        data.ToggleOption(site, bit);
    return SaveSoftData(workDir, data);
}

// The bytes a diagnostic dump holds for a text: a byte-order mark and UTF-16LE.
inline QByteArray DumpBytes(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fixture page as the shop readers read it: GBK.
inline QString GbkFixtureText(const char *folder, const char *name)
{
    return FromCodePage(ReadAll(QStringLiteral(SORVANE_SOURCE_DIR "/tests/fixtures/%1/%2")
                                    .arg(QLatin1String(folder), QLatin1String(name))),
                        CP_GBK);
}
