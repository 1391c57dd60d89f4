#pragma once
// A fixture for level changes: a level made in a folder of the test's own
// where the level files go, a lock name and process id, and questions
// answered from next_answer with the last one asked kept.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/file_areas.h"
#include "core/game.h"
#include "storage/save_game.h"
#include "tests/dungeon/level_creation_fixture.h"

namespace fs = std::filesystem;

namespace level_change_fixture {

inline char next_answer = 'n';
inline std::string last_question;

}  // namespace level_change_fixture
using level_change_fixture::last_question;
using level_change_fixture::next_answer;

class LevelChange : public LevelCreation {
protected:
    fs::path dir, was;
    void SetUp() override {
        LevelCreation::SetUp();
        was = fs::current_path();
        dir = fs::temp_directory_path() / ("troxdelve_stairs_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        clear_area_prefix(level_area);
        make_lock_name("tester", "Climber", lock_name, sizeof lock_name);
        game_pid = 4242;
        active_port.query_answer_key = [](const char *prompt, const char *, int) -> int {
            last_question = prompt;
            return next_answer;
        };
        make_level(1, 7);
    }
    void TearDown() override {
        fs::current_path(was);
        fs::remove_all(dir);
        LevelCreation::TearDown();
    }
    // The map's terrain, then each monster's id and square.
    std::vector<int> terrain_and_monsters() {
        std::vector<int> seen;
        for (int x = 0; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) seen.push_back(level_cell(x, y).terrain);
        for (const monster *m = fmon; m; m = m->next) seen.insert(seen.end(), {int(m->id), m->x, m->y});
        return seen;
    }
    // The save of the game as it stands, after its version record, with the
    // hero fit to be restored and the landmarks naming only this dungeon.
    bool save_image_after_version(std::vector<uint8_t> *after, std::string *why) {
        hero.hp = hero.hp_max = 10;
        drop_missing_landmark_dungeons();
        std::vector<uint8_t> image;
        if (!build_save_image(&image, why)) return false;
        after->assign(image.begin() + 16, image.end());
        return true;
    }
    bool level_file_there(int ledger) {
        char path[file_name_size];
        return fs::exists(level_file_path(ledger, path));
    }
};
