// Pacing with many threads: one host paced, another not, downloaded at the
// same time by two get-list runs of 15 threads each against the simulator.
// The simulator's arrival times prove the paced host's spacing; the other
// host's run is timed against the same run with no pacing anywhere.
//
//   sorvane-bench-pacing [FILES [INTERVAL_MS]]      (default 2000 files, 100 ms)

#include "SiteSimulator.h"
#include "download/GetList.h"
#include "net/NetSession.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr char kPaced[] = "paced.example.com";
constexpr char kFree[] = "free.example.com";

QStringList Urls(const char *host, int files)
{
    QStringList urls;
    // The paths must match the routes main adds, /p/0.jpg to /p/(files - 1).jpg, or the files
    // cannot land.
    for (int i = 0; i < files; ++i)
        urls << QStringLiteral("http://%1/p/%2.jpg").arg(QLatin1String(host)).arg(i);
    return urls;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// One get-list run into a fresh folder; its wall time in seconds.
double Run(const QStringList &urls, int *landed)
{
    QTemporaryDir dir;
    PoolParams params;
    params.threads = 15;
    const auto start = std::chrono::steady_clock::now();
    const GetListResult result = RunGetList(urls, dir.path(), params);
    *landed = result.landed;
    // The elapsed time is taken before dir is destroyed, so deleting the downloaded files is not
    // counted.
    return Seconds(std::chrono::steady_clock::now() - start);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int intervalMs = argc > 2 ? std::atoi(argv[2]) : 100;

    SiteSimulator sim;
    for (const char *host : {kPaced, kFree}) {
        for (int i = 0; i < files; ++i) {
            SimReply photo;
            // Sizes cycle through seven steps from 30 KiB (i % 7 = 0) to 54 KiB (6 * 4096 bytes
            // more), the same on both hosts.
            photo.size = 30 * 1024 + (i % 7) * 4096;
            photo.headers = {{"Content-Type", "image/jpeg"}};
            sim.AddRoute({QLatin1String(host), QStringLiteral("/p/%1.jpg").arg(i), {}, {}, {photo}});
        }
    }
    if (!sim.Start()) {
        std::fprintf(stderr, "the simulator does not start\n");
        return 1;
    }
    Net::SetConnectTo({sim.ConnectTo()});

    int landed = 0;
    // The baseline has to run before SetPacing below, since it stands for a run with no pacing
    // anywhere.
    const double freeAlone = Run(Urls(kFree, files), &landed);
    std::printf("no pacing: %s alone, %d files: %.2f s (%d landed)\n", kFree, files, freeAlone, landed);

    sim.ClearRequests();
    Net::Gates().SetPacing(QLatin1String(kPaced), {intervalMs, intervalMs});
    int pacedLanded = 0, freeLanded = 0;
    double pacedTime = 0, freeTime = 0;
    std::thread paced([&] { pacedTime = Run(Urls(kPaced, files), &pacedLanded); });
    std::thread other([&] { freeTime = Run(Urls(kFree, files), &freeLanded); });
    // Both threads write their time and landed count through references to main's locals without a
    // lock, so nothing may read these until both joins are done.
    other.join();
    paced.join();

    QList<qint64> times;
    for (const SimRequest &r : sim.RequestsTo(QLatin1String(kPaced)))
        times << r.atMs;
    // Gaps are taken between neighbours, so the times must be in ascending order whatever order
    // the requests were recorded in.
    std::sort(times.begin(), times.end());
    // With fewer than two requests there is no gap and this stays 0, which fails the check at the
    // end for any interval above 5 ms.
    qint64 minGap = times.size() > 1 ? times[1] - times[0] : 0;
    for (qsizetype i = 1; i < times.size(); ++i)
        minGap = std::min(minGap, times[i] - times[i - 1]);
    const double span = times.isEmpty() ? 0 : (times.last() - times.first()) / 1000.0;
    // The wanted span counts gaps, not files: 2000 files at 100 ms give 1999 * 100 / 1000 = 199.90
    // s.
    std::printf("pacing %d ms on %s, 15 threads: %.2f s (%d landed); requests %lld, first to last %.2f s "
                "(at least %.2f s wanted), smallest gap %lld ms\n",
                intervalMs, kPaced, pacedTime, pacedLanded, qint64(times.size()), span,
                (files - 1) * intervalMs / 1000.0, minGap);
    std::printf("meanwhile %s, 15 threads: %.2f s (%d landed), %.2f x its time alone\n", kFree, freeTime, freeLanded,
                freeAlone > 0 ? freeTime / freeAlone : 0);
    const Net::TransferCounts counts = Net::Counts();
    std::printf("paced waits %lld\n", counts.pacedWaits);
    // The gap may fall 5 ms short: at 100 ms, 95 passes and 94 fails. The unpaced host's slowdown
    // is only printed and does not affect the exit code.
    return pacedLanded == files && freeLanded == files && minGap >= intervalMs - 5 ? 0 : 1;
}
