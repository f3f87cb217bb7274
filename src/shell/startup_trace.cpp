#include "shell/startup_trace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <time.h>

#include <cstdio>

namespace quillax {
namespace {

double monotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

class FirstFrame : public QObject {
 public:
  // A child of its context (else of the application), so it goes with it
  // when no window ever shows, as in a test without a screen.
  FirstFrame(QObject* context, std::function<void()> work)
      : QObject(context ? context : QCoreApplication::instance()), context_(context), work_(std::move(work)) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = event->type() == QEvent::Expose ? qobject_cast<QWindow*>(watched) : nullptr;
    if (window && window->isTopLevel() && window->isExposed()) {
      QCoreApplication::instance()->removeEventFilter(this);
      // Queued, so that this expose is painted and shown first.
      QTimer::singleShot(0, this, [this] {
        traceStartup("first frame painted");
        if (context_) work_();
        deleteLater();
      });
    }
    return false;
  }

 private:
  QPointer<QObject> context_;
  std::function<void()> work_;
};

}  // namespace

void traceStartup(const char* milestone) {
  static const bool on = qEnvironmentVariableIsSet("QUILLAX_TRACE_STARTUP");
  if (!on) return;
  const double now = monotonicMs();
  static const double first = now;
  std::fprintf(stderr, "startup %8.1f ms (monotonic %.1f) %s\n", now - first, now, milestone);
}

void afterFirstFrame(QObject* context, std::function<void()> work) {
  new FirstFrame(context, std::move(work));
}

}  // namespace quillax
