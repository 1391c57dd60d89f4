#pragma once
// Calendar facts from the computer's local clock: the date, the moon phase,
// Friday the 13th, night and midnight. They change the hero's luck and how
// some monsters behave.
//
// Each fact has a form that reads the clock and a form over a given
// broken-down time, which is what the clock forms compute with.

#include <cstdint>
#include <ctime>

// Makes the clock routines read t in place of the real time; 0 goes back to
// the real clock. Whole-game tests fix it so that luck does not depend on the
// day they run.
void fix_calendar_time(std::time_t t);
// The current calendar time: the fixed one when set, else the real one.
std::time_t calendar_time_now();

// The broken-down local time of now.
std::tm local_time_now();
// The four-digit year of now.
int current_year();
// The local date of calendar time t (of now when t is 0) as yyyymmdd.
int32_t date_number(std::time_t t);
int32_t date_number_of(const std::tm &when);

// 0..7: 0 new moon, 4 full moon.
int lunar_phase();
int lunar_phase_of(const std::tm &when);
// Friday and the 13th day of the month.
bool friday_thirteenth();
bool friday_thirteenth_of(const std::tm &when);
// The hour is below 6 or above 21.
bool is_night();
bool is_night_of(const std::tm &when);
// The hour is 0.
bool is_midnight();
bool is_midnight_of(const std::tm &when);
