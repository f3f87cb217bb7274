#pragma once
// TDictn: the English word list that submitted words are checked against.
//
// The list is a run of 15-byte records with no header: byte 0 is 0x1E and
// plays no part; bytes 1..14 hold the word in upper case, cut to 14 letters
// and padded with spaces. Records are in ascending byte order of those 14
// bytes, so a cut form may repeat (the lookup treats repeats as one word).
//
// Lookup answers exactly what a binary search over the records would: the
// word is normalised (NUL becomes a space, surrounding spaces go, a-z are
// upper-cased, nothing else changes) and is a word when some record's 14
// bytes, upper-cased, equal it padded to 14 with spaces. So an empty word is
// never found, nor a word of 15 or more characters.
//
// The records are searched where they lie (the built-in list is linked into
// the program); a hash index of 32-bit slots, built once, finds a word with
// one or two memory probes and needs no allocation per word or per lookup.
// A list that is missing, empty, not a whole number of records or out of
// order is reported once through the error sink and then every lookup is
// false, as the game expects (every submitted word is then invalid).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillax {

namespace detail {
struct DictKey;
}

class TDictn {
 public:
  using ErrorSink = std::function<void(const std::string& message)>;

  static constexpr std::size_t kRecordSize = 15;
  static constexpr std::size_t kWordBytes = 14;
  static constexpr const char* kNotFoundMessage = "English.dic dictionary not found!";

  // The built-in list. The host passes quillax::reportAppError as the sink.
  explicit TDictn(const ErrorSink& onError);
  // Any list of records; `records` must outlive the TDictn.
  TDictn(std::string_view records, const ErrorSink& onError);
  ~TDictn();
  TDictn(const TDictn&) = delete;
  TDictn& operator=(const TDictn&) = delete;

  bool Lookup(std::string_view word) const;

  // True when the list was usable; false after the message was reported.
  bool isOpen() const { return slots_ != nullptr; }
  std::size_t recordCount() const { return records_.size() / kRecordSize; }
  // Heap bytes of the index (the records themselves are not copied).
  std::size_t indexBytes() const { return isOpen() ? (std::size_t{mask_} + 1) * sizeof(std::uint32_t) : 0; }

 private:
  bool build();
  detail::DictKey recordKey(std::size_t index) const;

  std::string_view records_;
  std::unique_ptr<std::uint32_t[]> slots_;  // 0 = empty, else tag | (record index + 1)
  std::uint32_t mask_ = 0;
  unsigned indexBits_ = 0;
  bool foldRecords_ = false;  // some record holds a-z, so records are upper-cased when compared
};

// The built-in list's records, as linked into the program.
std::string_view builtinWordList();

// The computer players' words: common lower-case words of 2 to 7 letters,
// sorted, each of them in the built-in list. The host keeps them as
// listbox_words.
std::vector<std::string> computerPlayerWords();

}  // namespace quillax
