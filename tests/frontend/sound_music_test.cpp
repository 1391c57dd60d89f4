// The background music over a whole game on the headless backend: nothing is
// sent while the BGMfile option is empty, not even at the exit; a set one is
// opened and played on repeat once the game has started and stopped and
// closed in the final wait, the file name passed whole as one path.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_runner.h"
#include "tests/support/screen_text.h"

namespace {

class Music : public game_run_fixture {
protected:
    std::vector<std::string> music_lines(const std::string &options) {
        if (!options.empty()) std::ofstream(dir / "defaults.md", std::ios::app) << "OPTIONS=" << options << "\n";
        int status = run("snap greeted\nchar space\ntext ...\nalt q\nchar y\nchar q\nchar x\n", {"-uKel-wiz-elf-fem-cha"});
        EXPECT_EQ(status, 0) << output();
        EXPECT_TRUE(frame_contains(frame_pixels("greeted").data(), "welcome to Murkdelve")) << "the game ran";
        std::ifstream in(dir / "trace.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("music", 0) == 0) lines.push_back(line);
        return lines;
    }
};

TEST_F(Music, NoFileNoCommandsAtAll) { EXPECT_TRUE(music_lines("").empty()); }

TEST_F(Music, ASetFileIsOpenedPlayedStoppedAndClosed) {
    std::vector<std::string> want = {"music open tune.mid alias music", "music play music repeat",
                                     "music stop music", "music close music"};
    EXPECT_EQ(music_lines("BGMfile:tune.mid"), want);
}

TEST_F(Music, TheFileNameIsOnePathNeverACommand) {
    // Words that a media command line would read as commands of their own.
    std::vector<std::string> lines = music_lines("BGMfile:x alias music wait notify & close music");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "music open x alias music wait notify & close music alias music");
    EXPECT_EQ(lines[1], "music play music repeat");
    EXPECT_EQ(lines[2], "music stop music");
    EXPECT_EQ(lines[3], "music close music");
}

}  // namespace
