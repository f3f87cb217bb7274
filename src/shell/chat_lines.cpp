// Received lines: a line text read into its slot, name, words, links and
// smilies, and shown in the view; and opening a link that was shown.
#include <algorithm>
#include <cctype>

#include "net/wire.h"
#include "shell/chat_pane.h"
#include "shell/colour_text.h"
#include "ui/chat_view.h"

namespace quillax {

namespace {

// The explicit length is needed because a string_view need not end in a null.
QString fromBytes(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool isLinkWord(std::string_view word) {
  std::string lower(word);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("http://") != std::string::npos || lower.find("www.") != std::string::npos;
}

}  // namespace

// With no bar the whole field is the line; a missing or unreadable colour falls back to red.
void ChatPane::chatrecieved(std::string_view fields) {
  std::size_t bar = fields.find('|');
  std::optional<QColor> colour;
  if (bar != std::string_view::npos) colour = colourFromText(fields.substr(bar + 1));
  addlinetochat(fields.substr(0, bar), colour.value_or(QColor(255, 0, 0)));
}

void ChatPane::addlinetochat(std::string_view lineText, const QColor& colour) {
  std::size_t plus = lineText.find('+');
  auto slot = wire::parseInt(lineText.substr(0, plus));
  if (!slot || plus == std::string_view::npos) return;
  // Player slots sit past the first styles: slot 3 draws in style 8 and slot 0 in style 0. A
  // negative slot gives a negative style, which the next check drops.
  int style = *slot > 0 ? *slot + 5 : *slot;
  if (style < 0 || style >= ui::ChatView::kStyleCount) return;  // no such slot
  std::string_view rest = lineText.substr(plus + 1);

  std::size_t colon = rest.find(':');
  // The name keeps its colon, so "2+Ann: hi" gives "Ann:" and a rest of " hi"; a line without a
  // colon has no name.
  std::string_view namePart = colon == std::string_view::npos ? std::string_view{}
                                                              : rest.substr(0, colon + 1);
  rest.remove_prefix(namePart.size());

  ui::ChatView::Style st = view_->style(style);
  st.colour = colour;
  st.bold = true;
  view_->setStyle(style, st);
  view_->addNewLine(fromBytes(namePart) + QLatin1Char(' '), style);

  // "hi :)#12 x" adds "hi  ", then picture 2, then " x" as the tail. Digits outside 10 to 27, or
  // unreadable ones, show picture 0.
  for (std::size_t at; (at = rest.find(kSmileyCode)) != std::string_view::npos;) {
    std::string before(rest.substr(0, at));
    before += ' ';
    rest.remove_prefix(at + kSmileyCode.size());
    std::string_view digits = rest.substr(0, 2);
    rest.remove_prefix(digits.size());
    addWords(before, style);
    auto number = wire::parseInt(digits);
    int n = (number && *number >= 10 && *number <= 27) ? *number : kFirstSmiley;
    view_->addPicture(n - kFirstSmiley);
  }
  if (!rest.empty()) addWords(std::string(rest) + ' ', style);

  view_->layoutAndRepaint();
  if (!scrollOff_) view_->scrollToEnd();
}

void ChatPane::addWords(std::string_view text, int style) {
  while (!text.empty()) {
    std::size_t blank = text.find(' ');
    std::size_t len = blank == std::string_view::npos ? text.size() : blank + 1;
    std::string_view word = text.substr(0, len);
    text.remove_prefix(len);
    if (!isLinkWord(word)) {
      view_->addText(fromBytes(word), style);
      continue;
    }
    ++linkCounter_;
    // Link 101 lands in slot 0, overwriting link 0.
    linkRing_[linkCounter_ % kLinkRingSize] = {linkCounter_, std::string(word)};
    view_->addLink(fromBytes(word));
  }
}

void ChatPane::mainchatJump(int linkNumber) {
  // Once link 103 has taken slot 2, a jump to link 2 finds 103 there and is refused.
  const LinkEntry* entry =
      linkNumber >= 0 ? &linkRing_[linkNumber % kLinkRingSize] : nullptr;
  // An entry that a newer link has taken over no longer knows this address.
  if (!entry || entry->number != linkNumber) {
    if (services_.messageBox) services_.messageBox(QStringLiteral("Cannot open Webpage"));
    return;
  }
  std::string address = entry->address;
  while (!address.empty() && address.back() == ' ') address.pop_back();
  QUrl url = QUrl::fromUserInput(fromBytes(address));
  if (services_.openUrl) services_.openUrl(url);  // a refusal is not reported
}

}  // namespace quillax
