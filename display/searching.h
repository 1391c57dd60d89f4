#pragma once
// Searching and revealing: what turns hidden doors, corridors, monsters and
// traps next to the hero into known ones. The search itself is declared
// with the map memory (search_adjacent, search_command).

struct map_cell;
struct level_trap;

// A secret door becomes a door: closed unless locked, no door at all on the
// tribute level; the bits above the door state stay.
void secret_door_to_door(map_cell &cell);
// The hero finds a trap: it is seen, shown and named.
void reveal_found_trap(level_trap *trap);
// Every secret door and passage, trap (but a statue trap) and hidden or
// disguised monster within radius 8 that could be seen becomes known; how
// many things were revealed, 0 when the hero is engulfed.
int reveal_hidden_nearby();
// Unlocks boxes, opens (or blows) doors, opens hidden passages, shows traps
// and lowers drawbridges within radius 8; how many, or -1 when the hero was
// engulfed and has been let out.
int open_things_nearby();
