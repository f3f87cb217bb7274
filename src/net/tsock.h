#pragma once
// TSock: the one network object of the program.
//
// A TSock owns one IPv4 or IPv6 socket, a receive buffer and a send buffer, and
// reports what happens on the socket as events on the thread that owns it.
// Readiness comes from QSocketNotifier inside the Qt event loop, one event at
// a time and in arrival order. The component moves bytes only; cutting the
// stream into wire messages is the owner's business (see wire.h).
//
// Operating-system errors are reported with the Windows Sockets codes and
// names the rest of the program (and its players' habits) know, so a refused
// connection reads "Error #10061 (WSAECONNREFUSED)" on every platform.
#include <QObject>
#include <QPointer>

#include <sys/socket.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class QSocketNotifier;

namespace quillax {

class ESockException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TSocketType { stStream = 0, stDatagram = 1 };
enum TLineBreak { lbCRLF = 0, lbCR = 1, lbLF = 2, lbSmart = 3 };
enum TSocketInfo {
  siLookup = 0,
  siConnect = 1,
  siClose = 2,
  siListen = 3,
  siReceive = 4,
  siSend = 5,
  siAccept = 6,
  siError = 7
};

// Display words of the eight info categories, in enum order.
extern const char* const SocketInfoText[8];

class TSock;
class TSockStream;
namespace detail {
struct SockAddr;
}

// An IPv4 or IPv6 host address.
struct HostAddress {
  int family = AF_INET;                  // AF_INET or AF_INET6
  std::array<std::uint8_t, 16> bytes{};  // network order; IPv4 takes the first four
  std::uint32_t scope = 0;               // the interface of an IPv6 link-local address

  static HostAddress fromIPv4(std::uint32_t networkAddr);
  // The IPv4 address in network order; 0 for an IPv6 address.
  std::uint32_t IPv4() const;
  // Dotted IPv4 text, or IPv6 text without brackets.
  std::string text() const;
  bool operator==(const HostAddress&) const = default;
};

using TNotifyEvent = std::function<void(TSock* Sender)>;
using TNotifyInfoEvent =
    std::function<void(TSock* sender, TSocketInfo SocketInfo, const std::string& Msg)>;
using TNotifyReadEvent = std::function<void(TSock* Sender, int Count)>;
using TNotifyAutoEvent = std::function<void(TSock* Sender, TSock* NewSock)>;

// The symbolic Windows Sockets name of an error code, "UNKNOWN ERROR" otherwise.
std::string ErrorName(int code);
// The code an operating-system error without a Windows Sockets counterpart is
// reported with. Windows Sockets assigns it nothing, so it reads
// "Error #10001 (UNKNOWN ERROR)" rather than the name of an unrelated error.
inline constexpr int kUnmappedSocketError = 10001;
// Maps an errno value onto the Windows Sockets code of the same meaning;
// values with no counterpart become kUnmappedSocketError, 0 stays 0.
int WsaErrorFromErrno(int err);
// How long a blocking wait of BlockingTimeout seconds lasts, in milliseconds
// for poll(): -1 (no limit) for a negative value, and a limit longer than
// poll can take is cut to the longest it can (about 24 days).
int BlockingWaitMilliseconds(std::int32_t seconds);

class TSock : public QObject {
  Q_OBJECT

 public:
  // The most one receive call asks for.
  static constexpr int kReadChunk = 32768;
  // A peer that stops reading must not make us hold its bytes forever: once
  // this much is waiting to be sent, the connection is dropped as if the peer
  // had disconnected.
  static constexpr std::size_t kMaxUnsentBytes = 4u * 1024u * 1024u;

  explicit TSock(QObject* owner = nullptr);
  ~TSock() override;
  TSock(const TSock&) = delete;
  TSock& operator=(const TSock&) = delete;

  int Tag = 0;

  // --- published properties ---------------------------------------------
  TSocketType SocketType() const { return socketType_; }
  void setSocketType(TSocketType type);
  const std::string& HostName() const { return hostName_; }
  void setHostName(const std::string& name);
  const std::string& PortName() const { return portName_; }
  void setPortName(const std::string& name);
  bool Blocking() const { return blocking_; }
  void setBlocking(bool blocking);
  bool AutoAccept = false;
  bool Listen() const { return listen_; }
  void setListen(bool listen);
  TLineBreak LineBreak = lbSmart;  // stored only
  // Stream sockets send small writes at once instead of holding them back
  // for a delayed acknowledgement (TCP_NODELAY). Set before Open or Listen;
  // the connections a listener accepts take it over.
  bool NoDelay = false;
  std::int32_t BlockingTimeout = 0;

  TNotifyEvent OnConnect;
  TNotifyEvent OnDisconnect;
  TNotifyInfoEvent OnInfo;
  TNotifyReadEvent OnRead;
  TNotifyEvent OnWrite;
  TNotifyEvent OnAccept;
  TNotifyAutoEvent OnAutoAccept;

  // --- state ---------------------------------------------------------------
  bool Connected() const { return connected_; }
  int Handle() const { return fd_; }
  std::size_t PendingSendBytes() const { return sendBuffer_.size(); }
  std::size_t BufferedBytes() const { return receiveBuffer_.size(); }
  // The local port the socket is bound to (host order), 0 when none; lets a
  // listener on port "0" tell which port the system gave it.
  int LocalPort() const;

  // --- operations ------------------------------------------------------------
  bool Open();
  bool Close();
  bool Send(std::string_view bytes);
  std::string Receive();
  std::string ReceiveCount(int n);
  bool Accept(TSock*& NewSock);
  bool SendDatagram(std::string_view bytes, const std::string& host);
  std::string ReceiveDatagram(std::string& fromHost);
  // The peer's address as text: dotted IPv4 (also for an IPv4 peer of an
  // IPv6 listener), else IPv6.
  std::string PeerAddressText() const;
  // A name is an IPv6 literal (brackets allowed: "[::1]"), a dotted IPv4
  // address (it starts with a digit), or a host name; a name with IPv4 and
  // IPv6 addresses gives its first IPv4 one. Port in network byte order.
  HostAddress LookupHost(const std::string& name);
  std::uint16_t LookupPort(const std::string& name);
  TSockStream& Stream() { return *stream_; }

  // Handles the connection as if the peer had closed it (OnDisconnect, then
  // Close), from the event loop rather than from inside the caller. Used when
  // a peer floods or stops reading. Safe to call more than once.
  void DropAsDisconnected();

  // TCP keep-alive so a peer that vanished without closing is noticed:
  // idle seconds before the first probe, seconds between probes, probes.
  void SetKeepAlive(int idleSeconds, int intervalSeconds, int probes);

 private:
  friend class TSockThread;
  enum class Event { Read = 1, Write = 2, Accept = 8, Connect = 16, Close = 32 };

  void info(TSocketInfo category, const std::string& text);
  void registerNotifications();
  void dropNotifiers();
  void updateWriteInterest();
  void onReadable();
  void onWritable();
  void handle(Event event, int wsaError);
  void handleClose();
  bool flushSendBuffer();  // one send call; false when the call failed
  std::string takeFromBuffer(int n);
  int acceptOne();
  TSock* makeAcceptedSock(int fd, const std::string& remoteAddress);

  // The modes the game never configures (tsock_modes.cpp).
  void handOverOnThread(TSock* newSock);
  void connectBlocking(const detail::SockAddr& sa);
  void sendBlocking();
  std::string receiveBlocking(int limit);
  bool waitReadable();
  void bindDatagram(const detail::SockAddr& sa);

  TSocketType socketType_ = stStream;
  std::string hostName_;
  std::string portName_;
  bool blocking_ = false;
  bool listen_ = false;

  int fd_ = -1;
  bool connected_ = false;
  bool connecting_ = false;  // a non-blocking connect is under way
  bool dispatching_ = false;
  bool dropPending_ = false;
  bool acceptArmed_ = true;   // no OnAccept is waiting for an Accept call
  bool datagramArmed_ = true; // no datagram OnRead is waiting for a receive
  // A connect has completed or the socket was just accepted: one write event
  // is due even with nothing to send, telling the owner it may start sending.
  bool writableDue_ = false;

  struct Address {
    HostAddress host;
    std::uint16_t port = 0;  // network order
  };
  Address target_;
  Address peer_;

  std::string receiveBuffer_;
  std::string sendBuffer_;
  std::unique_ptr<char[]> scratch_;
  std::unique_ptr<TSockStream> stream_;

  QSocketNotifier* readNotifier_ = nullptr;
  QSocketNotifier* writeNotifier_ = nullptr;
};

// A byte stream over one TSock.
class TSockStream {
 public:
  explicit TSockStream(TSock& sock) : sock_(sock) {}
  long Read(void* buffer, long count);
  long Write(const void* buffer, long count);
  long Seek(long offset, int origin);

 private:
  TSock& sock_;
};

}  // namespace quillax
