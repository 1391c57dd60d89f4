// The end of the game: the death reason that end_game reports.

#include "storage/game_end.h"

int killer_format = 0;
char killer_text[killer_text_size] = "";
