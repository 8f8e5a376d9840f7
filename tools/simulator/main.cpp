// sorvane-sim: serves fixture folders on 127.0.0.1 until SIGINT or SIGTERM.

#include "SiteSimulator.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdio>

namespace {

// Returns 2, so a caller can tell a bad command line from the later failures, which exit with 1.
int Usage()
{
    std::fputs("usage: sorvane-sim --fixtures DIR [--fixtures DIR]... [--port N] [--port-file FILE]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList fixtures;
    quint16 port = 0;
    QString portFile;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // False for the last argument, so a trailing "--port" with no value falls through to the
        // final else and prints the usage.
        const bool hasValue = i + 1 < argc;
        if (arg == QLatin1String("--fixtures") && hasValue) {
            fixtures.append(QString::fromLocal8Bit(argv[++i]));
        } else if (arg == QLatin1String("--port") && hasValue) {
            bool ok = false;
            // The conversion rejects text, negatives and anything above 65535; 0 passes and means
            // a free port, as when the option is absent.
            port = QString::fromLocal8Bit(argv[++i]).toUShort(&ok);
            if (!ok)
                return Usage();
        } else if (arg == QLatin1String("--port-file") && hasValue) {
            portFile = QString::fromLocal8Bit(argv[++i]);
        } else {
            return Usage();
        }
    }
    if (fixtures.isEmpty())
        return Usage();

    // Block the stop signals before any server thread exists, so only
    // sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    SiteSimulator sim;
    // Folders load in command-line order and their routes are appended, so where two folders match
    // the same request, the earlier one answers.
    for (const QString &dir : fixtures) {
        QString error;
        if (!sim.LoadFixtures(dir, &error)) {
            std::fprintf(stderr, "sorvane-sim: %s\n", qPrintable(error));
            return 1;
        }
    }
    if (!sim.Start(port)) {
        std::fprintf(stderr, "sorvane-sim: cannot listen on 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }
    // Comes after Start so that Port() gives the port actually bound, even when 0 was asked for.
    if (!portFile.isEmpty()) {
        QFile f(portFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || f.write(QByteArray::number(sim.Port()) + '\n') < 0) {
            std::fprintf(stderr, "sorvane-sim: cannot write %s\n", qPrintable(portFile));
            return 1;
        }
    }
    std::printf("listening on 127.0.0.1:%u\n", unsigned(sim.Port()));
    // Piped stdout is normally block-buffered, so without the flush a waiting parent would not see
    // the line while sigwait blocks.
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    sim.Stop();
    return 0;
}
