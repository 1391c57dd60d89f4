// Pets among a crowd: 8 pets next to the hero and 30 awake hostile monsters
// around them, played through the monsters' phase of the turn cycle; beside
// it, in the same run, the same level with the 8 as ordinary hostile
// monsters. The distance between the two is what the pets' own move costs
// (their goal scan over the floor, their fights, the leash). Items per second
// are turns per second.

#include <benchmark/benchmark.h>

#include <iterator>

#include "bench/game_set_up.h"
#include "bench/hunting_ground.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "frontend/window_port.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/pets.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"

namespace {

constexpr int turns = 200;
constexpr int hostiles = 30;
constexpr int pets = 8;
constexpr int32_t unkillable_hit_points = 1000000;

monster *place(int kind, int x, int y, bool as_pet) {
    monster *m = create_monster_record(kind_of(kind), as_pet ? pet_extension_size : 0);
    m->hit_points = m->max_hit_points = 1000;
    m->level = 2;
    m->can_move = m->can_see = true;
    put_monster_at(m, x, y);
    m->next = fmon;
    fmon = m;
    if (as_pet) init_pet_ext(m);
    return m;
}

// The lit floor with a few objects for the pets to look at, the hostile
// crowd at random, and the 8 in the squares around the hero.
void set_up_ground(bool as_pets) {
    seed_random(1);
    open_lit_level();
    for (int i = 0; i < 12; ++i) {
        object *o = make_object(i % 2 ? kind_tripe_ration : kind_dagger, true, false);
        if (o) place_object(o, 30 + 2 * i, 5 + i % 10);
    }
    static const int around[pets][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const auto &d : around) place(mk_little_dog, hero.x + d[0], hero.y + d[1], as_pets);
    for (int i = 0; i < hostiles; ++i) {
        int x, y;
        do {
            x = 2 + rand_below(map_columns - 3);
            y = 1 + rand_below(map_rows - 2);
        } while (squared_distance(x, y, hero.x, hero.y) < 9 || monster_at(x, y));
        monster *m = place(hunter_kinds[i % std::size(hunter_kinds)], x, y, false);
        m->hit_points = m->max_hit_points = 8;
        m->level = 1;
    }
    hero.hp = hero.hp_max = unkillable_hit_points;
    hero.nutrition = 900 + 2 * turns;
    hero_monster.movement = 12;
}

void run(benchmark::State &state, bool as_pets) {
    time_monster_turns(state, turns, [as_pets] { set_up_ground(as_pets); });
}

void eight_ordinary_monsters_baseline(benchmark::State &state) { run(state, false); }
void eight_pets(benchmark::State &state) { run(state, true); }

}  // namespace

BENCHMARK(eight_ordinary_monsters_baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(eight_pets)->Unit(benchmark::kMillisecond);
