#pragma once
// Saving the whole game into the save file, and restoring it: the file is
// the version record, then, zero-run coded, the current level's section, the
// game state and every other level that has a level file, each after its
// ledger byte. Level files hold one coded level section each.

#include <cstdint>
#include <string>
#include <vector>

// The save file's bytes for the game in play, built without changing it: the
// other levels are read from their level files, each checked to belong to
// this game and to its ledger. False with a line in *error when one cannot.
bool build_save_image(std::vector<uint8_t> *image, std::string *error);

// Restores the game from a save file's bytes after its version record.
// Every level of the save is read through getlev, as a visit reads it, and
// written to its level file anew; the hero's level is read last once more
// to be the level in play. False with a line in *error and nothing of a
// game in memory, and no level file left behind, when the bytes do not hold
// a whole game.
bool restore_from_bytes(const std::vector<uint8_t> &coded, std::string *error);

// Writes the current level into its level file, coded, through a temporary
// file; false with a line in *error.
bool write_current_level_file(int ledger, std::string *error);
// The same in two steps, for a level change that must know the file can be
// made before it leaves the level: create_level_file opens the temporary
// file of ledger's level file (-1 with a line in *error when it cannot be
// made); write_level_to_file writes the current level into it and puts it
// in place of the old file, or removes it and says why. abandon_level_file
// closes and removes a temporary file that is not to be written.
int create_level_file(int ledger, std::string *error);
bool write_level_to_file(int fd, int ledger, std::string *error);
void abandon_level_file(int fd, int ledger);
// Deletes the level file of every level but keep's (0: of every level),
// from the deepest ledger up to the first (level file 0, the game's lock,
// stays), and forgets they existed.
void delete_all_level_files(int keep = 0);
// Reads the level file of ledger into the current level through getlev,
// checking that it belongs to this game and to that ledger; false with a
// line in *error and the level empty when it does not.
// *foreign (may be null) is set when the file is of another game or
// another level; any_game takes such a file as it is.
bool read_level_file(int ledger, std::string *error, bool *foreign = nullptr, bool any_game = false);
// A file of another game where this game's should be: the player is told
// the game is void (and, in debug mode, why), and it ends as tricked;
// only in debug mode does it return, the game going on.
void trickery(const char *text);
// Whether ledger's level file holds a whole level section of the game of
// process pid, as recovery takes it in; false with a line in *error naming
// the level. Nothing of it stays in memory.
bool level_file_reads_whole(int ledger, uint32_t pid, std::string *error);
// The one reader of a stored level, for a level change and a restore alike:
// the level section at in becomes the current level, checked to be of
// ledger (0 takes any; *stored, may be null, gets the number it holds) and,
// with whole, to end where the bytes end. With a game in play its monsters
// then catch up on the turns the level lay stored, and its shape-changers
// follow the hero's protection as it is now. False with a line in *error
// and the level empty on damaged bytes.
struct byte_reader;
bool getlev(byte_reader &in, int ledger, bool whole, int *stored, std::string *error);

// Rewrites level file 0: the process id, and with the checkpoint option on
// the current ledger, the save name, the version record and the coded game
// state, from which the level files rebuild the whole game after a crash.
// False, after saying why, when level file 0 could not be rewritten.
bool write_checkpoint();
// Whether the checkpoint option was on at the last checkpoint.
extern bool checkpoint_was_on;
// As at the start of a game: no checkpoint was written with the option on.
void reset_checkpoint_memory();

// Whether a save is being written now (a panic then makes no emergency save).
bool save_in_progress();
