#pragma once
// Area-effect regions of the current level, such as gas clouds: rectangles
// with a lifetime, and actions when the hero or a monster enters, leaves or
// stays inside them and when their time runs out.

#include <cstdint>
#include <string>

struct monster;
struct byte_writer;
struct byte_reader;

struct region_rect {
    int8_t lx, ly, hx, hy;
};

// region_flags
constexpr uint8_t region_hero_inside = 0x01;
constexpr uint8_t region_not_heros_doing = 0x02;

// Rows of the region actions.
constexpr int16_t region_no_action = -1;
constexpr int16_t region_gas_cloud_inside = 0;
constexpr int16_t region_gas_cloud_expire = 1;
constexpr int region_action_count = 2;

struct region_info {
    region_rect bounding_box;
    region_rect *rects;
    int16_t rect_count;
    bool attached_to_hero;        // moves with the hero (never set yet)
    uint32_t attached_monster;    // id of a monster it moves with, 0 none
    char *enter_message;          // none, or shown when the hero enters
    char *leave_message;
    int16_t ttl;                  // turns left; -1 forever; 0 expired
    int16_t expire_action, can_enter_action, enter_action, can_leave_action, leave_action, inside_action;
    uint8_t region_flags;
    uint32_t *monsters_inside;    // ids
    int16_t monster_count, monster_capacity;
    bool visible;
    int32_t glyph;
    int32_t region_argument;      // a gas cloud's damage
};

bool inside_rect(const region_rect &r, int x, int y);
bool inside_region(const region_info *region, int x, int y);
// A new region of copies of the rectangles, living forever, with no actions,
// not the hero's doing; the caller sets visible and glyph.
region_info *create_region(const region_rect *rects, int count);
void add_rect(region_info *region, const region_rect &r);
void add_mon_to_region(region_info *region, const monster *m);
void remove_mon_from_region(region_info *region, const monster *m);
bool mon_in_region(const region_info *region, const monster *m);
void free_region(region_info *region);
// Puts the region on the level: the monsters standing in it join it, its
// squares in sight are redrawn, the hero's mark is set.
void add_region(region_info *region);
void remove_region(region_info *region);
// Frees every region of the level.
void clear_regions();
// Once a turn: expired regions go, the rest age and act on those inside.
void age_regions();
// Whether the hero may step to (x, y): the regions left and entered agree,
// with their leave and enter effects.
bool hero_crosses_regions(int x, int y);
// Whether the monster may step to (x, y) as far as the regions go.
bool monster_crosses_regions(monster *m, int x, int y);
// After a teleport: the marks of the hero, of the monster, set anew
// without any action.
void update_hero_regions();
void resync_monster_regions(monster *m);
// The first visible region with time left that holds the square, or none.
region_info *visible_region_at(int x, int y);
// Puts the region's glyph into the square's cell of the glyph buffer.
void show_region(region_info *region, int x, int y);

// The level file's region part: the turn at saving, the count, each region
// field by field. The reader lowers each lifetime by the turns since (none
// for a bones level) and drops the regions that ran out.
void save_regions(byte_writer &out);
bool load_regions(byte_reader &in, bool ghostly, std::string *error);
bool restore_regions(byte_reader &in, std::string *error);

// A poisonous cloud of diamond shape around (x, y) doing damage + d5 a turn.
region_info *create_gas_cloud(int x, int y, int radius, int damage);
// The region actions: true when the cloud dissolves, or the monster died.
bool gas_cloud_inside(region_info *region, monster *m);
bool gas_cloud_expire(region_info *region, monster *m);
