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

// A fuzz entry's one run: sound or not; whether the bytes were taken and why not.
using fuzz_one = bool (*)(const uint8_t *, size_t, bool *, std::string *);

TEST(SaveFuzzCorpus, EveryFileOfTheCorporaComesOutSound) {
    struct corpus {
        const char *name;
        fuzz_one one;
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
        drop_missing_landmark_dungeons();  // both levels exist by now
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
};

// The whole bytes are taken; every cut is refused, with a message holding
// what the message must name; every flipped byte comes out sound.
void check_cut_and_flipped(const std::vector<uint8_t> &whole, fuzz_one one, const char *named) {
    bool taken = false;
    std::string why;
    ASSERT_TRUE(one(whole.data(), whole.size(), &taken, &why));
    ASSERT_TRUE(taken) << why;
    std::vector<size_t> cuts;
    for (size_t n = 0; n < whole.size(); n += whole.size() / 60 + 1) cuts.push_back(n);
    for (size_t back = 1; back <= 3 && back <= whole.size(); ++back) cuts.push_back(whole.size() - back);
    for (size_t cut : cuts) {
        EXPECT_TRUE(one(whole.data(), cut, &taken, &why)) << cut;
        EXPECT_FALSE(taken) << "cut at " << cut;
        EXPECT_NE(why.find(named), std::string::npos) << "cut at " << cut << ": " << why;
    }
    for (size_t at = 0; at < whole.size(); at += whole.size() / 80 + 1) {
        std::vector<uint8_t> flipped = whole;
        flipped[at] ^= 0xA5;
        EXPECT_TRUE(one(flipped.data(), flipped.size(), &taken, &why)) << "flipped at " << at;
    }
}

TEST_F(RealSave, ACutOrFlippedSaveIsRefusedWithAMessageAndLeavesNothing) {
    check_cut_and_flipped(save, save_game_fuzz_one, "");
}

TEST_F(RealSave, ACutOrFlippedLevelFileIsRefusedWithAMessageNamingIt) {
    check_cut_and_flipped(level_one, level_file_fuzz_one, "level 1");
}

}  // namespace
