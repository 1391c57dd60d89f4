// The resistances of a monster (or of the hero's own record) that come from
// its kind, its state and what it wields, wears and carries.

#include "core/hero.h"
#include "core/movement.h"
#include "core/turn_cycle.h"
#include "monsters/monster.h"
#include "objects/artifacts.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"

namespace {

// For the hero's record the weapon and the pack come from the hero's globals, not from the
// record's own fields, so the functions below serve hero and monsters alike.
const object *wielded_by(const monster *m) { return is_hero_monster(m) ? hero_wielded_weapon() : m->wielded; }
const object *items_of(const monster *m) { return is_hero_monster(m) ? invent : m->minvent; }

// The slots whose worn things give their kind's property.
constexpr uint32_t property_slots = worn_bit_armor | worn_bit_cloak | worn_bit_helmet | worn_bit_shield |
                                    worn_bit_gloves | worn_bit_boots | worn_bit_shirt | worn_bit_amulet |
                                    worn_bit_left_ring | worn_bit_right_ring | worn_bit_eyewear | worn_bit_saddle;

// A worn thing whose kind gives the property, or a carried artifact whose
// carried defence is the damage type.
bool items_protect(const monster *m, int property, int damage_type) {
    for (const object *o = items_of(m); o; o = o->next) {
        // A ring or cloak merely carried has no slot bit set and gives nothing here; the artifact
        // test that follows looks at no slot, so unworn things reach it too.
        if ((o->worn_mask & property_slots) && object_kinds[o->kind].property == property) return true;
        if (artifact_carried_resists_type(damage_type, o)) return true;
    }
    return false;
}

bool blinding_kind(const monster_kind *k) {
    return find_attack(k, attack_explode, damage_blind) || find_attack(k, attack_gaze, damage_blind);
}

}  // namespace

bool resists_level_drain(const monster *m) {
    const monster_kind *k = m->kind;
    // A null kind is allowed: then the wielded weapon alone decides.
    if (k && ((k->flags2 & (mf2::undead | mf2::demon | mf2::were)) || monsndx(k) == mk_death)) return true;
    return artifact_resists_type(damage_drain_life, wielded_by(m));
}

bool resists_magic(const monster *m) {
    const monster_kind *k = m->kind;
    // A kind that attacks with magic missiles or random breath counts as resistant itself.
    if (k && (has_damage_type(k, damage_magic_missile) || has_damage_type(k, damage_random_breath) ||
              monsndx(k) == mk_baby_gray_dragon))
        return true;
    if (artifact_resists_type(damage_magic_missile, wielded_by(m))) return true;
    return items_protect(m, prop_magic_resistance, damage_magic_missile);
}

bool hero_magic_resistant() {
    return has_property(prop_magic_resistance) || (hero_polymorphed() && resists_magic(&hero_monster));
}

bool hero_shielded_from_magic_attacks() {
    // Reads just the extrinsic part of the property, where hero_magic_resistant asks has_property.
    // While polymorphed, the new form, the wielded weapon and the pack are judged as well.
    return hero.properties[prop_magic_resistance].extrinsic || (hero_polymorphed() && resists_magic(&hero_monster));
}

bool resists_blinding(const monster *m) {
    const monster_kind *k = m->kind;
    if (is_hero_monster(m)) {
        bool eyes_of_the_overworld = false, other_eyewear = false;
        for (const object *o = invent; o; o = o->next) {
            if (!(o->worn_mask & worn_bit_eyewear)) continue;
            // Lenses set neither flag, so wearing them does not count as having the eyes covered.
            if (o->artifact == art_eyes_of_the_overworld) eyes_of_the_overworld = true;
            else if (o->kind != kind_lenses) other_eyewear = true;
        }
        bool blind = hero_blind() || other_eyewear || (k && (k->flags1 & mf1::no_eyes));
        // Eyes that already cannot see have nothing to lose, unless that artifact is worn. A
        // negative multi_turns counts as resistance even with it.
        if ((blind && !eyes_of_the_overworld) || multi_turns < 0) return true;
    } else if (m->blind_timer || !m->can_see || (k && (k->flags1 & mf1::no_eyes)) || m->asleep) {
        return true;
    }
    // A kind that blinds others by exploding or gazing is immune itself.
    if (k && blinding_kind(k)) return true;
    if (artifact_resists_type(damage_blind, wielded_by(m))) return true;
    return items_protect(m, prop_blinded, damage_blind);
}
