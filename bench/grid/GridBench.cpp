// The album grid at scale: a list of N albums (5,000 by default) shown in
// the list view, find and filter over it, and, given a site for the covers,
// the thumbnail view filled and scrolled from top to bottom.
// usage: grid_bench [--albums N] [--covers BASE_URL] [--reps N] | --make-cover FILE
// Prints one line per measure; times in milliseconds, medians of the reps;
// peak RSS in MiB (the process's, getrusage).

#include "core/VantrelCore.h"
#include "core/QuietUi.h"
#include "grid/GridModel.h"
#include "grid/MyGridCtrl.h"

#if __has_include("grid/CoverCache.h")
#define DECODED(model) (model)->DecodedImages()
#else
#define DECODED(model) -1 // every cover stays decoded
#endif

#include <QApplication>
#include <QImage>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

namespace {


class QuietGrid : public CMyGridCtrl
{
protected:
    void ShowMessage(const QString &, const QString &) override {}
    bool AskYesNo(const QString &, const QString &) override { return false; }
};

double PeakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

template <typename F>
double MedianMs(int reps, F &&run)
{
    std::vector<double> times;
    for (int i = 0; i < reps; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int albums = 5000;
    int reps = 21;
    QString covers;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == u"--albums")
            albums = args.at(++i).toInt();
        else if (args.at(i) == u"--covers")
            covers = args.at(++i);
        else if (args.at(i) == u"--reps")
            reps = args.at(++i).toInt();
    }

    if (args.size() == 3 && args.at(1) == u"--make-cover") {
        // A 300 x 200 photo-like cover: a gradient with noise, as a JPEG.
        QImage cover(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < cover.height(); ++y) {
            for (int x = 0; x < cover.width(); ++x)
                cover.setPixel(x, y, qRgb((x * 255 / 300) ^ (rand() & 31), (y * 255 / 200) ^ (rand() & 31), rand() & 255));
        }
        return cover.save(args.at(2), "JPEG", 85) ? 0 : 1;
    }

    QTemporaryDir work;
    const auto core = CVantrelCore::Create(std::make_shared<CQuietUi>(), work.path() + u'/');
    core->LoadSettings();
    core->m_bReady = 1;
    QuietGrid grid;
    grid.SetCore(core);
    grid.resize(800, 600);
    grid.show();

    QElapsedTimer fill;
    fill.start();
    for (int i = 0; i < albums; ++i) {
        ST_PERLISTRECORD record;
        record.strName = QStringLiteral("相册 %1").arg(i);
        record.nPicCount = i % 500;
        if (!covers.isEmpty())
            record.strCoverUrl = QStringLiteral("%1/%2.jpg").arg(covers).arg(i);
        const int position = core->m_vecPerList.AddPerListRecord(record) - 1;
        grid.ShowAlbum(position, core->m_vecPerList.At(position));
    }
    QApplication::processEvents();
    std::printf("albums=%d list_fill_ms=%.1f rows=%d\n", albums, double(fill.nsecsElapsed()) / 1e6,
                grid.GridRowCount() - 1);

    // Find: a keyword in no row (the whole grid is searched), and one in the
    // last row only.
    const QString lastName = QStringLiteral("相册 %1").arg(albums - 1);
    std::printf("find_absent_ms=%.2f find_last_row_ms=%.2f\n",
                MedianMs(reps, [&] { grid.FindRow(0, QStringLiteral("没有这个"), true, false, false); }),
                MedianMs(reps, [&] { grid.FindRow(0, lastName, true, false, true); }));
    // Filter: the rebuild with a keyword (11 rows of 5,000), and back to all.
    std::printf("filter_ms=%.2f filter_all_ms=%.2f\n",
                MedianMs(reps, [&] { grid.ApplyFilter(QStringLiteral("相册 49")); }),
                MedianMs(reps, [&] { grid.ApplyFilter(QString()); }));
    std::printf("list_peak_rss_mib=%.1f\n", PeakRssMiB());
    if (covers.isEmpty())
        return 0;

    QElapsedTimer thumbs;
    thumbs.start();
    grid.SwitchThumbnails(true);
    while (grid.ThumbnailState() != 0)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    const auto *model = static_cast<const CGridModel *>(grid.model());
    std::printf("thumbs_fill_s=%.1f decoded=%d\n", double(thumbs.nsecsElapsed()) / 1e9, DECODED(model));

    // Scrolled from the top to the bottom a row at a time, each frame
    // painted at once: the covers dropped from memory come back from disk.
    std::vector<double> frames;
    QScrollBar *bar = grid.verticalScrollBar();
    for (int value = 0; value <= bar->maximum(); value += std::max(1, bar->singleStep())) {
        QElapsedTimer frame;
        frame.start();
        bar->setValue(value);
        grid.viewport()->repaint();
        frames.push_back(double(frame.nsecsElapsed()) / 1e6);
    }
    std::sort(frames.begin(), frames.end());
    std::printf("scroll_frames=%zu frame_median_ms=%.2f frame_p99_ms=%.2f frame_max_ms=%.2f decoded=%d\n",
                frames.size(), frames[frames.size() / 2], frames[frames.size() * 99 / 100], frames.back(),
                DECODED(model));
    std::printf("thumbs_peak_rss_mib=%.1f\n", PeakRssMiB());
    return 0;
}
