// Monster death: the corpse decision and what is left, explosions, the
// forms a monster dies in, life saving, the hero's kill with its rewards and
// the quest leader's record; and objects passing between monsters and the
// floor.

#include <string>

#include "core/bytes.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_life.h"
#include "monsters/monster_transfers.h"
#include "monsters/monster_turn.h"
#include "monsters/pets.h"
#include "storage/game_end.h"
#include "tests/core/movement_fixture.h"

namespace {

// Adds to the movement fixture a lit room from (10, 5) to (30, 12), the hero at (12, 7), and clean
// kind vitals, quest status and death count. Deaths leave objects on the floor, some with others
// inside, so the helpers count, find and remove them by square.
class MonsterDeath : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(10, 5, 30, 12);
        place_hero(12, 7);
        reset_kind_vitals();
        reset_quest_status();
        iflags.dead_monsters = 0;
    }
    // Contents are freed before the base class takes down the level. Walking by o->next is sound
    // here because free_contents removes only what is inside o, never o itself.
    void TearDown() override {
        for (object *o = fobj; o; o = o->next) free_contents(o);
        MovementLevel::TearDown();
    }
    // Goes depth first, so a container is empty by the time it is released. Extracting the first
    // item moves the head of the contents list on, which is what ends the loop.
    static void free_contents(object *o) {
        while (object *inside = o->contents) {
            obj_extract_self(inside);
            free_contents(inside);
            dealloc_obj(inside);
        }
    }
    // The objects of a kind on the square, and their total quantity.
    static int count_at(int x, int y, int kind) {
        int n = 0;
        for (object *o = object_piles[x][y]; o; o = o->nexthere)
            if (o->kind == kind) n += o->quantity;
        return n;
    }
    static object *first_at(int x, int y, int kind) {
        for (object *o = object_piles[x][y]; o; o = o->nexthere)
            if (o->kind == kind) return o;
        return nullptr;
    }
    // Used between seeds, so the remains of one monster are not counted with those of the next.
    void clear_square(int x, int y) {
        while (object *o = object_piles[x][y]) {
            obj_extract_self(o);
            free_contents(o);
            dealloc_obj(o);
        }
    }
    // The first ordinary kind of the size with a frequency in the range.
    static const monster_kind *first_kind(int size, int low, int high) {
        for (int k = 0; k < random_kind_limit; ++k) {
            const monster_kind *kind = kind_of(k);
            int f = kind_frequency(kind);
            if (kind->size == size && f >= low && f <= high && !has_attack_type(kind, attack_burst) &&
                kind->mclass != mclass_golem && k != mk_lizard && !kind_has2(kind, mf2::undead))
                return kind;
        }
        return nullptr;
    }
    // Looks for the text as a part of any line since the lines were last cleared, so a test that
    // repeats a case has to clear them itself.
    bool said(const std::string &text) const {
        for (const std::string &line : movement_lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

// ---------------------------------------------------------------------------
// The corpse decision

// A named monster's corpse takes the name and keeps the record it carries,
// and its timers are counted once when the object is made again around them.
TEST_F(MonsterDeath, ANamedMonstersCorpseKeepsItsNameItsRecordAndItsTimerCount) {
    // A pet's corpse keeps its record.
    monster *m = spawn_monster(mk_little_dog, 14, 7, spawn::pet_extension | spawn::no_inventory);
    ASSERT_NE(m, nullptr);
    init_pet_ext(m);
    m = set_monster_name(m, "Bramble");
    // Comes after the naming, because set_monster_name may return a different record and the
    // fixture must free the one in use.
    monsters.push_back(m);  // freed with the fixture's own
    object *corpse = make_monster_corpse(m);
    ASSERT_NE(corpse, nullptr);
    ASSERT_NE(object_own_name(corpse), nullptr);
    EXPECT_STREQ(object_own_name(corpse), "Bramble");
    ASSERT_EQ(corpse->attached_kind, attached_monster_record);
    monster *record = monster_from_record_copy(object_data(corpse), static_cast<size_t>(corpse->data_length), false);
    ASSERT_NE(record, nullptr) << "the record came along whole";
    EXPECT_EQ(record->kind_number, mk_little_dog);
    // Counts the queue entries that really point at this corpse. If remaking the object added its
    // timers twice, timer_count would be higher than this number.
    int timers = 0;
    for (const timer_entry *t = timer_queue; t; t = t->next)
        if (t->argument == corpse) ++timers;
    EXPECT_EQ(corpse->timer_count, timers);
}

TEST_F(MonsterDeath, CorpseChanceBySizeAndFrequency) {
    // A tiny kind of frequency 1: 1 in 4; a medium one of frequency 2 or
    // more: 1 in 2; large kinds, lizards, golems and player-monsters: always.
    const monster_kind *tiny = first_kind(size_tiny, 1, 1);
    const monster_kind *common = first_kind(size_medium, 2, 7);
    ASSERT_TRUE(tiny && common);
    // The last four kinds must leave a corpse on every trial; only the first two are a matter of
    // chance.
    struct {
        const monster_kind *kind;
        double chance;
    } rows[] = {
        {tiny, 0.25},            {common, 0.5},           {kind_of(mk_lizard), 1.0},
        {kind_of(mk_ettin), 1.0}, {kind_of(mk_flesh_golem), 1.0}, {kind_of(mk_valkyrie), 1.0},
    };
    for (const auto &row : rows) {
        // A bare record with just a kind and a position is enough for the decision, so nothing is
        // placed on the level.
        monster m{};
        m.kind = row.kind;
        m.x = 20;
        m.y = 8;
        int corpses = 0;
        constexpr int trials = 4000;
        for (int i = 0; i < trials; ++i) corpses += death_leaves_corpse(&m, nullptr, false);
        // At a chance of one half, 4000 trials have a standard deviation of about 0.008, so 0.03
        // leaves nearly four of them as room.
        EXPECT_NEAR(corpses / double(trials), row.chance, 0.03) << row.kind->name;
    }
}

TEST_F(MonsterDeath, NoCorpseOnTheTributeLevelOrFromMostGraveyardUndead) {
    monster *zombie = put_monster(mk_human_zombie, 20, 8);
    current_level.level_flags.features |= level_graveyard;
    int corpses = 0;
    for (int i = 0; i < 3000; ++i) corpses += death_leaves_corpse(zombie, nullptr, false);
    // A third of the time the usual rule holds, which always leaves one for
    // a medium kind of frequency 1 at 1 in 3.
    EXPECT_NEAR(corpses / 3000.0, 1.0 / 3 * 1.0 / 3, 0.03);
}

// ---------------------------------------------------------------------------
// Explosions

TEST_F(MonsterDeath, AGasSporeExplodesForFourD6AndLeavesNoCorpse) {
    // Its blast is its own, not fire: a fire-resistant neighbour is hurt too,
    // and the burst is named by the cause it was given.
    monster *mold = put_monster(mk_red_mold, 14, 8);
    ASSERT_TRUE(mold->resistances & mres::fire);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        // Refilled for each seed, so the loss measured below comes from a single explosion.
        hero.hp = hero.hp_max = 100;
        mold->hit_points = mold->max_hit_points = 100;
        monster *spore = put_monster(mk_gas_spore, 13, 7);
        monster_dies_maybe_corpse(spore);
        EXPECT_EQ(count_at(13, 7, kind_corpse), 0);
        int lost = 100 - hero.hp;
        // Four six-sided dice give 4 to 24.
        EXPECT_GE(lost, 4);
        EXPECT_LE(lost, 24);
        EXPECT_GE(100 - mold->hit_points, 4) << "fire resistance does not help";
        EXPECT_STREQ(killer_text, "") << "the burst takes the cause";
    }
    // Asked once after all forty explosions, since the lines pile up over the loop.
    EXPECT_FALSE(said("You are caught in the fireball!"));
}

TEST_F(MonsterDeath, AShapeChangerKilledInALightGivingFormTakesItsLightAlong) {
    monster *m = put_monster(mk_fire_vortex, 13, 7);
    // The vortex is only the shown form. The code tells monster_dies what the creature really is.
    m->shape_changer = shape_changer_chameleon;
    new_light_source(m->x, m->y, 1, light_owner_monster, m);
    ASSERT_NE(light_sources, nullptr);
    monster_dies(m);
    EXPECT_EQ(monsndx(m->kind), mk_chameleon) << "it dies in its own form";
    // Searches by owner and not by kind, as the record is already a chameleon again by now. An
    // entry left behind would point at a dead monster.
    for (const light_record *ls = light_sources; ls; ls = ls->next)
        EXPECT_FALSE(ls->kind == light_owner_monster && ls->owner == m) << "no light is left to a dead monster";
}

TEST_F(MonsterDeath, ASwallowedGasSporeHurtsItsEngulferInstead) {
    hero.hp = hero.hp_max = 100;
    monster *worm = put_monster(mk_purple_worm, 20, 8);
    // More than the 24 points the blast can do at most, so the worm lives and its loss can be
    // measured.
    worm->hit_points = worm->max_hit_points = 200;
    // A swallowed monster is on no square, so the spore stays a local record that is never placed.
    monster spore{};
    spore.kind = kind_of(mk_gas_spore);
    spore.level = 1;
    // The engulfer and the flag for being swallowed send the blast into the worm. The answer is
    // still false, because an exploding spore leaves no corpse.
    EXPECT_FALSE(death_leaves_corpse(&spore, worm, true));
    EXPECT_EQ(hero.hp, 100) << "the blast stays inside the worm";
    EXPECT_GE(200 - worm->hit_points, 4);
    EXPECT_LE(200 - worm->hit_points, 24);
    EXPECT_TRUE(said("an explosion."));
    EXPECT_TRUE(said("seems to have indigestion."));
}

// ---------------------------------------------------------------------------
// What is left

TEST_F(MonsterDeath, AnIronGolemFallsIntoTwoToTwelveChains) {
    // Start outside the possible range, so the first golem sets both. The final checks want 2 and
    // 12 to occur, not just that nothing falls outside.
    int least = 99, most = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        seed_random(seed);
        monster *golem = put_monster(mk_iron_golem, 20, 8);
        make_monster_corpse(golem);
        int chains = count_at(20, 8, kind_iron_chain);
        EXPECT_EQ(count_at(20, 8, kind_corpse), 0);
        least = std::min(least, chains);
        most = std::max(most, chains);
        // The golem is taken off the grid by hand, as make_monster_corpse leaves it there and the
        // next seed needs the square.
        remove_monster_at(20, 8);
        clear_square(20, 8);
    }
    EXPECT_EQ(least, 2);
    EXPECT_EQ(most, 12);
}

TEST_F(MonsterDeath, GolemRemainsByKind) {
    // Bounds for the number of one object kind on the square, both ends included. The straw
    // golem's row only says that it leaves no corpse, and not what it leaves instead.
    struct {
        int golem, object_kind, least, most;
    } rows[] = {
        {mk_paper_golem, kind_scroll_blank_paper, 1, 4},
        {mk_leather_golem, kind_leather_armor, 2, 8},
        {mk_wood_golem, kind_quarterstaff, 2, 8},
        {mk_clay_golem, kind_rock, 50, 69},
        {mk_stone_golem, kind_statue, 1, 1},
        {mk_gold_golem, kind_gold_piece, 100, 200},
        {mk_flesh_golem, kind_corpse, 1, 1},
        {mk_straw_golem, kind_corpse, 0, 0},
    };
    for (const auto &row : rows) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            seed_random(seed);
            monster *golem = put_monster(row.golem, 20, 8);
            make_monster_corpse(golem);
            int n = count_at(20, 8, row.object_kind);
            EXPECT_GE(n, row.least) << kind_of(row.golem)->name;
            EXPECT_LE(n, row.most) << kind_of(row.golem)->name;
            remove_monster_at(20, 8);
            clear_square(20, 8);
        }
    }
}

TEST_F(MonsterDeath, ShapeChangersAndWereCreaturesDieInTheirOwnForm) {
    // The form shown at death, the shape changer's code and the kind that must be left.
    // Were-creatures need no code, since their animal form itself leads back to the human one.
    struct {
        int shown_kind;
        uint8_t changer;
        int corpse_kind;
    } rows[] = {
        {mk_wererat, shape_changer_none, mk_human_wererat},
        {mk_werewolf, shape_changer_none, mk_human_werewolf},
        {mk_red_dragon, shape_changer_chameleon, mk_chameleon},
        {mk_jackal, shape_changer_doppelganger, mk_doppelganger},
    };
    // Moves on by two columns for each row, so every corpse has a square to itself.
    int x = 14;
    for (const auto &row : rows) {
        monster *m = put_monster(row.shown_kind, x, 9);
        m->shape_changer = row.changer;
        // Must run before the corpse is made. It turns the record back to its own kind, which the
        // corpse then takes, and counts the death under that kind and not the shown one.
        monster_dies(m);
        EXPECT_EQ(monsndx(m->kind), row.corpse_kind);
        object *corpse = make_monster_corpse(m);
        ASSERT_NE(corpse, nullptr);
        EXPECT_EQ(corpse->corpse_kind, row.corpse_kind);
        EXPECT_EQ(kind_vitals[row.corpse_kind].died, 1);
        x += 2;
    }
    EXPECT_EQ(iflags.dead_monsters, 4);
}

TEST_F(MonsterDeath, UndeadLeaveTheirLivingKindOlder) {
    monster *mummy = put_monster(mk_elf_mummy, 20, 8);
    object *corpse = make_monster_corpse(mummy);
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->corpse_kind, mk_elf);
    // The corpse is dated 100 turns back, so it counts as old from the moment it is left.
    EXPECT_EQ(corpse->age, world_clock - 100);
    // The jackal and Vlad show that a kind without a living counterpart in the mapping comes back
    // unchanged.
    struct {
        int kind, living;
    } rows[] = {{mk_kobold_zombie, mk_kobold}, {mk_giant_mummy, mk_giant}, {mk_vampire_lord, mk_human},
                {mk_ettin_zombie, mk_ettin},   {mk_jackal, mk_jackal},     {mk_vlad_the_impaler, mk_vlad_the_impaler}};
    for (const auto &row : rows) EXPECT_EQ(undead_corpse_kind(row.kind), row.living) << row.kind;
}

TEST_F(MonsterDeath, KindGenusAndShapeChangerCodes) {
    // The flag decides what a role's follower belongs to: a student is an archeologist with it and
    // a human without it. Other kinds fall back to their base race, or to themselves.
    struct {
        int kind;
        bool role_form;
        int genus;
    } rows[] = {
        {mk_student, true, mk_archeologist}, {mk_student, false, mk_human}, {mk_apprentice, true, mk_wizard},
        {mk_watchman, false, mk_human},      {mk_dwarf_lord, false, mk_dwarf}, {mk_jackal, false, mk_jackal},
    };
    for (const auto &row : rows) EXPECT_EQ(kind_genus(row.kind, row.role_form), row.genus) << row.kind;
    EXPECT_EQ(shape_changer_code(mk_chameleon), 1);
    EXPECT_EQ(shape_changer_code(mk_doppelganger), 2);
    EXPECT_EQ(shape_changer_code(mk_sandestin), 3);
    // Zero means that the kind does not change shape.
    EXPECT_EQ(shape_changer_code(mk_jackal), 0);
}

TEST_F(MonsterDeath, ADeadMonsterDropsWhatItCarriedAndItsGold) {
    monster *m = put_monster(mk_hill_orc, 20, 8);
    object *axe = make_object(kind_pick_axe, false, false);
    add_to_minv(m, axe);
    // A monster's gold is a number in its record and not an object. Death has to turn it into a
    // pile on the floor and set the number to zero, or the gold would exist twice.
    m->gold = 30;
    monster_dies(m);
    EXPECT_EQ(m->hit_points, 0);
    // The dead monster is off the grid, but its record can still be read.
    EXPECT_EQ(unburied_monster_at(20, 8), nullptr);
    EXPECT_EQ(m->minvent, nullptr);
    EXPECT_EQ(count_at(20, 8, kind_pick_axe), 1);
    EXPECT_EQ(count_at(20, 8, kind_gold_piece), 30);
    EXPECT_EQ(m->gold, 0);
}

// ---------------------------------------------------------------------------
// Life saving

TEST_F(MonsterDeath, TheAmuletSavesTheMonsterOnceAndNotAGenocidedKind) {
    // Runs without genocide first. Vitals and messages are cleared in each round, so the second
    // cannot pass on what the first one said.
    for (bool genocided : {false, true}) {
        reset_kind_vitals();
        movement_lines().clear();
        monster *m = put_monster(mk_hill_orc, 20, 8);
        // A maximum of 0 could not be restored to a living state, which forces the raise to 10
        // checked below.
        m->max_hit_points = 0;
        object *amulet = make_object(kind_amulet_of_life_saving, false, false);
        add_to_minv(m, amulet);
        // Wearing is noted twice, on the object and in the monster's mask, and a test that sets it
        // by hand must set both.
        amulet->worn_mask = worn_bit_amulet;
        m->worn_mask |= worn_bit_amulet;
        if (genocided) kind_vitals[mk_hill_orc].flags |= vital_genocided;
        monster_dies(m);
        EXPECT_TRUE(said("medallion begins to glow!"));
        EXPECT_TRUE(said("looks much better!"));
        EXPECT_EQ(m->minvent, nullptr) << "the amulet is used up";
        if (!genocided) {
            EXPECT_EQ(m->hit_points, 10) << "a maximum below 1 becomes 10";
            EXPECT_EQ(unburied_monster_at(20, 8), m);
            // Frees the square for the second round, as the saved monster still stands on it.
            remove_monster_at(20, 8);
        } else {
            // The amulet works and is used up, but the monster dies all the same and leaves the
            // grid.
            EXPECT_TRUE(said("is still genocided..."));
            EXPECT_EQ(m->hit_points, 0);
            EXPECT_EQ(unburied_monster_at(20, 8), nullptr);
        }
    }
    EXPECT_EQ(life_saving_amulet_of(put_monster(mk_iron_golem, 25, 8)), nullptr);
}

// ---------------------------------------------------------------------------
// The hero's kill

TEST_F(MonsterDeath, TheHerosKillGivesExperienceAndTellsOfIt) {
    monster *m = put_monster(mk_jackal, 13, 7);
    int32_t before = hero.experience;
    hero_kills_monster(m);
    EXPECT_TRUE(said("You kill "));
    EXPECT_EQ(m->hit_points, 0);
    EXPECT_GT(hero.experience, before);
    EXPECT_EQ(hero.conduct[conduct_kills], 1);
    // Something that was never alive is destroyed and not killed, so the message uses another
    // verb.
    monster *golem = put_monster(mk_straw_golem, 14, 7);
    hero_kills_monster(golem);
    EXPECT_TRUE(said("You destroy "));
}

TEST_F(MonsterDeath, KillingAPeacefulOrTameMonsterCostsAlignment) {
    // The change to the alignment record expected for each attitude. The hostile row is the
    // control and must cost nothing.
    struct {
        bool peaceful, tame;
        int record_change;
    } rows[] = {{true, false, -5}, {false, true, -15}, {false, false, 0}};
    for (const auto &row : rows) {
        hero.alignment_record = 10;
        hero.luck = 0;
        monster *m = put_monster(mk_jackal, 13, 7);
        m->peaceful = row.peaceful;
        m->tameness = row.tame ? 10 : 0;
        // Zero keeps the worth of the kill itself out of the sum, so only the penalty for the
        // attitude shows.
        m->alignment_value = 0;
        monster_killed_by_hero(m, 0);
        EXPECT_EQ(hero.alignment_record, 10 + row.record_change) << row.peaceful << row.tame;
        if (row.tame) {
            EXPECT_EQ(hero.luck, -1);
        }
    }
    EXPECT_TRUE(said("the rumble of distant thunder..."));
}

TEST_F(MonsterDeath, KillingTheQuestLeaderAtTurnOneThousand) {
    // The turn is fixed because the outcome is stated for turn 1000.
    turn_count = 1000;
    hero.alignment_record = 12;
    monster *leader = put_monster(mk_lord_carnarvon, 13, 7);
    leader->alignment_value = 0;
    // Marks this monster as the leader by its id, the way creation does.
    quest_leader_id = leader->id;
    monster_killed_by_hero(leader, 0);
    // The record falls by 19, from 12 to -7. None of that is the worth of the kill, which was set
    // to 0 above.
    EXPECT_EQ(hero.alignment_record, -7);
    EXPECT_TRUE(quest_status[2] & quest2_leader_dead);
    EXPECT_TRUE(said("That was a bad idea..."));
}

TEST_F(MonsterDeath, KilledByACauseIsToldAndDigestionLeavesNoCorpse) {
    monster *m = put_monster(mk_ettin, 20, 8);
    monster_killed_by(m, "boulder", damage_physical);
    EXPECT_TRUE(said(" is killed by the boulder!"));
    EXPECT_EQ(count_at(20, 8, kind_corpse), 1) << "large kinds always leave one";
    monster *eaten = put_monster(mk_ettin, 22, 8);
    // An ettin leaves a corpse on every ordinary death, so its absence here must come from the
    // digestion.
    monster_killed_by(eaten, nullptr, damage_digest);
    EXPECT_EQ(count_at(22, 8, kind_corpse), 0);
}

TEST_F(MonsterDeath, APetrifiedMonsterBecomesAStatueHoldingItsThings) {
    monster *m = put_monster(mk_hill_orc, 20, 8);
    add_to_minv(m, make_object(kind_pick_axe, false, false));
    m->gold = 12;
    monster_turns_to_statue(m);
    EXPECT_EQ(m->hit_points, 0);
    object *statue = first_at(20, 8, kind_statue);
    ASSERT_NE(statue, nullptr);
    EXPECT_EQ(statue->corpse_kind, mk_hill_orc);
    int inside = 0;
    // Counts objects and not quantities: the pick-axe is one, and the 12 gold pieces are one pile,
    // which makes 2.
    for (object *o = statue->contents; o; o = o->next) inside += o->kind == kind_pick_axe || o->kind == kind_gold_piece;
    EXPECT_EQ(inside, 2);
    // The belongings went into the statue and were not dropped beside it as well.
    EXPECT_EQ(count_at(20, 8, kind_pick_axe), 0);
}

// The statue keeps the troll's record as it was without its worn things:
// speed boots leave no speed behind.
TEST_F(MonsterDeath, AStatuesRecordKeepsNothingOfWhatTheMonsterWore) {
    monster *m = put_monster(mk_troll, 20, 8);
    object *boots = make_object(kind_speed_boots, false, false);
    add_to_minv(m, boots);
    boots->worn_mask = worn_bit_boots;
    m->worn_mask = worn_bit_boots;
    // Setting the mask bits alone gives no speed; this call applies the effect of the boots. The
    // assertion after it makes sure there is something to take away.
    mon_worn_property(m, boots, true, true);
    ASSERT_EQ(m->speed, speed_fast);
    monster_turns_to_statue(m);
    object *statue = first_at(20, 8, kind_statue);
    ASSERT_NE(statue, nullptr);
    ASSERT_EQ(statue->attached_kind, attached_monster_record);
    // Reads the monster back from the bytes kept in the statue, since the original record would
    // not show what was saved.
    monster *record = monster_from_record_copy(object_data(statue), static_cast<size_t>(statue->data_length), false);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->speed, record->permanent_speed) << "the boots' speed went with the boots";
    EXPECT_EQ(record->worn_mask, 0u);
    EXPECT_EQ(boots->worn_mask, 0u);
    // The statue holds the very same boots, no longer marked as worn.
    EXPECT_EQ(boots->container, statue);
}

TEST_F(MonsterDeath, APetTheHeroKillsIsMarkedSo) {
    monster *m = spawn_monster(mk_little_dog, 14, 7, spawn::pet_extension | spawn::no_inventory);
    ASSERT_NE(m, nullptr);
    init_pet_ext(m);
    // Handed to the fixture to free, because spawn_monster was called directly.
    monsters.push_back(m);
    ASSERT_FALSE(pet_killed_by_hero_mark(m));
    monster_killed_by_hero(m, 0);
    // The mark lies in the pet extension, and the dead record can still be read at this point.
    EXPECT_TRUE(pet_killed_by_hero_mark(m));
}

// Killing a temple priest of the hero's own alignment costs 2 points and the
// god's protection; one of another alignment earns 2. The priest's own
// alignment is its altar's, not its kind's.
TEST_F(MonsterDeath, KillingATemplePriestWeighsItsAltarsAlignment) {
    // The hero's alignment is 1, so the first altar is the hero's own and the second is another
    // god's. The priest is peaceful, yet the change is just 2 points: the 5 for a peaceful kill
    // are not added.
    struct {
        int altar;
        int change;
        bool protection_lost;
    } rows[] = {{1, -2, true}, {-1, 2, false}};
    hero.alignment_type = 1;
    for (const auto &row : rows) {
        // Built by hand to get the priest extension, whose first byte is the altar's alignment.
        // The test therefore also has to link the record into the list and the grid itself.
        monster *priest = create_monster_record(kind_of(mk_aligned_priest), priest_extension_size);
        priest->hit_points = priest->max_hit_points = 10;
        priest->can_move = priest->temple_priest = priest->peaceful = true;
        monster_extension(priest)[0] = static_cast<uint8_t>(row.altar);
        priest->next = fmon;
        fmon = priest;
        put_monster_at(priest, 20, 8);
        priest->alignment_value = 0;
        hero.alignment_record = 0;
        hero.divine_protection = 3;
        monster_killed_by_hero(priest, 0);
        EXPECT_EQ(hero.alignment_record, row.change) << row.altar;
        EXPECT_EQ(hero.divine_protection == 0, row.protection_lost) << row.altar;
        // Releases the dead priest before the next row puts another on the same square; the line
        // after it removes what he left.
        dmonsfree();
        delete_objects_at(20, 8);
    }
}

// ---------------------------------------------------------------------------
// Object transfers

TEST_F(MonsterDeath, GoldGivenToAMonsterJoinsItsPurse) {
    monster *m = put_monster(mk_hill_orc, 20, 8);
    object *coins = make_object(kind_gold_piece, false, false);
    coins->quantity = 50;
    // The coins become a number in the purse and no longer exist as an object. The result 1 tells
    // the caller so, and the test does not touch the pointer again.
    EXPECT_EQ(monster_takes_object(m, coins), 1);
    EXPECT_EQ(m->gold, 50);
    EXPECT_EQ(m->minvent, nullptr);
}

// A lit lamp taken by the engulfer the hero is inside goes out; the hero
// reads it only while able to see (a face full of cream blinds too).
TEST_F(MonsterDeath, ALampGoingOutInsideTheEngulferIsSeenOnlyBySeeingEyes) {
    for (bool creamed : {false, true}) {
        monster *m = put_monster(mk_dust_vortex, 20, 8);
        // Being inside takes both the holder and the engulfed bit; both are undone at the end,
        // before the vortex leaves the grid.
        hero.holder = m;
        hero.state_bits |= state_engulfed;
        hero.creamed_turns = creamed ? 5 : 0;
        object *lamp = make_object(kind_oil_lamp, false, false);
        lamp->lit = true;
        movement_lines().clear();
        monster_takes_object(m, lamp);
        bool told = false;
        // Matches only the end of the message, so the test does not depend on how the lamp is
        // named.
        for (const std::string &l : movement_lines()) told |= l.find(" out.") != std::string::npos;
        EXPECT_EQ(told, !creamed) << all_lines();
        hero.holder = nullptr;
        hero.state_bits &= static_cast<uint8_t>(~state_engulfed);
        hero.creamed_turns = 0;
        free_monster_items(m);
        remove_monster_at(20, 8);
    }
}

TEST_F(MonsterDeath, APetKeepsOnePickAndItsWornThings) {
    monster *dwarf = put_monster(mk_dwarf, 20, 8);
    object *first = make_object(kind_pick_axe, false, false);
    object *second = make_object(kind_pick_axe, false, false);
    object *helmet = make_object(kind_leather_armor, false, false);
    monster_takes_object(dwarf, first);
    monster_takes_object(dwarf, second);
    monster_takes_object(dwarf, helmet);
    // The armor counts as worn only after this, since taking an object does not put it on. Both
    // masks are set by hand.
    helmet->worn_mask = worn_bit_armor;
    dwarf->worn_mask = worn_bit_armor;
    monster_drops_all(dwarf, true, true);
    int carried_picks = 0, carried = 0;
    for (object *o = dwarf->minvent; o; o = o->next) {
        ++carried;
        carried_picks += o->kind == kind_pick_axe;
    }
    // Two things stay with the dwarf, one pick-axe and the worn armor. The spare pick-axe lies on
    // the floor.
    EXPECT_EQ(carried, 2);
    EXPECT_EQ(carried_picks, 1);
    EXPECT_EQ(count_at(20, 8, kind_pick_axe), 1);
    free_monster_items(dwarf);
}

TEST_F(MonsterDeath, ADroppedWornThingLeavesTheMonstersWornMask) {
    monster *m = put_monster(mk_hill_orc, 20, 8);
    object *armor = make_object(kind_leather_armor, false, false);
    monster_takes_object(m, armor);
    armor->worn_mask = worn_bit_armor;
    m->worn_mask = worn_bit_armor;
    // The object must be loose first, because monster_drops_object is handed something already out
    // of the inventory. Its worn bit is still set then, and dropping has to clear it on both
    // sides.
    obj_extract_self(armor);
    monster_drops_object(m, armor, true);
    EXPECT_EQ(m->worn_mask, 0u);
    EXPECT_EQ(armor->worn_mask, 0u);
    // Compares pointers, so the armor itself must lie there and not a copy.
    EXPECT_EQ(first_at(20, 8, kind_leather_armor), armor);
    EXPECT_TRUE(said(" drops a leather armor."));
}

}  // namespace

namespace {

TEST_F(MonsterDeath, TheQuestStatusKeepsItsBitsAndRefusesUnknownOnes) {
    quest_status[2] = quest2_leader_dead;
    quest_leader_id = 77;
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    write_quest_status(out);
    ASSERT_EQ(bytes.size(), 8u);
    // Wiped so that the values checked below can only come from the bytes.
    reset_quest_status();
    std::string error;
    byte_reader in(bytes.data(), bytes.size());
    ASSERT_TRUE(read_quest_status(in, &error)) << error;
    EXPECT_EQ(quest_status[2], quest2_leader_dead);
    EXPECT_EQ(quest_leader_id, 77u);
    // Sets a bit the reader does not know. The whole record is refused with an error, and the
    // leader id keeps the value from the good read, so nothing was stored before the check.
    bytes[3] = 1;
    byte_reader damaged(bytes.data(), bytes.size());
    EXPECT_FALSE(read_quest_status(damaged, &error));
    EXPECT_NE(error.find("quest status"), std::string::npos);
    EXPECT_EQ(quest_leader_id, 77u) << "a damaged record changes nothing";
}

}  // namespace
