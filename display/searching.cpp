// Searching: the 's' command and the automatic search look at the eight
// squares around the hero for secret doors and corridors, hidden or
// disguised monsters and traps not yet seen.

#include "display/searching.h"

#include "core/attributes.h"
#include "core/map_geometry.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "combat/combat.h"
#include "monsters/monster.h"
#include "monsters/monster_turn.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"

namespace {

// Uncovers concealed things around the hero in two ways: by luck rolls on the neighbouring
// squares, and without a roll within radius 8. For the second way do_clear_area calls
// reveal_square or open_square on each square the hero could see, with a shared counter passed
// through the untyped argument. Both ways turn secret doors into doors through
// secret_door_to_door. A change that lets sight through must also reach the clear map through
// mark_sight_clear, because recompute_vision reads that map and does not derive it again from the
// terrain.
constexpr uint8_t door_state_bits = 0x1F;  // the door state; the bits above stay

// The bonus to finding: a searching artifact's enchantment and lenses, at most 5.
int search_bonus() {
    int bonus = 0;
    if (worn_weapon && worn_weapon->artifact && artifact_has_flag(worn_weapon, af::searching))
        bonus = worn_weapon->enchantment;
    if (worn_eyewear && worn_eyewear->kind == kind_lenses && !hero_blind()) bonus += 2;
    // The cap keeps the 7 - bonus given to the roll at 2 or more: a +4 weapon with lenses makes 6,
    // cut to 5. Nothing limits it from below, so a -3 weapon alone turns 7 into 10.
    return bonus > 5 ? 5 : bonus;
}

// Other hidden monsters fail this test and keep their hidden flag, even when a search notices
// them.
bool hides_and_can_stop(const monster *m) {
    return m->hidden && ((m->kind->flags1 & mf1::hides_under) || m->kind->mclass == mclass_sea);
}

}  // namespace

void secret_door_to_door(map_cell &cell) {
    uint8_t state = 0;
    if (!on_rogue_level()) {
        // The wall mode bits are masked out first, so that they cannot be read as part of a door
        // state.
        state = static_cast<uint8_t>(cell.flags & door_state_bits & ~wall_mode_mask);
        if (!(state & door_locked)) state |= door_closed;
    }
    cell.terrain = terrain_door;
    cell.flags = static_cast<uint8_t>((cell.flags & ~door_state_bits) | (state & door_state_bits));
}

void reveal_found_trap(level_trap *trap) {
    int shown = trap->kind;
    if (hero_hallucinating()) shown = 1 + rand_below(22);
    // Set before the square is drawn again, so that the drawing code already finds the trap seen.
    trap->seen = true;
    record_exercise(attr_wis, true);
    if (hero_blind())
        feel_square(trap->x, trap->y);
    else
        update_square(trap->x, trap->y);
    bool cleared = false;
    if (hero_hallucinating()) shown = 1 + rand_below(22);
    // When the square does not remember this trap's glyph, the trap is shown on an emptied map
    // with only the hero beside it; the full map comes back after the message.
    if (level_cell(trap->x, trap->y).remembered != trap_to_glyph(shown)) {
        clear_map_window();
        remember_trap(trap, true);
        show_glyph(hero.x, hero.y, hero_or_steed_glyph());
        cleared = true;
    }
    msg_you("find %s.", with_article_a(map_symbol_table[symbol_trap_base + shown].explanation));
    if (cleared) {
        active_port.show_window(map_window_id, true);
        redraw_map();
    }
}

// Gives 1 on every path. An automatic search neither feels squares nor looks for monsters. Finding
// a door, a passage or an ordinary trap lets the scan go on, but a newly noticed monster or a
// statue trap that passes the roll ends it, leaving the later squares unsearched.
int search_adjacent(int automatic) {
    const bool command = !automatic;
    if (hero_engulfed()) {
        if (command) show_message("What are you looking for?  The exit?");
        return 1;
    }
    const int bonus = search_bonus();
    for (int x = hero.x - 1; x <= hero.x + 1; ++x) {
        for (int y = hero.y - 1; y <= hero.y + 1; ++y) {
            if (!on_playable_map(x, y) || (x == hero.x && y == hero.y)) continue;
            if (hero_blind() && command) feel_square(x, y);
            map_cell &cell = level_cell(x, y);
            if (cell.terrain == terrain_sdoor) {
                // Any draw but zero misses, so a larger bonus helps by shrinking the range, from 7
                // down to 2 at best.
                if (luck_adjusted_random(7 - bonus)) continue;
                secret_door_to_door(cell);
                record_exercise(attr_wis, true);
                set_multi_count(0);
                if (hero_blind() && command)
                    feel_square(x, y);
                else
                    update_square(x, y);
                continue;
            }
            if (cell.terrain == terrain_scorr) {
                if (luck_adjusted_random(7 - bonus)) continue;
                cell.terrain = terrain_corridor;
                // The clear map still holds this square as blocking; without this call sight would
                // stop at the new corridor.
                mark_sight_clear(x, y);
                record_exercise(attr_wis, true);
                set_multi_count(0);
                update_square(x, y);
                continue;
            }
            monster *m = command ? unburied_monster_at(x, y) : nullptr;
            if (m) {
                bool found = false;
                if (m->disguise_type != disguise_none) {
                    reveal_mimic(m);
                    found = true;
                } else if (!hero_perceives_monster(m)) {
                    // Cleared before hero_perceives_monster is asked again below, since the answer
                    // may then differ and decides which message appears.
                    if (hides_and_can_stop(m)) m->hidden = false;
                    update_square(x, y);
                    found = true;
                }
                if (found) {
                    record_exercise(attr_wis, true);
                    if (!hero_perceives_monster(m)) {
                        // An unseen monster already marked here is no news: the scan moves to the
                        // next square, passing over the trap check, instead of ending on the same
                        // monster each time.
                        if (cell.remembered == glyph_invisible) continue;
                        msg_you_feel("an unseen monster!");
                        remember_unseen_monster(x, y);
                        return 1;
                    }
                    if (!sense_monster(m)) msg_you("find %s.", monster_a_name(m));
                    return 1;
                }
            }
            // A mark for an unseen monster is dropped once a commanded search finds nobody on the
            // square.
            if (command && !m && !hero_blind() && cell.remembered == glyph_invisible) {
                forget_object_at(x, y);
                update_square(x, y);
            }
            level_trap *trap = trap_at_spot(x, y);
            // The roll comes last, so it is made only for a trap still unseen. The search bonus
            // plays no part here.
            if (trap && !trap->seen && !luck_adjusted_random(8)) {
                set_multi_count(0);
                if (trap->kind == trap_statue) {
                    if (wake_statue_trap(trap, x, y, false)) record_exercise(attr_wis, true);
                    return 1;
                }
                reveal_found_trap(trap);
            }
        }
    }
    return 1;
}

int search_command() { return search_adjacent(0); }

namespace {

// A hidden passage becomes a corridor that no longer blocks sight.
void open_secret_corridor(map_cell &cell, int x, int y) {
    cell.terrain = terrain_corridor;
    mark_sight_clear(x, y);
}

// The trap is not yet seen and is not a statue trap: it becomes seen.
bool reveal_plain_trap(int x, int y) {
    level_trap *trap = trap_at_spot(x, y);
    // False means nothing changed, so callers count only traps that were newly shown.
    if (!trap || trap->seen || trap->kind == trap_statue) return false;
    trap->seen = true;
    update_square(x, y);
    return true;
}

// The first match settles the square, in the order door, passage, trap, monster, leftover mark. A
// square with a trap, even one already seen, therefore never gets to the monster step.
void reveal_square(int x, int y, void *arg) {
    int &count = *static_cast<int *>(arg);
    map_cell &cell = level_cell(x, y);
    if (cell.terrain == terrain_sdoor) {
        secret_door_to_door(cell);
        remember_dimmed_background(x, y, false);
        update_square(x, y);
        ++count;
        return;
    }
    if (cell.terrain == terrain_scorr) {
        open_secret_corridor(cell, x, y);
        remember_dimmed_background(x, y, false);
        update_square(x, y);
        ++count;
        return;
    }
    if (trap_at_spot(x, y)) {
        if (reveal_plain_trap(x, y)) ++count;
        return;
    }
    if (monster *m = unburied_monster_at(x, y)) {
        if (m->disguise_type != disguise_none) {
            reveal_mimic(m);
            ++count;
        } else if (hides_and_can_stop(m)) {
            m->hidden = false;
            update_square(x, y);
            ++count;
        }
        // Runs for any monster here, hidden or not: one the hero still cannot perceive is marked,
        // without adding to the count.
        if (!hero_perceives_monster(m) && cell.remembered != glyph_invisible) remember_unseen_monster(x, y);
        return;
    }
    if (cell.remembered == glyph_invisible) {
        forget_object_at(x, y);
        update_square(x, y);
        ++count;
    }
}

void open_square(int x, int y, void *arg) {
    int &count = *static_cast<int *>(arg);
    // Boxes do not end the work on the square: two locked boxes lying in a locked doorway count 3.
    for (object *o = object_piles[x][y]; o; o = o->nexthere) {
        if (is_box(o) && o->locked) {
            o->locked = false;
            ++count;
        }
    }
    map_cell &cell = level_cell(x, y);
    const uint8_t door = cell.flags & door_state_mask;
    if (cell.terrain == terrain_sdoor ||
        (cell.terrain == terrain_door && (door & (door_closed | door_locked)))) {
        // Must come before the trap test and the state changes below, which expect the flags in
        // their door form.
        if (cell.terrain == terrain_sdoor) secret_door_to_door(cell);
        if (cell.flags & door_trapped) {
            // A diagonal neighbour is at 1 + 1 = 2 and is caught in the blast; two squares away in
            // a straight line is 4 and gives only the message.
            if (squared_distance(hero.x, hero.y, x, y) > 2)
                show_message_once("You %s an explosion!",
                                  is_in_sight(x, y) ? "see" : gflags.sound ? "hear" : "feel the shock of");
            else
                booby_trap_blast("door", 0);
            wake_monsters_around(x, y, 121);
            // With every state bit gone no door is left, while the other branch leaves an open
            // one. Neither blocks sight, hence the mark_sight_clear that follows for both.
            cell.flags = static_cast<uint8_t>(cell.flags & ~(door_state_mask | door_trapped));
        } else {
            cell.flags = static_cast<uint8_t>((cell.flags & ~door_state_mask) | door_open);
        }
        mark_sight_clear(x, y);
        update_square(x, y);
        ++count;
        return;
    }
    if (cell.terrain == terrain_scorr) {
        open_secret_corridor(cell, x, y);
        update_square(x, y);
        ++count;
        return;
    }
    if (trap_at_spot(x, y)) {
        if (reveal_plain_trap(x, y)) ++count;
        return;
    }
    // Copies, because locate_drawbridge takes the coordinates by address and lower_drawbridge
    // needs whatever it leaves in them.
    int bx = x, by = y;
    if (locate_drawbridge(&bx, &by)) {
        lower_drawbridge(bx, by);
        ++count;
    }
}

}  // namespace

int reveal_hidden_nearby() {
    if (hero_engulfed()) return 0;
    int count = 0;
    // The disc narrows with row distance: 8 columns to each side on the hero's row, 2 on the
    // eighth row away. Pending sight changes are worked out before the loop, not during it, so a
    // passage opened on the way does not extend the same call.
    do_clear_area(hero.x, hero.y, 8, reveal_square, &count);
    return count;
}

int open_things_nearby() {
    if (hero_engulfed()) {
        monster *engulfer = hero.holder;
        if (engulfer && kind_has1(engulfer->kind, mf1::animal)) {
            if (!hero_blind())
                show_message("%s opens its mouth!", monster_the_name_cap(engulfer));
            else
                show_message("Its mouth opens!");
        }
        // Any engulfer lets the hero out, though only an animal gets a message. The -1 keeps this
        // case apart from 0, when nothing was opened.
        if (engulfer) expel_hero(engulfer, engulfer->kind, false);
        return -1;
    }
    int count = 0;
    do_clear_area(hero.x, hero.y, 8, open_square, &count);
    return count;
}
