// The extended settings INI: the keys and their mappings, the profile
// reader's syntax, its encodings and what damaged files give.

#include "core/ExtSettings.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Writes INI files into a temporary folder and checks what ReadExtSettings and CIni make of them.
// Most tests pass a text to the fixture's Read, which encodes it as UTF-16 with a byte-order mark,
// replaces the file and reads it into a fresh ExtSettings. Tests about encodings or damage write
// raw bytes first and then call the Read without arguments. Two shared checks, for a fully set
// file and for one that sets nothing, let different inputs be held to the same values.
QByteArray Utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (QChar c : text) {
        char unit[2];
        if (bigEndian)
            qToBigEndian(c.unicode(), unit);
        else
            qToLittleEndian(c.unicode(), unit);
        bytes.append(unit, 2);
    }
    return bytes;
}

// A second encoder, independent of the program's own conversions.
QByteArray Gbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    QByteArray bytes = encoder.encode(text);
    // A character that GBK lacks would be replaced on encoding, and the test would then check a
    // different text from the one it shows.
    EXPECT_FALSE(encoder.hasError());
    return bytes;
}

// GoogleTest builds a new fixture object for each test, so each starts with an empty folder and no
// INI file. Within a test, every write replaces the whole file, and keys from an earlier write are
// gone.
class ExtSettingsTest : public testing::Test
{
protected:
    QString IniPath() const { return m_dir.filePath(QString::fromUtf8(kExtSettingsFileName)); }

    // An ASSERT that fails here leaves only this helper; the calling test carries on and is
    // reported as failed.
    void WriteBytes(const QByteArray &bytes) const
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void WriteUtf16(const QString &text) const { WriteBytes(Utf16(text, false)); }

    ExtSettings Read(const QString &iniText)
    {
        WriteUtf16(iniText);
        return Read();
    }
    ExtSettings Read() const
    {
        ExtSettings ext;
        // No case expects 77. If it survives, the reader left the field alone, as it does when
        // there is no file; a file without the key gives 1.
        ext.byQzoneNameMode = 77; // shows whether the file set it
        ReadExtSettings(m_dir.path(), ext);
        return ext;
    }

    QTemporaryDir m_dir;
};

// Every field set away from its default.
const QString kFullIni = QStringLiteral(
    "; 下载器扩展设置\r\n"
    "[QQ空间]\r\n"
    "V2编码=UTF8\r\n"
    "V3编码=BIG5\r\n"
    "取原始名方式=3\r\n"
    "\r\n"
    "[淘宝]\r\n"
    "图片名中是否有价格=有\r\n"
    "价格增减=-15\r\n"
    "[Instagram]\r\n"
    "图片获取方式=2\r\n");

// Each value differs from the one in ExpectFileDefaults, so a key that is not read cannot pass
// unnoticed.
void ExpectFull(const ExtSettings &ext)
{
    EXPECT_EQ(ext.byQzoneV2Charset, 2);
    EXPECT_EQ(ext.byQzoneV3Charset, 8);
    EXPECT_EQ(ext.byQzoneNameMode, 3);
    EXPECT_EQ(ext.bTaobaoPriceInName, 1);
    EXPECT_EQ(ext.nTaobaoPriceDelta, -15);
    EXPECT_EQ(ext.byInstagramMode, 2);
}

// What a file that exists but sets nothing gives.
void ExpectFileDefaults(const ExtSettings &ext)
{
    EXPECT_EQ(ext.byQzoneV2Charset, 0);
    EXPECT_EQ(ext.byQzoneV3Charset, 0);
    EXPECT_EQ(ext.byQzoneNameMode, 1);
    EXPECT_EQ(ext.bTaobaoPriceInName, 0);
    EXPECT_EQ(ext.nTaobaoPriceDelta, 0);
    EXPECT_EQ(ext.byInstagramMode, 1);
}

} // namespace

TEST_F(ExtSettingsTest, NoFileResetsAllButTheNameMode)
{
    // All fields start away from their defaults, so a reset can be told from a field that was
    // never touched.
    ExtSettings ext;
    ext.byQzoneV2Charset = 2;
    ext.byQzoneV3Charset = 16;
    ext.byQzoneNameMode = 4;
    ext.bTaobaoPriceInName = 1;
    ext.nTaobaoPriceDelta = 9;
    ext.byInstagramMode = 3;
    ReadExtSettings(m_dir.path(), ext);
    EXPECT_EQ(ext.byQzoneV2Charset, 0);
    EXPECT_EQ(ext.byQzoneV3Charset, 0);
    EXPECT_EQ(ext.byQzoneNameMode, 4);
    EXPECT_EQ(ext.bTaobaoPriceInName, 0);
    EXPECT_EQ(ext.nTaobaoPriceDelta, 0);
    EXPECT_EQ(ext.byInstagramMode, 1);

    // A file without any of the keys: every default, the name mode included.
    ExpectFileDefaults(Read(QStringLiteral("[other]\r\nx=1\r\n")));
}

TEST_F(ExtSettingsTest, EveryKeyIsReadAndEditsShowAtTheNextRead)
{
    ExpectFull(Read(kFullIni));
    // This file replaces the full one, so the charset set by the earlier read must fall back to 0:
    // nothing is carried over between reads.
    ExtSettings ext = Read(QStringLiteral("[Instagram]\n图片获取方式=5\n"));
    EXPECT_EQ(ext.byInstagramMode, 5);
    EXPECT_EQ(ext.byQzoneV2Charset, 0);
}

TEST_F(ExtSettingsTest, RequestPacingPerSite)
{
    // Keys are the --site names; what does not read as a pause is ignored.
    const ExtSettings ext = Read(QStringLiteral("[请求间隔]\r\n"
                                                "sina=0.5-1.5\r\n"
                                                "BAIDU = 0\r\n"
                                                "instagram=2\r\n"
                                                "shop=soon\r\n"
                                                "weibo=3\r\n"));
    // Pauses are written in seconds and kept in milliseconds: 0.5-1.5 becomes 500 to 1500, and a
    // single 2 becomes 2000 at both ends. Upper-case names and spaces around the equals sign are
    // accepted. Neither "shop=soon" nor "weibo=3" leaves an entry.
    const QMap<int, Pacing> expected{{1, Pacing{0, 0}}, {4, Pacing{500, 1500}}, {17, Pacing{2000, 2000}}};
    EXPECT_EQ(ext.sitePacing, expected);
    EXPECT_TRUE(Read(QStringLiteral("[other]\r\nx=1\r\n")).sitePacing.isEmpty());
}

TEST_F(ExtSettingsTest, CharsetValues)
{
    // Values are compared by their beginning and with case: UTF8-BOM counts as UTF8 and AUTOMATIC
    // as AUTO, but utf8 and UTF-8 give 0. Key names ignore case, as the v2 line shows. Quotes are
    // removed only as a matching pair, so a value with just an opening quote no longer begins with
    // UTF8.
    struct Case {
        const char *line; // nullptr: no key
        quint8 want;
    } cases[] = {
        {"V2编码=UTF8", 2},       {"V2编码=UTF8-BOM", 2}, {"V2编码=utf8", 0},  {"V2编码=UTF-8", 0},
        {"V2编码=ANSI", 0},       {"V2编码=AUTO", 16},    {"V2编码=AUTOMATIC", 16}, {"V2编码=BIG5", 8},
        {"V2编码=Big5", 0},       {"V2编码=GBK", 0},      {"V2编码=", 0},      {nullptr, 0},
        {"V2编码 =  UTF8  ", 2},  {"V2编码=\"UTF8\"", 2}, {"V2编码='AUTO'", 16}, {"V2编码=\"UTF8", 0},
        {"v2编码=BIG5", 8},
    };
    for (const Case &c : cases) {
        const QString line = c.line ? QString::fromUtf8(c.line) : QString();
        const ExtSettings v2 = Read(QStringLiteral("[QQ空间]\r\n") + line + QStringLiteral("\r\n"));
        EXPECT_EQ(v2.byQzoneV2Charset, c.want) << line.toStdString();
        EXPECT_EQ(v2.byQzoneV3Charset, 0) << line.toStdString();
        QString v3line = line;
        // Only the key contains this text, so the value stays as it is and one table serves both
        // keys. The lower-case section name below also checks that sections match without regard
        // to case.
        v3line.replace(QStringLiteral("2编码"), QStringLiteral("3编码"));
        const ExtSettings v3 = Read(QStringLiteral("[qq空间]\r\n") + v3line + QStringLiteral("\r\n"));
        EXPECT_EQ(v3.byQzoneV3Charset, c.want) << v3line.toStdString();
    }
}

TEST_F(ExtSettingsTest, PriceInName)
{
    // What counts is that the value begins with 有. 没有 contains it at the end only and gives 0, and
    // so does the digit 1.
    struct Case {
        const char *value;
        quint8 want;
    } cases[] = {{"有", 1}, {"有价格", 1}, {"\"有\"", 1}, {"无", 0}, {"没有", 0}, {"", 0}, {"1", 0}};
    for (const Case &c : cases) {
        // The text ends without a line break, so this also covers a last line that is not
        // terminated.
        const ExtSettings ext = Read(QStringLiteral("[淘宝]\n图片名中是否有价格=") + QString::fromUtf8(c.value));
        EXPECT_EQ(ext.bTaobaoPriceInName, c.want) << c.value;
    }
    EXPECT_EQ(Read(QStringLiteral("[淘宝]\n")).bTaobaoPriceInName, 0);
}

TEST_F(ExtSettingsTest, IntegerValues)
{
    const QString zeros64(64, u'0');
    // One number is read into fields of different width. -5 is 0xFFFFFFFB in 32 bits, so the price
    // delta keeps -5 and the byte fields keep 0xFB, 251. 258 is 0x102 and leaves 2 in a byte.
    // 2147483648 is 0x80000000: the smallest qint32, with a low byte of 0.
    struct Case {
        QString value;
        qint32 delta;        // 价格增减, default 0
        quint8 nameMode;     // 取原始名方式, default 1, low byte
    } cases[] = {
        {"-5", -5, 251},
        {"+7", 7, 7},
        {"258", 258, 2},
        {"12abc", 12, 12},
        {"abc", 0, 0},         // present but not a number: 0, not the default
        {"-", 0, 0},
        {"0x10", 0, 0},
        {"", 0, 1},            // empty counts as absent
        {"\"\"", 0, 1},
        {"4294967295", -1, 255},
        {"2147483648", INT_MIN, 0},
        {"99999999999", -1, 255}, // overflow: the largest unsigned value
        {"-99999999999", -1, 255},
        {zeros64.left(63) + "9", 9, 9},  // 64 characters: all read
        {zeros64 + "9", 0, 0},           // the 65th is not
    };
    for (const Case &c : cases) {
        // arg() fills every %1 at once, so all three keys get the same text.
        const ExtSettings ext = Read(QStringLiteral("[淘宝]\n价格增减=%1\n[QQ空间]\n取原始名方式=%1\n[Instagram]\n图片获取方式=%1\n")
                                         .arg(c.value));
        EXPECT_EQ(ext.nTaobaoPriceDelta, c.delta) << c.value.toStdString();
        EXPECT_EQ(ext.byQzoneNameMode, c.nameMode) << c.value.toStdString();
        EXPECT_EQ(ext.byInstagramMode, c.value.isEmpty() || c.value == "\"\"" ? 1 : c.nameMode) << c.value.toStdString();
    }
}

TEST_F(ExtSettingsTest, ProfileSyntax)
{
    const QString text = QStringLiteral(
        "top=before any section\n"
        "[A]\n"
        "first=1\n"
        "FIRST=2\n"                 // the first key wins
        "; comment=3\n"
        "   ;indented=4\n"
        "no equals sign here\n"
        "\n"
        "  spaced key  =   spaced value  \n"
        "empty=\n"
        "quoted=\"  inner  \"\n"
        "single='x'\n"
        "half=\"x\n"
        "just quote=\"\n"
        "mixed=\"x'\n"
        "eq=a=b\n"
        "[b]\n"
        "only=in the first b\n"
        "[A]\n"
        "second=not searched\n"     // only the first [A] counts
        "  [ Spaced ]  \n"
        "k=v\n"
        "[Broken\n"
        "k2=still in Spaced\n"
        "[Tail] trailing text\n"
        "t=1\r"                     // a lone CR ends a line too
        "u=2\r\n");
    WriteUtf16(text);
    const CIni ini(IniPath());
    ASSERT_TRUE(ini.Exists());

    // A want of "" differs from nullptr: the key exists and its empty value is returned instead of
    // the default. A header without its closing bracket opens no section, so k2 stays in Spaced,
    // while text after a closing bracket is ignored. Keys above the first header cannot be
    // reached, not even with an empty section name.
    struct Case {
        const char *section, *key;
        const char *want; // nullptr: the default
    } cases[] = {
        {"", "top", nullptr},
        {"A", "first", "1"},          {"a", "First", "1"},
        {"A", "comment", nullptr},    {"A", "; comment", nullptr}, {"A", ";indented", nullptr},
        {"A", "no equals sign here", nullptr},
        {"A", "spaced key", "spaced value"},
        {"A", "empty", ""},
        {"A", "quoted", "  inner  "}, {"A", "single", "x"},       {"A", "half", "\"x"},
        {"A", "just quote", "\""},    {"A", "mixed", "\"x'"},     {"A", "eq", "a=b"},
        {"B", "only", "in the first b"},
        {"A", "second", nullptr},
        {"Spaced", "k", "v"},         {"Spaced", "k2", "still in Spaced"},
        {"Broken", "k2", nullptr},
        {"Tail", "t", "1"},           {"Tail", "u", "2"},
        {"Missing", "k", nullptr},
    };
    // This text appears nowhere in the file, so getting it back proves that the key was not found.
    const QString def = QStringLiteral("<default>");
    for (const Case &c : cases) {
        const QString got = ini.GetString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), def);
        EXPECT_EQ(got, c.want ? QString::fromUtf8(c.want) : def) << c.section << "/" << c.key;
    }
    // GetInt takes an empty value as absent, although GetString returned it as an empty string
    // above.
    EXPECT_EQ(ini.GetInt(QStringLiteral("A"), QStringLiteral("empty"), 42), 42);
    EXPECT_EQ(ini.GetInt(QStringLiteral("A"), QStringLiteral("first"), 42), 1);
    EXPECT_EQ(ini.GetInt(QStringLiteral("A"), QStringLiteral("missing"), -42), -42);

    EXPECT_FALSE(CIni(m_dir.filePath(QStringLiteral("none.ini"))).Exists());
}

TEST_F(ExtSettingsTest, EncodingsGiveTheSameValues)
{
    // replace() changes the string it is called on, so it works on a copy of the constant.
    const QString lf = QString(kFullIni).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const struct {
        const char *name;
        QByteArray bytes;
    } encodings[] = {
        {"UTF-16LE", Utf16(kFullIni, false)},
        {"UTF-16BE", Utf16(kFullIni, true)},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + kFullIni.toUtf8()},
        {"GBK", Gbk(kFullIni)},
        {"GBK, LF only", Gbk(lf)},
    };
    // The first three files begin with a byte-order mark and the GBK ones have none, so unmarked
    // bytes must be read as GBK. The trace names the encoding, since a failure inside ExpectFull
    // would look the same for all of them.
    for (const auto &e : encodings) {
        SCOPED_TRACE(e.name);
        WriteBytes(e.bytes);
        ExpectFull(Read());
    }
}

TEST_F(ExtSettingsTest, DamagedFilesGiveDefaultsForWhatCannotBeRead)
{
    // Random bytes, as ANSI and as UTF-16.
    QRandomGenerator random(1005);
    // The generator's seed is fixed, so each run gets the same bytes and a failure can be
    // repeated.
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    for (char &b : noise)
        b = char(random.bounded(256));
    WriteBytes(noise);
    ExpectFileDefaults(Read());
    // With this mark in front, the same noise is read as UTF-16LE.
    WriteBytes("\xFF\xFE" + noise);
    ExpectFileDefaults(Read());

    // A 1 MB line without '=', a 1 MB value and a 1 MB number around
    // readable keys.
    const QString huge(1024 * 1024, u'9');
    ExtSettings ext = Read(QStringLiteral("[QQ空间]\n") + huge + QStringLiteral("\nV2编码=UTF8") + huge +
                           QStringLiteral("\n取原始名方式=4\n[淘宝]\n价格增减=") + huge +
                           QStringLiteral("\n[Instagram]\n图片获取方式=3\n"));
    // The value is UTF8 followed by a million nines and still matches by its beginning. That the
    // name mode after it is read shows that the reader finds the next line again after a very long
    // one.
    EXPECT_EQ(ext.byQzoneV2Charset, 2);
    EXPECT_EQ(ext.byQzoneNameMode, 4);
    EXPECT_EQ(ext.nTaobaoPriceDelta, -1); // overflow saturates
    EXPECT_EQ(ext.byInstagramMode, 3);

    // Invalid bytes inside one GBK value and a lead byte cut off at the end:
    // that value maps to nothing, the others are read.
    QByteArray gbk = Gbk(QStringLiteral("[QQ空间]\nV2编码=")) + QByteArray("\x80\xFF\x81") +
                     Gbk(QStringLiteral("UTF8\nV3编码=AUTO\n[Instagram]\n图片获取方式=6\n价格增减=")) + "\xB0";
    WriteBytes(gbk);
    ext = Read();
    // The stray bytes stand before UTF8, so the value no longer begins with a known name. The
    // damage ends with its line: AUTO on the next one still gives 16.
    EXPECT_EQ(ext.byQzoneV2Charset, 0);
    EXPECT_EQ(ext.byQzoneV3Charset, 16);
    EXPECT_EQ(ext.byInstagramMode, 6);

    // UTF-16 with lone surrogates and an odd byte at the end.
    QByteArray utf16 = Utf16(QStringLiteral("[Instagram]\n图片获取方式=7\n"), false);
    // The length must be given, because the bytes start with a zero and would otherwise be taken
    // as an empty string. They are the units D800, 0041 and DC00: a high and a low surrogate kept
    // apart by an A.
    utf16 += QByteArray("\x00\xD8\x41\x00\x00\xDC", 6);
    // mid(2) drops the second byte-order mark, and the leading line break puts the section header
    // on a line of its own, after the stray units.
    utf16 += Utf16(QStringLiteral("\n[QQ空间]\nV3编码=BIG5\n"), false).mid(2);
    utf16 += '\x01';
    WriteBytes(utf16);
    ext = Read();
    EXPECT_EQ(ext.byInstagramMode, 7);
    EXPECT_EQ(ext.byQzoneV3Charset, 8);

    // Invalid UTF-8 after a UTF-8 mark.
    WriteBytes("\xEF\xBB\xBF[Instagram]\n\xC0\xAF\xFE=1\n" + QStringLiteral("图片获取方式=8\n").toUtf8() + "\xE4\xB8");
    // The invalid bytes fill a line of their own and the cut-off character follows the last line
    // break, so the key between them is read whole.
    EXPECT_EQ(Read().byInstagramMode, 8);

    // A folder in the file's place: it exists but holds nothing.
    QFile::remove(IniPath());
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QString::fromUtf8(kExtSettingsFileName)));
    // The name mode must be 1 here and not the preset 77: a folder counts as an existing file,
    // unlike a missing one.
    ExpectFileDefaults(Read());
}
