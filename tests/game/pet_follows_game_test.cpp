// A new game played in this process on the headless backend: the hero
// starts with a pet, and the pet next to the hero on the down stairs follows
// it down to the second level when the '>' key is pressed.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/game.h"
#include "core/hero.h"
#include "core/movement.h"
#include "core/options.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "frontend/shell.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "platform/headless/headless.h"
#include "tests/support/in_process_game.h"

namespace fs = std::filesystem;

namespace {

// Runs the whole game inside the test process and checks its live state directly instead of
// reading frames or files. SetUp prepares a scratch folder and the environment before the game
// starts. The test then queues keys and turns the game loop by hand until none are pending, so the
// globals it reads next reflect every key. As that state belongs to the process, the game is ended
// both before a test and after it, ahead of removing its folder.
class PetFollows : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        end_the_game_in_this_process();
        // The process id keeps test processes running side by side out of each other's folders.
        dir = fs::temp_directory_path() / ("troxdelve_pet_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(fs::path(TROX_GAME_EXECUTABLE).parent_path() / "mddat", dir / "mddat");
        std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,pettype:dog,dogname:Bramble\n";
        setenv("TROXDELVE_HEADLESS", "1", 1);
        setenv("MURKDELVEDIR", dir.c_str(), 1);
        setenv("TROXDELVE_TIME", "1773144000", 1);
        setenv("TZ", "UTC", 1);
        unsetenv("MURKDELVEOPTIONS");
        unsetenv("DELVEOPTIONS");
    }
    void TearDown() override {
        end_the_game_in_this_process();
        fs::remove_all(dir);
    }
    static void play(const std::string &script) {
        std::string error;
        // A refused script returns from play alone: the test is marked failed, but its caller
        // carries on.
        ASSERT_TRUE(headless_add_script(script, &error)) << error;
        while (headless_pending_script_items() > 0) run_loop_iteration();
    }
    // Takes the first tame monster on the list with hit points left, or nullptr when there is
    // none.
    static monster *the_pet() {
        for (monster *m = fmon; m; m = m->next)
            if (m->tameness > 0 && m->hit_points > 0) return m;
        return nullptr;
    }
};

TEST_F(PetFollows, TheStartingPetFollowsTheHeroDownTheStairs) {
    char *argv[max_arguments + 1] = {};
    int argc = 0;
    ASSERT_TRUE(open_shell("-uTester-val-hum-fem-neu", &argc, argv));
    std::string error;
    ASSERT_TRUE(headless_add_script("char y\nchar esc\n", &error)) << error;
    game_main(argc, argv);
    start_game_loop();
    while (headless_pending_script_items() > 0) run_loop_iteration();

    monster *pet = the_pet();
    ASSERT_NE(pet, nullptr) << "a new game starts with a pet";
    EXPECT_EQ(pet->kind, kind_of(mk_little_dog)) << "the pettype option chose a dog";
    ASSERT_NE(monster_own_name(pet), nullptr);
    EXPECT_STREQ(monster_own_name(pet), "Bramble");
    // Squared distance: a diagonal neighbour gives 1 + 1 = 2, while two squares straight away
    // gives 4 and fails.
    EXPECT_LE(squared_distance(pet->x, pet->y, hero.x, hero.y), 2) << "it starts next to the hero";
    // Kept to recognise the same dog after the level change, when it is looked up afresh.
    uint32_t id = pet->id;

    // The hero on the down stairs with the dog beside it.
    ASSERT_NE(down_stairs.x, 0);
    put_hero_at(down_stairs.x, down_stairs.y);
    map_pos beside{0, 0};
    ASSERT_TRUE(nearest_free_spot(&beside, hero.x, hero.y, pet->kind));
    move_monster_to(pet, beside.x, beside.y);
    // Eating or being trapped could hold the dog back, so both are cleared before the key is
    // pressed.
    pet->eating_turns = 0;
    pet->trapped = false;
    ASSERT_EQ(hero.level.level, 1);

    play("char >\nchar esc\n");
    EXPECT_EQ(hero.level.level, 2);
    monster *below = the_pet();
    ASSERT_NE(below, nullptr) << "the dog came along";
    EXPECT_EQ(below->id, id);
    EXPECT_LE(squared_distance(below->x, below->y, hero.x, hero.y), 2);
    // The lookup by position must agree with the monster list about the dog.
    EXPECT_EQ(unburied_monster_at(below->x, below->y), below);
}

}  // namespace
