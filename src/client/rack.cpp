/*
 * Builds and drives the letter tray: ten die labels on one panel, the animated dice cup with three
 * throw marks, the Submit, Shuffle and Clear buttons and the typing check box. Host messages set
 * each die's face and mirror another seat's picks. Mouse events reach the handlers through
 * eventFilter, and keys reach them through FormShortCut. A word is the ordered die numbers in
 * places_, counted by length_, with used_ marking those dice; missing_ counts typed letters that
 * no free die could take. layout_ picks where dice rest, where 0 means the custom spots kept in
 * the shared match state, which saveposarray writes after a right-button drag.
 */
#include "rack.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <cstdlib>

#include "net/app_error.h"
#include "net/wire.h"
#include "ui/dice_pictures.h"
#include "ui/flat_button.h"
#include "ui/picture_check.h"
#include "ui/pictures.h"

namespace quillax {

namespace {

// The built-in layouts live with the match state, which starts the custom
// layout from layout 1.
static_assert(Rack::kLayouts == kBuiltInLayouts && Rack::kDice == 10);

constexpr int kRackWidth = 429;
constexpr int kRackHeight = 247;

// Picks a built-in layout from 1 to kLayouts: a rand() result of 13 gives 13 % 7 = 6, which is
// layout 7.
int randomLayout() { return 1 + std::rand() % Rack::kLayouts; }

}  // namespace

// The table is read from index zero, so layout 1, die 1 is its first entry, holding top then left.
// Neither argument is checked, so callers keep layout within 1..kLayouts and die within 1..kDice.
Rack::Spot Rack::builtInSpot(int layout, int die) {
  const int* s = kLayoutTable[layout - 1][die - 1];
  return {s[0], s[1]};
}

Rack::Rack(GameContext& game, QWidget* board) : QObject(board), game_(game), cupTimer_(this) {
  rack_ = new QWidget(board);
  rack_->setObjectName("panel_letters");
  rack_->setGeometry(172, 48, kRackWidth, kRackHeight);
  image12_ = new QLabel(rack_);
  image12_->setObjectName("Image12");
  image12_->setPixmap(ui::rackPicture(kRackWidth, kRackHeight));
  image12_->setGeometry(0, 0, kRackWidth, kRackHeight);
  // Mouse tracking lets moves with no button held reach eventFilter, which is how it notices a
  // drag whose release went elsewhere.
  image12_->setMouseTracking(true);
  image12_->installEventFilter(this);

  for (int d = 1; d <= kDice; ++d) {
    auto* die = new QLabel(rack_);
    die->setObjectName(QStringLiteral("letter_%1").arg(d));
    // The tag is how eventFilter tells which die was touched. Dice start at layout 1's spots,
    // matching layout_'s starting value.
    die->setProperty("tag", d);
    die->resize(ui::kDieSize, ui::kDieSize);
    die->setMouseTracking(true);
    die->installEventFilter(this);
    dice_[d - 1] = die;
    moveTo(d, builtInSpot(1, d));
  }

  cup_ = new QLabel(rack_);
  cup_->setObjectName("image_cup");
  cup_->setGeometry(kRackWidth - ui::kCupSize - 6, 194, ui::kCupSize, ui::kCupSize);
  cup_->setPixmap(ui::cupFrames()[0]);
  cup_->setCursor(Qt::PointingHandCursor);
  cup_->setToolTip(QStringLiteral("Roll the dice"));
  // The cup carries tag 1 like die 1, but eventFilter tests for the cup before it reads tags, so
  // the cup is never taken for a die. Here the tag mirrors the not-rolled mark.
  cup_->setProperty("tag", 1);
  cup_->installEventFilter(this);
  cup_->hide();
  cupTimer_.setObjectName("cuptimer");
  cupTimer_.setInterval(kCupFrameMs);
  connect(&cupTimer_, &QTimer::timeout, this, [this] { cupTick(); });

  for (int n = 1; n <= 3; ++n) {
    auto* mark = new QLabel(rack_);
    mark->setObjectName(QStringLiteral("image_rolls%1").arg(n));
    mark->setPixmap(ui::throwMarkPicture());
    // The marks step 13 pixels from 46 short of the right edge: x is 383, 396 and 409 for throws
    // 1, 2 and 3.
    mark->setGeometry(kRackWidth - 46 + (n - 1) * 13, 236, 11, 11);
    mark->setToolTip(QStringLiteral("Roll %1 made").arg(n));
    mark->hide();
    throwMarks_[n - 1] = mark;
  }

  struct ButtonSpec {
    const char* name;
    const char* text;
    int left;
    void (Rack::*click)();
  };
  const ButtonSpec buttons[] = {{"button_submit", "Submit", 172, &Rack::button_submitClick},
                                {"button_shuffle", "Shuffle", 260, &Rack::button_shuffleClick},
                                {"button_clear", "Clear", 348, &Rack::button_clearClick}};
  for (const auto& b : buttons) {
    auto* button = new ui::FlatButton(QString::fromLatin1(b.text), board);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setGeometry(b.left, 301, 84, 28);
    button->setFocusPolicy(Qt::NoFocus);  // Enter and space belong to the game
    button->hide();
    auto click = b.click;
    // The member pointer is copied into the lambda because the spec array ends with the
    // constructor.
    connect(button, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
    // submit_ keeps the first button, Submit, which adddie and takeBack show and hide. Shuffle and
    // Clear are found again by object name.
    if (!submit_) submit_ = button;
  }

  typing_ = new ui::PictureCheckBox(board);
  typing_->setObjectName("checkbox_typing");
  typing_->move(478, 305);
  connect(typing_, &ui::PictureCheckBox::clicked, this, [this] { checkbox_typingClick(); });
  auto* caption = new QLabel(QStringLiteral("Type In Chat"), board);
  caption->setObjectName("label_typing");
  caption->setGeometry(502, 301, 98, 28);
  caption->setCursor(Qt::PointingHandCursor);
  // The caption has no click of its own. eventFilter matches its object name and toggles typing on
  // release, the same as the box does.
  caption->installEventFilter(this);
}

// ---------------------------------------------------------------------------
// Dice and the word row

Rack::Spot Rack::rackSpot(int die) const {
  // Custom spots come from the shared state arrays, so a die sent back from the word row lands
  // where the player last dragged it.
  if (layout_ == 0) return {game_.state.customTop[die - 1], game_.state.customLeft[die - 1]};
  return builtInSpot(layout_, die);
}

void Rack::moveTo(int die, Spot spot) { dice_[die - 1]->move(spot.left, spot.top); }

void Rack::placeDie(int die, int face) {
  faces_[die - 1] = face;
  used_[die - 1] = false;
  QLabel* label = dice_[die - 1];
  label->clear();
  moveTo(die, rackSpot(die));
  // Face 0 leaves the die blank; any other face indexes the letter pictures directly.
  if (face != 0) label->setPixmap(ui::letterFaces()[face]);
}

void Rack::blankDice() {
  for (QLabel* d : dice_) d->clear();
}

void Rack::hideThrowMarks() {
  for (QLabel* m : throwMarks_) m->hide();
}

void Rack::showCup() {
  cup_->show();
  cup_->raise();
  cupTimer_.start();
}

void Rack::setNotRolled(bool on) {
  notRolled_ = on;
  cup_->setProperty("tag", on ? 1 : 0);
}

void Rack::hideCup() {
  cup_->hide();
  cupTimer_.stop();
}

void Rack::cupTick() {
  // The frame number wraps, so the cup loops through kCupFrames pictures for as long as the timer
  // runs.
  cupFrame_ = (cupFrame_ + 1) % ui::kCupFrames;
  cup_->setPixmap(ui::cupFrames()[cupFrame_]);
}

// Reads the seat that threw, the throw number and then die and face pairs. The layout is chosen
// before any die is placed, because placeDie moves each die to rackSpot of the current layout. For
// this client's own seat the dice count as rolled, and the cup comes back after throws 1 and 2 but
// not after 3. A bad pair stops the handler there, with the word row and the sound left as they
// were.
void Rack::theletters(std::string_view fields) {
  wire::FieldReader r(fields);
  auto seat = r.number();
  auto throwNumber = r.number();
  if (!seat || !throwNumber) return;
  layout_ = game_.state.useCustomLayout ? 0 : randomLayout();
  // Marks are only turned on here; hideThrowMarks turns them off. A throw number outside 1..3
  // shows none.
  if (*throwNumber >= 1 && *throwNumber <= 3) throwMarks_[*throwNumber - 1]->show();
  if (*seat == game_.state.ownSlot) {
    setNotRolled(false);
    if (*throwNumber < 3) showCup();
  }
  r.beginList();
  while (r.moreInList()) {
    auto die = r.number();
    auto code = r.number();
    if (!die || !code || *die < 1 || *die > kDice) return;
    placeDie(*die, *code);
  }
  places_.fill(0);
  length_ = 0;
  missing_ = 0;
  game_.sound("dice");
}

// Appends a die at the next place, counting from 1. With two dice placed, the third goes to place
// 3 at left wordLeft(3) = 98, and Submit appears because three letters make a word. A full row
// ignores the die. In turn-by-turn play each pick is sent so the other seats mirror it; in
// simultaneous play picks stay local until the word is submitted.
void Rack::adddie(int die) {
  if (length_ >= kPlaces) return;
  int p = ++length_;
  places_[p - 1] = die;
  used_[die - 1] = true;
  moveTo(die, {kWordTop, wordLeft(p)});
  dice_[die - 1]->raise();
  if (length_ > 2) submit_->show();
  if (!game_.state.simultaneous) game_.send(wire::clickletter(game_.state.ownSlot, die, p));
  game_.sound("puttile");
}

// Takes back only the die placed last. Callers make sure length_ is above zero first.
void Rack::takeBack() {
  int p = length_;
  int die = places_[p - 1];
  places_[p - 1] = 0;
  length_ = p - 1;
  used_[die - 1] = false;
  moveTo(die, rackSpot(die));
  if (!game_.state.simultaneous) game_.send(wire::unclickletter(game_.state.ownSlot, die, p));
  if (length_ < 3) submit_->hide();
  game_.sound("unclick");
}

// Walks every place instead of stopping at length_, so places that clickletter filled for another
// seat, which leaves length_ alone, are cleared too. Nothing is sent; button_clearClick adds that
// step.
void Rack::clearword() {
  for (int p = 1; p <= kPlaces; ++p) {
    int die = places_[p - 1];
    if (die == 0) continue;
    used_[die - 1] = false;
    moveTo(die, rackSpot(die));
    places_[p - 1] = 0;
  }
  length_ = 0;
  missing_ = 0;
}

// Returns the lowest-numbered die that shows the code and is not yet in the row, or 0 when there
// is none. Codes run from 1 for A to 26 for Z.
int Rack::checkforletter(int code) const {
  for (int d = 1; d <= kDice; ++d)
    if (faces_[d - 1] == code && !used_[d - 1]) return d;
  return 0;
}

// ---------------------------------------------------------------------------
// The player's actions

void Rack::image_cupMouseUp() {
  // The cup hides at once, so it takes no second click before the host answers. theletters shows
  // it again while throws remain.
  if (!game_.ownTurn()) return;
  hideCup();
  game_.send(wire::throw_(game_.state.ownSlot));
}

// Clicking the die placed last takes it back, with either button. Any other die already in the row
// is ignored, and the right button never adds a die because it is used for dragging.
void Rack::letter_10MouseUp(int die, Qt::MouseButton button) {
  if (!mayPick()) return;
  if (length_ > 0 && places_[length_ - 1] == die) {
    takeBack();
    return;
  }
  if (used_[die - 1]) return;
  if (button == Qt::RightButton) return;
  adddie(die);
}

// The row is cleared locally first. Only in turn-by-turn play is the host told, so that the other
// seats clear too.
void Rack::button_clearClick() {
  clearword();
  if (!game_.state.simultaneous) game_.send(wire::clearthem(game_.state.ownSlot));
}

// The word goes out as die numbers in place order, with empty places skipped, and the row is
// emptied before the send.
void Rack::pressenter() {
  if (!mayPick()) return;
  if (missing_ > 0) {
    // The word typed is not the word in the row: sending the row would
    // submit a word the player never meant ("BECAM" for "became").
    refuse(missingText());
    button_clearClick();
    return;
  }
  if (length_ < 3) {
    refuse(QStringLiteral("A word needs at least three letters."));
    return;
  }
  std::vector<int> word;
  for (int d : places_)
    if (d != 0) word.push_back(d);
  clearword();
  game_.send(wire::submit(game_.state.ownSlot, word));
}

// Picks a built-in layout other than the current one, or any layout when the current one is
// custom; a draw of 3 under layout 3 is drawn again. Only dice off the word row, those not at
// kWordTop, move. Under the custom layout, layout_ returns to 0 afterwards, so the shuffle changes
// only what is shown: the next die taken back returns to its custom spot.
void Rack::shufflethem() {
  if (!game_.ownTurn() || !rolled()) return;
  int next = randomLayout();
  if (layout_ != 0)
    while (next == layout_) next = randomLayout();
  layout_ = next;
  for (int d = 1; d <= kDice; ++d)
    if (dice_[d - 1]->y() != kWordTop) moveTo(d, builtInSpot(layout_, d));
  if (game_.state.useCustomLayout) layout_ = 0;
  game_.sound("shuffle");
}

void Rack::refuse(const QString& why) {
  game_.sound("badword");
  // The status line is looked up by name on the board. Without it, only the sound plays.
  if (auto* status = rack_->parentWidget()->findChild<QLabel*>("label_status")) status->setText(why);
}

QString Rack::missingText() const {
  // missingCode_ 1 is A, so code 5 reads "There is no E left on the rack."
  return QStringLiteral("There is no %1 left on the rack.").arg(QChar(u'A' + missingCode_ - 1));
}

int Rack::typingMode() const { return typing_->tag(); }
void Rack::setTypingTag(int tag) {
  typing_->setTag(tag);
  applyTyping();
}

// Toggles the check box tag between 1 and 0, then moves focus to match.
void Rack::settyping() { setTypingTag(typing_->tag() == 1 ? 0 : 1); }

void Rack::applyTyping() {
  // With no hook, or no widget returned, the focus stays where it is.
  QWidget* line = game_.hooks.chatLine ? game_.hooks.chatLine() : nullptr;
  if (!line) return;
  // focusWidget(), not hasFocus(): the window may be inactive just now, and
  // it gives the keys to its focus widget when it is active again.
  if (typingMode() == 1)
    line->setFocus(Qt::OtherFocusReason);
  else if (line->window()->focusWidget() == line)
    rack_->setFocus(Qt::OtherFocusReason);  // the typed line stays in the edit
}

// actionKeys holds throw at index 0, shuffle at 1, submit at 2, clear at 3 and typing at 4. The
// typing key is tested first so it works while typing, when every other key is left to the chat
// line. Throwing needs only the turn; every later key needs the dice rolled. Action keys are
// checked before letters, so a letter bound to an action never reaches the word.
bool Rack::FormShortCut(int key) {
  const auto& keys = game_.state.actionKeys;
  if (key < 0) return false;
  if (key == keys[4]) {
    settyping();
    return true;
  }
  if (typingMode() == 1) return false;
  if (!game_.ownTurn() || game_.watching()) return false;
  if (key == keys[0]) {
    hideCup();
    game_.send(wire::throw_(game_.state.ownSlot));
    return true;
  }
  if (!rolled()) return false;
  if (key == keys[2]) {
    pressenter();
    return true;
  }
  // Key 8 first undoes letters that found no die, and only when none are left does it take a die
  // off the row.
  if (key == 8) {
    if (missing_ > 0)
      --missing_;  // a letter that never reached the row
    else if (length_ > 0)
      takeBack();
    return true;
  }
  if (key == keys[3]) {
    button_clearClick();
    return true;
  }
  if (key == keys[1]) {
    shufflethem();
    return true;
  }
  // Letters A to Z arrive as 65 to 90 and become codes 1 to 26. Typing E (69) with no free E sets
  // missing_ to 1 and missingCode_ to 5 and shows the refusal. Each later letter adds to missing_
  // until key 8 brings it back to 0. A full row swallows letters.
  if (key >= 65 && key <= 90) {
    if (missing_ > 0) {
      ++missing_;  // the word is refused already; its rest waits with it
      return true;
    }
    if (length_ >= kPlaces) return true;
    if (int die = checkforletter(key - 64)) {
      adddie(die);
    } else {
      missing_ = 1;
      missingCode_ = key - 64;
      refuse(missingText());
    }
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Mirrored moves of the player whose turn it is

void Rack::clickletter(std::string_view fields) {
  wire::FieldReader r(fields);
  auto seat = r.number(), die = r.number(), place = r.number();
  if (!seat || !die || !place || *die < 1 || *die > kDice || *place < 1 || *place > kPlaces) return;
  moveTo(*die, {kWordTop, wordLeft(*place)});
  dice_[*die - 1]->raise();
  if (*seat == game_.state.ownSlot) return;
  places_[*place - 1] = *die;
  game_.sound("puttile");
}

// Works as clickletter does: this client's own echo only moves the die, while another seat's
// message also empties the place.
void Rack::unclickletter(std::string_view fields) {
  wire::FieldReader r(fields);
  auto seat = r.number(), die = r.number(), place = r.number();
  if (!seat || !die || !place || *die < 1 || *die > kDice || *place < 1 || *place > kPlaces) return;
  moveTo(*die, rackSpot(*die));
  if (*seat == game_.state.ownSlot) return;
  places_[*place - 1] = 0;
  game_.sound("unclick");
}

// This client's own echo is ignored because button_clearClick already cleared the row. A message
// without a readable seat clears nothing.
void Rack::clearthem(std::string_view fields) {
  wire::FieldReader r(fields);
  auto seat = r.number();
  if (seat && *seat != game_.state.ownSlot) clearword();
}

// ---------------------------------------------------------------------------
// Arranging the dice by hand

void Rack::letter_9MouseDown(int die, Qt::MouseButton button) {
  if (!game_.ownTurn() || game_.watching()) {
    dragged_ = 0;
    return;
  }
  if (button != Qt::RightButton) return;
  dragged_ = die;
  dragMoved_ = false;
  QLabel* d = dice_[die - 1];
  d->move(d->x() + 4, d->y() + 4);
  d->raise();
}

// The pointer is in the coordinates of the die getting the moves, so adding that die's position
// converts it to tray coordinates. With that die at (100, 50) and the pointer at (10, 12), the
// dragged die moves to (114, 66), keeping the 4 pixel lift.
void Rack::letter_3MouseMove(int die, QPoint pointer) {
  if (!game_.ownTurn() || game_.watching()) {
    dragged_ = 0;
    return;
  }
  if (dragged_ == 0) return;
  QLabel* under = dice_[die - 1];
  dice_[dragged_ - 1]->move(pointer.x() + under->x() + 4, pointer.y() + under->y() + 4);
  dragMoved_ = true;
}

void Rack::drop() {
  dragged_ = 0;
  saveposarray();
}

void Rack::Image12MouseMove(QPoint at) {
  if (!game_.ownTurn() || game_.watching()) {
    dragged_ = 0;
    return;
  }
  if (dragged_ == 0) return;
  QLabel* d = dice_[dragged_ - 1];
  // The tray's edges: a die let go past one comes to rest just inside it.
  if (at.y() >= 196) {
    // The rest values 150, 382 and 4 all lie inside the bounds that saveposarray keeps, so a die
    // stopped at an edge is saved there.
    d->move(d->x(), 150);
    drop();
  } else if (at.x() >= 423) {
    d->move(382, d->y());
    drop();
  } else if (at.y() <= 0) {
    d->move(d->x(), 4);
    drop();
  } else if (at.x() > 0) {
    d->move(at.x() + 4, at.y() + 4);
    dragMoved_ = true;
  } else {
    d->move(4, d->y());
    drop();
  }
}

// Callers make sure dragged_ is nonzero. drop saves every loose die, not only the dragged one.
void Rack::endDrag() {
  QLabel* d = dice_[dragged_ - 1];
  if (dragMoved_) {
    drop();
    return;
  }
  d->move(d->x() - 4, d->y() - 4);
  dragged_ = 0;
}

// A right-button release on the bare tray with no drag submits the word. With a drag still marked,
// the spots are saved instead. Any release ends the drag mark.
void Rack::Image12MouseUp(Qt::MouseButton button) {
  if (game_.ownTurn() && !game_.watching() && button == Qt::RightButton) {
    if (dragged_ == 0) {
      pressenter();
      return;
    }
    saveposarray();
  }
  dragged_ = 0;
}

// A die is kept only at 1..191 from the top and 1..385 from the left; a die outside keeps its last
// saved spot. layout_ becomes 0 even while the custom layout is off, so dice sent back from the
// word row go to the saved spots until the next throw picks a layout.
void Rack::saveposarray() {
  // Only dice lying loose on the tray are kept; the word row is never saved.
  for (int d = 1; d <= kDice; ++d) {
    QLabel* die = dice_[d - 1];
    if (die->y() >= 1 && die->y() <= 191 && die->x() >= 1 && die->x() <= 385) {
      game_.state.customTop[d - 1] = die->y();
      game_.state.customLeft[d - 1] = die->x();
    }
  }
  layout_ = 0;
  // With an empty hook, the spots change only in memory.
  if (game_.hooks.saveSettings) game_.hooks.saveSettings();
}

// Turning custom on takes the dice's current spots as the layout. Turning it off keeps the saved
// spots for later use and only writes the setting.
void Rack::UseCustomLetterPositioning1Click() {
  game_.state.useCustomLayout = !game_.state.useCustomLayout;
  if (game_.state.useCustomLayout) {
    saveposarray();  // writes the settings too
    return;
  }
  if (game_.hooks.saveSettings) game_.hooks.saveSettings();
}

// ---------------------------------------------------------------------------
// Mouse events of the dice, the cup, the tray and the typing caption

bool Rack::eventFilter(QObject* watched, QEvent* event) {
  // Always returns false, so the watched widgets still handle every event themselves. The cup and
  // the tray are told apart by identity, the caption by its name and the dice by their tag
  // property.
  auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseMove)
    return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  QPoint at = mouse->position().toPoint();
  guarded([&] {
    // A drag ends when its button comes up, wherever the pointer is; the
    // release goes to the die that was pressed, so the tray may never see
    // it. A move without the button means its release went elsewhere.
    bool rightUp = type == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton;
    bool buttonGone = type == QEvent::MouseMove && !(mouse->buttons() & Qt::RightButton);
    if (dragged_ != 0 && (rightUp || buttonGone)) {
      bool moved = dragMoved_;
      endDrag();
      // A plain right click, pressed and released without moving, falls through to the pick below,
      // so on the die placed last it takes that die back.
      if (moved || buttonGone) return;  // only a plain right click goes on to pick
    }
    if (watched == cup_) {
      if (type == QEvent::MouseButtonRelease) image_cupMouseUp();
    } else if (watched == image12_) {
      if (type == QEvent::MouseMove) Image12MouseMove(at);
      if (type == QEvent::MouseButtonRelease) Image12MouseUp(mouse->button());
    } else if (watched->objectName() == QLatin1String("label_typing")) {
      if (type == QEvent::MouseButtonRelease) checkbox_typingClick();
    } else if (int die = watched->property("tag").toInt(); die >= 1 && die <= kDice) {
      // Widgets without a tag read as 0 and are skipped.
      if (type == QEvent::MouseButtonPress) letter_9MouseDown(die, mouse->button());
      if (type == QEvent::MouseMove) letter_3MouseMove(die, at);
      if (type == QEvent::MouseButtonRelease) letter_10MouseUp(die, mouse->button());
    }
  });
  return false;
}

}  // namespace quillax
