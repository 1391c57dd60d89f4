// The monsters' noises and the chat: the noises and the chat command speak
// with the sound option off, and who says what.

#include <gtest/gtest.h>

#include <string>

#include "core/commands.h"
#include "monsters/monster_kinds.h"
#include "tests/core/movement_fixture.h"

namespace {

class LevelSounds : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        lit_room(5, 3, 15, 10);
        place_hero(8, 6);
    }
    bool said(const std::string &text) const {
        for (const std::string &l : movement_lines())
            if (l == text) return true;
        return false;
    }
};

TEST_F(LevelSounds, WithTheOptionOffNoisesAndTheChatCommandStillSpeak) {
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
    EXPECT_FALSE(gflags.sound);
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
    EXPECT_EQ(chat_command(), 0);
    EXPECT_TRUE(movement_lines().empty());
    m->peaceful = true;
    EXPECT_EQ(chat_command(), 1);
    EXPECT_TRUE(said("The hobbit asks you about the One Ring."));
    m->max_hit_points = 40;
    m->hit_points = 30;
    movement_lines().clear();
    EXPECT_EQ(chat_command(), 1);
    EXPECT_TRUE(said("The hobbit complains about unpleasant dungeon conditions."));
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
    static int key;
    active_port.query_answer_key = [](const char *, const char *, int) { return key; };
    for (const auto &r : rows) {
        key = r.key;
        movement_lines().clear();
        EXPECT_EQ(chat_command(), 0);
        EXPECT_TRUE(said(r.line)) << r.line;
    }
    monster *m = put_monster(mk_jackal, 9, 6);
    m->asleep = true;
    key = 'l';
    movement_lines().clear();
    EXPECT_EQ(chat_command(), 0);
    EXPECT_TRUE(said("The jackal seems not to notice you."));
}

}  // namespace
