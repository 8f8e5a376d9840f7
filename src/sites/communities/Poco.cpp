// poco: the albums of a user (a locked album is marked) and the photos of an
// album page by page; the activities of a user and the photos of one.

#include "core/Hosts.h"
#include "core/VantrelCore.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "sites/communities/PagedReader.h"

namespace {

constexpr char16_t kNextPage[] = u"title=\"下一页\">";
constexpr char16_t kOwnerStart[] = u"userName:'";
constexpr char16_t kOwnerEnd[] = u"'";

} // namespace

void GetPocoAlbums(QString &input, CVantrelCore &wnd)
{
    const QString user = input;
    PagedTable table;
    table.request = PagedRequest(kAnsiText);
    table.address = [user](int page) {
        return SiteAddress(Host::kPocoMy,
                           QStringLiteral("/album/album_show_all.htx&user_id=%1&p=%2").arg(user, QString::number(page)));
    };
    table.nextMarkers = {kNextPage};
    table.ownerStart = kOwnerStart;
    table.ownerEnd = kOwnerEnd;
    // The album's script call: its first argument names the kind of album
    // (a password album's holds "pwd"), its second the album's hash.
    table.layouts = {{u"class=\"img_box\">",
                      {{Slot::Key1, u"'", u"'"},
                       {Slot::Key2, u", '", u"'"},
                       {Slot::Cover, u"src=\"", u"\""},
                       {Slot::Name, u"title=\"", u"\"", FIELD_REQUIRED}}}};
    table.onPiece = [user](PieceValues &album) {
        if (album.keys[0].indexOf(u"pwd") > 0)
            album.record.nFlags = ALBUM_ENCRYPTED;
        album.record.strUrl = SiteAddress(Host::kPocoMy, QStringLiteral("/album/album_show_photo_list.php?user_id=%1&set_hash=%2")
                                                             .arg(user, album.keys[1]));
        return true;
    };
    ListAlbumPages(wnd, table);
}

void GetPocoPhotos(CVantrelCore &wnd, int position)
{
    const QString album = wnd.m_vecPerList.At(position).strUrl;
    PagedTable table;
    table.request = PagedRequest(kAnsiText);
    table.address = [album](int page) { return album + QStringLiteral("&do=Plist&p=") + QString::number(page); };
    table.nextMarkers = {kNextPage};
    table.layouts = {{u"class=\"img_box\">",
                      {{Slot::Photo, u"src=\"", u"\""}, {Slot::Description, u"title=\"", u"\"", FIELD_TRIM}}}};
    table.albumNameForBlankDescription = true;
    // The list shows a 165-pixel copy; without the size mark it is the photo.
    table.onPiece = [](PieceValues &photo) {
        photo.photo.replace(QLatin1String("_165."), QLatin1String("."));
        return true;
    };
    ListPhotoPages(wnd, position, table);
}

void GetPocoActivities(QString &input, CVantrelCore &wnd)
{
    // The driver renamed any "p=" of the address, so the page number is ours.
    const QString list = input;
    PagedTable table;
    table.request = PagedRequest(kAnsiText);
    table.address = [list](int page) { return list + QStringLiteral("&p=") + QString::number(page); };
    table.nextMarkers = {kNextPage};
    table.ownerStart = kOwnerStart;
    table.ownerEnd = kOwnerEnd;
    table.layouts = {{u"class=\"title\">",
                      {{Slot::Url, u"href=\"", u"\""}, {Slot::Name, u">", u"</", FIELD_REQUIRED}}}};
    ListAlbumPages(wnd, table);
}

void GetPocoActivityPhotos(CVantrelCore &wnd, int position)
{
    const QString activity = wnd.m_vecPerList.At(position).strUrl;
    PagedTable table;
    table.request = PagedRequest(kAnsiText);
    table.address = [activity](int) { return activity; };
    table.paged = false;
    // The page names the full-size photos in its script; an older page only shows
    // its images. Every photo carries the activity's name.
    const QList<PieceField> address = {{Slot::Photo, {}, u"'"}};
    table.layouts = {{u"originPhoto:'", address}, {u"src='", address}};
    table.albumNameForBlankDescription = true;
    ListPhotoPages(wnd, position, table);
}
