// The game library linked whole into a program of its own, without the front
// end: that the program links at all shows that no game file calls into the
// front end. The tests show what the game's calls to the front end do while
// no front end is connected: nothing, never a call through an empty
// operation, and the program's ends go without the final wait.

#include <gtest/gtest.h>

#include <unistd.h>

#include "core/front_end.h"
#include "core/system_glue.h"
#include "core/window_port.h"

namespace {

TEST(GameAlone, EveryFrontEndOperationDoesNothingWhileNoFrontEndIsConnected) {
    play_sound_effect(sound_hit);
    play_wav_file("nowhere.wav", 100);
    resume_music();
    queue_map_effect(10, 5, map_effect_hit);
    spell_cast_effect();
    door_open_effect(10, 5);
    death_animation(death_turned_to_stone);
    object_kinds_changed();
    level_tileset_changed();
    clear_screen_for_redraw();
    EXPECT_EQ(show_overview_map_window(), 0) << "the overview map takes no time";
}

TEST(GameAlone, TheProgramEndsWithoutTheFinalWait) {
    EXPECT_EXIT(end_program(3), ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(
        {
            dup2(2, 1);  // the console output goes where the test can read it
            fatal_error_exit("Cannot open %s.", "MDPERM");
        },
        ::testing::ExitedWithCode(1), "\nCannot open MDPERM.\n");
}

TEST(GameAlone, NoWindowPortIsOffered) {
    EXPECT_EQ(port_choices[0].port, nullptr);
    EXPECT_EXIT(
        {
            dup2(2, 1);
            choose_window_port("troxwin");
        },
        ::testing::ExitedWithCode(0), "Window type troxwin not recognized.  Choices are:\n$");
}

}  // namespace
