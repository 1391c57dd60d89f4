#pragma once
// The monster record and the monster driver's per-turn operations.
// The record gains its fields as the monster code is built.

#include <cstdint>

struct monster {
    monster *next;
    int32_t kind;
    int8_t x, y;           // x 0: not on the map
    int32_t hp;
    uint8_t tameness;      // 0: not tame
    uint8_t disguise;      // 0 none, 1 furniture, 2 object
    int16_t movement;      // movement points; an action costs 12
    bool buried;
    bool hidden;
    bool peaceful;
    bool can_move;
    bool asleep;
};

// The hero's own monster record: its kind is the hero's form, its movement
// the hero's movement points.
extern monster hero_monster;
// The current level's monsters.
extern monster *fmon;

// Every monster with at least 12 points acts once; nonzero when one can still act.
int move_all_monsters();
void monster_upkeep_pass();
int monster_speed_gain(monster *m);
// A new monster of the kind (none: random) at x, y (0: random place).
monster *spawn_monster(int kind, int x, int y, int flags);
void move_monster_near_hero(monster *m);
void make_starting_pet();
void reset_kind_vitals();
void load_qtlist();
void com_pager(int message);
void hero_lycanthropy_change();
void level_ambient_sounds();
void vault_guard_check();
void amulet_feelings();
void harass_demigod();
// Whether a monster next to the hero keeps the hero from a long action.
bool monster_interrupts_hero(const monster *m);
// The hero's current form's speed, and whether it regenerates, teleports,
// is a sea monster or resists hallucination.
int hero_form_speed();
bool hero_form_regenerates();
bool hero_form_teleports();
bool hero_form_is_sea_monster();
// Of the hero's current form: whether it sticks to what it attacks, its
// level, whether it resists hallucination, and whether it is stunned by
// nature (a stalker or a bat).
bool hero_form_sticks();
int hero_form_level();
bool hero_form_resists_hallucination();
bool hero_form_always_stunned();
