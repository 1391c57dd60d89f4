// The turn cycle with an idle hero: every action that took time runs the
// monsters' phase and one new turn. This is the baseline that monster and
// level work is measured against; items per second are turns per second.
// On solid rock the random creation of each new turn searches the whole
// level for a square and fails; on an open floor it makes its monster, and
// the monsters made take their turns from then on.

#include <benchmark/benchmark.h>

#include "core/flags.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "dungeon/level.h"
#include "monsters/monster.h"

namespace {

void set_up_hero() {
    hero = hero_record{};
    hero.x = 40;
    hero.y = 10;
    hero.experience_level = 1;
    hero.hp = hero.hp_max = 12;
    for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = 12;
    seed_random(1);
}

constexpr int turns = 10000;

void idle_turns(benchmark::State &state) {
    set_up_hero();
    clear_level_state();
    for (auto _ : state) {
        for (int i = 0; i < turns; ++i) {
            hero_monster.movement = 12;
            run_monster_phase();
        }
        benchmark::DoNotOptimize(turn_count);
    }
    state.SetItemsProcessed(state.iterations() * turns);
}
BENCHMARK(idle_turns)->Unit(benchmark::kMillisecond);

void idle_turns_on_an_open_floor(benchmark::State &state) {
    set_up_hero();
    for (auto _ : state) {
        state.PauseTiming();
        free_level_contents();
        clear_level_state();
        for (int x = 1; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) current_level.map[x][y].terrain = terrain_room;
        state.ResumeTiming();
        for (int i = 0; i < turns; ++i) {
            hero_monster.movement = 12;
            run_monster_phase();
        }
        benchmark::DoNotOptimize(turn_count);
    }
    free_level_contents();
    state.SetItemsProcessed(state.iterations() * turns);
}
BENCHMARK(idle_turns_on_an_open_floor)->Unit(benchmark::kMillisecond);

}  // namespace
