#pragma once
// A flat panel: a light card with a one-pixel border and an optional title
// band, the frame of the score cards and the small windows' groups.
#include <QFrame>
#include <QString>

namespace quillax::ui {

class FlatPanel : public QFrame {
 public:
  explicit FlatPanel(QWidget* parent = nullptr);
  void setTitle(const QString& title);
  const QString& title() const { return title_; }
  // Height of the title band; children are laid out below it.
  static constexpr int kTitleHeight = 22;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
};

}  // namespace quillax::ui
