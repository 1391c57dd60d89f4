// Hit point loss with its low-health warning, and the carrying capacity,
// inventory weight and load class.

#include "core/encumbrance.h"

#include <cstdio>

#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "storage/game_end.h"

// Applies damage to whichever hit points are in use, the hero's own or those of the polymorphed
// form, and works out how heavy a load the hero bears. Damage ends in death, in a return to the
// hero's own form or in a low-health warning, which this turn number keeps from repeating too
// often. The load is computed afresh on each query: excess_inventory_weight sums the inventory,
// calls carry_capacity and caches the result, and the load class and the lifting limit then read
// that cache. They must therefore call it before they use the cached value.
int64_t last_health_warning_turn = 0;
void reset_health_warning_turn() { last_health_warning_turn = 0; }

namespace {

constexpr int max_capacity = 1000;
constexpr int human_weight = 1450;
constexpr int wounded_leg_penalty = 100;
constexpr int warning_interval = 50;

// The capacity found by the last weight computation.
int cached_capacity = 0;

// The intrinsics whose loss the warning of the magical roles counts.
constexpr int powers[] = {
    prop_teleportitis,           prop_see_invisible, prop_poison_resistance, prop_cold_resistance,
    prop_shock_resistance,       prop_fire_resistance, prop_sleep_resistance, prop_disintegration_resistance,
    prop_teleport_control,       prop_stealth,       prop_fast,              prop_invisible,
};
static_assert(sizeof powers / sizeof powers[0] == 12);

// Null when polyform_kind is no valid kind, which the callers test before using it.
const monster_kind *form_kind() {
    return valid_kind_number(hero.polyform_kind) ? kind_of(hero.polyform_kind) : nullptr;
}

const monster_kind *steed_kind() {
    return hero.steed ? hero.steed->kind : nullptr;
}

void low_health_warning(int hit_points) {
    // After a warning on turn 100 the next can come on turn 151. As the stored turn starts at 0,
    // there is none during the first 50 turns.
    if (last_health_warning_turn + warning_interval >= turn_count) return;
    last_health_warning_turn = turn_count;
    const char *who = nullptr;
    if (hero_role_is(role_wizard) || hero_role_is(role_valkyrie)) who = hero_role.name_male;
    else if (hero_race_index() == race_elf) who = "Elf";
    if (!who) {
        msg_you_hear("%s", hit_points == 1 ? "the wailing of the Banshee..." : "the howling of the CwnAnnwn...");
        return;
    }
    if (hit_points == 1) {
        show_message("%s is about to die.", who);
        return;
    }
    // Powers count only when they come from level, race or outside; one held just for a time does
    // not. Four or more of the twelve bring the message about losing powers.
    int held = 0;
    for (int p : powers)
        if (hero.properties[p].intrinsic & (from_role_level | from_race_level | from_outside)) ++held;
    if (held >= 4) show_message("%s, all your powers will be lost...", who);
    else show_message("%s, your life force is running out.", who);
}

}  // namespace

void take_damage(int n, const char *cause, int format) {
    if (!hero_polymorphed()) {
        // A negative n heals and may lift the maximum: 10 of 12 hit points with n = -5 become 15
        // of 15.
        hero.hp -= n;
        if (hero.hp_max < hero.hp) hero.hp_max = hero.hp;
        gflags.status_redraw = true;
        // The killer's text and format are filled in before end_game is called. A null cause gives
        // an empty text.
        if (hero.hp <= 0) {
            killer_format = format;
            std::snprintf(killer_text, sizeof killer_text, "%s", cause ? cause : "");
            msg_you("die...");
            end_game(cause_died);
        } else if (n > 0 && hero.hp * 10 < hero.hp_max) {
            // Reached strictly below a tenth of the maximum: with a maximum of 60 that is 5 hit
            // points, not 6. The n > 0 test keeps healing from setting it off.
            low_health_warning(hero.hp);
        }
        return;
    }
    // In another form only the form's points change, and the hero's own hp is left alone. Damage
    // beyond what the form had is not carried over here.
    hero.polyform_hp -= n;
    if (hero.polyform_hp_max < hero.polyform_hp) hero.polyform_hp_max = hero.polyform_hp;
    gflags.status_redraw = true;
    if (hero.polyform_hp <= 0) {
        revert_to_own_form();
    } else if (n > 0 && hero.polyform_hp * 10 < hero.polyform_hp_max && has_property(prop_unchanging)) {
        low_health_warning(hero.polyform_hp);
    }
}

int carry_capacity() {
    // Constitution 16 and condensed strength 18 give 25 * 34 + 50 = 900.
    int c = 25 * (effective_attribute(attr_con) + condensed_strength()) + 50;
    const monster_kind *form = form_kind();
    const monster_kind *steed = steed_kind();
    if (hero_polymorphed() && form) {
        // Other forms scale the base. A weightless form uses half its size number, so size 2 keeps
        // it unchanged. The rest scale by weight against 1450, except that a strong form no
        // heavier than that keeps the full base.
        if (form->mclass == mclass_nymph) c = max_capacity;
        else if (form->weight == 0) c = c * form->size / 2;
        else if (!kind_has2(form, mf2::strong) || form->weight > human_weight) c = c * form->weight / human_weight;
    }
    bool floating = hero_polymorphed() && form && form->mclass == mclass_eye;
    // Any of these gives the full 1000 outright, so wounded legs cost nothing here.
    if (hero_levitating() || floating || on_air_level() || (steed && kind_has2(steed, mf2::strong))) {
        c = max_capacity;
    } else {
        // Capped before the leg penalties, so a base of 1200 with both legs wounded ends at 800,
        // not 1000.
        if (c > max_capacity) c = max_capacity;
        bool flies = hero_flying() || (hero_polymorphed() && form && kind_has1(form, mf1::flies)) ||
                     (steed && kind_has1(steed, mf1::flies));
        if (!flies && has_property(prop_wounded_legs)) {
            // For this property the ring bits of the extrinsic word tell which leg is hurt, and
            // each costs 100.
            uint32_t sides = hero.properties[prop_wounded_legs].extrinsic;
            if (sides & worn_bit_left_ring) c -= wounded_leg_penalty;
            if (sides & worn_bit_right_ring) c -= wounded_leg_penalty;
        }
    }
    return c < 0 ? 0 : c;
}

int excess_inventory_weight() {
    long weight = 0;
    // hero.gold is weighed here only when the chain does not begin with a coin object, whose
    // weight the loop below would add. 100 coins weigh 1, rounded: 49 weigh nothing, 50 weigh 1
    // and 150 weigh 2.
    if (!(invent && invent->object_class == coin_class)) weight += (hero.gold + 50L) / 100;
    const monster_kind *form = form_kind();
    // A form that throws boulders carries them without weight.
    bool throws_boulders = form && kind_has2(form, mf2::throws_boulders);
    for (const object *o = invent; o; o = o->next)
        if (!(o->kind == kind_boulder && throws_boulders)) weight += o->weight;
    cached_capacity = carry_capacity();
    return static_cast<int>(weight - cached_capacity);
}

int encumbrance_level(int extra) {
    long e = static_cast<long>(excess_inventory_weight()) + extra;
    if (e <= 0) return load_unencumbered;
    // Any excess over a capacity of 0 or 1 is the highest class, which also keeps the division
    // below from dividing by zero.
    if (cached_capacity <= 1) return load_overloaded;
    // One class for each half capacity of excess. At a capacity of 800 an excess of 200 gives 1,
    // 400 gives 2 and 1600 gives 5, the highest class.
    long level = 2 * e / cached_capacity + 1;
    return level > load_overloaded ? load_overloaded : static_cast<int>(level);
}

int current_encumbrance() { return encumbrance_level(0); }

int weight_beyond_limit() {
    // Called first because it refreshes the cached capacity subtracted on the next line.
    int excess = excess_inventory_weight();
    return excess - 2 * cached_capacity;
}

bool refuse_if_overloaded(const char *message) {
    // True tells the caller to give up the action, the player having already been told why.
    if (current_encumbrance() < load_overtaxed) return false;
    if (message) show_message("%s", message);
    else msg_you_cant("do that while carrying so much stuff.");
    return true;
}

int inventory_count() {
    int n = 0;
    for (const object *o = invent; o; o = o->next) ++n;
    return n;
}
