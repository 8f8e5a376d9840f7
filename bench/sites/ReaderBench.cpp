// Times one site reader over generated pages served by the site simulator:
// the album-list reader of an input, or (with --album) the photo-list reader
// of one listed album. Prints the entries read, the page characters the
// reader received, the median wall time, the rate, and the share of the time
// spent waiting for pages, so that the parsing cost can be told apart.
//
//   sorvane-bench-reader --fixtures DIR [--site S] [--qq N] [--album N]
//                        [--repeat K] [--cookies FILE] INPUT

#include "SiteSimulator.h"
#include "core/QuietUi.h"
#include "core/SiteTable.h"
#include "core/SoftData.h"
#include "core/VantrelCore.h"
#include "net/NetSession.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// A front end that says No, shows nothing and ticks the album asked for.
class QuietUi : public CQuietUi
{
public:
    explicit QuietUi(int album) : m_album(album) {}
    QList<int> SelectedAlbums() override { return {m_album}; }
    bool AutoDownloadAllowed() override { return false; }

private:
    int m_album;
};

// The network, counting what the readers received and how long they waited.
class CountingPages : public IPageSource
{
public:
    // Passes the request on unchanged and adds the call's whole duration to the wait, failed
    // fetches included; the size is added just for a page that came. The timer is local, so
    // overlapping calls measure their own spans.
    std::optional<QString> Fetch(const QString &url, const PageOptions &options) override
    {
        QElapsedTimer timer;
        timer.start();
        std::optional<QString> page = m_net.Fetch(url, options);
        m_waitNs += timer.nsecsElapsed();
        if (page)
            m_chars += page->size();
        return page;
    }
    // Call this while the core is idle: a fetch still running would add its full time to the new
    // totals, the part before the reset included.
    void Reset() { m_chars = 0; m_waitNs = 0; }
    qint64 Chars() const { return m_chars; }
    qint64 WaitNs() const { return m_waitNs; }

private:
    NetPageSource m_net;
    // Atomic, so that fetches on several threads lose no additions. The waits of overlapping
    // fetches add up and can together exceed the wall time.
    std::atomic<qint64> m_chars{0};
    std::atomic<qint64> m_waitNs{0};
};

// Figures of one timed pass: ns runs from the button call to the idle core, and waitNs and chars
// cover the same span.
struct Run {
    qint64 ns = 0;
    qint64 waitNs = 0;
    qint64 chars = 0;
    int entries = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("fixtures"), QStringLiteral("fixture folder"), QStringLiteral("DIR")},
                       {QStringLiteral("site"), QStringLiteral("site type"), QStringLiteral("S"), QStringLiteral("0")},
                       {QStringLiteral("qq"), QStringLiteral("QQ sub-combo"), QStringLiteral("N"), QStringLiteral("0")},
                       {QStringLiteral("album"), QStringLiteral("time the photo reader of this album (1-based)"),
                        QStringLiteral("N"), QStringLiteral("0")},
                       {QStringLiteral("repeat"), QStringLiteral("runs"), QStringLiteral("K"), QStringLiteral("5")},
                       {QStringLiteral("cookies"), QStringLiteral("Netscape cookie file"), QStringLiteral("FILE")}});
    parser.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("what a user types"));
    parser.process(app);
    if (parser.positionalArguments().size() != 1 || !parser.isSet(QStringLiteral("fixtures"))) {
        std::fprintf(stderr, "usage: sorvane-bench-reader --fixtures DIR [--site S] [--album N] INPUT\n");
        return 2;
    }
    const int site = SiteTypeFromName(parser.value(QStringLiteral("site")));
    const int album = parser.value(QStringLiteral("album")).toInt();
    // One run is made even for 0, a negative number or text that is no number (toInt gives 0), as
    // the median needs an element.
    const int repeat = std::max(1, parser.value(QStringLiteral("repeat")).toInt());

    QTemporaryDir dir;
    Net::Init(dir.path());
    SiteSimulator sim;
    QString error;
    if (!sim.LoadFixtures(parser.value(QStringLiteral("fixtures")), &error) || !sim.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
        return 1;
    }
    // Must come before the first fetch, so that it goes to the simulator and not to the real site.
    Net::SetConnectTo({sim.ConnectTo()});
    if (parser.isSet(QStringLiteral("cookies")))
        Net::ImportCookieFile(parser.value(QStringLiteral("cookies")));

    auto pages = std::make_shared<CountingPages>();
    QList<Run> runs;
    for (int i = 0; i < repeat; ++i) {
        // A new core per run starts with its own lists, while the page source is shared and reset.
        // --album 3 becomes index 2; the default 0 becomes -1, and in that mode no download is
        // started.
        auto core = CVantrelCore::Create(std::make_shared<QuietUi>(album - 1), dir.path());
        core->LoadSettings();
        core->SetPageSource(pages);
        core->m_bReady = 1;
        core->m_strInput.set(parser.positionalArguments().first());
        core->m_nSiteSelection = site;
        core->m_nQqSubSelection = parser.value(QStringLiteral("qq")).toInt();
        core->m_strSavePath.set(dir.path() + QStringLiteral("/save"));
        // Photos are only listed: the photo reader is timed, not the transfers.
        core->ModifySoftData([site](SoftData &data) {
            // Toggled just when off: a blind toggle would switch off an option that the loaded
            // settings had on.
            if (!(data.Options(site) & OPT_THUNDER_LIST_ONLY))
                data.ToggleOption(site, OPT_THUNDER_LIST_ONLY);
        });

        // This listing is not timed. In album mode it supplies the albums that the index points
        // into; in list mode the timed listing below repeats it.
        core->OnGetListButton();
        core->WaitIdle();
        Run run;
        if (album > 0) {
            pages->Reset();
            QElapsedTimer timer;
            timer.start();
            core->OnDownloadButton();
            core->WaitIdle();
            run.ns = timer.nsecsElapsed();
            run.entries = core->m_photoList.Count();
        } else {
            pages->Reset();
            // Emptied so that the count below comes from the timed listing alone.
            core->m_vecPerList.ClearPerList();
            QElapsedTimer timer;
            timer.start();
            core->OnGetListButton();
            core->WaitIdle();
            run.ns = timer.nsecsElapsed();
            run.entries = core->m_vecPerList.Count();
        }
        run.waitNs = pages->WaitNs();
        run.chars = pages->Chars();
        runs << run;
    }
    // Whole runs are sorted, so the median's wait and characters come from the same run as its
    // time. With 5 runs it is index 2, the third fastest; with 4 it is also index 2, the slower of
    // the middle two.
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.ns < b.ns; });
    const Run &median = runs.at(runs.size() / 2);
    const double seconds = median.ns / 1e9;
    // Milliseconds are ns / 1e6; the rate is millions of characters per second, so 2,000,000
    // characters in 0.5 s print 4.0. A zero time prints 0 instead of being divided by.
    std::printf("entries=%d chars=%lld median_ms=%.1f min_ms=%.1f rate_MB_s=%.1f wait_share=%.2f\n",
                median.entries, median.chars, median.ns / 1e6, runs.first().ns / 1e6,
                seconds > 0 ? median.chars / 1e6 / seconds : 0.0,
                median.ns > 0 ? double(median.waitNs) / double(median.ns) : 0.0);
    // An empty result fails the run, so that a reader that finds nothing does not pass as a fast
    // one.
    return median.entries > 0 ? 0 : 1;
}
