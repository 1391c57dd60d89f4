// One monster's action: what it perceives of the hero and the hero of it,
// waking, recovering, fleeing and being scared, the few kinds with their own
// behaviour (bribing demon lords, the town watch, mind flayers, shriekers),
// wielding, undirected spells, the move, and the attack on the hero.

#include <cstdlib>

#include "combat/combat.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_turn.h"
#include "monsters/worms.h"
#include "objects/object.h"
#include "objects/object_kinds.h"

namespace {

// Runs one monster's action, from waking to its attack on the hero. The driver enters through
// monster_turn_wrapper, which calls monster_turn and interrupts the hero's occupation when a
// threat newly appears. monster_turn works in a fixed order: early exits for immobile, waiting and
// sleeping monsters, recovery, locating the hero, items and special kinds, wielding, the step,
// then the attack. The stages share state through the monster's record, above all its believed
// hero square, fleeing and strategy. guess_hero_position must run before assess_hero_distance,
// which measures from the believed square and is called again after a step.
bool has_conflict() { return has_property(prop_conflict); }

bool telepathic_kind(const monster_kind *k) {
    return k == kind_of(mk_floating_eye) || k == kind_of(mk_mind_flayer) || k == kind_of(mk_master_mind_flayer);
}

}  // namespace


namespace {

// Either source of stealth is enough, but a block cancels both.
bool hero_stealthy() {
    const hero_property &p = hero.properties[prop_stealth];
    return (p.intrinsic || p.extrinsic) && !p.blocked;
}

bool kind_has_weapon_attack(const monster_kind *k) { return has_attack_type(k, attack_weapon); }

bool kind_has_attacks(const monster_kind *k) {
    for (const attack_spec &a : k->attacks)
        if (a.type || a.damage || a.dice) return true;
    return false;
}

bool covetous(const monster_kind *k) { return kind_has3(k, mf3::covets_any); }

bool hero_in_sanctuary_from(const monster *m) { return in_sanctuary(m, hero.x, hero.y); }

// The sign of the skill is ignored, so 4 and -4 both match; a monster wielding nothing gives
// false.
bool wields_pick(const monster *m) {
    const object *w = m->wielded;
    return w && (w->object_class == weapon_class || w->object_class == tool_class) &&
           std::abs(object_kinds[w->kind].skill) == 4;
}

}  // namespace

// ---------------------------------------------------------------------------
// Perception

bool monster_sees_hero(const monster *m) {
    // The monster's own blindness is not tested here; a caller that cares must check can_see
    // itself, as town_watch_reacts does.
    if (hero_is_invisible() && !kind_has1(m->kind, mf1::sees_invisible)) return false;
    if (hero_under_water() || hero_buried() || m->buried) return false;
    return is_could_see(m->x, m->y);
}

// ---------------------------------------------------------------------------
// Shared rules

void assess_hero_distance(monster *m, bool *in_range, bool *nearby, bool *scared) {
    *in_range = squared_distance(m->x, m->y, m->believed_x, m->believed_y) <= 64;
    *nearby = *in_range && monster_adjacent_to(m, m->believed_x, m->believed_y);
    // The scare test looks at the hero's real square when the monster can perceive it, otherwise
    // at the square where it believes the hero stands.
    int sx = hero.x, sy = hero.y;
    if (!m->can_see || (hero_is_invisible() && !kind_has1(m->kind, mf1::sees_invisible))) {
        sx = m->believed_x;
        sy = m->believed_y;
    }
    *scared = *nearby && (square_scares_monster(sx, sy, m) || (!m->peaceful && hero_in_sanctuary_from(m)));
    // Six times in seven the flight lasts up to 10 turns, otherwise up to 100. Passing true for
    // first leaves an already fleeing monster's timer alone, so repeated calls do not add up.
    if (*scared) make_monster_flee(m, rand_below(7) ? roll_die(10) : roll_die(100), true, true);
}

// Letting go of the hero comes before the test of first, so even a monster already in flight
// releases its hold. A hero whose own form sticks is not released.
void make_monster_flee(monster *m, int turns, bool first, bool message) {
    if (hero.holder == m) {
        if (hero_engulfed()) {
            expel_hero(m, m->kind, true);
        } else if (!hero_form_sticks()) {
            release_held_hero(m);
            msg_you("get released!");
        }
    }
    if (first && m->fleeing) return;
    if (turns == 0) {
        // Zero turns means flight without a time limit. A monster already fleeing that way keeps
        // it, since the next branch skips it rather than giving it a timer.
        m->flee_timer = 0;
    } else if (!m->fleeing || m->flee_timer) {
        // New turns add to those left, capped at 127 to fit the byte: 100 turns on top of 40 give
        // 127, not 140.
        int sum = turns + m->flee_timer;
        if (sum == 1) sum = 2;
        m->flee_timer = static_cast<uint8_t>(sum > 127 ? 127 : sum);
    }
    // The message depends on the old value of fleeing, so the flag is set only afterwards.
    if (!m->fleeing && message && hero_sees_monster(m) && m->paralysis_timer == 0)
        show_message("%s turns to flee!", monster_the_name_cap(m));
    m->fleeing = true;
}

// Waking has to pass several gates in turn: line of sight, ten squares of distance, the hero's
// stealth, and the deep sleep of some kinds. Stealth stops all but ettins, which get past it nine
// times in ten; nymphs, leprechauns and jabberwocks stay asleep 49 times in 50.
int monster_disturbed(monster *m) {
    if (!is_could_see(m->x, m->y)) return 0;
    if (squared_distance(m->x, m->y, hero.x, hero.y) > 100) return 0;
    if (hero_stealthy() && !(monster_is_kind(m, mk_ettin) && rand_below(10))) return 0;
    int c = m->kind->mclass;
    if ((c == mclass_nymph || c == mclass_leprechaun || monster_is_kind(m, mk_jabberwock)) && rand_below(50)) return 0;
    // With aggravation, or for dogs and humans, waking is now certain. Others wake one time in
    // seven, and not while disguised as a map feature or object.
    bool roused = has_property(prop_aggravate_monster) || c == mclass_dog || c == mclass_human ||
                  (!rand_below(7) && m->disguise_type != disguise_map_feature && m->disguise_type != disguise_object);
    if (!roused) return 0;
    m->asleep = false;
    return 1;
}

void monster_regenerate(monster *m, bool digest) {
    // One point returns every 20th turn, or on each call for regenerating kinds, and never beyond
    // the maximum.
    if (m->hit_points < m->max_hit_points && (turn_count % 20 == 0 || kind_has1(m->kind, mf1::regenerates)))
        ++m->hit_points;
    if (m->ability_timer > 0) --m->ability_timer;
    if (digest && m->eating_turns > 0) --m->eating_turns;
}

bool booby_trapped_door_explodes(monster *m) {
    if (gflags.verbose) {
        if (is_in_sight(m->x, m->y)) show_message("KABOOM!!  You see a door explode.");
        else if (gflags.sound) msg_you_hear("a distant explosion.");
    }
    wake_monsters_around(m->x, m->y, 49);
    m->stunned = true;
    m->hit_points -= roll_die(15);
    if (m->hit_points > 0) return false;
    monster_dies_maybe_corpse(m);
    // Hit points are read again because a monster that the death routine leaves with points counts
    // as a survivor.
    return m->hit_points <= 0;
}

void town_watch_reacts(monster *m) {
    if (!m->peaceful || !m->can_see || !monster_sees_hero(m)) return;
    // The square that matters is the one the hero faces, not the one the hero stands on. Past
    // these tests the watch reacts one time in three.
    int fx = hero.x + hero.dx, fy = hero.y + hero.dy;
    if (!on_playable_map(fx, fy) || !inside_town(fx, fy) || rand_below(3)) return;
    int lock_x = 0, lock_y = 0;
    if (hero_picking_lock_at(&lock_x, &lock_y) && on_playable_map(lock_x, lock_y) &&
        level_cell(lock_x, lock_y).terrain == terrain_door &&
        (level_cell(lock_x, lock_y).flags & door_locked)) {
        if (!is_could_see(m->x, m->y)) return;
        show_message("%s yells:", monster_a_name_cap(m));
        // The trapped bit doubles as the mark of a warning given: if clear, the watchman warns and
        // sets it; if set, the guards are angered. The reference makes the change stick in the
        // level's cell.
        uint8_t &flags = level_cell(lock_x, lock_y).flags;
        if (flags & door_trapped) {
            msg_quoted_speech("Halt, thief!  You're under arrest!");
            anger_town_guards(!gflags.sound);
        } else {
            msg_quoted_speech("Hey, stop picking that lock!");
            flags |= door_trapped;
        }
        halt_occupation();
        return;
    }
    int dig_x = 0, dig_y = 0;
    if (digging_in_progress(&dig_x, &dig_y)) town_watch_dig_warning(m, dig_x, dig_y, false);
}

int clear_arrival_strategy(monster *m) {
    m->strategy &= ~strategy_arriving;
    return -1;
}

bool monster_stuck_to_hero(monster *m) {
    if (hero_form_sticks() && hero.holder == m && !hero_engulfed()) {
        show_message("%s cannot escape from you!", monster_the_name_cap(m));
        return true;
    }
    return false;
}

void psychic_blast(monster *flayer) {
    if (hero_sees_monster(flayer)) show_message("%s concentrates.", monster_the_name_cap(flayer));
    // Beyond eight squares the whole blast ends here, so the other monsters are spared as well.
    if (squared_distance(flayer->x, flayer->y, hero.x, hero.y) > 64) {
        msg_you("sense a faint wave of psychic energy.");
        return;
    }
    show_message("A wave of psychic energy pours over you!");
    // A peaceful flayer soothes the hero unless conflict is active and the flayer fails its
    // resistance roll.
    if (flayer->peaceful && (!has_conflict() || monster_resists_damage(flayer, ring_class, 0, false))) {
        show_message("It feels quite soothing.");
    } else {
        bool sensed = sense_monster(flayer);
        bool latent = hero_telepathic();
        // Being sensed makes the hit certain. Latent telepathy gives one chance in two plus the
        // general one in ten on a miss, 55% together; any other mind has just the one in ten.
        if (sensed || (latent && rand_below(2)) || !rand_below(10)) {
            queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
            show_message("It locks on to your %s!", sensed ? "telepathy" : latent ? "latent telepathy" : "mind");
            int damage = roll_die(15);
            // Halving rounds up, so 15 becomes 8 and 1 stays 1.
            if (has_property(prop_half_spell_damage)) damage = (damage + 1) / 2;
            take_damage(damage, "psychic blast", 0);  // killed by a psychic blast
        }
    }
    for (monster *m = fmon; m; m = m->next) {
        if (m == flayer || m->hit_points <= 0) continue;
        // Victims are those whose peacefulness differs from the flayer's; mindless kinds are
        // immune.
        if (m->peaceful == flayer->peaceful || kind_has1(m->kind, mf1::mindless)) continue;
        // A blind telepath is always hit, a sighted one 55% of the time, and others one time in
        // ten.
        if (!((telepathic_kind(m->kind) && (rand_below(2) || m->blind_timer)) || !rand_below(10))) continue;
        if (is_in_sight(m->x, m->y)) show_message("It locks on to %s.", monster_the_name(m));
        int damage = roll_die(15);
        m->hit_points -= damage;
        if (m->hit_points <= 0) monster_killed_by(m, "", damage_eat_brain);
        else m->asleep = false;
    }
}

// ---------------------------------------------------------------------------
// The turn

int monster_turn_wrapper(monster *m) {
    // Position and perception are recorded beforehand because the turn may change both. A long
    // worm counts as spotted when any segment is visible.
    int old_x = m->x, old_y = m->y;
    bool spotted_before = false;
    if (current_occupation) {
        spotted_before = (m->worm_number && worm_tail_length(m) > 0) ? worm_segment_visible(m)
                                                                     : hero_perceives_monster(m);
    }
    int r = monster_turn(m);
    // A nonzero r means the record must not be read, so it is tested before any field of m. Coming
    // from squared distance 100 to 81 interrupts even if the monster was already spotted; going
    // from 64 to 49 in plain view does not.
    if (current_occupation && r == 0 && !hero_confused() && (!m->peaceful || hero_hallucinating()) &&
        m->hit_points > 0 && squared_distance(m->x, m->y, hero.x, hero.y) <= 81 &&
        (!spotted_before || !is_could_see(old_x, old_y) || squared_distance(old_x, old_y, hero.x, hero.y) >= 82) &&
        (hero_sees_monster(m) || (sense_monster(m) && is_could_see(m->x, m->y))) && m->can_move &&
        kind_has_attacks(m->kind) && !square_scares_monster(hero.x, hero.y, m))
        halt_occupation();
    return r;
}

int monster_turn(monster *m) {
    if (m->strategy & strategy_arriving) clear_arrival_strategy(m);
    // Seeing the hero or being hurt ends the wait. This must precede the next test of the same
    // bit, or the monster would lose this action too.
    if ((m->strategy & strategy_wait_for_hero) && (monster_sees_hero(m) || m->hit_points < m->max_hit_points))
        m->strategy &= ~strategy_wait_for_hero;
    nemesis_battle_check(m);
    if (!m->can_move || (m->strategy & (strategy_keep_near_post | strategy_wait_for_hero))) {
        if (hero_hallucinating()) update_square(m->x, m->y);
        if (m->can_move && (m->strategy & strategy_keep_near_post) && !m->asleep &&
            monster_adjacent_to(m, hero.x, hero.y))
            quest_encounter(m);
        return 0;
    }
    // monster_disturbed clears the sleep flag itself, so a monster that wakes carries on with its
    // action at once.
    if (m->asleep && !monster_disturbed(m)) {
        update_square(m->x, m->y);
        return 0;
    }
    rub_out_engraving_at(m->x, m->y, 1);
    if (m->confused && !rand_below(50)) m->confused = false;
    if (m->stunned && !rand_below(10)) m->stunned = false;
    // One time in 40 a fleeing teleporter jumps away, which uses up its action.
    if (m->fleeing && !rand_below(40) && kind_has1(m->kind, mf1::teleports) && !m->arch_villain &&
        !(current_level.level_flags.features & level_no_teleport)) {
        rloc(m, false);
        return 0;
    }
    if (m->kind->sound == sound_shriek && std::abs(m->x - hero.x) <= 1 && std::abs(m->y - hero.y) <= 1)
        monster_reacts_to_attack(m);
    if (monster_is_kind(m, mk_medusa) && is_could_see(m->x, m->y)) monster_reacts_to_attack(m);
    // The reactions above can kill the monster, so this check comes before anything else uses it.
    if (m->hit_points <= 0) return 1;
    // Flight without a running timer ends here, at full hit points and with one chance in 25; a
    // wounded monster keeps fleeing.
    if (m->fleeing && m->flee_timer == 0 && m->hit_points == m->max_hit_points && !rand_below(25))
        m->fleeing = false;
    guess_hero_position(m);
    if (covetous(m->kind)) covetous_tactics(m);

    bool in_range, nearby, scared;
    // Measured after the covetous tactics, since those may have changed where the monster is.
    assess_hero_distance(m, &in_range, &nearby, &scared);

    // Finding and using go in pairs. When a defensive item is found but its use returns 0, the
    // miscellaneous items are not tried this turn.
    if (find_defensive_item(m)) {
        if (use_defensive_item(m)) return 1;
    } else if (find_misc_item(m)) {
        if (use_misc_item(m)) return 1;
    }

    if (m->kind->sound == sound_bribe && nearby && m->peaceful && m->tameness <= 0 && !hero_engulfed()) {
        // The demon addresses the square where it believes the hero is. If that is wrong, it
        // teleports away from a hero in demon form where it may, and otherwise becomes visible and
        // hostile.
        if (m->believed_x != hero.x || m->believed_y != hero.y) {
            const char *who = is_in_sight(m->believed_x, m->believed_y) ? monster_the_name_cap(m) : "It";
            show_message("%s whispers at thin air.", who);
            if (valid_kind_number(hero.polyform_kind) && kind_has2(kind_of(hero.polyform_kind), mf2::demon)) {
                if (!teleport_forbidden_for(m)) rloc(m, false);
            } else {
                m->invisible = m->permanently_invisible = false;
                show_message("%s gets angry!", monster_a_name_cap(m));
                m->peaceful = false;
            }
        } else if (demon_demands_bribe(m)) {
            return 1;
        }
    }

    if (monster_is_kind(m, mk_watchman) || monster_is_kind(m, mk_watch_captain)) {
        town_watch_reacts(m);
    } else if ((monster_is_kind(m, mk_mind_flayer) || monster_is_kind(m, mk_master_mind_flayer)) && !rand_below(20)) {
        psychic_blast(m);
    }

    // Squared distance 8 reaches two squares diagonally, but not three in a straight line.
    if ((!m->peaceful || has_conflict()) && in_range &&
        squared_distance(m->x, m->y, m->believed_x, m->believed_y) <= 8 && kind_has_weapon_attack(m->kind)) {
        // A scared monster holds on to its pick, and a trapped one out of reach keeps a ranged
        // weapon if it has one. Otherwise readying a hand weapon costs the action.
        if (!(scared && wields_pick(m)) && m->weapon_check == weapon_check_any &&
            !(m->trapped && !nearby && choose_ranged_weapon(m))) {
            m->weapon_check = weapon_check_hand;
            if (monster_wields_chosen(m)) return 0;
        }
    }

    // A hostile monster beside the hero with none of these reasons skips the step and goes on to
    // attack, r staying step_stayed.
    bool moves = !nearby || m->fleeing || scared || m->confused || m->stunned || (m->invisible && !rand_below(3)) ||
                 (m->kind->mclass == mclass_leprechaun && hero.gold == 0 && (m->gold || rand_below(2))) ||
                 (kind_has2(m->kind, mf2::wanders) && !rand_below(4)) || (has_conflict() && !m->arch_villain) ||
                 (!m->can_see && !rand_below(4)) || m->peaceful;
    int r = step_stayed;
    if (moves) {
        // Within seven squares and with its ability timer at zero, the monster tries its spell
        // attacks in order and stops at the first that goes off. It still takes its step
        // afterwards.
        if (squared_distance(m->x, m->y, hero.x, hero.y) <= 49 && m->ability_timer == 0) {
            for (const attack_spec &a : m->kind->attacks) {
                if (a.type == attack_magic && (a.damage == damage_mage_spell || a.damage == damage_cleric_spell) &&
                    monster_casts_spell(m, &a, false, false))
                    break;
            }
        }
        r = monster_step(m, 0);
        // The step may have changed the distance, so the attack below needs fresh values.
        assess_hero_distance(m, &in_range, &nearby, &scared);
        switch (r) {
            case step_stayed:
            case step_stayed_no_attack:
                // A vault guard that is dead or has been put at 0,0 is gone from the map, so the
                // caller is told to leave it alone.
                if (m->vault_guard && (m->hit_points <= 0 || (m->x == 0 && m->y == 0))) return 1;
                if (hero_hallucinating()) update_square(m->x, m->y);
                break;
            case step_moved:
                if (m->asleep || !m->can_move) return 0;
                // Having moved normally ends the action. A monster still not adjacent that can
                // attack from afar goes on to the attack, and one that has engulfed the hero
                // attacks directly.
                if (!nearby && (kind_has_ranged_attack(m->kind) || find_offensive_item(m))) break;
                if (hero_engulfed() && hero.holder == m) return monster_attacks_hero(m);
                return 0;
            case step_died: return 1;
            default: break;
        }
    }

    if (!m->peaceful || (has_conflict() && !monster_resists_damage(m, ring_class, 0, false))) {
        if (in_range && kind_has_attacks(m->kind) && hero.hp > 0 && !scared && r != step_stayed_no_attack) {
            if (monster_attacks_hero(m)) return 1;
            if (m->worm_number && worm_tail_length(m) > 0) worm_tail_attacks(m);
        }
    }
    // Sleep and paralysis are tested again because the step or the attack may have brought them
    // on.
    if (!m->asleep && m->can_move && nearby) quest_encounter(m);
    if (in_range && m->kind->sound == sound_cuss && !m->peaceful && is_could_see(m->x, m->y) && !m->invisible &&
        !rand_below(5))
        cuss_hero(m);
    return 0;
}
