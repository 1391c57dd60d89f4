// The polymorphed hero's blows: the form's six attack slots (claws, bites,
// kicks, stings, hugs, engulfing, exploding) in order, each answered by the
// defender's passive response; the effect of each damage type on the
// defender; the hero's explosion and engulfing; and the theft of a
// nymph-like form.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "combat/damage_type_table.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/calendar.h"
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
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/erosion.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_polymorph.h"
#include "monsters/monster_turn.h"
#include "objects/artifacts.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"
#include "storage/game_end.h"

namespace {

const monster_kind *form() { return hero_monster.kind; }

// A pointer comparison against whatever now stands where the hero struck, so an empty square or
// another monster both give false. weapon_slot relies on this to notice that a cut worm has left
// the square.
bool attacked_square_holds(const monster *m) { return monster_at(hero.x + hero.dx, hero.y + hero.dy) == m; }

// Both parts are needed: a kind with hands below size_small cannot wield, and neither can a large
// one without hands. hero_form_attacks uses this to decide whether a claw in slot 0 becomes a
// weapon blow.
bool can_wield(const monster_kind *k) { return !kind_has1(k, mf1::no_hands) && k->size >= size_small; }

bool wears_blessed_boots() { return worn_boots && worn_boots->blessed; }

bool hero_helpless_now() { return multi_turns < 0; }

// The two tests are independent. A kind that is vegetarian but not vegan raises only the non-vegan
// count, while a kind that is neither also goes through note_meat_eaten.
void count_meat_conduct(const monster_kind *k) {
    if (!kind_is_vegan(k)) ++hero.conduct[conduct_non_vegan];
    if (!kind_is_vegetarian(k)) note_meat_eaten();
}

// Picks the noun for form_poison's "Your ... was poisoned!". A weapon slot says "weapon" only if
// the wielded object is itself poisoned; bare-handed or with a clean blade it says "attack". Types
// without a case read as a sting.
const char *poison_word(const attack_spec *a) {
    switch (a->type) {
        case attack_weapon: return worn_weapon && is_poisoned(worn_weapon) ? "weapon" : "attack";
        case attack_touch: return "contact";
        case attack_gaze: return "gaze";
        case attack_bite: return "bite";
        default: return "sting";
    }
}

// The defender is killed by the hero without a corpse and without the kill message.
void destroy_without_trace(monster *m) { monster_killed_by_hero(m, kill_no_corpse); }

// The kill passes 0 instead of kill_no_corpse, so unlike destroy_without_trace it does not ask for
// the remains to be left out. Callers return straight afterwards, and hero_form_damage then reads
// the hit points to learn that the defender died.
void falls_to_pieces(monster *m) {
    show_message("%s falls to pieces!", monster_the_name_cap(m));
    monster_killed_by_hero(m, 0);
}

void sparkle_at(const monster *m) { shield_effect_at(m->x, m->y); }

// The hero's claw, bite or other touch lands or misses; the slot result.
int touch_slot(monster *m, const attack_spec *a, int to_hit) {
    // The comparison is strict: a to-hit of 10 lands on rolls 1 to 9, or 9 times in 20, and 21 or
    // more cannot miss. From inside an engulfer the blow lands whatever the roll.
    if (!(to_hit > roll_die(20) || hero_engulfed())) {
        hero_miss_message(m, a);
        return 0;
    }
    // A nonzero answer replaces the blow with charm: the damage effect runs at once, without
    // waking the defender, without the shade test and without a "You hit" message. The value 2
    // only changes the adverb. An engulfed hero cannot charm.
    int seduce = hero_engulfed() ? 0 : can_seduce(&hero_monster, m, a);
    if (seduce) {
        msg_you("%s %s %s.", m->can_see && !kind_has1(m->kind, mf1::no_eyes) ? "smile at" : "talk to",
                monster_the_name(m), seduce == 2 ? "engagingly" : "seductively");
        return hero_form_damage(m, a);
    }
    wake_monster(m);
    // The defender has been woken by now, so even a harmless blow rouses a shade. Only a kick in
    // blessed boots goes on, and form_physical counts on that when it meets a kicked shade.
    if (is_shade(m) && !(a->type == attack_kick && wears_blessed_boots())) {
        msg_your("attack passes harmlessly through %s.", monster_the_name(m));
        return 0;
    }
    queue_map_effect(m->x, m->y, 0);
    const char *name = monster_the_name(m);
    switch (a->type) {
        case attack_kick: msg_you("kick %s.", name); break;
        case attack_bite: msg_you("bite %s.", name); break;
        case attack_sting: msg_you("sting %s.", name); break;
        case attack_butt: msg_you("butt %s.", name); break;
        case attack_touch: msg_you("touch %s.", name); break;
        case attack_tentacle: msg_your("tentacles suck %s.", name); break;
        default: msg_you("hit %s.", name); break;
    }
    return hero_form_damage(m, a);
}

// A weapon slot: the wielded weapon's values join the to-hit for this slot.
// Sets *worm_cut when the blow cut the worm so that the defender is no longer
// on the attacked square.
int weapon_slot(monster *m, const attack_spec *a, int to_hit, bool *worm_cut) {
    if (worn_weapon) to_hit += weapon_hit_value(worn_weapon, m) + weapon_hit_bonus(worn_weapon);
    // The roll goes into the shared melee_die_roll instead of a local, so it can still be read
    // after this comparison, for instance while resolve_hero_hit runs.
    melee_die_roll = roll_die(20);
    bool hit = to_hit > melee_die_roll || hero_engulfed();
    // hit is passed by address, so the call may change it; the slot's result is taken from the
    // value it holds afterwards. A false return means the defender is dead and gives 2.
    bool alive = resolve_hero_hit(m, &hit, a);
    if (!alive) return 2;
    int result = hit ? 1 : 0;
    // This must come before the extra damage below: once the defender has left the square, the
    // slot ends with the weapon's own result and hero_form_attacks stops the round.
    if (!attacked_square_holds(m)) {
        *worm_cut = true;
        return result;
    }
    // The weapon has already dealt the physical part, so only a slot with another damage type gets
    // a second pass. A weapon slot with damage_fire, for example, burns the defender here, and its
    // result may rise from 1 to 2 or fall to 0.
    if (hit && a->damage != damage_physical && a->damage != damage_mage_spell) result = hero_form_damage(m, a);
    return result;
}

// A hug lands in two stages: it first takes hold, which needs the two slots before it, and in
// later rounds it crushes whatever hero.holder already names. It makes no to-hit roll of its own.
int hug_slot(monster *m, const attack_spec *a, int slot, const int *results) {
    wake_monster(m);
    if (is_shade(m)) {
        msg_your("hug passes harmlessly through %s.", monster_the_name(m));
        return 0;
    }
    if (holds_on_to_target(m->kind) || hero_engulfed()) return 0;
    queue_map_effect(m->x, m->y, 0);
    // An existing hold is tested first, so crushing goes on even if both claws missed this round.
    if (hero.holder == m) {
        show_message("%s is being %s.", monster_the_name_cap(m),
                     form() == kind_of(mk_rope_golem) ? "choked" : "crushed");
        return hero_form_damage(m, a);
    }
    // With claws in slots 0 and 1 and the hug in slot 2, results of 1 and 1 take hold, while 1 and
    // 0 do nothing. The test on slot comes first so that the array is not read before its start. A
    // slot that was skipped still holds 0 and so prevents the grab.
    if (slot >= 2 && results[slot - 1] && results[slot - 2]) {
        msg_you("grab %s!", monster_the_name(m));
        hero.holder = m;
        return hero_form_damage(m, a);
    }
    return 0;
}

// The die grows with the slot, so a later engulfing lands less often. With a to-hit of 11, slot 0
// succeeds on 1 to 10 of 20, and slot 2 on 1 to 10 of 22.
int engulf_slot(monster *m, const attack_spec *a, int slot, int to_hit) {
    if (!(roll_die(20 + slot) < to_hit)) {
        hero_miss_message(m, a);
        return 0;
    }
    wake_monster(m);
    if (is_shade(m)) {
        msg_your("attempt to surround %s is harmless.", monster_the_name(m));
        return 0;
    }
    // Read before the engulfing, because the defender may be dead once that call returns.
    bool rotting_kind = m->kind->mclass == mclass_zombie || m->kind->mclass == mclass_mummy;
    int result = hero_engulfs_monster(m, a);
    // Only a defender that was finished off can sicken the hero, and then 4 times in 5. Any one of
    // the four protections below prevents it; otherwise the hero loses 1 to 8 hit points.
    if (result == 2 && rotting_kind && rand_below(5) != 0) {
        bool resists = has_property(prop_sickness_resistance) || form()->mclass == mclass_fungus ||
                       form() == kind_of(mk_ghoul) ||
                       (worn_weapon && artifact_resists_type(damage_disease, worn_weapon));
        if (!resists) {
            msg_you_feel("%ssick.", has_property(prop_sick) ? "very " : "");
            monster_damages_hero(m, roll_die(8));
        }
    }
    return result;
}

// An engulfed defender's damage by type, before its hit points drop.
int engulfed_damage(monster *m, const attack_spec *a, int damage) {
    const char *name = monster_the_name_cap(m);
    switch (a->damage) {
        case damage_physical:
            if (form() == kind_of(mk_fog_cloud)) {
                show_message("%s is laden with your moisture.", name);
                // Kinds that need no air are not hurt by the fog cloud's moisture, except the four
                // fiery kinds listed, which take the full damage even if they do not breathe.
                if (kind_has1(m->kind, mf1::amphibious | mf1::breathless) && !(m->kind_number == mk_fire_vortex ||
                    m->kind_number == mk_flaming_sphere || m->kind_number == mk_fire_elemental ||
                    m->kind_number == mk_salamander)) {
                    show_message("%s seems unharmed.", name);
                    return 0;
                }
            } else {
                show_message("%s is pummeled with your debris!", name);
            }
            return damage;
        case damage_acid:
            show_message("%s is covered with your goo!", name);
            if (m->resistances & mres::acid || m->kind->resistances & mres::acid) {
                show_message("It seems harmless to %s.", monster_the_name(m));
                return 0;
            }
            return damage;
        case damage_blind:
            if (blindable_by_attack(&hero_monster, m, a->type, nullptr)) {
                if (m->can_see) show_message("%s can't see in there!", name);
                m->can_see = false;
                // The rolled damage serves as the length of the blindness. The sum is capped at
                // 127, so 100 turns left plus a roll of 40 gives 127, which fits the uint8_t.
                m->blind_timer = static_cast<uint8_t>(std::min(m->blind_timer + damage, 127));
            }
            return 0;
        case damage_shock:
            // Half of the time the shock does nothing at all, with no message; the cold and fire
            // case below has the same even chance.
            if (rand_below(2) == 0) {
                msg_the("air around %s crackles with electricity.", monster_the_name(m));
                if ((m->resistances | m->kind->resistances) & mres::electricity) {
                    show_message("%s seems unhurt.", name);
                    damage = 0;
                }
                golem_damage_effect(m, damage_shock, damage);
                return damage;
            }
            return 0;
        case damage_cold:
        case damage_fire:
            if (rand_below(2) == 0) {
                bool cold = a->damage == damage_cold;
                uint8_t bit = cold ? mres::cold : mres::fire;
                if ((m->resistances | m->kind->resistances) & bit) {
                    show_message(cold ? "%s seems mildly chilly." : "%s seems mildly hot.", name);
                    damage = 0;
                } else {
                    show_message(cold ? "%s is freezing to death!" : "%s is burning to a crisp!", name);
                }
                golem_damage_effect(m, a->damage, damage);
                return damage;
            }
            return 0;
        default: return 0;
    }
}

// Lives at file scope because wake_message keeps a pointer to it after hero_engulfs_monster has
// returned. A local buffer would be gone by the time the hero wakes.
char digested_text[message_line_size];

}  // namespace

// Opens a temporary display with tmp_at, which clear_engulf_display must end. Each path of
// hero_engulfs_monster after this call therefore goes through clear_engulf_display. Both functions
// make the same visibility test, so that a display that was not opened is not closed.
void show_hero_engulfing(monster *m) {
    bool visible = !hero_is_invisible() || hero_sees_invisible();
    if (visible) {
        remember_location(hero.x, hero.y, false);
        // Each monster kind has four consecutive glyphs, and the attack pose is 2 further on: kind
        // 10 gives 40 normally and 42 in the pose.
        int glyph = 4 * hero.polyform_kind + ((hero.state_bits & state_attack_pose) ? 2 : 0);
        if (hero_hallucinating()) {
            // Two times in three this is one of the four glyphs of a random monster kind,
            // otherwise one of the other hallucinated images.
            glyph = rand_below(3) ? 4 * rand_below(monster_kind_count) + rand_below(4)
                                  : glyph_hallucination_base + rand_below(hallucination_images);
        }
        tmp_at(tmp_always, glyph);
        tmp_at(m->x, m->y);
    }
    msg_you("engulf %s!", monster_the_name(m));
    // A window port may leave this entry null, so it is tested before use. Two calls hold the
    // picture for longer before it is cleared.
    if (active_port.pause_output) {
        active_port.pause_output();
        active_port.pause_output();
    }
}

// Ends the temporary display first and then redraws the hero's own square, which returns the map
// to its normal look.
void clear_engulf_display() {
    bool visible = !hero_is_invisible() || hero_sees_invisible();
    if (!visible) return;
    tmp_at(tmp_end, 0);
    update_square(hero.x, hero.y);
}

// Walks the slots in order and keeps each outcome in results: 0 for no effect, 1 for landed, 2 for
// a dead defender. Later slots depend on earlier ones through effective_attack and hug_slot.
// Returns whether any slot landed, except after a kill, when the answer comes from the defender's
// last passive response.
bool hero_form_attacks(monster *m, int to_hit) {
    const monster_kind *k = form();
    int results[kind_attack_count] = {};
    int any = 0;
    for (int i = 0; i < kind_attack_count; ++i) {
        attack_spec scratch;
        const attack_spec *a = effective_attack(k, i, results, &scratch);
        int type = a->type;
        int result = 0;
        bool exploded = false;
        bool worm_cut = false;
        bool weapon = false;
        // A claw turns into a weapon blow in the first slot of any form able to wield, and also in
        // the second slot of a succubus or incubus. Without a wielded weapon it stays a claw and
        // goes to touch_slot.
        if (type == attack_claw && worn_weapon &&
            ((i == 0 && can_wield(k)) || (i == 1 && (k == kind_of(mk_succubus) || k == kind_of(mk_incubus)))))
            weapon = true;
        // A lich form strikes with its wielded weapon in place of its touch, again only in the
        // first slot.
        if ((type == attack_claw || type == attack_kick || type == attack_bite || type == attack_sting ||
             type == attack_touch || type == attack_butt || type == attack_tentacle) &&
            i == 0 && worn_weapon && k->mclass == mclass_lich)
            weapon = true;
        // For these three classes a spell in the first slot is replaced by a weapon blow, even
        // with nothing wielded; weapon_slot copes with a null worn_weapon. In other forms or slots
        // the spell is skipped below.
        if (type == attack_magic && i == 0 &&
            (k->mclass == mclass_kobold || k->mclass == mclass_orc || k->mclass == mclass_gnome))
            weapon = true;
        if (type == attack_weapon) weapon = true;

        if (weapon) {
            result = weapon_slot(m, a, to_hit, &worm_cut);
            // The round ends here without a passive response, since the remaining slots would
            // strike at a defender who is no longer on the attacked square.
            if (worm_cut && result != 2) return (any | result) != 0;
        } else {
            switch (type) {
                case attack_claw: case attack_kick: case attack_bite: case attack_sting: case attack_touch:
                case attack_butt: case attack_tentacle:
                    result = touch_slot(m, a, to_hit);
                    break;
                case attack_hug: result = hug_slot(m, a, i, results); break;
                case attack_engulf: result = engulf_slot(m, a, i, to_hit); break;
                case attack_explode:
                    exploded = true;
                    wake_monster(m);
                    result = hero_form_explodes(m, a);
                    break;
                // continue passes over the rest of the loop body: the slot keeps its 0 and draws
                // no passive response. The ranged types on the next line also do nothing, but they
                // break instead, so the defender still answers them.
                case attack_magic: case attack_passive: case attack_burst: continue;
                case attack_spit: case attack_breath: case attack_gaze: result = 0; break;
                default: impossible("strange attack of yours (%d)", type); result = 0; break;
            }
        }
        results[i] = result;
        // Exploding uses up the form. The hero is back in their own body before the defender
        // responds, and the test at the end of the loop then drops the remaining slots.
        if (exploded) {
            hero.polyform_hp = -1;
            revert_to_own_form();
        }
        // After a kill the response is told of a hit (1) on a defender who is no longer alive (0),
        // and nothing further is attacked. The call below passes the slot's own result and 1 for
        // alive.
        if (result == 2) return defender_passive_response(m, 1, 0, type) != 0;
        defender_passive_response(m, result, 1, type);
        any |= result;
        // The passive response may have ended the polymorph or left the hero helpless. Either way
        // the form's other slots can no longer be used.
        if (!hero_polymorphed() || hero_helpless_now()) break;
    }
    return any != 0;
}

namespace {

// A landed slot of the form while its damage type's effect works on the
// defender: the attack, the damage rolled (the effect may change it),
// whether the defender's armour stops the special effect, and what the hero
// knew of the defender as the blow landed.
struct form_blow {
    monster *defender;
    const attack_spec *attack;
    // An effect leaves here what is still to be taken from the defender, and hero_form_damage
    // subtracts it afterwards. Effects that do all their work themselves set it to 0, and those
    // that mean to kill outright set it to the defender's hit points.
    int damage;
    bool negated;
    bool blind;        // the hero is blind
    bool seen;         // the hero sees the defender
    const char *name;  // the defender's name, capitalised
    uint8_t resist;    // the defender's own and its kind's resistances
};

using form_blow_effect = void (*)(form_blow &blow);

// The blow's damage as rolled, except for a wielded weapon (its own blow
// did the damage) and the kick that thick hide stops or a shade takes only
// from blessed boots.
void form_physical(form_blow &b) {
    monster *m = b.defender;
    // weapon_slot does not send damage_physical here, but it does send other types that share this
    // effect, such as damage_stun or damage_wound_legs. Without this line those would hurt the
    // defender a second time.
    if (b.attack->type == attack_weapon && worn_weapon) b.damage = 0;
    else if (b.attack->type == attack_kick) {
        if (kind_has1(m->kind, mf1::thick_hide)) b.damage = 0;
        else if (is_shade(m)) {
            // The d4 replaces the slot's own roll instead of adding to it. touch_slot has already
            // turned away kicks without blessed boots.
            if (wears_blessed_boots()) {
                b.damage = roll_die(4);
            } else {
                impossible("bad shade attack function flow?");
                b.damage = 0;
            }
        }
    }
}

void form_fire(form_blow &b) {
    monster *m = b.defender;
    if (b.negated) {
        b.damage = 0;
        return;
    }
    if (!b.blind) show_message("%s is %s!", b.name, on_fire_phrase(m->kind, b.attack));
    // These two golems burn up whatever was rolled and before any resistance is looked at. The
    // kill happens here, so nothing is left to subtract.
    if (m->kind_number == mk_straw_golem || m->kind_number == mk_paper_golem) {
        if (!b.blind) show_message("%s burns completely!", b.name);
        destroy_without_trace(m);
        b.damage = 0;
        return;
    }
    // Burnt scrolls and books add their damage before the resistance test, potions after it. With
    // a roll of 7, scrolls 2, a book 1 and potions 3, an ordinary defender loses 13. A
    // fire-resistant one loses only the 3 from the potions, while golem_damage_effect is given 10.
    b.damage += destroy_monster_items(m, scroll_class, damage_fire);
    b.damage += destroy_monster_items(m, spellbook_class, damage_fire);
    if (b.resist & mres::fire) {
        if (!b.blind) msg_the("fire doesn't heat %s!", monster_the_name(m));
        golem_damage_effect(m, damage_fire, b.damage);
        sparkle_at(m);
        b.damage = 0;
    }
    b.damage += destroy_monster_items(m, potion_class, damage_fire);
}

void form_cold(form_blow &b) {
    monster *m = b.defender;
    if (b.negated) {
        b.damage = 0;
        return;
    }
    if (!b.blind) show_message("%s is covered in frost!", b.name);
    // The golem effect is given the rolled damage before it is cleared. Potions that freeze are
    // counted below, after the test, so they hurt even a defender who resists cold.
    if (b.resist & mres::cold) {
        sparkle_at(m);
        if (!b.blind) msg_the("frost doesn't chill %s!", monster_the_name(m));
        golem_damage_effect(m, damage_cold, b.damage);
        b.damage = 0;
    }
    b.damage += destroy_monster_items(m, potion_class, damage_cold);
}

void form_sleep(form_blow &b) {
    monster *m = b.defender;
    // The conditions run from left to right, so sleep is attempted only on a waking defender whose
    // armour did not stop it. The damage is left as rolled, whether or not the defender falls
    // asleep.
    if (!b.negated && !m->asleep && sleep_monster_for(m, roll_die(10), -1)) {
        if (!b.blind) show_message("%s is put to sleep by you!", b.name);
        release_hero_if_holder_asleep(m);
    }
}

void form_shock(form_blow &b) {
    monster *m = b.defender;
    if (b.negated) {
        b.damage = 0;
        return;
    }
    if (!b.blind) show_message("%s is zapped!", b.name);
    // Wands come before the resistance test and rings after it. A roll of 5 with 4 from wands and
    // 2 from rings costs an ordinary defender 11 and a resistant one 2.
    b.damage += destroy_monster_items(m, wand_class, damage_shock);
    if (b.resist & mres::electricity) {
        if (!b.blind) msg_the("zap doesn't shock %s!", monster_the_name(m));
        golem_damage_effect(m, damage_shock, b.damage);
        sparkle_at(m);
        b.damage = 0;
    }
    b.damage += destroy_monster_items(m, ring_class, damage_shock);
}

void form_poison(form_blow &b) {
    // The poison works once in 8 landed blows that armour did not stop; otherwise the blow keeps
    // its plain damage.
    if (b.negated || rand_below(8) != 0) return;
    msg_your("%s was poisoned!", poison_word(b.attack));
    if (b.resist & mres::poison) {
        msg_the("poison doesn't seem to affect %s.", monster_the_name(b.defender));
    } else if (rand_below(10)) {
        b.damage += 6 + rand_below(10);
    } else {
        msg_your("poison was deadly...");
        b.damage = b.defender->hit_points;
    }
}

void form_acid(form_blow &b) {
    // Armour does not matter here: b.negated is not consulted, and only resistance stops the acid.
    if (b.resist & mres::acid) b.damage = 0;
}

void form_blind(form_blow &b) {
    monster *m = b.defender;
    // The roll is spent as turns of blindness, not as hit points: 5 turns left and a roll of 12
    // give 17, up to the cap of 127. It is then cleared even if the defender could not be blinded.
    if (blindable_by_attack(&hero_monster, m, b.attack->type, nullptr)) {
        if (!b.blind && m->can_see) show_message("%s is blinded.", b.name);
        m->can_see = false;
        m->blind_timer = static_cast<uint8_t>(std::min(m->blind_timer + b.damage, 127));
    }
    b.damage = 0;
}

// The defender staggers, then takes the blow as a physical one.
void form_stun(form_blow &b) {
    monster *m = b.defender;
    // plural_of is used here for the verb ending, turning "stagger" into "staggers". The stun
    // itself ignores b.negated.
    if (!b.blind) show_message("%s %s for a moment.", b.name, plural_of(stagger_verb(m->kind, "stagger")));
    m->stunned = true;
    form_physical(b);
}

void form_slow(form_blow &b) {
    monster *m = b.defender;
    if (!b.negated && m->speed != speed_slow) {
        // The speed is compared before and after because change_monster_speed may leave it as it
        // was; the message appears only for a real change that the hero can see. The damage stands
        // in any case.
        uint8_t before = m->speed;
        change_monster_speed(m, -1, nullptr);
        if (m->speed != before && b.seen) show_message("%s slows down.", b.name);
    }
}

void form_paralyse(form_blow &b) {
    monster *m = b.defender;
    // The last condition leaves out a blow that will kill anyway, as the damage is subtracted only
    // after this effect. A defender already unable to move is left alone, so its timer is not
    // rolled again. The paralysis lasts 1 to 10 turns.
    if (!b.negated && m->can_move && rand_below(3) == 0 && b.damage < m->hit_points) {
        if (!b.blind) show_message("%s is frozen by you!", b.name);
        m->can_move = false;
        m->paralysis_timer = static_cast<uint8_t>(roll_die(10));
    }
}

void form_drain_life(form_blow &b) {
    monster *m = b.defender;
    // The 2d6 comes off both the maximum and the current hit points and replaces the rolled
    // damage. A defender at level 0 has no level to lose and dies even with hit points left: 9
    // less a roll of 7 leaves 2, yet it is killed.
    if (!b.negated && rand_below(3) == 0 && !resists_level_drain(m)) {
        int x = roll_dice(2, 6);
        show_message("%s suddenly seems weaker!", b.name);
        m->max_hit_points -= x;
        m->hit_points -= x;
        if (m->hit_points > 0 && m->level > 0) {
            --m->level;
        } else {
            show_message("%s dies!", b.name);
            monster_killed_by_hero(m, 0);
        }
    }
    b.damage = 0;
}

void form_stone(form_blow &b) {
    // The defender first gets the chance to cure itself, and turns to stone only if that fails. No
    // ordinary damage is dealt in either case.
    if (!monster_cures_stoning(b.defender, true)) monster_turns_to_stone(b.defender, true);
    b.damage = 0;
}

void form_stick(form_blow &b) {
    // hero.holder links the two whichever one does the holding: hug_slot and form_wrap set it when
    // the hero takes hold, and form_teleport reads it as the engulfer when the hero is inside. The
    // rolled damage still applies.
    if (!b.negated && !holds_on_to_target(b.defender->kind)) hero.holder = b.defender;
}

void form_steal_gold(form_blow &b) {
    monster *m = b.defender;
    if (m->gold > 0) {
        hero.gold += m->gold;
        m->gold = 0;
        msg_your("purse feels heavier.");
        gflags.status_redraw = true;
    }
    // Dexterity is exercised even if the defender carried no gold.
    record_exercise(attr_dex, true);
    b.damage = 0;
}

void form_steal_item(form_blow &b) {
    steal_it(b.defender, b.attack);
    b.damage = 0;
}

void form_teleport(form_blow &b) {
    monster *m = b.defender;
    // A roll of 0 is raised to 1, so the blow hurts at least a little. The defender is sent away
    // only if it will survive the damage, which hero_form_damage subtracts after the teleport,
    // wherever the defender has landed.
    if (b.damage < 1) b.damage = 1;
    if (!b.negated && b.damage < m->hit_points) {
        // The name is copied while the defender is still here, because the message is shown only
        // once it is gone and can no longer be seen.
        char old_name[message_line_size];
        std::snprintf(old_name, sizeof old_name, "%s", b.name);
        // A hero inside the defender counts as having seen it, though b.seen may be false there.
        bool was_seen = b.seen || (hero_engulfed() && hero.holder == m);
        if (hero_teleports_monster(m, false) && was_seen && !hero_sees_monster(m))
            show_message("%s suddenly disappears!", old_name);
    }
}

// Rust, decay and corrosion wear the defender's armour and deal nothing,
// except to the golem made of what they eat, which falls to pieces.
void form_rust(form_blow &b) {
    if (b.defender->kind_number == mk_iron_golem) {
        falls_to_pieces(b.defender);
        return;
    }
    erode_monster_armor(b.defender, damage_rust);
    b.damage = 0;
}

void form_confuse(form_blow &b) {
    monster *m = b.defender;
    if (!m->confused) {
        if (b.seen) show_message("%s looks confused.", b.name);
        m->confused = true;
    }
}

void form_wrap(form_blow &b) {
    monster *m = b.defender;
    // The outcomes, in order: a kind that itself holds on takes nothing. With nobody held, the
    // hero gets a grip one time in ten unless it slips off. A defender already held is drowned or
    // squeezed. In the remaining cases the hero only brushes against it for no damage.
    if (holds_on_to_target(m->kind)) {
        b.damage = 0;
    } else if (!hero.holder && rand_below(10) == 0) {
        if (grab_slips_off(m, b.attack)) {
            b.damage = 0;
        } else {
            msg_you("swing yourself around %s!", monster_the_name(m));
            hero.holder = m;
        }
    } else if (hero.holder == m) {
        // The hero's own square decides, not the defender's. Drowning sets the damage to all the
        // remaining hit points, while a defender that swims or needs no air takes the rolled
        // damage instead.
        if (is_water_square(hero.x, hero.y) && !kind_has1(m->kind, mf1::swims | mf1::amphibious | mf1::breathless)) {
            msg_you("drown %s...", monster_the_name(m));
            b.damage = m->hit_points;
        } else if (b.attack->type == attack_hug) {
            show_message("%s is being crushed.", b.name);
        }
    } else {
        b.damage = 0;
        if (gflags.verbose) msg_you("brush against %s %s.", monster_possessive(m), monster_body_part(m, body_leg));
    }
}

void form_eat_brain(form_blow &b) {
    monster *m = b.defender;
    // A blow that did not reach the head, or a headless defender, ends here. Green slime can still
    // infect the hero, with a countdown of 10, unless the hero is unchanging, already slimed or a
    // green slime.
    if (not_on_head || kind_has1(m->kind, mf1::no_head)) {
        show_message("%s doesn't seem harmed.", b.name);
        b.damage = 0;
        if (m->kind_number == mk_green_slime && !has_property(prop_unchanging) && !has_property(prop_slimed) &&
            form() != kind_of(mk_green_slime)) {
            msg_you("suck in some slime and don't feel very well.");
            set_property_timeout(prop_slimed, 10);
        }
        return;
    }
    // A helmet gives two chances to be saved: the tentacles may slip off it, and if they do not,
    // it still blocks 7 times in 8.
    if (mon_worn_in_slot(m, worn_bit_helmet)) {
        if (grab_slips_off(m, b.attack)) {
            b.damage = 0;
            return;
        }
        if (rand_below(8)) {
            show_message("%s helmet blocks your attack to %s head.", monster_possessive_cap(m), pronoun_possessive(m));
            b.damage = 0;
            return;
        }
    }
    msg_you("eat %s brain!", monster_possessive(m));
    ++hero.conduct[conduct_food];
    // A countdown already running is not restarted. The cause is stored now because the death, if
    // it comes, happens turns later. The meal itself goes on, so the defender still takes its
    // damage.
    if (is_petrifying_kind(m->kind_number) &&
        !hero_resists(prop_stoning_resistance, mres::stoning) && !has_property(prop_stoned)) {
        set_property_timeout(prop_stoned, 5);
        std::snprintf(pending_killer_text, sizeof pending_killer_text, "%s", m->kind->name);
        killer_format = 0;
    }
    count_meat_conduct(m->kind);
    // A mindless defender loses only the damage already rolled. The extra d10, the nutrition and
    // the intelligence are for brains with a mind in them.
    if (kind_has1(m->kind, mf1::mindless)) {
        show_message("%s doesn't notice.", b.name);
        return;
    }
    b.damage += roll_die(10);
    add_nutrition(roll_die(30));
    // Eating restores lost intelligence but does not raise it above its maximum: 10 with a maximum
    // of 12 and a roll of 4 becomes 12.
    if (hero.attributes.attr_current[attr_int] < hero.attributes.attr_max[attr_int]) {
        hero.attributes.attr_current[attr_int] =
            static_cast<int8_t>(std::min(hero.attributes.attr_current[attr_int] + roll_die(4),
                                         static_cast<int>(hero.attributes.attr_max[attr_int])));
        gflags.status_redraw = true;
    }
    record_exercise(attr_wis, true);
}

void form_decay(form_blow &b) {
    if (b.defender->kind_number == mk_wood_golem || b.defender->kind_number == mk_leather_golem) {
        falls_to_pieces(b.defender);
        return;
    }
    // For any other defender the rolled damage is dropped and only its armour suffers, just as
    // with rust.
    erode_monster_armor(b.defender, damage_decay);
    b.damage = 0;
}

void form_slime(form_blow &b) {
    monster *m = b.defender;
    // One time in four, if armour does not stop it, the defender becomes a green slime instead of
    // being hurt. The fiery kinds and green slime itself cannot be turned and simply take the
    // damage.
    if (!b.negated && rand_below(4) == 0 && m->kind_number != mk_fire_vortex && m->kind_number != mk_flaming_sphere &&
        m->kind_number != mk_fire_elemental && m->kind_number != mk_salamander && m->kind_number != mk_green_slime) {
        msg_you("turn %s into slime.", monster_the_name(m));
        change_monster_form(m, kind_of(mk_green_slime), false, false);
        b.damage = 0;
    }
}

// The form cannot disenchant: the blow deals its damage and nothing more.
void form_disenchant(form_blow &) {}

void form_corrode(form_blow &b) {
    erode_monster_armor(b.defender, damage_corrode);
    b.damage = 0;
}

void form_curse(form_blow &b) {
    monster *m = b.defender;
    // Works only at night, one time in ten, and not on a defender already cancelled. A clay golem
    // loses the writing that animates it and dies; others are cancelled. The rolled damage is
    // dropped every time.
    if (is_night() && rand_below(10) == 0 && !m->cancelled) {
        if (m->kind_number == mk_clay_golem) {
            if (!b.blind) show_message("Some writing vanishes from %s head!", monster_possessive(m));
            monster_killed_by_hero(m, 0);
        } else {
            m->cancelled = true;
            msg_you("chuckle.");
        }
    }
    b.damage = 0;
}

// The damage types that do nothing to the defender.
void form_deals_nothing(form_blow &b) { b.damage = 0; }

struct form_blow_row {
    uint8_t damage;
    form_blow_effect effect;
};

// Every damage type a slot of the form handles, by damage-type number; a
// type without a row deals no damage (form_deals_nothing).
constexpr form_blow_row form_blow_rows[] = {
    // damage type              effect
    {damage_physical,           form_physical},
    {damage_fire,               form_fire},
    {damage_cold,               form_cold},
    {damage_sleep,              form_sleep},
    {damage_shock,              form_shock},
    {damage_poison_str,         form_poison},
    {damage_acid,               form_acid},
    {damage_blind,              form_blind},
    {damage_stun,               form_stun},
    {damage_slow,               form_slow},
    {damage_paralyse,           form_paralyse},
    {damage_drain_life,         form_drain_life},
    {damage_wound_legs,         form_physical},
    {damage_stone,              form_stone},
    {damage_stick,              form_stick},
    {damage_steal_gold,         form_steal_gold},
    {damage_steal_item,         form_steal_item},
    {damage_seduce,             form_steal_item},
    {damage_teleport,           form_teleport},
    {damage_rust,               form_rust},
    {damage_confuse,            form_confuse},
    {damage_heal,               form_physical},
    {damage_wrap,               form_wrap},
    {damage_lycanthropy,        form_physical},
    {damage_poison_dex,         form_poison},
    {damage_poison_con,         form_poison},
    {damage_eat_brain,          form_eat_brain},
    {damage_decay,              form_decay},
    {damage_seduce_encounter,   form_steal_item},
    {damage_slime,              form_slime},
    {damage_disenchant,         form_disenchant},
    {damage_corrode,            form_corrode},
    {damage_curse,              form_curse},
};
// Adding or removing a row means changing this number too, which makes the edit a deliberate one.
static_assert(std::size(form_blow_rows) == 33, "one row per damage type with an effect of the form's blow");

static_assert(rows_ascend_by_damage_type(form_blow_rows), "the rows go by damage-type number, each type once");
// The short table is spread at compile time over 256 entries, one for each value of a row's
// uint8_t damage. hero_form_damage can then index it directly, without a search or a null test,
// because the gaps hold form_deals_nothing.
constexpr std::array<form_blow_effect, 256> form_blow_effects =
    index_by_damage_type<form_blow_effect>(form_blow_rows, form_deals_nothing);

}  // namespace

// Returns 0 if a demon was called instead of a blow, 1 if the defender survives and 2 if it died.
// The damage-type effect runs first and may change the damage or kill by itself; what remains in
// b.damage is subtracted afterwards.
int hero_form_damage(monster *m, const attack_spec *a) {
    int damage = roll_dice(a->dice, a->sides);
    // Armour of level 0 never stops the special effect. Level 1 does so in about 33 of 100 blows,
    // level 2 in about 65, and level 3 or more in 98, since the second roll lets 1 in 50 through.
    bool negated = rand_below(3) < armor_cancellation_level(m) && rand_below(50) != 0;
    const monster_kind *k = form();
    // An unarmed demon form other than the three named calls for help one time in 13. The slot
    // then ends with 0, and the defender is not touched by it.
    if (kind_has2(k, mf2::demon) && !worn_weapon && k != kind_of(mk_succubus) && k != kind_of(mk_incubus) &&
        k != kind_of(mk_balrog) && rand_below(13) == 0) {
        summon_demon_ally();
        return 0;
    }
    form_blow b{m, a, damage, negated, false, false, nullptr, 0};
    b.blind = hero_blind();
    b.seen = hero_sees_monster(m);
    b.name = monster_the_name_cap(m);
    b.resist = m->resistances | m->kind->resistances;
    form_blow_effects[a->damage](b);
    damage = b.damage;

    // Some effects kill on their own, such as form_stone or form_drain_life. Testing here, before
    // the subtraction, keeps such a defender from being killed a second time below.
    if (m->hit_points <= 0) return 2;
    m->strategy &= ~strategy_wait_for_hero;
    m->hit_points -= damage;
    if (m->hit_points > 0) return 1;
    // A pet killed out of sight gets a vague pang instead of a kill message, so the hero is not
    // told what died.
    if (m->tameness > 0 && !is_in_sight(m->x, m->y)) {
        msg_you_feel("embarrassed for a moment.");
        if (damage) destroy_without_trace(m);
    } else if (!gflags.verbose) {
        msg_you("destroy it!");
        if (damage) destroy_without_trace(m);
    } else if (damage) {
        hero_kills_monster(m);
    }
    return 2;
}

void summon_demon_ally() {
    show_message("Some hell-p has arrived!");
    // One time in six the kind is chosen to suit the hero's alignment, otherwise the ally is of
    // the hero's own form. A pick that gives no valid kind, or a failed spawn, brings nobody, but
    // wisdom is exercised all the same.
    int kind = rand_below(6) == 0 ? pick_demon_kind(hero.alignment_type) : hero.polyform_kind;
    if (valid_kind_number(kind)) {
        if (monster *ally = spawn_monster(kind, hero.x, hero.y, 0)) tame_monster(ally, nullptr);
    }
    record_exercise(attr_wis, true);
}

// Returns 2 if the blast killed the defender and otherwise 1, even when it had no effect. It
// leaves the hero's form alone; hero_form_attacks ends that after the call. Hit points are lost
// only to fire, cold and shock.
int hero_form_explodes(monster *m, const attack_spec *a) {
    int damage = roll_dice(a->dice, a->sides);
    msg_you("explode!");
    const char *name = monster_the_name_cap(m);
    uint8_t resist = m->resistances | m->kind->resistances;
    switch (a->damage) {
        case damage_blind:
            if (!resists_blinding(m)) {
                show_message("%s is blinded by your flash of light!", name);
                // The rolled damage becomes turns of blindness, added to those left and capped at
                // 127.
                m->blind_timer = static_cast<uint8_t>(std::min(m->blind_timer + damage, 127));
                m->can_see = false;
            }
            break;
        case damage_hallucinate:
            // The defender is confused rather than made to hallucinate, and only if it has eyes
            // and can see at the moment.
            if (!kind_has1(m->kind, mf1::no_eyes) && m->can_see) {
                show_message("%s is affected by your flash of light!", name);
                m->confused = true;
            }
            break;
        case damage_fire: case damage_cold: case damage_shock: {
            uint8_t bit = a->damage == damage_fire ? mres::fire : a->damage == damage_cold ? mres::cold : mres::electricity;
            if (!(resist & bit)) {
                show_message("%s gets blasted!", name);
                m->hit_points -= damage;
                if (m->hit_points <= 0) {
                    hero_kills_monster(m);
                    return 2;
                }
            } else {
                sparkle_at(m);
                if (m->kind->mclass == mclass_golem) golem_damage_effect(m, a->damage, damage);
                else msg_the("blast doesn't seem to affect %s.", monster_the_name(m));
            }
            break;
        }
        default: break;
    }
    return 1;
}

// Returns 2 when the defender is finished off and 0 in every other case, so a defender that was
// hurt and then expelled leaves its slot at 0. Nothing happens with a huge defender, with a hero
// at 1500 nutrition or more, or with a hero who is engulfed.
int hero_engulfs_monster(monster *m, const attack_spec *a) {
    int damage = roll_dice(a->dice, a->sides);
    if (m->kind->size >= size_huge || hero.nutrition >= 1500 || hero_engulfed()) return 0;
    // Anything burning in the defender's pack goes out before it is swallowed, and stays out if
    // the defender is expelled later.
    for (object *o = m->minvent; o; o = o->next)
        if (o->lit) extinguish_light_source(o);
    if (is_petrifying_kind(m->kind_number)) {
        // This comes before the engulfing is drawn, so returning from here leaves no temporary
        // display open. A resistant hero goes on and swallows the defender as usual.
        if (!hero_resists(prop_stoning_resistance, mres::stoning)) {
            msg_you("bite into %s.", monster_the_name(m));
            char cause[killer_text_size];
            std::snprintf(cause, sizeof cause, "swallowing %s whole", with_article_a(m->kind->name));
            hero_turns_to_stone(cause);
            return 0;
        }
    }
    show_hero_engulfing(m);
    if (a->damage == damage_digest) {
        int n = m->kind_number;
        if (n == mk_death || n == mk_famine || n == mk_pestilence) {
            show_message("Unfortunately, digesting any of it is fatal.");
            // The display is closed and the cause of death written before end_game, which reads
            // them. The return stops the digestion should the hero survive.
            clear_engulf_display();
            std::snprintf(killer_text, sizeof killer_text, "unwisely tried to eat %s", m->kind->name);
            killer_format = 2;
            end_game(cause_died);
            return 0;
        }
        if (!has_property(prop_slow_digestion)) {
            ++hero.conduct[conduct_food];
            count_meat_conduct(m->kind);
            // The amulet is used up before the kill so that it cannot bring the defender back from
            // the hero's stomach. The loop must stop there, since the object it stands on may no
            // longer be in the list.
            for (object *o = m->minvent; o; o = o->next)
                if ((o->worn_mask & worn_bit_amulet) && o->kind == kind_amulet_of_life_saving) {
                    monster_uses_up_object(m, o);
                    break;
                }
            update_hunger_state(false);
            // The kind, its weight and the chance of a corpse are settled before the kill, while
            // the defender is still whole; the meal is worked out from them afterwards.
            const monster_kind *kind = m->kind;
            int corpse_weight = kind->weight;
            bool corpse = death_leaves_corpse(m, nullptr, false) && kind_leaves_corpse_now(n);
            monster_killed_by_hero(m, kill_no_corpse);
            // The defender can still survive by some other means, so its hit points are read again
            // after the kill.
            if (m->hit_points > 0) {
                msg_you("hurriedly regurgitate the sizzling in your %s.", hero_body_part(body_stomach));
            } else {
                // Digestion takes one turn plus one per full 256 of weight: a weight of 1450 gives
                // 1 + 5 = 6 turns. The hero gains half the kind's nutrition, rounded up, so 401
                // gives 201. If no corpse would have been left there is no meal, and the digestion
                // is instant.
                int t = 1 + corpse_weight / 256;
                if (corpse) add_nutrition((kind->nutrition + 1) / 2);
                else t = 0;
                std::snprintf(digested_text, sizeof digested_text, "You totally digest %s.", monster_the_name(m));
                if (t) {
                    msg_you("digest %s.", monster_the_name(m));
                    if (has_property(prop_slow_digestion)) t *= 2;
                    // The negative count leaves the hero helpless for t turns, which also makes
                    // hero_form_attacks drop the remaining slots. wake_message then points to the
                    // text to show at the end.
                    set_multi_count(-t);
                    wake_message = digested_text;
                } else {
                    show_message("%s", digested_text);
                }
                if (n == mk_green_slime) {
                    // Reuses the same buffer, so when wake_message already points to it, the hero
                    // wakes to this text instead of the usual one.
                    std::snprintf(digested_text, sizeof digested_text, "%s isn't sitting well with you.",
                                  monster_the_name_cap(m));
                    if (!has_property(prop_unchanging)) {
                        set_property_timeout(prop_slimed, 5);
                        gflags.status_redraw = true;
                    }
                } else {
                    record_exercise(attr_con, true);
                }
            }
            clear_engulf_display();
            return 2;
        }
        // A hero with slow digestion cannot digest the defender, so it takes no damage and is spat
        // out below.
        damage = 0;
    } else {
        damage = engulfed_damage(m, a, damage);
    }
    clear_engulf_display();
    m->hit_points -= damage;
    // The second test catches a defender that was saved from death: it is alive again, so it is
    // expelled like any other survivor.
    if (m->hit_points <= 0) {
        hero_kills_monster(m);
        if (m->hit_points <= 0) return 2;
    }
    bool animal = kind_has1(form(), mf1::animal);
    msg_you("%s %s!", animal ? "regurgitate" : "expel", monster_the_name(m));
    if (has_property(prop_slow_digestion) || animal)
        show_message("Obviously, you didn't like %s taste.", monster_possessive(m));
    return 0;
}

bool grab_slips_off(monster *m, const attack_spec *a) {
    // Only the covering that the grip meets counts: the helmet for eating brains, otherwise the
    // outermost of cloak, body armour and shirt. A greased shirt under a plain cloak is therefore
    // no help.
    object *o = a->damage == damage_eat_brain ? mon_worn_in_slot(m, worn_bit_helmet) : nullptr;
    if (a->damage != damage_eat_brain) {
        o = mon_worn_in_slot(m, worn_bit_cloak);
        if (!o) o = mon_worn_in_slot(m, worn_bit_armor);
        if (!o) o = mon_worn_in_slot(m, worn_bit_shirt);
    }
    // The grip slips only on something greased or on an oilskin cloak, and a cursed one fails to
    // protect one time in three.
    if (!o || !(o->greased || o->kind == kind_oilskin_cloak) || (o->cursed && rand_below(3) == 0)) return false;
    // An oilskin cloak the hero has not identified is described by cloak_word, so the message does
    // not give its kind away. Greased things are named as they are.
    bool named = o->greased || (object_kinds[o->kind].flags & kf_name_known);
    msg_you("%s %s %s %s!", a->damage == damage_wrap ? "slip off of" : "grab, but cannot hold onto",
            monster_possessive(m), o->greased ? "greased" : "slippery", named ? object_short_name(o) : cloak_word(o));
    // Each grip that slips off has an even chance of using up the grease, so the next one may
    // hold.
    if (o->greased && rand_below(2) == 0) {
        msg_the("grease wears off.");
        o->greased = false;
    }
    return true;
}

void erode_monster_armor(monster *m, int damage_type) {
    int kind = damage_type == damage_rust ? erode_rust : damage_type == damage_corrode ? erode_corrode : erode_rot;
    // Each round picks one of five places. The body always ends the search, even if nothing is
    // worn there; the other four end it only if erode_object reports success, otherwise a new
    // place is drawn. The guard bounds the search, which on a bare defender lasts until the body
    // is drawn.
    for (int guard = 0; guard < 100; ++guard) {
        int pick = rand_below(5);
        if (pick == 1) {
            // Only the outermost layer is exposed: body armour is reached when there is no cloak,
            // and a shirt when there is neither.
            object *o = mon_worn_in_slot(m, worn_bit_cloak);
            if (!o) o = mon_worn_in_slot(m, worn_bit_armor);
            if (!o) o = mon_worn_in_slot(m, worn_bit_shirt);
            if (o) erode_object(o, object_short_name(o), kind, true, m);
            return;
        }
        uint32_t slot = pick == 0 ? worn_bit_helmet : pick == 2 ? worn_bit_shield : pick == 3 ? worn_bit_gloves
                                                                                           : worn_bit_boots;
        object *o = mon_worn_in_slot(m, slot);
        if (o && erode_object(o, object_short_name(o), kind, false, m)) return;
    }
}

// Takes a single object, unless the form can charm a defender who wears body armour, in which case
// it goes on through the whole pack. The suit pointer carries that choice: it is null for a plain
// theft.
void steal_it(monster *m, const attack_spec *a) {
    if (!m->minvent) return;
    object *suit = nullptr;
    if (can_seduce(&hero_monster, m, a)) {
        // The whole list is searched even after a find, because a second worn suit would mean the
        // worn masks are corrupt.
        for (object *o = m->minvent; o; o = o->next) {
            if (!(o->worn_mask & worn_bit_armor)) continue;
            if (suit) panic("steal_it: multiple worn suits");
            suit = o;
        }
        if (suit) {
            // The suit moves to the end of the list so that it is taken last, after everything
            // else. Its next pointer is cleared before it is linked in, which keeps the list
            // properly ended.
            extract_nobj(suit, &m->minvent);
            object **tail = &m->minvent;
            while (*tail) tail = &(*tail)->next;
            suit->next = nullptr;
            *tail = suit;
            bool same_sex = form()->mclass == mclass_nymph && m->female == gflags.female;
            if (same_sex)
                msg_you("charm %s.  She gladly hands over her possessions.", monster_the_name(m));
            else
                msg_you("seduce %s and %s starts to take off %s clothes.", monster_the_name(m),
                        pronoun_class(m) == 0 ? "he" : pronoun_class(m) == 1 ? "she" : "it", pronoun_possessive(m));
        }
    }
    // The pack is read from its head each time because every pass removes an object. The theft
    // also stops if something along the way ends the polymorph.
    while (m->minvent && hero_polymorphed()) {
        object *o = m->minvent;
        obj_extract_self(o);
        bool was_wielded = false;
        bool was_gloves = false;
        if (o->worn_mask) {
            // The defender must let go of the object completely before the hero gets it: its slot
            // bits, its wielded pointer and any property the object gave. What has to be dealt
            // with later is kept in the two flags.
            m->worn_mask &= ~o->worn_mask;
            if (o == m->wielded) {
                m->wielded = nullptr;
                was_wielded = true;
            }
            was_gloves = o->worn_mask & worn_bit_gloves;
            mon_worn_property(m, o, false, false);
            o->worn_mask = 0;
            if (o == suit) show_message("%s finishes taking off %s suit.", monster_the_name_cap(m), pronoun_possessive(m));
        }
        // These facts and the name are taken while the object is certain to exist;
        // take_or_drop_object may hand back another object or none.
        bool petrifying = is_petrifying_corpse(o);
        int corpse_kind = o->corpse_kind;
        char name[message_line_size];
        std::snprintf(name, sizeof name, "%s", object_full_name(o));
        object *got = take_or_drop_object(o, "You snatched but dropped %s.", name, "You steal: ");
        // An object that did not stay in the inventory ends this pass early, before the
        // single-theft test below, so a plain theft tries the next object.
        if (!got || got->location != loc_invent) continue;
        // Snatching a petrifying corpse with bare hands turns the hero to stone unless resistant.
        // The corpse kind saved above supplies the cause of death.
        if (petrifying && !worn_gloves && !hero_resists(prop_stoning_resistance, mres::stoning)) {
            char cause[killer_text_size];
            std::snprintf(cause, sizeof cause, "stolen %s corpse", kind_of(corpse_kind)->name);
            hero_turns_to_stone(cause);
            return;
        }
        if (was_wielded) drop_weapon_if_unholdable(m, false);
        // Without its gloves the defender may be touching something deadly it holds. If that kills
        // it, the theft ends at once, as there is no longer a living owner to rob.
        if (was_gloves) {
            monster_self_touch_check(m, "", true);
            if (m->hit_points <= 0) return;
        }
        // Without a charmed suit, one object that reached the inventory is enough.
        if (!suit) break;
    }
}
