// Writing the bones file of a full level (the ghost, 40 monsters, 200
// objects): the possessions dropped, every object stripped of names and
// knowledge, the memory wiped, the level coded and written through the
// temporary name and renamed. The yardstick, in the same run, writes the
// same level as its level file (coded, written to a temporary file, synced
// and renamed), so the figure shows what the stripping and the bones steps
// add to the write.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/game_set_up.h"
#include "core/bytes.h"
#include "core/file_areas.h"
#include "core/game.h"
#include "core/light_sources.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/random_objects.h"
#include "storage/bones.h"
#include "storage/game_state.h"
#include "storage/save_game.h"

namespace fs = std::filesystem;

namespace {

constexpr int full_level_monsters = 40;
constexpr int full_level_objects = 200;
constexpr int bones_level = 5;

void quiet_text(int, int, const char *) {}

int count_live_monsters() {
    int n = 0;
    for (monster *m = fmon; m; m = m->next) n += m->hit_points > 0;
    return n;
}

int count_floor_objects() {
    int n = 0;
    for (object *o = fobj; o; o = o->next) ++n;
    return n;
}

// A level 5 with 40 monsters and 200 floor objects; its level section is
// kept, so that every round starts from the same level.
std::vector<uint8_t> set_up_full_level(const bench_folder &folder) {
    active_port = window_port{};
    active_port.write_text = quiet_text;
    std::string prefix = folder.path.string() + "/";
    for (int area : {level_area, bones_area, trouble_area}) set_area_prefix(prefix.c_str(), area);
    make_lock_name("bench", "Ghost", lock_name, sizeof lock_name);
    std::snprintf(player_name, sizeof player_name, "%s", "Ghost");
    game_pid = 4242;
    set_up_bench_game();
    hero.level = {0, bones_level};
    create_level();
    put_hero_on_up_stairs();
    hero.hp = hero.hp_max = 20;
    for (int tries = 0; tries < 5000 && count_live_monsters() < full_level_monsters; ++tries) {
        int x = 1 + static_cast<int>(rand_below(map_columns - 1)), y = static_cast<int>(rand_below(map_rows));
        if (level_cell(x, y).terrain == terrain_room && !monster_grid[x][y] && (x != hero.x || y != hero.y))
            spawn_monster(-1, x, y, 0);
    }
    for (int tries = 0; tries < 5000 && count_floor_objects() < full_level_objects; ++tries) {
        int x = 1 + static_cast<int>(rand_below(map_columns - 1)), y = static_cast<int>(rand_below(map_rows));
        if (level_cell(x, y).terrain == terrain_room) make_random_object_at(any_class, x, y, false);
    }
    std::vector<uint8_t> section;
    byte_writer out{&section};
    write_level_section(out, bones_level, section_write);
    return section;
}

void read_back(const std::vector<uint8_t> &section) {
    free_level_light_sources();
    free_level_contents();
    byte_reader in(section.data(), section.size());
    std::string why;
    read_level_section(in, nullptr, nullptr, &why);
    put_hero_on_up_stairs();
}

void finish(const bench_folder &) {
    reset_whole_game();
    for (int area : {level_area, bones_area, trouble_area}) clear_area_prefix(area);
}

void BM_WriteTheBonesOfAFullLevel(benchmark::State &state) {
    bench_folder folder("troxdelve_bones_bench");
    const std::vector<uint8_t> section = set_up_full_level(folder);
    char name[bones_name_size + 8];
    bones_file_name(name, sizeof name, bones_level, nullptr);
    const fs::path file = folder.path / name;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(file);
        read_back(section);
        state.counters["monsters"] = count_live_monsters();
        state.counters["objects"] = count_floor_objects();
        state.ResumeTiming();
        savebones(nullptr);
        state.PauseTiming();
        if (!fs::exists(file)) {
            state.SkipWithError("no bones file was written");
            break;
        }
        state.counters["file_bytes"] = static_cast<double>(fs::file_size(file));
        state.ResumeTiming();
    }
    finish(folder);
}
BENCHMARK(BM_WriteTheBonesOfAFullLevel)->Unit(benchmark::kMillisecond);

void BM_WriteTheSameLevelAsALevelFile(benchmark::State &state) {
    bench_folder folder("troxdelve_bones_bench");
    const std::vector<uint8_t> section = set_up_full_level(folder);
    for (auto _ : state) {
        state.PauseTiming();
        read_back(section);
        state.ResumeTiming();
        std::string why;
        if (!write_current_level_file(bones_level, &why)) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
    finish(folder);
}
BENCHMARK(BM_WriteTheSameLevelAsALevelFile)->Unit(benchmark::kMillisecond);

}  // namespace
