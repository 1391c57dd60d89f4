#pragma once
// What the end of the game tells the player: the five disclosures the
// disclose option governs and, for a hero who escaped or ascended, the
// valuables carried out.

#include <cstdint>

struct object;

// Whether the category ('i', 'a', 'v', 'g' or 'c') is asked about, with the
// answer that stands when it is not (or the default when it is).
bool should_query_disclose_option(char category, char *default_answer);
// The questions in order; taken: a shopkeeper took the possessions.
void disclosure_questions(int cause, bool taken);
// The contents of the chain's containers (only the first object unless all).
void show_container_contents(object *chain, bool identify, bool all);
void list_vanquished(char default_answer, bool ask);
void list_genocided(char default_answer, bool ask);
int count_genocided();

// One entry of a valuables table.
struct valuable_entry {
    int32_t count;
    int32_t kind;
};
constexpr int gem_table_size = 23;     // the precious gems, then all the glass
constexpr int amulet_table_size = 11;  // the amulets through the Amulet
extern valuable_entry gem_valuables[gem_table_size];
extern valuable_entry amulet_valuables[amulet_table_size];
void count_valuables(object *chain);
// Largest count first, equal counts in their order, empty entries last.
void sort_valuables(valuable_entry *table, int length);
// Scores (and, unless score_only, lists into the window) the artifacts and
// invocation items of the chain; the points they add.
long list_artifacts_and_invocation_items(object *chain, bool score_only, int window);
// For an escaped or ascended hero: counts and scores the valuables and
// writes the lines of the end text into the window.
void list_valuables(int cause, int window);
