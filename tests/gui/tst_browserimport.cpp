// The import of logins from a browser in the desktop program: the item
// under the login menu, the browser and profile picker, and the result per
// site, without a value anywhere in the window.

#include "BrowserFixtures.h"
#include "DlgBrowserImport.h"
#include "GuiTestUtil.h"
#include "core/Messages.h"
#include "net/NetSession.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QStringList AllTexts(const QWidget &root)
{
    QStringList texts;
    for (const QLabel *label : root.findChildren<QLabel *>())
        texts << label->text();
    for (const QTableWidget *table : root.findChildren<QTableWidget *>()) {
        for (int r = 0; r < table->rowCount(); ++r) {
            for (int c = 0; c < table->columnCount(); ++c)
                texts << (table->item(r, c) ? table->item(r, c)->text() : QString());
        }
    }
    return texts;
}

} // namespace

TEST(DlgBrowserImport, PicksTheDefaultProfileAndShowsCountsPerSite)
{
    QTemporaryDir home;
    const QStringList folders = WriteFirefoxProfiles(home.path(), {"default", "default-release"});
    const qint64 later = QDateTime::currentSecsSinceEpoch() + 86400 * 30;
    WriteFirefoxDatabase(folders.at(1) + QStringLiteral("/cookies.sqlite"), {
        {".qq.com", "skey", "@AbCdE1234", later},
        {".qq.com", "uin", "o0010001", later},
        {".weibo.com", "SUB", "weibo-secret", later},
        {".example.com", "sid", "elsewhere", later},
    });
    Net::ClearCookies();

    CDlgBrowserImport dialog(nullptr, BrowserHome{home.path(), home.filePath(QStringLiteral(".config"))});
    dialog.show();
    // Firefox has profiles here, the others are marked as not found.
    EXPECT_EQ(dialog.BrowserCombo()->currentText(), QStringLiteral("Firefox"));
    EXPECT_EQ(dialog.BrowserCombo()->itemText(2), QStringLiteral("Google Chrome（未找到）"));
    ASSERT_EQ(dialog.ProfileCombo()->count(), 2);
    EXPECT_EQ(dialog.ProfileCombo()->currentData().toString(), folders.at(1)); // the installation's default

    QSignalSpy finished(&dialog, &CDlgBrowserImport::ImportFinished);
    dialog.ImportButton()->click();
    ASSERT_TRUE(finished.wait(30000));
    QTableWidget *table = dialog.SiteTable();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("QQ空间/QQ群/腾讯微博"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("2"));
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("新浪博客/微博"));
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("1"));
    EXPECT_TRUE(dialog.NotesLabel()->text().startsWith(QStringLiteral("已从Firefox（用户资料“default-release”）导入3个登录cookie")));
    const QString shown = AllTexts(dialog).join(u'\n');
    for (const char *value : {"@AbCdE1234", "o0010001", "weibo-secret", "elsewhere"})
        EXPECT_FALSE(shown.contains(QLatin1String(value))) << value;
    EXPECT_TRUE(dialog.ImportButton()->isEnabled());

    // The logins are the program's now: the store every fetch uses.
    QStringList names;
    for (const NetCookie &c : Net::Cookies())
        names << c.name;
    names.sort();
    EXPECT_EQ(names, QStringList({"SUB", "skey", "uin"}));
    Net::ClearCookies();

    // A folder the user picks; one without a database says so.
    QTemporaryDir empty;
    dialog.AddProfileFolder(empty.path());
    dialog.ImportButton()->click();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(dialog.SiteTable()->rowCount(), 0);
    EXPECT_TRUE(dialog.NotesLabel()->text().contains(QStringLiteral("用户资料里没有cookie数据库"))) << dialog.NotesLabel()->text().toStdString();
}

TEST(DlgBrowserImport, LoginMenuOpensIt)
{
    TestWindow t;
    QMenu *login = nullptr;
    for (QAction *action : t.window->menuBar()->actions()) {
        if (action->text() == Msg(UiText::kMenuLogin))
            login = action->menu();
    }
    ASSERT_TRUE(login);
    QAction *item = nullptr;
    for (QAction *action : login->actions()) {
        if (action->text() == Msg(UiText::kImportFromBrowser))
            item = action;
    }
    ASSERT_TRUE(item);
    EXPECT_EQ(login->actions().last(), item);

    QString opened;
    QTimer::singleShot(100, [&opened] {
        if (auto *dialog = qobject_cast<CDlgBrowserImport *>(QApplication::activeModalWidget())) {
            opened = dialog->windowTitle();
            dialog->reject();
        }
    });
    item->trigger();
    EXPECT_EQ(opened, QStringLiteral("从浏览器导入登录信息"));
}
