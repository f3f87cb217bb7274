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
// the program), through indexes with no allocation per word or per lookup:
// when every record is plain (A-Z and spaces) the words of up to 13 letters
// are kept whole in a PackedIndex and the 14-letter ones in a TaggedIndex
// that checks the record; any other list goes wholly through a TaggedIndex.
// The built-in list's indexes are made when the program is built and linked
// beside it (an index image), so opening it reads and allocates nothing;
// any other list is indexed at creation, one allocation per index.
//
// A list that is missing, empty, not a whole number of records or out of
// order is reported once through the error sink and then every lookup is
// false, as the game expects (every submitted word is then invalid).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dict/packed_index.h"
#include "dict/tagged_index.h"
#include "dict/word_key.h"

namespace quillax {

class TDictn {
 public:
  using ErrorSink = std::function<void(const std::string& message)>;

  static constexpr std::size_t kRecordSize = dict::kRecordSize;
  static constexpr std::size_t kWordBytes = dict::kWordBytes;
  static constexpr const char* kNotFoundMessage = "English.dic dictionary not found!";

  // The built-in list. The host passes quillax::reportAppError as the sink.
  explicit TDictn(const ErrorSink& onError);
  // Any list of records; `records` must outlive the TDictn.
  TDictn(std::string_view records, const ErrorSink& onError);
  // A list with the index image indexImage() made of it (both must outlive
  // the TDictn and the image must start on a 64-byte boundary). An image
  // that does not fit the list is set aside and the list indexed anew.
  TDictn(std::string_view records, std::string_view image, const ErrorSink& onError);
  TDictn(const TDictn&) = delete;
  TDictn& operator=(const TDictn&) = delete;

  bool Lookup(std::string_view word) const;

  // True when the list was usable; false after the message was reported.
  bool isOpen() const { return open_; }
  std::size_t recordCount() const { return list_.count(); }
  // Bytes of the indexes, on the heap or linked (the records are never copied).
  std::size_t indexBytes() const { return open_ ? packed_.bytes() * plain_ + tagged_.bytes() : 0; }
  // True when the indexes are a linked image rather than built at creation.
  bool indexLinked() const { return linked_; }
  // The indexes laid out for linking beside the list; empty when not open.
  std::string indexImage() const;

 private:
  bool build();
  bool adopt(std::string_view image);

  dict::RecordList list_;
  dict::PackedIndex packed_;  // plain lists: words of up to 13 letters
  dict::TaggedIndex tagged_;  // plain lists: 14-letter words; other lists: all
  bool plain_ = false;
  bool open_ = false;
  bool linked_ = false;
};

// The built-in list's records, as linked into the program.
std::string_view builtinWordList();
// The index image made of them when the program was built.
std::string_view builtinIndexImage();

// The computer players' words: common lower-case words of 2 to 7 letters,
// sorted, each of them in the built-in list. The host keeps them as
// listbox_words.
std::vector<std::string> computerPlayerWords();

}  // namespace quillax
