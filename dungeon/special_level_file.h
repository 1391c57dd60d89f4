#pragma once
// The compiled special-level file ("<name>.lev"): its records and their
// encoding. The level compiler (tools/levc) writes the file with the encoder
// and the game reads it with the decoder, so both sides share one layout.
//
// The file, little-endian, bytes signed unless said otherwise:
//   the 16-byte version record; the kind (1 rooms, 2 maze);
//   the common part: 8 bytes of initial-map settings, 4 bytes of level
//   flags, the arrival message (length byte and text);
//   rooms kind: the random object and monster classes, the rooms with their
//   contents, the corridors;
//   maze kind: the filling, the part count and the parts, each with its map
//   and its lists.
// A text inside a record is given by a length field in the record and
// follows the record at once, without a terminator.
//
// The decoder checks the structure: every count, length and map box against
// the format's limits and the bytes left. What the values mean (kinds,
// classes, random codes) is checked by the loader against the game's tables.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/version.h"

namespace lev {

constexpr uint8_t kind_rooms = 1;
constexpr uint8_t kind_maze = 2;

// Limits of the format.
constexpr int max_parts = 9;
constexpr int max_random_entries = 10;   // random classes, random places
constexpr int max_walks = 50;            // maze walks over the whole file
constexpr int max_text_length = 255;     // names, appearances, engravings
constexpr int max_file_rooms = 64;       // rooms and subrooms of a rooms-kind file
constexpr uint8_t fill_maze_grid = 255;
constexpr uint8_t random_door_state = 255;

// Level flags of the common part.
constexpr uint32_t flag_no_teleport = 1, flag_hard_floor = 2, flag_no_magic_map = 4, flag_short_sighted = 8,
                   flag_arboreal = 16;

// Level-region kinds.
enum : uint8_t {
    region_down_stairs = 0,
    region_up_stairs = 1,
    region_portal = 2,
    region_branch = 3,
    region_teleport = 4,
    region_arrival_from_below = 5,
    region_arrival_from_above = 6,
};
constexpr int region_kind_count = 7;
// Added to a maze region's room kind when the room is prefilled.
constexpr int prefilled_offset = 25;

struct initial_map {
    uint8_t present = 0;  // nonzero: a cave is grown first
    uint8_t unused = 0;
    int8_t foreground = 0, background = 0;
    uint8_t smoothed = 0, joined = 0;
    int8_t lit = 0;       // -1 random
    uint8_t walled = 0;
};

struct monster_record {
    std::string name, appearance;
    int16_t kind = -1;    // -1 random of the class
    int8_t alignment = 0, x = 0, y = 0, chance = 100;
    int8_t monster_class = 0;
    uint8_t appearance_type = 0;  // 0 none, 1 map feature, 2 object
    int8_t peaceful = -1, asleep = -1;
};

struct object_record {
    std::string name;
    int32_t monster_kind = -1;  // -1 none, -2 random
    int16_t kind = -1;
    int16_t enchantment = -127; // -127 as made
    int8_t x = 0, y = 0, chance = 100, object_class = 0;
    uint8_t containment = 0;    // 1 into the last container, 2 a container
    uint8_t curse = 0;          // 1 blessed, 2 uncursed, 3 cursed
};

struct gold_record {
    int8_t x = 0, y = 0;
    int32_t amount = -1;
};

struct engraving_record {
    int8_t x = 0, y = 0;
    std::string text;
    int32_t kind = 0;
};

struct spot {
    int8_t x = 0, y = 0;
};
struct stairs_record {
    int8_t x = 0, y = 0;
    uint8_t up = 0;
};
struct altar_record {
    int8_t x = 0, y = 0, alignment = 0, shrine = 0;
};
struct trap_record {
    int8_t x = 0, y = 0, chance = 100, kind = 0;
};
struct room_door_record {
    int8_t wall = -1, position = -1, secret = -1, state = -1;
};

struct room_record {
    std::string name, parent;
    int8_t x = -1, y = -1, width = -1, height = -1, x_align = -1, y_align = -1, kind = -1, chance = 0, lit = -1,
           filled = 0;
    std::vector<room_door_record> doors;
    std::vector<stairs_record> stairs;
    std::vector<altar_record> altars;
    std::vector<spot> fountains, sinks, pools;
    std::vector<trap_record> traps;
    std::vector<monster_record> monsters;
    std::vector<object_record> objects;
    std::vector<gold_record> gold;
    std::vector<engraving_record> engravings;
};

struct corridor_record {
    int8_t source_room = -1, source_wall = 0, source_door = 0;
    int8_t destination_room = -1, destination_wall = 0, destination_door = 0;
};

struct level_region_record {
    int8_t area[4] = {0, 0, 0, 0};       // left x, top y, right x, bottom y
    int8_t exclusion[4] = {0, 0, 0, 0};
    uint8_t area_in_level = 0, exclusion_in_level = 0;
    uint8_t kind = 0;
    std::string name;
};

struct region_record {
    int8_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, kind = 0, lit = -1, irregular = 0;
};
struct maze_door_record {
    int8_t x = 0, y = 0;
    uint8_t state = random_door_state;
};
struct drawbridge_record {
    int8_t x = 0, y = 0, direction = 0, open = 0;
};
struct walk_record {
    int8_t x = 0, y = 0, direction = 0;
};
struct box_record {
    int8_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct map_part {
    uint8_t x_align = 3, y_align = 3, width = 0, height = 0;
    std::vector<int8_t> map;  // width x height terrain bytes, row by row
    std::vector<level_region_record> level_regions;
    std::vector<char> object_classes;
    std::vector<int8_t> places_x, places_y;
    std::vector<char> monster_classes;
    std::vector<region_record> regions;
    std::vector<maze_door_record> doors;
    std::vector<drawbridge_record> drawbridges;
    std::vector<walk_record> walks;
    std::vector<box_record> undiggable, unpassable;
    std::vector<stairs_record> ladders, stairs;
    std::vector<altar_record> altars;
    std::vector<spot> fountains;
    std::vector<trap_record> traps;
    std::vector<monster_record> monsters;
    std::vector<object_record> objects;
    std::vector<gold_record> gold;
    std::vector<engraving_record> engravings;
};

struct level_file {
    version_record version{};
    uint8_t kind = kind_rooms;
    initial_map init;
    uint32_t flags = 0;
    std::string message;
    // Rooms kind.
    std::vector<char> object_classes, monster_classes;
    std::vector<room_record> rooms;
    std::vector<corridor_record> corridors;
    // Maze kind.
    uint8_t filling = fill_maze_grid;
    std::vector<map_part> parts;
};

// Whether a maze part covers the whole level with no map bytes of its own.
inline bool part_is_whole_level(const level_file &file, const map_part &part) {
    return file.init.present && part.width <= 1 && part.height <= 1;
}

// The encoded bytes of the file (the version record as held in it).
std::vector<uint8_t> encode_level_file(const level_file &file);
// Reads the whole file; false with a message in *error when the bytes are
// short, a count, length or box breaks the format's limits, or bytes are
// left over.
bool decode_level_file(const uint8_t *bytes, size_t size, level_file *file, std::string *error);

// The top-left square of each maze part of the file, by the parts'
// alignments and sizes (maze bounds max_x, max_y); false with a message when
// a part does not fit the map.
struct part_origin {
    int x, y;
};
bool place_parts(const level_file &file, int max_x, int max_y, std::vector<part_origin> *origins,
                 std::string *error);

}  // namespace lev
