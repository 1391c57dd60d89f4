// The items a monster attacks with from a distance: attack wands and horns
// fired as rays, the wand of striking's beam, thrown potions and the scroll
// of earth; and the one a new monster may carry for that.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "combat/combat.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/doors.h"
#include "dungeon/drawbridge.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/beam_effects.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "magic/rays.h"
#include "monsters/monster.h"
#include "monsters/monster_items.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "monsters/temple_priests.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/worn_items.h"



namespace {

// The offensive choices, in scan order.
enum : int {
    offense_none = 0,
    offense_death,
    offense_sleep,
    offense_fire,
    offense_fire_horn,
    offense_cold,
    offense_frost_horn,
    offense_lightning,
    offense_magic_missile,
    offense_striking,
    offense_paralysis,
    offense_blindness,
    offense_confusion,
    offense_sleeping,
    offense_acid,
    offense_earth,
};

// A negative multi_turns counts turns in which the hero cannot act, so sleep and paralysis would
// be wasted then.
bool hero_not_helpless(const monster *) { return multi_turns >= 0; }
// A gaze needs a hero who can see, so a monster that has one must not blind its target.
bool no_gaze_attack(const monster *m) { return !has_attack_type(m->kind, attack_gaze); }

// One row of the scan: the choice, its item, whether it is a ray (skipped
// against a reflecting hero) and the condition beyond the item.
struct offense_row {
    int choice;
    int kind;
    bool ray;
    // Null means that holding the item with a charge left is enough.
    bool (*condition)(const monster *m);
};
const offense_row offense_rows[] = {
    // choice                 item                      ray    condition
    {offense_death,         kind_wand_death,          true,  nullptr},
    {offense_sleep,         kind_wand_sleep,          true,  hero_not_helpless},
    {offense_fire,          kind_wand_fire,           true,  nullptr},
    {offense_fire_horn,     kind_fire_horn,           true,  nullptr},
    {offense_cold,          kind_wand_cold,           true,  nullptr},
    {offense_frost_horn,    kind_frost_horn,          true,  nullptr},
    {offense_lightning,     kind_wand_lightning,      true,  nullptr},
    {offense_magic_missile, kind_wand_magic_missile,  true,  nullptr},
    {offense_striking,      kind_wand_striking,       false, nullptr},
    {offense_paralysis,     kind_potion_paralysis,    false, hero_not_helpless},
    {offense_blindness,     kind_potion_blindness,    false, no_gaze_attack},
    {offense_confusion,     kind_potion_confusion,    false, nullptr},
    {offense_sleeping,      kind_potion_sleeping,     false, nullptr},
    {offense_acid,          kind_potion_acid,         false, nullptr},
};
// The scroll of earth is the one choice without a row, because its test needs the worn helmet and
// the distance to the hero; find_offensive_item handles it after the rows.
static_assert(sizeof offense_rows / sizeof offense_rows[0] == 14);

// Wands and horns keep their charges in enchantment and must have at least one left. Potions
// belong to neither class and pass without a check.
bool charged_item(const object *o) {
    return (o->object_class != wand_class && o->object_class != tool_class) || o->enchantment > 0;
}

// Accepts null for a bare head and answers false.
bool helmet_is_hard(const object *helmet) { return helmet && kind_is_metallic(helmet->kind); }

bool boulders_pass_through(const monster_kind *kind) {
    return kind_has1(kind, mf1::amorphous | mf1::passes_walls | mf1::unsolid) || kind->mclass == mclass_ghost;
}

// A scroll of earth is for a monster that the falling boulders spare: one
// under a hard helmet, or one that they pass through.
bool spared_by_boulders(const monster *m) {
    // Asked when a new monster is given an item. The looser test at the moment of reading is
    // scroll_of_earth_fits, which also lets confusion or luck through.
    return helmet_is_hard(mon_worn_in_slot(m, worn_bit_helmet)) || boulders_pass_through(m->kind);
}

// The hero wields and wears nothing a healer would mind.
bool hero_bare() {
    // A monster that has a healing attack does not turn its items on such a hero. Rings and
    // amulets are not looked at.
    return !worn_weapon && !worn_shirt && !worn_armor && !worn_helmet && !worn_shield && !worn_gloves &&
           !worn_cloak && !worn_boots;
}

bool scroll_of_earth_fits(const monster *m, const object *helmet) {
    const monster_kind *kind = m->kind;
    // Confusion counts as spared because the scroll then drops rocks instead of boulders. The one
    // in ten roll is made when nothing else spares the monster, so now and then one reads the
    // scroll at its own cost.
    bool spared = helmet_is_hard(helmet) || m->confused || boulders_pass_through(kind) || !rand_below(10);
    // A squared distance of at most 2 means the same or a neighbouring square: one diagonal step
    // gives 1 + 1 = 2, two straight steps give 4. It is measured to where the monster believes the
    // hero is, while read_scroll_of_earth later uses the hero's real position.
    return spared && squared_distance(m->x, m->y, m->believed_x, m->believed_y) <= 2 && m->can_see &&
           !kind_has1(kind, mf1::no_eyes) && !on_rogue_level() && (!in_endgame() || on_earth_level());
}

// The death reason's "killed by a/an" form.
constexpr int killed_by_an_format = 0;

// A falling boulder or rock stack for the scroll of earth.
object *falling_stone(bool confused) {
    // Returns null when no object could be made, so callers must check. The stone is on no square
    // yet; the caller has to pass it to land_stone.
    object *stone = make_object(confused ? kind_rock : kind_boulder, false, false);
    if (!stone) return nullptr;
    if (confused) {
        stone->quantity = 2 + rand_below(5);
        // The weight has to follow the quantity changed just above, which is 2 to 6 rocks.
        stone->weight = static_cast<uint32_t>(object_weight(stone));
    }
    return stone;
}

void land_stone(object *stone, int x, int y) {
    // A true result means the square has dealt with the stone, which must then not be placed.
    // Callers should not use the stone after land_stone, since it may be gone or merged into the
    // pile.
    if (flooreffects(stone, x, y, "fall")) return;
    place_object(stone, x, y);
    merge_with_floor_pile(stone);
    update_square(x, y);
}

void stone_falls_on_monster(monster *m, object *stone, int x, int y) {
    // A null monster is allowed, so the caller can pass whatever stands on the square. The stone
    // is not used up here and still has to land.
    if (!m || boulders_pass_through(m->kind)) return;
    object *helmet = mon_worn_in_slot(m, worn_bit_helmet);
    if (is_in_sight(x, y)) {
        show_message("%s is hit by %s!", monster_the_name_cap(m), object_full_name(stone));
        if (m->invisible && !hero_spots_monster(m)) remember_unseen_monster(x, y);
    }
    // One roll is multiplied by the whole stack: a roll of 3 with 4 rocks gives 12. A hard helmet
    // then cuts that total, not each rock, down to 2.
    int damage = weapon_damage_roll(stone, m) * stone->quantity;
    if (helmet) {
        if (helmet_is_hard(helmet)) {
            if (hero_spots_monster(m)) show_message("Fortunately, %s is wearing a hard helmet.", monster_the_name(m));
            else if (gflags.sound) msg_you_hear("a clanging sound.");
            if (damage > 2) damage = 2;
        } else if (hero_spots_monster(m)) {
            show_message("%s's %s does not protect %s.", monster_the_name_cap(m), object_short_name(helmet),
                         objective_pronoun(m));
        }
    }
    m->hit_points -= damage;
    if (m->hit_points <= 0) {
        show_message("%s is killed.", monster_the_name_cap(m));
        monster_dies_maybe_corpse(m);
    }
}

void stone_falls_on_hero(bool confused) {
    object *stone = falling_stone(confused);
    if (!stone) return;
    int damage = 0;
    const monster_kind *form = hero_monster.kind;
    // Either the hero's present form or the property of passing through walls avoids the hit.
    // Damage then stays 0, yet the stone still lands on the square.
    if (!boulders_pass_through(form) && !has_property(prop_passes_walls)) {
        queue_map_effect(hero.x, hero.y, map_effect_hit);
        msg_you("are hit by %s!", object_full_name(stone));
        damage = weapon_damage_roll(stone, &hero_monster) * stone->quantity;
        if (worn_helmet && helmet_is_hard(worn_helmet)) {
            show_message("Fortunately, you are wearing a hard helmet.");
            if (damage > 2) damage = 2;
        } else if (worn_helmet && gflags.verbose) {
            msg_your("%s does not protect you.", object_short_name(worn_helmet));
        }
    }
    land_stone(stone, hero.x, hero.y);
    // Dealt last, when the stone already lies on the floor, so the square is settled before
    // anything that the hero's death sets off.
    if (damage) take_damage(damage, "scroll of earth", killed_by_an_format);
}

int read_scroll_of_earth(monster *m, object *scroll) {
    // The state of reader and scroll is copied first, because the reader can be killed by its own
    // stone and the scroll is used up before the hero's stone is decided.
    bool confused = m->confused;
    int mx = m->x, my = m->y;
    bool blessed = scroll->blessed, cursed = scroll->cursed;
    bool oseen = hero_sees_monster(m);
    monster_read_message(m, scroll);
    if (hero_spots_monster(m)) {
        msg_the("%s rumbles %s %s!", ceiling_word(mx, my), blessed ? "around" : "above", monster_the_name(m));
        if (oseen) record_discovery(kind_scroll_earth, true, false);
    } else if (is_in_sight(mx, my)) {
        msg_the("%s rumbles in the middle of nowhere!", ceiling_word(mx, my));
        if (m->invisible) remember_unseen_monster(mx, my);
        if (oseen) record_discovery(kind_scroll_earth, true, false);
    }
    // Goes over the reader's square and its eight neighbours. On open floor a blessed scroll
    // covers the 8 neighbours, a plain one all 9 squares, and a cursed one just the reader's own.
    for (int x = mx - 1; x <= mx + 1; ++x) {
        for (int y = my - 1; y <= my + 1; ++y) {
            if (!on_playable_map(x, y)) continue;
            const map_cell &c = level_cell(x, y);
            // No stone falls into a shut door, solid rock, air or cloud.
            if (c.terrain == terrain_door && (c.flags & (door_closed | door_locked))) continue;
            if (is_solid_type(c.terrain) || c.terrain == terrain_air || c.terrain == terrain_cloud) continue;
            // The hero's square is left for the end, where stone_falls_on_hero makes its own
            // stone.
            if (x == hero.x && y == hero.y) continue;
            bool own = x == mx && y == my;
            // Blessing spares the reader's square and a curse spares the squares around it.
            if (own ? blessed : cursed) continue;
            object *stone = falling_stone(confused);
            if (!stone) continue;
            // The hit comes before the landing, because the damage and the messages need the stone
            // and land_stone may consume it.
            stone_falls_on_monster(unburied_monster_at(x, y), stone, x, y);
            land_stone(stone, x, y);
        }
    }
    monster_uses_up_object(m, scroll);
    // Uses the copied curse flag, as the scroll is already used up. A distance of exactly 1 covers
    // all eight neighbours.
    if (step_distance(mx, my, hero.x, hero.y) == 1 && !cursed) stone_falls_on_hero(confused);
    // 1 tells the caller that the reader died, 2 that it lives and has spent its move;
    // use_offensive_item passes this on.
    return m->hit_points <= 0 ? 1 : 2;
}

// The ray type of a monster's attack wand.
int wand_ray_kind(int choice) {
    // Called just for the six attack wands, so the default stands for lightning. The horns choose
    // their ray in use_offensive_item.
    switch (choice) {
        case offense_magic_missile: return ray_magic_missile;
        case offense_fire: return ray_fire;
        case offense_cold: return ray_cold;
        case offense_sleep: return ray_sleep;
        case offense_death: return ray_death;
        default: return ray_lightning;
    }
}

}  // namespace

// Carries the decision from find_offensive_item to use_offensive_item, and zap_seen on to
// monster_beam_hits. It does not record which monster it belongs to, so use must follow find for
// the same monster, before another search overwrites it.
item_choice monster_choice = {};

// The number of moves between two squares when diagonal steps count as one: from (0,0) to (3,-2)
// it is 3.
int step_distance(int x1, int y1, int x2, int y2) { return std::max(std::abs(x1 - x2), std::abs(y1 - y2)); }

// Picks an item from the monster's inventory and leaves it in monster_choice for
// use_offensive_item. The choice is cleared before the first refusal, so a false result leaves no
// item from an earlier search.
bool find_offensive_item(monster *m) {
    bool lined = monster_lined_up_with_hero(m);
    bool hero_reflective = hero_has_reflection();
    // Rolled once for the whole search: against a reflecting hero either all ray items are passed
    // over, half of the time, or none are.
    bool reflect_skip = hero_reflective && rand_below(2);
    object *helmet = mon_worn_in_slot(m, worn_bit_helmet);
    monster_choice.offensive_item = nullptr;
    monster_choice.offense = offense_none;
    const monster_kind *kind = m->kind;
    if (m->peaceful || kind_has1(kind, mf1::animal | mf1::mindless | mf1::no_hands) || hero_engulfed() ||
        in_sanctuary(m, hero.x, hero.y))
        return false;
    if (has_damage_type(kind, damage_heal) && hero_bare()) return false;
    // Rays, beams and throws travel in one of eight directions, so nothing is chosen unless the
    // hero is in line.
    if (!lined) return false;
    // A choice other than death ends the scan of later items at its own row, so earlier rows win:
    // with striking chosen, a later wand of fire replaces it, but with fire chosen, a later wand
    // of striking is not reached.
    for (object *o = m->minvent; o; o = o->next) {
        for (const offense_row &row : offense_rows) {
            if (row.ray && reflect_skip) continue;
            // A second item of the choice made does not replace the first,
            // but a later wand of death does.
            if (row.choice != offense_death && monster_choice.offense == row.choice) goto next_object;
            if (o->kind == row.kind && charged_item(o) && (!row.condition || row.condition(m))) {
                monster_choice.offensive_item = o;
                monster_choice.offense = row.choice;
            }
        }
        // Keeps the first scroll of earth found. Having no row, it gives way to a later item that
        // matches one.
        if (monster_choice.offense == offense_earth) continue;
        if (o->kind == kind_scroll_earth && scroll_of_earth_fits(m, helmet)) {
            monster_choice.offensive_item = o;
            monster_choice.offense = offense_earth;
        }
    next_object:;
    }
    return monster_choice.offense != offense_none;
}

// Carries out the choice left by find_offensive_item. It returns 0 when nothing was done, 1 when
// the monster died and 2 when it acted; a nonzero result of the mishap check is returned unchanged
// and ends the use.
int use_offensive_item(monster *m) {
    object *o = monster_choice.offensive_item;
    // Potions are thrown rather than used, so they skip the mishap check.
    if (o && o->object_class != potion_class) {
        int mishap = item_mishap_check(m, o);
        if (mishap) return mishap;
    }
    bool oseen = o && hero_sees_monster(m);
    // Reduces the way to the believed position to a single step: from (10,5) towards (14,1) it is
    // (1,-1).
    int dx = sign_of(m->believed_x - m->x), dy = sign_of(m->believed_y - m->y);
    switch (monster_choice.offense) {
        case offense_death:
        case offense_sleep:
        case offense_fire:
        case offense_cold:
        case offense_lightning:
        case offense_magic_missile: {
            monster_zap_message(m, o, false);
            // The charge is spent before the ray flies, because the ray may kill the monster that
            // fired it, as the check of its hit points below allows for.
            --o->enchantment;
            if (oseen) record_discovery(o->kind, true, false);
            int k = wand_ray_kind(monster_choice.offense);
            // Set just around the ray, so that code reached from fire_ray can tell that a
            // monster's item is at work; it must be cleared again before returning.
            monster_item_in_use = true;
            fire_ray(-(30 + k), k == ray_magic_missile ? 2 : 6, m->x, m->y, dx, dy);
            monster_item_in_use = false;
            return m->hit_points <= 0 ? 1 : 2;
        }
        case offense_fire_horn:
        case offense_frost_horn: {
            bool fire = monster_choice.offense == offense_fire_horn;
            if (oseen) {
                record_discovery(o->kind, true, false);
                show_message("%s plays a %s!", monster_the_name_cap(m), object_short_name(o));
            } else {
                msg_you_hear("a horn being played.");
            }
            --o->enchantment;
            monster_item_in_use = true;
            // The horns pass a random 6 to 11 where the wands above pass a fixed 2 or 6.
            fire_ray(fire ? -(30 + ray_fire) : -(30 + ray_cold), rand_below(6) + 6, m->x, m->y, dx, dy);
            monster_item_in_use = false;
            return m->hit_points <= 0 ? 1 : 2;
        }
        case offense_striking:
            // Must be set before the beam starts, since monster_beam_hits reads it to decide
            // whether the hero learns what the wand is.
            monster_choice.zap_seen = oseen;
            monster_zap_message(m, o, false);
            --o->enchantment;
            monster_item_in_use = true;
            // The beam gets a range of 6 to 13 and begins on the square next to the monster.
            monster_beam(m, rand_below(8) + 6, monster_beam_hits, bhito, o);
            monster_item_in_use = false;
            return 2;
        case offense_paralysis:
        case offense_blindness:
        case offense_confusion:
        case offense_sleeping:
        case offense_acid: {
            if (is_in_sight(m->x, m->y)) {
                o->appearance_seen = true;
                show_message("%s hurls %s!", monster_the_name_cap(m), name_as_single(o, object_full_name));
            }
            // The flight is as long as the way to the believed square, so a monster that is wrong
            // about the hero aims at the wrong place.
            int range = step_distance(m->x, m->y, m->believed_x, m->believed_y);
            monster_missile_flight(m, m->x, m->y, dx, dy, range, o);
            return 2;
        }
        case offense_earth: return read_scroll_of_earth(m, o);
        default:
            impossible("%s wanted to perform action %d?", monster_the_name_cap(m), monster_choice.offense);
            return 0;
    }
}

void monster_beam(monster *m, int range, monster_beam_creature_effect creature_effect,
                  monster_beam_object_effect object_effect, object *wand) {
    // Walks from the monster towards the believed position, square by square. A creature costs 3
    // extra range and an affected pile 1, but neither stops the beam: with range 8 and a creature
    // on the first square, 4 is left, enough for four more squares.
    int x = m->x, y = m->y;
    int dx = sign_of(m->believed_x - m->x), dy = sign_of(m->believed_y - m->y);
    while (range-- > 0) {
        x += dx;
        y += dy;
        if (!on_playable_map(x, y)) break;
        // locate_drawbridge may change the coordinates it is given, so it works on copies and the
        // beam keeps its path.
        int bx = x, by = y;
        if (locate_drawbridge(&bx, &by) && wand->kind == kind_wand_striking) wreck_drawbridge(bx, by);
        if (x == hero.x && y == hero.y) {
            creature_effect(&hero_monster, wand);
            range -= 3;
        } else if (monster *target = unburied_monster_at(x, y)) {
            // The marker is set before the effect, while the target is sure to be on this square.
            if (is_in_sight(x, y) && !hero_spots_monster(target)) remember_unseen_monster(x, y);
            creature_effect(target, wand);
            range -= 3;
        }
        if (object_effect && beam_hits_pile(wand, object_effect, x, y)) range -= 1;
        const map_cell &c = level_cell(x, y);
        if (is_door_type(c.terrain) && (wand->kind == kind_wand_striking || wand->kind == kind_wand_opening ||
                                        wand->kind == kind_wand_locking)) {
            if (magic_on_door(wand, x, y)) {
                record_discovery(wand->kind, true, false);
                // The door is read again, because the magic has just changed it and shop damage is
                // noted for a broken one.
                const map_cell &now = level_cell(x, y);
                if (now.terrain == terrain_door && (now.flags & door_state_mask) == door_broken &&
                    shop_room_at(x, y))
                    add_shop_damage(x, y, 0);
            }
        }
        // Checked after the effects and with fresh terrain: a door that was just broken lets the
        // beam through, while a shut one or solid rock stops it after having been affected.
        const map_cell &after = level_cell(x, y);
        if (is_solid_type(after.terrain) ||
            (after.terrain == terrain_door && (after.flags & (door_closed | door_locked))))
            break;
    }
}

// The effect of a monster's beam on one creature. The hero arrives as hero_monster and takes
// separate branches, because the hero's damage, messages and teleport have their own functions.
// The result is 0 on every path, and monster_beam ignores it.
int monster_beam_hits(monster *target, object *wand) {
    bool is_hero = target == &hero_monster;
    if (!is_hero) {
        target->asleep = false;
        if (target->disguise_type) reveal_mimic(target);
    }
    switch (wand->kind) {
        case kind_wand_cancellation:
        case kind_spellbook_cancellation: apply_cancellation(target, wand, false, true, true); break;
        case kind_wand_striking:
            if (is_hero) {
                if (monster_choice.zap_seen) record_discovery(wand->kind, true, false);
                if (hero_magic_resistant()) {
                    shield_effect_at(hero.x, hero.y);
                    show_message("Boing!");
                } else if (roll_die(20) < 10 + hero.armour_class) {
                    queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
                    msg_the("wand hits you!");
                    int damage = roll_dice(2, 12);
                    // Halves with rounding up, so 15 becomes 8.
                    if (has_property(prop_half_spell_damage)) damage = (damage + 1) / 2;
                    take_damage(damage, "wand", killed_by_an_format);
                } else {
                    msg_the("wand misses you.");
                }
                // Done for a hit, a miss and a resisted beam alike: the hero stops what was going
                // on.
                halt_occupation();
                set_multi_count(0);
            } else {
                // The position is kept because the target may be dead when the sight checks below
                // need it.
                int x = target->x, y = target->y;
                if (resists_magic(target)) {
                    shield_effect_at(x, y);
                    show_message("Boing!");
                } else {
                    if (roll_die(20) < 10 + mon_armor_class(target)) {
                        int damage = roll_dice(2, 12);
                        report_hit("wand", target, damage_punctuation(damage));
                        // Called to deal the damage; its answer is not needed here.
                        monster_resists_damage(target, wand_class, damage, true);
                    } else {
                        report_miss("wand", target);
                    }
                    if (is_in_sight(x, y) && monster_choice.zap_seen) record_discovery(wand->kind, true, false);
                    if (target->hit_points > 0 && is_in_sight(x, y) && !hero_spots_monster(target))
                        remember_unseen_monster(x, y);
                }
            }
            break;
        case kind_wand_teleportation:
            if (is_hero) {
                if (monster_choice.zap_seen) record_discovery(wand->kind, true, false);
                teleport_hero();
            } else if (target->temple_priest && in_own_temple(target, target->x, target->y)) {
                if (is_in_sight(target->x, target->y))
                    show_message("%s resists the magic!", monster_the_name_cap(target));
                target->asleep = false;
                if (target->disguise_type) reveal_mimic(target);
            } else if (!teleport_forbidden_for(target)) {
                rloc(target, false);
            }
            break;
        default: break;
    }
    return 0;
}

int random_offensive_item(const monster *m) {
    const monster_kind *kind = m->kind;
    if (kind_uses_no_items(kind)) return 0;
    // The kind's difficulty widens the choice below. 0 as a result means no item.
    int d = kind_difficulty[monsndx(kind)];
    // Difficulty 8 and up gets this extra chance of one in 35 before the ordinary roll.
    if (d > 7 && !rand_below(35)) return kind_wand_death;
    // Difficulty up to 3 rolls 0 to 7, 4 to 6 rolls 0 to 8, and 7 or more rolls 0 to 12, which
    // opens the ray wands of cases 9 to 12. At difficulty 5, magic missile has two of the nine
    // cases.
    switch (rand_below(8 + (d > 3) + 4 * (d > 6))) {
        case 0:
            // The scroll goes to a monster that would survive its own boulders; others get
            // striking, which then has two cases.
            if (spared_by_boulders(m)) return kind_scroll_earth;
            return kind_wand_striking;
        case 1: return kind_wand_striking;
        case 2: return kind_potion_acid;
        case 3: return kind_potion_confusion;
        case 4: return kind_potion_blindness;
        case 5: return kind_potion_sleeping;
        case 6: return kind_potion_paralysis;
        case 7:
        case 8: return kind_wand_magic_missile;
        case 9: return kind_wand_sleep;
        case 10: return kind_wand_fire;
        case 11: return kind_wand_cold;
        case 12: return kind_wand_lightning;
        default: return 0;
    }
}
