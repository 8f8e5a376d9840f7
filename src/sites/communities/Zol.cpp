// ZOL: the albums of a user and the photos of an album, page by page. The
// pages show thumbnails; their addresses lead to the full-size files.

#include "core/Hosts.h"
#include "core/VantrelCore.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "sites/communities/PagedReader.h"

namespace {

constexpr char16_t kNextPage[] = u"class=\"nor\">下一页";

// Two thumbnail forms: a size folder after the host (…cn/t_s120x90/…), or a
// size after the file name (…/abc_120x90.jpg).
QString ZolFullSizeAddress(const QString &thumbnail)
{
    if (thumbnail.indexOf(u"cn/t_s") > 0) {
        QString probe = thumbnail;
        const QString size = CutBetween(probe, u"cn/t_s", u"/");
        return QString(thumbnail).remove(QStringLiteral("/t_s") + size);
    }
    const qsizetype underscore = thumbnail.indexOf(u'_');
    if (underscore < 0)
        return thumbnail; // no size mark: the address is the file's own
    const qsizetype dot = thumbnail.indexOf(u'.', underscore + 1);
    return thumbnail.left(underscore) + (dot < 0 ? QString() : thumbnail.mid(dot));
}

} // namespace

void GetZolAlbums(QString &input, CVantrelCore &wnd)
{
    const QString user = input;
    wnd.m_strListParam1.set(user);
    PagedTable table;
    table.request = PagedRequest(kAnsiText);
    table.address = [user](int page) {
        return SiteAddress(Host::kZolPhoto, QStringLiteral("/%1/album_%2.html").arg(user, QString::number(page)));
    };
    table.nextMarkers = {kNextPage};
    table.ownerStart = u"<title>";
    table.ownerEnd = u"的全部相册";
    // The album's link without its page number ("…_1.html").
    table.layouts = {{u"id=\"pic_",
                      {{Slot::Url, u"href=\"", u"1.html"},
                       {Slot::Cover, u"src=\"", u"\""},
                       {Slot::Name, u"title=\"", u"\""},
                       {Slot::Count, u"K_11\">", u"张"}}}};
    ListAlbumPages(wnd, table);
}

void GetZolPhotos(CVantrelCore &wnd, int position)
{
    const QString album = wnd.m_vecPerList.At(position).strUrl;
    PagedTable table;
    table.request = PagedRequest(kAnsiText);
    table.address = [album](int page) {
        return SiteAddress(Host::kZolPhoto, album + QString::number(page) + QStringLiteral(".html"));
    };
    table.nextMarkers = {kNextPage};
    table.layouts = {{u"id=\"pic_",
                      {{Slot::Key1, u"src=\"", u"\"", FIELD_FIXED}, {Slot::Description, u"title=\"", u"\""}}}};
    table.onPiece = [](PieceValues &photo) {
        photo.photo = ZolFullSizeAddress(photo.keys[0]);
        return true;
    };
    ListPhotoPages(wnd, position, table);
}
