// The list view: rows and texts, the selection the download driver reads,
// the search with its wrap-around, the find window and the filter.

#include "GridFixture.h"

#include "grid/DlgFind.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kHan = QString::fromUtf8("相册");

} // namespace

TEST_F(GridTest, ListRowsShowNumberNameCountAndNotes)
{
    AddAlbum(QStringLiteral("Spring"), {}, 7);
    AddAlbum(kHan, {}, -1, ALBUM_PRIVATE);
    AddAlbum(QStringLiteral("Third"), {}, 12345, ALBUM_NUMBER | 42);

    ASSERT_EQ(m_grid->GridRowCount(), 4); // the header and three albums
    EXPECT_EQ(RowTexts(0), (QStringList{QString::fromUtf8("序号"), QString::fromUtf8("名称"),
                                        QString::fromUtf8("数量"), QString::fromUtf8("备注"),
                                        QString::fromUtf8("进度"), {}}));
    EXPECT_EQ(RowTexts(1), (QStringList{"0001", "Spring", "   7", "", "", ""}));
    EXPECT_EQ(RowTexts(2), (QStringList{"0002", kHan, QString::fromUtf8("未知"), QString::fromUtf8("私密相册"), "", ""}));
    EXPECT_EQ(RowTexts(3), (QStringList{"0003", "Third", "12345", "00000042", "", ""}));
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(m_grid->CellData(row, 0), row - 1);

    // The header row is the view's header, not a data row.
    EXPECT_EQ(m_grid->model()->rowCount(), 3);
    EXPECT_EQ(m_grid->model()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("名称"));
    // The name takes the room the other columns leave; column 5 stays unseen.
    const QList<int> widths{50, -1, 50, 100, 110, -1};
    for (int c = 0; c < 6; ++c) {
        if (widths[c] >= 0) {
            EXPECT_EQ(m_grid->columnWidth(c), widths[c]) << "column " << c;
        }
    }
    EXPECT_EQ(m_grid->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    EXPECT_TRUE(m_grid->isColumnHidden(5));
    m_grid->resize(700, 300);
    m_grid->show();
    QCoreApplication::processEvents();
    const int before = m_grid->columnWidth(1);
    m_grid->resize(900, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_grid->columnWidth(1), before + 200);
    m_grid->hide();
    EXPECT_EQ(m_grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(m_grid->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(GridTest, ClearAlbumsEmptiesToTheHeaderAndUnticksSelectAll)
{
    AddAlbums(3);
    int resets = 0;
    QObject::connect(m_grid.get(), &CMyGridCtrl::selectAllReset, [&] { ++resets; });
    m_grid->ClearAlbums();
    // The core's list is cleared too, so that the next album gets position 0 and the number 0001
    // again.
    m_core->m_vecPerList.ClearPerList();
    EXPECT_EQ(m_grid->GridRowCount(), 1);
    EXPECT_EQ(resets, 1);
    AddAlbum(QStringLiteral("New"));
    EXPECT_EQ(RowTexts(1).mid(0, 2), (QStringList{"0001", "New"}));
}

TEST_F(GridTest, ShowAlbumAfterARebuildIsNotShownTwice)
{
    // The list thread's calls can still be queued when a rebuild has taken
    // the album from the list already.
    AddAlbums(2);
    ST_PERLISTRECORD third;
    third.strName = QStringLiteral("Third");
    // Goes into the core's list only, without ShowAlbum; the rebuild below is what puts it in the
    // grid.
    m_core->m_vecPerList.AddPerListRecord(third);
    m_grid->ApplyFilter({});
    ASSERT_EQ(m_grid->GridRowCount(), 4);
    // The late call for position 2, which the rebuild has shown already, must add no row.
    m_grid->ShowAlbum(2, m_core->m_vecPerList.At(2));
    EXPECT_EQ(m_grid->GridRowCount(), 4);
}

TEST_F(GridTest, SelectedAlbumsInGridOrderInTheListView)
{
    AddAlbums(5);
    m_grid->ApplyFilter(QStringLiteral("Album")); // all shown
    auto *selection = m_grid->selectionModel();
    auto *model = m_grid->model();
    // Picked bottom-up, with ctrl: the driver still gets them top to bottom.
    selection->select(model->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(model->index(2, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(m_grid->SelectedAlbums(), (QList<int>{0, 2, 3}));

    m_grid->SetAllSelected(true);
    EXPECT_EQ(m_grid->SelectedAlbums(), (QList<int>{0, 1, 2, 3, 4}));
    m_grid->SetAllSelected(false);
    EXPECT_TRUE(m_grid->SelectedAlbums().isEmpty());
    // Unselecting drops the focus cell as well, so a later search starts at the top.
    EXPECT_FALSE(m_grid->currentIndex().isValid());

    // Under a filter the rows hold the albums' own positions; positions the
    // album list no longer has are skipped.
    m_grid->ApplyFilter(QStringLiteral("4"));
    m_grid->SetAllSelected(true);
    // Only Album 4 matches; it sits in the first row but keeps its position 3.
    EXPECT_EQ(m_grid->SelectedAlbums(), (QList<int>{3}));
    // The grid is not told of this: its row still holds position 3, which is now past the end of
    // the list.
    m_core->m_vecPerList.ClearPerList();
    EXPECT_TRUE(m_grid->SelectedAlbums().isEmpty());
}

TEST_F(GridTest, FilterShowsMatchingNamesOnceThenAll)
{
    for (const char *name : {"cat one", "dog", "Cat two", "cat three"})
        AddAlbum(QString::fromUtf8(name));

    // The spaces around the filter are trimmed, since no name contains the word with them.
    m_grid->ApplyFilter(QStringLiteral("  cat "));
    ASSERT_EQ(m_grid->GridRowCount(), 3); // case-sensitive: "Cat two" stays out
    EXPECT_EQ(RowTexts(1).mid(0, 2), (QStringList{"0001", "cat one"}));
    EXPECT_EQ(RowTexts(2).mid(0, 2), (QStringList{"0002", "cat three"}));
    // The number column counts the rows shown, 0002, while the cell data keeps the album's
    // position in the whole list, 3.
    EXPECT_EQ(m_grid->CellData(2, 0), 3);
    EXPECT_TRUE(m_grid->FilterText().isEmpty());

    // The filter held for one rebuild: a later album is shown.
    AddAlbum(QStringLiteral("bird"));
    EXPECT_EQ(m_grid->CellText(3, 1), QStringLiteral("bird"));

    m_grid->ApplyFilter(QStringLiteral("nothing like it"));
    EXPECT_EQ(m_grid->GridRowCount(), 1);

    // Switching to the thumbnails and back shows every album again.
    ASSERT_TRUE(SwitchAndWait(true));
    ASSERT_TRUE(SwitchAndWait(false));
    EXPECT_EQ(m_grid->GridRowCount(), 6);

    m_grid->ApplyFilter(QStringLiteral("cat"));
    // A filter of spaces alone trims to nothing and shows every album, like an empty one.
    m_grid->ApplyFilter(QStringLiteral("   "));
    EXPECT_EQ(m_grid->GridRowCount(), 6);
}

// An active filter is known to the window (its heading) until it is ended or
// a new list starts.
TEST_F(GridTest, ActiveFilterLastsUntilEndedOrANewList)
{
    for (const char *name : {"cat one", "dog", "cat two"})
        AddAlbum(QString::fromUtf8(name));
    int changes = 0;
    QObject::connect(m_grid.get(), &CMyGridCtrl::filterChanged, [&] { ++changes; });
    m_grid->ApplyFilter(QStringLiteral("dog"));
    EXPECT_EQ(m_grid->ActiveFilter(), QStringLiteral("dog"));
    EXPECT_EQ(m_grid->ShownAlbumCount(), 1);
    EXPECT_EQ(changes, 1);
    m_grid->ApplyFilter(QString()); // "取消筛选"
    EXPECT_TRUE(m_grid->ActiveFilter().isEmpty());
    EXPECT_EQ(m_grid->ShownAlbumCount(), 3);
    m_grid->ApplyFilter(QStringLiteral("cat"));
    m_grid->ClearAlbums();
    EXPECT_TRUE(m_grid->ActiveFilter().isEmpty());
    EXPECT_EQ(changes, 4);
}

// The progress column follows a download and survives a rebuild of the view.
TEST_F(GridTest, ProgressColumnKeepsEachAlbumsState)
{
    AddAlbum(QStringLiteral("A"));
    AddAlbum(QStringLiteral("B"));
    m_grid->SetAlbumProgress(0, QStringLiteral("12/40"));
    m_grid->SetAlbumProgress(1, QStringLiteral("已跳过：加密相册"));
    EXPECT_EQ(m_grid->CellText(1, 4), QStringLiteral("12/40"));
    m_grid->SetAlbumProgress(0, QStringLiteral("完成"));
    m_grid->ApplyFilter(QStringLiteral("A"));
    EXPECT_EQ(m_grid->CellText(1, 4), QStringLiteral("完成"));
    m_grid->ApplyFilter(QString());
    EXPECT_EQ(m_grid->CellText(2, 4), QStringLiteral("已跳过：加密相册"));
    m_grid->ClearAlbums();
    EXPECT_TRUE(m_grid->AlbumProgress(0).isEmpty());
}

TEST_F(GridTest, FindRowWrapsAroundWithItsOptions)
{
    // Rows 1..5
    for (const char *name : {"Red apple", "green pear", "red", "Apple pie", "plum"})
        AddAlbum(QString::fromUtf8(name));

    // Rows are grid rows, with the header as row 0, so 0 can stand for no focus and a hit is at
    // least 1.
    struct Case {
        const char *what;
        int focusRow; // grid row of the focus cell; 0: none
        const char *keyword;
        bool forward;
        bool caseSensitive;
        bool wholeCell;
        int expectRow; // -1: nothing found
    };
    // The search starts beside the focus row and takes that row last. Forward from row 1, "apple"
    // passes over Red apple and gives row 4; "red apple" goes through rows 2 to 5 and comes back
    // to row 1. Backward from row 1 it wraps to row 5 and goes up, so "apple" gives row 4. With
    // case ignored, "red" as a whole cell skips Red apple and takes row 3.
    const Case cases[] = {
        {"forward from the focus", 1, "apple", true, false, false, 4},
        {"forward wraps to the first match", 4, "apple", true, false, false, 1},
        {"forward without focus starts at the top", 0, "apple", true, false, false, 1},
        {"the focus row alone matches", 1, "red apple", true, false, false, 1},
        {"backward from the focus", 4, "red", false, false, false, 3},
        {"backward wraps to the last match", 1, "apple", false, false, false, 4},
        {"backward wrap includes the last row", 2, "plum", false, false, false, 5},
        {"case-sensitive", 0, "red", true, true, false, 3},
        {"case-sensitive misses", 0, "RED", true, true, false, -1},
        {"whole cell", 0, "red", true, false, true, 3},
        {"whole cell ignores parts", 0, "pear", true, false, true, -1},
        {"the number column counts", 0, "0005", true, false, true, 5},
        {"the header is never found", 0, "名称", true, false, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the selection and the focus left by the case before; without this, a focusRow of
        // 0 would start from the last hit.
        m_grid->SetAllSelected(false);
        if (c.focusRow > 0)
            m_grid->setCurrentIndex(m_grid->model()->index(c.focusRow - 1, 0));
        const bool found = m_grid->FindFromFocus(QString::fromUtf8(c.keyword), c.forward, c.caseSensitive,
                                                 c.wholeCell);
        EXPECT_EQ(found, c.expectRow > 0);
        if (c.expectRow > 0) {
            EXPECT_EQ(m_grid->currentIndex().row() + 1, c.expectRow);
            EXPECT_EQ(m_grid->SelectedAlbums(), (QList<int>{c.expectRow - 1}));
        }
    }
    EXPECT_TRUE(m_grid->messages.isEmpty());
}

TEST_F(GridTest, EmptyKeywordIsReportedAndCountsAsFound)
{
    AddAlbums(3);
    m_grid->setCurrentIndex(m_grid->model()->index(1, 0));
    EXPECT_TRUE(m_grid->FindFromFocus({}, true, false, false));
    EXPECT_EQ(m_grid->messages, QStringList{QString::fromUtf8("关键字不能为空")}); // shown once: no second search
    EXPECT_EQ(m_grid->currentIndex().row(), 1);
}

TEST_F(GridTest, FindWindowSearchesAndHoldsTheGridToSingleRows)
{
    AddAlbums(12);
    m_grid->show();
    m_grid->OpenFind();
    auto *find = m_grid->window()->findChild<CDlgFind *>(QStringLiteral("findWindow"));
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_TRUE(find->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(m_grid->selectionMode(), QAbstractItemView::SingleSelection);

    m_grid->SetAllSelected(false); // no focus cell: the search starts at the top
    find->findChild<QLineEdit *>(QStringLiteral("keyword"))->setText(QStringLiteral("album 1"));
    auto *next = find->findChild<QPushButton *>(QStringLiteral("next"));
    EXPECT_TRUE(next->isDefault());
    next->click(); // Album 1
    next->click(); // Album 10
    EXPECT_EQ(m_grid->SelectedAlbums(), (QList<int>{9}));
    find->findChild<QCheckBox *>(QStringLiteral("wholeCell"))->setChecked(true);
    find->findChild<QPushButton *>(QStringLiteral("previous"))->click(); // only "Album 1" is whole
    EXPECT_EQ(m_grid->SelectedAlbums(), (QList<int>{0}));
    EXPECT_TRUE(find->AnswerText().isEmpty());
    // Nothing matches: the window says so, and a new keyword clears it.
    find->findChild<QLineEdit *>(QStringLiteral("keyword"))->setText(QStringLiteral("no such album"));
    next->click();
    EXPECT_EQ(find->AnswerText(), QString::fromUtf8("找不到"));
    find->findChild<QLineEdit *>(QStringLiteral("keyword"))->setText(QStringLiteral("album"));
    EXPECT_TRUE(find->AnswerText().isEmpty());

    find->findChild<QPushButton *>(QStringLiteral("close"))->click();
    EXPECT_FALSE(find->isVisible());
    EXPECT_EQ(m_grid->selectionMode(), QAbstractItemView::ExtendedSelection);

    // Reused, and hidden by the switch to thumbnails.
    m_grid->OpenFind();
    EXPECT_EQ(m_grid->window()->findChildren<CDlgFind *>().size(), 1);
    QList<bool> enabled;
    QObject::connect(m_grid.get(), &CMyGridCtrl::findFilterEnabled, [&](bool on) { enabled << on; });
    ASSERT_TRUE(SwitchAndWait(true));
    EXPECT_FALSE(find->isVisible());
    ASSERT_TRUE(SwitchAndWait(false));
    EXPECT_EQ(enabled, (QList<bool>{false, true}));
    EXPECT_EQ(m_grid->selectionMode(), QAbstractItemView::ExtendedSelection);
}
