// A whole game on a fixed calendar: an archeologist opens a closed door of
// the first room, walks through it into the corridor beyond, and digs down
// with the pick-axe it starts with until it falls to level 2. The way is
// worked out from the saved game, so it follows the level as made, and each
// stage is checked in the game saved after it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/hero.h"
#include "dungeon/level.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "storage/game_state.h"
#include "storage/save_game.h"
#include "tests/support/game_runner.h"
#include "tests/support/screen_text.h"

namespace fs = std::filesystem;

namespace {

struct way_out {
    int hero_x = 0, hero_y = 0;
    int inside_x = 0, inside_y = 0;  // the room's square before the door
    int door_x = 0, door_y = 0;
    int dx = 0, dy = 0;              // from the room through the door
    char pick = 0;                   // the pick-axe's inventory letter
};

class DoorsAndDigging : public game_run_fixture {
protected:
    std::string shown(const char *frame) {
        std::string all;
        for (const std::string &row : frame_text(frame_pixels(frame).data())) all += row + "\n";
        return all;
    }
    // Whether the frame's text says it, a message wrapped over two rows too.
    bool says(const char *frame, const std::string &text) {
        std::string joined;
        for (std::string row : frame_text(frame_pixels(frame).data())) {
            while (!row.empty() && row.back() == ' ') row.pop_back();
            joined += row + " ";
        }
        return joined.find(text) != std::string::npos;
    }
    fs::path save_file() { return player_file("Digger", ".Murkdelve-saved-game"); }

    // Restores the saved game into this process, in a level folder of its own.
    bool restore_saved(std::string *why) {
        std::ifstream in(save_file(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.size() < 16) {
            *why = "no save file";
            return false;
        }
        reset_whole_game();
        fs::path levels = dir / "levels";
        fs::create_directories(levels);
        set_area_prefix((levels.string() + "/").c_str(), level_area);
        make_lock_name("tester", "Digger", lock_name, sizeof lock_name);
        static bool kinds_ready = false;
        if (!kinds_ready) init_object_kinds();
        kinds_ready = true;
        std::vector<uint8_t> after_version(bytes.begin() + 16, bytes.end());
        return restore_from_bytes(after_version, why);
    }

    // A closed, unlocked door in a wall of the hero's room with corridor
    // beyond it, and the way to it.
    bool find_way_out(way_out *w) {
        w->hero_x = hero.x, w->hero_y = hero.y;
        for (object *o = invent; o; o = o->next)
            if (o->kind == kind_pick_axe) w->pick = o->letter;
        room_info *r = room_containing(hero.x, hero.y);
        if (!r || !w->pick) return false;
        for (const monster *m = fmon; m; m = m->next)
            if (m->x >= r->lx - 1 && m->x <= r->hx + 1 && m->y >= r->ly - 1 && m->y <= r->hy + 1) return false;
        for (int i = 0; i < r->door_count; ++i) {
            map_pos d = door_table[r->first_door + i];
            const map_cell &c = level_cell(d.x, d.y);
            if (c.terrain != terrain_door || (c.flags & door_state_mask) != door_closed) continue;
            int dx = d.x < r->lx ? -1 : d.x > r->hx ? 1 : 0;
            int dy = d.y < r->ly ? -1 : d.y > r->hy ? 1 : 0;
            if (dx && dy) continue;
            if (level_cell(d.x + dx, d.y + dy).terrain != terrain_corridor) continue;
            *w = way_out{hero.x, hero.y, d.x - dx, d.y - dy, d.x, d.y, dx, dy, w->pick};
            return true;
        }
        return false;
    }
};

std::string direction_key(int dx, int dy) {
    static const char *names[3][3] = {{"y", "h", "b"}, {"k", "", "j"}, {"u", "l", "n"}};
    return names[dx + 1][dy + 1];
}

// The travel command to (to_x, to_y), the cursor moved there from (x, y)
// one square a key; given three times, so that anything in the way or a stop
// on the way still ends there (the cursor then starts on the destination).
std::string travel(int x, int y, int to_x, int to_y) {
    std::string keys = "char _\n";
    for (; x != to_x || y != to_y;) {
        int dx = (to_x > x) - (to_x < x), dy = (to_y > y) - (to_y < y);
        keys += "char " + direction_key(dx, dy) + "\n";
        x += dx, y += dy;
    }
    return keys + "char .\nchar _\nchar .\nchar _\nchar .\n";
}

TEST_F(DoorsAndDigging, TheHeroOpensADoorWalksIntoTheCorridorAndDigsDown) {
    // The script was played without a starting pet, which would take and
    // block what the script expects to reach.
    std::ofstream(dir / "defaults.md") << "OPTIONS=!news,!legacy,pettype:none\n";
    // An hour of the fixed day whose game has the hero's room alone with
    // such a door (the hero's own roll of the dice comes from the clock). A
    // monster that comes to the corridor stops the digging: then the next
    // such hour is played.
    const char *player = "-uDigger-arc-gno-mal-neu";
    bool dug = false;
    for (int hour = 0; hour < 24 && !dug; ++hour) {
        extra_environment = {"TROXDELVE_TIME=" + std::to_string(1773144000 + 3600 * hour)};
        fs::remove(save_file());
        ASSERT_EQ(run("char y\nchar esc\nchar S\nchar y\nchar esc\nchar esc\nchar x\n", {player}), 0) << output();
        std::string why;
        ASSERT_TRUE(restore_saved(&why)) << why;
        way_out w;
        bool found = find_way_out(&w);
        reset_whole_game();
        clear_area_prefix(level_area);
        if (!found) continue;

        // The saved game comes back; the hero travels to the door, opens it
        // (a stuck door takes more tries; an open one says so and takes no
        // time), and walks through into the corridor. The game is saved again
        // there.
        std::string save = "char S\nchar y\nchar esc\nchar esc\nchar x\n";
        std::string open_door = "char o\nchar " + direction_key(w.dx, w.dy) + "\n";
        std::string through = "char " + direction_key(w.dx, w.dy) + "\nchar esc\n";
        std::string script = "char esc\n" + travel(w.hero_x, w.hero_y, w.inside_x, w.inside_y);
        for (int i = 0; i < 4; ++i) script += open_door + "snap opened" + std::to_string(i) + "\nchar esc\n";
        script += through + through;
        ASSERT_EQ(run(script + save, {player}), 0) << output();
        bool opened = false;
        for (int i = 0; i < 4; ++i) opened |= says(("opened" + std::to_string(i)).c_str(), "The door opens.");
        EXPECT_TRUE(opened) << shown("opened0");
        ASSERT_TRUE(restore_saved(&why)) << why;
        EXPECT_EQ(level_cell(w.door_x, w.door_y).flags & door_state_mask, door_open);
        EXPECT_EQ(hero.x, w.door_x + w.dx);
        EXPECT_EQ(hero.y, w.door_y + w.dy);
        EXPECT_EQ(level_cell(hero.x, hero.y).terrain, terrain_corridor);
        reset_whole_game();
        clear_area_prefix(level_area);

        // Digging down there with the pick-axe: a pit first, then a hole that
        // the hero falls through to the level below. The first apply wields the pick-axe; the messages of the change of
        // weapons (the pick-axe, the bullwhip put aside) each wait for a space.
        std::string pick(1, w.pick);
        script = "char esc\nchar a\nchar " + pick + "\nchar space\nchar space\nchar >\nsnap pit\nchar esc\n" +
                 "char a\nchar " + pick + "\nchar >\nsnap hole\nchar esc\nchar esc\n";
        ASSERT_EQ(run(script + save, {player}), 0) << output();
        if (says("pit", "You stop digging.") || says("hole", "You stop digging.")) continue;
        EXPECT_TRUE(says("pit", "You dig a pit in the ground.")) << shown("pit");
        EXPECT_TRUE(says("hole", "You dig a hole through the ground.")) << shown("hole");
        ASSERT_TRUE(restore_saved(&why)) << why;
        EXPECT_EQ(hero.level.level, 2) << "the hero fell through the hole";
        EXPECT_FALSE(hero.x == up_stairs.x && hero.y == up_stairs.y) << "a fall lands anywhere but on the stairs";
        reset_whole_game();
        clear_area_prefix(level_area);
        dug = true;
    }
    EXPECT_TRUE(dug) << "no game of the day has its first room alone with a closed door to a corridor where the "
                        "hero digs down undisturbed";
}

}  // namespace
