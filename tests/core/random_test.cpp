// The generator against an independent model of its feedback register, and
// the dice routines against draws taken from a copy of the state.

#include "core/random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/hero.h"

namespace {

// The register written as its recurrence over one growing sequence:
// z[0..30] are the seeded words taken from word 3 round the ring, every later
// z[k] = z[k - 31] + z[k - 3], and the k-th value produced is z[31 + k] >> 1.
std::vector<int32_t> register_outputs(uint32_t seed, int count) {
    // Unsigned arithmetic makes the seeding wrap modulo 2^32, so large seeds such as 0xFFFFFFFF
    // stay well defined.
    uint32_t seeded[31];
    seeded[0] = seed;
    for (int i = 1; i < 31; ++i) seeded[i] = seeded[i - 1] * 1103515245u + 12345u;
    std::vector<uint32_t> z;
    // Starting at word 3 puts words 3 to 30 in z[0..27] and words 0 to 2 in z[28..30]. The first
    // sum is then z[0] + z[28], that is word 3 plus word 0.
    for (int i = 0; i < 31; ++i) z.push_back(seeded[(3 + i) % 31]);
    std::vector<int32_t> out;
    for (int k = 0; k < count; ++k) {
        // The length is taken before the push, so n is the index of the new element and both
        // offsets count back from it.
        size_t n = z.size();
        z.push_back(z[n - 31] + z[n - 3]);
        // The sum is still unsigned here, so the shift brings in a zero top bit and the cast
        // cannot give a negative value.
        out.push_back(static_cast<int32_t>(z.back() >> 1));
    }
    return out;
}

// Fields are compared one by one, so padding bytes in the record cannot affect the result.
bool same_state(const random_record &a, const random_record &b) {
    return std::memcmp(a.words, b.words, sizeof a.words) == 0 && a.front == b.front && a.rear == b.rear;
}

// The state after `draws` more draws from the current one; the live state is
// left as it was.
random_record state_after(int draws) {
    // Draws are made on the live generator and then undone by restoring the full record. Call this
    // before the routine under test, because it counts from the current position.
    random_record saved = random_state;
    for (int i = 0; i < draws; ++i) next_random();
    random_record after = random_state;
    random_state = saved;
    return after;
}

// The luck and geometric routines depend on the global hero, so each test starts from fixed hero
// values and the previous record is put back afterwards.
class RandomTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_hero = hero;
        hero.luck = 0;
        hero.extra_luck = 0;
        // Level 1 keeps the geometric cap at 5, the literal limit used in the geometric and log
        // scale models below.
        hero.experience_level = 1;
    }
    void TearDown() override { hero = saved_hero; }
    hero_record saved_hero;
};

TEST_F(RandomTest, DrawsFollowTheFeedbackRegisterFromItsThreeHundredEleventhValue) {
    for (uint32_t seed : {0u, 1u, 42u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
        // Seeding discards 310 values, so model outputs 0 to 309 are never seen and the first
        // visible draw is expected[310].
        std::vector<int32_t> expected = register_outputs(seed, 310 + 200);
        seed_random(seed);
        for (int k = 0; k < 200; ++k) ASSERT_EQ(next_random(), expected[310 + k]) << "seed " << seed << " draw " << k;
    }
}

TEST_F(RandomTest, KnownFirstValuesOfFixedSeeds) {
    // Pinned so that recorded whole-game runs stay valid.
    seed_random(1);
    EXPECT_EQ(next_random(), 2078917053);
    EXPECT_EQ(next_random(), 143302914);
    EXPECT_EQ(next_random(), 1027100827);
    seed_random(42);
    EXPECT_EQ(next_random(), 1413335460);
    EXPECT_EQ(next_random(), 1216574727);
}

TEST_F(RandomTest, SeedingResetsTheWholeState) {
    seed_random(7);
    // 310 discarded draws are ten full turns of the ring.
    EXPECT_EQ(random_state.front, 3);
    EXPECT_EQ(random_state.rear, 0);
    std::vector<int32_t> first;
    for (int i = 0; i < 50; ++i) first.push_back(next_random());
    // With the 50 draws above this makes 1050, which is 27 steps past a full turn of the 31-word
    // ring. Reseeding therefore has to restore the indices as well as the words.
    for (int i = 0; i < 1000; ++i) next_random();
    seed_random(7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(next_random(), first[i]);
    seed_random(8);
    EXPECT_NE(next_random(), first[0]);
}

TEST_F(RandomTest, DrawsStayInThirtyOneBits) {
    seed_random(0xFFFFFFFFu);
    for (int i = 0; i < 10000; ++i) {
        int32_t v = next_random();
        ASSERT_GE(v, 0);
    }
}

TEST_F(RandomTest, DiceAreRemaindersOfSingleDraws) {
    seed_random(99);
    for (int n : {1, 2, 6, 7, 100, 1000}) {
        // The pattern used from here on: save the state, make the raw draws by hand, note where
        // they end, rewind, then call the routine. Matching both value and end state shows that it
        // used exactly those draws.
        random_record before = random_state;
        int32_t raw = next_random();
        random_record after = random_state;
        random_state = before;
        EXPECT_EQ(rand_below(n), raw % n) << n;
        EXPECT_TRUE(same_state(random_state, after));
        // Rewinding again gives roll_die the same raw draw. A raw value of 2078917053 with n = 6
        // leaves remainder 3, so rand_below gives 3 and roll_die gives 4.
        random_state = before;
        EXPECT_EQ(roll_die(n), raw % n + 1) << n;
        EXPECT_TRUE(same_state(random_state, after));
    }
}

TEST_F(RandomTest, OneSidedRangesStillConsumeTheirDraws) {
    seed_random(5);
    random_record expected = state_after(1);
    EXPECT_EQ(rand_below(1), 0);
    EXPECT_TRUE(same_state(random_state, expected));

    expected = state_after(1);
    EXPECT_EQ(roll_die(1), 1);
    EXPECT_TRUE(same_state(random_state, expected));

    expected = state_after(3);
    EXPECT_EQ(roll_dice(3, 1), 3);
    EXPECT_TRUE(same_state(random_state, expected));

    // An empty or negative range is the one-sided range: one draw, no fault.
    for (int32_t n : {0, -1, -40}) {
        expected = state_after(1);
        EXPECT_EQ(rand_below(n), 0) << n;
        EXPECT_TRUE(same_state(random_state, expected)) << n;
        expected = state_after(1);
        EXPECT_EQ(roll_die(n), 1) << n;
        EXPECT_TRUE(same_state(random_state, expected)) << n;
    }
}

TEST_F(RandomTest, RollDiceSumsItsDrawsAndNoDiceDrawNothing) {
    seed_random(11);
    random_record before = random_state;
    EXPECT_EQ(roll_dice(0, 6), 0);
    EXPECT_TRUE(same_state(random_state, before));

    // Each of the four dice adds 1 to its remainder, so the sum starts at 4.
    int32_t expected = 4;
    for (int i = 0; i < 4; ++i) expected += next_random() % 6;
    random_state = before;
    EXPECT_EQ(roll_dice(4, 6), expected);
}

// The shift is written out by hand for each case, so the test does not repeat the scaling rule it
// checks.
struct luck_case {
    int8_t luck;
    int8_t extra_luck;
    int32_t n;
    int32_t shift;  // added to the raw result when the luck draw is not 0
};

TEST_F(RandomTest, LuckShiftsTheResultAndClamps) {
    const luck_case cases[] = {
        // luck extra   n  shift
        {3, 0, 10, -1},    // a third of a small luck in a small range
        {0, -3, 10, +1},
        {-3, -3, 10, +6},  // bad luck beyond -5 counts in full
        {10, 3, 20, -13},  // a range above 15 takes the full luck; 0..13 clamp to 0
        {3, 0, 16, -3},
        {-5, 0, 15, +1},   // -5 / 3 truncates toward zero
    };
    for (const luck_case &c : cases) {
        hero.luck = c.luck;
        hero.extra_luck = c.extra_luck;
        int32_t sum = c.luck + c.extra_luck;
        seed_random(1234);
        int adjusted = 0;
        for (int call = 0; call < 500; ++call) {
            random_record before = random_state;
            int32_t raw = next_random() % c.n;
            // The second draw decides whether luck applies, and its divisor depends on the luck
            // sum: 37 for a sum of 13, 56 for a sum of -6. Only a remainder of 0 leaves the raw
            // result alone.
            bool shifts = next_random() % (50 - sum) != 0;
            random_record after = random_state;
            random_state = before;
            int32_t expected = raw;
            if (shifts) {
                // Clamping follows the shift. With n = 10 and shift +6, a raw 7 becomes 13 and is
                // cut to 9.
                expected += c.shift;
                if (expected < 0) expected = 0;
                if (expected > c.n - 1) expected = c.n - 1;
                ++adjusted;
            }
            ASSERT_EQ(luck_adjusted_random(c.n), expected) << "luck sum " << sum << " n " << c.n << " call " << call;
            ASSERT_TRUE(same_state(random_state, after));
        }
        // Even the smallest divisor, 37, skips about 14 calls in 500, so a count above 400
        // confirms that the shifted path was really exercised.
        EXPECT_GT(adjusted, 400) << "luck sum " << sum;
    }
}

// With a luck sum of zero the deciding draw is not made at all, which the end state comparison
// checks.
TEST_F(RandomTest, NoLuckMakesOneDraw) {
    seed_random(3);
    random_record before = random_state;
    int32_t raw = next_random();
    random_record after = random_state;
    random_state = before;
    EXPECT_EQ(luck_adjusted_random(10), raw % 10);
    EXPECT_TRUE(same_state(random_state, after));
}

TEST_F(RandomTest, GeometricCountOfACertainChanceIsTheCap) {
    const struct {
        int32_t level, cap;
    } cases[] = {{1, 5}, {14, 5}, {15, 5}, {17, 5}, {18, 6}, {29, 9}, {30, 10}};
    seed_random(21);
    for (const auto &c : cases) {
        hero.experience_level = c.level;
        // The count starts at 1 and every draw modulo 1 succeeds, so reaching the cap takes one
        // draw fewer than the cap.
        random_record expected = state_after(c.cap - 1);
        EXPECT_EQ(random_geometric(1), c.cap) << "level " << c.level;
        EXPECT_TRUE(same_state(random_state, expected)) << "level " << c.level;
    }
}

TEST_F(RandomTest, GeometricCountStopsAtTheFirstFailedChance) {
    seed_random(500);
    for (int call = 0; call < 300; ++call) {
        random_record before = random_state;
        // The limit is tested before the draw, so a count of 5 costs four draws. A count of 3
        // costs three: two successes and the failure that ends it.
        int32_t expected = 1;
        while (expected < 5 && next_random() % 3 == 0) ++expected;
        random_record after = random_state;
        random_state = before;
        ASSERT_EQ(random_geometric(3), expected);
        ASSERT_TRUE(same_state(random_state, after));
    }
}

TEST_F(RandomTest, LogScaleDrawsFactorThenCountThenBranch) {
    seed_random(2024);
    int multiplied = 0, divided = 0;
    for (int call = 0; call < 300; ++call) {
        int32_t n = 1 + call * 37;
        random_record before = random_state;
        // The factor is in thousandths, from 1000 to 1999, and the count below scales it to at
        // most 9995. With n no larger than 11064, n * t fits in 32 bits.
        int32_t t = 1000 + next_random() % 1000;
        int32_t count = 1;
        while (count < 5 && next_random() % 4 == 0) ++count;
        t *= count;
        bool up = next_random() % 2 != 0;
        // For n = 38 and t = 3000 the result is 114 when multiplying and 12 when dividing, since
        // the division truncates.
        int32_t expected = up ? n * t / 1000 : n * 1000 / t;
        (up ? multiplied : divided)++;
        random_state = before;
        ASSERT_EQ(random_log_scale(n), expected) << "call " << call;
    }
    // Both branches must have occurred, or the loop would have checked only one of the formulas.
    EXPECT_GT(multiplied, 0);
    EXPECT_GT(divided, 0);
}

TEST_F(RandomTest, LogScaleOfZeroIsZero) {
    seed_random(8);
    // Zero times or divided by the factor is 0, and the factor is at least 1000, so the division
    // is defined.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(random_log_scale(0), 0);
}

}  // namespace
