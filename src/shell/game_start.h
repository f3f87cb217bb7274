#pragma once
// The game-start window: the hosting player's match options and the start
// request.
#include <QSpinBox>

#include <functional>
#include <string>

#include "shell/small_windows.h"

namespace quillax {

namespace ui {
class PictureCheckBox;
}

class Tgamestart : public TiledDialog {
 public:
  struct Services {
    std::function<std::string()> ownName;
    std::function<void(const std::string& message)> send;
    std::function<void()> saveSettings;
    // Whether a match is running, and the Yes/No question that a new start,
    // which wipes every score, asks first then.
    std::function<bool()> matchRunning;
    std::function<bool(const QString& question)> confirm;
  };

  explicit Tgamestart(Services services, QWidget* parent = nullptr);

  // Sets a picture check box ("image_bot", "image_allplay") to 0 or 1.
  void changebox(const QString& name, int state);
  void image_botClick(ui::PictureCheckBox* box);
  void button_startClick();

  QSpinBox* creationTime() const { return creationTime_; }

 private:
  Services services_;
  QSpinBox* creationTime_ = nullptr;
};

}  // namespace quillax
