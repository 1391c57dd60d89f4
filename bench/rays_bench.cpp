// Rays across a closed room with 20 monsters: a full-range ray of each
// damage kind (bouncing off the walls, hitting the monsters, some of which
// reflect it), beside the baseline of a zapped beam walking from the hero
// over the same room; and one 3 by 3 explosion in its middle.

#include <benchmark/benchmark.h>

#include <vector>

#include "combat/combat.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "frontend/window_port.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "magic/rays.h"
#include "monsters/monster.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

namespace {

constexpr int room_lx = 10, room_ly = 3, room_hx = 40, room_hy = 15;
constexpr int32_t plenty = 1000000;

std::vector<monster *> crowd;
// The rays leave from five squares along the north wall, south-west.
int ray_start_x(int lane) { return room_hx - 2 - 4 * lane; }
// Monsters the rays hurt, put to sleep or blinded.
int64_t monsters_struck = 0;

void quiet_game() {
    active_port = window_port{};
    active_port.write_text = [](int, int, const char *) {};
    active_port.draw_glyph = [](int, int, int, int) {};
    iflags.windows_ready = true;
    gflags = game_flags{};
    hero = hero_record{};
    hero.own_kind = hero.polyform_kind = mk_human;
    hero.level = {1, 1};
    hero.hp = hero.hp_max = plenty;
    hero.armour_class = 10;
    hero.experience_level = 1;
    for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = 14;
    // The hero shrugs off every kind of ray that crosses its square.
    for (int p : {prop_fire_resistance, prop_cold_resistance, prop_sleep_resistance, prop_shock_resistance,
                  prop_poison_resistance, prop_acid_resistance, prop_disintegration_resistance,
                  prop_magic_resistance})
        hero.properties[p].extrinsic = worn_bit_cloak;
    hero_monster = monster{};
    hero_monster.kind = kind_of(mk_human);
    reset_object_kinds();
    seed_random(5);
    clear_level_state();
    setup_vision();
}

// The lit, closed room, the hero in its south-west corner and 20 undead
// (whom death rays cannot kill) of endless hit points; every fourth wears
// an amulet of reflection.
void crowded_room() {
    quiet_game();
    for (int x = room_lx - 1; x <= room_hx + 1; ++x)
        for (int y = room_ly - 1; y <= room_hy + 1; ++y) {
            bool edge = x < room_lx || x > room_hx || y < room_ly || y > room_hy;
            map_cell &c = level_cell(x, y);
            c.terrain = edge ? (x < room_lx || x > room_hx ? terrain_vwall : terrain_hwall) : terrain_room;
            c.flags = cell_lit;
        }
    hero.x = room_lx;
    hero.y = room_hy;
    reset_sight_map();
    iflags.vision_ready = true;
    recompute_vision(1);
    crowd.clear();
    for (int i = 0; i < 20; ++i) {
        monster *m = create_monster_record(kind_of(mk_kobold_zombie), 0);
        m->hit_points = m->max_hit_points = plenty;
        m->can_move = m->can_see = true;
        // Four on each of the five diagonals the rays start along.
        int lane = i % 5, step = 2 + 3 * (i / 5);
        put_monster_at(m, ray_start_x(lane) - step, room_ly + step);
        m->next = fmon;
        fmon = m;
        if (i % 4 == 0) {
            object *amulet = make_object(kind_amulet_of_reflection, false, false);
            add_to_minv(m, amulet);
            amulet->worn_mask = worn_bit_amulet;
            m->worn_mask |= worn_bit_amulet;
        }
        crowd.push_back(m);
    }
}

void restore_crowd() {
    for (monster *m : crowd) {
        monsters_struck += m->hit_points < plenty || m->asleep || !m->can_see;
        m->hit_points = plenty;
        m->asleep = false;
        m->can_see = true;
        m->blind_timer = 0;
    }
    hero.hp = plenty;
    multi_turns = 0;
}

void leave_room() {
    for (monster *m : crowd) {
        remove_monster_at(m->x, m->y);
        while (object *o = m->minvent) {
            obj_extract_self(o);
            dealloc_obj(o);
        }
        free_monster_record(m);
    }
    crowd.clear();
    fmon = nullptr;
    clear_level_state();
    active_port = window_port{};
    iflags.windows_ready = false;
}

// One monster ray of each damage kind (the monster wand rays -30..-37),
// each leaving the north wall diagonally along a lane of the crowd.
void BM_RayOfEachKindAcrossTheCrowd(benchmark::State &state) {
    crowded_room();
    int64_t rays = 0;
    monsters_struck = 0;
    for (auto _ : state) {
        for (int kind = 0; kind < 8; ++kind) {
            fire_ray(-30 - kind, 6, ray_start_x(kind % 5), room_ly, -1, 1);
            ++rays;
        }
        restore_crowd();
    }
    state.counters["rays_per_second"] = benchmark::Counter(static_cast<double>(rays), benchmark::Counter::kIsRate);
    state.counters["struck_per_ray"] =
        benchmark::Counter(static_cast<double>(monsters_struck) / static_cast<double>(rays));
    leave_room();
}
BENCHMARK(BM_RayOfEachKindAcrossTheCrowd);

int count_monster(monster *, object *) { return 1; }

// The baseline: eight zapped beams of 13 squares over the same room (from
// the hero's corner, north-east), meeting monsters without acting on them.
void BM_BeamWalkOverTheSameRoom(benchmark::State &state) {
    crowded_room();
    object *wand = make_object(kind_wand_striking, false, false);
    int64_t beams = 0;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            walk_beam(1, -1, 13, zapped_wand, count_monster, nullptr, &wand);
            ++beams;
        }
    }
    state.counters["beams_per_second"] = benchmark::Counter(static_cast<double>(beams), benchmark::Counter::kIsRate);
    if (wand) dealloc_obj(wand);
    leave_room();
}
BENCHMARK(BM_BeamWalkOverTheSameRoom);

// One monster's fireball bursting among the crowd.
void BM_ExplosionInTheCrowd(benchmark::State &state) {
    crowded_room();
    int64_t bursts = 0;
    gflags.monsters_moving = true;
    for (auto _ : state) {
        explode_at(room_lx + 9, room_ly + 4, -1, 6, 0, 5);
        ++bursts;
        restore_crowd();
    }
    gflags.monsters_moving = false;
    state.counters["explosions_per_second"] =
        benchmark::Counter(static_cast<double>(bursts), benchmark::Counter::kIsRate);
    leave_room();
}
BENCHMARK(BM_ExplosionInTheCrowd);

}  // namespace
