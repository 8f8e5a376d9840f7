/*
 * Writes a download to a hidden, randomly named file beside its target and renames it into place
 * on Commit, so the target name never shows a half-written body. The order is Open, Write as often
 * as needed, then Commit; without a successful Commit, Discard or the destructor deletes the part
 * file.
 */
#include "net/PartFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

PartFile::~PartFile()
{
    Discard();
}

bool PartFile::Open(const QString &targetPath)
{
    Discard();
    const QFileInfo target(targetPath);
    if (target.fileName().isEmpty())
        return false;
    m_target = targetPath;
    // Two workers may fetch the same name at once: a random part name with
    // O_EXCL keeps their streams apart.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = QStringLiteral(".%1.%2.part")
                                 .arg(target.fileName())
                                 .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        // The part file sits in the target's own folder because rename cannot move a file across
        // file systems.
        const QString path = target.dir().filePath(name);
        const QByteArray encoded = QFile::encodeName(path);
        const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_partPath = path;
            m_size = 0;
            return true;
        }
        // Only a name clash is worth another random name; other errors, such as a missing folder,
        // would just repeat.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool PartFile::Write(const char *data, qint64 size)
{
    if (m_fd < 0)
        return false;
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may accept fewer bytes than asked: if 4096 of 10000 go out, the loop carries on
        // with the remaining 5904.
        data += n;
        size -= n;
        m_size += n;
    }
    return true;
}

bool PartFile::Commit()
{
    if (m_fd < 0)
        return false;
    const bool closed = ::close(m_fd) == 0;
    // Cleared even when close failed, so that Discard does not close the descriptor a second time.
    m_fd = -1;
    if (!closed) {
        Discard();
        return false;
    }
    const QByteArray from = QFile::encodeName(m_partPath);
    const QByteArray to = QFile::encodeName(m_target);
    if (::rename(from.constData(), to.constData()) != 0) {
        Discard();
        return false;
    }
    // The part name no longer exists after the rename; forgetting it leaves Discard nothing to
    // unlink.
    m_partPath.clear();
    return true;
}

void PartFile::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_partPath.isEmpty()) {
        ::unlink(QFile::encodeName(m_partPath).constData());
        m_partPath.clear();
    }
}
