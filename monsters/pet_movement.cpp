// The pet's move: what it eats, fetches and drops, where it heads (the
// hero, its trail, the visible square nearest the hero, an object it wants),
// the square it picks among its neighbours, the fights it takes on, and the
// leash that keeps it near. Minions move by the same rules without the pet
// extension (no eating, carrying, training or hunger).

#include <cstdint>

#include "combat/combat.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/roles.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/options.h"
#include "core/random.h"
#include "core/regions.h"
#include "core/text_utils.h"
#include "core/trail.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_transfers.h"
#include "monsters/monster_turn.h"
#include "monsters/pets.h"
#include "monsters/temple_priests.h"
#include "magic/magic.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"

namespace {

// The goal shared by the goal choice and the step: its type on the food
// scale (0..3 food, 4 fetch or the hero, 6 nothing) and its square. Scratch
// of one pet's move.
int goal_type = food_uninteresting;
// pet_choose_goal writes the goal and pet_step reads it when it compares squares, so the values
// hold just until the next pet's choice.
int goal_x = 0, goal_y = 0;

// The field holds the clock time at which hunger begins. Callers make sure that the pet extension
// exists before asking.
bool hungry(const monster *m) { return pet_field(m, pet_hunger_time) <= world_clock; }

// Checks for the extension itself, so it may be asked of a minion too.
bool starving_pet(const monster *m) { return has_pet_extension(m) && pet_field(m, pet_starvation_penalty) != 0; }

bool skill_is_pick(const object *o) { return is_pick(o); }

bool carries_key(const monster *m) {
    for (const object *o = m->minvent; o; o = o->next)
        if (o->kind == kind_skeleton_key) return true;
    return false;
}

bool has_goods(monster *m) { return pet_droppable_object(m) != nullptr; }

// A treat in the hero's pack draws a pet closer that would otherwise wander.
bool hero_carries_treat(const monster *m) {
    for (const object *o = invent; o; o = o->next)
        if (pet_food_quality(m, o) == food_treat) return true;
    return false;
}

// The visible square nearest to the hero, for a pet that lost sight of it.
struct nearest_search {
    // best is the squared distance from (x, y) to the hero, and the callback lowers it as it finds
    // nearer squares.
    int x, y, best;
};
void nearer_to_hero_callback(int x, int y, void *arg) {
    nearest_search *s = static_cast<nearest_search *>(arg);
    int d = squared_distance(x, y, hero.x, hero.y);
    // The strict comparison keeps the first of several equally near squares.
    if (d < s->best) {
        s->best = d;
        s->x = x;
        s->y = y;
    }
}

// Stone, walls, trees and secret doors and corridors: water, lava and iron
// bars are not rock.
bool rock_like(int x, int y) { return is_solid_type(level_cell(x, y).terrain); }

// Solid terrain whose nondiggable flag is not set.
bool diggable(int x, int y) { return rock_like(x, y) && !(level_cell(x, y).flags & wall_nondiggable); }

}  // namespace

// Looks through the whole pile, not just the top object, because one cursed object makes a pet
// shun the square.
bool cursed_object_at(int x, int y) {
    for (const object *o = object_piles[x][y]; o; o = o->nexthere)
        if (o->cursed) return true;
    return false;
}

// Judges squares with objects that the pet may want, and the steps towards them. The squares of
// the actual move come from candidate_squares instead.
bool pet_may_enter(const monster *m, int x, int y) {
    if (is_water_square(x, y) && !kind_has1(m->kind, mf1::swims)) return false;
    if (is_lava_square(x, y) && !monster_is_kind(m, mk_fire_elemental) && !monster_is_kind(m, mk_salamander)) return false;
    if (boulder_at(x, y) && !kind_has2(m->kind, mf2::throws_boulders)) return false;
    return true;
}

// Recursive search in which each step must bring the pet strictly closer in squared distance, so
// it ends without remembering visited squares. The price is that detours do not count: from (5,5)
// to (8,5), distance 9, the step to (6,4) is tried with 5, but (5,4) with 10 is not.
bool pet_can_reach(const monster *m, int fx, int fy, int tx, int ty) {
    if (fx == tx && fy == ty) return true;
    if (!on_playable_map(fx, fy)) return false;
    int d = squared_distance(fx, fy, tx, ty);
    for (int x = fx - 1; x <= fx + 1; ++x)
        for (int y = fy - 1; y <= fy + 1; ++y) {
            if (!on_playable_map(x, y) || squared_distance(x, y, tx, ty) >= d) continue;
            // Rock is passable for kinds that go through walls, and for tunnellers where it can be
            // dug.
            bool open = !rock_like(x, y) || kind_has1(m->kind, mf1::passes_walls) ||
                        (diggable(x, y) && kind_has1(m->kind, mf1::tunnels));
            // A shut door blocks the search for every kind, even one that could open it.
            if (!open || door_is_shut(x, y) || !pet_may_enter(m, x, y)) continue;
            if (pet_can_reach(m, x, y, tx, ty)) return true;
        }
    return false;
}

// Finds the first object the pet can give up, or null. Worn and wielded things stay. A tunneller
// that needs a pick keeps one, and pets that are neither animal nor mindless keep one uncursed
// unicorn horn; each flag is cleared once used, so of two spare picks the second is returned.
object *pet_droppable_object(monster *m) {
    const monster_kind *k = m->kind;
    bool keeps_nothing = kind_has1(k, mf1::animal) || kind_has1(k, mf1::mindless);
    bool keeps_pick = !keeps_nothing && kind_has1(k, mf1::tunnels) && kind_has1(k, mf1::needs_pick);
    bool keeps_horn = !keeps_nothing;
    bool shielded = m->worn_mask & worn_bit_shield;
    for (object *o = m->minvent; o; o = o->next) {
        // A mattock takes both hands, so it is not the pick to keep while a shield is worn.
        if (keeps_pick && (o->object_class == weapon_class || o->object_class == tool_class) && skill_is_pick(o) &&
            (o->kind != kind_dwarvish_mattock || !shielded)) {
            keeps_pick = false;
            continue;
        }
        if (keeps_horn && o->kind == kind_unicorn_horn && !o->cursed) {
            keeps_horn = false;
            continue;
        }
        if (!o->worn_mask && o != m->wielded) return o;
    }
    return nullptr;
}

namespace {

// Before the move: dropping what it carries, or eating or picking up what
// lies under it. 1 it ate, 2 it died.
int pet_inventory_step(monster *pet, int udist) {
    if (pet->asleep || !pet->can_move) return 0;
    int training = pet_field(pet, pet_training);
    // A pet that carries something either drops it or does nothing here; it does not eat or pick
    // up in the same call.
    if (pet_droppable_object(pet) || pet->gold > 0) {
        // Makes drops likely near the hero. With training 10 and udist 1, the pet holds on in 1/2
        // x 9/10 = 45% of the calls; at udist 99 it is about 89%.
        if (rand_below(udist + 1) && training > 0 && rand_below(training)) return 0;
        if (rand_below(10) < training) {
            monster_drops_all(pet, pet->invisible, true);
            // Each drop wears the training down by one, but not below 1.
            if (training > 1) set_pet_field(pet, pet_training, training - 1);
            set_pet_field(pet, pet_drop_distance, udist);
            set_pet_field(pet, pet_drop_time, static_cast<int32_t>(world_clock));
        }
        return 0;
    }
    object *o = object_piles[pet->x][pet->y];
    if (!o || o->object_class == ball_class || o->object_class == chain_class || o->object_class == rock_class)
        return 0;
    int q = pet_food_quality(pet, o);
    // Lower quality values are better food. Merely acceptable food is eaten here just by a
    // starving pet, while the step below accepts it from a hungry one.
    if ((q <= food_carrion || (q == food_acceptable && starving_pet(pet))) && pet_may_enter(pet, o->x, o->y))
        return pet_eats(pet, o, pet->x, pet->y, false);
    if (monster_can_carry(pet, o) && !o->cursed && pet_may_enter(pet, o->x, o->y)) {
        // With training 10 the first roll passes 13 times in 20. Next to the hero at udist 1 the
        // second part rests on a 1 in 10 roll, so the pet seldom picks up things at the hero's
        // feet. The guards keep the argument of rand_below at 1 or more.
        if (rand_below(20) < training + 3 && (rand_below(udist > 0 ? udist : 1) || !rand_below(training > 0 ? training : 1))) {
            if (is_in_sight(pet->x, pet->y) && gflags.verbose)
                show_message("%s picks up %s.", monster_the_name_cap(pet), name_from_afar(o, object_full_name));
            // The object has to leave the floor before the pet takes it, and the square is redrawn
            // in between. It is not used afterwards, as the pet now owns it.
            obj_extract_self(o);
            update_square(pet->x, pet->y);
            monster_takes_object(pet, o);
            if (has_attack_type(pet->kind, attack_weapon) && pet->weapon_check == weapon_check_any) {
                pet->weapon_check = weapon_check_hand;
                monster_wields_chosen(pet);
            }
            mon_wear_armor(pet, false);
        }
    }
    return 0;
}

// The goal and whether to approach it: 1 approach, 0 neither, -1 away, -2
// stay where it is.
int pet_choose_goal(monster *pet, bool extension, int after, int udist, bool called) {
    // A steed goes where its rider goes, so it gets no goal of its own.
    if (pet == hero.steed) return -2;
    bool seen = is_could_see(pet->x, pet->y);
    bool goods = extension && has_goods(pet);
    // Minions and leashed pets head for the hero and do not look at objects.
    if (!extension || pet->leashed) {
        goal_type = food_plaything;
        goal_x = hero.x;
        goal_y = hero.y;
    } else {
        goal_type = food_uninteresting;
        goal_x = goal_y = 0;
        // The search covers five squares each way, cut off at the map's edges; this also keeps the
        // recursion of pet_can_reach short.
        int lx = std::max(1, pet->x - 5), hx = std::min(map_columns - 1, pet->x + 5);
        int ly = std::max(0, pet->y - 5), hy = std::min(map_rows - 1, pet->y + 5);
        int training = pet_field(pet, pet_training);
        for (object *o = fobj; o; o = o->next) {
            if (o->x < lx || o->x > hx || o->y < ly || o->y > hy) continue;
            int q = pet_food_quality(pet, o);
            if (q > goal_type || q == food_uninteresting) continue;
            // Squares with a cursed object are passed over, unless a starving pet finds food
            // there.
            if (cursed_object_at(o->x, o->y) && !(starving_pet(pet) && q < food_people)) continue;
            // The costly path search comes last, after the cheap tests have thrown out most
            // candidates.
            if (!pet_may_enter(pet, o->x, o->y) || !pet_can_reach(pet, pet->x, pet->y, o->x, o->y)) continue;
            if (q < food_people) {
                // Better food wins at once, and equal food wins when it is nearer. The old goal's
                // square is compared only for equal quality, so the initial (0,0) does not matter.
                if (q < goal_type ||
                    squared_distance(pet->x, pet->y, o->x, o->y) < squared_distance(pet->x, pet->y, goal_x, goal_y)) {
                    goal_type = q;
                    goal_x = o->x;
                    goal_y = o->y;
                }
            } else if (goal_type == food_uninteresting && seen && !goods &&
                       (!(level_cell(pet->x, pet->y).flags & cell_lit) || (level_cell(hero.x, hero.y).flags & cell_lit))) {
                // The chance is training in 8 for each object, so from 8 upwards the roll does not
                // fail.
                if ((q == food_people || sight_line_clear(pet->x, pet->y, o->x, o->y)) && rand_below(8) < training &&
                    monster_can_carry(pet, o)) {
                    goal_type = food_plaything;
                    goal_x = o->x;
                    goal_y = o->y;
                }
            }
        }
    }
    int approach = 0;
    // A treat or a thing to fetch attracts a pet at any time, other food only when it is hungry.
    // Without such a goal the pet turns to the hero.
    if (goal_type == food_treat || goal_type == food_plaything ||
        (goal_type <= food_people && extension && hungry(pet))) {
        approach = 1;
    } else {
        goal_x = hero.x;
        goal_y = hero.y;
        // A squared distance of 4 is two straight squares: a pet this close keeps its place when
        // after is set.
        if (after && udist <= 4) return -2;
        // From three squares away the pet follows. Nearer than that it backs off if fleeing and
        // otherwise has no preference, unless a test below makes it come.
        approach = udist >= 9 ? 1 : pet->fleeing ? -1 : 0;
        if (udist > 1 &&
            (level_cell(hero.x, hero.y).terrain < terrain_room || !rand_below(4) || called ||
             (goods && rand_below(std::max(1, static_cast<int>(pet_field(pet, pet_training)))))))
            approach = 1;
        if (approach == 0 && hero_carries_treat(pet)) approach = 1;
    }
    // With no approach, pet_step treats all squares as equally good, so a confused pet wanders.
    if (pet->confused) approach = 0;
    // Out of the hero's sight the pet must not simply know where the hero is. It tries the hero's
    // trail, then a square remembered from an earlier call, then the visible square nearest to the
    // hero.
    if (goal_x == hero.x && goal_y == hero.y && !seen) {
        int tx = 0, ty = 0;
        if (trail_point_near(pet->x, pet->y, &tx, &ty)) {
            goal_x = tx;
            goal_y = ty;
            // An x of 0 marks that no square is remembered, whatever y holds.
            if (extension) set_pet_goal(pet, 0, pet_goal_y(pet));
        } else if (extension && pet_goal_x(pet) > 0 && (pet_goal_x(pet) != pet->x || pet_goal_y(pet) != pet->y)) {
            goal_x = pet_goal_x(pet);
            goal_y = pet_goal_y(pet);
            // The remembered square is cleared as it is used, so it guides the pet for one call.
            set_pet_goal(pet, 0, pet_goal_y(pet));
        } else {
            // 82 stands for nothing found, and 6724 is 82 squared, the distance that a visible
            // square has to beat.
            nearest_search s{82, 82, 6724};
            do_clear_area(pet->x, pet->y, 9, nearer_to_hero_callback, &s);
            // With nothing better than its own square, the pet falls back on the hero's real
            // position.
            if (s.x == 82 || (s.x == pet->x && s.y == pet->y)) {
                goal_x = hero.x;
                goal_y = hero.y;
            } else {
                goal_x = s.x;
                goal_y = s.y;
                if (extension) set_pet_goal(pet, s.x, s.y);
            }
        }
    } else if (extension) {
        set_pet_goal(pet, 0, pet_goal_y(pet));
    }
    return approach;
}

// Whether the pet takes on the monster on the square; -1 when it skips it.
bool declines_fight(monster *pet, monster *other) {
    // A pet of level 3 takes on level 4 but not level 5.
    if (other->level >= pet->level + 2) return true;
    // The eye paralyses an attacker by its gaze, which needs both to see. Nine times in ten the
    // pet leaves it alone.
    if (monster_is_kind(other, mk_floating_eye) && rand_below(10) && pet->can_see && !kind_has1(pet->kind, mf1::no_eyes) &&
        other->can_see && (kind_has1(pet->kind, mf1::sees_invisible) || !other->invisible))
        return true;
    if (monster_is_kind(other, mk_gelatinous_cube) && rand_below(10)) return true;
    // Refuses a fight in which the other's passive damage alone could kill the pet.
    if (max_passive_damage(other, pet) >= pet->hit_points) return true;
    // A pet below a quarter of its hit points, such as 5 of 21, leaves peaceful monsters alone,
    // and any pet spares peaceful leaders and guardians. Conflict lifts both rules.
    if ((pet->hit_points * 4 < pet->max_hit_points || other->kind->sound == sound_leader ||
         other->kind->sound == sound_guardian) &&
        other->peaceful && !has_property(prop_conflict))
        return true;
    if (is_petrifying_kind(other->kind) && !(pet->resistances & mres::stoning))
        return true;
    return false;
}

// The leashed pet lagging behind is pulled next to the hero.
int leash_pull(monster *pet) {
    // Up to two straight squares the leash is slack. Every path returns 1, which pet_step hands on
    // as its own result.
    if (!pet->leashed || squared_distance(pet->x, pet->y, hero.x, hero.y) <= 4) return 1;
    int dx = sign_of(pet->x - hero.x), dy = sign_of(pet->y - hero.y);
    // The eight directions in circular order, so neighbours in the table are neighbours around the
    // hero and the tries below fan out from the pet's side. For a pet at (5,0) from the hero they
    // are (1,0), (1,1), (1,-1), (0,1) and (0,-1).
    static const int order[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    int start = 0;
    for (int i = 0; i < 8; ++i)
        if (order[i][0] == dx && order[i][1] == dy) start = i;
    static const int tries[5] = {0, 1, -1, 2, -2};
    for (int t : tries) {
        // Adding 8 keeps the index from going negative: start 0 with t -2 gives 6.
        const int *d = order[(start + t + 8) % 8];
        int x = hero.x + d[0], y = hero.y + d[1];
        if (!spot_is_valid_for(x, y, pet, 0)) continue;
        // A region that refuses the pet ends the pull; the other squares are not tried.
        if (!monster_crosses_regions(pet, x, y)) return 1;
        int ox = pet->x, oy = pet->y;
        remove_monster_at(ox, oy);
        put_monster_at(pet, x, y);
        update_square(ox, oy);
        update_square(x, y);
        guess_hero_position(pet);
        return 1;
    }
    return 1;
}

}  // namespace

// Runs one move: hunger, then the inventory, then the goal, then the best of the neighbouring
// squares, which may turn into a fight, a meal or an attack on the hero. The order matters,
// because hunger, meals and fights can kill the pet, and after step_died the caller must not use
// it.
int pet_step(monster *pet, int after) {
    bool extension = has_pet_extension(pet) && !pet->minion;
    if (extension && pet_hunger_check(pet)) return step_died;
    int udist = squared_distance(pet->x, pet->y, hero.x, hero.y);
    if (pet == hero.steed) {
        if (has_property(prop_conflict) && !monster_resists_damage(pet, ring_class, 0, false)) {
            dismount_hero(dismount_thrown);
            return step_moved;
        }
        // Keeps a steed that stays under control from being caught by the check for distance 0, so
        // it can still eat or drop things before pet_choose_goal leaves it in place.
        udist = 1;
    } else if (udist == 0) {
        return step_stayed;
    }
    bool called = false;
    if (extension) {
        int ate = pet_inventory_step(pet, udist);
        if (ate == 2) return step_died;
        if (ate == 1) return leash_pull(pet);
        // The hero's call works for less than five clock units and stops the pet from choosing
        // squares that lead away.
        called = world_clock - pet_field(pet, pet_call_time) < 5;
    }
    int approach = pet_choose_goal(pet, extension, after, udist, called);
    if (approach == -2) return step_stayed;

    // Asks for squares with monsters, traps and scary things as well; their flags come back in
    // info, and the loop below decides about them.
    uint32_t permissions = allow::sanctuary | allow::scary | allow::monster | allow::traps;
    const monster_kind *k = pet->kind;
    if (kind_has1(k, mf1::passes_walls)) permissions |= allow::walls | allow::boulders;
    if (squeezes_through_bars(k)) permissions |= allow::bars;
    if (kind_has2(k, mf2::throws_boulders)) permissions |= allow::boulders;
    if (has_property(prop_conflict) && !monster_resists_damage(pet, ring_class, 0, false)) {
        permissions |= allow::hero_square;
        // A minion under conflict leaves for good, and up to four angels take its place near the
        // hero where a free spot is found. The move ends as step_died because the pet is gone.
        if (pet->minion) {
            if (hero_perceives_monster(pet)) {
                show_message("%s rebukes you, saying:", monster_the_name_cap(pet));
                msg_quoted_speech("Since you desire conflict, have some more!");
            }
            remove_monster_no_corpse(pet);
            for (int n = roll_die(4); n > 0; --n) {
                map_pos spot;
                if (nearest_free_spot(&spot, hero.x, hero.y, kind_of(mk_angel)))
                    create_roaming_minion(mk_angel, hero.alignment_type, spot.x, spot.y, 0);
            }
            return step_died;
        }
    } else if (!pet->confused && hero.holder == pet && !holds_on_to_target(hero_form())) {
        release_held_hero(pet);
        msg_you("get released!");
    }
    if (!kind_has1(k, mf1::no_hands) && k->size > size_tiny) {
        permissions |= allow::open_doors;
        if (carries_key(pet)) permissions |= allow::unlock_doors;
    }
    if (kind_has2(k, mf2::giant)) permissions |= allow::break_doors;
    if (kind_has1(k, mf1::tunnels)) permissions |= allow::dig;
    candidate_square squares[max_candidates];
    uint32_t info[max_candidates];
    // squares and info run in parallel: entry i of info holds the flags of entry i of squares.
    int count = candidate_squares(pet, squares, info, permissions);

    // Counts the squares free of cursed objects that are empty or may be attacked. It sets how
    // reluctant the pet is and how strongly it avoids its own track.
    int uncursed = 0;
    for (int i = 0; i < count; ++i) {
        int x = squares[i].x, y = squares[i].y;
        if (cursed_object_at(x, y)) continue;
        if (!unburied_monster_at(x, y) || (info[i] & allow::monster)) ++uncursed;
    }

    int best_x = pet->x, best_y = pet->y;
    // Starts from the pet's present square, so with approach 1 a square counts as nearer only if
    // it improves on staying.
    int best = squared_distance(pet->x, pet->y, goal_x, goal_y);
    bool chosen = false, eat_there = false, reluctant_choice = false;
    int chosen_info = 0, ties = 0;
    object *meal = nullptr;
    for (int i = 0; i < count; ++i) {
        int x = squares[i].x, y = squares[i].y;
        if (pet->leashed && squared_distance(x, y, hero.x, hero.y) > 4) continue;
        // A minion may be more than four squares away, but then it must come closer with each
        // step.
        if (pet->minion && squared_distance(x, y, hero.x, hero.y) > 16 &&
            squared_distance(x, y, hero.x, hero.y) >= udist)
            continue;
        monster *other = unburied_monster_at(x, y);
        if ((info[i] & allow::monster) && other && other != pet) {
            if (declines_fight(pet, other)) continue;
            // A fight takes the place of the move, so it is not begun when after is set.
            if (after) return step_stayed;
            // In the result, 1 means a hit, 2 that the defender died and 4 that the attacker died.
            // For the blow struck back below the roles are swapped, so 2 there is the pet's death.
            int result = monster_attacks_monster(pet, other);
            if (result & 4) return step_died;
            // The other strikes back only with a turn of its own still unused
            // (a monster's last_move_turn is stamped when it fights).
            if ((result & 1) && !(result & 2) && rand_below(4) && other->last_move_turn != turn_count &&
                !square_scares_monster(pet->x, pet->y, other) && monster_adjacent_to(other, pet->x, pet->y)) {
                int back = monster_attacks_monster(other, pet);
                if (back & 2) return step_died;
            }
            return step_stayed;
        }
        if ((info[i] & allow::traps) && trap_at_spot(x, y)) {
            level_trap *t = trap_at_spot(x, y);
            if (pet->leashed) {
                // A leashed pet is led over the trap and complains; a free one avoids a seen trap
                // 39 times in 40.
                if (gflags.sound) monster_whimpers(pet);
            } else if (t->seen && rand_below(40)) {
                continue;
            }
        }
        bool reluctant = false;
        if (extension) {
            object *food_here = nullptr;
            for (object *o = object_piles[x][y]; o; o = o->nexthere) {
                if (o->cursed) reluctant = true;
                int q = pet_food_quality(pet, o);
                if (!food_here && (q <= food_carrion || (q == food_acceptable && hungry(pet)))) food_here = o;
            }
            // Food settles the choice at once, whatever the goal, and the curse on the pile no
            // longer counts.
            if (food_here) {
                best_x = x;
                best_y = y;
                chosen = true;
                eat_there = true;
                meal = food_here;
                reluctant_choice = false;
                chosen_info = static_cast<int>(info[i]);
                break;
            }
        }
        // With 3 uncursed squares a cursed one passes once in 39 rolls. If there is no uncursed
        // square the pet has no better choice, and the test is skipped.
        if (reluctant && !pet->leashed && uncursed > 0 && rand_below(13 * uncursed)) continue;
        int n = pet->minion ? count : uncursed;
        bool skip = false;
        // Recently left squares are likely to be refused, the latest most of all: with n = 5 the
        // chance is 19 in 20 for the last square and 15 in 16 for the one before. The bound n - 1
        // keeps the argument of rand_below positive.
        for (int j = 0; j < track_length && j < n - 1; ++j)
            if (x == pet->track[j].x && y == pet->track[j].y && rand_below(4 * (n - j))) skip = true;
        if (skip) continue;
        // Negative means better in either direction: with approach -1 a greater distance gives the
        // negative value. With approach 0 every square ties.
        int nearer = (squared_distance(x, y, goal_x, goal_y) - best) * approach;
        bool take = false;
        if (nearer < 0) {
            take = true;
            ties = 0;
        } else if (nearer == 0) {
            // The k-th tie is taken with chance 1 in k, so when all squares tie each is equally
            // likely without storing them.
            take = !rand_below(++ties);
        } else if (!called && ((!chosen && !rand_below(3)) || !rand_below(12))) {
            take = true;
        }
        if (take) {
            best_x = x;
            best_y = y;
            best = squared_distance(x, y, goal_x, goal_y);
            chosen = true;
            reluctant_choice = reluctant;
            chosen_info = static_cast<int>(info[i]);
        }
    }

    if (chosen && (best_x != pet->x || best_y != pet->y)) {
        // The hero's square is attacked, not entered, and a leash has to come off first.
        if (chosen_info & allow::hero_square) {
            if (pet->leashed) {
                show_message("%s breaks loose of %s leash!", monster_the_name_cap(pet),
                             gender_table[pronoun_class(pet)].possessive);
                release_leashed_monster(pet, false);
            }
            monster_attacks_hero(pet);
            return step_stayed;
        }
        if (!monster_crosses_regions(pet, best_x, best_y)) return step_moved;
        // A tunneller that depends on tools must hold the right one before it enters: a pick or
        // axe for a door, an axe for a tree, a pick for rock.
        if ((diggable(best_x, best_y) || door_is_shut(best_x, best_y)) && pet->weapon_check &&
            kind_has1(k, mf1::tunnels) && kind_has1(k, mf1::needs_pick)) {
            bool door = door_is_shut(best_x, best_y);
            bool tree = counts_as_tree(level_cell(best_x, best_y).terrain);
            const object *held = pet->wielded;
            uint8_t need = weapon_check_none;
            if (door) {
                if (!held || (!is_pick(held) && !is_axe(held))) need = weapon_check_pick_or_axe;
            } else if (tree) {
                if (!held || !is_axe(held)) need = weapon_check_axe;
            } else if (!held || !is_pick(held)) {
                need = weapon_check_pick;
            }
            // Relies on weapon_check_none lying below the three tool values. Taking the tool in
            // hand uses up the move; if nothing is wielded, the step goes on.
            if (need >= weapon_check_pick) {
                pet->weapon_check = need;
                if (monster_wields_chosen(pet)) return step_stayed;
            }
        }
        int ox = pet->x, oy = pet->y;
        pet->step_phase = !pet->step_phase;
        set_monster_facing(pet, ox, best_x);
        remove_monster_at(ox, oy);
        put_monster_at(pet, best_x, best_y);
        update_square(ox, oy);
        if (reluctant_choice && (is_in_sight(ox, oy) || is_in_sight(best_x, best_y)))
            show_message("%s moves only reluctantly.", monster_the_name_cap(pet));
        // Shifts from the end so that no entry is overwritten before it is copied; track[0] then
        // holds the square just left.
        for (int j = track_length - 1; j > 0; --j) pet->track[j] = pet->track[j - 1];
        pet->track[0] = {static_cast<uint8_t>(ox), static_cast<uint8_t>(oy)};
        // The meal comes after the pet has been put on the food's square, and it can still kill
        // the pet.
        if (eat_there && meal && pet_eats(pet, meal, ox, oy, false) == 2) return step_died;
        return step_moved;
    }
    // Reached when no other square was chosen; a leashed pet that lags behind is then pulled up.
    return leash_pull(pet);
}
