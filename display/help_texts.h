#pragma once
// The on-line help: the long descriptions of the description file "data",
// the key descriptions of "cmdhelp", the '&', '?' and 'V' commands.

#include <cstddef>

struct monster_kind;

// Shows the long description of a thing from "data" in a text window. The
// key is the kind's name when a kind is given and the text was not typed by
// the player, else the text. typed: the player typed the text (a miss is
// told); without_asking: no "More info?" question first.
void lookup_description(const char *text, const monster_kind *kind, bool typed, bool without_asking);

// The description line of a key from "cmdhelp", its key part padded to eight
// columns, in out (size bytes, cut to fit); false when the key has none.
constexpr size_t key_description_size = 256;
bool key_description(int key, char *out, size_t size);

// The help menu: true with the chosen topic (0..10, or 100 for the
// platform's own help), false when nothing was chosen.
constexpr int help_topic_count = 12;
constexpr int help_topic_port = 100;
bool choose_help_topic(int *topic);

// '&' what a key does, '?' (and 'h') the help menu, 'V' the history; no time.
int whatdoes_command();
int help_command();
int history_command();
