// One main() for every test binary: a Qt application (widgets when the GUI
// is built, offscreen unless a display platform is asked for) around gtest.
#include <gtest/gtest.h>

#include <QtGlobal>
#ifdef QUILLAX_TEST_GUI
#include <QApplication>
using TestApp = QApplication;
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  TestApp app(argc, argv);
  return RUN_ALL_TESTS();
}
