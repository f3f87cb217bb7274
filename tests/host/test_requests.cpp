// Relays, match start, just-watch and removal, and who may ask for what.
#include "host_fixture.h"

using namespace quillax;
using namespace quillax::test;

namespace {

class Requests : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    for (const char* name : {"Ann", "Bob", "Cid", "Spy", "Eve"}) join(name);
    // Slots 1..5: Ann hosts, Bob and Cid and Spy sit, Eve watches.
    forgetAll();
  }
  WireClient& ann() { return *clients[0]; }
  WireClient& bob() { return *clients[1]; }
  WireClient& cid() { return *clients[2]; }
  WireClient& eve() { return *clients[4]; }

  // Sends a request from `c`, has it dispatched, and returns what Cid (a
  // bystander) received because of it.
  std::vector<std::string> request(WireClient& c, const std::string& text) {
    c.send(text);
    deliver();
    sync();
    auto seen = news(cid());
    forgetAll();
    return seen;
  }
};

TEST_F(Requests, RelaysPassTheTextOnWhole) {
  EXPECT_EQ(request(bob(), wire::chat(2, "a+b +c|$00FF00FF")),
              (Lines{"CMD_chat+2+Bob chats: a+b +c|$00FF00FF"}));
  EXPECT_EQ(request(eve(), wire::action(5, "says: Hi+there|clBlack")),
              (Lines{"CMD_action+5+Eve says: Hi+there|clBlack"}));
  EXPECT_EQ(request(bob(), wire::playasound(2, wire::soundText(7))),
              (Lines{"CMD_playasound+2+wave7+"}));
}

TEST_F(Requests, LongRelayedTextsAreCutKeepingTheColour) {
  const std::size_t limit = TServer::kMaxRelayedText;
  std::string x(3000, 'x');
  // "x" then two-byte letters: the limit falls inside a letter, which goes whole.
  std::string accents = "x";
  for (int i = 0; i < 1500; ++i) accents += "\xC3\xA9";
  std::string exact(limit, 'y');
  EXPECT_EQ(request(bob(), wire::chat(2, x + "|clBlack")),
            (Lines{"CMD_chat+2+Bob chats: " + x.substr(0, limit) + "|clBlack"}));
  EXPECT_EQ(request(eve(), wire::action(5, "says: " + accents + "|$00FF00FF")),
            (Lines{"CMD_action+5+Eve " + ("says: " + accents).substr(0, limit - 1) + "|$00FF00FF"}));
  EXPECT_EQ(request(bob(), wire::chat(2, exact + "|clRed")),
            (Lines{"CMD_chat+2+Bob chats: " + exact + "|clRed"}));
  // Without a colour the whole text counts.
  EXPECT_EQ(request(bob(), wire::playasound(2, x)), (Lines{"CMD_playasound+2+" + x.substr(0, limit)}));
}

// Every request carries its sender's slot; the host believes the connection
// instead, so one client cannot speak for another.
TEST_F(Requests, ARequestNamingAnotherSlotIsIgnored) {
  for (const std::string& forged :
       {wire::chat(3, "I am Cid|clBlack"), wire::action(1, "says: x|clBlack"),
        wire::playasound(1, wire::soundText(1)), wire::kickhim(1, 3),
        wire::logininfo(3, wire::kVersion, "Mallory"), std::string("CMD_chat+x+hi|clBlack")}) {
    SCOPED_TRACE(forged);
    EXPECT_TRUE(request(bob(), forged).empty());
  }
  EXPECT_EQ(server.slotTable()[3].name, "Cid");
  EXPECT_FALSE(cid().closed());
}

TEST_F(Requests, OnlySlotOneRemovesPlayers) {
  EXPECT_TRUE(request(bob(), wire::kickhim(2, 3)).empty());
  EXPECT_FALSE(cid().closed());

  ann().send(wire::kickhim(1, 2));
  deliver();
  EXPECT_TRUE(bob().waitClosed());
  EXPECT_TRUE(cid().waitFor("CMD_playerdisconnected+2+Bob"));
  EXPECT_FALSE(server.slotTable()[2].inUse);
  EXPECT_EQ(server.slotTable()[2].name, "");
}

TEST_F(Requests, OnlySlotOneStartsAMatch) {
  EXPECT_TRUE(request(eve(), wire::startgame("Eve", 45, true, true)).empty());
  EXPECT_TRUE(request(bob(), wire::startgame("Bob", 45, true, true)).empty());
  EXPECT_FALSE(server.state().matchRunning);
  EXPECT_EQ(server.turnStarts, 0);

  server.slots_[2].boxes[0] = 9;
  server.slots_[2].justWatching = true;
  EXPECT_EQ(request(ann(), wire::startgame("Ann", "abc", "0", "1")),
              (Lines{"CMD_startgame+Ann+abc+0+1+"}));
  EXPECT_TRUE(server.state().matchRunning);
  EXPECT_TRUE(server.state().simultaneous);
  EXPECT_FALSE(server.state().computerPlayers);
  EXPECT_EQ(server.state().turnSeconds, 60);  // not a number
  EXPECT_EQ(server.slotTable()[2].boxes[0], -1);
  EXPECT_FALSE(server.slotTable()[2].justWatching);
  EXPECT_EQ(server.turnStarts, 1);

  // A running match is not restarted by a spectator either.
  server.state_.round = 5;
  EXPECT_TRUE(request(eve(), wire::startgame("Eve", 60, true, false)).empty());
  EXPECT_EQ(server.state().round, 5);
}

TEST_F(Requests, JustWatchBenchesOnlyOwnSeatUnlessFromSlotOne) {
  struct Case {
    int sender;  // client index + 1 = slot
    int target;
    int flag;
    bool running;
    bool carriedOut;
  };
  const Case cases[] = {
      {2, 2, 1, true, true},    // own seat
      {2, 2, 2, false, true},   // taking it back works without a match
      {2, 2, 1, false, false},  // benching needs a running match
      {2, 3, 1, true, false},   // somebody else's seat
      {2, 3, 2, true, false},
      {5, 2, 1, true, false},   // a spectator
      {5, 5, 1, true, false},   // not a seat
      {1, 3, 1, true, true},    // the host player benches anyone
      {1, 3, 2, true, true},
      {1, 6, 2, true, false},   // above the seat count
      {1, 0, 2, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "sender " << k.sender << " target " << k.target << " flag "
                                    << k.flag << " running " << k.running);
    server.state_.matchRunning = k.running;
    for (int s = 1; s <= kSeatCount; ++s) server.slots_[s].justWatching = k.flag == 2;
    auto seen = request(*clients[k.sender - 1], wire::justwatch(k.target, k.flag));
    if (k.carriedOut) {
      EXPECT_EQ(seen, (Lines{wire::justwatching(k.target, k.flag)}));
      EXPECT_EQ(server.slotTable()[k.target].justWatching, k.flag == 1);
    } else {
      EXPECT_TRUE(seen.empty());
      for (int s = 1; s <= kSeatCount; ++s)
        EXPECT_EQ(server.slotTable()[s].justWatching, k.flag == 2) << "seat " << s;
    }
  }
}

TEST_F(Requests, BenchingThePlayerWhoseTurnItIsWakesTheComputer) {
  server.setBotSpeed(750);
  server.state_.matchRunning = true;
  server.state_.currentPlayer = 3;
  request(bob(), wire::justwatch(2, 1));
  EXPECT_FALSE(server.computertimerActive());
  request(cid(), wire::justwatch(3, 1));
  EXPECT_TRUE(server.computertimerActive());
  EXPECT_EQ(server.computertimerInterval(), 750);
}

}  // namespace
