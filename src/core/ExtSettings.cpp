#include "core/ExtSettings.h"
// Placeholder until the extended settings land.
void ReadExtSettings(const QString &, ExtSettings &) {}
CIni::CIni(const QString &path) : m_path(path) {}
bool CIni::Exists() const { return false; }
QString CIni::GetString(const QString &, const QString &, const QString &def) const { return def; }
qint64 CIni::GetInt(const QString &, const QString &, qint64 def) const { return def; }
