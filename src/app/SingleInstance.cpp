#include "SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

constexpr char kLockName[] = "sorvane.lock";
constexpr char kSocketName[] = "sorvane.socket";
// A hand-over is an address typed by a user: anything longer is no input.
constexpr qint64 kMaxInputBytes = 8192;
// How long a later start waits for the first one to listen and to read.
constexpr int kHandOverMs = 5000;

// A local socket's path is limited to about 100 bytes: a deeper settings
// folder makes listening fail, and later starts open windows of their own.
QString SocketPath(const QString &settingsFolder)
{
    return QDir(settingsFolder).filePath(QString::fromLatin1(kSocketName));
}

} // namespace

CSingleInstance::CSingleInstance(const QString &settingsFolder, QObject *parent)
    : QObject(parent), m_folder(settingsFolder),
      m_lock(QDir(settingsFolder).filePath(QString::fromLatin1(kLockName)))
{
    // The lock is stale only when its process has gone, however long a
    // window has been open.
    m_lock.setStaleLockTime(0);
}

CSingleInstance::~CSingleInstance() = default;

CSingleInstance::Role CSingleInstance::Claim(const QString &input)
{
    if (m_lock.tryLock(0))
        return Listen() ? Role::First : Role::Failed;
    if (m_lock.error() != QLockFile::LockFailedError) {
        m_error = QStringLiteral("cannot make the lock file in %1").arg(QDir::toNativeSeparators(m_folder));
        return Role::Failed;
    }
    return HandOver(input) ? Role::HandedOver : Role::NoAnswer;
}

bool CSingleInstance::Listen()
{
    const QString path = SocketPath(m_folder);
    // A socket file left by a process that ended without removing it: the
    // lock says no live process owns it.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        m_error = QStringLiteral("cannot listen on %1: %2").arg(QDir::toNativeSeparators(path), m_server->errorString());
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    return true;
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // The input is whole once the later start closes its end; one that
        // sends too much or keeps its end open is cut off and not heard.
        struct State {
            bool refused = false;
            bool done = false;
        };
        auto state = std::make_shared<State>();
        auto refuse = [socket, state] {
            state->refused = true;
            socket->abort();
        };
        auto finish = [this, socket, state] {
            if (state->done)
                return;
            state->done = true;
            const QByteArray bytes = socket->readAll();
            socket->deleteLater();
            if (!state->refused && bytes.size() <= kMaxInputBytes)
                emit inputArrived(QString::fromUtf8(bytes));
        };
        connect(socket, &QLocalSocket::disconnected, this, finish);
        connect(socket, &QLocalSocket::readyRead, this, [socket, refuse] {
            if (socket->bytesAvailable() > kMaxInputBytes)
                refuse();
        });
        QTimer::singleShot(kHandOverMs, socket, refuse);
        if (socket->state() == QLocalSocket::UnconnectedState)
            finish();
    }
}

bool CSingleInstance::HandOver(const QString &input)
{
    const QString path = SocketPath(m_folder);
    const QDeadlineTimer deadline(kHandOverMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("Sorvane is already running with the settings folder %1, but does not answer")
                          .arg(QDir::toNativeSeparators(m_folder));
            return false;
        }
        QThread::msleep(100); // the first start is not listening yet
    }
    socket.write(input.toUtf8());
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState
        && !socket.waitForDisconnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
        m_error = QStringLiteral("the running Sorvane did not take the input");
        return false;
    }
    return true;
}
