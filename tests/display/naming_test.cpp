// Naming: monsters picked on the map, single objects (with the artifacts'
// names and the slip of the hand), and the names the player calls kinds.

#include <cstring>
#include <deque>
#include <string>

#include "core/game.h"
#include "display/object_naming.h"
#include "tests/core/movement_fixture.h"
#include "tests/objects/artifact_fixture.h"
#include "tests/objects/scripted_port.h"

namespace {

// Drives the naming commands with scripted input and checks the stored names and the messages. For
// monsters, a test queues cursor keys and typed answers here, and hooks on the port hand them out
// as the command asks; prompts are recorded on the way. For objects, a scripted inventory port
// plays the same part through port_state. Naming may replace the record of a monster or object, so
// tests fetch it again from the grid, the inventory or the return value before looking at it.
std::deque<int> cursor_keys;
std::deque<std::string> names_typed;
std::vector<std::string> prompts;

class MonsterNaming : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        cursor_keys.clear();
        names_typed.clear();
        prompts.clear();
        // The player's name is a global shared with other tests, so it is saved here and put back
        // in TearDown. The messages below expect "Tester".
        std::snprintf(saved_name, sizeof saved_name, "%s", player_name);
        std::snprintf(player_name, player_name_size, "Tester");
        // The hooks go in after the base SetUp, so that they are the ones in force. An empty queue
        // answers 27, Escape, so a command that asks for more keys than were scripted gives up
        // instead of waiting.
        active_port.read_key_or_click = [](int *, int *, int *) {
            if (cursor_keys.empty()) return 27;
            int k = cursor_keys.front();
            cursor_keys.pop_front();
            return k;
        };
        active_port.read_line = [](const char *prompt, char *buffer, size_t size) {
            prompts.push_back(prompt);
            // With nothing queued the answer is an Escape character, so an unexpected prompt is
            // cancelled rather than given an empty name.
            std::string answer = names_typed.empty() ? "\033" : names_typed.front();
            if (!names_typed.empty()) names_typed.pop_front();
            std::snprintf(buffer, size, "%s", answer.c_str());
        };
        gflags.verbose = false;
        lit_room(10, 5, 30, 12);
        place_hero(12, 7);
    }
    void TearDown() override {
        std::snprintf(player_name, player_name_size, "%s", saved_name);
        MovementLevel::TearDown();
    }
    // The monster's record after naming, which may have moved.
    monster *at(int x, int y) { return monster_grid[x][y]; }
    char saved_name[player_name_size] = "";
};

TEST_F(MonsterNaming, TheHeroCannotBeRenamed) {
    struct row {
        int charisma;
        bool female;
        const char *said;
    } rows[] = {
        {15, false, "This handsome creature is called Tester and cannot be renamed."},
        {18, true, "This beautiful creature is called Tester and cannot be renamed."},
        {14, true, "This ugly creature is called Tester and cannot be renamed."},
    };
    for (const row &r : rows) {
        movement_lines().clear();
        hero.attributes.attr_current[attr_cha] = hero.attributes.attr_max[attr_cha] = static_cast<int8_t>(r.charisma);
        gflags.female = r.female;
        // The cursor starts on the hero, so a lone '.' picks the hero's own square. The refusal
        // comes before any name is asked for, which is why prompts stays empty.
        cursor_keys = {'.'};
        EXPECT_EQ(name_monster_command(), 0);
        EXPECT_TRUE(said(r.said)) << all_lines();
        EXPECT_TRUE(prompts.empty());
    }
}

TEST_F(MonsterNaming, AMonsterInSightTakesANameOfUpTo62Characters) {
    put_monster(mk_jackal, 14, 7);
    std::string long_name(70, 'x');
    // Replaces the first five characters without changing the length, so the name is still 70 long
    // and must be cut.
    long_name.replace(0, 5, "Fido ");
    // Two steps right take the cursor from the hero at column 12 to the jackal at column 14.
    cursor_keys = {'l', 'l', '.'};
    names_typed = {long_name};
    name_monster_command();
    ASSERT_EQ(prompts, std::vector<std::string>{"What do you want to call the jackal?"});
    monster *named = at(14, 7);
    ASSERT_NE(monster_own_name(named), nullptr);
    EXPECT_EQ(std::string(monster_own_name(named)), long_name.substr(0, 62));
    // The stored length counts the terminating zero: 62 characters kept plus 1.
    EXPECT_EQ(named->name_length, 63);
    // The fixture's list still holds the pointer from before the naming, so its last entry is
    // replaced by the record now on the grid. The same is done after the second naming.
    monsters.back() = named;

    // Runs of blanks collapse.
    cursor_keys = {'l', 'l', '.'};
    names_typed = {"  Old   Yeller "};
    name_monster_command();
    monsters.back() = at(14, 7);
    EXPECT_STREQ(monster_own_name(at(14, 7)), "Old Yeller");
}

TEST_F(MonsterNaming, WhatCannotBeNamed) {
    put_monster(mk_medusa, 14, 7);
    cursor_keys = {'l', 'l', '.'};
    // An answer is queued so that a refusal cannot be mistaken for a cancelled prompt: the name is
    // available and Medusa still ends up without one.
    names_typed = {"Gorgo"};
    name_monster_command();
    EXPECT_TRUE(said("Medusa doesn't like being called names!")) << all_lines();
    EXPECT_EQ(monster_own_name(at(14, 7)), nullptr);

    monster *hidden = put_monster(mk_jackal, 16, 7);
    hidden->invisible = true;
    struct row {
        std::deque<int> keys;
        const char *said;
    } rows[] = {
        {{'l', '.'}, "I see no monster there."},            // nothing there
        {{'l', 'l', 'l', 'l', '.'}, "I see no monster there."},  // unseen invisible
    };
    for (const row &r : rows) {
        movement_lines().clear();
        cursor_keys = r.keys;
        name_monster_command();
        EXPECT_TRUE(said(r.said)) << all_lines();
    }
    // The queue has been used up by now, so the hallucination refusal needs no picked square.
    set_property_timeout(prop_hallucination, 10);
    movement_lines().clear();
    name_monster_command();
    EXPECT_TRUE(said("You would never recognize it anyway.")) << all_lines();
}

class ObjectNaming : public ArtifactTest {
protected:
    void SetUp() override {
        ArtifactTest::SetUp();
        // The scripted state is cleared before the port is installed, so no typed lines or
        // questions from an earlier test carry over.
        port_state = inventory_port_state{};
        active_port = inventory_port();
    }
    bool said(const std::string &text) const {
        for (const std::string &l : shown_lines())
            if (l == text) return true;
        return false;
    }
};

TEST_F(ObjectNaming, ArtifactNamesAreSpeltTheirWayOrSlip) {
    // The name of an artifact that may be named into being makes it.
    object *blade = carried(plain(kind_elven_broadsword));
    port_state.lines_typed = {"orcrist"};
    name_object_prompt(blade);
    // Naming may replace the object, so the pointer is read again from the head of the inventory,
    // where the blade is the only thing carried. The lower-case "orcrist" comes back in the
    // artifact's own spelling.
    blade = invent;
    EXPECT_STREQ(object_own_name(blade), "Orcrist");
    EXPECT_NE(blade->artifact, 0);

    // A second one: the artifact exists, so the engraving hand slips.
    object *second = carried(plain(kind_elven_broadsword));
    port_state.lines_typed = {"Orcrist"};
    name_object_prompt(second);
    // The second sword may have a new record too, so it is found as the carried object that is not
    // the blade.
    object *named = nullptr;
    for (object *o = invent; o; o = o->next)
        if (o != blade) named = o;
    ASSERT_NE(named, nullptr);
    std::string name = object_own_name(named);
    ASSERT_EQ(name.size(), 7u);
    // The slip changes exactly one letter for a different one and keeps the length at 7. The
    // result no longer matches the artifact's name, and the sword stays an ordinary one.
    int differences = 0;
    for (size_t i = 0; i < name.size(); ++i) differences += name[i] != "Orcrist"[i];
    EXPECT_EQ(differences, 1) << name;
    EXPECT_EQ(named->artifact, 0);
    EXPECT_TRUE(said("While engraving your hand slips.")) << shown_lines().size();
    EXPECT_TRUE(said("You engrave: \"" + name + "\"."));

    // An artifact resists any new name.
    shown_lines().clear();
    port_state.lines_typed = {"Bob"};
    name_object_prompt(blade);
    EXPECT_TRUE(said("The artifact seems to resist the attempt."));
    EXPECT_STREQ(object_own_name(invent), "Orcrist");
}

TEST_F(ObjectNaming, SetNameCutsAndTakesAway) {
    object *o = carried(plain(kind_apple));
    std::string seventy(70, 'a');
    // The result must be assigned back, as a name of another length can need another record. The
    // limit is 62 characters, the same as for monsters.
    o = set_object_name(o, seventy.c_str());
    EXPECT_EQ(std::string(object_own_name(o)), seventy.substr(0, 62));
    o = set_object_name(o, "bb");
    EXPECT_STREQ(object_own_name(o), "bb");
    o = set_object_name(o, "cc");  // same length: kept in place
    EXPECT_STREQ(object_own_name(o), "cc");
    o = set_object_name(o, "");
    EXPECT_EQ(object_own_name(o), nullptr);
    // After all the changes the inventory head is the record last returned, so replacing an object
    // also repairs the list that holds it.
    EXPECT_EQ(invent, o);
}

TEST_F(ObjectNaming, CallingAKindNamesItUntilBlanksTakeItBack) {
    object *potion = carried(plain(kind_potion_confusion));
    // Calling a kind asks its question only when the appearance has been seen, so the flag is set
    // first.
    potion->appearance_seen = true;
    port_state.lines_typed = {"  fizzy   one "};
    call_object_kind(potion);
    ASSERT_EQ(port_state.line_questions.size(), 1u);
    EXPECT_EQ(port_state.line_questions[0].rfind("Call a", 0), 0u) << port_state.line_questions[0];
    ASSERT_NE(object_kinds[potion->kind].user_name, nullptr);
    EXPECT_STREQ(object_kinds[potion->kind].user_name, "fizzy one");
    EXPECT_TRUE(discovery_listed(potion->kind));

    // An answer made of blanks is different from Escape: it removes the name and takes the kind
    // off the discovery list, while Escape further down changes nothing.
    port_state.lines_typed = {"   "};
    call_object_kind(potion);
    EXPECT_EQ(object_kinds[potion->kind].user_name, nullptr);
    EXPECT_FALSE(discovery_listed(potion->kind));

    // Escape leaves the name; an unseen appearance asks nothing.
    port_state.lines_typed = {"bubbly"};
    call_object_kind(potion);
    port_state.lines_typed = {"\033"};
    call_object_kind(potion);
    EXPECT_STREQ(object_kinds[potion->kind].user_name, "bubbly");
    potion->appearance_seen = false;
    port_state.line_questions.clear();
    call_object_kind(potion);
    EXPECT_TRUE(port_state.line_questions.empty());

    // Blanks for a kind the player never called take nothing back.
    object *other = carried(plain(kind_potion_sleeping));
    other->appearance_seen = true;
    port_state.lines_typed = {"   "};
    // This kind was never listed, so the blank answer must not try to remove it from the
    // discoveries. The last check looks for the error report that such an attempt would leave.
    call_object_kind(other);
    EXPECT_EQ(object_kinds[other->kind].user_name, nullptr);
    EXPECT_FALSE(discovery_listed(other->kind));
    EXPECT_FALSE(shown("not in disco")) << "no internal error";
}

}  // namespace
