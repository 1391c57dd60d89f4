#pragma once
// The headless backend's own controls, for tests and scripted runs.
//
// Events come from a script: the file named by TROXDELVE_SCRIPT at start, or
// lines and events queued by a test. One command per line, '#' starts a
// comment:
//   key NAME [shift] [ctrl] [numlock] [keypad]
//                                       press and release a key (insert, end,
//                                       down, pagedown, left, clear, right,
//                                       home, up, pageup, delete): the
//                                       dedicated key, or with keypad the
//                                       numeric keypad's
//   keydown NAME [mods] / keyup NAME    one half of a press
//   char C                              one character: a single character, ^X
//                                       for Ctrl+X, enter, esc, backspace,
//                                       tab, space, or a code (decimal or 0xNN)
//   text WORDS                          each character of the rest of the line
//   alt C                               a character typed with Alt held
//   command N / menu / close / paint    menu command, menu opening, close, paint
//   wait MS                             let MS milliseconds of the clock pass
//   snap NAME                           write the last presented frame to NAME.png
//   hold NAME                           wait (real time) until the file NAME
//                                       appears in the output folder
// Frames are written to the folder TROXDELVE_OUT (default: the current one);
// TROXDELVE_LAST_FRAME names a file for the last frame when the program ends.
// The program meets the script only when it waits for input (a poll finds
// nothing), as it meets a player's keys; so a snap shows the screen after the
// keys before it have been dealt with.
// When the script is used up while the program still waits, it gets a close
// request; after a few more it is ended with exit code 3.
// With TROXDELVE_SCRIPT_FOLLOW naming a file, the script file is followed
// instead: each time the script is used up while the program waits for input,
// the number of script bytes dealt with is written to that file, and the
// program waits (real time, two minutes at most) for whole lines appended to
// the script, as a test that plays on from what it sees appends them.
// The trace (sounds, music commands, message boxes) is kept in memory and, when
// TROXDELVE_TRACE names a file, appended to it line by line.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

void headless_reset();  // empty script, clock 0, no frame, empty trace
bool headless_add_script(const std::string &text, std::string *error);
void headless_queue_event(const plat_event &event);
int headless_pending_script_items();
// Replace the login name the backend reports; nullptr means none can be had.
void headless_set_login_name(const char *name);

uint32_t headless_clock();
int headless_present_count();
// The last presented frame, in the buffer it was presented from, its pixels
// completed first (see plat_present); nullptr before the first present.
const uint32_t *headless_last_frame();
const std::string &headless_trace();

// Writes 640x432 (or any size) 32-bit pixels as an RGB PNG file.
bool write_png_file(const char *path, const uint32_t *pixels, int width, int height,
                    std::string *error);
// Reads back a PNG written by write_png_file (8-bit RGB, non-interlaced).
bool read_png_file(const char *path, std::vector<uint32_t> *pixels, int *width, int *height,
                   std::string *error);
