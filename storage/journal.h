#pragma once
// A journal of the game for the random-play test runner: with the
// environment variable TROXDELVE_JOURNAL naming a file, every message shown
// is appended to it, and so is a count of the objects and monsters at each
// save, restore and end of the game. Without the variable nothing is written.

// Appends "message <text>".
void journal_message(const char *text);
// Appends "<event> turn=T objects=N monsters=M mode=normal|explore|debug": every object of the current
// level (floor, buried, bills, inside containers and monsters' packs), the
// hero's pack and the migrating objects; every live monster of the level and
// the migrating ones.
void journal_census(const char *event);
