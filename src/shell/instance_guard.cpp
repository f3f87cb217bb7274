#include "instance_guard.h"

#include <QDir>
#include <QLocalSocket>

#include <unistd.h>

namespace quillax {

namespace {

// Per user: two users on one machine each get their own copy.
QString baseName(const QString& identifier) {
  return QStringLiteral("quillax-%1-%2").arg(identifier).arg(::getuid());
}

}  // namespace

InstanceGuard::InstanceGuard(QString identifier, QObject* parent)
    : QObject(parent), identifier_(std::move(identifier)) {}

InstanceGuard::~InstanceGuard() = default;

QString InstanceGuard::defaultIdentifier() {
  QString id = qEnvironmentVariable("QUILLAX_INSTANCE");
  return id.isEmpty() ? QStringLiteral("ramlev") : id;
}

bool InstanceGuard::claim() {
  QString name = baseName(identifier_);
  lock_ = std::make_unique<QLockFile>(QDir::temp().filePath(name + QStringLiteral(".lock")));
  // A lock left by a copy that crashed names a dead process; QLockFile takes
  // such a lock over instead of keeping every later copy out.
  if (lock_->tryLock(0)) {
    QLocalServer::removeServer(name);  // a socket file left by a crash
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
      while (QLocalSocket* s = server_->nextPendingConnection()) {
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
          if (s->readAll().contains("raise")) emit raiseRequested();
          s->disconnectFromServer();
        });
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      }
    });
    server_->listen(name);
    return true;
  }
  QLocalSocket other;
  other.connectToServer(name);
  if (other.waitForConnected(1000)) {
    other.write("raise\n");
    other.waitForBytesWritten(1000);
    other.waitForDisconnected(1000);
  }
  lock_.reset();
  return false;
}

}  // namespace quillax
