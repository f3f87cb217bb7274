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

#include <cerrno>
#include <cstring>
#include <ctime>

#include <sys/stat.h>
#include <sys/wait.h>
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

TEST(TallyTable, CountsOfAnyLengthGoUpByOne) {
  // The text holds counts as digits of any length; each must go up by one,
  // not wrap or start again at 1.
  const std::string huge = "99999999999999999999999";  // beyond 64 bits
  std::vector<std::string> lines{"9", "2", "0", "Ann", "129", "", "", "", ""};
  lines.resize(2 + 2 * TallyTable::kColumns, "0");
  lines[2 + 2 * 2] = huge;  // column 2, row 0: the user's wins
  lines[2 + 2 * 5 + 1] = "0099";  // column 5, row 1
  TallyTable t;
  t.readText(crlf(lines));
  t.addgame({"Ann"}, TallyTable::kMine);
  EXPECT_EQ(t.cell(1, 0), "130");
  EXPECT_EQ(t.cell(2, 0), "1" + std::string(huge.size(), '0'));
  EXPECT_EQ(t.cell(5, 1), "0100");
  EXPECT_EQ(t.cell(1, 1), "1");  // an empty cell counted 0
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
      {"lines after the last cell", annTally().text() + "Bob\r\n", 2, {"Ann"}},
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

TEST(TallyFile, AContainerClaimingMoreThanAnyTallyIsRefusedUnread) {
  Folder f;
  // A short container that states 4 GiB less one: unpacking would allocate
  // as it grew; the stated size alone marks it damaged.
  std::string huge = lzrw1Compress(std::string(1000, 'a'));
  huge.replace(4, 4, "\xff\xff\xff\xff");
  writeBytes(f.path(), huge);
  TallyTable t;
  try {
    loadTallyFile(t, f.path());
    ADD_FAILURE() << "no error";
  } catch (const ETallyText& e) {
    EXPECT_EQ(std::string(e.what()),
              "The tally file " + f.path() + " claims 4294967295 bytes, more than any tally holds");
  }
  // At the cap itself a container is still read (and found short here).
  huge.replace(4, 4, std::string("\x00\x00\x00\x01", 4));
  writeBytes(f.path(), huge);
  EXPECT_THROW(loadTallyFile(t, f.path()), ELzrw1Exception);
  EXPECT_EQ(t.text(), TallyTable().text());
}

TEST(TallyFile, ADamagedFileIsMovedAsideUnderTheDate) {
  Folder f;
  const std::time_t day = 1786000000;  // 2026-08-06 in every time zone but the far east
  std::tm local{};
  localtime_r(&day, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  const std::string first = std::string(kTallyFileName) + ".damaged-" + date;
  writeBytes(f.path(), "damaged once");
  EXPECT_EQ(moveDamagedTallyAside(f.path(), day), f.path(first.c_str()));
  writeBytes(f.path(), "damaged twice");
  EXPECT_EQ(moveDamagedTallyAside(f.path(), day), f.path((first + "-2").c_str()));
  EXPECT_EQ(f.files(), (std::vector<std::string>{first, first + "-2"}));
  EXPECT_EQ(readBytes(f.path(first.c_str())), "damaged once");
  EXPECT_EQ(readBytes(f.path((first + "-2").c_str())), "damaged twice");
  EXPECT_THROW(moveDamagedTallyAside(f.path(), day), std::runtime_error);  // nothing to move
}

TEST(TallyFile, ASaveTakesTheUmaskKeepsAModeAndClearsACrashsLeftover) {
  Folder f;
  writeBytes(replacementName(f.path()), "half a tally from a crash");
  const mode_t before = umask(027);
  saveTallyFile(annTally(), f.path());
  umask(before);
  struct stat info {};
  ASSERT_EQ(stat(f.path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(f.files(), std::vector<std::string>{kTallyFileName});

  ASSERT_EQ(chmod(f.path().c_str(), 0604), 0);  // the player's own choice survives
  saveTallyFile(TallyTable(), f.path());
  ASSERT_EQ(stat(f.path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0604u);
  EXPECT_EQ(lzrw1Decompress(readBytes(f.path())), TallyTable().text());
}

TEST(TallyFile, AFullDiskLeavesTheOldTallyWhole) {
  Folder f;
  saveTallyFile(annTally(), f.path());
  const std::string old = readBytes(f.path());
  // The disk fills after a few bytes of the new file.
  std::size_t room = 5;
  FileWriter full = [&room](int fd, const void* data, std::size_t n) -> ssize_t {
    if (room == 0) {
      errno = ENOSPC;
      return -1;
    }
    n = std::min(n, room);
    room -= n;
    return write(fd, data, n);
  };
  TallyTable bigger = annTally();
  bigger.follow("Bob");
  try {
    saveTallyFile(bigger, f.path(), full);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot write the tally file " + f.path() + ": " + std::strerror(ENOSPC));
  }
  EXPECT_EQ(readBytes(f.path()), old);
  EXPECT_EQ(f.files(), std::vector<std::string>{kTallyFileName});
}

TEST(TallyFile, AReadOnlyFolderRefusesTheSaveAndKeepsTheOldTally) {
  // Permissions do not stop root, so as root the save runs in a child that
  // has become an ordinary user; the folder must then be open to that user.
  Folder f;
  saveTallyFile(annTally(), f.path());
  const std::string old = readBytes(f.path());
  ASSERT_EQ(chmod(f.dir.path().toLocal8Bit().constData(), 0555), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    TallyTable bigger = annTally();
    bigger.follow("Bob");
    try {
      saveTallyFile(bigger, f.path());
    } catch (const std::runtime_error& e) {
      _exit(std::string(e.what()).find(std::strerror(EACCES)) != std::string::npos ? 0 : 2);
    }
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  chmod(f.dir.path().toLocal8Bit().constData(), 0700);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved anyway, 2: another error, 3: no ordinary user";
  EXPECT_EQ(readBytes(f.path()), old);
  EXPECT_EQ(f.files(), std::vector<std::string>{kTallyFileName});
}

}  // namespace
