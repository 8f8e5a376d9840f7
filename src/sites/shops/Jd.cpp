// JD: one item page as an album, and its main images in two sizes. The
// photo side reads the page the album list kept; it requests nothing.

#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "sites/shops/ShopPages.h"

namespace {

// Every JD item lands in one owner folder.
constexpr char16_t kJdOwnerFolder[] = u"京东";

} // namespace

void GetJdItem(QString &input, CVantrelCore &wnd)
{
    const std::optional<QString> reply =
        FetchPage(wnd, input, ShopPageOptions(QString::fromUtf16(kGzipHeader), TEXT_INFLATE));
    if (!reply)
        return;
    QString page = *reply;
    SkipPast(page, u"id=\"product-intro");
    ST_PERLISTRECORD record;
    record.strName = CutBetween(page, u"<h1>", u"</", CUT_CONSUME);
    if (record.strName.isEmpty()) {
        Show1688Notice(wnd);
        return;
    }
    wnd.m_strOwnerDir.set(QString::fromUtf16(kJdOwnerFolder));
    record.strUrl = input;
    record.nPicCount = -1;
    record.nFlags = 0;
    wnd.AddPerListRecordAndShow(record);
    if (!ListStopRequested(wnd))
        wnd.m_strListParam1.set(*reply);
}

void GetJdItemPhotos(CVantrelCore &wnd, int position)
{
    QString page = wnd.m_strListParam1.get();
    if (page.indexOf(u"class=\"spec-items") <= 0) {
        ReportUnreadableItemPage(wnd, page);
        return;
    }
    SkipPast(page, u"class=\"spec-items");
    TruncateAt(page, u"</ul>");
    QStringList pieces;
    SplitBy(page, u"src=\"", pieces);
    for (qsizetype n = 1; n < pieces.size(); ++n) {
        QString image = TextBeforeQuote(pieces.at(n));
        if (!image.contains(u"http://"))
            continue; // the numbering keeps the piece's number
        // The thumbnail's size folder names the picture: n0 the large one,
        // n12 the one without the watermark.
        image.replace(QStringLiteral("/n5/"), QStringLiteral("/n0/"));
        AddPhoto(wnd, image, QStringLiteral("主图(大图)_%1").arg(n), QString(), position);
        if (DownloadStopRequested(wnd))
            return;
        image.replace(QStringLiteral("/n0/"), QStringLiteral("/n12/"));
        AddPhoto(wnd, image, QStringLiteral("主图(无水印)_%1").arg(n), QString(), position);
        if (DownloadStopRequested(wnd))
            return;
    }
    ShowShopNotice(wnd);
}
