// QQ groups: the albums of a group and the photos of one album. Only a
// member of the group who is logged in sees them: every request carries the
// login's token and QQ number.

#include "core/Hosts.h"
#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "sites/social/Qzone.h"

namespace {

QString GroupHome()
{
    return QStringLiteral("http://") + QLatin1String(Host::kQqGroup) + u'/';
}

QString PhotoService(const QString &pathAndQuery)
{
    return QStringLiteral("http://") + QLatin1String(Host::kQqGroupPhoto) + pathAndQuery;
}

QString GzipHeader()
{
    return QString::fromUtf16(kGzipHeader);
}

QString Value(QString piece, QStringView key)
{
    return CutBetween(piece, key, u"\"");
}

// The largest picture the entry offers: the full-size picture, the HD copy, or the
// big preview at its 800-pixel size.
QString GroupPhotoAddress(const QString &piece)
{
    QString address = Value(piece, u"\"rawurl\" : \"");
    if (address.isEmpty())
        address = Value(piece, u"\"hdurl\" : \"");
    if (address.isEmpty()) {
        address = Value(piece, u"\"burl\" : \"");
        // A preview address that already ends in "/" takes the size without
        // a second slash.
        address += address.endsWith(u'/') ? QStringLiteral("800") : QStringLiteral("/800");
    }
    address = Unslashed(address);
    address.replace(QLatin1String("/200/"), QLatin1String("/"));
    address.replace(QLatin1String("/200?"), QLatin1String("/800?"));
    return address;
}

// The photo's name, by the name-source setting: 1 prefers the file name the
// uploader gave, anything else the photo's description.
QString GroupPhotoName(const QString &piece, int nameMode)
{
    const char16_t *first = nameMode == 1 ? u"\"name\" : \"" : u"\"desc\" : \"";
    const char16_t *second = nameMode == 1 ? u"\"desc\" : \"" : u"\"name\" : \"";
    const QString name = Value(piece, first).trimmed();
    return name.isEmpty() ? Value(piece, second).trimmed() : name;
}

} // namespace

QString QqNumberOfGuin(const QString &guin)
{
    // "o0123456": the "o" goes, and one leading zero.
    if (!guin.startsWith(u'o'))
        return {};
    QString qq = guin.mid(1);
    if (qq.startsWith(u'0'))
        qq.remove(0, 1);
    return qq;
}

void GetQqGroupAlbums(QString &input, CVantrelCore &wnd)
{
    const QString group = input;
    const QString cookies = GetCookie(GroupHome());
    const quint32 token = ComputeGTK(CookieValue(cookies, u"skey"));
    const QString qq = QqNumberOfGuin(CookieValue(cookies, u"guin"));
    wnd.m_strListParam1.set(qq);

    PagingGuard guard;
    ST_PERLISTRECORD record;
    for (int start = 0;; start += 12) {
        if (ListStopRequested(wnd))
            return;
        const QString url = PhotoService(
            QStringLiteral("/cgi-bin/upp/qun_list_album_v2?qunId=%1&uin=%2&hostUin=%2&start=%3&num=12&userInfo=1"
                           "&format=jsonp&platform=qzone&inCharset=utf-8&outCharset=utf-8&source=jsapi&g_tk=%4")
                .arg(group, qq, QString::number(start), QString::number(token)));
        const std::optional<QString> reply = FetchPage(wnd, url, GzipHeader(), TEXT_INFLATE | TEXT_UTF8);
        if (!reply || reply->isEmpty() || !guard.Admit(*reply))
            return;
        if (reply->indexOf(QStringLiteral("message\":\"对不起，您尚未登录")) > 0)
            return; // the driver's QQ group message asks for the member's login
        QStringList pieces;
        if (SplitBy(*reply, u"\"coverurl\" : \"", pieces) == 0)
            return;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            record.strCoverUrl = Unslashed(piece.left(piece.indexOf(u'"')));
            const QString id = CutBetween(piece, u"\"id\" : \"", u"\"");
            record.strUrl = QStringLiteral("qunId=%1&albumId=%2&uin=%3&g_tk=%4").arg(group, id, qq, QString::number(token));
            record.strName = CutBetween(piece, u"\"title\" : \"", u"\"");
            record.nPicCount = LeadingNumber(CutBetween(piece, u"\"photocnt\" :", u",", CUT_CONSUME));
            record.nFlags = 0;
            wnd.AddPerListRecordAndShow(record);
            if (ListStopRequested(wnd))
                return;
        }
    }
}

void GetQqGroupPhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    const int nameMode = wnd.m_ext.byQzoneNameMode;
    PagingGuard guard;
    for (int start = 0;; start += 500) {
        const QString url = PhotoService(
            QStringLiteral("/cgi-bin/upp/qun_list_photo_v2?getCommentCnt=5&format=jsonp&platform=qzone"
                           "&inCharset=utf-8&outCharset=utf-8&source=jsapi&%1&t=%2&start=%3&num=500")
                .arg(album.strUrl, QueryFraction(), QString::number(start)));
        const std::optional<QString> reply = FetchPage(wnd, url, GzipHeader(), TEXT_INFLATE | TEXT_UTF8);
        if (!reply || reply->isEmpty() || !guard.Admit(*reply))
            return;
        QStringList pieces;
        if (SplitBy(*reply, u"\"bheight\"", pieces) == 0)
            return;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QString &piece = pieces.at(i);
            AddPhoto(wnd, GroupPhotoAddress(piece), GroupPhotoName(piece, nameMode), QString(), position);
            if (DownloadStopRequested(wnd))
                return;
        }
    }
}
