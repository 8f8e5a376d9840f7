// The thumbnail view: rows of six, the covers fetched on the thumbnail
// thread through the fetcher into the "tmp" cache, the retry of a failed
// cover, the interrupt question, and a grid destroyed under a running thread.

#include "GridFixture.h"
#include "grid/GridModel.h"

#include "SiteSimulator.h"
#include "grid/GridModel.h"

#include <QBuffer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace {

QByteArray JpegBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

SimRoute CoverRoute(const QString &path, QList<SimReply> replies)
{
    SimRoute route;
    route.path = path;
    route.replies = std::move(replies);
    return route;
}

SimReply Cover(int delayMs = 0)
{
    SimReply reply;
    reply.headers = {{"Content-Type", "image/jpeg"}};
    reply.body = JpegBytes(300, 200);
    reply.delayMs = delayMs;
    return reply;
}

SimReply NotFound()
{
    SimReply reply;
    reply.status = 404;
    reply.body = "gone";
    return reply;
}

class ThumbnailTest : public GridTest
{
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        ASSERT_TRUE(m_sim.Start());
    }
    QString Url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_sim.Port()).arg(path);
    }

    int SlowRequests() const { return m_sim.CountRequests(QStringLiteral("*"), QStringLiteral("/slow.jpg")); }

    SiteSimulator m_sim;
};

} // namespace

TEST_F(GridTest, ThumbnailRowsOfSix)
{
    for (int albums : {12, 13}) {
        SCOPED_TRACE(albums);
        m_grid->ClearAlbums();
        m_core->m_vecPerList.ClearPerList();
        AddAlbums(albums);
        ASSERT_TRUE(SwitchAndWait(true));
        EXPECT_EQ(m_grid->GridRowCount(), albums == 12 ? 2 : 3);
        EXPECT_EQ(m_grid->CellText(1, 5), QStringLiteral("12.Album 12"));
        EXPECT_EQ(m_grid->CellData(1, 5), 11);
        if (albums == 13) {
            EXPECT_EQ(m_grid->CellText(2, 0), QStringLiteral("13.Album 13"));
            EXPECT_EQ(m_grid->CellData(2, 1), -1);
            EXPECT_TRUE(m_grid->CellText(2, 1).isEmpty());
        }
        EXPECT_EQ(m_grid->rowHeight(0), 130);
        EXPECT_FALSE(m_grid->horizontalHeader()->isVisible());
        EXPECT_EQ(m_grid->selectionBehavior(), QAbstractItemView::SelectItems);

        // Albums the list thread adds now go on the rows the same way.
        AddAlbum(QStringLiteral("Late"));
        ASSERT_TRUE(WaitFor([&] { return m_grid->CellData(albums / 6, albums % 6) == albums; }));
        EXPECT_EQ(m_grid->CellText(albums / 6, albums % 6), QStringLiteral("%1.Late").arg(albums + 1));
        ASSERT_TRUE(WaitFor([this] { return m_grid->ThumbnailState() == 0; }));
        ASSERT_TRUE(SwitchAndWait(false));
    }
}

// An album without a cover is a tile that tells its count and notes.
TEST_F(GridTest, AlbumsWithoutACoverShowCountAndNotes)
{
    AddAlbum(QStringLiteral("Plain"), {}, 7);
    AddAlbum(QStringLiteral("Locked"), {}, -1, ALBUM_ENCRYPTED);
    ASSERT_TRUE(SwitchAndWait(true));
    EXPECT_FALSE(m_grid->CellHasImage(0, 0));
    EXPECT_EQ(m_grid->model()->index(0, 0).data(kDetailRole).toString(), QStringLiteral("7\n"));
    EXPECT_EQ(m_grid->model()->index(0, 1).data(kDetailRole).toString(), QStringLiteral("未知\n加密相册"));
    // Painting such a tile draws more than the background.
    QImage tile(m_grid->columnWidth(0), m_grid->rowHeight(0), QImage::Format_RGB32);
    tile.fill(Qt::white);
    QPainter painter(&tile);
    QStyleOptionViewItem option;
    option.rect = tile.rect();
    option.fontMetrics = m_grid->fontMetrics();
    option.font = m_grid->font();
    m_grid->itemDelegate()->paint(&painter, option, m_grid->model()->index(0, 1));
    painter.end();
    EXPECT_NE(tile.pixel(tile.width() / 2, tile.height() / 3), QColor(Qt::white).rgb());
    ASSERT_TRUE(SwitchAndWait(false));
}

TEST_F(GridTest, SelectedAlbumsInGridOrderInTheThumbnailView)
{
    AddAlbums(8);
    ASSERT_TRUE(SwitchAndWait(true));
    auto *selection = m_grid->selectionModel();
    auto *model = m_grid->model();
    selection->select(model->index(1, 0), QItemSelectionModel::Select); // album 6
    selection->select(model->index(0, 4), QItemSelectionModel::Select); // album 4
    selection->select(model->index(0, 1), QItemSelectionModel::Select); // album 1
    EXPECT_EQ(m_grid->SelectedAlbums(), (QList<int>{1, 4, 6}));

    // Every cell, the empty ones at the end of the last row skipped.
    m_grid->SetAllSelected(true);
    EXPECT_EQ(m_grid->SelectedAlbums(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ThumbnailTest, CoversAreFetchedScaledAndAFailedOneRetried)
{
    m_sim.AddRoute(CoverRoute(QStringLiteral("/c/0.jpg"), {Cover()}));
    m_sim.AddRoute(CoverRoute(QStringLiteral("/c/1.jpg"), {NotFound(), Cover()}));
    AddAlbum(QStringLiteral("Good"), Url(QStringLiteral("/c/0.jpg")));
    AddAlbum(QStringLiteral("Flaky"), Url(QStringLiteral("/c/1.jpg")));
    AddAlbum(QStringLiteral("None"));

    ASSERT_TRUE(SwitchAndWait(true));
    EXPECT_TRUE(m_grid->CellHasImage(0, 0));
    EXPECT_FALSE(m_grid->CellHasImage(0, 1));
    EXPECT_EQ(m_grid->CellText(0, 1), QStringLiteral("2.Flaky")); // the text without a picture
    EXPECT_FALSE(m_grid->CellHasImage(0, 2));
    EXPECT_EQ(m_core->m_vecPerList.At(0).nImageIndex, 0);
    EXPECT_EQ(m_core->m_vecPerList.At(1).nImageIndex, -1);

    // Cached in the settings folder, scaled to 113 x 120 whatever its shape.
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("tmp/0.jpg"))));
    const QImage shown = m_grid->model()->index(0, 0).data(Qt::DecorationRole).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(113, 120));

    // The next switch fetches only the cover that failed.
    ASSERT_TRUE(SwitchAndWait(false));
    ASSERT_TRUE(SwitchAndWait(true));
    EXPECT_TRUE(m_grid->CellHasImage(0, 0));
    EXPECT_TRUE(m_grid->CellHasImage(0, 1));
    EXPECT_EQ(m_sim.CountRequests(QStringLiteral("*"), QStringLiteral("/c/0.jpg")), 1);
    EXPECT_EQ(m_sim.CountRequests(QStringLiteral("*"), QStringLiteral("/c/1.jpg")), 2);

    // A new album list drops the thumbnails.
    m_grid->ClearAlbums();
    m_core->m_vecPerList.ClearPerList();
    AddAlbum(QStringLiteral("Fresh"), Url(QStringLiteral("/c/0.jpg")));
    ASSERT_TRUE(WaitFor([this] { return m_grid->CellHasImage(0, 0); }));
    EXPECT_EQ(m_sim.CountRequests(QStringLiteral("*"), QStringLiteral("/c/0.jpg")), 2);
}

TEST_F(ThumbnailTest, SwitchDuringTheThreadAsksAndInterrupts)
{
    m_sim.AddRoute(CoverRoute(QStringLiteral("/slow.jpg"), {Cover(800)}));
    for (int i = 0; i < 12; ++i)
        AddAlbum(QStringLiteral("A%1").arg(i), Url(QStringLiteral("/slow.jpg")));
    ASSERT_TRUE(m_grid->SwitchThumbnails(true));
    EXPECT_EQ(m_grid->ThumbnailState(), 1);
    ASSERT_TRUE(WaitFor([this] { return SlowRequests() == 1; })); // the first cover is under way

    const QString question = QString::fromUtf8("提示|模式转换未完成,是否中断?");
    m_grid->answers = {false};
    EXPECT_FALSE(m_grid->SwitchThumbnails(false));
    EXPECT_EQ(m_grid->questions, QStringList{question});
    EXPECT_EQ(m_grid->ThumbnailState(), 1);
    EXPECT_TRUE(m_grid->IsThumbnailMode());

    m_grid->answers = {true};
    EXPECT_FALSE(m_grid->SwitchThumbnails(false)); // the box goes back either way
    EXPECT_EQ(m_grid->ThumbnailState(), 2);
    ASSERT_TRUE(WaitFor([this] { return m_grid->ThumbnailState() == 0; }));
    EXPECT_TRUE(m_grid->IsThumbnailMode());
    // Only the cover under way when the user stopped was shown.
    EXPECT_EQ(SlowRequests(), 1);
    EXPECT_EQ(m_grid->GridRowCount(), 1);

    // Now the switch goes through without a question.
    ASSERT_TRUE(SwitchAndWait(false));
    EXPECT_EQ(m_grid->questions.size(), 2);
    EXPECT_EQ(m_grid->GridRowCount(), 13);
}

TEST_F(ThumbnailTest, GridDestroyedWhileTheThreadRuns)
{
    m_sim.AddRoute(CoverRoute(QStringLiteral("/slow.jpg"), {Cover(300)}));
    for (int i = 0; i < 3; ++i)
        AddAlbum(QStringLiteral("A%1").arg(i), Url(QStringLiteral("/slow.jpg")));
    ASSERT_TRUE(m_grid->SwitchThumbnails(true));
    ASSERT_TRUE(WaitFor([this] { return SlowRequests() == 1; }));
    m_grid.reset();
    ASSERT_TRUE(m_core->WaitIdle(10000));
    WaitFor([] { return false; }, 50); // pending calls of the thread go nowhere
    EXPECT_EQ(SlowRequests(), 1);
}

// However long the list, only a few hundred covers are decoded at a time:
// the others come back from the cover cache on disk when they are shown
// again, without asking the site; a cover gone from the disk shows the text.
TEST_F(ThumbnailTest, DecodedCoversStayBoundedAndComeBackFromTheDiskCache)
{
    constexpr int kAlbums = CCoverCache::kDecodedCovers + 60;
    m_sim.AddRoute(CoverRoute(QStringLiteral("/c/0.jpg"), {Cover()}));
    for (int i = 0; i < kAlbums; ++i)
        AddAlbum(QStringLiteral("A%1").arg(i), Url(QStringLiteral("/c/0.jpg")));
    ASSERT_TRUE(m_grid->SwitchThumbnails(true));
    ASSERT_TRUE(WaitFor([this] { return m_grid->ThumbnailState() == 0; }, 60000));
    const auto *model = static_cast<const CGridModel *>(m_grid->model());
    EXPECT_EQ(model->DecodedImages(), CCoverCache::kDecodedCovers);
    EXPECT_EQ(m_sim.CountRequests(QStringLiteral("*"), QStringLiteral("/c/0.jpg")), kAlbums);

    // Album 1 went first; scrolled back to, it is shown from the disk.
    const QImage shown = model->index(0, 1).data(Qt::DecorationRole).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(113, 120));
    EXPECT_TRUE(m_grid->CellHasImage(0, 1));
    EXPECT_EQ(model->DecodedImages(), CCoverCache::kDecodedCovers);
    EXPECT_EQ(m_sim.CountRequests(QStringLiteral("*"), QStringLiteral("/c/0.jpg")), kAlbums);

    ASSERT_TRUE(QFile::remove(m_dir.filePath(QStringLiteral("tmp/2.jpg"))));
    EXPECT_FALSE(model->index(0, 2).data(Qt::DecorationRole).canConvert<QImage>());
    EXPECT_FALSE(m_grid->CellHasImage(0, 2));
    EXPECT_EQ(m_grid->CellText(0, 2), QStringLiteral("3.A2"));
}
