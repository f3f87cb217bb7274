/*
 * Exercises TSock, a socket wrapper whose results arrive as callbacks (OnRead, OnInfo, OnAccept,
 * OnConnect, OnDisconnect and others) while the Qt event loop runs. Server gives a loopback
 * listener on a port the system picks; client() builds an unopened socket so each case can set its
 * handlers before Open; pumpUntil and pumpFor run the loop until the expected callbacks have
 * landed. InfoLog keeps every report in order, so cases check exact texts and their sequence. Raw
 * POSIX sockets play a reader that lags, and a forked child with a seccomp filter plays a system
 * without IPv6. Error-name mapping, the blocking-wait limit, address choice and the application
 * error handler are checked directly.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "net/app_error.h"
#include "net/tsock.h"
#include "net/tsock_detail.h"
#include "net/wire.h"
#include "support/pump.h"

using namespace quillax;
using quillax::test::pumpFor;
using quillax::test::pumpUntil;

namespace {

// Keeps each (kind, text) report in the order it came; the checks compare whole texts, so any
// change of wording in TSock shows up here.
struct InfoLog {
  std::vector<std::pair<TSocketInfo, std::string>> lines;
  // The lambda captures this, so the log must stay alive as long as the socket it is given to can
  // still report.
  TNotifyInfoEvent handler() {
    return [this](TSock*, TSocketInfo c, const std::string& m) { lines.emplace_back(c, m); };
  }
  // Matches on the text alone, whatever kind it was reported under.
  int count(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines) n += l.second == text;
    return n;
  }
  // Both the kind and the text must match the same report.
  bool has(TSocketInfo c, const std::string& text) const {
    for (const auto& l : lines)
      if (l.first == c && l.second == text) return true;
    return false;
  }
};

// A listener on an ephemeral loopback port that accepts every connection.
struct Server {
  // Port "0" lets the system pick a free port, which LocalPort then reads back.
  TSock listener;
  std::vector<TSock*> accepted;
  InfoLog info;
  Server() {
    listener.setPortName("0");
    listener.OnInfo = info.handler();
    listener.OnAccept = [this](TSock* s) {
      TSock* n = nullptr;
      // Only connections Accept actually took are recorded, so accepted.size() counts completed
      // accepts.
      if (s->Accept(n)) accepted.push_back(n);
    };
    // Listening starts last, after OnInfo and OnAccept are set, so the "Listening Started" report
    // reaches info and no connection is missed.
    listener.setListen(true);
  }
  std::string port() const { return std::to_string(listener.LocalPort()); }
};

// Not opened here: the caller sets OnConnect, OnRead and the rest first, so no early callback is
// lost.
std::unique_ptr<TSock> client(const std::string& port, InfoLog* info = nullptr) {
  auto c = std::make_unique<TSock>();
  c->setHostName("127.0.0.1");
  c->setPortName(port);
  if (info) c->OnInfo = info->handler();
  return c;
}

// A loopback port with no listener, used wherever a refused connection is wanted.
std::string freePort(int type = SOCK_STREAM) { return test::freeLoopbackPort(type); }

TEST(TSock, StartValues) {
  TSock s;
  EXPECT_EQ(s.SocketType(), stStream);
  EXPECT_EQ(s.HostName(), "");
  EXPECT_EQ(s.PortName(), "");
  EXPECT_FALSE(s.Blocking());
  EXPECT_FALSE(s.AutoAccept);
  EXPECT_FALSE(s.Listen());
  EXPECT_EQ(s.LineBreak, lbSmart);
  EXPECT_EQ(s.BlockingTimeout, 0);
  EXPECT_FALSE(s.Connected());
  EXPECT_EQ(s.Handle(), -1);
  EXPECT_EQ(s.Tag, 0);
}

TEST(TSock, ListenAcceptConnectSendReceive) {
  Server server;
  EXPECT_TRUE(server.info.has(siListen, "Listening Started"));
  InfoLog serverSide;
  std::string got;
  server.listener.OnInfo = serverSide.handler();
  server.listener.OnRead = [&](TSock* s, int) { got += s->Receive(); };

  InfoLog ci;
  bool connected = false;
  auto c = client(server.port(), &ci);
  c->OnConnect = [&](TSock*) { connected = true; };
  // A non-blocking Open returns false at once; the result comes later through OnConnect and the
  // siConnect report.
  EXPECT_FALSE(c->Open());  // non-blocking: completion comes later
  EXPECT_TRUE(ci.has(siLookup, "Lookup Of Host 127.0.0.1"));
  EXPECT_TRUE(ci.has(siLookup, "Lookup Of Port " + server.port()));
  ASSERT_TRUE(pumpUntil([&] { return connected && server.accepted.size() == 1; }));
  EXPECT_TRUE(c->Connected());
  EXPECT_TRUE(ci.has(siConnect, "Non-Blocking Socket Connected"));

  // The accepted socket takes the listener's handlers and reports the two
  // settings that have no effect on a connected socket, in that order.
  TSock* a = server.accepted[0];
  EXPECT_TRUE(a->Connected());
  EXPECT_EQ(a->HostName(), "127.0.0.1");
  // The accepted socket shows the listener's port name, not the peer's port.
  EXPECT_EQ(a->PortName(), "0");
  EXPECT_TRUE(serverSide.has(siAccept, "Created New TSock Structure"));
  auto pos = [&](const std::string& t) {
    for (std::size_t i = 0; i < serverSide.lines.size(); ++i)
      if (serverSide.lines[i].second == t) return static_cast<int>(i);
    return -1;
  };
  EXPECT_LT(pos("Setting PortName While Connected Has No Effect"),
            pos("Setting HostName While Connected Has No Effect"));

  c->Send("hello");
  ASSERT_TRUE(pumpUntil([&] { return got == "hello"; }));
  EXPECT_TRUE(serverSide.has(siReceive, "Non-Blocking Incoming Data"));

  std::string back;
  c->OnRead = [&](TSock* s, int) { back += s->Receive(); };
  // The byte 0xFF is what wire::frame appends as a message end; a raw Send and Receive carry it
  // untouched like any other byte.
  a->Send(std::string("x\xFFy", 3));
  ASSERT_TRUE(pumpUntil([&] { return back.size() == 3; }));
  EXPECT_EQ(back, std::string("x\xFFy", 3));

  // Open on a socket that already has a handle changes nothing.
  int fd = c->Handle();
  // Returns true and keeps the same descriptor instead of opening a second one.
  EXPECT_TRUE(c->Open());
  EXPECT_EQ(c->Handle(), fd);
}

TEST(TSock, BothEndsAreToldOnceThatTheyMaySendAfterConnectAndAccept) {
  Server server;
  std::vector<TSock*> writable;
  // Accept copies the listener's handlers onto the new socket, so this one handler collects
  // reports from the accepted end as well as the client.
  server.listener.OnWrite = [&](TSock* s) { writable.push_back(s); };  // taken over by Accept
  InfoLog ci;
  auto c = client(server.port(), &ci);
  c->OnWrite = [&](TSock* s) { writable.push_back(s); };
  c->Open();
  // Waits for at least two; the pause and the counts below then prove neither end was told a
  // second time.
  ASSERT_TRUE(pumpUntil([&] { return writable.size() >= 2; }));
  pumpFor(50);  // and only once: nothing is waiting to be sent
  ASSERT_EQ(server.accepted.size(), 1u);
  EXPECT_EQ(std::count(writable.begin(), writable.end(), c.get()), 1);
  EXPECT_EQ(std::count(writable.begin(), writable.end(), server.accepted[0]), 1);
  EXPECT_EQ(ci.count("Non-Blocking Outgoing Data"), 1);
  // Told after the connection is reported, never before.
  auto connectedAt = std::find_if(ci.lines.begin(), ci.lines.end(),
                                  [](const auto& l) { return l.second == "Non-Blocking Socket Connected"; });
  auto writableAt = std::find_if(ci.lines.begin(), ci.lines.end(),
                                 [](const auto& l) { return l.second == "Non-Blocking Outgoing Data"; });
  EXPECT_LT(connectedAt, writableAt);
}

TEST(TSock, SplitMessageArrivesInTwoReadsAndIsJoinedByTheFramer) {
  Server server;
  std::vector<int> counts;
  std::vector<std::string> chunks, queue;
  wire::Framer framer;
  server.listener.OnRead = [&](TSock* s, int count) {
    counts.push_back(count);
    std::string bytes = s->Receive();
    chunks.push_back(bytes);
    framer.feed(bytes, queue);
  };
  auto c = client(server.port());
  c->Open();
  ASSERT_TRUE(pumpUntil([&] { return c->Connected() && !server.accepted.empty(); }));
  // No frame end yet, so the framer holds the partial message and the queue stays empty.
  c->Send("CMD_chat+1+hel");
  ASSERT_TRUE(pumpUntil([&] { return chunks.size() == 1; }));
  EXPECT_TRUE(queue.empty());
  c->Send(wire::frame("lo|clBlack") + wire::frame("CMD_throw+1+"));
  ASSERT_TRUE(pumpUntil([&] { return queue.size() == 2; }));
  EXPECT_EQ(chunks[1], "lo|clBlack\xFF" "CMD_throw+1+\xFF");
  // Each count is the bytes buffered at that read: 14 for "CMD_chat+1+hel", then 11 for
  // "lo|clBlack" plus its end byte and 13 for "CMD_throw+1+" plus its end byte, 24 in all.
  EXPECT_EQ(counts, (std::vector<int>{14, 24}));
  EXPECT_EQ(queue, (std::vector<std::string>{"CMD_chat+1+hello|clBlack", "CMD_throw+1+"}));
}

TEST(TSock, UnreadBytesStayBufferedAndSurviveClose) {
  Server server;
  std::vector<int> counts;
  // The handler never calls Receive, so bytes pile up and each count is the whole buffered total,
  // 3 then 3 + 2 = 5.
  server.listener.OnRead = [&](TSock*, int count) { counts.push_back(count); };
  auto c = client(server.port());
  c->Open();
  ASSERT_TRUE(pumpUntil([&] { return c->Connected() && !server.accepted.empty(); }));
  c->Send("abc");
  ASSERT_TRUE(pumpUntil([&] { return counts.size() == 1; }));
  c->Send("de");
  ASSERT_TRUE(pumpUntil([&] { return counts.size() == 2; }));
  EXPECT_EQ(counts, (std::vector<int>{3, 5}));  // the larger count, bytes still buffered

  TSock* a = server.accepted[0];
  // Close drops the handle but not the receive buffer, so the buffered bytes can still be read out
  // in pieces.
  a->Close();
  EXPECT_EQ(a->Handle(), -1);
  EXPECT_EQ(a->ReceiveCount(2), "ab");
  EXPECT_EQ(a->Receive(), "cde");
  try {
    a->Receive();
    FAIL() << "nothing buffered and no handle";
  } catch (const ESockException& e) {
    EXPECT_STREQ(e.what(), "Receive - Socket Not Connected");
  }
}

TEST(TSock, TakenPortThenAlreadyInUse) {
  Server server;
  TSock second;
  second.setPortName(server.port());
  InfoLog info;
  second.OnInfo = info.handler();
  // The two texts come in this order from two calls on the same socket, so the loop order matters;
  // Listen stays false after each failure.
  for (const char* expected : {"Listen - Error Binding Socket", "Listen - Socket Already In Use"}) {
    try {
      second.setListen(true);
      FAIL() << "expected " << expected;
    } catch (const ESockException& e) {
      EXPECT_STREQ(e.what(), expected);
    }
    EXPECT_FALSE(second.Listen());
  }
  pumpFor(50);  // a failed listener must not spin on readiness
  EXPECT_FALSE(info.has(siListen, "Listening Started"));
}

TEST(TSock, RefusedConnectionIsAnErrorNotAClose) {
  InfoLog ci;
  bool connected = false, disconnected = false;
  // Nothing listens on the port, so connect is refused.
  auto c = client(freePort(), &ci);
  c->OnConnect = [&](TSock*) { connected = true; };
  c->OnDisconnect = [&](TSock*) { disconnected = true; };
  c->Open();
  ASSERT_TRUE(pumpUntil([&] { return ci.has(siError, "Error #10061 (WSAECONNREFUSED)"); }));
  pumpFor(50);
  EXPECT_FALSE(c->Connected());
  EXPECT_FALSE(connected);
  EXPECT_FALSE(disconnected);
  EXPECT_EQ(ci.count("Socket Closed"), 0);
  // Reported once as an error with its Winsock-style name, without OnConnect, OnDisconnect or a
  // "Socket Closed" report.
  EXPECT_EQ(ci.count("Error #10061 (WSAECONNREFUSED)"), 1);
}

TEST(TSock, DisconnectSeenTwiceAsSocketClosedWhenTheHandlerCloses) {
  Server server;
  InfoLog serverInfo;
  int disconnects = 0;
  server.listener.OnInfo = serverInfo.handler();
  server.listener.OnDisconnect = [&](TSock* s) {
    ++disconnects;
    s->Close();  // what the host does
  };
  auto c = client(server.port());
  c->Open();
  ASSERT_TRUE(pumpUntil([&] { return c->Connected() && !server.accepted.empty(); }));
  // Drops the reports from setting up, so only those caused by the peer's close are counted.
  serverInfo.lines.clear();
  c->Close();
  ASSERT_TRUE(pumpUntil([&] { return disconnects == 1; }));
  pumpFor(20);
  // One report comes with the disconnection itself and one from the handler's own Close, while
  // OnDisconnect runs only once.
  EXPECT_EQ(serverInfo.count("Socket Closed"), 2);
  EXPECT_EQ(disconnects, 1);
  EXPECT_EQ(server.accepted[0]->Handle(), -1);
}

TEST(TSock, ResetByThePeerIsReportedThenHandledAsADisconnection) {
  Server server;
  std::vector<std::string> seen;  // reports and disconnections, in order
  server.listener.OnInfo = [&](TSock*, TSocketInfo c, const std::string& m) {
    if (c == siError || c == siClose) seen.push_back(m);
  };
  server.listener.OnDisconnect = [&](TSock* s) {
    seen.push_back("OnDisconnect");
    s->Close();  // what the host does
  };
  auto c = client(server.port());
  c->Open();
  ASSERT_TRUE(pumpUntil([&] { return c->Connected() && !server.accepted.empty(); }));
  linger abort{1, 0};  // closing with a zero linger sends a reset
  ASSERT_EQ(setsockopt(c->Handle(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort), 0);
  c->Close();
  ASSERT_TRUE(pumpUntil([&] { return server.accepted[0]->Handle() == -1; }));
  pumpFor(20);
  // The reset is reported as an error before OnDisconnect runs, and the two close reports follow
  // it.
  EXPECT_EQ(seen, (std::vector<std::string>{"Error #10054 (WSAECONNRESET)", "OnDisconnect",
                                            "Socket Closed", "Socket Closed"}));
}

TEST(TSock, HandlerMayDestroyTheSocketItServes) {
  Server server;
  bool gone = false;
  // The socket is deleted inside its own callback; the later pumpFor keeps the loop running so any
  // further event for it would come within this case.
  server.listener.OnDisconnect = [&](TSock* s) {
    delete s;
    gone = true;
  };
  auto c = client(server.port());
  c->Open();
  ASSERT_TRUE(pumpUntil([&] { return c->Connected() && !server.accepted.empty(); }));
  c->Send("bye");
  c->Close();
  ASSERT_TRUE(pumpUntil([&] { return gone; }));
  pumpFor(20);
}

// A raw peer that accepts and then reads only when told to.
struct SlowPeer {
  int listenFd = -1, fd = -1;
  std::string port;
  SlowPeer() {
    listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int small = 4096;
    // Set on the listener before listen so the accepted socket gets the small receive buffer, and
    // the sender's queue fills after little data.
    setsockopt(listenFd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ::bind(listenFd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::listen(listenFd, 1);
    socklen_t len = sizeof sa;
    getsockname(listenFd, reinterpret_cast<sockaddr*>(&sa), &len);
    port = std::to_string(ntohs(sa.sin_port));
  }
  // Called only after the client reports connected, so the connection is already queued and accept
  // returns straight away.
  void accept() { fd = ::accept(listenFd, nullptr, nullptr); }
  std::string readSome() {
    char buf[65536];
    // MSG_DONTWAIT gives an empty string when nothing is waiting instead of blocking the loop.
    ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  }
  ~SlowPeer() {
    if (fd != -1) ::close(fd);
    ::close(listenFd);
  }
};

TEST(TSock, PendingBytesKeepTheirOrderUnderASlowReader) {
  SlowPeer peer;
  auto c = client(peer.port);
  c->Open();
  ASSERT_TRUE(pumpUntil([&] { return c->Connected(); }));
  peer.accept();

  // The reader takes a little now and then while the writer keeps sending,
  // so new bytes keep landing behind pending ones (below the drop limit).
  std::string expected, got;
  bool sawPending = false;
  // 2000 chunks of 5000 bytes plus their index, each chunk a different letter, so a reordered or
  // lost piece changes the joined string.
  for (int i = 0; i < 2000; ++i) {
    std::string chunk(5000, static_cast<char>('a' + i % 26));
    chunk += std::to_string(i);
    expected += chunk;
    c->Send(chunk);
    sawPending = sawPending || c->PendingSendBytes() > 0;
    // Once pending passes a quarter of the limit the reader drains it down to an eighth, so
    // pending stays well below kMaxUnsentBytes and the connection is never dropped.
    if (c->PendingSendBytes() > TSock::kMaxUnsentBytes / 4) {
      while (c->PendingSendBytes() > TSock::kMaxUnsentBytes / 8) {
        got += peer.readSome();
        QCoreApplication::processEvents();
      }
    }
  }
  // Only if bytes were held back did new ones land behind pending ones, which is what this case
  // checks.
  EXPECT_TRUE(sawPending) << "the reader was not slow enough to test anything";
  ASSERT_TRUE(pumpUntil(
      [&] {
        got += peer.readSome();
        return got.size() >= expected.size();
      },
      20000));
  // EXPECT_TRUE on the comparison keeps a failure from printing both strings of about ten
  // megabytes.
  EXPECT_TRUE(got == expected);
  EXPECT_EQ(c->PendingSendBytes(), 0u);
}

TEST(TSock, PeerThatNeverReadsIsDroppedOnceTheSendBufferPassesTheLimit) {
  SlowPeer peer;
  InfoLog ci;
  bool disconnected = false;
  auto c = client(peer.port, &ci);
  c->OnDisconnect = [&](TSock*) { disconnected = true; };
  c->Open();
  ASSERT_TRUE(pumpUntil([&] { return c->Connected(); }));
  peer.accept();
  std::string chunk(64 * 1024, 'z');
  std::size_t maxPending = 0;
  // Stops as soon as the socket is dropped, so Send is never called on a closed socket.
  for (int i = 0; i < 1024 && c->Handle() != -1 && !disconnected; ++i) {
    c->Send(chunk);
    maxPending = std::max(maxPending, c->PendingSendBytes());
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(pumpUntil([&] { return disconnected; }));
  // One Send can add a whole chunk before the limit is checked, so the most ever pending is the
  // limit plus one chunk.
  EXPECT_LE(maxPending, TSock::kMaxUnsentBytes + chunk.size());
  EXPECT_EQ(c->Handle(), -1);
  EXPECT_EQ(ci.count("Socket Closed"), 1);
}

// ADD_FAILURE does not end the calling case, so a table of expected errors goes on to its next row
// after a miss.
void expectError(const std::function<void()>& op, const char* text) {
  try {
    op();
    ADD_FAILURE() << "no error, expected " << text;
  } catch (const ESockException& e) {
    EXPECT_STREQ(e.what(), text);
  }
}

TEST(TSock, OperationErrorsTable) {
  TSock idle;
  expectError([&] { idle.Send("x"); }, "Send - Socket Not Connected");
  expectError([&] { idle.Receive(); }, "Receive - Socket Not Connected");
  TSock* out = nullptr;
  expectError([&] { idle.Accept(out); }, "Accept - Socket Not In Listening Mode");
  expectError([&] { idle.LookupPort("no-such-service-here"); },
              "Port Lookup - Could Not Find Service Entry");

  Server server;
  expectError([&] { server.listener.Send("x"); }, "Send - Cannot Send On A Listener Socket");
  expectError([&] { server.listener.Receive(); },
              "Receive - Cannot Receive On A Listener Socket");
  expectError([&] { server.listener.setSocketType(stDatagram); },
              "SocketType - Can't Assign Socket Type While Listening");

  TSock dgram;
  dgram.setSocketType(stDatagram);
  expectError([&] { dgram.setListen(true); }, "Listen - Cannot Listen On A Datagram Socket");

  TSock raising;
  // A throw from a report handler comes out of the call that reported it as an ESockException with
  // the text "Error here".
  raising.OnInfo = [](TSock*, TSocketInfo, const std::string&) { throw std::runtime_error("x"); };
  expectError([&] { raising.LookupHost("127.0.0.1"); }, "Error here");
}

TEST(TSock, StoppingAListenerClosesItThenReportsListeningStopped) {
  Server server;
  server.info.lines.clear();
  server.listener.setListen(false);
  // Exactly two reports: the socket is closed first, then listening is reported stopped.
  ASSERT_EQ(server.info.lines.size(), 2u);
  EXPECT_EQ(server.info.lines[0], std::make_pair(siClose, std::string("Socket Closed")));
  EXPECT_EQ(server.info.lines[1], std::make_pair(siListen, std::string("Listening Stopped")));
  EXPECT_EQ(server.listener.Handle(), -1);
}

TEST(TSock, LookupsAndErrorNames) {
  TSock s;
  // Both lookups return values in network byte order, hence htonl and htons.
  EXPECT_EQ(s.LookupHost("127.0.0.1").IPv4(), htonl(INADDR_LOOPBACK));
  EXPECT_EQ(s.LookupPort("7772"), htons(7772));
  EXPECT_EQ(s.LookupHost("LOCALHOST").IPv4(), htonl(INADDR_LOOPBACK));
  EXPECT_EQ(s.LookupHost("localhost").IPv4(), htonl(INADDR_LOOPBACK));  // from the cache
  struct {
    int code;
    const char* name;
  } names[] = {{10004, "WSAEINTR"},         {10035, "WSAEWOULDBLOCK"},
               {10061, "WSAECONNREFUSED"},  {10071, "WSAEREMOTE"},
               {10093, "WSANOTINITIALISED"}, {10101, "WSAEDISCON"},
               {11001, "WSAHOST_NOT_FOUND"}, {11004, "WSANO_DATA"},
               {10000, "UNKNOWN ERROR"},    {10072, "UNKNOWN ERROR"},
               {0, "UNKNOWN ERROR"}};
  // Codes without a name, and 0, come back as "UNKNOWN ERROR".
  for (const auto& n : names) EXPECT_EQ(ErrorName(n.code), n.name) << n.code;
}

TEST(TSock, ErrnoValuesMapOntoTheirCounterpartOrOneNeutralCode) {
  struct {
    int err;
    const char* name;
  } counterparts[] = {
      {EINTR, "WSAEINTR"},
      {EBADF, "WSAEBADF"},
      {EACCES, "WSAEACCES"},
      {EFAULT, "WSAEFAULT"},
      {EINVAL, "WSAEINVAL"},
      {EMFILE, "WSAEMFILE"},
      {EWOULDBLOCK, "WSAEWOULDBLOCK"},
      {EAGAIN, "WSAEWOULDBLOCK"},
      {EINPROGRESS, "WSAEINPROGRESS"},
      {EALREADY, "WSAEALREADY"},
      {ENOTSOCK, "WSAENOTSOCK"},
      {EDESTADDRREQ, "WSAEDESTADDRREQ"},
      {EMSGSIZE, "WSAEMSGSIZE"},
      {EPROTOTYPE, "WSAEPROTOTYPE"},
      {ENOPROTOOPT, "WSAENOPROTOOPT"},
      {EPROTONOSUPPORT, "WSAEPROTONOSUPPORT"},
      {ESOCKTNOSUPPORT, "WSAESOCKTNOSUPPORT"},
      {EOPNOTSUPP, "WSAEOPNOTSUPP"},
      {EPFNOSUPPORT, "WSAEPFNOSUPPORT"},
      {EAFNOSUPPORT, "WSAEAFNOSUPPORT"},
      {EADDRINUSE, "WSAEADDRINUSE"},
      {EADDRNOTAVAIL, "WSAEADDRNOTAVAIL"},
      {ENETDOWN, "WSAENETDOWN"},
      {ENETUNREACH, "WSAENETUNREACH"},
      {ENETRESET, "WSAENETRESET"},
      {ECONNABORTED, "WSAECONNABORTED"},
      {ECONNRESET, "WSAECONNRESET"},
      {EPIPE, "WSAECONNRESET"},
      {ENOBUFS, "WSAENOBUFS"},
      {EISCONN, "WSAEISCONN"},
      {ENOTCONN, "WSAENOTCONN"},
      {ESHUTDOWN, "WSAESHUTDOWN"},
      {ETOOMANYREFS, "WSAETOOMANYREFS"},
      {ETIMEDOUT, "WSAETIMEDOUT"},
      {ECONNREFUSED, "WSAECONNREFUSED"},
      {ELOOP, "WSAELOOP"},
      {ENAMETOOLONG, "WSAENAMETOOLONG"},
      {EHOSTDOWN, "WSAEHOSTDOWN"},
      {EHOSTUNREACH, "WSAEHOSTUNREACH"},
      {ENOTEMPTY, "WSAENOTEMPTY"},
      {EUSERS, "WSAEUSERS"},
      {EDQUOT, "WSAEDQUOT"},
      {ESTALE, "WSAESTALE"},
      {EREMOTE, "WSAEREMOTE"},
  };
  // The neutral code itself names no error.
  EXPECT_EQ(ErrorName(kUnmappedSocketError), "UNKNOWN ERROR");
  EXPECT_EQ(WsaErrorFromErrno(0), 0);
  // Every errno value the system knows: its counterpart, else the neutral code
  // (EPROTO once read "WSAEREMOTE" and ENODATA "WSAECONNREFUSED").
  for (int err = 1; err < 256; ++err) {
    const char* expected = nullptr;
    // Keeps the last matching row; EAGAIN and EWOULDBLOCK are the same value on Linux and both
    // rows give the same name.
    for (const auto& c : counterparts)
      if (c.err == err) expected = c.name;
    int code = WsaErrorFromErrno(err);
    if (expected) {
      EXPECT_EQ(ErrorName(code), expected) << "errno " << err;
    } else {
      EXPECT_EQ(code, kUnmappedSocketError) << "errno " << err;
    }
  }
}

TEST(TSock, BlockingWaitLimitNeverOverflows) {
  struct {
    std::int32_t seconds;
    int ms;
  } cases[] = {{0, 0},
               {-1, -1},
               {INT32_MIN, -1},
               {5, 5000},
               {2147483, 2147483000},
               {2147484, INT_MAX},     // just past what poll takes
               {4294968, INT_MAX},     // once wrapped round to 704 ms
               {INT32_MAX, INT_MAX}};
  for (const auto& c : cases) EXPECT_EQ(BlockingWaitMilliseconds(c.seconds), c.ms) << c.seconds;
}

TEST(TSock, OneListenerTakesIPv4AndIPv6Joiners) {
  Server server;
  struct {
    const char* join;
    const char* seenAs;
  } cases[] = {{"::1", "::1"}, {"[::1]", "::1"}, {"127.0.0.1", "127.0.0.1"}};
  std::string got;
  server.listener.OnRead = [&](TSock* s, int) { got += s->Receive(); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.join);
    got.clear();
    std::size_t before = server.accepted.size();
    auto joiner = client(server.port());
    joiner->setHostName(c.join);
    std::string back;
    joiner->OnRead = [&](TSock* s, int) { back += s->Receive(); };
    joiner->Open();
    ASSERT_TRUE(pumpUntil([&] { return joiner->Connected() && server.accepted.size() > before; }));
    TSock* a = server.accepted.back();
    EXPECT_EQ(a->HostName(), c.seenAs);
    // PeerAddressText on the listener gives the address of the connection accepted last.
    EXPECT_EQ(server.listener.PeerAddressText(), c.seenAs);
    joiner->Send("hi");
    a->Send("ho");
    ASSERT_TRUE(pumpUntil([&] { return got == "hi" && back == "ho"; }));
  }
}

// Runs `body` in a child process whose system refuses IPv6 sockets, as one
// without IPv6 does; returns body's result, the child's exit code.
int inProcessWithoutIPv6(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    // Loads the system call number; anything but socket jumps three ahead to allow, socket with
    // AF_INET6 as its first argument fails with EAFNOSUPPORT, and socket with any other family is
    // allowed.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_INET6, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAFNOSUPPORT),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // PR_SET_NO_NEW_PRIVS lets an unprivileged process install a seccomp filter; exit code 100
    // tells the parent the filter could not be set.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
      _exit(100);
    // Exit code 101 if the filter is in place but IPv6 sockets still open or fail with another
    // errno.
    if (::socket(AF_INET6, SOCK_STREAM, 0) != -1 || errno != EAFNOSUPPORT) _exit(101);
    // _exit leaves the forked copy without running the parent's exit handlers and gtest teardown.
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives -1, which matches no case's expected code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TSock, WithoutIPv6TheHostListensOnIPv4Alone) {
  int result = inProcessWithoutIPv6([] {
    try {
      TSock listener;
      listener.setPortName("0");
      listener.setListen(true);
      if (!listener.Listen() || listener.LocalPort() == 0) return 1;
      int joiner = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_port = htons(static_cast<std::uint16_t>(listener.LocalPort()));
      to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::connect(joiner, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return 2;
      TSock* accepted = nullptr;
      if (!listener.Accept(accepted) || accepted->HostName() != "127.0.0.1") return 3;
      return 0;
    } catch (...) {
      return 4;
    }
  });
  ASSERT_NE(result, 100) << "this system cannot filter system calls";
  EXPECT_EQ(result, 0);
}

TEST(TSock, IPv6JoinsKeepTheErrorsTheyHadOverIPv4) {
  InfoLog ri;
  auto refused = client(freePort(), &ri);
  refused->setHostName("[::1]");
  refused->Open();
  ASSERT_TRUE(pumpUntil([&] { return ri.has(siError, "Error #10061 (WSAECONNREFUSED)"); }));
  EXPECT_FALSE(refused->Connected());
  // Over IPv6 a refused join is still an error report, not a close.
  EXPECT_EQ(ri.count("Socket Closed"), 0);

  TSock s;
  struct {
    const char* name;
    int family;
    const char* text;  // nullptr: no such host
  } cases[] = {
      {"::1", AF_INET6, "::1"},
      {"[::1]", AF_INET6, "::1"},
      {"2001:db8::7", AF_INET6, "2001:db8::7"},  // starts with a digit, yet IPv6
      {"::ffff:127.0.0.1", AF_INET, "127.0.0.1"},
      {"[::1", 0, nullptr},
      {"::1]", 0, nullptr},
      {"1::2::3", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.text) {
      expectError([&] { s.LookupHost(c.name); }, "Host Lookup - Could Not Find Host Entry");
    } else {
      HostAddress a = s.LookupHost(c.name);
      EXPECT_EQ(a.family, c.family);
      EXPECT_EQ(a.text(), c.text);
    }
  }
}

TEST(TSock, ANameGoesToItsIPv4AddressElseToItsIPv6One) {
  sockaddr_in6 v6a{}, v6b{};
  sockaddr_in v4{};
  // Hand-built addrinfo chains; the sockaddrs stay zeroed, since the checks only look at which
  // entry is returned.
  auto entry = [](int family, void* addr, addrinfo* next) {
    addrinfo a{};
    a.ai_family = family;
    a.ai_addr = static_cast<sockaddr*>(addr);
    a.ai_next = next;
    return a;
  };
  addrinfo last6 = entry(AF_INET6, &v6b, nullptr);
  addrinfo first6 = entry(AF_INET6, &v6a, &last6);
  addrinfo v4last = entry(AF_INET, &v4, nullptr);
  addrinfo v6first = entry(AF_INET6, &v6a, &v4last);
  // The first AF_INET entry wins even when an IPv6 entry comes before it; with no IPv4 entry the
  // first entry is returned, and an empty chain gives null.
  EXPECT_EQ(detail::preferredAddress(&v6first), &v4last);
  EXPECT_EQ(detail::preferredAddress(&first6), &first6);  // a name with IPv6 addresses only
  EXPECT_EQ(detail::preferredAddress(nullptr), nullptr);
}

TEST(TSock, DatagramSocketSendsToItsOwnPortAndReceives) {
  TSock d;
  d.setSocketType(stDatagram);
  // A datagram socket bound to a free port it then sends to itself.
  d.setPortName(freePort(SOCK_DGRAM));
  InfoLog di;
  d.OnInfo = di.handler();
  std::string received, from;
  d.OnRead = [&](TSock* s, int count) {
    EXPECT_EQ(count, 0);  // datagrams are not buffered before the owner asks
    // ReceiveDatagram also fills in the sender's address as text.
    received = s->ReceiveDatagram(from);
  };
  ASSERT_TRUE(d.Open());
  EXPECT_TRUE(di.has(siConnect, "Datagram Socket Connected"));
  d.SendDatagram("hi", "127.0.0.1");
  ASSERT_TRUE(pumpUntil([&] { return received == "hi"; }));
  EXPECT_EQ(from, "127.0.0.1");

  TSock stream;
  stream.setHostName("127.0.0.1");
  // A stream socket refuses SendDatagram with an ESockException.
  EXPECT_THROW(stream.SendDatagram("x", "127.0.0.1"), ESockException);
}

TEST(TSock, BlockingModeConnectsSendsAndWaitsForData) {
  Server server;
  std::string got;
  server.listener.OnRead = [&](TSock* s, int) { got += s->Receive(); };
  InfoLog ci;
  auto c = client(server.port(), &ci);
  c->setBlocking(true);
  c->BlockingTimeout = 5;
  // In blocking mode Open returns true because the connection is made before it returns.
  ASSERT_TRUE(c->Open());
  EXPECT_TRUE(ci.has(siConnect, "Blocking Socket Connected"));
  c->Send("ping");
  EXPECT_TRUE(ci.has(siSend, "Blocking Outgoing Data"));
  ASSERT_TRUE(pumpUntil([&] { return got == "ping" && !server.accepted.empty(); }));
  server.accepted[0]->Send("pong");
  EXPECT_EQ(c->Receive(), "pong");  // waits for the bytes itself
  EXPECT_TRUE(ci.has(siReceive, "Blocking Incoming Data"));

  // The peer goes away: the blocking receive sees it as a disconnection.
  bool disconnected = false;
  c->OnDisconnect = [&](TSock*) { disconnected = true; };
  server.accepted[0]->Close();
  // The blocking Receive finds the peer gone, returns empty, runs OnDisconnect and closes its own
  // handle.
  EXPECT_EQ(c->Receive(), "");
  EXPECT_TRUE(ci.has(siClose, "Socket Disconnected On Receive"));
  EXPECT_TRUE(disconnected);
  EXPECT_EQ(c->Handle(), -1);

  InfoLog ri;
  auto refused = client(freePort(), &ri);
  refused->setBlocking(true);
  // A refused blocking Open returns false and closes the socket, reporting both under siClose.
  EXPECT_FALSE(refused->Open());
  EXPECT_TRUE(ri.has(siClose, "Blocking Socket Can't Connect"));
  EXPECT_TRUE(ri.has(siClose, "Socket Closed"));
}

TEST(TSock, AutoAcceptHandsOverTheNewSocket) {
  TSock listener;
  listener.setPortName("0");
  listener.AutoAccept = true;
  TSock* handed = nullptr;
  // With AutoAccept the listener accepts by itself and hands the new socket to OnAutoAccept, made
  // a child of the listener.
  listener.OnAutoAccept = [&](TSock* sender, TSock* newSock) {
    EXPECT_EQ(sender, &listener);
    handed = newSock;
  };
  listener.setListen(true);
  auto c = client(std::to_string(listener.LocalPort()));
  c->Open();
  ASSERT_TRUE(pumpUntil([&] { return handed != nullptr; }));
  EXPECT_TRUE(handed->Connected());
  EXPECT_EQ(handed->parent(), &listener);  // destroyed with the listener
  EXPECT_EQ(listener.PeerAddressText(), "127.0.0.1");
}

// How many sockets a program started from here holds: the child lists its
// own descriptors that are sockets.
int socketsInheritedByAChild() {
  QProcess child;
  // The child lists its own descriptors whose links read "socket:..."; each match is one output
  // line.
  child.start("/usr/bin/find", {"/proc/self/fd", "-lname", "socket:*"});
  EXPECT_TRUE(child.waitForFinished(10000));
  return static_cast<int>(child.readAllStandardOutput().count('\n'));
}

TEST(TSock, NoSocketIsInheritedByAStartedProgram) {
  // The probe itself must see a socket that is inherited.
  int plain = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(socketsInheritedByAChild(), 1);
  ::close(plain);

  Server server;  // listener, and sockets made by Accept
  TSock autoListener;
  autoListener.setPortName("0");
  autoListener.AutoAccept = true;
  std::unique_ptr<TSock> handed;
  autoListener.OnAutoAccept = [&](TSock*, TSock* n) { handed.reset(n); };
  autoListener.setListen(true);
  auto c1 = client(server.port());
  auto c2 = client(std::to_string(autoListener.LocalPort()));
  c1->Open();
  c2->Open();
  TSock datagram;
  datagram.setSocketType(stDatagram);
  datagram.setPortName(freePort(SOCK_DGRAM));
  ASSERT_TRUE(datagram.Open());
  ASSERT_TRUE(pumpUntil([&] {
    return c1->Connected() && c2->Connected() && server.accepted.size() == 1 && handed;
  }));
  // Zero means the listeners, the accepted and auto-accepted sockets, the clients and the datagram
  // socket were all opened so the started program does not inherit them.
  EXPECT_EQ(socketsInheritedByAChild(), 0);
}

TEST(AppError, EscapedHandlerErrorIsReportedAndTheLoopGoesOn) {
  std::vector<std::string> reported;
  // setAppErrorHandler returns the handler it replaced, restored at the end so later cases get it
  // back.
  auto previous = setAppErrorHandler([&](const std::string& m) { reported.push_back(m); });
  Server server;
  int reads = 0;
  server.listener.OnRead = [&](TSock* s, int) {
    s->Receive();
    // The first read throws; it reaches the handler with its message, and the second send is still
    // read, so the loop carried on.
    if (++reads == 1) throw ESockException("boom");
  };
  auto c = client(server.port());
  c->Open();
  ASSERT_TRUE(pumpUntil([&] { return c->Connected() && !server.accepted.empty(); }));
  c->Send("1");
  ASSERT_TRUE(pumpUntil([&] { return reads == 1; }));
  c->Send("2");
  ASSERT_TRUE(pumpUntil([&] { return reads == 2; }));
  EXPECT_EQ(reported, (std::vector<std::string>{"boom"}));
  setAppErrorHandler(previous);
}

}  // namespace
