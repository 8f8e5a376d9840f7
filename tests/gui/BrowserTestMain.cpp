// The login-browser tests: a QApplication on the offscreen platform and the
// site simulator, started first so that the browser engine's host-resolver
// rules send every host to it.

#include "BrowserSite.h"
#include "GuiTestUtil.h"
#include "WebEngineSetup.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// The QQ home page the Qzone reader sends the user to: it logs the user in
// with a header cookie, a persistent one and one the page's script sets.
constexpr char kLoginPage[] =
    "<html><head><title>QQ</title></head><body>logged in"
    "<script>document.cookie = 'js_login=yes; path=/';</script></body></html>";

SiteSimulator *g_site = nullptr;

} // namespace

SiteSimulator &BrowserSite()
{
    return *g_site;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    SiteSimulator site;
    g_site = &site;
    QString error;
    if (!site.LoadFixtures(QStringLiteral(SORVANE_FIXTURES_DIR "/qzone"), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    SimRoute login = BodyRoute(QStringLiteral("user.qzone.qq.com"), QStringLiteral("/10004"), kLoginPage);
    login.replies[0].headers = {
        {"Content-Type", "text/html; charset=utf-8"},
        {"Set-Cookie", "skey=@AbCdE1234; Domain=qq.com; Path=/"},
        {"Set-Cookie", "uin=o0010001; Domain=qq.com; Path=/"},
        {"Set-Cookie", "keep=1; Domain=qq.com; Path=/; Max-Age=86400"},
    };
    site.AddRoute(login);
    if (!site.Start()) {
        std::fprintf(stderr, "the simulator does not start\n");
        return 1;
    }

    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    PrepareWebEngineEnvironment({site.ConnectTo()});
    RedirectDocumentsFolder();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
