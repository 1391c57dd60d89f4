// The hero's timed afflictions: the timeout word's arithmetic and one setter
// per affliction, each owning its messages and the redraws that follow.

#include <cstring>

#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/object_naming.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

// ---------------------------------------------------------------------------
// The timeout word

int32_t clamp_timeout(int64_t n) {
    // The test runs on the 64-bit number, before the cast, so a huge n stores the mask itself and
    // cannot wrap to a small or negative count.
    if (n >= static_cast<int64_t>(timeout_mask)) return static_cast<int32_t>(timeout_mask);
    // Zero and negative counts both become 0, so shortening an affliction past its end simply ends
    // it.
    if (n < 1) return 0;
    return static_cast<int32_t>(n);
}

// Only the low timeout bits enter the sum; the source bits above them would otherwise read as an
// enormous number of turns. With 30 turns left and n of -50 the sum is -20, which clamps to 0.
int32_t timeout_incremented(uint32_t word, int64_t n) {
    return clamp_timeout(static_cast<int64_t>(word & timeout_mask) + n);
}

// Replaces the turns and leaves the bits outside the mask as they were, so a property held from
// another source survives its timeout being set to 0. The return value is the clamped count, which
// may differ from n.
int32_t set_timeout_value(uint32_t &word, int64_t n) {
    int32_t stored = clamp_timeout(n);
    word = (word & ~timeout_mask) | static_cast<uint32_t>(stored);
    return stored;
}

// Adds to the turns already running, where set_timeout_value replaces them: 40 turns plus 25 gives
// 65, with the source bits kept.
void add_timeout_value(uint32_t &word, int64_t n) { set_timeout_value(word, timeout_incremented(word, n)); }

// ---------------------------------------------------------------------------
// What the hero's form and eyewear mean for sight

namespace {

// Hands back a reference, so the setters below read the old word and write the new one through the
// same name. A value copied from it goes stale once the word is set.
uint32_t &intrinsic_word(int p) { return hero.properties[p].intrinsic; }

const monster_kind *current_form() { return hero_form(); }

bool eyeless_form() {
    const monster_kind *k = current_form();
    return k && kind_has1(k, mf1::no_eyes);
}

bool one_eyed_form() { return hero_form_is(mk_cyclops) || hero_form_is(mk_floating_eye); }

// A blindfold or a towel over the eyes (lenses let the hero see).
bool eyes_covered() { return worn_eyewear && worn_eyewear->kind != kind_lenses; }

// The eye word: singular for a one-eyed form.
const char *eye_word() {
    const char *eye = hero_body_part(body_eye);
    return one_eyed_form() ? eye : plural_of(eye);
}

// Whether the hero would be blind with the blindness word taken as the given value.
bool blind_with_word(uint32_t word) {
    // Puts the trial value into the live word, asks hero_blind, then restores the word. This lets
    // other causes of blindness count in the answer, and nothing may return between the swap and
    // the restore.
    uint32_t &w = intrinsic_word(prop_blinded);
    uint32_t kept = w;
    w = word;
    bool blind = hero_blind();
    w = kept;
    return blind;
}

// "Your eyes momentarily twitch." and its kin.
void momentary_eye_message(const char *singular, const char *plural) {
    msg_your("%s momentarily %s.", eye_word(), one_eyed_form() ? singular : plural);
}

void vision_moment_message(const char *verb, const char *state) {
    msg_your("vision seems to %s for a moment but is %s now.", verb, state);
}

// The hero notices monsters without sight, so their marks change with sight.
bool senses_without_sight() {
    // Telepathy and infravision count from either word, and infravision also from the form's
    // flags; the three forms named below are matched by kind.
    const hero_property &telepathy = hero.properties[prop_telepathy];
    const hero_property &infravision = hero.properties[prop_infravision];
    const monster_kind *k = current_form();
    if (telepathy.intrinsic || telepathy.extrinsic) return true;
    if (hero_form_is(mk_floating_eye) || hero_form_is(mk_mind_flayer) || hero_form_is(mk_master_mind_flayer)) return true;
    if (infravision.intrinsic || infravision.extrinsic) return true;
    return k && kind_has3(k, mf3::infravision);
}

bool hero_lies_helpless() { return hero.sleep_start_turn != 0; }

void request_status_redraw() { gflags.status_redraw = true; }

// Ending or starting an affliction changes what the status line shows.
void redraw_when_flipped(int32_t timeout, uint32_t old_word) {
    // Only a crossing between zero and nonzero matters: going from 5 turns to 9 asks for no
    // redraw. The caller must pass the word as it was before storing the new timeout, or a flip
    // could not be seen.
    if ((timeout == 0) != (old_word == 0)) request_status_redraw();
}

}  // namespace

// ---------------------------------------------------------------------------
// Confusion, stunning, nausea

void set_confusion(int32_t timeout, bool talk) {
    uint32_t &word = intrinsic_word(prop_confused);
    // The recovery message needs an old word that was set, so curing a hero who is not confused
    // says nothing. Starting confusion has no message here; that is left to the caller.
    if (timeout == 0 && word != 0 && talk)
        msg_you_feel("less %s now.", hero_hallucinating() ? "trippy" : "confused");
    redraw_when_flipped(timeout, word);
    set_timeout_value(word, timeout);
}

void set_stun(int32_t timeout, bool talk) {
    uint32_t &word = intrinsic_word(prop_stunned);
    if (timeout == 0 && word != 0 && talk) {
        msg_you_feel("%s now.", hero_hallucinating() ? "less wobbly" : "a bit steadier");
    } else if (timeout != 0 && word == 0 && talk) {
        // A rider wobbles in the saddle, while a hero on foot gets a verb suited to the current
        // form. This branch needs an old word of zero, so prolonging a stun is silent.
        if (hero.steed)
            msg_you("wobble in the saddle.");
        else
            msg_you("%s...", stagger_verb(current_form(), "stagger"));
    }
    redraw_when_flipped(timeout, word);
    set_timeout_value(word, timeout);
}

// Unlike confusion and stunning, this requests no status redraw, and only the end of the nausea is
// announced.
void set_nausea(int32_t timeout, bool talk) {
    uint32_t &word = intrinsic_word(prop_vomiting);
    if (timeout == 0 && word != 0 && talk) msg_you_feel("much less nauseated now.");
    set_timeout_value(word, timeout);
}

// ---------------------------------------------------------------------------
// Sickness

void set_sickness(int32_t timeout, const char *cause, bool talk, uint8_t kinds) {
    uint32_t &word = intrinsic_word(prop_sick);
    // A positive timeout starts or resets the sickness; anything else is a cure of the given
    // kinds. The immunities below stop only the first case, returning before the word or the
    // recorded cause is touched, so a cure still works on an immune hero.
    if (timeout > 0) {
        const monster_kind *k = current_form();
        if (hero.properties[prop_sickness_resistance].intrinsic) return;
        if (k && (k->mclass == mclass_fungus || k == kind_of(mk_ghoul))) return;
        if (worn_weapon && artifact_resists_type(damage_disease, worn_weapon)) return;
        // Only the turns count: the source bits above them are no timeout.
        uint32_t old_turns = word & timeout_mask;
        // The first sickness is announced even when talk is false. Later ones compare the new
        // count with half the old: with 20 turns left, a new 12 is "even worse" and a new 8 is
        // "much worse".
        if (word == 0)
            msg_you_feel("deathly sick.");
        else if (talk)
            msg_you_feel("%s worse.", static_cast<uint32_t>(timeout) > old_turns / 2 ? "even" : "much");
        set_timeout_value(word, timeout);
        hero.sickness_kinds |= kinds & (sick_food_poisoning | sick_illness);
        request_status_redraw();
    } else if (word != 0 && (hero.sickness_kinds & kinds & (sick_food_poisoning | sick_illness))) {
        // A cure removes only the kinds it names. If the other kind remains, the hero stays sick
        // but gets more time.
        hero.sickness_kinds &= static_cast<uint8_t>(~(kinds & (sick_food_poisoning | sick_illness)));
        if (hero.sickness_kinds & (sick_food_poisoning | sick_illness)) {
            if (talk) msg_you_feel("somewhat better.");
            // The remaining turns are doubled, 8 becoming 16, and clamped at the mask. Masking
            // first keeps the source bits out of the multiplication.
            set_timeout_value(word, static_cast<int64_t>(word & timeout_mask) * 2);
        } else {
            if (talk) show_message("What a relief!");
            // The whole word is cleared, source bits included, where set_timeout_value would have
            // kept them.
            word = 0;
        }
        request_status_redraw();
    }

    // Runs after a partial cure as well as after a new sickness, so the cause is rewritten
    // whenever the hero is still sick, and a null cause blanks it.
    if (word != 0) {
        record_exercise(attr_con, false);
        if (cause) {
            // strncpy writes no terminator when the cause fills the space, so the last byte is set
            // by hand.
            std::strncpy(hero.sickness_cause, cause, sickness_cause_size - 1);
            hero.sickness_cause[sickness_cause_size - 1] = '\0';
        } else {
            hero.sickness_cause[0] = '\0';
        }
    } else {
        hero.sickness_cause[0] = '\0';
    }
}

// ---------------------------------------------------------------------------
// Blindness

void set_blindness(int32_t timeout, bool talk) {
    uint32_t &word = intrinsic_word(prop_blinded);
    uint32_t old_word = word;
    // Sight before and after is worked out while the word still holds its old value. The messages
    // depend on whether sight really changes, since covered eyes can keep the hero blind with the
    // word at 0.
    bool could_see = !hero_blind();
    bool will_see = !blind_with_word(timeout ? 1 : 0);
    if (hero_lies_helpless()) talk = false;

    if (will_see && !could_see) {
        if (talk) {
            if (hero_hallucinating())
                show_message("Far out!  Everything is all cosmic again!");
            else
                msg_you("can see again.");
        }
    } else if (old_word != 0 && timeout == 0 && talk) {
        // The blindness ends, but something else keeps the eyes dark.
        if (eyeless_form())
            odd_feeling_message(nullptr, nullptr);
        else if (eyes_covered())
            momentary_eye_message("itches", "itch");
        else
            vision_moment_message("brighten", hero_hallucinating() ? "sadder" : "normal");
    }

    // Tested apart from the regaining of sight above, because a call may match neither: prolonging
    // a blindness changes nothing visible and prints nothing.
    if (could_see && !will_see) {
        if (talk) {
            if (hero_hallucinating())
                show_message("Oh, bummer!  Everything is dark!  Help!");
            else
                show_message("A cloud of darkness falls upon you.");
        }
        // Done whether or not messages are wanted, and before the new timeout is stored below.
        if (worn_ball) note_ball_chain_background();
    } else if (old_word == 0 && timeout != 0 && talk) {
        // The blindness starts, but the hero already could not see.
        if (eyeless_form())
            odd_feeling_message(nullptr, nullptr);
        else if (eyes_covered())
            momentary_eye_message("twitches", "twitch");
        else
            vision_moment_message("dim", hero_hallucinating() ? "happier" : "normal");
    }

    set_timeout_value(word, timeout);

    // Redrawing follows a real change of sight, not a change of the word. Monsters are redrawn at
    // once only if the hero has a sense that shows them without sight.
    if (could_see != will_see) {
        request_status_redraw();
        vision_recalc_pending = 1;
        if (senses_without_sight()) redisplay_monsters();
    }
}

// ---------------------------------------------------------------------------
// Hallucination

bool set_hallucination(int32_t timeout, bool talk, uint32_t blocker_mask) {
    uint32_t &word = intrinsic_word(prop_hallucination);
    uint32_t &blockers = hero.properties[prop_hallucination_resistance].extrinsic;
    const char *verb = hero_blind() ? "feels" : "looks";
    bool changed;

    // With a mask, the call switches a source of resistance and leaves the hallucination's turns
    // alone. The timeout then serves only as a sign: 0 sets the blocker, so the visions stop
    // showing, and nonzero lifts it. The change is visible only if a hallucination is running.
    if (blocker_mask) {
        changed = word != 0;
        if (timeout == 0)
            blockers |= blocker_mask;
        else
            blockers &= ~blocker_mask;
    } else {
        uint32_t old_word = word;
        // A change shows only if no blocker is present and the word passes between zero and
        // nonzero: 5 turns to 0 counts, 5 to 9 does not.
        changed = blockers == 0 && (old_word != 0) != (timeout != 0);
        set_timeout_value(word, timeout);
        if (!changed && word == 0 && old_word != 0 && talk) {
            // The hallucination ended while something kept it from showing.
            if (eyeless_form())
                odd_feeling_message(nullptr, nullptr);
            else if (hero_blind())
                momentary_eye_message("itches", "itch");
            else
                vision_moment_message("flatten", "normal");
        }
    }

    if (changed) {
        // An engulfed hero sees the engulfer's inside in place of the map, so that view is redrawn
        // and the map's marks are left alone.
        if (hero_engulfed()) {
            show_engulfed_view(0);
        } else {
            redisplay_monsters();
            redisplay_objects();
            redisplay_traps();
        }
        notify_inventory_changed();
        request_status_redraw();
        if (talk) {
            if (timeout)
                show_message("Oh wow!  Everything %s so cosmic!", verb);
            else
                show_message("Everything %s SO boring now.", verb);
        }
    }
    return changed;
}

// ---------------------------------------------------------------------------
// The feeling of an unseen effect, and healing

void odd_feeling_message(object *o, const char *text) {
    // Novices get the general wording even when the caller supplies a text; so does a null text,
    // as the setters above pass.
    if (gflags.novice || !text)
        msg_you("have a %s feeling for a moment, then it passes.", hero_hallucinating() ? "normal" : "strange");
    else
        show_message("%s", text);
    if (o) {
        const object_kind &k = object_kinds[o->kind];
        // The player is asked for a name only if the object was seen and its kind has neither a
        // known name nor one already given. This comes before use_up_one, after which the object
        // may be gone.
        if (o->appearance_seen && !(k.flags & kf_name_known) && !k.user_name) call_object_kind(o);
        use_up_one(o);
    }
}

void heal_hero(int amount, int max_increase, bool cure_sickness, bool cure_blindness) {
    // Healing goes to the polymorphed form's points when there is one, otherwise to the hero's
    // own. The maximum grows only if the healing overshoots it: 18 of 20 healed by 10 with an
    // increase of 2 ends at 22 of 22, while 10 of 20 healed by 5 is just 15 of 20.
    if (amount) {
        bool polymorphed = hero_polymorphed();
        int32_t &hp = polymorphed ? hero.polyform_hp : hero.hp;
        int32_t &hp_max = polymorphed ? hero.polyform_hp_max : hero.hp_max;
        hp += amount;
        if (hp > hp_max) {
            hp_max += max_increase;
            hp = hp_max;
        }
    }
    if (cure_blindness) set_blindness(0, true);
    if (cure_sickness) set_sickness(0, nullptr, true, sick_food_poisoning | sick_illness);
    request_status_redraw();
}
