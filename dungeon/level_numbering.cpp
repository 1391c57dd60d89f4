// Level numbering and the small services of the dungeon structure: depths
// and ledger numbers, lookups of special levels, branches and dungeons, the
// tests of a level (where it lies, whether it may be dug through or risen
// out of), where a depth lies, and where the hero arrives on a level.

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/window_port.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "storage/game_end.h"

namespace {

// Level numbers travel as signed bytes, so a dungeon number can be negative or past the table; the
// functions here that index dungeons with a level's number test it first. While dungeon_count is 0
// every number fails and they fall back to their defaults.
bool valid_dungeon(int dungeon) { return dungeon >= 0 && dungeon < dungeon_count; }

// The structure is there: landmark dungeon numbers mean something.
bool structure_built() { return dungeon_count > 0; }

// Level numbers count from 1, so a landmark whose level is 0 has no place in this game. Without
// this test a level_id with level 0 could match it by accident.
bool placed(level_id landmark) { return landmark.level != 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Numbering.

int level_depth(level_id level) {
    // Without the structure every level counts from depth 1.
    int start = valid_dungeon(level.dungeon) ? dungeons[level.dungeon].depth_start : 1;
    // The first level lies at the starting depth itself, hence the minus 1: with depth_start 5,
    // level 3 is at depth 7.
    return start + level.level - 1;
}

// Ledger numbers run through the levels of all dungeons in one sequence. ledger_start is the
// number just before the dungeon's first level, so start 10 and level 1 give 11. Outside the table
// the ledger number is simply the level number.
int ledger_number(level_id level) {
    int start = valid_dungeon(level.dungeon) ? dungeons[level.dungeon].ledger_start : 0;
    return start + level.level;
}

// The highest ledger number, read off the last table entry alone; this needs the dungeons' ledger
// ranges to rise with the dungeon number.
int ledger_count() {
    if (!structure_built()) return 0;
    const dungeon_info &last = dungeons[dungeon_count - 1];
    return last.ledger_start + last.level_count;
}

int dungeon_level_total(level_id level) {
    return valid_dungeon(level.dungeon) ? dungeons[level.dungeon].level_count : 0;
}

// The inverse of ledger_number. A range excludes its start and includes its end: with ledger_start
// 10 and 5 levels, 11 to 15 belong to the dungeon and 10 does not. A number in no range ends in
// panic, and nothing is returned after it, so callers must pass a ledger number that exists.
int ledger_to_dnum(int ledger) {
    for (int d = 0; d < dungeon_count; ++d)
        if (ledger > dungeons[d].ledger_start && ledger <= dungeons[d].ledger_start + dungeons[d].level_count)
            return d;
    panic("level number out of range [ledger_to_dnum(%d)]", ledger);
}

int ledger_to_level_number(int ledger) { return ledger - dungeons[ledger_to_dnum(ledger)].ledger_start; }

// Compares depths and not level numbers, because dungeons start at different depths: level 2 of a
// dungeon starting at depth 20 lies at 21, deeper than level 15 of one starting at 1. The result
// is 0 when no dungeon has been entered.
int max_depth_visited(bool leave_out_quest) {
    int deepest = 0;
    for (int d = 0; d < dungeon_count; ++d) {
        if (!dungeons[d].deepest_reached) continue;
        if (leave_out_quest && std::strcmp(dungeons[d].name, "The Quest") == 0) continue;
        int depth = level_depth({static_cast<int8_t>(d), dungeons[d].deepest_reached});
        if (depth > deepest) deepest = depth;
    }
    return deepest;
}

// ---------------------------------------------------------------------------
// Lookup.

special_level_info *find_special_level(level_id level) {
    for (special_level_info *s = special_levels; s; s = s->next)
        if (same_level(s->placed, level)) return s;
    return nullptr;
}

// Case is ignored here, while dungeon_number_by_name compares exactly. A null name finds nothing.
special_level_info *find_special_level_by_name(const char *name) {
    if (!name) return nullptr;
    for (special_level_info *s = special_levels; s; s = s->next)
        if (strcasecmp(s->name, name) == 0) return s;
    return nullptr;
}

int dungeon_number_by_name(const char *name) {
    if (!name) return -1;
    for (int d = 0; d < dungeon_count; ++d)
        if (std::strcmp(dungeons[d].name, name) == 0) return d;
    return -1;
}

// An unknown number gives an empty string and not null, so find_branch can compare the result
// without a test.
const char *dungeon_name(int dungeon) { return valid_dungeon(dungeon) ? dungeons[dungeon].name : ""; }

char dungeon_bones_letter(int dungeon) { return valid_dungeon(dungeon) ? dungeons[dungeon].bones_letter : 'D'; }

// Either end matches, so the branch is found both from the level it leaves and from the level it
// leads to. If several branches touch the level, the first on the list is returned.
branch_info *find_level_branch(level_id level) {
    for (branch_info *b = branches; b; b = b->next)
        if (same_level(b->first, level) || same_level(b->second, level)) return b;
    return nullptr;
}

// Looks for a branch by the name of the dungeon at its far end, with or without "The ". Both ends
// come back packed in one number, the near ledger number times 256 plus the far one: 5 and 30 give
// 1310. Taking them apart again works only while ledger numbers stay below 256. No match gives -1.
int find_branch(const char *name) {
    if (!name) return -1;
    char with_article[40];
    std::snprintf(with_article, sizeof with_article, "The %s", name);
    for (const branch_info *b = branches; b; b = b->next) {
        const char *there = dungeon_name(b->second.dungeon);
        // A typed name: case does not matter.
        if (strcasecmp(there, name) == 0 || strcasecmp(there, with_article) == 0)
            return ledger_number(b->first) * 256 + ledger_number(b->second);
    }
    return -1;
}

// Never returns null: an unknown name and a dungeon that no branch leads into both end in panic.
// at_dungeon_entrance relies on this when it follows the result directly.
branch_info *dgn_entrance(const char *name) {
    int dungeon = dungeon_number_by_name(name);
    // A null name also arrives here, since the lookup answers it with -1, so the message needs a
    // substitute for it.
    if (dungeon < 0) panic("Couldn't resolve dungeon number for name \"%s\".", name ? name : "");
    for (branch_info *b = branches; b; b = b->next)
        if (b->second.dungeon == dungeon) return b;
    panic("dgn_entrance: can't find entrance to %s", name);
}

// The entrance is the branch's first end, the level in the parent dungeon, and not the level
// reached behind it.
bool at_dungeon_entrance(const char *name) { return same_level(hero.level, dgn_entrance(name)->first); }

// ---------------------------------------------------------------------------
// Tests of a level.

bool in_quest_dungeon(level_id level) {
    // Dungeon 0 is the main one: a description without the quest leaves the
    // quest's number 0, which no level of the main dungeon may match.
    return structure_built() && dungeon_landmarks.quest_dungeon && level.dungeon == dungeon_landmarks.quest_dungeon;
}
bool in_mines_branch(level_id level) { return structure_built() && level.dungeon == dungeon_landmarks.mines_dungeon; }
bool in_tower_dungeon(level_id level) { return structure_built() && level.dungeon == dungeon_landmarks.tower_dungeon; }

bool on_tower_levels(level_id level) {
    const dungeon_landmark_set &m = dungeon_landmarks;
    // A level numbered 0 is refused before the comparisons, since it could otherwise equal a tower
    // landmark that was never placed.
    return placed(level) && (same_level(level, m.wizard1) || same_level(level, m.wizard2) || same_level(level, m.wizard3));
}

bool in_hellish_dungeon(level_id level) {
    return valid_dungeon(level.dungeon) && (dungeons[level.dungeon].flags & dungeon_flag_hellish);
}

bool is_bottom_level(level_id level) {
    return valid_dungeon(level.dungeon) && level.level == dungeons[level.dungeon].level_count;
}

// The level just above the bottom of a hellish dungeon: number 19 of 20. in_hellish_dungeon has
// already refused numbers outside the table, so the index needs no test of its own.
bool is_invocation_level(level_id level) {
    return in_hellish_dungeon(level) && level.level == dungeons[level.dungeon].level_count - 1;
}

bool dig_down_allowed(level_id level) {
    // The hard floor is read from the loaded level and not looked up for the argument, so the
    // answer holds for the level the hero is on.
    if (current_level.level_flags.features & level_hard_floor) return false;
    return !is_bottom_level(level) && !is_invocation_level(level);
}

// The castle lets things fall through even when dig_down_allowed refuses it, be it for a hard
// floor or for being the last level.
bool fall_through_allowed(level_id level) {
    return dig_down_allowed(level) || (placed(dungeon_landmarks.castle) && same_level(level, dungeon_landmarks.castle));
}

bool in_endgame_dungeon(level_id level) {
    return placed(dungeon_landmarks.astral) && level.dungeon == dungeon_landmarks.astral.dungeon;
}

bool in_endgame() { return in_endgame_dungeon(hero.level); }

// The tower's outline is the exclusion rectangle of the area for arrivals from above, edges
// included. It belongs to the loaded level, so that area must be set before this is asked.
bool inside_tower(int x, int y, level_id level) {
    if (!on_tower_levels(level)) return false;
    const arrival_area &area = arrival_from_above;
    if (!area.exclude_lx && !area.exclude_hx) {
        impossible("No boundary for Wizard's Tower?");
        return false;
    }
    return x >= area.exclude_lx && x <= area.exclude_hx && y >= area.exclude_ly && y <= area.exclude_hy;
}

// The refusals come first, since they hold at any level number: the endgame, the dovarod dungeon
// and the inside of the tower on its wizard1 level.
bool rise_up_allowed(int x, int y, level_id level) {
    if (in_endgame_dungeon(level)) return false;
    if (structure_built() && level.dungeon == dungeon_landmarks.dovarod_dungeon) return false;
    if (placed(dungeon_landmarks.wizard1) && same_level(level, dungeon_landmarks.wizard1) && inside_tower(x, y, level))
        return false;
    // Below level 1 there is a level above in the same dungeon, so only level 1 needs the tests
    // that follow.
    if (level.level > 1) return true;
    if (!valid_dungeon(level.dungeon)) return false;
    // From level 1 the way up leads out of the dungeon. It must be entered at its level 1, must
    // not hold ledger number 1, which has nothing above it, and the loaded level needs branch
    // stairs that go up.
    return dungeons[level.dungeon].entry_level == 1 && ledger_number(level) != 1 && branch_stairs.x != 0 &&
           branch_stairs.up;
}

// The landmark tests of the hero's level.
bool on_water_level() { return placed(dungeon_landmarks.water) && same_level(hero.level, dungeon_landmarks.water); }
bool on_fire_level() { return placed(dungeon_landmarks.fire) && same_level(hero.level, dungeon_landmarks.fire); }
bool on_earth_level() { return placed(dungeon_landmarks.earth) && same_level(hero.level, dungeon_landmarks.earth); }
bool on_air_level() { return placed(dungeon_landmarks.air) && same_level(hero.level, dungeon_landmarks.air); }
bool on_astral_level() { return placed(dungeon_landmarks.astral) && same_level(hero.level, dungeon_landmarks.astral); }
bool on_rogue_level() { return placed(dungeon_landmarks.rogue) && same_level(hero.level, dungeon_landmarks.rogue); }

// ---------------------------------------------------------------------------
// Difficulty, alignment and where a depth lies.

int generation_difficulty() {
    // In the endgame the level's own depth is not used: a sanctum at depth 50 and experience level
    // 15 give 50 + 7 = 57.
    if (in_endgame()) return level_depth(dungeon_landmarks.sanctum) + hero.experience_level / 2;
    // With the Amulet the deepest depth visited counts, the quest included, so climbing does not
    // make generation easier.
    if (hero.carried_specials & carry_amulet) return max_depth_visited(false);
    return level_depth(hero.level);
}

// Asks the special level, then the dungeon, then chance, rolling anew for each. With percent 75
// and both aligned, the level decides 75% of the time, the dungeon 18.75%, and an even choice of
// three the rest. A source without alignment is passed over without a roll.
int induced_alignment(int percent) {
    const special_level_info *special = find_special_level(hero.level);
    if (special && (special->flags & dungeon_alignment_mask) && rand_below(100) < percent)
        return (special->flags & dungeon_alignment_mask) >> dungeon_alignment_shift;
    if (valid_dungeon(hero.level.dungeon)) {
        int mask = (dungeons[hero.level.dungeon].flags & dungeon_alignment_mask) >> dungeon_alignment_shift;
        if (mask && rand_below(100) < percent) return mask;
    }
    static const int choices[3] = {alignment_mask_chaotic, alignment_mask_neutral, alignment_mask_lawful};
    return choices[rand_below(3)];
}

// Moves by a random 1 to |offset| levels: from level 5, offset 3 gives 6 to 8 and offset -3 gives
// 2 to 4, before clamping to the dungeon.
void level_at_offset(level_id *out, level_id from, int offset) {
    int level = from.level;
    // A die of no faces cannot be rolled: an offset of 0 keeps the level
    // (and draws nothing) instead of dividing by zero.
    if (offset > 0)
        level += roll_die(offset);
    else if (offset < 0)
        level -= roll_die(-offset);
    int bottom = dungeon_level_total(from);
    if (level > bottom) level = bottom;
    // This clamp must come last: outside the table the total is 0, and the clamp before it would
    // leave level 0.
    if (level < 1) level = 1;
    out->dungeon = from.dungeon;
    out->level = static_cast<int8_t>(level);
}

// Turns a depth into a level, starting from the hero's dungeon. A depth below its last level gives
// that last level; one above its start is sought in the parents. In a dungeon starting at depth 5
// whose parent starts at 1, depth 3 gives level 3 of the parent.
void get_level(level_id *out, int depth) {
    int d = hero.level.dungeon;
    if (!valid_dungeon(d)) {
        *out = hero.level;
        return;
    }
    // No level lies at depth 0 or above, so the hero's own level is the answer.
    if (depth <= 0) {
        out->dungeon = static_cast<int8_t>(d);
        out->level = hero.level.level;
        return;
    }
    // The dungeon's last depth: start 5 with 8 levels ends at 12, so 13 and deeper give level 8.
    if (depth > dungeons[d].depth_start + dungeons[d].level_count - 1) {
        out->dungeon = static_cast<int8_t>(d);
        out->level = dungeons[d].level_count;
        return;
    }
    // Up the tree until the dungeon reaches the depth; every step goes to a
    // parent, so the walk ends within the dungeon count.
    for (int steps = 0; depth < dungeons[d].depth_start; ++steps) {
        const branch_info *into = nullptr;
        for (const branch_info *b = branches; b && !into; b = b->next)
            if (b->second.dungeon == d) into = b;
        // The step limit turns branches that lead round in a circle into a panic instead of an
        // endless loop.
        if (!into || !valid_dungeon(into->first.dungeon) || steps > dungeon_count)
            panic("get_level: can't find parent dungeon");
        d = into->first.dungeon;
    }
    out->dungeon = static_cast<int8_t>(d);
    // level_depth solved for the level: depth 10 in a dungeon starting at 5 is level 6.
    out->level = static_cast<int8_t>(depth - dungeons[d].depth_start + 1);
}

// The dungeon comes from the valley landmark, whereas in_endgame_dungeon goes by the astral one.
level_id first_endgame_level() {
    return {dungeon_landmarks.valley.dungeon, 1};
}

void go_to_first_endgame_level(bool at_stairs, bool falling) {
    goto_level(first_endgame_level(), at_stairs, falling, false);
}

// ---------------------------------------------------------------------------
// Where the hero arrives.

void put_hero_at(int x, int y) {
    hero.x = static_cast<int8_t>(x);
    hero.y = static_cast<int8_t>(y);
    // A window port may leave this hook unset.
    if (active_port.keep_in_view) active_port.keep_in_view(x, y);
    // A steed shares its rider's square, so its coordinates must move together with the hero's.
    if (hero.steed) {
        hero.steed->x = static_cast<uint8_t>(x);
        hero.steed->y = static_cast<uint8_t>(y);
    }
}

// Column 0 marks a stairway the level does not have; the hero then arrives by the rule of
// u_on_sstairs.
void put_hero_on_up_stairs() {
    if (up_stairs.x)
        put_hero_at(up_stairs.x, up_stairs.y);
    else
        u_on_sstairs();
}

void put_hero_on_down_stairs() {
    if (down_stairs.x)
        put_hero_at(down_stairs.x, down_stairs.y);
    else
        u_on_sstairs();
}

// Without branch stairs the hero lands on a random room or corridor square that holds no unburied
// monster. After 501 failed draws the game panics, so a normal return means the hero was placed.
void u_on_sstairs() {
    if (branch_stairs.x) {
        put_hero_at(branch_stairs.x, branch_stairs.y);
        return;
    }
    for (int tries = 0; tries < 501; ++tries) {
        // Columns are drawn from 1 to 79 and rows from 0 to 20; column 0 is left out because it
        // stands for no position.
        int x = roll_die(79);
        int y = rand_below(21);
        int8_t terrain = level_cell(x, y).terrain;
        if ((terrain == terrain_room || terrain == terrain_corridor) && !unburied_monster_at(x, y)) {
            put_hero_at(x, y);
            return;
        }
    }
    panic("u_on_sstairs: could not relocate player!");
}

bool is_stair_square(int x, int y) {
    // An absent stairway has column 0; the first test keeps it from matching a question about that
    // column.
    auto at = [x, y](const stairway &s) { return s.x && s.x == x && s.y == y; };
    return at(up_stairs) || at(down_stairs) || at(up_ladder) || at(down_ladder) || at(branch_stairs);
}

namespace {

bool on_branch_stairs() { return branch_stairs.x && hero.x == branch_stairs.x && hero.y == branch_stairs.y; }

}  // namespace

void descend_one_level(bool at_stairs) {
    // Branch stairs carry their own destination, which may lie in another dungeon. Any other way
    // down leads to the next number in the same dungeon.
    if (at_stairs && on_branch_stairs()) {
        goto_level(branch_stairs.destination, at_stairs, false, false);
        return;
    }
    level_id next = {hero.level.dungeon, static_cast<int8_t>(hero.level.level + 1)};
    // Going down without stairs counts as falling, hence !at_stairs for the third argument.
    goto_level(next, at_stairs, !at_stairs, false);
}

// The game ends here only from the branch stairs of level 1 in dungeon 0 without the Amulet; with
// it, the same stairs lead on to their destination. Unlike a descent, a rise is never passed on as
// a fall.
void ascend_one_level(bool at_stairs) {
    if (at_stairs && on_branch_stairs()) {
        // The way out of the dungeon: level 1 of the main dungeon without the Amulet.
        if (hero.level.dungeon == 0 && hero.level.level == 1 && !(hero.carried_specials & carry_amulet))
            end_game(cause_escaped);
        else
            goto_level(branch_stairs.destination, at_stairs, false, false);
        return;
    }
    level_id previous = {hero.level.dungeon, static_cast<int8_t>(hero.level.level - 1)};
    goto_level(previous, at_stairs, false, false);
}
