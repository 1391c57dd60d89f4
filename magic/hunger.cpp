// Hunger: the nutrition counter every turn spends and eating raises, the
// hunger state it decides with the messages, Strength and interruptions of
// crossing a boundary, fainting and starving at the bottom, the full warning
// and choking at the top, and vomiting.
//
// A meal changes the state silently bite by bite; the state the hero had
// when it began is kept aside, so that the messages once the meal is over
// compare with the state before it.

#include <cstdio>

#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/status.h"
#include "core/turn_cycle.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/artifacts.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "storage/game_end.h"

// Spends and raises one nutrition counter and turns it into a hunger state. Turn costs, one-off
// spending and eating change the counter first, then pass through update_hunger_state, which
// compares the new state with hero.hunger_state before storing it. During a meal it stores the
// state silently and keeps the earlier one in these variables; the first update outside the meal
// puts that one back for the comparison. Choking can re-enter the same path, since vomiting spends
// nutrition.
bool keep_hunger_state = false;
bool hunger_state_saved = false;
int32_t saved_hunger_state = hunger_not_hungry;

void reset_meal_hunger_state() {
    keep_hunger_state = false;
    hunger_state_saved = false;
    saved_hunger_state = hunger_not_hungry;
}

namespace {

// A ring that costs nutrition: one whose kind has no enchantment, or a
// chargeable one that is not +0.
bool ring_costs(const object *ring) {
    return ring && (ring->enchantment != 0 || !(object_kinds[ring->kind].flags & kf_charged));
}

// Regeneration uses food unless it comes only from an artifact.
bool regeneration_costs() {
    // An intrinsic source costs food whatever else is worn. Otherwise the artifact bit is masked
    // out, and a weapon bit left alone is free when the wielded weapon is an artifact; another
    // worn source beside it brings the cost back.
    const hero_property &r = hero.properties[prop_regeneration];
    if (r.intrinsic) return true;
    uint32_t others = r.extrinsic & ~worn_bit_artifact;
    if (!others) return false;
    return !(others == worn_bit_weapon && worn_weapon && worn_weapon->artifact);
}

bool conflict_costs() {
    const hero_property &c = hero.properties[prop_conflict];
    return c.intrinsic || (c.extrinsic & ~worn_bit_invoked_artifact);
}

bool in_a_meal() { return meal_step_running() || keep_hunger_state; }

void starve(const char *cause, const char *message) {
    msg_you("%s", message);
    std::snprintf(killer_text, sizeof killer_text, "%s", cause);
    killer_format = 1;
    end_game(cause_starved);
}

// Entering a state other than hungry or weak prints nothing here. Turn costs take at most 4
// points, so crossing 150 that way lands on 147 to 150, above 144, and reads as a beginning; a
// larger drop gets the plain wording. The 44 works the same way below 50.
void hunger_message(int state, bool growing) {
    bool tripping = hero_hallucinating();
    if (state == hunger_hungry) {
        if (tripping) msg_you(growing ? "are getting the munchies." : "now have a lesser case of the munchies.");
        else if (!growing) msg_you("only feel hungry now.");
        else msg_you(hero.nutrition > 144 ? "are beginning to feel hungry." : "feel hungry.");
    } else if (state == hunger_weak) {
        if (tripping) {
            show_message(growing ? "The munchies are interfering with your motor capabilities."
                                 : "You still have the munchies.");
        } else if (!growing) {
            msg_you("feel weak now.");
        } else if (hero_role_is(role_wizard) || hero_role_is(role_valkyrie) ||
                   hero_race.monster_kind == race_table[race_elf].monster_kind) {
            show_message("%s needs food, badly!",
                         hero_role_is(role_wizard) ? "Wizard" : hero_role_is(role_valkyrie) ? "Valkyrie" : "Elf");
        } else {
            msg_you(hero.nutrition > 44 ? "are beginning to feel weak." : "feel weak.");
        }
    }
}

}  // namespace

void reset_nutrition() {
    // 900 lies within 151 to 1000, so the state set directly below agrees with the thresholds of
    // update_hunger_state.
    hero.nutrition = 900;
    hero.hunger_state = hunger_not_hungry;
    gflags.status_redraw = true;
}

bool hero_is_fainted() { return hero.hunger_state == hunger_fainted; }

// Lowering the multi-turn count cannot end helplessness, so the faint is
// ended as any helplessness ends: the wake-up text and end_fainting.
void wake_from_faint() {
    if (hero_is_fainted() && multi_turns < 0) resume_movement(nullptr);
}

int end_fainting() {
    restore_hearing();
    // Lowers a fainted hero to fainting but leaves a milder state alone, so food gained meanwhile
    // is not undone.
    if (hero.hunger_state > hunger_fainting) hero.hunger_state = hunger_fainting;
    halt_occupation();
    gflags.status_redraw = true;
    return 0;
}

void hunger_per_turn() {
    if (hero_invulnerable()) return;
    const monster_kind *form = hero_monster.kind;
    bool eats = form && kind_has1(form, mf1::carnivore | mf1::herbivore);
    // The basic cost falls to one turn in 10 on average while sleep_start_turn is set. Slow
    // digestion or a form that eats neither meat nor plants removes it, but the extra costs below
    // still apply.
    if ((hero.sleep_start_turn == 0 || rand_below(10) == 0) && eats && !property_words_set(prop_slow_digestion))
        --hero.nutrition;
    if (turn_count % 2) {
        if (regeneration_costs()) --hero.nutrition;
        if (current_encumbrance() > 1) --hero.nutrition;
    } else {
        if (property_words_set(prop_hunger)) --hero.nutrition;
        if (conflict_costs()) --hero.nutrition;
        // Each of these costs one point in 20 turns, and the different remainders keep two from
        // falling on the same turn. All four are even, as this branch needs: turn 48 leaves 8 and
        // charges the amulet.
        switch (turn_count % 20) {
            case 4: if (ring_costs(worn_left_ring)) --hero.nutrition; break;
            case 8: if (worn_amulet) --hero.nutrition; break;
            case 12: if (ring_costs(worn_right_ring)) --hero.nutrition; break;
            case 16: if (hero.carried_specials & carry_amulet) --hero.nutrition; break;
            default: break;
        }
    }
    update_hunger_state(true);
}

void use_nutrition(int amount) {
    hero.nutrition -= amount;
    update_hunger_state(true);
}

void update_hunger_state(bool growing) {
    // The bounds belong to the hungrier side: 1000 is not hungry, 150 hungry, 50 weak and 0
    // fainting.
    int state = hero.nutrition > 1000 ? hunger_satiated
                : hero.nutrition > 150 ? hunger_not_hungry
                : hero.nutrition > 50  ? hunger_hungry
                : hero.nutrition > 0   ? hunger_weak
                                       : hunger_fainting;
    if (in_a_meal()) {
        // The first bite saves the state; later bites must not overwrite it, or the comparison
        // after the meal would miss the change. The early return also keeps fainting and Strength
        // changes out of a meal.
        if (!hunger_state_saved) {
            saved_hunger_state = hero.hunger_state;
            hunger_state_saved = true;
        }
        hero.hunger_state = state;
        return;
    }
    if (hunger_state_saved) {
        hero.hunger_state = saved_hunger_state;
        hunger_state_saved = false;
    }

    if (state == hunger_fainting) {
        if (hero_is_fainted()) state = hunger_fainted;
        // Coming from weak or better always passes this test. After that the chance grows with the
        // deficit: at 0 the bound is 20, giving 1 in 20; at -100 it is 30, giving 11 in 30.
        if (hero.hunger_state <= hunger_weak || rand_below(20 - hero.nutrition / 10) >= 19) {
            // A hero who is already helpless is not put into a second faint, which would replace
            // the running count and its wake-up action.
            if (!hero_is_fainted() && multi_turns >= 0) {
                halt_occupation();
                msg_you("faint from lack of food.");
                gflags.sound = false;
                // The faint lengthens with hunger: 10 turns at nutrition 0, 20 at -100.
                set_multi_count(hero.nutrition / 10 - 10);
                wake_message = "You regain consciousness.";
                after_helpless_action = [] { end_fainting(); };
                state = hunger_fainted;
            }
        } else if (hero.nutrition < -(200 + 20 * effective_attribute(attr_con))) {
            hero.hunger_state = hunger_starved;
            gflags.status_redraw = true;
            update_status_lines();
            starve("starvation", "die from starvation.");
            return;
        }
    }
    if (state == hero.hunger_state) return;

    // Strength moves only on crossing the weak boundary, so going from weak to fainting costs
    // nothing more. This needs the old state, hence it comes before the assignment below.
    if (state >= hunger_weak && hero.hunger_state < hunger_weak) lose_strength(1);
    else if (state < hunger_weak && hero.hunger_state >= hunger_weak) lose_strength(-1);

    hunger_message(state, growing);
    // Eating and opening a tin are spared, since they are what relieves the hunger.
    if ((state == hunger_hungry || state == hunger_weak) && growing && current_occupation &&
        !meal_step_running() && !tin_being_opened())
        halt_occupation();

    hero.hunger_state = state;
    gflags.status_redraw = true;
    update_status_lines();
    if (current_hit_points() < 1) starve("exhaustion", "die from hunger and exhaustion.");
}

void add_nutrition(int amount) {
    bool meal = in_a_meal();
    meal_view current = current_meal_view();
    hero.nutrition += amount;
    if (hero.nutrition >= 2000) {
        // Within a meal, reaching 2000 chokes only if the meal began satiated; outside one,
        // choke_on_food is always asked.
        if (!meal || current.can_choke) {
            if (meal) {
                choke_on_food(current.piece);
                reset_meal();
            } else {
                choke_on_food(tin_being_opened());
            }
        }
    } else if (hero.nutrition >= 1500 && !(current.eating && current.full_warned)) {
        show_message("You're having a hard time getting all of it down.");
        wake_message = "You're finally finished.";
        if (current.eating) {
            note_meal_full_warning();
            // A one-turn meal is not worth asking about. The warning is already noted, so
            // answering no lets the meal go on without being asked again.
            if (current.can_choke && current.turns_needed > 1 && ask_choice("Stop eating?", "yn", 'y') == 'y') {
                reset_meal();
                wake_message = nullptr;
            }
        } else {
            // Outside a meal there is nothing to stop, so the hero is helpless for two turns
            // instead.
            multi_turns = -2;
        }
    }
    update_hunger_state(false);
}

void choke_on_food(object *food) {
    bool strangling_amulet = food && food->kind == kind_amulet_of_strangulation;
    // add_nutrition updates the state last, so this is still the state before the latest amount. A
    // hero at 900 who gains 1200 at once reaches 2100 but is not yet satiated, and returns here.
    if (hero.hunger_state != hunger_satiated) {
        if (!strangling_amulet) return;
    } else if (hero_role_is(role_knight) && hero.alignment_type == 1) {
        change_alignment_record(-1);
        msg_you_feel("like a glutton!");
    }
    record_exercise(attr_con, false);

    bool breathless = hero_monster.kind && kind_has1(hero_monster.kind, mf1::breathless);
    // Not needing to breathe always saves the hero; otherwise the chance is 1 in 20, and none
    // while being strangled.
    if (property_words_set(prop_magical_breathing) || breathless || (!property_words_set(prop_strangled) && rand_below(20) == 0)) {
        if (strangling_amulet) {
            msg_you("choke, but recover your composure.");
        } else {
            msg_you("stuff yourself and then vomit voluminously.");
            // From exactly 2000 this leaves 1000, which is no longer satiated.
            use_nutrition(1000);
            wake_message = nullptr;
            hero_vomits();
        }
        return;
    }

    if (food) {
        msg_you("choke over your %s.", food_word(food));
        if (food->object_class == coin_class) {
            std::snprintf(killer_text, sizeof killer_text, "%s", "a very rich meal");
            killer_format = 1;
        } else {
            // Format 0 goes with bare names such as "quick snack"; texts that carry their own
            // article, or need none, use 1.
            killer_format = 0;
            std::snprintf(killer_text, sizeof killer_text, "%s", meal_name(food, false));
            if (food->kind == kind_corpse && valid_kind_number(food->corpse_kind) &&
                kind_is_unique(kind_of(food->corpse_kind))) {
                // A unique monster's corpse gets "the " unless its kind has a proper name. The
                // kind number is checked first, before kind_of looks it up.
                bool personal = kind_has2(kind_of(food->corpse_kind), mf2::proper_name);
                std::snprintf(killer_text, sizeof killer_text, "%s%s", personal ? "" : "the ", meal_name(food, false));
                killer_format = 1;
            }
        }
    } else {
        msg_you("choke over it.");
        std::snprintf(killer_text, sizeof killer_text, "%s", "quick snack");
        killer_format = 0;
    }
    msg_you("die...");
    end_game(cause_choked);
}

void hero_vomits() {
    // A timeout of 0 cures the food poisoning named here and no other kind of sickness.
    set_sickness(0, nullptr, true, sick_food_poisoning);
    set_multi_count(-2);
}

void restore_hearing() { gflags.sound = true; }
