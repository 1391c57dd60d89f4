// Monsters changing levels. Followers (pets, pursuers, the ridden steed) go
// with the hero: goto_level gathers them onto followers_list before the old
// level is written and lets them arrive next to the hero on the new one.
// Migrants travel alone: they wait on migrating_monsters with their
// destination and arrival kind and are put onto their level when the hero
// next arrives there, after the followers. A monster that spent turns away
// from its level is brought up to date for them.
//
// While a monster is on either list it is off every map (x and y 0). A
// migrant keeps its destination in believed_x (dungeon) and believed_y
// (level), its arrival kind in track[0].x, its migration flags
// (migrant_moving_up, migrant_in_tower) in track[0].y and its arrival spot
// in track[1]; a long worm keeps its tail length in worm_number.

#include <algorithm>

#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "monsters/pets.h"
#include "monsters/shops.h"
#include "monsters/worms.h"
#include "objects/floor.h"
#include "objects/object.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "objects/object_kinds.h"

namespace {

constexpr int worm_tail_keep_limit = 31;

// The stairway a migrant of the arrival kind arrives on, or none.
const stairway *arrival_stairway(int kind) {
    switch (kind) {
    case monster_arrives_up_stairs: return &up_stairs;
    case monster_arrives_down_stairs: return &down_stairs;
    case monster_arrives_up_ladder: return &up_ladder;
    case monster_arrives_down_ladder: return &down_ladder;
    case monster_arrives_branch_stairs: return &branch_stairs;
    default: return nullptr;
    }
}

// What a monster leaving its level takes care of first: its shop lets it
// go, a long worm keeps its tail length and gives its segments back, and
// what its containers hold is no longer free goods of a shop.
void prepare_departure(monster *m) {
    if (m->shopkeeper) set_shop_resident(m, true);
    int tail = 0;
    if (m->worm_number) {
        tail = std::min(worm_tail_length(m), worm_tail_keep_limit);
        worm_gone(m);
    }
    for (object *o = m->minvent; o; o = o->next) {
        if (!o->contents) continue;
        clear_contents_no_charge(o);
        o->no_charge = false;
    }
    m->worm_number = static_cast<uint8_t>(tail);
}

// Off the level's list and grid, its square redrawn.
void take_off_level(monster *m) {
    int x = m->x, y = m->y;
    relmon(m);
    if (on_playable_map(x, y)) update_square(x, y);
    m->x = m->y = 0;
}

const char *possessive_pronoun_cap(const monster *m) {
    if (!kind_has1(m->kind, mf1::humanoid)) return "Its";
    return m->female ? "Her" : "His";
}

// Whether a follower that would go is held back by its state, with the
// message the hero sees.
bool held_back(monster *m) {
    if (m == hero.steed) return false;
    const char *why = nullptr;
    if (m->tameness > 0 && m->eating_turns > 0) why = "%s is still eating.";
    else if (carries_the_amulet(m)) why = "%s seems very disoriented for a moment.";
    else if (m->tameness > 0 && m->trapped) why = "%s is still trapped.";
    if (!why) return false;
    if (hero_sees_monster(m)) show_message(why, monster_the_name_cap(m));
    return true;
}

bool goes_along(monster *m) {
    bool steed = m == hero.steed;
    bool near_enough = (monster_adjacent_to(m, hero.x, hero.y) && monster_follows_hero(m)) || steed ||
                       ((hero.carried_specials & carry_amulet) && m->arch_villain);
    bool able = (!m->asleep && m->can_move) || steed;
    return near_enough && able && !(m->strategy & strategy_wait_for_hero);
}

// A random square of the endgame level's area for arrivals from below, or
// none.
map_pos endgame_arrival_square() {
    const arrival_area &a = arrival_from_below;
    if (!a.lx) return {0, 0};
    int x = a.lx + rand_below(a.hx - a.lx + 1), y = a.ly + rand_below(a.hy - a.ly + 1);
    return {static_cast<int8_t>(x), static_cast<int8_t>(y)};
}

// The spot a migrant of the arrival kind heads for, and whether it may
// wander from it; {0, 0} for a random square.
map_pos arrival_spot(int kind, map_pos stored, bool *no_wander) {
    *no_wander = false;
    if (const stairway *s = arrival_stairway(kind)) return {s->x, s->y};
    switch (kind) {
    case monster_arrives_near: return stored;
    case monster_arrives_exact: *no_wander = true; return stored;
    case monster_arrives_portal: {
        if (in_endgame()) return endgame_arrival_square();
        for (const level_trap *t = current_level.traps; t; t = t->next)
            if (t->kind == trap_magic_portal) return {t->x, t->y};
        impossible("mon_arrive: no corresponding portal?");
        return {0, 0};
    }
    case monster_arrives_with_hero: return {hero.x, hero.y};
    default: return {0, 0};
    }
}

// A square within wander squares of the spot: a square of the spot's room,
// else a square of the box around it (its upper bounds never drawn).
map_pos wander_from(map_pos spot, int wander) {
    if (room_info *room = room_containing(spot.x, spot.y)) {
        map_pos in_room;
        if (random_room_spot(room, &in_room)) return in_room;
        return {0, 0};
    }
    int lo = std::max(1, spot.x - wander), hi = std::min(map_columns - 1, spot.x + wander);
    int x = hi > lo ? lo + rand_below(hi - lo) : lo;
    lo = std::max(0, spot.y - wander), hi = std::min(map_rows - 1, spot.y + wander);
    int y = hi > lo ? lo + rand_below(hi - lo) : lo;
    return {static_cast<int8_t>(x), static_cast<int8_t>(y)};
}

// No square for the arriving monster: its goods and a corpse stay at the
// spot (a random square when it has none) and the monster leaves play.
void arrival_failed(monster *m, map_pos spot) {
    m->y = 0;  // no longer the migration flags
    auto place_spot = [&spot, m]() {
        if (spot.x) return;
        for (int tries = 0; tries < 1000 && !spot.x; ++tries) {
            int x = 1 + rand_below(map_columns - 1), y = rand_below(map_rows);
            if (spot_is_valid_for(x, y, m, 0x80) || level_cell(x, y).terrain >= terrain_door)
                spot = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
        }
    };
    while (object *o = m->minvent) {
        obj_extract_self(o);
        if (m->wielded == o) m->wielded = nullptr;
        o->worn_mask = 0;
        place_spot();
        if (spot.x) place_object(o, spot.x, spot.y);
        else free_object_tree(o);
    }
    m->worn_mask = 0;
    place_spot();
    if (spot.x) {
        make_corpse_or_statue(kind_corpse, m, monsndx(m->kind), spot.x, spot.y, true);
        if (m->gold > 0) {
            make_gold_at(m->gold, spot.x, spot.y);
            m->gold = 0;
        }
    }
    remove_monster_no_corpse(m);
}

}  // namespace

void stamp_last_move_times() {
    for (monster *m = fmon; m; m = m->next)
        if (m->hit_points > 0) m->last_move_turn = static_cast<int32_t>(turn_count);
}

void gather_followers(bool only_tame) {
    monster *next = nullptr;
    for (monster *m = fmon; m; m = next) {
        next = m->next;
        if (m->hit_points <= 0 || (only_tame && m->tameness <= 0)) continue;
        if (goes_along(m)) {
            if (held_back(m)) {
                if (m->leashed) {
                    show_message("%s leash suddenly comes loose.", possessive_pronoun_cap(m));
                    release_leashed_monster(m, false);
                }
                continue;
            }
            prepare_departure(m);
            take_off_level(m);
            m->last_move_turn = static_cast<int32_t>(turn_count);
            m->next = followers_list;
            followers_list = m;
        } else if (m->arch_villain) {
            map_pos own = {static_cast<int8_t>(m->x), static_cast<int8_t>(m->y)};
            send_monster_to_level(m, ledger_number(hero.level), monster_arrives_exact, &own);
        } else if (m->leashed) {
            show_message("%s leash goes slack.", make_possessive(monster_the_name_cap(m)));
            release_leashed_monster(m, false);
        }
    }
}

int send_monster_to_level(monster *m, int ledger, int arrival_kind, const map_pos *spot) {
    if (m == hero.steed || ledger < 1 || ledger >= ledger_count() + 1) return -1;
    level_id destination{static_cast<int8_t>(ledger_to_dnum(ledger)), static_cast<int8_t>(ledger_to_level_number(ledger))};
    bool up = level_depth(destination) < level_depth(hero.level);
    bool in_tower = m->x && inside_tower(m->x, m->y, hero.level);
    map_pos at = spot ? *spot : map_pos{static_cast<int8_t>(m->x), static_cast<int8_t>(m->y)};
    prepare_departure(m);
    if (m->leashed) {
        if (m->tameness > 0) --m->tameness;
        release_leashed_monster(m, true);
    }
    if (m->x) take_off_level(m);
    m->believed_x = static_cast<uint8_t>(destination.dungeon);
    m->believed_y = static_cast<uint8_t>(destination.level);
    m->track[0].x = static_cast<uint8_t>(arrival_kind);
    m->track[0].y = static_cast<uint8_t>((up ? migrant_moving_up : 0) | (in_tower ? migrant_in_tower : 0));
    m->track[1].x = static_cast<uint8_t>(at.x);
    m->track[1].y = static_cast<uint8_t>(at.y);
    m->last_move_turn = static_cast<int32_t>(turn_count);
    m->next = migrating_monsters;
    migrating_monsters = m;
    return destination.dungeon;
}

void mon_arrive(monster *m, bool with_hero) {
    m->next = fmon;
    fmon = m;
    if (m->shopkeeper) set_shop_resident(m, false);
    // A long worm takes a free number and regrows the tail it kept.
    int tail = m->worm_number;
    m->worm_number = 0;
    if (m->kind == kind_of(mk_long_worm)) {
        int number = free_worm_number();
        if (number) {
            m->worm_number = static_cast<uint8_t>(number);
            init_worm(m, tail);
        }
    }
    m->strategy |= strategy_arriving;
    m->believed_x = static_cast<uint8_t>(hero.x);
    m->believed_y = static_cast<uint8_t>(hero.y);
    int kind = m->track[0].x;
    uint8_t flags = m->track[0].y;
    map_pos stored = {static_cast<int8_t>(m->track[1].x), static_cast<int8_t>(m->track[1].y)};
    m->track[0] = m->track[1] = {};

    if (m == hero.steed) {
        m->x = static_cast<uint8_t>(hero.x);
        m->y = static_cast<uint8_t>(hero.y);
        return;
    }
    if (with_hero) {
        int chance = m->tameness > 0 ? 10 : m->peaceful ? 5 : 2;
        if (!unburied_monster_at(hero.x, hero.y) && !rand_below(chance)) move_monster_to(m, hero.x, hero.y);
        else move_monster_near_hero(m);
        if (!m->x) {
            // Nowhere near the hero: anywhere on the level, on its side of
            // the arrival borders.
            m->y = flags;
            if (!rloc(m, true)) arrival_failed(m, {0, 0});
        }
        if (m->x && m->worm_number) place_worm_tail_randomly(m, m->x, m->y);
        return;
    }

    int wander = 0;
    int32_t now = static_cast<int32_t>(turn_count);
    if (now - 1 > m->last_move_turn) {
        int n = now - 1 - m->last_move_turn;
        catch_up_monster(m, n);
        m->last_move_turn = now - 1;
        wander = std::min(n, 8);
    }
    bool no_wander = false;
    map_pos spot = arrival_spot(kind, stored, &no_wander);
    if (!on_playable_map(spot.x, spot.y)) spot = {0, 0};
    if (no_wander) wander = 0;
    if (spot.x && wander > 0) spot = wander_from(spot, wander);

    // Without a square its row holds the migration flags, by which a random
    // placement picks the arrival area and the tower's side.
    m->x = 0;
    m->y = flags;
    bool placed = false;
    if (spot.x) {
        if (spot_is_valid_for(spot.x, spot.y, m, 0)) {
            move_monster_to(m, spot.x, spot.y);
            placed = true;
        } else {
            map_pos near;
            if (nearest_free_spot(&near, spot.x, spot.y, m->kind)) {
                move_monster_to(m, near.x, near.y);
                placed = true;
            }
        }
    } else {
        placed = rloc(m, true);
    }
    if (!placed) {
        arrival_failed(m, spot);
        return;
    }
    if (m->worm_number) place_worm_tail_randomly(m, m->x, m->y);
}

void arrive_followers() {
    while (monster *m = followers_list) {
        followers_list = m->next;
        mon_arrive(m, true);
    }
    monster **link = &migrating_monsters;
    while (monster *m = *link) {
        if (m->believed_x == static_cast<uint8_t>(hero.level.dungeon) &&
            m->believed_y == static_cast<uint8_t>(hero.level.level)) {
            *link = m->next;
            mon_arrive(m, false);
        } else {
            link = &m->next;
        }
    }
}

void catch_up_monster(monster *m, int n) {
    if (n <= 0) return;
    n = std::min(n, 32766);
    auto count_down = [n](uint8_t &timer) {
        if (timer) timer = timer > n ? static_cast<uint8_t>(timer - n) : 1;
    };
    count_down(m->blind_timer);
    count_down(m->paralysis_timer);
    count_down(m->flee_timer);
    if (m->trapped && rand_below(n + 1) > 20) m->trapped = false;
    if (m->confused && rand_below(n + 1) > 25) m->confused = false;
    if (m->stunned && rand_below(n + 1) > 5) m->stunned = false;
    m->eating_turns = std::max(0, m->eating_turns - n);
    m->ability_timer = std::max(0, m->ability_timer - n);

    if (m->tameness > 0) {
        int wilder = (n + 75) / 150;
        if (wilder < m->tameness) {
            m->tameness = static_cast<int8_t>(m->tameness - wilder);
        } else if (rand_below(wilder) < m->tameness) {
            m->tameness = 0;
        } else {
            m->tameness = 0;
            m->peaceful = false;
        }
    }
    if (m->tameness > 0 && !m->minion && has_pet_extension(m) &&
        (kind_has1(m->kind, mf1::carnivore) || kind_has1(m->kind, mf1::herbivore))) {
        int32_t hungry_since = pet_field(m, pet_hunger_time);
        if ((world_clock > hungry_since + 500 && m->hit_points < 3) || world_clock > hungry_since + 750) {
            m->tameness = 0;
            m->peaceful = false;
        }
    }
    if (m->tameness <= 0 && m->leashed) {
        impossible("catching up for leashed monster?");
        release_leashed_monster(m, false);
    }
    int gain = kind_has1(m->kind, mf1::regenerates) ? n : n / 20;
    m->hit_points = std::min(m->max_hit_points, m->hit_points + gain);
}
