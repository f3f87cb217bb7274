#pragma once
// Every word of the built-in list that a computer player could play (3 to 8
// letters, a to z only), kept so that the words lying on a set of dice are
// found by one pass over compact entries instead of by random tries.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillax::computer {

class WordIndex {
 public:
  // Builds from records of the built-in list's layout: 15 bytes each, a
  // separator then the word padded with spaces.
  explicit WordIndex(std::string_view records);

  // The built-in list's index, built on first use: a host without an expert
  // computer player never pays for it.
  static const WordIndex& builtin();

  std::size_t size() const { return entries_.size(); }
  int first(std::size_t i) const { return entries_[i].letters[0] - 'a' + 1; }
  // The word of entry `i`, in lower case.
  std::string word(std::size_t i) const;
  std::size_t length(std::size_t i) const { return entries_[i].length; }

  // Letter counts per letter code 1..26 (index 0 unused).
  using Counts = std::array<std::uint8_t, 27>;
  // The entries whose letters all lie among `counts`, each letter used at
  // most as often as it occurs there.
  std::vector<std::uint32_t> fitting(const Counts& counts) const;

 private:
  struct Entry {
    std::uint8_t length = 0;
    std::array<char, 8> letters{};  // lower case, unused places 0
  };
  // Bit c-1 set when letter code c occurs in the entry; apart from the
  // entries, so the pass that rules most of them out reads 4 bytes each.
  std::vector<std::uint32_t> masks_;
  std::vector<Entry> entries_;
  // Entries are grouped by their rarest letter: dice without that letter
  // never need the group. Group of letter code c: [group_[c-1], group_[c]).
  std::array<std::uint32_t, 27> group_{};
};

}  // namespace quillax::computer
