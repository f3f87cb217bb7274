// Connections going away: floods, overflows, dead peers, and what a
// departure does to a running turn.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <unistd.h>

#include <cctype>
#include <ostream>

#include "host_fixture.h"

using namespace quillax;
using namespace quillax::test;

namespace {

using Connections = HostTest;

constexpr int kBurst = static_cast<int>(TServer::kMessageBurst);

std::string repeated(const std::string& text, int times) {
  std::string bytes;
  for (int i = 0; i < times; ++i) bytes += wire::frame(text);
  return bytes;
}

TEST_F(Connections, AFloodingConnectionIsClosedAndTakesItsQueueAlong) {
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  WireClient& flood = join("Flo");
  forgetAll();
  ann.send(wire::chat(1, "before|clBlack"));
  ASSERT_TRUE(pumpUntil([&] { return server.queuedMessages() == 1; }));

  // Up to its allowance a connection is only slow to be served...
  bob.sendRaw(repeated(wire::clearthem(2), kBurst / 2));
  ASSERT_TRUE(pumpUntil([&] { return server.queuedMessages() == 101; }));
  // ...past it, it is gone, its requests with it.
  flood.sendRaw(repeated(wire::chat(3, "spam|clBlack"), kBurst + 1));
  EXPECT_TRUE(flood.waitClosed());
  ASSERT_TRUE(ann.waitFor("CMD_playerdisconnected+3+Flo"));
  EXPECT_EQ(server.queuedMessages(), 101u);
  EXPECT_FALSE(bob.closed());

  deliver(101);
  EXPECT_TRUE(ann.waitFor("CMD_chat+1+Ann chats: before|clBlack"));
  sync();
  EXPECT_EQ(ann.count(wire::cmd::chat), 2);  // "before" and the sync line
}

// Sending keeps within an allowance however fast the host serves: what
// counts is how much came, not how much is still waiting.
struct AllowanceCase {
  const char* what;
  int batches;        // each carried out before the next is sent
  int perBatch;
  std::size_t bytes;  // chat text length
  bool closed;
};

class Allowances : public HostTest, public ::testing::WithParamInterface<AllowanceCase> {};

TEST_P(Allowances, OnlyAFlooderIsClosed) {
  const AllowanceCase& c = GetParam();
  std::vector<std::string> dropped;
  server.OnDropped = [&](int slot, const std::string& name, const std::string& why) {
    dropped.push_back(std::to_string(slot) + " " + name + ": " + why);
  };
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  forgetAll();
  for (int b = 0; b < c.batches && !bob.closed(); ++b) {
    bob.sendRaw(repeated(wire::chat(2, std::string(c.bytes, 'z') + "|clBlack"), c.perBatch));
    pumpUntil([&] { return server.queuedMessages() >= static_cast<std::size_t>(c.perBatch) || bob.closed(); });
    server.socktimerTimer();
  }
  if (c.closed) {
    EXPECT_TRUE(bob.waitClosed());
    EXPECT_TRUE(ann.waitFor("CMD_playerdisconnected+2+Bob"));
    EXPECT_EQ(dropped, (std::vector<std::string>{"2 Bob: sent more than its allowance"}));
  } else {
    sync();
    EXPECT_FALSE(bob.closed());
    EXPECT_TRUE(dropped.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Connections, Allowances,
    ::testing::Values(AllowanceCase{"a quick person's burst", 1, 150, 10, false},
                      AllowanceCase{"never 200 waiting, yet 300 in a moment", 2, 150, 10, true},
                      AllowanceCase{"large lines within the byte allowance", 3, 1, 60 * 1024, false},
                      AllowanceCase{"large lines past it", 6, 1, 60 * 1024, true}),
    [](const auto& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

TEST_F(Connections, EachConnectionIsServedInTurnWithinATick) {
  WireClient& flo = join("Flo");
  WireClient& ann = join("Ann");
  forgetAll();
  std::string spam;
  for (int i = 0; i < 150; ++i) spam += wire::frame(wire::chat(1, "spam " + std::to_string(i) + "|clBlack"));
  flo.sendRaw(spam);
  ASSERT_TRUE(pumpUntil([&] { return server.queuedMessages() == 150; }));
  ann.send(wire::chat(2, "hello|clBlack"));
  ASSERT_TRUE(pumpUntil([&] { return server.queuedMessages() == 151; }));

  server.socktimerTimer();  // one tick carries out all that waited
  EXPECT_EQ(server.queuedMessages(), 0u);
  ASSERT_TRUE(ann.waitForCount(wire::cmd::chat, 151));
  auto chats = ann.withCommand(wire::cmd::chat);
  // Ann's line went second, not behind Flo's backlog; Flo's kept their order.
  EXPECT_EQ(chats[1], "CMD_chat+2+Ann chats: hello|clBlack");
  chats.erase(chats.begin() + 1);
  for (int i = 0; i < 150; ++i)
    EXPECT_EQ(chats[static_cast<std::size_t>(i)], "CMD_chat+1+Flo chats: spam " + std::to_string(i) + "|clBlack");
}

TEST_F(Connections, ASilentConnectionLosesItsSlot) {
  server.setLoginTimeoutMs(300);
  std::vector<int> dropped;
  server.OnDropped = [&](int slot, const std::string&, const std::string&) { dropped.push_back(slot); };
  WireClient& silent = connect();
  ASSERT_EQ(slotOf(silent), 1);
  WireClient& ann = join("Ann");
  EXPECT_TRUE(silent.waitClosed(3000));
  EXPECT_EQ(dropped, std::vector<int>{1});
  EXPECT_FALSE(server.slotTable()[1].inUse);
  // Who logged in stays, past the same time.
  pumpFor(400);
  EXPECT_FALSE(ann.closed());
  EXPECT_EQ(slotOf(connect()), 1);
}

TEST_F(Connections, UnterminatedTextPastTheLimitDropsTheConnection) {
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  bob.sendRaw(std::string(wire::Framer::kMaxCarryOver - 1, 'a'));
  pumpFor(100);
  EXPECT_FALSE(bob.closed());
  bob.sendRaw(std::string(2, 'a'));
  EXPECT_TRUE(bob.waitClosed());
  EXPECT_TRUE(ann.waitFor("CMD_playerdisconnected+2+Bob"));
}

TEST_F(Connections, AcceptedConnectionsProbeAVanishedPeer) {
  join("Ann");
  int fd = server.slotTable()[1].connection->Handle();
  int on = 0, idle = 0, interval = 0, probes = 0;
  socklen_t len = sizeof(int);
  ASSERT_EQ(getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, &len), 0);
  getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, &len);
  getsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, &len);
  getsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, &len);
  EXPECT_NE(on, 0);
  // Found dead within about two minutes.
  EXPECT_LE(idle + interval * probes, 120);
  EXPECT_GT(idle, 0);
}

TEST_F(Connections, AcceptedConnectionsAnswerWithoutDelay) {
  join("Ann");
  int on = 0;
  socklen_t len = sizeof on;
  ASSERT_EQ(getsockopt(server.slotTable()[1].connection->Handle(), IPPROTO_TCP, TCP_NODELAY, &on, &len), 0);
  EXPECT_NE(on, 0);
}

// A burst of connects arriving while the host is busy: each one is answered,
// with a slot or with "full", none is left to the kernel's retries.
TEST_F(Connections, EveryConnectOfABurstIsAnswered) {
  constexpr int kBurst = 500;
  std::vector<int> fds;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 0; i < kBurst; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_NE(fd, -1);
    ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    fds.push_back(fd);
  }
  // Whatever each connection got first: the offer of a slot or "full".
  std::vector<std::string> firstWord(fds.size());
  auto allAnswered = [&] {
    bool all = true;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      char buf[64];
      ssize_t got = ::recv(fds[i], buf, sizeof buf, 0);
      if (got > 0 && firstWord[i].empty()) firstWord[i].assign(buf, static_cast<std::size_t>(got));
      all = all && !firstWord[i].empty();
    }
    return all;
  };
  bool answered = pumpUntil(allAnswered, 3000);
  int offers = 0, full = 0;
  for (const auto& w : firstWord) {
    offers += w.starts_with(wire::cmd::sendlogininfo) ? 1 : 0;
    full += w.starts_with(wire::cmd::full) ? 1 : 0;
  }
  for (int fd : fds) ::close(fd);
  EXPECT_TRUE(answered);
  EXPECT_EQ(offers, kSlotCount);
  EXPECT_EQ(full, kBurst - kSlotCount);
}

TEST(HostClocks, SocktimerRunsOnlyWhileMessagesWait) {
  ProbeServer server;  // real clocks
  server.listenOn("0");
  EXPECT_FALSE(server.socktimerActive());
  WireClient c(server.listeningPort());
  ASSERT_TRUE(c.waitFor("CMD_sendlogininfo+1"));
  EXPECT_FALSE(server.socktimerActive());
  c.send(wire::logininfo(1, wire::kVersion, "Ann"));
  ASSERT_TRUE(pumpUntil([&] { return server.socktimerActive(); }));
  ASSERT_TRUE(c.waitFor("CMD_newplayerinfo+1+Ann+0"));
  EXPECT_TRUE(pumpUntil([&] { return !server.socktimerActive(); }));
  EXPECT_EQ(server.queuedMessages(), 0u);
}

// Who leaves, and what the turn clock does about it.
struct DepartureCase {
  bool simultaneous;
  int currentPlayer;
  int phase;
  int leaver;
  std::vector<int> chosen;  // seats that filled a box this round
  int phaseAfter;           // 0: the clock is left alone
  int countdownAfter;

  friend std::ostream& operator<<(std::ostream& os, const DepartureCase& k) {
    os << (k.simultaneous ? "all at once" : "turn-based") << ", current " << k.currentPlayer
       << ", phase " << k.phase << ", slot " << k.leaver << " leaves, chosen:";
    for (int seat : k.chosen) os << ' ' << seat;
    return os;
  }
};

class Departure : public HostTest, public ::testing::WithParamInterface<DepartureCase> {};

TEST_P(Departure, EndsTheTurnOrRoundWhenItMust) {
  const DepartureCase k = GetParam();
  for (const char* name : {"Ann", "Bob", "Cid", "Dee"}) join(name);
  server.state_.matchRunning = true;
  server.state_.simultaneous = k.simultaneous;
  server.state_.currentPlayer = k.currentPlayer;
  server.state_.timerPhase = k.phase;
  server.state_.countdown = 30;
  for (int seat : k.chosen) server.slots_[seat].chosenThisRound = true;

  clients[k.leaver - 1]->close();
  WireClient& witness = *clients[k.leaver == 1 ? 1 : 0];
  ASSERT_TRUE(witness.waitFor(wire::playerdisconnected(
      k.leaver, std::vector<std::string>{"Ann", "Bob", "Cid", "Dee"}[k.leaver - 1])));

  if (k.phaseAfter == 0) {
    EXPECT_FALSE(server.timer1Active());
    EXPECT_EQ(server.state().timerPhase, k.phase);
    return;
  }
  EXPECT_TRUE(server.timer1Active());
  EXPECT_EQ(server.state().timerPhase, k.phaseAfter);
  EXPECT_EQ(server.state().countdown, k.countdownAfter);
  for (int i = 0; i < k.countdownAfter; ++i) server.timer1Timer();
  EXPECT_EQ(server.phasesRanOut, (std::vector<int>{k.phaseAfter}));
  EXPECT_FALSE(server.timer1Active());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Departure,
    ::testing::Values(
        // Turn-based: the current player's turn ends at once without a box.
        DepartureCase{false, 3, kPhaseTurn, 3, {}, kPhaseChoose, 1},
        DepartureCase{false, 3, kPhaseTurn, 2, {}, 0, 0},
        // The host player's own connection never ends the turn this way.
        DepartureCase{false, 1, kPhaseTurn, 1, {}, 0, 0},
        // All play at once: the round ends when everybody left has chosen.
        DepartureCase{true, 1, kPhaseTurn, 4, {1, 2, 3}, kPhaseFinish, 2},
        DepartureCase{true, 1, kPhaseTurn, 4, {1, 3}, 0, 0},
        DepartureCase{true, 1, kPhaseChoose, 1, {2, 3, 4}, kPhaseFinish, 2},
        // Seat 1 leaving while the turn runs does not close the round.
        DepartureCase{true, 1, kPhaseTurn, 1, {2, 3, 4}, 0, 0}));

}  // namespace
