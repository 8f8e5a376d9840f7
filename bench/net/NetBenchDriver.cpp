// Drives the fetcher for bench/net/run.sh and prints one line of figures:
//   net_bench_driver file URL OUT     one Fetch to a file
//   net_bench_driver pages URL COUNT  COUNT sequential Fetches to memory,
//                                     URL?i=1 .. URL?i=COUNT
// Output: "seconds=S bytes=B maxrss_kb=K" (and "requests=N" for pages).

#include "net/Fetcher.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

namespace {

long MaxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Usage()
{
    std::fputs("usage: net_bench_driver file URL OUT | pages URL COUNT\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return Usage();
    const QString url = QString::fromLocal8Bit(argv[2]);
    using Clock = std::chrono::steady_clock;

    if (std::strcmp(argv[1], "file") == 0) {
        CUrlRequest request(url, QString::fromLocal8Bit(argv[3]), 20000);
        CUrlSource source;
        const auto start = Clock::now();
        const bool ok = Fetch(source, request, FETCH_ALLOW_CACHE | FETCH_NO_RELOAD);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok) {
            std::fputs("fetch failed\n", stderr);
            return 1;
        }
        std::printf("seconds=%.4f maxrss_kb=%ld\n", seconds, MaxRssKb());
        return 0;
    }
    if (std::strcmp(argv[1], "pages") == 0) {
        const int count = std::atoi(argv[3]);
        qint64 bytes = 0;
        const auto start = Clock::now();
        for (int i = 1; i <= count; ++i) {
            CUrlRequest request(url + QStringLiteral("?i=%1").arg(i), {}, 20000);
            CUrlSource source;
            if (!Fetch(source, request, 0)) {
                std::fprintf(stderr, "fetch %d failed\n", i);
                return 1;
            }
            bytes += source.body.size();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("seconds=%.4f requests=%d bytes=%lld maxrss_kb=%ld\n", seconds, count,
                    static_cast<long long>(bytes), MaxRssKb());
        return 0;
    }
    return Usage();
}
