#pragma once
// A small window port for the object tests: it answers questions, menus and
// typed lines from scripts and records what was asked and shown; and the
// object fixture played through it.

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "core/flags.h"
#include "frontend/window_port.h"
#include "objects/inventory.h"
#include "tests/objects/object_fixture.h"

struct menu_record {
    std::string prompt;
    std::vector<std::string> lines;  // items as "x - text", headings as they are
};

struct inventory_port_state {
    std::deque<int> answers;                 // one-key questions
    std::vector<std::string> questions;
    std::deque<std::vector<int>> menu_picks;  // item numbers (1..) picked in each menu; empty: escape
    std::deque<std::vector<int>> menu_counts; // the counts typed for those picks (-1 all); none: all
    std::vector<menu_record> menus;
    std::deque<std::string> lines_typed;     // read_line answers
    std::vector<std::string> line_questions;
};
inline inventory_port_state port_state;

inline window_port inventory_port() {
    window_port p = active_port;
    p.query_answer_key = [](const char *prompt, const char *, int) {
        port_state.questions.push_back(prompt);
        if (port_state.answers.empty()) return 27;
        int k = port_state.answers.front();
        port_state.answers.pop_front();
        return k;
    };
    // Keys read after the first answer (the digits of a count) come from the same queue.
    p.read_key_or_click = [](int *, int *, int *) {
        if (port_state.answers.empty()) return 27;
        int k = port_state.answers.front();
        port_state.answers.pop_front();
        return k;
    };
    p.open_window = [](int) { return first_menu_window_id; };
    p.menu_reset = [](int) { port_state.menus.push_back({}); };
    p.menu_append_item = [](int, int, const menu_id *id, char accelerator, char, int, const char *text, bool) {
        std::string line = id && *id ? std::string(1, accelerator ? accelerator : '?') + " - " + text : text;
        port_state.menus.back().lines.push_back(line);
    };
    p.menu_finish = [](int, const char *prompt) { port_state.menus.back().prompt = prompt ? prompt : ""; };
    p.menu_run_pager = [](int, int, menu_pick **result) {
        *result = nullptr;
        if (port_state.menu_picks.empty()) return -1;
        std::vector<int> picks = port_state.menu_picks.front();
        port_state.menu_picks.pop_front();
        if (picks.empty()) return -1;
        auto *chosen = static_cast<menu_pick *>(std::malloc(sizeof(menu_pick) * picks.size()));
        std::vector<int> counts;
        if (!port_state.menu_counts.empty()) {
            counts = port_state.menu_counts.front();
            port_state.menu_counts.pop_front();
        }
        for (size_t i = 0; i < picks.size(); ++i) chosen[i] = {picks[i], i < counts.size() ? counts[i] : -1};
        *result = chosen;
        return static_cast<int>(picks.size());
    };
    p.close_window = [](int) {};
    // Picking a map position moves the cursor.
    p.keep_in_view = [](int, int) {};
    p.place_cursor = [](int, int, int) {};
    p.blank_window = [](int) {};
    p.show_window = [](int, bool) {};
    p.message_with_key = [](int, int, const char *text) {
        shown_lines().push_back(text);
        return 0;
    };
    p.read_line = [](const char *prompt, char *buffer, size_t size) {
        port_state.line_questions.push_back(prompt);
        std::string answer = port_state.lines_typed.empty() ? "\033" : port_state.lines_typed.front();
        if (!port_state.lines_typed.empty()) port_state.lines_typed.pop_front();
        std::snprintf(buffer, size, "%s", answer.c_str());
    };
    return p;
}


// The object fixture played through the scripted port: the game flags kept
// and given back, the inventory's state afresh, and helpers that carry
// known objects, queue keys and read the last question.
class ScriptedObjectTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        saved_flags = gflags;
        port_state = inventory_port_state{};
        active_port = inventory_port();
        reset_inventory_state();
    }
    void TearDown() override {
        ObjectTest::TearDown();
        gflags = saved_flags;
    }

public:
    // A carried object whose kind, blessing and enchantment the hero knows.
    object *carry(int kind, int quantity = 1) {
        object *o = plain(kind, quantity);
        o->appearance_seen = o->known = o->blessing_known = true;
        return addinv(o);
    }
    void answer(const std::string &keys) {
        for (char c : keys) port_state.answers.push_back(static_cast<unsigned char>(c));
    }
    std::string last_question() const { return port_state.questions.empty() ? "" : port_state.questions.back(); }

    game_flags saved_flags{};
};
