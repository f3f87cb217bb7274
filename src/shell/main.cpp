#include "application.h"
#include "main_window.h"

int main(int argc, char** argv) {
  quillax::Application app(argc, argv);
  quillax::Tchat window;
  window.show();
  return app.exec();
}
