// The main window's board: where every control sits at the designed size,
// and the session that the board's seat rows and chat pane are wired to.
#include <QAction>
#include <QDesktopServices>
#include <QUrl>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "client/game_board.h"
#include "client/rack.h"
#include "client/seat_rows.h"
#include "client/session.h"
#include "net/app_error.h"
#include "shell/about_window.h"
#include "shell/chat_pane.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "shell/small_windows.h"
#include "shell/sounds.h"
#include "shell/watching.h"
#include "shell/spy_list.h"
#include "shell/tally_window.h"
#include "ui/flat_button.h"
#include "ui/link_label.h"
#include "ui/pictures.h"
#include "ui/tiled_background.h"

namespace quillax {

void Tchat::buildBoard() {
  auto* central = new ui::TiledPanel(this);
  central->setObjectName("panel_back");
  central->setMinimumSize(kBoardWidth + 4, kBoardHeight + 4);
  setCentralWidget(central);
  board_ = new QWidget(central);
  board_->setObjectName("panel_board");
  board_->setFixedSize(kBoardWidth, kBoardHeight);
  // A window made larger than the board keeps the board in its middle.
  auto* centre = new QGridLayout(central);
  centre->setContentsMargins(2, 2, 2, 2);
  centre->addWidget(board_, 0, 0, Qt::AlignCenter);

  // Left: the seat rows; the viewed card below them comes with the game parts.
  seats_ = new SeatRows(board_);
  seats_->move(0, 0);

  auto* start = new ui::FlatButton(QStringLiteral("Start Game"), board_);
  startButton_ = start;
  start->setObjectName("button_start");
  start->setAccent(true);
  start->setGeometry(172 + 429 / 2 - 65, 48 + 247 / 2 - 4, 130, 40);
  QFont startFont(QStringLiteral("Arial"), 12);
  startFont.setBold(true);
  start->setFont(startFont);
  start->hide();
  connect(start, &QPushButton::clicked, this, [this] { guarded([this] { button_startClick(); }); });
  // Right: the logo and the card of the turn in progress.
  auto* logo = new ui::LinkLabel(QString(), board_);
  logo->setObjectName("image_logo");
  logo->setPixmap(ui::logoPicture(159, 36));
  logo->setGeometry(605, 0, 159, 36);
  logo->setToolTip(QStringLiteral("Quillax on the web"));
  // image_logoClick: the maker's page, the same link as the About window's.
  connect(logo, &ui::LinkLabel::clicked, this, [this] {
    guarded([this] {
      QUrl page(QString::fromLatin1(kMakerPage));
      if (options_.openUrl)
        options_.openUrl(page);
      else
        QDesktopServices::openUrl(page);
    });
  });

  chat_ = new ChatPane(
      state_,
      {[this](const std::string& m) { session_->send(m); }, options_.clockMs, options_.openUrl,
       options_.messageBox, [this] { saveSettings(); }},
      board_);
  chat_->move(0, 336);

  ClientSession::Hooks hooks;
  hooks.systemLine = [this](const std::string& t) { systemLine(t); };
  hooks.chatrecieved = [this](std::string_view fields) {
    chat_->chatrecieved(fields);
    echo("chat: " + std::string(fields));
  };
  hooks.addSpectator = [this](const std::string& e) { spylist_->addEntry(e); };
  hooks.removeSpectator = [this](const std::string& e) { return spylist_->removeEntry(e); };
  hooks.messageBox = [this](const QString& t) { options_.messageBox(t); };
  hooks.closeWindow = [this] { close(); };
  hooks.connectionLost = [this] { connectionLost(); };
  hooks.playsounds = [this](const std::string& name) { sounds_->playsounds(name); };
  hooks.playasound = [this](std::string_view fields) { sounds_->playasound(fields); };
  hooks.justwatching = [this](std::string_view fields) { spectators_->justwatching(fields); };
  hooks.loadinifile = [this] { settings_->loadinifile(); };
  // A copy that joined a dedicated host first holds slot 1, the hosting seat.
  hooks.loggedIn = [this] {
    if (!state_.hosting && state_.runsMatch()) showHostControls();
  };
  hooks.addgame = [this](const std::string& winner) { tallylist_->addgame(winner); };
  hooks.startClick = [this] { button_startClick(); };
  hooks.watching = [this] {
    auto* item = findChild<QAction*>("JustWatch1");
    return item && item->isChecked();
  };
  hooks.unwatch = [this] {
    if (auto* item = findChild<QAction*>("JustWatch1")) item->setChecked(false);
  };
  hooks.saveSettings = [this] { saveSettings(); };
  hooks.chatLine = [this]() -> QWidget* { return chat_->edit(); };
  session_ = new ClientSession(state_, *seats_, std::move(hooks), options_.port, this);
  // The rack, the clock and cards and the results; the start button stays in
  // front of the rack until a match begins.
  session_->attachBoard(board_);
  start->raise();
  // Clicking into the chat line means typing there: tick "Type In Chat".
  connect(chat_, &ChatPane::linePressed, this, [this] {
    if (!session_) return;
    Rack& rack = session_->game()->rack();
    if (rack.typingMode() == 0) rack.settyping();
  });
}

}  // namespace quillax
