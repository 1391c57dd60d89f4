// The least magic and consumables do until they are built.

#include "magic/magic.h"


#include "objects/object.h"
#include "objects/object_names.h"

#include "core/hero.h"
#include "monsters/monster.h"
// Will cast the known spell with its failure chance and energy; nothing until then.
int cast_spell_by_index(int) { return 0; }

#include "magic/magic.h"


#include "core/commands.h"
#include "core/messages.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "core/movement.h"
#include "objects/inventory.h"
// Will read a chosen scroll or spellbook.
int read_command() { show_message("Reading is not available yet."); return 0; }
// Will cast a known spell.
int cast_command() { show_message("Casting is not available yet."); return 0; }
// Will list the known spells.
int spell_list_command() { show_message("The spell list is not available yet."); return 0; }


#include "objects/inventory.h"
// Will chain the iron ball to the hero (none: a god's punishment, not a scroll's); nothing until then.
void punish_hero(struct object *) {}
// Will free the chain and keep the ball as an ordinary object; for now the two slots empty.
void remove_ball_and_chain() {
    clear_worn_object(worn_chain);
    clear_worn_object(worn_ball);
}

#include "objects/object_kinds.h"
// Will also accept known rings and tools of the chargeable kinds.
bool is_chargeable(const object *o) { return o->object_class == wand_class; }

#include <cstdio>

#include "core/encumbrance.h"
#include "core/hero.h"
#include "core/messages.h"
#include "monsters/monster.h"
#include "storage/game_end.h"
// Will light (or darken) the area around the hero as the scroll of light does; nothing changes until then.
void light_area(bool, struct object *) {}
// Will uncurse the hero's worn and wielded things, or the whole pack when blessed.
void read_remove_curse_scroll() {}


#include "magic/magic.h"
// Will have the effect of reading the scroll, with its blessing; nothing until then.
int apply_scroll_effect(struct object *) { return 0; }
// Will recharge a wand, ring or tool as a scroll of charging does; nothing until then.
void recharge_object(struct object *, int) {}

#include "core/attributes.h"
// Will ask for a kind and destroy it everywhere (or, reversed, create some).
void genocide_kind(int) { show_message("Nothing happens."); }

#include "core/messages.h"
#include "objects/object.h"
// Will write a scroll or spellbook with the marker.
int write_with_marker(object *) { show_message("Sorry, I don't know how to use that."); return 0; }
