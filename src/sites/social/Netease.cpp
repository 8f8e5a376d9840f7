// NetEase albums (a user's album list script and the album scripts behind
// it) and the NetEase photo community (a user's album pages and the photo
// list of one album page).

#include "sites/social/Netease.h"

#include "core/Hosts.h"
#include "core/Messages.h"
#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"

namespace {

// The pages of NetEase albums are in the system code page (GBK).
constexpr int kAlbumText = TEXT_INFLATE;

// The three tails of the album-data call: the album list for an album
// without a script address, the photo list after the user verified access,
// and the photo list when the script address has gone stale.
constexpr char kListTail[] = "&c0-param1=string%3A&c0-param2=string%3A&c0-param3=number%3A24881696"
                             "&c0-param4=boolean%3Afalse&batchId=530377";
constexpr char kVerifiedTail[] = "&c0-param1=string%3A&c0-param2=string%3Afromblog&c0-param3=string%3A24881696"
                                 "&c0-param4=boolean%3Afalse&batchId=530377";
constexpr const char *kStaleTail = kListTail;

QString Http(const char *host)
{
    return QStringLiteral("http://") + QLatin1String(host);
}

QString GzipHeader()
{
    return QString::fromUtf16(kGzipHeader);
}

std::optional<QString> FetchText(CVantrelCore &wnd, const QString &url, int textFlags = kAlbumText)
{
    std::optional<QString> text = FetchPage(wnd, url, GzipHeader(), textFlags);
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

// The DWR call that tells an album's data (its script address among it).
QString AlbumDataCall(const QString &account, const QString &typedId, const char *tail)
{
    return Http(Host::kNeteasePhoto) + QStringLiteral("/photo/") + account
        + QStringLiteral("/dwr/call/plaincall/AlbumBean.getAlbumData.dwr?callCount=1"
                         "&scriptSessionId=%24%7BscriptSessionId%7D187&c0-scriptName=AlbumBean"
                         "&c0-methodName=getAlbumData&c0-id=0&c0-param0=")
        + typedId + QLatin1String(tail);
}

// The script address in the album-data reply of the photo side; empty when
// the reply names none.
QString ScriptOfDataReply(QString reply)
{
    const QString address = QStringLiteral("http://") + CutBetween(reply, u",\"", u"\"");
    return address.contains(QLatin1String(".js")) ? address : QString();
}

QString DefaultImage(const char *path)
{
    return Http(Host::kNeteaseDefaultImage) + QLatin1String(path);
}

// An album without a script address: its flags and default cover by the
// access value "au".
void ApplyAccess(ST_PERLISTRECORD &record, const QString &access)
{
    if (record.nPicCount == 0)
        record.strCoverUrl = DefaultImage("/image/default/none160.gif");
    if (access == u"2") {
        record.nFlags |= ALBUM_PRIVATE;
    } else if (access == u"4") {
        record.nFlags |= ALBUM_FRIENDS;
        if (record.strCoverUrl.isEmpty())
            record.strCoverUrl = DefaultImage("/image/default/fwxhy.gif");
    } else if (access == u"8") {
        record.nFlags |= ALBUM_ENCRYPTED;
        if (record.strCoverUrl.isEmpty())
            record.strCoverUrl = DefaultImage("/image/default/fwxqa.gif");
    } else if (access != u"0") {
        record.nFlags |= ALBUM_ENCRYPTED;
        record.strCoverUrl = DefaultImage("/photo/image/default/fwxmm.gif");
    }
}

// The album-list script address of a user page; empty when it has none.
QString AlbumListScript(QString &page)
{
    return CutBetween(page, u"albumUrl : '", u"'", CUT_CONSUME);
}

// The albums of one photo-community page; false when the user asked the
// list to stop.
bool ReadPpAlbumPage(QString page, CVantrelCore &wnd)
{
    wnd.m_strOwnerDir.set(CutBetween(page, u"nickName : '", u"'", CUT_CONSUME));
    QStringList pieces;
    SplitBy(page, u"<li class=\"w-cover", pieces);
    ST_PERLISTRECORD record;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        record.strUrl = CutBetween(piece, u"href=\"", u"\"", CUT_CONSUME);
        record.strName = CutBetween(piece, u"title=\"", u"\"", CUT_CONSUME);
        record.strCoverUrl = CutBetween(piece, u"src=\"", u"\"", CUT_CONSUME);
        SkipPast(piece, u"<em>");
        record.nPicCount = LeadingNumber(CutBetween(piece, u"~ [", u"张", CUT_CONSUME));
        record.nFlags = 0;
        wnd.AddPerListRecordAndShow(record);
        if (ListStopRequested(wnd))
            return false;
    }
    return true;
}

} // namespace

QString NeteaseImageAddress(const QString &path)
{
    if (path.isEmpty())
        return {};
    const qsizetype slash = path.indexOf(u'/');
    const bool blogImage = path.indexOf(QLatin1String("/photo/"), slash > 0 ? 1 : 0) >= 0;
    if (slash > 0) {
        return QStringLiteral("http://img") + path.left(slash) + u'.'
            + QLatin1String(blogImage ? Host::kNeteaseBlogImage : Host::kNeteasePhotoImage) + path.mid(slash);
    }
    // A path without any slash still gets one after the host, or it would
    // become part of the host name.
    const QString separator = path.startsWith(u'/') ? QString() : QStringLiteral("/");
    return Http(blogImage ? Host::kNeteaseBlogImagePlain : Host::kNeteasePhotoImagePlain) + separator + path;
}

void GetNeteaseAlbums(QString &input, CVantrelCore &wnd)
{
    std::optional<QString> page = FetchText(wnd, input);
    if (!page)
        return;
    QString text = *std::move(page);
    QString account = CutBetween(text, u"photo163HostName:'", u"'");
    if (account.isEmpty())
        account = CutBetween(text, u"hostName : '", u"'", CUT_CONSUME);
    wnd.m_strOwnerDir.set(account);
    wnd.m_strListParam3.set(account);
    if (account.isEmpty()) {
        wnd.Ui().Message(Msg(Text::kNeteaseBadAddress));
        return;
    }

    QString script = AlbumListScript(text);
    if (script.isEmpty()) {
        // The home page does not name the script; the user's album page does.
        const QString albumPage = input.contains(QLatin1String(Host::kNeteasePp))
            ? QStringLiteral("http://") + account + QLatin1String(Host::kNeteasePpUserSuffix) + QStringLiteral("/album/")
            : Http(Host::kNeteasePhoto) + u'/' + account;
        page = FetchText(wnd, albumPage);
        if (!page)
            return;
        script = AlbumListScript(*page);
        if (script.isEmpty())
            return;
    }

    page = FetchText(wnd, script);
    if (!page)
        return;
    QStringList pieces;
    SplitBy(*page, u"{id:", pieces);
    ST_PERLISTRECORD record;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        const QString id = TextBefore(piece, u",");
        record.strName = CutBetween(piece, u"name:'", u"'", CUT_CONSUME);
        CutBetween(piece, u"desc:'", u"'", CUT_CONSUME);
        const QString access = CutBetween(piece, u"au:", u",", CUT_CONSUME).trimmed();
        record.nPicCount = LeadingNumber(CutBetween(piece, u"count:", u",", CUT_CONSUME));
        const QString albumScript = CutBetween(piece, u"curl:'", u"'", CUT_CONSUME);
        record.strCoverUrl = NeteaseImageAddress(CutBetween(piece, u"purl:'", u"'", CUT_CONSUME));
        record.nFlags = 0;
        // The photo side asks the album-data call by the album's id when the
        // script address it has turns out stale.
        record.strExtra1 = id;
        record.strUrl = albumScript;
        if (albumScript.isEmpty()) {
            ApplyAccess(record, access);
            record.strUrl = id;
            if (access != u"8") {
                if (std::optional<QString> data = FetchText(
                        wnd, AlbumDataCall(account, QStringLiteral("number%3A") + id, kListTail),
                        TEXT_INFLATE | TEXT_UTF8)) {
                    const QString found = CutBetween(*data, u"',\"", u"\");");
                    if (!found.isEmpty())
                        record.strUrl = found;
                }
            }
        }
        wnd.AddPerListRecordAndShow(record);
        if (ListStopRequested(wnd))
            return;
    }
}

void GetNeteaseAlbumPhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    const QString account = wnd.m_strListParam3.get();
    if (album.strUrl.isEmpty()) {
        wnd.Ui().Message(Msg(Text::kNeteaseNotPublic));
        return;
    }
    const QString albumId = album.strExtra1.isEmpty() ? album.strUrl : album.strExtra1;

    QString script;
    if (album.strUrl.size() <= 19) {
        // An album id, not a script address: the album is not public.
        if (!wnd.Ui().AskYesNo(Msg(Text::kPrivateAlbumVerifyAsk), Msg(Text::kPromptCaption)))
            return;
        wnd.Ui().OpenLoginBrowser(Http(Host::kNeteasePhoto) + u'/' + account + QStringLiteral("/list/#aid=")
                                  + album.strUrl + QStringLiteral("&m=1&p=1"));
        const std::optional<QString> data =
            FetchText(wnd, AlbumDataCall(account, QStringLiteral("number%3A") + album.strUrl, kVerifiedTail));
        if (!data)
            return;
        script = ScriptOfDataReply(*data);
        if (script.isEmpty())
            return;
    } else {
        script = QStringLiteral("http://") + album.strUrl;
    }

    std::optional<QString> reply = FetchText(wnd, script);
    if (!reply)
        return;
    if (reply->size() < 10) {
        // A script that has moved: the album-data call names the current one.
        const std::optional<QString> data =
            FetchText(wnd, AlbumDataCall(account, QStringLiteral("string%3A") + albumId, kStaleTail));
        if (!data)
            return;
        const QString current = ScriptOfDataReply(*data);
        if (!current.isEmpty()) {
            reply = FetchText(wnd, current);
            if (!reply)
                return;
        }
    }

    QStringList pieces;
    SplitBy(*reply, u"{id:", pieces);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        QString path = CutBetween(piece, u"ourl:'", u"'", CUT_CONSUME);
        if (path.isEmpty())
            path = CutBetween(piece, u"murl:'", u"'", CUT_CONSUME);
        if (path.isEmpty())
            path = CutBetween(piece, u"surl:'", u"'", CUT_CONSUME);
        const QString name = CutBetween(piece, u"desc:'", u"'", CUT_CONSUME);
        AddPhoto(wnd, NeteaseImageAddress(path), name, QString(), position);
        if (DownloadStopRequested(wnd))
            return;
    }
}

void GetNeteasePpAlbums(QString &input, CVantrelCore &wnd)
{
    const std::optional<QString> page = FetchText(wnd, input);
    if (page)
        ReadPpAlbumPage(*page, wnd);
}

void GetNeteasePpAllAlbums(QString &input, CVantrelCore &wnd)
{
    PagingGuard guard;
    for (int n = 1;; ++n) {
        if (ListStopRequested(wnd))
            return;
        const std::optional<QString> page = FetchText(wnd, input + QStringLiteral("/?page=") + QString::number(n));
        if (!page || !guard.Admit(*page))
            return;
        if (!ReadPpAlbumPage(*page, wnd))
            return;
        if (!page->contains(QLatin1String("class=\"next")))
            return;
    }
}

void GetNeteasePpPhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    PageOptions options;
    options.headers = GzipHeader();
    options.textFlags = kAlbumText;
    options.startMarker = "window.picList";
    options.endMarker = "photoidsList";
    const std::optional<QString> reply = FetchPage(wnd, album.strUrl, options);
    if (!reply || reply->isEmpty())
        return;
    QStringList pieces;
    SplitBy(*reply, u",url:'", pieces);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        const QString address = TextBefore(piece, u"'");
        const QString name = CutBetween(piece, u",picDesc:'", u"'", CUT_CONSUME);
        AddPhoto(wnd, address, name, QString(), position);
        if (DownloadStopRequested(wnd))
            return;
    }
}
