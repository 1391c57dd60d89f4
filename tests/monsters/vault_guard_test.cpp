// The vault guard: when it comes, what it asks and says, the warnings it
// counts, the corridor it digs and closes behind the hero, the gold it
// takes back, and the vault it leaves whole.

#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

#include "core/attributes.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/movement.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_death.h"
#include "monsters/monster_turn.h"
#include "monsters/vault_guard.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "tests/core/movement_fixture.h"
#include "tests/monsters/made_monsters.h"

namespace {

// A 2 by 2 vault at (10..11, 5..6) in solid rock, and a real corridor along
// row 10 from column 20 to 30; the hero stands in the vault's south-east
// corner.
class VaultGuard : public MovementLevel {
protected:
    void SetUp() override {
        MovementLevel::SetUp();
        vault = room(10, 5, 11, 6, room_vault);
        for (int x = 20; x <= 30; ++x) set(x, 10, terrain_corridor);
        enter(11, 6);
        std::snprintf(player_name, sizeof player_name, "%s", "Tamsin");
        hero.alignment_type = 0;
        reset_kind_vitals();
        answer_line_prompts_from_queue();
    }
    void TearDown() override {
        free_made_monsters();
        monsters.clear();
        iflags.dead_monsters = 0;
        reset_kind_vitals();
        MovementLevel::TearDown();
    }
    // The hero stands at (x, y), with the rooms of that square.
    void enter(int x, int y) {
        place_hero(x, y);
        std::snprintf(hero.rooms_here, sizeof hero.rooms_here, "%s", rooms_at_square(x, y, 0));
    }
    // The turn the guard is due: it comes and asks; the guard, if it stayed.
    monster *visit(const char *answer) {
        typed_lines().push_back(answer);
        hero.vault_turns = 29;
        vault_guard_check();
        return find_vault_guard();
    }
    static bool said(const char *text) {
        for (const std::string &line : movement_lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    static int times_said(const char *text) {
        int n = 0;
        for (const std::string &line : movement_lines()) n += line.find(text) != std::string::npos;
        return n;
    }
    // The guard leads and the hero follows into each square it leaves,
    // until it is gone or the turns run out; the turns taken.
    int follow(monster *guard, int turns, const std::function<void(int)> &each_turn = nullptr) {
        int n = 0;
        for (; n < turns && guard->hit_points > 0; ++n) {
            if (each_turn) each_turn(n);
            if (!guard->x) {
                // Let go: the hero walks on along the real corridor.
                if (hero.x < 30) enter(hero.x + 1, hero.y == 9 ? 10 : hero.y);
                guard_waits_off_map(guard);
                continue;
            }
            int from_x = guard->x, from_y = guard->y;
            int r = vault_guard_turn(guard);
            if (r == 1 && guard->x && (guard->x != from_x || guard->y != from_y)) enter(from_x, from_y);
        }
        return n;
    }
    room_info *vault = nullptr;
};

TEST_F(VaultGuard, TheGuardComesEveryThirtyTurnsAndLeavingRestartsTheCount) {
    // The owner's name sends each guard away at once.
    for (int visit_turn : {30, 60}) {
        for (int turn = hero.vault_turns + 1; turn < visit_turn; ++turn) {
            vault_guard_check();
            EXPECT_FALSE(said("enters!")) << turn;
        }
        typed_lines().push_back("Croesus");
        vault_guard_check();
        EXPECT_TRUE(said("Suddenly one of the Vault's guards enters!")) << visit_turn;
        EXPECT_TRUE(said("\"Oh, yes, of course.  Sorry to have disturbed you.\"")) << visit_turn;
        EXPECT_EQ(find_vault_guard(), nullptr);
        EXPECT_EQ(hero.x, 11);
        EXPECT_EQ(hero.y, 6);
        dmonsfree();
        movement_lines().clear();
    }
    for (int turn = 0; turn < 12; ++turn) vault_guard_check();
    enter(25, 10);
    vault_guard_check();
    EXPECT_EQ(hero.vault_turns, 0);
    enter(11, 6);
    for (int turn = 1; turn < 30; ++turn) vault_guard_check();
    EXPECT_FALSE(said("enters!"));
    typed_lines().push_back("Croesus");
    vault_guard_check();
    EXPECT_TRUE(said("enters!"));
}

TEST_F(VaultGuard, TheOwnersNameIsALieOnceTheOwnerIsDead) {
    kind_vitals[mk_croesus].died = 1;
    monster *guard = visit("kroisos");
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(said("\"Back from the dead, are you?  I'll remedy that!\""));
    EXPECT_FALSE(guard->peaceful);
}

TEST_F(VaultGuard, TheGuardAsksAndOpensTheWallBesideTheHero) {
    struct {
        const char *answer;
        int gold, alignment;
        const char *line;
        int alignment_change;
    } rows[] = {
        {"Tamsin", 0, 1, "\"Please follow me.\"", 0},
        {"Someone", 0, 1, "\"Please follow me.\"", -1},
        {"  Someone   Else ", 40, 0, "\"Please drop that gold and follow me.\"", 0},
    };
    for (const auto &row : rows) {
        movement_lines().clear();
        hero.gold = row.gold;
        hero.alignment_type = row.alignment;
        hero.alignment_record = 10;
        set(12, 6, terrain_vwall);
        monster *guard = visit(row.answer);
        ASSERT_NE(guard, nullptr) << row.answer;
        EXPECT_TRUE(said("\"I don't know you.\"")) << row.answer;
        EXPECT_TRUE(said(row.line)) << row.answer;
        EXPECT_EQ(said("Most likely all your gold was stolen from this vault."), row.gold > 0);
        EXPECT_EQ(hero.alignment_record, 10 + row.alignment_change) << row.answer;
        // It breaks in toward the real corridor, east of the hero.
        EXPECT_EQ(guard->x, 12);
        EXPECT_EQ(guard->y, 6);
        EXPECT_TRUE(guard->peaceful);
        EXPECT_EQ(level_cell(12, 6).terrain, terrain_door);
        guard_ext g = load_guard_ext(guard);
        EXPECT_EQ(g.corridor_end, 1);
        EXPECT_EQ(g.corridor[0].old_terrain, terrain_vwall);
        EXPECT_EQ(g.goal_x, 20);
        EXPECT_EQ(g.goal_y, 10);
        EXPECT_EQ(g.warnings, 1);
        remove_monster_no_corpse(guard);
        dmonsfree();
    }
}

// A hero keeping the gold hears the third warning and is attacked at the
// seventh; a helpless turn is not counted.
TEST_F(VaultGuard, WarningsCountUpToTheAttack) {
    hero.gold = 50;
    monster *guard = visit("Someone");
    ASSERT_NE(guard, nullptr);
    movement_lines().clear();
    int repeat_turn = 0, warned_turn = 0;
    for (int turn = 1; turn <= 8 && !warned_turn; ++turn) {
        multi_turns = turn == 1 ? -2 : 0;
        int r = vault_guard_turn(guard);
        if (!repeat_turn && said("\"I repeat, drop that gold and follow me!\"")) repeat_turn = turn;
        if (said("\"You've been warned, knave!\"")) {
            warned_turn = turn;
            EXPECT_EQ(r, -1);
        }
    }
    multi_turns = 0;
    EXPECT_EQ(repeat_turn, 4);
    EXPECT_EQ(warned_turn, 8);
    EXPECT_FALSE(guard->peaceful);
    EXPECT_LE(std::abs(guard->x - hero.x), 1);
    EXPECT_LE(std::abs(guard->y - hero.y), 1);
    EXPECT_EQ(level_cell(12, 6).terrain, terrain_vwall) << "the wall it stood in is back";
}

TEST_F(VaultGuard, TheGuardLeadsTheHeroOutAndTheCorridorClosesBehind) {
    monster *guard = visit("Someone");
    ASSERT_NE(guard, nullptr);
    bool entry_closed_on_the_way = false;
    follow(guard, 60, [&](int) {
        if (guard->x && hero.x >= 19 && level_cell(12, 6).terrain == terrain_vwall) entry_closed_on_the_way = true;
    });
    EXPECT_TRUE(entry_closed_on_the_way) << "the squares the hero cannot see close while the two walk on";
    EXPECT_LE(guard->hit_points, 0) << "gone once its corridor closed";
    EXPECT_EQ(find_vault_guard(), nullptr);
    EXPECT_GE(hero.x, 20);
    EXPECT_EQ(hero.y, 10);
    for (int x = 13; x < 20; ++x)
        for (int y = 5; y <= 9; ++y) EXPECT_EQ(level_cell(x, y).terrain, terrain_stone) << x << "," << y;
    EXPECT_EQ(level_cell(12, 6).terrain, terrain_vwall);
    EXPECT_EQ(level_cell(12, 5).terrain, terrain_vwall);
}

// Lava in the guard's way with floor beyond is opened as a doorway, as rock
// or a wall would be; only water is dug through as corridor.
TEST_F(VaultGuard, LavaBeforeFloorOnTheWayOutBecomesADoorway) {
    set(14, 6, terrain_lava);
    set(15, 6, terrain_room);
    monster *guard = visit("Someone");
    ASSERT_NE(guard, nullptr);
    int lava_became = -1;
    follow(guard, 8, [&](int) {
        if (lava_became < 0 && guard->x == 14 && guard->y == 6) lava_became = level_cell(14, 6).terrain;
    });
    EXPECT_EQ(lava_became, terrain_door);
}

TEST_F(VaultGuard, GoldDroppedInTheCorridorIsPickedUp) {
    monster *guard = visit("Someone");
    ASSERT_NE(guard, nullptr);
    // Three squares on, the hero drops gold on the square it just left.
    follow(guard, 3);
    guard_ext g = load_guard_ext(guard);
    ASSERT_GE(g.corridor_end, 3);
    int gx = g.corridor[g.corridor_end - 3].x, gy = g.corridor[g.corridor_end - 3].y;
    ASSERT_FALSE(gx == hero.x && gy == hero.y);
    make_gold_at(25, gx, gy);
    movement_lines().clear();
    int stood_x = guard->x, stood_y = guard->y;
    EXPECT_EQ(vault_guard_turn(guard), 0);
    EXPECT_EQ(gold_pile_at(gx, gy), nullptr);
    EXPECT_EQ(guard->gold, 25);
    EXPECT_EQ(load_guard_ext(guard).warnings, 5);
    EXPECT_EQ(guard->x, stood_x) << "it goes back to where it stood";
    EXPECT_EQ(guard->y, stood_y);
}

TEST_F(VaultGuard, GoldCarriedIntoTheCorridorIsDemanded) {
    monster *guard = visit("Someone");
    ASSERT_NE(guard, nullptr);
    follow(guard, 3);
    hero.gold = 10;
    movement_lines().clear();
    EXPECT_EQ(vault_guard_turn(guard), 0);
    EXPECT_TRUE(said("\"Drop all your gold, scoundrel!\""));
    EXPECT_EQ(vault_guard_turn(guard), -1);
    EXPECT_TRUE(said("\"So be it, rogue!\""));
    EXPECT_FALSE(guard->peaceful);
}

TEST_F(VaultGuard, BrokenWallsAreRestoredAndTheirGoldMovedIn) {
    monster *guard = visit("Someone");
    ASSERT_NE(guard, nullptr);
    set(10, 4, terrain_door);
    make_gold_at(7, 10, 4);
    movement_lines().clear();
    restore_vault_walls(guard);
    EXPECT_EQ(level_cell(10, 4).terrain, terrain_hwall);
    EXPECT_EQ(gold_pile_at(10, 4), nullptr);
    int inside = 0;
    for (int x = 10; x <= 11; ++x)
        for (int y = 5; y <= 6; ++y)
            if (object *gold = gold_pile_at(x, y)) inside += gold->quantity;
    EXPECT_EQ(inside, 7);
    EXPECT_TRUE(said("A mysterious force moves the gold into the vault."));
    EXPECT_TRUE(said("damaged vault's walls are magically restored!"));
    EXPECT_EQ(level_cell(12, 6).terrain, terrain_door) << "its own open corridor is left alone";
}

TEST_F(VaultGuard, AtTheEndTheGuardTakesTheGoldBack) {
    hero.gold = 80;
    monster *guard = visit("Someone");
    ASSERT_NE(guard, nullptr);
    movement_lines().clear();
    settle_vault_gold();
    EXPECT_TRUE(said("Your 80 zorkmids goes into the Magic Memory Vault."));
    EXPECT_EQ(hero.gold, 0);
    ASSERT_NE(gold_pile_at(11, 6), nullptr);
    EXPECT_EQ(gold_pile_at(11, 6)->quantity, 80);

    // A hostile guard outside buries it in the vault under a grave.
    dmonsfree();
    guard = visit("Someone");
    ASSERT_NE(guard, nullptr);
    guard->peaceful = false;
    enter(25, 10);
    hero.gold = 30;
    movement_lines().clear();
    settle_vault_gold();
    EXPECT_TRUE(said("remits your gold to the vault."));
    EXPECT_EQ(hero.gold, 0);
    int graves = 0;
    for (int x = 10; x <= 11; ++x)
        for (int y = 5; y <= 6; ++y) graves += level_cell(x, y).terrain == terrain_grave;
    EXPECT_EQ(graves, 1);
}

// The monster driver hands the guard its turns, and a guard let go waits
// off the map until its corridor has closed.
TEST_F(VaultGuard, TheDriverMovesTheGuardByItsDuties) {
    monster *guard = visit("Someone");
    ASSERT_NE(guard, nullptr);
    guard->movement = 12;
    move_all_monsters();
    EXPECT_EQ(load_guard_ext(guard).corridor_end, 2) << "it dug the first square of its corridor";
    EXPECT_EQ(guard->x, 13);

    guard_ext g = load_guard_ext(guard);
    g.released = true;
    store_guard_ext(guard, g);
    remove_monster_at(guard->x, guard->y);
    guard->x = guard->y = 0;
    enter(11, 6);
    guard->movement = 12;
    move_all_monsters();
    bool guard_left = true;
    for (monster *m = fmon; m; m = m->next) guard_left = guard_left && !m->vault_guard;
    EXPECT_TRUE(guard_left) << "its corridor closed and it left";
    EXPECT_EQ(level_cell(13, 6).terrain, terrain_stone);
    EXPECT_EQ(level_cell(12, 6).terrain, terrain_vwall);
}

// A corridor holds 101 squares; needing one more stops the game.
TEST_F(VaultGuard, ACorridorPastItsListStopsTheGame) {
    monster *guard = visit("Someone");
    ASSERT_NE(guard, nullptr);
    guard_ext g = load_guard_ext(guard);
    for (int i = 1; i < guard_corridor_capacity; ++i) g.corridor[i] = {1, 20, terrain_stone};
    g.corridor_end = guard_corridor_capacity;
    store_guard_ext(guard, g);
    auto any_exit = [](int) { return true; };
    EXPECT_EXIT(vault_guard_turn(guard), any_exit, "");
    std::ifstream log("paniclog");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("panic fakecorr overflow"), std::string::npos) << text;
}

}  // namespace
