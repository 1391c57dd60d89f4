// A level change as a game has it: the hero goes down the stairs from the
// first level to a level not yet made and comes back up, through goto_level,
// with level file 0 made and held by the game lock and the checkpoint option
// on, as a new game starts. Each way the level left is coded into its level
// file and synced, and the arrival writes the checkpoint: the level's own
// file and level file 0, each synced. The level below is made anew in every
// repetition, from one of a few seeds.
//
// The yardstick, in the same run: the same level made by create_level, and
// the same file work the two changes do with the same bytes (the same
// files' sizes, measured on a round trip of the game from the same seeds),
// done plainly on three files of the same folder that stand for the first
// level's file, the new level's and level file 0: written in the game's
// order, each synced as the game syncs it, the new level's file made anew
// each time as the game makes it, and the first level's file read back
// before its checkpoint is written, as the game reads the level it comes
// back to. Done two ways: each file written over in place
// (/in_place:1), and each written to a temporary name and renamed over the
// file (/in_place:0), as a writer must that never leaves a file half
// written under its name. The distance between the game and either is what
// coding, checking and the rest of the change cost beyond making the level
// and that file work.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/game_set_up.h"
#include "core/file_areas.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/game_lock.h"
#include "core/random.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "frontend/window_port.h"
#include "monsters/monster_kinds.h"
#include "storage/game_state.h"

namespace fs = std::filesystem;

namespace {

constexpr level_id first_level = {0, 1};
constexpr level_id level_below = {0, 2};
constexpr uint32_t seeds = 8;

// The files the round trip writes, in order: going down the first level's
// file, then the checkpoint's (the new level's file and level file 0);
// coming back the new level's file, then the checkpoint's again.
constexpr int files_written = 6;
using written_sizes = std::array<uintmax_t, files_written>;

void quiet_text(int, int, const char *) {}

// A new game's start on the first level, its lock and first checkpoint made.
void start_game(const bench_folder &folder) {
    active_port = window_port{};
    active_port.write_text = quiet_text;
    active_port.open_window = [](int) { return 7; };
    active_port.show_window = [](int, bool) {};
    active_port.close_window = [](int) {};
    std::string prefix = folder.path.string() + "/";
    for (int area : {level_area, save_area, lock_area}) set_area_prefix(prefix.c_str(), area);
    make_lock_name("bench", "Climber", lock_name, sizeof lock_name);
    game_pid = static_cast<uint32_t>(getpid());
    set_up_bench_game();
    gflags.checkpoint = true;
    acquire_game_lock();
    hero.level = first_level;
    reset_kind_weight_cache(-1);
    create_level();
    put_hero_on_up_stairs();
    save_checkpoint();
}

void end_game_files() {
    close_exclusive_level_file();
    reset_whole_game();
    gflags.checkpoint = false;
    active_port = window_port{};
    for (int area : {level_area, save_area, lock_area}) clear_area_prefix(area);
}

// The level below as never visited, and the draws that make it.
void prepare_new_level_below(uint32_t seed) {
    level_file_delete(ledger_number(level_below));
    ledger_flags[ledger_number(level_below)] = 0;
    seed_random(seed);
    reset_kind_vitals();
}

uintmax_t file_size_of(int ledger) {
    char path[file_name_size];
    return fs::file_size(level_file_path(ledger, path));
}

// One round trip of the game, with the sizes of the files it wrote.
written_sizes round_trip_sizes() {
    written_sizes sizes{};
    goto_level(level_below, true, false, false);
    sizes[0] = file_size_of(ledger_number(first_level));
    sizes[1] = file_size_of(ledger_number(level_below));
    sizes[2] = file_size_of(0);
    goto_level(first_level, true, false, false);
    sizes[3] = file_size_of(ledger_number(level_below));
    sizes[4] = file_size_of(ledger_number(first_level));
    sizes[5] = file_size_of(0);
    return sizes;
}

void BM_LevelChangeDownToANewLevelAndBack(benchmark::State &state) {
    bench_folder folder("troxdelve_level_change_bench");
    start_game(folder);
    uint32_t seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        seed = seed % seeds + 1;
        prepare_new_level_below(seed);
        state.ResumeTiming();
        goto_level(level_below, true, false, false);
        goto_level(first_level, true, false, false);
        if (!same_level(hero.level, first_level)) {
            state.SkipWithError("the hero did not come back to the first level");
            break;
        }
    }
    end_game_files();
}
BENCHMARK(BM_LevelChangeDownToANewLevelAndBack)->Unit(benchmark::kMicrosecond);

// Writes count bytes plainly to the file path, synced: over the file in
// place, or to a temporary name renamed over it.
bool write_plain_file(const std::string &path, const std::vector<uint8_t> &bytes, size_t count, bool in_place) {
    std::string written = in_place ? path : path + ".new";
    int fd = open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0660);
    if (fd < 0) return false;
    bool ok = write(fd, bytes.data(), count) == static_cast<ssize_t>(count) && fsync(fd) == 0;
    close(fd);
    return ok && (in_place || std::rename(written.c_str(), path.c_str()) == 0);
}

bool read_plain_file(const std::string &path, std::vector<uint8_t> *bytes) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    ssize_t got = read(fd, bytes->data(), bytes->size());
    close(fd);
    return got >= 0;
}

void BM_CreateLevelAndPlainWriteOfTheSameBytes(benchmark::State &state) {
    const bool in_place = state.range(0) != 0;
    bench_folder folder("troxdelve_level_change_bench");
    start_game(folder);
    std::vector<written_sizes> sizes;
    uintmax_t largest = 0;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        prepare_new_level_below(seed);
        sizes.push_back(round_trip_sizes());
        for (uintmax_t size : sizes.back()) largest = std::max(largest, size);
    }
    std::vector<uint8_t> bytes(largest, 0x5a), read_back(largest);
    // The file each write goes to, in the order the round trip writes them.
    const std::string first = (folder.path / "plain.1").string(), below = (folder.path / "plain.2").string(),
                      zero = (folder.path / "plain.0").string();
    const std::array<const std::string *, files_written> targets = {&first, &below, &zero, &below, &first, &zero};
    for (const std::string *target : {&first, &zero}) write_plain_file(*target, bytes, 1, true);
    uint32_t seed = 0;
    double written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        seed = seed % seeds + 1;
        free_level_contents();
        hero.level = level_below;
        seed_random(seed);
        reset_kind_vitals();
        reset_kind_weight_cache(-1);
        std::remove(below.c_str());
        state.ResumeTiming();
        create_level();
        const written_sizes &these = sizes[seed - 1];
        bool ok = true;
        for (int i = 0; i < files_written; ++i) {
            if (i == 4) ok = read_plain_file(first, &read_back) && ok;
            ok = write_plain_file(*targets[i], bytes, these[i], in_place) && ok;
        }
        if (!ok) {
            state.SkipWithError("a plain write failed");
            break;
        }
        for (uintmax_t size : these) written += static_cast<double>(size);
    }
    state.counters["bytes_written"] = benchmark::Counter(written, benchmark::Counter::kAvgIterations);
    free_level_contents();
    end_game_files();
}
BENCHMARK(BM_CreateLevelAndPlainWriteOfTheSameBytes)->ArgName("in_place")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
