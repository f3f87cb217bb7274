#pragma once
// The computer player's decisions as plain functions: where a word from its
// list lies on the dice, which word to play, and which box to fill.
#include <array>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "host/slot_table.h"
#include "host/word_index.h"

namespace quillax::computer {

inline constexpr int kSearchAttempts = 500;
// A beginner tries fewer entries of a smaller pool per step.
inline constexpr int kBeginnerAttempts = 60;
inline constexpr std::size_t kBeginnerLongest = 5;
inline constexpr int kMaxPlaces = 8;

// Die position per word place (1..10), 0 where the place stays empty.
using Placement = std::array<int, kMaxPlaces>;

// Lays a word (lower-case a-z) on the dice: each die, 1 to 10, takes the
// first place from the front whose letter matches it, even one a previous
// die already took. A word with a repeated letter therefore never ends up
// fully placed, and the computer never plays one. Nothing when a place stays
// empty or the word is longer than kMaxPlaces.
std::optional<Placement> placeWord(std::string_view word, const std::array<Die, kDice>& dice);

struct Found {
  std::size_t entry = 0;
  Placement placement{};
};

// Lays a word on the dice one die per letter, each die used once, so that
// words with a repeated letter lie on the dice too. Nothing when some
// letter finds no free die.
std::optional<Placement> placeExactly(std::string_view word, const std::array<Die, kDice>& dice);

// Up to `attempts` random entries of `words`; an entry already among the
// seat's words, or shorter than 3 or longer than 8 letters, is passed over.
// A find on the last attempt itself does not count.
std::optional<Found> searchWord(const std::vector<std::string>& words, const PlayerSlot& seat,
                                std::mt19937& rng, int attempts = kSearchAttempts);

// The beginner's pool: the words of `words` of 3 to kBeginnerLongest letters.
std::vector<std::string> beginnerWords(const std::vector<std::string>& words);

// Whether the seat has already played `word` this turn.
bool alreadyPlayed(const PlayerSlot& seat, std::string_view word);

// What one more word of `length` letters starting with letter code `first`
// adds to the seat's open boxes as they stand after its words so far.
int wordGain(const PlayerSlot& seat, std::size_t length, int first);

struct Pick {
  std::string word;
  int gain = 0;
};

// How often each letter lies on the dice.
WordIndex::Counts countLetters(const std::array<Die, kDice>& dice);

// Of the index entries `fits` (words lying on the seat's dice), the one not
// yet played that adds most to the open boxes; longer words win ties.
std::optional<Pick> bestWord(const WordIndex& index, const std::vector<std::uint32_t>& fits,
                             const PlayerSlot& seat);

// Below this gain an expert rather rolls again while it may.
inline constexpr int kExpertRollBelow = 4;

// What an expert typically scores in each box in one turn: the value it
// gives up by filling a box now instead of later.
inline constexpr std::array<int, kCategories> kExpertTypical = {18, 41, 65, 91, 15, 20, 29, 41, 143, 21};

// The expert's box: the open box whose score now beats its typical score by
// the most (the least lost when nothing scores); 0 when no box is open.
int chooseCategoryExpert(const PlayerSlot& seat);

// The category the computer fills for a seat, 0 when no box is open:
// "5 Words", "4 Words", "6 or 7 Letters" when they score; otherwise the best
// potential, ties going to the highest-numbered open box.
int chooseCategory(const PlayerSlot& seat);

}  // namespace quillax::computer
