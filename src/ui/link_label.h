#pragma once
// A label that is clicked like a link: a pointing hand, an underline under
// the mouse, and clicked() on release inside it. With a picture instead of
// text it serves as a clickable logo.
#include <QLabel>

namespace quillax::ui {

class LinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit LinkLabel(const QString& text = {}, QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void setUnderline(bool on);
};

}  // namespace quillax::ui
