// What a monster does back when the hero strikes it: the acid that
// splashes, the skin that petrifies, the cold, heat and shock of moulds and
// vortices, the floating eye's stare; the damage those do to the weapon or
// boots that touched it; and the flash of light (a camera, a light beam)
// that blinds a monster.

#include <algorithm>
#include <cstdio>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/erosion.h"
#include "frontend/map_effects.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/worn_items.h"
#include "storage/game_end.h"

namespace {

const attack_spec *first_passive_entry(const monster_kind *k) {
    for (const attack_spec &a : k->attacks)
        if (a.type == attack_passive) return &a;
    return nullptr;
}

void hurt_flash() { queue_map_effect(hero.x, hero.y, 2); }

bool carried_by_hero(const object *o) { return o->location == loc_invent; }

// The hero's piece that turns a gaze back, as the reflection message names
// it: shield, weapon, medallion, armour, or the scales of a silver dragon.
const char *reflecting_item_word() {
    uint32_t bits = hero.properties[prop_reflection].extrinsic;
    if (bits & worn_bit_shield) return "shield";
    if (bits & worn_bit_weapon) return "weapon";
    if (bits & worn_bit_amulet) return "medallion";
    if (bits & worn_bit_armor) return "armor";
    return "scales";
}

bool hero_reflects() {
    return has_property(prop_reflection) || hero_monster.kind == kind_of(mk_silver_dragon);
}

// Whether the hero's body touched a petrifying skin: the slots that would
// shield it for this kind of attack, and what the hero has on in them.
bool hero_exposed_to_touch(int attack_type) {
    int32_t slots = attack_protection(attack_type == attack_magic ? attack_claw : attack_type);
    if (slots == -1) return false;
    if (slots == 0) return true;
    uint32_t worn = 0;
    if (worn_gloves || worn_weapon) worn |= worn_bit_gloves;
    if (worn_boots) worn |= worn_bit_boots;
    if (worn_helmet) worn |= worn_bit_helmet;
    if (worn_cloak) worn |= worn_bit_cloak;
    return (worn & static_cast<uint32_t>(slots)) != static_cast<uint32_t>(slots);
}

void freeze_hero(int turns) {
    wake_message = nullptr;
    set_multi_count(-turns);
}

}  // namespace

int32_t attack_protection(int attack_type) {
    switch (attack_type) {
        case attack_passive: case attack_spit: case attack_breath: case attack_explode: case attack_burst:
        case attack_gaze: case attack_magic:
            return -1;
        case attack_claw: case attack_touch: case attack_weapon: return static_cast<int32_t>(worn_bit_gloves);
        case attack_kick: return static_cast<int32_t>(worn_bit_boots);
        case attack_butt: return static_cast<int32_t>(worn_bit_helmet);
        case attack_hug: return static_cast<int32_t>(worn_bit_cloak | worn_bit_gloves);
        default: return 0;
    }
}

void passive_damage_to_object(monster *m, object *o, const attack_spec *entry) {
    if (!entry) entry = first_passive_entry(m->kind);
    if (!entry) return;
    if (!o) {
        if (hero.two_weapon && worn_alt_weapon && rand_below(2) == 0) o = worn_alt_weapon;
        else if (worn_weapon) o = worn_weapon;
        else if (entry->damage == damage_disenchant) o = worn_gloves;
    }
    if (!o) return;
    switch (entry->damage) {
        case damage_acid:
            if (rand_below(6) == 0) rust_or_corrode_object(o, true, false);
            break;
        case damage_rust:
            if (!m->cancelled) rust_or_corrode_object(o, false, false);
            break;
        case damage_corrode:
            if (!m->cancelled) rust_or_corrode_object(o, true, false);
            break;
        case damage_disenchant:
            if (!m->cancelled && reduce_object_enchantment(o) && carried_by_hero(o) &&
                (o->known || o->object_class == armor_class))
                msg_your("%s less effective.", counted_name_with_verb(o, "seem"));
            break;
        default: break;
    }
    if (carried_by_hero(o)) notify_inventory_changed();
}

int defender_passive_response(monster *m, int hit, int alive, int attack_type) {
    const attack_spec *entry = first_passive_entry(m->kind);
    if (!entry) return alive | hit;
    int t = 0;
    if (entry->dice) t = roll_dice(entry->dice, entry->sides);
    else if (entry->sides) t = roll_dice(m->level + 1, entry->sides);

    switch (entry->damage) {
        case damage_acid:
            if (hit && rand_below(2) == 0) {
                bool resists = hero_resists(prop_acid_resistance, mres::acid);
                if (!resists) hurt_flash();
                if (!hero_blind() && gflags.verbose) msg_you("are splashed by %s acid!", monster_possessive(m));
                else msg_you("are splashed!");
                if (!resists) monster_damages_hero(m, t);
                if (rand_below(30) == 0) erode_worn_armor(&hero_monster, true);
            }
            if (hit) {
                if (attack_type == attack_kick) {
                    if (worn_boots && rand_below(6) == 0) erode_object(worn_boots, "boots", erode_corrode, true, &hero_monster);
                } else if (attack_type == attack_claw || attack_type == attack_touch || attack_type == attack_weapon ||
                           attack_type == attack_magic) {
                    passive_damage_to_object(m, nullptr, entry);
                }
            }
            record_exercise(attr_str, false);
            break;
        case damage_stone:
            if (hit && hero_exposed_to_touch(attack_type) && !hero_resists(prop_stoning_resistance, mres::stoning) &&
                !(turns_to_stone_golem(hero_monster.kind) && take_monster_form(mk_stone_golem))) {
                msg_you("turn to stone...");
                die_by_monster(m);
                return 2;
            }
            break;
        case damage_rust:
        case damage_corrode:
            if (hit && !m->cancelled) {
                int kind = entry->damage == damage_rust ? erode_rust : erode_corrode;
                if (attack_type == attack_kick) {
                    if (worn_boots) erode_object(worn_boots, "boots", kind, true, &hero_monster);
                } else if (attack_type == attack_claw || attack_type == attack_touch || attack_type == attack_weapon ||
                           attack_type == attack_magic) {
                    passive_damage_to_object(m, nullptr, entry);
                }
            }
            break;
        case damage_magic_missile:
            if (hero_resists(prop_magic_resistance, 0)) {
                shield_effect_at(hero.x, hero.y);
                show_message("A hail of magic missiles narrowly misses you!");
            } else {
                msg_you("are hit by magic missiles appearing from thin air!");
                monster_damages_hero(m, t);
            }
            break;
        case damage_disenchant:
            if (hit) {
                if (attack_type == attack_kick) {
                    if (worn_boots) passive_damage_to_object(m, worn_boots, entry);
                } else if (attack_type == attack_bite || attack_type == attack_butt ||
                           (attack_type >= attack_sting && attack_type < attack_weapon)) {
                    // teeth, horns, stings and the like touch no object
                } else {
                    passive_damage_to_object(m, nullptr, entry);
                }
            }
            break;
        default: break;
    }

    if (alive && !m->cancelled && rand_below(3) != 0) {
        switch (entry->damage) {
            case damage_fire:
                if (!monster_adjacent_to(m, hero.x, hero.y)) break;
                if (hero_resists(prop_fire_resistance, mres::fire)) {
                    shield_effect_at(hero.x, hero.y);
                    msg_you_feel("mildly warm.");
                    golem_elemental_effect(damage_fire, t);
                } else {
                    hurt_flash();
                    msg_you("are suddenly very hot!");
                    monster_damages_hero(m, t);
                }
                break;
            case damage_cold:
                if (!monster_adjacent_to(m, hero.x, hero.y)) break;
                if (hero_resists(prop_cold_resistance, mres::cold)) {
                    shield_effect_at(hero.x, hero.y);
                    msg_you_feel("a mild chill.");
                    golem_elemental_effect(damage_cold, t);
                } else {
                    hurt_flash();
                    msg_you("are suddenly very cold!");
                    monster_damages_hero(m, t);
                    m->hit_points += t / 2;
                    if (m->hit_points > m->max_hit_points) m->max_hit_points = m->hit_points;
                    if (m->max_hit_points > 8 * (m->level + 1)) divide_monster(m, nullptr);
                }
                break;
            case damage_shock:
                if (hero_resists(prop_shock_resistance, mres::electricity)) {
                    shield_effect_at(hero.x, hero.y);
                    msg_you_feel("a mild tingle.");
                    golem_elemental_effect(damage_shock, t);
                } else {
                    hurt_flash();
                    msg_you("are jolted with electricity!");
                    monster_damages_hero(m, t);
                }
                break;
            case damage_stun:
                if (!hero_stunned()) set_stun(t, true);
                break;
            case damage_paralyse:
                if (m->kind == kind_of(mk_floating_eye)) {
                    if (!hero_sees_monster(m)) break;
                    if (!m->can_see) {
                        show_message("%s cannot defend itself.", monster_adj_name_cap(m, "blind"));
                        if (rand_below(500) == 0) adjust_luck(-1);
                    } else if (hero_reflects()) {
                        show_message("%s gaze is reflected by your %s.", monster_possessive_cap(m),
                                     reflecting_item_word());
                    } else if (has_property(prop_free_action)) {
                        msg_you("momentarily stiffen under %s gaze!", monster_possessive(m));
                    } else {
                        msg_you("are frozen by %s gaze!", monster_possessive(m));
                        bool long_stare = effective_attribute(attr_wis) <= 12 && rand_below(4) == 0;
                        freeze_hero(long_stare ? 127 : t);
                    }
                } else if (has_property(prop_free_action)) {
                    msg_you("momentarily stiffen.");
                } else {
                    msg_you("are frozen by %s!", monster_the_name(m));
                    freeze_hero(t);
                    record_exercise(attr_dex, false);
                }
                break;
            default: break;
        }
    }
    return alive | hit;
}

int flash_blinds_monster(monster *m, object *source) {
    int shown = 0;
    if (m->asleep) {
        m->asleep = false;
        if (hero_sees_monster(m)) {
            msg_the("flash awakens %s.", monster_the_name(m));
            shown = 1;
        }
    }
    if (m->kind->mclass == mclass_light || resists_blinding(m)) return shown;
    int sx = hero.x, sy = hero.y;
    if (source) object_map_position(source, &sx, &sy, 0);
    int d = squared_distance(sx, sy, m->x, m->y);
    if (hero_sees_monster(m)) {
        show_message("%s is blinded by the flash!", monster_the_name_cap(m));
        shown = 1;
    }
    if (m->kind == kind_of(mk_gremlin)) {
        int amount = source && source->kind == kind_wand_light ? roll_dice(source->enchantment + 1, 4)
                                                                : rand_below(std::min(m->hit_points, 4));
        show_message("%s %s!", monster_the_name_cap(m), amount > m->hit_points / 2 ? "wails in agony" : "cries out in pain");
        m->hit_points -= amount;
        if (m->hit_points <= 0) {
            if (gflags.monsters_moving) monster_killed_by(m, nullptr, damage_blind);
            else hero_kills_monster(m);
        } else if (is_in_sight(m->x, m->y) && !sense_monster(m)) {
            remember_unseen_monster(m->x, m->y);
        }
    }
    if (m->hit_points > 0) {
        if (!gflags.monsters_moving) anger_monster(m);
        if (d < 9 && !m->shopkeeper && rand_below(4) != 0)
            make_monster_flee(m, rand_below(4) ? roll_die(100) : 0, false, true);
        m->can_see = false;
        m->blind_timer = d < 3 ? 0 : static_cast<uint8_t>(std::min(roll_die(50 / d + 1), 127));
    }
    return shown;
}
