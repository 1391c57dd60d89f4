// init_dungeons through the data-file library: the member "dungeon" of the
// archive is read and built; a missing or damaged member ends the game
// through panic with its message.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/random.h"
#include "dungeon/dungeon.h"
#include "tests/core/archive_fixture.h"
#include "tools/dungeonc/dungeon_compiler.h"

namespace {

std::vector<uint8_t> real_bytes() {
    std::ifstream in(TROX_DUNGEON_TEXT, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(dungeonc::compile_dungeon_description(text, "dungeon.txt", &bytes, &error)) << error;
    return bytes;
}

bool any_exit(int) { return true; }

class DungeonInit : public archive_testing::DataArea {
protected:
    void SetUp() override {
        DataArea::SetUp();
        // The panic's text goes where a death test can see it.
        active_port.raw_text = [](const char *text) { std::fprintf(stderr, "%s\n", text); };
        gflags.debug_mode = false;
        iflags.windows_ready = false;
        seed_random(3);
    }
    void TearDown() override {
        clear_dungeon_structure();
        DataArea::TearDown();
    }
};

TEST_F(DungeonInit, ReadsTheArchiveMember) {
    pack({{"dungeon", real_bytes()}});
    ASSERT_TRUE(datalib_init());
    init_dungeons();
    EXPECT_EQ(dungeon_count, 8);
    EXPECT_NE(dungeon_landmarks.castle.level, 0);
    EXPECT_TRUE(same_level(castle_level, dungeon_landmarks.castle));
}

TEST_F(DungeonInit, AMissingOrDamagedMemberEndsTheGame) {
    pack({{"other", archive_testing::bytes_of("x")}});
    ASSERT_TRUE(datalib_init());
    EXPECT_EXIT(init_dungeons(), any_exit, "Cannot open dungeon description - \"dungeon\" from \n\".*mddat\" file!");

    std::vector<uint8_t> bytes = real_bytes();
    bytes.resize(bytes.size() - 7);
    datalib_shutdown();
    pack({{"dungeon", bytes}});
    ASSERT_TRUE(datalib_init());
    EXPECT_EXIT(init_dungeons(), any_exit, "Premature EOF on dungeon description file!\r\nExpected 48 bytes - got 41.");
}

}  // namespace
