// Doors and locks: what 'o' and 'c' say of each door state and whether
// they take time, doors that open, resist and are in the way, the lock
// occupation giving up after fifty tries, what a credit card cannot do, and
// the opening, locking and striking magic on doors and boxes.

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "core/flags.h"
#include "core/hero.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/glyph_buffer.h"
#include "display/map_memory.h"
#include "display/vision.h"
#include "dungeon/doors.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "frontend/window_port.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "tests/display/port_recorder.h"
#include "tests/display/floor_level_fixture.h"
#include "tests/dungeon/lit_floor.h"
#include "tests/support/fresh_game.h"

namespace {

// The script shared by the fixture and the port's callback: keys holds the answers still to be
// given, questions the prompts asked so far. Both live at file scope because a free function has
// no fixture to reach into.
std::deque<int> keys;
std::deque<std::string> questions;
int answer_key(const char *prompt, const char *, int) {
    questions.push_back(prompt ? prompt : "");
    // When the script runs out, the answer is escape, so an unexpected prompt gets a cancel
    // instead of blocking the test.
    if (keys.empty()) return '\033';
    int k = keys.front();
    keys.pop_front();
    return k;
}

// The hero stands at (40, 10) with the door square directly east, so 'l' picks the door and '.'
// the hero's own square. The tool, box and beam are zeroed members owned by the fixture, so they
// must not be handed to dealloc_obj.
class Doors : public FloorLevelTest {
protected:
    object tool = {};
    object box = {};
    object beam = {};
    static constexpr int door_x = 41, door_y = 10;  // east of the hero

    void SetUp() override {
        start_on_floor(40, 10, true, 9);
        active_port.query_answer_key = answer_key;
        keys.clear();
        questions.clear();
        for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = hero.attributes.attr_max[a] = 18;
        gflags.verbose = true;
        // The lock attempt and the occupation are globals that outlast a test. They are cleared on
        // both sides, as a leftover attempt could be resumed by the next test or still refer to
        // this fixture's tool.
        clear_lockpick_state();
        current_occupation = nullptr;
    }
    void TearDown() override {
        clear_lockpick_state();
        current_occupation = nullptr;
        FloorLevelTest::TearDown();
    }
    static map_cell &door() { return level_cell(door_x, door_y); }
    // Replaces the whole flags byte, so a trap bit from an earlier door is gone unless the caller
    // passes it again.
    static void make_door(uint8_t state) {
        door().terrain = terrain_door;
        door().flags = state;
    }
    static bool said(const std::string &text) { return port_recorder::reported(text); }
    static void answer(std::initializer_list<int> ks) { keys.assign(ks); }
};

TEST_F(Doors, OpeningADoorThatIsNotClosedSaysWhyAndTakesNoTime) {
    struct row {
        int terrain;
        uint8_t state;
        const char *text;
    } rows[] = {
        {terrain_door, door_locked, "This door is locked."},
        {terrain_door, door_broken, "This door is broken."},
        {terrain_door, door_none, "This doorway has no door."},
        {terrain_door, door_open, "This door is already open."},
        {terrain_room, 0, "You see no door there."},
        {terrain_dbwall, 0, "There is no obvious way to open the drawbridge."},
    };
    // Each row overwrites both terrain and flags, so no row depends on the one before. All of them
    // must return 0, the value for no time spent.
    for (const row &r : rows) {
        port_recorder::lines.clear();
        door().terrain = static_cast<int8_t>(r.terrain);
        door().flags = r.state;
        answer({'l'});
        EXPECT_EQ(open_door_command(), 0) << r.text;
        EXPECT_TRUE(said(r.text)) << r.text;
    }
    answer({'.'});
    EXPECT_EQ(open_door_command(), 0) << "the hero's own square";
}

TEST_F(Doors, AClosedDoorOpensOrResistsAndEitherWayTakesATurn) {
    make_door(door_closed);
    // Opening is a roll, so up to 40 tries are allowed. The loop has to stop once the door is
    // open, because one more try would return 0 and fail the check for 1.
    for (int i = 0; i < 40 && (door().flags & door_state_mask) != door_open; ++i) {
        answer({'l'});
        EXPECT_EQ(open_door_command(), 1);
        port_recorder::lines.clear();
    }
    EXPECT_EQ(door().flags & door_state_mask, door_open);

    // Weak and clumsy, the door almost always resists.
    make_door(door_closed);
    // Only the current attributes drop to 3; the maximums stay at 18.
    for (int a = 0; a < attribute_count; ++a) hero.attributes.attr_current[a] = 3;
    answer({'l'});
    EXPECT_EQ(open_door_command(), 1);
    EXPECT_TRUE(said("The door resists!"));
    EXPECT_EQ(door().flags & door_state_mask, door_closed);
}

TEST_F(Doors, ClosingOnTheHerosSquareOrOverSomethingIsRefused) {
    answer({'.'});
    EXPECT_EQ(close_door_command(), 1) << "being in the way takes a turn";
    EXPECT_TRUE(said("You are in the way!"));

    make_door(door_open);
    object rock = {};
    rock.kind = kind_boulder;
    // The boulder is a local hung straight into the pile table. It must be unhooked before it goes
    // out of scope, and also before the next attempt, which expects a clear doorway.
    object_piles[door_x][door_y] = &rock;
    answer({'l'});
    EXPECT_EQ(close_door_command(), 0);
    EXPECT_TRUE(said("Something's in the way."));
    object_piles[door_x][door_y] = nullptr;

    answer({'l'});
    EXPECT_EQ(close_door_command(), 1);
    EXPECT_TRUE(said("The door closes."));
    EXPECT_EQ(door().flags & door_state_mask, door_closed);

    port_recorder::lines.clear();
    answer({'l'});
    EXPECT_EQ(close_door_command(), 0);
    EXPECT_TRUE(said("This door is already closed."));

    make_door(door_open | door_trapped);
    port_recorder::lines.clear();
    answer({'l'});
    EXPECT_EQ(close_door_command(), 1) << "a trapped open door: the turn goes, the door stays";
    // Compares the complete flags, not just the state bits, so the trap bit must survive as well.
    // The turn is spent without any message.
    EXPECT_EQ(door().flags, door_open | door_trapped);
    EXPECT_TRUE(port_recorder::lines.empty());
}

// Without hands, or down a pit, neither command asks for a square.
TEST_F(Doors, NoHandsOrAPitKeepTheHeroFromOpeningAndClosing) {
    struct {
        const char *verb;
        int (*command)();
    } commands[] = {{"open", open_door_command}, {"close", close_door_command}};
    for (const auto &c : commands) {
        SCOPED_TRACE(c.verb);
        // Each command gets a door it could otherwise act on, closed for opening and open for
        // closing, so a refusal can only come from the missing hands or the pit.
        make_door(c.command == open_door_command ? door_closed : door_open);
        const uint8_t before = door().flags;
        questions.clear();

        hero_monster.kind = kind_of(mk_jackal);
        answer({'l'});
        EXPECT_EQ(c.command(), 0);
        EXPECT_TRUE(said(std::string("You can't ") + c.verb + " anything -- you have no hands!"));
        // The hero's hands come back before the pit is tried, so that the second refusal is due to
        // the pit alone.
        hero_monster.kind = nullptr;

        hero.trap_type = hold_pit;
        hero.trap_turns = 3;
        answer({'l'});
        EXPECT_EQ(c.command(), 0);
        EXPECT_TRUE(said("You can't reach over the edge of the pit."));
        hero.trap_turns = 0;

        // The front of the queue is read only when the check fails, and then the queue is not
        // empty.
        EXPECT_TRUE(questions.empty()) << questions.front();
        EXPECT_EQ(door().flags, before);
    }
}

TEST_F(Doors, LockPickingGivesUpAfterFiftyAttemptsAndACardNeverLocks) {
    tool.kind = kind_credit_card;
    tool.quantity = 1;
    make_door(door_closed);
    // Only a direction is scripted: the card is turned down before any yes or no is needed.
    answer({'l'});
    EXPECT_EQ(apply_lock_tool(&tool), 0);
    EXPECT_TRUE(said("You can't lock a door with a credit card."));

    tool.kind = kind_lock_pick;
    make_door(door_locked);
    answer({'l', 'y'});
    ASSERT_EQ(apply_lock_tool(&tool), 1);
    EXPECT_EQ(questions.back(), "Unlock it?");
    EXPECT_EQ(current_occupation, pick_lock_turn);
    EXPECT_STREQ(lock_action_text(), "picking the lock");
    // The facing is set by hand to match the 'l' answer; the square reported below is the hero's
    // position plus this step.
    hero.dx = 1;
    hero.dy = 0;
    int lock_x = -1, lock_y = -1;
    EXPECT_TRUE(hero_picking_lock_at(&lock_x, &lock_y)) << "a watchman or a keeper sees the picking";
    EXPECT_EQ(lock_x, hero.x + 1);
    EXPECT_EQ(lock_y, hero.y);
    // With no chance of success every attempt fails, so the loop counts the attempts allowed:
    // fifty calls return nonzero, and the next returns 0, gives up and sets turns_used back to
    // zero.
    lockpick_context.chance = 0;
    int turns = 0;
    while (pick_lock_turn()) ++turns;
    EXPECT_EQ(turns, 50);
    EXPECT_TRUE(said("You give up your attempt at picking the lock."));
    EXPECT_EQ(lockpick_context.turns_used, 0);
    current_occupation = nullptr;
    // With no occupation running the call returns false, and it also overwrites both coordinates
    // with zero instead of leaving the old ones.
    EXPECT_FALSE(hero_picking_lock_at(&lock_x, &lock_y));
    EXPECT_EQ(lock_x, 0);
    EXPECT_EQ(lock_y, 0);

    // A sure chance unlocks the door.
    answer({'l', 'y'});
    ASSERT_EQ(apply_lock_tool(&tool), 1);
    // Set after apply_lock_tool has begun the attempt, so that the first turn is certain to
    // succeed. The door ends up closed, not open: picking only removes the lock.
    lockpick_context.chance = 100;
    EXPECT_EQ(pick_lock_turn(), 0);
    EXPECT_TRUE(said("You succeed in picking the lock."));
    EXPECT_EQ(door().flags & door_state_mask, door_closed);
}

// A card shown to the Oracle at the door square: its answer is speech, heard
// only with the sound option on; no time passes either way.
TEST_F(Doors, TheOracleAnswersACardInSpeech) {
    tool.kind = kind_credit_card;
    tool.quantity = 1;
    make_door(door_closed);
    monster *oracle = create_monster_record(kind_of(mk_oracle), 0);
    oracle->peaceful = oracle->can_move = oracle->can_see = true;
    oracle->hit_points = oracle->max_hit_points = 20;
    // The record is linked into the level's monster list by hand, which is how free_level_monsters
    // finds it at the end.
    oracle->next = fmon;
    fmon = oracle;
    put_monster_at(oracle, door_x, door_y);
    // The sight table is indexed by row first, [y][x], whereas object_piles is [x][y]. The square
    // is marked as seen so that the hero can perceive the Oracle there.
    current_sight.rows[door_y][door_x] |= sight_in_sight | sight_could_see;
    for (bool sound : {true, false}) {
        gflags.sound = sound;
        port_recorder::lines.clear();
        answer({'l'});
        EXPECT_EQ(apply_lock_tool(&tool), 0);
        // The line must appear exactly when sound is on. The lines are cleared on each pass, or
        // the first pass's speech would still be found in the second.
        EXPECT_EQ(said("\"No checks, no credit, no problem.\""), sound) << sound;
        EXPECT_TRUE(questions.empty() || questions.back() != "Lock it?");
    }
    free_level_monsters();
}

TEST_F(Doors, AnInterruptedAttemptResumesWithTheSameTool) {
    tool.kind = kind_skeleton_key;
    make_door(door_locked);
    answer({'l', 'y'});
    ASSERT_EQ(apply_lock_tool(&tool), 1);
    hero.dx = 1;
    lockpick_context.chance = 0;
    EXPECT_EQ(pick_lock_turn(), 1);
    // Only the occupation is dropped. The lockpick context stays as it was, and the next
    // apply_lock_tool picks the attempt up from there.
    current_occupation = nullptr;  // interrupted

    questions.clear();
    EXPECT_EQ(apply_lock_tool(&tool), 1);
    EXPECT_TRUE(questions.empty()) << "no new question";
    EXPECT_TRUE(said("You resume your attempt at unlocking the door."));
    // The one failed turn still counts, and resuming adds nothing by itself, so an interruption
    // does not give the hero a fresh fifty tries.
    EXPECT_EQ(lockpick_context.turns_used, 1);
}

TEST_F(Doors, MagicOnDoors) {
    // Striking a secret door shows it and breaks it in the same zap.
    door().terrain = terrain_sdoor;
    door().flags = 0x03;
    beam.kind = kind_wand_striking;
    EXPECT_TRUE(magic_on_door(&beam, door_x, door_y));
    EXPECT_EQ(door().terrain, terrain_door);
    EXPECT_EQ(door().flags & door_state_mask, door_broken);

    beam.kind = kind_wand_opening;
    make_door(door_locked | door_trapped);
    EXPECT_TRUE(magic_on_door(&beam, door_x, door_y));
    // The full flags are compared: locked turns into closed while the trap bit stays. A second zap
    // finds no lock and returns false, the result for magic that had no effect.
    EXPECT_EQ(door().flags, door_closed | door_trapped) << "the trap stays";
    EXPECT_FALSE(magic_on_door(&beam, door_x, door_y)) << "nothing left to unlock";

    // A wizard lock on a doorway with something lying in it fails.
    beam.kind = kind_spellbook_wizard_lock;
    make_door(door_none);
    object rock = {};
    rock.kind = kind_boulder;
    object_piles[door_x][door_y] = &rock;
    EXPECT_FALSE(magic_on_door(&beam, door_x, door_y));
    EXPECT_TRUE(said("Something's in the way."));
    object_piles[door_x][door_y] = nullptr;

    // With the doorway clear, the same spell turns a doorway without a door into a locked door.
    EXPECT_TRUE(magic_on_door(&beam, door_x, door_y));
    EXPECT_EQ(door().flags & door_state_mask, door_locked);

    // Boxes: opening unlocks, locking locks.
    box.kind = kind_chest;
    box.locked = true;
    beam.kind = kind_wand_opening;
    EXPECT_TRUE(magic_on_box_lock(&box, &beam));
    EXPECT_FALSE(box.locked);
    EXPECT_TRUE(said("Klick!"));
    beam.kind = kind_wand_locking;
    EXPECT_TRUE(magic_on_box_lock(&box, &beam));
    EXPECT_TRUE(box.locked);
    EXPECT_TRUE(said("Klunk!"));
}

TEST_F(Doors, ForcingNeedsAProperWeapon) {
    // The two refusals differ: empty hands get one message, and a flail, which is a weapon but not
    // a suitable one, gets the other.
    worn_weapon = nullptr;
    EXPECT_EQ(force_lock_command(), 0);
    EXPECT_TRUE(said("You can't force anything without a weapon."));
    object flail = {};
    flail.kind = kind_flail;
    worn_weapon = &flail;
    EXPECT_EQ(force_lock_command(), 0);
    EXPECT_TRUE(said("You can't force anything without a proper weapon."));
    // The flail is a local, so the global pointer to it must be cleared before the test returns.
    worn_weapon = nullptr;
}

// A chest bashed apart spills what survives onto the floor, where it joins
// the like objects already lying there.
TEST_F(Doors, ABashedChestSpillsWhatSurvivesOntoTheLikePileBelow) {
    // The objects here are really allocated, unlike the fixture's zeroed ones, so the kind tables
    // are set up first and reset only after the last object is freed.
    init_object_kinds();
    object *mace = make_object(kind_mace, false, false);
    worn_weapon = mace;
    bool destroyed = false;
    // Whether the chest is destroyed or merely forced open depends on the roll, so each seed gets
    // a freshly built scene until one destroys it.
    for (uint32_t seed = 1; seed < 40 && !destroyed; ++seed) {
        free_floor_objects();
        object *floor_rocks = make_object(kind_rock, false, false);
        floor_rocks->quantity = 10;
        // Weight is stored in the object, so it has to be worked out again after the quantity is
        // changed by hand.
        floor_rocks->weight = static_cast<uint32_t>(object_weight(floor_rocks));
        place_object(floor_rocks, hero.x, hero.y);
        object *chest = make_object(kind_chest, false, false);
        // A new chest may come with contents of its own. The head of the list is read again each
        // time because extracting an object unlinks it.
        while (chest->contents) {
            object *o = chest->contents;
            obj_extract_self(o);
            dealloc_obj(o);
        }
        chest->locked = true;
        chest->broken = chest->trapped = chest->cursed = false;
        object *rocks = make_object(kind_rock, false, false);
        rocks->quantity = 10;
        rocks->weight = static_cast<uint32_t>(object_weight(rocks));
        add_to_container(chest, rocks);
        place_object(chest, hero.x, hero.y);
        seed_random(seed);
        answer({'y'});
        // Without this, the state left by the previous seed could be taken for an attempt to
        // resume.
        clear_lockpick_state();
        ASSERT_EQ(force_lock_command(), 1);
        // The chance is forced to 100 after the command has set up the attempt, so a single turn
        // settles it and only the chest's fate is left to the seed.
        lockpick_context.chance = 100;
        force_lock_turn();
        destroyed = said("In fact, you've totally destroyed the chest.");
        if (!destroyed) continue;
        int piles = 0, quantity = 0;
        for (object *o = object_piles[hero.x][hero.y]; o; o = o->nexthere)
            if (o->kind == kind_rock) ++piles, quantity += o->quantity;
        EXPECT_EQ(piles, 1) << "the rocks from the chest join those on the floor";
        // Ten rocks on the floor and ten in the chest make twenty at most, so the check allows for
        // one rock lost in the wreck.
        EXPECT_GE(quantity, 19);
    }
    EXPECT_TRUE(destroyed);
    free_floor_objects();
    // The weapon pointer is dropped before the mace is freed, so it never points at released
    // memory.
    worn_weapon = nullptr;
    dealloc_obj(mace);
    reset_object_kinds();
}

TEST_F(Doors, WhatBreaksInsideABoxIsNamedAsIfUnseen) {
    // The hero never saw inside: the scroll's label stays unlearnt.
    init_object_kinds();
    struct row {
        int kind;
        const char *text;
    } rows[] = {
        {kind_scroll_enchant_armor, "A scroll is torn to shreds!"},
        {kind_apple, "An apple is pulped!"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        object *o = make_object(r.kind, false, false);
        // Marked as unseen so that the message has to use the plain "A scroll". The check after
        // the call makes sure that naming the object did not mark it as seen.
        o->appearance_seen = false;
        destroyed_content_message(o);
        EXPECT_TRUE(said(r.text));
        EXPECT_FALSE(o->appearance_seen);
        dealloc_obj(o);
    }
    reset_object_kinds();
}

}  // namespace
