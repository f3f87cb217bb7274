/*
 * Paints the chat smilies, seat markers, check boxes, logo, rack tray and clock trough as
 * transparent antialiased pixmaps. Canvas holds the pixmap and painter that every function here
 * starts from, and done() ends painting and hands back the picture. Smilies are described by the
 * kFaces table of face colour, eye kind and mouth kind, and are painted once, on the first call to
 * smilies(); every other function paints a new pixmap per call.
 */
#include "pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/palette.h"

namespace quillax::ui {

namespace {

// A transparent picture with an antialiased painter on it.
struct Canvas {
  // picture is declared before painter, so it already exists when the constructor begins painting
  // on it.
  QPixmap picture;
  QPainter painter;
  Canvas(int width, int height) : picture(width, height) {
    picture.fill(Qt::transparent);
    painter.begin(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
  }
  // Ends the painter before the picture is copied out, so all drawing is finished in the returned
  // pixmap.
  QPixmap done() {
    painter.end();
    return picture;
  }
};

// What one smiley looks like: face colour, eyes and mouth.
enum class Mouth { Smile, Grin, Flat, Frown, Open, Tongue, Wavy, Kiss };
enum class Eyes { Dots, Wink, Closed, Wide, Glasses, Hearts };
struct Face {
  QColor colour;
  Eyes eyes;
  Mouth mouth;
};

// Entry k is smiley number k; most entries share the same yellow face and differ only in eyes and
// mouth.
const Face kFaces[kSmileyCount] = {
    {{255, 214, 64}, Eyes::Dots, Mouth::Smile},     {{255, 214, 64}, Eyes::Dots, Mouth::Grin},
    {{255, 214, 64}, Eyes::Wink, Mouth::Smile},     {{255, 214, 64}, Eyes::Dots, Mouth::Frown},
    {{255, 214, 64}, Eyes::Wide, Mouth::Open},      {{255, 214, 64}, Eyes::Dots, Mouth::Tongue},
    {{255, 214, 64}, Eyes::Glasses, Mouth::Smile},  {{255, 214, 64}, Eyes::Dots, Mouth::Flat},
    {{255, 214, 64}, Eyes::Closed, Mouth::Grin},    {{255, 214, 64}, Eyes::Hearts, Mouth::Smile},
    {{255, 214, 64}, Eyes::Dots, Mouth::Kiss},      {{255, 214, 64}, Eyes::Wide, Mouth::Wavy},
    {{238, 92, 66}, Eyes::Dots, Mouth::Frown},      {{132, 196, 96}, Eyes::Dots, Mouth::Wavy},
    {{120, 170, 235}, Eyes::Closed, Mouth::Flat},   {{255, 170, 200}, Eyes::Closed, Mouth::Kiss},
    {{255, 214, 64}, Eyes::Closed, Mouth::Smile},   {{200, 150, 240}, Eyes::Wink, Mouth::Tongue},
};

QPixmap paintSmiley(const Face& face) {
  // The face circle runs from x 1 to 16 and from y 0.5 to 15.5, with the eyes centred near x 6 and
  // x 11.
  Canvas canvas(17, 16);
  QPainter& p = canvas.painter;
  p.setPen(QPen(face.colour.darker(180), 1));
  p.setBrush(face.colour);
  p.drawEllipse(QRectF(1, 0.5, 15, 15));
  QColor ink(60, 40, 20);
  p.setPen(QPen(ink, 1.2));
  p.setBrush(ink);
  switch (face.eyes) {
    case Eyes::Dots:
      p.drawEllipse(QPointF(6, 6), 1, 1.4);
      p.drawEllipse(QPointF(11, 6), 1, 1.4);
      break;
    case Eyes::Wink:
      p.drawEllipse(QPointF(6, 6), 1, 1.4);
      p.drawLine(QPointF(9.5, 6), QPointF(12.5, 6));
      break;
    case Eyes::Closed:
      p.setBrush(Qt::NoBrush);
      // Arc angles are in sixteenths of a degree; 0 to 180 degrees is the upper half, drawn as an
      // arch for a closed lid.
      p.drawArc(QRectF(4.5, 5, 3, 2.5), 0, 180 * 16);
      p.drawArc(QRectF(9.5, 5, 3, 2.5), 0, 180 * 16);
      break;
    case Eyes::Wide:
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(6, 6), 1.8, 2);
      p.drawEllipse(QPointF(11, 6), 1.8, 2);
      break;
    case Eyes::Glasses:
      p.setBrush(QColor(30, 30, 30));
      p.drawRoundedRect(QRectF(3.5, 4.5, 4.5, 3), 1, 1);
      p.drawRoundedRect(QRectF(9, 4.5, 4.5, 3), 1, 1);
      p.drawLine(QPointF(8, 5.5), QPointF(9, 5.5));
      break;
    case Eyes::Hearts:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(210, 30, 50));
      for (double cx : {6.0, 11.0}) {
        QPainterPath heart;
        heart.moveTo(cx, 8);
        heart.cubicTo(cx - 3, 5.5, cx - 1.5, 3.5, cx, 5);
        heart.cubicTo(cx + 1.5, 3.5, cx + 3, 5.5, cx, 8);
        p.drawPath(heart);
      }
      break;
  }
  // Pen and brush are set again here because the eye cases change them, and Hearts even removes
  // the pen.
  p.setPen(QPen(ink, 1.2));
  p.setBrush(Qt::NoBrush);
  switch (face.mouth) {
    // 200 to 340 degrees spans the lower part of the ellipse, so the ends curve up into a smile.
    case Mouth::Smile: p.drawArc(QRectF(4.5, 6, 8, 6), 200 * 16, 140 * 16); break;
    case Mouth::Grin:
      p.setBrush(Qt::white);
      // The chord over 180 to 360 degrees fills the lower half in white, as teeth.
      p.drawChord(QRectF(4.5, 6, 8, 6.5), 180 * 16, 180 * 16);
      break;
    case Mouth::Flat: p.drawLine(QPointF(5.5, 11), QPointF(11.5, 11)); break;
    // 20 to 160 degrees is the upper part of an ellipse set lower down, so the ends curve down.
    case Mouth::Frown: p.drawArc(QRectF(4.5, 10, 8, 5), 20 * 16, 140 * 16); break;
    case Mouth::Open:
      p.setBrush(ink);
      p.drawEllipse(QPointF(8.5, 11), 1.6, 1.8);
      break;
    case Mouth::Tongue:
      p.drawArc(QRectF(4.5, 6, 8, 6), 200 * 16, 140 * 16);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(225, 80, 90));
      p.drawEllipse(QRectF(8, 11, 3, 3));
      break;
    case Mouth::Wavy: {
      QPainterPath w;
      w.moveTo(5, 11);
      w.cubicTo(6.5, 9.5, 7.5, 12.5, 8.5, 11);
      w.cubicTo(9.5, 9.5, 10.5, 12.5, 12, 11);
      p.drawPath(w);
      break;
    }
    case Mouth::Kiss:
      p.setPen(QPen(QColor(200, 40, 60), 1.4));
      p.drawEllipse(QPointF(8.5, 11), 1.2, 1.2);
      break;
  }
  return canvas.done();
}

}  // namespace

const std::vector<QPixmap>& smilies() {
  static const std::vector<QPixmap> list = [] {
    std::vector<QPixmap> v;
    // Built once from kFaces in table order and kept for the life of the program.
    for (const Face& f : kFaces) v.push_back(paintSmiley(f));
    return v;
  }();
  return list;
}

QPixmap eyesPicture() {
  Canvas canvas(22, 12);
  QPainter& p = canvas.painter;
  p.setPen(QPen(kInk, 1));
  for (double cx : {6.0, 16.0}) {
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(cx, 6), 4.8, 5);
    p.setBrush(kInk);
    // The pupils sit one pixel right of and one pixel below each eye's centre.
    p.drawEllipse(QPointF(cx + 1, 7), 1.8, 1.8);
  }
  return canvas.done();
}

QPixmap turnArrowPicture() {
  Canvas canvas(16, 16);
  QPainter& p = canvas.painter;
  QPainterPath a;
  a.moveTo(2, 4);
  a.lineTo(9, 4);
  a.lineTo(9, 0.5);
  a.lineTo(15.5, 8);
  a.lineTo(9, 15.5);
  a.lineTo(9, 12);
  a.lineTo(2, 12);
  a.closeSubpath();
  p.setPen(QPen(kAccent.darker(130), 1));
  p.setBrush(kAccent);
  p.drawPath(a);
  return canvas.done();
}

QPixmap checkBoxPicture(int state) {
  Canvas canvas(20, 20);
  QPainter& p = canvas.painter;
  p.setPen(QPen(kBorder, 1));
  p.setBrush(kButtonFace);
  p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 2.5, 2.5);
  // Any state other than 1 gives the empty box.
  if (state == 1) {
    p.setPen(QPen(kAccent, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(5.5, 10);
    tick.lineTo(8.8, 13.5);
    tick.lineTo(15, 5.5);
    p.drawPath(tick);
  }
  return canvas.done();
}

QPixmap logoPicture(int width, int height) {
  Canvas canvas(width, height);
  QPainter& p = canvas.painter;
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont f(QStringLiteral("DejaVu Serif"));
  // The letters are 62 percent of the height; the text is drawn first 1 right and 2 down in
  // translucent black, as a shadow.
  f.setPixelSize(height * 62 / 100);
  f.setBold(true);
  f.setItalic(true);
  p.setFont(f);
  QRect r(0, 0, width, height);
  p.setPen(QColor(0, 0, 0, 50));
  p.drawText(r.translated(1, 2), Qt::AlignCenter, QStringLiteral("Quillax!"));
  p.setPen(kAccent);
  p.drawText(r, Qt::AlignCenter, QStringLiteral("Quillax!"));
  return canvas.done();
}

QPixmap rackPicture(int width, int height) {
  Canvas canvas(width, height);
  QPainter& p = canvas.painter;
  QRectF r(0.5, 0.5, width - 1, height - 1);
  QLinearGradient felt(0, 0, 0, height);
  felt.setColorAt(0, QColor(52, 104, 78));
  felt.setColorAt(1, QColor(36, 80, 60));
  p.setPen(QPen(QColor(92, 62, 36), 3));
  p.setBrush(felt);
  p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
  // The word row along the foot: eight places, the first at left 6, one
  // every 46 pixels, their tops at 204, as the rack lays the picked dice.
  constexpr int kDie = 41;
  p.setPen(QPen(QColor(255, 255, 255, 40), 1));
  p.setBrush(QColor(0, 0, 0, 45));
  // The darker strip runs from x 3 across eight 46 pixel places plus 2, ending at x 373, and from
  // y 199 to three pixels above the bottom.
  p.drawRoundedRect(QRectF(3, 199, 46 * 8 + 2, height - 202), 6, 6);
  p.setPen(QPen(QColor(255, 255, 255, 36), 1, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  for (int place = 1; place <= 8; ++place)
    p.drawRoundedRect(QRectF(46 * place - 40 + 0.5, 204.5, kDie - 3, kDie - 3), 6, 6);
  return canvas.done();
}

QPixmap clockTroughPicture(int width, int height) {
  Canvas canvas(width, height);
  QPainter& p = canvas.painter;
  p.setPen(QPen(kBorder, 1));
  p.setBrush(QColor(255, 252, 244));
  // A corner radius of half the height turns the ends into half circles.
  p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), height / 2.0, height / 2.0);
  return canvas.done();
}

}  // namespace quillax::ui
