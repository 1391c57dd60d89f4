// Monsters changing levels: the followers that go down the stairs with the
// hero and those held back, the steed, migrants arriving by their arrival
// kinds after the turns they were away, and the catching up itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/random.h"
#include "core/text_utils.h"
#include "display/monster_names.h"
#include "display/vision.h"
#include "core/map_geometry.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_turn.h"
#include "monsters/pets.h"
#include "monsters/worms.h"
#include "storage/disclosure.h"
#include "storage/game_end.h"
#include "frontend/window_port.h"
#include "tests/dungeon/level_change_fixture.h"

namespace {

// Checks how monsters leave a level and come back. gather_followers moves those who go with the
// hero from fmon to followers_list, send_monster_to_level puts others on migrating_monsters, and
// arrive_followers sets both kinds down again; catch_up_monster makes up for the turns away. Tests
// therefore send first, then move the clocks on if time should pass, then let the monster arrive.
// The lists, the map, the hero and the clocks are global, so loops remove their monster before the
// next round.
class Followers : public LevelChange {
protected:
    // A tame kitten (with its pet extension) at x, y.
    monster *pet_at(int x, int y) {
        monster *m = spawn_monster(mk_kitten, x, y, spawn::pet_extension | spawn::no_inventory);
        EXPECT_NE(m, nullptr);
        // EXPECT_NE doesn't stop on failure, so a null result is skipped here and handed back for
        // the caller to check. The pet is made awake and able to move, so that only what a test
        // sets afterwards can hold it back.
        if (m) {
            init_pet_ext(m);
            m->asleep = false;
            m->can_move = true;
        }
        return m;
    }
    // The free square next to the hero's, or none.
    map_pos square_next_to_hero() {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                int x = hero.x + dx, y = hero.y + dy;
                // Relies on the order of the terrain values, where those from terrain_door up
                // count as open. The hero's own square and stairs are passed over.
                if ((dx || dy) && level_cell(x, y).terrain >= terrain_door && !unburied_monster_at(x, y) &&
                    level_cell(x, y).terrain != terrain_stairs)
                    return {static_cast<int8_t>(x), static_cast<int8_t>(y)};
            }
        // Column 0 is not used by the map, so x of 0 can stand for no square; callers check it
        // before placing anything.
        return {0, 0};
    }
    const monster *with_id(uint32_t id) {
        for (const monster *m = fmon; m; m = m->next)
            if (m->id == id) return m;
        return nullptr;
    }
    bool saw(const std::string &line) {
        return std::find(level_messages().begin(), level_messages().end(), line) != level_messages().end();
    }
    // A level of open floor without rooms, so that a migrant's wandering is
    // limited only by its box.
    void open_floor_level() {
        for (monster *m = fmon; m; m = m->next) m->hit_points = 0;
        free_level_contents();
        // Starts at column 1, since x of 0 marks a monster that is off the map.
        for (int x = 1; x < map_columns; ++x)
            for (int y = 0; y < map_rows; ++y) level_cell(x, y).terrain = terrain_room;
        clear_room_table();
        // The old stairs now lie on plain floor, so their recorded positions are cleared with the
        // rooms.
        up_stairs = down_stairs = stairway{};
        put_hero_at(5, 5);
    }
};

TEST_F(Followers, ThePetNextToTheHeroGoesDownTheStairsAndOneFartherAwayStays) {
    put_hero_at(down_stairs.x, down_stairs.y);
    map_pos near = square_next_to_hero();
    ASSERT_NE(near.x, 0);
    monster *follower = pet_at(near.x, near.y);
    // Five columns to the right, or to the left when that would pass the map's edge: too far to
    // follow in either case.
    monster *far = pet_at(hero.x + 5 < map_columns - 1 ? hero.x + 5 : hero.x - 5, hero.y);
    ASSERT_TRUE(follower && far);
    // The ids are copied before the level changes, because the monsters' pointers may not outlive
    // the old level. They are looked up by id on the new one.
    uint32_t follower_id = follower->id, far_id = far->id;
    ASSERT_EQ(go_down_command(), 1);
    ASSERT_EQ(hero.level.level, 2);
    const monster *arrived = with_id(follower_id);
    ASSERT_NE(arrived, nullptr) << "the pet came along";
    // A squared distance of 2 is a diagonal step, 1 + 1, so this accepts the squares touching the
    // hero's.
    EXPECT_LE(squared_distance(arrived->x, arrived->y, hero.x, hero.y), 2);
    EXPECT_EQ(unburied_monster_at(arrived->x, arrived->y), arrived);
    EXPECT_TRUE(arrived->strategy & strategy_arriving);
    EXPECT_EQ(with_id(far_id), nullptr) << "the pet farther away stayed on level 1";
    EXPECT_EQ(followers_list, nullptr);
}

TEST_F(Followers, APetStillEatingOrTrappedStaysBehindAndItsLeashComesLoose) {
    struct hold_case {
        bool eating, trapped;
        const char *line;
    };
    const hold_case cases[] = {
        {true, false, "The kitten is still eating."},
        {false, true, "The kitten is still trapped."},
    };
    for (const hold_case &c : cases) {
        put_hero_at(down_stairs.x, down_stairs.y);
        map_pos near = square_next_to_hero();
        ASSERT_NE(near.x, 0);
        monster *m = pet_at(near.x, near.y);
        ASSERT_NE(m, nullptr);
        m->eating_turns = c.eating ? 3 : 0;
        m->trapped = c.trapped;
        m->leashed = true;
        // Sight is worked out again after the pet is placed, since the line about eating or being
        // trapped is expected only if the hero sees it. The leash line is expected either way.
        recompute_vision(2);
        level_messages().clear();
        gather_followers(false);
        EXPECT_EQ(followers_list, nullptr) << c.line;
        EXPECT_EQ(m->x, near.x) << "it is still on the level";
        if (hero_sees_monster(m)) {
            EXPECT_TRUE(saw(c.line)) << c.line;
        }
        EXPECT_TRUE(saw("Its leash suddenly comes loose.")) << c.line;
        EXPECT_FALSE(m->leashed);
        // Frees the square and then purges the dead from the list, so the second case starts
        // without the first kitten.
        remove_monster_no_corpse(m);
        dmonsfree();
    }
}

TEST_F(Followers, TheSteedAlwaysGoesAlongAsleepOrTrapped) {
    put_hero_at(down_stairs.x, down_stairs.y);
    monster *steed = spawn_monster(mk_pony, hero.x, hero.y, spawn::pet_extension | spawn::no_inventory | spawn::shift_if_taken);
    ASSERT_NE(steed, nullptr);
    init_pet_ext(steed);
    // A steed shares the hero's square but is not on the monster grid. It is spawned nearby if
    // need be, taken off the grid, and only then given the hero's position.
    remove_monster_at(steed->x, steed->y);
    steed->x = static_cast<uint8_t>(hero.x);
    steed->y = static_cast<uint8_t>(hero.y);
    hero.steed = steed;
    steed->asleep = true;
    steed->trapped = true;
    // Sleep, a trap and a meal are set together; the last two hold back an ordinary pet, but none
    // may hold back a steed.
    steed->eating_turns = 5;
    gather_followers(false);
    ASSERT_EQ(followers_list, steed);
    // While it waits on the followers list a monster has x of 0 and is no longer on fmon.
    EXPECT_EQ(steed->x, 0);
    EXPECT_EQ(with_id(steed->id), nullptr);
    arrive_followers();
    EXPECT_EQ(fmon, steed);
    EXPECT_EQ(steed->x, hero.x);
    EXPECT_EQ(steed->y, hero.y);
    EXPECT_NE(unburied_monster_at(hero.x, hero.y), steed) << "the steed stays off the grid";
    hero.steed = nullptr;
}

TEST_F(Followers, AMigrantWandersFromItsSpotByTheTurnsItWasAway) {
    open_floor_level();
    struct wander_case {
        int kind;
        int turns_away;
        int most;  // squares from the spot
    };
    // For near arrivals the limits match the turns away less one, up to 8: 5 turns give 4, 1 turn
    // gives 0, and 400 turns stop at 8. An exact arrival never strays, however long it was away.
    const wander_case cases[] = {
        {monster_arrives_near, 5, 4},
        {monster_arrives_near, 400, 8},
        {monster_arrives_exact, 400, 0},
        {monster_arrives_near, 1, 0},
    };
    const map_pos spot = {40, 10};
    for (const wander_case &c : cases) {
        int farthest = 0;
        for (int round = 0; round < 20; ++round) {
            monster *m = spawn_monster(mk_jackal, 60, 15, spawn::no_inventory);
            ASSERT_NE(m, nullptr);
            // The target is the current level, so arrive_followers can bring the monster back
            // without the hero travelling. It starts at 60, 15, well away from the spot, so one
            // that was never moved would fail the limit.
            send_monster_to_level(m, ledger_number(hero.level), c.kind, &spot);
            // Both clocks go forward by the same amount, after the sending and before the arrival,
            // so that the difference counts as time away.
            turn_count += c.turns_away;
            world_clock += c.turns_away;
            arrive_followers();
            ASSERT_NE(m->x, 0);
            // The larger of the two offsets, so a diagonal step counts as one square.
            int away = std::max(std::abs(m->x - spot.x), std::abs(m->y - spot.y));
            EXPECT_LE(away, c.most) << "kind " << c.kind << " after " << c.turns_away;
            farthest = std::max(farthest, away);
            remove_monster_no_corpse(m);
            dmonsfree();
        }
        // A single round may well end on the spot itself, so only the farthest of the 20 has to
        // show movement.
        if (c.most > 0) {
            EXPECT_GT(farthest, 0) << "kind " << c.kind << " wanders";
        }
    }
}

TEST_F(Followers, CatchingUpLowersTamenessAndCountsTimersDown) {
    open_floor_level();
    monster *m = pet_at(20, 10);
    ASSERT_NE(m, nullptr);
    m->tameness = 10;
    m->blind_timer = 3;
    m->flee_timer = 0;
    m->paralysis_timer = 50;
    // The hunger time lies 5000 turns ahead, beyond the 1000 caught up here, so hunger plays no
    // part in the loss. 1075 / 150 is 7 in whole numbers, which takes tameness from 10 to 3.
    set_pet_field(m, pet_hunger_time, static_cast<int32_t>(world_clock + 5000));
    catch_up_monster(m, 1000);
    EXPECT_EQ(m->tameness, 3) << "1000 turns alone cost (1000 + 75) / 150 = 7";
    EXPECT_EQ(m->blind_timer, 1) << "a timer running out ends on the next turn";
    EXPECT_EQ(m->flee_timer, 0) << "a timer of 0 stays 0";
    EXPECT_EQ(m->paralysis_timer, 1);

    // At tameness 7 or less the pet rolls: it stays peaceful or turns hostile
    // (at 3, peaceful 3 times in 7).
    int peaceful = 0, hostile = 0;
    for (int i = 0; i < 200; ++i) {
        // Set again each time, since the call before ended at 0. Of 200 tries 3 in 7 is about 86
        // peaceful and 114 hostile; the limits of 50 and 80 leave room for chance.
        m->tameness = 3;
        m->peaceful = true;
        catch_up_monster(m, 1000);
        EXPECT_EQ(m->tameness, 0);
        (m->peaceful ? peaceful : hostile)++;
    }
    EXPECT_GT(peaceful, 50);
    EXPECT_GT(hostile, 80);

    // A pet long hungry goes wild.
    m->tameness = 10;
    m->peaceful = true;
    // The hunger time is 800 turns past while only 10 turns are caught up. Time alone would cost
    // (10 + 75) / 150 = 0, so going wild comes from hunger.
    set_pet_field(m, pet_hunger_time, static_cast<int32_t>(world_clock - 800));
    catch_up_monster(m, 10);
    EXPECT_EQ(m->tameness, 0);
    EXPECT_FALSE(m->peaceful);
}

TEST_F(Followers, ALongWormComesBackWithAtMost31Segments) {
    open_floor_level();
    monster *worm = spawn_monster(mk_long_worm, 30, 10, spawn::no_inventory);
    ASSERT_NE(worm, nullptr);
    // A worm number of 0 means that there is no tail, so one is taken if spawning gave none;
    // init_worm needs it to build the 40 segments.
    if (!worm->worm_number) worm->worm_number = static_cast<uint8_t>(free_worm_number());
    ASSERT_NE(worm->worm_number, 0);
    init_worm(worm, 40);
    ASSERT_EQ(worm_tail_length(worm), 40);
    send_monster_to_level(worm, ledger_number(hero.level), monster_arrives_random, nullptr);
    // While the worm is away this field holds the tail length, cut from 40 to 31, and not a worm
    // number. On arrival it must become a real number again, with that many segments rebuilt.
    EXPECT_EQ(worm->worm_number, 31) << "the kept tail length";
    arrive_followers();
    ASSERT_NE(worm->x, 0);
    ASSERT_NE(worm->worm_number, 0);
    EXPECT_EQ(worm_tail_length(worm), 31);
}

TEST_F(Followers, ALeashedMonsterSentAwayLosesATamenessPointAndItsLeash) {
    open_floor_level();
    monster *m = pet_at(20, 10);
    ASSERT_NE(m, nullptr);
    m->leashed = true;
    int before = m->tameness;
    send_monster_to_level(m, ledger_number({0, 2}), monster_arrives_random, nullptr);
    EXPECT_EQ(m->tameness, before - 1);
    EXPECT_FALSE(m->leashed);
    EXPECT_EQ(migrating_monsters, m);
    // On a migrant these fields have other uses: believed_y holds the level it is bound for, and
    // track[0].y holds flags such as the direction. They can't be read as positions until it has
    // arrived.
    EXPECT_EQ(m->believed_y, 2);
    EXPECT_EQ(m->track[0].y & migrant_moving_up, 0) << "level 2 lies below";
}

TEST_F(Followers, ARandomMigrantArrivesInTheAreaOfItsDirection) {
    open_floor_level();
    // Arrivals from below (moving up) on the right, from above on the left.
    arrival_from_below = arrival_area{60, 2, 75, 18, 0, 0, 0, 0};
    // The first four numbers are the box to arrive in, the last four an inner box to keep out of.
    // Here columns 3 to 18 are allowed, except for the square from 8, 8 to 12, 12.
    arrival_from_above = arrival_area{3, 2, 18, 18, 8, 8, 12, 12};
    struct area_case {
        uint8_t flags;
        int lx, hx;  // the columns it must arrive in
    };
    for (const area_case &c : {area_case{migrant_moving_up, 60, 75}, area_case{0, 3, 18}}) {
        for (int round = 0; round < 20; ++round) {
            monster *m = spawn_monster(mk_jackal, 40, 10, spawn::no_inventory);
            ASSERT_NE(m, nullptr);
            send_monster_to_level(m, ledger_number(hero.level), monster_arrives_random, nullptr);
            // Sending to the current level gives no useful direction, so the flags are written by
            // hand. This has to come after the sending, which fills them in, and before the
            // arrival, which reads them.
            m->track[0].y = c.flags;
            arrive_followers();
            ASSERT_NE(m->x, 0);
            EXPECT_GE(m->x, c.lx) << "flags " << int(c.flags);
            EXPECT_LE(m->x, c.hx) << "flags " << int(c.flags);
            EXPECT_FALSE(c.flags == 0 && m->x >= 8 && m->x <= 12 && m->y >= 8 && m->y <= 12)
                << "never in the area's inner box";
            remove_monster_no_corpse(m);
            dmonsfree();
        }
    }
}

// Out of the dungeon with the hero: the pet next to the hero comes along,
// is named on the end line and brings its hit points to the score.
TEST_F(Followers, AnEscapingHeroIsFollowedByThePetNextToIt) {
    // Static, so that the callback can reach it without capturing anything, and cleared because it
    // would keep its lines if the test ran again.
    static std::vector<std::string> lines;
    lines.clear();
    active_port.write_text = [](int, int, const char *text) { lines.push_back(text); };
    put_hero_at(down_stairs.x, down_stairs.y);
    map_pos next = square_next_to_hero();
    ASSERT_NE(next.x, 0);
    monster *pet = pet_at(next.x, next.y);
    ASSERT_NE(pet, nullptr);
    pet->hit_points = 7;
    hero.score_experience = 100;
    disclosure_stopped = false;
    // Set only around the call and taken back before arrive_followers, so the pet is put back on
    // the level as in normal play.
    game_over = true;  // as the end of the game has it
    list_valuables(cause_escaped, 3);
    game_over = false;
    EXPECT_EQ(followers_list, pet);
    EXPECT_EQ(pet->next, nullptr) << "the pet alone came along";
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "You and the kitten");
    // 100 points of the hero's own plus the pet's 7 hit points. The sum is also stored in the
    // hero's score, not just shown.
    EXPECT_EQ(lines[1], "escaped from the dungeon with 107 points,");
    EXPECT_EQ(hero.score_experience, 107);
    arrive_followers();  // back on the level, to go with it
}

}  // namespace
