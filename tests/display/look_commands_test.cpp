// What-is, the trap command and look-here on a small hand-built level:
// the meanings of a symbol, the exact description of a square, the trap's
// kind, and the report of the hero's square.

#include <cstring>
#include <deque>
#include <string>

#include "core/game.h"
#include "core/roles.h"
#include "display/glyph_buffer.h"
#include "display/glyphs.h"
#include "display/look_commands.h"
#include "display/map_memory.h"
#include "objects/inventory.h"
#include "tests/core/movement_fixture.h"

namespace {

// Both the answer callback and the key callback that SetUp installs draw from this one queue, so a
// test lists its keys in the order the command asks for them. Text for read_line waits separately
// in typed.
std::deque<int> keys;           // answers, cursor keys and direction keys, in order
std::deque<std::string> typed;  // read_line answers
std::vector<std::string> asked;

// A script that has run out yields 27, the escape code, so a command that asks for more than the
// test foresaw is cancelled. The check must come first, since front() on an empty deque is
// undefined.
int next_key() {
    if (keys.empty()) return 27;
    int k = keys.front();
    keys.pop_front();
    return k;
}

// The fixture scripts the player. The port's callbacks are replaced by lambdas without captures
// that work on the namespace-level queues above, which is why those are not members and why SetUp
// has to empty them before each test.
class Looking : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        keys.clear();
        typed.clear();
        asked.clear();
        // These globals are copied before the assignments below overwrite them; TearDown puts the
        // copies back.
        saved_role = hero_role;
        saved_race = hero_race;
        saved_iflags = iflags;
        std::snprintf(saved_name, sizeof saved_name, "%s", player_name);
        std::snprintf(player_name, player_name_size, "Tester");
        // The expected text "human wizard called Tester" is built from this race, this role and
        // the name set above, so a change to one of them changes the strings in the tests. The
        // form, the own kind and the hero's monster record are kept in agreement.
        hero_race = race_table[race_human];
        hero_role = role_table[role_wizard];
        hero.own_kind = hero.polyform_kind = mk_wizard;
        hero_monster.kind = kind_of(mk_wizard);
        gflags.verbose = false;
        gflags.help = false;
        iflags.boulder_symbol = 0;
        iflags.showrace = false;
        // The prompt is recorded before a key is taken, so asked holds the questions in order even
        // when the script is empty and the answer is escape.
        active_port.query_answer_key = [](const char *prompt, const char *, int) {
            asked.push_back(prompt);
            return next_key();
        };
        active_port.read_key_or_click = [](int *, int *, int *) { return next_key(); };
        // With nothing typed the buffer receives a lone escape character, and a long answer is cut
        // to the caller's size.
        active_port.read_line = [](const char *prompt, char *buffer, size_t size) {
            asked.push_back(prompt);
            std::string answer = typed.empty() ? "\033" : typed.front();
            if (!typed.empty()) typed.pop_front();
            std::snprintf(buffer, size, "%s", answer.c_str());
        };
        active_port.open_window = [](int) { return first_menu_window_id; };
        active_port.close_window = [](int) {};
        active_port.show_window = [](int, bool) {};
        lit_room(10, 5, 30, 12);
        place_hero(12, 7);
        // Monster glyphs come four to a kind, so the kind times 4 is the first of its group.
        // What-is on the hero's square then meets a human's glyph.
        show_glyph(hero.x, hero.y, mk_human * 4);
    }
    void TearDown() override {
        hero_role = saved_role;
        hero_race = saved_race;
        iflags = saved_iflags;
        std::snprintf(player_name, player_name_size, "%s", saved_name);
        MovementLevel::TearDown();
    }
    // The first line said that starts with the text, or "".
    std::string line_starting(const std::string &start) const {
        // compare() shortens the range for a line shorter than the start text, so such a line
        // merely compares unequal and no length check is needed.
        for (const std::string &l : movement_lines())
            if (l.compare(0, start.size(), start) == 0) return l;
        return "";
    }
    // How the square was seen goes to the second buffer, which is dropped here; the telepathy test
    // calls describe_square itself because it needs that text.
    std::string square(int x, int y) {
        char text[256], seen[256];
        describe_square(x, y, text, seen);
        return text;
    }
    role_info saved_role{};
    race_info saved_race{};
    interface_flags saved_iflags{};
    char saved_name[player_name_size] = "";
};

TEST_F(Looking, ATypedSymbolListsEveryMeaning) {
    struct row {
        const char *symbol;
        const char *line;
    } rows[] = {
        {"D", "D       a dragon"},
        {"I", "I       a remembered, unseen, creature"},
        {"^", "^       a trap"},  // several trap kinds share it: named once
        {"<", "<       a staircase up or a ladder up"},
        {"@", "@       a human or elf"},
        {"_", "_       an iron chain or an altar"},
        {"\x7f", ""},
    };
    // Each row answers 'n' to the cursor question and then types its symbol. Earlier messages are
    // cleared so that a line from a previous row cannot satisfy said(). An empty expected line
    // stands for a symbol without a meaning.
    for (const row &r : rows) {
        movement_lines().clear();
        keys = {'n'};
        typed = {r.symbol};
        EXPECT_EQ(whatis_command(), 0);
        if (r.line[0]) EXPECT_TRUE(said(r.line)) << all_lines();
        else EXPECT_TRUE(said("I've never heard of such things.")) << all_lines();
    }
    // A boulder symbol chosen by the player has to be found as well as the default symbols.
    // TearDown restores iflags whole, so the setting does not outlive the test.
    iflags.boulder_symbol = '8';
    keys = {'n'};
    typed = {"8"};
    whatis_command();
    EXPECT_TRUE(said("8       a boulder")) << all_lines();

    // 'q' asks nothing more.
    asked.clear();
    keys = {'q'};
    whatis_command();
    EXPECT_EQ(asked, std::vector<std::string>{"Specify unknown object by cursor?"});
}

TEST_F(Looking, QuickWhatIsOnTheHeroNamesTheHero) {
    keys = {'.'};
    quick_whatis_command();
    // The meaning "human or elf" already covers a human hero, so "or you" is not added. The dwarf
    // below shares the '@' but is neither, and there the extra alternative is expected.
    EXPECT_TRUE(said("@       a human or elf (human wizard called Tester)")) << all_lines();

    // A dwarf is "you" as well; the description follows in parentheses.
    hero_race = race_table[race_dwarf];
    movement_lines().clear();
    keys = {'.'};
    quick_whatis_command();
    EXPECT_EQ(line_starting("@       a human or elf or you ("), "@       a human or elf or you (dwarven wizard called Tester)")
        << all_lines();
}

TEST_F(Looking, TheSquareIsDescribedExactly) {
    monster *dog = put_monster(mk_little_dog, 14, 7);
    dog->tameness = 10;
    // Pets have their own block of glyphs, again four to a kind, so the square needs the pet glyph
    // as well as the tameness.
    show_glyph(14, 7, glyph_pet_base + mk_little_dog * 4);
    EXPECT_EQ(square(14, 7), "tame little dog");

    monster *jackal = put_monster(mk_jackal, 16, 7);
    jackal->peaceful = true;
    jackal->trapped = true;
    put_trap(trap_bear, 16, 7);
    // The text names the leash before the trap, whatever order the fields were set in. The trap's
    // name comes from the trap on the square, so the trapped flag needs put_trap beside it.
    jackal->leashed = true;
    show_glyph(16, 7, mk_jackal * 4);
    EXPECT_EQ(square(16, 7), "peaceful jackal, leashed to you, trapped in a bear trap");

    set(20, 8, terrain_altar, altar_lawful);
    show_glyph(20, 8, cmap_to_glyph(symbol_altar));
    EXPECT_EQ(square(20, 8), "lawful altar");
    set(21, 8, terrain_door, door_broken);
    // Terrain and glyph are set separately because the glyph alone is not enough: a broken door is
    // drawn as a doorway, and the word "broken" comes from the state in the cell.
    show_glyph(21, 8, cmap_to_glyph(symbol_doorway));
    EXPECT_EQ(square(21, 8), "broken door");

    // The ';' line puts the square's description after the meanings.
    keys = {'l', 'l', '.'};
    // The cursor starts on the hero at (12, 7); two steps right reach the dog at (14, 7), and '.'
    // picks that square.
    quick_whatis_command();
    EXPECT_TRUE(said("d       a dog or other canine (tame little dog)")) << all_lines();
}

TEST_F(Looking, ABlindHeroSensesByTheTelepathyOfHisForm) {
    // Blind, the jackal is sensed by telepathy in a telepathic form as with
    // the property, and not in another form.
    put_monster(mk_jackal, 14, 7);
    show_glyph(14, 7, mk_jackal * 4);
    set_property_timeout(prop_blinded, 10);
    struct form_case {
        int form;
        bool telepathic;
    };
    const form_case cases[] = {{mk_mind_flayer, true}, {mk_floating_eye, true}, {mk_wizard, false}};
    for (const form_case &c : cases) {
        hero.polyform_kind = c.form;
        // The buffer starts empty so that strstr has a valid string to search even if nothing is
        // written to it.
        char text[256], seen[256] = "";
        describe_square(14, 7, text, seen);
        EXPECT_EQ(std::strstr(seen, "telepathy") != nullptr, c.telepathic) << kind_of(c.form)->name << ": " << seen;
    }
    hero.polyform_kind = mk_wizard;
    set_property_timeout(prop_blinded, 0);
}

TEST_F(Looking, AppendingSkipsWhatIsThere) {
    char text[256] = "@       a human or elf";
    // The match ignores case and finds the words inside the longer line. A false return leaves the
    // text alone, as the exact comparison below confirms.
    EXPECT_FALSE(append_alternative(text, "Human or Elf"));
    EXPECT_TRUE(append_alternative(text, "you"));
    EXPECT_STREQ(text, "@       a human or elf or you");
    // Long appends are cut to the line's 256 bytes.
    std::string long_name(300, 'x');
    EXPECT_TRUE(append_alternative(text, long_name.c_str()));
    // The line held 29 characters and " or " makes 33, so 222 of the 300 letters fit before the
    // terminating null in byte 256.
    EXPECT_EQ(std::strlen(text), 255u);
}

TEST_F(Looking, TheTrapCommandNamesASeenTrap) {
    put_trap(trap_bear, 13, 7);
    level_trap *web = put_trap(trap_web, 11, 7);
    web->made_by_hero = true;
    put_trap(trap_trap_door, 12, 7);
    put_trap(trap_dart, 12, 8, false);
    // The keys are directions from the hero at (12, 7): 'l' reaches (13, 7), 'h' (11, 7) and 'j'
    // (12, 8), while '>' and '<' both ask about his own square. The command returns 0 whether or
    // not it finds a trap.
    struct row {
        int key;
        const char *said;
    } rows[] = {
        {'l', "That is a bear trap."},
        {'h', "That is a web woven by you."},
        {'>', "That is a trap door."},
        {'<', "I can't see a trap there."},  // looking up at a trap door
        {'j', "I can't see a trap there."},  // not seen
        {'u', "I can't see a trap there."},  // none
    };
    for (const row &r : rows) {
        movement_lines().clear();
        keys = {r.key};
        EXPECT_EQ(identify_trap_command(), 0);
        EXPECT_TRUE(said(r.said)) << static_cast<char>(r.key) << all_lines();
    }
}

TEST_F(Looking, LookHereNamesTheFeatureAndTheObjects) {
    // The staircase record and the cell's terrain must agree on the square, so both are set.
    up_stairs = {12, 7, {}, false, nullptr};
    set(12, 7, terrain_stairs, stairs_leads_up);
    EXPECT_EQ(look_here_command(), 0);
    EXPECT_EQ(all_lines(), "[There is a staircase up here.]");

    set_property_timeout(prop_blinded, 10);
    movement_lines().clear();
    EXPECT_EQ(look_here_command(), 1) << "feeling takes time";
    EXPECT_EQ(all_lines(),
              "[You try to feel what is lying here on the floor.][There is a staircase up here.]"
              "[You feel no objects here.]");
    set_property_timeout(prop_blinded, 0);

    put(kind_apple, 12, 7);
    movement_lines().clear();
    look_here_command();
    EXPECT_EQ(all_lines(), "[There is a staircase up here.][You see here an apple.]");

    // The carrot is put down last and listed first. A second object also turns the single sentence
    // into a list with a heading.
    put(kind_carrot, 12, 7);
    movement_lines().clear();
    look_here_command();
    EXPECT_EQ(all_lines(),
              "[There is a staircase up here.][][Things that are here:][a carrot][an apple]");
}

TEST_F(Looking, BlindAndLevitatingTheHeroCannotReachTheFloor) {
    put(kind_apple, 12, 7);
    set_property_timeout(prop_blinded, 10);
    set_property_timeout(prop_levitation, 10);
    // The return is 0, unlike the 1 for a blind hero who can reach the floor: the attempt is
    // announced, but nothing is felt. The apple must not be mentioned.
    EXPECT_EQ(look_here_command(), 0);
    EXPECT_EQ(all_lines(), "[You try to feel what is lying here on the floor.][But you can't reach it!]");
}

TEST_F(Looking, ManyObjectsAfterAMoveAreCounted) {
    for (int i = 0; i < 11; ++i) put(kind_apple, 12, 7);
    // The count is passed in by the caller, and the wording changes between 10 and 11. The picked
    // flag adds "more".
    struct row {
        int count;
        bool picked;
        const char *said;
    } rows[] = {
        {5, false, "There are several objects here."},
        {10, true, "There are several more objects here."},
        {11, false, "There are many objects here."},
    };
    for (const row &r : rows) {
        movement_lines().clear();
        describe_objects_here(r.count, r.picked);
        EXPECT_EQ(all_lines(), std::string("[") + r.said + "]");
    }
}

TEST_F(Looking, AnAltarNamesItsGod) {
    set(12, 7, terrain_altar, altar_chaotic);
    char text[256];
    ASSERT_NE(describe_floor_feature(12, 7, text), nullptr);
    // The name comes from the current role's gods, with the chaotic one at index 2. An unaligned
    // altar has a fixed name that does not depend on the role.
    EXPECT_EQ(std::string(text), std::string("altar to ") + hero_role.gods[2] + " (chaotic)");
    set(12, 7, terrain_altar, altar_unaligned);
    EXPECT_STREQ(describe_floor_feature(12, 7, text), "altar to Moloch (unaligned)");
    set(12, 7, terrain_room);
    // Plain floor yields a null pointer, so a caller has to test the result before using the text.
    EXPECT_EQ(describe_floor_feature(12, 7, text), nullptr);
}

TEST_F(Looking, OnlyBareHandsFeelingForACockatriceCorpseTouchIt) {
    object *corpse = put(kind_corpse, 12, 7);
    corpse->corpse_kind = mk_cockatrice;
    object *newt = put(kind_corpse, 12, 7);
    newt->corpse_kind = mk_newt;
    EXPECT_FALSE(will_touch_petrifying_corpse(corpse, false)) << "seeing, the hero does not feel for it";
    EXPECT_TRUE(will_touch_petrifying_corpse(corpse, true));
    EXPECT_FALSE(will_touch_petrifying_corpse(newt, true));
    set_property_timeout(prop_blinded, 10);
    EXPECT_TRUE(will_touch_petrifying_corpse(corpse, false));
    // Blindness still holds here and the corpse is the same, so the changed answer can come only
    // from the resistance.
    set_property_timeout(prop_stoning_resistance, 10);
    EXPECT_FALSE(will_touch_petrifying_corpse(corpse, false));
}

}  // namespace
