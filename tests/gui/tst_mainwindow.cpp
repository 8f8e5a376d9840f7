// The main window: start-up with the clipboard and the settings file, the
// site combo and QQ sub-combo, the address recognition, the save path
// (temporary folders, dropped files), the settings menu and dialogs, the
// About dialog, the update check, and closing while a list still runs.

#include "ComboBox2.h"
#include "DlgDownSet.h"
#include "DlgSaveSet.h"
#include "GuiTestUtil.h"
#include "UpdateCheck.h"

#include "SiteSimulator.h"
#include "core/Controls.h"
#include "core/Messages.h"
#include "core/SiteSettings.h"
#include "core/SoftData.h"
#include "core/StoredTexts.h"
#include "core/VantrelCore.h"
#include "net/NetSession.h"

#include <QAction>
#include <QButtonGroup>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

// The QQ sub-combo's place beside the input box.
constexpr int kSubComboGap = 3;

QString Status(const TestWindow &t, int control)
{
    return qobject_cast<QLabel *>(t.window->Control(control))->text();
}

// Runs action on the first visible top-level widget of type T as soon as it
// appears (a modal dialog the window opens).
template <typename T>
void WhenShown(std::function<void(T *)> action)
{
    // A modal dialog holds its caller in an event loop of its own, so the action has to be in
    // place before the dialog is opened. The timer goes on firing inside that loop and finds the
    // dialog there.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            // qobject_cast accepts derived classes too: asked for QDialog, this takes the first
            // visible top-level dialog of whatever kind, so T should be as narrow as the test can
            // make it.
            if (auto *found = qobject_cast<T *>(w); found && found->isVisible()) {
                // Stopped before the action, which may run events itself; a timer still active
                // would then find the same dialog and run the action twice. deleteLater(), because
                // this code runs inside the timer's own signal.
                timer->stop();
                timer->deleteLater();
                action(found);
                return;
            }
        }
    });
    timer->start(20);
}

// Records what the window hands to the desktop to open.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    // Handlers hold for the whole process and are kept per scheme. "Open" is looked up by name at
    // run time, so the slot must keep that name and the class its Q_OBJECT.
    OpenedUrls()
    {
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "Open");
    }
    ~OpenedUrls() override
    {
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> urls;

public slots:
    void Open(const QUrl &url) { urls << url; }
};

// Reads the file itself and not the window's copy, which shows that a setting was really saved. A
// missing file or a wrong size marks the test as failed but does not stop it.
SoftData SettingsOnDisk(const QString &dir)
{
    QFile file(QDir(dir).filePath(QStringLiteral("soft.dat")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), SoftData::kSize);
    return SoftData::FromBytes(bytes, false);
}

// A settings folder outside every temporary place.
QString PlainFolder(const char *name)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/") + QLatin1String(name);
    // Leftovers of an earlier run would bring their own soft.dat and histories, so the folder
    // starts empty. mkpath() creates missing parents too, which the nested "unpacked/Temp/sorvane"
    // needs. The returned path has no trailing slash.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

} // namespace

TEST(MainWindow, StartUpTakesAnAddressFromTheClipboard)
{
    const QString baidu = QStringLiteral("http://xiangce.baidu.com/u/someone");
    const struct {
        QString clipboard;
        QString input;
        int site;
    } cases[] = {
        {QStringLiteral("  ") + baidu + QStringLiteral("\n"), baidu, 1},
        {QStringLiteral("10001"), QStringLiteral("10001"), 0},
        {QString(200, u'9'), QString(), 0},
    };
    for (const auto &c : cases) {
        QGuiApplication::clipboard()->setText(c.clipboard);
        TestWindow t;
        EXPECT_EQ(t.window->InputBox()->currentText(), c.input);
        EXPECT_EQ(t.window->SiteCombo()->currentIndex(), c.site);
        EXPECT_EQ(t.window->Core()->m_nListType, c.site);
        EXPECT_EQ(t.window->Core()->m_strInput.get(), c.input);
        EXPECT_EQ(t.window->QqSubCombo()->isVisible(), c.site == 0);
        EXPECT_EQ(t.window->SiteCombo()->count(), 20);
        EXPECT_TRUE(t.window->isVisible());
        EXPECT_EQ(t.window->windowTitle(), QStringLiteral("Torvik多功能Sorvane"));
        EXPECT_EQ(Status(t, IDC_NOTICE), Deciphered(StoredText::NoticeLine));
        // No update address is set: nothing was checked, so the line shows
        // the version and never says it is the newest.
        EXPECT_EQ(Status(t, IDC_VERSION_LINE), VersionLine(false));
        EXPECT_FALSE(Status(t, IDC_VERSION_LINE).contains(QStringLiteral("最新"))) << Status(t, IDC_VERSION_LINE).toStdString();
        EXPECT_FALSE(t.window->Control(IDC_UPDATE_LINK)->isVisible());
    }
    QGuiApplication::clipboard()->clear();
}

TEST(MainWindow, SubComboShowsOnlyForQqServicesAndTheInputBoxMakesRoom)
{
    TestWindow t;
    QComboBox *site = t.window->SiteCombo();
    QComboBox *sub = t.window->QqSubCombo();
    CComboBox2 *input = t.window->InputBox();
    ASSERT_TRUE(sub->isVisible());
    // Taken while the sub-combo is visible: it is the left edge the input box must have once the
    // combo is hidden.
    const int subLeft = sub->x();
    EXPECT_EQ(input->x(), sub->x() + sub->width() + kSubComboGap);
    EXPECT_EQ(sub->count(), 3);
    EXPECT_EQ(sub->itemText(2), QStringLiteral("腾讯微博相册"));
    // Moved off 0, so that the return to 0 further down is a real change.
    sub->setCurrentIndex(2);

    // QComboBox emits activated() for a user's choice and not for setCurrentIndex(), so the tests
    // send it themselves. The combo's own index is left alone here, and the 3 reaches the core as
    // the signal's argument.
    emit site->activated(3);
    ProcessEvents();
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(input->x(), subLeft); // the box grows leftwards into the gap
    EXPECT_EQ(t.window->Core()->m_nListType, 3);
    EXPECT_EQ(t.window->Core()->m_nSiteSelection, 3);

    site->setCurrentIndex(0);
    emit site->activated(0);
    ProcessEvents();
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->currentIndex(), 0); // back on "QQ空间相册"
    EXPECT_EQ(t.window->Core()->m_nQqSubSelection, 0);
    EXPECT_EQ(input->x(), sub->x() + sub->width() + kSubComboGap);
}

TEST(MainWindow, TypedAddressesChooseTheSite)
{
    TestWindow t;
    // The rows build on each other: the last two expect site 3 because the renren row before them
    // chose it. A sub of -1 leaves the sub-combo's selection unchecked, as it is hidden for those
    // sites.
    const struct {
        const char *typed;
        int site;
        int sub;
    } cases[] = {
        {"http://t.qq.com/someone", 0, 2},
        {"http://qun.qq.com/air/#!/12345", 0, 1},
        {"https://user.qzone.qq.com/10001", 0, 0},
        {"http://weibo.com/u/1", 4, -1},
        {"http://www.renren.com/1/profile", 3, -1},
        {"123456", 3, -1},                       // a bare number changes nothing
        {"http://unknown.example.org/a", 3, -1}, // nor does an unsupported host
    };
    CComboBox2 *input = t.window->InputBox();
    for (const auto &c : cases) {
        // Emptied first, or the new address would be typed onto the end of the previous one.
        input->lineEdit()->clear();
        input->lineEdit()->setFocus();
        TypeText(input->lineEdit(), QString::fromUtf8(c.typed));
        EXPECT_EQ(t.window->SiteCombo()->currentIndex(), c.site) << c.typed;
        EXPECT_EQ(t.window->Core()->m_nListType, c.site) << c.typed;
        EXPECT_EQ(t.window->QqSubCombo()->isVisible(), c.site == 0) << c.typed;
        if (c.sub >= 0) {
            EXPECT_EQ(t.window->QqSubCombo()->currentIndex(), c.sub) << c.typed;
            EXPECT_EQ(t.window->Core()->m_nQqSubSelection, c.sub) << c.typed;
        }
        EXPECT_EQ(t.window->Core()->m_strInput.get(), QString::fromUtf8(c.typed));
    }
    // A history entry chosen from the list is recognised too.
    input->Add(QStringLiteral("http://t.qq.com/other"));
    emit input->entryChosen(QStringLiteral("http://t.qq.com/other"));
    EXPECT_EQ(t.window->SiteCombo()->currentIndex(), 0);
    EXPECT_EQ(t.window->QqSubCombo()->currentIndex(), 2);
    EXPECT_EQ(input->currentText(), QStringLiteral("http://t.qq.com/other"));
}

TEST(MainWindow, SettingsFolderHistoriesAndTheTemporaryFolderRule)
{
    const QString plain = PlainFolder("plain");
    SoftData stored = LoadSoftData(plain);
    // Added oldest first; the window must list them the other way round, with the entry added last
    // on top.
    stored.AddHistory(History::Input, QStringLiteral("10001"));
    stored.AddHistory(History::Input, QStringLiteral("http://t.qq.com/x"));
    stored.AddHistory(History::Path, QStringLiteral("/data/old/"));
    stored.AddHistory(History::Path, QStringLiteral("/data/new/"));
    ASSERT_TRUE(SaveSoftData(plain, stored));
    {
        TestWindow t(plain);
        EXPECT_EQ(t.window->InputBox()->Entries(),
                  QStringList({QStringLiteral("http://t.qq.com/x"), QStringLiteral("10001")}));
        EXPECT_EQ(t.window->SavePathBox()->Entries(),
                  QStringList({QStringLiteral("/data/new/"), QStringLiteral("/data/old/")}));
        // The newest save path wins over the settings folder.
        EXPECT_EQ(t.window->SavePathBox()->currentText(), QStringLiteral("/data/new/"));
        EXPECT_EQ(t.window->Core()->m_strSavePath.get(), QStringLiteral("/data/new/"));
    }
    {
        const QString fresh = PlainFolder("fresh");
        TestWindow t(fresh);
        // With no path in the history the save path falls back to the settings folder, and the
        // first start writes soft.dat there.
        EXPECT_EQ(t.window->SavePathBox()->currentText(), fresh + u'/');
        EXPECT_TRUE(QFileInfo::exists(fresh + QStringLiteral("/soft.dat")));
    }
    {
        // Run from a "Temp" folder level: photos go to the documents folder,
        // the settings stay in the settings folder.
        const QString temp = PlainFolder("unpacked/Temp/sorvane");
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Sorvane/");
        // Removes the Sorvane folder below the documents location together with its contents, so
        // that finding it afterwards proves the window created it.
        QDir(documents).removeRecursively();
        TestWindow t(temp);
        EXPECT_EQ(t.window->SavePathBox()->currentText(), documents);
        EXPECT_TRUE(QFileInfo(documents).isDir());
        EXPECT_TRUE(QFileInfo::exists(temp + QStringLiteral("/soft.dat")));
        EXPECT_FALSE(QFileInfo::exists(documents + QStringLiteral("soft.dat")));
    }
}

TEST(MainWindow, DroppedFilesAndFoldersSetTheSavePath)
{
    TestWindow t;
    QDir(t.dir.path()).mkpath(QStringLiteral("Pics"));
    const QString folder = t.dir.path() + QStringLiteral("/Pics");

    // A file dropped on the window: its folder, with a trailing slash.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(folder + QStringLiteral("/photo.jpg"))});
    // The events are sent straight to the window, which handles them before sendEvent() returns.
    // They carry a pointer to mime and do not own it, so it has to outlive both.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.window.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(t.window->SavePathBox()->currentText(), folder + u'/');
    EXPECT_EQ(t.window->Core()->m_strSavePath.get(), folder + u'/');
    // The path is in the box and the core at once; the history entry and the saved file are
    // checked after pending events have run.
    ProcessEvents();
    EXPECT_EQ(t.window->SavePathBox()->Entries(), QStringList{folder + u'/'});
    EXPECT_EQ(SettingsOnDisk(t.dir.path()).HistoryEntry(History::Path, 0), folder + u'/');

    // The same folder in other letters' case is not stored twice.
    t.window->OnDropped(folder.toUpper());
    ProcessEvents();
    EXPECT_EQ(t.window->SavePathBox()->currentText(), folder.toUpper() + u'/');
    EXPECT_EQ(t.window->SavePathBox()->Entries(), QStringList{folder + u'/'});
    // An empty second entry shows that the file, like the box, holds the folder once. The spelling
    // stored first is kept, though the box shows the new one.
    EXPECT_EQ(SettingsOnDisk(t.dir.path()).HistoryEntry(History::Path, 1), QString());
}

TEST(MainWindow, SettingsMenuTogglesChecksAndEnables)
{
    TestWindow t;
    CVantrelDlg &w = *t.window;
    QMenu *menu = w.SettingsMenu();
    auto select = [&w](int site) {
        w.SiteCombo()->setCurrentIndex(site);
        emit w.SiteCombo()->activated(site);
    };

    select(0);
    // The menu is never opened here, so the signal that lets the window bring checks and greying
    // up to date is sent by hand.
    emit menu->aboutToShow();
    EXPECT_FALSE(w.OptionAction(OPT_YUPOO_BIG)->isEnabled());
    EXPECT_FALSE(w.OptionAction(OPT_SHOP_MAIN_ONLY)->isEnabled());
    EXPECT_FALSE(w.OptionAction(OPT_SHOP_DESC_ONLY)->isEnabled());
    EXPECT_TRUE(w.OptionAction(OPT_FIX_FORMAT)->isEnabled());
    EXPECT_FALSE(w.OptionAction(OPT_FIX_FORMAT)->isChecked());
    w.OptionAction(OPT_FIX_FORMAT)->trigger(); // "修正图片格式" on site 0 only
    EXPECT_TRUE(w.OptionAction(OPT_FIX_FORMAT)->isChecked());
    EXPECT_EQ(SettingsOnDisk(t.dir.path()).Options(0), OPT_FIX_FORMAT);

    select(7); // Yupoo: big pictures and fixed order from the first run
    emit menu->aboutToShow();
    EXPECT_TRUE(w.OptionAction(OPT_YUPOO_BIG)->isEnabled());
    EXPECT_TRUE(w.OptionAction(OPT_YUPOO_BIG)->isChecked());
    EXPECT_TRUE(w.OptionAction(OPT_FIX_ORDER)->isChecked());
    // Switched on for site 0 a moment ago and off here: each site has its own option word.
    EXPECT_FALSE(w.OptionAction(OPT_FIX_FORMAT)->isChecked());

    select(11); // shops: the two shop options exclude each other
    emit menu->aboutToShow();
    EXPECT_TRUE(w.OptionAction(OPT_SHOP_MAIN_ONLY)->isEnabled());
    EXPECT_TRUE(w.OptionAction(OPT_SHOP_DESC_ONLY)->isEnabled());
    w.OptionAction(OPT_SHOP_MAIN_ONLY)->trigger();
    // Choosing the second must clear the first. OPT_FIX_ORDER in the stored value was not touched
    // by the test; it was set for this site from the start.
    w.OptionAction(OPT_SHOP_DESC_ONLY)->trigger();
    emit menu->aboutToShow();
    EXPECT_FALSE(w.OptionAction(OPT_SHOP_MAIN_ONLY)->isChecked());
    EXPECT_TRUE(w.OptionAction(OPT_SHOP_DESC_ONLY)->isChecked());
    EXPECT_EQ(SettingsOnDisk(t.dir.path()).Options(11), OPT_FIX_ORDER | OPT_SHOP_DESC_ONLY);

    // The greyed import/export items and the about box.
    EXPECT_FALSE(qobject_cast<QMenu *>(w.MenuAction(CVantrelDlg::MenuItem::ExportDownloadFile)->parent())->menuAction()->isEnabled());
    WhenShown<QDialog>([&t](QDialog *about) {
        EXPECT_EQ(about->windowTitle(), QStringLiteral("关于"));
        auto *line = about->findChild<QLabel *>(QStringLiteral("versionLine"));
        EXPECT_TRUE(line && line->text() == QStringLiteral("版本号：14.12.07.01"));
        // Where the settings and logins are.
        auto *folder = about->findChild<QLabel *>(QStringLiteral("settingsFolder"));
        EXPECT_TRUE(folder && folder->text().endsWith(t.WorkDir())) << (folder ? folder->text().toStdString() : "");
        about->accept();
    });
    w.MenuAction(CVantrelDlg::MenuItem::About)->trigger();
}

TEST(MainWindow, DownloadParametersDialogSavesTheCurrentSite)
{
    TestWindow t;
    CVantrelDlg &w = *t.window;
    w.SiteCombo()->setCurrentIndex(5);
    emit w.SiteCombo()->activated(5);

    // Two helpers share the work: WhenShown fills in the dialog, and the answerer deals with the
    // message box that the refused 16 raises inside the first click.
    DialogAnswerer answerer;
    WhenShown<CDlgDownSet>([](CDlgDownSet *dialog) {
        EXPECT_EQ(dialog->ThreadsEdit()->text(), QStringLiteral("5"));
        dialog->ThreadsEdit()->setText(QStringLiteral("16")); // refused, stays open
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->ThreadsEdit()->setText(QStringLiteral("12"));
        dialog->TimeoutEdit()->setText(QStringLiteral("45"));
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
    w.MenuAction(CVantrelDlg::MenuItem::DownSet)->trigger();
    EXPECT_EQ(answerer.Texts(), QStringList{QStringLiteral("参数错误")});
    const SoftData disk = SettingsOnDisk(t.dir.path());
    EXPECT_EQ(disk.GetDownSet(5).nThreads, 12);
    EXPECT_EQ(disk.GetDownSet(5).nTimeout, 45);
    EXPECT_EQ(disk.GetDownSet(0).nThreads, 5);
}

// Settings the command line changed (its settings --set) are what the
// dialogs and the menu show.
TEST(MainWindow, DialogsShowWhatTheCommandLineSet)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SoftData data = LoadSoftData(folder.path());
    QString error;
    ASSERT_TRUE(ApplySiteSettings(data, 11,
                                  {QStringLiteral("threads=9"), QStringLiteral("timeout=75"), QStringLiteral("min-size=3"),
                                   QStringLiteral("max-size=800"), QStringLiteral("prefix=?9_"),
                                   QStringLiteral("suffix=_s"), QStringLiteral("replace-from=a|b"),
                                   QStringLiteral("replace-to=c|d"), QStringLiteral("folder-prefix=?3-"),
                                   QStringLiteral("folder-suffix=!"), QStringLiteral("name-source=address"),
                                   QStringLiteral("folder-mode=none"), QStringLiteral("shop-desc-only=on"),
                                   QStringLiteral("open-folder=on")},
                                  error))
        << error.toStdString();
    ASSERT_TRUE(SaveSoftData(folder.path(), data));

    TestWindow t(folder.path());
    CVantrelDlg &w = *t.window;
    w.SiteCombo()->setCurrentIndex(11);
    emit w.SiteCombo()->activated(11);

    WhenShown<CDlgDownSet>([](CDlgDownSet *dialog) {
        EXPECT_EQ(dialog->MinSizeEdit()->text(), QStringLiteral("3"));
        EXPECT_EQ(dialog->MaxSizeEdit()->text(), QStringLiteral("800"));
        EXPECT_EQ(dialog->ThreadsEdit()->text(), QStringLiteral("9"));
        EXPECT_EQ(dialog->TimeoutEdit()->text(), QStringLiteral("75"));
        dialog->reject();
    });
    w.MenuAction(CVantrelDlg::MenuItem::DownSet)->trigger();

    WhenShown<CDlgSaveSet>([](CDlgSaveSet *dialog) {
        using F = CDlgSaveSet::Field;
        EXPECT_EQ(dialog->Edit(F::Prefix)->text(), QStringLiteral("?9_"));
        EXPECT_EQ(dialog->Edit(F::Suffix)->text(), QStringLiteral("_s"));
        EXPECT_EQ(dialog->Edit(F::ReplaceFrom)->text(), QStringLiteral("a|b"));
        EXPECT_EQ(dialog->Edit(F::ReplaceTo)->text(), QStringLiteral("c|d"));
        EXPECT_EQ(dialog->Edit(F::DirPrefix)->text(), QStringLiteral("?3-"));
        EXPECT_EQ(dialog->Edit(F::DirSuffix)->text(), QStringLiteral("!"));
        EXPECT_EQ(dialog->NameSourceGroup()->checkedId(), 2);
        EXPECT_EQ(dialog->DirModeGroup()->checkedId(), 1);
        dialog->reject();
    });
    w.MenuAction(CVantrelDlg::MenuItem::SaveSet)->trigger();

    emit w.SettingsMenu()->aboutToShow();
    for (const OptionItem &item : OptionItems()) {
        const bool on = item.bit == OPT_SHOP_DESC_ONLY || item.bit == OPT_OPEN_FOLDER || item.bit == OPT_FIX_ORDER;
        EXPECT_EQ(w.OptionAction(item.bit)->isChecked(), on) << item.key;
    }
}

TEST(MainWindow, OpenButtonOpensTheSavePath)
{
    OpenedUrls opened;
    TestWindow t;
    t.window->SetSavePath(t.dir.path() + u'/');
    qobject_cast<QPushButton *>(t.window->Control(IDC_OPEN))->click();
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.first(), QUrl::fromLocalFile(t.dir.path() + u'/'));
    t.window->SetSavePath(QString());
    qobject_cast<QPushButton *>(t.window->Control(IDC_OPEN))->click();
    EXPECT_EQ(opened.urls.size(), 1);
}

TEST(MainWindow, UpdateCheck)
{
    SiteSimulator site;
    site.AddRoute(BodyRoute(QStringLiteral("update.example.org"), QStringLiteral("/newer"),
                            "14.12.08.01#more photos\nhttps://update.example.org/get\n"));
    site.AddRoute(BodyRoute(QStringLiteral("update.example.org"), QStringLiteral("/same"),
                            "14.12.07.01\nhttps://update.example.org/get\n"));
    ASSERT_TRUE(site.Start());
    Net::SetConnectTo({site.ConnectTo()});
    OpenedUrls opened;
    DialogAnswerer answerer;

    qputenv(kUpdateUrlVariable, "http://update.example.org/same");
    {
        TestWindow t;
        EXPECT_EQ(Status(t, IDC_VERSION_LINE), VersionLine(true));
        EXPECT_TRUE(opened.urls.isEmpty());
        EXPECT_TRUE(answerer.Texts().isEmpty());
    }
    // An address that answers with an error page checked nothing.
    qputenv(kUpdateUrlVariable, "http://update.example.org/missing");
    {
        TestWindow t;
        EXPECT_EQ(Status(t, IDC_VERSION_LINE), VersionLine(false));
        EXPECT_TRUE(answerer.Texts().isEmpty());
    }

    qputenv(kUpdateUrlVariable, "http://update.example.org/newer");
    {
        TestWindow t;
        // The notice, the update page, and about a second later the end.
        EXPECT_TRUE(WaitUntil([&] { return !t.window->isVisible(); }, 10000));
        EXPECT_EQ(answerer.Texts(), QStringList{Deciphered(StoredText::UpdateNotice)});
        EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://update.example.org/get"))});
        EXPECT_EQ(t.window->UpdateAddress(), QStringLiteral("https://update.example.org/get"));
        EXPECT_EQ(Status(t, IDC_VERSION_LINE), QString());
    }
    qunsetenv(kUpdateUrlVariable);
    Net::SetConnectTo({});
}

TEST(MainWindow, ClosingDoesNotWaitForARunningList)
{
    SiteSimulator site;
    // The route service answers only after the window has gone.
    site.AddRoute(BodyRoute(QStringLiteral("*"), QStringLiteral("/GetRoute"), "{}", 1500));
    ASSERT_TRUE(site.Start());
    Net::SetConnectTo({site.ConnectTo()});
    DialogAnswerer answerer;

    auto t = std::make_unique<TestWindow>();
    const std::shared_ptr<CVantrelCore> core = t->window->Core();
    t->window->InputBox()->setEditText(QStringLiteral("10001"));
    qobject_cast<QPushButton *>(t->window->Control(IDC_GET_LIST))->click();
    ASSERT_TRUE(WaitUntil([&] { return site.CountRequests(QStringLiteral("*"), QStringLiteral("/GetRoute")) > 0; }));
    EXPECT_EQ(core->m_byGetListState, 1);

    // A quit while the list runs asks first: No keeps the window and the list.
    answerer.SetAnswers({false});
    t->window->close();
    ProcessEvents();
    EXPECT_EQ(answerer.Questions(), QStringList{Msg(Text::kQuitWhileBusy)});
    EXPECT_EQ(core->m_byGetListState, 1);
    EXPECT_TRUE(t->window->isVisible());
    // Closed (Yes) and destroyed while the list thread waits for its reply.
    answerer.SetAnswers({true});
    t->window->close();
    ProcessEvents();
    EXPECT_EQ(core->m_byGetListState, 2);
    t->window.reset();
    EXPECT_FALSE(core->WaitIdle(0));
    // The list thread ends on its own and reaches no window.
    EXPECT_TRUE(core->WaitIdle(30000));
    ProcessEvents(200);
    EXPECT_EQ(answerer.Texts().size(), 2); // the two quit questions, nothing after
    t.reset();
    Net::SetConnectTo({});
}

TEST(MainWindow, ClosingReleasesAWorkerWaitingForAnAnswer)
{
    auto t = std::make_unique<TestWindow>();
    IVantrelUi &ui = t->window->Core()->Ui();
    // -1 while the question is open, then 0 for No and 1 for Yes. Atomic, since one thread writes
    // it while the other polls it.
    std::atomic<int> answer{-1};
    std::thread worker([&] { answer = ui.AskYesNo(QStringLiteral("继续?"), QString()) ? 1 : 0; });

    // The question is on screen; the window closes under it and the worker
    // goes on with No, though the user then clicks Yes.
    bool closedUnderTheQuestion = false;
    WhenShown<QMessageBox>([&](QMessageBox *box) {
        EXPECT_EQ(box->text(), QStringLiteral("继续?"));
        t->window->close();
        // The wait runs while the box is still open, so an answer arriving here comes from the
        // closing and not from the click that follows. That click also closes the box.
        closedUnderTheQuestion = WaitUntil([&] { return answer != -1; }, 10000);
        box->button(QMessageBox::Yes)->click();
    });
    ASSERT_TRUE(WaitUntil([&] { return answer != -1; }));
    worker.join();
    EXPECT_TRUE(closedUnderTheQuestion);
    EXPECT_EQ(answer, 0);

    // Later calls reach no widget and ask nobody.
    auto *status = qobject_cast<QLabel *>(t->window->Control(IDC_STATUS1));
    const QString before = status->text();
    std::thread late([&] {
        ui.SetText(IDC_STATUS1, QStringLiteral("too late"));
        answer = ui.AskYesNo(QStringLiteral("again?"), QString()) ? 1 : 0;
    });
    // The main thread handles no events during join(). If either call still needed it, the test
    // would hang here; returning shows that a closed window answers the worker directly.
    late.join();
    ProcessEvents(100);
    EXPECT_EQ(status->text(), before);
    EXPECT_EQ(answer, 0);
}

TEST(MainWindow, SetButtonChoosesTheSavePath)
{
    TestWindow t;
    QDir(t.dir.path()).mkpath(QStringLiteral("chosen"));
    const QString chosen = t.dir.path() + QStringLiteral("/chosen");
    WhenShown<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("请选择文件保存目录："));
        // Typed into the dialog's edit box.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // The edit box is found by the object name it has inside Qt's own dialog; a native one
        // would have no such child.
        ASSERT_NE(edit, nullptr);
        edit->setText(chosen);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    qobject_cast<QPushButton *>(t.window->Control(IDC_SET_PATH))->click();
    ProcessEvents();
    EXPECT_EQ(t.window->SavePathBox()->currentText(), chosen + u'/');
    EXPECT_EQ(t.window->SavePathBox()->Entries(), QStringList{chosen + u'/'});
    EXPECT_EQ(SettingsOnDisk(t.dir.path()).HistoryEntry(History::Path, 0), chosen + u'/');

    // Cancelled: nothing changes.
    WhenShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    qobject_cast<QPushButton *>(t.window->Control(IDC_SET_PATH))->click();
    EXPECT_EQ(t.window->SavePathBox()->currentText(), chosen + u'/');
}

#include "tst_mainwindow.moc"
