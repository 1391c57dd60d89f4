#pragma once
// File areas: the folders the game's files live in, the names of level,
// bones and save files, the safe encoding of player names in file names,
// level file 0 held exclusively as the lock of a running game, and the
// recovery of an interrupted game.

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Areas: the game folder, then level, save, bones, data, score, lock,
// configuration and trouble (the panic log).
constexpr int game_area = 0;
constexpr int level_area = 1;
constexpr int save_area = 2;
constexpr int bones_area = 3;
constexpr int data_area = 4;
constexpr int score_area = 5;
constexpr int lock_area = 6;
constexpr int config_area = 7;
constexpr int trouble_area = 8;
constexpr int file_area_count = 9;
constexpr size_t file_name_size = 512;

// The keyword shown for an area in the options menu ("leveldir", ...).
const char *file_area_menu_name(int area);
// The folder of an area: the value up to its first ';', with a path
// separator added; an empty value changes nothing.
void set_area_prefix(const char *value, int area);
// The game directory, whole (a ';' in a folder's name is part of it), with a
// path separator added, as the folder of every area.
void set_game_directory_prefix(const char *directory);
// Back to no prefix: the area's files live in the current folder.
void clear_area_prefix(int area);
const char *area_prefix(int area);
// The name completed with its area's folder in buffer (file_name_size bytes).
const char *fqname(const char *name, int area, char *buffer);
// Opens a file that must be a regular file, without waiting on a FIFO or a
// device: anything else is refused with errno ENXIO. An open that may write
// (or flags with O_NOFOLLOW) never follows a link: a link is refused the
// same way. The descriptor, or -1.
int open_regular_file(const char *path, int flags, int mode);
// The reason a file operation failed with error, for the player: ENXIO is
// what open_regular_file gives for a link or a file of another kind.
const char *file_error_text(int error);
// Whether path names the very file open on fd (a file removed or replaced
// since it was opened does not).
bool descriptor_names_path(int fd, const char *path);
FILE *open_area_file(const char *name, const char *mode, int area);
// A file the game keeps in an area (the score list, the log, the panic log),
// opened with mode "r", "a" or "w" as a regular file and never through a
// link, so that neither a FIFO nor a link in a shared folder can stop the
// game or send its lines elsewhere; none when that fails.
FILE *open_game_file(const char *name, const char *mode, int area);
// Copies text with every character outside safe (and outside the hex digits)
// written as escape + two hex digits; the result always ends within size.
char *encode_file_name(const char *safe, char escape, const char *text, char *result, size_t size);
// The base name of a player's files, from the login user name and the player
// name: "user-player" encoded, with '.' escaped too (the level number
// replaces what follows a name's last '.'). An encoded name too long for the
// save name is cut and ends in '~' and a digest of the whole text, so that
// every name gets files of its own.
constexpr size_t lock_name_limit = 48;
void make_lock_name(const char *user, const char *player, char *result, size_t size);
// Nonzero when every configured area can take files; else result lists the bad ones.
int check_file_areas(char *result, size_t size);
void ensure_score_file_writable();
void set_level_file_suffix(char *name, size_t size, int level);

// Level files; errors are written to error_text (error_size bytes).
int level_file_create(int level, char *error_text, size_t error_size);
int level_file_open(int level, char *error_text, size_t error_size);
int level_file_close(int descriptor);
// The full name of a level file in buffer (file_name_size bytes), for the
// writers that replace a level file whole; they mark it made with
// note_level_file_made.
const char *level_file_path(int level, char *buffer);
void note_level_file_made(int level);
// Replaces level file 0 whole with the bytes: a temporary file is held
// before it is renamed over the old one, so the game's hold never lapses.
// False with errno set, the old file still in place and still held.
bool replace_level_file_zero(const uint8_t *bytes, size_t n);
void level_file_delete(int level);
void level_files_delete_all();
int open_levelfile_exclusively(const char *name, int level, int mode);
void close_exclusive_level_file();

// Bones files.
constexpr size_t bones_name_size = 12;
const char *bones_file_name(char *buffer, size_t size, int ledger, const char **identifier);
int create_bones_file(int ledger, const char **identifier, char *error_text, size_t error_size);
void commit_bones_file(int ledger);
// Removes a bones file's temporary that is not to be renamed.
void discard_bones_temporary();
int open_bones_file(int ledger, const char **identifier);
int delete_bones_file(int ledger);
void finish_bones_file();

// The save file: its name comes from the lock name, which leaves room for
// the suffix and the emergency mark.
constexpr size_t save_name_size = 72;
void set_save_file_name();
const char *save_file_name();
bool write_save_file_name(int descriptor);
void mark_emergency_save_name();
int create_save_file();
int open_save_file();
int delete_save_file();
// The descriptor of a usable save file, or -1. A file whose version record
// does not fit is moved aside (the name with ".bad", numbered when taken) and
// the player is told, so that nothing is lost.
int find_saved_game();

// Whether level file 0, open on fd, holds a checkpoint that a game could be
// rebuilt from (a game that ended before its first checkpoint left none).
bool holds_checkpoint(int fd);
// Removes every level file of the lock name, level file 0 last and while it
// is still held; how many there were.
int remove_interrupted_game_files();
// Removes whatever stands at a temporary name of the lock name (what a
// write killed before its rename left, or a link or a FIFO put there): the
// bones file's, the level files', the save's and the emergency save's. Only
// a start that holds level file 0 calls it, so no game of the name is
// writing them; none of them holds anything a later start reads, and a
// removal follows no link.
void remove_stray_temporaries();
// Rebuilds a save file from the level files of an interrupted game. The
// save is written under a temporary name and renamed into place when whole;
// a recovery that fails leaves every file as it was and level file 0 held.
bool recover_interrupted_game();
// Level file 0 keeps only the process id, so that it no longer claims a
// checkpoint: a save in place holds the game from then on. False when the
// file could not be cut.
bool forget_checkpoint();
// Whether the save file in place is the game to go on with rather than the
// level files beside level file 0 (open on fd): when level file 0 holds no
// checkpoint, nothing can be rebuilt from them and any save that reads as
// a game is it (a start or a restore was killed before its first
// checkpoint); with a checkpoint, when the save was written by the game of
// level file 0 after it (a kill at the end of that save left them).
bool saved_game_supersedes_checkpoint(int level_zero_fd);
