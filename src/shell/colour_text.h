#pragma once
// Colours as they travel in chat text: one of sixteen names when the colour
// is exactly that one, else "$" and eight hex digits 00BBGGRR. Reading also
// takes plain decimal numbers and the named system colours.
#include <QColor>

#include <optional>
#include <string>
#include <string_view>

namespace quillax {

std::string colourToText(const QColor& colour);
// Nothing when the text names no colour.
std::optional<QColor> colourFromText(std::string_view text);

}  // namespace quillax
