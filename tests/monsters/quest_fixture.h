#pragma once
// A data area of the test's own for the quest's texts, the rumors and the
// oracles, with the real dungeon description so that the quest's levels and
// its branch exist; an Archeologist hero; the message lines and the text
// windows opened recorded.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/datalib.h"
#include "core/file_areas.h"
#include "core/roles.h"
#include "dungeon/dungeon.h"
#include "monsters/quest.h"
#include "monsters/rumors.h"
#include "storage/game_state.h"
#include "tests/core/movement_fixture.h"
#include "tools/mkarchive/archive_pack.h"
#include "tools/textc/text_compiler.h"

namespace quest_testing {

struct window_seen {
    int kind;
    std::vector<std::string> lines;
    bool shown;
};
inline std::vector<std::string> messages;
// The message lines and the windows' lines, in the order written.
inline std::vector<std::string> everything;
inline std::vector<window_seen> windows;
inline std::vector<std::string> questions;
inline std::string answers;  // one key per question, 'q' once they run out

constexpr int first_window = 7;

inline int open_window(int kind) {
    windows.push_back({kind, {}, false});
    return first_window + static_cast<int>(windows.size()) - 1;
}
inline void write_text(int id, int, const char *text) {
    everything.push_back(text);
    if (id >= first_window && id - first_window < static_cast<int>(windows.size()))
        windows[static_cast<size_t>(id - first_window)].lines.push_back(text);
    else messages.push_back(text);
}
inline void show_window(int id, bool) {
    if (id >= first_window && id - first_window < static_cast<int>(windows.size()))
        windows[static_cast<size_t>(id - first_window)].shown = true;
}
inline int answer(const char *prompt, const char *, int) {
    questions.push_back(prompt);
    if (answers.empty()) return 'q';
    int key = answers[0];
    answers.erase(0, 1);
    return key;
}

// A class source whose every message reads "<tag> <number>"; the numbers in
// windowed are delivered in a window, the others as message lines.
inline std::string numbered_source(const char *code, const std::vector<int> &windowed = {}) {
    bool common = std::string(code) == textc::common_class;
    const int *numbers = common ? textc::common_message_numbers : textc::role_message_numbers;
    size_t count = common ? std::size(textc::common_message_numbers) : std::size(textc::role_message_numbers);
    std::string s = std::string("@class ") + code + "\n";
    for (size_t i = 0; i < count; ++i) {
        bool window = false;
        for (int w : windowed) window = window || w == numbers[i];
        s += "@message " + std::to_string(numbers[i]) + (window ? " window\n" : " pager\n");
        s += std::string(common ? "C" : "Q") + " " + std::to_string(numbers[i]) + "\n";
    }
    return s;
}

}  // namespace quest_testing

class QuestData : public MovementLevel {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        reset_game_state();
        MovementLevel::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "troxdelve_quest_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        set_area_prefix((dir.string() + "/").c_str(), data_area);
        write_file("news", "Nothing new.\n");
        clear_seen();
        quest_testing::questions.clear();
        quest_testing::answers.clear();
        active_port.write_text = quest_testing::write_text;
        active_port.open_window = quest_testing::open_window;
        active_port.show_window = quest_testing::show_window;
        active_port.close_window = [](int) {};
        active_port.query_answer_key = quest_testing::answer;
        active_port.name = "troxwin";
        hero_role = role_table[role_archeologist];
        gflags.female = false;
        hero.alignment_type = hero.alignment_base = hero.alignment_at_birth = 1;
        hero.alignment_record = 20;
        forget_rumor_file();
    }
    void TearDown() override {
        unload_qtlist();
        datalib_shutdown();
        clear_area_prefix(data_area);
        MovementLevel::TearDown();
        reset_game_state();
        std::filesystem::remove_all(dir);
    }

    // The data area's files, packed into its archive "mddat" as the game
    // finds them; the archive is packed anew with each file written (the
    // quest texts are let go first, as their file is held open).
    std::map<std::string, std::string> files;
    void write_file(const std::string &name, const std::string &bytes) {
        files[name] = bytes;
        pack_archive();
    }
    void remove_file(const std::string &name) {
        files.erase(name);
        pack_archive();
    }
    void pack_archive() {
        unload_qtlist();
        datalib_shutdown();
        std::vector<archive_member> members;
        for (const auto &[name, bytes] : files) members.push_back({name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
        std::vector<uint8_t> packed;
        std::string error;
        ASSERT_TRUE(build_archive(members, &packed, &error)) << error;
        std::ofstream(dir / data_archive_name, std::ios::binary)
            .write(reinterpret_cast<const char *>(packed.data()), static_cast<std::streamsize>(packed.size()));
        datalib_init();
    }
    // "quest.dat" compiled from the sources, then loaded.
    void install_quest_texts(const std::vector<textc::source_file> &sources) {
        std::string out, error;
        ASSERT_TRUE(textc::compile_quest_texts(sources, false, &out, &error)) << error;
        write_file("quest.dat", out);
        load_qtlist();
    }
    void install_numbered_texts() {
        install_quest_texts({{"arc", quest_testing::numbered_source("Arc")},
                             {"common", quest_testing::numbered_source("Xxx", {1, 5})}});
    }
    // The real dungeon description, built as a new game builds it.
    void build_real_dungeon() {
        std::ifstream in(TROX_DUNGEON_FILE, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        write_file("dungeon", bytes);
        seed_random(3);
        init_dungeons();
        ASSERT_NE(dungeon_landmarks.quest_dungeon, 0);
    }
    static std::vector<std::string> &lines() { return quest_testing::messages; }
    static void clear_seen() {
        quest_testing::messages.clear();
        quest_testing::everything.clear();
        quest_testing::windows.clear();
    }
    static bool said(const std::string &text) {
        for (const std::string &l : quest_testing::messages)
            if (l == text) return true;
        return false;
    }
};
