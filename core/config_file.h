#pragma once
// The configuration file, the environment, and the debug-mode starting kit.

#include <cstddef>
#include <cstdio>

// The configuration file's name, "defaults.md" until a file named by the
// options variable opens; the option parser's messages name it.
constexpr int config_file_name_size = 256;
extern char config_file_name[config_file_name_size];
// The debug-mode kit file's name (at most 127 characters; empty: no kit).
constexpr int debug_kit_name_size = 128;
extern char debug_kit_name[debug_kit_name_size];

// The variable's value, or nullptr when unset or longer than 128 characters.
const char *safe_getenv(const char *name);
// Opens the named file (which then becomes the configuration file) or else
// the configuration file in the configuration area; nullptr when neither opens.
FILE *open_config_file(const char *name);
// Reads the configuration file line by line; nothing when it cannot be opened.
void load_config_file(const char *name);
// Every line of an open configuration file, each bad one reported.
void read_config_lines(FILE *file);
// One line of the file (changed in place); nonzero when it was understood.
int handle_config_line(FILE *file, char *line);
// Reads up to count decimal numbers (each 0..255) from text, continuing on
// the file's next lines after a backslash, into destination; with
// keep_on_zero a 0 leaves its place unchanged. Returns how many were read.
int read_symbol_list(FILE *file, const char *text, char *destination, bool keep_on_zero, int count,
                     const char *keyword);
// Whether the file exists, is a plain file and may be read.
bool file_readable(const char *name);
// The kit file (WIZKIT, else the kit name), opened for reading, or nullptr.
FILE *open_debug_kit();
// Debug mode only: each line of the kit names an object for the inventory.
void load_wizard_kit();
