/*
 * Decides by a lock file which process is the primary one, and lets later starts send it one
 * request over a local socket. Claim takes both sides: the lock's winner starts the server, and a
 * loser connects, writes one line and waits for a one-line reply. OnNewConnection is the server's
 * half and runs from the event loop, so a primary answers only while its loop is running. The
 * handler should be set before then, since without one the reply is "0".
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "StandInRoot.h"

namespace platform::win {

namespace {
constexpr char kActivate[] = "ACTIVATE\n";
// A Unix socket path must fit sockaddr_un (108 bytes with its NUL).
constexpr int kMaxSocketPath = 100;
}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}

SingleInstance::~SingleInstance() {
  // The server closes while the lock is still held, so a successor cannot already be listening on
  // the same path when this socket is removed.
  if (m_server) m_server->close();
  if (m_lock) m_lock->unlock();
}

QString SingleInstance::LockPath() const {
  return QString::fromStdString((platform::StandInRoot() / "run").string()) + QLatin1Char('/') + m_name +
         QStringLiteral(".lock");
}

QString SingleInstance::SocketPath() const {
  const QString runDir = QString::fromStdString((platform::StandInRoot() / "run").string());
  QString path = runDir + QLatin1Char('/') + m_name + QStringLiteral(".sock");
  // The limit is on encoded bytes, not characters. The hash of the run directory keeps instances
  // with different roots apart, and both sides compute the same path from the same root.
  if (path.toLocal8Bit().size() <= kMaxSocketPath) return path;
  // A deep root: a name in the temporary directory derived from the root.
  const QByteArray hash = QCryptographicHash::hash(runDir.toLocal8Bit(), QCryptographicHash::Sha256).toHex().left(16);
  return QDir::tempPath() + QLatin1Char('/') + m_name + QLatin1Char('-') + QString::fromLatin1(hash) +
         QStringLiteral(".sock");
}

SingleInstance::Role SingleInstance::Claim(int waitMs) {
  if (!QDir().mkpath(QString::fromStdString((platform::StandInRoot() / "run").string()))) return Role::Failed;
  m_lock = std::make_unique<QLockFile>(LockPath());
  m_lock->setStaleLockTime(0);  // never stale by age; only a dead owner frees it
  if (m_lock->tryLock(0)) {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(SocketPath());  // ours by the lock: anything there is left over
    if (!m_server->listen(SocketPath())) return Role::Failed;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    return Role::Primary;
  }
  // Only LockFailedError means that another process holds the lock; other errors, such as missing
  // permission, say nothing about a running instance.
  if (m_lock->error() != QLockFile::LockFailedError) return Role::Failed;
  m_lock.reset();

  // Another instance holds the lock; it may still be starting and not listen yet.
  QDeadlineTimer deadline(waitMs);
  QLocalSocket socket;
  for (;;) {
    socket.connectToServer(SocketPath());
    // Waits at least 1 ms, so even a spent deadline gets one real attempt.
    if (socket.waitForConnected(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) break;
    if (deadline.hasExpired()) return Role::Secondary;
    QThread::msleep(50);
  }
  socket.write(kActivate);
  socket.flush();
  // Also ends when the other side closes the connection; a line that arrived before that can still
  // be read below.
  while (!socket.canReadLine() && !deadline.hasExpired() && socket.state() == QLocalSocket::ConnectedState)
    socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
  if (socket.canReadLine()) m_activated = socket.readLine().trimmed() == "1";
  socket.disconnectFromServer();
  return Role::Secondary;
}

void SingleInstance::OnNewConnection() {
  while (QLocalSocket* client = m_server->nextPendingConnection()) {
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    auto answer = [this, client] {
      // readyRead may come again after the reply; the property keeps the handler from running
      // twice for one client.
      if (client->property("answered").toBool()) return;
      if (!client->canReadLine()) {
        if (client->bytesAvailable() > 64) client->abort();  // not one of ours
        return;
      }
      client->setProperty("answered", true);
      const QByteArray line = client->readLine();
      bool activated = false;
      if (line == kActivate && m_handler) activated = m_handler();
      client->write(activated ? "1\n" : "0\n");
      client->flush();
      client->disconnectFromServer();
    };
    connect(client, &QLocalSocket::readyRead, this, answer);
    // The request may have arrived before readyRead was connected, in which case no signal would
    // follow; so the buffer is checked once now.
    answer();
  }
}

}  // namespace platform::win
