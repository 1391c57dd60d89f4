// The debug-mode commands: the control keys that refuse outside debug mode,
// the overview map key, and the extended commands that set the experience
// level, toggle monster polymorph control, test the panic path, polymorph
// the hero and list the game's internal state (seen vectors, the vision
// array, wall modes, memory use). None of them takes game time.

#include "core/debug_commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/commands.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/text_utils.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/detection.h"
#include "display/map_memory.h"
#include "display/searching.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "storage/game_end.h"

namespace {

// A text window for a listing: its lines, shown and then destroyed.
struct listing {
    // Holds a negative number when the port offers no open_window or the window could not be
    // opened. put and finish then do nothing, so a command can run its whole listing without
    // checking.
    int window;
    listing() : window(active_port.open_window ? active_port.open_window(window_type_text) : -1) {}
    void put(const char *text) const {
        if (window >= 0) active_port.write_text(window, 0, text);
    }
    // Shows and then closes the window, so it must be the last call on a listing, made once. There
    // is no destructor to do it: a command that returned without it would leave the window open.
    void finish(bool wait = true) const {
        if (window < 0) return;
        active_port.show_window(window, wait);
        active_port.close_window(window);
    }
};

// Cuts the blanks at the end of a listing row.
void cut_trailing_blanks(char *row) {
    // Works backwards from the terminating zero. The n > 0 test stops it at the start of the
    // buffer, so a row of nothing but blanks becomes an empty string.
    size_t n = std::strlen(row);
    while (n > 0 && row[n - 1] == ' ') row[--n] = 0;
}

// Returns true after telling the player, and callers do their work only on false.
bool refused_outside_debug(const char *key) {
    if (gflags.debug_mode) return false;
    show_message("Unavailable command '%s'.", key);
    return true;
}

}  // namespace

int debug_reveal_command() {
    if (!refused_outside_debug("^E")) reveal_hidden_nearby();
    return 0;
}

int overview_map_command() {
    if (gflags.debug_mode) {
        // Confusion and hallucination would garble the map; the level is
        // mapped as it really is, traps and all.
        uint32_t confusion = hero.properties[prop_confused].intrinsic;
        // Both intrinsic words are saved whole, timeouts and source bits together, so that putting
        // them back below restores exactly what the hero had.
        uint32_t hallucination = hero.properties[prop_hallucination].intrinsic;
        hero.properties[prop_confused].intrinsic = 0;
        hero.properties[prop_hallucination].intrinsic = 0;
        // Every trap on the level's chain is marked seen, and unlike the two properties this is
        // not undone: the traps stay known after the command.
        for (level_trap *t = current_level.traps; t; t = t->next) {
            t->seen = true;
            remember_trap(t, true);
        }
        map_whole_level();
        // Restored before the flush and the overview below, so only the mapping itself runs with
        // the two properties cleared.
        hero.properties[prop_confused].intrinsic = confusion;
        hero.properties[prop_hallucination].intrinsic = hallucination;
    }
    // The overview draws what the map window shows: send it the squares
    // changed since the last flush, the mapping above among them.
    flush_with_hero_cursor();
    // Outside debug mode the flush and this window are all the command does. The result is passed
    // on, while the other commands here return a plain 0.
    return show_overview_map_window();
}

int debug_create_monster_command() {
    if (!refused_outside_debug("^G")) create_monster_by_prompt();
    return 0;
}

int debug_overview_command() {
    if (!refused_outside_debug("^O")) show_dungeon_overview(false, nullptr, nullptr);
    return 0;
}

int level_change_command() {
    // Starts out empty, so if the port writes nothing into it the answer counts as a cancel.
    char answer[80] = "";
    active_port.read_line("To what experience level do you want to be set?", answer, sizeof answer);
    collapse_spaces(answer);
    char *end = nullptr;
    // For an escape or an empty answer strtol is skipped and end stays null. The 0 chosen then is
    // never used as a level, because the next test catches the same two cases.
    long target = answer[0] == escape_key || !answer[0] ? 0 : std::strtol(answer, &end, 10);
    // end == answer means no number was read, and a character left at end means text after it:
    // "12" passes, "12x" and "abc" are refused. "-3" passes too and is brought into range below.
    if (answer[0] == escape_key || !answer[0] || end == answer || (end && *end)) {
        show_message("Never mind.");
        return 0;
    }
    if (target == hero.experience_level) {
        msg_you("are already that experienced.");
    } else if (target < hero.experience_level) {
        // At level 1 the command returns here, before highest_level is touched.
        if (hero.experience_level == 1) {
            msg_you("are already as inexperienced as you can get.");
            return 0;
        }
        // Keeps drain_level from being called on a level 1 hero: the loop runs only while the
        // level is above a target of at least 1. An answer of -5 at level 8 drains down to 1.
        if (target < 1) target = 1;
        while (hero.experience_level > target) drain_level("#levelchange");
    } else {
        if (hero.experience_level == max_experience_level) {
            msg_you("are already as experienced as you can get.");
            return 0;
        }
        // The loop below ends only when the level reaches the target, so the target must be a
        // level the hero can attain.
        if (target > max_experience_level) target = max_experience_level;
        while (hero.experience_level < target) raise_level(false);
    }
    // Reached also when the level asked for was the current one. The highest level follows the
    // current one downwards as well as upwards, so after a drain from 10 to 4 it is 4.
    hero.highest_level = hero.experience_level;
    return 0;
}

int monpolycontrol_command() {
    iflags.debug_choose_polymorph = !iflags.debug_choose_polymorph;
    show_message("Monster polymorph control is %s.", iflags.debug_choose_polymorph ? "on" : "off");
    return 0;
}

int panic_command() {
    // 'n' is handed over as the default answer, and only an explicit 'y' goes on to panic.
    if (ask_choice("Do you want to call panic() and end your game?", "yn", 'n') == 'y') panic("crash test.");
    return 0;
}

int polyself_command() {
    polymorph_hero(1);
    return 0;
}

namespace {

// The text window is 40 characters wide: a map listing shows the stretch of
// columns around the hero that fills it, from first (the listing's first
// column) to the map's last, each column taking per_column characters.
constexpr int listing_width = 40;

// Gives the half-open range x0 to x1. At one character per column 40 columns fit, so with the hero
// at column 30 of a wide enough map it is 10 to 50; at two characters 20 fit, and it is 20 to 40.
void listed_columns(int first, int per_column, int *x0, int *x1) {
    const int count = listing_width / per_column;
    int start = hero.x - count / 2;
    // Near the right edge the stretch slides left to stay full.
    if (start > map_columns - count) start = map_columns - count;
    // Done after the right-edge shift so that the left limit wins: a hero at column 5 with 40
    // columns would start at -15 and starts at first instead.
    if (start < first) start = first;
    *x0 = start;
    *x1 = start + count < map_columns ? start + count : map_columns;
}

}  // namespace

// Lists the seen_from byte of each square as two hex digits, with blanks where it is 0 and @@ for
// the hero whatever the byte holds.
int show_seen_vectors() {
    int x0, x1;
    listed_columns(1, 2, &x0, &x1);
    listing out;
    // Room for two characters in every column of the map and the terminating zero, which is more
    // than the listed stretch can need.
    char row[2 * map_columns + 1];
    for (int y = 0; y < map_rows; ++y) {
        char *p = row;
        for (int x = x0; x < x1; ++x) {
            uint8_t seen = level_cell(x, y).seen_from;
            // A size of 3 is two characters and the zero. snprintf returns 2, so p moves onto that
            // zero and the next column overwrites it; a byte never needs more than two hex digits.
            if (x == hero.x && y == hero.y) p += std::snprintf(p, 3, "@@");
            else if (seen) p += std::snprintf(p, 3, "%02x", seen);
            else p += std::snprintf(p, 3, "  ");
        }
        *p = 0;
        // Only the right end is cut. The blanks at the left have to stay, or the columns would no
        // longer line up from row to row.
        cut_trailing_blanks(row);
        out.put(row);
    }
    out.finish();
    return 0;
}

int show_vision_array() {
    listing out;
    char row[map_columns + 1];
    // The legend gives the value of each flag, because the digits below are the sums of the flags
    // set on a square.
    std::snprintf(row, sizeof row, "Flags: 0x%x could see, 0x%x in sight, 0x%x temp lit", sight_could_see,
                  sight_in_sight, sight_lit);
    out.put(row);
    out.put("");
    int x0, x1;
    listed_columns(1, 1, &x0, &x1);
    for (int y = 0; y < map_rows; ++y) {
        int n = 0;
        for (int x = x0; x < x1; ++x) {
            // Without a current sight table every square counts as having no bits, and the listing
            // shows only the hero.
            uint8_t bits = current_sight.rows ? current_sight.rows[y][x] : 0;
            // The hero's square is tested first and hides its own bits. Elsewhere a value of 3
            // prints as '3', and 0 as a blank.
            row[n++] = x == hero.x && y == hero.y ? '@' : bits ? static_cast<char>('0' + bits) : ' ';
        }
        row[n] = 0;
        cut_trailing_blanks(row);
        out.put(row);
    }
    out.finish();
    return 0;
}

int show_wall_modes() {
    listing out;
    char row[map_columns + 1];
    int x0, x1;
    // This listing can start at column 0, where the two above start at column 1.
    listed_columns(0, 1, &x0, &x1);
    for (int y = 0; y < map_rows; ++y) {
        int n = 0;
        for (int x = x0; x < x1; ++x) {
            // The tests run from special to general: the hero, then walls and secret doors with
            // their mode as a digit, then corridors. The '.' case leans on the numeric order of
            // the terrain codes, taking everything above terrain_corridor, with doors named
            // separately. What remains is 'x', so no row holds a blank to cut.
            const map_cell &cell = level_cell(x, y);
            char c;
            if (x == hero.x && y == hero.y) c = '@';
            else if (is_wall_type(cell.terrain) || cell.terrain == terrain_sdoor)
                c = static_cast<char>('0' + (cell.flags & wall_mode_mask));
            else if (cell.terrain == terrain_corridor) c = '#';
            else if (cell.terrain == terrain_door || cell.terrain > terrain_corridor) c = '.';
            else c = 'x';
            row[n++] = c;
        }
        row[n] = 0;
        out.put(row);
    }
    out.finish();
    return 0;
}

namespace {

// Starts at zero, so a fresh one can be added to at once.
struct memory_count {
    long count = 0, bytes = 0;
};

// The fixed record plus the extra lengths the object itself states; its contents are not included
// and are counted separately.
long object_bytes(const object *o) { return static_cast<long>(sizeof(object)) + o->data_length + o->name_length; }

long monster_bytes(const monster *m) {
    return static_cast<long>(sizeof(monster)) + m->name_length + m->extension_length;
}

// Adds what lies inside the chain's containers at every depth, but not the chain's own objects.
// For a sack holding a box with two gems, the box is counted here and the gems by the recursive
// call, which makes three.
void count_contents(const object *chain, memory_count &contained) {
    for (const object *o = chain; o; o = o->next) {
        if (!o->contents) continue;
        for (const object *inside = o->contents; inside; inside = inside->next) {
            ++contained.count;
            contained.bytes += object_bytes(inside);
        }
        count_contents(o->contents, contained);
    }
}

// Returns the totals of the chain's own objects only. Whatever is nested in them goes into
// contained, so nothing is counted twice.
memory_count count_chain(const object *chain, memory_count &contained) {
    memory_count total;
    for (const object *o = chain; o; o = o->next) {
        ++total.count;
        total.bytes += object_bytes(o);
    }
    count_contents(chain, contained);
    return total;
}

memory_count count_monster_inventories(const monster *chain, memory_count &contained) {
    memory_count total;
    for (const monster *m = chain; m; m = m->next) {
        memory_count one = count_chain(m->minvent, contained);
        total.count += one.count;
        total.bytes += one.bytes;
    }
    return total;
}

// Printing a row also adds it to sum, so each row must be put exactly once for the total to be
// right.
void put_count(const listing &out, const char *name, const memory_count &c, memory_count &sum) {
    char line[80];
    std::snprintf(line, sizeof line, "%-18s %4ld  %6ld", name, c.count, c.bytes);
    out.put(line);
    sum.count += c.count;
    sum.bytes += c.bytes;
}

}  // namespace

int show_memory_statistics() {
    listing out;
    char line[80];
    out.put("Current memory statistics:");
    out.put("");
    std::snprintf(line, sizeof line, "Objects, size %d", static_cast<int>(sizeof(object)));
    out.put(line);
    out.put("");
    out.put("                   count  bytes");
    // contained gathers the nested objects of all six chains below, which is why its own row has
    // to come after them.
    memory_count contained, sum;
    put_count(out, "invent", count_chain(invent, contained), sum);
    put_count(out, "fobj", count_chain(fobj, contained), sum);
    put_count(out, "buried", count_chain(buried_objects, contained), sum);
    put_count(out, "migrating obj", count_chain(migrating_objects, contained), sum);
    put_count(out, "minvent", count_monster_inventories(fmon, contained), sum);
    put_count(out, "migrating minvent", count_monster_inventories(migrating_monsters, contained), sum);
    put_count(out, "contained", contained, sum);
    out.put("------------------ -----  ------");
    // put_count needs somewhere to add, and a total must not be added to itself; both Total rows
    // use this throwaway.
    memory_count ignored;
    put_count(out, "Total", sum, ignored);
    out.put("");
    out.put("");
    std::snprintf(line, sizeof line, "Monsters, size %d", static_cast<int>(sizeof(monster)));
    out.put(line);
    out.put("");
    // Monster bytes leave out what the monsters carry, which is already in the minvent rows above.
    memory_count level_monsters, migrating, monster_sum;
    for (const monster *m = fmon; m; m = m->next) {
        ++level_monsters.count;
        level_monsters.bytes += monster_bytes(m);
    }
    for (const monster *m = migrating_monsters; m; m = m->next) {
        ++migrating.count;
        migrating.bytes += monster_bytes(m);
    }
    put_count(out, "fmon", level_monsters, monster_sum);
    put_count(out, "migrating", migrating, monster_sum);
    out.put("------------------ -----  ------");
    put_count(out, "Total", monster_sum, ignored);
    // Unlike the other listings, this one asks the port not to wait when it shows the window.
    out.finish(false);
    return 0;
}
