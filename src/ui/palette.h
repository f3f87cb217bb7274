#pragma once
// The few colours the whole board is drawn in, kept together so the windows
// look like one program.
#include <QColor>

namespace quillax::ui {

inline const QColor kChatBackground{228, 232, 202};
inline const QColor kPaper{239, 232, 214};      // the tiled background's base
inline const QColor kInk{52, 44, 36};           // text on the board
inline const QColor kBorder{128, 112, 90};      // one-pixel control borders
inline const QColor kButtonFace{248, 243, 230};
inline const QColor kHoverTint{255, 236, 190};
inline const QColor kAccent{150, 62, 40};       // titles, the start button
inline const QColor kPanelFace{250, 247, 238};

}  // namespace quillax::ui
