#pragma once
// A token bucket: `perSecond` units come back every second, up to `burst`.
// The host gives each connection one for messages and one for bytes; only a
// peer that keeps sending faster than any person can runs one dry.
#include <algorithm>
#include <chrono>

namespace quillax {

class Allowance {
 public:
  using Clock = std::chrono::steady_clock;

  Allowance(double perSecond, double burst) : perSecond_(perSecond), burst_(burst), left_(burst) {}

  // Full again, counting from `now`.
  void reset(Clock::time_point now) {
    left_ = burst_;
    last_ = now;
  }

  // Takes `amount` from what is left at `now`. False when that would go
  // below nothing; what is left then stays as it was.
  bool take(double amount, Clock::time_point now) {
    if (now > last_) {
      left_ = std::min(burst_, left_ + perSecond_ * std::chrono::duration<double>(now - last_).count());
      last_ = now;
    }
    if (amount > left_) return false;
    left_ -= amount;
    return true;
  }

 private:
  double perSecond_;
  double burst_;
  double left_;
  Clock::time_point last_{};
};

}  // namespace quillax
