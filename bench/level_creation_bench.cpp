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
#include "tests/support/single_dungeon.h"

namespace {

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
    set_up_single_dungeon(25);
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
