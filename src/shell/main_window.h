#pragma once
// The main window: the board, the seats, the chat pane and the menu bar,
// assembled from their parts, and the launch that connects it to a host.
// It creates the other windows, in their fixed order, right after itself.
#include <QMainWindow>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/skill.h"
#include "client/client_state.h"

class QPushButton;

namespace quillax {

class ChatPane;
class ClientSession;
class SeatRows;
class TSock;
class Tabout;
class Tspylist;
class Thelp;
class Tgamestart;
class Tphrases;
class Tdownload;
class Ttallylist;
class Tkeysettings;
class Settings;
class SoundOutput;
class Sounds;
class Spectators;

struct TchatOptions {
  QStringList params;          // the command line after the program's name
  std::string port = "7772";   // the host's port, listened on and joined
  std::string lobbyPort = "9001";
  // Services a test replaces; empty ones take the desktop's own.
  std::function<bool(const QUrl&)> openUrl;
  std::function<void(const QString&)> messageBox;
  std::function<qint64()> clockMs;
  bool echoChat = false;       // print every chat line to stdout (scripted tries)
  // Folder of the settings file; empty keeps the preferences in memory (tests).
  QString settingsFolder;
  // Where sounds go; empty plays them through the speakers.
  std::function<std::unique_ptr<SoundOutput>()> soundOutput;
  // Folder of the tally file; empty keeps the tally in memory (tests).
  QString dataFolder;
  // Services of the tally window a test replaces: its Yes/No questions.
  std::function<bool(const QString&)> confirm;
  // The lobby installer's address; empty takes the maker's own.
  QString lobbyInstallerUrl;
  // Starts a program detached (the installer, the lobby); false when it
  // could not be started. Empty starts it for real.
  std::function<bool(const QString&, const QStringList&)> startProgram;
  // A box that tells a text and offers one action beside "Close"; true when
  // the action was chosen. Empty shows the game's own box.
  std::function<bool(const QString& text, const QString& action)> offer;
  // This machine's network addresses, told to a hosting player; empty reads
  // the machine's own.
  std::function<std::vector<std::string>()> interfaces;
};

class Tchat : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kBoardWidth = 764;
  static constexpr int kBoardHeight = 526;

  explicit Tchat(TchatOptions options = {}, QWidget* parent = nullptr);
  ~Tchat() override;

  ClientState& state() { return state_; }
  ClientSession& session() { return *session_; }
  ChatPane& chat() { return *chat_; }
  SeatRows& seats() { return *seats_; }
  Tspylist& spylist() { return *spylist_; }
  Tgamestart& gamestart() { return *gamestart_; }
  Tphrases& phrases() { return *phrases_; }
  Tdownload& download() { return *download_; }
  Tkeysettings& keysettings() { return *keysettings_; }
  Sounds& sounds() { return *sounds_; }
  Spectators& spectators() { return *spectators_; }
  Settings& settings() { return *settings_; }
  Ttallylist& tallylist() { return *tallylist_; }
  QObject& server() { return *server_; }
  TSock* lobbyLink() { return sock11_.get(); }

  void processparams();
  void hostpress();
  void joinpress();
  // A system line with the port and this machine's addresses others can
  // join, for a player who hosts a multi-player game.
  void tellJoinHint();
  void button_startClick();
  void ResetScreenLocation1Click();
  // Bot speed: "Slow" 1500, "Normal" 1100 (1000 from the settings file),
  // "Fast" 750; ticks the item, tells the host.
  void setBotSpeed(int ms);
  int botSpeed() const;
  void Fast1Click(QAction* item);
  // The computer players' skill; ticks the item, tells the host.
  void setBotSkill(Skill skill);
  Skill botSkill() const;
  void BotSkillClick(QAction* item);
  // Fills the tally window's "Players In Current Game" from the seats.
  void loadchecklist();
  // A second copy asked us to come forward.
  void bringForward();
  // The host went away or removed us: one box, then the window closes. In
  // a running match of another's host the box offers "Reconnect", which
  // tries for as long as the host keeps a dropped player's seat.
  static constexpr int kReconnectForMs = 120000;
  void connectionLost();

 signals:
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildBoard();
  void buildMenus();
  void createWindows();
  void applyDefaultSize();
  // What the player who runs the match has: the board's start button, the
  // "Start Game" item and removal from the spy list.
  void showHostControls();
  void systemLine(const std::string& text);
  // Prints a line to stdout when chat echo is on.
  void echo(std::string_view line) const;
  // Sounds, spectators and the settings file (main_window_settings.cpp).
  void buildSoundsAndSpectators();
  void buildSettings();
  void saveSettings();

  TchatOptions options_;
  ClientState state_;
  QWidget* board_ = nullptr;
  // The board's "Start Game"; the game-start window has a button_start too.
  QPushButton* startButton_ = nullptr;
  SeatRows* seats_ = nullptr;
  ChatPane* chat_ = nullptr;
  ClientSession* session_ = nullptr;
  std::unique_ptr<TSock> sock11_;  // the lobby link; nothing passes on it
  bool launched_ = false;
  Sounds* sounds_ = nullptr;
  Spectators* spectators_ = nullptr;
  std::unique_ptr<Settings> settings_;

  // The other windows, in the order they are created.
  Tabout* about_ = nullptr;
  Tspylist* spylist_ = nullptr;
  Thelp* help_ = nullptr;
  Tgamestart* gamestart_ = nullptr;
  Tphrases* phrases_ = nullptr;
  Tdownload* download_ = nullptr;
  Ttallylist* tallylist_ = nullptr;
  std::unique_ptr<QObject> server_;
  Tkeysettings* keysettings_ = nullptr;
};

}  // namespace quillax
