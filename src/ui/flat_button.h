#pragma once
// A flat button: a one-pixel border, a light face, a warm tint under the
// mouse. Drawn by hand so it looks the same under every desktop style.
#include <QPushButton>

namespace quillax::ui {

class FlatButton : public QPushButton {
 public:
  explicit FlatButton(const QString& text = {}, QWidget* parent = nullptr);

  // An accented button (the start buttons) draws in the title colour.
  void setAccent(bool accent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool accent_ = false;
};

}  // namespace quillax::ui
