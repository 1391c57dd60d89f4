// The least the combat code does until it is built.

#include "combat/combat.h"

#include "core/hero.h"
#include "display/map_memory.h"
#include "monsters/monster.h"
#include "core/encumbrance.h"
#include "core/flags.h"
// Will also show the monster's true form and a message.
void reveal_hidden_monster(monster *m) {
    m->hidden = false;
    m->disguise_type = 0;
    m->disguise = 0;
    update_square(m->x, m->y);
}
