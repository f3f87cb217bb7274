// The match on the host, clocks ticked by hand: turn order, rolls, words,
// choices, departures, the match end.
#include <QCoreApplication>

#include <map>
#include <set>

#include "match_fixture.h"
#include "support/scripted_seat.h"

using namespace quillax;
using namespace quillax::test;

namespace {

// The seconds arrive as text. Text that does not parse, including a number too large for an int,
// gives 60; values below 1 become 1, and values above 3600 become 3600.
TEST_F(Match, TurnLengthIsClampedAndDefaultsTo60) {
  struct Case {
    const char* seconds;
    int expected;
  } cases[] = {{"60", 60}, {"45", 45}, {"x", 60}, {"", 60}, {"0", 1}, {"-5", 1},
               {"2147483647", 3600}, {"99999999999", 60}};
  WireClient& ann = join("Ann");
  for (const auto& c : cases) {
    ann.send(wire::startgame("Ann", c.seconds, "1", "0"));
    deliver();
    EXPECT_EQ(server.state().turnSeconds, c.expected) << c.seconds;
  }
}

// Bob leaves before the start, so seat 2 is skipped and seats 1 and 3 alternate. Each nextplayer
// line gives the seat and then the round, and the round rises to 2 when seat 1 comes round again.
TEST_F(Match, SeatsOneAndThreeAlternate) {
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  join("Cy");
  bob.close();
  ASSERT_TRUE(ann.waitFor("CMD_playerdisconnected+2+Bob"));
  start(ann, 45, false, false);
  // Three more turns follow the one announced at the start, giving four lines in all.
  for (int turn = 0; turn < 3; ++turn) nextTurn();
  sync();
  EXPECT_EQ(nextplayers(ann), (Lines{"CMD_nextplayer+1+1+", "CMD_nextplayer+3+1+",
                                     "CMD_nextplayer+1+2+", "CMD_nextplayer+3+2+"}));
}

// Of Ann's four rolls, only three produce theletters, and Bob's out-of-turn roll produces none.
// Roll t shows row t-1 of letterTable as pairs of die number and letter code joined by +.
TEST_F(Match, RollsFollowTheLetterTableAndAFourthIsIgnored) {
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  start(ann, 60, false, false);
  for (int i = 0; i < 4; ++i) ann.send(wire::throw_(1));
  bob.send(wire::throw_(2));  // not Bob's turn
  deliver(5);
  sync();
  EXPECT_EQ(ann.count(wire::cmd::theletters), 3);
  EXPECT_EQ(bob.count(wire::cmd::theletters), 3);  // everyone sees the current player's rolls
  for (int t = 1; t <= 3; ++t) {
    std::string expected;
    for (int d = 1; d <= kDice; ++d)
      expected += std::to_string(d) + "+" +
                  std::to_string(server.state().letterTable[static_cast<std::size_t>(t - 1)]
                                                         [static_cast<std::size_t>(d - 1)]) +
                  (d < kDice ? "+" : "");
    EXPECT_EQ(lettersOf(ann, t), (Lines{expected}));
  }
  EXPECT_EQ(server.state().timerPhase, kPhaseGetReady);  // rolling needs no running clock
}

// In simultaneous play, each seat is told that it is the current player, while the spectator in
// slot 5 sees only seat 1's announcement. Letters go only to the seat that rolled, yet roll t is
// identical for Ann and Bob, and Cy, who never rolled, gets none.
TEST_F(Match, SimultaneousPlayGivesEverySeatTheSameRollsPrivately) {
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  join("Cy");
  join("Dee");
  WireClient& spy = join("Spy");  // slots 1 to 4 are seats: the fifth watches
  ASSERT_EQ(slotOf(spy), 5);
  start(ann, 60, false, true);
  sync();
  EXPECT_TRUE(ann.has("CMD_nextplayer+1+1+"));
  EXPECT_TRUE(bob.has("CMD_nextplayer+2+1+"));
  EXPECT_EQ(spy.withCommand(wire::cmd::nextplayer), (Lines{"CMD_nextplayer+1+1+"}));
  for (int i = 0; i < 3; ++i) {
    ann.send(wire::throw_(1));
    bob.send(wire::throw_(2));
  }
  deliver(6);
  sync();
  for (int t = 1; t <= 3; ++t) {
    ASSERT_EQ(lettersOf(ann, t).size(), 1u);
    EXPECT_EQ(lettersOf(ann, t), lettersOf(bob, t)) << "throw " << t;
  }
  for (const auto& m : ann.withCommand(wire::cmd::theletters)) EXPECT_TRUE(m.starts_with("CMD_theletters+1+"));
  EXPECT_EQ(spy.count(wire::cmd::theletters), 0);
  EXPECT_EQ(clients[2]->count(wire::cmd::theletters), 0);
}

TEST_F(Match, WordsAreCheckedAndScored) {
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  start(ann, 60, false, false);
  tickUntilPhase(kPhaseTurn);
  // Arrange the dice: c a t s d o g r e x
  auto& dice = server.slots_[1].dice;
  const char* letters = "catsdogrex";
  for (int d = 0; d < kDice; ++d) dice[static_cast<std::size_t>(d)].letter = letters[d] - 'a' + 1;
  // invalidword carries a reason code before the word: 2 for the repeated cat and 1 for xe.
  // Positions 10, 9, 10 spell xe because a die counts once.
  ann.send(wire::submit(1, {1, 2, 3}));  // cat
  ann.send(wire::submit(1, {1, 2, 3}));  // cat again
  ann.send(wire::submit(1, {10, 9, 10}));  // "xe": not a word
  ann.send(wire::submit(1, {5, 6, 7}));  // dog
  deliver(4);
  sync();
  EXPECT_EQ(bob.withCommand(wire::cmd::updatescore),
            (Lines{"CMD_updatescore+1+cat+1+3+5+1+9+3", "CMD_updatescore+1+dog+1+6+5+1+9+6"}));
  EXPECT_EQ(bob.withCommand(wire::cmd::invalidword),
            (Lines{"CMD_invalidword+1+2+cat+", "CMD_invalidword+1+1+xe+"}));
  bob.send(wire::submit(2, {1, 2, 3}));  // not Bob's turn: no answer
  deliver();
  sync();
  EXPECT_EQ(bob.count(wire::cmd::updatescore), 2);
}

// Choosing while the turn runs jumps straight to the wait phase with 5 seconds. The second choice
// produces no further hisscore.
TEST_F(Match, AChoiceWhileTheTurnRunsEndsIt) {
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  start(ann, 60, false, false);
  tickUntilPhase(kPhaseTurn);
  ann.send(wire::choosecata(1, 10));
  ann.send(wire::choosecata(1, 9));  // one choice a round
  deliver(2);
  sync();
  EXPECT_EQ(bob.withCommand(wire::cmd::hisscore), (Lines{"CMD_hisscore+1+0+10+0+"}));
  EXPECT_EQ(server.state().timerPhase, kPhaseWait);
  EXPECT_EQ(server.state().countdown, 5);
  // After the wait, seat 2 takes its turn, still in round 1.
  tickUntilPhase(kPhaseGetReady);
  sync();
  EXPECT_EQ(nextplayers(bob).back(), "CMD_nextplayer+2+1+");
}

// Up to 200 ticks let Ann's turn expire. When Bob, the current player, disconnects, the host moves
// at once to the choose phase, the next tick finishes the turn, and seat 3 follows.
TEST_F(Match, TheCurrentPlayerLeavingEndsTheTurnWithinOneTick) {
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  join("Cy");
  start(ann, 60, false, false);
  tickUntilPhase(kPhaseWait, 200);  // Ann's turn ran out unchosen
  tickUntilPhase(kPhaseTurn);
  ASSERT_EQ(server.state().currentPlayer, 2);
  bob.close();
  ASSERT_TRUE(ann.waitFor("CMD_playerdisconnected+2+Bob"));
  EXPECT_EQ(server.state().timerPhase, kPhaseChoose);
  server.timer1Timer();
  EXPECT_EQ(server.state().timerPhase, kPhaseFinish);
  tickUntilPhase(kPhaseGetReady);
  EXPECT_EQ(server.state().currentPlayer, 3);
}

// With round 10 and seat 2 current, findplayer settles the match. Ann's 40 and Bob's 35 plus 5 tie
// at 40, so the winner line names seat 1 and both players, then each seat's total with bonus
// included and its bonus, with empty seats 3 and 4 at 0.
TEST_F(Match, TiedTotalsNameBothPlayersLowerSeatFirst) {
  WireClient& ann = join("Ann");
  WireClient& bob = join("Bob");
  start(ann, 60, false, false);
  server.state_.round = 10;
  server.state_.currentPlayer = 2;
  server.slots_[1].total = 40;
  server.slots_[2].total = 35;
  server.slots_[2].bonus = 5;
  server.findplayer();
  sync();
  EXPECT_EQ(bob.withCommand(wire::cmd::winner),
            (Lines{"CMD_winner+1+Ann and Bob+1+40+0+2+40+5+3+0+0+4+0+0"}));
  EXPECT_FALSE(server.state().matchRunning);
  EXPECT_FALSE(server.timer1Active());
}

// Bob joins after Ann's first choice and receives a single gamestats snapshot. It shows the wait
// phase, Ann's category 3 filled with 0 at boxes[0][2] while every other box is -1, and the
// letters of roll 1.
TEST_F(Match, ANewcomerDuringAMatchGetsTheWholePicture) {
  WireClient& ann = join("Ann");
  start(ann, 60, true, false);
  tickUntilPhase(kPhaseTurn);
  ann.send(wire::throw_(1));
  ann.send(wire::choosecata(1, 3));
  deliver(2);
  sync();
  WireClient& bob = join("Bob");
  sync();
  auto stats = bob.withCommand(wire::cmd::gamestats);
  ASSERT_EQ(stats.size(), 1u);
  wire::GameStats expected;
  expected.viewSeat = 1;
  expected.timerPhase = kPhaseWait;
  expected.turnSeconds = 60;
  expected.computerPlayers = "1";
  expected.secondsLeft = 5 - 4;
  expected.round = 1;
  expected.throwNumber = 1;
  for (auto& b : expected.boxes) b.fill(-1);
  expected.boxes[0][2] = 0;
  for (int d = 0; d < kDice; ++d)
    expected.letters[static_cast<std::size_t>(d)] = server.state().letterTable[0][static_cast<std::size_t>(d)];
  EXPECT_EQ(stats[0], wire::gamestats(expected));
}

// When the only player leaves mid-turn, ticking until timer1 stops ends the match with no winner
// message. A newcomer then takes slot 1 and starts afresh in round 1.
TEST_F(Match, AMatchWithNobodyLeftEndsQuietlyAndCanStartAfresh) {
  WireClient& ann = join("Ann");
  start(ann, 60, false, false);
  tickUntilPhase(kPhaseTurn);
  ann.close();
  ASSERT_TRUE(pumpUntil([&] { return !server.slotTable()[1].inUse; }));
  for (int i = 0; i < 200 && server.timer1Active(); ++i) server.timer1Timer();
  EXPECT_FALSE(server.state().matchRunning);
  EXPECT_FALSE(server.timer1Active());

  WireClient& bob = join("Bob");  // slot 1 again
  ASSERT_EQ(slotOf(bob), 1);
  bob.send(wire::startgame("Bob", 60, false, false));
  deliver();
  sync();
  EXPECT_TRUE(server.state().matchRunning);
  EXPECT_EQ(nextplayers(bob), (Lines{"CMD_nextplayer+1+1+"}));
  EXPECT_EQ(bob.count(wire::cmd::winner), 0);
}

// Ann in seat 1 rolls once and takes the first open box each turn; Rezu
// plays seat 2. Virtual time moves 100 ms a step: the turn clock ticks every
// 10 steps, the computer's clock every 11 (1100 ms). Before each tick of the
// turn clock, Ann and the host catch up with each other over the wire.
TEST_F(Match, ASoloMatchAgainstTheComputerRunsTenRounds) {
  // Ann's requests are counted against her allowance in virtual time too.
  int step = 0;
  // The allowance clock reads 100 ms per step, so Ann's request limits run on the same virtual
  // time as the loop.
  const auto begin = Allowance::Clock::now();
  server.setAllowanceClock([&] { return begin + std::chrono::milliseconds(100) * step; });
  WireClient& ann = join("Ann");
  start(ann, 10, true, false);
  ScriptedSeat seat(ann);
  int barriers = 0;
  // catchUp sends a chat with a unique mark and drains the host's queue until the last message Ann
  // has received ends with that mark. Only then does the scripted seat react, so it sees every
  // earlier reply.
  auto catchUp = [&] {
    std::string mark = std::string(kSyncMark) + "solo" + std::to_string(++barriers);
    ann.send(wire::chat(1, mark));
    ASSERT_TRUE(pumpUntil([&] {
      while (server.queuedMessages() > 0) server.socktimerTimer();
      return ann.received().back().ends_with(mark);
    }));
    seat.react();
  };
  int sinceComputer = 0;
  // The 20000-step cap stops the loop if no winner ever arrives.
  for (; step < 20000 && ann.count(wire::cmd::winner) == 0; ++step) {
    // While active, the computer's clock fires on the 11th step after its previous firing, and the
    // count restarts whenever the clock is stopped.
    if (server.computertimerActive() && ++sinceComputer >= 11) {
      sinceComputer = 0;
      server.computertimerTimer();
    }
    if (!server.computertimerActive()) sinceComputer = 0;
    if (step % 10 == 0) {
      catchUp();
      server.timer1Timer();
    }
  }
  // A last catchUp brings in any messages still queued after the winner.
  catchUp();
  ASSERT_EQ(ann.count(wire::cmd::winner), 1)
      << "round " << server.state().round << " phase " << server.state().timerPhase << " seat "
      << server.state().currentPlayer << " clock " << server.timer1Active();
  auto turns = nextplayers(ann);
  // Ten rounds of two seats make 20 turns, the last one seat 2's in round 10.
  ASSERT_EQ(turns.size(), 20u);
  EXPECT_EQ(turns.front(), "CMD_nextplayer+1+1+");
  EXPECT_EQ(turns.back(), "CMD_nextplayer+2+10+");
  EXPECT_TRUE(seat.open().empty());
  int rezuChoices = 0, rezuWords = 0;
  for (const auto& m : ann.received()) {
    rezuChoices += m.starts_with("CMD_hisscore+2+");
    rezuWords += m.starts_with("CMD_updatescore+2+");
  }
  // Rezu chose once in each of the ten rounds.
  EXPECT_EQ(rezuChoices, 10);
  EXPECT_GT(rezuWords, 10);
  // Rezu never plays a word with a repeated letter.
  for (const auto& m : ann.withCommand(wire::cmd::updatescore)) {
    if (!m.starts_with("CMD_updatescore+2+")) continue;
    // After the command word, the body holds the seat and then the word.
    wire::FieldReader r(wire::splitCommand(m)->rest);
    r.number();
    std::string word(r.field());
    EXPECT_EQ(std::set<char>(word.begin(), word.end()).size(), word.size()) << word;
  }
  // The final totals are the boxes plus the bonus.
  const auto& seat2 = server.slotTable()[2];
  int sum = 0;
  for (int b : seat2.boxes) sum += b;
  EXPECT_EQ(seat2.total, sum + seat2.bonus);
}

}  // namespace
