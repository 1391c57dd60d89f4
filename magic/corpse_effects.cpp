// What a corpse does to the hero who eats it, decided by its monster kind at
// three moments: when the meal is set up (conduct, decay, tainted meat,
// acid, poison, old meat, rot and taste), at the first bite of the meal and
// of every resumption (petrification, eating pets, green slime, the Riders,
// curing petrification), and when the meal is finished (the kind's own
// effect and one property the kind may convey). A tin's monster gets the
// last two one after the other.

#include <cstdio>
#include <cstring>

#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "objects/worn_items.h"
#include "storage/game_end.h"

namespace {

// Works out what eating a monster does, first from the corpse object and then from its kind number
// alone. eat_corpse leaves the length of the meal, and the piece if it turns rotten, in
// meal_state; the effects at the bite and at the end take only the number, and so do not need a
// corpse. Lasting gains are source bits in a property's intrinsic word, which also holds a timeout
// under timeout_mask, so code must change one part without spoiling the other. Mimicry outlives
// its call through a heap string that end_mimicking frees.
const monster_kind *form() { return hero_form(); }


bool kind_has_damage(const monster_kind *k, int damage_type) {
    for (const attack_spec &a : k->attacks)
        if (a.damage == damage_type) return true;
    return false;
}

// Blocking cancels invisibility held as a property, but not that of a hero in the form of a
// stalker or black light.
bool hero_invisible_now() {
    const hero_property &p = hero.properties[prop_invisible];
    return ((p.intrinsic || p.extrinsic) && !p.blocked) || form() == kind_of(mk_stalker) ||
           form() == kind_of(mk_black_light);
}

// The stalker's invisibility, then the giant bat's stun.
void stalker_meal() {
    hero_property &p = hero.properties[prop_invisible];
    // A visible hero gets 50 to 149 turns. One already invisible and not blocked gets it for good,
    // with the sight of invisible things, so a second stalker eaten in time makes the first one's
    // gift lasting.
    if (!hero_invisible_now() || p.blocked) {
        set_timeout_value(p.intrinsic, rand_below(100) + 50);
        if (!hero_blind() && !p.blocked) invisible_self_remark();
    } else {
        // The message is skipped when a bit outside the timeout shows that the invisibility was
        // lasting already.
        if (!(p.intrinsic & ~timeout_mask)) msg_you_feel("hidden!");
        p.intrinsic |= from_outside;
        hero.properties[prop_see_invisible].intrinsic |= from_outside;
    }
    update_square(hero.x, hero.y);
}

void add_stun(int n) { set_stun(timeout_incremented(hero.properties[prop_stunned].intrinsic, n), false); }

// Leaves the hero helpless for 20, 40 or 50 turns in disguise. The end comes through
// after_helpless_action, or earlier if another meal's after-effects call end_mimicking.
void mimic_meal(int k) {
    if (form()->mclass == mclass_mimic || hero_unchanging()) return;
    // Read once, so that the temptation, the waking text and the disguise agree on orange or gold.
    bool tripping = hero_hallucinating();
    msg_you_cant("resist the temptation to mimic %s.", tripping ? "an orange" : "a pile of gold");
    if (hero.steed) dismount_hero(1);
    set_multi_count(k == mk_small_mimic ? -20 : k == mk_large_mimic ? -40 : -50);
    const char *self = with_article_a(hero_polymorphed() ? form()->name : hero_race.noun);
    char text[160];
    std::snprintf(text, sizeof text,
                  tripping ? "You suddenly dread being peeled and mimic %s again!" : "You now prefer mimicking %s again.",
                  self);
    size_t length = std::strlen(text) + 1;
    // The text must last until the hero wakes, long after this local buffer is gone, hence the
    // heap copy. mimic_message owns it, and wake_message only borrows it.
    mimic_message = new char[length];
    std::memcpy(mimic_message, text, length);
    wake_message = mimic_message;
    after_helpless_action = [] { end_mimicking(); };
    hero_monster.disguise_type = disguise_object;
    hero_monster.disguise = tripping ? kind_orange : kind_gold_piece;
    // The disguise is drawn at once, before the helpless turns pass.
    update_square(hero.x, hero.y);
    flush_glyph_buffer(1);
    if (active_port.show_window) active_port.show_window(map_window, false);
}

// A toggle: any lasting speed from role, race or outside is cleared entirely, otherwise an outside
// source is added. Eating two in a row thus turns speed from a role level into speed from outside.
// A timeout in the same word is left alone.
void quantum_meal() {
    msg_your("velocity suddenly seems very uncertain!");
    uint32_t &speed = hero.properties[prop_fast].intrinsic;
    constexpr uint32_t sources = from_role_level | from_race_level | from_outside;
    if (speed & sources) {
        speed &= ~sources;
        msg_you("seem slower.");
    } else {
        speed |= from_outside;
        msg_you("seem faster.");
    }
}

// The kind's own effect; true when the general rule follows.
bool kind_meal_effect(int k) {
    switch (k) {
        case mk_newt: {
            int32_t before = hero.energy;
            // Energy at or below two thirds of the maximum always gains; above that the chance is
            // 2 in 3. With a maximum of 15, 10 is sure to gain and 11 is not.
            if (rand_below(3) || 3 * hero.energy <= 2 * hero.energy_max) {
                hero.energy += roll_die(3);
                if (hero.energy > hero.energy_max) {
                    // An overflow has 1 chance in 3 to raise the maximum by one, then energy is
                    // cut to it. At 15 of 15 the hero ends at 16 of 16 or back at 15, and in the
                    // latter case the comparison below keeps the buzz silent.
                    if (!rand_below(3)) ++hero.energy_max;
                    hero.energy = hero.energy_max;
                }
            }
            if (hero.energy != before) {
                msg_you_feel("a mild buzz.");
                gflags.status_redraw = true;
            }
            return false;
        }
        case mk_wraith: raise_level(false); return false;
        // The were-creatures break instead of returning, to reach the weapon check after the
        // switch.
        case mk_human_wererat: hero.lycanthropy_kind = mk_wererat; break;
        case mk_human_werejackal: hero.lycanthropy_kind = mk_werejackal; break;
        case mk_human_werewolf: hero.lycanthropy_kind = mk_werewolf; break;
        case mk_nurse:
            // A polymorphed hero has separate hit points, and only the pool in use is filled.
            if (hero_polymorphed()) hero.polyform_hp = hero.polyform_hp_max;
            else hero.hp = hero.hp_max;
            gflags.status_redraw = true;
            return false;
        // Falling through adds the stun twice, 60 turns in all for stalker, yellow light and giant
        // bat; the bat alone gives 30. The stalker's own effect comes first.
        case mk_stalker:
            stalker_meal();
            [[fallthrough]];
        case mk_yellow_light:
        case mk_giant_bat:
            add_stun(30);
            [[fallthrough]];
        case mk_bat: add_stun(30); return false;
        case mk_small_mimic: case mk_large_mimic: case mk_giant_mimic: mimic_meal(k); return false;
        case mk_quantum_mechanic: quantum_meal(); return false;
        case mk_lizard:
            // Long stun or confusion is cut to 2 turns, not ended; a shorter one is left as it is.
            if ((hero.properties[prop_stunned].intrinsic & timeout_mask) > 2) set_stun(2, false);
            if ((hero.properties[prop_confused].intrinsic & timeout_mask) > 2) set_confusion(2, false);
            return false;
        case mk_doppelganger: case mk_chameleon:
            if (!hero_unchanging()) {
                msg_you_feel("a change coming over you.");
                polymorph_hero(0);
            }
            return false;
        case mk_mind_flayer: case mk_master_mind_flayer:
            // Gaining intelligence returns false and so rules out telepathy from the same meal. A
            // hero at the racial maximum, or one who loses the coin toss, goes on to the general
            // rule, where it may be conveyed.
            if (hero.attributes.attr_current[attr_int] >= hero_race.attr_max[attr_int]) {
                show_message("For some reason, that tasted bland.");
            } else if (!rand_below(2)) {
                show_message("Yum! That was real brain food!");
                change_attribute(attr_int, 1, 0);
                return false;
            }
            return true;
        default: return true;
    }
    // The were-creatures: an artifact that wards off lycanthropy and will not
    // be held any more is dropped.
    if (worn_weapon && worn_weapon->artifact && artifact_resists_type(damage_lycanthropy, worn_weapon) &&
        !artifact_touch_test(worn_weapon, &hero_monster)) {
        object *weapon = worn_weapon;
        drop_from_hero(weapon);
        primary_weapon_gone();
    }
    return false;
}

}  // namespace

// The divisor is random, 10 to 29, so two calls can disagree and a caller should keep the answer.
// Age 100 gives 3 to 10. Taint needs more than 5, so an ordinary corpse younger than 60 turns
// cannot reach it; a cursed one can from 40, a blessed one only from 80.
int corpse_decay(object *corpse) {
    int k = corpse->corpse_kind;
    if (k == mk_lizard || k == mk_lichen) return 0;
    int64_t decay = (world_clock - corpse_age_on_ice(corpse)) / (10 + rand_below(20));
    if (corpse->cursed) decay += 2;
    if (corpse->blessed) decay -= 2;
    return static_cast<int>(decay);
}

// Returns 0 when the meal goes on normally, 1 when rotten food took effect, and 2 when the corpse
// has been used up and must not be touched again. Eating time is 3 turns plus one for each full 64
// of weight: 1450 gives 25.
int eat_corpse(object *corpse) {
    int k = corpse->corpse_kind;
    if (!valid_kind_number(k)) {
        meal_state.turns_needed = 3;
        return 0;
    }
    const monster_kind *kind = kind_of(k);
    if (!kind_is_vegan(kind)) ++hero.conduct[conduct_non_vegan];
    if (!kind_is_vegetarian(kind)) note_meat_eaten();
    // A corpse that would petrify this hero skips the taint branch, which would use it up and
    // return before corpse_pre_effects could turn the hero to stone.
    bool stoneable = is_petrifying_kind(k) && !hero_resists_stoning_now() && !turns_to_stone_golem(form());
    int decay = corpse_decay(corpse);
    bool never_rots = k == mk_lizard || k == mk_lichen;

    if (k != mk_acid_blob && !stoneable && decay > 5) {
        const char *what = kind->mclass == mclass_fungus ? "fungoid vegetation"
                           : !kind_is_vegetarian(kind)   ? "meat"
                                                         : "protoplasm";
        // cannibal_check does more than pick the word: its penalties apply here too, with only its
        // own messages held back.
        show_message("Ulch - that %s was tainted%s!", what, cannibal_check(k, false) ? " cannibal" : "");
        if (hero_resists_sickness_now()) {
            show_message("It doesn't seem at all sickening, though...");
        } else {
            int32_t time = rand_below(10) + 10;
            int32_t sick = static_cast<int32_t>(hero.properties[prop_sick].intrinsic & timeout_mask);
            // A second bad meal never lengthens the illness: with 5 turns left and a roll of 12,
            // the time becomes 4. It does not go below 1.
            if (sick && sick < time) time = sick > 1 ? sick - 1 : 1;
            char cause[sickness_cause_size];
            if (kind_is_unique(kind)) {
                bool personal = kind_has2(kind, mf2::proper_name);
                std::snprintf(cause, sizeof cause, "%s%s rotted corpse", personal ? "" : "the ", make_possessive(kind->name));
            } else {
                std::snprintf(cause, sizeof cause, "rotted %s", corpse_name(corpse, true));
            }
            set_sickness(time, cause, true, sick_food_poisoning);
        }
        use_up_eaten_object(corpse);
        return 2;
    }

    // Set by acid, poison or old meat, of which at most one strikes. It then shuts out both the
    // rot roll and the remark on taste.
    bool something = false;
    if (kind_has1(kind, mf1::acidic) && !hero_resists_acid_now()) {
        something = true;
        hero_hurt_flash();
        msg_you("have a very bad case of stomach acid.");
        take_damage(roll_die(15), "acidic corpse", 0);
    } else if (kind_has1(kind, mf1::poisonous) && rand_below(5)) {
        // Set for a resistant hero too, who takes no harm but still gets no remark on taste.
        something = true;
        if (!hero_resists_poison_now()) hero_hurt_flash();
        show_message("Ecch - that must have been poisonous!");
        if (hero_resists_poison_now()) {
            msg_you("seem unaffected by the poison.");
        } else {
            lose_strength(roll_die(4));
            take_damage(roll_die(15), "poisonous corpse", 0);
        }
    } else if ((decay > 5 || (decay > 3 && rand_below(5))) && !hero_resists_sickness_now()) {
        // Decay of 4 or 5 gets here 4 times in 5. Above 5 it is certain, but only an acid blob or
        // a petrifying corpse can still have that, since the taint branch returned for the others.
        something = true;
        hero_hurt_flash();
        msg_you_feel("%ssick.", hero.properties[prop_sick].intrinsic ? "very " : "");
        take_damage(roll_die(8), "cadaver", 0);
    }
    // The hero may have died of it and been saved, the corpse still here.
    meal_state.turns_needed = 3 + (kind->weight >> 6);

    int result = 0;
    // A corpse already marked by erosion is tested again each time; a fresh one has 1 chance in 7.
    // Lizards and lichens are exempt.
    if (!something && !never_rots && (corpse->erosion || !rand_below(7))) {
        if (rotten_food(corpse)) {
            corpse->erosion = 1;
            meal_state.piece = touch_food(corpse);
            // From here on the object given back by touch_food is the one being eaten, so the
            // calls below must use it and not the argument.
            corpse = meal_state.piece;
            result = 1;
        }
        // With no nutrition nothing is left to eat, so the corpse goes at once. The message is
        // dropped if rotten_food has already acted.
        if (!kind->nutrition) {
            if (result != 1) msg_the("corpse rots away completely.");
            use_up_eaten_object(corpse);
            return 2;
        }
        if (result == 0) consume_eaten(corpse, 2);
    } else {
        const char *prefix = !kind_is_unique(kind) ? "This " : kind_has2(kind, mf2::proper_name) ? "" : "The ";
        bool carnivore = kind_has1(form(), mf1::carnivore), herbivore = kind_has1(form(), mf1::herbivore);
        // Only a one-sided diet finds anything delicious. A form that is both carnivore and
        // herbivore, or neither, finds every corpse terrible.
        bool delicious = kind_is_vegan(kind) ? (herbivore && !carnivore) : (carnivore && !herbivore);
        show_message("%s%s %s!", prefix, meal_name(corpse, false), delicious ? "is delicious" : "tastes terrible");
    }
    return result;
}

// Punishes as well as tests: a match brings lasting aggravation and 2 to 5 points less luck, on
// every call, whatever with_messages says. Cavemen and orcs are exempt.
bool cannibal_check(int k, bool with_messages) {
    if (hero_role_is(role_caveman) || hero_race.monster_kind == race_table[race_orc].monster_kind) return false;
    if (!valid_kind_number(k) || !(kind_of(k)->flags2 & hero_race.self_mask)) return false;
    if (with_messages) {
        if (hero_polymorphed()) msg_you("have a bad feeling deep inside.");
        msg_you("cannibal!  You will regret this!");
    }
    hero.properties[prop_aggravate_monster].intrinsic |= from_outside;
    adjust_luck(-(rand_below(4) + 2));
    return true;
}

void cure_petrification_by_food() {
    set_property_timeout(prop_stoned, 0);
    // The stored cause of death goes with the timer, so it cannot be blamed for a later death.
    pending_killer_text[0] = '\0';
    if (hero_hallucinating())
        show_message("What a pity - you just ruined a future piece of %sart!",
                     effective_attribute(attr_cha) > 15 ? "fine " : "");
    else
        msg_you_feel("limber!");
}

void corpse_pre_effects(int k) {
    if (!valid_kind_number(k)) return;
    // Comes first, so the penalty falls even if the bite then kills.
    cannibal_check(k, true);
    // The last operand acts as well as tests: a hero whose form can become a stone golem changes
    // here, and death is skipped only if the change succeeds.
    if ((is_petrifying_kind(k) || k == mk_medusa) && !hero_resists_stoning_now() &&
        !(turns_to_stone_golem(form()) && take_monster_form(mk_stone_golem))) {
        std::snprintf(killer_text, sizeof killer_text, "tasting %s meat", kind_of(k)->name);
        killer_format = 1;
        msg_you("turn to stone.");
        end_game(cause_stoned);
        // Reached only if end_game returns with the hero alive. The meal stops, and none of the
        // kind's other effects at the bite follow.
        meal_state.eating = false;
        return;
    }
    switch (k) {
        case mk_little_dog: case mk_dog: case mk_large_dog:
        case mk_kitten: case mk_housecat: case mk_large_cat:
            if (!caveman_or_orc_race()) {
                msg_you_feel("that eating the %s was a bad idea.", kind_of(k)->name);
                hero.properties[prop_aggravate_monster].intrinsic |= from_outside;
            }
            break;
        case mk_lizard:
            if (hero.properties[prop_stoned].intrinsic) cure_petrification_by_food();
            break;
        case mk_death: case mk_pestilence: case mk_famine: {
            show_message("Eating that is instantly fatal.");
            // The text and its format must be in place before end_game reads them.
            std::snprintf(killer_text, sizeof killer_text, "unwisely ate the body of %s", kind_of(k)->name);
            killer_format = 2;
            end_game(cause_died);
            // Saved: the Rider rises again.
            if (meal_state.piece && revive_corpse(meal_state.piece)) meal_state.piece = nullptr;
            return;
        }
        case mk_green_slime:
            // Sliming starts with 10 turns. A hero already slimed keeps the old timer, and
            // unchanging, fiery or green slime forms are immune.
            if (!hero.properties[prop_slimed].intrinsic && !hero_unchanging() && !kind_is_fiery(monsndx(form())) &&
                form() != kind_of(mk_green_slime)) {
                msg_you("don't feel very well.");
                set_property_timeout(prop_slimed, 10);
                gflags.status_redraw = true;
            }
            [[fallthrough]];
        default:
            // Any acidic flesh cures petrification, for green slime too through the fallthrough.
            if (kind_has1(kind_of(k), mf1::acidic) && hero.properties[prop_stoned].intrinsic)
                cure_petrification_by_food();
            break;
    }
}

bool kind_conveys_property(int property, int k) {
    if (!valid_kind_number(k)) return false;
    const monster_kind *kind = kind_of(k);
    // Bit 0 of conveyed stands for fire resistance and the next bits for the properties after it,
    // so the order of these constants must match the bits. Teleport powers come from the kind's
    // flags, telepathy from a fixed list.
    if (property >= prop_fire_resistance && property <= prop_poison_resistance)
        return kind->conveyed & (1u << (property - prop_fire_resistance));
    if (property == prop_teleportitis) return kind_has1(kind, mf1::teleports);
    if (property == prop_teleport_control) return kind_has1(kind, mf1::teleport_control);
    if (property == prop_telepathy) return k == mk_floating_eye || k == mk_mind_flayer || k == mk_master_mind_flayer;
    return false;
}

// The chance is the kind's level out of n: level 5 against 15 succeeds 1 time in 3, and a level of
// n or more always does. With n at 1 a level 0 kind still fails.
void gain_conveyed_property(int property, int k) {
    const monster_kind *kind = kind_of(k);
    int n = 15;
    switch (property) {
        case prop_poison_resistance:
            // One time in four these two are sure to succeed at level 1 or more. At level 1 that
            // makes 30 percent in all, against 1 in 15 for other kinds.
            n = (k == mk_killer_bee || k == mk_scorpion) && !rand_below(4) ? 1 : 15;
            break;
        case prop_teleportitis: n = 10; break;
        case prop_teleport_control: n = 12; break;
        case prop_telepathy: n = 1; break;
        default: break;
    }
    if (rand_below(n) >= kind->level) return;
    uint32_t &word = hero.properties[property].intrinsic;
    // Nothing is said or changed if the hero already has the property from outside. A role, race
    // or timed source does not stop the gain.
    if (word & from_outside) return;
    bool tripping = hero_hallucinating();
    switch (property) {
        case prop_fire_resistance:
            if (tripping) msg_you("be chillin'.");
            else msg_you("feel a momentary chill.");
            break;
        case prop_cold_resistance: msg_you_feel("full of hot air."); break;
        case prop_sleep_resistance: msg_you_feel("wide awake."); break;
        case prop_disintegration_resistance: msg_you_feel(tripping ? "totally together, man." : "very firm."); break;
        case prop_shock_resistance:
            if (tripping) msg_you_feel("grounded in reality.");
            else msg_your("health currently feels amplified!");
            break;
        // The resistance must be asked before the bit is set below, or every hero would feel
        // especially healthy.
        case prop_poison_resistance: msg_you_feel(hero_resists_poison_now() ? "especially healthy." : "healthy."); break;
        case prop_teleportitis: msg_you_feel(tripping ? "diffuse." : "very jumpy."); break;
        case prop_teleport_control:
            msg_you_feel(tripping ? "centered in your personal space." : "in control of yourself.");
            break;
        case prop_telepathy: msg_you_feel(tripping ? "in touch with the cosmos." : "a strange mental acuity."); break;
        default: break;
    }
    word |= from_outside;
    // Must follow the setting of the bit, so that the redrawing already counts the new telepathy.
    if (property == prop_telepathy && hero_blind()) redisplay_monsters();
}

void corpse_post_effects(int k) {
    // Ends an earlier mimicry first; otherwise mimic_meal would overwrite the only owning pointer
    // and leak its string.
    if (mimic_message) end_mimicking();
    if (!valid_kind_number(k)) return;
    if (!kind_meal_effect(k)) return;
    const monster_kind *kind = kind_of(k);
    if (kind_has_damage(kind, damage_stun) || kind_has_damage(kind, damage_hallucinate) || k == mk_violet_fungus) {
        show_message("Oh wow!  Great stuff!");
        set_hallucination(timeout_incremented(hero.properties[prop_hallucination].intrinsic, 200), false, 0);
    }
    // Strength from a giant comes on top of a conveyed property and does not compete with it.
    if (kind_has2(kind, mf2::giant)) gain_strength(nullptr, 0);
    int count = 0, choice = 0;
    for (int p = 1; p < property_count; ++p) {
        if (!kind_conveys_property(p, k)) continue;
        ++count;
        // Gives each candidate an equal chance in one pass. Of three, the last wins 1 in 3, and
        // the second holds with 1/2 times 2/3, also 1 in 3. The loop starts at 1, leaving 0 to
        // mean that nothing was conveyed.
        if (!rand_below(count)) choice = p;
    }
    if (choice) gain_conveyed_property(choice, k);
}

// May be called when nothing is being mimicked, and then does nothing, so the wake-up action and a
// later meal can both use it.
int end_mimicking() {
    if (mimic_message) {
        // Cleared only if it still points at this string, which is about to be freed; another
        // waking text is left in place.
        if (wake_message == mimic_message) wake_message = nullptr;
        delete[] mimic_message;
        mimic_message = nullptr;
    }
    if (hero_monster.disguise_type) {
        hero_monster.disguise_type = disguise_none;
        update_square(hero.x, hero.y);
    }
    return 0;
}
