// Attributes: changes and their messages, the effective value, exercise,
// timed changes, the start-of-game roll and the reshuffle; luck and the
// alignment record; and the intrinsics of experience levels.

#include "core/attributes.h"

#include <cstdlib>

#include "combat/combat.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"

// Turn from which periodic_attribute_check may turn stored exercise into attribute changes. Until
// then exercise merely accumulates. The check pushes the value on by 800 to 999 turns when it
// runs, and reset_exercise_timer can move it too.
int32_t next_exercise_check = 600;
void reset_exercise_check() { next_exercise_check = 600; }

namespace {

// Words of the change messages, by attribute: {increase, decrease}.
// Str Int Wis Dex Con Cha
constexpr const char *change_words[attribute_count][2] = {
    {"strong", "weak"}, {"smart", "stupid"}, {"wise", "foolish"},
    {"agile", "clumsy"}, {"tough", "fragile"}, {"charismatic", "repulsive"},
};

// What the periodic check says when exercise changed an attribute: {up, down}.
constexpr const char *exercise_words[attribute_count][2] = {
    {"must have been exercising.", "must have been abusing your body."},
    {nullptr, nullptr},
    {"must have been very observant.", "haven't been paying attention."},
    {"must have been working on your reflexes.", "haven't been working on reflexes lately."},
    {"must be leading a healthy life-style.", "haven't been watching your health."},
    {nullptr, nullptr},
};

// Strength counts on its own scale: 18 is followed by 19 to 118 for 18/01 to 18/100, and 125
// stands for 25. Other attributes stop at 25, so strength needs separate handling wherever a value
// is clamped or compared.
constexpr int strength_cap = 125;  // 25
constexpr int strength_18_100 = 118;
constexpr int dunce_value = 6;
constexpr int nymph_charisma = 18;

// One intrinsic gained at an experience level.
struct level_ability {
    // Compared with the old and new experience level in apply_ability_table. The entry takes
    // effect when a level change crosses this number, in either direction.
    int8_t level;
    int8_t property;  // prop_none ends a table
    const char *gain;  // "" for no message
    // When this is empty but gain is not, the loss message is built from the gain word: losing
    // "stealthy" prints "less stealthy!". With both empty the loss is silent.
    const char *loss;
};

// level property                         gain text       loss text
constexpr level_ability archeologist_abilities[] = {
    {1, prop_fast, "", ""},
    {1, prop_stealth, "", ""},
    {10, prop_searching, "perceptive", ""},
    {0, prop_none, "", ""},
};
constexpr level_ability barbarian_abilities[] = {
    {1, prop_poison_resistance, "", ""},
    {7, prop_fast, "quick", "slow"},
    {15, prop_stealth, "stealthy", ""},
    {0, prop_none, "", ""},
};
constexpr level_ability caveman_abilities[] = {
    {7, prop_fast, "quick", "slow"},
    {15, prop_warning, "sensitive", ""},
    {0, prop_none, "", ""},
};
constexpr level_ability healer_abilities[] = {
    {1, prop_poison_resistance, "", ""},
    {15, prop_warning, "sensitive", ""},
    {0, prop_none, "", ""},
};
constexpr level_ability knight_abilities[] = {
    {7, prop_fast, "quick", "slow"},
    {0, prop_none, "", ""},
};
constexpr level_ability monk_abilities[] = {
    {1, prop_fast, "", ""},
    {1, prop_sleep_resistance, "", ""},
    {1, prop_see_invisible, "", ""},
    {3, prop_poison_resistance, "healthy", ""},
    {5, prop_stealth, "stealthy", ""},
    {7, prop_warning, "sensitive", ""},
    {9, prop_searching, "perceptive", "unaware"},
    {11, prop_fire_resistance, "cool", "warmer"},
    {13, prop_cold_resistance, "warm", "cooler"},
    {15, prop_shock_resistance, "insulated", "conductive"},
    {17, prop_teleport_control, "controlled", "uncontrolled"},
    {0, prop_none, "", ""},
};
constexpr level_ability priest_abilities[] = {
    {15, prop_warning, "sensitive", ""},
    {20, prop_fire_resistance, "cool", "warmer"},
    {0, prop_none, "", ""},
};
constexpr level_ability ranger_abilities[] = {
    {1, prop_searching, "", ""},
    {7, prop_stealth, "stealthy", ""},
    {15, prop_see_invisible, "", ""},
    {0, prop_none, "", ""},
};
constexpr level_ability rogue_abilities[] = {
    {1, prop_stealth, "", ""},
    {10, prop_searching, "perceptive", ""},
    {0, prop_none, "", ""},
};
constexpr level_ability samurai_abilities[] = {
    {1, prop_fast, "", ""},
    {15, prop_stealth, "stealthy", ""},
    {0, prop_none, "", ""},
};
constexpr level_ability tourist_abilities[] = {
    {10, prop_searching, "perceptive", ""},
    {20, prop_poison_resistance, "hardy", ""},
    {0, prop_none, "", ""},
};
constexpr level_ability valkyrie_abilities[] = {
    {1, prop_cold_resistance, "", ""},
    {1, prop_stealth, "", ""},
    {7, prop_fast, "quick", "slow"},
    {0, prop_none, "", ""},
};
constexpr level_ability wizard_abilities[] = {
    {15, prop_warning, "sensitive", ""},
    {17, prop_teleport_control, "controlled", "uncontrolled"},
    {0, prop_none, "", ""},
};
// A hero whose role already gave sleep resistance, as the monk table does at level 1, gets the
// race bit at level 4 without the "awake" message, because another source was present.
constexpr level_ability elf_abilities[] = {
    {4, prop_sleep_resistance, "awake", "tired"},
    {0, prop_none, "", ""},
};
constexpr level_ability orc_abilities[] = {
    {1, prop_poison_resistance, "", ""},
    {0, prop_none, "", ""},
};

// In role-table order.
constexpr const level_ability *role_abilities[role_count] = {
    archeologist_abilities, barbarian_abilities, caveman_abilities, healer_abilities, knight_abilities,
    monk_abilities,         priest_abilities,    rogue_abilities,   ranger_abilities, samurai_abilities,
    tourist_abilities,      valkyrie_abilities,  wizard_abilities,
};

// The lasting sources of an intrinsic. The same word also carries a timeout, so code asking
// whether a property is held for good must mask with these bits instead of testing the word for
// nonzero.
constexpr uint32_t source_bits = from_role_level | from_race_level | from_outside;

// The hero's current form's row, or null when the form is no kind.
const monster_kind *form_kind() {
    return valid_kind_number(hero.polyform_kind) ? kind_of(hero.polyform_kind) : nullptr;
}

// Carrying the item is not enough: its worn mask must include the slot.
bool worn_in_slot(int kind, uint32_t slot) {
    for (const object *o = invent; o; o = o->next)
        if (o->kind == kind && (o->worn_mask & slot)) return true;
    return false;
}

int race_minimum(int a) { return hero_race.attr_min[a]; }

int clamp_int(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The first attribute whose cumulative share of the role's distribution
// reaches the draw.
int draw_attribute() {
    int r = rand_below(100);
    for (int i = 0; i < attribute_count; ++i) {
        r -= hero_role.attr_dist[i];
        if (r <= 0) return i;
    }
    return attribute_count - 1;
}

void set_current_and_max(int a, int current, int maximum) {
    hero.attributes.attr_current[a] = static_cast<int8_t>(current);
    hero.attributes.attr_max[a] = static_cast<int8_t>(maximum);
}

void abuse(int a) { record_exercise(a, false); }
void use(int a) { record_exercise(a, true); }

// Handles both directions in one pass. Going from 6 to 7 grants a level 7 entry, since 6 < 7 <= 7;
// going from 7 to 6 removes it; equal levels match neither branch. The source says whose bit is
// set or cleared, so role and race can grant the same property without one removing the other's.
void apply_ability_table(const level_ability *table, uint32_t source, int old_level, int new_level) {
    for (const level_ability *e = table; e->property != prop_none; ++e) {
        uint32_t &word = hero.properties[e->property].intrinsic;
        // Kept from before the change, both to see whether another source already gave the
        // property and to tell later whether the word changed at all.
        uint32_t before = word;
        if (old_level < e->level && e->level <= new_level) {
            word |= source;
            // Level 1 entries also receive the outside bit. The loss branch clears just the source
            // bit, so these properties survive a drop below level 1 and no loss message appears.
            if (e->level == 1) word |= from_outside;
            if (!(before & (source_bits & ~source)) && *e->gain) msg_you_feel("%s!", e->gain);
        } else if (new_level < e->level && e->level <= old_level) {
            word &= ~source;
            // The loss is announced when no lasting source remains. A timeout still running in the
            // word does not suppress the message.
            if (!(word & source_bits)) {
                if (*e->loss) msg_you_feel("%s!", e->loss);
                else if (*e->gain) msg_you_feel("less %s!", e->gain);
            }
        } else {
            continue;
        }
        // These two properties affect which monsters the hero perceives, so the map must be
        // redrawn once the bits differ.
        if ((e->property == prop_see_invisible || e->property == prop_warning) && word != before)
            redisplay_monsters();
    }
}

}  // namespace

// Ceiling for raising the attribute. A strong form replaces the race's strength maximum with 118
// instead of taking the larger of the two, so the ceiling can change as the hero changes form.
int attribute_limit(int a) {
    if (a == attr_str && hero_polymorphed()) {
        const monster_kind *form = form_kind();
        if (form && kind_has2(form, mf2::strong)) return strength_18_100;
    }
    return hero_race.attr_max[a];
}

// Adds the stored value, bonus and temporary change, then applies worn items and form. The stored
// value is left alone, so these effects vanish with their cause. Results lie in 3 to 25, or 3 to
// 125 for strength; an index out of range gives 0.
int effective_attribute(int a) {
    if (a < 0 || a >= attribute_count) return 0;
    const attribute_block &b = hero.attributes;
    int v = b.attr_current[a] + b.attr_bonus[a] + b.attr_temp[a];
    if (a == attr_str) {
        if (v >= strength_cap || worn_in_slot(kind_gauntlets_of_power, worn_bit_gloves)) return strength_cap;
        return v < 3 ? 3 : v;
    }
    // Returned before the clamp, so the cap fixes the value at 6 whether the sum is higher or
    // lower.
    if ((a == attr_int || a == attr_wis) && worn_in_slot(kind_dunce_cap, worn_bit_helmet)) return dunce_value;
    if (a == attr_cha) {
        const monster_kind *form = form_kind();
        // A floor, not a fixed value: charisma 12 becomes 18 in these forms, while 20 stays 20.
        if (form && (form->mclass == mclass_nymph || hero.polyform_kind == mk_succubus ||
                     hero.polyform_kind == mk_incubus) && v < nymph_charisma)
            v = nymph_charisma;
    }
    return clamp_int(v, 3, 25);
}

// Squeezes the strength scale into 3 to 25. Values 19 to 49 give 19, 50 to 99 give 20, and 100 to
// 121 give 21; so 118 becomes 19 + 2 = 21. From 122 on, subtracting 100 gives 22 to 25.
int condensed_strength() {
    int s = effective_attribute(attr_str);
    if (s <= 18) return s;
    if (s <= 121) return 19 + s / 50;
    return s - 100;
}

// Changes the stored value by n and returns whether the change was accepted. With how at 0 both
// refusals and results are reported, a negative how reports results alone, and a positive how
// prints neither. Fixed abilities or a worn dunce cap (for Int and Wis) block the change before
// anything is written.
bool change_attribute(int a, int n, int how) {
    if (a < 0 || a >= attribute_count) return false;
    if (hero.properties[prop_fixed_abilities].extrinsic || n == 0) return false;
    if ((a == attr_int || a == attr_wis) && worn_in_slot(kind_dunce_cap, worn_bit_helmet)) {
        if (how == 0) msg_your("cap constricts briefly, then relaxes again.");
        return false;
    }
    attribute_block &b = hero.attributes;
    int current = b.attr_current[a];
    int maximum = b.attr_max[a];
    if (n > 0) {
        int limit = attribute_limit(a);
        if (limit <= maximum && effective_attribute(a) >= maximum) {
            if (how == 0 && gflags.verbose) show_message("You're already as %s as you can get.", change_words[a][0]);
            // The pair is written even though the call returns false: both are set to the limit,
            // which pulls down a maximum lying above it.
            set_current_and_max(a, limit, limit);
            return false;
        }
        current += n;
        // A gain first refills the gap up to the maximum, and only the excess raises the maximum.
        // From 16 of 17 with n = 3 and limit 18, the excess is 2, the maximum is capped at 18 and
        // current becomes 18. From here n holds the excess and just shapes the message.
        if (current > maximum) {
            int excess = current - maximum;
            maximum += excess;
            if (maximum > limit) maximum = limit;
            current = maximum;
            n = excess;
        }
    } else {
        int minimum = race_minimum(a);
        if (current <= minimum) {
            if (how == 0 && gflags.verbose) show_message("You're already as %s as you can get.", change_words[a][1]);
            set_current_and_max(a, minimum, maximum);
            return false;
        }
        current += n;
        // A loss beyond the race minimum comes off the maximum instead. With current 5, minimum 3
        // and n = -4, current would be 1, so it stays at 3, the maximum drops by 2 and n becomes
        // -2. The maximum does not sink below the minimum either.
        if (current < minimum) {
            int d = minimum - current;
            current = minimum;
            maximum -= d;
            if (maximum < minimum) maximum = minimum;
            n = -d;
        }
    }
    set_current_and_max(a, current, maximum);
    // Uses the adjusted n, so a gain of 3 that exceeded the maximum by 1 is reported without
    // "very".
    if (how <= 0) msg_you_feel("%s%s!", (n > 1 || n < -1) ? "very " : "", change_words[a][n > 0 ? 0 : 1]);
    gflags.status_redraw = true;
    if (turn_count > 1 && (a == attr_str || a == attr_con)) report_encumbrance_change();
    return true;
}

// An n of 0 asks for a random amount: below 18, usually 1 but one time in four 1 to 6; from 18 to
// 102, 1 to 10; above that, 1. A cursed source turns the gain into a loss of the same size. The
// source may be null, and change_attribute prints nothing.
void gain_strength(const object *source, int n) {
    if (n == 0) {
        int strength = hero.attributes.attr_current[attr_str];
        if (strength < 18) n = rand_below(4) ? 1 : roll_die(6);
        else if (strength < 103) n = roll_die(10);
        else n = 1;
    }
    if (source && source->cursed) n = -n;
    change_attribute(attr_str, n, 1);
}

void lose_strength(int n) {
    // Points that would take strength below 3 are paid in hit points, 6 each from both current and
    // maximum. Strength 5 losing 4 costs 12 hit points and then 2 strength. A polymorphed hero
    // pays from the form's hit points.
    while (hero.attributes.attr_current[attr_str] - n < 3) {
        --n;
        if (hero_polymorphed()) {
            hero.polyform_hp -= 6;
            hero.polyform_hp_max -= 6;
        } else {
            hero.hp -= 6;
            hero.hp_max -= 6;
        }
        gflags.status_redraw = true;
    }
    change_attribute(attr_str, -n, 1);
}

void adjust_luck(int change) { hero.luck = static_cast<int8_t>(clamp_int(hero.luck + change, -10, 10)); }

// Weighs stacks by quantity, so two blessed items outweigh one cursed. Uncursed, unblessed items
// count for nothing unless the caller asks for them.
int luck_item_sign(bool count_uncursed) {
    long sum = 0;
    for (const object *o = invent; o; o = o->next) {
        if (!carries_luck(o)) continue;
        if (o->cursed) sum -= o->quantity;
        else if (o->blessed || count_uncursed) sum += o->quantity;
    }
    return sum < 0 ? -1 : sum > 0 ? 1 : 0;
}

void recompute_extra_luck() {
    int s = luck_item_sign(true);
    // A balance of 0 has two meanings, which the luckstone test separates: with no luckstone the
    // extra luck is 0, but a luckstone whose effect is cancelled out by another item still yields
    // +3.
    if (s == 0 && !carried_object_of_kind(kind_luckstone)) hero.extra_luck = 0;
    else hero.extra_luck = s < 0 ? -3 : 3;
}

int32_t change_alignment_record(int32_t n) {
    // Added in 64 bits so the sum cannot overflow before it is limited.
    int64_t record = hero.alignment_record;
    if (n < 0) {
        record += n;
        if (record < INT32_MIN) record = INT32_MIN;
    } else if (n > 0) {
        // Gains are capped by a bound that grows with the game: 10 at the start, 20 at turn 2000.
        // Losses have no such bound.
        int64_t bound = turn_count / 200 + 10;
        record += n;
        if (record > bound) record = bound;
    }
    hero.alignment_record = static_cast<int32_t>(record);
    return hero.alignment_record;
}

void record_exercise(int a, bool used) {
    if (a < 0 || a >= attribute_count || a == attr_int || a == attr_cha) return;
    if (hero_polymorphed() && a != attr_wis) return;
    int8_t &exercise = hero.attributes.attr_exercise[a];
    // At 50 or -50 the counter stops moving here in both directions, until the periodic check
    // halves or clears it. This also keeps it well inside int8_t.
    if (std::abs(exercise) < 50) {
        if (used) {
            // The higher the attribute, the rarer the gain: at 10 the draws 11 to 18 succeed, 8 of
            // 19, and from 18 upward none do. Abuse instead counts half the time, whatever the
            // value.
            if (rand_below(19) > effective_attribute(a)) ++exercise;
        } else {
            exercise = static_cast<int8_t>(exercise - rand_below(2));
        }
    }
    if (turn_count > 0 && (a == attr_str || a == attr_con)) report_encumbrance_change();
}

// Samples the hero's condition: hunger and load on turns divisible by 10, ongoing properties on
// turns divisible by 5. One call can both use and abuse the same attribute.
void exercise_from_state() {
    bool monk = hero_role_is(role_monk);
    if (turn_count % 10 == 0) {
        int nutrition = hero.nutrition;
        if (nutrition > 1000) {
            abuse(attr_dex);
            if (monk) abuse(attr_wis);
        } else if (nutrition > 150) {
            use(attr_con);
        } else if (nutrition > 50) {
            // neither use nor abuse
        } else if (nutrition > 0) {
            abuse(attr_str);
            if (monk) use(attr_wis);
        } else {
            abuse(attr_con);
        }
        switch (current_encumbrance()) {
            case load_stressed: use(attr_str); break;
            case load_strained:
                use(attr_str);
                abuse(attr_dex);
                break;
            case load_overtaxed:
                abuse(attr_dex);
                abuse(attr_con);
                break;
            default: break;
        }
    }
    if (turn_count % 5 == 0) {
        const hero_property *p = hero.properties;
        if ((p[prop_clairvoyant].intrinsic & (timeout_mask | source_bits)) && p[prop_clairvoyant].blocked == 0)
            use(attr_wis);
        if (p[prop_regeneration].intrinsic) use(attr_str);
        if (p[prop_sick].intrinsic || p[prop_vomiting].intrinsic) abuse(attr_con);
        // Hallucination held off by resistance does not harm wisdom, nor does it in a form that
        // itself has the hallucination damage type.
        bool hallucination_counts = p[prop_hallucination].intrinsic && p[prop_hallucination_resistance].extrinsic == 0;
        if (hallucination_counts && hero_polymorphed()) {
            const monster_kind *form = form_kind();
            if (form && has_damage_type(form, damage_hallucinate)) hallucination_counts = false;
        }
        if (p[prop_confused].intrinsic || hallucination_counts) abuse(attr_wis);
        if ((has_property(prop_wounded_legs) && !hero.steed) || has_property(prop_fumbling) ||
            has_property(prop_stunned))
            abuse(attr_dex);
    }
}

void periodic_attribute_check() {
    exercise_from_state();
    // If the hero is in the middle of a multi-turn action when the check falls due, the due turn
    // stays put and a later call performs it.
    if (turn_count < next_exercise_check || multi_turns != 0) return;
    attribute_block &b = hero.attributes;
    for (int a = 0; a < attribute_count; ++a) {
        int exercise = b.attr_exercise[a];
        if (b.attr_current[a] < 18 && exercise != 0 && a != attr_int && a != attr_cha) {
            int r = rand_below(50);
            // Wisdom converts more readily than the others. Exercise 30 gives t = 20 for strength,
            // so 21 of 50 draws pass, but t = 30 for wisdom, so 31 pass. Even exercise 1 leaves
            // one chance in 50, since the test includes 0.
            int t = a == attr_wis ? std::abs(exercise) : std::abs(exercise * 2 / 3);
            if (r <= t) {
                int direction = exercise > 0 ? 1 : -1;
                // The counter is cleared and the reason given only if the change was accepted; a
                // refusal leaves the exercise to be halved below. Int and Cha were excluded above,
                // so their null entries in exercise_words are not reached.
                if (change_attribute(a, direction, -1)) {
                    b.attr_exercise[a] = 0;
                    msg_you("%s", exercise_words[a][direction > 0 ? 0 : 1]);
                }
            }
        }
        b.attr_exercise[a] = static_cast<int8_t>(b.attr_exercise[a] / 2);
    }
    // Counted from the previous due turn, not the current one, so a delayed check does not shift
    // the schedule.
    next_exercise_check += 800 + rand_below(200);
}

// Puts the next check 800 to 849 turns ahead. Up to turn 600 the existing schedule is left as it
// is.
void reset_exercise_timer() {
    if (turn_count > 600) next_exercise_check = static_cast<int32_t>(turn_count + 800 + rand_below(50));
}

void expire_temporary_attributes() {
    attribute_block &b = hero.attributes;
    for (int a = 0; a < attribute_count; ++a) {
        // A temporary change with a timer of 0 is not counted down and stays as it is.
        if (b.attr_temp[a] == 0 || b.attr_temp_timer[a] == 0) continue;
        if (--b.attr_temp_timer[a] != 0) continue;
        // Moves one point toward zero, from either sign, instead of dropping the whole change.
        // While some remains the timer restarts at 100 / Con: 10 calls at constitution 10, 33 at
        // 3. effective_attribute returns at least 3 here, so the division is sound and the result
        // fits int8_t.
        b.attr_temp[a] = static_cast<int8_t>(b.attr_temp[a] > 0 ? b.attr_temp[a] - 1 : b.attr_temp[a] + 1);
        if (b.attr_temp[a] != 0) b.attr_temp_timer[a] = static_cast<int8_t>(100 / effective_attribute(attr_con));
    }
    report_encumbrance_change();
}

// Takes points as the wanted total of the attributes. The role's base values are subtracted first;
// a total of 75 with bases adding up to 60 leaves 15 to hand out one at a time by weighted draw. A
// negative remainder is taken away the same way.
void init_attributes(int points) {
    attribute_block &b = hero.attributes;
    for (int a = 0; a < attribute_count; ++a) {
        set_current_and_max(a, hero_role.attr_base[a], hero_role.attr_base[a]);
        b.attr_temp[a] = b.attr_temp_timer[a] = 0;
        points -= hero_role.attr_base[a];
    }
    // Stops after 100 draws in a row that hit attributes already at their limit. Without that
    // count the loop could run forever once the drawn attributes are full; points left over are
    // dropped.
    for (int failures = 0; points > 0 && failures < 100;) {
        int a = draw_attribute();
        if (b.attr_current[a] < attribute_limit(a)) {
            set_current_and_max(a, b.attr_current[a] + 1, b.attr_max[a] + 1);
            --points;
            failures = 0;
        } else {
            ++failures;
        }
    }
    for (int failures = 0; points < 0 && failures < 100;) {
        int a = draw_attribute();
        if (b.attr_current[a] > race_minimum(a)) {
            set_current_and_max(a, b.attr_current[a] - 1, b.attr_max[a] - 1);
            ++points;
            failures = 0;
        } else {
            ++failures;
        }
    }
}

void reshuffle_attributes() {
    attribute_block &b = hero.attributes;
    for (int a = 0; a < attribute_count; ++a) {
        if (a == attr_int || a == attr_wis) continue;
        int old_max = b.attr_max[a];
        // Shifts the maximum by -2 to +2 within the allowed range.
        int maximum = clamp_int(old_max + rand_below(5) - 2, race_minimum(a), attribute_limit(a));
        // Keeps the ratio of current to maximum, rounded down: 9 of 18 with a new maximum of 16
        // becomes 8. A zero old maximum would divide by zero, so the new maximum is used instead.
        int current = old_max ? maximum * b.attr_current[a] / old_max : maximum;
        if (current < race_minimum(a)) current = race_minimum(a);
        set_current_and_max(a, current, maximum);
    }
    report_encumbrance_change();
}

void apply_level_abilities(int old_level, int new_level) {
    int role = hero_role_index();
    if (role >= 0) apply_ability_table(role_abilities[role], from_role_level, old_level, new_level);
    int race = hero_race_index();
    if (race == race_elf) apply_ability_table(elf_abilities, from_race_level, old_level, new_level);
    else if (race == race_orc) apply_ability_table(orc_abilities, from_race_level, old_level, new_level);
    // An old level of 0 marks the first grant: level 1 entries are crossed by the tables above,
    // but no skill slots are given for it.
    if (old_level > 0) {
        if (new_level > old_level) gain_skill_slots(new_level - old_level);
        else if (new_level < old_level) lose_weapon_skill(old_level - new_level);
    }
}
