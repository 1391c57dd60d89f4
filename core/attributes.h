#pragma once
// The hero's six attributes (attr_str .. attr_cha in core/hero.h): changes
// with their messages, the effective value every test reads, exercise,
// timed changes, the start-of-game roll and the reshuffle after a change of
// form; luck and the alignment record within their bounds; and the
// intrinsics that roles and races gain at given experience levels.

#include <cstdint>

struct object;

// The turn of the next periodic exercise check (600 at the start).
extern int32_t next_exercise_check;
void reset_exercise_check();

// The value every test uses: base + worn bonus + temporary change, within
// 3..25 (strength on its 3..125 scale; 125 with gauntlets of power; Int and
// Wis 6 under a dunce cap; Cha at least 18 in a nymph or seducer form).
int effective_attribute(int attribute);
// Strength on the 3..25 display scale.
int condensed_strength();
// The highest value the attribute may reach: the race's maximum, or 18/100
// for strength while polymorphed into a strong form.
int attribute_limit(int attribute);

// Changes base and maximum within the limits. how 0: every message; below
// 0: no "already" message; above 0: silent. True when something changed.
bool change_attribute(int attribute, int amount, int how);
// Amount 0 draws one by the current strength; a cursed source reverses it.
void gain_strength(const object *source, int amount);
// Points that would take strength below 3 cost 6 hit points and 6 maximum
// hit points each instead (of the form while polymorphed).
void lose_strength(int amount);

// Adds to luck, kept within -10..10.
void adjust_luck(int change);
// The sign of the carried luck items' sum: cursed ones count against,
// blessed ones (and, when asked, uncursed ones) for.
int luck_item_sign(bool count_uncursed);
// extra_luck: -3, 0 or 3 by the carried luck items.
void recompute_extra_luck();
// Lowers the record freely; raises it at most to turn / 200 + 10. Returns
// the new record.
int32_t change_alignment_record(int32_t amount);

// Notes the use (true) or abuse of an attribute for the exercise check.
void record_exercise(int attribute, bool used);
// The exercise that the hero's state brings (hunger, load, conditions).
void exercise_from_state();
// Once per turn: exercise, and now and then the attribute changes it earned.
void periodic_attribute_check();
// After a restore: the next check comes 800..849 turns from now.
void reset_exercise_timer();
// Once per turn: temporary changes step back toward 0.
void expire_temporary_attributes();

// The start of a new game: the role's base, then points spread by the
// role's distribution within the race's limits.
void init_attributes(int points);
// After a change of form: maxima of Str, Dex, Con and Cha move by -2..2.
void reshuffle_attributes();

// Grants the intrinsics of the levels above old up to new, or takes those
// of the levels above new up to old, with their messages, then adds or
// takes away weapon-skill slots.
void apply_level_abilities(int old_level, int new_level);

// ^X: the attribute summary, then in debug or explore mode the full
// description; no time.
int attribute_summary_command();
// The summary menu (the character at the start and now, and the gods);
// false when the player cancelled it.
bool show_attribute_summary();
// Writes "prefix middle suffix." into the description being written.
void attribute_line(const char *prefix, const char *middle, const char *suffix);
// The words for a to-hit or damage bonus: "a small bonus to hit", "a +2
// damage bonus"; exact gives the number. buffer holds bonus_text_size bytes.
constexpr int bonus_text_size = 64;
const char *bonus_text(const char *what, int value, bool exact, char *buffer);
// The attribute description: mode 0 during play, 1 at the end of a game
// the hero survived, 2 after a death.
void describe_hero_attributes(int final);
// The conduct list: final 0 during play (#conduct), 1 at the end.
void list_conduct(int final);
