// Dates, the moon phase and the times of day that change luck.

#include "core/calendar.h"

#include <gtest/gtest.h>

namespace {

// Noon local time of a date, normalised (day of week and of year) by mktime.
std::tm local_noon(int year, int month, int day, int hour = 12) {
    // tm counts years from 1900 and months from 0, hence the two subtractions. An isdst of -1
    // leaves it to mktime to find out whether summer time applies, so the hour stays the one asked
    // for.
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_isdst = -1;
    // The returned time is not needed; the call is made because it fills in the weekday and the
    // day of the year, which the moon and Friday tests depend on.
    std::mktime(&when);
    return when;
}

std::time_t local_time_at(int year, int month, int day, int hour = 12) {
    std::tm when = local_noon(year, month, day, hour);
    return std::mktime(&when);
}

TEST(CalendarTest, DateNumbers) {
    // The number is year * 10000 + month * 100 + day: 20050000 + 600 + 25 = 20050625.
    EXPECT_EQ(date_number(local_time_at(2005, 6, 25)), 20050625);
    EXPECT_EQ(date_number(local_time_at(1999, 12, 31)), 19991231);
    EXPECT_EQ(date_number(local_time_at(2000, 1, 1)), 20000101);
    EXPECT_EQ(date_number_of(local_noon(2024, 2, 29)), 20240229);

    // Years since 1900 below 70 are counted from 2000.
    std::tm two_digit{};
    // These fields go in without mktime, so the rule is tested on the bare year: 5 becomes 2005,
    // while 70 is the first that still counts from 1900.
    two_digit.tm_year = 5;
    two_digit.tm_mon = 0;
    two_digit.tm_mday = 1;
    EXPECT_EQ(date_number_of(two_digit), 20050101);
    two_digit.tm_year = 70;
    EXPECT_EQ(date_number_of(two_digit), 19700101);
}

TEST(CalendarTest, MoonPhaseOnKnownFullAndNewMoons) {
    // Phases run from 0, the new moon, through 4, the full moon, to 7.
    const struct {
        int year, month, day, phase;
    } cases[] = {
        {2005, 6, 22, 4}, {2005, 6, 6, 0}, {2024, 1, 25, 4}, {2024, 1, 11, 0},
        {2023, 8, 31, 4}, {2023, 8, 16, 0}, {2000, 1, 21, 4}, {2000, 1, 6, 0},
        // Years whose epact is corrected by one (2011 and 2019): days that the
        // correction moves into the next phase.
        {2011, 1, 3, 0}, {2011, 1, 7, 1}, {2019, 1, 4, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lunar_phase_of(local_noon(c.year, c.month, c.day)), c.phase) << c.year << '-' << c.month << '-' << c.day;
    // The day is counted on from 1 January and mktime carries it into the later months. Day 366 is
    // 31 December, as 2024 is a leap year, so the whole year is covered.
    for (int day = 1; day <= 366; ++day) {
        int phase = lunar_phase_of(local_noon(2024, 1, day));
        ASSERT_GE(phase, 0);
        ASSERT_LE(phase, 7);
    }
}

TEST(CalendarTest, FridayTheThirteenth) {
    EXPECT_TRUE(friday_thirteenth_of(local_noon(2015, 2, 13)));
    EXPECT_TRUE(friday_thirteenth_of(local_noon(2023, 10, 13)));
    // Each of these two dates meets one half of the condition only, so neither the day nor the
    // weekday may be enough by itself.
    EXPECT_FALSE(friday_thirteenth_of(local_noon(2023, 7, 13)));   // a Thursday
    EXPECT_FALSE(friday_thirteenth_of(local_noon(2023, 10, 20)));  // a Friday
}

TEST(CalendarTest, NightAndMidnight) {
    // The hours lie on both sides of each change: night runs from 22 through 5, and midnight is
    // the whole hour 0 and no other.
    const struct {
        int hour;
        bool night, midnight;
    } cases[] = {
        {0, true, true}, {1, true, false}, {5, true, false}, {6, false, false},
        {12, false, false}, {21, false, false}, {22, true, false}, {23, true, false},
    };
    for (const auto &c : cases) {
        std::tm when = local_noon(2010, 3, 3, c.hour);
        EXPECT_EQ(is_night_of(when), c.night) << c.hour;
        EXPECT_EQ(is_midnight_of(when), c.midnight) << c.hour;
    }
}

TEST(CalendarTest, FixedTimeDrivesTheClockRoutines) {
    // Every clock routine now answers for 23:00 on this date, which is night but not yet midnight.
    // An argument of 0 to date_number asks for the present, and so for the fixed time.
    fix_calendar_time(local_time_at(2005, 6, 22, 23));
    EXPECT_EQ(date_number(0), 20050622);
    EXPECT_EQ(current_year(), 2005);
    EXPECT_EQ(lunar_phase(), 4);
    EXPECT_TRUE(is_night());
    EXPECT_FALSE(is_midnight());
    EXPECT_FALSE(friday_thirteenth());
    fix_calendar_time(local_time_at(2015, 2, 13, 0));
    EXPECT_TRUE(friday_thirteenth());
    EXPECT_TRUE(is_midnight());
    // A time of 0 gives the real clock back. Without it later tests in the same program would
    // still live in 2015. The check after it relies on the machine's clock being set to 2024 or
    // later.
    fix_calendar_time(0);
    EXPECT_GE(current_year(), 2024);
}

}  // namespace
