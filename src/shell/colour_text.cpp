/*
 * Converts colours to and from the text that follows "|" in chat fields. Writing gives a basic
 * colour's name when the RGB matches one exactly, otherwise "$00" and then blue, green and red in
 * hex. Reading tries the basic names, the system names and "clNone" without regard to case, then a
 * "$", "0x" or decimal number, which fromValue unpacks in the toolkit's 00BBGGRR layout.
 */
#include "colour_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace quillax {

namespace {

struct Named {
  const char* name;
  std::uint32_t rgb;  // 0xRRGGBB
};

const Named kBasic[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x800000}, {"clGreen", 0x008000},
    {"clOlive", 0x808000},  {"clNavy", 0x000080},   {"clPurple", 0x800080},
    {"clTeal", 0x008080},   {"clGray", 0x808080},   {"clSilver", 0xC0C0C0},
    {"clRed", 0xFF0000},    {"clLime", 0x00FF00},   {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF},
    {"clWhite", 0xFFFFFF},
};

// The desktop's system colours, in their numbered order, with the classic
// values they had: a colour sent by another player must look the same here
// whatever our own desktop theme is.
const Named kSystem[] = {
    {"clScrollBar", 0xC8C8C8},     {"clBackground", 0x3A6EA5},
    {"clActiveCaption", 0x0A246A}, {"clInactiveCaption", 0x808080},
    {"clMenu", 0xD4D0C8},          {"clWindow", 0xFFFFFF},
    {"clWindowFrame", 0x000000},   {"clMenuText", 0x000000},
    {"clWindowText", 0x000000},    {"clCaptionText", 0xFFFFFF},
    {"clActiveBorder", 0xD4D0C8},  {"clInactiveBorder", 0xD4D0C8},
    {"clAppWorkSpace", 0x808080},  {"clHighlight", 0x0A246A},
    {"clHighlightText", 0xFFFFFF}, {"clBtnFace", 0xD4D0C8},
    {"clBtnShadow", 0x808080},     {"clGrayText", 0x808080},
    {"clBtnText", 0x000000},       {"clInactiveCaptionText", 0xD4D0C8},
    {"clBtnHighlight", 0xFFFFFF},  {"cl3DDkShadow", 0x404040},
    {"cl3DLight", 0xD4D0C8},       {"clInfoText", 0x000000},
    {"clInfoBk", 0xFFFFE1},
};
// A value whose top byte is exactly this flag names a system colour by its low byte, which indexes
// kSystem.
constexpr std::uint32_t kSystemFlag = 0x80000000u;
constexpr std::uint32_t kNone = 0x1FFFFFFFu;

// Unpacks the tables' 0xRRGGBB order, unlike fromValue's 00BBGGRR.
QColor fromRgb(std::uint32_t rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

bool sameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A colour value as the toolkit stores it: 00BBGGRR, or a system colour's
// number with the top bit set.
std::optional<QColor> fromValue(std::uint32_t value) {
  if (value == kNone) return QColor(0, 0, 0);  // "no colour" text is drawn in window text
  // Only the top byte is tested and only the low byte indexes; kSystem has 25 entries, so an index
  // of 25 or more reads as no colour.
  if ((value & 0xFF000000u) == kSystemFlag) {
    std::uint32_t index = value & 0xFFu;
    if (index < std::size(kSystem)) return fromRgb(kSystem[index].rgb);
    return std::nullopt;
  }
  // Any other top byte is ignored: the text "-1" becomes 0xFFFFFFFF and reads as white, while
  // 0x0000FF reads as red.
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::optional<std::uint32_t> parseNumber(std::string_view text) {
  int base = 10;
  // A lone "0x" keeps base 10 and then fails on the "x"; a "$" with nothing after it is rejected
  // as empty.
  if (!text.empty() && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  if (base == 16) {
    std::uint32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    // The end check rejects trailing text, and overflow fails the parse, so nine hex digits such
    // as "$123456789" give nothing.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
  }
  std::int32_t v = 0;  // a decimal colour is a signed 32-bit number
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  // Decimal takes a leading minus but not a "+", and anything past 2147483647 overflows and gives
  // nothing.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return static_cast<std::uint32_t>(v);
}

}  // namespace

std::string colourToText(const QColor& colour) {
  std::uint32_t rgb = (static_cast<std::uint32_t>(colour.red()) << 16) |
                      (static_cast<std::uint32_t>(colour.green()) << 8) |
                      static_cast<std::uint32_t>(colour.blue());
  for (const Named& n : kBasic)
    if (n.rgb == rgb) return n.name;
  char buf[16];
  // Alpha is dropped; (18, 52, 86) is written "$00563412", which colourFromText reads back to the
  // same colour.
  std::snprintf(buf, sizeof buf, "$00%02X%02X%02X", colour.blue(), colour.green(), colour.red());
  return buf;
}

// Names are matched before any number, so "clRed" never reaches the parser; empty text, or text
// that is neither a name nor a number, gives nothing.
std::optional<QColor> colourFromText(std::string_view text) {
  for (const Named& n : kBasic)
    if (sameNoCase(text, n.name)) return fromRgb(n.rgb);
  for (const Named& n : kSystem)
    if (sameNoCase(text, n.name)) return fromRgb(n.rgb);
  if (sameNoCase(text, "clNone")) return fromValue(kNone);
  auto value = parseNumber(text);
  if (!value) return std::nullopt;
  return fromValue(*value);
}

}  // namespace quillax
