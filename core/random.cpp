// The game's one random-number generator and the dice built on it.

#include "core/random.h"

#include <ctime>

#include "core/calendar.h"
#include "core/hero.h"

random_record random_state;

void seed_random(uint32_t seed) {
    random_state.words[0] = seed;
    for (int i = 1; i < random_degree; ++i)
        random_state.words[i] = random_state.words[i - 1] * 1103515245u + 12345u;
    random_state.front = random_separation;
    random_state.rear = 0;
    // Ten times the degree, so that the seed's linear pattern is mixed away.
    for (int i = 0; i < 10 * random_degree; ++i) next_random();
}

void seed_random_from_clock() {
    seed_random(static_cast<uint32_t>(calendar_time_now()));
}

int32_t next_random() {
    random_record &r = random_state;
    r.words[r.front] += r.words[r.rear];
    int32_t result = static_cast<int32_t>(r.words[r.front] >> 1);
    // Both indexes go round the ring; each wraps on its own, so that even a
    // record never seeded (both at 0) stays inside it.
    if (++r.front >= random_degree) r.front = 0;
    if (++r.rear >= random_degree) r.rear = 0;
    return result;
}

// A range below 1 (a one-square wall's door position, a size or depth of 0
// from a file or a deep level) counts as 1, so no caller divides by zero.
int32_t rand_below(int32_t n) { return next_random() % (n < 1 ? 1 : n); }

int32_t roll_die(int32_t n) { return next_random() % (n < 1 ? 1 : n) + 1; }

int32_t roll_dice(int32_t n, int32_t s) {
    int32_t sum = n;
    for (int32_t i = 0; i < n; ++i) sum += next_random() % s;
    return sum;
}

int32_t luck_adjusted_random(int32_t n) {
    int32_t i = next_random() % n;
    int32_t luck = hero_luck();
    if (luck != 0 && rand_below(50 - luck) != 0) {
        // Small ranges get a third of a modest luck; otherwise it counts in full.
        i -= (n <= 15 && luck >= -5) ? luck / 3 : luck;
        if (i < 0) i = 0;
        else if (i >= n) i = n - 1;
    }
    return i;
}

int32_t random_geometric(int32_t x) {
    int32_t cap = hero.experience_level < 15 ? 5 : hero.experience_level / 3;
    int32_t i = 1;
    while (i < cap && rand_below(x) == 0) ++i;
    return i;
}

// The product of two signed 32-bit values with 32-bit wrap-around, as the
// scaling has always been computed; done unsigned so the wrap is defined.
static int32_t wrapped_product(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t random_log_scale(int32_t n) {
    int32_t t = 1000 + rand_below(1000);
    t *= random_geometric(4);
    if (rand_below(2) != 0) return wrapped_product(n, t) / 1000;
    return wrapped_product(n, 1000) / t;
}
