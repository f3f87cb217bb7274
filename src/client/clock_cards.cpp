/*
 * Drives the board's display of a match from the host's messages. Each handler parses its fields
 * with wire::FieldReader, writes scores into the four per-seat cards_ and updates labels that it
 * looks up by object name on each call. getnextplayer starts a get-ready countdown on turntime_.
 * turntimeTimer counts down secondsLeft_, switches to the turn phase when that countdown reaches
 * zero, and redraws the clock text and bar. hisscore and extrabonus store scores and mirror them
 * onto the viewed card through showViewed, while updatescore lists words and tallies their
 * lengths. find throws when a named label is missing.
 */
#include "clock_cards.h"

#include <QLabel>
#include <QListWidget>

#include "client/rack.h"
#include "client/seat_rows.h"
#include "net/wire.h"

namespace quillax {

namespace {

// Open turn-card entries are green and filled ones red; the timer text turns dark red under 20
// seconds and is black otherwise.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kDarkRed(191, 0, 0);
const QColor kBlack(0, 0, 0);

// Passes an explicit length, so the view does not have to be null-terminated.
QString fromBytes(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Edits only the WindowText role of a copy of the label's palette, so the label's other colour
// roles stay as they were.
void setColour(QLabel* label, const QColor& colour) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, colour);
  label->setPalette(pal);
}

}  // namespace

// Category 1..10 indexes names[category - 1], so 4 gives "6 or 7 Letters"; 0, negative or larger
// values give an empty string.
const char* ClockCards::categoryName(int category) {
  static const char* const names[10] = {"3 Letters", "4 Letters",      "5 Letters", "6 or 7 Letters",
                                        "Matching First", "3 Words", "4 Words",   "5 Words",
                                        "Speed",          "Yacht"};
  return category >= 1 && category <= 10 ? names[category - 1] : "";
}

// Searches every descendant of board_ by object name and throws std::out_of_range with the name,
// so a missing control fails loudly instead of yielding a null pointer.
QLabel* ClockCards::find(const QString& name) const {
  auto* label = board_->findChild<QLabel*>(name);
  if (!label) throw std::out_of_range("no control " + name.toStdString());
  return label;
}

// Appends the number to the prefix, so ("label_turnscore", 3) looks up "label_turnscore3".
QLabel* ClockCards::numbered(const char* prefix, int n) const {
  return find(QString::fromLatin1(prefix) + QString::number(n));
}

// A value that is not a seat gives an empty string; otherwise this is the text of the seat row's
// name label.
QString ClockCards::seatName(int seat) const {
  return game_.state.isSeat(seat) ? game_.seats.nameLabel(seat)->text() : QString();
}

QString ClockCards::cardTitle(int seat) const {
  return seat == game_.state.ownSlot ? QStringLiteral("Your") : seatName(seat) + QStringLiteral("'s");
}

void ClockCards::setStatus(const QString& text) { find("label_status")->setText(text); }

void ClockCards::setRound(int round) {
  find("label_round")->setText(QStringLiteral("Round %1 of 10").arg(round));
}

// Adds the seat rows' top, the name's offset and half the height difference, so a 20 px name and a
// 12 px pointer put the pointer 4 px below the name's top; x is unchanged.
void ClockCards::pointAt(int seat) {
  if (!game_.state.isSeat(seat)) return;
  QLabel* name = game_.seats.nameLabel(seat);
  QLabel* pointer = find("image_Turn");
  // Level with the name, in the row's gutter.
  pointer->move(pointer->x(), game_.seats.y() + name->y() + (name->height() - pointer->height()) / 2);
  pointer->show();
  find("label_name")->setText(cardTitle(seat));
}

void ClockCards::setTurnCardSeat(int seat) {
  turnCardSeat_ = seat;
  // The seat is also stored as the "tag" property of label_name.
  find("label_name")->setProperty("tag", seat);
}

void ClockCards::setTurnLength(int seconds) {
  // A non-positive length falls back to 60. The bar step uses integer division: 60 s gives 226/60
  // = 3 px per second, so a full bar is 180 px; 30 s gives 7 px, so a full bar is 210 px.
  turnLength_ = seconds > 0 ? seconds : 60;
  barStep_ = kBarWidth / turnLength_;
  find("label_timer")->setProperty("tag", turnLength_);
  find("image_timer")->setProperty("tag", barStep_);
}

void ClockCards::showGetReady() {
  QLabel* banner = find("image_getready");
  banner->show();
  // Raising the banner puts it above its sibling widgets.
  banner->raise();
}

void ClockCards::setValue(int category, const QString& text, const QColor& colour, int points) {
  QLabel* value = numbered("label_turnscore", category);
  value->setText(text);
  setColour(value, colour);
  QFont f = value->font();
  f.setPointSize(points);
  value->setFont(f);
}

// Open entries show "--" in 12 pt green, with hint "y" only on the own seat's card;
// box_select1MouseMove reads that hint before allowing a hover. Filled entries show their value in
// 10 pt red with hint "n". A non-seat shows every entry as open.
void ClockCards::fillTurnCard(int seat) {
  bool own = seat == game_.state.ownSlot;
  for (int k = 1; k <= 10; ++k) {
    int e = game_.state.isSeat(seat) ? entry(seat, k) : kOpen;
    QLabel* value = numbered("label_turnscore", k);
    if (e == kOpen) {
      setValue(k, QStringLiteral("--"), kGreen, 12);
      value->setProperty("hint", own ? "y" : "n");
    } else {
      setValue(k, QString::number(e), kRed, 10);
      value->setProperty("hint", "n");
    }
  }
}

// ---------------------------------------------------------------------------
// Match start and turns

void ClockCards::clearall() {
  for (int seat = 1; seat <= 4; ++seat) {
    game_.seats.control("label_score", seat)->setText(QStringLiteral("0"));
    game_.seats.control("label_bonus", seat)->clear();
    // Entries 0..10 of the array are categories 1..10 and the end bonus.
    for (int k = 0; k < 11; ++k) cards_[seat - 1][k] = kOpen;
    cards_[seat - 1][11] = 0;  // the total, as label_score shows it
  }
  // The viewed card's entries 1..11 are blanked, and its total, 12, reads 0 like the seat totals.
  for (int k = 1; k <= 11; ++k) numbered("label_theirscore", k)->clear();
  numbered("label_theirscore", 12)->setText(QStringLiteral("0"));
  for (int n = 3; n <= 8; ++n) numbered("label_length", n)->setText(QStringLiteral("0"));
  viewDefault();
}

void ClockCards::viewDefault() {
  QLabel* title = find("label_name2");
  // A spectator follows seat 1, and the title names its player.
  viewedSeat_ = game_.state.isSeat(game_.state.ownSlot) ? game_.state.ownSlot : 1;
  title->setText(cardTitle(viewedSeat_));
  title->setProperty("tag", viewedSeat_);
}

void ClockCards::startthegame(std::string_view fields) {
  // Each lookup is null-checked, so a widget missing from the board is skipped here rather than
  // failing.
  for (const char* name : {"panel_finishround", "image_getready", "image_arrow", "button_shuffle",
                           "button_clear", "button_submit", "button_start", "button_start2",
                           "panel_winner"})
    if (auto* w = board_->findChild<QWidget*>(QString::fromLatin1(name))) w->hide();
  if (game_.hooks.unwatch) game_.hooks.unwatch();
  clearall();
  game_.state.matchRunning = true;
  // The fields are, in order: the starter's name, the turn seconds, the computer-players flag and
  // the simultaneous flag ("1" means on).
  wire::FieldReader r(fields);
  std::string starter(r.field());
  auto seconds = r.number();
  game_.state.computerPlayers = std::string(r.field());
  bool simultaneous = r.field() == "1";
  const ClientState& s = game_.state;
  // "You" is announced only when the own slot is a seat and its shown name equals the starter;
  // spectators and other players see the starter's name.
  if (!s.isSeat(s.ownSlot) || seatName(s.ownSlot) != fromBytes(starter))
    game_.systemLine(starter + " has started a game.");
  else
    game_.systemLine("You have started a game.");
  game_.state.simultaneous = simultaneous;
  if (simultaneous) game_.systemLine("Everyone will play at the same time.");
  // A missing or unparsable seconds field becomes 60.
  setTurnLength(seconds.value_or(60));
  seatRezu();
}

void ClockCards::seatRezu() {
  // Acts only when the flag is exactly "1" and seat 2 still shows the waiting text.
  if (game_.state.computerPlayers != "1" || seatName(2) != SeatRows::kWaiting) return;
  game_.seats.nameLabel(2)->setText(SeatRows::defaultName(2));
  // The computer's seat is a seat at the table like any other.
  game_.seats.nameLabel(2)->show();
  game_.seats.control("label_score", 2)->show();
}

void ClockCards::getnextplayer(std::string_view fields) {
  wire::FieldReader r(fields);
  auto seat = r.number();
  auto round = r.number();
  // When either field is missing, the whole message is dropped and nothing is cleared.
  if (!seat || !round) return;
  for (int s = 1; s <= 4; ++s) {
    game_.seats.control("label_bonus", s)->clear();
    if (auto* list = board_->findChild<QListWidget*>(QStringLiteral("listbox_words%1").arg(s)))
      list->clear();
  }
  rack_.hideCup();
  for (const char* name : {"panel_finishround", "image_arrow", "image_getready"})
    if (auto* w = board_->findChild<QWidget*>(QString::fromLatin1(name))) w->hide();
  game_.state.bonusSound = false;
  // Nobody's turn is active during the get-ready countdown.
  game_.state.activeSeat = 0;

  // turntimeTimer reads nextSeat when the countdown ends and makes it the active seat.
  game_.state.nextSeat = *seat;
  setRound(*round);
  pointAt(*seat);
  // A hovered_ of 0 hides every checkmark.
  hovered_ = 0;
  fixcheckmarks();
  rack_.blankDice();
  // updatescore increments the tag and copies it to the text, so both have to be reset together.
  for (int n = 3; n <= 8; ++n) {
    numbered("label_length", n)->setProperty("tag", 0);
    numbered("label_length", n)->setText(QStringLiteral("0"));
  }
  for (int s = 1; s <= 4; ++s) {
    numbered("label_finishcat", s)->clear();
    numbered("label_finishscore", s)->clear();
  }
  rack_.hideThrowMarks();
  rack_.setNotRolled(true);
  words_->clear();
  find("label_wordcount")->setText(QStringLiteral("Word Count: 0"));
  fillTurnCard(*seat);

  if (*seat == game_.state.ownSlot) {
    showGetReady();
    setStatus(QStringLiteral("You are up next!"));
    game_.sound("getready");
  } else {
    setStatus(seatName(*seat) + QStringLiteral(" is up next."));
  }
  // Stopping before starting restarts the timer from scratch, with the get-ready phase lasting 5
  // seconds.
  turntime_.stop();
  phase_ = kPhaseGetReady;
  secondsLeft_ = kGetReadySeconds;
  turntime_.start();
}

void ClockCards::endClock() {
  turntime_.stop();
  find("label_timer")->clear();
  find("image_timer")->hide();
}

void ClockCards::showTime(int t) {
  QLabel* text = find("label_timer");
  QLabel* bar = find("image_timer");
  if (t <= 0) {
    text->setText(QStringLiteral("Time: 0:00"));
    bar->hide();
    return;
  }
  // The width is capped at kBarWidth; with a 60 s turn (step 3), t = 45 gives 135 px.
  bar->resize(std::min(kBarWidth, barStep_ * t), bar->height());
  bar->setVisible(bar->width() > 0);
  setColour(text, t >= 20 ? kBlack : kDarkRed);
  // Minutes, then seconds padded to two digits, so 65 reads "Time: 1:05".
  text->setText(QStringLiteral("Time: %1:%2").arg(t / 60).arg(t % 60, 2, 10, QLatin1Char('0')));
}

void ClockCards::turntimeTimer() {
  // The count is decremented before it is tested, so a 5-second get-ready shows 4, 3, 2 and 1, and
  // the tick that reaches 0 starts the turn.
  int t = --secondsLeft_;
  if (phase_ == kPhaseGetReady && t <= 0) {
    find("image_getready")->hide();
    turntime_.stop();
    phase_ = kPhaseTurn;
    // The turn starts from its full length and makes the waiting seat the active one.
    secondsLeft_ = turnLength_;
    int seat = game_.state.nextSeat;
    game_.state.activeSeat = seat;
    setTurnCardSeat(seat);
    if (seat == game_.state.ownSlot) {
      setStatus(QStringLiteral("Your Turn."));
      rack_.setTypingTag(1);
      rack_.settyping();  // the own turn always starts with keys playing the game
      // A turnSound of 1 selects "turnnew"; any other value selects "turn".
      game_.sound(game_.state.turnSound == 1 ? "turnnew" : "turn");
      rack_.showCup();
      for (const char* name : {"button_shuffle", "button_clear"})
        board_->findChild<QWidget*>(QString::fromLatin1(name))->show();
    } else {
      setStatus(seatName(seat) + QStringLiteral("'s turn."));
    }
    // The new period shows its full length at once, not the last second
    // of the countdown before it.
    showTime(secondsLeft_);
    turntime_.start();
    return;
  }
  if (t > 0) {
    // The warning sounds at 20 and 15 seconds, and on every second from 10 down unless phase_ is
    // 1.
    if (t == 20 || t == 15 || (t <= 10 && phase_ != 1)) game_.sound("time");
    showTime(t);
    return;
  }
  // At or below zero, the count is clamped to 0 and 0:00 is shown; the timer is not stopped, so
  // later ticks land here again.
  secondsLeft_ = 0;
  showTime(0);
}

// ---------------------------------------------------------------------------
// Category choice

void ClockCards::choosecat(std::string_view fields) {
  wire::FieldReader r(fields);
  auto seat = r.number();
  if (!seat) return;
  for (const char* name : {"button_shuffle", "button_clear", "button_submit"})
    board_->findChild<QWidget*>(QString::fromLatin1(name))->hide();
  rack_.hideCup();
  // Clearing activeSeat ends the typing turn while a category is chosen.
  game_.state.activeSeat = 0;
  setTurnCardSeat(*seat);
  if (*seat == game_.state.ownSlot) {
    setStatus(QStringLiteral("Choose a Category"));
    find("image_arrow")->show();
    find("image_arrow")->raise();
  } else if (*seat != 0) {
    setStatus(seatName(*seat) + QStringLiteral(" is choosing a category."));
  } else {
    setStatus(QStringLiteral("Please wait while others choose a Category"));
  }
  turntime_.stop();
  // The choice gets a 15-second countdown, shown in full at once; phase_ is left as it was.
  secondsLeft_ = kChooseSeconds;
  showTime(secondsLeft_);
  turntime_.start();
  game_.sound("choosecat");
}

void ClockCards::box_select1Click(int category) {
  find("image_arrow")->hide();
  // The arrow hides on any click, but a choice is sent only from the own turn card when not
  // watching; GameContext::send also requires being logged in.
  if (turnCardSeat_ == game_.state.ownSlot && !game_.watching())
    game_.send(wire::choosecata(game_.state.ownSlot, category));
}

void ClockCards::fixcheckmarks() {
  // Shows only the checkmark of hovered_, so 0 hides them all.
  for (int k = 1; k <= 10; ++k) numbered("image_checkmark", k)->setVisible(k == hovered_);
}

void ClockCards::box_select1MouseMove(int category) {
  if (turnCardSeat_ != game_.state.ownSlot || game_.watching()) return;
  // Only categories marked "y" by fillTurnCard can be hovered, and a repeat hover of the same
  // category redraws nothing.
  if (numbered("label_turnscore", category)->property("hint").toString() != "y") return;
  if (hovered_ == category) return;
  hovered_ = category;
  fixcheckmarks();
}

// Leaving the card area clears the own hover.
void ClockCards::Image3MouseMove() {
  if (turnCardSeat_ != game_.state.ownSlot || game_.watching() || hovered_ == 0) return;
  hovered_ = 0;
  fixcheckmarks();
}

void ClockCards::hisscore(std::string_view fields) {
  wire::FieldReader r(fields);
  auto seat = r.number(), total = r.number(), category = r.number(), points = r.number();
  // The fields are seat, total, category and points; a missing field, a non-seat or a category
  // outside 1..10 drops the message.
  if (!seat || !total || !category || !points || !game_.state.isSeat(*seat) || *category < 1 ||
      *category > 10)
    return;
  QLabel* score = game_.seats.control("label_score", *seat);
  score->setText(QString::number(*total));
  entry(*seat, *category) = *points;
  bool own = *seat == game_.state.ownSlot;
  // For the own seat, the choice controls go and every hint becomes "n", so hovering can no longer
  // pick a category.
  if (own) {
    setStatus(QStringLiteral("Please Wait.."));
    for (const char* name : {"image_arrow", "button_shuffle", "button_clear", "button_submit"})
      board_->findChild<QWidget*>(QString::fromLatin1(name))->hide();
    game_.state.activeSeat = 0;
    rack_.hideCup();
    for (int k = 1; k <= 10; ++k) numbered("label_turnscore", k)->setProperty("hint", "n");
  }
  // The bonus label shows only positive points.
  if (*points > 0) game_.seats.control("label_bonus", *seat)->setText(QStringLiteral("+%1").arg(*points));
  numbered("label_finishcat", *seat)->setText(QString::fromLatin1(categoryName(*category)));
  numbered("label_finishscore", *seat)->setText(QStringLiteral("%1 points").arg(*points));
  // In simultaneous play, other seats' scores leave the turn card alone; the own seat's score
  // always redraws it, in black with open entries blank.
  bool showOnCard = !game_.state.simultaneous || own;
  if (showOnCard) {
    setStatus(QStringLiteral("Please Wait.."));
    // The checkmark moves to the category just scored.
    hovered_ = *category;
    fixcheckmarks();
    for (int k = 1; k <= 10; ++k) {
      int e = entry(*seat, k);
      setValue(k, e == kOpen ? QString() : QString::number(e), kBlack, 10);
    }
  }
  bool ok = false;
  // The stored total is taken from the label's text, not from the message, and only when that text
  // parses as an integer.
  int shown = score->text().toInt(&ok);
  if (ok) entry(*seat, 12) = shown;
  showViewed(*seat, *category, QString::number(*points));
  showViewed(*seat, 12, score->text());
  if (showOnCard) game_.sound("clickcat");
}

// ---------------------------------------------------------------------------
// Words of the turn

void ClockCards::clearOthersWord(int seat) {
  // The own seat's word stays as it is; for any other seat the rack's word is cleared.
  if (seat != game_.state.ownSlot) rack_.clearword();
}

void ClockCards::updatescore(std::string_view fields) {
  wire::FieldReader r(fields);
  auto seat = r.number();
  if (!seat) return;
  // After the seat come the word and a list of category/value pairs.
  QString word = fromBytes(r.field()).toUpper();
  words_->addItem(word);
  find("label_wordcount")->setText(QStringLiteral("Word Count: %1").arg(words_->count()));
  setStatus(seatName(*seat) + QStringLiteral(" : ") + word);
  // Only words of 3..8 letters are tallied; for example "QUARTZ" has size 6 and raises
  // label_length6 by one.
  if (word.size() >= 3 && word.size() <= 8) {
    QLabel* count = numbered("label_length", static_cast<int>(word.size()));
    int n = count->property("tag").toInt() + 1;
    count->setProperty("tag", n);
    count->setText(QString::number(n));
  }
  r.beginList();
  while (r.moreInList()) {
    std::string_view category = r.field();
    std::string_view value = r.field();
    auto k = wire::parseInt(category);
    // Pairs with category "0", or outside 1..10, are skipped; the values are shown as raw text and
    // are not stored in cards_.
    if (category == "0" || !k || *k < 1 || *k > 10) continue;
    numbered("label_turnscore", *k)->setText(fromBytes(value));
  }
  clearOthersWord(*seat);
  // The goodword sound is skipped once after extrabonus sets bonusSound; clearing the flag lets
  // the next word play it again.
  if (!game_.state.bonusSound) game_.sound("goodword");
  game_.state.bonusSound = false;
}

void ClockCards::invalidword(std::string_view fields) {
  wire::FieldReader r(fields);
  auto seat = r.number();
  std::string_view reason = r.field();
  QString word = fromBytes(r.field()).toUpper();
  // The reason and word are read before the seat check; a reason other than "1" or "2" leaves the
  // status as it is, but the rack is still cleared and the sound still plays.
  if (!seat) return;
  if (reason == "1") setStatus(QStringLiteral("Invalid Word - ") + word);
  if (reason == "2") setStatus(QStringLiteral("Already Created - ") + word);
  clearOthersWord(*seat);
  game_.sound("badword");
}

void ClockCards::extrabonus(std::string_view fields) {
  wire::FieldReader r(fields);
  auto seat = r.number(), score = r.number(), total = r.number();
  if (!seat || !score || !total || !game_.state.isSeat(*seat)) return;
  // The bonus score goes into category 10's entry, not the end-bonus entry 11.
  entry(*seat, 10) = *score;
  game_.seats.control("label_score", *seat)->setText(QString::number(*total));
  // The turn card shows the bonus score only while that seat is the active one.
  if (*seat == game_.state.activeSeat) numbered("label_turnscore", 10)->setText(QString::number(*score));
  showViewed(*seat, 10, QString::number(*score));
  showViewed(*seat, 12, QString::number(*total));
  game_.state.bonusSound = true;
  game_.sound("bonus");
}

// ---------------------------------------------------------------------------
// The viewed card

void ClockCards::showViewed(int seat, int k, const QString& text) {
  // Text for any other seat is ignored, so only the viewed card changes.
  if (seat == viewedSeat_) numbered("label_theirscore", k)->setText(text);
}

void ClockCards::viewCard(int seat) {
  if (!game_.state.isSeat(seat)) return;
  viewedSeat_ = seat;
  QLabel* title = find("label_name2");
  title->setProperty("tag", seat);
  title->setText(cardTitle(seat));
  // The total is copied from the seat row's score label; entries 1..11 come from cards_, with open
  // ones blank.
  numbered("label_theirscore", 12)->setText(game_.seats.control("label_score", seat)->text());
  for (int k = 1; k <= 11; ++k) {
    int e = entry(seat, k);
    numbered("label_theirscore", k)->setText(e == kOpen ? QString() : QString::number(e));
  }
}

}  // namespace quillax
