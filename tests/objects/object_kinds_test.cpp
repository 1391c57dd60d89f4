// The object-kinds table, checked row by row, and the kinds at play: the
// start-of-game probabilities and shuffle, gem chances by depth, the
// discoveries, and the stored form with its checks against damaged files.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/flags.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "frontend/window_port.h"
#include "objects/artifacts.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "tests/support/fresh_game.h"

namespace {

// Holds the object-kind table against expected values in three states: freshly reset, after the
// start-of-game set-up, and after a trip through its stored bytes. These variables sit at file
// level because the window port calls plain functions, which have no test object to write to;
// SetUp empties them. The fixture resets the table before and after each test, so shuffles,
// learned names and user names do not pass from one to the next. The saving tests share one
// layout: 72 bytes of class starts, 864 of discoveries, 432 rows of 28 bytes, then the user names.
std::vector<std::string> shown;
std::vector<int> shown_attributes;
int windows_shown = 0;
// Text and attribute are pushed together, so the same index in both vectors belongs to one line;
// the bold check depends on that.
void capture(int, int attribute, const char *text) {
    shown.push_back(text);
    shown_attributes.push_back(attribute);
}
int open_menu(int) { return first_menu_window_id; }
// Counted so that a test can tell a list that was shown in a window from a plain message.
void show(int, bool) { ++windows_shown; }
void close_it(int) {}

class Kinds : public ::testing::Test {
protected:
    void SetUp() override {
        reset_game_for_test();
        shown.clear();
        shown_attributes.clear();
        windows_shown = 0;
        active_port = window_port{};
        active_port.write_text = capture;
        active_port.open_window = open_menu;
        active_port.show_window = show;
        active_port.close_window = close_it;
        iflags.windows_ready = true;
        last_message[0] = '\0';
        turn_count = 1;
        reset_object_kinds();
        // Shuffles and ring shares draw random numbers, so a fixed seed makes each test repeatable
        // on its own.
        seed_random(42);
    }
    void TearDown() override {
        reset_object_kinds();
        iflags.windows_ready = false;
        active_port = window_port{};
    }
};

// Compares field by field, which leaves padding bytes out of it. User names are compared as
// pointers, not as text: two rows are the same only if they share the very same string, which the
// refused-restore test relies on.
bool same_row(const object_kind &a, const object_kind &b) {
    return a.name_index == b.name_index && a.appearance_index == b.appearance_index && a.user_name == b.user_name &&
           a.flags == b.flags && a.bits == b.bits && a.skill == b.skill && a.property == b.property &&
           a.object_class == b.object_class && a.delay == b.delay && a.colour == b.colour &&
           a.probability == b.probability && a.weight == b.weight && a.cost == b.cost &&
           a.small_damage == b.small_damage && a.large_damage == b.large_damage && a.bonus == b.bonus &&
           a.aux_level == b.aux_level && a.nutrition == b.nutrition;
}

// Goes through the whole table instead of the class's own range, so a stray row of the class
// elsewhere would be counted too.
int class_sum(int object_class) {
    int sum = 0;
    for (int k = 0; k < object_kind_count; ++k)
        if (object_kinds[k].object_class == object_class) sum += object_kinds[k].probability;
    return sum;
}

TEST_F(Kinds, EachClassHasItsRowsInOrder) {
    struct class_rows {
        int object_class, first, count;
    };
    // Each entry gives a first row and a count, and the entries join without gaps: 1 + 70 = 71, 71
    // + 79 = 150, and so on up to 430 + 2 = 432. Adding a kind shifts the first row of each class
    // behind it.
    const class_rows classes[] = {
        {illegal_class, 0, 1},  {weapon_class, 1, 70},    {armor_class, 71, 79}, {ring_class, 150, 28},
        {amulet_class, 178, 11}, {tool_class, 189, 50},   {food_class, 239, 29}, {potion_class, 268, 26},
        {scroll_class, 294, 26}, {spellbook_class, 320, 42}, {wand_class, 362, 27}, {coin_class, 389, 1},
        {gem_class, 390, 36},   {rock_class, 426, 2},     {ball_class, 428, 1},  {chain_class, 429, 1},
        {venom_class, 430, 2},
    };
    for (const class_rows &c : classes) {
        EXPECT_EQ(class_first_kind[c.object_class], c.first) << c.object_class;
        for (int k = c.first; k < c.first + c.count; ++k) EXPECT_EQ(object_kinds[k].object_class, c.object_class) << k;
        // The last row is first + count - 1, so the rings end at 150 + 28 - 1 = 177.
        EXPECT_EQ(class_last_kind(c.object_class), c.first + c.count - 1);
    }
    // The end row is empty.
    EXPECT_EQ(kind_texts[object_kind_count].name, nullptr);
    // object_kind_count is the index of an extra row behind the last real one, which is why it can
    // be read here.
    EXPECT_EQ(object_kinds[object_kind_count].object_class, illegal_class);
    EXPECT_EQ(object_kinds[object_kind_count].weight, 0);
}

TEST_F(Kinds, ProbabilitiesAddUpPerClass) {
    for (int c = weapon_class; c < class_count; ++c) {
        // Rings have no chances of their own in the table; they are checked separately, before and
        // after the set-up.
        if (c == ring_class) continue;
        EXPECT_EQ(class_sum(c), 1000) << class_headings[c];
    }
    EXPECT_EQ(class_sum(ring_class), 0);  // shared equally at start
    init_object_kinds();
    // After the set-up the rings reach 1000 as well, and from here on the illegal class is
    // included.
    for (int c = illegal_class; c < class_count; ++c) EXPECT_EQ(class_sum(c), 1000) << class_headings[c];
    for (int k = kind_ring_adornment; k <= kind_ring_protection_from_shape_changers; ++k) {
        // 1000 shared among 28 rings gives 35 with 20 left over, so 20 rings get 36 and 8 get 35:
        // 720 + 280 = 1000.
        EXPECT_GE(object_kinds[k].probability, 35);
        EXPECT_LE(object_kinds[k].probability, 36);
    }
}

// Some rows checked in full, cell for cell.
TEST_F(Kinds, CompleteRowsHoldEveryCell) {
    // The order of the members is the order of the numbers in the rows below, so a new member has
    // to go into each row at the same place.
    struct row {
        int kind;
        const char *appearance;
        int object_class, flags;
        bool big, tough;
        int direction, material, skill, property, delay, colour, probability, weight, cost, small, large, bonus, aux,
            nutrition;
    };
    // The rings stand here with probability 0, since the table is checked before the set-up shares
    // out their chances.
    const row rows[] = {
        {kind_dagger, nullptr, 2, kf_name_known | kf_merges | kf_uses_known | kf_charged, false, false, 1, mat_iron, 1, 0, 0, 6, 30, 10, 4, 4, 3, 2, 0, 10},
        {kind_long_sword, nullptr, 2, kf_name_known | kf_uses_known | kf_charged, false, false, 2, mat_iron, 7, 0, 0, 6, 50, 40, 15, 8, 12, 0, 0, 40},
        {kind_two_handed_sword, nullptr, 2, kf_name_known | kf_uses_known | kf_charged, true, false, 2, mat_iron, 8, 0, 0, 6, 22, 150, 50, 12, 6, 0, 0, 150},
        {kind_plate_mail, nullptr, 3, kf_name_known | kf_uses_known | kf_charged, true, false, 0, mat_iron, 0, 0, 5, 6, 44, 450, 600, 0, 0, 7, 2, 450},
        {kind_shield_of_reflection, "polished silver shield", 3, kf_uses_known | kf_magic | kf_charged, false, false, 0, mat_silver, 1, 42, 0, 7, 3, 50, 50, 0, 0, 2, 0, 50},
        {kind_ring_protection, "black onyx", 4, kf_uses_known | kf_magic | kf_charged, false, false, 0, mat_stone, 0, 22, 0, 0, 0, 3, 100, 0, 0, 0, 0, 15},
        {kind_ring_conflict, "ruby", 4, kf_magic, false, true, 0, mat_gemstone, 0, 21, 0, 1, 0, 3, 300, 0, 0, 0, 0, 15},
        {kind_amulet_of_vadova, "Amulet of Vadova", 5, kf_uses_known | kf_magic | kf_unique | kf_no_wish, false, false, 0, mat_mithril, 0, 0, 0, 6, 0, 20, 30000, 0, 0, 0, 0, 20},
        {kind_bag_of_holding, "bag", 6, kf_magic, false, false, 0, mat_cloth, 0, 0, 0, 3, 20, 15, 100, 0, 0, 0, 0, 15},
        {kind_bag_of_tricks, "bag", 6, kf_uses_known | kf_magic | kf_charged, false, false, 0, mat_cloth, 0, 0, 0, 3, 20, 15, 100, 0, 0, 0, 0, 15},
        {kind_figurine, nullptr, 6, kf_name_known | kf_magic, false, false, 0, mat_stone, 0, 0, 0, 7, 25, 50, 80, 0, 0, 0, 0, 50},
        {kind_corpse, nullptr, 7, kf_name_known | kf_merges, false, false, 0, mat_flesh, 0, 0, 1, 3, 0, 0, 5, 0, 0, 0, 0, 0},
        {kind_food_ration, nullptr, 7, kf_name_known | kf_merges, false, false, 0, mat_organic, 0, 0, 5, 3, 380, 20, 45, 0, 0, 0, 0, 800},
        {kind_potion_water, "clear", 8, kf_merges, false, false, 0, mat_glass, 0, 0, 0, 6, 92, 20, 100, 0, 0, 0, 0, 10},
        {kind_scroll_blank_paper, "unlabeled", 9, kf_merges, false, false, 0, mat_paper, 0, 0, 0, 15, 28, 5, 60, 0, 0, 0, 0, 6},
        {kind_spellbook_blank_paper, "plain", 10, 0, false, false, 0, mat_paper, 0, 0, 0, 15, 18, 50, 0, 0, 0, 0, 0, 20},
        {kind_book_of_the_dead, "papyrus", 10, kf_uses_known | kf_magic | kf_unique | kf_no_wish, false, false, 0, mat_paper, 0, 0, 0, 15, 0, 20, 10000, 0, 0, 0, 7, 20},
        {kind_wand_wishing, "pine", 11, kf_uses_known | kf_magic | kf_charged, false, false, 1, mat_wooden, 0, 0, 0, 3, 5, 7, 500, 0, 0, 0, 0, 30},
        {kind_gold_piece, nullptr, 12, kf_merges, false, false, 0, mat_gold, 0, 0, 0, 11, 1000, 1, 1, 0, 0, 0, 0, 0},
        {kind_luckstone, "gray", 13, kf_merges | kf_magic, false, false, 0, mat_stone, -23, 0, 0, 7, 10, 10, 60, 3, 3, 0, 0, 10},
        {kind_loadstone, "gray", 13, kf_merges | kf_magic, false, false, 0, mat_stone, -23, 0, 0, 7, 10, 500, 1, 3, 3, 0, 0, 10},
        {kind_rock, nullptr, 13, kf_name_known | kf_merges, false, false, 0, mat_stone, -23, 0, 0, 7, 100, 10, 0, 3, 3, 0, 0, 10},
        {kind_boulder, nullptr, 14, kf_name_known, true, false, 0, mat_stone, 0, 0, 0, 7, 100, 6000, 0, 20, 20, 0, 0, 2000},
        {kind_statue, nullptr, 14, kf_name_known, false, false, 0, mat_stone, 0, 0, 0, 15, 900, 2500, 0, 20, 20, 0, 0, 2500},
        {kind_heavy_iron_ball, nullptr, 15, kf_name_known, false, false, 0, mat_iron, 0, 0, 0, 6, 1000, 480, 10, 25, 25, 0, 0, 200},
        {kind_iron_chain, nullptr, 16, kf_name_known, false, false, 0, mat_iron, 0, 0, 0, 6, 1000, 120, 0, 4, 4, 0, 0, 200},
        {kind_blinding_venom, "splash of venom", 17, kf_merges | kf_no_wish, false, false, 0, mat_liquid, 0, 0, 0, 3, 500, 1, 0, 0, 0, 0, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(kind_texts[r.kind].name);
        const object_kind &k = object_kinds[r.kind];
        if (r.appearance)
            EXPECT_STREQ(kind_texts[r.kind].appearance, r.appearance);
        else
            EXPECT_EQ(kind_texts[r.kind].appearance, nullptr);
        EXPECT_EQ(k.object_class, r.object_class);
        EXPECT_EQ(k.flags, r.flags);
        // Size, toughness, direction and material are packed into the row's bits, so they are read
        // through their accessors, which are tested along with the table.
        EXPECT_EQ(kind_is_big(r.kind), r.big);
        EXPECT_EQ(kind_is_tough(r.kind), r.tough);
        EXPECT_EQ(kind_direction(r.kind), r.direction);
        EXPECT_EQ(kind_material(r.kind), r.material);
        EXPECT_EQ(k.skill, r.skill);
        EXPECT_EQ(k.property, r.property);
        EXPECT_EQ(k.delay, r.delay);
        EXPECT_EQ(k.colour, r.colour);
        EXPECT_EQ(k.probability, r.probability);
        EXPECT_EQ(k.weight, r.weight);
        EXPECT_EQ(k.cost, r.cost);
        EXPECT_EQ(k.small_damage, r.small);
        EXPECT_EQ(k.large_damage, r.large);
        EXPECT_EQ(k.bonus, r.bonus);
        EXPECT_EQ(k.aux_level, r.aux);
        EXPECT_EQ(k.nutrition, r.nutrition);
    }
    // Acid venom equals blinding venom but for its damage.
    object_kind acid = object_kinds[kind_acid_venom];
    EXPECT_EQ(acid.small_damage, 6);
    EXPECT_EQ(acid.large_damage, 6);
    // The differing damage is checked first and then levelled on a copy, along with the two
    // indices, which differ because each row names itself. What is left has to match in full.
    acid.small_damage = acid.large_damage = 0;
    acid.name_index = acid.appearance_index = kind_blinding_venom;
    EXPECT_TRUE(same_row(acid, object_kinds[kind_blinding_venom]));
}

TEST_F(Kinds, TheStoredKindDataHasItsDocumentedSize) {
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    write_object_kind_row(out, object_kinds[kind_dagger]);
    // Checked before the bytes are compared, since the comparison reads as many bytes as the
    // expected image has.
    EXPECT_EQ(bytes.size(), static_cast<size_t>(object_kind_image_size));
    // The dagger's image, field by field.
    const uint8_t dagger[object_kind_image_size] = {17, 0, 17, 0, 0, 0, 0, 0, 0x27, 0xB4, 0x00, 1, 0, 2,
                                                    0,  6, 30, 0, 10, 0, 4, 0, 4, 3, 2, 0, 10, 0};
    // Numbers of two bytes are stored low byte first: 17, 0 is the dagger's own row, given once
    // for the name and once for the appearance. Four zero bytes follow, as it has no user name.
    // 0xB4 carries the material from bit 4 upwards, and 0xB4 >> 4 is 11, iron. The class is byte
    // 13 and the probability starts at byte 16, offsets the damage cases further down use again.
    EXPECT_EQ(0, std::memcmp(bytes.data(), dagger, sizeof dagger));

    // The writer appends to the vector, so it is emptied before the next size is taken.
    bytes.clear();
    save_object_kinds(out, save_mode_write);
    // 72 is 18 classes with a start of 4 bytes each, and 864 is 432 discoveries of 2 bytes each.
    // Without user names the block has 13032 bytes.
    EXPECT_EQ(bytes.size(), 72u + 864u + 432u * 28u);
    EXPECT_EQ(432u * 28u, 12096u);

    // Allocated with strdup because the table owns its user names and releases them itself.
    object_kinds[kind_dagger].user_name = strdup("pointy");
    bytes.clear();
    save_object_kinds(out, save_mode_write | save_mode_free);
    // A user name adds 4 bytes of length and its text with the closing zero: 4 + 7 for "pointy",
    // which makes 13043 in all.
    EXPECT_EQ(bytes.size(), 72u + 864u + 12096u + 4u + 7u);
    EXPECT_EQ(object_kinds[kind_dagger].user_name, nullptr);  // released with the free bit
}

TEST_F(Kinds, GemChancesFollowTheDepth) {
    struct depth_case {
        int depth, zeroed;
    };
    // The number of barred gems is 9 less a third of the depth, rounded down: depth 14 gives 9 - 4
    // = 5 and depth 26 gives 9 - 8 = 1. From 27 on it stays at 0, and 60 is there to show that it
    // does not go below.
    const depth_case cases[] = {{0, 9}, {2, 9}, {3, 8}, {14, 5}, {26, 1}, {27, 0}, {60, 0}};
    for (const depth_case &c : cases) {
        SCOPED_TRACE(c.depth);
        // The same table is changed again and again without a reset, so each depth must come out
        // right whatever the one before it left behind.
        set_gem_probabilities_for_depth(c.depth);
        // Gems that still share the chances: the range has 22 kinds, so 13 share at depth 0 and
        // all 22 from depth 27.
        int sharing = kind_jade + 1 - kind_dilithium_crystal - c.zeroed;
        int sum = 0;
        for (int k = kind_dilithium_crystal; k <= kind_jade; ++k) {
            int p = object_kinds[k].probability;
            if (k < kind_dilithium_crystal + c.zeroed) {
                EXPECT_EQ(p, 0);
            } else {
                // The division seldom comes out even, so a share may be one above the rounded-down
                // value. With 22 sharing, 171 / 22 is 7 and 17 of them get 8.
                EXPECT_GE(p, 171 / sharing);
                EXPECT_LE(p, 171 / sharing + 1);
            }
            sum += p;
        }
        // The total stays at 171 at any depth, otherwise the gem class would no longer add up to
        // 1000.
        EXPECT_EQ(sum, 171);
        EXPECT_EQ(class_sum(gem_class), 1000);  // glass and the gray stones keep theirs
    }
    set_gem_probabilities_for_depth(0);
    // Fixes which gems get the remainder: 171 / 13 is 13 with 2 over, and those go to the last two
    // kinds, 11 * 13 + 2 * 14 = 171.
    for (int k = kind_aquamarine; k <= kind_jade; ++k)
        EXPECT_EQ(object_kinds[k].probability, k >= kind_jade - 1 ? 14 : 13) << k;
}

TEST_F(Kinds, TheShuffleKeepsEachClassAPermutation) {
    init_object_kinds();
    for (int c = illegal_class; c < class_count; ++c) {
        // One set for each class: an index that stays within the class and does not occur twice
        // makes the looks a permutation. insert gives false in second when the look was already
        // taken.
        std::set<int> seen;
        for (int k = class_first_kind[c]; k <= class_last_kind(c); ++k) {
            int a = object_kinds[k].appearance_index;
            EXPECT_GE(a, class_first_kind[c]);
            EXPECT_LE(a, class_last_kind(c));
            // Gems are excused from the check for duplicates only; their looks still have to come
            // from their own class.
            if (c != gem_class) {
                EXPECT_TRUE(seen.insert(a).second) << k;
            }
        }
    }
    // Kinds that keep their looks.
    const int fixed[] = {kind_potion_water, kind_fake_amulet, kind_amulet_of_vadova, kind_scroll_blank_paper,
                         kind_spellbook_blank_paper, kind_book_of_the_dead, kind_dagger, kind_large_box, kind_sack};
    // These must show their own row even after the set-up has shuffled the rest.
    for (int k : fixed) EXPECT_EQ(object_kinds[k].appearance_index, k) << k;
    EXPECT_STREQ(kind_appearance(kind_potion_water), "clear");
    // A ring's material and colour are those of the appearance it shows.
    for (int k = kind_ring_adornment; k <= kind_ring_protection_from_shape_changers; ++k) {
        // The unshuffled table, read at the index of the look, gives the material, colour and
        // toughness that the look came with. They must travel with it, or a ring would contradict
        // its own description.
        int a = object_kinds[k].appearance_index;
        EXPECT_EQ(kind_material(k), (pristine_object_kinds[a].bits >> kb_material_shift) & 0x1F) << k;
        EXPECT_EQ(object_kinds[k].colour, pristine_object_kinds[a].colour) << k;
        EXPECT_EQ(kind_is_tough(k), (pristine_object_kinds[a].bits & kb_tough) != 0) << k;
    }
    // Helmets swap looks but keep their own material.
    for (int k = kind_helmet; k <= kind_helm_of_telepathy; ++k)
        EXPECT_EQ(kind_material(k), (pristine_object_kinds[k].bits >> kb_material_shift) & 0x1F);
    // Any of the shuffled boots may have become the snow boots, so the kind is searched for and
    // not named.
    int boots = find_snow_boots_kind();
    ASSERT_GE(boots, kind_speed_boots);
    EXPECT_STREQ(kind_appearance(boots), "snow boots");
}

TEST_F(Kinds, ARangeWithOneUnknownKindIsNotShuffled) {
    for (int k = kind_helmet; k <= kind_helm_of_opposite_alignment; ++k) object_kinds[k].flags |= kf_name_known;
    // A shuffle can leave things in place by luck, so 19 seeds are tried before the range counts
    // as untouched.
    for (int seed = 1; seed < 20; ++seed) {
        seed_random(static_cast<uint32_t>(seed));
        shuffle_kind_range(kind_helmet, kind_helm_of_telepathy, false);
        for (int k = kind_helmet; k <= kind_helm_of_telepathy; ++k) EXPECT_EQ(object_kinds[k].appearance_index, k);
    }
    // Now two kinds are unknown, the last two of the range, and they can trade looks with each
    // other only.
    object_kinds[kind_helm_of_opposite_alignment].flags &= ~kf_name_known;
    bool moved = false;
    // Ends at the first swap, so each attempt begins with the looks still in place. A single seed
    // may rightly move nothing.
    for (int seed = 1; seed < 20 && !moved; ++seed) {
        seed_random(static_cast<uint32_t>(seed));
        shuffle_kind_range(kind_helmet, kind_helm_of_telepathy, false);
        moved = object_kinds[kind_helm_of_telepathy].appearance_index != kind_helm_of_telepathy;
        // Known kinds never move.
        for (int k = kind_helmet; k <= kind_helm_of_brilliance; ++k) EXPECT_EQ(object_kinds[k].appearance_index, k);
    }
    EXPECT_TRUE(moved);
}

TEST_F(Kinds, DiscoveriesListEachKindOnce) {
    record_discovery(kind_potion_healing, false, false);
    // The repeated kind must not take a second slot, or the sleeping potion below would be found
    // one place later.
    record_discovery(kind_potion_healing, false, false);
    record_discovery(kind_potion_sleeping, false, false);
    int first = class_first_kind[potion_class];
    EXPECT_EQ(disco[first], kind_potion_healing);
    EXPECT_EQ(disco[first + 1], kind_potion_sleeping);
    // Each class has its own stretch of disco, starting at its first kind. Entries are packed from
    // the front, and a 0 marks the end.
    EXPECT_EQ(disco[first + 2], 0);

    remove_discovery(kind_potion_healing);
    // Removing closes the gap: the sleeping potion moves up from the second slot to the first, and
    // the second becomes 0.
    EXPECT_EQ(disco[first], kind_potion_sleeping);
    EXPECT_EQ(disco[first + 1], 0);

    shown.clear();
    // Removing a kind that was not recorded is reported as a message instead of being passed over
    // in silence.
    remove_discovery(kind_potion_gain_level);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "named object not in disco");

    // Marking known: the name is learned, and nothing more is recorded later.
    record_discovery(kind_potion_water, true, false);
    EXPECT_TRUE(kind_has(kind_potion_water, kf_name_known));
    EXPECT_EQ(disco[first + 1], kind_potion_water);
    record_discovery(kind_potion_water, true, false);
    EXPECT_EQ(disco[first + 2], 0);
}

TEST_F(Kinds, TheDiscoveriesCommandWithNothingToShow) {
    // With nothing recorded the command costs no action and answers with a message, without
    // showing a window.
    EXPECT_EQ(discoveries_command(), 0);
    EXPECT_EQ(windows_shown, 0);
    EXPECT_EQ(shown.back(), "You haven't discovered anything yet...");

    // The pack order names the classes to list and ends at the 0, so only potions appear.
    gflags.packorder[0] = potion_class;
    gflags.packorder[1] = 0;
    object_kinds[kind_potion_healing].flags |= kf_name_known;
    // The healing potion is known by name but not recorded, so the line right under the heading
    // has to be this one.
    record_discovery(kind_potion_sleeping, true, false);
    shown.clear();
    discoveries_command();
    EXPECT_EQ(windows_shown, 1);
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0], "Discoveries");
    EXPECT_EQ(shown[2], "Potions");
    // The look in brackets is the kind's own row, since this test does not run the shuffle.
    EXPECT_EQ(shown[3], "  potion of sleeping (effervescent)");
    gflags.packorder[0] = 0;
}

// Every heading of the list is bold, whatever the menus' heading option says.
TEST_F(Kinds, TheDiscoveriesHeadingsAreBold) {
    // Chosen to differ from 1, the attribute expected below, so that a heading which followed the
    // option would be noticed.
    iflags.menu_headings = 7;
    gflags.packorder[0] = potion_class;
    gflags.packorder[1] = 0;
    // Setting the flag alone is enough for the unique items, which appear without a recorded
    // discovery.
    object_kinds[kind_bell_of_opening].flags |= kf_name_known;
    record_artifact_discovery(art_excalibur);
    record_discovery(kind_potion_sleeping, true, false);
    discoveries_command();
    const std::vector<std::string> headings = {"Unique Items", "Artifacts", "Potions"};
    for (const std::string &heading : headings) {
        size_t i = 0;
        while (i < shown.size() && shown[i] != heading) ++i;
        // Fatal, because a heading that was not found leaves i behind the end of both vectors.
        ASSERT_LT(i, shown.size()) << heading;
        EXPECT_EQ(shown_attributes[i], 1) << heading;
    }
    EXPECT_EQ(shown[3], "  Bell of Opening");
    gflags.packorder[0] = 0;
}

// ---- Saving and restoring ----

std::vector<uint8_t> saved_kinds() {
    // Saves without the free bit, so the table and its user names stay usable afterwards.
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    save_object_kinds(out, save_mode_write);
    return bytes;
}

TEST_F(Kinds, RestoringGivesBackTheShuffleAndTheNames) {
    init_object_kinds();
    record_discovery(kind_wand_digging, false, false);
    object_kinds[kind_wand_digging].user_name = strdup("holes");
    // A copy of the rows with their name pointers only. The reset below may release those strings,
    // so the user name is later compared by its text and not through this copy.
    std::vector<object_kind> before(object_kinds.begin(), object_kinds.end());
    std::vector<uint8_t> bytes = saved_kinds();
    // Without this reset the comparison would pass even if restoring did nothing.
    reset_object_kinds();
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(restore_object_kinds(in, &error)) << error;
    // The reader must stop exactly at the end of the block, otherwise whatever follows it in a
    // save would be read from the wrong place.
    EXPECT_EQ(in.remaining(), 0u);
    for (int k = 0; k < object_kind_count; ++k) {
        EXPECT_EQ(object_kinds[k].appearance_index, before[k].appearance_index) << k;
        EXPECT_EQ(object_kinds[k].colour, before[k].colour) << k;
        EXPECT_EQ(object_kinds[k].bits, before[k].bits) << k;
        EXPECT_EQ(object_kinds[k].probability, before[k].probability) << k;
    }
    ASSERT_NE(object_kinds[kind_wand_digging].user_name, nullptr);
    EXPECT_STREQ(object_kinds[kind_wand_digging].user_name, "holes");
    EXPECT_EQ(disco[class_first_kind[wand_class]], kind_wand_digging);
}

// Offsets into the stored form.
constexpr size_t disco_offset = 72;
constexpr size_t rows_offset = 72 + 864;
// The dagger, row 17, starts at 936 + 17 * 28 = 1412.
size_t row_offset(int kind) { return rows_offset + static_cast<size_t>(kind) * 28; }

// Low byte first, as in the stored rows. A negative value keeps its two's complement form: -5
// becomes 0xFB, 0xFF.
void put16(std::vector<uint8_t> &b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

TEST_F(Kinds, ADamagedKindBlockIsRefusedAndChangesNothing) {
    init_object_kinds();
    // The only user name, so the last 11 bytes of the block are its length and its text; the name
    // cases count back from the end and would miss with a second name.
    object_kinds[kind_ring_conflict].user_name = strdup("fights");
    const std::vector<uint8_t> good = saved_kinds();
    struct damage {
        const char *what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*spoil)(std::vector<uint8_t> &);
    };
    // Each case spoils one thing in an otherwise good block, so the refusal can be put down to it.
    // The class case, for example, changes only the low byte of the wands' start: 362 is 256 + 106
    // and becomes 256 + 7 = 263. The offsets added to a row are those of its image: 2 for the
    // appearance, 4 for the name mark, 9 for the bits, 13 for the class, 16 for the probability.
    const damage cases[] = {
        {"cut short", [](std::vector<uint8_t> &b) { b.resize(b.size() - 3); }},
        {"a class starting elsewhere", [](std::vector<uint8_t> &b) { b[4 * wand_class] = 7; }},
        {"a discovery of another class",
         [](std::vector<uint8_t> &b) { put16(b, disco_offset + 2 * class_first_kind[wand_class], kind_dagger); }},
        {"a kind naming another row", [](std::vector<uint8_t> &b) { put16(b, row_offset(kind_dagger), 3); }},
        {"an appearance from another class",
         [](std::vector<uint8_t> &b) { put16(b, row_offset(kind_wand_light) + 2, kind_ring_adornment); }},
        {"two kinds showing one appearance",
         [](std::vector<uint8_t> &b) {
             // Reads the look that the light wand has after the shuffle, so the striking wand gets
             // one that is valid for its class and wrong only because it is taken.
             int shown_by_light = b[row_offset(kind_wand_light) + 2] | b[row_offset(kind_wand_light) + 3] << 8;
             put16(b, row_offset(kind_wand_striking) + 2, shown_by_light);
         }},
        {"a gem showing another gem's look",
         [](std::vector<uint8_t> &b) { put16(b, row_offset(kind_ruby) + 2, kind_jade); }},
        {"a negative appearance", [](std::vector<uint8_t> &b) { put16(b, row_offset(kind_scroll_light) + 2, -5); }},
        {"a changed class", [](std::vector<uint8_t> &b) { b[row_offset(kind_dagger) + 13] = 9; }},
        {"a material out of range", [](std::vector<uint8_t> &b) { put16(b, row_offset(kind_dagger) + 9, 31 << 4); }},
        {"probabilities that do not add up", [](std::vector<uint8_t> &b) { put16(b, row_offset(kind_arrow) + 16, 900); }},
        {"a huge name length",
         [](std::vector<uint8_t> &b) {
             // Together the four bytes make 0x7FFFFFFF, the largest positive length. It has to be
             // held against the bytes that remain before anything is read or set aside for it.
             size_t at = b.size() - 11;  // "fights" and its zero, after its length
             b[at] = 0xFF;
             b[at + 1] = 0xFF;
             b[at + 2] = 0xFF;
             b[at + 3] = 0x7F;
         }},
        {"a negative name length", [](std::vector<uint8_t> &b) { b[b.size() - 8] = 0xFF; }},
        {"a name without its zero", [](std::vector<uint8_t> &b) { b.back() = 'x'; }},
        {"a zero inside the name", [](std::vector<uint8_t> &b) { b[b.size() - 4] = 0; }},
        {"a name mark with no name", [](std::vector<uint8_t> &b) { b[row_offset(kind_dagger) + 4] = 1; }},
    };
    // The copy holds the same name pointer as the table, so a refused restore may neither release
    // nor replace the name "fights".
    std::vector<object_kind> before(object_kinds.begin(), object_kinds.end());
    int16_t disco_before[object_kind_count];
    std::memcpy(disco_before, disco, sizeof disco);
    for (const damage &d : cases) {
        SCOPED_TRACE(d.what);
        // Starts from the good block each time, so the damage does not add up from case to case.
        std::vector<uint8_t> bytes = good;
        d.spoil(bytes);
        byte_reader in(bytes.data(), bytes.size());
        std::string error;
        EXPECT_FALSE(restore_object_kinds(in, &error));
        EXPECT_NE(error.find("kind data"), std::string::npos);
        // Looked at after each case with no reset in between, so a change is blamed on the case
        // that made it. This demands that restoring checks the whole block, names included, before
        // it writes to the table.
        for (int k = 0; k < object_kind_count; ++k) {
            EXPECT_TRUE(same_row(object_kinds[k], before[k])) << k;
        }
        EXPECT_EQ(0, std::memcmp(disco, disco_before, sizeof disco));
    }
}

}  // namespace
