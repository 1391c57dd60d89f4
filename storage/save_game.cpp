// Saving and restoring the whole game, and the level files a level change
// leaves behind. A save is built in memory without freeing anything and
// written through a temporary file, so a save that fails leaves the game in
// play and the old save file as they were; a restore that fails leaves the
// save file on disk and nothing of the game in memory.

#include "storage/save_game.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/attributes.h"
#include "core/bytes.h"
#include "core/commands.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "core/version.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "monsters/monster_polymorph.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "storage/game_end.h"
#include "storage/game_state.h"
#include "storage/journal.h"
#include "storage/save_io.h"

namespace {

bool saving = false;

bool fail(std::string *error, const std::string &why) {
    if (error) *error = why;
    return false;
}

bool valid_other_ledger(int ledger) { return ledger >= 1 && ledger <= ledger_count() && ledger < ledger_flags_size; }

std::vector<uint8_t> current_level_bytes(int ledger) {
    std::vector<uint8_t> plain;
    byte_writer out{&plain};
    write_level_section(out, ledger, section_write);
    return plain;
}

// A level file's bytes as they stand on disk.
bool read_level_file_coded(int ledger, std::vector<uint8_t> *coded, std::string *error) {
    char text[file_name_size + 64];
    int fd = level_file_open(ledger, text, sizeof text);
    if (fd < 0) return fail(error, text);
    std::string why;
    bool ok = read_whole_descriptor(fd, stored_file_limit, coded, &why);
    level_file_close(fd);
    if (!ok) return fail(error, "The file of level " + std::to_string(ledger) + " " + why + ".");
    return true;
}

// A level file's decoded bytes, checked to be of the game of process pid
// and of this ledger (unless any_game, which takes a file of any game).
bool load_level_file_bytes(int ledger, uint32_t game, std::vector<uint8_t> *plain, std::string *error,
                           bool *foreign = nullptr, bool any_game = false) {
    std::vector<uint8_t> coded;
    if (!read_level_file_coded(ledger, &coded, error)) return false;
    std::string why;
    if (!zero_run_decode(coded.data(), coded.size(), decoded_file_limit, plain, &why))
        return fail(error, "The file of level " + std::to_string(ledger) + ": " + why + ".");
    byte_reader in(plain->data(), plain->size());
    uint32_t pid;
    uint8_t number;
    if (!in.get_u32(&pid) || !in.get_u8(&number))
        return fail(error, "The file of level " + std::to_string(ledger) + " is cut short.");
    char line[128];
    if (any_game) return true;
    if (pid != game) std::snprintf(line, sizeof line, "PID (%u) doesn't match saved PID (%u)!", game, pid);
    else if (number != ledger) std::snprintf(line, sizeof line, "This is level %d, not %d!", number, ledger);
    else return true;
    if (foreign) *foreign = true;
    return fail(error, line);
    return true;
}

// Whether a level file is this game's file of the ledger, coded as the
// coder writes it: its bytes, in *coded, then go into a save as they stand.
bool level_file_copies_as_coded(int ledger, std::vector<uint8_t> *coded) {
    if (ledger < 1 || ledger > 255 || !read_level_file_coded(ledger, coded, nullptr)) return false;
    if (!zero_run_coded_as_written(coded->data(), coded->size(), decoded_file_limit)) return false;
    // The head: a piece of the coded stream decodes to a piece of the file.
    std::vector<uint8_t> head;
    if (!zero_run_decode(coded->data(), std::min<size_t>(coded->size(), 16), 16 * 256, &head, nullptr) ||
        head.size() < 5)
        return false;
    uint32_t pid = head[0] | head[1] << 8 | head[2] << 16 | uint32_t{head[3]} << 24;
    return pid == game_pid && head[4] == ledger;
}

// The level section's bytes as this game's level file: the process id at
// its head becomes this game's, as if this game had written it.
// A level section as its level file holds it: this process's id in place of
// the one the section was written with, all of it coded.
bool code_level_file(const uint8_t *plain, size_t n, std::vector<uint8_t> *coded, std::string *error) {
    zero_run_encoder coder;
    if (n < 4) return fail(error, "A level section is cut short.");
    const uint8_t pid[4] = {static_cast<uint8_t>(game_pid), static_cast<uint8_t>(game_pid >> 8),
                            static_cast<uint8_t>(game_pid >> 16), static_cast<uint8_t>(game_pid >> 24)};
    coder.put(pid, 4, *coded);
    coder.put(plain + 4, n - 4, *coded);
    coder.flush(*coded);
    return true;
}

// The current level as its level file holds it: marked visited, written by
// the level writer and coded.
bool coded_current_level(int ledger, std::vector<uint8_t> *coded, std::string *error) {
    ledger_flags[ledger] |= ledger_visited;
    std::vector<uint8_t> plain = current_level_bytes(ledger);
    return code_level_file(plain.data(), plain.size(), coded, error);
}

// A level back from its file or a save has lain stored since its saved time:
// its monsters make good the turns they missed, and its shape-changers
// follow the hero's protection as it is now.
void bring_monsters_up_to_date() {
    int64_t away = world_clock - current_level.saved_time;
    for (monster *m = fmon; m; m = m->next) {
        if (m->hit_points <= 0) continue;
        if (away > 0) catch_up_monster(m, static_cast<int>(std::min<int64_t>(away, 32766)));
        shape_changer_arrival_check(m);
    }
}

void note_level_file(int ledger) {
    note_level_file_made(ledger);
    if (ledger < ledger_flags_size) ledger_flags[ledger] |= ledger_file_exists;
}

// The level files of a restore: each written to its temporary name, then
// each made durable, then all renamed into place in the order written.
// The first files written stay open until they are synced, each opened once;
// the rest, past what a process may well hold open, are opened again.
struct staged_level_files {
    static constexpr size_t kept_open_limit = 128;
    std::vector<int> staged;       // written to their temporary names
    std::vector<int> descriptors;  // of each staged file, or -1
    std::vector<int> placed;       // renamed into place

    ~staged_level_files() { close_all(); }
    void close_all() {
        for (int fd : descriptors)
            if (fd >= 0) close(fd);
        descriptors.clear();
    }
    bool stage(int ledger, const std::vector<uint8_t> &coded, std::string *error) {
        char path[file_name_size];
        int fd = -1;
        if (!write_temporary_file(level_file_path(ledger, path), coded, error,
                                  descriptors.size() < kept_open_limit ? &fd : nullptr))
            return false;
        staged.push_back(ledger);
        descriptors.push_back(fd);
        return true;
    }
    bool place_all(std::string *error) {
        char path[file_name_size];
        for (size_t i = 0; i < staged.size(); ++i) {
            int fd = descriptors[i];
            descriptors[i] = -1;
            if (!sync_temporary_file(level_file_path(staged[i], path), error, fd)) return false;
        }
        descriptors.clear();
        while (!staged.empty()) {
            int ledger = staged.front();
            if (!rename_temporary_file(level_file_path(ledger, path), error)) return false;
            staged.erase(staged.begin());
            placed.push_back(ledger);
            note_level_file(ledger);
        }
        return true;
    }
    // Takes away every file written so far, staged or placed.
    void discard() {
        char path[file_name_size];
        close_all();
        for (int ledger : staged) discard_temporary_file(level_file_path(ledger, path));
        for (int ledger : placed) level_file_delete(ledger);
        staged.clear();
        placed.clear();
    }
};

// The level just read, written by the level writer into its new level file
// (under its temporary name until the whole restore has succeeded).
bool restlevelfile(staged_level_files &files, int ledger, std::string *error) {
    std::vector<uint8_t> coded;
    return coded_current_level(ledger, &coded, error) && files.stage(ledger, coded, error);
}

// The moon's and the calendar's luck is given again by every start of play.
void take_out_luck_of_the_moment(int sign) {
    if (gflags.moon_phase == 4) adjust_luck(-sign);
    if (gflags.friday_13th) adjust_luck(sign);
}

monster *monster_with_id(uint32_t id) {
    for (monster *m = fmon; m; m = m->next)
        if (m->id == id) return m;
    return nullptr;
}

const char *save_path(char *buffer) { return fqname(save_file_name(), save_area, buffer); }

}  // namespace

bool save_in_progress() { return saving; }

void trickery(const char *text) {
    if (gflags.debug_mode) show_message("%s", text);
    show_message("Strange, this map is not as I remember it.");
    show_message("Somebody is trying some trickery here...");
    show_message("This game is void.");
    std::snprintf(killer_text, sizeof killer_text, "%s", text);
    killer_format = 2;
    end_game(cause_tricked);
}

bool checkpoint_was_on = false;
void reset_checkpoint_memory() { checkpoint_was_on = false; }

namespace {

void put_raw_u32(std::vector<uint8_t> &out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

[[noreturn]] void checkpoint_trickery(const char *text) {
    show_message("%s", text);
    std::snprintf(killer_text, sizeof killer_text, "%s", text);
    killer_format = 2;
    end_game(cause_tricked);
    finish_and_exit(1);
}

}  // namespace

bool write_checkpoint() {
    if (!gflags.checkpoint && !checkpoint_was_on) {
        checkpoint_was_on = gflags.checkpoint;
        return true;
    }
    char text[file_name_size + 64];
    int fd = level_file_open(0, text, sizeof text);
    if (fd < 0) {
        show_message("%s", text);
        show_message("Probably someone removed it.");
        checkpoint_trickery(text);
    }
    uint8_t head[4];
    ssize_t got = pread(fd, head, sizeof head, 0);
    level_file_close(fd);
    uint32_t stored = got == 4 ? (head[0] | head[1] << 8 | head[2] << 16 | uint32_t{head[3]} << 24) : 0;
    if (got != 4 || stored != game_pid) {
        std::snprintf(text, sizeof text, "Level #0 pid (%u) doesn't match ours (%u)!", stored, game_pid);
        checkpoint_trickery(text);
    }
    std::vector<uint8_t> bytes;
    put_raw_u32(bytes, game_pid);
    if (gflags.checkpoint) {
        put_raw_u32(bytes, static_cast<uint32_t>(ledger_number(hero.level)));
        char name[save_name_size] = {};
        std::snprintf(name, sizeof name, "%s", save_file_name());
        bytes.insert(bytes.end(), name, name + sizeof name);
        uint8_t version[version_record_size];
        encode_version_record(this_build_version_record(), version);
        bytes.insert(bytes.end(), version, version + sizeof version);
        std::vector<uint8_t> state;
        byte_writer out{&state};
        write_game_state(out, section_write);
        append_coded_section(state, bytes);
    }
    bool written = replace_level_file_zero(bytes.data(), bytes.size());
    if (!written) show_message("Cannot write the checkpoint: %s.", file_error_text(errno));
    checkpoint_was_on = gflags.checkpoint;
    return written;
}

int create_level_file(int ledger, std::string *error) {
    if (!valid_other_ledger(ledger)) {
        fail(error, "No level " + std::to_string(ledger) + " to write.");
        return -1;
    }
    char path[file_name_size];
    return open_spare_temporary_file(level_file_path(ledger, path), error);
}

bool write_level_to_file(int fd, int ledger, std::string *error) {
    char path[file_name_size];
    level_file_path(ledger, path);
    std::vector<uint8_t> coded;
    if (!coded_current_level(ledger, &coded, error)) {
        abandon_temporary_file(fd, path);
        return false;
    }
    // A level file waits for the disk only while level file 0 may hold a
    // checkpoint, which a recovery after a crash reads it with; otherwise
    // nothing but this game reads it, and the rename keeps it whole for that.
    if (!finish_file_exchanging(fd, path, coded, gflags.checkpoint || checkpoint_was_on, error)) return false;
    note_level_file(ledger);
    return true;
}

void abandon_level_file(int fd, int ledger) {
    char path[file_name_size];
    abandon_temporary_file(fd, level_file_path(ledger, path));
}

bool write_current_level_file(int ledger, std::string *error) {
    int fd = create_level_file(ledger, error);
    return fd >= 0 && write_level_to_file(fd, ledger, error);
}

void delete_all_level_files(int keep) {
    for (int ledger = std::min(ledger_count(), ledger_flags_size - 1); ledger >= 1; --ledger) {
        if (ledger == keep) continue;
        level_file_delete(ledger);
        ledger_flags[ledger] &= static_cast<uint8_t>(~ledger_file_exists);
    }
}

bool level_file_reads_whole(int ledger, uint32_t pid, std::string *error) {
    std::vector<uint8_t> plain;
    if (!load_level_file_bytes(ledger, pid, &plain, error)) return false;
    byte_reader in(plain.data(), plain.size());
    std::string why;
    bool read = read_level_section(in, nullptr, nullptr, &why);
    bool whole = read && in.remaining() == 0;
    if (read && !whole) why = "bytes after its end";
    reset_level_section();
    if (whole) return true;
    return fail(error, "The file of level " + std::to_string(ledger) + " is damaged: " + why + ".");
}

bool read_level_file(int ledger, std::string *error, bool *foreign, bool any_game) {
    std::vector<uint8_t> plain;
    if (foreign) *foreign = false;
    if (!load_level_file_bytes(ledger, game_pid, &plain, error, foreign, any_game)) {
        reset_level_section();
        return false;
    }
    byte_reader in(plain.data(), plain.size());
    std::string why;
    if (!getlev(in, any_game ? 0 : ledger, true, nullptr, &why))
        return fail(error, "The file of level " + std::to_string(ledger) + " is damaged: " + why + ".");
    return true;
}

bool getlev(byte_reader &in, int ledger, bool whole, int *stored, std::string *error) {
    int number = 0;
    if (!read_level_section(in, &number, nullptr, error)) return false;
    if (stored) *stored = number;
    char line[64] = "";
    if (ledger && number != ledger) std::snprintf(line, sizeof line, "This is level %d, not %d!", number, ledger);
    else if (whole && in.remaining() != 0) std::snprintf(line, sizeof line, "bytes after its end");
    if (line[0]) {
        reset_level_section();
        return fail(error, line);
    }
    // With a game in play the hero is on a level, and this one lay stored.
    if (hero.level.level != 0) bring_monsters_up_to_date();
    return true;
}

bool build_save_image(std::vector<uint8_t> *image, std::string *error) {
    int here = ledger_number(hero.level);
    if (!valid_other_ledger(here)) return fail(error, "The hero is on no level that can be saved.");
    // Every other level first: a save that cannot hold them all is not begun.
    // Each is kept as its file codes it when the coding is the coder's own
    // and the file this game's, as the save codes it too; else decoded,
    // checked and coded anew.
    std::vector<std::vector<uint8_t>> others;
    std::vector<bool> others_coded;
    std::vector<int> other_ledgers;
    for (int ledger = 1; ledger <= ledger_count() && ledger < ledger_flags_size; ++ledger) {
        if (ledger == here || !(ledger_flags[ledger] & ledger_file_exists)) continue;
        std::vector<uint8_t> coded;
        if (level_file_copies_as_coded(ledger, &coded)) {
            others.push_back(std::move(coded));
            others_coded.push_back(true);
        } else {
            std::vector<uint8_t> plain;
            if (!load_level_file_bytes(ledger, game_pid, &plain, error)) return false;
            others.push_back(std::move(plain));
            others_coded.push_back(false);
        }
        other_ledgers.push_back(ledger);
    }

    image->clear();
    uint8_t version[version_record_size];
    encode_version_record(this_build_version_record(), version);
    image->insert(image->end(), version, version + sizeof version);

    ledger_flags[here] |= ledger_visited;
    take_out_luck_of_the_moment(1);
    append_coded_section(current_level_bytes(here), *image);
    std::vector<uint8_t> state;
    byte_writer out{&state};
    write_game_state(out, section_write);
    take_out_luck_of_the_moment(-1);
    append_coded_section(state, *image);
    for (size_t i = 0; i < others.size(); ++i) {
        zero_run_encoder coder;
        uint8_t number = static_cast<uint8_t>(other_ledgers[i]);
        coder.put(&number, 1, *image);
        if (others_coded[i]) {
            // The number, never zero here, leaves no run pending.
            image->insert(image->end(), others[i].begin(), others[i].end());
            continue;
        }
        coder.put(others[i], *image);
        coder.flush(*image);
    }
    return true;
}

bool restore_from_bytes(const std::vector<uint8_t> &coded, std::string *error) {
    std::vector<uint8_t> plain;
    std::string why;
    // Debug mode is the player's asking, not the save's.
    bool debug_requested = gflags.debug_mode;
    reset_whole_game();
    if (!zero_run_decode(coded.data(), coded.size(), decoded_file_limit, &plain, &why)) return fail(error, why);
    byte_reader in(plain.data(), plain.size());

    staged_level_files files;
    auto give_up = [&](const std::string &line) {
        reset_whole_game();
        files.discard();
        return fail(error, line);
    };

    // The hero's level comes first. No game is in play yet, so it is read
    // as it was saved.
    int here = 0;
    if (!getlev(in, 0, false, &here, &why)) return give_up("the current level: " + why);
    size_t here_end = in.pos;
    if (saved_by_another_user(in)) {
        show_message("Saved game was not yours.");
        if (!debug_requested) return give_up("it was saved under another user.");
    }
    if (!read_game_state(in, &why)) return give_up(why);
    // The hero's role and race records, and what they change in the kind tables.
    apply_role_choice();
    if (hero.hp <= 0 && (hero.polyform_kind == hero.own_kind || hero.polyform_hp <= 0)) {
        msg_you("were not healthy enough to survive restoration.");
        return give_up("the hero died before it was saved.");
    }
    if (here != ledger_number(hero.level) || !valid_other_ledger(here))
        return give_up("The current level is numbered " + std::to_string(here) + ", not the hero's level.");
    uint32_t holder_id = hero.holder ? hero.holder->id : 0;
    uint32_t steed_id = hero.steed ? hero.steed->id : 0;
    if (!restlevelfile(files, here, &why)) return give_up(why);

    // Every other level passes through memory on its way to its own level
    // file: read with the game in play, so that its monsters catch up on the
    // turns since the hero left it, as at the next visit they catch up on
    // the turns since the restore. The holder and the steed are monsters of
    // the hero's level, which is out of memory meanwhile.
    hero.holder = nullptr;
    hero.steed = nullptr;
    bool seen[ledger_flags_size] = {};
    seen[here] = true;
    while (in.remaining() > 0) {
        uint8_t number;
        in.get_u8(&number);
        if (!valid_other_ledger(number)) return give_up("A level numbered " + std::to_string(number) + " is no level of this dungeon.");
        if (seen[number]) return give_up("Level " + std::to_string(number) + " is stored twice.");
        seen[number] = true;
        if (!getlev(in, number, false, nullptr, &why)) return give_up("level " + std::to_string(number) + ": " + why);
        if (!restlevelfile(files, number, &why)) return give_up(why);
    }
    if (!files.place_all(&why)) return give_up(why);
    // Only the levels that came with the save have files now.
    for (int ledger = 1; ledger < ledger_flags_size; ++ledger)
        if (!seen[ledger]) ledger_flags[ledger] &= static_cast<uint8_t>(~ledger_file_exists);

    // The level in play is the hero's level once more, read from the save.
    byte_reader again(plain.data(), here_end);
    if (!getlev(again, here, true, nullptr, &why)) return give_up("the current level: " + why);
    // The ball and chain on its floor are these records now, not those of
    // the first reading, which were freed with it.
    relink_floor_ball_and_chain();
    hero.holder = holder_id ? monster_with_id(holder_id) : nullptr;
    hero.steed = steed_id ? monster_with_id(steed_id) : nullptr;
    if ((holder_id && !hero.holder) || (steed_id && !hero.steed)) return give_up("The hero's holder or steed is missing.");
    if (hero.steed && monster_grid[hero.steed->x][hero.steed->y] == hero.steed)
        monster_grid[hero.steed->x][hero.steed->y] = nullptr;
    return true;
}

int save_game_file() {
    if (!save_file_name()[0]) return 0;
    char path[file_name_size];
    if (windows_up) {
        int fd = open_save_file();
        if (fd >= 0) {
            close(fd);
            active_port.blank_window(message_window);
            msg_there("seems to be an old save file.");
            if (ask_choice("Overwrite the old file?", "yn", 'n') == 'n') return 0;
        }
    }
    saving = true;
    std::vector<uint8_t> image;
    std::string why;
    bool built = build_save_image(&image, &why);
    const char *target = save_path(path);
    int fd = built ? create_temporary_file(target, &why) : -1;
    bool ok = fd >= 0 && finish_file_replacing(fd, target, image, true, &why);
    saving = false;
    if (!ok) {
        if (built && fd < 0) show_message("Cannot open save file.");
        show_message("Cannot save the game: %s", why.c_str());
        show_message("The game goes on; the old save file, if any, is kept.");
        return 0;
    }
    // The save holds every level now. Level file 0 first stops claiming its
    // checkpoint, which is older than the save: a kill while the level files
    // go leaves the save as the game the next start goes on with.
    forget_checkpoint();
    journal_census("save");
    for (int ledger = 1; ledger <= ledger_count() && ledger < ledger_flags_size; ++ledger) level_file_delete(ledger);
    level_file_delete(0);
    return 1;
}

int save_command() {
    active_port.blank_window(message_window);
    if (ask_choice("Really save?", "yn", 'n') == 'n') {
        active_port.blank_window(message_window);
        if (multi_turns > 0) set_multi_count(0);
        return 0;
    }
    active_port.blank_window(message_window);
    show_message("Saving...");
    if (!save_game_file()) {
        redraw_command();
        return 0;
    }
    active_port.show_window(message_window, true);
    active_port.close_port("Be seeing you...");
    reset_whole_game();
    finish_and_exit(0);
}

int restore_game(int fd) {
    std::vector<uint8_t> coded;
    std::string why;
    bool ok = read_whole_descriptor(fd, stored_file_limit, &coded, &why);
    if (ok) ok = restore_from_bytes(coded, &why);
    if (!ok) {
        show_message("Cannot restore %s: %s", save_file_name(), why.c_str());
        show_message("The save file is kept as it is; a new game begins.");
        active_port.show_window(message_window, true);
        return 0;
    }
    journal_census("restore");
    write_checkpoint();
    if (!gflags.debug_mode && !gflags.explore_mode) delete_save_file();
    show_level_in_its_style();
    reset_sight_map();
    redraw_map();
    greet_player(false);
    return 1;
}

// Objects the hero was using when the game stopped (a potion being drunk, a
// scroll being read) are finished now; gold found loose in the pack goes.
void inven_inuse(bool quiet) {
    for (object *o = invent, *next = nullptr; o; o = next) {
        next = o->next;
        if (o->object_class == coin_class) {
            if (!o->in_use) impossible("inven_inuse: !in_use gold in inventory");
            remove_from_inventory(o);
            o->in_use = false;
            dealloc_obj(o);
        } else if (o->in_use) {
            if (!quiet) show_message("Finishing off %s...", object_short_name(o));
            use_up_one(o);
        }
    }
}
