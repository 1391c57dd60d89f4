// The turn cycle with an idle hero: every action that took time runs the
// monsters' phase and one new turn. This is the baseline that monster and
// level work is measured against; items per second are turns per second.
// The hero stands on level 5 of the dungeon, so the random creation of each
// new turn draws from the kinds of that depth. On solid rock it searches the
// whole level for a square and fails; on an open floor it makes its
// monsters, beside a population made with the floor, and all of them take
// their turns (the counter tells how many there were at the end). The hero
// cannot die here: it has more hit points than 10,000 turns of level-5
// monsters take, and the resistances to what kills without damage.

#include <benchmark/benchmark.h>

#include "bench/game_set_up.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "dungeon/level.h"
#include "monsters/monster.h"

namespace {

constexpr int32_t unkillable_hit_points = 100000000;

void set_up_hero() {
    set_up_bench_game();
    hero.level = {0, 5};
    hero.x = 40;
    hero.y = 10;
    hero.hp = hero.hp_max = unkillable_hit_points;
    for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = 12;
    for (int p : {prop_poison_resistance, prop_stoning_resistance, prop_sickness_resistance})
        hero.properties[p].intrinsic |= from_outside;
    seed_random(1);
}

constexpr int turns = 10000;
constexpr int population = 20;

int count_monsters() {
    int n = 0;
    for (monster *m = fmon; m; m = m->next) ++n;
    return n;
}

void idle_turns(benchmark::State &state) {
    set_up_hero();
    free_level_contents();
    clear_level_state();
    for (auto _ : state) {
        hero.nutrition = 900 + 2 * turns;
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
    int monsters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        free_level_contents();
        clear_level_state();
        for (int x = 1; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) current_level.map[x][y].terrain = terrain_room;
        reset_kind_weight_cache(-1);
        for (int i = 0; i < population; ++i) spawn_monster(-1, 0, 0, 0);  // a random kind at a random place
        hero.hp = hero.hp_max;
        hero.nutrition = 900 + 2 * turns;
        state.ResumeTiming();
        for (int i = 0; i < turns; ++i) {
            hero_monster.movement = 12;
            hero.hp = hero.hp_max;  // the population's blows must not end the game, and the program with it
            run_monster_phase();
        }
        benchmark::DoNotOptimize(turn_count);
        monsters += count_monsters();
    }
    state.counters["monsters"] = benchmark::Counter(monsters, benchmark::Counter::kAvgIterations);
    free_level_contents();
    state.SetItemsProcessed(state.iterations() * turns);
}
BENCHMARK(idle_turns_on_an_open_floor)->Unit(benchmark::kMillisecond);

}  // namespace
