// The hero of a new game: the record's starting values, the role's and
// race's starting inventory, the kinds known from the start, the role's
// skills, and the attributes.

#include "core/hero_init.h"

#include <cstring>
#include <iterator>

#include "core/attributes.h"
#include "core/calendar.h"
#include "core/config_file.h"
#include "core/encumbrance.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/status.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/random_objects.h"

namespace {

// These two values go in an entry's blessing field. give_starting_items compares that field with
// blessed to set or clear the object's flag, so uncursed means neither blessed nor cursed.
constexpr uint8_t blessed = 1;
constexpr uint8_t uncursed = 0;

// Packs one list entry. The casts narrow without complaint, so a kind has to fit 16 signed bits,
// an enchantment 8 signed bits, and a class or count 0 to 255.
constexpr starting_item item(int kind, int enchantment, int object_class, int count, uint8_t blessing) {
    return {static_cast<int16_t>(kind), static_cast<int8_t>(enchantment), static_cast<uint8_t>(object_class),
            static_cast<uint8_t>(count), blessing};
}
// Made as object creation makes it: its charges and blessing are kept.
constexpr starting_item as_made(int kind, int object_class) {
    return item(kind, keep_enchantment, object_class, 1, keep_blessing);
}
// Kind 0 makes give_starting_items draw from the class instead of making a fixed kind. For food,
// scrolls, rings, potions, wands and books the count is the number of separate draws, so two rings
// can be of two kinds.
constexpr starting_item random_items(int object_class, int count) {
    return item(0, keep_enchantment, object_class, count, keep_blessing);
}
// Class 0 is what stops copy_list and give_starting_items, so each list has to finish with this
// entry and no real entry may have class 0.
constexpr starting_item end_of_list = {0, 0, 0, 0, 0};

// The role lists, in role-table order. Entries whose kind or count the
// set-up changes before the list is given out are noted.
// kind                                 enchantment class        count blessing
constexpr starting_item archeologist_items[] = {
    item(kind_bullwhip, 2, weapon_class, 1, uncursed),
    item(kind_leather_jacket, 0, armor_class, 1, uncursed),
    item(kind_fedora, 0, armor_class, 1, uncursed),
    item(kind_food_ration, 0, food_class, 3, uncursed),
    as_made(kind_pick_axe, tool_class),
    as_made(kind_tinning_kit, tool_class),
    item(kind_touchstone, 0, gem_class, 1, uncursed),
    item(kind_sack, 0, tool_class, 1, uncursed),
    end_of_list,
};
// give_role_items changes the first two entries by position, so they must stay at indexes 0 and 1.
// The same holds for the entries noted in the other lists.
constexpr starting_item barbarian_items[] = {
    item(kind_two_handed_sword, 0, weapon_class, 1, uncursed),  // or the battle-axe
    item(kind_axe, 0, weapon_class, 1, uncursed),               // or the short sword
    item(kind_ring_mail, 0, armor_class, 1, uncursed),
    item(kind_food_ration, 0, food_class, 1, uncursed),
    end_of_list,
};
// Flint and rocks are of the gem class, so give_starting_items makes them one object per count and
// not as one stack with the count as its quantity.
constexpr starting_item caveman_items[] = {
    item(kind_club, 1, weapon_class, 1, uncursed),
    item(kind_sling, 2, weapon_class, 1, uncursed),
    item(kind_flint, 0, gem_class, 15, uncursed),  // count set before use
    item(kind_rock, 0, gem_class, 3, uncursed),
    item(kind_leather_armor, 0, armor_class, 1, uncursed),
    end_of_list,
};
constexpr starting_item healer_items[] = {
    item(kind_scalpel, 0, weapon_class, 1, uncursed),
    item(kind_leather_gloves, 1, armor_class, 1, uncursed),
    item(kind_stethoscope, 0, tool_class, 1, uncursed),
    item(kind_potion_healing, 0, potion_class, 4, uncursed),
    item(kind_potion_extra_healing, 0, potion_class, 4, uncursed),
    as_made(kind_wand_sleep, wand_class),
    item(kind_spellbook_healing, 0, spellbook_class, 1, blessed),
    item(kind_spellbook_extra_healing, 0, spellbook_class, 1, blessed),
    item(kind_spellbook_stone_to_flesh, 0, spellbook_class, 1, blessed),
    item(kind_apple, 0, food_class, 5, uncursed),
    end_of_list,
};
// The weapons stand before the shield. Objects are worn and readied in list order, so a weapon put
// in the secondary slot gives it up when the shield goes on.
constexpr starting_item knight_items[] = {
    item(kind_long_sword, 1, weapon_class, 1, uncursed),
    item(kind_lance, 1, weapon_class, 1, uncursed),
    item(kind_ring_mail, 1, armor_class, 1, uncursed),
    item(kind_helmet, 0, armor_class, 1, uncursed),
    item(kind_small_shield, 0, armor_class, 1, uncursed),
    item(kind_leather_gloves, 0, armor_class, 1, uncursed),
    item(kind_apple, 0, food_class, 10, uncursed),
    item(kind_carrot, 0, food_class, 10, uncursed),
    end_of_list,
};
constexpr starting_item monk_items[] = {
    item(kind_leather_gloves, 2, armor_class, 1, uncursed),
    item(kind_robe, 1, armor_class, 1, uncursed),
    item(kind_spellbook_healing, 0, spellbook_class, 1, blessed),  // kind set before use
    random_items(scroll_class, 1),
    item(kind_potion_healing, 0, potion_class, 3, uncursed),
    item(kind_food_ration, 0, food_class, 3, uncursed),
    item(kind_apple, 0, food_class, 5, uncursed),
    item(kind_orange, 0, food_class, 5, uncursed),
    item(kind_fortune_cookie, 0, food_class, 3, uncursed),
    end_of_list,
};
// The two random books are drawn one after the other, and the first one's kind is barred for the
// second through forbidden_kinds.
constexpr starting_item priest_items[] = {
    item(kind_mace, 1, weapon_class, 1, blessed),
    item(kind_robe, 0, armor_class, 1, uncursed),
    item(kind_small_shield, 0, armor_class, 1, uncursed),
    item(kind_potion_water, 0, potion_class, 4, blessed),
    item(kind_clove_of_garlic, 0, food_class, 1, uncursed),
    item(kind_sprig_of_wolfsbane, 0, food_class, 1, uncursed),
    random_items(spellbook_class, 2),
    end_of_list,
};
constexpr starting_item rogue_items[] = {
    item(kind_short_sword, 0, weapon_class, 1, uncursed),
    item(kind_dagger, 0, weapon_class, 10, uncursed),  // count set before use
    item(kind_leather_armor, 1, armor_class, 1, uncursed),
    item(kind_potion_sickness, 0, potion_class, 1, uncursed),
    item(kind_lock_pick, 9, tool_class, 1, uncursed),
    item(kind_sack, 0, tool_class, 1, uncursed),
    end_of_list,
};
constexpr starting_item ranger_items[] = {
    item(kind_dagger, 1, weapon_class, 1, uncursed),
    item(kind_bow, 1, weapon_class, 1, uncursed),
    item(kind_arrow, 2, weapon_class, 50, uncursed),  // count set before use
    item(kind_arrow, 0, weapon_class, 30, uncursed),  // count set before use
    item(kind_cloak_of_displacement, 2, armor_class, 1, uncursed),
    item(kind_cram_ration, 0, food_class, 4, uncursed),
    end_of_list,
};
constexpr starting_item samurai_items[] = {
    item(kind_katana, 0, weapon_class, 1, uncursed),
    item(kind_short_sword, 0, weapon_class, 1, uncursed),
    item(kind_yumi, 0, weapon_class, 1, uncursed),
    item(kind_ya, 0, weapon_class, 25, uncursed),  // count set before use
    item(kind_splint_mail, 0, armor_class, 1, uncursed),
    end_of_list,
};
constexpr starting_item tourist_items[] = {
    item(kind_dart, 2, weapon_class, 25, uncursed),  // count set before use
    random_items(food_class, 10),
    item(kind_potion_extra_healing, 0, potion_class, 2, uncursed),
    item(kind_scroll_magic_mapping, 0, scroll_class, 4, uncursed),
    item(kind_hawaiian_shirt, 0, armor_class, 1, uncursed),
    as_made(kind_expensive_camera, tool_class),
    item(kind_credit_card, 0, tool_class, 1, uncursed),
    end_of_list,
};
constexpr starting_item valkyrie_items[] = {
    item(kind_long_sword, 1, weapon_class, 1, uncursed),
    item(kind_dagger, 0, weapon_class, 1, uncursed),
    item(kind_small_shield, 3, armor_class, 1, uncursed),
    item(kind_food_ration, 0, food_class, 1, uncursed),
    end_of_list,
};
// Force bolt is listed by name, and unwanted_random_kind turns it down for a Wizard, so the random
// book is a different spell.
constexpr starting_item wizard_items[] = {
    item(kind_quarterstaff, 1, weapon_class, 1, blessed),
    item(kind_cloak_of_magic_resistance, 0, armor_class, 1, uncursed),
    random_items(wand_class, 1),
    random_items(ring_class, 2),
    random_items(potion_class, 3),
    random_items(scroll_class, 3),
    item(kind_spellbook_force_bolt, 0, spellbook_class, 1, blessed),
    random_items(spellbook_class, 1),
    end_of_list,
};

// Indexed directly by role number, so the order has to match the role constants. Here the Rogue
// comes before the Ranger, the reverse of the skill grid's columns.
constexpr const starting_item *role_items[role_count] = {
    archeologist_items, barbarian_items, caveman_items, healer_items, knight_items,
    monk_items,         priest_items,    rogue_items,   ranger_items, samurai_items,
    tourist_items,      valkyrie_items,  wizard_items,
};

// Single-entry lists.
constexpr starting_item tin_opener_item[] = {item(kind_tin_opener, 0, tool_class, 1, uncursed), end_of_list};
constexpr starting_item magic_marker_item[] = {as_made(kind_magic_marker, tool_class), end_of_list};
constexpr starting_item oil_lamp_item[] = {item(kind_oil_lamp, 1, tool_class, 1, uncursed), end_of_list};
constexpr starting_item blindfold_item[] = {item(kind_blindfold, 0, tool_class, 1, uncursed), end_of_list};
// The flute only fills the entry: give_race_items puts one of elven_instruments in its place
// before the list is given out.
constexpr starting_item instrument_item[] = {item(kind_wooden_flute, 0, tool_class, 1, uncursed), end_of_list};
constexpr starting_item extra_food_items[] = {random_items(food_class, 2), end_of_list};
constexpr starting_item leash_item[] = {item(kind_leash, 0, tool_class, 1, uncursed), end_of_list};
constexpr starting_item towel_item[] = {item(kind_towel, 0, tool_class, 1, uncursed), end_of_list};
constexpr starting_item wishing_wand_item[] = {item(kind_wand_wishing, 3, wand_class, 1, uncursed), end_of_list};

// The kinds a non-human race gets in place of the listed ones.
struct race_substitution {
    int16_t race_kind;  // -1 ends the table
    int16_t kind;
    int16_t replacement;
};
constexpr int16_t human_kind = mk_human, elf_kind = mk_elf, dwarf_kind = mk_dwarf, gnome_kind = mk_gnome, orc_kind = mk_orc;
// race kind   listed kind                 replacement
constexpr race_substitution race_substitutions[] = {
    {elf_kind, kind_dagger, kind_elven_dagger},
    {elf_kind, kind_spear, kind_elven_spear},
    {elf_kind, kind_short_sword, kind_elven_short_sword},
    {elf_kind, kind_bow, kind_elven_bow},
    {elf_kind, kind_arrow, kind_elven_arrow},
    {elf_kind, kind_helmet, kind_elven_leather_helm},
    {elf_kind, kind_cloak_of_displacement, kind_elven_cloak},
    {elf_kind, kind_cram_ration, kind_lembas_wafer},
    {orc_kind, kind_dagger, kind_orcish_dagger},
    {orc_kind, kind_spear, kind_orcish_spear},
    {orc_kind, kind_short_sword, kind_orcish_short_sword},
    {orc_kind, kind_bow, kind_orcish_bow},
    {orc_kind, kind_arrow, kind_orcish_arrow},
    {orc_kind, kind_helmet, kind_orcish_helm},
    {orc_kind, kind_small_shield, kind_orcish_shield},
    {orc_kind, kind_ring_mail, kind_orcish_ring_mail},
    {orc_kind, kind_chain_mail, kind_orcish_chain_mail},
    {dwarf_kind, kind_spear, kind_dwarvish_spear},
    {dwarf_kind, kind_short_sword, kind_dwarvish_short_sword},
    {dwarf_kind, kind_helmet, kind_dwarvish_iron_helm},
    {gnome_kind, kind_bow, kind_crossbow},
    {gnome_kind, kind_arrow, kind_crossbow_bolt},
    {-1, 0, 0},
};
// Eight elf rows, nine orc, three dwarf and two gnome, plus the ending row, make 23. Update the
// number along with the table.
static_assert(sizeof race_substitutions / sizeof race_substitutions[0] == 23);

// The instruments an elven Priest or Wizard may start with.
constexpr int16_t elven_instruments[] = {kind_wooden_flute, kind_tooled_horn, kind_wooden_harp,
                                         kind_bell,         kind_bugle,       kind_leather_drum};
// give_race_items picks with rand_below(6), so this length and that bound have to change together.
static_assert(sizeof elven_instruments / sizeof elven_instruments[0] == 6);

// The kinds each race knows from the start (0 ends a list).
constexpr int16_t elf_known_kinds[] = {
    kind_elven_short_sword, kind_elven_arrow, kind_elven_bow, kind_elven_spear, kind_elven_dagger,
    kind_elven_broadsword,  kind_elven_mithril_coat, kind_elven_leather_helm, kind_elven_shield,
    kind_elven_boots,       kind_elven_cloak, 0,
};
constexpr int16_t dwarf_known_kinds[] = {
    kind_dwarvish_spear, kind_dwarvish_short_sword, kind_dwarvish_mattock, kind_dwarvish_iron_helm,
    kind_dwarvish_mithril_coat, kind_dwarvish_cloak, kind_dwarvish_roundshield, 0,
};
constexpr int16_t orc_known_kinds[] = {
    kind_orcish_short_sword, kind_orcish_arrow, kind_orcish_bow, kind_orcish_spear, kind_orcish_dagger,
    kind_orcish_chain_mail,  kind_orcish_ring_mail, kind_orcish_helm, kind_orcish_shield,
    kind_uruk_hai_shield,    kind_orcish_cloak, 0,
};

// The roles' skills: each row a skill (1..39), each column the highest level
// of a role, in the columns Arc Bar Cav Hea Kni Mon Pri Ran Rog Sam Tou Val
// Wiz; U Unskilled, B Basic, S Skilled, E Expert, M Master, G Grand Master,
// - restricted.
//                                         ABCHKMPRRSTVW
constexpr const char *skill_grid[] = {
    "BBBSB--EEBEEE",  // 1 dagger
    "B-SEB--SESS-S",  // 2 knife
    "-ES-S--S--BES",  // 3 axe
    "ESB-B--B--BS-",  // 4 pick-axe
    "BE-SS--BEEESB",  // 5 short sword
    "-S--S---SSBS-",  // 6 broadsword
    "-S--E---SEBE-",  // 7 long sword
    "-E--S---BEBE-",  // 8 two-handed sword
    "SS-BB---SBSB-",  // 9 scimitar
    "EB-BS---SBSB-",  // 10 saber
    "SSESB-E-S---S",  // 11 club
    "-SEBS-E-S-B-B",  // 12 mace
    "-SB-S-EBB-B--",  // 13 morning star
    "-BS-B-ESBSB--",  // 14 flail
    "-ES-B-EBB-BE-",  // 15 hammer
    "SBEE-BEB-BBBE",  // 16 quarterstaff
    "--SBS-SSBSBSS",  // 17 polearms
    "-SEBSBSSBBBSB",  // 18 spear
    "--SBSBSE-BBBB",  // 19 javelin
    "-SSBB-SB--BBB",  // 20 trident
    "----E-B--SBS-",  // 21 lance
    "-BS-B-BE-EB--",  // 22 bow
    "S-ES--BE--BBS",  // 23 sling
    "----SBBEE-B--",  // 24 crossbow
    "B--E--BEE-E-E",  // 25 dart
    "---S-BBSSEB-B",  // 26 shuriken
    "E-E---BE--B--",  // 27 boomerang
    "E------B--B--",  // 28 whip
    "S-BE--S---S--",  // 29 unicorn horn
    "BSB-SB---S-BE",  // 30 attack spells
    "B--ESEEB----S",  // 31 healing spells
    "E----BEES-B-E",  // 32 divination spells
    "-----B----B-S",  // 33 enchantment spells
    "----SSE--S--S",  // 34 clerical spells
    "-----B-BS-SBE",  // 35 escape spells
    "B-S--B--S---E",  // 36 matter spells
    "EMMBEGBBEMSEB",  // 37 bare handed combat
    "BB--S---EESS-",  // 38 two weapon combat
    "BB--E--BBSBSB",  // 39 riding
};
// A skill's row is its number minus one. A missing or extra row would shift the later skills onto
// the wrong levels, so the count is checked when compiling.
static_assert(std::size(skill_grid) == 39 && std::size(skill_grid) == skill_number_count - 1, "skills 1 to 39");

// The grid's column of each role (the grid puts the Ranger before the Rogue).
constexpr int skill_column[role_count] = {0, 1, 2, 3, 4, 5, 6, 8, 7, 9, 10, 11, 12};

// Evaluated at compile time. skill_level_of turns an unknown letter into restricted, so a typing
// slip would otherwise pass unnoticed, and a short row would let role_skill_maximum read past its
// end.
constexpr bool skill_grid_is_well_formed() {
    for (const char *row : skill_grid) {
        int n = 0;
        for (; row[n]; ++n)
            if (row[n] != '-' && row[n] != 'U' && row[n] != 'B' && row[n] != 'S' && row[n] != 'E' &&
                row[n] != 'M' && row[n] != 'G')
                return false;
        // Exactly one letter per role: a row of 12 would leave the Wizard's column on the
        // terminating zero.
        if (n != role_count) return false;
    }
    return true;
}
static_assert(skill_grid_is_well_formed());

// The default covers '-', the grid's mark for a restricted skill.
int skill_level_of(char c) {
    switch (c) {
        case 'U': return skill_unskilled;
        case 'B': return skill_basic;
        case 'S': return skill_skilled;
        case 'E': return skill_expert;
        case 'M': return skill_master;
        case 'G': return skill_grand_master;
        default: return skill_restricted;
    }
}

// The kinds that two random items may not both be (0: none).
constexpr int forbidden_slots = 4;
// Slots 0 to 2 hold kinds barred by a polymorph item, and slot 3 the latest random ring or
// spellbook. init_hero clears them all before any item is given, since they outlive one hero.
int forbidden_kinds[forbidden_slots];

bool is_forbidden(int kind) {
    // Empty slots hold 0 and are skipped, so kind 0 never counts as barred.
    for (int k : forbidden_kinds)
        if (k != 0 && k == kind) return true;
    return false;
}

// Whether a random draw of this kind must be drawn again.
bool unwanted_random_kind(int kind) {
    // These kinds are turned down for every role. The tests after the switch depend on the earlier
    // draws and on the hero's role.
    switch (kind) {
        case kind_wand_wishing:
        case kind_ring_levitation:
        case kind_ring_hunger:
        case kind_ring_aggravate_monster:
        case kind_potion_hallucination:
        case kind_potion_acid:
        case kind_scroll_amnesia:
        case kind_scroll_fire:
        case kind_scroll_blank_paper:
        case kind_spellbook_blank_paper:
        case kind_wand_nothing: return true;
        default: break;
    }
    if (is_forbidden(kind)) return true;
    if (kind == kind_scroll_enchant_weapon && hero_role_is(role_monk)) return true;
    if (kind == kind_spellbook_force_bolt && hero_role_is(role_wizard)) return true;
    // A book must have a level of at most 3 and a school the hero's role can learn, so hero_role
    // has to be chosen before items are given. For an Archeologist, escape spells are '-' in the
    // grid, and such a book is drawn again.
    if (object_kinds[kind].object_class == spellbook_class &&
        (object_kinds[kind].aux_level > 3 || spell_school_unknown(kind)))
        return true;
    return false;
}

// Called for accepted random draws only; listed items bar nothing here. A potion of polymorph bars
// the ring of polymorph control, while that ring bars the ring, book and potion of polymorph.
void note_forbidden_kinds(const object *o) {
    switch (o->kind) {
        case kind_ring_polymorph:
        case kind_potion_polymorph:
        case kind_wand_polymorph: forbidden_kinds[0] = kind_ring_polymorph_control; break;
        case kind_ring_polymorph_control:
            forbidden_kinds[0] = kind_ring_polymorph;
            forbidden_kinds[1] = kind_spellbook_polymorph;
            forbidden_kinds[2] = kind_potion_polymorph;
            break;
        default: break;
    }
    // Holds just the latest ring or book, which is enough for lists that draw at most two of
    // either class: the second cannot repeat the first.
    if (o->object_class == ring_class || o->object_class == spellbook_class) forbidden_kinds[3] = o->kind;
}

// Applied to listed kinds only, not to random draws. A gnomish Ranger's bow becomes a crossbow and
// both arrow entries become crossbow bolts, while the dagger has no gnome row and stays as listed.
int substituted_kind(int kind) {
    int race_kind = hero_race.monster_kind;
    if (race_kind == human_kind) return kind;
    for (const race_substitution *s = race_substitutions; s->race_kind != -1; ++s)
        if (s->race_kind == race_kind && s->kind == kind) return s->replacement;
    return kind;
}

// Finds the first carried object whose worn mask shares a bit with the slot, or null if none does.
// Weapon and quiver slots are looked up the same way as armor.
object *worn_object(uint32_t slot) {
    for (object *o = invent; o; o = o->next)
        if (o->worn_mask & slot) return o;
    return nullptr;
}

// For armor, the skill field of the kind table holds the slot it is worn in. A value without a
// case here counts as body armor.
uint32_t slot_mask_of_armor(int kind) {
    switch (object_kinds[kind].skill) {
        case slot_shield: return worn_bit_shield;
        case slot_helmet: return worn_bit_helmet;
        case slot_gloves: return worn_bit_gloves;
        case slot_shirt: return worn_bit_shirt;
        case slot_cloak: return worn_bit_cloak;
        case slot_boots: return worn_bit_boots;
        default: return worn_bit_armor;
    }
}

// The first piece for a slot is worn, and a later one for the same slot is just carried. The
// object must already be in the inventory, because worn_object searches there.
void wear_if_slot_empty(object *o) {
    uint32_t slot = slot_mask_of_armor(o->kind);
    if (worn_object(slot)) return;
    // The secondary weapon is put out of its slot before the shield goes on, so the two are not in
    // use at once. The weapon stays in the inventory.
    if (slot == worn_bit_shield && worn_object(worn_bit_secondary_weapon)) set_secondary_weapon(nullptr);
    Setworn(o, slot);
}

// For a tool, a non-zero skill field marks one that is used as a weapon.
bool is_weapon_tool(int kind) { return object_kinds[kind].object_class == tool_class && object_kinds[kind].skill != 0; }

// Fills the quiver, primary and secondary slots in the order objects arrive, never replacing what
// is there. For a Ranger the dagger comes first, then the bow, and the first stack of arrows takes
// the quiver.
void ready_weapon(object *o) {
    int kind = o->kind;
    int cls = o->object_class;
    bool weapon = cls == weapon_class;
    // give_starting_items passes in every object, so this line turns away armor, food and the
    // rest. The tin opener, flint and rock are let through by kind.
    if (!(weapon || is_weapon_tool(kind) || kind == kind_tin_opener || kind == kind_flint || kind == kind_rock)) return;
    int skill = object_kinds[kind].skill;
    // Missiles carry their skill negated: -25 to -27 match dart, shuriken and boomerang in the
    // grid, and -22 to -24 match bow, sling and crossbow for what those launch. Flint and rock are
    // gems, which is why the second test accepts that class.
    bool thrown = (weapon || is_weapon_tool(kind)) && skill >= -27 && skill <= -25;
    bool launched = (weapon || cls == gem_class) && skill >= -24 && skill <= -22;
    if (thrown || launched) {
        // When the quiver is full, further missiles are only carried and are not tried in a weapon
        // slot.
        if (!worn_object(worn_bit_quiver)) set_quiver(o);
    } else if (!worn_object(worn_bit_weapon)) {
        set_primary_weapon(o);
    } else if (!worn_object(worn_bit_secondary_weapon)) {
        set_secondary_weapon(o);
    }
}

// Gives out a copy of a list after the set-up's changes to it, so that every
// hero made in this process gets the whole list.
constexpr int work_list_size = 16;
// Needed because give_starting_items counts its entries down to zero, which the constant tables do
// not allow.
struct work_list {
    starting_item entries[work_list_size];
};

work_list copy_list(const starting_item *list) {
    // The entries start zeroed and at most 15 of the 16 are filled, so the copy has an ending
    // entry even if the source list were longer.
    work_list work{};
    for (int i = 0; i < work_list_size - 1 && list[i].object_class != 0; ++i) work.entries[i] = list[i];
    return work;
}

// For lists given out unchanged. give_role_items makes its own copy so that it can alter entries
// first.
void give_list(const starting_item *list) {
    work_list work = copy_list(list);
    give_starting_items(work.entries);
}

void know_kinds(const int16_t *kinds) {
    for (; *kinds; ++kinds) know_object_kind(*kinds);
}

void know_weapons_and_armor() {
    know_class_nonmagic(weapon_class);
    know_class_nonmagic(armor_class);
}

// Keeps a computed stack at 63 or less. The present ranges stay under that; the largest is the
// Ranger's 50 + 9 = 59.
uint8_t bounded_count(int count) { return static_cast<uint8_t>(count > 63 ? 63 : count); }

// Skill lists built from the grid, one per role.
skill_limit skill_lists[role_count][skill_number_count];
// Set after the first build. The lists depend only on the constant grid, so they serve every later
// hero too.
bool skill_lists_built = false;

// Packs each role's unrestricted skills in rising skill number and ends them with {0, 0}. A role
// with all 39 skills would need 40 entries with the ending one, which is the array's size.
void build_skill_lists() {
    for (int r = 0; r < role_count; ++r) {
        int n = 0;
        for (int s = 1; s < skill_number_count; ++s) {
            int maximum = role_skill_maximum(r, s);
            if (maximum != skill_restricted) skill_lists[r][n++] = {static_cast<uint8_t>(s), static_cast<uint8_t>(maximum)};
        }
        skill_lists[r][n] = {0, 0};
    }
    skill_lists_built = true;
}

// The role must be valid, as it indexes role_items. Changes to the copy have to come before
// give_starting_items, which uses the entries up; extras, known kinds and the skills follow.
void give_role_items(int role) {
    work_list work = copy_list(role_items[role]);
    starting_item *e = work.entries;
    switch (role) {
        case role_archeologist:
            give_starting_items(e);
            // A chain gives at most one extra, and each later chance applies only if the earlier
            // ones failed: tin opener 10%, lamp 0.9 x 0.25 = 22.5%, marker 0.9 x 0.75 x 0.1 =
            // 6.75%.
            if (!rand_below(10)) give_list(tin_opener_item);
            else if (!rand_below(4)) give_list(oil_lamp_item);
            else if (!rand_below(10)) give_list(magic_marker_item);
            know_object_kind(kind_sack);
            know_object_kind(kind_touchstone);
            break;
        case role_barbarian:
            // Both weapons change together, so a Barbarian has either the listed pair or the
            // battle-axe with the short sword. Race substitution comes later, so an orc's short
            // sword still becomes an orcish one.
            if (rand_below(100) >= 50) {
                e[0].kind = kind_battle_axe;
                e[1].kind = kind_short_sword;
            }
            give_starting_items(e);
            if (!rand_below(6)) give_list(oil_lamp_item);
            know_weapons_and_armor();
            break;
        case role_caveman:
            // 10 to 20 pieces of flint.
            e[2].count = bounded_count(10 + rand_below(11));
            give_starting_items(e);
            break;
        case role_healer:
            // 1001 to 2000 gold. Both fields start equal; init_hero later adds gold held in
            // containers to starting_gold only.
            hero.gold = hero.starting_gold = 1001 + rand_below(1000);
            give_starting_items(e);
            if (!rand_below(25)) give_list(oil_lamp_item);
            know_object_kind(kind_potion_full_healing);
            break;
        case role_knight:
            give_starting_items(e);
            know_weapons_and_armor();
            // Or-ing the bit in keeps any other source of jumping already recorded.
            hero.properties[prop_jumping].intrinsic |= from_outside;
            break;
        case role_monk: {
            static constexpr int16_t books[] = {kind_spellbook_healing, kind_spellbook_protection, kind_spellbook_sleep};
            // A draw of 0 to 89 divided by 30 gives 0, 1 or 2 with equal chance: 75 gives 2, the
            // sleep book. Entry 2 is the listed healing book.
            e[2].kind = books[rand_below(90) / 30];
            give_starting_items(e);
            if (!rand_below(5)) give_list(magic_marker_item);
            else if (!rand_below(10)) give_list(oil_lamp_item);
            know_class_nonmagic(armor_class);
            break;
        }
        case role_priest:
            give_starting_items(e);
            if (!rand_below(10)) give_list(magic_marker_item);
            else if (!rand_below(10)) give_list(oil_lamp_item);
            know_object_kind(kind_potion_water);
            break;
        case role_ranger:
            // 50 to 59 arrows in the +2 stack and 30 to 39 in the +0 stack.
            e[2].count = bounded_count(50 + rand_below(10));
            e[3].count = bounded_count(30 + rand_below(10));
            give_starting_items(e);
            break;
        case role_rogue:
            // 6 to 15 daggers.
            e[1].count = bounded_count(6 + rand_below(10));
            hero.gold = hero.starting_gold = 0;
            give_starting_items(e);
            if (!rand_below(5)) give_list(blindfold_item);
            know_object_kind(kind_sack);
            break;
        case role_samurai:
            // 26 to 45 ya.
            e[3].count = bounded_count(26 + rand_below(20));
            give_starting_items(e);
            if (!rand_below(5)) give_list(blindfold_item);
            know_weapons_and_armor();
            break;
        case role_tourist:
            // 21 to 40 darts.
            e[0].count = bounded_count(21 + rand_below(20));
            hero.gold = hero.starting_gold = roll_die(1000);
            give_starting_items(e);
            // At most one of the four extras, each tried only when those before it failed, so the
            // chances fall slightly: 4%, then 3.84%, 3.69% and 3.54%.
            if (!rand_below(25)) give_list(tin_opener_item);
            else if (!rand_below(25)) give_list(leash_item);
            else if (!rand_below(25)) give_list(towel_item);
            else if (!rand_below(25)) give_list(magic_marker_item);
            break;
        case role_valkyrie:
            give_starting_items(e);
            if (!rand_below(6)) give_list(oil_lamp_item);
            know_weapons_and_armor();
            break;
        case role_wizard:
            give_starting_items(e);
            // Two separate draws and not a chain, so a Wizard may get both items, 1 time in 25.
            if (!rand_below(5)) give_list(magic_marker_item);
            if (!rand_below(5)) give_list(blindfold_item);
            break;
        default: break;
    }
    // The skills are set up last, with the role's starting objects already carried.
    skill_init(role_skill_list(role));
}

// Runs after the role's items, so race extras find weapon and armor slots already taken by them.
// Humans and gnomes get nothing here; a gnome's differences come from the substitution table
// alone.
void give_race_items(int role, int race) {
    switch (race) {
        case race_elf:
            if (role == role_priest || role == role_wizard) {
                work_list work = copy_list(instrument_item);
                // The substitute goes into a copy, so the shared list keeps its flute for the next
                // hero.
                work.entries[0].kind = elven_instruments[rand_below(6)];
                give_starting_items(work.entries);
            }
            know_kinds(elf_known_kinds);
            break;
        case race_dwarf: know_kinds(dwarf_known_kinds); break;
        case race_orc:
            if (role != role_wizard) give_list(extra_food_items);
            know_kinds(orc_known_kinds);
            break;
        default: break;
    }
}

}  // namespace

// An invalid role or skill counts as restricted, which also keeps the table indexes in range. For
// the Ranger, role 8, and bow, skill 22, it reads row 21, column 7, an 'E' for Expert; the Rogue,
// role 7, reads column 8 and gets '-'.
int role_skill_maximum(int role, int skill) {
    if (!valid_role(role) || skill < 1 || skill >= skill_number_count) return skill_restricted;
    return skill_level_of(skill_grid[skill - 1][skill_column[role]]);
}

// Returns a pointer to static storage, which the caller must not free. The first call builds the
// lists for all roles, and an invalid role gets a list holding only the ending entry.
const skill_limit *role_skill_list(int role) {
    if (!skill_lists_built) build_skill_lists();
    static const skill_limit empty[1] = {{0, 0}};
    return valid_role(role) ? skill_lists[role] : empty;
}

// A book's skill field names its spell school, and a school restricted for the current role counts
// as unknown. A kind outside the table also counts as unknown.
bool spell_school_unknown(int book_kind) {
    if (book_kind < 0 || book_kind >= object_kind_count) return true;
    return role_skill_maximum(hero_role_index(), object_kinds[book_kind].skill) == skill_restricted;
}

// Kind 0 and kinds out of range are ignored. Besides recording the discovery, it marks the kind as
// known from the start.
void know_object_kind(int kind) {
    if (kind <= 0 || kind >= object_kind_count) return;
    record_discovery(kind, true, false);
    object_kinds[kind].flags |= kf_pre_known;
}

// Starts at 1 because kind 0 stands for no object. Magic kinds of the class are left for the
// player to identify.
void know_class_nonmagic(int object_class) {
    for (int kind = 1; kind < object_kind_count; ++kind)
        if (object_kinds[kind].object_class == object_class && !kind_has(kind, kf_magic)) know_object_kind(kind);
}

// Uses up the list it is given: each count is 0 on return, so callers pass a fresh copy. Each pass
// makes one object, adjusts it, adds it to the inventory, then wears, readies or learns it.
void give_starting_items(starting_item *list) {
    for (starting_item *e = list; e->object_class != 0; ++e) {
        while (e->count != 0) {
            object *o;
            if (e->kind != 0) {
                o = make_object(substituted_kind(e->kind), true, false);
            } else {
                o = make_random_object(e->object_class, false);
                // A rejected object was never in the inventory and is freed before the next draw.
                // The loop has no limit, so a class drawn at random needs at least one kind
                // acceptable to the role.
                while (o && unwanted_random_kind(o->kind)) {
                    dealloc_obj(o);
                    o = make_random_object(e->object_class, false);
                }
                if (o) {
                    // Applies to random draws only: a chargeable item made with 0 or less gets a
                    // fresh random value, so a ring drawn at -2 does not stay that way.
                    if (kind_has(o->kind, kf_charged) && o->enchantment < 1)
                        o->enchantment = static_cast<int8_t>(random_geometric(3));
                    // Noted only after the draw is accepted, so rejected kinds bar nothing.
                    note_forbidden_kinds(o);
                }
            }
            // A failed creation still uses up one count, or the loop would never end.
            if (!o) {
                --e->count;
                continue;
            }
            int kind = o->kind;
            o->appearance_seen = o->blessing_known = o->proofing_known = true;
            if (kind_has(kind, kf_uses_known)) o->known = true;
            // Clears any curse from creation, even for entries that keep their blessing as made.
            o->cursed = false;
            // For a weapon the trapped flag doubles as the poison mark. Only alignment -1 keeps
            // poisoned weapons, so init_hero has to set the alignment before giving items.
            if (o->object_class == weapon_class && is_poisoned(o) && hero.alignment_type != -1) o->trapped = false;
            // Weapons and tools become one object with the whole count as its quantity: 12 daggers
            // are one stack of 12. Setting the count to 1 lets the decrement below finish the
            // entry.
            if (o->object_class == weapon_class || o->object_class == tool_class) {
                o->quantity = e->count;
                e->count = 1;
            }
            // These stones are forced to a single one, whatever quantity creation gave them.
            if (kind == kind_luckstone || kind == kind_loadstone || kind == kind_touchstone) o->quantity = 1;
            // The two keep values leave alone what creation or the random-draw step chose; any
            // other value, 0 included, overwrites it.
            if (e->enchantment != keep_enchantment) o->enchantment = e->enchantment;
            if (e->blessing != keep_blessing) o->blessed = e->blessing == blessed;
            // Worked out again after the quantity is final and before the object joins the
            // inventory.
            o->weight = static_cast<uint32_t>(object_weight(o));
            // Go on with the returned pointer, not the old one, since the object may have been
            // merged into a stack already carried.
            o = addinv(o);
            if (kind_appearance(kind) && o->known) record_discovery(kind, true, false);
            // Having the lamp also makes its fuel known.
            if (kind == kind_oil_lamp) record_discovery(kind_potion_oil, true, false);
            if (o->object_class == armor_class) wear_if_slot_empty(o);
            ready_weapon(o);
            // Each starting book's spell is known at once. init_hero clears the known spells
            // before this, so the order there matters.
            if (o->object_class == spellbook_class && kind != kind_spellbook_blank_paper) add_starting_spell(kind);
            --e->count;
        }
    }
}

// Needs the role, race and gflags already chosen. The order matters throughout: the record is
// cleared first, alignment and spells are settled before items, and gold, armor class and the load
// check come after the inventory is complete.
void init_hero() {
    gflags.female = gflags.initial_gender == gender_female;
    gflags.novice = true;

    // Wipes everything left from an earlier hero, so any field set before this line would be lost.
    // The fields below that need something other than zero are set afterwards.
    hero = hero_record{};
    reset_inventory_state();
    hero.holder = nullptr;
    hero.level = level_id{0, 1};
    hero.prev_level.level = 0;
    hero.pending_level = hero.level;
    hero.moved_this_turn = 0;
    hero.deaths_survived = 0;
    hero.grave_arise_kind = -1;

    int own = hero_role.monster_kind;
    // A negative female kind means the role has no separate one, and the common kind stays.
    if (gflags.female && hero_role.female_monster_kind >= 0) own = hero_role.female_monster_kind;
    // Both kinds start equal, so the hero begins in their own form.
    hero.own_kind = hero.polyform_kind = own;
    set_hero_form_data();

    // Level 0 stays in force while the first hit points are worked out and the step from 0 to 1
    // applies its abilities; the level becomes 1 only after that.
    hero.experience_level = 0;
    hero.hp = hero.hp_max = new_level_hp();
    const advance_rule &role_energy = hero_role.energy_advance;
    const advance_rule &race_energy = hero_race.energy_advance;
    // Role and race each add a fixed part and, if their random part is above 0, one die roll.
    // Fixed parts 4 and 1 with random parts 3 and 0 give 5 plus a roll of a 3-sided die.
    hero.energy = hero.energy_max = role_energy.init_fixed + race_energy.init_fixed +
                                    (role_energy.init_random > 0 ? roll_die(role_energy.init_random) : 0) +
                                    (race_energy.init_random > 0 ? roll_die(race_energy.init_random) : 0);

    hero.spell_protection = 0;
    apply_level_abilities(0, 1);
    hero.experience_level = hero.highest_level = 1;
    reset_nutrition();

    clear_known_spells();
    hero.prayer_timeout = 300;
    int alignment = gflags.initial_alignment;
    // An index outside the choosable alignments falls back to value 0 instead of reading past the
    // table.
    int8_t value = (alignment >= 0 && alignment < choosable_alignment_count) ? alignment_table[alignment].value : 0;
    hero.alignment_type = hero.alignment_base = hero.alignment_at_birth = value;
    hero.lycanthropy_kind = -1;
    hero.birth_time = static_cast<int32_t>(calendar_time_now());
    hero.night_vision_range = 1;
    hero.xray_range = -1;

    // The bars are shared file state, so without this an earlier hero's rings and books would
    // limit this one's draws.
    for (int &k : forbidden_kinds) k = 0;
    int role = hero_role_index();
    int race = hero_race_index();
    // The check guards the index into role_items. Race items are given either way, as that step
    // only compares the role.
    if (valid_role(role)) give_role_items(role);
    give_race_items(role, race);

    if (gflags.explore_mode) give_list(wishing_wand_item);
    if (gflags.debug_mode) load_wizard_kit();

    // Added to the role's sum, and only once every container has been handed out.
    hero.starting_gold += gold_in_containers();
    compute_hero_ac();

    init_attributes(75);
    measure_rank_titles();

    attribute_block &b = hero.attributes;
    // Each attribute has a 1 in 20 chance of a change of -2 to +4, since rand_below(7) gives 0 to
    // 6. A draw of 2 leaves it as it is.
    for (int a = 0; a < attribute_count; ++a) {
        if (rand_below(20)) continue;
        change_attribute(a, rand_below(7) - 2, 1);
        // Lowers the maximum to match a loss, so the reduced value is the hero's normal one and
        // not damage to be restored.
        if (b.attr_current[a] < b.attr_max[a]) b.attr_max[a] = b.attr_current[a];
    }

    // Raises strength one point at a time until the starting load fits, then constitution once
    // strength cannot rise. If neither can, the loop stops and the hero starts overloaded. It runs
    // last because both the load and the attributes must be final.
    while (excess_inventory_weight() > 0) {
        if (change_attribute(attr_str, 1, 1)) continue;
        if (change_attribute(attr_con, 1, 1)) continue;
        break;
    }
}
