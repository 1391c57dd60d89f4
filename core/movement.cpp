// The hero's step: whether the hero can move at all, whether the step is an
// attack, whether the target square can be entered, and the move itself with
// the swap of places with a pet.

#include "core/movement.h"

#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/regions.h"
#include "core/text_utils.h"
#include "core/timeouts.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/shops.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_turn.h"
#include "objects/grammar.h"
#include "objects/object_names.h"
#include "objects/objects.h"

// The square the current step aims at. perform_move writes it after confusion and currents have
// settled the direction and before a monster there is met, so it is current even when the step
// ends in an attack. A step that ends earlier leaves the old value.
map_pos hit_position = {0, 0};

// ---------------------------------------------------------------------------
// Small questions about the hero and the level, shared by the movement files.

const monster_kind *hero_form() {
    // The kind set on hero_monster wins. Without one the polyform number is used, and an invalid
    // number falls back to the human kind. Callers read fields of the result without testing it
    // for null.
    if (hero_monster.kind) return hero_monster.kind;
    return kind_of(valid_kind_number(hero.polyform_kind) ? hero.polyform_kind : mk_human);
}

// Compares kind pointers, so the number is checked first to keep an invalid one away from kind_of.
bool hero_form_is(int kind) { return valid_kind_number(kind) && hero_form() == kind_of(kind); }

bool hero_polymorphed() { return hero.polyform_kind != hero.own_kind; }
// The two forms have separate hit point pools. Code that changes hit points must pick the pool by
// the same test, as meet_monster does.
int current_hit_points() { return hero_polymorphed() ? hero.polyform_hp : hero.hp; }
bool hero_is_female_own_form() { return hero_polymorphed() ? kept_own_form_female() : gflags.female; }

bool hero_in_dovarod() {
    // A landmark number of 0 means no match at all. Without that test a hero in dungeon 0 would
    // match a landmark that is 0 as well.
    return dungeon_landmarks.dovarod_dungeon != 0 && hero.level.dungeon == dungeon_landmarks.dovarod_dungeon;
}

// Floating is a form of the floating eye's class (the eyes and spheres).
bool hero_floating_form() { return hero_form()->mclass == mclass_eye; }

bool form_tunnels_without_pick(const monster_kind *k) {
    // A form that also has needs_pick digs with a tool, so it does not count here and can't chew
    // its way through rock, doors or boulders.
    return kind_has1(k, mf1::tunnels) && !kind_has1(k, mf1::needs_pick);
}

bool steed_flies() { return hero.steed && hero.steed->kind && kind_has1(hero.steed->kind, mf1::flies); }

// Levitating, floating, flying (by property, form or steed).
bool hero_flies_now() { return hero_flying() || kind_has1(hero_form(), mf1::flies) || steed_flies(); }

bool hero_above_ground() {
    // Wider than hero_flies_now: levitation and a floating form count too. Use this one when the
    // question is whether the ground, water or a trap can be touched.
    return hero_levitating() || hero_floating_form() || hero_flying() || kind_has1(hero_form(), mf1::flies) ||
           steed_flies();
}

bool hero_spots_monster(const monster *m) { return m && (hero_perceives_monster(m) || sense_monster(m)); }

bool disguised_as_scenery(const monster *m) {
    return m->disguise_type == disguise_map_feature || m->disguise_type == disguise_object;
}

object *boulder_at(int x, int y) {
    // The range test protects the index into object_piles, and lets callers pass neighbours of an
    // edge square unchecked.
    if (!on_playable_map(x, y)) return nullptr;
    for (object *o = object_piles[x][y]; o; o = o->nexthere)
        if (o->kind == kind_boulder) return o;
    return nullptr;
}

bool door_is_shut(int x, int y) {
    const map_cell &c = level_cell(x, y);
    // The flags field is shared: it holds door states on a door and dig or phase limits on a wall.
    // The terrain must therefore be tested before the bits are read.
    return c.terrain == terrain_door && (c.flags & (door_closed | door_locked));
}

// A door state that blocks a diagonal step: anything but no door or a broken one.
bool door_blocks_diagonal_state(int x, int y) {
    const map_cell &c = level_cell(x, y);
    // Removes the broken bit from the state mask and asks whether another state bit is left. A
    // door that is merely open still blocks a diagonal, unlike in door_is_shut.
    return c.terrain == terrain_door && (c.flags & door_state_mask & ~door_broken) != 0;
}

bool remembered_liquid(int x, int y) {
    const map_cell &c = level_cell(x, y);
    // The answer comes from what the hero remembers, not from the real terrain, so a search or a
    // run can't give away a pool that was never seen.
    if (!c.seen_from) return false;
    int g = c.remembered;
    return g == cmap_to_glyph(symbol_pool) || g == cmap_to_glyph(symbol_lava) || g == cmap_to_glyph(symbol_water);
}

bool hero_clings() { return kind_has1(hero_form(), mf1::clings); }

// ---------------------------------------------------------------------------
// Square tests.

bool square_diggable(int x, int y) {
    const map_cell &c = level_cell(x, y);
    // The limit applies to terrain up to terrain_dbwall. Beyond that the flag bits are not looked
    // at and the square counts as diggable.
    return !(c.terrain <= terrain_dbwall && (c.flags & wall_nondiggable));
}

bool square_passable_by_phasing(int x, int y) {
    const map_cell &c = level_cell(x, y);
    return !(c.terrain <= terrain_dbwall && (c.flags & wall_nonpassable));
}

bool is_blocking_rock(const monster_kind *kind, int x, int y) {
    // Squares off the map count as rock, so a diagonal along the edge is treated as a squeeze.
    if (!on_playable_map(x, y)) return true;
    // This comes before the terrain test because a boulder can lie on an open square, which the
    // next test would pass at once.
    if (hero_in_dovarod() && boulder_at(x, y)) return true;
    int t = level_cell(x, y).terrain;
    if (t > terrain_scorr) return false;
    // Tunnelling and phasing help only where the wall's own flags permit it. A null kind gets
    // neither exception.
    if (kind && form_tunnels_without_pick(kind) && square_diggable(x, y)) return false;
    if (kind && kind_has1(kind, mf1::passes_walls) && square_passable_by_phasing(x, y)) return false;
    return true;
}

bool hero_oozes_under_doors() {
    // hero_monster.kind is tested before hero_monster is handed on. An amorphous form known only
    // by its number therefore does not ooze.
    return kind_has1(hero_form(), mf1::amorphous) && hero_monster.kind && can_ooze_under_door(&hero_monster);
}

bool is_invocation_square(int x, int y) {
    return is_invocation_level(hero.level) && invocation_position.x == x && invocation_position.y == y;
}

void reset_interrupted_actions() {
    reset_takeoff_state();
    clear_lockpick_state();
    reset_trap_arming();
}

void move_object_to(object *o, int x, int y) {
    // The old position is saved first because placing the object changes it. Both squares are
    // redrawn, the old one after the object has left it.
    int ox = o->x, oy = o->y;
    remove_object(o);
    update_square(ox, oy);
    place_object(o, x, y);
    update_square(x, y);
}

// ---------------------------------------------------------------------------
// Entering the target square.

namespace {

bool carries_unidentified_digger() {
    for (object *o = invent; o; o = o->next) {
        if (o->kind == kind_pick_axe || o->kind == kind_dwarvish_mattock) return true;
        if (o->kind == kind_wand_digging && !kind_has(o->kind, kf_name_known)) return true;
    }
    return false;
}

bool wielding_digging_tool() {
    object *w = hero_wielded_weapon();
    // Bare hands are no tool. The skill is compared instead of the kind, so each weapon or tool
    // that shares the pick-axe's skill will do.
    if (!w) return false;
    if (w->object_class != weapon_class && w->object_class != tool_class) return false;
    return object_kinds[w->kind].skill == object_kinds[kind_pick_axe].skill;
}

}  // namespace

// Tests a step from (x, y) by (dx, dy). Only step_for_real may print messages, feel squares, chew,
// dig or push boulders; the other modes must stay free of such effects because searches call them
// for squares the hero is not entering. The tests run from the target's terrain through doors and
// squeezes to boulders, and the first refusal ends them.
bool can_step_to(int x, int y, int dx, int dy, int mode) {
    int tx = x + dx, ty = y + dy;
    if (!on_playable_map(tx, ty)) return false;
    const monster_kind *form = hero_form();
    map_cell &target = level_cell(tx, ty);
    bool real = mode == step_for_real;
    bool phasing = has_property(prop_passes_walls);

    // A square that lets the hero through here still has to pass the tests
    // below (a diagonal out of a doorway, a squeeze, a boulder).
    if (is_solid_type(target.terrain) || target.terrain == terrain_iron_bars) {
        // A blind hero learns what blocks the way by touching it, so the map is updated before the
        // refusal.
        if (hero_blind() && real) feel_square(tx, ty);
        if (phasing && square_passable_by_phasing(tx, ty)) {
            // passes through
        } else if (target.terrain == terrain_iron_bars) {
            if (!phasing && !squeezes_through_bars(form)) return false;
        } else if (form_tunnels_without_pick(form)) {
            // Chewing may take several turns. While still_chewing reports work left the hero stays
            // put; once it returns zero the step goes on into the opened square.
            if (real && still_chewing(tx, ty)) return false;
        } else if (gflags.autodig && gflags.run_mode == 0 && !gflags.no_pickup && wielding_digging_tool()) {
            // Digging takes the place of the step, so the result is false in each mode. A run, or
            // a step with no_pickup set, never starts it.
            if (real) start_digging_direction(hero_wielded_weapon());
            return false;
        } else {
            if (real) {
                if (target.terrain == terrain_dbwall && hero.level == dungeon_landmarks.castle)
                    msg_the("drawbridge is up!");
                else if (phasing && !square_passable_by_phasing(tx, ty) && hero_in_dovarod())
                    msg_the("Dovarod walls resist your ability.");
            }
            return false;
        }
    }

    // The travel search tests a closed door as if it were open.
    if (door_is_shut(tx, ty) && mode != step_travel_test) {
        if (hero_blind() && real) feel_square(tx, ty);
        if (phasing) {
            // passes through
        } else if (hero_oozes_under_doors()) {
            // Oozing only gets past the shut door; the tests below still apply, so a diagonal into
            // the doorway is refused further down.
            if (real) msg_you("ooze under the door.");
        } else if (form_tunnels_without_pick(form)) {
            if (real && still_chewing(tx, ty)) return false;
        } else {
            // The order picks the message. A diagonal bump is silent. A hero who sees, is not
            // stunned, does not fumble and has dexterity 10 or more notices the door in time; the
            // others bump into it, unless a steed takes the message.
            if (real) {
                if (kind_has1(form, mf1::amorphous))
                    msg_you("try to ooze under the door, but can't squeeze your possessions through.");
                else if (dx && dy) {
                    // no message for a diagonal bump
                } else if (!hero_blind() && !hero_stunned() && effective_attribute(attr_dex) >= 10 &&
                           !has_property(prop_fumbling)) {
                    show_message("That door is closed.");
                } else if (hero.steed) {
                    char steed[message_line_size];
                    std::snprintf(steed, sizeof steed, "%s", monster_the_name(hero.steed));
                    msg_you_cant("lead %s through that closed door.", steed);
                } else {
                    show_message("Ouch!  You bump into a door.");
                    // Bumping into the door counts against dexterity.
                    record_exercise(attr_dex, false);
                }
            }
            return false;
        }
    }

    // Doorways can't be entered diagonally. On the rogue level this covers a missing or broken
    // door as well, and a shopkeeper can close the diagonal too. The matching test for leaving a
    // doorway comes further down.
    if (dx && dy && !phasing && target.terrain == terrain_door &&
        (door_blocks_diagonal_state(tx, ty) || on_rogue_level() || keeper_blocks_door(tx, ty))) {
        if (hero_blind() && real) feel_square(tx, ty);
        return false;
    }

    // The two squares beside the diagonal are checked. From (10, 10) to (11, 11) these are (10,
    // 11) and (11, 10); if just one is open there is no squeeze and the size and load limits don't
    // apply.
    if (dx && dy && is_blocking_rock(form, x, ty) && is_blocking_rock(form, tx, y)) {
        if (hero_in_dovarod()) {
            if (real) msg_you("cannot pass that way.");
            return false;
        }
        if (form->size > size_medium) {
            if (real) msg_your("body is too large to fit through.");
            return false;
        }
        // Excess weight is counted from the carrying capacity, so the sum is the whole load: a
        // capacity of 700 and an excess of -150 give 550, which still fits. displace_pet holds
        // pets to the same 600.
        if (invent && excess_inventory_weight() + carry_capacity() > 600) {
            if (real) msg_you("are carrying too much to get through.");
            return false;
        }
    }

    // In run mode 8 the searches go around seen traps and remembered liquid. The hero's own square
    // is exempt, or a hero standing on a trap could not be found as an end of the path. A real
    // step is not refused here.
    if (gflags.run_mode == 8 && mode != step_for_real && !(tx == hero.x && ty == hero.y)) {
        level_trap *t = trap_at_spot(tx, ty);
        if (t && t->seen) return false;
        if (remembered_liquid(tx, ty) && !hero_above_ground() && !hero_clings()) return false;
    }

    // The other half of the doorway rule, for the square being left. It asks keeper_blocks_entry
    // about the target, where the earlier test asked keeper_blocks_door.
    if (dx && dy && !phasing && level_cell(x, y).terrain == terrain_door &&
        (door_blocks_diagonal_state(x, y) || on_rogue_level() || keeper_blocks_entry(tx, ty)))
        return false;

    // Phasing passes boulders except in Dovarod, where they stop the hero like anyone else.
    if (boulder_at(tx, ty) && (hero_in_dovarod() || !phasing)) {
        // Faster runs stop in front of a boulder instead of pushing it. A blind or hallucinating
        // hero gets no such stop.
        if (!hero_blind() && !hero_hallucinating() && gflags.run_mode >= 2 && mode != step_travel_test)
            return false;
        if (real) {
            if (form_tunnels_without_pick(form) && !hero_in_dovarod()) return still_chewing(tx, ty) == 0;
            // A negative result means the boulder stayed in the way; otherwise the hero follows
            // it.
            if (push_boulders() < 0) return false;
        } else if (mode == step_travel_test && boulder_at(x, y)) {
            // The search accepts one boulder, since it might be pushed. Two in a row, on this
            // square and the next, need another way through.
            return hero_in_dovarod() || phasing || form_tunnels_without_pick(form) || carries_unidentified_digger();
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// The step.

namespace {

bool low_on_hit_points() {
    // The second comparison keeps full health from counting as low: a form with a maximum of 4 and
    // all 4 left is not low, nor is a hero in own form at 8 of 8.
    if (hero_polymorphed()) return hero.polyform_hp < 5 && hero.polyform_hp < hero.polyform_hp_max;
    return hero.hp < 10 && hero.hp < hero.hp_max;
}

void stop_without_time() {
    // Clearing the count ends a repeated move, and clearing the flag makes the refused step free.
    // Steps that should cost a turn clear the count alone.
    set_multi_count(0);
    gflags.last_command_took_time = false;
}

void toggle_step_pose() {
    hero_monster.step_phase = !hero_monster.step_phase;
    update_square(hero.x, hero.y);
}


object *worn_object(uint32_t slot) {
    for (object *o = invent; o; o = o->next)
        if (o->worn_mask & slot) return o;
    return nullptr;
}

bool wears_snow_boots() {
    object *boots = worn_object(worn_bit_boots);
    return boots && boots->kind == find_snow_boots_kind();
}

object *ball_on_floor() {
    // Searches the floor list, so a ball in the hero's pack is not found and nothing is dragged.
    // The worn bit tells the hero's own ball from others lying about.
    for (object *o = fobj; o; o = o->next)
        if (o->kind == kind_heavy_iron_ball && (o->worn_mask & worn_bit_ball)) return o;
    return nullptr;
}

// The from_outside bit marks fumbling caused by ice, so that leaving the ice can take it away
// without touching fumbling from another source.
void ice_footing() {
    hero_property &fumbling = hero.properties[prop_fumbling];
    if (!hero_levitating() && !hero_floating_form() && is_ice_square(hero.x, hero.y)) {
        const monster_kind *form = hero_form();
        bool sure_footed = wears_snow_boots() || (form->resistances & mres::cold) || hero_flying() ||
                           kind_has1(form, mf1::flies) || steed_flies() || hero_floating_form() ||
                           kind_has1(form, mf1::clings) || form->mclass == mclass_vortex ||
                           form == kind_of(mk_air_elemental);
        if (!sure_footed) {
            // A slip starts with a chance of 1 in 3 with cold resistance, and 1 in 2 without. A
            // timeout of 1 makes the fumbling come due at once.
            int chance = has_property(prop_cold_resistance) ? 3 : 2;
            if (rand_below(chance) == 0) {
                fumbling.intrinsic |= from_outside;
                set_property_timeout(prop_fumbling, 1);
            }
        }
    } else if (fumbling.intrinsic & from_outside) {
        fumbling.intrinsic &= ~from_outside;
        // The field holds a timer as well as source bits. The timer is cleared only when no source
        // is left, or fumbling from another cause would lose its timing.
        if (!(fumbling.intrinsic & ~timeout_mask)) set_property_timeout(prop_fumbling, 0);
    }
}

// Returns true when the step goes on.
bool escape_holder(int tx, int ty) {
    monster *m = hero.holder;
    // Stepping at the holder is an attack, not an escape, so the hold is left alone. An engulfed
    // hero is not freed here either.
    if (!m || hero_engulfed() || (m->x == tx && m->y == ty)) return true;
    // A squared distance below 3 means adjacent: a diagonal neighbour gives 2, two squares away
    // gives 4. A holder no longer adjacent loses its hold without a roll.
    if (squared_distance(m->x, m->y, hero.x, hero.y) < 3) {
        char name[message_line_size];
        std::snprintf(name, sizeof name, "%s", monster_the_name(m));
        if (hero_form_sticks()) {
            msg_you("release %s.", name);
        } else {
            // Rolls 0 to 2 break free: 3 in 40 against a holder that can move, 3 in 8 against one
            // that can't.
            int roll = rand_below(m->can_move ? 40 : 8);
            if (roll == 3 && !m->can_move) {
                // Wakes the holder, free to move on its next turn; the hero
                // still gets away only from a tame one.
                m->paralysis_timer = 1;
                m->asleep = false;
            }
            // A tame holder lets go whatever the roll, unless conflict or its own confusion makes
            // it act like an enemy.
            if (roll <= 2 || (m->tameness > 0 && !has_property(prop_conflict) && !m->confused)) {
                msg_you("pull free from %s.", name);
            } else {
                msg_you("cannot escape from %s!", name);
                set_multi_count(0);
                return false;
            }
        }
    }
    hero.holder = nullptr;
    return true;
}

// The hero is held by a trap: struggle. The hero does not move.
void struggle_in_trap(int tx, int ty) {
    char steed[message_line_size] = "";
    if (hero.steed) steed_name(steed, sizeof steed);
    bool verbose = gflags.verbose;
    switch (hero.trap_type) {
    case hold_pit:
        // With a boulder in the pit, half the tries are lost without counting down trap_turns.
        if (rand_below(2) == 0 && boulder_at(hero.x, hero.y)) {
            msg_your("%s gets stuck in a crevice.", hero_body_part(body_leg));
            if (active_port.show_window) active_port.show_window(message_window, false);
            if (active_port.blank_window) active_port.blank_window(message_window);
            msg_you("free your %s.", hero_body_part(body_leg));
        } else if (--hero.trap_turns == 0) {
            const char *how = hero.steed ? "ride" : "crawl";
            if (hero_levitating() && hero_in_dovarod()) how = "struggle against the air currents and float";
            msg_you("%s to the edge of the pit.", how);
            // Once the hero is at the edge, a boulder lying there can fill the pit. The view from
            // the edge differs, hence the vision recalculation below.
            settle_boulder_in_pit(hero.x, hero.y);
            vision_recalc_pending = 1;
        } else if (verbose) {
            if (hero.steed)
                show_message("%s is still in a pit.", steed);
            else if (hero_hallucinating() && rand_below(5) == 0)
                show_message("You've fallen, and you can't get up.");
            else
                show_message("You are still in a pit.");
        }
        break;
    case hold_lava:
        if (verbose) {
            if (hero.steed)
                show_message("%s is %s.", steed, "stuck in the lava");
            else
                show_message("You are %s.", "stuck in the lava");
        }
        // Only pulling towards a square without lava makes progress.
        if (!is_lava_square(tx, ty)) {
            --hero.trap_turns;
            // Just the low byte counts the steps, since the field carries more above it. A value
            // of 0x203 reaches 0x200 after three pulls; the whole field is then cleared so the
            // hero is really free.
            if ((hero.trap_turns & 0xFF) == 0) {
                if (hero.steed)
                    msg_you("lead %s to the edge of the lava.", monster_the_name(hero.steed));
                else
                    msg_you("pull yourself to the edge of the lava.");
                hero.trap_turns = 0;
            }
        }
        hero.moved_this_turn = 1;
        break;
    case hold_web: {
        object *w = hero_wielded_weapon();
        // A blade that cuts webs frees the hero in one turn, whatever the count. The hero still
        // moves only with the next step.
        if (w && object_cuts_webs(w)) {
            hero.trap_turns = 0;
            show_message("Sting cuts through the web!");
            break;
        }
        if (--hero.trap_turns == 0) {
            if (hero.steed)
                show_message("%s breaks out of the web.", steed);
            else
                msg_you("disentangle yourself.");
        } else if (verbose) {
            if (hero.steed)
                show_message("%s is %s.", steed, "stuck to the web");
            else
                show_message("You are %s.", "stuck to the web");
        }
        break;
    }
    case hold_stuck_in_floor:
        if (--hero.trap_turns == 0) {
            if (hero.steed)
                show_message("%s finally wiggles free.", steed);
            else
                msg_you("finally wiggle free.");
        } else if (verbose) {
            if (hero.steed)
                show_message("%s is %s %s.", steed, "stuck in the", surface_word(hero.x, hero.y));
            else
                show_message("You are %s %s.", "stuck in the", surface_word(hero.x, hero.y));
        }
        break;
    default:  // bear trap
        if (verbose) {
            if (hero.steed)
                show_message("%s is %s.", steed, "caught in a bear trap");
            else
                show_message("You are %s.", "caught in a bear trap");
        }
        // A diagonal pull always counts; a straight one counts 1 time in 5. No message marks the
        // end: at zero hero_free_to_move simply lets the next step through.
        if ((hero.dx && hero.dy) || rand_below(5) == 0) --hero.trap_turns;
        break;
    }
}

int32_t monster_carried_weight(const monster *m) {
    int32_t total = 0;
    for (const object *o = m->minvent; o; o = o->next) total += static_cast<int32_t>(o->weight);
    return total;
}

// The swap with a pet failed: the hero (and the steed under the hero) did not
// move after all.
void hero_steps_back() {
    // Relies on prev_x and prev_y still holding the square left in this step. Afterwards old and
    // new position are equal, which the caller takes as not having moved.
    hero.x = hero.prev_x;
    hero.y = hero.prev_y;
    if (hero.steed) {
        hero.steed->x = static_cast<uint8_t>(hero.x);
        hero.steed->y = static_cast<uint8_t>(hero.y);
    }
}

// Swaps places with the pet that stood on the hero's new square.
void displace_pet(monster *pet) {
    // A trapped pet turns wild with a chance of 1 in its tameness: 1 in 10 at tameness 10, certain
    // at 1. The fallback of 1 keeps the range above zero.
    if (pet->trapped && rand_below(pet->tameness > 0 ? pet->tameness : 1) == 0) {
        pet->tameness = 0;
        pet->peaceful = false;
        pet->asleep = false;
        // The leash has to go with the tameness, as a wild monster must not stay tied to the hero.
        if (pet->leashed) release_leashed_monster(pet, true);
        monster_growls(pet);
    } else if (pet->trapped) {
        monster_yelps(pet);
    }
    bool went_wild = pet->tameness <= 0;
    pet->hidden = false;
    if (pet->disguise_type != disguise_none) reveal_hidden_monster(pet);
    else if (went_wild) update_square(pet->x, pet->y);

    level_trap *t = trap_at_spot(pet->x, pet->y);
    // A boulder over the pit pins the pet, so there is no square to swap into and the hero goes
    // back.
    if (pet->trapped && t && is_pit_kind(t->kind) && boulder_at(pet->x, pet->y)) {
        hero_steps_back();
        return;
    }
    // The hero already stands on the new square, so these are the same two corners the hero
    // squeezed past, now tested for the pet going the other way.
    if (hero.dx && hero.dy && is_blocking_rock(pet->kind, hero.prev_x, hero.y) &&
        is_blocking_rock(pet->kind, hero.x, hero.prev_y) &&
        (pet->kind->size > size_medium || monster_carried_weight(pet) > 600)) {
        hero_steps_back();
        char name[message_line_size];
        std::snprintf(name, sizeof name, "%s", monster_the_name(pet));
        capitalize_first(name);
        msg_you("stop.  %s won't fit through.", name);
        return;
    }
    char name[message_line_size];
    // The name is copied before the pet moves, because water or a trap on the other square may
    // kill it before the message is shown.
    std::snprintf(name, sizeof name, "%s", monster_the_name(pet));
    remove_monster_at(pet->x, pet->y);
    put_monster_at(pet, hero.prev_x, hero.prev_y);
    update_square(pet->x, pet->y);
    // Liquid comes first. If it finishes the pet, mintrap must not be called on it.
    int result = liquid_effects_on_monster(pet) ? trap_result_died : mintrap(pet);
    switch (result) {
    case trap_result_none:
        msg_you("%s %s.", pet->tameness > 0 ? "displaced" : "frightened", name);
        break;
    case trap_result_trapped:
    case trap_result_moved_away:
        // Swapping a pet into a trap hurts its trust and costs 3 points of alignment.
        abuse_pet(pet);
        change_alignment_record(-3);
        break;
    default:  // died
        // Guilt, divine anger and the loss of 15 alignment come 3 times in 4, while the kill is
        // counted each time.
        if (rand_below(4) != 0) {
            msg_you_feel("guilty about losing your pet like this.");
            hero.god_anger++;
            change_alignment_record(-15);
        }
        hero.conduct[conduct_kills]++;
        break;
    }
}

// Travel picks the step's direction; false when there is nowhere to go.
bool choose_travel_step() {
    if (!gflags.travel_in_progress) return true;
    // The second search, with true, runs only when the first finds no way. Both leave their answer
    // in hero.dx and hero.dy.
    if (!find_travel_step(false)) find_travel_step(true);
    iflags.travel_first_step = false;
    if (!hero.dx && !hero.dy) {
        // Nowhere to go: the search already stopped the run. A "step" in
        // place would spring the traps under the hero once more, so the
        // move ends here and takes no time.
        stop_without_time();
        return false;
    }
    return true;
}

// False when the load keeps the hero in place: overloaded, or stressed with
// few hit points left (thin air carries any load).
bool load_allows_step(int load) {
    // Overloading always stops the hero. From load_stressed up, low_on_hit_points decides: at 9 of
    // 40 hit points a stressed hero stays put, at 10 the step goes on.
    if (on_air_level() || !(load == load_overloaded || (load >= load_stressed && low_on_hit_points()))) return true;
    if (load == load_overloaded) {
        msg_you("collapse under your load.");
    } else {
        msg_you("don't have enough stamina to move.");
        record_exercise(attr_con, false);
    }
    set_multi_count(0);
    return false;
}

// The square the step aims at and the monster standing there, after thin
// air, ice, confusion, currents, a seen trap and a holder have had their say.
// False when the step ends before it.
bool choose_step_target(int &x, int &y, monster *&m) {
    x = hero.x + hero.dx;
    y = hero.y + hero.dy;
    m = nullptr;
    // Inside an engulfer there is nowhere to go. The hero is put on its square with no direction,
    // and it becomes the target, so the step turns into an attack. Air, ice and traps are skipped.
    if (hero_engulfed() && hero.holder) {
        hero.dx = hero.dy = 0;
        x = hero.x = static_cast<int8_t>(hero.holder->x);
        y = hero.y = static_cast<int8_t>(hero.holder->y);
        m = hero.holder;
        return true;
    }
    // Walking in thin air fails 3 times in 4. The count is left alone, so a repeated move keeps
    // trying, and the failed step still takes its time.
    if (on_air_level() && rand_below(4) != 0 && !hero_above_ground()) {
        switch (rand_below(3)) {
        case 0:
            msg_you("tumble in place.");
            record_exercise(attr_dex, false);
            break;
        case 1:
            msg_you_cant("control your movements very well.");
            break;
        default:
            show_message("It's hard to walk in thin air.");
            record_exercise(attr_dex, true);
            break;
        }
        toggle_step_pose();
        return false;
    }

    // Runs on the square being left, before the direction can be scrambled.
    ice_footing();

    // Stunning scrambles the direction on each step, confusion 1 time in 5.
    if (hero_stunned() || hero_form_always_stunned() || (hero_confused() && rand_below(5) == 0)) {
        int tries = 0;
        do {
            // Gives up after 51 directions without an open one, so a hero walled in by rock can't
            // loop forever.
            if (tries++ > 50) {
                set_multi_count(0);
                return false;
            }
            scramble_direction();
            x = hero.x + hero.dx;
            y = hero.y + hero.dy;
        } while (!on_playable_map(x, y) || is_blocking_rock(hero_form(), x, y));
    }

    if (hero_under_water()) {
        // The current may turn the step or cancel it, so the target is worked out again from
        // hero.dx and hero.dy.
        water_turbulence();
        if (!hero.dx && !hero.dy) {
            set_multi_count(0);
            return false;
        }
        x = hero.x + hero.dx;
        y = hero.y + hero.dy;
    }

    // The trap and monster lookups below need a square on the map.
    if (!on_playable_map(x, y)) {
        set_multi_count(0);
        return false;
    }

    level_trap *trap = trap_at_spot(x, y);
    bool feels_liquid = hero_blind() && !hero_above_ground() && !hero_clings() && remembered_liquid(x, y);
    if ((trap && trap->seen) || feels_liquid) {
        // Faster runs stop short of a known danger and lose no time. Otherwise just the repeat
        // count is cleared and the step goes on, taking the move as deliberate.
        if (gflags.run_mode >= 2) {
            stop_without_time();
            return false;
        }
        set_multi_count(0);
    }

    // Comes after all changes of direction, since whether the hero pulls away or attacks depends
    // on the final target.
    if (!escape_holder(x, y)) return false;

    m = monster_at(x, y);
    // A buried monster doesn't stand in the way and is not attacked.
    if (m && m->buried) m = nullptr;
    // A run stops next to a monster the hero can spot. One disguised as scenery doesn't stop it,
    // which would give the disguise away, unless protection from shape changers spoils the trick.
    if (gflags.run_mode != 0 && m && hero_spots_monster(m) &&
        (!disguised_as_scenery(m) || has_property(prop_protection_from_shape_changers))) {
        stop_without_time();
        return false;
    }
    return true;
}

// A monster on the target square: the step becomes an attack, a polite stop,
// or (displace set) a swap of places with a pet. False when that ends the step.
bool meet_monster(monster *m, int x, int y, int load, bool &displace) {
    displace = false;
    set_multi_count(0);
    bool marker = level_cell(x, y).remembered == glyph_invisible;
    // With no_pickup set the hero refuses to fight: the step ends with a message, or with the
    // disguise uncovered. A monster neither spotted nor marked is not caught here.
    if (gflags.no_pickup && (hero_spots_monster(m) || marker)) {
        if (disguised_as_scenery(m) && !has_property(prop_protection_from_shape_changers) && !sense_monster(m)) {
            reveal_hidden_monster(m);
        } else if (m->peaceful && !hero_hallucinating()) {
            show_message("Pardon me, %s.", monster_bare_name(m));
        } else {
            msg_you("move right into %s.", monster_the_name(m));
        }
        return false;
    }
    // Swapping needs a hero who sees the pet and has a clear head. Confused, stunned or
    // hallucinating, the hero may attack it instead.
    bool safe_pet = m->tameness > 0 && hero_spots_monster(m) && gflags.safe_pet && !hero_confused() &&
                    !hero_stunned() && !hero_hallucinating();
    bool hider = kind_has1(m->kind, mf1::hides_under) || m->kind->mclass == mclass_sea;
    // A hidden monster the hero can't sense is walked into, not attacked, except for kinds that
    // hide under things or in the sea.
    if (gflags.fight_prefix || !m->hidden || sense_monster(m) || (hider && !safe_pet)) {
        hunger_per_turn();
        // Fighting under a strained load costs a hit point on 2 turns of 3, but never the last
        // one. At 1 hit point the hero passes out for 10 turns instead.
        if (load >= load_strained && turn_count % 3 != 0) {
            if (hero_polymorphed() && hero.polyform_hp > 1)
                hero.polyform_hp--;
            else if (!hero_polymorphed() && hero.hp > 1)
                hero.hp--;
            else {
                msg_you("pass out from exertion!");
                record_exercise(attr_con, false);
                become_helpless(-10, false);
            }
        }
        // Fainting, here or from hunger, leaves a negative count, and then the blow is not struck.
        if (multi_turns < 0) return false;
        // A false result means no attack took place, so the step goes on, perhaps as a swap.
        if (hero_attacks_monster(m)) return false;
    }
    displace = safe_pet;
    return true;
}

// The fight prefix, or the remembered unseen marker, on a square with no
// monster that was attacked (also a hidden one, or a pet about to be
// displaced): the hero strikes thin air. False when that ends the step.
bool strike_at_empty_square(int x, int y) {
    bool marker = level_cell(x, y).remembered == glyph_invisible;
    if (gflags.fight_prefix || (marker && !gflags.no_pickup)) {
        // An exploding form blows up even with nothing there to hit, and loses that form below.
        bool explodes = hero_polymorphed() && has_attack_type(hero_form(), attack_explode);
        char vacant[message_line_size];
        std::snprintf(vacant, sizeof vacant, "a vacant spot on the %s", surface_word(x, y));
        msg_you("%s %s.", explodes ? "explode at" : "attack",
                !hero_under_water() ? "thin air" : is_water_square(x, y) ? "empty water" : vacant);
        forget_object_at(x, y);
        update_square(x, y);
        set_multi_count(0);
        if (explodes) {
            // The form's hit points are marked as spent before the hero reverts.
            hero.polyform_hp = -1;
            revert_to_own_form();
        }
        return false;
    }
    // With no_pickup set the marker is wiped and the hero walks on to find out, instead of
    // striking.
    if (marker) {
        forget_object_at(x, y);
        update_square(x, y);
    }
    return true;
}

// A steed that won't move, a form that cannot move and a trap that holds the
// hero keep the hero in place. False when the hero stays.
bool hero_free_to_move(int x, int y) {
    // A steed matters only if there is a direction; a step in place does not ask it to move.
    if (hero.steed && !hero.steed->can_move && (hero.dx || hero.dy)) {
        char steed[message_line_size];
        show_message("%s won't move!", steed_name(steed, sizeof steed));
        set_multi_count(0);
        return false;
    }
    if (hero_form()->speed == 0) {
        bool afloat = hero_levitating() || hero_floating_form() || on_air_level() || on_water_level();
        msg_you("are rooted %s.", afloat ? "in place" : "to the ground");
        set_multi_count(0);
        return false;
    }
    if (hero.trap_turns) {
        // The step ends here even when the struggle succeeds, so getting free always costs a turn
        // of its own.
        struggle_in_trap(x, y);
        return false;
    }
    return true;
}

// Where the iron ball and its chain go when the hero drags them along.
struct ball_drag {
    // step_can_be_taken fills this in while the hero is still on the old square, and
    // move_hero_onto_square applies it after the move. A step refused in between leaves ball and
    // chain where they were.
    bool dragging = false;
    int control = 0, ball_x = 0, ball_y = 0, chain_x = 0, chain_y = 0;
    bool delay = false;
};

// The square can be entered, the ball can be dragged along and the regions
// let the hero cross. False when the hero stays.
bool step_can_be_taken(int x, int y, ball_drag &ball) {
    // The difference is passed instead of hero.dx and hero.dy, so the test always fits the chosen
    // target. This runs for real: it may dig, chew or push a boulder before it refuses.
    if (!can_step_to(hero.x, hero.y, x - hero.x, y - hero.y, step_for_real)) {
        stop_without_time();
        return false;
    }
    ball.dragging = ball_on_floor() != nullptr;
    if (ball.dragging && !drag_iron_ball(x, y, &ball.control, &ball.ball_x, &ball.ball_y, &ball.chain_x,
                                         &ball.chain_y, &ball.delay, true))
        return false;
    // Asked last, when walls, doors and the ball no longer stand in the way.
    return hero_crosses_regions(x, y);
}

// Hiding under objects or in water, and a disguise, follow the new square.
void update_hiding() {
    const monster_kind *form = hero_form();
    // Such a form hides again on each square with objects, even without moving, and shows itself
    // on a bare one.
    if (kind_has1(form, mf1::hides_under)) {
        if (object_piles[hero.x][hero.y]) hero.state_bits |= state_hiding;
        else hero.state_bits &= static_cast<uint8_t>(~state_hiding);
    } else if (form->mclass == mclass_sea) {
        // Sea forms hide in water, but not on the water level. Other forms keep their hiding until
        // they move.
        if (is_water_square(hero.x, hero.y) && !on_water_level()) hero.state_bits |= state_hiding;
        else hero.state_bits &= static_cast<uint8_t>(~state_hiding);
    } else if (hero.x != hero.prev_x || hero.y != hero.prev_y) {
        hero.state_bits &= static_cast<uint8_t>(~state_hiding);
    }
    // A hero posing as an object or a map feature gives it up on moving, since scenery doesn't
    // walk.
    if ((hero.x != hero.prev_x || hero.y != hero.prev_y) && disguised_as_scenery(&hero_monster)) {
        hero_monster.disguise_type = disguise_none;
        hero_monster.disguise = 0;
        update_square(hero.x, hero.y);
    }
}

// The hero (with the steed) moves one square on, swapping with a pet there,
// and everything that follows from standing somewhere new.
void move_hero_onto_square(monster *m, bool displace, const ball_drag &ball) {
    // The position changes before the pet is moved, so displace_pet finds the hero on the pet's
    // square and may still undo the step.
    hero.x = static_cast<int8_t>(hero.x + hero.dx);
    hero.y = static_cast<int8_t>(hero.y + hero.dy);
    if (hero.steed) {
        hero.steed->x = static_cast<uint8_t>(hero.x);
        hero.steed->y = static_cast<uint8_t>(hero.y);
    }
    // The pet's position is checked again because it may have left the square since the target was
    // chosen.
    if (m && displace && m->x == hero.x && m->y == hero.y &&
        !(m->hidden && kind_has1(m->kind, mf1::hides_under)))
        displace_pet(m);

    reset_interrupted_actions();

    // Run modes 1 to 7 halt at doors, stairs and other features. Mode 8 is left out so that travel
    // can pass over them.
    if (gflags.run_mode >= 1 && gflags.run_mode <= 7) {
        int t = level_cell(hero.x, hero.y).terrain;
        if (t == terrain_door || is_solid_type(t) || t == terrain_stairs || t == terrain_ladder ||
            t == terrain_fountain || t == terrain_throne || t == terrain_sink || t == terrain_grave ||
            t == terrain_altar)
            set_multi_count(0);
    }

    update_hiding();
    check_leash_strain(hero.prev_x, hero.prev_y);

    // False when the swap was undone, as hero_steps_back restores the old position. Then nothing
    // is redrawn as a move and the pose stays.
    if (hero.x != hero.prev_x || hero.y != hero.prev_y) {
        hero.moved_this_turn = 1;
        update_square(hero.prev_x, hero.prev_y);
        toggle_step_pose();
        recompute_vision(1);
        invocation_check();
    }
    if (ball.dragging) shift_ball_and_chain(false, ball.control, ball.ball_x, ball.ball_y, ball.chain_x, ball.chain_y);

    // Runs after redraw, vision and the ball, so whatever happens on arrival finds the new
    // position complete.
    square_arrival_effects(1);

    if (ball.delay) {
        // Dragging the ball can leave the hero helpless for 2 turns.
        become_helpless(-2, false);
        wake_message = "";
    }
}

// While running with the run mode shown, the map is brought up to date (every
// seventh turn in the run mode "run") and the run pauses to be seen.
void show_run_progress() {
    if (gflags.run_mode == 0 || iflags.runmode == 0) return;
    if (iflags.runmode != 1 || turn_count % 7 == 0) {
        if (gflags.time) gflags.status_redraw = true;
        flush_glyph_buffer(1);
        // Display mode 3 pauses 5 times per step to slow the run down; the others pause once.
        int pauses = iflags.runmode == 3 ? 5 : 1;
        for (int i = 0; i < pauses; ++i)
            if (active_port.pause_output) active_port.pause_output();
    }
}

}  // namespace

// The steed's name with a capital, in a buffer of the caller.
const char *steed_name(char *buffer, size_t size) {
    // Needs a steed. The name is copied so that capitalizing it leaves monster_the_name's own text
    // alone, and the buffer is returned for direct use in a message.
    std::snprintf(buffer, size, "%s", monster_the_name(hero.steed));
    capitalize_first(buffer);
    return buffer;
}

void invocation_check() {
    if (!is_invocation_square(hero.x, hero.y)) return;
    int t = level_cell(hero.x, hero.y).terrain;
    // Stairs or a ladder on the square mean there is nothing left to hint at.
    if (t == terrain_stairs || t == terrain_ladder) return;
    // A run stops so that the hint is not passed by.
    set_multi_count(0);
    char where[message_line_size];
    if (hero.steed)
        std::snprintf(where, sizeof where, "beneath %s", monster_the_name(hero.steed));
    else if (hero_above_ground())
        std::snprintf(where, sizeof where, "beneath you");
    else
        std::snprintf(where, sizeof where, "under your %s", plural_of(hero_body_part(body_foot)));
    msg_you_feel("a strange vibration %s.", where);
    object *candelabrum = carried_object_of_kind(kind_candelabrum);
    // The glow needs all three: the candelabrum carried, its enchantment at exactly 7, and lit.
    if (candelabrum && candelabrum->enchantment == 7 && candelabrum->lit) {
        char name[name_buffer_size];
        std::snprintf(name, sizeof name, "%s", object_short_name(candelabrum));
        show_message("%s %s!", with_article_the_cap(name),
                     hero_blind() ? "throbs palpably" : "glows with a strange light");
    }
}

// Runs the step as a chain of stages, each of which may end it by returning false. The order
// matters: the direction is settled before a monster is looked for, an attack comes before the
// test for being trapped, so a held hero can still fight, and the square is tested last because
// that can push boulders.
void perform_move() {
    rub_out_under_hero(roll_die(5));
    if (!choose_travel_step()) return;
    int load = current_encumbrance();
    if (!load_allows_step(load)) return;

    int x, y;
    monster *m;
    if (!choose_step_target(x, y, m)) return;

    // Saved after the target is chosen, since an engulfed hero is moved there. Undoing a swap,
    // hiding, the leash and the redraw all compare against these.
    hero.prev_x = hero.x;
    hero.prev_y = hero.y;
    hit_position.x = static_cast<int8_t>(x);
    hit_position.y = static_cast<int8_t>(y);

    bool displace = false;
    // With no monster there, displace stays false and the empty square is tested next.
    if (m && !meet_monster(m, x, y, load, displace)) return;
    if (!strike_at_empty_square(x, y)) return;
    if (!hero_free_to_move(x, y)) return;

    ball_drag ball;
    if (!step_can_be_taken(x, y, ball)) return;
    move_hero_onto_square(m, displace, ball);
    show_run_progress();
}
