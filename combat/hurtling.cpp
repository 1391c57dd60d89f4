// Hurtling: a hero without footing pushed back by its own throw or kick,
// and a monster flung by a heavy blow. Both move square by square along a
// straight line until the distance is spent or something stops them; the
// hero is hurt by what it bumps into.

#include "combat/combat.h"

#include <cstdio>

#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/regions.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"

namespace {

int size_of(int n) { return n < 0 ? -n : n; }

}  // namespace

// Walks from the start towards *end_x, *end_y, one square of the longer axis per turn, adding the
// shorter axis when the error fills up. From 0,0 to 4,2 the step function sees 1,0 then 2,1 then
// 3,1 then 4,2. The start square is not offered to it, so a line of no length returns true without
// a call. When a step refuses, the end point is rewritten to the last accepted square; otherwise
// it stays as given.
bool trace_line_with_callback(int start_x, int start_y, int *end_x, int *end_y, line_step step, void *argument) {
    int ddx = *end_x - start_x, ddy = *end_y - start_y;
    int sx = ddx < 0 ? -1 : 1, sy = ddy < 0 ? -1 : 1;
    int adx = size_of(ddx), ady = size_of(ddy);
    int x = start_x, y = start_y, error = 0;
    // A tie counts as horizontal. With equal lengths the error fills up at every step, so the line
    // is a pure diagonal.
    bool mostly_vertical = adx < ady;
    int steps = mostly_vertical ? ady : adx;
    for (int i = 0; i < steps; ++i) {
        // Kept because a refused square must not be reported as the end of the walk.
        int before_x = x, before_y = y;
        if (mostly_vertical) {
            y += sy;
            error += adx;
            if (error >= ady) {
                x += sx;
                error -= ady;
            }
        } else {
            x += sx;
            error += ady;
            if (error >= adx) {
                y += sy;
                error -= adx;
            }
        }
        if (!step(argument, x, y)) {
            *end_x = before_x;
            *end_y = before_y;
            return false;
        }
    }
    return true;
}

namespace {

bool hero_phases() { return has_property(prop_passes_walls) || kind_has1(hero_form(), mf1::passes_walls); }

// The hero meets something hard: a flash, the line, and damage by the
// distance still to go.
void bump_hurts(int remaining, const char *line, const char *cause) {
    // The faster the flight, the worse the blow: with 3 squares still to go the hero rolls a
    // five-sided die. Only the harm is done here; the caller must return false itself to end the
    // flight.
    queue_map_effect(hero.x, hero.y, map_effect_hit);
    show_message("%s", line);
    take_damage(roll_die(remaining + 2), cause, 1);
}

}  // namespace

// One square of the hero's flight. The argument points to the distance left, which lives in
// hero_recoils. Each test that can refuse the square comes before the hero is moved, so a stopped
// hero stays on the last square it reached.
bool hero_flung_step(void *argument, int x, int y) {
    int &remaining = *static_cast<int *>(argument);
    if (!on_playable_map(x, y)) {
        msg_you_feel("the spirits holding you back.");
        return false;
    }
    if (!hero_crosses_regions(x, y)) return false;
    // A fall into a pit or hole sets the distance to 0 but accepts its square, and the flight then
    // ends here on the next call.
    if (remaining <= 0) return false;
    bool phasing = hero_phases();
    const monster_kind *form = hero_form();
    // A diagonal step between two blocked squares: going from 5,5 to 6,6 this looks at 5,6 and
    // 6,5.
    bool squeeze = x != hero.x && y != hero.y && is_blocking_rock(form, hero.x, y) &&
                   is_blocking_rock(form, x, hero.y);
    // A phasing hero skips these obstacles only where the square lets it through; elsewhere it is
    // stopped like anyone else.
    if (!phasing || !square_passable_by_phasing(x, y)) {
        int terrain = level_cell(x, y).terrain;
        if (is_solid_type(terrain) || door_is_shut(x, y)) {
            bump_hurts(remaining, "Ouch!",
                       counts_as_tree(terrain) ? "bumping into a tree"
                       : is_solid_type(terrain)      ? "bumping into a wall"
                                                     : "bumping into a door");
            return false;
        }
        if (terrain == terrain_iron_bars) {
            bump_hurts(remaining, "You crash into some iron bars.  Ouch!", "crashing into iron bars");
            return false;
        }
        if (object *boulder = boulder_at(x, y)) {
            char line[128];
            std::snprintf(line, sizeof line, "You bump into a %s.  Ouch!", object_short_name(boulder));
            bump_hurts(remaining, line, "bumping into a boulder");
            return false;
        }
        // A phasing hero gets this far only on a square that refuses phasing, so it must stop even
        // with no wall, bars or boulder there.
        if (phasing) {
            bump_hurts(remaining, "You smack into something!", "touching the edge of the universe");
            return false;
        }
        // The excess is the load minus the capacity, so adding the capacity back gives the whole
        // load carried.
        bool heavy = excess_inventory_weight() + carry_capacity() > 600;
        if (squeeze && (form->size >= size_large || heavy)) {
            char line[128];
            std::snprintf(line, sizeof line, "You %sget forcefully wedged into a crevice.",
                          heavy ? "and all your belongings " : "");
            bump_hurts(remaining, line, "wedging into a narrow crevice");
            return false;
        }
    }
    if (monster *m = unburied_monster_at(x, y)) {
        msg_you("bump into %s.", monster_a_name(m));
        wake_monster(m);
        return false;
    }
    // Squeezing through a gap that a smaller, lightly loaded hero passes elsewhere is refused
    // here, without damage.
    if (squeeze && hero_in_dovarod()) {
        msg_you("come to an abrupt halt!");
        return false;
    }

    int old_x = hero.x, old_y = hero.y;
    hero.x = static_cast<int8_t>(x);
    hero.y = static_cast<int8_t>(y);
    // The steed shares its rider's square, so both positions change together.
    if (hero.steed) {
        hero.steed->x = static_cast<uint8_t>(x);
        hero.steed->y = static_cast<uint8_t>(y);
    }
    update_square(old_x, old_y);
    // Sight and screen are brought up to date at every square, before any trap acts, so that the
    // flight is seen as it goes.
    recompute_vision(1);
    flush_glyph_buffer(1);

    if (level_trap *trap = trap_at_spot(x, y)) {
        switch (trap->kind) {
        // A portal ends the flight at once, while a fire trap only acts in passing and lets the
        // hero fly on.
        case trap_magic_portal:
            dotrap(trap, 0);
            return false;
        case trap_fire:
            dotrap(trap, 0);
            break;
        case trap_pit: case trap_spiked_pit: case trap_hole: case trap_trap_door:
            if (hero_in_dovarod()) {
                dotrap(trap, 0);
                remaining = 0;
                return true;
            }
            [[fallthrough]];
        default:
            if (trap->seen)
                msg_you("pass right over %s %s.", trap->kind == trap_arrow ? "an" : "a", trap_name(trap->kind));
            break;
        }
    }
    if (--remaining < 0) remaining = 0;
    // The pause comes between squares, not after the last one, and only if the window port offers
    // it.
    if (remaining > 0 && active_port.pause_output) active_port.pause_output();
    return true;
}

// Checks what holds the hero, then walks the line with hero_flung_step. A ball that is not
// carried, or a trap, stops the recoil and sets the multi count to 0; a holder, no direction or no
// distance returns without touching it.
void hero_recoils(int dx, int dy, int distance, bool verbose) {
    if (worn_ball && worn_ball->location != loc_invent) {
        msg_you_feel("a tug from the iron ball.");
        set_multi_count(0);
        return;
    }
    if (hero.trap_turns) {
        const char *what = hero.trap_type == hold_web    ? "web"
                           : hero.trap_type == hold_lava ? "lava"
                           : hero.trap_type == hold_stuck_in_floor ? surface_word(hero.x, hero.y)
                                                                   : "trap";
        msg_you("are anchored by the %s.", what);
        set_multi_count(0);
        return;
    }
    // Reduced to -1, 0 or 1, so that the distance counts squares whatever the caller passes.
    dx = sign_of(dx);
    dy = sign_of(dy);
    if (distance <= 0 || (!dx && !dy) || hero.holder) return;
    set_multi_count(-distance);
    if (verbose) msg_you("%s in the opposite direction.", distance > 1 ? "hurtle" : "float");
    // The recoil cuts a volley short: a count of 3 stopped at index 1 becomes 1, leaving no throws
    // to make.
    if (volley_state.count && volley_state.index < volley_state.count) {
        bool shot = volley_state.fired_from_launcher;
        msg_you("stop %sing after the first %s.", shot ? "shoot" : "throw", shot ? "shot" : "toss");
        volley_state.count = volley_state.index;
    }
    if (hero_in_dovarod()) adjust_luck(-1);
    int remaining = distance;
    // The end may lie off the map; hero_flung_step refuses the first square outside it.
    int end_x = hero.x + distance * dx, end_y = hero.y + distance * dy;
    trace_line_with_callback(hero.x, hero.y, &end_x, &end_y, hero_flung_step, &remaining);
}

// Does not ask whether the square is free: callers test spot_is_valid_for first. The monster
// leaves the old square before it is put on the new one. The trap there acts last and may kill it,
// so callers must look at the result before using the monster further.
int push_monster_to(monster *m, int x, int y) {
    int old_x = m->x, old_y = m->y;
    remove_monster_at(old_x, old_y);
    update_square(old_x, old_y);
    put_monster_at(m, x, y);
    update_square(x, y);
    guess_hero_position(m);
    return mintrap(m);
}

bool monster_flung_step(void *argument, int x, int y) {
    monster *m = static_cast<monster *>(argument);
    if (!spot_is_valid_for(x, y, m, 0) || !monster_crosses_regions(m, x, y)) return false;
    // A trap that kills it, sends it off the level or holds it ends the
    // flight on this square: the monster is not moved on from there.
    int result = push_monster_to(m, x, y);
    // Hit points and position are checked besides the result, so a monster that died or was moved
    // elsewhere is not dragged on along the old line.
    return result == trap_result_none && m->hit_points > 0 && m->x == x && m->y == y;
}

// The lost movement and the stun come before the tests, so a monster that is too big, trapped or
// holding the hero is still stunned, though it does not fly. No distance counter is passed along:
// the length of the line alone sets the limit.
void monster_hurtles(monster *m, int dx, int dy, int distance) {
    m->movement = 0;
    m->stunned = true;
    dx = sign_of(dx);
    dy = sign_of(dy);
    if (m->kind->size >= size_huge || hero.holder == m || m->trapped) return;
    if (distance <= 0 || (!dx && !dy)) return;
    int end_x = m->x + distance * dx, end_y = m->y + distance * dy;
    trace_line_with_callback(m->x, m->y, &end_x, &end_y, monster_flung_step, m);
}
