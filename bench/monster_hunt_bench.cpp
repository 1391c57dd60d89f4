// Monsters hunting the hero: a lit open level with 60 awake hostile monsters
// that close in and attack, turn after turn, beside the idle turn on the same
// level without monsters. Items per second are turns per second.

#include <benchmark/benchmark.h>

#include <iterator>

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
constexpr int hunters = 60;
// First-level kinds of every gait: fast and slow, diagonal and not.
constexpr int hunter_kinds[] = {mk_jackal, mk_newt, mk_grid_bug, mk_sewer_rat, mk_kobold, mk_goblin};

void set_up_hero() {
    hero = hero_record{};
    hero.x = 40;
    hero.y = 10;
    hero.experience_level = 1;
    // Enough to outlive 60 monsters' blows for a turn: the hero is healed
    // after each, and a hero killed would end the program.
    hero.hp = hero.hp_max = 30000;
    hero.night_vision_range = 1;
    hero.own_kind = hero.polyform_kind = mk_human;
    for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = 12;
    hero_monster = monster{};
    hero_monster.kind = kind_of(mk_human);
    seed_random(1);
    setup_vision();
}

// A lit floor over the whole map, walled at its edges, seen from the hero.
void open_lit_level() {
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

void place_hunters() {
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

void run_turns() {
    for (int i = 0; i < turns; ++i) {
        hero_monster.movement = 12;
        hero.hp = hero.hp_max;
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
