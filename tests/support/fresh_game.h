#pragma once
// What a test begins from: a program in which no game has begun. The
// game-state manifest's reset, then what a game settles outside the
// manifest and a restore leaves behind: the game flags the character choice
// and the options set, the settled role and race, the folders the file areas
// were given and the hold on a game's level file 0, the vision's buffers,
// the message window's being ready, and what was learnt of the rumors file
// (a test without the data archive leaves it unreadable for the next game). The calendar is fixed at noon of an
// ordinary day (no full or new moon, no Friday the 13th), so that what the
// hour and the moon change does not depend on when the tests run.
// A fixture sets what its tests need on top of this.

#include <ctime>

#include "core/calendar.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/roles.h"
#include "display/vision.h"
#include "monsters/rumors.h"
#include "storage/game_state.h"

// Noon of 10 June 2026, local time.
inline std::time_t test_calendar_time() {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 5;
    when.tm_mday = 10;
    when.tm_hour = 12;
    when.tm_isdst = -1;
    return std::mktime(&when);
}

inline void reset_game_for_test() {
    fix_calendar_time(test_calendar_time());
    reset_whole_game();
    gflags = game_flags{};
    hero_role = role_info{};
    hero_race = race_info{};
    close_exclusive_level_file();
    for (int area = 0; area < file_area_count; ++area) clear_area_prefix(area);
    setup_vision();
    iflags.vision_ready = false;
    iflags.windows_ready = false;
    forget_rumor_file();
}
