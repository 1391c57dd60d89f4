// The hero's timed conditions, once a turn: luck drifting back to its base,
// the staged messages of the deadly conditions, the polymorph, cream, spell
// protection and gallop countdowns, every property's timeout with its end
// effect, and then the timer queue. Helplessness for some turns.

#include "core/timeouts.h"

#include <cstdio>
#include <cstring>

#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/timers.h"
#include "core/trail.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "storage/game_end.h"

// Runs the hero's temporary states down by one turn per call of tick_hero_timeouts. A property
// keeps its remaining turns in the timeout_mask bits of its intrinsic word, beside flags for
// lasting sources. The staged texts read the timeout before the property loop lowers it; when the
// loop brings it to zero, property_ends picks the effect, which may re-arm the timeout or end the
// game. become_helpless serves the effects that put the hero to sleep or make him trip, and
// helpless_asleep tells sleep from other helplessness while multi_turns is negative.
bool helpless_asleep = false;

namespace {

// Gives a reference, so callers can test the whole word, clear flags in it or count it down in
// place. Extrinsic sources sit in a separate field of the same hero_property.
uint32_t &intrinsic_word(int p) { return hero.properties[p].intrinsic; }

void stop_occupation() {
    if (current_occupation) halt_occupation();
}

// May be null: callers test the pointer before reading the kind, or merely compare it with known
// kinds.
const monster_kind *form_kind() { return hero_monster.kind; }

// ---- Luck ----

void drift_luck() {
    // The base is 1, 0 or -1, and both conditions together cancel out. Luck moves one point toward
    // it on turns divisible by the period: with base 0 and nothing protecting it, luck of 3 is
    // gone after three such turns.
    int base = (gflags.moon_phase == 4 ? 1 : 0) - (gflags.friday_13th ? 1 : 0);
    int period = ((hero.carried_specials & carry_amulet) || hero.god_anger) ? 300 : 600;
    if (hero.luck == base || turn_count % period != 0) return;
    int blessed_sign = luck_item_sign(false);
    // When unprotected, luck may move both ways. Otherwise luck above the base falls only for a
    // negative sign and luck below it rises only for a positive one, so a sign of 0 freezes it.
    bool unprotected = !carried_object_of_kind(kind_luckstone) && luck_item_sign(true) == 0;
    if (hero.luck > base && (unprotected || blessed_sign < 0)) --hero.luck;
    else if (hero.luck < base && (unprotected || blessed_sign > 0)) ++hero.luck;
}

// ---- The staged texts ----

const char *const stoned_texts[] = {
    "You are a statue.",                  // 1
    "You have turned to stone.",          // 2
    "Your limbs have turned to stone.",   // 3
    "Your limbs are stiffening.",         // 4
    "You are slowing down.",              // 5
};

void stoned_dialogue() {
    uint32_t t = property_timeout(prop_stoned);
    // The array runs from the last stage to the first: a timeout of 5 shows "You are slowing
    // down." and 1 shows "You are a statue.", in the same tick in which the property loop reaches
    // zero.
    if (t >= 1 && t <= 5) show_message("%s", stoned_texts[t - 1]);
    // Clears the whole word, lasting flags included, not just a timed bonus; extrinsic speed
    // stays.
    if (t == 5) intrinsic_word(prop_fast) = 0;
    // Helpless for the three turns that remain, matching the text about the limbs.
    if (t == 3) set_multi_count(-3);
    record_exercise(attr_dex, false);
}

void slimed_dialogue() {
    uint32_t t = property_timeout(prop_slimed);
    // Two turns share a step and the text comes on the odd one: 9 gives step 4, 7 gives 3, 5 gives
    // 2, 3 gives 1 and 1 gives 0. Longer timeouts fall through to the default and stay silent.
    uint32_t step = t / 2;
    if (t % 2 == 1) {
        char creature[80];
        std::snprintf(creature, sizeof creature, "%s",
                      with_article_a(hero_hallucinating() ? random_monster_name() : "green slime"));
        switch (step) {
            case 4:
                if (!hero_blind()) show_message("You are turning a little %s.", shown_colour_name("green"));
                break;
            case 3: show_message("Your limbs are getting oozy."); break;
            case 2: show_message("Your skin begins to peel away."); break;
            case 1: show_message("You are turning into %s.", creature); break;
            case 0: show_message("You have become %s.", creature); break;
            default: break;
        }
    }
    // Not tied to the odd turn, so this runs at both 7 and 6, and speed regained in between is
    // lost again.
    if (step == 3) {
        intrinsic_word(prop_fast) = 0;
        stop_occupation();
        // Drops a pending repeat count; a negative count is helplessness under way and must stay.
        if (multi_turns > 0) set_multi_count(0);
    }
    record_exercise(attr_dex, false);
}

// Indexed by the step, so the texts are shown from the last row up to the first.
const char *const vomiting_texts[] = {
    "suddenly vomit!",                 // 0
    "feel incredibly sick.",           // 1
    "can't seem to think straight.",   // 2
    "feel slightly confused.",         // 3
    "are feeling mildly nauseated.",   // 4
};

void vomiting_dialogue() {
    uint32_t t = property_timeout(prop_vomiting);
    // Three turns share a step, with the text on the first of them: 14, 11, 8, 5 and 2 give steps
    // 4 to 0. The effects below ignore the remainder and repeat on each turn of their step;
    // confusion, for one, is lengthened at 11, 10 and 9 and again at 8, 7 and 6.
    uint32_t step = t / 3;
    if (t % 3 == 2 && step <= 4) msg_you("%s", vomiting_texts[step]);
    if (step == 0) {
        hero_vomits();
        hero.nutrition -= 20;
    } else if (step == 2) {
        set_stun(timeout_incremented(intrinsic_word(prop_stunned), roll_dice(2, 4)), false);
        set_confusion(timeout_incremented(intrinsic_word(prop_confused), roll_dice(2, 4)), false);
    } else if (step == 3) {
        set_confusion(timeout_incremented(intrinsic_word(prop_confused), roll_dice(2, 4)), false);
    }
    record_exercise(attr_con, false);
}

void strangled_dialogue() {
    uint32_t t = property_timeout(prop_strangled);
    if (t >= 1 && t <= 5) {
        // The roll comes last, so it is made only for a hero who does need air; one time in 50 he
        // gets the other set of texts. The choice is made anew each turn, so the two sets can mix.
        bool no_air_needed = has_property(prop_magical_breathing) ||
                             (form_kind() && kind_has1(form_kind(), mf1::breathless)) || !rand_below(50);
        const char *neck = hero_body_part(body_neck);
        if (no_air_needed) {
            switch (t) {
                case 5: show_message("Your %s is becoming constricted.", neck); break;
                case 4: show_message("Your blood is having trouble reaching your brain."); break;
                case 3: show_message("The pressure on your %s increases.", neck); break;
                case 2: show_message("Your consciousness is fading."); break;
                default: show_message("You suffocate."); break;
            }
        } else {
            switch (t) {
                case 5: show_message("You find it hard to breathe."); break;
                case 4: show_message("You're gasping for air."); break;
                case 3: show_message("You can no longer breathe."); break;
                case 2: show_message("You're turning %s.", shown_colour_name("blue")); break;
                default: show_message("You suffocate."); break;
            }
        }
    }
    record_exercise(attr_str, false);
}

// ---- The other countdowns ----

void count_down_polymorph() {
    // Zero means not running and must not be decremented. Otherwise one turn is taken, and the
    // rest runs only on the turn that reaches zero; the next two countdowns use the same test.
    if (!hero.polymorph_turns || --hero.polymorph_turns) return;
    const hero_property &unchanging = hero.properties[prop_unchanging];
    if (unchanging.intrinsic || unchanging.extrinsic) {
        int level = form_kind() ? form_kind()->level : 0;
        // A hero who cannot change back gets another term in the same form. The added 1 keeps the
        // die valid at level 0, where it is roll_die(1); level 5 gives roll_die(501).
        hero.polymorph_turns = roll_die(level * 100 + 1);
    } else {
        revert_to_own_form();
    }
}

void count_down_spell_protection() {
    if (!hero.spell_protection_countdown || --hero.spell_protection_countdown) return;
    if (hero.spell_protection == 0) return;
    // Reloaded before the point is taken, so points go one per interval. With an interval of 10
    // and 2 points, they go at the 10th and 20th tick; the run-out after that finds 0 points and
    // leaves the countdown stopped.
    hero.spell_protection_countdown = hero.spell_protection_interval;
    --hero.spell_protection;
    // Must follow the decrement, or the armour class would still count the lost point.
    compute_hero_ac();
    if (!hero_blind())
        show_message_once("The %s haze around you %s.", shown_colour_name("golden"),
                          hero.spell_protection ? "becomes less dense" : "disappears");
}

void count_down_gallop() {
    if (!hero.gallop_turns || --hero.gallop_turns || !hero.steed) return;
    char name[128];
    // Copied so that the first letter can be raised without writing into the text
    // monster_your_name returned.
    std::snprintf(name, sizeof name, "%s", monster_your_name(hero.steed));
    if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    show_message("%s stops galloping.", name);
}

// ---- The end effects ----

void copy_killer(const char *text) { std::snprintf(killer_text, sizeof killer_text, "%s", text); }

void die_of_sickness() {
    msg_you("die from your illness.");
    killer_format = 0;
    // The cause need not be a monster. A negative result keeps format 0 and the text as it stands;
    // a proper name or a unique kind switches to format 1, the latter after gaining "the".
    int kind = kind_from_name(hero.sickness_cause);
    if (kind >= 0) {
        const monster_kind *k = kind_of(kind);
        if (kind_has2(k, mf2::proper_name)) {
            killer_format = 1;
        } else if (kind_is_unique(k)) {
            std::snprintf(hero.sickness_cause, sizeof hero.sickness_cause, "%s", with_article_the(hero.sickness_cause));
            killer_format = 1;
        }
    }
    copy_killer(hero.sickness_cause);
    // Cleared before end_game, so whatever runs there already finds no kind of sickness set.
    hero.sickness_kinds = 0;
    end_game(cause_poisoned);
}

// Stoning and sliming end alike: the reason left for later, or the default.
void die_of_transformation(const char *default_reason, int cause) {
    // A reason already in killer_text wins over the pending one. The pending text is emptied once
    // used, so it cannot explain a later death.
    if (pending_killer_text[0] && !killer_text[0]) {
        copy_killer(pending_killer_text);
        pending_killer_text[0] = '\0';
    }
    // Reached with an empty text only when neither source had a reason. Format 2 goes with this
    // default alone; a pending reason leaves killer_format as it was.
    if (!killer_text[0]) {
        killer_format = 2;
        copy_killer(default_reason);
    }
    end_game(cause);
}

void end_of_invisibility() {
    // Redrawn before the test, since the square is refreshed even when no message follows. The
    // message is held back if the hero is still invisible by other means, the property is blocked,
    // or he cannot see.
    update_square(hero.x, hero.y);
    const monster_kind *k = form_kind();
    bool form_invisible = k == kind_of(mk_stalker) || k == kind_of(mk_black_light);
    if (has_property(prop_invisible) || form_invisible || hero.properties[prop_invisible].blocked || hero_blind())
        return;
    msg_you(hero_sees_invisible() ? "can no longer see through yourself." : "are no longer invisible.");
    stop_occupation();
}

void end_of_speed() {
    const uint32_t word = intrinsic_word(prop_fast);
    // A source that still gives the speed makes the end silent. Remaining role, race or outside
    // flags do not: they soften the text to "a bit".
    if ((word & (timeout_mask | from_form | under_control)) || hero.properties[prop_fast].extrinsic) return;
    msg_you_feel("yourself slowing down%s.", (word & (from_role_level | from_race_level | from_outside)) ? " a bit" : "");
}

void end_of_sleepiness() {
    bool resists = has_property(prop_sleep_resistance) || (hero_monster.resistances & mres::sleep);
    // A hero already unconscious or resistant skips this attack, but the timer is re-armed so that
    // the next one is tried later.
    if (hero_is_unconscious() || resists) {
        set_property_timeout(prop_sleepy, roll_die(100));
    } else if (has_property(prop_sleepy)) {
        msg_you("fall asleep.");
        int n = roll_die(20);
        become_helpless(-n, true);
        // The length of the sleep is added so that the next attack falls after waking: 12 turns
        // asleep and a roll of 40 give a timeout of 52.
        set_property_timeout(prop_sleepy, n + roll_die(100));
    }
}

void end_of_fumbling() {
    const monster_kind *k = form_kind();
    if (hero.moved_this_turn && !hero_levitating() && !(k && k->mclass == mclass_eye)) {
        slip_or_trip();
        become_helpless(-2, false);
        // Has to follow become_helpless, which sets its own "You can move again."
        wake_message = "";
        // A result of -300 makes noise, one of -600 does not; -500 itself is still quiet.
        if (excess_inventory_weight() > -500) {
            msg_you("make a lot of noise!");
            wake_monsters_near_hero();
        }
    }
    // Fumbling given from outside lapses here. The test below reads the same word after the flag
    // is gone, so the timeout is re-armed only if another source remains.
    intrinsic_word(prop_fumbling) &= ~from_outside;
    const hero_property &fumbling = hero.properties[prop_fumbling];
    if (fumbling.intrinsic || fumbling.extrinsic) set_property_timeout(prop_fumbling, roll_die(20));
}

void property_ends(int p) {
    switch (p) {
        case prop_see_invisible:
            update_mimic_sight_blocks();
            redisplay_monsters();
            update_square(hero.x, hero.y);
            stop_occupation();
            break;
        case prop_invisible: end_of_invisibility(); break;
        case prop_levitation: end_levitation(timeout_mask | under_control, 0); break;
        case prop_fast: end_of_speed(); break;
        case prop_stunned:
            // The loop has already brought the timeout to 0. Putting back 1 lets set_stun find a
            // condition that is still there to be ended; the next three cases do the same for
            // theirs.
            set_property_timeout(p, 1);
            set_stun(0, true);
            stop_occupation();
            break;
        case prop_confused:
            set_property_timeout(p, 1);
            set_confusion(0, true);
            stop_occupation();
            break;
        case prop_blinded:
            set_property_timeout(p, 1);
            set_blindness(0, true);
            stop_occupation();
            break;
        case prop_hallucination:
            set_property_timeout(p, 1);
            set_hallucination(0, true, 0);
            stop_occupation();
            break;
        case prop_sick: die_of_sickness(); break;
        case prop_sleepy: end_of_sleepiness(); break;
        case prop_wounded_legs:
            heal_hero_legs();
            stop_occupation();
            break;
        case prop_stoned: die_of_transformation("killed by petrification", cause_stoned); break;
        case prop_strangled:
            killer_format = 1;
            copy_killer(hero_buried() ? "suffocation" : "strangulation");
            end_game(cause_died);
            break;
        case prop_fumbling: end_of_fumbling(); break;
        case prop_vomiting: set_nausea(0, true); break;
        case prop_slimed: die_of_transformation("turned into green slime", cause_slimed); break;
        case prop_detect_monsters: redisplay_monsters(); break;
        // Other properties just run out, with no effect of their own.
        default: break;
    }
}

}  // namespace

void slime_burned_off() {
    if (!intrinsic_word(prop_slimed)) return;
    msg_the("slime that covers you is burned away!");
    // Zeroing the timeout here bypasses property_ends: the loop skips a word without timeout bits,
    // so the deadly ending for slime does not run.
    set_property_timeout(prop_slimed, 0);
    gflags.status_redraw = true;
}

void tick_hero_timeouts() {
    drift_luck();
    // An invulnerable hero still has his luck drift, but all else stands still, the timer queue
    // too. Timers that fall due meanwhile wait in the queue and fire on a later call.
    if (hero_invulnerable()) return;

    // The texts come before the loop below, so a timeout of 1 still gets its last message before
    // it drops to 0 and property_ends acts.
    if (intrinsic_word(prop_stoned)) stoned_dialogue();
    if (intrinsic_word(prop_slimed)) slimed_dialogue();
    if (intrinsic_word(prop_vomiting)) vomiting_dialogue();
    if (intrinsic_word(prop_strangled)) strangled_dialogue();

    count_down_polymorph();
    if (hero.creamed_turns) --hero.creamed_turns;
    count_down_spell_protection();
    count_down_gallop();

    for (int p = 0; p < property_count; ++p) {
        uint32_t &word = intrinsic_word(p);
        if (!(word & timeout_mask)) continue;
        // The count occupies the low bits, and the test above made sure it is not 0, so the
        // decrement cannot borrow from the source flags. property_ends may write a new timeout
        // into this word; it is first lowered on the next turn.
        --word;
        if (!(word & timeout_mask)) property_ends(p);
    }
    fire_due_timers();
}

void become_helpless(int turns, bool asleep) {
    halt_occupation();
    // set_multi_count answers 0 when it took the count. Sound is switched off only then, because
    // the action that switches it on again belongs to that helplessness.
    bool accepted = set_multi_count(turns) == 0;
    helpless_asleep = asleep;
    if (asleep && accepted) {
        gflags.sound = false;
        after_helpless_action = [] { gflags.sound = true; };
    }
    hero.sleep_start_turn = static_cast<int32_t>(world_clock);
    // Set last; a caller that wants another text replaces it after this call.
    wake_message = asleep ? "You wake up." : "You can move again.";
}

// Both tests are needed: the action run on waking restores the sound but leaves helpless_asleep
// set.
bool hero_is_asleep() { return multi_turns < 0 && helpless_asleep; }
