// Creating an ordinary level, stocked and populated, over 1,000 seeds,
// beside the plain clearing of the level's 1,680 cells as the yardstick.
// The dungeon structure is one main dungeon set up through its records.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "core/hero.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

namespace {

void free_object_tree(object *o) {
    while (object *inside = o->contents) {
        obj_extract_self(inside);
        free_object_tree(inside);
    }
    dealloc_obj(o);
}

// What a made level holds is freed before the next one is made.
void free_level_contents() {
    while (level_trap *t = current_level.traps) {
        current_level.traps = t->next;
        std::free(t);
    }
    while (monster *m = current_level.fmon) {
        current_level.fmon = m->next;
        free_monster_items(m);
        free_monster_record(m);
    }
    for (object **head : {&current_level.fobj, &current_level.buried_objects})
        while (object *o = *head) {
            obj_extract_self(o);
            free_object_tree(o);
        }
}

void set_up_game() {
    hero = hero_record{};
    hero.own_kind = hero.polyform_kind = mk_human;
    hero.experience_level = 1;
    hero_monster = monster{};
    hero_monster.kind = kind_of(mk_human);
    turn_count = world_clock = 1;
    reset_object_kinds();
    seed_random(1);
    init_object_kinds();
    reset_kind_vitals();
    clear_dungeon_structure();
    dungeon_count = 1;
    std::snprintf(dungeons[0].name, sizeof dungeons[0].name, "%s", "The Halls of Murk");
    dungeons[0].entry_level = 1;
    dungeons[0].level_count = 25;
    dungeons[0].deepest_reached = 1;
    dungeons[0].depth_start = 1;
    dungeon_landmarks.oracle = {0, 7};
    dungeon_landmarks.medusa = {0, 21};
    dungeon_landmarks.wizard1 = {9, 1};
    dungeon_landmarks.tower_dungeon = 9;
    dungeon_landmarks.dovarod_dungeon = 10;
    dungeon_landmarks.mines_dungeon = 11;
    dungeon_landmarks.quest_dungeon = 12;
}

void BM_CreateOrdinaryLevel(benchmark::State &state) {
    set_up_game();
    uint32_t seed = 0;
    for (auto _ : state) {
        free_level_contents();
        seed = seed % 1000 + 1;
        hero.level = {0, static_cast<int8_t>(1 + seed % 12)};
        seed_random(seed);
        create_level();
        benchmark::DoNotOptimize(current_level.map[40][10]);
    }
    free_level_contents();
    clear_level_state();
}
BENCHMARK(BM_CreateOrdinaryLevel)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_ClearLevel(benchmark::State &state) {
    for (auto _ : state) {
        clear_level_state();
        benchmark::DoNotOptimize(current_level.map[40][10]);
    }
}
BENCHMARK(BM_ClearLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
