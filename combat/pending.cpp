// The least the combat code does until it is built.

#include "combat/combat.h"

#include "combat/combat.h"
#include "core/messages.h"
// Will kick what lies in a chosen direction.
int kick_command() { show_message("Kicking is not available yet."); return 0; }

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

// Will let small objects through and stop the rest, breaking what breaks; everything stops until then.
bool object_hits_bars(object **, int, int, bool, int) { return true; }

#include "objects/object.h"
// Will let the monster take the gold as a gift or bribe; it lands by the monster until then.
bool gold_meets_monster(monster *, object *) { return false; }
// Will push the hero without footing back through the air; the hero stays put until then.
void hero_recoils(int, int, int, int) {}
// Will tell how the object breaks, as seen or heard; silent until then.
void report_breakage(object *, bool) {}
// Will spread the broken object's effects (vapours, luck, burning oil, the shop's bill); it is only gone until then.
void break_object_effects(object *o, int, int, bool, bool) { dealloc_obj(o); }
// Will break a breakable object that falls hard; nothing breaks until then.
bool object_breaks_by_hero(object *, int, int, bool) { return false; }
// Will break the breakables inside a container that landed hard; they stay whole until then.
void break_container_contents(object *, int, int) {}
