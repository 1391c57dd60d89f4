#pragma once
// The remembered map and what each square shows.

void redisplay_monsters();
void redisplay_objects();
void redisplay_traps();
void redraw_map();
void show_engulfed_view();
void show_underwater_view();
void show_buried_view();
// Symbol sets: 0 plain, 1 IBM, 2 DEC.
void select_symbol_set(int set);
extern int current_symbol_set;
// Maps the squares around the hero (clairvoyance).
void map_vicinity();
// Searches the squares around the hero.
void search_adjacent(int automatic);
