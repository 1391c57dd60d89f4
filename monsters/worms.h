#pragma once
// Long worms: the tail segments of each numbered worm on the level. Every
// segment occupies a square of the monster grid, so hitting a segment hits
// the worm. A worm's list runs from its oldest segment (the tail end) to the
// head segment on the worm's own square.

#include <cstdint>
#include <string>

struct monster;
struct object;
struct byte_writer;
struct byte_reader;

// Worm numbers 1..31; entry 0 is never used.
constexpr int worm_number_limit = 32;

struct worm_segment {
    worm_segment *next;  // toward the head
    uint8_t x, y;        // x 0: not on the map
};
// The oldest and the newest segment of each worm, and the turn of its next
// growth (0: not set).
extern worm_segment *worm_tails[worm_number_limit];
extern worm_segment *worm_heads[worm_number_limit];
extern int32_t worm_grow_time[worm_number_limit];

// The lowest worm number with no segments, 0 when all 31 are taken.
int free_worm_number();
// After the worm got its number: length unplaced segments and a head at its
// square; grow time 0.
void init_worm(monster *m, int length);
// The worm moved (a new head on its square) or stayed where it was.
void worm_moved(monster *m);
void worm_stood_still(monster *m);
// A hit at x, y on the worm, with the weapon (or none); by_monster tells
// the messages that a monster did the cutting.
void cutworm(monster *m, int x, int y, const object *weapon, bool by_monster);
// Lays the tail out around the worm's new square x, y.
void place_worm_tail_randomly(monster *m, int x, int y);
// Takes every segment square (the head's included) off the grid.
void remove_worm_tail_from_map(monster *m);
// The worm leaves the level or dies: its number and segments are given back.
void worm_gone(monster *m);
// Redraws the tail's squares; points the grid at the worm for each of them.
void show_worm_tail(monster *m);
void place_worm_segments(monster *m);
// Segments less the head.
int worm_tail_length(const monster *m);
// Any segment, the head's included, is on a square the hero sees.
bool worm_segment_visible(const monster *m);
// Each tail segment next to the hero attacks once.
void worm_tail_attacks(monster *m);
// The worm's segments now belong to the record that replaces it: the lists
// are kept by worm number, and the grid squares of the tail point to it.
void relink_worm_segments(monster *old, monster *replacement);
// Frees every list (a level being left or cleared).
void free_all_worms();

// The level file's worm part: for each worm 1..31 a 32-bit segment count
// and that many {x, y} from the tail end to the head, then the 32 grow
// times. Reading refuses counts and squares that do not fit the map and the
// bytes left; nothing is kept then.
void save_worms(byte_writer &out);
bool restore_worms(byte_reader &in, std::string *error);
