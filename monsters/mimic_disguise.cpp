// What a new mimic pretends to be: the object it lies on, a closed door in a
// wall or doorway, or something that suits the room it is in.

#include "core/hero.h"
#include "core/random.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/shops.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/random_objects.h"

namespace {

// Map symbols a mimic may show.
constexpr int symbol_vertical_closed_door = 15;
constexpr int symbol_horizontal_closed_door = 16;
constexpr int symbol_up_stairs = 22;
constexpr int symbol_down_stairs = 23;
constexpr int symbol_altar = 26;
constexpr int symbol_fountain = 30;

// Entries of the room list that are not object classes.
constexpr int pick_up_stairs = -1;
constexpr int pick_down_stairs = -2;
constexpr int pick_strange_object = -3;

// What a mimic in an ordinary room may show; a shop uses the list without
// the two stair entries.
constexpr int room_disguises[] = {
    pick_up_stairs, pick_down_stairs, ring_class,   wand_class,     weapon_class,        food_class,
    coin_class,     scroll_class,     potion_class, armor_class,    amulet_class,        tool_class,
    rock_class,     gem_class,        spellbook_class, pick_strange_object, pick_strange_object, pick_strange_object,
};
constexpr int room_disguise_count = 18;
static_assert(sizeof room_disguises / sizeof room_disguises[0] == room_disguise_count);

void show_as_feature(monster *m, int symbol) {
    m->disguise_type = disguise_map_feature;
    m->disguise = symbol;
}

void show_as_object(monster *m, int object_kind) {
    m->disguise_type = disguise_object;
    m->disguise = object_kind;
}

// A door or a boulder blocks sight while the hero can see the mimic.
void block_sight_if_visible(const monster *m) {
    if (!m->invisible || hero_sees_invisible()) mark_sight_blocked(m->x, m->y);
}

void show_as_pick(monster *m, int pick) {
    switch (pick) {
        case pick_up_stairs: show_as_feature(m, symbol_up_stairs); return;
        case pick_down_stairs: show_as_feature(m, symbol_down_stairs); return;
        case pick_strange_object: show_as_object(m, kind_strange_object); return;
        case coin_class: show_as_object(m, kind_gold_piece); return;
        default: break;
    }
    // The kind of a random object of the class, made only to be looked at.
    object *sample = make_random_object(pick, false);
    if (!sample) {
        show_as_object(m, kind_strange_object);
        return;
    }
    show_as_object(m, sample->kind);
    free_object_tree(sample);  // a statue comes with its contents
}

// Wall segments that continue eastward: a door east of one runs west to east.
bool continues_east(int terrain) {
    switch (terrain) {
        case terrain_hwall:
        case terrain_tlcorner:
        case terrain_blcorner:
        case terrain_crosswall:
        case terrain_tuwall:
        case terrain_tdwall:
        case terrain_trwall: return true;
        default: return false;
    }
}

bool floor_box_holds(const room_info *room, int x, int y) {
    if (x < room->lx || x > room->hx || y < room->ly || y > room->hy) return false;
    // An irregular room's box is only a bound: its own squares carry its number.
    if (!room->irregular) return true;
    return (level_cell(x, y).room & room_number_mask) == room_number_offset + room_index(room);
}

// The room (or subroom) whose floor holds the square, read from the room
// table: a mimic made with a level is placed before the level's squares
// carry their room numbers.
const room_info *floor_room_at(int x, int y) {
    for (int i = 0; i < room_count && room_table[i].hx >= 0; ++i) {
        const room_info *room = &room_table[i];
        if (!floor_box_holds(room, x, y)) continue;
        for (int k = 0; k < room->subroom_count; ++k)
            if (room->subrooms[k] && floor_box_holds(room->subrooms[k], x, y)) return room->subrooms[k];
        return room;
    }
    return nullptr;
}

}  // namespace

void set_mimic_disguise(monster *m) {
    int x = m->x, y = m->y;
    if (x < 0 || x >= map_columns || y < 0 || y >= map_rows) return;
    if (const object *top = current_level.objects[x][y]) {
        show_as_object(m, top->kind);
        return;
    }
    int terrain = level_cell(x, y).terrain;
    if (is_wall_type(terrain) || terrain == terrain_sdoor || terrain == terrain_scorr || terrain == terrain_door) {
        bool horizontal = x > 0 && continues_east(level_cell(x - 1, y).terrain);
        show_as_feature(m, horizontal ? symbol_horizontal_closed_door : symbol_vertical_closed_door);
        block_sight_if_visible(m);
        return;
    }
    if ((current_level.level_flags.features & level_is_maze) && rand_below(2)) {
        show_as_object(m, kind_statue);
        return;
    }
    const room_info *room = floor_room_at(x, y);
    if (!room) {
        show_as_object(m, kind_boulder);
        block_sight_if_visible(m);
        return;
    }
    int room_kind = room->kind;
    if (room_kind == room_vault || room_kind == room_zoo) {
        show_as_object(m, kind_gold_piece);
    } else if (room_kind == room_oracle) {
        if (rand_below(2)) show_as_object(m, kind_statue);
        else show_as_feature(m, symbol_fountain);
    } else if (room_kind == room_temple) {
        show_as_feature(m, symbol_altar);
    } else if (room_kind >= room_shop_base) {
        int stock = shop_mimic_stock(room_kind - room_shop_base);
        if (stock < 0 && -stock < object_kind_count) show_as_object(m, -stock);
        else if (stock > 0 && stock < class_count) show_as_pick(m, stock);
        else show_as_pick(m, room_disguises[2 + rand_below(room_disguise_count - 2)]);
    } else {
        show_as_pick(m, room_disguises[rand_below(room_disguise_count)]);
    }
}
