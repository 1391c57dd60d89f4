#pragma once
// The game the level and turn benchmarks play in: a human hero of level 1,
// no lycanthropy, the object and monster kinds as a new game has them, and
// one main dungeon of 25 levels set up through its records.

#include "core/hero.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object_kinds.h"
#include "tests/support/single_dungeon.h"

inline void set_up_bench_game() {
    hero = hero_record{};
    hero.own_kind = hero.polyform_kind = mk_human;
    hero.experience_level = 1;
    hero.lycanthropy_kind = -1;
    hero.grave_arise_kind = -1;
    hero.xray_range = -1;
    hero_monster = monster{};
    hero_monster.kind = kind_of(mk_human);
    turn_count = world_clock = 1;
    reset_object_kinds();
    seed_random(1);
    init_object_kinds();
    reset_kind_vitals();
    set_up_single_dungeon(25);
}
