// Photo naming, the album folder, the history stop and the descriptions file
// as AddPhoto builds them, and that no name can lead a write out of the run's
// folder.

#include "DownloadFixture.h"
#include "core/Controls.h"
#include "download/History.h"
#include "download/FolderTools.h"
#include "download/GetList.h"
#include "download/PhotoNaming.h"
#include "download/Transfer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// One row of the naming test: the settings to apply, the photos to add and the file names expected
// for them, in the same order. The char pointers hold UTF-8.
struct NamingCase {
    const char *what;
    // In the rows below, 0 names a photo by its description, 1 by its number in the album and 2 by
    // its address.
    quint8 source;
    const char *prefix;
    const char *suffix;
    const char *replaceFrom;
    const char *replaceTo;
    QList<Photo> photos;
    QStringList names;
};

} // namespace

class AddPhotoTest : public DownloadFixture
{
protected:
    // Runs one row from settings to names. The settings must be stored before the first photo is
    // added, because the names are built while photos are being added.
    QStringList NamesFor(const NamingCase &c)
    {
        ChangeSaveSet([&](SaveSet &s) {
            s.byNameSource = c.source;
            s.szPrefix = QString::fromUtf8(c.prefix);
            s.szSuffix = QString::fromUtf8(c.suffix);
            s.szReplaceFrom = QString::fromUtf8(c.replaceFrom);
            s.szReplaceTo = QString::fromUtf8(c.replaceTo);
            // With this mode and no folder prefix or suffix, no album folder is added, so only the
            // file names vary.
            s.byDirMode = 1;
        });
        // Without this, the second row's album would be stored as "Trip (1)" and every name built
        // from the album would change.
        m_wnd->m_vecPerList.ClearPerList();
        AddAlbum(QStringLiteral("First"));
        // Second in the list and with 41 and 42 as extras, so the escapes for position and extras
        // give values that can be told apart.
        const int second = AddAlbum(QStringLiteral("Trip"), 41, 42);
        BeginAlbum(Path(QString()));
        AddPhotos(second, c.photos);
        return m_wnd->m_photoList.fileNames;
    }
};

TEST_F(AddPhotoTest, NamesFollowTheSiteSettings)
{
    const QString u = QStringLiteral("http://img.example.com/a/b/");
    // "?9" is the album's list number in four digits, so prefix "p_", photo 1 and "0002" make
    // "p_10002". A repeated name gets its counter before the extension, and the comparison ignores
    // case, so "X" after "x" becomes "X(1)". In the replacement row "a|b" has two parts and "1"
    // only one, so the text "a|b" is replaced as it stands and the single "a" after it survives.
    // "%1" in a name matters because QString::arg would take it for a marker and put the counter
    // there.
    const NamingCase cases[] = {
        {"index with prefix and the list-number escape", 1, "p_", "?9", "", "",
         {{u + "1.jpg", {}}, {u + "2.jpg", {}}, {u + "3.jpg", {}}},
         {"p_10002.jpg", "p_20002.jpg", "p_30002.jpg"}},
        {"address: the extension keeps its case, duplicates count up", 2, "", "", "", "",
         {{u + "img/abc.PNG", {}}, {u + "x/abc.PNG", {}}, {u + "y/abc.PNG", {}}},
         {"abc.PNG", "abc(1).PNG", "abc(2).PNG"}},
        {"address with a query", 2, "", "", "", "", {{"http://h.example.com/show?id=7", {}}}, {"showid=7.jpg"}},
        {"the address of a host alone names the photo after the host", 2, "", "", "", "",
         {{"http://h.example.com", {}}}, {"h.example.com.jpg"}},
        {"dots only", 0, "", "", "", "", {{u + "1", ".."}}, {"。。.jpg"}},
        {"a description that cleans to nothing takes the album name", 0, "", "", "", "", {{u + "1", "/?*"}},
         {"Trip.jpg"}},
        {"a drive path is an ordinary description", 0, "", "", "", "", {{u + "1", "C:\\pics\\a.jpg"}},
         {"Cpicsa.jpg"}},
        {"a list with an unequal count replaces the literal text", 1, "a|b-a-", "", "a|b", "1", {{u + "1", {}}},
         {"1-a-1.jpg"}},
        {"escapes in their order", 1, "?1_?2_?3_?4_?5_?6_?7_", "", "", "", {{u + "1", {}}},
         {"Trip_1_2_41_42_0_2_1.jpg"}},
        {"names that differ in case only", 0, "", "", "", "", {{u + "1", "x"}, {u + "2", "X"}, {u + "3", "x.JPG"}},
         {"x.jpg", "X(1).jpg", "x(2).JPG"}},
        {"a name holding a place marker keeps it when counted", 0, "", "", "", "",
         {{u + "1", "50%1"}, {u + "2", "50%1"}, {u + "3", "y"}, {u + "4", "50%1"}},
         {"50%1.jpg", "50%1(1).jpg", "y.jpg", "50%1(2).jpg"}},
        {"a known extension of any case; others get .jpg", 0, "", "", "", "",
         {{u + "1", "a.jpeg"}, {u + "2", "b.Tif"}, {u + "3", "c.webp"}, {u + "4", "d."}},
         {"a.jpeg", "b.Tif", "c.webp.jpg", "d.jpg"}},
    };
    for (const NamingCase &c : cases)
        EXPECT_EQ(NamesFor(c), c.names) << c.what;
}

TEST_F(AddPhotoTest, EveryNameStaysOneEntryOfTheFolder)
{
    const QString u = QStringLiteral("http://img.example.com/");
    // The characters that must not appear in a file name, in one string, with the NUL appended as
    // a QChar of its own.
    const QString refused = QStringLiteral("\\/:*?\"<>|\r\n\t\a") + QChar(0);
    const QStringList hostile = {
        refused,
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("../../etc/passwd"),
        QStringLiteral("..\\..\\x.jpg"),
        QStringLiteral("/etc/cron.d/x"),
        QStringLiteral("C:\\Windows\\x.jpg"),
        QString(1000, u'a'),
        QString(999, u'中'),
        QString(300, QChar(0xD83D)) , // lone surrogates
        QStringLiteral("&lt;&gt;&quot;"),
    };
    // Each text is passed both as the description and as the end of the address, so these two
    // sources send it through both ways of making a name.
    for (quint8 source : {quint8(0), quint8(2)}) {
        for (quint8 dirMode : {quint8(0), quint8(1)}) {
            ChangeSaveSet([&](SaveSet &s) {
                s.byNameSource = source;
                s.byDirMode = dirMode;
                // Switches on the descriptions file too, since its name comes from the album, here
                // "..".
                s.wOptions = OPT_SOURCE_NAME_FILE;
            });
            m_wnd->m_vecPerList.ClearPerList();
            const int album = AddAlbum(QStringLiteral(".."));
            // A separate folder for each combination, so the names of one are not counted as
            // duplicates in the next.
            const QString base = Path(QStringLiteral("run%1%2/").arg(source).arg(dirMode));
            ASSERT_TRUE(QDir().mkpath(base));
            BeginAlbum(base);
            for (const QString &text : hostile)
                AddPhoto(*m_wnd, u + text, text, QString(), album);

            const PhotoList &list = m_wnd->m_photoList;
            // Awkward texts are renamed, never dropped: each photo must still have its entry.
            ASSERT_EQ(list.Count(), hostile.size());
            EXPECT_TRUE(list.folder.startsWith(base));
            // Only the part added below the base is checked, because the temporary folder's own
            // path is not under test.
            EXPECT_FALSE(list.folder.mid(base.size()).contains(QLatin1String("..")));
            for (const QString &name : list.fileNames) {
                EXPECT_TRUE(IsSafeFileName(name)) << name.toStdString();
                // File systems commonly limit a name to 255 bytes, not characters. A character
                // such as 中 takes three bytes in UTF-8, so a count of characters alone would let
                // through names that cannot be created.
                EXPECT_LE(QFile::encodeName(name).size(), 255) << name.toStdString();
                EXPECT_FALSE(name.isEmpty());
            }
        }
    }
    // Only the album folders and the descriptions files were written, all
    // inside the test's folder.
    for (const QString &file : FilesBelow(Path(QString())))
        EXPECT_TRUE(file.startsWith(QLatin1String("run")) || file.startsWith(QLatin1String("work/")))
            << file.toStdString();
}

TEST_F(AddPhotoTest, LongNamesAreCutToTheFolder)
{
    ChangeSaveSet([](SaveSet &s) { s.byDirMode = 1; });
    const int album = AddAlbum(QStringLiteral("A"));
    // 250 minus the folder's length, counted in characters.
    const QString folder = Path(QString(40, u'f') + u'/');
    ASSERT_TRUE(QDir().mkpath(folder));
    BeginAlbum(folder);
    AddPhoto(*m_wnd, QStringLiteral("http://h/1"), QString(400, u'n') + QLatin1String(".png"), {}, album);
    AddPhoto(*m_wnd, QStringLiteral("http://h/2"), QString(400, u'n') + QLatin1String(".png"), {}, album);
    // The limit applies to the name before its extension and counter, which are added on top. The
    // cut also removes the ".png" at the end of the description, so both files get the default
    // ".jpg", and the second, cut to the same text, gets "(1)" without being shortened further.
    const qsizetype room = 250 - folder.size();
    ASSERT_GT(room, 0);
    EXPECT_EQ(m_wnd->m_photoList.fileNames.value(0), QString(room, u'n') + QLatin1String(".jpg"));
    EXPECT_EQ(m_wnd->m_photoList.fileNames.value(1), QString(room, u'n') + QLatin1String("(1).jpg"));

    // A name of wide characters is cut so that the file system takes it.
    QString wide = QString(200, u'图');
    // 200 of these characters take 600 bytes in UTF-8. The longest ending checked below,
    // "(99999).jpeg", needs 12 of the 255 bytes, which leaves 243, or 81 characters. The lower
    // bound of 70 catches a cut that throws away far more than necessary.
    LimitNameLength(wide, 10);
    EXPECT_LE(QFile::encodeName(wide + QLatin1String("(99999).jpeg")).size(), 255);
    EXPECT_GT(wide.size(), 70);
}

// A killed run leaves its part files; the next run that writes to the folder
// removes those of photo transfers that no run has touched for an hour, and
// nothing else.
TEST_F(AddPhotoTest, StalePartFilesOfKilledRunsAreRemoved)
{
    // The two forms a part file's name can take: the plain one, and one wrapped in a second dot
    // and a 16-character tail. The name ending in "short" below has the wrong tail and must
    // therefore stay.
    const QStringList stale = {".sorvane-4242-7.part", "..sorvane-4242-7.part.0123456789abcdef.part"};
    const QStringList kept = {
        ".sorvane-4343-1.part",              // written a minute ago: a run may still be at it
        ".other-9-1.part", "photo.part",     // not a transfer's
        "..sorvane-1-2.part.short.part", "1.jpg",
    };
    // The age is set after writing, because writing a file makes its time the present.
    const auto plant = [](const QString &folder, const QStringList &names, qint64 age) {
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString &name : names) {
            WriteAll(folder + name, "partial");
            SetPathTimes(folder + name, NowSeconds() - age);
        }
    };
    const QString album = Path(QStringLiteral("run/Trip/"));
    plant(album, stale, 2 * 3600);
    plant(album, kept.mid(0, 1), 60);
    // These are as old as the stale ones, so only their names can save them; the first kept file
    // matches by name and is saved by its age.
    plant(album, kept.mid(1), 2 * 3600);
    const int position = AddAlbum(QStringLiteral("Trip"));
    BeginAlbum(Path(QStringLiteral("run/")));
    // Adding the album's first photo triggers the cleaning. The photo itself is not written here,
    // so no new file appears in the listing.
    AddPhotos(position, {{QStringLiteral("http://h/1.jpg"), QStringLiteral("new")}});
    // Without the Hidden filter, names that begin with a dot would be missing from the listing on
    // Unix.
    QStringList left = QDir(album).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(left, expected);

    // get-list cleans its folder the same way before it starts.
    const QString listFolder = Path(QStringLiteral("list/"));
    plant(listFolder, stale, 2 * 3600);
    plant(listFolder, kept.mid(0, 1), 60);
    RunGetList({}, listFolder, {1, 5, 0, 0});
    EXPECT_EQ(QDir(listFolder).entryList(QDir::Files | QDir::Hidden), kept.mid(0, 1));

    // A stopped program removes its own at once, and no other process's.
    plant(listFolder, stale, 0);
    // The number in the middle is the process that owns the file, and the result is how many files
    // were removed. A minimum age of 0 is needed because the files just planted are new. The one
    // left by 4343 goes first, then the two of 4242.
    EXPECT_EQ(RemoveTransferParts(listFolder, 4343, 0), 1);
    EXPECT_EQ(RemoveTransferParts(listFolder, 4242, 0), 2);
    EXPECT_TRUE(QDir(listFolder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(AddPhotoTest, AlbumFolderIsMadeWithTheFirstPhoto)
{
    struct Case {
        quint8 dirMode;
        const char *prefix;
        const char *suffix;
        const char *folder; // below the run's folder
    } cases[] = {
        {0, "", "", "Trip/"},
        {0, "?3_", "_?9", "2_Trip_0002/"},
        {0, "[?1]", "?2", "[Trip]Trip?2/"},
        {1, "", "", ""},
        {1, "x?1", "", "xTrip/"},
    };
    for (const Case &c : cases) {
        ChangeSaveSet([&](SaveSet &s) {
            s.byDirMode = c.dirMode;
            s.szDirPrefix = QString::fromUtf8(c.prefix);
            s.szDirSuffix = QString::fromUtf8(c.suffix);
        });
        m_wnd->m_vecPerList.ClearPerList();
        AddAlbum(QStringLiteral("First"));
        const int album = AddAlbum(QStringLiteral("Trip"));
        // The mode and the prefix length together differ for each row, which gives each its own
        // base. A new row must keep that true.
        const QString base = Path(QStringLiteral("d%1%2/").arg(c.dirMode).arg(QLatin1String(c.prefix).size()));
        ASSERT_TRUE(QDir().mkpath(base));
        BeginAlbum(base);
        // Two photos, so that a second one adding the album folder again below the first would be
        // noticed.
        AddPhotos(album, {{QStringLiteral("http://h/1.jpg"), {}}, {QStringLiteral("http://h/2.jpg"), {}}});
        const QString expected = base + QString::fromUtf8(c.folder).remove(u'?');
        EXPECT_EQ(m_wnd->m_photoList.folder, expected) << c.prefix;
        EXPECT_TRUE(QFileInfo(expected).isDir()) << c.prefix;
    }
}

TEST_F(AddPhotoTest, HistoryStopsTheAlbumAtTheLastDownload)
{
    ChangeSaveSet([](SaveSet &s) { s.wOptions = OPT_SKIP_DOWNLOADED; });
    const int album = AddAlbum(QStringLiteral("A"));
    const QString base = Path(QStringLiteral("h/"));
    // The history is written into the album folder before any photo has been added, so the folder
    // has to exist already.
    ASSERT_TRUE(QDir().mkpath(base + QLatin1String("A")));
    QList<Photo> photos;
    // Each address is two lines, the first choice and its fall-back.
    for (int i = 1; i <= 8; ++i)
        photos.append({QStringLiteral("http://h/%1.jpg\r\nhttp://fallback/%1.jpg").arg(i), {}});

    // The entry was written whole, fall-back address included; the fifth
    // photo still stops the album.
    ASSERT_TRUE(WriteHistory(photos.at(4).url, base + QLatin1String("A/")));
    BeginAlbum(base);
    AddPhotos(album, photos);
    // The recorded photo itself is not added: photos 1 to 4 are new and the fifth ends the album.
    EXPECT_EQ(m_wnd->m_photoList.Count(), 4);
    // State 2 is "album complete", which also makes AddPhotos return early; 1 is running and 3 a
    // requested stop.
    EXPECT_EQ(m_wnd->m_byDownState, 2);
    EXPECT_EQ(m_ui->Text(IDC_STATUS2), QStringLiteral("已获取到4张图片信息"));

    // A stop request is never turned into "album complete".
    BeginAlbum(base);
    AddPhoto(*m_wnd, photos.at(0).url, {}, {}, album);
    m_wnd->m_byDownState = DOWN_STOP_REQUESTED;
    // This photo is in the history and would normally set state 2. The state must remain 3, or the
    // stop request would be lost.
    AddPhoto(*m_wnd, photos.at(4).url, {}, {}, album);
    EXPECT_EQ(m_wnd->m_byDownState, 3);

    // Without the option the history is ignored.
    ChangeSaveSet([](SaveSet &s) { s.wOptions = 0; });
    BeginAlbum(base);
    AddPhotos(album, photos);
    EXPECT_EQ(m_wnd->m_photoList.Count(), 8);
    EXPECT_EQ(m_wnd->m_byDownState, 1);
}

TEST_F(AddPhotoTest, DescriptionsFileHoldsTheRawDescriptions)
{
    ChangeSaveSet([](SaveSet &s) {
        s.wOptions = OPT_SOURCE_NAME_FILE;
        // Files are named by number here, so the descriptions matter only for the text file.
        s.byNameSource = 1;
    });
    const int album = AddAlbum(QStringLiteral("A"));
    const QString base = Path(QStringLiteral("t/"));
    ASSERT_TRUE(QDir().mkpath(base + QLatin1String("A")));
    const QString path = base + QLatin1String("A/A.txt");
    WriteAll(path, "old"); // replaced with the album's first photo
    // The second round checks that starting the album again replaces the file; appending would
    // leave the three lines in it twice.
    for (int round = 0; round < 2; ++round) {
        BeginAlbum(base);
        AddPhotos(album, {{QStringLiteral("http://h/1"), QStringLiteral("海边 1")},
                          {QStringLiteral("http://h/2"), QString()},
                          {QStringLiteral("http://h/3"), QStringLiteral("C:\\x")}});
    }
    // A photo without a description still gets an empty line, so line numbers match photo numbers.
    // The backslash stays, although it would be removed from a file name.
    const QString text = QStringLiteral("海边 1\r\n\r\nC:\\x\r\n");
    // UTF-16, low byte first, after a byte order mark. The bytes are put together by hand, so the
    // expected value does not depend on the machine's byte order.
    QByteArray expected("\xFF\xFE", 2);
    for (QChar c : text)
        expected.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    EXPECT_EQ(ReadAll(path), expected);
}

TEST_F(AddPhotoTest, OnlyWebAddressesAreKept)
{
    // The scheme is compared without regard to case, but the address is kept as written, as
    // "HTTPS" shows. A web scheme without a host is not enough. With two lines, each is judged
    // separately and the survivor is stored alone, without the line break.
    const struct {
        const char *address;
        const char *kept; // nullptr: the photo is skipped
    } cases[] = {
        {"http://img.example.com/a.jpg", "http://img.example.com/a.jpg"},
        {"HTTPS://img.example.com/b.jpg", "HTTPS://img.example.com/b.jpg"},
        {"file:///etc/passwd", nullptr},
        {"ftp://img.example.com/c.jpg", nullptr},
        {"javascript:alert(1)", nullptr},
        {"http:///no-host.jpg", nullptr},
        {"/relative/d.jpg", nullptr},
        {"", nullptr},
        // A bad first choice leaves the fall-back; a bad fall-back goes.
        {"file:///x.jpg\r\nhttp://img.example.com/e.jpg", "http://img.example.com/e.jpg"},
        {"http://img.example.com/f.jpg\r\ndata:image/png;base64,AAAA", "http://img.example.com/f.jpg"},
    };
    m_wnd->m_vecPerList.ClearPerList();
    const int album = AddAlbum(QStringLiteral("Web"));
    for (const auto &c : cases) {
        // Starting the album again empties the list, so the counts below belong to this address
        // only.
        BeginAlbum(Path(QStringLiteral("web/")));
        AddPhoto(*m_wnd, QString::fromUtf8(c.address), QString(), QString(), album);
        const PhotoList &list = m_wnd->m_photoList;
        if (!c.kept) {
            EXPECT_EQ(list.Count(), 0) << c.address;
            continue;
        }
        // Ends the test before first() is called on an empty list.
        ASSERT_EQ(list.Count(), 1) << c.address;
        EXPECT_EQ(list.urls.first(), QString::fromUtf8(c.kept));
    }
}
