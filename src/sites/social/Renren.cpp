// Renren: the albums of a user (or one album by its address) and their
// photos, by the album's photo pages or, when those give nothing, through
// the photo viewer; and the entries of a Renren "zhan" theme site with the
// images of each entry. Renren shows albums only to a logged-in user: every
// request carries the login browser's cookies from the shared store.

#include "core/Hosts.h"
#include "core/Messages.h"
#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "download/PhotoHandover.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "text/FileName.h"

namespace {

constexpr int kPageText = TEXT_INFLATE | TEXT_UTF8;
constexpr int kAlbumsPerPage = 40;
// Above every position the viewer can name.
constexpr int kNoPositionYet = 6553500;

// The answer to the password question, kept in the album's record for the
// viewer that may run right after the first photo reader: the question is
// asked once per album and download.
constexpr char16_t kAnsweredYes[] = u"password:yes";
constexpr char16_t kAnsweredNo[] = u"password:no";

QString Http(const char *host, const QString &pathAndQuery)
{
    return QStringLiteral("http://") + QLatin1String(host) + pathAndQuery;
}

// A page's text; nullopt when the request failed or the page is empty.
std::optional<QString> FetchText(CVantrelCore &wnd, const QString &url)
{
    std::optional<QString> text = FetchPage(wnd, url, QString::fromUtf16(kGzipHeader), kPageText);
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

// The fixed name of a special album (its name span holds an icon), or the
// name itself.
QString AlbumName(const QString &span, quint32 &flags)
{
    if (span.indexOf(QLatin1String("class=\"userhead\"")) > 0)
        return Msg(Text::kRenrenHeadAlbum);
    if (span.indexOf(QLatin1String("class=\"phone")) > 0)
        return Msg(Text::kRenrenPhoneAlbum);
    if (span.indexOf(QLatin1String("class=\"password")) > 0) {
        // Marked, so that the download asks for the password.
        flags |= ALBUM_ENCRYPTED;
        return Msg(Text::kRenrenPasswordAlbum);
    }
    return span;
}

// One album given by its page address.
void ReadOneAlbum(const QString &address, CVantrelCore &wnd)
{
    const std::optional<QString> page = FetchText(wnd, address);
    if (!page)
        return;
    QString text = *page;
    QString tabs = CutBetween(text, u"class=\"nav-tabs\">", u"</ul>");
    QString owner = StripTags(CutBetween(tabs, u"<li>", u"</li>", CUT_CONSUME));
    wnd.m_strListParam1.set(tabs);
    if (owner == u"我的相册") // the user's own album: the tab names no owner
        owner = CutBetween(text, u"guestName\" value=\"", u"\"");
    wnd.m_strOwnerDir.set(owner);

    SkipPast(text, u"class=\"ablum-infor\">");
    ST_PERLISTRECORD record;
    record.strName = CutBetween(text, u"<h1>", u"<span", CUT_CONSUME);
    if (record.strName.size() > 300)
        return; // no album page
    record.strUrl = address;
    record.nPicCount = LeadingCount(CutBetween(text, u"\">(", u"张", CUT_CONSUME));
    record.nFlags = 0;
    wnd.AddPerListRecordAndShow(record);
}

// The album entries of one album-list page. Clears more when the page holds
// none; false when the user asked the list to stop.
bool ReadAlbumEntries(QString text, CVantrelCore &wnd, bool &more)
{
    SkipPast(text, u"class=\"album-list");
    SkipPast(text, u"<ul");
    TruncateAt(text, u"first-page clearfix");
    QStringList pieces;
    if (SplitBy(text, u"<li>", pieces) == 0)
        more = false;
    ST_PERLISTRECORD record;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        record.nFlags = 0;
        record.strUrl = CutBetween(piece, u"href=\"", u"\"", CUT_CONSUME);
        record.strCoverUrl = CutBetween(piece, u"data-src=\"", u"\"", CUT_CONSUME);
        record.nPicCount = LeadingCount(CutBetween(piece, u"photo-num\">", u"</div>", CUT_CONSUME));
        const QString span = CutBetween(piece, u"album-name\">", u"</span>", CUT_CONSUME);
        record.strName = StripTags(AlbumName(span, record.nFlags));
        wnd.AddPerListRecordAndShow(record);
        if (ListStopRequested(wnd))
            return false;
    }
    return true;
}

// Every album of a user, 40 to a page.
void ReadUserAlbums(const QString &user, CVantrelCore &wnd)
{
    bool more = true;
    PagingGuard guard;
    for (int n = 0; more; ++n) {
        if (n > 0 && ListStopRequested(wnd))
            return;
        const QString url = n == 0
            ? Http(Host::kRenrenPhoto, QStringLiteral("/photo/%1/album/relatives?curpage=1").arg(user))
            : Http(Host::kRenrenPhoto, QStringLiteral("/photo/%1/album/relatives/ajax?offset=%2&limit=%3")
                                           .arg(user)
                                           .arg(kAlbumsPerPage * n)
                                           .arg(kAlbumsPerPage));
        const std::optional<QString> page = FetchText(wnd, url);
        if (!page || !guard.Admit(*page))
            return;
        QString text = *page;
        if (n == 0) {
            QString owner = CutBetween(text, u"<title>人人网 - ", u"</title>", CUT_CONSUME);
            TruncateAt(owner, u"的相册");
            wnd.m_strOwnerDir.set(owner);
            if (!text.contains(QLatin1String("first-page clearfix"))) {
                // The list in its second form holds up to 500 albums at once.
                const std::optional<QString> all = FetchText(
                    wnd, Http(Host::kRenrenPhoto,
                              QStringLiteral("/photo/%1/ajax?__view=async-html&offset=0&limit=500").arg(user)));
                if (!all)
                    return;
                if (!all->contains(QLatin1String("first-page clearfix"))) {
                    wnd.Ui().Message(Msg(Text::kRenrenNotLoggedIn));
                    return;
                }
                more = false;
                text = *all;
            }
        }
        if (!ReadAlbumEntries(text, wnd, more))
            return;
    }
}

// The password question of an encrypted album; false when the album is to
// be left. The viewer takes the answer the first photo reader was given.
bool PasswordGranted(CVantrelCore &wnd, int position, const ST_PERLISTRECORD &album, bool askAgain)
{
    if (!(album.nFlags & ALBUM_ENCRYPTED))
        return true;
    if (!askAgain && album.strExtra2 == QStringView(kAnsweredYes))
        return true;
    if (!askAgain && album.strExtra2 == QStringView(kAnsweredNo))
        return false;
    const bool yes = wnd.Ui().AskYesNo(Msg(Text::kAlbumPasswordAsk), Msg(Text::kPromptCaption));
    wnd.m_vecPerList.Update(position, [yes](ST_PERLISTRECORD &r) {
        r.strExtra2 = QString::fromUtf16(yes ? kAnsweredYes : kAnsweredNo);
    });
    if (yes)
        wnd.Ui().OpenLoginBrowser(album.strUrl + QStringLiteral("/private"));
    return yes;
}

// Reads the album's page again for its current name (the folder of its
// photos); the page text after the album's head, or nullopt.
std::optional<QString> RenameFromAlbumPage(CVantrelCore &wnd, int position, const QString &address)
{
    std::optional<QString> page = FetchText(wnd, address);
    if (!page)
        return std::nullopt;
    SkipPast(*page, u"class=\"ablum-infor\">");
    QString name = CutBetween(*page, u"<h1>", u"<span", CUT_CONSUME);
    SanitizeFileName(name, true);
    wnd.m_vecPerList.Update(position, [&name](ST_PERLISTRECORD &r) { r.strName = name; });
    return page;
}

// The address of the large photo when the list names only a smaller one: the
// last photo box of the photo's large page, else the address as it is. It
// runs on any thread.
QString LargePhotoAddress(CVantrelCore &wnd, const QString &owner, const QString &photoId, const QString &address)
{
    std::optional<QString> page =
        FetchPage(wnd, owner + QStringLiteral("/photo-") + photoId + QStringLiteral("/large?xtype=album"),
                  QString::fromUtf16(kGzipHeader), kPageText);
    constexpr QStringView kBox = u"class=\"photoes-box\">";
    if (!page || page->indexOf(kBox) <= 0)
        return address;
    QString text = page->mid(page->lastIndexOf(kBox) + kBox.size());
    return CutBetween(text, u"src=\"", u"\"", CUT_CONSUME);
}

} // namespace

void GetRenrenAlbums(QString &input, CVantrelCore &wnd)
{
    if (input.indexOf(QLatin1String("/album-")) > 0)
        ReadOneAlbum(input, wnd);
    else
        ReadUserAlbums(input, wnd);
}

void GetRenrenPhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    if (!PasswordGranted(wnd, position, album, true))
        return;
    QString base = album.strUrl;
    TruncateAt(base, u"?");
    wnd.m_strListParam1.set(base);

    PagingGuard guard;
    for (int page = 0;; ++page) {
        if (PhotosHandedOver(wnd) == 0 && !RenameFromAlbumPage(wnd, position, album.strUrl))
            return;
        const QString listUrl = base + QStringLiteral("/bypage/ajax?curPage=%1&pagenum=65535").arg(page);
        const std::optional<QString> reply = FetchText(wnd, listUrl);
        if (!reply || !guard.Admit(*reply))
            return;
        const QString headers = RefererLine(listUrl);
        QStringList pieces;
        if (SplitBy(*reply, u"\"position\":", pieces) == 0)
            return;
        const QString albumName = wnd.m_vecPerList.At(position).strName;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            QString address = Unslashed(CutBetween(piece, u"\"largeUrl\":\"", u"\"", CUT_CONSUME));
            QString description = UnescapeUnicode(CutBetween(piece, u"\"title\":\"", u"\"", CUT_CONSUME));
            if (description.isEmpty())
                description = albumName;
            if (!address.contains(QLatin1String("original_")) && !address.contains(QLatin1String("xlarge_"))) {
                QString owner = base;
                TruncateAt(owner, u"/album-");
                wnd.m_strListParam2.set(owner);
                CVantrelCore *core = &wnd;
                const QString photoId = CutBetween(piece, u"\"photoId\":\"", u"\"");
                AddPhotoToResolve(
                    wnd,
                    [core, owner, photoId, address] {
                        return ResolvedPhoto(LargePhotoAddress(*core, owner, photoId, address));
                    },
                    description, headers, position);
            } else {
                AddPhoto(wnd, address, description, headers, position);
            }
            if (DownloadStopRequested(wnd))
                return;
        }
    }
}

void GetRenrenPhotosByViewer(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    if (!PasswordGranted(wnd, position, album, false))
        return;

    // The viewer lists neighbouring photos with their positions, newest
    // first; the walk follows the link of the last photo it handled and
    // ends at position 1, or at a reply that hands over no further photo.
    int lowest = kNoPositionYet;
    PagingGuard guard;
    for (;;) {
        if (wnd.m_photoList.Count() == 0) {
            std::optional<QString> page = RenameFromAlbumPage(wnd, position, album.strUrl);
            if (!page)
                return;
            SkipPast(*page, u"data-info=\"{album:'");
            wnd.m_strListParam1.set(CutBetween(*page, u"href=\"", u"\"", CUT_CONSUME));
        }
        const QString viewer = wnd.m_strListParam1.get();
        const std::optional<QString> reply = FetchText(wnd, viewer);
        if (!reply || !guard.Admit(*reply))
            return;
        const QString headers = RefererLine(viewer);
        QString text = *reply;
        if (SkipPast(text, u"\"list\":") < 0)
            return;
        QStringList pieces;
        SplitBy(text, u"\"position\":", pieces);
        const QString albumName = wnd.m_vecPerList.At(position).strName;
        bool handled = false;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            const int at = LeadingNumber(TextBefore(piece, u","));
            if (at >= lowest)
                continue;
            handled = true;
            lowest = at;
            QString description = UnescapeUnicode(CutBetween(piece, u"\"originTitle\":\"", u"\"", CUT_CONSUME));
            if (description.isEmpty())
                description = albumName;
            wnd.m_strListParam2.set(CutBetween(piece, u"\"largeurl\":\"", u"\"", CUT_CONSUME));
            wnd.m_strListParam1.set(Unslashed(CutBetween(piece, u"\"link\":\"", u"\"", CUT_CONSUME)));
            QString address = CutBetween(piece, u"\"xLargeUrl\":\"", u"\"", CUT_CONSUME);
            if (address.isEmpty())
                address = wnd.m_strListParam2.get();
            AddPhoto(wnd, Unslashed(address), description, headers, position);
            if (DownloadStopRequested(wnd))
                return;
            if (at <= 1)
                return; // the album's last photo
        }
        if (!handled)
            return;
    }
}

void GetRenrenZhanAlbums(QString &input, CVantrelCore &wnd)
{
    const std::optional<QString> page = FetchText(wnd, input);
    if (!page)
        return;
    QString zhan = input;
    SkipPast(zhan, u"com/");
    TruncateAt(zhan, u"?");
    zhan = zhan.trimmed();

    QString text = *page;
    const QString siteId = CutBetween(text, u"site_id=", u"\"");
    wnd.m_strListParam1.set(siteId);
    QString tag;
    const qsizetype tagAt = input.indexOf(QLatin1String("tagId="));
    if (tagAt > 0) {
        tag = input.mid(tagAt + 6);
        TruncateAt(tag, u"&");
    }
    wnd.m_strListParam2.set(tag);
    wnd.m_strOwnerDir.set(CutBetween(text, u"name:'", u"'"));

    QStringList months;
    QString tagParameter;
    if (!tag.isEmpty()) {
        QString item = CutBetween(text, u"class=\"s\"", u"</li>");
        wnd.m_strSubDir.set(CutBetween(item, u">", u"<", CUT_CONSUME));
        tagParameter = QStringLiteral("&tag_id=") + tag;
        wnd.m_strListParam2.set(tagParameter);
        months << QString(); // the tag's archive, without months
    } else {
        std::optional<QString> archive =
            FetchText(wnd, Http(Host::kRenrenZhan, QStringLiteral("/archive?site_id=") + siteId));
        if (!archive)
            return;
        SkipPast(*archive, u"class=\"time_control");
        TruncateAt(*archive, u"</section>");
        QStringList pieces;
        SplitBy(*archive, u"mark=\"", pieces);
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString month = pieces.at(i);
            TruncateAt(month, u"\"");
            months << month;
        }
    }

    ST_PERLISTRECORD record;
    for (const QString &month : std::as_const(months)) {
        PagingGuard guard;
        for (int n = 0;; ++n) {
            if (ListStopRequested(wnd))
                return;
            const QString url = tag.isEmpty()
                ? Http(Host::kRenrenZhan, QStringLiteral("/archive/archiveByTime?site_id=%1%2&month=%3&page=%4")
                                              .arg(siteId, tagParameter, month)
                                              .arg(n))
                : Http(Host::kRenrenZhan,
                       QStringLiteral("/archive/archiveByTag?site_id=%1%2&page=%3").arg(siteId, tagParameter).arg(n));
            const std::optional<QString> reply = FetchText(wnd, url);
            if (!reply || !guard.Admit(*reply))
                break;
            QStringList pieces;
            if (SplitBy(*reply, u"<div id=\\\"", pieces) == 0)
                break;
            for (qsizetype i = 1; i < pieces.size(); ++i) {
                QString piece = pieces.at(i);
                const QString entry = TextBefore(piece, u"\\\"").remove(QLatin1String("feed"));
                record.strUrl = Http(Host::kRenrenZhan, u'/' + zhan + QStringLiteral("?gid=") + entry
                                                            + QStringLiteral("&ajax=true"));
                record.strName = UnescapeUnicode(CutBetween(piece, u"class=\\\"title\\\">", u"<\\/", CUT_CONSUME));
                record.strCoverUrl.clear();
                record.nPicCount = -1;
                record.nFlags = 0;
                wnd.AddPerListRecordAndShow(record);
                if (ListStopRequested(wnd))
                    return;
            }
        }
    }
}

void GetRenrenZhanPhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD entry = wnd.m_vecPerList.At(position);
    PageOptions options;
    options.headers = QString::fromUtf16(kGzipHeader);
    options.textFlags = kPageText;
    options.startMarker = "id=\"main-wrap\"";   // only the entry's body
    options.endMarker = "class=\"ccagreement\">";
    const std::optional<QString> reply = FetchPage(wnd, entry.strUrl, options);
    if (!reply || reply->isEmpty())
        return;
    const QString headers = RefererLine(entry.strUrl);
    const QStringView separator = reply->contains(QLatin1String("class=\"photo\">")) ? QStringView(u"class=\"photo\">")
                                                                                    : QStringView(u"<img");
    QStringList pieces;
    SplitBy(*reply, separator, pieces);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        QString address = CutBetween(piece, u"data-src=\"", u"\"", CUT_CONSUME);
        if (address.isEmpty())
            address = CutBetween(piece, u"src=\"", u"\"", CUT_CONSUME);
        AddPhoto(wnd, address, QString(), headers, position);
        if (DownloadStopRequested(wnd))
            return;
    }
}
