#pragma once
// A fixture for the applied tools: the floor fixture over a game reset
// through the manifest, the hero human with empty worn slots, every square
// in sight, the light-giving kinds known by name, and helpers
// that put monsters on the level and read the burning of light sources.

#include <string>

#include "core/light_sources.h"
#include "core/timers.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "objects/tools.h"
#include "objects/worn_items.h"
#include "storage/game_state.h"
#include "tests/objects/floor_fixture.h"

class ToolTest : public FloorTest {
protected:
    void SetUp() override {
        reset_whole_game();
        FloorTest::SetUp();
        reset_worn_slots();
        hero_monster = monster{};
        hero_monster.kind = kind_of(mk_human);
        hero.hp = hero.hp_max = 100;
        hero.experience_level = 1;
        gflags.sound = true;
        for (int x = 1; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) level_cell(x, y).terrain = terrain_room;
        see_everything();
        // The light-giving kinds go by their names.
        for (int kind : {kind_tallow_candle, kind_wax_candle, kind_brass_lantern, kind_oil_lamp, kind_magic_lamp,
                         kind_candelabrum, kind_potion_oil})
            record_discovery(kind, true, false);
    }
    void TearDown() override {
        reset_sight_map();
        reset_worn_slots();
        reset_whole_game();
        FloorTest::TearDown();
    }

public:
    // Every square in sight (a vision update on the bare test level may
    // have cleared them).
    static void see_everything() {
        for (int x = 1; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) current_sight.rows[y][x] |= sight_in_sight | sight_could_see;
    }
    // A monster of the kind at x, y on the level; tame with a tameness.
    monster *put_monster(int kind, int x, int y, int tameness = 0) {
        monster *m = create_monster_record(kind_of(kind), 0);
        m->hit_points = m->max_hit_points = 10;
        m->tameness = static_cast<int8_t>(tameness);
        m->peaceful = tameness > 0;
        m->can_move = true;
        put_monster_at(m, x, y);
        m->next = fmon;
        fmon = m;
        return m;
    }
    // The turns the object still burns: its age and the rest of its timer.
    static int64_t burn_left(const object *o) {
        int64_t left = o->age;
        for (const timer_entry *t = timer_queue; t; t = t->next)
            if (t->argument == o) left += t->due - world_clock;
        return left;
    }
    static const light_record *light_of(const object *o) {
        for (const light_record *ls = light_sources; ls; ls = ls->next)
            if (ls->owner == o) return ls;
        return nullptr;
    }
    int count_said(const std::string &text) const {
        int n = 0;
        for (const std::string &line : shown_lines()) n += line == text;
        return n;
    }
};
