// soft.dat: the byte layout against images built by hand here, the load
// corrections and first-run defaults, damaged files, the history lists, the
// option bits, the rules of the two settings dialogs and the atomic save.

#include "core/SoftData.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>
#include <optional>

namespace {

// The layout, written out independently of the code under test.
constexpr int kFileSize = 19808;
// These tests compare soft.dat and its in-memory image with images put together byte by byte from
// the offsets below. The helpers build an expected image, store or read the file, and produce
// repeatable random content. The tests then load, edit and save through SoftData and check both
// the fields and the raw bytes. Two guard classes change limits of the thread or process for one
// scope so that a save fails, and put them back on leaving it. Because the offsets are stated
// separately here, a change of layout in the program shows up as a mismatch.
int DownSetAt(int slot) { return slot * 8; }
// The 24 download sets of 8 bytes end at 192. A save set is six texts of 80 bytes, a 16-bit option
// word at 480 and single bytes at 482 and 483, which makes 484.
int SaveSetAt(int slot) { return 192 + slot * 484; }
// 192 + 24 * 484 is 11808. Each entry has 800 bytes, room for 400 units.
int InputHistoryAt(int index) { return 11808 + index * 800; }
// Five input entries of 800 bytes come before this: 11808 + 4000 is 15808. Five path entries then
// end at 19808, the file size.
int PathHistoryAt(int index) { return 15808 + index * 800; }

// Low byte first: 0x0141 is stored as 41 01. Both bytes must lie inside the image.
void PutU16(QByteArray &image, int at, quint16 value)
{
    image[at] = char(value & 0xff);
    image[at + 1] = char(value >> 8);
}

// UTF-16LE units of text at "at", without a terminator.
void PutText(QByteArray &image, int at, const QString &text)
{
    // Nothing checks the slot's length here, so a text that is too long would run into the next
    // field. Callers pass at most 40 units for a save set text and 400 for a history entry.
    for (qsizetype i = 0; i < text.size(); ++i)
        PutU16(image, at + int(2 * i), text.at(i).unicode());
}

void PutDownSet(QByteArray &image, int slot, quint16 minK, quint16 maxK, quint16 threads, quint16 timeout)
{
    PutU16(image, DownSetAt(slot), minK);
    PutU16(image, DownSetAt(slot) + 2, maxK);
    PutU16(image, DownSetAt(slot) + 4, threads);
    PutU16(image, DownSetAt(slot) + 6, timeout);
}

// Every slot with 5 threads and 30 seconds: what any load leaves in slots
// that held nothing usable.
QByteArray CorrectedZeroImage()
{
    // Starting from this image means the load has nothing left to correct, so a file built on it
    // can be compared byte for byte.
    QByteArray image(kFileSize, '\0');
    for (int slot = 0; slot < 24; ++slot)
        PutDownSet(image, slot, 0, 0, 5, 30);
    return image;
}

QString SoftDatPath(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("soft.dat"));
}

// Replaces what the file held. A short write counts as a failure, just like a file that does not
// open.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives an empty array, which then fails the comparison with a full
// image.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same seed gives the same bytes, so a failing case can be repeated.
QByteArray RandomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(random.bounded(256));
    return bytes;
}

QString Repeat(QChar c, int count)
{
    return QString(count, c);
}

// Lowers the process's file-permission overrides for the current thread, so
// that a folder without write permission stays unwritable even for root.
class WithoutPermissionOverride
{
public:
    // If the capabilities cannot be read, m_lowered stays false and the destructor changes
    // nothing.
    WithoutPermissionOverride()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2];
        // The changes are made on a copy, since m_saved is needed unchanged to go back.
        std::memcpy(lowered, m_saved, sizeof lowered);
        // Only the effective bits are cleared. The permitted ones stay, and that is what allows
        // the destructor to raise them again.
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
    }

private:
    // Version 3 of the interface uses two data elements of 32 bits per set, hence the arrays of
    // two. Process id 0 means the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

// Makes writes beyond maxBytes fail as on a full disk.
class FileSizeLimit
{
public:
    // The limit and the signal setting hold for the whole process, so the scope should contain
    // only the save under test.
    explicit FileSizeLimit(rlim_t maxBytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit lowered = m_saved;
        // Only the soft limit is lowered. Lowering the hard limit could not be undone without
        // privileges.
        lowered.rlim_cur = maxBytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
        // By default the signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error that the save can report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first, so the signal is never at its old setting while the low limit
        // still holds.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

// Every slot usable as the program needs it after any load.
void ExpectUsable(const SoftData &data)
{
    ASSERT_EQ(data.Bytes().size(), kFileSize);
    for (int slot = 0; slot < SoftData::kSlots; ++slot) {
        const DownSet set = data.GetDownSet(slot);
        EXPECT_GE(set.nThreads, 1) << slot;
        EXPECT_LE(set.nThreads, 15) << slot;
        EXPECT_GE(set.nTimeout, 10) << slot;
        EXPECT_TRUE(set.nMaxSizeK == 0 || set.nMinSizeK <= set.nMaxSizeK) << slot;
        const SaveSet save = data.GetSaveSet(slot);
        for (const QString *text : {&save.szPrefix, &save.szSuffix, &save.szReplaceFrom, &save.szReplaceTo,
                                    &save.szDirPrefix, &save.szDirSuffix})
            EXPECT_LE(text->size(), 40) << slot;
    }
    for (History which : {History::Input, History::Path}) {
        for (int i = 0; i < SoftData::kHistorySlots; ++i)
            EXPECT_LE(data.HistoryEntry(which, i).size(), 400);
    }
}

} // namespace

TEST(SoftDataFile, FirstRunCreatesTheDefaultFile)
{
    QByteArray golden = CorrectedZeroImage();
    // The first-run image differs from the corrected zero image in five save sets only. 480 is the
    // offset of the option word, and 0x82 is the two options named further down.
    PutU16(golden, SaveSetAt(7) + 480, 0x82);
    golden[SaveSetAt(8) + 482] = 1;
    PutU16(golden, SaveSetAt(11) + 480, 0x02);
    PutU16(golden, SaveSetAt(16) + 480, 0x02);
    // The prefix is the first text of a save set, so it needs no offset of its own.
    PutText(golden, SaveSetAt(17), QStringLiteral("?2) "));

    QTemporaryDir dir;
    const SoftData data = LoadSoftData(dir.path());
    // The folder was empty, so the load itself must have written the file.
    EXPECT_EQ(ReadFile(SoftDatPath(dir)), golden);
    EXPECT_EQ(data.Bytes(), golden);

    EXPECT_EQ(data.GetSaveSet(7).wOptions, OPT_YUPOO_BIG | OPT_FIX_ORDER);
    EXPECT_EQ(data.GetSaveSet(8).byNameSource, 1);
    EXPECT_EQ(data.GetSaveSet(17).szPrefix, QStringLiteral("?2) "));
    // The first, a later and the last slot stand for the rest, which get the usual 5 threads and
    // 30 seconds.
    for (int slot : {0, 19, 23}) {
        EXPECT_EQ(data.GetDownSet(slot).nThreads, 5);
        EXPECT_EQ(data.GetDownSet(slot).nTimeout, 30);
    }
}

// A hand-built file with every kind of field is read field by field and
// written back byte for byte.
TEST(SoftDataFile, ReadsEveryFieldAndSavesTheSameBytes)
{
    const QString full40 = Repeat(u'x', 40);  // fills its slot: no terminator
    const QString full400 = Repeat(u'h', 400);
    QByteArray golden = CorrectedZeroImage();
    PutDownSet(golden, 3, 100, 2000, 8, 60);
    PutDownSet(golden, 23, 1, 65535, 15, 10);
    PutText(golden, SaveSetAt(3) + 0, QStringLiteral("前缀"));
    PutText(golden, SaveSetAt(3) + 80, full40);
    PutText(golden, SaveSetAt(3) + 160, QStringLiteral("a"));
    PutText(golden, SaveSetAt(3) + 240, QStringLiteral("b"));
    PutText(golden, SaveSetAt(3) + 320, QStringLiteral("?1_"));
    PutText(golden, SaveSetAt(3) + 400, full40);
    PutU16(golden, SaveSetAt(3) + 480, 0x0141);
    golden[SaveSetAt(3) + 482] = 2;
    golden[SaveSetAt(3) + 483] = 1;
    PutText(golden, InputHistoryAt(0), QStringLiteral("123456"));
    PutText(golden, InputHistoryAt(4), full400);
    PutText(golden, PathHistoryAt(1), QStringLiteral("/home/照片/"));

    QTemporaryDir dir;
    ASSERT_TRUE(WriteFile(SoftDatPath(dir), golden));
    const SoftData data = LoadSoftData(dir.path());

    const DownSet d = data.GetDownSet(3);
    EXPECT_EQ(d.nMinSizeK, 100);
    EXPECT_EQ(d.nMaxSizeK, 2000);
    EXPECT_EQ(d.nThreads, 8);
    EXPECT_EQ(d.nTimeout, 60);
    EXPECT_EQ(data.GetDownSet(23).nMaxSizeK, 65535);

    const SaveSet s = data.GetSaveSet(3);
    EXPECT_EQ(s.szPrefix, QStringLiteral("前缀"));
    EXPECT_EQ(s.szSuffix, full40); // stops at its slot's end
    EXPECT_EQ(s.szReplaceFrom, QStringLiteral("a"));
    EXPECT_EQ(s.szReplaceTo, QStringLiteral("b"));
    EXPECT_EQ(s.szDirPrefix, QStringLiteral("?1_"));
    EXPECT_EQ(s.szDirSuffix, full40); // does not run into the option word
    EXPECT_EQ(s.wOptions, 0x0141);
    EXPECT_EQ(s.byNameSource, 2);
    EXPECT_EQ(s.byDirMode, 1);
    EXPECT_EQ(data.Options(3), 0x0141);

    EXPECT_EQ(data.HistoryEntry(History::Input, 0), QStringLiteral("123456"));
    EXPECT_EQ(data.HistoryEntry(History::Input, 1), QString());
    EXPECT_EQ(data.HistoryEntry(History::Input, 4), full400);
    EXPECT_EQ(data.HistoryEntry(History::Path, 1), QStringLiteral("/home/照片/"));

    // An existing file gets no first-run defaults.
    EXPECT_EQ(data.GetSaveSet(7).wOptions, 0);
    EXPECT_EQ(ReadFile(SoftDatPath(dir)), golden);
}

TEST(SoftDataFile, WriterPutsFieldsAtTheirOffsets)
{
    // A new SoftData is all zero and has not been through the load corrections, so the other slots
    // in the expected image have 0 threads, not 5.
    SoftData data;
    data.SetDownSet(5, {1, 2, 3, 40});
    SaveSet set;
    set.szPrefix = QStringLiteral("p");
    set.szSuffix = Repeat(u's', 45); // cut to the 40-unit slot
    set.szDirSuffix = QStringLiteral("目录");
    set.wOptions = OPT_SKIP_DOWNLOADED | OPT_FIX_FORMAT;
    set.byNameSource = 2;
    set.byDirMode = 1;
    data.SetSaveSet(23, set);
    data.AddHistory(History::Path, QStringLiteral("/a/"));
    data.AddHistory(History::Path, QStringLiteral("/b/"));

    // The whole image is compared, so a write outside the intended fields fails as well.
    QByteArray expected(kFileSize, '\0');
    PutDownSet(expected, 5, 1, 2, 3, 40);
    PutText(expected, SaveSetAt(23), QStringLiteral("p"));
    PutText(expected, SaveSetAt(23) + 80, Repeat(u's', 40));
    PutText(expected, SaveSetAt(23) + 400, QStringLiteral("目录"));
    PutU16(expected, SaveSetAt(23) + 480, 0x41);
    expected[SaveSetAt(23) + 482] = 2;
    expected[SaveSetAt(23) + 483] = 1;
    // The entry added last is at the top and the earlier one has moved down.
    PutText(expected, PathHistoryAt(0), QStringLiteral("/b/"));
    PutText(expected, PathHistoryAt(1), QStringLiteral("/a/"));
    EXPECT_EQ(data.Bytes(), expected);

    // A shorter text zero-fills the rest of its slot.
    set.szSuffix = QStringLiteral("t");
    data.SetSaveSet(23, set);
    // The slot held 40 letters before. Without the zero fill, 39 of them would still follow the
    // new text.
    QByteArray slot(80, '\0');
    PutText(slot, 0, QStringLiteral("t"));
    EXPECT_EQ(data.Bytes().mid(SaveSetAt(23) + 80, 80), slot);
}

TEST(SoftDataFile, SlotTextCutNeverSplitsACharacter)
{
    // 39 units and then a character outside the BMP: the pair does not fit.
    const QString text = Repeat(u'a', 39) + QString::fromUcs4(U"\U0001F600");
    SoftData data;
    SaveSet set;
    set.szPrefix = text;
    data.SetSaveSet(0, set);
    // The text has 41 units. A plain cut at 40 would keep half of the pair, so the result stops at
    // 39.
    EXPECT_EQ(data.GetSaveSet(0).szPrefix, Repeat(u'a', 39));
}

// A slot whose download parameters the download-parameters dialog would
// refuse (threads out of range, a time-out under 10 s, a minimum above the
// maximum) gets the defaults as a whole; a usable one is kept as stored.
TEST(SoftDataFile, LoadReplacesUnusableDownloadParameters)
{
    struct Case {
        std::array<quint16, 4> stored; // min, max, threads, time-out
        std::array<quint16, 4> loaded;
    } cases[] = {
        {{7, 9, 0, 5}, {0, 0, 5, 30}},
        {{7, 9, 16, 30}, {0, 0, 5, 30}},
        {{7, 9, 5, 9}, {0, 0, 5, 30}},
        {{65535, 0, 65535, 0}, {0, 0, 5, 30}},
        {{900, 50, 5, 30}, {0, 0, 5, 30}},   // nothing would ever be kept
        {{7, 9, 15, 10}, {7, 9, 15, 10}},
        {{900, 0, 1, 65535}, {900, 0, 1, 65535}}, // no maximum
        {{50, 50, 7, 11}, {50, 50, 7, 11}},
    };
    for (const Case &c : cases) {
        QByteArray bytes(kFileSize, '\0');
        for (int slot : {0, 11, 23})
            PutDownSet(bytes, slot, c.stored[0], c.stored[1], c.stored[2], c.stored[3]);
        const SoftData data = SoftData::FromBytes(bytes, false);
        for (int slot : {0, 11, 23}) {
            const DownSet d = data.GetDownSet(slot);
            EXPECT_EQ((std::array<quint16, 4>{d.nMinSizeK, d.nMaxSizeK, d.nThreads, d.nTimeout}), c.loaded)
                << c.stored[0] << "," << c.stored[1] << "," << c.stored[2] << "," << c.stored[3];
        }
    }
}

// A damaged file is repaired, saved, and the load says what it repaired.
TEST(SoftDataFile, RepairedFileIsSavedAndReported)
{
    QTemporaryDir dir;
    QByteArray bytes = CorrectedZeroImage();
    PutDownSet(bytes, 3, 100, 50, 5, 30);
    PutDownSet(bytes, 4, 10, 20, 3, 60);
    bytes += QByteArray(500, 'x');
    ASSERT_TRUE(WriteFile(SoftDatPath(dir), bytes));
    SoftDataLoad report;
    const SoftData data = LoadSoftData(dir.path(), &report);
    EXPECT_EQ(report.fileSize, kFileSize + 500);
    EXPECT_EQ(report.slotsReset, 1);
    EXPECT_TRUE(report.saved);
    EXPECT_EQ(data.GetDownSet(3).nMinSizeK, 0);
    EXPECT_EQ(data.GetDownSet(4).nMaxSizeK, 20);
    EXPECT_EQ(ReadFile(SoftDatPath(dir)), data.Bytes());

    // The repaired file loads as it is.
    LoadSoftData(dir.path(), &report);
    EXPECT_EQ(report.fileSize, kFileSize);
    EXPECT_EQ(report.slotsReset, 0);
}

// Damaged or odd files load into a usable image, and the load leaves a
// full-size file behind.
TEST(SoftDataFile, AnyFileLoadsIntoAUsableImage)
{
    const QByteArray random = RandomBytes(kFileSize, 131);
    QByteArray oversized = CorrectedZeroImage();
    PutText(oversized, InputHistoryAt(0), QStringLiteral("kept"));
    const QByteArray oversizedHead = oversized;
    oversized += RandomBytes(1024 * 1024 - kFileSize, 7);

    struct Case {
        const char *name;
        std::optional<QByteArray> content; // nullopt: no file
    } cases[] = {
        {"missing", std::nullopt},
        {"empty", QByteArray()},
        {"3 bytes", QByteArray("\x10\x00\x07", 3)},
        {"random", random},
        {"1 MB", oversized},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        if (c.content) {
            ASSERT_TRUE(WriteFile(SoftDatPath(dir), *c.content));
        }
        const SoftData data = LoadSoftData(dir.path());
        ExpectUsable(data);
        EXPECT_EQ(ReadFile(SoftDatPath(dir)), data.Bytes());
    }

    // What a short file held is used; the rest is zero plus corrections.
    const SoftData shortFile = SoftData::FromBytes(QByteArray("\x03\x00\x07\x00\x02\x00\x0c\x00", 8), false);
    EXPECT_EQ(shortFile.GetDownSet(0).nMinSizeK, 3);
    EXPECT_EQ(shortFile.GetDownSet(0).nMaxSizeK, 7);
    EXPECT_EQ(shortFile.GetDownSet(0).nThreads, 2);
    EXPECT_EQ(shortFile.GetDownSet(1).nThreads, 5);
    EXPECT_EQ(shortFile.GetSaveSet(7).wOptions, 0); // opened: no first-run defaults

    // A long file: only the first 19808 bytes count.
    EXPECT_EQ(SoftData::FromBytes(oversized, false).Bytes(), oversizedHead);

    // Random bytes are kept except where a correction applies.
    const SoftData randomData = SoftData::FromBytes(random, false);
    EXPECT_EQ(randomData.Bytes().mid(192), random.mid(192));
}

TEST(SoftDataHistory, InsertsAtTheTop)
{
    // Collects all entries from the top, empty ones included, so that order and gaps are compared
    // together.
    const auto entries = [](const SoftData &data, History which) {
        QStringList list;
        for (int i = 0; i < SoftData::kHistorySlots; ++i)
            list << data.HistoryEntry(which, i);
        return list;
    };

    SoftData data;
    // Six texts for five places: the oldest, "1", drops out.
    for (const char *text : {"1", "2", "3", "4", "5", "6"})
        EXPECT_TRUE(data.AddHistory(History::Input, QString::fromLatin1(text)));
    EXPECT_EQ(entries(data, History::Input), QStringList({"6", "5", "4", "3", "2"}));

    // The cases build on each other and on the list above. Two texts get in, so "3" and "2" fall
    // off the end. The longest text accepted is 399 units, although a file may hold an entry of
    // 400.
    struct Case {
        QString text;
        bool inserted;
    } cases[] = {
        {QStringLiteral("4"), false},           // already stored: does not move up
        {QStringLiteral("Http://A.b/"), true},
        {QStringLiteral("http://a.B/"), false}, // equal but for letter case
        {Repeat(u'z', 400), false},             // too long for a slot
        {QString(), false},                     // would only push an entry out
        {Repeat(u'y', 399), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(data.AddHistory(History::Input, c.text), c.inserted) << c.text.left(20).toStdString();
    EXPECT_EQ(entries(data, History::Input), QStringList({Repeat(u'y', 399), "Http://A.b/", "6", "5", "4"}));

    // The two histories are separate.
    EXPECT_TRUE(data.AddHistory(History::Path, QStringLiteral("6")));
    // "6" is already in the input history, yet it is accepted here, so duplicates are looked for
    // only within one list.
    EXPECT_EQ(entries(data, History::Path), QStringList({"6", "", "", "", ""}));
}

TEST(SoftDataOptions, ToggleFlipsOneBitAndShopBitsExcludeEachOther)
{
    // Turning on one shop bit turns off the other, and the remaining bits stay. 0xff without the
    // 0x04 bit is 0xfb.
    struct Case {
        quint16 before, bit, after;
    } cases[] = {
        {0, OPT_FIX_FORMAT, OPT_FIX_FORMAT},
        {0x82, OPT_FIX_ORDER, 0x80},
        {0xff, OPT_SOURCE_NAME_FILE, 0xfb},
        {OPT_SHOP_DESC_ONLY | OPT_FIX_ORDER, OPT_SHOP_MAIN_ONLY, OPT_SHOP_MAIN_ONLY | OPT_FIX_ORDER},
        {OPT_SHOP_MAIN_ONLY | OPT_FIX_ORDER, OPT_SHOP_DESC_ONLY, OPT_SHOP_DESC_ONLY | OPT_FIX_ORDER},
        // Clearing one leaves the other (both set can come from an old file).
        {OPT_SHOP_MAIN_ONLY | OPT_SHOP_DESC_ONLY, OPT_SHOP_MAIN_ONLY, OPT_SHOP_DESC_ONLY},
        {OPT_SHOP_MAIN_ONLY | OPT_SHOP_DESC_ONLY, OPT_SHOP_DESC_ONLY, OPT_SHOP_MAIN_ONLY},
        {OPT_SHOP_MAIN_ONLY, OPT_SHOP_MAIN_ONLY, 0},
    };
    for (const Case &c : cases) {
        SoftData data;
        SaveSet set;
        set.wOptions = c.before;
        data.SetSaveSet(11, set);
        data.ToggleOption(11, c.bit);
        EXPECT_EQ(data.Options(11), c.after) << std::hex << c.before << " ^ " << c.bit;
        // The neighbouring slot must not change.
        EXPECT_EQ(data.Options(10), 0);
    }

    // Each of the nine bits toggles on and off again on its own.
    for (quint16 bit : {OPT_FIX_FORMAT, OPT_FIX_ORDER, OPT_SOURCE_NAME_FILE, OPT_THUNDER_LIST_ONLY, OPT_OPEN_FOLDER,
                        OPT_SHOP_MAIN_ONLY, OPT_SKIP_DOWNLOADED, OPT_YUPOO_BIG, OPT_SHOP_DESC_ONLY}) {
        // A fresh image for each bit keeps the shop bits from affecting one another's result.
        SoftData data;
        data.ToggleOption(0, bit);
        EXPECT_EQ(data.Options(0), bit);
        data.ToggleOption(0, bit);
        EXPECT_EQ(data.Options(0), 0);
    }
}

TEST(SoftDataDialogs, DownSetValidation)
{
    struct Case {
        const char *minK, *maxK, *threads, *timeout;
        std::optional<std::array<quint16, 4>> want;
    } cases[] = {
        {"0", "0", "5", "30", {{0, 0, 5, 30}}},
        {"0", "0", "15", "10", {{0, 0, 15, 10}}},
        {"0", "0", "1", "10", {{0, 0, 1, 10}}},
        {"0", "0", "0", "30", std::nullopt},
        {"0", "0", "16", "30", std::nullopt},
        {"0", "0", "5", "9", std::nullopt},
        // Each value is kept as 16 bits: -1 is 65535, 65537 is 1.
        {"-2", "-1", "5", "-1", {{65534, 65535, 5, 65535}}},
        // A minimum above the maximum would refuse every photo.
        {"-1", "-2", "5", "30", std::nullopt},
        {"100", "99", "5", "30", std::nullopt},
        {"100", "0", "5", "30", {{100, 0, 5, 30}}},
        {"0", "0", "65537", "30", {{0, 0, 1, 30}}},
        {"0", "0", "-1", "30", std::nullopt},
        {" 20 ", "+300", "\t3", "10", {{20, 300, 3, 10}}},
        // Not a number at all.
        {"", "0", "5", "30", std::nullopt},
        {"0", "abc", "5", "30", std::nullopt},
        {"0", "0", "5x", "30", std::nullopt},
        {"0", "0", "5", "-", std::nullopt},
        {"0", "0", "5", "99999999999", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto got = ValidateDownSet(QString::fromUtf8(c.minK), QString::fromUtf8(c.maxK),
                                         QString::fromUtf8(c.threads), QString::fromUtf8(c.timeout));
        const auto trace = testing::Message() << c.minK << "|" << c.maxK << "|" << c.threads << "|" << c.timeout;
        ASSERT_EQ(got.has_value(), c.want.has_value()) << trace;
        if (got) {
            EXPECT_EQ((std::array<quint16, 4>{got->nMinSizeK, got->nMaxSizeK, got->nThreads, got->nTimeout}), *c.want)
                << trace;
        }
    }
}

TEST(SoftDataDialogs, SaveSetTextsAndHelp)
{
    EXPECT_EQ(CutSaveSetText(Repeat(u'a', 38)), Repeat(u'a', 38));
    // A text is cut at 38 units, two fewer than its slot could hold.
    EXPECT_EQ(CutSaveSetText(Repeat(u'b', 45)), Repeat(u'b', 38));
    EXPECT_EQ(CutSaveSetText(QStringLiteral("前缀")), QStringLiteral("前缀"));
    // 37 units and a pair make 39, one too many, so the whole pair is dropped.
    EXPECT_EQ(CutSaveSetText(Repeat(u'c', 37) + QString::fromUcs4(U"\U0001F600")), Repeat(u'c', 37));

    const QString help = SaveSetHelpText();
    EXPECT_TRUE(help.startsWith(QStringLiteral("设置前后缀，可以在图片本来的文件名前后加上指定的字符\n")));
    // The five pieces follow each other without anything between them.
    EXPECT_TRUE(help.contains(QStringLiteral("zqv77_com.jpg\n如果前缀为www_")));
    EXPECT_TRUE(help.contains(QStringLiteral("www_zqv77_com.jpg\n相册名那里")));
    EXPECT_TRUE(help.contains(QStringLiteral("所表示的字符串\n转义字符如下（问号为英文的问号，相册名的转义字符只支持?1,?3,?9）：\n?1:相册名称\n")));
    EXPECT_TRUE(help.endsWith(QStringLiteral("?9:相册在列表中的序号(格式为：0001,0002,0003...)")));
}

TEST(SoftDataSave, UnwritableFolderKeepsTheOldFile)
{
    QTemporaryDir dir;
    SoftData old = LoadSoftData(dir.path());
    // The load has just created soft.dat with these bytes, which must survive the failed save.
    const QByteArray oldBytes = old.Bytes();
    SoftData changed = old;
    changed.SetDownSet(0, {1, 2, 3, 44});

    // Without write permission the folder takes no new file. A save that overwrote soft.dat in
    // place would still succeed, so a failure here shows that it needs a new file beside the old
    // one.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    // soft.dat itself stays writable: only the folder refuses new files.
    {
        WithoutPermissionOverride lowered;
        // Some systems let the file be created anyway, and then the test would prove nothing. The
        // probe finds this out before the save is tried.
        QFile probe(dir.filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            // The skip leaves the test at once, so the permission is given back first and the
            // temporary folder can be emptied.
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            GTEST_SKIP() << "cannot make a folder unwritable here";
        }
        EXPECT_FALSE(SaveSoftData(dir.path(), changed));
    }
    // Needed for the same cleanup once the save has been tested.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(ReadFile(SoftDatPath(dir)), oldBytes);
    EXPECT_EQ(changed.GetDownSet(0).nTimeout, 44); // the image stays in memory

    // A save does not create missing folders.
    EXPECT_FALSE(SaveSoftData(dir.filePath(QStringLiteral("no/such/folder")), changed));
}

TEST(SoftDataSave, FullDiskKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QByteArray oldBytes = LoadSoftData(dir.path()).Bytes();
    SoftData changed = SoftData::FromBytes(oldBytes, false);
    changed.AddHistory(History::Input, QStringLiteral("new"));
    {
        // 4096 bytes are fewer than the 19808 of the image, so the write has to fail partway.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(SaveSoftData(dir.path(), changed));
    }
    EXPECT_EQ(ReadFile(SoftDatPath(dir)), oldBytes);
    // No half-written temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("soft.dat")});

    // The same save succeeds once the limit is lifted, so the failure before came from the limit
    // and not from the data.
    EXPECT_TRUE(SaveSoftData(dir.path(), changed));
    EXPECT_EQ(ReadFile(SoftDatPath(dir)), changed.Bytes());
}
