// Qzone: the albums of a QQ number (two generations of the album-list
// service) and the photos of one album.

#include "sites/social/Qzone.h"

#include "core/Hosts.h"
#include "core/Messages.h"
#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"

namespace {

// The spaces around the colon are part of the match. Cutting at this marker makes each later piece
// begin with the album's id itself.
constexpr char16_t kAlbumMarker[] = u"\"id\" : \"";

QString HomeAddress()
{
    return QStringLiteral("http://") + QLatin1String(Host::kQzoneUserHome) + u'/';
}

QString QzoneReferer(const QString &qqOrInput)
{
    return QStringLiteral("Referer:") + HomeAddress() + HeaderValue(qqOrInput);
}

QString GzipHeaders(const QString &referer)
{
    // The line break only separates the two headers, so the referer must come without one. Callers
    // pair this with TEXT_INFLATE, because the reply may then arrive compressed.
    return QString::fromUtf16(kGzipHeader) + QStringLiteral("\r\n") + referer;
}

quint32 CurrentToken()
{
    // The cookie is read anew for each request, so a login made in the meantime counts.
    return ComputeGTK(CookieValue(GetCookie(HomeAddress()), u"skey"));
}

// The route reply as the album-list readers walk it. The head (data-centre
// number, default entry) is read once; the hosts are read from wherever the
// working text stands.
struct Route {
    // The part of the reply not yet read. Each consuming cut shortens it, so the calls must keep
    // the order ReadHead, ReadHosts, ReadPhotoListHost.
    QString work;
    int idcNum = 0;

    void ReadHead()
    {
        // The cut runs to the comma and so takes the closing quote along: for idcno":"1", it
        // yields 1" and LeadingNumber makes 1 of it.
        idcNum = LeadingNumber(CutBetween(work, u"idcno\":\"", u",", CUT_CONSUME));
        const QString key = CutBetween(work, u"default\":\"", u"\"", CUT_CONSUME);
        // The default entry is named by its key. With default":"sz" the text moves on past sz":
        // and the next host cuts read that entry's values.
        SkipPast(work, QString(key + QStringLiteral("\":")), true);
    }

    // The album-view host and the album-list host, for the photo side and
    // for the album-list request.
    void ReadHosts(CVantrelCore &wnd)
    {
        // This host stays in m_strListParam2 for GetQzonePhotos, which builds its requests on it,
        // so an album list must have been read first.
        wnd.m_strListParam2.set(CutBetween(work, u"\"nu\":\"", u"\"", CUT_CONSUME));
        QString list = CutBetween(work, u"\"p\":\"", u"\"", CUT_CONSUME);
        list.replace(QLatin1String("sznewp"), QLatin1String("alist"));
        list.replace(QLatin1String("xanewp"), QLatin1String("xalist"));
        wnd.m_strListParam1.set(list);
    }

    // After the album-list address is built: the photo-list host.
    void ReadPhotoListHost(CVantrelCore &wnd)
    {
        // Replaces the album-list host that ReadHosts left in m_strListParam1. Called before the
        // list address is built, it would send that request to the wrong host.
        QString host = CutBetween(work, u"\"s\":\"", u"\"", CUT_CONSUME);
        host.replace(QLatin1String("static"), QLatin1String("plist"));
        wnd.m_strListParam1.set(host);
    }
};

// The album-list reply either holds albums or ended the reader with a
// message (or the private-space question).
bool ReplyHoldsAlbums(const QString &reply, const QString &qq, CVantrelCore &wnd)
{
    IVantrelUi &ui = wnd.Ui();
    if (reply.isEmpty()) {
        ui.Message(Msg(Text::kNetworkBusy));
        return false;
    }
    if (reply.indexOf(QLatin1String("\"msg\" : \"")) > 0) {
        QString rest = reply;
        const QString message = CutBetween(rest, u"\"msg\" : \"", u"\"");
        if (message.indexOf(Msg(Text::kQzoneThrottled)) > 0) {
            ui.Message(message);
        } else if (ui.AskYesNo(Msg(Text::kQzonePrivateAsk), Msg(Text::kPromptCaption))) {
            // The answer is false even after a login, so the list is not asked for again here.
            ui.OpenLoginBrowser(HomeAddress() + qq);
        }
        return false;
    }
    return true;
}

// Adds the albums of a reply already split at the album marker, until a stop
// is requested.
void AddAlbums(const QStringList &pieces, int idcNum, const QString &qq, CVantrelCore &wnd)
{
    ST_PERLISTRECORD record;
    // Piece 0 is the text before the first marker and holds no album.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        const qsizetype quote = piece.indexOf(u'"');
        const QString id = quote < 0 ? piece : piece.left(quote);
        // Only the id is dropped. The cuts below consume the piece from front to back, so name,
        // pre, priv and total are read in the order in which they follow each other in the reply.
        if (quote >= 0)
            piece.remove(0, quote);
        // For centre 102, number 12345 and id V10abc this gives
        // idcNum=102&hostUin=12345&albumid=V10abc. GetQzonePhotos puts it into its query and also
        // rebuilds the album's page address from it, so order and spelling matter there. Passing
        // all three values in one arg call keeps a percent sign in one of them from being taken
        // for a placeholder.
        record.strUrl = QStringLiteral("idcNum=%1&hostUin=%2&albumid=%3").arg(QString::number(idcNum), qq, id);
        record.strName = CutBetween(piece, u"\"name\" : \"", u"\"", CUT_CONSUME);
        if (record.strName.isEmpty())
            continue;
        record.strCoverUrl = Unslashed(CutBetween(piece, u"\"pre\" : \"", u"\"", CUT_CONSUME));
        record.nFlags = QzoneAlbumFlags(CutBetween(piece, u"\"priv\" :", u",", CUT_CONSUME));
        record.nPicCount = LeadingNumber(CutBetween(piece, u"\"total\" :", u",", CUT_CONSUME));
        wnd.AddPerListRecordAndShow(record);
        // Asked after the album is added, so the one in hand is kept.
        if (ListStopRequested(wnd))
            return;
    }
}

QString RouteAddress(const QString &qq)
{
    return QStringLiteral("http://") + QLatin1String(Host::kQzoneRoute) + QStringLiteral("/GetRoute?UIN=") + qq
        + QStringLiteral("&version=2&type=json");
}

} // namespace

quint32 ComputeGTK(const QString &skey)
{
    // Each step multiplies by 33 and adds the character, wrapping at 32 bits. For "ab": 5381 * 33
    // + 97 = 177670, then 177670 * 33 + 98 = 5863208. An empty skey leaves 5381.
    quint32 hash = 5381;
    for (QChar c : skey)
        hash = hash * 33 + c.unicode();
    // Clears the top bit, so the token also fits a signed 32-bit number.
    return hash & 0x7FFFFFFF;
}

quint32 QzoneAlbumFlags(const QString &priv)
{
    // Searching for the digit instead of comparing the whole value lets the blanks left by the cut
    // pass: " 3" counts as 3.
    if (priv.contains(u'3'))
        return ALBUM_PRIVATE;
    if (priv.contains(u'4') || priv.contains(u'6'))
        return ALBUM_FRIENDS;
    if (priv.contains(u'5'))
        return ALBUM_ENCRYPTED;
    return 0;
}

void GetQzoneAlbumsV2(QString &input, CVantrelCore &wnd)
{
    const QString qq = input;
    const QString referer = QzoneReferer(qq);
    const std::optional<QString> reply = FetchPage(wnd, RouteAddress(qq), GzipHeaders(referer), TEXT_INFLATE);
    if (!reply) {
        // A login wall ended the list; that is said once, by the list's end.
        if (wnd.BlockedAt().isEmpty())
            wnd.Ui().Message(Msg(Text::kQzoneError1));
        return;
    }
    Route route{*reply};
    route.ReadHead();
    route.ReadHosts(wnd);
    const QString url = QStringLiteral("http://") + wnd.m_strListParam1.get()
        + QStringLiteral("/fcgi-bin/fcg_list_album_v2?hostUin=%1&format=jsonp&plat=qzone&source=qzone&t=%2&g_tk=%3")
              .arg(qq, QueryFraction(), QString::number(CurrentToken()));
    route.ReadPhotoListHost(wnd);

    const std::optional<QString> albums =
        FetchPage(wnd, url, GzipHeaders(referer), TEXT_INFLATE | wnd.m_ext.byQzoneV2Charset);
    if (!albums)
        return; // the driver asks the newer service next
    if (!ReplyHoldsAlbums(*albums, qq, wnd))
        return;
    QStringList pieces;
    SplitBy(*albums, kAlbumMarker, pieces);
    AddAlbums(pieces, route.idcNum, qq, wnd);
}

void GetQzoneAlbumsV3(QString &input, CVantrelCore &wnd)
{
    const QString qq = input;
    const QString referer = QzoneReferer(qq);
    const std::optional<QString> reply = FetchPage(wnd, RouteAddress(qq), referer, wnd.m_ext.byQzoneV3Charset);
    if (!reply) {
        // A login wall ended the list; that is said once, by the list's end.
        if (wnd.BlockedAt().isEmpty())
            wnd.Ui().Message(Msg(Text::kQzoneError1));
        return;
    }
    Route route{*reply};
    route.ReadHead();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        if (attempt == 2) {
            // The second try ignores the default entry: the first hosts of the
            // reply, in the data centre that always answers.
            route.idcNum = 102;
            route.work = *reply;
        }
        route.ReadHosts(wnd);
        const QString url = QStringLiteral("http://") + wnd.m_strListParam1.get()
            + QStringLiteral("/fcgi-bin/fcg_list_album_v3?g_tk=%1&callback=shine1_Callback&hostUin=%2&appid=4"
                             "&inCharset=utf-8&outCharset=utf-8&source=qzone&plat=qzone&format=jsonp&notice=0"
                             "&filter=1&handset=4&pageNumModeSort=40&pageNumModeClass=10&needUserInfo=1"
                             "&idcNum=%3&callbackFun=shine1&_=%4")
                  .arg(QString::number(CurrentToken()), qq, QString::number(route.idcNum), QueryFraction());
        route.ReadPhotoListHost(wnd);

        const std::optional<QString> albums = FetchPage(wnd, url, referer, TEXT_UTF8);
        if (!albums)
            continue;
        if (!ReplyHoldsAlbums(*albums, qq, wnd))
            return;
        QStringList pieces;
        if (SplitBy(*albums, kAlbumMarker, pieces) > 0) {
            AddAlbums(pieces, route.idcNum, qq, wnd);
            return;
        }
    }
}

QString QzonePhotoAddress(const QString &photo)
{
    QString piece = photo;
    // Cut without consuming, so that the searches below still see the whole piece wherever this
    // field stands.
    const QString rawUpload = CutBetween(piece, u"\"raw_upload\"", u",");
    QString main = Unslashed(CutBetween(piece, u"\"raw\" : \"", u"\""));
    if (main.isEmpty()) {
        main = Unslashed(CutBetween(piece, u"\"origin_url\" : \"", u"\"", CUT_CONSUME));
        // Only an address from origin_url is changed, and only when raw_upload holds a 1: /o/ in
        // its path then becomes /r/.
        if (rawUpload.contains(u'1'))
            main.replace(QLatin1String("/o/"), QLatin1String("/r/"));
    }
    main.replace(QLatin1String("/psbe?/"), QLatin1String("/psb?/"));
    QString preview = Unslashed(CutBetween(piece, u"\"pre\" : \"", u"\"", CUT_CONSUME));
    preview.replace(QLatin1String("/a/"), QLatin1String("/b/"));
    return main.isEmpty() ? preview : main + QStringLiteral("\r\n") + preview;
}

namespace {

QString QzonePhotoName(const QString &piece, int nameMode)
{
    QString text = piece;
    const char16_t *first = nameMode == 1 ? u"\"name\" : \"" : u"\"desc\" : \"";
    const char16_t *second = nameMode == 1 ? u"\"desc\" : \"" : u"\"name\" : \"";
    // A name of blanks alone counts as empty and gives way to the other field. Neither cut
    // consumes, so the two fields may stand in either order.
    const QString name = CutBetween(text, first, u"\"").trimmed();
    return name.isEmpty() ? CutBetween(text, second, u"\"") : name;
}

} // namespace

void GetQzonePhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    const QString headers = GzipHeaders(QzoneReferer(wnd.m_strInput.get().trimmed()));
    bool passwordAsked = false;
    QString reply;
    for (;;) {
        const QString cookies = GetCookie(HomeAddress());
        const quint32 token = ComputeGTK(CookieValue(cookies, u"skey"));
        // The QQ number of the login: "o" and the number with its leading zeros.
        const QString uin = CookieValue(cookies, u"uin").remove(u'o');
        QString url = QStringLiteral("http://") + wnd.m_strListParam2.get()
            + QStringLiteral("/cgi-bin/common/cgi_view_album_v2?inCharset=gbk&outCharset=gbk&format=jsonp"
                             "&plat=qzone&source=qzone&%1&t=%2&g_tk=%3&uin=%4")
                  .arg(album.strUrl, QueryFraction(), QString::number(token), uin);
        url.replace(QLatin1String("albumid="), QLatin1String("albumId="));
        std::optional<QString> fetched = FetchPage(wnd, url, headers, TEXT_INFLATE);
        if (!fetched || fetched->isEmpty())
            return;
        reply = *std::move(fetched);

        const bool refused = reply.indexOf(QStringLiteral("\"message\":\"对不起")) > 0;
        if (!refused || !(album.nFlags & ALBUM_ENCRYPTED) || passwordAsked)
            break;
        passwordAsked = true;
        if (!wnd.Ui().AskYesNo(Msg(Text::kQzonePasswordAsk), Msg(Text::kPromptCaption)))
            break;
        // The album's own page asks for the password; the access it grants
        // lands in the shared cookies, so the request is simply made again.
        QString page = album.strUrl;
        SkipPast(page, u"&", true);
        page = HomeAddress() + page;
        page.replace(QLatin1String("hostUin="), QString());
        page.replace(QLatin1String("&albumid="), QLatin1String("/photo/"));
        wnd.Ui().OpenLoginBrowser(page);
    }

    QStringList pieces;
    if (SplitBy(reply, u"\"batchId\"", pieces) == 0)
        return;
    const int nameMode = wnd.m_ext.byQzoneNameMode;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString &piece = pieces.at(i);
        AddPhoto(wnd, QzonePhotoAddress(piece), QzonePhotoName(piece, nameMode), QString(), position);
        if (DownloadStopRequested(wnd))
            return;
    }
}
