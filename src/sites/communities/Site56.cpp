// 56: the photo albums of a user, twenty to an index page, and the photos of
// an album page by page.

#include "core/Hosts.h"
#include "core/VantrelCore.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "sites/communities/PagedReader.h"

void Get56Albums(QString &input, CVantrelCore &wnd)
{
    // The driver built the index address; its query ends with the page size.
    const QString index = input;
    PagedTable table;
    table.request = PagedRequest(TEXT_UTF8);
    table.address = [index](int page) { return index + QStringLiteral("&page=") + QString::number(page); };
    table.nextMarkers = {u"下一页</a>"};
    table.narrowing = {{Narrowing::DropThrough, u"class=\"album_list"}, {Narrowing::CutAt, u"</ul>"}};
    table.layouts = {{u"<li",
                      {{Slot::Url, u"chackAlbum('", u"'"},
                       {Slot::Cover, u"src=\"", u"\""},
                       {Slot::Name, u"title=\"", u"\"", FIELD_REQUIRED},
                       {Slot::Count, u"140\">", u"<", FIELD_SIGNED}}}};
    ListAlbumPages(wnd, table);
}

void Get56Photos(CVantrelCore &wnd, int position)
{
    const QString album = wnd.m_vecPerList.At(position).strUrl;
    PagedTable table;
    table.request = PagedRequest(TEXT_UTF8);
    table.address = [album](int page) {
        return SiteAddress(Host::k56Photo, QStringLiteral("/photo/album/?do=Plist&did=%1&page=%2").arg(album, QString::number(page)));
    };
    table.nextMarkers = {u"\">下一页</a>"};
    table.layouts = {{u"class=\"img\"",
                      {{Slot::Photo, u"src='", u"'"},
                       {Slot::Description, u"<label>", u"</label>", FIELD_FIXED | FIELD_STRIP_TAGS | FIELD_TRIM}}}};
    table.albumNameForBlankDescription = true;
    // Each photo is fetched with the address of the page that listed it.
    table.onPiece = [](PieceValues &photo) {
        photo.headers = RefererLine(photo.pageAddress);
        return true;
    };
    ListPhotoPages(wnd, position, table);
}
