#pragma once
// Small platform services the game needs: the user name, paths, sleeping,
// console output, the program's ends and the temporary-folder hint. This is
// the game's one way to the platform layer.

#include <cstddef>
#include <cstdint>

// The login user name, or "Murkdelve" when none can be had.
const char *login_user_name(size_t *length);
// Appends the path separator to a non-empty name that lacks one.
void append_path_separator(char *directory, size_t size);
// Drive letters do not exist here: nothing to change.
void change_drive_of_path(const char *path);
void sleep_milliseconds(unsigned milliseconds);
// A wait that passes real time in every backend (for another game's lock).
void sleep_real_milliseconds(unsigned milliseconds);
void console_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void fatal_error_exit(const char *format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void end_program(int status);
[[noreturn]] void abort_game_process();

// Services of the platform layer that the game needs at start-up.
uint32_t game_process_id();
// The executable's full path; false when it cannot be had.
bool executable_path(char *buffer, size_t size);
// Ends the process at once with the status, without the final wait.
[[noreturn]] void exit_process(int status);
// The calendar time (seconds since 1970) a run is fixed at: a headless run's
// TROXDELVE_TIME, or the time a recorded session runs at. False when the
// game follows the clock.
bool fixed_calendar_seconds(int64_t *seconds);

// What the game tells the front end's insides.
// The object kinds were set up, shuffled or restored: the tile view's table
// of object tiles follows them.
void object_kinds_changed();
// What decides the current level's tile set changed: it is chosen again.
void level_tileset_changed();
// The raster mode changed: the screen bitmap is cleared, to be drawn anew.
void clear_screen_for_redraw();
// The overview map of the level; returns when the player leaves it.
int show_overview_map_window();

// The hint shown when the data files cannot be found from a temporary folder.
void note_temp_folder_hint(int reason, const char *name, const char *directory);
void print_temp_folder_hint(int index);
const char *temp_folder_hint();
