#pragma once
// Pictures painted in code, so they stay crisp at any scale.
#include <QPixmap>
#include <vector>

namespace quillax::ui {

// The eighteen chat smilies, 17 by 16 pixels, numbered 0 to 17.
inline constexpr int kSmileyCount = 18;
const std::vector<QPixmap>& smilies();

// A pair of eyes: the marker beside a seat whose player only watches.
QPixmap eyesPicture();
// The turn pointer beside the seat rows.
QPixmap turnArrowPicture();
// Check box pictures: 0 empty, 1 ticked (20 by 20).
QPixmap checkBoxPicture(int state);
// The game's name drawn as a logo, for the top of the seat column.
QPixmap logoPicture(int width, int height);

// The rack's background: a felt tray with the eight places of the word row
// along its foot.
QPixmap rackPicture(int width, int height);
// The empty clock bar (the trough the turn's bar runs in).
QPixmap clockTroughPicture(int width, int height);

}  // namespace quillax::ui
