// Timers fire as events and run their callbacks only inside dispatch.

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

// A global, because a timer callback receives just the timer's id and has no other way to reach
// the test.
std::vector<int> fired;
void record(int id) { fired.push_back(id); }

class Timers : public ::testing::Test {
protected:
    void SetUp() override {
        // Ends whatever an earlier test left running before the headless state is reset. The
        // environment variable is set next, so that it is in place when plat_init runs.
        plat_shutdown();
        headless_reset();
        setenv("TROXDELVE_HEADLESS", "1", 1);
        ASSERT_TRUE(plat_init());
        fired.clear();
    }
    void TearDown() override { plat_shutdown(); }

    // Pumps every pending event (timers included) as the front end does.
    void pump() {
        plat_event ev;
        while (plat_peek_event(&ev)) plat_dispatch_event(ev);
    }
};

TEST_F(Timers, CallbacksRunOnlyInsideDispatch) {
    plat_set_timer(1, 600, record);
    plat_sleep(600);
    EXPECT_TRUE(fired.empty()) << "a due timer waits for the next dispatch";
    plat_event ev;
    ASSERT_TRUE(plat_peek_event(&ev));
    EXPECT_EQ(ev.kind, PLAT_EV_TIMER);
    EXPECT_TRUE(fired.empty());
    plat_dispatch_event(ev);
    EXPECT_EQ(fired, std::vector<int>{1});
}

TEST_F(Timers, BlockingWaitFiresTimersInOrderDuringAScriptWait) {
    plat_set_timer(1, 600, record);
    plat_set_timer(3, 250, record);
    ASSERT_TRUE(headless_add_script("wait 1300\nchar z\n", nullptr));
    plat_event ev;
    std::vector<int> order;
    for (;;) {
        // Nothing is dispatched here, so record never runs; the order is read from the events,
        // whose code is the timer's id.
        ASSERT_TRUE(plat_wait_event(&ev));
        if (ev.kind != PLAT_EV_TIMER) break;
        order.push_back(ev.code);
    }
    EXPECT_EQ(ev.code, 'z');
    // 250, 500, 600, 750, 1000, 1200, 1250
    EXPECT_EQ(order, (std::vector<int>{3, 3, 1, 3, 3, 1, 3}));
    EXPECT_EQ(headless_clock(), 1300u);
}

TEST_F(Timers, SettingRestartsAndKillingIsHarmless) {
    plat_kill_timer(5);  // never set
    plat_set_timer(1, 600, record);
    plat_sleep(500);
    // Without the restart the timer would be due at 600. Now it is due at 500 + 600 = 1100, so
    // nothing has fired at 1000, and the extra 100 below brings it due.
    plat_set_timer(1, 600, record);  // restarts the period
    plat_sleep(500);
    pump();
    EXPECT_TRUE(fired.empty());
    plat_sleep(100);
    pump();
    EXPECT_EQ(fired, std::vector<int>{1});
    plat_kill_timer(1);
    plat_kill_timer(1);
    plat_sleep(5000);
    pump();
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(Timers, AKilledTimerWhoseEventIsPendingDoesNotRun) {
    plat_set_timer(2, 100, record);
    plat_sleep(100);
    plat_event ev;
    ASSERT_TRUE(plat_peek_event(&ev));
    // The event has already been taken but not dispatched. Dispatch must notice that the timer is
    // gone and skip its callback.
    plat_kill_timer(2);
    plat_dispatch_event(ev);
    EXPECT_TRUE(fired.empty());
}

}  // namespace
