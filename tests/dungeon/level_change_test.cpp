// Level changes by the stairs: the level left is written to its level file
// and comes back the same, the hero arrives on the matching stairs, and the
// first level's way up asks before it ends the game.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/bytes.h"
#include "core/file_areas.h"
#include "core/regions.h"
#include "core/text_utils.h"
#include "core/game.h"
#include "storage/game_state.h"
#include "storage/game_end.h"
#include "storage/save_game.h"
#include "storage/save_io.h"
#include "core/encumbrance.h"
#include "core/movement.h"
#include "objects/inventory.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_life.h"
#include "core/random.h"
#include "display/glyphs.h"
#include "display/map_memory.h"
#include "frontend/screen.h"
#include "frontend/tile_selection.h"
#include "dungeon/traps.h"
#include "monsters/shops.h"
#include "objects/artifacts.h"
#include "tests/dungeon/level_change_fixture.h"
#include "tests/support/test_shop.h"

namespace {

bool said(const std::string &text) {
    for (const std::string &line : level_messages())
        if (line == text) return true;
    return false;
}

TEST_F(LevelChange, DownAndUpTheStairsKeepsTheLevelLeftBehind) {
    ASSERT_NE(down_stairs.x, 0);
    put_hero_at(down_stairs.x, down_stairs.y);
    std::vector<int> first = terrain_and_monsters();
    EXPECT_EQ(go_down_command(), 1);
    EXPECT_EQ(hero.level.level, 2);
    EXPECT_TRUE(level_file_there(1));
    EXPECT_TRUE(ledger_flags[1] & ledger_file_exists);
    EXPECT_TRUE(ledger_flags[1] & ledger_visited);
    ASSERT_NE(up_stairs.x, 0);
    EXPECT_EQ(hero.x, up_stairs.x);
    EXPECT_EQ(hero.y, up_stairs.y);
    EXPECT_EQ(dungeons[0].deepest_reached, 2);

    EXPECT_EQ(go_up_command(), 1);
    EXPECT_EQ(hero.level.level, 1);
    EXPECT_EQ(hero.x, down_stairs.x);
    EXPECT_EQ(hero.y, down_stairs.y);
    EXPECT_TRUE(level_file_there(2));
    EXPECT_EQ(terrain_and_monsters(), first) << "the level comes back as it was left";
}

// A destination past the dungeon's bottom lands on its last level.
TEST_F(LevelChange, ADestinationBelowTheBottomLandsOnTheLastLevel) {
    const int last = dungeons[0].level_count;
    ASSERT_GT(last, 2);
    goto_level({0, static_cast<int8_t>(last + 7)}, false, true, false);
    EXPECT_EQ(hero.level.dungeon, 0);
    EXPECT_EQ(hero.level.level, last);
    EXPECT_EQ(dungeons[0].deepest_reached, last);
}

// The weights of the kinds made at random belong to the level: a level far
// deeper is stocked and spawned from its own, not from those of the level
// left behind.
TEST_F(LevelChange, TheRandomKindsAreWorkedOutAgainOnTheNewLevel) {
    ASSERT_TRUE(rndmonst());
    int32_t on_first = kind_weight_total;
    goto_level({0, 14}, false, false, false);
    ASSERT_EQ(hero.level.level, 14);
    int32_t cached = kind_weight_total;
    reset_kind_weight_cache(-1);
    ASSERT_TRUE(rndmonst());
    EXPECT_EQ(cached, kind_weight_total);
    EXPECT_NE(on_first, kind_weight_total);
}

TEST_F(LevelChange, ARestoredGameOfAnotherProcessKeepsItsLevelsReachable) {
    put_hero_at(down_stairs.x, down_stairs.y);
    ASSERT_EQ(go_down_command(), 1);
    std::vector<int> level_two = terrain_and_monsters();
    hero.hp = hero.hp_max = 10;
    drop_missing_landmark_dungeons();  // both levels exist by now
    std::vector<uint8_t> image;
    std::string why;
    ASSERT_TRUE(build_save_image(&image, &why)) << why;
    EXPECT_TRUE(level_file_there(1));

    // The next process restores it: its level files are its own.
    game_pid = 5151;
    std::vector<uint8_t> after_version(image.begin() + 16, image.end());
    ASSERT_TRUE(restore_from_bytes(after_version, &why)) << why;
    EXPECT_EQ(hero.level.level, 2);
    EXPECT_EQ(terrain_and_monsters(), level_two);
    put_hero_at(up_stairs.x, up_stairs.y);
    ASSERT_EQ(go_up_command(), 1);
    EXPECT_EQ(hero.level.level, 1) << "level 1 came back from the restored level file";
    for (const std::string &line : level_messages()) EXPECT_EQ(line.find("PID"), std::string::npos) << line;
}

// A restore passes every other level through the level reader and back
// through the level writer, as a visit would: its traps come back in the
// reverse of their stored order, as those of the hero's level do, and its
// monsters catch up at once on the turns between leaving it and the save;
// the next visit makes good only the turns since the restore.
TEST_F(LevelChange, ARestoreReadsEveryOtherLevelAsAVisitWould) {
    for (int x = 2, made = 0; x < map_columns - 1 && made < 3; x += 3)
        for (int y = 1; y < map_rows - 1 && made < 3; ++y)
            if (level_cell(x, y).terrain == terrain_room && !trap_at_spot(x, y) && (x != down_stairs.x || y != down_stairs.y) &&
                create_trap_at(x, y, made % 2 ? trap_squeaky_board : trap_bear))
                ++made;
    monster *wounded = nullptr;
    for (monster *m = fmon; m && !wounded; m = m->next)
        if (m->hit_points > 0 && !kind_has1(m->kind, mf1::regenerates)) wounded = m;
    ASSERT_NE(wounded, nullptr);
    const uint32_t id = wounded->id;
    wounded->max_hit_points = 60;
    wounded->hit_points = 10;
    put_hero_at(down_stairs.x, down_stairs.y);
    ASSERT_EQ(go_down_command(), 1);
    const int64_t left_at = world_clock;

    // Level 1 as its file holds it, read without a game around it: the
    // trap squares in list order, the wounded monster's hit points and the
    // level's saved time.
    struct stored_level {
        std::vector<std::pair<int, int>> traps;
        int hit_points = -1;
        int64_t saved_time = -1;
    };
    auto level_one_file = [&](stored_level *seen) {
        char path[file_name_size];
        std::ifstream file(level_file_path(1, path), std::ios::binary);
        std::vector<uint8_t> coded((std::istreambuf_iterator<char>(file)), {}), plain;
        std::string why;
        ASSERT_TRUE(zero_run_decode(coded.data(), coded.size(), decoded_file_limit, &plain, &why)) << why;
        // The hero's level is put aside meanwhile.
        std::vector<uint8_t> level_two;
        byte_writer out{&level_two};
        write_level_section(out, 2, section_write);
        byte_reader in(plain.data(), plain.size());
        ASSERT_TRUE(read_level_section(in, nullptr, nullptr, &why)) << why;
        for (const level_trap *t = current_level.traps; t; t = t->next) seen->traps.push_back({t->x, t->y});
        for (const monster *m = fmon; m; m = m->next)
            if (m->id == id) seen->hit_points = m->hit_points;
        seen->saved_time = current_level.saved_time;
        byte_reader back(level_two.data(), level_two.size());
        ASSERT_TRUE(read_level_section(back, nullptr, nullptr, &why)) << why;
    };
    auto restore = [&](const char *what) {
        std::vector<uint8_t> after_version;
        std::string why;
        ASSERT_TRUE(save_image_after_version(&after_version, &why)) << why;
        ASSERT_TRUE(restore_from_bytes(after_version, &why)) << what << ": " << why;
        ASSERT_EQ(hero.level.level, 2);
    };
    stored_level left;
    ASSERT_NO_FATAL_FAILURE(level_one_file(&left));
    ASSERT_GE(left.traps.size(), 3u);
    EXPECT_EQ(left.hit_points, 10);
    EXPECT_EQ(left.saved_time, left_at);

    world_clock += 500;
    ASSERT_NO_FATAL_FAILURE(restore("500 turns after leaving level 1"));
    stored_level restored;
    ASSERT_NO_FATAL_FAILURE(level_one_file(&restored));
    const std::vector<std::pair<int, int>> reversed(left.traps.rbegin(), left.traps.rend());
    EXPECT_EQ(restored.traps, reversed);
    EXPECT_EQ(restored.hit_points, 35) << "healed for the 500 turns at the restore";
    EXPECT_EQ(restored.saved_time, world_clock);

    // Restored once more at once: the traps turn back, and no turn is made good twice.
    ASSERT_NO_FATAL_FAILURE(restore("again, no turn later"));
    stored_level twice;
    ASSERT_NO_FATAL_FAILURE(level_one_file(&twice));
    EXPECT_EQ(twice.traps, left.traps);
    EXPECT_EQ(twice.hit_points, 35);

    ASSERT_NO_FATAL_FAILURE(restore("for the visit"));
    world_clock += 100;
    put_hero_at(up_stairs.x, up_stairs.y);
    ASSERT_EQ(go_up_command(), 1);
    const monster *back = nullptr;
    for (const monster *m = fmon; m; m = m->next)
        if (m->id == id) back = m;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->hit_points, 40) << "the visit heals the 100 turns since the restore";
}

// A restore writes every level file to its temporary name, makes them all
// durable at once and only then renames them into place: a restore leaves
// no temporary file behind, and one that fails on its last level leaves none
// of its level files either.
TEST_F(LevelChange, ARestoreRenamesItsLevelFilesOnlyOnceAllAreWritten) {
    put_hero_at(down_stairs.x, down_stairs.y);
    ASSERT_EQ(go_down_command(), 1);
    std::vector<uint8_t> after_version;
    std::string why;
    ASSERT_TRUE(save_image_after_version(&after_version, &why)) << why;
    auto temporaries_left = [] {
        char path[file_name_size];
        int left = 0;
        for (int ledger = 1; ledger <= 2; ++ledger)
            if (std::filesystem::exists(std::string(level_file_path(ledger, path)) + ".new")) ++left;
        return left;
    };

    ASSERT_TRUE(restore_from_bytes(after_version, &why)) << why;
    EXPECT_TRUE(level_file_there(1));
    EXPECT_TRUE(level_file_there(2));
    EXPECT_EQ(temporaries_left(), 0);

    // The level after the current one, cut short: nothing of the restore stays.
    level_file_delete(1);
    level_file_delete(2);
    std::vector<uint8_t> cut(after_version.begin(), after_version.end() - 40);
    EXPECT_FALSE(restore_from_bytes(cut, &why));
    EXPECT_FALSE(level_file_there(1)) << why;
    EXPECT_FALSE(level_file_there(2));
    EXPECT_EQ(temporaries_left(), 0);
}

// A level file goes into the save as its bytes stand when they are coded
// as the coder writes them; coded otherwise (a run of zeros in two pairs),
// the same level is decoded and coded anew: the save is the same either way.
TEST_F(LevelChange, ASaveHoldsALevelFileCodedOtherwiseAsItHoldsItCodedAsWritten) {
    put_hero_at(down_stairs.x, down_stairs.y);
    ASSERT_EQ(go_down_command(), 1);
    std::vector<uint8_t> as_written, otherwise;
    std::string why;
    ASSERT_TRUE(save_image_after_version(&as_written, &why)) << why;

    char path[file_name_size];
    const fs::path file = level_file_path(1, path);
    std::vector<uint8_t> coded;
    {
        std::ifstream in(file, std::ios::binary);
        coded.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t pair = 0;
    while (pair + 1 < coded.size() && !(coded[pair] == 0 && coded[pair + 1] >= 1 && coded[pair + 1] < 0xFF)) ++pair;
    ASSERT_LT(pair + 1, coded.size()) << "a run of 2 to 255 zeros";
    // c + 1 zeros as one zero, then c zeros.
    const uint8_t count = coded[pair + 1];
    coded[pair + 1] = 0;
    coded.insert(coded.begin() + static_cast<std::ptrdiff_t>(pair) + 2, {0x00, static_cast<uint8_t>(count - 1)});
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char *>(coded.data()),
                                                                  static_cast<std::streamsize>(coded.size()));
    ASSERT_TRUE(save_image_after_version(&otherwise, &why)) << why;
    EXPECT_EQ(otherwise, as_written);
}

TEST_F(LevelChange, StairCommandsRefuseWhereThereAreNoStairs) {
    put_hero_at(up_stairs.x, up_stairs.y);
    level_messages().clear();
    EXPECT_EQ(go_down_command(), 0);
    ASSERT_FALSE(level_messages().empty());
    EXPECT_EQ(level_messages().back(), "You can't go down here.");
    put_hero_at(down_stairs.x, down_stairs.y);
    EXPECT_EQ(go_up_command(), 0);
    EXPECT_EQ(level_messages().back(), "You can't go up here.");
    EXPECT_EQ(hero.level.level, 1);
}

TEST_F(LevelChange, TheFirstLevelsWayUpAsksFirst) {
    if (!up_stairs.x) up_stairs = stairway{static_cast<int8_t>(down_stairs.x + 1), down_stairs.y, {}, false, nullptr};
    put_hero_at(up_stairs.x, up_stairs.y);
    next_answer = 'n';
    EXPECT_EQ(go_up_command(), 0) << "declining takes no time";
    EXPECT_EQ(last_question, "Beware, there will be no return! Still climb?");
    EXPECT_EQ(hero.level.level, 1);
}

// Going down the stairs by '>': a hero with a load, or fumbling, falls and
// is hurt; a flying one flies down; a plain one just arrives.
TEST_F(LevelChange, TheWayDownTheStairsFollowsLoadFumblingAndFlight) {
    struct way {
        const char *name;
        void (*set_up)();
        const char *message;  // nullptr: no message about the way down
        bool hurt;
    };
    const way ways[] = {
        {"plain", [] {}, nullptr, false},
        {"burdened", [] {
             while (current_encumbrance() < load_burdened) addinv(make_object(kind_rock, true, false));
         }, "You fall down the stairs.", true},
        {"fumbling", [] { hero.properties[prop_fumbling].extrinsic = 1; }, "You fall down the stairs.", true},
        {"flying and fumbling", [] {
             hero.properties[prop_fumbling].extrinsic = 1;
             hero.properties[prop_flying].extrinsic = 1;
         }, "You fly down along the stairs.", false},
    };
    for (const way &w : ways) {
        SCOPED_TRACE(w.name);
        make_level(1, 7);
        put_hero_at(down_stairs.x, down_stairs.y);
        hero.properties[prop_fumbling].extrinsic = hero.properties[prop_flying].extrinsic = 0;
        hero.hp = hero.hp_max = 50;
        w.set_up();
        ASSERT_LT(current_encumbrance(), load_stressed);
        level_messages().clear();
        hero.dz = 1;
        ASSERT_EQ(go_down_command(), 1);
        EXPECT_EQ(hero.level.level, 2);
        bool fell = false, flew = false;
        for (const std::string &m : level_messages()) {
            fell |= m == "You fall down the stairs.";
            flew |= m == "You fly down along the stairs.";
        }
        EXPECT_EQ(fell, w.message && std::string(w.message) == "You fall down the stairs.");
        EXPECT_EQ(flew, w.message && std::string(w.message) == "You fly down along the stairs.");
        if (w.hurt) {
            EXPECT_GE(hero.hp, 47);
            EXPECT_LE(hero.hp, 49);
        } else {
            EXPECT_EQ(hero.hp, 50);
        }
        free_inventory();
        hero.properties[prop_fumbling].extrinsic = hero.properties[prop_flying].extrinsic = 0;
    }
}

// A pet on a cursed leash that cannot be brought beside the hero holds the
// hero at the stairs, costing no time; an uncursed leash goes slack and
// the hero goes down.
TEST_F(LevelChange, APetOnACursedLeashThatCannotKeepUpHoldsTheHeroBack) {
    put_hero_at(down_stairs.x, down_stairs.y);
    monster *pet = nullptr;
    for (monster *m = fmon; m && !pet; m = m->next)
        if (m->hit_points > 0) pet = m;
    ASSERT_NE(pet, nullptr);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if ((dx || dy) && on_playable_map(hero.x + dx, hero.y + dy))
                level_cell(hero.x + dx, hero.y + dy).terrain = terrain_stone;
    if (std::abs(pet->x - hero.x) <= 1 && std::abs(pet->y - hero.y) <= 1) {
        remove_monster_at(pet->x, pet->y);
        put_monster_at(pet, hero.x > 40 ? 2 : 77, hero.y);
    }
    object *leash = addinv(make_object(kind_leash, false, false));
    leash->corpse_kind = static_cast<int32_t>(pet->id);
    pet->leashed = true;
    leash->cursed = true;
    level_messages().clear();
    EXPECT_EQ(go_down_command(), 0);
    EXPECT_EQ(hero.level.level, 1);
    EXPECT_TRUE(said("You are held back by your pet!"));

    leash->cursed = false;
    EXPECT_EQ(go_down_command(), 1);
    EXPECT_EQ(hero.level.level, 2);
    EXPECT_TRUE(said("You feel the leash go slack."));
    free_inventory();
}

// '>' on the stairs while floating: levitation the hero holds at will (the
// blessed potion's, an invoked artifact's) ends and the hero comes down,
// which takes the turn; any other keeps the hero up above the stairs, and
// so does an at-will levitation that another source backs.
TEST_F(LevelChange, TheWayDownWhileFloatingEndsOnlyLevitationHeldAtWill) {
    struct floating {
        const char *name;
        uint32_t intrinsic, extrinsic;
        int form;                 // the hero's form, -1 the hero's own
        int result;               // of the command
        bool above;               // "You are floating high above the stairs."
        bool still_up;            // levitating afterwards
    };
    const floating cases[] = {
        {"a ring", 0, worn_bit_left_ring, -1, 0, true, true},
        {"the blessed potion's", 270 | under_control, 0, -1, 1, false, false},
        {"an invoked artifact's", 0, worn_bit_invoked_artifact, -1, 1, false, false},
        {"at will, but a ring as well", 120 | under_control, worn_bit_left_ring, -1, 0, false, true},
        {"a floating eye's form", 0, 0, mk_floating_eye, 0, true, false},
    };
    for (const floating &c : cases) {
        SCOPED_TRACE(c.name);
        make_level(1, 7);
        put_hero_at(down_stairs.x, down_stairs.y);
        hero_property &p = hero.properties[prop_levitation];
        p.intrinsic = c.intrinsic;
        p.extrinsic = c.extrinsic;
        const monster_kind *own_form = hero_monster.kind;
        if (c.form >= 0) {
            hero.polyform_kind = c.form;
            hero_monster.kind = kind_of(c.form);
        }
        ASSERT_TRUE(hero_levitating() || hero_form()->mclass == mclass_eye);
        world_clock = 500;
        object *heart = addinv(make_object(kind_luckstone, false, false));
        heart->artifact = art_heart_of_ahriman;
        ASSERT_EQ(artifact_row(heart)->invoke_power, prop_levitation);
        heart->age = 0;
        level_messages().clear();

        EXPECT_EQ(go_down_command(), c.result);
        EXPECT_EQ(hero.level.level, 1) << "coming down is the whole of the command";
        EXPECT_EQ(said("You are floating high above the stairs."), c.above);
        EXPECT_EQ(hero_levitating(), c.still_up);
        EXPECT_FALSE(p.intrinsic & under_control) << "'>' leaves no at-will levitation";
        if (c.result) {
            EXPECT_TRUE(said(std::string("You float gently to the ") + surface_word(hero.x, hero.y) + "."));
            EXPECT_GE(heart->age, 500) << "the artifact rests before it lifts the hero again";
        }
        EXPECT_FALSE(p.extrinsic & worn_bit_invoked_artifact);
        p.intrinsic = p.extrinsic = 0;
        hero.polyform_kind = hero.own_kind;
        hero_monster.kind = own_form;
        free_inventory();
    }
}

TEST_F(LevelChange, AMonsterSentDownWaitsForTheHeroAndArrivesOnItsStairs) {
    monster *m = nullptr;
    for (monster *each = fmon; each && !m; each = each->next)
        if (each->hit_points > 0 && each->tameness == 0) m = each;
    ASSERT_NE(m, nullptr);
    uint32_t id = m->id;
    send_monster_to_level(m, 2, monster_arrives_down_stairs, nullptr);
    EXPECT_EQ(migrating_monsters, m);
    for (const monster *each = fmon; each; each = each->next) EXPECT_NE(each->id, id) << "it left the level";

    put_hero_at(down_stairs.x, down_stairs.y);
    ASSERT_EQ(go_down_command(), 1);
    EXPECT_EQ(migrating_monsters, nullptr);
    const monster *arrived = nullptr;
    for (const monster *each = fmon; each; each = each->next)
        if (each->id == id) arrived = each;
    ASSERT_NE(arrived, nullptr);
    ASSERT_NE(down_stairs.x, 0);
    EXPECT_EQ(arrived->x, down_stairs.x);
    EXPECT_EQ(arrived->y, down_stairs.y);
    EXPECT_EQ(unburied_monster_at(down_stairs.x, down_stairs.y), arrived);
}

TEST_F(LevelChange, AStressedHeroCannotClimbButTheTryTakesTime) {
    // Level 2's up stairs, with a boulder in the pack.
    put_hero_at(down_stairs.x, down_stairs.y);
    ASSERT_EQ(go_down_command(), 1);
    hero.attributes.attr_current[attr_str] = hero.attributes.attr_current[attr_con] = 10;
    addinv(make_object(kind_boulder, true, false));
    ASSERT_GE(current_encumbrance(), 2);
    put_hero_at(up_stairs.x, up_stairs.y);
    level_messages().clear();
    EXPECT_EQ(go_up_command(), 1);
    ASSERT_FALSE(level_messages().empty());
    EXPECT_EQ(level_messages().back(), "Your load is too heavy to climb the stairs.");
    EXPECT_EQ(hero.level.level, 2);
}

TEST_F(LevelChange, TheQuestsFirstLevelKeepsAnUnfitHeroFromDescending) {
    dungeon_landmarks.quest_start = hero.level;
    put_hero_at(down_stairs.x, down_stairs.y);
    level_messages().clear();
    go_down_command();
    ASSERT_FALSE(level_messages().empty());
    EXPECT_EQ(level_messages().back(), "A mysterious force prevents you from descending.");
    EXPECT_EQ(hero.level.level, 1);
    EXPECT_FALSE(level_file_there(1)) << "nothing was written";
}

// Only a level the hero has forgotten greets the hero as familiar: a plain
// return never does, and the forgotten level's map and traps are gone from
// memory, all but a hole and the trap under the hero.
TEST_F(LevelChange, OnlyAForgottenLevelFeelsFamiliar) {
    const std::vector<std::string> sober = {"You have a sense of deja vu.", "You feel like you've been here before.",
                                            "This place looks familiar..."};
    const std::vector<std::string> dazed = {"Whoa!  Everything looks different.",
                                            "You are surrounded by twisty little passages, all alike.",
                                            "Gee, this looks like uncle Conan's place..."};
    auto greeting = [&](const std::vector<std::string> &table) {
        int found = 0;
        for (const std::string &line : level_messages())
            for (const std::string &text : table) found += line == text;
        return found;
    };
    // A trip down and back without forgetting: never a familiar line.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        seed_random(seed);
        goto_level({0, 2}, false, false, false);
        level_messages().clear();
        goto_level({0, 1}, false, false, false);
        EXPECT_EQ(greeting(sober) + greeting(dazed), 0) << "seed " << seed;
    }

    int greeted = 0, dazed_greeted = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // On level 1: a remembered square, a known dart trap and a known hole.
        level_cell(1, 0).remembered = glyph_cmap_base + symbol_room;
        level_cell(1, 0).seen_from = 0xff;
        level_cell(1, 0).flags |= cell_waslit;
        level_trap *dart = create_trap_at(6, 6, trap_dart);
        level_trap *hole = create_trap_at(7, 6, trap_hole);
        ASSERT_TRUE(dart && hole);
        dart->seen = hole->seen = true;
        goto_level({0, 2}, false, false, false);
        ledger_flags[1] |= ledger_forgotten;
        bool hallucinating = seed > 6;
        hero.properties[prop_hallucination].intrinsic = hallucinating ? 50 : 0;
        seed_random(seed);
        level_messages().clear();
        goto_level({0, 1}, false, false, false);
        hero.properties[prop_hallucination].intrinsic = 0;
        EXPECT_FALSE(ledger_flags[1] & ledger_forgotten);
        EXPECT_EQ(level_cell(1, 0).remembered, glyph_cmap_base + symbol_stone);
        EXPECT_EQ(level_cell(1, 0).seen_from, 0);
        EXPECT_FALSE(level_cell(1, 0).flags & cell_waslit);
        ASSERT_TRUE(trap_at_spot(6, 6) && trap_at_spot(7, 6));
        EXPECT_FALSE(trap_at_spot(6, 6)->seen);
        EXPECT_TRUE(trap_at_spot(7, 6)->seen) << "a hole stays known";
        EXPECT_EQ(greeting(hallucinating ? dazed : sober) , greeting(sober) + greeting(dazed)) << "seed " << seed;
        EXPECT_LE(greeting(sober) + greeting(dazed), 1);
        greeted += greeting(sober);
        dazed_greeted += greeting(dazed);
    }
    EXPECT_GT(greeted, 0);
    EXPECT_GT(dazed_greeted, 0);
}

}  // namespace

// Climbing a hellish dungeon with the Amulet, one climb in four meets the
// mysterious force: a neutral hero stays on the level (teleported on it) or
// is pushed down one or two levels, never further; without the Amulet, or
// from the dungeon's last four levels, the climb always succeeds.
TEST_F(LevelChange, TheMysteriousForceHoldsBackOrPushesDownAHeroClimbingWithTheAmulet) {
    dungeons[0].flags |= dungeon_flag_hellish;
    const int start = 10;
    struct climb_case {
        const char *what;
        int from;
        bool amulet;
        bool force_can_meet;
    };
    const climb_case cases[] = {
        {"with the Amulet", start, true, true},
        {"without the Amulet", start, false, false},
        {"from the fourth level above the bottom", main_levels - 3, true, false},
    };
    for (const climb_case &c : cases) {
        int climbed = 0, held = 0, pushed = 0;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            hero.carried_specials = c.amulet ? carry_amulet : 0;
            hero.alignment_type = 0;
            make_level(c.from, 7);
            for (int ledger = 1; ledger <= main_levels; ++ledger) ledger_flags[ledger] = 0;
            put_hero_at(up_stairs.x, up_stairs.y);
            int x = hero.x, y = hero.y;
            level_messages().clear();
            seed_random(seed);
            goto_level({0, static_cast<int8_t>(c.from - 1)}, true, false, false);
            bool forced = false;
            for (const std::string &m : level_messages()) forced |= m == "A mysterious force momentarily surrounds you...";
            int level = hero.level.level;
            if (level == c.from - 1) {
                ++climbed;
                EXPECT_FALSE(forced) << c.what << ", seed " << seed;
            } else if (level == c.from) {
                ++held;
                EXPECT_TRUE(forced) << c.what;
                EXPECT_FALSE(hero.x == x && hero.y == y) << "a hero held back is teleported on the level";
                EXPECT_FALSE(ledger_flags[c.from] & ledger_visited) << "the level held is not written";
            } else {
                ++pushed;
                EXPECT_TRUE(forced) << c.what;
                EXPECT_TRUE(level == c.from + 1 || level == c.from + 2) << c.what << ": level " << level;
            }
        }
        if (c.force_can_meet) {
            EXPECT_GT(held, 0) << c.what;
            EXPECT_GT(pushed, 0) << c.what;
            EXPECT_GT(climbed, held + pushed) << c.what << ": three climbs in four succeed";
        } else {
            EXPECT_EQ(climbed, 40) << c.what;
        }
    }
}


// Each arrival draws the level in its own style, whether it is made anew or
// read back from its file: the mines in cave walls, the rogue level in its
// own symbols, tiles and palette, and every other level in the standard set
// again.
TEST_F(LevelChange, EachArrivalDrawsTheLevelInItsOwnStyle) {
    const char up_symbol = current_map_symbols[symbol_up_stairs];
    goto_level({0, 2}, false, false, false);
    EXPECT_EQ(background_tile_table[symbol_tlcorner], 64);
    goto_level({0, 1}, false, false, false);

    // Level 2, read back from its file, now lies in the mines.
    dungeon_landmarks.mines_dungeon = 0;
    goto_level({0, 2}, false, false, false);
    ASSERT_EQ(hero.level.level, 2);
    EXPECT_EQ(background_tile(symbol_tlcorner, 5, 5, nullptr, nullptr, nullptr), 68);
    EXPECT_EQ(background_tile_table[symbol_vwall], cave_wall_tile);
    EXPECT_EQ(background_tile_table[symbol_lit_corridor], 126);
    dungeon_landmarks.mines_dungeon = 11;
    goto_level({0, 1}, false, false, false);
    EXPECT_EQ(background_tile_table[symbol_tlcorner], 64);
    EXPECT_EQ(background_tile_table[symbol_lit_corridor], 8);

    const std::string primitive = "You enter what seems to be an older, more primitive world.";
    dungeon_landmarks.rogue = {0, 3};
    level_messages().clear();
    goto_level({0, 3}, false, false, false);
    ASSERT_EQ(hero.level.level, 3);
    EXPECT_TRUE(said(primitive));
    EXPECT_EQ(current_map_symbols[symbol_up_stairs], '%');
    EXPECT_EQ(background_tile_table[symbol_tlcorner], 63);
    EXPECT_EQ(palette_mode, 1);

    goto_level({0, 2}, false, false, false);
    EXPECT_EQ(current_map_symbols[symbol_up_stairs], up_symbol) << "the symbols from before come back";
    EXPECT_EQ(background_tile_table[symbol_tlcorner], 64);
    EXPECT_EQ(palette_mode, 0);

    level_messages().clear();
    goto_level({0, 3}, false, false, false);
    EXPECT_EQ(current_map_symbols[symbol_up_stairs], '%');
    EXPECT_FALSE(said(primitive)) << "only a newly made rogue level greets the hero so";
    goto_level({0, 2}, false, false, false);
    EXPECT_EQ(current_map_symbols[symbol_up_stairs], up_symbol);
}

// A restored game shows its level in that level's style, not in the style
// of whatever was on the screen before.
TEST_F(LevelChange, ARestoredGameShowsItsLevelInItsStyle) {
    const char up_symbol = current_map_symbols[symbol_up_stairs];
    dungeon_landmarks.rogue = {0, 3};
    goto_level({0, 3}, false, false, false);
    ASSERT_EQ(current_map_symbols[symbol_up_stairs], '%');
    goto_level({0, 2}, false, false, false);
    hero.hp = hero.hp_max = 10;
    drop_missing_landmark_dungeons();  // the main dungeon is the mines' number now
    dungeon_landmarks.rogue = {0, 3};

    auto restore_from_file = [&](const char *what) {
        std::vector<uint8_t> image;
        std::string why;
        ASSERT_TRUE(build_save_image(&image, &why)) << why;
        const std::string path = (dir / "saved").string();
        FILE *f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        ASSERT_EQ(std::fwrite(image.data(), 1, image.size(), f), image.size());
        std::fclose(f);
        int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::lseek(fd, 16, SEEK_SET), 16);
        EXPECT_EQ(restore_game(fd), 1) << what;
        ::close(fd);
    };
    select_level_tileset(dungeon_landmarks.rogue);
    restore_from_file("on level 2");
    EXPECT_EQ(hero.level.level, 2);
    EXPECT_EQ(background_tile_table[symbol_vwall], cave_wall_tile) << "level 2 lies in the mines";
    EXPECT_EQ(palette_mode, 0);
    EXPECT_EQ(current_map_symbols[symbol_up_stairs], up_symbol);

    goto_level({0, 3}, false, false, false);
    rogue_level_symbols(false);  // as a new game's options would leave them
    restore_from_file("on the rogue level");
    EXPECT_EQ(hero.level.level, 3);
    EXPECT_EQ(current_map_symbols[symbol_up_stairs], '%');
    EXPECT_EQ(palette_mode, 1);
    goto_level({0, 2}, false, false, false);
    EXPECT_EQ(current_map_symbols[symbol_up_stairs], up_symbol);
}

// A steed that cannot move, or is still eating, keeps the hero off the
// stairs either way, and no time passes.
TEST_F(LevelChange, AnUnwillingSteedKeepsTheHeroOffTheStairs) {
    monster *steed = nullptr;
    for (monster *each = fmon; each && !steed; each = each->next)
        if (each->hit_points > 0) steed = each;
    ASSERT_NE(steed, nullptr);
    if (!up_stairs.x) up_stairs = stairway{static_cast<int8_t>(down_stairs.x + 1), down_stairs.y, {}, false, nullptr};
    hero.steed = steed;
    struct case_row {
        bool can_move;
        int eating;
        const char *why;
    };
    for (const case_row &c : {case_row{false, 0, " won't move!"}, case_row{true, 3, " is still eating."}}) {
        steed->can_move = c.can_move;
        steed->eating_turns = c.eating;
        for (bool down : {true, false}) {
            const stairway &s = down ? down_stairs : up_stairs;
            put_hero_at(s.x, s.y);
            level_messages().clear();
            EXPECT_EQ(down ? go_down_command() : go_up_command(), 0) << c.why;
            ASSERT_FALSE(level_messages().empty());
            const std::string &line = level_messages().back();
            EXPECT_TRUE(line.size() > std::strlen(c.why) && line.compare(line.size() - std::strlen(c.why), std::string::npos, c.why) == 0)
                << line;
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(line[0]))) << line;
            EXPECT_EQ(hero.level.level, 1);
        }
    }
    hero.steed = nullptr;
    steed->can_move = true;
    steed->eating_turns = 0;
}

// The way down from the valley asks first, the first time only; turning
// back takes no time.
TEST_F(LevelChange, TheValleysGateAsksBeforeTheFirstDescent) {
    dungeon_landmarks.valley = {0, 1};
    put_hero_at(down_stairs.x, down_stairs.y);
    next_answer = 'n';
    level_messages().clear();
    last_question.clear();
    EXPECT_EQ(go_down_command(), 0);
    EXPECT_EQ(last_question, "Are you sure you want to enter?");
    const std::vector<std::string> warning = {"You are standing at the gate to Gehennom.",
                                              "Unspeakable cruelty and harm lurk down there."};
    EXPECT_EQ(level_messages(), warning);
    EXPECT_EQ(hero.level.level, 1);
    EXPECT_FALSE(hero.event_bits2 & event2_entered_gate);

    next_answer = 'y';
    level_messages().clear();
    EXPECT_EQ(go_down_command(), 1);
    EXPECT_EQ(hero.level.level, 2);
    EXPECT_TRUE(said("So be it."));
    EXPECT_TRUE(hero.event_bits2 & event2_entered_gate);

    put_hero_at(up_stairs.x, up_stairs.y);
    ASSERT_EQ(go_up_command(), 1);
    last_question.clear();
    EXPECT_EQ(go_down_command(), 1);
    EXPECT_EQ(last_question, "") << "asked once only";
    EXPECT_EQ(hero.level.level, 2);
}

// A hero held or inside an engulfer cannot take the stairs, and the try
// takes time; inside an animal the hero is swallowed.
TEST_F(LevelChange, AHeldOrEngulfedHeroCannotTakeTheStairs) {
    struct row {
        int kind;
        bool engulfed;
        const char *word;
    };
    const row rows[] = {
        {mk_purple_worm, true, "swallowed"},
        {mk_fog_cloud, true, "engulfed"},
        {mk_owlbear, false, "being held"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.word);
        monster *m = spawn_monster(r.kind, hero.x, hero.y, spawn::no_inventory | spawn::shift_if_taken);
        ASSERT_NE(m, nullptr);
        hero.holder = m;
        if (r.engulfed) hero.state_bits |= state_engulfed;
        for (bool down : {true, false}) {
            const stairway &stairs = down ? down_stairs : up_stairs;
            if (!stairs.x) continue;
            put_hero_at(stairs.x, stairs.y);
            level_messages().clear();
            EXPECT_EQ(down ? go_down_command() : go_up_command(), 1) << "the try takes time";
            EXPECT_TRUE(said(std::string("You are ") + r.word + ", and cannot go " + (down ? "down." : "up.")));
            EXPECT_EQ(hero.level.level, 1);
        }
        hero.state_bits &= static_cast<uint8_t>(~state_engulfed);
        hero.holder = nullptr;
        m->hit_points = 0;
        remove_monster_at(m->x, m->y);
    }
}

// A monster that stands where the hero comes down the stairs: half the
// time the hero steps onto a free square beside the stairs, else the
// monster is moved aside; the two never share the square.
TEST_F(LevelChange, AMonsterOnTheArrivalSquareMakesRoomOrTheHeroStepsAside) {
    put_hero_at(down_stairs.x, down_stairs.y);
    ASSERT_EQ(go_down_command(), 1);
    ASSERT_NE(up_stairs.x, 0);
    const int sx = up_stairs.x, sy = up_stairs.y;
    monster *m = spawn_monster(mk_jackal, sx, sy, spawn::no_inventory | spawn::shift_if_taken);
    ASSERT_NE(m, nullptr);
    const uint32_t id = m->id;
    auto find = [id]() -> monster * {
        for (monster *each = fmon; each; each = each->next)
            if (each->id == id) return each;
        return nullptr;
    };
    int stepped = 0, moved = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        m = find();
        ASSERT_NE(m, nullptr);
        m->asleep = true;
        put_hero_at(sx, sy);
        move_monster_to(m, sx, sy);
        ASSERT_EQ(go_up_command(), 1);
        ASSERT_EQ(hero.level.level, 1);
        seed_random(seed);
        level_messages().clear();
        ASSERT_EQ(go_down_command(), 1);
        ASSERT_EQ(hero.level.level, 2);
        m = find();
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->x == hero.x && m->y == hero.y) << "the two share a square";
        EXPECT_FALSE(said("mnexto failed (do)?"));
        if (hero.x == sx && hero.y == sy) {
            ++moved;
        } else {
            ++stepped;
            EXPECT_LE(squared_distance(hero.x, hero.y, sx, sy), 2) << "the hero steps only onto a next square";
            EXPECT_TRUE(m->x == sx && m->y == sy) << "the monster keeps the stairs";
        }
    }
    EXPECT_GT(stepped, 0);
    EXPECT_GT(moved, 0);
}

// Where nothing but the stairs is left to stand on, neither can give way:
// the fault is reported and the game goes on with the hero on the stairs.
TEST_F(LevelChange, AMonsterWithNowhereToGoOffTheArrivalSquareIsReported) {
    put_hero_at(down_stairs.x, down_stairs.y);
    ASSERT_EQ(go_down_command(), 1);
    const int sx = up_stairs.x, sy = up_stairs.y;
    monster *m = spawn_monster(mk_jackal, sx, sy, spawn::no_inventory | spawn::shift_if_taken);
    ASSERT_NE(m, nullptr);
    m->asleep = true;
    put_hero_at(sx, sy);
    move_monster_to(m, sx, sy);
    for (int x = 1; x < map_columns; ++x)
        for (int y = 0; y < map_rows; ++y)
            if (x != sx || y != sy) level_cell(x, y).terrain = terrain_stone;
    ASSERT_EQ(go_up_command(), 1);
    for (uint32_t seed : {1u, 2u}) {
        seed_random(seed);
        level_messages().clear();
        ASSERT_EQ(go_down_command(), 1);
        EXPECT_TRUE(said("mnexto failed (do)?"));
        EXPECT_EQ(hero.x, sx);
        EXPECT_EQ(hero.y, sy);
        put_hero_at(sx, sy);
        ASSERT_EQ(go_up_command(), 1);
    }
}

// The treasury sounds its alarm on every arrival until its keeper has died,
// and the whole level wakes to it; a new treasury always sounds it.
TEST_F(LevelChange, TheTreasurysAlarmWakesItsLevelUntilItsKeeperDies) {
    dungeon_landmarks.knox = {0, 2};
    const std::vector<std::string> alarm = {"You penetrated a high security area!", "An alarm sounds!"};
    auto alarmed = [&] {
        bool first = said(alarm[0]), second = said(alarm[1]);
        EXPECT_EQ(first, second);
        return first && second;
    };
    level_messages().clear();
    goto_level({0, 2}, false, false, false);
    EXPECT_TRUE(alarmed()) << "a new treasury";
    int sleepers = 0;
    for (monster *m = fmon; m; m = m->next) {
        EXPECT_FALSE(m->asleep && m->hit_points > 0);
        m->asleep = true;
        ++sleepers;
    }
    level_messages().clear();
    goto_level({0, 1}, false, false, false);
    EXPECT_FALSE(alarmed());

    level_messages().clear();
    goto_level({0, 2}, false, false, false);
    EXPECT_TRUE(alarmed()) << "its keeper lives";
    for (monster *m = fmon; m; m = m->next) {
        EXPECT_FALSE(m->asleep && m->hit_points > 0);
        m->asleep = true;
    }
    goto_level({0, 1}, false, false, false);
    kind_vitals[mk_croesus].died = 1;
    level_messages().clear();
    goto_level({0, 2}, false, false, false);
    EXPECT_FALSE(alarmed()) << "its keeper is dead";
    int still_asleep = 0;
    for (monster *m = fmon; m; m = m->next) still_asleep += m->asleep;
    EXPECT_EQ(still_asleep, sleepers);
}

// Climbing out of a hellish dungeon into the tower's own dungeon leaves the
// heat behind; coming back into the hellish one brings it again.
TEST_F(LevelChange, TheTowerIsCoolAfterTheHeatBelow) {
    dungeons[0].flags |= dungeon_flag_hellish;
    dungeon_count = 2;
    dungeons[1] = dungeons[0];
    dungeons[1].flags = 0;
    dungeons[1].level_count = 3;
    dungeons[1].ledger_start = main_levels;
    dungeon_landmarks.tower_dungeon = 1;
    level_messages().clear();
    goto_level({1, 1}, false, false, false);
    ASSERT_EQ(hero.level.dungeon, 1);
    EXPECT_TRUE(said("The heat and smoke are gone."));
    // Down from the tower the heat greets the hero on a level new to the
    // hero, not on one already seen.
    level_messages().clear();
    goto_level({0, 2}, false, false, false);
    EXPECT_TRUE(said("It is hot here.  You smell smoke..."));
    EXPECT_FALSE(said("The heat and smoke are gone."));
    goto_level({1, 1}, false, false, false);
    level_messages().clear();
    goto_level({0, 1}, false, false, false);
    EXPECT_FALSE(said("It is hot here.  You smell smoke..."));
    dungeon_landmarks.tower_dungeon = 9;
}

// A level left behind catches up when the hero comes back: its monsters
// have healed for the turns the hero was away, a twentieth of a point a
// turn, a regenerating kind a point a turn; a short absence heals less.
TEST_F(LevelChange, TheMonstersOfALevelLeftBehindHealWhileTheHeroIsAway) {
    struct absence {
        int turns;
        int healed;
    };
    for (const absence &a : {absence{500, 25}, absence{100, 5}}) {
        monster *m = nullptr;
        for (monster *each = fmon; each && !m; each = each->next)
            if (each->hit_points > 0 && !kind_has1(each->kind, mf1::regenerates)) m = each;
        ASSERT_NE(m, nullptr);
        uint32_t id = m->id;
        m->max_hit_points = 60;
        m->hit_points = 10;
        goto_level({0, 2}, false, false, false);
        world_clock += a.turns;
        goto_level({0, 1}, false, false, false);
        const monster *back = nullptr;
        for (const monster *each = fmon; each; each = each->next)
            if (each->id == id) back = each;
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->hit_points, 10 + a.healed) << a.turns << " turns away";
    }
}

// The arrival square's regions take the hero in, and what lies there is
// picked up as on any step.
TEST_F(LevelChange, TheArrivalSquaresRegionsAndPileMeetTheHero) {
    put_hero_at(down_stairs.x, down_stairs.y);
    ASSERT_EQ(go_down_command(), 1);
    const int ux = hero.x, uy = hero.y;
    region_rect r = {static_cast<int8_t>(ux), static_cast<int8_t>(uy), static_cast<int8_t>(ux), static_cast<int8_t>(uy)};
    region_info *region = create_region(&r, 1);
    add_region(region);
    make_object_at(kind_gold_piece, ux, uy, false, false);
    ASSERT_EQ(go_up_command(), 1);
    gflags.autopickup = true;
    gflags.pickup_types[0] = coin_class;
    gflags.pickup_types[1] = 0;
    const int32_t gold_before = hero.gold;
    put_hero_at(down_stairs.x, down_stairs.y);
    ASSERT_EQ(go_down_command(), 1);
    ASSERT_EQ(hero.x, ux);
    ASSERT_GT(current_level.region_count, 0);
    EXPECT_TRUE(current_level.regions[0]->region_flags & region_hero_inside);
    EXPECT_EQ(hero.gold, gold_before + 1) << "the gold on the stairs is picked up";
    EXPECT_EQ(current_level.objects[ux][uy], nullptr);
    gflags.autopickup = false;
    gflags.pickup_types[0] = 0;
    clear_regions();
    free_inventory();
}

// A level change leaves every room of the level left: a room of the new
// level is entered, and greets the hero, even when a room of the old level
// had the same number.
TEST_F(LevelChange, ARoomOfTheNewLevelIsEnteredWhateverTheOldRoomsNumber) {
    put_hero_at(down_stairs.x, down_stairs.y);
    ASSERT_EQ(go_down_command(), 1);
    const char *rooms = rooms_at_square(hero.x, hero.y, 0);
    ASSERT_NE(rooms[0], 0) << "the up stairs lie in a room";
    const char number = rooms[0];
    room_table[static_cast<unsigned char>(number) - room_number_offset].kind = room_throne;
    ASSERT_EQ(go_up_command(), 1);
    hero.rooms_here[0] = number;
    hero.rooms_here[1] = 0;
    level_messages().clear();
    put_hero_at(down_stairs.x, down_stairs.y);
    ASSERT_EQ(go_down_command(), 1);
    EXPECT_TRUE(said("You enter an opulent throne room!"));
}

namespace {

// Puts the hero on the down stairs and makes the room there a throne room
// the hero stands in, not yet greeted by; its number, or 0 when the stairs
// lie in no room.
char stand_in_throne_room_at_down_stairs() {
    put_hero_at(down_stairs.x, down_stairs.y);
    const char number = rooms_at_square(hero.x, hero.y, 0)[0];
    if (!number) return 0;
    room_table[static_cast<unsigned char>(number) - room_number_offset].kind = room_throne;
    hero.rooms_here[0] = number;
    hero.rooms_here[1] = 0;
    return number;
}

// A level file that cannot be made (a folder stands at its temporary name)
// keeps the hero on the level as though nothing had been tried: still in
// the room, which does not greet the hero again at the next step, and
// still in the shop, owing the goods and not a thief. The file once made,
// the change goes on.
TEST_F(LevelChange, ALevelFileThatCannotBeMadeLeavesTheHeroInTheRoomsAndShops) {
    char path[file_name_size];
    const fs::path blocked = std::string(level_file_path(1, path)) + ".new";

    const char number = stand_in_throne_room_at_down_stairs();
    ASSERT_NE(number, 0) << "the down stairs lie in a room";
    fs::create_directories(blocked);
    level_messages().clear();
    go_down_command();
    EXPECT_EQ(hero.level.level, 1);
    EXPECT_TRUE(level_messages().size() == 1 && level_messages()[0].find(".new") != std::string::npos)
        << "only the reason is told";
    EXPECT_FALSE(level_file_there(1));
    EXPECT_EQ(hero.rooms_here[0], number);
    enter_room_messages(0);
    EXPECT_FALSE(said("You enter an opulent throne room!")) << "the hero never left the room";

    // In a shop with goods unpaid.
    const room_info *wide = nullptr;
    for (int i = 0; i < room_count && !wide; ++i)
        if (room_table[i].hx - room_table[i].lx >= 3 && room_table[i].lx > 1) wide = &room_table[i];
    ASSERT_NE(wide, nullptr);
    monster *keeper = make_test_shop(wide->lx, wide->hx, wide->ly, wide->hy, wide->ly);
    put_hero_at(wide->hx, wide->hy);
    object *goods = addinv(make_object(kind_apple, false, false));
    hero.shops_here[0] = static_cast<char>(room_number_offset);
    hero.shops_here[1] = 0;
    ASSERT_GT(bill_object(goods, false), 0);
    level_messages().clear();
    goto_level({0, 2}, false, false, false);
    EXPECT_EQ(hero.level.level, 1);
    EXPECT_TRUE(goods->unpaid);
    EXPECT_EQ(keeper_ext(keeper)->bill_count, 1);
    EXPECT_EQ(keeper_ext(keeper)->stolen_goods_value, 0);
    EXPECT_FALSE(said("You escaped the shop without paying!"));
    EXPECT_EQ(hero.shops_here[0], static_cast<char>(room_number_offset));

    fs::remove(blocked);
    goto_level({0, 2}, false, false, false);
    EXPECT_EQ(hero.level.level, 2);
    EXPECT_TRUE(level_file_there(1));
    EXPECT_TRUE(said("You escaped the shop without paying!"));
}

// A level file made but not written (the file may grow no larger than a
// byte): the hero stays, the half-written file goes, and the room the hero
// stands in is the hero's again without a greeting at the next step.
TEST_F(LevelChange, ALevelFileThatCannotBeWrittenGivesTheHeroTheRoomsBack) {
    const char number = stand_in_throne_room_at_down_stairs();
    ASSERT_NE(number, 0) << "the down stairs lie in a room";
    level_messages().clear();

    rlimit was_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was_limit), 0);
    void (*was_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = was_limit;
    small.rlim_cur = 1;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    go_down_command();
    setrlimit(RLIMIT_FSIZE, &was_limit);
    std::signal(SIGXFSZ, was_handler);

    EXPECT_EQ(hero.level.level, 1);
    ASSERT_FALSE(level_messages().empty());
    EXPECT_NE(level_messages().back().find("cannot write"), std::string::npos) << level_messages().back();
    char path[file_name_size];
    EXPECT_FALSE(level_file_there(1));
    EXPECT_FALSE(fs::exists(std::string(level_file_path(1, path)) + ".new"));
    EXPECT_EQ(hero.rooms_here[0], number);
    enter_room_messages(0);
    EXPECT_FALSE(said("You enter an opulent throne room!")) << "the hero is in the room still";
}

// A hero who leaves the level standing in a shop with goods unpaid (a level
// teleport, a trapdoor, a cursed potion) has left the shop: the goods are
// the hero's, the keeper is robbed of their price, and nothing carried is
// left marked unpaid with no bill on the new level to name it.
TEST_F(LevelChange, LeavingTheLevelFromAShopWithUnpaidGoodsIsARobbery) {
    const room_info *wide = nullptr;
    for (int i = 0; i < room_count && !wide; ++i)
        if (room_table[i].hx - room_table[i].lx >= 3 && room_table[i].lx > 1) wide = &room_table[i];
    ASSERT_NE(wide, nullptr);
    int lx = wide->lx, hx = wide->hx, ly = wide->ly, hy = wide->hy;
    monster *keeper = make_test_shop(lx, hx, ly, hy, ly);
    put_hero_at(hx, hy);
    object *goods = addinv(make_object(kind_apple, false, false));
    hero.shops_here[0] = static_cast<char>(room_number_offset);
    hero.shops_here[1] = 0;
    long price = bill_object(goods, false);
    ASSERT_GT(price, 0);
    ASSERT_TRUE(goods->unpaid);
    uint32_t keeper_id = keeper->id;
    level_messages().clear();

    goto_level({0, 2}, false, false, false);
    ASSERT_EQ(hero.level.level, 2);
    EXPECT_FALSE(goods->unpaid);
    EXPECT_EQ(hero.shops_here[0], 0);
    EXPECT_TRUE(said("You escaped the shop without paying!"));
    EXPECT_TRUE(said("You stole " + std::to_string(price) + (price == 1 ? " zorkmid" : " zorkmids") +
                     " worth of merchandise."));

    // The keeper stayed behind (too far to follow) and holds the loss.
    goto_level({0, 1}, false, false, false);
    monster *back = nullptr;
    for (monster *m = fmon; m; m = m->next)
        if (m->id == keeper_id) back = m;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(keeper_ext(back)->stolen_goods_value, price);
    EXPECT_EQ(keeper_ext(back)->bill_count, 0);
    EXPECT_EQ(keeper_ext(back)->pursuing, 1);
}

}  // namespace
