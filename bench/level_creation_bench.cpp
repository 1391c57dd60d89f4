// Creating an ordinary level, stocked and populated, over 1,000 seeds,
// beside the plain clearing of the level's 1,680 cells as the yardstick.
// The dungeon structure is one main dungeon set up through its records.
// Each level starts with the monster kinds' weights rebuilt, as a level the
// hero arrives on does, and with the kinds' counts of the born and the dead
// at nothing, so that no kind dies out over the 1,000 levels and every level
// gets the population of a level of its own.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/game_set_up.h"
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

void BM_CreateOrdinaryLevel(benchmark::State &state) {
    set_up_bench_game();
    int monsters = 0;
    uint32_t seed = 0;
    for (auto _ : state) {
        free_level_contents();
        seed = seed % 1000 + 1;
        hero.level = {0, static_cast<int8_t>(1 + seed % 12)};
        seed_random(seed);
        reset_kind_vitals();
        reset_kind_weight_cache(-1);
        create_level();
        for (monster *m = fmon; m; m = m->next) ++monsters;
        benchmark::DoNotOptimize(current_level.map[40][10]);
    }
    state.counters["monsters_per_level"] = benchmark::Counter(monsters, benchmark::Counter::kAvgIterations);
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
