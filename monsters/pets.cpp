// The pets the player asked for: their names and the preferred pet type,
// set by the options.

#include "monsters/monster.h"

char dog_name[pet_name_size] = "";
char cat_name[pet_name_size] = "";
char horse_name[pet_name_size] = "";
char preferred_pet = 0;
