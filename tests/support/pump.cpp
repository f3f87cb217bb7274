/*
 * Event-loop helpers that let tests wait on sockets and processes without blocking, plus a lookup
 * of an unused loopback port.
 */
#include "pump.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

namespace quillax::test {

bool pumpUntil(const std::function<bool()>& pred, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!pred()) {
    // The predicate is checked once more at the deadline, so a condition met during the last pass
    // still counts.
    if (deadline.hasExpired()) return pred();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Deferred deletions are delivered explicitly, so objects passed to deleteLater are destroyed
    // while a test waits.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::usleep(200);
  }
  return true;
}

void pumpFor(int ms) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::usleep(200);
  }
}

std::string freeLoopbackPort(int type) {
  int fd = ::socket(AF_INET, type, 0);
  // The zeroed address leaves the port at 0, so bind takes one from the system and getsockname
  // reads it back.
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  socklen_t len = sizeof sa;
  getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  ::close(fd);
  return std::to_string(ntohs(sa.sin_port));
}

}  // namespace quillax::test
