#pragma once
#include <cstdint>
// The general timer queue.

// Checks the timer queue, reporting inconsistencies as internal errors.
void check_timer_queue();

struct object;

// The timer functions, by their row in the timer function table.
constexpr int timer_rot_organic = 0;
constexpr int timer_rot_corpse = 1;
constexpr int timer_revive_monster = 2;
constexpr int timer_burn_object = 3;
constexpr int timer_hatch_egg = 4;
constexpr int timer_fig_transform = 5;
// What a timer's argument is.
constexpr int timer_kind_level = 0;
constexpr int timer_kind_global = 1;
constexpr int timer_kind_object = 2;
constexpr int timer_kind_monster = 3;

// A timer of the function due in delay turns; an object timer is counted
// in the object's timer_count.
bool start_timer(int32_t delay, int kind, int function, void *argument);
// Removes the first timer of the function with that argument; the turn it
// would have fired, or 0 when there was none.
int64_t cancel_timer(int function, void *argument);
void drop_object_timers(object *o);
void copy_object_timers(object *from, object *to);
void obj_move_timers(object *from, object *to);
void schedule_egg_hatch(object *egg);
void schedule_figurine_change(object *figurine);

// The debug command "timeout": the timer queue; no time.
int show_timer_queue();
