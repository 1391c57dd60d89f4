// One landed blow (or gaze, engulfing or explosion) of a monster on another
// monster: the damage roll, the petrifying skin of the defender, whether the
// defender's armour cancels the special effect, the effect of the damage
// type (one handler per damage type, chosen from a table), and the hit
// points lost with the defender's death. Lines are shown only while the
// hero watches the fight.

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

#include "combat/combat.h"
#include "combat/damage_type_table.h"
#include "combat/monster_combat.h"
#include "core/calendar.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_polymorph.h"
#include "monsters/monster_transfers.h"
#include "monsters/monster_turn.h"
#include "monsters/pets.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

namespace {

// A landed blow while its damage type's effect works on it.
struct duel_blow {
    monster *attacker;
    monster *defender;
    const attack_spec *attack;
    // Begins as the attack's dice roll. Handlers get the blow by reference and may raise, replace
    // or clear this value; whatever stands when they return effect_goes_on is what the defender
    // loses.
    int damage;
    // Still false while the petrifying skin is checked, and set just before the handler runs.
    // Handlers that test attacker->cancelled instead are not stopped by the defender's armour.
    bool cancelled;  // the defender's armour (or the attacker's own state) stops the special effect
};

// What an effect returns to have the blow's damage dealt; any other value is
// the result bits that end the blow there.
constexpr int effect_goes_on = -1;

// The pet's hunger is put off by that many turns.
void add_pet_hunger_time(monster *m, int turns) {
    // Without the pet extension there is no hunger field to write, so the call does nothing.
    if (!has_pet_extension(m)) return;
    set_pet_field(m, pet_hunger_time, pet_field(m, pet_hunger_time) + turns);
}

// A resistance counts whether the monster itself has it or its kind does.
bool resists(const monster *m, uint16_t bit) { return (m->resistances | m->kind->resistances) & bit; }

// The fleeting feeling for a pet that died where the hero could not see it.
void brief_feeling(const char *word) { msg_you("have a %s feeling for a moment, then it passes.", word); }

// The defender died of the blow: 2, and 4 more when the attacker did not
// live through the growth the kill gave it.
int kill_result(monster *attacker, monster *defender) { return 2 | (grow_monster(attacker, defender) ? 0 : 4); }

// A golem undone by its element: the line, its death, and for a pet out of
// sight the line told in its place.
int golem_death(duel_blow &b, const char *seen_line, const char *unseen_line) {
    monster *d = b.defender;
    char name[monster_phrase_size];
    // The name is taken before the death, because the unseen line is shown only after it.
    std::snprintf(name, sizeof name, "%s", monster_the_name_sure(d));
    if (fight_seen) show_message(seen_line, monster_the_name_cap(d));
    bool tame = d->tameness > 0;
    monster_dies_maybe_corpse(d);
    // Hit points above zero after the death call mean the golem survived it. The 0 ends the blow,
    // so no damage is dealt on top.
    if (d->hit_points > 0) return 0;
    if (tame && !fight_seen) show_message(unseen_line, name);
    return kill_result(b.attacker, d);
}

void sparkle_if_in_sight(const monster *m) {
    if (is_in_sight(m->x, m->y)) shield_effect_at(m->x, m->y);
}

const char *poison_subject(const monster *a, const attack_spec *attack) {
    switch (attack->type) {
        // Only a wielded and poisoned object is named as the weapon; a weapon attack with empty
        // hands or a clean blade is called "attack".
        case attack_weapon: return a->wielded && is_poisoned(a->wielded) ? "weapon" : "attack";
        case attack_touch: return "contact";
        case attack_gaze: return "gaze";
        case attack_bite: return "bite";
        default: return "sting";
    }
}

// The defender turns to stone (or was saved by what it carries): 0 when it
// still lives, else the kill.
int petrify_defender(duel_blow &b, bool by_corpse) {
    monster *d = b.defender;
    // A cure skips the whole block and arrives at the hit-point test below with the defender
    // alive, which gives 0: the blow ends and its dice roll is not dealt.
    if (!monster_cures_stoning(d, false)) {
        // Tested before resistance and before the statue: such a golem changes form instead of
        // dying, and with the damage cleared the blow comes to nothing.
        if (turns_to_stone_golem(d->kind)) {
            golem_turns_to_stone(d);
            b.damage = 0;
            return effect_goes_on;
        }
        if (resists(d, mres::stoning)) {
            // A resisting defender struck with a petrifying corpse still loses 1 hit point from
            // the blow itself; a stoning attack does nothing to it.
            b.damage = by_corpse ? 1 : 0;
            return effect_goes_on;
        }
        if (fight_seen) show_message("%s turns to stone!", monster_the_name_cap(d));
        monster_turns_to_statue(d);
    }
    // Reached both after a cure and after the statue call, so a defender that outlived
    // petrification also ends the blow here with 0.
    if (d->hit_points > 0) return 0;
    if (d->tameness > 0 && !fight_seen) brief_feeling("peculiarly sad");
    return kill_result(b.attacker, d);
}

// Also the base of the stun and leg-wounding handlers, which add their own conditions and then
// call this for the weapon's part of the damage.
int physical_effect(duel_blow &b) {
    monster *a = b.attacker, *d = b.defender;
    const attack_spec *attack = b.attack;
    if (attack->type == attack_kick && kind_has1(d->kind, mf1::thick_hide)) {
        b.damage = 0;
        return effect_goes_on;
    }
    object *w = duel_blow_weapon;
    if (attack->type == attack_weapon && w) {
        // The corpse's kind number is checked before kind_of looks it up. A petrifying corpse
        // takes over the blow entirely: no weapon roll, artifact effect or erosion follows.
        if (w->kind == kind_corpse && valid_kind_number(w->corpse_kind) && is_petrifying_kind(kind_of(w->corpse_kind)))
            return petrify_defender(b, true);
        // The weapon's roll comes on top of the attack's dice: a dice roll of 5 and a weapon roll
        // of 4 make 9.
        b.damage += weapon_damage_roll(w, d);
        if (w->artifact) {
            // The artifact gets the address of the damage and may change it. It may also kill the
            // defender outright, so the hit points are tested at once; going on would deal damage
            // to a dead monster and count the kill twice.
            artifact_special_hit(a, d, w, &b.damage, duel_roll);
            if (d->hit_points < 1) return kill_result(a, d);
        }
        // A blow whose damage came to zero does not wear the weapon.
        if (b.damage) defender_erodes_weapon(a, d, w);
        // Blows struck with a weapon leave here, so the shrieker rule below concerns the others. A
        // shrieker with 9 hit points bitten for 12 loses 8 and keeps 1.
        return effect_goes_on;
    }
    // The worm's bite leaves the shrieker alive for its swallowing.
    if (monster_is_kind(a, mk_purple_worm) && monster_is_kind(d, mk_shrieker) && b.damage >= d->hit_points)
        b.damage = d->hit_points - 1;
    return effect_goes_on;
}

// A defender that resists the element: what the fight shows ("the <phrase>
// <defender>!"), the sparkle of its resistance, the element's effect on a
// golem, and no damage.
void element_resisted(duel_blow &b, int damage_type, const char *phrase) {
    if (fight_seen) msg_the("%s %s!", phrase, monster_the_name(b.defender));
    sparkle_if_in_sight(b.defender);
    // The golem effect is handed the damage as it stood, so this call must come before the damage
    // is cleared.
    golem_damage_effect(b.defender, damage_type, b.damage);
    b.damage = 0;
}

int fire_effect(duel_blow &b) {
    monster *d = b.defender;
    if (b.cancelled) {
        b.damage = 0;
        return effect_goes_on;
    }
    if (fight_seen) show_message("%s is %s!", monster_the_name_cap(d), on_fire_phrase(d->kind, b.attack));
    // Tested before any item burns: the golem's death ends the blow, and its belongings are not
    // put through the fire first.
    if (monster_is_kind(d, mk_straw_golem) || monster_is_kind(d, mk_paper_golem))
        return golem_death(b, "%s burns completely!", "May %s roast in peace.");
    // The order of the item calls decides what resistance covers. Burning scrolls and books add to
    // the damage before the resistance test, which wipes it; potions add to it afterwards and hurt
    // even a resisting defender. With a roll of 7, 2 from scrolls and 3 from potions, an ordinary
    // defender loses 12 and a resisting one 3.
    b.damage += destroy_monster_items(d, scroll_class, damage_fire);
    b.damage += destroy_monster_items(d, spellbook_class, damage_fire);
    if (resists(d, mres::fire)) element_resisted(b, damage_fire, "fire doesn't seem to burn");
    b.damage += destroy_monster_items(d, potion_class, damage_fire);
    return effect_goes_on;
}

int cold_effect(duel_blow &b) {
    monster *d = b.defender;
    if (b.cancelled) {
        b.damage = 0;
        return effect_goes_on;
    }
    if (fight_seen) show_message("%s is covered in frost!", monster_the_name_cap(d));
    if (resists(d, mres::cold)) element_resisted(b, damage_cold, "frost doesn't seem to chill");
    // Added after the resistance test, so the harm from freezing potions reaches a defender that
    // the cold itself does not hurt.
    b.damage += destroy_monster_items(d, potion_class, damage_cold);
    return effect_goes_on;
}

int shock_effect(duel_blow &b) {
    monster *d = b.defender;
    if (b.cancelled) {
        b.damage = 0;
        return effect_goes_on;
    }
    if (fight_seen) show_message("%s gets zapped!", monster_the_name_cap(d));
    // Harm from exploding wands is added before the resistance test and cleared by it; harm from
    // rings is added after it and stands.
    b.damage += destroy_monster_items(d, wand_class, damage_shock);
    if (resists(d, mres::electricity)) element_resisted(b, damage_shock, "zap doesn't shock");
    b.damage += destroy_monster_items(d, ring_class, damage_shock);
    return effect_goes_on;
}

int sleep_effect(duel_blow &b) {
    monster *d = b.defender;
    // The tests run left to right, so sleep is attempted only on a defender that is awake and not
    // shielded. The duration is 1 to 10 turns, and the dice damage is dealt whether or not it
    // falls asleep.
    if (!b.cancelled && !d->asleep && sleep_monster_for(d, roll_die(10), -1)) {
        if (fight_seen) {
            char defender[monster_phrase_size];
            std::snprintf(defender, sizeof defender, "%s", monster_the_name_cap(d));
            show_message("%s is put to sleep by %s.", defender, monster_the_name(b.attacker));
        }
        release_hero_if_holder_asleep(d);
    }
    return effect_goes_on;
}

int poison_effect(duel_blow &b) {
    monster *a = b.attacker, *d = b.defender;
    // The poison works in one blow out of eight; the other seven deal just the dice roll.
    if (b.cancelled || rand_below(8) != 0) return effect_goes_on;
    if (fight_seen) show_message("%s %s was poisoned!", monster_possessive_cap(a), poison_subject(a, b.attack));
    if (resists(d, mres::poison)) {
        if (fight_seen) msg_the("poison doesn't seem to affect %s.", monster_the_name(d));
    } else if (rand_below(10) != 0) {
        // Nine times in ten the poison adds 6 to 15 points to the roll.
        b.damage += 6 + rand_below(10);
    } else {
        if (fight_seen) msg_the("poison was deadly...");
        // Exactly the remaining hit points, so the common subtraction brings the defender to zero
        // and the usual death path runs. For a defender without resistance this is 1/8 times 1/10,
        // one uncancelled blow in 80.
        b.damage = d->hit_points;
    }
    return effect_goes_on;
}

int acid_effect(duel_blow &b) {
    monster *d = b.defender;
    // Only the attacker's own cancellation counts here; armour that cancels other effects does not
    // keep the acid off.
    if (b.attacker->cancelled) {
        b.damage = 0;
        return effect_goes_on;
    }
    if (resists(d, mres::acid)) {
        if (fight_seen) show_message("%s is covered in acid, but it seems harmless.", monster_the_name_cap(d));
        b.damage = 0;
    } else if (fight_seen) {
        show_message("%s is covered in acid!", monster_the_name_cap(d));
        show_message("It burns %s!", monster_the_name(d));
    }
    // Both erosion rolls are made even when the defender resists acid: its armour is at risk one
    // time in 30 and its wielded object one time in 6.
    if (rand_below(30) == 0) erode_worn_armor(d, true);
    if (rand_below(6) == 0 && d->wielded) rust_or_corrode_object(d->wielded, true, false);
    return effect_goes_on;
}

int blind_effect(duel_blow &b) {
    monster *d = b.defender;
    if (blindable_by_attack(b.attacker, d, b.attack->type, nullptr)) {
        if (fight_seen && d->can_see) show_message("%s is blinded.", monster_the_name_cap(d));
        // The attack's dice are rolled afresh for the duration and added to any blindness left. A
        // roll of 8 with 20 turns left gives 28; a roll of 12 with 120 left gives 132, held at
        // 127. The sum is kept in an int so that the cap is applied before it is narrowed to a
        // byte.
        int turns = roll_dice(b.attack->dice, b.attack->sides) + d->blind_timer;
        d->blind_timer = static_cast<uint8_t>(std::min(turns, 127));
        d->can_see = false;
    }
    // Cleared even when the defender could not be blinded: this damage type takes no hit points.
    b.damage = 0;
    return effect_goes_on;
}

int stun_effect(duel_blow &b) {
    monster *d = b.defender;
    // A cancelled attacker still deals its dice roll, but without the weapon's part, since
    // physical_effect is not reached.
    if (b.attacker->cancelled) return effect_goes_on;
    // This line depends on the hero seeing the defender itself, not on fight_seen as in most other
    // handlers.
    if (hero_sees_monster(d))
        show_message("%s %s for a moment.", monster_the_name_cap(d), plural_of(stagger_verb(d->kind, "stagger")));
    d->stunned = true;
    return physical_effect(b);
}

int wound_legs_effect(duel_blow &b) {
    if (b.attacker->cancelled) {
        // Unlike the stunning blow, a cancelled attacker deals nothing at all here.
        b.damage = 0;
        return effect_goes_on;
    }
    return physical_effect(b);
}

int slow_effect(duel_blow &b) {
    monster *d = b.defender;
    if (b.cancelled || d->speed == speed_slow) return effect_goes_on;
    // Kept because the speed change may have no effect; the line is shown only when the speed
    // really differs afterwards.
    uint8_t before = d->speed;
    change_monster_speed(d, -1, nullptr);
    if (d->speed != before && fight_seen) show_message("%s slows down.", monster_the_name_cap(d));
    return effect_goes_on;
}

int paralyse_effect(duel_blow &b) {
    monster *d = b.defender;
    // A defender that already cannot move is left alone, so repeated blows do not renew or
    // lengthen the paralysis.
    if (b.cancelled || !d->can_move) return effect_goes_on;
    if (fight_seen) {
        char defender[monster_phrase_size];
        std::snprintf(defender, sizeof defender, "%s", monster_the_name_cap(d));
        show_message("%s is frozen by %s.", defender, monster_the_name(b.attacker));
    }
    // The flag and its timer are set together, for 1 to 10 turns.
    d->can_move = false;
    d->paralysis_timer = static_cast<uint8_t>(roll_die(10));
    return effect_goes_on;
}

int drain_life_effect(duel_blow &b) {
    monster *d = b.defender;
    // The drain succeeds in one uncancelled blow out of three; otherwise the ordinary dice roll is
    // dealt.
    if (b.cancelled || rand_below(3) != 0 || resists_level_drain(d)) return effect_goes_on;
    // Replaces the attack's roll, and the same amount comes off the maximum and, later, the
    // current hit points. A level 3 defender with a maximum of 20 and a roll of 7 ends at level 2
    // with a maximum of 13 and 7 hit points fewer.
    b.damage = roll_dice(2, 6);
    if (fight_seen) show_message("%s suddenly seems weaker!", monster_the_name_cap(d));
    d->max_hit_points -= b.damage;
    // There is no level below 0 to lose, so a drained level 0 defender dies instead.
    if (d->level == 0) b.damage = d->hit_points;
    else --d->level;
    return effect_goes_on;
}

int stone_effect(duel_blow &b) {
    // The dice damage still stands when the attacker is cancelled; only the petrification is
    // dropped.
    if (b.attacker->cancelled) return effect_goes_on;
    return petrify_defender(b, false);
}

int cancelled_no_damage(duel_blow &b) {
    // Covers cancellation by the defender's armour as well as the attacker's own state, unlike the
    // next handler, which looks at the attacker alone.
    if (b.cancelled) b.damage = 0;
    return effect_goes_on;
}

int attacker_cancelled_no_damage(duel_blow &b) {
    if (b.attacker->cancelled) b.damage = 0;
    return effect_goes_on;
}

// A thief that got what it came for leaves, unless the level holds it.
void thief_vanishes(monster *a, const char *name_before) {
    if (teleport_forbidden_for(a)) return;
    rloc(a, false);
    // The caller passes the name as it was before the teleport, since the thief may be out of the
    // hero's perception by now.
    if (fight_seen && !hero_perceives_monster(a)) show_message("%s suddenly disappears!", name_before);
}

int steal_gold_effect(duel_blow &b) {
    monster *a = b.attacker, *d = b.defender;
    // Cleared before the tests, so a cancelled thief or a defender without gold also means a blow
    // without damage.
    b.damage = 0;
    if (a->cancelled || d->gold <= 0) return effect_goes_on;
    char name[monster_phrase_size];
    std::snprintf(name, sizeof name, "%s", monster_the_name_cap(a));
    a->gold += d->gold;
    d->gold = 0;
    if (fight_seen) show_message("%s steals some gold from %s.", name, monster_the_name(d));
    thief_vanishes(a, name);
    return effect_goes_on;
}

int steal_item_effect(duel_blow &b) {
    monster *a = b.attacker, *d = b.defender;
    // Leaves before the damage is cleared: a cancelled thief deals its dice roll instead of
    // stealing.
    if (a->cancelled) return effect_goes_on;
    b.damage = 0;
    // The first object in the inventory chain is taken, except that a tame thief passes over
    // cursed ones. When none is left, the blow ends without damage or theft.
    object *o = d->minvent;
    while (o && a->tameness > 0 && o->cursed) o = o->next;
    if (!o) return effect_goes_on;
    char attacker[monster_phrase_size], defender[monster_phrase_size], what[monster_phrase_size];
    std::snprintf(attacker, sizeof attacker, "%s", monster_the_name_cap(a));
    std::snprintf(defender, sizeof defender, "%s", monster_phrase(d, article_the, nullptr, 0, false));
    // The hero has to be off the steed before its saddle leaves the inventory.
    if (o->kind == kind_saddle && d == hero.steed) dismount_hero(dismount_polymorphed);
    obj_extract_self(o);
    if (o->worn_mask) {
        // The defender's slots are freed before the object's own mask is cleared, because the mask
        // tells which bits to remove. The property update comes last, when neither side records
        // the object as worn.
        d->worn_mask &= ~o->worn_mask;
        if (o == d->wielded) monster_unwields_object(d, o);
        o->worn_mask = 0;
        mon_worn_property(d, o, false, false);
    }
    what[0] = 0;
    // The object is named before it is handed over, and the pointer is not used again after that.
    if (fight_seen) std::snprintf(what, sizeof what, "%s", object_full_name(o));
    monster_takes_object(a, o);
    if (fight_seen) show_message("%s steals %s from %s!", attacker, what, defender);
    drop_weapon_if_unholdable(d, false);
    // Losing the object can leave the defender touching something deadly. This check may kill it,
    // so the hit points are tested right after and the kill is credited to the thief.
    monster_self_touch_check(d, "", false);
    if (d->hit_points <= 0) return kill_result(a, d);
    // Other thieves stay beside their victim after the theft.
    if (a->kind->mclass == mclass_nymph) thief_vanishes(a, attacker);
    return effect_goes_on;
}

int teleport_effect(duel_blow &b) {
    monster *d = b.defender;
    // A defender that the damage is about to kill is not moved, so it dies where it was struck.
    if (b.cancelled || b.damage >= d->hit_points || teleport_forbidden_for(d)) return effect_goes_on;
    char name[monster_phrase_size];
    std::snprintf(name, sizeof name, "%s", monster_the_name_cap(d));
    // The move comes before the damage, which is still subtracted at the new place.
    rloc(d, false);
    if (fight_seen && !hero_perceives_monster(d) && d != hero.steed) show_message("%s suddenly disappears!", name);
    return effect_goes_on;
}

int rust_effect(duel_blow &b) {
    monster *d = b.defender;
    if (b.attacker->cancelled) return effect_goes_on;
    if (monster_is_kind(d, mk_iron_golem)) return golem_death(b, "%s falls to pieces!", "May %s rust in peace.");
    // The armour suffers in place of the body: for anything but an iron golem the dice damage is
    // dropped.
    erode_monster_armor(d, damage_rust);
    b.damage = 0;
    return effect_goes_on;
}

int corrode_effect(duel_blow &b) {
    if (b.attacker->cancelled) return effect_goes_on;
    erode_monster_armor(b.defender, damage_corrode);
    b.damage = 0;
    return effect_goes_on;
}

int decay_effect(duel_blow &b) {
    monster *d = b.defender;
    // Armour can stop the decay, while rust and corrosion heed only the attacker's cancellation.
    // In all three the dice damage remains when the effect is stopped.
    if (b.cancelled) return effect_goes_on;
    if (monster_is_kind(d, mk_wood_golem) || monster_is_kind(d, mk_leather_golem))
        return golem_death(b, "%s falls to pieces!", "May %s rot in peace.");
    erode_monster_armor(d, damage_decay);
    b.damage = 0;
    return effect_goes_on;
}

int confuse_effect(duel_blow &b) {
    monster *a = b.attacker, *d = b.defender;
    // Besides cancellation and existing confusion, a running ability timer on the attacker holds
    // the confusion back; the damage is dealt in each of these cases.
    if (a->cancelled || d->confused || a->ability_timer != 0) return effect_goes_on;
    if (fight_seen) show_message("%s looks confused.", monster_the_name_cap(d));
    d->confused = true;
    return effect_goes_on;
}

int digest_effect(duel_blow &b) {
    monster *a = b.attacker, *d = b.defender;
    const char *dying = monster_is_kind(d, mk_famine)       ? "belches feebly, shrivels up and dies"
                        : monster_is_kind(d, mk_pestilence) ? "coughs spasmodically and collapses"
                        : monster_is_kind(d, mk_death)      ? "vomits violently and drops dead"
                                                    : nullptr;
    // Swallowing one of these three kills the swallower instead. The defender is untouched: the
    // result is 4 when the attacker dies and 0 when it survives.
    if (dying) {
        if (fight_seen) show_message("%s %s!", monster_the_name_cap(a), dying);
        bool tame = a->tameness > 0;
        monster_dies_maybe_corpse(a);
        if (a->hit_points > 0) return 0;
        if (tame && !fight_seen) brief_feeling("queasy");
        return 4;
    }
    if (gflags.verbose && gflags.sound) msg_quoted_speech("Burrrrp!");
    // Digestion takes all the remaining hit points, so the caller's subtraction leaves zero
    // whatever the dice gave.
    b.damage = d->hit_points;
    // Used up before the killing blow is dealt, so that the amulet is no longer there to save a
    // defender that is being digested.
    if (object *amulet = life_saving_amulet_of(d)) monster_uses_up_object(d, amulet);
    const monster_kind *eaten = d->kind;
    if (death_leaves_corpse(d, a, true) && a->hit_points > 0 && a->tameness > 0 && !a->minion &&
        has_pet_extension(a) && kind_leaves_corpse(eaten)) {
        // A pet that swallows its prey is fed as by a corpse of its kind,
        // made up for the count and freed at once.
        object *corpse = make_object(kind_corpse, false, false);
        corpse->corpse_kind = monsndx(eaten);
        // Worked out after the corpse kind is set, so that the weight and the meal size belong to
        // the eaten kind.
        corpse->weight = static_cast<uint32_t>(object_weight(corpse));
        int nutrition = pet_meal_size(a, corpse);
        dealloc_obj(corpse);
        // A swallowed meal is quicker and feeds less than an ordinary one. Eating turns are
        // quartered, rounded up: 10 become 3, and 1 stays 1. Nutrition is halved, rounded down:
        // 101 becomes 50.
        if (a->eating_turns > 1) a->eating_turns = (a->eating_turns + 3) / 4;
        if (nutrition > 1) nutrition /= 2;
        set_pet_field(a, pet_hunger_time, pet_field(a, pet_hunger_time) + nutrition);
    }
    return effect_goes_on;
}

int eat_brain_effect(duel_blow &b) {
    monster *a = b.attacker, *d = b.defender;
    if (not_on_head || kind_has1(d->kind, mf1::no_head)) {
        if (fight_seen) show_message("%s doesn't seem harmed.", monster_the_name_cap(d));
        b.damage = 0;
        return effect_goes_on;
    }
    // A helmet blocks seven attacks in eight, but only the brain eating: the dice roll is still
    // dealt.
    if (mon_worn_in_slot(d, worn_bit_helmet) && rand_below(8) != 0) {
        if (fight_seen) {
            char defender[monster_phrase_size];
            std::snprintf(defender, sizeof defender, "%s", monster_possessive_cap(d));
            show_message("%s helmet blocks %s attack to %s head.", defender, monster_possessive(a),
                         pronoun_possessive(d));
        }
        return effect_goes_on;
    }
    if (fight_seen) show_message("%s brain is eaten!", monster_possessive_cap(d));
    // A mindless defender loses just the dice roll; the extra damage and the pet's meal below are
    // skipped.
    if (kind_has1(d->kind, mf1::mindless)) {
        if (fight_seen) show_message("%s doesn't notice.", monster_the_name_cap(d));
        return effect_goes_on;
    }
    b.damage += roll_die(10);
    // A tame attacker that is not a minion is fed for 1 to 60 turns and loses its confusion.
    if (a->tameness > 0 && !a->minion) {
        add_pet_hunger_time(a, roll_die(60));
        a->confused = false;
    }
    // The hit points have not been reduced yet, so the death is foreseen by comparing them with
    // the final damage.
    if (b.damage >= d->hit_points && fight_seen) show_message("%s last thought fades away...", monster_possessive_cap(d));
    return effect_goes_on;
}

int hallucinate_effect(duel_blow &b) {
    monster *d = b.defender;
    b.damage = 0;
    // The effect works through sight: a defender without eyes or already blinded is unaffected.
    if (b.attacker->cancelled || kind_has1(d->kind, mf1::no_eyes) || !d->can_see) return effect_goes_on;
    if (fight_seen) show_message("%s looks %sconfused.", monster_the_name_cap(d), d->confused ? "more " : "");
    d->confused = true;
    return effect_goes_on;
}

bool on_fire_kind(const monster *m) {
    return monster_is_kind(m, mk_fire_vortex) || monster_is_kind(m, mk_flaming_sphere) || monster_is_kind(m, mk_fire_elemental) ||
           monster_is_kind(m, mk_salamander);
}

int slime_effect(duel_blow &b) {
    monster *d = b.defender;
    // One uncancelled blow in four transforms the defender. Fiery kinds and green slimes are
    // exempt, and when nothing is transformed the dice damage is dealt as usual.
    if (b.cancelled || rand_below(4) != 0 || on_fire_kind(d) || monster_is_kind(d, mk_green_slime)) return effect_goes_on;
    change_monster_form(d, kind_of(mk_green_slime), false, fight_seen);
    b.damage = 0;
    return effect_goes_on;
}

// Nothing is disenchanted on a monster; the row exists so that the dice roll is dealt, which
// no_effect would clear.
int disenchant_effect(duel_blow &) { return effect_goes_on; }

int curse_effect(duel_blow &b) {
    monster *a = b.attacker, *d = b.defender;
    // A gremlin curses only at night, other attackers at any hour, and then one blow in ten takes
    // effect. A blow that fails here deals its ordinary damage.
    if (!(is_night() || !monster_is_kind(a, mk_gremlin)) || a->cancelled || rand_below(10) != 0) return effect_goes_on;
    // This marks the defender itself as cancelled, beyond this blow, unlike b.cancelled. The shape
    // check follows because it has to see the new state.
    d->cancelled = true;
    lycanthrope_change_check(d);
    if (monster_is_kind(d, mk_clay_golem)) {
        if (fight_seen) {
            show_message("Some writing vanishes from %s head!", monster_possessive(d));
            show_message("%s is destroyed!", monster_the_name_cap(d));
        }
        bool tame = d->tameness > 0;
        monster_dies_maybe_corpse(d);
        // As with the other golems, surviving the death call ends the blow with 0.
        if (d->hit_points > 0) return 0;
        if (tame && !fight_seen) brief_feeling("strangely sad");
        return kill_result(a, d);
    }
    if (gflags.sound) {
        if (fight_seen) show_message("%s chuckles.", monster_the_name_cap(a));
        else msg_you_hear("laughter.");
    }
    return effect_goes_on;
}

int no_effect(duel_blow &b) {
    b.damage = 0;
    return effect_goes_on;
}

using duel_blow_effect = int (*)(duel_blow &);

struct duel_blow_row {
    uint8_t damage;
    duel_blow_effect effect;
};

// Every damage type a blow on a monster handles, by damage-type number; a
// type without a row deals no damage (no_effect).
constexpr duel_blow_row duel_blow_rows[] = {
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
    {damage_wound_legs,         wound_legs_effect},
    {damage_stone,              stone_effect},
    {damage_stick,              cancelled_no_damage},
    {damage_steal_gold,         steal_gold_effect},
    {damage_steal_item,         steal_item_effect},
    {damage_seduce,             steal_item_effect},
    {damage_teleport,           teleport_effect},
    {damage_rust,               rust_effect},
    {damage_confuse,            confuse_effect},
    {damage_digest,             digest_effect},
    {damage_heal,               physical_effect},
    {damage_wrap,               attacker_cancelled_no_damage},
    {damage_lycanthropy,        physical_effect},
    {damage_poison_dex,         poison_effect},
    {damage_poison_con,         poison_effect},
    {damage_eat_brain,          eat_brain_effect},
    {damage_decay,              decay_effect},
    {damage_seduce_encounter,   steal_item_effect},
    {damage_hallucinate,        hallucinate_effect},
    {damage_slime,              slime_effect},
    {damage_disenchant,         disenchant_effect},
    {damage_corrode,            corrode_effect},
    {damage_curse,              curse_effect},
};
// Adding or removing a row means changing this count too.
static_assert(std::size(duel_blow_rows) == 35, "one row per damage type with an effect on a monster");

static_assert(rows_ascend_by_damage_type(duel_blow_rows), "the rows go by damage-type number, each type once");
// Built at compile time with 256 entries, one for each value of the rows' uint8_t number. Numbers
// without a row hold no_effect, so the caller can index and call without testing for null.
constexpr std::array<duel_blow_effect, 256> duel_blow_effects = index_by_damage_type<duel_blow_effect>(duel_blow_rows, no_effect);

// A petrifying defender's skin touched by the attacker's bare body: 1 for
// a golem turned to stone, 0 when it was petrified and lived, 4 when it
// died, effect_goes_on when nothing happened.
int touched_petrifying_skin(duel_blow &b) {
    monster *a = b.attacker;
    if (!is_petrifying_kind(b.defender->kind) || resists(a, mres::stoning)) return effect_goes_on;
    // The protection is a mask of worn slots, with two special values: 0 means nothing protects
    // this attack, and -1 that it does not expose the attacker.
    int32_t needed = attack_protection(b.attack->type);
    // A weapon in use keeps the hands off the skin, so it counts as gloves.
    uint32_t worn = a->worn_mask | (duel_blow_weapon ? worn_bit_gloves : 0);
    // Each required bit must be covered. If the mask asks for 0x30 and only 0x10 is worn, the
    // attacker is exposed.
    bool exposed = needed == 0 || (needed != -1 && (worn & static_cast<uint32_t>(needed)) != static_cast<uint32_t>(needed));
    if (!exposed) return effect_goes_on;
    if (turns_to_stone_golem(a->kind)) {
        golem_turns_to_stone(a);
        // Any result other than effect_goes_on makes the caller return at once, so the attacker's
        // blow is not carried out.
        return 1;
    }
    if (fight_seen) show_message("%s turns to stone!", monster_the_name_cap(a));
    bool tame = a->tameness > 0;
    monster_turns_to_statue(a);
    if (a->hit_points > 0) return 0;
    if (tame && !fight_seen) brief_feeling("peculiarly sad");
    return 4;
}

// What a swallowed defender gives its swallower once digested.
int digested_defender_effects(monster *a, const monster_kind *eaten, bool shape_changer) {
    // A shape-changer counts as one whatever form it was swallowed in.
    if (shape_changer) {
        change_monster_form(a, nullptr, false, true);
        // A negative value tells the caller to finish with the ordinary kill result, including the
        // growth from the kill.
        return -1;
    }
    if (eaten == kind_of(mk_wraith)) {
        grow_monster(a, nullptr);
        // The wraith's growth takes the place of the growth in kill_result, so the bits are made
        // here: 2 for the defender's death, and 6 when the attacker did not survive growing.
        return a->hit_points > 0 ? 2 : 6;
    }
    if (eaten == kind_of(mk_green_slime))
        change_monster_form(a, kind_of(mk_green_slime), false, true);
    else if (eaten == kind_of(mk_nurse))
        a->hit_points = a->max_hit_points;
    return -1;
}

}  // namespace

int monster_hit_effect_on_monster(monster *a, monster *d, const attack_spec *attack) {
    // The result is a set of bits: 1 for a defender hurt but alive, 2 for its death, 4 for the
    // attacker's death, and 0 when nothing came of the blow.
    duel_blow b{a, d, attack, roll_dice(attack->dice, attack->sides), false};
    // Done before the defender suffers anything, because an attacker that is petrified on touching
    // it does not complete the blow.
    int touched = touched_petrifying_skin(b);
    if (touched != effect_goes_on) return touched;
    // Armour of level 0 cancels nothing. Level 1 cancels one time in three, less one in 50, about
    // 33 in 100; level 3 passes the first test every time and cancels 98 in 100.
    b.cancelled = a->cancelled || (rand_below(3) < armor_cancellation_level(d) && rand_below(50) != 0);

    d->strategy &= ~strategy_wait_for_hero;
    // Kind and shape-changer state are noted before the handler and the death, either of which may
    // alter the defender, because digestion needs to know what was swallowed.
    const monster_kind *defender_kind = d->kind;
    bool shape_changer = d->shape_changer != shape_changer_none;
    int ended = duel_blow_effects[attack->damage](b);
    // Results from a handler are final: it has already dealt with any death, and the damage is not
    // subtracted.
    if (ended != effect_goes_on) return ended;

    if (b.damage == 0) return 0;
    d->hit_points -= b.damage;
    if (d->hit_points > 0) return 1;
    // When the map shows the attacker on the defender's square, the defender is put back there
    // first, so that its death is handled with it in place.
    if (unburied_monster_at(d->x, d->y) == a) put_monster_at(d, d->x, d->y);
    monster_killed_by(d, "", attack->damage);
    // The defender survived its death, so there is neither a kill to report nor growth for the
    // attacker.
    if (d->hit_points > 0) return 0;
    if (attack->damage == damage_digest) {
        int digested = digested_defender_effects(a, defender_kind, shape_changer);
        if (digested >= 0) return digested;
    }
    return kill_result(a, d);
}
