// TSock's listening side: binding and listening on both address families,
// and accepting connections, which take over the listener's handlers.
#include "tsock.h"

#include <QSocketNotifier>

#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app_error.h"
#include "tsock_detail.h"

namespace quillax {

using detail::applyNoDelay;
using detail::fromSockaddr;
using detail::setNonBlocking;
using detail::SockAddr;
using detail::toSockaddr;

void TSock::setListen(bool listen) {
  if (fd_ != -1 && !listen_) {
    listen_ = false;
    throw ESockException("Listen - Socket Already In Use");
  }
  if (listen && socketType_ == stDatagram) {
    listen_ = false;
    throw ESockException("Listen - Cannot Listen On A Datagram Socket");
  }
  bool wasListening = listen_;
  listen_ = listen;
  if (!listen) {
    Close();
    info(siListen, "Listening Stopped");
    return;
  }
  if (wasListening) {
    info(siListen, "Listening Already Running");
    return;
  }
  // One IPv6 socket that takes IPv4 connections too (as ::ffff:a.b.c.d);
  // IPv4 alone where the system has no IPv6.
  HostAddress any = HostAddress::fromIPv4(htonl(INADDR_ANY));
  fd_ = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int v6only = 0;
  if (fd_ != -1 && setsockopt(fd_, IPPROTO_IPV6, IPV6_V6ONLY, &v6only, sizeof v6only) == 0) {
    any.family = AF_INET6;  // all sixteen bytes zero: ::
  } else {
    if (fd_ != -1) ::close(fd_);
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  }
  if (fd_ == -1) {
    listen_ = false;
    throw ESockException("Listen - Error Binding Socket");
  }
  int reuse = 1;  // a restarted host must not wait out TIME_WAIT of its old port
  setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  std::uint16_t port = LookupPort(portName_);
  registerNotifications();
  SockAddr sa = toSockaddr(any, port);
  if (::bind(fd_, sa.get(), sa.length) != 0) {
    listen_ = false;
    dropNotifiers();  // the handle stays, so a second attempt reads "Already In Use"
    throw ESockException("Listen - Error Binding Socket");
  }
  // The system's largest backlog: a burst of connects waits for Accept
  // instead of being turned away by the kernel.
  if (::listen(fd_, SOMAXCONN) != 0) {
    listen_ = false;
    dropNotifiers();
    throw ESockException("Listen - Error Starting Listen");
  }
  listen_ = true;
  info(siListen, "Listening Started");
}

// Accepts one waiting connection, close-on-exec like every socket here, and
// keeps the remote address as the peer address.
int TSock::acceptOne() {
  SockAddr sa;
  int nfd;
  do {
    sa.length = sizeof sa.storage;
    nfd = ::accept4(fd_, sa.get(), &sa.length, SOCK_CLOEXEC);
  } while (nfd == -1 && errno == EINTR);
  peer_.host = fromSockaddr(sa, &peer_.port);
  return nfd;
}

TSock* TSock::makeAcceptedSock(int fd, const std::string& remoteAddress) {
  auto* s = new TSock(this);
  s->fd_ = fd;
  s->NoDelay = NoDelay;
  applyNoDelay(fd, NoDelay);
  s->blocking_ = blocking_;
  s->BlockingTimeout = BlockingTimeout;
  s->OnRead = OnRead;
  s->OnWrite = OnWrite;
  s->OnDisconnect = OnDisconnect;
  s->OnInfo = OnInfo;
  s->connected_ = true;
  s->writableDue_ = true;
  s->registerNotifications();
  s->setPortName(portName_);
  s->setHostName(remoteAddress);
  return s;
}

bool TSock::Accept(TSock*& NewSock) {
  if (!listen_) throw ESockException("Accept - Socket Not In Listening Mode");
  if (blocking_) info(siAccept, "Blocking Accept");
  acceptArmed_ = true;
  if (readNotifier_ && !dispatching_) readNotifier_->setEnabled(true);
  int nfd = acceptOne();
  if (nfd == -1) {
    info(siAccept, "Could Not Accept Connection");
    return false;
  }
  NewSock = makeAcceptedSock(nfd, PeerAddressText());
  info(siAccept, "Created New TSock Structure");
  return true;
}

int TSock::LocalPort() const {
  if (fd_ == -1) return 0;
  SockAddr sa;
  std::uint16_t port = 0;
  if (getsockname(fd_, sa.get(), &sa.length) != 0) return 0;
  fromSockaddr(sa, &port);
  return ntohs(port);
}

}  // namespace quillax
