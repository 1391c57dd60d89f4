// The commands typed by name after '#', with the debug rows inserted in
// debug mode; the two key queues (keys pushed back for the next command, and
// the keys of the last command that ^A replays); and the small commands: the
// form's special ability, explore mode and the previous message.

#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/debug_commands.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "core/version.h"
#include "core/window_port.h"
#include "display/object_naming.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/objects.h"
#include "storage/game_end.h"

namespace {
// The extended command "conduct" lists the challenges kept so far.
int conduct_command() {
    list_conduct(0);
    return 0;
}
}  // namespace

// name, help, handler, allowed while buried
ext_command_entry extended_commands[] = {
    {"adjust", "adjust inventory letters", adjust_inventory_letter, true},
    {"chat", "talk to someone", chat_command, true},
    {"conduct", "list which challenges you have adhered to", conduct_command, true},
    {"dip", "dip an object into something", dip_command, false},
    {"enhance", "advance or check weapons skills", enhance_command, true},
    {"force", "force a lock", force_lock_command, false},
    {"invoke", "invoke an object's powers", invoke_command, true},
    {"jump", "jump to a location", jump_command, false},
    {"loot", "loot a box on the floor", loot_command, false},
    {"monster", "use a monster's special ability", monster_ability_command, true},
    {"name", "name an item or type of object", name_command, true},
    {"offer", "offer a sacrifice to the gods", offer_command, false},
    {"pray", "pray to the gods for help", pray_command, true},
    {"quit", "exit without saving current game", quit_command, true},
    {"ride", "ride (or stop riding) a monster", ride_command, false},
    {"rub", "rub a lamp or a stone", rub_command, false},
    {"sit", "sit down", sit_command, false},
    {"turn", "turn undead", turn_undead_command, true},
    {"twoweapon", "toggle two-weapon combat", toggle_two_weapon, false},
    {"untrap", "untrap something", untrap_command, false},
    {"version", "list compile time options for this version of Murkdelve", show_build_options, true},
    {"wipe", "wipe off your face", wipe_face_command, false},
    {"?", "get this list of extended commands", show_extended_commands, true},
    // Spare rows for the debug commands and the end row.
    {nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, nullptr, false},
};
static_assert(sizeof extended_commands / sizeof extended_commands[0] == extended_command_rows);
// The extra row beyond the base and debug commands keeps an empty end row after every debug
// command is inserted. Loops over the table stop at the first null name, so a new command in
// either table needs its count constant raised too.
static_assert(extended_command_rows == extended_command_base_rows + wizard_command_count + 1);

// name, help, handler, allowed while buried
const ext_command_entry wizard_commands[] = {
    {"levelchange", "change experience level", level_change_command, true},
    {"lightsources", "show mobile light sources", show_light_sources, true},
    {"monpolycontrol", "control monster polymorphs", monpolycontrol_command, true},
    {"panic", "test panic routine (fatal to game)", panic_command, true},
    {"polyself", "polymorph self", polyself_command, true},
    {"seenv", "show seen vectors", show_seen_vectors, true},
    {"stats", "show memory statistics", show_memory_statistics, true},
    {"timeout", "look at timeout queue", show_timer_queue, true},
    {"vision", "show vision array", show_vision_array, true},
    {"wmode", "show wall modes", show_wall_modes, true},
    {nullptr, nullptr, nullptr, false},
};
static_assert(sizeof wizard_commands / sizeof wizard_commands[0] == wizard_command_count + 1);

// Merges the debug rows into the main table in name order, keeping "?" last; question follows that
// row as it moves down. Names already in the table are skipped, so a second call adds nothing.
// Without a "?" row the table is left as it is.
void add_wizard_commands() {
    int question = -1;
    for (int i = 0; i < extended_command_rows && extended_commands[i].name; ++i)
        if (std::strcmp(extended_commands[i].name, "?") == 0) question = i;
    if (question < 0) return;
    for (const ext_command_entry *row = wizard_commands; row->name; ++row) {
        // The last row must stay empty to end the table.
        if (question + 1 >= extended_command_rows - 1) return;
        // Starts at the "?" row, so a name that sorts after all the others lands just before it:
        // "wmode" follows "wipe", while "levelchange" stops the search at "loot".
        int at = question;
        bool present = false;
        for (int i = 0; i < question; ++i) {
            // Relies on the rows before "?" being sorted: an equal name is met before any greater
            // one, so the search can end at the first greater name.
            int order = std::strcmp(extended_commands[i].name, row->name);
            if (order == 0) present = true;
            if (order > 0) {
                at = i;
                break;
            }
        }
        if (present) continue;  // inserted before
        // Copies from the end backwards, so each row is moved before its place is overwritten. The
        // "?" row moves into the empty row after it.
        for (int i = question; i >= at; --i) extended_commands[i + 1] = extended_commands[i];
        extended_commands[at] = *row;
        ++question;
    }
}

int extended_command() {
    for (;;) {
        int row = active_port.read_extended_command ? active_port.read_extended_command() : -1;
        // The range is tested before the row is read, so the -1 of a port without a reader ends
        // the command here, as does an empty spare row.
        if (row < 0 || row >= extended_command_rows || !extended_commands[row].name || !extended_commands[row].handler)
            return 0;
        int (*handler)() = extended_commands[row].handler;
        int result = handler();
        // After the list the name is asked again; a replay, which would only
        // give the list again, ends there.
        if (handler != show_extended_commands || replaying) return result;
    }
}

int show_extended_commands() {
    int window = active_port.open_window ? active_port.open_window(window_type_text) : -1;
    if (window < 0) return 0;
    active_port.write_text(window, 0, "");
    active_port.write_text(window, 0, "            Extended Commands List");
    active_port.write_text(window, 0, "");
    active_port.write_text(window, 0, "    Press '#', then type:");
    active_port.write_text(window, 0, "");
    char line[message_line_size];
    // Reads the live table, so debug commands are listed once they have been inserted.
    for (int i = 0; i < extended_command_rows && extended_commands[i].name; ++i) {
        std::snprintf(line, sizeof line, "    %-15s - %s.", extended_commands[i].name, extended_commands[i].help);
        active_port.write_text(window, 0, line);
    }
    active_port.show_window(window, true);
    active_port.close_window(window);
    return 0;
}

// ---------------------------------------------------------------------------
// The key queues.

bool replaying = false;

namespace {
// A linear buffer: count is where the next key is stored and read is the next key to hand out, so
// the unread keys lie from read up to count.
struct key_queue {
    uint8_t keys[key_queue_size];
    int count;
    int read;
};
key_queue pushed_keys;
// Unlike pushed keys, these stay stored after being read, so the same command can be replayed
// again after a rewind.
key_queue repeat_keys;

int take_key(key_queue &q) {
    // Zero means the queue is used up, which is why push_key and remember_key never store a zero.
    if (q.read < q.count) return q.keys[q.read++];
    return 0;
}
}  // namespace

int next_queued_key() {
    // Queued keys are held back, not lost, while an occupation is set. During a replay only the
    // remembered keys are used; pushed keys wait until it is over.
    if (current_occupation) return 0;
    if (replaying) return take_key(repeat_keys);
    int key = take_key(pushed_keys);
    // Space is only regained by resetting both positions once everything is read. Without this,
    // read keys would go on filling the buffer until new ones were dropped.
    if (pushed_keys.read >= pushed_keys.count) pushed_keys.count = pushed_keys.read = 0;  // room for new keys
    return key;
}

int get_command_key() {
    int key = next_queued_key();
    // Falls back to the port whenever the queue gives nothing, which includes a replay that has
    // run out of keys and a running occupation. Without a read_key hook the result is 0.
    if (!key && active_port.read_key) key = active_port.read_key();
    return key;
}

void push_key(int key) {
    if (!key) {
        clear_pushed_keys();
        return;
    }
    // Keys are appended, so they come back in the order pushed. Keys beyond key_queue_size are
    // dropped silently, and each is cut to 8 bits.
    if (pushed_keys.count < key_queue_size) pushed_keys.keys[pushed_keys.count++] = static_cast<uint8_t>(key);
}

void remember_key(int key) {
    // Without this test a replay would append its own keys to the queue it is reading.
    if (replaying) return;
    if (!key) {
        // A zero empties the pushed keys as well as the remembered ones, whereas push_key(0)
        // leaves the remembered keys alone.
        clear_key_queues();
        return;
    }
    if (repeat_keys.count < key_queue_size) repeat_keys.keys[repeat_keys.count++] = static_cast<uint8_t>(key);
}

bool rewind_remembered_keys() {
    if (repeat_keys.count == 0) return false;
    // Moves only the read position; setting replaying is left to the caller. False means there is
    // nothing to replay.
    repeat_keys.read = 0;
    return true;
}

void clear_pushed_keys() { pushed_keys.count = pushed_keys.read = 0; }

void clear_key_queues() {
    clear_pushed_keys();
    repeat_keys.count = repeat_keys.read = 0;
}

// ---------------------------------------------------------------------------
// The small commands.

int monster_ability_command() {
    // Uses the assumed form if there is one, otherwise the hero's own kind, so an own kind with
    // one of the traits below can use its ability too.
    int kind = valid_kind_number(hero.polyform_kind) ? hero.polyform_kind : hero.own_kind;
    if (!valid_kind_number(kind)) {
        msg_you("don't have a special ability in your normal form!");
        return 0;
    }
    const monster_kind *form = kind_of(kind);
    // The tests run in order and the first match decides: a form with both a breath and a gaze
    // attack breathes, and the kind-specific cases come after the general attack types.
    if (has_attack_type(form, attack_breath)) return breathe_as_monster();
    if (has_attack_type(form, attack_spit)) return spit_as_monster();
    if (form->mclass == mclass_nymph) return remove_ball_as_nymph();
    if (has_attack_type(form, attack_gaze)) return gaze_as_monster();
    if (kind_has2(form, mf2::were)) return summon_help();
    if (kind == mk_cave_spider || kind == mk_giant_spider) return spin_web();
    if (kind_has1(form, mf1::hides)) return hide_as_monster();
    if (kind == mk_mind_flayer || kind == mk_master_mind_flayer) return mind_blast();
    if (kind == mk_gremlin) {
        // The map check comes first so that level_cell is only asked about a valid position.
        if (on_playable_map(hero.x, hero.y) && level_cell(hero.x, hero.y).terrain == terrain_fountain) {
            // The fountain gets its chance to dry up only when the division succeeded.
            if (divide_monster(&hero_monster, nullptr)) maybe_dry_fountain(hero.x, hero.y, true);
        } else {
            msg_there("is no fountain here.");
        }
        return 0;
    }
    if (form->mclass == mclass_unicorn && horn_count(form) > 0) {
        use_unicorn_horn(nullptr);
        return 1;
    }
    if (form->sound == sound_shriek) {
        msg_you("shriek.");
        if (hero_buried()) show_message("Unfortunately sound does not carry well through rock.");
        else rouse_all_monsters();
        return 0;
    }
    // No ability matched. The own kind gets the normal form message, any other form the reflexive
    // one.
    if (kind == hero.own_kind) msg_you("don't have a special ability in your normal form!");
    else show_message("Any special ability you may have is purely reflexive.");
    return 0;
}

int explore_mode_command() {
    // Does nothing when either mode is already on, so debug mode can't be combined with explore
    // mode from here.
    if (gflags.explore_mode || gflags.debug_mode) return 0;
    show_message("Beware!  From explore mode there will be no return to normal game.");
    int answer = ask_choice("Do you want to enter explore mode?", "yn", 'n');
    if (active_port.blank_window) active_port.blank_window(message_window);
    // Only 'y' sets the flag; any other answer leaves the game mode unchanged.
    if (answer == 'y') {
        msg_you("are now in non-scoring explore mode.");
        gflags.explore_mode = true;
    } else {
        show_message("Resuming normal game.");
    }
    return 0;
}

int previous_message_command() {
    // The hook is optional; with a port that lacks it the command does nothing.
    if (active_port.recall_message) active_port.recall_message();
    return 0;
}
