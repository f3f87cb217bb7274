// Sounds, the settings file, watching and moderation, and the key settings
// window, on a main window joined to a stand-in host.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <map>

#include "client/game_board.h"
#include "client/rack.h"
#include "client/seat_rows.h"
#include "client/session.h"
#include "host/tserver.h"
#include "net/app_error.h"
#include "shell/chat_pane.h"
#include "shell/game_start.h"
#include "shell/key_settings.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "shell/sounds.h"
#include "shell/watching.h"
#include "shell/spy_list.h"
#include "shell/startup_trace.h"
#include "support/fake_host.h"
#include "support/pump.h"
#include "ui/chat_view.h"
#include "ui/picture_check.h"

using namespace quillax;
using quillax::test::FakeHost;
using quillax::test::pumpUntil;

namespace {

// Records instead of playing: each name passed to play is appended to the vector it points at,
// which must outlive the recorder. Here that vector is Client::played, so tests compare it with
// the sounds they expect to reach the output.
struct Recorder : SoundOutput {
  std::vector<QString>* played;
  explicit Recorder(std::vector<QString>* p) : played(p) {}
  void play(const QString& name) override { played->push_back(name); }
};

// A main window joined to `host` as connection `index`, its settings in
// `folder`, its sounds recorded, its errors collected.
struct Client {
  // Filled by every Recorder the window makes through the soundOutput factory; tests clear it
  // between phases so later comparisons see only the new sounds.
  std::vector<QString> played;
  // Collects every message sent to the application error handler while this client exists; tests
  // assert it stays empty where a failure must show in the chat instead.
  std::vector<std::string> errors;
  // The handler that was in force before this client. With two clients, as in
  // JustWatchIsSeenOnEveryClient, Bob's copy holds Ann's handler; Bob is destroyed first and
  // restores it, then Ann restores the original.
  AppErrorHandler previous;
  // Held by pointer so the destructor can destroy the window before the error handler is restored.
  std::unique_ptr<Tchat> window;

  Client(FakeHost& host, const QString& name, const QString& folder) {
    // The handler is installed before the window is built, so errors raised while it starts up are
    // collected too.
    previous = setAppErrorHandler([this](const std::string& m) { errors.push_back(m); });
    TchatOptions o;
    o.params = {name, "127.0.0.1", "false"};
    // The window connects to the test host's port; the lobby port is only a free loopback port, so
    // nothing answers there.
    o.port = host.port();
    o.lobbyPort = test::freeLoopbackPort();
    // Message boxes are swallowed and links claim to open, so no dialog can block the test.
    o.messageBox = [](const QString&) {};
    o.openUrl = [](const QUrl&) { return true; };
    o.settingsFolder = folder;
    // The factory captures this, so the Client must stay where it is; Joined keeps it behind a
    // unique_ptr for that reason.
    o.soundOutput = [this] { return std::make_unique<Recorder>(&played); };
    window = std::make_unique<Tchat>(std::move(o));
    window->show();
  }
  ~Client() {
    // The window goes first, while this client's handler is still installed, so anything reported
    // as it closes (closing can save settings) still lands in errors.
    window.reset();
    setAppErrorHandler(previous);
  }
  // Logs in at `slot`: the host's greeting and the own arrival.
  void login(FakeHost& host, std::size_t index, int slot, const std::string& name) {
    // Both messages go in one batch: the login answer for `slot` and the arrival of the own name
    // in that slot. An ASSERT failure here returns from login only, not from the calling test.
    host.send(index, {wire::sendlogininfo(slot), wire::newplayerinfo(slot, name)});
    ASSERT_TRUE(waitChat("You are Connected."));
  }
  // The chat as plain text; waitChat pumps events until it contains `line` and returns pumpUntil's
  // result.
  QString chat() const { return window->chat().view()->document()->toPlainText(); }
  bool waitChat(const QString& line) { return pumpUntil([&] { return chat().contains(line); }); }
  // Looks up by object name anywhere below the window, menu actions included.
  QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
};

// One window on its own stand-in host, with a settings folder.
struct Joined {
  // Members are built in this order and destroyed in reverse: the window first, then the host,
  // then the folder. A window that writes its settings as it closes therefore still finds the
  // folder.
  QTemporaryDir dir;
  FakeHost host;
  std::unique_ptr<Client> client;
  // The settings text is written before the window exists, so the window finds it when it starts.
  // A null `folder` means the temp folder; slot 0 means no login, so the first settings load never
  // happens.
  explicit Joined(int slot, const std::string& iniText = {}, QString folder = {}) {
    if (!iniText.empty()) write(iniText);
    client = std::make_unique<Client>(host, "Ann", folder.isNull() ? dir.path() : folder);
    EXPECT_TRUE(host.waitForClients(1));
    if (slot) client->login(host, 0, slot, "Ann");
  }
  // The settings live in the lobby's file, beside the lobby's own sections.
  QString iniPath() const { return QDir(dir.path()).filePath("velmarlobby.ini"); }
  void write(const std::string& text) {
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), qint64(text.size()));
  }
  std::string read() const {
    QFile f(iniPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<none>");
  }
  Tchat& w() { return *client->window; }
};

// ---------------------------------------------------------------------------
// Settings file

TEST(SettingsFile, FirstLoginWithoutAFileGivesTheDefaults) {
  // Logged in at seat 2 with no settings file, so every value below is a built-in default.
  Joined j(2);
  Tchat& w = j.w();
  EXPECT_EQ(w.frameGeometry(), QRect(3, 3, 776, 574));
  EXPECT_EQ(w.chat().view()->textSize(), 8);
  EXPECT_TRUE(j.client->action("N8")->isChecked());
  EXPECT_FALSE(j.client->action("N10")->isChecked());
  EXPECT_EQ(w.chat().ownColour(), QColor(0, 0, 0));
  EXPECT_EQ(w.gamestart().creationTime()->value(), 45);
  EXPECT_EQ(w.gamestart().findChild<ui::PictureCheckBox*>("image_bot")->tag(), 1);
  EXPECT_EQ(w.gamestart().findChild<ui::PictureCheckBox*>("image_allplay")->tag(), 0);
  EXPECT_TRUE(j.client->action("Normal1")->isChecked());
  EXPECT_EQ(w.botSpeed(), 1000);
  EXPECT_TRUE(j.client->action("Classic1")->isChecked());
  EXPECT_TRUE(j.client->action("PlaySounds1")->isChecked());
  EXPECT_TRUE(j.client->action("PlayerPhraseSounds1")->isChecked());
  EXPECT_FALSE(j.client->action("UseCustomLetterPositioning1")->isChecked());
  EXPECT_EQ(j.read(), "<none>");  // reading writes nothing
}

TEST(SettingsFile, StoredValuesApplyAndAWriteKeepsTheLobbysSection) {
  // The lobby part uses CRLF line ends, a leading comment and two foreign sections; the write must
  // keep all of it unchanged.
  const std::string lobby =
      "; Velmar Lobby\r\n[Lobby]\r\nUser = Ann\r\n\r\n[Zeta]\r\n; last seen\r\nx=1\r\n\r\n";
  // The section is "[QUILLAX]" and keys such as "botspeed" are mixed case, yet reads below use
  // "quillax" and "Botspeed", so section and key names match regardless of case.
  Joined j(2, lobby +
                  "[QUILLAX]\r\nbotspeed=1100\r\nTextsize=11\r\nKeytypes3=Enter\r\n"
                  "Keytypes4=48\r\nPosx4=120\r\nPosy4=200\r\nPlaysounds=false\r\nTurnsound=1\r\n"
                  "Phrase2=Hi all\r\n");
  Tchat& w = j.w();
  // A stored speed of 1100 matches no menu speed (Fast 750, Normal 1000, Slow 1500), so Normal
  // stays checked and both the window and the server keep 1000.
  EXPECT_TRUE(j.client->action("Normal1")->isChecked());
  EXPECT_EQ(w.botSpeed(), 1000);
  // The window's server is cast to TServer to read bot speed and seat skill as the server holds
  // them.
  auto& server = static_cast<TServer&>(w.server());
  EXPECT_EQ(server.botSpeed(), 1000);
  EXPECT_EQ(w.chat().view()->textSize(), 11);
  // Size 11 is taken by the chat view, but no size item is checked because the menu offers only 8,
  // 10, 12 and 14.
  for (const char* n : {"N8", "N10", "N12", "N14"}) EXPECT_FALSE(j.client->action(n)->isChecked());
  // Keytypes3 names its key, "Enter", rather than giving a code, and still yields 13; Keytypes4=48
  // replaces slot four's default, and the others keep theirs.
  EXPECT_EQ(w.state().actionKeys, (std::array<int, 5>{54, 32, 13, 48, 9}));
  EXPECT_EQ(w.keysettings().box(4)->currentText(), "0 Key");
  // File keys count from 1 and arrays from 0, so Posx4 and Posy4 land at index 3. Posx fills
  // customTop and Posy fills customLeft.
  EXPECT_EQ(w.state().customTop[3], 120);
  EXPECT_EQ(w.state().customLeft[3], 200);
  EXPECT_FALSE(j.client->action("PlaySounds1")->isChecked());
  // Turnsound=1 selects the New sound item.
  EXPECT_TRUE(j.client->action("New1")->isChecked());
  EXPECT_EQ(w.state().turnSound, 1);
  EXPECT_EQ(w.chat().phrase(2), "Hi all");

  // Each menu change takes effect on the server at once and triggers a write of the settings file.
  j.client->action("Fast1")->trigger();
  EXPECT_EQ(server.botSpeed(), 750);
  EXPECT_TRUE(j.client->action("SkillNormal1")->isChecked());
  j.client->action("Expert1")->trigger();
  // Skill applies to the own seat, 2; choosing Expert unchecks the Normal skill item.
  EXPECT_EQ(server.seatSkill(2), Skill::Expert);
  EXPECT_FALSE(j.client->action("SkillNormal1")->isChecked());
  std::string after = j.read();
  EXPECT_EQ(after.substr(0, lobby.size()), lobby);  // byte for byte, comments and order
  ProfileFile f(after);
  EXPECT_EQ(f.value("quillax", "Botspeed"), "750");
  EXPECT_EQ(f.value("quillax", "Textsize"), "11");
  EXPECT_EQ(f.value("quillax", "Phrase2"), "Hi all");  // the phrase window's key is left alone
  EXPECT_EQ(f.value("quillax", "Posx4"), "120");
  // Top is written from the default placement (3, 3) although the file never had it.
  EXPECT_EQ(f.value("quillax", "Top"), "3");
  EXPECT_EQ(f.value("quillax", "Botskill"), "Expert");
}

// Slot 0: the window never logs in, so settings are never loaded. Changes made before then and
// closing the window leave the file byte for byte as it was.
TEST(SettingsFile, NothingIsWrittenBeforeTheFirstLoad) {
  const std::string stored = "[quillax]\nPlaysounds=false\nTextsize=14\n";
  Joined j(0, stored);
  j.client->action("PlaySounds1")->trigger();
  j.client->action("Fast1")->trigger();
  j.w().close();
  EXPECT_EQ(j.read(), stored);
}

// Choices made before the first login win over the file when it is loaded at login. Values the
// player did not touch come from the file, and the merged set is written straight after.
TEST(SettingsFile, PreferencesChangedBeforeTheFirstLoginAreKept) {
  const std::string stored = "[quillax]\nPlaysounds=false\nTextsize=14\nBotspeed=1500\nTurnsound=1\n";
  Joined j(0, stored);
  Client& c = *j.client;
  c.action("PlayerPhraseSounds1")->trigger();  // off; the file says nothing
  c.action("Fast1")->trigger();                // over the file's "Slow"
  c.action("N12")->trigger();                  // over the file's 14
  EXPECT_EQ(j.read(), stored);  // nothing written yet
  c.login(j.host, 0, 2, "Ann");
  Tchat& w = j.w();
  EXPECT_FALSE(c.action("PlayerPhraseSounds1")->isChecked());
  EXPECT_EQ(w.botSpeed(), 750);
  EXPECT_EQ(w.chat().view()->textSize(), 12);
  // What the player left alone comes from the file.
  EXPECT_FALSE(c.action("PlaySounds1")->isChecked());
  EXPECT_TRUE(c.action("New1")->isChecked());
  // And the kept choices are stored at once.
  ProfileFile f(j.read());
  EXPECT_EQ(f.value("quillax", "Playerphrasesounds"), "false");
  EXPECT_EQ(f.value("quillax", "Botspeed"), "750");
  EXPECT_EQ(f.value("quillax", "Textsize"), "12");
  EXPECT_EQ(f.value("quillax", "Playsounds"), "false");
  EXPECT_EQ(f.value("quillax", "Turnsound"), "1");
}

TEST(SettingsFile, ClosingAMovedWindowSavesItsPlacementOnce) {
  // The window moves from the default (3, 3) to (40, 50); closing writes that placement.
  Joined j(2);
  j.w().move(40, 50);
  j.w().close();
  ProfileFile f(j.read());
  EXPECT_EQ(f.value("quillax", "Left"), "40");
  EXPECT_EQ(f.value("quillax", "Top"), "50");
}

TEST(SettingsFile, AFailedWriteIsToldOnceInTheChatUntilOneSucceeds) {
  QTemporaryDir dir;
  QString missing = QDir(dir.path()).filePath("gone");
  // The settings folder does not exist, so every write fails until it is created.
  Joined j(2, {}, missing);
  const QString told = "Unable to write to " + QDir(missing).filePath("velmarlobby.ini");
  j.client->action("PlaySounds1")->trigger();
  j.client->action("Fast1")->trigger();
  // Two failed writes, one chat line: a failure is told again only after a write has succeeded.
  EXPECT_EQ(j.client->chat().count(told), 1);
  ASSERT_TRUE(QDir().mkpath(missing));
  // With the folder back, this write succeeds and stores Slow's 1500.
  j.client->action("Slow1")->trigger();
  EXPECT_EQ(ProfileFile(readWholeFile((missing + "/velmarlobby.ini").toStdString())).value("quillax", "Botspeed"),
            "1500");
  ASSERT_TRUE(QDir(missing).removeRecursively());
  j.client->action("Normal1")->trigger();
  // After that success, removing the folder makes the next failure tell a second line.
  EXPECT_EQ(j.client->chat().count(told), 2);
  EXPECT_TRUE(j.client->errors.empty());  // no box interrupts play
}

// ---------------------------------------------------------------------------
// Sounds

TEST(Sounds, EventSoundsFollowPlaySoundsAndPhraseSoundsTheirOwnSwitch) {
  Joined j(2);
  FakeHost& host = j.host;
  Client& c = *j.client;
  // Logging in plays "entered" once, for the own arrival.
  EXPECT_EQ(c.played, std::vector<QString>{"entered"});
  host.send(0, {wire::newplayerinfo(3, "Bob")});
  ASSERT_TRUE(c.waitChat("Bob is Connected."));
  c.played.clear();

  // With event sounds off, the dice sound is dropped, yet another player's phrase sound still
  // plays, because phrase sounds have a separate switch.
  c.action("PlaySounds1")->trigger();  // off
  j.w().sounds().playsounds("dice");
  host.send(0, {wire::playasound(3, wire::soundText(6))});
  // Waits for the phrase sound, which arrives through the host asynchronously.
  ASSERT_TRUE(pumpUntil([&] { return !c.played.empty(); }));
  EXPECT_EQ(c.played, std::vector<QString>{"wave6"});

  c.action("PlayerPhraseSounds1")->trigger();  // off
  // Four phrase sounds: one from the own seat, one from seat 7 (nobody there), one with an unknown
  // number and one from Bob. Only the own and Bob's appear as chat lines; none plays while phrase
  // sounds are off.
  host.send(0, {wire::playasound(2, wire::soundText(6)), wire::playasound(7, wire::soundText(6)),
                wire::playasound(3, "wave99+"), wire::playasound(3, wire::soundText(20))});
  ASSERT_TRUE(c.waitChat("Bob:  <Chatter Sound> Crying"));
  EXPECT_TRUE(c.chat().contains("Ann:  <Chatter Sound> Snoring"));
  EXPECT_EQ(c.chat().count("<Chatter Sound>"), 2);  // no seat 7, no sound 99
  EXPECT_EQ(c.played, std::vector<QString>{"wave6"});
  // Turning event sounds back on leaves the phrase switch off, so dice plays and nothing else is
  // added.
  c.action("PlaySounds1")->trigger();  // on again; phrase sounds stay off
  j.w().sounds().playsounds("dice");
  EXPECT_EQ(c.played, (std::vector<QString>{"wave6", "dice"}));
}

TEST(Sounds, OnlyASeatedPlayerSendsAPhraseSound) {
  struct Case {
    int slot;
    int item;
    bool sent;
  };
  // Each case logs in at `slot` and picks menu item `item` (0 meaning Cancel). Seat 2 choosing
  // sound 6 sends it; Cancel sends nothing, and nor does slot 6, which is outside the seats.
  for (const Case& k : {Case{2, 6, true}, Case{2, 0, false}, Case{6, 6, false}}) {
    Joined j(k.slot);
    QMenu* menu = j.w().sounds().soundMenu();
    QAction* item = menu->findChild<QAction*>(k.item ? QStringLiteral("wave%1").arg(k.item)
                                                     : QStringLiteral("Cancel1"));
    item->trigger();
    // The request carries the sender's slot and the sound's name, e.g. "CMD_playasound+2+wave6+".
    const std::string sound = "CMD_playasound+" + std::to_string(k.slot) + "+wave6+";
    EXPECT_EQ(j.host.waitForMessage(sound, 300), k.sent) << k.slot;
    // The host's only message is the client's first one, so nothing followed it.
    if (!k.sent) EXPECT_TRUE(j.host.received().size() == 1) << k.slot;  // the login only
  }
}

TEST(Sounds, MenuCaptionsAndEveryRecordingIsBuiltIn) {
  Joined j(0);
  QMenu* menu = j.w().sounds().soundMenu();
  // Cancel plus twenty phrases; each phrase action's index in the menu equals its tag, as item 5
  // shows.
  ASSERT_EQ(menu->actions().size(), 21);
  EXPECT_EQ(menu->actions()[0]->text(), "<Cancel>");
  EXPECT_EQ(menu->actions()[5]->text(), "Where have you been?");
  EXPECT_EQ(menu->actions()[5]->toolTip(), "Where have you been?");
  EXPECT_EQ(menu->actions()[5]->property("tag").toInt(), 5);
  // Any button released over the tenth phrase button opens the menu.
  auto* button = j.w().findChild<QPushButton*>("b_phrase10");
  // Only a release is sent, with the right button, and it still opens the menu.
  QTest::mouseRelease(button, Qt::RightButton);
  EXPECT_TRUE(pumpUntil([&] { return menu->isVisible(); }));
  menu->hide();

  QStringList names{"entered", "dice",      "puttile", "unclick", "shuffle",
                    "badword", "goodword",  "bonus",   "choosecat", "clickcat",
                    "getready", "turn",     "turnnew", "time",    "gameover"};
  for (int n = 1; n <= 20; ++n) names << QStringLiteral("wave%1").arg(n);
  // The recordings are registered by creating the speakers; before that the resource paths below
  // need not exist.
  auto speakers = makeSpeakerOutput();  // registers the recordings
  for (const QString& n : names) {
    QFile f(QStringLiteral(":/sounds/%1.wav").arg(n));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n.toStdString();
    // A standard WAV header is 44 bytes: the format at offset 20, channel count at 22 and bits per
    // sample at 34, each stored as a 16-bit little-endian value.
    QByteArray h = f.read(44);
    ASSERT_EQ(h.size(), 44) << n.toStdString();
    auto u16 = [&](int at) { return quint8(h[at]) | quint8(h[at + 1]) << 8; };
    EXPECT_EQ(h.mid(0, 4), "RIFF");
    EXPECT_EQ(u16(20), 1) << n.toStdString();   // PCM
    EXPECT_EQ(u16(22), 1) << n.toStdString();   // mono
    EXPECT_EQ(u16(34), 16) << n.toStdString();  // bits
  }
}

TEST(Sounds, SpeakersWithoutADeviceOrModuleStaySilentAndNeverFail) {
  // Sounds asked for while the module loads wait for it; one that is missing
  // leaves the speakers silent. Ending while it loads is safe too.
  std::vector<std::string> errors;
  AppErrorHandler previous = setAppErrorHandler([&](const std::string& m) { errors.push_back(m); });
  struct Case {
    const char* module;
    QStringList backEnds;  // once loaded: with or without an audio device here
  };
  // A real speaker module and a missing one, each run once waiting for the load and once destroyed
  // while it loads.
  for (const Case& c : {Case{QUILLAX_SPEAKERS_PATH, {"speakers", "no device"}},
                        Case{"/nonexistent/quillax_speakers.so", {"silent"}}}) {
    for (int wait : {5000, 0}) {
      auto speakers = makeSpeakerOutput(QString::fromLatin1(c.module));
      // Loading runs in the background, so the back end still reads "loading" right after creation
      // and the plays below are held until it finishes.
      EXPECT_EQ(speakers->backEnd(), "loading");  // nothing before the first frame or sound
      speakers->play("dice");
      speakers->play("gameover");  // cuts the first
      speakers->play("nosuchsound");
      if (wait == 0) continue;  // ending while it loads is safe
      EXPECT_TRUE(test::pumpUntil([&] { return speakers->backEnd() != "loading"; }, wait)) << c.module;
      // A real module may end with or without an audio device; a missing one ends silent. No case
      // may report an error.
      EXPECT_TRUE(c.backEnds.contains(speakers->backEnd())) << c.module << ": " << speakers->backEnd().toStdString();
      speakers->play("wave6");  // plays (or not) straight away, without a word
    }
  }
  setAppErrorHandler(previous);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? std::string() : errors.front());
}

TEST(StartUp, WorkAfterTheFirstFrameRunsOnceWhenAWindowIsExposed) {
  int ran = 0, orphaned = 0;
  QWidget window;
  window.resize(120, 80);
  // The work registered for a destroyed object must be dropped rather than run.
  afterFirstFrame(&window, [&] { ++ran; });
  auto gone = std::make_unique<QObject>();
  afterFirstFrame(gone.get(), [&] { ++orphaned; });
  gone.reset();  // its work is dropped
  test::pumpFor(30);
  // Pumping before the window is shown runs nothing; work waits for a first frame.
  EXPECT_EQ(ran, 0) << "ran before any window was shown";
  window.show();
  ASSERT_TRUE(test::pumpUntil([&] { return ran > 0; }));
  window.hide();
  // Showing the window a second time does not run the work again.
  window.show();
  test::pumpFor(30);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(orphaned, 0);
}

// ---------------------------------------------------------------------------
// Watching and moderation

TEST(Spectators, SeatMenuOnAJoiningAndOnAHostingCopy) {
  Joined j(2);
  Spectators& s = j.w().spectators();
  // One entry per seat menu action, in menu order, telling whether it is enabled.
  auto enabled = [&] {
    std::vector<bool> e;
    for (QAction* a : s.seatMenu()->actions()) e.push_back(a->isEnabled());
    return e;
  };
  j.w().seats().nameLabel(1)->setText("Bob");
  // Without hosting, a seat taken by Bob enables only the menu's last action.
  s.label_playername1ContextPopup(1);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, true}));

  // Hosting is set straight on the window state here, without a host message.
  j.w().state().hosting = true;
  s.label_playername1ContextPopup(1);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true}));
  // On a waiting seat the hosting copy disables only the first action; the menu's tag keeps the
  // seat the popup was opened for.
  s.label_playername1ContextPopup(3);  // "<Waiting>"
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(s.seatMenu()->property("tag").toInt(), 3);
  s.SettoJustWatch1Click();
  // The just-watch request names the tagged seat, 3, and 1 for watching.
  EXPECT_TRUE(j.host.waitForMessage("CMD_justwatch+3+1"));
  s.label_playername1ContextPopup(1);
  s.RemoveFromGame1Click();
  // The kick names the own slot (2) before the target seat (1).
  EXPECT_TRUE(j.host.waitForMessage("CMD_kickhim+2+1+"));
  // Viewing a score card puts the chosen seat, 1, in label_name2's tag.
  s.seatMenu()->findChild<QAction*>("ViewScoreCard1")->trigger();
  EXPECT_EQ(j.w().findChild<QLabel*>("label_name2")->property("tag").toInt(), 1);
}

TEST(Spectators, RemovingASpectatorEntryFromTheHostingCopy) {
  Joined j(1);
  j.w().state().hosting = true;
  // Entries read "number: name"; the number is what a kick sends.
  Tspylist& spies = j.w().spylist();
  spies.addEntry("5: Bob");
  spies.addEntry("6: Ann");
  // Nothing is under the pointer yet, so this click sends nothing; the count of 2 below is the
  // login plus the one kick.
  spies.popup_kickhimClick();  // nothing under the pointer yet
  QListWidget* list = spies.list();
  spies.show();
  // Moving over the second entry stores its row in the list's tag; the kick then sends own slot 1
  // and that entry's number 6.
  spies.listbox_spysMouseMove(list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(list->property("tag").toInt(), 1);
  spies.popup_kickhimClick();
  EXPECT_TRUE(j.host.waitForMessage("CMD_kickhim+1+6+"));
  EXPECT_EQ(j.host.received().size(), 2u);
  // A point below every entry sets the tag back to -1.
  spies.listbox_spysMouseMove(QPoint(5, 5000));
  EXPECT_EQ(list->property("tag").toInt(), -1);
}

TEST(Spectators, JustWatchIsSeenOnEveryClient) {
  QTemporaryDir dir;
  FakeHost host;
  Client ann(host, "Ann", dir.path());
  ASSERT_TRUE(host.waitForClients(1));
  // Bob's window gets a null settings folder, passed straight through since Joined's fallback is
  // not used here.
  Client bob(host, "Bob", QString());
  ASSERT_TRUE(host.waitForClients(2));
  ann.login(host, 0, 3, "Ann");
  bob.login(host, 1, 1, "Bob");
  host.send(1, {wire::newplayerinfo(3, "Ann")});
  ASSERT_TRUE(bob.waitChat("Ann is Connected."));

  ann.action("JustWatch1")->trigger();
  // The request goes out each time, and the item stays unchecked until the host's answer comes.
  ann.action("JustWatch1")->trigger();  // before the answer: the same request again
  ASSERT_TRUE(pumpUntil([&] {
    return std::count(host.received().begin(), host.received().end(), "CMD_justwatch+3+1") == 2;
  }));
  EXPECT_FALSE(ann.action("JustWatch1")->isChecked());  // the host decides

  // Both clients get the host's answer: both show the chat line and the eyes on seat 3, but only
  // Ann's own item becomes checked.
  for (std::size_t i : {0u, 1u}) host.send(i, {wire::justwatching(3, 1)});
  for (Client* c : {&ann, &bob}) {
    EXPECT_TRUE(c->waitChat("Ann is just watching"));
    EXPECT_TRUE(c->window->seats().control("image_eyes", 3)->isVisibleTo(c->window.get()));
  }
  EXPECT_TRUE(ann.action("JustWatch1")->isChecked());
  EXPECT_FALSE(bob.action("JustWatch1")->isChecked());

  ann.action("JustWatch1")->trigger();
  // Going back to play sends 2 for the same seat.
  EXPECT_TRUE(host.waitForMessage("CMD_justwatch+3+2"));
  // An answer for seat 7, where nobody sits, comes along and must be ignored.
  for (std::size_t i : {0u, 1u}) host.send(i, {wire::justwatching(3, 2), wire::justwatching(7, 1)});
  EXPECT_TRUE(ann.waitChat("Ann is now playing again"));
  EXPECT_FALSE(ann.action("JustWatch1")->isChecked());
  EXPECT_FALSE(ann.window->seats().control("image_eyes", 3)->isVisibleTo(ann.window.get()));
}

TEST(Spectators, ASpectatorsJustWatchSendsNothing) {
  // Slot 6 is outside the seats, so just-watch sends nothing and the host holds only the first
  // message.
  Joined j(6);
  j.client->action("JustWatch1")->trigger();
  test::pumpFor(100);
  EXPECT_EQ(j.host.received().size(), 1u);
}

// ---------------------------------------------------------------------------
// Key settings

QStringList listOf(QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// The roll list of box 1 leaves out the keys boxes 2 to 5 hold (Space, Enter, 1 and Tab) and keeps
// its own 6 Key as the choice.
TEST(KeySettings, RollListOffersOnlyFreeKeys) {
  Joined j(0);
  Tkeysettings& keys = j.w().keysettings();
  keys.combobox_1DropDown(1);
  EXPECT_EQ(listOf(keys.box(1)),
            (QStringList{"2 Key", "3 Key", "4 Key", "5 Key", "6 Key", "7 Key", "8 Key", "9 Key",
                         "0 Key", "+ Key", "Shift Key", "Ctrl Key", "Alt Key"}));
  EXPECT_EQ(keys.box(1)->currentText(), "6 Key");
}

TEST(KeySettings, DefaultsAndTheCloseBoxApplyNothingDoneDoes) {
  Joined j(2, "[quillax]\nKeytypes1=107\nKeytypes2=50\n");
  Tchat& w = j.w();
  Tkeysettings& keys = w.keysettings();
  // Code 107 has no name, so the box shows "None" while 107 stays in force.
  EXPECT_EQ(keys.box(1)->currentText(), "None");
  EXPECT_EQ(w.state().actionKeys[0], 107);  // in force until "Done"

  w.findChild<QAction*>("SetKeyOptions1")->trigger();
  // Defaults are put into the boxes, but closing the window applies none of them.
  keys.button_defaultClick();
  keys.close();
  EXPECT_EQ(w.state().actionKeys, (std::array<int, 5>{107, 50, 13, 49, 9}));
  EXPECT_EQ(keys.box(2)->currentText(), "Space Bar");  // unconfirmed, but kept

  keys.box(1)->setEditText("None");
  keys.box(4)->setEditText("0 Key");
  keys.box(5)->setEditText("F1");  // not a key name: ignored
  keys.button_doneClick();
  EXPECT_FALSE(keys.isVisible());
  // "None" gives -1 and "0 Key" gives 48; "F1" matches no name, so box 5 keeps Tab's 9. Done
  // applies the boxes, hides the window and writes the settings.
  EXPECT_EQ(w.state().actionKeys, (std::array<int, 5>{-1, 32, 13, 48, 9}));
  EXPECT_EQ(ProfileFile(j.read()).value("quillax", "Keytypes4"), "48");
}

// A key pressed and released as the platform delivers it.
void sendKey(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
  // A press and then a release, sent straight to the widget, so focus plays no part.
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(to, &event);
  }
}

TEST(KeySettings, EveryOfferedKeyWorksAsAnActionKey) {
  Joined j(0);
  Tchat& w = j.w();
  Rack& rack = w.session().game()->rack();
  struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
  };
  // The forms in which each key arrives: a modifier key's own press carries
  // that modifier on some platforms and not on others; the main keyboard's
  // plus is Shift and "=" on many layouts.
  const std::map<std::string, std::vector<Press>> forms = {
      {"+ Key", {{Qt::Key_Plus, Qt::ShiftModifier, "+"}, {Qt::Key_Equal, {}, "="}, {Qt::Key_Plus, {}, "+"}}},
      {"Tab Key", {{Qt::Key_Tab, {}, "\t"}}},
      {"Shift Key", {{Qt::Key_Shift, {}, ""}, {Qt::Key_Shift, Qt::ShiftModifier, ""}}},
      {"Ctrl Key", {{Qt::Key_Control, {}, ""}, {Qt::Key_Control, Qt::ControlModifier, ""}}},
      {"Alt Key", {{Qt::Key_Alt, {}, ""}, {Qt::Key_Alt, Qt::AltModifier, ""}}},
      {"Space Bar", {{Qt::Key_Space, {}, " "}}},
      {"Enter Key", {{Qt::Key_Return, {}, "\r"}, {Qt::Key_Enter, Qt::KeypadModifier, "\r"}}},
  };
  // Each named key (all but "None") is set as the fifth action key, the typing toggle, and every
  // form it can arrive in must flip the typing mode.
  for (const KeyName& k : kKeyNames) {
    if (k.code == -1) continue;
    std::vector<Press> presses;
    if (auto it = forms.find(k.name); it != forms.end()) {
      presses = it->second;
    } else {  // "0 Key" to "9 Key"
      // Digit keys come from the name's first character: "7 Key" gives Qt::Key_0 + 7 with the text
      // "7".
      presses = {{Qt::Key(Qt::Key_0 + (k.name[0] - '0')), {}, QString(QChar(k.name[0]))}};
    }
    for (const Press& p : presses) {
      // The typing toggle acts at any time, in a match or not.
      w.state().actionKeys[4] = k.code;
      int before = rack.typingMode();
      sendKey(&w, p.key, p.modifiers, p.text);
      // Each press flips the mode, so comparing with the value just before works whatever state
      // the previous press left.
      EXPECT_NE(rack.typingMode(), before) << k.name << " " << int(p.modifiers);
    }
  }
  // The number pad's plus is a key of its own, and a letter with Ctrl stays
  // the menus' shortcut.
  const std::pair<int, Press> others[] = {{187, {Qt::Key_Plus, Qt::KeypadModifier, "+"}},
                                          {'S', {Qt::Key_S, Qt::ControlModifier, "\x13"}}};
  for (const auto& [code, p] : others) {
    w.state().actionKeys[4] = code;
    int before = rack.typingMode();
    sendKey(&w, p.key, p.modifiers, p.text);
    // Code 187 (the "+ Key") must not react to the number pad's plus, and 'S' with Ctrl must not
    // toggle.
    EXPECT_EQ(rack.typingMode(), before) << code;
  }
}

TEST(TypeInChat, TheCaretFollowsTheTickAndTypedTextReachesTheChatLine) {
  Joined j(1);
  Tchat& w = j.w();
  w.activateWindow();
  // Focus widgets exist only in an active window, and the steps below check focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  Rack& rack = w.session().game()->rack();
  QLineEdit* line = w.chat().edit();
  // Keys go where the platform sends them: to the focus widget.
  auto focus = [&w] {
    QWidget* f = QApplication::focusWidget();
    return f ? f : &w;
  };
  ASSERT_EQ(rack.typingMode(), 0);
  QTest::keyClick(focus(), Qt::Key_Tab);  // the toggle key
  EXPECT_EQ(rack.typingMode(), 1);
  // Turning typing on moves the focus to the chat line.
  EXPECT_EQ(QApplication::focusWidget(), line);
  QTest::keyClicks(focus(), "hi");
  EXPECT_EQ(line->text(), "hi");
  // The caret taken elsewhere: what is typed still reaches the line.
  w.chat().view()->setFocus();
  QTest::keyClicks(focus(), " you");
  // With the focus in the chat view, typed text still reaches the chat line.
  EXPECT_EQ(line->text(), "hi you");

  // Unticking gives the keys back to the game; the line keeps its text.
  QTest::keyClick(focus(), Qt::Key_Tab);
  EXPECT_EQ(rack.typingMode(), 0);
  // Turning typing off takes the focus from the line, and later keys go to the game.
  EXPECT_NE(QApplication::focusWidget(), line);
  QTest::keyClicks(focus(), "x1");
  EXPECT_EQ(line->text(), "hi you");

  // Clicking into the line ticks the box; the box and its caption flip it.
  QTest::mouseClick(line, Qt::LeftButton);
  // A click into the line turns typing on without the toggle key.
  EXPECT_EQ(rack.typingMode(), 1);
  QTest::keyClicks(focus(), "!");
  EXPECT_EQ(line->text(), "hi you!");
  // The checkbox turns typing off and its caption label turns it on again, bringing back the
  // focus.
  QTest::mouseClick(w.findChild<QWidget*>("checkbox_typing"), Qt::LeftButton);
  EXPECT_EQ(rack.typingMode(), 0);
  EXPECT_NE(QApplication::focusWidget(), line);
  QTest::mouseClick(w.findChild<QWidget*>("label_typing"), Qt::LeftButton);
  EXPECT_EQ(rack.typingMode(), 1);
  EXPECT_EQ(QApplication::focusWidget(), line);
}

TEST(KeySettings, NamesOfKeyCodes) {
  const std::pair<int, const char*> cases[] = {{9, "Tab Key"},   {13, "Enter Key"},
                                               {48, "0 Key"},    {57, "9 Key"},
                                               {187, "+ Key"},   {107, "None"},
                                               {-1, "None"},     {32, "Space Bar"}};
  // Codes without a name, such as 107 or -1, both give "None"; 187 is the "+ Key".
  for (auto [code, name] : cases) EXPECT_EQ(keyName(code), name) << code;
}

}  // namespace
