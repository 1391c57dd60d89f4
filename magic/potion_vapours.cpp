// Potions that break: the vapour the hero breathes, and a thrown, fired or
// dropped potion shattering on the hero or a monster with its effect there.

#include "core/attributes.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/encumbrance.h"
#include "dungeon/level.h"
#include "objects/worn_items.h"
#include "display/monster_names.h"
#include "display/object_naming.h"
#include "display/vision.h"
#include "magic/beam_effects.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"

namespace {

bool form_breathless() { return kind_has1(hero_form(), mf1::breathless); }
bool form_eyeless() { return kind_has1(hero_form(), mf1::no_eyes); }
// Starting at a random attribute and going round, the first below its
// maximum (every one when all) rises by one.
void raise_lowered_attributes(bool all) {
    // The random start keeps the first attributes from being favoured, and the modulo wraps past
    // the last one, so the loop visits each attribute exactly once.
    int start = rand_below(attribute_count);
    for (int i = 0; i < attribute_count; ++i) {
        int a = (start + i) % attribute_count;
        if (hero.attributes.attr_current[a] < hero.attributes.attr_max[a]) {
            ++hero.attributes.attr_current[a];
            gflags.status_redraw = true;
            // Without all, the first attribute raised ends the search; with it, the loop carries
            // on and each lowered attribute gains one point.
            if (!all) return;
        }
    }
}

// A whiff that holds the hero helpless for 1d5 turns.
void hold_hero_briefly() {
    // The count is stored negated, so a roll of 3 sets -3. Clearing wake_message drops any text
    // left by an earlier cause.
    set_multi_count(-roll_die(5));
    wake_message = nullptr;
    record_exercise(attr_dex, false);
}

// "shrieks" for the kinds that make sounds, "writhes" for the silent.
const char *pain_verb(const monster *m) { return m->kind->sound == sound_silent ? "writhes" : "shrieks"; }

void heal_monster_fully(monster *m) {
    // A monster already at full health gets no message.
    if (m->hit_points >= m->max_hit_points) return;
    m->hit_points = m->max_hit_points;
    if (hero_sees_monster(m)) show_message("%s looks sound and hale again.", monster_the_name_cap(m));
}

// Halves the maximum and the hit points, each when a resistance roll fails.
void monster_falls_ill(monster *m) {
    // The lower limits keep illness from killing: a maximum of 4 halves to 2 and 3 hit points
    // halve to 1, while smaller values are left alone. The two rolls are separate, so either value
    // may be halved without the other.
    if (m->max_hit_points > 3 && !monster_resists_damage(m, potion_class, 0, false)) m->max_hit_points /= 2;
    if (m->hit_points > 2 && !monster_resists_damage(m, potion_class, 0, false)) m->hit_points /= 2;
    // Needed when only the maximum was halved: with 18 of 20 hit points, the maximum drops to 10
    // and the hit points must follow.
    if (m->hit_points > m->max_hit_points) m->hit_points = m->max_hit_points;
    if (hero_sees_monster(m)) show_message("%s looks rather ill.", monster_the_name_cap(m));
}

// Damage that may kill: by the hero's hand, or by no one.
void hurt_monster(monster *m, int damage, bool by_hero) {
    // The monster may be dead on return, so a caller that goes on to use it must check its hit
    // points first.
    m->hit_points -= damage;
    if (m->hit_points > 0) return;
    if (by_hero) hero_kills_monster(m);
    else monster_killed_by(m, "", damage_acid);
}

// The effect of the potion on the monster it broke on; *wake is cleared by
// the kinds that leave it asleep and calm.
void potion_acts_on_monster(monster *m, object *potion, bool by_hero, bool *wake) {
    int sign = blessing_sign(potion);
    const monster_kind *k = m->kind;
    switch (potion->kind) {
    case kind_potion_confusion:
    case kind_potion_booze:
        if (!monster_resists_damage(m, potion_class, 0, false)) m->confused = true;
        break;
    case kind_potion_blindness:
        if (kind_has1(k, mf1::no_eyes)) break;
        {
            // Resistance only shortens the blindness. 64 to 95 turns are added to what is left,
            // and up to 31 more if the roll fails. The sum is kept in an int and capped at 127
            // before narrowing: 50 left plus 84 makes 134, stored as 127.
            int turns = m->blind_timer + 64 + rand_below(32);
            if (!monster_resists_damage(m, potion_class, 0, false)) turns += rand_below(32);
            m->blind_timer = static_cast<uint8_t>(turns > 127 ? 127 : turns);
            m->can_see = false;
        }
        break;
    case kind_potion_paralysis:
        // A monster that already can't move keeps its present timer; a second potion neither
        // extends nor restarts it.
        if (m->can_move) {
            m->can_move = false;
            m->paralysis_timer = static_cast<uint8_t>(roll_die(25));
        }
        break;
    case kind_potion_speed:
        *wake = false;
        change_monster_speed(m, 1, potion);
        break;
    case kind_potion_invisibility:
        *wake = false;
        make_monster_invisible(m);
        break;
    case kind_potion_sleeping:
        // The message and the release of a hero it was holding follow only if the sleep takes
        // hold.
        if (sleep_monster_for(m, roll_die(12), potion_class)) {
            show_message("%s falls asleep.", monster_the_name_cap(m));
            release_hero_if_holder_asleep(m);
        }
        break;
    case kind_potion_polymorph:
        beam_hits_monster(m, potion);
        break;
    case kind_potion_healing:
    case kind_potion_extra_healing:
    case kind_potion_full_healing:
        // Healing and sickness trade places for this one kind: the healing potions make it ill,
        // and the sickness potion below restores it.
        if (m->kind == kind_of(mk_pestilence)) {
            monster_falls_ill(m);
            break;
        }
        [[fallthrough]];
    case kind_potion_gain_ability:
    case kind_potion_restore_ability:
        *wake = false;
        heal_monster_fully(m);
        break;
    case kind_potion_sickness:
        if (m->kind == kind_of(mk_pestilence)) {
            *wake = false;
            heal_monster_fully(m);
        } else if (has_damage_type(k, damage_disease) || has_damage_type(k, damage_pestilence) ||
                   (k->resistances & mres::poison)) {
            if (hero_sees_monster(m)) show_message("%s looks unharmed.", monster_the_name_cap(m));
        } else {
            monster_falls_ill(m);
        }
        break;
    case kind_potion_acid:
        if ((k->resistances & mres::acid) || monster_resists_damage(m, potion_class, 0, false)) break;
        show_message("%s %s in pain!", monster_the_name_cap(m), pain_verb(m));
        // A blessed potion does 1d4, an uncursed one 1d8 and a cursed one 2d8. The hero's case
        // uses the same dice.
        hurt_monster(m, roll_dice(sign < 0 ? 2 : 1, sign > 0 ? 4 : 8), by_hero);
        break;
    case kind_potion_oil:
        if (potion->lit) burning_oil_splash(m->x, m->y);
        break;
    case kind_potion_water:
        // These kinds react only to blessed or cursed water; plain water does nothing to them. The
        // gremlin and iron golem branches ignore the blessing.
        if (kind_has2(k, mf2::undead) || kind_has2(k, mf2::demon) || kind_has2(k, mf2::were)) {
            if (sign > 0) {
                show_message("%s %s in pain!", monster_the_name_cap(m), pain_verb(m));
                hurt_monster(m, roll_dice(2, 6), by_hero);
                // The hit points are checked because the damage may just have killed it. Blessed
                // water changes a were creature out of its animal form, while cursed water below
                // changes one out of its human form. k still describes the form it had when
                // struck.
                if (m->hit_points > 0 && kind_has2(k, mf2::were) && !kind_has2(k, mf2::human))
                    lycanthrope_change_form(m);
            } else if (sign < 0) {
                *wake = false;
                if (hero_sees_monster(m)) show_message("%s looks healthier.", monster_the_name_cap(m));
                m->hit_points += roll_dice(2, 6);
                if (m->hit_points > m->max_hit_points) m->hit_points = m->max_hit_points;
                if (kind_has2(k, mf2::were) && kind_has2(k, mf2::human) &&
                    !has_property(prop_protection_from_shape_changers))
                    lycanthrope_change_form(m);
            }
        } else if (m->kind == kind_of(mk_gremlin)) {
            *wake = false;
            divide_monster(m, nullptr);
        } else if (m->kind == kind_of(mk_iron_golem)) {
            if (hero_sees_monster(m)) show_message("%s rusts.", monster_the_name_cap(m));
            hurt_monster(m, roll_die(6), by_hero);
        }
        break;
    default:
        break;
    }
}

void potion_acts_on_hero(object *potion) {
    int sign = blessing_sign(potion);
    switch (potion->kind) {
    case kind_potion_polymorph:
        // The feeling comes first and is shown even when the change itself is then prevented.
        msg_you_feel("a little %s.", hero_hallucinating() ? "normal" : "strange");
        if (!has_property(prop_unchanging) && !hero_shielded_from_magic_attacks()) polymorph_hero(0);
        break;
    case kind_potion_acid:
        if (hero.properties[prop_acid_resistance].extrinsic || (hero_form()->resistances & mres::acid)) break;
        show_message("This burns%s!", sign > 0 ? " a little" : sign < 0 ? " a lot" : "");
        take_damage(roll_dice(sign < 0 ? 2 : 1, sign > 0 ? 4 : 8), "potion of acid", 0);
        break;
    case kind_potion_oil:
        if (potion->lit) burning_oil_splash(hero.x, hero.y);
        break;
    default:
        break;
    }
}

// An unpaid potion broken in a shop goes on the bill as destroyed goods.
void bill_broken_potion(object *potion) {
    if (!potion->unpaid) return;
    // The bill depends on the hero's square, not on where the potion broke. Outside a shop, or
    // with no keeper there, the unpaid mark is simply cleared.
    if (rooms_at_square(hero.x, hero.y, room_shop_base)[0] && shopkeeper_at(hero.x, hero.y)) {
        charge_stolen_goods(potion, hero.x, hero.y, keeper_peaceful_at(hero.x, hero.y), false);
        remove_from_bill_tree(potion);
    } else {
        potion->unpaid = false;
    }
}

}  // namespace

const char *random_bottle_word() {
    static const char *const words[] = {"bottle", "phial", "flagon", "carafe", "flask", "jar", "vial"};
    // The bound has to match the number of words above.
    return words[rand_below(7)];
}

// 4d4 gives 4 to 16 points of damage. Both potion handlers come here, and only when the oil was
// lit.
void burning_oil_splash(int x, int y) { explode_at(x, y, 11, roll_dice(4, 4), explosion_source_burning_oil, 5); }

void inhale_potion_vapour(object *potion) {
    // Set by the cases whose effect gives the kind away; the end of the function uses it to choose
    // between recording the discovery and asking the hero for a name.
    bool known = false;
    switch (potion->kind) {
    case kind_potion_gain_ability:
    case kind_potion_restore_ability:
        if (potion->cursed) {
            // A cursed potion raises nothing. A form that breathes smells it, one that doesn't has
            // its eyes sting, and one with neither breath nor eyes notices nothing. The two
            // one-eyed forms take the singular verb.
            if (!form_breathless()) show_message("Ulch!  That potion smells terrible!");
            else if (!form_eyeless())
                msg_your("%s sting%s!", hero_body_part(body_eye), hero_form() == kind_of(mk_floating_eye) ||
                                                                          hero_form() == kind_of(mk_cyclops)
                                                                      ? "s"
                                                                      : "");
        } else {
            raise_lowered_attributes(potion->blessed);
        }
        break;
    case kind_potion_full_healing:
    case kind_potion_extra_healing:
    case kind_potion_healing: {
        // Each round gives back one point, to the hero's own hit points and, while polymorphed, to
        // the form's as well, without passing either maximum. Full healing thus restores up to 3
        // in each.
        int rounds = potion->kind == kind_potion_full_healing ? 3 : potion->kind == kind_potion_extra_healing ? 2 : 1;
        for (int i = 0; i < rounds; ++i) {
            if (hero_polymorphed() && hero.polyform_hp < hero.polyform_hp_max) ++hero.polyform_hp;
            if (hero.hp < hero.hp_max) ++hero.hp;
        }
        gflags.status_redraw = true;
        record_exercise(attr_con, true);
        break;
    }
    case kind_potion_sickness:
        if (hero_role_is(role_healer)) break;
        // Takes five points but never the last one: 12 becomes 7, 5 becomes 1 and 1 stays 1. While
        // polymorphed only the form's hit points suffer.
        if (hero_polymorphed()) hero.polyform_hp = hero.polyform_hp > 5 ? hero.polyform_hp - 5 : (hero.polyform_hp > 1 ? 1 : hero.polyform_hp);
        else hero.hp = hero.hp > 5 ? hero.hp - 5 : (hero.hp > 1 ? 1 : hero.hp);
        gflags.status_redraw = true;
        record_exercise(attr_con, false);
        break;
    case kind_potion_hallucination:
        msg_you("have a momentary vision.");
        break;
    case kind_potion_confusion:
    case kind_potion_booze:
        // Asked before the timer is lengthened, so a hero who is already confused gets more turns
        // without the message.
        if (!hero_confused()) msg_you_feel("somewhat dizzy.");
        set_confusion(timeout_incremented(hero.properties[prop_confused].intrinsic, roll_die(5)), false);
        break;
    case kind_potion_invisibility:
        // The flicker reveals the kind only to a hero who can see and is not invisible already.
        if (!hero_blind() && !hero_already_invisible()) {
            known = true;
            show_message("For an instant you %s!",
                         hero_sees_invisible() ? "could see right through yourself" : "couldn't see yourself");
        }
        break;
    case kind_potion_paralysis:
        known = true;
        // The kind is recognised either way; free action only replaces the helpless turns with a
        // brief stiffening.
        if (!has_property(prop_free_action)) {
            show_message("%s seems to be holding you.", "Something");
            hold_hero_briefly();
        } else {
            msg_you("stiffen momentarily.");
        }
        break;
    case kind_potion_sleeping:
        known = true;
        if (!has_property(prop_free_action) && !hero_resists(prop_sleep_resistance, mres::sleep)) {
            msg_you_feel("rather tired.");
            hold_hero_briefly();
        } else {
            msg_you("yawn.");
        }
        break;
    case kind_potion_speed:
        if (!has_property(prop_fast)) msg_your("knees seem more flexible now.");
        add_timeout_value(hero.properties[prop_fast].intrinsic, roll_die(5));
        record_exercise(attr_dex, true);
        break;
    case kind_potion_blindness:
        // Tested before the new blindness is set, since afterwards the hero could no longer be
        // said to see the dark come.
        if (!hero_blind() && !hero_helpless()) {
            known = true;
            show_message("It suddenly gets dark.");
        }
        set_blindness(timeout_incremented(hero.properties[prop_blinded].intrinsic, roll_die(5)), false);
        // Asked again once the timer is set: a hero who still isn't blind gets word that the sight
        // is back.
        if (!hero_blind() && !hero_helpless()) msg_your("vision quickly clears.");
        break;
    case kind_potion_water:
        if (hero.polyform_kind == mk_gremlin) {
            // A hero in gremlin form multiplies in water whatever its blessing, and lycanthropy is
            // then not considered.
            divide_monster(&hero_monster, nullptr);
        } else if (hero.lycanthropy_kind >= 0) {
            // A negative lycanthropy_kind means no infection. Blessed vapour cures only while the
            // hero is in that very form, and cursed vapour brings on the change only while the
            // hero is in no other form.
            if (potion->blessed && hero.polyform_kind == hero.lycanthropy_kind) cure_hero_lycanthropy(false);
            else if (potion->cursed && !hero_polymorphed()) hero_lycanthropy_change();
        }
        break;
    case kind_potion_polymorph:
    case kind_potion_acid:
        record_exercise(attr_con, false);
        break;
    default:
        break;
    }
    // A potion whose looks were never seen teaches nothing. Otherwise the hero is asked for a name
    // only if the kind is neither known nor already named.
    if (!potion->appearance_seen) return;
    if (known) record_discovery(potion->kind, true, false);
    else if (!kind_has(potion->kind, kf_name_known) && !object_kinds[potion->kind].user_name) call_object_kind(potion);
}

// Runs in a fixed order: the impact, the effect on the target, the vapour for the hero, the shop
// bill, then the release of the potion. The caller gives the potion up and must not use it
// afterwards.
void potion_shatters_on(monster *target, object *potion, bool by_hero) {
    const char *bottle = random_bottle_word();
    bool on_hero = target == &hero_monster;
    int distance = 0;
    // Worked out before any effect, as is the distance below, so later steps need not look at a
    // target that may have died or changed.
    bool in_sight = is_in_sight(on_hero ? hero.x : target->x, on_hero ? hero.y : target->y);
    if (on_hero) {
        queue_map_effect(hero.x, hero.y, map_effect_hit);
        msg_the("%s crashes on your %s and breaks into shards.", bottle, hero_body_part(body_head));
        take_damage(roll_die(2), "thrown potion", 0);
    } else {
        int dx = target->x - hero.x, dy = target->y - hero.y;
        // The distance is squared: 1 or 2 means a neighbouring square, diagonals included. It
        // stays 0 when the hero is the target.
        distance = dx * dx + dy * dy;
        if (in_sight) {
            queue_map_effect(target->x, target->y, map_effect_hit);
            if (kind_has1(target->kind, mf1::no_head))
                msg_the("%s crashes on %s and breaks into shards.", bottle, monster_the_name(target));
            else
                msg_the("%s crashes on %s %s and breaks into shards.", bottle, monster_possessive(target),
                        not_on_head ? "body" : "head");
        } else {
            show_message("Crash!");
        }
        // The glass costs a monster one point four times in five, but never its last, so the
        // impact alone can't kill it.
        if (rand_below(5) && target->hit_points > 1) --target->hit_points;
    }
    if (potion->kind != kind_potion_oil && in_sight) show_message("%s.", the_name_with_verb(potion, "evaporate"));

    if (on_hero) {
        potion_acts_on_hero(potion);
    } else if (target->hit_points > 0) {
        bool wake = by_hero;
        potion_acts_on_monster(target, potion, by_hero, &wake);
        if (target->hit_points > 0) {
            // wake_monster is called only if the hero caused the break and the potion did not
            // clear wake. Otherwise just the asleep flag is dropped.
            if (wake) wake_monster(target);
            else target->asleep = false;
        }
    }

    // The hero breathes the vapour on the same square, or four times in five from a neighbouring
    // one, unless the form has neither breath nor eyes. When no vapour is breathed, a potion whose
    // looks are known may still be given a name if the break was in sight.
    if ((distance == 0 || (distance < 3 && rand_below(5))) && !(form_breathless() && form_eyeless()))
        inhale_potion_vapour(potion);
    else if (potion->appearance_seen && !kind_has(potion->kind, kf_name_known) && !object_kinds[potion->kind].user_name &&
             in_sight)
        call_object_kind(potion);

    // Billing reads the potion, so it has to come before obfree.
    bill_broken_potion(potion);
    obfree(potion, nullptr);
}
