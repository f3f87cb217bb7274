#pragma once
// The program's icon: an ivory letter die bearing a "Q", like the dice of
// the rack. It is described as a few filled outlines so that one description
// paints the window icon, the installed pixel sizes and the scalable file.
#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainterPath>

#include <vector>

namespace quillax::ui {

inline constexpr int kIconCanvas = 256;  // the outlines' square, in units

struct IconShape {
  QPainterPath outline;
  QColor fill;
  QColor fillTo;  // valid: fill runs from top left to bottom right into this
  QColor stroke;  // valid: an outline of strokeWidth units
  double strokeWidth = 0;
};

std::vector<IconShape> appIconShapes();
// The icon at `size` × `size` pixels.
QImage appIconImage(int size);
// The icon as an SVG document of the same outlines.
QByteArray appIconSvg();
// The window icon, at the sizes the desktop asks for.
QIcon appIcon();

}  // namespace quillax::ui
