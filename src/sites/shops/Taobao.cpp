// Taobao and Tmall shops: the items of a shop listing (or one item page) as
// albums, and the main images of one item. The pages are complete only for
// a logged-in visitor; the login browser's cookies come with every request.

#include "core/Hosts.h"
#include "core/Messages.h"
#include "core/VantrelCore.h"
#include "download/AddPhoto.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "sites/shops/ShopPages.h"
#include "text/FileName.h"

namespace {

// The shops' pages speak GBK; the three ways the readers decode a reply.
constexpr int kSystemText = TEXT_INFLATE;
// GBK pages may carry zero bytes; declared GBK, they are dropped instead of
// ending the text.
constexpr int kGbkTolerantText = TEXT_INFLATE | TEXT_GBK_KEEP_NUL;
constexpr int kUtf8Text = TEXT_INFLATE | TEXT_UTF8 | TEXT_GBK_KEEP_NUL;

PageOptions TaobaoPage(int textFlags)
{
    return ShopPageOptions(QString::fromUtf16(kGzipHeader) + QStringLiteral("\r\nAccept-Language: zh-cn"), textFlags);
}

// The shop owner's nickname as the owner folder: the page writes it
// percent-encoded in UTF-8, sometimes in single quotes.
QString OwnerFolder(QString page)
{
    QString nick = CutBetween(page, u"nickName:", u",");
    if (nick.isEmpty())
        nick = CutBetween(page, u"NickName\"", u",");
    nick.remove(u'\'');
    nick = UrlDecode(nick.trimmed(), true);
    SanitizeFileName(nick, true); // no nickname: a time-stamp folder
    return nick;
}

void GetTaobaoItem(const QString &input, CVantrelCore &wnd)
{
    const std::optional<QString> reply = FetchPage(wnd, input, TaobaoPage(kSystemText));
    if (!reply)
        return;
    QString page = *reply;
    ST_PERLISTRECORD record;
    record.strUrl = input;
    // "Red dress-shop name": the title up to its last hyphen.
    record.strName = CutBetween(page, u"<title>", u"</title>", CUT_CONSUME);
    const qsizetype hyphen = record.strName.lastIndexOf(u'-');
    if (hyphen > 0)
        record.strName.truncate(hyphen);
    record.nPicCount = -1;
    record.nFlags = 0;
    wnd.m_strOwnerDir.set(OwnerFolder(page));
    wnd.AddPerListRecordAndShow(record);
}

// After one item block of a listing page: go on, or end the reader.
enum class PieceResult { Next, Stop };

PieceResult AddListingItem(QString piece, const QString &input, const QString &wholePage, CVantrelCore &wnd)
{
    ST_PERLISTRECORD record;
    record.strUrl = CutBetween(piece, u"href=\"", u"\"", CUT_CONSUME);
    if (record.strUrl.isEmpty())
        return PieceResult::Next;
    if (!input.contains(u"http://")) {
        WriteShopDump(wnd, kLogErrFile, wholePage);
        wnd.Ui().Message(Msg(Text::kShopPageUnreadable));
        return PieceResult::Stop;
    }
    record.strCoverUrl = CutBetween(piece, u"lazyload=\"", u"\"", CUT_CONSUME);
    if (record.strCoverUrl.isEmpty())
        record.strCoverUrl = CutBetween(piece, u"src=\"", u"\"", CUT_CONSUME);
    SkipPast(piece, u"<a");
    SkipPast(piece, u"class=\"item-name\"");
    record.strName = CutBetween(piece, u">", u"</a>", CUT_CONSUME);
    if (record.strName.isEmpty())
        return PieceResult::Next;
    if (piece.indexOf(u"sale-num\">") > 0)
        record.nExtra2 = LeadingCount(CutBetween(piece, u"sale-num\">", u"</", CUT_CONSUME));
    else
        record.nExtra2 = LeadingCount(CutBetween(piece, u"<em>", u"</em>", CUT_CONSUME));
    record.nPicCount = -1;
    record.nFlags = 0;
    wnd.AddPerListRecordAndShow(record);
    return ListStopRequested(wnd) ? PieceResult::Stop : PieceResult::Next;
}

void GetTaobaoListing(const QString &input, CVantrelCore &wnd)
{
    QString separator = QStringLiteral("<dl class=\"item");
    PagingGuard guard;
    for (int pageNum = 1;; ++pageNum) {
        if (ListStopRequested(wnd))
            return;
        const QString url = input + QStringLiteral("&viewType=grid&pageNum=%1").arg(pageNum);
        const std::optional<QString> reply = FetchPage(wnd, url, TaobaoPage(kSystemText));
        if (!reply || reply->isEmpty() || !guard.Admit(*reply))
            return;
        QString page = *reply;
        if (pageNum == 1) {
            wnd.m_strOwnerDir.set(OwnerFolder(page));
            wnd.m_strSubDir.set(StripTags(CutBetween(page, u"<ol>", u"</ol>")));
        }
        const bool morePages = !(page.indexOf(u"没有下一页") > 10 || page.indexOf(u"disable\">下一页") > 10
                                 || !page.contains(u">下一页</a>"));
        if (page.indexOf(u"很抱歉，搜索到“<em>0</em>”个宝贝") > 0)
            return;

        SkipPast(page, u"排序：", false);
        const qsizetype form = page.indexOf(u"<button type=\"submit\">确定");
        if (form > 0)
            page.truncate(form);
        QStringList pieces;
        if (SplitBy(page, separator, pieces) == 0) {
            // The newer layout: its separator serves this and every later page.
            separator = QStringLiteral("<div class=\"item\">");
            if (SplitBy(page, separator, pieces) == 0) {
                WriteShopDump(wnd, kTaobaoTmpFile, page);
                return;
            }
        }
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            if (AddListingItem(pieces.at(i), input, *reply, wnd) == PieceResult::Stop)
                return;
        }
        if (!morePages)
            return;
    }
}

// The decimal number a price text begins with, as the C library reads a
// floating-point number (only its decimal form); 0 when there is none.
double LeadingDecimal(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    const auto digits = [&text, &i] {
        const qsizetype from = i;
        while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9')
            ++i;
        return i - from;
    };
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    qsizetype mantissa = digits();
    if (i < text.size() && text.at(i) == u'.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return 0;
    qsizetype end = i;
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        ++i;
        if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        if (digits() > 0)
            end = i;
    }
    return text.mid(start, end - start).toDouble();
}

// The prefix the item's price gives its photo names, when the extended
// settings ask for it.
QString PricePrefix(const ExtSettings &ext, const QString &price)
{
    if (!ext.bTaobaoPriceInName || price.isEmpty())
        return {};
    if (ext.nTaobaoPriceDelta == 0)
        return QStringLiteral("价格%1元_").arg(price); // copied, not reformatted
    return QString::asprintf("价格%.2f元_", LeadingDecimal(price) + ext.nTaobaoPriceDelta);
}

QString ItemPrice(QString page)
{
    for (const auto &[start, end] : {std::pair<QStringView, QStringView>{u"defaultItemPrice':'", u"'"},
                                     {u"price:", u","},
                                     {u"defaultItemPrice\":\"", u"\""},
                                     {u"\"tb-rmb-num\">", u"<"}}) {
        const QString price = CutBetween(page, start, end);
        if (!price.isEmpty())
            return price;
    }
    return {};
}

} // namespace

void GetTaobaoItems(QString &input, CVantrelCore &wnd)
{
    if (input.indexOf(u"item.") > 0)
        GetTaobaoItem(input, wnd);
    else
        GetTaobaoListing(input, wnd);
}

void GetTaobaoItemPhotos(CVantrelCore &wnd, int position)
{
    const ST_PERLISTRECORD album = wnd.m_vecPerList.At(position);
    QString address = album.strUrl;
    std::optional<QString> reply = FetchPage(wnd, address, TaobaoPage(kGbkTolerantText));
    if (!reply || reply->isEmpty())
        return;
    // A package item shows its images on the package page.
    if (reply->indexOf(QLatin1String(Host::kTaobaoMealPageQuoted)) > 0) {
        address.replace(QStringLiteral("//") + QLatin1String(Host::kTaobaoItem),
                        QStringLiteral("//") + QLatin1String(Host::kTaobaoMeal));
        reply = FetchPage(wnd, address, TaobaoPage(kGbkTolerantText));
        if (!reply || reply->isEmpty())
            return;
    }
    const QString descPrefix = QLatin1String(Host::kTaobaoDescPrefix);
    QString page = *reply;
    if (!page.contains(descPrefix)) {
        // A page that is not GBK may hide the address from the GBK reading.
        // The page source hands out one decoding per request, so the page is
        // asked for again to read it as UTF-8.
        const std::optional<QString> utf8 = FetchPage(wnd, address, TaobaoPage(kUtf8Text));
        if (!utf8)
            return;
        page = *utf8;
    }
    if (page.indexOf(descPrefix) <= 0) {
        ReportUnreadableItemPage(wnd, page);
        return;
    }
    page = *reply;

    const QString price = ItemPrice(page);
    wnd.m_strListParam1.set(price);
    SkipPast(page, u"id=\"J_UlThumb\"");
    const qsizetype listEnd = page.indexOf(u"</ul>");
    page.truncate(listEnd < 0 ? 0 : listEnd);
    const QString prefix = PricePrefix(wnd.m_ext, price);
    wnd.m_strListParam2.set(prefix);

    // The item description is not read, so with this option an item has no photo.
    if (wnd.CurrentSaveSet().wOptions & OPT_SHOP_DESC_ONLY)
        return;

    const QString separator = page.contains(u"src=\"") ? QStringLiteral("src=\"") : QStringLiteral("image:url(");
    QStringList pieces;
    SplitBy(page, separator, pieces);
    for (qsizetype n = 1; n < pieces.size(); ++n) {
        QString piece = pieces.at(n);
        QString image = piece.indexOf(u"lazyload=\"") > 0 ? CutBetween(piece, u"lazyload=\"", u"\"", CUT_CONSUME)
                                                           : TextBeforeQuote(piece);
        // "a.jpg_60x60.jpg": the thumbnail size goes.
        const qsizetype underscore = image.lastIndexOf(u'_');
        image.truncate(underscore < 0 ? 0 : underscore);
        if (!image.contains(u"http://"))
            continue; // the numbering keeps the piece's number
        AddPhoto(wnd, image, prefix + QStringLiteral("主图_%1").arg(n), QString(), position);
        if (DownloadStopRequested(wnd))
            return;
    }
    ShowShopNotice(wnd);
}
