/*
 * Formats times as fixed-width text through the C library, and takes waits and elapsed
 * milliseconds from the C++ library. Wall-clock readings come from time(); a steady reading has no
 * fixed starting point and serves only for differences between two of them.
 */
#include "platform/clock.h"
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>
#include <chrono>

void TimeTextOf(long long seconds, char* out) {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  time_t t = (time_t)seconds;
  struct tm tm{};
  // localtime_r fails when the year does not fit its int. A year outside 0 to 9999 would not fit
  // the four-digit field, so both cases give a placeholder that is also 24 characters.
  if (!localtime_r(&t, &tm) || tm.tm_year + 1900 < 0 || tm.tm_year + 1900 > 9999) {
    snprintf(out, 25, "%s", "??? ??? ?? ??:??:?? ????");
    return;
  }
  // The fields are range-checked above and by localtime, so the text is always 24 characters.
  char text[64];
  snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %04d", days[tm.tm_wday % 7], months[tm.tm_mon % 12],
           tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
  memcpy(out, text, 24);
  out[24] = '\0';
}

void LocalTimeText(char* out) { TimeTextOf((long long)time(nullptr), out); }

long long SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void WaitMilliseconds(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int64_t CurrentTimeSeconds() { return (int64_t)time(nullptr); }
