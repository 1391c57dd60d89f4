// Musical instruments: the tumblers and gears a wrong tune earns next to
// the castle's drawbridge, the right tune working the bridge, the plain
// twin a confused hero plays, and the bugle's call to arms.

#include "core/timeouts.h"
#include "dungeon/drawbridge.h"
#include "dungeon/dungeon.h"
#include "dungeon/traps.h"
#include "objects/instruments.h"
#include "tests/objects/tools_fixture.h"

namespace {

class Instruments : public ToolTest {
public:
    void SetUp() override {
        ToolTest::SetUp();
        std::snprintf(level_tune, sizeof level_tune, "%s", "ABCDE");
        dungeon_landmarks.castle = hero.level;
    }
    void TearDown() override {
        dungeon_landmarks.castle = level_id{0, 0};
        ToolTest::TearDown();
    }
    // Plays the typed tune (not improvising); the apply result.
    int play_tune(object *instrument, const std::string &typed) {
        answer("n");
        port_state.lines_typed.push_back(typed);
        return play_instrument(instrument);
    }
    int improvise(object *instrument) {
        answer("y");
        return play_instrument(instrument);
    }
    // A raised drawbridge east of the hero, its portcullis beyond it.
    void bridge_east_of_hero() {
        level_cell(hero.x + 2, hero.y).terrain = terrain_vwall;
        ASSERT_TRUE(create_drawbridge(hero.x + 1, hero.y, bridge_east, false));
    }
};

TEST_F(Instruments, TumblersAndGearsCountTheNotes) {
    struct row {
        const char *answer;
        int tumblers, gears;
    } rows[] = {
        {"ABCED", 2, 3},
        {"EDCBA", 4, 1},
        {"BBBBB", 0, 1},  // the tune's only B is already a gear
        {"ABCDE", 0, 5},
        {"FFFFF", 0, 0},
        {"EDC", 2, 1},    // notes past the end of the answer match nothing
        {"ABCDEA", 0, 5}, // the sixth note is never looked at
    };
    for (const row &r : rows) {
        tune_counts c = count_tumblers_and_gears("ABCDE", r.answer);
        EXPECT_EQ(c.tumblers, r.tumblers) << r.answer;
        EXPECT_EQ(c.gears, r.gears) << r.answer;
    }
    // What lies in the buffer past the answer's end is never read as a note:
    // the E left at position 4 would otherwise take the tumbler away.
    char stale[8] = {'E', '\0', 'C', 'D', 'E', '\0', 0, 0};
    tune_counts c = count_tumblers_and_gears("ABCDE", stale);
    EXPECT_EQ(c.tumblers, 1);
    EXPECT_EQ(c.gears, 0);

    char typed[] = "c d\tefh";
    read_tune_answer(typed);
    EXPECT_STREQ(typed, "C D EFB");
    char plain[] = "cdefh";
    read_tune_answer(plain);
    EXPECT_STREQ(plain, "CDEFB");
}

TEST_F(Instruments, AWrongTuneByTheDrawbridgeIsAnswered) {
    bridge_east_of_hero();
    object *flute = carry(kind_wooden_flute);
    struct row {
        const char *typed;
        const char *heard;
    } rows[] = {
        {"abced", "You hear 2 tumblers click and 3 gears turn."},
        {"edcba", "You hear 4 tumblers click and 1 gear turn."},
        {"bbbbb", "You hear 1 gear turn."},
        {"aaaab", "You hear 1 tumbler click and 1 gear turn."},
    };
    for (const row &r : rows) {
        shown_lines().clear();
        EXPECT_EQ(play_tune(flute, r.typed), 1);
        EXPECT_TRUE(said(r.heard)) << r.typed << all_said();
    }
    EXPECT_EQ(port_state.line_questions.back(), "What tune are you playing? [5 notes, A-G]");
    EXPECT_EQ(hero_passtune_knowledge(), passtune_heard_of);
    EXPECT_EQ(level_cell(hero.x + 1, hero.y).terrain, terrain_drawbridge_up);

    // Without the sound option nothing is heard.
    gflags.sound = false;
    shown_lines().clear();
    EXPECT_EQ(play_tune(flute, "abced"), 1);
    EXPECT_EQ(shown_lines().size(), 1u) << all_said();
    EXPECT_TRUE(said("You extract a strange sound from the flute!")) << all_said();
}

TEST_F(Instruments, TheRightTuneWorksTheBridgeOnlyBesideIt) {
    object *horn = carry(kind_tooled_horn);
    // Away from any drawbridge it does nothing but takes the turn.
    EXPECT_EQ(play_tune(horn, "ABCDE"), 1);
    EXPECT_EQ(hero_passtune_knowledge(), passtune_unknown);

    bridge_east_of_hero();
    EXPECT_EQ(play_tune(horn, "abcde"), 0);
    EXPECT_EQ(level_cell(hero.x + 1, hero.y).terrain, terrain_drawbridge_down);
    EXPECT_EQ(hero_passtune_knowledge(), passtune_known);

    // Known, the tune is offered; it raises the bridge again.
    answer("ny");
    EXPECT_EQ(play_instrument(horn), 0);
    EXPECT_EQ(last_question(), "Play the passtune?");
    EXPECT_EQ(level_cell(hero.x + 1, hero.y).terrain, terrain_drawbridge_up);

    // Off the castle level any tune is only a strange sound.
    dungeon_landmarks.castle = level_id{static_cast<int8_t>(hero.level.dungeon + 1), 1};
    shown_lines().clear();
    answer("nn");
    port_state.lines_typed.push_back("abcde");
    EXPECT_EQ(play_instrument(horn), 1);
    EXPECT_EQ(level_cell(hero.x + 1, hero.y).terrain, terrain_drawbridge_up);
}

TEST_F(Instruments, AConfusedHeroPlaysTheMagicHarpAsAWoodenOne) {
    object *harp = carry(kind_magic_harp);
    harp->enchantment = 3;
    monster *nymph = put_monster(mk_water_nymph, hero.x + 1, hero.y);
    set_property_timeout(prop_confused, 20);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(improvise(harp), 2);
    EXPECT_EQ(harp->enchantment, 3);
    EXPECT_TRUE(said("What you produce is quite far from music...")) << all_said();
    int twangs = 0;
    for (const std::string &line : shown_lines()) twangs += line.size() > 7 && line.ends_with("twangs.");
    EXPECT_EQ(twangs, 5) << all_said();
    EXPECT_FALSE(nymph->peaceful);

    // Sober, the harp spends a charge on its music.
    set_property_timeout(prop_confused, 0);
    EXPECT_EQ(improvise(harp), 2);
    EXPECT_EQ(harp->enchantment, 2);
}

TEST_F(Instruments, TheBugleRousesSoldiersButNotTheVaultGuard) {
    monster *soldier = put_monster(mk_soldier, hero.x + 3, hero.y);
    monster *guard = put_monster(mk_guard, hero.x - 3, hero.y);
    for (monster *m : {soldier, guard}) {
        m->peaceful = true;
        m->asleep = true;
        m->can_move = false;
        m->paralysis_timer = 10;
    }
    object *bugle = carry(kind_bugle);
    EXPECT_EQ(improvise(bugle), 2);
    EXPECT_TRUE(said("You extract a loud noise from the bugle.")) << all_said();
    EXPECT_FALSE(soldier->peaceful);
    EXPECT_FALSE(soldier->asleep);
    EXPECT_TRUE(soldier->can_move);
    EXPECT_TRUE(said("The soldier is now ready for battle!")) << all_said();
    EXPECT_TRUE(guard->peaceful);
    EXPECT_TRUE(guard->asleep);
}

TEST_F(Instruments, TheDrumOfEarthquakeOpensPitsWithinTwiceItsForce) {
    object *drum = carry(kind_drum_of_earthquake);
    drum->enchantment = 40;
    int pits_near = 0;
    for (int i = 0; i < 30; ++i) EXPECT_EQ(play_instrument(drum), 2);
    EXPECT_EQ(drum->enchantment, 10);
    EXPECT_TRUE(said("The entire dungeon is shaking around you!")) << all_said();
    for (level_trap *t = current_level.traps; t; t = t->next) {
        EXPECT_LE(std::abs(t->x - hero.x), 2);
        EXPECT_LE(std::abs(t->y - hero.y), 2);
        EXPECT_EQ(t->kind, trap_pit);
        ++pits_near;
    }
    EXPECT_GT(pits_near, 0);
}

TEST_F(Instruments, TheEarthquakeShakesAHiddenPiercerLoose) {
    see_everything();
    monster *piercer = put_monster(mk_rock_piercer, hero.x + 1, hero.y);
    piercer->hidden = true;
    make_earthquake(1);
    EXPECT_FALSE(piercer->hidden);
    EXPECT_TRUE(said("A rock piercer is shaken loose from the ceiling!")) << all_said();
}

TEST_F(Instruments, UnderWaterNothingIsPlayed) {
    hero.state_bits |= state_under_water;
    object *drum = carry(kind_leather_drum);
    EXPECT_EQ(play_instrument(drum), 0);
    EXPECT_TRUE(said("You can't play music underwater!")) << all_said();
    hero.state_bits = 0;
    EXPECT_EQ(play_instrument(drum), 2);
    EXPECT_TRUE(said("You beat a deafening row!")) << all_said();
}

}  // namespace
