// Weapons that act at a distance when applied: the bullwhip cracked in a
// direction, polearms and lances that hit a chosen square two away, and the
// grappling hook cast to snag an object, pull a monster or yank the hero.
// Each must be wielded first; wielding it in the command takes the time.

#include <cstdio>
#include <cstdlib>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/window_port.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "monsters/pets.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/reach_tools.h"
#include "objects/tools.h"
#include "objects/worn_items.h"

// Three apply handlers resolve the bullwhip, the polearms and the grappling hook, and each first
// makes sure the tool is in hand. The whip takes a direction and hands a 0..3 proficiency to
// helpers for the floor, a pit's edge or an adjacent monster. The polearm and the hook share a
// target picker with a squared distance limit and a sight check, both passed before any effect is
// rolled. Their reach comes from the skill of the wielded weapon, so wielding has to come before
// the skill lookup. A result of 0 means no time passed; stopping early after wielding still
// returns 1.
int whip_proficiency(bool archeologist, int dex, bool fumbling) {
    int p = archeologist ? 1 : 0;
    // Dexterity 6 to 14 changes nothing, 15 adds 1 and 17 adds 3.
    if (dex > 13) p += dex - 14;
    else if (dex <= 5) p -= 1;
    if (fumbling) p -= 1;
    // An archeologist with dexterity 18 reaches 5 and is cut to 3; a fumbling hero of another role
    // with dexterity 5 reaches -2 and is raised to 0. whip_disarms rolls on p + 1 and has outcomes
    // only up to 3, so the upper limit matters.
    return p < 0 ? 0 : p > 3 ? 3 : p;
}

// The results compare with squared distances: 4 reaches two squares in a straight line, 5 adds the
// knight's move (4 + 1), and 8 adds two squares diagonally (4 + 4).
int reach_by_skill(int skill_level) {
    if (skill_level >= skill_expert) return 8;
    if (skill_level == skill_skilled) return 5;
    return 4;
}

namespace {

bool fumbling() { return has_property(prop_fumbling); }

bool slippery() { return property_timeout(prop_slippery_fingers) || hero.properties[prop_slippery_fingers].extrinsic; }

// A square next to (x, y) that the hero may stand on, or false.
bool free_square_near(int x, int y, int *out_x, int *out_y) {
    // The scan goes row by row from the upper left and takes the first square that fits, so the
    // choice is not random.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if ((!dx && !dy) || !on_playable_map(nx, ny)) continue;
            // When the centre is a monster beside the hero, the hero's own square is one of its
            // neighbours and must not be offered as a landing spot.
            if (nx == hero.x && ny == hero.y) continue;
            if (!can_enter_type(level_cell(nx, ny).terrain) || unburied_monster_at(nx, ny)) continue;
            *out_x = nx;
            *out_y = ny;
            return true;
        }
    // The outputs are left unwritten here, so callers may use them only after a true result.
    return false;
}

// The hero's own foot, struck by the whip.
void whip_hits_hero(object *whip) {
    // A negative enchantment can push the sum below 1: a roll of 1 with no strength bonus and a -3
    // whip gives -2, which becomes 1.
    int damage = roll_die(2) + strength_damage_bonus() + whip->enchantment;
    if (damage < 1) damage = 1;
    queue_map_effect(hero.x, hero.y, map_effect_hit);
    msg_you("hit your %s with your bullwhip.", hero_body_part(body_foot));
    bool female = hero_is_female_own_form();
    char cause[80];
    std::snprintf(cause, sizeof cause, "killed %sself with %s bullwhip", female ? "her" : "him", female ? "her" : "his");
    take_damage(damage, cause, 2);
    gflags.status_redraw = true;
}

// A rider hits the steed with chance 1 in p + 2, so 1 in 2 at p = 0 and 1 in 5 at p = 3. A miss
// goes on to the floor cases, which a rider also qualifies for.
void whip_downward(object *whip, int p) {
    if (hero.steed && rand_below(p + 2) == 0) {
        msg_you("whip %s!", monster_the_name(hero.steed));
        spur_steed();
        return;
    }
    // Off the floor, the whip may snare what lies below; with nothing it
    // can reach there, it finds the hero's own foot.
    if (hero_levitating() || hero_floating_form() || hero.steed) {
        object *top = object_piles[hero.x][hero.y];
        if (top && top->kind == kind_corpse && top->corpse_kind == mk_horse) {
            show_message("Why beat a dead horse?");
            return;
        }
        // Only the top object can be snared, and a hero with p = 0 skips this and strikes the foot
        // instead.
        if (top && p > 0) {
            msg_you("wrap your bullwhip around %s on the %s.", with_article_a(name_as_single(top, object_short_name)),
                    surface_word(hero.x, hero.y));
            // The pickup is tried only when the luck roll gives 0; a pickup that takes nothing
            // also counts as slipping free.
            if (luck_adjusted_random(6) != 0 || pickup_object(top, 1, true) <= 0) show_message("The bullwhip slips free.");
            return;
        }
    }
    whip_hits_hero(whip);
}

// Out of a pit by the whip's anchor at x, y.
void whip_from_pit(int x, int y, int p) {
    // A large monster serves as an anchor, while a smaller one is attacked instead and ends the
    // attempt either way. Without a monster, the anchor is furniture or a boulder.
    monster *m = unburied_monster_at(x, y);
    const char *anchor = nullptr;
    if (m && m->kind->size >= size_large) {
        anchor = monster_the_name(m);
    } else if (m) {
        if (p > 0 && hero_attacks_monster(m)) return;
        show_message("Snap!");
        return;
    } else {
        int terrain = level_cell(x, y).terrain;
        // This range test depends on the order of the terrain values: inserting one between stairs
        // and altar makes it an anchor too.
        if (terrain >= terrain_stairs && terrain <= terrain_altar) anchor = "something";
        else if (boulder_at(x, y)) anchor = "a boulder";
    }
    if (!anchor) {
        show_message("Snap!");
        return;
    }
    msg_you("wrap your bullwhip around %s.", anchor);
    // With p = 0 the whip always slips; otherwise it slips 1 time in p + 2, a third at p = 1 and a
    // fifth at p = 3.
    if (p == 0 || rand_below(p + 2) == 0) {
        show_message("The bullwhip slips free.");
        return;
    }
    // The hero lands on the anchor's own square, except that a monster occupies its square, so a
    // free one beside it is needed.
    int to_x = x, to_y = y;
    if (m && !free_square_near(x, y, &to_x, &to_y)) {
        show_message("The bullwhip slips free.");
        return;
    }
    msg_you("yank yourself out of the pit!");
    // The trap hold ends before the move, so the hero does not arrive still counted as held in the
    // pit.
    hero.trap_turns = 0;
    move_hero_to_spot(to_x, to_y, true);
    if (m) wake_monster(m);
}

// The caller must have checked that the monster wields something, since the weapon is read at
// once.
void whip_disarms(monster *m, int p) {
    object *weapon = m->wielded;
    // A hero with p = 0 always fails, and a fumbling one succeeds only 1 time in 10.
    bool success = p > 0 && !(fumbling() && rand_below(10) != 0);
    const char *hands_word = monster_body_part(m, body_hand);
    bool two_handed = (weapon->object_class == weapon_class || weapon->object_class == tool_class) &&
                      kind_is_big(weapon->kind);
    // Both phrases are kept in local copies because they are used again after further naming
    // calls.
    char hand_text[64];
    std::snprintf(hand_text, sizeof hand_text, "%s", two_handed ? plural_of(hands_word) : hands_word);
    char owner[monster_phrase_size];
    std::snprintf(owner, sizeof owner, "%s", monster_possessive(m));
    msg_you("wrap your bullwhip around %s %s.", owner,
            short_name_or_corpse(weapon));
    // A cursed weapon stays in the monster's grip, and the failure teaches the hero its curse. The
    // message ends with '!' only when that is news, so it must be built before blessing_known is
    // set.
    if (success && weapon->cursed) {
        show_message("%s welded to %s %s%c", weapon->quantity > 1 ? "They are" : "It is", possessive_pronoun(m),
                     hand_text, weapon->blessing_known ? '.' : '!');
        weapon->blessing_known = true;
        success = false;
    }
    if (!success) {
        show_message("The bullwhip slips free.");
        wake_monster(m);
        return;
    }
    // From here the weapon belongs to nobody, so each case below has to put it somewhere: the
    // hero's square, the hero's pack or the monster's square.
    obj_extract_self(weapon);
    drop_weapon_if_unholdable(m, false);
    monster_unwields_object(m, weapon);
    // Proficiency opens the better outcomes. At p = 1 the roll is 0 or 1 and the weapon falls at
    // the monster's feet; p = 2 adds a 1 in 3 chance of pulling it to the hero; only p = 3 can
    // snatch it, 1 time in 4.
    switch (rand_below(p + 1)) {
    case 2:
        msg_you("yank %s %s to the %s!", owner, object_short_name(weapon), surface_word(hero.x, hero.y));
        place_object(weapon, hero.x, hero.y);
        update_square(hero.x, hero.y);
        break;
    case 3: {
        bool petrifying = weapon->kind == kind_corpse &&
                          is_petrifying_kind(weapon->corpse_kind);
        // Gloves, stoning resistance or a form that becomes a stone golem avoid the petrification.
        // If the hero survives the call below, the snatch still goes through.
        if (petrifying && !worn_gloves && !hero_resists(prop_stoning_resistance, mres::stoning) &&
            !turns_to_stone_golem(hero_form())) {
            char what[128];
            std::snprintf(what, sizeof what, "%s corpse", kind_of(weapon->corpse_kind)->name);
            show_message("Snatching %s is a fatal mistake.", with_article_a(what));
            hero_turns_to_stone(with_article_a(what));
        }
        msg_you("snatch %s %s!", owner, object_short_name(weapon));
        take_or_drop_object(weapon, "You drop %s!", object_full_name(weapon), nullptr);
        break;
    }
    default:
        msg_you("yank %s from %s %s!", with_article_the(object_short_name(weapon)), owner, hand_text);
        release_held_object(weapon);
        place_object(weapon, m->x, m->y);
        update_square(m->x, m->y);
        break;
    }
    wake_monster(m);
}

void whip_at_monster(monster *m, int p) {
    // The remembered marker is tested so that a monster already noted as unseen does not trigger
    // the message again.
    if (!hero_spots_monster(m) && level_cell(m->x, m->y).remembered != glyph_invisible) {
        show_message("A monster is there that you couldn't see.");
        remember_unseen_monster(m->x, m->y);
    }
    // An armed monster is only ever disarmed here; the attack further down is for one with empty
    // hands.
    if (m->wielded) {
        whip_disarms(m, p);
        return;
    }
    if (m->disguise_type && !hero_spots_monster(m) && !has_property(prop_protection_from_shape_changers)) {
        reveal_hidden_monster(m);
    } else {
        msg_you("flick your bullwhip towards %s.", monster_the_name(m));
    }
    // A true result means the attack has dealt with the action; with p = 0 none is tried and the
    // whip just snaps.
    if (p > 0 && hero_attacks_monster(m)) return;
    show_message("Snap!");
}

// The target square picked for a reach tool, checked: true when it is in reach.
bool pick_reach_target(map_pos *target, int reach, bool minimum) {
    // The cursor starts on the hero. With minimum set, squared distances 0, 1 and 2 are refused,
    // which rules out the hero's own square and the eight around it.
    show_message("Where do you want to hit?");
    *target = {hero.x, hero.y};
    // A negative result means the pick was cancelled.
    if (pick_map_position(target, 1, "the spot to hit") < 0) return false;
    int distance = squared_distance(hero.x, hero.y, target->x, target->y);
    if (distance > reach) {
        show_message("Too far!");
        return false;
    }
    if (minimum && distance < 4) {
        show_message("Too close!");
        return false;
    }
    return true;
}

// Seeing the square or spotting a monster on it passes the first test. The second applies even
// then, so a monster sensed where is_could_see fails still cannot be hit.
bool sees_target(int x, int y) {
    if (!is_in_sight(x, y)) {
        monster *m = unburied_monster_at(x, y);
        if (!m || !hero_spots_monster(m)) {
            msg_you("won't hit anything if you can't see that spot.");
            return false;
        }
    }
    if (!is_could_see(x, y)) {
        msg_you_cant("reach that spot from here.");
        return false;
    }
    return true;
}

// The grappling hook's menu: 0..2 for the item picked, -1 for none.
int choose_aim(const char *const items[3]) {
    int window = active_port.open_window(window_type_menu);
    active_port.menu_reset(window);
    for (int i = 0; i < 3; ++i) {
        // Identifiers run from 2 to 4, and the same offset of 2 is taken off again when the pick
        // is read.
        menu_id id = i + 2;
        active_port.menu_append_item(window, -1, &id, static_cast<char>('a' + i), 0, 0, items[i], false);
    }
    active_port.menu_finish(window, "Aim for what?");
    menu_pick *chosen = nullptr;
    int n = active_port.menu_run_pager(window, pick_one, &chosen);
    active_port.close_window(window);
    // The pick is read before the list is freed. After a cancel the pointer may still be null,
    // which free accepts.
    int picked = n > 0 && chosen ? chosen[0].identifier - 2 : -1;
    std::free(chosen);
    return picked;
}

// An index outside the skill table counts as unskilled, which keeps the array access in bounds.
int skill_level_wielded() {
    int skill = wielded_skill_index();
    return skill >= 0 && skill < skill_count ? static_cast<int>(hero.skills[skill].level) : static_cast<int>(skill_unskilled);
}

}  // namespace

int apply_bullwhip(object *whip) {
    int result = 0;
    if (whip != worn_weapon) {
        if (!wield_tool(whip, "lash")) return 0;
        result = 1;
    }
    // Cancelling the direction costs a turn only if the whip had to be wielded first.
    if (!ask_direction(nullptr)) return result;
    // Staggering always scrambles the direction, confusion 1 time in 5.
    if (staggering() || (hero_confused() && !rand_below(5))) scramble_direction();
    int p = whip_proficiency(hero_role_is(role_archeologist), effective_attribute(attr_dex), fumbling());
    if (hero_engulfed() && hero.holder) {
        if (hero_attacks_monster(hero.holder)) msg_there("is not enough room to flick your bullwhip.");
    } else if (hero_under_water()) {
        msg_there("is too much resistance to flick your bullwhip.");
    } else if (hero.dz < 0) {
        msg_you("flick a bug off of the %s.", ceiling_word(hero.x, hero.y));
    } else if (hero.dz > 0 || (!hero.dx && !hero.dy)) {
        // Aiming at oneself, with no direction on any axis, is treated like aiming down.
        whip_downward(whip, p);
    } else if ((fumbling() || slippery()) && !rand_below(5)) {
        msg_the("bullwhip slips out of your %s.", hero_body_part(body_hand));
        drop_from_hero(whip);
    } else {
        int x = hero.x + hero.dx, y = hero.y + hero.dy;
        // The pit case comes before the ordinary monster case, so a hero in a pit can use a
        // neighbouring monster as an anchor.
        if (hero.trap_turns && hero.trap_type == hold_pit) {
            whip_from_pit(x, y, p);
        } else if (monster *m = on_playable_map(x, y) ? unburied_monster_at(x, y) : nullptr) {
            whip_at_monster(m, p);
        } else if (on_water_level() || on_air_level()) {
            msg_you("snap your whip through thin air.");
        } else {
            show_message("Snap!");
        }
    }
    return 1;
}

int apply_polearm(object *pole) {
    if (hero_engulfed()) {
        show_message("There's not enough room here to use that.");
        return 0;
    }
    int result = 0;
    if (pole != worn_weapon) {
        if (!wield_tool(pole, "swing")) return 0;
        result = 1;
    }
    map_pos target;
    if (!pick_reach_target(&target, reach_by_skill(skill_level_wielded()), true)) return result;
    if (!sees_target(target.x, target.y)) return result;
    if (monster *m = unburied_monster_at(target.x, target.y)) {
        // The hit position is set before the pole is resolved as if it were a thrown object
        // striking the monster.
        beam_hit_position = {target.x, target.y};
        knight_conduct_check(m);
        int hp_before = m->hit_points;
        thrown_object_meets_monster(m, pole);
        // The conduct counts a hit only when hit points were really lost, so a miss leaves it
        // unchanged.
        if (m->hit_points < hp_before) ++hero.conduct[conduct_weapon_hits];
    } else {
        show_message("Nothing happens.");
    }
    return 1;
}

int apply_grappling_hook(object *hook) {
    if (hero_engulfed()) {
        show_message("There's not enough room here to use that.");
        return 0;
    }
    int result = 0;
    if (hook != worn_weapon) {
        if (!wield_tool(hook, "cast")) return 0;
        result = 1;
    }
    int level = skill_level_wielded();
    map_pos target;
    // Unlike for polearms there is no minimum distance, so adjacent squares are allowed.
    if (!pick_reach_target(&target, reach_by_skill(level), false)) return result;
    if (!sees_target(target.x, target.y)) return result;
    int x = target.x, y = target.y;
    const char *surface = surface_word(x, y);
    // Below skilled, five results are equally likely: nothing, an object, a monster, the surface,
    // or the hero.
    int aim = rand_below(5);
    if (level >= skill_skilled) {
        char item[3][48];
        std::snprintf(item[0], sizeof item[0], "an object on the %s", surface);
        std::snprintf(item[1], sizeof item[1], "a monster");
        std::snprintf(item[2], sizeof item[2], "the %s", surface);
        const char *items[] = {item[0], item[1], item[2]};
        int picked = choose_aim(items);
        // The new roll covers 0..3, so a skilled hero cannot hook themselves. The menu choice
        // holds half the time at skilled and 19 times in 20 above it, otherwise the roll stands.
        // Picking the monster at skilled thus gives aim 2 in 1/2 + 1/2 * 1/4 = 5/8 of casts.
        aim = rand_below(4);
        if (picked >= 0 && rand_below(level == skill_skilled ? 2 : 20) != 0) aim = picked + 1;
    }
    switch (aim) {
    case 1:
        if (object *top = object_piles[x][y]) {
            msg_you("snag an object from the %s!", surface);
            pickup_object(top, 1, false);
            update_square(x, y);
            return 1;
        }
        show_message("Nothing happens.");
        return 1;
    case 2: {
        monster *m = unburied_monster_at(x, y);
        if (!m) {
            show_message("Nothing happens.");
            return 1;
        }
        int to_x, to_y;
        // A tiny monster is pulled in 1 time in 4, provided a square beside the hero is free;
        // otherwise the hook strikes it.
        if (m->kind->size == size_tiny && !rand_below(4) && free_square_near(hero.x, hero.y, &to_x, &to_y)) {
            msg_you("pull in %s!", monster_the_name(m));
            m->hidden = false;
            move_monster_to(m, to_x, to_y);
            return 1;
        }
        // Monsters up to medium size that are not strong are always struck. Larger or strong ones
        // are struck 3 times in 4; otherwise they hold firm and the hero is yanked instead.
        if ((m->kind->size <= size_medium && !kind_has2(m->kind, mf2::strong)) || rand_below(4)) {
            thrown_object_meets_monster(m, hook);
            return 1;
        }
        [[fallthrough]];
    }
    case 3: {
        int terrain = level_cell(x, y).terrain;
        // Air, cloud and water give the hook no hold, so the hero stays put.
        if (terrain == terrain_air || terrain == terrain_cloud || is_water_square(x, y)) {
            msg_the("hook slices through the %s.", surface);
        } else {
            msg_you("are yanked toward the %s!", surface);
            // The offset is reduced to signs: a target two right and one up moves the hero in
            // direction (1, -1). Arrival effects run after the move so that they apply to the new
            // square.
            hero_recoils(sign_of(x - hero.x), sign_of(y - hero.y), 1, false);
            square_arrival_effects(1);
        }
        return 1;
    }
    case 4:
        if (level < skill_skilled) {
            queue_map_effect(hero.x, hero.y, map_effect_hit);
            msg_you("hook yourself!");
            // The damage is 10 to 19.
            take_damage(10 + rand_below(10), "a grappling hook", 1);
            return 1;
        }
        [[fallthrough]];
    default:
        show_message("Nothing happens.");
        return 1;
    }
}
