// The game-state manifest on a real game: the fixed whole game of several
// hundred turns is played in this process on the headless backend; then both
// sections are written to memory, everything is reset through the manifest,
// read back and written again. A piece of state that a row forgets to write,
// to read or to reset shows as a difference between the two outputs.

#include "storage/game_state.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/options.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "frontend/shell.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "platform/headless/headless.h"
#include "storage/save_game.h"
#include "storage/save_io.h"
#include "tests/support/fresh_game.h"
#include "tests/support/in_process_game.h"
#include "tests/support/long_play_script.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> saved_state() {
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    write_level_section(out, ledger_number(hero.level), section_write);
    write_game_state(out, section_write);
    return bytes;
}

// Resets the whole game and reads both sections back from bytes.
testing::AssertionResult restore_state(const std::vector<uint8_t> &bytes) {
    reset_whole_game();
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    if (!read_level_section(in, nullptr, nullptr, &error) || !read_game_state(in, &error))
        return testing::AssertionFailure() << error;
    if (in.remaining() != 0) return testing::AssertionFailure() << in.remaining() << " bytes left over";
    return testing::AssertionSuccess();
}

// The saved bytes of both sections, one piece per row in save order, the
// level section's head (process id and ledger) first; joined, the pieces
// are saved_state().
struct row_piece {
    std::string name;
    std::vector<uint8_t> bytes;
};
std::vector<row_piece> saved_rows() {
    std::vector<row_piece> pieces;
    const std::vector<uint8_t> level = [] {
        std::vector<uint8_t> bytes;
        byte_writer out{&bytes};
        write_level_section(out, ledger_number(hero.level), section_write);
        return bytes;
    }();
    pieces.push_back({"level head", std::vector<uint8_t>(level.begin(), level.begin() + 5)});
    auto add = [&pieces](const state_row *rows, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            row_piece piece{rows[i].name, {}};
            byte_writer out{&piece.bytes};
            rows[i].write(out);
            pieces.push_back(std::move(piece));
        }
    };
    add(level_section_rows, level_section_row_count);
    add(game_state_rows, game_state_row_count);
    return pieces;
}

// A row's bytes cut into its fixed-size records, the end record last.
std::vector<std::vector<uint8_t>> records_of(const std::vector<uint8_t> &bytes, size_t size) {
    std::vector<std::vector<uint8_t>> records;
    for (size_t at = 0; at + size <= bytes.size(); at += size)
        records.emplace_back(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + size));
    return records;
}

int count_monsters() {
    int n = 0;
    for (const monster *m = fmon; m; m = m->next) ++n;
    return n;
}

int count_objects(const object *head) {
    int n = 0;
    for (const object *o = head; o; o = o->next) ++n;
    return n;
}

// Makes up to wanted traps on room squares of the level, bear traps and
// squeaky boards by turns; the number made.
int add_traps(int wanted) {
    int made = 0;
    for (int x = 2; x < map_columns - 1 && made < wanted; x += 3)
        for (int y = 1; y < map_rows - 1 && made < wanted; ++y)
            if (level_cell(x, y).terrain == terrain_room && !trap_at_spot(x, y) &&
                create_trap_at(x, y, made % 2 ? trap_squeaky_board : trap_bear))
                ++made;
    return made;
}

// The whole game is played once for all the tests of this file: the game
// keeps its state in globals and its start-up runs once in a process.
class PlayedGame : public ::testing::Test {
protected:
    static inline fs::path dir;
    static inline bool played = false;

    static void SetUpTestSuite() {
        end_the_game_in_this_process();
        dir = fs::temp_directory_path() / ("troxdelve_state_" + std::to_string(getpid()));
        prepare_in_process_game(dir, fs::path(TROX_GAME_EXECUTABLE).parent_path() / "mddat");
        point_in_process_game_at(dir, play_calendar_time);  // the whole-game test's calendar, so its seed

        std::string script = "char y\nchar esc\n";
        for (const char *keys : play_steps) {
            script += keys;
            script += "char esc\n";
        }
        char *argv[max_arguments + 1] = {};
        int argc = 0;
        if (!open_shell("-uTester", &argc, argv)) return;
        std::string error;
        if (!headless_add_script(script, &error)) return;
        game_main(argc, argv);
        start_game_loop();
        // Played until the script is used up, between two passes of the loop.
        while (headless_pending_script_items() > 0) run_loop_iteration();
        played = true;
    }
    static void TearDownTestSuite() {
        end_the_game_in_this_process();
        fs::remove_all(dir);
    }
    void SetUp() override { ASSERT_TRUE(played) << "the game could not be played"; }
};

// A restore reads the traps and the fruits each in front of the ones read
// before: both come back in the reverse of their saved order, and so after
// two rounds as they were. Every other row comes back byte for byte.
TEST_F(PlayedGame, ARestoreReversesTheTrapsAndFruitsAndKeepsEveryOtherByte) {
    // A state worth the name: a game well under way with a level full of things.
    ASSERT_GT(turn_count, 200);
    ASSERT_GT(count_monsters(), 0);
    ASSERT_GT(count_objects(invent), 0);
    ASSERT_GT(count_objects(fobj), 0);
    // At least three traps and three fruits, so that their order shows.
    int traps = 0;
    for (const level_trap *t = current_level.traps; t; t = t->next) ++traps;
    traps += add_traps(3 - traps);
    ASSERT_GE(traps, 3);
    char names[][fruit_name_size] = {"quince", "medlar", "sloe"};
    for (char *name : names) add_fruit_name(name);

    const int64_t turns = turn_count;
    const int hp = hero.hp;
    const int monsters = count_monsters();
    const int carried = count_objects(invent);
    const std::vector<row_piece> first_rows = saved_rows();
    const std::vector<uint8_t> first = saved_state();

    reset_whole_game();
    EXPECT_EQ(fmon, nullptr);
    EXPECT_EQ(invent, nullptr);
    EXPECT_EQ(fobj, nullptr);
    EXPECT_EQ(hero.hp, 0);
    EXPECT_EQ(turn_count, 1);
    EXPECT_EQ(dungeon_count, 0);
    EXPECT_EQ(room_count, 0);

    byte_reader in(first.data(), first.size());
    std::string error;
    int ledger = -1;
    ASSERT_TRUE(read_level_section(in, &ledger, nullptr, &error)) << error;
    ASSERT_TRUE(read_game_state(in, &error)) << error;
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(ledger, ledger_number(hero.level));
    EXPECT_EQ(turn_count, turns);
    EXPECT_EQ(hero.hp, hp);
    EXPECT_EQ(count_monsters(), monsters);
    EXPECT_EQ(count_objects(invent), carried);
    for (const monster *m = fmon; m; m = m->next) EXPECT_EQ(monster_at(m->x, m->y), m);
    // The hero's own monster record is of the form the hero record holds.
    EXPECT_EQ(hero_monster.kind, kind_of(hero.polyform_kind));

    const std::vector<row_piece> second_rows = saved_rows();
    ASSERT_EQ(second_rows.size(), first_rows.size());
    for (size_t i = 0; i < first_rows.size(); ++i) {
        const row_piece &was = first_rows[i], &now = second_rows[i];
        SCOPED_TRACE(was.name);
        ASSERT_EQ(now.bytes.size(), was.bytes.size());
        if (was.name == "traps") {
            // 16-byte records, the zero record last; a record's first four
            // bytes say whether another follows, so they keep their place.
            auto before = records_of(was.bytes, 16), after = records_of(now.bytes, 16);
            ASSERT_EQ(before.size(), static_cast<size_t>(traps) + 1);
            for (size_t r = 0; r + 1 < before.size(); ++r) {
                const std::vector<uint8_t> &mirror = before[before.size() - 2 - r];
                EXPECT_TRUE(std::equal(after[r].begin(), after[r].begin() + 4, before[r].begin())) << "trap " << r;
                EXPECT_TRUE(std::equal(after[r].begin() + 4, after[r].end(), mirror.begin() + 4)) << "trap " << r;
            }
            EXPECT_EQ(after.back(), before.back());
        } else if (was.name == "fruits") {
            auto before = records_of(was.bytes, 40), after = records_of(now.bytes, 40);
            ASSERT_GE(before.size(), 4u);
            EXPECT_TRUE(std::equal(after.begin(), after.end() - 1, before.rbegin() + 1));
            EXPECT_EQ(after.back(), before.back());
        } else {
            size_t differ = 0;
            while (differ < was.bytes.size() && was.bytes[differ] == now.bytes[differ]) ++differ;
            EXPECT_EQ(differ, was.bytes.size()) << "the row's bytes part at byte " << differ;
        }
    }

    // A second round puts the traps and the fruits back: the bytes are the first.
    ASSERT_TRUE(restore_state(saved_state()));
    const std::vector<uint8_t> third = saved_state();
    ASSERT_EQ(third.size(), first.size());
    size_t differ = 0;
    while (differ < first.size() && first[differ] == third[differ]) ++differ;
    EXPECT_EQ(differ, first.size()) << "the outputs part at byte " << differ;
}

// The rows of a level file's section, each as the level writer writes it
// once the file is read back; the level in play is put aside meanwhile.
testing::AssertionResult level_file_rows(int ledger, std::vector<row_piece> *pieces) {
    char path[file_name_size];
    std::ifstream file(level_file_path(ledger, path), std::ios::binary);
    std::vector<uint8_t> coded((std::istreambuf_iterator<char>(file)), {}), plain, aside;
    std::string error;
    if (!zero_run_decode(coded.data(), coded.size(), decoded_file_limit, &plain, &error))
        return testing::AssertionFailure() << error;
    byte_writer out{&aside};
    write_level_section(out, ledger_number(hero.level), section_write);
    byte_reader in(plain.data(), plain.size());
    if (!read_level_section(in, nullptr, nullptr, &error)) return testing::AssertionFailure() << error;
    pieces->clear();
    for (size_t i = 0; i < level_section_row_count; ++i) {
        row_piece piece{level_section_rows[i].name, {}};
        byte_writer row{&piece.bytes};
        level_section_rows[i].write(row);
        pieces->push_back(std::move(piece));
    }
    byte_reader back(aside.data(), aside.size());
    if (!read_level_section(back, nullptr, nullptr, &error)) return testing::AssertionFailure() << error;
    return testing::AssertionSuccess();
}

// A restore reads every level of the save as the hero's level is read and
// writes it to its level file again: the traps of a level left behind come
// back reversed too, and as they were after a second restore, while every
// other row of it keeps its bytes (no turn passes, so there is nothing for
// its monsters to make good).
TEST_F(PlayedGame, ARestoreReversesTheTrapsOfEveryOtherLevelAndKeepsItsOtherBytes) {
    const std::vector<uint8_t> state = saved_state();
    uint8_t flags_before[ledger_flags_size];
    std::copy(ledger_flags, ledger_flags + ledger_flags_size, flags_before);
    const int here = ledger_number(hero.level);
    int other = 0;
    for (int ledger = 1; ledger <= ledger_count() && ledger < ledger_flags_size && !other; ++ledger)
        if (ledger != here && !(ledger_flags[ledger] & ledger_file_exists)) other = ledger;
    ASSERT_NE(other, 0);
    // The level left behind is a copy of this one with three more traps.
    ASSERT_EQ(add_traps(3), 3);
    std::string error;
    ASSERT_TRUE(write_current_level_file(other, &error)) << error;

    auto restore = [&](std::vector<row_piece> *rows) {
        std::vector<uint8_t> image;
        std::string why;
        ASSERT_TRUE(build_save_image(&image, &why)) << why;
        ASSERT_TRUE(restore_from_bytes(std::vector<uint8_t>(image.begin() + 16, image.end()), &why)) << why;
        ASSERT_TRUE(level_file_rows(other, rows));
    };
    std::vector<row_piece> left, once, twice;
    ASSERT_TRUE(level_file_rows(other, &left));
    ASSERT_NO_FATAL_FAILURE(restore(&once));
    ASSERT_NO_FATAL_FAILURE(restore(&twice));
    ASSERT_EQ(once.size(), left.size());
    ASSERT_EQ(twice.size(), left.size());
    for (size_t i = 0; i < left.size(); ++i) {
        SCOPED_TRACE(left[i].name);
        EXPECT_EQ(twice[i].bytes, left[i].bytes);
        if (left[i].name != "traps") {
            EXPECT_EQ(once[i].bytes, left[i].bytes);
            continue;
        }
        auto before = records_of(left[i].bytes, 16), after = records_of(once[i].bytes, 16);
        ASSERT_EQ(after.size(), before.size());
        ASSERT_GE(before.size(), 4u);
        for (size_t r = 0; r + 1 < before.size(); ++r) {
            const std::vector<uint8_t> &mirror = before[before.size() - 2 - r];
            EXPECT_TRUE(std::equal(after[r].begin() + 4, after[r].end(), mirror.begin() + 4)) << "trap " << r;
        }
    }

    // The game as it was, with no level file that it did not have.
    ASSERT_TRUE(restore_state(state));
    for (int ledger = 1; ledger < ledger_flags_size; ++ledger)
        if (!(flags_before[ledger] & ledger_file_exists)) level_file_delete(ledger);
}

// A monster that died this turn (the hero leaving the level before the turn's
// end) is not written with the level, and the count of the dead waiting to be
// freed does not carry over to the next level.
TEST_F(PlayedGame, AMonsterThatDiedThisTurnIsNotKeptWithTheLevel) {
    ASSERT_GT(count_monsters(), 0);
    const int monsters = count_monsters();
    detach_dead_monster(fmon);
    ASSERT_EQ(iflags.dead_monsters, 1);
    const std::vector<uint8_t> bytes = saved_state();
    EXPECT_EQ(iflags.dead_monsters, 0);
    reset_whole_game();
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(read_level_section(in, nullptr, nullptr, &error)) << error;
    ASSERT_TRUE(read_game_state(in, &error)) << error;
    EXPECT_EQ(count_monsters(), monsters - 1);
    for (const monster *m = fmon; m; m = m->next) EXPECT_GT(m->hit_points, 0);
}

// Putting the game away frees the lit objects after the light sources that
// their own rows freed first: a carried lamp or one on the floor is let go
// of without an internal error.
TEST_F(PlayedGame, PuttingAwayLitObjectsIsNoInternalError) {
    ASSERT_NE(invent, nullptr);
    ASSERT_NE(fobj, nullptr);
    const std::vector<uint8_t> bytes = saved_state();
    for (object *o : {invent, fobj}) {
        new_light_source(hero.x, hero.y, 1, light_owner_object, o);
        o->lit = true;
    }
    const std::vector<uint8_t> lit = saved_state();
    for (int pass = 0; pass < 2; ++pass) {
        reset_whole_game();
        EXPECT_FALSE(fs::exists(dir / "paniclog")) << "pass " << pass;
        fs::remove(dir / "paniclog");
        // Once more, from the state read back with its light sources.
        byte_reader in(lit.data(), lit.size());
        std::string error;
        ASSERT_TRUE(read_level_section(in, nullptr, nullptr, &error)) << error;
        ASSERT_TRUE(read_game_state(in, &error)) << error;
    }
    reset_whole_game();
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(read_level_section(in, nullptr, nullptr, &error)) << error;
    ASSERT_TRUE(read_game_state(in, &error)) << error;
}

// The save keeps no word of whether the hero has been told how it fights:
// a restore takes the weapon in hand up again, so that empty hands, a
// launcher and a digging tool are told anew and a melee weapon is not.
TEST_F(PlayedGame, ARestoreTakesUpTheWeaponInHandAgain) {
    const std::vector<uint8_t> before = saved_state();
    for (int kind : {kind_dagger, kind_bow, kind_pick_axe}) addinv(make_object(kind, false, false));
    struct {
        const char *name;
        int kind;  // of the object in hand; -1 none
        bool told_anew;
    } cases[] = {
        {"empty hands", -1, true},
        {"a dagger", kind_dagger, false},
        {"a bow", kind_bow, true},
        {"a pick-axe", kind_pick_axe, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        object *in_hand = c.kind < 0 ? nullptr : carried_object_of_kind(c.kind);
        ASSERT_TRUE(c.kind < 0 || in_hand);
        set_primary_weapon(in_hand);
        bashing_pending = !c.told_anew;
        const std::vector<uint8_t> bytes = saved_state();
        reset_whole_game();
        EXPECT_FALSE(bashing_pending);
        byte_reader in(bytes.data(), bytes.size());
        std::string error;
        ASSERT_TRUE(read_level_section(in, nullptr, nullptr, &error)) << error;
        ASSERT_TRUE(read_game_state(in, &error)) << error;
        EXPECT_EQ(hero_wielded_weapon() ? hero_wielded_weapon()->kind : -1, c.kind);
        EXPECT_EQ(bashing_pending, c.told_anew);
    }
    reset_whole_game();
    byte_reader in(before.data(), before.size());
    std::string error;
    ASSERT_TRUE(read_level_section(in, nullptr, nullptr, &error)) << error;
    ASSERT_TRUE(read_game_state(in, &error)) << error;
}

TEST_F(PlayedGame, EveryCutOfTheSavedBytesIsRefusedAndLeavesAnEmptyLevel) {
    const std::vector<uint8_t> whole = saved_state();
    const std::vector<uint8_t> keep = whole;
    // Cuts through the level section's rows and the game state's.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{5}, whole.size() / 7, whole.size() / 3, whole.size() / 2,
                       whole.size() - 1}) {
        SCOPED_TRACE(cut);
        byte_reader in(whole.data(), cut);
        std::string error;
        bool ok = read_level_section(in, nullptr, nullptr, &error) && read_game_state(in, &error);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.empty());
    }
    // The state can still be had back whole: as at first once restored
    // twice, the first restore having reversed the traps and fruits.
    ASSERT_TRUE(restore_state(keep));
    ASSERT_TRUE(restore_state(saved_state()));
    EXPECT_EQ(saved_state(), keep);
}

// A save whose game state holds another user id is not this player's: the
// player is told so, and only debug mode goes on to restore it. A hero dead
// in the saved state is not restored in any mode.
TEST_F(PlayedGame, ASaveOfAnotherUserOrOfADeadHeroIsRefusedWithItsReason) {
    const std::vector<uint8_t> state = saved_state();
    std::vector<uint8_t> level;
    byte_writer out{&level};
    write_level_section(out, ledger_number(hero.level), section_write);
    ASSERT_GT(state.size(), level.size() + 4);
    std::vector<uint8_t> foreign = state;
    foreign[level.size()] = 2;  // the user id at the head of the game state
    int hp = hero.hp;
    hero.hp = 0;
    const std::vector<uint8_t> dead = saved_state();
    hero.hp = hp;
    struct row {
        const char *what;
        const std::vector<uint8_t> &bytes;
        bool debug, restored;
        const char *said;
    } rows[] = {
        {"another user's", foreign, false, false, "message Saved game was not yours."},
        {"another user's in debug mode", foreign, true, true, "message Saved game was not yours."},
        {"a dead hero's", dead, false, false, "message You were not healthy enough to survive restoration."},
        {"a dead hero's in debug mode", dead, true, false, "message You were not healthy enough to survive restoration."},
    };
    const fs::path journal = dir / "journal.txt";
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<uint8_t> coded;
        append_coded_section(r.bytes, coded);
        fs::remove(journal);
        setenv("TROXDELVE_JOURNAL", journal.c_str(), 1);
        gflags.debug_mode = r.debug;
        std::string why;
        bool restored = restore_from_bytes(coded, &why);
        unsetenv("TROXDELVE_JOURNAL");
        std::ifstream in(journal);
        std::string said((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(said.find(r.said), std::string::npos) << said;
        EXPECT_EQ(restored, r.restored) << why;
        gflags.debug_mode = false;
        ASSERT_TRUE(restore_state(state));
    }
    // Read twice, the traps and fruits are in their order again.
    ASSERT_TRUE(restore_state(saved_state()));
    EXPECT_EQ(saved_state(), state);
}

}  // namespace
