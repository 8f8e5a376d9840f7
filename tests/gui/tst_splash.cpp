// The start-up splash: its shape, its text rectangle, Escape.

#include "AppIcon.h"
#include "GuiTestUtil.h"
#include "SplashScreenEx.h"

#include "core/VantrelCore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

// The picture gives the splash its size and its mask, and a key press is turned into a signal.
// Events are sent to the widget directly, so the test needs no keyboard focus.
TEST(SplashScreenEx, ShapeTextAndEscape)
{
    const QPixmap picture = SplashPicture();
    CSplashScreenEx splash(picture, QStringLiteral("正在启动"));
    EXPECT_EQ(splash.size(), picture.size());
    // The key-coloured corners are cut away, the picture stays.
    const QRegion shape = splash.mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(picture.width() - 1, picture.height() - 1)));
    EXPECT_TRUE(shape.contains(QPoint(picture.width() / 2, picture.height() / 2)));
    EXPECT_TRUE(picture.rect().contains(CSplashScreenEx::TextRect()));
    // QRect built from two points includes both corners, so this is 261 wide (290 - 30 + 1) and
    // 110 high (159 - 50 + 1).
    EXPECT_EQ(CSplashScreenEx::TextRect(), QRect(QPoint(30, 50), QPoint(290, 159)));

    QSignalSpy cancelled(&splash, &CSplashScreenEx::cancelled);
    splash.ShowSplash();
    // sendEvent delivers before it returns, so the signal count can be read at once. Another key
    // must leave it at 0.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&splash, &other);
    EXPECT_EQ(cancelled.count(), 0);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&splash, &escape);
    EXPECT_EQ(cancelled.count(), 1);
}

TEST(SplashScreenEx, GoesWhenTheWindowIsReady)
{
    CVantrelDlg::Options options;
    // Declared before the window so that it is destroyed after it; its destructor deletes the
    // folder the window works in.
    QTemporaryDir dir;
    options.workDir = dir.path();
    CVantrelDlg window(options);
    window.Start();
    EXPECT_FALSE(window.isVisible()); // hidden until start-up has finished
    // The splash is found by class name among the top-level widgets, as the test holds no pointer
    // to it.
    auto splashShown = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(),
                           [](QWidget *w) { return w->inherits("CSplashScreenEx") && w->isVisible(); });
    };
    ASSERT_TRUE(WaitUntil([&] { return window.IsReady(); }));
    EXPECT_TRUE(window.isVisible());
    // The splash may outlast the moment the window is ready, so its going is waited for
    // separately.
    EXPECT_TRUE(WaitUntil([&] { return !splashShown(); }, 5000));
    window.close();
    // Work still running must end before the window and its folder are destroyed.
    window.Core()->WaitIdle(30000);
}
