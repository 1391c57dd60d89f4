// The items a monster uses to make itself stronger, and the one a new
// monster may carry for that.

#include "core/random.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "objects/object_kinds.h"

int random_misc_item(const monster *m) {
    const monster_kind *kind = m->kind;
    if (kind_uses_no_items(kind)) return 0;
    int d = kind_difficulty[monsndx(kind)];
    if (d <= 5 && !rand_below(30)) return rand_below(6) ? kind_potion_polymorph : kind_wand_polymorph;
    if (!rand_below(40) && !kind_is_nonliving(kind)) return kind_amulet_of_life_saving;
    switch (rand_below(3)) {
        case 0:
            if (m->vault_guard) return 0;
            return rand_below(6) ? kind_potion_speed : kind_wand_speed_monster;
        case 1:
            if (m->peaceful && !hero_sees_invisible()) return 0;
            return rand_below(6) ? kind_potion_invisibility : kind_wand_make_invisible;
        default: return kind_potion_gain_level;
    }
}
