// Loading and building a special level of each kind from the game's data
// archive (the two sample levels, each finished as create_level finishes a
// level) and the game's own designed levels of every dungeon, beside
// creating an ordinary level in the same run as the yardstick.

#include <benchmark/benchmark.h>

#include "bench/game_set_up.h"
#include "core/datalib.h"
#include "core/file_areas.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/level_creation.h"

namespace {

// A null name times create_level, and any other name goes to build_maze_level as the level to
// load. The set-up before the loop is not timed.
void run_level(benchmark::State &state, const char *name) {
    set_up_bench_game();
    set_area_prefix(TROX_GAME_DIR "/", data_area);
    // The archive is closed and opened again after the prefix is set, so that each run opens it
    // anew under the game directory.
    datalib_shutdown();
    if (!datalib_init()) {
        state.SkipWithError("the game directory's archive cannot be opened");
        return;
    }
    uint32_t seed = 0;
    for (auto _ : state) {
        // This frees the level of the pass before, inside the timed loop, so each figure includes
        // the freeing as well as the building.
        free_level_contents();
        // Seeds run from 1 to 1000 and then start over: 0 gives 1, 999 gives 1000, and 1000 gives
        // 1 again.
        seed = seed % 1000 + 1;
        // The level number stays within 1 to 12: seed 11 gives 12, seed 12 gives 1. A designed
        // level is built at this place too, whatever dungeon its name belongs to.
        hero.level = {0, static_cast<int8_t>(1 + seed % 12)};
        seed_random(seed);
        reset_kind_weight_cache(-1);
        if (name) {
            // build_maze_level is called directly here, not through create_level, so the loop
            // itself clears the level and holds making_level true just while the build runs.
            clear_level_state();
            making_level = true;
            build_maze_level(name);
            making_level = false;
        } else {
            create_level();
        }
        benchmark::DoNotOptimize(current_level.map[40][10]);
    }
    free_level_contents();
    clear_level_state();
    datalib_shutdown();
    clear_area_prefix(data_area);
}

// A thousand passes use each seed from 1 to 1000 once, the same seeds and level numbers as the two
// sample levels below.
void BM_CreateOrdinaryLevel(benchmark::State &state) { run_level(state, nullptr); }
BENCHMARK(BM_CreateOrdinaryLevel)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_LoadRoomsKindLevel(benchmark::State &state) { run_level(state, "sample-rooms"); }
BENCHMARK(BM_LoadRoomsKindLevel)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_LoadMazeKindLevel(benchmark::State &state) { run_level(state, "sample-maze"); }
BENCHMARK(BM_LoadMazeKindLevel)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The designed levels: of the main dungeon, the mines, the branches, the
// planes, Gehennom and a quest.
void BM_LoadDesignedLevel(benchmark::State &state, const char *name) { run_level(state, name); }
// Two hundred passes cover seeds 1 to 200. The second argument only labels the result, while the
// quoted one is the name passed to run_level.
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, oracle, "oracle-1")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, bigroom, "bigroom-1")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, medusa, "medusa-1")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, castle, "castle-1")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, mine_town, "minetn-1")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, mine_filler, "minefill")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, mines_end, "minend-1")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, dovarod, "dovarod1")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, treasury, "knox")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, valley, "valley-1")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, orcus_town, "orcus-1")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, wizards_tower, "wizard1-1")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, sanctum, "sanctum-1")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, plane_of_water, "water")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, astral_plane, "astral")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadDesignedLevel, quest_home, "Val-strt")->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
