// The items a monster uses to get out of trouble, and the one a new monster
// may carry for that, with what the three item-using routines share.

#include "core/random.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "objects/object_kinds.h"

bool monster_item_in_use = false;

bool kind_uses_no_items(const monster_kind *kind) {
    return kind_has1(kind, mf1::animal | mf1::mindless) || has_attack_type(kind, attack_explode) ||
           kind->mclass == mclass_ghost || kind->mclass == mclass_kop;
}

int random_defensive_item(const monster *m) {
    const monster_kind *kind = m->kind;
    if (kind_uses_no_items(kind)) return 0;
    int d = kind_difficulty[monsndx(kind)];
    bool no_teleport = current_level.level_flags.features & level_no_teleport;
    // A teleporting item is of no use where teleporting is forbidden: one
    // more draw, and whatever the second brings is kept.
    for (int draw = 1;; ++draw) {
        switch (rand_below(8 + (d > 3) + (d > 6) + (d > 8))) {
            case 6:
            case 9:
                if (no_teleport && draw < 2) continue;
                return rand_below(3) ? kind_scroll_teleportation : kind_wand_teleportation;
            case 0:
            case 1: return kind_scroll_teleportation;
            case 8:
            case 10: return rand_below(3) ? kind_scroll_create_monster : kind_wand_create_monster;
            case 2: return kind_scroll_create_monster;
            case 3: return kind_potion_healing;
            case 4: return kind_potion_extra_healing;
            case 5: return monsndx(kind) == mk_pestilence ? kind_potion_sickness : kind_potion_full_healing;
            case 7:
                if (kind->mclass == mclass_eye || m->shopkeeper || m->vault_guard || m->temple_priest) return 0;
                return kind_wand_digging;
            default: return 0;
        }
    }
}
