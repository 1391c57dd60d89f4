// The items a monster attacks with from a distance, and the one a new
// monster may carry for that.

#include "core/random.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/worn_items.h"
#include "core/hero.h"

namespace {

// A scroll of earth is for a monster that the falling boulders spare: one
// under a hard helmet, or one that they pass through.
bool spared_by_boulders(const monster *m) {
    const object *helmet = mon_worn_in_slot(m, worn_bit_helmet);
    if (helmet) {
        int material = kind_material(helmet->kind);
        if (material >= mat_iron && material <= mat_mithril) return true;
    }
    const monster_kind *kind = m->kind;
    return kind_has1(kind, mf1::amorphous | mf1::passes_walls | mf1::unsolid) || kind->mclass == mclass_ghost;
}

}  // namespace

int random_offensive_item(const monster *m) {
    const monster_kind *kind = m->kind;
    if (kind_uses_no_items(kind)) return 0;
    int d = kind_difficulty[monsndx(kind)];
    if (d > 7 && !rand_below(35)) return kind_wand_death;
    switch (rand_below(8 + (d > 3) + 4 * (d > 6))) {
        case 0:
            if (spared_by_boulders(m)) return kind_scroll_earth;
            return kind_wand_striking;
        case 1: return kind_wand_striking;
        case 2: return kind_potion_acid;
        case 3: return kind_potion_confusion;
        case 4: return kind_potion_blindness;
        case 5: return kind_potion_sleeping;
        case 6: return kind_potion_paralysis;
        case 7:
        case 8: return kind_wand_magic_missile;
        case 9: return kind_wand_sleep;
        case 10: return kind_wand_fire;
        case 11: return kind_wand_cold;
        case 12: return kind_wand_lightning;
        default: return 0;
    }
}
