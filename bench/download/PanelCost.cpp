// What the download panel costs the transfers: get-list of a URL list with
// and without the panel's progress events attached (the run meter fed by
// every transfer's end, and a reader taking its figures, speed and log ten
// times a second as the window does), alternating, the same number of times.
//
// usage: sorvane-bench-panel LIST OUTDIR [REPS] [THREADS]
// Prints one line per run and the medians; "ratio" is the speed with the
// panel over the speed without (goal >= 0.95).

#include "download/GetList.h"
#include "download/RunMeter.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One get-list into a fresh folder; seconds of wall time.
double RunOnce(const QStringList &urls, const QString &folder, const PoolParams &params, bool panel, int &landed)
{
    QDir(folder).removeRecursively();
    CRunMeter meter;
    std::atomic<bool> done{false};
    std::thread reader;
    if (panel) {
        // The window's timer: figures, speed and log at most ten times a second.
        reader = std::thread([&] {
            CSpeedGauge gauge;
            QString shown;
            while (!done) {
                const CRunMeter::Figures f = meter.Read();
                shown = SpeedText(gauge.Sample(f.elapsedMs, f.bytes), SecondsLeft(f));
                meter.TakeLog();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    const auto start = std::chrono::steady_clock::now();
    const GetListResult result =
        RunGetList(urls, folder, params, [](int, int, int) {}, {}, panel ? &meter : nullptr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    done = true;
    if (reader.joinable())
        reader.join();
    landed = result.landed;
    QDir(folder).removeRecursively();
    return seconds;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: sorvane-bench-panel LIST OUTDIR [REPS] [THREADS]\n");
        return 2;
    }
    QStringList urls;
    QString error;
    if (!ReadListFile(args.at(1), urls, &error)) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(args.at(1)), qPrintable(error));
        return 2;
    }
    const QString out = args.at(2);
    const int reps = args.size() > 3 ? args.at(3).toInt() : 5;
    PoolParams params;
    params.threads = args.size() > 4 ? args.at(4).toInt() : 15;

    std::vector<double> plain, panel;
    for (int rep = 0; rep < reps; ++rep) {
        // Alternating which goes first evens out a warming cache.
        const bool order[2] = {rep % 2 == 1, rep % 2 == 0};
        for (bool withPanel : order) {
            int landed = 0;
            const double seconds = RunOnce(urls, out + (withPanel ? "/panel" : "/plain"), params, withPanel, landed);
            (withPanel ? panel : plain).push_back(seconds);
            std::printf("rep %d\t%-5s\t%.3f s\t%d/%lld files\n", rep + 1, withPanel ? "panel" : "plain", seconds,
                        landed, qlonglong(urls.size()));
            if (landed != urls.size())
                std::fprintf(stderr, "warning: not every file landed\n");
        }
    }
    const double a = Median(plain), b = Median(panel);
    std::printf("median\tplain %.3f s\tpanel %.3f s\tratio (speed with / without) %.3f\t(goal >= 0.95) %s\n", a, b,
                a / b, a / b >= 0.95 ? "met" : "MISSED");
    return 0;
}
