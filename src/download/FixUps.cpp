#include "download/FixUps.h"

#include "download/FolderTools.h"

#include <QFile>
#include <QFileInfo>

QString ExtensionForSignature(const QByteArray &head)
{
    QByteArray b = head.left(7);
    b.append(7 - b.size(), '\0'); // missing bytes count as 0
    const auto at = [&b](int i) { return uchar(b.at(i)); };
    if (at(0) == 0xFF && at(1) == 0xD8)
        return QStringLiteral(".jpg");
    if (at(0) == 0x89 && at(1) == 0x50)
        return QStringLiteral(".png");
    if (b.startsWith("GIF"))
        return QStringLiteral(".gif");
    if (b.startsWith("BM"))
        return QStringLiteral(".bmp");
    if (b.startsWith("II") || b.startsWith("MM"))
        return QStringLiteral(".tiff");
    // An empty file, padded to zeros, gets in here too, but its third byte matches none of the
    // three formats.
    if (at(0) == 0 && at(1) == 0) {
        if ((at(2) == 0x02 || at(2) == 0x10) && at(3) == 0 && at(4) == 0)
            return QStringLiteral(".tga");
        if (at(2) == 0x01 && at(3) == 0 && at(4) == 0x01)
            return QStringLiteral(".ico");
        if (at(2) == 0x02 && at(3) == 0 && at(4) == 0x01)
            return QStringLiteral(".cur");
    }
    return {};
}

bool FixFileType(QString &path, const std::function<bool(const QString &)> &mayTake)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(7);
    file.close();

    const QString extension = ExtensionForSignature(head);
    if (extension.isEmpty())
        return true;
    // The extension is the file name's own: a '.' in a folder name is not one.
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString base = dot >= nameStart ? path.left(dot) : path;
    const QString renamed = base + extension;
    if (renamed == path)
        return true;
    if (mayTake && !mayTake(renamed))
        return true;
    // A rename never replaces another photo: when the new name is taken, the
    // file keeps its name.
    if (!QFile::rename(path, renamed))
        return false;
    path = renamed;
    return true;
}

void FixFormat(PhotoList &list)
{
    const std::shared_ptr<CRunFiles> run = list.runFiles;
    const auto mayTake = [&run](const QString &renamed) { return !run || run->Claim(renamed); };
    for (int i = 0; i < list.Count(); ++i) {
        const QString before = list.folder + list.fileNames.at(i);
        QString path = before;
        if (!FixFileType(path, mayTake))
            continue;
        if (run && path != before)
            run->MoveSaved(before, path);
        list.RenameEntry(i, path.mid(path.lastIndexOf(u'/') + 1));
    }
}

void FixOrder(const PhotoList &list)
{
    // Read once, so the steps stay exact however long the loop takes: photo 3 gets t0 - 180.
    const qint64 t0 = NowSeconds();
    for (int i = 0; i < list.Count(); ++i)
        SetPathTimes(list.folder + list.fileNames.at(i), t0 - 60 * qint64(i));
}
