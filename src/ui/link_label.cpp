/*
 * A QLabel in link blue whose font is underlined while the mouse is over it and which emits
 * clicked() after a left-button release.
 */
#include "ui/link_label.h"

#include <QMouseEvent>

#include "ui/palette.h"

namespace quillax::ui {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, QColor(32, 96, 150));
  setPalette(pal);
}

void LinkLabel::setUnderline(bool on) {
  // The underline is toggled on a copy of the current font, which keeps the font's other settings.
  QFont f = font();
  f.setUnderline(on);
  setFont(f);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  setUnderline(true);
}

void LinkLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  setUnderline(false);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A press that wanders off the label before release is no click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
}

}  // namespace quillax::ui
