#pragma once
// Making a new level: the driver that picks the generator, the ordinary
// level of rooms joined by corridors, the free-rectangle table that room
// placement works from, doors, niches, the gold vault, the branch exit, the
// stocking of rooms, and the finishing touches (undiggable border, minerals).

#include <cstdint>

#include "dungeon/level.h"

struct branch_info;

// ---------------------------------------------------------------------------
// Free rectangles: the parts of the map still free for rooms.

struct free_rect {
    int8_t lx, ly, hx, hy;  // inclusive
};
constexpr int MAXRECT = 50;
extern free_rect free_rects[MAXRECT];
extern int free_rect_count;

// reset_free_rects (dungeon/dungeon.h) leaves the one rectangle of the map.
// The index of an entry equal to r, or -1.
int free_rect_index(const free_rect &r);
// The first entry that contains r, or none.
free_rect *free_rect_containing(const free_rect &r);
// A random entry, or none when the table is empty.
free_rect *random_free_rect();
// The overlap of a and b in *out; false when they do not overlap.
bool intersect_rects(const free_rect &a, const free_rect &b, free_rect *out);
void remove_free_rect(const free_rect &r);
// Appends r unless the table is full or an entry already contains it.
void insert_free_rect(const free_rect &r);
// Takes the entry out and puts back the pieces of every rectangle the room's
// reserved box overlaps that can still hold a room.
void split_free_rect(const free_rect &entry, const free_rect &box);

// ---------------------------------------------------------------------------
// Rooms.

// Two rooms with equal class are known to be joined.
extern int join_class[room_table_size];

// Fills the level with random rooms, trying one vault reservation.
void place_rooms();
// Checks and shrinks a wanted floor box; width and height are one less than
// the floor's size.
bool room_space_ok(int *lx, int *width, int *ly, int *height, bool vault);
// Makes one room; -1 in any argument means random. Alignments: 1 left/top,
// 3 centre, 5 right/bottom. lit -1: random by depth.
bool make_room_in_space(int x, int y, int width, int height, int x_align, int y_align, int kind, int lit);
bool make_subroom_in(room_info *parent, int x, int y, int width, int height, int kind, int lit);
// Fills the record and, unless special, draws its floor and walls.
void init_room_record(room_info *room, int lx, int ly, int hx, int hy, bool lit, int kind, bool special,
                      bool is_room);
// Adds a room (or a subroom of parent) after the used records; false when
// the table's half is full.
bool append_room(int lx, int ly, int hx, int hy, bool lit, int kind, bool special);
bool append_subroom(room_info *parent, int lx, int ly, int hx, int hy, bool lit, int kind, bool special);
// Sorts the rooms by left edge.
void sort_rooms();
// Whether a shop (or a shop subroom) holds the square within its walls.
bool square_in_shop(int x, int y);
// Whether a random lit roll comes out lit at the current depth.
bool random_room_lit();

// ---------------------------------------------------------------------------
// Corridors.

void join_rooms_with_corridors();
void join_two_rooms(int a, int b, bool blind);
// Digs from one square to another; false when the way is blocked, runs off
// the map, or a blind corridor gives up.
bool carve_corridor(map_pos from, map_pos to, bool blind, int floor_terrain, int rock_terrain);
// A square of the wall segment for a door.
void find_door_position(map_pos *out, int xl, int yl, int xh, int yh);
bool door_allowed_at(int x, int y);
bool next_to_door(int x, int y);

// ---------------------------------------------------------------------------
// Doors, niches, the vault and the branch exit.

// Wall codes of door requests.
constexpr int door_wall_top = 1, door_wall_bottom = 2, door_wall_right = 4, door_wall_left = 8;
// Wall mask of make_secret_door_on_walls.
constexpr int secret_wall_top = 1, secret_wall_bottom = 2, secret_wall_left = 4, secret_wall_right = 8;

struct door_request {
    int wall;      // door_wall_*, -1 random
    int position;  // along the wall, -1 random
    int secret;    // 0 or 1, -1 random
    int state;     // door_* bits, -1 random
};

// A door, or 1 time in 8 a secret door.
void add_random_door(int x, int y, room_info *room);
// kind is terrain_door or terrain_sdoor.
void make_door_at(int x, int y, room_info *room, int kind);
void create_door(const door_request &request, room_info *room);
void make_secret_door_on_walls(room_info *room, int wall_mask);
void scatter_niches();
// A niche with a trap of the kind (0: a plain niche).
void make_niche(int trap_kind);
void make_vault_teleporter_niche();
bool find_niche_spot(room_info *room, int *dy, int *x, int *y);
// The level driver's vault step: makes the reserved vault when it still
// fits; true when one was made.
bool make_reserved_vault();
void place_vault_portal(int x, int y);
// The branch stairs or portal; x 0 asks for a random square.
void place_branch_exit(branch_info *branch, int x, int y);
room_info *pick_branch_room(map_pos *out);

// ---------------------------------------------------------------------------
// The driver and room stocking.

// Chooses the generator and builds the level (without the finishing steps
// of create_level).
void build_level();
// The ordinary level: rooms, stairs, corridors, niches, the vault, a special
// room, the branch exit and the stocking of the rooms.
void build_rooms_and_corridors();
void mkstairs(int x, int y, bool up, room_info *room);
void place_fountain(bool in_maze, room_info *room);
void place_sink(room_info *room);
void place_altar(room_info *room);
void place_grave(room_info *room);
void mark_undiggable_border();
void scatter_minerals();

// ---------------------------------------------------------------------------
// Generators and services of other parts of level making, called by the
// driver.

// A maze level, a special-level file ("" : the dungeon's own file or a
// random maze).
void build_maze_level(const char *name);
// The 3 by 3 grid level and its ghost.
void make_grid_level();
void place_grid_ghost();

// ---------------------------------------------------------------------------
// Special rooms.

// Turns a room into a special room of the kind and fills it (kinds of 14 and
// above: a shop of a type chosen here).
void make_special_room(int kind);
// Fills a room of a special level or the vault by its kind and sets the
// kind's level flag; a prefilled room only gets the flag.
void stock_special_room(room_info *room, bool prefilled);
// An ordinary room without the up stairs, from a random start in table
// order (strict: nor the down stairs); one with a single door is taken at
// once, another one time in five. None when no room is taken.
room_info *pick_special_room(bool strict);
// A room from pick_special_room gets the kind and its inhabitants.
void make_filled_room(int kind);
// The sleeping inhabitants, gold and objects of the room's kind.
void populate_room(room_info *room);
void make_shop();
void make_swamp();
void make_temple();
// The kinds that live in throne rooms, barracks, graveyards and ant holes;
// -1 asks for a random monster.
int court_monster_kind();
int barracks_monster_kind();
int graveyard_monster_kind();
int anthole_monster_kind();
// The middle square of the room at the index.
map_pos room_centre(int index);

// ---------------------------------------------------------------------------
// The grid level's cells, 3 by 3: a room or a corridor crossing each.

constexpr int grid_up = 1, grid_down = 2, grid_left = 4, grid_right = 8;
struct grid_cell {
    int8_t x, y;            // the room's (or the crossing's) offset within the cell
    int8_t width, height;   // the room's floor
    bool real;              // a room; else a crossing point
    uint8_t connections;    // grid_* sides still to be joined
    int32_t room;           // the room's index in room_table
};
// The random walk over the cells marks which neighbours are joined.
void grid_maze_walk(int cx, int cy);
// Joins the cell to its neighbour below (grid_down) or to its right.
void join_grid_cells(int cx, int cy, int direction);
// A corridor of three legs; the middle leg at a random column (horizontal
// first) or row.
void grid_corridor_path(int x1, int y1, int x2, int y2, bool horizontal_first);
// Corridor, or one time in fifty secret corridor.
void grid_corridor_square(int x, int y);
// Joins the walls of the box to the walls around them.
void wallification(int x1, int y1, int x2, int y2);
// A random open square of a maze level.
void mazexy(map_pos *out);
// A magic portal leading to the level.
void make_magic_portal(int x, int y, level_id destination);
