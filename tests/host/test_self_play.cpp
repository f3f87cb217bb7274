// Matches between computer players, clocks driven by simulated time.
#include <gtest/gtest.h>

#include "host/self_play.h"

using namespace quillax;

namespace {

std::vector<int> totalsOf(const SelfPlayResult& r, std::size_t seat) { return r.seats[seat].totals; }

}  // namespace

// The same seed plays the same matches; the totals are pinned so that any
// change to scoring or to the computer players shows up here as a changed
// number (update them deliberately when the play is meant to change).
TEST(SelfPlay, ASeededSeriesIsRepeatableAndItsTotalsArePinned) {
  SelfPlayOptions o;
  o.matches = 2;
  o.seed = 7;
  o.seats = {Skill::Beginner, Skill::Normal, Skill::Expert};
  SelfPlayResult a = runSelfPlay(o);
  SelfPlayResult b = runSelfPlay(o);
  EXPECT_EQ(formatSelfPlay(a), formatSelfPlay(b));
  ASSERT_EQ(a.seats.size(), 3u);
  EXPECT_EQ(totalsOf(a, 0), (std::vector<int>{253, 198}));
  EXPECT_EQ(totalsOf(a, 1), (std::vector<int>{223, 289}));
  EXPECT_EQ(totalsOf(a, 2), (std::vector<int>{918, 1054}));
  for (const SeatSeries& s : a.seats) {
    EXPECT_EQ(s.turns, 2 * 10);  // every seat chose in every round
    EXPECT_GT(s.words, 0);
  }
  EXPECT_EQ(a.seats[2].wins, 2);

  o.seed = 8;
  EXPECT_NE(formatSelfPlay(runSelfPlay(o)), formatSelfPlay(a));
}

TEST(SelfPlay, SeatListsAreReadByName) {
  std::vector<Skill> seats;
  EXPECT_TRUE(parseSeatSkills("normal,EXPERT,Beginner", seats));
  EXPECT_EQ(seats, (std::vector<Skill>{Skill::Normal, Skill::Expert, Skill::Beginner}));
  for (const char* bad : {"", "normal,", "pro", "normal,normal,normal,normal,normal"})
    EXPECT_FALSE(parseSeatSkills(bad, seats)) << bad;
}
