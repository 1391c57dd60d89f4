// The save and level-file fuzz entries as ordinary tests: every file of
// their corpora, then a real save and a real level file of a two-level game
// cut at many lengths and with flipped bytes. Whatever the bytes, the reader
// gives a clear message and leaves nothing behind; only whole files are
// taken.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "storage/save_game.h"
#include "tests/dungeon/level_change_fixture.h"
#include "tests/fuzz/level_file_fuzz_one.h"
#include "tests/fuzz/save_game_fuzz_one.h"
#include "tests/support/fuzz_corpus.h"

namespace {

TEST(SaveFuzzCorpus, EveryFileOfTheCorporaComesOutSound) {
    struct corpus {
        const char *name;
        bool (*one)(const uint8_t *, size_t, bool *, std::string *);
    } corpora[] = {{"save_game", save_game_fuzz_one}, {"level_file", level_file_fuzz_one}};
    for (const corpus &c : corpora) {
        std::vector<std::filesystem::path> files = fuzz_corpus_files(c.name);
        ASSERT_FALSE(files.empty()) << c.name << ": the corpus folder is missing";
        for (const auto &file : files) {
            std::vector<uint8_t> bytes = read_file_bytes(file);
            bool taken = false;
            std::string why;
            EXPECT_TRUE(c.one(bytes.data(), bytes.size(), &taken, &why)) << file;
            std::string name = file.filename().string();
            if (name.rfind("good_", 0) == 0) {
                EXPECT_TRUE(taken) << file << ": " << why;
            } else if (name.rfind("damaged_", 0) == 0) {
                EXPECT_FALSE(taken) << file;
            }
        }
    }
}

// A game of two levels, the hero on the second: its save after the version
// record and the level file of the first level.
class RealSave : public LevelChange {
protected:
    std::vector<uint8_t> save, level_one;
    void SetUp() override {
        LevelChange::SetUp();
        hero.hp = hero.hp_max = 12;
        put_hero_at(down_stairs.x, down_stairs.y);
        ASSERT_EQ(go_down_command(), 1);
        char path[file_name_size];
        level_one = read_file_bytes(level_file_path(1, path));
        ASSERT_FALSE(level_one.empty());
        // The stored dungeon names only dungeons it has (both levels exist by now).
        dungeon_landmarks.wizard1 = {0, 0};
        dungeon_landmarks.tower_dungeon = dungeon_landmarks.dovarod_dungeon = 0;
        dungeon_landmarks.mines_dungeon = dungeon_landmarks.quest_dungeon = 0;
        std::vector<uint8_t> image;
        std::string why;
        ASSERT_TRUE(build_save_image(&image, &why)) << why;
        save.assign(image.begin() + 16, image.end());
        if (const char *folder = std::getenv("TROX_WRITE_SAVE_CORPUS")) write_corpus(folder);
    }
    // Writes the good seeds of both corpora into the folder (run once by
    // hand to remake them: TROX_WRITE_SAVE_CORPUS=tests/fuzz/corpus).
    void write_corpus(const std::string &folder) {
        auto put = [&](const std::string &name, const std::vector<uint8_t> &bytes) {
            std::ofstream(folder + "/" + name, std::ios::binary)
                .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        };
        put("save_game/good_two_levels", save);
        put("level_file/good_first_level", level_one);
        put("save_game/damaged_cut_in_half", std::vector<uint8_t>(save.begin(), save.begin() + save.size() / 2));
        put("level_file/damaged_cut_in_half",
            std::vector<uint8_t>(level_one.begin(), level_one.begin() + level_one.size() / 2));
    }
    // Cuts at about sixty lengths, the last bytes among them.
    static std::vector<size_t> cuts(size_t size) {
        std::vector<size_t> at;
        for (size_t n = 0; n < size; n += size / 60 + 1) at.push_back(n);
        for (size_t back = 1; back <= 3 && back <= size; ++back) at.push_back(size - back);
        return at;
    }
};

TEST_F(RealSave, ACutOrFlippedSaveIsRefusedWithAMessageAndLeavesNothing) {
    bool taken = false;
    std::string why;
    ASSERT_TRUE(save_game_fuzz_one(save.data(), save.size(), &taken, &why));
    ASSERT_TRUE(taken) << why;
    for (size_t cut : cuts(save.size())) {
        EXPECT_TRUE(save_game_fuzz_one(save.data(), cut, &taken, &why)) << cut;
        EXPECT_FALSE(taken) << "cut at " << cut;
    }
    for (size_t at = 0; at < save.size(); at += save.size() / 80 + 1) {
        std::vector<uint8_t> flipped = save;
        flipped[at] ^= 0xA5;
        EXPECT_TRUE(save_game_fuzz_one(flipped.data(), flipped.size(), &taken, &why)) << "flipped at " << at;
    }
}

TEST_F(RealSave, ACutOrFlippedLevelFileIsRefusedWithAMessage) {
    bool taken = false;
    std::string why;
    ASSERT_TRUE(level_file_fuzz_one(level_one.data(), level_one.size(), &taken, &why));
    ASSERT_TRUE(taken) << why;
    for (size_t cut : cuts(level_one.size())) {
        EXPECT_TRUE(level_file_fuzz_one(level_one.data(), cut, &taken, &why)) << cut;
        EXPECT_FALSE(taken) << "cut at " << cut;
        EXPECT_NE(why.find("level 1"), std::string::npos) << "the message names the file: " << why;
    }
    for (size_t at = 0; at < level_one.size(); at += level_one.size() / 80 + 1) {
        std::vector<uint8_t> flipped = level_one;
        flipped[at] ^= 0x5A;
        EXPECT_TRUE(level_file_fuzz_one(flipped.data(), flipped.size(), &taken, &why)) << "flipped at " << at;
    }
}

}  // namespace
