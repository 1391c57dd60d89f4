/*
 * Holds the program's two option records and the shared identifier counter, and converts the
 * game's record to and from its fixed block in the save. Saving and restoring run the same field
 * walk, once with a writer and once with a reader, so both directions keep the same order and
 * widths. Restoring fills a scratch record, checks it, and only then replaces the live one.
 */
#include "core/flags.h"

#include "core/record_codec.h"

game_flags gflags = {};
// rasterskip starts on: the shell opens in the Skip raster mode.
interface_flags iflags = [] {
    interface_flags f{};
    f.rasterskip = true;
    f.msghistory = 20;
    f.menu_headings = 7;
    // 255 stands for no square; the zero left by the initialiser would read as a coordinate.
    f.travel_x = f.travel_y = 255;
    f.runmode = 1;
    return f;
}();
char bgm_file[bgm_file_size] = "";

uint32_t take_next_id() {
    // The counter is 0 at program start and again after 4294967295 is handed out, when the
    // increment wraps; both cases continue at 1.
    if (gflags.next_id == 0) gflags.next_id = 1;
    return gflags.next_id++;
}

// ---------------------------------------------------------------------------
// The stored gflags: 164 bytes, the fields in record order at their stored
// widths, padding as zeros.

namespace {

template <class IO, class F>
void walk_game_flags(IO &io, F &f) {
    io.flag(f.autodig);
    io.flag(f.autoquiver);
    io.flag(f.novice);
    io.flag(f.status_redraw);
    io.flag(f.status_redraw_full);
    io.flag(f.confirm);
    io.flag(f.debug_mode);
    io.flag(f.scores_own);
    io.flag(f.explore_mode);
    io.flag(f.female);
    io.flag(f.fight_prefix);
    io.flag(f.friday_13th);
    io.flag(f.help);
    io.flag(f.ignintr);
    io.flag(f.checkpoint);
    io.flag(f.fixinv);
    io.flag(f.legacy);
    io.flag(f.lit_corridor);
    io.flag(f.made_special_amulet);
    io.flag(f.monsters_moving);
    io.flag(f.last_command_took_time);
    io.flag(f.running);
    io.flag(f.bypass_marks_in_use);
    io.flag(f.no_pickup);
    io.flag(f.null_padding);
    io.flag(f.perm_invent);
    io.flag(f.autopickup);
    io.flag(f.pushweapon);
    io.flag(f.rest_on_space);
    io.flag(f.safe_pet);
    io.flag(f.showexp);
    io.flag(f.silent);
    io.flag(f.sortpack);
    io.flag(f.sound);
    io.flag(f.sparkle);
    io.flag(f.standout);
    io.flag(f.time);
    io.flag(f.tombstone);
    io.flag(f.toptenwin);
    io.flag(f.verbose);
    io.flag(f.prayconfirm);
    // The 41 one-byte flags above and 3 bytes of padding make 44, so the integers start on a
    // multiple of four.
    io.pad(3);
    io.i32(f.scores_top);
    io.i32(f.scores_around);
    io.u32(f.next_id);
    io.i32(f.moon_phase);
    io.i32(f.suppress_alert);
    io.i32(f.villain_created);
    io.flag(f.travel_in_progress);
    // Stored here although the struct declares it near its end: the order of these calls, not of
    // the declarations, fixes the layout.
    io.flag(f.random_character);
    io.pad(2);
    io.i32(f.run_mode);
    io.u32(f.warned_of_flags);
    io.i32(f.warning_level);
    io.i32(f.djinn_created);
    io.i32(f.ghosts_created);
    io.i32(f.pickup_burden);
    io.text(f.packorder, sizeof f.packorder);
    io.text(f.pickup_types, sizeof f.pickup_types);
    io.bytes(f.disclose, sizeof f.disclose);
    // The three arrays run from byte 96 to 138; 2 more bytes reach 140, and the six integers below
    // end the block at 164.
    io.pad(2);
    io.i32(f.menustyle);
    io.i32(f.initial_role);
    io.i32(f.initial_race);
    io.i32(f.initial_gender);
    io.i32(f.initial_alignment);
    io.i32(f.pantheon);
}

}  // namespace

void save_game_flags(byte_writer &out) {
    field_writer io{out};
    walk_game_flags(io, gflags);
}

bool restore_game_flags(byte_reader &in, std::string *error) {
    if (in.remaining() < stored_game_flags_size) return set_codec_error(error, "game flags: cut short");
    game_flags f{};
    field_reader io{in};
    walk_game_flags(io, f);
    if (!io.ok) return set_codec_error(error, "game flags: cut short");
    struct range { const char *field; long value, lo, hi; };
    const range ranges[] = {
        // field            value             lo   hi
        {"next_id",         f.next_id,        1,   UINT32_MAX},
        {"moon_phase",      f.moon_phase,     0,   7},
        {"run_mode",        f.run_mode,       0,   8},
        {"pickup_burden",   f.pickup_burden,  0,   5},
        {"menustyle",       f.menustyle,      0,   3},
    };
    // The first field out of range ends the restore: a run_mode of 9 gives "game flags: run_mode
    // is 9, outside 0..8". A stored next_id of 0 is refused too.
    for (const range &c : ranges)
        if (c.value < c.lo || c.value > c.hi)
            return set_codec_error(error, "game flags: %s is %ld, outside %ld..%ld", c.field, c.value, c.lo, c.hi);
    if (!text_terminated(reinterpret_cast<const char *>(f.packorder), sizeof f.packorder) ||
        !text_terminated(reinterpret_cast<const char *>(f.pickup_types), sizeof f.pickup_types))
        return set_codec_error(error, "game flags: a class list has no terminating 0");
    in = io.r;
    // Assigned after the last check, so a refused block leaves the running game's flags untouched.
    gflags = f;
    return true;
}

void reset_game_flag_counters() {
    gflags.novice = false;
    gflags.status_redraw = gflags.status_redraw_full = false;
    gflags.fight_prefix = false;
    gflags.friday_13th = false;
    gflags.made_special_amulet = false;
    gflags.monsters_moving = false;
    gflags.last_command_took_time = false;
    gflags.running = false;
    gflags.bypass_marks_in_use = false;
    gflags.no_pickup = false;
    gflags.next_id = 1;
    gflags.moon_phase = 0;
    gflags.villain_created = 0;
    gflags.travel_in_progress = false;
    gflags.run_mode = 0;
    gflags.warned_of_flags = 0;
    gflags.djinn_created = 0;
    gflags.ghosts_created = 0;
    // Role indexes start at 0, so "not chosen" needs -1 and clearing to zero would name a role.
    gflags.pantheon = -1;
}
