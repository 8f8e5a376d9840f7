// The window behaves as a desktop program here is expected to: Qt's own
// buttons in Chinese in every dialog and message box, a window that fits a
// small screen, and dialogs placed inside the screen.

#include "GuiTestUtil.h"
#include "WindowPlacement.h"

#include "core/Controls.h"
#include "core/Messages.h"
#include "core/VantrelCore.h"
#include "grid/DlgFind.h"
#include "grid/MyGridCtrl.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The text a button shows, without its keyboard mnemonic ("是(&Y)" is 是).
QString ShownText(const QAbstractButton *button)
{
    static const QRegularExpression kMnemonic(QStringLiteral("\\(&.\\)|&"));
    return button->text().remove(kMnemonic).trimmed();
}

// Every visible button of a window: none may speak English.
QStringList ButtonTexts(const QWidget *window)
{
    static const QRegularExpression kLatin(QStringLiteral("[A-Za-z]"));
    QStringList texts;
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (const QAbstractButton *button : buttons) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        const QString text = ShownText(button);
        EXPECT_FALSE(text.contains(kLatin)) << window->metaObject()->className() << ": " << text.toStdString();
        texts << text;
    }
    texts.sort();
    return texts;
}

// The first visible top-level window of type T other than the main window.
template <typename T>
T *Shown(const QWidget *mainWindow)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(w); found && found != mainWindow && found->isVisible())
            return found;
    }
    return nullptr;
}

// Runs open (which shows a modal window of type T), checks its buttons and
// closes it; returns the button texts.
template <typename T>
QStringList WalkModal(const QWidget *mainWindow, const std::function<void()> &open)
{
    QStringList texts;
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (T *window = Shown<T>(mainWindow)) {
            poll.stop();
            seen = true;
            texts = ButtonTexts(window);
            if (auto *dialog = qobject_cast<QDialog *>(window))
                dialog->reject();
            else
                window->close();
        }
    });
    poll.start(20);
    open();
    EXPECT_TRUE(seen) << T::staticMetaObject.className();
    return texts;
}

} // namespace

TEST(NativeFeel, EveryDialogAndMessageBoxSpeaksChinese)
{
    TestWindow t;
    CVantrelDlg &w = *t.window;
    const auto chinese = [](std::initializer_list<const char *> texts) {
        QStringList list;
        for (const char *text : texts)
            list << QString::fromUtf8(text);
        list.sort();
        return list;
    };

    EXPECT_EQ(WalkModal<QMessageBox>(&w, [&] { w.ShowMessage(QStringLiteral("提示文字"), {}); }), chinese({"确定"}));
    EXPECT_EQ(WalkModal<QMessageBox>(&w, [&] { w.AskQuestion(QStringLiteral("继续?"), {}); }), chinese({"是", "否"}));
    // The quit question while a download runs (No keeps the window).
    w.Core()->m_byDownState = DOWN_RUNNING;
    EXPECT_EQ(WalkModal<QMessageBox>(&w, [&] { w.close(); }), chinese({"是", "否"}));
    EXPECT_TRUE(w.isVisible());
    w.Core()->m_byDownState = DOWN_IDLE;

    // The folder and file dialogs are Qt's own, in Chinese.
    const QStringList folder = WalkModal<QFileDialog>(&w, [&] { w.OnSetPath(); });
    EXPECT_TRUE(folder.contains(QStringLiteral("选择")) && folder.contains(QStringLiteral("取消")))
        << folder.join(u'|').toStdString();
    const QStringList csv = WalkModal<QFileDialog>(&w, [&] { w.Grid()->ExportCsv(); });
    EXPECT_TRUE(csv.contains(QStringLiteral("保存")) && csv.contains(QStringLiteral("取消"))) << csv.join(u'|').toStdString();

    // The program's own dialogs.
    for (CVantrelDlg::MenuItem item :
         {CVantrelDlg::MenuItem::DownSet, CVantrelDlg::MenuItem::SaveSet, CVantrelDlg::MenuItem::About}) {
        EXPECT_FALSE(WalkModal<QDialog>(&w, [&] { w.MenuAction(item)->trigger(); }).isEmpty());
    }
    EXPECT_FALSE(WalkModal<QDialog>(&w, [&] { w.Grid()->OpenFilter(); }).isEmpty());
    w.Grid()->OpenFind();
    EXPECT_FALSE(ButtonTexts(w.Grid()->FindDialog()).isEmpty());
    w.Grid()->FindDialog()->reject();
}

TEST(NativeFeel, TheWindowFitsASmallScreen)
{
    TestWindow t;
    CVantrelDlg &w = *t.window;
    // 1280 x 800 at 150 %: 853 x 533 device-independent pixels, less a panel.
    const QSize screen(853, 500);
    EXPECT_LE(w.minimumSize().width(), screen.width());
    EXPECT_LE(w.minimumSize().height(), screen.height());
    EXPECT_LE(w.minimumSizeHint().width(), screen.width());
    EXPECT_LE(w.minimumSizeHint().height(), screen.height());
    EXPECT_GE(w.minimumSize().width(), 600); // not so small that controls overlap

    // At its smallest every button keeps the room its text needs.
    w.resize(w.minimumSize());
    ProcessEvents();
    for (int id : {IDC_GET_LIST, IDC_DOWNLOAD, IDC_SET_PATH, IDC_OPEN}) {
        QWidget *control = w.Control(id);
        EXPECT_GE(control->width(), control->minimumSizeHint().width()) << id;
        const QRect inWindow(control->mapTo(&w, QPoint()), control->size());
        EXPECT_TRUE(w.rect().contains(inWindow)) << id;
    }
}

TEST(NativeFeel, WindowsArePlacedInsideTheScreen)
{
    const QRect screen(0, 0, 1280, 760);
    const struct {
        const char *what;
        QSize wanted;
        QRect owner;
        QRect placed;
    } cases[] = {
        {"centred over its owner", {400, 300}, {100, 100, 800, 600}, {300, 250, 400, 300}},
        {"larger than the screen", {1600, 1000}, {0, 0, 800, 600}, {0, 0, 1280, 760}},
        {"owner near the right edge", {960, 680}, {900, 100, 600, 400}, {320, 0, 960, 680}},
        {"owner off the top", {400, 300}, {100, -500, 400, 300}, {100, 0, 400, 300}},
        {"no owner: the screen's middle", {400, 300}, {}, {440, 230, 400, 300}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PlaceInside(c.wanted, c.owner, screen), c.placed) << c.what;
        EXPECT_TRUE(screen.contains(PlaceInside(c.wanted, c.owner, screen))) << c.what;
    }
}
