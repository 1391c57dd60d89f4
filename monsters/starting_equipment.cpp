// What a new monster carries: the single items other code hands to the
// monsters it makes, fitted to the monster that gets them.

#include "combat/combat.h"
#include "core/random.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_transfers.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

namespace {

// A servant of a lawful god: a minion kind of lawful alignment, or an Angel
// whose minion data names a lawful god.
bool serves_lawful_god(const monster *m) {
    const monster_kind *kind = m->kind;
    if (!kind_has2(kind, mf2::minion_kind)) return false;
    if (kind == kind_of(mk_angel)) return m->minion && priest_own_alignment(m) > 0;
    return kind->alignment > 0;
}

bool is_sword(const object *o) {
    int skill = object_kinds[o->kind].skill;
    return o->object_class == weapon_class && skill >= skill_short_sword && skill <= skill_saber;
}

}  // namespace

int give_item(monster *m, int object_kind) {
    if (object_kind <= 0) return 0;
    object *o = make_object(object_kind, true, false);
    if (!o) return 0;
    const monster_kind *kind = m->kind;
    int k = monsndx(kind);
    if (serves_lawful_god(m)) {
        uncurse_object(o);
        if (o->enchantment < 0) o->enchantment = 0;
        o->erodeproof = true;
    } else if (k >= mk_archeologist && k <= mk_wizard && is_sword(o)) {
        o->enchantment = static_cast<int8_t>(3 + rand_below(4));
    }
    if (kind->mclass == mclass_demon && o->blessed) curse_object(o);
    switch (o->kind) {
        case kind_candelabrum:
            o->enchantment = 0;  // no candles
            o->age = 0;
            o->lit = false;
            o->blessed = o->cursed = false;
            break;
        case kind_bell_of_opening: o->blessed = o->cursed = false; break;
        case kind_book_of_the_dead:
            o->blessed = false;
            o->cursed = true;
            break;
        default: break;
    }
    if (kind_has2(kind, mf2::prince)) {
        if (o->object_class == weapon_class && o->enchantment < 1) o->enchantment = 1;
        else if (o->object_class == armor_class && o->enchantment < 0) o->enchantment = 0;
    }
    int enchantment = o->enchantment;
    monster_takes_object(m, o);
    return enchantment;
}
