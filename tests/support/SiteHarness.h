#pragma once

// End-to-end support for the site readers: the site simulator with a fixture
// folder, a core with a scripted front end, and runs of sorvane-cli against
// the simulator. One simulator per fixture folder is shared by a test
// process; a test calls UseSite() first so that its requests start afresh.

#include "SiteSimulator.h"
#include "support/FilesBelow.h"
#include "support/ScriptedUi.h"

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

class CVantrelCore;

// Readable texts in test failures.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &list, std::ostream *os) { *os << '[' << list.join(QStringLiteral("|")).toStdString() << ']'; }

// The simulator serving tests/fixtures/<folder>, started once per process.
SiteSimulator &FixtureSite(const QString &folder);
// Maps the process's own fetches to the site and empties its request log.
SiteSimulator &UseSite(const QString &folder);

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

// Runs sorvane-cli with --workdir workDir and the site's connect-to mapping
// before args; waits at most a minute.
CliRun RunCli(const SiteSimulator &site, const QString &workDir, const QStringList &args);
// Starts the same without waiting (a test that signals the process); the
// caller waits for it.
std::unique_ptr<QProcess> StartCli(const SiteSimulator &site, const QString &workDir, const QStringList &args);

// The requests the site saw for host and path, in order.
QList<SimRequest> RequestsTo(const SiteSimulator &site, const QString &host, const QString &path);
// A query parameter of a recorded request, percent-decoded.
QString QueryValue(const SimRequest &request, const QString &name);

// A Netscape cookie file in dir with the given lines ("domain\tTRUE\t/\tFALSE\t0\tname\tvalue").
QString WriteCookieFile(const QString &dir, const QStringList &lines);
