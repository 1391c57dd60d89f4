// Monster creation: the random choice of kinds at a level's difficulty, the
// weight cache, groups, peacefulness, the alignment worth of kills, births
// and extinction, a full level, mimic disguises, splitting and growing.

#include <gtest/gtest.h>

#include "magic/magic.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/light_sources.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/roles.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_life.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "tests/support/fresh_game.h"

namespace {

// Text that reaches the fake window port. It lives at namespace scope because the hook that fills
// it captures nothing. SetUp empties it, so a test that finds it non-empty knows something was
// reported during that test, or since its own last clear.
std::vector<std::string> shown;

// Puts each test on a bare, open level 1 of a one-dungeon game with a level-1 hero at (40, 10).
// Nearly everything the creation code reads is global: the monster list and grid, the kind vitals,
// the weight cache and the flags. SetUp therefore builds that state from scratch and TearDown
// clears it again, so that tests do not depend on their order.
class MonsterCreation : public ::testing::Test {
protected:
    // The directory's name holds the process id, so test processes running side by side do not
    // remove each other's files.
    std::filesystem::path trouble;
    // Copied after the game reset and put back in TearDown, since creating ghosts and the villain
    // raises counters in gflags.
    game_flags saved_flags;

    // The order matters near the end. The level is cleared before open_floor lays its terrain,
    // because clearing leaves no floor to stand on. The seed is set last, so a test that never
    // reseeds still starts from a fixed random stream.
    void SetUp() override {
        reset_game_for_test();
        shown.clear();
        // A fresh port drops whatever hooks an earlier test set; only write_text is then filled
        // in.
        active_port = window_port{};
        active_port.write_text = [](int, int, const char *text) { shown.push_back(text); };
        iflags.windows_ready = true;
        trouble = std::filesystem::temp_directory_path() / ("trox_creation_" + std::to_string(::getpid()));
        std::filesystem::create_directories(trouble);
        set_area_prefix((trouble.string() + "/").c_str(), trouble_area);
        saved_flags = gflags;

        // Dungeon level 1 of a one-dungeon structure, a level-1 neutral hero.
        clear_dungeon_structure();
        dungeon_count = 1;
        std::strcpy(dungeons[0].name, "The Halls of Murk");
        dungeons[0].level_count = 10;
        dungeons[0].depth_start = 1;
        hero.level = {0, 1};
        hero.experience_level = 1;
        hero.x = 40;
        hero.y = 10;
        hero.own_kind = hero.polyform_kind = mk_human;
        hero_race = race_info{};
        hero_monster = monster{};
        hero_monster.kind = kind_of(mk_human);
        iflags.dead_monsters = 0;
        making_level = false;
        clear_level_state();
        reset_object_kinds();
        reset_kind_vitals();
        // The argument -1 invalidates the whole cache, which the next draw rebuilds. A kind number
        // instead takes out just that kind.
        reset_kind_weight_cache(-1);
        open_floor(1, 1, 79, 19);
        seed_random(1);
    }
    // Monsters go first, while the grid and the light list they are entered in still stand. The
    // vitals and the weight cache are reset together, since births and genocide marks left in one
    // would shape the other in a later test.
    void TearDown() override {
        free_monsters();
        free_floor_objects();  // corpses of monsters that died in a test
        clear_level_state();
        clear_dungeon_structure();
        reset_kind_vitals();
        reset_kind_weight_cache(-1);
        gflags = saved_flags;
        iflags.windows_ready = false;
        active_port = window_port{};
        clear_area_prefix(trouble_area);
        std::filesystem::remove_all(trouble);
    }

    // Unlinks the head before freeing it, so the next pointer is read while the record is still
    // valid. Tests also call this between seeds to get an empty level again; births already
    // counted in kind_vitals stay counted.
    static void free_monsters() {
        while (fmon) {
            monster *m = fmon;
            fmon = m->next;
            remove_monster_at(m->x, m->y);
            // A light-emitting kind carries its light; it goes with the record.
            drop_light_sources_of(light_owner_monster, m);
            free_monster_record(m);
        }
    }
    // Both corners are included. Only the terrain is written, so other cell state must already be
    // clear.
    static void open_floor(int lx, int ly, int hx, int hy) {
        for (int x = lx; x <= hx; ++x)
            for (int y = ly; y <= hy; ++y) level_cell(x, y).terrain = terrain_room;
    }
    // Walks the list rather than the grid, so it counts records even where their squares are
    // wrong.
    static int monster_count() {
        int n = 0;
        for (monster *m = fmon; m; m = m->next) ++n;
        return n;
    }
};

// ---------------------------------------------------------------------------
// Choosing kinds

TEST_F(MonsterCreation, DepthOneAndLevelOneHeroMakeOnlyTheEasiestKinds) {
    // The bound used further down, hero level plus depth halved, gives (1 + 1) / 2 = 1 here, and
    // the checks on single kinds rest on that.
    ASSERT_EQ(generation_difficulty(), 1);
    std::set<int> kinds;
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        seed_random(seed);
        // Invalidating for each seed makes every draw start from weights computed anew, not from a
        // cache an earlier seed filled.
        reset_kind_weight_cache(-1);
        monster *m = spawn_monster(-1, 0, 0, 0);
        ASSERT_NE(m, nullptr) << "seed " << seed;
        // The new monster and any group around it.
        for (monster *each = fmon; each; each = each->next) {
            int k = each->kind_number;
            EXPECT_LE(kind_difficulty[k], 1) << kind_of(k)->name;
            EXPECT_FALSE(kind_is_unique(kind_of(k))) << kind_of(k)->name;
            kinds.insert(k);
        }
        free_monsters();
    }
    // Without this, a generator stuck on one easy kind would pass the upper bound checks above.
    EXPECT_GE(kinds.size(), 3u) << "the draw varies";
}

TEST_F(MonsterCreation, WeightCacheIsKeptUntilInvalidatedThenRebuilt) {
    // The first draw fills the cache, which SetUp left invalid; the weights read below mean
    // nothing before it.
    ASSERT_NE(rndmonst(), nullptr);
    int32_t sum = 0;
    // Adds up the weights independently, because a draw that runs over the weights needs a total
    // that matches them exactly. A weight above zero is also the sign that the kind may be drawn,
    // so each such kind must be within the difficulty.
    for (int k = 0; k < random_kind_limit; ++k) {
        sum += kind_weights[k];
        if (kind_weights[k]) {
            EXPECT_LE(kind_difficulty[k], 1) << kind_of(k)->name;
        }
    }
    EXPECT_GT(kind_weight_total, 0);
    EXPECT_EQ(sum, kind_weight_total) << "the total is the sum of the weights";

    // A stronger hero does not change the cached weights ...
    hero.experience_level = 30;
    // With the hero at level 30 the difficulty is already 15, yet the draws must stay at 1 because
    // the old weights are still in use. One draw could land low by chance; 300 make a silent
    // rebuild show.
    for (int i = 0; i < 300; ++i) {
        const monster_kind *k = rndmonst();
        ASSERT_NE(k, nullptr);
        EXPECT_LE(kind_difficulty[monsndx(k)], 1);
    }
    // ... until the cache is invalidated.
    reset_kind_weight_cache(-1);
    // A negative total is the mark of an invalid cache. Zero would not do, as it can also mean
    // that no kind is left.
    EXPECT_LT(kind_weight_total, 0);
    int strongest = 0;
    for (int i = 0; i < 300; ++i) {
        const monster_kind *k = rndmonst();
        ASSERT_NE(k, nullptr);
        int d = kind_difficulty[monsndx(k)];
        // Integer division: 31 / 2 is 15.
        EXPECT_LE(d, (1 + 30) / 2);
        if (d > strongest) strongest = d;
    }
    // The old weights held no kind above difficulty 1, so one stronger draw proves that the cache
    // was rebuilt.
    EXPECT_GT(strongest, 1);
}

TEST_F(MonsterCreation, DroppingOneKindTakesExactlyItsWeightWithoutRebuild) {
    ASSERT_NE(rndmonst(), nullptr);
    int k = mk_jackal;
    // The jackal must have a weight to lose, or the subtraction checked below would prove nothing.
    ASSERT_GT(kind_weights[k], 0);
    int32_t before = kind_weight_total;
    int weight = kind_weights[k];
    // With a kind number the call returns that number, subtracts the kind's weight from the total
    // and zeroes the weight. Both must change together, or the total would no longer be the sum of
    // the weights.
    EXPECT_EQ(reset_kind_weight_cache(k), k);
    EXPECT_EQ(kind_weight_total, before - weight);
    EXPECT_EQ(kind_weights[k], 0);
    // These draws use the reduced cache as it stands, since nothing has invalidated it.
    for (int i = 0; i < 500; ++i) EXPECT_NE(rndmonst(), kind_of(k));
}

TEST_F(MonsterCreation, NoKindLeftGivesNothing) {
    // Writing the genocide flag directly does not touch the cache, so the reset after the loop is
    // what makes the flags count.
    for (int k = 0; k < random_kind_limit; ++k) kind_vitals[k].flags |= vital_genocided;
    reset_kind_weight_cache(-1);
    EXPECT_EQ(rndmonst(), nullptr);
    // With no kind to draw, creation gives null and must not leave a half-made record on the list.
    EXPECT_EQ(spawn_monster(-1, 0, 0, 0), nullptr);
    EXPECT_EQ(fmon, nullptr);
}

TEST_F(MonsterCreation, MkclassKeepsToItsClassAndLeavesOutTheGenericKinds) {
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        seed_random(seed);
        // The second argument names the generation flags to let through. With 0, kinds marked
        // unique or not_random stay out; UniqueKindsAreBornOnce passes both flags to admit them.
        const monster_kind *k = mkclass(mclass_human, 0);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->mclass, mclass_human);
        // The plain human and elf belong to this class too, so they have to be excluded by kind
        // and not by class.
        EXPECT_NE(monsndx(k), mk_human);
        EXPECT_NE(monsndx(k), mk_elf);
        EXPECT_FALSE(k->generation & (mgen::unique | mgen::not_random)) << k->name;
    }
    EXPECT_EQ(mkclass(mclass_unseen, 0), nullptr) << "a class without kinds";
    // Class numbers 0 and 61 lie outside the valid range. They give null just as an empty class
    // does, but are also reported as an error.
    EXPECT_EQ(mkclass(0, 0), nullptr);
    EXPECT_EQ(mkclass(61, 0), nullptr);
    EXPECT_FALSE(shown.empty()) << "a bad class is reported";
}

// ---------------------------------------------------------------------------
// Groups

TEST_F(MonsterCreation, GroupSizeFollowsTheHeroLevel) {
    // The hero's level, the size passed to make_group, and the exact smallest and largest group
    // that must turn up.
    struct group_case {
        int hero_level, n, fewest, most;
    };
    // The roll of 1..n is divided by 4 at hero levels 1 and 2, by 2 at level 3, and left whole at
    // 5 and 12. At level 2 with n = 10, a roll of 10 gives 10 / 4 = 2 and a roll of 3 gives 0,
    // raised to 1.
    const group_case cases[] = {
        {1, 3, 1, 1},    // 1..3 / 4 is 0, raised to 1
        {2, 10, 1, 2},   // 1..10 / 4
        {3, 3, 1, 1},    // 1..3 / 2
        {5, 3, 1, 3},
        {12, 10, 1, 10},
    };
    for (const group_case &c : cases) {
        hero.experience_level = c.hero_level;
        int fewest = 100, most = 0;
        // The checks below want both ends of the range exactly, so there must be enough seeds to
        // reach them. With ten equally likely sizes, 120 seeds miss a given one with a chance of
        // about 3 in a million.
        for (uint32_t seed = 1; seed <= 120; ++seed) {
            seed_random(seed);
            make_group(kind_of(mk_jackal), 20, 10, c.n);
            // make_group adds only the members and no leader, so the whole list is the group.
            int made = monster_count();
            for (monster *m = fmon; m; m = m->next) {
                EXPECT_EQ(m->kind_number, mk_jackal);
                EXPECT_FALSE(m->peaceful);
                EXPECT_FALSE(m->provoked);
            }
            if (made < fewest) fewest = made;
            if (made > most) most = made;
            free_monsters();
        }
        EXPECT_EQ(fewest, c.fewest) << "hero level " << c.hero_level << ", n " << c.n;
        EXPECT_EQ(most, c.most) << "hero level " << c.hero_level << ", n " << c.n;
    }
}

TEST_F(MonsterCreation, PeacefulMembersAreNotMade) {
    // The shopkeeper is always peaceful: a group of them has no members.
    make_group(kind_of(mk_shopkeeper), 20, 10, 10);
    // The members are left out, not made and turned hostile.
    EXPECT_EQ(fmon, nullptr);
}

// ---------------------------------------------------------------------------
// Peacefulness and the worth of a kill

TEST_F(MonsterCreation, PeacefulnessFollowsAlignment) {
    // Neither kind may carry a flag that fixes its attitude, and the dwarf must not be a minion.
    // Otherwise the alignment rows below would pass or fail for another reason.
    ASSERT_FALSE(kind_has2(kind_of(mk_aleax), mf2::peaceful | mf2::hostile));
    ASSERT_FALSE(kind_has2(kind_of(mk_dwarf), mf2::peaceful | mf2::hostile | mf2::minion_kind));
    ASSERT_GT(kind_of(mk_dwarf)->alignment, 0);
    // A random answer cannot be checked on one call, so each row states how the whole run of 200
    // must come out.
    enum answer { never, sometimes, always };
    // One hero and one kind. The record is the hero's standing with the god, and love and hate are
    // race masks matched against the kind's flags.
    struct peace_case {
        const char *what;
        int kind;
        int alignment;
        int record;
        bool amulet;
        uint16_t love, hate;
        answer expected;
    };
    // The rows show which rule wins. A loved race is peaceful even to a hero of opposite
    // alignment, a hated one never is even when co-aligned, and the quest leader ignores both
    // alignment and a record of -10. For the minion, the record alone flips the answer between 0
    // and -1.
    const peace_case cases[] = {
        {"always peaceful kind", mk_shopkeeper, -1, -10, false, 0, 0, always},
        {"always hostile kind", mk_jackal, 0, 10, false, 0, 0, never},
        {"co-aligned minion, clean record", mk_aleax, 1, 0, false, 0, 0, always},
        {"co-aligned minion, strayed", mk_aleax, 1, -1, false, 0, 0, never},
        {"cross-aligned minion", mk_aleax, -1, 10, false, 0, 0, never},
        {"co-aligned kind", mk_dwarf, 1, 10, false, 0, 0, sometimes},
        {"cross-aligned kind", mk_dwarf, 0, 10, false, 0, 0, never},
        {"loved race", mk_dwarf, -1, 0, false, mf2::dwarf, 0, always},
        {"hated race", mk_dwarf, 1, 10, false, 0, mf2::dwarf, never},
        {"evil kind and the Amulet", mk_hill_orc, -1, 10, true, 0, 0, never},
        {"quest leader", mk_king_arthur, -1, -10, false, 0, 0, always},
        {"quest nemesis", mk_ixoth, 1, 10, false, 0, 0, never},
    };
    for (const peace_case &c : cases) {
        hero.alignment_type = static_cast<int8_t>(c.alignment);
        hero.alignment_record = c.record;
        // Assigned in each row, not just set when needed, so the Amulet does not carry over into
        // the rows after it.
        hero.carried_specials = c.amulet ? carry_amulet : 0;
        hero_race.love_mask = c.love;
        hero_race.hate_mask = c.hate;
        int peaceful = 0;
        // Each peaceful answer adds one, giving 0 for never, 200 for always and something strictly
        // between for sometimes.
        for (int i = 0; i < 200; ++i) peaceful += born_peaceful(kind_of(c.kind));
        if (c.expected == always) {
            EXPECT_EQ(peaceful, 200) << c.what;
        }
        if (c.expected == never) {
            EXPECT_EQ(peaceful, 0) << c.what;
        }
        if (c.expected == sometimes) {
            EXPECT_GT(peaceful, 0) << c.what;
            EXPECT_LT(peaceful, 200) << c.what;
        }
    }
}

TEST_F(MonsterCreation, HostileFlagSkipsThePeacefulnessRoll) {
    // The shopkeeper is the sharpest case, since without the flag its kind is peaceful on every
    // roll. The second one, made without the flag, is the control.
    monster *m = spawn_monster(mk_shopkeeper, 20, 10, spawn::hostile | spawn::no_inventory);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->peaceful);
    monster *n = spawn_monster(mk_shopkeeper, 22, 10, spawn::no_inventory);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->peaceful);
}

TEST_F(MonsterCreation, KillAlignmentValues) {
    // Each row gives the value stored for killing one monster: positive earns alignment and
    // negative costs it.
    struct worth_case {
        const char *what;
        int kind;
        int hero_alignment;
        bool peaceful;
        int expected;
    };
    // For the co-aligned dwarf a hostile kill earns 4 and a peaceful one costs 12, three times as
    // much. The shopkeeper's two values are plus and minus 15. A jackal is worth nothing to a hero
    // of its own alignment and 5 to another.
    const worth_case cases[] = {
        {"quest leader", mk_king_arthur, 1, true, -20},
        {"unaligned, hostile", mk_wizard_of_vadova, -1, false, 20},
        {"unaligned, peaceful", mk_wizard_of_vadova, -1, true, 0},
        {"always peaceful, peaceful", mk_shopkeeper, 0, true, -15},
        {"always peaceful, angry", mk_shopkeeper, 0, false, 15},
        {"always hostile, co-aligned", mk_jackal, 0, false, 0},
        {"always hostile, cross-aligned", mk_jackal, 1, false, 5},
        {"co-aligned, peaceful", mk_dwarf, 1, true, -12},
        {"co-aligned, hostile", mk_dwarf, 1, false, 4},
        {"cross-aligned", mk_aleax, -1, false, 7},
    };
    for (const worth_case &c : cases) {
        hero.alignment_type = static_cast<int8_t>(c.hero_alignment);
        // The record is made without being linked into the list or the grid, so free_monsters
        // would not find it and the loop has to free it itself.
        monster *m = create_monster_record(kind_of(c.kind), 0);
        m->peaceful = c.peaceful;
        // Reads the peaceful flag and the hero's alignment, so both must be set before the call.
        // The value is stored and does not follow later changes.
        set_kill_alignment_value(m);
        EXPECT_EQ(m->alignment_value, c.expected) << c.what;
        free_monster_record(m);
    }
}

TEST_F(MonsterCreation, MinionWorthComesFromItsOwnAlignment) {
    hero.alignment_type = 1;
    // The record needs the minion extension, because its first byte holds the alignment the minion
    // serves.
    monster *m = create_monster_record(kind_of(mk_aleax), minion_extension_size);
    m->minion = true;
    // The byte is unsigned, so -1 is stored as 255 and has to be read back as a signed value. The
    // minion then counts as 5 * -1 = -5, which is cross-aligned to this hero and worth 5. By its
    // kind alone an aleax would give 7, as in the table above.
    monster_extension(m)[0] = static_cast<uint8_t>(-1);  // a chaotic god's minion
    set_kill_alignment_value(m);
    EXPECT_EQ(m->alignment_value, 5) << "five times the minion's alignment, not co-aligned";
    // Now it counts as 5 * 1 = 5, co-aligned. Being peaceful as well, it costs three times that,
    // -15.
    monster_extension(m)[0] = 1;
    m->peaceful = true;
    set_kill_alignment_value(m);
    EXPECT_EQ(m->alignment_value, -15);
    free_monster_record(m);
}

// ---------------------------------------------------------------------------
// Births, extinction and levels

TEST_F(MonsterCreation, UniqueKindsAreBornOnce) {
    // The second argument asks for the birth to be counted and the third says the monster comes
    // from bones. The answer tells whether the birth is allowed, and a unique kind becomes extinct
    // with its first.
    EXPECT_TRUE(count_birth(mk_medusa, true, false)) << "not yet born";
    EXPECT_TRUE(kind_vitals[mk_medusa].flags & vital_extinct);
    EXPECT_FALSE(count_birth(mk_medusa, true, false));

    // Random creation never makes a unique kind, even one not yet born.
    hero.experience_level = 30;
    // Depth 40 with a level-30 hero lifts the difficulty bound far enough for strong kinds, among
    // which many uniques would otherwise qualify.
    dungeons[0].depth_start = 40;
    reset_kind_weight_cache(-1);
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        seed_random(seed);
        // The result is not checked, since only what was made matters here; the group around a
        // monster is examined as well.
        spawn_monster(-1, 0, 0, spawn::no_inventory);
        for (monster *m = fmon; m; m = m->next) EXPECT_FALSE(kind_is_unique(kind_of(m->kind_number)));
        free_monsters();
        for (int k = 0; k < random_kind_limit; ++k) {
            // Going over the kinds tries each class that has one in the random range, the larger
            // classes more often. Null is a fair answer for a class with nothing suitable.
            const monster_kind *drawn = mkclass(kind_of(k)->mclass, 0);
            if (drawn) {
                EXPECT_FALSE(kind_is_unique(drawn)) << drawn->name;
            }
        }
    }
    // Allowing uniques in a class still never gives one that was born.
    for (int k = 0; k < random_kind_limit; ++k)
        if (kind_is_unique(kind_of(k))) count_birth(k, true, false);
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        seed_random(seed);
        for (int cls : {mclass_human, mclass_demon, mclass_vampire, mclass_lich}) {
            // These flags lift the usual exclusion of uniques, so only the extinct mark set by the
            // births above keeps them out.
            const monster_kind *drawn = mkclass(cls, mgen::unique | mgen::not_random);
            if (drawn) {
                EXPECT_FALSE(kind_is_unique(drawn)) << drawn->name;
            }
        }
    }
}

TEST_F(MonsterCreation, BirthLimits) {
    // A few kinds have small limits of their own; the jackal shows the ordinary 120.
    EXPECT_EQ(kind_birth_limit(mk_nazgul), 9);
    EXPECT_EQ(kind_birth_limit(mk_erinys), 3);
    EXPECT_EQ(kind_birth_limit(mk_jackal), 120);

    EXPECT_TRUE(count_birth(mk_erinys, true, false));
    EXPECT_TRUE(count_birth(mk_erinys, true, false));
    // Two births of three must not set the mark yet. The third is still allowed and sets it, and a
    // fourth is refused.
    EXPECT_FALSE(kind_vitals[mk_erinys].flags & vital_extinct);
    EXPECT_TRUE(count_birth(mk_erinys, true, false));
    EXPECT_TRUE(kind_vitals[mk_erinys].flags & vital_extinct) << "extinct at the third birth";
    EXPECT_FALSE(count_birth(mk_erinys, true, false));

    ASSERT_TRUE(kind_of(mk_shopkeeper)->generation & mgen::not_random);
    // Goes past the ordinary limit of 120 to show that a kind marked not_random is counted but
    // does not become extinct. The count is a single byte, so 130 still fits.
    for (int i = 0; i < 130; ++i) count_birth(mk_shopkeeper, true, false);
    EXPECT_FALSE(kind_vitals[mk_shopkeeper].flags & vital_extinct);
    EXPECT_EQ(kind_vitals[mk_shopkeeper].born, 130);

    // From bones a kind past its limit is not counted again.
    kind_vitals[mk_jackal].born = 120;
    // The birth is refused and the count stays at 120.
    EXPECT_FALSE(count_birth(mk_jackal, true, true));
    EXPECT_EQ(kind_vitals[mk_jackal].born, 120);
    // Not counting leaves the count alone.
    EXPECT_TRUE(count_birth(mk_newt, false, false));
    EXPECT_EQ(kind_vitals[mk_newt].born, 0);
}

TEST_F(MonsterCreation, ExtinctionTakesTheKindOutOfTheCache) {
    ASSERT_NE(rndmonst(), nullptr);
    ASSERT_GT(kind_weights[mk_jackal], 0);
    int32_t before = kind_weight_total;
    int weight = kind_weights[mk_jackal];
    // One short of the limit, so the next birth is the 120th and makes the kind extinct.
    kind_vitals[mk_jackal].born = 119;
    count_birth(mk_jackal, true, false);
    EXPECT_TRUE(kind_vitals[mk_jackal].flags & vital_extinct);
    // The total drops by exactly the jackal's weight without turning negative, so the cache was
    // adjusted and not thrown away.
    EXPECT_EQ(kind_weight_total, before - weight);
}

TEST_F(MonsterCreation, AdjustedLevels) {
    // z = 1, hero level 1.
    EXPECT_EQ(adjusted_monster_level(kind_of(mk_jackal)), 0);  // base 0
    EXPECT_EQ(adjusted_monster_level(kind_of(mk_dwarf)), 1);   // base 2, z below: 2 - 1
    // Stays at 50 although depth and hero level are both 1, where the dwarf loses a level.
    EXPECT_EQ(adjusted_monster_level(kind_of(mk_asmodelis)), 50);
    // Each recorded death adds one level, so two deaths give base + 2. With 200 deaths the sum is
    // held at 49.
    kind_vitals[mk_wizard_of_vadova].died = 2;
    EXPECT_EQ(adjusted_monster_level(kind_of(mk_wizard_of_vadova)), kind_of(mk_wizard_of_vadova)->level + 2);
    kind_vitals[mk_wizard_of_vadova].died = 200;
    EXPECT_EQ(adjusted_monster_level(kind_of(mk_wizard_of_vadova)), 49);
    // Deep down with a strong hero: base + (z - base) / 5 + (hero - base) / 4, capped at 3/2 base.
    dungeons[0].depth_start = 22;  // z = 22
    hero.experience_level = 14;
    EXPECT_EQ(adjusted_monster_level(kind_of(mk_dwarf)), 3);  // 2 + 4 + 3 = 9, capped at 3
    ASSERT_EQ(kind_of(mk_aleax)->level, 10);
    EXPECT_EQ(adjusted_monster_level(kind_of(mk_aleax)), 13);  // 10 + 12 / 5 + 4 / 4, below the cap of 15
}

TEST_F(MonsterCreation, GolemHitPoints) {
    EXPECT_EQ(golem_hit_points(mk_straw_golem), 20);
    EXPECT_EQ(golem_hit_points(mk_rope_golem), 30);
    EXPECT_EQ(golem_hit_points(mk_flesh_golem), 40);
    EXPECT_EQ(golem_hit_points(mk_clay_golem), 50);
    EXPECT_EQ(golem_hit_points(mk_glass_golem), 60);
    EXPECT_EQ(golem_hit_points(mk_iron_golem), 80);
    // Zero is the answer for a kind that is not a golem.
    EXPECT_EQ(golem_hit_points(mk_jackal), 0);
    // A golem gets its fixed number as both current and maximum hit points, instead of rolling
    // dice by level.
    monster *g = spawn_monster(mk_iron_golem, 20, 10, spawn::no_inventory);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->hit_points, 80);
    EXPECT_EQ(g->max_hit_points, 80);
}

// ---------------------------------------------------------------------------
// Making a monster

TEST_F(MonsterCreation, NewMonsterIsPlacedAndCounted) {
    monster *m = spawn_monster(mk_jackal, 30, 5, 0);
    ASSERT_NE(m, nullptr);
    // New monsters go to the head of the list.
    EXPECT_EQ(fmon, m);
    // The grid is indexed x first, then y.
    EXPECT_EQ(monster_grid[30][5], m);
    EXPECT_EQ(m->kind, kind_of(mk_jackal));
    EXPECT_NE(m->id, 0u);
    EXPECT_TRUE(m->can_move);
    EXPECT_TRUE(m->can_see);
    EXPECT_TRUE(m->facing_right) << "left of the hero";
    EXPECT_GE(m->hit_points, 1);
    EXPECT_LE(m->hit_points, 4) << "level 0: 1d4";
    EXPECT_EQ(kind_vitals[mk_jackal].born, 1);
    // The flag leaves the birth count at 1 while the monster is made as usual.
    monster *n = spawn_monster(mk_jackal, 31, 5, spawn::uncounted);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(kind_vitals[mk_jackal].born, 1);
    // The extra bytes for a pet must be asked for with a flag, whereas the shopkeeper below gets
    // its own from its kind. The length tells later code which data the record carries.
    monster *pet = spawn_monster(mk_little_dog, 32, 5, spawn::pet_extension);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->extension_length, pet_extension_size);
    monster *shk = spawn_monster(mk_shopkeeper, 33, 5, spawn::no_inventory);
    ASSERT_NE(shk, nullptr);
    EXPECT_EQ(shk->extension_length, shopkeeper_extension_size);
}

TEST_F(MonsterCreation, KindsTheirCreationMarks) {
    monster *stalker = spawn_monster(mk_stalker, 20, 4, 0);
    ASSERT_NE(stalker, nullptr);
    EXPECT_TRUE(stalker->invisible && stalker->permanently_invisible);
    monster *leprechaun = spawn_monster(mk_leprechaun, 22, 4, 0);
    ASSERT_NE(leprechaun, nullptr);
    EXPECT_TRUE(leprechaun->asleep);
    monster *prisoner = spawn_monster(mk_prisoner, 24, 4, 0);
    ASSERT_NE(prisoner, nullptr);
    EXPECT_TRUE(prisoner->strategy & strategy_keep_near_post);
    // The same kind again, so the flag alone accounts for the missing strategy.
    monster *other = spawn_monster(mk_prisoner, 26, 4, spawn::no_strategy);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->strategy & strategy_keep_near_post);
    // Taken beforehand because the test is about the step of one, not the absolute count. The
    // villain's counter is handled the same way.
    int ghosts = gflags.ghosts_created;
    ASSERT_NE(spawn_monster(mk_ghost, 28, 4, 0), nullptr);
    EXPECT_EQ(gflags.ghosts_created, ghosts + 1);
    int villains = gflags.villain_created;
    monster *wizard = spawn_monster(mk_wizard_of_vadova, 30, 4, spawn::no_inventory);
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->arch_villain);
    EXPECT_EQ(gflags.villain_created, villains + 1);
    monster *leader = spawn_monster(mk_king_arthur, 32, 4, spawn::no_inventory);
    ASSERT_NE(leader, nullptr);
    // Creating the leader records its id in a global, so the quest code can find it again.
    EXPECT_EQ(quest_leader_id, leader->id);
    // Trap type t is bit t - 1, so type 17 is bit 16.
    EXPECT_TRUE(leader->known_traps & (1u << (17 - 1))) << "knows magic portals";
}

TEST_F(MonsterCreation, GenocidedKindIsNotMade) {
    kind_vitals[mk_jackal].flags |= vital_genocided;
    // Genocide stops a kind that is asked for by number as well, not just the random draw.
    EXPECT_EQ(spawn_monster(mk_jackal, 20, 10, 0), nullptr);
    EXPECT_EQ(fmon, nullptr);
}

TEST_F(MonsterCreation, HeroSquareGivesTheNearestFreeSquare) {
    // The floor around the hero is open and empty, so a neighbouring square must be chosen. On a
    // crowded level the nearest free one could be further off.
    monster *m = spawn_monster(mk_newt, hero.x, hero.y, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->x == hero.x && m->y == hero.y);
    EXPECT_LE(std::abs(m->x - hero.x), 1);
    EXPECT_LE(std::abs(m->y - hero.y), 1);
    // Made for the hero's square, it knows where the hero stands; made
    // elsewhere it has not looked yet.
    EXPECT_EQ(m->believed_x, hero.x);
    EXPECT_EQ(m->believed_y, hero.y);
    monster *away = spawn_monster(mk_newt, 20, 5, 0);
    ASSERT_NE(away, nullptr);
    // Zero in both fields means the monster has no idea yet where the hero is; column 0 lies
    // outside the floor laid here.
    EXPECT_EQ(away->believed_x, 0);
    EXPECT_EQ(away->believed_y, 0);
}

TEST_F(MonsterCreation, OccupiedSquareFailsUnlessAskedToShift) {
    ASSERT_NE(spawn_monster(mk_newt, 20, 10, 0), nullptr);
    // An occupied square gives null by default. With shift_if_taken the same request finds another
    // square, so two newts exist at the end and not three.
    EXPECT_EQ(spawn_monster(mk_newt, 20, 10, 0), nullptr);
    monster *shifted = spawn_monster(mk_newt, 20, 10, spawn::shift_if_taken);
    ASSERT_NE(shifted, nullptr);
    EXPECT_FALSE(shifted->x == 20 && shifted->y == 10);
    EXPECT_EQ(monster_count(), 2);
}

// A random square is drawn as x = 2..78, then y = 0..20, unfit squares
// drawn again; while a level is made the first fit square is taken.
TEST_F(MonsterCreation, RandomSquaresAreDrawnXThenY) {
    clear_level_state();
    // The floor takes in rows 0 and 20, unlike the one from SetUp, so each drawn square fits
    // except the hero's. Otherwise the prediction below would have to know which squares are
    // unfit.
    open_floor(1, 0, 79, 20);
    making_level = true;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        free_monsters();
        seed_random(seed);
        int want_x = 0, want_y = 0;
        // Replays the draw. Drawn columns start at 2, so want_x = 0 can stand for nothing found
        // yet. Both numbers come from one declaration, whose parts run left to right, so x uses
        // the first random number and y the second.
        while (!want_x) {
            int x = 2 + rand_below(77), y = rand_below(21);
            if (x != hero.x || y != hero.y) want_x = x, want_y = y;
        }
        // Rewinds the stream, so spawn_monster sees the same numbers. This works only while it
        // draws the square before anything else random, hence the fixed kind.
        seed_random(seed);
        monster *m = spawn_monster(mk_newt, 0, 0, spawn::uncounted);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->x, want_x) << seed;
        EXPECT_EQ(m->y, want_y) << seed;
    }
    making_level = false;
}

TEST_F(MonsterCreation, FullLevelFailsCleanly) {
    clear_level_state();
    // Five columns by three rows make 15 squares. The hero stands on one and newts fill the other
    // 14.
    open_floor(10, 5, 14, 7);
    hero.x = 10;
    hero.y = 5;
    for (int x = 10; x <= 14; ++x)
        for (int y = 5; y <= 7; ++y)
            if (x != hero.x || y != hero.y) {
                ASSERT_NE(spawn_monster(mk_newt, x, y, spawn::uncounted), nullptr);
            }
    int before = monster_count();
    // The failed attempts must not use up births, so the count is compared as well as the list.
    uint8_t born_before = kind_vitals[mk_jackal].born;
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        seed_random(seed);
        // The calls cover each way of finding a square: random, random for a given kind, beside
        // the hero, and shifting away from a taken square.
        EXPECT_EQ(spawn_monster(-1, 0, 0, 0), nullptr);
        EXPECT_EQ(spawn_monster(mk_jackal, 0, 0, 0), nullptr);
        EXPECT_EQ(spawn_monster(mk_jackal, hero.x, hero.y, 0), nullptr);
        EXPECT_EQ(spawn_monster(mk_jackal, 12, 6, spawn::shift_if_taken), nullptr);
        EXPECT_FALSE(create_monsters_near_hero(3, -1));
    }
    EXPECT_EQ(monster_count(), before) << "nothing was placed";
    EXPECT_EQ(kind_vitals[mk_jackal].born, born_before) << "nothing was counted";

    // A level with no floor at all.
    free_monsters();
    clear_level_state();
    EXPECT_EQ(spawn_monster(-1, 0, 0, 0), nullptr);
    EXPECT_EQ(fmon, nullptr);
    // A row off the map and a kind number far past the table must be refused before they are used
    // as indexes.
    EXPECT_EQ(spawn_monster(mk_newt, 0, 30, 0), nullptr) << "off the map";
    EXPECT_EQ(spawn_monster(9999, 20, 10, 0), nullptr) << "no such kind";
}

TEST_F(MonsterCreation, CreatingNearTheHeroReportsWhatWasSeen) {
    setup_vision();
    // The newt is made, but the answer says whether the hero saw one appear, so it is false. The
    // unseen newt is then freed to keep the later count right.
    EXPECT_FALSE(create_monsters_near_hero(1, mk_newt)) << "made where the hero sees nothing";
    free_monsters();
    // Marks the hero's square and the eight around it as seen by hand. The sight rows are indexed
    // y first, the opposite of monster_grid.
    for (int x = hero.x - 1; x <= hero.x + 1; ++x)
        for (int y = hero.y - 1; y <= hero.y + 1; ++y) current_sight.rows[y][x] |= sight_in_sight | sight_could_see;
    EXPECT_TRUE(create_monsters_near_hero(3, mk_newt));
    setup_vision();
    // Eight neighbouring squares are enough for all three newts, so each must stand next to the
    // hero.
    EXPECT_EQ(monster_count(), 3);
    for (monster *m = fmon; m; m = m->next) {
        EXPECT_LE(std::abs(m->x - hero.x), 1);
        EXPECT_LE(std::abs(m->y - hero.y), 1);
    }
}

TEST_F(MonsterCreation, BagOfTricksSpendsACharge) {
    object *bag = make_object(kind_bag_of_tricks, false, false);
    ASSERT_NE(bag, nullptr);
    // For the bag, the enchantment field holds the charges. An empty bag gives a message, makes no
    // monster and returns 0.
    bag->enchantment = 0;
    EXPECT_EQ(use_bag_of_tricks(bag), 0);
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().find("Nothing happens."), std::string::npos);
    EXPECT_EQ(fmon, nullptr);

    bag->enchantment = 2;
    EXPECT_EQ(use_bag_of_tricks(bag), 1);
    EXPECT_EQ(bag->enchantment, 1);
    // At least one and not exactly one, because a random kind can bring a group with it.
    EXPECT_GE(monster_count(), 1);
    EXPECT_TRUE(kind_has(kind_bag_of_tricks, kf_name_known)) << "the bag is discovered";

    object *other = make_object(kind_statue, false, false);
    ASSERT_NE(other, nullptr);
    // Cleared so that the check below cannot be met by messages from the bag.
    shown.clear();
    EXPECT_EQ(use_bag_of_tricks(other), 0);
    EXPECT_FALSE(shown.empty()) << "reported as an internal error";
    dealloc_obj(other);
    dealloc_obj(bag);
}

// ---------------------------------------------------------------------------
// Mimics

TEST_F(MonsterCreation, MimicDisguiseSuitsItsSquare) {
    // A doorway in a wall running west to east, and one in a wall running north to south.
    level_cell(20, 3).terrain = terrain_hwall;
    // Only the wall beside the door tells its direction. With a horizontal wall to the west the
    // disguise is 16; with a vertical wall above it is 15.
    level_cell(21, 3).terrain = terrain_door;
    level_cell(30, 3).terrain = terrain_vwall;
    level_cell(30, 4).terrain = terrain_door;
    monster *m = spawn_monster(mk_small_mimic, 21, 3, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->disguise_type, disguise_map_feature);
    EXPECT_EQ(m->disguise, 16);
    monster *v = spawn_monster(mk_small_mimic, 30, 4, 0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->disguise_type, disguise_map_feature);
    EXPECT_EQ(v->disguise, 15);

    // A temple's floor.
    room_table[0] = room_info{};
    room_table[0].lx = 50;
    room_table[0].hx = 55;
    room_table[0].ly = 12;
    room_table[0].hy = 15;
    room_table[0].kind = room_temple;
    // No column can lie at or below -1, so the entry after the temple can contain no square.
    room_table[1].hx = -1;
    room_count = 1;
    monster *t = spawn_monster(mk_small_mimic, 52, 13, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->disguise_type, disguise_map_feature);
    EXPECT_EQ(t->disguise, 26);

    // Outside every room: a boulder.
    monster *b = spawn_monster(mk_small_mimic, 60, 18, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->disguise_type, disguise_object);
    EXPECT_EQ(b->disguise, kind_boulder);
}

// ---------------------------------------------------------------------------
// Splitting and growing

TEST_F(MonsterCreation, AGremlinDividesItsMaximumWithItsCopy) {
    monster *g = spawn_monster(mk_gremlin, 20, 10, spawn::no_inventory);
    ASSERT_NE(g, nullptr);
    // Current and maximum hit points are both halved: 14 becomes 7 and 7, and 20 becomes 10 and
    // 10. This differs from clone_monster, which leaves the maximum whole.
    g->hit_points = 14;
    g->max_hit_points = 20;
    monster *copy = divide_monster(g, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->max_hit_points, 10);
    EXPECT_EQ(g->max_hit_points, 10);
    EXPECT_EQ(copy->hit_points, 7);
    EXPECT_EQ(g->hit_points, 7);
    g->hit_points = 1;
    EXPECT_EQ(divide_monster(g, nullptr), nullptr) << "one hit point cannot be halved";
}

TEST_F(MonsterCreation, CloneSplitsTheHitPoints) {
    monster *m = spawn_monster(mk_brown_pudding, 20, 10, spawn::no_inventory);
    ASSERT_NE(m, nullptr);
    // An odd number shows who gets the remainder. Of 3, the copy takes 3 / 2 = 1 and the original
    // keeps 2, while both have a maximum of 12.
    m->hit_points = 3;
    m->max_hit_points = 12;
    // The pointer must be taken from the return value, since naming may give back another record
    // than the one passed in.
    m = set_monster_name(m, "Blob");
    monster *copy = clone_monster(m, 0, 0);
    // The position 0, 0 asks for a free square near the original. The copy gets a new id and the
    // name but no belongings.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(m->hit_points, 2);
    EXPECT_EQ(copy->hit_points, 1);
    EXPECT_EQ(copy->max_hit_points, 12);
    EXPECT_NE(copy->id, m->id);
    EXPECT_STREQ(monster_own_name(copy), "Blob");
    EXPECT_EQ(copy->minvent, nullptr);
    EXPECT_EQ(monster_grid[copy->x][copy->y], copy);
    EXPECT_LE(std::abs(copy->x - 20), 1);
    EXPECT_LE(std::abs(copy->y - 10), 1);

    m->hit_points = 1;
    EXPECT_EQ(clone_monster(m, 0, 0), nullptr) << "too weak to split";
    // Enough hit points again, so the two refusals below come from the bad square and the extinct
    // kind, not from weakness.
    m->hit_points = 10;
    EXPECT_EQ(clone_monster(m, 90, 5), nullptr) << "off the map";
    kind_vitals[mk_brown_pudding].flags |= vital_extinct;
    EXPECT_EQ(clone_monster(m, 0, 0), nullptr) << "an extinct kind";
}

TEST_F(MonsterCreation, GrowingUpChangesTheKind) {
    monster *pup = spawn_monster(mk_little_dog, 20, 10, spawn::no_inventory);
    ASSERT_NE(pup, nullptr);
    // One level below the dog. Without a victim the call acts as a potion and adds a level, and
    // reaching 4 turns the little dog into a dog.
    pup->level = 3;
    pup->max_hit_points = pup->hit_points = 20;
    EXPECT_EQ(grow_monster(pup, nullptr), kind_of(mk_dog)) << "a potion raises it to the dog's level";
    EXPECT_EQ(pup->kind, kind_of(mk_dog));
    EXPECT_EQ(pup->level, 4);
    EXPECT_GT(pup->max_hit_points, 20);

    // A kill below the hit-point cap only adds hit points.
    monster *victim = spawn_monster(mk_newt, 24, 10, spawn::no_inventory);
    ASSERT_NE(victim, nullptr);
    // Set low so that the gain stays under the hit-point cap of its level. The kill may then add
    // at most 2 points and must not raise the level.
    pup->max_hit_points = pup->hit_points = 5;
    EXPECT_EQ(grow_monster(pup, victim), kind_of(mk_dog));
    EXPECT_EQ(pup->level, 4);
    EXPECT_LE(pup->max_hit_points, 7);

    // Growing into a genocided kind is fatal.
    monster *other = spawn_monster(mk_little_dog, 26, 10, spawn::no_inventory);
    ASSERT_NE(other, nullptr);
    other->level = 3;
    other->max_hit_points = other->hit_points = 20;
    kind_vitals[mk_dog].flags |= vital_genocided;
    // Null means that the monster did not survive. The caller must check for it before using the
    // kind or the monster.
    EXPECT_EQ(grow_monster(other, nullptr), nullptr);
    EXPECT_LE(other->hit_points, 0);
    other->hit_points = 0;
    EXPECT_EQ(grow_monster(other, nullptr), nullptr) << "nothing for a dead monster";
}

}  // namespace
