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
// Shows the message and ends the process with status 1; in the game's window
// the message stays until a key or a close.
[[noreturn]] void fatal_error_exit(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Ends the process with the status after the front end's final wait.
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

// The hint shown when the data files cannot be found from a temporary folder.
void note_temp_folder_hint(int reason, const char *name, const char *directory);
void print_temp_folder_hint(int index);
const char *temp_folder_hint();
