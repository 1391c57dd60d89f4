#pragma once
// The current level: the map of 80 columns by 21 rows with what lies and
// stands on every square, the level's object and monster chains and flags,
// and the small tables beside it that level creation fills and play reads
// (rooms, doors, stairways, arrival areas, the invocation square).
//
// Tables over the map are column-major: index [x][y]; the map's size and its
// two bounds tests are those of core/map_geometry.h.

#include <cstdint>
#include <string>

#include "core/map_geometry.h"
#include "dungeon/level_id.h"

struct object;
struct monster;
struct shop_damage;
struct level_trap;
struct engraving;
struct byte_writer;
struct byte_reader;


struct map_pos {
    int8_t x, y;
};

// ---------------------------------------------------------------------------
// Terrain types, the value stored in a cell.

enum : int8_t {
    terrain_stone = 0,            // solid rock
    terrain_vwall = 1,
    terrain_hwall = 2,
    terrain_tlcorner = 3,
    terrain_trcorner = 4,
    terrain_blcorner = 5,
    terrain_brcorner = 6,
    terrain_crosswall = 7,
    terrain_tuwall = 8,           // T-wall, stem up
    terrain_tdwall = 9,           // T-wall, stem down
    terrain_tlwall = 10,          // T-wall, stem left
    terrain_trwall = 11,          // T-wall, stem right
    terrain_dbwall = 12,          // drawbridge wall (portcullis)
    terrain_tree = 13,
    terrain_sdoor = 14,           // secret door
    terrain_scorr = 15,           // secret corridor
    terrain_pool = 16,
    terrain_moat = 17,
    terrain_water = 18,           // the water plane
    terrain_drawbridge_up = 19,   // span square of a raised drawbridge, open to what lies under it
    terrain_lava = 20,
    terrain_iron_bars = 21,
    terrain_door = 22,            // also an empty doorway
    terrain_corridor = 23,
    terrain_room = 24,            // room floor
    terrain_stairs = 25,
    terrain_ladder = 26,
    terrain_fountain = 27,
    terrain_throne = 28,
    terrain_sink = 29,
    terrain_grave = 30,
    terrain_altar = 31,
    terrain_ice = 32,
    terrain_drawbridge_down = 33, // lowered drawbridge
    terrain_air = 34,
    terrain_cloud = 35,
};
constexpr int terrain_type_count = 36;

// Classes of terrain.
inline bool is_wall_type(int t) { return t >= terrain_vwall && t <= terrain_dbwall; }
// Rock: stone, walls, tree, secret door, secret corridor.
inline bool is_solid_type(int t) { return t < terrain_pool; }
// Pool, moat, water plane, raised drawbridge span (by what lies under it,
// see is_liquid_square) and lava.
inline bool is_liquid_type(int t) { return t >= terrain_pool && t <= terrain_lava; }
// Water: pool, moat, the water plane and a raised drawbridge's span (not lava).
inline bool is_water_type(int t) { return t >= terrain_pool && t <= terrain_drawbridge_up; }
inline bool can_enter_type(int t) { return t >= terrain_door; }
inline bool is_door_type(int t) { return t == terrain_door || t == terrain_sdoor; }

// ---------------------------------------------------------------------------
// The flag byte of a cell. Bits 0..4 are the terrain's own state.

// Doors and secret doors.
constexpr uint8_t door_none = 0;     // an empty doorway
constexpr uint8_t door_broken = 1;
constexpr uint8_t door_open = 2;
constexpr uint8_t door_closed = 4;
constexpr uint8_t door_locked = 8;
constexpr uint8_t door_trapped = 16; // combined with the others
constexpr uint8_t door_state_mask = 0x0F;
// Walls 1..12 and stone.
constexpr uint8_t wall_mode_mask = 0x07;
constexpr uint8_t wall_nondiggable = 0x08;  // also stone
constexpr uint8_t wall_nonpassable = 0x10;  // phasing cannot pass it
// Stairs and ladders.
constexpr uint8_t stairs_leads_up = 1;
constexpr uint8_t stairs_leads_down = 2;
// Altars.
constexpr uint8_t altar_alignment_mask = 0x07;
constexpr uint8_t altar_unaligned = 0;
constexpr uint8_t altar_chaotic = 1;
constexpr uint8_t altar_neutral = 2;
constexpr uint8_t altar_lawful = 4;
constexpr uint8_t altar_shrine = 8;          // a temple's shrine
// Raised and lowered drawbridges.
constexpr uint8_t drawbridge_direction_mask = 0x03;
constexpr uint8_t drawbridge_under_mask = 0x1C;
constexpr uint8_t drawbridge_under_moat = 0;
constexpr uint8_t drawbridge_under_lava = 4;
constexpr uint8_t drawbridge_under_ice = 8;
constexpr uint8_t drawbridge_under_floor = 16;
// Ice.
constexpr uint8_t ice_over_moat = 0x08;     // melts into moat, not a pool
// Thrones and trees.
constexpr uint8_t throne_looted = 0x01;
constexpr uint8_t tree_fruit_fallen = 0x01;
constexpr uint8_t tree_bees_out = 0x02;
// Fountains.
constexpr uint8_t fountain_looted = 0x01;
constexpr uint8_t fountain_warned = 0x02;
// Sinks.
constexpr uint8_t sink_pudding_came = 0x01;
constexpr uint8_t sink_visitor_came = 0x02;
constexpr uint8_t sink_ring_found = 0x04;
// Graves.
constexpr uint8_t grave_disturbed = 0x01;   // engraving on it has woken its guardian
// Bits 5..7 of every cell.
constexpr uint8_t cell_horizontal = 0x20;    // walls and doors run west to east
constexpr uint8_t fountain_magic = 0x20;     // the same bit on a fountain
constexpr uint8_t cell_lit = 0x40;
constexpr uint8_t cell_waslit = 0x80;        // the hero remembers it lit

// The room byte of a cell.
constexpr uint8_t room_number_mask = 0x3F;
constexpr uint8_t room_edge = 0x40;          // a wall, corner or door on a room's boundary
constexpr int no_room = 0;
constexpr int shared_room = 1;               // a wall or door of more than one room
constexpr int room_number_offset = 3;        // the room at index i is numbered 3 + i

// Seen-from bits: where the hero stood, seen from the square.
constexpr uint8_t seen_nw = 1, seen_n = 2, seen_ne = 4, seen_e = 8, seen_se = 16, seen_s = 32, seen_sw = 64,
                  seen_w = 128;

struct map_cell {
    int32_t remembered;    // the glyph the hero last knew to be here
    int32_t background;    // the glyph of the terrain or trap under what is shown
    int8_t terrain;        // terrain_*
    uint8_t seen_from;     // one bit per direction the hero has seen the square from
    uint8_t flags;         // state bits and cell_* bits
    uint8_t room;          // room number and room_edge
};

// ---------------------------------------------------------------------------
// The level's flags, 8 bytes.

struct level_flag_set {
    uint8_t fountain_count;
    uint8_t sink_count;
    uint8_t special_rooms;  // level_has_* room bits
    uint8_t features;       // level_* feature bits
    uint8_t layout;         // level_cavernous, level_arboreal
    uint8_t unused[3];
};
// special_rooms
constexpr uint8_t level_has_shop = 0x01;
constexpr uint8_t level_has_vault = 0x02;
constexpr uint8_t level_has_zoo = 0x04;
constexpr uint8_t level_has_throne_room = 0x08;
constexpr uint8_t level_has_graveyard_room = 0x10;
constexpr uint8_t level_has_beehive = 0x20;
constexpr uint8_t level_has_barracks = 0x40;
constexpr uint8_t level_has_temple = 0x80;
// features
constexpr uint8_t level_has_swamp = 0x01;
constexpr uint8_t level_no_teleport = 0x02;
constexpr uint8_t level_hard_floor = 0x04;     // cannot dig down
constexpr uint8_t level_no_magic_map = 0x08;
constexpr uint8_t level_keeps_memory = 0x10;   // the hero remembers what was seen
constexpr uint8_t level_short_sighted = 0x20;  // monsters see only nearby
constexpr uint8_t level_graveyard = 0x40;
constexpr uint8_t level_is_maze = 0x80;
// layout
constexpr uint8_t level_cavernous = 0x01;
constexpr uint8_t level_arboreal = 0x02;       // corridors dug as room floor, no minerals; rock shows as trees

// ---------------------------------------------------------------------------
// Rooms.

constexpr int max_rooms = 40;            // rooms of ordinary creation, indices 0..39
constexpr int max_subrooms = 24;         // subrooms of one room
constexpr int subroom_start = 41;        // the subrooms of special levels start here
constexpr int room_table_size = 82;

// Room kinds.
enum : int8_t {
    room_ordinary = 0,
    room_throne = 2,
    room_swamp = 3,
    room_vault = 4,
    room_beehive = 5,
    room_graveyard = 6,
    room_barracks = 7,
    room_zoo = 8,
    room_oracle = 9,
    room_temple = 10,
    room_leprechaun_hall = 11,
    room_cockatrice_nest = 12,
    room_ant_hole = 13,
    room_shop_base = 14,                 // 14 + the shop type's index
};
// find_room_of_type's two wider questions.
constexpr int any_special_room = -1;
constexpr int any_shop = -2;

struct room_info {
    int8_t lx, hx, ly, hy;               // the floor box; the walls lie one outside
    int8_t kind;                         // room_*
    bool lit;
    int8_t door_count;
    int8_t first_door;                   // index in door_table
    int8_t subroom_count;
    bool irregular;                      // made by a flood fill; the box is only a bound
    room_info *subrooms[max_subrooms];
    monster *resident;                   // shopkeeper or priest
};

constexpr int DOORMAX = 120;

// ---------------------------------------------------------------------------
// Stairways, arrival areas and other positions.

struct stairway {
    int8_t x, y;                         // x 0: there is none
    level_id destination;
    bool up;                             // the branch stairs: whether they lead up
    room_info *room;                     // the up, down and branch stairs: the room they stand in
};

struct arrival_area {
    int8_t lx, ly, hx, hy;               // lx 0: no area
    int8_t exclude_lx, exclude_ly, exclude_hx, exclude_hy;
};

extern map_pos invocation_position;      // (0, 0) off the invocation level
extern bool making_level;                // create_level is running

// ---------------------------------------------------------------------------
// The level record: everything a level file holds, and the few bounds and
// marks of the level being built, so that clearing, writing and reading a
// level walk this one record.

struct region_info;

struct level_state {
    map_cell map[map_columns][map_rows];
    object *objects[map_columns][map_rows];    // the top object of each square's pile
    monster *monsters[map_columns][map_rows];  // the monster standing on each square
    object *fobj;                              // the floor-object chain
    object *buried_objects;
    object *bill_objects;                      // used-up goods kept for shop bills
    monster *fmon;                             // the monster list
    shop_damage *damage;                       // the shop-damage list
    level_trap *traps;                         // the trap list, newest first
    engraving *engravings;                     // the engraving list, newest first
    level_flag_set level_flags;
    // The record after the last used one of each half has hx = -1.
    room_info rooms[room_table_size];
    int room_count;
    int subroom_count;
    map_pos doors[DOORMAX];
    int door_count;
    stairway up_stairs, down_stairs, up_ladder, down_ladder, branch_stairs;
    arrival_area arrival_from_below;           // used by a hero coming up
    arrival_area arrival_from_above;
    int32_t saved_time;                        // the clock when the level was last written
    int maze_max_x, maze_max_y;                // the last column and row a maze may use
    map_pos vault_corner;                      // x -1: no vault reserved
    bool branch_placed;                        // the branch exit has been put down
    region_info **regions;                     // the area-effect regions (gas clouds)
    int region_count;
    int region_capacity;
};
extern level_state current_level;

// The plain names of the record's tables, used all over the game.
extern room_info (&room_table)[room_table_size];
extern int &room_count;
extern int &subroom_count;
extern map_pos (&door_table)[DOORMAX];
extern int &door_count;
extern stairway &up_stairs, &down_stairs, &up_ladder, &down_ladder, &branch_stairs;
extern arrival_area &arrival_from_below, &arrival_from_above;
extern map_pos &vault_corner;
extern bool &branch_placed;

// The cell at x, y; the caller keeps x, y within 0..79, 0..20.
inline map_cell &level_cell(int x, int y) { return current_level.map[x][y]; }
inline bool level_keeps_memory_flag() { return current_level.level_flags.features & level_keeps_memory; }
// A tree, or solid stone on a level of trees (level_arboreal), where it is
// one too.
inline bool counts_as_tree(int terrain) {
    return terrain == terrain_tree ||
           (terrain == terrain_stone && (current_level.level_flags.layout & level_arboreal));
}

// ---------------------------------------------------------------------------
// Operations.

// Empties the level before a new one is built: every table of the record
// cleared, the chain heads and squares emptied (what they held must have
// been freed or moved already).
void clear_level_state();
// Frees every trap, monster and object of the current level and empties
// its object and monster squares; the map itself stays as it is.
void free_level_contents();
// Writes the room's number into its floor, and its number or the shared
// number with the edge bit into its walls; then numbers its subrooms.
void number_room_squares(room_info *room);
// The first room, then subroom, of the kind (any_special_room, any_shop).
room_info *find_room_of_type(int kind);
// The first room whose box with its walls holds the position.
room_info *room_containing(int x, int y);
bool inside_room_walls(const room_info *room, int x, int y);
int random_room_x(const room_info *room);
int random_room_y(const room_info *room);
// A random floor square of the room that lies in none of its subrooms.
bool random_room_spot(const room_info *room, map_pos *out);
bool is_down_stairs_room(const room_info *room);
bool is_up_stairs_room(const room_info *room);
bool is_big_room(const room_info *room);
// A trap, furniture, water or lava, or the invocation square is there.
bool square_occupied(int x, int y);
// The index of a room record in room_table.
inline int room_index(const room_info *room) { return static_cast<int>(room - room_table); }
// Adds the door to the room's slice of door_table; the caller keeps
// door_count below DOORMAX.
void add_door_to_room(int x, int y, room_info *room);

// The room-table section of a level file. The reader refuses counts, boxes
// and door slices that do not fit the tables with a message in *error,
// leaving the tables emptied.
void save_rooms(byte_writer &out);
bool restore_rooms(byte_reader &in, std::string *error);
void clear_room_table();
// The size of one stored room record.
constexpr int stored_room_size = 112;

// The record's other sections of a level file, each with its clearing. The
// map is stored as runs of equal cells (a count 1..254 and the cell), row by
// row; the readers refuse damaged bytes with a message in *error and leave
// the record as it was.
void save_level_map(byte_writer &out);
bool restore_level_map(byte_reader &in, std::string *error);
void clear_level_map();
// The clock at writing; read back into current_level.saved_time.
void save_level_time(byte_writer &out);
bool restore_level_time(byte_reader &in, std::string *error);
// Up stairs, down stairs, up ladder, down ladder, branch stairs, 5 bytes
// each; read back, each finds its room by the room number of its square.
void save_stairways(byte_writer &out);
bool restore_stairways(byte_reader &in, std::string *error);
void clear_stairways();
void save_arrival_areas(byte_writer &out);
bool restore_arrival_areas(byte_reader &in, std::string *error);
void clear_arrival_areas();
void save_level_flags(byte_writer &out);
bool restore_level_flags(byte_reader &in, std::string *error);
void clear_level_flags();
// All 120 entries; the count in use follows from the rooms read after it.
void save_door_table(byte_writer &out);
bool restore_door_table(byte_reader &in, std::string *error);
void clear_door_table();
