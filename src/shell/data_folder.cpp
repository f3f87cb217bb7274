#include "shell/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quillax {

namespace {

// `cmake --install` puts the desktop entry in share/applications beside the
// programs' folder; an unpacked copy has none.
bool installedCopy(const QString& programFolder) {
  return QFileInfo::exists(programFolder +
                           QStringLiteral("/../share/applications/com.velmar.Quillax.desktop"));
}

}  // namespace

QString userFolderPath(QStandardPaths::StandardLocation kind) {
  QString beside = QCoreApplication::applicationDirPath();
  if (QFileInfo(beside).isWritable() && !installedCopy(beside)) return beside;
  QString base = QStandardPaths::writableLocation(kind);
  if (base.isEmpty()) return {};
  return QDir(base).filePath(QStringLiteral("quillax"));
}

QString userFolder(QStandardPaths::StandardLocation kind) {
  QString folder = userFolderPath(kind);
  return folder.isEmpty() || QDir().mkpath(folder) ? folder : QString();
}

}  // namespace quillax
