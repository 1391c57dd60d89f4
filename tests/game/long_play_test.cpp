// A whole game played from a fixed calendar (so a fixed seed) by a fixed key
// script for a few hundred turns: walking, running, rushing, counted
// searching and resting, travel, the overview map and looking at messages.
// The message lines seen along the way and the final frame are compared
// with their golden copies, so any change to level creation, monster
// creation, movement, commands or the tile view shows here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_runner.h"
#include "tests/support/long_play_script.h"
#include "tests/support/screen_text.h"

namespace fs = std::filesystem;

namespace {

class LongPlay : public game_run_fixture {};

TEST_F(LongPlay, AFixedGameOfSeveralHundredTurns) {
    // The script was played without a starting pet, which would take and
    // block what the script expects to reach.
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,pettype:none\n";
    extra_environment = {std::string("TROXDELVE_TIME=") + play_calendar_time};
    std::string script = "char y\nchar esc\n";
    int step = 0;
    for (const char *keys : play_steps) {
        // An Escape after each step closes whatever --more-- or question it left.
        script += keys;
        script += "snap step" + std::to_string(step++) + "\nchar esc\n";
    }
    script += "snap final\nalt q\nchar y\nchar q\nchar x\n";
    ASSERT_EQ(run(script, {"-uTester"}), 0) << output();

    std::ostringstream messages;
    for (int i = 0; i < step; ++i) {
        std::vector<uint32_t> pixels = frame_pixels(("step" + std::to_string(i)).c_str());
        std::vector<std::string> rows = frame_text(pixels.data());
        messages << i << ": " << (rows.size() > 0 ? rows[0] : "") << "\n";
        messages << i << "+ " << (rows.size() > 1 ? rows[1] : "") << "\n";
    }

    fs::path golden_text = fs::path(TROX_GOLDEN_DIR) / "long_play_messages.txt";
    if (std::getenv("TROXDELVE_UPDATE_GOLDEN")) {
        std::ofstream(golden_text) << messages.str();
    }
    std::ifstream in(golden_text);
    std::string want((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(messages.str(), want) << "the messages differ from " << golden_text;

    expect_golden_frame("final", "long_play_final.png");
}

}  // namespace
