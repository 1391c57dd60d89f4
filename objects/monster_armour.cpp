// Monsters' worn things: an object a monster wears has its slot bits in its
// own worn mask, and the monster's worn mask is the union of them. The
// monster's armour class, the choice of the best piece for a slot, the
// properties worn items give, speed changes and worn items falling off.

#include <cstdio>

#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "combat/monster_combat.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/worms.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/grammar.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

namespace {

// Gives -1 for anything that is not armour, so weapons, food and the like match none of the armour
// slots in mon_wear_slot.
int armour_category(const object *o) { return o->object_class == armor_class ? object_kinds[o->kind].skill : -1; }

// An item counts when its slot bit is set both in its own mask and in the monster's, so clearing
// either mask is enough to end its speed before change_monster_speed recalculates.
bool kind_wears_speed(const monster *m) {
    for (const object *o = m->minvent; o; o = o->next)
        if ((o->worn_mask & m->worn_mask) && object_kinds[o->kind].property == prop_fast) return true;
    return false;
}

void redraw_monster_square(const monster *m) {
    // An x of 0 is taken to mean the monster has no square on the map, so there is nothing to
    // redraw.
    if (m->x) update_square(m->x, m->y);
}

}  // namespace

// Relies on the material numbers being ordered, with leather and everything numbered below it
// counting as soft. Horned monsters can wear flimsy helmets and keep them on when their shape
// changes.
bool is_flimsy(const object *o) { return kind_material(o->kind) <= mat_leather || o->kind == kind_rubber_hose; }

bool elven_armor_fits_hobbit(const monster *m, const object *o) {
    // A null monster stands for the hero, whose current kind is tested instead.
    const monster_kind *kind = m ? m->kind : effective_kind(&hero_monster);
    if (!kind || monsndx(kind) != mk_hobbit) return false;
    switch (o->kind) {
    case kind_elven_leather_helm:
    case kind_elven_mithril_coat:
    case kind_elven_cloak:
    case kind_elven_shield:
    case kind_elven_boots:
        return true;
    default:
        return false;
    }
}

object *mon_worn_in_slot(const monster *m, uint32_t mask) {
    for (object *o = m->minvent; o; o = o->next)
        if (o->worn_mask & mask) return o;
    return nullptr;
}

// A score for choosing between pieces, not the protection given. Speed boots with a bonus of 1
// score 21 for a monster that is not permanently fast, so they beat boots with a bonus of 5; for a
// permanently fast one they score 1.
int monster_armour_value(const monster *m, const object *o) {
    int value = armour_bonus(o);
    if (o->kind == kind_speed_boots && m->permanent_speed != speed_fast) value += 20;
    return value;
}

int mon_armor_class(const monster *m) {
    if (!m || !m->kind) return 10;
    int ac = m->kind->armour_class;
    // Lower is better: a base of 10 with worn pieces worth 3 and 1 gives 6. Worn things of other
    // classes, such as amulets, do not change the result.
    for (const object *o = m->minvent; o; o = o->next)
        if ((o->worn_mask & m->worn_mask) && o->object_class == armor_class) ac -= armour_bonus(o);
    return ac;
}

void mon_wear_armor(monster *m, bool at_creation) {
    const monster_kind *k = m->kind;
    if (k->size == size_tiny || kind_has1(k, mf1::no_hands) || kind_has1(k, mf1::animal)) return;
    // Mindless monsters dress only while being created, and then only mummies and skeletons.
    if (kind_has1(k, mf1::mindless) && (!at_creation || (k->mclass != mclass_mummy && monsndx(k) != mk_skeleton)))
        return;
    // Body trouble means the shape would burst or slip out of a suit. Such a monster gets a shirt
    // only if it already wears a suit, a cloak only if it is small, and a suit only through the
    // racial exception passed in the last call.
    bool body_trouble = armor_bursts_on(k) || armor_slips_off(k);
    // Outside creation, a piece that takes time to put on sets the paralysis timer, and
    // mon_wear_slot returns at once while that runs. The order of these calls is therefore a
    // priority: the remaining slots wait for a later call.
    mon_wear_slot(m, worn_bit_amulet, at_creation, false);
    if (!body_trouble || mon_worn_in_slot(m, worn_bit_armor)) mon_wear_slot(m, worn_bit_shirt, at_creation, false);
    if (!body_trouble || k->size == size_small) mon_wear_slot(m, worn_bit_cloak, at_creation, false);
    mon_wear_slot(m, worn_bit_helmet, at_creation, false);
    if (!m->wielded || !kind_is_big(m->wielded->kind) ||
        (m->wielded->object_class != weapon_class && m->wielded->object_class != tool_class))
        mon_wear_slot(m, worn_bit_shield, at_creation, false);
    mon_wear_slot(m, worn_bit_gloves, at_creation, false);
    if (!kind_has1(k, mf1::slithers) && k->mclass != mclass_centaur)
        mon_wear_slot(m, worn_bit_boots, at_creation, false);
    mon_wear_slot(m, worn_bit_armor, at_creation, body_trouble);
}

void mon_wear_slot(monster *m, uint32_t slot, bool at_creation, bool racial_only) {
    // Sight and name are taken before anything changes, because the new item may make the monster
    // invisible and the last message still needs the name it had while visible.
    bool seen_before = hero_sees_monster(m);
    char name[256];
    std::snprintf(name, sizeof name, "%s", monster_the_name_cap(m));
    if (m->paralysis_timer > 0) return;
    object *current = mon_worn_in_slot(m, slot);
    // A cursed piece cannot be swapped out, and an amulet once worn is kept whatever else is
    // carried.
    if (current && (current->cursed || slot == worn_bit_amulet)) return;

    int category = -1;
    switch (slot) {
    case worn_bit_shirt: category = slot_shirt; break;
    case worn_bit_cloak: category = slot_cloak; break;
    case worn_bit_helmet: category = slot_helmet; break;
    case worn_bit_shield: category = slot_shield; break;
    case worn_bit_gloves: category = slot_gloves; break;
    case worn_bit_boots: category = slot_boots; break;
    case worn_bit_armor: category = slot_body; break;
    default: break;
    }
    object *best = nullptr;
    int best_value = current ? monster_armour_value(m, current) : 0;
    for (object *o = m->minvent; o; o = o->next) {
        if (o->worn_mask) continue;
        if (slot == worn_bit_amulet) {
            // The first of these two amulets in inventory order wins; they are not ranked against
            // each other.
            if (o->kind == kind_amulet_of_life_saving || o->kind == kind_amulet_of_reflection) {
                best = o;
                break;
            }
            continue;
        }
        if (armour_category(o) != category) continue;
        if (slot == worn_bit_helmet && horn_count(m->kind) > 0 && !is_flimsy(o)) continue;
        if (slot == worn_bit_armor && racial_only && !elven_armor_fits_hobbit(m, o)) continue;
        int value = monster_armour_value(m, o);
        // With the slot empty, the first fitting piece is taken even if its value is zero or
        // negative; after that a piece must be strictly better. With a worn piece of value 3,
        // another 3 is ignored and a 4 replaces it.
        if ((!best && !current) || value > best_value) {
            best = o;
            best_value = value;
        }
    }
    if (!best) return;

    int delay = 0;
    // A cloak lies over the suit and shirt, so changing either costs 2 extra turns for taking it
    // off and putting it back.
    if ((slot == worn_bit_armor || slot == worn_bit_shirt) && mon_worn_in_slot(m, worn_bit_cloak)) delay = 2;
    if (current) {
        delay += object_kinds[current->kind].delay;
        // Only the object's bit is cleared here. The monster's own slot bit can stay, since the
        // replacement takes the same slot below.
        current->worn_mask = 0;
    }
    if (!at_creation) {
        if (seen_before) {
            char removed[300] = "";
            if (current)
                std::snprintf(removed, sizeof removed, " removes %s and", name_from_afar(current, object_full_name));
            show_message("%s%s puts on %s.", name, removed, name_from_afar(best, object_full_name));
        }
        // Cloak, old piece and new piece add up: 2 for the cloak, 1 for the old suit and 5 for the
        // new one hold the monster for 8. The total is capped at 127, and at creation no time is
        // charged.
        delay += object_kinds[best->kind].delay;
        if (delay > 0) {
            m->can_move = false;
            m->paralysis_timer = static_cast<uint8_t>(delay > 127 ? 127 : delay);
        }
    }
    // The old piece's effects end before the new one's begin. Both masks are set before the second
    // call, because the speed check there counts only items marked in both.
    if (current) mon_worn_property(m, current, false, at_creation);
    m->worn_mask |= slot;
    best->worn_mask |= slot;
    mon_worn_property(m, best, true, at_creation);
    // Reports a monster that vanished through the item just put on, which also reveals what kind
    // of item it is.
    if (!at_creation && seen_before && !hero_sees_monster(m) && m->invisible &&
        !hero_sees_invisible()) {
        show_message("Suddenly you cannot see %s.", name);
        record_discovery(best->kind, true, false);
    }
}

// Applies or withdraws what one item gives. The caller updates the masks first: set for putting
// on, and with at least one side cleared for taking off, or the speed check would still count the
// departing item.
void mon_worn_property(monster *m, object *o, bool on, bool silently) {
    bool seen = hero_sees_monster(m);
    int p = object_kinds[o->kind].property;
    if (p >= prop_fire_resistance && p <= prop_stoning_resistance) {
        // Property p uses bit p - 1, so a property numbered 3 would give 1 << 2 = 4.
        uint16_t bit = static_cast<uint16_t>(1u << (p - 1));
        if (on) {
            m->resistances |= bit;
        } else {
            // A resistance stays when the monster's kind has it by nature or another worn item
            // gives it; otherwise its bit is cleared.
            bool kept = m->kind->resistances & bit;
            // The departing object no longer counts, whichever way it leaves.
            for (const object *other = m->minvent; other && !kept; other = other->next)
                if (other != o && other->worn_mask && object_kinds[other->kind].property == p) kept = true;
            if (!kept) m->resistances &= static_cast<uint16_t>(~bit);
        }
    } else if (p == prop_invisible) {
        // Taking the item off falls back to the monster's lasting invisibility rather than simply
        // making it visible.
        m->invisible = on ? !m->invisibility_blocked : m->permanently_invisible;
    } else if (p == prop_fast) {
        bool was_building = building_level;
        // Posing as level building silences change_monster_speed, which gives no message while
        // that flag is set. The earlier value is put back afterwards. A change of 0 leaves the
        // permanent speed alone and just recalculates from worn items.
        if (silently) building_level = true;
        change_monster_speed(m, 0, o);
        building_level = was_building;
    }
    if (o->kind == kind_mummy_wrapping) {
        // While worn, the wrapping suppresses invisibility from any source; removing it restores
        // the permanent kind.
        m->invisibility_blocked = on;
        m->invisible = on ? false : m->permanently_invisible;
    }
    if (!on && m == hero.steed && o->kind == kind_saddle) dismount_hero(1);
    if (!silently && seen != hero_sees_monster(m)) redraw_monster_square(m);
}

void change_monster_speed(monster *m, int change, const object *cause) {
    // Changes of 2 and -2 set the permanent speed outright and without a message, while 1 and -1
    // move it by a step.
    bool allowed = !building_level && change != 2 && change != -2;
    uint8_t old_speed = m->speed;
    switch (change) {
    case 1: m->permanent_speed = m->permanent_speed == speed_slow ? speed_normal : speed_fast; break;
    case 2: m->permanent_speed = speed_fast; break;
    case -1: m->permanent_speed = m->permanent_speed == speed_fast ? speed_normal : speed_slow; break;
    case -2: m->permanent_speed = speed_slow; break;
    // Takes away fastness only: a slow monster stays slow.
    case -3:
        if (m->permanent_speed == speed_fast) m->permanent_speed = speed_normal;
        break;
    default: break;
    }
    // Worn speed overrides the permanent speed. A monster in speed boots that is slowed by -1
    // still moves fast, and the loss shows once the boots come off.
    m->speed = kind_wears_speed(m) ? static_cast<uint8_t>(speed_fast) : m->permanent_speed;
    // Unchanged speed is passed over in silence, except for -3, which is reported regardless.
    if (!allowed || !hero_sees_monster(m) || (m->speed == old_speed && change != -3)) return;
    const char *name = monster_the_name_cap(m);
    if (change == -3) {
        if (gflags.verbose) show_message("%s is slowing down.", name);
    } else {
        // Skipping over normal speed counts as much: a slow monster putting on speed boots goes
        // straight to fast.
        const char *much = (old_speed == speed_slow && m->speed == speed_fast) ||
                                   (old_speed == speed_fast && m->speed == speed_slow)
                               ? "much "
                               : "";
        if (change > 0 || m->speed == speed_fast) show_message("%s is suddenly moving %sfaster.", name, much);
        else show_message("%s seems to be moving %sslower.", name, much);
    }
    if (cause && cause->appearance_seen && cause->object_class != spellbook_class)
        record_discovery(cause->kind, true, false);
}

void make_monster_invisible(monster *m) {
    // Recorded even while a mummy wrapping blocks it, so that mon_worn_property can make the
    // monster invisible when the wrapping comes off.
    m->permanently_invisible = true;
    if (m->invisibility_blocked) return;
    m->invisible = true;
    redraw_monster_square(m);
    if (m->worm_number) show_worm_tail(m);
}

void mon_drop_worn_item(monster *m, object *o) {
    // Must be read before the monster's mask loses the bits. That mask is then cleared ahead of
    // mon_worn_property, so the item no longer counts as worn when speed is recalculated.
    bool was_worn = o->worn_mask & m->worn_mask;
    m->worn_mask &= ~o->worn_mask;
    if (was_worn) mon_worn_property(m, o, false, false);
    o->worn_mask = 0;
    // The object has to be free before it goes on the floor, since putting one that is still on a
    // chain ends the game.
    obj_extract_self(o);
    place_object(o, m->x, m->y);
    redraw_monster_square(m);
}

namespace {

// The monster's possessive name ("The orc's"), and its pronouns.
const char *possessive_name(const monster *m) { return make_possessive(monster_the_name_cap(m)); }

// Both runs of dragon armour must be in the same order as the dragon kinds: the suit two places
// after the gray one belongs to the kind two places after the gray dragon. Other objects leave -1
// and match nothing.
bool is_own_dragon_hide(const object *o, const monster_kind *k) {
    int dragon = -1;
    if (o->kind >= kind_gray_dragon_scale_mail && o->kind <= kind_yellow_dragon_scale_mail)
        dragon = mk_gray_dragon + (o->kind - kind_gray_dragon_scale_mail);
    else if (o->kind >= kind_gray_dragon_scales && o->kind <= kind_yellow_dragon_scales)
        dragon = mk_gray_dragon + (o->kind - kind_gray_dragon_scales);
    return dragon >= 0 && monsndx(k) == dragon;
}

void falls_off(monster *m, object *o, bool mark) {
    // Marked before it reaches the floor, so a loop running with the bypass flag set skips it
    // there.
    if (mark) mark_bypassed(o);
    mon_drop_worn_item(m, o);
}

bool unsupported_shape(const monster_kind *k) { return k->mclass == mclass_vortex || monsndx(k) == mk_air_elemental; }

}  // namespace

// Fits worn things to the shape the monster has now, so its kind must already be the new one.
// Bursting destroys most body wear while slipping drops it; hands, head, feet and saddle are then
// checked independently of that.
void mon_armor_size_change(monster *m, bool mark) {
    const monster_kind *k = m->kind;
    bool seen = m->x && is_in_sight(m->x, m->y);
    bool handless = kind_has1(k, mf1::no_hands) || k->size == size_tiny;
    if (armor_bursts_on(k)) {
        // The very dragon whose hide the suit is takes it in without a sound.
        if (object *suit = mon_worn_in_slot(m, worn_bit_armor)) {
            if (!is_own_dragon_hide(suit, k)) {
                if (seen) show_message("%s breaks out of %s armor!", monster_the_name_cap(m), possessive_pronoun(m));
                else msg_you_hear("a cracking sound.");
            }
            monster_uses_up_object(m, suit);
        }
        if (object *cloak = mon_worn_in_slot(m, worn_bit_cloak)) {
            // An artifact cloak survives the bursting and drops to the floor; any other cloak is
            // used up.
            if (cloak->artifact) {
                if (seen) show_message("%s %s falls off!", possessive_name(m), cloak_word(cloak));
                falls_off(m, cloak, mark);
            } else {
                if (seen) show_message("%s %s tears apart!", possessive_name(m), cloak_word(cloak));
                else msg_you_hear("a ripping sound.");
                monster_uses_up_object(m, cloak);
            }
        }
        if (object *shirt = mon_worn_in_slot(m, worn_bit_shirt)) {
            if (seen) show_message("%s shirt rips to shreds!", possessive_name(m));
            else msg_you_hear("a ripping sound.");
            monster_uses_up_object(m, shirt);
        }
    } else if (armor_slips_off(k)) {
        if (object *suit = mon_worn_in_slot(m, worn_bit_armor)) {
            if (seen) show_message("%s armor falls around %s!", possessive_name(m), objective_pronoun(m));
            else msg_you_hear("a thud.");
            falls_off(m, suit, mark);
        }
        if (object *cloak = mon_worn_in_slot(m, worn_bit_cloak)) {
            if (seen) {
                if (unsupported_shape(k)) show_message("%s %s falls, unsupported!", possessive_name(m), cloak_word(cloak));
                else
                    show_message("%s shrinks out of %s %s!", monster_the_name_cap(m), possessive_pronoun(m),
                                 cloak_word(cloak));
            }
            falls_off(m, cloak, mark);
        }
        if (object *shirt = mon_worn_in_slot(m, worn_bit_shirt)) {
            if (seen) show_message("%s seeps right through %s shirt!", monster_the_name_cap(m), possessive_pronoun(m));
            falls_off(m, shirt, mark);
        }
    }
    if (handless) {
        if (object *gloves = mon_worn_in_slot(m, worn_bit_gloves)) {
            if (seen)
                show_message("%s drops %s gloves%s!", monster_the_name_cap(m), possessive_pronoun(m),
                             m->wielded ? " and weapon" : "");
            falls_off(m, gloves, mark);
        }
        if (object *shield = mon_worn_in_slot(m, worn_bit_shield)) {
            if (seen) show_message("%s can no longer hold %s shield!", monster_the_name_cap(m), possessive_pronoun(m));
            else msg_you_hear("a clank.");
            falls_off(m, shield, mark);
        }
    }
    if (handless || horn_count(k) > 0) {
        // Without hands any helmet falls, but horns alone push off only a stiff one, matching the
        // rule mon_wear_slot uses for putting helmets on.
        if (object *helmet = mon_worn_in_slot(m, worn_bit_helmet); helmet && (handless || !is_flimsy(helmet))) {
            if (seen) show_message("%s helmet falls to the %s!", possessive_name(m), surface_word(m->x, m->y));
            else msg_you_hear("a clank.");
            falls_off(m, helmet, mark);
        }
    }
    if (handless || kind_has1(k, mf1::slithers) || k->mclass == mclass_centaur) {
        if (object *boots = mon_worn_in_slot(m, worn_bit_boots)) {
            if (seen) {
                if (unsupported_shape(k)) show_message("%s boots fall away!", possessive_name(m));
                else
                    show_message("%s boots %s off %s feet!", possessive_name(m), k->size > size_tiny ? "are pushed" : "slide",
                                 possessive_pronoun(m));
            }
            falls_off(m, boots, mark);
        }
    }
    // Noted before the saddle comes off, because losing it runs mon_worn_property, which itself
    // calls dismount_hero for the steed.
    bool steed = m == hero.steed;
    if (can_wear_saddle(m)) {
        // A shape that can still wear a saddle keeps it, and matters further only if the hero is
        // riding it and no longer can.
        if (!steed || can_be_ridden(m)) return;
    } else {
        if (object *saddle = mon_worn_in_slot(m, worn_bit_saddle)) {
            if (seen) show_message("%s saddle falls off.", possessive_name(m));
            falls_off(m, saddle, mark);
        }
        if (!steed) return;
    }
    msg_you("can no longer ride %s.", monster_the_name(m));
    int kind = monsndx(k);
    // Falling against a petrifying steed is fatal unless the hero resists or the luck-adjusted
    // draw from 3 comes out 0. This is settled before the dismount.
    if (is_petrifying_kind(kind) && !hero_resists(prop_stoning_resistance, mres::stoning) &&
        luck_adjusted_random(3) != 0) {
        msg_you("touch %s.", monster_the_name(m));
        char cause[128];
        std::snprintf(cause, sizeof cause, "falling off %s", with_article_a(k->name));
        hero_turns_to_stone(cause);
    }
    dismount_hero(1);
}
