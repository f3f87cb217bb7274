// The tally table: what a finished match adds, the tally text, and the tally
// file across program runs.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "tally/tally_file.h"
#include "tally/tally_table.h"
#include "tally/tlzrw1.h"

using namespace quillax;

namespace {

using Row = std::vector<std::string>;

Row row(const TallyTable& t, int r) {
  Row out;
  for (int c = 0; c < TallyTable::kColumns; ++c) out.push_back(t.cell(c, r));
  return out;
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// The example tally: 5 matches, 2 won; Ann played 3 of them, won 1, lost 2.
TallyTable annTally() {
  TallyTable t;
  t.readText(crlf({"9", "2", "0", "Ann", "5", "3", "2", "1", "0", "2", "0", "0", "0", "0", "0",
                   "0", "0", "0", "0", "0"}));
  return t;
}

TEST(TallyTable, TheTextOfTheAnnExample) {
  // Five matches, two won, both against Ann; Ann won one; then a new run.
  TallyTable t;
  t.follow("Ann");
  t.addgame({"Ann"}, "Ann");
  t.addgame({"Ann"}, TallyTable::kMine);
  t.addgame({"Ann"}, TallyTable::kMine);
  t.addgame({}, "Bob");
  t.addgame({"Cy"}, "Cy");
  t.startSession();
  const std::string text = crlf({"9", "2", "0", "Ann", "5", "3", "2", "1", "0", "2", "0", "0",
                                 "0", "0", "0", "0", "0", "0", "0", "0"});
  EXPECT_EQ(t.text(), text);
  TallyTable again;
  again.readText(text);
  EXPECT_EQ(again.text(), text);
  EXPECT_EQ(TallyTable().text(), crlf({"9", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST(TallyTable, WhatOneFinishedMatchAdds) {
  struct Case {
    const char* what;
    std::vector<std::string> present;
    std::string winner;
    Row mine, ann, bob;
  };
  // Ann and Bob are followed from a fresh table; Cy never is.
  const Row zeroAnn{"Ann", "0", "0", "0", "0", "0", "0", "0", "0"};
  const Row zeroBob{"Bob", "0", "0", "0", "0", "0", "0", "0", "0"};
  const Case cases[] = {
      {"the user beats two followed opponents", {"Ann", "Bob"}, "addtomine",
       {"0", "1", "1", "0", "0", "0", "0", "0", "0"},
       {"Ann", "1", "0", "1", "0", "1", "0", "1", "0"},
       {"Bob", "1", "0", "1", "0", "1", "0", "1", "0"}},
      {"a followed opponent wins; the other followed one saw neither win", {"Ann", "Bob"}, "Ann",
       {"0", "1", "0", "0", "0", "0", "0", "0", "0"},
       {"Ann", "1", "1", "0", "0", "1", "1", "0", "0"},
       {"Bob", "1", "0", "0", "1", "1", "0", "0", "1"}},
      {"a tie's joined names match nobody", {"Ann", "Bob"}, "You and Ann",
       {"0", "1", "0", "0", "0", "0", "0", "0", "0"},
       {"Ann", "1", "0", "0", "1", "1", "0", "0", "1"},
       {"Bob", "1", "0", "0", "1", "1", "0", "0", "1"}},
      {"an unfollowed winner leaves no trace; names are found regardless of case", {"ann", "Cy"},
       "Cy", {"0", "1", "0", "0", "0", "0", "0", "0", "0"},
       {"Ann", "1", "0", "0", "1", "1", "0", "0", "1"}, zeroBob},
      {"the winner is compared with the stored name exactly", {"Ann"}, "ANN",
       {"0", "1", "0", "0", "0", "0", "0", "0", "0"},
       {"Ann", "1", "0", "0", "1", "1", "0", "0", "1"}, zeroBob},
      {"a match without followed opponents counts only for the user", {"Cy"}, "addtomine",
       {"0", "1", "1", "0", "0", "0", "0", "0", "0"}, zeroAnn, zeroBob},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TallyTable t;
    t.follow("Ann");
    t.follow("Bob");
    t.addgame(c.present, c.winner);
    ASSERT_EQ(t.rowCount(), 3);  // nobody is followed by playing
    EXPECT_EQ(row(t, 0), c.mine);
    EXPECT_EQ(row(t, 1), c.ann);
    EXPECT_EQ(row(t, 2), c.bob);
  }
}

TEST(TallyTable, FollowDropResetAndEmptyCells) {
  TallyTable t;
  EXPECT_EQ(t.follow("Ann"), 1);
  EXPECT_EQ(t.follow("Bob"), 2);
  EXPECT_EQ(t.follow("Cy"), 3);
  EXPECT_EQ(t.follow("ANN"), 1);  // already followed
  EXPECT_EQ(t.follow("Eve\r\n5"), -1);  // would break the text's lines
  EXPECT_EQ(t.rowCount(), 4);
  t.addgame({"Cy"}, "Cy");
  t.drop(1);
  ASSERT_EQ(t.rowCount(), 3);
  EXPECT_EQ(t.name(1), "Bob");
  EXPECT_EQ(row(t, 2), (Row{"Cy", "1", "1", "0", "0", "1", "1", "0", "0"}));
  EXPECT_EQ(t.findRow("ann"), -1);

  // Empty cells, which a text may hold, count as 0.
  TallyTable e;
  std::vector<std::string> lines{"9", "2", "0", "Ann", "3"};
  lines.resize(2 + 2 * TallyTable::kColumns);  // every other cell empty
  e.readText(crlf(lines));
  e.addgame({"Ann"}, "Ann");
  EXPECT_EQ(row(e, 0), (Row{"0", "4", "", "", "", "", "", "", ""}));
  EXPECT_EQ(row(e, 1), (Row{"Ann", "1", "1", "0", "0", "1", "1", "0", "0"}));

  t.reset();
  EXPECT_EQ(t.text(), TallyTable().text());
  t.addgame({"Bob"}, "addtomine");
  EXPECT_EQ(t.cell(1, 0), "1");
  EXPECT_EQ(t.rowCount(), 1);
}

TEST(TallyTable, DamagedTextKeepsWhatWasReadBeforeTheFault) {
  struct Case {
    const char* what;
    std::string text;
    int rows;  // rows left afterwards
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"empty", "", 1, {}},
      {"a count that is no number", crlf({"nine", "2"}), 1, {}},
      {"eight columns", crlf({"8", "2"}), 1, {}},
      {"no rows", crlf({"9", "0"}), 1, {}},
      {"a row count far beyond the text", crlf({"9", "99999999999", "0", "Ann"}), 2, {"Ann"}},
      {"ends inside column 2", crlf({"9", "3", "0", "Ann", "Bob", "5", "1", "1", "2"}), 3,
       {"Ann", "Bob"}},
      {"a count cell that is no number", crlf({"9", "2", "0", "Ann", "5", "x3"}), 2, {"Ann"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TallyTable t;
    EXPECT_THROW(t.readText(c.text), ETallyText);
    ASSERT_EQ(t.rowCount(), c.rows);
    for (int r = 1; r < t.rowCount(); ++r) EXPECT_EQ(t.name(r), c.names[r - 1]);
    t.addgame({"Ann", "Bob"}, "addtomine");  // still usable
  }
  TallyTable t;
  EXPECT_THROW(t.readText(crlf({"9", "3", "0", "Ann", "Bob", "5", "1", "1", "2"})), ETallyText);
  EXPECT_EQ(row(t, 0), (Row{"0", "5", "2", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(row(t, 2), (Row{"Bob", "1", "", "", "", "", "", "", ""}));
  // Bare LF lines read the same as CR LF.
  TallyTable lf;
  std::string text = annTally().text();
  std::erase(text, '\r');
  lf.readText(text);
  EXPECT_EQ(lf.text(), annTally().text());
}

struct Folder {
  QTemporaryDir dir;
  std::string path(const char* name = kTallyFileName) const {
    return QDir(dir.path()).filePath(QString::fromLatin1(name)).toStdString();
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST(TallyFile, ARestartKeepsTotalsAndZeroesTheSession) {
  Folder f;
  TallyTable first;
  loadTallyFile(first, f.path());  // no file yet: nothing happens
  EXPECT_EQ(first.text(), TallyTable().text());
  first.follow("Ann");
  first.addgame({"Ann"}, "addtomine");
  first.addgame({"Ann"}, "Ann");
  saveTallyFile(first, f.path());

  // The file is the container of the text, and nothing else is left behind.
  EXPECT_EQ(lzrw1Decompress(readBytes(f.path())), first.text());
  EXPECT_EQ(readBytes(f.path()).substr(0, 4), "WRZL");
  EXPECT_EQ(f.files(), std::vector<std::string>{kTallyFileName});

  TallyTable second;
  loadTallyFile(second, f.path());
  second.startSession();
  EXPECT_EQ(row(second, 0), (Row{"0", "2", "1", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(row(second, 1), (Row{"Ann", "2", "1", "1", "0", "0", "0", "0", "0"}));
}

TEST(TallyFile, NoScratchFileInTheWorkingDirectory) {
  // A user's own temp.txt where the game runs survives loading and saving.
  Folder f;
  std::string home = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(f.dir.path().toLocal8Bit().constData()), 0);
  writeBytes(f.path("temp.txt"), "my notes");
  TallyTable t = annTally();
  saveTallyFile(t, f.path());
  TallyTable back;
  loadTallyFile(back, f.path());
  ASSERT_EQ(chdir(home.c_str()), 0);
  EXPECT_EQ(back.text(), t.text());
  EXPECT_EQ(readBytes(f.path("temp.txt")), "my notes");
  EXPECT_EQ(f.files(), (std::vector<std::string>{kTallyFileName, "temp.txt"}));
}

TEST(TallyFile, DamagedOrUnwritableFiles) {
  Folder f;
  writeBytes(f.path(), "not a container");
  TallyTable t;
  try {
    loadTallyFile(t, f.path());
    ADD_FAILURE() << "no error";
  } catch (const ELzrw1Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              f.path() + " : Lzrw1 decompression : this file has no valid header !");
  }
  EXPECT_EQ(t.text(), TallyTable().text());

  // A container holding a damaged text: the table keeps the rows read.
  writeBytes(f.path(), lzrw1Compress(crlf({"9", "2", "0", "Ann", "5", "oops"})));
  EXPECT_THROW(loadTallyFile(t, f.path()), ETallyText);
  EXPECT_EQ(t.name(1), "Ann");

  // A save that cannot be renamed into place (a folder squats the name)
  // leaves no temporary file behind.
  std::string squatted = f.path("squatted");
  std::filesystem::create_directory(squatted);
  writeBytes(squatted + "/inside", "x");
  EXPECT_THROW(saveTallyFile(annTally(), squatted), std::runtime_error);
  EXPECT_EQ(f.files(), (std::vector<std::string>{kTallyFileName, "squatted"}));
}

}  // namespace
