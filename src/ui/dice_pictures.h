#pragma once
// The rack's pictures, painted in code: the letter dice, the dice cup's
// animation frames, the throw marks, and the small signs of the turn (get
// ready, choose a category, the chosen row, the winner).
#include <QPixmap>

#include <vector>

namespace quillax::ui {

inline constexpr int kDieSize = 41;
inline constexpr int kFaceCount = 27;  // 0 a blank die, 1..26 the letters A..Z
inline constexpr int kCupFrames = 4;
inline constexpr int kCupSize = 40;

// imagelist_letters: picture k shows letter code k.
const std::vector<QPixmap>& letterFaces();
// The cup rocking through its frames 0..3.
const std::vector<QPixmap>& cupFrames();
// A throw mark: a small die, lit once its roll has been made.
QPixmap throwMarkPicture();
// The banner over the rack while the own turn is about to begin.
QPixmap getReadyPicture(int width, int height);
// The pointer that asks the player to choose a row of the turn card.
QPixmap chooseArrowPicture();
// The mark beside a category row.
QPixmap checkmarkPicture();
// The star beside the winner's row of the result panel.
QPixmap winnerPicture();

}  // namespace quillax::ui
