// Monsters using items and spells: starting equipment, spellcasting with
// its choice, fumbles and effects, the defensive, offensive and
// miscellaneous item searches and their uses, and the stoning cure.

#include <algorithm>
#include <set>
#include <string>

#include "core/hero.h"
#include "core/roles.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/traps.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_items.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_turn.h"
#include "monsters/spellcasting.h"
#include "objects/inventory.h"
#include "objects/object_kinds.h"
#include "objects/worn_items.h"
#include "tests/core/movement_fixture.h"

namespace {

// Each test runs on a lit room with the hero at (10, 10), puts monsters down with stand or the
// creation code, gives them objects with hand, and then calls a search, a use or a spell directly.
// A search leaves its pick in the shared monster_choice, so it must run before the matching use.
// Seeds are set in loops so that random outcomes can be bounded or counted. Monsters are owned by
// the fmon chain alone, and free_made_monsters empties it at teardown and between rounds.
class MonsterItems : public MovementLevel {
protected:
    // The base set-up comes first because lay_level draws the room and places the hero on the
    // level it makes. The role is saved last, before a test body can overwrite it.
    void SetUp() override {
        MovementLevel::SetUp();
        lay_level();
        reset_kind_vitals();
        saved_role = hero_role;
    }
    // The monsters go before the base teardown, while the map and the fmon chain that
    // free_made_monsters walks are still there. The role is put back here, so a test may change it
    // and return early on a failed assertion.
    void TearDown() override {
        free_made_monsters();
        reset_kind_vitals();
        hero_role = saved_role;
        MovementLevel::TearDown();
    }
    // Monsters made by the creation code are on fmon only.
    void free_made_monsters() {
        // The head is unlinked before its record is freed, so the chain never points at freed
        // memory and the loop ends with fmon null.
        while (monster *m = fmon) {
            fmon = m->next;
            // The square is cleared only if the grid names this very monster there. Some tests
            // take a monster off the map and stand another on the same square, and that one must
            // not be lifted in its place.
            if (m->x && monster_grid[m->x][m->y] == m) remove_monster_at(m->x, m->y);
            // Extracting the object moves minvent on to the next one. Freeing it while still
            // linked would make the loop read freed memory.
            while (object *o = m->minvent) {
                obj_extract_self(o);
                free_object_tree(o);
            }
            free_monster_record(m);
        }
        // Anything still listed here could point at a record freed above, so the list is emptied
        // before the base teardown runs.
        monsters.clear();
    }
    // Shared by SetUp and fresh_level, each time after the base set-up. The tests' coordinates
    // count on the hero standing at (10, 10).
    void lay_level() {
        init_object_kinds();
        lit_room(3, 2, 75, 18);
        place_hero(10, 10);
    }
    // Rebuilds the level inside a test, so that a loop's next round starts with no monsters or
    // objects left over. Pointers to monsters and their objects from before the call are dead
    // afterwards. It does not itself restore hero_role or the kind vitals, as TearDown does.
    void fresh_level() {
        free_made_monsters();
        MovementLevel::TearDown();
        MovementLevel::SetUp();
        lay_level();
    }
    // A monster of the kind at x, y that the level frees.
    monster *stand(int kind, int x, int y) {
        monster *m = put_monster(kind, x, y);
        // put_monster lists the new monster in monsters as well. Taking that entry off again
        // leaves fmon as the only owner, so the record is not freed twice.
        monsters.pop_back();
        m->level = static_cast<uint8_t>(kind_of(kind)->level);
        // The monster starts out knowing where the hero is now. A test that moves the hero later,
        // or wants a wrong guess, must set these two fields itself.
        m->believed_x = static_cast<uint8_t>(hero.x);
        m->believed_y = static_cast<uint8_t>(hero.y);
        return m;
    }
    // The object goes to the front of the monster's chain, so objects handed over in the order A,
    // B are scanned as B, A. Charges are stored in the enchantment field, and the weight is worked
    // out anew before the object is added.
    object *hand(monster *m, int kind, int charges = 0) {
        object *o = make_object(kind, false, false);
        o->enchantment = static_cast<int8_t>(charges);
        o->weight = static_cast<uint32_t>(object_weight(o));
        add_to_minv(m, o);
        return o;
    }
    // The scroll of earth chosen (a confused reader always takes it) and
    // read clear-headed at the hero's believed square east of the reader:
    // the boulders on the reader's square and around it, -1 when it was not
    // chosen, -2 when the reader died.
    int read_earth(monster *m, object *scroll) {
        // The reader's square is kept before the scroll is read, so the count below needs nothing
        // from the monster afterwards.
        int mx = m->x, my = m->y;
        m->believed_x = static_cast<uint8_t>(mx + 1);
        m->believed_y = static_cast<uint8_t>(my);
        m->confused = true;
        // The search has to run first, since it is what fills monster_choice; the comparison is
        // skipped when it finds nothing.
        if (!find_offensive_item(m) || monster_choice.offensive_item != scroll) return -1;
        m->confused = false;
        // A result of 2 is taken as the scroll read and the reader still alive. Any other result
        // gives -2 and no count.
        if (use_offensive_item(m) != 2) return -2;
        int boulders = 0;
        // Adds one for each square holding a boulder, not one for each boulder, so the result is 0
        // to 9: 8 is the ring without the reader's square, 9 would include it.
        for (int x = mx - 1; x <= mx + 1; ++x)
            for (int y = my - 1; y <= my + 1; ++y) boulders += object_of_kind_at(kind_boulder, x, y) != nullptr;
        return boulders;
    }
    // Sums quantities, so a stack of three counts as 3 and an empty inventory as 0.
    static int count_kind(const monster *m, int kind) {
        int n = 0;
        for (const object *o = m->minvent; o; o = o->next)
            if (o->kind == kind) n += o->quantity;
        return n;
    }
    // A full copy of the hero's role, not a pointer, so overwriting hero_role leaves it intact.
    role_info saved_role;
};

// The last two fields are zero here and in the missile attack further down, where a level-12
// caster still does 7 to 42 points: the number of dice then comes from the caster's level.
const attack_spec mage_attack = {attack_magic, damage_mage_spell, 0, 0};
const attack_spec cleric_attack = {attack_magic, damage_cleric_spell, 0, 0};

// ---------------------------------------------------------------------------
// Starting equipment

TEST_F(MonsterItems, OnTheTributeLevelOnlyTheSpecialItemsAreGiven) {
    // Naming the hero's own level as this landmark makes the current level count as the tribute
    // level.
    dungeon_landmarks.rogue = hero.level;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        // These go through spawn_monster rather than stand, because the equipment under test is
        // handed out by the creation code.
        monster *soldier = spawn_monster(mk_soldier, 20, 5, 0);
        monster *lich = spawn_monster(mk_arch_lich, 22, 5, 0);
        monster *pest = spawn_monster(mk_pestilence, 24, 5, 0);
        ASSERT_TRUE(soldier && lich && pest);
        EXPECT_EQ(soldier->minvent, nullptr);
        EXPECT_EQ(lich->minvent, nullptr);
        EXPECT_EQ(count_kind(pest, kind_potion_sickness), 1) << "the special item is still given";
        EXPECT_EQ(pest->minvent->next, nullptr);
        fresh_level();
        // Set again after the rebuild, so the next seed's monsters are also made on the tribute
        // level.
        dungeon_landmarks.rogue = hero.level;
    }
}

TEST_F(MonsterItems, OrcishArrowsComeInStacksOfThreeToFourteenPoisoned) {
    monster *m = stand(mk_hill_orc, 20, 5);
    std::set<int> sizes;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        seed_random(seed);
        // The argument 12 gives twelve possible stack sizes, 3 to 14. The set keeps them sorted,
        // so its two ends are the smallest and largest stack seen, and both extremes must turn up
        // within the 200 seeds.
        give_missiles(m, kind_orcish_arrow, 12);
        object *o = m->minvent;
        ASSERT_NE(o, nullptr);
        // For an arrow the trapped flag serves as the mark of poison.
        EXPECT_TRUE(o->trapped) << "poisoned";
        EXPECT_EQ(o->weight, static_cast<uint32_t>(object_weight(o)));
        sizes.insert(o->quantity);
        // Each stack is removed before the next is given, so minvent is always the fresh one and
        // no two stacks can merge and spoil the sizes.
        obj_extract_self(o);
        free_object_tree(o);
    }
    EXPECT_EQ(*sizes.begin(), 3);
    EXPECT_EQ(*sizes.rbegin(), 14);
    give_missiles(m, kind_arrow, 12);
    EXPECT_FALSE(m->minvent->trapped) << "only orcish arrows";
}

TEST_F(MonsterItems, APrincesWeaponIsAtLeastPlusOneAndItsArmourAtLeastZero) {
    monster *m = stand(mk_demogorgon, 20, 5);
    ASSERT_TRUE(kind_has2(m->kind, mf2::prince));
    // The items of all 60 seeds pile up on one monster and are checked together afterwards; only a
    // long sword and plate mail are given, so what is not a weapon is armour.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        seed_random(seed);
        give_item(m, kind_long_sword);
        give_item(m, kind_plate_mail);
    }
    for (const object *o = m->minvent; o; o = o->next) {
        if (o->object_class == weapon_class) EXPECT_GE(o->enchantment, 1);
        else EXPECT_GE(o->enchantment, 0);
    }
}

TEST_F(MonsterItems, AWatchmanGetsNoRationsNorBugleButATinWhistleTwoTimesInThree) {
    int whistles = 0, soldiers_bugles = 0;
    const int rounds = 600;
    for (uint32_t seed = 1; seed <= rounds; ++seed) {
        seed_random(seed);
        monster *watchman = stand(mk_watchman, 20, 5);
        give_starting_items(watchman);
        EXPECT_EQ(count_kind(watchman, kind_k_ration) + count_kind(watchman, kind_c_ration), 0);
        EXPECT_EQ(count_kind(watchman, kind_bugle), 0);
        whistles += count_kind(watchman, kind_tin_whistle);
        // The sergeant is the control: it goes through the same give_starting_items, so a bugle
        // turning up here shows that the watchman's zero is a rule and not just a bugle that is
        // never given.
        monster *sergeant = stand(mk_sergeant, 22, 5);
        give_starting_items(sergeant);
        soldiers_bugles += count_kind(sergeant, kind_bugle);
        fresh_level();
    }
    // With 600 rounds this expects 400 whistles, give or take 50.
    EXPECT_NEAR(whistles, rounds * 2 / 3, rounds / 12);
    EXPECT_GT(soldiers_bugles, 0) << "others of the watch's kin may carry one";
}

TEST_F(MonsterItems, AMercenarysArmourStaysWithinItsBudgetOfTen) {
    // A captain starts 3 below: plate mail brings it to 4 at +0, and no
    // piece is bought once the budget reaches 10.
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        seed_random(seed);
        monster *captain = stand(mk_captain, 20, 5);
        give_starting_items(captain);
        // Among armour kinds a skill of 0 marks body armour, so shields, helmets and the like are
        // not counted. Exactly one is expected: neither none nor a second piece.
        int body = 0;
        for (const object *o = captain->minvent; o; o = o->next)
            if (o->object_class == armor_class && object_kinds[o->kind].skill == 0) ++body;
        EXPECT_EQ(body, 1) << "one body armour";
        fresh_level();
    }
}

TEST_F(MonsterItems, ASoldierRarelyGetsMagicButItsGoldAsAnyGoldLoverDoes) {
    // The random escape and strengthening items come to 1 soldier in 13 at
    // most; the gold of a gold-lover is drawn for every soldier.
    const int rounds = 1300;
    int magic = 0, gold = 0;
    for (uint32_t seed = 1; seed <= rounds; ++seed) {
        seed_random(seed);
        monster *soldier = stand(mk_soldier, 20, 5);
        give_starting_items(soldier);
        // Counts objects, not soldiers, so one soldier with two such items adds 2. Armour and food
        // are left out as ordinary issue.
        for (const object *o = soldier->minvent; o; o = o->next)
            if (o->object_class != armor_class && o->object_class != food_class) ++magic;
        gold += soldier->gold > 0;
        fresh_level();
    }
    // The bound is 1300 / 26 = 50 objects; a sixth of the soldiers would be about 216.
    EXPECT_LT(magic, rounds / 26) << "without the 12 in 13 a sixth of them would carry some";
    // Counts soldiers with any gold at all: 1300 / 5 = 260 are expected, give or take 65.
    EXPECT_NEAR(gold, rounds / 5, rounds / 20);
}

TEST_F(MonsterItems, APriestHerosNemesisIsDressedAsAPriestWhateverItsClass) {
    hero_role = role_table[role_priest];
    monster *nemesis = stand(mk_nalzok, 20, 5);
    // The nemesis must not be of the human class, or its dress could be put down to its class
    // rather than to the hero's role.
    ASSERT_NE(nemesis->kind->mclass, mclass_human);
    give_starting_items(nemesis);
    // The three cloaks are alternatives, so their sum must be exactly 1 whichever one was drawn.
    EXPECT_EQ(count_kind(nemesis, kind_robe) + count_kind(nemesis, kind_cloak_of_protection) +
                  count_kind(nemesis, kind_cloak_of_magic_resistance),
              1);
    EXPECT_EQ(count_kind(nemesis, kind_small_shield), 1);
    EXPECT_GE(nemesis->gold, 20);
    EXPECT_LE(nemesis->gold, 29);
    // The same kind of monster is made again under another role, so the role is the only thing
    // that can explain the missing shield.
    hero_role = role_table[role_valkyrie];
    monster *other = stand(mk_nalzok, 22, 5);
    give_starting_items(other);
    EXPECT_EQ(count_kind(other, kind_small_shield), 0) << "only for a priest hero";
}

// ---------------------------------------------------------------------------
// Spellcasting

TEST_F(MonsterItems, SpellChoiceTablesMapTheDrawsAsListed) {
    // Each row gives a draw and the spell it stands for in both tables. The low draws cover single
    // spells and the higher ones ranges, such as 10 to 12 for the mage's curse. Past its last
    // entry each table falls back to its first spell: the cleric's from 14 on, the mage's at 23.
    struct {
        int r, mage, cleric;
    } rows[] = {
        {0, mage_psi_bolt, cleric_open_wounds}, {1, mage_cure_self, cleric_cure_self},
        {2, mage_haste_self, cleric_confuse},   {3, mage_stun, cleric_confuse},
        {4, mage_disappear, cleric_paralyse},   {5, mage_disappear, cleric_paralyse},
        {7, mage_weaken, cleric_blind},         {8, mage_destroy_armor, cleric_summon_insects},
        {9, mage_destroy_armor, cleric_curse_items}, {10, mage_curse_items, cleric_curse_items},
        {11, mage_curse_items, cleric_lightning}, {12, mage_curse_items, cleric_fire_pillar},
        {13, mage_aggravate, cleric_geyser},    {14, mage_aggravate, cleric_open_wounds},
        {17, mage_summon_nasties, cleric_open_wounds}, {19, mage_clone_villain, cleric_open_wounds},
        {22, mage_touch_of_death, cleric_open_wounds}, {23, mage_psi_bolt, cleric_open_wounds},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(choose_mage_spell(row.r), row.mage) << row.r;
        EXPECT_EQ(choose_cleric_spell(row.r), row.cleric) << row.r;
    }
}

TEST_F(MonsterItems, ALevelOneCasterAlwaysDrawsItsFirstSpellAndALevelZeroOneCurses) {
    // Level 1 draws r = 0 every time: psi bolt or open wounds, both aimed,
    // so a caster that is not attacking never casts, and one that attacks
    // takes its rest and then fumbles (the fumble roll is below 10).
    for (int kind : {mk_kobold_shaman, mk_priest}) {
        const attack_spec *attack = kind == mk_priest ? &cleric_attack : &mage_attack;
        monster *m = stand(kind, 11, 10);
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            seed_random(seed);
            m->level = 1;
            // A caster still resting from an earlier round would not cast, so the timer is cleared
            // before each seed.
            m->ability_timer = 0;
            m->hit_points = 1;  // cure self would be of use, were it drawn
            // Cleared each round, so the check for silence covers this call alone. The message
            // checked after the loop therefore comes from the last seed.
            movement_lines().clear();
            EXPECT_EQ(monster_casts_spell(m, attack, false, false), 0);
            EXPECT_EQ(m->ability_timer, 0) << "nothing undirected was drawn";
            EXPECT_TRUE(movement_lines().empty()) << all_lines();
            hero.hp = hero.hp_max = 500;
            EXPECT_EQ(monster_casts_spell(m, attack, true, true), 0);
            // The rest is 10 - 1 = 9 and is taken although the spell then fumbles and does no
            // harm.
            EXPECT_EQ(m->ability_timer, 9);
            EXPECT_EQ(hero.hp, 500);
        }
        EXPECT_TRUE(said(std::string("The air crackles around ") + monster_the_name(m) + ".")) << all_lines();
        // Level 0: never a spell, only the curse.
        m->level = 0;
        m->ability_timer = 0;
        movement_lines().clear();
        EXPECT_EQ(monster_casts_spell(m, attack, true, true), 0);
        // A level-0 caster turns to cursing before any rest is set, so the timer stays at 0.
        EXPECT_EQ(m->ability_timer, 0);
        EXPECT_TRUE(said(std::string(monster_the_name_cap(m)) + " points at you, then curses.")) << all_lines();
        fresh_level();
    }
}

TEST_F(MonsterItems, AHighLevelCasterHurtsTheHeroWithItsSpells) {
    monster *m = stand(mk_kobold_shaman, 11, 10);
    int casts = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        m->level = 6;
        m->ability_timer = 0;
        // At full hit points a cure would be of no use to the caster.
        m->hit_points = m->max_hit_points = 10;
        hero.hp = hero.hp_max = 500;
        casts += monster_casts_spell(m, &mage_attack, true, true);
    }
    // One fumble in three leaves about 27 of the 40 rounds, so a bound of 10 has plenty of slack.
    EXPECT_GT(casts, 10) << "a level-6 caster fumbles one time in three";
    EXPECT_TRUE(said("The kobold shaman casts a spell at you!")) << all_lines();
}

TEST_F(MonsterItems, AfterACastTheTimerIsTenLessTheLevelButAtLeastTwo) {
    struct {
        // Level 3 rests 10 - 3 = 7 and level 8 rests 2. Level 9 would come to 1 and level 15 to
        // -5, and both are raised to 2.
        int level, timer;
    } rows[] = {{3, 7}, {7, 3}, {8, 2}, {9, 2}, {15, 2}};
    for (const auto &row : rows) {
        monster *m = stand(mk_kobold_shaman, 11, 10);
        for (uint32_t seed = 1; seed < 200; ++seed) {
            seed_random(seed);
            m->level = static_cast<uint8_t>(row.level);
            m->ability_timer = 0;
            m->hit_points = m->max_hit_points = 10;
            monster_casts_spell(m, &mage_attack, true, true);
            // Not every seed ends with a timer set, so seeds are tried until one does. If none
            // did, the timer would still be 0 and the comparison below would fail.
            if (m->ability_timer) break;
        }
        EXPECT_EQ(m->ability_timer, row.timer) << row.level;
        fresh_level();
    }
}

TEST_F(MonsterItems, AConfusedLevelTenCasterAlwaysFumbles) {
    monster *m = stand(mk_kobold_shaman, 11, 10);
    m->level = 10;
    m->confused = true;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        // Only the timer and the hero's hit points are renewed; the confusion set before the loop
        // has to last through all 40 rounds.
        m->ability_timer = 0;
        hero.hp = hero.hp_max = 500;
        EXPECT_EQ(monster_casts_spell(m, &mage_attack, true, true), 0);
        EXPECT_EQ(hero.hp, 500);
    }
    EXPECT_TRUE(said("The air crackles around the kobold shaman.")) << all_lines();
}

TEST_F(MonsterItems, SummonInsectsAtLevelTwelveMakesFourToSeven) {
    std::set<int> counts;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        monster *m = stand(mk_orc_shaman, 11, 10);
        m->level = 12;
        // Calls the effect directly, past the draw, the fumble roll and the timer, so each seed is
        // sure to summon.
        cast_cleric_spell_effect(m, 0, cleric_summon_insects);
        int made = 0;
        // The level was fresh, so whatever is on fmon besides the caster was summoned by this one
        // spell.
        for (monster *other = fmon; other; other = other->next)
            if (other != m) {
                ++made;
                EXPECT_FALSE(other->peaceful);
                EXPECT_FALSE(other->asleep);
                EXPECT_EQ(other->kind->mclass, mclass_ant);
            }
        counts.insert(made);
        fresh_level();
    }
    EXPECT_EQ(*counts.begin(), 4);
    EXPECT_EQ(*counts.rbegin(), 7);
}

// An invisible hero whom the caster's kind cannot see and guesses wrong at
// hears of the summons around a spot near him, whether or not he sees
// invisible himself.
TEST_F(MonsterItems, SummonsAtAWrongGuessOfAnInvisibleHeroAreAroundASpotNearHim) {
    for (bool sees_invisible : {false, true}) {
        // The same seed serves both rounds, so they differ only in whether the hero sees
        // invisible.
        seed_random(5);
        hero.properties[prop_invisible].intrinsic = from_outside;
        hero.properties[prop_see_invisible].intrinsic = sees_invisible ? from_outside : 0;
        monster *m = stand(mk_orc_shaman, 11, 10);
        m->level = 12;
        // The caster believes the hero is at (14, 10) while he stands at (10, 10): a wrong guess,
        // but not far off.
        m->believed_x = static_cast<uint8_t>(hero.x + 4);
        m->believed_y = static_cast<uint8_t>(hero.y);
        cast_cleric_spell_effect(m, 0, cleric_summon_insects);
        EXPECT_TRUE(said("The orc shaman summons insects around a spot near you!")) << sees_invisible << all_lines();
        hero.properties[prop_invisible].intrinsic = hero.properties[prop_see_invisible].intrinsic = 0;
        fresh_level();
    }
}

TEST_F(MonsterItems, AGeyserIsHalvedByHalfPhysicalDamageNotHalfSpellDamage) {
    monster *m = stand(mk_orc_shaman, 11, 10);
    // Grants only the named property and clears the other, then casts from the same seed. The dice
    // therefore fall alike in every call and the results can be compared exactly. With prop_none
    // neither property is on.
    auto geyser = [&](int property) {
        hero.properties[prop_half_spell_damage].extrinsic = property == prop_half_spell_damage ? worn_bit_amulet : 0;
        hero.properties[prop_half_physical_damage].extrinsic =
            property == prop_half_physical_damage ? worn_bit_amulet : 0;
        seed_random(11);
        hero.hp = hero.hp_max = 500;
        // The damage passed in is only 1, yet at least 8 is expected: the geyser rolls its own 8
        // to 48, the range of 8d6.
        cast_cleric_spell_effect(m, 1, cleric_geyser);
        return 500 - hero.hp;
    };
    int plain = geyser(prop_none);
    EXPECT_GE(plain, 8);
    EXPECT_LE(plain, 48);
    EXPECT_EQ(geyser(prop_half_spell_damage), plain);
    // The halving rounds up: 21 points become 11, and 20 become 10.
    EXPECT_EQ(geyser(prop_half_physical_damage), (plain + 1) / 2);
    EXPECT_TRUE(said("A sudden geyser slams into you from nowhere!"));
}

// The shower of missiles rolls its damage again after the halving for half
// spell damage, so the halving does not hold: a level-12 caster's 7d6 goes
// above the 21 a halved roll could reach. Magic resistance turns it away.
TEST_F(MonsterItems, AMagicMissileBlastRollsAgainPastHalfSpellDamage) {
    const attack_spec missiles = {attack_magic, damage_magic_missile, 0, 0};
    monster *m = stand(mk_kobold_shaman, 11, 10);
    hero.properties[prop_half_spell_damage].extrinsic = worn_bit_amulet;
    int most = 0, hits = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        seed_random(seed);
        m->level = 12;
        m->ability_timer = 0;
        hero.hp = hero.hp_max = 500;
        monster_casts_spell(m, &missiles, true, true);
        int damage = 500 - hero.hp;
        // A round without damage is taken as one where no missiles struck, and is left out so that
        // the lower bound of 7 applies to hits only.
        if (!damage) continue;
        ++hits;
        EXPECT_GE(damage, 7);
        EXPECT_LE(damage, 42);
        most = std::max(most, damage);
    }
    // One fumble in six leaves about 50 hits in 60 rounds.
    EXPECT_GT(hits, 30) << "a level-12 caster fumbles one time in six";
    EXPECT_GT(most, 21) << "not halved";
    EXPECT_TRUE(said("You are hit by a shower of missiles!")) << all_lines();

    // Half spell damage stays on beside it, so a loss of exactly 0 here can only come from the
    // magic resistance.
    hero.properties[prop_magic_resistance].extrinsic = worn_bit_cloak;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        seed_random(seed);
        m->ability_timer = 0;
        hero.hp = 500;
        monster_casts_spell(m, &missiles, true, true);
        EXPECT_EQ(hero.hp, 500);
    }
    EXPECT_TRUE(said("The missiles bounce off!")) << all_lines();
    hero.properties[prop_magic_resistance].extrinsic = 0;
    hero.properties[prop_half_spell_damage].extrinsic = 0;
}

// ---------------------------------------------------------------------------
// Defensive items

TEST_F(MonsterItems, HurtEnoughToEscapeDependsOnTheHerosLevel) {
    hero.experience_level = 5;
    monster *m = stand(mk_hill_orc, 11, 10);
    hand(m, kind_potion_healing);
    m->max_hit_points = 40;
    m->hit_points = 10;
    EXPECT_FALSE(find_defensive_item(m)) << "10 x 5 is not below 40";
    // 9 x 5 = 45 is not below 40 either, so it is the separate rule for fewer than 10 hit points
    // that lets this one through.
    m->hit_points = 9;
    EXPECT_TRUE(find_defensive_item(m)) << "under 10 counts as hurt";
    EXPECT_EQ(monster_choice.defensive_item, m->minvent);
}

TEST_F(MonsterItems, AHostileMonsterNeverTakesTheUpStairsOfTheFirstLevel) {
    up_stairs.x = 12;
    up_stairs.y = 10;
    set(12, 10, terrain_stairs);
    down_stairs.x = 12;
    down_stairs.y = 12;
    set(12, 12, terrain_stairs);
    // The refusal of the up stairs is tied to this being the first level, so the test makes sure
    // of it first.
    ASSERT_EQ(ledger_number(hero.level), 1);
    struct {
        int kind, x, y;
        bool escapes;
        const char *what;
    } rows[] = {
        {mk_hill_orc, 12, 10, false, "the up stairs of the first level"},
        {mk_floating_eye, 12, 12, false, "a floater on the down stairs"},
        {mk_hill_orc, 12, 12, true, "another kind takes the down stairs"},
    };
    for (const auto &row : rows) {
        monster *m = stand(row.kind, row.x, row.y);
        m->max_hit_points = 40;
        // At 2 of 40 hit points the monster is well within the hurt range, and it carries nothing.
        // The answer then rests on the stairs alone.
        m->hit_points = 2;
        EXPECT_EQ(find_defensive_item(m), row.escapes) << row.what;
        // Clears the square, since the next row may stand its monster on the same one.
        remove_monster_at(row.x, row.y);
    }
}

// The branch stairs are a way out for a floater going down and for a kind
// that cannot move; the monster holding the hero keeps its hold instead.
TEST_F(MonsterItems, TheBranchStairsAreAnEscapeForAnyMonsterButTheHerosHolder) {
    branch_stairs.x = 12;
    branch_stairs.y = 12;
    // A branch leading down: the floater that is refused the ordinary down stairs in the test
    // above can still leave by this one.
    branch_stairs.up = false;
    set(12, 12, terrain_stairs);
    struct {
        int kind;
        bool holds_hero, escapes;
        const char *what;
    } rows[] = {
        {mk_floating_eye, false, true, "a floater going down"},
        {mk_hill_orc, false, true, "an orc"},
        {mk_hill_orc, true, false, "the orc holding the hero"},
    };
    for (const auto &row : rows) {
        monster *m = stand(row.kind, 12, 12);
        m->max_hit_points = 40;
        m->hit_points = 2;
        if (row.holds_hero) hero.holder = m;
        EXPECT_EQ(find_defensive_item(m), row.escapes) << row.what;
        // Cleared before the monster leaves the map, so the hold does not carry over into the next
        // row.
        hero.holder = nullptr;
        remove_monster_at(12, 12);
    }
}

// A trap beside a hurt monster is its way out only off the hero's row and
// column: one in the hero's row is passed over though it is not the hero's
// square, and the same trap a row lower is taken.
TEST_F(MonsterItems, AnEscapeTrapInTheHerosRowOrColumnIsNeverTaken) {
    // All three trap squares touch the monster at (11, 11), so distance cannot decide between
    // them; only sharing the hero's row or column does.
    struct {
        int trap_x, trap_y;
        bool taken;
        const char *what;
    } rows[] = {
        {12, 10, false, "in the hero's row"},
        {10, 12, false, "in the hero's column"},
        {12, 12, true, "off both"},
    };
    // The hero stands at (10, 10), the monster diagonally next to it.
    for (const auto &row : rows) {
        monster *m = stand(mk_hill_orc, 11, 11);
        m->max_hit_points = 40;
        m->hit_points = 2;
        level_trap *t = create_trap_at(row.trap_x, row.trap_y, trap_teleport);
        ASSERT_NE(t, nullptr) << row.what;
        EXPECT_EQ(find_defensive_item(m), row.taken) << row.what;
        remove_trap(t);
        fresh_level();
    }
}

TEST_F(MonsterItems, AWandOfDiggingFirstKeepsTheScanDigging) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        monster *m = stand(mk_hill_orc, 13, 10);
        m->max_hit_points = 40;
        m->hit_points = 2;
        // The potion is handed over first so that the wand heads the chain. The scan meets the
        // wand first and must not let the potion behind it take its place.
        hand(m, kind_potion_healing);
        object *wand = hand(m, kind_wand_digging, 3);
        ASSERT_EQ(m->minvent, wand);
        ASSERT_TRUE(find_defensive_item(m));
        EXPECT_EQ(monster_choice.defensive_item, wand) << seed;
        fresh_level();
    }
}

TEST_F(MonsterItems, ACursedWandOfThreeChargesExplodesForFiveDice) {
    std::set<int> damages;
    // Seeds run until three different damages have been seen or 3000 are spent. At one explosion
    // in a hundred that allows for about 30, though the test only requires one.
    for (uint32_t seed = 1; seed <= 3000 && damages.size() < 3; ++seed) {
        seed_random(seed);
        monster *m = stand(mk_hill_orc, 30, 5);
        m->hit_points = m->max_hit_points = 100;
        object *wand = hand(m, kind_wand_striking, 3);
        wand->cursed = true;
        int r = item_mishap_check(m, wand);
        // An empty inventory is the sign that the wand blew up. With 100 hit points the monster
        // outlives the most that 5d6 can do, 30, so the check must return 0.
        if (m->minvent == nullptr) {
            EXPECT_EQ(r, 0);
            int damage = 100 - m->hit_points;
            EXPECT_GE(damage, 5);
            EXPECT_LE(damage, 30);
            damages.insert(damage);
        }
        fresh_level();
    }
    EXPECT_FALSE(damages.empty()) << "one time in a hundred";
}

// ---------------------------------------------------------------------------
// Offensive items

TEST_F(MonsterItems, TheOffensiveScanPrefersEarlierRowsAndLaterWandsOfDeath) {
    // Fire beats striking whichever comes first in the chain. Between two equal wands the first is
    // kept, except that a later wand of death replaces an earlier one.
    struct {
        int first, second, chosen_index;  // 0 the first in the chain, 1 the second
        const char *what;
    } rows[] = {
        {kind_wand_striking, kind_wand_fire, 1, "striking then fire: fire"},
        {kind_wand_fire, kind_wand_striking, 0, "fire then striking: fire"},
        {kind_wand_death, kind_wand_death, 1, "two of death: the later"},
        {kind_wand_fire, kind_wand_fire, 0, "two of fire: the first"},
    };
    for (const auto &row : rows) {
        monster *m = stand(mk_hill_orc, 15, 10);
        object *second = hand(m, row.second, 4);
        object *first = hand(m, row.first, 4);  // the newest is first in the chain
        ASSERT_EQ(m->minvent, first);
        ASSERT_TRUE(find_offensive_item(m)) << row.what;
        EXPECT_EQ(monster_choice.offensive_item, row.chosen_index ? second : first) << row.what;
        fresh_level();
    }
}

TEST_F(MonsterItems, AReflectingHeroIsSparedRayWandsHalfTheTime) {
    hero.properties[prop_reflection].extrinsic = worn_bit_shield;
    monster *m = stand(mk_hill_orc, 15, 10);
    hand(m, kind_wand_fire, 4);
    int chosen = 0;
    // Nothing is used up by a search, so the same monster can be asked 400 times; about half, 200
    // give or take 40, should pick the wand.
    for (int i = 0; i < 400; ++i) chosen += find_offensive_item(m);
    EXPECT_NEAR(chosen, 200, 40) << "each search decides anew";
    hero.properties[prop_reflection].extrinsic = 0;
    EXPECT_TRUE(find_offensive_item(m));
}

TEST_F(MonsterItems, ABlessedScrollOfEarthDropsBouldersAroundTheReaderNotOnIt) {
    monster *m = stand(mk_hill_orc, 30, 10);
    object *scroll = hand(m, kind_scroll_earth);
    scroll->blessed = true;
    // Nine squares less the reader's own make 8.
    EXPECT_EQ(read_earth(m, scroll), 8);
    EXPECT_EQ(object_of_kind_at(kind_boulder, 30, 10), nullptr) << "none on the reader";
    EXPECT_EQ(m->minvent, nullptr) << "the scroll is used up";
}

TEST_F(MonsterItems, AConfusedReaderOfEarthDropsRocks) {
    monster *m = stand(mk_hill_orc, 30, 10);
    object *scroll = hand(m, kind_scroll_earth);
    m->believed_x = 31;
    m->believed_y = 10;
    // read_earth is not used here because it clears the confusion before the reading, and it is
    // the confused reading that brings rocks instead of boulders.
    m->confused = true;
    ASSERT_TRUE(find_offensive_item(m));
    ASSERT_EQ(monster_choice.offensive_item, scroll);
    use_offensive_item(m);
    int rocks = 0;
    for (int x = 29; x <= 31; ++x)
        for (int y = 9; y <= 11; ++y)
            if (object *o = object_of_kind_at(kind_rock, x, y)) {
                EXPECT_GE(o->quantity, 2);
                EXPECT_LE(o->quantity, 6 * 2);  // a square's own rocks may merge with a monster's share
                ++rocks;
            }
    EXPECT_EQ(rocks, 9) << "uncursed: its own square too";
    EXPECT_EQ(object_of_kind_at(kind_boulder, 30, 10), nullptr);
}

// A cursed scroll of earth brings down one boulder, on the reader's own
// head, and none on a hero beside it.
TEST_F(MonsterItems, ACursedScrollOfEarthDropsOneBoulderOnTheReaderOnly) {
    monster *m = stand(mk_hill_orc, 30, 10);
    // Enough hit points to outlive the boulder; had the reader died, read_earth would return -2
    // instead of a count.
    m->hit_points = m->max_hit_points = 200;
    object *scroll = hand(m, kind_scroll_earth);
    scroll->cursed = true;
    // The hero really stands on the square that read_earth makes the monster believe in, so his
    // untouched hit points show that the boulder spared him.
    place_hero(31, 10);
    hero.hp = hero.hp_max = 100;
    EXPECT_EQ(read_earth(m, scroll), 1);
    EXPECT_NE(object_of_kind_at(kind_boulder, 30, 10), nullptr) << "on the reader";
    EXPECT_EQ(hero.hp, 100) << "the hero beside it is spared";
    EXPECT_LT(m->hit_points, 200);
}

// ---------------------------------------------------------------------------
// Miscellaneous items

TEST_F(MonsterItems, AMiscItemIsSoughtAtSquaredDistanceThirtySixNotThirtySeven) {
    monster *m = stand(mk_hill_orc, 16, 10);
    hand(m, kind_potion_gain_level);
    EXPECT_TRUE(find_misc_item(m)) << "6 squares in a line";
    m->believed_x = 16;
    m->believed_y = 16;
    // The believed square is now 6 over and 1 down, 36 + 1 = 37. The hero himself is still 6
    // squares away in a line, so it is the monster's belief that is measured and not his true
    // place.
    m->believed_x = static_cast<uint8_t>(m->x + 6);
    m->believed_y = static_cast<uint8_t>(m->y + 1);
    EXPECT_FALSE(find_misc_item(m)) << "36 + 1";
}

TEST_F(MonsterItems, OfTwoPotionsOfGainLevelTheLaterIsDrunk) {
    monster *m = stand(mk_hill_orc, 12, 10);
    // Handed over first, so it ends up behind the other potion: later means later in the chain.
    object *later = hand(m, kind_potion_gain_level);
    later->blessed = true;  // two stacks, not one
    object *earlier = hand(m, kind_potion_gain_level);
    ASSERT_EQ(m->minvent, earlier);
    ASSERT_TRUE(find_misc_item(m));
    EXPECT_EQ(monster_choice.misc_item, later);
}

TEST_F(MonsterItems, TheBullwhipFailsOnAnIronBallAndSlipsFromAWeldedWeapon) {
    monster *m = stand(mk_hill_orc, 11, 10);
    object *whip = hand(m, kind_bullwhip);
    // The whip is wielded by hand: the monster's pointer and the worn bits on both whip and
    // monster are set together so that they agree.
    m->wielded = whip;
    whip->worn_mask |= worn_weapon_bit;
    m->worn_mask |= worn_weapon_bit;
    object *ball = carry(kind_heavy_iron_ball);
    Setworn(ball, worn_bit_weapon);
    int tries = 0;
    // The whip has several random outcomes, so it is tried until the wanted message appears. The
    // search runs anew before each use to renew the choice, and reaching 200 tries means the
    // message never came.
    for (; tries < 200 && !said("The bullwhip fails to wrap around the heavy iron ball."); ++tries) {
        ASSERT_TRUE(find_misc_item(m));
        use_misc_item(m);
    }
    EXPECT_LT(tries, 200) << all_lines();
    EXPECT_EQ(worn_weapon, ball);
    Setworn(nullptr, worn_bit_weapon);

    object *sword = carry(kind_long_sword);
    // The curse is what welds the sword to the hero's hand once it is wielded.
    sword->cursed = true;
    Setworn(sword, worn_bit_weapon);
    movement_lines().clear();
    for (tries = 0; tries < 200 && !said("The whip slips free."); ++tries) {
        ASSERT_TRUE(find_misc_item(m));
        use_misc_item(m);
    }
    EXPECT_LT(tries, 200) << all_lines();
    EXPECT_EQ(worn_weapon, sword) << "a welded weapon stays";
    // Diagonal to the hero: no whip.
    remove_monster_at(11, 10);
    put_monster_at(m, 11, 11);
    EXPECT_FALSE(find_misc_item(m));
}

// ---------------------------------------------------------------------------
// The stoning cure

TEST_F(MonsterItems, AStoningMonsterDrinksAcidBeforeEatingALizard) {
    monster *m = stand(mk_hill_orc, 11, 10);
    m->hit_points = m->max_hit_points = 100;
    object *lizard = make_object(kind_corpse, false, false);
    lizard->corpse_kind = mk_lizard;
    add_to_minv(m, lizard);
    // Handed over after the lizard, so the acid comes first in the chain.
    hand(m, kind_potion_acid);
    ASSERT_NE(m->minvent, lizard);
    EXPECT_TRUE(monster_cures_stoning(m, false));
    // Acid costs hit points, so the loss, with the lizard left over, shows which cure was used.
    // Starting from 100 keeps the monster alive through it.
    EXPECT_LT(m->hit_points, 100) << "stomach acid";
    EXPECT_EQ(m->minvent, lizard);
    EXPECT_TRUE(said("The hill orc seems limber!")) << all_lines();
    // The lizard is still there to be eaten, so only the sleep can account for the refusal.
    m->asleep = true;
    EXPECT_FALSE(monster_cures_stoning(m, false)) << "not while asleep";
}

}  // namespace
