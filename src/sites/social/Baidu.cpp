// Baidu albums and Tieba: the albums of a Baidu album user and their photos,
// the photo albums of a Tieba forum and their photos, and one Tieba photo
// album (a forum album or a post) walked by its guide pages.

#include "core/Hosts.h"
#include "core/Messages.h"
#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"

namespace {

QString Address(const char *host, const QString &pathAndQuery)
{
    return QStringLiteral("http://") + QLatin1String(host) + pathAndQuery;
}

std::optional<QString> FetchBaiduPage(CVantrelCore &wnd, const QString &url, int textFlags = TEXT_INFLATE | TEXT_UTF8,
                                      const QByteArray &endMarker = {})
{
    PageOptions options;
    options.headers = QString::fromUtf16(kGzipHeader);
    options.textFlags = textFlags;
    options.endMarker = endMarker;
    return FetchPage(wnd, url, options);
}

// A Tieba photo by its id, on the forum image host.
QString ForumImage(const QString &id)
{
    return Address(Host::kBaiduForumImage, QStringLiteral("/forum/pic/item/%1.jpg").arg(id));
}

QString NameOr(const QString &name, const ST_PERLISTRECORD &album)
{
    return name.isEmpty() ? album.strName : name;
}

// --- Baidu albums ---------------------------------------------------------------

// The albums the user page carries in its script object "mobileAlbum:".
// False when the user asked the list to stop.
bool AddPageAlbums(QString page, CVantrelCore &wnd)
{
    // A page without the object holds no album of its own: its other
    // scripts must not be read as one.
    if (SkipPast(page, u"mobileAlbum:", true) < 0)
        return true;
    TruncateAt(page, u"userAlbumList");
    // JSON pairs are made to read like the script's own notation.
    page.replace(QLatin1String("\":\""), QLatin1String(": '"));
    page.replace(QLatin1String("\",\""), QLatin1String("',"));
    QStringList pieces;
    SplitBy(page, u"create_time:", pieces);
    ST_PERLISTRECORD record;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        record.strName = CutBetween(piece, u"album_name: '", u"'", CUT_CONSUME);
        if (record.strName.contains(QLatin1String("\\u")))
            record.strName = UnescapeUnicode(record.strName);
        record.strUrl = CutBetween(piece, u"album_sign: '", u"'", CUT_CONSUME);
        if (record.strUrl.isEmpty())
            continue;
        record.nPicCount = LeadingNumber(CutBetween(piece, u"album_picture_total: '", u"'", CUT_CONSUME));
        record.strCoverUrl = Unslashed(CutBetween(piece, u"picture_cover: '", u"'", CUT_CONSUME));
        wnd.AddPerListRecordAndShow(record);
        if (ListStopRequested(wnd))
            return false;
    }
    return true;
}

// The albums of the list service, page after page from the last album seen.
void AddListedAlbums(const QString &user, CVantrelCore &wnd)
{
    QString lastSign;
    PagingGuard guard;
    ST_PERLISTRECORD record;
    for (;;) {
        if (ListStopRequested(wnd))
            return;
        const QString url = Address(Host::kBaiduAlbum,
                                    QStringLiteral("/album/list/%1?size=2000&album_type=0&album_sign=%2&_=%3")
                                        .arg(user, lastSign, QueryFraction()));
        const std::optional<QString> reply = FetchBaiduPage(wnd, url);
        if (!reply || reply->isEmpty() || !guard.Admit(*reply))
            return;
        QStringList pieces;
        if (SplitBy(*reply, u"\"picture_cover", pieces) == 0)
            return;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            record.strCoverUrl = Unslashed(CutBetween(piece, u":\"", u"\"", CUT_CONSUME));
            record.strName = UnescapeUnicode(CutBetween(piece, u"album_name\":\"", u"\"", CUT_CONSUME));
            record.strUrl = CutBetween(piece, u"album_sign\":\"", u"\"", CUT_CONSUME);
            if (record.strUrl.isEmpty())
                continue;
            record.nPicCount = LeadingNumber(CutBetween(piece, u"picture_total\":", u"\"", CUT_CONSUME));
            wnd.AddPerListRecordAndShow(record);
            lastSign = record.strUrl;
            if (ListStopRequested(wnd))
                return;
        }
    }
}

// The full-size picture of a scaled one: the same host, "album/pic/item/"
// and the file name.
QString FullSizeAddress(const QString &image)
{
    QString head = image;
    TruncateAt(head, u"album");
    return head + QStringLiteral("album/pic/item") + image.mid(image.lastIndexOf(u'/'));
}

} // namespace

void GetBaiduAlbums(QString &input, CVantrelCore &wnd)
{
    const QString user = input;
    const std::optional<QString> page =
        FetchBaiduPage(wnd, Address(Host::kBaiduAlbum, QStringLiteral("/u/") + user), TEXT_INFLATE | TEXT_UTF8,
                       QByteArrayLiteral("id=\"feedback\""));
    if (!page || page->isEmpty())
        return;
    wnd.m_strOwnerDir.set(user);
    if (!AddPageAlbums(*page, wnd))
        return;
    // The list service adds the albums the page leaves out; one the page
    // showed comes again and is told apart by the album list.
    AddListedAlbums(user, wnd);
}

void GetBaiduAlbumPhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    int offset = 0;
    bool mayAsk = true;
    PagingGuard guard;
    for (;;) {
        const QString url = Address(Host::kBaiduAlbum,
                                    QStringLiteral("/picture/album/list/%1?format=json&size=100&pn=%2&width=80&t=%3"
                                                   "&resolution=1280")
                                        .arg(album.strUrl, QString::number(offset), QueryFraction()));
        const std::optional<QString> reply = FetchBaiduPage(wnd, url);
        if (!reply || reply->isEmpty() || !guard.Admit(*reply))
            return;
        QStringList pieces;
        if (SplitBy(*reply, u"picture_name", pieces) > 0) {
            offset += int(pieces.size() - 1);
            for (qsizetype i = 1; i < pieces.size(); ++i) {
                QString piece = pieces.at(i);
                const QString name = UnescapeUnicode(CutBetween(piece, u"\":\"", u"\"", CUT_CONSUME));
                const QString image = Unslashed(CutBetween(piece, u"img_src\":\"", u"\"", CUT_CONSUME));
                AddPhoto(wnd, FullSizeAddress(image), NameOr(name, album), QString(), position);
                if (DownloadStopRequested(wnd))
                    return;
            }
            continue;
        }
        // An album that has photos but shows none at its start is private:
        // the owner's login in the login browser opens it. Asked once.
        if (album.nPicCount == 0 || offset != 0 || !mayAsk)
            return;
        if (!wnd.Ui().AskYesNo(Msg(Text::kPrivateAlbumVerifyAsk), Msg(Text::kPromptCaption)))
            return;
        wnd.Ui().OpenLoginBrowser(Address(Host::kBaiduAlbum, QStringLiteral("/picture/album/list/") + album.strUrl));
        mayAsk = false;
    }
}

void GetTiebaAlbums(QString &input, CVantrelCore &wnd)
{
    const QString forum = input;
    PagingGuard guard;
    ST_PERLISTRECORD record;
    for (int page = 1;; ++page) {
        if (ListStopRequested(wnd))
            return;
        const QString url = Address(Host::kTieba, QStringLiteral("/photo/g?kw=%1&alt=jview&pn=%2&rn=30&cat_id=all&_=%3")
                                                      .arg(forum, QString::number(page), QueryFraction()));
        const std::optional<QString> reply = FetchBaiduPage(wnd, url);
        if (!reply || reply->isEmpty() || !guard.Admit(*reply))
            return;
        QStringList pieces;
        if (SplitBy(*reply, u"class=\\\"grbm_ele_wrapper", pieces) == 0)
            return;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            record.strUrl = Unslashed(CutBetween(piece, u"href=\\\"", u"\\\"", CUT_CONSUME));
            DropThrough(record.strUrl, {u"p/"}); // the thread id
            record.strCoverUrl = Unslashed(CutBetween(piece, u"src=\\\"", u"\\\"", CUT_CONSUME));
            SkipPast(piece, u"grbm_ele_pic_amount", true);
            record.nPicCount = LeadingNumber(CutBetween(piece, u">", u"<", CUT_CONSUME));
            record.strName = UnescapeUnicode(CutBetween(piece, u"title=\\\"", u"\\\"", CUT_CONSUME));
            wnd.AddPerListRecordAndShow(record);
            if (ListStopRequested(wnd))
                return;
        }
    }
}

void GetTiebaAlbumPhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    const QString forum = wnd.m_strListParam1.get();
    PagingGuard guard;
    for (int page = 1;; ++page) {
        const QString url = Address(Host::kTieba, QStringLiteral("/photo/g/bw/picture/list?kw=%1&alt=jview&rn=200&tid=%2"
                                                                 "&pn=%3&ps=0&pe=200&wall_type=v&_=%4")
                                                      .arg(forum, album.strUrl, QString::number(page), QueryFraction()));
        const std::optional<QString> reply = FetchBaiduPage(wnd, url);
        if (!reply || reply->isEmpty() || !guard.Admit(*reply))
            return;
        QStringList pieces;
        if (SplitBy(*reply, u"pic_id\"", pieces) == 0)
            return;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            const QString id = CutBetween(piece, u"\"", u"\"", CUT_CONSUME);
            const QString name = UnescapeUnicode(CutBetween(piece, u"descr\":\"", u"\"", CUT_CONSUME));
            AddPhoto(wnd, ForumImage(id), NameOr(name, album), QString(), position);
            if (DownloadStopRequested(wnd))
                return;
        }
    }
}

void GetTiebaPostAlbum(QString &input, CVantrelCore &wnd)
{
    // The album page speaks the system code page.
    std::optional<QString> page = FetchBaiduPage(wnd, input, TEXT_INFLATE);
    if (!page)
        return;
    ST_PERLISTRECORD record;
    record.strUrl = input;
    record.strName = CutBetween(*page, u"title' : '", u"'");
    record.nPicCount = -1;
    record.nFlags = 0;
    wnd.AddPerListRecordAndShow(record);
}

void GetTiebaPostPhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    // The guide pages run on from the last photo handed over; a service that
    // does not move on (the same last photo again) ends the album.
    QString lastId;
    PagingGuard guard;
    while (guard.Admit(lastId)) {
        QString url = album.strUrl
            + QStringLiteral("&see_lz=1&from_page=0&alt=jview&next=50&prev=1&pic_id=%1&_=%2").arg(lastId, QueryFraction());
        url.replace(QLatin1String("/photo/p"), QLatin1String("/photo/bw/picture/guide"));
        std::optional<QString> reply = FetchBaiduPage(wnd, url);
        if (!reply || reply->isEmpty())
            return;
        if (!lastId.isEmpty())
            SkipPast(*reply, lastId, true); // the photos up to it were handed over
        QStringList pieces;
        if (SplitBy(*reply, u"\"img\":", pieces) == 0)
            return;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            const QString id = CutBetween(piece, u"id\":\"", u"\"", CUT_CONSUME);
            // A photo without an id cannot be continued from: the cursor
            // stays, so a page of such photos does not start the album over.
            if (!id.isEmpty())
                lastId = id;
            QString address = Unslashed(CutBetween(piece, u"waterurl\":\"", u"\"", CUT_CONSUME));
            if (address.isEmpty())
                address = ForumImage(id);
            const QString name = UnescapeUnicode(CutBetween(piece, u"descr\":\"", u"\"", CUT_CONSUME));
            AddPhoto(wnd, address, NameOr(name, album), QString(), position);
            if (DownloadStopRequested(wnd))
                return;
        }
    }
}
