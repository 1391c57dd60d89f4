// Breaking a wand in two: the apply handler of the wand class. The wand is
// destroyed and its charges are released at once, as an explosion or as
// the wand's effect on the eight squares around the hero and the hero's own.

#include <cstdio>

#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/status.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/beam_effects.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "magic/zap.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/tools.h"

namespace {

// Explosion kinds of explode_at.
constexpr int blast_magical = 4;
constexpr int blast_fiery = 5;
constexpr int blast_frosty = 6;

// Terrain values 1 up to this one are treated as walls when a square is dug.
constexpr int last_wall_terrain = 12;

void redraw_status_when_flagged() {
    if (gflags.status_redraw) update_status_lines();
}

// The kinds that burst as an explosion of their own element, and nothing more.
bool bursts_as_explosion(object *wand, int d) {
    // Here d is four times the charges, so a wand with 5 charges passes 20: magic missile does 20,
    // fire and cold 40, death and lightning 80. For other kinds nothing happens and false tells
    // break_wand to go on with the general release.
    int type, damage, kind;
    switch (wand->kind) {
        case kind_wand_magic_missile: type = 0, damage = d, kind = blast_magical; break;
        case kind_wand_fire: type = 1, damage = 2 * d, kind = blast_fiery; break;
        case kind_wand_cold: type = 2, damage = 2 * d, kind = blast_frosty; break;
        case kind_wand_death: type = 4, damage = 4 * d, kind = blast_magical; break;
        case kind_wand_lightning: type = 5, damage = 4 * d, kind = blast_magical; break;
        default: return false;
    }
    explode_at(hero.x, hero.y, type, damage, wand_class, kind);
    record_discovery(wand->kind, true, true);
    return true;
}

// These kinds are used up with no effect, just like a wand without charges.
bool releases_nothing(int kind) {
    switch (kind) {
        case kind_wand_secret_door_detection:
        case kind_wand_enlightenment:
        case kind_wand_wishing:
        case kind_wand_nothing:
        case kind_wand_opening:
        case kind_wand_locking:
        case kind_wand_probing:
            return true;
        default:
            return false;
    }
}

// For these kinds the pile on a neighbouring square is hit as well as the monster there.
bool affects_objects(int kind) {
    return kind == kind_wand_striking || kind == kind_wand_undead_turning || kind == kind_wand_polymorph ||
           kind == kind_wand_cancellation || kind == kind_wand_teleportation;
}

// The result is a zero-terminated list of rooms, so a nonzero first entry means at least one shop
// covers the square.
bool in_shop(int x, int y) { return rooms_at_square(x, y, room_shop_base)[0] != 0; }

// The digging wand's energy opens a pit (or a hole) in the square.
void dig_broken_wand_square(object *wand, int x, int y, bool *shop_damage) {
    if (!check_dig_spot(nullptr, false, x, y)) return;
    int terrain = level_cell(x, y).terrain;
    if ((terrain >= 1 && terrain <= last_wall_terrain) || is_door_type(terrain)) {
        town_watch_dig_warning(nullptr, x, y, true);
        // Damage is only noted here; break_wand asks for payment once after all squares are done.
        if (in_shop(x, y)) *shop_damage = true;
    }
    // A hole needs a roll above 2, so fewer than 4 charges always give a pit. With 4 charges the
    // chance is 1 in 4, with 8 it is 5 in 8, and the level must also allow digging down.
    bool hole = rand_below(wand->enchantment) > 2 && dig_down_allowed(hero.level);
    digactualhole(x, y, nullptr, hole ? trap_hole : trap_pit);
}

// The wand's effect released on one of the nine squares.
void release_on_square(object *wand, int x, int y, bool *shop_damage) {
    if (wand->kind == kind_wand_digging) {
        dig_broken_wand_square(wand, x, y, shop_damage);
        return;
    }
    if (wand->kind == kind_wand_create_monster) {
        // The monster is placed from the hero's position, not x, y, so the loop asks for one
        // monster per square on the map, up to nine.
        spawn_monster(-1, hero.x, hero.y, spawn::shift_if_taken);
        return;
    }
    if (x == hero.x && y == hero.y) {
        // Of the kinds that affect objects, only teleportation touches the pile under the hero,
        // and it does so before the hero is hit.
        if (wand->kind == kind_wand_teleportation && object_piles[x][y]) beam_hits_pile(wand, bhito, x, y);
        int damage = wand_hits_self(wand, false);
        if (damage) {
            char cause[64];
            std::snprintf(cause, sizeof cause, "killed %sself by breaking a wand",
                          hero_is_female_own_form() ? "her" : "him");
            take_damage(damage, cause, 2);
        }
        redraw_status_when_flagged();
        return;
    }
    if (monster *m = unburied_monster_at(x, y)) beam_hits_monster(m, wand);
    if (affects_objects(wand->kind) && object_piles[x][y]) {
        beam_hits_pile(wand, bhito, x, y);
        redraw_status_when_flagged();
    }
}

}  // namespace

// Each refusal returns 0 before the wand has been changed. Once it is broken the result is 1, even
// if nothing else happens.
int break_wand(object *wand) {
    char question[message_line_size];
    const char *name = safe_qbuf("Are you really sure you want to break ?", 0, possessive_object_name(wand),
                                 "the wand", "the wand");
    std::snprintf(question, sizeof question, "Are you really sure you want to break %s?", name);
    if (ask_choice(question, "yn", 'n') != 'y') return 0;
    if (kind_has1(hero_monster.kind, mf1::no_hands)) {
        msg_you_cant("break %s without hands!", possessive_object_name(wand));
        return 0;
    }
    // Breaking needs a strength of at least 10.
    if (effective_attribute(attr_str) <= 9) {
        msg_you("don't have the strength to break %s!", possessive_object_name(wand));
        return 0;
    }
    show_message("Raising %s high above your %s, you break it in two!", possessive_object_name(wand),
                 hero_body_part(body_head));
    // The shop is settled while the wand is still in the inventory, before it is taken away and
    // destroyed.
    if (wand->unpaid) {
        charge_unpaid_usage(wand);
        shop_bill_copy(wand);
    }
    // The global holds the wand while its effects run. The deletion at the end tests it again, so
    // nothing is deleted if it has been cleared in the meantime.
    current_wand = wand;
    // Any worn or wielded slot is cleared before the wand leaves the inventory, so no slot keeps
    // pointing at it.
    clear_worn_object(wand);
    remove_from_inventory(wand);

    int charges = wand->enchantment;
    if (charges <= 0 || releases_nothing(wand->kind)) {
        show_message("But nothing else happens...");
    } else {
        wand->x = static_cast<int8_t>(hero.x);
        wand->y = static_cast<int8_t>(hero.y);
        int d = 4 * charges;
        if (!bursts_as_explosion(wand, d)) {
            if (wand->kind == kind_wand_striking) {
                show_message("A wall of force smashes down around you!");
                // With 3 charges this is 4d6, or 4 to 24, in place of the usual 12; the blast
                // below then rolls from 1 to that number.
                d = roll_dice(charges + 1, 6);
            }
            explode_at(hero.x, hero.y, 0, roll_die(d), wand_class, blast_magical);
            bool shop_damage = false;
            // Steps 0 to 7 are the neighbours and step 8 the hero's own square, so the hero is
            // affected last. The hero's position is read afresh at each step, so a move during the
            // loop shifts the squares that follow.
            for (int i = 0; i <= 8; ++i) {
                int x = hero.x, y = hero.y;
                if (i < 8) {
                    x += direction_dx[i];
                    y += direction_dy[i];
                }
                if (!on_playable_map(x, y)) continue;
                release_on_square(wand, x, y, &shop_damage);
            }
            if (shop_damage) demand_damage_payment("dig into", false);
            if (wand->kind == kind_wand_light) light_area(true, wand);
        }
    }
    if (current_wand) delete_object(current_wand);
    current_wand = nullptr;
    set_multi_count(0);
    return 1;
}
