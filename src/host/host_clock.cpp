/*
 * Wraps a QTimer owned by the parent QObject whose timeout runs the tick callback through guarded.
 * start and stop update active_ and the start count whether or not manual mode lets the QTimer
 * run. setManual(false) therefore resumes the timer only after a start with no stop since.
 */
#include "host/host_clock.h"

#include "net/app_error.h"

namespace quillax {

HostClock::HostClock(QObject* parent, int intervalMs, std::function<void()> onTick)
    : timer_(new QTimer(parent)) {
  timer_->setInterval(intervalMs);
  QObject::connect(timer_, &QTimer::timeout, parent,
                   [onTick = std::move(onTick)] { guarded(onTick); });
}

void HostClock::setManual(bool manual) {
  manual_ = manual;
  if (manual_) {
    timer_->stop();
  } else if (active_) {
    timer_->start();
  }
}

void HostClock::start() {
  active_ = true;
  ++starts_;
  if (!manual_) timer_->start();
}

void HostClock::stop() {
  active_ = false;
  timer_->stop();
}

void HostClock::setInterval(int ms) { timer_->setInterval(ms); }

}  // namespace quillax
