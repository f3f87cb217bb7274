/*
 * Builds two panels that lie over the rack, one listing each seat's words for the round and one
 * showing the final scores, and fills them and the score cards from host messages. postwords adds
 * words to a seat's list, and finishround shows that panel, or in turn-by-turn play reports a
 * timed-out category choice instead. winner fills every seat's row, stops the clock and announces
 * the result. gamestats rebuilds a running match for a player who arrives during it: clock, card
 * entries, dice, cup and phase. Controls are found again by object name on the board, so the names
 * built here must match the ones looked up.
 */
#include "results.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "client/clock_cards.h"
#include "client/rack.h"
#include "client/seat_rows.h"
#include "net/app_error.h"
#include "net/wire.h"
#include "ui/dice_pictures.h"
#include "ui/flat_button.h"
#include "ui/flat_panel.h"
#include "ui/palette.h"

namespace quillax {

namespace {

// Bytes from the wire are read as UTF-8.
QString fromBytes(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Every label uses Arial in the ink colour; only the size, weight and alignment vary.
QLabel* label(QWidget* parent, const QString& name, QRect at, int points, bool bold = false,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(at);
  QFont f(QStringLiteral("Arial"), points);
  f.setBold(bold);
  l->setFont(f);
  l->setAlignment(align);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, ui::kInk);
  l->setPalette(pal);
  return l;
}

// Looks up a control as prefix plus number, so "label_endname" and 3 give "label_endname3". A
// missing control throws std::out_of_range with its name instead of returning null.
template <class T>
T* named(QWidget* board, const char* prefix, int n) {
  auto* w = board->findChild<T*>(QString::fromLatin1(prefix) + QString::number(n));
  if (!w) throw std::out_of_range(std::string("no control ") + prefix + std::to_string(n));
  return w;
}

// Shows `text` whole on a line of fixed width: the font shrinks down to a
// floor, and below it the text is elided with the whole of it as the tooltip.
void fitLine(QLabel* line, const QString& text) {
  // Tries 15 points, then 14 and so on, and stops at the first size that fits, or at 9 whatever
  // the width. Text is elided only when even 9 points is too wide. The tooltip is set only in that
  // case and cleared otherwise, so an old tooltip does not linger.
  constexpr int kLargest = 15, kSmallest = 9;
  QFont f = line->font();
  int width = line->width() - 4;
  for (int points = kLargest; points >= kSmallest; --points) {
    f.setPointSize(points);
    if (QFontMetrics(f).horizontalAdvance(text) <= width || points == kSmallest) break;
  }
  line->setFont(f);
  QString shown = QFontMetrics(f).elidedText(text, Qt::ElideRight, width);
  line->setText(shown);
  line->setToolTip(shown == text ? QString() : text);
}

// The panels lie over the rack, at its place.
const QRect kOverRack(172, 48, 429, 247);

}  // namespace

Results::Results(GameContext& game, Rack& rack, ClockCards& cards, QWidget* board)
    : QObject(board), game_(game), rack_(rack), cards_(cards), board_(board) {
  buildRoundPanel(board);
  buildResultPanel(board);
}

// Four columns of 105 pixels hold seats 1 to 4. Seat s starts at x 6 + (s - 1) * 105, so seat 4's
// list runs from 321 to 418, inside the 429-pixel panel. Each control's name ends in its seat
// number, which postwords and finishround look up.
void Results::buildRoundPanel(QWidget* board) {
  auto* panel = new ui::FlatPanel(board);
  panel->setObjectName("panel_finishround");
  // kOverRack is the same rectangle the rack panel takes, so the panel covers the tray exactly.
  panel->setGeometry(kOverRack);
  panel->setTitle(QStringLiteral("This Round's Words"));
  constexpr int kColumn = 105;
  for (int s = 1; s <= 4; ++s) {
    int x = 6 + (s - 1) * kColumn;
    label(panel, QStringLiteral("label_finishname%1").arg(s), QRect(x, 26, kColumn - 6, 18), 9, true);
    label(panel, QStringLiteral("label_finishcat%1").arg(s), QRect(x, 44, kColumn - 6, 16), 8);
    auto* points = label(panel, QStringLiteral("label_finishscore%1").arg(s),
                         QRect(x, 60, kColumn - 6, 16), 8, true);
    QPalette pal = points->palette();
    pal.setColor(QPalette::WindowText, ui::kAccent);
    points->setPalette(pal);
    auto* words = new QListWidget(panel);
    words->setObjectName(QStringLiteral("listbox_words%1").arg(s));
    words->setGeometry(x, 80, kColumn - 8, 160);
    words->setFocusPolicy(Qt::NoFocus);
    words->setFont(QFont(QStringLiteral("Arial"), 8));
    words->setStyleSheet(QStringLiteral("QListWidget { background: rgb(255, 253, 247); border: 1px "
                                        "solid rgb(200, 188, 170); }"));
  }
  panel->hide();
}

void Results::buildResultPanel(QWidget* board) {
  auto* panel = new ui::FlatPanel(board);
  panel->setObjectName("panel_winner");
  panel->setGeometry(kOverRack);
  panel->setTitle(QStringLiteral("Final Scores"));
  // The winner line and its shadow, one pixel apart.
  for (const char* name : {"label_winner2", "label_winner1"}) {
    // Index 12 is the digit after "label_winner", so only label_winner2 is the shadow. It is made
    // first, so the main line, made later, lies above it.
    bool shadow = name[12] == '2';
    auto* line = label(panel, QString::fromLatin1(name), QRect(shadow ? 11 : 10, shadow ? 29 : 28, 409, 30),
                       15, true, Qt::AlignCenter);
    line->setText(QStringLiteral("WINNER!"));
    QPalette pal = line->palette();
    pal.setColor(QPalette::WindowText, shadow ? QColor(0, 0, 0, 60) : ui::kAccent);
    line->setPalette(pal);
  }
  const int kCols[4] = {44, 196, 268, 340};
  const char* const kCaptions[4] = {"Player", "Subtotal", "Bonus", "Total"};
  for (int c = 0; c < 4; ++c) {
    // The captions get no name because nothing looks them up.
    auto* caption = label(panel, QString(), QRect(kCols[c], 66, c == 0 ? 150 : 66, 18), 9, true,
                          c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    caption->setText(QString::fromLatin1(kCaptions[c]));
  }
  const char* const kNames[4] = {"label_endname", "label_endsubtotal", "label_endbonus",
                                 "label_endtotal"};
  for (int s = 1; s <= 4; ++s) {
    // Rows sit 26 pixels apart, with seat 1 at y 90 and seat 4 at 168. Only the total column is
    // bold.
    int y = 64 + s * 26;
    for (int c = 0; c < 4; ++c)
      label(panel, QStringLiteral("%1%2").arg(QLatin1String(kNames[c])).arg(s),
            QRect(kCols[c], y, c == 0 ? 150 : 66, 22), 10, c == 3,
            c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
  }
  auto* star = new QLabel(panel);
  star->setObjectName("image_winner");
  star->setPixmap(ui::winnerPicture());
  // The star starts beside row 1; winner moves it to the winning seat's row.
  star->setGeometry(12, 90, 26, 26);
  auto* start = new ui::FlatButton(QStringLiteral("Start Game"), panel);
  start->setObjectName("button_start2");
  start->setAccent(true);
  start->setGeometry((kOverRack.width() - 130) / 2, 200, 130, 34);
  start->hide();
  connect(start, &QPushButton::clicked, this, [this] {
    guarded([this] {
      // With an empty hook, the button does nothing.
      if (game_.hooks.startClick) game_.hooks.startClick();
    });
  });
  panel->hide();
}

// ---------------------------------------------------------------------------

void Results::postwords(std::string_view fields) {
  // Reads the seat, then its words, uppercased. Words for a seat with no list are still read past,
  // then dropped. Each word is appended to what the list already holds.
  wire::FieldReader r(fields);
  auto seat = r.number();
  if (!seat) return;
  auto* list = board_->findChild<QListWidget*>(QStringLiteral("listbox_words%1").arg(*seat));
  r.beginList();
  while (r.moreInList()) {
    QString word = fromBytes(r.field()).toUpper();
    if (list) list->addItem(word);  // a seat without a list takes nothing
  }
}

// The fields are not read.
void Results::finishround(std::string_view) {
  if (!game_.state.simultaneous) {
    // Turn by turn no words are posted: the host ends a round this way only
    // when the category choice ran out, and an empty panel would say nothing.
    int seat = cards_.turnCardSeat();
    // The turn card's seat is the one whose choice ran out: "Your" for this client, and otherwise
    // that seat's name with "'s".
    bool own = seat == game_.state.ownSlot;
    QString who = own ? QStringLiteral("Your") : cards_.seatName(seat) + QStringLiteral("'s");
    game_.systemLine((who + QStringLiteral(" time to choose a category ran out.")).toUtf8().toStdString());
    board_->findChild<QWidget*>("image_arrow")->hide();
    cards_.setStatus(QStringLiteral("Please Wait.."));
    return;
  }
  for (int s = 1; s <= 4; ++s) {
    QString name = game_.seats.nameLabel(s)->text();
    named<QLabel>(board_, "label_finishname", s)->setText(name);
    // An empty seat's column stays blank rather than showing an empty list.
    named<QWidget>(board_, "listbox_words", s)->setVisible(name != SeatRows::kWaiting);
  }
  auto* panel = board_->findChild<QWidget*>("panel_finishround");
  panel->show();
  panel->raise();
  cards_.setStatus(QStringLiteral("Word Lists"));
}

// Reads the winner seat, the winner text, then the seat, total and bonus for each seat. Shuffle,
// Clear and the round panel are hidden before anything is read, even when the message then proves
// unreadable.
void Results::winner(std::string_view fields) {
  for (const char* name : {"button_shuffle", "button_clear", "panel_finishround"})
    board_->findChild<QWidget*>(QString::fromLatin1(name))->hide();
  wire::FieldReader r(fields);
  auto winnerSeat = r.number();
  QString winners = fromBytes(r.field());
  if (!winnerSeat) return;
  r.beginList();
  while (r.moreInList()) {
    auto seat = r.number();
    std::string_view total = r.field(), bonus = r.field();
    if (!seat || !game_.state.isSeat(*seat)) continue;
    // Every seat keeps its row, a departed player's ("<Waiting>") too: the
    // rows stay in seat order and the winner's star beside the right one.
    int s = *seat;
    // A seat row nobody ever sat in stays blank.
    if (!game_.seats.control("label_score", s)->isHidden()) {
      game_.seats.control("label_score", s)->setText(fromBytes(total));
      game_.seats.control("label_bonus", s)->setText(fromBytes(bonus));
    }
    // The subtotal is read from card entry 12 before that entry is overwritten with the total.
    // With entry 12 at 85, bonus "15" and total "100", the subtotal shows 85, then 15 goes into
    // entry 11 and 100 into entry 12.
    named<QLabel>(board_, "label_endsubtotal", s)->setText(QString::number(cards_.entry(s, 12)));
    named<QLabel>(board_, "label_endbonus", s)->setText(fromBytes(bonus));
    named<QLabel>(board_, "label_endtotal", s)->setText(fromBytes(total));
    named<QLabel>(board_, "label_endname", s)->setText(game_.seats.nameLabel(s)->text());
    // A bonus or total that does not parse still shows as text but leaves the card entry alone.
    if (auto b = wire::parseInt(bonus)) cards_.entry(s, 11) = *b;
    if (auto t = wire::parseInt(total)) cards_.entry(s, 12) = *t;
    cards_.showViewed(s, 11, fromBytes(bonus));
    cards_.showViewed(s, 12, fromBytes(total));
  }
  cards_.endClock();
  game_.state.matchRunning = false;
  game_.sound("gameover");
  const ClientState& st = game_.state;
  // A win is judged by comparing this seat's name label with the winner text. A client that holds
  // no seat never wins here.
  bool won = st.isSeat(st.ownSlot) && game_.seats.nameLabel(st.ownSlot)->text() == winners;
  QString line = won ? QStringLiteral("You have Won the Game!") : winners + QStringLiteral(" has Won the Game!");
  // The shadow line and the main line get the same text and size.
  for (int n = 1; n <= 2; ++n) fitLine(named<QLabel>(board_, "label_winner", n), line);
  cards_.setStatus(QStringLiteral("Game Over!"));
  // The star moves 3 pixels above the winner's name row, and only when the winner seat is a real
  // seat.
  if (game_.state.isSeat(*winnerSeat)) {
    QLabel* name = named<QLabel>(board_, "label_endname", *winnerSeat);
    board_->findChild<QLabel*>("image_winner")->move(12, name->y() - 3);
  }
  game_.systemLine(line.toUtf8().toStdString());
  auto* panel = board_->findChild<QWidget*>("panel_winner");
  panel->show();
  panel->raise();
  // Only the client that runs the match gets the start buttons back.
  if (st.runsMatch()) showStartButtons(true);
  if (st.isSeat(st.ownSlot) && game_.hooks.addgame)
    game_.hooks.addgame(won ? std::string("addtomine") : winners.toUtf8().toStdString());
}

// ---------------------------------------------------------------------------
// The snapshot for a player who arrives during a match

void Results::showStartButtons(bool shown) {
  // Either button may be absent; any that are not found are skipped.
  for (const char* name : {"button_start", "button_start2"})
    if (auto* b = board_->findChild<QWidget*>(QString::fromLatin1(name))) b->setVisible(shown);
}

// The fields come in this order: turn seat, phase, turn length in seconds, computer players,
// simultaneous flag, seconds left, round, throws made, then groups of a kind and three numbers.
// Kind 1 sets seat a's score to b, kind 2 sets seat a's card entry b (1 to 10) to c, and kind 3
// deals face b to die a. A bad header or group stops the handler after matchRunning and the
// computer players are set, but before the play mode is.
void Results::gamestats(std::string_view fields) {
  cards_.stopClock();
  // A player who takes slot 1 during a match was shown the start button at
  // login; the running match's board comes first.
  showStartButtons(false);
  game_.state.matchRunning = true;  // a snapshot comes only during a match
  wire::FieldReader r(fields);
  auto seat = r.number(), phase = r.number(), seconds = r.number();
  game_.state.computerPlayers = std::string(r.field());
  bool simultaneous = r.field() == "1";
  auto left = r.number(), round = r.number(), throws = r.number();
  if (!seat || !phase || !seconds || !left || !round || !throws) return;
  cards_.setSecondsLeft(*left);
  cards_.setTurnLength(*seconds);
  r.beginList();
  while (r.moreInList()) {
    auto kind = r.number(), a = r.number(), b = r.number(), c = r.number();
    if (!kind || !a || !b) return;
    if (*kind == 1 && game_.state.isSeat(*a)) {
      game_.seats.control("label_score", *a)->setText(QString::number(*b));
      cards_.entry(*a, 12) = *b;
      cards_.showViewed(*a, 12, QString::number(*b));
    } else if (*kind == 2 && c && game_.state.isSeat(*a) && *b >= 1 && *b <= 10) {
      cards_.entry(*a, *b) = *c;
      cards_.showViewed(*a, *b, QString::number(*c));
    } else if (*kind == 3 && *a >= 1 && *a <= Rack::kDice) {
      rack_.placeDie(*a, *b);
    }
  }
  cards_.setTurnCardSeat(*seat);
  cards_.setPhase(*phase);
  bool own = *seat == game_.state.ownSlot;
  rack_.hideCup();
  // Throws 0 leaves the dice not rolled, throws 1 or 2 show the cup for another throw, and after 3
  // the cup stays hidden.
  if (*phase == 1 && own) {
    // After the third roll the cup is gone, but the dice are the player's.
    rack_.setNotRolled(*throws == 0);
    if (*throws < 3) rack_.showCup();
  }
  if (own && *phase == 1) {
    for (const char* name : {"button_shuffle", "button_clear"})
      board_->findChild<QWidget*>(QString::fromLatin1(name))->show();
    rack_.clearword();
    game_.state.activeSeat = game_.state.ownSlot;
    // The clock restarts only when more than four seconds are left.
    if (*left > 4) cards_.startClock();
    cards_.setStatus(QStringLiteral("Your Turn."));
  }
  if (*phase == 4 && own) {
    game_.state.nextSeat = game_.state.ownSlot;
    cards_.showGetReady();
    cards_.startClock();
    cards_.setStatus(QStringLiteral("Get Ready to Play."));
  }
  if (*phase == 2 || *phase == 3) cards_.setStatus(QStringLiteral("Posting Scores..Please Wait."));
  cards_.fillTurnCard(*seat);
  cards_.setRound(*round);
  cards_.pointAt(*seat);
  // Only now: the groups above filled no viewed card, which stays empty
  // until a seat's name is clicked.
  cards_.viewDefault();
  cards_.seatRezu();
  // The play mode changes only here, after the whole snapshot has been read.
  game_.state.simultaneous = simultaneous;
}

}  // namespace quillax
