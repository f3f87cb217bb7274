/*
 * Builds the board's seat panel: four rows of name, score, bonus and watching-eyes labels, each
 * with a numbered object name so that control() can find it from a prefix and a seat number. The
 * constructor lays out every row and hides it, paintEvent draws the card behind the rows, and
 * defaultName supplies the computer players' names.
 */
#include "seat_rows.h"

#include <QPainter>

#include <stdexcept>

#include "ui/palette.h"
#include "ui/pictures.h"

namespace quillax {

SeatRows::SeatRows(QWidget* parent) : QWidget(parent) {
  setObjectName("panel_seats");
  // Four 30-pixel rows plus a 2-pixel margin above and below gives 4 * 30 + 4 = 124 pixels of
  // height.
  setFixedSize(168, kSeats * kRowHeight + 4);
  QFont nameFont(QStringLiteral("Arial"), 10);
  nameFont.setBold(true);
  QFont scoreFont(QStringLiteral("Arial"), 10);
  QFont bonusFont(QStringLiteral("Arial"), 8);
  QPalette ink = palette();
  ink.setColor(QPalette::WindowText, ui::kInk);
  for (int seat = 1; seat <= kSeats; ++seat) {
    // Row tops start below the 2-pixel margin, so seat 1 is at y = 2 and seat 3 at y = 2 + 2 * 30
    // = 62.
    int y = 2 + (seat - 1) * kRowHeight;
    auto* name = new QLabel(kWaiting, this);
    name->setObjectName(QStringLiteral("label_playername%1").arg(seat));
    name->setProperty("tag", seat);
    // playerdisconnected compares the shown name with this tooltip, and only announces a departure
    // when they differ.
    name->setToolTip(defaultName(seat));
    name->setGeometry(22, y + 1, 96, 20);
    name->setFont(nameFont);
    name->setPalette(ink);
    auto* score = new QLabel(QStringLiteral("0"), this);
    score->setObjectName(QStringLiteral("label_score%1").arg(seat));
    score->setGeometry(112, y + 1, 30, 20);
    score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    score->setFont(scoreFont);
    score->setPalette(ink);
    auto* bonus = new QLabel(this);
    bonus->setObjectName(QStringLiteral("label_bonus%1").arg(seat));
    // The bonus line shares the name's column, sits below it at y + 17, and uses a smaller font.
    bonus->setGeometry(22, y + 17, 96, 12);
    bonus->setFont(bonusFont);
    QPalette green = palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    bonus->setPalette(green);
    auto* eyes = new QLabel(this);
    eyes->setObjectName(QStringLiteral("image_eyes%1").arg(seat));
    eyes->setPixmap(ui::eyesPicture());
    eyes->setGeometry(142, y + 5, 22, 12);
    eyes->setToolTip(QStringLiteral("Just watching"));
    eyes->hide();
    // A row appears when somebody takes the seat.
    name->hide();
    score->hide();
  }
}

void SeatRows::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ui::kBorder, 1));
  p.setBrush(ui::kPanelFace);
  // The half-pixel inset puts the 1-pixel border on pixel centres, so the antialiased edge stays
  // sharp.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  p.setPen(QPen(QColor(ui::kBorder.red(), ui::kBorder.green(), ui::kBorder.blue(), 60), 1));
  // Lines are drawn only between rows, at the bottom of seats 1 to 3; the line under seat 1 is at
  // y = 32.5.
  for (int seat = 1; seat < kSeats; ++seat) {
    double y = 2 + seat * kRowHeight + 0.5;
    p.drawLine(QPointF(8, y), QPointF(width() - 8, y));
  }
}

QLabel* SeatRows::control(const char* prefix, int seat) const {
  // The name is the prefix plus the seat, for example "label_score" and 2, and only direct
  // children are searched.
  auto* label = findChild<QLabel*>(QString::fromLatin1(prefix) + QString::number(seat),
                                   Qt::FindDirectChildrenOnly);
  if (!label) throw std::out_of_range("no seat row " + std::to_string(seat));
  return label;
}

QString SeatRows::defaultName(int seat) {
  switch (seat) {
    case 2: return QStringLiteral("Rezu");
    case 3: return QStringLiteral("Klick");
    case 4: return QStringLiteral("Kling");
    default: return {};
  }
}

}  // namespace quillax
