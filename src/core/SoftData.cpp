#include "core/SoftData.h"

#include "core/Messages.h"
#include "text/TextToolkit.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <climits>
#include <cstring>

namespace {

// Layout of the image.
constexpr int kDownSetOffset = 0;
constexpr int kDownSetSize = 8;
constexpr int kSaveSetOffset = kDownSetOffset + SoftData::kSlots * kDownSetSize; // 192
constexpr int kSaveSetSize = 484;
constexpr int kInputHistoryOffset = kSaveSetOffset + SoftData::kSlots * kSaveSetSize; // 11808
constexpr int kHistorySlotSize = SoftData::kHistoryUnits * 2;
constexpr int kPathHistoryOffset = kInputHistoryOffset + SoftData::kHistorySlots * kHistorySlotSize;
static_assert(kPathHistoryOffset == 15808);
static_assert(kPathHistoryOffset + SoftData::kHistorySlots * kHistorySlotSize == SoftData::kSize);

// Inside a DownSet.
constexpr int kMinSizeAt = 0;
constexpr int kMaxSizeAt = 2;
constexpr int kThreadsAt = 4;
constexpr int kTimeoutAt = 6;

// Inside a SaveSet: six text slots, then the option word and two bytes.
constexpr int kTextSlotSize = SoftData::kTextUnits * 2;
constexpr int kPrefixAt = 0 * kTextSlotSize;
constexpr int kSuffixAt = 1 * kTextSlotSize;
constexpr int kReplaceFromAt = 2 * kTextSlotSize;
constexpr int kReplaceToAt = 3 * kTextSlotSize;
constexpr int kDirPrefixAt = 4 * kTextSlotSize;
constexpr int kDirSuffixAt = 5 * kTextSlotSize;
constexpr int kOptionsAt = 480;
constexpr int kNameSourceAt = 482;
constexpr int kDirModeAt = 483;

// Thread count and time-out a slot falls back to when the stored one is unusable.
constexpr quint16 kDefaultThreads = 5;
constexpr quint16 kMaxThreads = 15;
constexpr quint16 kDefaultTimeout = 30;
constexpr quint16 kMinTimeout = 10;

constexpr bool ValidSlot(int slot) { return slot >= 0 && slot < SoftData::kSlots; }
constexpr int DownSetAt(int slot) { return kDownSetOffset + slot * kDownSetSize; }
constexpr int SaveSetAt(int slot) { return kSaveSetOffset + slot * kSaveSetSize; }
int HistoryAt(History which, int index)
{
    return (which == History::Input ? kInputHistoryOffset : kPathHistoryOffset) + index * kHistorySlotSize;
}

quint16 ReadU16(const QByteArray &image, int at)
{
    return qFromLittleEndian<quint16>(image.constData() + at);
}

void WriteU16(QByteArray &image, int at, quint16 value)
{
    qToLittleEndian(value, image.data() + at);
}

// A text slot ends at its first zero unit, or at the slot's end when it has none.
QString ReadText(const QByteArray &image, int at, int units)
{
    QString text;
    for (int i = 0; i < units; ++i) {
        const quint16 unit = ReadU16(image, at + 2 * i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

// At most units of text; the rest of the slot is zeroed. A cut never splits
// a surrogate pair, so the slot never ends in half a character.
QStringView FitText(QStringView text, int units)
{
    return LeftWhole(text, units);
}

void WriteText(QByteArray &image, int at, int units, QStringView text)
{
    const QStringView fitted = FitText(text, units);
    std::memset(image.data() + at, 0, size_t(units) * 2);
    for (qsizetype i = 0; i < fitted.size(); ++i)
        WriteU16(image, at + int(2 * i), fitted.at(i).unicode());
}

// The whole text must be a decimal integer that fits an int, with an
// optional sign and blanks around it; anything else is not a number.
std::optional<int> ReadSignedInteger(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
        negative = t.at(i++) == u'-';
    if (i == t.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > qint64(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return int(value);
}

QString SoftDataPath(const QString &dir)
{
    return QDir(dir).filePath(QString::fromLatin1(kSoftDataFileName));
}

} // namespace

SoftData::SoftData() : m_image(kSize, '\0') {}

SoftData SoftData::FromBytes(const QByteArray &bytes, bool firstRun, int *slotsReset)
{
    SoftData data;
    std::memcpy(data.m_image.data(), bytes.constData(), size_t(qMin<qsizetype>(bytes.size(), kSize)));

    // A set the download-parameters dialog would refuse is garbage (a
    // damaged file, or one from elsewhere): the slot starts over with the
    // defaults rather than keep limits that refuse every photo.
    int reset = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!IsUsableDownSet(data.GetDownSet(slot))) {
            data.SetDownSet(slot, {0, 0, kDefaultThreads, kDefaultTimeout});
            ++reset;
        }
    }
    if (slotsReset)
        *slotsReset = reset;

    if (firstRun) {
        // Yupoo: big pictures in order; 51: names by index; shops and JD:
        // in order; Instagram: the index before the name.
        auto addOptions = [&data](int slot, quint16 bits) {
            const int at = SaveSetAt(slot) + kOptionsAt;
            WriteU16(data.m_image, at, ReadU16(data.m_image, at) | bits);
        };
        addOptions(7, OPT_YUPOO_BIG | OPT_FIX_ORDER);
        data.m_image[SaveSetAt(8) + kNameSourceAt] = 1;
        addOptions(11, OPT_FIX_ORDER);
        addOptions(16, OPT_FIX_ORDER);
        WriteText(data.m_image, SaveSetAt(17) + kPrefixAt, kTextUnits, u"?2) ");
    }
    return data;
}

DownSet SoftData::GetDownSet(int slot) const
{
    if (!ValidSlot(slot))
        return {0, 0, kDefaultThreads, kDefaultTimeout};
    const int at = DownSetAt(slot);
    return {ReadU16(m_image, at + kMinSizeAt), ReadU16(m_image, at + kMaxSizeAt),
            ReadU16(m_image, at + kThreadsAt), ReadU16(m_image, at + kTimeoutAt)};
}

void SoftData::SetDownSet(int slot, const DownSet &set)
{
    if (!ValidSlot(slot))
        return;
    const int at = DownSetAt(slot);
    WriteU16(m_image, at + kMinSizeAt, set.nMinSizeK);
    WriteU16(m_image, at + kMaxSizeAt, set.nMaxSizeK);
    WriteU16(m_image, at + kThreadsAt, set.nThreads);
    WriteU16(m_image, at + kTimeoutAt, set.nTimeout);
}

SaveSet SoftData::GetSaveSet(int slot) const
{
    if (!ValidSlot(slot))
        return {};
    const int at = SaveSetAt(slot);
    SaveSet set;
    set.szPrefix = ReadText(m_image, at + kPrefixAt, kTextUnits);
    set.szSuffix = ReadText(m_image, at + kSuffixAt, kTextUnits);
    set.szReplaceFrom = ReadText(m_image, at + kReplaceFromAt, kTextUnits);
    set.szReplaceTo = ReadText(m_image, at + kReplaceToAt, kTextUnits);
    set.szDirPrefix = ReadText(m_image, at + kDirPrefixAt, kTextUnits);
    set.szDirSuffix = ReadText(m_image, at + kDirSuffixAt, kTextUnits);
    set.wOptions = ReadU16(m_image, at + kOptionsAt);
    set.byNameSource = quint8(m_image.at(at + kNameSourceAt));
    set.byDirMode = quint8(m_image.at(at + kDirModeAt));
    return set;
}

void SoftData::SetSaveSet(int slot, const SaveSet &set)
{
    if (!ValidSlot(slot))
        return;
    const int at = SaveSetAt(slot);
    WriteText(m_image, at + kPrefixAt, kTextUnits, set.szPrefix);
    WriteText(m_image, at + kSuffixAt, kTextUnits, set.szSuffix);
    WriteText(m_image, at + kReplaceFromAt, kTextUnits, set.szReplaceFrom);
    WriteText(m_image, at + kReplaceToAt, kTextUnits, set.szReplaceTo);
    WriteText(m_image, at + kDirPrefixAt, kTextUnits, set.szDirPrefix);
    WriteText(m_image, at + kDirSuffixAt, kTextUnits, set.szDirSuffix);
    WriteU16(m_image, at + kOptionsAt, set.wOptions);
    m_image[at + kNameSourceAt] = char(set.byNameSource);
    m_image[at + kDirModeAt] = char(set.byDirMode);
}

quint16 SoftData::Options(int slot) const
{
    return ValidSlot(slot) ? ReadU16(m_image, SaveSetAt(slot) + kOptionsAt) : 0;
}

void SoftData::ToggleOption(int slot, quint16 bit)
{
    if (!ValidSlot(slot))
        return;
    const int at = SaveSetAt(slot) + kOptionsAt;
    quint16 options = ReadU16(m_image, at) ^ bit;
    // The two shop choices exclude each other; switching one on turns the
    // other off, switching one off leaves the other alone.
    if ((bit & OPT_SHOP_MAIN_ONLY) && (options & OPT_SHOP_MAIN_ONLY))
        options &= quint16(~OPT_SHOP_DESC_ONLY);
    else if ((bit & OPT_SHOP_DESC_ONLY) && (options & OPT_SHOP_DESC_ONLY))
        options &= quint16(~OPT_SHOP_MAIN_ONLY);
    WriteU16(m_image, at, options);
}

QString SoftData::HistoryEntry(History which, int index) const
{
    if (index < 0 || index >= kHistorySlots)
        return {};
    return ReadText(m_image, HistoryAt(which, index), kHistoryUnits);
}

bool SoftData::AddHistory(History which, const QString &text)
{
    // An empty entry would only push a real one out of the list.
    if (text.isEmpty() || text.size() >= kHistoryUnits)
        return false;
    for (int i = 0; i < kHistorySlots; ++i) {
        if (HistoryEntry(which, i).compare(text, Qt::CaseInsensitive) == 0)
            return false;
    }
    char *first = m_image.data() + HistoryAt(which, 0);
    std::memmove(first + kHistorySlotSize, first, size_t(kHistorySlots - 1) * kHistorySlotSize);
    WriteText(m_image, HistoryAt(which, 0), kHistoryUnits, text);
    return true;
}

SoftData LoadSoftData(const QString &dir, SoftDataLoad *report)
{
    QFile file(SoftDataPath(dir));
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.read(SoftData::kSize) : QByteArray();
    const qint64 fileSize = opened ? file.size() : -1;
    file.close();

    int slotsReset = 0;
    SoftData data = SoftData::FromBytes(bytes, !opened, &slotsReset);
    const bool saved = SaveSoftData(dir, data);
    if (report) {
        report->fileSize = fileSize;
        // A missing file's zero image is not a repair.
        report->slotsReset = opened ? slotsReset : 0;
        report->saved = saved;
    }
    return data;
}

bool SaveSoftData(const QString &dir, const SoftData &data)
{
    // Written beside the old file and renamed over it: a crash or a full
    // disk leaves either the old file or the new one, never a torn one.
    QSaveFile file(SoftDataPath(dir));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // An uncommitted QSaveFile discards its temporary file.
    return file.write(data.Bytes()) == SoftData::kSize && file.commit();
}

std::optional<DownSet> ValidateDownSet(const QString &minSize, const QString &maxSize,
                                       const QString &threads, const QString &timeout)
{
    const std::optional<int> values[] = {ReadSignedInteger(minSize), ReadSignedInteger(maxSize),
                                         ReadSignedInteger(threads), ReadSignedInteger(timeout)};
    for (const std::optional<int> &value : values) {
        if (!value)
            return std::nullopt;
    }
    // Each edit is kept as its low 16 bits, so "-1" stands for 65535.
    const DownSet set{quint16(*values[0]), quint16(*values[1]), quint16(*values[2]), quint16(*values[3])};
    if (!IsUsableDownSet(set))
        return std::nullopt;
    return set;
}

bool IsUsableDownSet(const DownSet &set)
{
    return set.nThreads >= 1 && set.nThreads <= kMaxThreads && set.nTimeout >= kMinTimeout
        && (set.nMaxSizeK == 0 || set.nMinSizeK <= set.nMaxSizeK);
}

QString CutSaveSetText(const QString &text)
{
    return FitText(text, kSaveSetEditChars).toString();
}

QString SaveSetHelpText()
{
    QString help;
    for (const char *piece : Text::kSaveSetHelp)
        help += QString::fromUtf8(piece);
    return help;
}
