// Objects leaving the level without the hero: down the stairs or a ladder,
// through a seen hole or trap door, or along with a falling hero. They wait
// on the migrating list with their destination in their position and their
// arrival kind in their worn mask, and are delivered when the hero arrives
// on their level.

#include <cstdio>
#include <cstring>

#include "core/attributes.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "combat/combat.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

// Sends objects to another level when their square has a way down, and sets them on the floor
// again once the hero is there. down_exit_kind turns a square into an arrival kind,
// where_objects_fall turns that kind into a destination, and send_to_level stores both in the
// object's own fields. send_object_downstairs moves one object and hands the pile it strikes to
// drop_objects_below. The messages read gate_phrase, which down_exit_kind sets as a side effect,
// so that lookup has to run first. deliver_migrated_objects decodes the stored fields and needs
// hero.level to name the new level already.
const char *gate_phrase = nullptr;

namespace {

// A stairway with x 0 does not exist on this level, so it matches no square.
bool at(const stairway &s, int x, int y) { return s.x && s.x == x && s.y == y; }

// The object joins the migrating list bound for the level.
void send_to_level(object *o, level_id destination, int kind) {
    // Joining the list comes first because the position and worn mask are overwritten next;
    // whatever they held before is lost, so callers finish using them beforehand.
    add_to_migration(o);
    o->x = destination.dungeon;
    o->y = destination.level;
    o->worn_mask = static_cast<uint32_t>(kind);
}

// Works down through nested containers, so goods inside a bag lose the mark too. Coins keep their
// flag as it is.
void clear_no_charge(object *o) {
    for (object *inside = o->contents; inside; inside = inside->next) clear_no_charge(inside);
    if (o->object_class != coin_class) o->no_charge = false;
}

// The square where an object of the arrival kind lands, or none (x 0).
map_pos arrival_square(int kind) {
    const stairway *s = nullptr;
    switch (kind) {
    case arrival_up_stairs: s = &up_stairs; break;
    case arrival_up_ladder: s = &up_ladder; break;
    case arrival_branch_stairs: s = &branch_stairs; break;
    // Read at delivery, not at departure: the hero must already stand on the arrival square when
    // the objects are delivered.
    case arrival_with_hero: return {hero.x, hero.y};
    default: return {0, 0};
    }
    return {s->x, s->y};
}

void tell_objects_fell(bool by_missile, long fallen, long pile);
void tell_shopkeeper_of_loss(monster *keeper, long robbed_before, long debt_before, bool angry_before);

}  // namespace

// The result names the feature at the far end: down stairs here give arrival_up_stairs, because
// the object turns up at the next level's up stairs. gate_phrase is cleared first, so a square
// without an exit leaves it null and no phrase survives from an earlier call.
int down_exit_kind(int x, int y) {
    gate_phrase = nullptr;
    // The quest start level lets nothing down until the hero may enter the quest. Its level number
    // is tested for 0 so that an unset landmark cannot match.
    if (same_level(hero.level, dungeon_landmarks.quest_start) && dungeon_landmarks.quest_start.level &&
        !may_enter_quest())
        return arrival_nowhere;
    if (at(down_stairs, x, y) || (at(branch_stairs, x, y) && !branch_stairs.up)) {
        gate_phrase = "down the stairs";
        return at(down_stairs, x, y) ? arrival_up_stairs : arrival_branch_stairs;
    }
    if (at(down_ladder, x, y)) {
        gate_phrase = "down the ladder";
        return arrival_up_ladder;
    }
    // An unseen trap door or hole does not count as an exit here.
    if (const level_trap *t = trap_at_spot(x, y); t && t->seen && (t->kind == trap_trap_door || t->kind == trap_hole)) {
        gate_phrase = t->kind == trap_trap_door ? "through the trap door" : "through the hole";
        return migrate_to_random_place;
    }
    return arrival_nowhere;
}

// Returns false with level 0 in the output when there is nowhere to go, which includes
// arrival_nowhere and arrival_with_hero.
bool where_objects_fall(level_id *out, int kind) {
    *out = {0, 0};
    switch (kind) {
    case migrate_to_random_place:
        // Tested ahead of the bottom-level check, which would otherwise refuse a hole in the
        // castle if that is the last level of its dungeon.
        if (same_level(hero.level, castle_level) && castle_level.level) {
            *out = dungeon_landmarks.valley;
            return out->level != 0;
        }
        if (in_endgame() || is_bottom_level(hero.level)) return false;
        // A hole elsewhere leads one level down in the same dungeon, just as the stairs and ladder
        // do: from level 4 to level 5.
        [[fallthrough]];
    case arrival_up_stairs:
    case arrival_up_ladder:
        *out = {hero.level.dungeon, static_cast<int8_t>(hero.level.level + 1)};
        return true;
    case arrival_branch_stairs:
        *out = branch_stairs.destination;
        return out->level != 0;
    default:
        return false;
    }
}

// Each stack on the square gets its own chance to fall. The missile, if there is one, is what
// struck the pile; it is left out of both the walk and the counts.
void drop_objects_below(object *missile, int x, int y, int level_number) {
    if (!on_playable_map(x, y) || !current_level.objects[x][y]) return;
    int kind = down_exit_kind(x, y);
    level_id destination;
    if (!where_objects_fall(&destination, kind)) return;
    // A given level number replaces the depth but keeps the dungeon, and the goods then land
    // beside the hero. The square must still have had an exit of its own to get this far.
    if (level_number) {
        destination.level = static_cast<int8_t>(level_number);
        kind = arrival_with_hero;
    }
    // Goods for sale that fall are charged: as the hero's debt when the hero
    // stands on that shop's floor, else as a theft; the keeper speaks once,
    // after the walk.
    bool shop_floor = on_shop_floor_for_sale(x, y);
    monster *keeper = shop_floor ? shopkeeper_at(x, y) : nullptr;
    bool hero_in_that_shop = keeper && on_shop_floor_for_sale(hero.x, hero.y) && shopkeeper_at(hero.x, hero.y) == keeper;
    long robbed_before = 0, debt_before = 0;
    bool angry_before = false;
    if (keeper) {
        const shopkeeper_ext *e = keeper_ext(keeper);
        // Charging adds to the keeper's running totals, so the values from before the walk are
        // kept and the loss is told as a difference.
        robbed_before = e->stolen_goods_value;
        debt_before = e->debt;
        angry_before = !keeper->peaceful;
    }
    long charged = 0;
    bool rock = missile && missile->kind == kind_rock;
    long pile = 0, fallen = 0;
    object *next = nullptr;
    for (object *o = current_level.objects[x][y]; o; o = next) {
        // Taken before the object is unlinked, since extraction and the migrating list may change
        // its links.
        next = o->nexthere;
        if (o == missile) continue;
        // Counted before the exclusions below, so a ball, chain or boulder that stays behind keeps
        // the message from saying that everything fell.
        pile += o->quantity;
        if (o->worn_mask & (worn_bit_ball | worn_bit_chain)) continue;
        if (rock && o->kind == kind_boulder) continue;
        // A boulder falls one time in 30, anything else one time in 3. A stack moves as a whole:
        // if 10 arrows fall and a dagger stays, fallen is 10 and pile is 11.
        if (o->kind == kind_boulder ? rand_below(30) != 0 : rand_below(3) != 0) continue;
        obj_extract_self(o);
        if (shop_floor) {
            charged += charge_stolen_goods(o, x, y, hero_in_that_shop, true);
            clear_no_charge(o);
        }
        send_to_level(o, destination, kind);
        fallen += o->quantity;
    }
    if (fallen && is_in_sight(x, y)) tell_objects_fell(missile != nullptr, fallen, pile);
    if (keeper && charged) tell_shopkeeper_of_loss(keeper, robbed_before, debt_before, angry_before);
}

namespace {

void tell_objects_fell(bool by_missile, long fallen, long pile) {
    bool whole = fallen == pile;
    if (by_missile) {
        // The prefix runs into "other": "an" gives "another object falls", "the " gives "the other
        // objects fall", and an empty one gives "other objects fall".
        show_message("From the impact, %sother %s.", whole ? "the " : fallen == 1 ? "an" : "",
                     fallen == 1 ? "object falls" : "objects fall");
    } else if (whole) {
        show_message("%s adjacent %s %s.", fallen == 1 ? "The" : "All the", fallen == 1 ? "object falls" : "objects fall",
                     gate_phrase ? gate_phrase : "");
    } else {
        show_message("%s adjacent %s %s.", fallen == 1 ? "One of the" : "Some of the",
                     fallen == 1 ? "objects falls" : "objects fall", gate_phrase ? gate_phrase : "");
    }
}

// What the keeper makes of goods gone down from the shop's floor: a theft
// angers the keeper, who pursues the hero with the town's watch; a loss by
// the hero's own customer is the hero's debt.
void tell_shopkeeper_of_loss(monster *keeper, long robbed_before, long debt_before, bool angry_before) {
    shopkeeper_ext *e = keeper_ext(keeper);
    // Theft is looked at first, so a rise in the stolen value hides any rise in debt. With 100
    // before and 250 now, the message names 150.
    if (e->stolen_goods_value > robbed_before) {
        long taken = e->stolen_goods_value - robbed_before;
        msg_you("removed %ld %s worth of goods!", taken, currency_word(taken));
        if (hero_sees_monster(keeper)) {
            // A name the keeper already holds is kept; an empty one is filled with the player's.
            if (!e->customer_name[0]) std::snprintf(e->customer_name, sizeof e->customer_name, "%s", player_name);
            if (angry_before) show_message("%s is infuriated!", monster_the_name_sure_cap(keeper));
            else show_message("\"%s, you are a thief!\"", player_name);
        } else {
            msg_you_hear("a scream, \"Thief!\"");
        }
        shopkeeper_pursues(keeper);
        anger_town_guards(false);
    } else if (e->debt > debt_before) {
        long owed = e->debt - debt_before;
        msg_you("owe %s %ld %s for goods lost.", monster_the_name_sure_cap(keeper), owed, currency_word(owed));
    }
}

}  // namespace

// True means the object has gone, either migrated or broken and freed, so the caller must not use
// it again. False leaves it with the caller, though the pile beneath may still have been knocked
// down.
bool send_object_downstairs(object *o, int x, int y, bool from_shop_floor) {
    if (!o || !on_playable_map(x, y)) return false;
    int kind = down_exit_kind(x, y);
    level_id destination;
    if (kind == arrival_nowhere || !where_objects_fall(&destination, kind)) return false;
    // The ball and chain stay. A ladder lets everything else through, while stairs, holes and trap
    // doors let one object in three pass.
    bool stays = (o->worn_mask & (worn_bit_ball | worn_bit_chain)) ||
                 (kind != arrival_up_ladder && rand_below(3) != 0);
    bool unpaid = o->unpaid || count_unpaid_objects(o->contents) > 0;
    long others = 0;
    for (object *each = current_level.objects[x][y]; each; each = each->nexthere)
        if (each != o) others += each->quantity;
    bool impact = others != 0;

    // A boulder is not sent through a hole or trap door from here, but it can still knock other
    // objects down.
    if (o->kind == kind_boulder && kind == migrate_to_random_place) {
        if (impact) drop_objects_below(o, x, y, 0);
        return false;
    }
    if (is_in_sight(x, y)) {
        char line[message_line_size];
        const char *name = object_short_name(o);
        bool personal = o->kind == kind_corpse && valid_kind_number(o->corpse_kind) &&
                        kind_has2(kind_of(o->corpse_kind), mf2::proper_name);
        int n = std::snprintf(line, sizeof line, "%s%s", personal ? "" : "The ", name);
        // snprintf returns the length it wanted, not what it wrote, so a long name is cut back to
        // keep line + n inside the buffer.
        if (n < 0 || n >= static_cast<int>(sizeof line)) n = static_cast<int>(sizeof line) - 1;
        if (impact) {
            // Striking three objects and falling gives "hits other objects and falls down the
            // stairs"; when the object stays, the sentence stops after "objects".
            std::snprintf(line + n, sizeof line - n, " %s %s object%s%s%s%s%s", verb_for_object(o, "hit"),
                          others == 1 ? "another" : "other", others > 1 ? "s" : "", stays ? "." : " and ",
                          stays ? "" : verb_for_object(o, "fall"), stays ? "" : " ", stays ? "" : gate_phrase);
            if (!stays) std::snprintf(line + std::strlen(line), sizeof line - std::strlen(line), ".");
            show_message("%s", line);
        } else if (!stays) {
            std::snprintf(line + n, sizeof line - n, " %s %s.", verb_for_object(o, "fall"), gate_phrase);
            show_message("%s", line);
        }
    }
    if (stays) {
        if (impact) drop_objects_below(o, x, y, 0);
        return false;
    }
    // Unpaid goods leave the bill and become the customer's debt; goods for
    // sale on the floor are the debt of a customer in that shop, else a theft.
    if (unpaid) {
        remove_from_bill_tree(o);
        charge_stolen_goods(o, hero.x, hero.y, true, false);
        clear_no_charge(o);
    } else if (from_shop_floor) {
        monster *keeper = shopkeeper_at(x, y);
        bool customer = keeper && on_shop_floor_for_sale(hero.x, hero.y) && shopkeeper_at(hero.x, hero.y) == keeper;
        charge_stolen_goods(o, x, y, customer, false);
        clear_no_charge(o);
    }
    // The hero's weapon and quiver slots are emptied before the object is freed or migrated, so
    // none is left pointing at it.
    if (o == worn_weapon) set_primary_weapon(nullptr);
    if (o == worn_alt_weapon) set_secondary_weapon(nullptr);
    if (o == worn_quiver) set_quiver(nullptr);

    // Breakable objects are destroyed here instead of travelling, and the pile they struck is not
    // disturbed.
    if (object_is_breakable(o)) {
        bool glass = kind_material(o->kind) == mat_glass || o->kind == kind_expensive_camera;
        if (o->kind == kind_mirror) adjust_luck(-2);
        // One point of luck for each egg up to five: 3 eggs cost 3, 8 eggs cost 5.
        if (hero_laid_egg_with_kind(o)) adjust_luck(-(o->quantity > 5 ? 5 : o->quantity));
        msg_you_hear("a muffled %s.", glass ? "crash" : "splat");
        if (o->location != loc_free) obj_extract_self(o);
        obfree(o, nullptr);
        return true;
    }
    if (o->location != loc_free) obj_extract_self(o);
    send_to_level(o, destination, kind);
    // A boulder's trapped bit marks the one a rolling-boulder trap launches.
    if (o->kind == kind_boulder) o->trapped = false;
    // The object has left the square by now but is still passed as the missile, because its kind
    // decides whether boulders can move.
    if (impact) {
        drop_objects_below(o, x, y, 0);
        update_square(x, y);
    }
    return true;
}

void deliver_migrated_objects() {
    object *next = nullptr;
    for (object *o = migrating_objects; o; o = next) {
        next = o->next;
        // Objects bound for other levels stay on the list for a later arrival.
        if (o->x != hero.level.dungeon || o->y != hero.level.level) continue;
        obj_extract_self(o);
        int kind = static_cast<int>(o->worn_mask);
        // The field held the arrival kind; it is cleared before the object is placed so that the
        // kind is not taken for worn bits.
        o->worn_mask = 0;
        map_pos square = arrival_square(kind);
        // Covers random arrivals and also a stairway or ladder that this level lacks, whose x is
        // 0.
        if (!square.x) {
            o->x = o->y = 0;
            relocate_object_randomly(o);
            continue;
        }
        place_object(o, square.x, square.y);
        // Merging may leave a different object as the survivor, so kept follows it and o is not
        // used afterwards.
        object *kept = o;
        merge_with_floor_pile(o, &kept);
        // What already lay there is pushed aside; the arrival stays.
        obj_extract_self(kept);
        scatter_objects(square.x, square.y, roll_die(2), 0, nullptr);
        place_object(kept, square.x, square.y);
        merge_with_floor_pile(kept, &kept);
    }
}
