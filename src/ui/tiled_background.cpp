/*
 * Paints one 64 by 64 paper texture tile once, and TiledPanel fills whatever area is exposed by
 * repeating it.
 */
#include "tiled_background.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstdint>

#include "ui/palette.h"

namespace quillax::ui {

namespace {

QPixmap paintTile() {
  constexpr int kSize = 64;
  QImage image(kSize, kSize, QImage::Format_RGB32);
  // A fixed-seed generator: the texture must not shimmer between runs or
  // between windows.
  std::uint32_t seed = 0x2545F491u;
  // An xorshift step with shifts 13, 17 and 5, giving the same sequence from the fixed seed on
  // every run.
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Grain is an offset from -4 to 4; pixels where x + 2y is a multiple of 23 get 5 more
      // darkening, and blue one more still.
      int grain = static_cast<int>(next() % 9) - 4;
      // Faint diagonal fibres give the paper a direction.
      int fibre = ((x + 2 * y) % 23 == 0) ? -5 : 0;
      int d = grain + fibre;
      image.setPixel(x, y,
                     qRgb(qBound(0, kPaper.red() + d, 255), qBound(0, kPaper.green() + d, 255),
                          qBound(0, kPaper.blue() + d - 1, 255)));
    }
  }
  return QPixmap::fromImage(image);
}

}  // namespace

const QPixmap& backgroundTile() {
  static const QPixmap tile = paintTile();
  return tile;
}

TiledPanel::TiledPanel(QWidget* parent) : QWidget(parent) {
  // The panel paints every pixel itself, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TiledPanel::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // Using the exposed rectangle's corner as the tile offset keeps the pattern fixed to the widget,
  // so partial repaints line up.
  p.drawTiledPixmap(event->rect(), backgroundTile(), event->rect().topLeft());
}

}  // namespace quillax::ui
