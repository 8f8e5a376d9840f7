// Renren albums and zhan sites end to end through sorvane-cli against the
// site simulator: the album list in pages of 40 and in its second form, the
// driver's look-up of a user's id, one album by its address, the photo
// pages with the large-photo rule, the viewer that runs when they give
// nothing, the password question, the zhan archive by month and by tag, and
// a hostile user.

#include "support/SiteHarness.h"

#include "support/JsonReport.h"

#include "core/AlbumRecord.h"
#include "core/Messages.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

// Each test starts the command-line program against a simulated Renren site, then compares the
// JSON report it printed and, where the route matters, the requests the simulator recorded. SetUp
// picks the site and writes the login cookie before the first run, and the small helpers build the
// argument lists around that cookie file. Albums, photos and requests are compared as ordered
// lists, so a change in the order of the walk fails a test just as a wrong address does. Request
// counts belong to the simulator's record and not to a report, so a test with several runs has to
// clear that record or check it before the next run.
constexpr char kSite[] = "renren";
const QString kPhotoHost = QStringLiteral("photo.renren.com");
const QString kZhanHost = QStringLiteral("zhan.renren.com");
const QString kImageHost = QStringLiteral("fmn.rrimg.com");

class Renren : public ::testing::Test
{
protected:
    void SetUp() override
    {
        site = &UseSite(QLatin1String(kSite));
        // The line follows the Netscape cookie file layout, whose seven fields are separated by
        // tabs: domain, subdomain flag, path, secure flag, expiry, name, value. The leading dot
        // with TRUE makes the cookie match the photo and zhan hosts as well, and expiry 0 marks a
        // session cookie.
        cookies = WriteCookieFile(work.path(), {QStringLiteral(".renren.com\tTRUE\t/\tFALSE\t0\tt\tlogin-ticket")});
    }

    // Puts the cookie option before everything else, so args has to begin with the command name
    // (list or download) and carry its own site option.
    CliRun Run(const QStringList &args)
    {
        return RunCli(*site, work.path(), QStringList{QStringLiteral("--cookies"), cookies} + args);
    }

    CliRun List(const QString &input)
    {
        return Run({QStringLiteral("list"), QStringLiteral("--site"), QStringLiteral("renren"), QStringLiteral("--json"),
                    input});
    }

    // The albums argument holds numbers counted from 1 in the order of the listed albums,
    // separated by commas. The answer is --yes or --no and settles in advance any question the
    // program would ask, which keeps the run from waiting for input.
    CliRun Download(const QString &albums, const QString &answer, const QString &input)
    {
        return Run({QStringLiteral("download"), QStringLiteral("--site"), QStringLiteral("renren"),
                    QStringLiteral("--json"), answer, QStringLiteral("--albums"), albums, QStringLiteral("--save"),
                    save.path(), input});
    }

    // The path is matched without the query and as a whole: asking for /photo/1001/album/relatives
    // does not return the requests to /photo/1001/album/relatives/ajax. The checks for exactly one
    // request or for none depend on this.
    QList<SimRequest> Requests(const QString &host, const QString &path) const
    {
        return RequestsTo(*site, host, path);
    }

    // Holds the cookie file and is the folder handed to RunCli. It is separate from the save
    // folder so that a listing of the latter shows only what a download wrote.
    QTemporaryDir work;
    QTemporaryDir save;
    // Taken from the reference UseSite returns; the fixture does not delete it.
    SiteSimulator *site = nullptr;
    QString cookies;
};

// The address carries the numeric id 1001. Its list has four albums in a fixed order, on which the
// later downloads rely: numbers 2 and 3 choose the phone and head albums, number 4 the one with a
// password.
const QString kXiaoming = QStringLiteral("http://www.renren.com/1001/profile");

} // namespace

TEST_F(Renren, ListsAUsersAlbumsPageByPageWithTheSpecialAlbumsNames)
{
    const CliRun run = List(kXiaoming);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("小明/"));
    const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
    // Three of the names come from the program's own message table, so they are compared through
    // Msg and not as literals.
    EXPECT_EQ(Column(albums, "name"), (QStringList{QStringLiteral("春游"), Msg(Text::kRenrenPhoneAlbum),
                                                   Msg(Text::kRenrenHeadAlbum), Msg(Text::kRenrenPasswordAlbum)}));
    // An ASSERT leaves the test at once, which protects the reads by index below when the list is
    // shorter than expected.
    ASSERT_EQ(albums.size(), 4);
    EXPECT_EQ(Field(albums, 0, "url"), QStringLiteral("http://photo.renren.com/photo/1001/album-501"));
    EXPECT_EQ(Field(albums, 0, "cover"), QStringLiteral("http://fmn.rrimg.com/c501.jpg"));
    EXPECT_EQ(Number(albums, 0, "count"), 12);
    EXPECT_EQ(Number(albums, 1, "count"), 30); // a special album keeps its count
    // The password album is marked, so that the download asks for its password.
    EXPECT_EQ(Field(albums, 3, "notes"), Msg(Text::kNoteEncrypted));
    // An ordinary album has an empty note, so the mark above really tells the two kinds apart.
    EXPECT_EQ(Field(albums, 0, "notes"), QString());

    const QList<SimRequest> first = Requests(kPhotoHost, QStringLiteral("/photo/1001/album/relatives"));
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.at(0).target, QStringLiteral("/photo/1001/album/relatives?curpage=1"));
    EXPECT_EQ(first.at(0).Header("Accept-Encoding"), "gzip, deflate");
    EXPECT_TRUE(first.at(0).Header("Cookie").contains("t=login-ticket"));
    QStringList further;
    for (const SimRequest &request : Requests(kPhotoHost, QStringLiteral("/photo/1001/album/relatives/ajax")))
        further << request.target.mid(request.target.indexOf(u'?'));
    // The offset moves by the page size and not by the albums found: it goes 0, 40, 80 although
    // the whole list holds only four.
    EXPECT_EQ(further, (QStringList{QStringLiteral("?offset=40&limit=40"), QStringLiteral("?offset=80&limit=40")}));
}

// The driver looks the numeric id up on the user's page; a user whose first
// page has no list is read from the list's second form alone.
TEST_F(Renren, UsersByNameAndTheListsSecondForm)
{
    // The texts are UTF-8 literals, decoded with fromUtf8 before they are compared; albums is the
    // full number expected for that user.
    const struct {
        const char *input, *lookupHost, *lookupPath, *firstAlbum;
        int albums;
    } cases[] = {
        {"http://www.renren.com/xiaoming", "www.renren.com", "/xiaoming", "春游", 4},
        {"http://page.renren.com/starpage?from=x", "page.renren.com", "/starpage", "海边", 1},
    };
    for (const auto &c : cases) {
        // Without this the look-up counts could include requests of the case before. It also means
        // that after the loop the record holds only the second case, which the two checks on user
        // 1002 below build on.
        site->ClearRequests();
        const CliRun run = List(QString::fromUtf8(c.input));
        ASSERT_EQ(run.exitCode, 0) << c.input;
        const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
        ASSERT_EQ(albums.size(), c.albums) << c.input;
        EXPECT_EQ(Field(albums, 0, "name"), QString::fromUtf8(c.firstAlbum)) << c.input;
        EXPECT_EQ(Requests(QLatin1String(c.lookupHost), QLatin1String(c.lookupPath)).size(), 1) << c.input;
    }
    // The second form is complete: no further pages of user 1002.
    EXPECT_EQ(Requests(kPhotoHost, QStringLiteral("/photo/1002/ajax")).size(), 1);
    EXPECT_TRUE(Requests(kPhotoHost, QStringLiteral("/photo/1002/album/relatives/ajax")).isEmpty());
}

TEST_F(Renren, NeitherListFormShowsTheLoginMessage)
{
    const CliRun run = List(QStringLiteral("http://www.renren.com/1003/profile"));
    EXPECT_TRUE(run.json.value(QLatin1String("albums")).toArray().isEmpty());
    // The whole message list is compared, so a second message would fail the test as well as a
    // missing one.
    EXPECT_EQ(Strings(run.json.value(QLatin1String("messages"))), QStringList{Msg(Text::kRenrenNotLoggedIn)});
}

TEST_F(Renren, OneAlbumByItsAddress)
{
    // A null name stands for an address that must list no album; its count is then not looked at.
    const struct {
        const char *input, *owner, *name;
        int count;
    } cases[] = {
        {"http://photo.renren.com/photo/1001/album-501?frommyphoto", "小明/", "春游 2013", 12},
        // The user's own album: the owner is the page's guest name.
        {"http://photo.renren.com/photo/1001/album-502", "小明的朋友/", "随手拍", 30},
        // A name of over 300 characters is no album.
        {"http://photo.renren.com/photo/1001/album-503", "小明/", nullptr, 0},
    };
    for (const auto &c : cases) {
        const CliRun run = List(QString::fromUtf8(c.input));
        ASSERT_EQ(run.exitCode, 0) << c.input;
        // Checked before the branch below, because the owner's folder is expected even when the
        // album itself is refused.
        EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QString::fromUtf8(c.owner)) << c.input;
        const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
        if (!c.name) {
            EXPECT_TRUE(albums.isEmpty()) << c.input;
            continue;
        }
        ASSERT_EQ(albums.size(), 1) << c.input;
        EXPECT_EQ(Field(albums, 0, "name"), QString::fromUtf8(c.name));
        // Section 0 is the text before the first question mark: album-501?frommyphoto is expected
        // back as album-501, and an address without a query stays whole.
        EXPECT_EQ(Field(albums, 0, "url"), QString::fromUtf8(c.input).section(u'?', 0, 0));
        EXPECT_EQ(Field(albums, 0, "cover"), QString());
        EXPECT_EQ(Number(albums, 0, "count"), c.count);
    }
}

TEST_F(Renren, PhotoPagesWithTheLargePhotoRule)
{
    const CliRun run = Download(QStringLiteral("1"), QStringLiteral("--no"),
                                QStringLiteral("http://photo.renren.com/photo/1001/album-501"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray photos = run.json.value(QLatin1String("photos")).toArray();
    // The four photos cover each outcome of the rule: p1 keeps its original address, p2 is
    // replaced from its large page, and p4 keeps its large address after that page gave nothing
    // better.
    EXPECT_EQ(Column(photos, "url"), (QStringList{
                                         QStringLiteral("http://fmn.rrimg.com/original_p1.jpg"),
                                         // the last photo box of the large page
                                         QStringLiteral("http://fmn.rrimg.com/xlarge_p2.jpg"),
                                         QStringLiteral("http://fmn.rrimg.com/xlarge_p3.jpg"),
                                         // the large page has no photo box: kept
                                         QStringLiteral("http://fmn.rrimg.com/large_p4.jpg"),
                                     }));
    ASSERT_EQ(photos.size(), 4);
    // The album page names the folder; a photo without a title takes its name.
    EXPECT_TRUE(Field(photos, 0, "file").startsWith(QStringLiteral("小明/春游 2013/春天"))) << Field(photos, 0, "file").toStdString();
    EXPECT_TRUE(Field(photos, 1, "file").startsWith(QStringLiteral("小明/春游 2013/春游 2013")));
    // The simulator's reply names the image, so the saved content proves that the replaced address
    // was fetched and not just reported.
    EXPECT_EQ(Landed(save.path(), Field(photos, 1, "file")), QStringLiteral("image xlarge_p2"));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 4);

    // Large pages only for the addresses without "original_" or "xlarge_".
    EXPECT_EQ(Requests(kPhotoHost, QStringLiteral("/photo/1001/photo-2002/large")).size(), 1);
    EXPECT_EQ(Requests(kPhotoHost, QStringLiteral("/photo/1001/photo-2004/large")).size(), 1);
    EXPECT_TRUE(Requests(kPhotoHost, QStringLiteral("/photo/1001/photo-2001/large")).isEmpty());
    const QList<SimRequest> pages = Requests(kPhotoHost, QStringLiteral("/photo/1001/album-501/bypage/ajax"));
    // The four photos take two page requests. The count starts at curPage=0 here, unlike the album
    // list, which starts at curpage=1.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.at(0).target, QStringLiteral("/photo/1001/album-501/bypage/ajax?curPage=0&pagenum=65535"));
    // Photos are fetched with the photo page as Referer.
    const QList<SimRequest> image = Requests(kImageHost, QStringLiteral("/original_p1.jpg"));
    ASSERT_EQ(image.size(), 1);
    EXPECT_EQ(image.at(0).Header("Referer"),
              "http://photo.renren.com/photo/1001/album-501/bypage/ajax?curPage=0&pagenum=65535");
}

// Albums whose photo pages give nothing are walked through the viewer: it
// skips positions already handled, stops after position 1, and ends at a
// reply that hands over no further photo.
TEST_F(Renren, TheViewerWalksAlbumsThePhotoPagesDoNotList)
{
    const CliRun run = Download(QStringLiteral("2,3"), QStringLiteral("--no"), kXiaoming);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray photos = run.json.value(QLatin1String("photos")).toArray();
    // The first album comes out from position 5 down to 1, then w9 follows from the second album,
    // so the order also shows that one album is finished before the next begins.
    EXPECT_EQ(Column(photos, "url"), (QStringList{
                                         QStringLiteral("http://fmn.rrimg.com/v5.jpg"),
                                         QStringLiteral("http://fmn.rrimg.com/v4.jpg"),
                                         QStringLiteral("http://fmn.rrimg.com/l3.jpg"), // no extra-large address
                                         QStringLiteral("http://fmn.rrimg.com/v2.jpg"),
                                         QStringLiteral("http://fmn.rrimg.com/v1.jpg"),
                                         QStringLiteral("http://fmn.rrimg.com/w9.jpg"),
                                     }));
    ASSERT_EQ(photos.size(), 6);
    EXPECT_TRUE(Field(photos, 0, "file").contains(QStringLiteral("随手拍/五")));
    EXPECT_TRUE(Field(photos, 2, "file").contains(QStringLiteral("随手拍/随手拍"))); // no title: the album's name
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 6);

    EXPECT_EQ(Requests(kPhotoHost, QStringLiteral("/photo/1001/photo-3005")).size(), 1);
    EXPECT_EQ(Requests(kPhotoHost, QStringLiteral("/photo/1001/photo-3003")).size(), 1);
    // v4.jpg is among the results although its own page was never requested, so it came with
    // another photo's reply. A request for photo-3004 would mean that handled positions are walked
    // again.
    EXPECT_TRUE(Requests(kPhotoHost, QStringLiteral("/photo/1001/photo-3004")).isEmpty());
    // Position 1 ends the walk, so the photo that would follow it must not be requested.
    EXPECT_TRUE(Requests(kPhotoHost, QStringLiteral("/photo/1001/photo-3000")).isEmpty());
    // The second album ends after this single viewer request.
    EXPECT_EQ(Requests(kPhotoHost, QStringLiteral("/photo/1001/photo-4004")).size(), 1);
    const QList<SimRequest> image = Requests(kImageHost, QStringLiteral("/v5.jpg"));
    ASSERT_EQ(image.size(), 1);
    EXPECT_EQ(image.at(0).Header("Referer"), "http://photo.renren.com/photo/1001/photo-3005?ref=viewer");
}

TEST_F(Renren, ThePasswordQuestion)
{
    const QString question = Msg(Text::kAlbumPasswordAsk);
    // No: asked once for the album (not again by the viewer), nothing read.
    CliRun run = Download(QStringLiteral("4"), QStringLiteral("--no"), kXiaoming);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Strings(run.json.value(QLatin1String("messages"))).count(question), 1);
    EXPECT_TRUE(Strings(run.json.value(QLatin1String("login_urls"))).isEmpty());
    EXPECT_TRUE(run.json.value(QLatin1String("photos")).toArray().isEmpty());
    // Has to be checked before the --yes run, which may open this album.
    EXPECT_TRUE(Requests(kPhotoHost, QStringLiteral("/photo/1001/album-506")).isEmpty());

    // Yes: the album's password page in the login browser, then its photos.
    run = Download(QStringLiteral("4"), QStringLiteral("--yes"), kXiaoming);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Each run has its own report, so the count is 1 again and not 2.
    EXPECT_EQ(Strings(run.json.value(QLatin1String("messages"))).count(question), 1);
    EXPECT_EQ(Strings(run.json.value(QLatin1String("login_urls"))),
              QStringList{QStringLiteral("http://photo.renren.com/photo/1001/album-506/private")});
    const QJsonArray photos = run.json.value(QLatin1String("photos")).toArray();
    ASSERT_EQ(photos.size(), 1);
    EXPECT_EQ(Field(photos, 0, "url"), QStringLiteral("http://fmn.rrimg.com/original_lock.jpg"));
}

TEST_F(Renren, ZhanEntriesMonthByMonthAndTheirImages)
{
    const CliRun run = Download(QStringLiteral("1,2"), QStringLiteral("--no"), QStringLiteral("http://zhan.renren.com/lvxing"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("sub_type")).toInt(), 10);
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("旅行小站/"));
    // Without a tag in the address there is no subfolder; the tag test below expects one.
    EXPECT_EQ(run.json.value(QLatin1String("sub_dir")).toString(), QString());
    const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
    EXPECT_EQ(Column(albums, "name"), (QStringList{QStringLiteral("海边"), QStringLiteral("山里"), QStringLiteral("城市")}));
    ASSERT_EQ(albums.size(), 3);
    EXPECT_EQ(Field(albums, 0, "url"), QStringLiteral("http://zhan.renren.com/lvxing?gid=8001&ajax=true"));
    // A zhan entry is listed without a number of images, which the report shows as -1 and not as
    // 0.
    EXPECT_EQ(Number(albums, 0, "count"), -1);

    QStringList pages;
    for (const SimRequest &request : Requests(kZhanHost, QStringLiteral("/archive/archiveByTime")))
        pages << request.target.mid(request.target.indexOf(u'?') + 1);
    // Each month is read from page 0 until a page adds no entry. Three entries in two months
    // therefore take four requests, page 0 and page 1 for 201305 and then the same for 201304.
    EXPECT_EQ(pages, (QStringList{QStringLiteral("site_id=777&month=201305&page=0"),
                                  QStringLiteral("site_id=777&month=201305&page=1"),
                                  QStringLiteral("site_id=777&month=201304&page=0"),
                                  QStringLiteral("site_id=777&month=201304&page=1")}));

    // Entry 1 by its photo blocks (data-src before src), entry 2 by its
    // images; nothing outside the entry's body.
    const QJsonArray photos = run.json.value(QLatin1String("photos")).toArray();
    // Only entries 1 and 2 were chosen, so no image of the third one may appear.
    EXPECT_EQ(Column(photos, "url"), (QStringList{QStringLiteral("http://fmn.rrimg.com/z1.jpg"),
                                                  QStringLiteral("http://fmn.rrimg.com/z2.jpg"),
                                                  QStringLiteral("http://fmn.rrimg.com/z3.jpg"),
                                                  QStringLiteral("http://fmn.rrimg.com/z4.jpg")}));
    const QList<SimRequest> image = Requests(kImageHost, QStringLiteral("/z3.jpg"));
    ASSERT_EQ(image.size(), 1);
    // The Referer is the address of the entry that holds the image: z3 belongs to the second
    // entry, hence gid=8002.
    EXPECT_EQ(image.at(0).Header("Referer"), "http://zhan.renren.com/lvxing?gid=8002&ajax=true");
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 4);
}

TEST_F(Renren, ZhanEntriesOfOneTag)
{
    const CliRun run = List(QStringLiteral("http://zhan.renren.com/lvxing?tagId=55&from=home"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The folder takes the tag's name, not the number 55 from the address.
    EXPECT_EQ(run.json.value(QLatin1String("sub_dir")).toString(), QStringLiteral("美食/"));
    const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
    ASSERT_EQ(albums.size(), 1);
    EXPECT_EQ(Field(albums, 0, "name"), QStringLiteral("火锅"));
    // The entry's address is built from the site and the gid alone; tagId and from are not carried
    // over.
    EXPECT_EQ(Field(albums, 0, "url"), QStringLiteral("http://zhan.renren.com/lvxing?gid=8101&ajax=true"));
    QStringList pages;
    for (const SimRequest &request : Requests(kZhanHost, QStringLiteral("/archive/archiveByTag")))
        pages << request.target.mid(request.target.indexOf(u'?') + 1);
    EXPECT_EQ(pages, (QStringList{QStringLiteral("site_id=777&tag_id=55&page=0"),
                                  QStringLiteral("site_id=777&tag_id=55&page=1")}));
    // The match is on the whole path, so the archiveByTag requests above do not count here. One
    // tag is read without the plain archive page.
    EXPECT_TRUE(Requests(kZhanHost, QStringLiteral("/archive")).isEmpty());
}

TEST_F(Renren, AZhanThatListsNothingShowsTheLoginMessage)
{
    const CliRun run = List(QStringLiteral("http://zhan.renren.com/closed"));
    EXPECT_TRUE(run.json.value(QLatin1String("albums")).toArray().isEmpty());
    // The HTTP status is a second line of the same message, so the list still has one element.
    EXPECT_EQ(Strings(run.json.value(QLatin1String("messages"))), QStringList{Msg(Text::kRenrenZhanEmpty) + QStringLiteral("\nHTTP 404")});
}

// Names that climb out of the folder, control characters, a name of 1,000
// characters, counts that are no numbers or overflow, photo addresses that
// are no web addresses: only the web photo is written, inside the save folder.
TEST_F(Renren, HostilePagesStayInsideTheSaveFolder)
{
    // The save folder lies two levels below the temporary one, so a file that climbs out by one or
    // two levels still lands where the listing below finds it.
    const QString saveDir = save.path() + QStringLiteral("/inner/save");
    // Calls Run directly because Download fixes the save folder and always passes an album choice;
    // here no choice is given.
    const CliRun run = Run({QStringLiteral("download"), QStringLiteral("--site"), QStringLiteral("renren"),
                            QStringLiteral("--json"), QStringLiteral("--no"), QStringLiteral("--save"), saveDir,
                            QStringLiteral("http://www.renren.com/1004/profile")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
    ASSERT_EQ(albums.size(), 3);
    // An overflowing count is held at the largest int and does not wrap to a negative number; the
    // two counts below fall back to 0.
    EXPECT_EQ(Number(albums, 0, "count"), INT_MAX);
    EXPECT_EQ(Number(albums, 1, "count"), 0);
    EXPECT_EQ(Number(albums, 2, "count"), 0);
    // The name of 1,000 characters is cut to 80 at most, already in the report and not only in the
    // file name.
    EXPECT_LE(Field(albums, 1, "name").size(), 80);

    const QJsonArray photos = run.json.value(QLatin1String("photos")).toArray();
    ASSERT_EQ(photos.size(), 1);
    EXPECT_EQ(Field(photos, 0, "url"), QStringLiteral("http://fmn.rrimg.com/original_ok.jpg"));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 1);
    const QStringList written = FilesBelow(save.path());
    ASSERT_EQ(written.size(), 2) << written.join(u'\n').toStdString(); // the photo and the album's history
    // The listed paths are relative to the outer temporary folder, so the prefix inner/save/ shows
    // that a file stayed inside the chosen one.
    for (const QString &path : written)
        EXPECT_TRUE(path.startsWith(QStringLiteral("inner/save/"))) << path.toStdString();
}
