#pragma once
// Saving, restoring and the end of the game: what the rest of the game calls.

#include <cstddef>

#include "core/messages.h"

// Frees the game's data and ends the process through the front end's final wait.
[[noreturn]] void finish_and_exit(int status);
// Reports an unrecoverable state, tries an emergency save and ends the game.
[[noreturn]] void panic(const char *format, ...) TROX_PRINTF(1, 2);
// Writes the tombstone picture into a text window.
void compose_tombstone(int window, int cause);
// Restores the saved game open on fd; nonzero on success.
int restore_game(int fd);
// Ends the game for the cause; returns only when the hero survives.
// Causes of the end: below 10 a death (0 died, 2 poisoned, 4 drowning, 5 burning,
// 6 dissolved in lava, 8 stoning), 13 quit.
constexpr int cause_died = 0;
constexpr int cause_poisoned = 2;
constexpr int cause_drowning = 4;
constexpr int cause_burning = 5;
constexpr int cause_dissolved = 6;
constexpr int cause_stoned = 8;
constexpr int cause_slimed = 9;
constexpr int cause_tricked = 12;
constexpr int cause_quit = 13;
constexpr int cause_escaped = 14;
void end_game(int cause);
// The quit and save commands; nonzero when time passed.
int quit_command();
int save_command();
// Writes the save file of the game in play; 1 saved, 0 not (the game goes on).
int save_game_file();

// The death reason read by end_game: form 0 "killed by a/an ...", 1
// "killed by ...", 2 the text alone.
extern int killer_format;
constexpr int killer_text_size = 256;
extern char killer_text[killer_text_size];
// The killer text of a death that comes later (stoning, sliming); empty
// when none is under way.
extern char pending_killer_text[killer_text_size];
// The death's description for the end texts: the cause's prefix and the
// killer text ("killed by a jackal"), or the killer text alone in form 2.
void death_description(int cause, char *out, size_t size);

struct monster;
// The hero dies at the monster's hands: "You die...", the killer text built
// from the monster, then the end of the game.
void die_by_monster(monster *m);

struct object;
// Names a corpse or statue after a random entry of the score list; the
// object to use, or none when nothing was found.
object *name_from_score_file(object *o);

// Set by the end of the game and by a panic: from then on messages name
// every monster plainly (never "it", never hallucinated).
extern bool game_over;
// Whether panic is reporting and ending the game right now.
bool panic_in_progress();
// A game is in play that an emergency save would keep: the dungeon and the
// hero's level exist, a save name is set and the game has not ended.
bool game_worth_saving();
// Loads a bones file left for the current level, if one may be used here;
// true when the level came from it and is complete.
bool load_bones();
