// The turn cycle with an idle hero: every action that took time runs the
// monsters' phase and one new turn. This is the baseline that monster and
// level work is measured against; items per second are turns per second.

#include <benchmark/benchmark.h>

#include "core/flags.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "monsters/monster.h"

namespace {

void idle_turns(benchmark::State &state) {
    hero = hero_record{};
    hero.x = 40;
    hero.y = 10;
    hero.experience_level = 1;
    hero.hp = hero.hp_max = 12;
    for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = 12;
    seed_random(1);
    constexpr int turns = 10000;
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

}  // namespace
