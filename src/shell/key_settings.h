#pragma once
// The key settings window: which key triggers each of the five actions
// (roll, shuffle, submit, clear, toggle chat). The boxes are edited freely;
// only "Done" applies them to the action keys and saves them.
#include <QComboBox>

#include <array>
#include <functional>

#include "client/client_state.h"
#include "shell/small_windows.h"

namespace quillax {

struct KeyName {
  const char* name;
  int code;  // the virtual key code the settings file stores; -1 for none
};
// In the order the lists offer them; "None" last.
extern const std::array<KeyName, 18> kKeyNames;
// The name shown for a key code: "None" for any code the table lacks.
QString keyName(int code);

class Tkeysettings : public TiledDialog {
 public:
  Tkeysettings(ClientState& state, std::function<void()> saveSettings,
               QWidget* parent = nullptr);

  void setboxes(int action, int code);  // action 1..5
  void combobox_1DropDown(int action);
  void button_defaultClick();
  void button_doneClick();
  QComboBox* box(int action) const { return boxes_.at(action - 1); }

 protected:
  // Opens centred on the main window.
  void showEvent(QShowEvent* event) override;

 private:
  ClientState& state_;
  std::function<void()> saveSettings_;
  std::array<QComboBox*, 5> boxes_{};
};

}  // namespace quillax
