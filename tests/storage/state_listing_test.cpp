// The round trip of the game's state through a save, seen in the game and
// not in the bytes: a game is played over several levels in this process
// (wishes for burning lamps, eggs and a corpse, engravings, monsters made and
// met, level teleports), its lasting state is listed from the records
// themselves, and the save is restored in a fresh process, which lists its
// state in turn; the two listings are equal, but for the level's traps and
// the fruits, which a restore reads back in reverse order.
//
// Comparing the save's bytes twice over cannot see a piece that no row
// writes: the game then writes the same piece the same way again. The
// listing can, and the second test shows that it does: each row of the
// manifest left out in turn (neither written nor read, its piece in the
// fresh process as a new program has it) changes the listing, except for
// the rows named below that hold nothing this game could show.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "combat/monster_combat.h"
#include "core/bytes.h"
#include "core/file_areas.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/roles.h"
#include "core/timers.h"
#include "core/regions.h"
#include "core/turn_cycle.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "frontend/shell.h"
#include "dungeon/dungeon.h"
#include "dungeon/special_levels.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/worms.h"
#include "monsters/monster_death.h"
#include "monsters/shops.h"
#include "objects/artifacts.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "platform/headless/headless.h"
#include "monsters/rumors.h"
#include "monsters/monster_theft.h"
#include "storage/game_state.h"
#include "storage/save_game.h"
#include "tests/support/in_process_game.h"
#include "tests/support/state_listing.h"

extern char **environ;

namespace fs = std::filesystem;

namespace {

// The game: a wizard in debug mode wishes for two burning lamps, eggs and a
// corpse, engraves on the first level, teleports to the third, engraves
// again, leaves the corpse there, makes a jackal, and ends on the second
// level beside the lamp it put down there; searching passes the turns.
const char *const listed_game_script =
    "char y\nchar esc\n"
    "char ^W\ntext lit oil lamp\nchar enter\nchar esc\n"
    "char ^W\ntext 2 eggs\nchar enter\nchar esc\n"
    "char ^W\ntext lichen corpse\nchar enter\nchar esc\n"
    "char ^W\ntext lit brass lantern\nchar enter\nchar esc\n"
    "char E\nchar -\nchar enter\ntext Fimble was here\nchar enter\nchar esc\n"
    // Most of the waiting is done here, before the monsters of the deeper
    // levels find the hero and cut the searches short.
    "text 20s\nchar esc\ntext 20s\nchar esc\n"
    "char ^V\ntext 3\nchar enter\nchar esc\n"
    "char E\nchar -\nchar enter\ntext Old Grob sleeps\nchar enter\nchar esc\n"
    "char d\nchar q\nchar esc\n"
    "char ^G\ntext jackal\nchar enter\nchar esc\n"
    "text 30s\nchar esc\ntext 30s\nchar esc\n"
    "char ^V\ntext 2\nchar enter\nchar esc\n"
    "char ^G\ntext peaceful newt\nchar enter\nchar esc\n"
    "char d\nchar o\nchar esc\n"
    "text 20s\nchar esc\n"
    "char E\nchar -\nchar enter\ntext Tam and Rell\nchar enter\nchar esc\n"
    "text 20s\nchar esc\n"
    "text 20s\nchar esc\n";

constexpr const char *game_arguments = "-uquorin -D -pwizard";

// What the child process is asked to do, and where.
constexpr const char *child_mode_variable = "TROX_LISTING_CHILD";
constexpr const char *child_dir_variable = "TROX_LISTING_DIR";
constexpr const char *child_drop_variable = "TROX_LISTING_DROP";

void prepare_game_dir(const fs::path &dir) {
    prepare_in_process_game(dir, fs::path(TROX_GAME_EXECUTABLE).parent_path() / "mddat");
}

void point_game_at(const fs::path &dir) { point_in_process_game_at(dir, "1773144180"); }

// Starts the game proper with the script; false when the shell cannot open.
bool start_game(const std::string &script) { return start_in_process_game(game_arguments, script); }

// Runs this test program once more as a fresh process in one of the child
// modes; its exit status.
int run_child(const std::string &mode, const fs::path &dir, int drop) {
    std::vector<std::string> env_text = {std::string(child_mode_variable) + "=" + mode,
                                         std::string(child_dir_variable) + "=" + dir.string(),
                                         std::string(child_drop_variable) + "=" + std::to_string(drop)};
    for (char **e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("TROX_LISTING_", 0) != 0) env_text.push_back(v);
    }
    std::vector<char *> envp;
    for (std::string &v : env_text) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=*DISABLED_FreshProcess*";
    std::string also = "--gtest_also_run_disabled_tests";
    std::string quiet = "--gtest_brief=1";
    char *argv[] = {self.data(), filter.data(), also.data(), quiet.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string log = (dir / "child.log").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string read_text(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first line where two listings part, for the failure message.
std::string first_difference(const std::string &a, const std::string &b) {
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    int n = 0;
    while (true) {
        bool ga = static_cast<bool>(std::getline(sa, la)), gb = static_cast<bool>(std::getline(sb, lb));
        ++n;
        if (!ga && !gb) return "none";
        if (!ga || !gb || la != lb)
            return "line " + std::to_string(n) + ":\n  before: " + (ga ? la : "(end)") + "\n  after:  " +
                   (gb ? lb : "(end)");
    }
}

// The listing a restore of the listed game gives: a restore reads the
// level's traps and the fruits each in front of those read before, so both
// lists come back reversed; every other line stays as it was.
std::string as_restored(const std::string &listed) {
    std::vector<std::string> lines;
    std::istringstream in(listed);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (const char *reversed : {"trap:", "fruit:"}) {
        auto of_list = [reversed](const std::string &line) { return line.rfind(reversed, 0) == 0; };
        auto first = std::find_if(lines.begin(), lines.end(), of_list);
        std::reverse(first, std::find_if_not(first, lines.end(), of_list));
    }
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
    if (!listed.empty() && listed.back() == '\n') joined += '\n';
    return joined;
}

// Every row of both sections in save order: the level section's, then the
// game state's.
struct manifest_row {
    const state_row *row;
    bool level_section;
};
std::vector<manifest_row> all_rows() {
    std::vector<manifest_row> rows;
    for (size_t i = 0; i < level_section_row_count; ++i) rows.push_back({&level_section_rows[i], true});
    for (size_t i = 0; i < game_state_row_count; ++i) rows.push_back({&game_state_rows[i], false});
    return rows;
}

// The rows' bytes, each row but the dropped one (-1: none dropped).
std::vector<uint8_t> rows_image(int drop) {
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    std::vector<manifest_row> rows = all_rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (static_cast<int>(i) != drop) rows[i].row->write(out);
    return bytes;
}

// Rows whose absence no listing can show, each for its reason: the user id
// and the holder's and steed's ids are checks of what other rows hold (a
// reader without them takes the game as it is), the reported load is worked
// out again from the inventory as the game is read, and the current level's
// writing clock is stamped afresh whenever the level is written.
const std::set<std::string> rows_without_state = {
    "user id", "holder id", "steed id", "reported load", "saved time",
};

// The water plane's bubbles as a level file holds them (two, heading apart,
// on a plane of the map's usual bounds), read back as a visit to the plane
// would leave them.
void plant_bubbles() {
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    out.put_u8(1);
    for (int32_t v : {2, 3, 1, 78, 20}) out.put_i32(v);
    for (const int8_t *b : {(const int8_t[]){10, 5, 1, 0}, (const int8_t[]){40, 12, -1, 1}}) {
        for (int i = 0; i < 4; ++i) out.put_u8(static_cast<uint8_t>(b[i]));
        out.put_u32(1);
        for (int i = 0; i < 12; ++i) out.put_u8(0);
    }
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    if (!restore_bubbles(in, &error)) ADD_FAILURE() << error;
}

// What a game this short does not come upon is made the way the game makes
// it: two traps and a gas cloud on room floor away from the hero, a long
// worm with its tail, a mark of the quest, an artifact learnt of, the
// Oracle's texts not yet shown (as a game that met the Oracle holds them), a
// fight heard far off, an armour theft pending, the level's arrival area,
// goods used up on a shop's bill, the water plane's bubbles, and an object
// and a monster on their way to the first level.
void add_what_the_script_cannot_reach() {
    int made = 0;
    for (int x = 1; x < map_columns && made < 4; ++x) {
        for (int y = 1; y < map_rows && made < 4; ++y) {
            if (level_cell(x, y).terrain != terrain_room || trap_at_spot(x, y) || current_level.monsters[x][y]) continue;
            if (std::abs(x - hero.x) < 4 && std::abs(y - hero.y) < 4) continue;
            if (made < 2) {
                create_trap_at(x, y, made == 0 ? trap_bear : trap_squeaky_board);
            } else if (made == 2) {
                create_gas_cloud(x, y, 1, 2);
            } else {
                monster *worm = spawn_monster(mk_long_worm, x, y, spawn::no_inventory);
                // One born without a tail is given three segments (a new
                // list takes the head off its square: it is put back).
                if (worm && worm->worm_number && worm_tail_length(worm) == 0) {
                    init_worm(worm, 3);
                    put_monster_at(worm, worm->x, worm->y);
                    place_worm_tail_randomly(worm, worm->x, worm->y);
                }
                if (!worm || worm_tail_length(worm) == 0) ADD_FAILURE() << "no long worm with a tail";
            }
            ++made;
            x += 3;
        }
    }
    current_level.arrival_from_below = arrival_area{2, 2, 6, 4, 0, 0, 0, 0};
    add_to_billobjs(make_object(kind_apple, false, false));
    plant_bubbles();
    // Objects wait with their level in their position.
    object *migrant = make_object(kind_dagger, false, false);
    add_to_migration(migrant);
    migrant->x = static_cast<int8_t>(hero.level.dungeon);
    migrant->y = 1;
    for (monster *m = fmon; m; m = m->next)
        if (!m->tameness && !m->worm_number && m->hit_points > 0) {
            send_monster_to_level(m, ledger_of_level(level_id{hero.level.dungeon, 1}), monster_arrives_random, nullptr);
            break;
        }
    if (!migrating_monsters) ADD_FAILURE() << "no monster left for the first level";
    // A level whose flags hold something, as a level with a fountain's do
    // (the played level may have none).
    current_level.level_flags.fountain_count = 1;
    // A record of damage to a shop, as digging in one leaves it.
    auto *damage = static_cast<shop_damage *>(checked_alloc(sizeof(shop_damage)));
    *damage = shop_damage{current_level.damage, static_cast<int32_t>(turn_count), 200, static_cast<int8_t>(hero.x), static_cast<int8_t>(hero.y),
                          static_cast<uint8_t>(terrain_room)};
    current_level.damage = damage;
    quest_status[0] |= 0x01;
    record_artifact_discovery(hero_role.quest_artifact);
    std::vector<uint8_t> oracle_index;
    byte_writer index{&oracle_index};
    index.put_i32(2);
    index.put_i32(0x30);
    index.put_i32(0x5c);
    byte_reader in(oracle_index.data(), oracle_index.size());
    std::string ignored;
    restore_oracle_offsets(in, &ignored);
    last_noise_far = true;
    last_noise_turn = static_cast<int32_t>(turn_count);
    last_pay_reminder_turn = static_cast<int32_t>(turn_count) - 2;
    // A thief's armour theft waiting for the hero's helplessness to end.
    pending_theft_object = 77;
    pending_theft_thief = 78;
}

class ListedGame : public ::testing::Test {
protected:
    static inline fs::path dir;
    static inline bool played = false;
    static inline std::string listing_before;

    static void SetUpTestSuite() {
        end_the_game_in_this_process();
        dir = fs::temp_directory_path() / ("troxdelve_listing_" + std::to_string(getpid()));
        prepare_game_dir(dir / "played");
        point_game_at(dir / "played");
        if (!start_game(listed_game_script)) return;
        start_game_loop();
        while (headless_pending_script_items() > 0) run_loop_iteration();
        add_what_the_script_cannot_reach();
        listing_before = game_state_listing();
        std::ofstream(dir / "listing_before.txt") << listing_before;
        played = true;
    }
    static void TearDownTestSuite() {
        reset_whole_game();
        if (!::testing::UnitTest::GetInstance()->Failed()) fs::remove_all(dir);
    }
    void SetUp() override { ASSERT_TRUE(played) << "the game could not be played"; }
};

TEST_F(ListedGame, TheRestoredGameInAFreshProcessListsAsTheSavedOne) {
    // A game worth listing: a few levels, things burning and timed, words on
    // the floor, monsters about.
    ASSERT_EQ(hero.level.level, 2);
    ASSERT_GT(turn_count, 40);
    ASSERT_NE(light_sources, nullptr);
    ASSERT_NE(timer_queue, nullptr);
    ASSERT_NE(current_level.engravings, nullptr);
    ASSERT_NE(fmon, nullptr);
    ASSERT_NE(fobj, nullptr);
    ASSERT_NE(invent, nullptr);
    ASSERT_NE(current_level.traps, nullptr);
    ASSERT_GT(current_level.region_count, 0);

    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(build_save_image(&image, &error)) << error;
    EXPECT_EQ(game_state_listing(), listing_before) << "building the save changes nothing";

    const fs::path fresh = dir / "restored";
    prepare_game_dir(fresh);
    std::ofstream(fresh / save_file_name(), std::ios::binary)
        .write(reinterpret_cast<const char *>(image.data()), static_cast<std::streamsize>(image.size()));
    ASSERT_EQ(run_child("restore", fresh, -1), 0) << read_text(fresh / "child.log");
    const std::string after = read_text(fresh / "listing.txt");
    ASSERT_FALSE(after.empty()) << read_text(fresh / "child.log");
    const std::string expected = as_restored(listing_before);
    EXPECT_NE(expected, listing_before) << "the listed game has two traps or more";
    EXPECT_TRUE(after == expected) << "first difference at " << first_difference(expected, after);
}

TEST_F(ListedGame, LeavingOutAnyRowThatHoldsStateChangesTheListing) {
    std::vector<manifest_row> rows = all_rows();
    const fs::path work = dir / "rows";
    fs::create_directories(work);

    // With every row, the fresh process lists the game as it is.
    {
        std::vector<uint8_t> image = rows_image(-1);
        std::ofstream(work / "rows.bin", std::ios::binary)
            .write(reinterpret_cast<const char *>(image.data()), static_cast<std::streamsize>(image.size()));
        ASSERT_EQ(run_child("rows", work, -1), 0) << read_text(work / "child.log");
        const std::string whole = read_text(work / "listing.txt");
        ASSERT_TRUE(whole == as_restored(listing_before))
            << "first difference at " << first_difference(as_restored(listing_before), whole);
    }

    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string name = rows[i].row->name;
        SCOPED_TRACE(name);
        std::vector<uint8_t> image = rows_image(static_cast<int>(i));
        std::ofstream(work / "rows.bin", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char *>(image.data()), static_cast<std::streamsize>(image.size()));
        fs::remove(work / "listing.txt");
        int status = run_child("rows", work, static_cast<int>(i));
        // A row a later one depends on may stop the reading (the status says
        // so); either way the fresh game is not the played one.
        const std::string listed = status == 0 ? read_text(work / "listing.txt") : std::string();
        if (rows_without_state.count(name)) {
            if (status == 0) {
                EXPECT_TRUE(listed == as_restored(listing_before)) << "listed as holding nothing";
            }
        } else {
            EXPECT_FALSE(status == 0 && listed == as_restored(listing_before)) << "the listing does not see the row missing";
        }
    }
}

// The fresh process's side, run only as a child of the tests above.
TEST(ListedGameChild, DISABLED_FreshProcess) {
    const char *mode = std::getenv(child_mode_variable);
    const char *where = std::getenv(child_dir_variable);
    if (!mode || !where) GTEST_SKIP() << "run only as the child of the listing tests";
    const fs::path dir = where;
    point_game_at(dir);
    if (std::strcmp(mode, "restore") == 0) {
        // The game restores itself from the save file as it starts.
        ASSERT_TRUE(start_game("char esc\nchar esc\nchar esc\nchar esc\n"));
        ASSERT_GT(hero.level.level, 0) << "no game was restored";
    } else {
        int drop = std::atoi(std::getenv(child_drop_variable));
        const std::string bytes = read_text(dir / "rows.bin");
        std::vector<manifest_row> rows = all_rows();
        // As a restore does: the level section into an empty level, the
        // game state, and the level section once more now that the clock
        // and the rest of the game are back.
        size_t level_end = 0;
        for (int pass = 0; pass < 2; ++pass) {
            byte_reader in(reinterpret_cast<const uint8_t *>(bytes.data()), pass == 0 ? bytes.size() : level_end);
            reset_level_section();
            for (size_t i = 0; i < rows.size(); ++i) {
                if (pass == 1 && !rows[i].level_section) break;
                if (static_cast<int>(i) == drop) continue;
                std::string error;
                ASSERT_TRUE(rows[i].row->read(in, &error)) << rows[i].row->name << ": " << error;
                if (rows[i].level_section) level_end = bytes.size() - in.remaining();
            }
            if (pass == 0) {
                ASSERT_EQ(in.remaining(), 0u);
            }
        }
        // And as a restore then does: the role's records and what hangs on
        // them, and the slots of the ball and chain on the floor.
        apply_role_choice();
        relink_floor_ball_and_chain();
    }
    std::ofstream(dir / "listing.txt") << game_state_listing();
    // The game is put away, so that the leak check at the process's end sees
    // nothing of it.
    reset_whole_game();
}

}  // namespace
