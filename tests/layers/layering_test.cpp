// The layers of the code, read from the include lines of every source file:
// the game reaches the platform only through its system glue and includes
// nothing of the front end (it declares the window port and the record of
// front-end operations itself); the front end reaches the platform
// only through its public header; the platform reaches nothing above it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct include_edge {
    std::string file;  // relative to the source folder
    int line;
    std::string target;  // what the include names, without its quotes or brackets
};

// Every #include of every .cpp and .h file under the folder.
std::vector<include_edge> includes_under(const std::string &folder) {
    std::vector<include_edge> edges;
    fs::path root = fs::path(TROX_SOURCE_DIR) / folder;
    if (!fs::exists(root)) return edges;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root)) {
        std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            size_t at = text.find_first_not_of(" \t");
            if (at == std::string::npos || text.compare(at, 1, "#") != 0) continue;
            at = text.find_first_not_of(" \t", at + 1);
            if (at == std::string::npos || text.compare(at, 7, "include") != 0) continue;
            size_t open = text.find_first_of("\"<", at + 7);
            if (open == std::string::npos) continue;
            size_t close = text.find(text[open] == '"' ? '"' : '>', open + 1);
            if (close == std::string::npos) continue;
            edges.push_back({fs::relative(entry.path(), TROX_SOURCE_DIR).string(), number,
                             text.substr(open + 1, close - open - 1)});
        }
    }
    return edges;
}

bool starts_with(const std::string &text, const std::string &prefix) { return text.rfind(prefix, 0) == 0; }

bool names_sdl(const std::string &target) { return starts_with(target, "SDL") || starts_with(target, "SDL2/"); }

// The one game file that wraps the platform layer for the rest of the game.
const std::string game_platform_glue = "core/system_glue.cpp";

// The rule an include of the file (relative to the source folder) breaks, or nothing.
std::string broken_rule(const std::string &layer, const std::string &target, const std::string &file = "") {
    static const std::set<std::string> game_layers = {"core",    "display", "dungeon", "objects",
                                                      "monsters", "combat", "magic",   "storage"};
    if (game_layers.count(layer)) {
        if ((starts_with(target, "platform/") && file != game_platform_glue) || names_sdl(target))
            return "game code reaches the platform";
        // The game declares what it asks of the front end (core/window_port.h,
        // core/front_end.h); the front end links the game, never the reverse.
        if (starts_with(target, "frontend/")) return "game code reaches into the front end";
        if (starts_with(target, "tools/") || starts_with(target, "tests/")) return "game code reaches a tool or test";
        return "";
    }
    if (layer == "frontend") {
        if (starts_with(target, "platform/") && target != "platform/platform.h")
            return "the front end reaches into a platform backend";
        if (target == "core/hero.h") return "the front end reads the hero record past the game's view of him";
        if (names_sdl(target)) return "the front end reaches SDL";
        return "";
    }
    if (layer == "platform") {
        if (starts_with(target, "platform/") || target.find('/') == std::string::npos || names_sdl(target))
            return "";
        return "the platform reaches the layers above it";
    }
    return "";
}

TEST(Layers, NoIncludeCrossesALayer) {
    const char *layers[] = {"core",   "display", "dungeon", "objects",  "monsters",
                            "combat", "magic",   "storage", "frontend", "platform"};
    size_t seen = 0;
    for (const char *layer : layers)
        for (const include_edge &edge : includes_under(layer)) {
            ++seen;
            std::string rule = broken_rule(layer, edge.target, edge.file);
            EXPECT_TRUE(rule.empty()) << edge.file << ":" << edge.line << " includes " << edge.target << ": " << rule;
        }
    EXPECT_GT(seen, 0u) << "no sources found under " << TROX_SOURCE_DIR;
}

// The rules themselves, on edges that break them and edges that do not.
TEST(Layers, TheRulesTellTheLayersApart) {
    struct edge_case {
        const char *layer;
        const char *target;
        bool allowed;
        const char *file = "";
    };
    const edge_case cases[] = {
        {"core", "frontend/window_port.h", false},   {"core", "frontend/system_glue.h", false},
        {"display", "frontend/sound.h", false},      {"objects", "frontend/tile_map.h", false},
        {"monsters", "frontend/map_effects.h", false}, {"core", "core/window_port.h", true},
        {"monsters", "core/front_end.h", true},      {"frontend", "core/front_end.h", true},
        {"core", "frontend/screen.h", false},        {"core", "platform/platform.h", false},
        {"core", "platform/platform.h", true, "core/system_glue.cpp"},
        {"core", "SDL.h", false, "core/system_glue.cpp"},
        {"storage", "SDL.h", false},                 {"monsters", "tools/source_names.h", false},
        {"frontend", "platform/platform.h", true},   {"frontend", "platform/sdl/sdl_keys.h", false},
        {"frontend", "core/hero.h", false},           {"frontend", "core/hero_view.h", true},           {"platform", "platform/backend.h", true},
        {"platform", "SDL.h", true},                 {"platform", "frontend/screen.h", false},
        {"platform", "core/bytes.h", false},         {"platform", "cstdio", true},
    };
    for (const edge_case &c : cases)
        EXPECT_EQ(broken_rule(c.layer, c.target, c.file).empty(), c.allowed) << c.file << " " << c.layer << " -> "
                                                                             << c.target;
}

}  // namespace
