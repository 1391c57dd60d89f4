// Bones levels: when a dying hero's level may be kept, what the kept level
// holds, and what a later game that loads it finds; a damaged or mismatched
// file is thrown away and the level built as any other.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/bones_load.h"
#include "core/bytes.h"
#include "core/file_areas.h"
#include "core/game.h"
#include "core/options.h"
#include "core/version.h"
#include "display/glyphs.h"
#include "dungeon/level_creation.h"
#include "objects/artifacts.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "storage/bones.h"
#include "storage/save_io.h"
#include "tests/dungeon/level_creation_fixture.h"
#include "tests/fuzz/bones_fuzz_one.h"
#include "tests/support/fuzz_corpus.h"

namespace {

namespace fs = std::filesystem;

// The prompt callback installed in SetUp is a lambda without captures, so it needs a list it can
// reach without the fixture. The list lives as long as the program, which is why SetUp empties it
// for each test.
std::vector<std::string> &answers_asked() {
    static std::vector<std::string> asked;
    return asked;
}

// The usual path through a test is stand_on_level, then savebones, then load_with_some_seed
// standing in for a later game. All of it works on global game state, so a test that plays the
// later game must itself reset whatever that game should not inherit, such as fruits, gold and
// artifact flags.
class Bones : public LevelCreation {
protected:
    fs::path dir;
    int quince_number = 0;  // this game's number for the fruit

    void SetUp() override {
        LevelCreation::SetUp();
        dir = fs::current_path() / "bones";
        fs::create_directories(dir);
        // All three areas share one folder, so a test can look there for the bones file, for its
        // temporary and for the panic log. The slash is added by hand because the path string ends
        // without one.
        for (int area : {bones_area, trouble_area, lock_area}) set_area_prefix((dir.string() + "/").c_str(), area);
        // The temporary file takes its name from this one: the tests look for 1000Tester.bn, with
        // the ending replaced.
        std::snprintf(lock_name, sizeof lock_name, "%s", "1000Tester.0");
        std::snprintf(player_name, sizeof player_name, "%s", "Tester");
        answers_asked().clear();
        // Every question is answered yes, so a prompt cannot stall or refuse a save.
        active_port.query_answer_key = [](const char *prompt, const char *, int) {
            answers_asked().push_back(prompt);
            return static_cast<int>('y');
        };
        hero.hp = hero.hp_max = 30;
        hero.experience_level = 6;
        // With -1 the hero leaves a ghost and the possessions lie on the floor. Later tests set -2
        // for a statue and -3 for a ghost without a corpse.
        hero.grave_arise_kind = -1;
        // The name is passed in a writable array of the full fruit name size, not as a string
        // literal.
        char fruit[fruit_name_size] = "quince";
        quince_number = add_fruit_name(fruit);
    }
    void TearDown() override {
        // The fruit list and lock_name are globals that outlive the fixture, so they are undone
        // here before the base class takes down its own part.
        free_fruit_list();
        lock_name[0] = '\0';
        LevelCreation::TearDown();
    }

    // Covers the main dungeon only: level 5 gives bonD0.5 in the test folder.
    fs::path bones_path(int level) const { return dir / ("bonD0." + std::to_string(level)); }

    // A level of the main dungeon with the hero standing on a floor square.
    void stand_on_level(int level, uint32_t seed) {
        // hero.x also serves as the stop flag of the scan below: zero means not yet placed, which
        // is why columns start at 1. The break leaves only the inner loop, and the outer condition
        // then ends the search. If hero.x is already nonzero here, the hero stays at that place.
        make_level(level, seed);
        for (int x = 1; x < map_columns && !hero.x; ++x)
            for (int y = 0; y < map_rows; ++y)
                if (level_cell(x, y).terrain == terrain_room && !monster_grid[x][y] && !trap_at_spot(x, y)) {
                    hero.x = static_cast<int8_t>(x);
                    hero.y = static_cast<int8_t>(y);
                    break;
                }
        // A fatal assertion in a helper returns from the helper only; the calling test runs on
        // with the failure recorded.
        ASSERT_GT(hero.x, 0);
    }
    // The name's length counts its closing zero byte, so "Edgewise" takes 9 bytes. Both
    // resize_object_record and addinv hand back the object to go on with, so callers must use the
    // returned pointer and not an earlier one.
    object *carry(int kind, const char *name = nullptr) {
        object *o = make_object(kind, false, false);
        if (name) o = resize_object_record(o, o->data_length, object_data(o), static_cast<int>(std::strlen(name)) + 1, name);
        return addinv(o);
    }
    // A later game's level creation that finds the file: the one draw in
    // three that looks for bones is made to come up.
    bool load_with_some_seed() {
        // Tries seeds 1 to 49 until load_bones takes the file. False has two meanings: the file
        // was refused and is gone, or no seed made the draw come up and it is still there. A test
        // that expects a refusal must therefore also check that the file is gone.
        free_level_contents();
        for (uint32_t seed = 1; seed < 50; ++seed) {
            seed_random(seed);
            // Looked at before each try, so that once a refused file has been deleted the search
            // ends instead of running through the remaining seeds.
            if (!fs::exists(bones_path(hero.level.level))) return false;
            if (load_bones()) return true;
        }
        return false;
    }
    // Monsters without hit points can still be on the list, so only those with some left are
    // counted.
    static int count_monsters_of(int kind) {
        int n = 0;
        for (monster *m = fmon; m; m = m->next)
            if (m->hit_points > 0 && monsndx(m->kind) == kind) ++n;
        return n;
    }
    // Returns the first match on the floor list, or null. Objects inside a container are not on
    // this list and have to be reached through its contents.
    static object *floor_object_of(int kind) {
        for (object *o = fobj; o; o = o->next)
            if (o->kind == kind) return o;
        return nullptr;
    }
};

TEST_F(Bones, ShallowLevelsNeverKeepBonesAndDeeperOnesTwoTimesInThree) {
    set_up_single_dungeon(25);
    struct row {
        int level;
        bool debug;
        // The bounds leave 100 either side of the expected count: 2 in 3 of 3000 is 2000, and 3 in
        // 4 is 2250. That is about four standard deviations, so chance alone should hardly ever
        // fail the test.
        int lowest, highest;  // kept out of 3000
    } rows[] = {
        {3, false, 0, 0},
        {3, true, 3000, 3000},
        {8, false, 1900, 2100},
        {12, false, 2150, 2350},  // depth 12: 3 in 4
    };
    for (const row &r : rows) {
        hero.level = {0, static_cast<int8_t>(r.level)};
        gflags.debug_mode = r.debug;
        int kept = 0;
        for (int i = 0; i < 3000; ++i) kept += can_make_bones();
        EXPECT_GE(kept, r.lowest) << "level " << r.level;
        EXPECT_LE(kept, r.highest) << "level " << r.level;
    }
    // In debug mode the 3000 tries above all succeeded, even on level 3. With it on, neither depth
    // nor the draw can be the cause of a refusal, so each one below comes from the single
    // condition being tested.
    gflags.debug_mode = true;
    hero.level = {0, 8};
    hero.state_bits |= state_engulfed;
    EXPECT_FALSE(can_make_bones()) << "engulfed";
    // Each condition is taken back before the next is set, or the later refusals would prove
    // nothing.
    hero.state_bits = 0;
    gflags.explore_mode = true;
    EXPECT_FALSE(can_make_bones()) << "explore mode";
    gflags.explore_mode = false;
    // The dungeon was set up with 25 levels, so level 25 is its last.
    hero.level = {0, 25};
    EXPECT_FALSE(can_make_bones()) << "the bottom level";
}

TEST_F(Bones, TheGhostKeepsThePossessionsStrippedOfNamesAndKnowledge) {
    stand_on_level(5, 11);
    int x = hero.x, y = hero.y;
    object *sword = carry(kind_long_sword, "Edgewise");
    // Set so that finding them false after the load shows they were cleared, and not that they had
    // never been set.
    sword->known = sword->blessing_known = true;
    carry(kind_amulet_of_vadova);
    object *mold = carry(kind_slime_mold);
    // A slime mold keeps the number of its fruit in the enchantment field. That number means
    // something only within one game's fruit list, so the load has to translate it.
    mold->enchantment = static_cast<int8_t>(quince_number);
    hero.gold = 123;
    level_trap *hole = create_trap_at(x + 1 < map_columns ? x + 1 : x - 1, y, trap_hole);
    level_trap *pit = nullptr;
    // The place is copied into plain integers because savebones frees the level, and the trap
    // pointers must not be followed after that. The second hole goes in the same column as the
    // first, one row down, or one row up near the bottom edge.
    int hidden_x = hole->x, hidden_y = y + 1 < map_rows - 1 ? y + 1 : y - 1;
    level_trap *hidden_hole = create_trap_at(hidden_x, hidden_y, trap_hole);
    ASSERT_NE(hidden_hole, nullptr);
    // All traps are marked seen and then one hole is unmarked, which gives the three cases checked
    // after the load: a seen hole, an unseen hole, and a seen trap of another kind.
    for (level_trap *t = current_level.traps; t; t = t->next) {
        t->seen = true;
        if (t != hole && t != hidden_hole) pit = t;
    }
    hidden_hole->seen = false;
    savebones(nullptr);
    ASSERT_TRUE(fs::exists(bones_path(5)));
    EXPECT_FALSE(fs::exists(dir / "1000Tester.bn")) << "the temporary is renamed";
    EXPECT_EQ(fmon, nullptr) << "the level is freed as it is written";

    // A later game with fruits of its own: its quince has another number.
    free_fruit_list();
    // Apple is added first so that quince gets a different number from the one stored in the file.
    // Had the numbers agreed, a load that failed to translate them would still pass.
    char apple[fruit_name_size] = "apple", quince[fruit_name_size] = "quince";
    add_fruit_name(apple);
    int quince_here = add_fruit_name(quince);
    // Raised so that an id given out during the load can be told from one that came with the file.
    gflags.next_id = 5000;
    invent = nullptr;
    hero.gold = 0;
    ASSERT_TRUE(load_with_some_seed());
    EXPECT_FALSE(fs::exists(bones_path(5))) << "a loaded file is deleted";

    // The ghost must stand on the very square where the hero died, and its level 6 and 30 hit
    // points are the hero's own from SetUp.
    monster *ghost = monster_grid[x][y];
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(monsndx(ghost->kind), mk_ghost);
    ASSERT_NE(monster_own_name(ghost), nullptr);
    EXPECT_STREQ(monster_own_name(ghost), "Tester");
    EXPECT_TRUE(ghost->asleep);
    EXPECT_EQ(ghost->level, 6);
    EXPECT_EQ(ghost->max_hit_points, 30);
    EXPECT_GE(ghost->id, 5000u) << "an id of the loading game";

    object *blade = floor_object_of(kind_long_sword);
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(object_own_name(blade), nullptr);
    EXPECT_FALSE(blade->known);
    EXPECT_FALSE(blade->blessing_known);
    // An inventory letter belongs to the dead hero's pack, so it must not stay on an object lying
    // on the floor.
    EXPECT_EQ(blade->letter, 0);
    object *amulet = floor_object_of(kind_fake_amulet);
    ASSERT_NE(amulet, nullptr) << "the Amulet becomes the imitation";
    EXPECT_TRUE(amulet->cursed);
    EXPECT_EQ(floor_object_of(kind_amulet_of_vadova), nullptr);
    object *fruit = floor_object_of(kind_slime_mold);
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(fruit->enchantment, quince_here) << "this game's number for the same fruit";
    // This takes the first gold on the floor list, so the hero's 123 must come ahead of any gold
    // the level made for itself. Another seed could upset that.
    object *gold = floor_object_of(kind_gold_piece);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->quantity, 123);
    EXPECT_EQ(gold->x, x);

    for (level_trap *t = current_level.traps; t; t = t->next) {
        if (t->x == hidden_x && t->y == hidden_y) EXPECT_FALSE(t->seen) << "a hole never seen is not shown";
        else if (t->kind == trap_hole) EXPECT_TRUE(t->seen) << "holes stay seen";
        else EXPECT_FALSE(t->seen) << "trap kind " << t->kind;
    }
    (void)pit;
    // What the dead hero had seen of the map must be forgotten: every square is remembered as
    // blank stone.
    for (int cx = 0; cx < map_columns; ++cx)
        for (int cy = 0; cy < map_rows; ++cy)
            ASSERT_EQ(level_cell(cx, cy).remembered, glyph_cmap_base + symbol_stone) << cx << "," << cy;
}

// A bones level is read as any level is: each trap in front of those read
// before, so its traps come back in the reverse of the order they were left in.
TEST_F(Bones, TheTrapsOfABonesLevelComeBackInReverseOrder) {
    stand_on_level(5, 12);
    // Places a bear trap, a squeaky board and another bear trap. create_trap_at comes last in the
    // condition, so it is called only for a suitable square, and a null result just moves the
    // search on. The extra step of 2 keeps the traps at least three columns apart.
    for (int x = 2, made = 0; x < map_columns - 1 && made < 3; ++x)
        for (int y = 1; y < map_rows - 1 && made < 3; ++y)
            if (level_cell(x, y).terrain == terrain_room && !trap_at_spot(x, y) && !monster_grid[x][y] &&
                (x != hero.x || y != hero.y) && create_trap_at(x, y, made % 2 ? trap_squeaky_board : trap_bear)) {
                ++made;
                x += 2;
                break;
            }
    // Copied by value, since the trap list is freed when the level is saved. The level may have
    // traps of its own, hence at least three and not exactly three. The places matter as much as
    // the kinds, because bear, squeaky, bear reads the same both ways.
    std::vector<std::array<int, 3>> left;
    for (const level_trap *t = current_level.traps; t; t = t->next) left.push_back({t->x, t->y, t->kind});
    ASSERT_GE(left.size(), 3u);
    savebones(nullptr);
    ASSERT_TRUE(load_with_some_seed());
    std::vector<std::array<int, 3>> found;
    for (const level_trap *t = current_level.traps; t; t = t->next) found.push_back({t->x, t->y, t->kind});
    const std::vector<std::array<int, 3>> reversed(left.rbegin(), left.rend());
    EXPECT_EQ(found, reversed);
}

TEST_F(Bones, AStonedHeroLeavesAStatueHoldingEverythingAndABurnedOneOnlyAGhost) {
    stand_on_level(6, 12);
    int monsters_before = 0;
    for (monster *m = fmon; m; m = m->next) monsters_before += m->hit_points > 0;
    carry(kind_long_sword);
    hero.gold = 40;
    hero.grave_arise_kind = -2;
    int x = hero.x, y = hero.y;
    savebones(nullptr);
    ASSERT_TRUE(load_with_some_seed());
    object *statue = nullptr;
    // The pile on one square is linked by nexthere, while the objects inside the statue are linked
    // by next.
    for (object *o = object_piles[x][y]; o; o = o->nexthere)
        if (o->kind == kind_statue) statue = o;
    ASSERT_NE(statue, nullptr);
    int swords = 0, coins = 0;
    for (object *o = statue->contents; o; o = o->next) {
        swords += o->kind == kind_long_sword;
        // Coins are one object with a quantity, so the amounts are added up and not the objects.
        if (o->kind == kind_gold_piece) coins += o->quantity;
    }
    EXPECT_EQ(swords, 1);
    EXPECT_EQ(coins, 40);
    EXPECT_EQ(count_monsters_of(mk_ghost), 0) << "no monster for a statue";

    stand_on_level(7, 13);
    hero.grave_arise_kind = -3;
    savebones(nullptr);
    ASSERT_TRUE(load_with_some_seed());
    EXPECT_EQ(count_monsters_of(mk_ghost), 1);
    EXPECT_EQ(floor_object_of(kind_corpse), nullptr);
}

// The hero carries two artifacts and the loading game already has one of them. That one must lose
// both its artifact number and its name, while the other stays an artifact and is marked as made.
TEST_F(Bones, AnArtifactTheLoadingGameHasIsOrdinaryAndAnotherComesIntoBeing) {
    stand_on_level(5, 14);
    const int first = art_sting, second = art_fire_brand;
    for (int a : {first, second}) {
        object *o = make_object(artifacts[a].kind, false, false);
        const char *name = artifacts[a].name;
        o = resize_object_record(o, o->data_length, object_data(o), static_cast<int>(std::strlen(name)) + 1, name);
        set_artifact_by_name(o, name, true);
        addinv(o);
    }
    savebones(nullptr);

    // The flags are global and were set while the hero's artifacts were made. They are cleared to
    // give the later game a fresh start before one is set again.
    std::memset(artifact_made_flags, 0, sizeof artifact_made_flags);
    artifact_made_flags[first] = 1;  // the loading game has made this one
    ASSERT_TRUE(load_with_some_seed());
    int ordinary = 0, artifact = 0;
    for (object *o = fobj; o; o = o->next) {
        // Unnamed ordinary weapons of these two kinds would be counted as well, so the test
        // depends on seed 14 leaving none of them on the floor.
        if (o->kind != artifacts[first].kind && o->kind != artifacts[second].kind) continue;
        if (o->artifact == second) ++artifact;
        else if (!o->artifact && !object_own_name(o)) ++ordinary;
    }
    EXPECT_EQ(ordinary, 1);
    EXPECT_EQ(artifact, 1);
    EXPECT_EQ(artifact_made_flags[second], 1) << "now it exists in this game";
}

// Every way a file can be wrong ends in an ordinary level, the game going
// on and the file gone.
// A level of a later dungeon is named by that dungeon's letter and its own
// level number, not by its place in the numbering of all levels.
TEST_F(Bones, ALevelOfAnotherDungeonIsNamedByItsDungeonAndItsOwnNumber) {
    set_up_single_dungeon(25);
    dungeon_count = 2;
    dungeons[1] = dungeon_info{};
    dungeons[1].bones_letter = 'M';
    dungeons[1].level_count = 8;
    // Dungeon 1 begins after ledger number 25, so its own level number is the ledger number less
    // 25: 26 is level 1 and 29 is level 4. Ledger 25 still belongs to the first dungeon, which
    // makes 25 and 26 the pair that tests the boundary.
    dungeons[1].ledger_start = 25;
    struct {
        int ledger;
        const char *name, *id;
    } rows[] = {{5, "bonD0.5", "D0.5"}, {25, "bonD0.25", "D0.25"}, {26, "bonM0.1", "M0.1"}, {29, "bonM0.4", "M0.4"}};
    for (const auto &r : rows) {
        char name[32];
        const char *id = nullptr;
        // The returned file name is the id with bon in front of it, and the id alone comes back
        // through the last argument.
        EXPECT_STREQ(bones_file_name(name, sizeof name, r.ledger, &id), r.name) << r.ledger;
        EXPECT_STREQ(id, r.id) << r.ledger;
    }
}

// The draw that looks for bones comes first: every level built makes it,
// whether or not a file waits, and a failed draw leaves a waiting file alone.
TEST_F(Bones, TheOneDrawInThreeComesBeforeTheFileIsLookedFor) {
    stand_on_level(5, 15);
    ASSERT_FALSE(fs::exists(bones_path(5)));
    // Compares the state of the random generator through its next number. If load_bones draws
    // exactly one number below 3, both ways give the same result, and a range of a million makes a
    // chance match unlikely.
    auto next_after = [](bool call_load) {
        seed_random(77);
        if (call_load) EXPECT_FALSE(load_bones());
        else rand_below(3);
        return rand_below(1000000);
    };
    EXPECT_EQ(next_after(true), next_after(false)) << "no file: the draw is still made";

    gflags.explore_mode = true;
    seed_random(77);
    int untouched = rand_below(1000000);
    seed_random(77);
    EXPECT_FALSE(load_bones());
    EXPECT_EQ(rand_below(1000000), untouched) << "explore mode looks for nothing";
    gflags.explore_mode = false;

    carry(kind_long_sword);
    savebones(nullptr);
    ASSERT_TRUE(fs::exists(bones_path(5)));
    free_level_contents();
    // Zero is the draw that looks for bones, so this finds a seed whose first draw is anything
    // else. Trying the seed uses up that draw, so the generator is seeded again before load_bones.
    uint32_t failing = 1;
    for (;; ++failing) {
        seed_random(failing);
        if (rand_below(3)) break;
    }
    seed_random(failing);
    EXPECT_FALSE(load_bones());
    EXPECT_TRUE(fs::exists(bones_path(5))) << "a failed draw keeps the file for a later game";
    EXPECT_TRUE(load_with_some_seed());
    EXPECT_FALSE(fs::exists(bones_path(5)));
}

TEST_F(Bones, ADamagedOrMismatchedFileIsDiscardedAndTheLevelBuiltAsAnyOther) {
    stand_on_level(5, 15);
    carry(kind_long_sword);
    savebones(nullptr);
    std::ifstream in(bones_path(5), std::ios::binary);
    const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(good.size(), 64u);

    // Builds a file that differs from the good one only in its level id. The version record is
    // copied as it stands; the rest is decoded, its leading id replaced, and coded again. The id
    // is stored as a length byte that counts the closing zero, then the text: for D0.5 the length
    // is 5, so the level data starts at byte 6.
    auto with_id = [&](const char *id) {
        std::vector<uint8_t> plain;
        std::string why;
        EXPECT_TRUE(zero_run_decode(good.data() + version_record_size, good.size() - version_record_size,
                                    decoded_file_limit, &plain, &why));
        size_t rest = 1 + plain[0];
        std::vector<uint8_t> head;
        byte_writer out{&head};
        out.put_u8(static_cast<uint8_t>(std::strlen(id) + 1));
        out.put_bytes(id, std::strlen(id) + 1);
        out.put_bytes(plain.data() + rest, plain.size() - rest);
        std::vector<uint8_t> file(good.begin(), good.begin() + version_record_size);
        append_coded_section(head, file);
        return file;
    };
    struct row {
        const char *what;
        std::vector<uint8_t> bytes;
        const char *message;  // shown outside debug mode, or none
    } rows[] = {
        {"a bad version record", [&] { auto b = good; b[0] ^= 0x5a; return b; }(),
         "Discarding unuseable bones; no need to panic..."},
        {"cut after the version record", std::vector<uint8_t>(good.begin(), good.begin() + version_record_size + 3),
         nullptr},
        {"cut in the level", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         nullptr},
        {"another level's id", with_id("D0.6"), nullptr},
        {"an id longer than any", with_id("D0.5xxxxxxxxxxxxxxxxxxxxxxxxxxxx"), nullptr},
        {"flipped bytes", [&] {
             auto b = good;
             // Damage starts 40 bytes past the version record, which stays whole, so the file
             // passes that check and goes wrong further in.
             for (size_t i = version_record_size + 40; i < b.size(); i += 37) b[i] ^= 0xff;
             return b;
         }(), nullptr},
    };
    for (const row &r : rows) {
        // The file is written anew for each row because the load before it deleted the last one.
        // The stream is a temporary that closes at the end of this statement, so all bytes are on
        // disk before the load starts.
        std::ofstream(bones_path(5), std::ios::binary)
            .write(reinterpret_cast<const char *>(r.bytes.data()), static_cast<std::streamsize>(r.bytes.size()));
        level_messages().clear();
        bool loaded = load_with_some_seed();
        EXPECT_FALSE(loaded) << r.what;
        EXPECT_FALSE(fs::exists(bones_path(5))) << r.what << ": the file is deleted";
        EXPECT_EQ(fmon, nullptr) << r.what << ": nothing of it is kept";
        EXPECT_EQ(fobj, nullptr) << r.what;
        // The loading flag has to be down again after a refusal, since an ordinary level is built
        // straight afterwards.
        EXPECT_FALSE(bones_loading()) << r.what;
        if (r.message) {
            bool shown = false;
            for (const std::string &line : level_messages()) shown |= line == r.message;
            EXPECT_TRUE(shown) << r.what;
        }
        // The level is then built as any other.
        create_level();
        EXPECT_NE(room_count, 0) << r.what;
    }
}

TEST_F(Bones, AnExistingFileIsKeptAndAFileThatCannotBeWrittenLeavesNone) {
    stand_on_level(5, 16);
    savebones(nullptr);
    ASSERT_TRUE(fs::exists(bones_path(5)));
    // An unchanged write time shows that the second save did not replace the first file.
    const auto first = fs::last_write_time(bones_path(5));
    stand_on_level(5, 17);
    savebones(nullptr);
    EXPECT_EQ(fs::last_write_time(bones_path(5)), first) << "outside debug mode the old file stays";

    // A bones folder that is not there: no file, and the failure is logged.
    fs::remove(bones_path(5));
    // Only the bones area is moved to the absent folder. The trouble area still points at the test
    // folder, where the log is read below.
    set_area_prefix((dir.string() + "/missing/").c_str(), bones_area);
    stand_on_level(5, 18);
    savebones(nullptr);
    set_area_prefix((dir.string() + "/").c_str(), bones_area);
    EXPECT_FALSE(fs::exists(bones_path(5)));
    std::ifstream log(dir / "paniclog");
    std::string logged((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(logged.find("savebones"), std::string::npos) << logged;
    EXPECT_FALSE(fs::exists(dir / "1000Tester.bn"));
}

// The fuzz entry as an ordinary test: its corpus, then a real bones file cut
// at many lengths and with flipped bytes; whatever the bytes, the file goes
// and nothing of a refused one stays.
TEST_F(Bones, EveryCorpusFileAndEveryCutOrFlippedFileComesOutSound) {
    stand_on_level(5, 19);
    carry(kind_long_sword, "Edgewise");
    hero.gold = 9;
    savebones(nullptr);
    // The bytes are read at once, because a load deletes the file.
    const std::vector<uint8_t> whole = read_file_bytes(bones_path(5));
    ASSERT_FALSE(whole.empty());
    if (const char *folder = std::getenv("TROX_WRITE_BONES_CORPUS")) {
        // Run once by hand to remake the corpus: TROX_WRITE_BONES_CORPUS=tests/fuzz/corpus.
        auto put = [&](const std::string &name, const std::vector<uint8_t> &bytes) {
            std::ofstream(std::string(folder) + "/bones/" + name, std::ios::binary)
                .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        };
        // The start of a corpus file's name decides what the loop below expects of it: good_ files
        // must load and damaged_ files must be refused. Files with any other name need only come
        // out sound.
        put("good_level_five", whole);
        put("damaged_cut_in_half", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
    }
    free_level_contents();
    std::vector<std::filesystem::path> files = fuzz_corpus_files("bones");
    ASSERT_FALSE(files.empty()) << "the corpus folder is missing";
    for (const auto &file : files) {
        std::vector<uint8_t> bytes = read_file_bytes(file);
        bool taken = false;
        // The return value says whether everything was left in order, and taken says separately
        // whether the level was accepted. A refused file can therefore still be a success.
        EXPECT_TRUE(bones_fuzz_one(bytes.data(), bytes.size(), &taken)) << file;
        std::string name = file.filename().string();
        if (name.rfind("good_", 0) == 0) {
            EXPECT_TRUE(taken) << file;
        } else if (name.rfind("damaged_", 0) == 0) {
            EXPECT_FALSE(taken) << file;
        }
    }
    bool taken = false;
    ASSERT_TRUE(bones_fuzz_one(whole.data(), whole.size(), &taken));
    EXPECT_TRUE(taken);
    // The step gives at most 60 cuts: a file of 6000 bytes is cut at 0, 101, 202 and so on to
    // 5959. The full length is never reached, so every cut must be refused, the empty file
    // included.
    for (size_t cut = 0; cut < whole.size(); cut += whole.size() / 60 + 1) {
        EXPECT_TRUE(bones_fuzz_one(whole.data(), cut, &taken)) << "cut at " << cut;
        EXPECT_FALSE(taken) << "cut at " << cut;
    }
    // Each round damages one byte of a fresh copy, at most 80 places in all. Whether the level was
    // taken is not checked, because one changed byte may still leave a level that can be loaded.
    for (size_t at = 0; at < whole.size(); at += whole.size() / 80 + 1) {
        std::vector<uint8_t> flipped = whole;
        flipped[at] ^= 0xA5;
        EXPECT_TRUE(bones_fuzz_one(flipped.data(), flipped.size(), &taken)) << "flipped at " << at;
    }
}

}  // namespace
