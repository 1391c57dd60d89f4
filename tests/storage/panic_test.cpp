// A panic during play saves the game under the emergency name and ends,
// logging its reason; a panic before any game exists saves nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/file_areas.h"
#include "storage/game_end.h"
#include "storage/save_game.h"
#include "tests/dungeon/level_change_fixture.h"

namespace {

class Panic : public LevelChange {
protected:
    void SetUp() override {
        LevelChange::SetUp();
        set_save_file_name();
        put_hero_at(down_stairs.x, down_stairs.y);
        // Level 1 goes into its level file on the way down.
        ASSERT_EQ(go_down_command(), 1);
        ASSERT_TRUE(level_file_there(1));
    }
    std::string emergency_save() { return (dir / (std::string(save_file_name()) + ".e")).string(); }
};

TEST_F(Panic, APanicInPlaySavesTheGameUnderTheEmergencyName) {
    EXPECT_TRUE(game_worth_saving());
    EXPECT_EXIT(panic("something is wrong"), testing::ExitedWithCode(1), "");
    EXPECT_TRUE(fs::exists(emergency_save()));
    EXPECT_FALSE(level_file_there(1)) << "the save holds the level now";
    EXPECT_FALSE(fs::exists(dir / save_file_name())) << "the ordinary save name is not used";
}

TEST_F(Panic, NothingToSaveMakesNoSaveFile) {
    reset_whole_game();
    EXPECT_FALSE(game_worth_saving());
    EXPECT_EXIT(panic("too early"), testing::ExitedWithCode(1), "");
    EXPECT_FALSE(fs::exists(emergency_save()));
}

TEST_F(Panic, ThePanicLogNamesTheReason) {
    EXPECT_EXIT(panic("the reason %d", 42), testing::ExitedWithCode(1), "");
    std::ifstream log(dir / "paniclog");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("the reason 42"), std::string::npos) << text;
}

// The panic ends through the end of the game; when the emergency save could
// not be written, the level files are left for the next start to rebuild
// the game from.
TEST_F(Panic, AFailedEmergencySaveLeavesTheLevelFiles) {
    set_area_prefix((dir / "no such folder" / "").string().c_str(), save_area);
    EXPECT_EXIT(panic("no room to save"), testing::ExitedWithCode(1), "");
    EXPECT_TRUE(level_file_there(1)) << "what is left of the game stays";
    clear_area_prefix(save_area);
}

}  // namespace
