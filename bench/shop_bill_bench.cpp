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

namespace {

constexpr int goods = bill_size;
constexpr int room = room_number_offset;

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
    room_table[0] = room_info{};
    room_table[0].lx = 2;
    room_table[0].hx = 30;
    room_table[0].ly = 2;
    room_table[0].hy = 18;
    room_table[0].kind = static_cast<int8_t>(room_shop_base + general_store);
    room_table[1].hx = -1;
    room_count = 1;
    for (int x = 1; x <= 31; ++x)
        for (int y = 1; y <= 19; ++y) {
            bool edge = x < 2 || x > 30 || y < 2 || y > 18;
            level_cell(x, y).terrain = edge ? terrain_hwall : terrain_room;
            level_cell(x, y).room = static_cast<uint8_t>(room | (edge ? room_edge : 0));
            current_sight.rows[y][x] |= sight_in_sight | sight_could_see;
        }
    current_level.level_flags.special_rooms |= level_has_shop;
    keeper = create_monster_record(kind_of(mk_shopkeeper), shopkeeper_extension_size);
    keeper->shopkeeper = keeper->peaceful = keeper->can_move = true;
    keeper->hit_points = 40;
    keeper->next = fmon;
    fmon = keeper;
    put_monster_at(keeper, 2, 10);
    shopkeeper_ext *e = keeper_ext(keeper);
    e->shop_kind = room_shop_base + general_store;
    e->shop_room = room;
    e->post_x = 2;
    e->post_y = 10;
    e->door_x = 1;
    e->door_y = 10;
    e->shop_dungeon = hero.level.dungeon;
    e->shop_level_number = hero.level.level;
    std::snprintf(e->keeper_name, sizeof e->keeper_name, "%s", "Quillibrand");
    room_table[0].resident = keeper;
    hero.shops_here[0] = static_cast<char>(room);
    hero.shops_here[1] = 0;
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
