// The hero's skills: the starting skills, practice and advancing, the slots
// that levels give and take, and the enhance menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat.h"
#include "core/hero_init.h"
#include "core/roles.h"
#include "tests/core/movement_fixture.h"

namespace {

// Holds the text of each menu row and, marked with "> ", the prompt. It is a static because the
// window hooks capture nothing and cannot reach the fixture.
std::vector<std::string> &menu_lines() {
    static std::vector<std::string> lines;
    return lines;
}
// The menu letter the fake player picks, or 0 for none.
char &menu_choice() {
    static char letter = 0;
    return letter;
}
// One row as the menu code offered it. The letter is what the player would press, and the
// identifier is what the menu code expects back for it.
struct shown_item {
    menu_id identifier;
    char letter;
};
std::vector<shown_item> &menu_items() {
    static std::vector<shown_item> items;
    return items;
}

// The fixture replaces the window calls with a fake menu: appended rows are recorded, and the
// pager picks the row whose letter is in menu_choice(). The other tests skip the menu, set a
// skill's level, maximum and practice with skill(), and call the skill functions directly.
class Skills : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        hero_role = role_table[role_valkyrie];
        // The three menu stores are statics that outlive a test, so each test starts by emptying
        // them.
        menu_lines().clear();
        menu_items().clear();
        menu_choice() = 0;
        active_port.open_window = [](int) { return 7; };
        active_port.menu_reset = [](int) {};
        active_port.close_window = [](int) {};
        active_port.menu_append_item = [](int, int, const menu_id *id, char letter, char, int, const char *text,
                                          bool) {
            menu_lines().push_back(text);
            // The identifier is copied, so the record does not depend on how long the caller's
            // variable lives.
            menu_items().push_back({*id, letter});
        };
        active_port.menu_finish = [](int, const char *prompt) { menu_lines().push_back(std::string("> ") + prompt); };
        active_port.menu_run_pager = [](int, int how, menu_pick **picks) {
            // A menu opened only for reading has a how of 0 and gives no picks; nor does a player
            // who chose no letter.
            if (how == 0 || !menu_choice()) return 0;
            // Headings and rows that cannot be chosen have an empty identifier and are passed
            // over. The match is handed back as an allocated array of one pick, with its length as
            // the return value.
            for (const shown_item &item : menu_items())
                if (item.letter == menu_choice() && item.identifier) {
                    *picks = static_cast<menu_pick *>(std::calloc(1, sizeof(menu_pick)));
                    (*picks)[0].identifier = item.identifier;
                    return 1;
                }
            return 0;
        };
    }
    void skill(int s, int level, int maximum, int practice) {
        hero.skills[s] = {static_cast<int8_t>(level), static_cast<int8_t>(maximum), static_cast<uint16_t>(practice)};
    }
    bool menu_has(const std::string &line) const {
        for (const std::string &l : menu_lines())
            if (l == line) return true;
        return false;
    }
};

TEST_F(Skills, PracticeNeededGrowsWithTheSquareOfTheLevel) {
    // These are 20 times the square of the level: level 3 needs 20 * 9 = 180. The levels count
    // from 1 at Unskilled, hence the index of level - 1.
    const int needed[] = {20, 80, 180, 320, 500};
    // Ten slots cover every step tried here, so practice alone decides. One point short must
    // refuse and the exact number must do.
    hero.weapon_slots = 10;
    for (int level = skill_unskilled; level <= skill_master; ++level) {
        skill(skill_bare_hands, level, skill_grand_master, needed[level - 1] - 1);
        EXPECT_FALSE(skill_advance_ready(skill_bare_hands, false)) << "level " << level;
        skill(skill_bare_hands, level, skill_grand_master, needed[level - 1]);
        EXPECT_TRUE(skill_advance_ready(skill_bare_hands, false)) << "level " << level;
    }
}

TEST_F(Skills, SlotsCostTheLevelForWeaponsAndHalfForTheRest) {
    for (int level = skill_unskilled; level <= skill_skilled; ++level) {
        skill(skill_dagger, level, skill_expert, 0);
        skill(skill_two_weapon, level, skill_expert, 0);
        EXPECT_EQ(skill_slot_cost(skill_dagger), level);
        EXPECT_EQ(skill_slot_cost(skill_two_weapon), level);
    }
    // Half the level, rounded up: levels 1 and 2 cost one slot, 3 and 4 cost two, 5 costs three.
    const int costs[] = {1, 1, 2, 2, 3};
    for (int level = skill_unskilled; level <= skill_master; ++level) {
        skill(skill_bare_hands, level, skill_grand_master, 0);
        EXPECT_EQ(skill_slot_cost(skill_bare_hands), costs[level - 1]);
    }
    // Practice of 80 is just enough to leave Basic, but that step costs two slots and only one is
    // free. So the skill is not ready, yet it counts as blocked, which means that only the slots
    // are wanting.
    skill(skill_dagger, skill_basic, skill_expert, 80);
    hero.weapon_slots = 1;
    EXPECT_FALSE(skill_advance_ready(skill_dagger, false)) << "two slots are needed";
    EXPECT_TRUE(skill_advance_blocked(skill_dagger));
}

TEST_F(Skills, ASixtyFirstAdvanceIsNeverOffered) {
    // Practice and slots are far more than enough, so the sixty advances already made are the only
    // thing left to refuse. Such a skill is not reported as blocked either, since more slots would
    // not help.
    skill(skill_dagger, skill_basic, skill_expert, 1000);
    hero.weapon_slots = 100;
    hero.skills_advanced = 60;
    gflags.debug_mode = true;
    EXPECT_FALSE(skill_advance_ready(skill_dagger, false));
    EXPECT_FALSE(skill_advance_ready(skill_dagger, true)) << "not even in debug mode without practice";
    EXPECT_FALSE(skill_advance_blocked(skill_dagger));
}

TEST_F(Skills, TheBareHandedSkillIsMartialArtsForSamuraiAndMonks) {
    struct {
        int role;
        const char *name;
    } cases[] = {{role_samurai, "martial arts"}, {role_monk, "martial arts"}, {role_priest, "bare handed combat"}};
    for (const auto &c : cases) {
        // The name is looked up for the present role, so the role is set before each question.
        hero_role = role_table[c.role];
        EXPECT_STREQ(skill_name(skill_bare_hands), c.name);
    }
    EXPECT_STREQ(skill_name(skill_dagger), "dagger");
    EXPECT_STREQ(skill_name(skill_polearms), "polearms");
    EXPECT_STREQ(skill_name(skill_unicorn_horn), "unicorn horn");
}

TEST_F(Skills, TheStartingWeaponBeginsAtBasicAndTheRestUnskilled) {
    hero_role = role_table[role_valkyrie];
    // The sword has to be in the inventory before skill_init runs, since the carried weapon is
    // what lifts its skill to Basic.
    carry(kind_long_sword);
    skill_init(role_skill_list(role_valkyrie));
    EXPECT_EQ(hero.skills[skill_long_sword].level, skill_basic);
    // Twenty is the practice that the step from Unskilled to Basic asks for, as if the hero had
    // earned it.
    EXPECT_EQ(hero.skills[skill_long_sword].practice, 20);
    EXPECT_EQ(hero.skills[skill_dagger].level, skill_unskilled);
    EXPECT_EQ(hero.skills[skill_dagger].maximum, skill_expert);
    EXPECT_EQ(hero.skills[skill_knife].level, skill_restricted) << "not in the Valkyrie's table";
    EXPECT_EQ(hero.skills[skill_bare_hands].level, skill_unskilled) << "Expert at most: no head start";
    hero_role = role_table[role_samurai];
    skill_init(role_skill_list(role_samurai));
    EXPECT_EQ(hero.skills[skill_bare_hands].level, skill_basic) << "a Master at most starts at Basic";
}

TEST_F(Skills, PracticeThatMakesASkillReadyTellsItOnce) {
    // From 18 the first point gives 19, still short of 20. The second reaches 20 and brings the
    // message, and the third finds the skill ready already and stays silent.
    skill(skill_dagger, skill_unskilled, skill_expert, 18);
    // Without a free slot the skill would not become ready, and the message would not come at 20.
    hero.weapon_slots = 1;
    practice_skill(skill_dagger, 1);
    EXPECT_EQ(times_said("You feel more confident in your weapon skills."), 0);
    practice_skill(skill_dagger, 1);
    practice_skill(skill_dagger, 1);
    EXPECT_EQ(times_said("You feel more confident in your weapon skills."), 1) << all_lines();
    skill(skill_knife, skill_restricted, skill_restricted, 0);
    practice_skill(skill_knife, 50);
    EXPECT_EQ(hero.skills[skill_knife].practice, 0) << "a restricted skill does not train";
}

TEST_F(Skills, LosingALevelWithoutFreeSlotsUndoesTheLatestAdvance) {
    skill(skill_dagger, skill_unskilled, skill_expert, 200);
    skill(skill_bare_hands, skill_unskilled, skill_expert, 200);
    // Exactly the price of the three advances below: 1 + 2 + 1.
    hero.weapon_slots = 4;
    raise_skill_level(skill_dagger);       // Unskilled to Basic: 1 slot
    raise_skill_level(skill_dagger);       // Basic to Skilled: 2 slots
    raise_skill_level(skill_bare_hands);   // 1 slot
    EXPECT_EQ(hero.weapon_slots, 0);
    EXPECT_TRUE(said("You are now more skilled in dagger.")) << all_lines();
    // No slot is free, so the last advance is undone. Its one slot comes back and is lost at once,
    // which leaves 0.
    lose_weapon_skill(1);
    EXPECT_EQ(hero.skills[skill_bare_hands].level, skill_unskilled);
    EXPECT_EQ(hero.skills[skill_dagger].level, skill_skilled) << "only the latest advance is undone";
    EXPECT_EQ(hero.weapon_slots, 0);
    // Now the dagger's step to Skilled is the latest. Undoing it returns 2 slots and the lost
    // level takes 1, so 1 stays free.
    lose_weapon_skill(1);
    EXPECT_EQ(hero.skills[skill_dagger].level, skill_basic);
    EXPECT_EQ(hero.weapon_slots, 1) << "the advance cost 2; one of them comes back";
    // Three advances were made and two undone. The count must follow, as it is also what the limit
    // of sixty is checked against.
    EXPECT_EQ(hero.skills_advanced, 1);
    lose_weapon_skill(1);
    EXPECT_EQ(hero.weapon_slots, 0) << "a free slot goes first";
    EXPECT_EQ(hero.skills[skill_dagger].level, skill_basic);
}

TEST_F(Skills, TheEnhanceMenuListsTheGroupsAndAdvancesThePick) {
    // Every skill is wiped first, so the menu can list only the three set below.
    for (hero_skill &s : hero.skills) s = {};
    // One skill for each kind of row. The dagger has its 20 practice points and costs one slot, so
    // it can be picked. The knife stands at its maximum and gets "#". Bare hands have the 180 they
    // need but cost two slots with one free, and get "*".
    skill(skill_dagger, skill_unskilled, skill_expert, 25);
    skill(skill_knife, skill_basic, skill_basic, 80);
    skill(skill_bare_hands, skill_skilled, skill_expert, 180);
    hero.weapon_slots = 1;
    menu_choice() = 'a';
    EXPECT_EQ(enhance_command(), 0) << "takes no time";
    EXPECT_TRUE(menu_has("(Skill flagged by \"*\" may be enhanced when you're more experienced.)"));
    EXPECT_TRUE(menu_has("(Skill flagged by \"#\" cannot be enhanced any further.)"));
    EXPECT_TRUE(menu_has("Fighting Skills"));
    // Names are padded to the longest one listed, the 18 letters of "bare handed combat". A marked
    // row starts with three spaces, the mark and two more, and a row that can be picked with only
    // two.
    EXPECT_TRUE(menu_has("   *  bare handed combat [Skilled]"));
    EXPECT_TRUE(menu_has("Weapon Skills"));
    EXPECT_TRUE(menu_has("  dagger             [Unskilled]"));
    EXPECT_TRUE(menu_has("   #  knife              [Basic]"));
    EXPECT_TRUE(menu_has("> Pick a skill to advance:"));
    EXPECT_EQ(hero.skills[skill_dagger].level, skill_basic);
    EXPECT_TRUE(said("You are now more skilled in dagger.")) << all_lines();
    EXPECT_EQ(hero.weapon_slots, 0);

    menu_lines().clear();
    // The slot is spent and the dagger, now Basic, would need 80 practice points, so nothing can
    // be picked and the prompt changes.
    enhance_command();
    EXPECT_TRUE(menu_has("> Current skills:"));
}

}  // namespace
