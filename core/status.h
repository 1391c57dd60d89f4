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

// What the status panel shows, as the game tells it: the front end draws
// these values and reads nothing of the hero itself.
constexpr int status_word_max = 12;
constexpr int status_label_size = 32;
struct status_report {
    const char *name;               // the player's name
    const char *title;              // the rank title, or the name of the form the hero has taken
    int32_t hp, hp_max;             // of the form the hero is in
    int32_t energy, energy_max;
    int32_t gold;
    int32_t experience_level, experience;
    int32_t attributes[6];          // Str (3..125 scale), Int, Dex, Wis, Con, Cha, as they count now
    int32_t armour_class;
    int32_t alignment;              // -1 chaotic, 0 neutral, 1 lawful
    // The status words in the order they are offered to the two lines:
    // hunger, sickness, the hero's conditions, the load.
    const char *words[status_word_max];
    int word_count;
    char level_label[status_label_size];  // shown when the words leave the second line free
};
void build_status_report(status_report *out);
