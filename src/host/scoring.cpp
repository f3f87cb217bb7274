/*
 * Spells words from a seat's dice, judges and stores them, and keeps the seat's ten category
 * potentials in step with its stored words. judgeWord recomputes potentials through findscores
 * after each accepted word. fillBox writes those potentials into a box, and clearTurnWords empties
 * the words and potentials at the end of a turn.
 */
#include "host/scoring.h"

#include <algorithm>

namespace quillax::scoring {

std::string convertoletter(int code) {
  if (code < 1 || code > 26) return {};
  return std::string(1, static_cast<char>('a' + code - 1));
}

int converttonum(std::string_view text) {
  if (text.empty()) return 0;
  char c = text[0];
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return (c >= 'a' && c <= 'z') ? c - 'a' + 1 : 0;
}

std::string spell(PlayerSlot& seat, const std::vector<int>& positions) {
  // Clearing every die's used mark first lets each call spell from scratch.
  for (auto& d : seat.dice) d.used = 0;
  std::string word;
  for (int p : positions) {
    if (p < 1 || p > kDice) continue;
    Die& die = seat.dice[static_cast<std::size_t>(p - 1)];
    if (die.used) continue;
    die.used = 1;
    // A die with no letter makes convertoletter return an empty string, so it adds nothing.
    word += convertoletter(die.letter);
  }
  return word;
}

namespace {

// Categories 6 to 8: a run of consecutive word lengths, 3 to 8, longer than
// `needed`.
bool hasLengthRun(const std::array<int, 9>& perLength, int needed) {
  int run = 0;
  for (int len = 3; len <= 8; ++len) {
    run = perLength[static_cast<std::size_t>(len)] > 0 ? run + 1 : 0;
    if (run > needed) return true;
  }
  return false;
}

}  // namespace

std::array<Potential, kCategories> findscores(const PlayerSlot& seat) {
  std::array<Potential, kCategories> p{};
  std::array<int, 9> perLength{};  // index = length 0..8
  std::array<int, 27> perFirst{};
  bool eight = false;
  for (int i = 0; i < seat.wordCount && i < kMaxWords; ++i) {
    const std::string& w = seat.words[static_cast<std::size_t>(i)];
    int len = static_cast<int>(w.size());
    if (len <= 8) ++perLength[static_cast<std::size_t>(len)];
    // A word whose first character is not a letter is left out of the first-letter counts.
    if (int first = converttonum(w)) ++perFirst[static_cast<std::size_t>(first)];
    switch (len) {
      // Boxes 1 to 4 (indices 0 to 3) add the word's length; lengths 6 and 7 share box 4.
      case 3: p[0].score += 3; ++p[0].qualifying; break;
      case 4: p[1].score += 4; ++p[1].qualifying; break;
      case 5: p[2].score += 5; ++p[2].qualifying; break;
      case 6: p[3].score += 6; ++p[3].qualifying; break;
      case 7: p[3].score += 7; ++p[3].qualifying; break;
      default: break;
    }
    if (len >= 3) {
      p[8].score += len;
      ++p[8].qualifying;
    }
    // Only the first 8-letter word sets box 10 to 50; later ones change nothing here.
    if (len == 8 && !eight) {
      eight = true;
      p[9] = {50, 1};
    }
  }
  // Box 5 scores the largest count of words sharing a first letter, so a seat with no words gets
  // 0. Its qualifying count stays 0.
  p[4].score = *std::max_element(perFirst.begin() + 1, perFirst.end());
  // Lengths 3, 4 and 5 make a run of 3 > 2, so box 6 gets 20. A run of 4 also fills box 7, and a
  // run of 5 also fills box 8.
  if (hasLengthRun(perLength, 2)) p[5] = {20, 1};
  if (hasLengthRun(perLength, 3)) p[6] = {30, 1};
  if (hasLengthRun(perLength, 4)) p[7] = {50, 1};
  // Filled boxes have their potential zeroed, so choosing one again adds nothing.
  for (int c = 0; c < kCategories; ++c)
    if (seat.boxes[static_cast<std::size_t>(c)] != -1) p[static_cast<std::size_t>(c)] = {};
  return p;
}

// The steps run in order: refuse, check for a repeat, store, recompute potentials, then pay the
// bonus. The repeat check scans only the stored words.
WordResult judgeWord(PlayerSlot& seat, const std::string& word, bool inList) {
  // The game never builds words under three letters; from elsewhere they
  // are refused as not in the list rather than scoring "Matching First".
  if (!inList || word.size() < kMinWordLength) return {Verdict::NotInList, false};
  for (int i = 0; i < seat.wordCount; ++i)
    if (seat.words[static_cast<std::size_t>(i)] == word) return {Verdict::AlreadyPlayed, false};
  // Past the store's end each further word replaces the last entry.
  seat.wordCount = std::min(seat.wordCount + 1, kMaxWords);
  // Kept whole (ten dice make ten letters at most), so a repeat of a long
  // word is still a repeat.
  seat.words[static_cast<std::size_t>(seat.wordCount - 1)] = word;
  // Recomputing after storing makes the potentials include the new word.
  seat.potentials = findscores(seat);
  WordResult result;
  std::int32_t& yacht = seat.boxes[kCategories - 1];
  // With YACHT at 50, a further 8-letter word makes it 100 and raises total by 50.
  if (word.size() == 8 && yacht > 0) {
    yacht += kExtraBonus;
    seat.total += kExtraBonus;
    result.extraBonus = true;
  }
  return result;
}

// Reads the stored potential, so findscores must have run since the seat's last word. The
// category's qualifying count is added to bonus.
int fillBox(PlayerSlot& seat, int category) {
  const Potential& p = seat.potentials[static_cast<std::size_t>(category - 1)];
  seat.boxes[static_cast<std::size_t>(category - 1)] = p.score;
  seat.bonus += p.qualifying;
  seat.total += p.score;
  seat.chosenThisRound = true;
  return p.score;
}

void clearTurnWords(PlayerSlot& seat) {
  // Only the first wordCount entries are cleared; the rest are expected to be empty already.
  for (int i = 0; i < seat.wordCount; ++i) seat.words[static_cast<std::size_t>(i)].clear();
  seat.wordCount = 0;
  seat.potentials = {};
}

}  // namespace quillax::scoring
