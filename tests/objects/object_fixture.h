#pragma once
// A fixture for the object tests: a fresh kinds table, empty chains, a
// fixed seed, messages and raw prints captured, and helpers that make and
// free objects without the randomness of their set-up, and what was said.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "frontend/window_port.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "tests/support/fresh_game.h"

inline std::vector<std::string> &shown_lines() {
    static std::vector<std::string> lines;
    return lines;
}

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_game_for_test();
        shown_lines().clear();
        active_port = window_port{};
        active_port.write_text = [](int, int, const char *text) { shown_lines().push_back(text); };
        // Raw prints (a panic's report) go to the error stream, where death tests read them.
        active_port.raw_text = [](const char *text) { std::fprintf(stderr, "%s\n", text); };
        iflags.windows_ready = true;
        last_message[0] = '\0';
        hero.own_kind = hero.polyform_kind = mk_human;
        gflags.debug_mode = false;
        turn_count = world_clock = 100;
        reset_object_kinds();
        seed_random(7);
    }
    void TearDown() override {
        free_chain(&fobj);
        for (auto &column : object_piles)
            for (object *&top : column) top = nullptr;
        free_chain(&invent);
        reset_inventory_state();
        free_chain(&buried_objects);
        free_chain(&migrating_objects);
        for (object *o : made) free_object(o);
        made.clear();
        reset_object_kinds();
        iflags.windows_ready = false;
        active_port = window_port{};
    }

public:
    // A plain object of the kind: no random set-up, no artifact.
    object *plain(int kind, int quantity = 1) {
        object *o = make_object(kind, false, false);
        o->quantity = quantity;
        o->weight = static_cast<uint32_t>(object_weight(o));
        return o;
    }
    bool said(const std::string &text) const {
        for (const std::string &line : shown_lines())
            if (line == text) return true;
        return false;
    }
    std::string all_said() const {
        std::string all;
        for (const std::string &line : shown_lines()) all += "[" + line + "]";
        return all;
    }
    // A free object the test keeps until the end.
    object *kept(object *o) {
        made.push_back(o);
        return o;
    }

    static void free_object(object *o) {
        while (o->contents) {
            object *inside = o->contents;
            obj_extract_self(inside);
            free_object(inside);
        }
        if (o->location == loc_free) dealloc_obj(o);
    }
    static void free_chain(object **head) {
        while (*head) {
            object *o = *head;
            obj_extract_self(o);
            free_object(o);
        }
    }

    std::vector<object *> made;
};
