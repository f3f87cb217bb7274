#pragma once
// The smaller windows around the main window. Each is a top-level window laid
// on the same tiled background; those whose content arrives later carry
// their captions and a short body.
#include <QDialog>
#include <QString>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace quillax {

// A dialog laid on the tiled background, with a title band and a "Done"
// button at the foot.
class TiledDialog : public QDialog {
 public:
  TiledDialog(const QString& caption, const QString& title, QSize size, QWidget* parent);
  QWidget* body() const { return body_; }
  // Adds a paragraph of text to the body, below what is there.
  // Makes the foot button do `action` instead of closing, under `text`.
  QPushButton* setFootButton(const QString& name, const QString& text,
                             std::function<void()> action);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* body_ = nullptr;
};

}  // namespace quillax
