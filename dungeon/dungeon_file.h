#pragma once
// The binary dungeon description "dungeon": its records and their encoding.
// The compiler (tools/dungeonc) writes the file with these encoders and the
// game reads it with the decoders, so both sides share one layout.
//
// The file, little-endian:
//   the 16-byte version record, checked with the name "dungeon";
//   the dungeon count, signed 32-bit;
//   per dungeon: its 76-byte dungeon record, then its 48-byte level records,
//   then its 40-byte branch records.

#include <cstdint>

struct byte_writer;
struct byte_reader;

constexpr const char *dungeon_file_name = "dungeon";
constexpr int dungeon_record_size = 76;
constexpr int level_record_size = 48;
constexpr int branch_record_size = 40;
constexpr int record_name_size = 24;     // every name field: 24 bytes, zero-terminated
constexpr int short_name_limit = 14;     // prefixes and special level names use at most 14

// Branch types of the file (the game's branch kinds follow from them and
// the up flag: 0 stairs, 1 and 2 one-way, 3 portal).
constexpr int32_t branch_type_stairs = 0;
constexpr int32_t branch_type_one_way_up = 1;    // kind 1 when up, else kind 2
constexpr int32_t branch_type_one_way_down = 2;  // kind 2 when up, else kind 1
constexpr int32_t branch_type_portal = 3;

struct dungeon_record {
    char name[record_name_size];
    char prefix[record_name_size];
    int16_t level_base;      // the low byte is used
    int16_t level_random;    // 0 = none
    int32_t flags;           // dungeon_flag_* bits and the alignment mask
    int32_t chance;          // percent that the dungeon exists; 0 = always
    int32_t level_records;
    int32_t branch_records;
    int32_t entry_level;     // >0 that level, 0 level 1, <0 counted from the bottom
    char bones_letter;
};

struct level_record {
    char name[record_name_size];
    int16_t base;            // <0 counted from the bottom
    int16_t random_range;    // 0 exactly the base, -1 from the base to the bottom
    int32_t chance;          // percent that the level exists
    int32_t variant_count;   // the low byte is used
    int32_t chain;           // an earlier level record (over the whole file), -1 none
    int32_t flags;           // alignment 0 takes the dungeon's
    char bones_letter;
};

struct branch_record {
    char name[record_name_size];  // the dungeon the branch leads to
    int16_t base;
    int16_t random_range;
    int32_t chain;
    int32_t type;            // branch_type_*
    int32_t up;              // nonzero: the parent's end leads up
};

void encode_dungeon_record(byte_writer &out, const dungeon_record &record);
void encode_level_record(byte_writer &out, const level_record &record);
void encode_branch_record(byte_writer &out, const branch_record &record);
// Each reads exactly its record's bytes; false when too few remain. Name
// fields always come back zero-terminated; *names_terminated tells whether
// the file's own bytes held the terminating zero.
bool decode_dungeon_record(byte_reader &in, dungeon_record *record, bool *names_terminated);
bool decode_level_record(byte_reader &in, level_record *record, bool *names_terminated);
bool decode_branch_record(byte_reader &in, branch_record *record, bool *names_terminated);
