#pragma once
// The phrase editing window: nine edits for the nine phrase buttons.
#include <QString>

#include <functional>

#include "shell/small_windows.h"

namespace quillax {

class Tphrases : public TiledDialog {
 public:
  struct Services {
    std::function<QString(int button)> phrase;
    std::function<void(int button, const QString& text)> setPhrase;
    std::function<void()> saveSettings;  // stores "Phrase1".."Phrase9"
  };

  explicit Tphrases(Services services, QWidget* parent = nullptr);

  // Copies the buttons' phrases into the edits and shows the window.
  void open();
  void button_doneClick();

 private:
  Services services_;
};

}  // namespace quillax
