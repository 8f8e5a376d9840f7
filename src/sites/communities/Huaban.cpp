// Huaban: one board as one album. The board page names the board and its
// pin count and already holds the first pins; further pins come in batches
// after the last pin read. The list starts its download by itself.

#include "core/Hosts.h"
#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "sites/communities/PagedReader.h"
#include "text/FileName.h"


namespace {

// The site's gateway answers a busy moment with its error page; the batch is
// asked for again after a pause, three times at most.
constexpr int kGatewayPauseMs = 4000;
constexpr int kGatewayErrorsEnd = 3;

QString BoardPrefix()
{
    return SiteAddress(Host::kHuaban, u"/boards/");
}

} // namespace

void GetHuabanBoard(QString &input, CVantrelCore &wnd)
{
    wnd.m_strListParam1.set(QString());
    if (!input.contains(BoardPrefix()))
        return;

    PageOptions options;
    options.headers = QString::fromUtf16(kGzipHeader);
    options.minLength = 100;
    options.tries = 4;
    options.retryDelaySec = 4;
    options.stopRequested = [&wnd] { return ListStopRequested(wnd); };
    QString address = input;
    TruncateAt(address, u"?");
    const std::optional<QString> reply = FetchPage(wnd, address, options);
    if (!reply)
        return;

    QString page = *reply;
    SkipPast(page, u"app.page[\"");
    ST_PERLISTRECORD record;
    record.strUrl = BoardPrefix() + CutBetween(page, u"board_id\":", u",", CUT_CONSUME) + u'/';
    record.strName = CutBetween(page, u"title\":\"", u"\"", CUT_CONSUME);
    record.nPicCount = LeadingCount(CutBetween(page, u"pin_count\":", u",", CUT_CONSUME));
    QString owner = CutBetween(page, u"username\":\"", u"\"", CUT_CONSUME);
    SanitizeFileName(owner, true);
    wnd.m_strOwnerDir.set(owner);

    wnd.AddPerListRecordAndShow(record);
    // The board page already holds the first pins: the download reads them
    // from here instead of asking for the page again.
    wnd.m_strListParam1.set(*reply);
}

void GetHuabanPins(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    const QString headers = QString::fromUtf16(kGzipHeader) + QStringLiteral("\r\n") + RefererLine(album.strUrl);
    wnd.m_strListParam2.set(QString());

    // The cursor of each new batch: a site that keeps answering with the
    // same last pin would otherwise be asked for ever.
    PagingGuard guard;
    int batch = 0;
    int gatewayErrors = 0;
    while (gatewayErrors < kGatewayErrorsEnd) {
        if (DownloadStopRequested(wnd))
            return;
        QString text;
        if (batch == 0 && !wnd.m_strListParam1.get().isEmpty()) {
            text = wnd.m_strListParam1.get();
            wnd.m_strListParam1.set(QString());
        } else {
            const QString cursor = wnd.m_strListParam2.get();
            if (gatewayErrors == 0 && !guard.Admit(cursor))
                return;
            const QString url = QStringLiteral("%1?hxzmqq%2s&max=%3&limit=20&wfl=1")
                                    .arg(album.strUrl, QString::number(batch), cursor);
            const std::optional<QString> reply = FetchPage(wnd, url, headers, TEXT_INFLATE | TEXT_UTF8);
            if (!reply || reply->isEmpty())
                return;
            if (reply->indexOf(QLatin1String("504 Gateway Time-out")) > 0) {
                ++gatewayErrors;
                // A stop never waits for the pause to end.
                if (!PauseUnlessStopped(kGatewayPauseMs, [&wnd] { return DownloadStopRequested(wnd); }))
                    return;
                continue;
            }
            text = *reply;
        }
        ++batch;
        gatewayErrors = 0;

        QString imageHost = CutBetween(text, u"hbimg\":\"", u"\"");
        if (imageHost.isEmpty())
            imageHost = QLatin1String(Host::kHuabanImage);
        SkipPast(text, u"\"pins\"");
        if (wnd.m_photoList.Count() >= album.nPicCount)
            return;

        // One pin at a time: the batch is never copied into all its pieces
        // at once.
        constexpr QStringView kPin = u"\"pin_id";
        qsizetype at = text.indexOf(kPin);
        if (at < 0)
            return;
        while (at >= 0) {
            const qsizetype start = at + kPin.size();
            at = text.indexOf(kPin, start);
            QString piece = text.mid(start, at < 0 ? -1 : at - start);
            const QString pinId = CutBetween(piece, u":", u",", CUT_CONSUME);
            if (pinId.isEmpty())
                continue;
            wnd.m_strListParam2.set(pinId);
            const QString key = CutBetween(piece, u"key\":\"", u"\"", CUT_CONSUME);
            const QString description = CutBetween(piece, u"raw_text\":\"", u"\"", CUT_CONSUME);
            AddPhoto(wnd, QStringLiteral("http://%1/%2").arg(imageHost, key), description, QString(), position);
            if (DownloadStopRequested(wnd) || wnd.m_photoList.Count() >= album.nPicCount)
                return;
        }
    }
}
