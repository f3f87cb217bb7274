#include "tsock.h"

#include <QSocketNotifier>

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

#include "app_error.h"
#include "tsock_detail.h"

namespace quillax {

using detail::applyNoDelay;
using detail::fire;
using detail::setNonBlocking;
using detail::SockAddr;
using detail::toSockaddr;

const char* const SocketInfoText[8] = {"Lookup",  "Connect", "Close",  "Listen",
                                       "Receive", "Send",    "Accept", "Error"};

// ---------------------------------------------------------------------------

TSock::TSock(QObject* owner)
    : QObject(owner), scratch_(new char[kReadChunk]), stream_(new TSockStream(*this)) {}

TSock::~TSock() {
  // Closing here is silent: handlers must not see a half-destroyed sender.
  dropNotifiers();
  if (fd_ != -1) ::close(fd_);
  fd_ = -1;
}

void TSock::info(TSocketInfo category, const std::string& text) {
  if (!OnInfo) return;
  try {
    fire(OnInfo, this, category, text);
  } catch (...) {
    throw ESockException("Error here");
  }
}

void TSock::setSocketType(TSocketType type) {
  if (listen_) throw ESockException("SocketType - Can't Assign Socket Type While Listening");
  if (connected_) throw ESockException("SocketType - Can't Assign Socket Type While Connected");
  socketType_ = type;
}

void TSock::setHostName(const std::string& name) {
  if (socketType_ == stStream && connected_)
    info(siLookup, "Setting HostName While Connected Has No Effect");
  hostName_ = name;
  if (socketType_ == stDatagram && connected_) target_.host = LookupHost(name);
}

void TSock::setPortName(const std::string& name) {
  if (connected_) info(siLookup, "Setting PortName While Connected Has No Effect");
  portName_ = name;
}

void TSock::setBlocking(bool blocking) {
  blocking_ = blocking;
  registerNotifications();
}

// ---------------------------------------------------------------------------
// Readiness

void TSock::registerNotifications() {
  if (fd_ == -1) return;
  if (blocking_ && !listen_) {
    dropNotifiers();
    setNonBlocking(fd_, false);
    return;
  }
  setNonBlocking(fd_, true);
  if (!readNotifier_) {
    readNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
    connect(readNotifier_, &QSocketNotifier::activated, this, [this] { onReadable(); });
  }
  if (!listen_ && socketType_ == stStream && !writeNotifier_) {
    writeNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Write);
    connect(writeNotifier_, &QSocketNotifier::activated, this, [this] { onWritable(); });
  }
  readNotifier_->setEnabled(!dispatching_);
  updateWriteInterest();
}

void TSock::dropNotifiers() {
  // Deleting a notifier from inside its own activation is supported by Qt.
  delete readNotifier_;
  readNotifier_ = nullptr;
  delete writeNotifier_;
  writeNotifier_ = nullptr;
}

// Write readiness is level-triggered here, so it is asked for only while a
// connect is under way, bytes wait to be sent, or the socket has just become
// usable and has not said so yet.
void TSock::updateWriteInterest() {
  if (writeNotifier_)
    writeNotifier_->setEnabled(!dispatching_ &&
                               (connecting_ || writableDue_ || !sendBuffer_.empty()));
}

void TSock::onReadable() {
  if (listen_) {
    handle(Event::Accept, 0);
    return;
  }
  if (socketType_ == stDatagram) {
    handle(Event::Read, 0);
    return;
  }
  if (connecting_) return;  // the write side reports how the connect ended
  handle(Event::Read, 0);
}

void TSock::onWritable() {
  if (connecting_) {
    int err = 0;
    socklen_t len = sizeof err;
    getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
    handle(Event::Connect, err ? WsaErrorFromErrno(err) : 0);
    return;
  }
  handle(Event::Write, 0);
}

// One readiness event, delivered with the notifiers of this socket paused so
// that a nested event loop inside a handler (a message box, say) cannot hand
// us the next event before this one is done.
void TSock::handle(Event event, int wsaError) {
  QPointer<TSock> self(this);
  dispatching_ = true;
  if (readNotifier_) readNotifier_->setEnabled(false);
  if (writeNotifier_) writeNotifier_->setEnabled(false);

  guarded([&] {
    if (event == Event::Connect) connecting_ = false;
    if (wsaError > 10000) {
      info(siError, "Error #" + std::to_string(wsaError) + " (" + ErrorName(wsaError) + ")");
      if (event == Event::Connect) {
        // The connect failed: this socket will never become readable or
        // writable in a useful way, so it stops asking.
        dropNotifiers();
      }
      return;
    }
    switch (event) {
      case Event::Read: {
        if (socketType_ == stDatagram) {
          datagramArmed_ = false;
          fire(OnRead, this, static_cast<int>(receiveBuffer_.size()));
          return;
        }
        ssize_t got = ::recv(fd_, scratch_.get(), kReadChunk, 0);
        if (got == 0) {
          handleClose();
          return;
        }
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
          // A reset or a keep-alive timeout. Besides the error report it is
          // handled as a close, so the owner cleans the connection up instead
          // of keeping a dead peer forever.
          int code = WsaErrorFromErrno(errno);
          info(siError, "Error #" + std::to_string(code) + " (" + ErrorName(code) + ")");
          if (self) handleClose();
          return;
        }
        if (got > 0) receiveBuffer_.append(scratch_.get(), static_cast<std::size_t>(got));
        info(siReceive, "Non-Blocking Incoming Data");
        if (self) fire(OnRead, this, static_cast<int>(receiveBuffer_.size()));
        return;
      }
      case Event::Write:
        writableDue_ = false;
        if (!sendBuffer_.empty()) Send({});
        if (!self) return;
        info(siSend, "Non-Blocking Outgoing Data");
        if (self) fire(OnWrite, this);
        return;
      case Event::Accept:
        if (AutoAccept && OnAutoAccept) {
          int nfd = acceptOne();
          if (nfd == -1) return;
          TSock* newSock = makeAcceptedSock(nfd, PeerAddressText());
          if (blocking_) {
            handOverOnThread(newSock);
          } else {
            fire(OnAutoAccept, this, newSock);
          }
          return;
        }
        // Like the readiness message it imitates, the next accept event
        // comes only after somebody has called Accept.
        acceptArmed_ = false;
        fire(OnAccept, this);
        return;
      case Event::Connect:
        connected_ = true;
        writableDue_ = true;
        info(siConnect, "Non-Blocking Socket Connected");
        if (self) fire(OnConnect, this);
        return;
      case Event::Close:
        handleClose();
        return;
    }
  });

  if (!self) return;
  dispatching_ = false;
  if (readNotifier_) {
    bool wantRead = listen_ ? acceptArmed_ : (socketType_ == stDatagram ? datagramArmed_ : true);
    readNotifier_->setEnabled(wantRead);
  }
  updateWriteInterest();
}

void TSock::handleClose() {
  QPointer<TSock> self(this);
  fire(OnDisconnect, this);
  if (self) Close();
}

void TSock::DropAsDisconnected() {
  if (dropPending_ || fd_ == -1) return;
  dropPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        dropPending_ = false;
        if (fd_ == -1) return;
        guarded([this] { handleClose(); });
      },
      Qt::QueuedConnection);
}

void TSock::SetKeepAlive(int idleSeconds, int intervalSeconds, int probes) {
  if (fd_ == -1) return;
  int on = 1;
  setsockopt(fd_, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  setsockopt(fd_, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds);
  setsockopt(fd_, IPPROTO_TCP, TCP_KEEPINTVL, &intervalSeconds, sizeof intervalSeconds);
  setsockopt(fd_, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

// ---------------------------------------------------------------------------
// Operations

bool TSock::Open() {
  if (fd_ != -1) return connected_;
  // Every socket is close-on-exec: a program the game starts (the lobby, an
  // installer) must not inherit the listener or a connection and keep them
  // alive after the game has ended.
  int type = (socketType_ == stStream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC;
  fd_ = ::socket(AF_INET, type, 0);
  if (fd_ == -1) return false;
  target_.port = LookupPort(portName_);
  target_.host = socketType_ == stStream ? LookupHost(hostName_) : HostAddress::fromIPv4(htonl(INADDR_ANY));
  if (target_.host.family == AF_INET6) {
    // The socket was made before the lookup told the family. Where the system
    // has no IPv6 the IPv4 one stays, and the connect reports why it failed.
    int v6 = ::socket(AF_INET6, type, 0);
    if (v6 != -1) {
      ::close(fd_);
      fd_ = v6;
    }
  }
  if (socketType_ == stStream) applyNoDelay(fd_, NoDelay);
  registerNotifications();
  SockAddr sa = toSockaddr(target_.host, target_.port);
  if (socketType_ == stStream) {
    if (!blocking_) {
      connecting_ = true;
      int rc = ::connect(fd_, sa.get(), sa.length);
      if (rc == 0 || errno == EINPROGRESS || errno == EINTR) {
        // Completion, good or bad, arrives as write readiness.
      } else {
        // Failed at once (unreachable network and the like): report it as the
        // connect event would, from the event loop.
        int code = WsaErrorFromErrno(errno);
        QMetaObject::invokeMethod(
            this, [this, code] { handle(Event::Connect, code); }, Qt::QueuedConnection);
      }
      updateWriteInterest();
    } else {
      connectBlocking(sa);
    }
  } else {
    bindDatagram(sa);
  }
  return connected_;
}

bool TSock::Close() {
  bool wasListening = listen_;
  dropNotifiers();
  bool ok = fd_ != -1 && ::close(fd_) == 0;
  fd_ = -1;
  connected_ = false;
  connecting_ = false;
  acceptArmed_ = true;
  datagramArmed_ = true;
  writableDue_ = false;
  sendBuffer_.clear();
  try {
    if (!wasListening) info(siClose, "Socket Closed");
  } catch (...) {
  }
  listen_ = false;
  return ok;
}

bool TSock::Send(std::string_view bytes) {
  if (fd_ == -1) throw ESockException("Send - Socket Not Connected");
  if (listen_) throw ESockException("Send - Cannot Send On A Listener Socket");
  if (socketType_ == stDatagram) {
    SendDatagram(bytes, hostName_);
    return true;
  }
  if (dropPending_) return true;  // the connection is going; nothing more is queued
  sendBuffer_.append(bytes);
  if (sendBuffer_.empty()) return true;
  if (!blocking_) {
    info(siSend, "Non-Blocking Outgoing Data");
    if (fd_ == -1) return true;  // the info handler closed us
    flushSendBuffer();
    if (sendBuffer_.size() > kMaxUnsentBytes) {
      sendBuffer_.clear();
      DropAsDisconnected();
    }
    updateWriteInterest();
    return true;
  }
  sendBlocking();
  return true;
}

bool TSock::flushSendBuffer() {
  if (connecting_) return false;  // nothing can go out before the connect completes
  ssize_t sent = ::send(fd_, sendBuffer_.data(), sendBuffer_.size(), MSG_NOSIGNAL);
  if (sent > 0) sendBuffer_.erase(0, static_cast<std::size_t>(sent));
  return sent >= 0;
}

std::string TSock::takeFromBuffer(int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= receiveBuffer_.size()) {
    return std::exchange(receiveBuffer_, std::string());
  }
  std::string out = receiveBuffer_.substr(0, static_cast<std::size_t>(n));
  receiveBuffer_.erase(0, static_cast<std::size_t>(n));
  return out;
}

std::string TSock::Receive() { return ReceiveCount(-1); }

std::string TSock::ReceiveCount(int n) {
  if (fd_ == -1 && receiveBuffer_.empty()) throw ESockException("Receive - Socket Not Connected");
  if (listen_) throw ESockException("Receive - Cannot Receive On A Listener Socket");
  int limit = (n == -1 || n > kReadChunk) ? kReadChunk : n;
  if (socketType_ == stDatagram) {
    std::string from;
    return ReceiveDatagram(from);
  }
  if (!blocking_ || fd_ == -1) return takeFromBuffer(n);
  return receiveBlocking(limit);
}

}  // namespace quillax
