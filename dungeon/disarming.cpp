// Disarming: the untrap command on a known trap, a held monster, a door or
// a box; the chance of failing; what a bungled attempt springs; and the two
// explosive surprises, the booby-trapped door or tin and the trapped box.

#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/level_creation.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "storage/game_end.h"

namespace {

// Timed confusion and hallucination count as the same handicap throughout these commands.
bool hero_confused_here() { return property_timeout(prop_confused) > 0 || hero_hallucinating(); }
bool web_spinner_form() { return hero_form_is(mk_cave_spider) || hero_form_is(mk_giant_spider); }

const char *the_trap(const level_trap *t) { return with_article_the(trap_name(t->kind)); }

}  // namespace

// Returns a roll from 0 up to chance - 1, where 0 means success, so a bigger chance is worse for
// the hero. The plain case succeeds once in 3; a web succeeds once in 30 unless the hero's form
// spins webs. The trap may be null, and then just the hero's own state counts.
int untrap_failure_roll(level_trap *trap) {
    int chance = 3;
    if (trap && trap->kind == trap_web && !web_spinner_form()) chance = 30;
    if (hero_confused_here()) ++chance;
    if (hero_blind()) ++chance;
    if (hero_stunned()) chance += 2;
    // Doubling sits between the penalties and the deductions, so it multiplies the former but not
    // the latter. A blind, fumbling hero gets (3 + 1) * 2 = 8, and with a trap of the hero's own
    // making 7.
    if (has_property(prop_fumbling)) chance *= 2;
    if (trap && trap->made_by_hero) --chance;
    if (hero_role_is(role_rogue)) {
        // A rogue's level gives the odds of this deduction: at level 15 it comes up 15 times in
        // 60, one in four.
        if (rand_below(60) < hero.experience_level) --chance;
        if ((hero.carried_specials & carry_quest_artifact) && chance > 1) --chance;
    } else if (hero_role_is(role_ranger) && chance > 1) {
        --chance;
    }
    // A chance of 1 can roll nothing but 0, so the attempt then surely succeeds. The floor keeps
    // the argument positive.
    return rand_below(chance < 1 ? 1 : chance);
}

namespace {

// The hero is pulled onto the trap beside the hero, which springs.
void step_into_trap(level_trap *trap) {
    int bx = 0, by = 0, cx = 0, cy = 0, control = 0;
    bool delay = false;
    // The ball is dragged before the hero moves. If that is refused, the hero stays put and the
    // trap does not spring; otherwise the values gathered here are needed by shift_ball_and_chain
    // once the hero stands on the new square.
    if (worn_chain && !drag_iron_ball(trap->x, trap->y, &control, &bx, &by, &cx, &cy, &delay, true)) return;
    // The old square is remembered because it must still be redrawn, and the leashes checked
    // against it, after hero.x and hero.y have changed.
    int ox = hero.x, oy = hero.y;
    hero.prev_x = static_cast<int8_t>(ox);
    hero.prev_y = static_cast<int8_t>(oy);
    hero.x = trap->x;
    hero.y = trap->y;
    hero.moved_this_turn = 1;
    update_square(ox, oy);
    vision_recalc_pending = 1;
    check_leash_strain(ox, oy);
    if (worn_chain) shift_ball_and_chain(false, control, bx, by, cx, cy);
    // The trap is not sprung directly here: it is left to the ordinary effects of arriving on a
    // square.
    square_arrival_effects(0);
    record_exercise(attr_wis, false);
}

}  // namespace

// Returns 0 when something prevents the attempt, 1 when it was made and failed, and 2 when it
// succeeded. On 2 the trap is still untouched, and the caller must free the monster or remove the
// trap, then return 1 itself.
int try_disarm(level_trap *trap, bool force_failure) {
    int tx = trap->x, ty = trap->y;
    bool here = tx == hero.x && ty == hero.y;
    monster *m = unburied_monster_at(tx, ty);
    bool holding_kind = trap->kind == trap_bear || trap->kind == trap_web;
    // A monster blocks the work unless it is held by this very bear trap or web. Past this test, a
    // non-null m therefore means a captive, which the failure branches below rely on.
    if (m && !(m->trapped && holding_kind)) {
        show_message("%s is in the way.", monster_the_name_cap(m));
        return 0;
    }
    if (!here && boulder_at(tx, ty) && !has_property(prop_passes_walls) &&
        !kind_has1(hero_form(), mf1::passes_walls)) {
        msg_there("is a boulder in your way.");
        return 0;
    }
    int dx = tx - hero.x, dy = ty - hero.y;
    // On a diagonal with rock on both sides the hero has to reach through a tight gap. Size above
    // medium rules it out, and so does a load over 600. The excess is measured against capacity,
    // so adding the capacity back gives the load: an excess of -200 with a capacity of 850 makes
    // 650, which is too much.
    if (dx && dy && is_blocking_rock(hero_form(), hero.x + dx, hero.y) &&
        is_blocking_rock(hero_form(), hero.x, hero.y + dy)) {
        if ((invent && excess_inventory_weight() + carry_capacity() > 600) || hero_form()->size > size_medium) {
            msg_you("are unable to reach the %s!", trap_name(trap->kind));
            return 0;
        }
    }
    if (!floor_within_reach()) {
        if (riding_unskilled())
            msg_you("aren't skilled enough to reach from %s.", monster_your_name(hero.steed));
        else
            msg_you("are unable to reach the %s!", trap_name(trap->kind));
        return 0;
    }
    // With force_failure set the roll is skipped altogether and success is impossible, though the
    // mild outcome below can still occur.
    if (!force_failure && untrap_failure_roll(trap) == 0) return 2;
    // A zero here lets the hero off with a message and nothing springs; any other result bungles
    // the attempt.
    if (luck_adjusted_random(5) == 0) {
        show_message("%s %s is difficult to %s.", trap->made_by_hero ? "Your" : here ? "This" : "That",
                     trap_name(trap->kind), trap->kind == trap_web ? "remove" : "disarm");
        return 1;
    }
    show_message("Whoops...");
    if (m) {
        // With a captive in the trap, the bungle hurts the captive instead of springing the trap
        // on the hero: a bear trap costs it 1 to 4 hit points, which may kill it, and a pet also
        // counts this as abuse.
        if (trap->kind == trap_bear) {
            if (m->tameness > 0) abuse_pet(m);
            m->hit_points -= roll_die(4);
            if (m->hit_points <= 0) hero_kills_monster(m);
        } else if (web_spinner_form()) {
            show_message("%s remains entangled.", monster_the_name_cap(m));
        } else if (level_trap *web = create_trap_at(hero.x, hero.y, trap_web)) {
            msg_the("webbing sticks to you. You're caught too!");
            dotrap(web, dotrap_quiet_web);
            if (hero.steed && hero.trap_turns) dismount_hero(dismount_fell);
        }
    } else if (here) {
        // A hero already on the square springs the trap directly; one standing beside it must
        // first be moved onto it.
        dotrap(trap, 0);
    } else {
        step_into_trap(trap);
    }
    return 1;
}

namespace {

// The disarmed trap becomes objects on its square.
void trap_to_object(int kind, int quantity, level_trap *trap) {
    // Position and ownership are copied first because they are still needed when the trap is gone.
    // The trap is removed even if no object could be made.
    int x = trap->x, y = trap->y;
    bool own = trap->made_by_hero;
    object *o = make_object(kind, true, false);
    if (o) {
        o->quantity = quantity;
        // Darts keep the flag value that make_object gave them; for other kinds it is cleared.
        if (kind != kind_dart) o->trapped = false;
        // The weight must be worked out again because the quantity was changed after the object
        // was made.
        o->weight = static_cast<uint32_t>(object_weight(o));
        place_object(o, x, y);
        // Just the hero's own trap is offered for sale to the shop. Merging comes last, since the
        // new object may then become part of another stack, and o is not used after it.
        if (own && on_shop_floor_for_sale(x, y)) sell_dropped_object(o, x, y);
        merge_with_floor_pile(o);
    }
    remove_trap(trap);
    update_square(x, y);
}

// Freeing a monster from a trap the hero made earns nothing. Otherwise there are two independent
// rewards: the monster may turn peaceful if it is hostile, awake, able to move, not mindless and
// not human, and a hero of alignment type 1 may gain a point of alignment.
void reward_for_freeing(level_trap *trap, monster *m) {
    if (trap->made_by_hero) return;
    if (luck_adjusted_random(10) < 8 && !m->peaceful && !m->tameness && !m->asleep && m->can_move &&
        !kind_has1(m->kind, mf1::mindless) && m->kind->mclass != mclass_human) {
        m->peaceful = true;
        // The alignment value for killing the monster is set anew because its peacefulness has
        // just changed.
        set_kill_alignment_value(m);
        show_message("%s is grateful.", monster_the_name_cap(m));
    }
    if (rand_below(3) == 0 && luck_adjusted_random(8) == 0 && hero.alignment_type == 1) {
        change_alignment_record(1);
        msg_you_feel("that you did the right thing.");
    }
}

// Handles bear traps and webs. If a monster is held, success frees it and leaves the trap in
// place; an empty bear trap becomes an object, and an empty web simply disappears.
int disarm_holding_trap(level_trap *trap) {
    int r = try_disarm(trap, false);
    if (r != 2) return r;
    if (monster *m = unburied_monster_at(trap->x, trap->y); m && m->trapped) {
        m->trapped = false;
        msg_you("remove %s %s from %s.", trap->made_by_hero ? "your" : "the",
                trap->kind == trap_bear ? "bear trap" : "webbing", monster_the_name(m));
        reward_for_freeing(trap, m);
    } else if (trap->kind == trap_bear) {
        msg_you("disarm %s bear trap.", trap->made_by_hero ? "your" : "the");
        // This branch and the web branch return at once, because the redraw at the end reads the
        // trap's position and the trap has been removed by then.
        trap_to_object(kind_beartrap, 1, trap);
        return 1;
    } else {
        msg_you("succeed in removing %s web.", trap->made_by_hero ? "your" : "the");
        int x = trap->x, y = trap->y;
        remove_trap(trap);
        update_square(x, y);
        return 1;
    }
    update_square(trap->x, trap->y);
    return 1;
}

int disarm_land_mine(level_trap *trap) {
    int r = try_disarm(trap, false);
    if (r != 2) return r;
    msg_you("disarm %s land mine.", trap->made_by_hero ? "your" : "the");
    trap_to_object(kind_land_mine, 1, trap);
    return 1;
}

int disarm_shooting_trap(level_trap *trap, int kind) {
    int r = try_disarm(trap, false);
    if (r != 2) return r;
    msg_you("disarm %s trap.", trap->made_by_hero ? "your" : "the");
    // A high roll leaves less ammunition: 0 yields 50 missiles and 49 yields a single one.
    trap_to_object(kind, 50 - luck_adjusted_random(50), trap);
    return 1;
}

int repair_squeaky_board(level_trap *trap) {
    // The zero ends the list of object classes the hero may choose from.
    static const char tools_and_potions[] = {tool_class, potion_class, 0};
    object *o = choose_inventory_object(tools_and_potions, "untrap with");
    if (!o || o == &blank_object) return 0;
    // Only uncursed, unlit oil or uncursed grease with a charge left can work. Any other choice
    // still goes through try_disarm, but as a forced failure, so it may spring the trap.
    bool good = !o->cursed && ((o->kind == kind_potion_oil && !o->lit) ||
                               (o->kind == kind_can_of_grease && o->enchantment > 0));
    int r = try_disarm(trap, !good);
    if (r != 2) return r;
    // The oil or the charge is spent only on success; a blocked or failed attempt costs no
    // supplies.
    if (o->kind == kind_can_of_grease)
        consume_charge(o, false);
    else
        use_up_one(o);
    msg_you("repair the squeaky board.");
    int x = trap->x, y = trap->y;
    remove_trap(trap);
    update_square(x, y);
    // The experience must be added before the level check, which would otherwise miss it.
    add_experience(1, 5);
    maybe_gain_level();
    return 1;
}

// Lifting the monster (with or without what it carries) out of the pit.
bool try_lift_monster(monster *m, level_trap *trap, int weight, bool with_stuff) {
    int capacity = carry_capacity();
    // The lift succeeds below one and a half times the capacity. With a capacity of 1000, a weight
    // of 1499 gives 2998 / 1000 = 2 and passes, while 1500 gives 3 and fails. The test for a
    // positive capacity also guards the division.
    if (capacity > 0 && weight * 2 / capacity < 3) return true;
    show_message("%s is %s for you to lift.", monster_the_name_cap(m), with_stuff ? "carrying too much" : "too heavy");
    if (!trap->made_by_hero && !m->peaceful && !m->tameness && m->can_move && !kind_has1(m->kind, mf1::mindless) &&
        m->kind->mclass != mclass_human && luck_adjusted_random(10) < 3) {
        m->peaceful = true;
        set_kill_alignment_value(m);
        show_message("%s thinks it was nice of you to try.", monster_the_name_cap(m));
    }
    return false;
}

// A single roll, taken once, decides how the whole rescue goes. Returns 0 only when the monster is
// not trapped; being overloaded already counts as an attempt.
int help_monster_out_of_pit(monster *m, level_trap *trap) {
    if (!m->trapped) {
        show_message("%s isn't trapped.", monster_the_name_cap(m));
        return 0;
    }
    if (refuse_if_overloaded(nullptr)) return 1;
    int roll = untrap_failure_roll(trap);
    // An awake, mobile monster avoids the hand on a failed roll. This comes before the
    // petrification check, so backing away also spares the hero the touch.
    if (roll && !m->asleep && m->can_move) {
        msg_you("try to reach out your %s, but %s backs away skeptically.", plural_of(hero_body_part(body_arm)),
                monster_the_name(m));
        return 1;
    }
    int k = monsndx(m->kind);
    // From here on the hero touches the monster, whether the roll succeeded or not. A failed grab
    // at a sleeping petrifier is thus as deadly with bare hands as a good one.
    if (is_petrifying_kind(k) && !worn_gloves &&
        !hero_resists(prop_stoning_resistance, mres::stoning)) {
        msg_you("grab the trapped %s using your bare %s.", m->kind->name, plural_of(hero_body_part(body_hand)));
        // A form that can become a stone golem changes into one instead of dying; if the change
        // does not take place, the hero turns to stone after all.
        if (turns_to_stone_golem(hero_form()) && take_monster_form(mk_stone_golem)) {
            if (active_port.show_window) active_port.show_window(1, false);
        } else {
            char cause[128];
            std::snprintf(cause, sizeof cause, "trying to help %s out of a pit", with_article_a(m->kind->name));
            hero_turns_to_stone(cause);
        }
        return 1;
    }
    // Only sleeping or immobile monsters get this far with a failed roll, as the others have
    // already backed away.
    if (roll) {
        msg_you("try to grab %s, but cannot get a firm grasp.", monster_the_name(m));
        if (m->asleep) {
            m->asleep = false;
            show_message("%s awakens.", monster_the_name_cap(m));
        }
        return 1;
    }
    msg_you("reach out your %s and grab %s.", hero_body_part(body_arm), monster_the_name(m));
    if (m->asleep) {
        m->asleep = false;
        show_message("%s awakens.", monster_the_name_cap(m));
    } else if (!m->can_move && rand_below(m->paralysis_timer > 0 ? m->paralysis_timer : 1) == 0) {
        m->can_move = true;
        m->paralysis_timer = 0;
        show_message("%s stirs.", monster_the_name_cap(m));
    }
    // The sum starts from the hero's excess load, which may be negative, so spare capacity offsets
    // the monster's weight. The body is tried alone first and then with its belongings, which lets
    // the refusal say which of the two was too much.
    int weight = excess_inventory_weight() + m->kind->weight;
    if (!try_lift_monster(m, trap, weight, false)) return 1;
    for (object *o = m->minvent; o; o = o->next) weight += static_cast<int>(o->weight);
    if (!try_lift_monster(m, trap, weight, true)) return 1;
    msg_you("pull %s out of the pit.", monster_the_name(m));
    m->trapped = false;
    settle_boulder_in_pit(m->x, m->y);
    reward_for_freeing(trap, m);
    return 1;
}

// The door at x, y checked for a booby trap.
int untrap_door(int x, int y, bool force) {
    map_cell &c = level_cell(x, y);
    int state = c.flags & door_state_mask;
    if (state == door_none) {
        msg_you("%s no door there.", hero_blind() ? "feel" : "see");
        return 0;
    }
    if (state == door_broken) {
        show_message("This door is broken.");
        return 0;
    }
    if (state == door_open) {
        show_message("This door is safely open.");
        return 0;
    }
    bool confused = hero_confused_here();
    bool trapped = c.flags & door_trapped;
    // A real trap is found 10 times in 41 minus the level: one in four at level 1, 10 in 11 at
    // level 30. A confused hero instead "finds" one a third of the time, whether or not it exists.
    // Force finds each real trap and imagines none.
    bool found = (trapped && (force || (!confused && rand_below(41 - hero.experience_level) < 10))) ||
                 (!force && confused && rand_below(3) == 0);
    if (!found) {
        msg_you("find no traps on the door.");
        return 1;
    }
    msg_you("find a trap on the door!");
    record_exercise(attr_wis, true);
    if (ask_choice("Disarm it?", "ynq", 'q') != 'y') return 1;
    // Only a find made in confusion can lead here, and it ends without any risk.
    if (!trapped) {
        show_message("This door was not trapped.");
        return 1;
    }
    record_exercise(attr_dex, true);
    int skill = 15 + hero.experience_level * (hero_role_is(role_rogue) ? 3 : 1);
    // Success needs a roll no higher than the skill. A level 10 rogue has 15 + 30 = 45; at
    // difficulty 10 the die has 80 sides, so 45 rolls in 80 succeed. Confusion or fumbling sets
    // the trap off regardless, unless force is given.
    if (!force && (confused || has_property(prop_fumbling) || roll_die(75 + generation_difficulty() / 2) > skill)) {
        msg_you("set it off!");
        booby_trap_blast("door", body_finger);
        // The blast wipes the door state along with the trap bit, so the square must be opened to
        // sight and redrawn, and a shop is due its damage. A successful disarming clears only the
        // trap bit and leaves the door as it was.
        c.flags = static_cast<uint8_t>(c.flags & ~(door_state_mask | door_trapped));
        mark_sight_clear(x, y);
        update_square(x, y);
        if (square_in_shop(x, y)) add_shop_damage(x, y, 0);
    } else {
        msg_you("disarm it!");
        c.flags = static_cast<uint8_t>(c.flags & ~door_trapped);
    }
    return 1;
}

// The large boxes and chests on the hero's square checked one by one.
int untrap_boxes(bool force) {
    bool passed = false;
    // The first box that is really checked ends the command, except when a trap is found and the
    // hero declines to disarm it; then the next box is offered.
    for (object *o = object_piles[hero.x][hero.y], *following; o; o = following) {
        following = o->nexthere;
        if (!is_box(o)) continue;
        char query[message_line_size];
        std::snprintf(query, sizeof query, "There is %s here. Check it for traps?", with_article_a(object_short_name(o)));
        int answer = ask_choice(query, "ynq", 'q');
        // Quitting at this point returns 0, as nothing has been examined yet. Quitting at the
        // later question returns 1, because the search has been made.
        if (answer == 'q') return 0;
        if (answer == 'n') continue;
        if (riding_unskilled()) {
            msg_you("aren't skilled enough to reach from %s.", monster_your_name(hero.steed));
            return 0;
        }
        bool confused = hero_confused_here();
        // The same scheme as for doors, but easier: 10 in 30 at level 1, and certain from level 21
        // on, when the range is down to 10.
        bool found = (o->trapped && (force || (!confused && rand_below(31 - hero.experience_level) < 10))) ||
                     (!force && confused && rand_below(3) == 0);
        if (!found) {
            msg_you("find no traps on %s.", with_article_the(object_short_name(o)));
            return 1;
        }
        msg_you("find a trap on %s!", with_article_the(object_short_name(o)));
        if (!confused) record_exercise(attr_wis, true);
        answer = ask_choice("Disarm it?", "ynq", 'q');
        if (answer == 'q') return 1;
        if (answer == 'n') {
            passed = true;
            continue;
        }
        if (!o->trapped) {
            show_message("That %s was not trapped.", object_short_name(o));
            return 1;
        }
        record_exercise(attr_dex, true);
        // Dexterity counts for boxes, unlike doors. With dexterity 16 and level 8 a rogue has 48
        // and others 24, against a die of at least 75 sides.
        int skill = (hero.attributes.attr_current[attr_dex] + hero.experience_level) * (hero_role_is(role_rogue) ? 2 : 1);
        if (!force && (confused || has_property(prop_fumbling) || roll_die(75 + generation_difficulty() / 2) > skill)) {
            // The box may have been destroyed by this call, so o must not be used afterwards.
            spring_container_trap(o, body_finger, true);
        } else {
            msg_you("disarm it!");
            o->trapped = false;
        }
        return 1;
    }
    // Reached when no box was checked through to an end. The flag tells a trap found and left
    // alone from nothing being known at all.
    if (passed)
        msg_you("find no other traps here.");
    else
        msg_you("know of no traps here.");
    return 0;
}

}  // namespace

int untrap_at(bool force) {
    if (!ask_direction(nullptr)) return 0;
    int x = hero.x + hero.dx, y = hero.y + hero.dy;
    if (!on_playable_map(x, y)) return 0;
    bool here = hero.dx == 0 && hero.dy == 0;
    int boxes = 0;
    // Two is as far as the count needs to go, since it only chooses between singular and plural in
    // the question.
    if (here)
        for (object *o = object_piles[x][y]; o && boxes < 2; o = o->nexthere) boxes += is_box(o);
    level_trap *trap = trap_at_spot(x, y);
    // Only a trap the hero has already seen is dealt with here. If boxes share the square, the
    // hero may decline the trap and go on to the boxes; a pit cannot be worked on from there, so
    // it leads to them directly.
    if (trap && trap->seen) {
        bool deal = true;
        if (boxes) {
            if (is_pit_kind(trap->kind)) {
                msg_you_cant("do much about %s%s.", the_trap(trap),
                             hero.trap_turns ? " that you're stuck in" : " while standing on the edge of it");
                deal = false;
            } else {
                char query[message_line_size];
                std::snprintf(query, sizeof query, "There %s and %s here. %s %s?",
                              boxes == 1 ? "is a container" : "are containers", with_article_a(trap_name(trap->kind)),
                              trap->kind == trap_web ? "Remove" : "Disarm", the_trap(trap));
                int answer = ask_choice(query, "ynq", 'q');
                if (answer == 'q') return 0;
                deal = answer == 'y';
            }
        }
        if (deal) {
            // A hero who is stuck cannot work on any known trap, not even one on a neighbouring
            // square.
            if (hero.trap_turns) {
                msg_you("cannot deal with %s while trapped%s!", the_trap(trap), here ? " in it" : "");
                return 1;
            }
            switch (trap->kind) {
            case trap_arrow: return disarm_shooting_trap(trap, kind_arrow);
            case trap_dart: return disarm_shooting_trap(trap, kind_dart);
            case trap_squeaky_board: return repair_squeaky_board(trap);
            case trap_bear:
            case trap_web: return disarm_holding_trap(trap);
            case trap_land_mine: return disarm_land_mine(trap);
            case trap_pit:
            case trap_spiked_pit:
                if (!here) {
                    // For a neighbouring pit, the command means helping out whoever is in it.
                    if (monster *m = unburied_monster_at(x, y)) return help_monster_out_of_pit(m, trap);
                    show_message("Try filling the pit instead.");
                    return 0;
                }
                msg_you("are already on the edge of the pit.");
                return 0;
            default:
                msg_you("cannot disable %s trap.", here ? "this" : "that");
                return 0;
            }
        }
    }
    if (!here) {
        monster *m = unburied_monster_at(x, y);
        // A monster posing as a map feature, such as a door, is exposed by the attempt, before the
        // terrain it imitates is looked at.
        if (m && m->disguise_type == disguise_map_feature && !has_property(prop_protection_from_shape_changers)) {
            reveal_hidden_monster(m);
            return 1;
        }
        if (level_cell(x, y).terrain != terrain_door) {
            if (trap && trap->seen)
                msg_you("cannot disable that trap.");
            else
                msg_you("know of no traps there.");
            return 0;
        }
        return untrap_door(x, y, force);
    }
    return untrap_boxes(force);
}

int untrap_command() {
    if (current_encumbrance() >= 3) {
        show_message("You're too strained to do that.");
        return 0;
    }
    const monster_kind *form = hero_form();
    // A handless form is refused unless it spins webs, and so is any form with no speed.
    if ((kind_has1(form, mf1::no_hands) && !web_spinner_form()) || form->speed == 0) {
        show_message("And just how do you expect to do that?");
        return 0;
    }
    // When the hero's form is the one that sticks, the hero is doing the holding and is told to
    // let go. This has to precede the next test, which treats any remaining holder as keeping the
    // hero's hands busy.
    if (hero.holder && hero_form_sticks()) {
        show_message("You'll have to let go of %s first.", monster_the_name(hero.holder));
        return 0;
    }
    if (hero.holder || (worn_weapon && (object_kinds[worn_weapon->kind].bits & kb_big) && weapon_is_welded(worn_weapon))) {
        msg_your("%s seem to be too busy for that.", plural_of(hero_body_part(body_hand)));
        return 0;
    }
    return untrap_at(false);
}

// ---------------------------------------------------------------------------
// The explosive surprises.

void booby_trap_blast(const char *what, int body_part) {
    int d = generation_difficulty();
    int damage = d < 5 ? roll_die(5 + d) : roll_die(5 + 2 + d / 2);
    queue_map_effect(hero.x, hero.y, map_effect_hit);
    show_message("KABOOM!!  %s was booby-trapped!", with_article_the_cap(what));
    wake_monsters_near_hero();
    take_damage(damage, "explosion", 0);
    record_exercise(attr_str, false);
    if (body_part) record_exercise(attr_con, false);
    // The damage also serves as the length of the stun, added to whatever stun is still running.
    set_stun(static_cast<int32_t>(property_timeout(prop_stunned)) + damage, true);
}

namespace {

// Repeated entries weight the choice: 4 gas, 3 needle and 2 each of flame, electricity and
// explosive.
const char *const dud_words[] = {"gas cloud blows away", "gas cloud blows away", "gas cloud blows away",
                                 "gas cloud blows away", "poisoned needle misses", "poisoned needle misses",
                                 "poisoned needle misses", "flame fizzles out", "flame fizzles out",
                                 "electric charge is grounded", "electric charge is grounded",
                                 "explosive charge is a dud", "explosive charge is a dud"};
// The picker rolls rand_below(13), so the table must keep exactly that length.
static_assert(sizeof dud_words / sizeof dud_words[0] == 13);

// These describe the gas without its colour, for a hero who cannot see; the picker relies on there
// being six.
const char *const blind_gas_words[] = {"humid", "odorless", "pungent", "chilling", "acrid", "biting"};

// Destroys the box with its contents and the pile on the hero's square, then hurts the hero for 6
// to 36. It returns true to tell the caller that the box is gone.
bool box_explodes(object *box) {
    int x = hero.x, y = hero.y;
    // Shop matters are settled before anything is destroyed. Goods are charged for only if the
    // square sells them and the keeper is inside the shop.
    monster *keeper = shopkeeper_at(x, y);
    bool costly = on_shop_floor_for_sale(x, y) && keeper && shopkeeper_inside_shop(x, y);
    bool insider = costly && hero_in_shop_of(x, y);
    queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
    show_message("%s!", the_name_with_verb(box, "explode"));
    char cause[killer_text_size];
    // The text is built now because it is needed for the damage, after the box has been deleted.
    std::snprintf(cause, sizeof cause, "exploding %s", object_short_name(box));
    long loss = 0;
    // The box is charged for while its contents are still in it and can be counted.
    if (costly) loss += charge_stolen_goods(box, x, y, keeper_peaceful_at(x, y), true);
    // Extracting each item moves the next one to the head of the list, which is what lets the loop
    // end.
    while (object *inside = box->contents) {
        obj_extract_self(inside);
        free_object_tree(inside);
    }
    // A ball or chain lying here must be detached first, or the sweep below would delete them
    // while the hero still wears them.
    if (worn_chain && worn_ball && worn_ball->location != loc_invent &&
        ((worn_ball->x == x && worn_ball->y == y) || (worn_chain->x == x && worn_chain->y == y)))
        remove_ball_and_chain();
    for (object *o = object_piles[x][y], *following; o; o = following) {
        following = o->nexthere;
        // The box was charged for above, so it is left out here to avoid billing it twice.
        if (costly && o != box) loss += charge_stolen_goods(o, x, y, keeper_peaceful_at(x, y), true);
        delete_object(o);
    }
    wake_monsters_near_hero();
    take_damage(roll_dice(6, 6), cause, 0);
    record_exercise(attr_str, false);
    if (loss) {
        // A hero who was inside the shop simply owes the sum; one outside it also angers the
        // keeper.
        if (insider) {
            msg_you("owe %ld %s for objects destroyed.", loss, currency_word(loss));
        } else {
            msg_you("caused %ld %s worth of damage!", loss, currency_word(loss));
            if (keeper) anger_monster(keeper);
        }
    }
    return true;
}

}  // namespace

// Returns true only if the box blew up, in which case the caller must not touch it again. The
// trapped flag is cleared first, so the trap is spent even when it turns out a dud.
bool spring_container_trap(object *box, int body_part, bool disarming) {
    box->trapped = false;
    if (disarming)
        msg_you("set it off!");
    else
        msg_you("trigger a trap!");
    if (active_port.show_window) active_port.show_window(1, false);
    int luck = hero_luck();
    // Luck 0 gives a dud on rolls 8 to 12 of 0 to 12, 5 in 13; luck 10 gives 15 in 23. At -5 or
    // worse the roll cannot exceed 7, so no dud is possible. The first test keeps the range
    // positive.
    if (luck > -13 && rand_below(luck + 13) > 7) {
        show_message("But luckily the %s!", dud_words[rand_below(13)]);
        return false;
    }
    // Higher rolls bring worse traps. Usually the range is 13 minus luck, so luck 0 gives 0 to 12
    // and stops at fire, while luck 13 or more always gives 0, the stunning gas. One time in
    // twenty the full 0 to 25 is rolled whatever the luck, and an explosion becomes possible for
    // anyone.
    int roll = rand_below(20) ? rand_below(luck >= 13 ? 1 : 13 - luck) : rand_below(26);
    char box_name[name_buffer_size];
    std::snprintf(box_name, sizeof box_name, "%s", with_article_the(object_short_name(box)));
    if (roll >= 21) return box_explodes(box);
    if (roll >= 17) {
        show_message("A cloud of noxious gas billows from %s.", box_name);
        poison_hero("gas cloud", attr_str, "cloud of poison gas", 15);
        record_exercise(attr_con, false);
    } else if (roll >= 13) {
        queue_map_effect(hero.x, hero.y, map_effect_hit);
        msg_you_feel("a needle prick your %s.", hero_body_part(body_part));
        poison_hero("needle", attr_con, "poisoned needle", 10);
        record_exercise(attr_con, false);
    } else if (roll >= 9) {
        fire_trap_effect(box);
    } else if (roll >= 6) {
        bool resists = hero_resists(prop_shock_resistance, mres::electricity);
        if (!resists) queue_map_effect(hero.x, hero.y, map_effect_hit);
        msg_you("are jolted by a surge of electricity!");
        int damage = 0;
        if (resists) {
            shield_effect_at(hero.x, hero.y);
            msg_you("don't seem to be affected.");
        } else {
            damage = roll_dice(4, 4);
        }
        // Rings and wands are exposed to the shock even when the hero resists it; resistance
        // spares only the 4 to 16 points of damage.
        destroy_hero_items(ring_class, damage_shock);
        destroy_hero_items(wand_class, damage_shock);
        if (damage > 0) take_damage(damage, "electric shock", 0);
    } else if (roll >= 3) {
        // Only the extrinsic part of free action is consulted here.
        if (hero.properties[prop_free_action].extrinsic) {
            msg_you("momentarily stiffen.");
        } else {
            show_message("Suddenly you are frozen in place!");
            // The negative count leaves the hero helpless for 5 to 30 turns, and wake_message is
            // what marks the end of it.
            set_multi_count(-roll_dice(5, 6));
            record_exercise(attr_dex, false);
            wake_message = "You can move again.";
        }
    } else {
        const char *colour = hero_blind() ? blind_gas_words[rand_below(6)] : random_colour_name();
        show_message("A cloud of %s gas billows from %s.", colour, box_name);
        // An already stunned hero gets no new message, but both effects below are still prolonged.
        if (!hero_stunned()) {
            if (hero_hallucinating())
                show_message("What a groovy feeling!");
            else
                msg_you("%s and %s...", stagger_verb(hero_form(), "stagger"),
                        hero_blind() ? "get dizzy" : "your vision blurs");
        }
        // Both times are added to what is left: 16 to 22 turns of stun and 16 to 20 of
        // hallucination.
        set_stun(static_cast<int32_t>(property_timeout(prop_stunned)) + 16 + rand_below(7), false);
        set_hallucination(static_cast<int32_t>(property_timeout(prop_hallucination)) + 16 + rand_below(5), true, 0);
    }
    gflags.status_redraw = true;
    return false;
}
