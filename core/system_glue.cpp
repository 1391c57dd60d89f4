// Platform glue: user name, paths, sleeping, console output, the program's
// ends and the temporary-folder hint.

#include "core/system_glue.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/front_end.h"
#include "core/messages.h"
#include "core/window_port.h"
#include "platform/platform.h"

namespace {

// Tries a match at each position of the text; an empty part matches everything, so callers must
// rule it out where that matters.
bool contains_ignoring_case(const char *text, const char *part) {
    size_t n = std::strlen(part);
    if (n == 0) return true;
    for (; *text; ++text)
        if (strncasecmp(text, part, n) == 0) return true;
    return false;
}

char hint[1024] = "";

}  // namespace

// The result lives in a static buffer that the next call overwrites; length may be null.
const char *login_user_name(size_t *length) {
    static char name[256];
    if (!plat_login_name(name, sizeof name)) std::snprintf(name, sizeof name, "%s", "Murkdelve");
    if (length) *length = std::strlen(name);
    return name;
}

void append_path_separator(char *directory, size_t size) {
    size_t n = std::strlen(directory);
    // An empty name stays empty, since a lone separator would turn it into the root directory.
    if (n == 0) return;
    char last = directory[n - 1];
    if (last == '/' || last == '\\' || last == ':') return;
    // The separator and the terminator need n + 2 bytes: with size 10, a name of 8 characters
    // still fits and one of 9 is left alone.
    if (n + 1 >= size) return;  // no room: leave the name as it is
    directory[n] = '/';
    directory[n + 1] = '\0';
}

void change_drive_of_path(const char *) {}

void sleep_milliseconds(unsigned milliseconds) { plat_sleep(milliseconds); }

void sleep_real_milliseconds(unsigned milliseconds) { plat_sleep_real(milliseconds); }

void console_printf(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    // Flushed at once, so text without a newline does not linger in the buffer.
    std::fflush(stdout);
}

void fatal_error_exit(const char *format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The message is formatted first, cut to 1023 characters, and the port's screen is ended
    // before anything is printed.
    if (windows_up && active_port.screen_end) active_port.screen_end();
    // Only the first three letters are compared, so any port name starting with "tty" in either
    // case uses the console.
    bool tty_port = active_port.name && strncasecmp(active_port.name, "tty", 3) == 0;
    if (!tty_port && active_port.raw_text) {
        // Passed through "%s" so that percent signs in the finished message are not read as
        // formats.
        raw_print_formatted("%s\n", text);
    } else {
        console_printf("\n%s\n", text);
    }
    // In the game's window the message stays until a key or a close.
    if (front_end.window_waits_at_end && front_end.window_waits_at_end() && front_end.final_exit_wait)
        front_end.final_exit_wait(1);
    plat_exit(1);
}

void end_program(int status) {
    std::fflush(stdout);
    if (front_end.final_exit_wait) front_end.final_exit_wait(status);
    plat_exit(status);
}

void abort_game_process() { plat_abort(); }

uint32_t game_process_id() { return plat_process_id(); }

bool executable_path(char *buffer, size_t size) { return plat_executable_path(buffer, size); }

void exit_process(int status) { plat_exit(status); }

bool fixed_calendar_seconds(int64_t *seconds) {
    // A recorded session's time wins over the environment variable, which counts only in a
    // headless run.
    if (plat_recording_time(seconds)) return true;
    const char *fixed = std::getenv("TROXDELVE_TIME");
    if (!fixed || !plat_is_headless()) return false;
    *seconds = std::strtoll(fixed, nullptr, 10);
    return true;
}

void note_temp_folder_hint(int reason, const char *name, const char *directory) {
    // Any other reason leaves an earlier hint in place.
    if (reason != 1) return;
    const char *temp = std::getenv("TEMP");
    if (temp && std::strlen(temp) > 128) temp = nullptr;
    if (!name || !directory) return;
    // "TEMP" may stand anywhere in the path, in either case. The *temp test keeps an empty
    // variable from matching every directory.
    bool from_temp = strncasecmp(directory, "C:\\WINDOWS\\TEMP", 15) == 0 ||
                     contains_ignoring_case(directory, "TEMP") ||
                     (temp && *temp && contains_ignoring_case(directory, temp));
    if (!from_temp) return;
    std::snprintf(hint, sizeof hint,
                  "The game could not find its data file %s in %s.\n"
                  "That folder looks like a temporary one: the game was probably started from\n"
                  "inside an archive viewer. Unpack the whole archive into a folder of its own\n"
                  "and start the game from there. If that is not what happened, please report\n"
                  "this error.",
                  name, directory);
}

void print_temp_folder_hint(int index) {
    // The first character of hint tells whether one was noted; an index other than 0 prints
    // nothing.
    if (index == 0 && hint[0]) console_printf("%s\n", hint);
}

const char *temp_folder_hint() { return hint; }
