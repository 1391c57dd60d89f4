#pragma once
// Monster spellcasting: the spells of the mage and cleric lists, the choice
// by level and the effects (monster_casts_spell and monster_zaps_ray_spell
// are declared in monsters/monster_turn.h).

struct monster;

// The mage's spells, the same numbers for choice and effect.
enum : int {
    mage_psi_bolt = 0,
    mage_cure_self = 1,
    mage_haste_self = 2,
    mage_stun = 3,
    mage_disappear = 4,
    mage_weaken = 5,
    mage_destroy_armor = 6,
    mage_curse_items = 7,
    mage_aggravate = 8,
    mage_summon_nasties = 9,
    mage_clone_villain = 10,
    mage_touch_of_death = 11,
};
// The cleric's.
enum : int {
    cleric_open_wounds = 0,
    cleric_cure_self = 1,
    cleric_confuse = 2,
    cleric_paralyse = 3,
    cleric_blind = 4,
    cleric_summon_insects = 5,
    cleric_curse_items = 6,
    cleric_lightning = 7,
    cleric_fire_pillar = 8,
    cleric_geyser = 9,
};

// The spell a draw r of rand_below(level) gives; 0 outside the table.
int choose_mage_spell(int r);
int choose_cleric_spell(int r);
// Whether the spell of the damage type (mage or cleric) needs no target.
bool spell_is_undirected(int damage_type, int spell);
// Whether the spell would do the caster no good now.
bool spell_is_useless(const monster *caster, int damage_type, int spell);
// What the hero sees or hears of a caster that cannot cast.
void failed_spell_message(monster *caster, bool undirected);
// The spell's effect on the hero or the caster; damage is the rolled damage
// (0 for the undirected spells).
void cast_mage_spell_effect(monster *caster, int damage, int spell);
void cast_cleric_spell_effect(monster *caster, int damage, int spell);
// The arch-villain's helpers: the nasties called to the hero (how many
// came), and its double.
int summon_nasties(monster *caster);
void clone_arch_villain(monster *villain);
