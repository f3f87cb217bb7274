#pragma once
// Sounds: the event sounds the game parts ask for, the phrase sounds players
// send each other, and the menu switches that govern both. One sound plays at
// a time; a new one cuts the one playing.
#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPushButton>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/client_state.h"
#include "shell/sound_output.h"

namespace quillax {

// Plays the built-in recordings asynchronously. Without an audio device (or
// without the speakers module) it stays silent; it never reports an error or
// waits. The module is found beside the program or where it was installed;
// the second form names it.
std::unique_ptr<SoundOutput> makeSpeakerOutput();
std::unique_ptr<SoundOutput> makeSpeakerOutput(const QString& modulePath);

class Sounds : public QObject {
  Q_OBJECT
 public:
  static constexpr int kPhraseSounds = 20;

  struct Services {
    std::function<void(const std::string& message)> send;
    std::function<void(const std::string& text)> systemLine;
    // The name a seat's label shows; nothing for a slot without a seat label.
    std::function<std::optional<QString>(int slot)> seatName;
    std::function<void()> saveSettings;
  };

  // The menus become children of `parent`, where the menu bar finds them.
  Sounds(ClientState& state, Services services, std::unique_ptr<SoundOutput> output,
         QWidget* parent);

  // Hangs the sound menu on the tenth phrase button.
  void attachTo(QPushButton* phraseButton10);

  void playsounds(const std::string& name);  // an event sound
  void playasound(std::string_view fields);  // a received phrase sound
  void wave4Click(int number);               // 0 is "<Cancel>"
  void b_phrase10MouseUp();
  // The sound that opens the own turn: "turn", or "turnnew" for "New".
  std::string turnSoundName() const { return turnSound() == 1 ? "turnnew" : "turn"; }

  // The switches, as the settings file reads and writes them.
  bool playSounds() const { return playSounds_->isChecked(); }
  bool playerPhraseSounds() const { return playerPhraseSounds_->isChecked(); }
  int turnSound() const { return turnSoundMenu_->property("tag").toInt(); }
  void setPlaySounds(bool on) { playSounds_->setChecked(on); }
  void setPlayerPhraseSounds(bool on) { playerPhraseSounds_->setChecked(on); }
  void setTurnSound(int tag);  // 1 "New", anything else "Classic"

  QAction* playSoundsAction() const { return playSounds_; }
  QAction* playerPhraseSoundsAction() const { return playerPhraseSounds_; }
  QMenu* turnSoundMenu() const { return turnSoundMenu_; }
  QMenu* soundMenu() const { return popupSounds_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void save();

  ClientState& state_;
  Services services_;
  std::unique_ptr<SoundOutput> output_;
  QAction* playSounds_ = nullptr;
  QAction* playerPhraseSounds_ = nullptr;
  QMenu* turnSoundMenu_ = nullptr;
  QMenu* popupSounds_ = nullptr;
  QPushButton* button10_ = nullptr;
};

}  // namespace quillax
