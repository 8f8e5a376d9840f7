// The download driver with scripted readers and transfers: save-path checks,
// the album loop and its status texts, list-only mode, the history, the
// fix-ups, the stop request and the open-folder option.

#include "DownloadFixture.h"
#include "core/Controls.h"
#include "core/RunReport.h"
#include "core/StoredTexts.h"
#include "download/DownloadDriver.h"
#include "download/History.h"
#include "download/RunMeter.h"
#include "download/WorkerPool.h"

#include <QFileInfo>
#include <QMap>
#include <QMutex>

// Runs whole downloads against scripted parts: the pool's transfer writes a small file instead of
// fetching, and the reader takes its addresses from m_albums. A test adds albums, scripts their
// addresses by list position, selects rows and calls Run, then compares the recorded texts, the
// files under the save folder and the run's totals. m_failing, m_readerFails and m_onTransfer bend
// a run; they are set before Run, because transfers read them on pool threads. Run also checks
// that each run leaves the state idle, so several runs can follow each other in one test.
class DriverTest : public DownloadFixture
{
protected:
    void SetUp() override
    {
        DownloadFixture::SetUp();
        m_wnd->m_strSavePath.set(Path(QStringLiteral("save")));
        ChangeSaveSet([](SaveSet &s) { s.byNameSource = 2; });
        // Several pool threads may be in here at once, so it only reads the fixture's members. The
        // hook runs before the outcome is decided and therefore sees the photos that are going to
        // fail as well.
        m_wnd->Pool().SetTransfer([this](const PhotoJob &job, const PoolParams &) {
            if (m_onTransfer)
                m_onTransfer(job);
            // Leaving before the file is opened means a failed photo puts nothing on disk.
            if (m_failing.contains(job.fileName))
                return false;
            // Folder and name are joined as they are, so job.folder has to end in a slash.
            QFile f(job.folder + job.fileName);
            // QFile creates the file but not its folder, so a missing or blocked folder turns into
            // a failed photo.
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write(m_photoBytes);
            return true;
        });
    }

    // A reader that adds the scripted photos of an album and stops as
    // readers do.
    PhotoReader Reader()
    {
        // The position handed in is the album's place in the list, the same number AddAlbum
        // returns and m_albums uses as its key.
        return [this](CVantrelCore &wnd, int position) {
            if (m_readerFails)
                return false;
            // value() yields an empty list for a position without a script, so such an album is
            // read successfully with no photos.
            const QStringList urls = m_albums.value(position);
            for (const QString &url : urls) {
                AddPhoto(wnd, url, QString(), QString(), position);
                // The stop is looked at after the photo was added, so that photo stays in the
                // album's count.
                if (DownloadStopRequested(wnd))
                    break;
            }
            // A read cut short by the stop still counts as a successful read; false is kept for a
            // reader fault.
            return true;
        };
    }

    // After a stop this can return while transfers are still busy, so a test that stops a run has
    // to call WaitTransfers before it looks at the disk.
    void Run()
    {
        m_wnd->m_byDownState = DOWN_RUNNING; // as the download button leaves it
        RunDownload(*m_wnd, Reader());
        EXPECT_EQ(m_wnd->m_byDownState, 0);
        EXPECT_FALSE(m_wnd->Pool().IsRunning());
    }

    QString Save(const QString &relative) const { return Path(QStringLiteral("save/") + relative); }

    // List position to addresses. One entry is one photo and may hold two addresses joined by CR
    // LF, the main one first.
    QMap<int, QStringList> m_albums;
    bool m_readerFails = false;
    QByteArray m_photoBytes = "photo";
    // Called on a pool thread, so a hook that writes shared data needs its own lock.
    std::function<void(const PhotoJob &)> m_onTransfer;
    QStringList m_failing; // file names whose transfer fails
};

TEST_F(DriverTest, SavePathIsChecked)
{
    // A path of blanks counts as no path. The run ends before the button text changes, hence the
    // empty history of IDC_DOWNLOAD.
    m_wnd->m_strSavePath.set(QStringLiteral("   "));
    Run();
    EXPECT_EQ(m_ui->Messages(), QStringList{QStringLiteral("请先设置保存路径")});
    EXPECT_TRUE(m_ui->TextHistory(IDC_DOWNLOAD).isEmpty());

    // An ordinary file stands where the first folder level would go, so file/photos cannot be
    // created.
    WriteAll(Path(QStringLiteral("file")), "x");
    m_wnd->m_strSavePath.set(Path(QStringLiteral("file/photos")));
    Run();
    // The messages pile up over the test, so mid(1) leaves out the one from the first run. The
    // blocked level comes first, then the hint about the path.
    EXPECT_EQ(m_ui->Messages().mid(1),
              (QStringList{Path(QStringLiteral("file")), QStringLiteral("请检测设置的保存路径是否有误")}));

    // The next click starts a normal run.
    m_wnd->m_strSavePath.set(QStringLiteral("  ") + Path(QStringLiteral("save")) + QStringLiteral("  "));
    m_ui->SetSelection({AddAlbum(QStringLiteral("A"))});
    // The first album added has position 0.
    m_albums[0] = QStringList{QStringLiteral("http://h/1.jpg")};
    Run();
    EXPECT_TRUE(QFileInfo::exists(Save(QStringLiteral("A/1.jpg"))));
}

TEST_F(DriverTest, NoAlbumChosenShowsTheNotice)
{
    AddAlbum(QStringLiteral("A"));
    // The list holds one album, at position 0. Both 7 and -1 are dropped, which leaves nothing
    // chosen, yet the run still goes on to its closing text.
    m_ui->SetSelection({7, -1}); // positions the list does not hold
    Run();
    EXPECT_EQ(m_ui->Messages(), QStringList{Deciphered(StoredText::NoAlbumChosen)});
    EXPECT_EQ(m_ui->Text(IDC_STATUS1), QStringLiteral("下载完毕：0张，失败0张，跳过0个相册"));
    EXPECT_TRUE(m_ui->PoolRuns().isEmpty());
}

TEST_F(DriverTest, AlbumsAreReadAndDownloadedInGridOrder)
{
    m_wnd->m_strOwnerDir.set(QStringLiteral("owner/"));
    m_wnd->m_strSubDir.set(QStringLiteral("sub/"));
    const int empty = AddAlbum(QStringLiteral("Empty"));
    const int trip = AddAlbum(QStringLiteral("Trip"));
    // The first photo has a main and a second address; it counts as one photo, and only the main
    // address comes back from the history.
    m_albums[trip] = QStringList{QStringLiteral("http://h/a.jpg\r\nhttp://f/a.jpg"), QStringLiteral("http://h/b.jpg")};
    m_ui->SetSelection({empty, trip});
    Run();

    // The whole history is compared, so an extra or misplaced text fails too. The empty album
    // takes its turn as 1 of 2 and is then counted as skipped.
    EXPECT_EQ(m_ui->TextHistory(IDC_STATUS1),
              (QStringList{"正在下载第1/2个图集", "正在下载第2/2个图集", "下载完毕：2张，失败0张，跳过1个相册"}));
    const QStringList status2 = m_ui->TextHistory(IDC_STATUS2);
    EXPECT_TRUE(status2.contains(QStringLiteral("已开始下载图片")));
    EXPECT_TRUE(status2.contains(QStringLiteral("已获取到2张图片信息")));
    EXPECT_TRUE(status2.contains(QStringLiteral("已下载2/2......")));
    EXPECT_EQ(status2.last(), QString());
    EXPECT_EQ(m_ui->TextHistory(IDC_DOWNLOAD), (QStringList{"终止下载", "下载"}));
    for (int control : {IDC_SAVE_PATH, IDC_INPUT, IDC_SITE, IDC_GET_LIST, IDC_SET_PATH})
        EXPECT_TRUE(m_ui->IsEnabled(control)) << control;

    const QString album = Save(QStringLiteral("owner/sub/Trip/"));
    // The folder is built from owner, sub and album name in that order. The empty album leaves no
    // file, not even a history.
    EXPECT_EQ(FilesBelow(Save(QString())),
              (QStringList{"owner/sub/Trip/a.jpg", "owner/sub/Trip/b.jpg", "owner/sub/Trip/pic.zqv"}));
    EXPECT_EQ(ReadHistory(album), QStringLiteral("http://h/a.jpg"));
    // Two albums but one pool run: an album without photos does not start the pool. The second
    // value of the pair is the photo count.
    ASSERT_EQ(m_ui->PoolRuns().size(), 1);
    EXPECT_EQ(m_ui->PoolRuns().first().second, 2);
    EXPECT_TRUE(m_ui->OpenedFolders().isEmpty());
}

TEST_F(DriverTest, SecondDownloadFetchesOnlyTheNewPhotos)
{
    ChangeSaveSet([](SaveSet &s) {
        s.byNameSource = 2;
        s.wOptions = OPT_SKIP_DOWNLOADED;
    });
    const int album = AddAlbum(QStringLiteral("A"));
    m_ui->SetSelection({album});
    // After this run the history holds the first listed address, 3.jpg, and the next run goes by
    // that mark.
    m_albums[album] = QStringList{QStringLiteral("http://h/3.jpg"), QStringLiteral("http://h/4.jpg")};
    Run();
    EXPECT_EQ(m_ui->PoolRuns().last().second, 2);

    // Transfers run on several pool threads: collect under a lock, compare
    // as a set.
    QMutex lock;
    QStringList transferred;
    // The hook refers to locals of this test, so no transfer may still run when the test body
    // ends.
    m_onTransfer = [&](const PhotoJob &job) {
        QMutexLocker locker(&lock);
        transferred << job.fileName;
    };
    // Prepending 2 and then 1 makes the list 1, 2, 3, 4. The history names 3, so just the two
    // photos ahead of it are fetched.
    m_albums[album].prepend(QStringLiteral("http://h/2.jpg"));
    m_albums[album].prepend(QStringLiteral("http://h/1.jpg"));
    Run();
    transferred.sort();
    EXPECT_EQ(transferred, (QStringList{"1.jpg", "2.jpg"}));
    // The mark has moved on to the newest photo, which is why the third run finds nothing new.
    EXPECT_EQ(ReadHistory(Save(QStringLiteral("A/"))), QStringLiteral("http://h/1.jpg"));

    // Nothing new: nothing is downloaded and the history stays.
    transferred.clear();
    Run();
    EXPECT_TRUE(transferred.isEmpty());
    EXPECT_EQ(ReadHistory(Save(QStringLiteral("A/"))), QStringLiteral("http://h/1.jpg"));
    // Three runs but two pool runs, as the last one had no photo to hand over.
    EXPECT_EQ(m_ui->PoolRuns().size(), 2);
}

TEST_F(DriverTest, ListOnlyModeWritesListFilesAndTransfersNothing)
{
    // The options are assigned as a whole, so no option other than these two is set in this test.
    ChangeSaveSet([](SaveSet &s) { s.wOptions = OPT_THUNDER_LIST_ONLY | OPT_OPEN_FOLDER; });
    const int a = AddAlbum(QStringLiteral("A"));
    const int empty = AddAlbum(QStringLiteral("E"));
    const int b = AddAlbum(QStringLiteral("B"));
    m_albums[a] = QStringList{QStringLiteral("http://h/1.jpg"), QStringLiteral("http://h/2.jpg\r\nhttp://f/2.jpg")};
    m_albums[b] = QStringList{QStringLiteral("http://h/3.jpg")};
    m_ui->SetSelection({a, empty, b});
    Run();
    EXPECT_TRUE(m_ui->PoolRuns().isEmpty());
    EXPECT_EQ(FilesBelow(Save(QString())), (QStringList{"A/A.lst", "B/B.lst"}));
    // A photo with two addresses takes two lines, and the last line ends in CR LF like the others.
    EXPECT_EQ(ReadAll(Save(QStringLiteral("A/A.lst"))),
              QByteArray("http://h/1.jpg\r\nhttp://h/2.jpg\r\nhttp://f/2.jpg\r\n"));
    // Two albums wrote files, but a single folder is opened at the end: that of B, the last one
    // written. The empty album between them changes nothing.
    EXPECT_EQ(m_ui->OpenedFolders(), QStringList{Save(QStringLiteral("B/"))});
}

TEST_F(DriverTest, StopDuringAnAlbumEndsTheRunWithoutHistory)
{
    ChangeSaveSet([](SaveSet &s) { s.byNameSource = 2; s.wOptions = OPT_OPEN_FOLDER; });
    const int a = AddAlbum(QStringLiteral("A"));
    const int b = AddAlbum(QStringLiteral("B"));
    for (int i = 0; i < 30; ++i)
        m_albums[a] << QStringLiteral("http://h/%1.jpg").arg(i);
    m_albums[b] = QStringList{QStringLiteral("http://h/b.jpg")};
    m_ui->SetSelection({a, b});
    // Two threads against 30 photos leave most of the album unstarted when the stop arrives; the
    // limit of two files checked below matches the thread count.
    ChangeDownSet([](DownSet &d) { d.nThreads = 2; });
    // The user clicks "终止下载" while the first photo is being fetched.
    m_onTransfer = [this](const PhotoJob &job) {
        // The click comes from inside the transfer of 0.jpg, before its file is written. That
        // transfer then runs to its end, so 0.jpg still lands.
        if (job.fileName == QLatin1String("0.jpg"))
            m_wnd->OnDownloadButton();
    };
    Run();
    // The run ends without waiting for busy transfers; without this line the file checks would
    // race with them.
    m_wnd->Pool().WaitTransfers();
    // A history here would mark the album as fetched up to its newest photo, and a later run with
    // OPT_SKIP_DOWNLOADED would pass over the photos the stop cut off.
    EXPECT_FALSE(QFileInfo::exists(Save(QStringLiteral("A/pic.zqv"))));
    EXPECT_FALSE(QFileInfo::exists(Save(QStringLiteral("B"))));
    EXPECT_LE(FilesBelow(Save(QStringLiteral("A"))).size(), 2);
    EXPECT_EQ(m_ui->OpenedFolders(), QStringList{Save(QStringLiteral("A/"))});
    // The end state says the run was stopped, never that it is done.
    const DownloadTotals totals = m_wnd->LastDownloadTotals();
    EXPECT_TRUE(totals.stopped);
    // Transfers start while the album is read: the stop ends its listing
    // too, so the album counts the photos listed by then.
    EXPECT_LE(totals.photos, 30);
    // How many photos landed or were listed depends on timing, so the expected text is built from
    // the run's own totals.
    EXPECT_EQ(m_ui->Text(IDC_STATUS1), QString::asprintf("已终止：已下载%d/%d张", totals.landed, totals.photos));
    ASSERT_EQ(m_ui->Outcomes().size(), 1); // B was never reached
    EXPECT_TRUE(m_ui->Outcomes().at(0).stopped);
    EXPECT_EQ(AlbumOutcomeText(m_ui->Outcomes().at(0)), QStringLiteral("已终止"));
}

TEST_F(DriverTest, EveryAlbumEndsWithWhatBecameOfIt)
{
    const int a = AddAlbum(QStringLiteral("A"));
    const int locked = AddAlbum(QStringLiteral("Locked"));
    const int c = AddAlbum(QStringLiteral("C"));
    // The declared count of 4 against the three addresses scripted below produces the mismatch
    // line in the log.
    m_wnd->m_vecPerList.Update(a, [](ST_PERLISTRECORD &r) { r.nPicCount = 4; }); // the site says 4
    m_wnd->m_vecPerList.Update(locked, [](ST_PERLISTRECORD &r) { r.nFlags = ALBUM_ENCRYPTED; });
    m_albums[a] = QStringList{QStringLiteral("http://h/1.jpg"), QStringLiteral("http://h/2.jpg"),
                              QStringLiteral("http://h/3.jpg")};
    m_albums[c] = QStringList{QStringLiteral("http://h/4.jpg")}; // no count given: nothing to compare
    m_failing = QStringList{QStringLiteral("2.jpg")};
    m_ui->SetSelection({a, locked, c});
    Run();

    // Four photos are listed, three of A and one of C. 2.jpg fails, so three land; the encrypted
    // album is the one skipped.
    EXPECT_EQ(m_ui->Text(IDC_STATUS1), QStringLiteral("下载完毕：3张，失败1张，跳过1个相册"));
    QStringList texts;
    for (const AlbumOutcome &outcome : m_ui->Outcomes())
        texts << outcome.name + u'=' + AlbumOutcomeText(outcome);
    // A has both a failed photo and a wrong count. Its outcome text names the failure, and the
    // mismatch shows up in the log alone.
    EXPECT_EQ(texts, (QStringList{"A=失败1", "Locked=已跳过：加密相册", "C=完成"}));
    const DownloadTotals totals = m_wnd->LastDownloadTotals();
    EXPECT_EQ(totals.skippedAlbums, 1);
    EXPECT_FALSE(totals.stopped);

    // The lines are sorted so that the check does not depend on which was logged first. TakeLog is
    // called once and its result kept.
    QStringList log = m_wnd->Meter()->TakeLog();
    log.sort();
    EXPECT_EQ(log, (QStringList{QStringLiteral("A\t下载失败：http://h/2.jpg（）"),
                                QStringLiteral("A\t相册声明4张，实际获取到3张")}));
    const CRunMeter::Figures figures = m_wnd->Meter()->Read();
    EXPECT_FALSE(figures.running);
    EXPECT_EQ(figures.albumsTicked, 3);
    // Skipped albums count as done as well, so the locked one is among the three.
    EXPECT_EQ(figures.albumsDone, 3);
    // Photos known are those actually read, 3 + 1 = 4. With the declared count of A it would be 5.
    EXPECT_EQ(figures.photosKnown, 4);
    EXPECT_EQ(figures.photosDone, 4);
    EXPECT_EQ(figures.photosLanded, 3);
    // Only landed photos add bytes: 3 times the 5 bytes of "photo" makes 15, and the failed photo
    // adds none.
    EXPECT_EQ(figures.bytes, 3 * m_photoBytes.size());
}

TEST_F(DriverTest, ReaderFaultsSkipTheAlbum)
{
    AddAlbum(QStringLiteral("A"));
    // The album has a photo scripted, so it is the reader's fault and not an empty list that gets
    // it skipped.
    m_albums[0] = QStringList{QStringLiteral("http://h/1.jpg")};
    m_ui->SetSelection({0});
    m_readerFails = true;
    Run();
    EXPECT_EQ(m_ui->Messages(), QStringList{QStringLiteral("Error ListType Code.")});
    EXPECT_TRUE(m_ui->PoolRuns().isEmpty());
    EXPECT_EQ(m_ui->Text(IDC_STATUS1), QStringLiteral("下载完毕：0张，失败0张，跳过1个相册"));
}

TEST_F(DriverTest, FixUpsFollowTheTransfer)
{
    ChangeSaveSet([](SaveSet &s) {
        s.byNameSource = 2;
        s.wOptions = OPT_FIX_FORMAT | OPT_FIX_ORDER | OPT_OPEN_FOLDER;
    });
    // The content is a PNG signature while the addresses end in .jpg, so the format fix-up has to
    // rename both files.
    m_photoBytes = QByteArray("\x89PNG\r\n\x1a\n", 8);
    const int a = AddAlbum(QStringLiteral("A"));
    m_albums[a] = QStringList{QStringLiteral("http://h/12.jpg"), QStringLiteral("http://h/13.jpg")};
    m_ui->SetSelection({a});
    Run();
    EXPECT_EQ(FilesBelow(Save(QStringLiteral("A"))), (QStringList{"12.png", "13.png", "pic.zqv"}));
    // The first photo of the list gets the later time. The files are looked up under their new
    // names, so the order fix-up has to work with the names the format fix-up left behind.
    EXPECT_GT(QFileInfo(Save(QStringLiteral("A/12.png"))).lastModified(),
              QFileInfo(Save(QStringLiteral("A/13.png"))).lastModified());
    EXPECT_EQ(m_ui->OpenedFolders(), QStringList{Save(QStringLiteral("A/"))});
}

// Two albums of a run never share a file name: not when their names agree in
// the 80 characters the list keeps, not when they share the run's folder, and
// not when their folder names are cut to the same length.
TEST_F(DriverTest, NoPhotoOfTheRunIsLost)
{
    // With one more letter the names are 81 characters long and differ only in the last, so the 80
    // kept by the list are equal.
    const QString x80(80, u'x');
    // Mode 0 gives each album its own folder, mode 1 puts all photos in one. In the third case the
    // names are 80 characters long and differ in the last; the prefix of 38 makes 118, so a cut at
    // the end takes the difference away.
    struct Case {
        const char *what;
        quint8 dirMode;
        QString dirPrefix;
        QStringList albums;
    } cases[] = {
        {"names alike in their first 80 characters", 0, {}, {x80 + "A", x80 + "B"}},
        {"no album folders", 1, {}, {"A", "B"}},
        {"folder names cut alike", 0, QString(38, u'前'), {QString(79, u'图') + "A", QString(79, u'图') + "B"}},
    };
    for (const Case &c : cases) {
        // Each case starts from an empty list, empty scripts and an empty save folder. Files left
        // by the case before would be counted in the check at the end.
        m_wnd->m_vecPerList.ClearPerList();
        m_albums.clear();
        QDir(Save(QString())).removeRecursively();
        ChangeSaveSet([&](SaveSet &s) {
            s.byNameSource = 1; // 1.jpg, 2.jpg, ... in every album
            s.byDirMode = c.dirMode;
            s.szDirPrefix = c.dirPrefix;
        });
        QList<int> chosen;
        for (const QString &name : c.albums) {
            const int album = AddAlbum(name);
            chosen << album;
            // The album's position is part of the address, so no two photos share an address and
            // only the saved names can clash.
            for (int i = 0; i < 4; ++i)
                m_albums[album] << QStringLiteral("http://h/%1/%2.jpg").arg(album).arg(i);
        }
        m_ui->SetSelection(chosen);
        Run();
        const QStringList photos = FilesBelow(Save(QString())).filter(QStringLiteral(".jpg"));
        // Two albums of four photos make eight files. A clash would overwrite a file and leave
        // fewer; the filter keeps the histories out of the count.
        EXPECT_EQ(photos.size(), 8) << c.what << ": " << photos.join(u' ').toStdString();
    }
}

// What the run shows and reports is what landed: the progress counts landed
// photos, and the run's totals say how many failed.
TEST_F(DriverTest, ProgressAndTotalsCountWhatLanded)
{
    const int a = AddAlbum(QStringLiteral("A"));
    const int b = AddAlbum(QStringLiteral("B"));
    m_albums[a] = QStringList{QStringLiteral("http://h/1.jpg"), QStringLiteral("http://h/2.jpg"),
                              QStringLiteral("http://h/3.jpg")};
    m_albums[b] = QStringList{QStringLiteral("http://h/4.jpg")};
    // Two of the three photos of A fail, so its progress reaches 1/3 and must not show 3/3,
    // although all three transfers end.
    m_failing = QStringList{QStringLiteral("2.jpg"), QStringLiteral("3.jpg")};
    m_ui->SetSelection({a, b});
    Run();
    const QStringList status2 = m_ui->TextHistory(IDC_STATUS2);
    EXPECT_TRUE(status2.contains(QStringLiteral("已下载1/3......"))) << status2.join(u'|').toStdString();
    EXPECT_FALSE(status2.contains(QStringLiteral("已下载3/3......")));
    const DownloadTotals totals = m_wnd->LastDownloadTotals();
    // 3 + 1 photos were listed; one of A and one of B landed.
    EXPECT_EQ(totals.photos, 4);
    EXPECT_EQ(totals.landed, 2);
    EXPECT_EQ(totals.failed, 2);

    // A blocked album folder: every photo of the album fails.
    m_failing.clear();
    WriteAll(Save(QStringLiteral("C")), "a file where the album folder goes");
    const int c = AddAlbum(QStringLiteral("C"));
    m_albums[c] = QStringList{QStringLiteral("http://h/5.jpg"), QStringLiteral("http://h/6.jpg")};
    m_ui->SetSelection({c});
    Run();
    // Totals belong to one run: the two photos landed by the run before are not carried over.
    EXPECT_EQ(m_wnd->LastDownloadTotals().landed, 0);
    EXPECT_EQ(m_wnd->LastDownloadTotals().failed, 2);
}
