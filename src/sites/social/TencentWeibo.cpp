// Tencent Weibo: the picture albums of a Weibo user and their photos. The
// album service answers only a logged-in user; every request names the
// service's proxy page as its Referer.

#include "core/Hosts.h"
#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Taken when the library is loaded, before main: the service's tokens count
// the milliseconds since the program started. Constant once made, so any
// thread may read it.
const Clock::time_point kProgramStart = Clock::now();

quint32 MillisecondsSinceStart()
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - kProgramStart);
    return quint32(elapsed.count());
}

QString Api()
{
    return QLatin1String(Host::kTencentWeiboApi);
}

QString RequestHeaders()
{
    return QString::fromUtf16(kGzipHeader) + QStringLiteral("\r\n")
        + RefererLine(QStringLiteral("http://") + Api() + QStringLiteral("/proxy.html"));
}

std::optional<QString> FetchWeiboPage(CVantrelCore &wnd, const QString &url)
{
    return FetchPage(wnd, url, RequestHeaders(), TEXT_INFLATE | TEXT_UTF8);
}

// The service's own host as a query value.
QString ApiHostParameter()
{
    return QStringLiteral("&apiType=14&apiHost=http%3A%2F%2F") + Api();
}

// A post's text: escapes decoded, tags gone, slashes plain.
QString PostText(QString &piece)
{
    return Unslashed(StripTags(UnescapeUnicode(CutBetween(piece, u"content\":\"", u"\",\"", CUT_CONSUME))));
}

} // namespace

void GetTencentWeiboAlbums(QString &input, CVantrelCore &wnd)
{
    // The preview page of the account names its numeric id; without a login
    // it names none and the album service lists nothing.
    const std::optional<QString> preview = FetchWeiboPage(
        wnd, QStringLiteral("http://") + QLatin1String(Host::kTencentWeibo) + QStringLiteral("/app/qzphoto/") + input
                 + QStringLiteral("?preview"));
    QString text = preview.value_or(QString());
    SkipPast(text, u"MI.App.guest", true);
    const QString uin = CutBetween(text, u"uin\":\"", u"\"", CUT_CONSUME);
    wnd.m_strListParam1.set(uin);

    PagingGuard guard;
    ST_PERLISTRECORD record;
    for (int page = 1;; ++page) {
        if (ListStopRequested(wnd))
            return;
        const QString url = QStringLiteral("http://") + Api()
            + QStringLiteral("/asyn/gettopicalbum.php?op=1&uin=%1&page=%2&n=12").arg(uin, QString::number(page))
            + ApiHostParameter()
            + QStringLiteral("&_r=1382084292800&g_tk=%1").arg(MillisecondsSinceStart());
        const std::optional<QString> reply = FetchWeiboPage(wnd, url);
        if (!reply || reply->isEmpty() || !guard.Admit(*reply))
            return;
        QStringList pieces;
        if (SplitBy(*reply, u"\"num\"", pieces) == 0)
            return;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            record.nFlags = 0;
            record.nPicCount = LeadingNumber(CutBetween(piece, u":", u",", CUT_CONSUME));
            record.strName = UnescapeUnicode(CutBetween(piece, u"name\":\"", u"\",\"", CUT_CONSUME));
            record.strUrl = CutBetween(piece, u"\"type\":\"", u"\"", CUT_CONSUME);
            if (record.strUrl.isEmpty()) {
                // An album of one topic: the service gives no count for it.
                record.nPicCount = -1;
                record.strUrl = CutBetween(piece, u"\"topicid\":\"", u"\"", CUT_CONSUME);
            }
            if (record.strUrl.isEmpty() || record.strName.isEmpty())
                continue;
            record.strCoverUrl = Unslashed(CutBetween(piece, u"image\":[\"", u"\"", CUT_CONSUME)) + QStringLiteral("/240");
            wnd.AddPerListRecordAndShow(record);
            if (ListStopRequested(wnd))
                return;
        }
    }
}

void GetTencentWeiboPhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    const QString uin = wnd.m_strListParam1.get();
    const QString account = wnd.m_strListParam2.get();
    // From page 2 on the service continues after the last post of the page
    // before: its time, a fresh token and the account.
    QString continuation;
    PagingGuard guard;
    for (int page = 1;; ++page) {
        QString url = QStringLiteral("http://") + Api()
            + QStringLiteral("/asyn/gettopicalbum.php?op=2&uin=%1&page=%2&n=24&topicid=%3")
                  .arg(uin, QString::number(page), album.strUrl)
            + ApiHostParameter() + QStringLiteral("&_r=1382325110273&g_tk=8162027");
        if (page > 1)
            url += continuation;
        const std::optional<QString> reply = FetchWeiboPage(wnd, url);
        if (!reply || reply->isEmpty() || !guard.Admit(*reply))
            return;
        QStringList pieces;
        if (SplitBy(*reply, u"{\"id\":\"", pieces) == 0)
            return;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            QString description = PostText(piece);
            const QString image = Unslashed(CutBetween(piece, u"image\":[\"", u"\"", CUT_CONSUME));
            const QString time = CutBetween(piece, u"realtime\":", u",", CUT_CONSUME);
            continuation = QStringLiteral("&time=%1&r=%2&u=%3").arg(time, QString::number(MillisecondsSinceStart()), account);
            if (description.isEmpty())
                description = PostText(piece); // a forward: the text of the post it quotes
            if (image.isEmpty())
                continue; // a post without a picture
            AddPhoto(wnd, image + QStringLiteral("/2000"), description, QString(), position);
            if (DownloadStopRequested(wnd))
                return;
        }
    }
}
