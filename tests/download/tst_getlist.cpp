// The list download of the command line: reading list files, naming the
// files, and a whole run against the site simulator.

#include "DownloadFixture.h"
#include "SiteSimulator.h"
#include "download/GetList.h"
#include "net/NetSession.h"

#include <QMutex>

using GetListTest = DownloadFixture;

TEST_F(GetListTest, ListFilesInEveryEncodingAndLineEnd)
{
    // The UTF-16 rows pass their length because every second byte of their plain letters is zero.
    // In the GBK rows D6 D0 is not valid UTF-8, as D0 cannot continue a character begun by D6,
    // while E5 9B BE is a complete UTF-8 character; that difference tells the lines apart without
    // a byte-order mark.
    struct Case {
        const char *what;
        QByteArray bytes;
        QStringList urls;
    } cases[] = {
        {"CR LF, last line ended", "http://a/1.jpg\r\nhttp://a/2.jpg\r\n", {"http://a/1.jpg", "http://a/2.jpg"}},
        {"LF, last line open", "http://a/1.jpg\nhttp://a/2.jpg", {"http://a/1.jpg", "http://a/2.jpg"}},
        {"blank lines and blanks", "\r\n  http://a/1.jpg \r\n\r\n\t\nhttp://a/2.jpg\n\n", {"http://a/1.jpg", "http://a/2.jpg"}},
        {"GBK", "http://a/\xD6\xD0.jpg\r\n", {"http://a/中.jpg"}},
        {"UTF-8", "http://a/\xE5\x9B\xBE.jpg\n", {"http://a/图.jpg"}},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFhttp://a/\xE5\x9B\xBE.jpg\n", {"http://a/图.jpg"}},
        {"empty", "", {}},
        {"UTF-16LE with a byte-order mark", QByteArray("\xFF\xFEh\0:\0/\0/\0a\0/\0\xFE\x56\r\0\n\0x\0", 22),
         {"h://a/图", "x"}},
        {"UTF-16BE with a byte-order mark", QByteArray("\xFE\xFF\0h\0:\0/\0/\0a\0/\x56\xFE\0\n\0x", 20),
         {"h://a/图", "x"}},
        // Each line decoded on its own: one GBK line leaves the UTF-8 ones alone.
        {"UTF-8 and GBK lines", "http://a/\xE5\x9B\xBE.jpg\r\nhttp://a/\xD6\xD0.jpg\r\n",
         {"http://a/图.jpg", "http://a/中.jpg"}},
    };
    for (const Case &c : cases) {
        const QString path = Path(QStringLiteral("list.lst"));
        WriteAll(path, c.bytes);
        // The old entry has to be gone afterwards: reading replaces the list and does not add to
        // it. The empty file makes this plain, for it succeeds and leaves no entry.
        QStringList urls{QStringLiteral("stale")};
        QString error;
        EXPECT_TRUE(ReadListFile(path, urls, &error)) << c.what;
        EXPECT_EQ(urls, c.urls) << c.what;
    }
    QStringList urls;
    QString error;
    // A file that cannot be opened gives false and a text for the user, unlike an empty file.
    EXPECT_FALSE(ReadListFile(Path(QStringLiteral("missing.lst")), urls, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(GetListTest, FilesAreNamedAfterTheAddresses)
{
    // The three photo addresses differ in host and letter case but would name the same file on a
    // system that ignores case.
    const QStringList urls = {
        "http://a/x/photo.JPG", "http://b/y/Photo.jpg", "http://c/z/photo.jpg", "http://a/show?id=7",
        "http://a/dir/", "nothing", "http://a/../../etc/passwd", "http://a/" + QString(600, u'n') + ".png",
    };
    // The folder is 1 + 28 + 1 = 30 characters long, and the limit on the name depends on that
    // length.
    const QString folder = u'/' + QString(28, u'd') + u'/';
    const QStringList names = ListFileNames(urls, folder);
    // One name for each address at the same index, so the two lists can be walked together.
    ASSERT_EQ(names.size(), urls.size());
    // Names are compared without regard to case, hence Photo(1) and then photo(2), each with its
    // own spelling. For show?id=7 the question mark is dropped and, with no extension there, .jpg
    // is added.
    EXPECT_EQ(names.mid(0, 4), (QStringList{"photo.JPG", "Photo(1).jpg", "photo(2).jpg", "showid=7.jpg"}));
    // An address without a usable name is called after its place counted from 1: index 5 gives
    // 6.jpg.
    EXPECT_EQ(names.at(5), QStringLiteral("6.jpg"));
    // Just the last part of the path is used, so the ".." steps do not reach the file name.
    EXPECT_EQ(names.at(6), QStringLiteral("passwd.jpg"));
    // Folder and base name together are cut to 250 characters, so 250 - 30 = 220 letters stay. The
    // cut removes .png along with the rest, and .jpg is added afterwards.
    EXPECT_EQ(names.at(7), QString(250 - folder.size(), u'n') + QStringLiteral(".jpg"));
    for (const QString &name : names)
        EXPECT_FALSE(name.contains(u'/')) << name.toStdString();
}

TEST_F(GetListTest, DownloadsEveryAddressIntoTheFolder)
{
    SiteSimulator sim;
    SimRoute photos;
    photos.host = QStringLiteral("img.example.com");
    photos.path = QStringLiteral("/a.jpg");
    SimReply photo;
    photo.body = QByteArray(20000, 'p');
    photos.replies = {photo};
    sim.AddRoute(photos);
    // The second route differs in its path alone and serves the same 20000 bytes.
    photos.path = QStringLiteral("/b.png");
    sim.AddRoute(photos);
    ASSERT_TRUE(sim.Start());
    // Connections for the scripted host go to the simulator from here on. The setting outlasts the
    // run, so it is cleared below before the simulator goes away.
    Net::SetConnectTo({sim.ConnectTo()});

    // missing.jpg has no route and fails. b.png is listed twice; both entries are fetched, and the
    // second is saved as b(1).png.
    const QStringList urls = {"http://img.example.com/a.jpg", "http://img.example.com/b.png",
                              "http://img.example.com/missing.jpg", "http://img.example.com/b.png"};
    // The callback may come from several threads, so the list is filled under a lock.
    QMutex lock;
    QList<int> progress;
    const GetListResult result = RunGetList(urls, Path(QStringLiteral("new/folder")), {3, 5, 0, 0},
                                            [&](int landed, int done, int total) {
                                                QMutexLocker l(&lock);
                                                progress << landed;
                                                EXPECT_LE(landed, done);
                                                EXPECT_EQ(total, 4);
                                            });
    Net::SetConnectTo({});
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.landed, 3);
    EXPECT_EQ(result.failed, 1);
    // The last report gives 3 landed out of 4, as the failed address is done but did not land.
    EXPECT_EQ(progress.last(), 3);
    EXPECT_EQ(FilesBelow(Path(QStringLiteral("new/folder"))), (QStringList{"a.jpg", "b(1).png", "b.png"}));
    EXPECT_EQ(ReadAll(Path(QStringLiteral("new/folder/a.jpg"))), QByteArray(20000, 'p'));

    WriteAll(Path(QStringLiteral("file")), "x");
    // A file blocks the folder, so nothing can start and ok is false. One failed address, as in
    // the run above, leaves ok true and shows in the failed count.
    const GetListResult blocked = RunGetList(urls, Path(QStringLiteral("file/sub")), {3, 5, 0, 0});
    EXPECT_FALSE(blocked.ok);
    EXPECT_FALSE(blocked.error.isEmpty());
}
