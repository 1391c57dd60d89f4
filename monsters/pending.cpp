// The least the monsters do until they are built: there are none.

#include "core/hero.h"
#include "monsters/monster.h"
#include "display/map_memory.h"
#include "monsters/monster_turn.h"
#include "monsters/worms.h"


// Will play the level's ambient sounds.
void level_ambient_sounds() {}
// Will give the Amulet's warmth messages and effects.
void amulet_feelings() {}
// Will harass a hero who has become a demigod.
void harass_demigod() {}

#include "monsters/monster_life.h"
#include "monsters/shops.h"
#include "objects/object.h"
#include "dungeon/level.h"

// Will change the game's copy of the kind's row.
void set_kind_sound(int, int) {}
void change_kind_flags(int, int, uint32_t, uint32_t) {}
void set_kind_alignment(int, int) {}


#include "core/light_sources.h"
#include "core/flags.h"


#include "core/messages.h"
#include "monsters/shops.h"
// Will talk to a monster in a chosen direction.
int chat_command() { show_message("Chatting is not available yet."); return 0; }
// Will wake every monster of the level.
void rouse_all_monsters() {}

#include "monsters/monster.h"
// Will make the pet yelp or yowl.
void monster_yelps(monster *) {}
// Will make the monster growl.
void monster_growls(monster *) {}

#include "monsters/shops.h"

#include "monsters/monster_turn.h"
#include "monsters/worms.h"
// Will test for the Amulet, the Bell, the Book, the Candelabrum and the quest
// artifact; the Amulet alone until then.
bool carries_special_item(const monster *m) { return carries_the_amulet(m); }
// Will go for the coveted item or the stairs.
int covetous_tactics(monster *) { return 0; }
#include "monsters/spellcasting.h"
// Will call the arch-villain's nasties around the hero; none come until then.
int summon_nasties(monster *) { return 0; }
// Will make the arch-villain's double.
void clone_arch_villain(monster *) {}
// Will curse at the hero.
void cuss_hero(monster *) {}

#include "monsters/monster_death.h"
// Will record the arch-villain's death for the quest and the score.
void arch_villain_died() {}

#include "monsters/monster_reactions.h"


#include "monsters/shops.h"
#include "objects/object.h"
// Will make the pet whine or whimper.
void monster_whimpers(monster *) {}

#include "monsters/pets.h"
// Will make the starving pet beg the hero for food.
void pet_begs(monster *) {}

#include "monsters/monster.h"
// Will give the kind's weapons by class and role.
void give_starting_weapons(monster *) {}
// Will give the kind's armour, tools, food and gold.
void give_starting_items(monster *) {}
