#pragma once
// The hunting ground of the crowded-turn benchmarks: a lit floor over the
// whole map, walled at its edges, with 60 awake hostile first-level monsters
// placed at random around the hero.

#include <benchmark/benchmark.h>

#include <iterator>

#include "bench/game_set_up.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "frontend/window_port.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"

constexpr int hunters = 60;
// First-level kinds of every gait: fast and slow, diagonal and not.
constexpr int hunter_kinds[] = {mk_jackal, mk_newt, mk_grid_bug, mk_sewer_rat, mk_kobold, mk_goblin};

// The lit walled floor, seen from the hero.
inline void open_lit_level() {
    free_level_contents();
    clear_level_state();
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            bool edge = x == 1 || x == map_columns - 1 || y == 0 || y == map_rows - 1;
            current_level.map[x][y].terrain = edge ? terrain_vwall : terrain_room;
            current_level.map[x][y].flags = cell_lit;
        }
    reset_sight_map();
    recompute_vision(1);
}

inline void place_hunters() {
    for (int i = 0; i < hunters; ++i) {
        int x, y;
        do {
            x = 2 + rand_below(map_columns - 3);
            y = 1 + rand_below(map_rows - 2);
        } while ((x == hero.x && y == hero.y) || monster_at(x, y));
        monster *m = create_monster_record(kind_of(hunter_kinds[i % std::size(hunter_kinds)]), 0);
        m->hit_points = m->max_hit_points = 8;
        m->can_move = m->can_see = true;
        put_monster_at(m, x, y);
        m->next = fmon;
        fmon = m;
    }
}

// The hunted hero in the middle of the level, resisting what would end a
// game without damage.
inline void set_up_hunted_hero() {
    set_up_bench_game();
    hero.level = {0, 1};
    hero.x = 40;
    hero.y = 10;
    hero.experience_level = 1;
    hero.night_vision_range = 1;
    for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = 12;
    for (int p : {prop_poison_resistance, prop_stoning_resistance, prop_sickness_resistance})
        hero.properties[p].intrinsic |= from_outside;
    setup_vision();
}

// The monsters' logic alone, with no window port: each repetition lays the
// ground afresh (untimed), then plays the monsters' phase of that many
// turns. Items are turns.
template <class lay_ground>
void time_monster_turns(benchmark::State &state, int turns, lay_ground lay) {
    window_port port = active_port;
    active_port = window_port{};
    set_up_hunted_hero();
    for (auto _ : state) {
        state.PauseTiming();
        lay();
        state.ResumeTiming();
        for (int i = 0; i < turns; ++i) {
            hero_monster.movement = 12;
            run_monster_phase();
        }
        benchmark::DoNotOptimize(turn_count);
    }
    free_level_contents();
    active_port = port;
    state.SetItemsProcessed(state.iterations() * turns);
}
