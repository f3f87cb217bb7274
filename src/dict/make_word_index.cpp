// Build step: reads a word list and writes the index image that is linked
// beside it, after checking that the image answers as the list's own index
// does for every word of the list and for near misses.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "dict/tdictn.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_word_index LIST IMAGE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string list{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto fail = [](const std::string& message) {
    std::fprintf(stderr, "make_word_index: %s\n", message.c_str());
    std::exit(1);
  };
  quillax::TDictn built(list, fail);
  const std::string image = built.indexImage();

  // The image is read in place, on a cache-line boundary, as it is when linked.
  struct Free {
    void operator()(char* p) const { ::operator delete[](p, std::align_val_t{64}); }
  };
  std::unique_ptr<char[], Free> aligned(static_cast<char*>(::operator new[](image.size(), std::align_val_t{64})));
  std::copy(image.begin(), image.end(), aligned.get());
  quillax::TDictn linked(list, {aligned.get(), image.size()}, fail);
  if (!linked.indexLinked()) fail("the image does not fit its own list");
  constexpr std::size_t kRec = quillax::TDictn::kRecordSize;
  for (std::size_t at = 0; at < list.size(); at += kRec) {
    std::string word = list.substr(at + 1, quillax::TDictn::kWordBytes);
    for (std::string probe : {word, word + "S", word.substr(0, word.find_last_not_of(' ')) + "Q"})
      if (built.Lookup(probe) != linked.Lookup(probe)) fail("the image answers \"" + probe + "\" otherwise");
  }

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(image.data(), static_cast<std::streamsize>(image.size()));
  if (!out.flush()) fail(std::string("cannot write ") + argv[2]);
  return 0;
}
