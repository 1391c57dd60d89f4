#pragma once
// Rumors and the Oracle: the true and false sayings of the rumors file and
// the Oracle's consultations with the longer texts of the oracles file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct monster;
struct byte_writer;
struct byte_reader;

// A rumor into out (size bytes): truth 1 a true one, -1 a false one, 0
// either with even chance; reject_cookie_words refuses those that speak of
// fortunes. The empty text when no rumor could be read.
void pick_rumor(int truth, char *out, size_t size, bool reject_cookie_words);
// Where a rumor is shown: the Oracle's minor consultation, a fortune cookie,
// a paper; any other value shows the bare rumor.
enum : int { rumor_oracle = 0, rumor_cookie = 1, rumor_paper = 2 };
void show_rumor(int truth, int medium);
// Forgets what was learnt of the rumors file (after the file changed).
void forget_rumor_file();

// One of the Oracle's texts in a text window: special gives text 0 (the one
// for a hero who underpays) and keeps it; any other is shown once a game.
void show_oracle_text(bool special, bool spoken);
// The texts not shown yet, or -1 while the file is unread or unusable.
int oracle_texts_left();
// The offsets of the texts not shown yet, as the game holds them.
const std::vector<int32_t> &unshown_oracle_offsets();
// The chat of the Oracle; 1 when a consultation took place.
int consult_oracle(monster *oracle);

// The game-state row of the texts not shown yet: a 32-bit count, then that
// many 32-bit offsets.
void save_oracle_offsets(byte_writer &out);
bool restore_oracle_offsets(byte_reader &in, std::string *error);
void reset_oracle_offsets();
