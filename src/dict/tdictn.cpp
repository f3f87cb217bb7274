#include "dict/tdictn.h"

#include <cstring>

#include "dict/word_data.h"

namespace quillax {
namespace {

using dict::kWordBytes;

constexpr unsigned char kBlank = ' ';

bool plainWord(const unsigned char* word) {
  for (std::size_t i = 0; i < kWordBytes; ++i)
    if (word[i] != kBlank && (word[i] < 'A' || word[i] > 'Z')) return false;
  return true;
}

}  // namespace

TDictn::TDictn(const ErrorSink& onError) : TDictn(builtinWordList(), onError) {}

TDictn::TDictn(std::string_view records, const ErrorSink& onError) {
  list_.bytes = records;
  open_ = build();
  if (!open_ && onError) onError(kNotFoundMessage);
}

bool TDictn::build() {
  const std::size_t count = list_.count();
  if (count == 0 || list_.bytes.size() % kRecordSize != 0) return false;
  if (std::bit_width(count) > 28) return false;  // the tagged index wants at least 4 tag bits

  for (std::size_t i = 0; i < count && !list_.fold; ++i)
    for (std::size_t j = 0; j < kWordBytes; ++j) list_.fold |= list_.raw(i)[j] >= 'a' && list_.raw(i)[j] <= 'z';

  // The search the answers must match is a binary search, which only finds
  // every word of a list that is in order; an unordered list is damaged.
  plain_ = true;
  unsigned char scratch[kWordBytes];
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && !dict::lessOrEqual(list_.key(i - 1), list_.key(i))) return false;
    plain_ = plain_ && plainWord(list_.word(i, scratch));
  }

  if (plain_ && packed_.build(list_)) {
    tagged_.build(list_, [](const unsigned char* word) { return word[kWordBytes - 1] != kBlank; });
  } else {
    plain_ = false;
    tagged_.build(list_, [](const unsigned char*) { return true; });
  }
  return true;
}

bool TDictn::Lookup(std::string_view word) const {
  if (!open_) return false;
  auto blank = [](char c) { return c == ' ' || c == '\0'; };
  std::size_t begin = 0, end = word.size();
  while (begin < end && blank(word[begin])) ++begin;
  while (end > begin && blank(word[end - 1])) --end;
  const std::size_t length = end - begin;
  // Every record ends in a blank after 14 bytes, so a 15th character never matches.
  if (length == 0 || length > kWordBytes) return false;

  // Two overlapping moves and a fixed 16-byte pass (vectorised) rather
  // than one step per letter.
  unsigned char padded[16];
  std::memset(padded, kBlank, sizeof padded);
  const char* letters = word.data() + begin;
  if (length >= 8) {
    std::memcpy(padded, letters, 8);
    std::memcpy(padded + length - 8, letters + length - 8, 8);
  } else if (length >= 4) {
    std::memcpy(padded, letters, 4);
    std::memcpy(padded + length - 4, letters + length - 4, 4);
  } else {
    padded[0] = letters[0];
    padded[length / 2] = letters[length / 2];
    padded[length - 1] = letters[length - 1];
  }
  for (unsigned char& c : padded) c = c == 0 ? kBlank : dict::upperAZ(c);

  if (plain_ && length < kWordBytes) {
    // Whatever does not pack holds a byte no plain record has.
    std::uint64_t code;
    return dict::PackedIndex::pack(padded, code) && packed_.contains(code);
  }
  return tagged_.contains(dict::loadKey(padded));
}

std::string_view builtinWordList() { return word_data::englishRecords(); }

std::vector<std::string> computerPlayerWords() {
  std::vector<std::string> words;
  std::string_view text = word_data::botWordsText();
  while (!text.empty()) {
    std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    if (!line.empty()) words.emplace_back(line);
    if (eol == std::string_view::npos) break;
    text.remove_prefix(eol + 1);
  }
  return words;
}

}  // namespace quillax
