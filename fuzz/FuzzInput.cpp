/*
 * Gives fuzzing code real files to work on: the first use creates one scratch folder for the
 * process, inputs are written into it by name, and a failed write or a broken property prints its
 * detail and aborts.
 */
#include "FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

const QString &ScratchFolder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/sorvane-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/sorvane-fuzz-XXXXXX"));
    static const QString path = dir.path() + u'/';
    if (!dir.isValid()) {
        std::fprintf(stderr, "fuzz: no scratch folder\n");
        std::abort();
    }
    return path;
}

QString WriteScratchFile(const QString &name, QByteArrayView bytes)
{
    const QString path = ScratchFolder() + name;
    QFile file(path);
    // Truncating keeps the tail of a longer earlier input out of a shorter one under the same
    // name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size())
        FuzzFail("the scratch file cannot be written", path);
    return path;
}

void FuzzFail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz: property broken: %s\n  %s\n", what, qPrintable(detail));
    // abort skips static destructors, so the scratch folder is left on disk.
    std::abort();
}
