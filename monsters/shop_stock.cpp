// Making a shop: the keeper placed on its post inside the door and named
// from its type's table, the door fixed, the floor filled with the type's
// goods and, deeper down, mimics hiding among them.

#include <cstdio>
#include <cstring>

#include "core/hero.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "display/map_memory.h"
#include "display/searching.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/shops.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/random_objects.h"

namespace {

// All 32 bits set; stored in the keeper's known_traps, so it starts out knowing every trap kind
// that field can record.
constexpr uint32_t every_trap = 0xFFFFFFFFu;

// True for a floor square of this room: a cell flagged as edge is refused even when it carries the
// room's number. The bounds test must stay first, since callers pass neighbours of a door, which
// may fall off the map.
bool room_square(const room_info *room, int x, int y) {
    if (!within_map_array(x, y)) return false;
    uint8_t cell = level_cell(x, y).room;
    return !(cell & room_edge) && (cell & room_number_mask) == room_index(room) + room_number_offset;
}

// Whether the game is on the mines' town level.
bool on_mines_town_level() {
    if (!in_mines_branch(hero.level)) return false;
    const special_level_info *s = find_special_level(hero.level);
    return s && (s->flags & dungeon_flag_town);
}

// Whether a living shopkeeper of the level other than the keeper bears the name.
bool name_taken(const monster *keeper, const char *name) {
    for (monster *m = next_shopkeeper(fmon, false); m; m = next_shopkeeper(m->next, false))
        if (m != keeper && std::strcmp(keeper_ext(m)->keeper_name, name) == 0) return true;
    return false;
}

}  // namespace

// Finds the square one step inside the door. For a rectangular room the door lies in the wall just
// beyond the bounds, so with lx 10 a door at (9, 5) gives the post (10, 5). On false the two
// outputs are left untouched.
bool shop_post_for_door(const room_info *room, int door_x, int door_y, int *post_x, int *post_y) {
    // The bounds of an irregular room don't tell which side of the door is inside, so the four
    // orthogonal neighbours are tried and the first one belonging to the room wins.
    if (room->irregular) {
        static const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto &s : steps) {
            int x = door_x + s[0], y = door_y + s[1];
            if (room_square(room, x, y)) {
                *post_x = x;
                *post_y = y;
                return true;
            }
        }
        return false;
    }
    int x = door_x, y = door_y;
    if (door_x == room->lx - 1) x = door_x + 1;
    else if (door_x == room->hx + 1) x = door_x - 1;
    else if (door_y == room->ly - 1) y = door_y + 1;
    else if (door_y == room->hy + 1) y = door_y - 1;
    else return false;
    *post_x = x;
    *post_y = y;
    return true;
}

void name_shopkeeper(monster *keeper, const keeper_name_table &table) {
    shopkeeper_ext *e = keeper_ext(keeper);
    // Name tables are told apart by the address of their array, not by content, so a copy of the
    // names elsewhere would not match here or below.
    if (table.names == shop_types[lighting_store].keeper_names.names && on_mines_town_level()) {
        keeper->female = false;
        std::snprintf(e->keeper_name, sizeof e->keeper_name, "%s", "Tobrek");
        return;
    }
    // The starting index comes from the birth time and the level without a random draw. With s =
    // 39 on ledger 1 it is 1 + 0 - 4 = -3, raised to 15; being odd, that makes the keeper female.
    long s = static_cast<long>(hero.birth_time) / 257;
    long wanted = ledger_number(hero.level) + (s % 13) - (s % 5);
    if (wanted < 0) wanted += 18;
    keeper->female = wanted % 2 != 0;
    const keeper_name_table hardware = shop_types[hardware_store].keeper_names;
    const keeper_name_table general = shop_types[general_store].keeper_names;
    keeper_name_table names = table;
    const char *name = nullptr;
    // Bounds the search for an unused name. After 50 tries the last name picked stands even if
    // another keeper on the level has it.
    for (int tries = 0; tries < 50; ++tries) {
        // In the hardware table a leading underscore marks a woman's name. It overrides the sex
        // chosen from the index and is stripped before the name is compared or stored.
        if (names.names == hardware.names) {
            name = names.names[rand_below(names.count)];
            keeper->female = name[0] == '_';
            if (keeper->female) ++name;
        } else if (wanted < names.count) {
            name = names.names[wanted];
        } else if (int r = rand_below(names.count); r > 0) {
            name = names.names[r - 1];
        } else if (names.names != general.names) {
            // A draw of 0 from a specialised table moves the search to the general names. The jump
            // skips the check below because no name was picked in this round.
            names = general;
            continue;
        } else {
            name = keeper->female ? "Velmira" : "Osgar";
        }
        if (!name_taken(keeper, name)) break;
    }
    if (!name) name = keeper->female ? "Velmira" : "Osgar";
    std::snprintf(e->keeper_name, sizeof e->keeper_name, "%s", name);
}

// Returns the index of the shop's door, or -1 if the room has no usable door or post, or the
// keeper could not be made.
int place_shopkeeper(int type, room_info *room) {
    if (room->door_count < 1 || room->first_door < 0 || room->first_door >= DOORMAX) return -1;
    int door = room->first_door;
    int dx = door_table[door].x, dy = door_table[door].y;
    int sx, sy;
    if (!shop_post_for_door(room, dx, dy, &sx, &sy)) return -1;
    if (monster *there = unburied_monster_at(sx, sy)) rloc(there, false);
    monster *keeper = spawn_monster(mk_shopkeeper, sx, sy, 0);
    if (!keeper) return -1;
    // The resized record may be a different one, so the returned pointer replaces the old. Keep
    // this ahead of taking the extension pointer and of storing the keeper as the room's resident.
    if (keeper->extension_length < shopkeeper_extension_size)
        keeper = resize_monster_record(keeper, shopkeeper_extension_size, keeper->name_length);
    keeper->peaceful = true;
    keeper->shopkeeper = true;
    set_kill_alignment_value(keeper);
    keeper->asleep = false;
    keeper->can_move = true;
    keeper->known_traps = every_trap;
    shopkeeper_ext *e = keeper_ext(keeper);
    *e = shopkeeper_ext{};
    e->shop_room = static_cast<int8_t>(room_index(room) + room_number_offset);
    room->resident = keeper;
    e->shop_kind = room->kind;
    e->shop_dungeon = hero.level.dungeon;
    e->shop_level_number = hero.level.level;
    e->door_x = static_cast<int8_t>(dx);
    e->door_y = static_cast<int8_t>(dy);
    e->post_x = static_cast<int8_t>(sx);
    e->post_y = static_cast<int8_t>(sy);
    keeper->gold = 1000 + 30 * roll_die(100);
    const keeper_name_table &names = shop_types[type].keeper_names;
    if (names.names == shop_types[jewelers_shop].keeper_names.names) give_item(keeper, kind_touchstone);
    name_shopkeeper(keeper, names);
    return door;
}

// Subtracts each row's percentage from a roll of 1 to 100 until nothing is left. With rows of 90
// and 10, a roll of 93 leaves 3 and then -7, picking the second. A row of 0 percent ends the
// table, and an unknown type uses the general store.
int pick_stock_item(int type) {
    if (type < 0 || type >= shop_type_count) type = general_store;
    int roll = roll_die(100);
    const shop_stock_row *last = &shop_types[type].stock[0];
    for (const shop_stock_row &row : shop_types[type].stock) {
        if (row.percent == 0) break;
        last = &row;
        roll -= row.percent;
        if (roll <= 0) break;
    }
    return last->item;
}

int shop_mimic_stock(int type) { return pick_stock_item(type); }

void make_shop_object_at(int type, int x, int y) {
    int depth = level_depth(hero.level);
    // The chance of a mimic is the depth in percent, 12 in 100 at depth 12. If no mimic kind is
    // found or the spawn fails, the square gets ordinary goods instead.
    if (rand_below(100) < depth && !unburied_monster_at(x, y)) {
        if (const monster_kind *kind = mkclass(mclass_mimic, 0)) {
            if (monster *mimic = spawn_monster(monsndx(kind), x, y, 0)) {
                // At depth 3 seven mimics in ten are forced to look like a strange object; from
                // depth 10 on none are, and they keep whatever disguise they were spawned with.
                if (rand_below(10) >= depth) {
                    mimic->disguise_type = disguise_object;
                    mimic->disguise = kind_strange_object;
                }
                return;
            }
        }
    }
    // A negative stock entry names one exact object kind, its sign flipped; any other value is
    // passed on for a random object.
    int item = pick_stock_item(type);
    if (item < 0) make_object_at(-item, x, y, true, true);
    else make_random_object_at(item, x, y, true);
}

int stock_shop(int type, room_info *room) {
    int door = place_shopkeeper(type, room);
    if (door < 0) return door;
    int dx = door_table[door].x, dy = door_table[door].y;
    map_cell &cell = level_cell(dx, dy);
    // Has to come before the tests below, which handle regular doors and would pass over a secret
    // one.
    if (cell.terrain == terrain_sdoor) {
        secret_door_to_door(cell);
        update_square(dx, dy);
    }
    if (cell.terrain == terrain_door) {
        if ((cell.flags & door_state_mask) == door_none) {
            cell.flags = static_cast<uint8_t>((cell.flags & ~door_state_mask) | door_open);
            update_square(dx, dy);
        }
        // A trapped door loses its trap and becomes locked, so it also gets the engraving that
        // follows.
        if (cell.flags & door_trapped) cell.flags = static_cast<uint8_t>((cell.flags & ~(door_trapped | door_state_mask)) | door_locked);
        if ((cell.flags & door_state_mask) == door_locked) {
            // The engraving goes outside, opposite the neighbour that belongs to the room: for a
            // door at (9, 5) with the shop at (10, 5) it lands on (8, 5).
            int ex = dx, ey = dy;
            if (room_square(room, dx + 1, dy)) ex = dx - 1;
            else if (room_square(room, dx - 1, dy)) ex = dx + 1;
            if (room_square(room, dx, dy + 1)) ey = dy - 1;
            else if (room_square(room, dx, dy - 1)) ey = dy + 1;
            add_engraving(ex, ey, "Closed for inventory", 0, engr_dust);
        }
    }
    for (int x = room->lx; x <= room->hx; ++x)
        for (int y = room->ly; y <= room->hy; ++y) {
            // The squares by the door stay bare, the keeper's post among them. A rectangular shop
            // leaves the whole row or column along the door's wall empty; an irregular one leaves
            // just the squares orthogonally next to the door.
            if (room->irregular) {
                if (!room_square(room, x, y) || squared_distance(x, y, dx, dy) <= 1) continue;
            } else if ((dx == room->lx - 1 && x == room->lx) || (dx == room->hx + 1 && x == room->hx) ||
                       (dy == room->ly - 1 && y == room->ly) || (dy == room->hy + 1 && y == room->hy)) {
                continue;
            }
            make_shop_object_at(type, x, y);
        }
    current_level.level_flags.special_rooms |= level_has_shop;
    return door;
}
