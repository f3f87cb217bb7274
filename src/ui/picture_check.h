#pragma once
// A check box drawn from a two-picture list: picture 0 (empty box) or 1
// (ticked box). Its state is its tag, 0 or 1, as the settings store it.
#include <QWidget>

namespace quillax::ui {

class PictureCheckBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureCheckBox(QWidget* parent = nullptr);
  int tag() const { return tag_; }
  void setTag(int state);  // 0 or 1; redraws

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int tag_ = 0;
};

}  // namespace quillax::ui
