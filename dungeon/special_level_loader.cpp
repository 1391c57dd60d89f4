// The special-level loader: reads a compiled ".lev" file from the data
// library, checks it whole against the format and the game's tables before
// anything of the level changes, and builds it: the common part, the rooms
// kind with its rooms, subrooms, contents and corridors, the maze kind with
// its map parts and their lists, and the record creators both kinds share.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/datalib.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "core/version.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/object_naming.h"
#include "display/vision.h"
#include "dungeon/drawbridge.h"
#include "dungeon/dungeon.h"
#include "dungeon/level_creation.h"
#include "dungeon/special_level_file.h"
#include "dungeon/special_levels.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/inventory.h"
#include "objects/object_kinds.h"
#include "objects/random_objects.h"
#include "storage/game_end.h"

// Data runs one way: load_special_level_file gathers the bytes, read_special_level decodes and
// checks them, and build_special_level resets the shared state and hands the file to the rooms or
// the maze builder. The creators take negative codes for random choices and resolve them through
// that state, which holds the current part's window, its shuffled lists, the shuffled alignments
// and the open container. Since list codes are used as indexes without another test, a file must
// pass the check before it is built. The two globals here carry results out: regions gathered part
// by part and the arrival message.
std::vector<level_region> loaded_level_regions;
std::string loaded_arrival_message;

namespace {

// These are separate bits, so a caller may ask for either kind of ground with flag_dry | flag_wet.
constexpr int flag_dry = 1, flag_wet = 2;

// The loader's state for one file.
struct loader_state {
    // The window that part coordinates count from. It starts as the whole map without column 0,
    // and load_part moves it for each part.
    int xstart = 1, ystart = 0, xsize = map_columns - 1, ysize = map_rows;
    // Copies of the file's lists, shuffled once on loading, so equal random codes within one part,
    // or within one rooms-kind file, mean the same class.
    std::vector<char> object_classes, monster_classes;
    // Parallel lists: entry i of both makes one place, so they must be shuffled together.
    std::vector<int8_t> places_x, places_y;
    // Marks the squares a part's map has written. maze_spot keeps off them and
    // stock_maze_after_parts counts them.
    bool covered[map_columns][map_rows];
    // The object made by the latest record with containment 2. Records with containment 1 go into
    // it, so a container's record must come before those of its contents.
    object *container = nullptr;
    // Alignment codes -1, -2 and -3 take entries 0, 1 and 2, after shuffle_alignments has mixed
    // them.
    int alignments[3] = {alignment_mask_chaotic, alignment_mask_neutral, alignment_mask_lawful};
};
loader_state state;

int max_x() { return current_level.maze_max_x; }
int max_y() { return current_level.maze_max_y; }

// ---------------------------------------------------------------------------
// Checking a file against the game's tables.

constexpr int highest_room_kind = room_shop_base + 12;

// Gathers the verdict over a whole file. The checks don't stop at a failure, so the callers can
// run through all records and read ok once at the end.
struct value_checker {
    std::string *error;
    bool ok = true;

    // Only the first failure reaches the error text; later ones just leave ok false. The error
    // pointer may be null.
    bool fail(const std::string &what) {
        if (ok && error) *error = what;
        ok = false;
        return false;
    }
    void terrain(int t, const char *what) {
        if (t < 0 || t >= terrain_type_count) fail(std::string("an unknown terrain in ") + what);
    }
    // A class symbol, or a random-class code within the list.
    void monster_class(int c, size_t listed) {
        // Code -n names entry n of the list, so with three entries -3 passes and -4 fails. Codes
        // below -max_random_entries pass too, because monster_class_of_code turns them into class
        // 0. Called with a listed count of 0, this accepts no list code, which is how the lists'
        // own entries are held to real symbols.
        if (c >= 0 && monster_class_of_symbol(static_cast<char>(c)) >= monster_class_symbol_count)
            fail("an unknown monster class");
        else if (c < 0 && c >= -lev::max_random_entries && static_cast<size_t>(-c) > listed)
            fail("a random monster class beyond its list");
    }
    void object_class(int c, size_t listed) {
        if (c >= 0 && object_class_of_symbol(static_cast<char>(c)) >= object_class_symbol_count)
            fail("an unknown object class");
        else if (c < 0 && c >= -lev::max_random_entries && static_cast<size_t>(-c) > listed)
            fail("a random object class beyond its list");
    }
    // A maze-kind coordinate pair: a random-place code takes an entry of
    // the part's list for both coordinates.
    void place(int x, int y, size_t listed) {
        // get_location chooses its case by x alone, so a listed x demands a listed y, and both
        // must fall within the list. A listed y beside an ordinary x is let through here and meets
        // get_location's bounds test instead.
        bool listed_x = x < 0 && x >= -lev::max_random_entries;
        bool listed_y = y < 0 && y >= -lev::max_random_entries;
        if (listed_x && (!listed_y || static_cast<size_t>(-x) > listed || static_cast<size_t>(-y) > listed))
            fail("a random place beyond its list");
    }
    void monster(const lev::monster_record &m, size_t classes) {
        // Kind -1 asks for a draw from the class, so it is the one value outside the table that
        // passes.
        if (m.kind != -1 && !valid_kind_number(m.kind)) fail("an unknown monster kind");
        monster_class(m.monster_class, classes);
    }
    void object(const lev::object_record &o, size_t classes) {
        if (o.kind != -1 && (o.kind < 0 || o.kind >= object_kind_count)) fail("an unknown object kind");
        // Two negative values have a meaning here: -2 draws a random figure kind and -1 leaves the
        // object's own kind as it was made.
        if (o.monster_kind < -2 || o.monster_kind >= monster_kind_count) fail("an unknown monster kind of an object");
        object_class(o.object_class, classes);
    }
    void room_kind(int kind) {
        if (kind < -1 || kind > highest_room_kind) fail("an unknown room kind");
    }
};

// Tests every number that the builders later use as a table index or a switch value. It reads the
// file only and touches nothing of the level.
bool check_level_values(const lev::level_file &file, std::string *error) {
    value_checker c{error};
    if (file.init.present) {
        c.terrain(file.init.foreground, "the cave's foreground");
        c.terrain(file.init.background, "the cave's background");
    }
    if (file.kind == lev::kind_rooms) {
        size_t oc = file.object_classes.size(), mc = file.monster_classes.size();
        for (char s : file.object_classes) c.object_class(s, 0);
        for (char s : file.monster_classes) c.monster_class(s, 0);
        for (const lev::room_record &r : file.rooms) {
            c.room_kind(r.kind);
            for (const auto &m : r.monsters) c.monster(m, mc);
            for (const auto &o : r.objects) c.object(o, oc);
        }
        for (const lev::corridor_record &k : file.corridors) {
            // A source of -1 asks for all rooms to be joined automatically, so the record's other
            // fields are not used and need no check.
            if (k.source_room == -1) continue;
            // A destination of -1 is accepted, as make_special_corridor returns before using it as
            // an index.
            if (k.source_room < 0 || static_cast<size_t>(k.source_room) >= file.rooms.size() ||
                k.destination_room < -1 || k.destination_room >= static_cast<int>(file.rooms.size()))
                c.fail("a corridor names a room the file does not have");
            for (int wall : {k.source_wall, k.destination_wall})
                if (wall != 1 && wall != 2 && wall != 4 && wall != 8) c.fail("search_door: Bad wall!");
        }
        return c.ok;
    }
    // fill_maze_grid is a marker for the wall grid that load_maze draws, not a terrain, so it
    // skips the terrain test.
    if (file.filling != lev::fill_maze_grid) c.terrain(file.filling, "the filling");
    std::vector<lev::part_origin> origins;
    // The maze bounds every level starts with.
    if (!lev::place_parts(file, (map_columns - 1) & ~1, (map_rows - 1) & ~1, &origins, error)) return false;
    // A part's level regions are placed before its random places are read,
    // so their random-place codes take the list of the part before.
    size_t earlier_places = 0;
    // The parts are checked in the order they are loaded, since the level regions of one part
    // depend on the list of the part before it.
    for (const lev::map_part &p : file.parts) {
        size_t places = p.places_x.size(), oc = p.object_classes.size(), mc = p.monster_classes.size();
        for (int8_t t : p.map) c.terrain(t, "a map");
        for (char s : p.object_classes) c.object_class(s, 0);
        for (char s : p.monster_classes) c.monster_class(s, 0);
        for (const auto &r : p.level_regions) {
            size_t listed = earlier_places;
            if (r.kind >= lev::region_kind_count) c.fail("an unknown level-region kind");
            if (!r.area_in_level) c.place(r.area[0], r.area[1], listed), c.place(r.area[2], r.area[3], listed);
            if (!r.exclusion_in_level)
                c.place(r.exclusion[0], r.exclusion[1], listed), c.place(r.exclusion[2], r.exclusion[3], listed);
        }
        // Updated only after the level regions are checked. For the first part the count is
        // therefore still 0, and a random-place code in its level regions fails.
        earlier_places = places;
        for (const auto &r : p.regions) {
            // A kind at or above prefilled_offset is an ordinary kind plus a mark, so the offset
            // comes off before the range test, as it does in load_part.
            c.room_kind(r.kind >= lev::prefilled_offset ? r.kind - lev::prefilled_offset : r.kind);
            c.place(r.x1, r.y1, places);
            c.place(r.x2, r.y2, places);
        }
        for (const auto &d : p.doors) {
            // The state is stored in the low five bits of the square's flags, so 31 is the largest
            // that fits.
            if (d.state != lev::random_door_state && d.state > 31) c.fail("an unknown door state");
            c.place(d.x, d.y, places);
        }
        for (const auto &w : p.walks) {
            if (w.direction != 1 && w.direction != 2 && w.direction != 4 && w.direction != 8)
                c.fail("load_maze: bad MAZEWALK direction");
            c.place(w.x, w.y, places);
        }
        for (const auto &d : p.drawbridges) c.place(d.x, d.y, places);
        for (const auto *boxes : {&p.undiggable, &p.unpassable})
            for (const auto &b : *boxes) c.place(b.x1, b.y1, places), c.place(b.x2, b.y2, places);
        for (const auto *list : {&p.ladders, &p.stairs})
            for (const auto &s : *list) c.place(s.x, s.y, places);
        for (const auto &a : p.altars) c.place(a.x, a.y, places);
        for (const auto &f : p.fountains) c.place(f.x, f.y, places);
        for (const auto &t : p.traps) c.place(t.x, t.y, places);
        for (const auto &m : p.monsters) c.monster(m, mc), c.place(m.x, m.y, places);
        for (const auto &o : p.objects) c.object(o, oc), c.place(o.x, o.y, places);
        for (const auto &g : p.gold) c.place(g.x, g.y, places);
        for (const auto &e : p.engravings) c.place(e.x, e.y, places);
    }
    return c.ok;
}

// ---------------------------------------------------------------------------
// Locations.

bool location_ok_for(int x, int y, int flags) {
    // On the water level terrain is not looked at: the first square tried is accepted, whatever
    // the flags ask for.
    if (on_water_level()) return true;
    int t = level_cell(x, y).terrain;
    if ((flags & flag_dry) && (t == terrain_corridor || t == terrain_room || t == terrain_ice || t == terrain_air ||
                               t == terrain_cloud))
        return true;
    if ((flags & flag_wet) && (t == terrain_pool || t == terrain_moat || t == terrain_water || t == terrain_lava))
        return true;
    return false;
}

// Turns part coordinates into map coordinates in place. An x of 0 or more is an offset from the
// window, -11 or less asks for a random square of the wanted ground, and the codes between name a
// listed place. With a window starting at column 20, x = 5 gives 25, and x = -2 gives 20 plus the
// second entry of places_x. The flags matter only for the random case; given and listed places are
// taken whatever their terrain.
void get_location(int *x, int *y, int flags) {
    int xs = state.xstart, ys = state.ystart, w = state.xsize, h = state.ysize;
    if (*x >= 0) {
        *x += xs;
        *y += ys;
    } else if (*x <= -11) {
        bool found = false;
        for (int tries = 0; tries < 100 && !found; ++tries) {
            *x = xs + rand_below(w);
            *y = ys + rand_below(h);
            found = within_map_array(*x, *y) && location_ok_for(*x, *y, flags);
        }
        // A hundred draws may miss a rare square, so the window is then searched column by column.
        // The panic below is thus reached only when no square of the window will do.
        for (int sx = xs; sx < xs + w && !found; ++sx)
            for (int sy = ys; sy < ys + h && !found; ++sy)
                if (within_map_array(sx, sy) && location_ok_for(sx, sy, flags)) {
                    *x = sx;
                    *y = sy;
                    found = true;
                }
        if (!found) panic("get_location:  can't find a place!");
    } else {
        // Checked before loading: both codes name entries of the list.
        *x = xs + state.places_x[-*x - 1];
        *y = ys + state.places_y[-*y - 1];
    }
    // Offsets reaching past the map end up here. The far corner of the maze stands in, so callers
    // get a square they can index.
    if (!on_playable_map(*x, *y)) {
        impossible("get_location:  (%d,%d) out of bounds", *x, *y);
        *x = max_x();
        *y = max_y();
    }
}

// Room counterpart of get_location, with offsets counted from the room's low corner. If both
// coordinates are negative, random_room_spot chooses; if just one is, that axis alone is drawn.
// With lx = 10 and hx = 14, a negative x gives an offset of 0 to 4, hence columns 10 to 14. The
// terrain of the result is not tested here.
void get_room_loc(int *x, int *y, room_info *room) {
    if (*x < 0 && *y < 0) {
        map_pos m;
        if (!random_room_spot(room, &m)) panic("get_room_loc : can't find a place!");
        *x = m.x;
        *y = m.y;
        return;
    }
    if (*x < 0) *x = rand_below(room->hx - room->lx + 1);
    if (*y < 0) *y = rand_below(room->hy - room->ly + 1);
    *x += room->lx;
    *y += room->ly;
    // An offset beyond the map would be a square no table has.
    if (!on_playable_map(*x, *y)) {
        impossible("get_room_loc:  (%d,%d) out of bounds", *x, *y);
        *x = room->lx;
        *y = room->ly;
    }
}

// Repeats get_room_loc until it lands on plain room floor. If both coordinates are given, every
// try yields the same square, so that square must already be floor or the load ends in the panic.
void get_free_room_loc(int *x, int *y, room_info *room) {
    int given_x = *x, given_y = *y;
    // The request is restored on each pass, because get_room_loc overwrites the negative codes
    // with the coordinates it found.
    for (int tries = 0; tries <= 100; ++tries) {
        *x = given_x;
        *y = given_y;
        get_room_loc(x, y, room);
        if (level_cell(*x, *y).terrain == terrain_room) return;
    }
    panic("get_free_room_loc:  can't find a place!");
}

// Shuffles a in place from the end downwards, swapping entry i with one from 0 to i. When b is
// given, the same swaps are made in it, so pairs stay together; b must be at least as long as a.
template <class T>
void shuffle_list(std::vector<T> &a, std::vector<T> *b) {
    for (int i = static_cast<int>(a.size()) - 1; i > 0; --i) {
        int j = rand_below(i + 1);
        if (j == i) continue;
        std::swap(a[i], a[j]);
        if (b) std::swap((*b)[i], (*b)[j]);
    }
}

void shuffle_alignments() {
    state.alignments[0] = alignment_mask_chaotic;
    state.alignments[1] = alignment_mask_neutral;
    state.alignments[2] = alignment_mask_lawful;
    // Any of the three may go last, and a coin then orders the other two, so all six orders can
    // come out. With pos = 0 the list becomes lawful, neutral, chaotic, and a coin of 1 turns that
    // into neutral, lawful, chaotic.
    int pos = rand_below(3);
    std::swap(state.alignments[2], state.alignments[pos]);
    if (rand_below(2)) std::swap(state.alignments[0], state.alignments[1]);
}

int mask_of_alignment(int alignment) { return alignment == 0 ? alignment_mask_neutral : alignment > 0 ? alignment_mask_lawful : alignment_mask_chaotic; }

// Never gives back the alignment it was handed: 1 becomes -1 or 0, and 0 becomes 1 or -1.
int other_alignment(int a) {
    if (a != 0) return rand_below(2) ? -a : 0;
    return rand_below(2) ? 1 : -1;
}

int hero_alignment_mask() {
    int a = hero.alignment_type;
    if (a == 1) return alignment_mask_lawful;
    // This maps -1 to 1 and 0 to 2, so it agrees with mask_of_alignment only while the chaotic and
    // neutral masks keep those values.
    return a + 2;
}

// The alignment mask of an altar's or monster's alignment code.
int alignment_mask_of_code(int code) {
    switch (code) {
    case 3: return hero_alignment_mask();
    case 7: return mask_of_alignment(other_alignment(hero.alignment_type));
    case -1:
    case -2:
    // The list stays fixed while a level is built, so altars coded -1, -2 and -3 get three
    // different alignments and a monster coded -1 matches the altar coded -1.
    case -3: return state.alignments[-code - 1];
    default: break;
    }
    // Codes from -11 down leave the choice to induced_alignment; whatever is left is taken as a
    // mask already, cut to the alignment bits.
    if (code <= -11) return induced_alignment(80);
    return code & altar_alignment_mask;
}

// ---------------------------------------------------------------------------
// Record creators.

void make_room_stairs(const lev::stairs_record &r, room_info *room) {
    int x = r.x, y = r.y;
    get_free_room_loc(&x, &y, room);
    mkstairs(x, y, r.up != 0, room);
}

// Places a fountain, sink or pool. In a room, -1 for both coordinates means an unoccupied random
// square, and if 200 tries find none the feature is quietly left out. Other coordinates are
// resolved as usual, with no test for occupants.
void make_feature(int x, int y, room_info *room, int terrain) {
    if (room && x == -1 && y == -1) {
        bool found = false;
        for (int tries = 0; tries < 200 && !found; ++tries) {
            map_pos m;
            if (!random_room_spot(room, &m)) return;
            x = m.x;
            y = m.y;
            found = !square_occupied(x, y);
        }
        if (!found) return;
    } else if (room) {
        get_room_loc(&x, &y, room);
    } else {
        get_location(&x, &y, flag_dry);
    }
    int t = level_cell(x, y).terrain;
    // Terrains numbered from stairs to altar are fixtures and are not overwritten by a different
    // one, so a random fountain can't wipe out the stairs. The test relies on the order of the
    // terrain numbers.
    if (t >= terrain_stairs && t <= terrain_altar && t != terrain) return;
    level_cell(x, y).terrain = static_cast<int8_t>(terrain);
    // The level keeps counts of its fountains and sinks. make_altar lowers them again when it
    // builds over one.
    if (terrain == terrain_fountain) ++current_level.level_flags.fountain_count;
    if (terrain == terrain_sink) ++current_level.level_flags.sink_count;
}

// Makes an altar and, inside a temple, possibly a shrine with its priest. A rooms-kind altar knows
// its room; for the maze kind the temple is looked up by position, so the part's regions must
// already have become rooms.
void make_altar(const lev::altar_record &r, room_info *room) {
    int x = r.x, y = r.y;
    bool shrine_possible;
    room_info *temple = room;
    if (room) {
        get_free_room_loc(&x, &y, room);
        shrine_possible = room->kind == room_temple;
    } else {
        get_location(&x, &y, flag_dry);
        temple = nullptr;
        for (int i = 0; i < room_count && !temple; ++i)
            if (room_table[i].kind == room_temple && inside_room_walls(&room_table[i], x, y)) temple = &room_table[i];
        shrine_possible = temple != nullptr;
    }
    map_cell &c = level_cell(x, y);
    // Stairs and ladders stay, as the level's way in or out would be lost under an altar. This
    // matters for the maze kind; in a room the square is already known to be plain floor.
    if (c.terrain == terrain_stairs || c.terrain == terrain_ladder) return;
    int mask = alignment_mask_of_code(r.alignment);
    if (c.terrain == terrain_fountain && current_level.level_flags.fountain_count)
        --current_level.level_flags.fountain_count;
    if (c.terrain == terrain_sink && current_level.level_flags.sink_count) --current_level.level_flags.sink_count;
    c.terrain = terrain_altar;
    // The low five bits may still hold the state of what stood here, so they are cleared before
    // the alignment goes in.
    c.flags = static_cast<uint8_t>((c.flags & ~0x1F) | (mask & altar_alignment_mask));
    // A shrine of -1 is settled by a coin. That gives 0 or 1, so the value of 2 or more that
    // make_temple_priest is told about comes only from an explicit record.
    int shrine = r.shrine == -1 ? rand_below(2) : r.shrine;
    if (shrine_possible && shrine) {
        make_temple_priest(temple, x, y, shrine >= 2);
        c.flags |= altar_shrine;
        current_level.level_flags.special_rooms |= level_has_temple;
    }
}

void make_special_trap(const lev::trap_record &r, room_info *room) {
    // The chance is a percentage: with 30, draws of 0 to 29 make the trap and 30 to 99 skip it.
    // The roll comes first, so a skipped record looks for no square.
    if (rand_below(100) >= r.chance) return;
    int x = r.x, y = r.y;
    if (room) get_free_room_loc(&x, &y, room);
    else get_location(&x, &y, flag_dry);
    map_pos m{static_cast<int8_t>(x), static_cast<int8_t>(y)};
    place_random_trap(r.kind, true, nullptr, &m);
}

// Shared by objects, gold and engravings. In a room it doesn't insist on plain floor as
// get_free_room_loc does, so these may lie on a square with a fixture.
void object_spot(int *x, int *y, room_info *room) {
    if (room) get_room_loc(x, y, room);
    else get_location(x, y, flag_dry);
}

void make_special_gold(const lev::gold_record &r, room_info *room) {
    int x = r.x, y = r.y;
    object_spot(&x, &y, room);
    // An amount of -1 is replaced by a roll of 1 to 200.
    make_gold_at(r.amount == -1 ? roll_die(200) : r.amount, x, y);
}

void make_special_engraving(const lev::engraving_record &r, room_info *room) {
    int x = r.x, y = r.y;
    object_spot(&x, &y, room);
    add_engraving(x, y, r.text.c_str(), static_cast<long>(turn_count), r.kind);
}

// Gives the class for a symbol, a list code or a random code. The result 0 stands for no
// particular class, and create_monster then leaves the kind open. Indexing the list is sound only
// because value_checker compared the code with the list's length.
int monster_class_of_code(int code, const std::vector<char> &list) {
    if (code >= 0) return monster_class_of_symbol(static_cast<char>(code));
    if (code >= -lev::max_random_entries) return monster_class_of_symbol(list[-code - 1]);
    return 0;
}

int object_class_of_code(int code, const std::vector<char> &list) {
    if (code >= 0) return object_class_of_symbol(static_cast<char>(code));
    if (code >= -lev::max_random_entries) return object_class_of_symbol(list[-code - 1]);
    return 0;
}

// Gives a mimic the shape named in its record, looked up by text among map symbols (type 1) or
// object kinds (type 2); the first match wins. An unknown name or type is reported and the mimic
// stays as it was made. The monster must already stand on its square, because the sight test uses
// its position.
void set_disguise(monster *m, const lev::monster_record &r) {
    const char *text = r.appearance.c_str();
    if (r.appearance_type == 1) {
        for (int i = 0; i < map_symbol_rows; ++i)
            if (std::strcmp(map_symbol_table[i].explanation, text) == 0) {
                m->disguise_type = disguise_map_feature;
                m->disguise = i;
                // Asked after the disguise is stored. A square that now blocks sight is marked at
                // once, so the vision tables agree with the map.
                if (blocks_sight(m->x, m->y, &level_cell(m->x, m->y))) mark_sight_blocked(m->x, m->y);
                return;
            }
        impossible("create_monster: can't find feature \"%s\"", text);
    } else if (r.appearance_type == 2) {
        for (int i = 0; i < object_kind_count; ++i)
            if (kind_texts[i].name && std::strcmp(kind_texts[i].name, text) == 0) {
                m->disguise_type = disguise_object;
                m->disguise = i;
                if (blocks_sight(m->x, m->y, &level_cell(m->x, m->y))) mark_sight_blocked(m->x, m->y);
                return;
            }
        impossible("create_monster: can't find object \"%s\"", text);
    } else if (r.appearance_type == 0) {
        impossible("create_monster: mon has an appearance, \"%s\", but no type", text);
    } else {
        impossible("create_monster: unimplemented mon appear type [%d,\"%s\"]", r.appearance_type, text);
    }
}

// Settles the kind first, then the square, then the maker, and only afterwards the name, disguise,
// mood and sleep. The kind must come before the square because it decides whether water will do. A
// kind of -1 leaves the choice to the maker.
void create_monster(const lev::monster_record &r, room_info *room) {
    if (rand_below(100) >= r.chance) return;
    int mclass = monster_class_of_code(r.monster_class, state.monster_classes);
    int code = r.alignment;
    bool unconstrained = code <= -11;
    int mask = alignment_mask_of_code(code);
    int kind = -1;
    if (mclass == 0) {
        kind = -1;
    } else if (r.kind == -1) {
        const monster_kind *k = mkclass(mclass, 0);
        kind = k ? static_cast<int>(k - monster_kinds) : -1;
    } else {
        kind = r.kind;
        // A unique monster that is extinct is not replaced by anything, while an ordinary kind
        // that is gone gives way to a random one.
        if (kind_is_unique(kind_of(kind)) && (kind_vitals[kind].flags & vital_extinct)) return;
        if (kind_gone(kind)) kind = -1;
    }
    // For a dwarvish or gnomish hero in the mines, a monster of the hero's own race is turned into
    // a random one when rand_below(3) is not 0, that is two times in three.
    if (kind >= 0 && in_mines_branch(hero.level) &&
        (hero_race.monster_kind == mk_dwarf || hero_race.monster_kind == mk_gnome) &&
        (kind_of(kind)->flags2 & hero_race.self_mask) && rand_below(3))
        kind = -1;
    int x = r.x, y = r.y;
    if (room) {
        get_room_loc(&x, &y, room);
    } else {
        int flags = flag_dry;
        // Swimmers of the sea class are put in water only, other swimmers on either ground. The
        // flags affect random places only.
        if (kind >= 0 && (kind_of(kind)->flags1 & mf1::swims))
            flags = kind_of(kind)->mclass == mclass_sea ? flag_wet : flag_dry | flag_wet;
        get_location(&x, &y, flags);
    }
    // Two monsters can't share a square, so a taken one sends the newcomer to the nearest free
    // spot. If there is none, the coordinates stay and the maker may return null, which is tested
    // below.
    if (monster *there = monster_at(x, y); there && !there->buried) {
        map_pos m;
        if (nearest_free_spot(&m, x, y, kind >= 0 ? kind_of(kind) : nullptr)) {
            x = m.x;
            y = m.y;
        }
    }
    monster *m;
    // Code -12 drops the alignment constraint altogether. Kinds numbered from archeologist to
    // wizard are then made as player monsters; the test relies on those kinds being numbered in
    // one run.
    if (unconstrained && code == -12) {
        if (kind >= mk_archeologist && kind <= mk_wizard) m = make_player_monster(kind, x, y, false);
        else m = spawn_monster(kind, x, y, 0);
    } else {
        m = make_aligned_monster(kind, x, y, mask, r.peaceful);
    }
    if (!m) return;
    // The returned pointer replaces m, so later lines must not use a copy of the old one.
    if (!r.name.empty()) m = set_monster_name(m, r.name.c_str());
    if (!r.appearance.empty() && m->kind->mclass == mclass_mimic) set_disguise(m, r);
    // A negative value keeps the mood chosen at creation. After a change the alignment value of
    // killing the monster is worked out again, since it was set for the old mood.
    if (r.peaceful >= 0) {
        m->peaceful = r.peaceful != 0;
        set_kill_alignment_value(m);
    }
    if (r.asleep >= 0) m->asleep = r.asleep != 0;
}

// The statue's monster kind on the medusa level: drawn again while a
// monster of the kind would resist stoning.
void medusa_statue_contents(object *statue) {
    int kind = statue->corpse_kind;
    monster *m = valid_kind_number(kind) ? spawn_monster(kind, 0, 0, 0) : nullptr;
    // Each rejected monster is removed before the next is drawn, so at most one is alive at a
    // time. The limit of 100 keeps the loop finite, and the last monster drawn is then taken as it
    // is.
    for (int tries = 0; m && (m->kind->resistances & mres::stoning) && tries < 100; ++tries) {
        remove_monster_no_corpse(m);
        kind = random_figure_kind();
        m = spawn_monster(kind, 0, 0, 0);
    }
    if (!m) return;
    // The kind is read back from the monster just made, so the statue matches the belongings it
    // takes over in the next step.
    statue->corpse_kind = static_cast<int32_t>(m->kind - monster_kinds);
    statue_takes_monster_items(statue, m);
}

// Makes the object on the floor first and adjusts it there; only then may it move into the open
// container or merge with the pile. Class 0 asks for any object, and kind -1 for any of the given
// class.
void create_object(const lev::object_record &r, room_info *room) {
    if (rand_below(100) >= r.chance) return;
    int x = r.x, y = r.y;
    object_spot(&x, &y, room);
    bool named = !r.name.empty();
    int oclass = object_class_of_code(r.object_class, state.object_classes);
    object *o;
    if (oclass == 0) {
        o = make_random_object_at(0, x, y, !named);
    } else if (r.kind == -1) {
        o = oclass == coin_class ? make_gold_at(0, x, y) : make_random_object_at(oclass, x, y, !named);
    } else {
        o = make_object_at(r.kind, x, y, true, !named);
    }
    if (!o) return;
    // Here -127 means the record gives no enchantment, since small negative values are real ones.
    if (r.enchantment != -127) o->enchantment = static_cast<int8_t>(r.enchantment);
    switch (r.curse) {
    case 1: bless_object(o); break;
    // Code 2 removes both states, because a freshly made object may have come out either blessed
    // or cursed. Other codes keep what creation gave.
    case 2: unbless_object(o); uncurse_object(o); break;
    case 3: curse_object(o); break;
    default: break;
    }
    if (r.monster_kind == -2) {
        o->corpse_kind = random_figure_kind();
    } else if (r.monster_kind != -1) {
        o->corpse_kind = r.monster_kind;
        // An egg's hatching depends on the kind just written, so its timer is set afterwards, or
        // cancelled when that kind is gone.
        if (o->kind == kind_egg) {
            if (kind_gone(r.monster_kind)) cancel_egg_hatch(o);
            else schedule_egg_hatch(o);
        }
    }
    if (named) o = set_object_name(o, r.name.c_str());
    // Containment 1 puts the object into the open container and returns, since it no longer lies
    // on the floor and must not be merged with a pile. If no container is open, the object is
    // reported and stays on the floor.
    if (r.containment == 1) {
        if (state.container) {
            obj_extract_self(o);
            add_to_container(state.container, o);
            return;
        }
        impossible("create_object: no container");
    } else if (r.containment == 2) {
        // The contents that creation put in are destroyed, so the container ends up with just what
        // the following records add.
        while (object *inside = o->contents) {
            obj_extract_self(inside);
            dealloc_obj(inside);
        }
        state.container = o;
    } else if (r.containment) {
        impossible("containment type %d?", r.containment);
    }
    // A statue placed by kind with no monster named takes its kind from a live monster on this
    // level. This comes after containment, so statues put into a container are not affected.
    if (hero.level == dungeon_landmarks.medusa && r.kind == kind_statue && r.monster_kind == -1)
        medusa_statue_contents(o);
    object *kept = o;
    // Merging may leave another object in place of this one. The open container must follow it, or
    // later contents would be added to an object that is gone.
    merge_with_floor_pile(o, &kept);
    if (state.container == o) state.container = kept;
}

// ---------------------------------------------------------------------------
// The common part and the rooms kind.

void read_common_part(const lev::level_file &file) {
    // Done before any creator runs, as alignment codes -1 to -3 read this list.
    shuffle_alignments();
    // The maze bit is set or cleared explicitly, so a value left over from an earlier use of the
    // level record can't survive. The other feature bits below are only ever added.
    if (file.kind == lev::kind_maze) current_level.level_flags.features |= level_is_maze;
    else current_level.level_flags.features = static_cast<uint8_t>(current_level.level_flags.features & ~level_is_maze);
    if (file.init.present) {
        cave_settings settings{file.init.foreground, file.init.background, file.init.smoothed != 0,
                               file.init.joined != 0, file.init.lit == -1 ? rand_below(2) : file.init.lit,
                               file.init.walled != 0};
        make_cave_map(settings);
    }
    uint8_t &features = current_level.level_flags.features;
    // The features must be in place before any stocking: random_trap_kind reads the no-teleport
    // bit to rule out teleport traps.
    if (file.flags & lev::flag_no_teleport) features |= level_no_teleport;
    if (file.flags & lev::flag_hard_floor) features |= level_hard_floor;
    if (file.flags & lev::flag_no_magic_map) features |= level_no_magic_map;
    if (file.flags & lev::flag_short_sighted) features |= level_short_sighted;
    if (file.flags & lev::flag_arboreal) current_level.level_flags.layout |= level_arboreal;
    loaded_arrival_message = file.message;
}

// Ties a room record to its subrooms and to the room really made. built stays null when the room
// could not be placed, and corridors test for that.
struct room_node {
    const lev::room_record *record;
    std::vector<room_node *> children;
    room_info *built = nullptr;
};

// Makes the room, then its subrooms, then its contents. If the room can't be made, its subrooms
// and contents are dropped with it and the load goes on.
void build_room_from_record(room_node &node, room_node *parent) {
    const lev::room_record &r = *node.record;
    int kind = r.kind;
    // The chance applies to the special kind, not to the room: with 40, draws of 40 to 99 give an
    // ordinary room. A chance of 0 skips the roll and keeps the kind.
    if (r.chance && rand_below(100) >= r.chance) kind = room_ordinary;
    if (parent) {
        room_info *p = parent->built;
        int pw = p->hx - p->lx + 1, ph = p->hy - p->ly + 1;
        // A subroom must lie inside its parent's floor.
        if ((r.width >= 0 && (r.width < 1 || r.width > pw)) || (r.height >= 0 && (r.height < 1 || r.height > ph)) ||
            (r.x >= 0 && r.x + (r.width > 0 ? r.width : 1) > pw) ||
            (r.y >= 0 && r.y + (r.height > 0 ? r.height : 1) > ph))
            return;
        int before = subroom_count;
        if (!make_subroom_in(p, r.x, r.y, r.width, r.height, kind, r.lit)) return;
        // The maker may report success without adding a room. Comparing the count keeps the next
        // line from taking some older entry as the new one.
        if (subroom_count == before) return;
        node.built = &room_table[subroom_start + subroom_count - 1];
    } else {
        int before = room_count;
        if (!make_room_in_space(r.x, r.y, r.width, r.height, r.x_align, r.y_align, kind, r.lit)) return;
        if (room_count == before) return;
        node.built = &room_table[room_count - 1];
    }
    room_info *room = node.built;
    // Subrooms come first, so the searches for free floor that follow see the map with the
    // subrooms on it.
    for (room_node *child : node.children) build_room_from_record(*child, &node);
    for (const auto &s : r.stairs) make_room_stairs(s, room);
    for (const auto &s : r.sinks) make_feature(s.x, s.y, room, terrain_sink);
    for (const auto &s : r.pools) make_feature(s.x, s.y, room, terrain_pool);
    for (const auto &s : r.fountains) make_feature(s.x, s.y, room, terrain_fountain);
    for (const auto &a : r.altars) make_altar(a, room);
    for (const auto &d : r.doors) {
        if (door_count >= DOORMAX) break;
        create_door({d.wall, d.position, d.secret, d.state}, room);
    }
    for (const auto &t : r.traps) make_special_trap(t, room);
    for (const auto &m : r.monsters) create_monster(m, room);
    for (const auto &o : r.objects) create_object(o, room);
    for (const auto &g : r.gold) make_special_gold(g, room);
    for (const auto &e : r.engravings) make_special_engraving(e, room);
    // The squares are numbered before stocking. A room whose chance roll failed has become
    // ordinary and is not stocked, even if the record asks for it.
    number_room_squares(room);
    if (room->kind != room_ordinary && r.filled) stock_special_room(room, false);
}

// The n-th door or secret door on the room's wall, searched along it.
bool search_door(room_info *room, int wall, int n, int *out_x, int *out_y) {
    int x, y, dx = 0, dy = 0, steps;
    switch (wall) {
    case 1: x = room->lx; y = room->ly - 1; dx = 1; steps = room->hx - room->lx + 2; break;
    case 2: x = room->lx; y = room->hy + 1; dx = 1; steps = room->hx - room->lx + 2; break;
    case 4: x = room->hx + 1; y = room->ly; dy = 1; steps = room->hy - room->ly + 2; break;
    case 8: x = room->lx - 1; y = room->ly; dy = 1; steps = room->hy - room->ly + 2; break;
    default: panic("search_door: Bad wall!");
    }
    // The walk takes one step more than the floor is wide: with lx = 10 and hx = 14 it looks at
    // columns 10 to 15. n counts down only on door squares, so 0 means the first door. When none
    // is found, the outputs stay unset and the caller must not use them.
    for (int i = 0; i < steps; ++i, x += dx, y += dy) {
        if (!within_map_array(x, y)) continue;
        if (is_door_type(level_cell(x, y).terrain) && n-- == 0) {
            *out_x = x;
            *out_y = y;
            return true;
        }
    }
    return false;
}

// Moves from a door to the square just outside the room, with search_door's wall codes: 1 is the
// top, 2 the bottom, 4 the right and 8 the left. Corridors start and end there, not on the door
// itself.
void step_off_wall(int wall, int *x, int *y) {
    switch (wall) {
    case 1: --*y; break;
    case 2: ++*y; break;
    case 4: ++*x; break;
    default: --*x; break;
    }
}

// sort_rooms may move table entries, after which a stairway's room pointer can point to a
// different room. Each pointer is tested against the stairway's position and, if it no longer
// fits, found again. An x of 0 means there is no such stairway.
void fix_stair_rooms() {
    for (stairway *s : {&down_stairs, &up_stairs}) {
        if (!s->x) continue;
        room_info *r = s->room;
        if (r && s->x >= r->lx && s->x <= r->hx && s->y >= r->ly && s->y <= r->hy) continue;
        room_info *found = nullptr;
        for (int i = 0; i < room_count && !found; ++i)
            if (s->x >= room_table[i].lx && s->x <= room_table[i].hx && s->y >= room_table[i].ly &&
                s->y <= room_table[i].hy)
                found = &room_table[i];
        if (!found)
            panic(s == &down_stairs ? "Couldn't find dnstair room in fix_stair_rooms!"
                                    : "Couldn't find upstair room in fix_stair_rooms!");
        s->room = found;
    }
}

// Digs one corridor between two numbered doors, or joins all rooms when the source is -1. A room
// that was not built, or a door that is not there, just leaves the corridor out.
void make_special_corridor(const lev::corridor_record &c, const std::vector<room_node> &nodes) {
    if (c.source_room == -1) {
        sort_rooms();
        fix_stair_rooms();
        join_rooms_with_corridors();
        return;
    }
    room_info *source = nodes[c.source_room].built;
    if (!source) return;
    int sx, sy, dx, dy;
    if (!search_door(source, c.source_wall, c.source_door, &sx, &sy)) return;
    if (c.destination_room == -1) return;
    room_info *destination = nodes[c.destination_room].built;
    if (!destination || !search_door(destination, c.destination_wall, c.destination_door, &dx, &dy)) return;
    step_off_wall(c.source_wall, &sx, &sy);
    step_off_wall(c.destination_wall, &dx, &dy);
    if (!on_playable_map(sx, sy) || !on_playable_map(dx, dy)) return;
    carve_corridor({static_cast<int8_t>(sx), static_cast<int8_t>(sy)}, {static_cast<int8_t>(dx), static_cast<int8_t>(dy)},
                   false, terrain_corridor, terrain_stone);
}

void load_room_level(const lev::level_file &file) {
    read_common_part(file);
    state.object_classes = file.object_classes;
    state.monster_classes = file.monster_classes;
    shuffle_list(state.object_classes, static_cast<std::vector<char> *>(nullptr));
    shuffle_list(state.monster_classes, static_cast<std::vector<char> *>(nullptr));
    // Sized once and never resized, because the children lists hold pointers to its elements. The
    // order is that of the file, as corridor records name rooms by index.
    std::vector<room_node> nodes(file.rooms.size());
    for (size_t i = 0; i < nodes.size(); ++i) nodes[i].record = &file.rooms[i];
    std::vector<bool> orphan(nodes.size(), false);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const std::string &parent = file.rooms[i].parent;
        if (parent.empty()) continue;
        orphan[i] = true;
        // The first room with the parent's name wins, and a room can't be its own parent.
        for (size_t j = 0; j < nodes.size(); ++j)
            if (j != i && file.rooms[j].name == parent) {
                nodes[j].children.push_back(&nodes[i]);
                orphan[i] = false;
                break;
            }
    }
    // Only rooms without a parent start here; build_room_from_record reaches the subrooms through
    // their parents. Corridors wait until all rooms stand, because they look for doors on the map.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (file.rooms[i].parent.empty()) build_room_from_record(nodes[i], nullptr);
    for (const lev::corridor_record &c : file.corridors) make_special_corridor(c, nodes);
}

// ---------------------------------------------------------------------------
// The maze kind.

int random_door_state() {
    static const int states[5] = {door_none, door_broken, door_open, door_closed, door_locked};
    return states[rand_below(5)];
}

// Marks walls in a box, both ends included. Terrains numbered up to terrain_dbwall count, which
// relies on their order. The bits are added, so one wall may be both undiggable and unpassable.
void set_wall_bits_in_box(int x1, int y1, int x2, int y2, uint8_t bits) {
    for (int x = x1; x <= x2; ++x)
        for (int y = y1; y <= y2; ++y)
            if (within_map_array(x, y) && level_cell(x, y).terrain <= terrain_dbwall) level_cell(x, y).flags |= bits;
}

void light_region(int x1, int y1, int x2, int y2, bool lit) {
    // Lighting reaches one square further on each side, so the walls around the floor are lit too,
    // but stays within columns 1 to 79 and rows 0 to 20. A region of columns 5 to 10 lights 4 to
    // 11. Darkening keeps to the box as given.
    if (lit) {
        x1 = x1 < 3 ? 1 : x1 - 1;
        x2 = x2 > 77 ? 79 : x2 + 1;
        y1 = y1 < 2 ? 0 : y1 - 1;
        y2 = y2 > 18 ? 20 : y2 + 1;
    }
    for (int x = x1 < 0 ? 0 : x1; x <= x2 && x < map_columns; ++x)
        for (int y = y1 < 0 ? 0 : y1; y <= y2 && y < map_rows; ++y) {
            map_cell &c = level_cell(x, y);
            // Lava keeps its own light, which load_part sets when it lays the map, even in a dark
            // region.
            if (c.terrain == terrain_lava) continue;
            if (lit) c.flags |= cell_lit;
            else c.flags = static_cast<uint8_t>(c.flags & ~cell_lit);
        }
}

// Draws until a kind is allowed here. Holes and magic portals never come out; the other exclusions
// depend on the dungeon branch, on whether one may dig down, and on the no-teleport bit.
int random_trap_kind() {
    for (;;) {
        int kind = roll_die(trap_kind_count);
        if ((kind == trap_falling_rock || kind == trap_rolling_boulder) && in_endgame_dungeon(hero.level)) continue;
        if (kind == trap_hole || kind == trap_magic_portal) continue;
        if (kind == trap_trap_door && !dig_down_allowed(hero.level)) continue;
        if ((kind == trap_teleport || kind == trap_level_teleport) &&
            (current_level.level_flags.features & level_no_teleport))
            continue;
        return kind;
    }
}

// Looks for a random square with both coordinates odd, where the maze has its passages, outside
// the parts' maps and on the wanted ground. After 2000 failed draws the last one is used as it is.
void maze_spot(map_pos *out, int flags) {
    int x = 3, y = 3;
    for (int tries = 0; tries < 2000; ++tries) {
        x = rand_below(max_x() - 3) + 3;
        y = rand_below(max_y() - 3) + 3;
        if ((x & 1) && (y & 1) && !state.covered[x][y] && location_ok_for(x, y, flags)) break;
    }
    *out = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
}

// Lays one part on the map and then its lists, in an order that matters: level regions use the
// earlier lists, rooms come before the doors that join them, and stocking waits for the doors.
// Walks are only collected, because carving must wait until all parts are down.
void load_part(const lev::level_file &file, const lev::map_part &part, const lev::part_origin &origin,
               std::vector<lev::walk_record> *walks) {
    // A part that is the whole level brings no map of its own; its coordinates then refer to the
    // full map already there.
    bool whole = lev::part_is_whole_level(file, part);
    state.xstart = origin.x;
    state.ystart = origin.y;
    state.xsize = whole ? map_columns - 1 : part.width;
    state.ysize = whole ? map_rows : part.height;
    bool cross_walls = false;
    if (!whole) {
        for (int j = 0; j < part.height; ++j)
            for (int i = 0; i < part.width; ++i) {
                int x = state.xstart + i, y = state.ystart + j;
                map_cell &c = level_cell(x, y);
                c.terrain = part.map[static_cast<size_t>(j) * part.width + i];
                // The lit, state and horizontal bits go; the memory of light stays.
                c.flags &= cell_waslit;
                c.room = 0;
                state.covered[x][y] = true;
                switch (c.terrain) {
                case terrain_sdoor:
                    c.flags |= door_closed;
                    [[fallthrough]];
                case terrain_door: {
                    // Rows are laid from left to right, so the left neighbour already has its new
                    // terrain and bits. A wall or a horizontal square there means that the door
                    // lies in a horizontal wall. In the part's first column this is never assumed.
                    bool left_wall = i > 0 && (is_wall_type(level_cell(x - 1, y).terrain) ||
                                               (level_cell(x - 1, y).flags & cell_horizontal));
                    if (i > 0 && left_wall) c.flags |= cell_horizontal;
                    break;
                }
                case terrain_hwall:
                case terrain_iron_bars: c.flags |= cell_horizontal; break;
                case terrain_lava: c.flags |= cell_lit; break;
                // Cross walls stand while regions are filled and rooms stocked, and are turned
                // into floor afterwards.
                case terrain_crosswall: cross_walls = true; break;
                default: break;
                }
            }
        if (file.init.present && file.init.joined)
            remove_rooms_in_area(state.xstart, state.ystart, state.xstart + part.width, state.ystart + part.height);
    }
    // These run before the new lists are stored below. Corners not given in level coordinates are
    // converted now, while the window is this part's.
    for (const lev::level_region_record &r : part.level_regions) {
        level_region region;
        std::memcpy(region.area, r.area, sizeof region.area);
        std::memcpy(region.exclusion, r.exclusion, sizeof region.exclusion);
        region.area_in_level = r.area_in_level != 0;
        region.exclusion_in_level = r.exclusion_in_level != 0;
        region.kind = r.kind;
        region.name = r.name;
        if (!region.area_in_level) {
            for (int k = 0; k < 4; k += 2) {
                int x = region.area[k], y = region.area[k + 1];
                get_location(&x, &y, flag_dry | flag_wet);
                region.area[k] = static_cast<int8_t>(x);
                region.area[k + 1] = static_cast<int8_t>(y);
            }
        }
        if (!region.exclusion_in_level) {
            for (int k = 0; k < 4; k += 2) {
                int x = region.exclusion[k], y = region.exclusion[k + 1];
                get_location(&x, &y, flag_dry | flag_wet);
                region.exclusion[k] = static_cast<int8_t>(x);
                region.exclusion[k + 1] = static_cast<int8_t>(y);
            }
        }
        loaded_level_regions.push_back(region);
    }
    state.object_classes = part.object_classes;
    state.places_x = part.places_x;
    state.places_y = part.places_y;
    state.monster_classes = part.monster_classes;
    shuffle_list(state.object_classes, static_cast<std::vector<char> *>(nullptr));
    // Both coordinates take the same swaps, so a code such as -1 still gives a matching pair.
    shuffle_list(state.places_x, &state.places_y);
    shuffle_list(state.monster_classes, static_cast<std::vector<char> *>(nullptr));

    // Rooms given as regions, and which of them this part stocks.
    std::vector<std::pair<room_info *, bool>> to_fill;
    for (const lev::region_record &r : part.regions) {
        int kind = r.kind;
        bool prefilled = false;
        if (kind >= lev::prefilled_offset) {
            kind -= lev::prefilled_offset;
            prefilled = true;
        }
        int lit = r.lit;
        // A random light depends on depth. At depth 5 the die has six sides and is always below
        // 11, so only the draw of 0 out of 77 leaves the region dark. At depth 20 the die has 21
        // sides and ten of them pass.
        if (lit == -1) lit = roll_die(1 + std::abs(level_depth(hero.level))) < 11 && rand_below(77) > 0;
        int x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
        get_location(&x1, &y1, flag_dry | flag_wet);
        get_location(&x2, &y2, flag_dry | flag_wet);
        // An ordinary, regular region with no mark needs no entry in the room table and is only
        // lit or darkened. The same is done, with a report, when the table is full.
        bool plain = kind == room_ordinary && !r.irregular && !prefilled;
        if (plain || room_count >= max_rooms) {
            if (!plain) impossible("Too many rooms on new level!");
            light_region(x1, y1, x2, y2, lit != 0);
            continue;
        }
        room_info *room;
        if (r.irregular) {
            flood_fill_bounds bounds;
            begin_flood_fill(&bounds, x1, y1);
            // The squares get the number the next room will have, so this must come before
            // append_room raises room_count. The fill lights the squares itself, which is why
            // append_room is passed false and room->lit is set afterwards.
            flood_fill_room(x1, y1, room_count + room_number_offset, lit != 0, true, &bounds);
            if (!append_room(bounds.min_x, bounds.min_y, bounds.max_x, bounds.max_y, false, kind, true)) continue;
            room = &room_table[room_count - 1];
            room->lit = lit != 0;
            room->irregular = true;
        } else {
            if (!append_room(x1, y1, x2, y2, lit != 0, kind, true)) continue;
            room = &room_table[room_count - 1];
            number_room_squares(room);
        }
        if (kind != room_ordinary) to_fill.push_back({room, prefilled});
    }
    for (const lev::maze_door_record &d : part.doors) {
        int x = d.x, y = d.y;
        get_location(&x, &y, flag_dry);
        int door_state = d.state == lev::random_door_state ? random_door_state() : d.state;
        map_cell &c = level_cell(x, y);
        if (c.terrain != terrain_sdoor) c.terrain = terrain_door;
        else if (door_state < door_closed) door_state = door_closed;
        c.flags = static_cast<uint8_t>((c.flags & ~0x1F) | (door_state & 0x1F));
        // A door is listed with each room whose box, widened by one for the walls, contains it, so
        // a door between two rooms belongs to both. For a room of columns 10 to 14 that means 9 to
        // 15.
        for (int i = 0; i < room_count && room_table[i].hx >= 0 && door_count < DOORMAX; ++i) {
            room_info &r = room_table[i];
            if (x >= r.lx - 1 && x <= r.hx + 1 && y >= r.ly - 1 && y <= r.hy + 1) add_door_to_room(x, y, &r);
        }
    }
    for (auto &[room, prefilled] : to_fill) stock_special_room(room, prefilled);
    if (cross_walls)
        for (int x = state.xstart; x < state.xstart + state.xsize; ++x)
            for (int y = state.ystart; y < state.ystart + state.ysize; ++y)
                if (level_cell(x, y).terrain == terrain_crosswall) level_cell(x, y).terrain = terrain_room;
    for (const lev::drawbridge_record &d : part.drawbridges) {
        int x = d.x, y = d.y;
        get_location(&x, &y, flag_dry | flag_wet);
        if (!create_drawbridge(x, y, d.direction, d.open != 0)) impossible("Cannot create drawbridge.");
    }
    for (const lev::walk_record &w : part.walks) {
        int x = w.x, y = w.y;
        get_location(&x, &y, flag_dry | flag_wet);
        // Stored as map coordinates, because the window will have moved on when load_maze carves
        // the walks.
        walks->push_back({static_cast<int8_t>(x), static_cast<int8_t>(y), w.direction});
    }
    // The first pass marks the undiggable boxes, the second the unpassable ones.
    for (int pass = 0; pass < 2; ++pass)
        for (const lev::box_record &b : pass ? part.unpassable : part.undiggable) {
            int x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2;
            get_location(&x1, &y1, flag_dry | flag_wet);
            get_location(&x2, &y2, flag_dry | flag_wet);
            set_wall_bits_in_box(x1, y1, x2, y2, pass ? wall_nonpassable : wall_nondiggable);
        }
    for (const lev::stairs_record &l : part.ladders) {
        int x = l.x, y = l.y;
        get_location(&x, &y, flag_dry);
        map_cell &c = level_cell(x, y);
        c.terrain = terrain_ladder;
        stairway &s = l.up == 1 ? up_ladder : down_ladder;
        s.x = static_cast<int8_t>(x);
        s.y = static_cast<int8_t>(y);
        c.flags = static_cast<uint8_t>((c.flags & ~0x1F) | (l.up == 1 ? stairs_leads_up : stairs_leads_down));
    }
    bool stairs_made = false;
    int last_x = 0, last_y = 0;
    for (const lev::stairs_record &s : part.stairs) {
        int x = s.x, y = s.y;
        get_location(&x, &y, flag_dry);
        // Random stairs are drawn again while they lie within 8 squares of the stairs made just
        // before, counting the larger of the two distances. With the last at (10,5), a draw of
        // (15,12) is 7 away and repeated, while (19,5) is 9 away and kept. After 100 tries the
        // latest draw stands, which is also how fixed stairs get through.
        for (int tries = 0; stairs_made && tries < 100; ++tries) {
            int dx = std::abs(x - last_x), dy = std::abs(y - last_y);
            if ((dx > dy ? dx : dy) > 8) break;
            x = s.x;
            y = s.y;
            get_location(&x, &y, flag_dry);
        }
        if (level_trap *t = trap_at_spot(x, y)) remove_trap(t);
        mkstairs(x, y, s.up != 0, nullptr);
        stairs_made = true;
        last_x = x;
        last_y = y;
    }
    // Altars look for a temple among the rooms made above, and monsters may need the finished
    // terrain to choose water or land.
    for (const lev::altar_record &a : part.altars) make_altar(a, nullptr);
    for (const lev::spot &f : part.fountains) make_feature(f.x, f.y, nullptr, terrain_fountain);
    for (const lev::trap_record &t : part.traps) make_special_trap(t, nullptr);
    for (const lev::monster_record &m : part.monsters) create_monster(m, nullptr);
    for (const lev::object_record &o : part.objects) create_object(o, nullptr);
    for (const lev::gold_record &g : part.gold) make_special_gold(g, nullptr);
    for (const lev::engraving_record &e : part.engravings) make_special_engraving(e, nullptr);
}

// Fills the maze outside the parts according to how much of it is left open. With p = 50 that
// gives 1 to 10 objects, 1 to 6 boulders, at most one minotaur, 1 to 6 monsters, and up to 6 each
// of gold piles and traps.
void stock_maze_after_parts(bool walked) {
    int m = (max_x() - 2) * (max_y() - 2);
    int f = m;
    for (int x = 2; x <= max_x() - 1; ++x)
        for (int y = 0; y <= max_y() - 1; ++y)
            if (state.covered[x][y]) --f;
    // Without a walk there are no passages to stock. Requiring more than a tenth also keeps p at
    // 10 or more, so none of the dice below is ever asked for zero sides.
    if (!walked || f <= m / 10) return;
    int p = f * 100 / m;
    map_pos spot;
    for (int n = roll_die(p * 20 / 100); n > 0; --n) {
        maze_spot(&spot, flag_dry);
        make_random_object_at(rand_below(2) ? gem_class : 0, spot.x, spot.y, true);
    }
    for (int n = roll_die(p * 12 / 100); n > 0; --n) {
        maze_spot(&spot, flag_dry);
        make_object_at(kind_boulder, spot.x, spot.y, true, false);
    }
    for (int n = rand_below(2); n > 0; --n) {
        maze_spot(&spot, flag_dry);
        spawn_monster(mk_minotaur, spot.x, spot.y, 0);
    }
    for (int n = roll_die(p * 12 / 100); n > 0; --n) {
        maze_spot(&spot, flag_dry | flag_wet);
        spawn_monster(-1, spot.x, spot.y, 0);
    }
    for (int n = rand_below(p * 15 / 100); n > 0; --n) {
        maze_spot(&spot, flag_dry);
        make_gold_at(0, spot.x, spot.y);
    }
    for (int n = rand_below(p * 15 / 100); n > 0; --n) {
        maze_spot(&spot, flag_dry);
        int kind = random_trap_kind();
        // A pit, hole or trap door can't lie under a boulder that is resting there, so the kind is
        // drawn again until it fits.
        while ((is_pit_kind(kind) || kind == trap_hole || kind == trap_trap_door) &&
               boulder_at(spot.x, spot.y))
            kind = random_trap_kind();
        place_random_trap(kind, true, nullptr, &spot);
    }
}

void load_maze(const lev::level_file &file) {
    std::memset(state.covered, 0, sizeof state.covered);
    read_common_part(file);
    // A cave made by read_common_part already covers the map, and the filling would wipe it out.
    if (!file.init.present) {
        for (int x = 2; x <= max_x(); ++x)
            for (int y = 0; y <= max_y(); ++y) {
                int8_t t;
                if (file.filling == lev::fill_maze_grid)
                    t = (y < 2 || ((x & 1) && (y & 1))) ? terrain_stone : terrain_hwall;
                else
                    t = static_cast<int8_t>(file.filling);
                level_cell(x, y).terrain = t;
            }
    }
    std::vector<lev::part_origin> origins;
    lev::place_parts(file, max_x(), max_y(), &origins, nullptr);
    std::vector<lev::walk_record> walks;
    for (size_t i = 0; i < file.parts.size(); ++i) load_part(file, file.parts[i], origins[i], &walks);
    // The walks are carved in the reverse of their order in the file, after all parts are down.
    for (auto w = walks.rbegin(); w != walks.rend(); ++w) {
        int x = w->x, y = w->y;
        int direction = w->direction == 1 ? maze_up : w->direction == 2 ? maze_down : w->direction == 4 ? maze_right
                                                                                                            : maze_left;
        move_in_direction(&x, &y, direction);
        if (!within_map_array(x, y)) continue;
        map_cell &c = level_cell(x, y);
        // A door on the first square is kept as the way into the maze; other terrain becomes floor
        // and loses its state bits.
        if (c.terrain != terrain_door) {
            c.terrain = terrain_room;
            c.flags = static_cast<uint8_t>(c.flags & ~0x1F);
        }
        // The maze lies on odd coordinates, so an even one is moved on by a square. Going right
        // from (21,7) reaches (22,7), and (23,7) is opened as well. By the time maze_walk_from
        // runs, both coordinates are odd.
        if (!(x & 1)) {
            x += direction == maze_right ? 1 : -1;
            if (!within_map_array(x, y)) continue;
            level_cell(x, y).terrain = terrain_room;
            level_cell(x, y).flags = static_cast<uint8_t>(level_cell(x, y).flags & ~0x1F);
        }
        if (!(y & 1)) y += direction == maze_down ? 1 : -1;
        if (!within_map_array(x, y)) continue;
        maze_walk_from(x, y);
    }
    // Runs once all carving is done, since the walls are then final; stocking comes last so that
    // it sees the finished passages.
    wallification(1, 0, map_columns - 1, map_rows - 1);
    stock_maze_after_parts(!walks.empty());
}

}  // namespace

// Changes nothing of the level, so a file can be tested without building it. On failure the file
// structure may be partly filled and must not be used.
bool read_special_level(const uint8_t *bytes, size_t size, lev::level_file *file, std::string *error) {
    if (!lev::decode_level_file(bytes, size, file, error)) return false;
    return check_level_values(*file, error);
}

// Takes only a file that read_special_level has accepted. Trouble during building ends in panic or
// a report, not in a false result.
bool build_special_level(const lev::level_file &file) {
    loaded_level_regions.clear();
    loaded_arrival_message.clear();
    // The fresh state drops the previous level's container pointer, lists and window, none of
    // which mean anything here.
    state = loader_state{};
    std::memset(state.covered, 0, sizeof state.covered);
    if (file.kind == lev::kind_rooms) load_room_level(file);
    else load_maze(file);
    return true;
}

// Every false result comes before the level is touched, so the caller still has it unchanged.
bool load_special_level_file(const char *name) {
    lib_file *f = datalib_open(name, "rb");
    if (!f) return false;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    for (;;) {
        int n = datalib_read(chunk, 1, sizeof chunk, f);
        if (n <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
        // No level file comes near this; a longer one is not a level file.
        if (bytes.size() > (1u << 20)) break;
    }
    datalib_close(f);
    // The version record is decoded straight from the start of the buffer, so this length test
    // must come first.
    if (bytes.size() < version_record_size) {
        impossible("The level file \"%s\" is damaged: the file ends early.", name);
        return false;
    }
    if (!check_version_record(decode_version_record(bytes.data()), name, true)) return false;
    lev::level_file file;
    std::string error;
    if (!read_special_level(bytes.data(), bytes.size(), &file, &error)) {
        impossible("The level file \"%s\" is damaged: %s.", name, error.c_str());
        return false;
    }
    return build_special_level(file);
}
