// The monsters' turn with spellcasters: 40 awake hostile casters of mixed
// levels (mages and clerics) in range of the hero on a lit open level,
// beside the same level with 40 monsters of the same speeds that cast
// nothing, in the same run. Items per second are turns per second.
//
// The hero cannot die here: it has more hit points than the casters can
// take in one repetition, and the levels stay below the touch of death.

#include <benchmark/benchmark.h>

#include "bench/game_set_up.h"
#include "bench/hunting_ground.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"

namespace {

constexpr int turns = 200;
constexpr int crowd = 40;
constexpr int32_t unkillable_hit_points = 1000000;

// Casters and, row by row, a kind of the same speed that casts nothing.
struct pairing {
    int caster, plain;
};
constexpr pairing pairings[] = {
    {mk_kobold_shaman, mk_kobold},  // speed 6
    {mk_orc_shaman, mk_hill_orc},   // speed 9
};

// The crowd within seven squares of the hero, where undirected spells are
// cast; casters get levels 1..15.
void place_crowd(bool casters) {
    for (int i = 0; i < crowd; ++i) {
        int x, y;
        do {
            x = hero.x - 7 + rand_below(15);
            y = hero.y - 7 + rand_below(15);
        } while (y < 1 || y > map_rows - 2 || (x == hero.x && y == hero.y) || monster_at(x, y));
        const pairing &p = pairings[i % 2];
        monster *m = create_monster_record(kind_of(casters ? p.caster : p.plain), 0);
        m->hit_points = m->max_hit_points = 30;
        m->level = static_cast<uint8_t>(1 + i % 15);
        m->can_move = m->can_see = true;
        put_monster_at(m, x, y);
        m->next = fmon;
        fmon = m;
    }
}

void set_up_ground(bool casters) {
    seed_random(1);
    open_lit_level();
    place_crowd(casters);
    hero.hp = hero.hp_max = unkillable_hit_points;
    hero.nutrition = 900 + 2 * turns;
    hero_monster.movement = 12;
}

void run_crowd(benchmark::State &state, bool casters) {
    time_monster_turns(state, turns, [casters] { set_up_ground(casters); });
}

void forty_casters(benchmark::State &state) { run_crowd(state, true); }
void forty_plain_monsters(benchmark::State &state) { run_crowd(state, false); }
BENCHMARK(forty_casters)->Unit(benchmark::kMillisecond);
BENCHMARK(forty_plain_monsters)->Unit(benchmark::kMillisecond);

}  // namespace
