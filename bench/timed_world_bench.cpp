// A turn of the timed world: the monsters' phase with its new turn (the
// hero's timeouts, the timer queue, the regions' ageing) and the vision
// recalculation that follows, on an open lit floor. The same turn is
// measured on the same level with 50 burning lamps and 10 gas clouds, so
// that the two figures sit side by side; items per second are turns.

#include <benchmark/benchmark.h>

#include "bench/game_set_up.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/regions.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

namespace {

constexpr int turns = 2000;

void set_up_level() {
    set_up_bench_game();
    hero.level = {0, 5};
    hero.x = 40;
    hero.y = 10;
    hero.hp = hero.hp_max = 1000;
    for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = 12;
    free_level_contents();
    clear_level_state();
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            current_level.map[x][y].terrain = terrain_room;
            current_level.map[x][y].flags |= cell_lit;
        }
    setup_vision();
    reset_sight_map();
    iflags.vision_ready = true;
    seed_random(1);
}

// 50 lamps spread over the floor, burning for longer than the run, and 10
// clouds of radius 3 that never run out, away from the hero.
void light_and_clouds() {
    for (int i = 0; i < 50; ++i) {
        object *lamp = make_object_at(kind_oil_lamp, 3 + (i % 10) * 8, 1 + (i / 10) * 4, false, false);
        lamp->age = 1000000;
        begin_burn(lamp, false);
    }
    for (int i = 0; i < 10; ++i) {
        region_info *cloud = create_gas_cloud(6 + (i % 5) * 16, i < 5 ? 4 : 16, 3, 8);
        cloud->ttl = -1;
    }
}

// The monsters a new turn makes are taken away again, so that both levels
// stay as they were set up and the hero lives.
void run_turns() {
    for (int i = 0; i < turns; ++i) {
        hero_monster.movement = 12;
        run_monster_phase();
        if (fmon) {
            for (monster *m = fmon; m; m = m->next)
                if (emits_light(m->kind)) del_light_source(light_owner_monster, m);
            free_level_monsters();
        }
        hero.hp = hero.hp_max;
        vision_recalc_pending = 1;
        recompute_vision(0);
    }
}

void turn_on_a_bare_level(benchmark::State &state) {
    set_up_level();
    for (auto _ : state) {
        run_turns();
        benchmark::DoNotOptimize(turn_count);
    }
    state.SetItemsProcessed(state.iterations() * turns);
    free_level_contents();
}
BENCHMARK(turn_on_a_bare_level)->Unit(benchmark::kMillisecond);

void turn_with_50_lights_and_10_clouds(benchmark::State &state) {
    set_up_level();
    light_and_clouds();
    for (auto _ : state) {
        run_turns();
        benchmark::DoNotOptimize(turn_count);
    }
    state.counters["light_sources"] = 0;
    for (const light_record *ls = light_sources; ls; ls = ls->next) state.counters["light_sources"] += 1;
    state.counters["regions"] = current_level.region_count;
    state.SetItemsProcessed(state.iterations() * turns);
    clear_regions();
    free_level_contents();
    reset_global_timers();
    free_all_light_sources();
}
BENCHMARK(turn_with_50_lights_and_10_clouds)->Unit(benchmark::kMillisecond);

}  // namespace
