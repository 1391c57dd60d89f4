#pragma once
// A fixture for the floor tests: the hero on a square of room floor with a
// known carrying capacity, the scripted port, and helpers that lay objects
// at the hero's feet and read what was said.

#include <cstring>
#include <string>

#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/turn_cycle.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "objects/floor.h"
#include "objects/inventory.h"
#include "objects/objects.h"
#include "tests/objects/object_fixture.h"
#include "tests/objects/scripted_port.h"

class FloorTest : public ScriptedObjectTest {
protected:
    void SetUp() override {
        ScriptedObjectTest::SetUp();
        gflags.verbose = true;
        gflags.fixinv = true;
        gflags.menustyle = 3;
        gflags.autopickup = true;
        gflags.pickup_types[0] = 0;
        gflags.pickup_burden = load_stressed;
        gflags.no_pickup = false;
        gflags.running = false;
        iflags.pickup_prefix = false;
        hero.x = 10;
        hero.y = 5;
        hero_monster.kind = kind_of(mk_human);
        for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = hero.attributes.attr_max[a] = 10;
        level_cell(hero.x, hero.y).terrain = terrain_room;
        multi_turns = 0;
        reset_reported_load();
    }
    void TearDown() override {
        level_cell(hero.x, hero.y).terrain = 0;
        ScriptedObjectTest::TearDown();
    }

public:
    // 25 x (Con + Str) + 50 with both at 10: the lifting limit is 1650.
    static constexpr int capacity = 550;

    object *floor_object(int kind, int quantity = 1) {
        object *o = plain(kind, quantity);
        place_object(o, hero.x, hero.y);
        return o;
    }
    // A carried object weighing exactly w, to set the load.
    object *ballast(int32_t w) {
        object *o = carry(kind_large_box);
        o->weight = static_cast<uint32_t>(w);
        return o;
    }
    int pile_count() const {
        int n = 0;
        for (object *o = object_piles[hero.x][hero.y]; o; o = o->nexthere) ++n;
        return n;
    }
};
