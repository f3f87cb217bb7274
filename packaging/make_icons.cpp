// Build-time tool: writes the program's icon as quillax.svg and as
// quillax-N.png for each size N given, into the folder given first.
//   make_icons OUTDIR 16 32 48 ...
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

#include "ui/app_icon.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // fonts, for the letter's outline
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_icons OUTDIR SIZE...\n");
    return 2;
  }
  QDir out(QString::fromLocal8Bit(argv[1]));
  if (!out.mkpath(QStringLiteral("."))) return 1;
  QFile svg(out.filePath(QStringLiteral("quillax.svg")));
  if (!svg.open(QIODevice::WriteOnly) || svg.write(quillax::ui::appIconSvg()) < 0) return 1;
  for (int i = 2; i < argc; ++i) {
    int size = QByteArray(argv[i]).toInt();
    if (size < 1 || size > 1024) return 2;
    if (!quillax::ui::appIconImage(size).save(out.filePath(QStringLiteral("quillax-%1.png").arg(size))))
      return 1;
  }
  return 0;
}
