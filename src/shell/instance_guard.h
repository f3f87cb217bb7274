#pragma once
// Lets one copy of the game run per user and identifier. The first copy holds
// a lock file and serves a local socket; a later copy finds the lock taken,
// asks the first copy through the socket to come forward, and ends.
//
// The identifier is "ramlev" unless QUILLAX_INSTANCE names another, so that
// two copies can run side by side (tests, a LAN game tried on one machine).
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace quillax {

class InstanceGuard : public QObject {
  Q_OBJECT
 public:
  explicit InstanceGuard(QString identifier = defaultIdentifier(), QObject* parent = nullptr);
  ~InstanceGuard() override;

  static QString defaultIdentifier();

  // True when this is the first copy: it then serves raise requests. False
  // when another copy holds the guard; that copy has been asked to come
  // forward and this one should end.
  bool claim();

 signals:
  void raiseRequested();

 private:
  QString identifier_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

}  // namespace quillax
