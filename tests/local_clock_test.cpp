// The local clock against the calendar, in a zone with summer time.
#include "hosts/local_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/scope_exit.h"

namespace quorvantix {
namespace {

// The clock asks the calendar once a minute and still gives what the calendar
// would at every reading: across midnight, both changes of summer time and a
// clock set back.
TEST(LocalClockTest, AgreesWithTheCalendarAtEveryReading) {
  using std::chrono::system_clock;
  // The zone is put back however the test ends, so the tests after it keep theirs.
  const char* zone = std::getenv("TZ");
  const std::optional<std::string> savedZone = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
  const ScopeExit restoreZone([&] {
    if (savedZone) {
      setenv("TZ", savedZone->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  });
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  const auto calendar = [](system_clock::time_point now) {
    std::time_t whole = system_clock::to_time_t(now);
    if (system_clock::from_time_t(whole) > now) --whole;
    std::tm local{};
    localtime_r(&whole, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           std::chrono::duration<double>(now - system_clock::from_time_t(whole)).count();
  };
  const auto utc = [](int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return system_clock::from_time_t(timegm(&t));
  };
  LocalClock clock;
  // Summer time begins, ends, and local midnight in summer.
  for (const auto start : {utc(2024, 3, 31, 0, 58), utc(2024, 10, 27, 0, 58), utc(2024, 6, 30, 21, 58)}) {
    for (int step = 0; step < 400; ++step) {
      const auto now = start + std::chrono::milliseconds(700 * step);
      ASSERT_NEAR(clock.SecondsSinceMidnight(now), calendar(now), 1e-6) << step;
    }
    const auto back = start - std::chrono::hours(5);
    ASSERT_NEAR(clock.SecondsSinceMidnight(back), calendar(back), 1e-6);
  }
}

}  // namespace
}  // namespace quorvantix
