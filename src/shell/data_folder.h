#pragma once
#include <QStandardPaths>
#include <QString>

namespace quillax {

// Where the game keeps a file of its own: beside the executable when that
// folder is writable (a copy unpacked into a folder of its own), else the
// user's XDG folder of `kind` (GenericDataLocation for the tally), under
// "quillax", created on demand. Empty when neither can be had.
// An installed copy always takes the XDG folder: its folder is the
// system's, even when the user (root) could write there.
QString userFolder(QStandardPaths::StandardLocation kind);

// The folder userFolder() picks, without creating it.
QString userFolderPath(QStandardPaths::StandardLocation kind);

}  // namespace quillax
