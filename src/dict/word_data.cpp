#include "dict/word_data.h"

// The files are pulled in by the assembler, which is far cheaper than
// compiling a 4 MB array literal and keeps the bytes exactly as the tool
// wrote them. The paths come from CMake (QUILLAX_WORDLIST, QUILLAX_BOTWORDS).
#define QUILLAX_EMBED(symbol, path)                                  \
  __asm__(".section .rodata." #symbol ",\"a\",@progbits\n"          \
          ".balign 16\n"                                             \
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

extern "C" {
extern const char quillax_english_dic_begin[];
extern const char quillax_english_dic_end[];
extern const char quillax_bot_words_begin[];
extern const char quillax_bot_words_end[];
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

}  // namespace quillax::word_data
