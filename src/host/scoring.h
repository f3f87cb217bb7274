#pragma once
// The host's referee for words and its score arithmetic, as plain functions
// over one seat's record. No clocks, no sockets: the request handlers call
// these and send what they report.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/slot_table.h"

namespace quillax::scoring {

// Letter code 1..26 to "a".."z"; anything else gives "".
std::string convertoletter(int code);
// First character of a text to its letter code; 0 when it is not a-z.
int converttonum(std::string_view text);

// Spells a word from the seat's dice: positions outside 1..10, a die already
// used in this word and a die without a letter add nothing. Marks the dice
// it used.
std::string spell(PlayerSlot& seat, const std::vector<int>& positions);

// The ten potential scores of the seat's stored words; a category whose box
// is already filled stays 0.
std::array<Potential, kCategories> findscores(const PlayerSlot& seat);

enum class Verdict { Accepted = 0, NotInList = 1, AlreadyPlayed = 2 };

struct WordResult {
  Verdict verdict = Verdict::Accepted;
  bool extraBonus = false;  // the "YACHT" box and total grew by kExtraBonus
};

inline constexpr int kExtraBonus = 50;

// Judges a spelt word whose look-up gave `inList`: refuses it or stores it,
// recomputes the potentials, and pays the extra bonus for a further 8-letter
// word once "YACHT" holds a score.
WordResult judgeWord(PlayerSlot& seat, const std::string& word, bool inList);

// Writes the category's potential into its box; returns the score written.
int fillBox(PlayerSlot& seat, int category);

// Clears what one turn's words leave behind: stored words, potentials.
void clearTurnWords(PlayerSlot& seat);

}  // namespace quillax::scoring
