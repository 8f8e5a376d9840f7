// Starting from the desktop menu: with the settings in the per-user folder
// photos go to the documents folder and thumbnails to the cache; an address
// the program is started with goes into the input box and picks its site; a
// second start hands its address to the running window and ends.

#include "ComboBox2.h"
#include "GuiTestUtil.h"
#include "SingleInstance.h"

#include "core/VantrelCore.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A Weibo address: it recognises as site type 4.
const QString kWeiboAddress = QStringLiteral("http://weibo.com/u/1234567890");
constexpr int kSinaSite = 4;

} // namespace

TEST(StartInput, PerUserSettingsSaveToTheDocumentsFolder)
{
    QTemporaryDir config, cache;
    CVantrelDlg::Options options;
    options.workDir = config.path();
    options.thumbnailDir = cache.path();
    options.perUserSettings = true;
    options.showSplash = false;
    CVantrelDlg window(options);
    window.Start();
    ASSERT_TRUE(WaitUntil([&] { return window.IsReady(); }));
    const QString documents =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Sorvane/");
    EXPECT_EQ(window.SavePathBox()->currentText(), QDir::toNativeSeparators(documents));
    EXPECT_EQ(window.Core()->ThumbnailDir(), cache.path() + u'/');
    EXPECT_TRUE(QFileInfo::exists(config.filePath(QStringLiteral("soft.dat"))));
    window.close();
    window.Core()->WaitIdle(30000);
}

TEST(StartInput, AddressArgumentIsTakenAsAPaste)
{
    QTemporaryDir dir;
    CVantrelDlg::Options options;
    options.workDir = dir.path();
    options.showSplash = false;
    options.input = QStringLiteral("  ") + kWeiboAddress + QStringLiteral("\n");
    CVantrelDlg window(options);
    window.Start();
    ASSERT_TRUE(WaitUntil([&] { return window.IsReady(); }));
    EXPECT_EQ(window.InputBox()->currentText(), kWeiboAddress);
    EXPECT_EQ(window.SiteCombo()->currentIndex(), kSinaSite);
    window.close();
    window.Core()->WaitIdle(30000);
}

TEST(StartInput, SecondStartHandsItsAddressToTheRunningWindow)
{
    TestWindow t;
    CSingleInstance instance(t.WorkDir());
    ASSERT_EQ(instance.Claim({}), CSingleInstance::Role::First) << instance.ErrorText().toStdString();
    QObject::connect(&instance, &CSingleInstance::inputArrived, t.window.get(), &CVantrelDlg::TakeInput);
    ASSERT_EQ(t.window->SiteCombo()->currentIndex(), 0);

    // The program itself, as a desktop starts it a second time.
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Under ThreadSanitizer the program keeps the test programs' policy on
    // the uninstrumented Qt libraries.
    env.insert(QStringLiteral("TSAN_OPTIONS"),
               QStringLiteral("ignore_noninstrumented_modules=1 ") + env.value(QStringLiteral("TSAN_OPTIONS")));
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(QStringLiteral(SORVANE_APP), {QStringLiteral("--workdir"), t.WorkDir(), kWeiboAddress});
    ASSERT_TRUE(WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    ASSERT_TRUE(WaitUntil([&] { return t.window->InputBox()->currentText() == kWeiboAddress; }));
    EXPECT_EQ(t.window->SiteCombo()->currentIndex(), kSinaSite);

    // A claim on a folder that is taken is refused in this process too.
    CSingleInstance other(t.WorkDir());
    EXPECT_EQ(other.Claim(QStringLiteral("12345")), CSingleInstance::Role::HandedOver);
    EXPECT_TRUE(WaitUntil([&] { return t.window->InputBox()->currentText() == QStringLiteral("12345"); }));
}
