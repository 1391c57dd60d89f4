// The dungeon structure read from a description: depths of branches, the
// limits and damage a description can carry, optional dungeons, the dummy
// level, the landmarks of the real description over many seeds, the save
// section's round trip, and the numbering services that read the result.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/version.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_file.h"
#include "dungeon/level.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "tools/dungeonc/dungeon_compiler.h"
#include "tests/support/fresh_game.h"

namespace {

// The four dungeons every description must name, as one-level dungeons
// reached from the bottom of the main dungeon's first levels.
const char *required_branches =
    "branch \"The Quest\" at 7 portal\n"
    "branch \"Dovarod\" at 8 stair up\n"
    "branch \"The Gnomish Mines\" at 9 stair\n"
    "branch \"Vlad's Tower\" at 10 stair\n";
// In this order they become dungeons 1 to 4 with ledgers 11 to 14, so the first extra dungeon in a
// fixture has index 5 and starts at ledger 15. Several tests count on those numbers.
const char *required_dungeons =
    "dungeon \"The Quest\" levels 1 bones Q\n"
    "dungeon \"Dovarod\" levels 1 bones P\n"
    "dungeon \"The Gnomish Mines\" levels 1 bones M\n"
    "dungeon \"Vlad's Tower\" levels 1 bones V\n";

// A description: the main dungeon of 10 levels with the given lines, the
// required dungeons, then the extra dungeons.
std::string fixture_text(const std::string &main_lines, const std::string &extra_dungeons = "") {
    // A level or branch line belongs to the dungeon line above it, so main_lines must come before
    // the first of the required dungeons.
    return "dungeon \"The Halls of Murk\" levels 10 bones D\n" + main_lines + required_branches +
           required_dungeons + extra_dungeons;
}

// Compiles with the real description compiler, so tests can be written as text. It uses EXPECT
// because a function returning a value can't use ASSERT; a text that fails to compile is reported
// here and its bytes are returned as they are.
std::vector<uint8_t> compiled(const std::string &text) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(dungeonc::compile_dungeon_description(text, "fixture", &bytes, &error)) << error;
    return bytes;
}

std::vector<uint8_t> real_description() {
    std::ifstream in(TROX_DUNGEON_TEXT, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that can't be opened also reads as empty text, so this check names the path in that
    // case.
    EXPECT_FALSE(text.empty()) << TROX_DUNGEON_TEXT;
    return compiled(text);
}

// Turns the builder's result into one string, with the empty string for success, so a test can
// compare either outcome in one line.
std::string build_error(const std::vector<uint8_t> &bytes, bool debug = false) {
    char error[256] = "";
    if (build_dungeon_structure(bytes.data(), bytes.size(), debug, error, sizeof error)) return "";
    return error;
}

// Starts a hand-made description with this build's version record, changing the version number
// alone, so that a refusal can be put down to that number.
void put_version(byte_writer &out, uint32_t version = this_version_number) {
    version_record record = this_build_version_record();
    record.version = version;
    uint8_t bytes[version_record_size];
    encode_version_record(record, bytes);
    out.put_bytes(bytes, sizeof bytes);
}

// A record with everything zero but its name, level count and bones letter: no random part and no
// level or branch records, so 32 means exactly 32 levels.
dungeon_record plain_dungeon(const char *name, int levels) {
    dungeon_record d{};
    std::snprintf(d.name, sizeof d.name, "%s", name);
    d.level_base = static_cast<int16_t>(levels);
    d.bones_letter = 'X';
    return d;
}

// Gives a negative number when no dungeon has the name, which is how the dropped dungeon is
// recognised below.
int dungeon_named(const char *name) { return dungeon_number_by_name(name); }

// The structure under test is global: dungeons, branches, special levels, landmarks and ledger
// flags. Every test therefore starts from a reset game and releases the structure afterwards; most
// build one with build_error and then query it.
class DungeonDescription : public ::testing::Test {
protected:
    void SetUp() override {
        reset_game_for_test();
        // Tests that set no seed of their own draw from this one, so their rolls are the same on
        // every run.
        seed_random(7);
        hero.level = {0, 1};
        hero.experience_level = 1;
        gflags.debug_mode = false;
        // Visited and forgotten marks decide what level_by_name answers, so none may remain from
        // an earlier test.
        std::memset(ledger_flags, 0, sizeof ledger_flags);
        clear_level_state();
    }
    void TearDown() override {
        clear_dungeon_structure();
        // One test sets the role's file code, which goes into the names of the quest levels; it is
        // dropped here.
        hero_role = role_info{};
    }
};

TEST_F(DungeonDescription, BranchDepthsFollowKindDirectionAndEntry) {
    struct depth_case {
        const char *branch;
        int levels, entry;
        int depth_start;
    };
    // The main dungeon starts at depth 1, so the branch on level 5 lies at depth 5. The start is
    // the depth of the entry level less (entry - 1): a portal into level 2 gives 5 - 1 = 4. Entry
    // -1 means the last level, so one way up into level 5 of 5 enters at depth 4 and the start is
    // 4 - 4 = 0.
    const depth_case cases[] = {
        {"stair", 3, 1, 6},      // down stairs from depth 5 into level 1
        {"stair up", 3, 3, 2},   // up stairs from depth 5 into level 3 of 3
        {"portal", 3, 1, 5},     // a portal keeps the depth
        {"portal", 4, 2, 4},
        {"connection", 2, 1, 6},
        {"one_way up", 5, -1, 0},
    };
    for (const depth_case &c : cases) {
        std::string text = fixture_text("branch \"Side\" at 5 " + std::string(c.branch) + "\n",
                                        "dungeon \"Side\" levels " + std::to_string(c.levels) + " entry " +
                                            std::to_string(c.entry) + " bones S\n");
        ASSERT_EQ(build_error(compiled(text)), "") << c.branch;
        int side = dungeon_named("Side");
        // Index 0 is the main dungeon, so a real side dungeon must be above it; the ASSERT also
        // keeps a negative index out of the array below.
        ASSERT_GT(side, 0);
        EXPECT_EQ(dungeons[side].depth_start, c.depth_start) << c.branch << " entry " << c.entry;
        const branch_info *b = dgn_entrance("Side");
        // The first end of a branch is the parent's side, the second the side dungeon's.
        EXPECT_EQ(b->first.dungeon, 0);
        EXPECT_EQ(b->first.level, 5);
        EXPECT_EQ(level_depth(b->first), 5);
    }
}

TEST_F(DungeonDescription, BranchKindsComeFromTypeAndDirection) {
    struct kind_case {
        const char *words;
        int kind;
        bool up;
    };
    // The type word alone decides the kind and the word up alone decides the direction, so the
    // stair, connection and one_way types appear in both directions.
    const kind_case cases[] = {
        {"stair", branch_two_way_stairs, false},  {"stair up", branch_two_way_stairs, true},
        {"connection", branch_connection, false}, {"connection up", branch_connection, true},
        {"one_way", branch_one_way_stairs, false}, {"one_way up", branch_one_way_stairs, true},
        {"portal", branch_portal, false},
    };
    for (const kind_case &c : cases) {
        std::string text =
            fixture_text("branch \"Side\" at 5 " + std::string(c.words) + "\n", "dungeon \"Side\" levels 2 bones S\n");
        ASSERT_EQ(build_error(compiled(text)), "") << c.words;
        const branch_info *b = dgn_entrance("Side");
        EXPECT_EQ(b->kind, c.kind) << c.words;
        EXPECT_EQ(b->first_leads_up, c.up) << c.words;
    }
}

TEST_F(DungeonDescription, RefusesTooManyDungeonsAndAWrongVersion) {
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    put_version(out);
    // Nothing follows the count, so this message also shows that it is checked before any dungeon
    // record is read.
    out.put_i32(16);
    EXPECT_EQ(build_error(bytes), "init_dungeons: too many dungeons");
    // A refused description leaves no dungeons behind, not even those already read.
    EXPECT_EQ(dungeon_count, 0);

    for (uint32_t version : {0x03030100u, 0x03040400u}) {
        std::vector<uint8_t> good = compiled(fixture_text(""));
        std::vector<uint8_t> old;
        byte_writer w{&old};
        put_version(w, version);
        // The body comes from a description that builds, with its version record cut off and
        // replaced, so the version is all that can be wrong.
        old.insert(old.end(), good.begin() + version_record_size, good.end());
        EXPECT_EQ(build_error(old), "Dungeon description not valid.");
    }
}

TEST_F(DungeonDescription, RefusesMoreThan127LevelsInAll) {
    // Four dungeons of 32 levels: ledger numbers would reach 128.
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    put_version(out);
    out.put_i32(4);
    const char *names[] = {"The Halls of Murk", "A", "B", "C"};
    for (int i = 0; i < 4; ++i) {
        dungeon_record d = plain_dungeon(names[i], 32);
        // Each of the first three dungeons carries one branch to the next, so all four are
        // connected and the level total is the only thing to refuse.
        d.branch_records = i < 3 ? 1 : 0;
        encode_dungeon_record(out, d);
        // A dungeon's branch records follow it directly in the file, so they are written before
        // the next dungeon.
        if (i < 3) {
            branch_record b{};
            std::snprintf(b.name, sizeof b.name, "%s", names[i + 1]);
            b.base = 1;
            // A chain of -1 means no chain: the base then counts within the dungeon itself, not
            // from another level.
            b.chain = -1;
            encode_branch_record(out, b);
        }
    }
    EXPECT_EQ(build_error(bytes), "init_dungeons: too many levels");
    EXPECT_EQ(dungeon_count, 0);
}

// Hostile values in an otherwise sound file: each is refused with a clear
// message, and none reaches a random draw of nothing.
TEST_F(DungeonDescription, RefusesHostileFieldValues) {
    // One damaged field: change alters the sound records before they are encoded, and error is the
    // exact refusal expected.
    struct hostile_case {
        const char *what;
        void (*change)(dungeon_record &, level_record &, branch_record &);
        const char *error;
    };
    // The main dungeon here has 10 levels. A negative base counts from the bottom, -1 being level
    // 10 and -10 level 1, so 11 and -11 are the first values outside at either end. Chain 0 names
    // the first level record, which is the one being chained.
    const hostile_case cases[] = {
        {"no levels", [](dungeon_record &d, level_record &, branch_record &) { d.level_base = 0; },
         "Dungeon description not valid."},
        {"negative random part", [](dungeon_record &d, level_record &, branch_record &) { d.level_random = -4; },
         "Dungeon description not valid."},
        {"negative record count", [](dungeon_record &d, level_record &, branch_record &) { d.level_records = -1; },
         "Dungeon description not valid."},
        {"level range below -1", [](dungeon_record &, level_record &l, branch_record &) { l.random_range = -7; },
         "Dungeon description not valid."},
        {"level chained to itself", [](dungeon_record &, level_record &l, branch_record &) { l.chain = 0; },
         "Dungeon description not valid."},
        {"level chained past the file", [](dungeon_record &, level_record &l, branch_record &) { l.chain = 4000; },
         "Dungeon description not valid."},
        {"level base beyond the bottom", [](dungeon_record &, level_record &l, branch_record &) { l.base = 11; },
         "level_range: base value out of range"},
        {"level base above the top", [](dungeon_record &, level_record &l, branch_record &) { l.base = -11; },
         "level_range: base value out of range"},
        {"branch range below -1", [](dungeon_record &, level_record &, branch_record &b) { b.random_range = -2; },
         "Dungeon description not valid."},
        {"branch to nowhere",
         [](dungeon_record &, level_record &, branch_record &b) { std::snprintf(b.name, sizeof b.name, "Nowhere"); },
         "find_branch: can't find The Quest"},
        {"unterminated name",
         [](dungeon_record &, level_record &l, branch_record &) { std::memset(l.name, 'a', sizeof l.name); },
         "Dungeon description not valid."},
        {"long level name",
         [](dungeon_record &, level_record &l, branch_record &) { std::snprintf(l.name, sizeof l.name, "%s", "abcdefghijklmnop"); },
         "Dungeon description not valid."},
        {"a record count past the bytes",
         [](dungeon_record &d, level_record &, branch_record &) { d.branch_records = 1000000; },
         "Premature EOF on dungeon description file!\r\nExpected 40 bytes - got 0."},
    };
    // Every case starts again from the same sound file: a 10-level dungeon with one level at 3 and
    // one branch at 4, then The Quest.
    for (const hostile_case &c : cases) {
        dungeon_record main = plain_dungeon("The Halls of Murk", 10);
        main.level_records = 1;
        main.branch_records = 1;
        level_record level{};
        std::snprintf(level.name, sizeof level.name, "oracle");
        level.base = 3;
        level.chance = 100;
        level.chain = -1;
        branch_record branch{};
        std::snprintf(branch.name, sizeof branch.name, "The Quest");
        branch.base = 4;
        branch.chain = -1;
        c.change(main, level, branch);
        std::vector<uint8_t> bytes;
        byte_writer out{&bytes};
        put_version(out);
        out.put_i32(2);
        encode_dungeon_record(out, main);
        // A record is written only while its count is still 1. With a count of 1000000 neither the
        // branch nor the second dungeon is written, so the reader asks for a 40-byte branch record
        // and finds 0 bytes.
        if (main.level_records == 1) encode_level_record(out, level);
        if (main.branch_records == 1) encode_branch_record(out, branch);
        if (main.branch_records <= 1) encode_dungeon_record(out, plain_dungeon("The Quest", 2));
        EXPECT_EQ(build_error(bytes), c.error) << c.what;
        EXPECT_EQ(dungeon_count, 0) << c.what;
    }
}

TEST_F(DungeonDescription, EveryTruncationOfTheRealDescriptionIsRefused) {
    std::vector<uint8_t> bytes = real_description();
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::string error = build_error(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        // Looking for the text from position 0 backwards finds it only at the start, so this asks
        // whether the message begins so; the byte counts after it vary with the cut.
        bool premature = error.rfind("Premature EOF on dungeon description file!\r\nExpected ", 0) == 0;
        EXPECT_TRUE(premature) << cut << ": " << error;
        // Stops at the first wrong message, as the following cuts would probably repeat it
        // thousands of times.
        if (!premature) break;
    }
    // The full description builds, so the refusals above came from the missing bytes alone.
    EXPECT_EQ(build_error(bytes), "");
}

TEST_F(DungeonDescription, AFailedChanceRollDropsTheDungeonAndItsRecords) {
    // "Lost" exists one time in a hundred; its level and branch records
    // are read past, and "Tail" takes its index.
    std::string text = fixture_text(
        "branch \"Lost\" at 3 stair\n",
        "dungeon \"Lost\" levels 4 chance 1 bones L\n"
        "level \"lostlevel\" at 2\n"
        "branch \"Tail\" at 3 stair\n"
        "dungeon \"Tail\" levels 2 bones T\n"
        "level \"taillevel\" at 2\n");
    // Without the lost dungeon its branch has nowhere to come from.
    std::vector<uint8_t> bytes = compiled(text);
    // This relies on seed 7 failing the one-percent roll: Tail's only branch lies in Lost and goes
    // with it.
    EXPECT_EQ(build_error(bytes), "find_branch: can't find Tail");

    // With "Tail" reached from the main dungeon instead, dropping "Lost" leaves it in place.
    text = fixture_text("branch \"Lost\" at 3 stair\nbranch \"Tail\" at 4 stair\n",
                        "dungeon \"Lost\" levels 4 chance 1 bones L\n"
                        "level \"lostlevel\" at 2\n"
                        "dungeon \"Tail\" levels 2 bones T\n"
                        "level \"taillevel\" at 2\n");
    bytes = compiled(text);
    int dropped = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        ASSERT_EQ(build_error(bytes), "");
        // A seed where Lost does exist says nothing about dropping and is passed over.
        if (dungeon_named("Lost") >= 0) continue;
        ++dropped;
        // The main dungeon, the four required ones and Tail make six; Tail moves up from index 6
        // to 5.
        EXPECT_EQ(dungeon_count, 6);
        EXPECT_EQ(dungeon_named("Tail"), 5);
        EXPECT_EQ(find_special_level_by_name("lostlevel"), nullptr);
        const special_level_info *tail = find_special_level_by_name("taillevel");
        ASSERT_NE(tail, nullptr);
        EXPECT_EQ(tail->placed.dungeon, 5);
        EXPECT_EQ(tail->placed.level, 2);
        // Ledger numbers stay unbroken: Tail begins where Vlad's Tower ends, with no gap for the
        // four lost levels.
        EXPECT_EQ(dungeons[5].ledger_start, dungeons[4].ledger_start + dungeons[4].level_count);
    }
    // About one roll in a hundred keeps Lost, so 15 of 20 is a loose bound; it mainly ensures that
    // the checks in the loop were really run.
    EXPECT_GE(dropped, 15);
    // Debug mode rolls no chance.
    ASSERT_EQ(build_error(bytes, true), "");
    // With both dungeons kept, Lost has index 5 and Tail index 6, which makes seven.
    EXPECT_EQ(dungeon_named("Lost"), 5);
    EXPECT_EQ(dungeon_count, 7);
}

TEST_F(DungeonDescription, TheDummyLevelLowersTheDepthStart) {
    // One way up from level 1 into level 2 of 3: depth start -1, then -2.
    const char *planes = "dungeon \"Planes\" levels 3 entry 2 bones E\nlevel \"dummy\" at 3\n";
    const char *branch = "branch \"Planes\" at 1 one_way up\n";
    // Level 1 of the main dungeon has depth 1, so the entry level 2 has depth 0 and level 1 of the
    // planes depth -1. A level named dummy moves the start one further, to -2.
    ASSERT_EQ(build_error(compiled(fixture_text(branch, planes))), "");
    EXPECT_EQ(dungeons[dungeon_named("Planes")].depth_start, -2);
    ASSERT_EQ(build_error(compiled(fixture_text(branch, "dungeon \"Planes\" levels 3 entry 2 bones E\n"))), "");
    EXPECT_EQ(dungeons[dungeon_named("Planes")].depth_start, -1);
}

TEST_F(DungeonDescription, ChainedLevelsAndBranchesKeepTheirOffsets) {
    std::string text = fixture_text(
        "level \"anchor\" at 2 range 4\n"
        "level \"follower\" chain \"anchor\" at 2\n"
        "branch \"Side\" chain \"anchor\" at 1 stair\n",
        "dungeon \"Side\" levels 2 bones S\n");
    std::vector<uint8_t> bytes = compiled(text);
    // The anchor falls on 2 to 5, so the follower lands on 4 to 7 and the branch on 3 to 6. The
    // offsets must hold for every draw, hence the many seeds.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        ASSERT_EQ(build_error(bytes), "");
        int anchor = find_special_level_by_name("anchor")->placed.level;
        EXPECT_GE(anchor, 2);
        EXPECT_LE(anchor, 5);
        EXPECT_EQ(find_special_level_by_name("follower")->placed.level, anchor + 2);
        EXPECT_EQ(dgn_entrance("Side")->first.level, anchor + 1);
    }
}

TEST_F(DungeonDescription, BranchesShareAParentLevelOnlyWhenTheyMust) {
    // Two branches over the same two levels take one each; a third finds
    // both taken and shares.
    std::string text = fixture_text(
        "branch \"A\" at 2 range 2 stair\nbranch \"B\" at 2 range 2 stair\nbranch \"C\" at 2 range 2 stair\n",
        "dungeon \"A\" levels 1 bones A\ndungeon \"B\" levels 1 bones B\ndungeon \"C\" levels 1 bones C\n");
    std::vector<uint8_t> bytes = compiled(text);
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        seed_random(seed);
        ASSERT_EQ(build_error(bytes), "");
        int a = dgn_entrance("A")->first.level, b = dgn_entrance("B")->first.level;
        int c = dgn_entrance("C")->first.level;
        // Range 2 from base 2 offers levels 2 and 3. A and B must differ whatever is drawn; C may
        // equal either, so only its range is checked.
        EXPECT_NE(a, b);
        EXPECT_TRUE(a == 2 || a == 3);
        EXPECT_TRUE(b == 2 || b == 3);
        EXPECT_TRUE(c == 2 || c == 3);
    }
}

TEST_F(DungeonDescription, LevelsThatCannotAllBePlacedFail) {
    // Three levels for two places.
    std::string text = fixture_text("level \"one\" at 4 range 2\nlevel \"two\" at 4 range 2\nlevel \"three\" at 5\n");
    // Levels one and two can fall on 4 or 5 and three is fixed on 5, so no order of placing
    // succeeds. The two spaces in the message are part of the expected text.
    EXPECT_EQ(build_error(compiled(text)), "init_dungeon:  couldn't place levels");
}

// Over many games the real description places every landmark inside its
// dungeon, keeps the whole tree numbered below 128, and gives level 1 of the
// main dungeon stairs that lead up out of it.
TEST_F(DungeonDescription, TheRealDescriptionHoldsOverManySeeds) {
    std::vector<uint8_t> bytes = real_description();
    // Set before the builds, because the quest's levels are named after the role's file code, such
    // as Arc-strt below.
    hero_role.file_code = "Arc";
    int bigrooms = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        seed_random(seed);
        ASSERT_EQ(build_error(bytes), "") << seed;
        ASSERT_LE(dungeon_count, max_dungeon_count);
        EXPECT_LT(ledger_count(), 128);
        EXPECT_EQ(std::strcmp(dungeons[0].name, "The Halls of Murk"), 0);

        // A reference to the global set, so it shows the landmarks of the build just made.
        const dungeon_landmark_set &m = dungeon_landmarks;
        // Landmarks expected in every game. The big room is left out because only some games have
        // one; it is counted instead.
        const level_id always[] = {m.oracle,  m.rogue,   m.medusa,   m.castle,   m.valley,  m.wizard1,
                                   m.wizard2, m.wizard3, m.juiblex,  m.orcus,    m.baalz,   m.asmodeus,
                                   m.fakewiz1, m.sanctum, m.earth,   m.water,    m.fire,    m.air,
                                   m.astral,  m.quest_start, m.quest_locate, m.quest_goal, m.knox};
        for (level_id id : always) {
            // These two stop the test before a bad dungeon number is used as an index.
            ASSERT_GE(id.dungeon, 0);
            ASSERT_LT(id.dungeon, dungeon_count);
            EXPECT_GE(id.level, 1) << seed;
            EXPECT_LE(id.level, dungeons[id.dungeon].level_count) << seed;
        }
        // Level 0 marks a landmark that was not placed.
        if (m.bigroom.level) ++bigrooms;
        EXPECT_TRUE(is_bottom_level(m.castle));
        EXPECT_EQ(m.castle.dungeon, 0);
        EXPECT_EQ(m.medusa.dungeon, 0);
        EXPECT_LT(m.medusa.level, m.castle.level);
        EXPECT_EQ(m.wizard2.level, m.wizard1.level + 1);
        EXPECT_EQ(m.wizard3.level, m.wizard1.level + 2);
        EXPECT_TRUE(in_hellish_dungeon(m.valley));
        EXPECT_EQ(m.valley.level, 1);
        // The valley is the first level of its dungeon and lies directly below the castle, the
        // bottom of the main dungeon.
        EXPECT_EQ(level_depth(m.valley), level_depth(m.castle) + 1);
        // Depth 0 and less lies above the main dungeon's first level.
        EXPECT_LE(level_depth(m.astral), 0);
        EXPECT_EQ(dungeon_name(m.tower_dungeon), std::string("Vlad's Tower"));
        EXPECT_EQ(dungeon_name(m.mines_dungeon), std::string("The Gnomish Mines"));
        EXPECT_EQ(dungeon_name(m.quest_dungeon), std::string("The Quest"));
        EXPECT_EQ(dungeon_name(m.dovarod_dungeon), std::string("Dovarod"));
        EXPECT_NE(find_special_level_by_name("Arc-strt"), nullptr);
        EXPECT_NE(find_special_level_by_name("minetn"), nullptr);
        EXPECT_NE(find_special_level_by_name("minend"), nullptr);

        // Every special level lies inside its dungeon, one to a level, and
        // the chain is sorted by dungeon and level.
        const special_level_info *previous = nullptr;
        for (const special_level_info *s = special_levels; s; s = s->next) {
            EXPECT_GE(s->placed.level, 1);
            EXPECT_LE(s->placed.level, dungeons[s->placed.dungeon].level_count);
            if (previous) {
                // Strictly smaller, so two special levels on one level fail here as well as a
                // wrong order.
                bool ordered = previous->placed.dungeon < s->placed.dungeon ||
                               (previous->placed.dungeon == s->placed.dungeon && previous->placed.level < s->placed.level);
                EXPECT_TRUE(ordered) << s->name;
            }
            previous = s;
        }

        // The way up out of level 1, and every branch inside the tree.
        bool way_up = false;
        int previous_key = -1;
        for (const branch_info *b = branches; b; b = b->next) {
            // Keys must rise strictly, which also rules out two branches with the same ends.
            EXPECT_GT(branch_key(b), previous_key);
            previous_key = branch_key(b);
            if (b->first.dungeon == 0 && b->first.level == 1 && b->first_leads_up) way_up = true;
            // Equality is allowed because a floating branch uses dungeon_count as its parent, a
            // number that no dungeon has.
            EXPECT_LE(b->first.dungeon, dungeon_count);
            EXPECT_GE(b->first.level, 1);
            EXPECT_GE(b->second.level, 1);
            EXPECT_LE(b->second.level, dungeons[b->second.dungeon].level_count);
            // For the floating branch there is no dungeon record to compare with.
            if (b->first.dungeon < dungeon_count) {
                EXPECT_LE(b->first.level, dungeons[b->first.dungeon].level_count);
            }
        }
        EXPECT_TRUE(way_up) << seed;
        // The treasury's branch floats until a vault's portal attaches it.
        EXPECT_EQ(dgn_entrance("Fort Ludios")->first.dungeon, dungeon_count);
        // The tune is five notes from A to G, closed by a zero.
        for (int i = 0; i < 5; ++i) {
            EXPECT_GE(level_tune[i], 'A');
            EXPECT_LE(level_tune[i], 'G');
        }
        EXPECT_EQ(level_tune[5], 0);
    }
    // Between a fifth and three fifths of the 300 games: wide enough for chance, narrow enough to
    // notice a room that is there in all games or in none.
    EXPECT_GT(bigrooms, 60);
    EXPECT_LT(bigrooms, 180);
}

// Writes a layout, wipes the globals, reads it back and compares. The saved bytes are then used
// for shortened reads and for a second writing.
TEST_F(DungeonDescription, TheLayoutSurvivesItsSaveSection) {
    ASSERT_EQ(build_error(real_description()), "");
    ledger_flags[1] = ledger_visited;
    ledger_flags[ledger_count()] = ledger_visited | ledger_file_exists;  // the deepest level's
    // Values that differ from the cleared state, here and in the lines around, so that a field
    // left out of the section would show.
    invocation_position = {12, 7};
    dungeons[1].deepest_reached = 3;
    std::vector<uint8_t> saved;
    byte_writer out{&saved};
    write_dungeon_layout(out, true, false);

    const int count = dungeon_count;
    // Copies, since clearing the structure below destroys the originals. The copied branches keep
    // stale next pointers, which are not followed.
    std::vector<dungeon_info> before(dungeons, dungeons + count);
    dungeon_landmark_set landmarks = dungeon_landmarks;
    std::string tune = level_tune;
    std::vector<branch_info> branch_list;
    for (const branch_info *b = branches; b; b = b->next) branch_list.push_back(*b);
    int branch_count = static_cast<int>(branch_list.size());
    // Pins the format's size. It ends with a 4-byte ledger count, one flag byte for each ledger
    // from 0 to the last, and two closing bytes.
    EXPECT_EQ(saved.size(), static_cast<size_t>(4 + 56 * count + 52 + 6 + 4 + 20 * branch_count + 4 +
                                                 ledger_count() + 1 + 2));

    // After this wipe the values checked below can only have come from the bytes read.
    clear_dungeon_structure();
    std::memset(ledger_flags, 0, sizeof ledger_flags);
    invocation_position = {0, 0};
    byte_reader in(saved.data(), saved.size());
    std::string error;
    ASSERT_TRUE(read_dungeon_layout(in, &error)) << error;
    // The reader must take exactly what the writer wrote, or whatever follows in a save would be
    // read from the wrong place.
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_EQ(dungeon_count, count);
    for (int i = 0; i < count; ++i) {
        EXPECT_STREQ(dungeons[i].name, before[i].name);
        EXPECT_STREQ(dungeons[i].prefix, before[i].prefix);
        EXPECT_EQ(dungeons[i].bones_letter, before[i].bones_letter);
        EXPECT_EQ(dungeons[i].flags, before[i].flags);
        EXPECT_EQ(dungeons[i].entry_level, before[i].entry_level);
        EXPECT_EQ(dungeons[i].level_count, before[i].level_count);
        EXPECT_EQ(dungeons[i].deepest_reached, before[i].deepest_reached);
        EXPECT_EQ(dungeons[i].ledger_start, before[i].ledger_start);
        EXPECT_EQ(dungeons[i].depth_start, before[i].depth_start);
    }
    // Compares four bytes in a row starting at tower_dungeon, so it depends on the order and size
    // of the fields that follow it.
    EXPECT_EQ(std::memcmp(&dungeon_landmarks.tower_dungeon, &landmarks.tower_dungeon, 4), 0);
    EXPECT_TRUE(same_level(dungeon_landmarks.castle, landmarks.castle));
    EXPECT_TRUE(same_level(dungeon_landmarks.knox, landmarks.knox));
    EXPECT_TRUE(same_level(dungeon_landmarks.quest_goal, landmarks.quest_goal));
    EXPECT_TRUE(same_level(dungeon_landmarks.astral, landmarks.astral));
    EXPECT_EQ(std::string(level_tune), tune);
    int i = 0;
    for (const branch_info *b = branches; b; b = b->next, ++i) {
        // A list longer than the saved one must stop here, before the vector is read past its end.
        ASSERT_LT(i, branch_count);
        EXPECT_EQ(b->id, branch_list[i].id);
        EXPECT_EQ(b->kind, branch_list[i].kind);
        EXPECT_TRUE(same_level(b->first, branch_list[i].first));
        EXPECT_TRUE(same_level(b->second, branch_list[i].second));
        EXPECT_EQ(b->first_leads_up, branch_list[i].first_leads_up);
    }
    // Catches a list that came back shorter, which the loop alone would accept.
    EXPECT_EQ(i, branch_count);
    EXPECT_EQ(ledger_flags[1], ledger_visited);
    EXPECT_EQ(ledger_flags[ledger_count()], ledger_visited | ledger_file_exists);
    EXPECT_EQ(invocation_position.x, 12);
    EXPECT_EQ(invocation_position.y, 7);

    // Every shorter section is refused and changes nothing.
    for (size_t cut = 0; cut < saved.size(); ++cut) {
        byte_reader part(saved.data(), cut);
        EXPECT_FALSE(read_dungeon_layout(part, &error)) << cut;
        // The layout read in full above must still be standing after each refused read.
        EXPECT_EQ(dungeon_count, count);
    }
    // Release frees the branch list after writing.
    std::vector<uint8_t> again;
    byte_writer w{&again};
    write_dungeon_layout(w, true, true);
    // Equal bytes also show that none of the refused reads above altered anything that the section
    // holds.
    EXPECT_EQ(again, saved);
    EXPECT_EQ(branches, nullptr);
}

// Raises the stored ledger count past what the flag table can hold, and keeps the section long
// enough for that count to be the only trouble.
TEST_F(DungeonDescription, ASaveSectionWithTooManyLedgersIsRefused) {
    ASSERT_EQ(build_error(real_description()), "");
    std::vector<uint8_t> saved;
    byte_writer out{&saved};
    write_dungeon_layout(out, true, false);
    // The ledger count sits 4 + the flag bytes (one per ledger 0..n) + 2 bytes before the end.
    size_t at = saved.size() - 2 - static_cast<size_t>(ledger_count() + 1) - 4;
    // The count is stored low byte first, so 00 02 reads as 2 * 256 = 512; its upper two bytes are
    // already zero, since there are fewer than 128 ledgers.
    saved[at] = 0x00;
    saved[at + 1] = 0x02;  // 512
    saved.resize(at + 4);
    // 512 flags and the two closing bytes, so the read can't fail for want of bytes.
    saved.insert(saved.end(), 514, 0);
    byte_reader in(saved.data(), saved.size());
    std::string error;
    EXPECT_FALSE(read_dungeon_layout(in, &error));
    EXPECT_EQ(error, "level information count larger (512) than allocated size");
}

TEST_F(DungeonDescription, ASaveSectionsLedgerFlagsMustFitItsDungeons) {
    ASSERT_EQ(build_error(real_description()), "");
    std::vector<uint8_t> saved;
    byte_writer out{&saved};
    write_dungeon_layout(out, true, false);
    const int count = dungeon_count;
    // Offset of the first flag, that of ledger 0; the four bytes before it hold the count.
    const size_t flags_at = saved.size() - 2 - static_cast<size_t>(ledger_count() + 1);
    struct damage {
        const char *what;
        std::vector<uint8_t> bytes;
    };
    std::vector<damage> cases;
    // One flag byte fewer (the deepest level's left out) with the count to match.
    std::vector<uint8_t> fewer = saved;
    // The count lies in front of the erased byte, so its offset stays the same for the next line.
    fewer.erase(fewer.begin() + static_cast<long>(flags_at));
    fewer[flags_at - 4] = static_cast<uint8_t>(fewer[flags_at - 4] - 1);
    cases.push_back({"one flag short", fewer});
    std::vector<uint8_t> odd = saved;
    // The flag of ledger 1, given a bit that the reader doesn't know.
    odd[flags_at + 1] = 0x80;
    cases.push_back({"unknown flag bit", odd});
    for (const damage &c : cases) {
        byte_reader in(c.bytes.data(), c.bytes.size());
        std::string error;
        EXPECT_FALSE(read_dungeon_layout(in, &error)) << c.what;
        // The layout built at the start must survive both refusals.
        EXPECT_EQ(dungeon_count, count) << c.what;
    }
}

TEST_F(DungeonDescription, NumberingAndLookups) {
    // A base of -1 counts from the bottom, which places deep on level 10.
    std::string text = fixture_text("level \"deep\" at -1\nbranch \"Side\" at 4 stair\n",
                                    "dungeon \"Side\" levels 5 bones S hellish\nlevel \"inner\" at 2\n");
    ASSERT_EQ(build_error(compiled(text)), "");
    int side = dungeon_named("Side");
    // The ledger numbers below hold only if Side follows directly on the four required dungeons.
    ASSERT_EQ(side, 5);
    // Ledgers: 10 main levels, four one-level dungeons, then Side.
    EXPECT_EQ(ledger_count(), 19);
    EXPECT_EQ(ledger_number({0, 10}), 10);
    EXPECT_EQ(ledger_number({static_cast<int8_t>(side), 1}), 15);
    EXPECT_EQ(ledger_to_dnum(15), side);
    // The main dungeon and the four others take 14 ledgers, so ledger 19 is level 19 - 14 = 5 of
    // Side.
    EXPECT_EQ(ledger_to_level_number(19), 5);
    EXPECT_EQ(ledger_to_dnum(1), 0);
    // Both ends are packed into one number: the parent level 4 in the high part and the ledger 15
    // of Side's first level in the low part, which is 1039. The next line shows that a leading The
    // may be left out.
    EXPECT_EQ(find_branch("Side"), 4 * 256 + 15);
    EXPECT_EQ(find_branch("Gnomish Mines"), 9 * 256 + ledger_number({static_cast<int8_t>(dungeon_named("The Gnomish Mines")), 1}));
    EXPECT_EQ(find_branch("Nowhere"), -1);
    EXPECT_EQ(find_level_branch({0, 4}), dgn_entrance("Side"));
    EXPECT_EQ(find_level_branch({0, 5}), nullptr);
    EXPECT_STREQ(find_special_level({static_cast<int8_t>(side), 2})->name, "inner");
    // Names are matched without regard to case.
    EXPECT_EQ(find_special_level_by_name("DEEP"), find_special_level({0, 10}));

    // Side starts at depth 5: its bottom is depth 9, its invocation level 4.
    level_id bottom = {static_cast<int8_t>(side), 5};
    level_id invocation = {static_cast<int8_t>(side), 4};
    EXPECT_TRUE(is_bottom_level(bottom));
    EXPECT_TRUE(is_invocation_level(invocation));
    // Also one above a bottom, but in the main dungeon, which is not hellish as Side is.
    EXPECT_FALSE(is_invocation_level({0, 9}));
    EXPECT_FALSE(dig_down_allowed(bottom));
    EXPECT_FALSE(dig_down_allowed(invocation));
    EXPECT_TRUE(dig_down_allowed({static_cast<int8_t>(side), 3}));
    // The hard floor is a flag of the current level, so it changes the answer for a level that was
    // allowed just before.
    current_level.level_flags.features |= level_hard_floor;
    EXPECT_FALSE(dig_down_allowed({static_cast<int8_t>(side), 3}));

    // get_level: above the side dungeon walks to the main dungeon; below its bottom gives the bottom.
    hero.level = {static_cast<int8_t>(side), 2};
    level_id out{};
    // Side spans depths 5 to 9. Depth 3 lies above it and becomes main level 3, depth 7 is Side's
    // level 3, and depth 40 is cut to level 5.
    get_level(&out, 3);
    EXPECT_TRUE(same_level(out, level_id{0, 3}));
    get_level(&out, 7);
    EXPECT_TRUE(same_level(out, level_id{static_cast<int8_t>(side), 3}));
    get_level(&out, 40);
    EXPECT_TRUE(same_level(out, bottom));
    // No level has depth 0 here, and the answer is the level where the hero stands.
    get_level(&out, 0);
    EXPECT_TRUE(same_level(out, hero.level));

    // The offset is cut at the dungeon's ends: 2 + 20 gives level 5 and 2 - 20 gives level 1.
    level_at_offset(&out, {static_cast<int8_t>(side), 2}, 20);
    EXPECT_TRUE(same_level(out, bottom));
    level_at_offset(&out, {static_cast<int8_t>(side), 2}, -20);
    EXPECT_EQ(out.level, 1);
    level_at_offset(&out, {static_cast<int8_t>(side), 2}, 0);
    EXPECT_TRUE(same_level(out, level_id{static_cast<int8_t>(side), 2}));

    dungeons[0].deepest_reached = 6;
    dungeons[side].deepest_reached = 4;
    // Main level 6 has depth 6 and Side's level 4 has depth 5 + 3 = 8, so the deeper dungeon
    // counts and not the higher level number.
    EXPECT_EQ(max_depth_visited(false), 8);
    hero.carried_specials |= carry_amulet;
    // With the amulet the deepest depth reached counts, 8; without it the hero's own depth does,
    // level 2 of Side at 5 + 1 = 6.
    EXPECT_EQ(generation_difficulty(), 8);
    hero.carried_specials = 0;
    EXPECT_EQ(generation_difficulty(), 6);
}

TEST_F(DungeonDescription, RisingOutOfLevelOne) {
    std::string text = fixture_text("branch \"Side\" at 4 stair up\n", "dungeon \"Side\" levels 3 entry 1 bones S\n");
    ASSERT_EQ(build_error(compiled(text)), "");
    // Side's first level is the top of its dungeon but not ledger 1, so its answer depends on the
    // branch stairs of the current level.
    level_id side_top = {static_cast<int8_t>(dungeon_named("Side")), 1};
    EXPECT_TRUE(rise_up_allowed(5, 5, {0, 2}));
    EXPECT_FALSE(rise_up_allowed(5, 5, {0, 1}));  // ledger 1: the top of everything
    EXPECT_FALSE(rise_up_allowed(5, 5, side_top));
    branch_stairs = {3, 3, {0, 4}, true, nullptr};
    EXPECT_TRUE(rise_up_allowed(5, 5, side_top));
    // The same stairs leading down give no way up, so the direction matters and not merely their
    // presence.
    branch_stairs.up = false;
    EXPECT_FALSE(rise_up_allowed(5, 5, side_top));
    level_id puzzle = {static_cast<int8_t>(dungeon_landmarks.dovarod_dungeon), 1};
    EXPECT_FALSE(rise_up_allowed(5, 5, {puzzle.dungeon, 2}));
}

// Goes through the conditions one at a time: visited, forgotten, wrong dungeon, debug mode and the
// hero's own dungeon. An answer of 0 means that the name leads nowhere.
TEST_F(DungeonDescription, LevelTeleportNames) {
    ASSERT_EQ(build_error(real_description()), "");
    level_id oracle = dungeon_landmarks.oracle;
    hero.level = {0, 2};
    EXPECT_EQ(level_by_name("oracle"), 0);  // not visited yet
    ledger_flags[ledger_number(oracle)] = ledger_visited;
    // The article and the word level are ignored, as is case.
    EXPECT_EQ(level_by_name("the Oracle level"), level_depth(oracle));
    // The visited bit is still set, so the forgotten bit must outweigh it.
    ledger_flags[ledger_number(oracle)] |= ledger_forgotten;
    EXPECT_EQ(level_by_name("oracle"), 0);
    // Another dungeon's level is refused, except between medusa's and the valley's.
    gflags.debug_mode = true;
    // Debug mode lifts the need for a visit but not the rule about dungeons: the hero is still in
    // the main dungeon.
    EXPECT_EQ(level_by_name("minetn"), 0);
    EXPECT_EQ(level_by_name("valley"), level_depth(dungeon_landmarks.valley));
    hero.level = dungeon_landmarks.valley;
    EXPECT_EQ(level_by_name("castle"), level_depth(dungeon_landmarks.castle));
    // This dungeon's name stands for its first level, the valley.
    EXPECT_EQ(level_by_name("Gehennom"), level_depth(dungeon_landmarks.valley));
    // A dungeon name gives its branch's end in the hero's dungeon.
    const branch_info *tower = dgn_entrance("Vlad's Tower");
    // The word to is not dropped as the article is, so only the bare name on the next line is
    // found.
    EXPECT_EQ(level_by_name("to Vlad's Tower"), 0);
    EXPECT_EQ(level_by_name("Vlad's Tower"), level_depth(tower->first));
    // From inside the tower the branch's end there is the answer.
    hero.level = {dungeon_landmarks.tower_dungeon, 1};
    EXPECT_EQ(level_by_name("hell"), level_depth(tower->second));
    hero.level = {0, 3};
    const branch_info *mines = dgn_entrance("The Gnomish Mines");
    EXPECT_EQ(level_by_name("gnomish mines"), level_depth(mines->first));
    EXPECT_EQ(level_by_name("Fort Ludios"), 0);  // floating: not connected
    EXPECT_EQ(level_by_name("nowhere at all"), 0);
    gflags.debug_mode = false;
    // The same name answered in debug mode; with that off and no level of the mines visited, it
    // gives 0.
    EXPECT_EQ(level_by_name("gnomish mines"), 0);
}

TEST_F(DungeonDescription, BranchKeysKeepTheListSorted) {
    ASSERT_EQ(build_error(compiled(fixture_text(""))), "");
    branch_info b{};
    b.first = {1, 2};
    b.second = {3, 4};
    // The key reads parent dungeon, parent level, side dungeon and side level as digits, the most
    // important first: 35, then 35 * 17 + 3 = 598, then 598 * 33 + 4 = 19738.
    EXPECT_EQ(branch_key(&b), ((1 * 33 + 2) * 17 + 3) * 33 + 4);
    // Moving a branch re-sorts it.
    branch_info *quest = dgn_entrance("The Quest");
    // Changing the level alone leaves the list out of order until insert_branch puts the branch in
    // its new place. The Quest now shares parent level 10 with Vlad's Tower, and its lower dungeon
    // number puts it first: key 5644 before 5743.
    quest->first.level = 10;
    insert_branch(quest, true);
    int previous = -1, count = 0;
    for (const branch_info *x = branches; x; x = x->next, ++count) {
        EXPECT_GT(branch_key(x), previous);
        previous = branch_key(x);
    }
    // Still four, so the moved branch was neither lost nor entered twice.
    EXPECT_EQ(count, 4);
    EXPECT_STREQ(branch_kind_name(branch_portal), "Portal");
    EXPECT_STREQ(branch_kind_name(9), " (unknown)");
}

// The level's alignment wins over the dungeon's, each only when the roll
// against the percentage succeeds; a roll is made only for an alignment
// that exists, and the even choice of three comes last.
TEST_F(DungeonDescription, InducedAlignmentRollsInItsOrder) {
    std::string text = std::string("dungeon \"The Halls of Murk\" levels 10 bones D align lawful\n") +
                       "level \"temple\" at 3 align chaotic\n" + required_branches + required_dungeons +
                       "dungeon \"Plain\" levels 2 bones S\n";
    std::string lines = text;
    // Put in front of the first branch line, it still belongs to the main dungeon.
    lines.insert(lines.find("branch \"The Quest\""), "branch \"Plain\" at 5 stair\n");
    ASSERT_EQ(build_error(compiled(lines)), "");
    // Level 4 has no special level, so the dungeon's lawful alignment is the only one it can take.
    const level_id temple = {0, 3}, lawful_level = {0, 4};
    const level_id plain = {static_cast<int8_t>(dungeon_named("Plain")), 1};
    struct alignment_case {
        level_id where;
        int percent;
        int draws_before_choice;  // rand_below(100) rolls made before the even choice; -1: no choice
        int answer;               // when there is no choice
    };
    const alignment_case cases[] = {
        {temple, 100, -1, alignment_mask_chaotic},
        {lawful_level, 100, -1, alignment_mask_lawful},
        {temple, 0, 2, 0},        // the level's roll fails, then the dungeon's
        {lawful_level, 0, 1, 0},  // no level alignment: only the dungeon's roll
        {plain, 100, 0, 0},       // nothing to roll against
    };
    // At 100 percent a roll must succeed and at 0 it must fail, so the result depends on the seed
    // only in the final choice.
    for (const alignment_case &c : cases) {
        hero.level = c.where;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            seed_random(seed);
            int got = induced_alignment(c.percent);
            if (c.draws_before_choice < 0) {
                EXPECT_EQ(got, c.answer) << int(c.where.dungeon) << "/" << int(c.where.level);
                continue;
            }
            // Seeds again and replays the failed rolls, so the next draw here is the one that made
            // the even choice. A roll too many or too few in the function would put the two out of
            // step.
            seed_random(seed);
            for (int i = 0; i < c.draws_before_choice; ++i) (void)rand_below(100);
            // The draws 0, 1 and 2 stand for these masks in this order.
            const int choices[] = {alignment_mask_chaotic, alignment_mask_neutral, alignment_mask_lawful};
            EXPECT_EQ(got, choices[rand_below(3)]) << int(c.where.dungeon) << "/" << int(c.where.level);
        }
    }
}

// Global, so that the port callback, which captures nothing, can write to it.
std::vector<std::pair<int, int>> kept_in_view;

// Where the hero lands without stairs: the branch stairs, else the first
// room or corridor square without a monster among x = 1..79, y = 0..20
// drawn in that order; a level without one is fatal.
TEST_F(DungeonDescription, ArrivalWithoutStairs) {
    active_port = window_port{};
    active_port.keep_in_view = [](int x, int y) { kept_in_view.push_back({x, y}); };
    kept_in_view.clear();
    // The steed must be moved along with its rider, and the checks below read its position too.
    monster steed{};
    hero.steed = &steed;

    // No up stairs are set yet, so the hero is put on the branch stairs.
    branch_stairs = {12, 4, {1, 1}, false, nullptr};
    put_hero_on_up_stairs();
    EXPECT_EQ(hero.x, 12);
    EXPECT_EQ(hero.y, 4);
    EXPECT_EQ(steed.x, 12);
    EXPECT_EQ(steed.y, 4);
    ASSERT_EQ(kept_in_view.size(), 1u);
    EXPECT_EQ(kept_in_view[0], std::make_pair(12, 4));
    // The branch stairs are still set, so this shows that real up stairs are preferred to them.
    up_stairs = {30, 9, {0, 0}, false, nullptr};
    put_hero_on_up_stairs();
    EXPECT_EQ(hero.x, 30);

    // Removes both stairs, which forces the random search below.
    clear_level_state();
    hero.steed = nullptr;
    // Columns alternate between corridor and room so that both terrains have to be accepted;
    // everything outside the block must be refused.
    for (int x = 20; x <= 60; ++x)
        for (int y = 3; y <= 17; ++y) level_cell(x, y).terrain = (x % 2) ? terrain_room : terrain_corridor;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        seed_random(seed);
        int want_x = 0, want_y = 0;
        while (!want_x) {
            // Column first, then row: in the other order the same seed would give other squares.
            int x = roll_die(79), y = rand_below(21);
            // Draws outside the block are thrown away as pairs, so x and y stay in step with the
            // function's own draws.
            if (x >= 20 && x <= 60 && y >= 3 && y <= 17) want_x = x, want_y = y;
        }
        seed_random(seed);
        put_hero_on_down_stairs();
        EXPECT_EQ(hero.x, want_x) << seed;
        EXPECT_EQ(hero.y, want_y) << seed;
    }

    // With no square left to stand on, the search has to give up.
    clear_level_state();
    // A death test compares its pattern with the standard error of the child process, so the
    // port's text is sent there.
    active_port.raw_text = [](const char *line) { std::fprintf(stderr, "%s\n", line); };
    // The call runs in a child process and any way of ending is accepted; the message is what
    // identifies the failure.
    EXPECT_EXIT(u_on_sstairs(), [](int) { return true; }, "u_on_sstairs: could not relocate player!");
    active_port = window_port{};
}

// The tower's bounds are the exclusion box of the arrival area from above;
// only the tower levels have them, and a missing box is reported.
TEST_F(DungeonDescription, InsideTheTower) {
    ASSERT_EQ(build_error(real_description()), "");
    std::vector<std::string> reported;
    // Static, so that the callback below can use it without a capture.
    static std::vector<std::string> *sink = nullptr;
    sink = &reported;
    active_port = window_port{};
    active_port.raw_text = [](const char *line) { sink->push_back(line); };
    char trouble[] = "/tmp/trox_tower_XXXXXX";
    ASSERT_NE(mkdtemp(trouble), nullptr);
    // Anything written to the trouble area goes into this scratch directory, which is removed at
    // the end. The prefix has to bring its own slash.
    set_area_prefix((std::string(trouble) + "/").c_str(), trouble_area);

    const level_id wizard1 = dungeon_landmarks.wizard1;
    // An empty box makes the first call report; the checks after it need a real one.
    arrival_from_above = {};
    EXPECT_FALSE(inside_tower(40, 10, wizard1));
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported[0], "No boundary for Wizard's Tower?");

    // The last four numbers are the box, columns 30 to 50 and rows 5 to 15. Its corners count as
    // inside, so column 51 is the first one out.
    arrival_from_above = {1, 1, 78, 20, 30, 5, 50, 15};
    EXPECT_TRUE(inside_tower(30, 5, wizard1));
    EXPECT_TRUE(inside_tower(50, 15, dungeon_landmarks.wizard3));
    EXPECT_FALSE(inside_tower(51, 10, wizard1));
    // The square lies within the box, but the castle is not a tower level.
    EXPECT_FALSE(inside_tower(40, 10, dungeon_landmarks.castle));
    // Rising out of the tower's first level is refused inside it only.
    EXPECT_FALSE(rise_up_allowed(40, 10, wizard1));
    EXPECT_TRUE(rise_up_allowed(60, 10, wizard1));

    clear_area_prefix(trouble_area);
    std::filesystem::remove_all(trouble);
    active_port = window_port{};
}

// Filled by the port callbacks below, which capture nothing. The calls only append, so both are
// emptied before they are read again.
std::vector<std::string> overview_lines;
std::vector<char> overview_letters;

TEST_F(DungeonDescription, OverviewListingAndTeleportMenu) {
    std::string text = fixture_text("level \"oracle\" at 3\nlevel \"castle\" at -1\nbranch \"Side\" at 3 stair\n",
                                    "dungeon \"Side\" levels 3 entry 2 bones S\nlevel \"inner\" at 3\n");
    ASSERT_EQ(build_error(compiled(text)), "");
    // The build draws a tune at random; a fixed one makes the expected listing exact.
    std::snprintf(level_tune, sizeof level_tune, "ABCDE");
    active_port = window_port{};
    active_port.open_window = [](int) { return 9; };
    active_port.menu_reset = [](int) {};
    active_port.write_text = [](int, int, const char *line) { overview_lines.push_back(line); };
    active_port.show_window = [](int, bool) {};
    active_port.close_window = [](int) {};
    active_port.menu_append_item = [](int, int, const menu_id *, char letter, char, int, const char *line, bool) {
        overview_lines.push_back(line);
        overview_letters.push_back(letter);
    };
    // The mark tells the prompt apart from the menu's items, which go into the same list.
    active_port.menu_finish = [](int, const char *prompt) { overview_lines.push_back(std::string("? ") + prompt); };
    // The second item is chosen.
    active_port.menu_run_pager = [](int, int, menu_pick **picks) {
        *picks = static_cast<menu_pick *>(std::malloc(sizeof(menu_pick)));
        (*picks)[0] = {2, -1};
        // The number of items chosen.
        return 1;
    };

    overview_lines.clear();
    // A plain listing chooses nothing, so it needs no places for an answer and returns 0.
    EXPECT_EQ(show_dungeon_overview(false, nullptr, nullptr), 0);
    // Dungeons come in index order, and at the same depth a branch comes before a special level.
    // The numbers are depths: the portal keeps 7, the stairs up from 8 give 7, and the stairs down
    // from 9 and 10 give 10 and 11. Side is entered at depth 4 on its level 2, so it spans 3 to 5
    // and inner, on its level 3, lies at 5.
    const std::vector<std::string> listing = {
        "The Halls of Murk: levels 1 to 10",
        "   Stair to Side: 3",
        "   oracle: 3",
        "   Portal to The Quest: 7",
        "   Stair to Dovarod: 8",
        "   Stair to The Gnomish Mines: 9",
        "   Stair to Vlad's Tower: 10",
        "   castle: 10 (tune ABCDE)",
        "The Quest: level 7",
        "Dovarod: level 7",
        "The Gnomish Mines: level 10",
        "Vlad's Tower: level 11",
        "Side: levels 3 to 5, entrance on 4",
        "   inner: 5",
    };
    EXPECT_EQ(overview_lines, listing);

    overview_lines.clear();
    overview_letters.clear();
    int dungeon = -1, level = -1;
    // The return value is the depth of the chosen place, while the two outputs take its dungeon
    // and level.
    EXPECT_EQ(show_dungeon_overview(true, &dungeon, &level), 3);
    EXPECT_EQ(overview_lines.back(), "? Level teleport to where:");
    EXPECT_EQ(overview_letters[0], 0);    // the dungeon's heading
    EXPECT_EQ(overview_letters[1], 'a');  // the branch to Side
    EXPECT_EQ(overview_letters[2], 'b');  // the oracle: chosen
    EXPECT_EQ(dungeon, 0);
    // Item 2 is the second one that has a letter; the heading above takes no number.
    EXPECT_EQ(level, 3);
    active_port = window_port{};
}

}  // namespace
