// 51 end to end: the album page, the photos from an album's data view with
// the album page as Referer, and the site's "try again later" replies: asked
// again in either encoding, shown when they do not end, and never waited out
// once the user stops.

#include "CommunityRun.h"

#include "core/VantrelCore.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

const QString kHome = QStringLiteral("home.51.com");
const QString kInput = QStringLiteral("http://home.51.com/alice51");

class Site51 : public CommunityRun
{
protected:
    void SetUp() override { Use("51"); }
};

} // namespace

TEST_F(Site51, ListsTheAlbumsOfTheUsersPhotoPage)
{
    const CliRun run = List("51", kInput);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The side bar before the album list is no album; a nameless one is skipped.
    EXPECT_EQ(AlbumNames(run), (QStringList{QStringLiteral("春天"), QStringLiteral("忙碌")}));
    const QJsonObject first = Album(run, 0);
    EXPECT_EQ(first.value(QLatin1String("url")).toString(), QStringLiteral("/alice51/photo/album/5101"));
    EXPECT_EQ(first.value(QLatin1String("cover")).toString(), QStringLiteral("http://img.51img1.com/cover/5101.jpg"));
    EXPECT_EQ(first.value(QLatin1String("count")).toInt(), 2);
    EXPECT_EQ(Album(run, 1).value(QLatin1String("count")).toInt(), 0);
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("alice51/"));
    const QList<SimRequest> requests = RequestsTo(*site, kHome, QStringLiteral("/alice51/photo"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Header("Accept-Encoding"), "gzip, deflate");
}

// The data view first asks to wait in UTF-8, then in GBK, then answers: the
// photos come from the third reply, ten seconds after each refusal.
TEST_F(Site51, AsksAgainWhileTheDataViewSaysToWaitInEitherEncoding)
{
    NameByDescription(8);
    const CliRun run = Download("51", kInput, QStringLiteral("1"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(Messages(run).isEmpty()) << Messages(run).join(u'|').toStdString();
    EXPECT_EQ(Queried(kHome, QStringLiteral("/alice51/photo/getdataview/"), QStringLiteral("id")),
              (QStringList{QStringLiteral("880101"), QStringLiteral("880101"), QStringLiteral("880101")}));
    // Escaped slashes and \u escapes decoded; a nameless photo takes the album's name.
    EXPECT_EQ(PhotoUrls(run), (QStringList{QStringLiteral("http://img.51img1.com/big/1.jpg"),
                                           QStringLiteral("http://img.51img1.com/big/2.jpg")}));
    EXPECT_EQ(PhotoFiles(run), (QStringList{QStringLiteral("alice51/春天/湖边.jpg"), QStringLiteral("alice51/春天/春天.jpg")}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 2);
    // The album page is asked for as the album's link makes it; the Referer
    // names it without the doubled slash.
    ASSERT_EQ(RequestsTo(*site, kHome, QStringLiteral("//alice51/photo/album/5101")).size(), 1);
    for (const char *photo : {"/big/1.jpg", "/big/2.jpg"}) {
        const QList<SimRequest> requests = RequestsTo(*site, QStringLiteral("img.51img1.com"), QLatin1String(photo));
        ASSERT_EQ(requests.size(), 1) << photo;
        EXPECT_EQ(requests[0].Header("Referer"), "http://home.51.com/alice51/photo/album/5101");
    }
}

TEST_F(Site51, AReplyThatKeepsSayingToWaitIsShownUnchanged)
{
    const CliRun run = Download("51", kInput, QStringLiteral("2"));
    EXPECT_EQ(Messages(run), QStringList{QStringLiteral("<html><body><p>系统繁忙，请稍候再试</p></body></html>\n")});
    EXPECT_EQ(RequestsTo(*site, kHome, QStringLiteral("/alice51/photo/getdataview/")).size(), 3);
    EXPECT_TRUE(PhotoUrls(run).isEmpty());
}

// The user stops the list while it waits to ask again: it ends at once,
// not after the ten seconds.
TEST_F(Site51, AStopEndsTheWaitAtOnce)
{
    TestCore test;
    test.core->m_strInput.set(QStringLiteral("http://home.51.com/busy51"));
    test.core->m_nSiteSelection = 8;
    test.core->OnGetListButton();
    const QDeadlineTimer firstReply(30000);
    while (RequestsTo(*site, kHome, QStringLiteral("/busy51/photo")).isEmpty() && !firstReply.hasExpired())
        QThread::msleep(10);
    test.core->OnGetListButton(); // "stop"
    EXPECT_TRUE(test.core->WaitIdle(8000));
    EXPECT_EQ(RequestsTo(*site, kHome, QStringLiteral("/busy51/photo")).size(), 1);
    EXPECT_TRUE(test.core->m_vecPerList.IsEmpty());
}
