// The texts that tell the user how a run went: the cause of a failed page in
// the user's words, and the figures of a progress panel.

#include "core/RunReport.h"
#include "download/RunMeter.h"

#include <gtest/gtest.h>

TEST(RunReport, FailedPagesAreNamedInTheUsersWords)
{
    // A status of 0 means that no HTTP answer came: the text then names the host and translates
    // the cause. Different wordings of a timeout give the same text, an unknown cause is passed on
    // unchanged, and an empty host is shown as "?". With a real status the error text stands
    // alone, without the host.
    const struct {
        FetchFailure failure;
        const char *text;
    } cases[] = {
        {{QStringLiteral("www.example.com"), 0, QStringLiteral("timed out")}, "无法连接 www.example.com：连接超时"},
        {{QStringLiteral("a.example.com"), 0, QStringLiteral("Timeout was reached")}, "无法连接 a.example.com：连接超时"},
        {{QStringLiteral("nohost.invalid"), 0, QStringLiteral("Couldn't resolve host name")},
         "无法连接 nohost.invalid：找不到服务器"},
        {{QStringLiteral("b.example.com"), 0, QStringLiteral("Couldn't connect to server")},
         "无法连接 b.example.com：连接被拒绝"},
        {{QStringLiteral("c.example.com"), 0, QStringLiteral("SSL peer certificate was not OK")},
         "无法连接 c.example.com：SSL peer certificate was not OK"},
        {{QString(), 0, QStringLiteral("timed out")}, "无法连接 ?：连接超时"},
        {{QStringLiteral("d.example.com"), 404, QStringLiteral("HTTP 404")}, "HTTP 404"},
        {{QStringLiteral("d.example.com"), 503, QStringLiteral("HTTP 503")}, "HTTP 503"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FetchFailureText(c.failure).toStdString(), c.text);
}

TEST(RunReport, EndStatesSayWhatHappened)
{
    DownloadTotals done{42, 40, 2, 2, false};
    EXPECT_EQ(DownloadEndText(done), QStringLiteral("下载完毕：40张，失败2张，跳过2个相册"));
    // A stopped run is reported by its progress, 14 of 40, and leaves out failures and skipped
    // albums.
    DownloadTotals stopped{40, 14, 0, 0, true};
    EXPECT_EQ(DownloadEndText(stopped), QStringLiteral("已终止：已下载14/40张"));

    // With all counts zero there is nothing to tell, so the text is empty.
    EXPECT_EQ(TransferCountsText({}), QString());
    EXPECT_EQ(TransferCountsText({3, 1, 0}), QStringLiteral("限速等待3次，退避1次，续传0字节"));
    // More than 32 bits can hold, so a narrower byte count would show up here.
    EXPECT_EQ(TransferCountsText({0, 0, 5000000000}), QStringLiteral("限速等待0次，退避0次，续传5000000000字节"));
}

TEST(RunMeter, SpeedAndTimeLeft)
{
    CRunMeter::Figures f;
    f.photosKnown = 40;
    f.photosDone = 10;
    f.elapsedMs = 5000;
    // 10 photos in 5000 ms make 500 ms each; the 30 still to come need 15 seconds.
    EXPECT_EQ(SecondsLeft(f), 15);
    f.photosDone = 0;
    EXPECT_EQ(SecondsLeft(f), -1); // nothing ended yet: no guess

    // Seconds are dropped once there are hours: 3725 is 1 hour, 2 minutes and 5 seconds, shown
    // without the 5.
    const std::pair<qint64, const char *> durations[] = {{-1, "--"}, {0, "0秒"}, {59, "59秒"}, {65, "1分05秒"},
                                                        {3725, "1小时02分"}};
    for (const auto &[seconds, text] : durations)
        EXPECT_EQ(DurationText(seconds).toStdString(), text);
    EXPECT_EQ(SizeText(512), QStringLiteral("512 B"));
    EXPECT_EQ(SizeText(1536 * 1024), QStringLiteral("1.5 MB"));

    // The speed follows the last seconds, not the whole run.
    CSpeedGauge gauge;
    // The first sample has nothing before it to compare with, so the speed is 0.
    EXPECT_EQ(gauge.Sample(0, 0), 0);
    gauge.Sample(1000, 10 * 1024 * 1024);
    for (qint64 ms = 2000; ms <= 10000; ms += 1000)
        gauge.Sample(ms, 10 * 1024 * 1024 + (ms - 1000) / 1000 * 1024); // 1 KiB a second after the burst
    // Averaged over the whole run, the 10 MiB burst would still give about 950,000 bytes a second.
    // The expected 1024 is reached only if samples as old as the burst have left the window.
    EXPECT_NEAR(gauge.Sample(11000, 10 * 1024 * 1024 + 10 * 1024), 1024, 1);
}

TEST(RunMeter, TransfersOfAnEarlierRunAreNotCounted)
{
    CRunMeter meter;
    meter.BeginRun(1);
    // Each run has its own generation, and a transfer reports with the one it started under. That
    // is how late results are told apart.
    const quint32 old = meter.Generation();
    meter.PhotoEnded(old, true, 100);
    meter.BeginRun(1);
    meter.PhotoEnded(old, true, 100); // a transfer the stopped run left behind
    meter.PhotoEnded(meter.Generation(), true, 7);
    const CRunMeter::Figures f = meter.Read();
    EXPECT_EQ(f.photosLanded, 1);
    // 7, not 107: the late transfer adds neither its photo nor its bytes to the new run.
    EXPECT_EQ(f.bytes, 7);
}
