// Objects passing between a monster and the level.

#include "monsters/monster_transfers.h"

#include "core/flags.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/shops.h"
#include "objects/inventory.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"

// Keeps a monster's inventory chain, worn mask, wielded pointer and gold count in step as objects
// join or leave it. Coins become a plain number and their object is freed, so a caller must not
// touch it afterwards, while anything else goes through add_to_minv. Leaving takes two steps: the
// caller unlinks the object with obj_extract_self, then monster_drops_object clears the worn and
// wielded traces and puts it on the square. Both monster_drops_all and drop_special_objects follow
// that order.
int monster_takes_object(monster *m, object *o) {
    if (o->kind == kind_gold_piece) {
        m->gold += o->quantity;
        obfree(o, nullptr);
        return 1;
    }
    // A light carried into a stomach goes out.
    bool snuffed = o->lit && object_emits_light(o) && has_attack_type(m->kind, attack_engulf);
    // The message needs o intact, so it comes before add_to_minv, which may merge o into a stack;
    // the light is then put out by position.
    if (snuffed && hero.holder == m && (hero.state_bits & state_engulfed) && !hero_blind())
        show_message("%s out.", the_name_with_verb(o, "go"));
    arm_cursed_figurine(o);
    int merged = add_to_minv(m, o);
    if (snuffed) extinguish_lights_at(m->x, m->y);
    return merged;
}

int monster_drops_object(monster *m, object *o, bool verbose) {
    if (o->worn_mask) {
        if (m->hit_points > 0) {
            m->worn_mask &= ~o->worn_mask;
            mon_worn_property(m, o, false, true);
            if (o == m->wielded) monster_unwields_object(m, o);
        } else if (m->tameness > 0 && (o->worn_mask & worn_bit_saddle) && !o->unpaid &&
                   on_shop_floor_for_sale(m->x, m->y)) {
            // A dead pet's saddle is not the shop's to sell.
            o->no_charge = true;
        }
        o->worn_mask = 0;
    }
    // Catches a wielded object that had no worn bits, and one whose owner is already dead.
    if (o == m->wielded) m->wielded = nullptr;
    if (verbose && is_in_sight(m->x, m->y))
        show_message("%s drops %s.", monster_the_name_cap(m), name_from_afar(o, object_full_name));
    if (flooreffects(o, m->x, m->y, "fall")) return 1;
    place_object(o, m->x, m->y);
    merge_with_floor_pile(o);
    return 0;
}

void monster_drops_all(monster *m, bool show, bool is_pet) {
    object *kept = nullptr;
    bool kept_pick = false, kept_horn = false;
    bool pick_user = kind_has1(m->kind, mf1::tunnels) && kind_has1(m->kind, mf1::needs_pick);
    bool horn_user = !kind_has1(m->kind, mf1::mindless | mf1::animal);
    bool tell = is_pet && gflags.verbose;
    // Each pass takes the head of the chain, so a drop that destroys the object does no harm. Kept
    // things must wait outside the chain, or the loop would never end.
    while (object *o = m->minvent) {
        obj_extract_self(o);
        bool keep = false;
        if (is_pet) {
            // Worn and wielded things stay; beyond those, a pet keeps one pick-axe and one
            // uncursed unicorn horn at most, and further ones drop.
            if (o->worn_mask || o == m->wielded) keep = true;
            else if (o->kind == kind_pick_axe && pick_user && !kept_pick) keep = kept_pick = true;
            else if (o->kind == kind_unicorn_horn && !o->cursed && horn_user && !kept_horn) keep = kept_horn = true;
        }
        if (keep) {
            o->next = kept;
            kept = o;
        } else {
            monster_drops_object(m, o, tell);
        }
    }
    // The kept things go back; the chain ends in reverse order.
    while (kept) {
        object *o = kept;
        kept = o->next;
        o->next = nullptr;
        add_to_minv(m, o);
    }
    if (m->gold) {
        int32_t amount = m->gold;
        make_gold_at(amount, m->x, m->y);
        if (is_pet && gflags.verbose && is_in_sight(m->x, m->y))
            show_message("%s drops %d gold piece%s.", monster_the_name_cap(m), amount, amount == 1 ? "" : "s");
        m->gold = 0;
    }
    if (show && is_in_sight(m->x, m->y)) update_square(m->x, m->y);
}

void drop_special_objects(monster *m) {
    object *o = m->minvent;
    while (o) {
        // The successor is read first because dropping o relinks it or uses it up.
        object *next = o->next;
        if (object_resist_roll(o, 0, 0)) {
            obj_extract_self(o);
            monster_drops_object(m, o, false);
        }
        o = next;
    }
}
