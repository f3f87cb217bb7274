// The controls of the clock and the two score cards, and their mouse events.
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

#include "client/clock_cards.h"
#include "client/rack.h"
#include "client/seat_rows.h"
#include "net/app_error.h"
#include "ui/dice_pictures.h"
#include "ui/flat_panel.h"
#include "ui/palette.h"
#include "ui/pictures.h"

namespace quillax {

namespace {

// Row k of both cards shows entry k-1.
const char* const kCaptions[10] = {"3 Letters",      "4 Letters", "5 Letters", "6 or 7 Letters",
                                   "Matching First", "3 Words",   "4 Words",   "5 Words",
                                   "Speed",          "YACHT"};

// The viewed card's hover help, one text per row: ten categories, then the
// end bonus.
const char* const kHints[11] = {
    "Score points for every three letter word you create.",
    "Four letter words score points.",
    "Create five letter words to score points.",
    "Six and Seven letter words score points;",
    "Create words with the same first letter to score.",
    "Create three words with increasing concecutive letter counts to score points.",
    "Create four words with increasing concecutive letter counts to score points.",
    "Create five words with increasing concecutive letter counts to score points.",
    "Score points for all the words you create this turn.",
    "Score for a 8 letter word.",
    "At the end of the game, receive points for all words that you created and that scored "
    "during the game."};

// Viewed-card rows are 14 px apart from y 26. The bonus row follows the ten category rows after a
// 3 px gap: 26 + 140 + 3 = 169, so Total sits at 183.
constexpr int kViewedRow = 14;
constexpr int kViewedTop = 26;
constexpr int kViewedBonusTop = kViewedTop + 10 * kViewedRow + 3;

// The label belongs to its parent and is found again by object name through findChild, so the
// names given here must stay as other code looks them up. Ink sets the WindowText colour.
QLabel* label(QWidget* parent, const QString& name, const QString& text, QRect at, int points,
              bool bold = false, const QColor& ink = ui::kInk) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setGeometry(at);
  QFont f(QStringLiteral("Arial"), points);
  f.setBold(bold);
  l->setFont(f);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, ink);
  l->setPalette(pal);
  return l;
}

// A card's title band holds a named title label on the left and a fixed
// caption on the right.
ui::FlatPanel* card(QWidget* board, const char* name, QRect at, const char* titleName,
                    const QString& caption) {
  // The title label takes the left half of the 22 px band and the caption the right half, less a 6
  // px margin. For a 159 px card, the caption starts at x 79 and is 73 px wide.
  auto* panel = new ui::FlatPanel(board);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setGeometry(at);
  panel->setTitle(QStringLiteral(" "));
  const QColor onBand(255, 250, 240);
  label(panel, QString::fromLatin1(titleName), QString(), QRect(6, 0, at.width() / 2, 22), 9, true,
        onBand);
  auto* right = label(panel, QString(), caption, QRect(at.width() / 2, 0, at.width() / 2 - 6, 22), 8,
                      false, onBand);
  right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return panel;
}

// A transparent area that reports the pointer moving over it.
QWidget* area(QWidget* parent, const QString& name, QRect at, QObject* filter, int tag = 0) {
  // Mouse tracking delivers moves with no button held. The tag property is read back by
  // eventFilter to tell which row was hit.
  auto* w = new QWidget(parent);
  w->setObjectName(name);
  w->setGeometry(at);
  w->setMouseTracking(true);
  w->setProperty("tag", tag);
  w->installEventFilter(filter);
  return w;
}

}  // namespace

// The builders run in order: clock, turn card, viewed card. Each score card starts with every
// entry at kOpen. The four seat name labels get this object as event filter, so their clicks reach
// eventFilter. The one-second timer's handler runs inside guarded.
ClockCards::ClockCards(GameContext& game, Rack& rack, QWidget* board)
    : QObject(board), game_(game), rack_(rack), board_(board), turntime_(this) {
  buildClock(board);
  buildTurnCard(board);
  buildViewedCard(board);
  for (auto& c : cards_) c.fill(kOpen);
  for (int seat = 1; seat <= 4; ++seat) {
    QLabel* name = game_.seats.nameLabel(seat);
    name->setCursor(Qt::PointingHandCursor);
    name->installEventFilter(this);
  }
  turntime_.setObjectName("turntime");
  turntime_.setInterval(1000);
  connect(&turntime_, &QTimer::timeout, this, [this] { guarded([this] { turntimeTimer(); }); });
  setTurnLength(60);
}

// The rack panel panel_letters must already be a child of board; the get-ready picture is centred
// inside it.
void ClockCards::buildClock(QWidget* board) {
  auto* turn = new QLabel(board);
  turn->setObjectName("image_Turn");
  turn->setPixmap(ui::turnArrowPicture());
  turn->setGeometry(3, 5, 16, 16);
  turn->hide();
  label(board, "label_status", QStringLiteral("Welcome to Quillax! "), QRect(174, 2, 300, 22), 10,
        true);
  auto* round = label(board, "label_round", QString(), QRect(480, 2, 120, 22), 10, true);
  round->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* trough = new QLabel(board);
  trough->setObjectName("image_timerback");
  trough->setPixmap(ui::clockTroughPicture(kBarWidth + 4, 14));
  // The trough is 4 px wider and taller than the bar, and the bar sits 2 px in, leaving a 2 px
  // rim.
  trough->setGeometry(174, 28, kBarWidth + 4, 14);
  auto* bar = new QLabel(board);
  bar->setObjectName("image_timer");
  bar->setGeometry(176, 30, kBarWidth, 10);
  bar->setStyleSheet(QStringLiteral("background: rgb(196, 120, 60); border-radius: 4px;"));
  bar->hide();
  label(board, "label_timer", QString(), QRect(410, 25, 80, 20), 10, true);

  QWidget* rack = board->findChild<QWidget*>("panel_letters");
  auto* ready = new QLabel(rack);
  ready->setObjectName("image_getready");
  ready->setPixmap(ui::getReadyPicture(220, 64));
  ready->setGeometry((rack->width() - 220) / 2, 60, 220, 64);
  ready->hide();
}

void ClockCards::buildTurnCard(QWidget* board) {
  constexpr int kRow = 17, kTop = 26;
  auto* panel = card(board, "FlatPanel2", QRect(605, 40, 159, 292), "label_name",
                     QStringLiteral("this turn"));
  // Image3 is created before the row boxes. Later siblings stack above it, so the boxes take
  // events over their rows and Image3 only sees the rest of the card body.
  area(panel, "Image3", QRect(0, 22, 159, 270), this);
  for (int k = 1; k <= 10; ++k) {
    // Rows are 17 px apart from y 26; row 10 starts at 179, above the word list at 199.
    int y = kTop + (k - 1) * kRow;
    auto* mark = new QLabel(panel);
    mark->setObjectName(QStringLiteral("image_checkmark%1").arg(k));
    mark->setPixmap(ui::checkmarkPicture());
    mark->setGeometry(4, y + 1, 14, 14);
    mark->hide();
    label(panel, QStringLiteral("label_scorecard%1").arg(k), QString::fromLatin1(kCaptions[k - 1]),
          QRect(20, y, 92, kRow), 9);
    auto* value = label(panel, QStringLiteral("label_turnscore%1").arg(k), QStringLiteral("--"),
                        QRect(108, y, 44, kRow), 12, false, QColor(0, 128, 0));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setProperty("hint", "n");
    // The checkmark and the score both carry the row number k.
    for (QWidget* w : {static_cast<QWidget*>(mark), static_cast<QWidget*>(value)})
      w->setProperty("tag", k);
    auto* box = area(panel, QStringLiteral("box_select%1").arg(k), QRect(2, y, 155, kRow), this, k);
    box->setCursor(Qt::PointingHandCursor);
  }
  words_ = new QListWidget(panel);
  words_->setObjectName("listbox_words");
  words_->setGeometry(8, 199, 143, 48);
  words_->setFocusPolicy(Qt::NoFocus);
  words_->setFont(QFont(QStringLiteral("Arial"), 8));
  words_->setStyleSheet(QStringLiteral("QListWidget { background: rgb(255, 253, 247); border: 1px "
                                       "solid rgb(200, 188, 170); }"));
  for (int n = 3; n <= 8; ++n) {
    // Lengths 3 to 8 sit in 24 px columns: 3 at x 8 and 8 at x 128. Each has its caption, then its
    // count 10 px further right.
    int x = 8 + (n - 3) * 24;
    label(panel, QString(), QStringLiteral("%1:").arg(n), QRect(x, 250, 10, 16), 7, false,
          ui::kBorder);
    auto* count = label(panel, QStringLiteral("label_length%1").arg(n), QStringLiteral("0"),
                        QRect(x + 10, 250, 14, 16), 8, true);
    count->setProperty("tag", 0);
    count->setToolTip(QStringLiteral("Words of %1 letters this turn").arg(n));
  }
  label(panel, "label_wordcount", QStringLiteral("Word Count: 0"), QRect(8, 268, 143, 18), 9);

  auto* arrow = new QLabel(board);
  arrow->setObjectName("image_arrow");
  arrow->setPixmap(ui::chooseArrowPicture());
  arrow->setGeometry(578, 70, 26, 18);
  arrow->setToolTip(QStringLiteral("Choose a category"));
  arrow->hide();
}

void ClockCards::buildViewedCard(QWidget* board) {
  auto* panel = card(board, "FlatPanel1", QRect(0, 128, 168, 204), "label_name2",
                     QStringLiteral("score card"));
  // Each row is a caption plus a right-aligned value named label_theirscoreK. Rows 1 to 10 are the
  // categories, 11 the bonus and 12 the bold total.
  auto row = [&](int k, const QString& caption, int y, bool bold) {
    label(panel, QString(), caption, QRect(8, y, 116, kViewedRow), 8, bold);
    auto* value = label(panel, QStringLiteral("label_theirscore%1").arg(k), QString(),
                        QRect(122, y, 38, kViewedRow), 8, bold);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  };
  for (int k = 1; k <= 10; ++k)
    row(k, QString::fromLatin1(kCaptions[k - 1]), kViewedTop + (k - 1) * kViewedRow, false);
  row(11, QStringLiteral("Bonus"), kViewedBonusTop, false);
  row(12, QStringLiteral("Total"), kViewedBonusTop + kViewedRow, true);
  // The hint area is 11 × 14 + 3 = 157 px tall from the first row. It covers the ten categories
  // and the bonus, but not the total.
  area(panel, "PaintBox_hints", QRect(2, kViewedTop, 164, 11 * kViewedRow + 3), this)
      ->setToolTip(QStringLiteral("ok"));
  panel->findChild<QLabel*>("label_name2")->setText(QStringLiteral("Your"));
}

// y is relative to the hint area. Below 140, the row is y / 14; for example, y 50 gives row 3, the
// 6 or 7 Letters hint. The bonus band runs from 143 to 156. In the 3 px gap, the tooltip keeps its
// last text.
void ClockCards::PaintBox_hintsMouseMove(int y) {
  int row = -1;
  if (y >= 0 && y < 10 * kViewedRow) row = y / kViewedRow;
  int bonusY = kViewedBonusTop - kViewedTop;
  if (y >= bonusY && y < bonusY + kViewedRow) row = 10;
  if (row < 0) return;
  board_->findChild<QWidget*>("PaintBox_hints")->setToolTip(QString::fromLatin1(kHints[row]));
}

// Only presses, releases and moves are handled, and the filter always returns false, so the
// watched widgets still receive every event. Positions are local to the watched widget, and
// handlers are chosen by object name. The hint area reacts to presses and moves, not releases.
bool ClockCards::eventFilter(QObject* watched, QEvent* event) {
  auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseMove)
    return false;
  const QString name = watched->objectName();
  auto* mouse = static_cast<QMouseEvent*>(event);
  QPoint at = mouse->position().toPoint();
  int y = at.y();
  int tag = watched->property("tag").toInt();
  guarded([&] {
    if (name.startsWith(QLatin1String("box_select"))) {
      if (type == QEvent::MouseMove) box_select1MouseMove(tag);
      // Only a left click released on the row it was pressed on chooses.
      if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
          static_cast<QWidget*>(watched)->rect().contains(at))
        box_select1Click(tag);
    } else if (name == QLatin1String("Image3")) {
      if (type == QEvent::MouseMove) Image3MouseMove();
    } else if (name == QLatin1String("PaintBox_hints")) {
      if (type != QEvent::MouseButtonRelease) PaintBox_hintsMouseMove(y);
    } else if (name.startsWith(QLatin1String("label_playername"))) {
      if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
        label_playername1Click(tag);
    }
  });
  return false;
}

}  // namespace quillax
