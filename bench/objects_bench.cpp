// Making and freeing random objects: one million objects of any class, by
// the normal class table and the kinds' probabilities, each with its class's
// random set-up (container contents, corpse timers) and freed again at once.
// Items per second are objects per second.

#include <benchmark/benchmark.h>

#include "core/hero.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/random_objects.h"

namespace {

void random_objects(benchmark::State &state) {
    hero = hero_record{};
    turn_count = world_clock = 1000;
    seed_random(1);
    reset_object_kinds();
    init_object_kinds();
    constexpr int objects = 1000000;
    for (auto _ : state) {
        for (int i = 0; i < objects; ++i) {
            object *o = make_random_object(any_class, false);
            benchmark::DoNotOptimize(o->weight);
            free_object_tree(o);
        }
    }
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(random_objects)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
