// Huaban boards end to end: the board page read once, batches after the
// last pin until the board's pin count, the gateway's busy replies, a stop
// during their pause, and a hostile board.

#include "CommunityRuns.h"

#include "core/VantrelCore.h"

#include <climits>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr char kSite[] = "huaban";
const QString kHost = QStringLiteral("huaban.com");

class Huaban : public CommunitySite
{
protected:
    void SetUp() override { Use(kSite); }
};

QString Board(int id)
{
    return QStringLiteral("/boards/%1/").arg(id);
}

} // namespace

// The first pins come from the board page the list read; the download asks
// only for the batches after them, and stops at the fifth pin of a
// five-pin board although the last batch holds more.
TEST_F(Huaban, ReadsTheBoardPageOnceThenBatchesUpToThePinCount)
{
    const CliRun run = Download(kSite, QStringLiteral("http://huaban.com/boards/1001/?md=newbn"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    EXPECT_EQ(AlbumRows(run), QStringList{QStringLiteral("Cats|5|http://huaban.com/boards/1001/|")});
    EXPECT_EQ(run.json.value(QLatin1String("owner_dir")).toString(), QStringLiteral("meowlover/"));
    EXPECT_EQ(PhotoUrls(run), (QStringList{
                                          QStringLiteral("http://img.hb.aicdn.com/k900"),
                                          QStringLiteral("http://img.hb.aicdn.com/k899"),
                                          QStringLiteral("http://hbimg.b0.upaiyun.com/k898"),
                                          QStringLiteral("http://hbimg.b0.upaiyun.com/k897"),
                                          QStringLiteral("http://img.hb.aicdn.com/k896"),
                                      }));
    EXPECT_EQ(PhotoFiles(run).first(), QStringLiteral("meowlover/Cats/cat one.jpg"));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 5);

    EXPECT_EQ(Targets(kHost, Board(1001)), (QStringList{
                                                 QStringLiteral("/boards/1001/"),
                                                 QStringLiteral("/boards/1001/?hxzmqq1s&max=899&limit=20&wfl=1"),
                                                 QStringLiteral("/boards/1001/?hxzmqq2s&max=897&limit=20&wfl=1"),
                                             }));
    const QList<SimRequest> requests = RequestsTo(*site, kHost, Board(1001));
    EXPECT_EQ(requests.at(0).Header("Accept-Encoding"), "gzip, deflate");
    for (const SimRequest &batch : requests.mid(1)) {
        EXPECT_EQ(batch.Header("Referer"), "http://huaban.com/boards/1001/");
        EXPECT_EQ(batch.Header("Accept-Encoding"), "gzip, deflate");
    }
}

// Batch 1 is busy twice and then answers; batch 2 is busy three times in a
// row, which ends the board with the two pins read. The count of busy
// replies starts again after the good one (else batch 2 would end at once).
TEST_F(Huaban, ThreeBusyGatewayRepliesInARowEndTheBoard)
{
    const CliRun run = Download(kSite, QStringLiteral("http://huaban.com/boards/1002/"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PhotoUrls(run), (QStringList{QStringLiteral("http://img.hb.aicdn.com/k20"),
                                                   QStringLiteral("http://img.hb.aicdn.com/k19")}));
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 2);
    const QString batch1 = QStringLiteral("/boards/1002/?hxzmqq1s&max=20&limit=20&wfl=1");
    const QString batch2 = QStringLiteral("/boards/1002/?hxzmqq2s&max=19&limit=20&wfl=1");
    EXPECT_EQ(Targets(kHost, Board(1002)),
              (QStringList{QStringLiteral("/boards/1002/"), batch1, batch1, batch1, batch2, batch2, batch2}));
}

// A stop while the reader waits out a busy gateway ends the download at
// once: no further request, and no four-second wait. (The bound is the
// pause itself, far above the time a stop takes.)
TEST(HuabanStop, AStopDuringTheGatewayPauseEndsAtOnce)
{
    SiteSimulator &site = UseSite(QStringLiteral("huaban"));
    TestCore t;
    t.core->m_strInput.set(QStringLiteral("http://huaban.com/boards/1003/"));
    t.core->m_nSiteSelection = 18;
    t.core->OnGetListButton(); // the list starts the download by itself

    const auto batches = [&site] {
        int n = 0;
        for (const SimRequest &r : RequestsTo(site, QStringLiteral("huaban.com"), QStringLiteral("/boards/1003/")))
            n += r.target.contains(QLatin1String("max=")) ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 3000 && batches() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(batches(), 1);
    t.core->m_byDownState = DOWN_STOP_REQUESTED;
    const bool endedInThePause = t.core->WaitIdle(3000);
    t.core->WaitIdle();
    EXPECT_TRUE(endedInThePause);
    EXPECT_EQ(batches(), 1);
}

// Names that climb out of the folder or carry control characters, a pin
// count beyond any number, a pin without an id, and a site that answers
// every batch with the same last pin: the board is listed, the files stay
// below the save folder, and the repeated cursor ends the batches.
TEST_F(Huaban, AHostileBoardStaysInsideTheSaveFolder)
{
    const CliRun run = Download(kSite, QStringLiteral("http://huaban.com/boards/1004/"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(Albums(run).size(), 1);
    const QString name = Album(run, 0).value(QLatin1String("name")).toString();
    EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.')) << name.toStdString();
    EXPECT_EQ(Album(run, 0).value(QLatin1String("count")).toInt(), INT_MAX);

    EXPECT_EQ(PhotoUrls(run), (QStringList{
                                          QStringLiteral("http://img.hb.aicdn.com/k51"),
                                          QStringLiteral("http://img.hb.aicdn.com/k49"),
                                          QStringLiteral("http://img.hb.aicdn.com/k50"),
                                          QStringLiteral("http://img.hb.aicdn.com/k50"),
                                      }));
    EXPECT_EQ(Targets(kHost, Board(1004)).size(), 3); // the board and two batches
    EXPECT_EQ(Saved().size(), 5); // four photos and the album's history file
    EXPECT_EQ(StrayFiles(), QStringList());
    EXPECT_EQ(run.json.value(QLatin1String("downloaded")).toInt(), 4);
}
