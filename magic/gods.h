#pragma once
// The gods: their names and voices, the hero's troubles and the prayer that
// may fix them, what an angry or a satisfied god does, sacrifice, crowning
// and turning undead. The command handlers and the few names the rest of the
// game has always used are declared in magic/magic.h.

#include <cstdint>

struct object;

// ---------------------------------------------------------------------------
// Gods and altars (magic/gods.cpp).

// The unaligned god's alignment value.
constexpr int unaligned_god = -128;
// The altar mask of an alignment (0 unaligned, 1 chaotic, 2 neutral, 4
// lawful); altar_mask_alignment (monsters/temple_priests.h) is the reverse.
int altar_mask_of_alignment(int alignment);
// The alignment of the altar at x, y; the square must be an altar.
int altar_alignment_at(int x, int y);
// The god of the altar at x, y, or none when the square is no altar; the
// same at the hero's square.
const char *altar_god_at(int x, int y);
const char *altar_god_here();
// The god's name as the hero perceives it: while hallucinating one of any
// role's gods (or "Moloch"), else god_name_of.
const char *god_name_seen(int alignment);
// "goddess" or "god".
const char *god_noun(int alignment);
// "The voice of <god> <booms out>: "<text>"" (no text: nothing after the colon).
void god_voice_says(int alignment, const char *text);
// "mortal" for a hero in a human or elf form, else "creature".
const char *mortal_word();
// The hero stands on an altar.
bool hero_on_altar();
// The hero is at the high temple: on the Astral Plane or in the sanctum.
bool hero_at_high_temple();

// ---------------------------------------------------------------------------
// Troubles (magic/troubles.cpp). Positive codes are major troubles, a larger
// one worse; negative codes minor ones, -1 the worst; 0 none.

enum : int {
    trouble_none = 0,
    trouble_stoned = 13,
    trouble_slimed = 12,
    trouble_strangled = 11,
    trouble_lava = 10,
    trouble_sick = 9,
    trouble_starving = 8,
    trouble_low_hit_points = 7,
    trouble_lycanthrope = 6,
    trouble_collapsing = 5,
    trouble_stuck_in_rock = 4,
    trouble_cursed_levitation = 3,
    trouble_unusable_hands = 2,
    trouble_cursed_blindfold = 1,
    trouble_punished = -1,
    trouble_fumbling = -2,
    trouble_cursed_items = -3,
    trouble_cursed_saddle = -4,
    trouble_blind = -5,
    trouble_poisoned = -6,
    trouble_wounded_legs = -7,
    trouble_hungry = -8,
    trouble_stunned = -9,
    trouble_confused = -10,
    trouble_hallucinating = -11,
};

// The worst trouble the hero is in, or 0.
int worst_trouble();
// The cursed object the cursed-items trouble is about, or none.
object *most_troublesome_cursed_item();
// The boulders one step away in direction dx, dy cannot be pushed.
bool boulder_wall_at(int dx, int dy);
// Removes the trouble with its messages.
void fix_worst_trouble(int trouble);

// ---------------------------------------------------------------------------
// Prayer (magic/prayer.cpp).

// The outcome kinds a prayer is weighed to.
enum : int {
    prayer_smitten = -1,      // an undead hero calls on a lawful god
    prayer_too_soon = 0,
    prayer_naughty = 1,
    prayer_cross_altar = 2,   // good standing, on an altar of another alignment
    prayer_good = 3,
};
// The prayer under way: set when it starts, read when its three helpless
// turns end. It is never saved (a game cannot be saved while helpless).
struct prayer_record {
    int8_t alignment;   // the god prayed to
    int32_t trouble;    // the worst trouble at the start
    int32_t outcome;    // prayer_*
};
extern prayer_record prayer_state;
// The run-state reset: no prayer.
void reset_prayer_state();
// Run when the prayer's helplessness ends.
void prayer_outcome();

// ---------------------------------------------------------------------------
// Divine anger and favour (magic/divine_favour.cpp).

// The bound of the angry god's draw, 1..15.
int god_anger_scale(int alignment);
void god_punishes(int alignment);
// The hero's own god grows angrier (another calms a little); then it punishes.
void offend_god(int alignment);
void god_angered_voice(int alignment);
void divine_lightning(int alignment);
void slain_by_god(int alignment);
void god_rewards(int alignment);
// Water on the hero's square becomes holy (bless) or unholy; whether any did.
bool altar_water_change(bool bless);
// A god's gift lands at the hero's feet (the text names it: "An object").
void announce_gift_arrival(const char *text);

// ---------------------------------------------------------------------------
// Sacrifice and crowning (magic/sacrifice.cpp).

// The accepted offering vanishes: one item of it is used up.
void offering_vanishes(object *o);
// The god crowns the hero its champion, with the gift of the alignment.
void crown_champion();
