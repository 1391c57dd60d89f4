// The least the rest of the game core does until its Parts are built: files
// in the game folder, default options, a plain hero, and two commands (rest
// and quit).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/attributes.h"
#include "core/commands.h"
#include "core/config_file.h"
#include "core/datalib.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/hero_init.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/options.h"
#include "core/random.h"
#include "core/regions.h"
#include "core/roles.h"
#include "core/status.h"
#include "core/timeouts.h"
#include "core/timers.h"
#include "core/trail.h"
#include "core/turn_cycle.h"
#include "core/version.h"
#include "frontend/window_port.h"
#include "storage/game_end.h"

// Will fill every option from its table, the configuration file and the environment.
void setup_options() {
    seed_random_from_clock();
    gflags.sound = true;
    gflags.verbose = true;
    gflags.confirm = true;
    gflags.safe_pet = true;
    gflags.initial_role = gflags.initial_race = gflags.initial_gender = gflags.initial_alignment = -1;
    iflags.news = true;
}

const char *safe_getenv(const char *name) {
    const char *value = std::getenv(name);
    return (value && std::strlen(value) <= 128) ? value : nullptr;
}


// Will look the name up among the roles (and the other tables below).
int role_index_by_name(const char *) { return -1; }
int race_index_by_name(const char *) { return -1; }
int gender_index_by_name(const char *) { return -1; }
int alignment_index_by_name(const char *) { return -1; }
// Will take the role, race, gender and alignment codes off the name.
void parse_name_suffix(char *) {}
// Will settle the character's role, race, gender and alignment.
void apply_role_choice() {}
// Will be the role's greeting, names and the race and gender words.
const char *role_greeting() { return "Hello"; }
const char *role_name(bool) { return "Wanderer"; }
bool role_has_female_name() { return false; }
bool role_allows_both_genders() { return true; }
const char *race_adjective() { return "human"; }
const char *gender_adjective(bool female) { return female ? "female" : "male"; }
bool role_is_wizard() { return false; }
const char *role_file_code() { return "Wan"; }

// Will roll attributes, hit points, energy and the starting inventory.
void init_hero() {
    hero.experience_level = hero.highest_level = 1;
    hero.hp = hero.hp_max = 12;
    hero.energy = hero.energy_max = 2;
    hero.prayer_timeout = 300;
    hero.nutrition = 900;
    hero.hunger_state = 1;
    for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = hero.attributes.attr_max[a] = 12;
}

// Will apply worn items, temporary changes and limits.
int effective_attribute(int attribute) {
    return (attribute >= 0 && attribute < attribute_count) ? hero.attributes.attr_current[attribute] : 0;
}
// Will keep luck within its bounds and its time-out.
void adjust_luck(int change) {
    int luck = hero.luck + change;
    hero.luck = static_cast<int8_t>(luck < -10 ? -10 : luck > 10 ? 10 : luck);
}
// Will count the exercise of the attribute.
void record_exercise(int, bool) {}
// Will turn exercise into attribute changes now and then.
void periodic_attribute_check() {}
// Will step temporary attribute changes back.
void expire_temporary_attributes() {}

// Will redraw the status panel; for now clears the requests.
void update_status_lines() { gflags.status_redraw = gflags.status_redraw_full = false; }

namespace {
bool helpless_asleep = false;
}
// Will count down every timed condition and fire the timer queue.
void tick_hero_timeouts() {}
// Will also stamp the turn it began and record the cause.
void become_helpless(int turns, bool asleep) {
    set_multi_count(turns);
    helpless_asleep = asleep;
    hero.sleep_start_turn = static_cast<int32_t>(world_clock);
}
bool hero_is_asleep() { return multi_turns < 0 && helpless_asleep; }

// Will age the level's gas clouds.
void age_regions() {}
// Will forget the hero's recent squares.
void clear_hero_trail() {}
// Will remember the hero's square.
void record_hero_trail(int, int) {}
// Will blow the air level's clouds about.
void air_level_storms() {}

char saved_command[saved_command_size] = "";
// Will read counts and prefixes and run the command table; for now '.' rests
// and Meta-q (or a closed window) quits.
void dispatch_command(const char *) {
    int key = active_port.read_key();
    if (key == 0 || key == 0xF1) {
        quit_command();
        gflags.last_command_took_time = false;
        return;
    }
    if (key == '.') {
        gflags.last_command_took_time = true;
        return;
    }
    show_message("Unknown command '%s'.", key >= 0x20 && key < 0x7F ? std::string(1, static_cast<char>(key)).c_str() : "?");
    gflags.last_command_took_time = false;
}
// Will add the debug commands to the extended commands.
void add_wizard_commands() {}
// Will shorten a query that does not fit and replay recorded answers.
int ask_choice(const char *query, const char *choices, int default_answer) {
    return active_port.query_answer_key(query, choices, default_answer);
}
// Will empty the pushed-back key queue.
void clear_pushed_keys() {}
// Will empty both key queues.
void clear_key_queues() {}
// Will keep the key for the next command.
void push_command_key(int) {}

// Will move the hero one step by the rules of terrain, doors and monsters.
void perform_move() {}
// Will stop or steer a run by what lies around the hero.
void running_lookaround() {}
// Will print the messages of the room the hero entered.
void enter_room_messages(int) {}

// Will check the timer queue's order and owners.
void check_timer_queue() {}
