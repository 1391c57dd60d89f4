// Eggs and figurines on the timer queue: an egg's hatching time, the young
// that come out of it with what the hero sees of it, and the figurine's
// time to come to life.

#include <cstdio>

#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "combat/monster_combat.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/objects.h"

// Sets object timers for eggs and figurines and carries out a hatching when an egg's timer runs.
// schedule_egg_hatch picks the delay, and hatch_egg later gets the egg back as an untyped argument
// with the turn it was due. From that it spawns the young near the egg, tells the hero what can be
// seen, records the egg kind if the hero saw where they came from, and then either starts a new
// timer for the eggs left in the stack or disposes of it. The known egg kinds live in kind_vitals,
// and a newly learnt one refreshes the inventory.
void cancel_egg_hatch(object *egg) { cancel_timer(timer_hatch_egg, egg); }

void schedule_egg_hatch(object *egg) {
    // An egg that still has a timer loses it first, so rescheduling does not leave two hatchings
    // pending.
    if (egg->timer_count) cancel_egg_hatch(egg);
    // Each turn i gets its own roll, with a chance of (i - 150) in i: 1 in 151 for turn 151,
    // rising to 50 in 200 for turn 200. The first success becomes the delay.
    for (int i = 151; i <= 200; ++i)
        if (roll_die(i) > 150) {
            start_timer(i, timer_kind_object, timer_hatch_egg, egg);
            return;
        }
    // No turn came up: this egg will not hatch.
}

void schedule_figurine_change(object *figurine) {
    if (figurine->timer_count) cancel_timer(timer_fig_transform, figurine);
    // The delay runs from 201 to 9200 turns.
    start_timer(200 + roll_die(9000), timer_kind_object, timer_fig_transform, figurine);
}

namespace {

}  // namespace

void hatch_egg(void *argument, int64_t due) {
    object *egg = static_cast<object *>(argument);
    // An egg without a usable kind is left as it is, with no new timer.
    if (egg->corpse_kind < 0 || !valid_kind_number(egg->corpse_kind)) return;
    int kind = little_kind(egg->corpse_kind);
    bool carried = egg->location == loc_invent;
    // Any nonzero enchantment makes the egg the hero's. Otherwise only a carried egg can be, on an
    // even chance, and not for a hero whose own form is female.
    bool yours = egg->enchantment || (carried && !hero_is_female_own_form() && !rand_below(2));
    // True when the timer is being run at some other time than it was due. The hatching still
    // happens, but the hero sees nothing of it.
    bool silent = due != world_clock;

    int hatched = 0;
    monster *young = nullptr;
    bool seen = false;
    int x, y;
    // If the egg has no place on the map nothing hatches, and the null young ends the function
    // below.
    if (object_map_position(egg, &x, &y, 0)) {
        // Between one egg and the whole stack tries to hatch.
        int n = roll_die(egg->quantity);
        seen = is_in_sight(x, y) && !silent;
        const monster_kind *k = kind_of(kind);
        if (!kind_is_unique(k) && !kind_gone(kind)) {
            for (int i = 0; i < n; ++i) {
                map_pos spot;
                // No room left ends the brood early, while a spawn that fails just below only
                // loses that one attempt.
                if (!nearest_free_spot(&spot, x, y, k)) break;
                monster *m = spawn_monster(kind, spot.x, spot.y, spawn::no_inventory);
                if (!m) continue;
                young = m;
                ++hatched;
                bool dragon = k->mclass == mclass_dragon;
                if ((yours && !silent) || (carried && dragon)) {
                    // Taming may hand back a different pointer, so both m and young take the
                    // result. If it returns null the young stays as it was spawned.
                    if (monster *tamed = tame_monster(m, nullptr)) {
                        young = m = tamed;
                        if (carried && !dragon) m->tameness = 20;
                    }
                }
                // The test before the loop is made only once, so the kind is checked again after
                // each birth.
                if (kind_gone(kind)) break;
            }
        }
        // Only eggs that really produced a monster leave the stack: 5 eggs with 3 hatched leave 2.
        egg->quantity -= hatched;
    }
    // With nothing hatched the stack stays whole and no new timer is started.
    if (!young) return;

    char phrase[160];
    if (hatched > 1) std::snprintf(phrase, sizeof phrase, "some %s", plural_of(kind_of(kind)->name));
    else std::snprintf(phrase, sizeof phrase, "%s", with_article_a(kind_of(kind)->name));
    const char *verb = locomotion_verb(kind_of(kind), "drop");
    bool known_place = false;
    switch (egg->location) {
        case loc_floor:
            if (seen) {
                msg_you("see %s hatch.", phrase);
                update_square(x, y);
                known_place = true;
            }
            break;
        case loc_invent:
            if (seen) {
                msg_you("see %s %s out of your pack!", phrase, verb);
                known_place = true;
            } else {
                msg_you_feel("%s %s from your pack!", "something", verb);
            }
            if (yours)
                show_message("%s cries sound like \"%s%s\"", hatched > 1 ? "Their" : "Its",
                             hero_is_female_own_form() ? "mommy" : "daddy", egg->enchantment ? "." : "?");
            else if (kind_of(kind)->mclass == mclass_dragon)
                msg_quoted_speech("Gleep!");
            break;
        case loc_minvent:
            if (seen) {
                monster *carrier = egg->carrier;
                char where[160];
                known_place = carrier && hero_sees_monster(carrier);
                if (known_place) std::snprintf(where, sizeof where, "%s pack", monster_possessive(carrier));
                else std::snprintf(where, sizeof where, "%s", is_water_square(x, y) ? "empty water" : "thin air");
                msg_you("see %s %s out of %s!", phrase, verb, where);
            }
            break;
        default: impossible("egg hatched where? (%d)", egg->location); break;
    }
    // The kind is learnt only if the hero saw where the young came from, not from a mere feeling
    // in the pack.
    if (known_place) discover_egg_kind(kind);

    if (egg->quantity > 0) {
        // Used as a test of whether the rest will hatch at all. If it leaves a timer, that long
        // delay is replaced by one of 1 to 12 turns; if not, the remaining eggs get none.
        schedule_egg_hatch(egg);
        if (egg->timer_count) {
            cancel_egg_hatch(egg);
            start_timer(roll_die(12), timer_kind_object, timer_hatch_egg, egg);
        }
    } else if (carried) {
        // The stack is down to 0 here, so one egg is put back for use_up_one to consume.
        egg->quantity = 1;
        use_up_one(egg);
    } else {
        // The egg must be unlinked from its chain before its memory is released.
        obj_extract_self(egg);
        dealloc_obj(egg);
    }
}

// Which kinds' eggs the hero knows is kept with the kinds' birth and death
// counts, so it is saved with the game like them.
bool egg_kind_seen(int kind) { return valid_kind_number(kind) && (kind_vitals[kind].flags & vital_eggs_known); }

void discover_egg_kind(int kind) {
    // Returning early for a known kind keeps the inventory from being refreshed when nothing has
    // changed.
    if (!valid_kind_number(kind) || egg_kind_seen(kind)) return;
    kind_vitals[kind].flags |= vital_eggs_known;
    notify_inventory_changed();
}
