// Pacing, back-off and resume through sorvane-cli get-list: the pause is
// told on stderr, and the summary counts the waits, back-offs and resumed
// bytes.

#include "DriverTestSupport.h"
#include "support/WriteFile.h"

#include "core/Controls.h"
#include "core/Messages.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

constexpr char kHost[] = "img.polite.example.com";

// A route answers with its replies in order, so the first one meets the first request for a path
// and the second one meets the repeat.
SimRoute Route(const QString &path, const QList<SimReply> &replies)
{
    SimRoute route;
    route.host = QLatin1String(kHost);
    route.path = path;
    route.replies = replies;
    return route;
}

} // namespace

TEST(PoliteCli, GetListWaitsOutARefusalResumesACutAndCountsBoth)
{
    // The request count at the end covers everything the simulator saw for this host, so the test
    // has to start from a reset site.
    ResetQzoneSite();
    SimReply photo;
    photo.size = 300000;
    photo.headers = {{"Content-Type", "image/jpeg"}};
    photo.etag = "\"e1\"";
    // Resuming needs range support, and the entity tag lets the client tell that the rest belongs
    // to the same file. Without ranges the second reply would start again at byte 0 and no bytes
    // would count as resumed.
    photo.ranges = true;
    SimReply cut = photo;
    // The connection ends after 180000 of 300000 bytes. The summary counts the 180000 bytes kept
    // from the first try, not the 120000 still to fetch.
    cut.cutAfter = 180000;
    SimReply busy;
    busy.status = 429;
    // This value comes back as the 1 in the back-off message checked below.
    busy.retryAfter = "1";
    QzoneSite().AddRoute(Route(QStringLiteral("/busy.jpg"), {busy, photo}));
    QzoneSite().AddRoute(Route(QStringLiteral("/cut.jpg"), {cut, photo}));

    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("photos.lst"));
    ASSERT_TRUE(WriteFile(list, "http://img.polite.example.com/busy.jpg\nhttp://img.polite.example.com/cut.jpg\n"));
    const QString save = dir.filePath(QStringLiteral("save"));
    const CliRun run = RunCli(dir.path(), {QStringLiteral("--sleep-request"), QStringLiteral("0.3"),
                                           QStringLiteral("get-list"), list, QStringLiteral("--save"), save});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::asprintf(Text::kHostBackoff, kHost, 1))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("2 of 2 files downloaded, 0 failed; ")));
    EXPECT_TRUE(run.err.contains(QStringLiteral(" 1 back-offs, 180000 bytes resumed"))) << run.err.toStdString();
    // The leading space stops a count such as 10 from matching. The exact number of waits is left
    // open.
    EXPECT_FALSE(run.err.contains(QStringLiteral(" 0 paced waits"))) << run.err.toStdString();
    // Hidden files are listed too, so a partial file left under a dot name would fail this
    // comparison.
    EXPECT_EQ(QDir(save).entryList(QDir::Files | QDir::Hidden), (QStringList{"busy.jpg", "cut.jpg"}));
    // Every request to the host, the repeated ones included, kept the pace.
    QList<qint64> times;
    for (const SimRequest &r : QzoneSite().RequestsTo(QLatin1String(kHost)))
        times << r.atMs;
    // The gaps below only mean something between neighbours in time, so the times are sorted
    // first.
    std::sort(times.begin(), times.end());
    // Two addresses with two requests each: the refusal and its repeat, the cut transfer and its
    // remainder.
    ASSERT_EQ(times.size(), 4);
    // The pace asked for is 0.3 s, or 300 ms; the check allows 10 ms of timing slack.
    for (qsizetype i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 290);
}

TEST(PoliteCli, ARefusedPageRequestIsToldOnTheStatusLineAndRepeated)
{
    ResetQzoneSite();
    auto ui = std::make_shared<ScriptedUi>();
    // The test keeps its own shared pointer to the scripted interface, so it can read the status
    // line's history after the run.
    TestCore test(ui);
    ASSERT_TRUE(test.RunList(0, QStringLiteral("10079")));
    EXPECT_TRUE(ui->TextHistory(IDC_STATUS1).contains(QString::asprintf(Text::kHostBackoff, "route.store.qq.com", 1)))
        << ui->TextHistory(IDC_STATUS1).join(u'|').toStdString();
    int routes = 0;
    // Only requests that carry this user's number count: the refused one and at least one repeat.
    for (const SimRequest &r : RequestsTo(QStringLiteral("route.store.qq.com"), QStringLiteral("/GetRoute")))
        routes += QueryValue(r, QStringLiteral("UIN")) == QLatin1String("10079") ? 1 : 0;
    EXPECT_GE(routes, 2);
    // A refusal that a repeat gets past must not reach the user as an error message.
    EXPECT_FALSE(ui->Messages().contains(Msg(Text::kQzoneError1)));
}
