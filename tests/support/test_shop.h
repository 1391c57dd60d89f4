#pragma once
// A general store for the shop tests and the bill benchmark: room 0 of the
// level (room number 3) over the floor box given, walled, in sight, with
// the door on its west wall and a peaceful keeper of our own naming on the
// post just inside it; the hero stands in the shop.

#include <cstdio>

#include "core/hero.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/shops.h"

inline monster *make_test_shop(int lx, int hx, int ly, int hy, int door_y) {
    constexpr int room = room_number_offset;
    room_table[0] = room_info{};
    room_table[0].lx = static_cast<int8_t>(lx);
    room_table[0].hx = static_cast<int8_t>(hx);
    room_table[0].ly = static_cast<int8_t>(ly);
    room_table[0].hy = static_cast<int8_t>(hy);
    room_table[0].kind = static_cast<int8_t>(room_shop_base + general_store);
    room_table[0].lit = true;
    room_table[1].hx = -1;
    room_count = 1;
    for (int x = lx - 1; x <= hx + 1; ++x)
        for (int y = ly - 1; y <= hy + 1; ++y) {
            bool edge = x < lx || x > hx || y < ly || y > hy;
            level_cell(x, y).terrain = edge ? terrain_hwall : terrain_room;
            level_cell(x, y).room = static_cast<uint8_t>(room | (edge ? room_edge : 0));
            current_sight.rows[y][x] |= sight_in_sight | sight_could_see;
        }
    level_cell(lx - 1, door_y).terrain = terrain_door;
    current_level.level_flags.special_rooms |= level_has_shop;
    monster *keeper = create_monster_record(kind_of(mk_shopkeeper), shopkeeper_extension_size);
    keeper->shopkeeper = true;
    keeper->peaceful = true;
    keeper->can_move = keeper->can_see = true;
    keeper->hit_points = keeper->max_hit_points = 40;
    keeper->gold = 1000;
    keeper->next = fmon;
    fmon = keeper;
    put_monster_at(keeper, lx, door_y);
    shopkeeper_ext *e = keeper_ext(keeper);
    e->shop_kind = room_shop_base + general_store;
    e->shop_room = room;
    e->post_x = static_cast<int8_t>(lx);
    e->post_y = static_cast<int8_t>(door_y);
    e->door_x = static_cast<int8_t>(lx - 1);
    e->door_y = static_cast<int8_t>(door_y);
    e->shop_dungeon = hero.level.dungeon;
    e->shop_level_number = hero.level.level;
    std::snprintf(e->keeper_name, sizeof e->keeper_name, "%s", "Quillibrand");
    room_table[0].resident = keeper;
    hero.shops_here[0] = static_cast<char>(room);
    hero.shops_here[1] = 0;
    return keeper;
}
