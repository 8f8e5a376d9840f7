// The engine's files: the history, the list file, the folder tree, file
// times and the format and order fix-ups.

#include "DownloadFixture.h"
#include "download/FixUps.h"
#include "download/FolderTools.h"
#include "download/History.h"
#include "download/ListFile.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Writes each 16-bit unit low byte first: 新 is U+65B0 and becomes B0 65. A character outside the
// basic plane comes as two units, just as QString holds it.
QByteArray Utf16Le(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    return bytes;
}

// The time is in whole seconds. A path that cannot be read gives -1, which no time expected by
// these tests equals.
qint64 ModifiedAt(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_mtime) : -1;
}

// Reading a file can move its access time on, so a test has to ask for it before it reads the
// content.
qint64 AccessedAt(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_atime) : -1;
}

} // namespace

using EngineFiles = DownloadFixture;

TEST_F(EngineFiles, HistoryIsWrittenWholeAndReadAsTheMainAddress)
{
    // The history's file name is added straight to the folder, so the slash at the end is needed.
    const QString folder = Path(QString()) + u'/';
    const QString entry = QStringLiteral("http://h/1.jpg\r\nhttp://f/1.jpg");
    ASSERT_TRUE(WriteHistory(entry, folder));
    // Both addresses are stored, though reading gives back the first line alone.
    EXPECT_EQ(ReadAll(folder + QLatin1String("pic.zqv")), Utf16Le(entry)); // no BOM, no terminator
    EXPECT_EQ(ReadHistory(folder), QStringLiteral("http://h/1.jpg"));

    ASSERT_TRUE(WriteHistory(QStringLiteral("http://h/新.jpg"), folder));
    EXPECT_EQ(ReadHistory(folder), QStringLiteral("http://h/新.jpg"));

    // A history written by hand with a bare line feed, and an odd last byte.
    WriteAll(folder + QLatin1String("pic.zqv"), Utf16Le(QStringLiteral("http://a\nrest")));
    EXPECT_EQ(ReadHistory(folder), QStringLiteral("http://a"));
    // "ab" is four bytes and the 'c' a fifth. Half a unit cannot be decoded and is dropped.
    WriteAll(folder + QLatin1String("pic.zqv"), Utf16Le(QStringLiteral("ab")) + 'c');
    EXPECT_EQ(ReadHistory(folder), QStringLiteral("ab"));

    // A missing folder reads as an empty history, the same as an album that was never fetched,
    // while writing reports the failure and does not create the folder.
    EXPECT_EQ(ReadHistory(Path(QStringLiteral("missing/"))), QString());
    EXPECT_FALSE(WriteHistory(entry, Path(QStringLiteral("missing/"))));
}

TEST_F(EngineFiles, ListFileIsGbkWithCrLfAfterEveryEntry)
{
    const QString path = Path(QStringLiteral("a.lst"));
    // The file exists beforehand, so the exact comparison below also shows that writing replaces
    // the content and does not append.
    WriteAll(path, "an older, longer list file");
    // Four entries become five lines, because the third holds two addresses with a CR LF of its
    // own.
    ASSERT_TRUE(WriteListFile(path, {QStringLiteral("http://h/1.jpg"), QStringLiteral("http://h/图.jpg"),
                                     QStringLiteral("http://h/2.jpg\r\nhttp://f/2.jpg"),
                                     QStringLiteral("http://h/\u0e01")}));
    // 图 is CD BC in GBK; the Thai letter has no GBK form and becomes '?'.
    EXPECT_EQ(ReadAll(path), QByteArray("http://h/1.jpg\r\nhttp://h/\xCD\xBC.jpg\r\n"
                                        "http://h/2.jpg\r\nhttp://f/2.jpg\r\nhttp://h/?\r\n"));
    EXPECT_FALSE(WriteListFile(Path(QStringLiteral("missing/a.lst")), {QStringLiteral("x")}));
}

TEST_F(EngineFiles, FolderTreeCreatesEveryMissingLevel)
{
    const QString deep = Path(QStringLiteral("a/b//c/"));
    // Blanks around the path are dropped and the doubled slash does not count as a level, so this
    // creates a, a/b and a/b/c.
    EXPECT_TRUE(CreateFolderTree(QStringLiteral("  ") + Path(QStringLiteral("a/b//c")) + QStringLiteral(" "), &*m_ui));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_TRUE(CreateFolderTree(deep, &*m_ui)); // existing: fine
    EXPECT_TRUE(m_ui->Messages().isEmpty());

    // A file where a folder must go: that level is shown and the tree fails.
    WriteAll(Path(QStringLiteral("file")), "x");
    // The message names the level that blocks the way, not the whole path asked for.
    EXPECT_FALSE(CreateFolderTree(Path(QStringLiteral("file/sub")), &*m_ui));
    EXPECT_EQ(m_ui->Messages(), QStringList{Path(QStringLiteral("file"))});

    // A level that cannot be created: a link to nowhere holds its name, so
    // the level does not exist and still cannot be made (for root as well).
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("nowhere")), Path(QStringLiteral("a/new"))));
    EXPECT_FALSE(CreateFolderTree(Path(QStringLiteral("a/new/x")), &*m_ui));
    EXPECT_EQ(m_ui->Messages().last(), Path(QStringLiteral("a/new")));
}

TEST_F(EngineFiles, TimesAreSetOnFilesAndFolders)
{
    const QString file = Path(QStringLiteral("f.jpg"));
    WriteAll(file, "x");
    // A fixed time well in the past cannot be mistaken for the time the file was written.
    const qint64 t = 1300000000;
    SetPathTimes(file, t);
    // Creating a file changes the time of its folder, so the folder is set after the file was
    // written. The 5 seconds tell the two results apart.
    SetFolderTimes(Path(QString()), t + 5);
    EXPECT_EQ(ModifiedAt(file), t);
    EXPECT_EQ(AccessedAt(file), t);
    EXPECT_EQ(ModifiedAt(Path(QString())), t + 5);
    SetPathTimes(file, 0); // no time: nothing changes
    EXPECT_EQ(ModifiedAt(file), t);
    SetPathTimes(Path(QStringLiteral("missing")), t); // skipped quietly
}

TEST_F(EngineFiles, SignaturesChooseTheExtension)
{
    // Rows that begin with zero bytes pass their length, since the array would otherwise end at
    // the first zero. Third and fifth byte decide among them: 2 with 0 is .tga, 2 with 1 is .cur,
    // 1 with 1 is .ico. A head that is too short or unknown gives an empty extension.
    struct Case {
        QByteArray head;
        const char *extension;
    } cases[] = {
        {"\xFF\xD8\xFF\xE0", ".jpg"},
        {"\x89PNG\r\n", ".png"},
        {"GIF89a", ".gif"},
        {"GI", ""},
        {"GIX", ""},
        {"BM", ".bmp"},
        {"II*\0", ".tiff"},
        {"MM\0*", ".tiff"},
        {QByteArray("\0\0\x02\0\0", 5), ".tga"},
        {QByteArray("\0\0\x10\0\0", 5), ".tga"},
        {QByteArray("\0\0\x01\0\x01", 5), ".ico"},
        {QByteArray("\0\0\x02\0\x01", 5), ".cur"},
        {QByteArray("\0\0", 2), ""},
        {"<html>", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExtensionForSignature(c.head), QLatin1String(c.extension)) << c.head.toHex().toStdString();
}

TEST_F(EngineFiles, FixFormatRenamesToTheRealFormat)
{
    // The folder name contains a dot. For "noext" a search for the last dot in the whole path
    // would find that one and cut the folder name instead of adding .jpg.
    const QString folder = Path(QStringLiteral("x.y/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    PhotoList list;
    list.folder = folder;
    // Name before, content, name after. A file keeps its name if the signature is unknown or the
    // new name is already in use.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *after;
    } files[] = {
        {"12.jpg", "\x89PNG\r\n\x1a\n", "12.png"},
        {"a.png", "GIF89a", "a.gif"},
        {"b.png", "GIx", "b.png"},
        {"t.tif", "II*\0....", "t.tiff"},
        {"x.jpg", "<html>error</html>", "x.jpg"},
        {"noext", "\xFF\xD8\xFF", "noext.jpg"},
        {"taken.jpg", "\x89PNG", "taken.jpg"}, // taken.png is another photo
        {"taken.png", "\x89PNG", "taken.png"},
        {"missing.jpg", {}, "missing.jpg"},
    };
    for (const auto &f : files) {
        // A row without bytes writes no file, so missing.jpg is in the list but not on disk; its
        // name has to stay.
        if (!f.bytes.isEmpty())
            WriteAll(folder + QLatin1String(f.name), f.bytes);
        list.Append(QStringLiteral("http://h/") + QLatin1String(f.name), QLatin1String(f.name), {});
    }
    // Changes the files and list.fileNames together. Entries keep their places, and whatever uses
    // the list afterwards finds the files by the new names.
    FixFormat(list);
    QStringList expected;
    for (const auto &f : files)
        expected << QLatin1String(f.after);
    EXPECT_EQ(list.fileNames, expected);
    for (const auto &f : files) {
        if (!f.bytes.isEmpty()) {
            EXPECT_EQ(ReadAll(folder + QLatin1String(f.after)).left(f.bytes.size()), f.bytes) << f.name;
        }
    }
}

TEST_F(EngineFiles, FixOrderStepsBackAMinutePerPhoto)
{
    PhotoList list;
    list.folder = Path(QString()) + u'/';
    // The order c, a, b is not alphabetical, so the times can only come out right if they follow
    // the list.
    for (const char *name : {"c.jpg", "a.jpg", "b.jpg"}) {
        WriteAll(list.folder + QLatin1String(name), "x");
        list.Append(QStringLiteral("u"), QLatin1String(name), {});
    }
    const qint64 before = NowSeconds();
    FixOrder(list);
    // The base time is read back from the first photo, because the clock may have moved on since
    // NowSeconds. The others follow from it: 60 seconds earlier for a, 120 for b, so sorting
    // newest first gives the album order.
    const qint64 t0 = ModifiedAt(list.folder + QLatin1String("c.jpg"));
    EXPECT_GE(t0, before);
    EXPECT_EQ(ModifiedAt(list.folder + QLatin1String("a.jpg")), t0 - 60);
    EXPECT_EQ(ModifiedAt(list.folder + QLatin1String("b.jpg")), t0 - 120);
}
