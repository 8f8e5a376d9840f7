#include "DriverTestSupport.h"

#include "core/VantrelCore.h"
#include "net/NetSession.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>

SiteSimulator &QzoneSite()
{
    QString error;
    SiteSimulator *site = SharedSimulator(QStringLiteral(SORVANE_SOURCE_DIR "/tests/fixtures/qzone"), &error);
    if (!site) {
        ADD_FAILURE() << error.toStdString();
        std::abort();
    }
    return *site;
}

void ResetQzoneSite()
{
    SiteSimulator &site = QzoneSite();
    Net::SetConnectTo({site.ConnectTo()});
    site.ClearRequests();
}

QString WriteQzoneCookieFile(const QString &dir)
{
    const QString path = dir + QStringLiteral("/qq-cookies.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("# Netscape HTTP Cookie File\n"
               ".qq.com\tTRUE\t/\tFALSE\t0\tskey\t@AbCdE1234\n"
               ".qq.com\tTRUE\t/\tFALSE\t0\tp_skey\tnot-the-skey\n"
               ".qq.com\tTRUE\t/\tFALSE\t0\tuin\to0010001\n"
               ".qq.com\tTRUE\t/\tFALSE\t0\tpgv_pvid\t4711\n");
    return path;
}

TestCore::TestCore(std::shared_ptr<ScriptedUi> scripted) : ui(std::move(scripted))
{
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

CliRun RunCli(const QString &workDir, const QStringList &args)
{
    CliRun run;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("SORVANE_CONNECT_TO"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workDir);
    process.start(QStringLiteral(SORVANE_CLI),
                  QStringList{QStringLiteral("--workdir"), workDir, QStringLiteral("--connect-to"),
                              QzoneSite().ConnectTo()}
                      + args);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "sorvane-cli did not finish";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    const QJsonDocument doc = QJsonDocument::fromJson(run.out);
    if (doc.isObject())
        run.json = doc.object();
    return run;
}

QList<SimRequest> RequestsTo(const QString &host, const QString &path)
{
    QList<SimRequest> found;
    for (const SimRequest &request : QzoneSite().Requests()) {
        if (request.host == host && request.path == path)
            found << request;
    }
    return found;
}
