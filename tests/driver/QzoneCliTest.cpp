// Qzone end to end through sorvane-cli against the site simulator: the route
// reply, both album-list services, the reply checks, the questions, the
// photo addresses and their fall-backs, and the requests the site saw.

#include "DriverTestSupport.h"
#include "support/JsonReport.h"
#include "support/WriteFile.h"

#include "core/Messages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Each test gets a reset simulator and a directory of its own. Commands run within one test share
// that directory, so whatever the first one stores there is what the next one finds.
class QzoneCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetQzoneSite();
        // A fatal failure in SetUp keeps the test body from running, so no test works without its
        // directory. The check comes before the cookie file is written into it.
        ASSERT_TRUE(dir.isValid());
        cookies = WriteQzoneCookieFile(dir.path());
    }

    // The cookie option goes in front of the command word. A test that needs another cookie file,
    // or none, has to call RunCli itself.
    CliRun Run(const QStringList &args)
    {
        return RunCli(dir.path(), QStringList{QStringLiteral("--cookies"), cookies} + args);
    }

    QTemporaryDir dir;
    QString cookies;
};

// Takes the text after the first question mark and returns the decoded value of one parameter. For
// "/x?uin=5" the mark is at index 2, the query is "uin=5" and "uin" gives "5". A parameter that is
// absent gives an empty string, and of a repeated one the first value is returned.
QString Query(const SimRequest &request, const char *name)
{
    return QUrlQuery(request.target.mid(request.target.indexOf(u'?') + 1)).queryItemValue(QLatin1String(name));
}

// One expected row of the report's "albums" array. The texts are UTF-8 literals, and an album
// without an access note has empty notes rather than a null pointer.
struct Album {
    const char *name;
    const char *url;
    int count;
    const char *notes;
};

// Compares the whole list in order, so an extra, missing or moved album fails. The size check is
// fatal only for this helper: it returns early, and the calling test carries on with its next
// line.
void ExpectAlbums(const QJsonObject &json, std::initializer_list<Album> expected)
{
    const QJsonArray albums = json.value(QLatin1String("albums")).toArray();
    ASSERT_EQ(albums.size(), qsizetype(expected.size()));
    // Album numbers start at 1 and array positions at 0, so number 1 is read from position 0. The
    // number is also printed with each mismatch to show which row differs.
    int no = 1;
    for (const Album &a : expected) {
        const QJsonObject got = albums.at(no - 1).toObject();
        EXPECT_EQ(got.value(QLatin1String("no")).toInt(), no);
        EXPECT_EQ(got.value(QLatin1String("name")).toString(), QString::fromUtf8(a.name)) << no;
        EXPECT_EQ(got.value(QLatin1String("url")).toString(), QString::fromUtf8(a.url)) << no;
        EXPECT_EQ(got.value(QLatin1String("count")).toInt(), a.count) << no;
        EXPECT_EQ(got.value(QLatin1String("notes")).toString(), QString::fromUtf8(a.notes)) << no;
        ++no;
    }
}

// Followed by the owner's number, this is both the Referer the requests must carry and the login
// page that is opened.
const char kHome[] = "http://user.qzone.qq.com/";

} // namespace

TEST_F(QzoneCli, ListReadsTheDefaultRouteEntryAndEveryAlbumField)
{
    const CliRun run = Run({QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("10001")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject &json = run.json;
    EXPECT_EQ(json.value(QLatin1String("site")).toInt(), 0);
    EXPECT_EQ(json.value(QLatin1String("sub_type")).toInt(), 0);
    EXPECT_EQ(json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("10001/"));
    // The count in the status is that of the albums kept, so the nameless one is not among the 5.
    EXPECT_EQ(json.value(QLatin1String("status")).toString(), QString::asprintf(Text::kListDone, 5));
    EXPECT_TRUE(Strings(json.value(QLatin1String("messages"))).isEmpty());
    // The nameless album is skipped, a missing total counts 0, the second
    // "旅行" is told apart, priv gives the notes.
    ExpectAlbums(json, {
        {"旅行", "idcNum=21&hostUin=10001&albumid=V1", 3, ""},
        {"家人", "idcNum=21&hostUin=10001&albumid=V3", 12, "好友可见"},
        {"加密", "idcNum=21&hostUin=10001&albumid=V4", 2, "加密相册"},
        {"私人", "idcNum=21&hostUin=10001&albumid=V5", 0, "私密相册"},
        {"旅行 (1)", "idcNum=21&hostUin=10001&albumid=V6", 7, "好友可见"},
    });
    EXPECT_EQ(json.value(QLatin1String("albums")).toArray().at(0).toObject().value(QLatin1String("cover")).toString(),
              QStringLiteral("http://b1.photo.qq.com/psb?/V1/a/cover1.jpg"));

    const QList<SimRequest> route = RequestsTo(QStringLiteral("route.store.qq.com"), QStringLiteral("/GetRoute"));
    // Fatal, because the next lines read element 0 of this list.
    ASSERT_EQ(route.size(), 1);
    EXPECT_EQ(route.at(0).Header("Referer"), QByteArray(kHome) + "10001");
    EXPECT_EQ(route.at(0).Header("Accept-Encoding"), "gzip, deflate");
    // The album list goes to the default entry's host, with the token of the
    // skey cookie.
    const QList<SimRequest> list =
        RequestsTo(QStringLiteral("xalist.photo.qq.com"), QStringLiteral("/fcgi-bin/fcg_list_album_v2"));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(Query(list.at(0), "g_tk"), QLatin1String(kQzoneToken));
    EXPECT_EQ(Query(list.at(0), "hostUin"), QStringLiteral("10001"));
    EXPECT_EQ(list.at(0).Header("Referer"), QByteArray(kHome) + "10001");
    // The newer service is a fall-back, so it must stay unasked when the older one has answered.
    EXPECT_EQ(QzoneSite().CountRequests(QStringLiteral("*"), QStringLiteral("/fcgi-bin/fcg_list_album_v3")), 0);
}

TEST_F(QzoneCli, PlainListIsOneLinePerAlbumAndTheStatus)
{
    // A full address must lead to the same albums as the bare number used in the test before.
    const CliRun run = Run({QStringLiteral("list"), QStringLiteral("https://user.qzone.qq.com/10001")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n');
    ASSERT_EQ(lines.size(), 7); // five albums, the status, the final line break
    // The fields are a four-digit number, the name, the count and the notes, parted by tabs. The
    // last tab stays even when the notes are empty, so a line splits into four fields either way.
    EXPECT_EQ(lines.at(0), QStringLiteral("0001\t旅行\t3\t"));
    EXPECT_EQ(lines.at(3), QStringLiteral("0004\t私人\t0\t私密相册"));
    EXPECT_EQ(lines.at(5), QString::asprintf(Text::kListDone, 5));
    // soft.dat keeps the input for the next run, GUI or command line.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("soft.dat"))));
}

TEST_F(QzoneCli, FailedV2ThenV3OnItsSecondAttempt)
{
    const CliRun run = Run({QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("10002")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The second attempt uses data centre 102 and the first entry's hosts.
    ExpectAlbums(run.json, {{"第二次", "idcNum=102&hostUin=10002&albumid=W1", 4, ""}});
    EXPECT_TRUE(Strings(run.json.value(QLatin1String("messages"))).isEmpty());

    // The order under test is the older service once, then the newer service on the same host,
    // then the newer service on the other host. Each step happens once, so a repeated or skipped
    // attempt shows up in these counts.
    EXPECT_EQ(RequestsTo(QStringLiteral("xalist2.photo.qq.com"), QStringLiteral("/fcgi-bin/fcg_list_album_v2")).size(), 1);
    const QList<SimRequest> first =
        RequestsTo(QStringLiteral("xalist2.photo.qq.com"), QStringLiteral("/fcgi-bin/fcg_list_album_v3"));
    const QList<SimRequest> second =
        RequestsTo(QStringLiteral("alist2.photo.qq.com"), QStringLiteral("/fcgi-bin/fcg_list_album_v3"));
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    // The data centre number changes from 35 to 102 between the two attempts. The album address
    // expected above carries 102, so it was built from the attempt that succeeded.
    EXPECT_EQ(Query(first.at(0), "idcNum"), QStringLiteral("35"));
    EXPECT_EQ(Query(second.at(0), "idcNum"), QStringLiteral("102"));
    EXPECT_EQ(Query(second.at(0), "g_tk"), QLatin1String(kQzoneToken));
    // V3 sends the Referer only.
    EXPECT_EQ(second.at(0).Header("Referer"), QByteArray(kHome) + "10002");
    EXPECT_FALSE(second.at(0).HasHeader("Accept-Encoding"));
    // The fraction ends the address; its line feed still travels, encoded.
    EXPECT_TRUE(second.at(0).target.endsWith(QStringLiteral("%0A"))) << second.at(0).target.toStdString();
}

TEST_F(QzoneCli, ThrottlingShowsTheServiceMessage)
{
    const CliRun run = Run({QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("10003")});
    // Nothing could be listed: the newer service the list falls back to
    // answers 404 here, and the command line names it.
    ASSERT_EQ(run.exitCode, 4) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("nothing could be listed: alist3.photo.qq.com: HTTP 404")))
        << run.err.toStdString();
    // Both messages must appear in this order: first the service's own text, then the empty-list
    // message with the cause of the failed fall-back on a new line.
    EXPECT_EQ(Strings(run.json.value(QLatin1String("messages"))),
              QStringList({QStringLiteral("对不起，您的操作过于频繁，请稍后再试"),
                           Msg(Text::kQzoneEmpty) + QStringLiteral("\nHTTP 404")}));
    EXPECT_TRUE(run.json.value(QLatin1String("albums")).toArray().isEmpty());
    // The service's text is also told on stderr, so it is seen without reading the JSON report.
    EXPECT_TRUE(run.err.contains(QStringLiteral("您的操作过于频繁")));
}

TEST_F(QzoneCli, PrivateSpaceQuestionYesOpensTheLoginPage)
{
    // Without a terminal and without --yes the answer is No.
    // Nothing is listed (the newer service answers 404 here): exit status 4.
    const CliRun list = Run({QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("10004")});
    ASSERT_EQ(list.exitCode, 4) << list.err.toStdString();
    EXPECT_EQ(Strings(list.json.value(QLatin1String("messages"))),
              QStringList({Msg(Text::kQzonePrivateAsk), Msg(Text::kQzoneEmpty) + QStringLiteral("\nHTTP 404")}));
    EXPECT_TRUE(Strings(list.json.value(QLatin1String("login_urls"))).isEmpty());

    // Both answers start from a reset site and an empty save folder. Both end with status 4,
    // because answering Yes opens the login page but lists nothing in this run.
    for (const bool yes : {true, false}) {
        ResetQzoneSite();
        QTemporaryDir save;
        const CliRun run = Run({QStringLiteral("download"), QStringLiteral("--json"),
                                yes ? QStringLiteral("--yes") : QStringLiteral("--no"), QStringLiteral("--save"),
                                save.path(), QStringLiteral("10004")});
        ASSERT_EQ(run.exitCode, 4) << run.err.toStdString();
        // Only the first message is pinned here; the question has to come before whatever the
        // failed listing reports.
        EXPECT_EQ(Strings(run.json.value(QLatin1String("messages"))).first(), Msg(Text::kQzonePrivateAsk));
        EXPECT_EQ(Strings(run.json.value(QLatin1String("login_urls"))),
                  yes ? QStringList{QLatin1String(kHome) + QStringLiteral("10004")} : QStringList());
        // Comparing with the flag checks both directions: the address is printed after Yes and
        // must be absent after No.
        EXPECT_EQ(run.err.contains(QLatin1String(kHome) + QStringLiteral("10004")), yes);
        EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 0);
    }
}

TEST_F(QzoneCli, DownloadFetchesMainAddressesThenFallBacks)
{
    QTemporaryDir save;
    // Album 1 is open and album 3 is the encrypted one, so a single run covers both a download and
    // a skip. The --no option answers the password question.
    const CliRun run = Run({QStringLiteral("download"), QStringLiteral("--json"), QStringLiteral("--no"),
                            QStringLiteral("--albums"), QStringLiteral("1,3"), QStringLiteral("--save"), save.path(),
                            QStringLiteral("10001")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QJsonArray photos = run.json.value(QLatin1String("photos")).toArray();
    ASSERT_EQ(photos.size(), 3);
    // The report gives the main address and the fall-back in one string, parted by a line break.
    // The third photo has no main address, so its fall-back stands alone.
    const char *urls[] = {
        "http://r1.photo.qq.com/psb?/V1/p1.jpg\r\nhttp://b1.photo.qq.com/b/p1.jpg",
        "http://o2.photo.qq.com/r/p2.jpg\r\nhttp://b1.photo.qq.com/b/p2.jpg",
        "http://b1.photo.qq.com/b/p3.jpg",
    };
    // Each body tells which address delivered the file. The second one must be the preview's text,
    // since its main address has nothing to give.
    const char *bodies[] = {"photo one", "photo two, the preview", "photo three"};
    // The "file" value is relative to the save folder and starts with the owner's and the album's
    // folder, so it is resolved against that folder before opening.
    for (int i = 0; i < 3; ++i) {
        const QJsonObject photo = photos.at(i).toObject();
        EXPECT_EQ(photo.value(QLatin1String("album")).toInt(), 1);
        EXPECT_EQ(photo.value(QLatin1String("url")).toString(), QLatin1String(urls[i]));
        const QString file = photo.value(QLatin1String("file")).toString();
        EXPECT_TRUE(file.startsWith(QStringLiteral("10001/旅行/"))) << file.toStdString();
        QFile landed(QDir(save.path()).filePath(file));
        ASSERT_TRUE(landed.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(landed.readAll(), QByteArray(bodies[i]));
    }
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 3);
    // The photo named by its "name", the next by its "desc" (the name is blank).
    EXPECT_TRUE(photos.at(0).toObject().value(QLatin1String("file")).toString().contains(QStringLiteral("海边")));
    EXPECT_TRUE(photos.at(1).toObject().value(QLatin1String("file")).toString().contains(QStringLiteral("山顶")));

    // The raw upload's "/r/" copy is missing: its preview was fetched next.
    EXPECT_GE(QzoneSite().CountRequests(QStringLiteral("o2.photo.qq.com"), QStringLiteral("/r/p2.jpg")), 1);
    EXPECT_EQ(QzoneSite().CountRequests(QStringLiteral("b1.photo.qq.com"), QStringLiteral("/b/p2.jpg")), 1);
    // The first photo's main address worked, so its fall-back must not be requested.
    EXPECT_EQ(QzoneSite().CountRequests(QStringLiteral("b1.photo.qq.com"), QStringLiteral("/b/p1.jpg")), 0);

    // The album-photos request: token and uin from the cookies, the album
    // id renamed, the Referer from the input box.
    const QList<SimRequest> views =
        RequestsTo(QStringLiteral("xanu.photo.qq.com"), QStringLiteral("/cgi-bin/common/cgi_view_album_v2"));
    ASSERT_EQ(views.size(), 2); // album 1, and the password album once (answered No)
    const SimRequest &view = views.at(0);
    // The ampersands on both sides pin the whole value, so an id that merely begins with V1 would
    // not pass. The comparison is case-sensitive, which is how the next line can check that the
    // album list's spelling of the parameter is gone.
    EXPECT_TRUE(view.target.contains(QStringLiteral("&albumId=V1&"))) << view.target.toStdString();
    EXPECT_FALSE(view.target.contains(QStringLiteral("albumid=")));
    EXPECT_EQ(Query(view, "g_tk"), QLatin1String(kQzoneToken));
    // The leading zeros show that the value was taken from the cookie and not from the number
    // typed as input, which is 10001. It is compared as text because a number would lose them.
    EXPECT_EQ(Query(view, "uin"), QStringLiteral("0010001"));
    EXPECT_EQ(Query(view, "idcNum"), QStringLiteral("21"));
    EXPECT_EQ(view.Header("Referer"), QByteArray(kHome) + "10001");
    EXPECT_EQ(view.Header("Accept-Encoding"), "gzip, deflate");

    // The password album asked once and, answered No, gave nothing: it is
    // skipped, and the report, the album lines and the summary say so.
    EXPECT_TRUE(Strings(run.json.value(QLatin1String("messages"))).contains(Msg(Text::kQzonePasswordAsk)));
    EXPECT_TRUE(Strings(run.json.value(QLatin1String("login_urls"))).isEmpty());
    const QJsonArray skipped = run.json.value(QLatin1String("skipped_albums")).toArray();
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_EQ(skipped.at(0).toObject().value(QLatin1String("no")).toInt(), 3);
    EXPECT_EQ(skipped.at(0).toObject().value(QLatin1String("reason")).toString(), Msg(Text::kNoteEncrypted));
    // A skipped album is not a failure. The failed count stays 0 and the exit status checked above
    // is 0 as well.
    EXPECT_EQ(run.json.value(QLatin1String("failed")).toInt(), 0);
    // The value is compared with a JSON false instead of being read with toBool(), because a
    // missing key would also read as false there.
    EXPECT_EQ(run.json.value(QLatin1String("stopped")), QJsonValue(false));
    EXPECT_EQ(run.json.value(QLatin1String("status")).toString(), QStringLiteral("下载完毕：3张，失败0张，跳过1个相册"));
    EXPECT_TRUE(run.err.contains(QStringLiteral("0001 旅行：完成 (3/3)\n"))) << run.err.toStdString();
    // The album's name stands between these two pieces of the line and is left open here.
    EXPECT_TRUE(run.err.contains(QStringLiteral("0003 ")) && run.err.contains(QStringLiteral("：已跳过：加密相册\n")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("3 of 3 photos downloaded, 0 failed, 1 albums skipped;")))
        << run.err.toStdString();
}

TEST_F(QzoneCli, PasswordAlbumYesOpensItsPageAndAsksAgain)
{
    QTemporaryDir save;
    const CliRun run = Run({QStringLiteral("download"), QStringLiteral("--json"), QStringLiteral("--yes"),
                            QStringLiteral("--albums"), QStringLiteral("3"), QStringLiteral("--save"), save.path(),
                            QStringLiteral("10001")});
    // The command succeeds although no photo comes out of it: the album was listed, so this is not
    // the status 4 of a run that could list nothing.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Strings(run.json.value(QLatin1String("login_urls"))),
              QStringList{QLatin1String(kHome) + QStringLiteral("10001/photo/V4")});
    // The question is put once while the album is requested twice: the first request meets the
    // password, Yes opens the album's page, and the second request follows without a new question.
    EXPECT_EQ(Strings(run.json.value(QLatin1String("messages"))).count(Msg(Text::kQzonePasswordAsk)), 1);
    EXPECT_EQ(RequestsTo(QStringLiteral("xanu.photo.qq.com"), QStringLiteral("/cgi-bin/common/cgi_view_album_v2")).size(), 2);
    EXPECT_TRUE(run.json.value(QLatin1String("photos")).toArray().isEmpty());
}

TEST_F(QzoneCli, ExitStatuses)
{
    // Input that cannot be listed, and a site that does not answer, list
    // nothing: status 4 with the cause.
    struct {
        // The arguments after the cookie option, which Run adds.
        QStringList args;
        // A part of the text expected on stderr, not the whole line.
        const char *cause;
    } nothing[] = {
        {{QStringLiteral("list"), QStringLiteral("--site"), QStringLiteral("jd"), QStringLiteral("http://www.jd.com/")},
         "the input cannot be listed"},
        {{QStringLiteral("list"), QStringLiteral("")}, "the input cannot be listed"},
        {{QStringLiteral("list"), QStringLiteral("   ")}, "the input cannot be listed"},
        {{QStringLiteral("list"), QStringLiteral("--site"), QStringLiteral("19"), QStringLiteral("88886666")},
         "the input cannot be listed"},
        {{QStringLiteral("download"), QStringLiteral("--save"), dir.filePath(QStringLiteral("s")),
          QStringLiteral("99999")},
         "route.store.qq.com: HTTP 404"},
    };
    // The cases run one after another in the same directory. The checks are not fatal, so one
    // failing case does not hide the others.
    for (const auto &c : nothing) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 4) << c.args.join(u' ').toStdString() << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.cause))) << run.err.toStdString();
    }
    // The failed request of a site that does not answer is in the report.
    const CliRun silent = Run({QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("99999")});
    const QJsonArray errors = silent.json.value(QLatin1String("errors")).toArray();
    // Fatal, because the first entry is read right after it.
    ASSERT_FALSE(errors.isEmpty()) << silent.out.toStdString();
    EXPECT_EQ(errors.at(0).toObject().value(QLatin1String("host")).toString(), QStringLiteral("route.store.qq.com"));
    EXPECT_EQ(errors.at(0).toObject().value(QLatin1String("status")).toInt(), 404);
    EXPECT_EQ(errors.at(0).toObject().value(QLatin1String("error")).toString(), QStringLiteral("HTTP 404"));
    // Usage errors.
    for (const QStringList &args : {QStringList{QStringLiteral("list")},
                                    QStringList{QStringLiteral("fetch"), QStringLiteral("1")},
                                    QStringList{QStringLiteral("list"), QStringLiteral("--site"), QStringLiteral("nope"), QStringLiteral("1")},
                                    QStringList{QStringLiteral("download"), QStringLiteral("--albums"), QStringLiteral("9"), QStringLiteral("10001")}}) {
        // In turn these lack an input, name an unknown command, name an unknown site and ask for
        // album 9 of a user who has five. They all give status 2, apart from the 4 of a valid
        // command that lists nothing.
        const CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
    // A file named on the command line that cannot be read is a usage error.
    EXPECT_EQ(RunCli(dir.path(), {QStringLiteral("--cookies"), dir.filePath(QStringLiteral("missing.txt")),
                                  QStringLiteral("list"), QStringLiteral("1")}).exitCode, 2);
}

TEST_F(QzoneCli, GetListDownloadsEveryAddressOfAListFile)
{
    QTemporaryDir save;
    const QString list = dir.filePath(QStringLiteral("photos.lst"));
    // The file uses CR LF line ends and has a blank line between the first two addresses. The
    // blank line must not count as an address, which is why the summary below speaks of 3 files
    // and not 4.
    ASSERT_TRUE(WriteFile(list, "http://b1.photo.qq.com/b/p2.jpg\r\n\r\nhttp://b1.photo.qq.com/b/p3.jpg\r\n"
                                "http://b1.photo.qq.com/b/missing.jpg\r\n"));

    const CliRun run = Run({QStringLiteral("get-list"), list, QStringLiteral("--save"), save.path(),
                            QStringLiteral("--threads"), QStringLiteral("2")});
    // One address gives no file: status 3, and the summary says so.
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("2 of 3 files downloaded, 1 failed"))) << run.err.toStdString();
    // Files from a list land directly in the save folder under the last part of their address,
    // without an owner or album folder.
    EXPECT_TRUE(QFile::exists(QDir(save.path()).filePath(QStringLiteral("p2.jpg"))));
    EXPECT_TRUE(QFile::exists(QDir(save.path()).filePath(QStringLiteral("p3.jpg"))));
    // A failed address must not leave a file under its name, not even an empty one.
    EXPECT_FALSE(QFile::exists(QDir(save.path()).filePath(QStringLiteral("missing.jpg"))));
    // With two threads at work, an address must still be taken by one of them only.
    EXPECT_EQ(QzoneSite().CountRequests(QStringLiteral("b1.photo.qq.com"), QStringLiteral("/b/p3.jpg")), 1);

    // A list file that cannot be read is named; one without an address lists nothing.
    const CliRun missing = Run({QStringLiteral("get-list"), dir.filePath(QStringLiteral("none.lst")),
                                QStringLiteral("--save"), save.path()});
    // Status 2 marks a list file that cannot be read; the readable file without addresses further
    // down gives 4, like any input that lists nothing.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(dir.filePath(QStringLiteral("none.lst")))) << missing.err.toStdString();
    const QString empty = dir.filePath(QStringLiteral("empty.lst"));
    ASSERT_TRUE(WriteFile(empty, "\r\n\r\n"));
    EXPECT_EQ(Run({QStringLiteral("get-list"), empty, QStringLiteral("--save"), save.path()}).exitCode, 4);
}
