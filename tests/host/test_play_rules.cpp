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

}  // namespace
