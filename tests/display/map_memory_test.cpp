// Map memory and the square update: what a square shows in sight and out of
// it, what is remembered on levels that keep memory and on those that do
// not, monsters seen, sensed, detected, disguised and tame, warnings, and the
// update from touch.

#include <gtest/gtest.h>

#include <cstring>

#include "core/flags.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/roles.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "port_recorder.h"
#include "tests/display/floor_level_fixture.h"
#include "tests/dungeon/lit_floor.h"
#include "tests/support/fresh_game.h"

namespace {

// This one glyph stands both for a square never seen and for unlit floor out of sight, so a test
// expecting it cannot tell the two apart from the screen alone.
const int dark = cmap_to_glyph(symbol_stone);
const int floor_glyph = cmap_to_glyph(symbol_room);

// Gives the lowest matching kind number, or -1 when none matches; the caller must check for -1
// before using it as an index.
int first_kind_with(bool (*wanted)(const monster_kind &)) {
    for (int k = 0; k < monster_kind_count; ++k)
        if (wanted(monster_kinds[k])) return k;
    return -1;
}

// The level is given pointers to the members m, o and trap, so a test has one monster, one object
// and one trap at a time. Placing the object again rewrites the same record, and an earlier square
// still points to it; check a square before moving on to the next.
class MapMemory : public FloorLevelTest {
protected:
    monster m = {};
    object o = {};
    level_trap trap = {};
    // The member initialisers run when the test object is built, before SetUp blanks the two
    // globals, so these copies hold the real values.
    role_info saved_role = hero_role;
    race_info saved_race = hero_race;

    void SetUp() override {
        start_on_floor(40, 10, false, 11);
        hero_role = role_info{};
        hero_race = race_info{};
        // In these fields -1 means that there is no such kind. With the role blank, the hero is
        // drawn as a plain human, which the hero's tests rely on.
        hero_role.monster_kind = hero_role.female_monster_kind = -1;
        gflags.warning_level = 1;
        gflags.warned_of_flags = 0;
        iflags.showrace = false;
        // The monster starts afresh as a living, hostile, visible human. Tests then change single
        // fields, so a different glyph can be traced to one cause.
        m = monster{};
        m.kind = &monster_kinds[mk_human];
        m.hit_points = 10;
        m.level = 3;
    }
    void TearDown() override {
        hero_role = saved_role;
        hero_race = saved_race;
        FloorLevelTest::TearDown();
        // Tests set the hero's step phase and disguise in this global, so it is wiped for whatever
        // test runs next.
        hero_monster = monster{};
    }
    // Sight is stored by row, as rows[y][x], while cells and objects are addressed x first. The
    // bits are added to those already there, so a test that wants a square out of sight has to
    // assign 0.
    static void in_sight(int x, int y) { current_sight.rows[y][x] |= sight_in_sight | sight_could_see; }
    void put_monster(int x, int y) { put_own_monster(m, x, y); }
    void put_object(int kind, int x, int y) {
        // The record is wiped first, so a field such as corpse_kind must be set after this call.
        // The object becomes the sole entry of its square and is not linked into fobj.
        o = object{};
        o.kind = static_cast<int16_t>(kind);
        o.corpse_kind = -1;
        o.x = static_cast<int8_t>(x);
        o.y = static_cast<int8_t>(y);
        current_level.objects[x][y] = &o;
    }
    void put_trap(int kind, int x, int y, bool seen) { put_own_trap(trap, kind, x, y, seen); }
    // Sets a lasting source of the property rather than a timeout; tests end it by zeroing the
    // intrinsic field.
    static void give(int property) { hero.properties[property].intrinsic |= from_outside; }
};

TEST_F(MapMemory, ASeenSquareIsRememberedAndDimsWhenLeft) {
    in_sight(10, 5);
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), floor_glyph);
    EXPECT_EQ(level_cell(10, 5).remembered, floor_glyph);
    EXPECT_EQ(level_cell(10, 5).background, floor_glyph);

    // Clearing the sight bits changes nothing on the screen by itself. It is the next
    // update_square that sees the square is out of sight and dims it.
    current_sight.rows[5][10] = 0;
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), dark) << "unlit floor out of sight is dark";
    EXPECT_EQ(level_cell(10, 5).remembered, dark);
    EXPECT_EQ(level_cell(10, 5).background, dark);

    // A lit square is remembered lit and keeps its floor.
    level_cell(11, 5).flags = cell_lit;
    // The first update, in sight, leaves cell_waslit on the cell. The second, out of sight, goes
    // by that mark and keeps the floor, where the unlit square above went dark.
    in_sight(11, 5);
    update_square(11, 5);
    EXPECT_TRUE(level_cell(11, 5).flags & cell_waslit);
    current_sight.rows[5][11] = 0;
    update_square(11, 5);
    EXPECT_EQ(screen_glyph_at(11, 5), floor_glyph);

    // A lit corridor dims to a plain one.
    level_cell(12, 5).terrain = terrain_corridor;
    // The lit corridor is written straight into the memory, as if seen earlier. The square is not
    // in sight, so the update works from that memory and from the cell not being lit.
    level_cell(12, 5).remembered = cmap_to_glyph(symbol_lit_corridor);
    update_square(12, 5);
    EXPECT_EQ(screen_glyph_at(12, 5), cmap_to_glyph(symbol_corridor));
}

TEST_F(MapMemory, ALevelThatDoesNotKeepMemoryStillChangesItsBackgrounds) {
    // Background and memory are separate records: with this flag off the fountain still reaches
    // the background, while the memory stays dark. That is why nothing is left on the screen once
    // the square is out of sight.
    current_level.level_flags.features &= ~level_keeps_memory;
    level_cell(10, 5).terrain = terrain_fountain;
    in_sight(10, 5);
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), cmap_to_glyph(symbol_fountain));
    EXPECT_EQ(level_cell(10, 5).background, cmap_to_glyph(symbol_fountain));
    EXPECT_EQ(level_cell(10, 5).remembered, dark);
    current_sight.rows[5][10] = 0;
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), dark) << "walking away leaves nothing remembered";
}

TEST_F(MapMemory, NothingChangesWhileALevelIsBuilt) {
    building_level = true;
    in_sight(10, 5);
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), dark);
    EXPECT_EQ(level_cell(10, 5).remembered, dark);
    // The flag is cleared before the two calls off the map, so that it is the position check, and
    // not the building flag, that drops them. The empty recorder also shows that the blocked
    // update above sent nothing to the port.
    building_level = false;
    update_square(80, 5);
    update_square(-1, -1);
    EXPECT_TRUE(port_recorder::lines.empty()) << "positions off the map are dropped";
}

TEST_F(MapMemory, ObjectsTrapsAndWhatCoversThem) {
    in_sight(10, 5);
    put_object(kind_boulder, 10, 5);
    update_square(10, 5);
    // The boulder's glyph is written as a number and not taken from a helper, so a shift in the
    // glyph numbering fails here.
    EXPECT_EQ(screen_glyph_at(10, 5), 6904);
    EXPECT_EQ(level_cell(10, 5).background, floor_glyph) << "the floor under the object";

    put_object(kind_corpse, 11, 5);
    // The corpse's kind has to follow put_object, which resets it to -1, and precede the update,
    // since the glyph depends on it.
    o.corpse_kind = mk_human;
    in_sight(11, 5);
    update_square(11, 5);
    EXPECT_EQ(screen_glyph_at(11, 5), corpse_glyph(mk_human));

    // Water hides what lies in it; a seen trap shows when nothing covers it.
    put_object(kind_boulder, 12, 5);
    level_cell(12, 5).terrain = terrain_pool;
    in_sight(12, 5);
    update_square(12, 5);
    EXPECT_EQ(screen_glyph_at(12, 5), cmap_to_glyph(symbol_pool));

    put_trap(trap_bear, 13, 5, true);
    in_sight(13, 5);
    update_square(13, 5);
    EXPECT_EQ(screen_glyph_at(13, 5), 6950 + trap_bear);
    EXPECT_EQ(level_cell(13, 5).background, 6950 + trap_bear);
    // With the trap unseen again, the update puts the floor back in its place; the seen flag is
    // consulted afresh and not just the first time.
    trap.seen = false;
    update_square(13, 5);
    EXPECT_EQ(screen_glyph_at(13, 5), floor_glyph);

    // Forgetting an object: the seen trap, else the remembered floor.
    trap.seen = true;
    forget_object_at(13, 5);
    EXPECT_EQ(level_cell(13, 5).remembered, 6950 + trap_bear);
    // The next two cases both end dark but for different reasons: this square has no seen_from
    // bits and falls back to stone, while the one after it was seen and its floor is unlit.
    level_cell(14, 5).seen_from = 0;
    level_cell(14, 5).remembered = 6904;
    forget_object_at(14, 5);
    EXPECT_EQ(level_cell(14, 5).remembered, dark) << "never seen";
    level_cell(15, 5).seen_from = seen_n;
    level_cell(15, 5).remembered = 6904;
    forget_object_at(15, 5);
    EXPECT_EQ(level_cell(15, 5).remembered, dark) << "unlit floor is remembered dark";
}

TEST_F(MapMemory, TheHerosSquare) {
    in_sight(40, 10);
    update_square(40, 10);
    EXPECT_EQ(screen_glyph_at(40, 10), mk_human * 4);
    // The step phase adds 1 to the glyph, and facing right adds 2. The glyph for a kind is thus
    // its number times 4 plus these two bits.
    hero_monster.step_phase = true;
    EXPECT_EQ(hero_or_steed_glyph(), mk_human * 4 + 1);

    // The race gets a different kind from the role, so the glyph tells which of the two was used.
    int dwarf = mk_human - 1;
    hero_role.monster_kind = static_cast<int16_t>(mk_human);
    hero_race.monster_kind = static_cast<int16_t>(dwarf);
    hero_race.female_monster_kind = -1;
    EXPECT_EQ(hero_or_steed_glyph(), mk_human * 4 + 1) << "showrace off";
    iflags.showrace = true;
    gflags.female = true;
    // A female hero would take the race's female kind, but -1 there sends the choice back to the
    // ordinary one.
    EXPECT_EQ(hero_or_steed_glyph(), dwarf * 4 + 1) << "the race has no female kind";
    iflags.showrace = false;
    gflags.female = false;

    // The disguise type decides how the disguise number is read: as a map symbol, an object kind
    // or a monster kind. Only the monster form keeps the step bit, so kind 5 gives 5 * 4 + 1 = 21.
    hero_monster.disguise_type = disguise_map_feature;
    hero_monster.disguise = symbol_fountain;
    EXPECT_EQ(hero_or_steed_glyph(), cmap_to_glyph(symbol_fountain));
    hero_monster.disguise_type = disguise_object;
    hero_monster.disguise = kind_boulder;
    EXPECT_EQ(hero_or_steed_glyph(), 6904);
    hero_monster.disguise_type = disguise_monster;
    hero_monster.disguise = 5;
    EXPECT_EQ(hero_or_steed_glyph(), 5 * 4 + 1);
    hero_monster.disguise_type = disguise_none;

    static monster steed;
    steed = monster{};
    steed.kind = &monster_kinds[20];
    hero.steed = &steed;
    hero.dx = 1;
    // For kind 20 moving right the offset is 80 + 2 + 1 = 83, and moving left it is 81. The
    // direction comes from hero.dx and the step bit from the hero, as the steed's own record is
    // blank.
    EXPECT_EQ(hero_or_steed_glyph(), glyph_ridden_base + 20 * 4 + 2 + 1);
    hero.dx = -1;
    EXPECT_EQ(hero_or_steed_glyph(), glyph_ridden_base + 20 * 4 + 1);
    steed.invisible = true;
    EXPECT_EQ(hero_or_steed_glyph(), mk_human * 4 + 1) << "an unseen steed shows the hero";
    // The global hero must not keep the steed, or it would be drawn mounted in later tests.
    hero.steed = nullptr;
}

TEST_F(MapMemory, MonstersInSightTameAndHallucinated) {
    in_sight(10, 5);
    put_monster(10, 5);
    m.facing_right = true;
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), mk_human * 4 + 2);
    EXPECT_EQ(level_cell(10, 5).remembered, floor_glyph) << "the floor under it is remembered";

    m.tameness = 5;
    iflags.hilite_pet = false;
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), glyph_pet_base + mk_human * 4 + 2) << "pets whatever hilite_pet says";

    hero.properties[prop_hallucination].intrinsic = 100;
    // The glyph shown under hallucination is random, so the update is repeated many times. A tame
    // monster must not betray itself by a glyph from the pet block, which ends where the
    // hallucination block begins.
    for (int i = 0; i < 300; ++i) {
        update_square(10, 5);
        int g = screen_glyph_at(10, 5);
        ASSERT_TRUE(g < glyph_pet_base || g >= glyph_hallucination_base) << g;
    }
}

TEST_F(MapMemory, AnUnseenMonsterLeavesTheMarker) {
    in_sight(10, 5);
    put_monster(10, 5);
    m.invisible = true;
    // The marker is remembered beforehand; the update must keep it while the monster is there and
    // cannot be seen.
    level_cell(10, 5).remembered = glyph_invisible;
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), glyph_invisible);
    EXPECT_EQ(level_cell(10, 5).remembered, glyph_invisible);

    // A form that sees invisible shows it as the property does.
    int form = -1;
    // Looks for a kind that sees invisible and has eyes, so that the form's own sight is what is
    // tested. The loop stops at the first match, and the assertion below guards the lookups that
    // use the number.
    for (int k = 0; k < monster_kind_count && form < 0; ++k)
        if (kind_has1(kind_of(k), mf1::sees_invisible) && !kind_has1(kind_of(k), mf1::no_eyes)) form = k;
    ASSERT_GE(form, 0);
    int own = hero.polyform_kind;
    hero.polyform_kind = form;
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), mk_human * 4) << kind_of(form)->name;
    hero.polyform_kind = own;
    // The marker is written again because the update that showed the monster may have replaced it
    // in memory.
    level_cell(10, 5).remembered = glyph_invisible;
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), glyph_invisible);

    give(prop_see_invisible);
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), mk_human * 4);

    // A buried monster is not there at all.
    hero.properties[prop_see_invisible].intrinsic = 0;
    // Invisibility is switched off so that being buried is the one thing left to hide the monster.
    m.invisible = false;
    m.buried = true;
    level_cell(10, 5).remembered = floor_glyph;
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), floor_glyph);
}

TEST_F(MapMemory, DisguisedMonsters) {
    in_sight(10, 5);
    put_monster(10, 5);
    m.disguise_type = disguise_map_feature;
    m.disguise = symbol_vclosed_door;
    current_level.level_flags.features &= ~level_keeps_memory;
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), cmap_to_glyph(symbol_vclosed_door));
    EXPECT_EQ(level_cell(10, 5).remembered, cmap_to_glyph(symbol_vclosed_door))
        << "a furniture disguise writes the memory whatever the level keeps";

    give(prop_protection_from_shape_changers);
    // The memory is reset so that the door found there afterwards must come from this update.
    // Seeing through the disguise changes the screen, yet the false door is still what gets
    // remembered.
    level_cell(10, 5).remembered = dark;
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), mk_human * 4) << "seen through";
    EXPECT_EQ(level_cell(10, 5).remembered, cmap_to_glyph(symbol_vclosed_door));
    hero.properties[prop_protection_from_shape_changers].intrinsic = 0;
    current_level.level_flags.features |= level_keeps_memory;

    m.disguise_type = disguise_object;
    m.disguise = kind_boulder;
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), 6904);
    EXPECT_EQ(level_cell(10, 5).remembered, 6904);

    m.disguise_type = disguise_monster;
    m.disguise = 7;
    update_square(10, 5);
    EXPECT_EQ(screen_glyph_at(10, 5), 7 * 4);

    // No disguise type has this value. The update reports it and then draws the monster as itself,
    // so the square is not left stale.
    m.disguise_type = 9;
    update_square(10, 5);
    EXPECT_TRUE(port_recorder::reported("display_monster:  bad m_ap_type value [ = 9 ]"));
    EXPECT_EQ(screen_glyph_at(10, 5), mk_human * 4);
}

TEST_F(MapMemory, SensedDetectedAndWarnedMonstersOutOfSight) {
    // The monster stands five squares from the hero at (40, 10) and is not given any sight bits,
    // so whatever appears must come from a sense other than sight.
    put_monster(45, 10);
    update_square(45, 10);
    EXPECT_EQ(screen_glyph_at(45, 10), dark) << "neither seen nor sensed";

    give(prop_detect_monsters);
    update_square(45, 10);
    EXPECT_EQ(screen_glyph_at(45, 10), glyph_detected_base + mk_human * 4);
    hero.properties[prop_detect_monsters].intrinsic = 0;

    give(prop_telepathy);
    // Telepathy needs the blindness here; the mindless kind below is then missed under the same
    // two properties.
    give(prop_blinded);
    update_square(45, 10);
    EXPECT_EQ(screen_glyph_at(45, 10), mk_human * 4) << "a blind telepath senses it";
    int mindless = first_kind_with([](const monster_kind &k) { return (k.flags1 & mf1::mindless) != 0; });
    ASSERT_GE(mindless, 0);
    m.kind = &monster_kinds[mindless];
    level_cell(45, 10).remembered = dark;
    update_square(45, 10);
    EXPECT_EQ(screen_glyph_at(45, 10), dark) << "no mind to sense";
    hero.properties[prop_telepathy].intrinsic = 0;
    hero.properties[prop_blinded].intrinsic = 0;

    // Warning: the level of the threat, only for hostile monsters near enough.
    m.kind = &monster_kinds[mk_human];
    // The warning number is not the monster's level: level 13 shows as 3 and level 30 as 5.
    m.level = 13;
    give(prop_warning);
    update_square(45, 10);
    EXPECT_EQ(screen_glyph_at(45, 10), warning_glyph(3));
    m.level = 30;
    update_square(45, 10);
    EXPECT_EQ(screen_glyph_at(45, 10), warning_glyph(5));
    m.peaceful = true;
    // The warning drawn a moment ago is wiped from the screen, so the peaceful monster is judged
    // on a blank buffer.
    clear_glyph_buffer();
    update_square(45, 10);
    EXPECT_EQ(screen_glyph_at(45, 10), dark);
    m.peaceful = false;
    // The threshold is compared with the warning number and not with the monster's level: the
    // level of 30 would pass 8, but the warning of 5 does not.
    gflags.warning_level = 8;
    update_square(45, 10);
    EXPECT_EQ(screen_glyph_at(45, 10), dark) << "below the threshold";

    // Called directly for a monster that no longer earns a warning, the function reports the
    // mismatch; update_square must decide first whether to call it.
    display_warning(&m);
    EXPECT_TRUE(port_recorder::reported("display_warning did not match warning type?"));
}

TEST_F(MapMemory, AMonsterCaughtInAPitRevealsIt) {
    in_sight(10, 5);
    put_monster(10, 5);
    // The trap starts unseen, so the seen flag can come only from the update that finds the
    // monster held in it.
    put_trap(trap_pit, 10, 5, false);
    m.trapped = true;
    update_square(10, 5);
    EXPECT_TRUE(trap.seen);
    EXPECT_EQ(level_cell(10, 5).background, 6950 + trap_pit);
    // The monster is still marked as trapped, so the different result is due to the kind of trap
    // alone.
    put_trap(trap_teleport, 10, 5, false);
    update_square(10, 5);
    EXPECT_FALSE(trap.seen) << "only traps that hold show their captive";
}

TEST_F(MapMemory, SeenFromBits) {
    struct row {
        int hero_x, hero_y;
        uint8_t bit;
    };
    // The square is (10, 10); the bit names where the hero stands.
    const row rows[] = {{9, 9, seen_nw}, {10, 9, seen_n}, {11, 9, seen_ne}, {11, 10, seen_e},
                        {11, 11, seen_se}, {10, 11, seen_s}, {9, 11, seen_sw}, {9, 10, seen_w},
                        {3, 2, seen_nw}, {10, 10, 255}};
    // A fresh cell for each row keeps earlier bits out. Only the side counts and not the distance:
    // from (3, 2) the offsets are 7 and 8, and the bit is still north-west. The hero's own square
    // gets all eight bits, 255.
    for (const row &r : rows) {
        map_cell c = {};
        set_seen_vector(c, r.hero_x, r.hero_y, 10, 10);
        EXPECT_EQ(c.seen_from, r.bit) << r.hero_x << "," << r.hero_y;
    }
}

TEST_F(MapMemory, FeelingTheFloor) {
    give(prop_blinded);
    put_object(kind_boulder, 41, 10);
    feel_square(41, 10);
    EXPECT_EQ(screen_glyph_at(41, 10), 6904);
    // The hero at (40, 10) is west of the square, and feeling it records that side just as seeing
    // it would.
    EXPECT_EQ(level_cell(41, 10).seen_from, seen_w);

    feel_square(39, 10);
    EXPECT_EQ(screen_glyph_at(39, 10), dark) << "unlit floor felt is dark";

    // The remembered marker stays while a living monster is there.
    put_monster(40, 11);
    level_cell(40, 11).remembered = glyph_invisible;
    feel_square(40, 11);
    // The zero shows that feel_square left early: with the marker remembered and a living monster
    // present, not even the side is recorded.
    EXPECT_EQ(level_cell(40, 11).seen_from, 0);

    // Levitating: rock is felt, floor replaces a remembered boulder.
    give(prop_levitation);
    level_cell(39, 9).terrain = terrain_stone;
    feel_square(39, 9);
    EXPECT_EQ(level_cell(39, 9).remembered, dark);
    // The boulder is gone but still remembered. A levitating hero's feeling replaces that memory
    // with floor, which stays lit because of cell_waslit; the next square shows that another
    // object's memory is not replaced.
    current_level.objects[41][10] = nullptr;
    level_cell(41, 10).remembered = 6904;
    level_cell(41, 10).flags = cell_waslit;
    feel_square(41, 10);
    EXPECT_EQ(level_cell(41, 10).remembered, floor_glyph);
    level_cell(41, 11).remembered = object_kind_glyph(3);
    feel_square(41, 11);
    EXPECT_EQ(level_cell(41, 11).remembered, object_kind_glyph(3)) << "other memories stay";
}

TEST_F(MapMemory, WholeLevelRedisplays) {
    put_trap(trap_web, 20, 5, true);
    // The screen starts with the wrong trap and the memory is dark, so the web can appear only if
    // redisplay_traps draws the square anew.
    show_glyph(20, 5, 6950 + trap_arrow);
    level_cell(20, 5).remembered = dark;
    current_sight.rows[5][20] = 0;
    in_sight(20, 5);
    redisplay_traps();
    EXPECT_EQ(screen_glyph_at(20, 5), 6950 + trap_web);

    put_object(kind_boulder, 21, 5);
    // The object list has to be set by hand, as put_object fills only the square and
    // redisplay_objects needs the list to find the object.
    current_level.fobj = &o;
    in_sight(21, 5);
    redisplay_objects();
    EXPECT_EQ(screen_glyph_at(21, 5), 6904);

    in_sight(22, 5);
    put_monster(22, 5);
    in_sight(40, 10);
    redisplay_monsters();
    EXPECT_EQ(screen_glyph_at(22, 5), mk_human * 4);
    EXPECT_EQ(screen_glyph_at(40, 10), mk_human * 4) << "the hero's square too";
    // The object is a member of the test and dies with it, so the global list must not go on
    // pointing to it.
    current_level.fobj = nullptr;
}

}  // namespace
