#pragma once
// The remembered map and what each square shows.

#include "display/glyph_buffer.h"
#include "display/glyphs.h"

struct object;
struct monster;
struct level_trap;
struct map_cell;

// Set while a level is built or prepared for bones: update_square does nothing.
extern bool building_level;

// Redraw every living monster (and the hero's square unless riding), every
// floor object on top of its pile, every trap whose square shows a trap.
void redisplay_monsters();
void redisplay_objects();
void redisplay_traps();
// Squares of invisible monsters disguised as a closed door or a boulder
// block sight when the hero sees invisible.
void update_mimic_sight_blocks();

// The memory writers: each computes a glyph, stores it in the square's
// memory (remembered glyph when the level keeps memory, background always)
// and shows it when asked.
int remember_background(int x, int y, bool show);
int remember_dimmed_background(int x, int y, bool show);
int remember_trap(level_trap *trap, bool show);
int remember_object(const object *o, bool show);
// The glyph the object shows: corpses by monster kind, statues by kind and
// pose, the rest by object kind; a random object glyph while hallucinating.
int object_glyph(const object *o);
void remember_unseen_monster(int x, int y);
void forget_object_at(int x, int y);
void remember_location(int x, int y, bool show);
// how: monster_sensed, monster_seen or monster_detected.
constexpr int monster_sensed = 0;
constexpr int monster_seen = 1;
constexpr int monster_detected = 2;
void display_monster(int x, int y, monster *m, int how, bool worm_tail);
void display_warning(monster *m);
// Updates a square from touch while the hero cannot see.
void feel_square(int x, int y);
void shield_effect_at(int x, int y);
// Adds the bit of the hero's direction seen from (x, y).
void set_seen_vector(map_cell &cell, int hero_x, int hero_y, int x, int y);
// The glyph of the hero's square: the steed, or the hero's own form or disguise.
int hero_or_steed_glyph();
// Whether the hero senses the monster by telepathy, detection or warning.
bool sense_monster(const monster *m);
// Telepathy alone: blind with any telepathy or in a telepathic form, or with
// extrinsic telepathy within 8 squares; never a mindless monster.
bool senses_by_telepathy(const monster *m);
// Symbol sets: 0 plain, 1 IBM, 2 DEC.
void select_symbol_set(int set);
extern int current_symbol_set;
// Maps the squares around the hero (clairvoyance).
void map_vicinity();
// Searches the squares around the hero (automatic: the turn loop's search,
// which never reveals monsters); always 1, a search takes its time.
int search_adjacent(int automatic);

// The symbol tables: the current map symbols (one per map symbol row), the
// object-class symbols (classes 0..17) and monster-class symbols (classes
// 0..60), and the warning symbols of levels 0..5. The options and the
// configuration file load them; the defaults never change.
constexpr int map_symbol_count = 92;
constexpr int object_class_symbol_count = 18;
constexpr int monster_class_symbol_count = 61;
constexpr int warning_symbol_count = 6;
extern char current_map_symbols[map_symbol_count];
extern char object_class_symbols[object_class_symbol_count];
extern char monster_class_symbols[monster_class_symbol_count];
extern char warning_symbols[warning_symbol_count];
extern const char default_map_symbols[map_symbol_count];
extern const char default_object_class_symbols[object_class_symbol_count];
extern const char default_monster_class_symbols[monster_class_symbol_count];
extern const char default_warning_symbols[warning_symbol_count];
// The class 1..17 whose default symbol is c, else 18; the class 1..60
// whose default symbol is c, else 61 (the character 0 names no class).
int object_class_of_symbol(char c);
int monster_class_of_symbol(char c);
// Map symbols start .. start + count - 1 become text[i] where i < length and
// text[i] is not 0, else their default symbols.
void load_map_symbols(const char *text, int length, int count, int start);
// Swaps the rogue tribute level's symbols in (entering) or back out.
void rogue_level_symbols(bool entering);

// Recomputes what the square shows from what the hero sees or remembers and
// writes its glyph into the screen buffer; every change to a square calls it.
void update_square(int x, int y);

// The search command (s): searches the squares around the hero once.
int search_command();

struct map_pos;
// Lets the player move the cursor over the map from *pos and pick a square
// (written to *pos); forced: the keys that would end the picking do not. The
// goal names what is sought in the help text. 0..3 for the accept key used,
// -1 for escape.
int pick_map_position(map_pos *pos, int forced, const char *goal);
// The picking's help text in a window of its own.
void show_position_help(int forced, const char *goal);
