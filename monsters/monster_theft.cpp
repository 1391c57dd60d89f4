// Monsters that rob the hero: thieves that charm worn armour off and vanish
// (a slow piece changes hands only when the hero's helplessness ends),
// animals that snatch what they can hold, gold thieves, and the covetous
// monsters that take the Amulet and the items of the invocation.

#include <cstdio>

#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/record_codec.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_theft.h"
#include "monsters/monster_transfers.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/tools.h"
#include "objects/worn_items.h"

// Carries out thefts from the hero: an object is chosen, freed from whatever holds it on the body,
// moved to the thief's pack and reported. steal_from_hero does this in one call unless taking
// armour off leaves multi_turns negative. It then stores the ids of the piece and the thief in
// these two variables and hooks finish_armour_theft, through which stealarm later completes the
// transfer. Ids are kept instead of pointers, so they can be written to a save and looked up
// again, and an object id of 0 means nothing is pending. Gold and quest items have their own
// routines, which finish at once.
uint32_t pending_theft_object = 0;
uint32_t pending_theft_thief = 0;

namespace {

// The worn slots a theft weighs five times: armour, rings, amulet, eyewear.
constexpr uint32_t theft_slot_bits = 0xf007f;
constexpr uint32_t armour_slot_bits = 0x7f;

bool is_animal(const monster *m) { return kind_has1(m->kind, mf1::animal); }

// Weight 0 keeps an object out of the draw. A cloak over body armour weighs 0 because choose_loot
// turns a draw of that armour into the cloak; with its own 5 as well, the cloak would be counted
// twice.
int theft_weight(const object *o) {
    if (o == worn_skin || (o == worn_cloak && worn_armor)) return 0;
    return (o->worn_mask & theft_slot_bits) ? 5 : 1;
}

// A cursed item the hero wears; the quiver and the secondary weapon count
// only in two-weapon combat.
bool sticks_to_hero(const object *o) {
    // Every other worn bit counts, not just those in theft_slot_bits.
    uint32_t mask = o->worn_mask;
    if (!hero.two_weapon) mask &= ~(worn_bit_quiver | worn_bit_secondary_weapon);
    return o->cursed && mask;
}

// An animal thief's failure: 1 when it runs off all the same.
int animal_gives_up(monster *thief, object *o) {
    static const char *const verbs[] = {"steal", "snatch", "grab", "take"};
    char who[monster_phrase_size];
    std::snprintf(who, sizeof who, "%s", monster_the_name_cap(thief));
    const char *what = (o->worn_mask & armour_slot_bits) ? armor_slot_word(o) : short_name_or_corpse(o);
    show_message("%s tries to %s your %s but gives up.", who, verbs[rand_below(4)], what);
    // The chance shrinks as the pack grows: with 12 objects, 12 / 5 + 2 is 4, so 1 in 4; with
    // fewer than five it is 1 in 2. The result is passed on as steal_from_hero's own.
    return rand_below(inventory_count() / 5 + 2) == 0 ? 1 : 0;
}

bool wears_gloves(const monster *m) {
    for (const object *o = m->minvent; o; o = o->next)
        if (o->worn_mask & worn_bit_gloves) return true;
    return false;
}

// The object the thief goes for, or none when the draw found nothing.
// A thief that is not an animal goes for a ring of adornment first.
object *adornment_ring(const monster *thief) {
    // The extrinsic mask tells which worn slot supplies adornment, and the left ring wins if both
    // do. A null result sends the caller on to choose_loot.
    if (is_animal(thief)) return nullptr;
    uint32_t adorned = hero.properties[prop_adornment].extrinsic;
    if ((adorned & worn_bit_left_ring) && worn_left_ring) return worn_left_ring;
    if ((adorned & worn_bit_right_ring) && worn_right_ring) return worn_right_ring;
    return nullptr;
}

// Weighted draw in two passes: sum the weights, then subtract them from r until it drops below
// zero. With a worn ring (5) followed by two loose objects (1 each), the total is 7: r of 0 to 4
// picks the ring, 5 the first loose object, 6 the second.
object *choose_loot() {
    int total = 0;
    for (object *o = invent; o; o = o->next) total += theft_weight(o);
    if (total <= 0) return nullptr;
    int r = rand_below(total);
    object *chosen = nullptr;
    for (object *o = invent; o; o = o->next) {
        r -= theft_weight(o);
        if (r < 0) {
            chosen = o;
            break;
        }
    }
    if (!chosen) return nullptr;
    // What covers the chosen piece goes first: a weapon before gloves, a cloak before armour or
    // shirt, armour before shirt. The cloak test precedes the armour test, so a shirt under both
    // yields the cloak.
    if (chosen == worn_gloves && worn_weapon) return worn_weapon;
    if ((chosen == worn_armor || chosen == worn_shirt) && worn_cloak) return worn_cloak;
    if (chosen == worn_shirt && worn_armor) return worn_armor;
    return chosen;
}

void finish_armour_theft() { stealarm(); }

// The thief takes the object out of the pack: "<thief> <verb> <object>!".
// The object is named before the thief's pack may merge it away.
void hand_to_thief(monster *thief, object *o, const char *verb) {
    // Both packs are chained through the same next field, so the object must leave the hero's list
    // before it joins the thief's. Callers have already dealt with anything worn.
    remove_from_inventory(o);
    char who[monster_phrase_size];
    std::snprintf(who, sizeof who, "%s", monster_the_name_cap(thief));
    char what[256];
    std::snprintf(what, sizeof what, "%s", object_full_name(o));
    monster_takes_object(thief, o);
    show_message("%s %s %s!", who, verb, what);
}

}  // namespace

// Compares against the worn pointers, so it must be asked while the piece is still on; anything
// unmatched comes out as "armor".
const char *armor_slot_word(object *o) {
    if (o == worn_shirt) return "shirt";
    if (o == worn_boots) return "boots";
    if (o == worn_shield) return "shield";
    if (o == worn_gloves) return "gloves";
    if (o == worn_cloak) return cloak_word(o);
    if (o == worn_helmet) return "helmet";
    return "armor";
}

// Returns -1 after the thief is turned to stone by its loot, and 0 if it is out of reach, finds no
// target, or the hero is left helpless. Otherwise it returns 1, even for an empty pack; an animal
// giving up returns 0 or 1 at random. The stolen buffer stays empty unless an object really
// changes hands in this call.
int steal_from_hero(monster *thief, char *stolen, size_t size) {
    if (stolen && size) stolen[0] = '\0';
    if (!monster_adjacent_to(thief, hero.x, hero.y)) return 0;
    if (current_occupation) finish_meal_on_interrupt(0);
    // A worn skin alone counts as nothing to steal, since its weight of 0 would leave choose_loot
    // without a candidate.
    if (!invent || (invent == worn_skin && !invent->next)) {
        if (hero_blind()) show_message("Somebody tries to rob you, but finds nothing to steal.");
        else show_message("%s tries to rob you, but there is nothing to steal!", monster_the_name_cap(thief));
        return 1;
    }
    bool animal = is_animal(thief);
    object *o = adornment_ring(thief);
    if (!o) {
        o = choose_loot();
        if (!o) {
            impossible("Steal fails!");
            return 0;
        }
        // A piece already being charmed off stays in the pack until stealarm runs, so a second
        // theft must not take it meanwhile.
        if (o->id == pending_theft_object) return 0;
    }
    if (animal && (o->kind == kind_heavy_iron_ball || sticks_to_hero(o) || !monster_can_carry(thief, o)))
        return animal_gives_up(thief, o);
    // On a leash, a nonzero corpse_kind marks it as attached, and it must be detached before it
    // moves.
    if (o->kind == kind_leash && o->corpse_kind) {
        if (animal && o->cursed) return animal_gives_up(thief, o);
        detach_leash(o);
    }
    halt_occupation();

    bool seduced = false;
    if (o->worn_mask & theft_slot_bits) {
        if (o->object_class == armor_class) {
            int delay = object_kinds[o->kind].delay;
            // Armour the hero is already changing comes off directly, with no charm and no delay.
            if (armor_change_in_progress(o)) {
                take_off_worn_item(o);
            } else if (!animal) {
                bool was_cursed = o->cursed;
                // The curse is lifted only for the removal and put back afterwards, so the thief
                // gets the piece as it was. The saved value also selects the wording.
                o->cursed = false;
                // Must run before slow is worked out, because slow reads multi_turns too.
                if (multi_turns < 0 && hero.hunger_state == hunger_fainted) resume_movement(nullptr);
                bool slow = delay > 0 || multi_turns < 0;
                bool spotted = hero_perceives_monster(thief);
                const char *slot = armor_slot_word(o);
                if (gflags.female)
                    show_message("%s charms you.  You gladly %s your %s.",
                                 spotted ? monster_the_name_cap(thief) : "She",
                                 was_cursed ? "let her take" : slow ? "start removing" : "hand over", slot);
                else
                    show_message("%s seduces you and %s off your %s.",
                                 spotted ? monster_adj_name_cap(thief, "beautiful") : "She",
                                 was_cursed ? "helps you to take" : slow ? "you start taking" : "you take", slot);
                // A delay of 3 passes -3, making the hero helpless while the piece comes off.
                set_multi_count(-delay);
                take_off_worn_item(o);
                o->cursed = was_cursed;
                // The piece is off but still in the hero's pack. Returning here skips the transfer
                // below, which stealarm does instead.
                if (multi_turns < 0) {
                    pending_theft_object = o->id;
                    pending_theft_thief = thief->id;
                    after_helpless_action = finish_armour_theft;
                    return 0;
                }
                seduced = true;
            } else {
                // An animal gets slow armour in only 1 try out of 10; armour without delay never
                // triggers this roll.
                if (delay > 0 && rand_below(10)) return animal_gives_up(thief, o);
                take_off_worn_item(o);
            }
        } else if (o->object_class == ring_class || o->object_class == amulet_class ||
                   o->object_class == tool_class || o->object_class == food_class) {
            take_off_worn_item(o);
        } else {
            impossible("Tried to steal a strange worn thing. [%d]", o->object_class);
        }
    } else if (o->worn_mask & (worn_bit_ball | worn_bit_chain)) {
        unchain_ball_or_chain(o);  // the chain goes with the ball
    } else if (o->worn_mask) {
        take_off_worn_item(o);
    }

    if (stolen && size) std::snprintf(stolen, size, "%s", possessive_object_name(o));
    thief->provoked = true;
    remove_from_inventory(o);
    char who[monster_phrase_size];
    std::snprintf(who, sizeof who, "%s", seduced ? "She" : monster_the_name_cap(thief));
    show_message("%s stole %s.", who, object_full_name(o));
    // Worked out before the transfer, since the object may be merged away once the thief has it.
    bool petrifies = is_petrifying_corpse(o) && !wears_gloves(thief);
    monster_takes_object(thief, o);
    if (petrifies) {
        monster_turns_to_stone(thief, true);
        return -1;
    }
    return multi_turns < 0 ? 0 : 1;
}

// Looks up both ids afresh, so if the piece has left the pack or the thief is gone from the
// level's list, nothing is taken. The pending object is cleared on every outcome.
int stealarm() {
    for (object *o = invent; o; o = o->next) {
        if (o->id != pending_theft_object) continue;
        for (monster *m = fmon; m; m = m->next) {
            if (m->id != pending_theft_thief) continue;
            if (m->hit_points <= 0) {
                impossible("stealarm(): dead monster stealing");
                break;
            }
            // A thief that changed into a kind without a stealing touch
            // leaves the piece with the hero.
            if (!has_damage_type(m->kind, damage_steal_item) && !has_damage_type(m->kind, damage_seduce))
                break;
            // The bill entry is dropped while the object is still in the hero's pack.
            if (o->unpaid) remove_from_bill_tree(o, hero_shopkeeper());
            hand_to_thief(m, o, "steals");
            make_monster_flee(m, 0, false, false);
            if (!teleport_forbidden_for(m)) rloc(m, false);
            break;
        }
        break;
    }
    pending_theft_object = 0;
    return 0;
}

// A purse of 99 is lost whole, one of 2500 loses a roll of a 2500-sided die, and one of 50000
// rolls only 10000. The cap also keeps the cast to int in range.
int stolen_gold_amount() {
    long purse = hero.gold;
    if (purse < 100) return static_cast<int>(purse);
    return roll_die(purse > 10000 ? 10000 : static_cast<int>(purse));
}

void steal_gold(monster *thief) {
    object *pile = gold_pile_at(hero.x, hero.y);
    // Gold on the floor is preferred when the purse is empty or smaller than the pile; otherwise
    // it is chosen 1 time in 5. With a pile of 80, a purse of 50 means the pile, while a purse of
    // 200 leaves it to the roll.
    if (pile && (hero.gold <= 0 || hero.gold < pile->quantity || !rand_below(5))) {
        thief->gold += pile->quantity;
        delete_object(pile);
        update_square(hero.x, hero.y);
        char who[monster_phrase_size];
        std::snprintf(who, sizeof who, "%s", monster_the_name_cap(thief));
        show_message("%s quickly snatches some gold from between your %s!", who, plural_of(hero_body_part(body_foot)));
        // While the purse still holds gold, the thief stays close 4 times out of 5 instead of
        // fleeing.
        if (hero.gold > 0 && rand_below(5)) return;
        if (!teleport_forbidden_for(thief)) rloc(thief, false);
        make_monster_flee(thief, 0, false, false);
        return;
    }
    if (hero.gold <= 0) return;
    int amount = stolen_gold_amount();
    // The amount never exceeds the purse, so this cannot go negative.
    hero.gold -= amount;
    gflags.status_redraw = true;
    msg_your("purse feels lighter.");
    thief->gold += amount;
    if (!teleport_forbidden_for(thief)) rloc(thief, false);
    thief->provoked = true;
    make_monster_flee(thief, 0, false, false);
}

// The chain sets a fixed priority, and only the first carried special is tried. Thieves without
// arch_villain also accept the imitation Amulet or the plain bell, and take whichever match comes
// first in the pack.
void steal_quest_item(monster *thief) {
    int wanted = 0, also = 0;
    object *artifact = nullptr;
    uint8_t bits = hero.carried_specials;
    if (bits & carry_amulet) {
        wanted = kind_amulet_of_vadova;
        if (!thief->arch_villain) also = kind_fake_amulet;
    } else if (bits & carry_quest_artifact) {
        for (object *o = invent; o && !artifact; o = o->next)
            if (is_role_quest_artifact(o)) artifact = o;
    } else if (bits & carry_bell) {
        wanted = kind_bell_of_opening;
        if (!thief->arch_villain) also = kind_bell;
    } else if (bits & carry_book) {
        wanted = kind_book_of_the_dead;
    } else if (bits & carry_candelabrum) {
        wanted = kind_candelabrum;
    } else {
        return;
    }
    object *o = artifact;
    // Skipped when the artifact was found; the test on wanted stops a failed artifact search from
    // matching objects of kind 0.
    for (object *p = invent; p && !o && wanted; p = p->next)
        if (p->kind == wanted || (also && p->kind == also)) o = p;
    if (!o) return;
    if (o->worn_mask) take_off_worn_item(o);
    hand_to_thief(thief, o, "stole");
    if (kind_has1(thief->kind, mf1::teleports) && !teleport_forbidden_for(thief)) rloc(thief, false);
}

void save_pending_theft(byte_writer &out) {
    field_writer io{out};
    io.u32(pending_theft_object);
    io.u32(pending_theft_thief);
}

// Reads in the order save_pending_theft writes. Locals hold the values until both have arrived, so
// a short record leaves the globals and the caller's reader unchanged.
bool restore_pending_theft(byte_reader &in, std::string *error) {
    uint32_t object_id = 0, thief_id = 0;
    field_reader io{in};
    io.u32(object_id);
    io.u32(thief_id);
    if (!io.ok) return set_codec_error(error, "pending theft: cut short");
    in = io.r;
    pending_theft_object = object_id;
    pending_theft_thief = thief_id;
    return true;
}

// Drops a pending theft without completing it, and clears the thief's id as well, which stealarm
// leaves in place.
void reset_pending_theft() {
    pending_theft_object = 0;
    pending_theft_thief = 0;
}
