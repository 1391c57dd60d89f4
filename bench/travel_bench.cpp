// Travel's path search across a whole 80 by 21 level, and a rush along a
// corridor from one side of the map to the other.

#include <benchmark/benchmark.h>

#include "core/flags.h"
#include "core/hero.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "objects/object_kinds.h"

namespace {

// Puts the globals that both benchmarks share into a known state, so neither depends on what ran
// before it in the same process. The port is cleared and then given two callbacks that do nothing,
// which keeps the cost of drawing out of the timings. The fixed seed makes the random draws repeat
// from run to run.
void quiet_hero() {
    active_port = window_port{};
    active_port.write_text = [](int, int, const char *) {};
    active_port.draw_glyph = [](int, int, int, int) {};
    iflags.windows_ready = true;
    iflags.travel = true;
    iflags.runmode = 0;
    gflags = game_flags{};
    hero = hero_record{};
    hero.own_kind = hero.polyform_kind = mk_human;
    hero.level = {1, 1};
    hero.hp = hero.hp_max = 30;
    for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = 14;
    hero_monster = monster{};
    hero_monster.kind = kind_of(mk_human);
    reset_object_kinds();
    seed_random(3);
    clear_level_state();
    setup_vision();
}

// Floor everywhere, seen, with north-south walls every eighth column that
// leave a gap at alternating ends: the path winds over the whole map.
void winding_level() {
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            map_cell &c = level_cell(x, y);
            c.terrain = terrain_room;
            c.seen_from = 0xFF;
            if (x % 8 == 0) {
                // Odd walls open at the bottom, even ones at the top: x = 8 has its gap at y = 20,
                // x = 16 at y = 0.
                bool gap = (x / 8) % 2 ? y == map_rows - 1 : y == 0;
                if (!gap) c.terrain = terrain_vwall;
            }
        }
}

void BM_TravelSearchAcrossTheLevel(benchmark::State &state) {
    quiet_hero();
    winding_level();
    hero.x = 1;
    hero.y = 0;
    reset_sight_map();
    recompute_vision(1);
    hero.travel_x = 79;
    hero.travel_y = 20;
    gflags.run_mode = 8;
    // One untimed search first: on an error the timed loop below does not run, so a failed search
    // is never reported as a fast one.
    if (!find_travel_step(false)) state.SkipWithError("no path across the winding level");
    for (auto _ : state) {
        // Target and run state are set again so that each search starts alike, whatever the last
        // one left in them.
        hero.travel_x = 79;
        hero.travel_y = 20;
        gflags.run_mode = 8;
        gflags.travel_in_progress = true;
        multi_turns = run_without_count;
        bool found = find_travel_step(false);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_TravelSearchAcrossTheLevel);

void BM_RushAlongALongCorridor(benchmark::State &state) {
    quiet_hero();
    for (int x = 1; x < map_columns; ++x) level_cell(x, 10).terrain = terrain_corridor;
    int steps = 0;
    for (auto _ : state) {
        // Going back to the start and recomputing the sight there are part of the timed work.
        hero.x = 1;
        hero.y = 10;
        reset_sight_map();
        recompute_vision(1);
        hero.dx = 1;
        hero.dy = 0;
        gflags.run_mode = 1;
        gflags.running = true;
        multi_turns = run_without_count;
        while (multi_turns > 0) {
            running_lookaround();
            // The look around may end the rush by clearing the count; without this check one more
            // move would be made and counted.
            if (multi_turns == 0) break;
            gflags.last_command_took_time = true;
            perform_move();
            ++steps;
        }
    }
    // The average shows how far the rush really got: 78 moves lead from x = 1 to x = 79.
    state.counters["steps_per_run"] = benchmark::Counter(static_cast<double>(steps) / state.iterations());
}
BENCHMARK(BM_RushAlongALongCorridor);

}  // namespace
