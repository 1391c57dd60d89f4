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
// Will cast a known spell.
int cast_command() { show_message("Casting is not available yet."); return 0; }
// Will list the known spells.
int spell_list_command() { show_message("The spell list is not available yet."); return 0; }




#include <cstdio>

#include "core/encumbrance.h"
#include "core/hero.h"
#include "core/messages.h"
#include "monsters/monster.h"
#include "storage/game_end.h"


#include "magic/magic.h"

#include "core/attributes.h"

#include "core/messages.h"
#include "objects/object.h"
// Will write a scroll or spellbook with the marker.
int write_with_marker(object *) { show_message("Sorry, I don't know how to use that."); return 0; }
