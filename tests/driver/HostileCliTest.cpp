// sorvane-cli against a hostile site (tests/fixtures/hostile): what landed is
// what is reported, the exit status says how the run ended, and nothing a
// page says reaches a file name or the terminal as a control character.

#include "support/SiteHarness.h"
#include "support/WaitUntil.h"
#include "support/WriteFile.h"

#include <QDir>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

class HostileCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseSite(QStringLiteral("hostile"));
        ASSERT_TRUE(work.isValid() && save.isValid());
    }

    CliRun Run(const QStringList &args)
    {
        return RunCli(FixtureSite(QStringLiteral("hostile")), work.path(), args);
    }
    CliRun Download(const QString &uin)
    {
        return Run({QStringLiteral("download"), QStringLiteral("--json"), QStringLiteral("--no"),
                    QStringLiteral("--save"), save.path(), uin});
    }

    QTemporaryDir work;
    QTemporaryDir save;
};

bool HasControl(const QString &text, bool lineBreaksAllowed)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && !(lineBreaksAllowed && (u == u'\n' || u == u'\t'))) || (u >= 0x7F && u <= 0x9F))
            return true;
    }
    return false;
}

} // namespace

// Two albums whose names agree in their first 80 characters keep four photos
// each, and the count of what landed is the files on disk.
TEST_F(HostileCli, LongAlikeNamesLoseNoPhoto)
{
    const CliRun run = Download(QStringLiteral("20001"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList files = FilesBelow(save.path()).filter(QStringLiteral(".jpg"));
    EXPECT_EQ(files.size(), 9) << files.join(u' ').toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 9);
    EXPECT_EQ(run.json.value(QLatin1String("failed")).toInt(), 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("9 of 9 photos downloaded, 0 failed, 0 albums skipped"))) << run.err.toStdString();
}

// A blocked album folder or photos that are web pages: nothing is reported as
// done. The progress counts landed photos and the exit status is 3.
TEST_F(HostileCli, PhotosThatDoNotLandAreFailures)
{
    const QString blocked = QDir(save.path()).filePath(QStringLiteral("20001/") + QString(80, u'x'));
    ASSERT_TRUE(QDir().mkpath(QDir(save.path()).filePath(QStringLiteral("20001"))));
    ASSERT_TRUE(WriteFile(blocked, QByteArray()));
    const CliRun run = Download(QStringLiteral("20001"));
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 5);
    EXPECT_EQ(run.json.value(QLatin1String("failed")).toInt(), 4);
    EXPECT_TRUE(run.err.contains(QStringLiteral("5 of 9 photos downloaded, 4 failed, 0 albums skipped"))) << run.err.toStdString();

    const CliRun pages = Download(QStringLiteral("20003"));
    EXPECT_EQ(pages.exitCode, 3) << pages.err.toStdString();
    EXPECT_EQ(pages.json.value(QLatin1String("downloaded")).toInt(), 0);
    EXPECT_EQ(pages.json.value(QLatin1String("failed")).toInt(), 3);
    EXPECT_TRUE(pages.err.contains(QStringLiteral("已下载0/3"))) << pages.err.toStdString();
    EXPECT_FALSE(pages.err.contains(QStringLiteral("已下载3/3")));
}

// An album list the site answers empty is a completed run.
TEST_F(HostileCli, AnEmptyListTheSiteAnsweredIsDone)
{
    const CliRun run = Run({QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("20004")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.json.value(QLatin1String("albums")).toArray().isEmpty());
}

// Escape sequences in album names, photo names and a service message reach
// neither the terminal nor a file name; the JSON keeps them escaped.
TEST_F(HostileCli, EscapeSequencesReachNoTerminalAndNoFile)
{
    const CliRun list = Run({QStringLiteral("list"), QStringLiteral("20001")});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QString out = QString::fromUtf8(list.out);
    EXPECT_FALSE(HasControl(out, true)) << list.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("0003\t]0;pwned[31mred[0m\t1"))) << list.out.toStdString();

    const CliRun refused = Run({QStringLiteral("list"), QStringLiteral("20002")});
    EXPECT_TRUE(refused.err.contains(QStringLiteral("您的操作过于频繁"))) << refused.err.toStdString();
    EXPECT_FALSE(HasControl(refused.err, true)) << refused.err.toStdString();

    const CliRun run = Download(QStringLiteral("20001"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(HasControl(run.err, true));
    for (const QString &path : FilesBelow(save.path()))
        EXPECT_FALSE(HasControl(path, false)) << path.toStdString();
    EXPECT_TRUE(FilesBelow(save.path()).contains(QStringLiteral("20001/]0;pwned[31mred[0m/[2Jevil[0m.jpg")))
        << FilesBelow(save.path()).join(u' ').toStdString();
}

// A stop signal ends a run at once and leaves no part file: the first one
// stops the transfers (each removes its part file) and the run says it was
// stopped, a second one ends the process after removing them itself.
TEST_F(HostileCli, SignalsStopAtOnceAndLeaveNoPartFile)
{
    const QString list = work.filePath(QStringLiteral("slow.lst"));
    ASSERT_TRUE(WriteFile(list, "http://b9.photo.qq.com/slow/1.jpg\nhttp://b9.photo.qq.com/slow/2.jpg\n"
                                "http://b9.photo.qq.com/slow/3.jpg\n"));
    SiteSimulator &site = FixtureSite(QStringLiteral("hostile"));

    struct Case {
        const char *what;
        QStringList args;
        int interrupts;
    } cases[] = {
        {"get-list, one signal", {QStringLiteral("get-list"), list, QStringLiteral("--save"), save.filePath("a")}, 1},
        {"get-list, two signals", {QStringLiteral("get-list"), list, QStringLiteral("--save"), save.filePath("b")}, 2},
        {"download, one signal",
         {QStringLiteral("download"), QStringLiteral("--save"), save.filePath("c"), QStringLiteral("20005")}, 1},
        {"download, two signals",
         {QStringLiteral("download"), QStringLiteral("--save"), save.filePath("d"), QStringLiteral("20005")}, 2},
    };
    for (const Case &c : cases) {
        site.ClearRequests();
        const std::unique_ptr<QProcess> process = StartCli(site, work.path(), c.args);
        ASSERT_TRUE(process->waitForStarted());
        // Every transfer has begun to write its part file.
        const QString folder = c.args.first() == QLatin1String("get-list") ? c.args.last()
                                                                           : c.args.at(2) + QStringLiteral("/20005/slow");
        ASSERT_TRUE(WaitUntil([&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden).size() >= 3; }))
            << c.what;
        for (int i = 0; i < c.interrupts; ++i) {
            if (i > 0) // signals sent at once would arrive as one
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ::kill(pid_t(process->processId()), SIGINT);
        }
        // The photos would take half a minute more.
        EXPECT_TRUE(process->waitForFinished(5000)) << c.what;
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(process->exitCode(), 1) << c.what;
        // A stopped run is not told as done, nor its photos as failed.
        if (c.interrupts == 1) {
            const QString err = QString::fromUtf8(process->readAllStandardError());
            EXPECT_TRUE(err.contains(QStringLiteral("stopped: 0 of 3 "))) << c.what << err.toStdString();
            EXPECT_FALSE(err.contains(QStringLiteral("failed"))) << c.what << err.toStdString();
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()) << c.what;
    }
}
