// The grid level: its cells hold at least one room, every room and
// crossing is joined to the rest, the bottom row's rooms may be taller,
// and the sleeping ghost keeps its fixed kit.

#include <queue>

#include "level_creation_fixture.h"

namespace {

// Builds grid levels from fixed seeds and checks the finished map, not the steps that made it. A
// flood fill from the first room must reach every walkable square, one corridor is dug alone on a
// cleared map to check its shape, and the ghost's kit is read from the pile on its square. Each
// build clears the previous level and the message log first, so results belong to one seed.
class GridLevel : public LevelCreation {
protected:
    void build(uint32_t seed) {
        free_level_contents();
        clear_level_state();
        hero.level = {0, 5};
        // Seeded after the clearing and before the building, so the seed decides the layout.
        seed_random(seed);
        level_messages().clear();
        make_grid_level();
    }
    // Squares a walker may cross once secret doors and corridors are found.
    static bool passable(int x, int y) {
        int t = level_cell(x, y).terrain;
        return t == terrain_door || t == terrain_sdoor || t == terrain_corridor || t == terrain_scorr ||
               t == terrain_room;
    }
};

TEST_F(GridLevel, EveryRoomAndCorridorIsReachedFromTheFirstRoom) {
    bool tall_bottom_room = false;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        build(seed);
        ASSERT_GE(room_count, 1) << "seed " << seed;
        // The builder is expected to say nothing, so a line in the log is reported as a failure
        // with its seed.
        for (const std::string &line : level_messages()) ADD_FAILURE() << "seed " << seed << ": " << line;
        for (int i = 0; i < room_count; ++i) {
            const room_info &r = room_table[i];
            int height = r.hy - r.ly + 1;
            // Edges are inclusive, so rows 14 to 18 make a height of 5. That is allowed only for a
            // room starting at row 14 or lower on the map; the others stop at 4.
            EXPECT_LE(height, r.ly >= 14 ? 5 : 4) << "seed " << seed;
            if (height == 5) tall_bottom_room = true;
        }
        bool seen[map_columns][map_rows] = {};
        std::queue<map_pos> open;
        open.push({room_table[0].lx, room_table[0].ly});
        seen[room_table[0].lx][room_table[0].ly] = true;
        while (!open.empty()) {
            map_pos p = open.front();
            open.pop();
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    int x = p.x + dx, y = p.y + dy;
                    // The bounds are tested first, because the seen array is indexed with the same
                    // coordinates.
                    if (!within_map_array(x, y) || seen[x][y] || !passable(x, y)) continue;
                    // Doors are entered and left straight, as the hero must.
                    bool door = is_door_type(level_cell(x, y).terrain) || is_door_type(level_cell(p.x, p.y).terrain);
                    if (door && dx && dy) continue;
                    // Marked when queued and not when taken out, so a square enters the queue only
                    // once.
                    seen[x][y] = true;
                    open.push({static_cast<int8_t>(x), static_cast<int8_t>(y)});
                }
        }
        for (int x = 0; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y)
                if (passable(x, y)) {
                    // A passable square the fill missed means a room or corridor cut off from the
                    // first room.
                    EXPECT_TRUE(seen[x][y]) << "seed " << seed << " square " << x << "," << y;
                }
    }
    // Gathered over all 300 seeds, since a single level need not have such a room.
    EXPECT_TRUE(tall_bottom_room) << "a room of the bottom row may be five rows high";
}

TEST_F(GridLevel, CorridorsHaveThreeLegsThatMeet) {
    build(3);
    // The built level is cleared again, so the corridor below is the only thing on the map.
    free_level_contents();
    clear_level_state();
    grid_corridor_path(10, 4, 30, 9, true);
    // From (10, 4) along the row to a middle column, down it to row 9, and on to (30, 9).
    int middle = -1;
    // Row 6 lies strictly between the end rows 4 and 9, so only the downward leg crosses it, and
    // its column is the middle one. If nothing is found, middle stays -1 and the assertion fails.
    for (int x = 10; x <= 30; ++x)
        if (level_cell(x, 6).terrain == terrain_corridor || level_cell(x, 6).terrain == terrain_scorr) middle = x;
    ASSERT_GE(middle, 10);
    // Tested against stone because a corridor square may be secret. The three loops share the
    // corners, which shows that the legs meet.
    for (int x = 10; x <= middle; ++x) EXPECT_NE(level_cell(x, 4).terrain, terrain_stone) << x;
    for (int y = 4; y <= 9; ++y) EXPECT_NE(level_cell(middle, y).terrain, terrain_stone) << y;
    for (int x = middle; x <= 30; ++x) EXPECT_NE(level_cell(x, 9).terrain, terrain_stone) << x;
}

TEST_F(GridLevel, TheGhostSleepsOnItsKit) {
    build(7);
    place_grid_ghost();
    // Read from the head of the monster list right after the ghost is placed.
    monster *ghost = current_level.fmon;
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->kind, kind_of(mk_ghost));
    EXPECT_TRUE(ghost->asleep);
    // Each flag turns true only if the item is in the pile and its numbers are in range. The
    // weapon is a mace or a two-handed sword and the mail is ring or plate, so two kinds share one
    // flag, each with its own range of enchantment.
    bool bow = false, arrows = false, weapon = false, mail = false;
    for (object *o = current_level.objects[ghost->x][ghost->y]; o; o = o->nexthere) {
        if (o->kind == kind_bow) bow = o->enchantment == 1;
        if (o->kind == kind_arrow) arrows = o->quantity >= 25 && o->quantity <= 34 && o->enchantment == 0;
        if (o->kind == kind_mace) weapon = o->enchantment >= 1 && o->enchantment <= 3;
        if (o->kind == kind_two_handed_sword) weapon = o->enchantment >= -1 && o->enchantment <= 3;
        if (o->kind == kind_ring_mail) mail = o->enchantment >= 0 && o->enchantment <= 2;
        if (o->kind == kind_plate_mail) mail = o->enchantment >= -1 && o->enchantment <= 3;
    }
    EXPECT_TRUE(bow);
    EXPECT_TRUE(arrows);
    EXPECT_TRUE(weapon);
    EXPECT_TRUE(mail);
}

}  // namespace
