#pragma once
// The commands that explain the map and the hero's square.

// '/' what is, ';' the quick what-is, '^' a trap's kind, ':' what lies here.
int whatis_command();
int quick_whatis_command();
int identify_trap_command();
int look_here_command();
