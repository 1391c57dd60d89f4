// The object-kinds table: every kind of object, one row per line, grouped by
// class in class order. Values a whole class shares are supplied once by the
// row maker of that class; the rows that differ from their class are written
// out in full with `full`. The kinds' colours travel with their appearances
// when the appearances are shuffled.

#include <cstring>

#include "objects/object_kinds.h"

namespace {

// One line of the table while it is being put together at compile time: the two strings beside the
// packed record. The strings are kept apart from object_kind because they end up in a different
// array. built_kinds copies out the kind member, built_texts copies out the two pointers, and both
// use the row's position, so a row's record and its strings land at the same index.
struct kind_row {
    // Null in rows that only lend an appearance: four scroll rows and three wand rows have no
    // name, and neither does the end row. Code that reads the name therefore has to cope with
    // null, as same_text does.
    const char *name;
    // Null when the kind has no separate unidentified look, as with "arrow" or "plate mail". The
    // weapon and armor makers turn that null into kf_name_known; the other makers do not look at
    // it, so their rows state the flag themselves where they want it.
    const char *appearance;
    // Complete apart from name_index and appearance_index, which depend on the row's position. A
    // row maker cannot know that position, so built_kinds fills them in afterwards.
    object_kind kind;
};

// Packs two yes/no marks and two small numbers into the 16-bit bits column. The direction field is
// shared: weapons and weapon-tools put a blow_ value there, while spellbooks and wands put their
// direction number there, so what the field means depends on the class of the row. The big mark is
// likewise shared, standing for two-handed on weapons and bulky on armour.
constexpr uint16_t make_bits(bool big, bool tough, int direction, int material) {
    // The parts are simply ORed together with no masking, so each number has to fit the width of
    // its own field; a larger one would spill into the neighbouring bits and change another
    // property. For the fireball spellbook this gives 3 << kb_direction_shift combined with
    // mat_paper << kb_material_shift, with neither mark set.
    return static_cast<uint16_t>((big ? kb_big : 0) | (tough ? kb_tough : 0) | (direction << kb_direction_shift) |
                                 (material << kb_material_shift));
}

// Every column of a row.
constexpr kind_row full(const char *name, const char *appearance, int object_class, int flags, uint16_t bits, int skill,
                        int property, int delay, uint8_t colour, int probability, int weight, int cost, int small,
                        int large, int bonus, int aux, int nutrition) {
    // The parameters are not in the order of the record: object_class comes third here, yet it is
    // stored after property. The casts are needed because narrowing an int parameter inside braces
    // is an error, but they also make an oversized value wrap without a message. A cost of 40000
    // would be stored as -25536 and a delay of 200 as -56. The largest cost in the table, 30000,
    // still fits in int16_t, whose limit is 32767.
    return {name, appearance,
            object_kind{0, 0, nullptr, static_cast<uint8_t>(flags), bits, static_cast<int8_t>(skill),
                        static_cast<uint8_t>(property), static_cast<int8_t>(object_class), static_cast<int8_t>(delay),
                        colour, static_cast<int16_t>(probability), static_cast<uint16_t>(weight),
                        static_cast<int16_t>(cost), static_cast<int8_t>(small), static_cast<int8_t>(large),
                        static_cast<int8_t>(bonus), static_cast<int8_t>(aux), static_cast<uint16_t>(nutrition)}};
}

// A kind with nothing to hide behind is known by name from the start. "dagger" has no appearance
// and gets kf_name_known, while "elven dagger", seen as "runed dagger", does not. Only weapon and
// armor derive the flag in this way, so adding or removing an appearance in one of their rows also
// changes whether the kind starts out known.
constexpr int known_without_appearance(const char *appearance) { return appearance ? 0 : kf_name_known; }

// Builds a weapon_class row. The to-hit number goes into the bonus column, the blow type into the
// direction bits, and two_handed into the big mark. Skills can be negative: ammunition carries the
// negative of its launcher's skill, so arrows have -22 against 22 for the bows, and the crossbow
// bolt has -24 against 24 for the crossbow. Darts, shuriken and boomerangs have -25, -26 and -27,
// for which the table holds no launcher.
constexpr kind_row weapon(const char *name, const char *appearance, int prob, int weight, int cost, int small,
                          int large, int hit, int skill, uint8_t material, int blow, bool merges, bool two_handed,
                          uint8_t colour) {
    // The flag set follows from two facts about the row. "arrow" has no appearance and merges, so
    // it gets kf_uses_known, kf_charged, kf_name_known and kf_merges. "battle-axe" has an
    // appearance and does not merge, so it keeps just the first two.
    int flags = kf_uses_known | kf_charged | known_without_appearance(appearance) | (merges ? kf_merges : 0);
    // The weight is passed twice, once for its own column and once as the nutrition value, so a
    // dwarvish mattock of weight 120 also gets a nutrition of 120. Changing a weapon's weight
    // changes both. The two zeros after skill are property and delay, and the zero after hit is
    // the aux column, none of which weapons use.
    return full(name, appearance, weapon_class, flags, make_bits(two_handed, false, blow, material), skill, 0, 0,
                colour, prob, weight, cost, small, large, hit, 0, weight);
}

// Builds an armor_class row by giving several shared columns an armour meaning: the slot goes
// where weapons keep their skill, AC goes into bonus and MC into aux. Code reading those columns
// must look at the class first. For plate mail the record holds slot_body as skill, 7 as bonus, 2
// as aux and 5 as delay.
constexpr kind_row armor(const char *name, const char *appearance, int prob, int slot, int weight, int cost, int ac,
                         int mc, int delay, uint8_t material, int property, bool magic, bool bulky, uint8_t colour) {
    // Armour has no merges parameter, so kf_merges is not set for any piece made here. The magic
    // flag is independent of property: a robe is magic with property 0, while gray dragon scales
    // have property 44 without being magic.
    int flags = kf_uses_known | kf_charged | known_without_appearance(appearance) | (magic ? kf_magic : 0);
    // bulky takes the place that two_handed has for weapons, and the direction bits stay 0 because
    // armour has no blow type. Both damage columns are 0. The weight is again handed on as the
    // nutrition value, so a helmet of weight 30 has a nutrition of 30.
    return full(name, appearance, armor_class, flags, make_bits(bulky, false, 0, material), slot, property, delay,
                colour, prob, weight, cost, 0, 0, ac, mc, weight);
}

// Builds a ring_class row. There is no probability parameter, because the table gives rings 0. In
// the other classes from weapons to venoms the prob column adds up to 1000 as the rows stand, for
// example 500 + 500 for the two venoms and 100 + 900 for boulder and statue. A change to one of
// those rows moves its class away from that total unless another row makes up the difference.
constexpr kind_row ring(const char *name, const char *appearance, int cost, int property, bool numbered,
                        uint8_t material, bool tough, uint8_t colour) {
    // numbered switches on two flags together, kf_uses_known and kf_charged, for the six rings
    // that carry a number: adornment, gain strength, gain constitution, increase accuracy,
    // increase damage and protection. The parentheses matter, as the conditional operator binds
    // more loosely than the OR. kf_name_known is not set, since each ring row has an appearance.
    int flags = kf_magic | (numbered ? kf_uses_known | kf_charged : 0);
    // The run of literals is probability 0, weight 3, the cost, four unused columns and nutrition
    // 15. Unlike weapons and armour, the nutrition value is a fixed number of its own and does not
    // follow the weight.
    return full(name, appearance, ring_class, flags, make_bits(false, tough, 0, material), 0, property, 0, colour, 0,
                3, cost, 0, 0, 0, 0, 15);
}

// Builds one of the nine ordinary amulets, which differ in nothing but strings, probability and
// property. The imitation and the Amulet itself depart from the class in cost, flags and material,
// so they are written with full instead of gaining parameters here.
constexpr kind_row amulet(const char *name, const char *appearance, int prob, int property) {
    // Here 20 appears twice with different meanings, first the weight and last the nutrition
    // value; 150 between them is the cost. Changing one of the two does not carry over to the
    // other. The property column links kinds across classes: amulet versus poison has 6, the same
    // number as the ring of poison resistance and the green dragon armour.
    return full(name, appearance, amulet_class, kf_magic, make_bits(false, false, 0, mat_iron), 0, property, 0,
                clr_cyan, prob, 20, 150, 0, 0, 0, 0, 20);
}

// Builds a tool_class row without weapon values. The flags are taken exactly as given, with
// nothing derived from the appearance. A tool row without an appearance therefore has to list
// kf_name_known itself, as "lock pick" does, and a row with one leaves it out, as "skeleton key"
// does.
constexpr kind_row tool(const char *name, const char *appearance, int prob, int weight, int cost, uint8_t material,
                        int flags, uint8_t colour) {
    // Skill, property, delay, both damage columns and the bonus are 0, and the nutrition value
    // follows the weight, so a chest of weight 600 gets a nutrition of 600. Since flags are the
    // caller's, two tools can share a look and differ only in a few columns: both lamps show
    // "lamp" at weight 20, but the magic one has kf_magic and a cost of 50 instead of 10.
    return full(name, appearance, tool_class, flags, make_bits(false, false, 0, material), 0, 0, 0, colour, prob,
                weight, cost, 0, 0, 0, 0, weight);
}

// Builds the three tools that also carry weapon values: pick-axe, grappling hook and unicorn horn.
// They count as tool_class in the class sizes and positions, even though their skill, damage,
// to-hit and blow columns are filled in as for a weapon. Code that wants to know whether something
// has weapon values cannot go by the class alone.
constexpr kind_row weapon_tool(const char *name, const char *appearance, int prob, int weight, int cost,
                               uint8_t material, int flags, int skill, int small, int large, int hit, int blow,
                               bool two_handed, uint8_t colour) {
    // Same layout as the last step of weapon, except for the class and for the flags, which come
    // straight from the row. The three rows list kf_uses_known and kf_charged themselves, which
    // weapon would have added for them. The unicorn horn passes true for two_handed and so gets
    // the big mark, with damage 12 and 12 and a to-hit of 1.
    return full(name, appearance, tool_class, flags, make_bits(two_handed, false, blow, material), skill, 0, 0,
                colour, prob, weight, cost, small, large, hit, 0, weight);
}

// Builds a food_class row. There is no appearance parameter, so food has no unidentified look and
// its name is known from the start. Nutrition is a separate argument here because it has no fixed
// relation to the weight: a lembas wafer weighs 5 and gives 800, while a food ration weighs 20 and
// gives the same 800.
constexpr kind_row food(const char *name, int prob, int weight, int cost, int delay, int nutrition, uint8_t material,
                        int flags, uint8_t colour) {
    // kf_name_known is added to whatever the row passes, so the rows list only kf_merges and
    // kf_uses_known. The meat ring passes 0 and is the one food that does not merge; egg and tin
    // add kf_uses_known. A nutrition of 0 is a legal value and is what corpse and tin have.
    return full(name, nullptr, food_class, kf_name_known | flags, make_bits(false, false, 0, material), 0, 0, delay,
                colour, prob, weight, cost, 0, 0, 0, 0, nutrition);
}

// Builds a potion_class row. The property number matches the one used by other classes for the
// same effect, such as 18 for levitation on the potion, the ring and the boots. Potions without
// such an effect pass 0, and so does the potion of polymorph, although the ring of that name has
// 16.
constexpr kind_row potion(const char *name, const char *appearance, int prob, int cost, int property, bool magic,
                          uint8_t colour) {
    // Merging is fixed for the class while kf_magic depends on the row; booze, sickness, fruit
    // juice, acid, oil and water pass false. The literal 20 is the weight and the final 10 is the
    // nutrition value, so here the two are unrelated.
    return full(name, appearance, potion_class, kf_merges | (magic ? kf_magic : 0),
                make_bits(false, false, 0, mat_glass), 0, property, 0, colour, prob, 20, cost, 0, 0, 0, 0, 10);
}

// Builds a scroll_class row. The name may be null: four rows supply only a label, with probability
// 0, to widen the set of labels that scrolls can show. Such a row still takes up a kind number, so
// it counts towards the 26 scrolls and shifts what follows it.
constexpr kind_row scroll(const char *name, const char *appearance, int prob, int cost, bool magic) {
    // Weight 5 and nutrition 6 are fixed for the class, as is white for the colour. The only flag
    // that varies is kf_magic, which blank paper goes without.
    return full(name, appearance, scroll_class, kf_merges | (magic ? kf_magic : 0),
                make_bits(false, false, 0, mat_paper), 0, 0, 0, clr_white, prob, 5, cost, 0, 0, 0, 0, 6);
}

// Builds a spellbook_class row. The school of the spell goes into the skill column, the level into
// aux, and the direction into the bits that hold the blow type for weapons. In the 40 rows made
// here the cost is 100 times the level, as in level 5 and cost 500 for dig, but it is passed
// separately, so a new level has to be matched by hand in the cost.
constexpr kind_row spellbook(const char *name, const char *appearance, int prob, int cost, int level, int delay,
                             int school, int direction, uint8_t colour) {
    // kf_magic is the only flag, which is why books do not merge and why blank paper, which is not
    // magic, is written out with full. The fixed numbers are weight 50 and nutrition 20. The four
    // columns before the last end in level, so finger of death stores 7 in aux and 10 in delay.
    return full(name, appearance, spellbook_class, kf_magic, make_bits(false, false, direction, mat_paper), school, 0,
                delay, colour, prob, 50, cost, 0, 0, 0, level, 20);
}

// Builds a wand_class row. Like scrolls, it accepts a null name for rows that only add an
// appearance; those three have probability 0 and direction 0. The named wands use 1, 2 or 3, the
// same numbers that the spellbooks use, as with 3 for both the wand and the book of magic missile.
constexpr kind_row wand(const char *name, const char *appearance, int prob, int cost, int direction,
                        uint8_t material, bool magic, uint8_t colour) {
    // kf_uses_known and kf_charged belong to the whole class, so the wand of nothing has them too;
    // it is the single wand that passes false for magic. Weight 7 and nutrition 30 are fixed, and
    // the skill, property and delay columns remain 0.
    return full(name, appearance, wand_class, kf_uses_known | kf_charged | (magic ? kf_magic : 0),
                make_bits(false, false, direction, material), 0, 0, 0, colour, prob, 7, cost, 0, 0, 0, 0, 30);
}

// Builds a gem_class row, used for precious stones, coloured glass and the gray stones alike.
// Tough is a real parameter here, as it is for rings, while the other makers pass false. Eight
// gems have it: diamond, ruby, jacinth, sapphire, black opal, emerald, aquamarine and topaz.
constexpr kind_row gem(const char *name, const char *appearance, int prob, int weight, int cost, uint8_t material,
                       int flags, bool tough, int damage, int nutrition, uint8_t colour) {
    // One damage number fills both the small and the large column, so flint has 6 and 6 and the
    // rest have 3 and 3. The skill of -23 is the negative of the sling's 23, in the same way as
    // arrows and bows. kf_merges is added for the class; rock has no appearance and therefore
    // passes kf_name_known in its flags.
    return full(name, appearance, gem_class, kf_merges | flags, make_bits(false, tough, 0, material), -23, 0, 0,
                colour, prob, weight, cost, damage, damage, 0, 0, nutrition);
}

// clang-format off
constexpr kind_row kind_rows[] = {
    //   name, appearance, class, flags, bits, skill, property, delay, colour, prob, weight, cost, small, large, bonus, aux, nutrition
    full("strange object", nullptr, illegal_class, 0, 0, 0, 0, 0, clr_gray, 0, 0, 0, 0, 0, 0, 0, 0),
    // Weapons: uses_known and charged; name_known when there is no appearance; nutrition value = weight.
    //     name, appearance, prob, weight, cost, small, large, to-hit, skill, material, blow, merges, two-handed, colour
    weapon("arrow", nullptr, 55, 1, 2, 6, 6, 0, -22, mat_iron, blow_pierce, true, false, clr_cyan),
    weapon("elven arrow", "runed arrow", 20, 1, 2, 7, 6, 0, -22, mat_wooden, blow_pierce, true, false, clr_brown),
    weapon("orcish arrow", "crude arrow", 20, 1, 2, 5, 6, 0, -22, mat_iron, blow_pierce, true, false, clr_cyan),
    weapon("silver arrow", nullptr, 12, 1, 5, 6, 6, 0, -22, mat_silver, blow_pierce, true, false, clr_gray),
    weapon("ya", "bamboo arrow", 15, 1, 4, 7, 7, 1, -22, mat_metal, blow_pierce, true, false, clr_cyan),
    weapon("crossbow bolt", nullptr, 55, 1, 2, 4, 6, 0, -24, mat_iron, blow_pierce, true, false, clr_cyan),
    weapon("dart", nullptr, 60, 1, 2, 3, 2, 0, -25, mat_iron, blow_pierce, true, false, clr_cyan),
    weapon("shuriken", "throwing star", 35, 1, 5, 8, 6, 2, -26, mat_iron, blow_pierce, true, false, clr_cyan),
    weapon("boomerang", nullptr, 15, 5, 20, 9, 9, 0, -27, mat_wooden, blow_blunt, true, false, clr_brown),
    weapon("spear", nullptr, 50, 30, 3, 6, 8, 0, 18, mat_iron, blow_pierce, true, false, clr_cyan),
    weapon("elven spear", "runed spear", 10, 30, 3, 7, 8, 0, 18, mat_wooden, blow_pierce, true, false, clr_brown),
    weapon("orcish spear", "crude spear", 13, 30, 3, 5, 8, 0, 18, mat_iron, blow_pierce, true, false, clr_cyan),
    weapon("dwarvish spear", "stout spear", 12, 35, 3, 8, 8, 0, 18, mat_iron, blow_pierce, true, false, clr_cyan),
    weapon("silver spear", nullptr, 2, 36, 40, 6, 8, 0, 18, mat_silver, blow_pierce, true, false, clr_gray),
    weapon("javelin", "throwing spear", 10, 20, 3, 6, 6, 0, 19, mat_iron, blow_pierce, true, false, clr_cyan),
    weapon("trident", nullptr, 8, 25, 5, 6, 4, 0, 20, mat_iron, blow_pierce, false, false, clr_cyan),
    weapon("dagger", nullptr, 30, 10, 4, 4, 3, 2, 1, mat_iron, blow_pierce, true, false, clr_cyan),
    weapon("elven dagger", "runed dagger", 10, 10, 4, 5, 3, 2, 1, mat_wooden, blow_pierce, true, false, clr_brown),
    weapon("orcish dagger", "crude dagger", 12, 10, 4, 3, 3, 2, 1, mat_iron, blow_pierce, true, false, clr_cyan),
    weapon("silver dagger", nullptr, 3, 12, 40, 4, 3, 2, 1, mat_silver, blow_pierce, true, false, clr_gray),
    weapon("athame", nullptr, 0, 10, 4, 4, 3, 2, 1, mat_iron, blow_slash, true, false, clr_cyan),
    weapon("scalpel", nullptr, 0, 5, 6, 3, 3, 2, 2, mat_metal, blow_slash, true, false, clr_cyan),
    weapon("knife", nullptr, 20, 5, 4, 3, 2, 0, 2, mat_iron, blow_both, true, false, clr_cyan),
    weapon("stiletto", nullptr, 5, 5, 4, 3, 2, 0, 2, mat_iron, blow_both, true, false, clr_cyan),
    weapon("worm tooth", nullptr, 0, 20, 2, 2, 2, 0, 2, mat_mysterious, blow_blunt, false, false, clr_white),
    weapon("crysknife", nullptr, 0, 20, 100, 10, 10, 3, 2, mat_stone, blow_pierce, false, false, clr_white),
    weapon("hand-axe", nullptr, 40, 60, 8, 6, 4, 0, 3, mat_iron, blow_slash, false, false, clr_cyan),
    weapon("battle-axe", "double-headed axe", 10, 120, 40, 8, 6, 0, 3, mat_iron, blow_slash, false, true, clr_cyan),
    weapon("short sword", nullptr, 8, 30, 10, 6, 8, 0, 5, mat_iron, blow_pierce, false, false, clr_cyan),
    weapon("elven short sword", "runed short sword", 2, 30, 10, 8, 8, 0, 5, mat_wooden, blow_pierce, false, false, clr_brown),
    weapon("orcish short sword", "crude short sword", 3, 30, 10, 5, 8, 0, 5, mat_iron, blow_pierce, false, false, clr_cyan),
    weapon("dwarvish short sword", "broad short sword", 2, 30, 10, 7, 8, 0, 5, mat_iron, blow_pierce, false, false, clr_cyan),
    weapon("scimitar", "curved sword", 15, 40, 15, 8, 8, 0, 9, mat_iron, blow_slash, false, false, clr_cyan),
    weapon("silver saber", nullptr, 6, 40, 75, 8, 8, 0, 10, mat_silver, blow_slash, false, false, clr_gray),
    weapon("broadsword", nullptr, 8, 70, 10, 4, 6, 0, 6, mat_iron, blow_slash, false, false, clr_cyan),
    weapon("elven broadsword", "runed broadsword", 4, 70, 10, 6, 6, 0, 6, mat_wooden, blow_slash, false, false, clr_brown),
    weapon("long sword", nullptr, 50, 40, 15, 8, 12, 0, 7, mat_iron, blow_slash, false, false, clr_cyan),
    weapon("two-handed sword", nullptr, 22, 150, 50, 12, 6, 0, 8, mat_iron, blow_slash, false, true, clr_cyan),
    weapon("katana", "samurai sword", 4, 40, 80, 10, 12, 1, 7, mat_iron, blow_slash, false, false, clr_cyan),
    weapon("tsurugi", "long samurai sword", 0, 60, 500, 16, 8, 2, 8, mat_metal, blow_slash, false, true, clr_cyan),
    weapon("runesword", "runed broadsword", 0, 40, 300, 4, 6, 0, 6, mat_iron, blow_slash, false, false, clr_cyan),
    weapon("partisan", "vulgar polearm", 5, 80, 10, 6, 6, 0, 17, mat_iron, blow_pierce, false, true, clr_cyan),
    weapon("ranseur", "hilted polearm", 5, 50, 6, 4, 4, 0, 17, mat_iron, blow_pierce, false, true, clr_cyan),
    weapon("spetum", "forked polearm", 5, 50, 5, 6, 6, 0, 17, mat_iron, blow_pierce, false, true, clr_cyan),
    weapon("glaive", "single-edged polearm", 8, 75, 6, 6, 10, 0, 17, mat_iron, blow_slash, false, true, clr_cyan),
    weapon("lance", nullptr, 4, 180, 10, 6, 8, 0, 21, mat_iron, blow_pierce, false, false, clr_cyan),
    weapon("halberd", "angled poleaxe", 8, 150, 10, 10, 6, 0, 17, mat_iron, blow_both, false, true, clr_cyan),
    weapon("bardiche", "long poleaxe", 4, 120, 7, 4, 4, 0, 17, mat_iron, blow_slash, false, true, clr_cyan),
    weapon("voulge", "pole cleaver", 4, 125, 5, 4, 4, 0, 17, mat_iron, blow_slash, false, true, clr_cyan),
    weapon("dwarvish mattock", "broad pick", 13, 120, 50, 12, 8, -1, 4, mat_iron, blow_blunt, false, true, clr_cyan),
    weapon("fauchard", "pole sickle", 6, 60, 5, 6, 8, 0, 17, mat_iron, blow_both, false, true, clr_cyan),
    weapon("guisarme", "pruning hook", 6, 80, 5, 4, 8, 0, 17, mat_iron, blow_slash, false, true, clr_cyan),
    weapon("bill-guisarme", "hooked polearm", 4, 120, 7, 4, 10, 0, 17, mat_iron, blow_both, false, true, clr_cyan),
    weapon("lucern hammer", "pronged polearm", 5, 150, 7, 4, 6, 0, 17, mat_iron, blow_pierce, false, true, clr_cyan),
    weapon("bec de corbin", "beaked polearm", 4, 100, 8, 8, 6, 0, 17, mat_iron, blow_pierce, false, true, clr_cyan),
    weapon("mace", nullptr, 40, 30, 5, 6, 6, 0, 12, mat_iron, blow_blunt, false, false, clr_cyan),
    weapon("morning star", nullptr, 12, 120, 10, 4, 6, 0, 13, mat_iron, blow_blunt, false, false, clr_cyan),
    weapon("war hammer", nullptr, 15, 50, 5, 4, 4, 0, 15, mat_iron, blow_blunt, false, false, clr_cyan),
    weapon("club", nullptr, 12, 30, 3, 6, 3, 0, 11, mat_wooden, blow_blunt, false, false, clr_brown),
    weapon("rubber hose", nullptr, 0, 20, 3, 4, 3, 0, 28, mat_plastic, blow_blunt, false, false, clr_brown),
    weapon("quarterstaff", "staff", 11, 40, 5, 6, 6, 0, 16, mat_wooden, blow_blunt, false, true, clr_brown),
    weapon("aklys", "thonged club", 8, 15, 4, 6, 3, 0, 11, mat_iron, blow_blunt, false, false, clr_cyan),
    weapon("flail", nullptr, 40, 15, 4, 6, 4, 0, 14, mat_iron, blow_blunt, false, false, clr_cyan),
    weapon("bullwhip", nullptr, 2, 20, 4, 2, 1, 0, 28, mat_leather, blow_blunt, false, false, clr_brown),
    weapon("bow", nullptr, 24, 30, 60, 2, 2, 0, 22, mat_wooden, blow_blunt, false, false, clr_brown),
    weapon("elven bow", "runed bow", 12, 30, 60, 2, 2, 0, 22, mat_wooden, blow_blunt, false, false, clr_brown),
    weapon("orcish bow", "crude bow", 12, 30, 60, 2, 2, 0, 22, mat_wooden, blow_blunt, false, false, clr_brown),
    weapon("yumi", "long bow", 0, 30, 60, 2, 2, 0, 22, mat_wooden, blow_blunt, false, false, clr_brown),
    weapon("sling", nullptr, 40, 3, 20, 2, 2, 0, 23, mat_leather, blow_blunt, false, false, clr_brown),
    weapon("crossbow", nullptr, 45, 50, 40, 2, 2, 0, 24, mat_wooden, blow_blunt, false, false, clr_brown),
    // Armour: uses_known and charged; name_known when there is no appearance; nutrition value = weight.
    //    name, appearance, prob, slot, weight, cost, AC, MC, delay, material, property, magic, bulky, colour
    armor("elven leather helm", "leather hat", 6, slot_helmet, 3, 8, 1, 0, 1, mat_leather, 0, false, false, clr_brown),
    armor("orcish helm", "iron skull cap", 6, slot_helmet, 30, 10, 1, 0, 1, mat_iron, 0, false, false, clr_cyan),
    armor("dwarvish iron helm", "hard hat", 6, slot_helmet, 40, 20, 2, 0, 1, mat_iron, 0, false, false, clr_cyan),
    armor("fedora", nullptr, 0, slot_helmet, 3, 1, 0, 0, 0, mat_cloth, 0, false, false, clr_brown),
    armor("cornuthaum", "conical hat", 3, slot_helmet, 4, 80, 0, 2, 1, mat_cloth, 46, true, false, clr_blue),
    armor("dunce cap", "conical hat", 3, slot_helmet, 4, 1, 0, 0, 1, mat_cloth, 0, true, false, clr_blue),
    armor("dented pot", nullptr, 2, slot_helmet, 10, 8, 1, 0, 0, mat_iron, 0, false, false, clr_black),
    armor("helmet", "plumed helmet", 10, slot_helmet, 30, 10, 1, 0, 1, mat_iron, 0, false, false, clr_cyan),
    armor("helm of brilliance", "etched helmet", 6, slot_helmet, 50, 50, 1, 0, 1, mat_iron, 0, true, false, clr_bright_green),
    armor("helm of opposite alignment", "crested helmet", 6, slot_helmet, 50, 50, 1, 0, 1, mat_iron, 0, true, false, clr_cyan),
    armor("helm of telepathy", "visored helmet", 2, slot_helmet, 50, 50, 1, 0, 1, mat_iron, 25, true, false, clr_cyan),
    armor("gray dragon scale mail", nullptr, 0, slot_body, 40, 1200, 9, 0, 5, mat_dragonhide, 44, true, true, clr_gray),
    armor("silver dragon scale mail", nullptr, 0, slot_body, 40, 1200, 9, 0, 5, mat_dragonhide, 42, true, true, clr_bright_cyan),
    armor("red dragon scale mail", nullptr, 0, slot_body, 40, 900, 9, 0, 5, mat_dragonhide, 1, true, true, clr_red),
    armor("white dragon scale mail", nullptr, 0, slot_body, 40, 900, 9, 0, 5, mat_dragonhide, 2, true, true, clr_white),
    armor("orange dragon scale mail", nullptr, 0, slot_body, 40, 900, 9, 0, 5, mat_dragonhide, 3, true, true, clr_orange),
    armor("black dragon scale mail", nullptr, 0, slot_body, 40, 1200, 9, 0, 5, mat_dragonhide, 4, true, true, clr_black),
    armor("blue dragon scale mail", nullptr, 0, slot_body, 40, 900, 9, 0, 5, mat_dragonhide, 5, true, true, clr_blue),
    armor("green dragon scale mail", nullptr, 0, slot_body, 40, 900, 9, 0, 5, mat_dragonhide, 6, true, true, clr_green),
    armor("yellow dragon scale mail", nullptr, 0, slot_body, 40, 900, 9, 0, 5, mat_dragonhide, 7, true, true, clr_yellow),
    armor("gray dragon scales", nullptr, 0, slot_body, 40, 700, 3, 0, 5, mat_dragonhide, 44, false, true, clr_gray),
    armor("silver dragon scales", nullptr, 0, slot_body, 40, 700, 3, 0, 5, mat_dragonhide, 42, false, true, clr_bright_cyan),
    armor("red dragon scales", nullptr, 0, slot_body, 40, 500, 3, 0, 5, mat_dragonhide, 1, false, true, clr_red),
    armor("white dragon scales", nullptr, 0, slot_body, 40, 500, 3, 0, 5, mat_dragonhide, 2, false, true, clr_white),
    armor("orange dragon scales", nullptr, 0, slot_body, 40, 500, 3, 0, 5, mat_dragonhide, 3, false, true, clr_orange),
    armor("black dragon scales", nullptr, 0, slot_body, 40, 700, 3, 0, 5, mat_dragonhide, 4, false, true, clr_black),
    armor("blue dragon scales", nullptr, 0, slot_body, 40, 500, 3, 0, 5, mat_dragonhide, 5, false, true, clr_blue),
    armor("green dragon scales", nullptr, 0, slot_body, 40, 500, 3, 0, 5, mat_dragonhide, 6, false, true, clr_green),
    armor("yellow dragon scales", nullptr, 0, slot_body, 40, 500, 3, 0, 5, mat_dragonhide, 7, false, true, clr_yellow),
    armor("plate mail", nullptr, 44, slot_body, 450, 600, 7, 2, 5, mat_iron, 0, false, true, clr_cyan),
    armor("crystal plate mail", nullptr, 10, slot_body, 450, 820, 7, 2, 5, mat_glass, 0, false, true, clr_white),
    armor("bronze plate mail", nullptr, 25, slot_body, 450, 400, 6, 0, 5, mat_copper, 0, false, true, clr_yellow),
    armor("splint mail", nullptr, 62, slot_body, 400, 80, 6, 1, 5, mat_iron, 0, false, true, clr_cyan),
    armor("banded mail", nullptr, 72, slot_body, 350, 90, 6, 0, 5, mat_iron, 0, false, true, clr_cyan),
    armor("dwarvish mithril-coat", nullptr, 10, slot_body, 150, 240, 6, 3, 1, mat_mithril, 0, false, false, clr_gray),
    armor("elven mithril-coat", nullptr, 15, slot_body, 150, 240, 5, 3, 1, mat_mithril, 0, false, false, clr_gray),
    armor("chain mail", nullptr, 72, slot_body, 300, 75, 5, 1, 5, mat_iron, 0, false, false, clr_cyan),
    armor("orcish chain mail", "crude chain mail", 20, slot_body, 300, 75, 4, 1, 5, mat_iron, 0, false, false, clr_black),
    armor("scale mail", nullptr, 72, slot_body, 250, 45, 4, 0, 5, mat_iron, 0, false, false, clr_cyan),
    armor("studded leather armor", nullptr, 72, slot_body, 200, 15, 3, 1, 3, mat_leather, 0, false, false, clr_brown),
    armor("ring mail", nullptr, 72, slot_body, 250, 100, 3, 0, 5, mat_iron, 0, false, false, clr_cyan),
    armor("orcish ring mail", "crude ring mail", 20, slot_body, 250, 80, 2, 1, 5, mat_iron, 0, false, false, clr_black),
    armor("leather armor", nullptr, 82, slot_body, 150, 5, 2, 0, 3, mat_leather, 0, false, false, clr_brown),
    armor("leather jacket", nullptr, 12, slot_body, 30, 10, 1, 0, 0, mat_leather, 0, false, false, clr_black),
    armor("Hawaiian shirt", nullptr, 8, slot_shirt, 5, 3, 0, 0, 0, mat_cloth, 0, false, false, clr_bright_magenta),
    armor("T-shirt", nullptr, 2, slot_shirt, 5, 2, 0, 0, 0, mat_cloth, 0, false, false, clr_white),
    armor("mummy wrapping", nullptr, 0, slot_cloak, 3, 2, 0, 1, 0, mat_cloth, 0, false, false, clr_gray),
    armor("elven cloak", "faded pall", 8, slot_cloak, 10, 60, 1, 3, 0, mat_cloth, 19, true, false, clr_black),
    armor("orcish cloak", "coarse mantelet", 8, slot_cloak, 10, 40, 0, 2, 0, mat_cloth, 0, false, false, clr_black),
    armor("dwarvish cloak", "hooded cloak", 8, slot_cloak, 10, 50, 0, 2, 0, mat_cloth, 0, false, false, clr_brown),
    armor("oilskin cloak", "slippery cloak", 8, slot_cloak, 10, 50, 1, 3, 0, mat_cloth, 0, false, false, clr_bright_green),
    armor("robe", nullptr, 3, slot_cloak, 15, 50, 2, 3, 0, mat_cloth, 0, true, false, clr_red),
    armor("alchemy smock", "apron", 9, slot_cloak, 10, 50, 1, 1, 0, mat_cloth, 6, true, false, clr_white),
    armor("leather cloak", nullptr, 8, slot_cloak, 15, 40, 1, 1, 0, mat_leather, 0, false, false, clr_brown),
    armor("cloak of protection", "tattered cape", 9, slot_cloak, 10, 50, 3, 3, 0, mat_cloth, 22, true, false, clr_brown),
    armor("cloak of invisibility", "opera cloak", 10, slot_cloak, 10, 60, 1, 2, 0, mat_cloth, 13, true, false, clr_bright_magenta),
    armor("cloak of magic resistance", "ornamental cope", 2, slot_cloak, 10, 60, 1, 3, 0, mat_cloth, 44, true, false, clr_white),
    armor("cloak of displacement", "piece of cloth", 10, slot_cloak, 10, 50, 1, 2, 0, mat_cloth, 45, true, false, clr_magenta),
    armor("small shield", nullptr, 6, slot_shield, 30, 3, 1, 0, 0, mat_wooden, 0, false, false, clr_brown),
    armor("elven shield", "blue and green shield", 2, slot_shield, 40, 7, 2, 0, 0, mat_wooden, 0, false, false, clr_green),
    armor("Uruk-hai shield", "white-handed shield", 2, slot_shield, 50, 7, 1, 0, 0, mat_iron, 0, false, false, clr_white),
    armor("orcish shield", "red-eyed shield", 2, slot_shield, 50, 7, 1, 0, 0, mat_iron, 0, false, false, clr_red),
    armor("large shield", nullptr, 7, slot_shield, 100, 10, 2, 0, 0, mat_iron, 0, false, true, clr_cyan),
    armor("dwarvish roundshield", "large round shield", 4, slot_shield, 100, 10, 2, 0, 0, mat_iron, 0, false, false, clr_cyan),
    armor("shield of reflection", "polished silver shield", 3, slot_shield, 50, 50, 2, 0, 0, mat_silver, 42, true, false, clr_gray),
    armor("leather gloves", "old gloves", 16, slot_gloves, 10, 8, 1, 0, 1, mat_leather, 0, false, false, clr_brown),
    armor("gauntlets of fumbling", "padded gloves", 8, slot_gloves, 10, 50, 1, 0, 1, mat_leather, 37, true, false, clr_brown),
    armor("gauntlets of power", "riding gloves", 8, slot_gloves, 30, 50, 1, 0, 1, mat_iron, 0, true, false, clr_cyan),
    armor("gauntlets of dexterity", "fencing gloves", 8, slot_gloves, 10, 50, 1, 0, 1, mat_leather, 0, true, false, clr_white),
    armor("low boots", "walking shoes", 25, slot_boots, 10, 8, 1, 0, 2, mat_leather, 0, false, false, clr_brown),
    armor("iron shoes", "hard shoes", 7, slot_boots, 50, 16, 2, 0, 2, mat_iron, 0, false, false, clr_cyan),
    armor("high boots", "jackboots", 15, slot_boots, 20, 12, 2, 0, 2, mat_leather, 0, false, false, clr_brown),
    armor("speed boots", "combat boots", 12, slot_boots, 20, 50, 1, 0, 2, mat_leather, 26, true, false, clr_brown),
    armor("water walking boots", "jungle boots", 12, slot_boots, 20, 50, 1, 0, 2, mat_leather, 39, true, false, clr_green),
    armor("jumping boots", "hiking boots", 12, slot_boots, 20, 50, 1, 0, 2, mat_leather, 38, true, false, clr_brown),
    armor("elven boots", "mud boots", 12, slot_boots, 15, 8, 1, 0, 2, mat_leather, 19, true, false, clr_brown),
    armor("kicking boots", "buckled boots", 12, slot_boots, 15, 8, 1, 0, 2, mat_iron, 0, true, false, clr_cyan),
    armor("fumble boots", "riding boots", 12, slot_boots, 20, 30, 1, 0, 2, mat_leather, 37, true, false, clr_brown),
    armor("levitation boots", "snow boots", 12, slot_boots, 15, 30, 1, 0, 2, mat_leather, 18, true, false, clr_white),
    // Rings: weight 3, nutrition value 15, magic, probability 0 (shared at start).
    //   name, appearance, cost, property, carries a number, material, tough, colour
    ring("adornment", "wooden", 100, 9, true, mat_wooden, false, clr_brown),
    ring("gain strength", "granite", 150, 0, true, mat_stone, false, clr_gray),
    ring("gain constitution", "opal", 150, 0, true, mat_stone, false, clr_white),
    ring("increase accuracy", "clay", 150, 0, true, mat_stone, false, clr_red),
    ring("increase damage", "coral", 150, 0, true, mat_stone, false, clr_orange),
    ring("protection", "black onyx", 100, 22, true, mat_stone, false, clr_black),
    ring("regeneration", "moonstone", 200, 10, false, mat_stone, false, clr_white),
    ring("searching", "tiger eye", 200, 11, false, mat_gemstone, false, clr_brown),
    ring("stealth", "jade", 100, 19, false, mat_gemstone, false, clr_green),
    ring("sustain ability", "bronze", 100, 59, false, mat_copper, false, clr_yellow),
    ring("levitation", "agate", 200, 18, false, mat_gemstone, false, clr_red),
    ring("hunger", "topaz", 100, 40, false, mat_gemstone, true, clr_brown),
    ring("aggravate monster", "sapphire", 150, 20, false, mat_gemstone, true, clr_blue),
    ring("conflict", "ruby", 300, 21, false, mat_gemstone, true, clr_red),
    ring("warning", "diamond", 100, 24, false, mat_gemstone, true, clr_white),
    ring("poison resistance", "pearl", 150, 6, false, mat_iron, false, clr_white),
    ring("fire resistance", "iron", 200, 1, false, mat_iron, false, clr_cyan),
    ring("cold resistance", "brass", 150, 2, false, mat_copper, false, clr_yellow),
    ring("shock resistance", "copper", 150, 5, false, mat_copper, false, clr_yellow),
    ring("free action", "twisted", 200, 56, false, mat_iron, false, clr_cyan),
    ring("slow digestion", "steel", 200, 63, false, mat_iron, true, clr_gray),
    ring("teleportation", "silver", 200, 14, false, mat_silver, false, clr_gray),
    ring("teleport control", "gold", 300, 15, false, mat_gold, false, clr_yellow),
    ring("polymorph", "ivory", 300, 16, false, mat_bone, false, clr_white),
    ring("polymorph control", "emerald", 300, 17, false, mat_gemstone, true, clr_bright_green),
    ring("invisibility", "wire", 150, 13, false, mat_iron, false, clr_gray),
    ring("see invisible", "engagement", 150, 12, false, mat_iron, false, clr_yellow),
    ring("protection from shape changers", "shiny", 100, 23, false, mat_iron, false, clr_bright_cyan),
    // Amulets: weight 20, cost 150, iron, magic, nutrition value 20; the imitation and the Amulet in full.
    //     name, appearance, prob, property
    amulet("amulet of ESP", "circular", 175, 25),
    amulet("amulet of life saving", "spherical", 75, 43),
    amulet("amulet of strangulation", "oval", 135, 34),
    amulet("amulet of restful sleep", "triangular", 135, 31),
    amulet("amulet versus poison", "pyramidal", 165, 6),
    amulet("amulet of change", "square", 130, 0),
    amulet("amulet of unchanging", "concave", 45, 61),
    amulet("amulet of reflection", "hexagonal", 75, 42),
    amulet("amulet of magical breathing", "octagonal", 65, 49),
    full("cheap plastic imitation of the Amulet of Vadova", "Amulet of Vadova", amulet_class, kf_uses_known, make_bits(false, false, 0, mat_plastic), 0, 0, 0, clr_cyan, 0, 20, 0, 0, 0, 0, 0, 1),
    full("Amulet of Vadova", "Amulet of Vadova", amulet_class, kf_uses_known | kf_magic | kf_unique | kf_no_wish, make_bits(false, false, 0, mat_mithril), 0, 0, 0, clr_cyan, 0, 20, 30000, 0, 0, 0, 0, 20),
    // Tools: nutrition value = weight; the weapon-tools carry weapon values; the two unique items in full.
    //   name, appearance, prob, weight, cost, material, flags, colour
    //   (weapon-tools: ..., flags, skill, small, large, to-hit, blow, two-handed, colour)
    tool("large box", nullptr, 40, 350, 8, mat_wooden, kf_name_known, clr_brown),
    tool("chest", nullptr, 35, 600, 16, mat_wooden, kf_name_known, clr_brown),
    tool("ice box", nullptr, 5, 900, 42, mat_plastic, kf_name_known, clr_white),
    tool("sack", "bag", 35, 15, 2, mat_cloth, 0, clr_brown),
    tool("oilskin sack", "bag", 5, 15, 100, mat_cloth, 0, clr_brown),
    tool("bag of holding", "bag", 20, 15, 100, mat_cloth, kf_magic, clr_brown),
    tool("bag of tricks", "bag", 20, 15, 100, mat_cloth, kf_uses_known | kf_magic | kf_charged, clr_brown),
    tool("skeleton key", "key", 80, 3, 10, mat_iron, 0, clr_cyan),
    tool("lock pick", nullptr, 60, 4, 20, mat_iron, kf_name_known, clr_cyan),
    tool("credit card", nullptr, 15, 1, 10, mat_plastic, kf_name_known, clr_white),
    tool("tallow candle", "candle", 20, 2, 10, mat_wax, kf_merges, clr_white),
    tool("wax candle", "candle", 5, 2, 20, mat_wax, kf_merges, clr_white),
    tool("brass lantern", nullptr, 30, 30, 12, mat_copper, kf_name_known, clr_yellow),
    tool("oil lamp", "lamp", 45, 20, 10, mat_copper, 0, clr_yellow),
    tool("magic lamp", "lamp", 15, 20, 50, mat_copper, kf_magic, clr_yellow),
    tool("expensive camera", nullptr, 15, 12, 200, mat_plastic, kf_name_known | kf_uses_known | kf_charged, clr_black),
    tool("mirror", "looking glass", 45, 13, 10, mat_glass, 0, clr_gray),
    tool("crystal ball", "glass orb", 15, 150, 60, mat_glass, kf_uses_known | kf_magic | kf_charged, clr_bright_cyan),
    tool("lenses", nullptr, 5, 3, 80, mat_glass, kf_name_known, clr_bright_cyan),
    tool("blindfold", nullptr, 50, 2, 20, mat_cloth, kf_name_known, clr_black),
    tool("towel", nullptr, 50, 2, 50, mat_cloth, kf_name_known, clr_magenta),
    tool("saddle", nullptr, 5, 200, 150, mat_leather, kf_name_known, clr_brown),
    tool("leash", nullptr, 65, 12, 20, mat_leather, kf_name_known, clr_brown),
    tool("stethoscope", nullptr, 25, 4, 75, mat_iron, kf_name_known, clr_cyan),
    tool("tinning kit", nullptr, 15, 100, 30, mat_iron, kf_name_known | kf_uses_known | kf_charged, clr_cyan),
    tool("tin opener", nullptr, 35, 4, 30, mat_iron, kf_name_known, clr_cyan),
    tool("can of grease", nullptr, 15, 15, 20, mat_iron, kf_name_known | kf_uses_known | kf_charged, clr_cyan),
    tool("figurine", nullptr, 25, 50, 80, mat_stone, kf_name_known | kf_magic, clr_gray),
    tool("magic marker", nullptr, 15, 2, 50, mat_plastic, kf_name_known | kf_uses_known | kf_magic | kf_charged, clr_red),
    tool("land mine", nullptr, 0, 300, 180, mat_iron, kf_name_known, clr_cyan),
    tool("beartrap", nullptr, 0, 200, 60, mat_iron, kf_name_known, clr_cyan),
    tool("tin whistle", "whistle", 100, 3, 10, mat_metal, 0, clr_cyan),
    tool("magic whistle", "whistle", 30, 3, 10, mat_metal, kf_magic, clr_cyan),
    tool("wooden flute", "flute", 4, 5, 12, mat_wooden, 0, clr_brown),
    tool("magic flute", "flute", 2, 5, 36, mat_wooden, kf_uses_known | kf_magic | kf_charged, clr_brown),
    tool("tooled horn", "horn", 5, 18, 15, mat_bone, 0, clr_white),
    tool("frost horn", "horn", 2, 18, 50, mat_bone, kf_uses_known | kf_magic | kf_charged, clr_white),
    tool("fire horn", "horn", 2, 18, 50, mat_bone, kf_uses_known | kf_magic | kf_charged, clr_white),
    tool("horn of plenty", "horn", 2, 18, 50, mat_bone, kf_uses_known | kf_magic | kf_charged, clr_white),
    tool("wooden harp", "harp", 4, 30, 50, mat_wooden, 0, clr_brown),
    tool("magic harp", "harp", 2, 30, 50, mat_wooden, kf_uses_known | kf_magic | kf_charged, clr_brown),
    tool("bell", nullptr, 2, 30, 50, mat_copper, kf_name_known, clr_yellow),
    tool("bugle", nullptr, 4, 10, 15, mat_copper, kf_name_known, clr_yellow),
    tool("leather drum", "drum", 4, 25, 25, mat_leather, 0, clr_brown),
    tool("drum of earthquake", "drum", 2, 25, 25, mat_leather, kf_uses_known | kf_magic | kf_charged, clr_brown),
    weapon_tool("pick-axe", nullptr, 20, 100, 50, mat_iron, kf_name_known | kf_uses_known | kf_charged, 4, 6, 3, 0, blow_blunt, false, clr_cyan),
    weapon_tool("grappling hook", "iron hook", 5, 30, 50, mat_iron, kf_uses_known | kf_charged, 14, 2, 6, 0, blow_blunt, false, clr_cyan),
    weapon_tool("unicorn horn", nullptr, 0, 20, 100, mat_bone, kf_name_known | kf_uses_known | kf_magic | kf_charged, 29, 12, 12, 1, blow_pierce, true, clr_white),
    full("Candelabrum of Invocation", "candelabrum", tool_class, kf_uses_known | kf_magic | kf_unique | kf_no_wish, make_bits(false, false, 0, mat_gold), 0, 0, 0, clr_yellow, 0, 10, 5000, 0, 0, 0, 0, 200),
    full("Bell of Opening", "silver bell", tool_class, kf_uses_known | kf_magic | kf_charged | kf_unique | kf_no_wish, make_bits(false, false, 0, mat_silver), 0, 0, 0, clr_gray, 0, 10, 5000, 0, 0, 0, 0, 50),
    // Food: name_known; nutrition value as listed.
    //   name, prob, weight, cost, delay, nutrition, material, merges / uses_known, colour
    food("tripe ration", 140, 10, 15, 2, 200, mat_flesh, kf_merges, clr_brown),
    food("corpse", 0, 0, 5, 1, 0, mat_flesh, kf_merges, clr_brown),
    food("egg", 85, 1, 9, 1, 80, mat_flesh, kf_merges | kf_uses_known, clr_white),
    food("meatball", 0, 1, 5, 1, 5, mat_flesh, kf_merges, clr_brown),
    food("meat stick", 0, 1, 5, 1, 5, mat_flesh, kf_merges, clr_brown),
    food("huge chunk of meat", 0, 400, 105, 20, 2000, mat_flesh, kf_merges, clr_brown),
    food("meat ring", 0, 5, 1, 1, 5, mat_flesh, 0, clr_brown),
    food("kelp frond", 0, 1, 6, 1, 30, mat_organic, kf_merges, clr_green),
    food("eucalyptus leaf", 3, 1, 6, 1, 30, mat_organic, kf_merges, clr_green),
    food("apple", 15, 2, 7, 1, 50, mat_organic, kf_merges, clr_red),
    food("orange", 10, 2, 9, 1, 80, mat_organic, kf_merges, clr_orange),
    food("pear", 10, 2, 7, 1, 50, mat_organic, kf_merges, clr_bright_green),
    food("melon", 10, 5, 10, 1, 100, mat_organic, kf_merges, clr_bright_green),
    food("banana", 10, 2, 9, 1, 80, mat_organic, kf_merges, clr_yellow),
    food("carrot", 15, 2, 7, 1, 50, mat_organic, kf_merges, clr_orange),
    food("sprig of wolfsbane", 7, 1, 7, 1, 40, mat_organic, kf_merges, clr_green),
    food("clove of garlic", 7, 1, 7, 1, 40, mat_organic, kf_merges, clr_white),
    food("slime mold", 75, 5, 17, 1, 250, mat_organic, kf_merges, clr_brown),
    food("lump of royal jelly", 0, 2, 15, 1, 200, mat_organic, kf_merges, clr_yellow),
    food("cream pie", 25, 10, 10, 1, 100, mat_organic, kf_merges, clr_white),
    food("candy bar", 13, 2, 10, 1, 100, mat_organic, kf_merges, clr_brown),
    food("fortune cookie", 55, 1, 7, 1, 40, mat_organic, kf_merges, clr_yellow),
    food("pancake", 25, 2, 15, 2, 200, mat_organic, kf_merges, clr_brown),
    food("lembas wafer", 20, 5, 45, 2, 800, mat_organic, kf_merges, clr_white),
    food("cram ration", 20, 15, 35, 3, 600, mat_organic, kf_merges, clr_brown),
    food("food ration", 380, 20, 45, 5, 800, mat_organic, kf_merges, clr_brown),
    food("K-ration", 0, 10, 25, 1, 400, mat_organic, kf_merges, clr_brown),
    food("C-ration", 0, 10, 20, 1, 300, mat_organic, kf_merges, clr_brown),
    food("tin", 75, 10, 5, 0, 0, mat_metal, kf_merges | kf_uses_known, clr_cyan),
    // Potions: weight 20, glass, merges, nutrition value 10.
    //     name, appearance, prob, cost, property, magic, colour
    potion("gain ability", "ruby", 42, 300, 0, true, clr_red),
    potion("restore ability", "pink", 40, 100, 0, true, clr_bright_magenta),
    potion("confusion", "orange", 42, 100, 28, true, clr_orange),
    potion("blindness", "yellow", 40, 150, 30, true, clr_yellow),
    potion("paralysis", "emerald", 42, 300, 0, true, clr_bright_green),
    potion("speed", "dark green", 42, 200, 26, true, clr_green),
    potion("levitation", "cyan", 42, 200, 18, true, clr_cyan),
    potion("hallucination", "sky blue", 40, 100, 35, true, clr_cyan),
    potion("invisibility", "brilliant blue", 40, 150, 13, true, clr_bright_blue),
    potion("see invisible", "magenta", 42, 50, 12, true, clr_magenta),
    potion("healing", "purple-red", 57, 100, 0, true, clr_magenta),
    potion("extra healing", "puce", 47, 100, 0, true, clr_red),
    potion("gain level", "milky", 20, 300, 0, true, clr_white),
    potion("enlightenment", "swirly", 20, 200, 0, true, clr_brown),
    potion("monster detection", "bubbly", 40, 150, 0, true, clr_bright_green),
    potion("object detection", "smoky", 42, 150, 0, true, clr_gray),
    potion("gain energy", "cloudy", 42, 150, 0, true, clr_gray),
    potion("sleeping", "effervescent", 42, 100, 0, true, clr_gray),
    potion("full healing", "black", 10, 200, 0, true, clr_black),
    potion("polymorph", "golden", 10, 200, 0, true, clr_yellow),
    potion("booze", "brown", 42, 50, 0, false, clr_brown),
    potion("sickness", "fizzy", 42, 50, 0, false, clr_cyan),
    potion("fruit juice", "dark", 42, 50, 0, false, clr_black),
    potion("acid", "white", 10, 250, 0, false, clr_white),
    potion("oil", "murky", 30, 250, 0, false, clr_black),
    potion("water", "clear", 92, 100, 0, false, clr_cyan),
    // Scrolls: weight 5, paper, merges, nutrition value 6, white; the unnamed rows are extra labels.
    //     name, appearance, prob, cost, magic
    scroll("enchant armor", "ZELGO MER", 63, 80, true),
    scroll("destroy armor", "JUYED AWK YACC", 45, 100, true),
    scroll("confuse monster", "NR 9", 53, 100, true),
    scroll("scare monster", "XIXAXA XOXAXA XUXAXA", 35, 100, true),
    scroll("remove curse", "PRATYAVAYAH", 65, 80, true),
    scroll("enchant weapon", "DAIYEN FOOELS", 80, 60, true),
    scroll("create monster", "LEP GEX VEN ZEA", 45, 200, true),
    scroll("taming", "PRIRUTSENIE", 15, 200, true),
    scroll("genocide", "ELBIB YLOH", 15, 300, true),
    scroll("light", "VERR YED HORRE", 90, 50, true),
    scroll("teleportation", "VENZAR BORGAVVE", 55, 100, true),
    scroll("gold detection", "THARR", 33, 100, true),
    scroll("food detection", "YUM YUM", 25, 100, true),
    scroll("identify", "KERNOD WEL", 180, 20, true),
    scroll("magic mapping", "ELAM EBOW", 45, 100, true),
    scroll("amnesia", "ARVI XNAHT", 35, 200, true),
    scroll("fire", "ANDOVA BEGARIN", 30, 100, true),
    scroll("earth", "KIRJE", 18, 200, true),
    scroll("punishment", "VE FORBRYDERNE", 15, 300, true),
    scroll("charging", "DELVEM MUCHE", 15, 300, true),
    scroll("stinking cloud", "VELOX NEB", 15, 300, true),
    scroll(nullptr, "FOOBIE BLETCH", 0, 100, true),
    scroll(nullptr, "TEMOV", 0, 100, true),
    scroll(nullptr, "GARVEN DEH", 0, 100, true),
    scroll(nullptr, "READ ME", 0, 100, true),
    scroll("blank paper", "unlabeled", 28, 60, false),
    // Spellbooks: weight 50, paper, nutrition value 20, magic, never merge; blank paper and the Book of the Dead in full.
    //        name, appearance, prob, cost, level, delay, school, direction, colour
    spellbook("dig", "parchment", 20, 500, 5, 6, 36, 3, clr_white),
    spellbook("magic missile", "vellum", 45, 200, 2, 2, 30, 3, clr_white),
    spellbook("fireball", "ragged", 20, 400, 4, 4, 30, 3, clr_brown),
    spellbook("cone of cold", "dog eared", 10, 400, 4, 7, 30, 3, clr_brown),
    spellbook("sleep", "mottled", 50, 100, 1, 1, 33, 3, clr_gray),
    spellbook("finger of death", "stained", 5, 700, 7, 10, 30, 3, clr_brown),
    spellbook("light", "cloth", 45, 100, 1, 1, 32, 1, clr_brown),
    spellbook("detect monsters", "leather", 43, 100, 1, 1, 32, 1, clr_brown),
    spellbook("healing", "white", 40, 100, 1, 2, 31, 2, clr_white),
    spellbook("knock", "pink", 35, 100, 1, 1, 36, 2, clr_bright_magenta),
    spellbook("force bolt", "red", 35, 100, 1, 2, 30, 2, clr_red),
    spellbook("confuse monster", "orange", 30, 200, 2, 2, 33, 2, clr_orange),
    spellbook("cure blindness", "yellow", 25, 200, 2, 2, 31, 2, clr_yellow),
    spellbook("drain life", "velvet", 10, 200, 2, 2, 30, 2, clr_magenta),
    spellbook("slow monster", "light green", 30, 200, 2, 2, 33, 2, clr_bright_green),
    spellbook("wizard lock", "dark green", 30, 200, 2, 3, 36, 2, clr_green),
    spellbook("create monster", "turquoise", 35, 200, 2, 3, 34, 1, clr_bright_cyan),
    spellbook("detect food", "cyan", 30, 200, 2, 3, 32, 1, clr_cyan),
    spellbook("cause fear", "light blue", 25, 300, 3, 3, 33, 1, clr_bright_blue),
    spellbook("clairvoyance", "dark blue", 15, 300, 3, 3, 32, 1, clr_blue),
    spellbook("cure sickness", "indigo", 32, 300, 3, 3, 31, 1, clr_blue),
    spellbook("charm monster", "magenta", 20, 300, 3, 3, 33, 2, clr_magenta),
    spellbook("haste self", "purple", 33, 300, 3, 4, 35, 1, clr_magenta),
    spellbook("detect unseen", "violet", 20, 300, 3, 4, 32, 1, clr_magenta),
    spellbook("levitation", "tan", 20, 400, 4, 4, 35, 1, clr_brown),
    spellbook("extra healing", "plaid", 27, 300, 3, 5, 31, 2, clr_green),
    spellbook("restore ability", "light brown", 25, 400, 4, 5, 31, 1, clr_brown),
    spellbook("invisibility", "dark brown", 25, 400, 4, 5, 35, 1, clr_brown),
    spellbook("detect treasure", "gray", 20, 400, 4, 5, 32, 1, clr_gray),
    spellbook("remove curse", "wrinkled", 25, 300, 3, 5, 34, 1, clr_brown),
    spellbook("magic mapping", "dusty", 18, 500, 5, 7, 32, 1, clr_gray),
    spellbook("identify", "bronze", 20, 300, 3, 6, 32, 1, clr_yellow),
    spellbook("turn undead", "copper", 16, 600, 6, 8, 34, 2, clr_yellow),
    spellbook("polymorph", "silver", 10, 600, 6, 8, 36, 2, clr_gray),
    spellbook("teleport away", "gold", 15, 600, 6, 6, 35, 2, clr_yellow),
    spellbook("create familiar", "glittering", 10, 600, 6, 7, 34, 1, clr_white),
    spellbook("cancellation", "shining", 15, 700, 7, 8, 36, 2, clr_white),
    spellbook("protection", "dull", 18, 100, 1, 3, 34, 1, clr_black),
    spellbook("jumping", "thin", 20, 100, 1, 3, 35, 2, clr_brown),
    spellbook("stone to flesh", "thick", 15, 300, 3, 1, 31, 2, clr_black),
    full("blank paper", "plain", spellbook_class, 0, make_bits(false, false, 0, mat_paper), 0, 0, 0, clr_white, 18, 50, 0, 0, 0, 0, 0, 20),
    full("Book of the Dead", "papyrus", spellbook_class, kf_uses_known | kf_magic | kf_unique | kf_no_wish, make_bits(false, false, 0, mat_paper), 0, 0, 0, clr_white, 0, 20, 10000, 0, 0, 0, 7, 20),
    // Wands: weight 7, nutrition value 30, uses_known and charged; the unnamed rows are extra appearances.
    //   name, appearance, prob, cost, direction, material, magic, colour
    wand("light", "glass", 95, 100, 1, mat_glass, true, clr_bright_cyan),
    wand("secret door detection", "balsa", 50, 150, 1, mat_wooden, true, clr_brown),
    wand("enlightenment", "crystal", 15, 150, 1, mat_glass, true, clr_white),
    wand("create monster", "maple", 45, 200, 1, mat_wooden, true, clr_brown),
    wand("wishing", "pine", 5, 500, 1, mat_wooden, true, clr_brown),
    wand("nothing", "oak", 25, 100, 2, mat_wooden, false, clr_brown),
    wand("striking", "ebony", 75, 150, 2, mat_wooden, true, clr_black),
    wand("make invisible", "marble", 45, 150, 2, mat_stone, true, clr_white),
    wand("slow monster", "tin", 50, 150, 2, mat_metal, true, clr_cyan),
    wand("speed monster", "brass", 50, 150, 2, mat_copper, true, clr_yellow),
    wand("undead turning", "copper", 50, 150, 2, mat_copper, true, clr_yellow),
    wand("polymorph", "silver", 45, 200, 2, mat_silver, true, clr_gray),
    wand("cancellation", "platinum", 45, 200, 2, mat_platinum, true, clr_white),
    wand("teleportation", "iridium", 45, 200, 2, mat_metal, true, clr_gray),
    wand("opening", "zinc", 25, 150, 2, mat_metal, true, clr_gray),
    wand("locking", "aluminum", 25, 150, 2, mat_metal, true, clr_gray),
    wand("probing", "uranium", 30, 150, 2, mat_metal, true, clr_green),
    wand("digging", "iron", 55, 150, 3, mat_iron, true, clr_cyan),
    wand("magic missile", "steel", 50, 150, 3, mat_iron, true, clr_gray),
    wand("fire", "hexagonal", 40, 175, 3, mat_iron, true, clr_cyan),
    wand("cold", "short", 40, 175, 3, mat_iron, true, clr_cyan),
    wand("sleep", "runed", 50, 175, 3, mat_iron, true, clr_cyan),
    wand("death", "long", 5, 500, 3, mat_iron, true, clr_cyan),
    wand("lightning", "curved", 40, 175, 3, mat_iron, true, clr_cyan),
    wand(nullptr, "forked", 0, 150, 0, mat_wooden, true, clr_brown),
    wand(nullptr, "spiked", 0, 150, 0, mat_iron, true, clr_cyan),
    wand(nullptr, "jeweled", 0, 150, 0, mat_iron, true, clr_bright_magenta),
    // Coins
    full("gold piece", nullptr, coin_class, kf_merges, make_bits(false, false, 0, mat_gold), 0, 0, 0, clr_yellow, 1000, 1, 1, 0, 0, 0, 0, 0),
    // Gems and stones: merges, skill -23 (sling ammunition).
    //  name, appearance, prob, weight, cost, material, flags, tough, damage, nutrition, colour
    gem("dilithium crystal", "white", 2, 1, 4500, mat_gemstone, 0, false, 3, 15, clr_white),
    gem("diamond", "white", 3, 1, 4000, mat_gemstone, 0, true, 3, 15, clr_white),
    gem("ruby", "red", 4, 1, 3500, mat_gemstone, 0, true, 3, 15, clr_red),
    gem("jacinth", "orange", 3, 1, 3250, mat_gemstone, 0, true, 3, 15, clr_orange),
    gem("sapphire", "blue", 4, 1, 3000, mat_gemstone, 0, true, 3, 15, clr_blue),
    gem("black opal", "black", 3, 1, 2500, mat_gemstone, 0, true, 3, 15, clr_black),
    gem("emerald", "green", 5, 1, 2500, mat_gemstone, 0, true, 3, 15, clr_green),
    gem("turquoise", "green", 6, 1, 2000, mat_gemstone, 0, false, 3, 15, clr_green),
    gem("citrine", "yellow", 4, 1, 1500, mat_gemstone, 0, false, 3, 15, clr_yellow),
    gem("aquamarine", "green", 6, 1, 1500, mat_gemstone, 0, true, 3, 15, clr_green),
    gem("amber", "yellowish brown", 8, 1, 1000, mat_gemstone, 0, false, 3, 15, clr_brown),
    gem("topaz", "yellowish brown", 10, 1, 900, mat_gemstone, 0, true, 3, 15, clr_brown),
    gem("jet", "black", 6, 1, 850, mat_gemstone, 0, false, 3, 15, clr_black),
    gem("opal", "white", 12, 1, 800, mat_gemstone, 0, false, 3, 15, clr_white),
    gem("chrysoberyl", "yellow", 8, 1, 700, mat_gemstone, 0, false, 3, 15, clr_yellow),
    gem("garnet", "red", 12, 1, 700, mat_gemstone, 0, false, 3, 15, clr_red),
    gem("amethyst", "violet", 14, 1, 600, mat_gemstone, 0, false, 3, 15, clr_magenta),
    gem("jasper", "red", 15, 1, 500, mat_gemstone, 0, false, 3, 15, clr_red),
    gem("fluorite", "violet", 15, 1, 400, mat_gemstone, 0, false, 3, 15, clr_magenta),
    gem("obsidian", "black", 9, 1, 200, mat_gemstone, 0, false, 3, 15, clr_black),
    gem("agate", "orange", 12, 1, 200, mat_gemstone, 0, false, 3, 15, clr_orange),
    gem("jade", "green", 10, 1, 300, mat_gemstone, 0, false, 3, 15, clr_green),
    gem("worthless piece of white glass", "white", 77, 1, 0, mat_glass, 0, false, 3, 6, clr_white),
    gem("worthless piece of blue glass", "blue", 77, 1, 0, mat_glass, 0, false, 3, 6, clr_blue),
    gem("worthless piece of red glass", "red", 77, 1, 0, mat_glass, 0, false, 3, 6, clr_red),
    gem("worthless piece of yellowish brown glass", "yellowish brown", 77, 1, 0, mat_glass, 0, false, 3, 6, clr_brown),
    gem("worthless piece of orange glass", "orange", 76, 1, 0, mat_glass, 0, false, 3, 6, clr_orange),
    gem("worthless piece of yellow glass", "yellow", 77, 1, 0, mat_glass, 0, false, 3, 6, clr_yellow),
    gem("worthless piece of black glass", "black", 76, 1, 0, mat_glass, 0, false, 3, 6, clr_black),
    gem("worthless piece of green glass", "green", 77, 1, 0, mat_glass, 0, false, 3, 6, clr_green),
    gem("worthless piece of violet glass", "violet", 77, 1, 0, mat_glass, 0, false, 3, 6, clr_magenta),
    gem("luckstone", "gray", 10, 10, 60, mat_stone, kf_magic, false, 3, 10, clr_gray),
    gem("loadstone", "gray", 10, 500, 1, mat_stone, kf_magic, false, 3, 10, clr_gray),
    gem("touchstone", "gray", 8, 10, 45, mat_stone, kf_magic, false, 3, 10, clr_gray),
    gem("flint", "gray", 10, 10, 1, mat_stone, 0, false, 6, 10, clr_gray),
    gem("rock", nullptr, 100, 10, 0, mat_stone, kf_name_known, false, 3, 10, clr_gray),
    // Large stones, the iron ball, the chain and the venoms
    full("boulder", nullptr, rock_class, kf_name_known, make_bits(true, false, 0, mat_stone), 0, 0, 0, clr_gray, 100, 6000, 0, 20, 20, 0, 0, 2000),
    full("statue", nullptr, rock_class, kf_name_known, make_bits(false, false, 0, mat_stone), 0, 0, 0, clr_white, 900, 2500, 0, 20, 20, 0, 0, 2500),
    full("heavy iron ball", nullptr, ball_class, kf_name_known, make_bits(false, false, 0, mat_iron), 0, 0, 0, clr_cyan, 1000, 480, 10, 25, 25, 0, 0, 200),
    full("iron chain", nullptr, chain_class, kf_name_known, make_bits(false, false, 0, mat_iron), 0, 0, 0, clr_cyan, 1000, 120, 0, 4, 4, 0, 0, 200),
    full("blinding venom", "splash of venom", venom_class, kf_merges | kf_no_wish, make_bits(false, false, 0, mat_liquid), 0, 0, 0, clr_brown, 500, 1, 0, 0, 0, 0, 0, 0),
    full("acid venom", "splash of venom", venom_class, kf_merges | kf_no_wish, make_bits(false, false, 0, mat_liquid), 0, 0, 0, clr_brown, 500, 1, 0, 6, 6, 0, 0, 0),
    // The end row.
    full(nullptr, nullptr, illegal_class, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
};
// clang-format on

static_assert(sizeof kind_rows / sizeof kind_rows[0] == object_kind_rows, "432 kinds and the end row");

// Compares two strings while compiling, which strcmp cannot do in a static_assert. Case counts and
// so does length: "bell" does not match "Bell of Opening", and "K-ration" has to be written with
// its capital.
constexpr bool same_text(const char *a, const char *b) {
    // Null matches only null. Without this line, comparing an unnamed scroll or wand row would
    // read through a null pointer, which stops a constant expression from compiling.
    if (!a || !b) return a == b;
    while (*a && *a == *b) ++a, ++b;
    // The loop ends at the first difference or at the end of a, and this last comparison tells the
    // two apart. For "ya" and "yumi" it compares 'a' with 'u' and gives false; for two equal
    // strings both pointers stand on the terminator and it gives true. If b is shorter the loop
    // stops at its terminator, since that cannot equal a character of a other than its own
    // terminator, so neither pointer runs past the end.
    return *a == *b;
}
// Tells whether a kind number points at the intended row. The class has to match as well as the
// name, because names repeat between classes: "polymorph" is a ring, a potion, a spellbook and a
// wand, and "blank paper" is both a scroll and a spellbook. By name alone, a number that had
// slipped into another class could still pass.
constexpr bool row_is(int kind, int object_class, const char *name) {
    // An index outside the table is not a silent false: reading past an array is not allowed in a
    // constant expression, so the assertion fails to compile.
    return kind_rows[kind].kind.object_class == object_class && same_text(kind_rows[kind].name, name);
}
// Counts the rows of one class for the size assertions, wherever in the table they stand. Because
// it ignores position, it is paired with starts_class, which checks where each class begins.
constexpr int rows_of_class(int object_class) {
    int n = 0;
    // The bound is object_kind_count and not object_kind_rows, so the end row is left out. That
    // row is also marked illegal_class, and counting it would give 2 for that class instead of the
    // expected 1. The comparison yields a bool, which adds 0 or 1 to n.
    for (int k = 0; k < object_kind_count; ++k) n += kind_rows[k].kind.object_class == object_class;
    return n;
}

// The classes are contiguous, in class order, with these sizes.
static_assert(rows_of_class(illegal_class) == 1 && rows_of_class(weapon_class) == 70 &&
              rows_of_class(armor_class) == 79 && rows_of_class(ring_class) == 28 &&
              rows_of_class(amulet_class) == 11 && rows_of_class(tool_class) == 50 &&
              rows_of_class(food_class) == 29 && rows_of_class(potion_class) == 26 &&
              rows_of_class(scroll_class) == 26 && rows_of_class(spellbook_class) == 42 &&
              rows_of_class(wand_class) == 27 && rows_of_class(coin_class) == 1 && rows_of_class(gem_class) == 36 &&
              rows_of_class(rock_class) == 2 && rows_of_class(ball_class) == 1 && rows_of_class(chain_class) == 1 &&
              rows_of_class(venom_class) == 2);

// True when the kind belongs to the class and the row before it does not. Row 71, the elven
// leather helm, starts the armour because row 70 is the crossbow. The test for 0 comes before the
// look at kind - 1, as reading row -1 would not compile; so row 0 starts its class without a
// predecessor.
constexpr bool starts_class(int kind, int object_class) {
    return kind_rows[kind].kind.object_class == object_class &&
           (kind == 0 || kind_rows[kind - 1].kind.object_class != object_class);
}
// Each start is the previous start plus the size of the previous class: weapons begin at 1 and
// number 70, so armour begins at 71; armour numbers 79, so rings begin at 150. The last class
// starts at 430 with 2 rows, which leads to the end row at 432. Adding a row to a class raises its
// size and moves the start of each later class, and the same numbers in class_first_kind have to
// change along with these.
static_assert(starts_class(0, illegal_class) && starts_class(1, weapon_class) && starts_class(71, armor_class) &&
              starts_class(150, ring_class) && starts_class(178, amulet_class) && starts_class(189, tool_class) &&
              starts_class(239, food_class) && starts_class(268, potion_class) && starts_class(294, scroll_class) &&
              starts_class(320, spellbook_class) && starts_class(362, wand_class) && starts_class(389, coin_class) &&
              starts_class(390, gem_class) && starts_class(426, rock_class) && starts_class(428, ball_class) &&
              starts_class(429, chain_class) && starts_class(430, venom_class));

// The kind numbers the game uses name the rows they should.
static_assert(row_is(kind_strange_object, illegal_class, "strange object"));
// From here on the constants for weapons are tied to their rows, in table order from 1 to 70. A
// constant is a plain position, so a row inserted after "arrow" pushes the elven arrow from 2 to
// 3, and the assertions below that point fail until the constants have moved too. Renaming a row
// fails in the same way until its text here is changed.
static_assert(row_is(kind_arrow, weapon_class, "arrow"));
static_assert(row_is(kind_elven_arrow, weapon_class, "elven arrow"));
static_assert(row_is(kind_orcish_arrow, weapon_class, "orcish arrow"));
static_assert(row_is(kind_silver_arrow, weapon_class, "silver arrow"));
static_assert(row_is(kind_ya, weapon_class, "ya"));
static_assert(row_is(kind_crossbow_bolt, weapon_class, "crossbow bolt"));
static_assert(row_is(kind_dart, weapon_class, "dart"));
static_assert(row_is(kind_shuriken, weapon_class, "shuriken"));
static_assert(row_is(kind_boomerang, weapon_class, "boomerang"));
// The spears run from 10 to 14, with the plain one first and the elven, orcish, dwarvish and
// silver versions after it. Only the exact name separates them in this check, so swapping two
// neighbouring rows without swapping their constants is caught, although class sizes and starts
// would stay the same.
static_assert(row_is(kind_spear, weapon_class, "spear"));
static_assert(row_is(kind_elven_spear, weapon_class, "elven spear"));
static_assert(row_is(kind_orcish_spear, weapon_class, "orcish spear"));
static_assert(row_is(kind_dwarvish_spear, weapon_class, "dwarvish spear"));
static_assert(row_is(kind_silver_spear, weapon_class, "silver spear"));
static_assert(row_is(kind_javelin, weapon_class, "javelin"));
static_assert(row_is(kind_trident, weapon_class, "trident"));
static_assert(row_is(kind_dagger, weapon_class, "dagger"));
static_assert(row_is(kind_elven_dagger, weapon_class, "elven dagger"));
static_assert(row_is(kind_orcish_dagger, weapon_class, "orcish dagger"));
static_assert(row_is(kind_silver_dagger, weapon_class, "silver dagger"));
static_assert(row_is(kind_athame, weapon_class, "athame"));
static_assert(row_is(kind_scalpel, weapon_class, "scalpel"));
static_assert(row_is(kind_knife, weapon_class, "knife"));
static_assert(row_is(kind_stiletto, weapon_class, "stiletto"));
static_assert(row_is(kind_worm_tooth, weapon_class, "worm tooth"));
static_assert(row_is(kind_crysknife, weapon_class, "crysknife"));
// The constant says axe while the row says "hand-axe"; it is the text in the row that counts here.
// This is row 27, and battle-axe follows at 28 with the same skill of 3 but two-handed.
static_assert(row_is(kind_axe, weapon_class, "hand-axe"));
static_assert(row_is(kind_battle_axe, weapon_class, "battle-axe"));
static_assert(row_is(kind_short_sword, weapon_class, "short sword"));
static_assert(row_is(kind_elven_short_sword, weapon_class, "elven short sword"));
static_assert(row_is(kind_orcish_short_sword, weapon_class, "orcish short sword"));
static_assert(row_is(kind_dwarvish_short_sword, weapon_class, "dwarvish short sword"));
static_assert(row_is(kind_scimitar, weapon_class, "scimitar"));
static_assert(row_is(kind_silver_saber, weapon_class, "silver saber"));
static_assert(row_is(kind_broadsword, weapon_class, "broadsword"));
static_assert(row_is(kind_elven_broadsword, weapon_class, "elven broadsword"));
static_assert(row_is(kind_long_sword, weapon_class, "long sword"));
static_assert(row_is(kind_two_handed_sword, weapon_class, "two-handed sword"));
static_assert(row_is(kind_katana, weapon_class, "katana"));
static_assert(row_is(kind_tsurugi, weapon_class, "tsurugi"));
// Row 41 shares the appearance "runed broadsword" with the elven broadsword in row 36, so the look
// does not identify a kind. The assertion goes by the real name for that reason. The two rows
// differ in weight, material, colour and probability, which is 0 for the runesword.
static_assert(row_is(kind_runesword, weapon_class, "runesword"));
// Rows 42 to 55 are mostly polearms with skill 17, but two kinds among them differ: the lance has
// skill 21 and is not two-handed, and the dwarvish mattock has skill 4, the same as the pick-axe
// among the tools. A range of kind numbers is therefore no substitute for reading the skill
// column.
static_assert(row_is(kind_partisan, weapon_class, "partisan"));
static_assert(row_is(kind_ranseur, weapon_class, "ranseur"));
static_assert(row_is(kind_spetum, weapon_class, "spetum"));
static_assert(row_is(kind_glaive, weapon_class, "glaive"));
static_assert(row_is(kind_lance, weapon_class, "lance"));
static_assert(row_is(kind_halberd, weapon_class, "halberd"));
static_assert(row_is(kind_bardiche, weapon_class, "bardiche"));
static_assert(row_is(kind_voulge, weapon_class, "voulge"));
static_assert(row_is(kind_dwarvish_mattock, weapon_class, "dwarvish mattock"));
static_assert(row_is(kind_fauchard, weapon_class, "fauchard"));
static_assert(row_is(kind_guisarme, weapon_class, "guisarme"));
static_assert(row_is(kind_bill_guisarme, weapon_class, "bill-guisarme"));
static_assert(row_is(kind_lucern_hammer, weapon_class, "lucern hammer"));
static_assert(row_is(kind_bec_de_corbin, weapon_class, "bec de corbin"));
static_assert(row_is(kind_mace, weapon_class, "mace"));
static_assert(row_is(kind_morning_star, weapon_class, "morning star"));
static_assert(row_is(kind_war_hammer, weapon_class, "war hammer"));
static_assert(row_is(kind_club, weapon_class, "club"));
static_assert(row_is(kind_rubber_hose, weapon_class, "rubber hose"));
static_assert(row_is(kind_quarterstaff, weapon_class, "quarterstaff"));
static_assert(row_is(kind_aklys, weapon_class, "aklys"));
static_assert(row_is(kind_flail, weapon_class, "flail"));
static_assert(row_is(kind_bullwhip, weapon_class, "bullwhip"));
// The launchers close the weapons, from 65 to 70. The four bows share skill 22, the sling has 23
// and the crossbow 24, and these are the numbers that appear negated on arrows, gems and bolts.
// Changing a skill on one side means changing it on the other as well if the pair is to stay
// opposite.
static_assert(row_is(kind_bow, weapon_class, "bow"));
static_assert(row_is(kind_elven_bow, weapon_class, "elven bow"));
static_assert(row_is(kind_orcish_bow, weapon_class, "orcish bow"));
static_assert(row_is(kind_yumi, weapon_class, "yumi"));
static_assert(row_is(kind_sling, weapon_class, "sling"));
static_assert(row_is(kind_crossbow, weapon_class, "crossbow"));
// Armour starts at 71 and is laid out in runs by slot: helmets 71 to 81, body armour 82 to 114,
// shirts 115 and 116, cloaks 117 to 128, shields 129 to 135, gloves 136 to 139 and boots 140 to
// 149. A new piece belongs inside its own run if that layout is to hold.
static_assert(row_is(kind_elven_leather_helm, armor_class, "elven leather helm"));
static_assert(row_is(kind_orcish_helm, armor_class, "orcish helm"));
static_assert(row_is(kind_dwarvish_iron_helm, armor_class, "dwarvish iron helm"));
static_assert(row_is(kind_fedora, armor_class, "fedora"));
// The cornuthaum and the dunce cap that follows it share the look "conical hat" as well as weight,
// colour, probability and the magic flag. They differ in cost, 80 against 1, in MC and in
// property.
static_assert(row_is(kind_cornuthaum, armor_class, "cornuthaum"));
static_assert(row_is(kind_dunce_cap, armor_class, "dunce cap"));
static_assert(row_is(kind_dented_pot, armor_class, "dented pot"));
static_assert(row_is(kind_helmet, armor_class, "helmet"));
static_assert(row_is(kind_helm_of_brilliance, armor_class, "helm of brilliance"));
static_assert(row_is(kind_helm_of_opposite_alignment, armor_class, "helm of opposite alignment"));
static_assert(row_is(kind_helm_of_telepathy, armor_class, "helm of telepathy"));
// Dragon armour comes in two runs of nine with the same colour order, mail from 82 to 90 and
// scales from 91 to 99. The scales of a colour therefore stand nine places after its mail, as with
// gray at 82 and 91 or yellow at 90 and 99. Reordering one run without the other would break that
// distance.
static_assert(row_is(kind_gray_dragon_scale_mail, armor_class, "gray dragon scale mail"));
static_assert(row_is(kind_silver_dragon_scale_mail, armor_class, "silver dragon scale mail"));
// Black mail is row 87, while silver is row 83. The red, white and orange rows in between have no
// assertion of their own, but the named rows on both sides fix how many stand there. Their
// property numbers run with the position: red at 84 has 1, black at 87 has 4 and yellow at 90 has
// 7.
static_assert(row_is(kind_black_dragon_scale_mail, armor_class, "black dragon scale mail"));
static_assert(row_is(kind_yellow_dragon_scale_mail, armor_class, "yellow dragon scale mail"));
static_assert(row_is(kind_gray_dragon_scales, armor_class, "gray dragon scales"));
static_assert(row_is(kind_silver_dragon_scales, armor_class, "silver dragon scales"));
// Row 99 ends the scales, and the four colours without their own constant check after silver are
// red, white, orange, black, blue and green in the same order as for the mail. Scales have AC 3
// where the mail has 9, and they lack the magic flag, but the property number of each colour is
// the same in both runs.
static_assert(row_is(kind_yellow_dragon_scales, armor_class, "yellow dragon scales"));
static_assert(row_is(kind_plate_mail, armor_class, "plate mail"));
static_assert(row_is(kind_crystal_plate_mail, armor_class, "crystal plate mail"));
static_assert(row_is(kind_bronze_plate_mail, armor_class, "bronze plate mail"));
static_assert(row_is(kind_splint_mail, armor_class, "splint mail"));
static_assert(row_is(kind_banded_mail, armor_class, "banded mail"));
static_assert(row_is(kind_dwarvish_mithril_coat, armor_class, "dwarvish mithril-coat"));
static_assert(row_is(kind_elven_mithril_coat, armor_class, "elven mithril-coat"));
static_assert(row_is(kind_chain_mail, armor_class, "chain mail"));
static_assert(row_is(kind_orcish_chain_mail, armor_class, "orcish chain mail"));
static_assert(row_is(kind_scale_mail, armor_class, "scale mail"));
static_assert(row_is(kind_studded_leather_armor, armor_class, "studded leather armor"));
static_assert(row_is(kind_ring_mail, armor_class, "ring mail"));
static_assert(row_is(kind_orcish_ring_mail, armor_class, "orcish ring mail"));
static_assert(row_is(kind_leather_armor, armor_class, "leather armor"));
static_assert(row_is(kind_leather_jacket, armor_class, "leather jacket"));
// The text has to be written with the capital H of the table, as the comparison is exact. This
// row, 115, ends the body armour and opens the two shirts.
static_assert(row_is(kind_hawaiian_shirt, armor_class, "Hawaiian shirt"));
static_assert(row_is(kind_t_shirt, armor_class, "T-shirt"));
// Row 117 is the first with slot_cloak. It has probability 0 but is otherwise an ordinary cloak
// row, with AC 0 and MC 1.
static_assert(row_is(kind_mummy_wrapping, armor_class, "mummy wrapping"));
static_assert(row_is(kind_elven_cloak, armor_class, "elven cloak"));
static_assert(row_is(kind_orcish_cloak, armor_class, "orcish cloak"));
static_assert(row_is(kind_dwarvish_cloak, armor_class, "dwarvish cloak"));
static_assert(row_is(kind_oilskin_cloak, armor_class, "oilskin cloak"));
static_assert(row_is(kind_robe, armor_class, "robe"));
static_assert(row_is(kind_alchemy_smock, armor_class, "alchemy smock"));
static_assert(row_is(kind_leather_cloak, armor_class, "leather cloak"));
static_assert(row_is(kind_cloak_of_protection, armor_class, "cloak of protection"));
static_assert(row_is(kind_cloak_of_invisibility, armor_class, "cloak of invisibility"));
static_assert(row_is(kind_cloak_of_magic_resistance, armor_class, "cloak of magic resistance"));
static_assert(row_is(kind_cloak_of_displacement, armor_class, "cloak of displacement"));
// The shields fill 129 to 135. Of these, just the large shield is marked bulky; the dwarvish
// roundshield has the same weight of 100 and the same AC of 2 without the mark, so the mark cannot
// be worked out from the weight.
static_assert(row_is(kind_small_shield, armor_class, "small shield"));
static_assert(row_is(kind_elven_shield, armor_class, "elven shield"));
static_assert(row_is(kind_uruk_hai_shield, armor_class, "Uruk-hai shield"));
static_assert(row_is(kind_orcish_shield, armor_class, "orcish shield"));
static_assert(row_is(kind_large_shield, armor_class, "large shield"));
static_assert(row_is(kind_dwarvish_roundshield, armor_class, "dwarvish roundshield"));
static_assert(row_is(kind_shield_of_reflection, armor_class, "shield of reflection"));
// Gloves take up 136 to 139. Gauntlets of fumbling carry property 37, the same number as the
// fumble boots in row 148, while gauntlets of power and of dexterity have property 0 and are
// marked as magic only.
static_assert(row_is(kind_leather_gloves, armor_class, "leather gloves"));
static_assert(row_is(kind_gauntlets_of_fumbling, armor_class, "gauntlets of fumbling"));
static_assert(row_is(kind_gauntlets_of_power, armor_class, "gauntlets of power"));
static_assert(row_is(kind_gauntlets_of_dexterity, armor_class, "gauntlets of dexterity"));
// Boots fill the last ten armour rows, 140 to 149. The seven magic pairs have a probability of 12
// each, and the three plain ones 25, 7 and 15, which brings the armour class to its total of 1000.
static_assert(row_is(kind_low_boots, armor_class, "low boots"));
static_assert(row_is(kind_iron_shoes, armor_class, "iron shoes"));
static_assert(row_is(kind_high_boots, armor_class, "high boots"));
static_assert(row_is(kind_speed_boots, armor_class, "speed boots"));
static_assert(row_is(kind_water_walking_boots, armor_class, "water walking boots"));
static_assert(row_is(kind_jumping_boots, armor_class, "jumping boots"));
static_assert(row_is(kind_elven_boots, armor_class, "elven boots"));
static_assert(row_is(kind_kicking_boots, armor_class, "kicking boots"));
static_assert(row_is(kind_fumble_boots, armor_class, "fumble boots"));
static_assert(row_is(kind_levitation_boots, armor_class, "levitation boots"));
// Rings start at 150. Their names are stored bare, without the word ring, which is why they clash
// with other classes and why ring_class has to be part of the check: "levitation" is the ring in
// row 160, the potion in row 274 and the spellbook in row 344.
static_assert(row_is(kind_ring_adornment, ring_class, "adornment"));
static_assert(row_is(kind_ring_gain_strength, ring_class, "gain strength"));
static_assert(row_is(kind_ring_gain_constitution, ring_class, "gain constitution"));
static_assert(row_is(kind_ring_increase_accuracy, ring_class, "increase accuracy"));
static_assert(row_is(kind_ring_increase_damage, ring_class, "increase damage"));
static_assert(row_is(kind_ring_protection, ring_class, "protection"));
static_assert(row_is(kind_ring_regeneration, ring_class, "regeneration"));
static_assert(row_is(kind_ring_searching, ring_class, "searching"));
static_assert(row_is(kind_ring_stealth, ring_class, "stealth"));
static_assert(row_is(kind_ring_sustain_ability, ring_class, "sustain ability"));
static_assert(row_is(kind_ring_levitation, ring_class, "levitation"));
static_assert(row_is(kind_ring_hunger, ring_class, "hunger"));
static_assert(row_is(kind_ring_aggravate_monster, ring_class, "aggravate monster"));
static_assert(row_is(kind_ring_conflict, ring_class, "conflict"));
static_assert(row_is(kind_ring_warning, ring_class, "warning"));
static_assert(row_is(kind_ring_poison_resistance, ring_class, "poison resistance"));
static_assert(row_is(kind_ring_fire_resistance, ring_class, "fire resistance"));
static_assert(row_is(kind_ring_cold_resistance, ring_class, "cold resistance"));
static_assert(row_is(kind_ring_shock_resistance, ring_class, "shock resistance"));
static_assert(row_is(kind_ring_free_action, ring_class, "free action"));
static_assert(row_is(kind_ring_slow_digestion, ring_class, "slow digestion"));
static_assert(row_is(kind_ring_teleportation, ring_class, "teleportation"));
static_assert(row_is(kind_ring_teleport_control, ring_class, "teleport control"));
// One of four kinds named "polymorph": this ring is row 173, the potion 287, the spellbook 353 and
// the wand 373. With the class in the test, a constant that pointed at one of the others would be
// refused.
static_assert(row_is(kind_ring_polymorph, ring_class, "polymorph"));
static_assert(row_is(kind_ring_polymorph_control, ring_class, "polymorph control"));
static_assert(row_is(kind_ring_invisibility, ring_class, "invisibility"));
static_assert(row_is(kind_ring_see_invisible, ring_class, "see invisible"));
static_assert(row_is(kind_ring_protection_from_shape_changers, ring_class, "protection from shape changers"));
// Unlike rings, amulets store the full phrase, so the text here starts with "amulet". The nine
// ordinary ones take rows 178 to 186.
static_assert(row_is(kind_amulet_of_esp, amulet_class, "amulet of ESP"));
static_assert(row_is(kind_amulet_of_life_saving, amulet_class, "amulet of life saving"));
static_assert(row_is(kind_amulet_of_strangulation, amulet_class, "amulet of strangulation"));
static_assert(row_is(kind_amulet_of_restful_sleep, amulet_class, "amulet of restful sleep"));
static_assert(row_is(kind_amulet_versus_poison, amulet_class, "amulet versus poison"));
static_assert(row_is(kind_amulet_of_change, amulet_class, "amulet of change"));
static_assert(row_is(kind_amulet_of_unchanging, amulet_class, "amulet of unchanging"));
static_assert(row_is(kind_amulet_of_reflection, amulet_class, "amulet of reflection"));
static_assert(row_is(kind_amulet_of_magical_breathing, amulet_class, "amulet of magical breathing"));
// The imitation in row 187 and the real thing in row 188 show the same appearance, weight and
// colour. The name differs, and so do the cost of 0 against 30000, the material, and the flags,
// with kf_magic, kf_unique and kf_no_wish on the real one alone. Exchanging the two constants
// would fail both of these assertions.
static_assert(row_is(kind_fake_amulet, amulet_class, "cheap plastic imitation of the Amulet of Vadova"));
static_assert(row_is(kind_amulet_of_vadova, amulet_class, "Amulet of Vadova"));
// Tools run from 189 to 238. Within the class, kinds that share a look stand next to each other,
// so a group such as the flutes, harps or whistles forms a short run of neighbouring numbers.
static_assert(row_is(kind_large_box, tool_class, "large box"));
static_assert(row_is(kind_chest, tool_class, "chest"));
static_assert(row_is(kind_ice_box, tool_class, "ice box"));
// Four rows, 192 to 195, share the look "bag", along with weight, material and colour. The plain
// sack costs 2 and the other three 100; the bag of tricks is the one with kf_uses_known and
// kf_charged.
static_assert(row_is(kind_sack, tool_class, "sack"));
static_assert(row_is(kind_oilskin_sack, tool_class, "oilskin sack"));
static_assert(row_is(kind_bag_of_holding, tool_class, "bag of holding"));
static_assert(row_is(kind_bag_of_tricks, tool_class, "bag of tricks"));
static_assert(row_is(kind_skeleton_key, tool_class, "skeleton key"));
static_assert(row_is(kind_lock_pick, tool_class, "lock pick"));
static_assert(row_is(kind_credit_card, tool_class, "credit card"));
static_assert(row_is(kind_tallow_candle, tool_class, "tallow candle"));
static_assert(row_is(kind_wax_candle, tool_class, "wax candle"));
static_assert(row_is(kind_brass_lantern, tool_class, "brass lantern"));
static_assert(row_is(kind_oil_lamp, tool_class, "oil lamp"));
static_assert(row_is(kind_magic_lamp, tool_class, "magic lamp"));
static_assert(row_is(kind_expensive_camera, tool_class, "expensive camera"));
static_assert(row_is(kind_mirror, tool_class, "mirror"));
static_assert(row_is(kind_crystal_ball, tool_class, "crystal ball"));
static_assert(row_is(kind_lenses, tool_class, "lenses"));
static_assert(row_is(kind_blindfold, tool_class, "blindfold"));
static_assert(row_is(kind_towel, tool_class, "towel"));
static_assert(row_is(kind_saddle, tool_class, "saddle"));
static_assert(row_is(kind_leash, tool_class, "leash"));
static_assert(row_is(kind_stethoscope, tool_class, "stethoscope"));
static_assert(row_is(kind_tinning_kit, tool_class, "tinning kit"));
static_assert(row_is(kind_tin_opener, tool_class, "tin opener"));
static_assert(row_is(kind_can_of_grease, tool_class, "can of grease"));
static_assert(row_is(kind_figurine, tool_class, "figurine"));
static_assert(row_is(kind_magic_marker, tool_class, "magic marker"));
static_assert(row_is(kind_land_mine, tool_class, "land mine"));
static_assert(row_is(kind_beartrap, tool_class, "beartrap"));
static_assert(row_is(kind_tin_whistle, tool_class, "tin whistle"));
static_assert(row_is(kind_magic_whistle, tool_class, "magic whistle"));
static_assert(row_is(kind_wooden_flute, tool_class, "wooden flute"));
static_assert(row_is(kind_magic_flute, tool_class, "magic flute"));
// The four horns, 224 to 227, look alike. The tooled horn comes first and has no flags at all,
// while the three after it are magic and charged and agree in probability, weight, cost and
// colour, which leaves only their names and positions to tell them apart.
static_assert(row_is(kind_tooled_horn, tool_class, "tooled horn"));
static_assert(row_is(kind_frost_horn, tool_class, "frost horn"));
static_assert(row_is(kind_fire_horn, tool_class, "fire horn"));
static_assert(row_is(kind_horn_of_plenty, tool_class, "horn of plenty"));
static_assert(row_is(kind_wooden_harp, tool_class, "wooden harp"));
static_assert(row_is(kind_magic_harp, tool_class, "magic harp"));
// "bell" is an ordinary tool with no separate appearance. The Bell of Opening in row 238 is a
// different kind that appears as "silver bell", and same_text keeps the two apart because it
// compares whole strings.
static_assert(row_is(kind_bell, tool_class, "bell"));
static_assert(row_is(kind_bugle, tool_class, "bugle"));
static_assert(row_is(kind_leather_drum, tool_class, "leather drum"));
static_assert(row_is(kind_drum_of_earthquake, tool_class, "drum of earthquake"));
// The weapon-tools follow the plain tools at 234 to 236. They stay ahead of the two unique items,
// which end the class.
static_assert(row_is(kind_pick_axe, tool_class, "pick-axe"));
static_assert(row_is(kind_grappling_hook, tool_class, "grappling hook"));
static_assert(row_is(kind_unicorn_horn, tool_class, "unicorn horn"));
// This row, 237, and the Bell of Opening after it have a weight of 10 but nutrition values of 200
// and 50. The tool maker would have copied the weight, so these rows have to be written with full.
static_assert(row_is(kind_candelabrum, tool_class, "Candelabrum of Invocation"));
static_assert(row_is(kind_bell_of_opening, tool_class, "Bell of Opening"));
// Food runs from 239 to 267, with the flesh items first, then the plant items and prepared food,
// and the tin at the end.
static_assert(row_is(kind_tripe_ration, food_class, "tripe ration"));
// Weight, nutrition and probability are all 0 in this row, so the numbers for an actual corpse
// cannot come from here. Code that divides by a kind's weight or nutrition has to expect the zero.
static_assert(row_is(kind_corpse, food_class, "corpse"));
static_assert(row_is(kind_egg, food_class, "egg"));
static_assert(row_is(kind_meatball, food_class, "meatball"));
static_assert(row_is(kind_meat_stick, food_class, "meat stick"));
static_assert(row_is(kind_huge_chunk_of_meat, food_class, "huge chunk of meat"));
static_assert(row_is(kind_meat_ring, food_class, "meat ring"));
static_assert(row_is(kind_kelp_frond, food_class, "kelp frond"));
static_assert(row_is(kind_eucalyptus_leaf, food_class, "eucalyptus leaf"));
static_assert(row_is(kind_apple, food_class, "apple"));
static_assert(row_is(kind_orange, food_class, "orange"));
static_assert(row_is(kind_pear, food_class, "pear"));
static_assert(row_is(kind_melon, food_class, "melon"));
static_assert(row_is(kind_banana, food_class, "banana"));
static_assert(row_is(kind_carrot, food_class, "carrot"));
static_assert(row_is(kind_sprig_of_wolfsbane, food_class, "sprig of wolfsbane"));
static_assert(row_is(kind_clove_of_garlic, food_class, "clove of garlic"));
static_assert(row_is(kind_slime_mold, food_class, "slime mold"));
static_assert(row_is(kind_lump_of_royal_jelly, food_class, "lump of royal jelly"));
static_assert(row_is(kind_cream_pie, food_class, "cream pie"));
static_assert(row_is(kind_candy_bar, food_class, "candy bar"));
static_assert(row_is(kind_fortune_cookie, food_class, "fortune cookie"));
static_assert(row_is(kind_pancake, food_class, "pancake"));
static_assert(row_is(kind_lembas_wafer, food_class, "lembas wafer"));
static_assert(row_is(kind_cram_ration, food_class, "cram ration"));
static_assert(row_is(kind_food_ration, food_class, "food ration"));
// The K-ration and the C-ration after it have probability 0, yet they keep full values for weight,
// cost and nutrition. A zero in the prob column does not mean an empty row.
static_assert(row_is(kind_k_ration, food_class, "K-ration"));
static_assert(row_is(kind_c_ration, food_class, "C-ration"));
// The tin is row 267 and the last food. It is the one food with a delay of 0, and its nutrition is
// 0 as well, while its material is metal and not flesh or organic.
static_assert(row_is(kind_tin, food_class, "tin"));
// Potions take rows 268 to 293. The magic ones come first, and the six without the magic flag
// follow from booze at 288 onwards.
static_assert(row_is(kind_potion_gain_ability, potion_class, "gain ability"));
static_assert(row_is(kind_potion_restore_ability, potion_class, "restore ability"));
static_assert(row_is(kind_potion_confusion, potion_class, "confusion"));
static_assert(row_is(kind_potion_blindness, potion_class, "blindness"));
static_assert(row_is(kind_potion_paralysis, potion_class, "paralysis"));
static_assert(row_is(kind_potion_speed, potion_class, "speed"));
static_assert(row_is(kind_potion_levitation, potion_class, "levitation"));
static_assert(row_is(kind_potion_hallucination, potion_class, "hallucination"));
static_assert(row_is(kind_potion_invisibility, potion_class, "invisibility"));
static_assert(row_is(kind_potion_see_invisible, potion_class, "see invisible"));
static_assert(row_is(kind_potion_healing, potion_class, "healing"));
static_assert(row_is(kind_potion_extra_healing, potion_class, "extra healing"));
static_assert(row_is(kind_potion_gain_level, potion_class, "gain level"));
static_assert(row_is(kind_potion_enlightenment, potion_class, "enlightenment"));
static_assert(row_is(kind_potion_monster_detection, potion_class, "monster detection"));
static_assert(row_is(kind_potion_object_detection, potion_class, "object detection"));
static_assert(row_is(kind_potion_gain_energy, potion_class, "gain energy"));
static_assert(row_is(kind_potion_sleeping, potion_class, "sleeping"));
static_assert(row_is(kind_potion_full_healing, potion_class, "full healing"));
static_assert(row_is(kind_potion_polymorph, potion_class, "polymorph"));
static_assert(row_is(kind_potion_booze, potion_class, "booze"));
static_assert(row_is(kind_potion_sickness, potion_class, "sickness"));
static_assert(row_is(kind_potion_fruit_juice, potion_class, "fruit juice"));
static_assert(row_is(kind_potion_acid, potion_class, "acid"));
static_assert(row_is(kind_potion_oil, potion_class, "oil"));
// Water closes the class at 293 and has its highest probability, 92. Its appearance is "clear",
// and like the five rows before it, it lacks kf_magic.
static_assert(row_is(kind_potion_water, potion_class, "water"));
// Scrolls take rows 294 to 319, but only 22 of those 26 have a name and hence an assertion by
// name.
static_assert(row_is(kind_scroll_enchant_armor, scroll_class, "enchant armor"));
static_assert(row_is(kind_scroll_destroy_armor, scroll_class, "destroy armor"));
static_assert(row_is(kind_scroll_confuse_monster, scroll_class, "confuse monster"));
static_assert(row_is(kind_scroll_scare_monster, scroll_class, "scare monster"));
static_assert(row_is(kind_scroll_remove_curse, scroll_class, "remove curse"));
static_assert(row_is(kind_scroll_enchant_weapon, scroll_class, "enchant weapon"));
static_assert(row_is(kind_scroll_create_monster, scroll_class, "create monster"));
static_assert(row_is(kind_scroll_taming, scroll_class, "taming"));
static_assert(row_is(kind_scroll_genocide, scroll_class, "genocide"));
static_assert(row_is(kind_scroll_light, scroll_class, "light"));
static_assert(row_is(kind_scroll_teleportation, scroll_class, "teleportation"));
static_assert(row_is(kind_scroll_gold_detection, scroll_class, "gold detection"));
static_assert(row_is(kind_scroll_food_detection, scroll_class, "food detection"));
static_assert(row_is(kind_scroll_identify, scroll_class, "identify"));
static_assert(row_is(kind_scroll_magic_mapping, scroll_class, "magic mapping"));
static_assert(row_is(kind_scroll_amnesia, scroll_class, "amnesia"));
static_assert(row_is(kind_scroll_fire, scroll_class, "fire"));
static_assert(row_is(kind_scroll_earth, scroll_class, "earth"));
static_assert(row_is(kind_scroll_punishment, scroll_class, "punishment"));
static_assert(row_is(kind_scroll_charging, scroll_class, "charging"));
static_assert(row_is(kind_scroll_stinking_cloud, scroll_class, "stinking cloud"));
// The constants jump here: stinking cloud is 314 and blank paper is 319, because the four unnamed
// label rows stand between them at 315 to 318. Adding or removing a spare label moves this number
// and each later one.
static_assert(row_is(kind_scroll_blank_paper, scroll_class, "blank paper"));
// Spellbooks take rows 320 to 361. Many names repeat those of wands, potions or scrolls, such as
// "light", which is row 303 as a scroll, 326 as a book and 362 as a wand.
static_assert(row_is(kind_spellbook_dig, spellbook_class, "dig"));
static_assert(row_is(kind_spellbook_magic_missile, spellbook_class, "magic missile"));
static_assert(row_is(kind_spellbook_fireball, spellbook_class, "fireball"));
static_assert(row_is(kind_spellbook_cone_of_cold, spellbook_class, "cone of cold"));
static_assert(row_is(kind_spellbook_sleep, spellbook_class, "sleep"));
static_assert(row_is(kind_spellbook_finger_of_death, spellbook_class, "finger of death"));
static_assert(row_is(kind_spellbook_light, spellbook_class, "light"));
static_assert(row_is(kind_spellbook_detect_monsters, spellbook_class, "detect monsters"));
static_assert(row_is(kind_spellbook_healing, spellbook_class, "healing"));
static_assert(row_is(kind_spellbook_knock, spellbook_class, "knock"));
static_assert(row_is(kind_spellbook_force_bolt, spellbook_class, "force bolt"));
static_assert(row_is(kind_spellbook_confuse_monster, spellbook_class, "confuse monster"));
static_assert(row_is(kind_spellbook_cure_blindness, spellbook_class, "cure blindness"));
static_assert(row_is(kind_spellbook_drain_life, spellbook_class, "drain life"));
static_assert(row_is(kind_spellbook_slow_monster, spellbook_class, "slow monster"));
static_assert(row_is(kind_spellbook_wizard_lock, spellbook_class, "wizard lock"));
static_assert(row_is(kind_spellbook_create_monster, spellbook_class, "create monster"));
static_assert(row_is(kind_spellbook_detect_food, spellbook_class, "detect food"));
static_assert(row_is(kind_spellbook_cause_fear, spellbook_class, "cause fear"));
static_assert(row_is(kind_spellbook_clairvoyance, spellbook_class, "clairvoyance"));
static_assert(row_is(kind_spellbook_cure_sickness, spellbook_class, "cure sickness"));
static_assert(row_is(kind_spellbook_charm_monster, spellbook_class, "charm monster"));
static_assert(row_is(kind_spellbook_haste_self, spellbook_class, "haste self"));
static_assert(row_is(kind_spellbook_detect_unseen, spellbook_class, "detect unseen"));
static_assert(row_is(kind_spellbook_levitation, spellbook_class, "levitation"));
static_assert(row_is(kind_spellbook_extra_healing, spellbook_class, "extra healing"));
static_assert(row_is(kind_spellbook_restore_ability, spellbook_class, "restore ability"));
static_assert(row_is(kind_spellbook_invisibility, spellbook_class, "invisibility"));
static_assert(row_is(kind_spellbook_detect_treasure, spellbook_class, "detect treasure"));
static_assert(row_is(kind_spellbook_remove_curse, spellbook_class, "remove curse"));
static_assert(row_is(kind_spellbook_magic_mapping, spellbook_class, "magic mapping"));
static_assert(row_is(kind_spellbook_identify, spellbook_class, "identify"));
static_assert(row_is(kind_spellbook_turn_undead, spellbook_class, "turn undead"));
static_assert(row_is(kind_spellbook_polymorph, spellbook_class, "polymorph"));
static_assert(row_is(kind_spellbook_teleport_away, spellbook_class, "teleport away"));
static_assert(row_is(kind_spellbook_create_familiar, spellbook_class, "create familiar"));
static_assert(row_is(kind_spellbook_cancellation, spellbook_class, "cancellation"));
static_assert(row_is(kind_spellbook_protection, spellbook_class, "protection"));
static_assert(row_is(kind_spellbook_jumping, spellbook_class, "jumping"));
static_assert(row_is(kind_spellbook_stone_to_flesh, spellbook_class, "stone to flesh"));
// The second "blank paper" in the table, row 360 here against row 319 among the scrolls. It has
// cost 0 and no flags, and its school, level and direction are 0.
static_assert(row_is(kind_spellbook_blank_paper, spellbook_class, "blank paper"));
// Row 361 weighs 20 where the other books weigh 50, and it adds kf_uses_known, kf_unique and
// kf_no_wish to the magic flag. It has 7 in the aux column but 0 for its school.
static_assert(row_is(kind_book_of_the_dead, spellbook_class, "Book of the Dead"));
// Wands take rows 362 to 388. The named ones are sorted by direction: 362 to 366 have 1, 367 to
// 378 have 2 and 379 to 385 have 3.
static_assert(row_is(kind_wand_light, wand_class, "light"));
static_assert(row_is(kind_wand_secret_door_detection, wand_class, "secret door detection"));
static_assert(row_is(kind_wand_enlightenment, wand_class, "enlightenment"));
static_assert(row_is(kind_wand_create_monster, wand_class, "create monster"));
static_assert(row_is(kind_wand_wishing, wand_class, "wishing"));
static_assert(row_is(kind_wand_nothing, wand_class, "nothing"));
static_assert(row_is(kind_wand_striking, wand_class, "striking"));
static_assert(row_is(kind_wand_make_invisible, wand_class, "make invisible"));
static_assert(row_is(kind_wand_slow_monster, wand_class, "slow monster"));
static_assert(row_is(kind_wand_speed_monster, wand_class, "speed monster"));
static_assert(row_is(kind_wand_undead_turning, wand_class, "undead turning"));
static_assert(row_is(kind_wand_polymorph, wand_class, "polymorph"));
static_assert(row_is(kind_wand_cancellation, wand_class, "cancellation"));
static_assert(row_is(kind_wand_teleportation, wand_class, "teleportation"));
static_assert(row_is(kind_wand_opening, wand_class, "opening"));
static_assert(row_is(kind_wand_locking, wand_class, "locking"));
static_assert(row_is(kind_wand_probing, wand_class, "probing"));
static_assert(row_is(kind_wand_digging, wand_class, "digging"));
static_assert(row_is(kind_wand_magic_missile, wand_class, "magic missile"));
static_assert(row_is(kind_wand_fire, wand_class, "fire"));
static_assert(row_is(kind_wand_cold, wand_class, "cold"));
static_assert(row_is(kind_wand_sleep, wand_class, "sleep"));
static_assert(row_is(kind_wand_death, wand_class, "death"));
// Lightning is row 385 and the last named wand. Three unnamed rows with spare appearances follow
// at 386 to 388, so the next constant, the gold piece, is 389 and not 386.
static_assert(row_is(kind_wand_lightning, wand_class, "lightning"));
// The coin class consists of this one row. It has no appearance, but as it is made with full,
// kf_name_known is not added, and kf_merges is its only flag.
static_assert(row_is(kind_gold_piece, coin_class, "gold piece"));
// Precious stones come first among the gems, in rows 390 to 411. Their appearances are bare
// colours that many of them share, so white alone may be a dilithium crystal, a diamond or an
// opal.
static_assert(row_is(kind_dilithium_crystal, gem_class, "dilithium crystal"));
static_assert(row_is(kind_diamond, gem_class, "diamond"));
static_assert(row_is(kind_ruby, gem_class, "ruby"));
static_assert(row_is(kind_jacinth, gem_class, "jacinth"));
static_assert(row_is(kind_sapphire, gem_class, "sapphire"));
static_assert(row_is(kind_black_opal, gem_class, "black opal"));
static_assert(row_is(kind_emerald, gem_class, "emerald"));
static_assert(row_is(kind_turquoise, gem_class, "turquoise"));
static_assert(row_is(kind_citrine, gem_class, "citrine"));
static_assert(row_is(kind_aquamarine, gem_class, "aquamarine"));
static_assert(row_is(kind_amber, gem_class, "amber"));
static_assert(row_is(kind_topaz, gem_class, "topaz"));
static_assert(row_is(kind_jet, gem_class, "jet"));
static_assert(row_is(kind_opal, gem_class, "opal"));
static_assert(row_is(kind_chrysoberyl, gem_class, "chrysoberyl"));
static_assert(row_is(kind_garnet, gem_class, "garnet"));
static_assert(row_is(kind_amethyst, gem_class, "amethyst"));
static_assert(row_is(kind_jasper, gem_class, "jasper"));
static_assert(row_is(kind_fluorite, gem_class, "fluorite"));
static_assert(row_is(kind_obsidian, gem_class, "obsidian"));
static_assert(row_is(kind_agate, gem_class, "agate"));
static_assert(row_is(kind_jade, gem_class, "jade"));
// The nine pieces of glass fill 412 to 420. Each has the appearance and display colour of at least
// one precious stone, for example blue like the sapphire. What sets them apart is the glass
// material, the cost of 0 and the nutrition value of 6 instead of 15.
static_assert(row_is(kind_white_glass, gem_class, "worthless piece of white glass"));
static_assert(row_is(kind_blue_glass, gem_class, "worthless piece of blue glass"));
static_assert(row_is(kind_red_glass, gem_class, "worthless piece of red glass"));
static_assert(row_is(kind_yellowish_brown_glass, gem_class, "worthless piece of yellowish brown glass"));
static_assert(row_is(kind_orange_glass, gem_class, "worthless piece of orange glass"));
static_assert(row_is(kind_yellow_glass, gem_class, "worthless piece of yellow glass"));
static_assert(row_is(kind_black_glass, gem_class, "worthless piece of black glass"));
static_assert(row_is(kind_green_glass, gem_class, "worthless piece of green glass"));
static_assert(row_is(kind_violet_glass, gem_class, "worthless piece of violet glass"));
// Luckstone, loadstone, touchstone and flint, rows 421 to 424, share the look "gray". The
// loadstone weighs 500 and the others 10, and flint is the one without kf_magic.
static_assert(row_is(kind_luckstone, gem_class, "luckstone"));
static_assert(row_is(kind_loadstone, gem_class, "loadstone"));
static_assert(row_is(kind_touchstone, gem_class, "touchstone"));
static_assert(row_is(kind_flint, gem_class, "flint"));
// Rock ends the gem class at 425. It is the only gem row without an appearance, which is why it
// also lists kf_name_known.
static_assert(row_is(kind_rock, gem_class, "rock"));
// A boulder is row 426 and has the big mark in its bits; the statue after it does not, even though
// both do 20 and 20 damage and belong to the same class.
static_assert(row_is(kind_boulder, rock_class, "boulder"));
static_assert(row_is(kind_statue, rock_class, "statue"));
// The iron ball at 428 and the chain at 429 are classes of one row each, so for both the first
// kind of the class is also the last.
static_assert(row_is(kind_heavy_iron_ball, ball_class, "heavy iron ball"));
static_assert(row_is(kind_iron_chain, chain_class, "iron chain"));
static_assert(row_is(kind_blinding_venom, venom_class, "blinding venom"));
// Acid venom is row 431, the last real kind; the end row stands directly after it. Both venoms
// show "splash of venom", and they differ in damage, which is 6 and 6 here and 0 for the blinding
// one.
static_assert(row_is(kind_acid_venom, venom_class, "acid venom"));

// Takes the records out of kind_rows and completes them with their position. It runs at compile
// time and is called twice below, so the constant table and the working table start with identical
// contents.
constexpr std::array<object_kind, object_kind_rows> built_kinds() {
    std::array<object_kind, object_kind_rows> kinds{};
    // Goes up to object_kind_rows so that the end row is copied as well and remains available as a
    // null-named entry after the last kind. built_texts uses the same bound, which keeps the two
    // arrays equally long.
    for (int k = 0; k < object_kind_rows; ++k) {
        // This copy brings in zero indices, so the two assignments have to come after it; done
        // earlier, they would be overwritten.
        kinds[k] = kind_rows[k].kind;
        // Both indices start as the row's own number, matching where built_texts puts the strings:
        // for the arrow in row 1 both are 1. The cast loses nothing, as the highest index is 432.
        kinds[k].name_index = static_cast<int16_t>(k);
        // Kept apart from name_index so that a kind can take on the look of another row while its
        // name stays put. The strings themselves need not move for that, just this number and, as
        // the colours belong to the looks, the colour.
        kinds[k].appearance_index = static_cast<int16_t>(k);
    }
    return kinds;
}

// Gathers the strings in the same order as built_kinds gathers the records, so an index stored
// there leads to the right entry here. Only pointers are copied; they point at string literals,
// which live as long as the program.
constexpr std::array<kind_text, object_kind_rows> built_texts() {
    std::array<kind_text, object_kind_rows> texts{};
    // Null names and appearances are passed on as they are. An unnamed scroll row therefore has a
    // text entry with a null name and a usable label, and the end row has two nulls.
    for (int k = 0; k < object_kind_rows; ++k) texts[k] = {kind_rows[k].name, kind_rows[k].appearance};
    return texts;
}

}  // namespace

// The starting state of the table, kept const so that changes made to object_kinds during play can
// be compared with it or undone from it. It has its own copy of the records and is not affected by
// writes to the other array.
const std::array<object_kind, object_kind_rows> pristine_object_kinds = built_kinds();
// The working copy, which may be written to while the program runs: constinit demands that the
// first value be computed at compile time but does not make the array const. As nothing is left to
// do at startup, initialisers in other source files can read it without depending on their order.
constinit std::array<object_kind, object_kind_rows> object_kinds = built_kinds();
// Entry k holds the strings of row k. Name and appearance share an entry here, but a kind finds
// them through two separate indices, so after a shuffle its name and its look may come from
// different entries.
constinit std::array<kind_text, object_kind_rows> kind_texts = built_texts();

// The first kind number of each class, indexed by class and in the order of class_headings: entry
// 3, Armor, gives 71. A class ends just before the next entry, so weapons run from 1 to 71 - 1 =
// 70; the venoms have no next entry and end at the last kind, 431. Entry 0 is a filler equal to
// the illegal class at 0. These numbers repeat the starts asserted above and have to be kept in
// step with them by hand.
int32_t class_first_kind[class_count] = {0, 0, 1, 71, 150, 178, 189, 239, 268, 294, 320, 362, 389, 390, 426, 428, 429, 430};

// One display character per class, at the same index as the heading below it: entry 5 is the
// quotation mark for Amulets and entry 8 the exclamation mark for Potions. Entry 0 is a zero
// character because it belongs to no real class. The array is a list of single characters and not
// a string; read as one, it would seem empty from the very first element.
const char class_symbols[class_count] = {'\0', ']', ')', '[', '=', '"', '(', '%', '!', '?', '+', '/', '$', '*', '`', '0', '_', '.'};
const char *const class_headings[class_count] = {
    "",       "Illegal objects", "Weapons", "Armor",  "Rings", "Amulets",          "Tools",      "Comestibles", "Potions",
    "Scrolls", "Spellbooks",     "Wands",   "Coins",  "Gems",  "Boulders/Statues", "Iron balls", "Chains",      "Venoms"};

// Indexed by material, the value that make_bits shifts into the bits column, so it has to be taken
// back out of those bits before it is used here. The order of the words has to follow the
// numbering of the mat_ constants; a material inserted in the middle of one and not the other
// would give each later material the wrong word.
const char *const material_words[material_count] = {
    "mysterious", "liquid", "wax",    "organic", "flesh",    "paper",   "cloth",   "leather",
    "wooden",     "bone",   "dragonhide", "iron", "metal",   "copper",  "silver",  "gold",
    "platinum",   "mithril", "plastic", "glass",  "gemstone", "stone"};

// Indexed by colour number from 0 to 15, with the bright shades in the upper half. Two places
// break the pattern and are easy to disturb: entry 8 is "transparent", and plain "yellow" stands
// at 11 between two bright colours, while its darker partner at 3 is "brown". The size is fixed at
// 16, so a colour number of 16 or more would read past the end.
const char *const colour_words[16] = {"black",  "red",          "green",  "brown",       "blue",
                                      "magenta", "cyan",        "gray",   "transparent", "orange",
                                      "bright green", "yellow", "bright blue", "bright magenta", "bright cyan",
                                      "white"};
