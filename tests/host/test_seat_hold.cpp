// A seated player whose connection drops mid-match keeps the seat a while.
#include "host_fixture.h"

using namespace quillax;
using namespace quillax::test;

namespace {

class SeatHold : public HostTestOf<MatchServer> {
 protected:
  void SetUp() override {
    HostTestOf<MatchServer>::SetUp();
    server.setHoldClock([this] { return now; });
  }

  // Ann, Bob, Cid and Dee in seats 1 to 4, a match running.
  void seatFourAndStart() {
    for (const char* name : {"Ann", "Bob", "Cid", "Dee"}) join(name);
    clients[0]->send(wire::startgame("Ann", 60, false, false));
    deliver();
    ASSERT_TRUE(server.state().matchRunning);
  }

  // The total seat `seat` shows in a client's snapshot.
  static int snapshotTotal(const WireClient& c, int seat) {
    wire::FieldReader stats(c.withCommand(wire::cmd::gamestats).back());
    stats.field();  // command word
    for (int i = 0; i < 8; ++i) stats.field();
    stats.beginList();
    while (stats.moreInList()) {
      auto kind = stats.number(), a = stats.number(), b = stats.number();
      stats.number();
      if (kind == 1 && a == seat) return b.value_or(-1);
    }
    return -1;
  }

  long long now = 0;
};

TEST_F(SeatHold, ADroppedPlayerComesBackToItsOwnSeatAndTotalThoughALowerSlotIsFree) {
  seatFourAndStart();
  server.slots_[4].boxes[0] = 9;
  server.slots_[4].total = 9;
  clients[0]->send(wire::kickhim(1, 3));  // Cid is removed: slot 3 is free
  deliver();
  ASSERT_TRUE(clients[0]->waitFor("CMD_playerdisconnected+3+Cid"));
  clients[3]->close();  // Dee's connection drops
  ASSERT_TRUE(clients[0]->waitFor("CMD_playerdisconnected+4+Dee"));
  EXPECT_EQ(server.heldSeats(), 1u << 4);

  now += 5000;
  WireClient& dee = connect();
  EXPECT_EQ(slotOf(dee), 3);  // offered the lowest free slot first
  dee.send(wire::logininfo(3, wire::kVersion, "Dee"));
  deliver();
  ASSERT_TRUE(dee.waitFor("CMD_sendlogininfo+4"));  // then its own seat
  dee.send(wire::logininfo(4, wire::kVersion, "Dee"));
  deliver();
  ASSERT_TRUE(dee.waitFor("CMD_newplayerinfo+4+Dee+0"));
  ASSERT_TRUE(dee.waitForCount(wire::cmd::gamestats, 1));
  EXPECT_EQ(snapshotTotal(dee, 4), 9);
  EXPECT_TRUE(clients[0]->waitFor("CMD_newplayerinfo+4+Dee+0"));
  EXPECT_FALSE(clients[0]->has("CMD_newplayerinfo+3+Dee+0"));  // nobody heard of slot 3
  EXPECT_EQ(server.slotTable()[4].name, "Dee");
  EXPECT_FALSE(server.slotTable()[3].inUse);
  EXPECT_EQ(server.heldSeats(), 0u);

  // It plays from its seat: a chat from slot 4 is relayed under its name.
  dee.send(wire::chat(4, "back"));
  deliver();
  EXPECT_TRUE(clients[0]->waitFor("CMD_chat+4+Dee chats: back"));
}

TEST_F(SeatHold, NobodyElseGetsAHeldSeatAndItLapsesAfterItsTime) {
  seatFourAndStart();
  clients[1]->close();  // Bob drops from seat 2
  ASSERT_TRUE(clients[0]->waitFor("CMD_playerdisconnected+2+Bob"));
  WireClient& eve = join("Eve");
  EXPECT_EQ(slotOf(eve), 5);  // seat 2 is kept: a spectator's slot

  now += TServer::kSeatHoldMs;
  EXPECT_EQ(server.heldSeats(), 0u);
  WireClient& bob = join("Bob");
  EXPECT_EQ(slotOf(bob), 2);  // the lowest free slot, as for anyone
}

TEST_F(SeatHold, OnlyASeatDroppedInARunningMatchIsHeld) {
  for (const char* name : {"Ann", "Bob", "Cid", "Dee", "Spy"}) join(name);
  clients[1]->close();  // before any match
  ASSERT_TRUE(clients[0]->waitFor("CMD_playerdisconnected+2+Bob"));
  EXPECT_EQ(server.heldSeats(), 0u);

  join("Bob");
  clients[0]->send(wire::startgame("Ann", 60, false, false));
  deliver();
  clients[4]->close();  // a spectator
  ASSERT_TRUE(clients[0]->waitFor("CMD_playerdisconnected+5+Spy"));
  clients[0]->send(wire::kickhim(1, 3));  // removed by the hosting player
  deliver();
  ASSERT_TRUE(clients[0]->waitFor("CMD_playerdisconnected+3+Cid"));
  EXPECT_EQ(server.heldSeats(), 0u);

  clients[3]->close();
  ASSERT_TRUE(clients[0]->waitFor("CMD_playerdisconnected+4+Dee"));
  EXPECT_EQ(server.heldSeats(), 1u << 4);
  // A new match keeps no seat for anyone.
  clients[0]->send(wire::startgame("Ann", 60, false, false));
  deliver();
  EXPECT_EQ(server.heldSeats(), 0u);
}

}  // namespace
