/*
 * Turns the fixed-width records of the built-in word list into compact entries, each paired with a
 * 26-bit letter mask and grouped by its rarest letter. The constructor does all the work once, and
 * the index stays read-only afterwards. fitting() scans only the groups of letters on hand, ruling
 * most entries out by mask before counting letters one by one.
 */
#include "host/word_index.h"

#include <algorithm>
#include <utility>

#include "dict/tdictn.h"

namespace quillax::computer {

namespace {
constexpr std::size_t kRecord = 15;
constexpr std::size_t kMinLength = 3;
constexpr std::size_t kMaxLength = 8;
}  // namespace

WordIndex::WordIndex(std::string_view records) {
  std::vector<std::pair<Entry, std::uint32_t>> all;
  // Only whole records are read: a tail shorter than 15 bytes is ignored. Byte 0 of each record is
  // skipped and trailing spaces are trimmed.
  for (std::size_t at = 0; at + kRecord <= records.size(); at += kRecord) {
    std::string_view w = records.substr(at + 1, kRecord - 1);
    while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
    if (w.size() < kMinLength || w.size() > kMaxLength) continue;
    Entry e;
    std::uint32_t mask = 0;
    bool letters = true;
    for (std::size_t i = 0; i < w.size() && letters; ++i) {
      char c = w[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      letters = c >= 'a' && c <= 'z';
      e.letters[i] = c;
      mask |= 1u << (c - 'a');
    }
    // One character outside a to z drops the whole record.
    if (!letters) continue;
    e.length = static_cast<std::uint8_t>(w.size());
    all.push_back({e, mask});
  }
  // How many entries hold each letter; the rarest letter of an entry names
  // its group.
  std::array<std::size_t, 26> holding{};
  for (const auto& [e, mask] : all)
    for (int c = 0; c < 26; ++c)
      if (mask & (1u << c)) ++holding[static_cast<std::size_t>(c)];
  auto groupOf = [&](std::uint32_t mask) {
    int rarest = -1;
    for (int c = 0; c < 26; ++c)
      if ((mask & (1u << c)) && (rarest < 0 || holding[static_cast<std::size_t>(c)] < holding[static_cast<std::size_t>(rarest)]))
        rarest = c;
    return rarest;
  };
  std::stable_sort(all.begin(), all.end(),
                   [&](const auto& x, const auto& y) { return groupOf(x.second) < groupOf(y.second); });
  entries_.reserve(all.size());
  masks_.reserve(all.size());
  for (const auto& [e, mask] : all) {
    entries_.push_back(e);
    masks_.push_back(mask);
    ++group_[static_cast<std::size_t>(groupOf(mask)) + 1];
  }
  // Per-group counts become running sums: with 2 entries in group a and 3 in group b, group_[1] is
  // 2 and group_[2] is 5, so group b spans [2, 5).
  for (std::size_t c = 1; c < group_.size(); ++c) group_[c] += group_[c - 1];
}

const WordIndex& WordIndex::builtin() {
  static const WordIndex index(builtinWordList());
  return index;
}

std::string WordIndex::word(std::size_t i) const {
  const Entry& e = entries_[i];
  return std::string(e.letters.data(), e.length);
}

std::vector<std::uint32_t> WordIndex::fitting(const Counts& counts) const {
  std::uint32_t have = 0;
  for (int c = 1; c <= 26; ++c)
    if (counts[static_cast<std::size_t>(c)]) have |= 1u << (c - 1);
  std::vector<std::uint32_t> out;
  const std::uint32_t missing = ~have;
  for (int c = 1; c <= 26; ++c) {
    // Each entry lies in exactly one group, so each fitting entry is reported once.
    if (!counts[static_cast<std::size_t>(c)]) continue;
    for (std::size_t i = group_[static_cast<std::size_t>(c - 1)]; i < group_[static_cast<std::size_t>(c)]; ++i) {
      if (masks_[i] & missing) continue;
      const Entry& e = entries_[i];
      Counts left = counts;
      bool fits = true;
      // The entry fails once a letter runs out: dice a, c, t fit cat, but tact stops at its second
      // t.
      for (std::size_t p = 0; p < e.length && fits; ++p)
        fits = left[static_cast<std::size_t>(e.letters[p] - 'a' + 1)]-- > 0;
      if (fits) out.push_back(static_cast<std::uint32_t>(i));
    }
  }
  return out;
}

}  // namespace quillax::computer
