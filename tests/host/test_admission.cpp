// Accepting connections, slot choice, login and the messages of admission.
#include <ostream>

#include "host_fixture.h"

using namespace quillax;
using namespace quillax::test;

namespace {

using Admission = HostTest;

TEST_F(Admission, FirstConnectionIsSlotOneAndFindsNobodyElse) {
  WireClient& host = connect();
  EXPECT_EQ(host.received(), std::vector<std::string>{"CMD_sendlogininfo+1"});
  host.send(wire::logininfo(1, wire::kVersion, "Ann"));
  deliver();
  sync();
  // The first player is told of itself only; there is nobody else to list.
  EXPECT_EQ(news(host), (Lines{"CMD_sendlogininfo+1", "CMD_newplayerinfo+1+Ann+0"}));
  EXPECT_EQ(server.slotTable()[1].name, "Ann");
  EXPECT_EQ(server.state().slotsHandedOut, 1);
}

TEST_F(Admission, NewcomerIsAnnouncedToAllAndTold_WhoIsThere_InSlotOrder) {
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  WireClient& cid = join("Cid");
  // Bob leaves and Dee takes his slot: existing players still come in slot
  // order, not in order of arrival.
  bob.close();
  ASSERT_TRUE(ann.waitFor("CMD_playerdisconnected+2+Bob"));
  server.slots_[3].justWatching = true;
  forgetAll();
  WireClient& dee = join("Dee");
  EXPECT_EQ(slotOf(dee), 2);
  sync();
  EXPECT_EQ(news(dee), (Lines{"CMD_sendlogininfo+2", "CMD_newplayerinfo+2+Dee+0",
                                     "CMD_existingplayers+1+Ann+0+3+Cid+1"}));
  EXPECT_EQ(news(ann), (Lines{"CMD_newplayerinfo+2+Dee+0"}));
  EXPECT_EQ(news(cid), (Lines{"CMD_newplayerinfo+2+Dee+0"}));
}

TEST_F(Admission, TenthConnectionIsRefusedAndAFreedSlotIsReused) {
  for (int n = 1; n <= 9; ++n) {
    WireClient& c = join("P" + std::to_string(n));
    ASSERT_EQ(slotOf(c), n);
  }
  forgetAll();

  WireClient& tenth = connect();
  EXPECT_TRUE(tenth.waitClosed());
  EXPECT_EQ(tenth.received(), std::vector<std::string>{"CMD_full+"});
  sync();
  for (int n = 0; n < 9; ++n) EXPECT_TRUE(news(*clients[n]).empty()) << "slot " << n + 1;
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(server.slotTable()[n].name, "P" + std::to_string(n));
  EXPECT_EQ(server.state().slotsHandedOut, 9);

  // Seat 4 leaves mid-match with a score on its card. Its seat is held for
  // it a while, so a newcomer finds the table full; once the hold is over
  // the next client takes slot 4 and plays on with that card.
  long long now = 0;
  server.setHoldClock([&] { return now; });
  clients[0]->send(wire::startgame("P1", 60, false, false));
  deliver();
  server.slots_[4].boxes[2] = 17;
  server.slots_[4].total = 17;
  clients[3]->close();
  ASSERT_TRUE(clients[0]->waitFor("CMD_playerdisconnected+4+P4"));
  EXPECT_FALSE(server.slotTable()[4].inUse);
  WireClient& early = connect();
  EXPECT_TRUE(early.waitClosed());
  EXPECT_EQ(early.received(), std::vector<std::string>{"CMD_full+"});

  now += TServer::kSeatHoldMs;
  WireClient& next = join("Neo");
  EXPECT_EQ(slotOf(next), 4);
  ASSERT_TRUE(next.waitForCount(wire::cmd::gamestats, 1));
  wire::FieldReader stats(next.withCommand(wire::cmd::gamestats).front());
  stats.field();  // command word
  for (int i = 0; i < 8; ++i) stats.field();
  stats.beginList();
  int seen = 0;
  while (stats.moreInList()) {
    auto kind = stats.number(), a = stats.number(), b = stats.number(), c = stats.number();
    if (kind == 1 && a == 4) {
      EXPECT_EQ(b, 17) << "seat 4's total";
    }
    if (kind == 2 && a == 4 && b == 3) {
      EXPECT_EQ(c, 17) << "seat 4's third box";
      ++seen;
    }
  }
  EXPECT_EQ(seen, 1);
}

TEST_F(Admission, WrongVersionIsReportedToBothAndTheClientStays) {
  WireClient& host = join("Ann");
  // Exact text: a trailing blank is another version.
  WireClient& old = join("Old", "1.0.8 ");
  sync();
  EXPECT_EQ(news(host), (Lines{"CMD_sendlogininfo+1", "CMD_newplayerinfo+1+Ann+0",
                                      "CMD_newplayerinfo+2+Old+0", "CMD_havewrongversion+Old"}));
  EXPECT_EQ(news(old),
              (Lines{"CMD_sendlogininfo+2", "CMD_newplayerinfo+2+Old+0",
                          "CMD_existingplayers+1+Ann+0", "CMD_wrongversion+"}));
  EXPECT_FALSE(old.closed());
  EXPECT_TRUE(server.slotTable()[2].inUse);
}

TEST_F(Admission, PlusInANameBecomesUnderscoreEverywhere) {
  WireClient& ann = join("A+n+n");
  WireClient& bob = join("Bob");
  bob.send(wire::chat(2, "hi|clBlack"));
  deliver();
  sync();
  EXPECT_EQ(server.slotTable()[1].name, "A_n_n");
  EXPECT_TRUE(ann.has("CMD_newplayerinfo+1+A_n_n+0"));
  EXPECT_TRUE(bob.has("CMD_existingplayers+1+A_n_n+0"));
  ann.send(wire::chat(1, "x|clBlack"));
  deliver();
  EXPECT_TRUE(bob.waitFor("CMD_chat+1+A_n_n chats: x|clBlack"));
}

struct ViewCase {
  bool simultaneous;
  int currentPlayer;
  int newcomer;  // the slot the newcomer gets
  int viewSeat;

  friend std::ostream& operator<<(std::ostream& os, const ViewCase& k) {
    return os << (k.simultaneous ? "all at once" : "turn-based") << ", current "
              << k.currentPlayer << ", newcomer in slot " << k.newcomer;
  }
};

class GamestatsView : public HostTest, public ::testing::WithParamInterface<ViewCase> {};

// A player or spectator joining a running match is shown one seat's turn:
// its own seat in simultaneous play (spectators seat 1's), else the current
// player's; the dice shown are the current player's (seat 1's when all play).
TEST_P(GamestatsView, NewcomerGetsTheMatchAsThatSeatSeesIt) {
  const ViewCase k = GetParam();
  for (int n = 1; n < k.newcomer; ++n) join("P" + std::to_string(n));
  server.state_.matchRunning = true;
  server.state_.simultaneous = k.simultaneous;
  server.state_.currentPlayer = k.currentPlayer;
  server.state_.timerPhase = kPhaseTurn;
  server.state_.countdown = 30;
  server.state_.round = 4;
  server.state_.turnSeconds = 45;
  server.state_.computerPlayersText = "1";
  server.slots_[k.viewSeat].throwNumber = 2;
  server.slots_[k.simultaneous ? 1 : k.currentPlayer].dice[9].letter = 26;
  server.slots_[2].total = 33;

  WireClient& c = join("New");
  ASSERT_EQ(slotOf(c), k.newcomer);
  ASSERT_TRUE(c.waitForCount(wire::cmd::gamestats, 1));
  std::string stats = c.withCommand(wire::cmd::gamestats).front();
  std::string head = "CMD_gamestats+" + std::to_string(k.viewSeat) + "+1+45+1+" +
                     (k.simultaneous ? "1" : "0") + "+26+4+2+";
  EXPECT_TRUE(stats.starts_with(head)) << stats;
  EXPECT_NE(stats.find("+1+2+33+0+2+2+1+-1+"), std::string::npos) << stats;
  EXPECT_TRUE(stats.ends_with("+3+10+26+0")) << stats;
}

INSTANTIATE_TEST_SUITE_P(Cases, GamestatsView,
                         ::testing::Values(ViewCase{true, 1, 3, 3}, ViewCase{true, 1, 5, 1},
                                           ViewCase{false, 2, 5, 2}, ViewCase{false, 3, 2, 3}));

}  // namespace
