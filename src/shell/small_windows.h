#pragma once
// The smaller windows around the main window. Each is a top-level window laid
// on the same tiled background; those whose content arrives later carry
// their captions and a short body.
#include <QDialog>
#include <QListWidget>
#include <QMenu>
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
  QLabel* addNote(const QString& text);
  // Makes the foot button do `action` instead of closing, under `text`.
  QPushButton* setFootButton(const QString& name, const QString& text,
                             std::function<void()> action);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* body_ = nullptr;
};

class Tkeysettings : public TiledDialog {
 public:
  explicit Tkeysettings(QWidget* parent = nullptr);
};

// The spectator list: entries "slot: name", kept by the session.
class Tspylist : public TiledDialog {
 public:
  explicit Tspylist(QWidget* parent = nullptr);
  void addEntry(const std::string& entry);
  // Removes the entry; false when it is not listed.
  bool removeEntry(const std::string& entry);
  QListWidgetItem* findEntry(const std::string& entry) const;
  void enableKick(bool enabled);
  QListWidget* list() const { return list_; }

 private:
  QListWidget* list_ = nullptr;
  QAction* kick_ = nullptr;
};

}  // namespace quillax
