// Rules that only go wrong in play: who may act when, which words count, who
// is named the winner, and how a match ends when its players leave.
#include "match_fixture.h"

using namespace quillax;
using namespace quillax::test;

namespace {

class PlayRules : public Match {};

// A human who sends requests faster than the bot speed must not hold the
// computer back. The clocks run for real here: the turn clock (1 s) never
// fires, the computer's (60 ms) should fire about ten times.
TEST_F(PlayRules, AQuickHumanDoesNotStarveTheComputer) {
  WireClient& ann = join("Ann");
  server.setBotSpeed(60);
  start(ann, 60, true, true);
  tickUntilPhase(kPhaseTurn);
  ASSERT_TRUE(server.computertimerActive());
  server.setManualClocks(false);
  for (int i = 0; i < 30; ++i) {
    ann.send(wire::submit(1, {1, 2, 3}));  // not rolled yet: refused, but each wakes the computer
    pumpFor(20);
  }
  server.setManualClocks(true);
  EXPECT_EQ(server.slotTable()[2].throwNumber, 1) << "Rezu never got to roll";
  EXPECT_GE(server.slotTable()[2].wordCount, 1);
}

TEST_F(PlayRules, AChoiceAfterTheTurnEndedCannotEndTheNextOne) {
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  start(ann, 60, false, false);
  tickUntilPhase(kPhaseWait, 200);  // Ann's time ran out without a choice
  tickUntilPhase(kPhaseTurn);
  ASSERT_EQ(server.state().currentPlayer, 2);
  ann.send(wire::choosecata(1, 5));
  deliver();
  sync();
  EXPECT_EQ(bob.count(wire::cmd::hisscore), 0);
  EXPECT_EQ(server.slotTable()[1].boxes[4], -1);
  EXPECT_EQ(server.state().timerPhase, kPhaseTurn);
}

TEST_F(PlayRules, ATieNamesOnlyTheSeatsThatPlayed) {
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  start(ann, 60, false, false);
  server.state_.round = 10;
  server.state_.currentPlayer = 2;
  server.findplayer();
  sync();
  EXPECT_EQ(bob.withCommand(wire::cmd::winner),
            (Lines{"CMD_winner+1+Ann and Bob+1+0+0+2+0+0+3+0+0+4+0+0"}));
}

// The game's own hosting player cannot leave, so its turn needs no clean-up;
// on a dedicated host slot 1 is a seat like any other.
TEST_F(PlayRules, SlotOneLeavingDuringItsTurnEndsItOnADedicatedHost) {
  long long now = 0;
  server.setHoldClock([&] { return now; });
  for (bool dedicated : {true, false}) {
    SCOPED_TRACE(dedicated ? "dedicated" : "in the game");
    server.setDedicated(dedicated);
    clients.clear();
    ASSERT_TRUE(pumpUntil([&] { return !server.slotTable()[1].inUse && !server.slotTable()[2].inUse; }));
    now += TServer::kSeatHoldMs;  // no seat is still kept from the round before
    WireClient& ann = join("Ann");
    WireClient& bob = join("Bob");
    start(ann, 60, false, false);
    tickUntilPhase(kPhaseTurn);
    ann.close();
    ASSERT_TRUE(bob.waitFor("CMD_playerdisconnected+1+Ann"));
    if (!dedicated) {
      EXPECT_EQ(server.state().timerPhase, kPhaseTurn);
      continue;
    }
    EXPECT_EQ(server.state().timerPhase, kPhaseChoose);
    EXPECT_EQ(server.state().countdown, 1);
    tickUntilPhase(kPhaseGetReady);
    EXPECT_EQ(server.state().currentPlayer, 2);
  }
}

// Spectators of a match whose players all left see its result once their
// seats are no longer kept for them, and the next player in slot 1 starts
// afresh.
TEST_F(PlayRules, AMatchEveryPlayerLeftEndsWithItsResult) {
  long long now = 0;
  server.setHoldClock([&] { return now; });
  server.setDedicated(true);
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  join("Cy");
  join("Dee");
  WireClient& spy = join("Spy");
  ASSERT_EQ(slotOf(spy), 5);
  clients[2]->close();
  clients[3]->close();
  ASSERT_TRUE(spy.waitFor("CMD_playerdisconnected+4+Dee"));
  start(ann, 60, false, false);
  tickUntilPhase(kPhaseTurn);
  server.slots_[1].potentials[8] = {12, 3};
  ann.send(wire::choosecata(1, 9));
  deliver();
  tickUntilPhase(kPhaseTurn);
  ASSERT_EQ(server.state().currentPlayer, 2);
  bob.close();
  ASSERT_TRUE(spy.waitFor("CMD_playerdisconnected+2+Bob"));
  EXPECT_TRUE(server.state().matchRunning) << "Ann is still there";
  ann.close();
  ASSERT_TRUE(spy.waitFor("CMD_playerdisconnected+1+Ann"));
  // Either may yet come back: the match waits, turn by turn, no round going by.
  for (int i = 0; i < 60; ++i) server.timer1Timer();
  sync();
  EXPECT_TRUE(server.state().matchRunning);
  EXPECT_EQ(server.state().round, 1);
  EXPECT_TRUE(spy.withCommand(wire::cmd::winner).empty());
  now += TServer::kSeatHoldMs;
  for (int i = 0; i < 60 && server.state().matchRunning; ++i) server.timer1Timer();
  sync();
  EXPECT_EQ(spy.withCommand(wire::cmd::winner),
            (Lines{"CMD_winner+1+Ann+1+15+3+2+0+0+3+0+0+4+0+0"}));
  EXPECT_FALSE(server.state().matchRunning);
  EXPECT_FALSE(server.timer1Active());

  WireClient& eve = join("Eve");
  ASSERT_EQ(slotOf(eve), 1);
  eve.send(wire::startgame("Eve", 60, false, false));
  deliver();
  sync();
  EXPECT_EQ(nextplayers(eve), (Lines{"CMD_nextplayer+1+1+"}));
  EXPECT_EQ(server.slotTable()[1].boxes[8], -1);
}

}  // namespace
