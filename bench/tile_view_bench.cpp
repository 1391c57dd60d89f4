// The tile view's full redraw (81 tiles with their backgrounds, flags and the
// cursor box) and the present that follows it, beside a plain copy of the
// whole 640x432 bitmap (1,105,920 bytes). Runs on the headless backend. A
// present converts only what changed on the screen, so each redraw shows one
// square with a new tile, as a step of the hero's does.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/bitmap_copy_baseline.h"
#include "core/game.h"
#include "core/hero.h"
#include "frontend/screen.h"
#include "frontend/tile_images.h"
#include "frontend/tile_map.h"
#include "frontend/window_port.h"
#include "platform/platform.h"

namespace {

// A level of mixed squares: some dark, some colour-swapped or in the statue
// look, every tile number in range.
void set_up_view() {
    static bool ready = false;
    if (!ready) {
        setenv("TROXDELVE_HEADLESS", "1", 1);
        plat_init();
        create_bitmap();
        ready = true;
    }
    std::mt19937 random(7);
    const uint32_t looks[] = {0, 0, 0, tile_dark_look, tile_colour_swap, tile_statue_look};
    for (int x = 0; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y) {
            square_tile t{};
            t.foreground = static_cast<uint32_t>(random() % static_cast<uint32_t>(foreground_tile_count));
            t.background = static_cast<uint32_t>(random() % background_tile_count);
            t.flags = looks[random() % 6];
            set_square_tile(x, y, t);
        }
    hero.x = 40;
    hero.y = 10;
    map_window = map_window_id;
    tile_map_place_cursor(41, 11);  // the cursor box on a square beside the hero
    tile_view.x0 = 36;
    tile_view.y0 = 6;
    draw_map_frame();
    map_frame_drawn = true;
}

// show_window of the map: every view square drawn, then present.
void view_redraw_and_present(benchmark::State &state) {
    set_up_view();
    uint32_t next = 0;
    for (auto _ : state) {
        int x = tile_view.x0 + next % view_squares, y = tile_view.y0 + next / view_squares % view_squares;
        square_tile t = square_tiles[x][y];
        t.foreground = (t.foreground + 1) % foreground_tile_count;
        set_square_tile(x, y, t);
        ++next;
        tile_map_show();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(view_redraw_and_present);

// The 81 squares alone, without the present.
void view_squares_only(benchmark::State &state) {
    set_up_view();
    for (auto _ : state) {
        for (int y = tile_view.y0; y < tile_view.y0 + view_squares; ++y)
            for (int x = tile_view.x0; x < tile_view.x0 + view_squares; ++x) draw_view_square(x, y);
        benchmark::DoNotOptimize(screen_planes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(view_squares_only);

}  // namespace
