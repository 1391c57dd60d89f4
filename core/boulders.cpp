// Boulders in the hero's way: pushing them (with the terrain, traps and
// monsters beyond deciding the outcome), a rock-eating form chewing through
// rock, walls, doors and boulders, and the Riders rising from their corpses
// before a boulder rolls onto them.

#include <cstdio>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/object_names.h"
#include "objects/objects.h"

// Lets push_boulders give its effort message at the start of a run of pushes and stay silent while
// the run goes on.
int64_t last_boulder_push_turn = 0;
void reset_boulder_push_turn() { last_boulder_push_turn = 0; }

namespace {

constexpr int riding_skill = skill_count - 1;

// "the boulder" in a buffer of the caller; the name ring turns over quickly.
const char *the_boulder(object *o, char *buffer, size_t size) {
    std::snprintf(buffer, size, "%s", with_article_the(object_short_name(o)));
    return buffer;
}

const char *steed_name_cap(char *buffer, size_t size) {
    std::snprintf(buffer, size, "%s", monster_the_name(hero.steed));
    capitalize_first(buffer);
    return buffer;
}

bool picks_up_boulders() { return gflags.autopickup && !hero_in_dovarod(); }

// The hero cannot move the boulder: a giant picks it up or pushes it aside,
// a small or unladen hero squeezes past. 0 lets the step go on.
int cannot_push(object *boulder, int sx, int sy) {
    // The giant case comes first and returns either way, so a giant never reaches the squeezing
    // rules below. A giant on a steed with riding skill below basic is stopped.
    char name[name_buffer_size];
    if (kind_has2(hero_form(), mf2::throws_boulders)) {
        if (hero.steed && hero.skills[riding_skill].level < skill_basic) {
            char steed[message_line_size];
            std::snprintf(steed, sizeof steed, "%s", monster_the_name(hero.steed));
            msg_you("aren't skilled enough to %s %s from %s.", picks_up_boulders() ? "pick up" : "push aside",
                    the_boulder(boulder, name, sizeof name), steed);
            return -1;
        }
        show_message("However, you can easily %s.", picks_up_boulders() ? "pick it up" : "push it aside");
        // Getting past a boulder costs a point of luck on these levels, here as in the squeezing
        // case below.
        if (hero_in_dovarod()) adjust_luck(-1);
        return 0;
    }
    // An empty inventory counts as unladen without looking at the weight.
    bool unladen = !invent || excess_inventory_weight() <= -850;
    // A diagonal step counts as straight only between two solid corners. From (10,5) to (11,6)
    // these are (10,6) and (11,5); with either one open the hero is not let through by this rule.
    bool straight = !hero.dx || !hero.dy ||
                    (is_solid_type(level_cell(hero.x, sy).terrain) && is_solid_type(level_cell(sx, hero.y).terrain));
    // A tiny hero needs neither a light load nor a straight way. A rider never squeezes past,
    // whatever the size.
    if (!hero.steed && ((unladen && straight) || hero_form()->size == size_tiny)) {
        show_message("However, you can squeeze yourself into a small opening.");
        if (hero_in_dovarod()) adjust_luck(-1);
        return 0;
    }
    return -1;
}

// Something beyond the boulder stops it: the hero (or the steed) strains in vain.
int push_in_vain(object *boulder, int sx, int sy) {
    char name[name_buffer_size];
    if (hero.steed) {
        char steed[message_line_size];
        show_message("%s tries to move %s, but cannot.", steed_name_cap(steed, sizeof steed),
                     the_boulder(boulder, name, sizeof name));
    } else {
        msg_you("try to move %s, but in vain.", the_boulder(boulder, name, sizeof name));
    }
    // A blind hero learns of the boulder by touch, so the square is felt before the outcome is
    // settled.
    if (hero_blind()) feel_square(sx, sy);
    // The failed push is reported first because the messages of cannot_push begin with "However".
    return cannot_push(boulder, sx, sy);
}

// Matters only for a diagonal push. The broken bit is masked out, so a broken door lets the
// boulder by like an empty doorway, while on the Rogue level a doorway of either sort stops it.
bool diagonal_door_stops(int rx, int ry) {
    const map_cell &c = level_cell(rx, ry);
    if (c.terrain != terrain_door || !(hero.dx && hero.dy)) return false;
    return on_rogue_level() || (c.flags & door_state_mask & ~door_broken) != door_none;
}

}  // namespace

// Returns 0 when the hero may step onto the square and -1 when the step is off. Several boulders
// can share the square, so each pass either gets one of them off it and looks again, or returns. A
// 0 from cannot_push ends the loop with the boulder still in place.
int push_boulders() {
    const int sx = hero.x + hero.dx, sy = hero.y + hero.dy;
    object *boulder;
    char name[name_buffer_size];
    while ((boulder = boulder_at(sx, sy)) != nullptr) {
        if (object_piles[sx][sy] != boulder) move_object_to(boulder, sx, sy);
        set_multi_count(0);
        // The square beyond lies one more step the same way: a hero at (10,5) moving by (1,0)
        // pushes the boulder at (11,5) towards (12,5).
        const int rx = sx + hero.dx, ry = sy + hero.dy;

        if (hero_levitating() || on_air_level()) {
            if (hero_blind()) feel_square(sx, sy);
            msg_you("don't have enough leverage to push %s.", the_boulder(boulder, name, sizeof name));
            return -1;
        }
        // Only a hero on foot is held back by being tiny, since a steed does the pushing for its
        // rider.
        if (hero_form()->size == size_tiny && !hero.steed) {
            if (hero_blind()) feel_square(sx, sy);
            show_message("You're too small to push that %s.", object_short_name(boulder));
            return cannot_push(boulder, sx, sy);
        }

        // The map bounds are tested first because the later tests read the cell at rx, ry. A
        // second boulder beyond blocks the way, so a push never moves two in a row. A door shut
        // against a straight push is not caught here but after the traps.
        bool open_beyond = on_playable_map(rx, ry) && !is_solid_type(level_cell(rx, ry).terrain) &&
                           level_cell(rx, ry).terrain != terrain_iron_bars && !diagonal_door_stops(rx, ry) &&
                           !boulder_at(rx, ry);
        if (!open_beyond) return push_in_vain(boulder, sx, sy);

        if (hero_in_dovarod() && hero.dx && hero.dy) {
            if (hero_blind()) feel_square(sx, sy);
            show_message("%s won't roll diagonally on this %s.", with_article_the_cap(object_short_name(boulder)),
                         surface_word(sx, sy));
            return cannot_push(boulder, sx, sy);
        }

        // Has to come before the boulder moves. If something rises, the turn's push is over and
        // the boulder stays where it was.
        if (revive_rider_corpses(rx, ry, "You sense movement on the other side.")) return -1;

        level_trap *trap = trap_at_spot(rx, ry);
        monster *m = monster_at(rx, ry);
        // A buried monster is no obstacle, and clearing m also keeps it out of the pit case below.
        if (m && m->buried) m = nullptr;
        // A monster trapped in a pit does not stop the boulder, which goes on into the pit case
        // and drops in on it. Ghosts do not stop it either.
        bool held_in_pit = m && m->trapped && trap && is_pit_kind(trap->kind);
        if (m && m->kind->mclass != mclass_ghost && !held_in_pit) {
            if (hero_blind()) feel_square(sx, sy);
            if (hero_spots_monster(m)) {
                show_message("There's %s on the other side.", monster_a_name(m));
            } else {
                msg_you_hear("a monster behind %s.", the_boulder(boulder, name, sizeof name));
                // Leaves a mark on the map for the monster that was only heard. A later push that
                // rolls onto the square wipes such a mark.
                remember_unseen_monster(rx, ry);
            }
            if (gflags.verbose) {
                char who[message_line_size] = "you";
                if (hero.steed) std::snprintf(who, sizeof who, "%s", monster_the_name(hero.steed));
                show_message("Perhaps that's why %s cannot move it.", who);
            }
            return cannot_push(boulder, sx, sy);
        }

        if (trap) {
            // True means the trap has dealt with the boulder and the loop looks for the next one.
            // False lets this boulder roll on as if there were no trap.
            bool handled = true;
            switch (trap->kind) {
            case trap_land_mine:
                // The mine goes off nine times in ten. On a draw of 0 the boulder rolls over it
                // unharmed.
                if (rand_below(10) != 0) {
                    obj_extract_self(boulder);
                    // The boulder must already lie on the mine's square when the blast comes, and
                    // its old square no longer blocks sight.
                    place_object(boulder, rx, ry);
                    mark_sight_clear(sx, sy);
                    update_square(sx, sy);
                    show_message("KAABLAMM!!!  %s %s land mine.", the_name_with_verb(boulder, "trigger"),
                                 trap->made_by_hero ? "your" : "a");
                    explode_land_mine(trap);
                    settle_boulder_in_pit(hero.x, hero.y);
                    if (is_in_sight(rx, ry)) update_square(rx, ry);
                } else {
                    handled = false;
                }
                break;
            case trap_pit:
            case trap_spiked_pit:
                obj_extract_self(boulder);
                update_square(sx, sy);
                // Marks the pit as in sight before the fall is worked out, unless the hero is
                // blind. The sight rows are indexed y first, unlike object_piles.
                if (!hero_blind()) current_sight.rows[ry][rx] |= sight_in_sight;
                // When flooreffects returns false the boulder is still there and on no pile, so it
                // has to be placed on the square by hand.
                if (!flooreffects(boulder, rx, ry, "fall")) place_object(boulder, rx, ry);
                if (m && !hero_blind()) update_square(rx, ry);
                break;
            case trap_hole:
            case trap_trap_door: {
                bool door = trap->kind == trap_trap_door;
                if (hero_blind()) {
                    show_message("Kerplunk!  You no longer feel %s.", the_boulder(boulder, name, sizeof name));
                } else {
                    char subject[name_buffer_size];
                    // The sentence is built in two halves. A trap door gives "The boulder triggers
                    // and plugs a trap door in the ...", a hole "The boulder falls into and plugs
                    // a hole in the ...".
                    std::snprintf(subject, sizeof subject, "%s", the_name_with_verb(boulder, door ? "trigger" : "fall"));
                    show_message("%s%s and %s a %s in the %s!", subject, door ? "" : " into",
                                 verb_for_object(boulder, "plug"), door ? "trap door" : "hole", surface_word(rx, ry));
                }
                remove_trap(trap);
                // The boulder is taken off its pile and chains before it is freed, so that no list
                // keeps a pointer to it.
                obj_extract_self(boulder);
                dealloc_obj(boulder);
                mark_sight_clear(sx, sy);
                update_square(sx, sy);
                // The boulder now fills the opening, so whatever lay on that square ends up
                // beneath it.
                bury_objects_at(rx, ry);
                if (is_in_sight(rx, ry)) update_square(rx, ry);
                break;
            }
            case trap_teleport:
            case trap_level_teleport: {
                if (hero.steed) {
                    char steed[message_line_size];
                    show_message("%s pushes %s and suddenly it disappears!", steed_name_cap(steed, sizeof steed),
                                 the_boulder(boulder, name, sizeof name));
                } else {
                    msg_you("push %s and suddenly it disappears!", the_boulder(boulder, name, sizeof name));
                }
                // The boulder's vanishing gives the trap away, even when a level teleporter then
                // fails to send it off.
                trap->seen = true;
                if (trap->kind == trap_teleport) {
                    obj_extract_self(boulder);
                    mark_sight_clear(sx, sy);
                    update_square(sx, sy);
                    relocate_object_randomly(boulder);
                } else {
                    // A level teleporter that cannot send the boulder away
                    // leaves it here, and the push goes on as over any other
                    // square; taking the same boulder round again would
                    // never end.
                    int depth = random_teleport_depth();
                    // A draw of the hero's own depth, or being in the endgame, counts as a failure
                    // to send the boulder.
                    if (depth == level_depth(hero.level) || in_endgame()) {
                        handled = false;
                    } else {
                        level_id destination;
                        get_level(&destination, depth);
                        obj_extract_self(boulder);
                        mark_sight_clear(sx, sy);
                        update_square(sx, sy);
                        add_to_migration(boulder);
                        // For a migrating object x and y hold the destination's dungeon and level
                        // instead of a map position, and worn_mask tells how it arrives.
                        boulder->x = destination.dungeon;
                        boulder->y = destination.level;
                        boulder->worn_mask = migrate_to_random_place;
                    }
                }
                update_square(rx, ry);
                break;
            }
            default:
                handled = false;
                break;
            }
            if (handled) continue;
        }

        // A shut door is tested only now, after the traps. A push against it is reported as in
        // vain, like one against a wall.
        if (door_is_shut(rx, ry)) return push_in_vain(boulder, sx, sy);
        // A true result must mean that the boulder has left this square, or the loop would take it
        // up again without end.
        if (boulder_into_pool(boulder, rx, ry, true)) continue;

        // To the front of the floor chain, so that the pile order survives a
        // save and restore.
        if (boulder != fobj) {
            remove_object(boulder);
            place_object(boulder, sx, sy);
        }

        if (hero.steed) {
            char steed[message_line_size];
            show_message("%s moves %s.", steed_name_cap(steed, sizeof steed), the_boulder(boulder, name, sizeof name));
        } else {
            // After a push on turn 100, one on turn 102 is silent and one on turn 103 speaks. Each
            // push moves the mark, so steady pushing speaks once. A mark later than the present
            // turn counts as out of date.
            if (turn_count > last_boulder_push_turn + 2 || turn_count < last_boulder_push_turn)
                show_message("With %s effort you move %s.",
                             kind_has2(hero_form(), mf2::throws_boulders) ? "little" : "great",
                             the_boulder(boulder, name, sizeof name));
            // Only pushing on foot exercises strength and moves the mark; a steed's work does
            // neither.
            record_exercise(attr_str, true);
            last_boulder_push_turn = turn_count;
        }

        // The boulder is about to take the square, so a remembered unseen monster there no longer
        // holds.
        if (level_cell(rx, ry).remembered == glyph_invisible) forget_object_at(rx, ry);
        move_object_to(boulder, rx, ry);
        mark_sight_clear(sx, sy);
        mark_sight_blocked(rx, ry);
        if (hero_blind()) {
            feel_square(rx, ry);
            feel_square(sx, sy);
        } else {
            update_square(sx, sy);
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Chewing.

namespace {

// Plain stone on an arboreal level is treated as a tree, which changes the words, the effort
// needed and what is left behind.
bool rock_counts_as_tree(int x, int y) {
    const map_cell &c = level_cell(x, y);
    return c.terrain == terrain_tree ||
           (c.terrain == terrain_stone && (current_level.level_flags.layout & level_arboreal));
}

const char *chewed_thing_word(int x, int y) {
    // The boulder is named first, since one lodged in rock or a doorway is chewed before what
    // surrounds it.
    if (boulder_at(x, y)) return "boulder";
    if (rock_counts_as_tree(x, y)) return "tree";
    if (door_is_shut(x, y) || level_cell(x, y).terrain == terrain_door) return "door";
    return "rock";
}

// A watchman who sees the chewing may warn the hero.
int keeps_chewing(int x, int y) {
    town_watch_dig_warning(nullptr, x, y, false);
    return 1;
}

}  // namespace

// Called once for each bite, with the progress kept in dig_context between calls. Returns 1 while
// the hero must stay put, whether still chewing or unable to, and 0 once the way is open.
int still_chewing(int x, int y) {
    map_cell &cell = level_cell(x, y);
    object *boulder = boulder_at(x, y);
    // Progress made digging downwards must not count towards chewing, so it is thrown away.
    if (dig_context.down) dig_context = dig_state{};

    // The test is skipped when a boulder is there: it can be eaten even out of undiggable rock.
    if (!boulder && is_solid_type(cell.terrain) && !square_diggable(x, y)) {
        msg_you("hurt your teeth on the %s.", rock_counts_as_tree(x, y) ? "tree" : "hard stone");
        set_multi_count(0);
        return 1;
    }

    // Progress counts only for the same square of the same level; chewing anywhere else starts a
    // new job.
    if (dig_context.x == x && dig_context.y == y && dig_context.level == hero.level) {
        // With no damage bonus, rock goes 30, 60, 90, 120 and gives way on the fourth bite, a door
        // 60, 90, 120 on the third. Exactly 100 is not yet enough.
        dig_context.effort += 30 + hero.damage_bonus;
        if (dig_context.effort <= 100) {
            if (gflags.verbose)
                msg_you("%s chewing on the %s.", dig_context.chew ? "continue" : "begin", chewed_thing_word(x, y));
            // The flag is still false when the effort on this square came from digging by other
            // means; the first bite then says "begin" and later ones "continue".
            dig_context.chew = true;
            return keeps_chewing(x, y);
        }
        // Eaten through.
        hero.conduct[conduct_food]++;
        // Whatever was eaten through, be it rock, wood or a boulder, feeds the hero 1 to 20 points
        // and counts as a meal for the conduct.
        hero.nutrition += roll_die(20);
        const char *message = nullptr;
        const char *damage_word = nullptr;
        if (boulder) {
            obj_extract_self(boulder);
            dealloc_obj(boulder);
            msg_you("eat the boulder.");
            // With the boulder gone the square may still be closed by rock, a shut door or another
            // boulder. Sight stays blocked, and the next bite starts a new job on what is left.
            if (is_solid_type(cell.terrain) || door_is_shut(x, y) || boulder_at(x, y)) {
                mark_sight_blocked(x, y);
                dig_context = dig_state{};
                update_square(x, y);
                return 1;
            }
        } else if (is_wall_type(cell.terrain)) {
            if (in_shop_room(x, y)) {
                // The charge grows with strength: 10 times 18 makes 180. It is entered before the
                // wall is changed, while payment is demanded only after the chewing message.
                add_shop_damage(x, y, 10L * condensed_strength());
                damage_word = "damage";
            }
            // What replaces the wall suits the level: floor in a maze, corridor in a cavern
            // outside town, and otherwise an empty doorway.
            if (current_level.level_flags.features & level_is_maze)
                cell.terrain = terrain_room;
            else if ((current_level.level_flags.layout & level_cavernous) && !inside_town(x, y))
                cell.terrain = terrain_corridor;
            else {
                cell.terrain = terrain_door;
                cell.flags = door_none;
            }
            message = "chew a hole in the wall.";
        } else if (rock_counts_as_tree(x, y)) {
            cell.terrain = terrain_room;
            cell.flags = 0;
            message = "chew through the tree.";
        } else if (cell.terrain == terrain_sdoor) {
            cell.terrain = terrain_door;
            if (cell.flags & door_trapped) {
                // The trap is used up together with the door. The message stays null, so no line
                // about chewing through follows the blast.
                cell.flags = door_none;
                booby_trap_blast("secret door", 0);
            } else {
                // Only the door's state bits are replaced; its other flags are kept.
                cell.flags = (cell.flags & ~door_state_mask) | door_broken;
                message = "chew through the secret door.";
            }
        } else if (cell.terrain == terrain_door) {
            if (in_shop_room(x, y)) {
                add_shop_damage(x, y, 400);
                damage_word = "break";
            }
            if (cell.flags & door_trapped) {
                cell.flags = door_none;
                booby_trap_blast("door", 0);
            } else {
                cell.flags = (cell.flags & ~door_state_mask) | door_broken;
                message = "chew through the door.";
            }
        } else {
            // What remains, such as stone and secret corridors, becomes an open corridor.
            cell.terrain = terrain_corridor;
            cell.flags = 0;
            message = "chew a passage through the rock.";
        }
        mark_sight_clear(x, y);
        update_square(x, y);
        if (message) msg_you("%s", message);
        if (damage_word) demand_damage_payment(damage_word, false);
        // Clears the finished job, so that its effort cannot count again towards something later
        // put on the same square.
        dig_context = dig_state{};
        return 0;
    }

    // A new job. Rock and walls (secret doors and secret corridors among
    // them, a boulder lodged in them too) take more work than doors, trees
    // and boulders on open ground.
    dig_context.down = false;
    dig_context.chew = true;
    dig_context.warned = false;
    dig_context.x = static_cast<int8_t>(x);
    dig_context.y = static_cast<int8_t>(y);
    dig_context.level = hero.level;
    bool rock_or_wall = is_solid_type(cell.terrain) && !rock_counts_as_tree(x, y);
    dig_context.effort = (rock_or_wall ? 30 : 60) + hero.damage_bonus;
    const char *thing = chewed_thing_word(x, y);
    // Gives "start chewing on a boulder." or "start chewing a hole in the door.", with boulders
    // and trees taking the first form.
    msg_you("start chewing %s %s.", (boulder || rock_counts_as_tree(x, y)) ? "on a" : "a hole in the", thing);
    return keeps_chewing(x, y);
}

// ---------------------------------------------------------------------------
// The Riders.

namespace {

bool rises_again(int kind) {
    // The wizard's corpse is handled like those of the three Riders and stops a push in the same
    // way.
    return kind == mk_death || kind == mk_pestilence || kind == mk_famine || kind == mk_wizard_of_vadova;
}

}  // namespace

// A null message makes the rising silent, and a square off the map gives 0, so callers need not
// check the bounds first.
int revive_rider_corpses(int x, int y, const char *message) {
    if (!on_playable_map(x, y)) return 0;
    monster *revived = nullptr;
    object *next;
    for (object *o = object_piles[x][y]; o; o = next) {
        // Read before the revival, which may take the corpse off the pile and leave its link
        // useless.
        next = o->nexthere;
        if (o->kind != kind_corpse || !rises_again(o->corpse_kind)) continue;
        map_pos spot;
        monster *there = monster_at(x, y);
        // Whoever stands on the square is moved aside first, to leave room for the one that rises.
        if (there && nearest_free_spot(&spot, x, y, there->kind)) move_monster_to(there, spot.x, spot.y);
        if (message) show_message_once("%s", message);
        revived = revive_corpse(o);
    }
    if (revived) {
        map_pos spot;
        monster *there = monster_at(x, y);
        // Whoever holds the square at the end may be unable to stay on its terrain and is then
        // moved to the nearest free spot.
        if (there && !spot_is_valid_for(x, y, there, 0) && nearest_free_spot(&spot, x, y, there->kind))
            move_monster_to(there, spot.x, spot.y);
    }
    return revived != nullptr;
}
