#pragma once
// How well a computer player plays.
#include <optional>
#include <string>
#include <string_view>

namespace quillax {

enum class Skill {
  Beginner,  // a small pool of common short words, few tries per step
  Normal,    // the classic computer player
  Expert,    // every word the dice allow, boxes chosen by expected value
};

inline constexpr Skill kDefaultSkill = Skill::Normal;

inline const char* skillName(Skill s) {
  switch (s) {
    case Skill::Beginner: return "Beginner";
    case Skill::Expert: return "Expert";
    case Skill::Normal: break;
  }
  return "Normal";
}

// "Beginner", "Normal" or "Expert", in any case; nothing for anything else.
inline std::optional<Skill> parseSkill(std::string_view text) {
  auto same = [&](std::string_view name) {
    if (text.size() != name.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      char a = text[i], b = name[i];
      if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
      if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
      if (a != b) return false;
    }
    return true;
  };
  for (Skill s : {Skill::Beginner, Skill::Normal, Skill::Expert})
    if (same(skillName(s))) return s;
  return std::nullopt;
}

}  // namespace quillax
