#pragma once

// The settings image "soft.dat": 19808 bytes, little-endian, UTF-16LE texts
// in fixed slots. The image is kept as bytes so that what is loaded is what
// is saved, byte for byte; the accessors read and write at the offsets.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

inline constexpr char kSoftDataFileName[] = "soft.dat";

// wOptions bits, per site slot.
inline constexpr quint16 OPT_FIX_FORMAT = 0x1;
inline constexpr quint16 OPT_FIX_ORDER = 0x2;
inline constexpr quint16 OPT_SOURCE_NAME_FILE = 0x4;
inline constexpr quint16 OPT_THUNDER_LIST_ONLY = 0x8;
inline constexpr quint16 OPT_OPEN_FOLDER = 0x10;
inline constexpr quint16 OPT_SHOP_MAIN_ONLY = 0x20;
inline constexpr quint16 OPT_SKIP_DOWNLOADED = 0x40;
inline constexpr quint16 OPT_YUPOO_BIG = 0x80;
inline constexpr quint16 OPT_SHOP_DESC_ONLY = 0x100;

struct DownSet {
    quint16 nMinSizeK = 0;
    quint16 nMaxSizeK = 0;
    quint16 nThreads = 0;
    quint16 nTimeout = 0;
};

struct SaveSet {
    QString szPrefix;
    QString szSuffix;
    QString szReplaceFrom;
    QString szReplaceTo;
    QString szDirPrefix;
    QString szDirSuffix;
    quint16 wOptions = 0;
    quint8 byNameSource = 0; // 0 description, 1 index, 2 address
    quint8 byDirMode = 0;    // 0 album name, 1 no album folder
};

enum class History { Input, Path };

class SoftData
{
public:
    static constexpr int kSize = 19808;
    static constexpr int kSlots = 24;
    static constexpr int kHistorySlots = 5;
    static constexpr int kHistoryUnits = 400; // UTF-16 units per history slot
    static constexpr int kTextUnits = 40;     // UTF-16 units per SaveSet text

    SoftData(); // zero-filled, no corrections

    // Builds the image from what a file held (any length; more than kSize is
    // ignored) and applies the load corrections: a slot whose download
    // parameters are unusable gets the defaults. firstRun adds the defaults
    // of a missing file. slotsReset, when given, counts the slots reset.
    static SoftData FromBytes(const QByteArray &bytes, bool firstRun, int *slotsReset = nullptr);
    const QByteArray &Bytes() const { return m_image; }

    DownSet GetDownSet(int slot) const;
    void SetDownSet(int slot, const DownSet &set);
    SaveSet GetSaveSet(int slot) const;
    // Texts longer than their 40-unit slot are cut (never inside a surrogate
    // pair); a slot outside 0..23 is ignored.
    void SetSaveSet(int slot, const SaveSet &set);

    quint16 Options(int slot) const;
    // Flips one OPT_ bit; setting one of the two shop bits clears the other.
    void ToggleOption(int slot, quint16 bit);

    QString HistoryEntry(History which, int index) const;
    // Inserts at the top unless empty, too long (400 units or more) or
    // already present (ignoring case); the oldest entry drops out.
    bool AddHistory(History which, const QString &text);

private:
    QByteArray m_image;
};

// What LoadSoftData found and did.
struct SoftDataLoad {
    qint64 fileSize = -1; // the file's size; -1 when there was none
    int slotsReset = 0;   // slots whose unusable download parameters became the defaults
    bool saved = false;   // the (repaired) image was written back
};

// Reads dir/soft.dat (missing: first-run defaults), repairs what cannot be
// used and saves at once, so a first run creates the file and a damaged one
// is mended on disk.
SoftData LoadSoftData(const QString &dir, SoftDataLoad *report = nullptr);
// Writes the whole image atomically (temporary file and rename). False when
// it could not be written; the old file then stays as it was.
bool SaveSoftData(const QString &dir, const SoftData &data);

// Download parameters a transfer can work with: 1 <= threads <= 15,
// time-out >= 10, and a minimum size not above the maximum (0: none).
bool IsUsableDownSet(const DownSet &set);

// The download-parameters dialog: the four edits as typed; nullopt for "参数错误". Each edit must
// hold a decimal integer that fits an int (blanks around it and a sign
// allowed; empty or other text is refused); each is kept as its low 16 bits,
// so "-1" is 65535; then the set must be usable (IsUsableDownSet).
std::optional<DownSet> ValidateDownSet(const QString &minSize, const QString &maxSize,
                                       const QString &threads, const QString &timeout);
// The file-name dialog: an edit's text as stored (at most kSaveSetEditChars
// UTF-16 units, never ending in half a surrogate pair).
inline constexpr int kSaveSetEditChars = 38;
QString CutSaveSetText(const QString &text);

// The help text of the file-name dialog's "前后缀说明" link.
QString SaveSetHelpText();
