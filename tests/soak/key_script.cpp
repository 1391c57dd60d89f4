// The careless player: see key_script.h.
#include "tests/soak/key_script.h"

#include <cctype>
#include <cstdio>

#include "core/commands.h"
#include "monsters/monster_kinds.h"
#include "objects/object_kinds.h"

namespace {

// Both strings hold eight directions in the same order, and the draws in add_answers and
// random_action use below(8), so a change of length has to be matched there.
constexpr const char *move_keys = "hjklyubn";
constexpr const char *run_keys = "HJKLYUBN";
// Rushing with Ctrl: ^H and ^J are backspace and newline, so they are left out.
constexpr const char *rush_letters = "KLYUBN";
// What a careless player answers a prompt with.
constexpr char answer_keys[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ*?-.,<>yynnq0123456789$";
// The subtraction drops the terminating zero that sizeof counts; drawn as a key, it would come out
// of key_line as "char ^@". Repeated characters raise their odds: y stands in the list three
// times, so it is drawn three times as often as k.
constexpr int answer_key_count = sizeof answer_keys - 1;
// Words typed at text prompts: names, wishes that do not parse, numbers.
const char *const typed_words[] = {
    "Ribbit", "x", "fizz", "12", "-3", "nothing", "Velloran", "a b c", "%s%d%n", "  ", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz",
    "2 blessed +3 daggers", "scroll called gorp", "potion of", "99999999999", "Murkhold?", "1", "0",
};
constexpr int typed_word_count = sizeof typed_words / sizeof typed_words[0];
// Debug-mode extended commands; "panic" is left out: it ends the game on purpose.
const char *const debug_extended[] = {"levelchange", "monpolycontrol", "polyself", "seenv",  "stats",
                                      "timeout",     "lightsources",   "vision",   "wmode"};
constexpr int debug_extended_count = sizeof debug_extended / sizeof debug_extended[0];
const char *const roles[] = {"Archeologist", "Barbarian", "Caveman", "Healer", "Knight",  "Monk",   "Priest",
                             "Rogue",        "Ranger",    "Samurai", "Tourist", "Valkyrie", "Wizard"};
constexpr int role_count = sizeof roles / sizeof roles[0];

std::string typed_line(const std::string &words) { return "text " + words; }

// Appends 0 to `most` answers. Half of the draws take a character from answer_keys and the other
// five cases get a tenth each. A typed word adds two lines, the text and its Enter, so three
// answers can make six lines.
void add_answers(soak_random &rng, key_action &a, int most) {
    int n = rng.below(most + 1);
    for (int i = 0; i < n; ++i) {
        switch (rng.below(10)) {
            case 0: a.push_back("char esc"); break;
            case 1: a.push_back("char enter"); break;
            case 2: a.push_back("char space"); break;
            case 3: a.push_back(key_line(move_keys[rng.below(8)])); break;
            case 4:
                a.push_back(typed_line(typed_words[rng.below(typed_word_count)]));
                a.push_back("char enter");
                break;
            default: a.push_back(key_line(answer_keys[rng.below(answer_key_count)]));
        }
    }
}

// The row with key 0 ends the table and is not counted, so an index below the result is a real
// command.
int key_command_rows() {
    int n = 0;
    while (key_commands[n].key) ++n;
    return n;
}

// Stops at the first row without a name or at the base row limit, whichever comes first, so an
// index below the result has a name that can be joined to a string.
int extended_command_rows_named() {
    int n = 0;
    while (n < extended_command_base_rows && extended_commands[n].name) ++n;
    return n;
}

std::string object_wish(soak_random &rng) {
    static const char *const blessings[] = {"", "blessed ", "cursed ", "uncursed "};
    std::string text = blessings[rng.below(4)];
    if (rng.one_in(3)) text += (rng.one_in(2) ? "+" : "-") + std::to_string(rng.below(4)) + " ";
    for (int tries = 0; tries < 20; ++tries) {
        // Kind 0 is left out: 1 + below(n - 1) covers 1 to n - 1. A kind with a null or empty name
        // is drawn again, 20 times at most, so the loop ends even if few kinds have names.
        int kind = 1 + rng.below(object_kind_count - 1);
        const char *name = kind_actual_name(kind);
        if (name && *name) return text + name;
    }
    return text + "dagger";
}

std::string monster_name(soak_random &rng) {
    // A std::string must not be built from a null pointer, and an empty name would type nothing,
    // so both cases fall back to a fixed name.
    const char *name = monster_kinds[rng.below(monster_kind_count)].name;
    return name && *name ? name : "jackal";
}

key_action random_action(soak_random &rng, bool debug_mode) {
    key_action a;
    // One roll picks the action by thresholds, and the width of a range is its weight: 28 values
    // for a step, 40 for a key from the command table. Debug games roll below 108, which adds
    // eight values for the last branch; an ordinary game cannot reach it.
    int roll = rng.below(debug_mode ? 108 : 100);
    if (roll < 28) {
        a.push_back(key_line(move_keys[rng.below(8)]));
    } else if (roll < 32) {
        a.push_back(key_line(run_keys[rng.below(8)]));
    } else if (roll < 34) {
        a.push_back(std::string("char ^") + rush_letters[rng.below(6)]);
    } else if (roll < 46) {
        static const char *const dismiss[] = {"char space", "char enter", "char esc"};
        a.push_back(dismiss[rng.below(3)]);
    } else if (roll < 50) {
        // The count is 2 to 31 and is typed digit by digit, so 17 becomes "char 1" and "char 7"
        // ahead of the command key.
        int count = 2 + rng.below(30);
        for (char c : std::to_string(count)) a.push_back(key_line(c));
        static const char s_keys[] = "s.hjklyubnS";
        a.push_back(key_line(s_keys[rng.below(10)]));
    } else if (roll < 53) {
        a.push_back(key_line('_'));
        static const char targets[] = "<>_.,";
        // The number of cursor moves, 0 to 3, is drawn once when the loop starts; the moves
        // themselves take one draw each.
        for (int i = rng.below(4); i > 0; --i) a.push_back(key_line(move_keys[rng.below(8)]));
        a.push_back(key_line(targets[rng.below(5)]));
        // A travel cursor left open would take the next keys as cursor moves.
        a.push_back(key_line('.'));
        a.push_back("char esc");
    } else if (roll < 60) {
        a.push_back(key_line('#'));
        // debug_mode is tested first, so an ordinary game makes no draw here.
        if (debug_mode && rng.one_in(3))
            a.push_back(typed_line(debug_extended[rng.below(debug_extended_count)]));
        else
            a.push_back(typed_line(extended_commands[rng.below(extended_command_rows_named())].name));
        a.push_back("char enter");
        add_answers(rng, a, 3);
    } else if (roll < 100) {
        // Counted on the first call that gets here and kept, which relies on the table not
        // changing while the program runs. The runner's threads may arrive together; the
        // initialization of a local static is safe against that.
        static const int rows = key_command_rows();
        uint8_t key = key_commands[rng.below(rows)].key;
        if (key == '#') key = 'i';  // extended commands are typed whole above
        a.push_back(key_line(key));
        add_answers(rng, a, 3);
    } else {
        // Debug mode's own commands.
        switch (rng.below(6)) {
            case 0:
                a.push_back("char ^W");
                a.push_back(typed_line(object_wish(rng)));
                a.push_back("char enter");
                break;
            case 1:
                a.push_back("char ^G");
                a.push_back(typed_line(monster_name(rng)));
                a.push_back("char enter");
                break;
            case 2:
                a.push_back("char ^V");
                if (rng.one_in(2)) {
                    a.push_back(typed_line(std::to_string(1 + rng.below(50))));
                    a.push_back("char enter");
                } else {
                    a.push_back(key_line("abcdefghijklmnop?"[rng.below(17)]));
                }
                break;
            case 3: a.push_back("char ^F"); break;
            case 4: a.push_back("char ^E"); break;
            default: a.push_back(rng.one_in(2) ? "char ^I" : "char ^O"); break;
        }
        add_answers(rng, a, 2);
    }
    return a;
}

}  // namespace

// The high bit is tested first, because 0x80 | 'w' is 0xf7 and would otherwise go to the character
// tests whole. For control keys, adding '@' (0x40) gives the caret letter: 0x04 becomes 0x44,
// hence "char ^D". What is left is written as itself if it is a letter or digit and in hex if not.
std::string key_line(int key) {
    char line[32];
    if (key & 0x80) {
        int c = key & 0x7F;
        if (std::isalnum(c))
            std::snprintf(line, sizeof line, "alt %c", c);
        else
            std::snprintf(line, sizeof line, "alt 0x%02x", c);
    } else if (key < 0x20) {
        std::snprintf(line, sizeof line, "char ^%c", key + '@');
    } else if (std::isalnum(key)) {
        std::snprintf(line, sizeof line, "char %c", key);
    } else {
        std::snprintf(line, sizeof line, "char 0x%02x", key);
    }
    return line;
}

game_plan plan_game(uint64_t seed) {
    // All choices come from this one generator, so the order of the draws is part of what a seed
    // means. A draw added, removed or moved here or in random_action changes the rest of the plan,
    // and seeds noted earlier then stand for other games.
    soak_random rng(seed);
    game_plan g;
    g.seed = seed;
    // A fixed calendar time per seed: the dungeon, the moon and the date
    // checks all follow from it.
    g.calendar_time = 1700000000L + static_cast<long>(rng.below(60000000));
    g.debug_mode = rng.one_in(4);
    g.player = g.debug_mode ? "quorin" : "soaker";
    g.args = {"-u", g.player};
    if (g.debug_mode) g.args.push_back("-D");
    if (rng.one_in(3)) {
        g.args.push_back("-@");
    } else {
        g.args.push_back("-p");
        g.args.push_back(roles[rng.below(role_count)]);
    }
    // One to four sessions. The last quits; an earlier one is killed with a chance of one in four
    // until a kill has been planned, and saves otherwise. Save, kill, quit is possible; kill,
    // kill, quit is not.
    int sessions = 1 + rng.below(4);
    bool killed_one = false;
    for (int s = 0; s < sessions; ++s) {
        session_plan p;
        bool last = s == sessions - 1;
        if (last) {
            p.end = session_end::quit;
        } else if (!killed_one && rng.one_in(4)) {
            p.end = session_end::kill;
            // Gives 5 to 304 ms. It has to stay above 0, which the runner takes as no kill at all.
            p.kill_after_ms = 5 + rng.below(300);
            killed_one = true;
        } else {
            p.end = session_end::save;
        }
        // 60 to 1559 actions before a kill, 60 to 759 otherwise; the longer script makes it less
        // likely that the keys run out before the kill time.
        int actions = 60 + rng.below(p.end == session_end::kill ? 1500 : 700);
        for (int i = 0; i < actions; ++i) p.actions.push_back(random_action(rng, g.debug_mode));
        g.sessions.push_back(std::move(p));
    }
    return g;
}

std::vector<std::string> session_script(const session_plan &session, bool starts_after_kill) {
    std::vector<std::string> lines;
    // A game left behind by a kill (or by a session that never saved) asks
    // whether to recover it first.
    if (starts_after_kill) lines.push_back("char y");
    for (const key_action &a : session.actions) lines.insert(lines.end(), a.begin(), a.end());
    // Sent ahead of each attempt to save or quit, because the random actions can stop in the
    // middle of a prompt, which would take the command key as its answer.
    const std::vector<std::string> out_of_anything = {"char esc", "char esc", "char esc", "char enter", "char esc"};
    switch (session.end) {
        case session_end::save:
            // Two rounds of eight lines, 16 in all.
            for (int i = 0; i < 2; ++i) {
                lines.insert(lines.end(), out_of_anything.begin(), out_of_anything.end());
                for (const char *l : {"char S", "char y", "char y"}) lines.push_back(l);
            }
            break;
        case session_end::kill:
            // Played on until the runner kills it; should the script run
            // out first, the session ends as the backend ends it.
            break;
        case session_end::quit:
            // Three rounds of 17 lines, 51 in all. 0x23 is '#', written the way key_line writes
            // it.
            for (int i = 0; i < 3; ++i) {
                lines.insert(lines.end(), out_of_anything.begin(), out_of_anything.end());
                for (const char *l : {"char 0x23", "text quit", "char enter", "char y"}) lines.push_back(l);
                // The disclosure questions, the tombstone, the score list and
                // the last key.
                for (const char *l : {"char q", "char q", "char enter", "char enter", "char enter", "char enter",
                                      "char enter", "char enter"})
                    lines.push_back(l);
            }
            break;
    }
    return lines;
}
