// Predicates over a monster (or the hero's own record) that the attacks and
// the level changes ask: whether an attack can blind, whether a monster
// follows the hero to another level.

#include <string_view>

#include "core/hero.h"
#include "core/turn_cycle.h"
#include "monsters/monster.h"
#include "monsters/monster_turn.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"

namespace {

// Answers two questions about a monster: can a given attack blind it, and does it come along when
// the hero changes level. Small helpers find worn items by slot bit, starting from invent for the
// hero's own record and from minvent for other monsters, so one search serves both sides. The
// blinding test combines these helpers with the attack type and the object used.
object *carried_chain(const monster *m) { return is_hero_monster(m) ? invent : m->minvent; }


// Returns the first object on the chain whose worn mask shares a bit with slot, or null when
// nothing is worn there.
object *worn_in(const monster *m, uint32_t slot) {
    for (object *o = carried_chain(m); o; o = o->next)
        if (o->worn_mask & slot) return o;
    return nullptr;
}

// The hero wears eyewear, other than lenses when lenses_count is false.
bool hero_eyewear(bool lenses_count) {
    object *o = worn_in(&hero_monster, worn_bit_eyewear);
    return o && (lenses_count || o->kind != kind_lenses);
}

bool hero_has_gunk() { return hero.creamed_turns > 0; }

bool visored_helmet(const monster *m) {
    object *o = worn_in(m, worn_bit_helmet);
    if (!o) return false;
    const char *look = kind_appearance(o->kind);
    return look && std::string_view(look) == "visored helmet";
}

bool kind_has_eyes(const monster_kind *k) { return !kind_has1(k, mf1::no_eyes); }

}  // namespace

// Eyes are checked first, so a defender without them is never blindable. The object matters only
// to the passive, spit and weapon attacks, where null means no blinding.
bool blindable_by_attack(const monster *attacker, const monster *defender, int attack_type, const object *o) {
    bool hero_defends = is_hero_monster(defender);
    if (!kind_has_eyes(effective_kind(defender))) return false;
    bool engulfed_hero_attacks = is_hero_monster(attacker) && hero_engulfed();
    switch (attack_type) {
        case attack_passive:
        case attack_spit:
        case attack_weapon:
            if (!o) return false;
            // Lenses do not stop a pie, but they do stop venom and claws.
            if (o->kind == kind_cream_pie) {
                if (engulfed_hero_attacks) return false;
                return !(hero_defends && hero_eyewear(false));
            }
            if (o->kind == kind_blinding_venom) {
                if (engulfed_hero_attacks || visored_helmet(defender)) return false;
                return !(hero_defends && (hero_eyewear(true) || hero_has_gunk()));
            }
            return o->kind == kind_potion_blindness;
        case attack_claw:
            if (engulfed_hero_attacks || visored_helmet(defender)) return false;
            return !(hero_defends && hero_eyewear(true));
        case attack_touch:
        case attack_sting: return !attacker->cancelled;
        case attack_engulf:
            // Only the hero gets the eyewear and gunk tests here; for another monster being asleep
            // is enough protection.
            if (hero_defends) return !(hero_eyewear(false) || hero_helpless() || hero_has_gunk());
            return !defender->asleep;
        case attack_breath:
        case attack_explode:
        case attack_burst:
        case attack_gaze:
        case attack_magic: return !attacker->cancelled && !resists_blinding(defender);
        default: return true;
    }
}

bool carries_the_amulet(const monster *m) {
    for (const object *o = m->minvent; o; o = o->next)
        if (o->kind == kind_amulet_of_vadova) return true;
    return false;
}

bool monster_follows_hero(const monster *m) {
    // This test comes first, so carrying the Amulet keeps even a pet or an arch villain behind.
    if (carries_the_amulet(m)) return false;
    if (m->tameness > 0 || m->arch_villain) return true;
    if (m->shopkeeper && shopkeeper_follows_hero(m)) return true;
    // A fleeing monster of a following kind normally stays, but still comes while the hero carries
    // the Amulet.
    return kind_has2(m->kind, mf2::follows) && (!m->fleeing || (hero.carried_specials & carry_amulet));
}
