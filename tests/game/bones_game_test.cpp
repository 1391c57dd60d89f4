// Bones in whole games of the real executable: a hero in debug mode walks
// down to the fifth level and dies on its up stairs; the next game, on the
// same calendar time and so the same dungeon, walks the same way, is asked
// whether to take the bones, and meets the dead hero's ghost beside the
// stairs it arrives on.
//
// Debug commands shorten the walk: ^V goes to the fourth level, ^F maps it
// so that the controlled teleport of ^T finds its down stairs, and the debug kit
// gives the wand of death the first hero dies by.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/game_runner.h"
#include "tests/support/screen_text.h"

namespace fs = std::filesystem;

namespace {

// Enough Escapes to close every --more--, menu and text window an action
// leaves open; at the command prompt an Escape does nothing.
std::string flush() {
    std::string keys;
    for (int i = 0; i < 12; ++i) keys += "char esc\n";
    return keys;
}

// From the start to the up stairs of the fifth level: teleport to the
// fourth, map it, teleport onto its down stairs and go down.
std::string walk_down() {
    return "char y\n" + flush() + "char ^V\ntext 4\nchar enter\n" + flush() + "char ^F\n" + flush() +
           "char ^T\nchar >\nchar .\n" + flush() + "char >\n";
}

class Bones : public game_run_fixture {
protected:
    void SetUp() override {
        game_run_fixture::SetUp();
        // No pet to follow the hero down; short messages keep each prompt
        // alone on the message lines.
        std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,!verbose,pettype:none\n";
        std::ofstream(dir / "kit.txt") << "wand of death\n";
        extra_environment = {"WIZKIT=" + (dir / "kit.txt").string(),
                             "TROXDELVE_JOURNAL=" + (dir / "journal.txt").string()};
    }
    std::string journal() {
        std::ifstream in(dir / "journal.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int bones_files() {
        int n = 0;
        for (const fs::directory_entry &e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("bon", 0) == 0) ++n;
        return n;
    }
};

TEST_F(Bones, AHeroWhoDiedOnTheFifthLevelIsMetAsAGhostInTheNextGame) {
    const std::vector<std::string> args = {"-D", "-uquorin-val-hum-fem-neu"};
    // The wand is the pack's fifth object; the hero zaps it at itself and,
    // asked in debug mode, agrees to die; the disclosure questions are
    // declined, the bones saved (debug mode asks) and the tombstone passed.
    std::string death = walk_down() + flush() + "char z\nchar e\nchar .\nchar space\nchar y\n";
    death += "char q\nsnap save\nchar y\n" + flush() + flush();
    ASSERT_EQ(run(death, args), 0) << output();
    ASSERT_NE(journal().find("You die."), std::string::npos) << journal();
    ASSERT_TRUE(frame_contains(frame_pixels("save").data(), "Save bones?"));
    ASSERT_EQ(bones_files(), 1) << "the dead hero's level is kept as bones";

    // The same walk in a new game comes upon the bones: debug mode asks
    // before taking them and before removing the file.
    fs::remove(dir / "journal.txt");
    std::string looks;
    for (const char *step : {"h", "l", "k", "j", "y", "u", "b", "n"})
        looks += std::string("char ;\nchar ") + step + "\nchar .\n" + flush();
    std::string second = walk_down() + "snap get\nchar y\nsnap unlink\nchar y\n" + flush() + looks +
                         "alt q\nchar y\nchar q\nchar x\n";
    ASSERT_EQ(run(second, args), 0) << output();
    std::string said = journal();
    EXPECT_TRUE(frame_contains(frame_pixels("get").data(), "Get bones?"));
    EXPECT_TRUE(frame_contains(frame_pixels("unlink").data(), "Unlink bones?"));
    EXPECT_EQ(bones_files(), 0) << "the bones are removed once taken";
    EXPECT_NE(said.find("(quorin's ghost)"), std::string::npos) << "the ghost stands beside the stairs: " << said;
}

}  // namespace
