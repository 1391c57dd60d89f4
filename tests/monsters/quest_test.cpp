// Quest progression: the leader's tests and what follows them, the arrival
// messages of the quest's levels, the nemesis and the guardians, the
// artifact's first touch and the completion, told by the numbers of the
// messages shown.

#include <string>

#include "core/hero.h"
#include "monsters/monster_creation.h"
#include "objects/artifacts.h"
#include "tests/monsters/quest_fixture.h"

namespace {

// Plays the quest by hand: each test puts the hero and a quest character side by side, calls the
// encounter, arrival or portal functions directly, and reads back which messages came out. The
// installed texts are numbered, so shown() turns the recorded lines into numbers and a test
// compares lists instead of prose. Progress lives in quest_status, hero.event_bits and the pending
// level change, which carry over from one call to the next; the steps within a test therefore
// depend on their order. clear_seen() between steps drops recorded output but leaves that progress
// alone.
class Quest : public QuestData {
protected:
    monster *leader = nullptr;

    // The dungeon has to be built before quest_start is read from the landmarks. The hero starts
    // exactly on both thresholds, level 14 here and alignment record 20 from the base fixture, so
    // a test gets a refusal by lowering just one of them.
    void SetUp() override {
        QuestData::SetUp();
        build_real_dungeon();
        install_numbered_texts();
        hero.level = hero.prev_level = dungeon_landmarks.quest_start;
        room(10, 5, 30, 12);
        place_hero(20, 8);
        create_trap_at(25, 8, trap_magic_portal);
        leader = put_monster(hero_role.quest_leader, 21, 8);
        leader->peaceful = true;
        leader->id = 4321;
        // The quest state knows its leader by id, so the hand-made id is copied here to tie the
        // two together.
        quest_leader_id = leader->id;
        hero.experience_level = 14;
        clear_seen();
    }
    // The numbers of the role's messages shown, in order.
    static std::vector<int> shown() {
        // Reads the combined record, so messages delivered in windows count in their place among
        // the message lines. Common messages are raised by 1000 to keep them apart: "Q 18" gives
        // 18 and "C 60" gives 1060. Lines with neither prefix are skipped.
        std::vector<int> numbers;
        for (const std::string &l : quest_testing::everything)
            if (l.rfind("Q ", 0) == 0) numbers.push_back(std::stoi(l.substr(2)));
            else if (l.rfind("C ", 0) == 0) numbers.push_back(1000 + std::stoi(l.substr(2)));
        return numbers;
    }
    // Searches the whole level's trap list, not just the hero's square.
    static bool portal_here() {
        for (level_trap *t = current_level.traps; t; t = t->next)
            if (t->kind == trap_magic_portal) return true;
        return false;
    }
    void arrive(level_id to, level_id from) {
        // No level change is run; only the two level fields that describe the trip are set.
        // Clearing just before the call leaves shown() with this arrival alone.
        hero.prev_level = from;
        hero.level = to;
        clear_seen();
        quest_arrival_messages();
    }
};

TEST_F(Quest, AHeroBelowLevelFourteenIsSentOutButMayReturn) {
    // Level 13 is one short. The first meeting gives 15, then 19 for the level; the hero is sent
    // out through the portal, but nothing is sealed.
    hero.experience_level = 13;
    quest_encounter(leader);
    EXPECT_EQ(shown(), (std::vector<int>{15, 19}));
    branch_info *branch = dgn_entrance("The Quest");
    EXPECT_TRUE(same_level(hero.pending_level, branch->first)) << "back where the portal stands";
    EXPECT_TRUE(hero.pending_level_flags & pending_portal);
    EXPECT_FALSE(hero.pending_level_flags & pending_remove_trap) << "the portal stays";
    EXPECT_FALSE(hero.event_bits & event_quest_expelled);
    EXPECT_TRUE(portal_here());
    EXPECT_FALSE(may_enter_quest());
    // Back again, stronger: the leader greets and gives the quest.
    hero.pending_level_flags = 0;
    // Level 14 is the first to pass. Greeting 16 in place of 15 shows that the earlier meeting was
    // remembered. The pending flags had to be cleared by hand, as nothing here carries out the
    // level change.
    hero.experience_level = 14;
    clear_seen();
    quest_encounter(leader);
    EXPECT_EQ(shown(), (std::vector<int>{16, 21}));
    EXPECT_TRUE(may_enter_quest());
    EXPECT_EQ(hero.pending_level_flags, 0) << "no one is sent away";
}

TEST_F(Quest, TheEighthRefusalSealsThePortal) {
    // One below the required 20, while level 14 passes, so alignment alone causes each refusal.
    hero.alignment_record = 19;
    for (int refusal = 1; refusal <= 7; ++refusal) {
        clear_seen();
        quest_encounter(leader);
        EXPECT_EQ(shown(), (std::vector<int>{refusal == 1 ? 15 : 16, 20})) << refusal;
        EXPECT_TRUE(portal_here()) << refusal;
    }
    clear_seen();
    // The eighth refusal still gives its reason, 20, and then adds 18. The portal on this level
    // goes at once; the other is left to the pending level change through its flag.
    quest_encounter(leader);
    EXPECT_EQ(shown(), (std::vector<int>{16, 20, 18}));
    EXPECT_TRUE(hero.event_bits & event_quest_expelled);
    EXPECT_FALSE(portal_here());
    EXPECT_TRUE(hero.pending_level_flags & pending_remove_trap) << "and the one at the far end";
}

TEST_F(Quest, AConvertedHeroOrAnAngryLeaderSendsTheHeroAwayForGood) {
    // One meeting is enough here, with no count of refusals: greeting 15, then common message 60,
    // seen as 1060.
    hero.alignment_base = hero.alignment_type = 0;
    quest_encounter(leader);
    EXPECT_EQ(shown(), (std::vector<int>{15, 1060}));
    EXPECT_TRUE(hero.event_bits & event_quest_expelled);
    EXPECT_FALSE(portal_here());

    // Back by another way: an angry leader turns the hero away again, and
    // the sealed quest sends the hero off through no portal.
    hero.alignment_base = hero.alignment_type = 1;
    // The alignment has been put back, so anger is the only cause left. It skips the greeting and
    // gives 18 alone.
    leader->peaceful = false;
    clear_seen();
    quest_encounter(leader);
    EXPECT_EQ(shown(), (std::vector<int>{18}));
    EXPECT_TRUE(quest_status[0] & quest0_leader_angry);
    // Compared whole, not bit by bit: neither the portal nor the trap removal flag may be set. The
    // flags were not cleared after the first dismissal, so the second must also replace what that
    // one left.
    EXPECT_EQ(hero.pending_level_flags, pending_set);
    EXPECT_FALSE(said("quest portal already gone?"));
}

TEST_F(Quest, ArrivalsOnTheQuestsLevels) {
    level_id start = dungeon_landmarks.quest_start, locate = dungeon_landmarks.quest_locate,
             goal = dungeon_landmarks.quest_goal;
    level_id outside = dgn_entrance("The Quest")->first;
    // The cast is needed because the subtraction yields an int, which braces will not narrow to
    // int8_t.
    level_id above_locate = {locate.dungeon, static_cast<int8_t>(locate.level - 1)};
    // The rows run in order on shared progress and cannot be shuffled: a first arrival at the
    // start gives 1 and the next gives 2, just as 35 turns to 36 and 40 to 41.
    struct step {
        level_id to, from;
        std::vector<int> shown;
    } steps[] = {
        {start, outside, {1}},
        {start, outside, {2}},
        {locate, above_locate, {35}},
        {start, above_locate, {}},  // back up from below: nothing
        {locate, above_locate, {36}},
        {locate, goal, {}},  // from below: nothing
        {goal, locate, {40}},
        {goal, locate, {41}},
    };
    for (const step &s : steps) {
        arrive(s.to, s.from);
        EXPECT_EQ(shown(), s.shown) << int(s.to.level) << " from " << int(s.from.level);
    }
    // Sets the low two bits of the not-ready count, after which the same arrival gives 3 instead
    // of 2.
    quest_status[0] |= 3 << quest0_not_ready_shift;
    arrive(start, outside);
    EXPECT_EQ(shown(), (std::vector<int>{3}));

    // Once the nemesis is dead the goal level is silent, and so is the
    // locate level; a completed quest silences them all.
    nemesis_killed();
    // Nothing was cleared before the kill, so the 3 of the last arrival still leads the list.
    EXPECT_EQ(shown(), (std::vector<int>{3, 80}));
    arrive(goal, locate);
    EXPECT_TRUE(shown().empty());
    arrive(locate, above_locate);
    EXPECT_TRUE(shown().empty());
    hero.event_bits |= event_quest_completed;
    arrive(start, outside);
    EXPECT_TRUE(shown().empty());
}

TEST_F(Quest, ThePortalCallsTheHeroHome) {
    level_id portal_level = dgn_entrance("The Quest")->first;
    level_id above = {portal_level.dungeon, static_cast<int8_t>(portal_level.level - 1)};
    hero.level = portal_level;
    hero.prev_level = above;
    quest_portal_call();
    hero.prev_level = dungeon_landmarks.quest_start;
    quest_portal_call();  // from the quest itself: nothing
    hero.prev_level = above;
    quest_portal_call();
    // Three calls, two messages: common 2 the first time, common 3 on the repeat, and none for the
    // call made on coming from the quest.
    EXPECT_EQ(shown(), (std::vector<int>{1002, 1003}));
    EXPECT_TRUE(hero.event_bits & event_quest_entry_shown);
    // The entry-shown bit is still set, so this is a repeated call, for which a Rogue gets common
    // message 4 instead of 3.
    hero_role = role_table[role_rogue];
    clear_seen();
    quest_portal_call();
    EXPECT_EQ(shown(), (std::vector<int>{1004}));
    hero.event_bits |= event_quest_expelled;
    clear_seen();
    quest_portal_call();
    EXPECT_TRUE(shown().empty());
}

TEST_F(Quest, TheNemesisMeetsFightsAndDies) {
    monster *nemesis = put_monster(hero_role.quest_nemesis, 19, 8);
    // Counts one visit to the goal level by hand, since the hero never travels there in this test.
    quest_status[1] |= 1 << quest1_goal_count_shift;
    quest_encounter(nemesis);
    quest_encounter(nemesis);
    EXPECT_EQ(shown(), (std::vector<int>{50, 51}));
    nemesis_battle_check(nemesis);
    EXPECT_TRUE(quest_status[1] & quest1_in_battle);
    clear_seen();
    // The taunts are picked at random, so only their range and the presence of at least one are
    // checked, not a sequence.
    for (int i = 0; i < 40; ++i) quest_encounter(nemesis);
    for (int n : shown()) EXPECT_TRUE(n >= 60 && n <= 69) << n;
    EXPECT_FALSE(shown().empty());
    // A sleeping nemesis ends the battle state that the same check set while it was awake.
    nemesis->asleep = true;
    nemesis_battle_check(nemesis);
    EXPECT_FALSE(quest_status[1] & quest1_in_battle);
    clear_seen();
    nemesis_killed();
    nemesis_killed();
    EXPECT_EQ(shown(), (std::vector<int>{80}));
}

TEST_F(Quest, TheArtifactIsTouchedOnceAndCompletesTheQuest) {
    // Marks the leader as met and the quest as given, so the later encounter goes to the artifact
    // without a greeting.
    quest_status[0] |= quest0_quest_given | quest0_met_leader;
    object *orb = make_object(artifacts[hero_role.quest_artifact].kind, false, false);
    orb->artifact = static_cast<uint8_t>(hero_role.quest_artifact);
    touched_quest_artifact(orb);
    touched_quest_artifact(orb);
    EXPECT_EQ(shown(), (std::vector<int>{70}));
    // No pickup code runs, so the orb is made the whole inventory by hand, and the carried flag
    // has to be set along with it.
    orb->next = nullptr;
    invent = orb;
    orb->location = loc_invent;
    hero.carried_specials |= carry_quest_artifact;
    clear_seen();
    quest_encounter(leader);
    EXPECT_EQ(shown(), (std::vector<int>{81, 1005}));
    // The nemesis was never killed here, so the artifact counts as won first.
    EXPECT_TRUE(quest_status[2] & quest2_artifact_before_nemesis);
    EXPECT_TRUE(quest_status[2] & quest2_leader_has_artifact);
    EXPECT_TRUE(hero.event_bits & event_quest_completed);
    clear_seen();
    quest_encounter(leader);
    EXPECT_EQ(shown(), (std::vector<int>{90}));
    // The Amulet flag alone changes the completed quest's message from 90 to 91.
    hero.carried_specials |= carry_amulet;
    clear_seen();
    quest_encounter(leader);
    EXPECT_EQ(shown(), (std::vector<int>{91}));
}

TEST_F(Quest, InfoGuardiansAndUnknownCharacters) {
    EXPECT_EQ(quest_info(0), hero_role.quest_artifact);
    EXPECT_EQ(quest_info(31), hero_role.quest_leader);
    EXPECT_EQ(quest_info(32), hero_role.quest_nemesis);
    EXPECT_EQ(quest_info(33), hero_role.quest_guardian);
    // A number that stands for nothing yields 0 and leaves a message line naming it.
    EXPECT_EQ(quest_info(7), 0);
    EXPECT_TRUE(said("quest_info(7)"));
    monster *guardian = put_monster(hero_role.quest_guardian, 22, 9);
    clear_seen();
    for (int i = 0; i < 20; ++i) quest_chat(guardian);
    for (int n : shown()) EXPECT_TRUE(n >= 5 && n <= 9) << n;
    // A dead nemesis together with the carried artifact moves the guardians' talk from 5-9 to
    // 10-14.
    quest_status[1] |= quest1_nemesis_dead;
    hero.carried_specials |= carry_quest_artifact;
    clear_seen();
    for (int i = 0; i < 20; ++i) quest_chat(guardian);
    for (int n : shown()) EXPECT_TRUE(n >= 10 && n <= 14) << n;
    monster *newt = put_monster(mk_newt, 22, 10);
    clear_seen();
    quest_chat(newt);
    ASSERT_FALSE(lines().empty());
    // rfind with position 0 tests for a prefix, leaving whatever follows it unchecked.
    EXPECT_EQ(lines()[0].rfind("quest_chat: Unknown quest character ", 0), 0u) << lines()[0];
}

TEST_F(Quest, ThePrisonerIsFreedOnce) {
    monster *prisoner = put_monster(mk_prisoner, 19, 8);
    prisoner->strategy |= strategy_wait_for_hero;
    prisoner->peaceful = false;
    // From a known zero, only a rise is required, not its size.
    hero.alignment_record = 0;
    int32_t record = hero.alignment_record;
    quest_encounter(prisoner);
    EXPECT_TRUE(said("\"I'm finally free!\""));
    EXPECT_TRUE(prisoner->peaceful);
    EXPECT_FALSE(prisoner->strategy & strategy_wait_for_hero);
    EXPECT_GT(hero.alignment_record, record);
    clear_seen();
    quest_encounter(prisoner);
    EXPECT_TRUE(lines().empty());
}

TEST_F(Quest, RandomEnemiesAreTheRolesOwn) {
    // A fixed seed makes the 400 draws repeatable, so the comparisons of counts below cannot waver
    // between runs.
    seed_random(11);
    int first = 0, second = 0, other = 0;
    for (int i = 0; i < 400; ++i) {
        const monster_kind *k = quest_enemy_kind();
        if (!k) continue;
        int n = monsndx(k);
        if (n == hero_role.quest_enemy1) ++first;
        else if (n == hero_role.quest_enemy2) ++second;
        else {
            ++other;
            EXPECT_TRUE(k->mclass == hero_role.quest_enemy1_class || k->mclass == hero_role.quest_enemy2_class)
                << k->name;
        }
    }
    // The Archeologist has no first enemy kind: only its class.
    EXPECT_EQ(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_GT(other, second);
}

}  // namespace
