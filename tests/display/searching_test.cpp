// Searching and revealing: the chance of finding what is hidden next to the
// hero, what the automatic search leaves alone, unseen monsters marked once,
// found traps named, and the two magic effects that reveal or open
// everything hidden around the hero.

#include <gtest/gtest.h>

#include "core/flags.h"
#include "core/hero.h"
#include "core/random.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/searching.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "port_recorder.h"
#include "tests/display/floor_level_fixture.h"
#include "tests/dungeon/lit_floor.h"
#include "tests/support/fresh_game.h"

namespace {

// Checks searching and the two wider effects that reveal or open what is hidden, by building a
// small scene around the hero and looking at the cells, records and messages afterwards. The
// monster, trap, box and lenses are members of the fixture that the level and the hero merely
// point to, so such pointers have to be dropped before the fixture goes. The argument of
// search_adjacent separates the command (0) from the automatic search (1). Finding by chance is
// tested by replaying the generator from the same seed or by repeating until it succeeds.
class Searching : public FloorLevelTest {
protected:
    monster m = {};
    level_trap trap = {};
    object box = {};
    object lenses = {};

    void SetUp() override {
        start_on_floor(40, 10, true, 5);
        reset_sight_map();
        recompute_vision(0);
        clear_glyph_buffer();
        // Tests change the kind and flags of this one record in place, so it starts afresh as a
        // visible human with hit points.
        m = monster{};
        m.kind = &monster_kinds[mk_human];
        m.hit_points = 10;
    }
    void TearDown() override {
        // worn_eyewear may point to the fixture's own lenses, so it is cleared before they are
        // destroyed.
        worn_eyewear = nullptr;
        FloorLevelTest::TearDown();
        hero_monster = monster{};
    }
    void put_monster(int x, int y) { put_own_monster(m, x, y); }
    void put_trap(int kind, int x, int y) { put_own_trap(trap, kind, x, y, false); }
    static void secret_door_at(int x, int y, uint8_t state) {
        level_cell(x, y).terrain = terrain_sdoor;
        level_cell(x, y).flags = state;
    }
    // Whether one search finds the secret door east of the hero, and whether
    // the game's generator, drawn the same way, says the chance came up.
    static bool search_finds_door_east(uint32_t seed, int chance, bool *expected) {
        // The door is hidden again on every call, because a successful search has turned it into
        // an ordinary one.
        secret_door_at(hero.x + 1, hero.y, door_closed);
        seed_random(seed);
        *expected = luck_adjusted_random(chance) == 0;
        // The second seeding rewinds the generator, so the search draws the same number as the
        // line that computed the expectation. This works only while the draw for the door is the
        // first one the search makes.
        seed_random(seed);
        search_adjacent(0);
        return level_cell(hero.x + 1, hero.y).terrain == terrain_door;
    }
};

TEST_F(Searching, ASecretDoorBecomesADoorKeepingItsLockAndTheBitsAboveItsState) {
    struct row {
        uint8_t before, after;
    } rows[] = {
        {0x00, door_closed},                          // plain: a closed door
        {0x05, door_closed},                          // the wall display mode goes
        {door_locked | 0x03, door_locked},            // locked stays locked, not closed
        {door_trapped | door_closed, door_trapped | door_closed},
        {0xE0 | 0x02, 0xE0 | door_closed},            // the upper three bits stay
    };
    for (const row &r : rows) {
        map_cell cell = {};
        cell.terrain = terrain_sdoor;
        cell.flags = r.before;
        // Works on a cell outside the level, so only the change of terrain and flags is tested.
        // The low state bits are replaced by closed unless the door is locked, while the trap bit
        // and the upper three bits pass through.
        secret_door_to_door(cell);
        EXPECT_EQ(cell.terrain, terrain_door);
        EXPECT_EQ(cell.flags, r.after) << "from " << int(r.before);
    }
}

TEST_F(Searching, TheChanceOfFindingFollowsLuckLensesAndIsTheSameForPassages) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        bool expected = false;
        // Checks both ways for each seed: found when the draw is 0, and not found otherwise. The
        // range is 7 bare-eyed and 5 with lenses, so the lenses raise the chance.
        EXPECT_EQ(search_finds_door_east(seed, 7, &expected), expected) << "seed " << seed;
    }
    lenses = object{};
    lenses.kind = kind_lenses;
    worn_eyewear = &lenses;
    int found = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        bool expected = false;
        bool did = search_finds_door_east(seed, 5, &expected);
        EXPECT_EQ(did, expected) << "lenses, seed " << seed;
        found += did;
    }
    // Guards against an empty success: if no seed found the door, the comparisons above would hold
    // without a single find.
    EXPECT_GT(found, 0);

    // A hidden passage is found on the same chance and stops blocking sight.
    worn_eyewear = nullptr;
    // Tries seeds until one finds the passage. At about one chance in seven, 199 failures in a row
    // are practically impossible, so reaching 200 means that passages are not being found at all.
    for (uint32_t seed = 1;; ++seed) {
        ASSERT_LT(seed, 200u);
        level_cell(hero.x, hero.y - 1).terrain = terrain_scorr;
        seed_random(seed);
        search_adjacent(0);
        if (level_cell(hero.x, hero.y - 1).terrain == terrain_corridor) break;
    }
}

TEST_F(Searching, AnUnseenMonsterIsFeltOnceAndOnlyByTheCommand) {
    m.invisible = true;
    put_monster(hero.x - 1, hero.y + 1);
    search_adjacent(1);
    EXPECT_NE(level_cell(hero.x - 1, hero.y + 1).remembered, glyph_invisible)
        << "the automatic search never reveals monsters";
    EXPECT_FALSE(port_recorder::reported("You feel an unseen monster!"));

    search_adjacent(0);
    EXPECT_EQ(level_cell(hero.x - 1, hero.y + 1).remembered, glyph_invisible);
    EXPECT_TRUE(port_recorder::reported("You feel an unseen monster!"));

    port_recorder::lines.clear();
    search_adjacent(0);
    EXPECT_FALSE(port_recorder::reported("You feel an unseen monster!")) << "the marker is already there";

    // Once the monster has gone, the command wipes the marker.
    current_level.monsters[hero.x - 1][hero.y + 1] = nullptr;
    current_level.fmon = nullptr;
    search_adjacent(0);
    EXPECT_NE(level_cell(hero.x - 1, hero.y + 1).remembered, glyph_invisible);
}

TEST_F(Searching, AMonsterHidingUnderObjectsIsFoundAndNamedOthersAreOnlyFelt) {
    m.kind = &monster_kinds[mk_snake];
    // The test depends on the snake's kind having this trait, so a change in the kind table stops
    // it here instead of giving a puzzling failure below.
    ASSERT_TRUE(kind_has1(m.kind, mf1::hides_under));
    m.hidden = true;
    put_monster(hero.x + 1, hero.y + 1);
    search_adjacent(0);
    EXPECT_FALSE(m.hidden);
    EXPECT_TRUE(port_recorder::reported("You find a snake."));

    // A jackal hiding (on no grounds of its kind) stays hidden and is felt.
    port_recorder::lines.clear();
    // The same record turns into a jackal on the same square, so the kind is what makes the
    // difference: the snake is uncovered, while the jackal keeps its hidden flag and is only
    // marked as unseen.
    m.kind = &monster_kinds[mk_jackal];
    m.hidden = true;
    search_adjacent(0);
    EXPECT_TRUE(m.hidden);
    EXPECT_TRUE(port_recorder::reported("You feel an unseen monster!"));
}

TEST_F(Searching, AFoundTrapIsSeenAndNamedAndTheEngulfedHeroFindsNothing) {
    put_trap(trap_rust, hero.x, hero.y + 1);
    // One search may miss, so it is repeated until the trap is seen. The bound of 200 keeps a
    // broken search from looping for ever, and the assertion after it catches that case.
    for (int i = 0; i < 200 && !trap.seen; ++i) search_adjacent(0);
    ASSERT_TRUE(trap.seen);
    EXPECT_TRUE(port_recorder::reported("You find a rust trap."));

    port_recorder::lines.clear();
    hero.state_bits |= state_engulfed;
    // While engulfed, the automatic search returns 1 without a word, the command answers with a
    // question, and the reveal effect counts nothing.
    EXPECT_EQ(search_adjacent(1), 1);
    EXPECT_TRUE(port_recorder::lines.empty());
    search_adjacent(0);
    EXPECT_TRUE(port_recorder::reported("What are you looking for?  The exit?"));
    EXPECT_EQ(reveal_hidden_nearby(), 0);
}

TEST_F(Searching, RevealingShowsWhatIsHiddenButAStatueTrap) {
    secret_door_at(hero.x + 3, hero.y, door_locked);
    level_cell(hero.x - 2, hero.y).terrain = terrain_scorr;
    put_trap(trap_statue, hero.x, hero.y + 2);
    secret_door_at(hero.x + 12, hero.y, 0);  // beyond radius 8

    // The count of 2 is the locked door and the passage. The statue trap and the door twelve
    // columns away are neither changed nor counted.
    EXPECT_EQ(reveal_hidden_nearby(), 2);
    EXPECT_EQ(level_cell(hero.x + 3, hero.y).terrain, terrain_door);
    EXPECT_EQ(level_cell(hero.x + 3, hero.y).flags & door_state_mask, door_locked);
    EXPECT_EQ(level_cell(hero.x - 2, hero.y).terrain, terrain_corridor);
    EXPECT_FALSE(trap.seen) << "statue traps are left hidden";
    EXPECT_EQ(level_cell(hero.x + 12, hero.y).terrain, terrain_sdoor);

    put_trap(trap_rust, hero.x, hero.y + 2);
    // The earlier finds are no longer hidden, so they are not counted again and the rust trap
    // makes 1.
    EXPECT_EQ(reveal_hidden_nearby(), 1);
    EXPECT_TRUE(trap.seen);
}

TEST_F(Searching, OpeningUnlocksBoxesOpensDoorsAndBlowsATrappedOne) {
    box = object{};
    box.kind = kind_chest;
    box.corpse_kind = -1;
    box.locked = true;
    box.x = static_cast<int8_t>(hero.x + 2);
    box.y = static_cast<int8_t>(hero.y);
    current_level.objects[hero.x + 2][hero.y] = &box;
    level_cell(hero.x - 3, hero.y).terrain = terrain_door;
    level_cell(hero.x - 3, hero.y).flags = door_locked;
    level_cell(hero.x, hero.y - 4).terrain = terrain_door;
    level_cell(hero.x, hero.y - 4).flags = door_closed | door_trapped;

    // The three are the chest, the locked door and the trapped door. The locked door ends up open,
    // while the trapped one is destroyed: its state becomes door_none and its trap bit is cleared,
    // but it still counts.
    EXPECT_EQ(open_things_nearby(), 3);
    EXPECT_FALSE(box.locked);
    EXPECT_EQ(level_cell(hero.x - 3, hero.y).flags & door_state_mask, door_open);
    EXPECT_EQ(level_cell(hero.x, hero.y - 4).flags & (door_state_mask | door_trapped), door_none);
    EXPECT_TRUE(port_recorder::reported("You see an explosion!")) << "far from the hero";
    // The box belongs to the fixture, so the level's pointer to it is removed before the teardown.
    current_level.objects[hero.x + 2][hero.y] = nullptr;
}

// A trapped door out of the hero's sight is heard exploding, or felt by a
// hero who cannot hear.
TEST_F(Searching, AnUnseenDoorsExplosionIsHeardOrFelt) {
    struct case_row {
        bool sound;
        const char *told;
    };
    for (const case_row &c : {case_row{true, "You hear an explosion!"}, case_row{false, "You feel the shock of an explosion!"}}) {
        gflags.sound = c.sound;
        const int x = hero.x, y = hero.y - 4;
        level_cell(x, y).terrain = terrain_door;
        // The door is set up again for each case, since the explosion in the first one leaves no
        // door behind.
        level_cell(x, y).flags = door_closed | door_trapped;
        // Clears the sight bit by hand instead of moving walls. The sight rows are indexed by y
        // first and then x, the other way round from level_cell.
        current_sight.rows[y][x] = static_cast<uint8_t>(current_sight.rows[y][x] & ~sight_in_sight);
        ASSERT_FALSE(is_in_sight(x, y));
        EXPECT_EQ(open_things_nearby(), 1) << c.told;
        EXPECT_EQ(level_cell(x, y).flags & (door_state_mask | door_trapped), door_none);
        EXPECT_TRUE(port_recorder::reported(c.told)) << c.told;
    }
    // The sound flag is a global and the last case turned it off, so it is switched on again for
    // the tests that follow.
    gflags.sound = true;
}

}  // namespace
