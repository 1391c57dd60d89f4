// Drinking: the drink command (a fountain, a sink, the water around, or a
// potion), each potion kind's effect by its blessing, whether drinking made
// the kind known, and the ghost and the djinni that may live in a bottle.

#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/timeouts.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "combat/monster_combat.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "display/detection.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/object_naming.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/tools.h"
#include "storage/game_end.h"

// Runs what happens when the hero drinks. drink_command picks the source: a fountain, a sink, the
// surrounding water or a potion from the inventory, and a potion may first turn out to hold a
// ghost or a djinni instead of a drink. Otherwise drink_potion clears the two counters below,
// apply_potion_effect runs the effect for the potion's kind, and the counters then decide whether
// the kind is discovered or offered for naming before one potion is used up. A negative result
// from apply_potion_effect means this normal ending should follow, while zero or more skips it.
// Effects report through the counters, so a new effect must raise the right one or the kind
// becomes known.
int32_t potion_nothing_count = 0;
// Not a plain tally: juice_or_sight takes its own increment back, and monster_detection resets it
// to zero once it finds a living monster. Only zero or nonzero matters to drink_potion.
int32_t potion_unknown_count = 0;

namespace {

// Despite the name this tests no monster class; it passes on hero_floating_form, which the callers
// treat as equal to levitating.
bool form_is_floating_eye_class() { return hero_floating_form(); }
// Returns a reference, so callers edit the stored word itself. That word holds a timeout in the
// timeout_mask bits beside flags such as from_outside and under_control, which is why durations go
// through the timeout helpers and flags are set with |=.
uint32_t &intrinsic(int p) { return hero.properties[p].intrinsic; }
// On a potion this field serves as a tap-water mark: drink_potion_object sets it to 1, and
// sickness reads it to word the cause of death.
bool drawn_from_sink(const object *potion) { return potion->corpse_kind > 0; }

void gain_ability(object *potion) {
    if (potion->cursed) {
        show_message("Ulch!  That potion tasted foul!");
        ++potion_unknown_count;
        return;
    }
    if (hero.properties[prop_fixed_abilities].extrinsic) {
        ++potion_nothing_count;
        return;
    }
    // Blessed, t itself is the attribute, so each one gets a raise. Otherwise every pass draws a
    // random attribute, possibly the same one twice, and the loop stops at the first that rises;
    // after attribute_count failures nothing is gained.
    for (int t = 0; t < attribute_count; ++t) {
        int a = potion->blessed ? t : rand_below(attribute_count);
        // Uncursed attempts before the last pass mode -1; the last one, and all blessed ones, pass
        // 0.
        int mode = potion->blessed || t == attribute_count - 1 ? 0 : -1;
        if (change_attribute(a, 1, mode) && !potion->blessed) break;
    }
}

void restore_ability(object *potion) {
    // Counted on every path, so this drink never reveals its kind by itself.
    ++potion_unknown_count;
    if (potion->cursed) {
        show_message("Ulch!  This makes you feel mediocre!");
        return;
    }
    const char *how = !potion->blessed ? "good" : count_fixable_troubles(false) ? "better" : "great";
    show_message("Wow!  This makes you feel %s!", how);
    // The random start keeps an uncursed potion, which mends one attribute only, from favouring
    // the first in the list. With six attributes and a start of 4 the order is 4, 5, 0, 1, 2, 3.
    int start = rand_below(attribute_count);
    for (int i = 0; i < attribute_count; ++i) {
        int a = (start + i) % attribute_count;
        int most = hero.attributes.attr_max[a];
        // While the hero is weak from hunger, or worse, strength is restored to one below its
        // maximum, so a maximum of 16 gives 15. Strength already at 15 then counts as whole, and
        // an uncursed potion moves on to another attribute.
        if (a == attr_str && hero.hunger_state >= hunger_weak) --most;
        if (hero.attributes.attr_current[a] < most) {
            hero.attributes.attr_current[a] = static_cast<int8_t>(most);
            gflags.status_redraw = true;
            if (!potion->blessed) break;
        }
    }
}

void paralysis(object *potion) {
    if (hero.properties[prop_free_action].extrinsic) {
        msg_you("stiffen momentarily.");
        return;
    }
    if (hero_levitating() || form_is_floating_eye_class() || on_air_level() || on_water_level())
        msg_you("are motionlessly suspended.");
    else if (hero.steed)
        msg_you("are frozen in place!");
    else
        msg_your("%s are frozen to the %s!", plural_of(hero_body_part(body_foot)), surface_word(hero.x, hero.y));
    // Blessed holds the hero for 13 to 22 turns, uncursed 25 to 34, cursed 37 to 46. The count is
    // negative because negative multi-turn counts mean helplessness.
    set_multi_count(-(25 - 12 * blessing_sign(potion) + rand_below(10)));
    // Cleared so that no message left from an earlier helplessness is shown when this one ends.
    wake_message = nullptr;
    record_exercise(attr_dex, false);
}

void speed(object *potion) {
    // Healing the legs uses up the whole drink: no speed is added. The spellbook kind, a cursed
    // potion and a riding hero all go on to the speed effect instead.
    if (potion->kind == kind_potion_speed && has_property(prop_wounded_legs) && !potion->cursed && !hero.steed) {
        heal_hero_legs();
        ++potion_unknown_count;
        return;
    }
    uint32_t fast = intrinsic(prop_fast);
    // Any intrinsic bit outside the mask, a running timeout included, or an extrinsic source means
    // the hero is already at the higher speed, so the drink only prolongs it and the kind stays
    // unknown. If only masked bits are set the gain is "faster"; with none it is "much faster".
    if ((fast & ~0x07000000u) || hero.properties[prop_fast].extrinsic) {
        msg_your("%s get new energy.", plural_of(hero_body_part(body_leg)));
        ++potion_unknown_count;
    } else {
        msg_you("are suddenly moving %sfaster.", fast ? "" : "much ");
    }
    record_exercise(attr_dex, true);
    // Adds to any time left: 160 to 169 turns blessed, 100 to 109 uncursed, 40 to 49 cursed.
    add_timeout_value(intrinsic(prop_fast), 100 + 60 * blessing_sign(potion) + rand_below(10));
}

// A zero x means the level has no such stairs or ladder, so it is tested first. Branch stairs also
// need their up flag, since they may lead down.
bool on_rising_stairs() {
    if (up_stairs.x && up_stairs.x == hero.x && up_stairs.y == hero.y) return true;
    if (up_ladder.x && up_ladder.x == hero.x && up_ladder.y == hero.y) return true;
    return branch_stairs.x && branch_stairs.up && branch_stairs.x == hero.x && branch_stairs.y == hero.y;
}

void levitation(object *potion) {
    // Done before anything else, so a cursed drink takes away control of a levitation already
    // under way.
    if (potion->cursed) intrinsic(prop_levitation) &= ~under_control;
    if (hero_levitating() || hero.properties[prop_levitation].extrinsic || form_is_floating_eye_class()) {
        ++potion_nothing_count;
    } else {
        // The timeout of 1 makes the property active while begin_levitation runs. It goes back to
        // 0 at once, so the ascent or ceiling bump below happens without it and the real duration
        // further down is added to a clean count.
        set_timeout_value(intrinsic(prop_levitation), 1);
        begin_levitation();
        set_timeout_value(intrinsic(prop_levitation), 0);
        // Reached only when the hero was not yet aloft. On stairs or a ladder going up, the hero
        // is carried off the level; elsewhere the head meets the ceiling for 1 damage with a
        // helmet, 1 to 10 without.
        if (potion->cursed && !on_water_level()) {
            if (on_rising_stairs()) {
                go_up_command();
            } else {
                hero_hit_flash();
                msg_you("hit your %s on the %s.", hero_body_part(body_head), ceiling_word(hero.x, hero.y));
                take_damage(worn_helmet ? 1 : roll_die(10), "colliding with the ceiling", 1);
            }
        }
    }
    if (potion->blessed) {
        // Blessed gives 250 to 299 turns and control over ending them; the other branch gives 10
        // to 149. Both add to time already running, even when the drink counted as doing nothing.
        add_timeout_value(intrinsic(prop_levitation), 250 + rand_below(50));
        intrinsic(prop_levitation) |= under_control;
    } else {
        add_timeout_value(intrinsic(prop_levitation), 10 + rand_below(140));
    }
    square_arrival_effects(0);
}

void invisibility(object *potion) {
    bool blocked = hero.properties[prop_invisible].blocked != 0;
    // Only the spellbook kind stops here. A potion drunk under a mummy wrapping still grants the
    // property, though while it is blocked the drink counts as having no visible effect.
    if (potion->kind == kind_spellbook_invisibility && blocked && worn_cloak && worn_cloak->kind == kind_mummy_wrapping) {
        msg_you_feel("rather itchy under your %s.", object_short_name(worn_cloak));
        return;
    }
    if ((hero_already_invisible() && !blocked) || hero_blind() || blocked) ++potion_nothing_count;
    else invisible_self_remark();
    // Blessed sets a lasting flag; otherwise 31 to 45 turns are added.
    if (potion->blessed) intrinsic(prop_invisible) |= from_outside;
    else add_timeout_value(intrinsic(prop_invisible), 31 + rand_below(15));
    update_square(hero.x, hero.y);
    if (potion->cursed) {
        show_message("For some reason, you feel your presence is known.");
        rouse_all_monsters();
    }
}

// See invisible and fruit juice share the taste.
void juice_or_sight(object *potion) {
    ++potion_unknown_count;
    bool diluted = potion->erosion != 0;
    // Must be read before the drink changes sight, as the question is whether the hero was
    // invisible and unable to see it until now.
    bool sees_self_anew = hero_is_invisible() && !hero_sees_invisible() && !hero_blind();
    if (potion->cursed)
        show_message("Yecch!  This tastes %s.", hero_hallucinating() ? "overripe" : "rotten");
    else if (hero_hallucinating())
        show_message("This tastes like 10%% real %s%s all-natural beverage.", diluted ? "reconstituted " : "",
                     fruit_name_word(true));
    else
        show_message("This tastes like %s%s.", diluted ? "reconstituted " : "", fruit_name_word(true));
    if (potion->kind == kind_potion_fruit_juice) {
        // Nutrition is 30 blessed, 20 uncursed, 10 cursed, and half of that when diluted.
        hero.nutrition += (blessing_sign(potion) + 2) * (diluted ? 5 : 10);
        update_hunger_state(false);
        return;
    }
    // Blindness is cured before the redraws below, so they and the final check work with restored
    // sight.
    if (!potion->cursed) set_blindness(0, true);
    if (potion->blessed) intrinsic(prop_see_invisible) |= from_outside;
    else add_timeout_value(intrinsic(prop_see_invisible), 750 + rand_below(100));
    update_mimic_sight_blocks();
    redisplay_monsters();
    update_square(hero.x, hero.y);
    // Seeing oneself appear is the one outcome that gives the kind away. It undoes the increment
    // made at the top, bringing the count from 1 to 0, which drink_potion takes as a discovery.
    if (sees_self_anew && !hero_blind()) {
        msg_you("can see through yourself, but you are visible!");
        --potion_unknown_count;
    }
}

void gain_level(object *potion) {
    if (!potion->cursed) {
        raise_level(false);
        if (potion->blessed) hero.experience = random_level_experience(true);
        return;
    }
    ++potion_unknown_count;
    // Holding the amulet on the first level waives the rise_up_allowed test, and the next step
    // then leads to the earth level. Without it, that test must pass even there.
    bool top_with_amulet = ledger_number(hero.level) == 1 && (hero.carried_specials & carry_amulet);
    if (!top_with_amulet && !rise_up_allowed(hero.x, hero.y, hero.level)) {
        msg_you("have an uneasy feeling.");
        return;
    }
    if (ledger_number(hero.level) == 1) {
        msg_you("rise up, through the %s!", ceiling_word(hero.x, hero.y));
        goto_level(dungeon_landmarks.earth, false, false, false);
        return;
    }
    level_id above;
    get_level(&above, level_depth(hero.level) - 1);
    // get_level may hand back the current level when there is none to rise to; going there would
    // be no move, so the drink just tastes bad.
    if (same_level(above, hero.level)) {
        show_message("It tasted bad.");
        return;
    }
    msg_you("rise up, through the %s!", ceiling_word(hero.x, hero.y));
    goto_level(above, false, false, false);
}

void enlightenment(object *potion) {
    if (potion->cursed) {
        ++potion_unknown_count;
        msg_you("have an uneasy feeling...");
        record_exercise(attr_wis, false);
        return;
    }
    if (potion->blessed) {
        change_attribute(attr_int, 1, 0);
        change_attribute(attr_wis, 1, 0);
    }
    msg_you_feel("self-knowledgeable...");
    // Shows the pending messages before the attribute display opens. The port may leave this hook
    // unset, hence the test.
    if (active_port.show_window) active_port.show_window(message_window_id, false);
    describe_hero_attributes(0);
    msg_the("feeling subsides.");
    record_exercise(attr_wis, true);
}

// The blessed potion senses the level's monsters without showing them:
// the unseen markers go, and a lonely feeling tells of none.
int monster_detection(object *potion) {
    if (!potion->blessed) {
        // The 1 goes straight back through drink_potion, which then skips discovery and the
        // use-up; -1 leads to the normal ending.
        if (detect_monsters(potion, 0)) return 1;
        record_exercise(attr_wis, true);
        return -1;
    }
    if (has_property(prop_detect_monsters)) ++potion_nothing_count;
    ++potion_unknown_count;
    uint32_t &word = intrinsic(prop_detect_monsters);
    // From 300 turns on, each drink adds a single turn, so the duration cannot be piled up
    // quickly; below that it adds 21 to 60.
    if ((word & timeout_mask) >= 300) add_timeout_value(word, 1);
    else add_timeout_value(word, 21 + rand_below(40));
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y)
            if (level_cell(x, y).remembered == glyph_invisible) {
                forget_object_at(x, y);
                update_square(x, y);
            }
    for (monster *m = fmon; m; m = m->next)
        if (m->hit_points > 0 && !m->buried) potion_unknown_count = 0;
    redisplay_monsters();
    if (potion_unknown_count) msg_you_feel("lonely.");
    return -1;
}

void gain_energy(object *potion) {
    if (potion->cursed) msg_you_feel("lackluster.");
    else show_message("Magical energies course through your body.");
    // Yields 2 to 6 points, or 7 to 11 blessed; cursed loses 2 to 6.
    int amount = roll_die(5) + 1 + (potion->blessed ? 5 : 0);
    if (potion->cursed) amount = -amount;
    // Maximum and current energy shift by the same amount and each stops at zero. A loss of 4 from
    // a maximum of 5 with 1 left gives a maximum of 1 and 0 left.
    hero.energy_max = hero.energy_max + amount < 0 ? 0 : hero.energy_max + amount;
    hero.energy = hero.energy + amount < 0 ? 0 : hero.energy + amount;
    gflags.status_redraw = true;
    record_exercise(attr_wis, true);
}

void booze(object *potion) {
    ++potion_unknown_count;
    bool diluted = potion->erosion != 0;
    show_message("Ooph!  This tastes like %s%s!", diluted ? "watered down " : "",
                 hero_hallucinating() ? "dandelion wine" : "liquid fire");
    // Adds 3 to 24 turns to any confusion already present; a blessed drink leaves the head clear.
    if (!potion->blessed) set_confusion(timeout_incremented(intrinsic(prop_confused), roll_dice(3, 8)), false);
    if (!diluted) heal_hero(1, 0, false, false);
    hero.nutrition += 20 + 10 * blessing_sign(potion);
    update_hunger_state(false);
    record_exercise(attr_wis, false);
    if (potion->cursed) {
        msg_you("pass out.");
        // Sets the helpless count directly, 1 to 15 turns, together with the message for waking.
        multi_turns = -roll_die(15);
        wake_message = "You awake with a headache.";
    }
}

void sickness(object *potion) {
    hero_hit_flash();
    show_message("Yecch!  This stuff tastes like poison.");
    // Healers take no harm from any blessing of this drink, though hallucination still ends for
    // them as for everyone.
    bool healer = hero_role_is(role_healer);
    if (potion->blessed) {
        show_message("(But in fact it was mildly stale %s.)", fruit_name_word(true));
        if (!healer) take_damage(1, "mildly contaminated potion", 0);
    } else {
        bool resistant = hero_resists(prop_poison_resistance, mres::poison);
        if (resistant) show_message("(But in fact it was biologically contaminated %s.)", fruit_name_word(true));
        if (healer) {
            show_message("Fortunately, you have been immunized.");
        } else {
            int a = rand_below(attribute_count);
            if (!hero.properties[prop_fixed_abilities].extrinsic) {
                attribute_loss_message(a);
                // Resistance cuts the loss from 3 to 6 points down to 1 and also spares the hero
                // the damage below. Fixed abilities prevent the loss but not the damage.
                change_attribute(a, resistant ? -1 : -(3 + rand_below(4)), 1);
            }
            if (!resistant)
                take_damage(roll_die(10) + (potion->cursed ? 5 : 0),
                            drawn_from_sink(potion) ? "contaminated tap water" : "contaminated potion",
                            drawn_from_sink(potion) ? 1 : 0);
            record_exercise(attr_con, false);
        }
    }
    if (hero_hallucinating()) {
        msg_you("are shocked back to your senses!");
        set_hallucination(0, false, 0);
    }
}

void acid(object *potion) {
    if (hero.properties[prop_acid_resistance].extrinsic || (hero_form()->resistances & mres::acid)) {
        show_message("This tastes %s.", hero_hallucinating() ? "tangy" : "sour");
    } else {
        hero_hit_flash();
        int sign = blessing_sign(potion);
        show_message("This burns%s!", sign > 0 ? " a little" : sign < 0 ? " a lot" : " like acid");
        // Rolls 1d4 blessed, 1d8 uncursed and 2d8 cursed.
        take_damage(roll_dice(sign < 0 ? 2 : 1, sign > 0 ? 4 : 8), "potion of acid", 0);
        record_exercise(attr_con, false);
    }
    // Outside the branches on purpose of effect: acid halts turning to stone even for a hero who
    // resists the burn.
    if (has_property(prop_stoned)) cure_petrification_by_food();
    ++potion_unknown_count;
}

// No path raises the unknown counter, so each way of drinking oil reveals the kind.
void oil(object *potion) {
    bool refreshed = false;
    if (potion->lit) {
        int form = hero.polyform_kind;
        if (form == mk_fire_vortex || form == mk_flaming_sphere || form == mk_fire_elemental || form == mk_salamander) {
            show_message("Ahh, a refreshing drink.");
            refreshed = true;
        } else {
            hero_hit_flash();
            msg_you("burn your %s.", hero_body_part(body_face));
            // Fire resistance lowers the burn from 3 to 12 points to 1 to 4; it does not remove
            // it.
            take_damage(hero_resists(prop_fire_resistance, mres::fire) ? roll_die(4) : roll_dice(3, 4),
                        "burning potion of oil", 0);
        }
    } else if (potion->cursed) {
        show_message("This tastes like castor oil.");
    } else {
        show_message("That was smooth!");
    }
    record_exercise(attr_wis, refreshed);
}

void water(object *potion) {
    // Plain water returns before the counter is raised, so it is recognised at once, while holy
    // and unholy water are not.
    if (!potion->blessed && !potion->cursed) {
        show_message("This tastes like water.");
        hero.nutrition += roll_die(10);
        update_hunger_state(false);
        return;
    }
    ++potion_unknown_count;
    const monster_kind *form = hero_form();
    // Undead and demon forms, and any hero of negative alignment, have the two waters reversed:
    // holy burns, unholy heals.
    bool unholy_form = kind_has2(form, mf2::undead) || kind_has2(form, mf2::demon) || hero.alignment_type < 0;
    bool lycanthrope = hero.lycanthropy_kind >= 0;
    if (!unholy_form) {
        if (potion->blessed) {
            msg_you_feel("full of awe.");
            set_sickness(0, nullptr, true, sick_food_poisoning | sick_illness);
            record_exercise(attr_wis, true);
            record_exercise(attr_con, true);
            if (lycanthrope) cure_hero_lycanthropy(true);
        } else {
            // Negative alignment was ruled out above, so this separates positive alignment, which
            // is burned for 2 to 12, from zero, which only feels dread.
            if (hero.alignment_type > 0) {
                hero_hurt_flash();
                show_message("This burns like acid!");
                take_damage(roll_dice(2, 6), "potion of unholy water", 0);
            } else {
                msg_you_feel("full of dread.");
            }
            if (lycanthrope && !hero_polymorphed()) hero_lycanthropy_change();
            record_exercise(attr_con, false);
        }
        return;
    }
    if (potion->blessed) {
        hero_hurt_flash();
        show_message("This burns like acid!");
        record_exercise(attr_con, false);
        if (lycanthrope) {
            msg_your("affinity to %s disappears!", plural_of(kind_of(hero.lycanthropy_kind)->name));
            // The order matters: the message and this comparison both need the old lycanthropy
            // kind, so it is set to -1 only afterwards. The damage comes last, after any return
            // from the beast form.
            if (hero.polyform_kind == hero.lycanthropy_kind) cure_hero_lycanthropy(false);
            hero.lycanthropy_kind = -1;
        }
        take_damage(roll_dice(2, 6), "potion of holy water", 0);
    } else {
        msg_you_feel("quite proud of yourself.");
        heal_hero(roll_dice(2, 6), 0, false, false);
        if (lycanthrope && !hero_polymorphed()) hero_lycanthropy_change();
        record_exercise(attr_con, true);
    }
}

}  // namespace

// Spellbook kinds share cases with potions, so the argument need not be a potion. The counters are
// not cleared here; drink_potion does that. Returns -1 for a finished effect, 1 when a detection
// call reports nonzero, and 0 for a kind it does not handle.
int apply_potion_effect(object *potion) {
    int sign = blessing_sign(potion);
    switch (potion->kind) {
    case kind_potion_gain_ability: gain_ability(potion); break;
    case kind_potion_restore_ability:
    case kind_spellbook_restore_ability: restore_ability(potion); break;
    case kind_potion_confusion:
        if (hero_confused()) ++potion_nothing_count;
        else if (hero_hallucinating()) {
            show_message("What a trippy feeling!");
            ++potion_unknown_count;
        } else {
            show_message("Huh, What?  Where am I?");
        }
        // Adds 8 to 14 turns blessed, 16 to 22 uncursed, 24 to 30 cursed.
        set_confusion(timeout_incremented(intrinsic(prop_confused), 16 - 8 * sign + rand_below(7)), false);
        break;
    case kind_potion_blindness: {
        bool could_see = !hero_blind();
        if (!could_see) ++potion_nothing_count;
        // Adds 125 to 324 turns blessed, 250 to 449 uncursed, 375 to 574 cursed. Sight was read
        // beforehand because this call changes it.
        set_blindness(timeout_incremented(intrinsic(prop_blinded), 250 - 125 * sign + rand_below(200)), could_see);
        break;
    }
    case kind_potion_paralysis: paralysis(potion); break;
    case kind_potion_speed:
    case kind_spellbook_haste_self: speed(potion); break;
    case kind_potion_levitation:
    case kind_spellbook_levitation: levitation(potion); break;
    case kind_potion_hallucination:
        if (hero_hallucinating() || hero.properties[prop_hallucination_resistance].extrinsic ||
            has_damage_type(hero_form(), damage_hallucinate))
            ++potion_nothing_count;
        // The duration grows even when the drink counted as doing nothing: 300 to 499 turns
        // blessed, 600 to 799 uncursed, 900 to 1099 cursed.
        set_hallucination(timeout_incremented(intrinsic(prop_hallucination), 600 - 300 * sign + rand_below(200)), true,
                          0);
        break;
    case kind_potion_invisibility:
    case kind_spellbook_invisibility: invisibility(potion); break;
    case kind_potion_see_invisible:
    case kind_potion_fruit_juice: juice_or_sight(potion); break;
    case kind_potion_healing:
        msg_you_feel("better.");
        // Rolls 8d4 blessed, 6d4 uncursed and 4d4 cursed; extra healing below throws the same
        // number of eight-sided dice.
        heal_hero(roll_dice(6 + 2 * sign, 4), potion->cursed ? 0 : 1, potion->blessed, !potion->cursed);
        record_exercise(attr_con, true);
        break;
    case kind_potion_extra_healing:
        msg_you_feel("much better.");
        heal_hero(roll_dice(6 + 2 * sign, 8), potion->blessed ? 5 : potion->cursed ? 0 : 2, !potion->cursed, true);
        set_hallucination(0, true, 0);
        record_exercise(attr_con, true);
        record_exercise(attr_str, true);
        break;
    case kind_potion_full_healing:
        msg_you_feel("completely healed.");
        heal_hero(400, 4 + 4 * sign, !potion->cursed, true);
        if (potion->blessed && hero.experience_level < hero.highest_level) {
            // Lowering the recorded peak first limits how much can be regained. A hero drained
            // from level 10 to 8 gets a peak of 9 and rises to 9; a second blessed potion then
            // finds nothing to restore.
            --hero.highest_level;
            raise_level(false);
        }
        set_hallucination(0, true, 0);
        record_exercise(attr_str, true);
        record_exercise(attr_con, true);
        break;
    case kind_potion_gain_level: gain_level(potion); break;
    case kind_potion_enlightenment: enlightenment(potion); break;
    case kind_potion_monster_detection:
    case kind_spellbook_detect_monsters: return monster_detection(potion);
    case kind_potion_object_detection:
    case kind_spellbook_detect_treasure:
        if (object_detect(potion, 0)) return 1;
        record_exercise(attr_wis, true);
        break;
    case kind_potion_gain_energy: gain_energy(potion); break;
    case kind_potion_sleeping:
        if (hero_resists(prop_sleep_resistance, mres::sleep) || has_property(prop_free_action)) {
            msg_you("yawn.");
        } else {
            msg_you("suddenly fall asleep!");
            // Sleep lasts 13 to 22 turns blessed, 25 to 34 uncursed, 37 to 46 cursed.
            become_helpless(-(25 - 12 * sign + rand_below(10)), true);
        }
        break;
    case kind_potion_polymorph:
        msg_you_feel("a little %s.", hero_hallucinating() ? "normal" : "strange");
        // The strange feeling comes even when the hero cannot change, so the message does not
        // prove a new form.
        if (!has_property(prop_unchanging)) polymorph_hero(0);
        break;
    case kind_potion_booze: booze(potion); break;
    case kind_potion_sickness: sickness(potion); break;
    case kind_potion_acid: acid(potion); break;
    case kind_potion_oil: oil(potion); break;
    case kind_potion_water: water(potion); break;
    default:
        impossible("What a funny potion! (%u)", static_cast<unsigned>(potion->kind));
        return 0;
    }
    return -1;
}

int drink_potion(object *potion) {
    potion->in_use = true;
    potion_nothing_count = potion_unknown_count = 0;
    int result = apply_potion_effect(potion);
    if (result >= 0) return result;
    // A drink without noticeable effect also counts as unknown. Drinking blindness while already
    // blind therefore gives the peculiar feeling and no discovery.
    if (potion_nothing_count) {
        ++potion_unknown_count;
        msg_you("have a %s feeling for a moment, then it passes.", hero_hallucinating() ? "normal" : "peculiar");
    }
    // Nothing is learned from a potion whose appearance was never seen, or whose kind is already
    // known. Otherwise a clear effect makes the discovery, and an unclear one asks for a name
    // unless the player gave one before.
    if (potion->appearance_seen && !kind_has(potion->kind, kf_name_known)) {
        if (!potion_unknown_count) {
            record_discovery(potion->kind, true, true);
            add_experience(0, 10);
        } else if (!object_kinds[potion->kind].user_name) {
            call_object_kind(potion);
        }
    }
    // Comes last, because the naming and discovery above still read the potion.
    use_up_one(potion);
    return 1;
}

void drink_potion_object(object *potion, bool from_sink) {
    if (from_sink) {
        // Water from the tap: the death it may bring names the tap, and the
        // drink's use-up leaves the caller its record.
        potion->corpse_kind = 1;
        ++potion->quantity;
    }
    drink_potion(potion);
}

// Does not use up the bottle; drink_command does, even when no ghost could be placed. A blind hero
// cannot see the ghost and so escapes the three helpless turns.
void bottle_ghost() {
    monster *ghost = spawn_monster(mk_ghost, hero.x, hero.y, 0);
    if (!ghost) {
        show_message("This bottle turns out to be empty.");
        return;
    }
    if (hero_blind()) {
        show_message("As you open the bottle, %s emerges.", "something");
        return;
    }
    show_message("As you open the bottle, an enormous %s emerges!",
                 hero_hallucinating() ? random_monster_name() : "ghost");
    if (gflags.verbose) msg_you("are frightened to death, and unable to move.");
    set_multi_count(-3);
    wake_message = "You regain your composure.";
}

void bottle_djinni(object *source) {
    monster *djinni = spawn_monster(mk_djinni, hero.x, hero.y, 0);
    if (!djinni) {
        show_message("It turns out to be empty.");
        return;
    }
    if (!hero_blind()) {
        show_message("In a cloud of smoke, %s emerges!", monster_a_name(djinni));
        show_message("%s speaks.", monster_the_name_cap(djinni));
    } else {
        msg_you("smell acrid fumes.");
        show_message("%s speaks.", "Something");
    }
    int r = rand_below(5);
    // Uncursed, the five outcomes are equally likely. Blessed turns rolls 0 to 3 into the wish, 80
    // percent, and splits the rest over outcomes 1 to 4 at 5 percent each. Cursed mirrors this: 80
    // percent hostile, and 5 percent for each of outcomes 0 to 3, the wish included.
    if (source->blessed) r = r == 4 ? roll_die(4) : 0;
    else if (source->cursed) r = r == 0 ? rand_below(4) : 4;
    switch (r) {
    case 0:
        msg_quoted_speech("I am in your debt.  I will grant one wish!");
        grant_wish();
        remove_monster_no_corpse(djinni);
        break;
    case 1:
        msg_quoted_speech("Thank you for freeing me!");
        tame_monster(djinni, nullptr);
        break;
    case 2:
        msg_quoted_speech("You freed me!");
        djinni->peaceful = true;
        set_kill_alignment_value(djinni);
        break;
    case 3:
        msg_quoted_speech("It is about time!");
        show_message("%s vanishes.", monster_the_name_cap(djinni));
        remove_monster_no_corpse(djinni);
        break;
    default:
        msg_quoted_speech("You disturbed me, fool!");
        break;
    }
}

// Returns 1 when the attempt counts as an action and 0 when nothing was drunk. Each refused
// question falls through to the next source, ending at the inventory.
int drink_command() {
    if (has_property(prop_strangled)) {
        show_message("If you can't breathe air, how can you drink liquid?");
        return 0;
    }
    int terrain = level_cell(hero.x, hero.y).terrain;
    if (terrain == terrain_fountain && !hero.properties[prop_levitation].intrinsic &&
        !hero.properties[prop_levitation].extrinsic && !form_is_floating_eye_class() &&
        ask_choice("Drink from the fountain?", "yn", 'n') == 'y') {
        quaff_from_fountain();
        return 1;
    }
    if (terrain == terrain_sink && ask_choice("Drink from the sink?", "yn", 'n') == 'y') {
        quaff_from_sink();
        return 1;
    }
    if (hero_under_water() && ask_choice("Drink the water around you?", "yn", 'n') == 'y') {
        show_message("Do you know what lives in this water!");
        return 1;
    }
    static const char potions_only[] = {static_cast<char>(potion_class), 0};
    object *potion = choose_inventory_object(potions_only, "drink");
    // The chooser has two ways to name no potion, null and the shared blank_object; the latter
    // must not be marked or used up.
    if (!potion || potion == &blank_object) return 0;
    potion->in_use = true;
    const char *look = kind_appearance(potion->kind);
    // The chance is 1 in 13 while none has been made, 1 in 33 after ten, and nothing from 120 on.
    // Ghosts and djinn keep separate counts.
    auto bottle_holds = [](int32_t made) { return made < 120 && rand_below(2 * made + 13) == 0; };
    // The test is on the bottle's look, not its kind, so any potion that looks milky may hold a
    // ghost. If one is rolled, the potion's own effect never runs and nothing is learned about its
    // kind.
    if (look && std::string_view(look) == "milky" && bottle_holds(gflags.ghosts_created)) {
        bottle_ghost();
        use_up_one(potion);
        return 1;
    }
    if (look && std::string_view(look) == "smoky" && bottle_holds(gflags.djinn_created)) {
        bottle_djinni(potion);
        use_up_one(potion);
        return 1;
    }
    return drink_potion(potion);
}
