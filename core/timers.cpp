// The timer queue: timers of the level, the game, objects and monsters, in
// the order they fall due. None fires yet, as nothing a timer would run is
// built; the queue keeps its entries and the objects' timer counts.

#include "core/timers.h"

#include <cstddef>
#include <vector>

#include "core/turn_cycle.h"
#include "objects/object.h"

namespace {

struct queued_timer {
    int64_t due;  // the world clock's turn
    int kind;
    int function;
    void *argument;
};
std::vector<queued_timer> timer_queue;

}  // namespace

bool start_timer(int32_t delay, int kind, int function, void *argument) {
    queued_timer t{world_clock + delay, kind, function, argument};
    auto at = timer_queue.begin();
    while (at != timer_queue.end() && at->due < t.due) ++at;
    timer_queue.insert(at, t);
    if (kind == timer_kind_object) ++static_cast<object *>(argument)->timer_count;
    return true;
}

int64_t cancel_timer(int function, void *argument) {
    for (auto at = timer_queue.begin(); at != timer_queue.end(); ++at) {
        if (at->function != function || at->argument != argument) continue;
        int64_t due = at->due;
        if (at->kind == timer_kind_object) --static_cast<object *>(argument)->timer_count;
        timer_queue.erase(at);
        return due;
    }
    return 0;
}

void drop_object_timers(object *o) {
    for (size_t i = 0; i < timer_queue.size();)
        if (timer_queue[i].kind == timer_kind_object && timer_queue[i].argument == o)
            timer_queue.erase(timer_queue.begin() + static_cast<long>(i));
        else
            ++i;
    o->timer_count = 0;
}

void copy_object_timers(object *from, object *to) {
    std::vector<queued_timer> copies;
    for (const queued_timer &t : timer_queue)
        if (t.kind == timer_kind_object && t.argument == from) copies.push_back(t);
    for (const queued_timer &t : copies) start_timer(static_cast<int32_t>(t.due - world_clock), t.kind, t.function, to);
}

void obj_move_timers(object *from, object *to) {
    for (queued_timer &t : timer_queue)
        if (t.kind == timer_kind_object && t.argument == from) {
            t.argument = to;
            ++to->timer_count;
        }
    from->timer_count = 0;
}
