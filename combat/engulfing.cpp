// Attacks of their own against the hero: swallowing the hero and acting on
// it from inside, letting it go again, exploding at it, and gazing.

#include "objects/inventory.h"
#include "dungeon/traps.h"
#include "dungeon/ball_and_chain.h"
#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_turn.h"
#include "objects/artifacts.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/tools.h"
#include "dungeon/level.h"
#include "storage/game_end.h"

namespace {


// The stoning bit may be set on the individual monster or on its kind, and either one is enough.
bool resists_stone(const monster *m) { return (m->resistances & mres::stoning) || (m->kind->resistances & mres::stoning); }

}  // namespace

// Gives the number of turns the hero stays inside. Lower armour class and levels nearer 25 from
// above lengthen the stay, and the result is at least 2. For level 10 and armour class 4, a die of
// 15 halved gives 0 to 7, and adding 6 makes 6 to 13. For level 30 and armour class 10, the die of
// 5 gives 0 to -2, which the floor raises to 2.
int swallow_time(int engulfer_level, int armour_class) {
    // The level is taken as an unsigned byte, so the comparisons with 25 work on 0 to 255.
    int level = static_cast<uint8_t>(engulfer_level);
    int t = 25 - level;
    if (level < 25) t = roll_die(t) / 2;
    else if (level > 25) t = -(roll_die(level - 25) / 2);
    else t = 0;
    t = t - armour_class + 10;
    return t < 2 ? 2 : t;
}

// Handles both the swallowing and each later turn inside. When the hero is not yet engulfed, the
// first block moves the engulfer onto the hero's square and sets the countdown; the same call then
// goes on to the first turn of damage. Later calls skip that block, count down, apply the damage
// type, and expel the hero once the countdown is spent or the hero's form no longer fits.
int engulf_hero(monster *m, const attack_spec *a) {
    // Rolled once for the whole call; the blinding case uses the same number as a duration instead
    // of as lost hit points.
    int damage = roll_dice(a->dice, a->sides);
    if (!hero_engulfed()) {
        // A hero in a huge form cannot be swallowed. The same size limit is tested again near the
        // end, for a hero who has grown while inside.
        if (hero_monster.kind->size >= size_huge) return blow_nothing;
        level_trap *pit = trap_at_spot(hero.x, hero.y);
        // A pit and a boulder together on the hero's square stop the attack before anything has
        // been changed.
        if (pit && is_pit_kind(pit->kind) && object_of_kind_at(kind_boulder, hero.x, hero.y))
            return blow_nothing;
        if (worn_ball) lift_ball_and_chain();
        // Removal reads the old position from the monster, so it has to come before the monster is
        // put on the hero's square.
        remove_monster_at(m->x, m->y);
        m->trapped = false;
        put_monster_at(m, hero.x, hero.y);
        // From here on the engulfer counts as the holder, which the check ahead of the countdown
        // relies on.
        hero.holder = m;
        update_square(m->x, m->y);
        // The message names the steed, so it is shown before the dismount.
        if (kind_has1(m->kind, mf1::animal) && hero.steed) {
            show_message("%s lunges forward and plucks you off %s!", monster_the_name_cap(m),
                         monster_the_name(hero.steed));
            dismount_hero(dismount_engulfed);
            // The steed was set down beside the hero, through the engulfer's square.
            if (current_level.monsters[hero.x][hero.y] != m) put_monster_at(m, hero.x, hero.y);
        } else {
            show_message("%s engulfs you!", monster_the_name_cap(m));
        }
        halt_occupation();
        reset_interrupted_actions();
        // Being lifted out of a trap ends the hold at once; anything other than a web is simply
        // called a trap.
        if (hero.trap_turns) {
            msg_you("are released from the %s!", hero.trap_type == hold_web ? "web" : "trap");
            hero.trap_turns = 0;
        }
        if (int leashes = count_used_leashes()) {
            msg_the("%s %s loose.", leashes > 1 ? "leashes" : "leash", leashes > 1 ? "snap" : "snaps");
            clear_all_leashes();
        }
        // Swallowing a petrifying form turns an unprotected engulfer to stone. This returns before
        // the engulfed bit and the countdown are set, so no turn inside follows. The result
        // depends on the hit points left after the call, so an engulfer still above zero is not
        // reported as dead.
        if (hero_form_petrifies() && !resists_stone(m)) {
            monster_turns_to_statue(m);
            return m->hit_points <= 0 ? blow_attacker_died : blow_nothing;
        }
        // The front end may leave this callback unset, hence the test before the call.
        if (active_port.show_window) active_port.show_window(message_window_id, false);
        recompute_vision(2);
        hero.state_bits |= state_engulfed;
        // The countdown starts at 2 or more and is lowered once further down in this same call, so
        // at least 1 remains after the first turn unless digestion is cut short.
        hero.engulfed_turns = swallow_time(m->level, hero.armour_class);
        show_engulfed_view(1);
        // The loop reads the next link after the call, so putting out a light must leave the
        // object in the inventory chain.
        for (object *o = invent; o; o = o->next)
            if (o->lit) extinguish_light_source(o);
    }
    // A hero already inside some other monster is not affected by this one.
    if (m != hero.holder) return blow_nothing;
    // Stops at zero, which the digestion case and the expulsion test both read as time being up.
    if (hero.engulfed_turns > 0) --hero.engulfed_turns;

    // Each case leaves in damage the hit points to be lost; zero means that the hero is not hurt
    // this turn.
    switch (a->damage) {
        case damage_physical:
            if (m->kind == kind_of(mk_fog_cloud)) {
                bool breathes = has_property(prop_magical_breathing) || kind_has1(hero_monster.kind, mf1::breathless);
                bool water_breather = kind_has1(hero_monster.kind, mf1::amphibious);
                // The flash is shown in exactly the cases where damage is kept: the hero cannot
                // breathe here, or has a burning form. A burning form is hurt even if it can
                // breathe, so it is also tested first for the message.
                if (!(breathes || water_breather) || hero_form_on_fire()) hero_hit_flash();
                msg_you("are laden with moisture and %s",
                        hero_form_on_fire()  ? "are smoldering out!"
                        : breathes      ? "find it mildly uncomfortable."
                        : water_breather ? "feel comforted."
                                         : "can barely breathe!");
                if ((breathes || water_breather) && !hero_form_on_fire()) damage = 0;
            } else {
                msg_you("are pummeled with debris!");
                record_exercise(attr_str, false);
            }
            break;
        case damage_acid:
            if (hero_resists(prop_acid_resistance, mres::acid)) {
                msg_you("are covered with a seemingly harmless goo.");
                damage = 0;
            } else {
                hero_hurt_flash();
                if (hero_hallucinating()) show_message("Ouch!  You've been slimed!");
                else msg_you("are covered in slime!  It burns!");
                record_exercise(attr_str, false);
            }
            break;
        case damage_blind:
            if (blindable_by_attack(m, &hero_monster, a->type, nullptr)) {
                // The rolled duration is used only for a hero who can still see. One already blind
                // gains a single turn per call, so long stays do not pile up full rolls.
                if (hero_blind()) {
                    // Already blind: one more turn, so that it lasts while inside.
                    set_blindness(static_cast<int32_t>(property_timeout(prop_blinded)) + 1, false);
                } else {
                    msg_you_cant("see in here!");
                    set_blindness(damage, false);
                    if (!hero_blind()) msg_your("vision quickly clears.");
                }
            }
            // The roll has served as a duration, so no hit points are taken.
            damage = 0;
            break;
        case damage_shock:
            // A cancelled engulfer never shocks, and any other does so on half of its turns. The
            // cold and fire cases open with the same test.
            if (m->cancelled || rand_below(2)) {
                damage = 0;
                break;
            }
            if (!hero_resists(prop_shock_resistance, mres::electricity)) hero_hurt_flash();
            msg_the("air around you crackles with electricity.");
            if (hero_resists(prop_shock_resistance, mres::electricity)) {
                shield_effect_at(hero.x, hero.y);
                msg_you("seem unhurt.");
                // The golem effect is given the full roll, so it has to run before damage is
                // cleared. Cold and fire keep the same order.
                golem_elemental_effect(damage_shock, damage);
                damage = 0;
            }
            break;
        case damage_cold:
            if (m->cancelled || rand_below(2)) {
                damage = 0;
                break;
            }
            if (hero_resists(prop_cold_resistance, mres::cold)) {
                shield_effect_at(hero.x, hero.y);
                msg_you_feel("mildly chilly.");
                golem_elemental_effect(damage_cold, damage);
                damage = 0;
            } else {
                hero_hurt_flash();
                msg_you("are freezing to death!");
            }
            break;
        case damage_fire:
            if (m->cancelled || rand_below(2)) {
                damage = 0;
                break;
            }
            if (hero_resists(prop_fire_resistance, mres::fire)) {
                shield_effect_at(hero.x, hero.y);
                msg_you_feel("mildly hot.");
                golem_elemental_effect(damage_fire, damage);
                damage = 0;
            } else {
                hero_hurt_flash();
                msg_you("are burning to a crisp!");
            }
            // Slime burns off whether or not the hero resists fire, but not on turns when the fire
            // failed to act.
            slime_burned_off();
            break;
        // The countdown has already been lowered, so 2 reads as thoroughly, 1 as utterly, and 0 is
        // the fatal stage. Earlier stages do the ordinary rolled damage.
        case damage_digest:
            if (has_property(prop_slow_digestion)) {
                // Clearing the countdown makes the test at the end of this call expel the hero
                // straight away.
                hero.engulfed_turns = 0;
                damage = 0;
            } else if (hero.engulfed_turns) {
                hero_hurt_flash();
                show_message("%s%s digests you!", monster_the_name_cap(m),
                             hero.engulfed_turns == 2   ? " thoroughly"
                             : hero.engulfed_turns == 1 ? " utterly"
                                                        : "");
                record_exercise(attr_str, false);
            } else {
                hero_hurt_flash();
                show_message("%s totally digests you!", monster_the_name_cap(m));
                damage = hero.hp;
                // Doubling cancels the halving below, so the final stage still takes all hit
                // points: 15 becomes 30, and (30 + 1) / 2 is 15 again.
                if (has_property(prop_half_physical_damage)) damage *= 2;
            }
            break;
        case damage_disease:
            if (!hero_catches_disease(m->kind)) damage = 0;
            break;
        // Other damage types do no harm, but the countdown and the expulsion below still apply.
        default: damage = 0; break;
    }

    // Rounds up, so 5 becomes 3 and 1 stays 1, while 0 stays 0.
    if (has_property(prop_half_physical_damage)) damage = (damage + 1) / 2;
    if (damage) {
        monster_damages_hero(m, damage);
        halt_occupation();
    }

    bool animal = kind_has1(m->kind, mf1::animal);
    // Petrification is tested again on each call because the hero's form may have changed since
    // being swallowed. A petrifying hero is let out at once, whatever the countdown says.
    if (!hero_form_petrifies() || resists_stone(m)) {
        // The hero stays inside only while turns remain and the form is smaller than huge.
        if (hero.engulfed_turns && hero_monster.kind->size < size_huge) return blow_done;
        msg_you("get %s!", animal ? "regurgitated" : "expelled");
        if (gflags.verbose && (animal || (has_damage_type(m->kind, damage_digest) && has_property(prop_slow_digestion))))
            show_message("Obviously %s doesn't like your taste.", monster_the_name(m));
    } else {
        show_message("%s very hurriedly %s you!", monster_the_name_cap(m), animal ? "regurgitates" : "expels");
    }
    // The wording was chosen above, so the message inside expel_hero is turned off.
    expel_hero(m, m->kind, false);
    return blow_done;
}

// Frees the hero and puts the engulfer on a square of its own. The kind is passed apart from the
// monster and affects only the message, so a caller can describe a form other than the current
// one.
void expel_hero(monster *m, const monster_kind *kind, bool with_message) {
    if (with_message) {
        if (kind_has1(kind, mf1::animal)) {
            msg_you("get regurgitated!");
        } else {
            const attack_spec *slot = nullptr;
            // The first engulfing attack decides the ending of the message. If there is none, the
            // problem is reported and the release below still goes ahead.
            for (const attack_spec &a : kind->attacks)
                if (a.type == attack_engulf) {
                    slot = &a;
                    break;
                }
            if (!slot) {
                impossible("Swallower has no engulfing attack?");
            } else {
                const char *ending = " with a squelch";
                // Vortices and air elementals do not squelch: cold and shock have their own
                // endings, and other damage types get none.
                if (kind->mclass == mclass_vortex || kind == kind_of(mk_air_elemental))
                    ending = slot->damage == damage_cold    ? " in a blast of frost"
                             : slot->damage == damage_shock ? " in a shower of sparks"
                                                            : "";
                msg_you("get expelled from %s%s!", monster_the_name(m), ending);
            }
        }
    }
    // The two share a square while the hero is inside, so the hold is ended first, then the
    // monster is moved off, and only then is the hero's square redrawn and its arrival effects
    // run.
    release_held_hero(m);
    move_monster_near_hero(m);
    update_square(hero.x, hero.y);
    square_arrival_effects(1);
    // Measured after the arrival effects, so any shift they cause counts too. Diagonal neighbours
    // are at distance 1 and give no message; two squares apart does.
    if (chebyshev_distance(m->x, m->y, hero.x, hero.y) > 1) show_message("Brrooaa...  You land hard at some distance.");
}

// The explosion uses up the monster whether or not it is aimed at the hero's real position; only a
// cancelled monster does nothing. The result is taken from the hit points left after the death
// call, so a monster that survives it is not reported as dead.
int monster_explodes_at_hero(monster *m, const attack_spec *a, bool aims_true) {
    if (m->cancelled) return blow_nothing;
    if (!aims_true) {
        show_message("%s explodes at a spot in %s!", hero_sees_monster(m) ? monster_the_name_cap(m) : "It",
                     is_water_square(m->believed_x, m->believed_y) ? "empty water" : "thin air");
    } else {
        int damage = roll_dice(a->dice, a->sides);
        object *weapon = hero_wielded_weapon();
        // A wielded artifact can protect by itself. The cold, fire, shock and hallucination cases
        // add the hero's own protection to this, while the blinding case replaces it.
        bool shielded = weapon && artifact_resists_type(a->damage, weapon);
        hit_message(m, a);
        switch (a->damage) {
            case damage_cold:
            case damage_fire:
            case damage_shock: {
                shielded = shielded ||
                           (a->damage == damage_cold   ? hero_resists(prop_cold_resistance, mres::cold)
                            : a->damage == damage_fire ? hero_resists(prop_fire_resistance, mres::fire)
                                                       : hero_resists(prop_shock_resistance, mres::electricity));
                if (shielded) break;
                // Dexterity 11 succeeds on rolls of 1 to 10, half of the time. The two halvings
                // can both apply, each rounding up: 23 becomes 12, then 6.
                if (roll_die(20) < effective_attribute(attr_dex)) {
                    msg_you("duck some of the blast.");
                    damage = (damage + 1) / 2;
                } else if (gflags.verbose) {
                    msg_you("get blasted!");
                }
                // Reached only by an unprotected hero, unlike the engulfing case, where resisted
                // fire also burns slime away.
                if (a->damage == damage_fire) slime_burned_off();
                if (has_property(prop_half_physical_damage)) damage = (damage + 1) / 2;
                monster_damages_hero(m, damage);
                break;
            }
            case damage_blind:
                shielded = resists_blinding(&hero_monster);
                if (shielded) break;
                // A flash the hero cannot properly see is halved and may fail altogether, more
                // often at higher experience levels. A roll of 20 becomes 10, and a level 4 hero
                // then escapes on 1 to 4, or 40% of the time. The die is kept at 1 or more for
                // rolls that halve to zero.
                if ((m->invisible && !hero_sees_invisible()) || m->hidden || m->buried || hero_buried()) {
                    damage /= 2;
                    if (roll_die(damage > 0 ? damage : 1) <= hero.experience_level) {
                        if (gflags.verbose) msg_you("get the impression it was not terribly bright.");
                        break;
                    }
                }
                msg_you("are blinded by a blast of light!");
                set_blindness(damage, false);
                if (!hero_blind()) msg_your("vision quickly clears.");
                break;
            case damage_hallucinate: {
                const monster_kind *form = hero_monster.kind;
                shielded = shielded || hero_blind() || form == kind_of(mk_black_light) || form == kind_of(mk_violet_fungus) ||
                           has_damage_type(form, damage_stun);
                if (shielded) break;
                if (!hero_hallucinating()) msg_you("are caught in a blast of kaleidoscopic light!");
                // The state is saved first because the message depends on whether it changed:
                // lengthening hallucination that was already there reads as unaffected.
                bool before = hero_hallucinating();
                set_hallucination(static_cast<int32_t>(property_timeout(prop_hallucination)) + damage, false, 0);
                msg_you("%s.", before != hero_hallucinating() ? "are freaked out" : "seem unaffected");
                break;
            }
            default: break;
        }
        // Protected cases leave the switch before any halving, so the golem effect receives the
        // full roll.
        if (shielded) {
            msg_you("seem unaffected by it.");
            golem_elemental_effect(a->damage, damage);
        }
    }
    monster_dies(m);
    // The monster's position and hit points are read after its death, so monster_dies must leave
    // the record readable.
    wake_monsters_around(m->x, m->y, 49);
    return m->hit_points <= 0 ? blow_attacker_died : blow_nothing;
}

// Resolves one gaze by damage type. The result is blow_nothing even when the gaze takes hold; the
// exception is a petrifying gaze reflected back that kills the gazer.
int gaze_at_hero(monster *m, const attack_spec *a) {
    bool sees_it = hero_sees_monster(m);
    // The confusing, stunning and fiery gazes need this mutual sight as well as readiness. The
    // stoning and blinding cases make their own tests.
    bool gazer_sees = sees_it && is_could_see(m->x, m->y) && m->can_see;
    // With the timer at zero and no cancellation, the gaze is ready four times in five.
    bool ready = !m->cancelled && m->ability_timer == 0 && rand_below(5) < 4;
    switch (a->damage) {
        case damage_stone:
            if (m->cancelled || !m->can_see) {
                if (sees_it)
                    show_message("%s %s.", monster_the_name_cap(m),
                                 m->cancelled && m->kind == kind_of(mk_medusa) ? "doesn't look all that ugly"
                                                                              : "gazes ineffectually");
                break;
            }
            // Each path through this block leaves the case, so a hero with reflection is not
            // stoned by this gaze. To be stoned herself, the gazer must lack reflection and be
            // able to see the hero.
            if (m->kind == kind_of(mk_medusa) && is_could_see(m->x, m->y) && hero_has_reflection()) {
                // Her gaze comes back at her.
                if (sees_it) hero_reflects("%s gaze is reflected by your %s.", monster_possessive_cap(m));
                if (monster_has_reflection(m, sees_it ? "The gaze is reflected away by %s %s!" : nullptr)) break;
                bool sees_hero = (!hero_is_invisible() || kind_has1(m->kind, mf1::sees_invisible)) &&
                                 !hero_under_water() && !hero_buried() && !m->buried && is_could_see(m->x, m->y);
                if (!sees_hero) {
                    if (sees_it)
                        show_message("%s doesn't seem to notice that %s gaze was reflected.",
                                     monster_the_name_cap(m), pronoun_possessive(m));
                    break;
                }
                if (sees_it) show_message("%s is turned to stone!", monster_the_name_cap(m));
                // Set before the kill so that the flag is already up while the death is handled.
                stoning_kill_pending = true;
                hero_kills_monster(m);
                return m->hit_points <= 0 ? blow_attacker_died : blow_nothing;
            }
            if (sees_it && is_could_see(m->x, m->y) && !hero_resists(prop_stoning_resistance, mres::stoning)) {
                msg_you("meet %s gaze.", monster_possessive(m));
                halt_occupation();
                // A form that can become a stone golem changes instead of dying, but only if the
                // transformation succeeds; otherwise the stoning goes on.
                if (turns_to_stone_golem(hero_form()) && take_monster_form(mk_stone_golem)) break;
                msg_you("turn to stone...");
                // The cause of death has to be filled in before end_game is called. Should that
                // call return, the gaze ends as an ordinary one.
                killer_format = 1;
                std::snprintf(killer_text, sizeof killer_text, "%s", m->kind->name);
                end_game(cause_stoned);
            }
            break;
        case damage_confuse:
            if (gazer_sees && ready) {
                int c = roll_dice(3, 4);
                // The timer starts from zero here, so the next such gaze waits 3 to 17 turns of
                // the timer, never less than the 3 to 12 turns of confusion just added.
                m->ability_timer += c + rand_below(6);
                if (!hero_confused()) show_message("%s gaze confuses you!", monster_possessive_cap(m));
                else msg_you("are getting more and more confused.");
                set_confusion(static_cast<int32_t>(property_timeout(prop_confused)) + c, false);
                halt_occupation();
            }
            break;
        case damage_stun:
            if (gazer_sees && ready) {
                int s = roll_dice(2, 6);
                // The same scheme as for confusion: 2 to 12 turns of stun, and a timer at least
                // that long.
                m->ability_timer += s + rand_below(6);
                show_message("%s stares piercingly at you!", monster_the_name_cap(m));
                set_stun(static_cast<int32_t>(property_timeout(prop_stunned)) + s, true);
                halt_occupation();
            }
            break;
        case damage_blind:
            // This gaze needs neither the timer nor a gazer that can see. The limit is a squared
            // distance of 64: 8 squares in a straight line is in reach, 6 by 5 gives 61 and is
            // too, but 6 by 6 gives 72 and is not.
            if (!m->cancelled && sees_it && !resists_blinding(&hero_monster) &&
                squared_distance(m->x, m->y, hero.x, hero.y) <= 64) {
                msg_you("are blinded by %s radiance!", monster_possessive(m));
                set_blindness(roll_dice(a->dice, a->sides), false);
                halt_occupation();
                // Stun of 1 to 3 further turns is added only if the blindness took hold.
                if (!hero_blind()) msg_your("vision quickly clears.");
                else set_stun(static_cast<int32_t>(property_timeout(prop_stunned)) + roll_die(3), true);
            }
            break;
        // The timer must be zero for this gaze but is not raised by it, so it can come again on
        // the next attempt.
        case damage_fire:
            if (gazer_sees && ready) {
                int f = roll_dice(2, 6);
                bool resisted = hero_resists(prop_fire_resistance, mres::fire);
                if (!resisted) hero_hurt_flash();
                show_message("%s attacks you with a fiery gaze!", monster_the_name_cap(m));
                halt_occupation();
                if (resisted) {
                    msg_the("fire doesn't feel hot!");
                    // Only the hit point loss is cancelled; the slime and the carried items below
                    // are still exposed to the fire.
                    f = 0;
                }
                slime_burned_off();
                // Three separate rolls, each likelier at higher level. A level 5 gazer threatens
                // scrolls and potions 25% of the time each, and spellbooks 20%.
                if (rand_below(20) < m->level) destroy_hero_items(scroll_class, damage_fire);
                if (rand_below(20) < m->level) destroy_hero_items(potion_class, damage_fire);
                if (rand_below(25) < m->level) destroy_hero_items(spellbook_class, damage_fire);
                if (f) monster_damages_hero(m, f);
            }
            break;
        default: impossible("Gaze attack %d?", a->damage); break;
    }
    return blow_nothing;
}
