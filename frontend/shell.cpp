// The front end's shell: opening the game window, the window procedure with
// its key translation and menu commands, the key ring, and the final exit
// wait.

#include "frontend/shell.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/lock_files.h"
#include "frontend/window_port.h"
#include "frontend/screen.h"
#include "frontend/sound.h"
#include "frontend/troxwin.h"

key_ring_state key_ring = {};
bool game_running = false;
bool close_requested = false;

namespace {

char *command_line_copy = nullptr;
constexpr int key_escape_code = 27;

constexpr uint8_t ctrl(char c) { return static_cast<uint8_t>(c & 0x1F); }

// Rows by key (Insert 0, End 1, Down 2, Page Down 3, Left 4, Clear 5, Right 6,
// Home 7, Up 8, Page Up 9, Delete 14); columns plain, Shift, Ctrl.
constexpr int key_rows = 15;
// row  plain  shift  ctrl
constexpr uint8_t keys_letters[][3] = {
    {'i', 'I', ctrl('I')},  // 0 Insert
    {'b', 'B', ctrl('B')},  // 1 End
    {'j', 'J', ctrl('J')},  // 2 Down
    {'n', 'N', ctrl('N')},  // 3 Page Down
    {'h', 'H', ctrl('H')},  // 4 Left
    {'g', 'g', 'g'},        // 5 Clear
    {'l', 'L', ctrl('L')},  // 6 Right
    {'y', 'Y', ctrl('Y')},  // 7 Home
    {'k', 'K', ctrl('K')},  // 8 Up
    {'u', 'U', ctrl('U')},  // 9 Page Up
    {0, 0, 0},              // 10
    {'p', 'P', ctrl('P')},  // 11
    {0, 0, 0},              // 12
    {'m', ctrl('P'), ctrl('P')},  // 13
    {'.', ':', ':'},        // 14 Delete
};
// row  plain  shift  ctrl
constexpr uint8_t keys_number_pad[][3] = {
    {'i', 'I', ctrl('I')},  // 0 Insert
    {'1', 0xB1, '1'},       // 1 End
    {'2', 0xB2, '2'},       // 2 Down
    {'3', 0xB3, '3'},       // 3 Page Down
    {'4', 0xB4, '4'},       // 4 Left
    {'g', 'G', 'g'},        // 5 Clear
    {'6', 0xB6, '6'},       // 6 Right
    {'7', 0xB7, '7'},       // 7 Home
    {'8', 0xB8, '8'},       // 8 Up
    {'9', 0xB9, '9'},       // 9 Page Up
    {0, 0, 0},              // 10
    {'p', 'P', ctrl('P')},  // 11
    {0, 0, 0},              // 12
    {'m', ctrl('P'), ctrl('P')},  // 13
    {'.', ':', ':'},        // 14 Delete
};
static_assert(sizeof keys_letters / sizeof keys_letters[0] == key_rows);
static_assert(sizeof keys_number_pad / sizeof keys_number_pad[0] == key_rows);

constexpr int delete_row = 14;

int key_row(plat_key key) {
    switch (key) {
        case PLAT_KEY_INSERT: return 0;
        case PLAT_KEY_END: return 1;
        case PLAT_KEY_DOWN: return 2;
        case PLAT_KEY_PAGE_DOWN: return 3;
        case PLAT_KEY_LEFT: return 4;
        case PLAT_KEY_CLEAR: return 5;
        case PLAT_KEY_RIGHT: return 6;
        case PLAT_KEY_HOME: return 7;
        case PLAT_KEY_UP: return 8;
        case PLAT_KEY_PAGE_UP: return 9;
        case PLAT_KEY_DELETE: return delete_row;
        default: return -1;
    }
}

const plat_menu_item file_items[] = {{"Quit", command_quit}};
const plat_menu_item raster_items[] = {{"Double", command_raster_double}, {"Skip", command_raster_skip}};
const plat_menu_item help_items[] = {{"About...", command_about}};
const plat_menu window_menu[] = {
    {"File", file_items, 1},
    {"Raster", raster_items, 2},
    {"Help", help_items, 1},
};

void check_raster_item(int command) { plat_check_menu_radio(command_raster_double, command_raster_skip, command); }

void on_create() {
    create_bitmap();
    clear_screen();
    load_sound_effects();
}

void on_destroy() {
    free_bitmap();
    std::free(command_line_copy);
    command_line_copy = nullptr;
    free_sound_effects();
    plat_post_quit(0);
}

// The close box, File > Quit and Alt+q while the game runs: the quit
// command goes into the ring, and every wait for a key that meets it first
// ends as ESC would (read_key), until the command prompt takes it.
void request_close() {
    close_requested = true;
    key_ring_push(quit_command_key);
}

void on_command(int command) {
    switch (command) {
        case command_quit: {
            plat_event close{};
            close.kind = PLAT_EV_CLOSE;
            window_procedure(close);
            break;
        }
        case command_raster_double:
        case command_raster_skip:
            check_raster_item(command);
            iflags.rasterskip = (command == command_raster_skip);
            clear_screen_bitmap();
            present();
            break;
        case command_about:
            plat_message_box("Troxdelve v0.03", "About");
            break;
        default:
            break;
    }
}

void on_alt_char(int code) {
    if (code == 18) return;
    int c = std::tolower(code & 0xFF);
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return;
    // Meta-q is the quit command; while the game runs it is a close request.
    if (c == 'q' && game_running) on_command(command_quit);
    else key_ring_push(c | 0x80);
}

// A close request before the game runs (the name prompt, the character
// choice, the start-up questions): the program ends, removing the level
// files only when this process made level file 0.
[[noreturn]] void end_before_play() {
    // A close at a question of the game lock's (an interrupted game's
    // recovery) lets go of the lock it was asked under; the files of that
    // game are not this one's and stay.
    unlock_held_named_file();
    if (game_pid) level_files_delete_all();
    if (active_port.close_port) active_port.close_port("");
    game_running = false;
    plat_exit(0);
}

// The next key of the ring, waiting for one; 0 when the window is gone.
int next_ring_key() {
    plat_event event;
    while (key_ring_empty()) {
        if (!plat_wait_event(&event)) return 0;
        plat_dispatch_event(event);
    }
    return key_ring_pop();
}

}  // namespace

void key_ring_push(int code) {
    if (!game_running) plat_post_quit(0);
    uint8_t byte = static_cast<uint8_t>(code & 0xFF);
    if (byte == 0) return;
    if (static_cast<uint8_t>(key_ring.write + 1) == key_ring.read) return;  // full: dropped
    key_ring.codes[key_ring.write++] = byte;
}

bool key_ring_empty() { return key_ring.read == key_ring.write; }

int key_ring_pop() {
    if (key_ring_empty()) return 0;
    return key_ring.codes[key_ring.read++];
}

int translate_key(plat_key key, bool keypad, bool shift, bool ctrl_held, bool num_lock, bool number_pad) {
    int row = key_row(key);
    if (row < 0) return 0;
    if (keypad && num_lock) return row == delete_row ? '.' : row <= 9 ? '0' + row : 0;
    int column = ctrl_held ? 2 : shift ? 1 : 0;
    return (number_pad ? keys_number_pad : keys_letters)[row][column];
}

int split_command_line(char *line, char *argv[max_arguments]) {
    static char executable_name[] = "Troxdelve.EXE";
    int argc = 0;
    argv[argc++] = executable_name;
    char *p = line;
    while (*p && argc < max_arguments) {
        while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (!*p) break;
        // Copy the argument onto itself without its quotes.
        char *start = p;
        char *out = p;
        bool quoted = false;
        while (*p && (quoted || !std::isspace(static_cast<unsigned char>(*p)))) {
            if (*p == '"') {
                quoted = !quoted;
            } else {
                *out++ = *p;
            }
            ++p;
        }
        bool more = *p != '\0';
        if (more) ++p;
        *out = '\0';
        if (out != start) argv[argc++] = start;
        if (!more) break;
    }
    return argc;
}

void window_procedure(const plat_event &event) {
    switch (event.kind) {
        case PLAT_EV_PAINT:
            if (screen_bitmap.exists) plat_present(screen_bitmap.pixels);
            break;
        case PLAT_EV_CLOSE:
            if (game_running) {
                request_close();
            } else {
                on_destroy();
                plat_close_window();
            }
            break;
        case PLAT_EV_KEY_DOWN:
        case PLAT_EV_KEY_UP:
            if (event.key_held) {
                int code = translate_key(event.key, event.keypad, event.shift, event.ctrl, event.num_lock,
                                         iflags.number_pad);
                if (code) key_ring_push(code);
            }
            break;
        case PLAT_EV_ALT_CHAR:
            on_alt_char(event.code);
            break;
        case PLAT_EV_CHAR:
            key_ring_push(event.code);
            break;
        case PLAT_EV_COMMAND:
            on_command(event.code);
            break;
        case PLAT_EV_MENU_OPEN:
            check_raster_item(iflags.rasterskip ? command_raster_skip : command_raster_double);
            break;
        default:
            break;
    }
}

bool open_shell(const char *command_line, int *argc, char **argv) {
    if (!plat_init()) {
        std::fprintf(stderr, "Troxdelve: no window system could be started.\n");
        return false;
    }
    plat_set_event_handler(window_procedure);

    size_t length = std::strlen(command_line);
    // A shell opened again in one process (a test's second game) lets go of
    // the last command line: nothing reads its words any more.
    std::free(command_line_copy);
    command_line_copy = static_cast<char *>(std::malloc(length + 1));
    if (!command_line_copy) return false;
    std::memcpy(command_line_copy, command_line, length + 1);
    *argc = split_command_line(command_line_copy, argv);

    screen_bitmap.exists = false;
    text_cursor.byte_column = 0;
    text_cursor.row = 0;

    if (!plat_open_window("Troxdelve", window_menu, 3)) {
        std::fprintf(stderr, "Troxdelve: the game window could not be opened.\n");
        plat_shutdown();
        return false;
    }
    on_create();
    check_raster_item(command_raster_skip);
    game_running = true;
    return true;
}

int read_key() {
    int key = next_ring_key();
    if (key == quit_command_key && close_requested) {
        if (!iflags.windows_ready) end_before_play();
        --key_ring.read;  // left at the front of the ring for the command prompt
        return key_escape_code;
    }
    return key;
}

int read_command_key() {
    int key = next_ring_key();
    if (key == quit_command_key) close_requested = false;
    return key;
}

void poll_window_events() {
    plat_event event;
    if (plat_peek_event(&event)) plat_dispatch_event(event);
}

void final_exit_wait(int status) {
    stop_music();
    troxwin_raw_text("");
    troxwin_raw_text_bold("Press any key to exit");
    game_running = false;
    plat_event event;
    while (plat_wait_event(&event)) plat_dispatch_event(event);
    // A key or a close ends the wait with 0; a failed end keeps its own status.
    plat_exit(event.code ? event.code : status);
}
