#pragma once
// The game-state manifest: every piece of state a save holds, in the order
// the save writes it, one table for the level section (which is also the
// whole of a level file) and one for the game-state section. Each row names
// its piece and the write, read and reset operations of its owner; the
// section writers, readers and resets below only walk the rows.
//
// A new game, a restore, the tests' fixtures and the fuzz targets reset
// through these tables. State that is in no row is not saved: giving every
// new piece of lasting state its row is part of adding it.

#include <cstddef>
#include <cstdint>
#include <string>

struct byte_writer;
struct byte_reader;

struct state_row {
    const char *name;
    // Appends the piece's stored bytes.
    void (*write)(byte_writer &out);
    // Reads them back in place of the piece; false with a line in *error on
    // damaged bytes (what the piece held may then be gone).
    bool (*read)(byte_reader &in, std::string *error);
    // Back to the state before a game begins, freeing what the piece holds;
    // none for a piece that keeps no state of its own.
    void (*reset)();
};

extern const state_row level_section_rows[];
extern const size_t level_section_row_count;
extern const state_row game_state_rows[];
extern const size_t game_state_row_count;

// Lasting state that no save holds: it lives from turn to turn while a game
// runs, and a new game, a restore and the tests' fixtures begin it afresh.
// A restored game starts these from their first values (a delayed death's
// text, for one, is then named by the death's own words).
struct run_state_row {
    const char *name;
    void (*reset)();
};
extern const run_state_row run_state_rows[];
extern const size_t run_state_row_count;

// Modes of the section writers: write the bytes, free what was written, or both.
constexpr int section_write = 2;
constexpr int section_free = 4;
constexpr int section_write_and_free = section_write | section_free;

// The level section of the current level under its ledger number; with
// section_free the level is emptied afterwards (and with section_free alone
// nothing is written).
void write_level_section(byte_writer &out, int ledger, int mode);
// Reads a level section into the current level, which is emptied first;
// *ledger (may be null) gets the stored ledger number and *writer_pid the
// process id of the game that wrote it. On damage the level is left empty.
bool read_level_section(byte_reader &in, int *ledger, uint32_t *writer_pid, std::string *error);
void reset_level_section();

void write_game_state(byte_writer &out, int mode);
// Reads the game-state section; the current level's section must have been
// read first (the hero's holder and steed are its monsters). The user id at
// its head is read whatever it holds: whether a game of another user is
// restored is the restore's to say (saved_by_another_user).
bool read_game_state(byte_reader &in, std::string *error);
// Whether the game-state section at in was written under another user id
// than this game writes; in is left where it was.
bool saved_by_another_user(const byte_reader &in);
void reset_game_state();

// Both sections' resets and the run state's: the state of a program in
// which no game has begun (options and the character choice are not part
// of it).
void reset_whole_game();
