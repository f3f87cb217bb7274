#pragma once
// The softly textured paper the windows are laid on.
#include <QPixmap>
#include <QWidget>

namespace quillax::ui {

// One tile of the background, painted in code; the same pixels every run.
const QPixmap& backgroundTile();

// A plain widget that fills itself with the background tile. Every window's
// body is one of these, so all windows share the main window's picture.
class TiledPanel : public QWidget {
 public:
  explicit TiledPanel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillax::ui
