#pragma once
// The settings file glue: reads the "quillax" section into the main
// window's controls and writes it back from them.
//
// Nothing is written before the section has been read once in this run: the
// controls still hold the start values until then, and writing them would
// replace the player's stored preferences (a match that is full, or a host
// that cannot be reached, closes the window before any login). A preference
// the player changed before that first read is kept over the stored one, and
// written once the section has been read.
//
// A write that fails is told once in a system line, and again only after a
// write has succeeded: play goes on with the preferences in memory.
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "client/client_state.h"
#include "shell/preferences.h"

class QMainWindow;

namespace quillax {

class ChatPane;
class Sounds;
class Tgamestart;
class Tkeysettings;

class Settings {
 public:
  struct Parts {
    QMainWindow* window = nullptr;  // placement, and menu items found by name
    ChatPane* chat = nullptr;
    Tgamestart* gamestart = nullptr;
    Sounds* sounds = nullptr;
    Tkeysettings* keys = nullptr;
    ClientState* state = nullptr;
    std::function<int()> botSpeed;
    std::function<void(int ms)> setBotSpeed;  // ticks the menu item, tells the host
    std::function<Skill()> botSkill;
    std::function<void(Skill)> setBotSkill;
    std::function<void(const std::string& text)> tell;  // a system line
  };

  // `folder` empty: no settings file at all (loading gives the defaults,
  // saving writes nothing).
  Settings(QString folder, Parts parts);

  std::string path() const;
  bool loaded() const { return loaded_; }
  // The placement last loaded or saved; none before the first load.
  std::optional<QRect> placement() const { return placement_; }

  void loadinifile();
  // Writes the section; `placement` defaults to the window's present frame.
  void saveinifile(std::optional<QRect> placement = std::nullopt);
  // The phrase window's keys, "Phrase1".."Phrase9".
  void savePhrases();

 private:
  Preferences gather() const;
  void apply(const Preferences& p);
  bool mayWrite() const;
  void write(const std::function<void(ProfileFile&)>& edit);

  QString folder_;
  Parts parts_;
  bool loaded_ = false;
  bool loading_ = false;  // applying the file must not write it back
  bool toldWriteFailure_ = false;
  Preferences start_;  // the controls' start values, to see what changed before the first load
  std::optional<QRect> placement_;
};

}  // namespace quillax
