/*
 * Feeds command reading from scripted input and records what comes out, so a test can run a
 * command without a screen. SetUp resets the game state, installs the recording port as the active
 * port and puts the recorder in place of the movement step. A test queues its keys and answers in
 * the shared recorder, runs a command, and then looks at the messages, queries, windows and steps
 * gathered there. The recorder is global because the port's callbacks capture nothing, and SetUp
 * empties it before each test. TearDown puts back the port, message window and movement step that
 * were there before.
 */
#pragma once
// A window port for the tests of command reading: keys come from a script,
// one-key questions take their answers from another, and messages, queries
// and text windows are recorded. The movement step is replaced by a recorder
// of the direction and run state it was given.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "tests/support/fresh_game.h"

namespace command_test {

// What the movement step saw when it was called.
struct step_record {
    int dx, dy, dz;
    int run_mode;
    bool running;
    // The turns still left at the call, not the count that was typed: 5l is seen as 4.
    int32_t multi;
    bool fight;
    bool no_pickup;
};

struct query_record {
    std::string prompt;
    std::string choices;  // "(none)" when none were given
    int default_answer;
};

// Keys, answers and extended rows are input, taken from the front and used up. The other members
// grow as the port and the step are called.
struct recorder {
    std::deque<int> keys;
    std::deque<int> answers;
    std::deque<int> extended_rows;
    std::vector<std::string> messages;
    std::vector<query_record> queries;
    std::map<int, std::vector<std::string>> windows;  // text windows, by the order they were opened
    std::vector<step_record> steps;
    int next_window = 0;
    int bells = 0;
    int recalls = 0;
    int extended_asks = 0;
};
inline recorder rec;

inline int scripted_key() {
    if (rec.keys.empty()) return escape_key;  // a script that ran out never hangs a test
    int k = rec.keys.front();
    rec.keys.pop_front();
    return k;
}

inline window_port recording_port() {
    window_port p{};
    p.read_key = [] { return scripted_key(); };
    p.read_key_or_click = [](int *, int *, int *) { return scripted_key(); };
    p.query_answer_key = [](const char *prompt, const char *choices, int def) {
        rec.queries.push_back({prompt, choices ? choices : "(none)", def});
        // The query is recorded before this check, so a question without a scripted answer is
        // escaped but still counted.
        if (rec.answers.empty()) return escape_key;
        int k = rec.answers.front();
        rec.answers.pop_front();
        return k;
    };
    p.write_text = [](int id, int, const char *text) {
        if (id == message_window_id) rec.messages.push_back(text);
        else rec.windows[id].push_back(text);
    };
    // Text windows get fresh ids, first_menu_window_id plus 0, 1, 2 and so on, which keeps them
    // apart in rec.windows and in opening order. Another type is its own id.
    p.open_window = [](int type) { return type == window_type_text ? first_menu_window_id + rec.next_window++ : type; };
    p.blank_window = [](int) {};
    p.show_window = [](int, bool) {};
    p.close_window = [](int) {};
    p.place_cursor = [](int, int, int) {};
    p.draw_glyph = [](int, int, int, int) {};
    p.mark_output = [] {};
    p.wait_output = [] {};
    p.keep_in_view = [](int, int) {};
    p.sound_bell = [] { ++rec.bells; };
    p.recall_message = [] { return ++rec.recalls; };
    p.read_extended_command = [] {
        ++rec.extended_asks;
        if (rec.extended_rows.empty()) return -1;
        int row = rec.extended_rows.front();
        rec.extended_rows.pop_front();
        return row;
    };
    p.show_text_file = [](const char *, bool) {};
    p.inventory_changed = [] {};
    return p;
}

// Copies the values during the call, since some do not last: the fight flag is false again by the
// time command returns.
inline void record_step() {
    rec.steps.push_back({hero.dx, hero.dy, hero.dz, gflags.run_mode, gflags.running, multi_turns,
                         gflags.fight_prefix, gflags.no_pickup});
}

// Keys of a script: each character is a key; "^X" is a control key and
// "M-x" a Meta key.
inline std::vector<int> key_list(const std::string &script) {
    std::vector<int> keys;
    for (size_t i = 0; i < script.size(); ++i) {
        if (script[i] == '^' && i + 1 < script.size()) {
            // The low five bits make the control key: L is 0x4C, so ^L becomes 0x0C. A caret that
            // ends the script stands for itself.
            keys.push_back(script[++i] & 0x1F);
        } else if (script.compare(i, 2, "M-") == 0 && i + 2 < script.size()) {
            // M-8 becomes 0x80 | 0x38 = 0xB8. An M without the dash is an ordinary key, so Mj is
            // two keys.
            keys.push_back(0x80 | static_cast<unsigned char>(script[i + 2]));
            i += 2;
        } else {
            keys.push_back(static_cast<unsigned char>(script[i]));
        }
    }
    return keys;
}

class CommandFixture : public ::testing::Test {
protected:
    void SetUp() override {
        reset_game_for_test();
        rec = recorder{};
        hero.x = 10;
        hero.y = 5;
        hero.own_kind = hero.polyform_kind = mk_human;
        hero.experience_level = 1;
        hero.hp = hero.hp_max = 10;
        gflags = game_flags{};
        gflags.last_command_took_time = true;
        iflags.number_pad = false;
        iflags.number_pad_variant = false;
        iflags.cmdassist = false;
        iflags.travel = true;
        multi_turns = 0;
        last_count = 0;
        current_occupation = nullptr;
        occupation_text = nullptr;
        pending_command = nullptr;
        replaying = false;
        clear_key_queues();
        saved_command[0] = '\0';
        last_message[0] = '\0';
        saved_port = active_port;
        active_port = recording_port();
        saved_message_window = message_window;
        message_window = message_window_id;
        iflags.windows_ready = true;
        hero_step = record_step;
        seed_random(7);
    }
    void TearDown() override {
        hero_step = saved_step;
        iflags.windows_ready = false;
        message_window = saved_message_window;
        active_port = saved_port;
        replaying = false;
        clear_key_queues();
        current_occupation = nullptr;
        multi_turns = 0;
    }

    void keys(const std::string &script) {
        for (int k : key_list(script)) rec.keys.push_back(k);
    }
    // Reads and runs one command from the script.
    void command(const std::string &script) {
        // Keys are appended, so those an earlier command left unread are read first.
        keys(script);
        dispatch_command(nullptr);
    }
    bool shown(const std::string &text) const {
        for (const std::string &m : rec.messages)
            if (m == text) return true;
        return false;
    }
    std::string messages_text() const {
        std::string all;
        for (const std::string &m : rec.messages) all += "[" + m + "]";
        return all;
    }

    window_port saved_port{};
    int saved_message_window = -1;
    // Initialized when the fixture object is built, before SetUp replaces hero_step, so TearDown
    // can restore the earlier step.
    void (*saved_step)() = hero_step;
};

}  // namespace command_test
