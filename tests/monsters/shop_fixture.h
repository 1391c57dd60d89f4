#pragma once
// A fixture for the shop tests: a general store (room number 3) around the
// hero on the floor fixture's square, its door on the west wall with the
// keeper's post just inside, a peaceful keeper of our own naming with gold,
// the whole room in sight, and helpers that bill goods and set Charisma.

#include <cstring>
#include <string>

#include "core/attributes.h"
#include "core/game.h"
#include "core/hero.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/shops.h"
#include "objects/floor.h"
#include "objects/inventory.h"
#include "tests/objects/floor_fixture.h"
#include "tests/support/test_shop.h"

class ShopTest : public FloorTest {
protected:
    static constexpr int lx = 5, hx = 15, ly = 3, hy = 8;
    static constexpr int door_x = 4, door_y = 5, post_x = 5, post_y = 5;
    static constexpr int room = room_number_offset;

    void SetUp() override {
        FloorTest::SetUp();
        gflags.sound = true;
        std::snprintf(player_name, sizeof player_name, "%s", "Tamsin");
        keeper = make_test_shop(lx, hx, ly, hy, door_y);
        set_charisma(13);
    }
    void TearDown() override {
        hero.shops_here[0] = 0;
        free_level_monsters();
        free_bill_objects();
        free_shop_damage();
        for (int x = lx - 1; x <= hx + 1; ++x)
            for (int y = ly - 1; y <= hy + 1; ++y) {
                level_cell(x, y) = map_cell{};
                current_sight.rows[y][x] = 0;
            }
        level_cell(hero.x, hero.y).terrain = terrain_room;
        room_table[0] = room_info{};
        room_table[0].hx = -1;
        room_count = 0;
        FloorTest::TearDown();
    }

public:
    monster *keeper = nullptr;
    shopkeeper_ext *ext() { return keeper_ext(keeper); }

    static void set_charisma(int c) {
        hero.attributes.attr_current[attr_cha] = hero.attributes.attr_max[attr_cha] = static_cast<int8_t>(c);
    }
    // A kind of the class whose list cost is exactly cost, its name known.
    static int known_kind_costing(int object_class, int cost) {
        for (int k = 1; k < object_kind_count; ++k)
            if (object_kinds[k].object_class == object_class && object_kinds[k].cost == cost) {
                object_kinds[k].flags |= kf_name_known;
                return k;
            }
        return 0;
    }
    // An id the unidentified-goods surcharge does not fall on.
    static void no_id_surcharge(object *o) {
        while (o->id % 4 == 0) o->id = take_next_id();
    }
    // An identified object of the kind lying at the hero's feet for sale.
    object *for_sale(int kind, int quantity = 1) {
        object *o = floor_object(kind, quantity);
        o->appearance_seen = o->known = true;
        no_id_surcharge(o);
        return o;
    }
    // The object picked up from the floor: billed and carried.
    object *pick_up(object *o) { return take_from_floor(o); }
    // An object of the hero's own in the inventory.
    object *own(int kind, int quantity = 1) {
        object *o = carry(kind, quantity);
        no_id_surcharge(o);
        return o;
    }
    // Drops the carried objects as one drop command does.
    void drop_all(std::initializer_list<object *> objects) {
        reset_sell_answer(1);
        for (object *o : objects) drop_one_object(o);
        reset_sell_answer(0);
    }
    bool said_part(const std::string &part) const { return all_said().find(part) != std::string::npos; }
    // A second keeper of the same shop, on the monster list and on no
    // square, for the rules shared by all keepers.
    monster *second_keeper() {
        monster *other = create_monster_record(kind_of(mk_shopkeeper), shopkeeper_extension_size);
        std::memcpy(monster_extension(other), monster_extension(keeper), shopkeeper_extension_size);
        other->shopkeeper = other->peaceful = other->can_move = other->can_see = true;
        other->hit_points = other->max_hit_points = 40;
        other->next = fmon;
        fmon = other;
        return other;
    }
};
