#pragma once
// A fixture for reading, charging and casting: the tools fixture with a
// Valkyrie hero, no known spells, the debug mode's "Die?" answered no (so a
// death is only noted, with its cause), and helpers that carry scrolls,
// read them, pick seeds by the next roll and dress the hero.

#include <cstring>
#include <string>

#include "core/random.h"
#include "core/roles.h"
#include "magic/magic.h"
#include "objects/worn_items.h"
#include "storage/game_end.h"
#include "tests/objects/tools_fixture.h"

inline std::string &death_text() {
    static std::string text;
    return text;
}

class ReadingTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        hero_role = role_table[role_valkyrie];
        clear_known_spells();
        reset_death_reasons();
        death_text().clear();
        gflags.debug_mode = true;
        active_port.query_answer_key = [](const char *prompt, const char *, int) {
            if (std::strcmp(prompt, "Die?") == 0) {
                death_text() = killer_text;
                return static_cast<int>('n');
            }
            port_state.questions.push_back(prompt);
            if (port_state.answers.empty()) return 27;
            int k = port_state.answers.front();
            port_state.answers.pop_front();
            return k;
        };
    }
    void TearDown() override {
        clear_known_spells();
        ToolTest::TearDown();
    }

public:
    object *scroll(int kind, int sign = 0, int quantity = 1) {
        object *o = carry(kind, quantity);
        o->blessed = sign > 0;
        o->cursed = sign < 0;
        return o;
    }
    int read(object *o) {
        answer(std::string(1, o->letter));
        return read_command();
    }
    // The next rand_below(n) the game will draw, without drawing it.
    static int next_roll_below(int n) {
        random_record saved = random_state;
        int roll = rand_below(n);
        random_state = saved;
        return roll;
    }
    // Reseeds until the next rand_below(n) is the wanted one.
    template <class Wanted>
    static void seed_until(int n, Wanted wanted) {
        for (uint32_t seed = 1; seed < 100000; ++seed) {
            seed_random(seed);
            if (wanted(next_roll_below(n))) return;
        }
        FAIL() << "no seed gives the wanted roll";
    }
    object *worn_suit(int enchantment, int kind = kind_leather_armor) {
        object *suit = carry(kind);
        suit->enchantment = static_cast<int8_t>(enchantment);
        Setworn(suit, worn_bit_armor);
        return suit;
    }
    bool carried(const object *o) const {
        for (object *p = invent; p; p = p->next)
            if (p == o) return true;
        return false;
    }
};
