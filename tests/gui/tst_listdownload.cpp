// A whole run through the main window against the site simulator: the album
// list arriving row by row, the status lines and buttons, the input history,
// the download of the selected albums with a worker's question answered by
// the test, and a question that leads to no login.

#include "ComboBox2.h"
#include "GuiTestUtil.h"

#include "SiteSimulator.h"
#include "core/Controls.h"
#include "core/Messages.h"
#include "core/VantrelCore.h"
#include "grid/MyGridCtrl.h"
#include "net/NetSession.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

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
    bool ListIdle() { return t->window->Core()->m_byGetListState == 0; }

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
    ASSERT_TRUE(WaitUntil([this] { return t->window->Core()->m_byDownState == 0; }, 60000));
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
