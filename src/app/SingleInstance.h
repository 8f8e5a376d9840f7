#pragma once

// One window per settings folder. The first start holds a lock file in the
// folder and listens on a local socket there; a later start finds the lock
// taken, hands its input (an address, or nothing) to the socket and ends.
// The folder is the user's own (mode 0700) and the socket admits the user
// only, so no other account can type into the window.

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

class CSingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        First,      // this process runs the window: inputArrived brings later starts' input
        HandedOver, // another process runs it and has the input now
        NoAnswer,   // another process holds the folder but does not take the input
        Failed,     // the lock file or the socket could not be made
    };

    // settingsFolder: where the lock file and the socket live.
    explicit CSingleInstance(const QString &settingsFolder, QObject *parent = nullptr);
    ~CSingleInstance() override;

    // Takes the folder for this process, or hands input to the process that
    // has it. Blocks for a few seconds at most (a first start may still be
    // on its way to listening).
    Role Claim(const QString &input);
    // What went wrong, for NoAnswer and Failed.
    QString ErrorText() const { return m_error; }

signals:
    // A later start's input; empty when it was started without one.
    void inputArrived(const QString &input);

private:
    bool Listen();
    bool HandOver(const QString &input);
    void OnNewConnection();

    QString m_folder;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
    QString m_error;
};
