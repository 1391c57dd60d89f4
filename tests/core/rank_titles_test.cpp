// Rank titles, the level label and the status redraw request.

#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "core/hero.h"
#include "core/status.h"
#include "tests/core/character_fixture.h"

namespace {

using character_test::HeroCharacter;

TEST(RankTitles, RankOfALevel) {
    // The pairs stand on both sides of the steps between ranks. From level 3 on they fit (level +
    // 2) / 4 in whole numbers: 5 gives 7 / 4 = 1 and 6 gives 8 / 4 = 2. Level 2 is the exception,
    // since the division would give 1 and the expected rank is 0.
    const int ranks[][2] = {{1, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {9, 2}, {10, 3}, {26, 7}, {29, 7}, {30, 8}, {31, 8}};
    for (const auto &r : ranks) EXPECT_EQ(rank_index(r[0]), r[1]) << r[0];
}

TEST_F(HeroCharacter, TitlesByRoleLevelAndGender) {
    struct title_case {
        int role, level;
        bool female;
        const char *title;
    };
    const title_case cases[] = {
        {role_priest, 10, true, "Priestess"},
        {role_priest, 14, true, "Curate"},  // no female form at rank 4
        {role_priest, 10, false, "Priest"},
        {role_wizard, 30, false, "Mage"},
        {role_tourist, 1, false, "Rambler"},
        {role_valkyrie, 30, true, "Lady"},
        {role_knight, 26, true, "Dame"},
    };
    // Each row passes monster_kind, for the women too, so the female flag alone selects the female
    // title.
    for (const title_case &c : cases)
        EXPECT_STREQ(role_rank_title(c.level, role_table[c.role].monster_kind, c.female), c.title)
            << role_table[c.role].name_male << " " << c.level;
    EXPECT_STREQ(role_rank_title(10, role_table[role_priest].female_monster_kind, true), "Priestess")
        << "the female kind names the role too";

    become(role_samurai, race_human);
    EXPECT_STREQ(role_rank_title(6, -1, true), "Kunoichi") << "an unknown kind means the hero's role";
    // hero_rank_title takes no arguments, so level and gender have to be set in the globals before
    // the call.
    hero.experience_level = 1;
    gflags.female = false;
    EXPECT_STREQ(hero_rank_title(), "Hatamoto");

    // Emptying hero_role leaves role_table as it was. The two checks below walk down the
    // fallbacks: first the role's name, then, with that null as well, a fixed word.
    hero_role = role_info{};
    hero_role.name_male = "Nameless";
    EXPECT_STREQ(role_rank_title(5, -1, false), "Nameless") << "a role without titles gives its name";
    hero_role.name_male = nullptr;
    EXPECT_STREQ(role_rank_title(5, -1, false), "Player");
}

TEST(RankTitles, TitleTextToKind) {
    int rank = -1, length = -1;
    // The title only has to start the text, so a name may follow it. The length is that of the
    // title that matched, not of the word in the text: 9 letters here, though the word has 10.
    EXPECT_EQ(rank_title_to_kind("Chevaliere Ysolde", &rank, &length), role_table[role_knight].monster_kind);
    EXPECT_EQ(rank, 6);
    EXPECT_EQ(length, 9) << "the male Chevalier is tried first";
    EXPECT_EQ(rank_title_to_kind("hatamoto", &rank, &length), role_table[role_samurai].monster_kind);
    EXPECT_EQ(rank, 0);
    EXPECT_EQ(length, 8);
    EXPECT_EQ(rank_title_to_kind("High Priestess of Moloch", &rank, &length), role_table[role_priest].monster_kind);
    EXPECT_EQ(length, 11) << "High Priest is a prefix of it";
    EXPECT_EQ(rank_title_to_kind("matriarch", &rank, &length), role_table[role_priest].female_monster_kind);
    EXPECT_EQ(rank, 7);
    EXPECT_EQ(length, 9);
    // Both out pointers may be null when the caller wants the kind alone.
    EXPECT_EQ(rank_title_to_kind("Plunderess", nullptr, nullptr), role_table[role_barbarian].monster_kind)
        << "a role with one kind keeps it for female titles";
    EXPECT_EQ(rank_title_to_kind("Grand Vizier", &rank, &length), -1);
    EXPECT_EQ(rank_title_to_kind(nullptr, &rank, &length), -1);
}

TEST_F(HeroCharacter, LongestTitleOfTheRole) {
    become(role_ranger, race_human);
    measure_rank_titles();
    EXPECT_EQ(longest_rank_title, 14) << "Reconnoiteress";
    // The second measurement has to fall from 14 to 8, so measure_rank_titles must start afresh
    // for each role and not keep the longest title seen so far.
    become(role_samurai, race_human);
    measure_rank_titles();
    EXPECT_EQ(longest_rank_title, 8) << "Hatamoto, Kunoichi";
}

TEST_F(HeroCharacter, PlainDepthLabel) {
    char label[32];
    hero.level = level_id{0, 3};
    EXPECT_EQ(format_level_label(label, sizeof label), 0);
    EXPECT_EQ(std::string(label), "Dlvl:3  ");
    // One and two digit depths both give eight characters, so the text after the label keeps its
    // column.
    hero.level = level_id{0, 42};
    format_level_label(label, sizeof label);
    EXPECT_EQ(std::string(label), "Dlvl:42 ");
    format_level_label(label, 4);
    EXPECT_EQ(std::string(label), "Dlv") << "cut to the buffer";
}

std::vector<int> redrawn_windows;
void note_redraw(int window, int, const char *text) {
    // Only calls with empty text are recorded, since that is how the redraw request reaches the
    // port.
    if (!*text) redrawn_windows.push_back(window);
}

TEST_F(HeroCharacter, StatusRedrawAsksThePortAndClearsTheRequests) {
    redrawn_windows.clear();
    active_port.write_text = note_redraw;
    status_window = 2;
    gflags.status_redraw = gflags.status_redraw_full = true;
    update_status_lines();
    EXPECT_EQ(redrawn_windows, std::vector<int>{2});
    EXPECT_FALSE(gflags.status_redraw);
    EXPECT_FALSE(gflags.status_redraw_full);
    status_window = -1;
    update_status_lines();
    EXPECT_EQ(redrawn_windows.size(), 1u) << "no status window yet";
}

}  // namespace
