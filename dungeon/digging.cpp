// Digging: applying a pick or an axe, the digging occupation with its effort
// and the targets that give way (rock, walls, doors, trees, statues,
// boulders), the cave-ins of the earth level, the town watch's warning,
// tunnelling monsters and the digging beam. What a finished dig down makes
// is in dungeon/holes.cpp. The dig in progress is shared with the hero's
// chewing through rock.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/timeouts.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/searching.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "magic/rays.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "objects/worn_items.h"

// Holds the one dig in progress, which ties the digging commands to the work done turn by turn.
// Applying a tool picks a direction, records the square and level here and starts dig_turn as the
// occupation; each call then adds effort until something gives way or the dig is stopped. A later
// application to the same square finds the effort still here and resumes. The watch's warning is
// remembered in the same record, while monsters that tunnel and the digging beam change the map
// directly without any effort count.
dig_state dig_context = {};
bool dig_message_given = false;

void clear_dig_context() {
    dig_context = dig_state{};
    dig_message_given = false;
}

namespace {

// Stored in dig_context.level to mark a dig as finished: it does not match the hero's level, so
// neither dig_turn nor a new application resumes it.
constexpr level_id no_dig_level = {0, -1};

// Rows are indexed by the dig_target_ values, so their order must follow those constants. The
// assertion below catches a wrong number of rows but not a wrong order.
struct dig_target_row {
    const char *word;
    const char *doing;
};
// target            word        occupation text
constexpr dig_target_row dig_targets[] = {
    {"",        "swinging"},
    {"rock",    "digging"},
    {"statue",  "chipping the statue"},
    {"boulder", "hitting the boulder"},
    {"door",    "chopping at the door"},
    {"tree",    "cutting the tree"},
};
static_assert(sizeof dig_targets / sizeof dig_targets[0] == dig_target_tree + 1);

bool has_digging_skill(const object *o, int skill) {
    if (!o || (o->object_class != weapon_class && o->object_class != tool_class)) return false;
    return object_kinds[o->kind].skill == skill;
}

// A landmark with a negative dungeon number matches no level, whatever the hero's position.
bool on_level(level_id id) { return id.dungeon >= 0 && hero.level == id; }

bool arboreal_level() { return current_level.level_flags.layout & level_arboreal; }
bool maze_level() { return current_level.level_flags.features & level_is_maze; }
bool cavernous_level() { return current_level.level_flags.layout & level_cavernous; }

bool nondiggable(const map_cell &c) { return c.flags & wall_nondiggable; }

// Stone that an arboreal level shows as trees counts as a tree.
bool tree_square(int x, int y) {
    const map_cell &c = level_cell(x, y);
    return c.terrain == terrain_tree || (arboreal_level() && c.terrain == terrain_stone);
}

bool shut_door(const map_cell &c) {
    return c.terrain == terrain_door && (c.flags & (door_closed | door_locked));
}

// The wall or tree that a dig or a tunneller opens becomes floor, corridor or
// an empty doorway by the kind of level.
void open_wall(map_cell &c, int x, int y) {
    // The flags are overwritten whole, lighting bits included, so callers save cell_lit and
    // cell_waslit first and put them back afterwards. The maze test comes first and wins on a
    // level that is also cavernous.
    if (maze_level()) {
        c.terrain = terrain_room;
        c.flags = 0;
    } else if (cavernous_level() && !inside_town(x, y)) {
        c.terrain = terrain_corridor;
        c.flags = 0;
    } else {
        c.terrain = terrain_door;
        c.flags = door_none;
    }
}

// A blind hero learns the square by touch, a sighted one by looking.
void redisplay(int x, int y) {
    if (hero_blind()) feel_square(x, y);
    else update_square(x, y);
}

// The earth level's cave: one square of a ring around the hero.
void make_cave_square(int x, int y, int ring, bool was_lit, bool collapse) {
    if (!on_playable_map(x, y)) return;
    map_cell &c = level_cell(x, y);
    if (collapse) {
        // A collapse fills only open squares: what is already rock or wall stays as it is, and a
        // square with a trap is left open so that the trap is not buried.
        if (c.terrain < terrain_pool || trap_at_spot(x, y)) return;
        monster *m = unburied_monster_at(x, y);
        // The square is about to turn to stone, so its monster is moved elsewhere first unless it
        // can live inside walls.
        if (m && !kind_has1(m->kind, mf1::passes_walls)) rloc(m, false);
    } else if (c.terrain == terrain_room) {
        return;
    }
    mark_sight_clear(x, y);
    c.seen_from = 0;
    // The remaining bits describe the old terrain, such as a door's state, and would be misread on
    // the new one.
    c.flags = static_cast<uint8_t>(c.flags & (cell_lit | cell_waslit));
    if (ring <= 2) {
        if (collapse) c.flags &= static_cast<uint8_t>(~cell_lit);
        else c.flags |= cell_lit;
    }
    if (was_lit) {
        if (collapse) c.flags &= static_cast<uint8_t>(~cell_waslit);
        else c.flags |= cell_waslit;
    }
    // The hero sees the cave's squares at once, before vision is recomputed.
    if (current_sight.rows)
        current_sight.rows[y][x] = ring <= 2 ? sight_in_sight | sight_could_see : sight_could_see;
    if (ring >= 3) impossible("mkcavepos called with dist %d", ring);
    c.terrain = collapse ? terrain_stone : terrain_room;
    redisplay(x, y);
}

}  // namespace

bool is_pick(const object *o) { return has_digging_skill(o, skill_pick_axe); }
bool is_axe(const object *o) { return has_digging_skill(o, skill_axe); }

const char *dig_target_word(int target) {
    return target >= 0 && target <= dig_target_tree ? dig_targets[target].word : "";
}

// Tests run from what lies on the square to the terrain beneath, so a pick works on a statue or
// boulder before the door or rock under it. Shut doors yield to either tool, trees only to an axe
// and rock only to a pick. On an arboreal level plain stone has already been taken as a tree, and
// among the other solid squares only walls count as rock.
int dig_target_kind(const object *tool, int x, int y) {
    bool pick = is_pick(tool);
    if (pick && object_of_kind_at(kind_statue, x, y)) return dig_target_statue;
    if (pick && object_of_kind_at(kind_boulder, x, y)) return dig_target_boulder;
    const map_cell &c = level_cell(x, y);
    if (shut_door(c)) return dig_target_door;
    if (tree_square(x, y)) return pick ? dig_target_undiggable : dig_target_tree;
    if (pick && c.terrain < terrain_pool && (!arboreal_level() || is_wall_type(c.terrain))) return dig_target_rock;
    return dig_target_undiggable;
}

// Decides whether the floor at a square can be dug down. A null digger means that an object does
// it, which lets thrones and most altars pass but refuses squares with a trap, water or lava.
// Digging by hand calls this again on each turn, so a boulder that arrives midway stops the work.
bool check_dig_spot(monster *digger, bool verbose, int x, int y) {
    bool by_object = !digger;
    const char *verb = digger == &hero_monster && is_axe(hero_wielded_weapon()) ? "chop" : "dig in";
    const map_cell &c = level_cell(x, y);
    level_trap *trap = trap_at_spot(x, y);
    if (c.terrain == terrain_stairs || c.terrain == terrain_ladder) {
        if (verbose) {
            if (c.terrain == terrain_ladder) msg_the("ladder resists your effort.");
            else msg_the("stairs are too hard to %s.", verb);
        }
        return false;
    }
    if (c.terrain == terrain_throne && !by_object) {
        if (verbose) msg_the("throne is too hard to break apart.");
        return false;
    }
    if (c.terrain == terrain_altar &&
        (!by_object || on_level(dungeon_landmarks.astral) || on_level(dungeon_landmarks.sanctum))) {
        if (verbose) msg_the("altar is too hard to break apart.");
        return false;
    }
    if (on_level(dungeon_landmarks.air)) {
        if (verbose) msg_you("cannot %s thin air.", verb);
        return false;
    }
    if (on_level(dungeon_landmarks.water)) {
        if (verbose) msg_the("water splashes and subsides.");
        return false;
    }
    // A secret door is exempt from the undiggable test. On a level that allows no holes, any trap
    // here makes the floor too hard; a magic portal does so on every level.
    if ((c.terrain != terrain_sdoor && nondiggable(c) && c.terrain < terrain_pool) ||
        (trap && (trap->kind == trap_magic_portal || !dig_down_allowed(hero.level)))) {
        if (verbose) msg_the("%s here is too hard to %s.", surface_word(x, y), verb);
        return false;
    }
    if (object_of_kind_at(kind_boulder, x, y)) {
        if (verbose) msg_there("isn't enough room to %s here.", verb);
        return false;
    }
    if (by_object && (trap || is_water_square(x, y) || is_lava_square(x, y))) return false;
    return true;
}

bool digging_in_progress(int *x, int *y) {
    // The stored square outlives the occupation, so the occupation itself is what tells whether
    // digging is going on. Either pointer may be null when the caller needs only the answer.
    if (current_occupation != dig_turn) return false;
    if (x) *x = dig_context.x;
    if (y) *y = dig_context.y;
    return true;
}

// Returns whether the action used the hero's turn. Changing to the tool costs the turn by itself,
// so giving up at the web or at the direction prompt afterwards still returns 1 if it was wielded
// just now, and 0 if it was in hand before.
int apply_digging_tool(object *tool) {
    bool wielded_now = false;
    if (tool != worn_weapon) {
        if (!wield_tool(tool, "swing")) return 0;
        wielded_now = true;
    }
    bool pick = is_pick(tool);
    const char *verb = pick ? "dig" : "chop";
    if (hero.trap_turns && hero.trap_type == hold_web) {
        show_message("%s you can't %s while entangled in a web.", wielded_now ? "But" : "Unfortunately,", verb);
        return wielded_now;
    }
    const char *keys = iflags.number_pad ? number_pad_direction_keys : letter_direction_keys;
    // Room for at most eight compass keys, the down key and the closing zero.
    char valid[16];
    int n = 0;
    for (int i = 0; i < 8; ++i) {
        int8_t d[2] = {0, 0};
        direction_delta(d, i);
        int x = hero.x + d[0], y = hero.y + d[1];
        if (on_playable_map(x, y) && dig_target_kind(tool, x, y) != dig_target_undiggable) valid[n++] = keys[i];
    }
    // Down is offered without a test, so the list is never empty; start_digging_direction explains
    // why it fails when it does.
    valid[n++] = '>';
    valid[n] = 0;
    char prompt[80];
    if (iflags.hidechoices)
        std::snprintf(prompt, sizeof prompt, "In what direction do you want to %s?", verb);
    else
        std::snprintf(prompt, sizeof prompt, "In what direction do you want to %s? [%s]", verb, valid);
    if (!ask_direction(prompt)) return wielded_now;
    return start_digging_direction(tool);
}

// Works from the direction already stored in hero.dx, hero.dy and hero.dz, which
// apply_digging_tool has just asked for. Each path uses up the turn, including those that only
// print a refusal.
int start_digging_direction(object *tool) {
    bool pick = is_pick(tool);
    const char *verbing = pick ? "digging" : "chopping";
    if (hero_engulfed()) {
        if (hero.holder) hero_attacks_monster(hero.holder);
        return 1;
    }
    if (hero_under_water()) {
        show_message("Turbulence torpedoes your %s attempts.", verbing);
        return 1;
    }
    if (hero.dz < 0) {
        if (hero_levitating() || hero_floating_form()) msg_you("don't have enough leverage.");
        else msg_you_cant("reach the %s.", ceiling_word(hero.x, hero.y));
        return 1;
    }
    if (!hero.dx && !hero.dy && !hero.dz) {
        queue_map_effect(hero.x, hero.y, map_effect_hit);
        msg_you("hit yourself with %s.", possessive_object_name(tool));
        char cause[80];
        std::snprintf(cause, sizeof cause, "%s own %s", gender_table[gflags.female ? gender_female : gender_male].possessive,
                      kind_name_text(tool->kind));
        // The floor of 1 matters for a badly enchanted tool: a roll of 1 with no strength bonus
        // and an enchantment of -3 gives -2, which becomes 1.
        int damage = std::max(1, roll_die(2) + strength_damage_bonus() + tool->enchantment);
        take_damage(damage, cause, 1);
        gflags.status_redraw = true;
        return 1;
    }
    if (hero.dz > 0) {
        if (on_level(dungeon_landmarks.air) || on_level(dungeon_landmarks.water)) {
            msg_you("swing your %s through thin air.", object_short_name(tool));
        } else if (!floor_within_reach()) {
            msg_you_cant("reach the %s.", surface_word(hero.x, hero.y));
        } else if (is_water_square(hero.x, hero.y) || is_lava_square(hero.x, hero.y)) {
            msg_you("cannot stay under%s long enough.", is_lava_square(hero.x, hero.y) ? " the lava" : "water");
        } else if (!pick) {
            msg_your("%s merely scratches the %s.", object_short_name(tool), surface_word(hero.x, hero.y));
            rub_out_under_hero(3);
        } else {
            // All of these must match for the old effort to count: a sideways dig, another square
            // or level, or a dig begun by chewing starts again from a cleared record.
            if (dig_context.down && dig_context.x == hero.x && dig_context.y == hero.y &&
                dig_context.level == hero.level && !dig_context.chew) {
                msg_you("continue %s downward.", verbing);
            } else {
                dig_context = dig_state{};
                dig_context.down = true;
                dig_context.x = hero.x;
                dig_context.y = hero.y;
                dig_context.level = hero.level;
                msg_you("start %s downward.", verbing);
                // The shopkeeper speaks up only when a new dig starts, not each time the hero
                // resumes it.
                if (hero_in_shop_of(hero.x, hero.y)) shopkeeper_dig_warning();
            }
            dig_message_given = false;
            start_occupation(dig_turn, verbing, false);
        }
        return 1;
    }
    // A stunned swing, and now and then a confused one, goes astray.
    if (staggering() || (hero_confused() && !rand_below(5))) scramble_direction();
    int x = hero.x + hero.dx, y = hero.y + hero.dy;
    if (!on_playable_map(x, y)) {
        show_message("Clash!");
        return 1;
    }
    if (monster *m = unburied_monster_at(x, y)) {
        // A result of zero means no attack took place, and the dig goes ahead on the monster's
        // square.
        if (hero_attacks_monster(m)) return 1;
    }
    int target = dig_target_kind(tool, x, y);
    // Nothing here can be worked with this tool, so the rest only picks the right failure. The
    // order counts: a web is reported before the terrain, and a tree before rock because plain
    // stone on an arboreal level is both.
    if (target == dig_target_undiggable) {
        const map_cell &c = level_cell(x, y);
        level_trap *trap = trap_at_spot(x, y);
        if (trap && trap->kind == trap_web) {
            if (!trap->seen) {
                reveal_trap(trap);
                msg_there("is a spider web there!");
            }
            msg_your("%s %s entangled in the web.", object_short_name(tool), verb_for_object(tool, "become"));
            // Two dice of two sides hold the hero for 2 to 4 turns, after which wake_message is
            // shown.
            become_helpless(-roll_dice(2, 2), false);
            wake_message = "You pull free.";
        } else if (c.terrain == terrain_iron_bars) {
            show_message("Clang!");
            wake_monsters_near_hero();
        } else if (tree_square(x, y)) {
            msg_you("need an axe to cut down a tree.");
        } else if (c.terrain < terrain_pool) {
            // Only an axe gets this far, since a pick would have been given rock as its target.
            msg_you("need a pick to dig rock.");
        } else if (pick || (!object_of_kind_at(kind_statue, x, y) && !object_of_kind_at(kind_boulder, x, y))) {
            msg_you("swing your %s through thin air.", object_short_name(tool));
        } else {
            bool statue = object_of_kind_at(kind_statue, x, y);
            bool vibrates = !rand_below(3);
            if (vibrates) queue_map_effect(hero.x, hero.y, map_effect_hit);
            show_message("Sparks fly as you whack the %s.%s", statue ? "statue" : "boulder",
                         vibrates ? " The axe-handle vibrates violently!" : "");
            if (vibrates) take_damage(2, "axing a hard object", 1);
        }
        return 1;
    }
    dig_message_given = false;
    dig_context.quiet = false;
    // The same square on the same level keeps its effort, so an interrupted dig goes on from where
    // it stopped.
    if (dig_context.x == x && dig_context.y == y && dig_context.level == hero.level && !dig_context.down &&
        !dig_context.chew) {
        msg_you("%s %s.", dig_context.fresh ? "begin" : "continue", dig_targets[target].doing);
        dig_context.fresh = false;
    } else {
        // With autodig, a hero who has just dug out a square and stepped onto it may cut the next
        // rock without messages. The last dig must be the square now stood on and have ended at
        // most two turns ago: one that ended on turn 100 still counts on turn 102, not on 103.
        bool quiet = gflags.autodig && target == dig_target_rock && !dig_context.down &&
                     dig_context.x == hero.x && dig_context.y == hero.y &&
                     dig_context.last_dig_turn <= turn_count && dig_context.last_dig_turn + 2 >= turn_count;
        // The clearing below would wipe the time of the last dig, so it is carried across.
        int64_t last = dig_context.last_dig_turn;
        dig_context = dig_state{};
        dig_context.last_dig_turn = last;
        dig_context.x = static_cast<int8_t>(x);
        dig_context.y = static_cast<int8_t>(y);
        dig_context.level = hero.level;
        if (quiet) {
            // Marking the message as given keeps dig_turn from announcing the first blow; the
            // quiet flag drops the closing message as well.
            dig_message_given = true;
            dig_context.quiet = true;
        } else {
            msg_you("start %s.", dig_targets[target].doing);
        }
    }
    start_occupation(dig_turn, verbing, false);
    return 1;
}

// Changes an area five squares wide and three high around the hero, either opening it into a cave
// or filling it with stone. The inner ring of eight squares is drawn first, then the three squares
// at each far side, with a pause after both so that the change is seen to spread.
void make_cave_area(bool collapse) {
    int x = hero.x, y = hero.y;
    if (collapse)
        show_message("Crash!  The ceiling collapses around you!");
    else
        show_message("A mysterious force %s cave around you!",
                     level_cell(x, y).terrain == terrain_corridor ? "creates a" : "extends the");
    if (active_port.show_window) active_port.show_window(message_window_id, false);
    // Lighting is judged before any square changes. A lit room square under the hero is enough, or
    // else one square in the area that remembers having been lit.
    bool was_lit = level_cell(x, y).terrain == terrain_room && (level_cell(x, y).flags & cell_lit);
    for (int i = x - 2; i <= x + 2 && !was_lit; ++i)
        for (int j = y - 1; j <= y + 1; ++j)
            if (on_playable_map(i, j) && (level_cell(i, j).flags & cell_waslit)) was_lit = true;
    for (int i = x - 1; i <= x + 1; ++i)
        for (int j = y - 1; j <= y + 1; ++j)
            if (i != x || j != y) make_cave_square(i, j, 1, was_lit, collapse);
    flush_glyph_buffer(1);
    if (active_port.pause_output) active_port.pause_output();
    for (int j = y - 1; j <= y + 1; ++j) {
        make_cave_square(x - 2, j, 2, was_lit, collapse);
        make_cave_square(x + 2, j, 2, was_lit, collapse);
    }
    flush_glyph_buffer(1);
    if (active_port.pause_output) active_port.pause_output();
    // Both loops leave out the hero's own square, so a corridor there is turned into cave floor
    // here. A collapse leaves it open, and the hero is not buried.
    if (!collapse && level_cell(x, y).terrain == terrain_corridor) {
        level_cell(x, y).terrain = terrain_room;
        if (was_lit) level_cell(x, y).flags |= cell_waslit;
        redisplay(x, y);
    }
    // The squares set the sight table by hand only for the drawing above; the full recalculation
    // replaces those entries.
    vision_recalc_pending = 1;
}

namespace {

// The fumbling digger spoils the turn.
void fumbled_dig(object *tool) {
    switch (rand_below(3)) {
        case 0:
            if (weapon_is_welded(tool)) {
                if (hero.steed) {
                    msg_your("%s %s and %s %s!", object_short_name(tool), verb_for_object(tool, "bounce"),
                             verb_for_object(tool, "hit"), monster_the_name(hero.steed));
                } else {
                    show_message("Ouch!  Your %s %s and %s you!", object_short_name(tool),
                                 verb_for_object(tool, "bounce"), verb_for_object(tool, "hit"));
                    wound_hero_legs(worn_bit_right_ring, 5 + roll_die(5));
                }
            } else {
                msg_you("fumble and drop your %s.", object_short_name(tool));
                drop_from_hero(tool);
            }
            break;
        case 1: show_message("Bang!  You hit with the broad side of %s!", with_article_the(object_short_name(tool))); break;
        default: msg_your("swing misses its mark."); break;
    }
}

// The effort of one turn's swing.
int dig_effort_gain(const object *tool) {
    int gain = 10 + rand_below(5) + attribute_hit_bonus() + tool->enchantment -
               std::max(tool->erosion, tool->erosion2) + hero.damage_bonus;
    return gain;
}

// What gives way when the sideways dig is done; the message, or none. A
// cave-in of the earth level sets caved_in: the dig ends there.
const char *finish_sideways_dig(object *tool, int x, int y, const char **pay_verb, bool *caved_in) {
    map_cell &c = level_cell(x, y);
    if (object *statue = object_of_kind_at(kind_statue, x, y)) {
        // When break_statue reports failure there is no text to show.
        return break_statue(statue) ? "The statue shatters." : nullptr;
    }
    if (object *boulder = object_of_kind_at(kind_boulder, x, y)) {
        shatter_to_rocks(boulder);
        // A second boulder on the square is taken up and put down again after the first has turned
        // to rocks.
        if (object *other = object_of_kind_at(kind_boulder, x, y)) {
            remove_object(other);
            place_object(other, x, y);
        }
        return "The boulder falls apart.";
    }
    if (c.terrain == terrain_stone || c.terrain == terrain_scorr || tree_square(x, y)) {
        if (on_level(dungeon_landmarks.earth)) {
            // A blessed tool can only open a cave, one time in three. Other tools can only bring
            // the ceiling down: one time in four when cursed, one in six when not.
            bool cave = tool->blessed ? !rand_below(3) : false;
            bool collapse = !tool->blessed && (tool->cursed ? !rand_below(4) : !rand_below(6));
            if (cave || collapse) {
                make_cave_area(collapse);
                *caved_in = true;
                return nullptr;
            }
        }
        if (tree_square(x, y)) {
            c.terrain = terrain_room;
            // Lighting belongs to the square and outlives the tree; the other bits go.
            c.flags &= static_cast<uint8_t>(cell_lit | cell_waslit);
            if (!rand_below(5)) make_tree_fruit(x, y);
            return "You cut down the tree.";
        }
        c.terrain = terrain_corridor;
        c.flags &= static_cast<uint8_t>(cell_lit | cell_waslit);
        return "You succeed in cutting away some rock.";
    }
    if (is_wall_type(c.terrain)) {
        // The charge grows with the hero's strength: a condensed strength of 16 records 160.
        if (in_shop_room(x, y)) {
            add_shop_damage(x, y, 10L * condensed_strength());
            *pay_verb = "damage";
        }
        uint8_t keep = c.flags & (cell_lit | cell_waslit);
        open_wall(c, x, y);
        c.flags |= keep;
        return "You make an opening in the wall.";
    }
    if (is_door_type(c.terrain)) {
        const char *text = "You break through the door.";
        if (c.terrain == terrain_sdoor) {
            // The conversion must come first, as the door flags set further down apply to an
            // ordinary door.
            secret_door_to_door(c);
            text = "You break through a secret door!";
        } else if (!shut_door(c)) {
            return nullptr;
        }
        if (in_shop_room(x, y)) {
            add_shop_damage(x, y, 400);
            *pay_verb = "break";
        }
        // A trapped door keeps its flags here, because dig_turn looks for door_trapped afterwards
        // to set off the blast.
        if (!(c.flags & door_trapped)) c.flags = static_cast<uint8_t>((c.flags & ~door_state_mask) | door_broken);
        return text;
    }
    return "";
}

// The sideways dig is over and cannot be resumed.
int end_sideways_dig() {
    dig_context.last_dig_turn = turn_count;
    dig_context.quiet = false;
    dig_context.level = no_dig_level;
    return 0;
}

}  // namespace

// Runs once a turn as the occupation: 1 asks for another turn and 0 ends the work. The tool, its
// kind, the level and the distance are tested afresh each time, since the hero may have been
// moved, disarmed or engulfed since the last call.
int dig_turn() {
    object *tool = hero_wielded_weapon();
    dig_state &d = dig_context;
    if (hero_engulfed() || !tool || (!is_pick(tool) && !is_axe(tool)) || !(d.level == hero.level)) return 0;
    // Digging down needs the hero on the very square. Sideways, a squared distance of 2 still
    // covers the diagonal neighbours, while two squares away in a line gives 4 and stops the dig.
    if (d.down ? (d.x != hero.x || d.y != hero.y) : squared_distance(d.x, d.y, hero.x, hero.y) > 2) return 0;
    int x = d.x, y = d.y;
    map_cell &c = level_cell(x, y);
    int target = dig_target_kind(tool, x, y);
    if (d.down) {
        if (!check_dig_spot(&hero_monster, true, x, y)) return 0;
    } else if (target == dig_target_tree && nondiggable(c)) {
        show_message("This tree seems to be petrified.");
        return 0;
    } else if (target == dig_target_rock && nondiggable(c)) {
        show_message("This wall is too hard to %s.", is_pick(tool) ? "dig into" : "chop through");
        return 0;
    }
    if (has_property(prop_fumbling) && !rand_below(3)) {
        fumbled_dig(tool);
        // A fumble ends the occupation before any effort is added, but what was gained earlier
        // stays in the record.
        return 0;
    }
    int gain = dig_effort_gain(tool);
    d.effort += gain;
    if (hero_race_index() == race_dwarf) d.effort *= 2;

    if (d.down) {
        // Checked before the pit stage, so a single large gain can go straight to a hole. Clearing
        // the whole record afterwards makes the next dig start from nothing.
        if (d.effort > 250) {
            dig_hole_here(false);
            d = dig_state{};
            return 0;
        }
        if (d.effort <= 50) return 1;
        // Once there is a pit the work simply goes on towards 250; without this test each turn
        // past 50 would try to make the pit again.
        if (level_trap *trap = trap_at_spot(x, y)) {
            if (is_pit_kind(trap->kind) || trap->kind == trap_hole ||
                trap->kind == trap_trap_door)
                return 1;
        }
        if (c.terrain == terrain_altar) {
            desecrated_altar_wrath(x, y);
            anger_temple_priest();
        }
        // A finished pit closes this dig, so deepening it takes a new application that counts from
        // zero. If no pit was made, the level stays valid and the effort remains.
        if (dig_hole_here(true)) d.level = no_dig_level;
        return 0;
    }

    // In a shop, walls and doors stop the hero at the end of each turn that leaves the effort at
    // 100 or less. The effort is not cleared, so applying the tool again adds to it.
    if (d.effort <= 100) {
        if ((is_wall_type(c.terrain) || c.terrain == terrain_door || c.terrain == terrain_sdoor) && in_shop_room(x, y)) {
            show_message("This %s seems too hard to %s.", c.terrain == terrain_door ? "door" : "wall",
                         is_pick(tool) ? "dig into" : "chop through");
            return 0;
        }
        if (!dig_message_given) {
            msg_you("hit the %s with all your might.", dig_targets[target].word);
            dig_message_given = true;
        }
        return 1;
    }

    const char *pay_verb = nullptr;
    bool caved_in = false;
    const char *text = finish_sideways_dig(tool, x, y, &pay_verb, &caved_in);
    // After a cave-in the area has already been redrawn, so the steps for a single square are left
    // out.
    if (caved_in) return end_sideways_dig();
    // The square may still block the view when something is left on it, such as a second boulder,
    // so this is asked and not assumed.
    if (!blocks_sight(x, y, &c)) mark_sight_clear(x, y);
    redisplay(x, y);
    // An empty text and a null one both mean that nothing is announced.
    if (text && *text && !d.quiet) show_message("%s", text);
    if (pay_verb) demand_damage_payment(pay_verb, true);
    if (on_level(dungeon_landmarks.earth) && !rand_below(3)) {
        if (spawn_monster(rand_below(2) ? mk_earth_elemental : mk_xorn, x, y, 0))
            msg_the("debris from your digging comes to life!");
    }
    if (c.terrain == terrain_door && (c.flags & door_trapped)) {
        // The door is removed and its trap flag cleared before the blast, so the map is already in
        // its final state when the hero is hurt.
        c.flags = static_cast<uint8_t>((c.flags & ~(door_state_mask | door_trapped)) | door_none);
        booby_trap_blast("door", 0);
        redisplay(x, y);
    }
    return end_sideways_dig();
}

// Any watchman who can see the damage may speak. Passing one in skips the search; with a null
// pointer the monster list is walked for a living, peaceful, unburied member of the watch who has
// the hero in view. Damage that nobody witnesses passes without a word.
void town_watch_dig_warning(monster *watchman, int x, int y, bool zapped) {
    if (!inside_town(x, y)) return;
    const map_cell &c = level_cell(x, y);
    // Plain stone counts as wall here as well, since the test takes everything solid except secret
    // doors and trees.
    bool wall = c.terrain < terrain_pool && c.terrain != terrain_sdoor && !tree_square(x, y);
    if (!(shut_door(c) || c.terrain == terrain_sdoor || wall || c.terrain == terrain_fountain || tree_square(x, y)))
        return;
    if (!watchman) {
        for (monster *m = fmon; m; m = m->next) {
            if (m->hit_points <= 0) continue;
            if (m->kind != kind_of(mk_watchman) && m->kind != kind_of(mk_watch_captain)) continue;
            if (!m->can_see || !monster_sees_hero(m) || !is_could_see(m->x, m->y) || !m->peaceful || m->buried)
                continue;
            if (hero_under_water() || hero_buried()) continue;
            watchman = m;
            break;
        }
    }
    if (!watchman) return;
    // Digging by hand earns one warning and the next sighting brings the arrest; a beam gets no
    // warning. The warning lives in dig_context, so a dig that starts with a cleared record is
    // warned anew.
    if (zapped || dig_context.warned) {
        msg_quoted_speech("Halt, vandal!  You're under arrest!");
        anger_town_guards(!gflags.sound);
    } else {
        const char *what = shut_door(c) || c.terrain == terrain_sdoor ? "door"
                           : tree_square(x, y)                         ? "tree"
                           : wall                                      ? "wall"
                                                                       : "fountain";
        msg_quoted_speech("Hey, stop damaging that %s!", what);
        dig_context.warned = true;
    }
    // Either way the work is interrupted, and the hero must choose to go on.
    halt_occupation();
}

// Opens the square that the monster already stands on. The result is true only when a door's trap
// killed it, and the caller must then stop using the monster.
bool mdig_tunnel(monster *m) {
    int x = m->x, y = m->y;
    map_cell &c = level_cell(x, y);
    // One roll of 1 to 12 settles what is left behind: in rock, 1 leaves a boulder and 2 to 4 a
    // rock; in a tree, 1 to 4 drop fruit.
    int pile = roll_die(12);
    // Turning a secret door into a real one first lets the shut-door branch below deal with both.
    if (c.terrain == terrain_sdoor) {
        secret_door_to_door(c);
        update_square(x, y);
    }
    if (shut_door(c)) {
        // The damage is recorded at a cost of zero, as the hero did not do it.
        if (in_shop_room(x, y)) add_shop_damage(x, y, 0);
        mark_sight_clear(x, y);
        if (c.flags & door_trapped) {
            c.flags = static_cast<uint8_t>((c.flags & ~(door_state_mask | door_trapped)) | door_none);
            bool died = booby_trapped_door_explodes(m);
            update_square(x, y);
            return died;
        }
        if (gflags.verbose && !rand_below(3)) msg_you_feel("an unexpected draft.");
        c.flags = static_cast<uint8_t>((c.flags & ~door_state_mask) | door_broken);
        update_square(x, y);
        return false;
    }
    if (c.terrain >= terrain_pool) return false;
    // Reaching this means that the monster entered a square it could not dig, so it is reported as
    // an internal error and the map is left alone.
    if (nondiggable(c)) {
        impossible("mdig_tunnel:  %s at (%d,%d) is undiggable", is_wall_type(c.terrain) ? "wall" : "stone", x, y);
        return false;
    }
    uint8_t keep = c.flags & (cell_lit | cell_waslit);
    if (is_wall_type(c.terrain)) {
        if (gflags.sound && gflags.verbose && !rand_below(5)) msg_you_hear("crashing rock.");
        if (in_shop_room(x, y)) add_shop_damage(x, y, 0);
        open_wall(c, x, y);
        c.flags |= keep;
    } else if (tree_square(x, y)) {
        c.terrain = terrain_room;
        c.flags = keep;
        if (pile && pile < 5) make_tree_fruit(x, y);
    } else {
        c.terrain = terrain_corridor;
        c.flags = keep;
        if (pile == 1) make_object_at(kind_boulder, x, y, false, false);
        else if (pile > 1 && pile < 5) make_object_at(kind_rock, x, y, false, false);
    }
    update_square(x, y);
    // A boulder just dropped here still blocks the view, so the square is opened to sight only
    // without one.
    if (!object_of_kind_at(kind_boulder, x, y)) mark_sight_clear(x, y);
    return false;
}

namespace {

// The engulfed hero's beam: an animal's stomach wall gives way, and any
// engulfer but a vortex or an air elemental is left with one hit point and
// lets the hero out.
void dig_beam_inside_engulfer() {
    monster *m = hero.holder;
    if (!m) return;
    // These two have no solid body to pierce, so the beam does nothing and the hero stays inside.
    if (m->kind->mclass == mclass_vortex || m->kind == kind_of(mk_air_elemental)) return;
    bool animal = kind_has1(m->kind, mf1::animal);
    if (animal)
        msg_you("pierce %s %s wall!", make_possessive(monster_the_name(m)), monster_body_part(m, body_stomach));
    m->hit_points = 1;
    expel_hero(m, m->kind, !animal);
}

// The beam up, or down onto stairs, brings a rock down on the hero's head.
void dig_beam_loosens_rock() {
    int x = hero.x, y = hero.y;
    int terrain = level_cell(x, y).terrain;
    if (terrain == terrain_stairs || terrain == terrain_ladder)
        msg_the("beam bounces off the %s and hits the %s.", terrain == terrain_ladder ? "ladder" : "stairs",
                ceiling_word(x, y));
    msg_you("loosen a rock from the %s.", ceiling_word(x, y));
    queue_map_effect(x, y, map_effect_hit);
    show_message("It falls on your %s!", hero_body_part(body_head));
    // Only a metal helmet helps: it lowers the damage from 1 to 6 points to 1 or 2.
    bool hard_helmet = worn_helmet && kind_is_metallic(worn_helmet->kind);
    take_damage(hard_helmet ? roll_die(2) : roll_die(6), "falling rock", 0);
    if (object *rock = make_object_at(kind_rock, x, y, false, false)) {
        object_short_name(rock);  // naming it marks it seen when the hero can see
        merge_with_floor_pile(rock);
    }
    update_square(x, y);
}

// What the sideways beam does on reaching a square; false when it stops
// there. The depth left and the shop damage done are updated.
bool dig_beam_square(int x, int y, bool maze_dig, int *depth, bool *shop_door, bool *shop_wall) {
    map_cell &c = level_cell(x, y);
    uint8_t keep = c.flags & (cell_lit | cell_waslit);
    if (shut_door(c) || c.terrain == terrain_sdoor) {
        if (in_shop_room(x, y)) {
            add_shop_damage(x, y, 400);
            *shop_door = true;
        }
        if (c.terrain == terrain_sdoor) secret_door_to_door(c);
        else if (is_in_sight(x, y)) msg_the("door is razed!");
        // The watch must be told before the flags change: an opened doorway no longer counts as a
        // shut door, and the damage would go unnoticed.
        town_watch_dig_warning(nullptr, x, y, true);
        c.flags = static_cast<uint8_t>((c.flags & ~(door_state_mask | door_trapped)) | door_none);
        mark_sight_clear(x, y);
        *depth -= 2;
        return !maze_dig;
    }
    // On a maze level the first solid square ends the beam, whether it opens or only glows. Floor
    // and other open squares fall to the last branch and let it pass.
    if (maze_dig) {
        const char *hard = nullptr;
        int8_t opened = terrain_room;
        if (is_wall_type(c.terrain)) {
            hard = "wall glows then fades.";
        } else if (c.terrain == terrain_tree) {
            hard = "tree shudders but is unharmed.";
        } else if (c.terrain == terrain_stone || c.terrain == terrain_scorr) {
            hard = "rock glows then fades.";
            opened = terrain_corridor;
        } else {
            return true;
        }
        if (nondiggable(c)) {
            if (!hero_blind()) msg_the("%s", hard);
            return false;
        }
        if (is_wall_type(c.terrain) && in_shop_room(x, y)) {
            add_shop_damage(x, y, 200);
            *shop_wall = true;
        }
        c.terrain = opened;
        c.flags = keep;
        mark_sight_clear(x, y);
        return false;
    }
    // Open squares cost nothing beyond the one step that digging_zap counts itself.
    if (!is_solid_type(c.terrain)) return true;
    if (nondiggable(c)) return false;
    if (is_wall_type(c.terrain)) {
        if (in_shop_room(x, y)) {
            add_shop_damage(x, y, 200);
            *shop_wall = true;
        }
        // Called while the wall still stands, since the watch judges the square by its present
        // terrain.
        town_watch_dig_warning(nullptr, x, y, true);
        if (cavernous_level() && !inside_town(x, y)) {
            c.terrain = terrain_corridor;
            c.flags = keep;
        } else {
            c.terrain = terrain_door;
            c.flags = static_cast<uint8_t>(keep | door_none);
        }
        *depth -= 2;
    } else if (c.terrain == terrain_tree) {
        c.terrain = terrain_room;
        c.flags = keep;
        *depth -= 2;
    } else {
        c.terrain = terrain_corridor;
        c.flags = keep;
        *depth -= 1;
    }
    mark_sight_clear(x, y);
    return true;
}

}  // namespace

// Follows the direction stored in the hero: engulfed heroes cut their way out, a beam up or onto
// stairs loosens a rock, a beam down makes a hole, and a level one travels square by square.
// Vertical beams do nothing in air, on the water level or under water.
void digging_zap() {
    if (hero_engulfed()) {
        dig_beam_inside_engulfer();
        return;
    }
    if (hero.dz) {
        if (on_level(dungeon_landmarks.air) || on_level(dungeon_landmarks.water) || hero_under_water()) return;
        int terrain = level_cell(hero.x, hero.y).terrain;
        bool on_stairs = terrain == terrain_stairs || terrain == terrain_ladder;
        if (hero.dz < 0 || on_stairs) {
            dig_beam_loosens_rock();
        } else {
            // Comes before the hole, which changes the very square that the watch is asked about.
            town_watch_dig_warning(nullptr, hero.x, hero.y, true);
            dig_hole_here(false);
        }
        return;
    }
    bool maze_dig = maze_level() && !on_level(dungeon_landmarks.earth);
    bool shop_door = false, shop_wall = false;
    // The depth is 8 to 25. Each step costs 1, with 1 more for rock and 2 more for a door, wall or
    // tree, so a depth of 8 cuts four squares of solid rock: 8, 6, 4, 2, 0.
    int depth = rand_below(18) + 8;
    int x = hero.x + hero.dx, y = hero.y + hero.dy;
    tmp_at(tmp_beam, cmap_to_glyph(symbol_dig_beam));
    while (--depth >= 0 && on_playable_map(x, y)) {
        tmp_at(x, y);
        if (active_port.pause_output) active_port.pause_output();
        if (!dig_beam_square(x, y, maze_dig, &depth, &shop_door, &shop_wall)) break;
        x += hero.dx;
        y += hero.dy;
    }
    // The beam's picture is taken down before the shopkeeper speaks. Payment is asked once for the
    // whole beam, and a ruined door sets the wording even if walls were cut too.
    tmp_at(tmp_end, 0);
    if (shop_door || shop_wall) demand_damage_payment(shop_door ? "destroy" : "dig into", true);
}
