#pragma once
// A fixture for worn things: the object fixture with a port that answers
// one-key questions from a queue, a human Valkyrie, empty worn slots, and
// helpers that carry objects and make monsters with inventories.

#include <deque>
#include <string>
#include <vector>

#include "core/roles.h"
#include "monsters/monster.h"
#include "objects/inventory.h"
#include "objects/worn_items.h"
#include "tests/objects/object_fixture.h"

inline std::deque<int> &queued_keys() {
    static std::deque<int> keys;
    return keys;
}

class WornTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        saved_flags = gflags;
        saved_role = hero_role;
        hero_role = role_table[role_valkyrie];
        gflags.verbose = true;
        gflags.menustyle = 0;
        gflags.fixinv = true;
        gflags.suppress_alert = 0x3030000;
        queued_keys().clear();
        active_port.query_answer_key = [](const char *, const char *, int) { return next_key(); };
        active_port.read_key_or_click = [](int *, int *, int *) { return next_key(); };
        active_port.message_with_key = [](int, int, const char *text) {
            shown_lines().push_back(text);
            return 0;
        };
        reset_worn_slots();
        reset_inventory_state();
        hero_monster = monster{};
        hero_monster.kind = kind_of(mk_human);
        hero.armour_class = 10;
        hero.attributes.attr_current[attr_dex] = 14;
        multi_turns = 0;
        after_helpless_action = nullptr;
        wake_message = nullptr;
        reset_takeoff_state();
    }
    void TearDown() override {
        for (monster *m : monsters) {
            free_monster_items(m);
            free_monster_record(m);
        }
        monsters.clear();
        reset_takeoff_state();
        reset_worn_slots();
        after_helpless_action = nullptr;
        current_occupation = nullptr;
        ObjectTest::TearDown();
        gflags = saved_flags;
        hero_role = saved_role;
    }

public:
    static int next_key() {
        if (queued_keys().empty()) return 27;
        int k = queued_keys().front();
        queued_keys().pop_front();
        return k;
    }
    void answer(const std::string &keys) {
        for (char c : keys) queued_keys().push_back(static_cast<unsigned char>(c));
    }
    // A carried object whose kind, blessing and enchantment the hero knows.
    object *carry(int kind, int enchantment = 0, bool cursed = false) {
        object *o = plain(kind);
        o->enchantment = static_cast<int8_t>(enchantment);
        o->cursed = cursed;
        o->appearance_seen = o->known = o->blessing_known = true;
        return addinv(o);
    }
    // A monster of the kind, on no list and on no square.
    monster *creature(int kind) {
        monster *m = create_monster_record(kind_of(kind), 0);
        monsters.push_back(m);
        return m;
    }
    object *give(monster *m, int kind, int enchantment = 0) {
        object *o = plain(kind);
        o->enchantment = static_cast<int8_t>(enchantment);
        add_to_minv(m, o);
        return o;
    }

    std::vector<monster *> monsters;
    game_flags saved_flags{};
    role_info saved_role{};
};
