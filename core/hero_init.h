#pragma once
// A new hero: the hero record's starting values, the starting inventory of
// the role and race, the object kinds known from the start, the skills and
// the attributes.

#include <cstdint>

#include "combat/combat.h"

// One entry of a starting list; a list ends with an entry of class 0.
struct starting_item {
    int16_t kind;         // 0: a random kind of the class
    int8_t enchantment;   // keep_enchantment: what object creation gave
    uint8_t object_class;
    uint8_t count;        // 0..63; counted down as the items are given out
    uint8_t blessing;     // 0 uncursed, 1 blessed, keep_blessing: as made
};
constexpr int8_t keep_enchantment = 127;
constexpr uint8_t keep_blessing = 2;

// Creates the hero of a new game (after apply_role_choice).
void init_hero();
// Gives out one starting list, consuming its counts.
void give_starting_items(starting_item *list);
// Makes the kind known from the start of the game.
void know_object_kind(int kind);
// know_object_kind for every kind of the class that is not magic.
void know_class_nonmagic(int object_class);
// Whether the hero's role has no skill in the spell school of the book.
bool spell_school_unknown(int book_kind);

// The highest level the role may reach in the skill (skill_restricted when
// it has none), and the role's list of skills ending with skill 0.
constexpr int skill_number_count = 40;  // skill 0 names no skill
int role_skill_maximum(int role, int skill);
const skill_limit *role_skill_list(int role);
