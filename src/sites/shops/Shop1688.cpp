// 1688 shops: the offers of a shop's offer list (or one offer page) as
// albums, and the main images of one offer.

#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "sites/shops/ShopPages.h"
#include "text/FileName.h"

namespace {

constexpr int kSystemText = TEXT_INFLATE;

// The company name the page shows, as the owner folder; empty when the page
// names none (advancing the page past the name).
QString CompanyName(QString &page)
{
    // Two page layouts are tried in turn. The cut text can still begin with the rest of an opening
    // tag, so everything up to its "> is dropped: of id="n">ABC only ABC is left.
    QString name = CutBetween(page, u"_compname\">", u"</", CUT_CONSUME);
    SkipPast(name, u"\">");
    if (name.isEmpty()) {
        name = CutBetween(page, u"chinaname hidden\"", u"</", CUT_CONSUME);
        SkipPast(name, u"\">");
    }
    return name;
}

// Sets the owner folder from the page's company name; false (after the
// notice) when the page names no company.
bool TakeCompanyName(QString &page, CVantrelCore &wnd)
{
    QString name = CompanyName(page);
    if (name.isEmpty()) {
        Show1688Notice(wnd);
        return false;
    }
    // The test for an empty name has to come before this call, which would turn a missing name
    // into a time-stamp folder.
    SanitizeFileName(name, true);
    wnd.m_strOwnerDir.set(name);
    return true;
}

void GetOneOffer(const QString &input, CVantrelCore &wnd)
{
    const std::optional<QString> reply =
        FetchPage(wnd, input, ShopPageOptions(QString::fromUtf16(kGzipHeader), kSystemText));
    if (!reply)
        return;
    QString page = *reply;
    // A page without a company adds no album. Otherwise the page now starts behind the company
    // name, and the title is looked for only there.
    if (!TakeCompanyName(page, wnd))
        return;
    ST_PERLISTRECORD record;
    record.strUrl = input;
    SkipPast(page, u"class=\"box-img");
    record.strName = CutBetween(page, u"title=\"", u"\"", CUT_CONSUME).remove(QStringLiteral("点击查看大图："));
    record.nPicCount = -1;
    record.nFlags = 0;
    wnd.AddPerListRecordAndShow(record);
}

void GetOfferList(const QString &input, CVantrelCore &wnd)
{
    PagingGuard guard;
    for (int pageNum = 1;; ++pageNum) {
        if (ListStopRequested(wnd))
            return;
        // The parameters are appended with an ampersand, so input must already carry a query.
        const QString url = input + QStringLiteral("&showType=window&pageNum=%1").arg(pageNum);
        const std::optional<QString> reply =
            FetchPage(wnd, url, ShopPageOptions(QString::fromUtf16(kGzipHeader), kSystemText));
        if (!reply || reply->isEmpty() || !guard.Admit(*reply))
            return;
        QString page = *reply;
        // Looked up in the whole page, before the cuts below can remove the pager. The loop has no
        // page limit of its own: this marker, a refused or empty reply, a page without offers or a
        // stop request ends it.
        const bool morePages = !(page.indexOf(u"class=\"next-disabled") > 0);
        if (pageNum == 1) {
            if (!TakeCompanyName(page, wnd))
                return;
            page = *reply; // the offers are read from the whole page
        }
        // Only the part between these two marks is split, so that images elsewhere on the page do
        // not become albums.
        SkipPast(page, u"class=\"filters\"");
        TruncateAt(page, u"common-tips-->");
        QStringList pieces;
        if (SplitBy(page, u"class=\"image", pieces) == 0)
            return;
        // Piece 0 is the text before the first offer.
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            ST_PERLISTRECORD record;
            // Each cut consumes the piece up to its end, so the fields must be read in the order
            // the page writes them: link, title, cover.
            record.strUrl = CutBetween(piece, u"href=\"", u"\"", CUT_CONSUME);
            record.strName = CutBetween(piece, u"title=\"", u"\"", CUT_CONSUME);
            record.strCoverUrl = CutBetween(piece, u"load-src=\"", u"\"", CUT_CONSUME);
            record.nPicCount = -1;
            record.nFlags = 0;
            wnd.AddPerListRecordAndShow(record);
            if (ListStopRequested(wnd))
                return;
        }
        if (!morePages)
            return;
    }
}

} // namespace

void Get1688Offers(QString &input, CVantrelCore &wnd)
{
    if (input.indexOf(u".com/offer") > 0)
        GetOneOffer(input, wnd);
    else
        GetOfferList(input, wnd);
}

void Get1688OfferPhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    const std::optional<QString> reply = FetchPage(wnd, album.strUrl, ShopPageOptions(QString(), kSystemText));
    if (!reply || reply->isEmpty())
        return;
    QString page = *reply;
    if (page.indexOf(u"data-tfs-url=\"") <= 0) {
        ReportUnreadableItemPage(wnd, page);
        return;
    }
    SkipPast(page, u"data-tfs-url=\"");
    // One separator serves the whole page, chosen from what follows the mark: the quoted
    // "original" entries if there is at least one, otherwise the style rules.
    const QString separator =
        page.contains(u"\"original\":\"") ? QStringLiteral("\"original\":\"") : QStringLiteral("image:url(");
    QStringList pieces;
    SplitBy(page, separator, pieces);
    for (qsizetype n = 1; n < pieces.size(); ++n) {
        const QString image = TextBeforeQuote(pieces.at(n));
        if (!image.contains(u"http://"))
            continue; // the numbering keeps the piece's number
        // If the second of three pieces is skipped, the photos are named 主图_1 and 主图_3.
        AddPhoto(wnd, image, QStringLiteral("主图_%1").arg(n), QString(), position);
        if (DownloadStopRequested(wnd))
            return;
    }
    // Reached only when the pieces are used up; a stop request leaves without the notice.
    ShowShopNotice(wnd);
}
