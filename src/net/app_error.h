#pragma once
// One place where every error that escapes an event handler ends up.
//
// Nothing may throw through a Qt frame: each event entry point (socket
// notification, timer tick, widget handler) runs its work through guarded(),
// which hands the error's message to the application's error handler and
// carries on. The game installs a handler that shows a message box;
// quillax-host installs one that writes a log line.
#include <functional>
#include <string>

namespace quillax {

using AppErrorHandler = std::function<void(const std::string& message)>;

// Replaces the handler; returns the previous one so tests can restore it.
AppErrorHandler setAppErrorHandler(AppErrorHandler handler);

// Shows one error through the current handler (the default writes to stderr).
void reportAppError(const std::string& message);

// Runs fn; an exception it raises is reported, never propagated.
template <class Fn>
void guarded(Fn&& fn) noexcept {
  try {
    fn();
  } catch (const std::exception& e) {
    reportAppError(e.what());
  } catch (...) {
    reportAppError("Unknown error");
  }
}

}  // namespace quillax
