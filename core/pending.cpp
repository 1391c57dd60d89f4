// The least the rest of the game core does until its Parts are built: files
// in the game folder, default options, and two commands (rest and quit).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/config_file.h"
#include "core/datalib.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/options.h"
#include "core/random.h"
#include "core/regions.h"
#include "core/timeouts.h"
#include "core/timers.h"
#include "core/trail.h"
#include "core/turn_cycle.h"
#include "core/version.h"
#include "frontend/window_port.h"
#include "storage/game_end.h"

// Will show the options' help text in a text window.
void show_option_help() {}
// Will ask with a menu of the classes; for now answers as if cancelled.
int choose_classes_menu(const char *, int, bool, const char *, char *) { return -1; }
// Will make each kit line's object and add it to the hero's inventory.
void load_wizard_kit() {}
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
// Will be the extended-command table with its handlers; for now the rows' names and help texts.
ext_command_entry extended_commands[extended_command_rows] = {
    {"adjust", "adjust inventory letters", nullptr, true},
    {"chat", "talk to someone", nullptr, true},
    {"conduct", "list which challenges you have adhered to", nullptr, true},
    {"dip", "dip an object into something", nullptr, false},
    {"enhance", "advance or check weapons skills", nullptr, true},
    {"force", "force a lock", nullptr, false},
    {"invoke", "invoke an object's powers", nullptr, true},
    {"jump", "jump to a location", nullptr, false},
    {"loot", "loot a box on the floor", nullptr, false},
    {"monster", "use a monster's special ability", nullptr, true},
    {"name", "name an item or type of object", nullptr, true},
    {"offer", "offer a sacrifice to the gods", nullptr, false},
    {"pray", "pray to the gods for help", nullptr, true},
    {"quit", "exit without saving current game", nullptr, true},
    {"ride", "ride (or stop riding) a monster", nullptr, false},
    {"rub", "rub a lamp or a stone", nullptr, false},
    {"sit", "sit down", nullptr, false},
    {"turn", "turn undead", nullptr, true},
    {"twoweapon", "toggle two-weapon combat", nullptr, false},
    {"untrap", "untrap something", nullptr, false},
    {"version", "list compile time options for this version of Murkdelve", nullptr, true},
    {"wipe", "wipe off your face", nullptr, false},
    {"?", "get this list of extended commands", nullptr, true},
};
// Will be set and cleared by the ^A replay.
bool replaying = false;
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

#include "core/timers.h"
#include "objects/object.h"
namespace {
// The entries of the timer queue, kept in the order they fall due.
struct pending_timer {
    int64_t due;
    int kind;
    int function;
    void *argument;
};
std::vector<pending_timer> pending_timers;
}  // namespace
// Will keep the timer queue with its ids, clean-ups and files; for now it
// keeps the entries without firing them.
bool start_timer(int32_t delay, int kind, int function, void *argument) {
    pending_timer t{world_clock + delay, kind, function, argument};
    auto at = pending_timers.begin();
    while (at != pending_timers.end() && at->due < t.due) ++at;
    pending_timers.insert(at, t);
    if (kind == timer_kind_object) ++static_cast<object *>(argument)->timer_count;
    return true;
}
// Will also run the function's clean-up.
int64_t cancel_timer(int function, void *argument) {
    for (auto at = pending_timers.begin(); at != pending_timers.end(); ++at) {
        if (at->function != function || at->argument != argument) continue;
        int64_t due = at->due;
        if (at->kind == timer_kind_object) --static_cast<object *>(argument)->timer_count;
        pending_timers.erase(at);
        return due;
    }
    return 0;
}
// Will also run the clean-ups.
void drop_object_timers(object *o) {
    for (size_t i = 0; i < pending_timers.size();)
        if (pending_timers[i].kind == timer_kind_object && pending_timers[i].argument == o)
            pending_timers.erase(pending_timers.begin() + static_cast<long>(i));
        else
            ++i;
    o->timer_count = 0;
}
// Will copy every object timer of from for to.
void copy_object_timers(object *from, object *to) {
    std::vector<pending_timer> copies;
    for (const pending_timer &t : pending_timers)
        if (t.kind == timer_kind_object && t.argument == from) copies.push_back(t);
    for (const pending_timer &t : copies) start_timer(static_cast<int32_t>(t.due - world_clock), t.kind, t.function, to);
}
// Will move every object timer of from to to.
void obj_move_timers(object *from, object *to) {
    for (pending_timer &t : pending_timers)
        if (t.kind == timer_kind_object && t.argument == from) {
            t.argument = to;
            ++to->timer_count;
        }
    from->timer_count = 0;
}
// Will start the egg's hatching timer.
void schedule_egg_hatch(object *) {}
// Will start the figurine's change timer.
void schedule_figurine_change(object *) {}

#include "core/light_sources.h"
// Will remove the owner's light source; none exist yet.
void del_light_source(int, void *) {}
// Will test the kind and the lit mark; nothing is lit yet.
bool object_emits_light(const object *) { return false; }
// Will copy the light sources; none exist yet.
void copy_light_source(object *, object *to) { to->lit = true; }
// Will move the light sources; none exist yet.
void obj_move_light_source(object *from, object *to) {
    to->lit = from->lit;
    from->lit = false;
}

#include "core/light_sources.h"
// Will hand the monster's light source to its new record; no light sources exist yet.
void move_monster_light_source(monster *, monster *) {}

#include "core/regions.h"
// Will free every region and the region list; no regions exist yet.
void clear_regions() {}
// Will search the visible regions; none exist yet.
region_info *visible_region_at(int, int) { return nullptr; }
// Will show the region's glyph at the square.
void show_region(region_info *, int, int) {}

#include "core/light_sources.h"
// Will light the squares around each shining light source.
void do_light_sources(uint8_t **) {}
