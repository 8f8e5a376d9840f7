// Moko: the posts of a user, category by category and page by page; each
// post is an album whose photos stand on one page.

#include "core/Hosts.h"
#include "core/VantrelCore.h"
#include "sites/ReaderKit.h"
#include "sites/Readers.h"
#include "sites/communities/PagedReader.h"
#include "text/FileName.h"

namespace {

constexpr char16_t kTitleStart[] = u"<title>";
constexpr char16_t kTitleEnd[] = u"'s";
constexpr char16_t kPostBoxes[] = u"<div class=\"sBox";

// The categories of the user's post list, read from its menu; the menu page
// also names the user.
QStringList CategoriesOfMenu(CVantrelCore &wnd, const QString &postList)
{
    PageOptions request = PagedRequest(TEXT_UTF8);
    request.endMarker = QStringView(kPostBoxes).toUtf8(); // the menu stands before the post boxes
    request.stopRequested = [&wnd] { return ListStopRequested(wnd); };
    const std::optional<QString> reply = FetchPage(wnd, postList, request);
    if (!reply)
        return {};
    QString page = *reply;
    QString owner = CutBetween(page, kTitleStart, kTitleEnd);
    SanitizeFileName(owner, true);
    wnd.m_strOwnerDir.set(owner);

    SkipPast(page, u"class=\"mwC\"");
    TruncateAt(page, kPostBoxes);
    QStringList links;
    QStringList categories;
    SplitBy(page, u"href=\"", links);
    for (qsizetype i = 1; i < links.size(); ++i) {
        QString category = SiteAddress(Host::kMokoWww, TextBefore(links.at(i), u"\""));
        category.truncate(category.lastIndexOf(u'/'));
        categories << category;
    }
    return categories;
}

} // namespace

void GetMokoPosts(QString &input, CVantrelCore &wnd)
{
    QStringList categories;
    if (input.contains(QLatin1String("/category/")) || input.contains(QLatin1String("/new/")))
        categories << input.left(input.lastIndexOf(u'/'));
    else
        categories = CategoriesOfMenu(wnd, input);

    // A post's page numbers its photos in one layout and shows them in
    // another; both give a count, the post's page, name and cover.
    const QList<PieceLayout> layouts = {
        {u"class=\"show",
         {{Slot::Count, u"mC\">", u"</"},
          {Slot::Name, u"title=\"", u"\""},
          {Slot::Url, u"href=\"", u"\""},
          {Slot::Cover, u"src2=\"", u"\""}}},
        {u"class=\"twShow",
         {{Slot::Count, u"/>(", u")"},
          {Slot::Url, u"href=\"", u"\""},
          {Slot::Name, u"title=\"", u"\""},
          {Slot::Cover, u"src2=\"", u"\""}}},
    };
    for (qsizetype c = 0; c < categories.size(); ++c) {
        if (ListStopRequested(wnd))
            return;
        const QString category = categories.at(c);
        PagedTable table;
        table.request = PagedRequest(TEXT_UTF8);
        table.address = [category](int page) { return QStringLiteral("%1/%2.html").arg(category, QString::number(page)); };
        table.nextMarkers = {u"class=\"b bC\">&gt;</a>", u"class=\"b bC\">></a>"};
        if (c == 0 && wnd.m_strOwnerDir.get().isEmpty()) {
            table.ownerStart = kTitleStart;
            table.ownerEnd = kTitleEnd;
        }
        table.layouts = layouts;
        ListAlbumPages(wnd, table);
    }
}

void GetMokoPhotos(CVantrelCore &wnd, int position)
{
    const QString post = wnd.m_vecPerList.At(position).strUrl;
    PagedTable table;
    table.request = PagedRequest(kAnsiText);
    table.address = [post](int) { return SiteAddress(Host::kMokoWww, post); };
    table.paged = false;
    // Every photo carries the post's name.
    table.layouts = {{u"class=\"picBox\">", {{Slot::Photo, u"src2=\"", u"\""}}}};
    table.albumNameForBlankDescription = true;
    ListPhotoPages(wnd, position, table);
}
