// Hupu: the albums of a user page by page, or one album from its address,
// and the photos of an album page by page. A page under maintenance (what a
// visitor without a login sees) lists nothing.

#include "core/Hosts.h"
#include "core/VantrelCore.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "sites/communities/PagedReader.h"

namespace {

bool UnderMaintenance(const QString &page)
{
    return page.indexOf(u"当前页面正在维护中") > 0;
}

// The user of a Hupu address: the path's first part.
QString UserOfAddress(QString address)
{
    SkipPast(address, QString(QLatin1String(Host::kHupuDomain) + u'/'));
    CutAt(address, {u"/", u"&", u"*", u"?", u"#"});
    return address;
}

// An album is known by its path without page number and ending, as the
// photo pages add them ("user/photo/a123" for ".../user/photo/a123-2.html"),
// whether a page links it with the whole address or with its path.
QString AlbumPath(QString link)
{
    SkipPast(link, u".com/");
    CutAt(link, {u"-", u".htm"});
    while (link.startsWith(u'/'))
        link.remove(0, 1);
    return link;
}

// One album from its own address.
void ReadOneAlbum(const QString &input, CVantrelCore &wnd)
{
    PageOptions request = PagedRequest(kAnsiText);
    request.stopRequested = [&wnd] { return ListStopRequested(wnd); };
    const std::optional<QString> reply = FetchPage(wnd, input, request);
    if (!reply || UnderMaintenance(*reply))
        return;
    QString page = *reply;
    SkipPast(page, u"class=\"albumlist");
    ST_PERLISTRECORD record;
    record.strCoverUrl = CutBetween(page, u"src=\"", u"\"", CUT_CONSUME);
    record.strName = CutBetween(page, u"alt=\"", u"\"", CUT_CONSUME);
    record.strUrl = AlbumPath(input);
    record.nPicCount = LeadingCount(CutBetween(page, u">共", u"张", CUT_CONSUME));
    wnd.AddPerListRecordAndShow(record);
    wnd.m_strOwnerDir.set(UserOfAddress(input));
}

} // namespace

void GetHupuAlbums(QString &input, CVantrelCore &wnd)
{
    if (input.contains(QLatin1String("/photo/a"))) {
        ReadOneAlbum(input, wnd);
        return;
    }
    const QString user = UserOfAddress(input);
    wnd.m_strOwnerDir.set(user);
    PagedTable table;
    table.request = PagedRequest(kAnsiText);
    table.address = [user](int page) {
        return SiteAddress(Host::kHupuMy, QStringLiteral("/%1/photo-%2").arg(user, QString::number(page)));
    };
    table.nextMarkers = {u"id=\"j_next"};
    table.onPage = [](const QString &page) { return !UnderMaintenance(page); };
    table.narrowing = {{Narrowing::DropThrough, u"class=\"album_list"}, {Narrowing::CutAt, u"</ul>"}};
    table.layouts = {{u"<li",
                      {{Slot::Url, u"href=\"", u"\""},
                       {Slot::Cover, u"src=\"", u"\""},
                       {Slot::Name, u"title=\"", u"\""},
                       {Slot::Count, u"(共", u"张"}}}};
    table.onPiece = [](PieceValues &album) {
        album.record.strUrl = AlbumPath(album.record.strUrl);
        return true;
    };
    ListAlbumPages(wnd, table);
}

void GetHupuPhotos(CVantrelCore &wnd, int position)
{
    const QString album = wnd.m_vecPerList.At(position).strUrl;
    PagedTable table;
    table.request = PagedRequest(kAnsiText);
    table.address = [album](int page) {
        return SiteAddress(Host::kHupuMy, QStringLiteral("/%1-%2.html").arg(album, QString::number(page)));
    };
    table.nextMarkers = {u"class=\"next"};
    table.narrowing = {{Narrowing::DropThrough, u"class=\"albumlist_list"}, {Narrowing::CutAt, u"</ul>"}};
    table.layouts = {{u"<li", {{Slot::Photo, u"src=\"", u"\""}, {Slot::Description, u"title=\"", u"\""}}}};
    // The list shows the small copy; the large one sits beside it.
    table.onPiece = [](PieceValues &photo) {
        photo.photo.replace(QLatin1String("small."), QLatin1String("big."));
        return true;
    };
    ListPhotoPages(wnd, position, table);
}
