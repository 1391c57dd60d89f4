// The level's ambient sounds, the monsters' noises and the chat: one room
// line a turn at most, silence with the sound option off except for the
// noises and the chat command, and who says what.

#include <gtest/gtest.h>

#include <string>

#include "core/commands.h"
#include "core/random.h"
#include "monsters/monster_kinds.h"
#include "tests/core/movement_fixture.h"

namespace {

// Calls the ambient sound, noise, speech and chat functions directly and compares what they add to
// the fixture's message lines. Those lines pile up until a test clears them, so tests clear them
// before a step whose output must stand alone. The output depends on the sound option, on the
// level's flags and rooms, and on whether a monster is peaceful or asleep. Chat asks for a
// direction through active_port.query_answer_key, which tests replace; the key 'l' points from the
// hero at (8, 6) to the monster at (9, 6).
class LevelSounds : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(5, 3, 15, 10);
        place_hero(8, 6);
    }
    size_t heard() const { return movement_lines().size(); }
    // Compares whole lines, so "The jackal growls!" and "The jackal growls." count as different
    // answers.
    bool said(const std::string &text) const {
        for (const std::string &l : movement_lines())
            if (l == text) return true;
        return false;
    }
    // Looks for the tail of the sentence only, so the match holds whatever words come before it.
    static bool fountain_or_sink(const std::string &l) {
        for (const char *t : {"bubbling water.", "water falling on coins.", "the splashing of a naiad.",
                              "a slow drip.", "a gurgling noise."})
            if (l.find(t) != std::string::npos) return true;
        return false;
    }
};

TEST_F(LevelSounds, WithTheOptionOffTheLevelIsSilentButNoisesAndChatStay) {
    current_level.level_flags.fountain_count = 3;
    current_level.level_flags.sink_count = 2;
    gflags.sound = false;
    for (int i = 0; i < 3000; ++i) level_ambient_sounds();
    EXPECT_EQ(heard(), 0u);
    // The same level with the option on must be heard, or the silence above would prove nothing
    // about the option.
    gflags.sound = true;
    for (int i = 0; i < 3000; ++i) level_ambient_sounds();
    EXPECT_GT(heard(), 5u);

    movement_lines().clear();
    gflags.sound = false;
    monster *dog = put_monster(mk_jackal, 9, 6);
    monster_growls(dog);
    EXPECT_TRUE(said("The jackal growls!"));
    EXPECT_EQ(monster_speaks(dog), 0) << "talk needs the option";
    static int answers;
    answers = 0;
    active_port.query_answer_key = [](const char *, const char *, int) {
        ++answers;
        return static_cast<int>('l');
    };
    EXPECT_EQ(chat_command(), 1);
    EXPECT_TRUE(said("The jackal growls.")) << "the chat turns the option on while it runs";
    // Chat switches the option on for its own run and has to put back the value it found, here
    // off.
    EXPECT_FALSE(gflags.sound);
}

TEST_F(LevelSounds, AtMostOneRoomLineComesInATurn) {
    room_info *zoo = room(20, 3, 30, 8, room_zoo);
    room_info *court = room(40, 3, 50, 8, room_throne);
    room_info *graves = room(60, 3, 70, 8, room_graveyard);
    ASSERT_TRUE(zoo && court && graves);
    current_level.level_flags.fountain_count = 1;
    current_level.level_flags.sink_count = 1;
    current_level.level_flags.special_rooms = level_has_zoo | level_has_throne_room | level_has_graveyard_room;
    current_level.level_flags.features = level_has_swamp;
    // The zoo and the court get a sleeping occupant inside their bounds, the graveyard a zombie
    // left as it was made.
    put_monster(mk_jackal, 22, 5)->asleep = true;
    put_monster(mk_gnome_lord, 42, 5)->asleep = true;
    put_monster(mk_human_zombie, 62, 5);
    int room_lines_seen = 0;
    for (int turn = 0; turn < 20000; ++turn) {
        // Cleared each turn, so the count below covers one turn and not the whole run.
        movement_lines().clear();
        level_ambient_sounds();
        int room_lines = 0;
        // Fountain and sink lines are left out of the count; the limit of one applies to what
        // remains.
        for (const std::string &l : movement_lines())
            if (!fountain_or_sink(l)) ++room_lines;
        // ASSERT stops at the first bad turn, where EXPECT could report thousands of them.
        ASSERT_LE(room_lines, 1) << "turn " << turn;
        room_lines_seen += room_lines;
    }
    // A level that stayed silent would keep the limit too, so a fair number of room lines must
    // really have come.
    EXPECT_GT(room_lines_seen, 100);
}

TEST_F(LevelSounds, TheCourtShoutsAtIndexTwoAndTheCatsOnlyWhileHallucinating) {
    room(20, 3, 30, 8, room_throne);
    current_level.level_flags.special_rooms = level_has_throne_room;
    put_monster(mk_gnome_lord, 22, 5)->asleep = true;
    // The lines are not cleared between the two runs. The cats must be missing after the first
    // run, so finding them after the second shows that hallucination brought them.
    for (int i = 0; i < 30000; ++i) level_ambient_sounds();
    EXPECT_TRUE(said("Someone shouts \"Off with his head!\""));
    EXPECT_FALSE(said("You hear Queen Beruthiel's cats!"));
    hero.properties[prop_hallucination].intrinsic = 1000;
    for (int i = 0; i < 30000; ++i) level_ambient_sounds();
    EXPECT_TRUE(said("You hear Queen Beruthiel's cats!"));
}

TEST_F(LevelSounds, TheNoisesFitTheKind) {
    struct {
        int kind;
        const char *growl, *yelp, *whimper;
    } rows[] = {
        {mk_jackal, "The jackal growls!", "The jackal yelps!", "The jackal whines."},
        {mk_kitten, "The kitten hisses!", "The kitten yowls!", "The kitten whimpers."},
        {mk_pony, "The pony neighs!", nullptr, nullptr},
    };
    for (const auto &r : rows) {
        monster *m = put_monster(r.kind, 9, 6);
        movement_lines().clear();
        monster_growls(m);
        monster_yelps(m);
        monster_whimpers(m);
        // Built in the order the noises are called, leaving out those the kind does not make. The
        // pony should give one line from three calls, and comparing whole lists also catches an
        // unexpected extra line.
        std::vector<std::string> want;
        for (const char *t : {r.growl, r.yelp, r.whimper})
            if (t) want.push_back(t);
        EXPECT_EQ(movement_lines(), want) << r.kind;
        m->asleep = true;
        movement_lines().clear();
        monster_growls(m);
        EXPECT_TRUE(movement_lines().empty()) << "an asleep monster makes no noise";
    }
}

TEST_F(LevelSounds, AHostileHumanoidOutsideTheEndgameSaysNothingAndTakesNoTime) {
    monster *m = put_monster(mk_hobbit, 9, 6);
    m->peaceful = false;
    active_port.query_answer_key = [](const char *, const char *, int) { return static_cast<int>('l'); };
    // Silence and a return of 0 go together here: a chat that gets no answer costs no time, while
    // the peaceful hobbit's answers return 1.
    EXPECT_EQ(chat_command(), 0);
    EXPECT_TRUE(movement_lines().empty());
    m->peaceful = true;
    EXPECT_EQ(chat_command(), 1);
    EXPECT_TRUE(said("The hobbit asks you about the One Ring."));
    // Three quarters of its hit points is hurt enough for the hobbit to drop the ring and
    // complain.
    m->max_hit_points = 40;
    m->hit_points = 30;
    movement_lines().clear();
    EXPECT_EQ(chat_command(), 1);
    EXPECT_TRUE(said("The hobbit complains about unpleasant dungeon conditions."));
}

// A nymph only cajoles a hero of her own sex; a hero of the other sex may
// also hear the other two lines.
TEST_F(LevelSounds, ANymphCajolesAHeroOfHerOwnSex) {
    monster *nymph = put_monster(mk_water_nymph, 9, 6);
    nymph->female = true;
    nymph->peaceful = true;
    // gflags outlives the test, so the hero's sex is put back at the end.
    const bool saved_female = gflags.female;
    for (bool female : {true, false}) {
        gflags.female = female;
        int other_lines = 0;
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            seed_random(seed);
            movement_lines().clear();
            EXPECT_EQ(monster_speaks(nymph), 1);
            // ASSERT, because the next line reads element 0, which an empty list does not have.
            ASSERT_EQ(movement_lines().size(), 1u);
            if (movement_lines()[0] != "The water nymph cajoles you.") ++other_lines;
        }
        // Over the same 30 seeds one sex must hear nothing but the cajoling, and the other must
        // hear something else at least once.
        if (female) EXPECT_EQ(other_lines, 0);
        else EXPECT_GT(other_lines, 0);
    }
    gflags.female = saved_female;
}

TEST_F(LevelSounds, TalkingWhereNobodyListens) {
    struct {
        int key;
        const char *line;
    } rows[] = {
        {'<', "They won't hear you up there."},
        {'>', "They won't hear you down there."},
        {'.', "Talking to yourself is a bad habit for a dungeoneer."},
    };
    // The answering function captures nothing and reads this static when it is called, so changing
    // the key changes the next answer without installing a new function.
    static int key;
    active_port.query_answer_key = [](const char *, const char *, int) { return key; };
    for (const auto &r : rows) {
        key = r.key;
        movement_lines().clear();
        EXPECT_EQ(chat_command(), 0);
        EXPECT_TRUE(said(r.line)) << r.line;
    }
    // With a monster in the chosen direction but asleep, the chat still costs no time, though it
    // does print a line.
    monster *m = put_monster(mk_jackal, 9, 6);
    m->asleep = true;
    key = 'l';
    movement_lines().clear();
    EXPECT_EQ(chat_command(), 0);
    EXPECT_TRUE(said("The jackal seems not to notice you."));
}

TEST_F(LevelSounds, EachSoundSaysItsLineOrNothing) {
    struct {
        int kind;
        bool peaceful;
        // The value monster_speaks must return: 1 in the rows with a line, 0 in the silent ones.
        int spoke;
        const char *line;  // nullptr: nothing said
    } rows[] = {
        {mk_kitten, false, 1, "The kitten growls!"},
        {mk_kitten, true, 1, "The kitten snarls."},
        {mk_cockatrice, false, 1, "The cockatrice hisses!"},
        {mk_cockatrice, true, 0, nullptr},
        {mk_imp, true, 0, nullptr},
        {mk_kobold, false, 1, "The kobold grunts."},
        {mk_sewer_rat, false, 1, "The sewer rat squeaks."},
        {mk_stone_giant, true, 1, "The stone giant discusses dungeon exploration."},
        {mk_guard, true, 1, "\"Please follow me.\""},
    };
    gflags.sound = true;
    hero.gold = 0;
    for (const auto &r : rows) {
        // The rows hold bare kind numbers, so a failure inside the loop names its row through this
        // trace.
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << (r.peaceful ? " peaceful" : " hostile"));
        monster *m = put_monster(r.kind, 9, 6);
        m->peaceful = r.peaceful;
        movement_lines().clear();
        EXPECT_EQ(monster_speaks(m), r.spoke);
        // front() in the else branch is evaluated only when the check fails, and then the list has
        // a first line.
        if (r.line) EXPECT_EQ(movement_lines(), std::vector<std::string>{r.line});
        else EXPECT_TRUE(movement_lines().empty()) << movement_lines().front();
        // Clears the square so that the next row's monster can take it.
        remove_monster_at(9, 6);
    }
}

}  // namespace
