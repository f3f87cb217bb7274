/*
 * Describes the icon once as a list of outlines on a 256-unit canvas and renders that list two
 * ways. appIconImage paints it scaled to pixels, while appIconSvg writes each outline as an SVG
 * path with the same colours, gradients and strokes. appIcon collects the painted image at seven
 * sizes.
 */
#include "ui/app_icon.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace quillax::ui {

namespace {

QString svgColour(const QColor& c) { return c.name(QColor::HexRgb); }

QString svgNumber(double v) { return QString::number(v, 'f', 2); }

QString svgPath(const QPainterPath& path) {
  QString d;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    auto at = [](const QPainterPath::Element& p) { return svgNumber(p.x) + ' ' + svgNumber(p.y); };
    if (e.isMoveTo()) {
      // Every move after the first starts a new subpath, so the previous one is closed first; the
      // final Z closes the last.
      d += (d.isEmpty() ? "M" : " Z M") + at(e);
    } else if (e.isLineTo()) {
      d += " L" + at(e);
    } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
      d += " C" + at(e) + ' ' + at(path.elementAt(i + 1)) + ' ' + at(path.elementAt(i + 2));
      i += 2;
    }
  }
  return d + " Z";
}

}  // namespace

std::vector<IconShape> appIconShapes() {
  const QRectF die(16, 14, 218, 218);
  const double radius = 36;
  std::vector<IconShape> shapes;

  QPainterPath shadow;
  shadow.addRoundedRect(die.translated(7, 9), radius, radius);
  shapes.push_back({shadow, QColor(0, 0, 0, 70), {}, {}, 0});

  // The rack's die: ivory shading to parchment, a thin brown edge.
  QPainterPath body;
  body.addRoundedRect(die, radius, radius);
  shapes.push_back({body, QColor(255, 252, 240), QColor(236, 224, 196), QColor(150, 128, 96), 5});

  QFont f(QStringLiteral("DejaVu Serif"));
  f.setPixelSize(170);
  f.setBold(true);
  QPainterPath letter;
  letter.addText(0, 0, f, QStringLiteral("Q"));
  // Moves the glyph so its bounding box is centred on the die, whatever the font's metrics.
  letter.translate(die.center() - letter.boundingRect().center());
  shapes.push_back({letter, QColor(58, 40, 28), {}, {}, 0});
  return shapes;
}

QImage appIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Scales canvas units to pixels: at size 32, each unit is 0.125 pixels.
  p.scale(double(size) / kIconCanvas, double(size) / kIconCanvas);
  for (const IconShape& s : appIconShapes()) {
    if (s.fillTo.isValid()) {
      QRectF r = s.outline.boundingRect();
      // The gradient runs corner to corner across the shape's bounding box, the same line the SVG
      // gradient uses.
      QLinearGradient g(r.topLeft(), r.bottomRight());
      g.setColorAt(0, s.fill);
      g.setColorAt(1, s.fillTo);
      p.setBrush(g);
    } else {
      p.setBrush(s.fill);
    }
    p.setPen(s.stroke.isValid() ? QPen(s.stroke, s.strokeWidth) : QPen(Qt::NoPen));
    p.drawPath(s.outline);
  }
  return image;
}

QByteArray appIconSvg() {
  QString svg = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                    "viewBox=\"0 0 %1 %1\">\n")
                    .arg(kIconCanvas);
  int gradients = 0;
  for (const IconShape& s : appIconShapes()) {
    QString fill = svgColour(s.fill);
    if (s.fillTo.isValid()) {
      QRectF r = s.outline.boundingRect();
      // Each gradient gets its own id, g0, g1 and so on, which the path's fill then references.
      QString id = QStringLiteral("g%1").arg(gradients++);
      svg += QStringLiteral(
                 "<linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" y1=\"%3\" "
                 "x2=\"%4\" y2=\"%5\"><stop offset=\"0\" stop-color=\"%6\"/>"
                 "<stop offset=\"1\" stop-color=\"%7\"/></linearGradient>\n")
                 .arg(id, svgNumber(r.left()), svgNumber(r.top()), svgNumber(r.right()),
                      svgNumber(r.bottom()), svgColour(s.fill), svgColour(s.fillTo));
      fill = "url(#" + id + ")";
    }
    svg += "<path d=\"" + svgPath(s.outline) + "\" fill=\"" + fill + '"';
    // Only a solid fill carries its alpha, so the shadow's 70 becomes 0.27. Gradient stop colours
    // are written without alpha.
    if (s.fill.alpha() != 255 && !s.fillTo.isValid())
      svg += " fill-opacity=\"" + svgNumber(s.fill.alphaF()) + '"';
    svg += s.outline.fillRule() == Qt::OddEvenFill ? QStringLiteral(" fill-rule=\"evenodd\"")
                                                   : QStringLiteral(" fill-rule=\"nonzero\"");
    if (s.stroke.isValid())
      svg += " stroke=\"" + svgColour(s.stroke) + "\" stroke-width=\"" + svgNumber(s.strokeWidth) +
             '"';
    svg += "/>\n";
  }
  svg += "</svg>\n";
  return svg.toUtf8();
}

QIcon appIcon() {
  QIcon icon;
  // Each size is painted from the outlines rather than scaled from one bitmap.
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(appIconImage(size)));
  return icon;
}

}  // namespace quillax::ui
