/*
 * Builds and drives the main game window. The constructor fills in any service the options leave
 * unset, then builds the board, sounds and spectators, menus, helper windows and settings in that
 * order, and sizes the window. On the first show, processparams reads the command line and starts
 * a solo, hosted or joined match through the session; host controls appear only when this copy
 * hosts. Closing saves the placement if it changed, hides every helper window and emits closed.
 * The destructor frees the session before the members it refers to.
 */
#include "main_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>

#include <cstdio>
#include <ctime>
#include <random>

#include "client/seat_rows.h"
#include "client/session.h"
#include "net/join_hint.h"
#include "net/app_error.h"
#include "net/tsock.h"
#include "shell/about_window.h"
#include "shell/application.h"
#include "shell/chat_pane.h"
#include "shell/download_window.h"
#include "shell/game_start.h"
#include "shell/help_window.h"
#include "shell/launch.h"
#include "shell/key_settings.h"
#include "shell/phrases_window.h"
#include "shell/settings.h"
#include "shell/watching.h"
#include "shell/spy_list.h"
#include "shell/small_windows.h"
#include "shell/tally_window.h"
#include "ui/tiled_background.h"

#if QUILLAX_HAVE_HOST
#include "host/tserver.h"
#endif

namespace quillax {

namespace {

// The clock starts on the first call, so the values are milliseconds since that call; this serves
// as the default clockMs.
qint64 monotonicMs() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock.elapsed();
}

}  // namespace

Tchat::Tchat(TchatOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)) {
  // Each service is filled only when the caller left it empty, so a caller can supply its own.
  if (!options_.openUrl) options_.openUrl = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
  if (!options_.messageBox) options_.messageBox = showMessageBox;
  if (!options_.confirm) options_.confirm = askYesNo;
  if (!options_.offer) options_.offer = offerAction;
  if (!options_.clockMs) options_.clockMs = monotonicMs;

  setObjectName("chat");
  setWindowTitle(QStringLiteral("Quillax "));
  // Seeds the C random generator once per window, from the current second.
  std::srand(static_cast<unsigned>(std::time(nullptr)));  // the rack's layouts draw from it
  state_ = ClientState{};

  // Order matters: buildMenus adds actions owned by the sounds and spectators objects that the
  // previous call creates.
  buildBoard();
  buildSoundsAndSpectators();
  buildMenus();
  createWindows();
  buildSettings();
  applyDefaultSize();
}

Tchat::~Tchat() {
  // The session holds references into this window's members (the match
  // state, the seat rows); as a child it would outlive them, so it goes first.
  delete session_;
  session_ = nullptr;
}

void Tchat::createWindows() {
  about_ = new Tabout(options_.openUrl, this);
  spylist_ = new Tspylist([this](int slot) { spectators_->kicking(slot); }, this);
  help_ = new Thelp(
      [this] {
        about_->show();
        about_->raise();
        about_->activateWindow();
      },
      this);
  gamestart_ = new Tgamestart(
      {[this] { return state_.ownName; },
       [this](const std::string& m) { session_->send(m); }, [this] { saveSettings(); },
       [this] { return state_.matchRunning; },
       options_.confirm},
      this);
  phrases_ = new Tphrases({[this](int n) { return chat_->phrase(n); },
                           [this](int n, const QString& t) { chat_->setPhrase(n, t); },
                           [this] { settings_->savePhrases(); }},
                          this);
  // The installer address is set only when the options name one. Without a data folder, the
  // download goes to the system temp folder.
  Tdownload::Services get;
  if (!options_.lobbyInstallerUrl.isEmpty()) get.address = QUrl(options_.lobbyInstallerUrl);
  get.folder = options_.dataFolder.isEmpty() ? QDir::tempPath() : options_.dataFolder;
  get.start = options_.startProgram;
  get.messageBox = options_.messageBox;
  get.exitGame = [this] { close(); };
  download_ = new Tdownload(std::move(get), this);
  tallylist_ = new Ttallylist({options_.dataFolder,
                               [this] {
                                 // The other seated players, in seat order.
                                 std::vector<std::string> names;
                                 // The own seat and seats showing the waiting label are skipped.
                                 // With self in seat 2 and seat 3 waiting, seat 1's name comes
                                 // first and seat 3 never appears.
                                 for (int seat = 1; seat <= SeatRows::kSeats; ++seat) {
                                   QString name = seats_->nameLabel(seat)->text();
                                   if (seat == state_.ownSlot || name == SeatRows::kWaiting) continue;
                                   names.push_back(name.toStdString());
                                 }
                                 return names;
                               },
                               options_.confirm, [this](const std::string& t) { systemLine(t); }},
                              this);
#if QUILLAX_HAVE_HOST
  server_ = std::make_unique<TServer>();
#else
  // Without host support, a plain QObject fills server_, so the object name is set either way.
  server_ = std::make_unique<QObject>();
#endif
  server_->setObjectName("Server");
  keysettings_ = new Tkeysettings(state_, [this] { saveSettings(); }, this);
}

void Tchat::systemLine(const std::string& text) {
  chat_->systemLine(text);
  // The chat line is also echoed with the "chat: 0+" prefix, for a script reading standard output.
  echo("chat: 0+" + text);
}

void Tchat::echo(std::string_view line) const {
  if (!options_.echoChat) return;
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);  // a script reading the pipe sees the line at once
}

// ---------------------------------------------------------------------------
// Launch

void Tchat::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // launched_ makes processparams run on the first show only, not on any later show.
  if (launched_) return;
  launched_ = true;
  guarded([this] { processparams(); });
}

void Tchat::processparams() {
  // The start controls are hidden and disabled first; only hostpress turns them back on, through
  // showHostControls.
  startButton_->hide();
  board_->findChild<QPushButton*>("button_start2")->hide();
  findChild<QAction*>("StartGame1")->setEnabled(false);

  Launch launch = readLaunch(options_.params);
  if (launch.mode == LaunchMode::Solo) {
    systemLine("Loading Solo Game..Please wait.");
    // A solo game hosts a match as "You" on the loopback address and shows the download window; it
    // opens no lobby socket.
    download_->show();
    download_->raise();
    state_.hostAddress = launch.hostAddress;
    state_.ownName = launch.ownName;
    hostpress();
    return;
  }
  systemLine("Loading Multi-player Game.. Please Wait.");
  // An incomplete command line prints the loading line and then connects nowhere.
  if (launch.mode == LaunchMode::Incomplete) return;
  state_.ownName = launch.ownName;
  state_.hostAddress = launch.hostAddress;
  if (launch.mode == LaunchMode::Hosted) {
    hostpress();
    tellJoinHint();
  } else {
    joinpress();
  }
  // Only hosted and joined games get this far: they open a socket to the lobby on this machine at
  // options_.lobbyPort.
  sock11_ = std::make_unique<TSock>();
  sock11_->setHostName("127.0.0.1");
  sock11_->setPortName(options_.lobbyPort);
  sock11_->Open();  // a lobby that is not there is not reported
}

void Tchat::hostpress() {
#if QUILLAX_HAVE_HOST
  // The server listens before this copy's own session connects to it over the loopback address.
  static_cast<TServer*>(server_.get())->listenOn(options_.port);
#endif
  state_.hosting = true;
  session_->connectTo("127.0.0.1");
  showHostControls();
}

void Tchat::tellJoinHint() {
#if QUILLAX_HAVE_HOST
  auto addresses = options_.interfaces ? options_.interfaces() : interfaceAddresses();
  systemLine(joinHint(static_cast<TServer*>(server_.get())->listeningPort(), addresses));
#endif
}

void Tchat::joinpress() {
  session_->connectTo(state_.hostAddress);
  startButton_->hide();
  findChild<QAction*>("StartGame1")->setEnabled(false);
}

void Tchat::showHostControls() {
  startButton_->show();
  findChild<QAction*>("StartGame1")->setEnabled(true);
  spylist_->enableKick(true);
}

void Tchat::button_startClick() {
  if (!state_.loggedIn) {
    options_.messageBox(QStringLiteral("You are not connected"));
    return;
  }
  gamestart_->show();
  gamestart_->move(frameGeometry().center() - gamestart_->rect().center());
  gamestart_->raise();
}

void Tchat::connectionLost() {
  // A player who already closed the window needs no word.
  if (!isVisible()) {
    close();
    return;
  }
  const QString lost = QStringLiteral("The connection to the host was lost.");
  // A reconnect is offered only during a running match that this copy does not host, and only
  // while the session has not given up. Declining it closes the window with no further message;
  // every other case shows the message and then closes.
  if (state_.matchRunning && !state_.hosting && !session_->gaveUpReconnecting()) {
    if (options_.offer(lost, QStringLiteral("Reconnect"))) {
      session_->reconnect(kReconnectForMs);
      return;
    }
  } else {
    options_.messageBox(lost);
  }
  close();
}

void Tchat::loadchecklist() { tallylist_->loadchecklist(); }

void Tchat::bringForward() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  // The "raised" echo lets a script reading standard output see that the window was brought
  // forward.
  echo("raised");
}

// ---------------------------------------------------------------------------
// Placement

void Tchat::applyDefaultSize() {
  // 776 by 574 is the designed outer size, frame and menu bar included; the
  // frame's share is known only once the window is shown, and the board's
  // minimum wins on desktops whose frames are thicker.
  QSize frame = frameGeometry().size() - geometry().size();
  // For example, with a frame adding 8 pixels across and 30 down, the window is resized to 768 by
  // 544.
  resize(QSize(776, 574) - frame);
}

void Tchat::ResetScreenLocation1Click() {
  applyDefaultSize();
  // For a top-level window, move places the frame's corner, so the frame lands at 3,3.
  move(3, 3);
}

void Tchat::closeEvent(QCloseEvent* event) {
  QRect frame = frameGeometry();
  std::optional<QRect> remembered = settings_->placement();
  // The placement is saved only when none was stored or the frame differs from the stored one.
  if (!remembered || *remembered != frame) {
    // Without a screen, the frame itself serves as the work area, so placementToSave returns it
    // unchanged.
    QRect work = screen() ? screen()->availableGeometry() : frame;
    guarded([&] { settings_->saveinifile(placementToSave(frame, work)); });
  }
  for (QWidget* w : {static_cast<QWidget*>(about_), static_cast<QWidget*>(spylist_),
                     static_cast<QWidget*>(help_), static_cast<QWidget*>(gamestart_),
                     static_cast<QWidget*>(phrases_), static_cast<QWidget*>(download_),
                     static_cast<QWidget*>(tallylist_), static_cast<QWidget*>(keysettings_)})
    w->hide();
  event->accept();
  emit closed();
}

}  // namespace quillax
