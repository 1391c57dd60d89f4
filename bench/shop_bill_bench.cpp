// A full bill: 200 objects picked up in a general store (each quoted and
// billed), the bill listed as the unpaid list and the count-gold command
// show it, and paid whole; beside it, in the same run, the list prices of
// the same 200 objects computed one by one. Items per second are objects.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/game_set_up.h"
#include "core/attributes.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/messages.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "monsters/shops.h"
#include "objects/floor.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "storage/game_state.h"
#include "tests/support/test_shop.h"

namespace {

constexpr int goods = bill_size;

// A port that shows nothing and answers every question with 'y' (but 'n'
// to the itemized billing, so that the bill is paid at once).
window_port quiet_port() {
    window_port p{};
    p.write_text = [](int, int, const char *) {};
    p.raw_text = [](const char *) {};
    p.open_window = [](int) { return 1; };
    p.show_window = [](int, bool) {};
    p.close_window = [](int) {};
    p.query_answer_key = [](const char *prompt, const char *, int) {
        return prompt[0] == 'I' ? static_cast<int>('n') : static_cast<int>('y');
    };
    return p;
}

monster *keeper = nullptr;

// A general store around the hero, its keeper on the post, the hero rich.
void set_up_shop() {
    reset_whole_game();
    set_up_bench_game();
    setup_vision();
    active_port = quiet_port();
    iflags.windows_ready = true;
    gflags.sound = true;
    hero.x = 10;
    hero.y = 10;
    hero.attributes.attr_current[attr_cha] = hero.attributes.attr_max[attr_cha] = 13;
    keeper = make_test_shop(2, 30, 2, 18, 10);
}

// The 200 goods lying at the hero's feet: every kind from the first weapon up.
void lay_out_goods() {
    for (int i = 0; i < goods; ++i) {
        object *o = make_object(class_first_kind[weapon_class] + i, false, false);
        o->quantity = 1 + i % 3;
        o->weight = static_cast<uint32_t>(object_weight(o));
        place_object(o, hero.x, hero.y);
    }
}

void full_bill(benchmark::State &state) {
    set_up_shop();
    bool paid = true;
    for (auto _ : state) {
        state.PauseTiming();
        lay_out_goods();
        hero.gold = 10000000;
        state.ResumeTiming();
        while (object *o = object_piles[hero.x][hero.y]) take_from_floor(o);
        show_unpaid_objects();
        report_shop_credit();
        benchmark::DoNotOptimize(dopay());
        state.PauseTiming();
        paid = paid && keeper_ext(keeper)->bill_count == 0 && hero.gold < 10000000;
        clear_all_unpaid(keeper);
        free_inventory();
        state.ResumeTiming();
    }
    if (!paid) state.SkipWithError("the bill was not paid");
    state.SetItemsProcessed(state.iterations() * goods);
    reset_whole_game();
}
BENCHMARK(full_bill)->Unit(benchmark::kMicrosecond);

void list_prices_baseline(benchmark::State &state) {
    set_up_shop();
    lay_out_goods();
    for (auto _ : state) {
        long total = 0;
        for (object *o = object_piles[hero.x][hero.y]; o; o = o->nexthere) total += buying_price(o, keeper) * o->quantity;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * goods);
    reset_whole_game();
}
BENCHMARK(list_prices_baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
