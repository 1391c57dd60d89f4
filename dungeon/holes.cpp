// Holes and pits: what a finished dig down makes of the square. A pit, a
// hole that the hero, monsters and objects fall through to the level below,
// liquid flowing in from the neighbouring squares, a wrecked drawbridge, a
// broken sink or dried fountain, a boulder filling the hole, or a grave
// dug up.

#include <cstdio>

#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/drawbridge.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/shops.h"
#include "monsters/worms.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "storage/game_end.h"

namespace {

// The terrain is tested first because these flag bits speak of what lies under the bridge only on
// a raised bridge's square.
bool raised_bridge_over(const map_cell &c, uint8_t under) {
    return c.terrain == terrain_drawbridge_up && (c.flags & drawbridge_under_mask) == under;
}

// A negative dungeon number marks a landmark that does not exist in this game and matches no
// level.
bool on_level(level_id id) { return id.dungeon >= 0 && hero.level == id; }

// A hero who will not fall into what is dug underfoot.
bool hero_stays_up() {
    return hero_levitating() || hero_floating_form() || hero.properties[prop_flying].extrinsic ||
           kind_has1(hero_form(), mf1::flies) || steed_flies();
}

// The liquid pours into the hole at the hero's square.
bool liquid_flows_in(int x, int y) {
    // A pit the hero stood in is gone: the hero is no longer held in it.
    destroy_floor_trap(trap_at_spot(x, y));
    // The liquid reaches what was buried here, so it is brought up before the hero goes in.
    unbury_objects_at(x, y);
    int terrain = level_cell(x, y).terrain;
    bool lava = terrain == terrain_lava ||
                (terrain == terrain_drawbridge_up &&
                 (level_cell(x, y).flags & drawbridge_under_mask) == drawbridge_under_lava);
    update_square(x, y);
    // Told before the hero's own fall, and also when he hovers above. The result is true in each
    // case, for the dig is finished.
    show_message("As you dig, the hole fills with %s!", lava ? "lava" : "water");
    if (hero_stays_up()) return true;
    if (lava) hero_in_lava();
    else if (!has_property(prop_water_walking) || on_level(dungeon_landmarks.water)) fall_into_water();
    return true;
}

// Whether a monster at the hole's square cannot fall through it.
bool monster_stays_over_hole(monster *m) {
    if (kind_has1(m->kind, mf1::flies) || m->kind->mclass == mclass_eye) return true;
    if (m->kind == kind_of(mk_wumpus)) return true;
    if (m->kind == kind_of(mk_long_worm) && worm_tail_length(m) > 5) return true;
    if (m->kind->size >= size_huge) return true;
    // Letting the monster fall would tear it away from the hero it holds.
    if (hero.holder == m) return true;
    return !leash_allows_teleport(m, false);
}

}  // namespace

// Decides what flows into a hole from the squares around it, the square itself included. The more
// liquid there is, the likelier the flow, and terrain_room means that the hole stays dry.
int fill_terrain_for_hole(int x, int y) {
    int pools = 0, moats = 0, lava = 0;
    for (int i = x - 1; i <= x + 1; ++i)
        for (int j = y - 1; j <= y + 1; ++j) {
            if (i < 1 || i >= map_columns || j < 0 || j >= map_rows) continue;
            const map_cell &c = level_cell(i, j);
            if (c.terrain == terrain_pool) ++pools;
            else if (c.terrain == terrain_moat || raised_bridge_over(c, drawbridge_under_moat)) ++moats;
            else if (c.terrain == terrain_lava || raised_bridge_over(c, drawbridge_under_lava)) ++lava;
        }
    // Whole division: fewer than three pool squares count as none, and eight count as 2.
    pools /= 3;
    // Lava must outnumber the rest and then comes in with a chance of lava / (lava + 1): three
    // lava squares beside one of moat give 3 in 4. A failed roll passes on to moat, then to pool,
    // under the same kind of odds.
    if (lava > moats + pools && rand_below(lava + 1)) return terrain_lava;
    if (moats > 0 && rand_below(moats + 1)) return terrain_moat;
    if (pools > 0 && rand_below(pools + 1)) return terrain_pool;
    return terrain_room;
}

// Finishes a dig at the hero's square and returns false when nothing came of it. The special
// squares are settled one after another, and only what passes them all becomes liquid, a pit or a
// hole. The order matters: a bridge, a boulder or a grave must be caught before the general case
// would dig through it.
bool dig_hole_here(bool pit_only) {
    int x = hero.x, y = hero.y;
    map_cell &c = level_cell(x, y);
    level_trap *trap = trap_at_spot(x, y);
    // The comparison leans on the order of the terrain constants, those below terrain_pool being
    // the solid kinds.
    bool undiggable_rock = c.terrain < terrain_pool && c.terrain != terrain_sdoor && (c.flags & wall_nondiggable);
    // Where the level forbids digging down, a square that has a trap already is refused, but bare
    // floor still gets a pit from the last call below.
    if ((trap && (trap->kind == trap_magic_portal || !dig_down_allowed(hero.level))) || undiggable_rock) {
        msg_the("%s here is too hard to dig in.", surface_word(x, y));
        return false;
    }
    if (is_water_square(x, y) || is_lava_square(x, y)) {
        msg_the("%s sloshes furiously for a moment, then subsides.", is_lava_square(x, y) ? "lava" : "water");
        wake_monsters_near_hero();
        return false;
    }
    // The portcullis square: the wall of a raised bridge or the empty
    // doorway of a lowered one.
    if (c.terrain == terrain_drawbridge_down || bridge_span_direction(x, y) >= 0) {
        if (pit_only) {
            msg_the("drawbridge seems too hard to dig through.");
            return false;
        }
        // Copies, because locate_drawbridge moves them to the bridge itself.
        int bx = x, by = y;
        if (locate_drawbridge(&bx, &by)) wreck_drawbridge(bx, by);
        return true;
    }
    // The boulder uses up the dig: no new hole is made, and the boulder is gone in both cases.
    if (object *boulder = object_of_kind_at(kind_boulder, x, y)) {
        if (trap && is_pit_kind(trap->kind) && rand_below(2)) {
            msg_the("boulder settles into the pit.");
            // Whatever kind of pit it was, it is now a plain one.
            trap->kind = trap_pit;
        } else {
            show_message("KADOOM! The boulder falls in!");
            if (trap) destroy_floor_trap(trap);
        }
        // Taken out of its pile before it is freed, or the pile would keep a pointer to it.
        obj_extract_self(boulder);
        dealloc_obj(boulder);
        update_square(x, y);
        return true;
    }
    if (c.terrain == terrain_grave) {
        // The pit comes first, while the square is still a grave, as its message names the
        // terrain. dig_up_grave then turns the square into floor.
        digactualhole(x, y, &hero_monster, trap_pit);
        dig_up_grave();
        return true;
    }
    if (c.terrain == terrain_drawbridge_up) {
        int fill = fill_terrain_for_hole(x, y);
        if (fill == terrain_room) {
            msg_the("%s here is too hard to dig in.", surface_word(x, y));
            return false;
        }
        // The square remains a raised bridge and only what lies beneath it changes. There is no
        // bit for a pool here, so a pool is recorded as moat.
        c.flags = static_cast<uint8_t>((c.flags & ~drawbridge_under_mask) |
                                       (fill == terrain_lava ? drawbridge_under_lava : drawbridge_under_moat));
        return liquid_flows_in(x, y);
    }
    if (c.terrain == terrain_throne) {
        msg_the("throne is too hard to break apart.");
        return false;
    }
    if (c.terrain == terrain_altar) {
        msg_the("altar is too hard to break apart.");
        return false;
    }
    int fill = fill_terrain_for_hole(x, y);
    if (fill != terrain_room) {
        c.terrain = static_cast<int8_t>(fill);
        // Only the light bits outlast the change, since the others belong to the old terrain.
        c.flags &= static_cast<uint8_t>(cell_lit | cell_waslit);
        return liquid_flows_in(x, y);
    }
    digactualhole(x, y, &hero_monster, pit_only || !dig_down_allowed(hero.level) ? trap_pit : trap_hole);
    return true;
}

// Makes the pit or hole and deals with whoever and whatever is on the square. The digger is
// &hero_monster for the hero, a monster, or null when no one dug. Fountains, sinks and drawbridges
// take the dig upon themselves and no trap is made.
void digactualhole(int x, int y, monster *digger, int kind) {
    monster *m = unburied_monster_at(x, y);
    bool by_hero = digger == &hero_monster;
    bool by_object = !digger;
    bool at_hero = x == hero.x && y == hero.y;
    bool stays_up = hero_stays_up();
    bool seen = is_could_see(x, y) && !hero_blind();
    // The floor that held his feet is dug away.
    if (at_hero && hero.trap_turns && hero.trap_type == hold_stuck_in_floor) hero.trap_turns = 0;
    map_cell &c = level_cell(x, y);

    if (c.terrain == terrain_fountain) {
        fountain_gush(false);
        c.flags |= fountain_warned;
        maybe_dry_fountain(x, y, true);
        return;
    }
    if (c.terrain == terrain_sink) {
        break_sink(x, y);
        return;
    }
    if (c.terrain == terrain_drawbridge_down || bridge_span_direction(x, y) >= 0) {
        int bx = x, by = y;
        if (locate_drawbridge(&bx, &by)) wreck_drawbridge(bx, by);
        return;
    }
    // Where the level lets nothing through, the wish for a hole is reported and a pit is made
    // instead.
    if (kind != trap_pit && !dig_down_allowed(hero.level)) {
        impossible("digactualhole: can't dig %s on this level.", trap_name(kind));
        kind = trap_pit;
    }
    // Read while the terrain is still untouched; making the trap may alter it.
    const char *surface = c.terrain == terrain_grave ? "grave" : surface_word(x, y);
    bool shop_door = c.terrain == terrain_door && *rooms_at_square(x, y, room_shop_base);
    // Making the trap may bring up buried things. A new head of the pile shows that it did, and
    // the hero is then offered them.
    object *first_before = object_piles[x][y];
    level_trap *trap = create_trap_at(x, y, kind);
    if (!trap) return;
    if (by_hero || seen) trap->seen = true;
    trap->made_by_hero = by_hero;
    update_square(x, y);
    bool pile_changed = object_piles[x][y] != first_before;

    if (kind == trap_pit) {
        if (by_hero) {
            msg_you("dig a pit in the %s.", surface);
            if (shop_door) demand_damage_payment("ruin", true);
        } else if (!by_object && hero_sees_monster(digger)) {
            show_message("%s digs a pit in the %s.", monster_the_name_cap(digger), surface);
        } else if (seen && gflags.verbose) {
            show_message("A pit appears in the %s.", surface);
        }
        if (at_hero) {
            if (stays_up) {
                // He hovers above the pit, so no hold is left on him.
                hero.trap_turns = 0;
            } else if (!has_property(prop_passes_walls)) {
                // Held for 2 to 5 turns. A hero who passes through walls is not held, and his
                // trap_turns is left as it was.
                hero.trap_turns = rand_below(4) + 2;
                hero.trap_type = hold_pit;
                vision_recalc_pending = 1;
            }
            if (pile_changed) pick_up_objects(1);
        } else if (m) {
            if (kind_has1(m->kind, mf1::flies) || m->kind->mclass == mclass_eye) {
                if (hero_sees_monster(m))
                    show_message("%s %s over the pit.", monster_the_name_cap(m),
                                 kind_has1(m->kind, mf1::flies) ? "flies" : "floats");
            } else if (m != digger) {
                mintrap(m);
            }
        }
        return;
    }

    if (by_hero) msg_you("dig a hole through the %s.", surface);
    else if (!by_object && hero_sees_monster(digger))
        show_message("%s digs a hole through the %s.", monster_the_name_cap(digger), surface);
    else if (seen && gflags.verbose) show_message("A hole appears in the %s.", surface);

    if (at_hero) {
        bool held = hero.holder || (hero.trap_turns && hero.trap_type != hold_stuck_in_floor);
        bool falls = !held && !stays_up;
        // The pets are asked only if he would really fall, as the message would make no sense
        // otherwise.
        if (falls && !leashed_pets_keep_up()) {
            msg_you("are jerked back by your pet!");
            falls = false;
        }
        // The hero stays, but the objects do not: they go down, and he is offered what is left.
        if (!falls) {
            if (object_piles[x][y]) {
                drop_objects_below(nullptr, x, y, 0);
                pile_changed = true;
            }
            if (pile_changed) pick_up_objects(1);
            if (shop_door && by_hero) demand_damage_payment("ruin", true);
            return;
        }
        // Settled before the level change, while the shopkeeper is still at hand. He takes the
        // pack of a hero who dug the hole himself and otherwise asks for payment.
        if (hero_in_shop_of(x, y)) {
            if (by_hero) shopkeeper_grabs_pack();
            else demand_damage_payment("dig into", true);
        }
        msg_you("fall through...");
        level_id destination = {hero.level.dungeon, static_cast<int8_t>(hero.level.level + 1)};
        schedule_level_change(destination, false, true, 0, nullptr, nullptr);
        return;
    }

    if (shop_door && by_hero) demand_damage_payment("ruin", true);
    if (object_piles[x][y]) drop_objects_below(nullptr, x, y, 0);
    // The objects have gone down already, even where the monster stays.
    if (!m || monster_stays_over_hole(m)) return;
    level_id destination;
    // Below the castle there is no further level of its own dungeon, so the fall leads to level 1
    // of the valley's.
    if (on_level(dungeon_landmarks.castle)) {
        destination = {dungeon_landmarks.valley.dungeon, 1};
    } else {
        // With a dungeon number outside the table, the present level counts as the last one, and
        // the monster stays.
        int count = hero.level.dungeon >= 0 && hero.level.dungeon < dungeon_table_size
                        ? dungeons[hero.level.dungeon].level_count
                        : hero.level.level;
        if (hero.level.level >= count) {
            if (hero_sees_monster(m)) show_message("%s avoids the trap.", monster_the_name_cap(m));
            return;
        }
        destination = {hero.level.dungeon, static_cast<int8_t>(hero.level.level + 1)};
    }
    // A peaceful keeper is angered before he is sent off, while he is still on the level of his
    // shop.
    if (m->shopkeeper && m->peaceful) anger_monster(m);
    send_monster_to_level(m, ledger_number(destination), monster_arrives_random, nullptr);
}

void dig_up_grave() {
    int x = hero.x, y = hero.y;
    record_exercise(attr_wis, false);
    // The change is against the sign of the alignment: for an archeologist it is -3 with a type
    // above zero, 3 with one below, and 0 for type zero.
    int sign = hero.alignment_type > 0 ? 1 : hero.alignment_type < 0 ? -1 : 0;
    if (hero_role_is(role_archeologist)) {
        change_alignment_record(-3 * sign);
        msg_you_feel("like a despicable grave-robber!");
    } else if (hero_role_is(role_samurai)) {
        change_alignment_record(-sign);
        msg_you("disturb the honorable dead!");
    } else if (hero.alignment_type > 0 && hero.alignment_record >= -9) {
        change_alignment_record(-1);
        msg_you("have violated the sanctity of this grave!");
    }
    // Two in five give a corpse, one in five a zombie, one in five a mummy, and one in five
    // nothing.
    switch (rand_below(5)) {
        case 0:
        case 1: {
            msg_you("unearth a corpse.");
            if (object *corpse = make_corpse_or_statue(kind_corpse, nullptr, mk_human, x, y, true)) {
                corpse->age -= 100;
                name_from_score_file(corpse);
            }
            break;
        }
        case 2:
            if (!hero_blind())
                show_message(hero_hallucinating() ? "Dude!  The living dead!" : "The grave's owner is very upset!");
            // If no kind can be chosen, the message stands but nothing rises.
            if (const monster_kind *k = mkclass(mclass_zombie, 0)) spawn_monster(monsndx(k), x, y, 0);
            break;
        case 3:
            if (!hero_blind()) show_message(hero_hallucinating() ? "I want my mummy!" : "You've disturbed a tomb!");
            if (const monster_kind *k = mkclass(mclass_mummy, 0)) spawn_monster(monsndx(k), x, y, 0);
            break;
        default: msg_the("grave seems unused.  Strange...."); break;
    }
    // Done last, after the find: the grave becomes floor, keeps its light, and loses the engraving
    // that belonged to the stone. A pit made here beforehand is not touched.
    level_cell(x, y).terrain = terrain_room;
    level_cell(x, y).flags &= static_cast<uint8_t>(cell_lit | cell_waslit);
    delete_engraving_at(x, y);
    update_square(x, y);
}

// Tells how long the present dig in a shop will still take, or -1 when the hero is not digging or
// not in a shop. It reckons 20 points of effort a turn towards 250, rounded down: at 100 it gives
// 7, at 240 it gives 0.
int turns_until_hole() {
    if (current_occupation != dig_turn || !hero_in_shop_of(hero.x, hero.y)) return -1;
    return (250 - dig_context.effort) / 20;
}
