// The paged pattern on its own: a table run against a small site of its own
// pages. Paging by the next-page marker (as the raw page writes it), the
// owner name, narrowing, fields advancing or fixed, required fields, the
// end of a run (no piece, a repeated page, a stop) and the patient fetch.

#include "sites/communities/PagedReader.h"

#include "core/VantrelCore.h"
#include "net/NetSession.h"
#include "sites/ReaderKit.h"
#include "support/SiteHarness.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

constexpr char kHost[] = "pages.example.com";

// A route of the test site; page is the "page" parameter it answers ("*": any).
SimRoute Route(const QString &path, const QString &page, const QList<SimReply> &replies)
{
    SimRoute route;
    route.host = QLatin1String(kHost);
    route.path = path;
    if (!page.isEmpty())
        route.query.insert(QStringLiteral("page"), page);
    route.replies = replies;
    return route;
}

SimReply Body(const QByteArray &body)
{
    SimReply reply;
    reply.body = body;
    return reply;
}

class PagedReader : public ::testing::Test
{
protected:
    // One server for the suite (starting and stopping one takes a while).
    static void SetUpTestSuite()
    {
        server = new SiteSimulator;
        ASSERT_TRUE(server->Start());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        sim.ClearRoutes();
        sim.ClearRequests();
        Net::SetConnectTo({sim.ConnectTo()});
    }

    // Page n of /list answers body n (the last body repeats).
    void ServePages(const QStringList &bodies, const QString &path = QStringLiteral("/list"))
    {
        for (qsizetype i = 0; i < bodies.size(); ++i) {
            SimReply reply = Body(bodies[i].toUtf8());
            reply.headers = {{"Content-Type", "text/html; charset=utf-8"}};
            sim.AddRoute(Route(path, i + 1 < bodies.size() ? QString::number(i + 1) : QStringLiteral("*"), {reply}));
        }
    }

    QStringList PagesAsked(const QString &path = QStringLiteral("/list")) const
    {
        QStringList pages;
        for (const SimRequest &request : RequestsTo(sim, QLatin1String(kHost), path))
            pages << QueryValue(request, QStringLiteral("page"));
        return pages;
    }

    static PagedTable AlbumTable(const QString &path = QStringLiteral("/list"))
    {
        PagedTable table;
        table.request = PagedRequest(TEXT_UTF8);
        table.address = [path](int page) { return SiteAddress(kHost, path + QStringLiteral("?page=%1").arg(page)); };
        table.nextMarkers = {u"class=\"next\">&gt;</a>"};
        table.layouts = {{u"<li", {{Slot::Cover, u"src=\"", u"\"", FIELD_FIXED},
                                   {Slot::Name, u"title=\"", u"\"", FIELD_REQUIRED | FIELD_TRIM},
                                   {Slot::Url, u"href=\"", u"\""},
                                   {Slot::Url, u"href=\"", u"\""},
                                   {Slot::Count, u"n=\"", u"\""}}}};
        return table;
    }

    QStringList Names() const
    {
        QStringList names;
        for (const ST_PERLISTRECORD &record : test.core->m_vecPerList.Snapshot())
            names << record.strName;
        return names;
    }

    static inline SiteSimulator *server = nullptr;
    SiteSimulator &sim = *server;
    TestCore test;
};

QString Item(const QString &name, int count = 1)
{
    return QStringLiteral("<li title=\" %1 \" src=\"%1.jpg\"><a href=\"skip\"><a href=\"%1\"><i n=\"%2\">").arg(name).arg(count);
}

const QString kNext = QStringLiteral("<a class=\"next\">&gt;</a>");

} // namespace

TEST_F(PagedReader, PagesWhileTheRawNextMarkerStandsAndReadsThePiecesInOrder)
{
    ServePages({QStringLiteral("<title>Some/One..</title>") + Item(QStringLiteral("A"), 3)
                    + QStringLiteral("<li title=\"\" src=\"no-name.jpg\">") + kNext,
                QStringLiteral("<title>Other</title>") + Item(QStringLiteral("B"), -2) + kNext,
                Item(QStringLiteral("C")) + QStringLiteral("<a class=\"next\">&lt;</a>"),
                Item(QStringLiteral("never"))});
    PagedTable table = AlbumTable();
    table.ownerStart = u"<title>";
    table.ownerEnd = u"</title>";

    EXPECT_EQ(ListAlbumPages(*test.core, table), 3);
    EXPECT_EQ(PagesAsked(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    const QList<ST_PERLISTRECORD> albums = test.core->m_vecPerList.Snapshot();
    ASSERT_EQ(albums.size(), 3);
    // The cover is read fixed (it stands after the name), the name trimmed,
    // the second link by advancing past the first.
    EXPECT_EQ(albums[0].strName, QStringLiteral("A"));
    EXPECT_EQ(albums[0].strCoverUrl, QStringLiteral("A.jpg"));
    EXPECT_EQ(albums[0].strUrl, QStringLiteral("A"));
    EXPECT_EQ(albums[0].nPicCount, 3);
    EXPECT_EQ(albums[1].nPicCount, 0); // a count is unsigned: "-2" holds no digit first
    // The owner comes from page 1 only, as a safe folder name.
    EXPECT_EQ(test.core->m_strOwnerDir.get(), QStringLiteral("SomeOne"));
}

TEST_F(PagedReader, NarrowingKeepsOnlyTheListAndTheFirstLayoutThatOccursIsUsed)
{
    ServePages({Item(QStringLiteral("before")) + QStringLiteral("<ul>") + QStringLiteral("<dd title=\"X\" src=\"x\">")
                + Item(QStringLiteral("inside")) + QStringLiteral("</ul>") + Item(QStringLiteral("after"))});
    PagedTable table = AlbumTable();
    table.narrowing = {{Narrowing::DropThrough, u"<ul>"}, {Narrowing::CutAt, u"</ul>"}};
    // "<dt" never occurs, so the "<dd" layout with its own fields is chosen.
    table.layouts.prepend({u"<dt", {{Slot::Name, u"never=\"", u"\""}}});
    table.layouts.insert(1, {u"<dd", {{Slot::Name, u"title=\"", u"\""}}});
    ListAlbumPages(*test.core, table);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("X")});

    // A required narrowing marker that is missing ends the run.
    test.core->m_vecPerList.ClearPerList();
    table.narrowing = {{Narrowing::DropThrough, u"<ol>", true}};
    EXPECT_EQ(ListAlbumPages(*test.core, table), 0);
}

// A page without pieces: an album run goes on while the page says more
// follow, a photo run ends there.
TEST_F(PagedReader, APageWithoutPiecesEndsOnlyAPhotoRun)
{
    ServePages({QStringLiteral("nothing here") + kNext, Item(QStringLiteral("B"))});
    ListAlbumPages(*test.core, AlbumTable());
    EXPECT_EQ(PagesAsked().size(), 2);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("B")});

    sim.ClearRequests();
    PagedTable photos = AlbumTable();
    photos.nextMarkers.clear(); // photo pages that follow until one yields nothing
    int seen = 0;
    photos.onPiece = [&](PieceValues &) { ++seen; return false; };
    EXPECT_EQ(ListPhotoPages(*test.core, 0, photos), 0);
    EXPECT_EQ(PagesAsked().size(), 1);
    EXPECT_EQ(seen, 0);
}

// A site that answers every page alike, or a stop request: the run ends
// with what it has.
TEST_F(PagedReader, RepeatsAndStopsEndTheRun)
{
    ServePages({Item(QStringLiteral("same")) + kNext});
    EXPECT_EQ(ListAlbumPages(*test.core, AlbumTable()), 1);
    EXPECT_EQ(PagesAsked().size(), 2);

    sim.ClearRequests();
    test.core->m_vecPerList.ClearPerList();
    ServePages({Item(QStringLiteral("a")) + Item(QStringLiteral("b")) + kNext}, QStringLiteral("/stop"));
    PagedTable table = AlbumTable(QStringLiteral("/stop"));
    table.onPiece = [&](PieceValues &) {
        test.core->m_byGetListState = LIST_STOP_REQUESTED;
        return true;
    };
    EXPECT_EQ(ListAlbumPages(*test.core, table), 1);
    EXPECT_EQ(PagesAsked(QStringLiteral("/stop")).size(), 1);
}

TEST_F(PagedReader, OnPageEndsTheRunAndSinglePageTablesAskOnce)
{
    ServePages({Item(QStringLiteral("A")) + kNext});
    PagedTable table = AlbumTable();
    table.onPage = [](const QString &page) { return !page.contains(QStringLiteral("title=\" A")); };
    EXPECT_EQ(ListAlbumPages(*test.core, table), 0);

    table.onPage = nullptr;
    table.paged = false;
    sim.ClearRequests();
    EXPECT_EQ(ListAlbumPages(*test.core, table), 1);
    EXPECT_EQ(PagesAsked().size(), 1);
}

TEST_F(PagedReader, ARetryTextIsAskedAgainAndAStopCutsThePauseShort)
{
    sim.AddRoute(Route(QStringLiteral("/busy"), {}, {Body("please wait"), Body("ok")}));
    PageOptions options = PagedRequest(TEXT_UTF8);
    options.tries = 3;
    options.retryDelaySec = 1;
    const QString url = SiteAddress(kHost, u"/busy");
    EXPECT_EQ(FetchPageRetrying(*test.core, url, options, u"wait"), QStringLiteral("ok"));
    EXPECT_EQ(sim.CountRequests(QLatin1String(kHost), QStringLiteral("/busy")), 2);

    // Every attempt holds the text: the last reply is returned.
    sim.ClearRequests();
    options.tries = 2;
    EXPECT_EQ(FetchPageRetrying(*test.core, url, options, u"o"), QStringLiteral("ok"));
    EXPECT_EQ(sim.CountRequests(QLatin1String(kHost), QStringLiteral("/busy")), 2);

    // A stop ends the attempts; a pause of minutes ends as soon as a stop is
    // asked for.
    options.retryDelaySec = 250;
    options.stopRequested = [] { return true; };
    EXPECT_EQ(FetchPageRetrying(*test.core, url, options, u"o"), std::nullopt);
    EXPECT_FALSE(PauseUnlessStopped(250000, [] { return true; }));
    EXPECT_TRUE(PauseUnlessStopped(1, nullptr));
}
