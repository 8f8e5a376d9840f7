// The settings files: a soft.dat image of any length and content, and the
// hand-edited INI of the extended settings.
// Input: one byte choosing the file, then its bytes.

#include "FuzzInput.h"
#include "core/ExtSettings.h"
#include "core/SoftData.h"

namespace {

void SoftDataImage(const QByteArray &bytes, bool firstRun)
{
    const SoftData data = SoftData::FromBytes(bytes, firstRun);
    FUZZ_CHECK(data.Bytes().size() == SoftData::kSize, QString::number(data.Bytes().size()));
    for (int slot = 0; slot < SoftData::kSlots; ++slot) {
        // What the loader keeps, a transfer can work with.
        FUZZ_CHECK(IsUsableDownSet(data.GetDownSet(slot)), QString::number(slot));
        const SaveSet set = data.GetSaveSet(slot);
        FUZZ_CHECK(set.szPrefix.size() <= SoftData::kTextUnits && set.szDirSuffix.size() <= SoftData::kTextUnits,
                   set.szPrefix);
    }
    for (int i = 0; i < SoftData::kHistorySlots; ++i) {
        data.HistoryEntry(History::Input, i);
        data.HistoryEntry(History::Path, i);
    }
    // Written back and read again, the image is the same.
    const SoftData again = SoftData::FromBytes(data.Bytes(), false);
    FUZZ_CHECK(again.Bytes() == data.Bytes(), QString());
}

void ExtSettingsFile(const QByteArray &bytes)
{
    WriteScratchFile(QString::fromUtf8(kExtSettingsFileName), bytes);
    ExtSettings ext;
    ReadExtSettings(ScratchFolder(), ext);
    const CIni ini(ScratchFolder() + QString::fromUtf8(kExtSettingsFileName));
    ini.GetString(QStringLiteral("设置"), QStringLiteral("key"), QString());
    ini.GetInt(QStringLiteral("Main"), QStringLiteral("value"), 7);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t choice = in.Byte();
    const QByteArray bytes = in.Rest();
    // A hand-edited INI is a few lines: a longer one only slows the run.
    if (choice & 1)
        ExtSettingsFile(bytes.left(4096));
    else
        SoftDataImage(bytes, choice & 2);
    return 0;
}
