// The crowded turn as a player waits on it: 60 awake hostile monsters
// hunting a searching hero on a lit open level, played through the real turn
// cycle (the loop iteration, the command read from the key ring, the
// messages with their more-markers, the map shown after every attack, the
// status panel, the map effects) with the troxwin port on the headless
// backend. Beside it, in the same run, the same monsters' logic alone, with
// no window port: the distance between the two is what the drawing costs.
// Items per second are turns per second.
//
// The walking turn beside it: the hero walks to and fro along a lit hall
// among fountains, sinks, graves and trees, the view and the minimap box
// following it, played whole and as the same game work alone.
//
// The hero cannot die here: it has more hit points than all the monsters
// together can take in one repetition, and the resistances that end a game
// without damage.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "bench/bench_folder.h"
#include "bench/game_set_up.h"
#include "bench/hunting_ground.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "frontend/message_window.h"
#include "frontend/screen.h"
#include "frontend/shell.h"
#include "frontend/system_glue.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "objects/objects.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

constexpr int turns = 200;
// Far more than 60 monsters' blows take in the turns of one repetition.
constexpr int32_t unkillable_hit_points = 1000000;

// What a repetition starts from: a rested, fed hero with its points to act.
void refresh_hero() {
    hero.hp = hero.hp_max = unkillable_hit_points;
    hero.nutrition = 900 + 2 * turns;
    hero_monster.movement = 12;
}

void set_up_ground() {
    seed_random(1);
    open_lit_level();
    place_hunters();
    refresh_hero();
}

// ---- the monsters' logic alone ----

// The game work of a turn of the whole game without the window port: the
// loop iteration brings the hero's armour class up to date (a hero of
// AC 10 is hit twice as often as the record's AC 0, with twice the
// messages and effects), the hero searches, and the monsters act.
void sixty_monsters_logic_alone(benchmark::State &state) {
    window_port port = active_port;
    active_port = window_port{};
    set_up_hunted_hero();
    for (auto _ : state) {
        state.PauseTiming();
        set_up_ground();
        state.ResumeTiming();
        for (int i = 0; i < turns; ++i) {
            compute_hero_ac();
            search_command();
            hero_monster.movement = 12;
            run_monster_phase();
        }
        benchmark::DoNotOptimize(turn_count);
    }
    if (hero.hp <= 0) state.SkipWithError("the hero died");
    free_level_contents();
    active_port = port;
    state.SetItemsProcessed(state.iterations() * turns);
}
BENCHMARK(sixty_monsters_logic_alone)->Unit(benchmark::kMillisecond);

// ---- the walking turn's game work alone ----

constexpr int walk_leg = 30;     // steps each way
constexpr int walk_start_x = 25;
constexpr int features = 12;

// A lit hall of three rows walled off from the rest of the lit level, with
// fountains, sinks, graves and trees on its outer rows, the hero at the west
// end of its walk along the middle row. The monsters the turns make stand
// outside, unseen, and cannot reach the hero.
void set_up_walk() {
    seed_random(1);
    open_lit_level();
    constexpr int west = walk_start_x - 1, east = walk_start_x + walk_leg + 1;
    for (int x = west; x <= east; ++x)
        for (int y = 8; y <= 12; ++y)
            if (x == west || x == east || y == 8 || y == 12) current_level.map[x][y].terrain = terrain_vwall;
    const int kinds[] = {terrain_fountain, terrain_sink, terrain_grave, terrain_tree};
    for (int i = 0; i < features; ++i) {
        int x, y;
        do {
            x = west + 1 + rand_below(east - west - 1);
            y = rand_below(2) ? 9 : 11;
        } while (current_level.map[x][y].terrain != terrain_room);
        current_level.map[x][y].terrain = static_cast<int8_t>(kinds[i % 4]);
    }
    hero.x = walk_start_x;
    hero.y = 10;
    reset_sight_map();
    recompute_vision(1);
    refresh_hero();
}

// The step of turn k: east for a leg, then west.
const char *walk_step(int k) { return (k / walk_leg) % 2 == 0 ? "l" : "h"; }

// As the loop iteration plays a step without the window port: the armour
// class brought up to date, the step, the vision after it, the monsters
// (those the turns create among them, which the hero fights when they stand
// in its way); then the escape the whole game reads after each step.
void walk_without_window() {
    for (int k = 0; k < turns; ++k) {
        compute_hero_ac();
        gflags.last_command_took_time = true;
        dispatch_command(walk_step(k));
        if (vision_recalc_pending) recompute_vision(0);
        hero_monster.movement = 12;
        run_monster_phase();
        compute_hero_ac();
        dispatch_command("\033");
    }
}

// Where the walk ends, played without the window: the whole game's walk must
// end there too, or keys went to something else than steps.
int walk_end_without_window() {
    window_port port = active_port;
    active_port = window_port{};
    set_up_hunted_hero();
    set_up_walk();
    walk_without_window();
    int end = hero.x;
    free_level_contents();
    active_port = port;
    return end;
}

void walking_turn_logic_alone(benchmark::State &state) {
    window_port port = active_port;
    active_port = window_port{};
    set_up_hunted_hero();
    for (auto _ : state) {
        state.PauseTiming();
        set_up_walk();
        state.ResumeTiming();
        walk_without_window();
        benchmark::DoNotOptimize(turn_count);
    }
    if (hero.hp <= 0) state.SkipWithError("the hero died");
    free_level_contents();
    active_port = port;
    state.SetItemsProcessed(state.iterations() * turns);
}
BENCHMARK(walking_turn_logic_alone)->Unit(benchmark::kMillisecond);

// ---- the whole game ----

// The troxwin port on the headless backend with the game's windows open, as
// the start of a game leaves them.
void open_headless_game(const std::string &folder) {
    setenv("TROXDELVE_HEADLESS", "1", 1);
    setenv("TROXDELVE_OUT", folder.c_str(), 1);
    plat_shutdown();
    headless_reset();
    plat_init();
    plat_set_event_handler(window_procedure);
    key_ring = key_ring_state{};
    iflags.rasterskip = true;
    create_bitmap();
    choose_window_port("troxwin");
    active_port.open_port(nullptr, nullptr);
    reset_message_window();
    game_running = true;
    open_game_windows();
}

void close_headless_game() {
    game_running = false;
    iflags.windows_ready = false;
    active_port.close_port("");
    active_port = window_port{};
    map_window = message_window = status_window = -1;
    plat_shutdown();
}

// The hero searches; an escape after each search dismisses a more-marker
// (and does nothing at the command prompt), so every turn finds its keys.
void keep_keys_coming() {
    if (headless_pending_script_items() >= 16) return;
    std::string script;
    for (int i = 0; i < 64; ++i) script += "char s\nchar esc\n";
    std::string error;
    headless_add_script(script, &error);
}

void sixty_monsters_whole_game(benchmark::State &state) {
    bench_folder folder("troxdelve_crowded_turn");
    set_up_hunted_hero();
    open_headless_game(folder.path.string());
    int presents = 0;
    for (auto _ : state) {
        state.PauseTiming();
        set_up_ground();
        clear_map_window();  // as a new level blanks it: nothing remembered from the game before
        recompute_vision(1);
        flush_with_hero_cursor();
        gflags.last_command_took_time = false;
        int first_present = headless_present_count();
        long start = turn_count;
        state.ResumeTiming();
        while (turn_count - start < turns) {
            keep_keys_coming();
            run_loop_iteration();
        }
        presents += headless_present_count() - first_present;
    }
    if (hero.hp <= 0) state.SkipWithError("the hero died");
    state.counters["presents"] = benchmark::Counter(presents / static_cast<double>(turns), benchmark::Counter::kAvgIterations);
    free_level_contents();
    close_headless_game();
    state.SetItemsProcessed(state.iterations() * turns);
}
BENCHMARK(sixty_monsters_whole_game)->Unit(benchmark::kMillisecond);

void walking_turn_whole_game(benchmark::State &state) {
    bench_folder folder("troxdelve_walking_turn");
    int end = walk_end_without_window();
    set_up_hunted_hero();
    open_headless_game(folder.path.string());
    int presents = 0;
    for (auto _ : state) {
        state.PauseTiming();
        set_up_walk();
        clear_map_window();  // as a new level blanks it: nothing remembered from the game before
        recompute_vision(1);
        flush_with_hero_cursor();
        // A step, then the monsters' turn and an escape (which dismisses a
        // more-marker, should the message rows fill, and does nothing at the
        // command prompt): 200 of each, as without the window.
        gflags.last_command_took_time = false;
        std::string script;
        for (int k = 0; k < turns; ++k) script += std::string("char ") + walk_step(k) + "\nchar esc\n";
        std::string error;
        headless_add_script(script, &error);
        int first_present = headless_present_count();
        long start = turn_count;
        state.ResumeTiming();
        while (turn_count - start < turns && headless_pending_script_items() > 0) run_loop_iteration();
        presents += headless_present_count() - first_present;
        if (hero.x != end || hero.y != 10) state.SkipWithError("the walk ended elsewhere than without the window");
    }
    if (hero.hp <= 0) state.SkipWithError("the hero died");
    state.counters["presents"] = benchmark::Counter(presents / static_cast<double>(turns), benchmark::Counter::kAvgIterations);
    free_level_contents();
    close_headless_game();
    state.SetItemsProcessed(state.iterations() * turns);
}
BENCHMARK(walking_turn_whole_game)->Unit(benchmark::kMillisecond);

}  // namespace
