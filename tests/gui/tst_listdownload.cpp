// A whole run through the main window against the site simulator: the album
// list arriving row by row, the status lines and buttons, the input history,
// the download of the selected albums with a worker's question answered by
// the test, and a question that leads to no login.

#include "ComboBox2.h"
#include "DownloadPanel.h"
#include "GuiTestUtil.h"
#include "LogPane.h"

#include "SiteSimulator.h"
#include "core/Controls.h"
#include "core/Messages.h"
#include "core/VantrelCore.h"
#include "download/WorkerPool.h"
#include "grid/DlgFind.h"
#include "grid/MyGridCtrl.h"
#include "net/NetSession.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

SiteSimulator &QzoneSite()
{
    QString error;
    SiteSimulator *site = SharedSimulator(QStringLiteral(SORVANE_FIXTURES_DIR "/qzone"), &error);
    if (!site) {
        ADD_FAILURE() << error.toStdString();
        std::abort();
    }
    return *site;
}

class WindowRun : public testing::Test
{
protected:
    void SetUp() override
    {
        t = std::make_unique<TestWindow>();
        Net::SetConnectTo({QzoneSite().ConnectTo()});
        QzoneSite().ClearRequests();
        // A logged-in QQ user, as the login browser would leave it.
        for (const auto &[name, value] : {std::pair{"pgv_pvid", "4711"}, {"uin", "o0010001"}, {"skey", "@AbCdE1234"}}) {
            Net::AddCookie({QStringLiteral("qq.com"), true, QStringLiteral("/"), false, false, 0,
                            QLatin1String(name), QLatin1String(value)});
        }
        save = t->dir.path() + QStringLiteral("/save/");
        t->window->SetSavePath(save);
    }
    void TearDown() override
    {
        t.reset();
        Net::ClearCookies();
        Net::SetConnectTo({});
    }

    QPushButton *Button(int control) { return qobject_cast<QPushButton *>(t->window->Control(control)); }
    QString Label(int control) { return qobject_cast<QLabel *>(t->window->Control(control))->text(); }
    bool ListIdle() { return t->window->Core()->m_byGetListState == LIST_IDLE; }

    bool DownIdle() { return t->window->Core()->m_byDownState == 0; }
    // Albums 1 and 3 of user 10001 ticked (3 asks for its password).
    void TickAlbumsOneAndThree()
    {
        CMyGridCtrl *grid = t->window->Grid();
        grid->selectRow(0);
        grid->selectionModel()->select(grid->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    int AlbumViews()
    {
        return QzoneSite().CountRequests(QStringLiteral("xanu.photo.qq.com"),
                                         QStringLiteral("/cgi-bin/common/cgi_view_album_v2"));
    }

    void List(const QString &input)
    {
        t->window->InputBox()->setEditText(input);
        Button(IDC_GET_LIST)->click();
        ASSERT_TRUE(WaitUntil([this] { return ListIdle(); }));
        ProcessEvents();
    }

    std::unique_ptr<TestWindow> t;
    QString save;
};

QStringList FilesUnder(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

TEST_F(WindowRun, ListAndDownloadTheSelectedAlbums)
{
    DialogAnswerer answerer; // the password album's question: No
    CMyGridCtrl *grid = t->window->Grid();
    EXPECT_FALSE(Button(IDC_DOWNLOAD)->isEnabled());

    List(QStringLiteral("10001"));

    ASSERT_EQ(grid->GridRowCount(), 1 + 5);
    EXPECT_EQ(grid->CellText(1, 0), QStringLiteral("0001"));
    EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("旅行"));
    EXPECT_EQ(grid->CellData(3, 0), 2);
    EXPECT_EQ(Label(IDC_STATUS1), QString::asprintf(Text::kListDone, 5));
    EXPECT_EQ(qobject_cast<QGroupBox *>(t->window->Control(IDC_GRID_CAPTION))->title(),
              QString::asprintf(Text::kAlbumListCount, 5));
    EXPECT_EQ(Button(IDC_GET_LIST)->text(), Msg(Text::kGetList));
    EXPECT_TRUE(Button(IDC_DOWNLOAD)->isEnabled());
    EXPECT_TRUE(t->window->InputBox()->isEnabled());
    EXPECT_EQ(t->window->InputBox()->Entries(), QStringList{QStringLiteral("10001")});
    EXPECT_TRUE(answerer.Texts().isEmpty());

    // Albums 1 and 3 ticked; album 3 asks for its password.
    // (The header is the view's; model row 0 is grid row 1.)
    grid->selectRow(0);
    grid->selectionModel()->select(grid->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(grid->SelectedAlbums(), QList<int>({0, 2}));
    Button(IDC_DOWNLOAD)->click();
    ASSERT_TRUE(WaitUntil([this] { return t->window->Core()->m_byDownState == DOWN_IDLE; }, 60000));
    ASSERT_TRUE(t->window->Core()->WaitIdle(30000));
    ProcessEvents();

    EXPECT_EQ(answerer.Questions(), QStringList{Msg(Text::kQzonePasswordAsk)});
    EXPECT_TRUE(answerer.BrowserAddresses().isEmpty());
    // The three photos of album 1 (none of the password album), beside the
    // album's download history.
    QStringList bodies;
    const QStringList files = FilesUnder(save);
    for (const QString &file : files) {
        EXPECT_TRUE(file.startsWith(QStringLiteral("10001/旅行/"))) << file.toStdString();
        if (file.endsWith(QLatin1String(".jpg"))) {
            QFile photo(save + file);
            EXPECT_TRUE(photo.open(QIODevice::ReadOnly));
            bodies << QString::fromUtf8(photo.readAll());
        }
    }
    bodies.sort();
    EXPECT_EQ(bodies, QStringList({QStringLiteral("photo one"), QStringLiteral("photo three"),
                                   QStringLiteral("photo two, the preview")}));
    EXPECT_TRUE(files.contains(QStringLiteral("10001/旅行/pic.zqv")));
    EXPECT_EQ(Button(IDC_DOWNLOAD)->text(), Msg(Text::kDownload));
    // The password album answered No gave nothing: the end state says so.
    EXPECT_EQ(Label(IDC_STATUS1), QStringLiteral("下载完毕：3张，失败0张，跳过1个相册"));
    EXPECT_TRUE(Button(IDC_GET_LIST)->isEnabled());
}

TEST_F(WindowRun, StopButtonWorksWhileTheListWaits)
{
    // The route service answers slowly; the window keeps working meanwhile
    // and its stop button reaches the list thread.
    SiteSimulator slow;
    slow.AddRoute(BodyRoute(QStringLiteral("*"), QStringLiteral("/GetRoute"), "{}", 1000));
    ASSERT_TRUE(slow.Start());
    Net::SetConnectTo({slow.ConnectTo()});
    DialogAnswerer answerer;
    t->window->InputBox()->setEditText(QStringLiteral("10001"));
    Button(IDC_GET_LIST)->click();
    ASSERT_TRUE(WaitUntil([&] { return slow.CountRequests(QStringLiteral("*"), QStringLiteral("/GetRoute")) > 0; }));
    // The busy state: the stop button, the busy line, the locked boxes.
    ASSERT_TRUE(WaitUntil([this] { return Button(IDC_GET_LIST)->text() == Msg(Text::kStopList); }));
    EXPECT_FALSE(t->window->InputBox()->isEnabled());
    EXPECT_FALSE(t->window->SiteCombo()->isEnabled());
    EXPECT_EQ(Label(IDC_STATUS1), Msg(Text::kListBusy));
    Button(IDC_GET_LIST)->click(); // "终止获取"
    EXPECT_EQ(t->window->Core()->m_byGetListState, 2);
    ASSERT_TRUE(WaitUntil([this] { return ListIdle(); }));
    ProcessEvents();
    EXPECT_EQ(Button(IDC_GET_LIST)->text(), Msg(Text::kGetList));
    EXPECT_TRUE(t->window->InputBox()->isEnabled());
    EXPECT_EQ(Label(IDC_STATUS1), QString::asprintf(Text::kListDone, 0));
    EXPECT_EQ(t->window->Grid()->GridRowCount(), 1);
}

TEST_F(WindowRun, WorkerQuestionAnsweredNoOpensNoLogin)
{
    DialogAnswerer answerer;
    answerer.SetAnswers({false});
    List(QStringLiteral("10004")); // a private space: the reader asks
    EXPECT_EQ(answerer.Questions(), QStringList{Msg(Text::kQzonePrivateAsk)});
    EXPECT_TRUE(answerer.BrowserAddresses().isEmpty());
    EXPECT_EQ(answerer.Texts().last(), Msg(Text::kQzoneEmpty) + QStringLiteral("\nHTTP 404"));
    EXPECT_EQ(t->window->Grid()->GridRowCount(), 1);
    EXPECT_FALSE(Button(IDC_DOWNLOAD)->isEnabled());
}

// The panel, the progress column and the log say what became of each album;
// the save path joins its history.
TEST_F(WindowRun, DownloadPanelAndLogTellWhatHappened)
{
    DialogAnswerer answerer; // the password question: No
    List(QStringLiteral("10001"));
    EXPECT_FALSE(t->window->Panel()->isVisible());
    TickAlbumsOneAndThree();
    Button(IDC_DOWNLOAD)->click();
    ASSERT_TRUE(WaitUntil([this] { return t->window->Panel()->isVisible(); }));
    ASSERT_TRUE(WaitUntil([this] { return DownIdle(); }, 60000));
    ASSERT_TRUE(t->window->Core()->WaitIdle(30000));
    ProcessEvents();

    CDownloadPanel *panel = t->window->Panel();
    EXPECT_EQ(panel->BarText(), QStringLiteral("3/3张  2/2个相册"));
    EXPECT_EQ(panel->Value(), panel->Maximum());
    CMyGridCtrl *grid = t->window->Grid();
    EXPECT_EQ(grid->CellText(1, 4), QStringLiteral("完成"));
    EXPECT_EQ(grid->CellText(3, 4), QStringLiteral("已跳过：加密相册"));

    // The log: hidden until asked for, then the skipped album and why.
    CLogPane *log = t->window->LogPane();
    EXPECT_FALSE(log->isVisible());
    EXPECT_EQ(t->window->LogAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    t->window->LogAction()->trigger();
    EXPECT_TRUE(log->isVisible());
    EXPECT_TRUE(log->Text().endsWith(QStringLiteral("：已跳过：加密相册"))) << log->Text().toStdString();
    log->findChild<QPushButton *>(QStringLiteral("logCopy"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), log->Text());
    t->window->LogAction()->trigger();
    EXPECT_FALSE(log->isVisible());

    EXPECT_TRUE(t->window->SavePathBox()->Entries().contains(save)) << t->window->SavePathBox()->Entries().join(u'|').toStdString();
    EXPECT_EQ(t->window->Core()->SoftDataSnapshot().HistoryEntry(History::Path, 0), save);
}

// A run whose requests had to wait ends its log with what the waiting cost;
// a plain run adds no such line (the test above ends with the skipped album).
TEST_F(WindowRun, ARunThatWaitedLogsItsWaits)
{
    DialogAnswerer answerer;
    List(QStringLiteral("10001"));
    // The album's photo list is asked of this host first: held for a moment,
    // as a refusal holds a host, that request waits at the gate.
    Net::Gates().Pause(QStringLiteral("xanu.photo.qq.com"), std::chrono::milliseconds(1000));
    t->window->Grid()->selectRow(0);
    Button(IDC_DOWNLOAD)->click();
    ASSERT_TRUE(WaitUntil([this] { return t->window->Panel()->isVisible(); }));
    ASSERT_TRUE(WaitUntil([this] { return DownIdle(); }, 60000));
    ASSERT_TRUE(t->window->Core()->WaitIdle(30000));
    ProcessEvents();
    const QString log = t->window->LogPane()->Text();
    EXPECT_TRUE(log.section(u'\n', -1).startsWith(QStringLiteral("限速等待"))) << log.toStdString();
    EXPECT_TRUE(log.endsWith(QStringLiteral("退避0次，续传0字节"))) << log.toStdString();
}

// A click meant for "终止下载" that lands just after the run ended (the
// button reads "下载" again) starts nothing; a later one does.
TEST_F(WindowRun, AStartClickRightAfterTheRunEndedIsDropped)
{
    DialogAnswerer answerer;
    List(QStringLiteral("10001"));
    t->window->Grid()->selectRow(0);
    Button(IDC_DOWNLOAD)->click();
    ASSERT_TRUE(WaitUntil([this] { return DownIdle() && Button(IDC_DOWNLOAD)->text() == Msg(Text::kDownload); }, 60000));
    ASSERT_TRUE(t->window->Core()->WaitIdle(30000));
    const int views = AlbumViews();
    Button(IDC_DOWNLOAD)->click();
    EXPECT_TRUE(DownIdle());
    ProcessEvents(100);
    EXPECT_TRUE(t->window->Core()->WaitIdle(5000));
    EXPECT_EQ(AlbumViews(), views);

    ProcessEvents(600);
    Button(IDC_DOWNLOAD)->click();
    ASSERT_TRUE(WaitUntil([&] { return AlbumViews() > views; }));
    ASSERT_TRUE(WaitUntil([this] { return DownIdle(); }, 60000));
    ASSERT_TRUE(t->window->Core()->WaitIdle(30000));
}

// Enter in the input box lists; Ctrl+F opens the find window; an active
// filter shows in the heading until "取消筛选".
TEST_F(WindowRun, EnterListsCtrlFFindsAndTheHeadingShowsTheFilter)
{
    DialogAnswerer answerer;
    t->window->activateWindow();
    t->window->InputBox()->setEditText(QStringLiteral("10001"));
    QTest::keyClick(t->window->InputBox()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([this] { return t->window->Grid()->GridRowCount() == 6 && ListIdle(); }));
    ProcessEvents();
    auto *heading = qobject_cast<QGroupBox *>(t->window->Control(IDC_GRID_CAPTION));
    EXPECT_EQ(heading->title(), QStringLiteral("相册列表(共5个)"));

    QTest::keyClick(t->window.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([this] { return t->window->Grid()->FindDialog() && t->window->Grid()->FindDialog()->isVisible(); }, 3000));
    t->window->Grid()->FindDialog()->reject();

    t->window->Grid()->ApplyFilter(QStringLiteral("旅行"));
    EXPECT_EQ(heading->title(), QStringLiteral("相册列表(共5个，筛选后2个)"));
    EXPECT_TRUE(t->window->EndFilterLink()->isVisible());
    emit t->window->EndFilterLink()->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(heading->title(), QStringLiteral("相册列表(共5个)"));
    EXPECT_FALSE(t->window->EndFilterLink()->isVisible());
    EXPECT_EQ(t->window->Grid()->GridRowCount(), 6);
}

// "终止下载" in the middle of an album: the status says the run was
// stopped and how far it got, never that it is done.
TEST_F(WindowRun, AStoppedDownloadSaysSo)
{
    // The same site, with album 1's photos answering slowly.
    SiteSimulator slow;
    for (const auto &[host, path] : {std::pair{"r1.photo.qq.com", "/psb"}, {"o2.photo.qq.com", "/r/p2.jpg"},
                                     {"b1.photo.qq.com", "/b/p2.jpg"}, {"b1.photo.qq.com", "/b/p3.jpg"}})
        slow.AddRoute(BodyRoute(QLatin1String(host), QLatin1String(path), "late photo", 1500));
    QString error;
    ASSERT_TRUE(slow.LoadFixtures(QStringLiteral(SORVANE_FIXTURES_DIR "/qzone"), &error)) << error.toStdString();
    ASSERT_TRUE(slow.Start());
    Net::SetConnectTo({slow.ConnectTo()});
    DialogAnswerer answerer;
    List(QStringLiteral("10001"));
    t->window->Grid()->selectRow(0);
    Button(IDC_DOWNLOAD)->click();
    ASSERT_TRUE(WaitUntil([&] { return slow.CountRequests(QStringLiteral("r1.photo.qq.com"), QStringLiteral("/psb")) > 0; }));
    Button(IDC_DOWNLOAD)->click(); // "终止下载"
    ASSERT_TRUE(WaitUntil([this] { return DownIdle(); }, 30000));
    ProcessEvents();
    const QString status = Label(IDC_STATUS1);
    EXPECT_TRUE(status.startsWith(QStringLiteral("已终止：已下载")) && status.endsWith(QStringLiteral("/3张")))
        << status.toStdString();
    EXPECT_EQ(t->window->Grid()->CellText(1, 4), QStringLiteral("已终止"));
    t->window->Core()->Pool().WaitTransfers();
    t.reset();
}

TEST_F(WindowRun, ALoginWallAsksAndOpensTheLoginBrowserThere)
{
    const QString login = QStringLiteral("http://xui.ptlogin2.qq.com/cgi-bin/xlogin?s_url=http%3A%2F%2Fuser.qzone.qq.com%2F");
    {
        DialogAnswerer answerer;
        answerer.SetAnswers({true});
        List(QStringLiteral("10078")); // the route request lands on the login host once
        EXPECT_EQ(answerer.Questions().value(0), Msg(Text::kBlockedAsk));
        EXPECT_EQ(answerer.BrowserAddresses(), QStringList{login + QStringLiteral("10078")});
        EXPECT_NE(Label(IDC_STATUS1), Msg(Text::kListBlocked));
    }
    DialogAnswerer answerer;
    answerer.SetAnswers({false});
    List(QStringLiteral("10077")); // always
    EXPECT_EQ(answerer.Questions(), QStringList{Msg(Text::kBlockedAsk)});
    EXPECT_TRUE(answerer.BrowserAddresses().isEmpty());
    // The question is the only box: no error box, the status line says it.
    EXPECT_EQ(answerer.Texts(), QStringList{Msg(Text::kBlockedAsk)});
    EXPECT_EQ(Label(IDC_STATUS1), Msg(Text::kListBlocked));
    EXPECT_FALSE(Button(IDC_DOWNLOAD)->isEnabled());
}

// A list of 5,000 albums fills the grid while the window keeps answering:
// between two turns of the event loop never more than 100 ms pass while the
// rows arrive.
TEST(WindowAtScale, FiveThousandAlbumsFillWithoutFreezingTheWindow)
{
    constexpr int kAlbums = 5000;
    QByteArray items;
    for (int i = 0; i < kAlbums; ++i) {
        items += QStringLiteral("<li><a href=\"javascript:chackAlbum('%1')\"><img src=\"http://p1.56img.com/cover/%1.jpg\" "
                                "title=\"相册 %1\" /></a><p class=\"n\" width=\"140\">%2</p></li>\n")
                     .arg(i)
                     .arg(i % 500)
                     .toUtf8();
    }
    const QByteArray page = "<html><head><title>big56的相册</title></head><body>\n<div class=\"album_list\"><ul>\n"
        + items + "</ul></div><div class=\"page\"><span>1</span></div></body></html>\n";
    SiteSimulator site;
    ASSERT_TRUE(site.Start());
    site.AddRoute(BodyRoute(QStringLiteral("photo.56.com"), QStringLiteral("/photo/album/index.php"), page));
    Net::SetConnectTo({site.ConnectTo()});

    TestWindow t;
    t.window->show(); // rows are painted as they arrive
    DialogAnswerer answerer; // a notice, should one come
    CMyGridCtrl *grid = t.window->Grid();
    t.window->InputBox()->lineEdit()->setFocus();
    TypeText(t.window->InputBox()->lineEdit(), QStringLiteral("http://www.56.com/w12/album/?user=big56"));

    // A timer that should fire every 5 ms notes the longest wait between two
    // of its turns.
    QElapsedTimer sinceLast;
    qint64 longestGapMs = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, sinceLast.restart());
    });
    sinceLast.start();
    ticker.start();
    qobject_cast<QPushButton *>(t.window->Control(IDC_GET_LIST))->click();
    const bool filled = WaitUntil([&] { return grid->GridRowCount() == 1 + kAlbums; }, 20000);
    ticker.stop();
    Net::SetConnectTo({});

    ASSERT_TRUE(filled) << grid->GridRowCount() << answerer.Texts().join(u'|').toStdString();
    EXPECT_EQ(grid->CellText(kAlbums, 1), QStringLiteral("相册 4999"));
    EXPECT_LE(longestGapMs, 100);
    ASSERT_TRUE(t.window->Core()->WaitIdle(30000));
}
