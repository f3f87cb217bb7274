/*
 * Paints the lobby advertisement into a pixmap of the given size. It draws a felt card with a
 * rounded brown border, five staggered letter dice, the lobby's name and a wrapped two-line pitch,
 * each at a fixed pixel offset from the top.
 */
#include "ui/advert_picture.h"

#include <QLinearGradient>
#include <QPainter>

#include "ui/palette.h"

namespace quillax::ui {

// The advertisement: five dice spelling the lobby on a felt card.
QPixmap lobbyAdvertPicture(int width, int height) {
  QPixmap pm(width, height);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient felt(0, 0, 0, height);
  felt.setColorAt(0, QColor(52, 104, 78));
  felt.setColorAt(1, QColor(30, 70, 52));
  p.setPen(QPen(QColor(92, 62, 36), 3));
  p.setBrush(felt);
  // Inset by half the 3-pixel pen, so the border stays inside the pixmap.
  p.drawRoundedRect(QRectF(1.5, 1.5, width - 3, height - 3), 10, 10);

  const QString word = QStringLiteral("LOBBY");
  constexpr int kDie = 38;
  const int gap = 8;
  // Centres the row of dice: with width 300, the row is 5×38 + 4×8 = 222 wide, so left is 39.
  int left = (width - word.size() * kDie - (word.size() - 1) * gap) / 2;
  QFont letter(QStringLiteral("DejaVu Serif"));
  letter.setPixelSize(24);
  letter.setBold(true);
  for (int i = 0; i < word.size(); ++i) {
    // Odd dice sit 6 pixels lower. Each die's shadow is drawn first, offset by (2, 3), so the die
    // covers all of it but its lower right edge.
    QRectF die(left + i * (kDie + gap), 34 + (i % 2) * 6, kDie, kDie);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(die.translated(2, 3), 7, 7);
    p.setPen(QPen(QColor(170, 150, 120), 1));
    p.setBrush(QColor(252, 246, 228));
    p.drawRoundedRect(die, 7, 7);
    p.setFont(letter);
    p.setPen(kInk);
    p.drawText(die, Qt::AlignCenter, word.mid(i, 1));
  }
  QFont title(QStringLiteral("DejaVu Serif"));
  title.setPixelSize(22);
  title.setBold(true);
  title.setItalic(true);
  p.setFont(title);
  p.setPen(QColor(255, 236, 190));
  p.drawText(QRect(0, 96, width, 30), Qt::AlignCenter, QStringLiteral("The Velmar Lobby"));
  QFont small(QStringLiteral("DejaVu Sans"));
  small.setPixelSize(13);
  p.setFont(small);
  p.setPen(QColor(235, 245, 235));
  p.drawText(QRect(10, 130, width - 20, 60), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
             QStringLiteral("Find players, chat at the tables\nand start a match in one click."));
  return pm;
}

}  // namespace quillax::ui
