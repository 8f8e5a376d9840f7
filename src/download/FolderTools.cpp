#include "download/FolderTools.h"

#include "core/VantrelUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

bool CreateFolderTree(const QString &path, IVantrelUi *ui)
{
    QString tree = QDir::fromNativeSeparators(path.trimmed());
    if (!tree.endsWith(u'/'))
        tree += u'/';
    const auto fail = [ui](const QString &prefix) {
        if (ui)
            ui->Message(QDir::toNativeSeparators(prefix));
        return false;
    };
    // Every '/' after the first character closes one level; a leading '/'
    // is the root, which always exists.
    for (qsizetype p = tree.indexOf(u'/', 1); p > 0; p = tree.indexOf(u'/', p + 1)) {
        const QString prefix = tree.left(p);
        if (prefix.endsWith(u'/'))
            continue; // "a//b": the empty level between the slashes
        const QFileInfo info(prefix);
        if (info.exists()) {
            // A file where a folder must go would make every transfer fail.
            if (!info.isDir())
                return fail(prefix);
            continue;
        }
        if (!QDir().mkdir(prefix) && !QFileInfo(prefix).isDir())
            return fail(prefix);
    }
    return true;
}

void SetPathTimes(const QString &path, qint64 t)
{
    if (t <= 0 || path.isEmpty())
        return;
    const struct timespec times[2] = {{time_t(t), 0}, {time_t(t), 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

void SetFolderTimes(const QString &path, qint64 t)
{
    SetPathTimes(path, t);
}

qint64 NowSeconds()
{
    return qint64(std::time(nullptr));
}
