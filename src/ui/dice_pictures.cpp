/*
 * Paints the rack's dice, cup frames and turn signs into transparent pixmaps with antialiased
 * QPainter calls. paintDieBody is the die shape shared by the letter faces and by the small dice
 * in the cup. letterFaces and cupFrames paint their lists once, on the first call, into function
 * statics and return references to them; the other functions paint a fresh pixmap on each call. As
 * with any QPixmap, a QGuiApplication must exist before the first call.
 */
#include "dice_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "ui/palette.h"

namespace quillax::ui {

namespace {

QPixmap blank(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::transparent);
  return p;
}

void begin(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
}

// An ivory die seen from above, with a soft shadow to the lower right.
void paintDieBody(QPainter& p, QRectF r, double radius) {
  // The shadow is the same rounded shape shifted 1.2 right and 1.6 down, so callers must leave
  // about two pixels free to the right and below.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 70));
  p.drawRoundedRect(r.translated(1.2, 1.6), radius, radius);
  QLinearGradient ivory(r.topLeft(), r.bottomRight());
  ivory.setColorAt(0, QColor(255, 252, 240));
  ivory.setColorAt(1, QColor(236, 224, 196));
  p.setPen(QPen(QColor(150, 128, 96), 1));
  p.setBrush(ivory);
  p.drawRoundedRect(r, radius, radius);
}

QPixmap paintFace(int code) {
  QPixmap pic = blank(kDieSize, kDieSize);
  QPainter p(&pic);
  begin(p);
  // The 38 by 38 body starts at 0.5, and with the 1.6 shadow shift it ends near 40.1, inside the
  // 41 pixel picture.
  paintDieBody(p, QRectF(0.5, 0.5, kDieSize - 3, kDieSize - 3), 6);
  // Code 0, or any code outside 1 to 26, gives a die with no letter; code 3, for example, draws
  // 'C'.
  if (code >= 1 && code <= 26) {
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(58, 40, 28));
    p.drawText(QRectF(0.5, 0, kDieSize - 3, kDieSize - 3), Qt::AlignCenter,
               QString(QChar(u'A' + (code - 1))));
  }
  return pic;
}

// Frame k tilts the cup a little further; the dice peek over its rim.
QPixmap paintCup(int frame) {
  QPixmap pic = blank(kCupSize, kCupSize);
  QPainter p(&pic);
  begin(p);
  // The frames tilt left, upright, right, then upright again; frame must be 0 to 3, as it indexes
  // this table.
  const double tilt[kCupFrames] = {-10, 0, 10, 0};
  // The origin moves to the cup's foot at the bottom centre, so the rotation rocks the cup about
  // its base.
  p.translate(kCupSize / 2.0, kCupSize - 4);
  p.rotate(tilt[frame]);
  // Two dice in the mouth of the cup.
  paintDieBody(p, QRectF(-13, -36, 12, 12), 2);
  // The right die sits two pixels lower on odd frames, so it bobs as the cup rocks.
  paintDieBody(p, QRectF(0, -38 + frame % 2 * 2, 12, 12), 2);
  QPainterPath cup;
  cup.moveTo(-14, -28);
  cup.lineTo(14, -28);
  cup.lineTo(10, 0);
  cup.lineTo(-10, 0);
  cup.closeSubpath();
  QLinearGradient leather(-14, 0, 14, 0);
  leather.setColorAt(0, QColor(120, 58, 30));
  leather.setColorAt(0.45, QColor(176, 96, 52));
  leather.setColorAt(1, QColor(104, 48, 24));
  p.setPen(QPen(QColor(70, 34, 18), 1.2));
  p.setBrush(leather);
  p.drawPath(cup);
  p.setBrush(QColor(70, 34, 18));
  // A dark ellipse at the rim reads as the cup's open mouth.
  p.drawEllipse(QRectF(-14, -30.5, 28, 5));
  p.setPen(QPen(QColor(236, 200, 120), 1.4));
  p.drawLine(QPointF(-12.5, -20), QPointF(12.5, -20));
  return pic;
}

}  // namespace

const std::vector<QPixmap>& letterFaces() {
  static const std::vector<QPixmap> faces = [] {
    std::vector<QPixmap> v;
    // Index k holds the face for letter code k, so each of the 27 codes maps straight to a
    // picture.
    for (int k = 0; k < kFaceCount; ++k) v.push_back(paintFace(k));
    return v;
  }();
  return faces;
}

const std::vector<QPixmap>& cupFrames() {
  static const std::vector<QPixmap> frames = [] {
    std::vector<QPixmap> v;
    for (int k = 0; k < kCupFrames; ++k) v.push_back(paintCup(k));
    return v;
  }();
  return frames;
}

QPixmap throwMarkPicture() {
  QPixmap pic = blank(11, 11);
  QPainter p(&pic);
  begin(p);
  p.setPen(QPen(QColor(70, 34, 18), 1));
  p.setBrush(QColor(250, 214, 120));
  p.drawRoundedRect(QRectF(0.5, 0.5, 9.5, 9.5), 2, 2);
  p.setBrush(QColor(70, 34, 18));
  p.drawEllipse(QPointF(5.25, 5.25), 1.4, 1.4);
  return pic;
}

QPixmap getReadyPicture(int width, int height) {
  QPixmap pic = blank(width, height);
  QPainter p(&pic);
  begin(p);
  QRectF r(1, 1, width - 2, height - 2);
  p.setPen(QPen(kAccent.darker(140), 2));
  p.setBrush(QColor(255, 246, 222, 235));
  p.drawRoundedRect(r, 10, 10);
  QFont f(QStringLiteral("DejaVu Serif"));
  // The text is 45 percent of the height, e.g. a 60 pixel banner uses 27 pixel letters.
  f.setPixelSize(height * 45 / 100);
  f.setBold(true);
  f.setItalic(true);
  p.setFont(f);
  p.setPen(kAccent);
  p.drawText(r, Qt::AlignCenter, QStringLiteral("Get Ready!"));
  return pic;
}

QPixmap chooseArrowPicture() {
  QPixmap pic = blank(26, 18);
  QPainter p(&pic);
  begin(p);
  QPainterPath a;
  a.moveTo(1, 6);
  a.lineTo(15, 6);
  a.lineTo(15, 1);
  a.lineTo(25, 9);
  a.lineTo(15, 17);
  a.lineTo(15, 12);
  a.lineTo(1, 12);
  a.closeSubpath();
  p.setPen(QPen(QColor(140, 20, 10), 1));
  p.setBrush(QColor(224, 52, 30));
  p.drawPath(a);
  return pic;
}

QPixmap checkmarkPicture() {
  QPixmap pic = blank(14, 14);
  QPainter p(&pic);
  begin(p);
  p.setPen(QPen(QColor(0, 128, 0), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath tick;
  tick.moveTo(2, 7.5);
  tick.lineTo(5.5, 11);
  tick.lineTo(12, 2.5);
  p.drawPath(tick);
  return pic;
}

QPixmap winnerPicture() {
  QPixmap pic = blank(26, 26);
  QPainter p(&pic);
  begin(p);
  QPainterPath star;
  // Ten points, one every 36 degrees, alternate between radius 12 and radius 5, starting straight
  // up, which makes a five-pointed star; point 0 lands at (13, 1.5).
  for (int i = 0; i < 10; ++i) {
    double radius = i % 2 == 0 ? 12 : 5;
    double angle = qDegreesToRadians(-90.0 + i * 36.0);
    QPointF at(13 + radius * std::cos(angle), 13.5 + radius * std::sin(angle));
    if (i == 0) star.moveTo(at); else star.lineTo(at);
  }
  star.closeSubpath();
  p.setPen(QPen(QColor(160, 100, 0), 1.2));
  p.setBrush(QColor(255, 200, 40));
  p.drawPath(star);
  return pic;
}

}  // namespace quillax::ui
