// Monsters hunting the hero: a lit open level with 60 awake hostile monsters
// that close in and attack, turn after turn, beside the idle turn on the same
// level without monsters. Items per second are turns per second. The hero
// cannot die here: no turn of 60 first-level monsters takes the hit points it
// starts every turn with.

#include <benchmark/benchmark.h>

#include <iterator>

#include "bench/hunting_ground.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"

namespace {

constexpr int turns = 200;
constexpr int32_t unkillable_hit_points = 1000000;

void set_up_hero() {
    hero = hero_record{};
    hero.x = 40;
    hero.y = 10;
    hero.experience_level = 1;
    hero.hp = hero.hp_max = unkillable_hit_points;
    hero.night_vision_range = 1;
    hero.own_kind = hero.polyform_kind = mk_human;
    for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = 12;
    hero_monster = monster{};
    hero_monster.kind = kind_of(mk_human);
    seed_random(1);
    setup_vision();
}

void run_turns() {
    for (int i = 0; i < turns; ++i) {
        hero_monster.movement = 12;
        hero.hp = hero.hp_max;
        hero.nutrition = 900;
        run_monster_phase();
    }
    benchmark::DoNotOptimize(turn_count);
}

void idle_turns_on_the_hunting_ground(benchmark::State &state) {
    set_up_hero();
    for (auto _ : state) {
        state.PauseTiming();
        open_lit_level();
        state.ResumeTiming();
        run_turns();
    }
    free_level_contents();
    state.SetItemsProcessed(state.iterations() * turns);
}
BENCHMARK(idle_turns_on_the_hunting_ground)->Unit(benchmark::kMillisecond);

void sixty_monsters_hunting_the_hero(benchmark::State &state) {
    set_up_hero();
    for (auto _ : state) {
        state.PauseTiming();
        open_lit_level();
        place_hunters();
        state.ResumeTiming();
        run_turns();
    }
    free_level_contents();
    state.SetItemsProcessed(state.iterations() * turns);
}
BENCHMARK(sixty_monsters_hunting_the_hero)->Unit(benchmark::kMillisecond);

}  // namespace
