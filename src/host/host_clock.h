#pragma once
// One of the host's clocks: a QTimer that can be switched to manual, so a
// test ticks it by hand and no real time passes. In manual mode the clock
// still keeps whether it is running and its interval, so the logic that
// starts and stops it is observable; only the QTimer never fires.
#include <QObject>
#include <QTimer>

#include <functional>

namespace quillax {

class HostClock {
 public:
  HostClock(QObject* parent, int intervalMs, std::function<void()> onTick);
  HostClock(const HostClock&) = delete;
  HostClock& operator=(const HostClock&) = delete;

  void setManual(bool manual);
  void start();
  void stop();
  bool isActive() const { return active_; }
  void setInterval(int ms);
  int interval() const { return timer_->interval(); }
  // How often the clock was started: a driver of manual clocks learns from
  // it that a clock began a new interval.
  long long starts() const { return starts_; }

 private:
  QTimer* timer_;  // owned by the parent QObject
  bool active_ = false;
  bool manual_ = false;
  long long starts_ = 0;
};

}  // namespace quillax
