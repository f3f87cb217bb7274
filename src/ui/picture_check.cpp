/*
 * A fixed 20 by 20 widget that paints checkBoxPicture for its tag and emits clicked() on a left
 * release inside it; it never changes its own tag.
 */
#include "picture_check.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/pictures.h"

namespace quillax::ui {

PictureCheckBox::PictureCheckBox(QWidget* parent) : QWidget(parent) {
  setFixedSize(20, 20);
  setCursor(Qt::PointingHandCursor);
}

void PictureCheckBox::setTag(int state) {
  // Any value other than 1 is stored as 0.
  tag_ = state == 1 ? 1 : 0;
  update();
}

void PictureCheckBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, checkBoxPicture(tag_));
}

void PictureCheckBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
}

}  // namespace quillax::ui
