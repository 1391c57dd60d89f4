// Saving and restoring a game with 50 visited levels: the save reads the 49
// other level files, codes everything and writes the save file through a
// temporary file; the restore reads the save, decodes it, writes the 50
// level files back (the hero's level's among them, which a checkpoint
// needs) and reads the current level. The yardstick, in the same run,
// writes and reads the same files with the same sizes through plain
// buffered I/O, with no coding at all, and with the same syncs: the save
// file's own, and one for each level file written back. Done two ways: each
// file written over in place (/in_place:1), and each written to a temporary
// name and renamed over the file (/in_place:0), as a writer must that never
// leaves a file half written under its name.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/game_set_up.h"
#include "core/file_areas.h"
#include "core/game.h"
#include "core/light_sources.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "frontend/window_port.h"
#include "storage/game_state.h"
#include "storage/save_game.h"
#include "storage/save_io.h"

namespace fs = std::filesystem;

namespace {

constexpr int visited_levels = 50;

void quiet_text(int, int, const char *) {}

// Two dungeons of 25 levels; the hero has visited all 50 and stands on the
// last, every other level in its level file.
void set_up_visited_game(const bench_folder &folder) {
    active_port = window_port{};
    active_port.write_text = quiet_text;
    std::string prefix = folder.path.string() + "/";
    set_area_prefix(prefix.c_str(), level_area);
    set_area_prefix(prefix.c_str(), save_area);
    make_lock_name("bench", "Saver", lock_name, sizeof lock_name);
    game_pid = 4242;
    set_up_bench_game();
    dungeon_count = 2;
    dungeons[1] = dungeons[0];
    std::snprintf(dungeons[1].name, sizeof dungeons[1].name, "%s", "The Lower Halls");
    dungeons[1].ledger_start = 25;
    dungeons[1].depth_start = 26;
    set_save_file_name();
    std::string why;
    for (int ledger = 1; ledger <= visited_levels; ++ledger) {
        // The level before is in its file: its lights go with it.
        free_level_light_sources();
        free_level_contents();
        hero.level = {static_cast<int8_t>(ledger_to_dnum(ledger)), static_cast<int8_t>(ledger_to_level_number(ledger))};
        seed_random(static_cast<uint32_t>(ledger));
        reset_kind_weight_cache(-1);
        create_level();
        put_hero_on_up_stairs();
        if (ledger < visited_levels && !write_current_level_file(ledger, &why)) std::fprintf(stderr, "%s\n", why.c_str());
    }
    hero.hp = hero.hp_max = 12;
    drop_missing_landmark_dungeons();
}

std::string level_path(int ledger) {
    char path[file_name_size];
    return level_file_path(ledger, path);
}

std::string save_path() {
    char path[file_name_size];
    return fqname(save_file_name(), save_area, path);
}

void BM_SaveAndRestore50Levels(benchmark::State &state) {
    bench_folder folder("troxdelve_save_bench");
    set_up_visited_game(folder);
    int64_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> image;
        std::string why;
        if (!build_save_image(&image, &why) || !write_file_replacing(save_path().c_str(), image, &why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        std::FILE *in = std::fopen(save_path().c_str(), "rb");
        std::vector<uint8_t> read(image.size());
        size_t got = in ? std::fread(read.data(), 1, read.size(), in) : 0;
        if (in) std::fclose(in);
        read.resize(got);
        std::vector<uint8_t> after_version(read.begin() + 16, read.end());
        if (!restore_from_bytes(after_version, &why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        bytes += static_cast<int64_t>(image.size()) * 2;
        state.counters["save_file_bytes"] = static_cast<double>(image.size());
    }
    state.SetBytesProcessed(bytes);
    reset_whole_game();
    clear_area_prefix(level_area);
    clear_area_prefix(save_area);
}
BENCHMARK(BM_SaveAndRestore50Levels)->Unit(benchmark::kMillisecond);

// The same files, written and read back as they are: the 49 level files
// read and the save written and synced, then the save read and the 50 level
// files written and each synced, as the save and the restore do.
void BM_PlainBufferedIoOfTheSameFiles(benchmark::State &state) {
    const bool in_place = state.range(0) != 0;
    bench_folder folder("troxdelve_save_bench");
    set_up_visited_game(folder);
    // The files as a save and a restore of the game leave them.
    std::vector<uint8_t> image;
    std::string why;
    if (!build_save_image(&image, &why) || !write_file_replacing(save_path().c_str(), image, &why) ||
        !restore_from_bytes(std::vector<uint8_t>(image.begin() + 16, image.end()), &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<std::vector<uint8_t>> levels;
    for (int ledger = 1; ledger <= visited_levels; ++ledger) {
        std::vector<uint8_t> bytes(fs::file_size(level_path(ledger)));
        std::FILE *in = std::fopen(level_path(ledger).c_str(), "rb");
        if (in) {
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
            std::fclose(in);
        }
        levels.push_back(std::move(bytes));
    }
    auto write_file = [in_place](const std::string &path, const std::vector<uint8_t> &bytes) {
        std::string written = in_place ? path : path + ".new";
        if (std::FILE *out = std::fopen(written.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fflush(out);
            fsync(fileno(out));
            std::fclose(out);
            if (!in_place) std::rename(written.c_str(), path.c_str());
        }
    };
    auto read_file = [](const std::string &path, std::vector<uint8_t> *bytes) {
        if (std::FILE *in = std::fopen(path.c_str(), "rb")) {
            bytes->resize(std::fread(bytes->data(), 1, bytes->size(), in));
            std::fclose(in);
        }
    };
    int64_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> buffer;
        for (int ledger = 1; ledger < visited_levels; ++ledger) {
            buffer.resize(levels[ledger - 1].size());
            read_file(level_path(ledger), &buffer);
        }
        write_file(save_path(), image);
        buffer.resize(image.size());
        read_file(save_path(), &buffer);
        for (int ledger = 1; ledger <= visited_levels; ++ledger) write_file(level_path(ledger), levels[ledger - 1]);
        benchmark::DoNotOptimize(buffer.data());
        bytes += static_cast<int64_t>(image.size()) * 2;
    }
    state.SetBytesProcessed(bytes);
    reset_whole_game();
    clear_area_prefix(level_area);
    clear_area_prefix(save_area);
}
BENCHMARK(BM_PlainBufferedIoOfTheSameFiles)->ArgName("in_place")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
