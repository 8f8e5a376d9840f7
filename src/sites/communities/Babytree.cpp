// Babytree: the albums of a user, two kinds. The first kind is the user's
// photo list, whose pages carry the albums and photos as script data; the
// second, tried when the first lists nothing, is the album tab of the user's
// profile, where each photo's own page names the large picture.

#include "core/Hosts.h"
#include "core/VantrelCore.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "sites/communities/PagedReader.h"

namespace {

constexpr char16_t kOwnerStart[] = u"<title>";
constexpr char16_t kOwnerEnd[] = u"的相册";
// The second kind's pages link the next one with an arrow.
constexpr char16_t kNextArrow[] = u">&gt;</a></li>";

PageOptions BabytreeRequest(const char *endMarker)
{
    PageOptions request = PagedRequest(TEXT_UTF8);
    request.endMarker = endMarker; // the lists stand before it
    return request;
}

// A listed photo is a thumbnail; the photo beside it on the server is the
// large one.
QString LargePhoto(QString thumbnail)
{
    if (thumbnail.indexOf(u"foto3/thumbs/") > 0)
        return thumbnail.replace(QLatin1String("_sm."), QLatin1String("_nb."));
    return thumbnail.replace(QLatin1String("_sm."), QLatin1String("_b."))
        .replace(QLatin1String("/thumbs/"), QLatin1String("/photos/"));
}

} // namespace

void GetBabytreeAlbums(QString &input, CVantrelCore &wnd)
{
    const QString user = input;
    wnd.m_strListParam1.set(user);
    PagedTable table;
    table.request = BabytreeRequest("vertical-align:middle");
    table.address = [user](int page) {
        return SiteAddress(Host::kBabytreeHome, QStringLiteral("/%1/photo/list?pg=%2").arg(user, QString::number(page)));
    };
    table.nextMarkers = {u"\">下一页</a>"};
    table.ownerStart = kOwnerStart;
    table.ownerEnd = kOwnerEnd;
    table.ownerFallback = user;
    table.narrowing = {{Narrowing::DropThrough, u"album_list"}, {Narrowing::CutAt, u"</script>"}};
    table.layouts = {{u"\"id\":\"",
                      {{Slot::Name, u"title\":\"", u"\"", FIELD_UNESCAPE},
                       {Slot::Url, u"album_url\":\"", u"\"", FIELD_UNSLASH},
                       {Slot::Count, u"sum\":\"", u"\""},
                       {Slot::Cover, u"cover_url\":\"", u"\"", FIELD_UNSLASH}}}};
    ListAlbumPages(wnd, table);
}

void GetBabytreePhotos(CVantrelCore &wnd, int position)
{
    const QString album = wnd.m_vecPerList.At(position).strUrl;
    PagedTable table;
    table.request = BabytreeRequest("mytree-tooltips");
    // The album's data pages; they continue until one lists no photo.
    table.address = [album](int page) {
        return QStringLiteral("%1?format=json&pg=%2")
            .arg(album, QString::number(page))
            .replace(QLatin1String("/album/"), QLatin1String("/albumAjax/"));
    };
    table.layouts = {{u"\"href\"",
                      {{Slot::Photo, u"img\":\"", u"\"", FIELD_UNSLASH}, {Slot::Description, u"title\":\"", u"\""}}}};
    table.onPiece = [](PieceValues &photo) {
        photo.photo = LargePhoto(photo.photo);
        return true;
    };
    ListPhotoPages(wnd, position, table);
}

void GetBabytreeAlbums2(QString &input, CVantrelCore &wnd)
{
    const QString user = input;
    wnd.m_strListParam1.set(user);
    PagedTable table;
    table.request = BabytreeRequest("vertical-align:middle");
    table.address = [user](int page) {
        return SiteAddress(Host::kBabytreeWww,
                           QStringLiteral("/user/showuser.php?uid=u%1&tab=photo&view=album_list&order=&pg=%2")
                               .arg(user, QString::number(page)));
    };
    table.nextMarkers = {kNextArrow};
    table.ownerStart = kOwnerStart;
    table.ownerEnd = kOwnerEnd;
    table.ownerFallback = user;
    table.layouts = {{u"class=\"thumb\">",
                      {{Slot::Url, u"href=\"", u"\""},
                       {Slot::Cover, u"src=\"", u"\""},
                       {Slot::Name, u"<strong>", u"</strong>"},
                       {Slot::Count, u"(", u")"}}}};
    ListAlbumPages(wnd, table);
}

void GetBabytreePhotos2(CVantrelCore &wnd, int position)
{
    const QString album = wnd.m_vecPerList.At(position).strUrl;
    PagedTable table;
    table.request = BabytreeRequest("vertical-align:middle;");
    table.address = [album](int page) {
        return SiteAddress(Host::kBabytreeWww, QStringLiteral("%1&pg=%2").arg(album, QString::number(page)));
    };
    table.nextMarkers = {kNextArrow};
    table.layouts = {{u"class=\"thumb\">",
                      {{Slot::Key1, u"href=\"", u"\""}, {Slot::Photo, u"src=\"", u"\""}, {Slot::Description, u"alt=\"", u"\""}}}};
    // The listed picture is a thumbnail: the photo's own page, asked for in
    // its large view, names the photo. Without that page the thumbnail is
    // the best there is.
    CVantrelCore *core = &wnd;
    PageOptions photoPage = table.request;
    photoPage.stopRequested = [core] { return DownloadStopRequested(*core); };
    table.photoFromPage = [core, photoPage](const PieceValues &photo) {
        QString address = SiteAddress(Host::kBabytreeWww, photo.keys[0]);
        address.replace(QLatin1String("#detail"), QLatin1String("&show=big"));
        if (std::optional<QString> page = FetchPage(*core, address, photoPage)) {
            const QString large = CutBetween(*page, u"src=\"", u"\"");
            if (!large.isEmpty())
                return large;
        }
        return photo.photo;
    };
    ListPhotoPages(wnd, position, table);
}
