#pragma once

// Helpers of the desktop program's tests: waiting while the event loop runs,
// typing into a widget, answering the message boxes and closing the login
// browsers the program opens, and a main window on a temporary settings
// folder.

#include "VantrelDlg.h"

#include "SiteSimulator.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>

class CDlgWebOpen;
class QTimer;

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral("|")).toStdString() << ']';
}

// Qt's test mode for the standard folders, with a temporary home folder so
// that the documents folder is not the user's. Call before QApplication.
void RedirectDocumentsFolder();

// A simulator route that answers host and path with body, after delayMs.
SimRoute BodyRoute(const QString &host, const QString &path, const QByteArray &body, int delayMs = 0);

// Runs the event loop until done() holds or timeoutMs passed; returns done().
bool WaitUntil(const std::function<bool()> &done, int timeoutMs = 30000);
// Lets queued calls and repaints through.
void ProcessEvents(int ms = 50);

// Key presses that carry their text, as a keyboard (or an input method)
// delivers them: Chinese and upper-case letters included.
void TypeText(QWidget *target, const QString &text);

// Watches for the program's message boxes and login browsers and deals with
// them the way the test says: Yes/No questions get the scripted answers (No
// when none is left), other boxes are confirmed, and a login browser is
// closed as soon as closeBrowser returns true for it.
class DialogAnswerer : public QObject
{
    Q_OBJECT

public:
    DialogAnswerer();
    ~DialogAnswerer() override;

    void SetAnswers(QList<bool> yes) { m_answers = std::move(yes); }
    std::function<bool(CDlgWebOpen *)> closeBrowser = [](CDlgWebOpen *) { return true; };

    QStringList Texts() const { return m_texts; }         // every box, in order
    QStringList Questions() const { return m_questions; } // the Yes/No ones
    QStringList BrowserAddresses() const { return m_browsers; }

private:
    void Poll();

    QTimer *m_timer;
    QList<bool> m_answers;
    QStringList m_texts, m_questions, m_browsers;
};

// A main window on a temporary settings folder, started without the splash
// and ready.
struct TestWindow {
    explicit TestWindow(const QString &workDir = {});
    ~TestWindow();

    QString WorkDir() const { return dir.path() + u'/'; }

    QTemporaryDir dir;
    std::unique_ptr<CVantrelDlg> window;
};
