// The least objects and the inventory do until they are built: none exist.

#include "objects/objects.h"
#include "core/light_sources.h"
#include "dungeon/dungeon.h"

#include "core/hero.h"
#include "core/messages.h"
#include "monsters/monster.h"

// Will move leashed pets next to the hero.
int leashed_pets_keep_up() { return 1; }
// Will strain or snap leashes.
void check_leash_strain(int, int) {}

// Will mark the kind's eggs as known and refresh the inventory.
void discover_egg_kind(int) {}
// Will read which monster kinds' eggs the hero knows.
bool egg_kind_seen(int) { return false; }



#include "objects/objects.h"

#include "core/messages.h"
// Will jump to a chosen square.
int jump_command() { show_message("Jumping is not available yet."); return 0; }
// Will rub a lamp or a stone.
int rub_command() { show_message("Rubbing is not available yet."); return 0; }
// Will cure what a unicorn horn cures.
void use_unicorn_horn(object *) {}

// Will forget the trap being armed.
void reset_trap_arming() {}
// Will detach the leash and tell of it.
void release_leashed_monster(monster *m, bool) { m->leashed = false; }
// Will show a menu of the monster's inventory.
int loot_monster_inventory(monster *, int *) { return 1; }

#include "objects/objects.h"
// Will end the punishment with its messages; the slots are emptied until then.
void unchain_ball_or_chain(object *o) { Setworn(nullptr, o->worn_mask & (worn_bit_ball | worn_bit_chain)); }
// Will refuse the corpses of the kinds whose tins cannot be made.
bool can_tin_corpse(const object *o) { return o->kind == kind_corpse; }


#include "monsters/monster.h"
// Will start a cursed figurine's timer to come to life.
void arm_cursed_figurine(object *) {}
// Will also tell of the flame going out.
void end_burning(object *o) {
    if (o->lit) end_burn(o, true);
}
// Will turn the figurine into its monster.
void fig_transform(void *, int64_t) {}
// Will light the lamp, candle or potion of oil and start its burning; nothing catches until then.
bool ignite_light_source(object *) { return false; }
// Will also end the light source and tell when it is seen.
int extinguish_light_source(object *o) {
    if (!o->lit) return 0;
    end_burning(o);
    return 1;
}
