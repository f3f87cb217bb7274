/*
 * Shows chat as a read-only rich text document that only ever grows at its end: addNewLine starts
 * a block, and addText, addLink and addPicture continue it. Each text fragment carries its style
 * number in a custom format property, which is how restyle finds earlier text when setStyle or
 * setTextSize changes. Pictures are registered as image resources named "picture:N", and links
 * carry "link:N" addresses that the anchorClicked handler turns into jump(N). clearView empties
 * the document, and resetDocument then registers the pictures again and restarts link numbering.
 */
#include "chat_view.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include "ui/palette.h"

namespace quillax::ui {

namespace {

// Marks each fragment with the style it belongs to.
constexpr int kStyleProperty = QTextFormat::UserProperty + 1;

// The resource name for a picture index, e.g. index 3 gives "picture:3"; resetDocument and
// addPicture must build the name the same way.
QUrl pictureUrl(int index) { return QUrl(QStringLiteral("picture:%1").arg(index)); }

}  // namespace

ChatView::ChatView(QWidget* parent) : QTextBrowser(parent) {
  const QColor blue(0, 0, 255), navy(0, 0, 128), maroon(128, 0, 0), green(0, 128, 0),
      silver(192, 192, 192), windowText(0, 0, 0);
  // Styles 0 to 7 get their own looks, style 4 being kLinkStyle, so links draw green and
  // underlined; styles 8 to 14 are plain black.
  styles_[0] = {blue};
  styles_[1] = {blue, true};
  styles_[2] = {navy, true};
  styles_[3] = {maroon, false, true};
  styles_[4] = {green, false, false, true};
  styles_[5] = {green, false, false, true};
  styles_[6] = styles_[7] = {silver};
  for (int i = 8; i < kStyleCount; ++i) styles_[i] = {windowText};

  setReadOnly(true);
  // With links not opened, a click does not navigate the browser; it only raises anchorClicked,
  // handled below.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setUndoRedoEnabled(false);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFrameShape(QFrame::NoFrame);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, kChatBackground);
  pal.setColor(QPalette::Text, Qt::black);
  setPalette(pal);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    bool ok = false;
    // An href such as "link:7" has the path "7", which becomes jump(7); any other scheme or a path
    // that is not a number is ignored.
    int n = url.path().toInt(&ok);
    if (url.scheme() == QLatin1String("link") && ok) emit jump(n);
  });
  resetDocument();
}

void ChatView::resetDocument() {
  document()->setDocumentMargin(kMargin);
  for (std::size_t i = 0; i < pictures_.size(); ++i)
    document()->addResource(QTextDocument::ImageResource, pictureUrl(static_cast<int>(i)),
                            pictures_[i]);
  nextLink_ = 0;
  // The next addNewLine writes into the current empty block instead of opening a new one.
  lineStarted_ = false;
}

void ChatView::setImageList(std::vector<QPixmap> pictures) {
  pictures_ = std::move(pictures);
  resetDocument();
}

QTextCharFormat ChatView::format(int style) const {
  const Style& s = styles_.at(style);
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Arial")});
  f.setFontPointSize(textSize_);
  f.setForeground(s.colour);
  f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(s.italic);
  f.setFontUnderline(s.underline);
  f.setProperty(kStyleProperty, style);
  return f;
}

void ChatView::setStyle(int index, const Style& style) {
  Style& s = styles_.at(index);
  if (s.colour == style.colour && s.bold == style.bold && s.italic == style.italic &&
      s.underline == style.underline)
    return;  // the common case: nothing to restyle
  s = style;
  restyle(index);
}

void ChatView::setTextSize(int points) {
  // Zero, negative or unchanged sizes are ignored; otherwise every styled fragment is reformatted
  // at the new point size.
  if (points <= 0 || points == textSize_) return;
  textSize_ = points;
  restyle(-1);
}

void ChatView::restyle(int style) {
  QTextCursor cursor(document());
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextFragment fragment = it.fragment();
      QTextCharFormat old = fragment.charFormat();
      // Fragments without the property, such as inserted pictures, are left alone.
      if (!old.hasProperty(kStyleProperty)) continue;
      int s = old.property(kStyleProperty).toInt();
      if (style != -1 && s != style) continue;
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      // Merging keeps the properties format() does not set, such as a link's anchor and href.
      cursor.mergeCharFormat(format(s));
    }
  }
}

void ChatView::append(const QString& text, const QTextCharFormat& fmt) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text, fmt);
}

void ChatView::addNewLine(const QString& text, int style) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  // The first line after a reset fills the document's existing empty block, and each later line
  // opens a new block, so no blank line leads the view.
  if (lineStarted_) cursor.insertBlock();
  lineStarted_ = true;
  cursor.insertText(text, format(style));
}

void ChatView::addText(const QString& text, int style) { append(text, format(style)); }

int ChatView::addLink(const QString& text) {
  // Numbers count up from 0 after each reset, e.g. the third link gets 2 and the href "link:2".
  int number = nextLink_++;
  QTextCharFormat f = format(kLinkStyle);
  f.setAnchor(true);
  f.setAnchorHref(QStringLiteral("link:%1").arg(number));
  append(text, f);
  return number;
}

void ChatView::addPicture(int index) {
  // An index outside the current picture list adds nothing.
  if (index < 0 || index >= static_cast<int>(pictures_.size())) return;
  QTextImageFormat f;
  f.setName(pictureUrl(index).toString());
  // The picture keeps its own pixel size, and AlignMiddle centres it on the text line.
  f.setWidth(pictures_[index].width());
  f.setHeight(pictures_[index].height());
  f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertImage(f);
}

void ChatView::clearView() {
  clear();
  resetDocument();
  layoutAndRepaint();
}

void ChatView::layoutAndRepaint() { viewport()->update(); }

void ChatView::scrollToEnd() {
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

}  // namespace quillax::ui
