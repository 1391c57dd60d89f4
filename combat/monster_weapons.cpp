// What a monster wields: the first usable object by fixed preference lists,
// and the wielding with the messages the hero sees.

#include <cstdio>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_turn.h"
#include "objects/artifacts.h"
#include "objects/inventory.h"
#include "objects/grammar.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

namespace {

// Hand-to-hand weapons, best first.
const int melee_preferences[] = {
    kind_corpse, kind_tsurugi, kind_runesword, kind_dwarvish_mattock, kind_two_handed_sword, kind_battle_axe,
    kind_katana, kind_unicorn_horn, kind_crysknife, kind_trident, kind_long_sword, kind_elven_broadsword,
    kind_broadsword, kind_scimitar, kind_silver_saber, kind_morning_star, kind_elven_short_sword,
    kind_dwarvish_short_sword, kind_short_sword, kind_orcish_short_sword, kind_mace, kind_axe, kind_dwarvish_spear,
    kind_silver_spear, kind_elven_spear, kind_spear, kind_orcish_spear, kind_flail, kind_bullwhip, kind_quarterstaff,
    kind_javelin, kind_aklys, kind_club, kind_pick_axe, kind_rubber_hose, kind_war_hammer, kind_silver_dagger,
    kind_elven_dagger, kind_dagger, kind_orcish_dagger, kind_athame, kind_scalpel, kind_knife, kind_worm_tooth,
};
// The loop in choose_melee_weapon takes the first match, so order in the list is the ranking; a
// kind added or removed needs this count changed with it.
static_assert(sizeof melee_preferences / sizeof melee_preferences[0] == 44);

bool two_handed(int kind) { return object_kinds[kind].bits & kb_big; }
bool wears_shield(const monster *m) { return m->worn_mask & worn_bit_shield; }
bool wears_gloves(const monster *m) { return m->worn_mask & worn_bit_gloves; }

// The choice rests on the weapon's kind, so the same monster holds a dagger in its hand and a
// battle axe in its hands if that kind has kb_big set.
const char *hand_word(const monster *m, const object *o) {
    const char *hand = monster_body_part(m, body_hand);
    return two_handed(o->kind) ? plural_of(hand) : hand;
}

}  // namespace

// Only the address matters: monster_wields_chosen compares chosen_launcher with it and treats a
// match like a null choice.
object no_launcher{};
object *chosen_launcher = nullptr;

// Returns the first match in inventory order, or null. An artifact the monster may not touch is
// passed over and the search goes on, so a plain object of the same kind further down can still be
// found.
object *select_carried_kind(monster *m, int kind) {
    for (object *o = m->minvent; o; o = o->next) {
        if (o->kind != kind) continue;
        // Corpses and eggs count as weapons only when their species petrifies; other ones are
        // skipped as if not carried.
        if ((kind == kind_corpse || kind == kind_egg) && !is_petrifying_kind(o->corpse_kind))
            continue;
        if (o->artifact && !artifact_touch_test(o, m)) continue;
        return o;
    }
    return nullptr;
}

// Tries three sources in turn: an artifact weapon in inventory order, a club for a giant, then the
// preference list. A carried artifact that passes the tests therefore beats even the top of the
// list. Returns null when nothing suits.
object *choose_melee_weapon(monster *m) {
    bool strong = kind_has2(m->kind, mf2::strong);
    bool shielded = wears_shield(m);
    for (object *o = m->minvent; o; o = o->next)
        if (o->object_class == weapon_class && o->artifact && artifact_touch_test(o, m) &&
            ((strong && !shielded) || !two_handed(o->kind)))
            return o;
    if (kind_has2(m->kind, mf2::giant))
        if (object *club = select_carried_kind(m, kind_club)) return club;
    for (int kind : melee_preferences) {
        // The corpses that select_carried_kind accepts petrify, so bare hands rule them out before
        // the inventory is searched.
        if (kind == kind_corpse && !wears_gloves(m)) continue;
        // A two-handed kind needs both strength and an arm free of a shield; a strong monster with
        // a shield falls through to the one-handed kinds.
        if (two_handed(kind) && (!strong || shielded)) continue;
        if (kind_material(kind) == mat_silver && silver_sensitive(m->kind)) continue;
        if (object *o = select_carried_kind(m, kind)) return o;
    }
    return nullptr;
}

// weapon_check says what to look for on entry and is updated on the way out. Returns 1 when a
// weapon was wielded or a welded one blocked the attempt, and 0 when nothing happened.
int monster_wields_chosen(monster *m) {
    object *choice = nullptr;
    switch (m->weapon_check) {
        case 0: return 0;
        case 1: m->weapon_check = 1; return 0;
        case 2:
            // The return value is ignored; the launcher is picked up from the shared
            // chosen_launcher, so the call has to come first.
            choose_ranged_weapon(m);
            choice = chosen_launcher;
            break;
        case 3: choice = choose_melee_weapon(m); break;
        case 4:
            choice = select_carried_kind(m, kind_pick_axe);
            if (!choice && !wears_shield(m)) choice = select_carried_kind(m, kind_dwarvish_mattock);
            break;
        case 5:
            choice = select_carried_kind(m, kind_battle_axe);
            // A shield discards a battle axe already found, and the choice becomes the plain axe,
            // or null if there is none.
            if (!choice || wears_shield(m)) choice = select_carried_kind(m, kind_axe);
            break;
        case 6:
            choice = select_carried_kind(m, kind_dwarvish_mattock);
            if (!choice) choice = select_carried_kind(m, kind_battle_axe);
            // A shield rules out both two-handed tools at once, leaving the pick-axe and then the
            // axe.
            if (!choice || wears_shield(m)) {
                choice = select_carried_kind(m, kind_pick_axe);
                if (!choice) choice = select_carried_kind(m, kind_axe);
            }
            break;
        default:
            impossible("weapon_check %d for %s?", m->weapon_check, monster_the_name(m));
            return 0;
    }
    // Kinds are compared, not objects: a monster holding one dagger that picks another dagger
    // keeps the first. Setting 1 makes later calls return at once until something changes
    // weapon_check.
    if (!choice || choice == &no_launcher || (m->wielded && m->wielded->kind == choice->kind)) {
        m->weapon_check = 1;
        return 0;
    }
    object *old = m->wielded;
    // A cursed weapon stays in the hand and blocks the change, except a corpse, which never welds.
    if (old && old->cursed && old->kind != kind_corpse) {
        if (hero_sees_monster(m)) {
            char welded[160];
            std::snprintf(welded, sizeof welded, "%s welded to %s %s", verb_for_object(old, "are"),
                          pronoun_possessive(m), hand_word(m, old));
            if (choice->kind == kind_pick_axe) {
                show_message("Since %s weapon%s %s,", monster_possessive(m), old->quantity == 1 ? "" : "s", welded);
                show_message("%s cannot wield that %s.", monster_the_name(m), object_short_name(choice));
            } else {
                show_message("%s tries to wield %s.", monster_the_name_cap(m), object_full_name(choice));
                show_message("%s %s %s!", monster_possessive_cap(m), object_short_name(old), welded);
            }
            // The hero has just watched the weapon stick, which gives away the curse; an unseen
            // attempt teaches nothing.
            old->blessing_known = true;
        }
        // With 0 stored, the next call returns at its first case instead of struggling again, yet
        // this attempt still returns 1.
        m->weapon_check = 0;
        return 1;
    }
    // The new weapon is set before the old is released. monster_unwields_object clears m->wielded
    // only if it still points at the object released, so the new choice survives the call.
    m->wielded = choice;
    monster_unwields_object(m, old);
    m->weapon_check = 1;
    if (hero_sees_monster(m)) {
        show_message("%s wields %s!", monster_the_name_cap(m), object_full_name(choice));
        if (choice->cursed && choice->kind != kind_corpse) {
            show_message("%s %s to %s %s!", the_name_with_verb(choice, "weld"),
                         object_is_plural(choice) ? "themselves" : "itself", monster_possessive(m),
                         hand_word(m, choice));
            choice->blessing_known = true;
        }
    }
    // A light-giving artifact lights up in the hand.
    if (artifact_gives_light(choice) && !choice->lit) {
        begin_burn(choice, false);
        if (hero_sees_monster(m))
            show_message("%s brilliantly in %s %s!", the_name_with_verb(choice, "glow"), monster_possessive(m),
                         hand_word(m, choice));
    }
    choice->worn_mask = worn_weapon_bit;
    return 1;
}

// Settles the wielded pointer against the monster's present inventory and kind: a weapon no longer
// carried is forgotten, one its kind cannot use is dropped, and otherwise a new choice is usually
// asked for.
void drop_weapon_if_unholdable(monster *m, bool from_polymorph_zap) {
    object *weapon = m->wielded;
    if (!weapon) return;
    bool carried = false;
    // Only addresses are compared, so the weapon itself is not read until it is known to be in the
    // inventory.
    for (object *o = m->minvent; o && !carried; o = o->next) carried = o == weapon;
    if (!carried) {
        m->wielded = nullptr;
        m->weapon_check = weapon_check_any;
        return;
    }
    if (!has_attack_type(m->kind, attack_weapon)) {
        // Released while still carried, so that an artifact's light goes out and the weapon bit is
        // cleared before the object leaves the inventory.
        monster_unwields_object(m, weapon);
        m->wielded = nullptr;
        m->weapon_check = weapon_check_none;
        obj_extract_self(weapon);
        if (is_in_sight(m->x, m->y)) {
            show_message("%s drops %s.", monster_the_name_cap(m), name_from_afar(weapon, object_full_name));
            update_square(m->x, m->y);
        }
        // A true result ends the drop here, and the object is not placed on the square.
        if (flooreffects(weapon, m->x, m->y, "drop")) return;
        if (from_polymorph_zap) mark_bypassed(weapon);
        place_object(weapon, m->x, m->y);
        merge_with_floor_pile(weapon);
        return;
    }
    // A cursed weapon with the check already at none keeps that state, so the monster does not try
    // again to change it; in other cases it is set to choose afresh.
    if (!(weapon->cursed && m->weapon_check == weapon_check_none)) m->weapon_check = weapon_check_any;
}

// Accepts null, which lets monster_wields_chosen pass an empty hand. The object stays in the
// inventory; only its light, the wielded pointer and the weapon bit are touched.
void monster_unwields_object(monster *m, object *o) {
    if (!o) return;
    if (o->lit && artifact_gives_light(o)) {
        end_burn(o, true);
        if (hero_sees_monster(m)) {
            char weapon[message_line_size];
            std::snprintf(weapon, sizeof weapon, "%s", with_article_the_cap(object_short_name(o)));
            show_message("%s in %s %s %s glowing.", weapon, monster_possessive(m), hand_word(m, o),
                         verb_for_object(o, "stop"));
        }
    }
    if (m->wielded == o) m->wielded = nullptr;
    o->worn_mask &= ~worn_weapon_bit;
}
