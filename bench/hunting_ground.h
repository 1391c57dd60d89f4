#pragma once
// The hunting ground of the crowded-turn benchmarks: a lit floor over the
// whole map, walled at its edges, with 60 awake hostile first-level monsters
// placed at random around the hero.

#include <iterator>

#include "core/hero.h"
#include "core/random.h"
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
