/*
 * Checks the scoring rules, the computer player's word placement, search and box choice, and the
 * match rules for dice, turn order and winners, using small case tables run against a fresh
 * PlayerSlot or SlotTable. Most tests build a seat with seatWithLetters, feed words to judgeWord,
 * then read back each category's potential score or the filled boxes. Potentials and boxes are
 * 0-based arrays, while fillBox, chooseCategory and chooseCategoryExpert use 1-based category
 * numbers, so "Speed" is fillBox 9 but potentials[8]. Random draws use fixed std::mt19937 seeds,
 * so the sets of results are repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include "dict/tdictn.h"
#include "host/computer_player.h"
#include "host/scoring.h"

using namespace quillax;
using namespace quillax::scoring;

namespace {

// Builds a seat whose die i+1 carries letter i of `letters`. Letters past kDice are ignored, and
// dice past the end of the string are left as constructed.
PlayerSlot seatWithLetters(std::string_view letters) {
  PlayerSlot s;
  for (std::size_t i = 0; i < letters.size() && i < kDice; ++i)
    s.dice[i].letter = converttonum(letters.substr(i, 1));
  return s;
}

// Gathers every category's potential score into one array, so a whole scorecard can be compared
// with a single EXPECT_EQ.
std::array<int, kCategories> scores(const PlayerSlot& s) {
  std::array<int, kCategories> out{};
  for (int c = 0; c < kCategories; ++c) out[static_cast<std::size_t>(c)] = s.potentials[static_cast<std::size_t>(c)].score;
  return out;
}

// Codes run from 1 for a to 26 for z, and codes outside that range give an empty string.
// converttonum ignores case ("Zebra" gives 26) and returns 0 for an empty string or one starting
// with a digit.
TEST(Scoring, LettersAndCodes) {
  EXPECT_EQ(convertoletter(1), "a");
  EXPECT_EQ(convertoletter(26), "z");
  EXPECT_EQ(convertoletter(0), "");
  EXPECT_EQ(convertoletter(27), "");
  EXPECT_EQ(converttonum("Zebra"), 26);
  EXPECT_EQ(converttonum("a"), 1);
  EXPECT_EQ(converttonum("1a"), 0);
  EXPECT_EQ(converttonum(""), 0);
}

// spell takes 1-based die positions in the order the letters should appear. It skips positions
// outside 1..10 (0, 11, -4) and any die already used, and this seat's die 10 has no letter, so
// {10,5,6,7} still spells dog.
TEST(Scoring, SpellingFromDicePositions) {
  PlayerSlot s = seatWithLetters("catsdogxyz");
  s.dice[9].letter = 0;  // a die without a letter adds nothing
  struct Case {
    std::vector<int> positions;
    std::string word;
  } cases[] = {
      {{1, 2, 3}, "cat"},
      {{1, 1, 2}, "ca"},  // die 1 counts once
      {{3, 2, 1}, "tac"},
      {{0, 11, -4, 2}, "a"},
      {{10, 5, 6, 7}, "dog"},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(spell(s, c.positions), c.word);
}

// The expected card traces as follows: index 0 sums the three-letter words (3+3=6), indexes 1 and
// 2 hold rate's 4 and tears' 5, index 4 is 1 because no two words share a first letter, index 5
// pays 20 for the run of lengths 3, 4 and 5, and index 8 sums every letter (3+3+4+5=15).
TEST(Scoring, CatDogRateTears) {
  PlayerSlot s;
  for (const char* w : {"cat", "dog", "rate", "tears"})
    ASSERT_EQ(judgeWord(s, w, true).verdict, Verdict::Accepted) << w;
  EXPECT_EQ(scores(s), (std::array<int, kCategories>{6, 4, 5, 0, 1, 20, 0, 0, 15, 0}));
  // qualifying counts the words behind a potential: the two three-letter words for index 0, and
  // all four words for index 8.
  EXPECT_EQ(s.potentials[0].qualifying, 2);
  EXPECT_EQ(s.potentials[8].qualifying, 4);
  EXPECT_EQ(s.potentials[4].qualifying, 0);  // "Matching First" never adds to the bonus
}

// A repeat and an unlisted word are each refused with their own verdict, and wordCount and every
// potential stay as they were.
TEST(Scoring, RefusalsChangeNothing) {
  PlayerSlot s;
  judgeWord(s, "cat", true);
  auto before = scores(s);
  EXPECT_EQ(judgeWord(s, "cat", true).verdict, Verdict::AlreadyPlayed);
  EXPECT_EQ(judgeWord(s, "qzx", false).verdict, Verdict::NotInList);
  EXPECT_EQ(s.wordCount, 1);
  EXPECT_EQ(scores(s), before);
}

// Index 3 sums the six- and seven-letter words (6+7=13), indexes 5, 6 and 7 pay 20, 30 and 50 for
// unbroken runs of 3, 4 and 5 lengths from three letters up, and index 9 pays 50 for an
// eight-letter word.
TEST(Scoring, LengthRunsAndSpeedAndYacht) {
  struct Case {
    std::vector<std::string> words;
    std::array<int, kCategories> expected;
  } cases[] = {
      // 3,4,5,6,7 consecutive: all three run categories score.
      {{"cat", "rate", "tears", "stream", "streams"}, {3, 4, 5, 13, 2, 20, 30, 50, 25, 0}},
      // a gap at 5 breaks the run
      {{"cat", "rate", "stream", "streams"}, {3, 4, 0, 13, 2, 0, 0, 0, 20, 0}},
      // two 8-letter words: "YACHT" potential stays 50
      {{"strained", "trainers"}, {0, 0, 0, 0, 1, 0, 0, 0, 16, 50}},
      // same first letter counted
      {{"sat", "set", "sit", "tan"}, {12, 0, 0, 0, 3, 0, 0, 0, 12, 0}},
  };
  // Each case starts from an empty seat, so its card reflects only that case's words.
  for (const auto& c : cases) {
    PlayerSlot s;
    for (const auto& w : c.words) judgeWord(s, w, true);
    EXPECT_EQ(scores(s), c.expected) << c.words.front();
  }
}

// Filling category 9 ("Speed") with the 27 letters of nine three-letter words adds 27 to total,
// raises bonus by 9 (one per word behind the score) and marks the seat as having chosen this
// round.
TEST(Scoring, FilledBoxesStayZeroAndFillingPaysBonus) {
  PlayerSlot s;
  const char* nine[] = {"cat", "dog", "rat", "bat", "hat", "mat", "pat", "sat", "vat"};
  for (const char* w : nine) judgeWord(s, w, true);
  EXPECT_EQ(fillBox(s, 9), 27);  // "Speed"
  EXPECT_EQ(s.bonus, 9);
  EXPECT_EQ(s.total, 27);
  EXPECT_TRUE(s.chosenThisRound);
  // Once a box is filled, its potential stays 0 whatever is played afterwards.
  judgeWord(s, "cod", true);
  EXPECT_EQ(s.potentials[8].score, 0);  // "Speed" is filled
  EXPECT_EQ(fillBox(s, 5), 2);  // cat, cod  // "Matching First": no bonus
  EXPECT_EQ(s.bonus, 9);
}

// The extra bonus needs box 9 to already hold a nonzero score. In that case 50 becomes 100, total
// rises by 50 and the potential drops to 0. An open box only shows a potential of 50, and a box
// filled with 0 gains nothing.
TEST(Scoring, ExtraBonusOnlyOnceYachtHoldsAScore) {
  PlayerSlot open;
  auto r = judgeWord(open, "strained", true);
  EXPECT_FALSE(r.extraBonus);
  EXPECT_EQ(open.potentials[9].score, 50);

  PlayerSlot filled;
  filled.boxes[9] = 50;
  filled.total = 80;
  r = judgeWord(filled, "strained", true);
  EXPECT_TRUE(r.extraBonus);
  EXPECT_EQ(filled.boxes[9], 100);
  EXPECT_EQ(filled.total, 130);
  EXPECT_EQ(filled.potentials[9].score, 0);

  PlayerSlot zero;
  zero.boxes[9] = 0;
  EXPECT_FALSE(judgeWord(zero, "strained", true).extraBonus);
  EXPECT_EQ(zero.boxes[9], 0);
}

// wordCount stops at kMaxWords, and each word after that overwrites the last slot. After 205
// words, slot kMaxWords-2 still holds wx198 and the last slot holds wx204.
TEST(Scoring, TheWordStoreHolds200AndThenReplacesTheLast) {
  PlayerSlot s;
  for (int i = 0; i < 205; ++i) judgeWord(s, "wx" + std::to_string(i), true);
  EXPECT_EQ(s.wordCount, kMaxWords);
  EXPECT_EQ(s.words[kMaxWords - 1], "wx204");
  EXPECT_EQ(s.words[kMaxWords - 2], "wx198");
  judgeWord(s, "abcdefghij", true);
  EXPECT_EQ(s.words[kMaxWords - 1], "abcdefghij");  // kept whole
}

// Two letters never score, though "Matching First" would count them; a word
// of all ten dice is compared whole, so playing it again is a repeat.
TEST(Scoring, ShortWordsAreRefusedAndLongOnesComparedWhole) {
  PlayerSlot s;
  for (const char* w : {"at", "a", ""})
    EXPECT_EQ(judgeWord(s, w, true).verdict, Verdict::NotInList) << '"' << w << '"';
  EXPECT_EQ(s.wordCount, 0);
  // Refused short words leave even the first-letter count at 0.
  EXPECT_EQ(s.potentials[4].score, 0);
  EXPECT_EQ(judgeWord(s, "understand", true).verdict, Verdict::Accepted);
  EXPECT_EQ(judgeWord(s, "understand", true).verdict, Verdict::AlreadyPlayed);
  EXPECT_EQ(judgeWord(s, "understood", true).verdict, Verdict::Accepted);
  // understand and understood give 10 letters each: 10+10=20.
  EXPECT_EQ(s.potentials[8].score, 20);  // "Speed"
}

// placeWord returns a sequence of die numbers when the word fits. After its 0 entries are dropped,
// the dice must spell the word back. tot and sees fail for lack of a second t or e, and the
// nine-letter oxcartsey is refused even though each of its letters is on a die.
TEST(ComputerPlayer, PlacementTable) {
  PlayerSlot s = seatWithLetters("tacsrexyzo");
  struct Case {
    const char* word;
    bool placed;
  } cases[] = {{"cat", true}, {"rest", true},  {"toe", true},  {"tot", false},
               {"cab", false}, {"crate", true}, {"sees", false}, {"", false},
               {"oxcartsy", true}, {"oxcartsey", false}};
  for (const auto& c : cases) {
    auto p = computer::placeWord(c.word, s.dice);
    EXPECT_EQ(bool(p), c.placed) << c.word;
    if (!p) continue;
    std::string spelt;
    std::vector<int> pos;
    // Zero entries are skipped before spelling.
    for (int d : *p)
      if (d) pos.push_back(d);
    EXPECT_EQ(spell(s, pos), c.word);
  }
}

// Across 300 seeded draws, every word returned has at least three letters and no letter twice, and
// cat turns up. Once cat is judged into the seat it is never returned again, and dice showing only
// q find nothing.
TEST(ComputerPlayer, SearchNeverPicksRepeatedLettersOrBadLengths) {
  std::vector<std::string> list = {"at", "cat", "tot", "crate", "caterers", "reactors",
                                   "tractors", "eat", "tea", "acts", "scatter"};
  PlayerSlot s = seatWithLetters("tacsrexyzo");
  std::mt19937 rng(7);
  std::set<std::string> seen;
  for (int i = 0; i < 300; ++i) {
    auto f = computer::searchWord(list, s, rng);
    ASSERT_TRUE(f);
    // entry is the index of the found word in `list`.
    seen.insert(list[f->entry]);
  }
  for (const auto& w : seen) {
    std::set<char> letters(w.begin(), w.end());
    EXPECT_EQ(letters.size(), w.size()) << w;
    EXPECT_GE(w.size(), 3u);
  }
  EXPECT_TRUE(seen.count("cat"));

  judgeWord(s, "cat", true);  // a stored word is passed over
  for (int i = 0; i < 100; ++i) EXPECT_NE(list[computer::searchWord(list, s, rng)->entry], "cat");

  PlayerSlot none = seatWithLetters("qqqqqqqqqq");
  EXPECT_FALSE(computer::searchWord(list, none, rng));
}

// chooseCategory answers with a 1-based category number. Rows with every box at -1 choose among
// all categories, and a row where every box holds a value gets 0.
TEST(ComputerPlayer, CategoryChoiceTable) {
  struct Case {
    std::array<int, kCategories> potentials;
    std::array<int, kCategories> boxes;
    int expected;
  } cases[] = {
      {{0, 0, 0, 13, 0, 0, 0, 0, 40, 0}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 4},
      {{3, 4, 5, 6, 1, 20, 30, 50, 25, 0}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 8},
      {{3, 4, 5, 0, 1, 20, 30, 0, 25, 0}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 7},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 10},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {5, -1, -1, 9, -1, 0, 0, 0, -1, 50}, 9},
      {{3, 0, 0, 0, 1, 20, 0, 0, 9, 0}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 6},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0},
  };
  for (const auto& c : cases) {
    PlayerSlot s;
    for (int i = 0; i < kCategories; ++i) {
      s.potentials[static_cast<std::size_t>(i)].score = c.potentials[static_cast<std::size_t>(i)];
      s.boxes[static_cast<std::size_t>(i)] = c.boxes[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(computer::chooseCategory(s), c.expected);
  }
}

}  // namespace

#include "host/match_rules.h"

namespace {

// Over 400 draws with seed 1, each die shows exactly the faces listed for it in kDiceFaces, whose
// capital letters map to codes by c - 'A' + 1. Every cell of the drawn letter table lies in 1..26.
TEST(MatchRules, DiceFacesAndLetterTable) {
  std::mt19937 rng(1);
  for (int die = 1; die <= kDice; ++die) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(rules::getletter(die, rng));
    std::set<int> faces;
    for (char c : rules::kDiceFaces[static_cast<std::size_t>(die - 1)]) faces.insert(c - 'A' + 1);
    EXPECT_EQ(seen, faces) << "die " << die;
  }
  auto a = rules::drawLetterTable(rng);
  for (const auto& row : a)
    for (int code : row) EXPECT_TRUE(code >= 1 && code <= 26);
}

// Starting from seat 0 at the match start, nextSeat walks to the next seat in use. With bots set,
// seat 2 joins the order even when empty, and newRound is set each time the order comes back to
// its first seat.
TEST(MatchRules, TurnOrder) {
  struct Case {
    std::vector<int> inUse;
    bool bots;
    std::vector<int> order;  // seats of successive turns from the match start
    std::vector<bool> rounds;
  } cases[] = {
      {{1}, true, {1, 2, 1, 2}, {true, false, true, false}},   // solo against the computer
      {{1, 3}, false, {1, 3, 1, 3}, {true, false, true, false}},
      {{1, 2, 3, 4}, false, {1, 2, 3, 4, 1}, {true, false, false, false, true}},
      {{3}, true, {2, 3, 2, 3}, {true, false, true, false}},  // seat 1 empty: rounds still count
  };
  for (const auto& c : cases) {
    SlotTable slots;
    for (int s : c.inUse) slots[s].inUse = true;
    int current = 0;
    for (std::size_t i = 0; i < c.order.size(); ++i) {
      auto next = rules::nextSeat(slots, current, kSeatCount, c.bots);
      EXPECT_EQ(next.seat, c.order[i]) << "turn " << i;
      EXPECT_EQ(next.newRound, c.rounds[i]) << "turn " << i;
      current = next.seat;
    }
  }
  SlotTable empty;
  // A table with no seat in use yields seat 0.
  EXPECT_EQ(rules::nextSeat(empty, 1, kSeatCount, false).seat, 0);
}

// Ann's 80+10, Rezu's 85+5 and Cy's 90 all reach 90, so all three are named in seat order and seat
// 1 wins. Rezu has no name, so its defaultName is used.
TEST(MatchRules, WinnerAndTies) {
  SlotTable slots;
  slots[1].name = "Ann";
  slots[2].defaultName = "Rezu";
  slots[3].name = "Cy";
  slots[1].total = 80;
  slots[1].bonus = 10;
  slots[2].total = 85;
  slots[2].bonus = 5;
  slots[3].total = 90;
  for (int s : {1, 2, 3}) slots[s].tookPart = true;
  auto w = rules::settleMatch(slots);
  EXPECT_EQ(w.seat, 1);
  EXPECT_EQ(w.names, "Ann and Rezu and Cy");
  EXPECT_EQ(w.results[0].total, 90);
  EXPECT_EQ(w.results[1].bonus, 5);

  SlotTable two;
  two[1].name = "Ann";
  two[4].name = "Dee";
  two[4].total = 3;
  two[1].tookPart = two[4].tookPart = true;
  // Dee's 3 beats Ann's 0, so Dee alone is named.
  auto v = rules::settleMatch(two);
  EXPECT_EQ(v.seat, 4);
  EXPECT_EQ(v.names, "Dee");
}

// Seats that nobody played keep cards at 0: they neither win nor tie.
TEST(MatchRules, OnlySeatsThatTookPartWinOrTie) {
  struct Case {
    std::vector<int> tookPart;
    std::array<int, kSeatCount> totals;
    int seat;
    std::string names;
  } cases[] = {
      {{1, 2}, {0, 0, 0, 0}, 1, "Ann and Bob"},
      {{1, 2}, {-5, -5, 0, 0}, 1, "Ann and Bob"},
      {{3}, {0, 0, 0, 0}, 3, "Cy"},  // seat 1 left before the match began
      {{2, 4}, {0, 7, 0, 7}, 2, "Bob and Kling"},
      {{}, {0, 0, 0, 0}, 1, "Ann"},
  };
  // Only seats marked tookPart compete, so the untouched 0 totals of the other seats never win.
  // Two seats tied at -5 still share the win. Unnamed seat 4 is reported as Kling, and with nobody
  // taking part the result is seat 1, Ann.
  for (const auto& c : cases) {
    SlotTable slots;
    slots[1].name = "Ann";
    slots[2].name = "Bob";
    slots[3].name = "Cy";
    for (int s = 1; s <= kSeatCount; ++s) slots[s].total = c.totals[static_cast<std::size_t>(s - 1)];
    for (int s : c.tookPart) slots[s].tookPart = true;
    auto w = rules::settleMatch(slots);
    EXPECT_EQ(w.seat, c.seat) << c.names;
    EXPECT_EQ(w.names, c.names);
  }
}

}  // namespace

// placeExactly spends each die at most once. Two Ts allow tot, toast and otter, but tattoo needs
// three Ts and two Os, and there is no b for cab.
TEST(ComputerPlayer, ExactPlacementUsesEachDieOnce) {
  PlayerSlot s = seatWithLetters("tacsrexyto");  // two Ts
  struct Case {
    const char* word;
    bool fits;
  } cases[] = {{"tot", true}, {"toast", true}, {"otter", true}, {"tattoo", false}, {"cab", false}};
  for (const auto& [word, fits] : cases) {
    auto p = computer::placeExactly(word, s.dice);
    ASSERT_EQ(bool(p), fits) << word;
    if (!p) continue;
    std::vector<int> pos;
    for (int d : *p)
      if (d) pos.push_back(d);
    EXPECT_EQ(spell(s, pos), word);
  }
}

TEST(ComputerPlayer, ExpertFindsEveryWordOnTheDiceAndPrefersWhatScores) {
  // Four records in the list's layout: a separator and 14 padded bytes.
  auto record = [](std::string w) { return "\x1e" + w + std::string(14 - w.size(), ' '); };
  // ZOO does not fit these dice, and AT is left out of the index.
  std::string list = record("AT") + record("CAT") + record("SCARE") + record("SCATTERS") +
                     record("TRACES") + record("CARTS") + record("ZOO");
  computer::WordIndex index(list);
  ASSERT_EQ(index.size(), 6u);  // two letters is too short to play

  // These dice hold two Ts and two Ss, so scatters fits. fitting returns entry numbers, and word
  // gives each one back in lower case.
  PlayerSlot s = seatWithLetters("tacsrexyts");
  auto counts = computer::countLetters(s.dice);
  std::set<std::string> fits;
  for (auto i : index.fitting(counts)) fits.insert(index.word(i));
  EXPECT_EQ(fits, (std::set<std::string>{"cat", "scare", "scatters", "traces", "carts"}));

  // The eight-letter word opens the fixed-score box; once played, longer
  // words that score in the length boxes come next.
  std::vector<std::uint32_t> all = index.fitting(counts);
  auto first = computer::bestWord(index, all, s);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->word, "scatters");
  judgeWord(s, "scatters", true);
  EXPECT_EQ(computer::bestWord(index, all, s)->word, "traces");
  // With all five fitting words judged into the seat, bestWord has nothing left to offer.
  for (const char* w : {"traces", "scare", "carts", "cat"}) judgeWord(s, w, true);
  EXPECT_FALSE(computer::bestWord(index, all, s));
}

TEST(ComputerPlayer, ExpertFillsTheBoxThatBeatsItsTypicalScoreMost) {
  PlayerSlot s;
  // Three three-letter words (9) fall short of their box's typical 18; a
  // run of five lengths (50) beats its typical 41, the letters (150) theirs
  // of 143 by less.
  s.potentials[0].score = 9;
  s.potentials[7].score = 50;
  s.potentials[8].score = 150;
  // The answer is 1-based, so 8 means potentials[7].
  EXPECT_EQ(computer::chooseCategoryExpert(s), 8);
  s.potentials[7].score = 0;  // the letters box, 150 against 143
  EXPECT_EQ(computer::chooseCategoryExpert(s), 9);
  s.potentials = {};          // nothing scores: give up the least
  EXPECT_EQ(computer::chooseCategoryExpert(s), 5);
  // With every box at 0, there is nothing left to choose, which is returned as 0.
  s.boxes.fill(0);
  EXPECT_EQ(computer::chooseCategoryExpert(s), 0);
}

// Every word in the pool built from computerPlayerWords has from 3 to kBeginnerLongest letters.
TEST(ComputerPlayer, BeginnerPoolHoldsOnlyShortWords) {
  auto pool = computer::beginnerWords(computerPlayerWords());
  ASSERT_FALSE(pool.empty());
  for (const auto& w : pool) {
    EXPECT_GE(w.size(), 3u) << w;
    EXPECT_LE(w.size(), computer::kBeginnerLongest) << w;
  }
}
