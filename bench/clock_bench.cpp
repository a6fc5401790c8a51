// A reading of local seconds since midnight: the window's clock, which asks the
// calendar once a minute, beside asking it at every reading.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "hosts/local_clock.h"

namespace quorvantix {
namespace {

void LocalClockReading(benchmark::State& state) {
  LocalClock clock;
  for (auto _ : state) benchmark::DoNotOptimize(clock.SecondsSinceMidnight(std::chrono::system_clock::now()));
}
BENCHMARK(LocalClockReading);

void CalendarAtEveryReading(benchmark::State& state) {
  for (auto _ : state) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t whole = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    const double fraction = std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(whole)).count();
    benchmark::DoNotOptimize(local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction);
  }
}
BENCHMARK(CalendarAtEveryReading);

}  // namespace
}  // namespace quorvantix
