// Fire, cold and lightning on carried things: what each element reaches,
// the owner words and the hero's damage, what a monster loses and the count
// it returns; the monster's magic-resistance roll and the object's.

#include <map>
#include <string>

#include "combat/combat.h"
#include "magic/item_destruction.h"
#include "magic/magic.h"
#include "monsters/monster_turn.h"
#include "tests/core/movement_fixture.h"

namespace {

// The tests run the destruction many times or on large stacks, because each item goes by chance.
// They then compare quantities, hit points and spoken lines before and after.
class ItemDestruction : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        // The room is lit and the hero stands inside it, so monsters placed two or three squares
        // away are seen and their losses are told.
        lit_room(10, 3, 40, 15);
        place_hero(20, 9);
        // With 1000 hit points the hero outlives the repeated explosions in the loops below.
        hero.hp = hero.hp_max = 1000;
        // Both globals are cleared here and again in TearDown, so no test starts with another
        // test's wand or with the mark of a monster's item.
        current_wand = nullptr;
        monster_item_in_use = false;
    }
    void TearDown() override {
        current_wand = nullptr;
        monster_item_in_use = false;
        // The monsters' items are freed while the monster list still stands, before the base takes
        // the level down.
        for (monster *m : monsters) free_monster_items(m);
        MovementLevel::TearDown();
    }
    // The weight has to be worked out again after the quantity changes, since make_object weighed
    // the object as it was created. This is done before addinv, so the pack receives a stack whose
    // weight and quantity agree.
    object *carry_stack(int kind, int quantity) {
        object *o = make_object(kind, false, false);
        o->quantity = quantity;
        o->weight = static_cast<uint32_t>(object_weight(o));
        return addinv(o);
    }
    // Adds up quantities, not stacks, so the result stays right when one kind lies in several
    // stacks or has been added to twice.
    int32_t carried(int kind) const {
        int32_t n = 0;
        for (object *o = invent; o; o = o->next)
            if (o->kind == kind) n += o->quantity;
        return n;
    }
    void resist(int property) { hero.properties[property].intrinsic = from_outside; }
    // The object's name in the middle of the line is left open; only the owner words and the verb
    // are compared. The size check must come before the subtraction, which would wrap round for a
    // line shorter than the ending.
    bool line_starts_and_ends(const std::string &start, const std::string &end) const {
        for (const std::string &l : movement_lines())
            if (l.rfind(start, 0) == 0 && l.size() >= end.size() && l.compare(l.size() - end.size(), end.size(), end) == 0)
                return true;
        return false;
    }
    // Does for a monster what carry_stack does for the hero, with the weight brought into line
    // before the object joins the monster's inventory.
    object *give(monster *m, int kind, int quantity = 1) {
        object *o = make_object(kind, false, false);
        o->quantity = quantity;
        o->weight = static_cast<uint32_t>(object_weight(o));
        add_to_minv(m, o);
        return o;
    }
    int32_t held(monster *m, int kind) const {
        int32_t n = 0;
        for (object *o = m->minvent; o; o = o->next)
            if (o->kind == kind) n += o->quantity;
        return n;
    }
};

TEST_F(ItemDestruction, TheDestructionWordsTable) {
    EXPECT_STREQ(destruction_word_table[destroy_frozen_potion].singular, "freezes and shatters");
    EXPECT_STREQ(destruction_word_table[destroy_boiling_potion].plural, "boil and explode");
    EXPECT_STREQ(destruction_word_table[destroy_burning_book].cause, "burning book");
    EXPECT_STREQ(destruction_word_table[destroy_ring].cause, "");
    EXPECT_STREQ(destruction_word_table[destroy_wand].singular, "breaks apart and explodes");
    EXPECT_STREQ(destruction_word_table[destroy_wand].cause, "exploding wand");
    // The checks above sample some rows; this loop makes sure that no row lacks either verb form.
    for (int row = 0; row < destruction_row_count; ++row) {
        EXPECT_NE(destruction_word_table[row].singular, nullptr);
        EXPECT_NE(destruction_word_table[row].plural, nullptr);
    }
}

TEST_F(ItemDestruction, ThreePotionsInFireLoseNoneToAllWithTheOwnerWordForHowMany) {
    // Each potion goes one time in 3; every count from 0 to 3 turns up, each
    // with its owner word, the verb agreeing with one or several, and a
    // boiling potion always hurts.
    std::map<int, int> seen;
    // The loop stops once all four counts have been seen. Losing all three is the rarest, 1 in 27,
    // so 300 trials make missing it very unlikely.
    for (int trial = 0; trial < 300 && seen.size() < 4; ++trial) {
        movement_lines().clear();
        carry_stack(kind_potion_water, 3);
        int hp = hero.hp;
        destroy_hero_items(potion_class, damage_fire);
        int lost = 3 - carried(kind_potion_water);
        ++seen[lost];
        switch (lost) {
            case 0:
                EXPECT_TRUE(movement_lines().empty()) << all_lines();
                EXPECT_EQ(hero.hp, hp);
                break;
            case 1: EXPECT_TRUE(line_starts_and_ends("One of your ", " boils and explodes!")) << all_lines(); break;
            case 2: EXPECT_TRUE(line_starts_and_ends("Some of your ", " boil and explode!")) << all_lines(); break;
            case 3: EXPECT_TRUE(line_starts_and_ends("Your ", " boil and explode!")) << all_lines(); break;
        }
        if (lost) {
            EXPECT_LT(hero.hp, hp);
            // The loss is at most 6 even when three potions go, so the damage is rolled for the
            // stack and not for each potion.
            EXPECT_GE(hero.hp, hp - 6);
        }
        // What is left is taken out and freed so that the next trial again starts with exactly 3.
        // An object has to leave the list before it is freed, or invent would point at freed
        // memory.
        while (object *o = invent) {
            extract_nobj(o, &invent);
            dealloc_obj(o);
        }
    }
    EXPECT_EQ(seen.size(), 4u);
    // A single potion lost is "Your", with the verb for one.
    carry_stack(kind_potion_water, 1);
    // One potion survives a pass two times in 3, so 100 passes are practically certain to destroy
    // it; the loop ends when it is gone.
    for (int i = 0; i < 100 && carried(kind_potion_water); ++i) destroy_hero_items(potion_class, damage_fire);
    EXPECT_TRUE(line_starts_and_ends("Your ", " boils and explodes!")) << all_lines();
}

TEST_F(ItemDestruction, FireResistanceSparesTheHeroBurningPaperButNotBoilingPotions) {
    resist(prop_fire_resistance);
    // With 30 scrolls a single pass is almost sure to burn some. The ASSERT on the count stops the
    // test if none went, since the checks on damage would then prove nothing.
    carry_stack(kind_scroll_identify, 30);
    int hp = hero.hp;
    destroy_hero_items(scroll_class, damage_fire);
    ASSERT_LT(carried(kind_scroll_identify), 30);
    EXPECT_TRUE(said("You aren't hurt!")) << all_lines();
    EXPECT_EQ(hero.hp, hp);

    // hp still holds the value from before the scrolls, which cost nothing, so any drop comes from
    // the potions.
    carry_stack(kind_potion_water, 30);
    destroy_hero_items(potion_class, damage_fire);
    ASSERT_LT(carried(kind_potion_water), 30);
    EXPECT_LT(hero.hp, hp) << "fire resistance does not cool a boiling potion";

    // Without the resistance a burning scroll costs one hit point per stack.
    hero.properties[prop_fire_resistance].intrinsic = 0;
    // The potions have hurt the hero, so the starting value is read again. The scroll stack is
    // what the first fire left, hence the separate count before it.
    hp = hero.hp;
    int32_t before = carried(kind_scroll_identify);
    destroy_hero_items(scroll_class, damage_fire);
    ASSERT_LT(carried(kind_scroll_identify), before);
    // Exactly one point goes however many scrolls of the stack burned.
    EXPECT_EQ(hero.hp, hp - 1);
}

// The wands still explode; the resistance removes only the damage to the hero. The large stack
// makes a loss in one pass nearly certain.
TEST_F(ItemDestruction, AShockResistantHeroIsNotHurtByExplodingWands) {
    resist(prop_shock_resistance);
    carry_stack(kind_wand_striking, 40);
    int hp = hero.hp;
    destroy_hero_items(wand_class, damage_shock);
    ASSERT_LT(carried(kind_wand_striking), 40);
    EXPECT_TRUE(said("You aren't hurt!")) << all_lines();
    EXPECT_EQ(hero.hp, hp);
}

TEST_F(ItemDestruction, AWandDestroyedByItsOwnLightningIsNoLongerTheZappedWand) {
    object *wand = carry_stack(kind_wand_striking, 1);
    current_wand = wand;
    // After the loop the local pointer must not be followed, as the object it named has been
    // destroyed. For the same reason current_wand has to become null.
    for (int i = 0; i < 200 && carried(kind_wand_striking); ++i) destroy_hero_items(wand_class, damage_shock);
    ASSERT_EQ(carried(kind_wand_striking), 0);
    EXPECT_EQ(current_wand, nullptr);
    // A wand of another class's turn is left alone.
    object *other = carry_stack(kind_wand_striking, 1);
    current_wand = other;
    // Ring destruction passes over the wand, so the pointer to it must survive.
    destroy_hero_items(ring_class, damage_shock);
    EXPECT_EQ(current_wand, other);
}

// The first five rows are kinds spared inside a class that the element does attack; the last three
// are elements that don't touch the class at all.
TEST_F(ItemDestruction, WhatEachElementSparesNeverGoes) {
    struct spared_case {
        int kind;
        int object_class;
        int element;
    };
    const spared_case cases[] = {
        {kind_potion_oil, potion_class, damage_cold},
        {kind_scroll_fire, scroll_class, damage_fire},
        {kind_spellbook_fireball, spellbook_class, damage_fire},
        {kind_ring_shock_resistance, ring_class, damage_shock},
        {kind_wand_lightning, wand_class, damage_shock},
        {kind_scroll_identify, scroll_class, damage_cold},
        {kind_potion_water, potion_class, damage_shock},
        {kind_potion_water, potion_class, damage_acid},
    };
    for (const spared_case &c : cases) {
        SCOPED_TRACE(c.kind);
        // With 40 of a kind, a kind that was at risk would hardly come through a whole pass
        // untouched, so one pass per row is enough.
        carry_stack(c.kind, 40);
        // The count is read instead of assumed to be 40, because stacks from earlier rows stay in
        // the pack. The second row of water, for example, starts with 80.
        int32_t before = carried(c.kind);
        destroy_hero_items(c.object_class, c.element);
        EXPECT_EQ(carried(c.kind), before);
    }
    EXPECT_TRUE(movement_lines().empty()) << all_lines();
}

// Being an artifact takes an object out of danger altogether, while being in use protects one item
// of a stack. A single potion in use therefore leaves nothing to destroy.
TEST_F(ItemDestruction, ArtifactsAndASingleItemInUseAreSparedAStackInUseKeepsOne) {
    object *artifact = carry_stack(kind_potion_water, 1);
    artifact->artifact = 1;
    object *in_use = carry_stack(kind_potion_healing, 1);
    in_use->in_use = true;
    for (int i = 0; i < 60; ++i) destroy_hero_items(potion_class, damage_fire);
    EXPECT_EQ(carried(kind_potion_water), 1);
    EXPECT_EQ(carried(kind_potion_healing), 1);
    // Of a stack of 3 with one in use only 2 are at risk: losing both is
    // losing all at risk, "Your".
    bool both = false;
    // Both potions at risk go together about 1 time in 9, so the loop tries up to 200 times and
    // stops at the first success.
    for (int trial = 0; trial < 200 && !both; ++trial) {
        movement_lines().clear();
        object *stack = carry_stack(kind_potion_extra_healing, 3);
        stack->in_use = true;
        destroy_hero_items(potion_class, damage_fire);
        int32_t left = carried(kind_potion_extra_healing);
        ASSERT_GE(left, 1) << "the one in use stays";
        both = left == 1;
        if (both) {
            EXPECT_TRUE(line_starts_and_ends("Your ", " boil and explode!")) << all_lines();
        }
        // The remaining potions of this kind are removed so that the next trial starts from 3
        // again. The two spared potions from the first part stay in the pack, so the whole list
        // can't simply be emptied.
        if (object *o = carried_object_of_kind(kind_potion_extra_healing)) {
            extract_nobj(o, &invent);
            dealloc_obj(o);
        }
    }
    EXPECT_TRUE(both);
}

TEST_F(ItemDestruction, TheBookOfTheDeadGlowsInFireAndStays) {
    // The kind is recorded as known first, so the hero's message uses the book's real name.
    record_discovery(kind_book_of_the_dead, true, false);
    carry_stack(kind_book_of_the_dead, 1);
    destroy_hero_items(spellbook_class, damage_fire);
    EXPECT_EQ(carried(kind_book_of_the_dead), 1);
    EXPECT_TRUE(said("The Book of the Dead glows a strange dark red, but remains intact.")) << all_lines();
    // The old line has to be cleared, or the check for silence would find the message from the
    // first fire.
    movement_lines().clear();
    hero.properties[prop_blinded].intrinsic = from_outside;
    destroy_hero_items(spellbook_class, damage_fire);
    EXPECT_TRUE(movement_lines().empty()) << "a blind hero sees no glow: " << all_lines();
}

TEST_F(ItemDestruction, AWornRingIsTakenOffBeforeItCrumbles) {
    object *ring = carry_stack(kind_ring_adornment, 1);
    // The ring is put on through Setworn, which also fills the slot; the ASSERT confirms this,
    // since an empty slot at the start would make the later null check meaningless.
    Setworn(ring, worn_bit_left_ring);
    ASSERT_EQ(worn_left_ring, ring);
    for (int i = 0; i < 200 && carried(kind_ring_adornment); ++i) destroy_hero_items(ring_class, damage_shock);
    ASSERT_EQ(carried(kind_ring_adornment), 0);
    // A slot left filled would point at an object that no longer exists.
    EXPECT_EQ(worn_left_ring, nullptr);
    EXPECT_TRUE(line_starts_and_ends("Your ", " turns to dust and vanishes!")) << all_lines();
}

// The returned number counts stacks that the element can reach, not items lost. Stacks of 30 lose
// some items but are very unlikely to vanish, so later calls still find them to count.
TEST_F(ItemDestruction, AMonsterLosesItsThingsAndCountsTheStacksTheElementReaches) {
    monster *m = put_monster(mk_hill_orc, 22, 9);
    give(m, kind_potion_water, 30);
    give(m, kind_potion_oil, 30);
    give(m, kind_wand_striking, 30);
    give(m, kind_wand_lightning, 30);
    give(m, kind_ring_adornment, 30);
    give(m, kind_spellbook_fireball, 1);
    give(m, kind_book_of_the_dead, 1);
    record_discovery(kind_book_of_the_dead, true, false);

    EXPECT_EQ(destroy_monster_items(m, potion_class, damage_cold), 1) << "oil is not counted under cold";
    EXPECT_LT(held(m, kind_potion_water), 30);
    EXPECT_EQ(held(m, kind_potion_oil), 30);
    EXPECT_TRUE(line_starts_and_ends("The hill orc's ", "!")) << all_lines();

    // Water and oil are both present and both at risk now, which makes 2 where cold gave 1.
    EXPECT_EQ(destroy_monster_items(m, potion_class, damage_fire), 2) << "fire reaches every potion stack";
    EXPECT_LT(held(m, kind_potion_oil), 30);
    EXPECT_EQ(destroy_monster_items(m, spellbook_class, damage_fire), 2)
        << "both books are counted, though neither burns";
    EXPECT_EQ(held(m, kind_spellbook_fireball), 1);
    EXPECT_EQ(held(m, kind_book_of_the_dead), 1);
    EXPECT_TRUE(said("The spellbook glows a strange dark red, but remains intact.")) << "named as seen from afar: "
                                                                                       << all_lines();

    EXPECT_EQ(destroy_monster_items(m, wand_class, damage_shock), 1);
    EXPECT_LT(held(m, kind_wand_striking), 30);
    EXPECT_EQ(held(m, kind_wand_lightning), 30);
    // The rings do crumble, as the next check shows, so a result of 0 does not mean that nothing
    // was lost.
    EXPECT_EQ(destroy_monster_items(m, ring_class, damage_shock), 0) << "rings are never counted";
    EXPECT_LT(held(m, kind_ring_adornment), 30);

    // An unseen monster loses its things without a word.
    movement_lines().clear();
    m->invisible = true;
    // Plenty of wands remain at this point, so the silence comes from the monster being invisible
    // and not from a lack of things to destroy.
    destroy_monster_items(m, wand_class, damage_shock);
    EXPECT_TRUE(movement_lines().empty()) << all_lines();
}

// Passing hero_monster sends the call to the hero's own pack. The caller gets 0 even though
// potions go, so the result can't be used to tell whether the hero lost anything.
TEST_F(ItemDestruction, TheHerosOwnRecordDestroysTheHerosThingsAndCountsNothing) {
    carry_stack(kind_potion_water, 40);
    EXPECT_EQ(destroy_monster_items(&hero_monster, potion_class, damage_cold), 0);
    EXPECT_LT(carried(kind_potion_water), 40);
}

TEST_F(ItemDestruction, TheResistanceRollsBoundByAttackAndDefenceLevels) {
    monster *m = put_monster(mk_gray_unicorn, 22, 9);
    m->level = 40;
    // The bound is 100 + attack level - defence level. A wand attacks at 12, so 100 + 12 - 40 =
    // 72.
    EXPECT_EQ(resistance_roll_bound(wand_class, m), 72);
    struct class_case {
        int object_class;
        int bound;
    };
    // With the defence still 40, these bounds mean attack levels of 10 for tools and weapons, 9
    // for scrolls, 6 for potions and 5 for rings.
    for (const class_case &c : {class_case{tool_class, 70}, {weapon_class, 70}, {scroll_class, 69},
                                {potion_class, 66}, {ring_class, 65}}) {
        EXPECT_EQ(resistance_roll_bound(c.object_class, m), c.bound) << c.object_class;
    }
    // A class of 0 stands for a spell, which attacks at the hero's level: 100 + 9 - 40 = 69. The
    // same level 9 serves below for the player-monster.
    hero.experience_level = 9;
    EXPECT_EQ(resistance_roll_bound(0, m), 69) << "a spell attacks at the hero's level";
    m->level = 55;
    // Level 55 is cut to 50, giving 100 + 12 - 50 = 62.
    EXPECT_EQ(resistance_roll_bound(wand_class, m), 62) << "the defence level stops at 50";
    m->level = 0;
    EXPECT_EQ(resistance_roll_bound(wand_class, m), 111) << "level 0 counts as 1";
    monster *player = put_monster(mk_wizard, 23, 9);
    player->level = 0;
    // Level 0 is replaced by the hero's 9 here and not by 1, so the bound is 100 + 12 - 9 = 103.
    EXPECT_EQ(resistance_roll_bound(wand_class, player), 103) << "a player-monster counts as the hero's level";

    // The roll itself: below 72, compared with the kind's resistance of 70.
    m->level = 40;
    for (uint32_t seed = 1; seed < 60; ++seed) {
        seed_random(seed);
        // The test draws the roll itself, then seeds again so that the function sees the same
        // number. This works only while the resistance roll is the function's first use of the
        // random numbers. Only 70 and 71 fail to resist.
        bool expected = rand_below(72) < kind_of(mk_gray_unicorn)->magic_resistance;
        seed_random(seed);
        EXPECT_EQ(monster_resists_damage(m, wand_class, 0, false), expected) << seed;
    }
}

TEST_F(ItemDestruction, AResistingMonsterTakesHalfTheDamageAndZeroDamageOnlySparkles) {
    monster *death = put_monster(mk_death, 22, 9);
    death->level = 30;  // the bound 82 is always below its resistance of 100
    death->hit_points = 50;
    // Zero damage lets a caller ask for the roll and the message without harming the monster.
    EXPECT_TRUE(monster_resists_damage(death, wand_class, 0, true));
    EXPECT_EQ(death->hit_points, 50);
    EXPECT_TRUE(said("Death resists!")) << all_lines();
    movement_lines().clear();
    // Half of 9 is rounded up to 5, so 50 becomes 45.
    EXPECT_TRUE(monster_resists_damage(death, wand_class, 9, false));
    EXPECT_EQ(death->hit_points, 45) << "(9 + 1) / 2";
    EXPECT_TRUE(movement_lines().empty()) << "silent without tell";

    monster *jackal = put_monster(mk_jackal, 23, 9);
    // Ten hit points against the full 9 leave the jackal at 1, so the whole damage can be read off
    // without killing it.
    jackal->hit_points = 10;
    EXPECT_FALSE(monster_resists_damage(jackal, wand_class, 9, true)) << "no magic resistance";
    EXPECT_EQ(jackal->hit_points, 1);
}

// A jackal has no resistance, so 20 damage against 5 hit points is sure to kill. The two halves
// differ only in monster_item_in_use, which decides whether the hero gains experience.
TEST_F(ItemDestruction, AMonsterKilledByTheRollCreditsTheHeroUnlessAMonstersItemActs) {
    monster *by_hero = put_monster(mk_jackal, 22, 9);
    by_hero->hit_points = 5;
    int32_t experience = hero.experience;
    monster_resists_damage(by_hero, wand_class, 20, false);
    EXPECT_LE(by_hero->hit_points, 0);
    EXPECT_GT(hero.experience, experience);

    monster *by_monster = put_monster(mk_jackal, 23, 9);
    by_monster->hit_points = 5;
    // The first kill raised the experience, so it is read again before the second one.
    experience = hero.experience;
    monster_item_in_use = true;
    monster_resists_damage(by_monster, wand_class, 20, false);
    EXPECT_LE(by_monster->hit_points, 0);
    EXPECT_EQ(hero.experience, experience) << "killed by the other monster's wand";
}

// The first number is the chance for ordinary objects and the second the chance for artifacts,
// both in percent. With 0 and 100 the outcome is certain, so swapped arguments would show at once.
TEST_F(ItemDestruction, TheObjectResistanceRoll) {
    object *plain = carry_stack(kind_potion_water, 1);
    object *artifact = carry_stack(kind_potion_healing, 1);
    artifact->artifact = 1;
    for (int i = 0; i < 200; ++i) {
        ASSERT_FALSE(object_resist_roll(plain, 0, 100));
        ASSERT_TRUE(object_resist_roll(plain, 100, 0));
        ASSERT_TRUE(object_resist_roll(artifact, 0, 100)) << "an artifact rolls by its own chance";
        ASSERT_FALSE(object_resist_roll(artifact, 100, 0));
    }
    // Both chances are 0, so these kinds can resist only through a rule that comes before the
    // roll.
    for (int kind : {kind_amulet_of_vadova, kind_book_of_the_dead, kind_candelabrum, kind_bell_of_opening}) {
        object *unique = carry_stack(kind, 1);
        EXPECT_TRUE(object_resist_roll(unique, 0, 0)) << kind;
    }
    // For a corpse the monster it came from decides. The jackal is the counterexample, showing
    // that corpses in general get no such protection.
    for (int rider : {mk_death, mk_pestilence, mk_famine, mk_jackal}) {
        object *corpse = carry_stack(kind_corpse, 1);
        corpse->corpse_kind = rider;
        EXPECT_EQ(object_resist_roll(corpse, 0, 0), rider != mk_jackal) << rider;
    }
    // Between the ends one roll below 100 decides.
    int resisted = 0;
    // Each success adds 1, so about 500 of 2000 are expected at 25 percent. The limits of 400 and
    // 600 lie about five standard deviations away.
    for (int i = 0; i < 2000; ++i) resisted += object_resist_roll(plain, 25, 0);
    EXPECT_GT(resisted, 400);
    EXPECT_LT(resisted, 600);
}

}  // namespace
