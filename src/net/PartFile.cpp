/*
 * Streams a download into a part file, then either renames it over the target or cleans it up.
 * Open and OpenResumable both begin with Discard, so one object can serve several transfers in
 * turn, and the destructor ends an uncommitted one the same way. For a resumable file, m_validated
 * says the validator and length are known in memory and m_recorded that they are also on disk;
 * with m_keep these flags decide whether Discard leaves the bytes behind. KeepForResume therefore
 * has to be called before the object is destroyed or reopened.
 */
#include "net/PartFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The record's first line; the address, the ETag, the Last-Modified and the
// whole length follow, one a line.
constexpr char kRecordTag[] = "sorvane-partial 1";

} // namespace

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
        const QString path = target.dir().filePath(name);
        const QByteArray encoded = QFile::encodeName(path);
        const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_partPath = path;
            m_size = 0;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool PartFile::OpenResumable(const QString &partialPath, const QString &targetPath, const QString &url)
{
    Discard();
    if (QFileInfo(targetPath).fileName().isEmpty() || partialPath.isEmpty())
        return false;
    const QByteArray encoded = QFile::encodeName(partialPath);
    // Opened without O_TRUNC because the bytes already there may be resumed; O_NOFOLLOW refuses a
    // symbolic link at this fixed name.
    const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return false;
    // Two programs downloading into one folder must not share a stream.
    struct stat st {};
    // LOCK_NB makes a file held by another transfer fail at once instead of waiting. Members are
    // set only after these checks, so a refused open leaves m_partPath empty and Discard cannot
    // unlink the other transfer's file.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_partPath = partialPath;
    m_target = targetPath;
    m_resumable = true;
    m_keep = false;
    m_url = url;
    m_size = st.st_size;
    // A new, empty file has nothing to resume (a record left beside it only
    // names a validator the server checks again).
    if (m_size == 0)
        return true;
    ReadRecord(url);
    if (m_held == 0)
        return Restart();
    // The descriptor starts at offset 0, where new data would overwrite the held bytes, so writing
    // has to go on from the end.
    return ::lseek(m_fd, 0, SEEK_END) == m_size;
}

void PartFile::ReadRecord(const QString &url)
{
    m_held = 0;
    m_total = 0;
    m_etag.clear();
    m_lastModified.clear();
    m_recorded = false;
    QFile file(RecordPath(m_partPath));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(file.read(16384)).split(u'\n');
    if (lines.size() < 5 || lines.at(0) != QLatin1String(kRecordTag) || lines.at(1) != url)
        return;
    bool ok = false;
    const qint64 total = lines.at(4).toLongLong(&ok);
    if (!ok || (lines.at(2).isEmpty() && lines.at(3).isEmpty()))
        return;
    // The validators go into a request header: nothing that could end it.
    for (const QString &value : {lines.at(2), lines.at(3)}) {
        if (std::any_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }))
            return;
    }
    m_etag = lines.at(2);
    m_lastModified = lines.at(3);
    m_total = total;
    m_validated = true;
    m_recorded = true;
    // Only a strictly shorter file has a rest to ask for: 300000 bytes of a recorded 1000000 are
    // held, while 1000000 of 1000000 leave m_held at 0 and OpenResumable empties the file.
    if (m_size > 0 && m_size < total)
        m_held = m_size;
}

bool PartFile::Restart()
{
    if (m_fd < 0)
        return false;
    // The old record goes first, or it could later vouch for bytes of a different reply. With
    // m_validated cleared, Write saves no new one until Record is called again.
    DropRecord();
    m_validated = false;
    m_held = 0;
    m_size = 0;
    return ::ftruncate(m_fd, 0) == 0 && ::lseek(m_fd, 0, SEEK_SET) == 0;
}

bool PartFile::Record(const QString &etag, const QString &lastModified, qint64 total)
{
    if (!m_resumable || total <= 0 || (etag.isEmpty() && lastModified.isEmpty())
        || etag.contains(u'\n') || lastModified.contains(u'\n'))
        return false;
    m_etag = etag;
    m_lastModified = lastModified;
    m_total = total;
    m_validated = true;
    m_recorded = false;
    return true;
}

bool PartFile::WriteRecord()
{
    if (!m_validated || m_partPath.isEmpty())
        return false;
    // The address is the one the transfer was opened for (ReadRecord compared it).
    QFile file(RecordPath(m_partPath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString text = QStringLiteral("%1\n%2\n%3\n%4\n%5\n")
                             .arg(QLatin1String(kRecordTag), m_url, m_etag, m_lastModified)
                             .arg(m_total);
    m_recorded = file.write(text.toUtf8()) >= 0 && file.flush();
    return m_recorded;
}

void PartFile::DropRecord()
{
    if (!m_partPath.isEmpty())
        ::unlink(QFile::encodeName(RecordPath(m_partPath)).constData());
    m_recorded = false;
}

QString PartFile::RecordPath(const QString &partialPath)
{
    return partialPath + QStringLiteral(".rec");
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
        data += n;
        size -= n;
        m_size += n;
    }
    // A failed record write does not fail the transfer: m_recorded stays false and the next Write
    // tries again.
    if (m_resumable && m_validated && !m_recorded && m_size >= kRecordAfterBytes)
        WriteRecord();
    return true;
}

bool PartFile::Commit()
{
    if (m_fd < 0)
        return false;
    // close can report a write error held back until now, so its result counts. m_fd is reset
    // before Discard, which would otherwise close it twice.
    const bool closed = ::close(m_fd) == 0;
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
    // The record's path is built from m_partPath, so it is dropped before that is cleared. The
    // empty path then keeps a later Discard from unlinking anything.
    if (m_resumable && m_recorded)
        DropRecord();
    m_partPath.clear();
    m_resumable = false;
    return true;
}

void PartFile::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    // A transfer cut before kRecordAfterBytes has no record yet, so 100000 kept bytes get theirs
    // here. If that write fails, m_recorded stays false and the part file is removed below.
    if (m_resumable && m_keep && m_size > 0 && m_validated && !m_recorded)
        WriteRecord();
    if (m_resumable && m_keep && m_recorded && m_size > 0) {
        m_partPath.clear(); // kept with its record for the next fetch
    } else if (m_resumable && !m_partPath.isEmpty()) {
        DropRecord();
    }
    m_resumable = false;
    m_keep = false;
    m_validated = false;
    m_recorded = false;
    if (!m_partPath.isEmpty()) {
        ::unlink(QFile::encodeName(m_partPath).constData());
        m_partPath.clear();
    }
}
