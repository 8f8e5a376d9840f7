// The desktop program's widget tests need a QApplication. They run offscreen
// unless told otherwise (test discovery runs this binary without the tests'
// environment), with the documents folder of Qt's test mode.

#include "GuiTestUtil.h"
#include "QtTranslations.h"
#include "WebEngineSetup.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    PrepareWebEngineEnvironment({});
    RedirectDocumentsFolder();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // As the program does: Qt's own buttons in Chinese.
    LoadQtTranslations(app);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
