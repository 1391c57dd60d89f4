// What a monster does back when the hero strikes it: the acid that
// splashes, the skin that petrifies, the cold, heat and shock of moulds and
// vortices, the floating eye's stare; the damage those do to the weapon or
// boots that touched it; and the flash of light (a camera, a light beam)
// that blinds a monster.

#include <algorithm>
#include <cstdio>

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
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/erosion.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_polymorph.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/worn_items.h"
#include "storage/game_end.h"

namespace {

// Returns the first passive slot in table order, or null for a kind that has none, which callers
// take to mean no answer to the blow.
const attack_spec *first_passive_entry(const monster_kind *k) {
    for (const attack_spec &a : k->attacks)
        if (a.type == attack_passive) return &a;
    return nullptr;
}


bool carried_by_hero(const object *o) { return o->location == loc_invent; }

// Whether the hero's body touched a petrifying skin: the slots that would
// shield it for this kind of attack, and what the hero has on in them.
bool hero_exposed_to_touch(int attack_type) {
    // attack_protection gives -1 for a magic attack, which would mean no contact at all, so here
    // it is looked up as a claw and needs gloves.
    int32_t slots = attack_protection(attack_type == attack_magic ? attack_claw : attack_type);
    if (slots == -1) return false;
    // No slot can cover this attack, so the touch gets through whatever is worn.
    if (slots == 0) return true;
    uint32_t worn = 0;
    // A wielded weapon keeps the hand off the skin and counts as gloves.
    if (worn_gloves || worn_weapon) worn |= worn_bit_gloves;
    if (worn_boots) worn |= worn_bit_boots;
    if (worn_helmet) worn |= worn_bit_helmet;
    if (worn_cloak) worn |= worn_bit_cloak;
    // Every needed slot must be filled. A hug needs cloak and gloves, so a cloak with bare, empty
    // hands still leaves the hero exposed.
    return (worn & static_cast<uint32_t>(slots)) != static_cast<uint32_t>(slots);
}

// The lost turns are stored as a negative count: 5 turns become -5. The old wake message is
// cleared so that it does not carry over.
void freeze_hero(int turns) {
    wake_message = nullptr;
    set_multi_count(-turns);
}

}  // namespace

// Three sorts of answer: -1 for an attack that makes no contact, 0 for contact that no clothing
// can shield, such as a bite, and otherwise the worn bits that must all be present. Callers must
// test for -1 before using the value as a mask, since it would have all bits set.
int32_t attack_protection(int attack_type) {
    switch (attack_type) {
        case attack_passive: case attack_spit: case attack_breath: case attack_explode: case attack_burst:
        case attack_gaze: case attack_magic:
            return -1;
        case attack_claw: case attack_touch: case attack_weapon: return static_cast<int32_t>(worn_bit_gloves);
        case attack_kick: return static_cast<int32_t>(worn_bit_boots);
        case attack_butt: return static_cast<int32_t>(worn_bit_helmet);
        case attack_hug: return static_cast<int32_t>(worn_bit_cloak | worn_bit_gloves);
        default: return 0;
    }
}

// Applies a passive to one object. A null entry is looked up from the monster's kind, and a null
// object means whatever the hero struck with, so a caller with a particular object in mind must
// check that it exists.
void passive_damage_to_object(monster *m, object *o, const attack_spec *entry) {
    if (!entry) entry = first_passive_entry(m->kind);
    if (!entry) return;
    if (!o) {
        // With two weapons the second one is hit half the time. The coin is tossed only in that
        // case; otherwise the main weapon is taken, and bare hands offer only gloves, and only to
        // disenchantment.
        if (hero.two_weapon && worn_alt_weapon && rand_below(2) == 0) o = worn_alt_weapon;
        else if (worn_weapon) o = worn_weapon;
        else if (entry->damage == damage_disenchant) o = worn_gloves;
    }
    if (!o) return;
    switch (entry->damage) {
        case damage_acid:
            // Acid bites one time in six and ignores cancellation, whereas the rust, corrosion and
            // disenchantment below always act unless the monster is cancelled.
            if (rand_below(6) == 0) rust_or_corrode_object(o, true, false);
            break;
        case damage_rust:
            if (!m->cancelled) rust_or_corrode_object(o, false, false);
            break;
        case damage_corrode:
            if (!m->cancelled) rust_or_corrode_object(o, true, false);
            break;
        case damage_disenchant:
            // The enchantment is lowered inside the condition, after the cancellation test. The
            // later tests only decide on the message: the object must be the hero's, and either
            // known or armour.
            if (!m->cancelled && reduce_object_enchantment(o) && carried_by_hero(o) &&
                (o->known || o->object_class == armor_class))
                msg_your("%s less effective.", counted_name_with_verb(o, "seem"));
            break;
        default: break;
    }
    if (carried_by_hero(o)) notify_inventory_changed();
}

// The first switch holds effects that work even if the blow killed the monster; the second needs
// it alive and uncancelled. Returns alive | hit, except that petrification returns 2.
int defender_passive_response(monster *m, int hit, int alive, int attack_type) {
    const attack_spec *entry = first_passive_entry(m->kind);
    if (!entry) return alive | hit;
    int t = 0;
    // Fixed dice are used if the entry has them, otherwise one die per level plus one: level 3
    // with 6 sides rolls 4d6. With neither, t stays 0.
    if (entry->dice) t = roll_dice(entry->dice, entry->sides);
    else if (entry->sides) t = roll_dice(m->level + 1, entry->sides);

    switch (entry->damage) {
        case damage_acid:
            // Half the hits splash. A resistant hero still sees the message but takes no damage,
            // and the armour roll below is made either way, so armour erodes on about one hit in
            // 60.
            if (hit && rand_below(2) == 0) {
                bool resists = hero_resists(prop_acid_resistance, mres::acid);
                if (!resists) hero_hurt_flash();
                if (!hero_blind() && gflags.verbose) msg_you("are splashed by %s acid!", monster_possessive(m));
                else msg_you("are splashed!");
                if (!resists) monster_damages_hero(m, t);
                if (rand_below(30) == 0) erode_worn_armor(&hero_monster, true);
            }
            // Separate from the splash: whatever touched the monster is at risk on each hit. Boots
            // get their one in six here, and weapons get theirs inside passive_damage_to_object.
            if (hit) {
                if (attack_type == attack_kick) {
                    if (worn_boots && rand_below(6) == 0) erode_object(worn_boots, "boots", erode_corrode, true, &hero_monster);
                } else if (attack_type == attack_claw || attack_type == attack_touch || attack_type == attack_weapon ||
                           attack_type == attack_magic) {
                    passive_damage_to_object(m, nullptr, entry);
                }
            }
            // Outside both hit tests, so a miss is recorded as well.
            record_exercise(attr_str, false);
            break;
        case damage_stone:
            // The tests run from harmless to drastic. Taking golem form changes the hero, so it is
            // tried only once the touch is certain to petrify, and its success is what prevents
            // death.
            if (hit && hero_exposed_to_touch(attack_type) && !hero_resists(prop_stoning_resistance, mres::stoning) &&
                !(turns_to_stone_golem(hero_monster.kind) && take_monster_form(mk_stone_golem))) {
                msg_you("turn to stone...");
                die_by_monster(m);
                // Reached only if die_by_monster returns; the result no longer depends on alive or
                // hit.
                return 2;
            }
            break;
        case damage_rust:
        case damage_corrode:
            // The boots branch relies on this cancellation test, because erode_object is not told
            // about the monster.
            if (hit && !m->cancelled) {
                int kind = entry->damage == damage_rust ? erode_rust : erode_corrode;
                if (attack_type == attack_kick) {
                    if (worn_boots) erode_object(worn_boots, "boots", kind, true, &hero_monster);
                } else if (attack_type == attack_claw || attack_type == attack_touch || attack_type == attack_weapon ||
                           attack_type == attack_magic) {
                    passive_damage_to_object(m, nullptr, entry);
                }
            }
            break;
        // The missiles come whether or not the blow landed, and neither a dead nor a cancelled
        // monster is exempt.
        case damage_magic_missile:
            if (hero_resists(prop_magic_resistance, 0)) {
                shield_effect_at(hero.x, hero.y);
                show_message("A hail of magic missiles narrowly misses you!");
            } else {
                msg_you("are hit by magic missiles appearing from thin air!");
                monster_damages_hero(m, t);
            }
            break;
        case damage_disenchant:
            if (hit) {
                if (attack_type == attack_kick) {
                    // A barefoot kick must stop here: passing null boots on would make
                    // passive_damage_to_object pick the weapon instead.
                    if (worn_boots) passive_damage_to_object(m, worn_boots, entry);
                } else if (attack_type == attack_bite || attack_type == attack_butt ||
                           (attack_type >= attack_sting && attack_type < attack_weapon)) {
                    // teeth, horns, stings and the like touch no object
                } else {
                    passive_damage_to_object(m, nullptr, entry);
                }
            }
            break;
        default: break;
    }

    // Two chances in three. A dead or cancelled monster fails before the roll, so no random number
    // is used for it.
    if (alive && !m->cancelled && rand_below(3) != 0) {
        switch (entry->damage) {
            case damage_fire:
                // The heat reaches only a hero beside the monster; a blow from further off gets no
                // answer.
                if (!monster_adjacent_to(m, hero.x, hero.y)) break;
                if (hero_resists(prop_fire_resistance, mres::fire)) {
                    shield_effect_at(hero.x, hero.y);
                    msg_you_feel("mildly warm.");
                    // The full roll is still passed on although the resistant hero is not hurt by
                    // it.
                    golem_elemental_effect(damage_fire, t);
                } else {
                    hero_hurt_flash();
                    msg_you("are suddenly very hot!");
                    monster_damages_hero(m, t);
                }
                break;
            case damage_cold:
                if (!monster_adjacent_to(m, hero.x, hero.y)) break;
                if (hero_resists(prop_cold_resistance, mres::cold)) {
                    shield_effect_at(hero.x, hero.y);
                    msg_you_feel("a mild chill.");
                    golem_elemental_effect(damage_cold, t);
                } else {
                    hero_hurt_flash();
                    msg_you("are suddenly very cold!");
                    monster_damages_hero(m, t);
                    // The monster gains half the rolled damage, and its maximum rises with it.
                    // With t = 9, a level 1 monster at 13 of 13 goes to 17 of 17, which is over 8
                    // * 2 = 16, so it divides.
                    m->hit_points += t / 2;
                    if (m->hit_points > m->max_hit_points) m->max_hit_points = m->hit_points;
                    if (m->max_hit_points > 8 * (m->level + 1)) divide_monster(m, nullptr);
                }
                break;
            case damage_shock:
                if (hero_resists(prop_shock_resistance, mres::electricity)) {
                    shield_effect_at(hero.x, hero.y);
                    msg_you_feel("a mild tingle.");
                    golem_elemental_effect(damage_shock, t);
                } else {
                    hero_hurt_flash();
                    msg_you("are jolted with electricity!");
                    monster_damages_hero(m, t);
                }
                break;
            case damage_stun:
                // A hero already stunned is left alone, so repeated blows do not reset the time.
                if (!hero_stunned()) set_stun(t, true);
                break;
            case damage_paralyse:
                if (m->kind == kind_of(mk_floating_eye)) {
                    // The gaze works only if the hero sees the eye and the eye can see; reflection
                    // and then free action are tried after that.
                    if (!hero_sees_monster(m)) break;
                    if (!m->can_see) {
                        show_message("%s cannot defend itself.", monster_adj_name_cap(m, "blind"));
                        // Hitting a blinded eye costs a point of luck one time in 500.
                        if (rand_below(500) == 0) adjust_luck(-1);
                    } else if (hero_reflects("%s gaze is reflected by your %s.", monster_possessive_cap(m))) {
                    } else if (has_property(prop_free_action)) {
                        msg_you("momentarily stiffen under %s gaze!", monster_possessive(m));
                    } else {
                        msg_you("are frozen by %s gaze!", monster_possessive(m));
                        // Only wisdom of 12 or less risks the long stare, and then one time in
                        // four: 127 turns instead of the rolled t.
                        bool long_stare = effective_attribute(attr_wis) <= 12 && rand_below(4) == 0;
                        freeze_hero(long_stare ? 127 : t);
                    }
                } else if (has_property(prop_free_action)) {
                    msg_you("momentarily stiffen.");
                } else {
                    msg_you("are frozen by %s!", monster_the_name(m));
                    freeze_hero(t);
                    record_exercise(attr_dex, false);
                }
                break;
            default: break;
        }
    }
    // Both values are passed through as given; damage done to the hero does not show in the
    // result.
    return alive | hit;
}

// Wakes, hurts, angers, frightens and blinds a monster in that order. Returns 1 if the hero saw
// any of the waking or the blinding, otherwise 0.
int flash_blinds_monster(monster *m, object *source) {
    int shown = 0;
    if (m->asleep) {
        m->asleep = false;
        if (hero_sees_monster(m)) {
            msg_the("flash awakens %s.", monster_the_name(m));
            shown = 1;
        }
    }
    // Comes after the waking, so a monster immune to blinding is still roused, and returning shown
    // keeps that event in the result.
    if (m->kind->mclass == mclass_light || resists_blinding(m)) return shown;
    // The flash starts from the hero's square unless a source object supplies its own position.
    int sx = hero.x, sy = hero.y;
    if (source) object_map_position(source, &sx, &sy, 0);
    int d = squared_distance(sx, sy, m->x, m->y);
    if (hero_sees_monster(m)) {
        show_message("%s is blinded by the flash!", monster_the_name_cap(m));
        shown = 1;
    }
    if (m->kind == kind_of(mk_gremlin)) {
        // A wand of light rolls one d4 more than its enchantment, so +2 gives 3d4 and can kill.
        // Other sources take less than the current hit points and at most 3: a gremlin with 2 left
        // loses 0 or 1.
        int amount = source && source->kind == kind_wand_light ? roll_dice(source->enchantment + 1, 4)
                                                                : rand_below(std::min(m->hit_points, 4));
        show_message("%s %s!", monster_the_name_cap(m), amount > m->hit_points / 2 ? "wails in agony" : "cries out in pain");
        m->hit_points -= amount;
        if (m->hit_points <= 0) {
            // A death while monsters are moving is not credited to the hero.
            if (gflags.monsters_moving) monster_killed_by(m, nullptr, damage_blind);
            else hero_kills_monster(m);
        } else if (is_in_sight(m->x, m->y) && !sense_monster(m)) {
            // The square is in view but the hurt gremlin is not perceived, so an unseen monster is
            // marked where the cry came from.
            remember_unseen_monster(m->x, m->y);
        }
    }
    // A gremlin killed above must not be angered, set to flight or blinded.
    if (m->hit_points > 0) {
        if (!gflags.monsters_moving) anger_monster(m);
        // Near flashes (d below 9) frighten three monsters in four, shopkeepers excepted. Three
        // quarters of those get a flight time of 1 to 100, the rest are passed 0.
        if (d < 9 && !m->shopkeeper && rand_below(4) != 0)
            make_monster_flee(m, rand_below(4) ? roll_die(100) : 0, false, true);
        m->can_see = false;
        // Distance shortens blindness: d = 3 rolls up to 50 / 3 + 1 = 17, d = 9 up to 6, and
        // beyond 50 it is always 1. Below 3 the timer is 0, a branch that also keeps d = 0 out of
        // the division.
        m->blind_timer = d < 3 ? 0 : static_cast<uint8_t>(std::min(roll_die(50 / d + 1), 127));
    }
    return shown;
}

namespace {

// The passive entry of the defender's kind that answers a blow: the first
// attack_passive slot (or, for the hero's form, attack_burst too).
const attack_spec *answering_entry(const monster_kind *k, bool bursts_too) {
    for (const attack_spec &a : k->attacks)
        if (a.type == attack_passive || (bursts_too && a.type == attack_burst)) return &a;
    return nullptr;
}

// The same dice rule as in defender_passive_response, but with the level of the kind instead of
// the individual's. A kind of level 2 with 4 sides rolls 3d4.
int passive_damage(const attack_spec *entry, const monster_kind *defender_kind) {
    if (entry->dice) return roll_dice(entry->dice, entry->sides);
    if (entry->sides) return roll_dice(defender_kind->level + 1, entry->sides);
    return 0;
}

// Resistance held by the individual counts as much as that of its kind.
bool monster_resists(const monster *m, uint16_t bit) { return (m->resistances | m->kind->resistances) & bit; }

// The freeze the passive gives: its damage, at most 127 turns.
int freeze_turns(int damage) { return std::min(damage, 127); }

// The timer is a single unsigned byte, so a negative count is raised to 0 to keep it from wrapping
// to a large one. The upper limit is the caller's job, through freeze_turns.
void freeze_monster(monster *m, int turns) {
    m->can_move = false;
    m->paralysis_timer = static_cast<uint8_t>(std::max(turns, 0));
}

}  // namespace

// Takes the form the hero had when struck, because the blow may have ended it. Acid, stone and
// disenchantment answer from that form; the others need a hero still polymorphed. A null form or
// one without an entry gives blow_done.
int hero_passive_response(const monster_kind *form_at_blow, monster *m, const attack_spec *attack) {
    const attack_spec *entry = form_at_blow ? answering_entry(form_at_blow, true) : nullptr;
    if (!entry) return blow_done;
    int damage = passive_damage(entry, form_at_blow);
    bool assess = false;

    switch (entry->damage) {
        case damage_acid:
            if (rand_below(2) == 0) {
                bool resistant = monster_resists(m, mres::acid);
                if (resistant) hero_hurt_flash();
                show_message("%s is splashed by your acid!", monster_the_name_cap(m));
                if (resistant) {
                    show_message("%s is not affected.", monster_the_name_cap(m));
                    damage = 0;
                }
            } else {
                damage = 0;
            }
            // Erosion of the attacker's armour and weapon is rolled apart from the splash, so it
            // can happen when no acid hit the attacker and despite its resistance.
            if (rand_below(30) == 0) erode_worn_armor(m, true);
            if (rand_below(6) == 0 && m->wielded) rust_or_corrode_object(m->wielded, true, false);
            // Sends the acid damage past the polymorph test to the shared subtraction at the end.
            assess = true;
            break;
        case damage_stone: {
            int32_t needed = attack_protection(attack->type);
            // As with the hero, a wielded weapon stands in for gloves. A hug then still needs the
            // cloak, while a claw or weapon attack is fully covered.
            uint32_t worn = m->worn_mask | (m->wielded ? worn_bit_gloves : 0);
            if (monster_resists(m, mres::stoning) || needed == -1 ||
                (needed != 0 && (worn & static_cast<uint32_t>(needed)) == static_cast<uint32_t>(needed)))
                return blow_done;
            // A monster that can become a stone golem changes instead of dying, and the blow ends
            // as usual.
            if (turns_to_stone_golem(m->kind)) {
                golem_turns_to_stone(m);
                return blow_done;
            }
            show_message("%s turns to stone!", monster_the_name_cap(m));
            // The shared flag must be up only during this one kill; left on, it would mark the
            // next death as a stoning too.
            stoning_kill_pending = true;
            monster_killed_by_hero(m, kill_show_message);
            stoning_kill_pending = false;
            // Hit points are read again because the monster may have survived the kill call.
            return m->hit_points <= 0 ? blow_attacker_died : blow_done;
        }
        case damage_disenchant:
            // Only a weapon that took part in the blow loses enchantment; this passive deals no
            // damage, so it returns without reaching the subtraction.
            if (attack->type == attack_weapon && blow_weapon) reduce_object_enchantment(blow_weapon);
            return blow_done;
        default: break;
    }

    if (!assess) {
        if (!hero_polymorphed()) return blow_done;
        // The pointer difference is the slot number in the old form, and the same slot is read
        // from the current one. If the second slot answered the blow, the second slot of the
        // present form decides the effect.
        const attack_spec *now = &hero_monster.kind->attacks[entry - form_at_blow->attacks];
        if (rand_below(3) == 0) {
            damage = 0;
        } else {
            switch (now->damage) {
                case damage_physical:
                    if (now->type == attack_burst) {
                        msg_you("explode!");
                        // The explosion costs the hero the form, while the rolled damage is kept
                        // and falls on the attacker below.
                        revert_to_own_form();
                    }
                    break;
                case damage_fire:
                    if (monster_resists(m, mres::fire)) {
                        shield_effect_at(m->x, m->y);
                        show_message("%s is mildly warm.", monster_the_name_cap(m));
                        golem_damage_effect(m, damage_fire, damage);
                        damage = 0;
                    } else {
                        hero_hurt_flash();
                        show_message("%s is suddenly very hot!", monster_the_name_cap(m));
                    }
                    break;
                case damage_cold:
                    if (monster_resists(m, mres::cold)) {
                        shield_effect_at(m->x, m->y);
                        show_message("%s is mildly chilly.", monster_the_name_cap(m));
                        golem_damage_effect(m, damage_cold, damage);
                        damage = 0;
                    } else {
                        hero_hurt_flash();
                        show_message("%s is suddenly very cold!", monster_the_name_cap(m));
                        // The hero's form gains half the damage, rounded down: 7 gives 3. The
                        // maximum follows, and once it passes 8 times level plus one the hero
                        // divides, at 25 for a level 2 form.
                        hero.polyform_hp += damage / 2;
                        if (hero.polyform_hp_max < hero.polyform_hp) hero.polyform_hp_max = hero.polyform_hp;
                        gflags.status_redraw = true;
                        if (hero.polyform_hp_max > 8 * (hero_monster.kind->level + 1)) divide_monster(&hero_monster, m);
                    }
                    break;
                case damage_shock:
                    if (monster_resists(m, mres::electricity)) {
                        shield_effect_at(m->x, m->y);
                        show_message("%s is slightly tingled.", monster_the_name_cap(m));
                        golem_damage_effect(m, damage_shock, damage);
                        damage = 0;
                    } else {
                        hero_hurt_flash();
                        show_message("%s is jolted with your electricity!", monster_the_name_cap(m));
                    }
                    break;
                case damage_stun:
                    if (!m->stunned) {
                        m->stunned = true;
                        show_message("%s %s.", monster_the_name_cap(m), plural_of(stagger_verb(m->kind, "stagger")));
                    }
                    // Stunning takes the place of injury, so the roll is thrown away even if the
                    // attacker was already stunned.
                    damage = 0;
                    break;
                case damage_paralyse: {
                    int turns = freeze_turns(damage);
                    if (hero_monster.kind == kind_of(mk_floating_eye)) {
                        bool long_stare = rand_below(4) == 0;
                        // The attacker must be able to see and have eyes, and even then one gaze
                        // in three fails.
                        if (!m->can_see || kind_has1(m->kind, mf1::no_eyes) || rand_below(3) == 0) return blow_done;
                        if (!kind_has1(m->kind, mf1::sees_invisible) && hero_is_invisible()) return blow_done;
                        if (hero_blind()) {
                            show_message("As a blind %s, you cannot defend yourself.", hero_monster.kind->name);
                            return blow_done;
                        }
                        // The message is passed along for the check to show, so only the return is
                        // left here.
                        if (monster_has_reflection(m, "Your gaze is reflected by %s %s.")) return blow_done;
                        show_message("%s is frozen by your gaze!", monster_the_name_cap(m));
                        if (long_stare) turns = 127;
                    } else {
                        show_message("%s is frozen by you.", monster_the_name_cap(m));
                    }
                    freeze_monster(m, turns);
                    // Reported as gone because the attacker can do no more this turn; returning
                    // here also skips the damage, which served only as the length of the freeze.
                    return blow_attacker_gone;
                }
                // Passives without a case of their own must not hurt the attacker through the roll
                // made at the top.
                default: damage = 0; break;
            }
        }
    }

    m->hit_points -= damage;
    if (m->hit_points > 0) return blow_done;
    show_message("%s dies!", monster_the_name_cap(m));
    monster_killed_by_hero(m, kill_show_message);
    // The kill call may leave the attacker alive, so the result depends on its hit points
    // afterwards.
    return m->hit_points <= 0 ? blow_attacker_died : blow_done;
}

// The same exchange between two monsters, where a struck d. The result is a set of bits: 1 for a
// hit, 2 for the defender's death, 4 for the attacker's; a hit that kills both gives 7.
int monster_passive_response(monster *a, monster *d, int hit, int defender_died) {
    const attack_spec *entry = answering_entry(d->kind, false);
    int given = (hit ? 1 : 0) | (defender_died ? 2 : 0);
    if (!entry) return given;
    int damage = passive_damage(entry, d->kind);
    bool seen = hero_sees_monster(a);
    bool assess = false;

    switch (entry->damage) {
        case damage_acid:
            if (hit && rand_below(2) == 0) {
                if (seen) {
                    char attacker[monster_phrase_size];
                    std::snprintf(attacker, sizeof attacker, "%s", monster_the_name_cap(a));
                    show_message("%s is splashed by %s acid!", attacker, monster_possessive(d));
                }
                if (monster_resists(a, mres::acid)) {
                    if (seen) show_message("%s is not affected.", monster_the_name_cap(a));
                    damage = 0;
                }
            } else {
                damage = 0;
            }
            // Acid works even if the defender is dead or cancelled, so it skips the tests that the
            // other passives go through.
            assess = true;
            break;
        case damage_disenchant:
            // Control goes on from here into the general part, where this damage type meets the
            // default case and the roll is set to 0.
            if (hit && !d->cancelled && duel_blow_weapon) reduce_object_enchantment(duel_blow_weapon);
            break;
        default: break;
    }

    if (!assess) {
        if (defender_died || d->cancelled) return given;
        if (rand_below(3) == 0) {
            damage = 0;
        } else {
            char attacker[monster_phrase_size];
            std::snprintf(attacker, sizeof attacker, "%s", monster_the_name_cap(a));
            switch (entry->damage) {
                case damage_fire:
                    if (monster_resists(a, mres::fire)) {
                        if (seen) {
                            show_message("%s is mildly warmed.", attacker);
                            golem_damage_effect(a, damage_fire, damage);
                        }
                        damage = 0;
                    } else if (seen) {
                        show_message("%s is suddenly very hot!", attacker);
                    }
                    break;
                case damage_cold:
                    if (monster_resists(a, mres::cold)) {
                        if (seen) {
                            show_message("%s is mildly chilly.", attacker);
                            golem_damage_effect(a, damage_cold, damage);
                        }
                        damage = 0;
                    } else {
                        if (seen) show_message("%s is suddenly very cold!", attacker);
                        // The defender feeds on the cold whether or not the hero is watching. With
                        // damage 10 and 20 of 20 hit points it goes to 25 of 25, enough for a
                        // level 2 defender to divide.
                        d->hit_points += damage / 2;
                        if (d->max_hit_points < d->hit_points) d->max_hit_points = d->hit_points;
                        if (d->max_hit_points > 8 * (d->level + 1)) divide_monster(d, a);
                    }
                    break;
                case damage_shock:
                    if (monster_resists(a, mres::electricity)) {
                        if (seen) {
                            show_message("%s is mildly tingled.", attacker);
                            golem_damage_effect(a, damage_shock, damage);
                        }
                        damage = 0;
                    } else if (seen) {
                        show_message("%s is jolted with electricity!", attacker);
                    }
                    break;
                case damage_stun:
                    if (!a->stunned) {
                        a->stunned = true;
                        if (seen) show_message("%s %s...", attacker, plural_of(stagger_verb(a->kind, "stagger")));
                    }
                    damage = 0;
                    break;
                case damage_paralyse: {
                    int turns = freeze_turns(damage);
                    if (d->kind == kind_of(mk_floating_eye)) {
                        // One gaze in four lasts the full 127 turns; otherwise the capped damage
                        // roll is the length.
                        if (rand_below(4) == 0) turns = 127;
                        if (!a->can_see || kind_has1(a->kind, mf1::no_eyes) || !d->can_see ||
                            (d->invisible && !kind_has1(a->kind, mf1::sees_invisible)))
                            return 1;
                        // A non-null result names what reflected the gaze; the attacker then
                        // escapes the freeze, and the message is shown only if the hero sees the
                        // attacker.
                        if (const char *thing = monster_reflection_source(a)) {
                            if (seen) {
                                char gazer[monster_phrase_size];
                                std::snprintf(gazer, sizeof gazer, "%s", monster_possessive_cap(d));
                                show_message("%s gaze is reflected by %s %s.", gazer, monster_possessive(a), thing);
                            }
                            return given;
                        }
                        if (seen) show_message("%s is frozen by %s gaze!", attacker, monster_possessive(d));
                    } else if (seen) {
                        show_message("%s is frozen by %s.", attacker, monster_the_name(d));
                    }
                    freeze_monster(a, turns);
                    // Leaves before the subtraction, so a frozen attacker loses turns and no hit
                    // points.
                    return given;
                }
                default: damage = 0; break;
            }
        }
    }

    a->hit_points -= damage;
    if (a->hit_points > 0) return given;
    monster_killed_by(a, "", entry->damage);
    // The attacker's bit is added only if it is still at 0 or below after the kill call: a
    // surviving defender that was hit gives 1, which becomes 5.
    return a->hit_points > 0 ? given : given | 4;
}
