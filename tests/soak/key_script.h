#pragma once
// The careless player of the random-play runner: from a seed, the key
// scripts of one game's sessions, in the headless backend's script format.
// Every command key of the command table and every extended command is
// played, with plausible answers to their prompts; debug-mode games also
// wish, create monsters and change level.

#include <cstdint>
#include <string>
#include <vector>

// One player action: the script lines it types.
using key_action = std::vector<std::string>;

// How a session is to end.
enum class session_end {
    save,  // saves the game; the next session restores it
    kill,  // the runner kills the process; the next session recovers it
    quit,  // quits the game (the last session)
};

struct session_plan {
    session_end end = session_end::quit;
    int kill_after_ms = 0;  // real time before the kill, for session_end::kill
    std::vector<key_action> actions;
};

struct game_plan {
    uint64_t seed = 0;
    long calendar_time = 0;  // TROXDELVE_TIME
    bool debug_mode = false;
    std::string player;             // -u
    std::vector<std::string> args;  // the game's arguments, the same in every session
    std::vector<session_plan> sessions;
};

// The small generator the runner draws with, so that a seed gives the same
// game on every machine.
struct soak_random {
    uint64_t state;
    // The seed is mixed first: neighbouring seeds must not give the same
    // sequence shifted by one draw.
    explicit soak_random(uint64_t seed) : state(mix(seed ^ 0x632BE59BD9B4E019ull)) {}
    static uint64_t mix(uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t next() { return mix(state += 0x9E3779B97F4A7C15ull); }
    int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<uint64_t>(n)) : 0; }
    bool one_in(int n) { return below(n) == 0; }
};

// The game the seed plays.
game_plan plan_game(uint64_t seed);

// The script lines of one key: letters and digits as themselves, anything
// else by its code, so that no key can be read as a comment or a word.
std::string key_line(int key);

// The whole script of a session: its actions, then the lines that end it
// (the save or the quit; a killed session just plays on).
std::vector<std::string> session_script(const session_plan &session, bool starts_after_kill);
