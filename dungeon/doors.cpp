// Doors and locks: the open and close commands, lock picking and forcing as
// occupations, and the magic of opening, locking and striking on doors and
// boxes.

#include "dungeon/doors.h"

#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/level_creation.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

// Carries out the hero's work on doors and locks, and the effect of beams on them. Opening and
// closing settle in one command, while picking and forcing run as occupations: a command fills
// lockpick_context and hands a turn function to start_occupation, and that function returns
// nonzero until the work ends. Both occupations share this one context, so starting either
// replaces what the other left there. A nonzero turns_used is what lets a later command resume, so
// the turn functions zero it when the hero gives up or the target is out of place. Beams change
// doors and boxes directly and clear the context when they upset the lock being worked on.
lockpick_state lockpick_context = {};

// Drops the door and box pointers as well as the count. Setting turns_used to 0 alone also
// prevents a resume, but leaves the pointers standing.
void clear_lockpick_state() { lockpick_context = lockpick_state{}; }

namespace {

// Masks off the trapped bit, so the result can be compared with == against a plain state such as
// door_open even on a trapped door.
uint8_t door_state(const map_cell &c) { return c.flags & door_state_mask; }

// The state bits change; the trapped bit and the bits above stay unless the
// new state clears the trap.
void set_door_state(map_cell &c, uint8_t state) {
    // Both sides are masked: the old state bits are cleared first so that two states never mix,
    // and the new value cannot spill into the trapped bit. Removing a trap therefore needs a
    // separate clear_door_trap.
    c.flags = static_cast<uint8_t>((c.flags & ~door_state_mask) | (state & door_state_mask));
}
void clear_door_trap(map_cell &c) { c.flags = static_cast<uint8_t>(c.flags & ~door_trapped); }

bool hero_has_no_hands() { return kind_has1(hero_form(), mf1::no_hands); }
// Both tests are needed: the hero must still be held, and held by a pit and not by some other
// trap.
bool hero_in_pit() { return hero.trap_turns > 0 && hero.trap_type == hold_pit; }
bool hero_is_tiny() { return hero_form()->size == size_tiny; }

// What the hero does to redisplay a door: feel it blind, else look again.
void show_door_change(int x, int y) {
    if (hero_blind())
        feel_square(x, y);
    else
        update_square(x, y);
}

// The booby trap of a door goes off in the hero's hands: no door is left.
void door_blows_up_on_hero(map_cell &c, int x, int y) {
    // Only the cell and the shop's claim are handled here. The callers must redraw the square and
    // mark it clear to sight afterwards, since both picking and opening can end here.
    booby_trap_blast("door", body_finger);
    set_door_state(c, door_none);
    clear_door_trap(c);
    if (square_in_shop(x, y)) add_shop_damage(x, y, 0);
}

// Accepts null, so callers can pass the result of a monster lookup straight in. Both the vertical
// and the horizontal door symbol count.
bool disguised_as_closed_door(const monster *m) {
    return m && m->disguise_type == disguise_map_feature &&
           (m->disguise == symbol_vclosed_door || m->disguise == symbol_hclosed_door);
}

// Succeeds when the roll is below the average of dexterity, condensed strength and constitution.
// With 12, 15 and 15 the sum is 42 and the limit 14, so a roll of 13 succeeds and 14 fails.
// Opening and closing pass differently made rolls.
bool door_strength_roll(int roll) {
    return roll < (effective_attribute(attr_dex) + condensed_strength() + effective_attribute(attr_con)) / 3;
}

const char *see_or_feel() { return hero_blind() ? "feel" : "see"; }

// The hands a door needs and the pit the hero may be down in, then the
// square beside him the player picks; action is the verb of the no-hands
// text ("open", "close").
bool pick_door_square(const char *action, int *x, int *y) {
    if (hero_has_no_hands()) {
        msg_you_cant("%s anything -- you have no hands!", action);
        return false;
    }
    if (hero_in_pit()) {
        msg_you_cant("reach over the edge of the pit.");
        return false;
    }
    // The picked square can be the hero's own, so both callers compare it with hero.x and hero.y
    // before looking for a door.
    return pick_adjacent_square(nullptr, nullptr, hero.x, hero.y, x, y);
}

// A monster at (x, y) passing for a closed door shows itself at the hero's
// touch, unless protection from shape changers already shows it as it is.
bool door_disguise_revealed(int x, int y) {
    monster *m = unburied_monster_at(x, y);
    // The disguise test also rules out a null monster, so m can be used below. Callers return 1 on
    // a reveal, which makes the touch cost the turn.
    if (!disguised_as_closed_door(m) || has_property(prop_protection_from_shape_changers)) return false;
    reveal_hidden_monster(m);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Open and close

int open_door_command() {
    // Returns 1 when the hero really tried the door, whether it opened, resisted or proved to be a
    // monster, and 0 for each refusal, so that a mistaken command takes no time.
    int x = 0, y = 0;
    if (!pick_door_square("open", &x, &y)) return 0;
    if (x == hero.x && y == hero.y) return 0;

    if (door_disguise_revealed(x, y)) return 1;
    map_cell &c = level_cell(x, y);
    if (c.terrain != terrain_door) {
        if (c.terrain == terrain_dbwall)
            msg_there("is no obvious way to open the drawbridge.");
        else
            msg_you("%s no door there.", see_or_feel());
        return 0;
    }
    const uint8_t state = door_state(c);
    // Closed and locked are separate states, and only a closed, unlocked door gets past this test.
    // A locked one falls to the last arm of the message choice.
    if (!(state & door_closed)) {
        const char *how = state == door_broken ? " is broken"
                          : state == door_none ? "way has no door"
                          : state == door_open ? " is already open"
                                               : " is locked";
        show_message("This door%s.", how);
        // A blind hero has found out by touch what is there, so the remembered map is brought up
        // to date even though nothing opened.
        if (hero_blind()) feel_square(x, y);
        return 0;
    }
    if (hero_is_tiny()) {
        show_message("You're too small to pull the door open.");
        return 0;
    }
    if (door_strength_roll(luck_adjusted_random(20))) {
        msg_the("door opens.");
        door_open_effect(x, y);
        // The trap decides whether the door ends up open or gone. In both cases the square stops
        // blocking sight, so the redraw and the sight update after this branch serve the two
        // outcomes alike.
        if (c.flags & door_trapped)
            door_blows_up_on_hero(c, x, y);
        else
            set_door_state(c, door_open);
        show_door_change(x, y);
        mark_sight_clear(x, y);
    } else {
        // A failed pull still trains strength and falls through to the return of 1, so it uses the
        // turn.
        record_exercise(attr_str, true);
        msg_the("door resists!");
    }
    return 1;
}

// Gives its own message whenever it returns true, so callers add none for the obstacle itself.
// Monsters are looked at before objects, and only the first obstacle is reported.
bool door_obstructed(int x, int y) {
    // A monster posing as a map feature does not count as an obstacle here, but objects lying on
    // its square still do.
    if (monster *m = unburied_monster_at(x, y); m && m->disguise_type != disguise_map_feature) {
        // Uses the same words as for a real object below, so the message does not give the
        // disguised monster away.
        if (m->disguise_type == disguise_object) {
            show_message("%s's in the way.", "Something");
        } else if (hero_perceives_monster(m)) {
            show_message("%s stands in the way!", monster_the_name_cap(m));
        } else {
            show_message("%s stands in the way!", "Some creature");
            // The hero has now bumped into something he cannot perceive, so the map keeps a mark
            // of it.
            remember_unseen_monster(x, y);
        }
        return true;
    }
    if (object_piles[x][y]) {
        show_message("%s's in the way.", "Something");
        return true;
    }
    return false;
}

int close_door_command() {
    int x = 0, y = 0;
    if (!pick_door_square("close", &x, &y)) return 0;
    // Unlike opening, which silently returns 0 for the hero's own square, this answer costs a
    // turn.
    if (x == hero.x && y == hero.y) {
        msg_you("are in the way!");
        return 1;
    }
    if (door_disguise_revealed(x, y)) return 1;
    map_cell &c = level_cell(x, y);
    if (c.terrain == terrain_door) {
        const uint8_t state = door_state(c);
        if (state == door_none) {
            show_message("This doorway has no door.");
            return 0;
        }
        // Checked before the broken and already closed cases, so an obstacle is what gets reported
        // when both apply. A doorway without a door has returned already and never gets this far.
        if (door_obstructed(x, y)) return 0;
        if (state == door_broken) {
            show_message("This door is broken.");
            return 0;
        }
        if (state & (door_closed | door_locked)) {
            show_message("This door is already closed.");
            return 0;
        }
        // A trapped open door stays as it is, though the try takes a turn.
        if ((c.flags & (door_state_mask | door_trapped)) != door_open) return 1;
        // From here on the door is open and untrapped. A steed lifts the size limit and, through
        // the short circuit below, also skips the strength roll.
        if (hero_is_tiny() && !hero.steed) {
            show_message("You're too small to push the door closed.");
            return 0;
        }
        if (hero.steed || door_strength_roll(rand_below(25))) {
            msg_the("door closes.");
            door_open_effect(x, y);
            set_door_state(c, door_closed);
            show_door_change(x, y);
            // Sight is blocked only after the state has changed and the square has been redrawn,
            // the counterpart of mark_sight_clear in opening.
            mark_sight_blocked(x, y);
        } else {
            record_exercise(attr_str, true);
            msg_the("door resists!");
        }
        return 1;
    }
    if (c.terrain == terrain_drawbridge_down)
        msg_there("is no obvious way to close the drawbridge.");
    else
        msg_you("%s no door there.", see_or_feel());
    return 0;
}

// ---------------------------------------------------------------------------
// Lock picking

namespace {

// The box's name for a question whose other words take other_length
// characters: its full name when the question fits the line, else "a" with
// its kind's name, else "a box".
const char *box_question_name(object *box, size_t other_length) {
    // The total must stay under 80 characters. For " here, unlock it?" the callers pass 17 + 9 =
    // 26, so a full name of 53 characters still fits and one of 54 falls back to the kind's name.
    const char *full = object_full_name(box);
    if (std::strlen(full) + other_length < 80) return full;
    const char *kind = with_article_a(kind_base_name(box->kind));
    if (std::strlen(kind) + other_length < 80) return kind;
    return "a box";
}

const char *tool_word(int kind) {
    if (kind == kind_credit_card) return "card";
    if (kind == kind_lock_pick) return "pick";
    return "key";
}

// Gives the percent chance of success for one turn. With dexterity 14 a key has 89 on a box and 84
// on a door; a lock pick has 56 and 42, or 81 and 72 for a rogue; a card has 14 and 28, or 34 and
// 48 for a rogue. A result of 100 or more succeeds on the first roll.
int lock_chance(int tool, bool box) {
    const int dex = effective_attribute(attr_dex);
    const int rogue = hero_role_index() == role_rogue ? 1 : 0;
    if (tool == kind_skeleton_key) return box ? 75 + dex : 70 + dex;
    if (tool == kind_lock_pick) return box ? 4 * dex + 25 * rogue : 3 * dex + 30 * rogue;
    return box ? dex + 20 * rogue : 2 * dex + 20 * rogue;
}

// Exactly one of door and box is given, the other being null. The context must be filled before
// lock_action_text is called, because that text is read out of it. The count starts at 0, so work
// interrupted before its first turn starts afresh instead of resuming.
void start_lock_occupation(map_cell *door, object *box, int tool, int chance) {
    lockpick_context = lockpick_state{door, box, tool, chance, 0};
    gflags.last_command_took_time = false;
    start_occupation(pick_lock_turn, lock_action_text(), false);
}

// Recognises the door by the address of its map cell, so it fails once the hero has moved or
// hero.dx and hero.dy point elsewhere. The bounds test comes first because level_cell must not be
// asked for a square off the map. The coordinates are written even when the answer is false.
bool door_in_front(int *x, int *y) {
    *x = hero.x + hero.dx;
    *y = hero.y + hero.dy;
    return on_playable_map(*x, *y) && lockpick_context.door == &level_cell(*x, *y);
}

// Compares addresses only and never reads through box, so it can tell whether the box is still
// here before anything uses the pointer.
bool box_on_hero_square(const object *box) {
    for (object *o = object_piles[hero.x][hero.y]; o; o = o->nexthere)
        if (o == box) return true;
    return false;
}

// The boxes on the hero's square, asked about in turn; 1 when one was
// chosen, 0 when none, -1 when the player quit.
int choose_box_to_pick(object *tool) {
    // Separates a pile with no box in it, which gets a message at the end, from one whose boxes
    // were all declined, which ends silently. Both return 0.
    bool any = false;
    for (object *box = object_piles[hero.x][hero.y]; box; box = box->nexthere) {
        if (!is_box(box)) continue;
        any = true;
        if (!floor_within_reach()) {
            msg_you_cant("reach %s from up here.", with_article_the(object_short_name(box)));
            return -1;
        }
        // The question follows the box and the tool: a broken box gives "fix its lock", an
        // unlocked one "lock it", a locked one "pick its lock" with a lock pick and "unlock it"
        // with a key or card.
        const char *verb = box->broken ? "fix"
                           : !box->locked ? "lock"
                           : tool->kind == kind_lock_pick ? "pick"
                                                           : "unlock";
        const char *what = box->broken || (box->locked && tool->kind == kind_lock_pick) ? "its lock" : "it";
        char rest[64];
        // This tail is built first because its length decides how long a name for the box may be.
        // The 9 added below is the length of "There is ".
        std::snprintf(rest, sizeof rest, " here, %s %s?", verb, what);
        char question[160];
        std::snprintf(question, sizeof question, "There is %s%s", box_question_name(box, std::strlen(rest) + 9), rest);
        const int answer = ask_choice(question, "ynq", 'q');
        if (answer == 'q') return -1;
        if (answer != 'y') continue;
        // Refused only after the player has said yes, and it ends the whole search: boxes further
        // down the pile are not offered.
        if (box->broken) {
            msg_you_cant("fix its broken lock with %s.", object_full_name(tool));
            return -1;
        }
        // A card can open a locked box but cannot lock one, the same rule pick_door_lock applies
        // to doors.
        if (tool->kind == kind_credit_card && !box->locked) {
            msg_you_cant("do that with %s.", object_full_name(tool));
            return -1;
        }
        int chance = lock_chance(tool->kind, true);
        // It is the box's curse that counts here, not the tool's. The division drops the fraction,
        // so 89 becomes 44.
        if (box->cursed) chance /= 2;
        start_lock_occupation(nullptr, box, tool->kind, chance);
        return 1;
    }
    if (!any) msg_there("doesn't seem to be any sort of lock here.");
    return 0;
}

// Returns 1 only when the occupation has been started. Each refusal returns 0 and leaves
// lockpick_context as it was.
int pick_door_lock(object *tool, int x, int y) {
    if (hero_in_pit()) {
        msg_you_cant("reach over the edge of the pit.");
        return 0;
    }
    monster *m = unburied_monster_at(x, y);
    // Only a monster the hero perceives as a monster stops him. One that is unseen or disguised is
    // passed over, and the square is then judged by its terrain, so the hero is not warned.
    if (m && hero_perceives_monster(m) && m->disguise_type != disguise_map_feature &&
        m->disguise_type != disguise_object) {
        if (tool->kind == kind_credit_card && (m->shopkeeper || m->kind == &monster_kinds[mk_oracle]))
            msg_quoted_speech("No checks, no credit, no problem.");
        else
            show_message("I don't think %s would appreciate that.", monster_the_name(m));
        return 0;
    }
    map_cell &c = level_cell(x, y);
    if (c.terrain != terrain_door) {
        int bx = x, by = y;
        if (locate_drawbridge(&bx, &by))
            msg_you("%s no lock on the drawbridge.", see_or_feel());
        else
            msg_you("%s no door there.", see_or_feel());
        return 0;
    }
    const uint8_t state = door_state(c);
    if (state == door_none) {
        show_message("This doorway has no door.");
        return 0;
    }
    if (state == door_broken) {
        show_message("This door is broken.");
        return 0;
    }
    if (state == door_open) {
        msg_you("cannot lock an open door.");
        return 0;
    }
    // With no door, broken and open ruled out above, a door that is not locked here is a closed
    // one, and a card cannot lock it.
    if (tool->kind == kind_credit_card && !(state & door_locked)) {
        msg_you_cant("lock a door with a credit card.");
        return 0;
    }
    char question[32];
    // The shared ending "ock it?" makes "Unlock it?" for a locked door and "Lock it?" for a closed
    // one.
    std::snprintf(question, sizeof question, "%sock it?", state & door_locked ? "Unl" : "L");
    if (ask_choice(question, "yn", 'n') != 'y') return 0;
    start_lock_occupation(&c, nullptr, tool->kind, lock_chance(tool->kind, false));
    return 1;
}

}  // namespace

// Reads the lock as it is now and names what success would do, so it has to be called before the
// lock is flipped. Locking is tested first: a lock pick on an unlocked door gives "locking the
// door", on a locked one "picking the lock". The results are string literals, so the pointer stays
// valid while the occupation runs.
const char *lock_action_text() {
    const lockpick_state &l = lockpick_context;
    if (l.door && !(door_state(*l.door) & door_locked)) return "locking the door";
    if (l.box && !l.box->locked) return l.box->kind == kind_chest ? "locking the chest" : "locking the box";
    if (l.tool == kind_lock_pick || l.tool == kind_credit_card) return "picking the lock";
    if (l.door) return "unlocking the door";
    if (l.box) return l.box->kind == kind_chest ? "unlocking the chest" : "unlocking the box";
    return "picking the lock";
}

int apply_lock_tool(object *tool) {
    if (tool->kind != kind_skeleton_key && tool->kind != kind_lock_pick && tool->kind != kind_credit_card) {
        impossible("picking lock with object %d?", tool->kind);
        return 0;
    }
    lockpick_state &l = lockpick_context;
    // Resuming needs a tool of the same kind, not the same object, and comes before any direction
    // is asked. The chance worked out at the start is kept, so later changes in dexterity do not
    // alter it.
    if (l.turns_used && l.tool == tool->kind) {
        if (hero_has_no_hands()) {
            show_message("Unfortunately, you can no longer %s %s.", "hold the", tool_word(tool->kind));
            clear_lockpick_state();
            return 0;
        }
        // Only a box needs the floor within reach; work on a door resumes without this test.
        if (l.box && !floor_within_reach()) {
            show_message("Unfortunately, you can no longer %s %s.", "reach the", "lock");
            clear_lockpick_state();
            return 0;
        }
        msg_you("resume your attempt at %s.", lock_action_text());
        start_occupation(pick_lock_turn, lock_action_text(), false);
        return 1;
    }
    if (hero_has_no_hands()) {
        msg_you_cant("hold %s -- you have no hands!", object_full_name(tool));
        return 0;
    }
    int x = 0, y = 0;
    if (!pick_adjacent_square(nullptr, "Invalid location!", hero.x, hero.y, &x, &y)) return 0;
    // Another square means a door. What follows concerns the hero's own square, where only boxes
    // can be worked on.
    if (x != hero.x || y != hero.y) return pick_door_lock(tool, x, y);

    // A negative dz means the player pointed up.
    if (hero.dz < 0) {
        msg_there("isn't any sort of lock up %s.", hero_levitating() || hero_floating_form() ? "here" : "there");
        return 0;
    }
    if (is_lava_square(hero.x, hero.y)) {
        show_message("Doing that would probably melt your %s.", object_short_name(tool));
        return 0;
    }
    if (is_water_square(hero.x, hero.y) && !hero_under_water()) {
        msg_the("water has no lock.");
        return 0;
    }
    // Both no choice (0) and quitting (-1) become 0, so only work that has begun takes time.
    return choose_box_to_pick(tool) > 0 ? 1 : 0;
}

int pick_lock_turn() {
    lockpick_state &l = lockpick_context;
    int x = 0, y = 0;
    // Besides checking that the target is still in place, door_in_front fills x and y, which the
    // trapped door case further down needs. If the target is gone, zeroing the count keeps the
    // attempt from being resumed elsewhere.
    if (l.box ? !box_on_hero_square(l.box) : !(l.door && door_in_front(&x, &y))) {
        l.turns_used = 0;
        return 0;
    }
    if (l.door) {
        // The door is checked again each turn, since it can have been opened or destroyed after
        // the work began.
        const uint8_t state = door_state(*l.door);
        if (state == door_none || state == door_broken) {
            show_message(state == door_none ? "This doorway has no door." : "This door is broken.");
            return 0;
        }
        if (state == door_open) {
            msg_you("cannot lock an open door.");
            return 0;
        }
    }
    // The count is tested before it is raised: with 49 the hero still rolls and the count becomes
    // 50, and the next turn gives up. That allows 50 rolls in all. The first turn makes the count
    // nonzero, and from then on the attempt can be resumed.
    if (l.turns_used++ >= 50 || hero_has_no_hands()) {
        msg_you("give up your attempt at %s.", lock_action_text());
        record_exercise(attr_dex, true);
        l.turns_used = 0;
        return 0;
    }
    // With a chance of 42, rolls of 0 to 41 succeed; any other roll keeps the occupation going.
    if (rand_below(100) >= l.chance) return 1;

    // Must come before the lock changes, or the text would name the opposite action.
    msg_you("succeed in %s.", lock_action_text());
    if (l.door) {
        map_cell &c = *l.door;
        // The trap goes off whether the hero was locking or unlocking the door.
        if (c.flags & door_trapped) {
            door_blows_up_on_hero(c, x, y);
            mark_sight_clear(x, y);
            update_square(x, y);
        } else {
            // Open, broken and missing doors have returned above, so this only swaps locked and
            // closed.
            set_door_state(c, door_state(c) & door_locked ? door_closed : door_locked);
        }
    } else {
        object *box = l.box;
        box->locked = !box->locked;
        // The lock is flipped first and the box is not read again after its trap has sprung.
        if (box->trapped) spring_container_trap(box, body_finger, false);
    }
    record_exercise(attr_dex, true);
    l.turns_used = 0;
    return 0;
}

// False while a box is being picked, as the door pointer is then null. The bounds test guards the
// level_cell lookup.
bool lockpick_busy_at(int x, int y) {
    return current_occupation == pick_lock_turn && lockpick_context.door && on_playable_map(x, y) &&
           lockpick_context.door == &level_cell(x, y);
}

// Tests only the occupation and not the door pointer, so it also returns true while a box is being
// picked. When nothing is being picked, both coordinates come back as 0.
bool hero_picking_lock_at(int *x, int *y) {
    *x = *y = 0;
    if (current_occupation != pick_lock_turn) return false;
    *x = hero.x + hero.dx;
    *y = hero.y + hero.dy;
    return true;
}

// ---------------------------------------------------------------------------
// Forcing a box

namespace {

// Accepts weapons, rocks and tools that have a skill, within a range of skills and apart from
// three named kinds. A skill number may be negative, so its size is compared without the sign.
bool forcing_weapon(const object *w) {
    if (!w) return false;
    const object_kind &k = object_kinds[w->kind];
    const bool weaponish = k.object_class == weapon_class || k.object_class == rock_class ||
                           (k.object_class == tool_class && k.skill != 0);
    const int skill = k.skill < 0 ? -k.skill : k.skill;
    return weaponish && skill >= skill_dagger && skill <= skill_lance && w->kind != kind_flail &&
           w->kind != kind_aklys && w->kind != kind_rubber_hose;
}

// Blades pry and everything else bashes. The skill is compared with its sign here, so a negative
// one never pries. There is no null test: forcing_weapon must have accepted the weapon first.
bool prying_weapon(const object *w) {
    const object_kind &k = object_kinds[w->kind];
    return k.object_class == weapon_class && k.skill >= skill_dagger && k.skill <= skill_saber;
}

}  // namespace

int force_lock_command() {
    object *weapon = worn_weapon;
    if (!forcing_weapon(weapon)) {
        msg_you_cant("force anything without a %sweapon.", weapon ? "proper " : "");
        return 0;
    }
    const int pry = prying_weapon(weapon) ? 1 : 0;
    lockpick_state &l = lockpick_context;
    // Resuming depends on the same method, prying or bashing, and not on the same weapon. The
    // chance taken from the first weapon stays in force.
    if (l.turns_used && l.box && l.tool == pry) {
        msg_you("resume your attempt to force the lock.");
        start_occupation(force_lock_turn, "forcing the lock", false);
        return 1;
    }
    object *chosen = nullptr;
    for (object *box = object_piles[hero.x][hero.y]; box && !chosen; box = box->nexthere) {
        if (!is_box(box)) continue;
        // Boxes with nothing left to force are mentioned and skipped, so a locked one deeper in
        // the pile can still be offered.
        if (box->broken || !box->locked) {
            msg_there("is %s here, but its lock is already %s.", object_full_name(box),
                      box->broken ? "broken" : "unlocked");
            continue;
        }
        const char *rest = " here, force its lock?";
        char question[160];
        std::snprintf(question, sizeof question, "There is %s%s", box_question_name(box, std::strlen(rest) + 9), rest);
        const int answer = ask_choice(question, "ynq", 'q');
        // Quitting returns 0, whereas answering no to every box, or finding none to force, ends
        // with the message below and returns 1.
        if (answer == 'q') return 0;
        if (answer != 'y') continue;
        if (pry)
            msg_you("force your %s into a crack and pry.", object_short_name(weapon));
        else
            msg_you("start bashing it with your %s.", object_short_name(weapon));
        chosen = box;
        // The chance per turn is twice the weapon's large damage: a value of 8 gives 16 percent.
        l = lockpick_state{nullptr, box, pry, 2 * object_kinds[weapon->kind].large_damage, 0};
    }
    if (chosen)
        start_occupation(force_lock_turn, "forcing the lock", false);
    else
        msg_you("decide not to force the issue.");
    return 1;
}

namespace {

// The bashed box breaks apart: its contents spill or break, the shop
// charges what was lost.
void destroy_forced_box(object *box) {
    show_message("In fact, you've totally destroyed %s.", with_article_the(object_short_name(box)));
    // Settled once before anything is moved, and used for the contents and the box alike.
    const bool charged = shopkeeper_at(hero.x, hero.y) && hero_in_shop_of(hero.x, hero.y) &&
                         on_shop_floor_for_sale(hero.x, hero.y);
    long owed = 0;
    // Takes the first content object each time around; extracting it is what moves the loop on to
    // the next.
    while (object *o = box->contents) {
        obj_extract_self(o);
        // Potions always break, while other objects break one time in three. Just one of a stack
        // is lost: of 5, 4 are laid on the floor.
        if (o->object_class == potion_class || !rand_below(3)) {
            destroyed_content_message(o);
            if (charged) owed += charge_stolen_goods(o, hero.x, hero.y, keeper_peaceful_at(hero.x, hero.y), true);
            if (o->quantity < 2) {
                dealloc_obj(o);
                continue;
            }
            --o->quantity;
            // The weight covers the whole stack, so it has to be worked out again after the
            // quantity drops.
            o->weight = static_cast<uint32_t>(object_weight(o));
        }
        place_object(o, hero.x, hero.y);
        merge_with_floor_pile(o);
    }
    if (charged) {
        owed += charge_stolen_goods(box, hero.x, hero.y, keeper_peaceful_at(hero.x, hero.y), true);
        if (owed) msg_you("owe %ld %s for objects destroyed.", owed, currency_word(owed));
    }
    // Comes last, when the box is empty and its own price has been charged.
    delete_object(box);
}

}  // namespace

int force_lock_turn() {
    lockpick_state &l = lockpick_context;
    if (!l.box || !box_on_hero_square(l.box)) {
        l.turns_used = 0;
        return 0;
    }
    object *weapon = worn_weapon;
    // Taken before the count is raised, so that training is given only for using up all 50 tries
    // and not for losing the weapon or the hands.
    const bool reached_limit = l.turns_used >= 50;
    if (l.turns_used++ >= 50 || !weapon || hero_has_no_hands()) {
        msg_you("give up your attempt to force the lock.");
        if (reached_limit) record_exercise(l.tool ? attr_dex : attr_str, true);
        l.turns_used = 0;
        return 0;
    }
    if (l.tool) {
        const int erosion = weapon->erosion > weapon->erosion2 ? weapon->erosion : weapon->erosion2;
        // A sound, unenchanted blade breaks on rolls of 993 to 999, 7 in 1000 a turn. Erosion 3
        // lowers the limit to 962 and makes it 37 in 1000. Enchantment shortens the range: at +7
        // the highest roll is 992, so the blade cannot break. A cursed weapon never breaks, and
        // any other still gets a resistance roll.
        if (rand_below(1000 - weapon->enchantment) > 992 - 10 * erosion && !weapon->cursed &&
            !object_resist_roll(weapon, 0, 99)) {
            show_message("%sour %s broke!", weapon->quantity > 1 ? "One of y" : "Y", object_short_name(weapon));
            use_up_one(weapon);
            msg_you("give up your attempt to force the lock.");
            record_exercise(attr_dex, true);
            l.turns_used = 0;
            return 0;
        }
    } else {
        // Bashing is noisy on every turn, including the one that succeeds; prying wakes nobody
        // here.
        wake_monsters_near_hero();
    }
    if (rand_below(100) >= l.chance) return 1;

    msg_you("succeed in forcing the lock.");
    object *box = l.box;
    box->locked = false;
    box->broken = true;
    // Only bashing can wreck the box, one time in three. The box is deleted then, so the context
    // that still points to it has to be cleared below, after l.tool has been read for the
    // training.
    if (!l.tool && !rand_below(3)) destroy_forced_box(box);
    record_exercise(l.tool ? attr_dex : attr_str, true);
    clear_lockpick_state();
    return 0;
}

// Must be called while the object still exists, as its class, kind and name are read and a
// potion's vapours may take effect. destroy_forced_box calls it before reducing or freeing the
// stack.
void destroyed_content_message(object *o) {
    if (o->object_class == potion_class) {
        msg_you("%s %s shatter!", hero_blind() ? "hear" : "see", with_article_a(random_bottle_word()));
        // The vapours are skipped only for a form that both lacks breath and has no eyes; either
        // one alone is not enough.
        if (!(kind_has1(hero_form(), mf1::breathless) && kind_has1(hero_form(), mf1::no_eyes))) inhale_potion_vapour(o);
        return;
    }
    const char *word = "is destroyed";
    switch (kind_material(o->kind)) {
        case mat_wax: word = "is crushed"; break;
        case mat_organic: word = "is pulped"; break;
        case mat_flesh: word = "is mashed"; break;
        case mat_paper: word = "is torn to shreds"; break;
        case mat_wooden: word = "splinters to fragments"; break;
        case mat_glass: word = "shatters"; break;
        default: break;
    }
    // Named as if unseen: the hero never saw what lay inside the box.
    show_message("%s %s!", with_article_a_cap(singular_of(name_from_afar(o, object_short_name))), word);
}

// ---------------------------------------------------------------------------
// Magic on doors and boxes

namespace {

enum beam_effect { beam_other, beam_opening, beam_striking, beam_locking };

// A spell arrives as its spellbook and a wand as itself, so both kinds lead to the same effect.
beam_effect effect_of(const object *beam) {
    switch (beam->kind) {
        case kind_spellbook_knock:
        case kind_wand_opening: return beam_opening;
        case kind_spellbook_force_bolt:
        case kind_wand_striking: return beam_striking;
        case kind_spellbook_wizard_lock:
        case kind_wand_locking: return beam_locking;
        default: return beam_other;
    }
}

// The door becomes locked, keeping its trap.
void lock_door(map_cell &c, int x, int y) {
    set_door_state(c, door_locked);
    mark_sight_blocked(x, y);
    update_square(x, y);
}

}  // namespace

bool magic_on_door(object *beam, int x, int y) {
    const beam_effect effect = effect_of(beam);
    if (effect == beam_other) {
        impossible("magic (%d) attempted on door.", beam->kind);
        return false;
    }
    map_cell &c = level_cell(x, y);
    // Noted before the door changes, because the changes below alter what can be seen and the
    // messages depend on the view at the start.
    const bool seen = is_in_sight(x, y);
    const char *message = nullptr;
    int noise = 0;
    bool result = false;

    if (c.terrain == terrain_sdoor) {
        // Locking leaves a secret door hidden.
        if (effect == beam_locking) return false;
        // The wall display mode in the low state bits goes; the trap stays.
        c.terrain = terrain_door;
        set_door_state(c, door_closed);
        update_square(x, y);
        if (seen) show_message("A door appears in the wall!");
        // Opening ends with a closed door revealed. Striking goes on and hits the door it has just
        // uncovered, so a single beam can reveal and destroy it.
        if (effect == beam_opening) return true;
    }
    if (c.terrain != terrain_door) return false;
    const uint8_t state = door_state(c);

    switch (effect) {
        case beam_opening:
            if (!(state & door_locked)) return false;
            set_door_state(c, door_closed);
            message = "The door unlocks!";
            result = true;
            break;
        case beam_striking:
            // Open, broken and missing doors offer nothing to strike.
            if (!(state & (door_closed | door_locked))) return false;
            if (c.flags & door_trapped) {
                // A monster in the doorway takes the explosion, with its handling left to that
                // call. The messages here are for an empty square only.
                if (monster *m = unburied_monster_at(x, y)) {
                    booby_trapped_door_explodes(m);
                } else if (gflags.verbose) {
                    if (seen)
                        message = "KABOOM!!  You see a door explode.";
                    else if (gflags.sound)
                        msg_you_hear("a distant explosion.");
                }
                set_door_state(c, door_none);
                // Needed besides the new state, because set_door_state keeps the trapped bit.
                clear_door_trap(c);
                mark_sight_clear(x, y);
                update_square(x, y);
                noise = 40;
            } else {
                set_door_state(c, door_broken);
                if (gflags.verbose) {
                    if (seen)
                        message = "The door crashes open!";
                    else
                        msg_you_hear("a crashing sound.");
                }
                mark_sight_clear(x, y);
                update_square(x, y);
                if (vision_recalc_pending) recompute_vision(0);
                noise = 20;
            }
            result = true;
            break;
        case beam_locking:
            // On this level the doorway is turned into a secret door instead of getting a locked
            // one, so it vanishes from view.
            if (on_rogue_level()) {
                if (seen)
                    show_message("%s springs up in the older, more primitive doorway.", "A cloud of dust");
                else
                    msg_you_hear("a swoosh.");
                if (door_obstructed(x, y)) {
                    if (seen) msg_the("cloud %s.", "quickly dissipates");
                    return false;
                }
                c.terrain = terrain_sdoor;
                mark_sight_blocked(x, y);
                if (seen) msg_the("doorway vanishes!");
                update_square(x, y);
                result = true;
                break;
            }
            if (door_obstructed(x, y)) return false;
            // A door cannot form over a trap. The message is shown at once because this path
            // returns before the shared one at the end.
            if (trap_at_spot(x, y)) {
                message = "A cloud of dust springs up in the doorway, but quickly dissipates.";
                if (seen) show_message("%s", message);
                return false;
            }
            switch (state) {
                case door_none: message = "A cloud of dust springs up and assembles itself into a door!"; break;
                case door_broken: message = "The broken door reassembles and locks!"; break;
                case door_open: message = "The door swings shut, and locks!"; break;
                case door_closed: message = "The door locks!"; break;
                default: break;
            }
            // A door that was already locked gets no message and counts as unchanged, so picking
            // it is not interrupted.
            result = state != door_locked;
            lock_door(c, x, y);
            break;
        default: break;
    }
    if (message && seen) show_message("%s", message);
    if (noise) {
        // Noise is set only when a door was destroyed, 40 for an explosion and 20 for a crash, so
        // it also decides whether a shop claims damage.
        wake_monsters_around(x, y, noise);
        if (square_in_shop(x, y)) add_shop_damage(x, y, 0);
    }
    // The lock is no longer in the state the hero was working on. Clearing the context as well as
    // stopping keeps him from resuming and flipping the new state.
    if (result && lockpick_busy_at(x, y)) {
        halt_occupation();
        clear_lockpick_state();
    }
    return result;
}

bool magic_on_box_lock(object *box, object *beam) {
    switch (beam->kind) {
        case kind_spellbook_knock:
        case kind_wand_opening:
            if (box->locked) {
                show_message("Klick!");
                box->locked = false;
                return true;
            }
            // An unlocked box has its broken lock mended here, yet the result is false, as nothing
            // visible happened.
            box->broken = false;
            return false;
        case kind_spellbook_wizard_lock:
        case kind_wand_locking:
            if (!box->locked) {
                show_message("Klunk!");
                box->locked = true;
                // Locking also mends a broken lock; otherwise the box would be locked and broken
                // at once.
                box->broken = false;
                return true;
            }
            return false;
        case kind_spellbook_polymorph:
        case kind_wand_polymorph:
            // Polymorph may turn the box into something else, so work on it, picking or forcing,
            // is forgotten before the stored pointer is used again.
            if (lockpick_context.box == box) clear_lockpick_state();
            return false;
        default: return false;
    }
}
