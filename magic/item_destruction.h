#pragma once
// What fire, cold and lightning do to carried things, and the resistance
// rolls (the operations themselves are declared in magic/magic.h).

struct monster;

// The rows of the destruction words, by what is destroyed.
enum : int {
    destroy_nothing = -1,
    destroy_frozen_potion = 0,
    destroy_boiling_potion = 1,
    destroy_burning_scroll = 2,
    destroy_burning_book = 3,
    destroy_ring = 4,
    destroy_wand = 5,
};
constexpr int destruction_row_count = 6;
// The verbs for one and for several items, and the cause of death when the
// hero is killed by it (empty: destroying it does no harm).
struct destruction_words {
    const char *singular;
    const char *plural;
    const char *cause;
};
extern const destruction_words destruction_word_table[destruction_row_count];

// The monster resists an attack of the object class when a roll below this
// bound is below its kind's magic resistance: 100, plus the attack level of
// the class, less the monster's level.
int resistance_roll_bound(int attack_class, const monster *m);
