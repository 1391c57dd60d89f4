// One landed blow of a monster on the hero: the damage roll, whether the
// hero's armour cancels the special effect, the effect of the damage type
// (one handler per damage type, chosen from a table), and the hit points
// lost.

#include <array>
#include <cstdio>
#include <iterator>

#include "combat/combat.h"
#include "combat/damage_type_table.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/calendar.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/timeouts.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/erosion.h"
#include "dungeon/level.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/worn_items.h"
#include "monsters/monster_creation.h"
#include "core/game.h"
#include "objects/artifacts.h"
#include "core/roles.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/pets.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_theft.h"
#include "monsters/monster_turn.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "storage/game_end.h"

namespace {

// The hero's armour slots as one mask. armor_cancellation_level scans the pack against it, and
// heal_effect passes it to worn_in to ask whether the hero wears armour at all.
constexpr uint32_t armor_slot_bits = worn_bit_armor | worn_bit_cloak | worn_bit_helmet | worn_bit_shirt |
                                     worn_bit_gloves | worn_bit_boots | worn_bit_shield;

// Returns the first object in the pack whose worn mask shares a bit with the argument, or null.
// With a mask of several bits the answer is just one of the matching pieces, so such a call serves
// as a yes or no test.
object *worn_in(uint32_t bit) {
    for (object *o = invent; o; o = o->next)
        if (o->worn_mask & bit) return o;
    return nullptr;
}

// A blow that starts the hero turning to stone, with the attacker's kind
// named as the cause; true when it started.
bool start_petrifying(const monster *m) {
    // A hero already turning to stone is refused here, so a second touch neither restarts the
    // countdown nor replaces the recorded cause. Callers take false to mean that the blow goes on
    // as usual.
    if (has_property(prop_stoned) || hero_resists(prop_stoning_resistance, mres::stoning)) return false;
    set_property_timeout(prop_stoned, 5);
    gflags.status_redraw = true;
    bool unique = kind_is_unique(m->kind);
    // The format flag and the text go together: a unique monster is stored with format 1 and gets
    // "the " in front unless its name is a proper one, while other kinds are stored bare with
    // format 0. The text goes to pending_killer_text because death comes later, whereas the
    // immediate deaths below fill killer_text.
    killer_format = unique ? 1 : 0;
    std::snprintf(pending_killer_text, sizeof pending_killer_text, "%s%s",
                  unique && !kind_has2(m->kind, mf2::proper_name) ? "the " : "", m->kind->name);
    return true;
}

// A touch of death that did not kill lowers the hit-point maximum by part of
// the damage, more the larger the maximum is against the level, never below
// the level (the form's level when polymorphed).
void lower_maximum_by_blow(int damage) {
    // Starts from 0 to half the damage; the branches below add to it. For level 8 and damage 12
    // the start is 0 to 6. A maximum of 60 (over 40) adds 3, one of 100 (over 80) adds 6, and one
    // of 220 (over 200) loses the full 12. The part never exceeds the damage, so current hit
    // points that lose the whole damage afterwards do not end up above a maximum they were within
    // before.
    int part = rand_below(damage / 2 + 1);
    int32_t *maximum = hero_polymorphed() ? &hero.polyform_hp_max : &hero.hp_max;
    int floor = hero.experience_level;
    // A polymorphed hero loses the full damage from the form's maximum, without the graded scale,
    // and the floor drops to the form's level if that is lower than the hero's own.
    if (hero_polymorphed()) {
        part = damage;
        if (hero_form_level() < floor) floor = hero_form_level();
    } else if (hero.hp_max > 25 * hero.experience_level) {
        part = damage;
    } else if (hero.hp_max > 10 * hero.experience_level) {
        part += damage / 2;
    } else if (hero.hp_max > 5 * hero.experience_level) {
        part += damage / 4;
    }
    // A cut that would reach or pass the floor stops at the floor. A maximum already at or below
    // the floor is left alone, so this step cannot raise it.
    if (*maximum - part > floor) *maximum -= part;
    else if (*maximum > floor) *maximum = floor;
    gflags.status_redraw = true;
}

}  // namespace

// Takes the best aux_level among the worn pieces, not their sum: pieces of 1, 2 and 1 give 2, and
// no worn armour gives 0. The hero is recognised by the address of hero_monster and has its chain
// in invent; other wearers use minvent, where a saddle counts as well.
int armor_cancellation_level(const monster *wearer) {
    int level = 0;
    const object *chain = wearer == &hero_monster ? invent : wearer->minvent;
    uint32_t bits = armor_slot_bits | (wearer == &hero_monster ? 0 : worn_bit_saddle);
    for (const object *o = chain; o; o = o->next) {
        if (!(o->worn_mask & bits)) continue;
        int value = object_kinds[o->kind].aux_level;
        if (value > level) level = value;
    }
    return level;
}

// Rolls whether the special effect gets through. A cancelled monster never succeeds. Otherwise 0
// to 2 is rolled against the armour's level: level 0 always lets it through, level 1 stops it on
// one roll in three, level 2 on two, and level 3 on all of them. A stopped effect still has one
// chance in 50.
bool blow_uncancelled(const monster *m) {
    if (m->cancelled) return false;
    if (rand_below(3) >= armor_cancellation_level(&hero_monster)) return true;
    return rand_below(50) == 0;
}

// Returns true when the illness was set or hastened. disease_effect drops the damage on false,
// while pestilence_effect ignores the answer and keeps it.
bool hero_catches_disease(const monster_kind *kind) {
    const monster_kind *form = hero_monster.kind;
    object *weapon = hero_wielded_weapon();
    if (has_property(prop_sickness_resistance) || (form && (form->mclass == mclass_fungus || form == kind_of(mk_ghoul))) ||
        (weapon && artifact_resists_type(damage_disease, weapon))) {
        msg_you_feel("a slight illness.");
        return false;
    }
    int32_t left = static_cast<int32_t>(property_timeout(prop_sick));
    // A hero already sick has the remaining time cut to a third plus one, so 12 turns left become
    // 5. A fresh illness lasts 20 turns plus a roll below Constitution: 20 to 35 for a
    // Constitution of 16.
    int32_t turns = has_property(prop_sick) ? left / 3 + 1 : 20 + rand_below(effective_attribute(attr_con));
    set_sickness(turns, kind->name, true, sick_illness);
    return true;
}

void monster_damages_hero(monster *m, int n) {
    gflags.status_redraw = true;
    if (!hero_polymorphed()) {
        hero.hp -= n;
        if (hero.hp < 1) die_by_monster(m);
        return;
    }
    hero.polyform_hp -= n;
    if (hero.polyform_hp < 1) revert_to_own_form();
}

void damage_hero_armor(int damage_type) {
    // Whatever is neither rust nor corrosion counts as rot, so a new damage type passed in here
    // would rot armour unless it gets its own case.
    int kind = damage_type == damage_rust ? erode_rust : damage_type == damage_corrode ? erode_corrode : erode_rot;
    erode_worn_armor(&hero_monster, kind, true);
}

// Tells whether a grab, wrap or tentacle fails on a slippery garment. Only one garment is judged:
// the helmet for a brain attack, otherwise the outermost of cloak, body armour and shirt. A
// greased shirt under an ungreased suit of armour therefore does not help. The callers decide what
// a slip means for the damage.
bool slips_free(monster *m, const attack_spec *a) {
    object *garment = a->damage == damage_eat_brain ? worn_in(worn_bit_helmet)
                      : worn_in(worn_bit_cloak)     ? worn_in(worn_bit_cloak)
                      : worn_in(worn_bit_armor)     ? worn_in(worn_bit_armor)
                                                    : worn_in(worn_bit_shirt);
    if (!garment || !(garment->greased || garment->kind == kind_oilskin_cloak)) return false;
    // A cursed garment fails to protect one time in three, even when greased.
    if (garment->cursed && rand_below(3) == 0) return false;
    // A garment that got this far without grease is an oilskin cloak, so cloak_word always
    // receives a cloak. It is the wording used while that kind's name is still unknown.
    const char *name = garment->greased || kind_has(garment->kind, kf_name_known) ? object_short_name(garment)
                                                                                  : cloak_word(garment);
    show_message("%s %s your %s %s!", monster_the_name_cap(m),
                 a->damage == damage_wrap ? "slips off of" : "grabs you, but cannot hold onto",
                 garment->greased ? "greased" : "slippery", name);
    // Each successful slip has an even chance of using up the grease. The message above has to
    // come first because it reads the greased flag.
    if (garment->greased && rand_below(2) == 0) {
        msg_the("grease wears off.");
        garment->greased = false;
        notify_inventory_changed();
    }
    return true;
}

// The reverse of the blow: a hero whose form has a corroding or rusting attack wears down the
// weapon that struck it. Corrosion takes precedence when the form has both; it affects iron and
// copper, rust iron alone.
void hero_erodes_weapon(monster *m, object *weapon) {
    if (!m || !weapon || !hero_monster.kind) return;
    bool corrodes = has_damage_type(hero_monster.kind, damage_corrode);
    if (!corrodes && !has_damage_type(hero_monster.kind, damage_rust)) return;
    int material = kind_material(weapon->kind);
    bool erodible = corrodes ? material == mat_iron || material == mat_copper : material == mat_iron;
    // The reference binds to one of the weapon's two separate erosion counters, so the increment
    // at the end changes the weapon itself. A counter already at max_erosion is left there.
    uint8_t &level = corrodes ? weapon->erosion2 : weapon->erosion;
    if (!erodible || level >= max_erosion) return;
    bool seen = is_in_sight(m->x, m->y);
    // Grease and erosion-proofing always save the weapon, a blessing two times in three. Grease
    // then wears off half the time, whether or not the hero sees the monster.
    if (weapon->greased || weapon->erodeproof || (weapon->blessed && rand_below(3) < 2)) {
        if (seen) show_message("Somehow, %s weapon is not affected.", monster_possessive(m));
        if (weapon->greased && rand_below(2) == 0) weapon->greased = false;
        return;
    }
    // The message must precede the increment: "further" is added only when the weapon was eroded
    // before this blow.
    if (seen)
        show_message("%s %s %s%s!", monster_possessive_cap(m), object_short_name(weapon),
                     verb_for_object(weapon, corrodes ? "corrode" : "rust"), level ? " further" : "");
    ++level;
}

// Splits a polymorphed hero's form into itself and a pet of the same kind. Returns null, with the
// hit points untouched, when the form has 1 hit point or fewer, when its kind is extinct, or when
// no monster could be created.
monster *clone_hero() {
    const monster_kind *form = hero_monster.kind;
    if (!form || hero.polyform_hp <= 1 || (kind_vitals[monsndx(form)].flags & vital_extinct)) return nullptr;
    monster *copy = spawn_monster(monsndx(form), hero.x, hero.y, spawn::no_inventory | spawn::pet_extension);
    if (!copy) return nullptr;
    // Naming hands back the monster pointer to use from here on, so the later steps must work on
    // the returned one.
    copy = set_monster_name(copy, player_name);
    init_pet_ext(copy);
    copy->level = static_cast<uint8_t>(form->level);
    copy->max_hit_points = hero.polyform_hp_max;
    // The copy gets half, rounded down, and the form keeps the rest: 7 hit points become 3 for the
    // copy and 4 for the hero. The total is unchanged, and the check for more than 1 hit point
    // leaves both with at least 1.
    copy->hit_points = hero.polyform_hp / 2;
    hero.polyform_hp -= copy->hit_points;
    gflags.status_redraw = true;
    return copy;
}


namespace {

// The damage types' effects. Each works on the blow record: it may show the
// hit, change the damage, mark it as lowering the maximum, and end the blow
// early with its slot result.

// An iron weapon striking a pudding-form hero with hit points to spare
// splits the form: the blow's damage comes off at once and a copy may rise.
void pudding_divides(hero_blow &b, object *weapon) {
    const monster_kind *form = hero_monster.kind;
    if (!b.damage || !form || (form != kind_of(mk_brown_pudding) && form != kind_of(mk_black_pudding))) return;
    int ac = hero.armour_class;
    // Negative armour class is applied here at its full value instead of the random reduction in
    // monster_hit_effect_on_hero. With damage 8 and class -3 the need is 5; a form with 12 hit
    // points qualifies and is left with 7. Requiring more hit points than the need, and more than
    // 1, keeps the form alive through the subtraction.
    int needed = b.damage + (ac <= 0 ? ac : 0);
    if (hero.polyform_hp <= 1 || hero.polyform_hp <= needed || kind_material(weapon->kind) != mat_iron) return;
    if (ac < 0) b.damage += ac;
    if (b.damage < 1) b.damage = 1;
    if (b.damage > 1) record_exercise(attr_str, false);
    hero.polyform_hp -= b.damage;
    gflags.status_redraw = true;
    // The damage is already paid, so it is zeroed to keep the common ending from charging it
    // twice. This happens even if clone_hero then refuses to make a copy.
    b.damage = 0;
    if (clone_hero()) msg_you("divide as %s hits you!", monster_the_name(b.attacker));
}

// Plain blows: hugs, weapon hits and the rest. A hug against a hero whose own form holds on to
// targets skips the grabbing branch and ends as an ordinary hit message. Returning
// blow_effect_goes_on leaves b.damage to be reduced and applied by monster_hit_effect_on_hero.
int physical_effect(hero_blow &b) {
    monster *m = b.attacker;
    const attack_spec *a = b.attack;
    if (a->type == attack_hug && !holds_on_to_target(hero_monster.kind)) {
        if (!hero.holder && rand_below(2) == 0) {
            if (slips_free(m, a)) {
                b.damage = 0;
            } else {
                hero.holder = m;
                show_message("%s grabs you!", monster_the_name_cap(m));
            }
        } else if (hero.holder == m) {
            record_exercise(attr_str, false);
            msg_you("are being %s.", m->kind == kind_of(mk_rope_golem) ? "choked" : "crushed");
        }
    } else if (a->type == attack_weapon && blow_weapon) {
        object *w = blow_weapon;
        if (w->kind == kind_corpse && valid_kind_number(w->corpse_kind) &&
            is_petrifying_kind(w->corpse_kind)) {
            // A petrifying corpse does a fixed 1 point in place of the roll. If petrification
            // starts, blow_done ends the blow at once, and neither that point nor the weapon steps
            // below take effect.
            b.damage = 1;
            show_message("%s hits you with the %s corpse.", monster_the_name_cap(m), kind_of(w->corpse_kind)->name);
            if (start_petrifying(m)) return blow_done;
        } else {
            // The weapon's roll is added to the attack's own dice, with 1 as the least total. The
            // artifact hit gets the address of the damage and may change it; the ordinary hit
            // message is shown only when it returns false.
            b.damage += weapon_damage_roll(w, &hero_monster);
            if (b.damage < 1) b.damage = 1;
            if (!(w->artifact && artifact_special_hit(m, &hero_monster, w, &b.damage, blow_roll))) hit_message(m, a);
        }
        // Division reads the weapon's material and may set the damage to 0; wear on the weapon
        // follows and does not depend on the damage, so a weapon that split the form can still
        // erode.
        pudding_divides(b, w);
        // A touch from the monster already holding the hero, with no damage, passes without a
        // message; other remaining attacks are announced.
        hero_erodes_weapon(m, w);
    } else if (!(a->type == attack_touch && hero.holder == m && b.damage == 0)) {
        hit_message(m, a);
    }
    return blow_effect_goes_on;
}

int fire_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    if (!b.uncancelled) {
        b.damage = 0;
        return blow_effect_goes_on;
    }
    show_message("You're %s!", on_fire_phrase(hero_monster.kind, b.attack));
    // Null unless the hero is polymorphed, so the golem tests below apply only to an assumed form.
    const monster_kind *form = hero_polymorphed() ? hero_monster.kind : nullptr;
    if (form == kind_of(mk_straw_golem) || form == kind_of(mk_paper_golem)) {
        msg_you("roast!");
        // The form is destroyed but b.damage is kept, so the common ending charges the rolled fire
        // damage to the hero's own hit points once the form is gone. The burning of items below is
        // skipped.
        revert_to_own_form();
        return blow_effect_goes_on;
    }
    if (hero_resists(prop_fire_resistance, mres::fire)) {
        msg_the("fire doesn't feel hot!");
        b.damage = 0;
    }
    // Resistance spares the hero but not the pack. The chance grows with the attacker's level:
    // level 10 gives 10 in 20 for scrolls and again for potions, 10 in 25 for spellbooks. From
    // level 20, or 25 for spellbooks, the roll cannot fail.
    if (rand_below(20) < b.level) destroy_hero_items(scroll_class, damage_fire);
    if (rand_below(20) < b.level) destroy_hero_items(potion_class, damage_fire);
    if (rand_below(25) < b.level) destroy_hero_items(spellbook_class, damage_fire);
    slime_burned_off();
    return blow_effect_goes_on;
}

int cold_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    if (!b.uncancelled) {
        b.damage = 0;
        return blow_effect_goes_on;
    }
    show_message("You're covered in frost!");
    if (hero_resists(prop_cold_resistance, mres::cold)) {
        msg_the("frost doesn't seem cold!");
        b.damage = 0;
    }
    if (rand_below(20) < b.level) destroy_hero_items(potion_class, damage_cold);
    return blow_effect_goes_on;
}

int sleep_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    // A hero who is already helpless is passed over, so repeated hits cannot prolong the sleep.
    // The damage stands in either case.
    if (b.uncancelled && !hero_helpless() && rand_below(5) == 0 && !hero_resists(prop_sleep_resistance, mres::sleep)) {
        become_helpless(-roll_die(10), true);
        if (hero_blind()) msg_you("are put to sleep!");
        else msg_you("are put to sleep by %s!", monster_the_name(b.attacker));
    }
    return blow_effect_goes_on;
}

int shock_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    if (!b.uncancelled) {
        b.damage = 0;
        return blow_effect_goes_on;
    }
    msg_you("get zapped!");
    if (hero_resists(prop_shock_resistance, mres::electricity)) {
        msg_the("zap doesn't shock you!");
        b.damage = 0;
    }
    if (rand_below(20) < b.level) destroy_hero_items(wand_class, damage_shock);
    if (rand_below(20) < b.level) destroy_hero_items(ring_class, damage_shock);
    return blow_effect_goes_on;
}

// Strength, Dexterity and Constitution poison alike; the damage type says
// which attribute it lowers.
int poison_effect(hero_blow &b) {
    // An uncancelled hit poisons one time in eight. The phrase built here, such as the monster's
    // possessive name and "bite", is handed to poison_hero together with the kind's name. "weapon"
    // is used only if the wielded object is itself poisoned; otherwise a weapon attack is called
    // "attack".
    monster *m = b.attacker;
    const attack_spec *a = b.attack;
    hit_message(m, a);
    if (b.uncancelled && rand_below(8) == 0) {
        char text[160];
        const char *word = a->type == attack_weapon ? (m->wielded && is_poisoned(m->wielded) ? "weapon" : "attack")
                           : a->type == attack_touch ? "contact"
                           : a->type == attack_gaze  ? "gaze"
                           : a->type == attack_bite  ? "bite"
                                                     : "sting";
        std::snprintf(text, sizeof text, "%s %s", monster_possessive_cap(m), word);
        int attribute = a->damage == damage_poison_str   ? attr_str
                        : a->damage == damage_poison_dex ? attr_dex
                                                         : attr_con;
        poison_hero(text, attribute, m->kind->name, 30);
    }
    return blow_effect_goes_on;
}

int acid_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    // Acid ignores b.uncancelled, so the hero's armour level plays no part. The attacker's own
    // cancellation or a two in three roll stops it, and then the damage is dropped too.
    if (b.attacker->cancelled || rand_below(3) < 2) {
        b.damage = 0;
    } else if (hero_resists(prop_acid_resistance, mres::acid)) {
        show_message("You're covered in acid, but it seems harmless.");
        b.damage = 0;
    } else {
        show_message("You're covered in acid!\tIt burns!");
        record_exercise(attr_str, false);
    }
    return blow_effect_goes_on;
}

int blind_effect(hero_blow &b) {
    monster *m = b.attacker;
    if (blindable_by_attack(m, &hero_monster, b.attack->type, nullptr)) {
        if (!hero_blind()) show_message("%s blinds you!", monster_the_name_cap(m));
        // The damage roll serves as a duration and is added to the blindness still running: 5
        // turns left and a roll of 7 give 12. It is then zeroed below, so the attack costs no hit
        // points.
        set_blindness(static_cast<int32_t>(property_timeout(prop_blinded)) + b.damage, false);
        // Sight is tested again after the timer is set: a hero who still sees despite it gets this
        // message.
        if (!hero_blind()) msg_your("vision quickly clears.");
    }
    b.damage = 0;
    return blow_effect_goes_on;
}

int stun_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    if (!b.attacker->cancelled && rand_below(4) == 0) {
        // The stun must be set before the halving, as it uses the full roll: damage 9 adds 9 turns
        // of stun and leaves 4 to lose. Only the attacker's own cancellation matters here, not the
        // hero's armour.
        set_stun(static_cast<int32_t>(property_timeout(prop_stunned)) + b.damage, true);
        b.damage /= 2;
    }
    return blow_effect_goes_on;
}

int slow_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    object *weapon = hero_wielded_weapon();
    // Masking out the timer bits demands speed that does not run out by itself; a hero who is fast
    // only for a time is not slowed. A wielded artifact that resists slowing also prevents it.
    if (b.uncancelled && (hero.properties[prop_fast].intrinsic & ~timeout_mask) &&
        !(weapon && artifact_resists_type(damage_slow, weapon)) && rand_below(4) == 0)
        hero_slows_down();
    return blow_effect_goes_on;
}

int paralyse_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    if (b.uncancelled && !hero_helpless() && rand_below(3) == 0) {
        if (has_property(prop_free_action)) {
            msg_you("momentarily stiffen.");
        } else {
            if (hero_blind()) msg_you("are frozen!");
            else msg_you("are frozen by %s!", monster_the_name(b.attacker));
            // Clears the waking message so that one left from an earlier helplessness is not shown
            // when this one ends. The negative count that follows holds the hero for 1 to 10
            // turns.
            wake_message = nullptr;
            set_multi_count(-roll_die(10));
            record_exercise(attr_dex, false);
        }
    }
    return blow_effect_goes_on;
}

int drain_life_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    if (b.uncancelled && rand_below(3) == 0 && !has_property(prop_drain_resistance) &&
        !resists_level_drain(&hero_monster))
        drain_level("life drainage");
    return blow_effect_goes_on;
}

int drain_energy_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    // The roll is the amount of energy to drain, passed on before it is zeroed; the hit points are
    // never touched.
    if (b.uncancelled && rand_below(4) == 0) drain_hero_energy(b.damage);
    b.damage = 0;
    return blow_effect_goes_on;
}

int stone_effect(hero_blow &b) {
    monster *m = b.attacker;
    hit_message(m, b.attack);
    // One hit in three brings the hiss, and one hiss in ten may start petrification, about 1 in 30
    // overall. Armour cancellation is not consulted; a cancelled attacker only coughs. When
    // stoning starts, the blow ends without its damage.
    if (rand_below(3) == 0) {
        if (m->cancelled) {
            if (gflags.sound) msg_you_hear("a cough from %s!", monster_the_name(m));
        } else {
            if (gflags.sound) msg_you_hear("%s hissing!", monster_possessive(m));
            if (rand_below(10) == 0 && start_petrifying(m)) return blow_done;
        }
    }
    return blow_effect_goes_on;
}

int stick_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    // There is one holder at a time: a hero held by another monster, or in a form that itself
    // holds on, is not stuck to this one.
    if (b.uncancelled && !hero.holder && !holds_on_to_target(hero_monster.kind)) hero.holder = b.attacker;
    return blow_effect_goes_on;
}

int teleport_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    if (b.uncancelled) {
        if (gflags.verbose) msg_your("position suddenly seems very uncertain!");
        teleport_hero();
    }
    return blow_effect_goes_on;
}

int confuse_effect(hero_blow &b) {
    monster *m = b.attacker;
    hit_message(m, b.attack);
    // The attacker's ability timer must have run out, and it is set anew to the damage plus 0 to
    // 5, which spaces out its confusing hits. The damage then lengthens the confusion and is
    // zeroed, so no hit points are lost.
    if (!m->cancelled && rand_below(4) == 0 && m->ability_timer == 0) {
        m->ability_timer += rand_below(6) + b.damage;
        if (hero_confused()) msg_you("are getting even more confused.");
        else msg_you("are getting confused.");
        set_confusion(static_cast<int32_t>(property_timeout(prop_confused)) + b.damage, false);
    }
    b.damage = 0;
    return blow_effect_goes_on;
}

int disease_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    if (!hero_catches_disease(b.attacker->kind)) b.damage = 0;
    return blow_effect_goes_on;
}

int death_effect(hero_blow &b) {
    show_message("%s reaches out with its deadly touch.", monster_the_name_cap(b.attacker));
    if (kind_has2(hero_monster.kind, mf2::undead)) {
        show_message("Was that the touch of death?");
        return blow_effect_goes_on;
    }
    // Rolls 0 to 4 fail, 5 to 16 drain, and 17 to 19 kill. Magic resistance turns the killing
    // rolls into draining ones, so such a hero is drained on 15 rolls of 20 instead of 12.
    int roll = rand_below(20);
    if (roll < 5) {
        if (has_property(prop_magic_resistance)) shield_effect_at(hero.x, hero.y);
        show_message("Lucky for you, it didn't work!");
        b.damage = 0;
    } else if (roll >= 17 && !has_property(prop_magic_resistance)) {
        killer_format = 0;
        std::snprintf(killer_text, sizeof killer_text, "touch of death");
        end_game(cause_died);
        // Reached only when the hero survives end_game; the touch then costs nothing further.
        b.damage = 0;
    } else {
        msg_you_feel("your life force draining away...");
        // Marks the blow so that the common ending calls lower_maximum_by_blow with the final
        // damage, after armour and halving.
        b.permanent = true;
    }
    return blow_effect_goes_on;
}

int pestilence_effect(hero_blow &b) {
    show_message("%s reaches out, and you feel fever and chills.", monster_the_name_cap(b.attacker));
    hero_catches_disease(b.attacker->kind);
    return blow_effect_goes_on;
}

int slime_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    if (!b.uncancelled) return blow_effect_goes_on;
    if (hero_form_on_fire()) {
        msg_the("slime burns away!");
        b.damage = 0;
    } else if (has_property(prop_unchanging) || hero_monster.kind == kind_of(mk_green_slime)) {
        msg_you("are unaffected.");
        b.damage = 0;
    } else if (has_property(prop_slimed)) {
        show_message("Yuck!");
    } else {
        msg_you("don't feel very well.");
        set_property_timeout(prop_slimed, 10);
        gflags.status_redraw = true;
        killer_format = 0;
        std::snprintf(pending_killer_text, sizeof pending_killer_text, "%s", b.attacker->kind->name);
    }
    return blow_effect_goes_on;
}

void thief_vanishes(monster *m);

// A healer's touch mends a hero who wears no armour and wields nothing; it
// may raise the maximum, and the healer may leave for good or run off.
int heal_effect(hero_blow &b) {
    monster *m = b.attacker;
    if (m->cancelled) {
        hit_message(m, b.attack);
        return blow_effect_goes_on;
    }
    if (hero_wielded_weapon() || worn_in(armor_slot_bits)) {
        // A fellow healer is spared the blow and told why.
        if (hero_role_is(role_healer)) {
            if (gflags.sound && turn_count % 5 == 0) msg_quoted_speech("Doc, I can't help you unless you cooperate.");
            b.damage = 0;
        } else {
            hit_message(m, b.attack);
        }
        return blow_effect_goes_on;
    }
    show_message("%s hits!  (I hope you don't mind.)", monster_the_name_cap(m));
    bool leaves = false;
    if (!hero_polymorphed()) {
        // Healing is added before the maximum may rise, and the cap is applied last, so a point
        // gained in the maximum can be filled at once.
        hero.hp += roll_die(7);
        if (rand_below(7) == 0) {
            // The maximum grows only while it is below a random ceiling. At level 4 that is 20
            // plus 8 ten-sided dice, 28 to 100: a maximum under 28 always passes and one of 100
            // never does. The polymorphed branch has no such ceiling. Leaving takes a further 1 in
            // 13 inside this 1 in 7 roll, 1 in 91 overall.
            if (hero.hp_max < hero.experience_level * 5 + roll_dice(2 * hero.experience_level, 10)) ++hero.hp_max;
            if (rand_below(13) == 0) leaves = true;
        }
        if (hero.hp > hero.hp_max) hero.hp = hero.hp_max;
    } else {
        hero.polyform_hp += roll_die(7);
        if (rand_below(7) == 0) {
            ++hero.polyform_hp_max;
            if (rand_below(13) == 0) leaves = true;
        }
        if (hero.polyform_hp > hero.polyform_hp_max) hero.polyform_hp = hero.polyform_hp_max;
    }
    if (rand_below(3) == 0) record_exercise(attr_str, true);
    if (rand_below(3) == 0) record_exercise(attr_con, true);
    if (has_property(prop_sick)) set_sickness(0, nullptr, false, sick_food_poisoning | sick_illness);
    gflags.status_redraw = true;
    // The departure was only noted above, so that healing, exercise and cure are finished before
    // the monster is removed. Nothing may use m after that. This return and the one below skip the
    // common ending, which is why b.damage needs zeroing only on the last path.
    if (leaves) {
        remove_monster_no_corpse(m);
        return blow_attacker_died;
    }
    if (rand_below(33) == 0) {
        thief_vanishes(m);
        if (!m->fleeing) make_monster_flee(m, roll_dice(3, 6), true, false);
        return blow_attacker_gone;
    }
    b.damage = 0;
    return blow_effect_goes_on;
}

// Held under water, the hero drowns unless it swims (itself, its form or
// its steed) or breathes water.
bool hero_keeps_afloat() {
    const monster_kind *form = hero_monster.kind;
    if (has_property(prop_swimming) || (form && kind_has1(form, mf1::swims))) return true;
    if (hero.steed && kind_has1(hero.steed->kind, mf1::swims)) return true;
    return has_property(prop_magical_breathing) ||
           (form && (kind_has1(form, mf1::breathless) || kind_has1(form, mf1::amphibious)));
}

int wrap_effect(hero_blow &b) {
    monster *m = b.attacker;
    // Cancellation stops a new wrap but not a hold already taken. A form that holds on to its
    // targets cannot be wrapped at all.
    if ((m->cancelled && hero.holder != m) || holds_on_to_target(hero_monster.kind)) {
        b.damage = 0;
        return blow_effect_goes_on;
    }
    // A free hero is merely brushed nine times in ten, and a hero held by some other monster every
    // time; both lose no hit points. Held by this attacker, the hero drowns on a water square
    // unless able to keep afloat, or is crushed by a hug, with the damage standing.
    if (hero.holder || rand_below(10) < 9) {
        if (hero.holder != m) {
            b.damage = 0;
            if (gflags.verbose)
                show_message("%s brushes against your %s.", monster_the_name_cap(m), hero_body_part(body_leg));
        } else if (is_water_square(m->x, m->y) && !hero_keeps_afloat()) {
            show_message("%s drowns you...", monster_the_name_cap(m));
            int terrain = level_cell(m->x, m->y).terrain;
            bool open_water = terrain == terrain_pool || terrain == terrain_water ||
                              same_level(hero.level, dungeon_landmarks.medusa) || on_water_level();
            killer_format = 0;
            std::snprintf(killer_text, sizeof killer_text, "%s by %s", open_water ? "pool of water" : "moat",
                          with_article_a(m->kind->name));
            end_game(cause_drowned);
        } else if (b.attack->type == attack_hug) {
            msg_you("are being crushed.");
        }
    } else if (!hero.holder) {
        if (slips_free(m, b.attack)) {
            b.damage = 0;
        } else {
            show_message("%s swings itself around you!", monster_the_name_cap(m));
            hero.holder = m;
        }
    }
    return blow_effect_goes_on;
}

int lycanthropy_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    object *weapon = hero_wielded_weapon();
    // A negative lycanthropy_kind means no infection, so a hero who already carries one keeps the
    // first kind.
    if (b.uncancelled && rand_below(4) == 0 && hero.lycanthropy_kind < 0 &&
        !has_property(prop_protection_from_shape_changers) && !(weapon && artifact_resists_type(damage_lycanthropy, weapon))) {
        msg_you_feel("feverish.");
        record_exercise(attr_con, false);
        hero.lycanthropy_kind = monsndx(b.attacker->kind);
    }
    return blow_effect_goes_on;
}

int famine_effect(hero_blow &b) {
    show_message("%s reaches out, and your body shrivels.", monster_the_name_cap(b.attacker));
    record_exercise(attr_con, false);
    // A hero fainted from hunger loses no more nutrition, though the damage still applies. Others
    // lose 40 to 79 points.
    if (hero.hunger_state != hunger_fainted) use_nutrition(40 + rand_below(40));
    return blow_effect_goes_on;
}

int wound_legs_effect(hero_blow &b) {
    monster *m = b.attacker;
    const char *side = rand_below(2) ? "right" : "left";
    // The first letter of the chosen word decides the bit, keeping message and wounded side in
    // step. The two ring bits stand for the right and left leg here.
    uint32_t side_bit = side[0] == 'r' ? worn_bit_right_ring : worn_bit_left_ring;
    const char *leg = hero_body_part(body_leg);
    if (hero.steed || hero_levitating() || hero_flying()) {
        show_message("%s tries to reach your %s %s!", monster_the_name_cap(m), side, leg);
        b.damage = 0;
        return blow_effect_goes_on;
    }
    if (m->cancelled) {
        show_message("%s nuzzles against your %s %s!", monster_the_name_cap(m), side, leg);
        b.damage = 0;
        return blow_effect_goes_on;
    }
    object *boots = worn_in(worn_bit_boots);
    if (!boots) {
        // Bare legs are always wounded. Low boots and iron shoes leave a gap half the time and
        // otherwise share the 1 in 5 chance that all boots have of being pierced, 60 percent in
        // total against 20 for the other kinds. A scratch leaves early with no damage and no
        // wound.
        show_message("%s pricks your %s %s!", monster_the_name_cap(m), side, leg);
    } else if ((boots->kind == kind_low_boots || boots->kind == kind_iron_shoes) && rand_below(2) == 0) {
        show_message("%s pricks the exposed part of your %s %s!", monster_the_name_cap(m), side, leg);
    } else if (rand_below(5) == 0) {
        show_message("%s pricks through your %s boot!", monster_the_name_cap(m), side);
    } else {
        show_message("%s scratches your %s boot!", monster_the_name_cap(m), side);
        b.damage = 0;
        return blow_effect_goes_on;
    }
    // Higher Dexterity shortens the longest wound: 18 gives 1 to 42. The lower limit of 1 keeps
    // the die valid once Dexterity reaches 60 or more.
    int most = 60 - effective_attribute(attr_dex);
    wound_hero_legs(side_bit, roll_die(most > 1 ? most : 1));
    record_exercise(attr_str, false);
    record_exercise(attr_dex, false);
    return blow_effect_goes_on;
}

// Rust, rot and corrosion: a golem form of the matter ends, anyone else's
// armour wears.
int erosion_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    // Tests the attacker's own cancellation, not b.uncancelled, so the level of the armour worn
    // does not protect it from wear. The hit points are lost in either case, as the damage is not
    // changed here.
    if (b.attacker->cancelled) return blow_effect_goes_on;
    int type = b.attack->damage;
    const monster_kind *form = hero_polymorphed() ? hero_monster.kind : nullptr;
    if (type == damage_rust && form == kind_of(mk_iron_golem)) {
        msg_you("rust!");
        revert_to_own_form();
    } else if (type == damage_decay && (form == kind_of(mk_wood_golem) || form == kind_of(mk_leather_golem))) {
        msg_you("rot!");
        revert_to_own_form();
    } else {
        damage_hero_armor(type);
    }
    return blow_effect_goes_on;
}

int disenchant_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    if (!b.uncancelled) return blow_effect_goes_on;
    object *piece = random_worn_armor(&hero_monster);
    // There is no message when nothing is worn or when the enchantment could not be lowered.
    if (piece && reduce_object_enchantment(piece)) msg_your("%s less effective.", counted_name_with_verb(piece, "seem"));
    return blow_effect_goes_on;
}

int curse_effect(hero_blow &b) {
    monster *m = b.attacker;
    hit_message(m, b.attack);
    // A gremlin's curse works only at night; other attackers with this damage type are not bound
    // to the hour. After that one uncancelled hit in ten takes hold.
    if (m->kind == kind_of(mk_gremlin) && !is_night()) return blow_effect_goes_on;
    if (m->cancelled || rand_below(10) != 0) return blow_effect_goes_on;
    if (gflags.sound) {
        if (hero_blind()) msg_you_hear("laughter.");
        else show_message("%s chuckles.", monster_the_name_cap(m));
    }
    if (hero_polymorphed() && hero_monster.kind == kind_of(mk_clay_golem)) {
        show_message("Some writing vanishes from your head!");
        revert_to_own_form();
    } else {
        lose_random_intrinsic();
    }
    return blow_effect_goes_on;
}

// The mind flayer's tentacles: a helmet, a headless form or a weapon that
// guards against it may stop them; a brain eaten costs Intelligence and
// memories, and a brain eaten past the race's least is a death.
int eat_brain_effect(hero_blow &b) {
    monster *m = b.attacker;
    hit_message(m, b.attack);
    object *weapon = hero_wielded_weapon();
    if ((weapon && artifact_resists_type(damage_eat_brain, weapon)) || kind_has1(hero_monster.kind, mf1::no_head)) {
        msg_you("don't seem harmed.");
        return blow_effect_goes_on;
    }
    // A slip, like a blocking helmet below, saves the brain but leaves b.damage, so the tentacle
    // still costs ordinary hit points in the common ending.
    if (slips_free(m, b.attack)) return blow_effect_goes_on;
    object *helmet = worn_in(worn_bit_helmet);
    if (helmet && rand_below(8) != 0) {
        msg_your("helmet blocks the attack to your head.");
        return blow_effect_goes_on;
    }
    // This loss comes in addition to b.damage, which stays set and is charged again at the end of
    // the blow. Halving rounds up, 7 to 4, and has to be done here because monster_damages_hero
    // takes its number as given.
    int at_once = b.damage;
    if (has_property(prop_half_physical_damage)) at_once = (at_once + 1) / 2;
    monster_damages_hero(m, at_once);
    if (!helmet || helmet->kind != kind_dunce_cap) {
        msg_your("brain is eaten!");
        // A reference into the hero's attributes, so each test and assignment below works on the
        // live value.
        int8_t &intelligence = hero.attributes.attr_current[attr_int];
        if (intelligence <= hero_race.attr_min[attr_int]) {
            // Noted before the first death: if an amulet was worn then and none is worn after
            // end_game returns, the amulet was used up and the death was not declined. The first
            // pass then goes round again even in debug or explore mode.
            object *amulet_at_death = worn_in(worn_bit_amulet);
            msg_your("last thought fades away.");
            for (;;) {
                killer_format = 1;
                std::snprintf(killer_text, sizeof killer_text, "brainlessness");
                end_game(cause_died);
                // Survived (life saving, or a death declined in debug or explore
                // mode): the brain is still gone, and so the death comes again,
                // unless a declined death may end it.
                if ((gflags.debug_mode || gflags.explore_mode) && !(amulet_at_death && !worn_in(worn_bit_amulet))) {
                    // Two above the race's least leaves room for the loss of 1 or 2 that follows:
                    // with a least of 3, Intelligence becomes 5 and then 4 or 3.
                    intelligence = static_cast<int8_t>(hero_race.attr_min[attr_int] + 2);
                    msg_you_feel("like a scarecrow.");
                    break;
                }
                amulet_at_death = nullptr;  // the amulet life saving used up is forgotten
                show_message("Unfortunately your brain is still gone.");
            }
        }
    }
    // Runs for a dunce cap wearer as well, who was spared the message and the death test above but
    // still forgets levels and objects.
    change_attribute(attr_int, -roll_die(2), 1);
    forget_levels(25);
    forget_objects(25);
    record_exercise(attr_wis, false);
    return blow_effect_goes_on;
}

// The thief teleports away unless the level forbids it.
void thief_vanishes(monster *m) {
    // Where teleporting is forbidden the thief stays in place. Callers still report the attacker
    // as gone, which ends the blow without hit-point loss.
    if (!teleport_forbidden_for(m)) rloc(m, false);
}

// The item thieves: an animal snatches, a charmer seduces; a thief that
// got something leaves, a hero of the thieves' own kind is only bragged at.
int thief_effect(hero_blow &b) {
    monster *m = b.attacker;
    // Animals announce a hit, and a cancelled one does nothing more than its damage. Others first
    // check whether the hero's form is a seducer itself, then whether they are cancelled, before
    // any theft is tried.
    bool animal = kind_has1(m->kind, mf1::animal);
    if (animal) {
        hit_message(m, b.attack);
        if (m->cancelled) return blow_effect_goes_on;
    } else if (has_damage_type(hero_form(), damage_seduce) || has_damage_type(hero_form(), damage_seduce_encounter)) {
        show_message("%s %s.", monster_the_name_cap(m),
                     m->minvent ? "brags about the goods some dungeon explorer provided"
                                : "makes some remarks about how difficult theft is lately");
        thief_vanishes(m);
        return blow_attacker_gone;
    } else if (m->cancelled) {
        if (!hero_blind())
            show_message("%s tries to %s you, but you seem %s.", monster_adj_name_cap(m, "plain"),
                         gflags.female ? "charm" : "seduce", gflags.female ? "unaffected" : "uninterested");
        // Two times in three a cancelled charmer gives up and goes; otherwise it stays and the
        // blow's damage is applied.
        if (rand_below(3)) {
            thief_vanishes(m);
            return blow_attacker_gone;
        }
        return blow_effect_goes_on;
    }
    char stolen[256];
    // The result decides the ending: -1 means the thief died, so m must not be used again; 0 means
    // nothing was taken and the blow continues; other values mean a theft, after which the thief
    // flees. Charmers teleport first, while animals run off with a message if the hero sees them
    // and the stolen item has a name.
    int result = steal_from_hero(m, stolen, sizeof stolen);
    if (result == -1) return blow_attacker_died;
    if (result == 0) return blow_effect_goes_on;
    if (!animal) {
        thief_vanishes(m);
    } else if (stolen[0] && hero_sees_monster(m)) {
        char who[monster_phrase_size];
        std::snprintf(who, sizeof who, "%s", monster_the_name_cap(m));
        show_message("%s tries to %s away with %s.", who, locomotion_verb(m->kind, "run"), stolen);
    }
    make_monster_flee(m, 0, false, false);
    return blow_attacker_gone;
}

// The gold thieves, unless the hero is of their own class.
int gold_thief_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    if (hero_form()->mclass != b.attacker->kind->mclass && !b.attacker->cancelled) steal_gold(b.attacker);
    return blow_effect_goes_on;
}

// The covetous thieves' grab at the Amulet, the invocation items or the
// quest artifact.
int quest_item_thief_effect(hero_blow &b) {
    hit_message(b.attacker, b.attack);
    // The 1 in 20 roll is made only when the hero carries one of these items.
    if ((hero.carried_specials & (carry_amulet | carry_bell | carry_book | carry_candelabrum | carry_quest_artifact)) &&
        !rand_below(20))
        steal_quest_item(b.attacker);
    return blow_effect_goes_on;
}

// The demon lover's encounter, when the hero is of the other sex.
int seduce_encounter_effect(hero_blow &b) {
    monster *m = b.attacker;
    // The encounter itself is tried last, since it acts on the hero and must not start unless the
    // match and the cancellation test have passed. If it does not take place, the blow goes on
    // with its damage.
    if (can_seduce(m, &hero_monster, b.attack) == 1 && !m->cancelled && seduce_hero(m)) return blow_attacker_gone;
    return blow_effect_goes_on;
}

// The damage types that do nothing to the hero in melee.
int no_effect(hero_blow &b) {
    b.damage = 0;
    return blow_effect_goes_on;
}

// One row of the table below. The number is a uint8_t, which is why an index of 256 entries covers
// every value a row can hold.
struct hero_blow_row {
    uint8_t damage;
    hero_blow_effect effect;
};

// Every damage type a blow on the hero handles, by damage-type number; a
// type without a row does nothing (no_effect).
constexpr hero_blow_row hero_blow_rows[] = {
    // damage type              effect
    {damage_physical,           physical_effect},
    {damage_fire,               fire_effect},
    {damage_cold,               cold_effect},
    {damage_sleep,              sleep_effect},
    {damage_shock,              shock_effect},
    {damage_poison_str,         poison_effect},
    {damage_acid,               acid_effect},
    {damage_blind,              blind_effect},
    {damage_stun,               stun_effect},
    {damage_slow,               slow_effect},
    {damage_paralyse,           paralyse_effect},
    {damage_drain_life,         drain_life_effect},
    {damage_drain_energy,       drain_energy_effect},
    {damage_wound_legs,         wound_legs_effect},
    {damage_stone,              stone_effect},
    {damage_stick,              stick_effect},
    {damage_steal_gold,         gold_thief_effect},
    {damage_steal_item,         thief_effect},
    {damage_seduce,             thief_effect},
    {damage_teleport,           teleport_effect},
    {damage_rust,               erosion_effect},
    {damage_confuse,            confuse_effect},
    {damage_heal,               heal_effect},
    {damage_wrap,               wrap_effect},
    {damage_lycanthropy,        lycanthropy_effect},
    {damage_poison_dex,         poison_effect},
    {damage_poison_con,         poison_effect},
    {damage_eat_brain,          eat_brain_effect},
    {damage_disease,            disease_effect},
    {damage_decay,              erosion_effect},
    {damage_seduce_encounter,   seduce_encounter_effect},
    {damage_death,              death_effect},
    {damage_pestilence,         pestilence_effect},
    {damage_famine,             famine_effect},
    {damage_slime,              slime_effect},
    {damage_disenchant,         disenchant_effect},
    {damage_corrode,            erosion_effect},
    {damage_steal_amulet,       quest_item_thief_effect},
    {damage_curse,              curse_effect},
};
// Adding or removing a row means changing this count, and a new row must be placed by its number
// to satisfy the next check; otherwise the build stops.
static_assert(std::size(hero_blow_rows) == 39, "one row per damage type with an effect on the hero");

static_assert(rows_ascend_by_damage_type(hero_blow_rows), "the rows go by damage-type number, each type once");
// Expands the sorted rows at compile time into a direct lookup, with no_effect filling the numbers
// that have no row.
constexpr std::array<hero_blow_effect, 256> hero_blow_effects = index_by_damage_type<hero_blow_effect>(hero_blow_rows, no_effect);

}  // namespace

hero_blow_effect hero_blow_effect_of(int damage_type) {
    // Numbers outside the table get no_effect instead of an out-of-range read, so callers need not
    // check and always receive a function they can call.
    if (damage_type < 0 || damage_type >= static_cast<int>(hero_blow_effects.size())) return no_effect;
    return hero_blow_effects[static_cast<size_t>(damage_type)];
}

bool hero_blow_effect_made(int damage_type) { return hero_blow_effect_of(damage_type) != no_effect; }

// Runs one blow from start to end: reveal a hidden attacker, roll the damage, let the handler for
// the damage type work on the blow record, then reduce and apply what damage is left. A handler
// that returns something other than blow_effect_goes_on ends the blow at once with that result.
int monster_hit_effect_on_hero(monster *m, const attack_spec *a) {
    if (!hero_perceives_monster(m)) remember_unseen_monster(m->x, m->y);
    if (m->hidden && (kind_has1(m->kind, mf1::hides_under) || m->kind->mclass == mclass_sea)) {
        m->hidden = false;
        // Telepathy showed it already: it comes out without a word.
        if (!senses_by_telepathy(m)) update_square(m->x, m->y);
        // With telepathy the pile is not looked up, which suppresses the message below as well. An
        // empty square gives null and is silent too.
        object *top = senses_by_telepathy(m) ? nullptr : object_piles[m->x][m->y];
        if (top) {
            const char *what = hero_blind() && !top->appearance_seen ? "something"
                               : is_water_square(m->x, m->y) && !hero_under_water() ? "the water"
                                                                                   : object_full_name(top);
            show_message("%s was hidden under %s!", monster_a_name_cap(m), what);
        }
    }
    // The form is kept from before the blow because the handler or the damage may end it; the
    // passive response at the end must answer with the form that was struck.
    const monster_kind *form_at_blow = hero_monster.kind;
    hero_blow b{m, a, 0, false, false, 0};
    b.damage = roll_dice(a->dice, a->sides);
    // Undead roll their dice twice at midnight, so 2d6 becomes 4d6 before the handler sees it.
    if (kind_has2(m->kind, mf2::undead) && is_midnight()) b.damage += roll_dice(a->dice, a->sides);
    // Rolled once, before the handler runs, so all tests of b.uncancelled within one blow agree.
    // Handlers that ignore the hero's armour read the attacker's cancelled flag instead.
    b.uncancelled = blow_uncancelled(m);
    b.level = m->level;

    int ended = hero_blow_effect_of(a->damage)(b);
    if (ended != blow_effect_goes_on) return ended;

    // Hit points the handler itself took are checked here, before the rolled damage is applied.
    if (hero.hp < 1) die_by_monster(m);
    int damage = b.damage;
    if (damage && hero.armour_class < 0) {
        // Armour class -5 takes off 1 to 5, so 7 points become 2 to 6. A blow that had damage
        // keeps at least 1, while damage the handler set to 0 stays 0.
        damage -= roll_die(-hero.armour_class);
        if (damage < 1) damage = 1;
    }
    int result = blow_done;
    if (damage) {
        // The helm counts only for a priest wearing the role's own quest artifact. The test for a
        // nonzero artifact number comes first so that an ordinary helmet is never compared with
        // it.
        bool blessed_helm = hero_role_is(role_priest) && worn_helmet && worn_helmet->artifact &&
                            worn_helmet->artifact == hero_role.quest_artifact &&
                            kind_has2(m->kind, mf2::undead | mf2::demon);
        // Both reasons together halve just once, rounding up: 7 becomes 4 and 1 stays 1.
        if (has_property(prop_half_physical_damage) || blessed_helm) damage = (damage + 1) / 2;
        // Follows all reductions, so the maximum falls by a share of the damage really dealt, and
        // precedes the loss of hit points, which may end the form whose maximum is meant.
        if (b.permanent) lower_maximum_by_blow(damage);
        monster_damages_hero(m, damage);
        // Only a blow that cost hit points draws the passive response, whose result then replaces
        // blow_done as the outcome.
        result = hero_passive_response(form_at_blow, m, a);
    }
    halt_occupation();
    return result;
}

void hero_slows_down() {
    // Clears the timed part along with the lasting speed. If the hero is fast even so, the speed
    // comes from another source, and the message says it feels less natural instead of reporting a
    // slowdown.
    hero.properties[prop_fast].intrinsic = 0;
    if (has_property(prop_fast)) msg_your("quickness feels less natural.");
    else msg_you("slow down.");
    record_exercise(attr_dex, false);
}
