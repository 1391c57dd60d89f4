#pragma once
// What the status panel needs from the game: the hero's rank title, the
// label of the dungeon level, and the redraw request. Code that changes a
// shown value sets gflags.status_redraw (or status_redraw_full).

#include <cstddef>
#include <cstdint>

// The length of the longest rank title of the hero's role.
extern int32_t longest_rank_title;

// 0 for levels up to 2, (level + 2) / 4 up to 30, 8 above.
int rank_index(int experience_level);
// The title of the role whose own (or female) kind is monster_kind, else of
// the hero's role; "Player" when the role has no title at all.
const char *role_rank_title(int experience_level, int monster_kind, bool female);
const char *hero_rank_title();
// The role monster kind of the first rank title that the text begins with
// (ignoring case; male titles before female ones), with the rank and the
// title's length; -1 when none matches. Either out pointer may be null.
int rank_title_to_kind(const char *text, int *rank, int *length);
// Sets longest_rank_title for the hero's role.
void measure_rank_titles();
// The label of the hero's level ("Home 2 ", "Astral Plane ", ...) and 1,
// or the plain depth "Dlvl:3  " and 0.
int format_level_label(char *out, size_t size);
// Asks the window port to redraw the status window and clears the requests.
void update_status_lines();
