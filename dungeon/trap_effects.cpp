// The hero arrives on a trap: whether a known trap is avoided, then each
// kind's effect, with the routines only traps use: falling through the
// floor, the rolling boulder, statues coming to life, the tower of flame and
// the magic trap's surprises.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "core/timeouts.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/ball_and_chain.h"
#include "dungeon/dungeon.h"
#include "dungeon/erosion.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "magic/rays.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/pets.h"
#include "monsters/shops.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

// Kinds run from 1 to trap_kind_count. Zero, negatives and anything above the count give an empty
// string, so the table is never read outside the trap symbols and a caller can print the result
// without checking it.
const char *trap_name(int kind) {
    if (kind < 1 || kind > trap_kind_count) return "";
    return map_symbol_table[trap_symbol_base + kind].explanation;
}

// The hero's own traps read "your", others "a". It never yields "an", so the one trap name that
// needs it, the arrow trap, is handled where dotrap prints its escape message.
const char *trap_article(const level_trap *trap, bool capital) {
    if (trap->made_by_hero) return capital ? "Your" : "your";
    return capital ? "A" : "a";
}

namespace {

bool whirling(const monster_kind *k) { return k->mclass == mclass_vortex || k == kind_of(mk_air_elemental); }

// The hero's form passes through webs and bear traps.
bool form_flows(const monster_kind *k) {
    return kind_has1(k, mf1::amorphous) || whirling(k) || kind_has1(k, mf1::unsolid);
}

bool hero_fire_resistant() { return hero_resists(prop_fire_resistance, mres::fire); }


bool hero_passes_walls() { return has_property(prop_passes_walls) || kind_has1(hero_form(), mf1::passes_walls); }

// The steed in messages: "the poor pony" or its own name.
const char *steed_phrase(const char *adjective) {
    monster *steed = hero.steed;
    return monster_phrase(steed, monster_own_name(steed) ? article_none : article_the, adjective, suppress_saddled,
                          false);
}

// Set while the ridden steed's land-mine effect runs, so that the mine it
// left is not triggered a second time from inside it.
bool steed_mine_running = false;

// Shared by the arrow and dart traps. The missile is built here and ends in one of three ways:
// handed to the steed's handling, freed after striking the hero, or left on the hero's square
// after a miss. Its weight is worked out again because the quantity has just been forced to 1.
void fire_from_shooting_trap(level_trap *trap, int object_kind, int to_hit, const char *name) {
    object *missile = make_object(object_kind, false, false);
    if (!missile) return;
    missile->quantity = 1;
    // On a dart the trapped field means poisoned, with a chance of one in six. An arrow fails the
    // kind test first, so it is never poisoned and draws no random number.
    missile->trapped = object_kind == kind_dart && rand_below(6) == 0;
    missile->weight = static_cast<uint32_t>(object_weight(missile));
    // With a steed, half of the shots are offered to it first. Any answer other than
    // trap_steed_not_concerned means the missile has been dealt with, so it must not be touched
    // again here.
    if (hero.steed && rand_below(2) && steed_springs_trap(trap, missile) != trap_steed_not_concerned) {
        // The steed took the missile; it lies where the steed stands or is gone.
        return;
    }
    // Copied out before the hit because dealloc_obj below ends the missile's life, and the poison
    // is applied only after that.
    bool poisoned = missile->trapped;
    if (thitu(to_hit, weapon_damage_roll(missile, &hero_monster), missile, name)) {
        dealloc_obj(missile);
        if (poisoned) poison_hero("dart", attr_con, "little dart", -10);
    } else {
        if (!hero_blind()) missile->appearance_seen = true;
        place_object(missile, hero.x, hero.y);
        merge_with_floor_pile(missile);
        update_square(hero.x, hero.y);
    }
}

// An arrow, dart or falling rock trap that has fired before may be empty.
bool ran_empty(level_trap *trap) {
    // All three conditions must hold: the trap has fired, the hero has seen it, and a one in
    // fifteen roll comes up. The roll is last, so a fresh trap draws no random number. On true the
    // trap has been removed, and the caller must leave without using the pointer, as the cases in
    // dotrap do.
    if (!(trap->once && trap->seen && rand_below(15) == 0)) return false;
    switch (trap->kind) {
    case trap_arrow: msg_you_hear("a loud click!"); break;
    case trap_dart: msg_you_hear("a soft click."); break;
    default:
        show_message("A trap door in %s opens, but nothing falls out!",
                     with_article_the(ceiling_word(hero.x, hero.y)));
        break;
    }
    int x = trap->x, y = trap->y;
    remove_trap(trap);
    update_square(x, y);
    return true;
}

// The rock does 2 to 12 points. A metallic helmet cuts that to 2, which is also the lowest roll,
// so the helmet can never make the blow worse. The rock itself stays on the hero's square either
// way.
void falling_rock(level_trap *trap) {
    int damage = roll_dice(2, 6);
    object *rock = make_object(kind_rock, false, false);
    if (!rock) return;
    rock->quantity = 1;
    rock->weight = static_cast<uint32_t>(object_weight(rock));
    queue_map_effect(hero.x, hero.y, map_effect_hit);
    show_message("A trap door in %s opens and %s falls on your %s!", with_article_the(ceiling_word(hero.x, hero.y)),
                 "a rock", hero_body_part(body_head));
    if (hard_helmet_protects()) damage = 2;
    if (!hero_blind()) rock->appearance_seen = true;
    place_object(rock, hero.x, hero.y);
    merge_with_floor_pile(rock);
    update_square(hero.x, hero.y);
    take_damage(damage, "falling rock", 0);
    record_exercise(attr_str, false);
    (void)trap;
}

// Only a hero on the ground makes the board squeak and wakes monsters. One above it merely notices
// it, and if blind as well learns nothing, so the trap stays unrevealed.
void squeaky_board(level_trap *trap) {
    if (!hero_above_ground()) {
        reveal_trap(trap);
        show_message("A board beneath you squeaks loudly.");
        wake_monsters_near_hero();
        return;
    }
    if (hero_blind()) return;
    reveal_trap(trap);
    if (hero_hallucinating())
        msg_you("notice a crease in the linoleum.");
    else
        msg_you("notice a loose board below you.");
}

// The jaws hold only a ridden steed or a hero whose form is larger than size_small. Flowing forms
// and small ones still reveal the trap but go free. The hold lasts 4 to 7 turns and is recorded on
// the hero, even when it is the steed's foot that is caught.
void bear_trap(level_trap *trap) {
    if (hero_above_ground()) return;
    reveal_trap(trap);
    const monster_kind *form = hero_form();
    if (form_flows(form)) {
        show_message("%s bear trap closes harmlessly through you.", trap_article(trap, true));
        return;
    }
    if (hero.steed || form->size > size_small) {
        hero.trap_turns = 4 + rand_below(4);
        hero.trap_type = hold_bear_trap;
        if (hero.steed) {
            show_message("%s bear trap closes on %s %s!", trap_article(trap, true), monster_possessive(hero.steed),
                         monster_body_part(hero.steed, body_foot));
        } else {
            show_message("%s bear trap closes on your %s!", trap_article(trap, true), hero_body_part(body_foot));
            if (hero_form_is(mk_owlbear) || hero_form_is(mk_bugbear)) msg_you("howl in anger!");
        }
        record_exercise(attr_dex, false);
        return;
    }
    show_message("%s bear trap closes harmlessly over you.", trap_article(trap, true));
}

void sleeping_gas(level_trap *trap) {
    reveal_trap(trap);
    if (hero_resists(prop_sleep_resistance, mres::sleep) || kind_has1(hero_form(), mf1::breathless)) {
        msg_you("are enveloped in a cloud of gas!");
        return;
    }
    show_message("A cloud of gas puts you to sleep!");
    become_helpless(-roll_die(25), true);
    steed_springs_trap(trap, nullptr);
}

void rust_trap(level_trap *trap) {
    reveal_trap(trap);
    const char *gush = "A gush of water hits";
    if (hero_form_is(mk_iron_golem)) {
        show_message("%s you!", gush);
        queue_map_effect(hero.x, hero.y, map_effect_hit);
        msg_you("are covered with rust!");
        // An iron golem takes damage equal to its form's full hit points. Half physical damage
        // rounds up: a maximum of 81 gives (81 + 1) / 2 = 41, so the result does not fall to zero
        // for a maximum of 1.
        int damage = hero.polyform_hp_max;
        if (has_property(prop_half_physical_damage)) damage = (damage + 1) / 2;
        take_damage(damage, "rusting away", 1);
        return;
    }
    // A gremlin divides two times in three. The remaining third falls through to the ordinary
    // soaking below.
    if (hero_form_is(mk_gremlin) && rand_below(3)) {
        show_message("%s you!", gush);
        divide_monster(&hero_monster, nullptr);
        return;
    }
    // Values 0, 1 and 2 pick the head, left arm and right arm. The default covers 3 and 4, so the
    // whole body is hit two times in five.
    switch (rand_below(5)) {
    case 0:
        show_message("%s you on the %s!", gush, hero_body_part(body_head));
        erode_object(worn_helmet, "helmet", erode_rust, true, &hero_monster);
        break;
    case 1:
        show_message("%s your left %s!", gush, hero_body_part(body_arm));
        // A shield takes all the water aimed at the left arm, and the break keeps the weapon and
        // gloves dry. Without one, the second weapon is wetted, or else a main weapon that is big
        // or a weapon tool, and then the gloves.
        if (worn_shield) {
            erode_object(worn_shield, "shield", erode_rust, true, &hero_monster);
            break;
        }
        if (hero.two_weapon && worn_alt_weapon) {
            rust_or_corrode_object(worn_alt_weapon, false, false);
        } else if (worn_weapon && ((object_kinds[worn_weapon->kind].bits & kb_big) ||
                                   is_weapon_tool_object(worn_weapon))) {
            rust_or_corrode_object(worn_weapon, false, false);
        }
        erode_object(worn_gloves, "gauntlets", erode_rust, true, &hero_monster);
        break;
    case 2:
        show_message("%s your right %s!", gush, hero_body_part(body_arm));
        rust_or_corrode_object(worn_weapon, false, false);
        erode_object(worn_gloves, "gauntlets", erode_rust, true, &hero_monster);
        break;
    default:
        // Each lit object in the pack is put out, but only the outermost layer of clothing rusts:
        // the cloak, else the armor, else the shirt.
        show_message("%s you!", gush);
        for (object *o = invent; o; o = o->next)
            if (o->lit) extinguish_light_source(o);
        if (worn_cloak)
            erode_object(worn_cloak, cloak_word(worn_cloak), erode_rust, true, &hero_monster);
        else if (worn_armor)
            erode_object(worn_armor, "armor", erode_rust, true, &hero_monster);
        else if (worn_shirt)
            erode_object(worn_shirt, "shirt", erode_rust, true, &hero_monster);
        break;
    }
    notify_inventory_changed();
}

// A ranger of the quest finds the locate level's pit has a bottom after all.
bool bottomless_pit_saved(level_trap *trap) {
    // On a pit, the once field records that this message has been given, so each pit on that level
    // says it a single time. Pits made by the hero never do. Returning true also makes
    // fall_into_pit skip its joke for pit forms.
    if (!hero_role_is(role_ranger) || !(hero.level == dungeon_landmarks.quest_locate)) return false;
    if (trap->made_by_hero || trap->once) return false;
    show_message("Fortunately it has a bottom after all...");
    trap->once = true;
    return true;
}

// The recursive flag changes only the wording for a rider; land_mine sets it when the hero drops
// into the crater. On the hero_in_dovarod level the checks for being above ground and for clinging
// are skipped, and so is the falling message, since dotrap has already printed one about air
// currents.
void fall_into_pit(level_trap *trap, bool recursive) {
    bool puzzle = hero_in_dovarod();
    bool spiked = trap->kind == trap_spiked_pit;
    if (!puzzle && hero_above_ground()) return;
    // Remembered before reveal_trap, because the clinging hero's message depends on whether the
    // pit was known beforehand.
    bool was_seen = trap->seen;
    reveal_trap(trap);
    if (!puzzle && hero_clings()) {
        if (was_seen)
            msg_you("see %s %spit below you.", trap_article(trap, false), spiked ? "spiked " : "");
        else {
            show_message("%s pit %sopens up under you!", trap_article(trap, true), spiked ? "full of spikes " : "");
            msg_you("don't fall in!");
        }
        return;
    }
    if (!puzzle) {
        char verb[monster_phrase_size + 16];
        if (hero.steed && recursive)
            std::snprintf(verb, sizeof verb, "and %s fall", steed_phrase(nullptr));
        else if (hero.steed)
            std::snprintf(verb, sizeof verb, "lead %s", steed_phrase("poor"));
        else
            std::snprintf(verb, sizeof verb, "fall");
        if (!hero_passes_walls()) queue_map_effect(hero.x, hero.y, map_effect_hit);
        msg_you("%s into %s pit!", verb, trap_article(trap, false));
    }
    if (!bottomless_pit_saved(trap) && (hero_form_is(mk_pit_viper) || hero_form_is(mk_pit_fiend)))
        show_message("How pitiful.  Isn't that the pits?");
    if (spiked) {
        const char *spikes = "on a set of sharp iron spikes";
        if (hero.steed) {
            char steed[monster_phrase_size];
            // The phrase is copied into a local buffer so that its first letter can be capitalized
            // for the start of a sentence.
            std::snprintf(steed, sizeof steed, "%s", steed_phrase("poor"));
            if (steed[0] >= 'a' && steed[0] <= 'z') steed[0] = static_cast<char>(steed[0] - 'a' + 'A');
            show_message("%s lands %s!", steed, spikes);
        } else {
            msg_you("land %s!", spikes);
        }
    }
    // The hold lasts 2 to 7 turns. A hero who passes through walls gets no turns, though the hold
    // type is still set to the pit.
    if (!hero_passes_walls()) hero.trap_turns = 2 + rand_below(6);
    hero.trap_type = hold_pit;
    // When the steed is the one affected, the function ends here: the hero stays held in the pit
    // but takes no fall damage or poison, and the ball, self-touch and exercise steps are skipped.
    if (steed_springs_trap(trap, nullptr) != trap_steed_not_concerned) return;
    if (spiked) {
        // Spikes do 1 to 10 points, with a one in six chance of poison on top; a plain pit does 1
        // to 6.
        take_damage(roll_die(10), "fell into a pit of iron spikes", 2);
        if (rand_below(6) == 0) poison_hero("spikes", attr_str, "fall onto poison spikes", 8);
    } else {
        take_damage(roll_die(6), "fell into a pit", 2);
    }
    // The ball and chain come down into the pit with the hero.
    if (worn_chain && worn_ball && worn_ball->location != loc_invent) {
        lift_ball_and_chain();
        ball_falls_on_hero();
        lay_ball_and_chain();
    }
    self_touch_check("Falling, you");
    vision_recalc_pending = 1;
    record_exercise(attr_str, false);
    record_exercise(attr_dex, false);
}

// A hero above ground may pass over unharmed, while one on the ground always sets the mine off
// unless the steed's own effect is already running. Both paths end alike: the mine explodes, the
// hero is hurt, and then falls into whatever trap now occupies the square.
void land_mine(level_trap *trap, int flags) {
    bool bungle = flags & dotrap_forced_bungle;
    if (hero_above_ground()) {
        bool was_seen = trap->seen;
        // An unseen mine goes unnoticed two times in three and otherwise explodes. A seen one is
        // always mentioned and then spared two times in three by the second test. So the mine goes
        // off one time in three in either case, since the two rolls never both apply.
        if (!was_seen && rand_below(3)) return;
        reveal_trap(trap);
        show_message("%s %s in a pile of soil below you.", was_seen ? "There is" : "You discover",
                     trap->made_by_hero ? "the trigger of your mine" : "a trigger");
        if (was_seen && rand_below(3)) return;
        queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
        show_message("KAABLAMM!!!  %s %s%s off!", bungle ? "Your inept attempt sets" : "The air currents set",
                     was_seen ? trap_article(trap, false) : "", was_seen ? " land mine" : "it");
    } else {
        // The steed's effect can lead back here for the same mine. This guard makes the inner call
        // do nothing, leaving the explosion to the outer call.
        if (steed_mine_running) return;
        reveal_trap(trap);
        queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
        show_message("KAABLAMM!!!  You triggered %s land mine!", trap_article(trap, false));
        uint32_t steed_id = 0;
        if (hero.steed) {
            // The id is kept because the steed may be killed by the blast, after which no pointer
            // to it can be relied on. Later, a nonzero id with hero.steed empty shows that the
            // steed was lost.
            steed_id = hero.steed->id;
            steed_mine_running = true;
            steed_springs_trap(trap, nullptr);
            steed_mine_running = false;
        }
        // The saddle is looked for after the steed's turn and before the explosion, while it still
        // lies on this square if the steed has just dropped it. Afterwards it is moved to wherever
        // the steed's corpse ended up.
        object *saddle = object_of_kind_at(kind_saddle, hero.x, hero.y);
        // Each leg is wounded for its own roll of 41 to 75.
        wound_hero_legs(worn_bit_left_ring, 41 + rand_below(35));
        wound_hero_legs(worn_bit_right_ring, 41 + rand_below(35));
        record_exercise(attr_dex, false);
        explode_land_mine(trap);
        if (steed_id && !hero.steed && saddle) move_saddle_to_steed_corpse(steed_id, fobj, saddle);
        update_square(hero.x, hero.y);
        take_damage(roll_die(16), "land mine", 0);
        // The trap is looked up again after the explosion rather than reused, because
        // explode_land_mine may have changed what is on the square. If something is there it
        // springs with the recursive flag, and only after that fall may a boulder settle into the
        // pit.
        if (level_trap *pit = trap_at_spot(hero.x, hero.y)) dotrap(pit, dotrap_recursive);
        settle_boulder_in_pit(hero.x, hero.y);
        return;
    }
    explode_land_mine(trap);
    update_square(hero.x, hero.y);
    take_damage(roll_die(16), "land mine", 0);
    if (level_trap *pit = trap_at_spot(hero.x, hero.y)) dotrap(pit, dotrap_recursive);
    settle_boulder_in_pit(hero.x, hero.y);
}

void rolling_boulder(level_trap *trap) {
    bool was_seen = trap->seen;
    reveal_trap(trap);
    show_message("Click! You trigger a rolling boulder trap!");
    // One field holds both coordinates of the far end: x in the low byte, y in the next. For
    // example 0x0A1E gives x = 30 and y = 10. The near end comes from launch_x and launch_y.
    int far_x = static_cast<int8_t>(trap->launch_data & 0xFF), far_y = static_cast<int8_t>(trap->launch_data >> 8);
    // Only a result of 0, meaning no boulder at either end, removes the trap. After a successful
    // launch the trap stays and can roll the boulder again, from whichever end it came to rest at.
    if (!launch_rolling_object(kind_boulder, trap->launch_x, trap->launch_y, far_x, far_y,
                               was_seen ? roll_known_trap : roll_plain)) {
        int x = trap->x, y = trap->y;
        remove_trap(trap);
        update_square(x, y);
        show_message("Fortunately for you, no boulder was released.");
    }
}

// The strength the web measures the hero by.
int web_turns(int strength, bool *tears) {
    *tears = false;
    if (strength <= 3) return 6 + rand_below(6);
    if (strength < 6) return 4 + rand_below(6);
    if (strength < 9) return 4 + rand_below(4);
    if (strength < 12) return 2 + rand_below(4);
    if (strength < 15) return 2 + rand_below(2);
    if (strength < 18) return roll_die(2);
    if (strength < 69) return 1;
    *tears = true;
    return 0;
}

// The quiet flag silences the messages but changes no effect. Forms that flow are never held,
// though acidic ones, the gelatinous cube and the fire elemental destroy the web in passing. The
// two spider forms walk on it freely.
void web(level_trap *trap, int flags) {
    bool tell = !(flags & dotrap_quiet_web);
    reveal_trap(trap);
    const monster_kind *form = hero_form();
    if (form_flows(form)) {
        if (kind_has1(form, mf1::acidic) || hero_form_is(mk_gelatinous_cube) || hero_form_is(mk_fire_elemental)) {
            if (tell)
                msg_you("%s %s spider web!", hero_form_is(mk_fire_elemental) ? "burn" : "dissolve",
                        trap_article(trap, false));
            int x = trap->x, y = trap->y;
            remove_trap(trap);
            update_square(x, y);
        } else if (tell) {
            msg_you("flow through %s spider web.", trap_article(trap, false));
        }
        return;
    }
    if (hero_form_is(mk_cave_spider) || hero_form_is(mk_giant_spider)) {
        if (tell) show_message(trap->made_by_hero ? "You take a walk on your web." : "There is a spider web here.");
        return;
    }
    if (tell) {
        char verb[monster_phrase_size + 16];
        if (hero.steed)
            std::snprintf(verb, sizeof verb, "lead %s", steed_phrase("poor"));
        else
            std::snprintf(verb, sizeof verb, "%s", hero_levitating() ? "float" : locomotion_verb(form, "stumble"));
        msg_you("%s into %s spider web!", verb, trap_article(trap, false));
    }
    hero.trap_type = hold_web;
    int strength = effective_attribute(attr_str);
    if (hero.steed) {
        monster *steed = hero.steed;
        // A ridden steed's position is brought up to the hero's before mintrap, which works on the
        // steed as a monster in its own right.
        steed->x = static_cast<uint8_t>(hero.x);
        steed->y = static_cast<uint8_t>(hero.y);
        if (mintrap(steed) == trap_result_none) return;
        // The hold is counted on the hero, so the steed's own trapped mark is cleared. A strong
        // steed counts as strength 17, which means 1 or 2 turns; any other leaves the hero's
        // strength as the measure.
        steed->trapped = false;
        if (kind_has2(steed->kind, mf2::strong)) strength = 17;
        tell = false;
    }
    bool tears;
    hero.trap_turns = web_turns(strength, &tears);
    if (tears) {
        if (tell) msg_you("tear through %s web!", trap_article(trap, false));
        int x = trap->x, y = trap->y;
        remove_trap(trap);
        update_square(x, y);
    }
}

// One time in thirty the trap is used up in an explosion costing 1 to 10 points, which also raises
// maximum energy by 2 and refills it completely. Otherwise magic_trap_effect picks a surprise and
// the trap remains.
void magic_explosion_or_effect(level_trap *trap) {
    reveal_trap(trap);
    if (rand_below(30) == 0) {
        queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
        int x = trap->x, y = trap->y;
        remove_trap(trap);
        update_square(x, y);
        msg_you("are caught in a magical explosion!");
        take_damage(roll_die(10), "magical explosion", 0);
        msg_your("body absorbs some of the magical energy!");
        hero.energy_max += 2;
        hero.energy = hero.energy_max;
        gflags.status_redraw = true;
        return;
    }
    magic_trap_effect();
}

void anti_magic_field(level_trap *trap) {
    reveal_trap(trap);
    if (!hero_magic_resistant()) {
        // Drains one more than a roll of the experience level, so level 8 loses 2 to 9. The level
        // is raised to at least 1 to keep the die valid. A magic resistant hero loses nothing
        // here.
        drain_hero_energy(roll_die(hero.experience_level > 0 ? hero.experience_level : 1) + 1);
    } else {
        shield_effect_at(hero.x, hero.y);
        msg_you_feel("momentarily lethargic.");
    }
}

void polymorph_trap(level_trap *trap) {
    reveal_trap(trap);
    char verb[monster_phrase_size + 16];
    if (hero.steed)
        std::snprintf(verb, sizeof verb, "lead %s", steed_phrase(nullptr));
    else
        std::snprintf(verb, sizeof verb, "%s", hero_levitating() ? "float" : locomotion_verb(hero_form(), "step"));
    msg_you("%s onto a polymorph trap!", verb);
    // Either magic resistance or the unchanging property blocks the change and leaves the trap in
    // place. Otherwise the steed is handled while the trap still exists, then the trap is removed
    // and its square redrawn before the hero changes form.
    if (!hero_magic_resistant() && !has_property(prop_unchanging)) {
        steed_springs_trap(trap, nullptr);
        int x = trap->x, y = trap->y;
        remove_trap(trap);
        update_square(x, y);
        msg_you_feel("a change coming over you.");
        polymorph_hero(0);
    } else {
        shield_effect_at(hero.x, hero.y);
        msg_you_feel("momentarily different.");
    }
}

}  // namespace

// Entry point for a hero on a trap. First it decides whether the hero avoids it, then it hands
// over to the routine for its kind. Many of those routines remove the trap, so the pointer must
// not be used after the switch, nor by a caller who has not looked the trap up again.
void dotrap(level_trap *trap, int flags) {
    if (!trap) return;
    int kind = trap->kind;
    set_multi_count(0);
    bool puzzle = hero_in_dovarod();
    // Pits and holes on this level come before the test for a known trap, so neither floating over
    // them nor the chance of escape applies.
    if (puzzle && (is_pit_kind(kind) || kind == trap_hole || kind == trap_trap_door)) {
        show_message("Air currents pull you down into %s %s!", trap_article(trap, false), trap_name(kind));
    } else if (trap->seen) {
        // Trap doors are not in this list. A hero above one goes on to fall_through_floor, which
        // prints its own refusal.
        if (hero_above_ground() && (kind == trap_bear || is_pit_kind(kind) || kind == trap_hole)) {
            msg_you("%s over %s %s.", hero_levitating() ? "float" : "fly", trap_article(trap, false), trap_name(kind));
            return;
        }
        bool never_escaped = has_property(prop_fumbling) || kind == trap_magic_portal || kind == trap_anti_magic ||
                             (flags & dotrap_forced_bungle);
        // A known trap is escaped one time in five, and a pit always by a hero who clings.
        // Fumbling, portals, anti-magic fields and a forced bungle rule this out. An unseen trap
        // gets no such chance.
        if (!never_escaped && (rand_below(5) == 0 || (is_pit_kind(kind) && hero_clings()))) {
            const char *article = kind == trap_arrow && !trap->made_by_hero ? "an" : trap_article(trap, false);
            msg_you("escape %s %s.", article, trap_name(kind));
            return;
        }
    }
    // Kinds start at 1, so kind 1 uses bit 0 and kind 5 uses bit 4. This is done before the effect
    // runs because the steed may be gone afterwards.
    if (hero.steed) hero.steed->known_traps |= 1u << (kind - 1);
    switch (kind) {
    case trap_arrow:
        if (ran_empty(trap)) break;
        trap->once = true;
        reveal_trap(trap);
        show_message("An arrow shoots out at you!");
        fire_from_shooting_trap(trap, kind_arrow, 8, "arrow");
        break;
    case trap_dart:
        if (ran_empty(trap)) break;
        trap->once = true;
        reveal_trap(trap);
        show_message("A little dart shoots out at you!");
        fire_from_shooting_trap(trap, kind_dart, 7, "little dart");
        break;
    case trap_falling_rock:
        if (ran_empty(trap)) break;
        trap->once = true;
        reveal_trap(trap);
        falling_rock(trap);
        break;
    case trap_squeaky_board: squeaky_board(trap); break;
    case trap_bear: bear_trap(trap); break;
    case trap_land_mine: land_mine(trap, flags); break;
    case trap_rolling_boulder: rolling_boulder(trap); break;
    case trap_sleeping_gas: sleeping_gas(trap); break;
    case trap_rust: rust_trap(trap); break;
    case trap_fire:
        reveal_trap(trap);
        fire_trap_effect(nullptr);
        break;
    case trap_pit:
    case trap_spiked_pit: fall_into_pit(trap, flags & dotrap_recursive); break;
    case trap_hole:
    case trap_trap_door:
        // A level that forbids falling should not hold such a trap, so that case is reported
        // through impossible and the hero stays put.
        if (fall_through_allowed(hero.level)) {
            fall_through_floor(true);
        } else {
            reveal_trap(trap);
            impossible("dotrap: %ss cannot exist on this level.", trap_name(kind));
        }
        break;
    case trap_teleport:
        reveal_trap(trap);
        teleport_trap_effect(trap);
        break;
    case trap_level_teleport:
        reveal_trap(trap);
        level_teleporter_effect(trap);
        break;
    case trap_magic_portal:
        reveal_trap(trap);
        enter_magic_portal(trap);
        break;
    case trap_web: web(trap, flags); break;
    case trap_statue: wake_statue_trap(trap, hero.x, hero.y, false); break;
    case trap_magic: magic_explosion_or_effect(trap); break;
    case trap_anti_magic: anti_magic_field(trap); break;
    case trap_polymorph: polymorph_trap(trap); break;
    default:
        reveal_trap(trap);
        impossible("You hit a trap of type %u", static_cast<unsigned>(kind));
        break;
    }
}

// ---------------------------------------------------------------------------
// Falling through the floor.

void fall_through_floor(bool through_trap) {
    bool puzzle = hero_in_dovarod();
    int newlevel = hero.level.level;
    // A blind hero who is levitating gets no message at all and nothing happens, except on the
    // hero_in_dovarod level.
    if (hero_blind() && hero_levitating() && !puzzle) return;
    int count = hero.level.dungeon >= 0 && hero.level.dungeon < dungeon_table_size
                    ? dungeons[hero.level.dungeon].level_count
                    : newlevel + 1;
    // The fall is at least one level, and each further one has a one in four chance up to the
    // dungeon's last. From level 5 of 10, the hero lands on 6 three times in four and on 7 three
    // times in sixteen.
    ++newlevel;
    while (rand_below(4) == 0 && newlevel < count) ++newlevel;
    level_trap *trap = through_trap ? trap_at_spot(hero.x, hero.y) : nullptr;
    if (through_trap) {
        if (trap) reveal_trap(trap);
        if (!puzzle)
            show_message(trap && trap->kind == trap_hole ? "There's a gaping hole under you!"
                                                         : "A trap door opens up under you!");
    } else {
        msg_the("%s opens up under you!", surface_word(hero.x, hero.y));
    }
    bool allowed = fall_through_allowed(hero.level);
    const char *refusal = nullptr;
    // On this level a permitted fall skips all refusals below, including those for flying, size
    // and leashed pets.
    if (puzzle && allowed) {
        // The tests run in order and the first that applies gives the message. In a hellish
        // dungeon the last level cannot be reached by falling until event2_invoked is set.
        refusal = nullptr;
    } else if (hero_levitating() || hero.holder || !allowed || hero_flying() || kind_has1(hero_form(), mf1::flies) ||
               steed_flies() || hero_clings() ||
               (in_hellish_dungeon(hero.level) && !(hero.event_bits2 & event2_invoked) && newlevel == count)) {
        refusal = "don't fall in.";
    } else if (hero_form()->size >= size_huge) {
        refusal = "don't fit through.";
    } else if (!leashed_pets_keep_up()) {
        refusal = "are jerked back by your pet!";
    }
    if (refusal) {
        msg_you("%s", refusal);
        // Objects on the square are still handled by drop_objects_below when the hero stays
        // behind.
        drop_objects_below(nullptr, hero.x, hero.y, 0);
        if (!through_trap) {
            if (active_port.show_window) active_port.show_window(1, false);
            msg_the("opening under you closes up.");
        }
        return;
    }
    if (hero_in_shop_of(hero.x, hero.y)) shopkeeper_grabs_pack();
    level_id destination = {hero.level.dungeon, static_cast<int8_t>(newlevel)};
    // The castle is an exception to the depth chosen above: its fall leads to level 1 of the
    // valley's dungeon, whatever newlevel says.
    if (hero.level == castle_level) destination = {dungeon_landmarks.valley.dungeon, 1};
    // Static so that the text still exists after this function returns, since the pointer is
    // handed to schedule_level_change for a message on arrival.
    static char arrival[80];
    const char *after = nullptr;
    if (!through_trap) {
        std::snprintf(arrival, sizeof arrival, "The hole in the %s above you closes up.", ceiling_word(hero.x, hero.y));
        after = arrival;
    }
    schedule_level_change(destination, false, true, 0, nullptr, after);
}

// ---------------------------------------------------------------------------
// The rolling object.

namespace {

// Stairs and ladders count as well as holes and trap doors. The test covers the terrain in either
// direction; whether the object really goes down is left to send_object_downstairs.
bool has_way_down(int x, int y) {
    int t = level_cell(x, y).terrain;
    if (t == terrain_stairs || t == terrain_ladder) return true;
    level_trap *trap = trap_at_spot(x, y);
    return trap && (trap->kind == trap_hole || trap->kind == trap_trap_door);
}

}  // namespace

// Moves one object square by square from the first end to the second. Returns 0 if no such object
// was found to launch, 1 if it came to rest on the map, and 2 if it was used up on the way: taken,
// broken, sunk or sent elsewhere. While it moves it belongs to no pile, so each exit must place it
// or have passed it on.
int launch_rolling_object(int kind, int x1, int y1, int x2, int y2, int style) {
    if (!on_playable_map(x1, y1)) return 0;
    object *o = object_of_kind_at(kind, x1, y1);
    // A boulder may be at the far end from an earlier roll. The ends are then swapped and it rolls
    // back. Other kinds are launched only from the first end.
    if (!o && kind == kind_boulder && on_playable_map(x2, y2)) {
        o = object_of_kind_at(kind, x2, y2);
        if (o) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
    }
    if (!o) return 0;
    // Only one of a stack is launched; the rest stays on the floor.
    if (o->quantity > 1) o = splitobj(o, 1);
    obj_extract_self(o);
    update_square(x1, y1);
    // Digging progress on this square belonged to the object that has just left, so it is reset.
    if ((kind == kind_boulder || kind == kind_statue) && dig_context.x == x1 && dig_context.y == y1)
        dig_context = dig_state{};
    // Each step moves by the sign of the difference, for as many steps as the longer side. From
    // (10,5) to (16,5) that is six steps of (1,0). The ends must share a row, column or diagonal:
    // (10,5) to (14,7) would take four diagonal steps and finish at (14,9).
    int dx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0, dy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
    int dist = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    bool rolling = style == roll_plain || style == roll_unseen || style == roll_known_trap;
    if (style == roll_unseen && kind == kind_boulder) {
        if (hero_hallucinating())
            msg_you_hear("someone bowling.");
        else
            msg_you_hear("rumbling in the distance.");
    }
    o->bypass = style == roll_known_trap;  // the mark the monster hit reads: a trap the hero knew
    int delays = rolling ? 2 : 1;
    if (!is_in_sight(x1, y1)) flush_glyph_buffer(1);
    tmp_at(tmp_flash, hero_hallucinating() ? random_object_glyph() : object_glyph(o));
    bool used_up = false;
    int x = x1, y = y1;
    while (dist > 0 && !used_up) {
        if (is_in_sight(x, y))
            for (int i = 0; i < delays; ++i)
                if (active_port.pause_output) active_port.pause_output();
        x += dx;
        y += dy;
        --dist;
        // The step is undone at the map's edge, so x and y always name a real square when the
        // object is put down after the loop.
        if (!on_playable_map(x, y)) {
            x -= dx;
            y -= dy;
            break;
        }
        tmp_at(x, y);
        if (monster *m = unburied_monster_at(x, y)) {
            // A monster that throws boulders catches one two times in three and adds it to its
            // inventory. Otherwise it is attacked like any other monster.
            if (kind == kind_boulder && kind_has2(m->kind, mf2::throws_boulders) && rand_below(3)) {
                if (hero_sees_monster(m)) show_message("%s snatches the boulder.", monster_the_name_cap(m));
                add_to_minv(m, o);
                used_up = true;
                break;
            }
            if (missile_hits_monster(m, o, rolling ? -1 : dist, true)) {
                used_up = true;
                break;
            }
        } else if (x == hero.x && y == hero.y) {
            set_multi_count(0);
            // A hit on the hero does not stop the object, which goes on along its path. Its to-hit
            // value is 9 plus its enchantment.
            if (thitu(9 + o->enchantment, weapon_damage_roll(o, &hero_monster), o, nullptr)) halt_occupation();
        }
        if (rolling) {
            if (has_way_down(x, y) && send_object_downstairs(o, x, y, false)) {
                used_up = true;
                break;
            }
            level_trap *t = trap_at_spot(x, y);
            if (t && kind == kind_boulder) {
                switch (t->kind) {
                case trap_land_mine:
                    // Seven times in ten the mine goes off. The boulder must be put on the floor
                    // first, since shatter_to_rocks and scatter_objects work on what lies on the
                    // square. Otherwise the boulder rolls on over the mine.
                    if (rand_below(10) < 7) {
                        show_message("KAABLAMM!!!%s",
                                     is_in_sight(x, y) ? " The rolling boulder triggers a land mine." : "");
                        remove_trap(t);
                        delete_engraving_at(x, y);
                        place_object(o, x, y);
                        shatter_to_rocks(o);
                        scatter_objects(x, y, 4, 31, nullptr);
                        if (is_in_sight(x, y)) update_square(x, y);
                        used_up = true;
                    }
                    break;
                case trap_teleport:
                case trap_level_teleport: {
                    int depth = 0;
                    if (t->kind == trap_level_teleport) {
                        depth = random_teleport_depth();
                        // This break leaves only the switch: with no other level to go to, the
                        // boulder keeps rolling past the trap.
                        if (depth == level_depth(hero.level) || in_endgame()) break;
                    }
                    if (is_in_sight(x, y))
                        show_message("Suddenly the rolling boulder disappears!");
                    else
                        msg_you_hear("a rumbling stop abruptly.");
                    o->bypass = false;
                    if (t->kind == trap_teleport) {
                        relocate_object_randomly(o);
                    } else {
                        level_id dest;
                        get_level(&dest, depth);
                        // For an object in migration, x and y carry the destination's dungeon and
                        // level instead of map coordinates, and worn_mask carries the way it is to
                        // be placed.
                        o->x = dest.dungeon;
                        o->y = dest.level;
                        o->worn_mask = migrate_to_random_place;
                        add_to_migration(o);
                    }
                    reveal_trap(t);
                    used_up = true;
                    break;
                }
                case trap_pit:
                case trap_spiked_pit:
                case trap_hole:
                case trap_trap_door:
                    // Any of these ends the roll. If flooreffects takes the boulder it is used up;
                    // if not, the zero distance leads out of the loop and it is placed on this
                    // square.
                    dist = 0;
                    if (flooreffects(o, x, y, "fall")) used_up = true;
                    break;
                default: break;
                }
                if (used_up || dist == 0) break;
            }
            if (flooreffects(o, x, y, "fall")) {
                used_up = true;
                break;
            }
            if (kind == kind_boulder) {
                // The rolling boulder is off the floor, so any boulder found here is a different
                // one.
                if (object *other = object_of_kind_at(kind_boulder, x, y)) {
                    bool in_sight = is_in_sight(x, y);
                    int nx = x + dx, ny = y + dy;
                    // The struck boulder cannot move if the next square is off the map or its
                    // terrain sorts below terrain_pool, or if no distance is left.
                    bool stops_other = !on_playable_map(nx, ny) || level_cell(nx, ny).terrain < terrain_pool || dist == 0;
                    if (in_sight)
                        msg_you_hear("a loud crash%s!", stops_other ? " as one boulder hits another"
                                                                     : " as one boulder sets another in motion");
                    else
                        msg_you_hear("a loud crash!");
                    wake_monsters_around(x, y, 100);
                    // The moving boulder stops here; the one it struck rolls on.
                    other->bypass = o->bypass;
                    o->bypass = false;
                    place_object(o, x, y);
                    obj_extract_self(other);
                    o = other;
                    x1 = x;
                    y1 = y;
                    if (stops_other) {
                        place_object(o, x, y);
                        used_up = true;  // both rest here
                        tmp_at(tmp_end, 0);
                        update_square(x, y);
                        return 1;
                    }
                }
            }
        }
        // Only a closed or locked door is broken. The old state bits are cleared before
        // door_broken is set, so the door never holds two states at once. Sight is opened only if
        // the boulder is going to roll on.
        if (kind == kind_boulder && level_cell(x, y).terrain == terrain_door &&
            (level_cell(x, y).flags & (door_closed | door_locked))) {
            if (is_in_sight(x, y)) msg_the("boulder crashes through a door.");
            map_cell &c = level_cell(x, y);
            c.flags = static_cast<uint8_t>((c.flags & ~door_state_mask) | door_broken);
            if (dist) mark_sight_clear(x, y);
            update_square(x, y);
        }
        // Bars are tested one square ahead, so an object they stop comes to rest in front of them.
        // If held comes back null the object was destroyed and must not be placed. If they do not
        // stop it, it moves on into their square.
        if (dist > 0 && on_playable_map(x + dx, y + dy) && level_cell(x + dx, y + dy).terrain == terrain_iron_bars) {
            x2 = x;
            y2 = y;
            object *held = o;
            if (object_hits_bars(&held, x, y, rand_below(20) == 0, 0)) {
                if (!held) used_up = true;
                dist = 0;
                break;
            }
        }
    }
    tmp_at(tmp_end, 0);
    if (used_up) return 2;
    // The mark lasts only for the roll and is cleared before the object rests on the floor.
    o->bypass = false;
    place_object(o, x, y);
    merge_with_floor_pile(o);
    update_square(x, y);
    return 1;
}

// ---------------------------------------------------------------------------
// The saddle of a steed killed by a land mine.

namespace {

// Searches depth first, looking into containers, for the corpse whose attached monster has this
// id. The id is compared because the corpse holds a copy of the monster, not the monster itself.
// Contents are linked through next, so the inner search always passes false for in_pile.
object *find_corpse_of(object *chain, uint32_t id, bool in_pile) {
    for (object *o = chain; o; o = in_pile ? o->nexthere : o->next) {
        if (o->kind == kind_corpse && o->attached_kind != attached_none) {
            monster *copy = attached_monster(o, false);
            if (copy && copy->id == id) return o;
        }
        if (o->contents)
            if (object *inside = find_corpse_of(o->contents, id, false)) return inside;
    }
    return nullptr;
}

}  // namespace

// Does nothing unless the corpse is found and lies on the floor, directly or inside containers. In
// the second case the saddle goes beside the outermost container.
void move_saddle_to_steed_corpse(uint32_t steed_id, object *chain, object *saddle) {
    object *corpse = find_corpse_of(chain, steed_id, false);
    if (!corpse || !saddle) return;
    object *outer = corpse;
    while (outer->location == loc_contained && outer->container) outer = outer->container;
    if (outer->location != loc_floor) return;
    // The old square is saved before the move, because both squares need redrawing and the
    // saddle's own coordinates then belong to the new one.
    int x = saddle->x, y = saddle->y;
    obj_extract_self(saddle);
    place_object(saddle, outer->x, outer->y);
    update_square(x, y);
    update_square(outer->x, outer->y);
}

// ---------------------------------------------------------------------------
// Statues that come to life.

monster *wake_statue_trap(level_trap *trap, int x, int y, bool shattering) {
    object *statue = object_of_kind_at(kind_statue, x, y);
    int tx = trap->x, ty = trap->y;
    remove_trap(trap);
    monster *m = nullptr;
    while (statue) {
        int reason = 0;
        object *next_statue = nullptr;
        for (object *o = statue->nexthere; o; o = o->nexthere)
            if (o->kind == kind_statue) {
                next_statue = o;
                break;
            }
        m = statue_comes_alive(statue, x, y, shattering ? statue_cause_shattering : statue_cause_trap, &reason);
        // Only a refused unique monster leads on to the next statue in the pile. Success or any
        // other failure ends the search.
        if (m || reason != statue_refused_unique) break;
        statue = next_statue;
    }
    if (hero_blind())
        feel_square(tx, ty);
    else
        update_square(tx, ty);
    return m;
}

// Turns a statue into a monster, either by reviving the one stored in it or by creating one of its
// kind. On failure it returns null with the statue left in place, and the cause in reason if the
// caller asked for it. On success the statue is deleted and its contents belong to the monster.
monster *statue_comes_alive(object *statue, int x, int y, int cause, int *reason) {
    if (reason) *reason = statue_fine;
    // Bit 1 of the statue's enchantment marks it as historic. This is read now because the statue
    // no longer exists when the archeologist's guilt is applied below.
    bool historic = hero_role_is(role_archeologist) && !gflags.monsters_moving && (statue->enchantment & 1);
    monster *m = nullptr;
    if (statue->attached_kind == attached_monster_record) {
        m = revive_stored_monster(statue, x, y);
        if (m && m->tameness > 0 && !m->minion) wary_pet_after_death(m, true);
    } else {
        int kind = statue->corpse_kind;
        if (!valid_kind_number(kind)) {
            if (reason) *reason = statue_no_monster;
            return nullptr;
        }
        const monster_kind *k = kind_of(kind);
        // Under stone to flesh, a golem of any kind becomes a flesh golem.
        if (cause == statue_cause_stone_to_flesh && k->mclass == mclass_golem) kind = mk_flesh_golem;
        k = kind_of(kind);
        // Unique monsters are refused for traps and shattering. Stone to flesh gets past this test
        // and produces a doppelganger in their place further down.
        if (kind_is_unique(k) && cause != statue_cause_stone_to_flesh) {
            if (reason) *reason = statue_refused_unique;
            return nullptr;
        }
        int flags = spawn::no_inventory;
        if (cause == statue_cause_stone_to_flesh) flags |= spawn::shift_if_taken;
        if (kind_is_unique(k)) {
            kind = mk_doppelganger;
            flags |= spawn::uncounted | spawn::shift_if_taken;
        }
        m = spawn_monster(kind, x, y, flags);
    }
    if (!m) {
        if (reason) *reason = statue_no_monster;
        return nullptr;
    }
    if (statue->worn_mask) take_off_worn_item(statue);
    // Bits 2 and 4 of the enchantment fix the sex as male and female. With neither set, the
    // monster keeps the one it was created with.
    if (statue->enchantment & 2) m->female = false;
    if (statue->enchantment & 4) m->female = true;
    if (const char *name = object_own_name(statue)) m = set_monster_name(m, name);
    // Takes the first item each time. The loop ends only because obj_extract_self removes that
    // item from the statue's contents. Armor is put on after everything has been moved over.
    while (object *o = statue->contents) {
        obj_extract_self(o);
        add_to_minv(m, o);
    }
    mon_wear_armor(m, false);
    bool at_hero = x == hero.x && y == hero.y;
    char statue_name[name_buffer_size];
    // The name is copied because the statue is deleted before the messages that use it.
    std::snprintf(statue_name, sizeof statue_name, "%s", object_short_name(statue));
    delete_object(statue);
    if (m->disguise_type != disguise_none)
        reveal_mimic(m);
    else
        m->hidden = false;
    bool spotted = hero_sees_monster(m) || hero_perceives_monster(m);
    const monster_kind *k = m->kind;
    bool nonliving = kind_is_nonliving(k);
    const char *comes = !spotted ? "disappears" : nonliving ? "moves" : "comes to life";
    if (at_hero || cause == statue_cause_stone_to_flesh) {
        if (cause == statue_cause_stone_to_flesh) {
            if (statue_name[0] >= 'a' && statue_name[0] <= 'z')
                statue_name[0] = static_cast<char>(statue_name[0] - 'a' + 'A');
            show_message("%s %s!", statue_name, comes);
        } else {
            msg_the("statue %s!", comes);
        }
        if (historic) {
            msg_you_feel("guilty that the historic statue is now gone.");
            change_alignment_record(-1);
        }
    } else if (cause == statue_cause_shattering) {
        show_message("Instead of shattering, the statue suddenly %s!", spotted ? "comes to life" : "disappears");
    } else {
        msg_you("find %s posing as a statue.", spotted ? monster_a_name(m) : "something");
        halt_occupation();
    }
    // A hero hiding on this square loses the hidden state if the statue was the last object there.
    if (at_hero && hero_hiding() && !object_piles[x][y]) hero.state_bits &= static_cast<uint8_t>(~state_hiding);
    return m;
}

// ---------------------------------------------------------------------------
// The tower of flame.

void fire_trap_effect(object *box) {
    bool fire_resistant = hero_fire_resistant();
    // With no box, or one in the pack, what counts is whether the hero is under water. A box on
    // the floor is judged by its own square. Water turns the fire into 1 to 3 points of scalding,
    // or none with resistance, and ends the effect there.
    bool under_water = (!box || box->location == loc_invent) ? hero_under_water()
                                                             : box->location == loc_floor && is_water_square(box->x, box->y);
    char source[name_buffer_size];
    if (box)
        std::snprintf(source, sizeof source, "%s", with_article_the(object_short_name(box)));
    else
        std::snprintf(source, sizeof source, "%s", with_article_the(surface_word(hero.x, hero.y)));
    if (under_water) {
        if (!fire_resistant) queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
        show_message("A cascade of steamy bubbles erupts from %s!", source);
        if (fire_resistant)
            msg_you("are uninjured.");
        else
            take_damage(roll_die(3), "boiling water", 1);
        return;
    }
    if (!fire_resistant) queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
    show_message("A %s %s from %s!", "tower of flame", box ? "bursts" : "erupts", source);
    int damage;
    if (fire_resistant) {
        shield_effect_at(hero.x, hero.y);
        damage = rand_below(2);
    } else if (!hero_polymorphed()) {
        damage = roll_dice(2, 4);
        if (hero.hp_max > hero.experience_level) {
            // The loss of maximum hit points is 0 up to the damage, capped one below the maximum.
            // Damage 5 with a maximum of 30 gives min(30, 6) = 6, a loss of 0 to 5. So the maximum
            // never falls to zero, and current hit points are pulled down to match it.
            int most = std::min(hero.hp_max, damage + 1);
            hero.hp_max -= rand_below(most);
            if (hero.hp > hero.hp_max) hero.hp = hero.hp_max;
            gflags.status_redraw = true;
        }
    } else {
        damage = roll_dice(2, 4);
        // Flammable golems take a share of their form's maximum instead of the dice. At 40 that is
        // 40 for paper, 20 for straw, 10 for wood and 5 for leather. The share is taken before the
        // maximum is lowered below.
        if (hero_form_is(mk_paper_golem))
            damage = hero.polyform_hp_max;
        else if (hero_form_is(mk_straw_golem))
            damage = hero.polyform_hp_max / 2;
        else if (hero_form_is(mk_wood_golem))
            damage = hero.polyform_hp_max / 4;
        else if (hero_form_is(mk_leather_golem))
            damage = hero.polyform_hp_max / 8;
        if (hero.polyform_hp_max > hero_form_level()) {
            int most = std::min(hero.polyform_hp_max, damage + 1);
            hero.polyform_hp_max -= rand_below(most);
            if (hero.polyform_hp > hero.polyform_hp_max) hero.polyform_hp = hero.polyform_hp_max;
            gflags.status_redraw = true;
        }
    }
    if (damage > 0)
        take_damage(damage, "tower of flame", 0);
    else
        msg_you("are uninjured.");
    slime_burned_off();
    // If armor burned, carried scrolls, spellbooks and potions are always exposed. If not, they
    // still are two times in three.
    if (burn_worn_armor(&hero_monster) || rand_below(3)) {
        destroy_hero_items(scroll_class, damage_fire);
        destroy_hero_items(spellbook_class, damage_fire);
        destroy_hero_items(potion_class, damage_fire);
    }
    // The smell is reported only when something burned and the hero could not see it.
    if (!box && burn_paper_at(hero.x, hero.y, !hero_blind(), false) && hero_blind()) msg_you("smell paper burning.");
    if (!box && is_ice_square(hero.x, hero.y)) melt_ice(hero.x, hero.y);
}

// ---------------------------------------------------------------------------
// The magic trap's surprises.

namespace {

// True when the hero stands on the near end of the branch that leads into the quest dungeon. The
// magic trap uses it to call the homeland nearby instead of distant.
bool on_quest_entry_level() {
    for (branch_info *b = branches; b; b = b->next)
        if (b->second.dungeon == dungeon_landmarks.quest_dungeon && b->first == hero.level) return true;
    return false;
}

}  // namespace

// A roll of 20 picks the outcome. Values 1 to 9 reach the default, so nine times in twenty the
// hero faces a flash and new monsters; 10 and 11 do nothing, and each remaining number has one
// outcome of its own.
void magic_trap_effect() {
    int fate = roll_die(20);
    switch (fate) {
    case 10:
    case 11: break;
    case 12: fire_trap_effect(nullptr); break;
    case 13: show_message("A shiver runs up and down your %s!", hero_body_part(body_spine)); break;
    case 14:
        msg_you_hear(hero_hallucinating() ? "the moon howling at you." : "distant howling.");
        break;
    case 15:
        if (hero.level == dungeon_landmarks.quest_start) {
            msg_you_feel("%slike the prodigal son.", hero_form_gender() != 0 ? "oddly " : "");
        } else {
            const char *home = hero_hallucinating() ? "Cleveland"
                               : in_quest_dungeon(hero.level) || on_quest_entry_level() ? "your nearby homeland"
                                                                                        : "your distant homeland";
            msg_you("suddenly yearn for %s.", home);
        }
        break;
    case 16: msg_your("pack shakes violently!"); break;
    case 17: msg_you(hero_hallucinating() ? "smell hamburgers." : "smell charred flesh."); break;
    case 18: msg_you_feel("tired."); break;
    case 19:
        change_attribute(attr_cha, 1, 0);
        // Covers the nine squares centred on the hero, each monster there being tamed separately.
        for (int x = hero.x - 1; x <= hero.x + 1; ++x)
            for (int y = hero.y - 1; y <= hero.y + 1; ++y)
                if (monster *m = unburied_monster_at(x, y)) tame_monster(m, nullptr);
        break;
    case 20: {
        // The timed part of confusion is blanked so that the remove curse effect runs without it,
        // then the whole saved value is put back. Any change the scroll routine makes to this
        // field is therefore overwritten.
        uint32_t confusion = hero.properties[prop_confused].intrinsic;
        hero.properties[prop_confused].intrinsic &= ~timeout_mask;
        read_remove_curse_scroll();
        hero.properties[prop_confused].intrinsic = confusion;
        break;
    }
    default: {
        if (resists_blinding(&hero_monster)) {
            if (hero_blind())
                msg_you_hear("a deafening roar!");
            else
                msg_you("see a flash of light!");
        } else {
            msg_you("are momentarily blinded by a flash of light!");
            // Adds 10 to 14 turns to any blindness already running. If the hero can still see
            // afterwards, the message says so.
            set_blindness(static_cast<int32_t>(property_timeout(prop_blinded)) + 10 + rand_below(5), false);
            if (!hero_blind()) msg_your("vision quickly clears.");
        }
        int count = roll_die(4);
        // Creates 1 to 4 monsters, with -1 given in place of a kind number. The shift flag is
        // needed because the hero already occupies the square asked for.
        for (int i = 0; i < count; ++i) spawn_monster(-1, hero.x, hero.y, spawn::shift_if_taken);
        break;
    }
    }
}

// Answers and also prints a message, so it should be called once per blow. Wearing no helmet is
// silent, and the note about a helmet that does not help appears only in verbose mode.
bool hard_helmet_protects() {
    if (!worn_helmet) return false;
    if (kind_is_metallic(worn_helmet->kind)) {
        show_message("Fortunately, you are wearing a hard helmet.");
        return true;
    }
    if (gflags.verbose) msg_your("%s does not protect you.", object_short_name(worn_helmet));
    return false;
}
