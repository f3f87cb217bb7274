#pragma once
// Start-up milestones for measuring where the time before the first frame
// goes. With QUILLAX_TRACE_STARTUP set, each milestone prints one line to
// standard error: milliseconds since the first milestone (main()'s start),
// the monotonic clock in milliseconds (for a script that noted when it
// started the program) and what happened. Without it a milestone is one branch.
#include <QObject>

#include <functional>

namespace quillax {

void traceStartup(const char* milestone);

// Runs `work` once, from the event loop, after the first top-level window
// has been exposed and painted: the place for start-up work that the first
// frame need not wait for. Nothing runs if `context` is gone by then.
void afterFirstFrame(QObject* context, std::function<void()> work);

}  // namespace quillax
