#pragma once
// Doors and locks: opening and closing doors, picking and unlocking the
// locks of doors and boxes with a key, a pick or a card, forcing a box with
// a weapon, and the opening, locking and striking magic on doors and boxes.
// Picking and forcing are occupations: one attempt a turn until they succeed,
// give up or are interrupted; an interrupted attempt resumes with the same
// tool.

#include <cstdint>

struct map_cell;
struct object;

// The one lock occupation in work; all zero when idle.
struct lockpick_state {
    map_cell *door;     // the door worked on, or none
    object *box;        // the box worked on, or none
    int tool;           // picking: the tool's kind; forcing: 1 prying, 0 bashing
    int chance;         // percent a turn
    int turns_used;     // attempts so far; nonzero: the attempt can resume
};
extern lockpick_state lockpick_context;

// Applying a skeleton key, lock pick or credit card; nonzero when time passed.
int apply_lock_tool(object *tool);
// The occupation turns; nonzero to go on.
int pick_lock_turn();
int force_lock_turn();
// "picking the lock", "unlocking the door", "locking the chest"...
const char *lock_action_text();
// True while the lock-picking occupation works on the door at (x, y).
bool lockpick_busy_at(int x, int y);
// Before a door closes: true, with a message, when a monster or an object
// is in the way.
bool door_obstructed(int x, int y);
// A beam of opening, locking or striking (the wand or spellbook) on the door
// or secret door at (x, y); true when something happened.
bool magic_on_door(object *beam, int x, int y);
// The same beam (or polymorph) on a box; true when something happened.
bool magic_on_box_lock(object *box, object *beam);
// Tells of one content object destroyed with its box.
void destroyed_content_message(object *o);
