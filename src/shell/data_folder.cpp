#include "shell/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quillax {

QString userFolder(QStandardPaths::StandardLocation kind) {
  QString beside = QCoreApplication::applicationDirPath();
  if (QFileInfo(beside).isWritable()) return beside;
  QString base = QStandardPaths::writableLocation(kind);
  if (base.isEmpty()) return {};
  QString folder = QDir(base).filePath(QStringLiteral("quillax"));
  return QDir().mkpath(folder) ? folder : QString();
}

}  // namespace quillax
