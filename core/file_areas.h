#pragma once
// File areas: the folders the game's files live in, file names and level files.

#include <cstddef>
#include <cstdio>

// Areas: 0 the game folder, then level, save, bones, data, score, lock,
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

void set_area_prefix(const char *value, int area);
// The name completed with its area's folder, in buffer (size bytes).
const char *fqname(const char *name, int area, char *buffer, size_t size);
FILE *open_area_file(const char *name, const char *mode, int area);
// Writes the text with every character outside safe as escape + two hex digits.
char *encode_file_name(const char *safe, char escape, const char *text, char *result, size_t size);
// Nonzero when every configured area is usable; else result names the bad one.
int check_file_areas(char *result, size_t size);
void ensure_score_file_writable();

int level_file_create(int level, char *error_text, size_t size);
int level_file_open(int level, char *error_text, size_t size);
void level_file_close(int descriptor);
void level_file_delete(int level);
void level_files_delete_all();

// The save file: its name comes from the lock name.
void set_save_file_name();
const char *save_file_name();
int open_save_file();
int delete_save_file();
// The descriptor of a usable save file, or -1. A file whose version record
// does not fit is moved aside (the name with ".bad", numbered when taken) and
// the player is told, so that nothing is lost.
int find_saved_game();
