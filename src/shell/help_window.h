#pragma once
// The help window: a column of topic buttons and the page of the chosen
// topic. Each button carries its topic number as its tag, and the page of
// topic n is the control "memo" + n.
#include <QString>

#include <functional>
#include <utility>
#include <vector>

#include "shell/small_windows.h"

class QStackedWidget;

namespace quillax {

class Thelp : public TiledDialog {
 public:
  // The topics in button order: tag and caption.
  static const std::vector<std::pair<int, QString>>& topics();
  // The page of a topic, as rich text.
  static QString page(int tag);

  explicit Thelp(std::function<void()> showAbout, QWidget* parent = nullptr);

  // A topic button: its page to the front, its caption into the heading.
  void SelButton1Click(int tag);
  void button_aboutClick();
  void button_doneClick() { hide(); }

 private:
  std::function<void()> showAbout_;
  QStackedWidget* pages_ = nullptr;
};

}  // namespace quillax
