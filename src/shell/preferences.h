#pragma once
// The player's preferences as the settings file holds them, and the rules
// that read and write them in the file's "quillax" section. Plain C++: the
// main window's settings glue moves them to and from the controls.
#include <array>
#include <string>

#include "client/client_state.h"
#include "host/skill.h"
#include "shell/profile_file.h"

namespace quillax {

inline constexpr const char* kSettingsFileName = "velmarlobby.ini";
inline constexpr const char* kSettingsSection = "quillax";

struct Preferences {
  int textSize = 10;
  int top = 3, left = 3, width = 776, height = 574;  // the main window's outer frame
  std::string textColour = "clBlack";                // colour text
  int timePerTurn = 60;  // creation-time box; the box holds it to its range
  int allowBot = 1;      // image_bot, 0 or 1
  int allPlay = 0;       // image_allplay, 0 or 1
  int botSpeed = 1100;   // ms between computer-player steps
  Skill botSkill = kDefaultSkill;  // "Botskill", written after the others
  int turnSound = 0;     // 0 "Classic", 1 "New"
  bool playerPhraseSounds = true;
  bool playSounds = true;
  bool usePos = false;   // custom letter positioning
  std::array<int, 5> keys = kDefaultActionKeys;
  // The custom rack layout. Beware the names in the file: "Posx" holds the
  // top of a die and "Posy" its left.
  std::array<int, 10> posTop{}, posLeft{};
  std::array<std::string, 9> phrases;  // empty: the button keeps its phrase

  bool operator==(const Preferences&) const = default;
};

// Reads the section into `p`. Keys that are absent take their defaults (the
// rack's built-in layout for the positions); a value that does not read
// keeps what `p` holds wherever the file's rules say so.
void readPreferences(const ProfileFile& file, Preferences& p,
                     const std::array<int, 10>& layoutTops,
                     const std::array<int, 10>& layoutLefts);

// Writes every key but the phrases, in the section's order.
void writePreferences(ProfileFile& file, const Preferences& p);
// The phrase keys are the phrase window's alone.
void writePhrases(ProfileFile& file, const std::array<std::string, 9>& phrases);

}  // namespace quillax
