#pragma once
// The chat view: a read-only rich text view of lines built from styled
// words, link words and small pictures.
//
// Styles are shared, not copied: every piece of text remembers the number of
// the style it was added in, and changing a style's colour, weight or size
// restyles all text already shown in it. That is how a player's earlier lines
// take the colour of the latest one.
//
// Links are numbered from 0 in the order they were added since the view was
// created or last cleared; a click reports the number, never the address.
#include <QColor>
#include <QPixmap>
#include <QTextBrowser>
#include <QTextCharFormat>

#include <array>
#include <vector>

namespace quillax::ui {

class ChatView : public QTextBrowser {
  Q_OBJECT
 public:
  static constexpr int kStyleCount = 15;
  static constexpr int kLinkStyle = 4;
  static constexpr int kMargin = 5;

  struct Style {
    QColor colour;
    bool bold = false;
    bool italic = false;
    bool underline = false;
  };

  explicit ChatView(QWidget* parent = nullptr);

  const Style& style(int index) const { return styles_.at(index); }
  // Changes one style and restyles the text already shown in it.
  void setStyle(int index, const Style& style);
  // The point size of every style.
  void setTextSize(int points);
  int textSize() const { return textSize_; }

  // The pictures that addPicture() draws from.
  void setImageList(std::vector<QPixmap> pictures);

  void addNewLine(const QString& text, int style);
  void addText(const QString& text, int style);
  // Adds a link word in the link style; returns its number.
  int addLink(const QString& text);
  void addPicture(int index);
  // Empties the view; link numbers start from 0 again.
  void clearView();
  // Lines are appended with updates held back; this shows them.
  void layoutAndRepaint();
  void scrollToEnd();

  int linkCount() const { return nextLink_; }

 signals:
  void jump(int linkNumber);

 private:
  QTextCharFormat format(int style) const;
  void restyle(int style);  // -1: every style
  void resetDocument();
  void append(const QString& text, const QTextCharFormat& fmt);

  std::array<Style, kStyleCount> styles_;
  int textSize_ = 10;
  int nextLink_ = 0;
  bool lineStarted_ = false;
  std::vector<QPixmap> pictures_;
};

}  // namespace quillax::ui
