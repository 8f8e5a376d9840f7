// PCHome (Taiwan): the albums of a user and the photos of an album, page by
// page, in Big5. The pages show thumbnails ("…s.jpg"); each photo is fetched
// with its own photo page as Referer.

#include "core/Hosts.h"
#include "core/VantrelCore.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "sites/communities/PagedReader.h"

namespace {

constexpr char16_t kNextPage[] = u"\">下一頁>";

QString PhotoHost()
{
    return SiteAddress(Host::kPchomePhoto, {});
}

// The thumbnail's file name ends in "s" before its extension.
QString FullSizeAddress(QString address)
{
    const qsizetype name = address.lastIndexOf(u'/') + 1;
    return address.left(name) + address.mid(name).replace(QLatin1String("s."), QLatin1String("."));
}

} // namespace

void GetPchomeAlbums(QString &input, CVantrelCore &wnd)
{
    const QString user = input;
    wnd.m_strListParam1.set(user);
    PagedTable table;
    table.request = PagedRequest(TEXT_BIG5);
    table.address = [user](int page) { return PhotoHost() + u'/' + user + u'*' + QString::number(page); };
    table.nextMarkers = {kNextPage};
    table.narrowing = {{Narrowing::CutAt, u"MainListSection"}};
    table.layouts = {{u"class=\"MarkSet\"",
                      {{Slot::Url, u"href=\"", u"\""},
                       {Slot::Cover, u"Img[", u"]"},
                       {Slot::Name, u"<span>", u"</span>"},
                       {Slot::Count, u"共", u"張"}}}};
    table.onPiece = [](PieceValues &album) {
        album.record.strCoverUrl.prepend(PhotoHost());
        return true;
    };
    ListAlbumPages(wnd, table);
}

void GetPchomePhotos(CVantrelCore &wnd, int position)
{
    const QString album = wnd.m_vecPerList.At(position).strUrl;
    // The album list kept the bare user; the owner folder has become a
    // folder name by now.
    const QString user = wnd.m_strListParam1.get();
    PagedTable table;
    table.request = PagedRequest(TEXT_BIG5);
    table.address = [album](int page) { return PhotoHost() + album + u'*' + QString::number(page); };
    table.nextMarkers = {kNextPage};
    table.narrowing = {{Narrowing::DropThrough, u"PhotoList"}, {Narrowing::CutAt, u"PageInfo"}};
    table.layouts = {{u"Icon:'",
                      {{Slot::Photo, u"/", u"',"}, {Slot::Key1, u"PK:", u","}, {Slot::Description, u"DataSet[", u"]'"}}}};
    table.onPiece = [host = PhotoHost() + u'/', user](PieceValues &photo) {
        photo.photo = FullSizeAddress(host + photo.photo);
        photo.headers = RefererLine(host + user + u'/' + photo.keys[0]);
        return true;
    };
    ListPhotoPages(wnd, position, table);
}
