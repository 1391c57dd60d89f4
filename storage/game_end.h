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
// Causes of the end: 0 to 10 are deaths, 11 and above are not.
constexpr int cause_died = 0;
constexpr int cause_choked = 1;
constexpr int cause_poisoned = 2;
constexpr int cause_starved = 3;
constexpr int cause_drowned = 4;
constexpr int cause_burned = 5;
constexpr int cause_dissolved = 6;
constexpr int cause_crushed = 7;
constexpr int cause_stoned = 8;
constexpr int cause_slimed = 9;
constexpr int cause_genocided = 10;
constexpr int cause_panicked = 11;
constexpr int cause_tricked = 12;
constexpr int cause_quit = 13;
constexpr int cause_escaped = 14;
constexpr int cause_ascended = 15;
constexpr int end_cause_count = 16;
// Ends the game for the cause; returns only when the hero survives (life
// saving, "Die?" declined in debug or explore mode, trickery in debug mode).
// Callers set killer_text and killer_format first.
void end_game(int cause);
// The survival reset of life saving and a declined "Die?".
void save_life(int cause);
// "killed by ", "choked on ", ...; "" for the causes that are no death.
const char *cause_killer_prefix(int cause);
// Set by a 'q' to a disclosure question: no further question or end text.
extern bool disclosure_stopped;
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
// No death under way and none described; the game not over.
void reset_death_reasons();
// The death's description for the stone, the grave and the score list: the
// cause's prefix and the killer text ("killed by a jackal"), or the killer
// text alone in form 2; another form is reported and taken as 0.
void death_description(int cause, char *out, size_t size);

struct monster;
// The hero dies at the monster's hands: "You die...", the killer text built
// from the monster, then the end of the game.
void die_by_monster(monster *m);

struct object;
// Names a corpse or statue after a random entry of the score list; the
// object to use, or none when nothing was found.
object *name_from_score_file(object *o);

// Set by the end of the game once the hero cannot survive it, and by a
// panic: from then on messages name every monster plainly (never "it",
// never hallucinated).
extern bool game_over;
// Whether panic is reporting and ending the game right now.
bool panic_in_progress();
// A panic whose emergency save failed: the end leaves the level files.
bool panic_keeps_level_files();
// A game is in play that an emergency save would keep: the dungeon and the
// hero's level exist, a save name is set and the game has not ended.
bool game_worth_saving();
// Finishes the objects that were in use when the game stopped (quietly:
// without messages).
void inven_inuse(bool quiet);
