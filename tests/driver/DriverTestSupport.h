#pragma once

// Shared pieces of the driver tests: the site simulator with the Qzone
// fixtures, a core with a scripted front end, and runs of sorvane-cli.

#include "SiteSimulator.h"
#include "support/ScriptedUi.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

class CVantrelCore;

// Readable texts in test failures.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &list, std::ostream *os) { *os << '[' << list.join(QStringLiteral("|")).toStdString() << ']'; }

// The simulator with tests/fixtures/qzone, started once per process.
SiteSimulator &QzoneSite();
// Maps the process's own fetches to it and empties its request log.
void ResetQzoneSite();

// The cookies of a logged-in QQ user: uin o0010001, skey @AbCdE1234 (g_tk
// 1356624158). The skey is the first cookie of the string, and a p_skey
// follows it: the token must come from the cookie of exactly that name.
QString WriteQzoneCookieFile(const QString &dir);
inline constexpr char kQzoneToken[] = "1356624158";

// A core on a temporary settings folder with a scripted front end, ready
// for a list (start-up finished).
struct TestCore {
    explicit TestCore(std::shared_ptr<ScriptedUi> ui = std::make_shared<ScriptedUi>());
    // Starts a list of site and input and waits until the core is idle.
    bool RunList(int site, const QString &input, int qqSub = 0);

    QTemporaryDir dir;
    std::shared_ptr<ScriptedUi> ui;
    std::shared_ptr<CVantrelCore> core;
};

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
    QJsonObject json; // stdout parsed, when it is one JSON object
};

// Runs sorvane-cli with --workdir workDir and the simulator's connect-to
// mapping before args; waits at most a minute.
CliRun RunCli(const QString &workDir, const QStringList &args);

// The requests the simulator saw for host and path, in order.
QList<SimRequest> RequestsTo(const QString &host, const QString &path);
