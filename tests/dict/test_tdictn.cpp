#include <gtest/gtest.h>

#include <cstddef>
#if defined(__SANITIZE_ADDRESS__)
// ASan's own count of the bytes it has handed out (its runtime has it; the
// header that declares it is not always installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dict/tdictn.h"

using quillax::TDictn;

namespace {

constexpr std::size_t kRec = TDictn::kRecordSize;

std::string record(std::string word) {
  word.resize(TDictn::kWordBytes, ' ');
  return "\x1E" + word;
}

std::string listOf(const std::vector<std::string>& words) {
  std::string list;
  for (const auto& w : words) list += record(w);
  return list;
}

std::string upperAZ(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The search the answers must agree with: a binary search over the
// records, comparing 15-character keys byte by byte.
bool referenceLookup(std::string_view list, std::string word) {
  std::replace(word.begin(), word.end(), '\0', ' ');
  const std::size_t first = word.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  word = word.substr(first, word.find_last_not_of(' ') + 1 - first);
  if (word.size() < 15) word.resize(15, ' ');
  word = upperAZ(word);
  long low = 0, high = static_cast<long>(list.size() / kRec) - 1;
  while (high >= low) {
    long middle = (low + high) / 2;
    std::string key = upperAZ(std::string(list.substr(middle * kRec + 1, 14))) + ' ';
    if (key == word) return true;
    if (key < word) low = middle + 1;  // char_traits<char> compares as unsigned
    else high = middle - 1;
  }
  return false;
}

struct Reported {
  std::vector<std::string> messages;
  TDictn::ErrorSink sink() {
    return [this](const std::string& m) { messages.push_back(m); };
  }
};

std::string trimmedWord(std::string_view list, std::size_t index) {
  std::string w(list.substr(index * kRec + 1, 14));
  w.erase(w.find_last_not_of(' ') + 1);
  return w;
}

class BuiltinList : public testing::Test {
 protected:
  static void SetUpTestSuite() { dict = new TDictn(reported.sink()); }
  static void TearDownTestSuite() { delete dict; }
  static inline Reported reported;
  static inline TDictn* dict = nullptr;
};

TEST_F(BuiltinList, OpensQuietlyOnItsLinkedIndexAndStaysSmall) {
  EXPECT_TRUE(reported.messages.empty());
  ASSERT_TRUE(dict->isOpen());
  EXPECT_TRUE(dict->indexLinked());
  EXPECT_GT(dict->recordCount(), 200000u);
  const double perWord = double(quillax::builtinWordList().size() + dict->indexBytes()) / dict->recordCount();
  EXPECT_LE(perWord, 25.0);
}

// Bytes the heap holds for the program now: what the memory claims below
// are measured against (ASan keeps its own books).
long long heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long long>(m.uordblks + m.hblkhd);  // large blocks are mapped apart
#endif
}

TEST(ListMemory, TheBuiltInListOpensAndAnswersWithoutTakingHeap) {
  // What opening costs when the index is built rather than linked: the
  // measurement sees the indexes, so a zero below is not for want of looking.
  const std::string_view list = quillax::builtinWordList();
  Reported reported;
  long long before = heapInUse();
  long long built = 0;
  {
    TDictn copy(list, reported.sink());
    built = heapInUse() - before;
    EXPECT_GE(built, static_cast<long long>(copy.indexBytes()));
  }

  std::vector<std::string> words;
  for (std::size_t i = 0; i < list.size() / kRec; i += 97) words.push_back(trimmedWord(list, i));
  words.push_back("QXZJ");
  before = heapInUse();
  TDictn dict(reported.sink());
  const long long opened = heapInUse() - before;
  ASSERT_TRUE(dict.isOpen());
  EXPECT_LE(opened, 256) << "opening the linked list took heap; building it takes " << built;
  std::size_t found = 0;
  before = heapInUse();
  for (int round = 0; round < 4; ++round)
    for (const std::string& w : words) found += dict.Lookup(w);
  EXPECT_EQ(heapInUse(), before) << "lookups took heap";
  EXPECT_EQ(found, 4 * (words.size() - 1));
  EXPECT_TRUE(reported.messages.empty());
}

TEST_F(BuiltinList, NormalisesTheWordBeforeSearching) {
  const std::string_view list = quillax::builtinWordList();
  const std::size_t last = list.size() / kRec - 1;
  // A 14-byte record that is the cut form of longer words.
  std::size_t cut = 0;
  while (list[cut * kRec + 14] == ' ') ++cut;
  const std::string cutForm = trimmedWord(list, cut);

  struct Case {
    std::string word;
    bool found;
  } cases[] = {
      {"cat", true},
      {"  cat  ", true},
      {"CAT", true},
      {"cAt", true},
      {std::string("\0cat\0", 5), true},
      {"c at", false},
      {"cat.", false},
      {"", false},
      {"     ", false},
      {std::string(3, '\0'), false},
      {trimmedWord(list, 0), true},
      {trimmedWord(list, last), true},
      {cutForm, true},
      {cutForm + "s", false},  // 15 letters never match, even over a stored cut form
      {cutForm + "ss", false},
      {"qzxqzx", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dict->Lookup(c.word), c.found) << '"' << c.word << '"';
    EXPECT_EQ(referenceLookup(list, c.word), c.found) << '"' << c.word << '"';
  }
}

TEST_F(BuiltinList, FindsEveryWordOfTheList) {
  const std::string_view list = quillax::builtinWordList();
  std::size_t missed = 0;
  for (std::size_t i = 0; i < list.size() / kRec; ++i) {
    std::string w = trimmedWord(list, i);
    std::string lower = w;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return char(c | 0x20); });
    if (!dict->Lookup(w) || !dict->Lookup(lower)) ++missed;
  }
  EXPECT_EQ(missed, 0u);
}

TEST_F(BuiltinList, ComputerPlayerWordsAreShortSortedAndListed) {
  const auto words = quillax::computerPlayerWords();
  EXPECT_GT(words.size(), 5000u);
  EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));
  for (const auto& w : words) {
    ASSERT_TRUE(w.size() >= 2 && w.size() <= 7) << w;
    ASSERT_TRUE(std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << w;
    ASSERT_TRUE(dict->Lookup(w)) << w;
  }
}

TEST(Lookup, UpperCasesOnlyAToZ) {
  // Latin-1 é/É and the brackets would meet under a locale-aware toupper.
  Reported reported;
  const std::string list = listOf({"AB[", "\xC9T\xC9"});
  TDictn d(list, reported.sink());
  ASSERT_TRUE(d.isOpen());
  EXPECT_TRUE(d.Lookup("ab["));
  EXPECT_FALSE(d.Lookup("ab{"));
  EXPECT_TRUE(d.Lookup("\xC9t\xC9"));
  EXPECT_FALSE(d.Lookup("\xE9t\xE9"));
}

TEST(Lookup, IndexImageThatDoesNotFitTheListIsSetAside) {
  // The image of one list given with another (or damaged) is not used: the
  // list is indexed anew and still answers right.
  const std::string ants = listOf({"ANT", "BEE", "CAT"});
  const std::string many = listOf({"DOG", "EEL", "FOX", "GNU"});
  Reported reported;
  const std::string image = TDictn(ants, reported.sink()).indexImage();
  alignas(64) char aligned[4096];
  ASSERT_LT(image.size() + 1, sizeof aligned);
  std::copy(image.begin(), image.end(), aligned);

  std::string magicless = image;
  magicless[0] ^= 1;
  std::copy(magicless.begin(), magicless.end(), aligned + 2048);
  struct Case {
    const char* name;
    const std::string& list;
    std::string_view image;
    bool linked;
  } cases[] = {
      {"its own list", ants, {aligned, image.size()}, true},
      {"another count", many, {aligned, image.size()}, false},
      {"cut short", ants, {aligned, image.size() - 1}, false},
      {"one byte more", ants, {aligned, image.size() + 1}, false},
      {"off the line boundary", ants, {aligned + 1, image.size()}, false},
      {"bad magic", ants, {aligned + 2048, image.size()}, false},
      {"no image", ants, {}, false},
  };
  for (const auto& c : cases) {
    TDictn d(c.list, c.image, reported.sink());
    EXPECT_TRUE(d.isOpen()) << c.name;
    EXPECT_EQ(d.indexLinked(), c.linked) << c.name;
    if (c.linked) continue;  // a fitting image is trusted to belong to its list
    for (const char* w : {"ant", "cat", "dog", "fox", "gnu", "yak"})
      EXPECT_EQ(d.Lookup(w), referenceLookup(c.list, w)) << c.name << ' ' << w;
  }
  EXPECT_TRUE(reported.messages.empty());
}

struct alignas(64) Line {
  char bytes[64];
};

void expectSameAnswersAsBinarySearch(const std::string& alphabet, unsigned seed) {
  std::mt19937 rng(seed);
  auto randomWord = [&](std::size_t maxLen) {
    std::string w(1 + rng() % maxLen, 'A');
    for (char& c : w) c = alphabet[rng() % alphabet.size()];
    return w;
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> words(1 + rng() % 40);
    for (auto& w : words) w = randomWord(16).substr(0, 14);
    // Order by the upper-cased key, as a valid list is ordered.
    std::vector<std::string> recs;
    for (auto& w : words) recs.push_back(record(w));
    std::sort(recs.begin(), recs.end(), [](const std::string& a, const std::string& b) { return upperAZ(a) < upperAZ(b); });
    std::string list;
    for (auto& r : recs) list += r;

    Reported reported;
    TDictn d(list, reported.sink());
    ASSERT_TRUE(d.isOpen());
    // The same list again through its index image, as the built-in list is read.
    const std::string image = d.indexImage();
    std::vector<Line> lines((image.size() + sizeof(Line) - 1) / sizeof(Line));
    std::memcpy(lines.data(), image.data(), image.size());
    TDictn linked(list, {reinterpret_cast<const char*>(lines.data()), image.size()}, reported.sink());
    ASSERT_TRUE(linked.indexLinked());
    for (int q = 0; q < 60; ++q) {
      std::string word = q % 3 == 0 ? words[rng() % words.size()] : randomWord(16);
      if (q % 5 == 0) word = "  " + word + std::string(1, '\0');
      const bool expected = referenceLookup(list, word);
      ASSERT_EQ(d.Lookup(word), expected) << "round " << round << " word \"" << word << '"';
      ASSERT_EQ(linked.Lookup(word), expected) << "linked, round " << round << " word \"" << word << '"';
    }
  }
}

TEST(Lookup, AgreesWithBinarySearchOnRandomLists) {
  // Small alphabets make near misses, shared prefixes, repeats, blanks
  // inside words and lower-case records (which the search upper-cases).
  // Lists of letters and blanks only go through the packed index, others
  // through the tagged one; words of 14 letters through the tagged one.
  for (const char* alphabet : {"ABab z\x7F\xC9", "ABab Z", "AZ"}) {
    for (unsigned seed : {1234u, 99u}) {
      SCOPED_TRACE(testing::Message() << "alphabet \"" << alphabet << "\" seed " << seed);
      expectSameAnswersAsBinarySearch(alphabet, seed);
    }
  }
}

TEST(Lookup, DamagedOrMissingListIsReportedOnceAndFindsNothing) {
  const std::string good = listOf({"ANT", "BEE", "CAT"});
  struct Case {
    const char* name;
    std::string list;
  } cases[] = {
      {"missing", ""},
      {"cut short", good.substr(0, good.size() - 1)},
      {"one byte extra", good + "X"},
      {"out of order", listOf({"ANT", "CAT", "BEE"})},
      {"out of order once lower case is upper-cased", listOf({"ANT", "bee", "BEA"})},
  };
  for (const auto& c : cases) {
    Reported reported;
    TDictn d(c.list, reported.sink());
    EXPECT_FALSE(d.isOpen()) << c.name;
    EXPECT_EQ(reported.messages, std::vector<std::string>{"English.dic dictionary not found!"}) << c.name;
    for (const char* w : {"ant", "bee", "cat", "bea"}) EXPECT_FALSE(d.Lookup(w)) << c.name << ' ' << w;
  }
}

}  // namespace
