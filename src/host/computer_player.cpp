/*
 * Decides the computer player's moves from one seat's record. placeWord and placeExactly map a
 * word's letters to die numbers (1-based, 0 for an unused place). searchWord samples the word list
 * and uses placeWord and alreadyPlayed to find a playable word. bestWord fills a table with
 * wordGain once per call, then scans the fitting index entries against it. chooseCategory and
 * chooseCategoryExpert pick a box from the seat's potentials, where a box value of -1 marks it as
 * open.
 */
#include "host/computer_player.h"

#include "host/scoring.h"

#include <algorithm>
#include <utility>

namespace quillax::computer {

// The outer loop runs over the dice, not over the word's places. For "ee" with 'e' on dice 1 and
// 6, die 1 sets place 0, then die 6 also matches place 0 first and overwrites it. Place 1 stays 0,
// so the result is nothing.
std::optional<Placement> placeWord(std::string_view word, const std::array<Die, kDice>& dice) {
  if (word.empty() || word.size() > kMaxPlaces) return std::nullopt;
  Placement places{};
  for (int d = 0; d < kDice; ++d) {
    int letter = dice[static_cast<std::size_t>(d)].letter;
    // Skipping dice with no letter keeps a die with code 0 from matching a character that
    // converttonum maps to 0.
    if (letter == 0) continue;
    for (std::size_t p = 0; p < word.size(); ++p) {
      if (scoring::converttonum(word.substr(p, 1)) == letter) {
        places[p] = d + 1;
        break;
      }
    }
  }
  // Only the word's own places are checked; places past its length stay 0 by design.
  for (std::size_t p = 0; p < word.size(); ++p)
    if (places[p] == 0) return std::nullopt;
  return places;
}

// Works place by place, taking the lowest-numbered free die with that letter. Dice with equal
// letters are interchangeable, so this greedy choice never starves a later place.
std::optional<Placement> placeExactly(std::string_view word, const std::array<Die, kDice>& dice) {
  if (word.empty() || word.size() > kMaxPlaces) return std::nullopt;
  Placement places{};
  std::array<bool, kDice> taken{};
  for (std::size_t p = 0; p < word.size(); ++p) {
    int letter = scoring::converttonum(word.substr(p, 1));
    for (int d = 0; d < kDice && places[p] == 0; ++d) {
      auto i = static_cast<std::size_t>(d);
      // `letter != 0` stops a non-letter character from claiming a die that has no letter.
      if (!taken[i] && letter != 0 && dice[i].letter == letter) {
        taken[i] = true;
        places[p] = d + 1;
      }
    }
    if (places[p] == 0) return std::nullopt;
  }
  return places;
}

bool alreadyPlayed(const PlayerSlot& seat, std::string_view word) {
  for (int i = 0; i < seat.wordCount && i < kMaxWords; ++i)
    if (seat.words[static_cast<std::size_t>(i)] == word) return true;
  return false;
}

std::optional<Found> searchWord(const std::vector<std::string>& words, const PlayerSlot& seat,
                                std::mt19937& rng, int attempts) {
  if (words.empty()) return std::nullopt;
  // The range is safe because an empty list returned above. Draws are with replacement, so one
  // entry can be tried more than once.
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    std::size_t entry = pick(rng);
    const std::string& w = words[entry];
    // The length filter uses the same 3 to 8 range the scoring boxes count.
    if (w.size() < 3 || w.size() > 8) continue;
    if (alreadyPlayed(seat, w)) continue;
    if (auto placement = placeWord(w, seat.dice)) {
      if (attempt == attempts) return std::nullopt;
      return Found{entry, *placement};
    }
  }
  return std::nullopt;
}

std::vector<std::string> beginnerWords(const std::vector<std::string>& words) {
  std::vector<std::string> pool;
  for (const auto& w : words)
    if (w.size() >= 3 && w.size() <= kBeginnerLongest) pool.push_back(w);
  return pool;
}

namespace {

// `category` is 1-based; a stored value of -1 means the box is not yet filled.
bool isOpen(const PlayerSlot& seat, int category) {
  return seat.boxes[static_cast<std::size_t>(category - 1)] == -1;
}

// The longest run of consecutive word lengths among 3..8 present.
int longestRun(const std::array<int, 9>& perLength) {
  int run = 0, best = 0;
  for (std::size_t len = 3; len <= 8; ++len) {
    // For lengths 3, 4 and 6 present, run goes 1, 2, 0, 1, 0, 0, so the best run is 2.
    run = perLength[len] > 0 ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

}  // namespace

// Rebuilds the per-length and per-first-letter counts the way findscores does. It then adds what
// each open box would gain from one more word of this shape.
int wordGain(const PlayerSlot& seat, std::size_t length, int first) {
  std::array<int, 9> perLength{};
  std::array<int, 27> perFirst{};
  bool eight = false;
  for (int i = 0; i < seat.wordCount && i < kMaxWords; ++i) {
    const std::string& w = seat.words[static_cast<std::size_t>(i)];
    // Words longer than 8 letters are left out of the length counts, as in findscores.
    if (w.size() <= 8) ++perLength[w.size()];
    // A word that starts with a non-letter lands in slot 0, which the maximum below skips.
    ++perFirst[static_cast<std::size_t>(scoring::converttonum(w))];
    eight = eight || w.size() == 8;
  }
  const int len = static_cast<int>(length);
  int gain = 0;
  // Boxes counting words of one length.
  static constexpr std::array<std::pair<int, int>, 5> kByLength = {{{3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 4}}};
  // Lengths 6 and 7 both feed box 4, and the gain is the word's length, as findscores adds it.
  for (auto [l, category] : kByLength)
    if (len == l && isOpen(seat, category)) gain += l;
  // Matching first letters.
  int most = *std::max_element(perFirst.begin() + 1, perFirst.end());
  // Adds 1 only when this letter's count would top the current maximum. With 't' at 2 as the
  // maximum and 's' at 2, a new 's' word makes 3 > 2, so the gain is 1.
  if (isOpen(seat, 5) && first >= 1 && first <= 26 && perFirst[static_cast<std::size_t>(first)] + 1 > most)
    gain += 1;
  // Runs of lengths: the box a new length completes, and a little for any
  // new length while a run box is open.
  if (length <= 8 && perLength[length] == 0) {
    // Only a length not yet played can lengthen a run. With lengths 3 and 4 present and 5 added,
    // before is 2 and now is 3.
    int before = longestRun(perLength);
    std::array<int, 9> after = perLength;
    ++after[length];
    int now = longestRun(after);
    // Each row is {box, run length needed, score}. These match findscores: box 6 pays 20 once a
    // run is longer than 2.
    static constexpr std::array<std::array<int, 3>, 3> kRuns = {{{6, 3, 20}, {7, 4, 30}, {8, 5, 50}}};
    bool anyRunOpen = false;
    for (const auto& r : kRuns) {
      if (!isOpen(seat, r[0])) continue;
      anyRunOpen = true;
      if (before < r[1] && now >= r[1]) gain += r[2];
    }
    if (anyRunOpen) gain += 2;
  }
  // Every letter counts in the letters box.
  if (isOpen(seat, 9)) gain += len;
  if (len == 8) {
    // The 50 is paid only for the first 8-letter word, matching findscores. The extra bonus is
    // paid once box 10 holds a positive score, as judgeWord does.
    if (isOpen(seat, 10) && !eight) gain += 50;
    if (seat.boxes[kCategories - 1] > 0) gain += scoring::kExtraBonus;
  }
  return gain;
}

// Index 0 stays unused; a die whose letter is outside 1 to 26 is not counted.
WordIndex::Counts countLetters(const std::array<Die, kDice>& dice) {
  WordIndex::Counts counts{};
  for (const Die& d : dice)
    if (d.letter >= 1 && d.letter <= 26) ++counts[static_cast<std::size_t>(d.letter)];
  return counts;
}

std::optional<Pick> bestWord(const WordIndex& index, const std::vector<std::uint32_t>& fits,
                             const PlayerSlot& seat) {
  // A word's gain depends only on its length and first letter: one table.
  std::array<std::array<int, 27>, 9> gains{};
  // Twenty-six letters over six lengths means 156 calls to wordGain, instead of one per fitting
  // entry.
  for (std::size_t len = 3; len <= 8; ++len)
    for (int first = 1; first <= 26; ++first)
      gains[len][static_cast<std::size_t>(first)] = wordGain(seat, len, first);
  std::optional<Pick> best;
  std::size_t bestLength = 0;
  for (std::uint32_t i : fits) {
    std::size_t len = index.length(i);
    int gain = gains[len][static_cast<std::size_t>(index.first(i))];
    // An entry is skipped unless it strictly beats the best, by higher gain or by equal gain and
    // greater length. Among equal gain and length, the earliest entry in `fits` stays. The string
    // is only built for entries that could win.
    if (best && (gain < best->gain || (gain == best->gain && len <= bestLength))) continue;
    std::string w = index.word(i);
    // The played-word check comes after the gain test, so a played word is passed over without
    // blocking later entries.
    if (alreadyPlayed(seat, w)) continue;
    bestLength = len;
    best = Pick{std::move(w), gain};
  }
  return best;
}

// Box 9 at 150 gives a margin of 150 − 143 = 7, and box 5 at 3 gives 3 − 15 = −12, so box 9 is
// chosen. The strict `>` gives ties to the lower-numbered box.
int chooseCategoryExpert(const PlayerSlot& seat) {
  int chosen = 0;
  int chosenMargin = 0;
  for (int c = 1; c <= kCategories; ++c) {
    if (!isOpen(seat, c)) continue;
    int margin = seat.potentials[static_cast<std::size_t>(c - 1)].score -
                 kExpertTypical[static_cast<std::size_t>(c - 1)];
    if (chosen == 0 || margin > chosenMargin) {
      chosen = c;
      chosenMargin = margin;
    }
  }
  return chosen;
}

int chooseCategory(const PlayerSlot& seat) {
  auto potential = [&](int c) { return seat.potentials[static_cast<std::size_t>(c - 1)].score; };
  // Boxes 8, 7 and 4 are tried in that order; the first with a positive potential is taken.
  for (int c : {8, 7, 4})
    if (potential(c) > 0) return c;
  int held = 0;
  // Starts from the highest-numbered open box. The strict `>` below only replaces it on a strictly
  // larger potential, so ties stay with the highest box.
  for (int c = kCategories; c >= 1 && held == 0; --c)
    if (seat.boxes[static_cast<std::size_t>(c - 1)] == -1) held = c;
  if (held == 0) return 0;
  for (int c = 1; c <= kCategories; ++c)
    if (seat.boxes[static_cast<std::size_t>(c - 1)] == -1 && potential(c) > potential(held)) held = c;
  return held;
}

}  // namespace quillax::computer
