// The listing of the dungeon structure, the level-teleport menu built from
// it, and the level named for a level teleport.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/flags.h"
#include "core/hero.h"
#include "core/window_port.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"

namespace {

// The branch into the dungeon named name (or "The " + name), compared
// ignoring case: the name is typed by the player.
branch_info *branch_into_named(const char *name) {
    if (!name || !*name) return nullptr;
    char with_article[64];
    std::snprintf(with_article, sizeof with_article, "The %s", name);
    // The second end is compared, the dungeon a branch leads to. The first match in list order
    // wins.
    for (branch_info *b = branches; b; b = b->next) {
        const char *there = dungeon_name(b->second.dungeon);
        if (strcasecmp(there, name) == 0 || strcasecmp(there, with_article) == 0) return b;
    }
    return nullptr;
}

// The dungeon and ledger ranges are tested before the flags are indexed, so a level outside them
// counts as unknown.
bool known_level(level_id level) {
    if (level.dungeon < 0 || level.dungeon >= dungeon_count) return false;
    int ledger = ledger_number(level);
    if (ledger < 0 || ledger >= ledger_flags_size) return false;
    // Both bits are masked and compared with the visited bit alone, so a level visited and then
    // forgotten does not pass.
    return (ledger_flags[ledger] & (ledger_visited | ledger_forgotten)) == ledger_visited;
}

// Holds in either order and only when both landmarks have a level. level_by_name uses it as the
// one exception to its rule that a special level must lie in the hero's dungeon.
bool medusa_valley_pair(int a, int b) {
    int medusa = dungeon_landmarks.medusa.dungeon, valley = dungeon_landmarks.valley.dungeon;
    if (!dungeon_landmarks.medusa.level || !dungeon_landmarks.valley.level) return false;
    return (a == medusa && b == valley) || (a == valley && b == medusa);
}

// What a menu item stands for.
struct overview_choice {
    int level, dungeon, depth;
};
constexpr int overview_choice_limit = 128;

// One target for both forms of the listing. In a menu, choices[i] belongs to the row with
// identifier i + 1.
struct overview_output {
    bool as_menu;
    int window;
    overview_choice choices[overview_choice_limit];
    int choice_count;
};

void write_heading(overview_output &out, const char *text) {
    if (out.as_menu) {
        // Identifier 0 marks a row that stands for no choice; show_dungeon_overview accepts
        // identifiers from 1 up.
        menu_id none = 0;
        active_port.menu_append_item(out.window, -1, &none, 0, 0, iflags.menu_headings, text, false);
    } else {
        active_port.write_text(out.window, 0, text);
    }
}

void write_choice(overview_output &out, const char *text, overview_choice choice) {
    if (!out.as_menu) {
        active_port.write_text(out.window, 0, text);
        return;
    }
    menu_id identifier = 0;
    char letter = 0;
    // Rows past the table's limit are still listed, but with identifier 0 and no letter.
    if (out.choice_count < overview_choice_limit) {
        int index = out.choice_count;
        out.choices[out.choice_count++] = choice;
        identifier = index + 1;
        // Indexes 0 to 25 give a to z, 26 to 51 give A to Z, and later rows have no letter.
        letter = index < 26 ? static_cast<char>('a' + index) : index < 52 ? static_cast<char>('A' + index - 26) : 0;
    }
    active_port.menu_append_item(out.window, -1, &identifier, letter, 0, 0, text, false);
}

// The branches whose first end lies in dungeon d, above the level bound
// and at most at the upper bound.
void write_branches(overview_output &out, int d, int lower, int upper) {
    char line[160];
    for (const branch_info *b = branches; b; b = b->next) {
        // The lower bound is excluded and the upper included, so calls with adjoining ranges list
        // no branch twice. With bounds 3 and 7 the levels 4 to 7 are taken.
        if (b->first.dungeon != d || b->first.level <= lower || b->first.level > upper) continue;
        int depth = level_depth(b->first);
        std::snprintf(line, sizeof line, "   %s to %s: %d", branch_kind_name(b->kind), dungeon_name(b->second.dungeon),
                      depth);
        write_choice(out, line, {b->first.level, b->first.dungeon, depth});
    }
}

}  // namespace

// Returns a depth, or 0 when the name is not found or its level may not be named yet. Special
// levels are tried first, then dungeons a branch leads to, then the words after " to ".
int level_by_name(const char *text) {
    if (!text) return 0;
    char name[128];
    // The suffix is cut off in place below, so the work is done on a copy of at most 127
    // characters.
    std::snprintf(name, sizeof name, "%s", text);
    const char *p = name;
    if (strncasecmp(p, "the ", 4) == 0) p += 4;
    size_t length = std::strlen(p);
    // For "the castle level" p starts at 4 and the rest has 12 characters, so the zero goes to
    // index 10 and leaves "castle". The length test keeps the index from falling before p.
    if (length >= 6 && strcasecmp(name + (p - name) + length - 6, " level") == 0)
        name[(p - name) + length - 6] = 0;
    if (strcasecmp(p, "gehennom") == 0 || strcasecmp(p, "hell") == 0)
        p = in_tower_dungeon(hero.level) ? " to Vlad's tower" : "valley";

    if (const special_level_info *special = find_special_level_by_name(p)) {
        int there = special->placed.dungeon;
        // A special level found by name settles the answer: if it is refused here or below, no
        // branch is tried.
        if (there != hero.level.dungeon && !medusa_valley_pair(hero.level.dungeon, there)) return 0;
        if (gflags.debug_mode || known_level(special->placed)) return level_depth(special->placed);
        return 0;
    }
    const branch_info *branch = branch_into_named(p);
    if (!branch) {
        const char *after = std::strstr(p, " to ");
        if (after) branch = branch_into_named(after + 4);
    }
    // A floating branch is not connected to anything yet.
    if (!branch || branch->first.dungeon < 0 || branch->first.dungeon >= dungeon_count) return 0;
    // Outside debug mode both ends of the branch must be known, not just the nearer one.
    if (!gflags.debug_mode && !(known_level(branch->first) && known_level(branch->second))) return 0;
    return level_depth(branch->first.dungeon == hero.level.dungeon ? branch->first : branch->second);
}

// Returns the depth picked from the menu, or 0 for the text listing or when nothing is picked. The
// two outputs are written only on a pick and may be null.
int show_dungeon_overview(bool as_menu, int *out_dungeon, int *out_level) {
    // The object outlives the call, so the mode, count and window are set anew each time; choices
    // left from an earlier call lie beyond the count.
    static overview_output out;
    out.as_menu = as_menu;
    out.choice_count = 0;
    out.window = active_port.open_window(as_menu ? window_type_menu : window_type_text);
    if (as_menu) active_port.menu_reset(out.window);
    char line[160];

    for (int d = 0; d < dungeon_count; ++d) {
        const dungeon_info &dungeon = dungeons[d];
        // A dungeon starting at depth 5 with 8 levels ends at 5 + 8 - 1 = 12.
        int first = dungeon.depth_start, last = dungeon.depth_start + dungeon.level_count - 1;
        if (dungeon.level_count == 1)
            std::snprintf(line, sizeof line, "%s: level %d", dungeon.name, first);
        else
            std::snprintf(line, sizeof line, "%s: levels %d to %d", dungeon.name, first, last);
        // Only an entry other than the first level is mentioned. With a start at depth 10, 4
        // levels and entry level 3, the text says 12.
        if (dungeon.entry_level != 1) {
            size_t used = std::strlen(line);
            if (dungeon.entry_level == dungeon.level_count)
                std::snprintf(line + used, sizeof line - used, ", entrance from below");
            else
                std::snprintf(line + used, sizeof line - used, ", entrance on %d",
                              dungeon.depth_start + dungeon.entry_level - 1);
        }
        write_heading(out, line);

        // Holds the level of the last special level listed. The branches up to the next one are
        // written before it, which gives a listing by level as long as special_levels runs
        // downwards within each dungeon.
        int previous = 0;
        for (const special_level_info *s = special_levels; s; s = s->next) {
            if (s->placed.dungeon != d) continue;
            write_branches(out, d, previous, s->placed.level);
            previous = s->placed.level;
            int depth = level_depth(s->placed);
            std::snprintf(line, sizeof line, "   %s: %d", s->name, depth);
            if (dungeon_landmarks.castle.level && same_level(s->placed, dungeon_landmarks.castle)) {
                size_t used = std::strlen(line);
                std::snprintf(line + used, sizeof line - used, " (tune %s)", level_tune);
            }
            overview_choice choice = {s->placed.level, d, depth};
            // The treasury's levels are reached by their depth from the main dungeon.
            if (dungeon_landmarks.knox.level && d == dungeon_landmarks.knox.dungeon) choice = {depth, 0, depth};
            write_choice(out, line, choice);
        }
        // Takes the branches below the last special level, or all of the dungeon's when it has
        // none.
        write_branches(out, d, previous, max_levels_per_dungeon);
    }

    if (!as_menu) {
        bool floating_heading = false;
        for (const branch_info *b = branches; b; b = b->next) {
            // A first end in dungeon number dungeon_count, one past the last, marks a floating
            // branch. The loop over the dungeons cannot reach it, and it offers no destination for
            // the menu.
            if (b->first.dungeon != dungeon_count) continue;
            if (!floating_heading) {
                write_heading(out, "Floating branches");
                floating_heading = true;
            }
            std::snprintf(line, sizeof line, "   %s to %s", branch_kind_name(b->kind), dungeon_name(b->second.dungeon));
            write_heading(out, line);
        }
        if (is_invocation_level(hero.level)) {
            std::snprintf(line, sizeof line, "Invocation position @ (%d,%d), hero @ (%d,%d)", invocation_position.x,
                          invocation_position.y, hero.x, hero.y);
            write_heading(out, line);
        }
        if (on_earth_level() || on_water_level() || on_fire_level() || on_air_level()) {
            const level_trap *portal = nullptr;
            for (const level_trap *t = current_level.traps; t && !portal; t = t->next)
                if (t->kind == trap_magic_portal) portal = t;
            if (portal)
                std::snprintf(line, sizeof line, "Portal @ (%d,%d), hero @ (%d,%d)", portal->x, portal->y, hero.x,
                              hero.y);
            else
                std::snprintf(line, sizeof line, "No portal found.");
            write_heading(out, line);
        }
        active_port.show_window(out.window, true);
        active_port.close_window(out.window);
        return 0;
    }

    active_port.menu_finish(out.window, "Level teleport to where:");
    menu_pick *picks = nullptr;
    int picked = active_port.menu_run_pager(out.window, 1, &picks);
    active_port.close_window(out.window);
    int depth = 0;
    // The identifier is checked against the choices made in this call before it becomes an index,
    // so a row with identifier 0 yields depth 0.
    if (picked > 0 && picks && picks[0].identifier >= 1 && picks[0].identifier <= out.choice_count) {
        const overview_choice &choice = out.choices[picks[0].identifier - 1];
        if (out_dungeon) *out_dungeon = choice.dungeon;
        if (out_level) *out_level = choice.level;
        depth = choice.depth;
    }
    std::free(picks);
    return depth;
}
