// Monsters leaving the level without the hero: they wait on the migrating
// list with their destination and arrival kind and are put onto their level
// when the hero arrives there, after the followers that came with the hero.
//
// A migrant keeps its destination in believed_x (dungeon) and believed_y
// (level), its arrival kind in track[0].x, its migration flags
// (migrant_moving_up, migrant_in_tower) in track[0].y and the arrival square
// of the exact and approximate kinds in track[1].

#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"

namespace {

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

map_pos arrival_spot(const monster *m) {
    int kind = m->track[0].x;
    if (const stairway *s = arrival_stairway(kind)) return {s->x, s->y};
    if (kind == monster_arrives_exact || kind == monster_arrives_near)
        return {static_cast<int8_t>(m->track[1].x), static_cast<int8_t>(m->track[1].y)};
    if (kind == monster_arrives_portal)
        for (const level_trap *t = current_level.traps; t; t = t->next)
            if (t->kind == trap_magic_portal) return {t->x, t->y};
    return {0, 0};
}

}  // namespace

void send_monster_to_level(monster *m, int ledger, int arrival_kind, const map_pos *spot) {
    if (m == hero.steed || ledger < 1 || ledger >= ledger_count() + 1) return;
    bool up = ledger < ledger_number(hero.level);
    bool in_tower = inside_tower(m->x, m->y, hero.level);
    int x = m->x, y = m->y;
    if (m->x) relmon(m);
    if (on_playable_map(x, y)) update_square(x, y);
    m->x = m->y = 0;
    m->believed_x = static_cast<uint8_t>(ledger_to_dnum(ledger));
    m->believed_y = static_cast<uint8_t>(ledger_to_level_number(ledger));
    m->track[0].x = static_cast<uint8_t>(arrival_kind);
    m->track[0].y = static_cast<uint8_t>((up ? migrant_moving_up : 0) | (in_tower ? migrant_in_tower : 0));
    m->track[1].x = static_cast<uint8_t>(spot ? spot->x : 0);
    m->track[1].y = static_cast<uint8_t>(spot ? spot->y : 0);
    m->trapped = false;
    m->last_move_turn = static_cast<int32_t>(turn_count);
    m->next = migrating_monsters;
    migrating_monsters = m;
}

void monster_arrives(monster *m, bool with_hero) {
    m->next = fmon;
    fmon = m;
    if (with_hero) {
        m->x = static_cast<uint8_t>(hero.x);
        m->y = static_cast<uint8_t>(hero.y);
        move_monster_near_hero(m);
        return;
    }
    map_pos spot = arrival_spot(m);
    m->x = m->y = 0;
    int kind = m->track[0].x;
    if (spot.x && kind != monster_arrives_near && spot_is_valid_for(spot.x, spot.y, m, 0)) {
        put_monster_at(m, spot.x, spot.y);
    } else if (spot.x) {
        map_pos near;
        if (nearest_free_spot(&near, spot.x, spot.y, m->kind)) put_monster_at(m, near.x, near.y);
        else rloc(m, true);
    } else {
        rloc(m, true);
    }
    if (!m->x) {
        // No square for it on this level: it waits for the next arrival here.
        fmon = m->next;
        m->next = migrating_monsters;
        migrating_monsters = m;
        return;
    }
    m->track[0] = m->track[1] = {};
    update_square(m->x, m->y);
}

void arrive_followers() {
    while (monster *m = followers_list) {
        followers_list = m->next;
        monster_arrives(m, true);
    }
    monster **link = &migrating_monsters;
    monster *bound_here = nullptr;
    while (monster *m = *link) {
        if (m->believed_x == static_cast<uint8_t>(hero.level.dungeon) &&
            m->believed_y == static_cast<uint8_t>(hero.level.level)) {
            *link = m->next;
            m->next = bound_here;
            bound_here = m;
        } else {
            link = &m->next;
        }
    }
    while (monster *m = bound_here) {
        bound_here = m->next;
        monster_arrives(m, false);
    }
}
