// Overlapped downloads against a small site on the simulator, with a reader
// that finds some photos' addresses on pages of their own: both album flows
// give the same files byte for byte (names, descriptions files, history,
// fix-ups, albums sharing a folder), the history stop holds, page requests
// and transfers together stay within the thread limit, and a stop in the
// middle leaves no torn photo and no album folder half fixed.

#include "core/SoftData.h"
#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "download/DownloadDriver.h"
#include "download/PhotoHandover.h"
#include "download/WorkerPool.h"
#include "net/NetSession.h"
#include "sites/ReaderKit.h"
#include "support/SiteHarness.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// A photo of the site: its id, whether its address is on a page of its own,
// and its description.
struct SitePhoto {
    QString id;
    bool onPage = false;
    QString description;
};

// The photo's bytes: a PNG for odd ids (named .jpg, so the format fix-up
// renames it), a JPEG otherwise.
QByteArray PhotoBytes(const QString &id, int size = 64)
{
    QByteArray bytes = id.back().digitValue() % 2 ? QByteArray("\x89PNG\r\n\x1a\n", 8) : QByteArray("\xFF\xD8\xFF\xE0", 4);
    bytes += id.toUtf8();
    bytes.append(size - bytes.size(), 'x');
    return bytes;
}

class Overlap : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_site = new SiteSimulator;
        ASSERT_TRUE(s_site->Start());
    }
    static void TearDownTestSuite()
    {
        delete s_site;
        s_site = nullptr;
    }

    void SetUp() override
    {
        Net::SetConnectTo({s_site->ConnectTo()});
        s_site->ClearRoutes();
        s_site->ClearRequests();
    }

    // Serves the albums' list pages, the photo pages (answered the later the
    // earlier the photo, so pages come back out of order) and the photos.
    // The page "refused" ends its album.
    void Serve(const QMap<QString, QList<SitePhoto>> &albums, int photoSize = 64, int chunkDelayMs = 0)
    {
        s_site->ClearRoutes();
        for (auto it = albums.cbegin(); it != albums.cend(); ++it) {
            QByteArray list;
            int i = 0;
            for (const SitePhoto &photo : *it) {
                list += (photo.onPage ? "page " : "photo ") + photo.id.toUtf8() + ' ' + photo.description.toUtf8() + '\n';
                SimReply page;
                page.body = photo.id == u"refused" ? QByteArray("REFUSED")
                                                    : "http://img.test/" + photo.id.toUtf8() + ".jpg";
                page.delayMs = std::max(0, 30 - 4 * i++);
                s_site->AddRoute({QStringLiteral("pages.test"), u'/' + photo.id, {}, {}, {page}});
                SimReply image;
                image.body = PhotoBytes(photo.id, photoSize);
                if (chunkDelayMs > 0) {
                    image.chunkSize = 256;
                    image.chunkDelayMs = chunkDelayMs;
                }
                s_site->AddRoute({QStringLiteral("img.test"), u'/' + photo.id + QStringLiteral(".jpg"), {}, {}, {image}});
            }
            SimReply reply;
            reply.body = list;
            s_site->AddRoute({QStringLiteral("list.test"), u'/' + it.key(), {}, {}, {reply}});
        }
    }

    // A reader of this site: the album's list page, then each photo, its
    // address handed over as it stands or to be read from its page.
    static bool ReadAlbum(CVantrelCore &wnd, int position)
    {
        const std::optional<QString> list =
            FetchPage(wnd, QStringLiteral("http://list.test/") + wnd.m_vecPerList.At(position).strUrl);
        if (!list)
            return true;
        for (const QString &line : list->split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(u' ');
            const QString id = fields.value(1);
            const QString description = fields.value(2);
            if (fields.at(0) == u"photo") {
                AddPhoto(wnd, QStringLiteral("http://img.test/%1.jpg").arg(id), description, QString(), position);
            } else {
                CVantrelCore *core = &wnd;
                const QString page = QStringLiteral("http://pages.test/") + id;
                const auto resolve = [core, page]() -> ResolvedPhoto {
                    const std::optional<QString> text = FetchPage(*core, page);
                    if (text && *text == u"REFUSED")
                        return ResolvedPhoto::EndOfAlbum(QStringLiteral("refused"));
                    return text.value_or(QString());
                };
                if (!AddPhotoToResolve(wnd, resolve, description, QString(), position))
                    return true;
            }
            if (DownloadStopRequested(wnd))
                break;
        }
        return true;
    }

    struct Run {
        std::unique_ptr<TestCore> test = std::make_unique<TestCore>();
        CVantrelCore &Core() const { return *test->core; }
        QString Save() const { return test->dir.path() + QStringLiteral("/save/"); }
    };

    static void Prepare(Run &run, const QStringList &albums, quint8 nameSource, quint8 dirMode, quint16 options,
                        int threads)
    {
        CVantrelCore &core = run.Core();
        core.ModifySoftData([&](SoftData &data) {
            SaveSet set = data.GetSaveSet(0);
            set.byNameSource = nameSource;
            set.byDirMode = dirMode;
            set.wOptions = options;
            data.SetSaveSet(0, set);
            DownSet down = data.GetDownSet(0);
            down.nThreads = quint16(threads);
            data.SetDownSet(0, down);
        });
        core.m_nListType = 0;
        QList<int> chosen;
        for (const QString &name : albums) {
            ST_PERLISTRECORD record;
            record.strName = name;
            record.strUrl = name;
            chosen << core.m_vecPerList.AddPerListRecord(record) - 1;
        }
        run.test->ui->SetSelection(chosen);
    }

    static void Download(Run &run, AlbumFlow flow)
    {
        run.Core().m_byDownState = DOWN_RUNNING; // as the download button leaves it
        RunDownload(run.Core(), ReadAlbum, flow);
        run.Core().Pool().WaitTransfers();
        EXPECT_EQ(run.Core().m_byDownState, DOWN_IDLE);
    }

    // Every file below dir with its bytes.
    static QMap<QString, QByteArray> Tree(const QString &dir)
    {
        QMap<QString, QByteArray> tree;
        for (QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            tree.insert(path.mid(dir.size()), file.readAll());
        }
        return tree;
    }

    static int ImageRequests()
    {
        int n = 0;
        for (const SimRequest &request : s_site->Requests())
            n += request.host == u"img.test" ? 1 : 0;
        return n;
    }

    static SiteSimulator *s_site;
};

SiteSimulator *Overlap::s_site = nullptr;

QList<SitePhoto> Photos(const QString &album, int count, const QString &description = QStringLiteral("same"))
{
    QList<SitePhoto> photos;
    for (int i = 1; i <= count; ++i)
        photos.append({album + QString::number(i), i % 3 != 0, description});
    return photos;
}

// The same site downloaded album by album and overlapped gives the same tree,
// byte for byte, and the same messages, in a first run and in a second one
// that stops each album at the photo the first run began with.
TEST_F(Overlap, BothFlowsGiveTheSameFiles)
{
    struct Case {
        const char *what;
        quint8 nameSource;
        quint8 dirMode;
        quint16 options;
        int secondRunImages; // photos the second run asks for
        int refusals;        // albums ended by the refused page in both runs
    } cases[] = {
        // Each album stops at its history: only the 3 new photos of each.
        {"album folders, names from descriptions, fix-ups, descriptions file", 0, 0,
         OPT_FIX_FORMAT | OPT_FIX_ORDER | OPT_SOURCE_NAME_FILE | OPT_SKIP_DOWNLOADED, 3 * 3, 1},
        // The folder's history names the album before: no album stops.
        {"one folder for all albums, numbered names, format fix-up", 1, 1, OPT_FIX_FORMAT | OPT_SKIP_DOWNLOADED,
         10 + 8 + 6, 2},
    };
    QMap<QString, QList<SitePhoto>> first;
    first[QStringLiteral("a")] = Photos(QStringLiteral("a"), 7);
    first[QStringLiteral("b")] = Photos(QStringLiteral("b"), 5);
    first[QStringLiteral("c")] = Photos(QStringLiteral("c"), 6);
    first[QStringLiteral("c")].insert(3, {QStringLiteral("refused"), true, QStringLiteral("no")});
    // The second run: every album has new photos before the ones of the first.
    QMap<QString, QList<SitePhoto>> second = first;
    for (auto it = second.begin(); it != second.end(); ++it)
        *it = Photos(it.key() + QStringLiteral("new"), 3, QStringLiteral("fresh")) + *it;
    const QStringList albums = first.keys();

    for (const Case &c : cases) {
        QMap<QString, QByteArray> trees[2];
        QStringList messages[2];
        int secondRunImages[2] = {};
        const AlbumFlow flows[2] = {AlbumFlow::OneByOne, AlbumFlow::Overlapped};
        for (int f = 0; f < 2; ++f) {
            Run run;
            Prepare(run, albums, c.nameSource, c.dirMode, c.options, 3);
            Serve(first);
            s_site->ClearRequests();
            Download(run, flows[f]);
            if (flows[f] == AlbumFlow::Overlapped) {
                EXPECT_LE(s_site->PeakConcurrent(), 3) << c.what;
            }
            Serve(second);
            s_site->ClearRequests();
            Download(run, flows[f]);
            secondRunImages[f] = ImageRequests();
            trees[f] = Tree(run.Save());
            messages[f] = run.test->ui->Messages();
        }
        EXPECT_EQ(trees[0].keys(), trees[1].keys()) << c.what;
        EXPECT_TRUE(trees[0] == trees[1]) << c.what;
        EXPECT_EQ(messages[0], messages[1]) << c.what;
        EXPECT_EQ(messages[1], QStringList(c.refusals, QStringLiteral("refused"))) << c.what;
        EXPECT_EQ(secondRunImages[0], c.secondRunImages) << c.what;
        EXPECT_EQ(secondRunImages[1], c.secondRunImages) << c.what;
        // Not a tree of nothing: photos renamed by their format, a history,
        // no photo after the refused page.
        const QString tree = trees[1].keys().join(u' ');
        EXPECT_TRUE(tree.contains(QStringLiteral(".png"))) << tree.toStdString();
        EXPECT_TRUE(tree.contains(QStringLiteral("pic.zqv"))) << tree.toStdString();
        if (c.dirMode == 0) {
            // Descriptions file, history and photos: 7 + 3 in a, 5 + 3 in b,
            // 3 + 3 in c (none after the refused one).
            EXPECT_EQ(trees[1].size(), 2 * 3 + 10 + 8 + 6) << tree.toStdString();
        }
    }
}

// A stop while albums are read and transferred leaves every photo whole
// under its name, no part file, and each album folder either fixed up whole
// (with its history) or not fixed at all.
TEST_F(Overlap, StopInTheMiddleLeavesNoTornPhotoAndNoHalfFixedAlbum)
{
    QMap<QString, QList<SitePhoto>> site;
    for (const QString &album : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")})
        site[album] = Photos(album, 8);
    constexpr int kSize = 4096;
    Serve(site, kSize, 15);
    Run run;
    Prepare(run, site.keys(), 2, 0, OPT_FIX_FORMAT, 3);

    std::atomic<bool> done{false};
    std::thread stopper([&] {
        while (!done && ImageRequests() < 14)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        run.Core().OnDownloadButton(); // "终止下载"
    });
    Download(run, AlbumFlow::Overlapped);
    done = true;
    stopper.join();

    const QMap<QString, QByteArray> tree = Tree(run.Save());
    int photos = 0;
    for (const QString &album : site.keys()) {
        int fixed = 0;
        int unfixed = 0; // PNG photos still named .jpg
        for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
            if (!it.key().startsWith(album + u'/'))
                continue;
            const QString name = it.key().section(u'/', 1);
            EXPECT_FALSE(name.contains(QStringLiteral(".part"))) << it.key().toStdString();
            if (name == u"pic.zqv")
                continue;
            ++photos;
            const QString id = name.section(u'.', 0, 0);
            EXPECT_EQ(it.value(), PhotoBytes(id, kSize)) << it.key().toStdString();
            const bool png = it.value().startsWith("\x89PNG");
            fixed += png && name.endsWith(u".png");
            unfixed += png && name.endsWith(u".jpg");
        }
        const bool history = tree.contains(album + QStringLiteral("/pic.zqv"));
        EXPECT_TRUE(fixed == 0 || unfixed == 0) << album.toStdString() << " half fixed";
        EXPECT_EQ(history, fixed == 4) << album.toStdString();
    }
    EXPECT_LT(photos, 32); // the stop came in the middle
    EXPECT_GE(photos, 1);
}

} // namespace

namespace {

// Photo pages read side by side can meet a login wall at the same time: the
// user is asked once, and every request takes that answer.
TEST(OverlapWall, PagesMeetingAWallAtOnceAskOnce)
{
    class SlowUi : public ScriptedUi
    {
    public:
        std::atomic<int> asked{0};
        bool ResolveBlock(const QString &) override
        {
            ++asked;
            std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the user decides
            return true;
        }
    };
    auto ui = std::make_shared<SlowUi>();
    TestCore test(ui);
    std::vector<std::thread> pages;
    std::atomic<int> again{0};
    for (int i = 0; i < 4; ++i) {
        pages.emplace_back([&] { again += test.core->ResolveBlock(QStringLiteral("http://login.test/")) ? 1 : 0; });
        if (i == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the first one asks
    }
    for (std::thread &page : pages)
        page.join();
    EXPECT_EQ(ui->asked, 1);
    EXPECT_EQ(again, 4);
}

} // namespace
