// The least map display and vision do until they are built.

#include "display/glyph_buffer.h"
#include "display/vision.h"

uint8_t vision_recalc_pending = 0;

// Will recompute the hero's view of the level; for now only clears the flag.
void recompute_vision(int) { vision_recalc_pending = 0; }
// Will set up the vision buffers and row tables.
void setup_vision() { vision_recalc_pending = 0; }
// Will send every changed square to the port's draw_glyph.
void flush_glyph_buffer(int) {}
// Will empty the glyph buffer.
void clear_glyph_buffer() {}

#include "display/map_memory.h"

// Will redraw every monster the hero sees or senses.
void redisplay_monsters() {}
// Will redraw every floor object the hero sees.
void redisplay_objects() {}
// Will redraw every trap the hero knows.
void redisplay_traps() {}
// Will redraw the whole remembered map.
void redraw_map() {}
// Will show the inside of the engulfer.
void show_engulfed_view() {}
// Will show only the water around the hero.
void show_underwater_view() {}
// Will show only the hero's square.
void show_buried_view() {}
int current_symbol_set = 0;
// Will switch the map symbols to the plain, IBM or DEC set; for now records it.
void select_symbol_set(int set) { current_symbol_set = set; }
// Will map the level around the hero.
void map_vicinity() {}
// Will find hidden doors, passages, traps and monsters next to the hero.
void search_adjacent(int) {}

#include "display/monster_names.h"
// Will name the monster as the hero perceives it.
const char *monster_the_name(const monster *) { return "it"; }
