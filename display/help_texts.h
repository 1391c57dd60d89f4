#pragma once
// The on-line help: the key descriptions of "cmdhelp", the '&', '?' and 'V'
// commands.

#include <cstddef>

// The description line of a key from "cmdhelp", its key part padded to eight
// columns, in out (size bytes, cut to fit); false when the key has none.
constexpr size_t key_description_size = 256;
bool key_description(int key, char *out, size_t size);

// '&' what a key does, '?' (and 'h') the help menu, 'V' the history; no time.
int whatdoes_command();
int help_command();
int history_command();
