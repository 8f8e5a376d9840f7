// The history combo box: type-ahead over the stored entries, the hide
// marker, the list opened with the arrow, a choice from either list.

#include "ComboBox2.h"
#include "GuiTestUtil.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QStringList Items(const QComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

struct ComboFixture : testing::Test {
    ComboFixture()
    {
        combo.resize(300, 26);
        combo.show();
        combo.activateWindow();
        combo.lineEdit()->setFocus();
    }
    ~ComboFixture() override { combo.hidePopup(); }

    CComboBox2 combo;
};

} // namespace

TEST_F(ComboFixture, TypingFiltersLowerCasedMatchesAndTheArrowShowsAllAsStored)
{
    combo.Add(QStringLiteral("http://Blog.example.com/Album"));
    combo.Add(QStringLiteral("10001"));
    combo.Add(QStringLiteral("http://xiangce.example.com/u/ABC"));

    TypeText(combo.lineEdit(), QStringLiteral("B"));
    // Only the entries with a b in any case, lower-cased; the typed text stays.
    EXPECT_EQ(combo.FilteredEntries(),
              QStringList({QStringLiteral("http://blog.example.com/album"),
                           QStringLiteral("http://xiangce.example.com/u/abc")}));
    EXPECT_TRUE(combo.IsFilteredListShown());
    EXPECT_EQ(combo.currentText(), QStringLiteral("B"));
    EXPECT_EQ(combo.lineEdit()->cursorPosition(), 1);

    // Typing goes on into the edit while the list is shown.
    TypeText(combo.lineEdit(), QStringLiteral("lo"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Blo"));
    EXPECT_EQ(combo.FilteredEntries(), QStringList{QStringLiteral("http://blog.example.com/album")});

    // Nothing matches: the list closes, the text is kept.
    TypeText(combo.lineEdit(), QStringLiteral("z"));
    EXPECT_TRUE(combo.FilteredEntries().isEmpty());
    EXPECT_FALSE(combo.IsFilteredListShown());
    EXPECT_EQ(combo.currentText(), QStringLiteral("Bloz"));

    // The arrow: every entry as stored, the edit text unchanged.
    combo.showPopup();
    EXPECT_EQ(Items(combo), combo.Entries());
    EXPECT_EQ(combo.currentText(), QStringLiteral("Bloz"));
}

TEST_F(ComboFixture, HideMarkerCutsTheFilteredEntryOnly)
{
    const QString stored = QStringLiteral("Shop Front") + QLatin1String(CComboBox2::kHideMarker)
        + QStringLiteral("secret-part");
    combo.Add(stored);
    TypeText(combo.lineEdit(), QStringLiteral("shop"));
    EXPECT_EQ(combo.FilteredEntries(), QStringList{QStringLiteral("shop front")});
    // Text after the marker still counts for the match.
    combo.lineEdit()->clear();
    TypeText(combo.lineEdit(), QStringLiteral("SECRET"));
    EXPECT_EQ(combo.FilteredEntries(), QStringList{QStringLiteral("shop front")});
    combo.showPopup();
    EXPECT_EQ(Items(combo), QStringList{stored});
}

TEST_F(ComboFixture, EmptyTextClosesTheListAndEntriesAddedLaterAreFound)
{
    combo.Add(QStringLiteral("10001"));
    TypeText(combo.lineEdit(), QStringLiteral("1"));
    ASSERT_TRUE(combo.IsFilteredListShown());
    combo.lineEdit()->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(combo.lineEdit(), &del);
    EXPECT_EQ(combo.currentText(), QString());
    EXPECT_FALSE(combo.IsFilteredListShown());

    combo.Add(QStringLiteral("20002"));
    TypeText(combo.lineEdit(), QStringLiteral("2"));
    EXPECT_EQ(combo.FilteredEntries(), QStringList{QStringLiteral("20002")});
    combo.showPopup();
    EXPECT_EQ(Items(combo), QStringList({QStringLiteral("10001"), QStringLiteral("20002")}));
}

TEST_F(ComboFixture, ChoosingAnEntryPutsItIntoTheEditAndTellsTheWindow)
{
    combo.Add(QStringLiteral("Alpha"));
    combo.Add(QStringLiteral("Beta"));
    QSignalSpy chosen(&combo, &CComboBox2::entryChosen);

    // From the arrow list: the entry as stored.
    combo.showPopup();
    combo.view()->setCurrentIndex(combo.model()->index(1, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(combo.view(), &enter);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("Beta"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Beta"));

    // From the filtered list: the lower-cased match.
    combo.lineEdit()->clear();
    TypeText(combo.lineEdit(), QStringLiteral("AL"));
    QAbstractItemView *popup = combo.findChild<QCompleter *>()->popup();
    ASSERT_TRUE(popup->isVisible());
    popup->setCurrentIndex(popup->model()->index(0, 0));
    QApplication::sendEvent(popup, &enter);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toString(), QStringLiteral("alpha"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("alpha"));
}
