#include "core/SoftData.h"
// Placeholder until the settings file lands.
SoftData::SoftData() : m_image(kSize, '\0') {}
SoftData SoftData::FromBytes(const QByteArray &, bool) { return {}; }
DownSet SoftData::GetDownSet(int) const { return {0, 0, 5, 30}; }
void SoftData::SetDownSet(int, const DownSet &) {}
SaveSet SoftData::GetSaveSet(int) const { return {}; }
void SoftData::SetSaveSet(int, const SaveSet &) {}
quint16 SoftData::Options(int) const { return 0; }
void SoftData::ToggleOption(int, quint16) {}
QString SoftData::HistoryEntry(History, int) const { return {}; }
bool SoftData::AddHistory(History, const QString &) { return false; }
SoftData LoadSoftData(const QString &) { return {}; }
bool SaveSoftData(const QString &, const SoftData &) { return false; }
std::optional<DownSet> ValidateDownSet(const QString &, const QString &, const QString &, const QString &) { return std::nullopt; }
QString CutSaveSetText(const QString &t) { return t.left(38); }
QString SaveSetHelpText() { return {}; }
