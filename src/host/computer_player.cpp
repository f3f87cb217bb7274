#include "host/computer_player.h"

#include "host/scoring.h"

namespace quillax::computer {

std::optional<Placement> placeWord(std::string_view word, const std::array<Die, kDice>& dice) {
  if (word.empty() || word.size() > kMaxPlaces) return std::nullopt;
  Placement places{};
  for (int d = 0; d < kDice; ++d) {
    int letter = dice[static_cast<std::size_t>(d)].letter;
    if (letter == 0) continue;
    for (std::size_t p = 0; p < word.size(); ++p) {
      if (scoring::converttonum(word.substr(p, 1)) == letter) {
        places[p] = d + 1;
        break;
      }
    }
  }
  for (std::size_t p = 0; p < word.size(); ++p)
    if (places[p] == 0) return std::nullopt;
  return places;
}

std::optional<Found> searchWord(const std::vector<std::string>& words, const PlayerSlot& seat,
                                std::mt19937& rng) {
  if (words.empty()) return std::nullopt;
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  for (int attempt = 1; attempt <= kSearchAttempts; ++attempt) {
    std::size_t entry = pick(rng);
    const std::string& w = words[entry];
    if (w.size() < 3 || w.size() > 8) continue;
    bool played = false;
    for (int i = 0; i < seat.wordCount && !played; ++i)
      played = seat.words[static_cast<std::size_t>(i)] == w;
    if (played) continue;
    if (auto placement = placeWord(w, seat.dice)) {
      if (attempt == kSearchAttempts) return std::nullopt;
      return Found{entry, *placement};
    }
  }
  return std::nullopt;
}

int chooseCategory(const PlayerSlot& seat) {
  auto potential = [&](int c) { return seat.potentials[static_cast<std::size_t>(c - 1)].score; };
  for (int c : {8, 7, 4})
    if (potential(c) > 0) return c;
  int held = 0;
  for (int c = kCategories; c >= 1 && held == 0; --c)
    if (seat.boxes[static_cast<std::size_t>(c - 1)] == -1) held = c;
  if (held == 0) return 0;
  for (int c = 1; c <= kCategories; ++c)
    if (seat.boxes[static_cast<std::size_t>(c - 1)] == -1 && potential(c) > potential(held)) held = c;
  return held;
}

}  // namespace quillax::computer
