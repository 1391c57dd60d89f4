// Light sources: candle ranges, the squares lit, the burning of lamps with
// their warnings, moving with their objects, and the stored form with its
// damaged cases.

#include "core/light_sources.h"

#include <string>
#include <utility>
#include <vector>

#include "core/bytes.h"
#include "core/timers.h"
#include "display/vision.h"
#include "tests/core/movement_fixture.h"
#include "tests/support/damaged_bytes.h"

namespace {

class LightSources : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        reset_global_timers();
        free_all_light_sources();
        lit_room(10, 5, 30, 12);
        place_hero(12, 7);
    }
    void TearDown() override {
        MovementLevel::TearDown();
        reset_global_timers();
        free_all_light_sources();
    }
    // Runs the timer queue turn by turn until it is empty or the limit;
    // each message with the turns since start.
    std::vector<std::pair<int64_t, std::string>> burn_out(int64_t limit) {
        std::vector<std::pair<int64_t, std::string>> seen;
        int64_t start = world_clock;
        while (timer_queue && world_clock - start < limit) {
            world_clock = timer_queue->due;
            size_t before = movement_lines().size();
            fire_due_timers();
            for (size_t i = before; i < movement_lines().size(); ++i)
                seen.emplace_back(world_clock - start, movement_lines()[i]);
        }
        return seen;
    }
    static int light_count() {
        int n = 0;
        for (const light_record *ls = light_sources; ls; ls = ls->next) ++n;
        return n;
    }
};

TEST_F(LightSources, CandleRangesGrowWithEachSevenfold) {
    struct {
        int kind, count, range;
    } cases[] = {
        {kind_wax_candle, 1, 2},    {kind_wax_candle, 6, 2},     {kind_tallow_candle, 7, 3},
        {kind_wax_candle, 48, 3},   {kind_wax_candle, 49, 4},    {kind_wax_candle, 342, 4},
        {kind_wax_candle, 343, 5},  {kind_candelabrum, 1, 2},    {kind_candelabrum, 3, 2},
        {kind_candelabrum, 4, 3},   {kind_candelabrum, 6, 3},    {kind_candelabrum, 7, 4},
        {kind_oil_lamp, 1, 3},
    };
    for (const auto &c : cases) {
        object *o = make_object(c.kind, false, false);
        if (c.kind == kind_candelabrum) o->enchantment = static_cast<int8_t>(c.count);
        else o->quantity = c.count;
        EXPECT_EQ(candle_light_range(o), c.range) << c.kind << " x" << c.count;
        dealloc_obj(o);
    }
}

TEST_F(LightSources, AnOilLampOfAge1000BurnsAndWarnsAtEachStage) {
    object *lamp = put(kind_oil_lamp, 13, 7);
    lamp->age = 1000;
    begin_burn(lamp, false);
    ASSERT_TRUE(lamp->lit);
    EXPECT_EQ(lamp->age, 150);
    EXPECT_EQ(light_count(), 1);
    auto seen = burn_out(2000);
    // The lamp not yet identified is "a lamp".
    std::vector<std::pair<int64_t, std::string>> expected = {
        {850, "You see a lamp flicker."},
        {900, "You see a lamp flicker."},
        {950, "You see a lamp flicker considerably."},
        {975, "You see a lamp about to go out."},
        {1000, "You see a lamp go out."},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(lamp->lit);
    EXPECT_EQ(lamp->age, 0);
    EXPECT_EQ(light_count(), 0);
}

TEST_F(LightSources, ALanternDimsAtTheSameStages) {
    object *lantern = put(kind_brass_lantern, 13, 7);
    lantern->age = 400;
    begin_burn(lantern, false);
    auto seen = burn_out(2000);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], (std::pair<int64_t, std::string>{250, "You see a lantern getting dim."}));
    EXPECT_EQ(seen[3], (std::pair<int64_t, std::string>{375, "You see a lantern getting dim."}));
    EXPECT_EQ(seen[4], (std::pair<int64_t, std::string>{400, "You see a lantern run out of power."}));
}

TEST_F(LightSources, PuttingOutGivesBackTheUnburntTurns) {
    object *lamp = put(kind_oil_lamp, 13, 7);
    lamp->age = 1000;
    begin_burn(lamp, false);
    world_clock += 100;
    end_burn(lamp, true);
    EXPECT_FALSE(lamp->lit);
    EXPECT_EQ(lamp->age, 900);
    EXPECT_EQ(timer_queue, nullptr);
    EXPECT_EQ(light_count(), 0);
}

TEST_F(LightSources, ALampAwayWhenItsTimerFellDueLosesTheTurnsAtOnce) {
    object *lamp = put(kind_oil_lamp, 13, 7);
    lamp->age = 1000;
    begin_burn(lamp, false);   // due in 850, 150 left after it
    world_clock += 850 + 60;   // the level was left and entered again late
    fire_due_timers();
    EXPECT_TRUE(lamp->lit);
    EXPECT_EQ(lamp->age + (timer_queue->due - world_clock), 90);  // 150 less the 60 lost
    world_clock += 500;
    fire_due_timers();
    EXPECT_FALSE(lamp->lit);
    EXPECT_EQ(lamp->age, 0);
    EXPECT_TRUE(movement_lines().empty());  // nothing was seen going out
}

TEST_F(LightSources, SplittingALitCandleStackLightsBothParts) {
    object *candles = put(kind_wax_candle, 14, 7);
    candles->quantity = 7;
    candles->age = 400;
    begin_burn(candles, false);
    ASSERT_EQ(light_count(), 1);
    EXPECT_EQ(light_sources->range, 3);
    object *one = splitobj(candles, 1);
    ASSERT_EQ(light_count(), 2);
    EXPECT_TRUE(one->lit);
    for (const light_record *ls = light_sources; ls; ls = ls->next) EXPECT_EQ(ls->range, 2);
    EXPECT_EQ(candles->timer_count, 1);
    EXPECT_EQ(one->timer_count, 1);
}

TEST_F(LightSources, OnTheHerosSquareOnlyAWiderLaterSourceLights) {
    monster *a = put_monster(mk_fire_ant, 20, 7);
    monster *b = put_monster(mk_fire_ant, 21, 7);
    struct {
        int first, second;
        bool second_shines;
    } cases[] = {{3, 2, false}, {2, 3, true}, {2, 2, false}};
    for (const auto &c : cases) {
        free_all_light_sources();
        // The list is newest first: the second source is pushed first.
        new_light_source(12, 7, c.second, light_owner_monster, &hero_monster);
        new_light_source(12, 7, c.first, light_owner_monster, &hero_monster);
        do_light_sources(current_sight.rows);
        EXPECT_TRUE(light_sources->flags & light_shining);
        EXPECT_EQ((light_sources->next->flags & light_shining) != 0, c.second_shines) << c.first << "," << c.second;
    }
    // A source elsewhere lights what it has a clear line to, walls included.
    free_all_light_sources();
    new_light_source(0, 0, 1, light_owner_monster, a);
    for (int y = 0; y < map_rows; ++y)
        for (int x = 0; x < map_columns; ++x) current_sight.rows[y][x] &= static_cast<uint8_t>(~sight_lit);
    do_light_sources(current_sight.rows);
    EXPECT_EQ(light_sources->x, 20);  // moved with its monster
    EXPECT_TRUE(is_lit_by_light(21, 8));
    EXPECT_FALSE(is_lit_by_light(22, 7));
    (void)b;
}

TEST_F(LightSources, ALampCarriedByAMonsterIsStoredByItsIdAndFoundAgain) {
    monster *m = put_monster(mk_gnome, 20, 8);
    object *lamp = make_object(kind_oil_lamp, false, false);
    lamp->age = 500;
    add_to_minv(m, lamp);
    begin_burn(lamp, false);
    ASSERT_EQ(light_count(), 1);
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    save_level_light_sources(out);
    ASSERT_EQ(bytes.size(), 4u + stored_light_size);
    const uint16_t flags = static_cast<uint16_t>(light_sources->flags | light_holds_id);
    const uint32_t id = lamp->id;
    const std::vector<uint8_t> expected = {
        1, 0, 0, 0,                                    // one record
        0, 0, 0, 0,                                    // next
        20, 8,                                         // the square
        static_cast<uint8_t>(light_sources->range), 0,  // range
        static_cast<uint8_t>(flags), 0,                // flags, with the owner stored as its id
        0, 0,                                          // an object's light
        static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id >> 16),
        static_cast<uint8_t>(id >> 24),                // the lamp's id
    };
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(light_sources->owner, lamp);  // the record in memory keeps its pointer
    EXPECT_FALSE(light_sources->flags & light_holds_id);

    // Nothing of the global range: the lamp is on the level.
    std::vector<uint8_t> global;
    byte_writer global_out{&global};
    save_global_light_sources(global_out);
    EXPECT_EQ(global, (std::vector<uint8_t>{0, 0, 0, 0}));

    free_level_light_sources();
    EXPECT_EQ(light_count(), 0);
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(restore_light_sources(in, &error)) << error;
    ASSERT_TRUE(relink_light_sources(nullptr, &error)) << error;
    ASSERT_EQ(light_count(), 1);
    EXPECT_EQ(light_sources->owner, lamp);
    drop_object_timers(lamp);
}

TEST_F(LightSources, DamagedLightBytesAreRefused) {
    monster *m = put_monster(mk_fire_ant, 20, 8);
    new_light_source(20, 8, 1, light_owner_monster, m);
    std::vector<uint8_t> good;
    byte_writer out{&good};
    save_level_light_sources(out);
    free_all_light_sources();
    const std::vector<byte_damage> cases = {
        {"count past the bytes left", 0, 2, "does not fit"},
        {"range 0", 10, 0, "range outside"},
        {"range 16", 10, 16, "range outside"},
        {"no known kind", 14, 2, "no known kind"},
        {"unknown flag bits", 12, 0x06, "unknown flag"},
        {"an owner not stored by id", 12, 0x01, "not stored as an id"},
    };
    expect_each_damage_refused(
        good, cases,
        [](const std::vector<uint8_t> &bytes, std::string *error) {
            byte_reader in(bytes.data(), bytes.size());
            return restore_light_sources(in, error);
        },
        [] { EXPECT_EQ(light_sources, nullptr); });
    // A monster no longer there.
    std::vector<uint8_t> bytes = good;
    for (size_t i = 16; i < 20; ++i) bytes[i] = 0x7f;
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(restore_light_sources(in, &error)) << error;
    EXPECT_FALSE(relink_light_sources(nullptr, &error));
    EXPECT_NE(error.find("cannot find m_id"), std::string::npos) << error;
}

}  // namespace
