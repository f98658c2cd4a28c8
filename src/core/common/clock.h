// clock.h: the local date and time, injectable so that tests can pin it
// (ZIP entry times, comment dates).
#pragma once

#include <functional>
#include <string>

struct LocalTime {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

using Clock = std::function<LocalTime()>;

/// The machine's local clock.
LocalTime local_now();
/// A Clock that reads local_now().
Clock system_clock();
/// A Clock that always answers `t`.
Clock fixed_clock(LocalTime t);
/// "YYYY-MM-DDTHH:MM:SS".
std::string iso_seconds(const LocalTime& t);
