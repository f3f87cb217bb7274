/*
 * Carries out TSock's blocking, datagram, threaded-accept and stream-adapter paths. Blocking and
 * datagram receives wait in waitReadable, which polls for up to BlockingTimeout seconds; blocking
 * sends call flushSendBuffer until the send buffer is empty. Datagram sockets send with sendto to
 * target_. TSockStream maps Read and Write onto ReceiveCount and Send.
 */
#include "tsock.h"

#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <limits>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

#include "app_error.h"
#include "tsock_detail.h"

// The modes the game itself never configures: blocking operation, datagram
// sockets, the automatic accept on a thread of its own and the stream adapter.
// They are kept complete so the component behaves as documented in every mode.

namespace quillax {

using detail::fire;
using detail::fromSockaddr;
using detail::SockAddr;
using detail::toSockaddr;

// ---------------------------------------------------------------------------
// An automatic accept in blocking mode hands the new connection to
// OnAutoAccept on a thread of its own, which then ends and frees itself.
class TSockThread : public QThread {
 public:
  // The thread deletes itself through deleteLater once it finishes, so handOverOnThread keeps no
  // pointer to it.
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
  // Becomes null if the listener is destroyed before the thread runs, and the handler is then
  // skipped.
  QPointer<TSock> listener_;
  TSock* newSock_;
};

void TSock::handOverOnThread(TSock* newSock) { (new TSockThread(this, newSock))->start(); }

// ---------------------------------------------------------------------------
// Blocking stream operations

void TSock::connectBlocking(const SockAddr& sa) {
  if (::connect(fd_, sa.get(), sa.length) == 0) {
    connected_ = true;
    info(siConnect, "Blocking Socket Connected");
    fire(OnConnect, this);
  } else {
    info(siClose, "Blocking Socket Can't Connect");
    Close();
  }
}

void TSock::sendBlocking() {
  while (!sendBuffer_.empty()) {
    // A failure with EINPROGRESS or EINTR is retried by the loop; any other error throws.
    if (!flushSendBuffer() && errno != EINPROGRESS && errno != EINTR) {
      info(siError, "Socket Error On Send");
      throw ESockException("Send - Socket Error");
    }
    info(siSend, "Blocking Outgoing Data");
  }
  sendBuffer_.clear();
}

std::string TSock::receiveBlocking(int limit) {
  // When the wait times out or fails, nothing is read and whatever is already buffered is
  // returned.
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
      // Close and OnDisconnect may destroy this object; self then turns null, so its members are
      // not touched again.
      QPointer<TSock> self(this);
      Close();
      if (self) fire(OnDisconnect, this);
      if (!self) return {};
    } else {
      receiveBuffer_.append(scratch_.get(), static_cast<std::size_t>(got));
    }
  }
  // Hands over the whole buffer and leaves it empty.
  return std::exchange(receiveBuffer_, std::string());
}

int BlockingWaitMilliseconds(std::int32_t seconds) {
  if (seconds < 0) return -1;
  // Widened to 64 bits so the product cannot overflow: 3 seconds gives 3000, while 3,000,000
  // seconds gives 3,000,000,000 and is cut to 2,147,483,647.
  std::int64_t ms = std::int64_t{seconds} * 1000;
  return ms > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

bool TSock::waitReadable() {
  pollfd p{fd_, POLLIN, 0};
  int timeoutMs = BlockingWaitMilliseconds(BlockingTimeout);
  int rc;
  do {
    // A signal restarts the wait with the full timeout; a timeout (0) or an error (negative) makes
    // the result false.
    rc = ::poll(&p, 1, timeoutMs);
  } while (rc < 0 && errno == EINTR);
  return rc > 0;
}

// ---------------------------------------------------------------------------
// Datagram sockets

void TSock::bindDatagram(const SockAddr& sa) {
  // A failed bind is not reported: connected_ stays false and OnConnect does not fire.
  if (::bind(fd_, sa.get(), sa.length) == 0) {
    connected_ = true;
    info(siConnect, "Datagram Socket Connected");
    fire(OnConnect, this);
  }
}

bool TSock::SendDatagram(std::string_view bytes, const std::string& host) {
  if (fd_ == -1) throw ESockException("SendDatagram - Socket Not Connected");
  if (socketType_ != stDatagram)
    throw ESockException("SendDatagram - Datagram Send Not Supported On Stream Sockets");
  setHostName(host);
  // An empty payload sends nothing but still changes the host; the result is true whether or not
  // sendto succeeds.
  if (!bytes.empty()) {
    // Datagram sockets are IPv4; an IPv6 target fails here, unreported like
    // any failed datagram send.
    SockAddr sa = toSockaddr(target_.host, target_.port);
    ::sendto(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL, sa.get(), sa.length);
  }
  return true;
}

std::string TSock::ReceiveDatagram(std::string& fromHost) {
  if (fd_ == -1) throw ESockException("ReceiveDatagram - Socket Not Connected");
  if (socketType_ != stDatagram)
    throw ESockException("ReceiveDatagram - Datagram Receive Not Supported On Stream Sockets");
  datagramArmed_ = true;
  // Re-arms the read notifier for the next datagram, except while dispatching_ is set.
  if (readNotifier_ && !dispatching_) readNotifier_->setEnabled(true);
  std::string out;
  if (waitReadable()) {
    SockAddr sa;
    ssize_t got =
        ::recvfrom(fd_, scratch_.get(), kReadChunk, MSG_DONTWAIT, sa.get(), &sa.length);
    if (got > 0) {
      out.assign(scratch_.get(), static_cast<std::size_t>(got));
      peer_.host = fromSockaddr(sa, &peer_.port);
    }
  }
  // With nothing received, fromHost repeats the previous peer's address.
  fromHost = PeerAddressText();
  return out;
}

// ---------------------------------------------------------------------------

long TSockStream::Read(void* buffer, long count) {
  std::string got = sock_.ReceiveCount(static_cast<int>(count));
  std::memcpy(buffer, got.data(), got.size());
  return static_cast<long>(got.size());
}

long TSockStream::Write(const void* buffer, long count) {
  sock_.Send(std::string_view(static_cast<const char*>(buffer), static_cast<std::size_t>(count)));
  // Reports count whatever Send returns.
  return count;
}

// The stream cannot seek; each call returns 0.
long TSockStream::Seek(long, int) { return 0; }

}  // namespace quillax
