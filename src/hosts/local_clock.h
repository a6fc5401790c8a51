// The local time of day from the system clock, without asking the calendar at every
// reading; used by the window's host.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>

namespace quorvantix {

// Local wall-clock seconds since midnight from system clock readings. The calendar
// is asked once a minute: a reading is the local time at the minute's start plus
// the system clock's advance since, so midnight, a change to or from summer time
// and a clock set by hand all show within the minute, or at once when the clock
// steps outside it.
class LocalClock {
 public:
  double SecondsSinceMidnight(std::chrono::system_clock::time_point now) {
    if (now < validFrom_ || now >= validUntil_) Recompute(now);
    return fromSeconds_ + std::chrono::duration<double>(now - validFrom_).count();
  }

 private:
  void Recompute(std::chrono::system_clock::time_point now) {
    std::time_t whole = std::chrono::system_clock::to_time_t(now);
    // to_time_t may round; the reckoning starts at the whole second before.
    if (std::chrono::system_clock::from_time_t(whole) > now) --whole;
    validFrom_ = std::chrono::system_clock::from_time_t(whole);
    std::tm local{};
    if (localtime_r(&whole, &local) == nullptr) {
      fromSeconds_ = 0.0;
      validUntil_ = validFrom_;
      return;
    }
    fromSeconds_ = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    // A leap second (tm_sec 60) asks again at every reading while it lasts.
    validUntil_ = validFrom_ + std::chrono::seconds(std::max(60 - local.tm_sec, 0));
  }

  std::chrono::system_clock::time_point validFrom_{};
  std::chrono::system_clock::time_point validUntil_{};
  double fromSeconds_ = 0.0;  // local seconds since midnight at validFrom_
};

}  // namespace quorvantix
