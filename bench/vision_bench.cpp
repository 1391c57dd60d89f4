// Full vision recomputations with the hero stepping between two squares, on
// a lit level that is one big room and on a dark maze, beside a plain pass
// over the level's 1,680 cells as the yardstick. Redraw requests are only
// counted, so the figures are the engine's own.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/flags.h"
#include "core/hero.h"
#include "display/vision.h"
#include "dungeon/level.h"
#include "monsters/monster_kinds.h"

namespace {

long redraw_requests = 0;
void count_redraw(int, int) { ++redraw_requests; }

void reset_hero() {
    hero = hero_record{};
    hero.own_kind = hero.polyform_kind = mk_human;
    hero.night_vision_range = 1;
    hero.xray_range = -1;
}

// One room filling the map: walls on the frame, lit floor inside.
void build_lit_level() {
    std::memset(&current_level, 0, sizeof current_level);
    for (int x = 1; x < map_columns; ++x) {
        for (int y = 0; y < map_rows; ++y) {
            map_cell &cell = level_cell(x, y);
            const bool frame = x == 1 || x == map_columns - 1 || y == 0 || y == map_rows - 1;
            cell.terrain = frame ? (y == 0 || y == map_rows - 1 ? terrain_hwall : terrain_vwall) : terrain_room;
            cell.flags = cell_lit;
        }
    }
}

// A dark maze of corridors on the odd squares, carved by a depth-first walk
// with a fixed generator so that every run measures the same maze.
void build_maze() {
    std::memset(&current_level, 0, sizeof current_level);
    uint32_t state = 12345;
    auto next = [&state](int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
    };
    const int dx[4] = {2, -2, 0, 0}, dy[4] = {0, 0, 2, -2};
    std::vector<std::pair<int, int>> stack = {{3, 1}};
    level_cell(3, 1).terrain = terrain_corridor;
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        int choices[4], count = 0;
        for (int d = 0; d < 4; ++d) {
            const int nx = x + dx[d], ny = y + dy[d];
            if (nx >= 3 && nx <= 77 && ny >= 1 && ny <= 19 && level_cell(nx, ny).terrain == terrain_stone)
                choices[count++] = d;
        }
        if (!count) {
            stack.pop_back();
            continue;
        }
        const int d = choices[next(count)];
        level_cell(x + dx[d] / 2, y + dy[d] / 2).terrain = terrain_corridor;
        level_cell(x + dx[d], y + dy[d]).terrain = terrain_corridor;
        stack.push_back({x + dx[d], y + dy[d]});
    }
}

void recompute_between(benchmark::State &state, int x1, int y1, int x2, int y2) {
    reset_hero();
    setup_vision();
    vision_redraw_square = count_redraw;
    hero.x = static_cast<int8_t>(x1);
    hero.y = static_cast<int8_t>(y1);
    reset_sight_map();
    bool first = true;
    for (auto _ : state) {
        hero.x = static_cast<int8_t>(first ? x2 : x1);
        hero.y = static_cast<int8_t>(first ? y2 : y1);
        first = !first;
        recompute_vision(0);
        benchmark::DoNotOptimize(current_sight.rows[hero.y][hero.x]);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["redraws_per_step"] =
        benchmark::Counter(static_cast<double>(redraw_requests) / static_cast<double>(state.iterations()));
    redraw_requests = 0;
    iflags.vision_ready = false;
}

void vision_lit_level(benchmark::State &state) {
    build_lit_level();
    recompute_between(state, 40, 10, 41, 10);
}
BENCHMARK(vision_lit_level);

void vision_maze(benchmark::State &state) {
    build_maze();
    recompute_between(state, 3, 1, 3, 2);
}
BENCHMARK(vision_maze);

// The yardstick: one read of every cell's terrain and flags.
void plain_cell_pass(benchmark::State &state) {
    build_lit_level();
    for (auto _ : state) {
        unsigned sum = 0;
        for (int x = 0; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) sum += static_cast<unsigned>(level_cell(x, y).terrain) + level_cell(x, y).flags;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(plain_cell_pass);

}  // namespace
