// The hero's inventory chain: letters, the merge test and merging, adding
// and removing objects, using them up, the purse, small searches and the
// adjust command.

#include <cstring>
#include <initializer_list>

#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/roles.h"
#include "core/timers.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "storage/game_end.h"

// Runs the chain of carried objects that starts at invent, from arrival through lettering and
// merging to release. Arrivals pass through addinv, which applies the effects of carrying, tries
// each stack for a merge and otherwise links the object in; remove_from_inventory unlinks an
// object and undoes those effects. Coins handed to addinv go into hero.gold instead of the chain.
// A merge frees one record and may replace the other, so callers must go on with the pointer they
// get back. With gflags.fixinv on, letters stay with their objects and the chain is sorted by
// them; with it off, letters follow the position in the chain.
int last_inventory_slot = 51;
object blank_object = {};

void reset_inventory_state() {
    last_inventory_slot = 51;
    bashing_pending = false;
    reset_worn_slots();
}

void notify_inventory_changed() {
    if (active_port.inventory_changed) active_port.inventory_changed();
}

bool is_special_item(int kind) {
    return kind == kind_amulet_of_vadova || kind == kind_candelabrum || kind == kind_bell_of_opening ||
           kind == kind_book_of_the_dead;
}

namespace {

// The inverse of inventory_slot_of_letter for slots 0 to 51: slot 25 gives 'z', slot 26 gives 'A'.
char slot_letter(int slot) { return static_cast<char>(slot < 26 ? 'a' + slot : 'A' + (slot - 26)); }

bool hero_is_priest() { return hero_role.monster_kind == mk_priest; }

// Ties a kind to its bit in hero.carried_specials. note_carried_object sets the bit and
// note_released_object clears it, so both must find the same row.
struct special_item {
    int kind;
    uint8_t bit;
    const char *word;  // "already have %s?", "don't have %s?"
};
constexpr special_item special_items[] = {
    {kind_amulet_of_vadova, carry_amulet, "amulet"},
    {kind_candelabrum, carry_candelabrum, "candelabrum"},
    {kind_bell_of_opening, carry_bell, "silver bell"},
    {kind_book_of_the_dead, carry_book, "the book"},
};

const special_item *special_item_of(int kind) {
    for (const special_item &s : special_items)
        if (s.kind == kind) return &s;
    return nullptr;
}


// Carrying starts: true for coins, which go to the purse.
bool note_carried_object(object *o) {
    // Only the amount is taken over here; the coin object stays unlinked and still has to be
    // disposed of by whoever called addinv.
    if (o->object_class == coin_class) {
        hero.gold += o->quantity;
        gflags.status_redraw = true;
        return true;
    }
    // A special item ends the test here, so the artifact branch below is not reached for it.
    if (const special_item *s = special_item_of(o->kind)) {
        if (hero.carried_specials & s->bit) impossible("already have %s?", s->word);
        hero.carried_specials |= s->bit;
    } else if (o->artifact) {
        if (is_role_quest_artifact(o)) {
            if (hero.carried_specials & carry_quest_artifact) impossible("already have quest artifact?");
            hero.carried_specials |= carry_quest_artifact;
            touched_quest_artifact(o);
        }
        // The properties granted here are withdrawn by the matching call with false in
        // note_released_object.
        apply_artifact_properties(o, true, worn_bit_artifact);
    }
    return false;
}

// Carrying ends.
void note_released_object(object *o) {
    // Mirrors the coin case of note_carried_object: the purse shrinks by the whole quantity of the
    // object.
    if (o->object_class == coin_class) {
        hero.gold -= o->quantity;
        o->in_use = false;
        gflags.status_redraw = true;
        return;
    }
    if (const special_item *s = special_item_of(o->kind)) {
        if (!(hero.carried_specials & s->bit)) impossible("don't have %s?", s->word);
        hero.carried_specials &= static_cast<uint8_t>(~s->bit);
    } else if (o->artifact) {
        if (is_role_quest_artifact(o)) {
            if (!(hero.carried_specials & carry_quest_artifact)) impossible("don't have quest artifact?");
            hero.carried_specials &= static_cast<uint8_t>(~carry_quest_artifact);
        }
        apply_artifact_properties(o, false, worn_bit_artifact);
    } else if (o->kind == kind_loadstone) {
        // Any release from the inventory curses a loadstone, unless it is an artifact, which took
        // the branch above.
        curse_object(o);
    } else if (o->kind == kind_figurine && o->timer_count) {
        // The timer belongs to a carried figurine; addinv calls arm_cursed_figurine again when the
        // figurine comes back.
        cancel_timer(timer_fig_transform, o);
    }
    // A luck-giving object takes its luck with it, an artifact one too.
    if (carries_luck(o)) {
        // remove_from_inventory unlinks the object before it comes here, so the chain no longer
        // holds it when luck is worked out again.
        recompute_extra_luck();
        gflags.status_redraw = true;
    }
}

// Follows the address of each link rather than the objects, so an empty inventory needs no case of
// its own.
void link_at_end(object *o) {
    o->next = nullptr;
    object **tail = &invent;
    while (*tail) tail = &(*tail)->next;
    *tail = o;
}

}  // namespace

// ---- Letters ----

int inventory_slot_of_letter(char letter) {
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    if (letter >= 'A' && letter <= 'Z') return letter - 'A' + 26;
    return -1;
}

// Keeps the object's present letter when no other object has it. Otherwise it takes the next free
// slot after last_inventory_slot, going round past 'Z' to 'a': with the last slot 2 and 'd' in
// use, the object gets slot 4, 'e'. When all 52 letters are taken it gets '#' and the result is
// -1.
int assign_inventory_letter(object *o) {
    bool used[slot_total] = {};
    for (object *other = invent; other; other = other->next) {
        // The object may already be in the chain; counting it would make its own letter look
        // taken.
        if (other == o) continue;
        int slot = inventory_slot_of_letter(other->letter);
        if (slot >= 0) used[slot] = true;
        if (other->letter == o->letter) o->letter = 0;
    }
    int own = inventory_slot_of_letter(o->letter);
    // Keeping a letter does not move last_inventory_slot, so the round of new letters is not
    // disturbed.
    if (own >= 0) return own;
    int slot = last_inventory_slot;
    for (int tried = 0; tried < slot_total; ++tried) {
        slot = slot + 1 == slot_total ? 0 : slot + 1;
        if (!used[slot]) {
            o->letter = slot_letter(slot);
            last_inventory_slot = slot;
            return slot;
        }
    }
    o->letter = '#';
    last_inventory_slot = slot;
    return -1;
}

void sort_inventory_by_letter() {
    // Bit 0x20 flipped puts '#' first, then a..z, then A..Z.
    auto key = [](const object *o) { return static_cast<unsigned char>(o->letter) ^ 0x20; };
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        // Exchanges neighbours by relinking them. After an exchange the link moves on to the same
        // first object, which can travel to the end within one pass.
        for (object **link = &invent; *link && (*link)->next; link = &(*link)->next) {
            object *first = *link, *second = first->next;
            // The strict comparison leaves objects with equal keys, such as several '#', in their
            // order; exchanging them would keep the outer loop running forever.
            if (key(first) > key(second)) {
                first->next = second->next;
                second->next = first;
                *link = second;
                exchanged = true;
            }
        }
    }
}

// Letters come purely from the position in the chain: the first object gets 'a', the 27th 'A'.
// Earlier letters are lost.
int relabel_inventory() {
    int n = 0;
    for (object *o = invent; o; o = o->next, ++n)
        o->letter = n < 26 ? static_cast<char>('a' + n) : static_cast<char>('A' + (n - 26));
    last_inventory_slot = n;
    return n;
}

void reassign_inventory_letters() {
    relabel_inventory();
    notify_inventory_changed();
}

// With fixinv off, asking for one letter relabels the whole inventory. The '#' set first survives
// only on an object that is not in the invent chain, since relabelling does not reach it.
char inventory_display_letter(object *o) {
    if (o->object_class == coin_class) return '$';
    if (!gflags.fixinv) {
        o->letter = '#';
        relabel_inventory();
    }
    return o->letter;
}

object *inventory_object_with_letter(char letter) {
    for (object *o = invent; o; o = o->next)
        if (o->letter == letter) return o;
    return nullptr;
}

// ---- Merging ----

bool objects_can_merge(object *first, object *second) {
    if (first->kind != second->kind) return false;
    if (first->unpaid != second->unpaid || first->enchantment != second->enchantment ||
        first->appearance_seen != second->appearance_seen)
        return false;
    // For a priest a difference in blessing_known alone does not keep stacks apart; the actual
    // curse and blessing must still match below.
    if (first->blessing_known != second->blessing_known && !hero_is_priest()) return false;
    if (first->cursed != second->cursed || first->blessed != second->blessed ||
        first->no_charge != second->no_charge)
        return false;
    if (first->broken != second->broken || first->trapped != second->trapped || first->lit != second->lit ||
        first->greased != second->greased || first->erosion != second->erosion ||
        first->erosion2 != second->erosion2 || first->bypass != second->bypass)
        return false;
    int cls = first->object_class;
    if ((cls == weapon_class || cls == armor_class) &&
        (first->erodeproof != second->erodeproof || first->proofing_known != second->proofing_known))
        return false;
    if (cls == food_class && (first->eaten != second->eaten || first->erosion != second->erosion)) return false;
    int kind = first->kind;
    if (kind == kind_corpse || kind == kind_egg || kind == kind_tin) {
        if (first->corpse_kind != second->corpse_kind) return false;
        // One running timer on either egg is enough to keep the two apart.
        if (kind == kind_egg && (first->timer_count || second->timer_count)) return false;
    }
    // The kind number is checked before it indexes monster_kinds. The corpse kinds named here and
    // all trolls stay single even when everything else matches.
    if (kind == kind_corpse && valid_kind_number(first->corpse_kind)) {
        int mk = first->corpse_kind;
        if (mk == mk_death || mk == mk_pestilence || mk == mk_famine || monster_kinds[mk].mclass == mclass_troll)
            return false;
    }
    // Candles merge when their ages fall in the same band of 25: 30 and 49 both give 1 and merge,
    // while 49 and 50 give 1 and 2 and do not.
    if (is_candle_kind(kind) && first->age / 25 != second->age / 25) return false;
    // The lit flags were found equal above, so looking at one of the two potions is enough.
    if (kind == kind_potion_oil && second->lit) return false;
    if (second->unpaid && !same_price(first, second)) return false;
    // Different lengths with both sides named mean different names. A named and an unnamed stack
    // may still merge, merge_objects keeping the name, but corpses may not.
    if (first->name_length != second->name_length) {
        if ((first->name_length && second->name_length) || kind == kind_corpse) return false;
    } else if (first->name_length && std::memcmp(object_own_name(first), object_own_name(second),
                                                 first->name_length) != 0) {
        return false;
    }
    // Attached data on either side forbids the merge, even if both carry the same, because one of
    // the records is freed.
    if (first->data_length || second->data_length) return false;
    if (first->artifact != second->artifact) return false;
    // A difference in known counts only for kinds that make use of the flag.
    if (first->known != second->known && kind_has(kind, kf_uses_known)) return false;
    return kind_has(kind, kf_merges);
}

// On success the absorbed record is freed and *absorb_ref is set to null; when the objects may not
// merge, nothing is changed and the result is false.
bool merge_objects(object **keep_ref, object **absorb_ref) {
    object *keep = *keep_ref, *absorb = *absorb_ref;
    if (keep == absorb || !objects_can_merge(keep, absorb)) return false;
    // The age becomes the average weighted by quantity: 10 items of age 100 and 5 of age 400 give
    // 3000 / 15 = 200. It must be worked out before the quantities are added. Lit stacks keep the
    // age of the kept one here.
    if (!absorb->lit) {
        int64_t total = static_cast<int64_t>(keep->quantity) + absorb->quantity;
        if (total > 0)
            keep->age = static_cast<int32_t>((static_cast<int64_t>(keep->age) * keep->quantity +
                                              static_cast<int64_t>(absorb->age) * absorb->quantity) / total);
    }
    keep->quantity += absorb->quantity;
    // Coins are weighed afresh from the new total; for everything else the two weights simply add
    // up.
    if (keep->object_class == coin_class) keep->weight = static_cast<uint32_t>(object_weight(keep));
    else keep->weight += absorb->weight;
    // Only an unnamed stack takes over a name. Resizing may move the record, so *keep_ref is
    // updated at once and the old pointer must not be used again.
    if (!keep->name_length && absorb->name_length) {
        char name[object_name_max + 1];
        std::memcpy(name, object_own_name(absorb), absorb->name_length);
        keep = resize_object_record(keep, keep->data_length, object_data(keep), absorb->name_length, name);
        *keep_ref = keep;
    }
    obj_extract_self(absorb);
    if (absorb->lit) merge_lit_stacks(absorb, keep);
    if (absorb->timer_count) drop_object_timers(absorb);
    // When the absorbed object was in a slot, the merged stack ends in one slot: wielded before
    // secondary before quivered. A quivered stack absorbing the wielded one leaves the quiver and
    // becomes the wielded weapon.
    if (absorb->worn_mask && keep->location == loc_invent) {
        uint32_t both = keep->worn_mask | absorb->worn_mask;
        uint32_t chosen = (both & worn_bit_weapon)             ? worn_bit_weapon
                          : (both & worn_bit_secondary_weapon) ? worn_bit_secondary_weapon
                          : (both & worn_bit_quiver)           ? worn_bit_quiver
                                                               : 0;
        if (!chosen) {
            impossible("merging strangely worn items (%lx)", static_cast<unsigned long>(both));
        } else {
            if (keep->worn_mask & ~chosen) clear_worn_object(keep);
            Setworn(keep, chosen);
        }
        // No slot may go on pointing at the absorbed record, which is freed next.
        clear_worn_object(absorb);
    }
    obfree(absorb, keep);
    *absorb_ref = nullptr;
    return true;
}

// Finds a stack that would take the object without merging them. Scrolls of scare monster are
// turned away here, not in objects_can_merge.
object *find_merge_partner(object *chain, object *o) {
    if (o->kind == kind_scroll_scare_monster) return nullptr;
    // The flag may be changed below for the comparison alone; it is restored before returning, so
    // the search leaves the object as it was.
    bool keep_no_charge = o->no_charge;
    bool shop_floor = chain == invent && o->location == loc_floor && on_shop_floor_for_sale(o->x, o->y) &&
                      shopkeeper_at(o->x, o->y);
    if (shop_floor) {
        if (o->no_charge) {
            o->no_charge = false;  // as it will be once picked up
        } else if (hero_in_shop_of(o->x, o->y)) {
            return nullptr;  // it is about to become unpaid
        }
    }
    object *partner = nullptr;
    for (object *p = chain; p && !partner; p = p->next)
        if (p != o && objects_can_merge(p, o)) partner = p;
    o->no_charge = keep_no_charge;
    return partner;
}

// The given object is the one that stays, and the first match in the pile ends the search. A
// carried-over name can replace its record, so callers should continue with *kept, which is set
// even when nothing merges.
bool merge_with_floor_pile(object *o, object **kept) {
    if (kept) *kept = o;
    if (o->location != loc_floor) return false;
    for (object *other = object_piles[o->x][o->y]; other; other = other->nexthere) {
        if (other == o || !objects_can_merge(o, other)) continue;
        object *keep = o, *absorb = other;
        bool merged = merge_objects(&keep, &absorb);
        if (kept) *kept = keep;
        return merged;
    }
    return false;
}

void note_luck_item(object *o) {
    if (o && carries_luck(o)) recompute_extra_luck();
}

// ---- Adding and removing ----

object *addinv(object *o) {
    // An object still linked in another chain would have its next pointer overwritten, which would
    // break that chain.
    if (o->location != loc_free) panic("addinv: obj not free");
    // Must come before the merge attempts, since objects_can_merge refuses stacks whose no_charge
    // flags differ.
    o->no_charge = false;
    if (note_carried_object(o)) return o;
    object *result = nullptr;
    for (object *stack = invent; stack; stack = stack->next) {
        // merge_objects works through copies of the pointers: the loop variable may refer to a
        // replaced record afterwards, so the loop ends at the first success.
        object *keep = stack, *absorb = o;
        if (merge_objects(&keep, &absorb)) {
            result = keep;
            break;
        }
    }
    if (!result) {
        if (gflags.fixinv) {
            // The letter is needed before sorting. Where the object is linked does not matter,
            // because the sort moves it to its place.
            assign_inventory_letter(o);
            o->next = invent;
            invent = o;
            sort_inventory_by_letter();
        } else {
            // Without fixed letters the position is the letter, so joining at the end leaves the
            // letters of the others unchanged.
            link_at_end(o);
        }
        o->location = loc_invent;
        result = o;
    }
    note_luck_item(result);
    arm_cursed_figurine(result);
    notify_inventory_changed();
    return result;
}

// Unlinks the object but does not free it, and leaves its worn slots alone; a caller that goes on
// to free it must clear those first.
void remove_from_inventory(object *o) {
    extract_nobj(o, &invent);
    note_released_object(o);
    notify_inventory_changed();
}

void destroy_inventory_object(object *o) {
    clear_worn_object(o);
    remove_from_inventory(o);
    obfree(o, nullptr);
}

// The last item of a stack takes the whole object with it, so the pointer must not be used after
// this call unless the quantity was at least 2.
void use_up_one(object *o) {
    if (o->quantity < 2) {
        destroy_inventory_object(o);
        return;
    }
    --o->quantity;
    o->in_use = false;
    o->weight = static_cast<uint32_t>(object_weight(o));
    notify_inventory_changed();
}

void consume_charge(object *o, bool charge_fee) {
    // The fee is charged while the object still has the charge that is about to be spent.
    if (charge_fee) charge_unpaid_usage(o);
    --o->enchantment;
    if (o->known) notify_inventory_changed();
}

void delete_object(object *o) {
    // Special items are left where they are without any message, so callers cannot count on the
    // object being gone.
    if (is_special_item(o->kind)) return;
    bool on_floor = o->location == loc_floor;
    // The square is noted first because it is redrawn after the object has left the floor.
    int x = o->x, y = o->y;
    if (o->location == loc_invent) clear_worn_object(o);
    obj_extract_self(o);
    if (on_floor) update_square(x, y);
    obfree(o, nullptr);
}

void delete_objects_at(int x, int y) {
    object *o = object_piles[x][y];
    while (o) {
        // The ball is released before the next link is read, as that may change the pile. The link
        // in turn is read before delete_object frees the object. The worn chain itself is not
        // deleted.
        if (o == worn_ball) remove_ball_and_chain();
        object *following = o->nexthere;
        if (o != worn_chain) delete_object(o);
        o = following;
    }
}

void use_up_floor_object(object *o, int32_t count) {
    // Noted now because the object is freed before the hero's hiding is looked at.
    bool here = o->location == loc_floor && o->x == hero.x && o->y == hero.y;
    // A count of 0, or one not below the quantity, uses up the whole stack; a count of 2 out of 5
    // splits off 2 and leaves 3 lying.
    if (o->quantity > count && count > 0) o = splitobj(o, count);
    if (o->location == loc_floor && on_shop_floor_for_sale(o->x, o->y)) {
        if (hero_in_shop_of(o->x, o->y)) bill_picked_up_object(o, false, false, false);
        else charge_stolen_goods(o, o->x, o->y, false, false);
    }
    delete_object(o);
    // A hiding hero is uncovered once the last object of the square is gone.
    if (here && hero_hiding() && !object_piles[hero.x][hero.y]) hero.state_bits &= ~state_hiding;
}

const char *drop_oops_format() {
    if (hero_engulfed()) return "Oops!  %s out of your reach!";
    int terrain = level_cell(hero.x, hero.y).terrain;
    // The range test relies on the order of the terrain numbers: everything from iron bars to
    // altar, both included, counts as floor. The %s left in the text is filled by the argument
    // given to take_or_drop_object.
    bool away = on_air_level() || on_water_level() || terrain < terrain_iron_bars || terrain > terrain_altar;
    return away ? "Oops!  %s away from you!" : "Oops!  %s to the floor!";
}

// A null result means that the object is not in the inventory: it was dropped, or it was coins
// that went into the purse. Otherwise the result may be an older stack that absorbed the object,
// so the pointer passed in must not be used again.
object *take_or_drop_object(object *o, const char *format, const char *argument, const char *prefix) {
    if (!hero_blind()) o->appearance_seen = true;
    if (o->artifact) {
        // The artifact lies on the hero's square during the touch test and is taken up again
        // afterwards, whatever the outcome.
        place_object(o, hero.x, hero.y);
        bool was_polymorphed = hero.polyform_kind != hero.own_kind;
        int16_t kind = o->kind;
        bool fixed = o->erodeproof;
        bool touched = artifact_touch_test(o, &hero_monster) != 0;
        remove_object(o);
        // The touch can end the hero's polymorph; the artifact then falls even if the test itself
        // passed, and only this case shows the message.
        bool turned_back = was_polymorphed && hero.polyform_kind == hero.own_kind;
        if (!touched || turned_back) {
            if (turned_back && format) show_message(format, argument ? argument : "");
            place_dropped_object(o);
            return nullptr;
        }
        // A crysknife gets back the kind and proofing noted above, in case its stay on the floor
        // changed them.
        if (kind == kind_crysknife) {
            o->kind = kind;
            o->erodeproof = fixed;
        }
    }
    if (has_property(prop_fumbling)) {
        if (format) show_message(format, argument ? argument : "");
        place_dropped_object(o);
        return nullptr;
    }
    // Noted before addinv, because the result may be a larger stack that the new items joined.
    int32_t received = o->quantity;
    int before = current_encumbrance();
    object *result = addinv(o);
    if (result->object_class == coin_class) {
        // The coins went into the purse; their object is the caller's no more.
        if (prefix || format) print_inventory_line(prefix, result, received);
        dealloc_obj(result);
        return nullptr;
    }
    int after = current_encumbrance();
    bool cursed_loadstone = result->kind == kind_loadstone && result->cursed;
    // The load may rise to stressed, or stay at a worse level that the hero already had, but go no
    // further. A cursed loadstone is excused from the load test, not from the limit of 52 entries.
    if (inventory_count() > slot_total ||
        (!cursed_loadstone && after > (before > load_stressed ? before : load_stressed))) {
        if (format) show_message(format, argument ? argument : "");
        // Only what has just arrived is dropped: 5 items that joined a stack of 10 are split off
        // the 15 again.
        drop_from_hero(result->quantity > received ? splitobj(result, received) : result);
        return nullptr;
    }
    if (gflags.autoquiver && !worn_quiver && !result->worn_mask) {
        int skill = object_kinds[result->kind].skill;
        int cls = result->object_class;
        // An empty quiver is filled with missiles at once, but with ammunition only when its
        // launcher is the wielded or the alternate weapon. Launcher skills are the positive
        // counterparts: ammunition of skill -22 needs a launcher of skill 22. An empty hand counts
        // as 0, which matches none in the range.
        bool missile = (cls == weapon_class || cls == tool_class) && skill >= -27 && skill <= -25;
        bool ammo = (cls == weapon_class || cls == gem_class) && skill >= -24 && skill <= -22;
        auto launcher = [](const object *w) { return w ? static_cast<int>(object_kinds[w->kind].skill) : 0; };
        if (missile || (ammo && (skill == -launcher(worn_weapon) || skill == -launcher(worn_alt_weapon))))
            set_quiver(result);
    }
    if (prefix || format) print_inventory_line(prefix, result, received);
    return result;
}

// ---- The purse and small searches ----

object *gold_object_from_purse(int32_t amount) {
    // Takes the amount out of hero.gold unchecked, so the caller must have made sure that the
    // purse holds it. The new object is in no chain; giving it to addinv puts the amount back.
    object *coins = make_object(kind_gold_piece, false, false);
    coins->quantity = amount;
    hero.gold -= amount;
    // The weight depends on the quantity and so is worked out after it is set.
    coins->weight = static_cast<uint32_t>(object_weight(coins));
    gflags.status_redraw = true;
    return coins;
}

object *object_of_kind_at(int kind, int x, int y) {
    if (!within_map_array(x, y)) return nullptr;
    for (object *o = object_piles[x][y]; o; o = o->nexthere)
        if (o->kind == kind) return o;
    return nullptr;
}

// The pointer is only compared and never followed, so the question may be asked about an object
// that may already be gone.
bool object_is_at(const object *o, int x, int y) {
    if (!within_map_array(x, y)) return false;
    for (const object *p = object_piles[x][y]; p; p = p->nexthere)
        if (p == o) return true;
    return false;
}

// Looks at the chain itself only; an object inside a carried container is not found, and the same
// holds for carries_lizard_corpse.
object *carried_object_of_kind(int kind) {
    for (object *o = invent; o; o = o->next)
        if (o->kind == kind) return o;
    return nullptr;
}

bool carries_lizard_corpse() {
    for (const object *o = invent; o; o = o->next)
        if (o->kind == kind_corpse && o->corpse_kind == mk_lizard) return true;
    return false;
}

object *find_object_by_id(uint32_t id, object *chain) {
    for (object *o = chain; o; o = o->next) {
        if (o->id == id) return o;
        // A container is compared before its contents, and the search goes down through containers
        // within containers.
        if (o->contents)
            if (object *inside = find_object_by_id(id, o->contents)) return inside;
    }
    return nullptr;
}

object *find_object_anywhere(uint32_t id) {
    for (object *chain : {invent, fobj, buried_objects, bill_objects, migrating_objects})
        if (object *o = find_object_by_id(id, chain)) return o;
    for (monster *list : {fmon, migrating_monsters, followers_list})
        for (monster *m = list; m; m = m->next)
            if (object *o = find_object_by_id(id, m->minvent)) return o;
    return nullptr;
}

// Each stack counts once whatever its quantity, and contents count apart from their container: an
// unpaid bag with two unpaid objects in it gives 3.
int count_unpaid_objects(object *chain) {
    int n = 0;
    for (object *o = chain; o; o = o->next) {
        if (o->unpaid) ++n;
        if (o->contents) n += count_unpaid_objects(o->contents);
    }
    return n;
}

// ---- The adjust command ----

int adjust_inventory_letter() {
    // Letters may be out of date when they follow the chain, so they are renewed before the hero
    // is asked for one.
    if (!gflags.fixinv) relabel_inventory();
    const char allowed[] = {allow_any, 0};
    object *moving = choose_inventory_object(allowed, "adjust");
    if (!moving) return 0;

    // The letters offered: every letter but those of objects that would not
    // merge with the chosen one.
    char offered[slot_total + 1];
    int n = 0;
    for (int slot = 0; slot < slot_total; ++slot) {
        char letter = slot_letter(slot);
        bool taken = false;
        // The chosen object does not block its own letter, and a stack it could merge with does
        // not block its letter either.
        for (object *o = invent; o && !taken; o = o->next)
            if (o != moving && o->letter == letter && !objects_can_merge(o, moving)) taken = true;
        if (!taken) offered[n++] = letter;
    }
    offered[n] = '\0';
    // Six or more letters are shortened, so that a run such as abcdef reads a-f.
    if (n > 5) compress_letter_runs(offered);

    char question[128];
    std::snprintf(question, sizeof question, "Adjust letter to what [%s]?", offered);
    int answer;
    for (;;) {
        answer = ask_choice(question, nullptr, 0);
        if (answer == ' ' || answer == '\r' || answer == '\n' || answer == escape_key || answer == 0) {
            show_message("Never mind.");
            return 0;
        }
        // Any letter is accepted, even one that was not offered; its holder then swaps letters
        // with the moving object below.
        if ((answer >= 'a' && answer <= 'z') || (answer >= 'A' && answer <= 'Z')) break;
        show_message("Select an inventory slot letter.");
    }

    // Out of the chain, the moving object cannot meet itself in the walk below.
    extract_nobj(moving, &invent);
    const char *word = "Moving:";
    for (object *o = invent; o;) {
        // Read ahead because a merge takes the present object out of the chain.
        object *following = o->next;
        // Every stack that can merge is gathered in, whichever letter was typed. The heading shows
        // the last thing that happened, so a swap after a merge prints as a swap.
        if (objects_can_merge(o, moving)) {
            // The stack takes the moving items and moves on in their place.
            object *stack = o, *absorbed = moving;
            merge_objects(&stack, &absorbed);
            extract_nobj(stack, &invent);
            moving = stack;
            word = "Merging:";
        } else if (o->letter == answer) {
            // Moving 'b' to 'f' gives the former holder of 'f' the letter 'b'. After a merge the
            // letter passed on is that of the absorbing stack.
            o->letter = moving->letter;
            word = "Swapping:";
        }
        o = following;
    }
    // Set only after the walk, since a swap needs the old letter of the moving object.
    moving->letter = static_cast<char>(answer);
    moving->next = invent;
    invent = moving;
    moving->location = loc_invent;
    sort_inventory_by_letter();
    print_inventory_line(word, moving, 0);
    notify_inventory_changed();
    return 0;
}
