/*
 * Paints a push button entirely in paintEvent from the palette colours, choosing the face colour
 * by state and fitting an icon and the text into an inner rectangle. Hover tracking is switched
 * on, and entering or leaving triggers a repaint, because the hover tint depends on underMouse()
 * at paint time.
 */
#include "flat_button.h"

#include <QPainter>

#include "ui/palette.h"

namespace quillax::ui {

FlatButton::FlatButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);  // keys belong to the rack and the chat edit
}

void FlatButton::setAccent(bool accent) {
  accent_ = accent;
  update();
}

void FlatButton::enterEvent(QEnterEvent* event) {
  QPushButton::enterEvent(event);
  update();
}

void FlatButton::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  update();
}

void FlatButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor face = accent_ ? kAccent : kButtonFace;
  // Disabled wins over pressed and pressed wins over hover, so a pressed button under the mouse
  // draws darker, not tinted.
  if (!isEnabled()) {
    face = face.lighter(105);
  } else if (isDown()) {
    face = face.darker(112);
  } else if (underMouse()) {
    face = accent_ ? kAccent.lighter(120) : kHoverTint;
  }
  p.setPen(QPen(isEnabled() ? kBorder : kBorder.lighter(150), 1));
  p.setBrush(face);
  p.drawRoundedRect(r, 3, 3);

  QRect inner = rect().adjusted(4, 1, -4, -1);
  if (!icon().isNull()) {
    QSize is = iconSize();
    QPoint at(inner.left(), inner.center().y() - is.height() / 2 + 1);
    // Without text the icon is centred; with text it sits at the left and the text area starts
    // three pixels after it.
    if (text().isEmpty()) at.setX(inner.center().x() - is.width() / 2 + 1);
    p.drawPixmap(at, icon().pixmap(is, isEnabled() ? QIcon::Normal : QIcon::Disabled));
    inner.setLeft(at.x() + is.width() + 3);
  }
  QColor ink = accent_ ? QColor(255, 250, 240) : kInk;
  p.setPen(isEnabled() ? ink : QColor(150, 140, 130));
  // A text too long for one line (a long phrase) wraps onto two in a
  // slightly smaller face before anything is cut off.
  QFont f = font();
  int flags = Qt::AlignCenter;
  QString shown = text();
  // Text that overflows one line is shrunk by a tenth and word-wrapped; if even the wrapped block
  // does not fit, it goes back to one line at the smaller size, cut off with an ellipsis.
  if (QFontMetrics(f).horizontalAdvance(shown) > inner.width()) {
    f.setPointSizeF(f.pointSizeF() * 0.9);
    flags |= Qt::TextWordWrap;
    QRect need = QFontMetrics(f).boundingRect(inner, flags, shown);
    if (need.height() > inner.height() || need.width() > inner.width()) {
      flags = Qt::AlignCenter;
      shown = QFontMetrics(f).elidedText(shown, Qt::ElideRight, inner.width());
    }
  }
  p.setFont(f);
  p.drawText(inner, flags, shown);
}

}  // namespace quillax::ui
