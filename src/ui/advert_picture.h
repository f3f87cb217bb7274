#pragma once
// The lobby advertisement of the download window, painted in code.
#include <QPixmap>

namespace quillax::ui {

// Five dice spelling the lobby on a felt card, its name and a line of pitch.
QPixmap lobbyAdvertPicture(int width, int height);

}  // namespace quillax::ui
