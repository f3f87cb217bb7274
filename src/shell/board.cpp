// The main window's board: where every control sits at the designed size,
// and the session that the board's seat rows and chat pane are wired to.
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "client/seat_rows.h"
#include "client/session.h"
#include "net/app_error.h"
#include "shell/chat_pane.h"
#include "shell/main_window.h"
#include "shell/small_windows.h"
#include "ui/flat_button.h"
#include "ui/flat_panel.h"
#include "ui/palette.h"
#include "ui/picture_check.h"
#include "ui/pictures.h"
#include "ui/tiled_background.h"

namespace quillax {

namespace {

const char* const kCategories[10] = {"3 Letters",      "4 Letters", "5 Letters", "6 or 7 Letters",
                                     "Matching First", "3 Words",   "4 Words",   "5 Words",
                                     "Speed",          "YACHT"};

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry,
              int points = 9, bool bold = false) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(geometry);
  QFont f(QStringLiteral("Arial"), points);
  f.setBold(bold);
  l->setFont(f);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, ui::kInk);
  l->setPalette(pal);
  return l;
}

// A score card's frame with its category captions; the values arrive with
// the cards themselves.
ui::FlatPanel* cardFrame(QWidget* parent, const char* name, const char* titleName,
                         const QString& title, QRect geometry, bool totals, int rowHeight,
                         int points) {
  auto* card = new ui::FlatPanel(parent);
  card->setObjectName(QString::fromLatin1(name));
  card->setGeometry(geometry);
  card->setTitle(title);
  card->setProperty("titleLabel", QString::fromLatin1(titleName));
  int y = ui::FlatPanel::kTitleHeight + 4;
  const int kRow = rowHeight;
  auto row = [&](const QString& caption, bool bold) {
    label(card, "", caption, QRect(8, y, geometry.width() - 50, kRow), points, bold);
    auto* value = label(card, "", QStringLiteral("--"), QRect(geometry.width() - 42, y, 34, kRow),
                        points, bold);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette pal = value->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 128, 0));
    value->setPalette(pal);
    y += kRow;
  };
  for (const char* c : kCategories) row(QString::fromLatin1(c), false);
  if (totals) {
    y += 3;
    row(QStringLiteral("Bonus"), false);
    row(QStringLiteral("Total"), true);
  }
  return card;
}

}  // namespace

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

  // Left: the seat rows and the card of the player being viewed.
  seats_ = new SeatRows(board_);
  seats_->move(0, 0);
  auto* turn = new QLabel(board_);
  turn->setObjectName("image_Turn");
  turn->setPixmap(ui::turnArrowPicture());
  turn->setGeometry(3, 5, 16, 16);
  turn->hide();
  cardFrame(board_, "FlatPanel1", "label_name2", QStringLiteral("Score Card"),
            QRect(0, 128, 168, 204), true, 14, 8);

  // Middle: status, round, clock and the rack.
  label(board_, "label_status", QStringLiteral("Welcome to Quillax! "), QRect(174, 2, 300, 22), 10,
        true);
  auto* round = label(board_, "label_round", QString(), QRect(480, 2, 120, 22), 10, true);
  round->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* trough = new QLabel(board_);
  trough->setObjectName("image_timerback");
  trough->setPixmap(ui::clockTroughPicture(230, 14));
  trough->setGeometry(174, 28, 230, 14);
  auto* bar = new QLabel(board_);
  bar->setObjectName("image_timer");
  bar->setGeometry(176, 30, 226, 10);
  bar->setStyleSheet(QStringLiteral("background: rgb(196, 120, 60); border-radius: 4px;"));
  bar->hide();
  label(board_, "label_timer", QString(), QRect(410, 25, 60, 20), 10, true);

  auto* rack = new QWidget(board_);
  rack->setObjectName("panel_letters");
  rack->setGeometry(172, 48, 429, 247);
  auto* image12 = new QLabel(rack);
  image12->setObjectName("Image12");
  image12->setPixmap(ui::rackPicture(429, 247));
  image12->setGeometry(0, 0, 429, 247);

  struct ButtonSpec {
    const char* name;
    const char* text;
    QRect at;
  };
  const ButtonSpec buttons[] = {{"button_submit", "Submit", QRect(172, 301, 84, 28)},
                                {"button_shuffle", "Shuffle", QRect(260, 301, 84, 28)},
                                {"button_clear", "Clear", QRect(348, 301, 84, 28)}};
  for (const auto& b : buttons) {
    auto* button = new ui::FlatButton(QString::fromLatin1(b.text), board_);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setGeometry(b.at);
    button->hide();  // shown during the own turn
  }
  auto* typing = new ui::PictureCheckBox(board_);
  typing->setObjectName("checkbox_typing");
  typing->move(478, 305);
  connect(typing, &ui::PictureCheckBox::clicked, typing,
          [typing] { typing->setTag(typing->tag() == 1 ? 0 : 1); });
  label(board_, "label_typing", QStringLiteral("Type In Chat"), QRect(502, 301, 98, 28), 9);

  auto* start = new ui::FlatButton(QStringLiteral("Start Game"), board_);
  start->setObjectName("button_start");
  start->setAccent(true);
  start->setGeometry(172 + 429 / 2 - 65, 48 + 247 / 2 - 4, 130, 40);
  QFont startFont(QStringLiteral("Arial"), 12);
  startFont.setBold(true);
  start->setFont(startFont);
  start->hide();
  connect(start, &QPushButton::clicked, this, [this] { guarded([this] { button_startClick(); }); });
  // The result panel's own start button; it lives with the results.
  auto* start2 = new ui::FlatButton(QStringLiteral("Start Game"), board_);
  start2->setObjectName("button_start2");
  start2->hide();
  connect(start2, &QPushButton::clicked, this, [this] { guarded([this] { button_startClick(); }); });

  // Right: the logo and the card of the turn in progress.
  auto* logo = new QLabel(board_);
  logo->setObjectName("image_logo");
  logo->setPixmap(ui::logoPicture(159, 36));
  logo->setGeometry(605, 0, 159, 36);
  logo->setCursor(Qt::PointingHandCursor);
  logo->setToolTip(QStringLiteral("Quillax on the web"));
  auto* turnCard = cardFrame(board_, "FlatPanel2", "label_name", QStringLiteral("This Turn"),
                             QRect(605, 40, 159, 292), false, 17, 9);
  auto* words = new QLabel(turnCard);
  words->setObjectName("listbox_words");
  words->setGeometry(8, 198, 143, 68);
  words->setStyleSheet(QStringLiteral("background: rgb(255, 253, 247); border: 1px solid "
                                      "rgb(200, 188, 170);"));
  label(turnCard, "label_wordcount", QStringLiteral("Word Count: 0"), QRect(8, 270, 143, 18), 9);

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
  session_ = new ClientSession(state_, *seats_, std::move(hooks), options_.port, this);
}

}  // namespace quillax
