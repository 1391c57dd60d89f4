// The timer queue: its order, firing and cancelling, the object counts, the
// locality of timers, and their stored form with its damaged cases.

#include "core/timers.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "monsters/monster.h"
#include "objects/object_kinds.h"
#include "tests/objects/object_fixture.h"

namespace {

// Exercises the timer queue, a linked list sorted by due turn, together with the timer_count kept
// in each object. Tests start timers on plain objects and then fire, cancel, copy, move or count
// them. The storage tests write one range of the queue to a byte vector, empty the queue and read
// the bytes back; object timers then hold ids until relink_timers() turns them into pointers. The
// queue, timer_id_counter and world_clock are globals, so the fixture resets the timers around
// each test.
class TimerQueue : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        reset_global_timers();
    }
    void TearDown() override {
        ObjectTest::TearDown();
        reset_global_timers();
    }
    // A rock (no timers of its own) the test keeps.
    object *rock() { return kept(plain(kind_rock)); }

    // The ids in list order from the head, which is the soonest due.
    static std::vector<int32_t> queue_ids() {
        std::vector<int32_t> ids;
        for (const timer_entry *t = timer_queue; t; t = t->next) ids.push_back(t->timer_id);
        return ids;
    }
};

TEST_F(TimerQueue, EqualDueTurnsComeInReverseOrderOfStarting) {
    object *a = rock(), *b = rock(), *c = rock();
    start_timer(10, timer_kind_object, timer_rot_corpse, a);  // id 1
    start_timer(5, timer_kind_object, timer_rot_corpse, b);   // id 2
    start_timer(10, timer_kind_object, timer_rot_corpse, c);  // id 3
    // Id 2 is due after 5 turns and leads. Ids 1 and 3 are due on the same turn, and the one
    // started later goes in front.
    EXPECT_EQ(queue_ids(), (std::vector<int32_t>{2, 3, 1}));
    EXPECT_EQ(a->timer_count, 1);
}

TEST_F(TimerQueue, ATimerFiresOnTheTurnItIsDueAndNotBefore) {
    // The rot timer takes the object off the floor when it fires.
    object *o = plain(kind_rock);
    place_object(o, 5, 5);
    world_clock = 40;
    // The delay counts from the present world_clock: 40 + 60 makes the timer due at 100.
    start_timer(60, timer_kind_object, timer_rot_corpse, o);
    world_clock = 99;
    fire_due_timers();
    ASSERT_NE(timer_queue, nullptr);
    EXPECT_EQ(o->timer_count, 1);
    EXPECT_EQ(object_piles[5][5], o);
    world_clock = 100;
    fire_due_timers();
    EXPECT_EQ(timer_queue, nullptr);
    // Looks at the pile and not at o, because firing took the object away.
    EXPECT_EQ(object_piles[5][5], nullptr);
}

TEST_F(TimerQueue, CancellingGivesTheDueTurnOrZero) {
    object *o = rock(), *other = rock();
    start_timer(30, timer_kind_object, timer_rot_corpse, o);
    // A timer matches only if both the function and the object do. A miss gives 0 and changes
    // nothing.
    EXPECT_EQ(cancel_timer(timer_revive_monster, o), 0);   // another function
    EXPECT_EQ(cancel_timer(timer_rot_corpse, other), 0);   // another object
    EXPECT_EQ(o->timer_count, 1);
    // The result is the turn the timer was due, not the turns left.
    EXPECT_EQ(cancel_timer(timer_rot_corpse, o), world_clock + 30);
    EXPECT_EQ(o->timer_count, 0);
    EXPECT_EQ(timer_queue, nullptr);
}

TEST_F(TimerQueue, MovingCopyingAndDroppingAnObjectsTimers) {
    object *from = rock(), *to = rock(), *copy = rock();
    start_timer(7, timer_kind_object, timer_rot_corpse, from);
    start_timer(9, timer_kind_object, timer_revive_monster, from);
    // The copy gets entries of its own for the same functions and due turns, and the source keeps
    // its two.
    copy_object_timers(from, copy);
    EXPECT_EQ(copy->timer_count, 2);
    // Gives 9, not a fresh delay, which shows that the due turn was copied.
    EXPECT_EQ(cancel_timer(timer_revive_monster, copy), world_clock + 9);

    // Moving hands the entries themselves over, so the old owner's count drops to 0 and cancelling
    // through it finds nothing.
    obj_move_timers(from, to);
    EXPECT_EQ(from->timer_count, 0);
    EXPECT_EQ(to->timer_count, 2);
    EXPECT_EQ(cancel_timer(timer_rot_corpse, from), 0);

    drop_object_timers(to);
    EXPECT_EQ(to->timer_count, 0);
    // Two timers and two copies make four entries; one was cancelled and two were dropped.
    EXPECT_EQ(queue_ids().size(), 1u);  // the copy's rot timer
}

TEST_F(TimerQueue, ATimerIsLocalByWhereItsObjectIs) {
    object *floor = plain(kind_rock);
    place_object(floor, 5, 5);
    object *carried = plain(kind_rock);
    // Linked into the inventory by hand, because locality is judged by the location field.
    carried->location = loc_invent;
    carried->next = invent;
    invent = carried;
    object *bag = plain(kind_sack);
    place_object(bag, 6, 6);
    object *inside = plain(kind_rock);
    // A thing in a container is as local as the container, and this bag lies on the floor.
    add_to_container(bag, inside);
    start_timer(1, timer_kind_object, timer_rot_corpse, floor);
    start_timer(1, timer_kind_object, timer_rot_corpse, carried);
    start_timer(1, timer_kind_object, timer_rot_corpse, inside);
    start_timer(1, timer_kind_level, timer_rot_corpse, nullptr);
    start_timer(1, timer_kind_global, timer_rot_corpse, nullptr);

    EXPECT_TRUE(obj_is_local(floor));
    EXPECT_FALSE(obj_is_local(carried));
    EXPECT_TRUE(obj_is_local(inside));
    // Only counts, with no writer given. The level range holds the timers of floor and inside and
    // the level timer, the global range those of carried and the global timer.
    EXPECT_EQ(count_or_write_timers(nullptr, timer_range_level, false), 3);
    EXPECT_EQ(count_or_write_timers(nullptr, timer_range_global, false), 2);

    // Freeing the level's range leaves the game's timers.
    free_level_timers();
    EXPECT_EQ(count_or_write_timers(nullptr, timer_range_global, false), 2);
    // Freeing an entry also lowers its object's count, while the carried rock, in the other range,
    // keeps its 1.
    EXPECT_EQ(floor->timer_count, 0);
    EXPECT_EQ(carried->timer_count, 1);
}

// What a monster following the hero carries leaves the level with it: its
// timers are not written with the level being left.
TEST_F(TimerQueue, AFollowersThingsAreNotTheLevels) {
    monster follower{}, stayer{};
    object *corpse = plain(kind_rock);
    corpse->location = loc_minvent;
    // Locality of a carried thing is asked of its carrier, so this pointer must be set before the
    // corpse's timer is counted.
    corpse->carrier = &follower;
    follower.minvent = corpse;
    start_timer(1, timer_kind_object, timer_rot_corpse, corpse);
    EXPECT_TRUE(mon_is_local(&follower));
    EXPECT_EQ(count_or_write_timers(nullptr, timer_range_level, false), 1);

    // Only the list changes here. The range is worked out at each count, so the same entry moves
    // from the level's side to the game's.
    followers_list = &follower;
    EXPECT_FALSE(mon_is_local(&follower));
    EXPECT_TRUE(mon_is_local(&stayer));
    EXPECT_FALSE(obj_is_local(corpse));
    EXPECT_EQ(count_or_write_timers(nullptr, timer_range_level, false), 0);
    EXPECT_EQ(count_or_write_timers(nullptr, timer_range_global, false), 1);

    // The monsters live on this function's stack, so the global list must let go of them. The
    // corpse then loses its timers and its links before it is freed.
    followers_list = nullptr;
    drop_object_timers(corpse);
    follower.minvent = nullptr;
    corpse->location = loc_free;
    corpse->carrier = nullptr;
    dealloc_obj(corpse);
}

TEST_F(TimerQueue, TheGlobalRangeIsStoredWithTheIdCounterFirst) {
    object *carried = plain(kind_rock);
    carried->location = loc_invent;
    carried->next = invent;
    invent = carried;
    // Two different bytes, so that the stored 34 12 shows the low byte comes first.
    carried->id = 0x1234;
    world_clock = 500;
    start_timer(25, timer_kind_object, timer_burn_object, carried);
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    save_global_timers(out);
    // The counter is 2 because id 1 has been used. The due turn is 500 + 25 = 525, or 0x020d,
    // stored as 0d 02.
    const std::vector<uint8_t> expected = {
        2, 0, 0, 0,                  // the id counter
        1, 0, 0, 0,                  // one timer
        0, 0, 0, 0,                  // next
        0x0d, 0x02, 0, 0,            // due 525
        1, 0, 0, 0,                  // id 1
        2, 0,                        // an object timer
        3, 0,                        // burn_object
        0x34, 0x12, 0, 0,            // the object's id
        1,                           // the argument holds an id
        0, 0, 0,
    };
    EXPECT_EQ(bytes, expected);
    // The id goes only into the bytes written; the live entry must stay usable after a save.
    EXPECT_EQ(timer_queue->argument, carried);  // the entry keeps its pointer
    EXPECT_FALSE(timer_queue->flags & timer_holds_id);

    // Back in through the reader and the relink, as a restore does.
    reset_global_timers();
    EXPECT_EQ(carried->timer_count, 0);
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    // Reading alone leaves the object's id in the entry, so the relink below is needed before the
    // argument can be used as a pointer.
    ASSERT_TRUE(restore_global_timers(in, &error)) << error;
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(timer_id_counter, 2);
    // Without a translation function the stored ids are looked up as they are.
    ASSERT_TRUE(relink_timers(nullptr, &error)) << error;
    ASSERT_NE(timer_queue, nullptr);
    EXPECT_EQ(timer_queue->argument, carried);
    EXPECT_EQ(timer_queue->due, 525);
    // The count comes from the stored object image, not from the relink.
    carried->timer_count = 1;
    drop_object_timers(carried);
}

TEST_F(TimerQueue, ABonesLevelMovesEveryDueTurn) {
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    start_timer(10, timer_kind_level, timer_rot_corpse, nullptr);
    save_level_timers(out);
    free_all_timers();
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    // Moves each due turn by 300. The timer was 10 turns ahead and world_clock has not moved
    // since, so it ends up 310 ahead.
    ASSERT_TRUE(load_timer_queue(in, timer_range_level, true, 300, &error)) << error;
    ASSERT_NE(timer_queue, nullptr);
    EXPECT_EQ(timer_queue->due, world_clock + 310);
}

TEST_F(TimerQueue, DamagedTimerBytesAreRefusedAndAddNothing) {
    // One level-range record, then a field spoilt by each case.
    std::vector<uint8_t> good;
    byte_writer out{&good};
    start_timer(3, timer_kind_level, timer_rot_corpse, nullptr);
    save_level_timers(out);
    free_all_timers();
    // The part has 28 bytes: a count of 4 and one record of 24. Within it the kind is at 16, the
    // function at 18, the argument at 20 and the flags at 24.
    struct damage {
        const char *name;
        size_t offset;  // from the start of the part; the record begins at 4
        uint8_t value;
        size_t cut;     // bytes cut off the end
        const char *reason;
    } cases[] = {
        {"cut short in the count", 0, 0, 26, "cut short"},
        {"cut short in the record", 0, 0, 1, "does not fit"},
        {"count past the bytes left", 0, 9, 0, "does not fit"},
        {"negative count", 3, 0x80, 0, "does not fit"},
        {"unknown kind", 16, 7, 0, "no known kind"},
        {"unknown function", 18, 6, 0, "no known function"},
        {"unknown flag bits", 24, 0x02, 0, "unknown flag"},
        {"a value stored as an id", 24, 0x01, 0, "not stored as an id"},
        {"an object timer without an id", 16, 2, 0, "not stored as an id"},
    };
    for (const damage &d : cases) {
        SCOPED_TRACE(d.name);
        std::vector<uint8_t> bytes = good;
        // A case either cuts or overwrites; with a cut, the offset and value are not used.
        if (d.cut) bytes.resize(bytes.size() - d.cut);
        else bytes[d.offset] = d.value;
        byte_reader in(bytes.data(), bytes.size());
        std::string error;
        EXPECT_FALSE(restore_level_timers(in, &error));
        EXPECT_NE(error.find(d.reason), std::string::npos) << error;
        EXPECT_EQ(timer_queue, nullptr);
    }
}

TEST_F(TimerQueue, RelinkingRefusesOwnersThatCannotBeFound) {
    object *o = rock();
    o->id = 77;
    o->location = loc_invent;  // not on any chain: not found
    std::vector<uint8_t> bytes;
    byte_writer out{&bytes};
    start_timer(3, timer_kind_object, timer_rot_corpse, o);
    // The inventory location puts the timer in the global range. This save leaves the live queue
    // as it is, so it is reset separately.
    save_timer_queue(out, timer_save_write, timer_range_global);
    reset_global_timers();
    o->location = loc_free;
    byte_reader in(bytes.data(), bytes.size());
    std::string error;
    // Reading succeeds, because a missing owner shows only when the ids are looked up.
    ASSERT_TRUE(restore_global_timers(in, &error)) << error;
    EXPECT_FALSE(relink_timers(nullptr, &error));
    EXPECT_NE(error.find("cannot find object id 77"), std::string::npos) << error;
    // A translation that knows no id refuses as well.
    EXPECT_FALSE(relink_timers([](uint32_t, uint32_t *) { return false; }, &error));
    EXPECT_NE(error.find("no restored id"), std::string::npos) << error;
}

}  // namespace
