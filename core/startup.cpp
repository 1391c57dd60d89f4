// The game proper's start-up: the game directory, options and switches, the
// player's name and lock, then a restored game or a new one, and the welcome.

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/calendar.h"
#include "core/commands.h"
#include "core/config_file.h"
#include "core/datalib.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/game_lock.h"
#include "core/hero.h"
#include "core/hero_init.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/options.h"
#include "core/roles.h"
#include "core/system_glue.h"
#include "core/turn_cycle.h"
#include "core/version.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "monsters/monster.h"
#include "objects/objects.h"
#include "storage/game_end.h"
#include "storage/game_state.h"

#ifndef TROX_DEBUG_NAME
// A build may define its own name beforehand; apply_debug_name_rule compares the player's name
// with it.
#define TROX_DEBUG_NAME "quorin"
#endif

char player_name[player_name_size] = "";
char lock_name[lock_name_size] = "";
uint32_t game_pid = 0;
int game_in_progress = 0;
int message_window = -1;
int status_window = -1;
int map_window = -1;
int inventory_window = -1;

namespace {

constexpr size_t directory_name_size = 256;
char game_directory[directory_name_size] = "";

// Entered player names replaced by others, compared ignoring case.
struct name_rule {
    const char *names[3];
    const char *replacement;
};
// entered names                          replacement
const name_rule name_substitutions[] = {
    {{"troxdelve", nullptr, nullptr}, "Delver"},
    {{"murkdelve", nullptr, nullptr}, "Murky"},
    {{"player", "me", "myself"}, "Wanderer"},
    {{"root", nullptr, nullptr}, "Groundskeeper"},
    {{"admin", nullptr, nullptr}, "Steward"},
    {{"guest", nullptr, nullptr}, "Visitor"},
    {{"nobody", nullptr, nullptr}, "Somebody"},
    {{"hero", nullptr, nullptr}, "Adventurer"},
};
static_assert(sizeof name_substitutions / sizeof name_substitutions[0] == 8);

void copy_name(char *to, size_t size, const char *from) { std::snprintf(to, size, "%s", from); }

// The value of a switch: the rest of its argument, else the next argument
// (consumed), else "".
const char *switch_value(int *i, int argc, char **argv, int skip) {
    // Both "-pArc" and "-p Arc" give "Arc". In the second form *i moves on to the value, so the
    // loop in parse_switches does not take it for a switch.
    const char *rest = argv[*i] + skip;
    if (*rest) return rest;
    if (*i + 1 < argc) return argv[++*i];
    return "";
}

void set_choice(int32_t *choice, int index) {
    // A negative code, such as -1 for a text that names no row, leaves the choice made earlier as
    // it was.
    if (index >= 0) *choice = index;
}

// Step 6: a leading -d names the game directory (not -dec, the symbol set).
void take_directory_switch(int *argc, char ***argv) {
    // Accepts "-ddir", "-d=dir", "-d:dir" and "-d dir". Moving argv forward puts the next unread
    // argument at argv[1], where game_main and parse_switches look for it; argv[0] then no longer
    // holds the program's name.
    if (*argc < 2) return;
    const char *arg = (*argv)[1];
    if (std::strncmp(arg, "-d", 2) != 0 || arg[2] == 'e') return;
    const char *value = arg + 2;
    if (*value == '=' || *value == ':') ++value;
    int consumed = 1;
    if (!*value && *argc > 2) {
        value = (*argv)[2];
        consumed = 2;
    }
    if (!*value) fatal_error_exit("Flag -d must be followed by a directory name.");
    copy_name(game_directory, sizeof game_directory, value);
    *argc -= consumed;
    *argv += consumed;
}

void substitute_entered_name() {
    const char *replacement = substitute_player_name(player_name);
    // substitute_player_name hands back its own argument when no rule matches. Comparing pointers
    // detects this and avoids copying player_name onto itself, which snprintf does not allow.
    if (replacement != player_name) copy_name(player_name, sizeof player_name, replacement);
}

void create_level_file_zero() {
    char error[file_name_size + 64];
    int fd = level_file_create(0, error, sizeof error);
    if (fd < 0) {
        print_notice("Cannot create lock file");
        return;
    }
    // The process id is written lowest byte first, whatever the machine's byte order: 0x1234
    // becomes 34 12 00 00. If the file could not be created, game_pid keeps its earlier value.
    game_pid = game_process_id();
    uint8_t bytes[4] = {static_cast<uint8_t>(game_pid), static_cast<uint8_t>(game_pid >> 8),
                        static_cast<uint8_t>(game_pid >> 16), static_cast<uint8_t>(game_pid >> 24)};
    ssize_t written = write(fd, bytes, sizeof bytes);
    (void)written;
    level_file_close(fd);
}

void show_news() {
    // Clearing the flag keeps the news from appearing twice when a failed restore is followed by a
    // new game, since both paths call this.
    if (!iflags.news) return;
    active_port.show_text_file("news", false);
    iflags.news = false;
}

// Step 19: play on from the save file; false when it could not be restored.
bool restore_saved_game(int fd) {
    // Remembered before restore_game, so that debug mode asked for at this start can be switched
    // on again if it is off afterwards. When the restore fails, the game windows stay open for the
    // new game that follows. The caller closes fd in both cases.
    bool debug_requested = gflags.debug_mode;
    show_news();
    show_message("Restoring save file...");
    active_port.mark_output();
    open_game_windows();
    if (!restore_game(fd)) return false;
    inven_inuse(false);
    load_qtlist();
    if (debug_requested && !gflags.debug_mode) gflags.debug_mode = true;
    enter_room_messages(0);
    if (gflags.explore_mode) msg_you("are in non-scoring discovery mode.");
    if (gflags.explore_mode || gflags.debug_mode) {
        // In these two modes the save file is deleted when the answer is 'n', which is also the
        // default.
        if (active_port.query_answer_key("Do you want to keep the save file?", "yn", 'n') == 'n')
            delete_save_file();
    }
    gflags.last_command_took_time = false;
    return true;
}

}  // namespace

const char *configured_debug_name() { return TROX_DEBUG_NAME; }

// Debug mode is left on for the configured name alone, with case compared; under another name it
// becomes explore mode. The name must be final by then, so game_main calls this after the suffix
// and substitution steps.
void apply_debug_name_rule() {
    if (gflags.debug_mode && std::strcmp(player_name, configured_debug_name()) != 0) {
        gflags.debug_mode = false;
        gflags.explore_mode = true;
    }
}

// Whole names are compared ignoring case, so "MYSELF" gives "Wanderer". The result is a constant
// from the table or the very pointer passed in.
const char *substitute_player_name(const char *name) {
    for (const name_rule &rule : name_substitutions)
        for (const char *entered : rule.names)
            if (entered && strcasecmp(name, entered) == 0) return rule.replacement;
    return name;
}

void *checked_alloc(size_t n) {
    // malloc(0) may return null without having failed; asking for at least one byte lets null mean
    // failure.
    void *p = std::malloc(n ? n : 1);
    if (!p) panic("Memory allocation failure; cannot get %u bytes", static_cast<unsigned>(n));
    return p;
}

char *format_pointer(const void *p, char *buffer, size_t size) {
    std::snprintf(buffer, size, "%p", p);
    return buffer;
}

void show_port_help() { active_port.show_text_file("porthelp", true); }

// Keeps the final slash, so "/opt/trox/game" becomes "/opt/trox/", and gives an empty text when
// the path is not known. The buffer is static and shared by all calls. argv0 is tested for null
// and otherwise not used.
const char *executable_folder(const char *argv0) {
    static char folder[257];
    folder[0] = '\0';
    if (!argv0) return folder;
    if (!executable_path(folder, sizeof folder)) {
        folder[0] = '\0';
        return folder;
    }
    char *cut = std::strrchr(folder, '/');
    if (cut) cut[1] = '\0';
    else folder[0] = '\0';
    return folder;
}

void enter_game_directory(const char *dir, bool check_score_file) {
    // An empty name stays in the current directory. The change comes before the score file check,
    // so relative paths used there start from the new directory.
    if (*dir && chdir(dir) != 0) fatal_error_exit("Cannot chdir to %s.", dir);
    change_drive_of_path(dir);
    if (check_score_file) ensure_score_file_writable();
}

void print_usage() {
    char text[256];
    std::snprintf(text, sizeof text, "\nUsage:\n%s [-d dir] -s [-r race] [-p profession] [maxrank] [name]...\n       or",
                  program_name);
    const char *pieces[] = {"\n%s [-d dir] [-u name] [-r race] [-p profession] [-[DX]]", " [-n]", " [-I] [-i] [-d]"};
    for (const char *piece : pieces) {
        char part[128];
        std::snprintf(part, sizeof part, piece, program_name);
        // A piece is added when the total stays below 255, leaving room for the terminator in the
        // 256 bytes; one that does not fit is skipped.
        if (std::strlen(text) + std::strlen(part) < 255) std::strcat(text, part);
    }
    if (windows_up) console_printf("%s\n", text);
    else raw_print_formatted("%s\n", text);
}

void parse_switches(int argc, char **argv) {
    // Stops at the first argument that does not begin with '-'. Switches that take a value may
    // advance i themselves through switch_value.
    for (int i = 1; i < argc && argv[i][0] == '-'; ++i) {
        const char *arg = argv[i];
        switch (arg[1]) {
            case '@': gflags.random_character = true; break;
            case 'D': gflags.debug_mode = true; break;
            case 'X': gflags.explore_mode = true; break;
            case 'I':
            case 'i':
                if (strncasecmp(arg + 1, "IBM", 3) == 0) select_symbol_set(1);
                break;
            case 'd':
                if (strncasecmp(arg + 1, "DEC", 3) == 0) select_symbol_set(2);
                break;
            case 'n': iflags.news = false; break;
            case 'u': {
                const char *name = switch_value(&i, argc, argv, 2);
                if (*name) copy_name(player_name, sizeof player_name, name);
                else raw_print_formatted("Player name expected after -u");
                break;
            }
            case 'p': set_choice(&gflags.initial_role, role_index_by_name(switch_value(&i, argc, argv, 2))); break;
            case 'r': set_choice(&gflags.initial_race, race_index_by_name(switch_value(&i, argc, argv, 2))); break;
            case 'g': set_choice(&gflags.initial_gender, gender_index_by_name(switch_value(&i, argc, argv, 2))); break;
            case 'a':
                set_choice(&gflags.initial_alignment, alignment_index_by_name(switch_value(&i, argc, argv, 2)));
                break;
            case '?':
                print_usage();
                end_program(0);
            default: {
                // The whole word after the dash may name a role: "-Arc" matches the file code
                // "Arc" and gives role 0. Words starting with a letter handled above do not get
                // here.
                int role = role_index_by_name(arg + 1);
                if (role >= 0) {
                    gflags.initial_role = role;
                } else {
                    raw_print_formatted("\nUnknown switch: %s", arg);
                    print_usage();
                    end_program(0);
                }
            }
        }
    }
}

void open_game_windows() {
    message_window = active_port.open_window(window_type_message);
    status_window = active_port.open_window(window_type_status);
    map_window = active_port.open_window(window_type_map);
    inventory_window = active_port.open_window(window_type_menu);
    active_port.show_window(status_window, false);
    active_port.show_window(message_window, false);
    clear_glyph_buffer();
    active_port.show_window(map_window, false);
    iflags.windows_ready = true;
    // What was printed on the text screen before is gone from it now.
    show_early_notices();
}

void setup_new_game() {
    // Everything a save holds starts from nothing; the options and the
    // character choice, made before, stay.
    reset_whole_game();
    init_object_kinds();
    // Fills hero_role and hero_race, which greet_player reads at the end. It has to follow the
    // reset and come before the steps that depend on the role.
    apply_role_choice();
    init_dungeons();
    // Fitted to the hero's role and alignment, chosen after the reset above.
    reset_artifact_state();
    init_hero();
    show_news();
    load_qtlist();
    create_level();
    put_hero_on_up_stairs();
    reset_sight_map();
    enter_room_messages(0);
    gflags.status_redraw_full = true;
    // A monster may already be on the square where the hero was put; it makes way before the pet
    // is made. A buried one stays.
    if (monster *m = monster_at(hero.x, hero.y); m && !m->buried) move_monster_near_hero(m);
    make_starting_pet();
    redraw_map();
    if (gflags.legacy) {
        flush_glyph_buffer(1);
        com_pager(1);
    }
    save_checkpoint();
    ++game_in_progress;
    greet_player(true);
}

// Each optional word brings its own leading space, because the formats place them straight after
// "a" or "the". With " neutral female" the text reads "You are a neutral female gnomish Wizard.";
// with no words it still has single spaces.
void greet_player(bool new_game) {
    bool female = gflags.female;
    bool both_genders = (hero_role.allow & allow_male) && (hero_role.allow & allow_female);
    char words[64] = "";
    if (new_game || hero.alignment_base != hero.alignment_at_birth) {
        std::strcat(words, " ");
        std::strcat(words, alignment_word(hero.alignment_at_birth));
    }
    // The gender is named only when the role has no separate female title, and then in a new game
    // if the role allows both genders, or in either case if the present gender differs from the
    // initial choice.
    if (!hero_role.name_female && ((new_game && both_genders) || female != (gflags.initial_gender == gender_female))) {
        std::strcat(words, " ");
        std::strcat(words, gender_table[female ? gender_female : gender_male].adjective);
    }
    const char *role = (female && hero_role.name_female) ? hero_role.name_female : hero_role.name_male;
    const char *race = hero_race.adjective ? hero_race.adjective : "";
    if (!role) role = "";
    if (new_game) {
        show_message("%s %s, welcome to Murkdelve!  You are a%s %s %s.", role_greeting(nullptr), player_name, words,
                     race, role);
    } else {
        show_message("%s %s, the%s %s %s, welcome back to Murkdelve!", role_greeting(nullptr), player_name, words,
                     race, role);
    }
}

void game_main(int argc, char **argv) {
    choose_window_port("troxwin");
    // Scripted runs fix the calendar (and with it the seed, the moon and the date).
    if (int64_t fixed; fixed_calendar_seconds(&fixed)) fix_calendar_time(static_cast<std::time_t>(fixed));

    // Taken before the chdir below, since it becomes the game directory when neither the
    // environment nor the executable's path supplies one.
    char current[directory_name_size];
    if (!getcwd(current, sizeof current)) fatal_error_exit("Murkdelve: current directory path too long");

    const char *dir = safe_getenv("MURKDELVEDIR");
    if (!dir) dir = safe_getenv("DELVEDIR");
    if (!dir) dir = executable_folder(argc > 0 ? argv[0] : nullptr);
    if (dir && *dir) {
        copy_name(game_directory, sizeof game_directory, dir);
        set_game_directory_prefix(game_directory);
        enter_game_directory(game_directory, true);
    }

    setup_options();
    char bad_area[256];
    if (!check_file_areas(bad_area, sizeof bad_area)) {
        raw_print_formatted("Some invalid directory locations were specified:\n\t%s\n", bad_area);
        exit_process(1);
    }
    if (!game_directory[0]) copy_name(game_directory, sizeof game_directory, current);

    // Removed first, so that "-d dir -s" still reaches the tests on argv[1] that follow.
    take_directory_switch(&argc, &argv);
    if (argc > 1 && std::strncmp(argv[1], "-s", 2) == 0) {
        raw_print_formatted("-s is not supported for the Graphical Interface\n");
        end_program(0);
    }
    if (argc > 1 && (std::strncmp(argv[1], "-?", 2) == 0 || std::strncmp(argv[1], "/?", 2) == 0)) {
        print_usage();
        end_program(0);
    }

    hero.hp = 1;
    hero.x = 0;
    active_port.open_port(&argc, argv);
    parse_switches(argc, argv);
    if (!player_name[0]) active_port.prompt_player_name();
    // The order matters. Codes come off the name before the substitution, so "guest-Arc" is looked
    // up as "guest" and becomes "Visitor"; the debug rule and the lock name then work from the
    // final name.
    parse_name_suffix();
    substitute_entered_name();
    apply_debug_name_rule();
    make_lock_name(login_user_name(nullptr), player_name, lock_name, sizeof lock_name);
    acquire_game_lock();
    create_level_file_zero();

    setup_vision();
    datalib_init();

    set_save_file_name();
    int fd = find_saved_game();
    if (fd >= 0) {
        bool restored = restore_saved_game(fd);
        close(fd);
        if (restored) return;
    }

    active_port.choose_character();
    // A failed restore may have opened the windows already; opening them again would overwrite the
    // ids of the first set.
    if (message_window < 0) open_game_windows();
    setup_new_game();
    if (gflags.explore_mode) msg_you("are in non-scoring discovery mode.");
    gflags.last_command_took_time = false;
    reapply_worn_armor();
    pick_up_objects(1);
    describe_engraving_at(hero.x, hero.y);
}
