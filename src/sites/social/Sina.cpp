// Sina: the photo categories of a blog and their photos, the articles of a
// blog with the images in each, and the albums of a Weibo user with their
// photos.

#include "core/Hosts.h"
#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "text/FileName.h"

#include <QUrl>


namespace {

constexpr int kPageText = TEXT_INFLATE | TEXT_UTF8;
constexpr int kWeiboPhotosPerPage = 32;

QString Http(const char *host, const QString &pathAndQuery)
{
    return QStringLiteral("http://") + QLatin1String(host) + pathAndQuery;
}

QString GzipHeader()
{
    return QString::fromUtf16(kGzipHeader);
}

// A page's text; nullopt when the request failed or the page is empty.
std::optional<QString> FetchText(CVantrelCore &wnd, const QString &url, const QString &headers = GzipHeader())
{
    std::optional<QString> text = FetchPage(wnd, url, headers, kPageText);
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

QString BlogTitle(QString page)
{
    return StripTags(CutBetween(page, u"blogtitle\">", u"</", CUT_CONSUME));
}

// The full-size address of a blog photo. The page writes the ampersands of
// an address as "&amp;"; that entity loses its letters and nothing else does
// (an address that merely contains "amp" stays as it is).
QString BlogPhotoAddress(QString address)
{
    address.replace(QLatin1String("/small/"), QLatin1String("/orignal/"));
    address.replace(QLatin1String("&amp;"), QLatin1String("&;"));
    return address;
}

// The Weibo login's cookies go only to Weibo's own hosts: the address typed
// in may name any host.
bool IsWeiboHost(const QString &url)
{
    const QString host = QUrl(url).host().toLower();
    const QLatin1String weibo(Host::kWeibo);
    return host == weibo || host.endsWith(u'.' + weibo);
}

QString WeiboHeaders(const QString &url, const QString &cookies)
{
    QString headers = GzipHeader();
    if (IsWeiboHost(url))
        headers += QStringLiteral("\r\ncookie: ") + HeaderValue(cookies);
    return headers;
}

// The last photo page as the site sent it, for diagnosis: "sinawb.tmp" in
// the settings folder, UTF-16LE with a byte-order mark.
void DumpReply(const CVantrelCore &wnd, const QString &reply)
{
    WriteUtf16File(wnd.WorkDir(), QStringLiteral("sinawb.tmp"), ToUtf16Le(reply));
}

// The full-size form of a resized Sina image: its size folder becomes "/orignal/".
QString FullSizeImageAddress(QString address)
{
    return address.replace(QLatin1String("/middle/"), QLatin1String("/orignal/"))
        .replace(QLatin1String("/bmiddle/"), QLatin1String("/orignal/"))
        .replace(QLatin1String("/mw690/"), QLatin1String("/orignal/"));
}

// The address of one photo of a Weibo photo page (a piece after its album
// id): the full-size picture, else the 180-pixel or the large one by type.
// The picture's fields are read wherever they stand in the piece.
QString WeiboPhotoAddress(const QString &piece, const QString &uid)
{
    QString rest = piece;
    QString address = CutBetween(rest, u"original_pic\":\"", u"\"", CUT_CONSUME);
    if (address.isEmpty()) {
        QString fields = piece;
        const QString type = CutBetween(fields, u"pic_type\":", u",");
        const QString name = CutBetween(fields, u"pic_name\":\"", u"\"");
        const QString host = CutBetween(fields, u"pic_host\":\"", u"\"");
        address = type == u"0" ? host + uid + QStringLiteral("/180/") + name : host + QStringLiteral("/large/") + name;
    }
    return FullSizeImageAddress(Unslashed(address));
}

} // namespace

void GetSinaBlogAlbums(QString &input, CVantrelCore &wnd)
{
    const std::optional<QString> page = FetchText(wnd, input);
    if (!page)
        return;
    QString text = *page;
    wnd.m_strOwnerDir.set(StripTags(CutBetween(text, u"blogtitle\">", u"</", CUT_CONSUME)));
    const QString uid = CutBetween(text, u"articlelist_", u"_", CUT_CONSUME);
    wnd.m_strListParam1.set(uid);

    const std::optional<QString> list =
        FetchText(wnd, Http(Host::kSinaBlogPhoto, QStringLiteral("/services/ctg_list_ctg.php?format=gsonv&uid=") + uid));
    if (!list)
        return;
    QStringList pieces;
    SplitBy(*list, u"\"category\":\"", pieces);
    ST_PERLISTRECORD record;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        record.strName = UnescapeUnicode(TextBefore(piece, u"\","));
        if (record.strName.isEmpty())
            continue;
        record.nPicCount = LeadingNumber(CutBetween(piece, u"pic_cnt\":\"", u"\"", CUT_CONSUME));
        record.strUrl = Unslashed(CutBetween(piece, u"ctg_url\":\"", u"\"", CUT_CONSUME));
        record.strCoverUrl = Unslashed(CutBetween(piece, u"big_url\":\"", u"\"", CUT_CONSUME));
        record.nFlags = 0;
        wnd.AddPerListRecordAndShow(record);
        if (ListStopRequested(wnd))
            return;
    }
}

void GetSinaBlogAlbumPhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    PagingGuard guard;
    for (int n = 1;; ++n) {
        const std::optional<QString> reply = FetchText(wnd, album.strUrl + QStringLiteral("/page") + QString::number(n));
        if (!reply || !guard.Admit(*reply))
            return;
        const bool more = reply->contains(QStringLiteral("\">下一页"));
        QStringList pieces;
        SplitBy(*reply, u"class=\"pt_border\"", pieces);
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            const QString address = BlogPhotoAddress(CutBetween(piece, u"src=\"", u"\"", CUT_CONSUME));
            const QString name = CutBetween(piece, u"title=\"", u"\"", CUT_CONSUME);
            AddPhoto(wnd, address, name, QString(), position);
            if (DownloadStopRequested(wnd))
                return;
        }
        if (!more)
            return;
    }
}

void GetSinaArticleList(QString &input, CVantrelCore &wnd)
{
    // Older blogs lay their lists out differently; once a page shows the
    // older layout, the rest are read that way too.
    QStringView marker = u"class=\"atc_title\">";
    PagingGuard guard;
    ST_PERLISTRECORD record;
    for (int n = 1;; ++n) {
        if (n > 1 && ListStopRequested(wnd))
            return;
        const std::optional<QString> reply = FetchText(wnd, input + QStringLiteral("_%1.html").arg(n));
        if (!reply || !guard.Admit(*reply))
            return;
        const bool more = reply->contains(QStringLiteral("\">下一页"));
        if (n == 1)
            wnd.m_strOwnerDir.set(BlogTitle(*reply));
        QStringList pieces;
        if (SplitBy(*reply, marker, pieces) == 0) {
            marker = u"class=\"SG_j_linedot";
            SplitBy(*reply, marker, pieces);
        }
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            record.strName = CutBetween(piece, u"title=\"", u"\"");
            if (record.strName.isEmpty())
                continue;
            record.strUrl = CutBetween(piece, u"href=\"", u"\"");
            record.strCoverUrl.clear();
            record.nPicCount = -1;
            record.nFlags = 0;
            wnd.AddPerListRecordAndShow(record);
            if (ListStopRequested(wnd))
                return;
        }
        if (!more)
            return;
    }
}

void GetSinaArticleImages(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD article = wnd.m_vecPerList.At(position);
    PageOptions options;
    options.headers = GzipHeader();
    options.textFlags = TEXT_INFLATE; // the articles are in GBK
    options.startMarker = "class=\"articalContent";
    options.endMarker = "class=\"shareUp\">";
    const std::optional<QString> reply = FetchPage(wnd, article.strUrl, options);
    if (!reply || reply->isEmpty())
        return;
    // Each image links its full-size address after "&url=" when every image
    // has such a link; otherwise the shown image's own address is read.
    const QStringView marker = CountOf(*reply, u"&url=") == CountOf(*reply, u"real_src =\"")
        ? QStringView(u"&url=")
        : QStringView(u"real_src =\"");
    QStringList pieces;
    SplitBy(*reply, marker, pieces);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString address = pieces.at(i);
        TruncateAt(address, u"\"");
        AddPhoto(wnd, FullSizeImageAddress(address), QString(), QString(), position);
        if (DownloadStopRequested(wnd))
            return;
    }
}

void GetWeiboAlbums(QString &input, CVantrelCore &wnd)
{
    const QString cookies = GetCookie(Http(Host::kWeibo, QStringLiteral("/")));
    const std::optional<QString> page = FetchText(wnd, input, WeiboHeaders(input, cookies));
    if (!page)
        return;
    QString text = *page;
    QString uid;
    QString nick;
    if (text.indexOf(QLatin1String("['oid'] = '")) > 0) {
        uid = CutBetween(text, u"['oid'] = '", u"'", CUT_CONSUME);
        nick = CutBetween(text, u"['onick'] = '", u"'", CUT_CONSUME);
    } else if (text.indexOf(QLatin1String("['oid']='")) > 0) {
        uid = CutBetween(text, u"['oid']='", u"'", CUT_CONSUME);
        nick = CutBetween(text, u"['onick']='", u"'", CUT_CONSUME);
    } else {
        uid = CutBetween(text, u"\"id\":", u",", CUT_CONSUME);
        nick = CutBetween(text, u"\"name\":\"", u"\"", CUT_CONSUME);
    }
    wnd.m_strListParam1.set(uid);
    SanitizeFileName(nick, false);
    wnd.m_strOwnerDir.set(nick);
    if (uid.isEmpty())
        return;

    const QString listUrl = Http(Host::kWeiboPhoto, QStringLiteral("/albums/get_all?uid=%1&count=65535").arg(uid));
    const std::optional<QString> list = FetchText(wnd, listUrl, WeiboHeaders(listUrl, cookies));
    if (!list)
        return;
    QStringList pieces;
    SplitBy(*list, u"\"album_id\":\"", pieces);
    ST_PERLISTRECORD record;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        const QString albumId = TextBefore(piece, u"\",");
        if (albumId.isEmpty())
            continue;
        const QString type = CutBetween(piece, u"type\":", u",", CUT_CONSUME);
        record.strUrl = Http(Host::kWeiboPhoto, QStringLiteral("/photos/get_all?uid=%1&album_id=%2&count=32&type=%3&page=")
                                                    .arg(uid, albumId, type));
        record.strName = UnescapeUnicode(CutBetween(piece, u"\"caption\":\"", u"\"", CUT_CONSUME));
        record.strCoverUrl = Unslashed(CutBetween(piece, u"cover_pic\":\"", u"\"", CUT_CONSUME));
        record.nPicCount = LeadingNumber(CutBetween(piece, u"\"photos\":", u",", CUT_CONSUME));
        record.nFlags = 0;
        wnd.AddPerListRecordAndShow(record);
        if (ListStopRequested(wnd))
            return;
    }
}

void GetWeiboAlbumPhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    const QString uid = wnd.m_strListParam1.get();
    // Weibo's image servers refuse photos asked for without the album page
    // as Referer, so the photos carry it too.
    const QString referer = RefererLine(Http(Host::kWeiboPhoto, QStringLiteral("/%1/talbum/index?from=profile_wb").arg(uid)));
    const QString headers = GzipHeader() + QStringLiteral("\r\n") + referer;
    const qint64 pageLimit = (qint64(album.nPicCount) + kWeiboPhotosPerPage - 1) / kWeiboPhotosPerPage;

    // A page without photos is asked for once more after 3 s, then skipped
    // after 1.5 s, until the page limit; pages with photos go on until one
    // comes again or the guard's budget is spent.
    PagingGuard photoPages;
    PagingGuard requests;
    int page = 0;
    bool retried = false;
    for (;;) {
        if (DownloadStopRequested(wnd) || !requests.Admit(QString::number(requests.Pages())))
            return;
        ++page;
        const std::optional<QString> reply = FetchPage(
            wnd, album.strUrl + QString::number(page) + QStringLiteral("&_rnd=") + QueryFraction(), headers,
            kPageText);
        if (!reply)
            return;
        DumpReply(wnd, *reply);
        if (reply->isEmpty())
            return;
        QStringList pieces;
        SplitBy(*reply, u"album_id\":", pieces);
        if (pieces.size() <= 2) {
            if (page >= pageLimit)
                return;
            if (!retried) {
                --page; // the same page again
                retried = true;
                if (!PauseUnlessStopped(3000, [&wnd] { return DownloadStopRequested(wnd); }))
                    return;
            } else {
                retried = false;
                if (!PauseUnlessStopped(1500, [&wnd] { return DownloadStopRequested(wnd); }))
                    return;
            }
            continue;
        }
        if (!photoPages.Admit(*reply))
            return;
        // Piece 1 is the album's own head.
        for (qsizetype i = 2; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            QString name = StripTags(UnescapeUnicode(CutBetween(piece, u"\"caption\":\"", u"\",\"")));
            if (name.isEmpty())
                name = album.strName;
            AddPhoto(wnd, WeiboPhotoAddress(piece, uid), name, referer, position);
            if (DownloadStopRequested(wnd))
                return;
        }
    }
}
