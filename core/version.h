#pragma once
// The version record at the head of save, bones, level and data files, the
// version number and its texts, and the two version commands.

#include <cstddef>
#include <cstdint>

// The record: four little-endian 32-bit words, in this order.
constexpr int version_record_size = 16;
struct version_record {
    uint32_t version;          // major << 24 | minor << 16 | patch level << 8
    uint32_t features;         // bits for build features
    uint32_t entity_counts;    // counts of game entities of the build
    uint32_t structure_sizes;  // sizes of saved records of the build
};

// What this build writes.
constexpr uint32_t this_version_number = 0x03040300u;
constexpr uint32_t oldest_readable_version = 0x03040000u;
constexpr uint32_t this_feature_word = 0x181E0C46u;
// Bit 23 of the feature word does not change what a file holds.
constexpr uint32_t feature_compare_mask = 0xFF7FFFFFu;
constexpr uint32_t this_entity_count_word = 0x231B017Du;
constexpr uint32_t this_structure_size_word = 0xA48195C8u;

version_record this_build_version_record();
void encode_version_record(const version_record &record, uint8_t bytes[version_record_size]);
version_record decode_version_record(const uint8_t bytes[version_record_size]);

// Writes the record with the save writer's compression off; false when the
// bytes could not all be written.
bool write_version_record(int fd);
// Reads and checks the record at the file's head; false when it does not fit.
// With a name, the player is told why and the output waits.
bool read_version_record(int fd, const char *name);
// True when a file with this record can be read by this build; otherwise,
// with complain set, says why with the file's name.
bool check_version_record(const version_record &record, const char *name, bool complain);

uint32_t version_number();
// "a.b.c" of three decimal numbers (each 0..255) gives a << 24 | b << 16 | c << 8;
// anything else gives 0.
uint32_t parse_version_string(const char *text);
void version_string(char *buffer, size_t size);
char *version_line(char *buffer, size_t size);

// The 'v' command: the version line as a message. No time.
int show_version_command();
// M-v and "#version": the text file "ttyoptions". No time.
int show_build_options();
