// 51: the albums of a user, one page, and the photos of an album from the
// album's data view. The site answers a busy moment with a page asking to
// try again later: such a page is asked for again, twice, ten seconds apart.

#include "core/Hosts.h"
#include "core/VantrelCore.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "sites/communities/PagedReader.h"

namespace {

// The site's "try again later"; its pages come as UTF-8, its busy replies
// have come in GBK as well, so a reply is decoded as whichever it is valid in.
constexpr char16_t kTryLater[] = u"请稍候再试";

PagedTable Table51(const QString &url)
{
    PagedTable table;
    table.request = PagedRequest(TEXT_DETECT_UTF8);
    table.request.connectTimeoutMs = 15000;
    table.request.tries = 3;
    table.request.retryDelaySec = 10;
    table.retryText = QString::fromUtf16(kTryLater);
    table.address = [url](int) { return url; };
    table.paged = false;
    return table;
}

QString HomeAddress(const QString &path)
{
    return SiteAddress(Host::k51Home, u'/' + path);
}

} // namespace

void Get51Albums(QString &input, CVantrelCore &wnd)
{
    wnd.m_strListParam1.set(input);
    PagedTable table = Table51(HomeAddress(input + QStringLiteral("/photo")));
    table.narrowing = {{Narrowing::DropThrough, u"class=\"p_main"}};
    table.layouts = {{u"class=\"pic",
                      {{Slot::Cover, u"src=\"", u"\""},
                       {Slot::Url, u"href=\"", u"\""},
                       {Slot::Name, u">", u"</", FIELD_REQUIRED},
                       {Slot::Count, u"(共", u"张"}}}};
    ListAlbumPages(wnd, table);
}

void Get51Photos(CVantrelCore &wnd, int position)
{
    const QString albumPage = HomeAddress(wnd.m_vecPerList.At(position).strUrl);
    PagedTable table = Table51(albumPage);
    table.request.stopRequested = [&wnd] { return DownloadStopRequested(wnd); };

    // The album page names the album's number; its photos come from the
    // user's data view.
    std::optional<QString> page = FetchPageRetrying(wnd, albumPage, table.request, table.retryText);
    if (!page || SkipPast(*page, u"class=\"photo_item_list") < 0)
        return;
    const QString album = CutBetween(*page, u"/item/", u".htm", CUT_CONSUME);
    page.reset();

    table.address = [user = wnd.m_strListParam1.get(), album](int) {
        return HomeAddress(QStringLiteral("%1/photo/getdataview/?id=%2").arg(user, album));
    };
    table.narrowing = {{Narrowing::DropThrough, u"rows\":", true}};
    table.layouts = {{u"\"photo_id\"",
                      {{Slot::Description, u"photo_name\":\"", u"\"", FIELD_UNESCAPE},
                       {Slot::Photo, u"big_photo\":\"", u"\"", FIELD_UNSLASH}}}};
    table.albumNameForBlankDescription = true;
    table.photoHeaders = RefererLine(QString(albumPage).replace(QLatin1String("com//"), QLatin1String("com/")));
    // A reply still asking to wait after every attempt is shown as it is.
    table.onPage = [&wnd](const QString &reply) {
        if (!reply.contains(u"\"photo_id\"") && reply.indexOf(kTryLater) > 0) {
            wnd.Ui().Message(reply);
            return false;
        }
        return true;
    };
    ListPhotoPages(wnd, position, table);
}
