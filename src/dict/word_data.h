#pragma once
// The two lists built by tools/make-wordlist and the index the build makes
// of the first, linked into the library.
#include <string_view>

namespace quillax::word_data {

// assets/english.dic: 15-byte records, sorted (see tdictn.h).
std::string_view englishRecords();

// The index image of englishRecords(), made by the build (make_word_index).
std::string_view englishIndexImage();

// assets/bot-words.txt: lower-case words, one per line.
std::string_view botWordsText();

}  // namespace quillax::word_data
