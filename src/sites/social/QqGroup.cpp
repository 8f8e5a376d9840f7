// QQ groups: the albums of a group and the photos of one album. Only a
// member of the group who is logged in sees them: every request carries the
// login's token and QQ number.

#include "core/Hosts.h"
#include "core/VantrelCore.h"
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

void GetQqGroupPhotos(CVantrelCore &, int) {}
