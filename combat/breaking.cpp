// Fragile objects breaking: which objects break, the line that tells of it,
// what breaking does (luck, burning oil, vapours, the shop's bill), the
// fragile contents of a box that landed hard, and flying objects meeting
// iron bars (passing between them, or stopping and perhaps breaking).

#include "combat/combat.h"

#include <cstdio>

#include "core/attributes.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "core/text_utils.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

bool object_is_breakable(const object *o) {
    // The roll that may spare it: artifacts nearly always, others rarely,
    // the unique items always.
    if (object_resist_roll(o, 1, 99)) return false;
    if (kind_material(o->kind) == mat_glass && !o->artifact && o->object_class != gem_class) return true;
    switch (o->kind) {
    case kind_egg: case kind_melon: case kind_cream_pie: case kind_expensive_camera:
    case kind_blinding_venom: case kind_acid_venom:
        return true;
    default:
        return o->object_class == potion_class;
    }
}

bool hero_laid_egg_with_kind(const object *o) {
    return o->kind == kind_egg && o->enchantment && o->corpse_kind >= 0;
}

namespace {

// Every potion breaks as water does.
int breaking_kind(const object *o) { return o->object_class == potion_class ? kind_potion_water : o->kind; }


// The shop's memory of this turn's breakage: the turn of its last charge
// and the keeper's peacefulness at the first charge of that turn, so that
// many things broken at once anger the keeper once and are all charged as
// the first was. It outlives the action that set it (the next breakage of
// the same turn reads it), so a new or restored game resets it; it is never
// saved, as no game is saved in the middle of a turn.
long last_charge_turn = 0;
bool keeper_was_peaceful = false;

void shatter_message(object *o, bool in_view, const char *tail) {
    if (in_view)
        show_message("%s shatter%s%s!", object_full_name_cap(o), o->quantity == 1 ? "s" : "", tail);
    else
        msg_you_hear("%s shatter!", "something");
}

// The vapour of a potion breaking next to the hero reaches its nose or eyes.
void vapour_reaches_hero(object *potion) {
    const monster_kind *form = hero_form();
    bool breathes = !kind_has1(form, mf1::breathless);
    bool has_eyes = !kind_has1(form, mf1::no_eyes);
    if (!breathes && !has_eyes) return;
    if (potion->kind != kind_potion_water) {
        if (breathes) {
            msg_you("smell a peculiar odor...");
        } else {
            bool one_eye = hero.polyform_kind == mk_cyclops || hero.polyform_kind == mk_floating_eye;
            const char *eye = hero_body_part(body_eye);
            msg_your("%s water%s.", one_eye ? eye : plural_of(eye), one_eye ? "s" : "");
        }
    }
    inhale_potion_vapour(potion);
}

// Goods of a shop broken where they lay (by a kick, a bolt, a blast): the
// keeper charges them and gets angry once a turn at a hero outside.
void charge_broken_shop_goods(object *o, int x, int y) {
    if (o->no_charge || !on_shop_floor_for_sale(x, y)) return;
    monster *keeper = shopkeeper_at(x, y);
    if (!keeper) return;
    bool first_this_turn = last_charge_turn != turn_count;
    if (first_this_turn) keeper_was_peaceful = keeper->peaceful;
    long charged = charge_stolen_goods(o, x, y, keeper_was_peaceful, false);
    if (charged > 0 && !hero_in_shop_of(x, y) && first_this_turn) anger_shopkeeper(keeper, x, y);
    last_charge_turn = turn_count;
}

}  // namespace

void reset_breakage_charges() {
    last_charge_turn = 0;
    keeper_was_peaceful = false;
}

void report_breakage(object *o, bool in_view) {
    switch (breaking_kind(o)) {
    case kind_egg: case kind_melon:
        show_message("Splat!");
        break;
    case kind_cream_pie:
        if (in_view) show_message("What a mess!");
        break;
    case kind_blinding_venom: case kind_acid_venom:
        show_message("Splash!");
        break;
    case kind_potion_water:
        shatter_message(o, in_view, "");
        break;
    case kind_crystal_plate_mail: case kind_expensive_camera: case kind_mirror: case kind_crystal_ball:
    case kind_lenses:
        shatter_message(o, in_view, " into a thousand pieces");
        break;
    default:
        if (o->object_class == wand_class)
            shatter_message(o, in_view, " into a thousand pieces");
        else
            impossible("breaking odd object?");
        break;
    }
}

void break_object_effects(object *o, int x, int y, bool by_hero, bool from_inventory) {
    switch (breaking_kind(o)) {
    case kind_mirror:
        if (by_hero) adjust_luck(-2);
        break;
    case kind_egg:
        if (by_hero && hero_laid_egg_with_kind(o)) adjust_luck(-(o->quantity > 5 ? 5 : o->quantity));
        break;
    case kind_potion_water:
        if (o->kind == kind_potion_oil && o->lit) {
            burning_oil_splash(x, y);
        } else if (squared_distance(x, y, hero.x, hero.y) <= 2) {
            vapour_reaches_hero(o);
        }
        break;
    default:
        break;
    }
    if (by_hero) {
        if (from_inventory) {
            if (hero.shops_here[0]) settle_thrown_shop_goods(o, x, y, true);
        } else {
            charge_broken_shop_goods(o, x, y);
        }
    }
    delete_object(o);
}

bool object_breaks_by_hero(object *o, int x, int y, bool from_inventory) {
    if (!object_is_breakable(o)) return false;
    report_breakage(o, !hero_blind());
    break_object_effects(o, x, y, true, from_inventory);
    return true;
}

bool object_breaks_at(object *o, int x, int y) {
    if (!object_is_breakable(o)) return false;
    report_breakage(o, !hero_blind() && is_in_sight(x, y));
    break_object_effects(o, x, y, false, false);
    return true;
}

void break_container_contents(object *box, int x, int y) {
    switch (box->kind) {
    case kind_large_box: case kind_chest: case kind_ice_box: case kind_sack: case kind_oilskin_sack:
        break;
    default:
        return;
    }
    monster *keeper = on_shop_floor_for_sale(x, y) ? shopkeeper_at(x, y) : nullptr;
    bool in_heros_shop = keeper && hero.shops_here[0] && hero_in_shop_of(x, y);
    long total = 0;
    for (object *o = box->contents, *next; o; o = next) {
        next = o->next;
        const char *word = nullptr;
        if (kind_material(o->kind) == mat_glass && o->object_class != gem_class) {
            if (!object_resist_roll(o, 33, 100)) word = "shatter";
        } else if (o->kind == kind_egg && rand_below(3) == 0) {
            word = "cracking";
        }
        if (!word) continue;
        if (o->kind == kind_mirror) adjust_luck(-2);
        if (hero_laid_egg_with_kind(o)) adjust_luck(-1);
        msg_you_hear("a muffled %s.", word);
        if (keeper) total += charge_stolen_goods(o, x, y, keeper->peaceful, true);
        if (o->quantity > 1) {
            --o->quantity;
            o->weight = static_cast<uint32_t>(object_weight(o));
        } else {
            obj_extract_self(o);
            obfree(o, nullptr);
        }
    }
    box->weight = static_cast<uint32_t>(object_weight(box));
    if (!keeper || !total) return;
    if (in_heros_shop) {
        msg_you("owe %s %ld %s for objects destroyed.", monster_the_name(keeper), total, currency_word(total));
    } else {
        msg_you("caused %ld %s worth of damage!", total, currency_word(total));
        anger_shopkeeper(keeper, x, y);
    }
}

namespace {

bool larger_than_tiny(int monster_kind) {
    return valid_kind_number(monster_kind) && kind_of(monster_kind)->size > size_tiny;
}

// Whether the object is too big to pass between the bars.
bool stopped_by_bars(const object *o) {
    int skill = object_kinds[o->kind].skill;
    switch (o->object_class) {
    case weapon_class:
        return skill != skill_knife && skill != skill_spear && skill != skill_javelin && skill != -skill_bow &&
               skill != -skill_crossbow && skill != -skill_dart && skill != -skill_shuriken;
    case armor_class:
        return skill != slot_gloves;
    case tool_class:
        switch (o->kind) {
        case kind_skeleton_key: case kind_lock_pick: case kind_credit_card: case kind_tallow_candle:
        case kind_wax_candle: case kind_lenses: case kind_tin_whistle: case kind_magic_whistle:
            return false;
        default:
            return true;
        }
    case food_class:
        if (o->kind == kind_corpse) return larger_than_tiny(o->corpse_kind);
        return o->kind == kind_meat_stick || o->kind == kind_huge_chunk_of_meat;
    case spellbook_class: case wand_class: case ball_class: case chain_class:
        return true;
    case rock_class:
        return o->kind == kind_boulder || (o->kind == kind_statue && larger_than_tiny(o->corpse_kind));
    default:
        return false;
    }
}

}  // namespace

bool object_hits_bars(object **op, int x, int y, bool always_stops, int break_mode) {
    object *o = *op;
    bool stops = always_stops || stopped_by_bars(o);
    if (!stops || break_mode == -1) return stops;
    bool broke = break_mode ? object_breaks_by_hero(o, x, y, false) : object_breaks_at(o, x, y);
    if (broke) {
        *op = nullptr;
        return true;
    }
    if (o->kind == kind_boulder || o->kind == kind_heavy_iron_ball)
        show_message("Whang!");
    else if (o->object_class == coin_class || kind_material(o->kind) == mat_gold ||
             kind_material(o->kind) == mat_silver)
        show_message("Clink!");
    else
        show_message("Clonk!");
    return true;
}
