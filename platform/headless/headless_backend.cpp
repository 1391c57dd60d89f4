// The headless backend: no display and no audio device. Input comes from a
// script, time from a virtual clock that only sleeping and script waits move,
// and what would be seen or heard is kept as frames and a trace.

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"

namespace {

enum class item_kind { event, wait, snap, hold };

struct script_item {
    item_kind kind;
    plat_event event;
    uint32_t ms;
    std::string name;
};

struct headless_state {
    std::deque<script_item> script;
    uint32_t clock = 0;
    // The last presented frame, in the caller's buffer, which holds it until
    // the next present: nothing needs copying.
    const uint32_t *frame = nullptr;
    // What completes the frame's pixels before they are read (see
    // plat_present); nullptr once they are complete.
    plat_frame_finish finish = nullptr;
    int presents = 0;
    std::string trace;
    int closes_after_end = 0;
    bool login_overridden = false;
    std::string login;
    // A followed script (TROXDELVE_SCRIPT_FOLLOW): its file, how many of its
    // bytes have been read into the script, and the file that tells so.
    std::string followed_path;
    long followed_read = 0;
    std::string follow_report;
};

headless_state &state() {
    static headless_state s;
    return s;
}

constexpr int closes_before_giving_up = 8;

// The last presented frame, its pixels complete; nullptr before the first present.
const uint32_t *finished_frame() {
    headless_state &s = state();
    if (plat_frame_finish finish = s.finish) {
        s.finish = nullptr;
        finish();
    }
    return s.frame;
}

void trace_line(const std::string &line) {
    headless_state &s = state();
    s.trace += line;
    s.trace += '\n';
    if (const char *path = std::getenv("TROXDELVE_TRACE"); path && *path) {
        if (FILE *f = std::fopen(path, "a")) {
            std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
    }
}

std::vector<std::string> split_words(const std::string &line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string lower(std::string s) {
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool parse_number(const std::string &word, long max, long *value) {
    if (word.empty()) return false;
    char *end = nullptr;
    long v = std::strtol(word.c_str(), &end, 0);
    if (*end != '\0' || v < 0 || v > max) return false;
    *value = v;
    return true;
}

// A character word of the script: "a", "^A", "enter", "65", "0x41".
bool parse_char(const std::string &word, int *code) {
    static const struct {
        const char *name;
        int code;
    } names[] = {{"enter", 13}, {"esc", 27}, {"escape", 27}, {"backspace", 8}, {"tab", 9}, {"space", ' '}};
    if (word.size() == 1) {
        *code = static_cast<unsigned char>(word[0]);
        return true;
    }
    if (word.size() == 2 && word[0] == '^' && std::isalpha(static_cast<unsigned char>(word[1]))) {
        *code = std::toupper(static_cast<unsigned char>(word[1])) - 'A' + 1;
        return true;
    }
    for (const auto &n : names)
        if (lower(word) == n.name) {
            *code = n.code;
            return true;
        }
    long v;
    if (parse_number(word, 255, &v)) {
        *code = static_cast<int>(v);
        return true;
    }
    return false;
}

script_item event_item(plat_event_kind kind, int code = 0) {
    script_item item{item_kind::event, plat_event{}, 0, {}};
    item.event.kind = kind;
    item.event.code = code;
    return item;
}

// Parses one script line into items; false with a message when it is wrong.
bool parse_line(const std::string &raw, std::vector<script_item> *out, std::string *why) {
    std::string line = raw;
    std::vector<std::string> words = split_words(line);
    if (words.empty() || words[0][0] == '#') return true;
    std::string verb = lower(words[0]);

    if (verb == "text") {
        size_t at = line.find_first_not_of(" \t") + 4;
        if (at < line.size() && line[at] == ' ') ++at;
        for (size_t i = at; i < line.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(line[i]);
            if (c == '\r' || c == '\n') continue;
            out->push_back(event_item(PLAT_EV_CHAR, c));
        }
        return true;
    }
    if (verb == "key" || verb == "keydown" || verb == "keyup") {
        if (words.size() < 2) return *why = "a key name is missing", false;
        plat_key key = PLAT_KEY_NONE;
        for (const script_key_name &k : script_key_names)
            if (lower(words[1]) == k.name) key = k.key;
        if (key == PLAT_KEY_NONE) return *why = "unknown key '" + words[1] + "'", false;
        plat_event ev{};
        ev.key = key;
        for (size_t i = 2; i < words.size(); ++i) {
            std::string m = lower(words[i]);
            if (m == "shift") ev.shift = true;
            else if (m == "ctrl") ev.ctrl = true;
            else if (m == "numlock") ev.num_lock = true;
            else if (m == "keypad") ev.keypad = true;
            else return *why = "unknown modifier '" + words[i] + "'", false;
        }
        if (verb != "keyup") {
            script_item down{item_kind::event, ev, 0, {}};
            down.event.kind = PLAT_EV_KEY_DOWN;
            down.event.key_held = true;
            out->push_back(down);
        }
        if (verb != "keydown") {
            script_item up{item_kind::event, ev, 0, {}};
            up.event.kind = PLAT_EV_KEY_UP;
            up.event.key_held = false;
            out->push_back(up);
        }
        return true;
    }
    if (verb == "char" || verb == "alt") {
        int code;
        if (words.size() != 2 || !parse_char(words[1], &code))
            return *why = "'" + verb + "' takes one character", false;
        out->push_back(event_item(verb == "char" ? PLAT_EV_CHAR : PLAT_EV_ALT_CHAR, code));
        return true;
    }
    if (verb == "command" || verb == "wait") {
        long v;
        if (words.size() != 2 || !parse_number(words[1], verb == "wait" ? 86400000L : 65535L, &v))
            return *why = "'" + verb + "' takes one number", false;
        if (verb == "command") {
            out->push_back(event_item(PLAT_EV_COMMAND, static_cast<int>(v)));
        } else {
            out->push_back(script_item{item_kind::wait, plat_event{}, static_cast<uint32_t>(v), {}});
        }
        return true;
    }
    if (verb == "snap" || verb == "hold") {
        if (words.size() != 2) return *why = "'" + verb + "' takes one name", false;
        for (char c : words[1])
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
                return *why = "a snap name has only letters, digits, '-' and '_'", false;
        out->push_back(script_item{verb == "snap" ? item_kind::snap : item_kind::hold, plat_event{}, 0, words[1]});
        return true;
    }
    if (words.size() == 1) {
        if (verb == "close") return out->push_back(event_item(PLAT_EV_CLOSE)), true;
        if (verb == "menu") return out->push_back(event_item(PLAT_EV_MENU_OPEN)), true;
        if (verb == "paint") return out->push_back(event_item(PLAT_EV_PAINT)), true;
    }
    return *why = "unknown script line '" + words[0] + "'", false;
}

void snap(const std::string &name) {
    const char *dir = std::getenv("TROXDELVE_OUT");
    std::string path = (dir && *dir) ? std::string(dir) + "/" : std::string();
    path += name + ".png";
    std::vector<uint32_t> black;
    const uint32_t *pixels = finished_frame();
    if (!pixels) {
        black.assign(static_cast<size_t>(plat_client_width) * plat_client_height, 0);
        pixels = black.data();
    }
    std::string error;
    if (!write_png_file(path.c_str(), pixels, plat_client_width, plat_client_height, &error))
        std::fprintf(stderr, "headless: %s\n", error.c_str());
}

// Blocks in real time until the file NAME appears in the output folder, so
// that a test can look at the running game's files; gives up after 30 s.
void hold_until_released(const std::string &name) {
    const char *dir = std::getenv("TROXDELVE_OUT");
    std::string path = (dir && *dir) ? std::string(dir) + "/" + name : name;
    for (int waited = 0; waited < 30000; waited += 10) {
        if (FILE *f = std::fopen(path.c_str(), "rb")) {
            std::fclose(f);
            return;
        }
        usleep(10000);
    }
    std::fprintf(stderr, "headless: nobody released the hold %s\n", name.c_str());
}

// Tells a test that follows the game how many bytes of the script have been
// dealt with: the file is replaced whole, so that it is never read half written.
void report_script_read() {
    headless_state &s = state();
    std::string temp = s.follow_report + ".tmp";
    FILE *f = std::fopen(temp.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "%ld\n", s.followed_read);
    bool ok = std::fclose(f) == 0;
    if (!ok || std::rename(temp.c_str(), s.follow_report.c_str()) != 0) std::remove(temp.c_str());
}

constexpr int follow_patience_ms = 120000;

// With the script used up while the program waits for input: when the script
// file is followed, reports how far it was read, then waits (real time) for
// whole lines appended to it and adds them to the script. False when it is
// not followed, when nothing comes for two minutes, or when what comes is wrong.
bool follow_script() {
    headless_state &s = state();
    if (s.follow_report.empty()) return false;
    report_script_read();
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(follow_patience_ms)) {
        std::string text;
        if (FILE *f = std::fopen(s.followed_path.c_str(), "rb")) {
            if (std::fseek(f, s.followed_read, SEEK_SET) == 0) {
                char block[4096];
                size_t n;
                while ((n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
            }
            std::fclose(f);
        }
        size_t end = text.rfind('\n');
        if (end == std::string::npos) {  // nothing yet, or a line still being written
            usleep(500);
            continue;
        }
        text.resize(end);
        s.followed_read += static_cast<long>(end + 1);
        std::string error;
        if (!headless_add_script(text, &error)) {
            std::fprintf(stderr, "headless: %s: %s\n", s.followed_path.c_str(), error.c_str());
            s.follow_report.clear();
            return false;
        }
        if (!s.script.empty()) return true;
        report_script_read();  // only comments came
    }
    std::fprintf(stderr, "headless: nothing was added to the followed script %s\n", s.followed_path.c_str());
    s.follow_report.clear();
    return false;
}

bool headless_init() {
    const char *path = std::getenv("TROXDELVE_SCRIPT");
    if (!path || !*path) return true;
    FILE *f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "headless: cannot open the script %s\n", path);
        return false;
    }
    std::string text;
    char block[4096];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
    std::fclose(f);
    std::string error;
    if (!headless_add_script(text, &error)) {
        std::fprintf(stderr, "headless: %s: %s\n", path, error.c_str());
        return false;
    }
    if (const char *report = std::getenv("TROXDELVE_SCRIPT_FOLLOW"); report && *report) {
        state().followed_path = path;
        state().followed_read = static_cast<long>(text.size());
        state().follow_report = report;
    }
    return true;
}

// With TROXDELVE_LAST_FRAME set, the last frame is written there when the
// program ends, however it ends (a fatal error included).
void headless_shutdown() {
    const char *path = std::getenv("TROXDELVE_LAST_FRAME");
    if (!path || !*path || !state().frame) return;
    std::string error;
    if (!write_png_file(path, finished_frame(), plat_client_width, plat_client_height, &error))
        std::fprintf(stderr, "headless: %s\n", error.c_str());
}
bool headless_open_window(const char *, const plat_menu *, int) { return true; }
void headless_close_window() {}
void headless_check_menu_radio(int, int, int) {}

bool headless_next_input(plat_event *event, uint32_t timeout_ms) {
    headless_state &s = state();
    // The script is what the player does while the program waits for input.
    // A poll between actions (a run, a counted search) finds nothing, so a
    // snap after some keys shows the screen once those keys are dealt with.
    if (timeout_ms == 0) return false;
    uint32_t budget = timeout_ms;
    while (!s.script.empty() || follow_script()) {
        script_item &item = s.script.front();
        switch (item.kind) {
            case item_kind::event:
                *event = item.event;
                s.script.pop_front();
                s.closes_after_end = 0;
                return true;
            case item_kind::snap:
                snap(item.name);
                s.script.pop_front();
                break;
            case item_kind::hold:
                hold_until_released(item.name);
                s.script.pop_front();
                break;
            case item_kind::wait:
                if (budget == 0) return false;
                if (budget != plat_forever && budget < item.ms) {
                    s.clock += budget;
                    item.ms -= budget;
                    return false;  // a timer falls due first
                }
                s.clock += item.ms;
                if (budget != plat_forever) budget -= item.ms;
                s.script.pop_front();
                break;
        }
    }
    if (++s.closes_after_end > closes_before_giving_up) {
        std::fprintf(stderr, "headless: the script ended while the program still waits for input\n");
        std::fflush(stdout);
        headless_shutdown();
        std::_Exit(3);
    }
    *event = plat_event{};
    event->kind = PLAT_EV_CLOSE;
    return true;
}

void headless_present(const uint32_t *pixels, bool, plat_frame_finish finish) {
    headless_state &s = state();
    // The same buffer presented again (a repaint) is completed as before.
    if (finish || pixels != s.frame) s.finish = finish;
    s.frame = pixels;
    ++s.presents;
}

void headless_play_wav(const uint8_t *, size_t size, plat_sound_mode mode) {
    trace_line(std::string("sound ") + (mode == PLAT_SOUND_SYNC ? "sync " : "async ") +
               std::to_string(size));
}
void headless_stop_sound() { trace_line("sound stop"); }
void headless_play_wav_file(const char *path) { trace_line(std::string("sound file ") + path); }
void headless_music_open(const char *path) { trace_line(std::string("music open ") + path + " alias music"); }
void headless_music_play_repeat() { trace_line("music play music repeat"); }
void headless_music_pause() { trace_line("music pause music"); }
void headless_music_resume() { trace_line("music resume music"); }
void headless_music_stop() { trace_line("music stop music"); }
void headless_music_close() { trace_line("music close music"); }
void headless_message_box(const char *text, const char *title) {
    trace_line(std::string("box ") + title + ": " + text);
}
uint32_t headless_tick_count() { return state().clock; }
void headless_sleep(uint32_t ms) { state().clock += ms; }

bool headless_login_name(char *buffer, size_t size) {
    headless_state &s = state();
    if (!s.login_overridden) return posix_login_name(buffer, size);
    if (s.login.empty() || s.login.size() >= size) return false;
    std::memcpy(buffer, s.login.c_str(), s.login.size() + 1);
    return true;
}

}  // namespace

const plat_backend headless_backend = {
    "headless",
    headless_init,
    headless_shutdown,
    headless_open_window,
    headless_close_window,
    headless_check_menu_radio,
    headless_next_input,
    headless_present,
    headless_play_wav,
    headless_stop_sound,
    headless_play_wav_file,
    headless_music_open,
    headless_music_play_repeat,
    headless_music_pause,
    headless_music_resume,
    headless_music_stop,
    headless_music_close,
    headless_message_box,
    headless_tick_count,
    headless_sleep,
    headless_login_name,
};

void headless_reset() { state() = headless_state{}; }

bool headless_add_script(const std::string &text, std::string *error) {
    std::vector<script_item> items;
    size_t start = 0;
    int line_no = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++line_no;
        std::string why;
        if (!parse_line(text.substr(start, end - start), &items, &why)) {
            if (error) *error = "line " + std::to_string(line_no) + ": " + why;
            return false;
        }
        start = end + 1;
    }
    for (script_item &item : items) state().script.push_back(std::move(item));
    return true;
}

void headless_queue_event(const plat_event &event) {
    state().script.push_back(script_item{item_kind::event, event, 0, {}});
}

int headless_pending_script_items() { return static_cast<int>(state().script.size()); }

void headless_set_login_name(const char *name) {
    state().login_overridden = true;
    state().login = name ? name : "";
}

uint32_t headless_clock() { return state().clock; }
int headless_present_count() { return state().presents; }
const uint32_t *headless_last_frame() { return finished_frame(); }
const std::string &headless_trace() { return state().trace; }
