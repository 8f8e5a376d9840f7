// The login browser: its layout, the clipboard rule, the login menu, and the
// one cookie store it shares with the fetcher, so a login made in it is
// carried by the next album list without any further step.

#include "BrowserSite.h"
#include "ComboBox2.h"
#include "DlgWebOpen.h"
#include "GuiTestUtil.h"

#include "core/Controls.h"
#include "core/Messages.h"
#include "core/VantrelCore.h"
#include "grid/MyGridCtrl.h"
#include "net/NetSession.h"

#include <QAction>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

constexpr char kLoginAddress[] = "http://user.qzone.qq.com/10004";

// Looks through a snapshot of the program's cookies by name, and by value too when one is given.
// Domain and path are not compared, so a cookie of that name from another site would count as
// well.
bool HasCookie(const char *name, const char *value = nullptr)
{
    const QList<NetCookie> cookies = Net::Cookies();
    return std::any_of(cookies.begin(), cookies.end(), [&](const NetCookie &c) {
        return c.name == QLatin1String(name) && (!value || c.value == QLatin1String(value));
    });
}

class LoginBrowser : public testing::Test
{
protected:
    void SetUp() override
    {
        t = std::make_unique<TestWindow>();
        Net::SetConnectTo({BrowserSite().ConnectTo()});
        BrowserSite().ClearRequests();
    }
    void TearDown() override
    {
        // The window goes first, while the cookies and the redirection to the simulator still
        // stand. The clipboard is emptied because a starting window takes its input from there,
        // and the next test would otherwise begin with this one's address.
        t.reset();
        Net::ClearCookies();
        Net::SetConnectTo({});
        QGuiApplication::clipboard()->clear();
    }

    QPushButton *Button(int control) { return qobject_cast<QPushButton *>(t->window->Control(control)); }

    void List(const QString &input)
    {
        t->window->InputBox()->setEditText(input);
        Button(IDC_GET_LIST)->click();
        ASSERT_TRUE(WaitUntil([this] { return t->window->Core()->m_byGetListState == LIST_IDLE; }, 60000));
        ProcessEvents();
    }

    std::unique_ptr<TestWindow> t;
};

} // namespace

TEST_F(LoginBrowser, LoginThereIsCarriedByTheNextList)
{
    // A cookie the program already holds is in the browser when it opens.
    Net::AddCookie({QStringLiteral("qq.com"), true, QStringLiteral("/"), false, false, 0, QStringLiteral("seed"),
                    QStringLiteral("s1")});

    DialogAnswerer answerer;
    answerer.SetAnswers({true}); // "加密或非公开空间，是否进行身份验证?": Yes
    int listStateWhileOpen = -1;
    const QDeadlineTimer patience(30000);
    answerer.closeBrowser = [&](CDlgWebOpen *) {
        // Closed by hand once the page has logged in; the cookies are the
        // program's already, while the browser is still open.
        const bool loggedIn = HasCookie("skey", "@AbCdE1234") && HasCookie("js_login", "yes") && HasCookie("keep");
        if (!loggedIn && !patience.hasExpired())
            return false;
        listStateWhileOpen = t->window->Core()->m_byGetListState;
        return true;
    };
    List(QStringLiteral("10004"));

    EXPECT_EQ(answerer.Questions(), QStringList{Msg(Text::kQzonePrivateAsk)});
    EXPECT_EQ(answerer.BrowserAddresses(), QStringList{QLatin1String(kLoginAddress)});
    EXPECT_TRUE(HasCookie("skey", "@AbCdE1234"));
    EXPECT_EQ(listStateWhileOpen, 1); // the reader waited for the browser
    EXPECT_EQ(answerer.Texts().last(), Msg(Text::kQzoneEmpty) + QStringLiteral("\nHTTP 404"));
    const QList<SimRequest> pages = [] {
        QList<SimRequest> found;
        for (const SimRequest &r : BrowserSite().Requests()) {
            if (r.host == QLatin1String("user.qzone.qq.com") && r.path == QLatin1String("/10004"))
                found << r;
        }
        return found;
    }();
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages.first().Header("Cookie").contains("seed=s1")) << pages.first().Header("Cookie").constData();

    // The next list sends the login without any further step.
    BrowserSite().ClearRequests();
    List(QStringLiteral("10001"));
    EXPECT_EQ(t->window->Grid()->GridRowCount(), 1 + 5);
    QList<SimRequest> lists;
    for (const SimRequest &r : BrowserSite().Requests()) {
        if (r.path == QLatin1String("/fcgi-bin/fcg_list_album_v2"))
            lists << r;
    }
    ASSERT_EQ(lists.size(), 1);
    EXPECT_TRUE(lists.first().target.contains(QStringLiteral("g_tk=1356624158"))) << lists.first().target.toStdString();
    const QByteArray cookie = lists.first().Header("Cookie");
    EXPECT_TRUE(cookie.contains("skey=@AbCdE1234")) << cookie.constData();
    EXPECT_TRUE(cookie.contains("uin=o0010001")) << cookie.constData();

    // The persistent one is kept for the next start of the program.
    Net::FlushCookies();
    QFile file(t->WorkDir() + QStringLiteral("cookies.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_TRUE(saved.contains("\tkeep\t1")) << saved.constData();
}

TEST_F(LoginBrowser, LoginMenuOpensEachSitesPage)
{
    DialogAnswerer answerer;
    CVantrelDlg &w = *t->window;
    w.InputBox()->setEditText(QStringLiteral("10001"));
    w.LoginAction(UiText::kLoginQzone)->trigger();                 // Qzone, with the typed number
    // The box still holds 10001 here, so the address without a number in the second entry comes
    // from the sub-combo's choice alone.
    w.QqSubCombo()->setCurrentIndex(1);
    w.LoginAction(UiText::kLoginQzone)->trigger();                 // QQ group selected: the plain home page
    w.LoginAction(UiText::kLoginWeibo)->trigger();                 // Weibo
    EXPECT_EQ(answerer.BrowserAddresses(),
              QStringList({QStringLiteral("https://user.qzone.qq.com/10001"), QStringLiteral("https://user.qzone.qq.com/"),
                           QStringLiteral("https://weibo.com/")}));
}

TEST_F(LoginBrowser, CustomLoginShowsTheClipboardAndOpensItOnRequest)
{
    // Set after the fixture's window has started, so the address is not taken as the window's
    // input but is met first by the login browser.
    QGuiApplication::clipboard()->setText(QLatin1String(kLoginAddress));
    DialogAnswerer answerer;
    // The callback is asked again until it returns true; the flag keeps the checks and the click
    // to its first call, when nothing is loaded yet.
    bool checked = false;
    const QDeadlineTimer patience(30000);
    answerer.closeBrowser = [&](CDlgWebOpen *browser) {
        if (!checked) {
            checked = true;
            EXPECT_EQ(browser->windowTitle(), QStringLiteral("登录成功后手动关闭对话框"));
            EXPECT_EQ(browser->AddressEdit()->text(), QLatin1String(kLoginAddress));
            EXPECT_TRUE(browser->Browser()->url().isEmpty()); // shown, not loaded
            browser->OpenButton()->click();
        }
        return HasCookie("js_login", "yes") || patience.hasExpired();
    };
    t->window->MenuAction(CVantrelDlg::MenuItem::CustomLogin)->trigger();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(HasCookie("js_login", "yes"));
    EXPECT_GE(BrowserSite().CountRequests(QStringLiteral("user.qzone.qq.com"), QStringLiteral("/10004")), 1);
}

TEST_F(LoginBrowser, ResizingKeepsTheButtonRightAndTheBrowserFilling)
{
    CDlgWebOpen browser(t->window->BrowserProfile(), QString());
    browser.show();
    ProcessEvents();
    for (const QSize size : {QSize(700, 500), QSize(1100, 760), QSize(420, 300)}) {
        browser.resize(size);
        ProcessEvents();
        const QRect button = browser.OpenButton()->geometry();
        const QRect edit = browser.AddressEdit()->geometry();
        const QRect view = browser.Browser()->geometry();
        // Edges are computed as x + width because QRect::right() is one less. At a width of 700
        // the button ends at 693 and leaves the margin of 7.
        EXPECT_EQ(browser.width() - (button.x() + button.width()), 7);
        EXPECT_EQ(edit.x() + edit.width(), button.x() - 5);
        EXPECT_EQ(view.x(), 0);
        EXPECT_EQ(view.x() + view.width(), browser.width());
        EXPECT_EQ(view.y() + view.height(), browser.height());
        // The subtraction gives the edit's last pixel row, so a view starting directly below it
        // passes.
        EXPECT_GT(view.y(), edit.y() + edit.height() - 1);
    }
}
