/*
 * Supplies calendar fields from the system time or a pinned value, and formats them as text.
 */
#include "core/common/clock.h"

#include <cstdio>
#include <ctime>

LocalTime local_now() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

Clock system_clock() { return [] { return local_now(); }; }

Clock fixed_clock(LocalTime t) { return [t] { return t; }; }

std::string iso_seconds(const LocalTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buf;
}
