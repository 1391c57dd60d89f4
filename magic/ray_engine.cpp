// The ray engine. A ray is a bolt, a spell ray or a breath: it crosses the
// map square by square for 7 to 13 squares, each square's terrain may
// change it (fire boils water, cold freezes it, doors burn or shatter), it
// hits or misses the monsters and the hero on its way, reflects from those
// who reflect, and bounces off walls. Each bounce costs one square of range,
// each hit or reflection two.

#include "magic/rays.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/attributes.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/map_geometry.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/timeouts.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/erosion.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/beams.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_death.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "monsters/temple_priests.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "objects/worn_items.h"
#include "storage/game_end.h"

// index  name
const char *const ray_names[ray_name_count] = {
    "magic missile",            // 0  wands
    "bolt of fire",             // 1
    "bolt of cold",             // 2
    "sleep ray",                // 3
    "death ray",                // 4
    "bolt of lightning",        // 5
    "",                         // 6
    "",                         // 7
    "",                         // 8
    "",                         // 9
    "magic missile",            // 10 spells
    "fireball",                 // 11
    "cone of cold",             // 12
    "sleep ray",                // 13
    "finger of death",          // 14
    "bolt of lightning",        // 15
    "",                         // 16
    "",                         // 17
    "",                         // 18
    "",                         // 19
    "blast of missiles",        // 20 breath
    "blast of fire",            // 21
    "blast of frost",           // 22
    "blast of sleep gas",       // 23
    "blast of disintegration",  // 24
    "blast of lightning",       // 25
    "blast of poison gas",      // 26
    "blast of acid",            // 27
    "",                         // 28
    "",                         // 29
};
static_assert(sizeof ray_names / sizeof ray_names[0] == ray_name_count);

// The sign is dropped, so -21 and 21 both give "blast of fire". From -30 downwards only the last
// digit counts: -31 becomes 31, then 1, "bolt of fire". A positive type beyond the table gives an
// empty string, never a null pointer.
const char *ray_name(int type) {
    int index = std::abs(type);
    if (type <= -30) index %= 10;
    return index < ray_name_count ? ray_names[index] : "";
}

namespace {

// The sign of the type tells whose ray it is, and zero falls on the hero's side. Blame, shop
// bills, kill credit and the halving of damage all hang on this test.
bool hero_ray(int type) { return type >= 0; }
// The spellbook a hero's spell ray stands for, 0 for the other types.
int spell_kind_of(int type) {
    // The order must follow types 10 to 14 in ray_names, as the index is type - 10: type 12, "cone
    // of cold", picks the third book. Type 15 is a hero's spell for hero_spell_ray but has no book
    // here, so it gets no skill bonus to hit.
    static const int books[] = {kind_spellbook_magic_missile, kind_spellbook_fireball, kind_spellbook_cone_of_cold,
                                kind_spellbook_sleep, kind_spellbook_finger_of_death};
    return type >= 10 && type <= 14 ? books[type - 10] : 0;
}
bool hero_spell_ray(int type) { return type >= 10 && type <= 19; }

// Whether the hero shrugs off a ray of the kind (the flash is not shown).
bool hero_resists_ray(int type) {
    // hero_resists_ray_element answers for ray_death only when it is a disintegration, so the
    // plain death ray has to be settled here, by the hero's kind or his magic resistance.
    if (ray_damage_kind(type) == ray_death && !ray_is_disintegration(type))
        return immune_to_death(hero_monster.kind) || hero_magic_resistant();
    return hero_resists_ray_element(ray_damage_kind(type), ray_is_disintegration(type));
}

bool monster_resists_element(const monster *m, uint16_t bit) { return (m->resistances & bit) != 0; }

int spell_bonus_for(int type) { return hero_spell_ray(type) ? spell_damage_bonus() : 0; }

}  // namespace

// A null kind counts as not immune, so callers may pass a kind that is not set.
bool immune_to_death(const monster_kind *k) { return k && (kind_is_nonliving(k) || kind_has2(k, mf2::demon)); }

// A plain death ray always gets false here, even for a hero it cannot kill; callers that care must
// ask immune_to_death and hero_magic_resistant themselves, as hero_resists_ray does.
bool hero_resists_ray_element(int kind, bool disintegration) {
    switch (kind) {
        case ray_magic_missile: return hero_magic_resistant();
        case ray_fire: return hero_resists(prop_fire_resistance, mres::fire);
        case ray_cold: return hero_resists(prop_cold_resistance, mres::cold);
        case ray_lightning: return hero_resists(prop_shock_resistance, mres::electricity);
        case ray_poison_gas: return hero_resists(prop_poison_resistance, mres::poison);
        case ray_acid:
            // Acid does not go through hero_resists like the other elements: only an extrinsic
            // source or the resistance bit of the hero's current kind counts.
            return hero.properties[prop_acid_resistance].extrinsic ||
                   (hero_monster.kind && (hero_monster.kind->resistances & mres::acid));
        case ray_death:
            return disintegration && hero_resists(prop_disintegration_resistance, mres::disintegration);
        default: return false;
    }
}

// ---------------------------------------------------------------------------
// Hit rolls

int spell_hit_bonus(int spell_kind) {
    // The kind indexes object_kinds directly, so it must be a real spellbook; ray_hit_roll keeps 0
    // away. Skill gives -4, 0, 2 or 3, and the dexterity bonus is added on top.
    int bonus = 0;
    int school = object_kinds[spell_kind].skill;
    switch (hero.skills[school].level) {
        case skill_restricted:
        case skill_unskilled: bonus = -4; break;
        case skill_basic: bonus = 0; break;
        case skill_skilled: bonus = 2; break;
        default: bonus = 3; break;
    }
    return bonus + dexterity_hit_bonus();
}

bool ray_hit_roll(int ac, int spell_kind) {
    // Lower armour class is harder to hit. With class 0 and no bonus, 3 - chance < 0 needs a
    // chance of 4 to 19, so 16 rolls in 20 hit; a bonus of -4 needs 8 to 19, which leaves 12 in
    // 20.
    int bonus = spell_kind ? spell_hit_bonus(spell_kind) : 0;
    int chance = rand_below(20);
    // A chance of 0 gets a second roll instead of an outright hit or miss: against class 3 with no
    // bonus only a 1 or 2 on the ten-sided die hits.
    if (chance == 0) return roll_die(10) < ac + bonus;
    // Negative armour protects by a random share of its value each time: class -10 counts as
    // anything from -1 to -10 for this roll.
    if (ac < 0) ac = -roll_die(-ac);
    return 3 - chance < ac + bonus;
}

// ---------------------------------------------------------------------------
// The ray on a monster

namespace {

// A monster that the disintegration reaches: its shield, else its suit
// (the cloak over it goes at once), else the cloak and shirt go and it dies.
int disintegrate_monster(monster *m, object **destroyed) {
    // The shield or suit is only handed back through destroyed, still worn, so that the caller can
    // name it in a message before using it up. A cloak over the suit is used up here, without a
    // message.
    if (object *shield = mon_worn_in_slot(m, worn_bit_shield)) {
        *destroyed = shield;
        return 0;
    }
    if (object *suit = mon_worn_in_slot(m, worn_bit_armor)) {
        *destroyed = suit;
        if (object *cloak = mon_worn_in_slot(m, worn_bit_cloak)) monster_uses_up_object(m, cloak);
        return 0;
    }
    if (object *cloak = mon_worn_in_slot(m, worn_bit_cloak)) monster_uses_up_object(m, cloak);
    if (object *shirt = mon_worn_in_slot(m, worn_bit_shirt)) monster_uses_up_object(m, shirt);
    // The callers compare the returned damage with 1000 to recognise a monster that is
    // disintegrated outright, so this value must stay in step with ray_strikes_monster and
    // ray_inside_engulfer.
    return 1000;
}

}  // namespace

int ray_hits_monster(monster *m, int type, int dice, object **destroyed) {
    *destroyed = nullptr;
    // The hit points are taken off here, but nobody is killed: the caller must look at the return
    // value and at hit_points and deal with the death. It must also use up the item left in
    // destroyed. Most kinds break out to the shared end, where resistance, doubling and halving
    // apply; disintegration and death rays return early and skip it.
    int damage = 0;
    bool resisted = false;
    switch (ray_damage_kind(type)) {
        case ray_magic_missile:
            if (resists_magic(m)) {
                resisted = true;
                break;
            }
            damage = roll_dice(dice, 6) + spell_bonus_for(type);
            break;
        case ray_fire:
            if (monster_resists_element(m, mres::fire)) {
                resisted = true;
                break;
            }
            damage = roll_dice(dice, 6);
            // A monster that resists cold suffers more from fire, by a flat 7. The cold case below
            // mirrors this with extra three-sided dice: six dice against a fire-resistant monster
            // roll 6d6 plus 6d3.
            if (monster_resists_element(m, mres::cold)) damage += 7;
            damage += spell_bonus_for(type);
            // Carried items are at risk only if burn_worn_armor returns true; each class then has
            // its own roll, one in three for potions and scrolls, one in five for spellbooks.
            if (burn_worn_armor(m)) {
                if (!rand_below(3)) destroy_monster_items(m, potion_class, damage_fire);
                if (!rand_below(3)) destroy_monster_items(m, scroll_class, damage_fire);
                if (!rand_below(5)) destroy_monster_items(m, spellbook_class, damage_fire);
            }
            break;
        case ray_cold:
            if (monster_resists_element(m, mres::cold)) {
                resisted = true;
                break;
            }
            damage = roll_dice(dice, 6);
            if (monster_resists_element(m, mres::fire)) damage += roll_dice(dice, 3);
            damage += spell_bonus_for(type);
            if (!rand_below(3)) destroy_monster_items(m, potion_class, damage_cold);
            break;
        case ray_sleep:
            // Sleep leaves damage at 0, so the shared end changes nothing. Only the plain type
            // ray_sleep is passed on as a wand; spell and breath types give class 0.
            sleep_monster_for(m, roll_dice(dice, 25), type == ray_sleep ? wand_class : 0);
            break;
        case ray_death:
            if (ray_is_disintegration(type)) {
                if (monster_resists_element(m, mres::disintegration)) {
                    resisted = true;
                    break;
                }
                // At this point the result is either 0, with one item in destroyed, or 1000, which
                // is also taken off the hit points.
                damage = disintegrate_monster(m, destroyed);
                // Neither doubling nor halving touches a disintegration.
                if (damage < 0) damage = 0;
                m->hit_points -= damage;
                return damage;
            }
            // This must come before the immunity test, or the ray would merely be resisted.
            // Maximum hit points grow by half up to 999 and are refilled: 100 becomes 150, while
            // 800 would give 1200 and stops at 999.
            if (monster_is_kind(m, mk_death)) {
                m->max_hit_points += m->max_hit_points / 2;
                if (m->max_hit_points > 999) m->max_hit_points = 999;
                m->hit_points = m->max_hit_points;
                return 0;
            }
            if (immune_to_death(m->kind) || resists_magic(m)) {
                resisted = true;
                break;
            }
            // One more than the monster has, so its hit points end at exactly -1 whatever they
            // were; no bonus or halving may touch this figure.
            damage = m->hit_points + 1;
            m->hit_points -= damage;
            return damage;
        case ray_lightning:
            // Resistance does not break out of this case: the blinding flash and the loss of wands
            // and rings still follow. The spell bonus is added even then, which is why the shared
            // end spares lightning when it clears resisted damage.
            if (monster_resists_element(m, mres::electricity)) resisted = true;
            else damage = roll_dice(dice, 6);
            damage += spell_bonus_for(type);
            // An engulfer holding the hero is not blinded by a ray of positive type. The new
            // blindness adds to the old and is capped at 127: 100 turns left plus a roll of 40
            // gives 127, not 140.
            if (!resists_blinding(m) && !(m == hero.holder && hero_engulfed() && type > 0)) {
                int blind = m->blind_timer + roll_die(50);
                m->can_see = false;
                m->blind_timer = static_cast<uint8_t>(blind > 127 ? 127 : blind);
            }
            if (!rand_below(3)) destroy_monster_items(m, wand_class, damage_shock);
            if (!rand_below(3)) destroy_monster_items(m, ring_class, damage_shock);
            break;
        case ray_poison_gas:
            if (monster_resists_element(m, mres::poison)) resisted = true;
            else damage = roll_dice(dice, 6);
            break;
        case ray_acid:
            if (monster_resists_element(m, mres::acid)) {
                resisted = true;
                break;
            }
            damage = roll_dice(dice, 6);
            if (!rand_below(6) && m->wielded) rust_or_corrode_object(m->wielded, true, false);
            if (!rand_below(6)) erode_worn_armor(m, true);
            break;
        default: break;
    }
    if (resisted) {
        shield_effect_at(m->x, m->y);
        if (ray_damage_kind(type) != ray_lightning) damage = 0;
    }
    // The order matters for odd results: a spell's 7 is doubled to 14 and then, if the monster
    // resists, halved back to 7, whereas halving first would lose a point. Only the hero's rays
    // are subject to either step.
    if (hero_spell_ray(type) && double_beam_damage()) damage *= 2;
    if (hero_ray(type) && damage > 0 && monster_resists_damage(m, type < 10 ? wand_class : 0, 0, false))
        damage /= 2;
    // A negative spell bonus could push the sum below zero, and subtracting that would heal the
    // monster.
    if (damage < 0) damage = 0;
    m->hit_points -= damage;
    return damage;
}

// ---------------------------------------------------------------------------
// The ray on the hero

namespace {

void hero_killed_by_ray(const char *name) {
    // The cause of death has to be in place before end_game is called.
    std::snprintf(killer_text, sizeof killer_text, "%s", name);
    killer_format = 0;
    end_game(cause_died);
}

// The breath of disintegration: a shield goes, else the cloak and the suit,
// else the cloak and the shirt, and with no body armour the hero with them.
void disintegrate_hero(int type, const char *name) {
    if (hero_resists(prop_disintegration_resistance, mres::disintegration)) {
        msg_you("are not disintegrated.");
        return;
    }
    // One layer stops the breath. A shield spares everything else, and a suit is lost with its
    // cloak but spares the shirt; the hero dies only when he wears neither shield nor suit.
    if (worn_shield) {
        destroy_worn_armor(worn_shield);
        return;
    }
    if (worn_armor) {
        if (worn_cloak) destroy_worn_armor(worn_cloak);
        destroy_worn_armor(worn_armor);
        return;
    }
    if (worn_cloak) destroy_worn_armor(worn_cloak);
    if (worn_shirt) destroy_worn_armor(worn_shirt);
    hero.grave_arise_kind = type == -ray_disintegration ? -3 : -1;
    hero_killed_by_ray(name);
}

void corrode_hero_weapons() {
    // With two weapons in use each hand has its own one in three chance to corrode; a single
    // weapon has one in six. The armour roll is separate from both.
    bool two = hero.two_weapon != 0;
    if (worn_weapon && !rand_below(two ? 3 : 6)) rust_or_corrode_object(worn_weapon, true, false);
    if (two && worn_alt_weapon && !rand_below(3)) rust_or_corrode_object(worn_alt_weapon, true, false);
    if (!rand_below(6)) erode_worn_armor(nullptr, true);
}

}  // namespace

void ray_hits_hero(int type, int dice, const char *name, int x, int y) {
    // Each case sets damage for the shared end, which halves it if due and applies it. Resistance
    // stops the damage but not always the side effects: fire still burns armour and items, and
    // lightning still destroys wands and rings. The caller has already made the hit roll and dealt
    // with reflection.
    int damage = 0;
    switch (ray_damage_kind(type)) {
        case ray_magic_missile:
            if (hero_magic_resistant()) {
                shield_effect_at(x, y);
                msg_the("missiles bounce off!");
            } else {
                damage = roll_dice(dice, 6);
                record_exercise(attr_str, false);
            }
            break;
        case ray_fire:
            if (hero_resists(prop_fire_resistance, mres::fire)) {
                shield_effect_at(x, y);
                msg_you("don't feel hot!");
                golem_elemental_effect(damage_fire, roll_dice(dice, 6));
            } else {
                damage = roll_dice(dice, 6);
            }
            // Outside the resistance test on purpose: a fire-resistant hero is rid of slime too,
            // and his belongings can still burn.
            slime_burned_off();
            if (burn_worn_armor(&hero_monster)) {
                if (!rand_below(3)) destroy_hero_items(potion_class, damage_fire);
                if (!rand_below(3)) destroy_hero_items(scroll_class, damage_fire);
                if (!rand_below(5)) destroy_hero_items(spellbook_class, damage_fire);
            }
            break;
        case ray_cold:
            if (hero_resists(prop_cold_resistance, mres::cold)) {
                shield_effect_at(x, y);
                msg_you("don't feel cold.");
                golem_elemental_effect(damage_cold, roll_dice(dice, 6));
            } else {
                damage = roll_dice(dice, 6);
            }
            if (!rand_below(3)) destroy_hero_items(potion_class, damage_cold);
            break;
        case ray_sleep:
            if (hero_resists(prop_sleep_resistance, mres::sleep)) {
                shield_effect_at(hero.x, hero.y);
                msg_you("don't feel sleepy.");
            } else {
                // A negative count stands for helpless turns, as in set_multi_count; six dice give
                // 6 to 150 of them.
                become_helpless(-roll_dice(dice, 25), true);
            }
            break;
        case ray_death:
            if (ray_is_disintegration(type)) {
                disintegrate_hero(type, name);
            } else if (immune_to_death(hero_monster.kind)) {
                shield_effect_at(x, y);
                msg_you("seem unaffected.");
            } else if (hero_magic_resistant()) {
                shield_effect_at(x, y);
                msg_you("aren't affected.");
            } else {
                hero_killed_by_ray(name);
            }
            // Nothing is left for the shared end: the ray has either killed, taken armour or
            // failed, and no hit points are to be deducted.
            return;
        case ray_lightning:
            if (hero_resists(prop_shock_resistance, mres::electricity)) {
                shield_effect_at(x, y);
                msg_you("aren't affected.");
                golem_elemental_effect(damage_shock, roll_dice(dice, 6));
            } else {
                damage = roll_dice(dice, 6);
                record_exercise(attr_con, false);
            }
            if (!rand_below(3)) destroy_hero_items(wand_class, damage_shock);
            if (!rand_below(3)) destroy_hero_items(ring_class, damage_shock);
            break;
        case ray_poison_gas:
            // The poison's effect is left to poison_hero, so damage stays 0 here and the halving
            // below does not apply to it.
            poison_hero("blast", attr_dex, "poisoned blast", 15);
            break;
        case ray_acid:
            if (!hero_resists_ray(type)) {
                damage = roll_dice(dice, 6);
                msg_the("acid burns!");
                record_exercise(attr_str, false);
            }
            corrode_hero_weapons();
            break;
        default: break;
    }
    // Types -20 to -29 are breaths and are not halved, nor are the hero's own rays. Halving rounds
    // up, so 7 becomes 4 and a single point of damage remains 1.
    bool monster_spell_or_wand = (type <= -1 && type >= -19) || type < -29;
    if (has_property(prop_half_spell_damage) && damage && monster_spell_or_wand) damage = (damage + 1) / 2;
    take_damage(damage, name, 0);
}

// ---------------------------------------------------------------------------
// The ray on the square

namespace {

// Messages a ray or a burst shows once however many squares it crosses.
// Scratch of one ray or explosion.
struct once_notes {
    bool web, evaporates, some_water, freezes, melts;
};
// Shared by all the square routines below, so reset_ray_messages must clear it before a new ray,
// or messages from the last one stay silent. fire_ray clears it both before and after its flight.
once_notes shown_once;

void drain_pool(int x, int y, bool by_hero) {
    map_cell &c = level_cell(x, y);
    // Only a pool dries up, leaving a pit already known to the hero. Any other water passed in
    // keeps its terrain and just gives the weaker message.
    if (c.terrain == terrain_pool) {
        c.terrain = terrain_room;
        c.flags = 0;
        if (level_trap *t = create_trap_at(x, y, trap_pit)) t->seen = true;
        update_square(x, y);
        if (!shown_once.evaporates) {
            shown_once.evaporates = true;
            if (is_in_sight(x, y)) show_message("The water evaporates.");
            else msg_you_hear("hissing gas.");
        }
        (void)by_hero;
        return;
    }
    if (!shown_once.some_water) {
        shown_once.some_water = true;
        if (is_in_sight(x, y)) show_message("Some water evaporates.");
        else msg_you_hear("hissing gas.");
    }
}

// Fire on the square; the change of range.
int fire_on_square(int x, int y, int type) {
    if (level_trap *t = trap_at_spot(x, y); t && t->kind == trap_web) {
        bool seen = is_in_sight(x, y);
        if (seen && !shown_once.web) {
            shown_once.web = true;
            show_message("A web bursts into flames!");
        }
        destroy_floor_trap(t);
        if (seen) update_square(x, y);
    }
    // Read after the web is gone, since fire burns a web and still acts on the ground beneath. Ice
    // is tried first and returns at once, so the water it leaves is not boiled by the same pass
    // over the square.
    int terrain = level_cell(x, y).terrain;
    if (is_ice_square(x, y)) {
        melt_ice(x, y);
        return 0;
    }
    if (terrain == terrain_pool) {
        drain_pool(x, y, hero_ray(type));
        // Boiling away a pool costs three squares of range, whereas the moat and open water below
        // cost none and stay as they are.
        return -3;
    }
    if (terrain == terrain_moat || terrain == terrain_water) {
        drain_pool(x, y, hero_ray(type));
        return 0;
    }
    if (terrain == terrain_fountain) {
        if (is_in_sight(x, y)) show_message("Steam billows from the fountain.");
        maybe_dry_fountain(x, y, hero_ray(type));
        return -1;
    }
    return 0;
}

// Cold over water or lava; the change of range (none: not such a square).
bool cold_on_liquid(int x, int y, int *change) {
    map_cell &c = level_cell(x, y);
    // A raised drawbridge hides what lies beneath it in its flag bits, so both the terrain and
    // those bits must be looked at. For any other square, change is left untouched and the
    // caller's 0 stands.
    bool bridge = c.terrain == terrain_drawbridge_up;
    int under = c.flags & drawbridge_under_mask;
    bool water = c.terrain == terrain_pool || c.terrain == terrain_moat || c.terrain == terrain_water ||
                 (bridge && under == drawbridge_under_moat);
    bool lava = c.terrain == terrain_lava || (bridge && under == drawbridge_under_lava);
    if (!water && !lava) return false;
    bool seen = is_in_sight(x, y);
    if (c.terrain == terrain_water) {
        if (seen) msg_the("water freezes for a moment.");
        else msg_you_hear("a soft crackling.");
        *change = -1000;
        return true;
    }
    *change = -3;
    // Noted before the terrain is overwritten, because both the ice flag and the message below
    // need to know what was there.
    bool was_moat = c.terrain == terrain_moat;
    if (bridge) {
        // The bridge square keeps its own terrain; only the bits for what lies under it change, to
        // floor over lava and ice over the moat.
        c.flags = static_cast<uint8_t>((c.flags & ~drawbridge_under_mask) |
                                       (lava ? drawbridge_under_floor : drawbridge_under_ice));
    } else if (lava) {
        c.terrain = terrain_room;
        c.flags = 0;
    } else {
        c.terrain = terrain_ice;
        // The flag lets melt_ice tell later whether to bring back a moat or a pool.
        c.flags = was_moat ? ice_over_moat : 0;
    }
    bury_objects_at(x, y);
    if (seen) {
        if (!shown_once.freezes) {
            shown_once.freezes = true;
            if (was_moat && !same_level(hero.level, dungeon_landmarks.medusa) && !on_water_level())
                show_message("The moat is bridged with ice!");
            else if (lava)
                show_message("The lava cools and solidifies.");
            else
                show_message("The water freezes.");
        }
        update_square(x, y);
    } else if (!lava && gflags.sound) {
        msg_you_hear("a crackling sound.");
    }
    // The hero may be in the liquid that has just turned solid. Under water he is brought out and
    // the map and vision are redone; held in lava, he is stuck for 20 to 69 turns unless he can
    // pass through walls.
    if (x == hero.x && y == hero.y) {
        if (hero_under_water()) {
            hero.state_bits &= ~state_under_water;
            redraw_map();
            vision_recalc_pending = 1;
        } else if (hero.trap_turns && hero.trap_type == hold_lava) {
            if (has_property(prop_passes_walls)) {
                msg_you("pass through the now-solid rock.");
                hero.trap_turns = 0;
            } else {
                hero.trap_type = hold_stuck_in_floor;
                hero.trap_turns = 20 + rand_below(50);
                msg_you("are firmly stuck in the cooling rock.");
            }
        }
    } else if (monster *m = unburied_monster_at(x, y); m && m->hidden && kind_has1(m->kind, mf1::swims)) {
        // A swimmer hiding in the water has nothing to hide under once the surface is solid.
        m->hidden = false;
        update_square(x, y);
    }
    retime_ice_timers_at(x, y, true);
    return true;
}

bool shut_door_at(int x, int y) {
    const map_cell &c = level_cell(x, y);
    // Open, broken and missing doors do not count; only the closed and locked bits stop a ray.
    return c.terrain == terrain_door && (c.flags & (door_closed | door_locked));
}

// The ray meets a shut door: it burns, shatters, splinters or is destroyed,
// or absorbs the ray.
void ray_meets_door(int x, int y, int type, bool *shop_damage) {
    // A kind that leaves seen_text null cannot break the door. This includes the plain death ray,
    // since only disintegration sets a text under ray_death.
    int kind = ray_damage_kind(type);
    const char *seen_text = nullptr;
    bool broken_only = false;
    bool seen = is_in_sight(x, y);
    switch (kind) {
        case ray_fire:
            seen_text = "The door is consumed in flames!";
            if (!seen) msg_you("smell smoke.");
            break;
        case ray_cold:
            seen_text = "The door freezes and shatters!";
            if (!seen) msg_you_feel("cold.");
            break;
        case ray_death:
            if (ray_is_disintegration(type)) {
                seen_text = "The door disintegrates!";
                if (!seen && gflags.sound) msg_you_hear("crashing wood.");
            }
            break;
        case ray_lightning:
            seen_text = "The door splinters!";
            broken_only = true;
            if (!seen && gflags.sound) msg_you_hear("crackling.");
            break;
        default: break;
    }
    if (!seen_text) {
        int a = std::abs(type);
        if (seen) msg_the("door absorbs %s %s!", hero_ray(type) ? "your" : "the",
                          a < 10 ? "bolt" : a < 20 ? "spell" : "blast");
        else msg_you_feel("vibrations.");
        return;
    }
    map_cell &c = level_cell(x, y);
    // The old state and any trap on the door are wiped together. Lightning leaves a broken door,
    // the other destructive rays none at all.
    c.flags = static_cast<uint8_t>((c.flags & ~door_state_mask & ~door_trapped) | (broken_only ? door_broken : door_none));
    if (in_shop_room(x, y)) {
        // Damage by the hero is entered at 400 and noted in shop_damage, so that fire_ray can
        // demand payment after the flight. Anyone else's is entered at 0 and sends him no bill.
        if (hero_ray(type)) {
            add_shop_damage(x, y, 400);
            *shop_damage = true;
        } else {
            add_shop_damage(x, y, 0);
        }
    }
    // The square no longer blocks the view, and this has to be recorded whether or not the hero
    // saw the door go.
    mark_sight_clear(x, y);
    if (seen) {
        show_message("%s", seen_text);
        update_square(x, y);
    }
    int px = 0, py = 0;
    if (hero_picking_lock_at(&px, &py) && px == x && py == y) halt_occupation();
}

}  // namespace

void reset_ray_messages() { shown_once = once_notes{}; }

int ray_hits_floor(int x, int y, int type, bool *shop_damage) {
    // The result is added to the ray's range: 0, -1 for a fountain, -3 for a boiled pool or frozen
    // liquid, and -1000 to end the ray. Water is dealt with before the door, items on the floor
    // after it.
    int change = 0;
    int kind = ray_damage_kind(type);
    if (kind == ray_fire) change = fire_on_square(x, y, type);
    else if (kind == ray_cold) cold_on_liquid(x, y, &change);
    if (shut_door_at(x, y)) {
        ray_meets_door(x, y, type, shop_damage);
        // A shut door ends the ray even if it survives; this replaces any smaller change from the
        // terrain.
        change = -1000;
    }
    if (kind == ray_fire && current_level.objects[x][y]) {
        bool seen = is_in_sight(x, y);
        if (burn_paper_at(x, y, false, hero_ray(type)) && seen) {
            update_square(x, y);
            msg_you("%s of smoke.", !hero_blind() ? "see a puff" : "smell a whiff");
        }
    }
    if (monster *m = unburied_monster_at(x, y)) {
        // This happens before any hit roll, so a ray that misses still wakes the monster, uncovers
        // a mimic and, if it is the hero's, angers its target.
        m->asleep = false;
        if (m->disguise_type) reveal_mimic(m);
        if (hero_ray(type)) {
            anger_monster(m);
            if (m->temple_priest && in_own_temple(m, m->x, m->y)) shrine_god_strikes_hero(m);
            else if (m->shopkeeper && !rooms_at_square(hero.x, hero.y, room_shop_base)[0]) shopkeeper_pursues(m);
        }
    }
    return change;
}

// ---------------------------------------------------------------------------
// The square routines that explosions and traps share

int burn_paper_at(int x, int y, bool tell, bool hero_caused) {
    int total = 0;
    for (object *o = current_level.objects[x][y], *next; o; o = next) {
        // Taken before anything burns, since the object may be deleted or used up in the loop
        // body.
        next = o->nexthere;
        bool paper = (o->object_class == scroll_class && o->kind != kind_scroll_fire) ||
                     (o->object_class == spellbook_class && o->kind != kind_spellbook_fireball);
        if (!paper || object_resist_roll(o, 2, 100)) continue;
        int32_t burnt = 0;
        // Every copy in a stack burns on its own with a chance of one in three, so part of a stack
        // can survive.
        for (int32_t i = 0; i < o->quantity; ++i)
            if (!rand_below(3)) ++burnt;
        if (!burnt) continue;
        char singular[256] = "", plural[256] = "";
        if (tell) {
            int32_t quantity = o->quantity;
            // The count is set to 1 only while the singular name is built, and must be restored
            // before the stack is reduced below.
            o->quantity = 1;
            bool here = x == hero.x && y == hero.y;
            std::snprintf(singular, sizeof singular, "%s",
                          here ? object_short_name(o) : name_from_afar(o, object_short_name));
            o->quantity = quantity;
            std::snprintf(plural, sizeof plural, "%s", plural_of(singular));
        }
        // What the hero burns goes through use_up_floor_object; otherwise the stack is cut down
        // here and its weight worked out again, or the object is deleted if nothing is left.
        if (hero_caused) {
            use_up_floor_object(o, burnt);
        } else if (burnt < o->quantity) {
            o->quantity -= burnt;
            o->weight = static_cast<uint32_t>(object_weight(o));
        } else {
            delete_object(o);
        }
        if (tell) {
            if (burnt == 1) show_message("%s burns.", with_article_a_cap(singular));
            else show_message("%ld %s burn.", static_cast<long>(burnt), plural);
        }
        total += burnt;
    }
    return total;
}

void melt_ice(int x, int y) {
    map_cell &c = level_cell(x, y);
    if (c.terrain == terrain_drawbridge_up) {
        c.flags = static_cast<uint8_t>((c.flags & ~drawbridge_under_mask) | drawbridge_under_moat);
    } else {
        // The flag set by cold_on_liquid decides between moat and pool, and is cleared only after
        // it has been read.
        c.terrain = (c.flags & ice_over_moat) ? terrain_moat : terrain_pool;
        c.flags = static_cast<uint8_t>(c.flags & ~ice_over_moat);
    }
    retime_ice_timers_at(x, y, false);
    unbury_objects_at(x, y);
    if (hero_under_water()) vision_recalc_pending = 1;
    update_square(x, y);
    bool seen = is_in_sight(x, y);
    if (seen && !shown_once.melts) {
        shown_once.melts = true;
        show_message("The ice crackles and melts.");
    }
    if (object *boulder = object_of_kind_at(kind_boulder, x, y)) {
        if (seen) show_message("%s settles...", with_article_a_cap(object_short_name(boulder)));
        // Boulders that lay on the ice sink one after another until the square is no longer water
        // or none is left. Each must be taken off the floor before boulder_into_pool gets it, and
        // is put back if that fails.
        while (is_water_square(x, y)) {
            boulder = object_of_kind_at(kind_boulder, x, y);
            if (!boulder) break;
            obj_extract_self(boulder);
            if (!boulder_into_pool(boulder, x, y, false)) {
                impossible("melt_ice: no pool?");
                place_object(boulder, x, y);
                break;
            }
        }
        update_square(x, y);
    }
    // Left until last, so that the hero meets the square in its final state, with any boulders
    // already settled.
    if (x == hero.x && y == hero.y) square_arrival_effects(0);
}

void shatter_to_rocks(object *o) {
    if (o->kind == kind_boulder && hero_in_dovarod() && !gflags.monsters_moving) adjust_luck(-1);
    o->kind = kind_rock;
    o->object_class = static_cast<uint8_t>(object_kinds[kind_rock].object_class);
    // Between 7 and 66 rocks. The weight further down depends on both the new kind and this count,
    // so it is computed after them.
    o->quantity = 7 + rand_below(60);
    o->known = false;
    o->corpse_kind = -1;
    // The name and the attached record are forgotten where they lie: the
    // block keeps its size, the tail is no longer read.
    o->name_length = 0;
    o->data_length = 0;
    o->attached_kind = attached_none;
    o->weight = static_cast<uint32_t>(object_weight(o));
    if (o->location == loc_floor) {
        int x = o->x, y = o->y;
        // The object is taken up and put down again so that the floor holds it as rocks. The view
        // opens only if no other boulder remains on the square.
        remove_object(o);
        place_object(o, x, y);
        if (!object_of_kind_at(kind_boulder, x, y)) mark_sight_clear(x, y);
        if (is_in_sight(x, y)) update_square(x, y);
    }
}

bool break_statue(object *statue) {
    int x = statue->x, y = statue->y;
    bool on_floor = statue->location == loc_floor;
    if (on_floor) {
        // A statue that is really a trap may come to life instead of breaking; false then tells
        // the caller that there are no rocks.
        level_trap *trap = trap_at_spot(x, y);
        if (trap && trap->kind == trap_statue && wake_statue_trap(trap, x, y, true)) return false;
    }
    while (object *o = statue->contents) {
        obj_extract_self(o);
        // Contents spill onto the square if the statue stands on the floor; carried or contained
        // statues have theirs destroyed.
        if (on_floor) place_object(o, x, y);
        else free_object_tree(o);
    }
    if ((statue->enchantment & 1) && hero_role_is(role_archeologist) && !gflags.monsters_moving) {
        msg_you_feel("guilty about damaging such a historic statue.");
        change_alignment_record(-1);
    }
    // Cleared only after the archeologist's penalty has read it, and before the statue turns to
    // rocks, which have no use for the mark.
    statue->enchantment = static_cast<int8_t>(statue->enchantment & ~1);
    shatter_to_rocks(statue);
    return true;
}

// ---------------------------------------------------------------------------
// The ray

namespace {

// Everything one ray carries from square to square.
struct ray_flight {
    // The type keeps its sign throughout the flight, because it decides who is to blame as well as
    // what the ray does.
    int type;
    int dice;
    const char *name;
    int x, y;          // the current square
    int last_x, last_y;  // the square before it
    int dx, dy;
    // Lowered by one before each square in fire_ray, and further by terrain, hits and bounces. It
    // may go far below zero, so it is compared with zero by sign.
    int range;
    bool shop_damage = false;
    bool stopped = false;  // a rider's or Death's resistance ended it
};

// What each phase of a square says.
enum class step { go_on, stop };

// Both tests rely on the order of the terrain values: everything from the pool upwards lets a ray
// through, and room_like is the stricter of the two.
bool open_to_rays(int terrain) { return terrain >= terrain_pool; }
bool room_like(int terrain) { return terrain >= terrain_room; }

void show_ray_on_square(ray_flight &r) {
    int x = r.x, y = r.y;
    if (!is_in_sight(x, y)) return;
    monster *m = unburied_monster_at(x, y);
    // A monster the hero can neither see nor sense leaves a remembered mark where the ray passes;
    // an old mark with nobody there any more is wiped.
    if (m && !hero_sees_monster(m) && !sense_monster(m)) {
        remember_unseen_monster(x, y);
    } else if (!m && level_cell(x, y).remembered == glyph_invisible) {
        forget_object_at(x, y);
        update_square(x, y);
    }
    // A square that stops rays is drawn only if the square before it is in sight as well.
    if (open_to_rays(level_cell(x, y).terrain) || is_in_sight(r.last_x, r.last_y)) tmp_at(x, y);
    pause_one_step();
}

// The hero's ray inside an engulfer strikes the engulfer and nothing else.
void ray_inside_engulfer(int type, int dice) {
    monster *engulfer = hero.holder;
    object *destroyed = nullptr;
    // There is no hit roll and no test for reflection here: the ray cannot miss from the inside.
    int damage = ray_hits_monster(engulfer, type, dice, &destroyed);
    if (destroyed) monster_uses_up_object(engulfer, destroyed);
    const char *name = ray_name(type);
    char capitalised[64];
    std::snprintf(capitalised, sizeof capitalised, "%s", name);
    capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised[0])));
    show_message("%s rips into %s%s", capitalised, monster_the_name(engulfer), damage_punctuation(damage));
    // The death test below goes by hit points alone, so a disintegrated engulfer is brought to
    // exactly 0 first.
    if (damage == 1000) engulfer->hit_points = 0;
    if (engulfer->hit_points <= 0) hero_kills_monster(engulfer);
}

const char *capitalised_name(const ray_flight &r) {
    // The buffer is shared by all calls, so the result must be used before the next one.
    static char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s", r.name);
    buffer[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(buffer[0])));
    return buffer;
}

// The eyes a Rider's body reforms before.
const char *hero_eye_word() {
    const char *eye = hero_body_part(body_eye);
    bool one_eyed = monster_is_kind(&hero_monster, mk_floating_eye) || monster_is_kind(&hero_monster, mk_cyclops);
    return one_eyed ? eye : plural_of(eye);
}

void kill_by_ray(ray_flight &r, monster *m, bool disintegrated) {
    if (disintegrated) {
        // Disintegration by the hero leaves no corpse; for other rays the negated damage code
        // marks it for monster_killed_by.
        if (hero_ray(r.type)) monster_killed_by_hero(m, kill_no_corpse);
        else monster_killed_by(m, nullptr, -damage_random_breath);
        return;
    }
    if (hero_ray(r.type)) hero_kills_monster(m);
    else monster_killed_by(m, r.name, damage_random_breath);
}

// A disintegration strips the monster of what it carries before it dies.
void disintegrate_inventory(monster *m) {
    object *amulet = life_saving_amulet_of(m);
    m->gold = 0;
    for (object *o = m->minvent, *next; o; o = next) {
        next = o->next;
        // The life-saving amulet is spared because the death that follows may still need it. Quest
        // artifacts and objects that pass their resistance roll are spared too.
        if (o == amulet || is_role_quest_artifact(o) || object_resist_roll(o, 5, 50)) continue;
        if (object_kinds[o->kind].property == prop_disintegration_resistance) continue;
        obj_extract_self(o);
        if (o->worn_mask) {
            // Both the worn bits and the wielded pointer have to be cleared before the object is
            // freed, or the monster would go on pointing at it.
            m->worn_mask &= ~o->worn_mask;
            o->worn_mask = 0;
        }
        if (m->wielded == o) m->wielded = nullptr;
        obfree(o, nullptr);
    }
}

// The ray strikes the monster (the reflection, the damage, the Riders'
// answers, death); stop when the ray ends there.
step ray_strikes_monster(ray_flight &r, monster *m) {
    bool seen = hero_sees_monster(m);
    // The null text only asks the question; the second call, with a text, gives the message.
    // Turning both directions round sends the ray back the way it came, and ray_hits_monster is
    // never reached.
    if (monster_has_reflection(m, nullptr)) {
        if (is_in_sight(m->x, m->y)) {
            report_hit(r.name, m, ".");
            shield_effect_at(m->x, m->y);
            monster_has_reflection(m, "But it reflects from %s %s!");
        }
        r.dx = -r.dx;
        r.dy = -r.dy;
        return step::go_on;
    }
    // Remembered because the ray may put the monster to sleep; at the end a change from able to
    // helpless frees a hero it was holding.
    bool could_move = m->can_move;
    object *destroyed = nullptr;
    int damage = ray_hits_monster(m, r.type, r.dice, &destroyed);
    if (damage > 0) {
        update_square(m->x, m->y);
        queue_map_effect(m->x, m->y, map_effect_hero_hurt);
    }
    bool rider = monster_is_kind(m, mk_death) || monster_is_kind(m, mk_pestilence) || monster_is_kind(m, mk_famine);
    // The damage has already been taken off, so full hit points are restored here, before the
    // general tests below could declare the monster dead.
    if (rider && ray_is_disintegration(r.type)) {
        if (seen) {
            report_hit(r.name, m, ".");
            show_message("%s disintegrates.", monster_the_name_cap(m));
            show_message("%s body reintegrates before your %s!", monster_possessive_cap(m), hero_eye_word());
            show_message("%s resurrects!", monster_the_name_cap(m));
        }
        m->hit_points = m->max_hit_points;
        return step::stop;
    }
    // ray_hits_monster has already strengthened it; what remains is the message and ending the
    // ray. Disintegration was caught above, so this is the plain death ray.
    if (monster_is_kind(m, mk_death) && ray_damage_kind(r.type) == ray_death) {
        if (seen) {
            report_hit(r.name, m, ".");
            show_message("%s absorbs the deadly %s!", monster_the_name_cap(m), "ray");
            show_message("It seems even stronger than before.");
        }
        return step::stop;
    }
    // Tested before the hit points, which are usually below zero by now as well: only this path
    // strips the belongings and leaves no corpse.
    if (damage == 1000) {
        if (seen) {
            if (life_saving_amulet_of(m)) report_hit(r.name, m, "!");
            else show_message("%s is disintegrated!", monster_the_name_cap(m));
        }
        disintegrate_inventory(m);
        kill_by_ray(r, m, true);
        return step::go_on;
    }
    if (m->hit_points <= 0) {
        kill_by_ray(r, m, false);
        return step::go_on;
    }
    if (!destroyed) {
        report_hit(r.name, m, damage_punctuation(damage));
    } else {
        if (seen)
            show_message("%s %s is disintegrated!", monster_possessive_cap(m), name_from_afar(destroyed, object_short_name));
        monster_uses_up_object(m, destroyed);
    }
    if (could_move && !m->can_move) release_hero_if_holder_asleep(m);
    return step::go_on;
}

// A monster on the ray's square; stop when the ray ends there.
step ray_meets_monster(ray_flight &r, monster *m, bool wake) {
    // The fireball does no damage on contact. It stops on the monster's square without a hit roll,
    // and fire_ray sets off the explosion there.
    if (r.type == ray_hero_fireball) return step::stop;
    if (wake && hero_ray(r.type)) m->strategy &= ~(strategy_keep_near_post | strategy_wait_for_hero);
    // Only the hero's spells at types 10 to 14 bring a skill bonus; a miss costs no range, and the
    // ray flies on.
    if (!ray_hit_roll(mon_armor_class(m), spell_kind_of(r.type))) {
        report_miss(r.name, m);
        return step::go_on;
    }
    step s = ray_strikes_monster(r, m);
    r.range -= 2;
    return s;
}

// The ray on the hero's square.
step ray_meets_hero(ray_flight &r) {
    set_multi_count(0);
    // One time in three the steed takes the ray in its rider's place, unless it reflects. The
    // return also skips the flash that would blind the hero.
    if (hero.steed && rand_below(3) == 0 && !monster_has_reflection(hero.steed, nullptr))
        return ray_meets_monster(r, hero.steed, false);
    if (ray_hit_roll(hero.armour_class, 0)) {
        r.range -= 2;
        bool reflects = hero_has_reflection();
        if (!reflects && !hero_resists_ray(r.type)) {
            update_square(hero.x, hero.y);
            queue_map_effect(hero.x, hero.y, map_effect_hero_hurt);
        }
        show_message("%s hits you!", capitalised_name(r));
        if (reflects) {
            if (!hero_blind()) hero_reflects("But %s reflects from your %s!", "it");
            else show_message("For some reason you are not affected.");
            r.dx = -r.dx;
            r.dy = -r.dy;
            shield_effect_at(r.x, r.y);
        } else {
            ray_hits_hero(r.type, r.dice, r.name, r.x, r.y);
        }
    } else {
        show_message("%s whizzes by you!", capitalised_name(r));
    }
    // The flash works on a miss and on a reflected ray too, as it lies outside the hit test. Its
    // length is rolled with as many fifty-sided dice as the ray has.
    if (ray_damage_kind(r.type) == ray_lightning && !resists_blinding(&hero_monster)) {
        msg_you("are blinded by the flash!");
        set_blindness(roll_dice(r.dice, 50), false);
        if (!hero_blind()) msg_your("vision quickly clears.");
    }
    halt_occupation();
    set_multi_count(0);
    return step::go_on;
}

bool bounce_square_open(int x, int y, int next_x, int next_y) {
    if (!on_playable_map(x, y)) return false;
    int t = level_cell(x, y).terrain;
    if (!open_to_rays(t) || shut_door_at(x, y)) return false;
    // A room-like square is enough by itself; a narrower one counts only if the square beyond it
    // also lets the ray through.
    return room_like(t) || (on_playable_map(next_x, next_y) && open_to_rays(level_cell(next_x, next_y).terrain));
}

// The ray turns back from the square it struck; stop for the hero's
// fireball, which bursts on the square before.
step bounce(ray_flight &r) {
    if (r.type == ray_hero_fireball) {
        // Stepping back puts the explosion on the open square in front of the obstacle instead of
        // inside it.
        r.x = r.last_x;
        r.y = r.last_y;
        return step::stop;
    }
    --r.range;
    if (r.range && on_playable_map(r.last_x, r.last_y) && is_in_sight(r.last_x, r.last_y))
        show_message("%s bounces!", capitalised_name(r));
    // A straight ray can only turn back. A diagonal one does so one time in 20, whatever openings
    // there are beside it.
    if (!r.dx || !r.dy || !rand_below(20)) {
        r.dx = -r.dx;
        r.dy = -r.dy;
        return step::go_on;
    }
    int choice = 0;
    // Example: a ray going (1, 1) from (5, 5) strikes (6, 6). If (6, 5) is open, dy flips and the
    // next square is (7, 5); if (5, 6) is open, dx flips and it is (5, 7). With both open, chance
    // decides; with neither, the ray reverses.
    if (bounce_square_open(r.x, r.last_y, r.x + r.dx, r.last_y)) choice = 1;
    if (bounce_square_open(r.last_x, r.y, r.last_x, r.y + r.dy) && (!choice || rand_below(2))) choice = 2;
    switch (choice) {
        case 0: r.dx = -r.dx; r.dy = -r.dy; break;
        case 1: r.dy = -r.dy; break;
        default: r.dx = -r.dx; break;
    }
    // A diagonal bounce can swap one slant for the other, so the glyph is chosen anew. The full
    // reversal above keeps the same line and needs no change.
    tmp_at(tmp_change_glyph, zapdir_to_glyph(r.dx, r.dy, ray_damage_kind(r.type) % beam_types));
    return step::go_on;
}

// One square of the ray: the move, the display, the floor, what stands
// there, and whether it goes on or bounces.
step ray_square(ray_flight &r) {
    r.last_x = r.x;
    r.last_y = r.y;
    r.x += r.dx;
    r.y += r.dy;
    // Off the map or in solid stone there is nothing to show or strike, and the map must not be
    // read outside its bounds, so the ray turns at once.
    if (!on_playable_map(r.x, r.y) || level_cell(r.x, r.y).terrain == terrain_stone) return bounce(r);
    show_ray_on_square(r);
    beam_hit_position = {static_cast<int8_t>(r.x), static_cast<int8_t>(r.y)};
    // The fireball leaves floors and doors alone on its way; its effect comes with the explosion.
    if (r.type != ray_hero_fireball) r.range += ray_hits_floor(r.x, r.y, r.type, &r.shop_damage);
    if (monster *m = unburied_monster_at(r.x, r.y)) {
        // After a hit the range may already be spent, yet the ray still finishes this square. The
        // hero, by contrast, is only struck if the floor has not used up the range.
        if (ray_meets_monster(r, m, true) == step::stop) return step::stop;
    } else if (r.x == hero.x && r.y == hero.y && r.range >= 0) {
        ray_meets_hero(r);
    }
    // Asked again after the floor routine, which may have just destroyed the door.
    bool shut = shut_door_at(r.x, r.y);
    if (open_to_rays(level_cell(r.x, r.y).terrain) && !shut) return step::go_on;
    // A door that absorbed the ray has left the range below zero, so the flight ends quietly in
    // the loop without a bounce. A fireball skips that step and bounces here, which makes it burst
    // in front of the door.
    if (shut && r.range < 0) return step::go_on;
    return bounce(r);
}

const char *shop_damage_verb(int type) {
    switch (ray_damage_kind(type)) {
        case ray_fire: return "burn away";
        case ray_cold: return "shatter";
        case ray_death: return "disintegrate";
        default: return "destroy";
    }
}

}  // namespace

void fire_ray(int type, int dice, int start_x, int start_y, int dx, int dy) {
    // Nothing outside can be reached from within an engulfer: the hero's ray strikes the engulfer
    // alone, and any other ray is dropped without effect.
    if (hero_engulfed() && hero.holder) {
        if (hero_ray(type)) ray_inside_engulfer(type, dice);
        return;
    }
    reset_ray_messages();
    if (!hero_ray(type)) update_square(hero.x, hero.y);
    ray_flight r{};
    r.type = type;
    r.dice = dice;
    r.name = ray_name(type);
    r.x = start_x;
    r.y = start_y;
    r.last_x = start_x;
    r.last_y = start_y;
    r.dx = dx;
    r.dy = dy;
    // Without a direction the ray lasts for one square, the starting one, since adding (0, 0) does
    // not move it.
    r.range = dx || dy ? 7 + rand_below(7) : 1;
    beam_position saved = beam_hit_position;
    tmp_at(tmp_beam, zapdir_to_glyph(dx, dy, ray_damage_kind(type) % beam_types));
    // The range is tested and then lowered before the square is handled: starting at 7, a hit on
    // the first square leaves 7 - 1 - 2 = 4.
    while (r.range-- > 0)
        if (ray_square(r) == step::stop) break;
    tmp_at(tmp_end, 0);
    // Where the flight stopped is where it bursts: on the monster it met, or on the last open
    // square before an obstacle.
    if (type == ray_hero_fireball) explode_at(r.x, r.y, ray_hero_fireball, roll_dice(12, 6), 0, 5);
    // Payment waits until the flight is over, so several doors broken by one ray lead to a single
    // demand.
    if (r.shop_damage) demand_damage_payment(shop_damage_verb(type), true);
    // ray_square moved this shared position along with the ray, so the caller's value is put back.
    beam_hit_position = saved;
    reset_ray_messages();
}
