// A shop's walls, door and floor belong to its keeper: damage done to them
// is recorded, the keeper demands payment for this turn's damage and later
// repairs the squares one by one; a hero digging or falling through the
// floor with unpaid goods loses the pack to the keeper; a thrown object may
// be caught; and leaving without paying calls the Keystone Kops, who vanish
// again when every keeper is content.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/attributes.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/ball_and_chain.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_transfers.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

namespace {

constexpr int repair_delay = 5;  // turns before a keeper mends a square

// room must not be 0: strchr would find the string's terminator and report any square as inside.
bool square_in_room(int x, int y, int room) { return std::strchr(rooms_at_square(x, y, 0), room) != nullptr; }

// The square belongs to a shop other than the room.
bool in_other_shop(int x, int y, int room) {
    for (const char *p = rooms_at_square(x, y, room_shop_base); *p; ++p)
        if (static_cast<unsigned char>(*p) != room) return true;
    return false;
}

void redraw(int x, int y) {
    if (within_map_array(x, y)) update_square(x, y);
}

// "shop" for the damage of digging and the like, "door" otherwise.
const char *damaged_part(const char *verb) {
    return std::strcmp(verb, "dig into") == 0 || std::strcmp(verb, "damage") == 0 ? "shop" : "door";
}

// link is the address of the pointer that leads to the record, so the head and the middle of the
// list are handled alike. Afterwards *link is already the next record, and the caller must not
// step on.
void take_from_list(shop_damage **link) {
    shop_damage *d = *link;
    *link = d->next;
    std::free(d);
}

}  // namespace

// ---------------------------------------------------------------------------
// Recording and the demand

void add_shop_damage(int x, int y, long cost) {
    if (!within_map_array(x, y)) return;
    if (is_door_type(level_cell(x, y).terrain)) {
        // A door counts only if it is the recorded door of a keeper whose shop touches the square;
        // damage to any other door is dropped.
        bool keepers_door = false;
        for (const char *p = rooms_at_square(x, y, room_shop_base); *p && !keepers_door; ++p) {
            monster *keeper = shopkeeper_of_room(static_cast<unsigned char>(*p));
            keepers_door = keeper && keeper_ext(keeper)->door_x == x && keeper_ext(keeper)->door_y == y;
        }
        if (!keepers_door) return;
    }
    for (shop_damage *d = current_level.damage; d; d = d->next)
        if (d->x == x && d->y == y) {
            // Further damage to a recorded square raises the cost but leaves turn and terrain as
            // they were, so a later repair brings back what stood there before the first damage.
            d->cost = static_cast<int32_t>(d->cost + cost);
            return;
        }
    auto *d = static_cast<shop_damage *>(checked_alloc(sizeof(shop_damage)));
    *d = shop_damage{};
    d->turn = static_cast<int32_t>(turn_count);
    d->cost = static_cast<int32_t>(cost);
    d->x = static_cast<int8_t>(x);
    d->y = static_cast<int8_t>(y);
    // The terrain is read at the time of the call, so damage must be recorded before the square is
    // changed; repair_one_square puts this value back.
    d->terrain = static_cast<uint8_t>(level_cell(x, y).terrain);
    // New records go to the head, which keeps those of this turn together at the front; the loops
    // in demand_damage_payment rely on it and stop at the first older record.
    d->next = current_level.damage;
    current_level.damage = d;
    if (is_in_sight(x, y)) level_cell(x, y).seen_from = 0xFF;
}

// Makes two passes over this turn's records: the first sums the cost and finds the keeper nearest
// the hero, the second finds the damaged square of that keeper's shop nearest the hero. It must
// run in the same turn as the recording, or the loops find nothing.
void demand_damage_payment(const char *verb, bool can_mollify) {
    long cost = 0;
    monster *keeper = nullptr;
    int best = 7000, ties = 0;
    for (shop_damage *d = current_level.damage; d && d->turn == turn_count; d = d->next) {
        if (d->cost == 0) continue;
        cost += d->cost;
        for (const char *p = rooms_at_square(d->x, d->y, room_shop_base); *p; ++p) {
            monster *k = shopkeeper_of_room(static_cast<unsigned char>(*p));
            if (!k || !in_own_shop(k)) continue;
            int dist = squared_distance(k->x, k->y, hero.x, hero.y);
            if (dist < best) {
                best = dist;
                keeper = k;
                ties = 1;
            } else if (dist == best && k != keeper && !rand_below(++ties)) {
                // Among keepers equally far away, the second replaces the first with chance 1 in 2
                // and a third takes over with chance 1 in 3, so that none is favoured by the order
                // of the search.
                keeper = k;
            }
        }
    }
    if (!cost || !keeper) return;
    shopkeeper_ext *e = keeper_ext(keeper);
    int dx = 0, dy = 0, nearest = -1;
    for (shop_damage *d = current_level.damage; d && d->turn == turn_count; d = d->next) {
        if (d->cost == 0 || !square_in_room(d->x, d->y, e->shop_room)) continue;
        int dist = squared_distance(d->x, d->y, hero.x, hero.y);
        if (nearest < 0 || dist < nearest) {
            nearest = dist;
            dx = d->x;
            dy = d->y;
        }
    }
    std::snprintf(e->customer_name, sizeof e->customer_name, "%s", player_name);
    if (!keeper->peaceful || e->pursuing) {
        shopkeeper_pursues(keeper);
        return;
    }
    const char *name = shopkeeper_name(keeper);
    const char *part = damaged_part(verb);
    if (!rooms_at_square(keeper->x, keeper->y, room_shop_base)[0]) {
        if (!is_in_sight(keeper->x, keeper->y)) return;
        msg_quoted_speech("How dare you %s my %s?", verb, part);
        shopkeeper_pursues(keeper);
        return;
    }
    bool hero_inside = hero.shops_here[0] != 0;
    if (hero_inside) {
        // Up to 3 squares away along both axes the keeper can leap to the hero. Adjacency is
        // tested again afterwards because the move may end short of the hero; then there is no
        // chance to pay.
        if (!monster_adjacent_to(keeper, hero.x, hero.y) && std::abs(keeper->x - hero.x) <= 3 &&
            std::abs(keeper->y - hero.y) <= 3) {
            show_message("%s leaps towards you!", name);
            move_monster_near_hero(keeper);
        }
        if (!monster_adjacent_to(keeper, hero.x, hero.y)) {
            msg_quoted_speech("How dare you %s my %s?", verb, part);
            shopkeeper_pursues(keeper);
            return;
        }
    } else {
        monster *there = unburied_monster_at(dx, dy);
        if (there && there != keeper && hero_sees_monster(there) && gflags.sound) {
            msg_you_hear("an angry voice:");
            msg_quoted_speech("Out of my way, scum!");
            if (active_port.pause_output) active_port.pause_output();
        }
        move_monster_near(keeper, dx, dy, true);
    }
    // Below 3 means the same square or one of its eight neighbours: a diagonal step gives 2, two
    // squares in a line give 4.
    bool damage_next_to_hero = squared_distance(dx, dy, hero.x, hero.y) < 3;
    // Credit and gold together must cover the cost for the offer to be made, and even then the
    // keeper refuses to bargain 1 time in 50.
    if ((damage_next_to_hero || hero_inside) && can_mollify && e->credit + hero.gold >= cost && rand_below(50)) {
        if (hero_is_invisible()) msg_your("invisibility does not fool %s!", name);
        char question[message_line_size];
        std::snprintf(question, sizeof question, "\"Cad!  You did %ld %s worth of damage!\"  Pay? ", cost,
                      currency_word(cost));
        if (ask_choice(question, "yn", 'n') != 'y') {
            msg_quoted_speech("Oh, yes!  You'll pay!");
            shopkeeper_pursues(keeper);
            change_alignment_record(-sign_of(hero.alignment_type));
            return;
        }
        // Credit pays first, and apply_credit returns what is left for gold. With a cost of 300
        // and a credit of 200, 100 zorkmids pass from the hero to the keeper; the cap keeps the
        // hero's gold from going negative.
        long rest = apply_credit(cost, keeper);
        if (rest > hero.gold) rest = hero.gold;
        hero.gold -= static_cast<int32_t>(rest);
        keeper->gold += static_cast<int32_t>(rest);
        gflags.status_redraw = true;
        show_message("Mollified, %s accepts your restitution.", name);
        send_shopkeeper_home(keeper, false);
        remove_surcharge(keeper);
        return;
    }
    if (!damage_next_to_hero && !hero_inside) {
        show_message("%s shouts:", name);
        msg_quoted_speech("Who dared %s my %s?", verb, part);
    } else {
        msg_quoted_speech("How dare you %s my %s?", verb, part);
    }
    shopkeeper_pursues(keeper);
}

// ---------------------------------------------------------------------------
// Repair

int repair_one_square(monster *keeper, shop_damage *d, bool catch_up) {
    // Returns 0 to keep the record for a later try, 1 when it can be dropped with nothing to
    // report, 2 when terrain was restored and redrawn, and 3 when a trap was removed.
    // repair_shop_damage acts on these numbers.
    const shopkeeper_ext *e = keeper_ext(keeper);
    int x = d->x, y = d->y;
    // Damage of turn 100 can be mended from turn 105 on, provided the keeper is awake, able to
    // move and not pursuing.
    if (turn_count - d->turn < repair_delay || keeper->asleep || !keeper->can_move || e->pursuing) return 0;
    bool hero_here = hero.x == x && hero.y == y && !has_property(prop_passes_walls);
    // Terrain below terrain_room would close on whoever stands there, so the hero or the keeper on
    // the square puts the repair off.
    if (d->terrain < terrain_room) {
        if (hero_here || (keeper->x == x && keeper->y == y)) return 0;
        monster *there = unburied_monster_at(x, y);
        if (there && hero_sees_monster(there) && !kind_has1(there->kind, mf1::passes_walls)) return 0;
    }
    map_cell &cell = level_cell(x, y);
    if (level_trap *trap = trap_at_spot(x, y)) {
        if (hero_here) return 0;
        // A land mine or bear trap is turned back into an object and given to the keeper; other
        // kinds just vanish. The kind must be read before remove_trap takes the trap away.
        if (trap->kind == trap_land_mine || trap->kind == trap_bear) {
            object *device = make_object(trap->kind == trap_land_mine ? kind_land_mine : kind_beartrap, true, false);
            if (device) {
                device->quantity = 1;
                monster_takes_object(keeper, device);
            }
        }
        remove_trap(trap);
        if (d->terrain == terrain_door) {
            cell.terrain = terrain_door;
            cell.flags = static_cast<uint8_t>((cell.flags & ~0x1F) | door_closed);
        } else if (is_wall_type(d->terrain)) {
            cell.terrain = static_cast<int8_t>(d->terrain);
            cell.flags = static_cast<uint8_t>(cell.flags & ~0x1F);
        }
        if (d->terrain < terrain_room) mark_sight_blocked(x, y);
        redraw(x, y);
        return 3;
    }
    if (d->terrain >= terrain_room) return 1;
    int state = cell.flags & door_state_mask;
    // The right terrain may be back already. A doorway still needs work while its door is missing
    // or broken.
    if (cell.terrain == d->terrain && (d->terrain != terrain_door || (state != door_none && state != door_broken)))
        return 1;
    // This has to happen before the terrain is restored and before the loop below, which clears
    // everything off the square and would treat the ball and chain as goods.
    if (object_piles[x][y] && !hero_engulfed() &&
        ((worn_ball && worn_ball->x == x && worn_ball->y == y) || (worn_chain && worn_chain->x == x && worn_chain->y == y))) {
        msg_quoted_speech("Get your junk out of my wall!");
        lift_ball_and_chain();
        lay_ball_and_chain();
    }
    cell.terrain = static_cast<int8_t>(d->terrain);
    cell.flags = static_cast<uint8_t>((cell.flags & ~0x1F) | (d->terrain == terrain_door ? door_closed : 0));
    // The goods in the way go to the shop's floor beside it; stone is gone.
    bool received[3][3] = {};
    while (object *o = object_piles[x][y]) {
        obj_extract_self(o);
        if (o->kind == kind_boulder || o->kind == kind_rock) {
            obfree(o, nullptr);
            continue;
        }
        // The keeper's post is the fallback when no neighbouring square suits. Otherwise the n-th
        // suitable neighbour found replaces the choice with chance 1 in n, which makes them
        // equally likely; each object draws again.
        int tx = e->post_x, ty = e->post_y, found = 0;
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) {
                int nx = x + i, ny = y + j;
                if ((i || j) && within_map_array(nx, ny) && square_in_room(nx, ny, e->shop_room) &&
                    level_cell(nx, ny).terrain > 15 && !rand_below(++found)) {
                    tx = nx;
                    ty = ny;
                }
            }
        place_object(o, tx, ty);
        if (std::abs(tx - x) <= 1 && std::abs(ty - y) <= 1) received[tx - x + 1][ty - y + 1] = true;
        else redraw(tx, ty);
    }
    // With catch_up the square is restored but nothing is drawn, and the 1 keeps it out of the
    // messages.
    if (catch_up) return 1;
    mark_sight_blocked(x, y);
    if (is_wall_type(d->terrain) && is_in_sight(x, y)) cell.seen_from = 0xFF;
    redraw(x, y);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (received[i][j]) redraw(x + i - 1, y + j - 1);
    return 2;
}

// With removed set nothing is mended: the records of this keeper's shop are discarded, except on
// squares that another shop shares. Otherwise each goes through repair_one_square, and the results
// are gathered into one report at the end.
void repair_shop_damage(monster *keeper, bool removed) {
    const shopkeeper_ext *e = keeper_ext(keeper);
    int room = e->shop_room;
    int lock_x = 0, lock_y = 0;
    bool picking = hero_picking_lock_at(&lock_x, &lock_y);
    bool lock_repaired = false, repaired = false;
    int walls = 0, doors = 0, traps = 0, floors = 0;
    for (shop_damage **link = &current_level.damage; *link;) {
        shop_damage *d = *link;
        if (!square_in_room(d->x, d->y, room)) {
            link = &d->next;
            continue;
        }
        if (removed) {
            if (in_other_shop(d->x, d->y, room)) link = &d->next;
            else take_from_list(link);
            continue;
        }
        // Copied now because take_from_list frees the record, and the counting below still needs
        // the place and the old terrain.
        int x = d->x, y = d->y, old = d->terrain;
        int result = repair_one_square(keeper, d, false);
        if (result == 0) {
            link = &d->next;
            continue;
        }
        take_from_list(link);
        if (result < 2) continue;
        repaired = true;
        if (picking && lock_x == x && lock_y == y) lock_repaired = true;
        // Repairs out of sight are not counted. With none in view all four counts stay 0, and the
        // hero gets at most the vague messages at the end of the chain.
        if (!is_in_sight(x, y)) continue;
        if (result == 3) ++traps;
        else if (is_wall_type(old)) ++walls;
        else if (old == terrain_door) ++doors;
        else ++floors;
    }
    if (!repaired) return;
    if (walls) {
        show_message("Suddenly, %s section%s of wall close%s up!", walls == 1 ? "a" : walls <= 3 ? "some" : "several",
                     walls > 1 ? "s" : "", walls == 1 ? "s" : "");
        if (doors) msg_the("shop door reappears!");
        if (floors) msg_the("floor is repaired!");
    } else if (doors) {
        show_message("Suddenly, the shop door reappears!");
    } else if (floors) {
        show_message("Suddenly, the floor damage is gone!");
    } else if (traps) {
        show_message("Suddenly, the trap is removed from the floor!");
    } else if (std::strchr(hero.shops_here, room)) {
        msg_you_feel("more claustrophobic than before.");
    } else if (gflags.sound && !rand_below(10)) {
        show_message_once("The dungeon acoustics noticeably change.");
    }
    // The door being picked has been replaced, so the attempt is ended instead of going on against
    // the new door.
    if (lock_repaired) {
        halt_occupation();
        clear_lockpick_state();
    }
}

// ---------------------------------------------------------------------------
// Digging and falling through the floor

namespace {

enum class keeper_voice { none, animal, speech };

keeper_voice voice_of(const monster *keeper) {
    if (keeper->asleep || !keeper->can_move) return keeper_voice::none;
    int sound = keeper->kind->sound;
    // Sounds 14 to 19 give no voice, as does a keeper who is asleep or unable to move. The bounds
    // depend on how the sounds are numbered.
    if (sound >= 1 && sound <= 13) return keeper_voice::animal;
    if (sound >= 20) return keeper_voice::speech;
    return keeper_voice::none;
}

void knight_feels_like_thief() {
    if (!hero_role_is(role_knight)) return;
    msg_you_feel("like a common thief.");
    change_alignment_record(-sign_of(hero.alignment_type));
}

// Worn or wielded things stay with the hero, but for the secondary weapon
// (unless both are used) and the quiver; so do an attached leash and the
// wand in use.
bool stays_with_hero(const object *o) {
    uint32_t kept = o->worn_mask & ~(worn_bit_secondary_weapon | worn_bit_quiver);
    if (hero.two_weapon && (o->worn_mask & worn_bit_secondary_weapon)) kept |= worn_bit_secondary_weapon;
    // Artifact bits alone do not make a thing worn, so an artifact merely carried can be taken
    // with the pack.
    if (kept & ~(worn_bit_artifact | worn_bit_invoked_artifact)) return true;
    if (o->kind == kind_leash && o->corpse_kind) return true;
    return o == current_wand;
}

void keeper_takes_pack(monster *keeper) {
    object *next = nullptr;
    for (object *o = invent; o; o = next) {
        next = o->next;
        if (stays_with_hero(o)) continue;
        // The worn slot, the inventory and the bill let go of the object before the keeper gets
        // it, so that none of them still refers to it. next was saved above because the object
        // changes lists here.
        if (o->worn_mask) clear_worn_object(o);
        remove_from_inventory(o);
        remove_from_bill_tree(o, keeper);
        add_to_minv(keeper, o);
    }
}

// Serves both the warning while the hero digs and the seizure when the hero falls. A keeper away
// from the shop does neither, though a knight still feels the guilt.
void grab_pack(bool falling) {
    if (!hero.shops_here[0]) return;
    monster *keeper = shopkeeper_of_room(static_cast<unsigned char>(hero.shops_here[0]));
    if (!keeper) return;
    keeper_voice voice = voice_of(keeper);
    if (!in_own_shop(keeper)) {
        knight_feels_like_thief();
        return;
    }
    if (!falling) {
        if (voice == keeper_voice::speech) {
            if (hero.trap_turns > 0 && hero.trap_type == hold_pit)
                msg_quoted_speech("Be careful, %s, or you might fall through the floor.", gflags.female ? "madam" : "sir");
            else
                msg_quoted_speech("%s, do not damage the floor here!", gflags.female ? "Madam" : "Sir");
        }
        knight_feels_like_thief();
        return;
    }
    const shopkeeper_ext *e = keeper_ext(keeper);
    // A hero with no bill and no debt keeps the pack, as does one more than 5 squares from the
    // keeper along either axis.
    if (std::abs(keeper->x - hero.x) > 5 || std::abs(keeper->y - hero.y) > 5 || keeper->asleep || !keeper->can_move ||
        (!e->bill_count && !e->debt))
        return;
    const char *verb = kind_has1(keeper->kind, mf1::no_hands) ? "knocks off" : "grabs";
    const char *name = shopkeeper_name(keeper);
    if (squared_distance(keeper->x, keeper->y, hero.x, hero.y) < 3) {
        show_message("%s %s your backpack!", name, verb);
    } else {
        move_monster_near_hero(keeper);
        // If the move ended short of the hero the pack is not taken; a keeper who can speak adds a
        // surcharge instead.
        if (squared_distance(keeper->x, keeper->y, hero.x, hero.y) >= 3) {
            if (voice == keeper_voice::speech) {
                show_message("%s curses you in anger and frustration!", name);
                add_surcharge(keeper);
            }
            return;
        }
        show_message("%s %s, and %s your backpack!", name, plural_of(locomotion_verb(keeper->kind, "leap")), verb);
    }
    keeper_takes_pack(keeper);
}

}  // namespace

void shopkeeper_grabs_pack() { grab_pack(true); }
void shopkeeper_dig_warning() { grab_pack(false); }

// Returns the keeper who now holds the object, or null if it was not caught and is still the
// caller's to place. The keeper must start next to the square, not on it, and the hero must be
// outside that shop.
monster *shopkeeper_catches_digger(object *o, int x, int y) {
    monster *keeper = shopkeeper_at(x, y);
    if (!keeper || !in_own_shop(keeper) || !keeper->can_move || keeper->asleep) return nullptr;
    if (hero_in_shop_of(x, y)) return nullptr;
    if (squared_distance(keeper->x, keeper->y, x, y) > 2 || (keeper->x == x && keeper->y == y)) return nullptr;
    if (move_monster_near(keeper, x, y, true)) msg_quoted_speech("Out of my way, scum!");
    if (is_in_sight(x, y)) {
        bool on_it = keeper->x == x && keeper->y == y;
        show_message("%s nimbly%s catches %s.", monster_the_name_cap(keeper), on_it ? "" : " reaches over and",
                     with_article_the(object_short_name(o)));
        if (!hero_perceives_monster(keeper)) remember_unseen_monster(x, y);
        if (active_port.pause_output) active_port.pause_output();
    }
    remove_from_bill_tree(o, keeper);
    monster_takes_object(keeper, o);
    return keeper;
}

// ---------------------------------------------------------------------------
// The Kops

namespace {

constexpr int kop_kinds[4] = {mk_keystone_kop, mk_kop_sergeant, mk_kop_lieutenant, mk_kop_kaptain};

bool every_kop_kind_gone() {
    for (int kind : kop_kinds)
        if (!kind_gone(kind)) return false;
    return true;
}

}  // namespace

// A depth of 10 and a roll of 3 give 13, 5, 2 and 1; a depth of 1 and a roll of 1 give 2, 1, 0 and
// 0.
void kop_swarm_counts(int depth, int roll, int counts[4]) {
    int c = std::abs(depth) + roll;
    counts[0] = c;
    counts[1] = c / 3 + 1;
    counts[2] = c / 6;
    counts[3] = c / 9;
}

void make_kop_swarm(int x, int y) {
    int counts[4];
    kop_swarm_counts(level_depth(hero.level), roll_die(5), counts);
    // Stopping at the first 0 skips nobody: the die makes the first two counts at least 1, and c /
    // 9 cannot exceed c / 6.
    for (int rank = 0; rank < 4 && counts[rank] > 0; ++rank) {
        int kind = kop_kinds[rank];
        if (kind_gone(kind)) continue;
        for (int n = 0; n < counts[rank]; ++n) {
            map_pos spot{};
            if (!nearest_free_spot(&spot, x, y, kind_of(kind))) continue;
            spawn_monster(kind, spot.x, spot.y, 0);
            // Each Kop's square is the starting point for the next search, across the ranks too,
            // so the swarm spreads out from the last one placed.
            x = spot.x;
            y = spot.y;
        }
    }
}

void raise_alarm(monster *keeper, bool near_shop) {
    if (gflags.sound) show_message("An alarm sounds!");
    // The guards are called before the Kops are checked, so they can respond even with every Kop
    // kind gone.
    bool watch = anger_town_guards(!gflags.sound);
    if (every_kop_kind_gone()) {
        if (!watch && gflags.verbose && gflags.sound) show_message("But no one seems to respond to it.");
        return;
    }
    if (near_shop) {
        if (gflags.verbose) msg_the("Keystone Kops appear!");
        make_kop_swarm(hero.x, hero.y);
        return;
    }
    if (gflags.verbose) msg_the("Keystone Kops are after you!");
    // An x of 0 is taken to mean no down stairs. Two swarms come, each with its own roll: one here
    // and one at the keeper.
    if (down_stairs.x) make_kop_swarm(down_stairs.x, down_stairs.y);
    else make_kop_swarm(hero.x, hero.y);
    make_kop_swarm(keeper->x, keeper->y);
}

void kops_vanish(bool quiet) {
    int kop_class = kind_of(mk_keystone_kop)->mclass;
    int seen = 0;
    for (monster *m = fmon; m; m = m->next) {
        // Monsters without hit points may still be in the list and are passed over. m->next is
        // read after the removal, so remove_monster_no_corpse has to leave m linked.
        if (m->hit_points <= 0 || m->kind->mclass != kop_class) continue;
        if (hero_perceives_monster(m)) ++seen;
        remove_monster_no_corpse(m);
    }
    if (!quiet && seen) msg_the("Kop%s (disappointed) vanish%s into thin air.", seen > 1 ? "s" : "", seen > 1 ? "" : "es");
}
