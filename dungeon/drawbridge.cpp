// Drawbridges and portcullises: finding a bridge's two squares, making one,
// raising, lowering and wrecking it, and what becomes of whoever stands on
// its squares when it moves.

#include "dungeon/drawbridge.h"

#include <cstdio>

#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "storage/game_end.h"

namespace {

// Steps from the span to its portcullis, indexed by direction in the order north, south, east,
// west. The order must match the bridge_ constants, because the direction stored in the map is
// used as the index.
constexpr int bridge_dx[4] = {0, 0, 1, -1};
constexpr int bridge_dy[4] = {-1, 1, 0, 0};

// True for raised and lowered spans alike. The bounds test lets bridge_span_direction ask about
// neighbours beyond the edge of the map.
bool is_span(int x, int y) {
    if (!on_playable_map(x, y)) return false;
    const int t = level_cell(x, y).terrain;
    return t == terrain_drawbridge_up || t == terrain_drawbridge_down;
}

// The span's flags pack both the direction and what lies underneath. These readers don't check the
// terrain, so call them only for a span square.
int span_direction(int x, int y) { return level_cell(x, y).flags & drawbridge_direction_mask; }
int span_under(int x, int y) { return level_cell(x, y).flags & drawbridge_under_mask; }

bool on_castle_level() { return same_level(hero.level, dungeon_landmarks.castle); }
// Lowering and wrecking both end here, so either counts as opening the castle's bridge.
void note_castle_bridge_opened() {
    if (on_castle_level()) hero.event_bits |= event_drawbridge_opened;
}

// ---------------------------------------------------------------------------
// Who stands on the span (0) and the portcullis (1)

struct drawbridge_occupant {
    monster *m;                 // hero_monster stands for the hero
    const monster_kind *kind;   // none: nobody is there
    int x, y;
};
// Shared by the functions below for the move in progress. An entry whose kind is null is empty but
// keeps its coordinates, because move_to_other_square reads its destination from them.
drawbridge_occupant occupants[2];

// How an occupant dies.
enum { death_crushed, death_drowned, death_burned };
// die_show matters only when the hero gets the kill, die_no_corpse only while monsters are moving;
// occupant_dies picks the branch.
constexpr int die_show = 1, die_no_corpse = 2;

bool is_hero(const drawbridge_occupant &o) { return o.m == &hero_monster; }

void set_occupant(int i, int x, int y) {
    drawbridge_occupant &o = occupants[i];
    // Clears whatever the last bridge move left behind while recording the square, so an empty
    // square still has a position.
    o = drawbridge_occupant{nullptr, nullptr, x, y};
    if (hero.x == x && hero.y == y) {
        o.m = &hero_monster;
        o.kind = hero_form();
    } else if (monster *m = unburied_monster_at(x, y)) {
        o.m = m;
        // A monster found away from its own coordinates is there with its tail, so that segment is
        // judged as a long worm tail. One worm can therefore fill both entries.
        o.kind = (m->x != x || m->y != y) ? &monster_kinds[mk_long_worm_tail] : m->kind;
    }
}

const char *occupant_name(const drawbridge_occupant &o) { return is_hero(o) ? "you" : monster_the_name(o.m); }

// "You are", "The jackal is"; the capitalised name alone for no verb.
const char *occupant_phrase(const drawbridge_occupant &o, const char *verb) {
    // Two buffers are used in turn, so two phrases can appear in one message. A third call
    // overwrites the first.
    static char text[2][160];
    static int next = 0;
    char *out = text[next];
    next ^= 1;
    if (is_hero(o)) {
        std::snprintf(out, sizeof text[0], "You%s%s", *verb ? " " : "", verb);
    } else {
        const char *name = monster_the_name_cap(o.m);
        if (*verb)
            std::snprintf(out, sizeof text[0], "%s %s", name, verb_for_subject(name, verb));
        else
            std::snprintf(out, sizeof text[0], "%s", name);
    }
    return out;
}

// The hero is in view by definition. While buried the hero sees nobody else, which sends the
// callers to their sounds instead.
bool occupant_in_view(const drawbridge_occupant &o) {
    if (is_hero(o)) return true;
    return hero_sees_monster(o.m) && !hero_buried();
}

// Compares addresses, so the kind must point into monster_kinds.
bool kind_is_index(const monster_kind *k, int index) { return k == &monster_kinds[index]; }
bool ghostly(const drawbridge_occupant &o) { return kind_is_index(o.kind, mk_ghost) || kind_is_index(o.kind, mk_shade); }
bool kind_flies(const monster_kind *k) { return kind_has1(k, mf1::flies); }
bool kind_floats(const monster_kind *k) { return k->mclass == mclass_eye; }

bool hero_above_liquid() {
    return hero_levitating() || hero_floating_form() || hero_flying() || (hero.steed && steed_flies());
}

// Judges the terrain as it is at the moment of the call. The bridge functions therefore change the
// map first and ask afterwards who can live there.
bool survives_at(const drawbridge_occupant &o, int x, int y) {
    if (ghostly(o)) return true;
    const monster_kind *k = o.kind;
    // A monster is judged by its kind alone, while the hero may also be saved by properties, by
    // the present form or by the steed.
    if (is_water_square(x, y)) {
        if (!is_hero(o)) return kind_has1(k, mf1::swims) || kind_flies(k) || kind_floats(k);
        const bool walks = has_property(prop_water_walking) && !on_water_level();
        const bool breathes = has_property(prop_magical_breathing) || kind_has1(k, mf1::amphibious) ||
                              kind_has1(k, mf1::breathless);
        const bool steed_swims = hero.steed && kind_has1(hero.steed->kind, mf1::swims);
        return walks || breathes || has_property(prop_swimming) || kind_has1(k, mf1::swims) || hero_above_liquid() ||
               steed_swims;
    }
    if (is_lava_square(x, y)) {
        // Over lava the hero's swimming and water walking count for nothing; only staying above
        // the surface helps.
        if (is_hero(o)) return hero_above_liquid();
        return kind_is_index(k, mk_fire_elemental) || kind_is_index(k, mk_salamander) || kind_flies(k);
    }
    if (is_bridge_wall_square(x, y))
        return is_hero(o) ? has_property(prop_passes_walls) : kind_has1(k, mf1::passes_walls);
    return true;
}

bool passes_walls(const drawbridge_occupant &o) {
    return is_hero(o) ? has_property(prop_passes_walls) : kind_has1(o.kind, mf1::passes_walls);
}
// Those whom the bridge can't touch. missed and wreck_drawbridge spare them without a roll.
bool auto_missed(const drawbridge_occupant &o) { return passes_walls(o) || ghostly(o); }

// A negative multi_turns means that the hero is helpless for some turns.
bool can_move(const drawbridge_occupant &o) { return is_hero(o) ? multi_turns >= 0 : o.m->can_move && !o.m->asleep; }

// The number of misses is a chance in eight: 5 for a mobile flier, 3 for a floater, 2 for debris
// over water, and 0 for others, who are hit every time.
bool missed(const drawbridge_occupant &o, bool falling_debris) {
    if (auto_missed(o)) return true;
    int misses = 0;
    if (kind_flies(o.kind) && can_move(o))
        misses = 5;
    else if (kind_floats(o.kind) || (is_hero(o) && hero_levitating()))
        misses = 3;
    else if (falling_debris && is_water_square(o.x, o.y))
        misses = 2;
    // A closed portcullis leaves less room: a flier drops from 5 to 2 chances in eight, and a
    // floater from 3 to none, as the die shows at least 1.
    if (is_bridge_wall_square(o.x, o.y)) misses -= 3;
    return misses >= roll_die(8);
}

// Those who are helpless, fumbling, immobile or long worms fail outright. Others start with 4
// chances in ten, which confusion cuts to 2 and stunning to 1. At a closed portcullis a confused
// jumper has 4 - 2 - 2 = 0 and can't succeed.
bool jumps(const drawbridge_occupant &o) {
    if (is_hero(o)) {
        if (multi_turns < 0 || has_property(prop_fumbling)) return false;
    } else if (!o.m->can_move || o.m->asleep || o.kind->speed == 0 || kind_is_index(o.kind, mk_long_worm)) {
        return false;
    }
    int value = 4;
    const bool confused = is_hero(o) ? hero_confused() : o.m->confused;
    const bool stunned = is_hero(o) ? staggering() : o.m->stunned;
    if (confused) value -= 2;
    if (stunned) value -= 3;
    if (is_bridge_wall_square(o.x, o.y)) value -= 2;
    return value >= roll_die(10);
}

// Clears each entry that names the monster, since a long worm may be in both. The coordinates stay
// for later moves.
void empty_occupants_of(const monster *m) {
    for (drawbridge_occupant &o : occupants)
        if (o.m == m) o = drawbridge_occupant{nullptr, nullptr, o.x, o.y};
}

// For the hero this may return, since death can be escaped, and the entry then stays filled. For a
// monster the entry is empty afterwards, so callers can test its kind.
void occupant_dies(drawbridge_occupant &o, int how, int flags, const char *cause) {
    if (is_hero(o)) {
        if (how == death_drowned) {
            fall_into_water();
        } else if (how == death_burned) {
            hero_in_lava();
        } else {
            killer_format = 0;
            std::snprintf(killer_text, sizeof killer_text, "%s", cause ? cause : "falling drawbridge");
            end_game(cause_died);
        }
        // Saved from death, the hero may not stay where nothing can live.
        if (!survives_at(o, hero.x, hero.y)) {
            map_pos spot = {};
            if (nearest_free_spot(&spot, hero.x, hero.y, hero_form())) {
                show_message("A %s force teleports you away...", hero_hallucinating() ? "normal" : "strange");
                move_hero_to_spot(spot.x, spot.y, false);
            }
        }
        return;
    }
    monster *m = o.m;
    // The pointer was copied out first because this clears o itself. Emptying the entries before
    // the kill keeps them from pointing at a dead monster.
    empty_occupants_of(m);
    // Outside the monsters' turn the hero is taken to have moved the bridge and gets the kill.
    // During it the monster simply dies, with or without the chance of a corpse.
    if (!gflags.monsters_moving)
        monster_killed_by_hero(m, flags & die_show ? kill_show_message : 0);
    else if (flags & die_no_corpse)
        monster_dies(m);
    else
        monster_dies_maybe_corpse(m);
}

// Moves the occupant on the map and then in its entry. The old coordinates in the entry are needed
// to lift a monster off its square, so they are updated last.
void move_occupant(drawbridge_occupant &o, int x, int y) {
    if (is_hero(o)) {
        hero.x = static_cast<uint8_t>(x);
        hero.y = static_cast<uint8_t>(y);
        // The hero's position is written directly, so the field of view has to be marked for
        // recomputing.
        vision_recalc_pending = 1;
    } else {
        remove_monster_at(o.x, o.y);
        put_monster_at(o.m, x, y);
        update_square(o.x, o.y);
        update_square(x, y);
    }
    o.x = x;
    o.y = y;
}

// Declared early because this function and move_to_other_square call each other: whoever blocks
// the landing square is handled before the mover lands.
void handle_occupant(int i);

// The occupant lands at the other square of the bridge.
void move_to_other_square(int i) {
    drawbridge_occupant &o = occupants[i];
    const int other = 1 - i;
    // The other entry supplies the destination even when nobody stands there.
    const int dest_x = occupants[other].x, dest_y = occupants[other].y;
    const int from_x = o.x, from_y = o.y;
    // The second test lets a long worm that fills both entries through; it must not be treated as
    // being in its own way.
    if (occupants[other].kind && occupants[other].m != o.m) {
        // Someone who can stay there untouched by the bridge won't give way, so the mover remains
        // where it is.
        if (survives_at(occupants[other], dest_x, dest_y) && auto_missed(occupants[other])) return;
        // The one in the way is dealt with first; it may in turn be thrown
        // here, so the depth is bounded.
        static int depth = 0;
        if (depth > 2) return;
        ++depth;
        handle_occupant(other);
        --depth;
        // Handling the other one may have killed or shifted this occupant in turn. Its old
        // position was saved to notice that, and the move is then dropped.
        if (!o.kind || o.x != from_x || o.y != from_y) return;
    }
    move_occupant(o, dest_x, dest_y);
    const bool view = occupant_in_view(o);
    // The landing square is a closed portcullis, so the bridge is up. Only those who pass through
    // walls survive this.
    if (is_bridge_wall_square(dest_x, dest_y)) {
        if (view) {
            if (is_hero(o)) {
                msg_you("tumble towards the closed portcullis!");
                if (auto_missed(o))
                    msg_you("pass through it!");
                else
                    msg_the("drawbridge closes in...");
            } else {
                show_message("%s behind the drawbridge.", occupant_phrase(o, "disappear"));
            }
        }
        if (!survives_at(o, dest_x, dest_y)) occupant_dies(o, death_crushed, 0, "closing drawbridge");
        return;
    }
    const bool water = is_water_square(dest_x, dest_y);
    const bool lava = is_lava_square(dest_x, dest_y);
    // An unseen fall is still heard. The sound comes before the survival test, so swimmers make a
    // splash too.
    if (water && !view && gflags.sound) msg_you_hear("a splash.");
    if (survives_at(o, dest_x, dest_y)) {
        // Fliers and floaters get no message, as they don't fall.
        if (view && !kind_flies(o.kind) && !kind_floats(o.kind))
            show_message("%s from the bridge.", occupant_phrase(o, "fall"));
        return;
    }
    if ((water || lava) && !is_hero(o) && view) {
        if (hero_hallucinating())
            show_message("%s the %s and disappears.", occupant_phrase(o, "drink"), lava ? "lava" : "moat");
        else
            show_message("%s into the %s.", occupant_phrase(o, "fall"), lava ? "lava" : "moat");
    }
    // The terrain at the landing square picks the death: water drowns, lava burns, and anything
    // else crushes.
    occupant_dies(o, water ? death_drowned : lava ? death_burned : death_crushed, die_no_corpse,
                  "fell from a drawbridge");
}

// Decides one occupant's fate after the terrain has changed. The order is: pass through, be
// missed, be crushed under a lowered span, and last try to jump clear.
void handle_occupant(int i) {
    drawbridge_occupant &o = occupants[i];
    if (!o.kind) return;
    const bool on_portcullis = i == 1;
    if (auto_missed(o) && survives_at(o, o.x, o.y)) {
        if (occupant_in_view(o)) msg_the("%s passes through %s!", on_portcullis ? "portcullis" : "drawbridge", occupant_name(o));
        // The hero's square has changed underfoot although the hero has not moved, so the effects
        // of arriving there are applied.
        if (is_hero(o)) square_arrival_effects(0);
        return;
    }
    if (missed(o, false)) {
        if (on_portcullis) msg_the("portcullis misses %s!", occupant_name(o));
        // Being missed is enough only if the square can still be lived on. If not, the one on the
        // span is moved across, while the one at the portcullis goes on to the jump.
        if (survives_at(o, o.x, o.y)) return;
        if (!on_portcullis) {
            move_to_other_square(i);
            return;
        }
    } else if (!on_portcullis && level_cell(o.x, o.y).terrain == terrain_drawbridge_down) {
        // There is no jump from under a descending span: whoever was not missed is crushed at
        // once.
        show_message("%s crushed underneath the drawbridge.", occupant_phrase(o, "are"));
        occupant_dies(o, death_crushed, die_show | die_no_corpse, nullptr);
        return;
    }
    // It must jump.
    if (on_portcullis) {
        // At the portcullis a successful jump leads to the span's square and a failed one is
        // fatal.
        if (jumps(o)) {
            move_to_other_square(i);
            return;
        }
        if (occupant_in_view(o))
            show_message("%s crushed by the falling portcullis!", occupant_phrase(o, "are"));
        else if (gflags.sound)
            msg_you_hear("a crushing sound.");
        occupant_dies(o, death_crushed, die_show | die_no_corpse, nullptr);
        return;
    }
    // On a raised span it is the failed jump that carries the occupant to the portcullis square.
    if (!jumps(o)) move_to_other_square(i);
}

// Both squares' occupants, the span's first.
void handle_occupants(int span_x, int span_y, int wall_x, int wall_y) {
    set_occupant(0, span_x, span_y);
    set_occupant(1, wall_x, wall_y);
    handle_occupant(0);
    // Read again because handling the span may have thrown its occupant here, or killed or moved
    // the one who stood here.
    set_occupant(1, wall_x, wall_y);
    handle_occupant(1);
}

// Repeats until the square has no trap left, so remove_trap must take each one off the map.
void remove_traps_at(int x, int y) {
    while (level_trap *t = trap_at_spot(x, y)) remove_trap(t);
}

}  // namespace

// ---------------------------------------------------------------------------
// Finding and making bridges

bool is_bridge_wall_square(int x, int y) {
    // Matches a closed portcullis only. While the bridge is down its portcullis square is a
    // doorway and gives false.
    return on_playable_map(x, y) && level_cell(x, y).terrain == terrain_dbwall;
}

// Works from the portcullis or doorway back to the span. The neighbour's direction must point at
// this square, or an ordinary door beside someone else's bridge would match. A span at (20, 7)
// facing west answers for (19, 7).
int bridge_span_direction(int x, int y) {
    if (!on_playable_map(x, y)) return -1;
    const int t = level_cell(x, y).terrain;
    if (t != terrain_door && t != terrain_dbwall) return -1;
    if (is_span(x + 1, y) && span_direction(x + 1, y) == bridge_west) return bridge_west;
    if (is_span(x - 1, y) && span_direction(x - 1, y) == bridge_east) return bridge_east;
    if (is_span(x, y - 1) && span_direction(x, y - 1) == bridge_south) return bridge_south;
    if (is_span(x, y + 1) && span_direction(x, y + 1) == bridge_north) return bridge_north;
    return -1;
}

// Accepts either square of a bridge and moves the coordinates to the span. On false they are left
// as they were.
bool locate_drawbridge(int *x, int *y) {
    if (is_span(*x, *y)) return true;
    switch (bridge_span_direction(*x, *y)) {
        case bridge_west: *x += 1; return true;
        case bridge_east: *x -= 1; return true;
        case bridge_south: *y -= 1; return true;
        case bridge_north: *y += 1; return true;
        default: return false;
    }
}

// The coordinates must be those of a span; on other terrain the flags mean something else and the
// step would be meaningless.
void drawbridge_wall_of(int *x, int *y) {
    const int d = span_direction(*x, *y);
    *x += bridge_dx[d];
    *y += bridge_dy[d];
}

bool create_drawbridge(int x, int y, int direction, bool lowered) {
    // A bad direction is reported and replaced by west, because it would otherwise index past the
    // offset tables.
    if (direction < bridge_north || direction > bridge_west) {
        impossible("bad direction in create_drawbridge");
        direction = bridge_west;
    }
    const int wx = x + bridge_dx[direction], wy = y + bridge_dy[direction];
    // All conditions are tested before the first write, so false means that the map is unchanged.
    if (!on_playable_map(x, y) || !on_playable_map(wx, wy) || !is_wall_type(level_cell(wx, wy).terrain)) return false;
    map_cell &span = level_cell(x, y);
    map_cell &wall = level_cell(wx, wy);
    // The terrain is about to be overwritten, so what lies beneath goes into the flags. Anything
    // but lava is recorded as moat, and wreck_drawbridge restores it from there.
    const uint8_t under = span.terrain == terrain_lava ? drawbridge_under_lava : drawbridge_under_moat;
    const bool horizontal = direction == bridge_east || direction == bridge_west;
    span.terrain = lowered ? terrain_drawbridge_down : terrain_drawbridge_up;
    span.flags = static_cast<uint8_t>(direction | under | (horizontal ? cell_horizontal : 0));
    if (lowered) {
        wall.terrain = terrain_door;
        wall.flags = door_none;
    } else {
        wall.terrain = terrain_dbwall;
        // The portcullis stands across the bridge: a bridge running east or west has an upright
        // wall, so the horizontal mark is set only for the other two directions.
        wall.flags = static_cast<uint8_t>(wall_nondiggable | (horizontal ? 0 : cell_horizontal));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Raising, lowering, wrecking

void raise_drawbridge(int x, int y) {
    if (!on_playable_map(x, y) || level_cell(x, y).terrain != terrain_drawbridge_down) return;
    int wx = x, wy = y;
    drawbridge_wall_of(&wx, &wy);
    if (is_in_sight(x, y) || is_in_sight(wx, wy)) {
        const int to_span = squared_distance(hero.x, hero.y, x, y);
        const int to_wall = squared_distance(hero.x, hero.y, wx, wy);
        // The far edge swings up towards the portcullis. With the span at (20, 7) and the
        // portcullis at (19, 7), a hero at (18, 6) is 2 from the wall and 5 from the span and sees
        // it coming; one at (24, 8) has 26 and 17 and sees it going.
        const bool coming = ((hero.x == x || hero.y == y) && !hero_under_water()) || to_wall < to_span;
        msg_you("see a drawbridge %s up!", coming ? "coming" : "going");
    }
    const bool horizontal_bridge = span_direction(x, y) == bridge_east || span_direction(x, y) == bridge_west;
    map_cell &span = level_cell(x, y);
    map_cell &wall = level_cell(wx, wy);
    span.terrain = terrain_drawbridge_up;
    wall.terrain = terrain_dbwall;
    wall.flags = static_cast<uint8_t>(wall_nondiggable | (horizontal_bridge ? 0 : cell_horizontal));
    // Must follow the terrain changes, since the survival and miss tests read the map, and precede
    // the clearing below, so that whatever the dead drop is destroyed too.
    handle_occupants(x, y, wx, wy);
    if (object_piles[x][y] && gflags.sound) msg_you_hear("smashing and crushing.");
    // The Riders' corpses are revived before the piles are deleted, or they would vanish with the
    // other objects.
    revive_rider_corpses(x, y, nullptr);
    revive_rider_corpses(wx, wy, nullptr);
    delete_objects_at(x, y);
    delete_objects_at(wx, wy);
    remove_traps_at(x, y);
    remove_traps_at(wx, wy);
    update_square(x, y);
    update_square(wx, wy);
    // The closed portcullis now blocks the view through the doorway.
    mark_sight_blocked(wx, wy);
}

void lower_drawbridge(int x, int y) {
    if (!on_playable_map(x, y) || level_cell(x, y).terrain != terrain_drawbridge_up) return;
    int wx = x, wy = y;
    drawbridge_wall_of(&wx, &wy);
    if (is_in_sight(x, y) || is_in_sight(wx, wy)) {
        // The message is chosen while the bridge is still up: a hero nearer to the portcullis than
        // to the span sees the bridge going away.
        const bool going = squared_distance(hero.x, hero.y, wx, wy) < squared_distance(hero.x, hero.y, x, y);
        msg_you("see a drawbridge %s down!", going ? "going" : "coming");
    }
    level_cell(x, y).terrain = terrain_drawbridge_down;
    map_cell &wall = level_cell(wx, wy);
    wall.terrain = terrain_door;
    wall.flags = door_none;
    handle_occupants(x, y, wx, wy);
    revive_rider_corpses(x, y, nullptr);
    // Only the span's square is cleared, since the bridge lands there. Objects in the doorway
    // stay, unlike when the bridge is raised.
    delete_objects_at(x, y);
    remove_traps_at(x, y);
    remove_traps_at(wx, wy);
    update_square(x, y);
    update_square(wx, wy);
    mark_sight_clear(wx, wy);
    note_castle_bridge_opened();
}

void wreck_drawbridge(int x, int y) {
    if (!is_span(x, y)) return;
    int wx = x, wy = y;
    drawbridge_wall_of(&wx, &wy);
    // This and the contents under the span are read now, because both the terrain and the flags
    // are overwritten below.
    const bool was_raised = level_cell(x, y).terrain == terrain_drawbridge_up;
    map_cell &span = level_cell(x, y);
    const int under = span_under(x, y);
    // Over ice or floor there is nothing to sink into, so the bridge falls apart and the surface
    // beneath is restored without a splash.
    if (under == drawbridge_under_ice || under == drawbridge_under_floor) {
        if (is_in_sight(x, y))
            msg_the("drawbridge disintegrates!");
        else
            msg_you_hear("a loud *CRASH*!");
        span.terrain = under == drawbridge_under_ice ? terrain_ice : terrain_room;
        span.flags = under == drawbridge_under_ice ? ice_over_moat : 0;
    } else {
        const char *liquid = under == drawbridge_under_lava ? "lava" : "moat";
        // A raised bridge is seen to fall at its portcullis, a lowered one at its span, so a
        // different square is tested for each.
        if (was_raised && is_in_sight(wx, wy))
            msg_the("portcullis of the drawbridge falls into the %s!", liquid);
        else if (!was_raised && is_in_sight(x, y))
            msg_the("drawbridge collapses into the %s!", liquid);
        else if (gflags.sound)
            msg_you_hear("a loud *SPLASH*!");
        span.terrain = under == drawbridge_under_lava ? terrain_lava : terrain_moat;
        span.flags = 0;
        // The square has turned to liquid under the boulder, so it is lifted off the floor and put
        // through the effects of falling in.
        if (object *boulder = boulder_at(x, y)) {
            obj_extract_self(boulder);
            flooreffects(boulder, x, y, "fall");
        }
    }
    wake_monsters_around(x, y, 500);
    map_cell &wall = level_cell(wx, wy);
    // Whether the bridge was up or down, an empty doorway remains in the wall.
    wall.terrain = terrain_door;
    wall.flags = door_none;
    set_occupant(0, x, y);
    set_occupant(1, wx, wy);
    remove_traps_at(x, y);
    remove_traps_at(wx, wy);
    update_square(x, y);
    update_square(wx, wy);
    // Sight is cleared only if nothing else in the doorway still blocks it.
    if (!blocks_sight(wx, wy, &wall)) mark_sight_clear(wx, wy);
    note_castle_bridge_opened();

    drawbridge_occupant &on_wall = occupants[1];
    // The blast at the portcullis allows no roll; only wall passers and ghostly kinds escape. This
    // square is dealt with before the span.
    if (on_wall.kind && !auto_missed(on_wall)) {
        if (occupant_in_view(on_wall)) show_message("%s blown apart by flying debris.", occupant_phrase(on_wall, "are"));
        occupant_dies(on_wall, death_crushed, die_show, "exploding drawbridge");
    }
    drawbridge_occupant &on_span = occupants[0];
    // The span is already liquid or floor here, so someone without flight over a moat has 2
    // chances in eight of being missed by the debris.
    if (on_span.kind && !missed(on_span, true)) {
        const bool view = occupant_in_view(on_span);
        if (view) {
            if (!is_hero(on_span) && hero_hallucinating())
                show_message("%s into some heavy metal!", occupant_phrase(on_span, "get"));
            else
                show_message("%s hit by a huge chunk of metal!", occupant_phrase(on_span, "are"));
        } else if (!is_hero(on_span) && !is_water_square(x, y) && gflags.sound) {
            msg_you_hear("a crushing sound.");
        }
        occupant_dies(on_span, death_crushed, die_show, "collapsing drawbridge");
        // A killed monster's entry is empty by now, so only a hero who escaped death gets this far
        // and must still cope with the moat.
        if (on_span.kind && on_span.x == x && on_span.y == y && level_cell(x, y).terrain == terrain_moat)
            handle_occupant(0);
    }
}
