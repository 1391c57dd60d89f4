// What an immediate wand or spell does to the monster or object it meets.
// beam_hits_monster and bhito are the beam walker's two callbacks;
// beam_hits_pile runs the object callback over a square's pile and lets a
// golem rise from what shuddered there. Cancellation, draining, polymorph,
// probing and the revival of corpses live here with the effects that use
// them.

#include "magic/beam_effects.h"

#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/timers.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/doors.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "magic/rays.h"
#include "magic/zap.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/pets.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_life.h"
#include "monsters/monster_polymorph.h"
#include "monsters/monster_turn.h"
#include "monsters/quest.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "storage/game_end.h"

// Raised by shudder_object and not lowered by the effects here, so it tells of all shudders since
// it was last reset, not of the latest object alone.
bool objects_shuddered = false;

namespace {

// The material of the objects that shuddered in the pile being zapped, or
// -1; scratch of one pile.
int pile_golem_material = -1;

void make_known(int kind) { record_discovery(kind, true, true); }

// A linear search, meant for the short lists of kinds in the effects below.
bool is_kind(const object *o, std::initializer_list<int> kinds) {
    for (int k : kinds)
        if (o->kind == k) return true;
    return false;
}

// The hero knows the monster turned invisible: its square in sight with
// see invisible or monster detection, or a timed telepathy close by.
bool hero_knows_invisible(const monster *m) {
    if (is_in_sight(m->x, m->y) && (hero_sees_invisible() || has_property(prop_detect_monsters)))
        return true;
    // The limit of 64 is a squared distance, so it reaches eight squares in a straight line: an
    // offset of (8, 0) gives 64 and counts, (6, 6) gives 72 and does not. Only telepathy with time
    // left on it is asked for.
    return !hero_blind() && (property_timeout(prop_telepathy) > 0) &&
           squared_distance(hero.x, hero.y, m->x, m->y) <= 64;
}

// ---------------------------------------------------------------------------
// The monster effects, one routine per row.

struct monster_hit {
    monster *m;
    object *zapped;
    // An effect that should leave the monster undisturbed clears this; beam_hits_monster acts on
    // it after the switch.
    bool wake = true;
    // Set by effects that tell the hero something stands there, so that an unperceived monster is
    // marked on the map.
    bool reveal_invisible = false;
};

// Two separate defences apply: magic resistance, which shows the shield effect, and then a
// resistance roll that fails the zap silently.
void polymorph_monster(monster_hit &h) {
    monster *m = h.m;
    if (resists_magic(m)) {
        shield_effect_at(m->x, m->y);
        return;
    }
    if (monster_resists_damage(m, h.zapped->object_class, 0, false)) return;
    // One time in 25 the change kills the monster outright; shape changers are spared this roll.
    if (!m->shape_changer && rand_below(25) == 0) {
        if (hero_sees_monster(m)) {
            show_message("%s shudders!", monster_the_name_cap(m));
            make_known(h.zapped->kind);
        }
        // The mark must be set before the death scatters the belongings. While bypass_flag is up,
        // bhito skips marked objects, so the same zap does not change what was just dropped.
        for (object *o = m->minvent; o; o = o->next) mark_bypassed(o);
        monster_killed_by_hero(m, kill_show_message | kill_no_corpse);
        return;
    }
    // The zapped kind is learnt only from a change that took place before the eyes of a hero who
    // is not hallucinating.
    if (change_monster_form(m, nullptr, false, false) && !hero_hallucinating() && hero_perceives_monster(m))
        make_known(h.zapped->kind);
}

void make_invisible(monster_hit &h) {
    monster *m = h.m;
    bool was_visible = !m->invisible;
    char name[name_buffer_size];
    // The name is taken now, because once the monster is invisible it could no longer be named as
    // the hero saw it.
    std::snprintf(name, sizeof name, "%s", monster_the_name_cap(m));
    make_monster_invisible(m);
    // The result is tested again because the monster need not have become invisible, and one that
    // already was gives nothing away.
    if (was_visible && m->invisible && hero_knows_invisible(m)) {
        show_message("%s turns transparent!", name);
        make_known(h.zapped->kind);
    }
}

void opening_on_monster(monster_hit &h) {
    monster *m = h.m;
    // Opening is not an attack: neither being forced to release the hero nor losing a saddle
    // rouses the monster through beam_hits_monster.
    h.wake = false;
    // From inside, the beam works on the engulfer itself, and the saddle is not looked at.
    if (hero_engulfed() && hero.holder == m) {
        if (kind_has1(m->kind, mf1::animal)) {
            if (hero_blind()) msg_you_feel("a sudden rush of air!");
            else show_message("%s opens its mouth!", monster_the_name_cap(m));
        }
        expel_hero(m, nullptr, true);
        return;
    }
    for (object *o = m->minvent; o; o = o->next) {
        if (o->kind != kind_saddle || !(o->worn_mask & worn_bit_saddle)) continue;
        obj_extract_self(o);
        // The object's own mask names the bit to clear on the monster, so it has to stay set until
        // this line and the property update are done.
        m->worn_mask &= ~o->worn_mask;
        mon_worn_property(m, o, false, false);
        o->worn_mask = 0;
        place_object(o, m->x, m->y);
        update_square(m->x, m->y);
        // The saddle has left the inventory list, so its next pointer can no longer guide the
        // loop.
        break;
    }
}

void healing_on_monster(monster_hit &h) {
    monster *m = h.m;
    bool extra = h.zapped->kind == kind_spellbook_extra_healing;
    h.reveal_invisible = true;
    // Pestilence is hurt by healing, by 3d8 or 3d4. It returns before wake is cleared, so unlike
    // other targets it is also roused.
    if (m->kind == kind_of(mk_pestilence)) {
        monster_resists_damage(m, h.zapped->object_class, extra ? roll_dice(3, 8) : roll_dice(3, 4), true);
        return;
    }
    h.wake = false;
    // Extra healing gives 6d8, that is 6 to 48, and plain healing 6d4, 6 to 24. The cap below
    // keeps the maximum itself unchanged.
    m->hit_points += extra ? roll_dice(6, 8) : roll_dice(6, 4);
    if (m->hit_points > m->max_hit_points) m->hit_points = m->max_hit_points;
    m->can_see = true;
    m->blind_timer = 0;
    if (hero_sees_monster(m)) {
        // A disguised mimic must not be reported as looking better. One posing as a strange object
        // gets a new disguise; any other disguise is handled by the mimic message.
        if (m->disguise_type == disguise_object && m->disguise == kind_strange_object) {
            set_mimic_disguise(m);
            update_square(m->x, m->y);
        } else if (m->disguise_type != disguise_none) {
            mimic_hit_message(m, h.zapped->kind);
        } else {
            show_message("%s looks%s better.", monster_the_name_cap(m), extra ? " much" : "");
        }
    }
    // Healing a pet or a peaceful monster moves the record by 1 for a healer. For other roles it
    // moves by the sign of the alignment: +1 for a positive one, -1 for a negative one, and 0 in
    // between.
    if (m->tameness > 0 || m->peaceful)
        change_alignment_record(hero_role_is(role_healer) ? 1 : hero.alignment_type > 0 ? 1
                                                               : hero.alignment_type < 0 ? -1 : 0);
}

void stone_to_flesh_on_monster(monster_hit &h) {
    monster *m = h.m;
    // Only stone golems are affected; any other monster is left without even being woken.
    if (m->kind != kind_of(mk_stone_golem)) {
        h.wake = false;
        return;
    }
    char name[name_buffer_size];
    // Name and visibility are both recorded before the change, because the message speaks of the
    // golem as it was.
    std::snprintf(name, sizeof name, "%s", monster_the_name_cap(m));
    bool seen = hero_sees_monster(m);
    if (change_monster_form(m, kind_of(mk_flesh_golem), false, false)) {
        if (seen) show_message("%s turns to flesh!", name);
    } else if (seen) {
        show_message("%s looks rather fleshy for a moment.", name);
    }
}

void drain_life_on_monster(monster_hit &h) {
    monster *m = h.m;
    // The die is doubled before the spell bonus is added, so the bonus itself is not doubled: a
    // roll of 5 with a bonus of 2 gives 12.
    int damage = roll_die(8);
    if (double_beam_damage()) damage *= 2;
    damage += spell_damage_bonus();
    if (resists_level_drain(m)) {
        shield_effect_at(m->x, m->y);
        return;
    }
    if (monster_resists_damage(m, h.zapped->object_class, damage, false) || m->hit_points <= 0) return;
    m->hit_points -= damage;
    // The maximum sinks along with the current points, so the loss cannot simply be healed back.
    m->max_hit_points -= damage;
    // A monster at level 0 has no level left to lose and dies, as does one whose current or
    // maximum points fall below 1.
    if (m->hit_points < 1 || m->max_hit_points < 1 || m->level == 0) {
        monster_killed_by_hero(m, kill_show_message);
        return;
    }
    --m->level;
    if (hero_sees_monster(m)) show_message("%s suddenly seems weaker!", monster_the_name_cap(m));
}

void slow_on_monster(monster_hit &h) {
    monster *m = h.m;
    if (monster_resists_damage(m, h.zapped->object_class, 0, false)) return;
    change_monster_speed(m, -1, h.zapped);
    mon_wear_armor(m, false);
    // A vortex or an air elemental that holds the hero is torn open by the slowing and lets him
    // out; other engulfers only slow down.
    if (hero_engulfed() && hero.holder == m &&
        (m->kind->mclass == mclass_vortex || m->kind == kind_of(mk_air_elemental))) {
        msg_you("disrupt %s!", monster_the_name(m));
        show_message("A huge hole opens up...");
        expel_hero(m, nullptr, true);
    }
}

void turn_undead_on_monster(monster_hit &h) {
    monster *m = h.m;
    h.wake = false;
    // Carried corpses are tried for any target, undead or not. If one comes alive its bearer
    // wakes, even though turning does nothing else to a living monster.
    if (revive_carried_corpses(m)) h.wake = true;
    if (!kind_has2(m->kind, mf2::undead)) return;
    h.reveal_invisible = true;
    h.wake = true;
    int damage = roll_die(8);
    if (double_beam_damage()) damage *= 2;
    // The wand gets no spell bonus; the same handler serves both, so the kind has to be asked.
    if (h.zapped->kind == kind_spellbook_turn_undead) damage += spell_damage_bonus();
    // With this flag up, bhito passes over objects that carry the bypass mark for the rest of the
    // zap.
    bypass_flag = true;
    // Only a monster that failed its resistance and is still alive takes flight.
    if (!monster_resists_damage(m, h.zapped->object_class, damage, false) && m->hit_points > 0)
        make_monster_flee(m, 0, false, true);
}

void striking_on_monster(monster_hit &h) {
    monster *m = h.m;
    const char *word = h.zapped->kind == kind_wand_striking ? "wand" : "spell";
    if (resists_magic(m)) {
        shield_effect_at(m->x, m->y);
    } else if (hero_engulfed() || roll_die(20) < 10 + mon_armor_class(m)) {
        // 2d12 gives 2 to 24; the doubling comes before the force bolt's bonus, so that bonus
        // counts once.
        int damage = roll_dice(2, 12);
        if (double_beam_damage()) damage *= 2;
        if (h.zapped->kind == kind_spellbook_force_bolt) damage += spell_damage_bonus();
        queue_map_effect(m->x, m->y, map_effect_hero_hurt);
        // Reported before the damage is applied, so the hit is told ahead of any death it causes.
        report_hit(word, m, damage_punctuation(damage));
        monster_resists_damage(m, h.zapped->object_class, damage, true);
    } else {
        report_miss(word, m);
    }
    // Reached after a shield and after a miss as well: the zap shows its kind whatever the
    // outcome.
    make_known(h.zapped->kind);
}

}  // namespace

// Each handler works through a monster_hit and may change its two flags. What they ask for, waking
// and marking the square, is done once after the switch. The result is 0 for all kinds.
int beam_hits_monster(monster *m, object *zapped) {
    monster_hit h{m, zapped};
    switch (zapped->kind) {
        case kind_wand_polymorph:
        case kind_spellbook_polymorph:
        case kind_potion_polymorph:
            polymorph_monster(h);
            break;
        case kind_wand_cancellation:
        case kind_spellbook_cancellation:
            // The last argument leaves the inventory out: a zap cancels the monster itself, not
            // what it carries.
            apply_cancellation(m, zapped, true, true, false);
            break;
        case kind_wand_teleportation:
        case kind_spellbook_teleport_away:
            // A monster that could not be sent away is still standing there, so its square is
            // worth marking.
            if (!hero_teleports_monster(m, true)) h.reveal_invisible = true;
            break;
        case kind_wand_make_invisible:
            make_invisible(h);
            break;
        case kind_wand_nothing:
        case kind_wand_locking:
        case kind_spellbook_wizard_lock:
            h.wake = false;
            break;
        case kind_wand_probing:
            h.wake = false;
            h.reveal_invisible = true;
            probe_monster(m);
            make_known(zapped->kind);
            break;
        case kind_wand_opening:
        case kind_spellbook_knock:
            opening_on_monster(h);
            break;
        case kind_spellbook_healing:
        case kind_spellbook_extra_healing:
            healing_on_monster(h);
            break;
        case kind_wand_light:
            if (flash_blinds_monster(m, zapped)) {
                make_known(zapped->kind);
                h.reveal_invisible = true;
            }
            break;
        case kind_wand_sleep:
            h.reveal_invisible = true;
            // The number of dice is the wand's enchantment plus one: a wand at 4 rolls 5d12, for 5
            // to 60 turns. A holder put to sleep has to let the hero go.
            if (sleep_monster_for(m, roll_dice(zapped->enchantment + 1, 12), wand_class))
                release_hero_if_holder_asleep(m);
            if (!hero_blind()) make_known(zapped->kind);
            break;
        case kind_spellbook_stone_to_flesh:
            stone_to_flesh_on_monster(h);
            break;
        case kind_spellbook_drain_life:
            drain_life_on_monster(h);
            break;
        case kind_wand_slow_monster:
        case kind_spellbook_slow_monster:
            slow_on_monster(h);
            break;
        case kind_wand_speed_monster:
            if (!monster_resists_damage(m, zapped->object_class, 0, false)) {
                change_monster_speed(m, 1, zapped);
                mon_wear_armor(m, false);
            }
            break;
        case kind_wand_undead_turning:
        case kind_spellbook_turn_undead:
            turn_undead_on_monster(h);
            break;
        case kind_wand_striking:
        case kind_spellbook_force_bolt:
            striking_on_monster(h);
            break;
        default:
            impossible("What an interesting effect (%d)", zapped->kind);
            break;
    }
    if (h.wake) {
        // The monster may have died from the effect. A dead one is not woken, but a mimic's
        // disguise still has to be lifted.
        if (m->hit_points > 0) {
            wake_monster(m);
            monster_reacts_to_attack(m);
            // An empty shops_here means the hero stands outside any shop, so an attacked keeper
            // comes after him.
            if (m->shopkeeper && !hero.shops_here[0]) shopkeeper_pursues(m);
        } else if (m->disguise_type != disguise_none) {
            reveal_mimic(m);
        }
    }
    // The place where the beam struck is used, not the monster's own position, which the effect
    // may have changed.
    if (h.reveal_invisible && m->hit_points > 0 && is_in_sight(beam_hit_position.x, beam_hit_position.y) &&
        !hero_perceives_monster(m))
        remember_unseen_monster(beam_hit_position.x, beam_hit_position.y);
    return 0;
}

// ---------------------------------------------------------------------------
// Probing.

void probe_monster(monster *m) {
    monster_status_line(m);
    // When the beam met a part other than the head, only the status line is shown and the
    // belongings stay unknown.
    if (not_on_head) return;
    if (m->minvent) {
        // The looks are marked as seen before the list is shown, so the display can already use
        // them.
        for (object *o = m->minvent; o; o = o->next) o->appearance_seen = true;
        display_minventory(m, 2, nullptr);
    } else if (!m->gold) {
        show_message("%s is not carrying anything.", monster_the_name_sure_cap(m));
    }
}

// ---------------------------------------------------------------------------
// Cancellation and draining.

namespace {

// Worn bonuses the object gives are taken back (by the amount, the whole
// enchantment for cancelling, one point for draining).
void take_back_worn_bonus(object *o, int amount) {
    // The amount is signed: taking back an enchantment of -2 raises the attribute by 2, which
    // cancels the penalty.
    if (!o->worn_mask || !amount) return;
    attribute_block &a = hero.attributes;
    // The hero's own slots are compared because worn_mask alone does not say who wears the object;
    // monsters' gear, such as a saddle, carries that mask too.
    if (o == worn_helmet && o->kind == kind_helm_of_brilliance) {
        a.attr_bonus[attr_int] = static_cast<int8_t>(a.attr_bonus[attr_int] - amount);
        a.attr_bonus[attr_wis] = static_cast<int8_t>(a.attr_bonus[attr_wis] - amount);
        gflags.status_redraw = true;
    } else if (o == worn_gloves && o->kind == kind_gauntlets_of_dexterity) {
        a.attr_bonus[attr_dex] = static_cast<int8_t>(a.attr_bonus[attr_dex] - amount);
        gflags.status_redraw = true;
    } else if (o == worn_left_ring || o == worn_right_ring) {
        switch (o->kind) {
            case kind_ring_adornment:
                a.attr_bonus[attr_cha] = static_cast<int8_t>(a.attr_bonus[attr_cha] - amount);
                gflags.status_redraw = true;
                break;
            case kind_ring_gain_strength:
                a.attr_bonus[attr_str] = static_cast<int8_t>(a.attr_bonus[attr_str] - amount);
                gflags.status_redraw = true;
                break;
            case kind_ring_gain_constitution:
                a.attr_bonus[attr_con] = static_cast<int8_t>(a.attr_bonus[attr_con] - amount);
                gflags.status_redraw = true;
                break;
            case kind_ring_increase_accuracy:
                hero.hit_bonus = static_cast<int8_t>(hero.hit_bonus - amount);
                break;
            case kind_ring_increase_damage:
                hero.damage_bonus = static_cast<int8_t>(hero.damage_bonus - amount);
                break;
            // No stored bonus is changed for protection; only the status line is marked for
            // redrawing, and apply_cancellation recomputes the armour class.
            case kind_ring_protection:
                gflags.status_redraw = true;
                break;
            default:
                break;
        }
    }
}

// A shop's object loses its value by the hero's magic: the hero pays.
void charge_for_cancelled(object *o) {
    // Callers run this before they alter the object, so that the copy put on the bill still shows
    // it in its old state.
    if (o->no_charge) return;
    if (o->location == loc_floor) {
        if (!shopkeeper_inside_shop(o->x, o->y)) return;
        // With the hero inside the same shop the object goes on his bill; zapped from elsewhere,
        // it is charged as stolen.
        if (on_shop_floor_for_sale(hero.x, hero.y) && hero_in_shop_of(o->x, o->y)) {
            show_message_once("You cancel it, you pay for it!");
            shop_bill_copy(o);
        } else {
            charge_stolen_goods(o, o->x, o->y, false, false);
        }
    } else if (o->location == loc_invent && o->unpaid && hero.shops_here[0] &&
               shopkeeper_inside_shop(hero.x, hero.y)) {
        show_message("You cancel an unpaid object, you pay for it!");
        shop_bill_copy(o);
    }
}

bool is_weapon_tool(const object *o) { return o->object_class == tool_class && object_kinds[o->kind].skill != 0; }

// The weight is worked out from the new kind, so kind and weight have to change together.
void change_kind(object *o, int kind) {
    o->kind = static_cast<int16_t>(kind);
    o->weight = static_cast<uint32_t>(object_weight(o));
}

}  // namespace

void cancel_object(object *o) {
    // Must come first: the worn bonus equals the old enchantment, which is lost further down.
    take_back_worn_bonus(o, o->enchantment);
    bool enchanted_gear = o->enchantment &&
                          (o->object_class == armor_class || o->object_class == weapon_class || is_weapon_tool(o));
    // Plain objects without enchantment skip this block and lose only their blessing or curse.
    // Acid and sickness are named because they are to be changed whether or not their kind counts
    // as magic.
    if (kind_has(o->kind, kf_magic) || enchanted_gear ||
        is_kind(o, {kind_potion_acid, kind_potion_sickness})) {
        bool keeps = is_kind(o, {kind_wand_cancellation, kind_magic_lamp, kind_candelabrum});
        // A wand is set to -1, so even one at 0 is still changed; everything else goes to 0. A +3
        // sword and a -2 helmet both end at 0.
        int cancelled = o->object_class == wand_class ? -1 : 0;
        if (!keeps && o->enchantment != cancelled) {
            charge_for_cancelled(o);
            o->enchantment = static_cast<int8_t>(cancelled);
        }
        // The excluded kinds, blank ones among them, are left as they are, so cancelling them
        // again neither charges nor changes anything.
        if (o->object_class == scroll_class && o->kind != kind_scroll_blank_paper) {
            charge_for_cancelled(o);
            change_kind(o, kind_scroll_blank_paper);
            o->enchantment = 0;
        } else if (o->object_class == spellbook_class && o->kind != kind_spellbook_cancellation &&
                   o->kind != kind_book_of_the_dead && o->kind != kind_spellbook_blank_paper) {
            charge_for_cancelled(o);
            change_kind(o, kind_spellbook_blank_paper);
        } else if (o->object_class == potion_class && o->kind != kind_potion_water) {
            charge_for_cancelled(o);
            // These two potions turn to fruit juice; all others become water.
            if (is_kind(o, {kind_potion_sickness, kind_potion_see_invisible})) {
                change_kind(o, kind_potion_fruit_juice);
            } else {
                change_kind(o, kind_potion_water);
                o->erosion = 0;  // undiluted
            }
        }
    }
    // Potions of water skipped the branch above, yet blessed water is about to lose its blessing,
    // so the charge is made here.
    if (o->kind == kind_potion_water && o->blessed) charge_for_cancelled(o);
    unbless_object(o);
    uncurse_object(o);
}

// Gives 1 only when a point was really taken. Enchantments of 0 or below are left alone, so
// draining does not push an object into the negative.
int reduce_object_enchantment(object *o) {
    bool chargeable = kind_has(o->kind, kf_charged) && o->object_class != weapon_class &&
                      o->object_class != armor_class;
    bool gear = (o->object_class == weapon_class || o->object_class == armor_class || is_weapon_tool(o));
    if (o->enchantment <= 0 || !(chargeable || gear)) return 0;
    if (object_resist_roll(o, 10, 90)) return 0;
    charge_for_cancelled(o);
    --o->enchantment;
    // One point is taken back to match the one just lost; the two must stay in step or the hero
    // would keep a bonus his ring no longer gives.
    take_back_worn_bonus(o, 1);
    if (o->location == loc_invent) notify_inventory_changed();
    return 1;
}

// The hero is passed as hero_monster. The result is 0 when the target resisted and 1 otherwise;
// after a 1 the target may be dead, so callers should not rely on it.
int apply_cancellation(monster *target, object *zapped, bool hero_attacks, bool may_kill, bool cancel_inventory) {
    bool is_hero = target == &hero_monster;
    // zapped may be null, in which case class 0 stands in for the resistance roll.
    if (!is_hero && monster_resists_damage(target, zapped ? zapped->object_class : 0, 0, false)) return 0;
    // Magic resistance protects the hero from others only; a cancellation he causes himself goes
    // through.
    if (is_hero && !hero_attacks && hero_magic_resistant())
        return 0;
    if (cancel_inventory) {
        object *head = is_hero ? invent : target->minvent;
        // cancel_object changes objects in place and does not unlink them, so following next
        // directly works here.
        for (object *o = head; o; o = o->next) cancel_object(o);
        if (is_hero) {
            gflags.status_redraw = true;
            // The armour class depends on enchantments that have just gone, so it is computed
            // after the whole list.
            compute_hero_ac();
        }
    }
    if (!is_hero) {
        target->cancelled = true;
        lycanthrope_change_check(target);
        if (target->kind == kind_of(mk_clay_golem)) {
            if (hero_sees_monster(target))
                show_message("Some writing vanishes from %s head!", monster_possessive(target));
            // A clay golem loses the writing that animates it. Who gets the kill depends on
            // hero_attacks, and without may_kill it survives as a cancelled monster.
            if (may_kill) {
                if (hero_attacks) hero_kills_monster(target);
                else monster_killed_by(target, "", damage_mage_spell);
            }
        }
    } else if (hero.polyform_kind != hero.own_kind) {
        if (hero.polyform_kind == mk_clay_golem && !hero_blind())
            show_message("Some writing vanishes from %s head!", "your");
        if (has_property(prop_unchanging)) msg_your("amulet grows hot for a moment, then cools.");
        else revert_to_own_form();
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Positions.

bool monster_map_position(const monster *m, int *x, int *y, bool allow_buried) {
    // The hero's position lives in hero, not in his monster record. For others an x of 0 means off
    // the map. On false the outputs are left untouched.
    if (m == &hero_monster) {
        *x = hero.x;
        *y = hero.y;
        return true;
    }
    if (m->x == 0 || (m->buried && !allow_buried)) return false;
    *x = m->x;
    *y = m->y;
    return true;
}

// Climbs to the outermost container. For a corpse in a sack in a chest on the floor, depth is 2
// and location is loc_floor. The result is a monster only when one carries the whole; otherwise it
// is nullptr, even for the hero's pack.
monster *outermost_container(object *o, int *location, int *depth) {
    *depth = 0;
    object *outer = o;
    while (outer->location == loc_contained && outer->container) {
        outer = outer->container;
        ++*depth;
    }
    *location = outer->location;
    return outer->location == loc_minvent ? outer->carrier : nullptr;
}

// ---------------------------------------------------------------------------
// Reviving.

void revive_egg(object *egg) {
    if (egg->kind != kind_egg || !valid_kind_number(egg->corpse_kind) || species_gone(egg->corpse_kind, true)) return;
    // Only the timer is set; the egg hatches later, so callers must not count it as a revival.
    schedule_egg_hatch(egg);
}

namespace {

bool kind_has_seducing_attack(const monster_kind *k) {
    return has_damage_type(k, damage_seduce) || has_damage_type(k, damage_seduce_encounter);
}

// The special kinds that come back as something else, with a hundred hit
// points and fast.
monster *revive_substituted(object *corpse, int x, int y) {
    // A local copy, because the substitution writes the new kind through the pointer and the
    // corpse has to keep its own.
    int kind = corpse->corpse_kind;
    // A nullptr here means no substitution or no monster; corpse_to_monster then goes on with the
    // ordinary ways.
    if (!substitute_special_kind(&kind, true)) return nullptr;
    monster *m = spawn_monster(kind, x, y, spawn::no_inventory | spawn::no_strategy);
    if (!m) return nullptr;
    m->hit_points = m->max_hit_points = 100;
    change_monster_speed(m, 2, nullptr);
    return m;
}

void remove_revived_corpse(object *corpse, int x, int y) {
    switch (corpse->location) {
        case loc_floor:
            // Only one corpse of a stack on the floor came alive, so it is split off and the rest
            // stays.
            if (corpse->quantity > 1) corpse = splitobj(corpse, 1);
            delete_object(corpse);
            update_square(x, y);
            break;
        case loc_contained:
            obj_extract_self(corpse);
            free_object_tree(corpse);
            break;
        case loc_invent:
            use_up_one(corpse);
            break;
        case loc_minvent:
            monster_uses_up_object(corpse->carrier, corpse);
            break;
        default:
            // A corpse anywhere else cannot be taken out of its list correctly, so the game stops.
            panic("revive");
    }
}

}  // namespace

monster *revive_stored_monster(object *o, int x, int y) {
    if (o->attached_kind != attached_monster_record) return nullptr;
    // This record belongs to the function until replace_monster_record takes it over; each earlier
    // exit has to free it.
    monster *copy = attached_monster(o, true);
    if (!copy) return nullptr;
    // A monster drained to no maximum hit points cannot return, except for a rider, whose maximum
    // is raised again below.
    if (copy->max_hit_points <= 0 && !is_rider_kind(copy->kind)) {
        free_monster_record(copy);
        return nullptr;
    }
    // The new monster serves to find a valid place and fresh state. The stored record then takes
    // both over and replaces it, keeping its own identity, level and maximum hit points.
    monster *fresh = spawn_monster(copy->kind_number, x, y, spawn::no_inventory | spawn::no_strategy | spawn::uncounted);
    if (!fresh) {
        free_monster_record(copy);
        return nullptr;
    }
    if (!copy->id) copy->id = fresh->id;
    copy->x = fresh->x;
    copy->y = fresh->y;
    copy->believed_x = fresh->believed_x;
    copy->believed_y = fresh->believed_y;
    copy->minvent = fresh->minvent;
    // The list now belongs to the copy; if the outgoing record kept it too, the objects would have
    // two owners.
    fresh->minvent = nullptr;
    // Each object points back at its carrier, which would otherwise be the record about to be
    // replaced.
    for (object *item = copy->minvent; item; item = item->next) item->carrier = copy;
    copy->wielded = fresh->wielded;
    copy->worn_mask = fresh->worn_mask;
    copy->weapon_check = fresh->weapon_check;
    copy->strategy = fresh->strategy;
    copy->worm_number = fresh->worm_number;
    copy->fleeing = fresh->fleeing;
    copy->flee_timer = fresh->flee_timer;
    copy->hidden = fresh->hidden;
    copy->buried = fresh->buried;
    copy->last_move_turn = fresh->last_move_turn;
    copy->disguise_type = fresh->disguise_type;
    // A rider gets the higher of both maxima, which also covers a stored maximum of 0.
    if (is_rider_kind(copy->kind) && fresh->max_hit_points > copy->max_hit_points)
        copy->max_hit_points = fresh->max_hit_points;
    copy->hit_points = copy->max_hit_points;
    copy->eating_turns = 0;
    copy->trapped = copy->leashed = copy->asleep = copy->stunned = copy->confused = false;
    copy->can_move = true;
    copy->paralysis_timer = 0;
    copy->can_see = true;
    copy->blind_timer = 0;
    // Cancellation is lifted on revival except for kinds with a seducing attack, which stay
    // cancelled.
    if (!kind_has_seducing_attack(copy->kind)) copy->cancelled = false;
    // After this the fresh record must not be used; the copy stands in its place.
    replace_monster_record(fresh, copy);
    return copy;
}

// Finds a square, makes the monster by one of three ways, rejoins it with its ghost and only then
// removes the corpse. Any nullptr comes before that removal, so a failed revival leaves the corpse
// where it was.
monster *corpse_to_monster(object *corpse) {
    if (corpse->kind != kind_corpse || !valid_kind_number(corpse->corpse_kind)) return nullptr;
    int x = 0, y = 0;
    if (corpse->location == loc_contained) {
        int where = 0, depth = 0;
        monster *carrier = outermost_container(corpse, &where, &depth);
        // outermost_container returns only the carrier, so the container itself is looked up again
        // for its position.
        object *outer = corpse;
        while (outer->location == loc_contained && outer->container) outer = outer->container;
        if (where == loc_floor) {
            x = outer->x;
            y = outer->y;
        } else if (where == loc_invent) {
            x = hero.x;
            y = hero.y;
        } else if (where == loc_minvent && carrier) {
            if (!monster_map_position(carrier, &x, &y, false)) return nullptr;
        } else {
            return nullptr;
        }
        object *direct = corpse->container;
        // Depth 2 still works and depth 3 does not. The lock, the statue and the bag are asked of
        // the innermost container only, and out of a bag of holding a corpse gets free one time in
        // 40.
        if (!x || !y || direct->locked || depth > 2 || direct->kind == kind_statue ||
            (direct->kind == kind_bag_of_holding && rand_below(40) != 0))
            return nullptr;
    } else if (!object_map_position(corpse, &x, &y, 0)) {
        return nullptr;
    }
    // The square may be taken, often by the corpse's own carrier. If no free one is found the old
    // square is kept and the spawning below decides.
    if (monster *there = unburied_monster_at(x, y); there) {
        map_pos spot{};
        if (nearest_free_spot(&spot, x, y, kind_of(corpse->corpse_kind))) {
            x = spot.x;
            y = spot.y;
        }
    }

    monster *m = revive_substituted(corpse, x, y);
    if (!m) {
        if (corpse->attached_kind == attached_monster_record) {
            m = revive_stored_monster(corpse, x, y);
            // A former pet does not simply resume its loyalty; how it feels is settled anew after
            // its death.
            if (m && m->tameness > 0) wary_pet_after_death(m, true);
        } else {
            m = spawn_monster(corpse->corpse_kind, x, y, spawn::no_inventory | spawn::no_strategy | spawn::uncounted);
        }
    }
    if (!m) return nullptr;

    if (corpse->attached_kind == attached_monster_id) {
        const uint8_t *d = object_data(corpse);
        // The id is stored low byte first: bytes 5, 1, 0, 0 give 5 + 256 = 261. Fewer than four
        // bytes count as id 0.
        uint32_t ghost_id = corpse->data_length >= 4 ? d[0] | d[1] << 8 | d[2] << 16 | static_cast<uint32_t>(d[3]) << 24 : 0;
        for (monster *ghost = fmon; ghost; ghost = ghost->next) {
            if (ghost->id != ghost_id || ghost->hit_points <= 0 || ghost->kind != kind_of(mk_ghost)) continue;
            int gx = ghost->x, gy = ghost->y;
            // Read before the ghost dies, since the revived body inherits it.
            int tameness = ghost->tameness;
            if (hero_sees_monster(ghost)) show_message("%s is suddenly drawn into its former body!", monster_the_name_cap(ghost));
            monster_dies(ghost);
            update_square(gx, gy);
            if (tameness > 0) {
                // Taming may hand back a different record for the monster, so m has to follow it
                // before it is used again.
                if (monster *tame = tame_monster(m, nullptr)) m = tame;
                m->tameness = static_cast<int8_t>(tameness);
            }
            m->confused = true;
            // The ghost is dead, so its next pointer must not be followed.
            break;
        }
        // The link to the ghost has been used and is cleared, whether or not a ghost was found.
        corpse->attached_kind = attached_none;
    }
    if (const char *name = object_own_name(corpse)) m = set_monster_name(m, name);
    // A revived quest leader is no longer dead, and the quest's mark has to say so.
    if (m->kind->sound == sound_leader || (quest_leader_id && m->id == quest_leader_id))
        quest_status[2] &= static_cast<uint8_t>(~quest2_leader_dead);
    // A partly eaten corpse gives back fewer hit points; the line below keeps at least 1, so the
    // monster does not start out dead.
    if (corpse->eaten) m->hit_points = partly_eaten_value(m->hit_points, corpse);
    if (m->hit_points < 1) m->hit_points = 1;
    m->revived = true;
    // Last, because name, eaten state and attached data were read from the corpse until now, and
    // this can free it.
    remove_revived_corpse(corpse, x, y);
    return m;
}

int revive_carried_corpses(monster *target) {
    bool is_hero = target == &hero_monster;
    object *head = is_hero ? invent : target->minvent;
    // An invisible bearer is not named even when the hero can see it.
    bool owner_seen = is_hero || (hero_sees_monster(target) && !target->invisible);
    char owner[name_buffer_size] = "";
    int count = 0;
    object *next = nullptr;
    for (object *o = head; o; o = next) {
        // Fetched first, because a revival takes the corpse out of this list and may free it.
        next = o->next;
        if (o->kind == kind_egg) {
            revive_egg(o);
            continue;
        }
        if (o->kind != kind_corpse) continue;
        char name[name_buffer_size] = "";
        // The name is built beforehand for the same reason: after a success the corpse may be
        // gone.
        if (owner_seen) std::snprintf(name, sizeof name, "%s", corpse_name(o, false));
        monster *m = corpse_to_monster(o);
        if (!m) continue;
        ++count;
        if (owner_seen) {
            // The owner's name is made once, at the first corpse that revives, and reused for the
            // others.
            if (!owner[0])
                std::snprintf(owner, sizeof owner, "%s", is_hero ? "Your" : monster_possessive_cap(target));
            show_message("%s %s suddenly comes alive!", owner, name);
        } else if (hero_sees_monster(m)) {
            show_message("%s suddenly appears!", monster_a_name_cap(m));
        }
    }
    return count;
}

// ---------------------------------------------------------------------------
// Shuddering, golems and polymorphing objects.

bool object_shudders(object *o) {
    // Wands and cursed objects shudder one time in 3, blessed ones one in 12, the rest one in 8. A
    // stack of more than four halves these numbers: 8 becomes 4, and 3 becomes 1, which means it
    // shudders every time.
    int odds = (o->object_class == wand_class || o->cursed) ? 3 : o->blessed ? 12 : 8;
    if (o->quantity > 4) odds /= 2;
    return rand_below(odds) == 0;
}

namespace {

// A shop's goods destroyed by the hero's magic go on the bill.
void bill_destroyed_goods(object *o) {
    if (o->location != loc_floor || !on_shop_floor_for_sale(o->x, o->y)) return;
    // Inside the same shop the goods go on the bill as used up; from outside they count as stolen.
    if (hero_in_shop_of(o->x, o->y)) bill_picked_up_object(o, false, false, true);
    else charge_stolen_goods(o, o->x, o->y, false, false);
}

}  // namespace

void shudder_object(object *o) {
    objects_shuddered = true;
    // The first material drawn stays for the whole pile. Each single object in the stack has one
    // chance in luck + 45, so at luck 0 a stack of 10 gets ten draws at 1 in 45.
    if (pile_golem_material < 0) {
        for (int32_t i = 0; i < o->quantity; ++i)
            if (rand_below(hero_luck() + 45) == 0) {
                pile_golem_material = kind_material(o->kind);
                break;
            }
    }
    object *gone = o;
    if (o->quantity > 1) {
        int32_t q = o->quantity > 30000 ? 30000 : o->quantity;
        // From a stack of 5 between 1 and 4 are destroyed, so at least one is left, unchanged. A
        // single object goes entirely.
        gone = splitobj(o, roll_die(q - 1));
    }
    bill_destroyed_goods(gone);
    delete_object(gone);
}

namespace {

struct golem_row {
    int kind;
    // Fills the message in golem_from_pile and so brings its own trailing space; the empty word
    // leaves no gap.
    const char *word;
};

golem_row golem_of_material(int material) {
    switch (material) {
        case mat_mysterious:
        case mat_flesh: return {mk_flesh_golem, "organic "};
        case mat_paper: return {mk_paper_golem, "paper "};
        case mat_cloth: return {mk_rope_golem, "cloth "};
        case mat_leather: return {mk_leather_golem, "leather "};
        case mat_wooden: return {mk_wood_golem, "wood "};
        case mat_bone: return {mk_skeleton, "bony "};
        case mat_iron:
        case mat_metal:
        case mat_mithril: return {mk_iron_golem, "metal "};
        case mat_copper:
        case mat_silver:
        case mat_platinum:
        case mat_gemstone:
        case mat_stone: return {rand_below(2) == 0 ? mk_clay_golem : mk_stone_golem, "lithic "};
        case mat_gold: return {mk_gold_golem, "gold "};
        case mat_glass: return {mk_glass_golem, "glassy "};
        default: return {mk_straw_golem, ""};
    }
}

}  // namespace

void golem_from_pile(object *pile, int material) {
    // A lone object cannot meld with anything; it takes two objects or a stack.
    if (!pile || (!pile->nexthere && pile->quantity == 1)) return;
    int x = pile->x, y = pile->y;
    golem_row row = golem_of_material(material);
    // An extinct golem kind is passed on as -1, while the budget and the message's word still come
    // from the row.
    int kind = species_gone(row.kind, false) ? -1 : row.kind;
    monster *golem = spawn_monster(kind, x, y, 0);
    // The golem's weight serves as a limit on how many objects it absorbs: each one counts 1,
    // whatever it weighs itself.
    int32_t budget = kind_of(row.kind)->weight;
    object *next = nullptr;
    for (object *o = object_piles[x][y]; o && budget > 0; o = next) {
        next = o->nexthere;
        if (o->kind == kind_heavy_iron_ball || o->kind == kind_iron_chain || object_resist_roll(o, 0, 0)) continue;
        int32_t r = rand_below(budget + 1);
        // Objects of the golem's material are taken unless r is 0, others only when r is 0. With a
        // budget of 400, r is 0 once in 401 draws, so a matching object is rarely spared and a
        // foreign one rarely taken.
        if ((r != 0) != (kind_material(o->kind) == material)) continue;
        bill_destroyed_goods(o);
        // The last stack may push the budget below 0, which ends the loop just as 0 does.
        budget = o->quantity >= 32767 ? 0 : budget - o->quantity;
        delete_object(o);
    }
    if (golem && is_in_sight(x, y))
        show_message("Some %sobjects meld, and %s arises from the pile!", row.word, monster_a_name(golem));
}

// Kind 0 asks for a random object of the same class, any other value for that very kind. The old
// object is deleted and the new one returned; only when nothing could be made does o come back
// unchanged. Callers must go on with the result, not with o.
object *polymorph_object(object *o, int kind) {
    if (o->kind == kind_boulder && hero_in_dovarod()) adjust_luck(-1);
    object *made = nullptr;
    if (kind) {
        made = make_object(kind, false, false);
        bool old_figure = is_kind(o, {kind_corpse, kind_statue, kind_figurine});
        // Corpse, statue and figurine keep the species among themselves; becomes_its_corpse
        // depends on this to get the right corpse.
        if (made && old_figure && is_kind(made, {kind_corpse, kind_statue, kind_figurine}))
            made->corpse_kind = o->corpse_kind;
    } else {
        for (int tries = 0; tries < 3; ++tries) {
            if (made) free_object_tree(made);
            made = make_random_object(o->object_class, false);
            // Up to three draws look for an object that is magic or plain like the old one; the
            // third stands even if it does not match.
            if (!made || kind_has(made->kind, kf_magic) == kind_has(o->kind, kf_magic)) break;
        }
    }
    if (!made) return o;

    made->quantity = o->quantity;
    made->no_charge = o->no_charge;
    if (o->location == loc_invent) made->letter = o->letter;
    // An egg with this mark remains an egg, but of a newly drawn species. If no hatchable species
    // turns up in 100 tries it stays without one and gets no timer.
    if (o->kind == kind_egg && o->enchantment) {
        change_kind(made, kind_egg);
        made->corpse_kind = -1;
        made->enchantment = 0;
        for (int tries = 0; tries < 100; ++tries) {
            int k = hatchable_kind(rand_below(381));
            if (valid_kind_number(k) && !species_gone(k, true)) {
                made->corpse_kind = k;
                made->enchantment = 1;
                schedule_egg_hatch(made);
                break;
            }
        }
    }
    if (made->object_class == wand_class || made->object_class == weapon_class ||
        made->object_class == armor_class)
        made->enchantment = o->enchantment;
    made->recharged = o->recharged;
    made->cursed = o->cursed;
    made->blessed = o->blessed;
    int m_new = kind_material(made->kind);
    // These tests rely on the order of the material constants, so renumbering them would change
    // what burns and rots.
    bool burns = m_new <= mat_wooden && m_new != mat_liquid;
    bool iron = m_new == mat_iron, copper = m_new == mat_copper;
    bool rots = (m_new >= mat_wax && m_new <= mat_wooden) || m_new == mat_bone;
    // Damage is kept only where the new material can suffer it: iron keeps both kinds, while
    // copper drops erosion and keeps erosion2.
    made->erosion = (burns || iron) ? o->erosion : 0;
    made->erosion2 = (copper || iron || rots) ? o->erosion2 : 0;
    if (iron || copper || burns || rots) made->erodeproof = o->erodeproof;
    if (is_kind(made, {kind_large_box, kind_chest})) made->trapped = o->trapped && is_kind(o, {kind_large_box, kind_chest});
    else if (is_kind(made, {kind_arrow, kind_crossbow_bolt, kind_dart, kind_shuriken}))
        made->trapped = is_poisoned(o);
    // A crocodile's corpse becomes low boots in place of whatever was drawn, without the
    // properties copied so far.
    if (!kind && o->corpse_kind == mk_crocodile && o->kind == kind_corpse) {
        free_object_tree(made);
        made = make_object(kind_low_boots, false, false);
        made->quantity = 1;
        made->cursed = made->blessed = false;
        made->erodeproof = true;
        made->enchantment = 0;
    }
    // A newly made container may come filled, and polymorph must not produce its contents out of
    // nothing.
    while (object *inside = made->contents) {
        obj_extract_self(inside);
        free_object_tree(inside);
    }
    // Kinds that do not stack shrink to one. A random change also shrinks a stack of n with n
    // chances in 1000, so 50 objects become one in 5 percent of cases.
    if (made->quantity > 1 && (!kind_has(made->kind, kf_merges) || (!kind && rand_below(1000) < made->quantity)))
        made->quantity = 1;

    switch (made->object_class) {
        case tool_class:
            if (made->kind == kind_magic_lamp) {
                // A magic lamp cannot be gained this way, and a marker counts as already recharged
                // once.
                change_kind(made, kind_oil_lamp);
                made->age = 1500;
            } else if (made->kind == kind_magic_marker) {
                made->recharged = 1;
            }
            break;
        case potion_class:
            // Polymorph does not yield its own source; the same holds for books and wands below,
            // and a wand does not become one of wishing either.
            while (made->kind == kind_potion_polymorph)
                change_kind(made, random_kind_in_range(class_first_kind[potion_class], class_last_kind(potion_class)));
            break;
        case spellbook_class:
            while (made->kind == kind_spellbook_polymorph)
                change_kind(made, random_kind_in_range(class_first_kind[spellbook_class], kind_spellbook_blank_paper));
            made->enchantment = static_cast<int8_t>(o->enchantment + 1);
            break;
        case wand_class:
            while (made->kind == kind_wand_wishing || made->kind == kind_wand_polymorph)
                change_kind(made, random_kind_in_range(class_first_kind[wand_class], class_last_kind(wand_class)));
            // The count rises with 6 chances in 7 from 0, less often as it grows, and no longer
            // once it is 6.
            if (rand_below(7) > made->recharged) ++made->recharged;
            break;
        case gem_class:
            // Stone turned into something better may fall back to half as many rocks: a pair does
            // so one time in 4, five or more every time, a single stone not at all.
            if (roll_die(4) < made->quantity && kind_material(o->kind) == mat_stone &&
                kind_material(made->kind) != mat_stone) {
                change_kind(made, kind_rock);
                made->quantity /= 2;
                if (made->quantity < 1) made->quantity = 1;
            }
            break;
        default:
            break;
    }
    // Only here are kind and quantity final, so the weight is computed after the switch.
    made->weight = static_cast<uint32_t>(object_weight(made));

    uint32_t worn = o->worn_mask;
    if (o->location == loc_invent) {
        // For a chosen kind the slot is only emptied now and filled again with the new object
        // after the exchange. A random result may not fit the slot, so there the old object is
        // properly taken off.
        if (kind) {
            Setworn(nullptr, worn);
        } else if (worn) {
            take_off_worn_item(o);
            worn = 0;
        }
    }
    int ox = 0, oy = 0;
    // Position, debt and boulder state are read now, because after the exchange the old object no
    // longer lies anywhere.
    bool placed = object_map_position(o, &ox, &oy, 3);
    bool was_unpaid = o->unpaid;
    bool boulder_on_floor = o->kind == kind_boulder && o->location == loc_floor;
    replace_object(o, made);
    if (made->location == loc_invent) {
        if (kind && worn) Setworn(made, worn);
        notify_inventory_changed();
    } else {
        made->worn_mask = worn;
    }
    // A boulder blocks the view; when it turns into something else its square has to be opened to
    // sight.
    if (boulder_on_floor && made->kind != kind_boulder) mark_sight_clear(ox, oy);

    if ((made->location != loc_invent || was_unpaid) && placed && on_shop_floor_for_sale(ox, oy) &&
        shopkeeper_inside_shop(ox, oy) && !o->no_charge) {
        if (monster *keeper = shopkeeper_at(ox, oy)) {
            // A peaceful keeper turns hostile over changed goods; one already angry only gets the
            // message, shown once.
            if (keeper->peaceful) {
                show_message("%s gets angry!", monster_the_name_cap(keeper));
                keeper->peaceful = false;
                shopkeeper_pursues(keeper);
            } else {
                show_message_once("%s is furious!", monster_the_name_cap(keeper));
            }
        }
    }
    // Deleted last: the shop test above still reads its no_charge.
    delete_object(o);
    return made;
}

// ---------------------------------------------------------------------------
// The object effects.

namespace {

void smell_of_meat() {
    const monster_kind *k = hero_monster.kind;
    bool carnivore = kind_has1(k, mf1::carnivore);
    bool herbivore = kind_has1(k, mf1::herbivore);
    // Eaters of meat alone smell meat as such. Those who also eat plants do so only as monks or
    // while they have kept to a vegetarian diet.
    if (carnivore && (!herbivore || hero_role_is(role_monk) || !hero.conduct[conduct_non_vegetarian]))
        show_message_once("You smell the odor of meat.");
    else
        show_message_once("You smell a delicious smell.");
}

// A statue or figurine of a fleshy kind that did not come alive becomes a
// corpse of its kind, what it held left on its square; false for a kind
// that leaves no corpse or is unique.
bool becomes_its_corpse(object *o, int x, int y) {
    const monster_kind *k = kind_of(o->corpse_kind);
    if (!kind_leaves_corpse(k) || kind_is_unique(k)) return false;
    // The contents are put down first because polymorph_object does not carry them over to the new
    // object.
    while (object *inside = o->contents) {
        obj_extract_self(inside);
        place_object(inside, x, y);
    }
    polymorph_object(o, kind_corpse);
    return true;
}

// Stone to flesh on an object: 1 when it changed.
int stone_to_flesh_object(object *o) {
    int x = 0, y = 0;
    // The square is noted at the start, since the object may be deleted before the redraw.
    bool placed = object_map_position(o, &x, &y, 0);
    auto redraw = [&]() {
        if (placed) update_square(x, y);
    };
    int material = kind_material(o->kind);
    if (material != mat_stone && material != mat_gemstone) {
        redraw();
        return 0;
    }
    switch (o->object_class) {
        case ring_class: o = polymorph_object(o, kind_meat_ring); break;
        case wand_class: o = polymorph_object(o, kind_meat_stick); break;
        case gem_class: o = polymorph_object(o, kind_meatball); break;
        case rock_class:
            if (o->kind == kind_boulder) {
                o = polymorph_object(o, kind_huge_chunk_of_meat);
                break;
            }
            if (o->kind != kind_statue) return 0;
            // A statue of something without flesh, or of no valid kind, turns to a meatball
            // instead of coming alive.
            if (!valid_kind_number(o->corpse_kind) || !kind_is_fleshy(kind_of(o->corpse_kind))) {
                o = polymorph_object(o, kind_meatball);
                break;
            }
            {
                int reason = 0;
                if (statue_comes_alive(o, x, y, statue_cause_stone_to_flesh, &reason)) {
                    redraw();
                    return 1;
                }
                if (!becomes_its_corpse(o, x, y)) return 0;
            }
            break;
        case tool_class:
            if (o->kind != kind_figurine) return 0;
            if (valid_kind_number(o->corpse_kind) && kind_is_fleshy(kind_of(o->corpse_kind))) {
                if (spawn_monster(o->corpse_kind, x, y, 0)) {
                    // The figurine goes only after its monster has been placed; a failed spawning
                    // leaves it for the branch below.
                    delete_object(o);
                    if (is_in_sight(x, y)) msg_the("figurine animates!");
                    redraw();
                    return 1;
                }
                // No room for it: as a statue that did not come alive.
                if (!becomes_its_corpse(o, x, y)) return 0;
                break;
            }
            o = polymorph_object(o, kind_meatball);
            break;
        default:
            return 0;
    }
    (void)o;
    // Reached by objects that became meat or a corpse; those that came alive or stayed as they
    // were have returned already.
    smell_of_meat();
    redraw();
    return 1;
}

int probing_object(object *o) {
    // The old state is kept because for ordinary objects the result is 1 only when this probe is
    // the first to show their looks. Containers give 1 each time.
    bool was_seen = o->appearance_seen;
    o->appearance_seen = true;
    int result = 0;
    bool container = is_kind(o, {kind_large_box, kind_chest, kind_ice_box, kind_sack, kind_oilskin_sack,
                                 kind_bag_of_holding, kind_bag_of_tricks, kind_statue});
    if (container) {
        if (o->contents) {
            for (object *inside = o->contents; inside; inside = inside->next) inside->appearance_seen = true;
            show_container_contents(o);
        } else {
            show_message("%s empty.", the_name_with_verb(o, "are"));
        }
        result = 1;
    } else {
        result = was_seen ? 0 : 1;
    }
    return result;
}

int polymorph_on_object(object *o, object *zapped) {
    // Sources of polymorph are immune to it, and a resisting object is left alone before the
    // conduct is counted.
    if (is_kind(o, {kind_wand_polymorph, kind_spellbook_polymorph, kind_potion_polymorph}) ||
        object_resist_roll(o, 5, 95))
        return 0;
    ++hero.conduct[conduct_polymorphed_objects];
    if (is_kind(o, {kind_large_box, kind_chest})) magic_on_box_lock(o, zapped);
    if (object_shudders(o)) {
        int x = 0, y = 0;
        // Asked before the shudder, which may delete the object. Here the zapped kind is learnt
        // only if the hero can see the square.
        if (object_map_position(o, &x, &y, 0) && is_in_sight(x, y)) make_known(zapped->kind);
        shudder_object(o);
        return 1;
    }
    int x = 0, y = 0;
    bool placed = object_map_position(o, &x, &y, 0);
    polymorph_object(o, 0);
    if (placed) update_square(x, y);
    return 1;
}

}  // namespace

// Returns non-zero when the zap counts as having affected the object; beam_hits_pile adds these
// up. The object may be gone afterwards, so callers must not touch it again.
int bhito(object *o, object *zapped) {
    if (o->bypass) {
        if (bypass_flag) return 0;
        // A mark left from an earlier zap is worthless once bypass_flag is down, so it is cleared
        // and the object treated normally.
        o->bypass = false;
    }
    // Only reported; the effect is still carried out.
    if (o->location != loc_floor && zapped->kind != kind_spellbook_stone_to_flesh)
        impossible("bhito: obj is not floor or Stone To Flesh spell");
    // The ball takes no effects at all, and the chain answers only to opening, which frees the
    // hero from both.
    if (o == worn_ball) return 0;
    if (o == worn_chain) {
        if (zapped->kind != kind_wand_opening && zapped->kind != kind_spellbook_knock) return 0;
        remove_ball_and_chain();
        make_known(zapped->kind);
        return 1;
    }
    switch (zapped->kind) {
        case kind_spellbook_healing:
        case kind_spellbook_extra_healing:
        case kind_wand_slow_monster:
        case kind_spellbook_slow_monster:
        case kind_wand_speed_monster:
        case kind_wand_nothing:
            return 0;
        case kind_wand_opening:
        case kind_spellbook_knock:
        case kind_wand_locking:
        case kind_spellbook_wizard_lock:
            if (is_kind(o, {kind_large_box, kind_chest}) && magic_on_box_lock(o, zapped)) {
                make_known(zapped->kind);
                return 1;
            }
            return 0;
        case kind_wand_striking:
        case kind_spellbook_force_bolt: {
            int result = 0;
            if (o->kind == kind_boulder) {
                shatter_to_rocks(o);
                result = 1;
            } else if (o->kind == kind_statue) {
                break_statue(o);
                // While the monsters move, the hero is not the one to blame, so only boulders and
                // statues break. Such other objects leave the result at 0.
                result = 1;
            } else if (!gflags.monsters_moving) {
                object_breaks_by_hero(o, o->x, o->y, false);
            }
            make_known(zapped->kind);
            return result;
        }
        case kind_spellbook_drain_life:
            reduce_object_enchantment(o);
            return 1;
        case kind_wand_undead_turning:
        case kind_spellbook_turn_undead:
            if (o->kind == kind_egg) {
                revive_egg(o);
                return 1;
            }
            // An object that is no corpse, or does not come alive, counts as untouched.
            return corpse_to_monster(o) ? 1 : 0;
        case kind_wand_polymorph:
        case kind_spellbook_polymorph:
            return polymorph_on_object(o, zapped);
        case kind_wand_teleportation:
        case kind_spellbook_teleport_away:
            relocate_object_randomly(o);
            return 1;
        case kind_wand_cancellation:
        case kind_spellbook_cancellation: {
            int x = o->x, y = o->y;
            bool floor = o->location == loc_floor;
            cancel_object(o);
            if (floor) update_square(x, y);
            return 1;
        }
        case kind_spellbook_stone_to_flesh:
            return stone_to_flesh_object(o);
        case kind_wand_make_invisible:
            return 1;
        case kind_wand_probing: {
            int result = probing_object(o);
            if (result) make_known(zapped->kind);
            return result;
        }
        default:
            impossible("What an interesting effect (%d)", zapped->kind);
            return 1;
    }
}

int beam_hits_pile(object *zapped, beam_object_effect effect, int x, int y) {
    if (zapped->kind == kind_wand_striking || zapped->kind == kind_spellbook_force_bolt) {
        // Done before the pile is walked, so a statue trap springs before the force could break
        // its statue as an ordinary object.
        level_trap *t = trap_at_spot(x, y);
        if (t && t->kind == trap_statue && wake_statue_trap(t, x, y, false) && zapped->kind == kind_wand_striking)
            make_known(zapped->kind);
    }
    // Cleared for each pile, so a shudder on an earlier square cannot raise a golem here.
    pile_golem_material = -1;
    int sum = 0;
    object *next = nullptr;
    for (object *o = object_piles[x][y]; o; o = next) {
        // Taken before the effect, which may delete the object or move it to another square.
        next = o->nexthere;
        sum += effect(o, zapped);
    }
    // The head of the pile is read afresh, since the first object may have been destroyed. The
    // golem comes only after all objects have been treated, so it melds what is left of them.
    if (pile_golem_material >= 0) golem_from_pile(object_piles[x][y], pile_golem_material);
    pile_golem_material = -1;
    return sum;
}
