// A download run through the real driver against the slow site, timed, with
// a scripted reader of one of two kinds:
//   albums: every album's photo list is one page naming its photos' addresses
//   pages:  one album's list page names photo pages; each photo page names
//           the photo's address (as a full-size or large-view page does)
// usage: pipeline_bench albums|pages BASE_URL SAVE_DIR [--threads N] [--albums N]
//        [--photos N] [--one-by-one]
// Prints one line: kind, flow, threads, wall seconds, photos on disk, peak RSS.

#include "core/VantrelCore.h"
#include "core/QuietUi.h"
#include "download/AddPhoto.h"
#include "download/DownloadDriver.h"
#include "download/WorkerPool.h"
#include "sites/ReaderKit.h"

#if __has_include("download/PhotoHandover.h")
#include "download/PhotoHandover.h"
#define HAVE_HANDOVER 1
#endif

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

class BenchUi : public CQuietUi
{
public:
    explicit BenchUi(int albums) : m_albums(albums) {}
    void Message(const QString &text, const QString &) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    QList<int> SelectedAlbums() override
    {
        QList<int> all;
        for (int i = 0; i < m_albums; ++i)
            all << i;
        return all;
    }

private:
    int m_albums;
};

QStringList Lines(const std::optional<QString> &page)
{
    return page ? page->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

// Every album: its list page, then its photos as they stand.
bool ReadAlbum(CVantrelCore &wnd, int position)
{
    const QString list = wnd.m_vecPerList.At(position).strUrl;
    for (const QString &line : Lines(FetchPage(wnd, list))) {
        AddPhoto(wnd, line.trimmed(), QString(), QString(), position);
        if (DownloadStopRequested(wnd))
            break;
    }
    return true;
}

// The album's list page names photo pages; each names its photo.
bool ReadPhotoPages(CVantrelCore &wnd, int position)
{
    const QString list = wnd.m_vecPerList.At(position).strUrl;
    for (const QString &line : Lines(FetchPage(wnd, list))) {
        const QString page = line.trimmed();
#ifdef HAVE_HANDOVER
        CVantrelCore *core = &wnd;
        AddPhotoToResolve(
            wnd, [core, page] { return ResolvedPhoto(Lines(FetchPage(*core, page)).value(0).trimmed()); },
            QString(), QString(), position);
#else
        AddPhoto(wnd, Lines(FetchPage(wnd, page)).value(0).trimmed(), QString(), QString(), position);
#endif
        if (DownloadStopRequested(wnd))
            break;
    }
    return true;
}

int FilesBelow(const QString &dir, const QString &suffix)
{
    int n = 0;
    for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        n += it.next().endsWith(suffix) ? 1 : 0;
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: pipeline_bench albums|pages BASE_URL SAVE_DIR [--threads N] [--albums N] "
                             "[--photos N] [--one-by-one]\n");
        return 2;
    }
    const QString kind = args.at(1);
    const QString base = args.at(2);
    const QString save = args.at(3);
    int threads = 15;
    int albums = kind == u"pages" ? 1 : 100;
    bool oneByOne = false;
    for (int i = 4; i < args.size(); ++i) {
        if (args.at(i) == u"--threads" && i + 1 < args.size())
            threads = args.at(++i).toInt();
        else if (args.at(i) == u"--albums" && i + 1 < args.size())
            albums = args.at(++i).toInt();
        else if (args.at(i) == u"--one-by-one")
            oneByOne = true;
    }

    QTemporaryDir work;
    auto ui = std::make_shared<BenchUi>(albums);
    const std::shared_ptr<CVantrelCore> core = CVantrelCore::Create(ui, work.path() + u'/');
    core->LoadSettings();
    core->m_bReady = 1;
    core->m_nListType = 0;
    core->m_strSavePath.set(save);
    DownSet set;
    set.nThreads = quint16(threads);
    set.nTimeout = 30;
    core->SetRunDownSet(set);
    for (int i = 0; i < albums; ++i) {
        ST_PERLISTRECORD album;
        album.strName = QStringLiteral("album%1").arg(i, 3, 10, QLatin1Char('0'));
        album.strUrl = kind == u"pages" ? base + QStringLiteral("/pipe/pages.txt")
                                        : base + QStringLiteral("/pipe/album%1.txt").arg(i);
        core->m_vecPerList.AddPerListRecord(album);
    }

    const PhotoReader reader = kind == u"pages" ? PhotoReader(ReadPhotoPages) : PhotoReader(ReadAlbum);
    core->m_byDownState = 1;
    QElapsedTimer timer;
    timer.start();
#ifdef HAVE_HANDOVER
    RunDownload(*core, reader, oneByOne ? AlbumFlow::OneByOne : AlbumFlow::Overlapped);
#else
    RunDownload(*core, reader);
#endif
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    core->Pool().WaitTransfers();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const int photos = FilesBelow(save, QStringLiteral(".jpg")) + FilesBelow(save, QStringLiteral(".png"));
    std::printf("kind=%s flow=%s threads=%d wall_s=%.3f photos=%d peak_rss_mib=%.1f\n", qPrintable(kind),
#ifdef HAVE_HANDOVER
                oneByOne ? "one-by-one" : "overlapped",
#else
                "album-by-album",
#endif
                threads, seconds, photos, double(usage.ru_maxrss) / 1024.0);
    return 0;
}
