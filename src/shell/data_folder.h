#pragma once
#include <QStandardPaths>
#include <QString>

namespace quillax {

// Where the game keeps a file of its own: beside the executable when that
// folder is writable (a copy unpacked into a folder of its own), else the
// user's XDG folder of `kind` (GenericDataLocation for the tally), under
// "quillax", created on demand. Empty when neither can be had.
QString userFolder(QStandardPaths::StandardLocation kind);

}  // namespace quillax
