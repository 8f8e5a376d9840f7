#include "GuiTestUtil.h"

#include "DlgWebOpen.h"

#include "core/VantrelCore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

void RedirectDocumentsFolder()
{
    // Qt's test mode leaves the documents folder in the home folder: the
    // home folder itself moves to a temporary one (the font cache stays).
    // The temporary folder moves too, beside it, so that the test home is
    // not a temporary place of the program's own rule.
    static QTemporaryDir home;
    static QTemporaryDir temp;
    if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME"))
        qputenv("XDG_CACHE_HOME", QFile::encodeName(QDir::homePath() + QStringLiteral("/.cache")));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    QStandardPaths::setTestModeEnabled(true);
}

SimRoute BodyRoute(const QString &host, const QString &path, const QByteArray &body, int delayMs)
{
    SimReply reply;
    reply.body = body;
    reply.delayMs = delayMs;
    SimRoute route;
    route.host = host;
    route.path = path;
    route.replies = {reply};
    return route;
}

bool WaitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void ProcessEvents(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

void TypeText(QWidget *target, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

DialogAnswerer::DialogAnswerer() : m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &DialogAnswerer::Poll);
    m_timer->start(20);
}

DialogAnswerer::~DialogAnswerer() = default;

void DialogAnswerer::Poll()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (!w->isVisible())
            continue;
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            if (box->property("answered").toBool())
                continue;
            box->setProperty("answered", true);
            m_texts << box->text();
            // A text from a site is shown as it is: markup in it is never rendered.
            EXPECT_EQ(box->textFormat(), Qt::PlainText) << box->text().toStdString();
            QAbstractButton *button = box->button(QMessageBox::Ok);
            if (box->button(QMessageBox::Yes)) {
                m_questions << box->text();
                const bool yes = m_answers.isEmpty() ? false : m_answers.takeFirst();
                button = box->button(yes ? QMessageBox::Yes : QMessageBox::No);
            }
            // Clicked from the box's own loop, not from inside this poll.
            QTimer::singleShot(0, button, &QAbstractButton::click);
        } else if (auto *browser = qobject_cast<CDlgWebOpen *>(w)) {
            if (!browser->property("seen").toBool()) {
                browser->setProperty("seen", true);
                m_browsers << browser->AddressEdit()->text();
            }
            if (closeBrowser(browser))
                browser->reject();
        }
    }
}

TestWindow::TestWindow(const QString &workDir)
{
    CVantrelDlg::Options options;
    options.workDir = workDir.isEmpty() ? dir.path() : workDir;
    options.showSplash = false;
    window = std::make_unique<CVantrelDlg>(options);
    window->Start();
    EXPECT_TRUE(WaitUntil([this] { return window->IsReady(); }));
    // The version line arrives last from the start-up thread.
    EXPECT_TRUE(window->Core()->WaitIdle(30000));
    ProcessEvents();
}

TestWindow::~TestWindow()
{
    if (!window)
        return;
    // A run a test left going ends without the quit question.
    window->StopWorkers();
    window->close();
    window->Core()->WaitIdle(30000);
    window.reset();
}
