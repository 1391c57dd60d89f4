// Prayer: weighing the hero's chances (luck, standing, the god's anger, the
// prayer timeout and the worst trouble), the pray command with its three
// helpless turns, and what the god does when they end.

#include "core/attributes.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "core/encumbrance.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/gods.h"
#include "magic/magic.h"
#include "monsters/monster.h"

// Judges a prayer when it is made and settles it once the helpless turns are over. pray_command
// has prayer_prospects fill prayer_state with the god's alignment, the worst trouble and an
// outcome, then sets prayer_outcome to run at the end of the wait. The shared record carries the
// verdict across those turns, so it must not be overwritten in between. prayer_prospects can also
// be asked without praying; it then shows no message but still writes the record.
prayer_record prayer_state;

void reset_prayer_state() { prayer_state = prayer_record{0, trouble_none, prayer_too_soon}; }

namespace {

bool in_gehennom() { return in_hellish_dungeon(hero.level); }

// The hero's standing with the god prayed to: the record, negated before
// the opposite god, halved before a god of another kind.
int32_t standing_with(int alignment) {
    if (hero.alignment_type == alignment) return hero.alignment_record;
    // A hero of type 0 has no opposite god, so he always falls through to the halving. That
    // division drops towards zero: a record of -5 gives -2, but -1 gives 0 and no longer counts as
    // bad standing.
    if (hero.alignment_type != 0 && hero.alignment_type == -alignment) return -hero.alignment_record;
    return hero.alignment_record / 2;
}

bool too_soon(int trouble) {
    // The worse the trouble, the longer a timeout is forgiven. A timeout of 150 passes with a
    // positive trouble but is too soon with a negative one or with none.
    if (trouble > 0) return hero.prayer_timeout > 200;
    if (trouble < 0) return hero.prayer_timeout > 100;
    return hero.prayer_timeout > 0;
}

// The penalty of a prayer made too soon: a longer wait, less luck, an angrier god.
void common_penalty() {
    hero.prayer_timeout += random_log_scale(250);
    adjust_luck(-3);
    offend_god(hero.alignment_type);
}

// An undead hero calling on a god who will not suffer it.
void smite_undead_hero(int alignment) {
    god_voice_says(alignment, alignment == 1 ? "Vile creature, thou durst call upon me?"
                                             : "Walk no more, perversion of nature!");
    queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
    msg_you_feel("like you are falling apart.");
    revert_to_own_form();
    take_damage(roll_die(20), "residual undead turning effect", 0);
    record_exercise(attr_con, false);
}

}  // namespace

bool prayer_prospects(bool praying) {
    bool altar = hero_on_altar();
    prayer_state.alignment =
        static_cast<int8_t>(altar ? altar_alignment_at(hero.x, hero.y) : hero.alignment_type);
    int alignment = prayer_state.alignment;
    prayer_state.trouble = worst_trouble();

    if (kind_has2(hero_form(), mf2::demon) && alignment != -1) {
        if (praying)
            msg_the("very idea of praying to a %s god is repugnant to you.", alignment ? "lawful" : "neutral");
        return false;
    }
    if (praying) msg_you("begin praying to %s.", god_name_of(alignment));

    if (too_soon(prayer_state.trouble))
        prayer_state.outcome = prayer_too_soon;
    else if (hero_luck() < 0 || hero.god_anger || standing_with(alignment) < 0)
        prayer_state.outcome = prayer_naughty;
    else if (altar && alignment != hero.alignment_type)
        prayer_state.outcome = prayer_cross_altar;
    else
        prayer_state.outcome = prayer_good;

    // This overrides whatever outcome was chosen above, even a good one. The neutral case rolls
    // afresh on each call, so two calls in the same situation can differ.
    if (kind_has2(hero_form(), mf2::undead) && !in_gehennom() &&
        (alignment == 1 || (alignment == 0 && rand_below(10) == 0)))
        prayer_state.outcome = prayer_smitten;

    // A real prayer goes ahead whatever its outcome, since prayer_outcome reads that from the
    // record; a mere enquiry wants to know whether it would succeed.
    if (praying) return true;
    return prayer_state.outcome == prayer_good && !in_gehennom();
}

int pray_command() {
    if (gflags.prayconfirm && ask_choice("Are you sure you want to pray?", "yn", 'n') == 'n') return 0;
    hero.conduct[conduct_religious]++;
    gflags.sound = true;
    if (!prayer_prospects(true)) return 0;

    if (gflags.debug_mode && prayer_state.outcome >= prayer_too_soon &&
        ask_choice("Force the gods to be pleased?", "yn", 'n') == 'y') {
        hero.prayer_timeout = 0;
        if (hero.luck < 0) hero.luck = 0;
        if (hero.alignment_record <= 0) hero.alignment_record = 1;
        hero.god_anger = 0;
        if (prayer_state.outcome < prayer_cross_altar) prayer_state.outcome = prayer_good;
    }

    set_multi_count(-3);
    wake_message = "You finish your prayer.";
    after_helpless_action = prayer_outcome;

    if (prayer_state.outcome == prayer_good && !in_gehennom()) {
        if (!hero_blind()) msg_you("are surrounded by a shimmering light.");
        hero.state_bits |= state_invulnerable;
    }
    return 1;
}

void prayer_outcome() {
    int alignment = prayer_state.alignment;
    // The protection ends before any branch below, so no early return can leave the hero
    // invulnerable.
    hero.state_bits &= static_cast<uint8_t>(~state_invulnerable);

    if (prayer_state.outcome == prayer_smitten) {
        smite_undead_hero(alignment);
        return;
    }
    if (in_gehennom()) {
        show_message("Since you are in Gehennom, %s won't help you.", god_name_of(alignment));
        if (hero.alignment_record <= 0 || luck_adjusted_random(hero.alignment_record))
            god_punishes(hero.alignment_type);
        return;
    }
    // On another god's altar the outcome can still be too soon or naughty, because those tests
    // come first in prayer_prospects; hence the separate check here.
    bool cross_altar = hero_on_altar() && alignment != hero.alignment_type;
    switch (prayer_state.outcome) {
        case prayer_too_soon:
            if (cross_altar) altar_water_change(false);
            common_penalty();
            break;
        case prayer_naughty:
            if (cross_altar) altar_water_change(false);
            god_punishes(hero.alignment_type);
            break;
        case prayer_cross_altar:
            // If the altar changed the water, the prayer costs the same as one made too soon; only
            // otherwise does the altar's god reward it.
            if (altar_water_change(false)) common_penalty();
            else god_rewards(alignment);
            break;
        default:
            if (hero_on_altar()) altar_water_change(true);
            god_rewards(alignment);
            break;
    }
}
