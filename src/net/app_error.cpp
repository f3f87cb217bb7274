#include "app_error.h"

#include <cstdio>
#include <utility>

namespace quillax {
namespace {

void writeToStderr(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
}

AppErrorHandler& currentHandler() {
  static AppErrorHandler handler = writeToStderr;
  return handler;
}

}  // namespace

AppErrorHandler setAppErrorHandler(AppErrorHandler handler) {
  if (!handler) handler = writeToStderr;
  return std::exchange(currentHandler(), std::move(handler));
}

void reportAppError(const std::string& message) {
  // A handler that itself throws must not take the event loop down with it.
  try {
    currentHandler()(message);
  } catch (...) {
    writeToStderr(message);
  }
}

}  // namespace quillax
