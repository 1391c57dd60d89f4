// Jumping: the jump command and the jumping spell both land here. The
// command needs a jumping ability and is refused what the spell only
// fumbles at (a spell cast inside an engulfer still takes its turn); the
// spell's strength sets how far it reaches.

#include <algorithm>
#include <cstdlib>

#include "combat/combat.h"
#include "core/encumbrance.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/attributes.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/objects.h"

namespace {

// Decides whether the hero may jump, asks for a landing square, checks it and moves the hero
// there. jump_to_spot does all of this, with level 0 for the command and a positive level for the
// spell, and returns 1 when the turn is spent and 0 when it is not. The hero's state is tested
// first, then the target, and a trap is broken last, so a refused target costs no damage and no
// turn. The two masks reuse the ring bits to tell the left leg from the right.
constexpr uint32_t left_leg = worn_bit_left_ring;
constexpr uint32_t right_leg = worn_bit_right_ring;

bool form_has_no_legs() {
    const monster_kind *form = hero_form();
    // A null form counts as having legs.
    return form && (kind_has1(form, mf1::no_limbs) || kind_has1(form, mf1::slithers));
}

bool legs_wounded() {
    const hero_property &legs = hero.properties[prop_wounded_legs];
    // Only the timeout part of the intrinsic value counts; the extrinsic value holds the bits for
    // the hurt sides.
    return (legs.intrinsic & timeout_mask) || legs.extrinsic;
}

// The refusal for wounded legs, by which of them are hurt.
void no_shape_for_jumping() {
    if (hero.steed) {
        show_message("%s is in no shape for jumping.", monster_the_name_cap(hero.steed));
        return;
    }
    uint32_t sides = hero.properties[prop_wounded_legs].extrinsic & (left_leg | right_leg);
    // When no side is recorded, as with a timeout alone, the message speaks of both legs.
    bool both = sides == (left_leg | right_leg) || sides == 0;
    const char *which = both ? "" : sides == left_leg ? "left " : "right ";
    const char *leg = hero_body_part(body_leg);
    msg_your("%s%s %s in no shape for jumping.", which, both ? plural_of(leg) : leg, both ? "are" : "is");
}

// The hold of a trap the hero leaves by jumping: true when the jump goes
// on, false when the turn is spent getting free.
bool break_out_of_trap() {
    switch (hero.trap_type) {
    case hold_bear_trap: {
        queue_map_effect(hero.x, hero.y, map_effect_hit);
        msg_you("rip yourself free of the bear trap!  Ouch!");
        take_damage(roll_die(10), "jumping out of a bear trap", 1);
        // Two times in three the left leg is hurt. The wound does not stop this jump, because
        // wounded legs were tested before the trap was reached.
        uint32_t side = rand_below(3) ? left_leg : right_leg;
        wound_hero_legs(side, 500 + rand_below(1000));
        return true;
    }
    case hold_pit:
        msg_you("leap from the pit!");
        return true;
    case hold_web:
        msg_you("tear the web apart as you pull yourself free!");
        // The web is taken off the map, since the hero has torn it.
        if (level_trap *web = trap_at_spot(hero.x, hero.y)) remove_trap(web);
        return true;
    case hold_lava:
        msg_you("pull yourself above the lava!");
        // The hold is cleared but the jump is not made: this turn goes into getting out, and a
        // later jump meets no trap here.
        hero.trap_turns = 0;
        return false;
    case hold_stuck_in_floor:
        msg_you("strain your %s, but you're still stuck in the floor.", plural_of(hero_body_part(body_leg)));
        // The hold stays as it was, and both legs are wounded, so the next attempt is refused by
        // the wounded legs test.
        wound_hero_legs(left_leg, 11 + rand_below(10));
        wound_hero_legs(right_leg, 11 + rand_below(10));
        return false;
    default:
        return true;
    }
}

}  // namespace

// Gives the limit as a squared distance: 9 for the command, 9 at level 1, 12 at level 2 and 21 at
// level 5. A limit of 9 allows three squares straight or two diagonally, which is 8.
int jump_range_squared(int level) { return level ? 3 * level + 6 : 9; }

int jump_to_spot(int level) {
    bool spell = level > 0;
    const hero_property &jumping = hero.properties[prop_jumping];
    if (!spell) {
        if (form_has_no_legs()) {
            msg_you_cant("jump; you have no legs!");
            return 0;
        }
        if (!jumping.intrinsic && !jumping.extrinsic) {
            msg_you_cant("jump very far.");
            return 0;
        }
    }
    if (hero_engulfed()) {
        if (spell) msg_you("bounce around a little.");
        else show_message("You've got to be kidding!");
        // The bool becomes the turn result: 1 for a spell, which uses its turn, and 0 for the
        // command.
        return spell;
    }
    if (hero_under_water()) {
        if (spell) msg_you("swish around a little.");
        else show_message("This calls for swimming, not jumping!");
        return spell;
    }
    if (monster *holder = hero.holder) {
        // A tame holder that is not confused lets go unless conflict is at work. This spends the
        // turn for command and spell alike, without a jump.
        if (holder->tameness && !holder->confused && !has_property(prop_conflict)) {
            msg_you("pull free from %s.", monster_the_name(holder));
            hero.holder = nullptr;
            return 1;
        }
        if (spell) msg_you("writhe a little in the grasp of %s!", monster_the_name(holder));
        else msg_you("cannot escape from %s!", monster_the_name(holder));
        return spell;
    }
    if (hero_levitating() || hero_floating_form() || on_water_level() || on_air_level()) {
        if (spell) msg_you("flail around a little.");
        else msg_you("don't have enough traction to jump.");
        return spell;
    }
    // Load, hunger and strength bind the command only. The tests for wounded legs and a trapped
    // steed that follow bind the spell as well, and cost no turn.
    if (!spell) {
        if (current_encumbrance() > load_unencumbered) {
            msg_you("are carrying too much to jump!");
            return 0;
        }
        if (hero.nutrition <= 100 || effective_attribute(attr_str) <= 5) {
            msg_you("lack the strength to jump!");
            return 0;
        }
    }
    if (legs_wounded()) {
        no_shape_for_jumping();
        return 0;
    }
    // A trapped steed is refused here, so break_out_of_trap deals only with a hero on foot.
    if (hero.steed && hero.trap_turns) {
        show_message("%s is stuck in a trap.", monster_the_name_cap(hero.steed));
        return 0;
    }

    show_message("Where do you want to jump?");
    map_pos target = {hero.x, hero.y};
    if (pick_map_position(&target, 1, "the desired position") < 0) return 0;
    int distance = squared_distance(hero.x, hero.y, target.x, target.y);
    // An ability from the role, the race or an outside source, without a
    // worn item or a timeout, only allows a knight's move.
    constexpr uint32_t lasting_sources = from_role_level | from_race_level | from_outside;
    // A knight's move is 1 and 2 squares, and 1 + 4 = 5. With a lasting ability alone, three
    // squares straight gives 9 and is refused, though it is within range; any other source skips
    // this test.
    if (!spell && !(jumping.intrinsic & ~lasting_sources) && !jumping.extrinsic && distance != 5) {
        show_message("Illegal move!");
        return 0;
    }
    if (distance > jump_range_squared(level)) {
        show_message("Too far!");
        return 0;
    }
    if (!is_in_sight(target.x, target.y)) {
        msg_you("cannot see where to land!");
        return 0;
    }
    if (!on_playable_map(target.x, target.y)) {
        msg_you("cannot jump there!");
        return 0;
    }
    // This stands after every test of the target, because it can hurt the hero and destroy a web.
    if (hero.trap_turns && !break_out_of_trap()) return 1;

    int dx = target.x - hero.x, dy = target.y - hero.y;
    // The longer of the two offsets is the number of steps along the line: 3 across and 1 down
    // gives 3.
    int remaining = std::max(std::abs(dx), std::abs(dy));
    int end_x = target.x, end_y = target.y;
    // The end point is passed by address, so the trace can change it. The hero is therefore moved
    // to end_x and end_y, not to the chosen target.
    trace_line_with_callback(hero.x, hero.y, &end_x, &end_y, hero_flung_step, &remaining);
    if (hero_in_dovarod()) adjust_luck(-1);
    move_hero_to_spot(end_x, end_y, true);
    set_multi_count(-1);
    wake_message = "";
    use_nutrition(roll_die(25));
    return 1;
}

int jump_command() { return jump_to_spot(0); }
