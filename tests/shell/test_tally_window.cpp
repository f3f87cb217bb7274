// The tally window: following and dropping opponents, what a match adds to
// the labels, the file after every change, and a restart.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>
#include <QTemporaryDir>

#include <deque>
#include <fstream>
#include <iterator>
#include <memory>

#include "client/session.h"
#include "shell/chat_pane.h"
#include "ui/chat_view.h"
#include "net/app_error.h"
#include "client/seat_rows.h"
#include "shell/main_window.h"
#include "support/fake_host.h"
#include "shell/tally_window.h"
#include "support/pump.h"
#include "tally/tally_file.h"
#include "tally/tlzrw1.h"

using namespace quillax;
using quillax::test::FakeHost;
using quillax::test::pumpFor;
using quillax::test::pumpUntil;

namespace {

// A tally window on a temp folder, seated with `players`, answering its
// questions from `answers` and recording the errors it reports.
struct Tally {
  QTemporaryDir dir;
  std::vector<std::string> players;
  std::deque<bool> answers;
  std::vector<QString> questions;
  std::vector<std::string> errors;
  std::vector<std::string> told;  // system lines
  AppErrorHandler previous;
  std::unique_ptr<Ttallylist> window;

  Tally() { previous = setAppErrorHandler([this](const std::string& m) { errors.push_back(m); }); }
  ~Tally() {
    window.reset();
    setAppErrorHandler(previous);
  }
  // (Re)starts the window, as a program start does.
  Ttallylist& start() {
    window.reset();
    window = std::make_unique<Ttallylist>(
        Ttallylist::Services{dir.path(), [this] { return players; },
                             [this](const QString& q) {
                               questions.push_back(q);
                               bool yes = !answers.empty() && answers.front();
                               if (!answers.empty()) answers.pop_front();
                               return yes;
                             },
                             [this](const std::string& line) { told.push_back(line); }});
    pumpFor(10);  // a load error is reported once the window set exists
    return *window;
  }
  QString text(const char* name) const { return window->findChild<QLabel*>(name)->text(); }
  QStringList labels(const char* prefix, int from, int to) const {
    QStringList out;
    for (int i = from; i <= to; ++i) out << text(QStringLiteral("%1%2").arg(prefix).arg(i).toLatin1());
    return out;
  }
  QListWidget* list(const char* name) const { return window->findChild<QListWidget*>(name); }
  QStringList entries(const char* name) const {
    QStringList out;
    for (int i = 0; i < list(name)->count(); ++i) {
      QListWidgetItem* item = list(name)->item(i);
      out << item->text() + (item->checkState() == Qt::Checked ? "+" : "-");
    }
    return out;
  }
  void tick(const char* listName, const QString& name, bool on) {
    list(listName)->findItems(name, Qt::MatchExactly).front()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  std::string path() const { return QDir(dir.path()).filePath(kTallyFileName).toStdString(); }
  std::string fileText() const {
    std::ifstream in(path(), std::ios::binary);
    return lzrw1Decompress(std::string(std::istreambuf_iterator<char>(in), {}));
  }
};

TEST(TallyWindow, FollowPlayAndSeeTheFiguresAndTheFile) {
  Tally t;
  t.players = {"Ann", "Bob", "Cy"};
  Ttallylist& w = t.start();
  EXPECT_EQ(w.windowTitle(), "Quillax - Tally List");
  w.loadchecklist();
  EXPECT_EQ(t.entries("checklist"), (QStringList{"Ann-", "Bob-", "Cy-"}));
  t.tick("checklist", "Ann", true);
  t.tick("checklist", "Bob", true);
  t.tick("checklist", "Bob", false);  // unticking a current player changes nothing
  EXPECT_EQ(t.entries("listbox_tally"), (QStringList{"Ann+", "Bob+"}));

  w.addgame("addtomine");
  w.addgame("Ann");
  EXPECT_EQ(t.labels("mylabel_", 1, 2), (QStringList{"2", "1"}));
  EXPECT_EQ(t.entries("checklist"), (QStringList{"Ann+", "Bob+", "Cy-"}));  // refilled
  // Every match is on disk as soon as it is counted.
  EXPECT_EQ(t.fileText(), w.table().text());

  t.list("listbox_tally")->setCurrentRow(0);
  EXPECT_EQ(t.text("label_hisnametop"), "Ann's Tally");
  EXPECT_EQ(t.text("label_hisname"), "Ann Wins:");
  EXPECT_EQ(t.labels("label_", 1, 8), (QStringList{"2", "1", "1", "0", "2", "1", "1", "0"}));
  w.addgame("Cy");  // the selected opponent's figures follow the match
  EXPECT_EQ(t.labels("label_", 1, 8), (QStringList{"3", "1", "1", "1", "3", "1", "1", "1"}));

  // A restart keeps the totals and starts the session at zero.
  t.start();
  EXPECT_EQ(t.labels("mylabel_", 1, 2), (QStringList{"3", "1"}));
  EXPECT_EQ(t.entries("listbox_tally"), (QStringList{"Ann+", "Bob+"}));
  t.list("listbox_tally")->setCurrentRow(1);
  EXPECT_EQ(t.text("label_hisname"), "Bob Wins:");
  EXPECT_EQ(t.labels("label_", 1, 8), (QStringList{"3", "0", "1", "2", "0", "0", "0", "0"}));
  EXPECT_TRUE(t.errors.empty());
}

TEST(TallyWindow, DroppingAndResettingAskFirst) {
  Tally t;
  t.players = {"Ann", "Bob"};
  Ttallylist& w = t.start();
  w.loadchecklist();
  t.tick("checklist", "Ann", true);
  t.tick("checklist", "Bob", true);
  w.addgame("Bob");

  t.answers = {false};
  t.tick("listbox_tally", "Ann", false);
  EXPECT_EQ(t.questions.back(), "This will delete Ann's Tally, Are you want to delete it?");
  EXPECT_EQ(t.entries("listbox_tally"), (QStringList{"Ann+", "Bob+"}));  // ticked again

  t.answers = {true};
  t.tick("listbox_tally", "Ann", false);
  EXPECT_EQ(t.entries("listbox_tally"), (QStringList{"Bob+"}));
  EXPECT_EQ(t.entries("checklist"), (QStringList{"Ann-", "Bob+"}));
  ASSERT_EQ(w.table().rowCount(), 2);
  EXPECT_EQ(w.table().name(1), "Bob");  // Bob's row moved up, figures and all
  EXPECT_EQ(w.table().cell(2, 1), "1");
  EXPECT_EQ(t.fileText(), w.table().text());

  QPushButton* reset = w.findChild<QPushButton*>("button_reset");
  t.answers = {false};
  reset->click();
  EXPECT_EQ(t.questions.back(), "Are you sure you want to reset the Tally?");
  EXPECT_EQ(t.text("mylabel_1"), "1");
  t.list("listbox_tally")->setCurrentRow(0);
  t.answers = {true};
  reset->click();
  EXPECT_EQ(t.labels("mylabel_", 1, 4), (QStringList{"0", "0", "0", "0"}));
  EXPECT_EQ(t.labels("label_", 1, 8), (QStringList{"0", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(t.entries("listbox_tally"), QStringList{});
  EXPECT_EQ(t.entries("checklist"), (QStringList{"Ann-", "Bob-"}));
  w.addgame("Ann");
  EXPECT_EQ(t.text("mylabel_1"), "1");
  EXPECT_EQ(t.fileText(), w.table().text());

  // "Done" hides the window; the tally stays.
  w.show();
  w.findChild<QPushButton*>("button_done")->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.table().cell(1, 0), "1");
}

TEST(TallyWindow, ADamagedFileIsMovedAsideReportedOnceAndThenReplaced) {
  Tally t;
  std::ofstream(t.path(), std::ios::binary) << "not a container";
  t.start();
  pumpFor(50);
  // The history the damaged file may hold is kept under a dated name.
  const QStringList aside = QDir(t.dir.path()).entryList({"quillaxtally.tld.damaged-*"}, QDir::Files);
  ASSERT_EQ(aside.size(), 1);
  const std::string kept = QDir(t.dir.path()).filePath(aside[0]).toStdString();
  ASSERT_EQ(t.errors.size(), 1u);
  EXPECT_EQ(t.errors[0], t.path() + " : Lzrw1 decompression : this file has no valid header !" +
                             "\nThe damaged tally was kept as " + kept + ".");
  std::ifstream in(kept, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a container");
  EXPECT_EQ(t.text("mylabel_1"), "0");
  t.window.reset();  // program end: what was read becomes the new tally
  EXPECT_EQ(t.fileText(), TallyTable().text());
  t.start();
  pumpFor(50);
  EXPECT_EQ(t.errors.size(), 1u);
  EXPECT_TRUE(t.told.empty());
}

TEST(TallyWindow, ASaveThatFailsIsToldOnceUntilOneSucceeds) {
  // The tally folder is gone while the game runs: every save fails.
  Tally t;
  t.players = {"Ann"};
  Ttallylist& w = t.start();
  ASSERT_TRUE(QDir(t.dir.path()).removeRecursively());
  w.addgame("addtomine");
  w.addgame("Ann");
  ASSERT_EQ(t.told.size(), 1u);
  EXPECT_EQ(t.told[0].rfind("Cannot write the tally file " + t.path() + ": ", 0), 0u) << t.told[0];
  EXPECT_EQ(w.table().cell(1, 0), "2");  // play goes on in memory
  ASSERT_TRUE(QDir().mkpath(t.dir.path()));
  w.addgame("Ann");  // written again: everything counted so far
  EXPECT_EQ(t.fileText(), w.table().text());
  ASSERT_TRUE(QDir(t.dir.path()).removeRecursively());
  w.addgame("Ann");
  EXPECT_EQ(t.told.size(), 2u);  // a new failure after a success is told again
  EXPECT_TRUE(t.errors.empty());
}

// The match's end reaches the tally through the main window: a seated player
// records it, a spectator does not.
TEST(TallyWindow, TheEndOfAMatchIsCountedOnlyFromASeat) {
  for (int ownSlot : {1, 6}) {
    SCOPED_TRACE(ownSlot == 1 ? "seated" : "spectator");
    QTemporaryDir dir;
    FakeHost host;
    TchatOptions o;
    o.params = {"Ann", "127.0.0.1", "false"};
    o.port = host.port();
    o.lobbyPort = quillax::test::freeLoopbackPort();
    o.dataFolder = dir.path();
    o.messageBox = [](const QString&) {};
    Tchat game(std::move(o));
    game.show();
    ASSERT_TRUE(host.waitForClients(1));
    host.send(0, {wire::sendlogininfo(ownSlot), wire::newplayerinfo(ownSlot, "Ann"),
                  wire::newplayerinfo(2, "Bob"), wire::newplayerinfo(3, "Cy")});
    // The client carries out one message per tick: wait for the last one,
    // not for a time that a busy machine may not keep.
    ASSERT_TRUE(pumpUntil([&] { return game.seats().nameLabel(3)->text() == "Cy"; }));
    game.findChild<QAction*>("ViewTally1")->trigger();
    auto* current = game.tallylist().findChild<QListWidget*>("checklist");
    ASSERT_EQ(current->count(), 2);  // the other seated players; a spectator has no seat
    current->item(0)->setCheckState(Qt::Checked);  // follow Bob
    // A chat line behind the result shows when the result was carried out.
    host.send(0, {wire::winner(2, "Bob", {{{1, 200, 0}, {2, 250, 35}, {3, 180, 0}, {}}}),
                  wire::chatRelay(2, "Bob", "gg~1")});
    ASSERT_TRUE(pumpUntil([&] { return game.chat().view()->document()->toPlainText().contains("gg"); }));
    const TallyTable& t = game.tallylist().table();
    EXPECT_EQ(t.cell(1, 0), ownSlot == 1 ? "1" : "0");
    EXPECT_EQ(t.cell(2, 1), ownSlot == 1 ? "1" : "0");
  }
}

}  // namespace
