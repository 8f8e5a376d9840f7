// PConline: the albums of a user page by page, and the photos of an album,
// which stand on one page.

#include "core/VantrelCore.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "sites/communities/PagedReader.h"

void GetPconlineAlbums(QString &input, CVantrelCore &wnd)
{
    // The driver marked the page number's place in the list address.
    const QString list = input;
    QString user = list;
    DropThrough(user, {u"cn/"});
    CutAt(user, {u"/"});

    PagedTable table;
    table.request = PagedRequest(TEXT_UTF8);
    table.address = [list](int page) {
        return QString(list).replace(QLatin1String("_dk1stp_"), QStringLiteral("_p%1_").arg(page));
    };
    table.nextMarkers = {u">下一页</a>"};
    table.ownerStart = u"】";
    table.ownerEnd = u"_太平洋";
    table.ownerFallback = user;
    table.layouts = {{u"class=\"picbox",
                      {{Slot::Url, u"href=\"", u"\""}, {Slot::Name, u"title=\"", u"\""}, {Slot::Cover, u"src=\"", u"\""}}}};
    // The album's link opens its cover; its photo list is a page beside it.
    table.onPiece = [](PieceValues &album) {
        album.record.strUrl.replace(QLatin1String("photo/"), QLatin1String("photo/list_"));
        return true;
    };
    ListAlbumPages(wnd, table);
}

void GetPconlinePhotos(CVantrelCore &wnd, int position)
{
    const QString album = wnd.m_vecPerList.At(position).strUrl;
    PagedTable table;
    table.request = PagedRequest(TEXT_UTF8);
    table.request.endMarker = "class=\"artOutWrap"; // the photos stand before the article's frame
    table.address = [album](int) { return album; };
    table.paged = false;
    table.layouts = {{u"class=\"picture", {{Slot::Photo, u"src=\"", u"\""}}}};
    // The list shows thumbnails; the photos have no names of their own and
    // are numbered after their album.
    table.onPiece = [](PieceValues &photo) {
        photo.photo.remove(QLatin1String("_mthumb"));
        photo.description = QStringLiteral("%1 (%2)").arg(photo.record.strName, QString::number(photo.pieceNumber));
        return true;
    };
    ListPhotoPages(wnd, position, table);
}
