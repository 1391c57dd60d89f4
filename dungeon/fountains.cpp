// Fountains and sinks: drinking from them, dipping into a fountain, the
// creatures and gems that come out of the water, gushing, drying up, and a
// sink breaking into a fountain.

#include <algorithm>
#include <cstdlib>

#include "core/commands.h"

#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/window_port.h"
#include "display/detection.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/object_naming.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/erosion.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/random_objects.h"

namespace {

// Fountain drinking and dipping each roll a thirty-sided die and hand the rarer results to shared
// helpers for snakes, a demon, a nymph, a gem or a gush. What a fountain has already given is kept
// in its map cell's flags: magic, looted, and warned by the watch. Outcomes that run to the end of
// either action finish in maybe_dry_fountain, while several return early and so skip the drying
// roll. Sinks have their own table of twenty results, and one of them turns the sink into a
// fountain, moving it from one level counter to the other.
void bubbles_calm() { msg_the("fountain bubbles furiously for a moment, then calms."); }

// A monster just made on a trap steps into it.
void trap_under(monster *m) {
    // Null is accepted so that the result of spawn_monster can be passed in directly, even when no
    // creature could be made.
    if (m && m->hit_points > 0 && trap_at_spot(m->x, m->y)) mintrap(m);
}

const char *pronoun_subject_word(const monster *m) {
    static const char *const words[] = {"he", "she", "it"};
    // The class indexes the table unchecked, so it has to be 0, 1 or 2 in the order he, she, it.
    return words[pronoun_class(m)];
}

bool floats_above(const char *word) {
    // A true result means the refusal has already been spoken; the caller must return before
    // rolling anything or touching the cell.
    if (!hero_levitating() && !hero_floating_form()) return false;
    floating_above(word);
    return true;
}

void show_message_window() {
    // The window call is optional in a port, so an unset pointer is skipped.
    if (active_port.show_window) active_port.show_window(message_window_id, false);
}


}  // namespace

void floating_above(const char *word) { msg_you("are floating high above the %s.", word); }

void fountain_water_moccasins() {
    if (kind_gone(mk_water_moccasin)) {
        bubbles_calm();
        return;
    }
    // The announcement comes before any snake is made, so it does not depend on how many find
    // room.
    if (!hero_blind())
        show_message("An endless stream of %s pours forth!",
                     hero_hallucinating() ? plural_of(random_monster_name()) : "snakes");
    else
        msg_you_hear("%s hissing!", "something");
    // Two to six snakes: rand_below(5) gives 0 to 4. Each is created and put through the trap
    // check before the next one.
    int count = rand_below(5) + 2;
    while (count-- > 0) trap_under(spawn_monster(mk_water_moccasin, hero.x, hero.y, 0));
}

void fountain_water_demon() {
    if (kind_gone(mk_water_demon)) {
        bubbles_calm();
        return;
    }
    monster *demon = spawn_monster(mk_water_demon, hero.x, hero.y, 0);
    // With no demon created there is nothing to announce or reward; the caller still carries on to
    // its drying check.
    if (!demon) return;
    if (!hero_blind()) msg_you("unleash %s!", monster_a_name(demon));
    else msg_you_feel("the presence of evil.");
    // The wish gets rarer with difficulty. At difficulty 5 a roll of 86 to 100 wins, 15 in 100;
    // from difficulty 20 on even a 100 is not above the limit, so no wish is possible.
    if (roll_die(100) > generation_difficulty() + 80) {
        show_message("Grateful for %s release, %s grants you a wish!", pronoun_possessive(demon),
                     pronoun_subject_word(demon));
        // The wish is granted while the demon still exists, and the demon is removed last because
        // the message above needs its record. After removal the pointer must not be used, so only
        // the other branch checks for a trap.
        grant_wish();
        remove_monster_no_corpse(demon);
    } else {
        trap_under(demon);
    }
}

void fountain_water_nymph() {
    // Genocide and a failed creation both end as null and share the bubble message below.
    monster *nymph = kind_genocided(mk_water_nymph) ? nullptr : spawn_monster(mk_water_nymph, hero.x, hero.y, 0);
    if (nymph) {
        if (!hero_blind()) msg_you("attract %s!", monster_a_name(nymph));
        else msg_you_hear("a seductive voice.");
        // She is woken whatever state creation left her in, before a trap can act on her.
        nymph->asleep = false;
        trap_under(nymph);
    } else if (!hero_blind()) {
        show_message("A large bubble rises to the surface and pops.");
    } else {
        msg_you_hear("a loud pop.");
    }
}

// Puts a gem on the hero's square and marks the fountain looted. The flag is not tested here: both
// callers check it first and choose another outcome when it is set.
void fountain_gem() {
    if (!hero_blind()) msg_you("spot a gem in the sparkling waters!");
    else msg_you_feel("a gem here!");
    // The range runs from dilithium crystal to violet glass, so the find may be mere coloured
    // glass.
    make_object_at(random_kind_in_range(kind_dilithium_crystal, kind_violet_glass), hero.x, hero.y, true, false);
    level_cell(hero.x, hero.y).flags |= fountain_looted;
    update_square(hero.x, hero.y);
    record_exercise(attr_wis, true);
}

bool fountain_pool_square(int x, int y, bool *made_pool) {
    // Only squares with an even coordinate sum qualify, a chessboard pattern, so two pools of one
    // gush do not share a side. The hero's own square is left out to keep the fountain itself
    // intact.
    if ((x + y) % 2 || (x == hero.x && y == hero.y)) return false;
    int distance = std::max(std::abs(x - hero.x), std::abs(y - hero.y));
    // The chance is one in distance + 1, where distance is the larger of the two offsets: 1 in 2
    // right beside the hero, 1 in 8 at the edge of the gush, seven squares away.
    if (rand_below(distance + 1) != 0) return false;
    if (level_cell(x, y).terrain != terrain_room || boulder_at(x, y)) return false;
    // A door or secret door on any of the eight neighbours rules the square out, so a pool does
    // not form right at a doorway.
    for (int i = x - 1; i <= x + 1; ++i)
        for (int j = y - 1; j <= y + 1; ++j) {
            if (!on_playable_map(i, j)) continue;
            int t = level_cell(i, j).terrain;
            if (t == terrain_door || t == terrain_sdoor) return false;
        }
    // A trap has to go before water can take its place; if it cannot be destroyed, the square
    // stays as it is.
    if (level_trap *trap = trap_at_spot(x, y))
        if (!destroy_floor_trap(trap)) return false;
    // The flag belongs to the caller and spans the whole gush, so the message appears once, at the
    // first pool.
    if (!*made_pool) show_message("Water gushes forth from the overflowing fountain!");
    *made_pool = true;
    // The terrain changes before objects and monsters are dealt with, so that the effects below
    // act on a square that is already water.
    level_cell(x, y).terrain = terrain_pool;
    // Only the lighting bits survive; the others described the old floor.
    level_cell(x, y).flags &= cell_lit | cell_waslit;
    delete_engraving_at(x, y);
    // The head of the pile stands for the whole pile, and the soaking is forced.
    if (object *pile = current_level.objects[x][y]) soak_object(pile, true, true);
    if (monster *m = monster_at(x, y)) liquid_effects_on_monster(m);
    else update_square(x, y);
    return true;
}

void fountain_gush(bool drinking) {
    bool made_pool = false;
    // Tries the fifteen by fifteen box around the hero, limited to map squares in the hero's line
    // of view. The result of each call is ignored, since made_pool records whether any of them
    // succeeded.
    for (int x = hero.x - 7; x <= hero.x + 7; ++x)
        for (int y = hero.y - 7; y <= hero.y + 7; ++y)
            if (on_playable_map(x, y) && is_could_see(x, y)) fountain_pool_square(x, y, &made_pool);
    // The harmless messages are for a gush that made no pool at all.
    if (made_pool) return;
    if (drinking) msg_your("thirst is quenched.");
    else show_message("Water sprays all over you.");
}

void maybe_dry_fountain(int x, int y, bool by_hero) {
    if (!on_playable_map(x, y)) return;
    map_cell &cell = level_cell(x, y);
    // An unwarned fountain gets past this line one time in three. Once the warned flag is set the
    // roll no longer matters, so the next use goes straight on to drying.
    if (cell.terrain != terrain_fountain || (rand_below(3) != 0 && !(cell.flags & fountain_warned))) return;
    bool in_town = inside_town(x, y);
    // In town the hero's first passing roll only sets the flag and gives a notice; the fountain
    // stays. The second use dries it and angers the guards.
    if (by_hero && in_town && !(cell.flags & fountain_warned)) {
        cell.flags |= fountain_warned;
        for (monster *m = fmon; m; m = m->next) {
            // Only a living, peaceful watchman or captain with a clear line to the hero shouts,
            // and the first one found ends the search.
            if (m->hit_points <= 0 || (m->kind_number != mk_watchman && m->kind_number != mk_watch_captain) || !m->peaceful || !is_could_see(m->x, m->y)) continue;
            show_message("%s yells:", monster_a_name_cap(m));
            msg_quoted_speech("Hey, stop using that fountain!");
            return;
        }
        // Reached when no watchman could shout; the warned flag is set all the same.
        msg_the("flow reduces to a trickle.");
        return;
    }
    if (gflags.debug_mode && ask_choice("Dry up fountain?", "yn", 'n') == 'n') return;
    cell.terrain = terrain_room;
    // Everything but the lighting is dropped, including the magic, looted and warned marks, which
    // mean nothing on plain floor.
    cell.flags &= cell_lit | cell_waslit;
    if (is_in_sight(x, y)) msg_the("fountain dries up!");
    update_square(x, y);
    // The test keeps the counter from dropping below zero.
    if (current_level.level_flags.fountain_count) --current_level.level_flags.fountain_count;
    if (by_hero && in_town) anger_town_guards(false);
}

void quaff_from_fountain() {
    if (floats_above("fountain")) return;
    map_cell &cell = level_cell(hero.x, hero.y);
    bool magic = cell.flags & fountain_magic;
    int fate = roll_die(30);
    // A magic fountain pays out on 10 to 30, provided luck is not negative. With bad luck those
    // rolls fall through to the ordinary table and the magic stays.
    if (magic && hero.luck >= 0 && fate >= 10) {
        show_message("Wow!  This makes you feel great!");
        attribute_block &a = hero.attributes;
        // Lost points are restored first, so that the increases below start from each attribute's
        // maximum.
        for (int i = 0; i < attribute_count; ++i)
            if (a.attr_current[i] < a.attr_max[i]) a.attr_current[i] = a.attr_max[i];
        // Starts at a random attribute and wraps round, so no attribute is favoured. With six
        // attributes and a start of 4 the order is 4, 5, 0, 1, 2, 3.
        int first = rand_below(attribute_count);
        for (int n = 0; n < attribute_count; ++n) {
            int i = (first + n) % attribute_count;
            // With luck below 4 the loop stops at the first attribute that really rises; with luck
            // of 4 or more it goes through all of them.
            if (change_attribute(i, 1, hero.luck < 4 ? -1 : 1) && hero.luck < 4) break;
        }
        show_message_window();
        show_message("A wisp of vapor escapes the fountain...");
        record_exercise(attr_wis, true);
        // The magic works once. The return skips the drying roll, so an ordinary fountain remains.
        cell.flags &= static_cast<uint8_t>(~fountain_magic);
        return;
    }
    if (fate < 10) {
        msg_the("cool draught refreshes you.");
        hero.nutrition += roll_die(10);
        // The hunger state follows from nutrition, so it is refreshed after the 1 to 10 points are
        // added.
        update_hunger_state(false);
        // A plain refreshing sip from a magic fountain carries no risk of drying it.
        if (magic) return;
    } else {
        switch (fate) {
        case 19:
            msg_you_feel("self-knowledgeable...");
            show_message_window();
            describe_hero_attributes(0);
            record_exercise(attr_wis, true);
            msg_the("feeling subsides.");
            break;
        case 20:
            msg_the("water is foul!  You gag and vomit.");
            // Costs 11 to 30 points of nutrition.
            use_nutrition(rand_below(20) + 11);
            hero_vomits();
            break;
        case 21:
            hero_hurt_flash();
            msg_the("water is contaminated!");
            if (hero_resists(prop_poison_resistance, mres::poison)) {
                show_message("Perhaps it is runoff from the nearby %s farm.", fruit_name_word(false));
                take_damage(roll_die(4), "unrefrigerated sip of juice", 0);
            } else {
                // Without resistance the hero loses 3 to 6 strength and 1 to 10 hit points; with
                // it only 1 to 4 hit points.
                lose_strength(rand_below(4) + 3);
                take_damage(roll_die(10), "contaminated water", 0);
                record_exercise(attr_con, false);
            }
            break;
        case 22:
            fountain_water_moccasins();
            break;
        case 23:
            fountain_water_demon();
            break;
        case 24:
            show_message("This water's no good!");
            use_nutrition(rand_below(20) + 11);
            record_exercise(attr_con, false);
            // Each carried object is rolled for separately, with a one in five chance of being
            // cursed.
            for (object *o = invent; o; o = o->next)
                if (!rand_below(5)) curse_object(o);
            break;
        case 25: {
            // Read before the new ability is granted below, so the message fits what the hero
            // could see until now.
            bool sees_invisible = hero_sees_invisible();
            if (!hero_blind()) {
                msg_you("see an image of someone stalking you.");
                show_message("But it disappears.");
            } else if (!hero_is_invisible() || sees_invisible) {
                msg_you("feel very self-conscious.");
                show_message("Then it passes.");
            } else {
                msg_you("feel transparent.");
            }
            hero.properties[prop_see_invisible].intrinsic |= from_outside;
            // Redrawn after the grant, because an invisible hero may now be visible to himself.
            update_square(hero.x, hero.y);
            record_exercise(attr_wis, true);
            break;
        }
        case 26:
            detect_monsters(nullptr, 0);
            record_exercise(attr_wis, true);
            break;
        case 27:
            if (!(cell.flags & fountain_looted)) {
                fountain_gem();
                break;
            }
            // A looted fountain has no gem left, so 27 brings the nymph as 28 does.
            [[fallthrough]];
        case 28:
            fountain_water_nymph();
            break;
        case 29:
            show_message("This water gives you bad breath!");
            for (monster *m = fmon; m; m = m->next)
                if (m->hit_points > 0) make_monster_flee(m, 0, false, false);
            break;
        case 30:
            fountain_gush(true);
            break;
        // Covers 10 to 18, the most common dull result.
        default:
            show_message("This tepid water is tasteless.");
            break;
        }
    }
    maybe_dry_fountain(hero.x, hero.y, true);
}

namespace {

// The sword becomes Excalibur, or is cursed by the mist; the fountain goes.
void dip_sword(object *sword) {
    // Alignment type 1 earns the blessing; every other alignment gets the curse. Both paths share
    // the ending that removes the fountain.
    if (hero.alignment_type == 1) {
        show_message("From the murky depths, a hand reaches up to bless the sword.");
        show_message("As the hand retreats, the fountain disappears!");
        // Naming may hand back a different pointer, so the later changes go through the returned
        // one.
        sword = set_object_name(sword, artifact_name_of(art_excalibur));
        record_artifact_discovery(art_excalibur);
        bless_object(sword);
        sword->erosion = sword->erosion2 = 0;
        sword->erodeproof = true;
        record_exercise(attr_wis, true);
    } else {
        show_message("A freezing mist rises from the water and envelopes the sword.");
        msg_the("fountain disappears!");
        curse_object(sword);
        // A one in three chance to lose a point, stopping at -6: a sword at -5 can still drop, one
        // at -6 cannot.
        if (sword->enchantment >= -5 && !rand_below(3)) --sword->enchantment;
        sword->erodeproof = false;
        record_exercise(attr_wis, false);
    }
    notify_inventory_changed();
    map_cell &cell = level_cell(hero.x, hero.y);
    cell.terrain = terrain_room;
    cell.flags = 0;
    update_square(hero.x, hero.y);
    if (current_level.level_flags.fountain_count) --current_level.level_flags.fountain_count;
    // No warning comes first here, unlike in maybe_dry_fountain: in town the guards turn angry at
    // once.
    if (inside_town(hero.x, hero.y)) anger_town_guards(false);
}

void bath_in_gold() {
    show_message("An urge to take a bath overwhelms you.");
    if (hero.gold <= 10) return;
    // The base is all the gold below 100, otherwise a roll up to the gold held, capped at 10000; a
    // tenth of it is lost. With 57 gold the loss is 5; with 2500 and a roll of 1800 it is 180. The
    // most that can go is 1000.
    int32_t amount = hero.gold < 100 ? hero.gold : hero.gold > 10000 ? roll_die(10000) : roll_die(hero.gold);
    amount /= 10;
    hero.gold -= amount;
    gflags.status_redraw = true;
    msg_you("lost some of your gold in the fountain!");
    // Clearing the mark lets this fountain yield a gem or coins again.
    level_cell(hero.x, hero.y).flags &= static_cast<uint8_t>(~fountain_looted);
    record_exercise(attr_wis, false);
}

void coins_below() {
    map_cell &cell = level_cell(hero.x, hero.y);
    if (cell.flags & fountain_looted) return;
    cell.flags |= fountain_looted;
    // Counts the current level too: level 4 of 29 gives 26, and so 6 to 57 gold. On the last level
    // the count is 1, for 6 or 7 gold.
    int levels_below = dungeons[hero.level.dungeon].level_count - hero.level.level + 1;
    make_gold_at(roll_die(2 * std::max(levels_below, 1)) + 5, hero.x, hero.y);
    if (!hero_blind()) show_message("Far below you, you see coins glistening in the water.");
    record_exercise(attr_wis, true);
    update_square(hero.x, hero.y);
}

}  // namespace

void dip_into_fountain(object *o) {
    if (floats_above("fountain")) return;
    // The six-sided chance is drawn only after the cheaper conditions hold: a single,
    // unnamed-as-artifact long sword, experience level 5 or more. Once Excalibur exists the sword
    // is dipped like any other object.
    if (o->kind == kind_long_sword && o->quantity == 1 && !o->artifact && hero.experience_level >= 5 &&
        !rand_below(6) && !artifact_made_flags[art_excalibur]) {
        dip_sword(o);
        return;
    }
    // When the water did something to the object, half the time that is the whole result, with
    // neither a table roll nor a drying roll.
    if (wet_dipped_object(o) && !rand_below(2)) return;
    if (o->kind == kind_potion_acid) {
        use_up_one(o);
        return;
    }
    switch (roll_die(30)) {
    case 16:
        curse_object(o);
        break;
    case 17:
    case 18:
    case 19:
    case 20:
        if (o->cursed) {
            if (!hero_blind()) msg_the("water glows for a moment.");
            uncurse_object(o);
        } else {
            show_message("A feeling of loss comes over you.");
        }
        break;
    case 21:
        fountain_water_demon();
        break;
    case 22:
        fountain_water_nymph();
        break;
    case 23:
        fountain_water_moccasins();
        break;
    case 24:
        if (!(level_cell(hero.x, hero.y).flags & fountain_looted)) {
            fountain_gem();
            break;
        }
        // Unlike in drinking, a looted fountain turns the gem result into a gush.
        [[fallthrough]];
    case 25:
        fountain_gush(false);
        break;
    case 26:
        show_message("A strange tingling runs up your %s.", hero_body_part(body_arm));
        break;
    case 27:
        msg_you_feel("a sudden chill.");
        break;
    case 28:
        bath_in_gold();
        break;
    case 29:
        coins_below();
        break;
    // Rolls of 1 to 15 and 30 add nothing beyond the wetting.
    default:
        break;
    }
    notify_inventory_changed();
    maybe_dry_fountain(hero.x, hero.y, true);
}

void break_sink(int x, int y) {
    if (is_in_sight(x, y) || (x == hero.x && y == hero.y)) msg_the("pipes break!  Water spurts out!");
    if (current_level.level_flags.sink_count) --current_level.level_flags.sink_count;
    map_cell &cell = level_cell(x, y);
    cell.terrain = terrain_fountain;
    // Old sink marks must not be read as fountain marks, so the new fountain starts unlooted,
    // unwarned and without magic.
    cell.flags = 0;
    ++current_level.level_flags.fountain_count;
    update_square(x, y);
}

namespace {

void sink_potion() {
    object *potion = nullptr;
    do {
        // A rejected water potion is freed before the next is made, so the loop leaks nothing and
        // ends holding a single potion.
        if (potion) dealloc_obj(potion);
        potion = make_random_object(potion_class, false);
    } while (potion && potion->kind == kind_potion_water);
    if (!potion) return;
    // Faucet liquid is plain: any curse or blessing from random creation is removed before
    // drinking.
    potion->cursed = potion->blessed = false;
    const char *colour = hero_blind() ? "odd" : shown_colour_name(object_colour_word(object_kinds[potion->kind].colour));
    show_message("Some %s liquid flows from the faucet.", colour);
    // The look is learned only when the true colour was seen, which blindness and hallucination
    // both prevent.
    if (!hero_blind() && !hero_hallucinating()) potion->appearance_seen = true;
    drink_potion_object(potion, true);
    // The potion was never in the pack, so it is freed here once its effects are done.
    dealloc_obj(potion);
}

void sink_ring() {
    map_cell &cell = level_cell(hero.x, hero.y);
    if (cell.flags & sink_ring_found) {
        show_message("Some dirty water backs up in the drain.");
        return;
    }
    msg_you("find a ring in the sink!");
    make_random_object_at(ring_class, hero.x, hero.y, true);
    // One ring per sink; later rolls of this result give only dirty water.
    cell.flags |= sink_ring_found;
    record_exercise(attr_wis, true);
    update_square(hero.x, hero.y);
}

}  // namespace

void quaff_from_sink() {
    if (floats_above("sink")) return;
    int roll = rand_below(20);
    // The hand from the drain is for a hero who is hallucinating without resistance. For others 19
    // becomes 13, an ordinary sip.
    if (roll == 19 && !(hero_hallucinating() && !has_property(prop_hallucination_resistance))) roll = 13;
    switch (roll) {
    case 0:
        msg_you("take a sip of very cold water.");
        break;
    case 1:
        msg_you("take a sip of very warm water.");
        break;
    case 2: {
        const bool resists = hero_resists(prop_fire_resistance, mres::fire);
        if (!resists) hero_hurt_flash();
        msg_you("take a sip of scalding hot water.");
        if (resists) show_message("It seems quite tasty.");
        else take_damage(roll_die(6), "sipping boiling water", 0);
        break;
    }
    case 3:
        if (kind_gone(mk_sewer_rat)) {
            msg_the("sink seems quite dirty.");
        } else if (monster *rat = spawn_monster(mk_sewer_rat, hero.x, hero.y, 0)) {
            show_message("Eek!  There's %s in the sink!",
                         !hero_blind() && hero_sees_monster(rat) ? monster_a_name(rat) : "something squirmy");
        }
        break;
    case 4:
        sink_potion();
        break;
    case 5:
        sink_ring();
        break;
    case 6:
        break_sink(hero.x, hero.y);
        break;
    case 7:
        msg_the("water moves as though of its own will!");
        // The quieting message covers both a genocided kind and a failed creation.
        if (kind_genocided(mk_water_elemental) || !spawn_monster(mk_water_elemental, hero.x, hero.y, 0))
            show_message("But it quiets down.");
        break;
    case 8:
        show_message("Yuk, this water tastes awful.");
        add_experience(1, 0);
        maybe_gain_level();
        break;
    case 9:
        show_message("Gaggg... this tastes like sewage!  You vomit.");
        // A stronger constitution lowers the cost: at 18 it is 11 to 22, at 3 it is 11 to 37. The
        // floor of 1 keeps the range valid at 30 and above.
        use_nutrition(rand_below(std::max(30 - effective_attribute(attr_con), 1)) + 11);
        hero_vomits();
        break;
    case 10:
        show_message("This water contains toxic wastes!");
        if (!has_property(prop_unchanging)) {
            msg_you("undergo a freakish metamorphosis!");
            polymorph_hero(0);
        }
        break;
    case 11:
        msg_you_hear("clanking from the pipes...");
        break;
    case 12:
        msg_you_hear("snatches of song from among the sewers...");
        break;
    case 19:
        show_message("From the murky drain, a hand reaches up... --oops--");
        break;
    default:
        // Hot, cold and warm are equally likely: one third is hot, and the remaining two thirds
        // are halved.
        msg_you("take a sip of %s water.", !rand_below(3) ? "hot" : rand_below(2) ? "cold" : "warm");
        break;
    }
}
