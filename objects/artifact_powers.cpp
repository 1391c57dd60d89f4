// What artifacts do in the hand: the properties they give while wielded,
// worn or carried, the blast of the wrong hands, the special attack, and the
// signature hit effects.

#include <cstdio>
#include <cstdlib>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/experience.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/object_names.h"
#include "objects/objects.h"

// Gives artifacts their effect on whoever holds them and on whoever they hit.
// apply_artifact_properties switches bits in the hero's property words as an artifact is taken up
// or put away, and artifact_touch_test decides who may handle it. In a fight, artifact_special_hit
// first has artifact_damage_bonus add the bonus and record in this flag whether the attack works
// on the defender, then goes on to the elemental, magic-absorbing, beheading or life-draining
// effect. The flag holds the outcome of the latest artifact_damage_bonus call, so
// magic_absorbing_hit must run after the call for the same blow.
bool special_attack_applied = false;

namespace {

// Added to twice the victim's hit points for a deadly blow: a victim with 15 gets a damage of 230,
// far beyond what it has left.
constexpr int fatal_damage_bonus = 200;
constexpr int hero_hurt_effect = 2;

// The resistance property a defence of this damage type gives, or 0.
int resistance_of(int damage_type) {
    switch (damage_type) {
        case damage_fire: return prop_fire_resistance;
        case damage_cold: return prop_cold_resistance;
        case damage_shock: return prop_shock_resistance;
        case damage_magic_missile: return prop_magic_resistance;
        case damage_disintegrate: return prop_disintegration_resistance;
        case damage_poison_str: return prop_poison_resistance;
        default: return 0;
    }
}

// Effect flags and the hero property each gives (warning and reflection
// have their own rules).
struct effect_property {
    uint32_t flag;
    int property;
};
// A flag that merely sets a bit needs just a row here; effects that also change sight, warning or
// hallucination are handled one by one in apply_artifact_properties.
constexpr effect_property effect_properties[] = {
    {af::searching, prop_searching},
    {af::telepathy, prop_telepathy},
    {af::stealth, prop_stealth},
    {af::regeneration, prop_regeneration},
    {af::teleport_control, prop_teleport_control},
    {af::energy_regeneration, prop_energy_regeneration},
    {af::half_spell_damage, prop_half_spell_damage},
    {af::half_physical_damage, prop_half_physical_damage},
};

// What the other carried artifacts give while carried.
void other_carried(const object *except, uint32_t *effects, bool defends[256]) {
    *effects = 0;
    // Gathers into defends without clearing it, so the caller has to pass an array of false
    // values.
    for (const object *o = invent; o; o = o->next) {
        const artifact_info *row = artifact_row(o);
        // The artifact being taken away may still be on the inventory chain and must not count as
        // a reason to keep its own gifts.
        if (o == except || !row) continue;
        *effects |= row->carried_effects;
        defends[row->carried_defence.damage] = true;
    }
}

// Sets or clears rather than flips, so repeating a call does no harm. Bits of other sources in the
// same word stay, and the property lasts while one of them remains.
void set_bit(int property, uint32_t mask, bool on) {
    uint32_t &word = hero.properties[property].extrinsic;
    word = on ? (word | mask) : (word & ~mask);
}

// The defender's kind as far as its flag words go, and whether it counts as
// a were-creature.
uint32_t defender_flags(const monster *m, int word) {
    const monster_kind *k = m->kind;
    uint32_t flags = k ? (word == 1 ? k->flags1 : k->flags2) : 0;
    // In natural form the hero has the flags of the race added to those of the current kind, so an
    // artifact that hunts a race finds its members.
    if (is_hero_monster(m) && !hero_polymorphed() && valid_kind_number(hero_race.monster_kind)) {
        const monster_kind *race = kind_of(hero_race.monster_kind);
        flags |= word == 1 ? race->flags1 : race->flags2;
    }
    // A hero with lycanthropy counts as a were-creature even in natural form.
    if (is_hero_monster(m) && word == 2 && hero.lycanthropy_kind >= 0) flags |= mf2::were;
    return flags;
}

// Whether the defender resists the element (hero: property or form).
bool defender_resists(const monster *m, int property, uint8_t resistance_bit) {
    if (is_hero_monster(m)) return has_property(property) || (m->kind && (m->kind->resistances & resistance_bit));
    // Reads the monster's own resistances and not those of its kind, as the two can differ for an
    // individual.
    return m->resistances & resistance_bit;
}


object *wielded_by(const monster *m) { return is_hero_monster(m) ? hero_wielded_weapon() : m->wielded; }

// Works on a copy in a name buffer, leaving the text passed in as it was; only a first letter from
// a to z is changed.
const char *capitalised(const char *text) {
    char *buffer = next_name_buffer();
    std::snprintf(buffer, name_buffer_size, "%s", text);
    if (buffer[0] >= 'a' && buffer[0] <= 'z') buffer[0] = static_cast<char>(buffer[0] - 'a' + 'A');
    return buffer;
}

// The name of the weapon as a distant onlooker gives it, with "The".
const char *weapon_the_name(object *weapon) {
    return with_article_the_cap(name_from_afar(weapon, object_short_name));
}

}  // namespace

// ---------------------------------------------------------------------------
// Properties

void apply_artifact_properties(object *o, bool on, uint32_t mask) {
    const artifact_info *row = artifact_row(o);
    if (!row) return;
    // The mask tells how the artifact is held and so picks the column: the carried effects and
    // defence for worn_bit_artifact, the ordinary ones for a wielded or worn artifact.
    bool carried = mask == worn_bit_artifact;
    uint32_t effects = carried ? row->carried_effects : row->effects;
    int defence = carried ? row->carried_defence.damage : row->defence.damage;
    // Taking a carried artifact away leaves what the other carried ones give.
    uint32_t kept = 0;
    // All carried artifacts share one bit. If two of them give stealth, dropping one must leave
    // the bit alone, which is why the gifts of the rest are collected first. In the other cases
    // kept and defends stay empty and hold nothing back.
    bool defends[256] = {};
    if (carried && !on) other_carried(o, &kept, defends);

    if (int property = resistance_of(defence); property && !defends[defence]) set_bit(property, mask, on);
    for (const effect_property &e : effect_properties)
        if ((effects & e.flag) && !(kept & e.flag)) set_bit(e.property, mask, on);
    bool redisplay = (effects & af::telepathy) && !(kept & af::telepathy);
    if ((effects & af::warns) && !(kept & af::warns)) {
        // With a target the warning covers just the monsters having those flags, so they are added
        // to or removed from the global mask; without one it is general warning.
        if (row->target) {
            set_bit(prop_warned_of_monster, mask, on);
            gflags.warned_of_flags = on ? (gflags.warned_of_flags | row->target) : (gflags.warned_of_flags & ~row->target);
            redisplay = true;
        } else {
            set_bit(prop_warning, mask, on);
        }
    }
    // Reflection comes from wielding alone; carrying or wearing the artifact does not give it.
    if ((effects & af::reflection) && mask == worn_bit_weapon) set_bit(prop_reflection, mask, on);
    // The first argument runs opposite to on, because gaining the resistance ends hallucination:
    // taking the artifact up passes 0 and putting it away passes 1.
    if ((effects & af::hallucination_resistance) && !(kept & af::hallucination_resistance))
        set_hallucination(on ? 0 : 1, true, mask);
    // The range is 3 squares while the effect lasts and -1 for none. Vision is only marked for
    // recalculation here, not recalculated.
    if ((effects & af::xray) && !(kept & af::xray)) {
        hero.xray_range = on ? 3 : -1;
        vision_recalc_pending = 1;
    }
    // Done after the bits and the warning mask are set, since the monsters to be shown depend on
    // them.
    if (redisplay) redisplay_monsters();

    // An invoked property must not outlast the possession of its artifact. Invoking once more
    // while the bit is set switches it off and starts the recharge, and toggle_power does not
    // refuse that direction.
    int power = row->invoke_power;
    if (carried && !on && power > 0 && power < property_count &&
        (hero.properties[power].extrinsic & worn_bit_invoked_artifact))
        invoke_artifact_power(o);
}

// ---------------------------------------------------------------------------
// Touching

int artifact_touch_test(object *o, monster *toucher) {
    // Returns 1 if the toucher may handle the object and 0 if not. An ordinary object passes at
    // once, and so does a missing toucher.
    const artifact_info *row = artifact_row(o);
    if (!row || !toucher) return 1;
    bool intelligent = row->effects & af::intelligent;
    bool restricted = row->effects & af::restricted;
    bool aligned = row->alignment != artifact_unaligned;
    bool yours = is_hero_monster(toucher);
    bool bad_class = false, bad_alignment = false;
    if (yours) {
        // Only an intelligent artifact minds a wrong role or race, and a negative entry in the
        // table makes no demand.
        bad_class = intelligent && ((row->role >= 0 && row->role != hero_role.monster_kind) ||
                                    (row->race >= 0 && row->race != hero_race.monster_kind));
        // Sharing the artifact's alignment is not enough for the hero: a negative alignment record
        // counts as a mismatch as well.
        bad_alignment = restricted && aligned &&
                        (row->alignment != hero.alignment_type || hero.alignment_record < 0);
    } else if (toucher->kind && !(toucher->kind->flags3 & mf3::covets_any)) {
        int k = monsndx(toucher->kind);
        if (k < mk_archeologist || k > mk_wizard) {
            bad_class = intelligent && row->role >= 0 && o->artifact != art_excalibur;
            bad_alignment = restricted && aligned && row->alignment != sign_of(toucher->kind->alignment);
        }
    }
    if (!bad_alignment && (row->effects & af::any_target)) {
        // The copy keeps just the targeting flags, so the test asks whether the toucher is of the
        // sort the artifact hunts and does not reach the elemental attack bonus. A dragon slayer
        // would thus turn on a dragon that picks it up.
        artifact_info targets_only = *row;
        targets_only.effects &= af::any_target;
        bad_alignment = artifact_attack_applies(targets_only, toucher);
    }

    // An intelligent artifact reacts to either fault without fail. Another one reacts to bad
    // alignment alone: with certainty for a monster, one time in four for the hero.
    if (((bad_class || bad_alignment) && intelligent) || (bad_alignment && (!yours || !rand_below(4)))) {
        // A monster is simply refused; the blast and its damage are for the hero.
        if (!yours) return 0;
        queue_map_effect(hero.x, hero.y, hero_hurt_effect);
        msg_you("are blasted by %s power!", make_possessive(with_article_the(object_short_name(o))));
        char cause[name_buffer_size];
        std::snprintf(cause, sizeof cause, "touching %s", row->name);
        // Magic resistance halves the dice and intelligence raises the sides: 4d10, or 4 to 40, at
        // worst, and 2d4, or 2 to 8, at best.
        take_damage(roll_dice(hero_magic_resistant() ? 2 : 4, intelligent ? 10 : 4), cause, 1);
        record_exercise(attr_wis, false);
    }
    // The hero loses hold only when both faults meet in an intelligent artifact. With a single
    // fault the blast hurts but the object can still be used.
    if (bad_class && bad_alignment && intelligent) {
        if (yours) show_message("%s your grasp!", the_name_with_verb(o, "evade"));
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// The special attack

bool artifact_attack_applies(const artifact_info &row, monster *defender) {
    if (!defender) return false;
    const monster_kind *k = defender->kind;
    bool yours = is_hero_monster(defender);
    // Without any target or attack flag there is no condition to meet, and the attack applies as
    // long as its damage is physical.
    if (!(row.effects & (af::any_target | af::attack_bonus))) return row.attack.damage == damage_physical;
    // Target tests come before the elemental one and return at once, so an artifact with a chosen
    // target does not look at the defender's resistances.
    if (row.effects & af::target_kind) return k && static_cast<uint32_t>(monsndx(k)) == row.target;
    if (row.effects & af::target_class) return k && k->mclass == row.target;
    if (row.effects & af::target_flags1) return defender_flags(defender, 1) & row.target;
    if (row.effects & af::target_flags2) return defender_flags(defender, 2) & row.target;
    if (row.effects & af::target_cross_aligned) {
        if (yours) return hero.alignment_type != row.alignment;
        // Monsters are compared by the sign of their alignment, so -3 and -10 are alike; an
        // unaligned kind counts as opposed to the artifact.
        return k && (k->alignment == artifact_unaligned || sign_of(k->alignment) != row.alignment);
    }
    if (row.effects & af::attack_bonus) {
        int type = row.attack.damage;
        // What the defender wields can protect it from the element, whatever resistance its own
        // body has.
        if (artifact_resists_type(type, wielded_by(defender))) return false;
        switch (type) {
            case damage_fire: return !defender_resists(defender, prop_fire_resistance, mres::fire);
            case damage_cold: return !defender_resists(defender, prop_cold_resistance, mres::cold);
            case damage_shock: return !defender_resists(defender, prop_shock_resistance, mres::electricity);
            case damage_poison_str: return !defender_resists(defender, prop_poison_resistance, mres::poison);
            case damage_magic_missile:
            case damage_stun:
                if (yours) return !hero_shielded_from_magic_attacks();
                // The kind's magic resistance is a percentage: with 30, rolls of 30 to 99 let the
                // attack through, 70 times in 100.
                return rand_below(100) >= (k ? k->magic_resistance : 0);
            case damage_drain_life: return !resists_level_drain(defender);
            case damage_stone: return !defender_resists(defender, prop_stoning_resistance, mres::stoning);
            default: impossible("Weird weapon special attack."); return false;
        }
    }
    return false;
}

int artifact_hit_bonus(object *o, monster *defender) {
    const artifact_info *row = artifact_row(o);
    // The dice entry serves here as the sides of a single die, so an entry of 5 adds 1 to 5 to the
    // hit roll.
    if (row && row->attack.dice && artifact_attack_applies(*row, defender)) return roll_die(row->attack.dice);
    return 0;
}

int artifact_damage_bonus(object *o, monster *defender, int base) {
    const artifact_info *row = artifact_row(o);
    bool has_attack = row && (row->attack.damage || row->attack.dice || row->attack.sides);
    // Assigned on every call, also to false for an object without an attack, so that no earlier
    // blow's result lingers.
    special_attack_applied = has_attack && artifact_attack_applies(*row, defender);
    if (!special_attack_applied) return 0;
    // No sides in the table means double damage: the base is returned as the bonus and the caller
    // adds it, turning 7 into 14. A base of 0 still yields 1.
    if (row->attack.sides) return roll_die(row->attack.sides);
    return base > 1 ? base : 1;
}

// ---------------------------------------------------------------------------
// The signature hits

namespace {

// The values are the columns of blade_verbs, whose second row holds the words for a hallucinating
// hero; both have to keep the same order.
enum { index_probe = 0, index_stun, index_scare, index_cancel };
constexpr const char *blade_verbs[2][4] = {{"probe", "stun", "scare", "cancel"},
                                           {"prod", "amaze", "tickle", "purge"}};

// The Tsurugi's and the Vorpal-Weapon's blows; -1 when neither struck.
int beheading_hit(monster *attacker, monster *defender, object *weapon, int *damage, int die_roll, bool seen,
                  const char *hittee) {
    bool you_attack = is_hero_monster(attacker), you_defend = is_hero_monster(defender);
    // True while the hero strikes from within the monster that swallowed them, where size and neck
    // don't matter in the usual way.
    bool inside = you_attack && hero_engulfed() && hero.holder == defender;
    const monster_kind *k = defender->kind;
    if (weapon->artifact == art_tsurugi_of_muramasa && die_roll == 1) {
        const char *blade = "The razor-sharp blade";
        // From the inside a victim of any size is sliced open, so this comes before the size test.
        if (inside) {
            msg_you("slice %s wide open!", hittee);
            *damage = 2 * defender->hit_points + fatal_damage_bonus;
            return 1;
        }
        if (you_defend) {
            // Bodies below large size are cut in half and killed; larger ones, or those without a
            // known kind, take double damage instead.
            if (k && k->size < size_large) {
                *damage = 2 * current_hit_points() + fatal_damage_bonus;
                show_message("%s cuts you in half!", blade);
                weapon->appearance_seen = true;
                return 1;
            }
            show_message("%s cuts deeply into you!", attacker ? capitalised(monster_the_name(attacker)) : blade);
            *damage *= 2;
            return 1;
        }
        // A hit away from the head has no special effect. Returning 0 and not -1 ends the matter
        // in artifact_special_hit, so life drain is not tried either.
        if (not_on_head) return 0;
        if (k && k->size < size_large) {
            *damage = 2 * defender->hit_points + fatal_damage_bonus;
            show_message("%s cuts %s in half!", blade, hittee);
            weapon->appearance_seen = true;
            return 1;
        }
        if (you_attack)
            msg_you("slice deeply into %s!", hittee);
        else if (seen && attacker)
            show_message("%s cuts deeply into %s!", capitalised(monster_the_name(attacker)), hittee);
        *damage *= 2;
        return 1;
    }
    // A jabberwock is beheaded on any roll, other defenders only on a roll of 1.
    if (weapon->artifact == art_vorpal_weapon && (die_roll == 1 || (k && monsndx(k) == mk_jabberwock))) {
        if (inside) return 0;
        const char *blade = artifacts[art_vorpal_weapon].name;
        const char *behead = rand_below(2) ? "%s decapitates %s!" : "%s beheads %s!";
        if (you_defend) {
            if (k && (k->flags1 & mf1::no_head)) {
                show_message("Somehow, %s misses you wildly.", attacker ? monster_the_name(attacker) : blade);
                *damage = 0;
                return 1;
            }
            // The blade passes through a ghostly neck without cutting it, and the damage stays as
            // it was, unlike the miss above that sets it to 0.
            if (k && (k->mclass == mclass_ghost || (k->flags1 & mf1::unsolid))) {
                show_message("%s slices through your %s.", blade, hero_body_part(body_neck));
                return 1;
            }
            *damage = 2 * current_hit_points() + fatal_damage_bonus;
            show_message(behead, blade, "you");
            weapon->appearance_seen = true;
            return 1;
        }
        // With no head within reach the blow misses completely, the ordinary damage included.
        if ((k && (k->flags1 & mf1::no_head)) || not_on_head || hero_engulfed()) {
            if (you_attack)
                show_message("Somehow, you miss %s wildly.", hittee);
            else if (seen && attacker)
                show_message("Somehow, %s misses wildly.", monster_the_name(attacker));
            *damage = 0;
            return you_attack || seen;
        }
        if (k && (k->mclass == mclass_ghost || (k->flags1 & mf1::unsolid))) {
            show_message("%s slices through %s %s.", blade, make_possessive(hittee),
                         monster_body_part(defender, body_neck));
            return 1;
        }
        *damage = 2 * defender->hit_points + fatal_damage_bonus;
        show_message(behead, blade, hittee);
        weapon->appearance_seen = true;
        return 1;
    }
    return -1;
}

// Writes the extra damage through the pointer and leaves the subtraction from a monster's hit
// points to the caller. For a monster the result is whether it was seen, but the drain happens
// either way.
int life_drain_hit(monster *attacker, monster *defender, object *weapon, int *damage, bool seen,
                   const char *hittee) {
    bool stormbringer = weapon->artifact == art_stormbringer;
    if (!is_hero_monster(defender)) {
        if (seen) {
            if (stormbringer)
                msg_the("%s blade draws the life from %s!", shown_colour_name("black"), hittee);
            else
                show_message("%s draws the life from %s!", weapon_the_name(weapon), hittee);
        }
        // A monster at level 0 has no level to give up, so it dies instead, which also keeps the
        // decrement below from going under 0.
        if (defender->level == 0) {
            *damage = 2 * defender->hit_points + fatal_damage_bonus;
        } else {
            // One roll serves damage, maximum and healing. A roll of 5 takes a maximum of 12 to 7
            // and heals the hero by 2; a roll of 8 against a maximum of 5 stops at 1, and a roll
            // of 1 heals nothing.
            int drain = roll_die(8);
            *damage += drain;
            defender->max_hit_points = defender->max_hit_points > drain ? defender->max_hit_points - drain : 1;
            --defender->level;
            if (is_hero_monster(attacker) && drain / 2) heal_hero(drain / 2, 0, false, false);
        }
        return seen;
    }
    if (hero_blind())
        msg_you_feel("an %s drain your life!", stormbringer ? "unholy blade" : "object");
    else if (stormbringer)
        msg_the("%s blade drains your life!", shown_colour_name("black"));
    else
        show_message("%s drains your life!", weapon_the_name(weapon));
    // Has to be read before drain_level, as the attacker is healed by half of the maximum lost: a
    // fall from 40 to 33 gives back 3, up to the attacker's own maximum.
    int old_max = hero.hp_max;
    drain_level("life drainage");
    if (attacker && attacker->hit_points < attacker->max_hit_points) {
        attacker->hit_points += (old_max - hero.hp_max) / 2;
        if (attacker->hit_points > attacker->max_hit_points) attacker->hit_points = attacker->max_hit_points;
    }
    return 1;
}

}  // namespace

int artifact_special_hit(monster *attacker, monster *defender, object *weapon, int *damage, int die_roll) {
    const artifact_info *row = artifact_row(weapon);
    if (!row || !defender) return 0;
    bool you_attack = is_hero_monster(attacker), you_defend = is_hero_monster(defender);
    // True when the hero sees either side, or strikes the blow without being inside the defender,
    // where nothing can be seen of it from outside.
    bool seen = (attacker && !you_attack && is_in_sight(attacker->x, attacker->y)) ||
                (!you_defend && is_in_sight(defender->x, defender->y)) ||
                (you_attack && !(hero_engulfed() && hero.holder == defender));
    *damage += artifact_damage_bonus(weapon, defender, *damage);
    if (you_attack && you_defend) {
        impossible("attacking yourself with weapon?");
        return 0;
    }
    // Wider than seen: it adds blows the hero feels as the defender and blows against a monster
    // that holds them.
    bool realised = you_defend || seen || (you_attack && hero.holder == defender);
    const char *hittee = you_defend ? "you" : monster_the_name(defender);
    // Copied from the shared flag right after artifact_damage_bonus has set it, so the rest works
    // with this blow's result.
    bool applied = special_attack_applied;

    switch (row->attack.damage) {
        case damage_fire:
            if (realised) {
                const char *verb = !applied ? "hits"
                                   : (defender->kind && monsndx(defender->kind) == mk_water_elemental)
                                       ? "vaporizes part of"
                                       : "burns";
                msg_the("fiery blade %s %s%c", verb, hittee, applied ? '!' : '.');
            }
            // Belongings are at risk even if the defender resisted or nobody saw the blow: potions
            // and scrolls one time in four each, spellbooks one in seven.
            if (!rand_below(4)) destroy_monster_items(defender, potion_class, damage_fire);
            if (!rand_below(4)) destroy_monster_items(defender, scroll_class, damage_fire);
            if (!rand_below(7)) destroy_monster_items(defender, spellbook_class, damage_fire);
            // Fire burns away the slime on a hero who is turning into it, whether or not the
            // attack applied.
            if (you_defend && property_timeout(prop_slimed)) set_property_timeout(prop_slimed, 0);
            return realised;
        case damage_cold:
            if (realised) msg_the("ice-cold blade %s %s%c", applied ? "freezes" : "hits", hittee, applied ? '!' : '.');
            if (!rand_below(4)) destroy_monster_items(defender, potion_class, damage_cold);
            return realised;
        case damage_shock:
            if (realised)
                msg_the("massive hammer hits%s %s%c", applied ? "!  Lightning strikes" : "", hittee,
                        applied ? '!' : '.');
            if (!rand_below(5)) destroy_monster_items(defender, ring_class, damage_shock);
            if (!rand_below(5)) destroy_monster_items(defender, wand_class, damage_shock);
            return realised;
        case damage_magic_missile:
            if (realised)
                msg_the("imaginary widget hits%s %s%c", applied ? "!  A hail of magic missiles strikes" : "", hittee,
                        applied ? '!' : '.');
            return realised;
        default: break;
    }
    // The magic-absorbing effects need a roll of 8 or less but not an attack that applied; a
    // resisting defender merely makes them less likely.
    if (row->attack.damage == damage_stun && die_roll <= 8)
        return magic_absorbing_hit(attacker, defender, weapon, damage, die_roll, seen, hittee);
    if (!applied) return 0;
    if (row->effects & af::beheads) {
        // A result of -1 means that no beheading blow came about, and the search goes on to life
        // drain.
        int result = beheading_hit(attacker, defender, weapon, damage, die_roll, seen, hittee);
        if (result >= 0) return result;
    }
    if (row->effects & af::drains_life) return life_drain_hit(attacker, defender, weapon, damage, seen, hittee);
    return 0;
}

// Settles on one of four effects, the strongest that the rolls allow, and adds 1d4 of damage for
// each step reached. Stun and confusion come on top of that; the result tells whether the blow was
// shown.
bool magic_absorbing_hit(monster *attacker, monster *defender, object *weapon, int *damage, int die_roll,
                         bool defender_seen, const char *defender_name) {
    bool you_attack = is_hero_monster(attacker), you_defend = is_hero_monster(defender);
    int enchantment = weapon->enchantment;
    // 4 halved once for every 3 points of enchantment above 2.
    int scare_limit = 4;
    // An enchantment of 3 gives 2 and one of 6 gives 1. From 9 on it is 0, which no positive roll
    // can reach, so a high enchantment gives up scaring and cancelling.
    if (enchantment > 2) scare_limit = enchantment / 3 >= 3 ? 0 : 4 >> (enchantment / 3);
    // Higher enchantment also makes stunning rarer. At +2 it takes a roll of 3 or more, 8 chances
    // in 11 when the attack applied and 4 in 7 when not; negative values count as 0.
    bool do_stun = (enchantment > 0 ? enchantment : 0) < rand_below(special_attack_applied ? 11 : 7);
    *damage += roll_die(4);
    int index = index_probe;
    if (do_stun) {
        *damage += roll_die(4);
        index = index_stun;
    }
    // A defender the attack does not apply to gets one added to the roll. With a limit of 4, a
    // roll of 2 would cancel, but raised to 3 it only scares.
    int roll = die_roll + (special_attack_applied ? 0 : 1);
    if (scare_limit >= roll) {
        *damage += roll_die(4);
        index = index_scare;
    }
    // Half the scare limit, so a cancelling blow has passed the scare test too and carries the
    // damage of both.
    if (scare_limit / 2 >= roll) {
        *damage += roll_die(4);
        index = index_cancel;
    }
    const char *const *verbs = blade_verbs[hero_hallucinating() ? 1 : 0];
    bool shown = false;
    if (you_attack || you_defend || defender_seen) {
        shown = true;
        msg_the("magic-absorbing blade %s %s!", verb_for_subject(nullptr, verbs[index]), defender_name);
        if (index == index_probe && !you_defend && !defender_seen && !hero_perceives_monster(defender))
            remember_unseen_monster(defender->x, defender->y);
    }

    bool resisted = false;
    switch (index) {
        case index_scare:
            if (you_defend) {
                if (hero_magic_resistant()) {
                    resisted = true;
                } else {
                    set_multi_count(-3);
                    wake_message = "";
                    // A hero whose sticky form is holding the attacker can't keep the grip while
                    // frightened.
                    if (attacker && hero.holder == attacker && hero_form_sticks()) {
                        hero.holder = nullptr;
                        msg_you("release %s!", monster_the_name(attacker));
                    }
                }
            } else if (rand_below(2) && monster_resists_damage(defender, weapon_class, 0, false)) {
                resisted = true;
            } else {
                // The damage has not been taken off yet, so the last argument compares it with the
                // hit points to tell whether the monster will survive the blow.
                make_monster_flee(defender, 3, false, defender->hit_points > *damage);
            }
            // A scare that works replaces the stun, while one that is resisted leaves the stun in
            // force.
            if (!resisted) do_stun = false;
            break;
        case index_cancel: {
            // Kept because cancellation can end the hero's polymorph. If the form changed, that
            // used up the blow and its damage is dropped.
            int32_t old_form = hero.polyform_kind;
            if (!apply_cancellation(defender, weapon, you_attack, false, false)) {
                resisted = true;
                break;
            }
            do_stun = false;
            if (you_defend) {
                if (hero.polyform_kind != old_form) *damage = 0;
                if (hero.energy_max > 0) {
                    msg_you("lose magical energy!");
                    --hero.energy_max;
                    if (hero.energy > 0) --hero.energy;
                    gflags.status_redraw = true;
                }
            } else {
                // Cancelling takes away what animates a clay golem; with 1 hit point left, any
                // damage of this blow finishes it.
                if (defender->kind && monsndx(defender->kind) == mk_clay_golem) defender->hit_points = 1;
                // Energy passes to the hero only from a monster that has a magic attack, and both
                // the maximum and the current amount grow by one.
                if (you_attack && defender->kind && has_attack_type(defender->kind, attack_magic)) {
                    msg_you("absorb magical energy!");
                    ++hero.energy_max;
                    ++hero.energy;
                    gflags.status_redraw = true;
                }
            }
            break;
        }
        case index_probe:
            // An unenchanted blade probes without fail, and testing that first keeps rand_below
            // from getting 0. At +2 or -2 the chance is one in six.
            if (you_attack && (enchantment == 0 || !rand_below(3 * std::abs(enchantment)))) {
                msg_the("%s is insightful.", verbs[index_probe]);
                probe_monster(defender);
            }
            break;
        default: break;
    }

    if (do_stun) {
        if (you_defend)
            set_stun(static_cast<int32_t>(property_timeout(prop_stunned)) + 3, false);
        else
            defender->stunned = true;
        // The blow's own message has already said that it stuns, so the flag is cleared to keep
        // the closing line from saying it twice. The stun itself has been applied above.
        if (index == index_stun) do_stun = false;
    }
    // Confusion has its own chance of one in twelve, whichever effect was chosen and even if that
    // was resisted.
    bool do_confuse = !rand_below(12);
    if (do_confuse) {
        if (you_defend)
            set_confusion(static_cast<int32_t>(property_timeout(prop_confused)) + 4, false);
        else
            defender->confused = true;
    }
    if (you_attack || you_defend || defender_seen) {
        // The capitalised name starts the sentence and also serves as the subject the verb is
        // fitted to, so "you" becomes "You" and gets its matching form.
        const char *hittee = capitalised(defender_name);
        if (resisted) {
            show_message("%s %s!", hittee, verb_for_subject(hittee, "resist"));
            shield_effect_at(you_defend ? hero.x : defender->x, you_defend ? hero.y : defender->y);
        }
        // Only stun and confusion not yet told are joined here, and only in verbose mode; both
        // together end in an exclamation mark.
        if ((do_stun || do_confuse) && gflags.verbose) {
            show_message("%s %s %s%s%s%c", hittee, verb_for_subject(hittee, "are"), do_stun ? "stunned" : "",
                         do_stun && do_confuse ? " and " : "", do_confuse ? "confused" : "",
                         do_stun && do_confuse ? '!' : '.');
        }
    }
    return shown;
}
