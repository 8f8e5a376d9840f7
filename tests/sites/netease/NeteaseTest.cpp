// NetEase albums and the NetEase photo community end to end through
// sorvane-cli against the site simulator: the album-list script with its
// access values and default covers, the album-data call in its three forms,
// the verification question, the community's pages and the photo list
// between its markers, and hostile pages.

#include "support/SiteHarness.h"

#include "support/JsonReport.h"

#include "core/AlbumRecord.h"
#include "core/Messages.h"
#include "sites/social/Netease.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

// The simulator is loaded under this name, while the tests choose the reader with the --site
// argument, so one simulated site serves both "netease" and "neteasepp" runs.
constexpr char kSite[] = "netease";
// The account is part of the path, so calls made for a user other than alice are not counted by
// DataCalls().
constexpr char kDataPath[] = "/photo/alice/dwr/call/plaincall/AlbumBean.getAlbumData.dwr";
// The opening of the query shared by every expected album-data call. It stops right after
// "c0-param0=", so a test appends the typed id and the remaining parameters. The text stays
// percent-encoded because it is compared with the raw request target, which pins the escaping and
// the parameter order as well as the values.
constexpr char kCallHead[] = "callCount=1&scriptSessionId=%24%7BscriptSessionId%7D187&c0-scriptName=AlbumBean"
                             "&c0-methodName=getAlbumData&c0-id=0&c0-param0=";

// Each test gets a new fixture, and so two empty folders and its own call to UseSite. A test makes
// one CLI run, then compares the JSON it printed with the requests the simulator recorded and the
// files on disk.
class Netease : public ::testing::Test
{
protected:
    void SetUp() override { site = &UseSite(QLatin1String(kSite)); }

    CliRun Run(const QStringList &args) { return RunCli(*site, work.path(), args); }

    CliRun List(const QString &siteName, const QString &input)
    {
        return Run({QStringLiteral("list"), QStringLiteral("--site"), siteName, QStringLiteral("--json"), input});
    }

    // The answer is itself a command-line switch, "--yes" or "--no", and replies to any question
    // the run asks. Albums are numbered from 1 in list order, so "4" picks the entry at index 3 of
    // the listing.
    CliRun Download(const QString &siteName, const QString &albums, const QString &answer, const QString &input)
    {
        return Run({QStringLiteral("download"), QStringLiteral("--site"), siteName, QStringLiteral("--json"), answer,
                    QStringLiteral("--albums"), albums, QStringLiteral("--save"), save.path(), input});
    }

    // Returns the calls in the order they were made. A download lists the albums first, so the
    // calls of the listing come before those made while reading an album, and last() is the newest
    // one.
    QList<SimRequest> DataCalls() const
    {
        return RequestsTo(*site, QStringLiteral("photo.163.com"), QLatin1String(kDataPath));
    }

    // Both folders are deleted with the fixture, so what was written has to be checked inside the
    // test body.
    QTemporaryDir work;
    QTemporaryDir save;
    // Points at the simulator UseSite returned; the fixture does not delete it.
    SiteSimulator *site = nullptr;
};

const QString kAlice = QStringLiteral("http://photo.163.com/alice/");

} // namespace

// Digits before the first slash become the number after "img", and a "/photo/" anywhere in the
// rest selects bimg.126.net instead of ph.126.net. So "3/a/photo/b.jpg" splits into 3 and
// /a/photo/b.jpg and gives img3.bimg.126.net/a/photo/b.jpg. An empty path gives an empty address,
// not a bare host.
TEST(NeteaseImageAddress, ServerNumberAndDomainComeFromThePath)
{
    const struct {
        const char *path;
        const char *address;
    } cases[] = {
        {"12/photo/abc.jpg", "http://img12.bimg.126.net/photo/abc.jpg"},
        {"12/abc.jpg", "http://img12.ph.126.net/abc.jpg"},
        {"/photo/abc.jpg", "http://img.bimg.126.net/photo/abc.jpg"},
        {"/abc.jpg", "http://img.ph.126.net/abc.jpg"},
        {"3/a/photo/b.jpg", "http://img3.bimg.126.net/a/photo/b.jpg"},
        // No server number and no slash: the path still follows a slash.
        {"abc.jpg", "http://img.ph.126.net/abc.jpg"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NeteaseImageAddress(QString::fromUtf8(c.path)), QString::fromUtf8(c.address)) << c.path;
}

TEST_F(Netease, ListsTheScriptsAlbumsWithTheirAccessAndCovers)
{
    const CliRun run = List(QStringLiteral("netease"), kAlice);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("alice/"));
    // The failed album-data call and the album without an id stay silent while listing; a message
    // about such an album belongs to the download.
    EXPECT_TRUE(Strings(run.json.value(QLatin1String("messages"))).isEmpty());

    // The url column holds the script's address, without a scheme, when it is known, otherwise the
    // bare album id, otherwise nothing. A later download depends on this difference to know
    // whether it must first ask for the script.
    const struct {
        const char *name, *url, *cover;
        int count;
        quint32 flags;
    } expected[] = {
        {"春天的花", "s1.ph.126.net/alice/a101.js", "http://img12.bimg.126.net/photo/c101.jpg", 3, 0},
        {"旧脚本", "s1.ph.126.net/alice/a102.js", "http://img12.ph.126.net/c102.jpg", 2, 0},
        // Access 8: the question image and no album-data call.
        {"问答相册", "103", "http://photo.163.com/image/default/fwxqa.gif", 2, ALBUM_ENCRYPTED},
        // Access 4 without a cover; the album-data call named no script.
        {"好友相册", "104", "http://photo.163.com/image/default/fwxhy.gif", 3, ALBUM_FRIENDS},
        // Any other access value: the password image replaces the cover; the
        // album-data call named the script.
        {"密码相册", "s1.ph.126.net/alice/a105.js", "http://photo.163.com/photo/image/default/fwxmm.gif", 7,
         ALBUM_ENCRYPTED},
        // Access 2; the album-data call failed, the id stays.
        {"私密相册", "106", "http://img.bimg.126.net/photo/c106.jpg", 4, ALBUM_PRIVATE},
        // Neither script nor id; a count of 0.
        {"无名", "", "http://photo.163.com/image/default/none160.gif", 0, 0},
    };
    const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
    // This must stop the test on a mismatch, since the loop indexes expected[] by the number of
    // albums received. The cast keeps both sides of the comparison signed.
    ASSERT_EQ(albums.size(), qsizetype(std::size(expected)));
    for (int i = 0; i < albums.size(); ++i) {
        const auto &e = expected[i];
        EXPECT_EQ(Field(albums, i, "name"), QString::fromUtf8(e.name)) << i;
        EXPECT_EQ(Field(albums, i, "url"), QString::fromUtf8(e.url)) << i;
        EXPECT_EQ(Field(albums, i, "cover"), QString::fromUtf8(e.cover)) << i;
        EXPECT_EQ(Number(albums, i, "count"), e.count) << i;
        // The JSON carries the access flags as text, so the expected flags go through NotesText
        // before they are compared.
        EXPECT_EQ(Field(albums, i, "notes"), NotesText(e.flags)) << i;
    }

    // One album-data call per album without a script, except access 8.
    const QList<SimRequest> calls = DataCalls();
    // QueryValue gives the decoded value, hence "number:104" here against "number%3A104" in the
    // raw target below.
    QStringList ids;
    for (const SimRequest &call : calls)
        ids << QueryValue(call, QStringLiteral("c0-param0"));
    // 101 and 102 already had a script and 103 has access 8, so none of them is asked about. The
    // last entry is the nameless album: its missing id does not prevent the call, which goes out
    // with an empty number.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("number:104"), QStringLiteral("number:105"),
                                QStringLiteral("number:106"), QStringLiteral("number:")}));
    // Index 1 is album 105. While listing, the id and c0-param3 are sent as numbers and c0-param2
    // is an empty string; the two download forms differ from this in exactly those types and
    // values.
    EXPECT_EQ(calls.at(1).target, QLatin1String(kDataPath) + u'?' + QLatin1String(kCallHead)
                                      + QStringLiteral("number%3A105&c0-param1=string%3A&c0-param2=string%3A"
                                                       "&c0-param3=number%3A24881696&c0-param4=boolean%3Afalse"
                                                       "&batchId=530377"));
    const QList<SimRequest> home = RequestsTo(*site, QStringLiteral("photo.163.com"), QStringLiteral("/alice/"));
    ASSERT_EQ(home.size(), 1);
    EXPECT_EQ(home.at(0).Header("Accept-Encoding"), "gzip, deflate");
}

TEST_F(Netease, DownloadReadsTheScriptsAndAsksAboutHiddenAlbums)
{
    const CliRun run = Download(QStringLiteral("netease"), QStringLiteral("1,2,3,7"), QStringLiteral("--no"), kAlice);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QJsonArray photos = run.json.value(QLatin1String("photos")).toArray();
    const QStringList urls = {
        // The full-size image, else the middle, else the small image.
        QStringLiteral("http://img3.bimg.126.net/photo/o1.jpg"),
        QStringLiteral("http://img5.ph.126.net/m2.jpg"),
        QStringLiteral("http://img.bimg.126.net/photo/s3.jpg"),
        // The stale script: the album-data call named the current one.
        QStringLiteral("http://img9.ph.126.net/n1.jpg"),
    };
    ASSERT_EQ(photos.size(), urls.size());
    for (int i = 0; i < photos.size(); ++i)
        EXPECT_EQ(Field(photos, i, "url"), urls.at(i)) << i;
    EXPECT_TRUE(Field(photos, 0, "file").startsWith(QStringLiteral("alice/春天的花/第一张")));
    EXPECT_EQ(Landed(save.path(), Field(photos, 1, "file")), QStringLiteral("photo two"));
    EXPECT_EQ(Landed(save.path(), Field(photos, 3, "file")), QStringLiteral("moved photo"));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 4);

    // The stale script was asked for by the album's id, as a string.
    const QList<SimRequest> calls = DataCalls();
    ASSERT_EQ(calls.size(), 5); // four while listing, one for the stale script
    EXPECT_TRUE(calls.last().target.endsWith(
        QLatin1String(kCallHead)
        + QStringLiteral("string%3A102&c0-param1=string%3A&c0-param2=string%3A&c0-param3=number%3A24881696"
                         "&c0-param4=boolean%3Afalse&batchId=530377")))
        << calls.last().target.toStdString();

    // The access-8 album was asked about (No: nothing more), the album
    // without an id has the non-public message.
    const QStringList messages = Strings(run.json.value(QLatin1String("messages")));
    EXPECT_EQ(messages.count(Msg(Text::kPrivateAlbumVerifyAsk)), 1);
    EXPECT_EQ(messages.count(Msg(Text::kNeteaseNotPublic)), 1);
    EXPECT_TRUE(Strings(run.json.value(QLatin1String("login_urls"))).isEmpty());
}

// Album 104 had no script after listing, so its photo can only come from a second album-data call,
// made once the question is answered with Yes.
TEST_F(Netease, VerifyingAHiddenAlbumOpensItsPageThenReadsIt)
{
    const CliRun run = Download(QStringLiteral("netease"), QStringLiteral("4"), QStringLiteral("--yes"), kAlice);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The opened page is built from the account and the album id; comparing the whole list also
    // proves that it was opened only once.
    EXPECT_EQ(Strings(run.json.value(QLatin1String("login_urls"))),
              QStringList{QStringLiteral("http://photo.163.com/alice/list/#aid=104&m=1&p=1")});
    const QJsonArray photos = run.json.value(QLatin1String("photos")).toArray();
    ASSERT_EQ(photos.size(), 1);
    EXPECT_EQ(Field(photos, 0, "url"), QStringLiteral("http://img4.ph.126.net/f1.jpg"));
    EXPECT_EQ(Landed(save.path(), Field(photos, 0, "file")), QStringLiteral("friends photo"));
    // After verification the id is still a number, but c0-param2 becomes "fromblog" and c0-param3
    // changes from a number to a string.
    EXPECT_TRUE(DataCalls().last().target.endsWith(
        QLatin1String(kCallHead)
        + QStringLiteral("number%3A104&c0-param1=string%3A&c0-param2=string%3Afromblog&c0-param3=string%3A24881696"
                         "&c0-param4=boolean%3Afalse&batchId=530377")));
}

// The input is a blog address, so the account has to be found in the page before the album page
// can be requested. That page is asked for once, as /bob without a closing slash.
TEST_F(Netease, TheOlderAccountMarkerAndTheAlbumPageOfTheAccount)
{
    const CliRun run = List(QStringLiteral("netease"), QStringLiteral("http://bob.blog.163.com/"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
    ASSERT_EQ(albums.size(), 1);
    EXPECT_EQ(Field(albums, 0, "name"), QStringLiteral("鲍勃的相册"));
    EXPECT_EQ(Field(albums, 0, "cover"), QString());
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("bob/"));
    EXPECT_EQ(RequestsTo(*site, QStringLiteral("photo.163.com"), QStringLiteral("/bob")).size(), 1);
}

TEST_F(Netease, APageWithoutAnAccountShowsTheAddressMessage)
{
    const CliRun run = List(QStringLiteral("netease"), QStringLiteral("http://photo.163.com/nobody/"));
    EXPECT_TRUE(run.json.value(QLatin1String("albums")).toArray().isEmpty());
    // Comparing the whole list means that this message must be the only one.
    EXPECT_EQ(Strings(run.json.value(QLatin1String("messages"))), QStringList{Msg(Text::kNeteaseBadAddress)});
}

// The input has no closing slash, yet the pages are requested below /carol/. Page 1 has a next
// link and page 2 has none, so exactly two requests gather the three albums.
TEST_F(Netease, CommunityUserAlbumsPageByPageWhileThereIsANextLink)
{
    const CliRun run = List(QStringLiteral("neteasepp"), QStringLiteral("http://pp.163.com/carol"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("摄影师卡罗尔/"));
    const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
    ASSERT_EQ(albums.size(), 3);
    EXPECT_EQ(Field(albums, 0, "name"), QStringLiteral("山水"));
    EXPECT_EQ(Field(albums, 0, "url"), QStringLiteral("http://pp.163.com/carol/pp/11.html"));
    EXPECT_EQ(Field(albums, 0, "cover"), QStringLiteral("http://img1.ph.126.net/pc11.jpg"));
    EXPECT_EQ(Number(albums, 0, "count"), 36);
    EXPECT_EQ(Field(albums, 2, "name"), QStringLiteral("城市"));
    EXPECT_EQ(Number(albums, 2, "count"), 5);

    const QList<SimRequest> pages = RequestsTo(*site, QStringLiteral("pp.163.com"), QStringLiteral("/carol/"));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.at(0).target, QStringLiteral("/carol/?page=1"));
    EXPECT_EQ(pages.at(1).target, QStringLiteral("/carol/?page=2"));
}

// The site given is "netease", so the community reader must be picked from the address alone,
// which shows as sub_type 1. The named page is read by itself.
TEST_F(Netease, CommunityAddressListsOnePageAndThePhotosBetweenTheMarkers)
{
    const QString input = QStringLiteral("http://pp.163.com/carol/list.html");
    const CliRun run = Download(QStringLiteral("netease"), QStringLiteral("1"), QStringLiteral("--no"), input);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("sub_type")).toInt(), 1);
    EXPECT_EQ(run.json.value(QLatin1String("albums")).toArray().size(), 2);
    // The path is matched without its query, so this proves that no /carol/?page=N was requested;
    // list.html is a different path and does not count.
    EXPECT_TRUE(RequestsTo(*site, QStringLiteral("pp.163.com"), QStringLiteral("/carol/")).isEmpty());

    // Only the list after the last "window.picList" and before "photoidsList".
    const QJsonArray photos = run.json.value(QLatin1String("photos")).toArray();
    ASSERT_EQ(photos.size(), 2);
    EXPECT_EQ(Field(photos, 0, "url"), QStringLiteral("http://img2.ph.126.net/p1.jpg"));
    EXPECT_EQ(Field(photos, 1, "url"), QStringLiteral("http://img2.ph.126.net/p2.jpg"));
    EXPECT_TRUE(Field(photos, 0, "file").contains(QStringLiteral("山水/山")));
    EXPECT_EQ(Landed(save.path(), Field(photos, 1, "file")), QStringLiteral("water"));
}

TEST_F(Netease, ACommunityPageThatRepeatsItsNextLinkEndsTheList)
{
    const CliRun run = List(QStringLiteral("neteasepp"), QStringLiteral("http://pp.163.com/loop"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QLatin1String("albums")).toArray().size(), 2);
    // The second request is needed, because the repeat can only be noticed once that page has
    // arrived. A third would mean that the reader keeps following the same link.
    EXPECT_EQ(RequestsTo(*site, QStringLiteral("pp.163.com"), QStringLiteral("/loop/")).size(), 2);
}

// Names that climb out of the folder, control characters, a name of 1,000
// characters, counts that are no numbers or overflow, and photo addresses
// that are no web addresses: the albums are listed, only the web photo is
// written, and only inside the save folder.
TEST_F(Netease, HostilePagesStayInsideTheSaveFolder)
{
    // The save folder lies two levels below the temporary root, so a name that climbs one or two
    // levels still lands where FilesBelow(root) finds it. The Download helper saves straight into
    // the root, so the arguments are spelled out here.
    const QString root = save.path();
    const QString saveDir = root + QStringLiteral("/inner/save");
    const CliRun run = Run({QStringLiteral("download"), QStringLiteral("--site"), QStringLiteral("neteasepp"),
                            QStringLiteral("--json"), QStringLiteral("--no"), QStringLiteral("--save"), saveDir,
                            QStringLiteral("http://pp.163.com/mallory")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray albums = run.json.value(QLatin1String("albums")).toArray();
    ASSERT_EQ(albums.size(), 2);
    // A count too large for an int is held at INT_MAX instead of wrapping round, and one that is
    // no number reads as 0.
    EXPECT_EQ(Number(albums, 0, "count"), INT_MAX);
    EXPECT_EQ(Number(albums, 1, "count"), 0);
    // The limit is in UTF-16 units, as QString::size() counts them, and applies to the name
    // already in the listing, before any path is built from it.
    EXPECT_LE(Field(albums, 1, "name").size(), 80);

    const QJsonArray photos = run.json.value(QLatin1String("photos")).toArray();
    // The other addresses are dropped before the photo list is made; they do not appear there as
    // failed downloads.
    ASSERT_EQ(photos.size(), 1);
    EXPECT_EQ(Field(photos, 0, "url"), QStringLiteral("http://img2.ph.126.net/ok.jpg"));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 1);

    // Everything written lies below the save folder.
    const QStringList written = FilesBelow(root);
    // The exact number also keeps the loop below from passing on an empty list.
    ASSERT_EQ(written.size(), 2) << written.join(u'\n').toStdString(); // the photo and the album's history
    for (const QString &path : written)
        EXPECT_TRUE(path.startsWith(QStringLiteral("inner/save/"))) << path.toStdString();
    // The owner's folder becomes part of the save path, so its text is checked as well as the
    // places where files landed.
    EXPECT_FALSE(run.json.value(QLatin1String("owner_dir")).toString().contains(QStringLiteral("..")));
}
