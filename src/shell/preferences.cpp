/*
 * Converts between the settings file's "quillax" section and a Preferences value. readPreferences
 * reads each key with its own fallback and its own rule for bad values. writePreferences writes
 * every key but the phrases, and writePhrases writes only the nine phrase keys. All access goes
 * through a ProfileFile, so the other sections and lines of the file are left as they were.
 */
#include "preferences.h"

#include "net/wire.h"

namespace quillax {

void readPreferences(const ProfileFile& file, Preferences& p,
                     const std::array<int, 10>& layoutTops,
                     const std::array<int, 10>& layoutLefts) {
  auto text = [&](const std::string& key, std::string_view fallback) {
    return file.value(kSettingsSection, key, fallback);
  };
  auto integer = [&](const std::string& key, int fallback) {
    // A missing or unreadable key gives the fallback: "Width=abc" reads as 776.
    return wire::parseInt(text(key, "")).value_or(fallback);
  };
  // Absent and readable keys both replace the value; a key present but not
  // a number keeps it.
  auto keep = [&](const std::string& key, std::string_view fallback, int& into) {
    // The fallback is passed as text, so a missing "Timeperturn" parses "1" and sets 1, while
    // "Timeperturn=x" leaves the caller's value in place.
    if (auto n = wire::parseInt(text(key, fallback))) into = *n;
  };

  p.textSize = integer("Textsize", 8);
  p.top = integer("Top", 3);
  p.left = integer("Left", 3);
  p.width = integer("Width", 776);
  p.height = integer("Height", 574);
  p.textColour = text("Textcolor", "clblack");
  keep("Timeperturn", "1", p.timePerTurn);
  keep("Allowklot", "1", p.allowBot);
  keep("Allplay", "0", p.allPlay);
  int speed = integer("Botspeed", 0);
  // Only 1500 and 750 are kept. Any other value, including a missing key (read as 0) or 1100,
  // becomes 1000.
  p.botSpeed = speed == 1500 || speed == 750 ? speed : 1000;
  // An unknown or missing skill name gives kDefaultSkill.
  p.botSkill = parseSkill(text("Botskill", "")).value_or(kDefaultSkill);
  // Only the exact text "1" selects 1; anything else, such as "2", gives 0.
  p.turnSound = text("Turnsound", "0") == "1" ? 1 : 0;
  for (int i = 0; i < 9; ++i) {
    std::string phrase = text("Phrase" + std::to_string(i + 1), "");
    // An empty or missing phrase leaves the phrase that p already holds.
    if (!phrase.empty()) p.phrases[i] = phrase;
  }
  for (int i = 0; i < 5; ++i)
    keep("Keytypes" + std::to_string(i + 1), std::to_string(kDefaultActionKeys[i]), p.keys[i]);
  for (int i = 0; i < 10; ++i) {
    std::string n = std::to_string(i + 1);
    // The names are crossed: "Posy" fills posLeft, with the built-in left as its fallback, and
    // "Posx" fills posTop.
    keep("Posy" + n, std::to_string(layoutLefts[i]), p.posLeft[i]);
    keep("Posx" + n, std::to_string(layoutTops[i]), p.posTop[i]);
  }
  // usePos is on only for "true" in any case. The two sound flags are on unless the value is
  // "false", so a missing key or a junk value turns them on.
  p.usePos = sameIgnoringCase(text("Usepos", ""), "true");
  p.playSounds = !sameIgnoringCase(text("Playsounds", ""), "false");
  p.playerPhraseSounds = !sameIgnoringCase(text("Playerphrasesounds", ""), "false");
}

void writePreferences(ProfileFile& file, const Preferences& p) {
  auto put = [&](const std::string& key, const std::string& value) {
    file.setValue(kSettingsSection, key, value);
  };
  auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
  put("Textsize", std::to_string(p.textSize));
  put("Top", std::to_string(p.top));
  put("Left", std::to_string(p.left));
  put("Width", std::to_string(p.width));
  put("Height", std::to_string(p.height));
  put("Textcolor", p.textColour);
  put("Timeperturn", std::to_string(p.timePerTurn));
  put("Allowklot", std::to_string(p.allowBot));
  put("Allplay", std::to_string(p.allPlay));
  put("Botspeed", std::to_string(p.botSpeed));
  put("Turnsound", std::to_string(p.turnSound));
  put("Playerphrasesounds", flag(p.playerPhraseSounds));
  put("Playsounds", flag(p.playSounds));
  put("Usepos", flag(p.usePos));
  for (int i = 0; i < 5; ++i) put("Keytypes" + std::to_string(i + 1), std::to_string(p.keys[i]));
  for (int i = 0; i < 10; ++i) {
    put("Posx" + std::to_string(i + 1), std::to_string(p.posTop[i]));
    put("Posy" + std::to_string(i + 1), std::to_string(p.posLeft[i]));
  }
  // Botskill is written last. A fresh section receives each new key after its last key line, so it
  // ends up in this order.
  put("Botskill", skillName(p.botSkill));
}

void writePhrases(ProfileFile& file, const std::array<std::string, 9>& phrases) {
  // Empty phrases are written too, as "PhraseN=". Reading them back leaves the button's phrase
  // unchanged.
  for (int i = 0; i < 9; ++i)
    file.setValue(kSettingsSection, "Phrase" + std::to_string(i + 1), phrases[i]);
}

}  // namespace quillax
