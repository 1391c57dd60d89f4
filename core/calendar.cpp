// Calendar facts from the computer's local clock.

#include "core/calendar.h"

static std::time_t fixed_calendar_time = 0;

void fix_calendar_time(std::time_t t) { fixed_calendar_time = t; }

std::time_t calendar_time_now() {
    return fixed_calendar_time != 0 ? fixed_calendar_time : std::time(nullptr);
}

static std::tm local_time_of(std::time_t t) {
    std::tm result{};
    localtime_r(&t, &result);
    return result;
}

std::tm local_time_now() { return local_time_of(calendar_time_now()); }

int current_year() { return local_time_now().tm_year + 1900; }

int32_t date_number_of(const std::tm &when) {
    // Two-digit years below 70 are read as the 2000s.
    int32_t base = when.tm_year < 70 ? 200001 : 190001;
    return (when.tm_mon + 100 * when.tm_year + base) * 100 + when.tm_mday;
}

int32_t date_number(std::time_t t) {
    return date_number_of(local_time_of(t != 0 ? t : calendar_time_now()));
}

int lunar_phase_of(const std::tm &when) {
    // The epact (age of the moon on 1 January) from the year's place in the
    // 19-year Metonic cycle, then the day of the year in 29.5-day months.
    int golden = when.tm_year % 19;
    int epact = (11 * golden + 29) % 30;
    if ((epact == 25 && golden > 10) || epact == 24) ++epact;
    return ((((when.tm_yday + epact) * 6) + 11) % 177) / 22 & 7;
}

int lunar_phase() { return lunar_phase_of(local_time_now()); }

bool friday_thirteenth_of(const std::tm &when) { return when.tm_wday == 5 && when.tm_mday == 13; }

bool friday_thirteenth() { return friday_thirteenth_of(local_time_now()); }

bool is_night_of(const std::tm &when) { return when.tm_hour < 6 || when.tm_hour > 21; }

bool is_night() { return is_night_of(local_time_now()); }

bool is_midnight_of(const std::tm &when) { return when.tm_hour == 0; }

bool is_midnight() { return is_midnight_of(local_time_now()); }
