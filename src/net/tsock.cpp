#include "tsock.h"

#include <QSocketNotifier>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app_error.h"

namespace quillax {

const char* const SocketInfoText[8] = {"Lookup",  "Connect", "Close",  "Listen",
                                       "Receive", "Send",    "Accept", "Error"};

namespace {

struct NamedCode {
  int code;
  const char* name;
};

constexpr NamedCode kWsaNames[] = {
    {10004, "WSAEINTR"},           {10009, "WSAEBADF"},
    {10013, "WSAEACCES"},          {10014, "WSAEFAULT"},
    {10022, "WSAEINVAL"},          {10024, "WSAEMFILE"},
    {10035, "WSAEWOULDBLOCK"},     {10036, "WSAEINPROGRESS"},
    {10037, "WSAEALREADY"},        {10038, "WSAENOTSOCK"},
    {10039, "WSAEDESTADDRREQ"},    {10040, "WSAEMSGSIZE"},
    {10041, "WSAEPROTOTYPE"},      {10042, "WSAENOPROTOOPT"},
    {10043, "WSAEPROTONOSUPPORT"}, {10044, "WSAESOCKTNOSUPPORT"},
    {10045, "WSAEOPNOTSUPP"},      {10046, "WSAEPFNOSUPPORT"},
    {10047, "WSAEAFNOSUPPORT"},    {10048, "WSAEADDRINUSE"},
    {10049, "WSAEADDRNOTAVAIL"},   {10050, "WSAENETDOWN"},
    {10051, "WSAENETUNREACH"},     {10052, "WSAENETRESET"},
    {10053, "WSAECONNABORTED"},    {10054, "WSAECONNRESET"},
    {10055, "WSAENOBUFS"},         {10056, "WSAEISCONN"},
    {10057, "WSAENOTCONN"},        {10058, "WSAESHUTDOWN"},
    {10059, "WSAETOOMANYREFS"},    {10060, "WSAETIMEDOUT"},
    {10061, "WSAECONNREFUSED"},    {10062, "WSAELOOP"},
    {10063, "WSAENAMETOOLONG"},    {10064, "WSAEHOSTDOWN"},
    {10065, "WSAEHOSTUNREACH"},    {10066, "WSAENOTEMPTY"},
    {10067, "WSAEPROCLIM"},        {10068, "WSAEUSERS"},
    {10069, "WSAEDQUOT"},          {10070, "WSAESTALE"},
    {10071, "WSAEREMOTE"},         {10091, "WSASYSNOTREADY"},
    {10092, "WSAVERNOTSUPPORTED"}, {10093, "WSANOTINITIALISED"},
    {10101, "WSAEDISCON"},         {11001, "WSAHOST_NOT_FOUND"},
    {11002, "WSATRY_AGAIN"},       {11003, "WSANO_RECOVERY"},
    {11004, "WSANO_DATA"},
};

struct CodePair {
  int from;
  int to;
};

constexpr CodePair kErrnoToWsa[] = {
    {EINTR, 10004},        {EBADF, 10009},           {EACCES, 10013},
    {EFAULT, 10014},       {EINVAL, 10022},          {EMFILE, 10024},
    {EWOULDBLOCK, 10035},  {EINPROGRESS, 10036},     {EALREADY, 10037},
    {ENOTSOCK, 10038},     {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},   {ENOPROTOOPT, 10042},     {EPROTONOSUPPORT, 10043},
    {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},   {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047}, {EADDRINUSE, 10048},      {EADDRNOTAVAIL, 10049},
    {ENETDOWN, 10050},     {ENETUNREACH, 10051},     {ENETRESET, 10052},
    {ECONNABORTED, 10053}, {ECONNRESET, 10054},      {ENOBUFS, 10055},
    {EISCONN, 10056},      {ENOTCONN, 10057},        {ESHUTDOWN, 10058},
    {ETOOMANYREFS, 10059}, {ETIMEDOUT, 10060},       {ECONNREFUSED, 10061},
    {ELOOP, 10062},        {ENAMETOOLONG, 10063},    {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065}, {ENOTEMPTY, 10066},       {EUSERS, 10068},
    {EDQUOT, 10069},       {ESTALE, 10070},          {EREMOTE, 10071},
    {EPIPE, 10054},
};

// Names looked up by LookupHost stay cached for the life of the process.
struct HostCache {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::uint32_t>> entries;
};

HostCache& hostCache() {
  static HostCache cache;
  return cache;
}

// Handlers are called through a copy: a handler may destroy the TSock that
// holds it, and with it the std::function that is running.
template <class Fn, class... Args>
void fire(const Fn& handler, Args... args) {
  if (!handler) return;
  Fn copy = handler;
  copy(args...);
}

bool startsWithDigit(const std::string& s) {
  return !s.empty() && s[0] >= '0' && s[0] <= '9';
}

std::string dottedText(std::uint32_t networkAddr) {
  char text[INET_ADDRSTRLEN] = {};
  in_addr a{};
  a.s_addr = networkAddr;
  inet_ntop(AF_INET, &a, text, sizeof text);
  return text;
}

void setNonBlocking(int fd, bool on) {
  int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0) return;
  fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK));
}

sockaddr_in toSockaddr(std::uint32_t addr, std::uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = port;
  sa.sin_addr.s_addr = addr;
  return sa;
}

}  // namespace

std::string ErrorName(int code) {
  for (const auto& n : kWsaNames)
    if (n.code == code) return n.name;
  return "UNKNOWN ERROR";
}

int WsaErrorFromErrno(int err) {
  for (const auto& p : kErrnoToWsa)
    if (p.from == err) return p.to;
  return 10000 + err;
}

// ---------------------------------------------------------------------------
// An automatic accept in blocking mode hands the new connection to
// OnAutoAccept on a thread of its own, which then ends and frees itself.
class TSockThread : public QThread {
 public:
  TSockThread(TSock* listener, TSock* newSock) : listener_(listener), newSock_(newSock) {
    connect(this, &QThread::finished, this, &QObject::deleteLater);
  }

 protected:
  void run() override {
    guarded([&] {
      if (listener_ && listener_->OnAutoAccept) fire(listener_->OnAutoAccept, listener_.data(), newSock_);
    });
  }

 private:
  QPointer<TSock> listener_;
  TSock* newSock_;
};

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
  if (socketType_ == stDatagram && connected_) target_.addr = LookupHost(name);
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
// connect is under way or bytes wait to be sent.
void TSock::updateWriteInterest() {
  if (writeNotifier_)
    writeNotifier_->setEnabled(!dispatching_ && (connecting_ || !sendBuffer_.empty()));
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
        if (!sendBuffer_.empty()) Send({});
        if (!self) return;
        info(siSend, "Non-Blocking Outgoing Data");
        if (self) fire(OnWrite, this);
        return;
      case Event::Accept:
        if (AutoAccept && OnAutoAccept) {
          sockaddr_in sa{};
          socklen_t len = sizeof sa;
          int nfd = ::accept(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
          if (nfd == -1) return;
          peer_.port = sa.sin_port;
          peer_.addr = sa.sin_addr.s_addr;
          TSock* newSock = makeAcceptedSock(nfd, dottedText(sa.sin_addr.s_addr));
          if (blocking_) {
            (new TSockThread(this, newSock))->start();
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
  fd_ = ::socket(AF_INET, socketType_ == stStream ? SOCK_STREAM : SOCK_DGRAM, 0);
  if (fd_ == -1) return false;
  target_.family = AF_INET;
  target_.port = LookupPort(portName_);
  target_.addr = socketType_ == stStream ? LookupHost(hostName_) : htonl(INADDR_ANY);
  registerNotifications();
  sockaddr_in sa = toSockaddr(target_.addr, target_.port);
  if (socketType_ == stStream) {
    if (!blocking_) {
      connecting_ = true;
      int rc = ::connect(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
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
    } else if (::connect(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) {
      connected_ = true;
      info(siConnect, "Blocking Socket Connected");
      fire(OnConnect, this);
    } else {
      info(siClose, "Blocking Socket Can't Connect");
      Close();
    }
  } else if (::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) {
    connected_ = true;
    info(siConnect, "Datagram Socket Connected");
    fire(OnConnect, this);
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
  while (!sendBuffer_.empty()) {
    if (!flushSendBuffer() && errno != EINPROGRESS && errno != EINTR) {
      info(siError, "Socket Error On Send");
      throw ESockException("Send - Socket Error");
    }
    info(siSend, "Blocking Outgoing Data");
  }
  sendBuffer_.clear();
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
  if (connected_ && waitReadable()) {
    info(siReceive, "Blocking Incoming Data");
    ssize_t got = ::recv(fd_, scratch_.get(), static_cast<std::size_t>(limit), 0);
    if (got < 0) {
      int code = WsaErrorFromErrno(errno);
      info(siError, "Socket Error On Receive");
      receiveBuffer_.clear();
      throw ESockException("Receive - Socket Error " + ErrorName(code));
    }
    if (got == 0) {
      info(siClose, "Socket Disconnected On Receive");
      QPointer<TSock> self(this);
      Close();
      if (self) fire(OnDisconnect, this);
      if (!self) return {};
    } else {
      receiveBuffer_.append(scratch_.get(), static_cast<std::size_t>(got));
    }
  }
  return std::exchange(receiveBuffer_, std::string());
}

bool TSock::waitReadable() {
  pollfd p{fd_, POLLIN, 0};
  int timeoutMs = BlockingTimeout < 0 ? -1 : BlockingTimeout * 1000;
  int rc;
  do {
    rc = ::poll(&p, 1, timeoutMs);
  } while (rc < 0 && errno == EINTR);
  return rc > 0;
}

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
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ == -1) {
    listen_ = false;
    throw ESockException("Listen - Error Binding Socket");
  }
  int reuse = 1;  // a restarted host must not wait out TIME_WAIT of its old port
  setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  std::uint16_t port = LookupPort(portName_);
  registerNotifications();
  sockaddr_in sa = toSockaddr(htonl(INADDR_ANY), port);
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    listen_ = false;
    dropNotifiers();  // the handle stays, so a second attempt reads "Already In Use"
    throw ESockException("Listen - Error Binding Socket");
  }
  if (::listen(fd_, 5) != 0) {
    listen_ = false;
    dropNotifiers();
    throw ESockException("Listen - Error Starting Listen");
  }
  listen_ = true;
  info(siListen, "Listening Started");
}

TSock* TSock::makeAcceptedSock(int fd, const std::string& remoteAddress) {
  auto* s = new TSock(this);
  s->fd_ = fd;
  s->blocking_ = blocking_;
  s->BlockingTimeout = BlockingTimeout;
  s->OnRead = OnRead;
  s->OnWrite = OnWrite;
  s->OnDisconnect = OnDisconnect;
  s->OnInfo = OnInfo;
  s->connected_ = true;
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
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  int nfd;
  do {
    nfd = ::accept(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
  } while (nfd == -1 && errno == EINTR);
  peer_.port = sa.sin_port;
  peer_.addr = sa.sin_addr.s_addr;
  if (nfd == -1) {
    info(siAccept, "Could Not Accept Connection");
    return false;
  }
  NewSock = makeAcceptedSock(nfd, dottedText(sa.sin_addr.s_addr));
  info(siAccept, "Created New TSock Structure");
  return true;
}

bool TSock::SendDatagram(std::string_view bytes, const std::string& host) {
  if (fd_ == -1) throw ESockException("SendDatagram - Socket Not Connected");
  if (socketType_ != stDatagram)
    throw ESockException("SendDatagram - Datagram Send Not Supported On Stream Sockets");
  setHostName(host);
  if (!bytes.empty()) {
    sockaddr_in sa = toSockaddr(target_.addr, target_.port);
    ::sendto(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&sa),
             sizeof sa);
  }
  return true;
}

std::string TSock::ReceiveDatagram(std::string& fromHost) {
  if (fd_ == -1) throw ESockException("ReceiveDatagram - Socket Not Connected");
  if (socketType_ != stDatagram)
    throw ESockException("ReceiveDatagram - Datagram Receive Not Supported On Stream Sockets");
  datagramArmed_ = true;
  if (readNotifier_ && !dispatching_) readNotifier_->setEnabled(true);
  std::string out;
  if (waitReadable()) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    ssize_t got = ::recvfrom(fd_, scratch_.get(), kReadChunk, MSG_DONTWAIT,
                             reinterpret_cast<sockaddr*>(&sa), &len);
    if (got > 0) {
      out.assign(scratch_.get(), static_cast<std::size_t>(got));
      peer_.port = sa.sin_port;
      peer_.addr = sa.sin_addr.s_addr;
    }
  }
  fromHost = PeerAddressText();
  return out;
}

int TSock::LocalPort() const {
  if (fd_ == -1) return 0;
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  if (getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
  return ntohs(sa.sin_port);
}

std::string TSock::PeerAddressText() const { return dottedText(peer_.addr); }

std::uint32_t TSock::LookupHost(const std::string& name) {
  info(siLookup, "Lookup Of Host " + name);
  if (startsWithDigit(name)) return inet_addr(name.c_str());
  HostCache& cache = hostCache();
  {
    std::lock_guard lock(cache.mutex);
    for (const auto& [cachedName, addr] : cache.entries)
      if (strcasecmp(cachedName.c_str(), name.c_str()) == 0) return addr;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* result = nullptr;
  if (name.empty() || getaddrinfo(name.c_str(), nullptr, &hints, &result) != 0 || !result)
    throw ESockException("Host Lookup - Could Not Find Host Entry");
  std::uint32_t addr = reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(result);
  std::lock_guard lock(cache.mutex);
  cache.entries.emplace_back(name, addr);
  return addr;
}

std::uint16_t TSock::LookupPort(const std::string& name) {
  info(siLookup, "Lookup Of Port " + name);
  if (startsWithDigit(name)) {
    unsigned long value = 0;
    for (char c : name) {
      if (c < '0' || c > '9' || value > 65535)
        throw ESockException("Port Lookup - Could Not Find Service Entry");
      value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value > 65535) throw ESockException("Port Lookup - Could Not Find Service Entry");
    return htons(static_cast<std::uint16_t>(value));
  }
  servent* entry = getservbyname(name.c_str(), socketType_ == stStream ? "tcp" : "udp");
  if (!entry) throw ESockException("Port Lookup - Could Not Find Service Entry");
  return static_cast<std::uint16_t>(entry->s_port);
}

// ---------------------------------------------------------------------------

long TSockStream::Read(void* buffer, long count) {
  std::string got = sock_.ReceiveCount(static_cast<int>(count));
  std::memcpy(buffer, got.data(), got.size());
  return static_cast<long>(got.size());
}

long TSockStream::Write(const void* buffer, long count) {
  sock_.Send(std::string_view(static_cast<const char*>(buffer), static_cast<std::size_t>(count)));
  return count;
}

long TSockStream::Seek(long, int) { return 0; }

}  // namespace quillax
