#pragma once
// Roles, races, genders and alignments, and the character choice.

// Index of the row named (ignoring case), or a negative number.
int role_index_by_name(const char *name);
int race_index_by_name(const char *name);
int gender_index_by_name(const char *name);
int alignment_index_by_name(const char *name);
// Takes "-role-race-gender-alignment" codes off the end of the player name.
void parse_name_suffix(char *name);
// Settles every character choice (random ones included) into the hero's rows.
void apply_role_choice();

// What the welcome message names.
const char *role_greeting();
const char *role_name(bool female);
bool role_has_female_name();
bool role_allows_both_genders();
const char *race_adjective();
const char *gender_adjective(bool female);
// Whether the hero's role is the wizard (energy comes back faster).
bool role_is_wizard();
// The three-letter file code of the hero's role (bones files of the quest).
const char *role_file_code();
