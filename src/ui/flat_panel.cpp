/*
 * A QFrame that draws its own rounded card and, when a title is set, a title band filled in the
 * accent colour with the title in bold.
 */
#include "flat_panel.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/palette.h"

namespace quillax::ui {

FlatPanel::FlatPanel(QWidget* parent) : QFrame(parent) {}

void FlatPanel::setTitle(const QString& title) {
  title_ = title;
  update();
}

void FlatPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(kBorder, 1));
  p.setBrush(kPanelFace);
  p.drawRoundedRect(r, 4, 4);
  if (title_.isEmpty()) return;
  QRectF band(r.left(), r.top(), r.width(), kTitleHeight);
  // The band is a rounded rectangle plus a plain rectangle over its lower half, so only its top
  // corners stay rounded.
  QPainterPath path;
  path.addRoundedRect(band, 4, 4);
  path.setFillRule(Qt::WindingFill);  // the two shapes overlap; keep the overlap filled
  path.addRect(band.adjusted(0, kTitleHeight / 2.0, 0, 0));
  p.fillPath(path.simplified(), kAccent);
  p.setPen(QColor(255, 250, 240));
  QFont f = font();
  f.setBold(true);
  p.setFont(f);
  p.drawText(band.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, title_);
}

}  // namespace quillax::ui
