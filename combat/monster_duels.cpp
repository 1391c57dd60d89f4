// Monsters fighting monsters: the victim a monster picks under the hero's
// conflict, one monster's attack round against another with its six slots
// (blows, hugs, gazes, explosions, engulfing), the lines the hero sees when
// watching the fight and the noises the hero hears when not, the weapon a
// defender erodes, and putting a monster to sleep with the release of the
// hero it held.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/bytes.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/record_codec.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/erosion.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "objects/grammar.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

// Set by hand_to_hand_slot for a weapon slot only. monster_attacks_monster clears it before and
// after each slot and on an early end of the round, so code called during a blow can tell a weapon
// blow from a bare one.
object *duel_blow_weapon = nullptr;
// Written by hand_to_hand_slot alone; the hug and engulfing slots leave the previous blow's roll
// in it.
int duel_roll = 0;
// Worked out once per call of monster_attacks_monster, so a victim striking back in conflict_fight
// gets a fresh value for its own round.
bool fight_seen = false;
// Both noise values change only when a noise is really reported, so a muted one does not lengthen
// the silence. They are saved with the game through save_fight_noise.
bool last_noise_far = false;
int32_t last_noise_turn = 0;

namespace {

// More than one square apart along either axis.
bool out_of_reach(const monster *a, const monster *d) { return std::abs(a->x - d->x) > 1 || std::abs(a->y - d->y) > 1; }

// Kinds are compared by address, so this holds only for pointers to the shared kind entries, not
// for a copy of one.
bool is_pudding(const monster_kind *k) { return k == kind_of(mk_brown_pudding) || k == kind_of(mk_black_pudding); }

// The hero can watch the fight: both squares in sight and either fighter
// seen or sensed.
bool watches_fight(const monster *a, const monster *d) {
    // Both squares must be in sight, but perceiving one fighter is enough; the other is then
    // marked as unseen by mark_fighters.
    return is_in_sight(a->x, a->y) && is_in_sight(d->x, d->y) &&
           (hero_perceives_monster(a) || hero_perceives_monster(d));
}

// What a watched blow or miss shows first: the unseen markers of fighters
// the hero does not notice, and disguised fighters revealed.
void mark_fighters(monster *a, monster *d) {
    if (!hero_perceives_monster(a)) remember_unseen_monster(a->x, a->y);
    if (!hero_perceives_monster(d)) remember_unseen_monster(d->x, d->y);
    if (d->disguise_type != disguise_none) reveal_mimic(d);
    if (a->disguise_type != disguise_none) reveal_mimic(a);
}

// Both nonzero answers of can_seduce (1 and 2) count here; a cancelled attacker cannot seduce
// whatever the answer.
bool seduces(monster *a, monster *d, const attack_spec *attack) { return can_seduce(a, d, attack) && !a->cancelled; }

// Turns the pose towards the defender and flips the step phase, as every
// slot does.
void pose_for_slot(monster *a, const monster *d) {
    a->step_phase = !a->step_phase;
    // In the same column the old facing is kept, since neither side is nearer the defender.
    if (a->x != d->x) a->facing_right = d->x > a->x;
    if (fight_seen) update_square(a->x, a->y);
}

// A monster the hero had not noticed comes out of hiding to be struck.
void unhide_defender(monster *d) {
    if (!d->hidden) return;
    d->hidden = false;
    update_square(d->x, d->y);
    // The square is redrawn in either case, but the line is kept for a monster the hero sees and
    // was not already sensing by other means.
    if (!hero_sees_monster(d) || sense_monster(d)) return;
    // A nonzero start turn means the hero is asleep, so the sight becomes a dream: a unique
    // monster is named singly, any other kind in the plural.
    if (hero.sleep_start_turn) {
        if (kind_is_unique(d->kind)) msg_you("dream of %s.", monster_a_name(d));
        else msg_you("dream of %s.", plural_of(monster_bare_name(d)));
    } else {
        show_message("Suddenly, you notice %s.", monster_a_name(d));
    }
}

// Returns a format whose one %s takes the attacker's phrase. The tentacle form needs a possessive
// there ("the ...'s tentacles suck"), which monster_hits_monster supplies; a new verb must keep
// exactly one %s.
const char *blow_verb(const monster *a, const attack_spec *attack) {
    switch (attack->type) {
        case attack_bite: return "%s bites";
        case attack_butt: return "%s butts";
        case attack_touch: return "%s touches";
        case attack_sting: return "%s stings";
        // A hug by the monster that is already holding the hero reads as a plain hit on the other
        // monster.
        case attack_hug: return hero.holder == a ? "%s hits" : "%s squeezes";
        case attack_tentacle: return "%s tentacles suck";
        default: return "%s hits";
    }
}

// The "%s <verb>" part of a line: the attacker's phrase put into the fixed verb format.
const char *verb_phrase(char *buffer, size_t size, const char *verb_format, const char *attacker) {
    std::snprintf(buffer, size, verb_format, attacker);
    return buffer;
}

// The slot actions of a round: the result bits of the slot, with *attempt
// cleared for a slot that did not attack and *round_over set when the whole
// round ends (with 0) here.
struct slot_state {
    // Carried through all slots of the round, so a slot that adjusts it for itself must put it
    // back.
    int to_hit;
    bool attempt;
    bool round_over;
};

// Resolves a slot that needs contact: ready the weapon, check reach, roll, then strike. A return
// of 0 with attempt still set lets the defender's passive answer run, whereas round_over stops the
// whole round.
int hand_to_hand_slot(monster *a, monster *d, const attack_spec *attack, int slot, slot_state &s) {
    int bonus = 0;
    if (attack->type == attack_weapon) {
        if (a->weapon_check == 1 || !a->wielded) {
            a->weapon_check = 3;
            // Taking a weapon in hand uses up the round, so no later slot is tried; when nothing
            // was wielded the blow goes on with what the monster has.
            if (monster_wields_chosen(a)) {
                s.round_over = true;
                return 0;
            }
        }
        drop_weapon_if_unholdable(a, false);
        // Read only after the unholdable weapon has been dropped, so the blow never uses a weapon
        // that has just left the hand.
        duel_blow_weapon = a->wielded;
        if (duel_blow_weapon) {
            if (fight_seen) monster_swings_at_monster(a, d, duel_blow_weapon);
            bonus = weapon_hit_value(duel_blow_weapon, d);
        }
    }
    // Tested for every contact slot and not just once, because an earlier slot may have changed
    // where the fighters stand.
    if (out_of_reach(a, d)) {
        s.round_over = true;
        return 0;
    }
    // An armed monster keeps its bare body off a petrifying skin.
    if (attack->type != attack_weapon && !a->confused && !has_property(prop_conflict) && a->wielded &&
        is_petrifying_kind(d->kind))
        return 0;
    s.to_hit += bonus;
    // The die grows with the slot, so later attacks land less often. With to_hit 11, slot 0 rolls
    // 1..20 and hits on 1..10; slot 2 rolls 1..22 and still needs 1..10.
    duel_roll = roll_die(20 + slot);
    bool hit = duel_roll < s.to_hit;
    // The bonus belongs to this weapon alone and must not help the following slots.
    s.to_hit -= bonus;
    if (!hit) {
        monster_misses_monster(a, d, attack);
        return 0;
    }
    int result = monster_hits_monster(a, d, attack);
    object *w = duel_blow_weapon;
    // Only a weapon slot leaves a weapon here, so bare blows never divide a pudding. Requiring
    // more than 1 hit point also rules out a defender this blow has killed.
    if (is_pudding(d->kind) && w && kind_material(w->kind) == mat_iron && d->hit_points > 1 && !d->cancelled) {
        if (clone_monster(d, 0, 0) && fight_seen) {
            char defender[monster_phrase_size];
            std::snprintf(defender, sizeof defender, "%s", monster_the_name_cap(d));
            show_message("%s divides as %s hits it!", defender, monster_the_name(a));
        }
    }
    return result;
}

int slot_action(monster *a, monster *d, const attack_spec *attack, int slot, const int *results, slot_state &s) {
    switch (attack->type) {
        case attack_weapon:
        case attack_claw:
        case attack_kick:
        case attack_bite:
        case attack_sting:
        case attack_touch:
        case attack_butt:
        case attack_tentacle: return hand_to_hand_slot(a, d, attack, slot, s);
        case attack_hug:
            // A hug lands without a roll, but only when the two slots before it gave exactly 1: a
            // hit with neither fighter dead. Testing slot >= 2 first keeps the indexes inside
            // results.
            if (slot >= 2 && results[slot - 1] == 1 && results[slot - 2] == 1) return monster_hits_monster(a, d, attack);
            return 0;
        // The hit bit is dropped because a gaze touches nothing: it neither wakes the defender nor
        // counts as a hit for the round, while the death bits pass through.
        case attack_gaze: return monster_gazes_at_monster(a, d, attack) & ~1;
        case attack_explode: {
            int result = monster_explodes_at_monster(a, d, attack);
            // An explosion that did nothing, as from a cancelled attacker, is no attempt and draws
            // no passive answer. Any other result gets the hit bit added.
            if (result == 0) s.attempt = false;
            return result ? result | 1 : 0;
        }
        case attack_engulf:
            // The hero's steed cannot be swallowed, and an attacker with the hero inside it has no
            // room for another victim.
            if (d == hero.steed || (hero.holder == a && hero_engulfed())) return 0;
            if (roll_die(20 + slot) < s.to_hit) return monster_engulfs_monster(a, d, attack);
            monster_misses_monster(a, d, attack);
            return 0;
        // Passive and unhandled attack types do nothing on the attacker's turn, and clearing
        // attempt keeps the defender from answering them.
        default: s.attempt = false; return 0;
    }
}

bool helpless(const monster *m) { return !m->can_move || m->asleep; }

// The hero's form holds on to this monster, and it cannot get away to fight.
bool held_fast_by_hero(const monster *m) {
    // hero.holder serves for both directions of a hold; it is the hero's form being one that holds
    // on which tells that the monster is the captive.
    if (hero.holder != m || hero_engulfed() || !holds_on_to_target(hero_monster.kind)) return false;
    show_message("%s cannot escape from you!", monster_the_name_cap(m));
    return true;
}

}  // namespace

const char *monster_name_or_self(char *buffer, size_t size, const monster *defender, const monster *attacker) {
    // Indexed by pronoun_class, so the order must match its values for male, female and neuter.
    static const char *const selves[] = {"himself", "herself", "itself"};
    if (defender == attacker) std::snprintf(buffer, size, "%s", selves[pronoun_class(defender)]);
    else std::snprintf(buffer, size, "%s", monster_the_name(defender));
    return buffer;
}

void fight_noises(const monster *a, const attack_spec *attack) {
    if (!gflags.sound) return;
    // A squared distance of 15 is the limit: 3 across and 2 down gives 13, near; 4 straight across
    // gives 16, far.
    bool far = squared_distance(a->x, a->y, hero.x, hero.y) > 15;
    // A noise heard on turn 100 mutes others of the same distance class up to turn 110, and turn
    // 111 is heard again. A change between near and far is reported at once.
    if (far == last_noise_far && turn_count - last_noise_turn < 11) return;
    last_noise_far = far;
    last_noise_turn = static_cast<int32_t>(turn_count);
    msg_you_hear("%s%s.", attack->type == attack_explode ? "an explosion" : "some noises", far ? " in the distance" : "");
}

int monster_hits_monster(monster *a, monster *d, const attack_spec *attack) {
    if (fight_seen) {
        mark_fighters(a, d);
        char attacker[monster_phrase_size], defender[monster_phrase_size], verb[monster_phrase_size + 32];
        // Copied into a local buffer, so that later naming calls cannot change the phrase before
        // it is printed.
        std::snprintf(attacker, sizeof attacker, "%s", monster_the_name_cap(a));
        int compat = can_seduce(a, d, attack);
        if (compat && !a->cancelled) {
            std::snprintf(defender, sizeof defender, "%s", monster_the_name(d));
            std::snprintf(verb, sizeof verb, "%s %s", attacker, d->can_see ? "smiles at" : "talks to");
            show_message("%s %s %s.", verb, defender, compat == 2 ? "engagingly" : "seductively");
        } else {
            queue_map_effect(d->x, d->y, 0);
            const char *who = attack->type == attack_tentacle ? monster_possessive_cap(a) : attacker;
            verb_phrase(verb, sizeof verb, blow_verb(a, attack), who);
            show_message("%s %s.", verb, monster_name_or_self(defender, sizeof defender, d, a));
        }
    } else {
        fight_noises(a, attack);
    }
    // The effect is applied whether or not the hero watched; everything above only chooses what is
    // shown or heard.
    return monster_hit_effect_on_monster(a, d, attack);
}

void monster_misses_monster(monster *a, monster *d, const attack_spec *attack) {
    if (!fight_seen) {
        fight_noises(a, attack);
        return;
    }
    mark_fighters(a, d);
    char attacker[monster_phrase_size], defender[monster_phrase_size], verb[monster_phrase_size + 40];
    std::snprintf(attacker, sizeof attacker, "%s", monster_the_name_cap(a));
    verb_phrase(verb, sizeof verb, seduces(a, d, attack) ? "%s pretends to be friendly to" : "%s misses", attacker);
    show_message("%s %s.", verb, monster_name_or_self(defender, sizeof defender, d, a));
}

void monster_swings_at_monster(monster *a, monster *d, object *weapon) {
    if (!gflags.verbose || hero_blind() || !weapon) return;
    // The swing is left out when the hero could not make out the attacker, even though the fight
    // as a whole counts as watched.
    if ((a->invisible && !hero_sees_invisible()) || a->hidden || a->buried || hero_buried()) return;
    char attacker[monster_phrase_size];
    std::snprintf(attacker, sizeof attacker, "%s", monster_the_name_cap(a));
    bool pierces = kind_direction(weapon->kind) == blow_pierce;
    show_message("%s %s %s %s at %s.", attacker, pierces ? "thrusts" : "swings", pronoun_possessive(a),
                 name_as_single(weapon, object_short_name), monster_the_name(d));
}

void defender_erodes_weapon(monster *a, monster *d, object *weapon) {
    if (!a || !d || !weapon || d->cancelled) return;
    // Corrosion wins when the defender's kind has both damage types, so one blow wears only one of
    // the two erosion counters.
    bool corrodes = has_damage_type(d->kind, damage_corrode);
    if (!corrodes && !has_damage_type(d->kind, damage_rust)) return;
    int material = kind_material(weapon->kind);
    bool erodible = corrodes ? material == mat_iron || material == mat_copper : material == mat_iron;
    // A reference to the chosen counter, so the increment at the end changes the weapon itself.
    uint8_t &level = corrodes ? weapon->erosion2 : weapon->erosion;
    if (!erodible || level >= max_erosion) return;
    bool seen = is_in_sight(d->x, d->y);
    // Grease and proofing always protect, a blessing two times in three. Grease then wears off
    // half the time, whether or not the hero sees it.
    if (weapon->greased || weapon->erodeproof || (weapon->blessed && rand_below(3) < 2)) {
        if (seen && gflags.verbose) show_message("%s weapon is not affected.", monster_possessive_cap(a));
        if (weapon->greased && rand_below(2) == 0) weapon->greased = false;
        return;
    }
    if (seen) {
        char owner[monster_phrase_size];
        std::snprintf(owner, sizeof owner, "%s", monster_possessive_cap(a));
        // Printed before the level is raised, so "further" appears only if the weapon was already
        // worn.
        show_message("%s %s %s%s!", owner, object_short_name(weapon),
                     verb_for_object(weapon, corrodes ? "corrode" : "rust"), level ? " further" : "");
    }
    ++level;
}

bool kind_is_attackless(const monster_kind *kind) {
    for (const attack_spec &a : kind->attacks)
        if (a.type != attack_passive) return false;
    return true;
}

int monster_gazes_at_monster(monster *a, monster *d, const attack_spec *attack) {
    char attacker[monster_phrase_size], verb[monster_phrase_size + 16];
    std::snprintf(attacker, sizeof attacker, "%s", monster_the_name_cap(a));
    if (fight_seen) {
        verb_phrase(verb, sizeof verb, "%s gazes at", attacker);
        show_message("%s %s...", verb, monster_the_name(d));
    }
    // The gaze must be met by sight: an invisible gazer does nothing to a defender that cannot see
    // invisible things.
    bool unseen_gaze = a->invisible && !kind_has1(d->kind, mf1::sees_invisible);
    if (a->cancelled || !a->can_see || unseen_gaze || !d->can_see || d->asleep) {
        if (fight_seen) show_message("but nothing happens.");
        return 0;
    }
    // Passing nullptr only asks about reflection; the calls with a format print the line. A
    // reflected gaze then goes back to the attacker, who escapes by reflecting it too or by being
    // unable to see an invisible defender.
    if (a->kind == kind_of(mk_medusa) && monster_has_reflection(d, nullptr)) {
        if (hero_sees_monster(d)) monster_has_reflection(d, "The gaze is reflected away by %s %s.");
        bool medusa_seen = hero_sees_monster(a);
        if (monster_has_reflection(a, nullptr)) {
            if (medusa_seen) monster_has_reflection(a, "The gaze is reflected away by %s %s.");
            return 0;
        }
        if (d->invisible && !kind_has1(a->kind, mf1::sees_invisible)) {
            if (medusa_seen)
                show_message("%s doesn't seem to notice that %s gaze was reflected.", attacker, pronoun_possessive(a));
            return 0;
        }
        if (medusa_seen) show_message("%s is turned to stone!", attacker);
        monster_turns_to_statue(a);
        // The attacker may still have hit points after the petrification, so its death is reported
        // only when they are really gone.
        return a->hit_points <= 0 ? 4 : 0;
    }
    return monster_hit_effect_on_monster(a, d, attack);
}

int monster_engulfs_monster(monster *a, monster *d, const attack_spec *attack) {
    // Defenders of huge size or larger are not swallowed, and the slot ends without a message.
    if (d->kind->size >= size_huge) return 0;
    if (fight_seen) {
        char attacker[monster_phrase_size], verb[monster_phrase_size + 16];
        std::snprintf(attacker, sizeof attacker, "%s", monster_the_name_cap(a));
        verb_phrase(verb, sizeof verb, "%s swallows", attacker);
        show_message("%s %s.", verb, monster_the_name(d));
    }
    // Lights the defender carries go out on being swallowed, and this function does not relight
    // them if it is let out alive.
    for (object *o = d->minvent; o; o = o->next)
        if (o->lit) extinguish_light_source(o);
    // Both squares are remembered because the attacker moves onto the defender's square while the
    // blow works, and may have to be sent back.
    int ax = a->x, ay = a->y, dx = d->x, dy = d->y;
    remove_monster_at(ax, ay);
    put_monster_at(a, dx, dy);
    update_square(ax, ay);
    update_square(dx, dy);
    int result = monster_hit_effect_on_monster(a, d, attack);
    bool attacker_dead = a->hit_points <= 0, defender_dead = d->hit_points <= 0;
    if (attacker_dead && defender_dead) {
        // nothing stands on either square now
    } else if (defender_dead) {
        // The surviving attacker stays on the defender's square and is entered on the map again
        // after the death there.
        put_monster_at(a, dx, dy);
    } else if (attacker_dead) {
        put_monster_at(d, dx, dy);
    } else {
        if (is_in_sight(dx, dy)) show_message("%s is regurgitated!", monster_the_name_cap(d));
        // The defender's square holds the attacker, so it must be cleared before both return to
        // where they began.
        remove_monster_at(dx, dy);
        put_monster_at(a, ax, ay);
        put_monster_at(d, dx, dy);
        update_square(ax, ay);
    }
    update_square(dx, dy);
    return result;
}

int monster_explodes_at_monster(monster *a, monster *d, const attack_spec *attack) {
    if (a->cancelled) return 0;
    if (is_in_sight(a->x, a->y)) show_message("%s explodes!", monster_the_name_cap(a));
    else fight_noises(a, attack);
    // Read before the blow, since the attacker is expected to be dead by the time the farewell
    // line is chosen.
    bool tame = a->tameness > 0;
    int result = monster_hit_effect_on_monster(a, d, attack);
    // The exploding monster dies unless the blow's effect already killed it; this keeps it from
    // dying twice. If it outlives monster_dies, the result goes back without the attacker-died
    // bit.
    if (a->hit_points > 0 && !(result & 4)) {
        monster_dies(a);
        if (a->hit_points > 0) return result;
        result |= 4;
    }
    if (tame) msg_you("have a %s feeling for a moment, then it passes.", "melancholy");
    return result;
}

// Runs one round and returns the result bits: 2 or 4 as soon as a fighter dies, else 1 if some
// slot hit, or 0. It does nothing when either fighter is absent or the attacker is asleep or
// cannot move.
int monster_attacks_monster(monster *a, monster *d) {
    if (!a || !d || !a->can_move || a->asleep) return 0;
    // A grid bug cannot attack diagonally, which is when both coordinates differ.
    if (a->kind == kind_of(mk_grid_bug) && a->x != d->x && a->y != d->y) return 0;

    // A defender of armour class 6 against a level 5 attacker gives 11; were it asleep the number
    // would be 15, and it would be woken.
    slot_state s{mon_armor_class(d) + a->level, true, false};
    if (d->confused || !d->can_move || d->asleep) {
        s.to_hit += 4;
        d->asleep = false;
    }
    unhide_defender(d);
    if (kind_has2(a->kind, mf2::elf) && kind_has2(d->kind, mf2::orc)) ++s.to_hit;

    // Worked out after unhide_defender, so a defender just driven out of hiding is judged as it
    // now appears.
    fight_seen = watches_fight(a, d);
    a->last_move_turn = static_cast<int32_t>(turn_count);

    int results[kind_attack_count] = {};
    bool any_hit = false;
    for (int i = 0; i < kind_attack_count; ++i) {
        results[i] = 0;
        attack_spec scratch;
        // The returned attack may lie in scratch, so it is valid only for this pass of the loop.
        const attack_spec *attack = effective_attack(a->kind, i, results, &scratch);
        duel_blow_weapon = nullptr;
        s.attempt = true;
        pose_for_slot(a, d);
        int r = slot_action(a, d, attack, i, results, s);
        if (s.round_over) {
            duel_blow_weapon = nullptr;
            return 0;
        }
        // The passive answer gets the hit and defender-died bits and its return replaces r, so an
        // attacker killed by it shows up as bit 4 below. A dead attacker is not answered.
        if (s.attempt && !(r & 4) && a->hit_points > 0) r = monster_passive_response(a, d, r & 1, r & 2);
        results[i] = r;
        duel_blow_weapon = nullptr;
        // Stops at once, because no later slot may touch a dead defender.
        if (r & 2) return r;
        if (r & 1) {
            any_hit = true;
            d->asleep = false;
        }
        // A passive answer can also freeze the attacker or put it to sleep, which costs it the
        // remaining slots.
        if ((r & 4) || a->hit_points <= 0 || helpless(a)) return r;
    }
    return any_hit ? 1 : 0;
}

// Returns 1 when the monster died or hit its victim, else 0. Only the first living monster found
// next to it is fought, and resisting the conflict as if it came from a ring prevents the fight.
int conflict_fight(monster *m) {
    if (monster_resists_damage(m, ring_class, 0, false)) return 0;
    if (held_fast_by_hero(m)) return 0;
    bool engulfs_hero = hero.holder == m && hero_engulfed();
    monster *next = nullptr;
    for (monster *victim = fmon; victim; victim = next) {
        next = victim->next;
        if (next == m) next = m->next;
        if (victim == m || victim->hit_points <= 0 || !monster_adjacent_to(m, victim->x, victim->y)) continue;
        // A monster holding the hero without having swallowed them must let go before it can
        // fight: three times in four it keeps its grip and the call ends there.
        if (hero.holder == m && !engulfs_hero) {
            if (rand_below(4) != 0) return 0;
            show_message("%s releases you!", monster_the_name_cap(m));
            release_held_hero(m);
        }
        // Shared hit-location state is set for this victim before the blow, and not_on_head is
        // cleared again before the reply.
        beam_hit_position = {static_cast<int8_t>(victim->x), static_cast<int8_t>(victim->y)};
        not_on_head = false;
        int result = monster_attacks_monster(m, victim);
        if (result & 4) return 1;
        if (engulfs_hero) return 0;
        // A victim that was hit and lived strikes back three times in four, paying 12 movement: 18
        // leaves 6, while 9 is too little. The outcome of its reply does not alter the return
        // value.
        if ((result & 1) && !(result & 2) && rand_below(4) != 0 && victim->movement >= 12) {
            victim->movement = static_cast<int16_t>(victim->movement - 12);
            not_on_head = false;
            monster_attacks_monster(victim, m);
        }
        return (result & 1) ? 1 : 0;
    }
    return 0;
}

bool sleep_monster_for(monster *m, int turns, int how) {
    // Built-in resistance is tested first, so the resistance roll for the class is made only when
    // there is none; a negative how skips that roll.
    bool resists = ((m->resistances | m->kind->resistances) & mres::sleep) ||
                   (how >= 0 && monster_resists_damage(m, how, 0, false));
    if (resists) {
        shield_effect_at(m->x, m->y);
        return false;
    }
    // A monster already unable to move keeps its present timer, and the caller is told that no
    // sleep was caused.
    if (!m->can_move) return false;
    int frozen = turns + m->paralysis_timer;
    if (frozen > 0) {
        m->can_move = false;
        // The cap keeps the sum in range: 100 turns with 40 still running gives 127, not 140.
        m->paralysis_timer = static_cast<uint8_t>(std::min(frozen, 127));
    } else {
        m->asleep = true;
    }
    m->step_phase = !m->step_phase;
    update_square(m->x, m->y);
    return true;
}

void release_hero_if_holder_asleep(monster *m) {
    // If the hero's own form does the holding, the monster falling asleep changes nothing; a
    // swallowed hero is not released here either.
    if ((m->asleep || !m->can_move) && hero.holder == m && !holds_on_to_target(hero_monster.kind) &&
        !hero_engulfed()) {
        show_message("%s grip relaxes.", monster_possessive_cap(m));
        release_held_hero(m);
    }
}

// The field order and widths must match restore_fight_noise: the distance class, then the turn.
void save_fight_noise(byte_writer &out) {
    field_writer io{out};
    io.u8(last_noise_far ? 1 : 0);
    io.u32(static_cast<uint32_t>(last_noise_turn));
}

bool restore_fight_noise(byte_reader &in, std::string *error) {
    uint8_t far = 0;
    uint32_t turn = 0;
    field_reader io{in};
    io.u8(far);
    io.u32(turn);
    if (!io.ok) return set_codec_error(error, "fight noise: cut short");
    in = io.r;
    if (far > 1) return set_codec_error(error, "fight noise: distance class %u", far);
    // Both values are set only after everything has been read and checked, so a failed restore
    // leaves them as they were.
    last_noise_far = far != 0;
    last_noise_turn = static_cast<int32_t>(turn);
    return true;
}

void reset_fight_noise() {
    last_noise_far = false;
    last_noise_turn = 0;
}
