// The debug-mode commands: refusals outside debug mode, the experience
// level command, creation by name, and the listings of seen vectors, wall
// modes and memory use.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/debug_commands.h"
#include "core/roles.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster_creation.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "tests/core/command_port_fixture.h"

namespace {

using command_test::rec;
// Answers waiting to be typed, taken from the front, one for each prompt. What a command leaves
// here shows how many questions it asked.
std::deque<std::string> typed_lines;
// The prompts shown, in order. An empty list proves that a command asked nothing.
std::vector<std::string> line_prompts;

// Gives each test a human valkyrie on a level that is one large room, with a scripted keyboard in
// place of the real one. Tests queue their answers in typed_lines, run a command and then look at
// the global game state, the messages in rec or the last text window. TearDown frees the monsters
// and objects that a test left in the global lists, so a test may create them without cleaning up.
class DebugCommands : public command_test::CommandFixture {
protected:
    void SetUp() override {
        CommandFixture::SetUp();
        typed_lines.clear();
        line_prompts.clear();
        active_port.read_line = [](const char *prompt, char *buffer, size_t size) {
            line_prompts.push_back(prompt);
            // With no answer left the prompt gets Escape, so a command that asks more often than
            // expected is cancelled and does not wait for input.
            std::string answer = typed_lines.empty() ? "\x1b" : typed_lines.front();
            if (!typed_lines.empty()) typed_lines.pop_front();
            std::snprintf(buffer, size, "%s", answer.c_str());
        };
        hero_role = role_table[role_valkyrie];
        hero_race = race_table[race_human];
        hero_monster = monster{};
        hero_monster.kind = kind_of(mk_human);
        clear_level_state();
        // Column 0 and the first and last rows keep their cleared terrain. The wall mode listing
        // shows them as x.
        for (int x = 1; x < map_columns; ++x)
            for (int y = 1; y < map_rows - 1; ++y) level_cell(x, y).terrain = terrain_room;
    }
    void TearDown() override {
        while (fmon) {
            monster *m = fmon;
            // The list head moves on before the record is freed, since the next pointer is gone
            // afterwards.
            fmon = m->next;
            remove_monster_at(m->x, m->y);
            free_monster_record(m);
        }
        while (object *o = invent) {
            invent = o->next;
            // The object is taken out of the inventory chain completely before it is freed, so
            // that the rest of the chain is not reached through it.
            o->next = nullptr;
            o->location = loc_free;
            free_object_tree(o);  // with what the containers hold
        }
        clear_level_state();
        CommandFixture::TearDown();
    }
    // The lines of the text window opened last.
    const std::vector<std::string> &last_window() { return rec.windows.rbegin()->second; }
};

TEST_F(DebugCommands, ControlKeysRefuseOutsideDebugModeAndTakeNoTime) {
    for (const char *key : {"^E", "^G", "^I", "^O", "^V", "^W"}) {
        // Cleared for each key so that the refusal of an earlier key cannot satisfy the check.
        rec.messages.clear();
        command(key);
        EXPECT_TRUE(shown(std::string("Unavailable command '") + key + "'.")) << key << messages_text();
        EXPECT_FALSE(gflags.last_command_took_time) << key;
    }
    EXPECT_TRUE(line_prompts.empty()) << "nothing was asked";
}

TEST_F(DebugCommands, LevelChangeDrainsOrRaisesOneLevelAtATime) {
    struct row {
        int from;
        const char *answer;
        int to;
        const char *message;  // or empty
    };
    // Levels are held between 1 and 30, so 0 leads to 1 and 99 to 30. A target beyond a limit that
    // is already reached gives a message and no change. Text that is not a number, an empty answer
    // and Escape all cancel, while blanks around a number are accepted.
    const row rows[] = {
        {5, "0", 1, ""},
        {28, "99", 30, ""},
        {7, "7", 7, "You are already that experienced."},
        {1, "0", 1, "You are already as inexperienced as you can get."},
        {30, "31", 30, "You are already as experienced as you can get."},
        {4, "four", 4, "Never mind."},
        {4, "", 4, "Never mind."},
        {4, "\x1b", 4, "Never mind."},
        {3, " 6 ", 6, ""},
    };
    for (const row &r : rows) {
        rec.messages.clear();
        // Both levels start equal, and the check below expects both to follow. A level lowered by
        // this command therefore lowers the highest level as well.
        hero.experience_level = hero.highest_level = r.from;
        hero.experience = 0;
        hero.hp = hero.hp_max = 100;
        typed_lines = {r.answer};
        level_change_command();
        EXPECT_EQ(hero.experience_level, r.to) << r.from << " to " << r.answer;
        EXPECT_EQ(hero.highest_level, r.to) << r.from << " to " << r.answer;
        if (*r.message) {
            EXPECT_TRUE(shown(r.message)) << r.answer << messages_text();
        }
    }
    EXPECT_EQ(line_prompts[0], "To what experience level do you want to be set?");
}

TEST_F(DebugCommands, MonsterPolymorphControlToggles) {
    iflags.debug_choose_polymorph = false;
    monpolycontrol_command();
    EXPECT_TRUE(iflags.debug_choose_polymorph);
    monpolycontrol_command();
    EXPECT_FALSE(iflags.debug_choose_polymorph);
    EXPECT_EQ(rec.messages, (std::vector<std::string>{"Monster polymorph control is on.",
                                                      "Monster polymorph control is off."}));
}

TEST_F(DebugCommands, CreationByNameClassAndAttitude) {
    // The records of the monster kinds are global. They are reset here and at the end, so the test
    // neither depends on earlier tests nor affects later ones.
    reset_kind_vitals();
    typed_lines = {"tame jackal"};
    ASSERT_TRUE(create_monster_by_prompt());
    ASSERT_NE(fmon, nullptr);
    EXPECT_EQ(monsndx(fmon->kind), mk_jackal);
    EXPECT_GT(fmon->tameness, 0);

    // Two blanks and capitals are accepted, and the attitude word is split off before the kind is
    // looked up. The new monster stands at the head of fmon.
    typed_lines = {"hostile  GUARD"};
    ASSERT_TRUE(create_monster_by_prompt());
    EXPECT_EQ(monsndx(fmon->kind), mk_human_zombie) << "a guard is made as a human zombie";
    EXPECT_FALSE(fmon->peaceful);

    multi_turns = 2;  // a count of 3
    // A single letter stands for a monster class, here the dogs. The jackal made earlier belongs
    // to it too, so 3 + 1 = 4 are counted; the zombie does not.
    typed_lines = {"d"};
    ASSERT_TRUE(create_monster_by_prompt());
    int dogs = 0;
    for (monster *m = fmon; m; m = m->next) dogs += m->kind->mclass == mclass_dog;
    EXPECT_EQ(dogs, 4) << "three of the class, and the jackal";
    EXPECT_EQ(multi_turns, 0);

    rec.messages.clear();
    // Five wrong names use up the tries. Each gives a message and the closing one makes six, while
    // the valid sixth answer stays in the queue.
    typed_lines = {"xyzzy", "xyzzy", "xyzzy", "xyzzy", "xyzzy", "jackal"};
    EXPECT_FALSE(create_monster_by_prompt());
    EXPECT_EQ(rec.messages.size(), 6u);
    EXPECT_EQ(rec.messages.back(), "That's enough tries!");
    EXPECT_EQ(typed_lines.size(), 1u) << "no sixth question";
    typed_lines = {"\x1b"};
    EXPECT_FALSE(create_monster_by_prompt());
    reset_kind_vitals();
}

TEST_F(DebugCommands, WallModesMarkEachKindOfSquare) {
    level_cell(3, 2).terrain = terrain_hwall;
    level_cell(3, 2).flags = 5;
    level_cell(4, 2).terrain = terrain_sdoor;
    level_cell(5, 2).terrain = terrain_corridor;
    level_cell(6, 2).terrain = terrain_door;
    level_cell(7, 2).terrain = terrain_pool;
    level_cell(8, 2).terrain = terrain_fountain;
    hero.x = 9;
    hero.y = 2;
    show_wall_modes();
    const std::vector<std::string> &rows = last_window();
    ASSERT_EQ(rows.size(), 21u);
    // Read from column 0: x for the untouched edge, two room squares, the wall's mode 5, the
    // secret door's mode 0, # for the corridor, a dot for the door, x for the pool, a dot for the
    // fountain, the hero and one more room square.
    EXPECT_EQ(rows[2].substr(0, 11), "x..50#.x.@.");
    EXPECT_EQ(rows[2].size(), 40u) << "the text window's width";
    EXPECT_EQ(rows[0], std::string(40, 'x'));
}

TEST_F(DebugCommands, SeenVectorsCoverTwentyColumnsAroundTheHero) {
    hero.x = 10;
    hero.y = 3;
    level_cell(1, 3).seen_from = 0xff;
    level_cell(2, 3).seen_from = 0x81;
    level_cell(12, 3).seen_from = 0x0f;
    level_cell(21, 3).seen_from = 0x11;  // past the window's twenty columns
    show_seen_vectors();
    const std::vector<std::string> &rows = last_window();
    ASSERT_EQ(rows.size(), 21u);
    // Each column takes two hexadecimal digits, and the listing starts at column 1. Columns 3 to 9
    // are zero and give 14 blanks, the hero at column 10 is @@, column 11 is blank and column 12
    // shows 0f.
    EXPECT_EQ(rows[3], "ff81              @@  0f");
    EXPECT_EQ(rows[0], "") << "trailing blanks are cut";
}

// The map listings fit the 40-character text window: the columns shown
// are those around the hero, held inside the map at its edges.
TEST_F(DebugCommands, TheMapListingsFitTheTextWindowAroundTheHero) {
    // Gives each square a value to print, so that no row of the seen vectors is shortened by
    // trailing blanks and the width check sees full rows.
    for (int y = 0; y < map_rows; ++y)
        for (int x = 0; x < map_columns; ++x) level_cell(x, y).seen_from = 0x01;
    // The expected place follows from the first column shown. With one character for each column,
    // a hero at 45 sees columns from 25 on, so 45 - 25 = 20; at 78 the view stops at column 40,
    // giving 38. Seen vectors use two characters and start at column 60 there, giving (78 - 60) *
    // 2 = 36.
    struct {
        const char *name;
        int (*show)();
        int hero_x;
        size_t hero_at;  // the hero's character in its row
    } cases[] = {
        {"wall modes, at the left edge", show_wall_modes, 3, 3},
        {"wall modes, mid-map", show_wall_modes, 45, 20},
        {"wall modes, at the right edge", show_wall_modes, 78, 38},
        {"vision, at the left edge", show_vision_array, 3, 2},
        {"vision, mid-map", show_vision_array, 45, 20},
        {"vision, at the right edge", show_vision_array, 78, 38},
        {"seen vectors, at the left edge", show_seen_vectors, 3, 4},
        {"seen vectors, mid-map", show_seen_vectors, 45, 20},
        {"seen vectors, at the right edge", show_seen_vectors, 78, 36},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        hero.x = c.hero_x;
        hero.y = 4;
        c.show();
        const std::vector<std::string> &rows = last_window();
        // The map rows are the last ones in the window, so the hero's row is counted from the end.
        // That holds whether or not a listing puts other lines above the map.
        const std::string &hero_row = rows[rows.size() - map_rows + 4];
        for (const std::string &row : rows) {
            // A line that begins with "Flags:" is not part of the map and is exempt from the width
            // limit.
            if (row.rfind("Flags:", 0) != 0) {
                EXPECT_LE(row.size(), 40u) << row;
            }
        }
        EXPECT_EQ(hero_row.find('@'), c.hero_at) << hero_row;
    }
}

TEST_F(DebugCommands, MemoryStatisticsCountChainsAndContents) {
    object *box = make_object(kind_large_box, false, false);
    object *inside = make_object(kind_apple, false, false);
    // The apple leaves no trace in the inventory count: invent holds the box and the dagger, 2
    // records, and the apple appears as the single contained one, 3 in total.
    add_to_container(box, inside);
    addinv(box);
    addinv(make_object(kind_dagger, false, false));
    show_memory_statistics();
    const std::vector<std::string> &lines = last_window();
    char expected[80];
    long size = static_cast<long>(sizeof(object));
    // The search below compares whole lines, so this format has to match the listing to the blank.
    // The sizes are the number of records times the size of one object.
    std::snprintf(expected, sizeof expected, "%-18s %4ld  %6ld", "invent", 2L, 2 * size);
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
    std::snprintf(expected, sizeof expected, "%-18s %4ld  %6ld", "contained", 1L, size);
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
    std::snprintf(expected, sizeof expected, "%-18s %4ld  %6ld", "Total", 3L, 3 * size);
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
    EXPECT_EQ(lines.front(), "Current memory statistics:");
}

}  // namespace
