#pragma once

// The hand-edited "下载器扩展设置.ini" in the settings folder; only read.

#include <QString>
#include <QtGlobal>

inline constexpr char kExtSettingsFileName[] = "下载器扩展设置.ini";

struct ExtSettings {
    quint8 byQzoneV2Charset = 0;  // GetText flags: 0 ANSI, 2 UTF-8, 8 Big5, 16 detect
    quint8 byQzoneV3Charset = 0;
    quint8 byQzoneNameMode = 1;   // 取原始名方式
    quint8 bTaobaoPriceInName = 0;
    qint32 nTaobaoPriceDelta = 0;
    quint8 byInstagramMode = 1;   // 图片获取方式
};

// Re-reads the file in workDir into ext. Without a file every field but
// byQzoneNameMode takes its default; byQzoneNameMode keeps its value.
void ReadExtSettings(const QString &workDir, ExtSettings &ext);

// A Windows private-profile reader: UTF-16LE with BOM, UTF-8 with BOM, or
// GBK; sections and keys without regard to case; ';' comments.
class CIni
{
public:
    explicit CIni(const QString &path);
    bool Exists() const;
    QString GetString(const QString &section, const QString &key, const QString &def) const;
    // The value as a decimal number (C library unsigned conversion); def when empty.
    qint64 GetInt(const QString &section, const QString &key, qint64 def) const;

private:
    QString m_path;
};
