// Teleportation: the hero's teleport within the level (controlled or
// random), the ^T command, the level teleport with its prompt, the hero's
// side of teleportation traps, level teleporters and magic portals, and the
// random relocation of monsters and objects with the no-teleport rules.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/attributes.h"
#include "core/commands.h"
#include "core/debug_commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/regions.h"
#include "core/roles.h"
#include "core/trail.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/ball_and_chain.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/tools.h"
#include "storage/game_end.h"

namespace {

// Tests one feature bit of the current level. Callers decide what it forbids: teleport_hero lets
// debug mode past it, while teleport_forbidden_for does not.
bool no_teleport_level() { return current_level.level_flags.features & level_no_teleport; }

// Controlled and not stunned, or debug mode.
bool teleport_is_controlled() {
    // Stunning suspends the hero's own control, but debug mode counts as control even then.
    // Confusion and unconsciousness are not looked at here; the callers deal with them.
    return (hero_has_teleport_control() && !hero_stunned()) || gflags.debug_mode;
}


// All four edges count as inside, so a box with equal corners still holds one square.
bool inside_box(int x, int y, int lx, int ly, int hx, int hy) { return x >= lx && x <= hx && y >= ly && y <= hy; }

bool inside_exclusion(const arrival_area &a, int x, int y) {
    return inside_box(x, y, a.exclude_lx, a.exclude_ly, a.exclude_hx, a.exclude_hy);
}

// The area without its excluded inner box.
bool inside_area_outside_exclusion(const arrival_area &a, int x, int y) {
    return inside_box(x, y, a.lx, a.ly, a.hx, a.hy) && !inside_exclusion(a, x, y);
}

// The hero's way of moving for a verb ("jump", "step").
const char *hero_moves(const char *verb) { return locomotion_verb(hero_monster.kind, verb); }

// The level's vault, or none.
room_info *level_vault() { return find_room_of_type(room_vault); }

// Room numbers in the map cells are offset by 3 from room_table, so a cell value of 5 means
// room_table[2]. Values below 3 have no entry, and the bound check keeps larger ones inside the
// table.
bool in_temple_room(int x, int y) {
    int room = level_cell(x, y).room & room_number_mask;
    return room >= 3 && room - 3 < room_table_size && room_table[room - 3].kind == room_temple;
}

void shudder() { msg_you("shudder for a moment."); }

// Looks only at the start of the answer: "12th" and "-3" count as numbers, while "-" alone or "+3"
// is passed on as a level name. Leading spaces must already be skipped.
bool is_number_answer(const char *s) {
    return (s[0] >= '0' && s[0] <= '9') || (s[0] == '-' && s[1] >= '0' && s[1] <= '9');
}

}  // namespace

// Control can come from the hero's property or from the form the hero currently has; either is
// enough.
bool hero_has_teleport_control() {
    return has_property(prop_teleport_control) || kind_has1(hero_form(), mf1::teleport_control);
}

// Compares both ends of the move with each arrival area's excluded box. A move within the box or
// wholly outside it is fine, but one that crosses its border is refused in either direction.
bool teleport_region_allows(int x1, int y1, int x2, int y2) {
    for (const arrival_area *a : {&arrival_from_above, &arrival_from_below}) {
        // An exclude_lx of 0 means the area has no excluded box, so it sets no limit.
        if (!a->exclude_lx) continue;
        if (inside_exclusion(*a, x1, y1) != inside_exclusion(*a, x2, y2)) return false;
    }
    return true;
}

bool teleport_spot_ok(int x, int y, bool traps_allowed) {
    if (!traps_allowed && on_playable_map(x, y) && trap_at_spot(x, y)) return false;
    if (!spot_is_valid_for(x, y, &hero_monster, 0)) return false;
    if (!teleport_region_allows(hero.x, hero.y, x, y)) return false;
    return hero_crosses_regions(x, y);
}

// Moves the hero without checking the destination; callers test it with teleport_spot_ok first.
// With a ball and chain there are three courses: the ball is near enough to stay, it is dragged
// along, or it is lifted before the move and laid down after it. drag_allowed is changed on the
// way to record which one applies.
void move_hero_to_spot(int x, int y, bool drag_allowed) {
    bool punished = worn_ball && worn_chain;
    // A worn ball that is loc_free lies nowhere, so there is nothing to lift or drag yet.
    bool ball_active = punished && worn_ball->location != loc_free;
    bool in_range = false;
    if (ball_active) {
        // Distance is the larger of the two axis differences, so a ball at (10,5) is still in
        // range of a hero going to (12,7), but not of one going to (13,5).
        if (worn_ball->location == loc_floor && std::max(std::abs(worn_ball->x - x), std::abs(worn_ball->y - y)) <= 2) {
            in_range = true;
        } else if (!drag_allowed || std::max(std::abs(hero.x - x), std::abs(hero.y - y)) > 1) {
            // Clearing the flag ties this lift to the lay_ball_and_chain call after the move; the
            // two must stay paired. Dragging remains possible only for a move of at most one
            // square.
            drag_allowed = false;
            lift_ball_and_chain();
        }
    }
    hero.trap_turns = 0;
    // Read before the engulfed bit is cleared below, since the later steps need to know where the
    // hero came from.
    bool was_engulfed = hero_engulfed();
    hero.holder = nullptr;
    // Kept because the square left behind is tidied and redrawn only once the hero has gone from
    // it.
    int old_x = hero.x, old_y = hero.y;

    // The hiding bit is worked out anew for the destination: forms that hide under things need an
    // object there, sea forms need water, and all others lose the bit.
    const monster_kind *form = hero_monster.kind;
    if (form && kind_has1(form, mf1::hides_under)) {
        if (current_level.objects[x][y]) hero.state_bits |= state_hiding;
        else hero.state_bits = static_cast<uint8_t>(hero.state_bits & ~state_hiding);
    } else if (form && form->mclass == mclass_sea) {
        if (is_water_square(x, y)) hero.state_bits |= state_hiding;
        else hero.state_bits = static_cast<uint8_t>(hero.state_bits & ~state_hiding);
    } else {
        hero.state_bits = static_cast<uint8_t>(hero.state_bits & ~state_hiding);
    }
    if (was_engulfed) {
        hero.state_bits = static_cast<uint8_t>(hero.state_bits & ~state_engulfed);
        hero.engulfed_turns = 0;
        // The ball of an engulfed hero was off the map, so it was not lifted above. Marking it
        // active with dragging off makes the final step lay it down at the new square.
        if (punished && !ball_active) {
            ball_active = true;
            drag_allowed = false;
        }
        redraw_map();
    }
    if (ball_active && (in_range || drag_allowed)) {
        // drag_iron_ball fills in the new ball and chain squares, and they are shifted only if it
        // agrees. This happens while the hero is still on the old square, as the drag is worked
        // out from there to (x, y).
        int control = 0, bx = 0, by = 0, cx = 0, cy = 0;
        bool delay = false;
        if (drag_iron_ball(x, y, &control, &bx, &by, &cx, &cy, &delay, drag_allowed))
            shift_ball_and_chain(false, control, bx, by, cx, cy);
    }

    put_hero_at(x, y);
    // The hero may have had no proper place on the map before, in which case there is no old
    // square to settle or redraw.
    if (on_playable_map(old_x, old_y)) {
        settle_boulder_in_pit(old_x, old_y);
        update_square(old_x, old_y);
    }
    // True in just the cases where the ball was lifted above or came out of an engulfer with the
    // hero.
    if (ball_active && !in_range && !drag_allowed) lay_ball_and_chain();
    clear_hero_trail();
    // The regions know the hero at the new square, without their actions.
    update_hero_regions();
    redisplay_monsters();
    vision_recalc_pending = 1;
    set_multi_count(0);
    recompute_vision(0);
    // Comes after position, ball, regions and vision are up to date, so that whatever the new
    // square does to the hero starts from a consistent state.
    square_arrival_effects(1);
    invocation_check();
}

// Returns false, with the hero unmoved, if no try succeeds. Columns run from 1 to map_columns - 1,
// as column 0 is not used for positions.
bool random_teleport_spot(bool drag_allowed) {
    for (int tries = 0; tries < 401; ++tries) {
        int x = roll_die(map_columns - 1), y = rand_below(map_rows);
        // The first 201 tries (0 to 200) avoid squares with traps; the remaining 200 accept them,
        // so a crowded level can still yield a spot.
        if (teleport_spot_ok(x, y, tries >= 201)) {
            move_hero_to_spot(x, y, drag_allowed);
            return true;
        }
    }
    return false;
}

// Goes through the refusals first, then the hero's own choice, then a random spot. A choice that
// cannot be honoured falls through to the random teleport, whereas cancelling the choice ends the
// whole attempt.
void teleport_hero() {
    if (no_teleport_level() && !gflags.debug_mode) {
        show_message("A mysterious force prevents you from teleporting!");
        return;
    }
    // With the Amulet or on the tower levels one attempt in three fails. Debug mode is not exempt
    // from this, unlike the test above.
    if (((hero.carried_specials & carry_amulet) || on_tower_levels(hero.level)) && !rand_below(3)) {
        msg_you_feel("disoriented for a moment.");
        return;
    }
    if (teleport_is_controlled()) {
        if (hero_is_unconscious()) {
            show_message("Being unconscious, you cannot control your teleport.");
        } else {
            char steed[message_line_size] = "";
            if (hero.steed) std::snprintf(steed, sizeof steed, " and %s", monster_the_name(hero.steed));
            show_message("To what position do you%s want to be teleported?", steed);
            map_pos spot = {hero.x, hero.y};
            // Backing out of the selection, or picking column 0, leaves the hero in place without
            // a random teleport.
            if (pick_map_position(&spot, 0, "the desired position") < 0 || spot.x < 1) return;
            if (teleport_spot_ok(spot.x, spot.y, false)) {
                move_hero_to_spot(spot.x, spot.y, false);
                return;
            }
            show_message("Sorry...");
        }
    }
    random_teleport_spot(false);
}

// Tries one random spot in the vault. If there is no vault, or that single spot is unsuitable, it
// becomes an ordinary teleport with all the checks of teleport_hero.
void vault_teleport_hero() {
    if (room_info *vault = level_vault()) {
        map_pos spot;
        if (random_room_spot(vault, &spot) && teleport_spot_ok(spot.x, spot.y, false)) {
            move_hero_to_spot(spot.x, spot.y, false);
            return;
        }
    }
    teleport_hero();
}

// Chooses the means in order: a known teleportation trap underfoot, then teleporting at will, then
// the spell. Only the last two demand strength and energy, and only they cost nutrition at the
// end.
int teleport_command() {
    level_trap *trap = trap_at_spot(hero.x, hero.y);
    // A trap the hero has not discovered must not be given away, so it is treated as absent.
    if (trap && (!trap->seen || trap->kind != trap_teleport)) trap = nullptr;
    bool vault = false;
    if (trap && trap->once) {
        show_message("This is a vault teleport, usable once only.");
        if (ask_choice("Jump in?", "yn", 'n') == 'n') {
            // Declining the vault trap does not end the command; it goes on as if no trap were
            // here, by will or by spell.
            trap = nullptr;
        } else {
            // The one-use trap is gone before the teleport is tried, so it stays used up even if
            // the pets then prevent the departure.
            remove_trap(trap);
            update_square(hero.x, hero.y);
            vault = true;
        }
    }
    bool with_trap = trap != nullptr;
    trap = nullptr;  // removed, or not wanted beyond this point
    if (with_trap) msg_you("%s onto the teleportation trap.", hero_moves("jump"));

    if (!with_trap) {
        // The property alone is not enough: wizards need experience level 8 and other roles level
        // 12. A form that teleports by nature needs no level.
        bool at_will = (has_property(prop_teleportitis) &&
                        hero.experience_level >= (hero_role_is(role_wizard) ? 8 : 12)) ||
                       hero_form_teleports();
        int spell = -1;
        if (!at_will) {
            spell = known_spell_index(kind_spellbook_teleport_away);
            // A confused hero cannot use the spell, which then counts as unknown here.
            if (spell >= 0 && hero_confused()) spell = -1;
            if (spell < 0 && !gflags.debug_mode) {
                if (has_property(prop_teleportitis)) msg_you("are not able to teleport at will.");
                else msg_you("don't know that spell.");
                return 0;
            }
        }
        const char *what = spell >= 0 ? "for a teleport spell" : "to teleport";
        if ((hero.nutrition <= 100 || effective_attribute(attr_str) < 6) && !gflags.debug_mode) {
            msg_you("lack the strength %s.", what);
            return 1;
        }
        // Integer arithmetic: a spell level of 6 gives 42 / 2 - 2 = 19, and 5 gives 35 / 2 - 2 =
        // 15. The hero needs more than the cost, so exactly 19 energy is refused for a cost of 19.
        int cost = object_kinds[kind_spellbook_teleport_away].aux_level * 7 / 2 - 2;
        if (hero.energy <= cost) {
            if (gflags.debug_mode) {
                // Debug mode pays what there is, which brings the energy to 0 rather than below
                // it.
                cost = hero.energy;
            } else {
                msg_you("lack the energy %s.", what);
                return 1;
            }
        }
        if (refuse_if_overloaded("Your concentration falters from carrying so much.")) return 1;
        if (spell >= 0) {
            record_exercise(attr_wis, true);
            int took = cast_spell_by_index(spell);
            // cast_spell_by_index does the whole job, so the command normally ends here. Only in
            // debug mode does a cast that did not come off go on to the plain teleport below,
            // without charging energy in this function.
            if (took || !gflags.debug_mode) return took ? 1 : 0;
        } else {
            hero.energy -= cost;
            gflags.status_redraw = true;
        }
    }

    // Asked before leaving, as a leashed pet that cannot come along stops the teleport. Energy
    // taken above is not given back. The second call, after the move, deals with the pets at the
    // new place.
    if (!leashed_pets_keep_up()) {
        shudder();
        return 0;
    }
    if (vault) vault_teleport_hero();
    else teleport_hero();
    leashed_pets_keep_up();
    if (!with_trap) use_nutrition(100);
    return 1;
}

// ---------------------------------------------------------------------------
// The level teleport.

int random_teleport_depth() {
    int current = level_depth(hero.level);
    // One call in five gives no move, and on the Knox level none does.
    if (!rand_below(5) || same_level(hero.level, dungeon_landmarks.knox)) return current;
    const dungeon_info &here = dungeons[hero.level.dungeon];
    int low = in_quest_dungeon(hero.level) ? here.depth_start : 1;
    int high = here.level_count + here.depth_start - 1;
    // Until the invocation is done, the last level of the hellish dungeon is kept out of reach.
    if (in_hellish_dungeon(hero.level) && !(hero.event_bits2 & event2_invoked)) --high;
    // From depth 5 with low 1 the span is 7, so the draw gives 1 to 7. Raising 5 to 7 by one turns
    // this into 1 to 4 or 6 to 8, and so skips the current depth.
    int span = current + 3 - low;
    int n = low + (span > 0 ? rand_below(span) : 0);
    if (n >= current) ++n;
    if (n > high) {
        n = high;
        // On the bottom level, clamping to high would often mean staying put, so the hero goes one
        // to three levels up instead.
        if (is_bottom_level(hero.level)) n = high - roll_die(3);
    }
    // Reached when those steps up overshoot the top of a short dungeon. If the top is also the
    // current level, the hero goes one to three down, but not past high.
    if (n < low) {
        n = low;
        if (n == current) {
            n = low + roll_die(3);
            if (n > high) n = high;
        }
    }
    return n;
}

namespace {

// A prompted destination: the depth, or a level chosen from the menu.
struct level_answer {
    // For typed answers 0 stands for no destination, as the prompt loop takes a depth of 0 as an
    // invalid answer or as Nowhere.
    int depth = 0;
    bool random = false;      // a random level teleport
    bool nothing = false;     // nothing happens
    bool forced = false;      // picked from the debug menu
    bool typed_number = false;  // a number, not a level's name
    // Meaningful only together with forced; otherwise the caller derives the level from depth.
    level_id picked = {0, 0};
};

// Repeats the prompt until an answer settles the matter, setting either a depth or one of the
// flags random, nothing and forced. After ten answers without a destination it gives up and makes
// the teleport random.
level_answer ask_teleport_level() {
    level_answer answer;
    char buffer[message_line_size];
    for (int prompts = 1;; ++prompts) {
        char prompt[96];
        std::snprintf(prompt, sizeof prompt, "To what level do you want to teleport?%s",
                      prompts == 1 ? "" : gflags.debug_mode ? " [type a number or ? for a menu]" : " [type a number]");
        buffer[0] = 0;
        if (active_port.read_line) active_port.read_line(prompt, buffer, sizeof buffer);
        else buffer[0] = '\033';
        const char *text = buffer;
        while (*text == ' ') ++text;
        if (text[0] == '\033') {
            // Confusion can turn even a cancelled prompt into a random teleport, with luck
            // weighing in.
            if (hero_confused() && luck_adjusted_random(5)) {
                show_message("Oops...");
                answer.random = true;
            } else {
                answer.nothing = true;
            }
            return answer;
        }
        // Asking for a random level comes before the confusion test, so it succeeds without the
        // "Oops...".
        if (std::strcmp(text, "*") == 0) {
            answer.random = true;
            return answer;
        }
        if (hero_confused() && luck_adjusted_random(5)) {
            show_message("Oops...");
            answer.random = true;
            return answer;
        }
        if (gflags.debug_mode && std::strcmp(text, "?") == 0) {
            // The menu sets the dungeon only when a level is picked: the
            // planes' depths are 0 and below, so the depth cannot tell.
            int d = -1, l = 0;
            int depth = show_dungeon_overview(true, &d, &l);
            if (d < 0) {
                answer.nothing = true;
                return answer;
            }
            answer.forced = true;
            answer.picked = {static_cast<int8_t>(d), static_cast<int8_t>(l)};
            answer.depth = depth;
            // Entering the endgame from outside goes to the earth level whichever plane was
            // picked, and the hero is given the Amulet if not already carrying it.
            if (in_endgame_dungeon(answer.picked) && !in_endgame()) {
                answer.picked = dungeon_landmarks.earth;
                bool given = false;
                if (!(hero.carried_specials & carry_amulet)) {
                    if (object *amulet = make_object(kind_amulet_of_vadova, true, false)) {
                        addinv(amulet);
                        given = true;
                    }
                }
                show_message("%s.", given ? "Destination is earth level with the amulet" : "Destination is earth level");
            }
            return answer;
        }
        bool number = is_number_answer(text);
        int depth = number ? std::atoi(text) : level_by_name(text);
        // A name that matches no level gives 0, just like a typed 0. The number flag tells them
        // apart below: the name is asked for again, while the number leads to Nowhere.
        if (depth != 0) {
            answer.depth = depth;
            answer.typed_number = number;
            return answer;
        }
        if (prompts >= 10) {
            answer.random = true;
            return answer;
        }
        if (number) {
            if (ask_choice("Go to Nowhere.  Are you sure?", "ynq", 'q') != 'y') {
                answer.nothing = true;
                return answer;
            }
            msg_you("%s in agony as your body begins to warp...",
                    hero_monster.kind && hero_monster.kind->sound == sound_silent ? "writhe" : "scream");
            if (active_port.show_window) active_port.show_window(message_window_id, false);
            msg_you("cease to exist.");
            if (invent) msg_your("possessions land on the %s with a thud.", surface_word(hero.x, hero.y));
            killer_format = 2;
            std::snprintf(killer_text, sizeof killer_text, "%s", "committed suicide");
            end_game(cause_died);
            // Reached only if end_game returns, that is, if the hero survives the death. The level
            // teleport is then dropped.
            show_message("An energized cloud of dust begins to coalesce.");
            msg_your("body rematerializes%s.", invent ? ", and you gather up all your possessions" : "");
            answer.nothing = true;
            return answer;
        }
    }
}

// Above the dungeon: heaven, the clouds, and the way down to the surface.
// The hero who survives leaves the dungeon (its change is scheduled).
void teleport_out_of_dungeon(int depth) {
    const char *escape = nullptr;
    const char *death = nullptr;
    if (hero.shops_here[0]) {
        // Leaving the shop this way is leaving without paying.
        hero.shops_here[0] = hero.shops_before[0] = hero.shops_entered[0] = 0;
    }
    if (depth <= -10) {
        msg_you("arrive in heaven.");
        msg_quoted_speech("Thou art early, but we'll admit thee.");
        death = "went to heaven prematurely";
    } else if (depth == -9) {
        msg_you_feel("deliriously happy. ");
        show_message("(In fact, you're on Cloud 9!) ");
        if (active_port.show_window) active_port.show_window(message_window_id, false);
    } else {
        msg_you("are now high above the clouds...");
    }
    if (!death) {
        if (hero_levitating()) {
            escape = "float gently down to earth";
        } else if (hero_flies_now()) {
            escape = "fly down to the ground";
        } else {
            show_message("Unfortunately, you don't know how to fly.");
            msg_you("plummet a few thousand feet to your death.");
            // Static because death still points to it after this block has ended.
            static char fell[killer_text_size];
            std::snprintf(fell, sizeof fell, "teleported out of the dungeon and fell to %s death",
                          hero_is_female_own_form() ? "her" : "his");
            death = fell;
        }
    }
    if (death) {
        // The level is changed only so that end_game sees the place of death, and is put back if
        // the hero survives. The departure itself is scheduled below.
        level_id real = hero.level;
        hero.level = {0, static_cast<int8_t>(depth <= -10 ? -10 : 0)};
        killer_format = 2;
        std::snprintf(killer_text, sizeof killer_text, "%s", death);
        end_game(cause_died);
        hero.level = real;
        escape = "find yourself back on the surface";
    }
    msg_you("%s.", escape);
    schedule_level_change({0, 0}, false, false, 0, nullptr, nullptr);
}

}  // namespace

// Settles a depth by prompt or at random, then turns it into a level of the right dungeon and
// schedules the change. The pets are checked after the answer and before anything is scheduled, so
// a refusal leaves the hero's level as it was.
void level_teleport_hero() {
    if (!gflags.debug_mode &&
        ((hero.carried_specials & carry_amulet) || in_endgame() || hero_in_dovarod())) {
        msg_you_feel("very disoriented for a moment.");
        return;
    }
    level_answer answer;
    bool controlled = teleport_is_controlled();
    if (controlled) {
        answer = ask_teleport_level();
        if (answer.nothing) return;
        if (answer.depth > 0 && same_level(hero.level, dungeon_landmarks.knox)) {
            shudder();
            return;
        }
        // A number typed in the quest counts from the quest's first depth; a
        // level's name already gives its own depth.
        if (!answer.random && !answer.forced && answer.typed_number && answer.depth > 0 &&
            in_quest_dungeon(hero.level))
            answer.depth += dungeons[hero.level.dungeon].depth_start - 1;
    }
    if (!controlled || answer.random) {
        // Starting from a fresh answer drops whatever the prompt had filled in, so no earlier flag
        // affects the random destination.
        answer = level_answer{};
        answer.depth = random_teleport_depth();
        if (answer.depth == level_depth(hero.level)) {
            shudder();
            return;
        }
    }
    if (!leashed_pets_keep_up()) {
        shudder();
        return;
    }
    int depth = answer.depth;
    level_id destination = hero.level;
    if (in_endgame()) {
        int levels = dungeons[hero.level.dungeon].level_count;
        // Endgame levels are addressed by negative depths counted back from the level count: with
        // 6 levels, -1 gives level 5 and -5 gives level 1. Zero, positive numbers and -6 or less
        // are refused.
        if (depth < 0 && -levels < depth) {
            destination = {hero.level.dungeon, static_cast<int8_t>(levels + depth)};
            schedule_level_change(destination, false, false, 0, nullptr, nullptr);
        } else {
            msg_you_cant("get there from here.");
        }
        return;
    }
    if (depth < 0 && !answer.forced) {
        teleport_out_of_dungeon(depth);
    } else if (answer.forced) {
        destination = answer.picked;
    } else {
        const dungeon_info &here = dungeons[hero.level.dungeon];
        int last = here.depth_start + here.level_count - 1;
        // Going below the last level of Medusa's dungeon leads to the first level of the valley's
        // dungeon, however deep the number was, provided the valley has a level number.
        if (dungeon_landmarks.medusa.dungeon == hero.level.dungeon && depth > last && dungeon_landmarks.valley.level) {
            destination = {dungeon_landmarks.valley.dungeon, 1};
        } else {
            if (!gflags.debug_mode && in_hellish_dungeon(hero.level) && !(hero.event_bits2 & event2_invoked) &&
                depth >= last) {
                // Before the invocation the last hellish level cannot be reached: if it is at
                // depth 50, asking for 50 or 60 gives 49.
                show_message("Sorry...");
                depth = last - 1;
            }
            if (in_quest_dungeon(hero.level) && depth < here.depth_start) depth = here.depth_start;
            get_level(&destination, depth);
        }
    }
    // For a negative depth that was not forced, teleport_out_of_dungeon has already scheduled the
    // departure, and doing it again here would replace that with the current level.
    if (depth >= 0 || answer.forced) schedule_level_change(destination, false, false, 0, nullptr, nullptr);
    // While monsters are moving the change stays pending, because replacing the level now would
    // pull it out from under their turn.
    if (hero.pending_level_flags && !gflags.monsters_moving) run_scheduled_level_change();
}

// ^V in debug mode.
int debug_level_teleport_command() {
    if (!gflags.debug_mode) {
        show_message("Unavailable command '^V'.");
        return 0;
    }
    level_teleport_hero();
    return 0;
}

// ---------------------------------------------------------------------------
// The hero's side of the teleporting traps.

void teleport_trap_effect(level_trap *trap) {
    // Endgame levels and magic resistance both stop the trap, but only resistance shows the shield
    // effect. The trap stays in place then, even if it is good for one use only.
    if (!in_endgame() && !hero_magic_resistant()) {
        if (!leashed_pets_keep_up()) {
            shudder();
            return;
        }
        if (trap->once) {
            // Removed before the hero leaves, while hero.x and hero.y still name the trap's square
            // for the redraw.
            remove_trap(trap);
            update_square(hero.x, hero.y);
            vault_teleport_hero();
        } else {
            teleport_hero();
        }
        return;
    }
    if (hero_magic_resistant()) shield_effect_at(hero.x, hero.y);
    msg_you_feel("a wrenching sensation.");
}

void level_teleporter_effect(level_trap *trap) {
    msg_you("%s onto a level teleport trap!", hero_levitating() ? "float" : hero_moves("step"));
    if (hero_magic_resistant()) {
        shield_effect_at(hero.x, hero.y);
    } else if (!in_endgame()) {
        if (hero_blind()) msg_you("are momentarily disoriented.");
        else msg_you("are momentarily blinded by a flash of light.");
        // The trap is used up before the level teleport is attempted, so it is gone even if that
        // ends in a shudder or a cancelled prompt.
        remove_trap(trap);
        update_square(hero.x, hero.y);
        level_teleport_hero();
        return;
    }
    msg_you_feel("a wrenching sensation.");
}

void enter_magic_portal(level_trap *trap) {
    if (!leashed_pets_keep_up()) {
        shudder();
        return;
    }
    // While the previous level still differs from the current one, the portal does nothing and
    // gives no message.
    if (!same_level(hero.prev_level, hero.level)) return;
    msg_you("activated a magic portal!");
    if (in_endgame() && !(hero.carried_specials & carry_amulet)) {
        msg_you_feel("dizzy for a moment, but nothing happens...");
        return;
    }
    schedule_level_change(trap->destination, false, false, 1, nullptr,
                          "You feel dizzy for a moment, but the sensation passes.");
}

// ---------------------------------------------------------------------------
// Monsters and objects.

bool relocation_spot_ok(int x, int y, const monster *m) {
    if (!spot_is_valid_for(x, y, m, 0)) return false;
    if (m->x) return teleport_region_allows(m->x, m->y, x, y);
    // Arriving from elsewhere.
    const arrival_area &above = arrival_from_above, &below = arrival_from_below;
    // On the tower levels, the tower bit must match the side of the excluded box: those marked for
    // the tower land inside it, the others outside.
    if (above.exclude_lx && on_tower_levels(hero.level))
        return inside_exclusion(above, x, y) == ((m->y & migrant_in_tower) != 0);
    // A monster moving up arrives from below and so uses the area for arrivals from below; the
    // others use the one from above. An area with lx 0 sets no limit.
    bool up = (m->y & migrant_moving_up) != 0;
    if (up && below.lx) return inside_area_outside_exclusion(below, x, y);
    if (!up && above.lx) return inside_area_outside_exclusion(above, x, y);
    return true;
}

// Returns false only when no square on the level will take the monster, which then stays where it
// was. Moving the hero's steed means moving the hero, and that reports true even if teleport_hero
// refuses.
bool rloc(monster *m, bool quiet) {
    if (m == hero.steed) {
        teleport_hero();
        return true;
    }
    // This monster makes for a staircase, or for a ladder when the hero is inside the tower. If
    // that square is missing or unsuitable it is relocated like the rest.
    if (m->kind == kind_of(mk_wizard_of_vadova) && m->x) {
        const stairway *fixed = &up_stairs;
        if (inside_tower(hero.x, hero.y, hero.level)) fixed = down_ladder.x ? &down_ladder : &up_ladder;
        if (fixed->x && spot_is_valid_for(fixed->x, fixed->y, m, 0)) {
            move_monster_to(m, fixed->x, fixed->y);
            return true;
        }
    }
    for (int tries = 0; tries < 1000; ++tries) {
        int x = 2 + rand_below(map_columns - 3), y = rand_below(map_rows);
        // The first 500 tries respect the arrival and exclusion rules; the next 500 ask only that
        // the monster can stand there. With 80 columns, x runs from 2 to 78.
        if (tries < 500 ? relocation_spot_ok(x, y, m) : spot_is_valid_for(x, y, m, 0)) {
            move_monster_to(m, x, y);
            return true;
        }
    }
    // Random tries can miss the last few free squares, so the same range of columns is searched in
    // order before giving up.
    for (int x = 2; x < map_columns - 1; ++x)
        for (int y = 0; y < map_rows; ++y)
            if (spot_is_valid_for(x, y, m, 0)) {
                move_monster_to(m, x, y);
                return true;
            }
    if (!quiet) impossible("rloc(): couldn't relocate monster");
    return false;
}

// Makes up to 50 attempts at a vault spot, then relocates the monster anywhere on the level.
void vault_teleport_monster(monster *m) {
    if (room_info *vault = level_vault()) {
        for (int tries = 0; tries < 50; ++tries) {
            map_pos spot;
            if (random_room_spot(vault, &spot) && spot_is_valid_for(spot.x, spot.y, m, 0)) {
                move_monster_to(m, spot.x, spot.y);
                return;
            }
        }
    }
    rloc(m, false);
}

// Gives the answer and, for a monster the hero can spot, the message too. A null monster is
// accepted and gets the plain answer without a message.
bool teleport_forbidden_for(monster *m) {
    if (!no_teleport_level()) return false;
    if (m && hero_spots_monster(m)) show_message("A mysterious force prevents %s from teleporting!", monster_the_name(m));
    return true;
}

bool leash_allows_teleport(monster *m, bool forced) {
    if (m == hero.steed) return false;
    if (!m->leashed) return true;
    object *leash = leash_of_monster(m);
    // A leashed flag without a matching leash is an inconsistent state; clearing the flag repairs
    // it and lets the teleport go on.
    if (!leash) {
        impossible("%s is leashed, without a leash.", monster_the_name_cap(m));
        m->leashed = false;
        return true;
    }
    // A cursed leash holds the monster back unless the teleport is forced; otherwise the leash is
    // released so that the monster can leave without it.
    if (leash->cursed && !forced) {
        monster_yelps(m);
        return false;
    }
    msg_your("leash goes slack.");
    release_leashed_monster(m, false);
    return true;
}

// Returns false only for a priest resisting inside a temple. The result of rloc is ignored, so
// true does not prove that the monster moved.
bool hero_teleports_monster(monster *m, bool tell) {
    if (m->temple_priest && in_temple_room(m->x, m->y)) {
        if (tell) show_message("%s resists your magic!", monster_the_name_cap(m));
        return false;
    }
    // On a no-teleport level the engulfer is still moved, which frees the hero. Its square is
    // saved first because the hero is put there before rloc moves the monster away.
    if (no_teleport_level() && hero.holder == m && hero_engulfed()) {
        if (tell) msg_you("are no longer inside %s!", monster_the_name(m));
        int x = m->x, y = m->y;
        hero.holder = nullptr;
        hero.state_bits = static_cast<uint8_t>(hero.state_bits & ~state_engulfed);
        hero.engulfed_turns = 0;
        put_hero_at(x, y);
        rloc(m, false);
        redraw_map();
        return true;
    }
    // Twelve times in thirteen a Rider lands next to the hero instead of far away. If no free spot
    // is found nearby, it is relocated at random after all.
    if (is_rider_kind(m->kind) && rand_below(13)) {
        map_pos spot;
        if (nearest_free_spot(&spot, hero.x, hero.y, m->kind)) {
            move_monster_to(m, spot.x, spot.y);
            return true;
        }
    }
    rloc(m, false);
    return true;
}

// Takes the object off its list, picks a square and places it there, charging for shop goods that
// leave their shopkeeper. A Rider's corpse on the floor that revives is no longer an object to
// move, hence the early return.
void relocate_object_randomly(object *o) {
    if (o->kind == kind_corpse && valid_kind_number(o->corpse_kind) && is_rider_kind(kind_of(o->corpse_kind)) &&
        o->location == loc_floor && revive_corpse(o))
        return;
    // An object with no position falls from the level above.
    bool from_above = o->x == 0;
    // Saved before placing overwrites them; they are needed afterwards for the shop charge and for
    // redrawing the old square.
    int old_x = o->x, old_y = o->y;
    if (o->location != loc_free) obj_extract_self(o);
    int x = 0, y = 0;
    const arrival_area &above = arrival_from_above;
    for (int tries = 0; tries < 4000; ++tries) {
        x = 2 + rand_below(map_columns - 3);
        y = rand_below(map_rows);
        // The last try is accepted unchecked, so the object ends up somewhere even if no valid
        // square was found.
        if (tries == 3999) break;
        if (!spot_is_valid_for(x, y, nullptr, 0)) continue;
        if (from_above && above.lx && !inside_area_outside_exclusion(above, x, y)) continue;
        break;
    }
    // When the floor's effects take care of the object it must not be placed or used again; only
    // its old square is redrawn.
    if (flooreffects(o, x, y, "fall")) {
        if (old_x) update_square(old_x, old_y);
        return;
    }
    if (old_x) {
        // Nothing is charged when the same shopkeeper is in charge at both squares, as the goods
        // have then not left the shop.
        if (on_shop_floor_for_sale(old_x, old_y) && shopkeeper_at(old_x, old_y) != shopkeeper_at(x, y))
            charge_stolen_goods(o, old_x, old_y, false, false);
        update_square(old_x, old_y);
    }
    place_object(o, x, y);
    update_square(x, y);
}
