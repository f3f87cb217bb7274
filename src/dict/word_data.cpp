#include "dict/word_data.h"

#include "dict/tdictn.h"

// The files are pulled in by the assembler, which is far cheaper than
// compiling a 4 MB array literal and keeps the bytes exactly as the tool
// wrote them. The paths come from CMake (QUILLAX_WORDLIST, QUILLAX_BOTWORDS,
// QUILLAX_WORDINDEX). Read-only data stays in the file's pages, shared by
// every copy of the program and only read in where a lookup touches it.
#define QUILLAX_EMBED(symbol, path)                                  \
  __asm__(".section .rodata." #symbol ",\"a\",@progbits\n"          \
          ".balign 64\n"                                             \
          ".global " #symbol "_begin\n"                              \
          ".hidden " #symbol "_begin\n"                              \
          #symbol "_begin:\n"                                        \
          ".incbin \"" path "\"\n"                                   \
          ".global " #symbol "_end\n"                                \
          ".hidden " #symbol "_end\n"                                \
          #symbol "_end:\n"                                          \
          ".byte 0\n"                                                \
          ".previous\n")

QUILLAX_EMBED(quillax_english_dic, QUILLAX_WORDLIST);
QUILLAX_EMBED(quillax_bot_words, QUILLAX_BOTWORDS);
QUILLAX_EMBED(quillax_word_index, QUILLAX_WORDINDEX);

extern "C" {
extern const char quillax_english_dic_begin[];
extern const char quillax_english_dic_end[];
extern const char quillax_bot_words_begin[];
extern const char quillax_bot_words_end[];
extern const char quillax_word_index_begin[];
extern const char quillax_word_index_end[];
}

namespace quillax::word_data {

std::string_view englishRecords() {
  return {quillax_english_dic_begin,
          static_cast<std::size_t>(quillax_english_dic_end - quillax_english_dic_begin)};
}

std::string_view botWordsText() {
  return {quillax_bot_words_begin,
          static_cast<std::size_t>(quillax_bot_words_end - quillax_bot_words_begin)};
}

std::string_view englishIndexImage() {
  return {quillax_word_index_begin,
          static_cast<std::size_t>(quillax_word_index_end - quillax_word_index_begin)};
}

}  // namespace quillax::word_data

namespace quillax {

std::string_view builtinWordList() { return word_data::englishRecords(); }

std::string_view builtinIndexImage() { return word_data::englishIndexImage(); }

TDictn::TDictn(const ErrorSink& onError) : TDictn(builtinWordList(), builtinIndexImage(), onError) {}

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

