// Yupoo: the album index of a user (or one album) as albums, and the photos
// of one album page by page, each from its full-size page or as the big
// picture. A protected album asks for its password in the login browser.

#include "core/Hosts.h"
#include "core/Messages.h"
#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "download/PhotoHandover.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "text/FileName.h"

#include <functional>

namespace {

constexpr int kYupooText = TEXT_INFLATE | TEXT_UTF8;
// The file beside an album's photos that keeps its description.
constexpr char16_t kDescriptionFile[] = u"相册描述.txt";

// Yupoo answers slowly and sometimes with a stub: each page is asked for up
// to four times, four seconds apart, until it is longer than 100 bytes. A
// stop request ends the waiting at once.
PageOptions YupooPage(const QString &headers, quint32 connectTimeoutMs, std::function<bool()> stopRequested)
{
    PageOptions options;
    options.stopRequested = std::move(stopRequested);
    options.headers = headers;
    options.textFlags = kYupooText;
    options.tries = 4;
    options.retryDelaySec = 4;
    options.minLength = 100;
    options.timeoutMs = 20000;
    options.connectTimeoutMs = connectTimeoutMs;
    return options;
}

PageOptions AlbumsPage(CVantrelCore &wnd, const QString &headers)
{
    PageOptions options = YupooPage(headers, 20000, [&wnd] { return ListStopRequested(wnd); });
    options.endMarker = QByteArrayLiteral("id=\"footer\">"); // nothing after it is read
    return options;
}

PageOptions PhotosPage(CVantrelCore &wnd, const QString &address)
{
    return YupooPage(QString::fromUtf16(kGzipHeader) + QStringLiteral("\r\n") + RefererLine(address), 15000,
                     [&wnd] { return DownloadStopRequested(wnd); });
}

QString Site(const char *host)
{
    return QStringLiteral("http://") + QLatin1String(host);
}

QString OwnerFolder(QString owner)
{
    SanitizeFileName(owner, true); // nameless: a time-stamp folder
    return owner;
}

void GetOneAlbum(const QString &input, CVantrelCore &wnd)
{
    QString address = input;
    TruncateAt(address, u"?");
    const std::optional<QString> reply = FetchPage(
        wnd, address,
        AlbumsPage(wnd, RefererLine(Site(Host::kYupooWww) + u'/') + QStringLiteral("\r\n") + QString::fromUtf16(kGzipHeader)));
    if (!reply)
        return;
    QString page = *reply;
    // "<title>album - owner的相册_..." names the owner.
    QString owner = CutBetween(page, u"<title>", u"的相册", CUT_CONSUME);
    SkipPast(owner, u"-");
    SkipPast(owner, u"_");
    wnd.m_strOwnerDir.set(OwnerFolder(owner));

    ST_PERLISTRECORD record;
    record.strName = CutBetween(page, u"class=\"albumOwner\">", u"</span>", CUT_CONSUME);
    if (record.strName.isEmpty())
        record.strName = CutBetween(page, u"的相册</a> /", u"</", CUT_CONSUME);
    if (record.strName.size() > 300)
        return;
    record.nPicCount = LeadingCount(CutBetween(page, u"(", u"张", CUT_CONSUME));
    record.strUrl = address;
    record.nFlags = 0;
    wnd.AddPerListRecordAndShow(record);
}

void GetAlbumIndex(const QString &input, CVantrelCore &wnd)
{
    // A relative album link belongs to the host the index was read from.
    const QString linkHost = input.indexOf(QLatin1String(Host::kYupooV)) > 0 ? Site(Host::kYupooV) : Site(Host::kYupooWww);
    QString separator = QStringLiteral("class=\"set-case\">");
    PagingGuard guard;
    for (int pageNum = 1;; ++pageNum) {
        if (ListStopRequested(wnd))
            return;
        const QString address = input + QStringLiteral("page%1/").arg(pageNum);
        const std::optional<QString> reply = FetchPage(
            wnd, address, AlbumsPage(wnd, QString::fromUtf16(kGzipHeader) + QStringLiteral("\r\n") + RefererLine(address)));
        if (!reply || reply->isEmpty() || !guard.Admit(*reply))
            return;
        QString page = *reply;
        // The site marks the last page with this link.
        const bool morePages = !(page.indexOf(u"nextprev\">下一页") > 0);
        if (pageNum == 1) {
            wnd.m_strOwnerDir.set(OwnerFolder(CutBetween(page, u"<title>", u"的相册", CUT_CONSUME)));
            if (!page.contains(u"class=\"set-case\">"))
                separator = QStringLiteral("class=\"SetCase"); // the older layout
        }
        QStringList pieces;
        if (SplitBy(page, separator, pieces) == 0)
            return;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            ST_PERLISTRECORD record;
            record.strUrl = CutBetween(piece, u"href=\"", u"\"", CUT_CONSUME);
            record.strCoverUrl = CutBetween(piece, u"src_data=\"", u"\"", CUT_CONSUME);
            if (record.strCoverUrl.isEmpty())
                record.strCoverUrl = CutBetween(piece, u"src=\"", u"\"", CUT_CONSUME);
            record.strName = CutBetween(piece, u"alt=\"", u"\"", CUT_CONSUME);
            record.nPicCount = LeadingCount(CutBetween(piece, u"<b>", u"</b>", CUT_CONSUME));
            if (record.nPicCount == 0)
                record.nPicCount = LeadingCount(CutBetween(piece, u"<strong>", u"</strong>", CUT_CONSUME));
            // A protected album shows the site's default cover.
            record.nFlags = record.strCoverUrl.indexOf(u"default_set_photo.gif") > 0 ? ALBUM_ENCRYPTED : 0;
            if (!record.strUrl.contains(u"http://"))
                record.strUrl.prepend(linkHost);
            wnd.AddPerListRecordAndShow(record);
            if (ListStopRequested(wnd))
                return;
        }
        if (!morePages)
            return;
    }
}

// The photo of a full-size page, the thumbnail when the page cannot be
// read; the album ends when the site refuses full-size photos to visitors who are
// not logged in. It runs on any thread.
ResolvedPhoto FullSizePhoto(CVantrelCore &wnd, const QString &thumbnail, const QString &fullSizePage)
{
    const std::optional<QString> reply = FetchPage(wnd, fullSizePage, PhotosPage(wnd, fullSizePage));
    if (!reply)
        return thumbnail;
    if (reply->contains(u"无法查看该照片的原图"))
        return ResolvedPhoto::EndOfAlbum(Msg(Text::kYupooLoginNeeded));
    QString page = *reply;
    const QString image = CutBetween(page, u"<img src=\"", u"\"", CUT_CONSUME);
    return image.contains(u"http") ? image : thumbnail;
}

} // namespace

void GetYupooAlbums(QString &input, CVantrelCore &wnd)
{
    QString rest = input;
    if (!CutBetween(rest, u"albums/", u"/").isEmpty())
        GetOneAlbum(input, wnd);
    else
        GetAlbumIndex(input, wnd);
}

void GetYupooPhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    // The user's photo base address: full-size pages hang below it.
    QString base = album.strUrl;
    TruncateAt(base, u"albums/");
    wnd.m_strListParam1.set(base);
    const QString referer = RefererLine(album.strUrl);
    const bool bigPictures = wnd.CurrentSaveSet().wOptions & OPT_YUPOO_BIG;

    // Written once, into the album's own folder, as soon as its first photo
    // is kept: before that the folder is still the run's.
    auto description = std::make_shared<QString>();
    const AfterPhoto writeDescription = [description](CVantrelCore &core) {
        if (description->isEmpty() || core.m_photoList.Count() == 0)
            return;
        WriteUtf16File(core.m_photoList.folder, QString::fromUtf16(kDescriptionFile), ToUtf16Le(*description));
        description->clear();
    };
    PagingGuard guard;
    for (int pageNum = 1;; ++pageNum) {
        const QString address = album.strUrl + QStringLiteral("page%1/?style=detail").arg(pageNum);
        std::optional<QString> reply = FetchPage(wnd, address, PhotosPage(wnd, address));
        if (!reply || reply->isEmpty() || !guard.Admit(*reply))
            return;
        if (pageNum == 1 && (album.nFlags & ALBUM_ENCRYPTED)
            && reply->indexOf(u"album_password\">访问密码") > 0) {
            if (!wnd.Ui().AskYesNo(Msg(Text::kAlbumPasswordAsk), Msg(Text::kPromptCaption)))
                return;
            // The password is typed into the site's own form in the login
            // browser; the download waits until the window is closed.
            wnd.Ui().OpenLoginBrowser(address);
            reply = FetchPage(wnd, address, PhotosPage(wnd, address));
            if (!reply || reply->isEmpty())
                return;
        }
        QString page = *reply;
        if (pageNum == 1) {
            *description = CutBetween(page, u"adescription\">", u"</", CUT_CONSUME).trimmed();
            description->replace(QStringLiteral("<br />"), QStringLiteral("\r\n"));
        }
        QStringList pieces;
        if (SplitBy(page, u"class=\"PhotoGrid", pieces) == 0)
            return; // past the last page
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            const QString id = CutBetween(piece, u"photos['", u"'", CUT_CONSUME);
            const QString fullSizePage = base + id + QStringLiteral("/zoom/original/");
            QString title = CutBetween(piece, u"title:'", u"'", CUT_CONSUME);
            if (title.isEmpty())
                title = CutBetween(piece, u"description:'", u"'", CUT_CONSUME);
            if (title.isEmpty())
                title = album.strName;
            const QString thumbnail = CutBetween(piece, u"src=\"", u"\"", CUT_CONSUME);
            const AfterPhoto after = pageNum == 1 ? writeDescription : AfterPhoto();
            if (bigPictures) {
                AddPhoto(wnd, QString(thumbnail).replace(QStringLiteral("/small."), QStringLiteral("/big.")), title,
                         referer, position);
                if (after)
                    after(wnd);
            } else {
                CVantrelCore *core = &wnd;
                const PhotoResolver fullSize = [core, thumbnail, fullSizePage] {
                    return FullSizePhoto(*core, thumbnail, fullSizePage);
                };
                if (!AddPhotoToResolve(wnd, fullSize, title, referer, position, after))
                    return;
            }
            if (DownloadStopRequested(wnd))
                return;
        }
    }
}
