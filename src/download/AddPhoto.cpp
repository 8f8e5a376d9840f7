#include "download/AddPhoto.h"

#include "core/Controls.h"
#include "core/Messages.h"
#include "core/VantrelCore.h"
#include "download/FolderTools.h"
#include "download/History.h"
#include "download/PhotoHandover.h"
#include "download/PhotoNaming.h"
#include "download/Transfer.h"
#include "download/WorkerPool.h"
#include "text/FileName.h"
#include "text/TextToolkit.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

enum NameSource : quint8 { kFromDescription = 0, kFromAddress = 2 };

QString Number(qint64 n)
{
    return QString::number(n);
}

QString FourDigits(qint64 n)
{
    return QString::asprintf("%04lld", n);
}

QString BaseName(const SaveSet &set, const ST_PERLISTRECORD &album, const QString &url,
                 const QString &description, const QString &photoNumber)
{
    switch (set.byNameSource) {
    case kFromDescription: {
        QString name = description;
        SanitizeFileName(name, false);
        return name.isEmpty() ? album.strName : name;
    }
    case kFromAddress: {
        const qsizetype slash = url.lastIndexOf(u'/');
        return slash > 0 ? url.mid(slash + 1) : photoNumber;
    }
    default:
        return photoNumber;
    }
}

QString PhotoName(CVantrelCore &wnd, const SaveSet &set, const ST_PERLISTRECORD &album, const QString &url,
                  const QString &description, int photoNumber)
{
    const QString number = Number(photoNumber);
    QString name = set.szPrefix + BaseName(set, album, url, description, number) + set.szSuffix;
    name.replace(QLatin1String("?1"), album.strName)
        .replace(QLatin1String("?2"), number)
        .replace(QLatin1String("?3"), Number(qint64(album.nListIndex) + 1))
        .replace(QLatin1String("?4"), Number(album.nExtra1))
        .replace(QLatin1String("?5"), Number(album.nExtra2))
        .replace(QLatin1String("?6"), Number(wnd.m_nChosenAlbums))
        .replace(QLatin1String("?7"), Number(wnd.m_vecPerList.Count()))
        .replace(QLatin1String("?8"), wnd.m_strOwnerDir.get())
        .replace(QLatin1String("?9"), FourDigits(qint64(album.nListIndex) + 1));
    ReplacePairs(name, set.szReplaceFrom, set.szReplaceTo);
    SanitizeFileName(name, true);
    return name;
}

// The album's folder below the run's folder; its creation and history.
void EnterAlbumFolder(CVantrelCore &wnd, const SaveSet &set, const ST_PERLISTRECORD &album, int position)
{
    QString dir = set.byDirMode != 0 ? QString() : album.strName;
    dir = set.szDirPrefix + dir + set.szDirSuffix;
    dir.replace(QLatin1String("?1"), album.strName)
        .replace(QLatin1String("?3"), Number(qint64(album.nListIndex) + 1))
        .replace(QLatin1String("?9"), FourDigits(qint64(album.nListIndex) + 1));
    SanitizeFileName(dir, false);
    LimitFolderName(dir);
    PhotoList &list = wnd.m_photoList;
    if (IsSafeFileName(dir)) {
        // Two albums whose folder names came out alike (cut to the same
        // length) each get a folder of their own.
        QString unique = dir;
        for (uint k = 1; list.runFiles && !list.runFiles->ClaimFolder(list.folder + unique + u'/', position); ++k)
            unique = QStringLiteral("%1 (%2)").arg(dir).arg(k);
        list.folder += unique + u'/';
    }
    // An earlier album of the run in the same folder (no album folders)
    // ends first: its history and fix-ups are what this album finds, as
    // when albums are downloaded one after the other.
    wnd.Pool().WaitFolderDone(list.folder);
    // A folder that cannot be made shows up as failed transfers.
    QDir().mkdir(list.folder);
    RemoveStaleTransferParts(list.folder);
    SetFolderTimes(list.folder, NowSeconds());
    wnd.m_strHistory = ReadHistory(list.folder);
}

// The descriptions file: the photos' raw descriptions, one a line, UTF-16LE
// with a byte-order mark, next to the photos.
void RecordDescription(const PhotoList &list, const ST_PERLISTRECORD &album, const QString &description,
                       bool first)
{
    const QString name = album.strName + QLatin1String(".txt");
    if (!IsSafeFileName(name))
        return;
    QFile file(list.folder + name);
    if (!file.open(first ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::WriteOnly | QIODevice::Append))
        return;
    if (first)
        file.write("\xFF\xFE", 2);
    file.write(ToUtf16Le(QString(description + QLatin1String("\r\n"))));
}

// Album complete: the reader stops. A stop request stays as it is.
void MarkAlbumComplete(std::atomic<quint8> &state)
{
    quint8 running = DOWN_RUNNING;
    state.compare_exchange_strong(running, DOWN_ALBUM_COMPLETE);
}

// Only web addresses are downloaded: of "first\r\nfall-back" the
// alternatives that are not http or https with a host go. Empty when none is
// left.
QString WebAddresses(const QString &url)
{
    QStringList kept;
    const QStringList alternatives = url.split(QLatin1String("\r\n"));
    for (const QString &alternative : alternatives) {
        const QUrl parsed(alternative.trimmed());
        const QString scheme = parsed.scheme().toLower();
        if ((scheme == u"http" || scheme == u"https") && !parsed.host().isEmpty())
            kept << alternative;
    }
    return kept.join(QLatin1String("\r\n"));
}

} // namespace

void AddPhoto(CVantrelCore &wnd, const QString &address, const QString &description, const QString &headers,
              int position)
{
    if (!QueueBehindHandedOver(wnd, address, description, headers, position))
        AddKnownPhoto(wnd, address, description, headers, position);
}

void AddKnownPhoto(CVantrelCore &wnd, const QString &address, const QString &description, const QString &headers,
                   int position)
{
    // A page may name any address; a file:, ftp: or script address, or one
    // without a host, is no photo of the site.
    const QString url = WebAddresses(address);
    if (url.isEmpty())
        return;
    PhotoList &list = wnd.m_photoList;
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    const SaveSet set = wnd.CurrentSaveSet();
    const int n = list.Count();

    // A description never names a path: it is a name like any other, so no
    // page can choose where a file is written.
    QString name = PhotoName(wnd, set, album, url, description, n + 1);
    if (n == 0)
        EnterAlbumFolder(wnd, set, album, position);
    const QString fileName = FinishFileName(name, list);

    if ((set.wOptions & OPT_SKIP_DOWNLOADED) && !wnd.m_strHistory.isEmpty()
        && MainAddress(url) == wnd.m_strHistory) {
        MarkAlbumComplete(wnd.m_byDownState);
        return;
    }

    list.Append(url, fileName, headers);
    wnd.Ui().PhotoListed(position, url, list.folder + fileName);
    wnd.Ui().SetText(IDC_STATUS2, QString::asprintf(Text::kPhotosListed, list.Count()));

    if (set.wOptions & OPT_SOURCE_NAME_FILE)
        RecordDescription(list, album, description, n == 0);
}
