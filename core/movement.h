#pragma once
// The hero's step, running and travel, boulders and chewing, and what
// happens when the hero arrives on a square.

#include <cstddef>
#include <cstdint>

struct object;
struct monster;
struct monster_kind;
struct map_pos;

// ---------------------------------------------------------------------------
// The step (core/movement.cpp).

// One step of the hero in the direction hero.dx, hero.dy: attacks what stands
// there, pushes boulders, moves, swaps with a pet and runs the arrival.
void perform_move();
// Whether the hero at (x, y) may step by (dx, dy). Mode 0 moves for real
// (messages, feeling, digging, chewing, pushing); 1 only tests; 2 tests for
// the travel search.
constexpr int step_for_real = 0;
constexpr int step_test = 1;
constexpr int step_travel_test = 2;
bool can_step_to(int x, int y, int dx, int dy, int mode);
// The ridden steed's name with a capital, in a buffer of the caller.
const char *steed_name(char *buffer, size_t size);
// A boulder on a Dovarod level, or rock or wall that the kind can neither
// tunnel through (without a pick) nor pass through.
bool is_blocking_rock(const monster_kind *kind, int x, int y);
// False only for a rock or wall square with the non-diggable flag, and for
// one with the non-passable flag.
bool square_diggable(int x, int y);
bool square_passable_by_phasing(int x, int y);
// The invocation position on the level that holds it.
bool is_invocation_square(int x, int y);
// On the invocation square (off its stairs, once they are there): the
// vibration felt, and the lit Candelabrum with seven candles glowing. After a
// step onto the square or a teleport to it.
void invocation_check();
// Forgets the saved state of the actions that could be resumed (removing
// worn items, picking a lock, arming a trap).
void reset_interrupted_actions();
// Takes a floor object off its square and puts it on (x, y), updating both.
void move_object_to(object *o, int x, int y);
// The target square of the last step, kept for the attack code.
extern map_pos hit_position;

// Small questions the movement code shares.
// The hero's current form.
const monster_kind *hero_form();
// The hero's current form is that kind.
bool hero_form_is(int kind);
bool hero_polymorphed();
// The hit points of the form the hero is in now.
int current_hit_points();
// The hero is on a level of the Dovarod dungeon.
bool hero_in_dovarod();
// A form of the floating eye.
bool hero_floating_form();
bool form_tunnels_without_pick(const monster_kind *kind);
// Levitating, floating or flying (by property, form or steed).
bool hero_above_ground();
// Flying by a worn item or intrinsic, a flying form or a flying steed.
bool hero_flies_now();
bool hero_clings();
// An amorphous form flowing under a shut door: only with a light purse and
// small things carried (the monsters' own rule, asked of the hero's record).
bool hero_oozes_under_doors();
bool steed_flies();
// The hero sees or senses the monster.
bool hero_spots_monster(const monster *m);
// Disguised as furniture or as an object.
bool disguised_as_scenery(const monster *m);
// The first boulder of the square's pile, or none (none off the map).
object *boulder_at(int x, int y);
// A closed or locked door.
bool door_is_shut(int x, int y);
// Water or lava remembered on a square the hero has seen.
bool remembered_liquid(int x, int y);

// ---------------------------------------------------------------------------
// Running and travel (core/running.cpp).

// Before each step of a run: stops it (set_multi_count(0)) or turns it.
void running_lookaround();
// The travel command (key _); takes no time.
int travel_command();
// The key that starts a travel run.
constexpr int travel_key = 0x90;
// Sets hero.dx, hero.dy for the next travel step; false when none (the run
// stops then).
bool find_travel_step(bool guess);
// The command string for a click on the map (button 1 the primary button);
// a static buffer of one to three characters.
const char *click_to_command(int x, int y, int button);

// ---------------------------------------------------------------------------
// Boulders, chewing and the Riders (core/boulders.cpp).

// The turn of the last boulder push by the hero (not saved).
extern int64_t last_boulder_push_turn;
void reset_boulder_push_turn();
// 0 when the hero may step onto the boulder's square, -1 when refused.
int push_boulders();
// 1 while the square is still in the way of a rock-eating hero, 0 when it
// was eaten through this turn.
int still_chewing(int x, int y);
// Brings the Riders' corpses at (x, y) back to life; nonzero when one rose.
int revive_rider_corpses(int x, int y, const char *message);

// ---------------------------------------------------------------------------
// Arrival, rooms and picking up (core/arrival.cpp).

// The effects of arriving at the hero's square; pick nonzero allows the
// automatic pick-up.
void square_arrival_effects(int pick);
// The rooms holding (x, y) as a string of room numbers (index + 3) ending in
// 0, of the given kind (0 any; room_shop_base also every shop kind). The
// result is a static buffer.
const char *rooms_at_square(int x, int y, int kind);
// The square lies in a shop's room.
bool in_shop_room(int x, int y);
bool inside_town(int x, int y);
void update_rooms_entered(bool new_level);
void enter_room_messages(int new_level);
// The pick-up command (key ,); nonzero when time passed.
int pick_up_command();
// A levitating hero over a sink falls onto it.
void sink_fall();
// A living monster of the kind stands inside the room (room number).
bool monster_kind_in_room(int kind, int room);
