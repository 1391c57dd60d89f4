#pragma once
// The game's one random-number generator and the dice built on it.
//
// The generator is an additive feedback register of degree 31 and separation 3
// (trinomial x^31 + x^3 + 1), seeded through a linear congruence and warmed up
// by discarding 310 values. It is seeded once per run from the clock and never
// saved; tests fix the seed with seed_random.
//
// Every dice routine takes a plain remainder of the non-negative draw; callers
// pass n, s and x of at least 1 where a remainder by them is taken.

#include <cstdint>

constexpr int random_degree = 31;
constexpr int random_separation = 3;

struct random_record {
    uint32_t words[random_degree];
    int front;  // the word the next draw updates; 3 after seeding
    int rear;   // the word added into it; 0 after seeding
};

extern random_record random_state;

// Resets the whole state from the seed and discards the first 310 values.
void seed_random(uint32_t seed);
// seed_random with the current calendar time in whole seconds.
void seed_random_from_clock();
// The next raw value, 0 .. 2^31 - 1.
int32_t next_random();
// 0 .. n - 1; one draw even when n is 1, and a range below 1 counts as 1.
int32_t rand_below(int32_t n);
// 1 .. n; a range below 1 counts as 1.
int32_t roll_die(int32_t n);
// The sum of n dice of s sides (n draws); 0 with no draw when n is 0.
int32_t roll_dice(int32_t n, int32_t s);
// 0 .. n - 1, pushed toward 0 by the hero's good luck and toward n - 1 by bad.
int32_t luck_adjusted_random(int32_t n);
// 1 .. cap: adds 1 while a 1-in-x chance holds; cap is 5 below experience
// level 15, else the experience level divided by 3.
int32_t random_geometric(int32_t x);
// n multiplied or divided by a random factor between 1 and about 10.
int32_t random_log_scale(int32_t n);
