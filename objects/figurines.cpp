// Figurines: applying one sets it down and it comes alive as its monster; a
// cursed one carried about comes alive by itself when its timer runs out,
// wherever it is then. The monster is made as a familiar, which decides
// whether it is tame, peaceful or hostile.

#include <cstdio>

#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/pets.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/tools.h"

namespace {

// Brings figurines to life along two paths, one started by the player and one by an object timer.
// Both put the square through check_figurine_spot before calling create_familiar, so the terrain
// and boulder rules are shared. They differ on refusal: the player's path keeps the figurine and
// returns 0, while the timer's path starts a new timer and tries again later.
const monster_kind *figurine_kind(const object *figurine) {
    return valid_kind_number(figurine->corpse_kind) ? &monster_kinds[figurine->corpse_kind] : nullptr;
}

}  // namespace

void arm_cursed_figurine(object *o) {
    // One that carries its timer already keeps it.
    if (o->kind != kind_figurine || !o->cursed || o->timer_count) return;
    // A figurine with no valid kind, or whose kind is genocided, gets no timer and stays an
    // ordinary object.
    if (valid_kind_number(o->corpse_kind) && !kind_genocided(o->corpse_kind)) schedule_figurine_change(o);
}

// The engulfed test comes before the look at the position, so a null position is accepted here and
// simply refused by the next test. With quiet set the answer is the same but nothing is printed,
// which the timer relies on.
bool check_figurine_spot(const object *figurine, const map_pos *at, bool quiet) {
    if (figurine->location == loc_invent && hero_engulfed()) {
        if (!quiet) msg_you("don't have enough room in here.");
        return false;
    }
    if (!at || !on_playable_map(at->x, at->y)) {
        if (!quiet) msg_you("cannot put the figurine there.");
        return false;
    }
    // Null for a figurine without a valid kind; the exceptions below then fail and the plain
    // terrain and boulder rules apply.
    const monster_kind *k = figurine_kind(figurine);
    bool phases = k && kind_has1(k, mf1::passes_walls) && square_passable_by_phasing(at->x, at->y);
    int terrain = level_cell(at->x, at->y).terrain;
    // Relies on the order of the terrain numbers: those below terrain_pool refuse a figurine
    // unless its monster passes walls and this square allows phasing.
    if (terrain < terrain_pool && !phases) {
        if (!quiet) {
            bool tree = counts_as_tree(terrain);
            msg_you("cannot place a figurine in %s!", tree ? "a tree" : "solid rock");
        }
        return false;
    }
    if (boulder_at(at->x, at->y) && !phases && !(k && kind_has2(k, mf2::throws_boulders))) {
        if (!quiet) msg_you("cannot fit the figurine on the boulder.");
        return false;
    }
    return true;
}

int apply_figurine(object *&figurine) {
    if (hero_engulfed()) {
        // Called just for its refusal message; a carried figurine is turned down before the null
        // position matters.
        check_figurine_spot(figurine, nullptr, false);
        return 0;
    }
    // Only a cancelled direction takes no time, whatever the apply command returns.
    if (!ask_direction(nullptr)) {
        multi_turns = 0;
        gflags.last_command_took_time = false;
        return 0;
    }
    // With no sideways direction dx and dy are both 0, so the target is the hero's own square.
    map_pos target{static_cast<int8_t>(hero.x + hero.dx), static_cast<int8_t>(hero.y + hero.dy)};
    if (!check_figurine_spot(figurine, &target, false)) return 0;
    const char *how;
    if (hero.dx || hero.dy) how = "set the figurine beside you";
    else if (on_water_level() || on_air_level() || is_water_square(hero.x, hero.y)) how = "release the figurine";
    else if (hero.dz < 0) how = "toss the figurine into the air";
    else how = "set the figurine on the ground";
    msg_you("%s and it transforms.", how);
    create_familiar(figurine, target.x, target.y, false);
    // A cursed figurine may still have a timer holding its pointer, so that goes before the object
    // is used up.
    cancel_timer(timer_fig_transform, figurine);
    use_up_one(figurine);
    // The parameter is a reference: clearing it tells the caller that the object is gone.
    figurine = nullptr;
    return 1;
}

void fig_transform(void *argument, int64_t due) {
    object *figurine = static_cast<object *>(argument);
    if (!figurine) return;
    // A timer run on a turn other than its due one, say due 500 handled at 520, gives no floor or
    // monster-pack message. The hero's own pack is reported regardless.
    bool silent = due != world_clock;
    int x = 0, y = 0;
    bool placed = object_map_position(figurine, &x, &y, 0);
    map_pos at{static_cast<int8_t>(x), static_cast<int8_t>(y)};
    // A carried figurine shares its carrier's square, so a free square nearby that suits its
    // monster is sought instead. One on the floor uses its own square.
    if (placed && (figurine->location == loc_invent || figurine->location == loc_minvent)) {
        map_pos free_spot;
        placed = nearest_free_spot(&free_spot, x, y, figurine_kind(figurine));
        if (placed) at = free_spot;
    }
    if (!placed || !check_figurine_spot(figurine, &at, true)) {
        // With no usable square the figurine survives and waits for another roll_die(5000) turns.
        start_timer(roll_die(5000), timer_kind_object, timer_fig_transform, figurine);
        return;
    }
    // Read before the monster is made, so the messages go by what the hero could see beforehand.
    bool square_seen = is_in_sight(at.x, at.y);
    monster *m = create_familiar(figurine, at.x, at.y, true);
    if (m) {
        char name[128];
        // Copied out of the ring buffer, since later naming calls may reuse it before the message
        // is printed.
        std::snprintf(name, sizeof name, "%s", with_article_a(monster_bare_name(m)));
        const char *verb = locomotion_verb(m->kind, "drop");
        switch (figurine->location) {
        case loc_floor:
            if (square_seen && !silent) msg_you("suddenly see a figurine transform into %s!", name);
            break;
        case loc_invent:
            if (!hero_blind()) msg_you("see %s %s out of your pack!", name, verb);
            else msg_you_feel("%s %s from your pack!", "something", verb);
            break;
        case loc_minvent:
            if (square_seen && !silent) {
                const monster *carrier = figurine->carrier;
                char where[160];
                if (carrier && hero_spots_monster(carrier))
                    std::snprintf(where, sizeof where, "%s pack", make_possessive(monster_a_name(carrier)));
                else
                    std::snprintf(where, sizeof where, "%s",
                                  carrier && is_water_square(carrier->x, carrier->y) ? "empty water" : "thin air");
                msg_you("see %s %s out of %s!", name, verb, where);
            }
            break;
        default: impossible("figurine came to life where? (%d)", static_cast<int>(figurine->location)); break;
        }
        if (figurine->location == loc_floor) update_square(at.x, at.y);
    }
    // Reached even when no monster was made: the figurine is spent either way. It stays in its
    // list until here because the messages above read its location and carrier.
    obj_extract_self(figurine);
    obfree(figurine, nullptr);
}
