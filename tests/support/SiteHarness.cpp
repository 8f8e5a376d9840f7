/*
 * Ties a site simulator to the two ways of fetching from it: a core inside the test process and a
 * sorvane-cli child process. UseSite() points this process's own connections at the simulator,
 * while StartCli() hands the same mapping to the child on its command line. The simulator and its
 * request log are shared between tests, so RequestsTo() and QueryValue() describe only what was
 * fetched since the last clearing.
 */
#include "support/SiteHarness.h"

#include "core/VantrelCore.h"
#include "net/NetSession.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <cstdlib>

SiteSimulator &FixtureSite(const QString &folder)
{
    QString error;
    SiteSimulator *site = SharedSimulator(QStringLiteral(SORVANE_SOURCE_DIR "/tests/fixtures/") + folder, &error);
    if (!site) {
        // A reference has to be returned, so without a simulator there is nothing to go on with;
        // the reason is recorded before the process ends.
        ADD_FAILURE() << error.toStdString();
        std::abort();
    }
    return *site;
}

SiteSimulator &UseSite(const QString &folder)
{
    SiteSimulator &site = FixtureSite(folder);
    Net::SetConnectTo({site.ConnectTo()});
    site.ClearRequests();
    return site;
}

TestCore::TestCore(std::shared_ptr<ScriptedUi> scripted) : ui(std::move(scripted))
{
    // This is the member ui; the parameter scripted has already been moved from and is empty.
    core = CVantrelCore::Create(ui, dir.path());
    core->LoadSettings();
    core->m_bReady = 1;
    core->m_strSavePath.set(dir.path() + QStringLiteral("/save"));
}

bool TestCore::RunList(int site, const QString &input, int qqSub)
{
    core->m_strInput.set(input);
    core->m_nSiteSelection = site;
    core->m_nQqSubSelection = qqSub;
    core->OnGetListButton();
    return core->WaitIdle(60000);
}

std::unique_ptr<QProcess> StartCli(const SiteSimulator &site, const QString &workDir, const QStringList &args)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child must not inherit a mapping from the environment the tests were started in.
    env.remove(QStringLiteral("SORVANE_CONNECT_TO"));
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(workDir);
    process->start(QStringLiteral(SORVANE_CLI),
                   QStringList{QStringLiteral("--workdir"), workDir, QStringLiteral("--connect-to"), site.ConnectTo()}
                       + args);
    // With its stdin closed, a child that reads it gets end of file instead of waiting.
    process->closeWriteChannel();
    return process;
}

CliRun RunCli(const SiteSimulator &site, const QString &workDir, const QStringList &args)
{
    CliRun run;
    const std::unique_ptr<QProcess> started = StartCli(site, workDir, args);
    QProcess &process = *started;
    // Also false when the program could not be started; run then keeps exitCode -1 and empty
    // output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "sorvane-cli did not finish";
        return run;
    }
    // exitCode() means nothing after a crash, so -1 stands for that.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    const QJsonDocument doc = QJsonDocument::fromJson(run.out);
    if (doc.isObject())
        run.json = doc.object();
    return run;
}

QList<SimRequest> RequestsTo(const SiteSimulator &site, const QString &host, const QString &path)
{
    QList<SimRequest> found;
    const QList<SimRequest> all = site.Requests();
    for (const SimRequest &request : all) {
        if (request.host == host && request.path == path)
            found << request;
    }
    return found;
}

QString QueryValue(const SimRequest &request, const QString &name)
{
    const qsizetype mark = request.target.indexOf(u'?');
    // A target without a query gives the same empty string as a missing parameter.
    if (mark < 0)
        return {};
    return QUrlQuery(request.target.mid(mark + 1)).queryItemValue(name, QUrl::FullyDecoded);
}

QString WriteCookieFile(const QString &dir, const QStringList &lines)
{
    const QString path = dir + QStringLiteral("/cookies-in.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("# Netscape HTTP Cookie File\n");
    for (const QString &line : lines)
        file.write(line.toUtf8() + '\n');
    return path;
}
