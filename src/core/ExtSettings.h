#pragma once

// The hand-edited "下载器扩展设置.ini" in the settings folder; only read.

#include "net/Pacing.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <utility>

inline constexpr char kExtSettingsFileName[] = "下载器扩展设置.ini";

struct ExtSettings {
    quint8 byQzoneV2Charset = 0;  // GetText flags: 0 ANSI, 2 UTF-8, 8 Big5, 16 detect
    quint8 byQzoneV3Charset = 0;
    quint8 byQzoneNameMode = 1;   // 取原始名方式
    quint8 bTaobaoPriceInName = 0;
    qint32 nTaobaoPriceDelta = 0;
    quint8 byInstagramMode = 1;   // 图片获取方式
    // [请求间隔]: the pacing of a site type's page hosts, by site type, for
    // the sites whose key (the --site name) holds a valid setting.
    QMap<int, Pacing> sitePacing;
};

inline constexpr char kPacingSection[] = "请求间隔";

// Re-reads the file in workDir into ext. Without a file every field but
// byQzoneNameMode takes its default; byQzoneNameMode keeps its value.
void ReadExtSettings(const QString &workDir, ExtSettings &ext);

// A Windows private-profile reader: UTF-16LE or UTF-16BE with BOM, UTF-8
// with BOM, otherwise GBK. Sections and keys are compared without regard to
// case and trimmed, as are values; one pair of surrounding quotes is removed
// from a value. Lines starting with ';', blank lines and lines without '='
// are skipped; the first matching section and, in it, the first matching key
// win. The file is read once, when the reader is made.
class CIni
{
public:
    explicit CIni(const QString &path);
    bool Exists() const;
    QString GetString(const QString &section, const QString &key, const QString &def) const;
    // The value's first 64 characters as a decimal number, converted as the
    // C library's strtoul does with a 32-bit unsigned long (a leading '-'
    // negates, overflow gives 0xFFFFFFFF, no digits give 0), returned as the
    // signed 32-bit value it stands for: "-5" gives -5. def when the value
    // is empty or the key is missing.
    qint64 GetInt(const QString &section, const QString &key, qint64 def) const;

private:
    struct Section {
        QString name;
        QList<std::pair<QString, QString>> keys; // in file order
    };

    QString m_path;
    QList<Section> m_sections; // in file order
};
