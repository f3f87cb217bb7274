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

namespace quillax::computer {

inline constexpr int kSearchAttempts = 500;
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

// Up to kSearchAttempts random entries of `words`; an entry already among
// the seat's words, or shorter than 3 or longer than 8 letters, is passed
// over. A find on the last attempt itself does not count.
std::optional<Found> searchWord(const std::vector<std::string>& words, const PlayerSlot& seat,
                                std::mt19937& rng);

// The category the computer fills for a seat, 0 when no box is open:
// "5 Words", "4 Words", "6 or 7 Letters" when they score; otherwise the best
// potential, ties going to the highest-numbered open box.
int chooseCategory(const PlayerSlot& seat);

}  // namespace quillax::computer
