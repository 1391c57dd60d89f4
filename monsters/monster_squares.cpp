// Which neighbouring squares a monster may step onto and what each holds,
// and what a monster does with the objects of the square it reached: metal
// eaters eat, the gelatinous cube digests and engulfs, collectors pick up
// gold and the things they want within what they can carry.

#include <cstdio>

#include "objects/random_objects.h"
#include "core/turn_cycle.h"
#include "combat/combat.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

namespace {

int class_of(const monster *m) { return m->kind->mclass; }

bool flies_or_clings(const monster_kind *k) { return kind_has1(k, mf1::flies | mf1::clings); }

// Whether the trap can do anything to the monster.
bool trap_affects(const monster *m, int trap_kind) {
    // candidate_squares uses the answer to decide whether a trap the monster knows bars the
    // square. Trap kinds not listed below count as affecting any monster.
    const monster_kind *k = m->kind;
    switch (trap_kind) {
        case trap_rust: return monster_is_kind(m, mk_iron_golem);
        case trap_statue: return false;
        case trap_pit:
        case trap_spiked_pit:
        case trap_hole:
        case trap_trap_door:
            // While this holds, flying and clinging do not help: pits, holes and trap doors affect
            // every kind.
            if (hero_in_dovarod()) return true;
            return !(flies_or_clings(k) || k->mclass == mclass_eye);
        case trap_sleeping_gas: return !(m->resistances & mres::sleep);
        case trap_bear:
            return !(k->size <= size_small || kind_has1(k, mf1::amorphous | mf1::flies));
        case trap_fire: return !(m->resistances & mres::fire);
        case trap_squeaky_board: return !kind_has1(k, mf1::flies);
        case trap_web:
            return !(kind_has1(k, mf1::amorphous) || monster_is_kind(m, mk_cave_spider) || monster_is_kind(m, mk_giant_spider));
        default: return true;
    }
}

bool has_garlic(int x, int y) {
    for (object *o = object_piles[x][y]; o; o = o->nexthere)
        if (o->kind == kind_clove_of_garlic) return true;
    return false;
}

bool weapon_or_tool_of_skill(const object *o, int skill) {
    // The sign of the stored skill is dropped, so a kind with skill -n matches a search for n. A
    // null object gives false, which lets callers pass an empty wielded slot.
    return o && (o->object_class == weapon_class || o->object_class == tool_class) &&
           std::abs(object_kinds[o->kind].skill) == skill;
}

object *carried_kind(const monster *m, int kind) {
    for (object *o = m->minvent; o; o = o->next)
        if (o->kind == kind) return o;
    return nullptr;
}

bool wears_shield(const monster *m) {
    for (object *o = m->minvent; o; o = o->next)
        if (o->worn_mask & worn_bit_shield) return true;
    return false;
}

bool wears_gloves(const monster *m) {
    for (object *o = m->minvent; o; o = o->next)
        if (o->worn_mask & worn_bit_gloves) return true;
    return false;
}

bool in_line_with_hero(int x, int y) {
    int dx = x - hero.x, dy = y - hero.y;
    // True on the hero's row, column or either diagonal, at any distance; an offset of 3 and -3
    // counts, 3 and 2 does not.
    return dx == 0 || dy == 0 || dx == dy || dx == -dy;
}

bool rider_corpse(const object *o) {
    return o->kind == kind_corpse &&
           (o->corpse_kind == mk_death || o->corpse_kind == mk_pestilence || o->corpse_kind == mk_famine);
}

// A door square with a door in it: broken doors and empty doorways do not count.
bool has_real_door(const map_cell &c) { return (c.flags & (door_open | door_closed | door_locked)) != 0; }

bool square_seen(int x, int y) { return is_in_sight(x, y); }

bool temple_room_at(int x, int y) {
    // Numbers below the offset do not name a room of the table, so they are turned away before the
    // subtraction could give a negative index.
    int number = level_cell(x, y).room & room_number_mask;
    if (number < room_number_offset) return false;
    int index = number - room_number_offset;
    return index < room_table_size && room_table[index].kind == room_temple;
}

// The monster's capitalised name with "the".
const char *the_name_cap(const monster *m) { return monster_the_name_cap(m); }

// What a monster that ate a corpse, egg or tin of a changing kind becomes.
// Returns true when it died or changed beyond recognition.
bool eaten_corpse_effects(monster *m, int corpse_kind, int object_kind) {
    if (object_kind != kind_corpse && object_kind != kind_egg && object_kind != kind_tin) return false;
    // Stops objects whose corpse_kind names no kind at all before the number is used to choose an
    // effect.
    if (!valid_kind_number(corpse_kind)) return false;
    if (corpse_kind == mk_chameleon || corpse_kind == mk_doppelganger || corpse_kind == mk_sandestin) {
        // The form changes but the monster lives on, so this reports false; callers that care must
        // look at m->kind again afterwards, as monster_engulfs_objects does.
        change_monster_form(m, nullptr, false, false);
        return false;
    }
    if (corpse_kind == mk_wraith) {
        // A null return from grow_monster means the monster did not survive its growth.
        return grow_monster(m, nullptr) == nullptr;
    }
    if (corpse_kind == mk_nurse) {
        m->hit_points = m->max_hit_points;
        return false;
    }
    if (is_petrifying_kind(corpse_kind) || corpse_kind == mk_medusa) {
        // The golem test comes before the resistance test: such a monster becomes a stone golem
        // and stays alive. One that resists stoning passes both and falls through to false.
        if (turns_to_stone_golem(m->kind)) {
            change_monster_form(m, kind_of(mk_stone_golem), false, false);
            return false;
        }
        if (!(m->resistances & mres::stoning)) {
            if (hero_sees_monster(m)) show_message("%s turns to stone!", the_name_cap(m));
            monster_turns_to_statue(m);
            // The hit points are read after the change, so a monster that still has some left is
            // reported as alive.
            return m->hit_points <= 0;
        }
    }
    return false;
}

void gain_hit_points(monster *m, int amount) {
    m->hit_points += amount;
    if (m->hit_points > m->max_hit_points) m->hit_points = m->max_hit_points;
}

}  // namespace

bool monster_adjacent_to(const monster *m, int x, int y) {
    // Squared distance 1 is a straight neighbour and 2 a diagonal one; two squares away in a line
    // already gives 4. The monster's own square, at 0, counts as adjacent.
    int d = squared_distance(m->x, m->y, x, y);
    if (d >= 3) return false;
    return !(d == 2 && monster_is_kind(m, mk_grid_bug));
}

uint32_t purple_worm_shrieker_bits(const monster *m, const monster *other) {
    // Two bits are given so that a tame shrieker is open to the worm as well: candidate_squares
    // asks for allow::pet on top of allow::monster.
    if (monster_is_kind(m, mk_purple_worm) && other && monster_is_kind(other, mk_shrieker)) return allow::monster | allow::pet;
    return 0;
}

// Fills squares and information in parallel and returns how many entries are valid; there can be
// up to eight, and the caller must provide the room. The information bits tell what is special
// about a square, so the caller can see which permission let it through. As a side effect it can
// correct where the monster believes the hero is.
int candidate_squares(monster *m, candidate_square *squares, uint32_t *information, uint32_t permissions) {
    const monster_kind *k = m->kind;
    bool sea = k->mclass == mclass_sea;
    bool can_dig = false, can_cut = false;
    if (permissions & allow::dig) {
        if (kind_has1(k, mf1::needs_pick)) {
            object *w = m->wielded;
            // With a cursed weapon in hand and no weapon check pending, just that weapon can serve
            // for digging or cutting. Otherwise any suitable tool in the inventory counts, since
            // it can be readied later.
            if (w && w->cursed && m->weapon_check == 0) {
                can_dig = weapon_or_tool_of_skill(w, skill_pick_axe);
                can_cut = weapon_or_tool_of_skill(w, skill_axe);
            } else {
                bool shield = wears_shield(m);
                // The mattock and the battle-axe are ruled out by a worn shield, while the
                // pick-axe and the axe are not.
                can_dig = carried_kind(m, kind_pick_axe) || (carried_kind(m, kind_dwarvish_mattock) && !shield);
                can_cut = carried_kind(m, kind_axe) || (carried_kind(m, kind_battle_axe) && !shield);
            }
        } else {
            can_dig = can_cut = true;
        }
    }
    // A digger must have a means to dig or cut before doors stop mattering; the dig permission
    // alone is not enough.
    bool doors_regardless = (permissions & (allow::break_doors | allow::walls)) ||
                            ((permissions & allow::dig) && (can_dig || can_cut));
    if (m->confused) {
        // Confusion opens squares the monster would otherwise avoid. allow::not_in_line is removed
        // rather than added because that bit forbids squares instead of allowing them.
        permissions |= allow::traps | allow::hero_square | allow::monster | allow::pet;
        permissions &= ~allow::not_in_line;
    }
    if (!m->can_see) permissions |= allow::scary;

    bool sees_hero = m->can_see && (!hero_is_invisible() || kind_has1(k, mf1::sees_invisible));
    bool displaced = hero.properties[prop_displaced].extrinsic != 0;
    bool own_door = level_cell(m->x, m->y).terrain == terrain_door;
    bool own_door_with_door = own_door && has_real_door(level_cell(m->x, m->y));
    bool own_in_temple = temple_room_at(m->x, m->y);
    bool heavy = monster_inventory_weight(m) > 600;
    bool rogue = on_rogue_level();

    int count = 0;
    // A second pass happens just for a sea monster on land that found no square in the first. The
    // first pass wants water; the second drops that demand so that a stranded monster can still
    // crawl over land.
    for (int pass = 0; pass < 2; ++pass) {
        bool own_water = sea ? true : false;
        if (pass == 1) own_water = false;
        count = 0;
        // Columns run from 1 to 79 and rows from 0 to 20, so at x 1 the scan covers columns 1 and
        // 2 and never reads column 0.
        int min_x = m->x > 1 ? m->x - 1 : 1, max_x = m->x < 79 ? m->x + 1 : 79;
        int min_y = m->y > 0 ? m->y - 1 : 0, max_y = m->y < 20 ? m->y + 1 : 20;
        for (int x = min_x; x <= max_x; ++x) {
            for (int y = min_y; y <= max_y; ++y) {
                if (x == m->x && y == m->y) continue;
                const map_cell &c = level_cell(x, y);
                int t = c.terrain;
                bool diagonal = x != m->x && y != m->y;
                uint32_t info = 0;
                // Terrain below terrain_pool is solid. It is passed by phasing, or by cutting if
                // it counts as a tree and digging if not, and in the latter two cases the square
                // must also be diggable.
                if (t < terrain_pool) {
                    bool phase = (permissions & allow::walls) && square_passable_by_phasing(x, y);
                    if (!phase) {
                        bool tree = counts_as_tree(t);
                        bool ok = tree ? can_cut : can_dig;
                        if (!ok || !square_diggable(x, y)) continue;
                    }
                }
                if (t == terrain_iron_bars && !(permissions & allow::bars)) continue;
                if (t == terrain_door) {
                    uint8_t door = c.flags & door_state_mask;
                    bool closed = door & door_closed, locked = door & door_locked;
                    // Closed and locked are judged apart: a door carrying just the locked bit
                    // needs the unlocking permission and not the opening one.
                    bool passable = kind_has1(k, mf1::amorphous) || doors_regardless ||
                                    ((!closed || (permissions & allow::open_doors)) &&
                                     (!locked || (permissions & allow::unlock_doors)));
                    if (!passable) continue;
                }
                if (diagonal) {
                    if (monster_is_kind(m, mk_grid_bug)) continue;
                    // Leaving or entering a square with a real door diagonally is refused, while a
                    // broken door or empty doorway allows it. On the rogue level the next test
                    // refuses doorways of any state.
                    bool target_with_door = t == terrain_door && has_real_door(c);
                    if (own_door_with_door || target_with_door) continue;
                    if (rogue && (own_door || t == terrain_door)) continue;
                }
                bool water = is_water_square(x, y);
                // own_water is the kind of square wanted in this pass. Fliers and clingers ignore
                // it; swimmers ignore it unless they are sea monsters, which are held to water in
                // the first pass.
                if (water != own_water && !kind_has1(k, mf1::flies | mf1::clings) &&
                    !(kind_has1(k, mf1::swims) && !sea))
                    continue;
                if (is_lava_square(x, y) && !kind_has1(k, mf1::flies | mf1::clings) &&
                    !monster_is_kind(m, mk_fire_elemental) && !monster_is_kind(m, mk_salamander))
                    continue;
                bool hero_here = x == hero.x && y == hero.y;
                bool believed_here = x == m->believed_x && y == m->believed_y;
                if (object_piles[x][y] || displaced) {
                    int sx = x, sy = y;
                    // A monster that sees a displaced hero tests the believed square with the
                    // things lying where the hero really stands, so the hero's own square gives
                    // its protection to the image.
                    if (displaced && sees_hero && believed_here) sx = hero.x, sy = hero.y;
                    if (square_scares_monster(sx, sy, m)) {
                        if (!(permissions & allow::scary)) continue;
                        info |= allow::scary;
                    }
                }
                if (hero_here || believed_here) {
                    if (hero_here) {
                        // Coming upon the hero's real square corrects the belief at once, even if
                        // the permission test below then refuses the square. Later turns of this
                        // loop and take_square use the corrected position.
                        m->believed_x = static_cast<uint8_t>(x);
                        m->believed_y = static_cast<uint8_t>(y);
                    }
                    if (!(permissions & allow::hero_square)) continue;
                    info |= allow::hero_square;
                } else {
                    monster *other = unburied_monster_at(x, y);
                    if (other && other->hit_points > 0) {
                        // The worm's extra bits apply to this one occupant and are not kept in
                        // permissions for the remaining squares.
                        uint32_t allowed = permissions | purple_worm_shrieker_bits(m, other);
                        if (!(allowed & allow::monster)) continue;
                        info |= allow::monster;
                        if (other->tameness > 0) {
                            if (!(allowed & allow::pet)) continue;
                            info |= allow::pet;
                        }
                    }
                    // A monster already inside a temple is not stopped by the sanctuary, and the
                    // hero's own or believed square never comes to this test.
                    if (!own_in_temple && temple_room_at(x, y) && in_sanctuary(nullptr, x, y)) {
                        if (!(permissions & allow::sanctuary)) continue;
                        info |= allow::sanctuary;
                    }
                }
                if (object_piles[x][y]) {
                    if (has_garlic(x, y)) {
                        // Here the permission bit forbids: a monster given allow::no_garlic
                        // refuses the square, while for others the bit is just noted in the
                        // information. The in-line test below works the same way.
                        if (permissions & allow::no_garlic) continue;
                        info |= allow::no_garlic;
                    }
                    if (boulder_at(x, y)) {
                        if (!(permissions & allow::boulders)) continue;
                        info |= allow::boulders;
                    }
                }
                if (sees_hero && in_line_with_hero(x, y)) {
                    if (permissions & allow::not_in_line) continue;
                    info |= allow::not_in_line;
                }
                // Squeezing diagonally between two blocking squares is refused to large kinds and
                // to any monster carrying more than 600 in weight.
                if (diagonal && is_blocking_rock(k, m->x, y) && is_blocking_rock(k, x, m->y) &&
                    (k->size >= size_large || heavy))
                    continue;
                if (level_trap *trap = trap_at_spot(x, y)) {
                    if (trap->kind < 1 || trap->kind > trap_kind_count) {
                        impossible("A monster looked at a very strange trap of type %d.", trap->kind);
                        continue;
                    }
                    if (trap_affects(m, trap->kind)) {
                        // Bit kind - 1 of known_traps stands for a trap kind, so kind 3 is bit 2;
                        // the range check above keeps the shift valid. A trap the monster does not
                        // know never bars the square, though it is still marked in the
                        // information.
                        if ((m->known_traps & (1u << (trap->kind - 1))) && !(permissions & allow::traps)) continue;
                        info |= allow::traps;
                    }
                }
                squares[count].x = static_cast<uint8_t>(x);
                squares[count].y = static_cast<uint8_t>(y);
                information[count] = info;
                ++count;
            }
        }
        if (count > 0 || !sea || is_water_square(m->x, m->y) || pass == 1) break;
        // With sea cleared, the water test in the second pass treats the monster like a land kind,
        // so its swimming lets it onto either sort of square.
        sea = false;
    }
    return count;
}

// ---------------------------------------------------------------------------
// Carrying

int monster_inventory_weight(const monster *m) {
    bool boulders_free = kind_has2(m->kind, mf2::throws_boulders);
    int total = 0;
    for (object *o = m->minvent; o; o = o->next) {
        // Boulders weigh nothing for kinds that throw them; monster_can_carry accepts them without
        // a weight test to match.
        if (o->kind == kind_boulder && boulders_free) continue;
        total += static_cast<int>(o->weight);
    }
    return total;
}

int monster_max_load(const monster *m) {
    const monster_kind *k = m->kind;
    long load;
    // A weightless kind is rated by size. Strong kinds up to weight 1450 get a flat 1000 and
    // heavier ones scale up, so 2900 gives 2000. A kind that is not strong gets half its scaled
    // share: 1450 gives 1000, then 500.
    if (k->weight == 0) load = static_cast<long>(k->size) * 500;
    else if (kind_has2(k, mf2::strong) && k->weight <= 1450) load = 1000;
    else load = static_cast<long>(k->weight) * 1000 / 1450;
    if (!kind_has2(k, mf2::strong)) load /= 2;
    // At least 1 is returned because compute_appetites divides by this value.
    return load < 1 ? 1 : static_cast<int>(load);
}

bool monster_can_carry(const monster *m, const object *o) {
    const monster_kind *k = m->kind;
    if (kind_has1(k, mf1::no_take)) return false;
    // The order matters: the refusals down to the steed test hold for shopkeepers too, and the
    // early acceptances after them skip the weight limit.
    if (is_petrifying_corpse(o) && !wears_gloves(m) && !(m->resistances & mres::stoning)) return false;
    if (rider_corpse(o)) return false;
    if (kind_material(o->kind) == mat_silver && silver_sensitive(k) &&
        !(o->kind == kind_bell_of_opening && kind_has3(k, mf3::covets_any)))
        return false;
    if (m == hero.steed) return false;
    if (m->shopkeeper) return true;
    // Peaceful monsters that are not pets take nothing; the shopkeeper was let through before
    // this.
    if (m->peaceful && m->tameness <= 0) return false;
    if (o->kind == kind_boulder && kind_has2(k, mf2::throws_boulders)) return true;
    // Nymphs have no weight limit, but leave boulders and other things of the rock class.
    if (k->mclass == mclass_nymph) return o->object_class != rock_class;
    return monster_max_load(m) >= static_cast<int>(o->weight) + monster_inventory_weight(m);
}

// ---------------------------------------------------------------------------
// Eating and picking up

int monster_eats_metal(monster *m) {
    // Returns 0 when nothing was eaten, 1 after a meal and 2 when the monster died of it or was
    // changed beyond use. At most one object is eaten in a call. Pets are left out.
    if (m->tameness > 0) return 0;
    bool rust_monster = monster_is_kind(m, mk_rust_monster);
    for (object *o = object_piles[m->x][m->y]; o; o = o->nexthere) {
        int material = kind_material(o->kind);
        // Relies on the order of the materials: everything from iron to mithril counts as metal,
        // but a rust monster takes iron alone.
        bool metal = rust_monster ? material == mat_iron : (material >= mat_iron && material <= mat_mithril);
        if (!metal) continue;
        if (object_resist_roll(o, 5, 95) || !artifact_touch_test(o, m)) continue;
        if (rust_monster && o->erodeproof) {
            if (hero_sees_monster(m) && gflags.verbose) {
                show_message("%s eats %s!", the_name_cap(m), object_full_name(o));
                show_message("%s spits %s out in disgust!", the_name_cap(m), object_full_name(o));
            }
            // The object stays on the floor without its protection, so a later visit can eat it.
            // The monster is stunned and goes on to the next object.
            o->erodeproof = false;
            m->stunned = true;
            continue;
        }
        if (o->kind == kind_amulet_of_strangulation || o->kind == kind_ring_slow_digestion) continue;
        if (square_seen(m->x, m->y) && gflags.verbose) show_message("%s eats %s!", the_name_cap(m), object_full_name(o));
        else if (gflags.sound && gflags.verbose) msg_you_hear("a crunching sound.");
        // held_in_place counts these turns down, one a step. An object of weight 30 keeps the
        // monster busy for 30 / 2 + 1 = 16 turns.
        m->eating_turns = static_cast<int32_t>(o->weight / 2 + 1);
        gain_hit_points(m, object_kinds[o->kind].weight);
        // Copied now because the object is freed before its effects on the eater are worked out;
        // the position is kept as well, since those effects may remove the monster.
        int corpse_kind = o->corpse_kind, object_kind = o->kind;
        int x = m->x, y = m->y;
        // The ball and chain must be taken off the hero before the object is freed, or the hero
        // would stay bound to something that is gone.
        if (o->worn_mask & (worn_bit_ball | worn_bit_chain)) unchain_ball_or_chain(o);
        obj_extract_self(o);
        obfree(o, nullptr);
        if (eaten_corpse_effects(m, corpse_kind, object_kind)) return 2;
        if (roll_die(25) < 3) {
            if (object *rock = make_object(kind_rock, false, false)) {
                rock->weight = static_cast<uint32_t>(object_weight(rock));
                place_object(rock, x, y);
            }
        }
        update_square(x, y);
        return 1;
    }
    return 0;
}

int monster_engulfs_objects(monster *m) {
    if (m->tameness > 0) return 0;
    int eaten = 0, engulfed = 0;
    char engulf_text[message_line_size] = "";
    for (object *o = object_piles[m->x][m->y], *next = nullptr; o; o = next) {
        // The successor is saved first because the object may be freed or moved into the inventory
        // below.
        next = o->nexthere;
        int material = kind_material(o->kind);
        // Materials up to wood can be digested. An object that passes its resistance roll or fails
        // the touch test is not eaten and is tried for engulfing instead.
        if (material <= mat_wooden && !object_resist_roll(o, 5, 95) && artifact_touch_test(o, m)) {
            if (is_petrifying_corpse(o) && !(m->resistances & mres::stoning)) continue;
            if (o->kind == kind_amulet_of_strangulation || o->kind == kind_ring_slow_digestion) continue;
            ++eaten;
            if (square_seen(m->x, m->y) && gflags.verbose)
                show_message("%s eats %s!", the_name_cap(m), object_full_name(o));
            else if (gflags.sound && gflags.verbose)
                msg_you_hear("a slurping sound.");
            gain_hit_points(m, object_kinds[o->kind].weight);
            // Everything inside is moved to the monster's inventory before the container is freed,
            // so the contents outlive it.
            while (object *inside = o->contents) {
                obj_extract_self(inside);
                // Out of the ice box a corpse takes up its age and its rot again.
                if (o->kind == kind_ice_box && inside->kind == kind_corpse) {
                    // In the box the age field holds an elapsed time and outside it a starting
                    // time: with the clock at 1200 a stored 50 becomes 1150.
                    inside->age = world_clock - inside->age;
                    set_corpse_timer(inside);
                }
                add_to_minv(m, inside);
            }
            int corpse_kind = o->corpse_kind, object_kind = o->kind;
            obj_extract_self(o);
            obfree(o, nullptr);
            bool gone = eaten_corpse_effects(m, corpse_kind, object_kind);
            // A meal can turn the cube into another kind, which must not go on digesting the pile,
            // so the walk ends here.
            if (m->kind != kind_of(mk_gelatinous_cube)) return gone || m->hit_points <= 0 ? 2 : 1;
            if (gone) return 2;
        } else if (o->object_class != rock_class && !(o->worn_mask & (worn_bit_ball | worn_bit_chain))) {
            // The text is made while the object still lies in the pile and is shown after the
            // loop. The first object is named, the second replaces the text with the general
            // wording, and later ones leave it alone.
            if (!engulfed) {
                std::snprintf(engulf_text, sizeof engulf_text, "%s engulfs %s.", the_name_cap(m), object_full_name(o));
            } else if (engulfed == 1) {
                std::snprintf(engulf_text, sizeof engulf_text, "%s engulfs several objects.", the_name_cap(m));
            }
            ++engulfed;
            obj_extract_self(o);
            add_to_minv(m, o);
        }
        if (m->invisible) update_square(m->x, m->y);
    }
    if (engulfed) {
        if (square_seen(m->x, m->y) && gflags.verbose) show_message("%s", engulf_text);
        else if (gflags.sound && gflags.verbose)
            msg_you_hear("%s slurping sound%s.", engulfed == 1 ? "a" : "several", engulfed == 1 ? "" : "s");
    }
    return eaten || engulfed ? 1 : 0;
}

void monster_picks_up_gold(monster *m) {
    object *coins = gold_pile_at(m->x, m->y);
    if (!coins) return;
    // Gold is kept as a number, so the coin object is destroyed after its quantity is added. Its
    // material is read before that, for the message.
    m->gold += coins->quantity;
    int material = kind_material(coins->kind);
    obj_extract_self(coins);
    dealloc_obj(coins);
    if (square_seen(m->x, m->y)) {
        if (gflags.verbose && !m->vault_guard)
            show_message("%s picks up some %s.", the_name_cap(m), material == mat_gold ? "gold" : "money");
        update_square(m->x, m->y);
    }
}

bool monster_picks_up_classes(monster *m, const char *classes) {
    // A shopkeeper inside the own shop leaves the goods on the floor.
    if (m->shopkeeper && shopkeeper_in_own_shop(m)) return false;
    if (is_water_square(m->x, m->y)) return false;
    for (object *o = object_piles[m->x][m->y]; o; o = o->nexthere) {
        bool wanted;
        // A null class list means that monster_wants_item decides; otherwise the list is a
        // zero-ended string of class numbers.
        if (classes) {
            wanted = false;
            for (const char *c = classes; *c; ++c)
                if (o->object_class == static_cast<uint8_t>(*c)) wanted = true;
        } else {
            wanted = monster_wants_item(m, o);
        }
        if (!wanted) continue;
        // Ordinary corpses are left lying. Nymphs take any; other monsters take just petrifying,
        // lizard and acidic ones.
        if (o->kind == kind_corpse && class_of(m) != mclass_nymph && !is_petrifying_corpse(o) &&
            o->corpse_kind != mk_lizard && !(valid_kind_number(o->corpse_kind) &&
                                              kind_has1(kind_of(o->corpse_kind), mf1::acidic)))
            continue;
        if (!artifact_touch_test(o, m) || !monster_can_carry(m, o)) continue;
        if (hero_sees_monster(m) && gflags.verbose) {
            // The distance is squared: 2 and 1 squares away gives 5 and the full name, 2 and 2
            // gives 8 and the name from afar.
            const char *name = squared_distance(hero.x, hero.y, m->x, m->y) > 5
                                   ? name_from_afar(o, object_full_name)
                                   : object_full_name(o);
            show_message("%s picks up %s.", the_name_cap(m), name);
        }
        bool boulder = o->kind == kind_boulder;
        obj_extract_self(o);
        // Sight can be opened only after the boulder has left the square, so its kind is noted
        // before the removal.
        if (boulder) mark_sight_clear(m->x, m->y);
        add_to_minv(m, o);
        mon_wear_armor(m, false);
        update_square(m->x, m->y);
        // Stops after one object: it is no longer in the pile, so its nexthere must not be
        // followed.
        return true;
    }
    return false;
}
