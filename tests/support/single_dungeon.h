#pragma once
// A dungeon structure of one main dungeon, set up through its records, for
// tests and benchmarks that make levels without the description file: the
// oracle on level 7, medusa on 21, and the landmark dungeons numbers no
// dungeon has.

#include <cstdio>

#include "dungeon/dungeon.h"

inline void set_up_single_dungeon(int levels) {
    clear_dungeon_structure();
    dungeon_count = 1;
    dungeons[0] = dungeon_info{};
    std::snprintf(dungeons[0].name, sizeof dungeons[0].name, "%s", "The Halls of Murk");
    dungeons[0].bones_letter = 'D';
    dungeons[0].entry_level = 1;
    dungeons[0].level_count = static_cast<int8_t>(levels);
    dungeons[0].deepest_reached = 1;
    dungeons[0].ledger_start = 0;
    dungeons[0].depth_start = 1;
    dungeon_landmarks = dungeon_landmark_set{};
    dungeon_landmarks.oracle = {0, 7};
    dungeon_landmarks.medusa = {0, 21};
    // Any placed level here keeps level creation from reading the description file.
    dungeon_landmarks.wizard1 = {9, 1};
    dungeon_landmarks.tower_dungeon = 9;
    dungeon_landmarks.dovarod_dungeon = 10;
    dungeon_landmarks.mines_dungeon = 11;
    dungeon_landmarks.quest_dungeon = 12;
}

// Once the levels are made: the landmarks name only the dungeon there is, as
// a stored dungeon section must (level creation reads the description file
// while none is placed, so this comes after it).
inline void drop_missing_landmark_dungeons() {
    dungeon_landmarks.wizard1 = {0, 0};
    dungeon_landmarks.tower_dungeon = dungeon_landmarks.dovarod_dungeon = 0;
    dungeon_landmarks.mines_dungeon = dungeon_landmarks.quest_dungeon = 0;
}
