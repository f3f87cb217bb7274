// The turn clock's phases, the end of a round played all at once, the
// letter relays, and the computer's second roll at half time.
#include <utility>

#include "match_fixture.h"

using namespace quillax;
using namespace quillax::test;

namespace {

class RoundFlow : public Match {
 protected:
  // Runs the clock from the match start into the second turn, noting each
  // phase as it is entered with its countdown.
  std::vector<std::pair<int, int>> phasesOfOneTurn() {
    std::vector<std::pair<int, int>> seen{{server.state().timerPhase, server.state().countdown}};
    for (int i = 0; i < 200 && seen.size() < 6; ++i) {
      int before = server.state().timerPhase;
      server.timer1Timer();
      if (server.state().timerPhase != before)
        seen.emplace_back(server.state().timerPhase, server.state().countdown);
    }
    return seen;
  }

  // Gives a seat the dice "catsdogrex" as if it had rolled once.
  void arrangeDice(int seat) {
    const char* letters = "catsdogrex";
    for (int d = 0; d < kDice; ++d)
      server.slots_[seat].dice[static_cast<std::size_t>(d)].letter = letters[d] - 'a' + 1;
    server.slots_[seat].throwNumber = 1;
  }
};

TEST_F(RoundFlow, EachPhaseRunsItsOwnLength) {
  using Phases = std::vector<std::pair<int, int>>;
  struct Case {
    bool simultaneous;
    Phases expected;
  } cases[] = {
      {false, {{kPhaseGetReady, 5}, {kPhaseTurn, 45 + 4}, {kPhaseChoose, 15}, {kPhaseFinish, 2},
               {kPhaseWait, 5}, {kPhaseGetReady, 5}}},
      {true, {{kPhaseGetReady, 5}, {kPhaseTurn, 45 + 4}, {kPhaseChoose, 15}, {kPhaseFinish, 2},
              {kPhaseWait, 20}, {kPhaseGetReady, 5}}},
  };
  WireClient& ann = join("Ann");
  join("Bob");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.simultaneous ? "all at once" : "in turn");
    start(ann, 45, false, c.simultaneous);
    EXPECT_EQ(phasesOfOneTurn(), c.expected);
  }
}

// All at once: the round ends two seconds after the last seat chose; then
// every seat's words are shown to everyone and the next round waits 20 s.
TEST_F(RoundFlow, ARoundPlayedAllAtOnceEndsWhenEverySeatHasChosen) {
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  start(ann, 60, false, true);
  tickUntilPhase(kPhaseTurn);
  arrangeDice(1);
  ann.send(wire::submit(1, {1, 2, 3}));  // cat
  ann.send(wire::submit(1, {5, 6, 7}));  // dog
  ann.send(wire::choosecata(1, 1));
  deliver(3);
  EXPECT_EQ(server.state().timerPhase, kPhaseTurn) << "Bob has not chosen";
  bob.send(wire::choosecata(2, 10));
  deliver();
  EXPECT_EQ(server.state().timerPhase, kPhaseFinish);
  EXPECT_EQ(server.state().countdown, 2);
  forgetAll();
  server.timer1Timer();
  server.timer1Timer();
  sync();
  EXPECT_EQ(news(bob), (Lines{"CMD_postwords+1+cat+dog", "CMD_finishround+"}));
  EXPECT_EQ(server.state().timerPhase, kPhaseWait);
  EXPECT_EQ(server.state().countdown, 20);
}

// Clicks reach the others only from the current player, after its roll, in
// turn order; a clear reaches everyone, the clearing player too.
TEST_F(RoundFlow, LetterRelaysComeOnlyFromTheCurrentPlayerInTurnOrder) {
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  struct Case {
    const char* what;
    bool simultaneous;
    bool rolled;
    int from;
    std::string request;
    Lines toAnn, toBob;
  } cases[] = {
      {"click before the roll", false, false, 1, wire::clickletter(1, 7, 2), {}, {}},
      {"unclick before the roll", false, false, 1, wire::unclickletter(1, 7, 2), {},
       {"CMD_unclickletter+1+7+2++"}},
      {"click", false, true, 1, wire::clickletter(1, 7, 2), {}, {"CMD_clickletter+1+7+2++"}},
      {"unclick", false, true, 1, wire::unclickletter(1, 7, 2), {}, {"CMD_unclickletter+1+7+2++"}},
      {"clear", false, true, 1, wire::clearthem(1), {"CMD_clearthem+1+"}, {"CMD_clearthem+1+"}},
      {"click out of turn", false, true, 2, wire::clickletter(2, 7, 2), {}, {}},
      {"unclick out of turn", false, true, 2, wire::unclickletter(2, 7, 2), {}, {}},
      {"clear out of turn", false, true, 2, wire::clearthem(2), {}, {}},
      {"click all at once", true, true, 1, wire::clickletter(1, 7, 2), {}, {}},
      {"clear all at once", true, true, 1, wire::clearthem(1), {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start(ann, 60, false, c.simultaneous);
    tickUntilPhase(kPhaseTurn);
    if (c.rolled) {
      ann.send(wire::throw_(1));
      bob.send(wire::throw_(2));
      deliver(2);
    }
    forgetAll();
    clients[static_cast<std::size_t>(c.from - 1)]->send(c.request);
    deliver();
    sync();
    EXPECT_EQ(news(ann), c.toAnn);
    EXPECT_EQ(news(bob), c.toBob);
  }
}

// With fewer than 8 words and a roll left, the computer rolls again when the
// countdown meets half the turn seconds, and only then.
TEST_F(RoundFlow, TheComputerRollsAgainAtHalfTime) {
  struct Case {
    int words, throws, countdown;
    bool rolls;
  } cases[] = {
      {0, 1, 30, true},  {7, 2, 30, true},   {8, 1, 30, false},
      {0, 3, 30, false}, {0, 1, 31, false},  {0, 1, 29, false},
  };
  WireClient& ann = join("Ann");
  start(ann, 60, true, true);
  tickUntilPhase(kPhaseTurn);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.words << " words, " << c.throws << " throws, countdown "
                                    << c.countdown);
    PlayerSlot& rezu = server.slots_[2];
    arrangeDice(2);
    rezu.throwNumber = c.throws;
    rezu.wordCount = c.words;
    rezu.pendingWord.clear();
    server.state_.countdown = c.countdown;
    server.computertimerTimer();
    EXPECT_EQ(rezu.throwNumber, c.rolls ? c.throws + 1 : c.throws);
  }
}

}  // namespace
