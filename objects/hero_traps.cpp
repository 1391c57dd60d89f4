// Land mines and beartraps set by the hero: arming is an occupation of a
// few turns that a second apply on the same square takes up again; when it
// is done the object becomes a trap of the level, which a clumsy, cursed or
// botched arming sets off on the hero.

#include <cstdio>

#include "combat/combat.h"
#include "core/commands.h"
#include "core/attributes.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/level_creation.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/hero_traps.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/tools.h"

// Turns a land mine or beartrap from the hero's pack into a trap of the level over several turns.
// apply_trap_object checks the square, fills the shared arming record and starts arm_trap_step as
// an occupation; each step counts turns_left down, and the last one creates the trap and uses up
// the object. The record outlives an interruption, so applying the same object on the same square
// goes on with the turns left, while a refusal, a declined question or the end of the work clears
// it.
trap_arming arming;

void reset_trap_arming() {
    arming.armed = nullptr;
    arming.set_off = false;
}

namespace {

int arming_trap_kind(const object *o) { return o->kind == kind_land_mine ? trap_land_mine : trap_bear; }

// The kind's name, or a random kind's while the hero hallucinates.
const char *shown_trap_name(int kind) {
    // While the hero hallucinates each call rolls again, so the messages of one arming can name
    // different kinds. The trap itself takes its kind from arming_trap_kind.
    return trap_name(hero_hallucinating() ? 1 + rand_below(trap_kind_count) : kind);
}

// Why a trap cannot be set here, or none.
const char *refusal() {
    if (kind_has1(hero_form(), mf1::no_hands)) return "without hands";
    if (hero_stunned()) return "while stunned";
    if (hero_engulfed() && hero.holder)
        return kind_has1(hero.holder->kind, mf1::animal) ? "while swallowed" : "while engulfed";
    if (hero_under_water()) return "underwater";
    if (hero_levitating() || hero_floating_form()) return "while levitating";
    if (is_water_square(hero.x, hero.y)) return "in water";
    if (is_lava_square(hero.x, hero.y)) return "in lava";
    // A ladder is told from stairs by its column alone, and an x of 0 matches no ladder.
    if (is_stair_square(hero.x, hero.y))
        return (down_ladder.x && hero.x == down_ladder.x) || (up_ladder.x && hero.x == up_ladder.x) ? "on the ladder"
                                                                                                  : "on the stairs";
    int terrain = level_cell(hero.x, hero.y).terrain;
    // The tests above give the more telling answers first; this one catches what is left,
    // including a square that already holds a trap.
    if (terrain < terrain_pool || (terrain >= terrain_stairs && terrain <= terrain_altar) ||
        door_is_shut(hero.x, hero.y) || trap_at_spot(hero.x, hero.y))
        return "here";
    return nullptr;
}

bool clumsy_or_cursed(const object *o) { return o->cursed || has_property(prop_fumbling); }

}  // namespace

// Blindness doubles only the Dex part, since the Str part is added afterwards: Dex 10, Str 16,
// blind, with a beartrap gives 4 * 2 + 1 = 9 turns.
int arming_turns(int dex, int str, bool blind, bool beartrap) {
    int turns = dex < 8 ? 5 : dex < 13 ? 4 : dex < 18 ? 3 : 2;
    if (blind) turns *= 2;
    if (beartrap) turns += str < 8 ? 4 : str < 13 ? 2 : str < 18 ? 1 : 0;
    return turns;
}

int arm_trap_step() {
    object *o = arming.armed;
    bool still_here = false;
    // Only pointers are compared, so the object is not read until it is found in the pack; it may
    // have left the pack since the last step.
    for (object *c = invent; c; c = c->next) still_here |= c == o;
    if (o && still_here && hero.x == arming.x && hero.y == arming.y) {
        // With 4 turns left, three steps return 1 and the fourth sets the trap.
        if (--arming.turns_left > 0) return 1;
        int kind = arming_trap_kind(o);
        level_trap *trap = create_trap_at(hero.x, hero.y, kind);
        if (!trap) {
            msg_your("trap setting attempt fails.");
        } else {
            trap->seen = true;
            trap->made_by_hero = true;
            update_square(hero.x, hero.y);
            if (square_in_shop(hero.x, hero.y)) add_shop_damage(hero.x, hero.y, 0);
            if (!arming.set_off) msg_you("finish arming %s.", with_article_the(shown_trap_name(kind)));
            if (arming.set_off || (clumsy_or_cursed(o) && luck_adjusted_random(10) > 5))
                dotrap(trap, arming.set_off ? 2 : 0);
        }
        // The object is spent even when no trap could be created.
        use_up_one(o);
    }
    reset_trap_arming();
    return 0;
}

void apply_trap_object(object *o) {
    if (const char *why = refusal()) {
        msg_you_cant("set a trap %s!", why);
        reset_trap_arming();
        return;
    }
    int kind = arming_trap_kind(o);
    // The turns left and set_off carry over, and a rider is neither asked nor rolled for again.
    if (o == arming.armed && hero.x == arming.x && hero.y == arming.y) {
        msg_you("resume setting %s %s.", object_owner_word(o), shown_trap_name(kind));
        start_occupation(arm_trap_step, "setting the trap", false);
        return;
    }
    arming.armed = o;
    arming.x = hero.x;
    arming.y = hero.y;
    arming.set_off = false;
    arming.turns_left = arming_turns(effective_attribute(attr_dex), effective_attribute(attr_str), hero_blind(),
                                     o->kind == kind_beartrap);
    if (riding_unskilled()) {
        int chance = clumsy_or_cursed(o) ? 4 : 6;
        bool fails = luck_adjusted_random(10) >= chance;
        msg_you("aren't very skilled at reaching from %s.", monster_the_name(hero.steed));
        char question[128];
        std::snprintf(question, sizeof question, "Continue your attempt to set %s?",
                      with_article_the(shown_trap_name(kind)));
        if (ask_choice(question, "yn", 'n') != 'y') {
            reset_trap_arming();
            return;
        }
        if (fails) {
            if (o->kind == kind_beartrap) {
                reset_trap_arming();
                msg_you("drop %s!", with_article_the(shown_trap_name(kind)));
                drop_from_hero(o);
                return;
            }
            // A botched land mine is not dropped: 0 turns make the very first step finish, and
            // set_off makes that step call dotrap in place of the message of success.
            arming.turns_left = 0;
            arming.set_off = true;
        }
    }
    msg_you("begin setting %s %s.", object_owner_word(o), shown_trap_name(kind));
    start_occupation(arm_trap_step, "setting the trap", false);
}
