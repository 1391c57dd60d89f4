#pragma once
// The floor and the hero's hands: picking up with the lifting limit and the
// load messages, containers, dropping with what a landing object meets,
// corpses coming back to life, resting, wiping the face and the legs.

#include <cstdint>

#include "objects/inventory.h"

struct object;
struct monster;

// ---------------------------------------------------------------------------
// Picking up (objects/pick_up.cpp). pick_up_objects and
// report_encumbrance_change are declared in objects/objects.h.

// 1 taken (all or part), 0 not taken, -1 stop the whole pick-up (the hero
// quit, died or something revived). Telekinesis changes the words.
int pickup_object(object *o, int32_t count, bool telekinesis);
// 1 go ahead, 0 skip, -1 stop; *count may be lowered. container: the one
// the object comes out of, or none from the floor.
int lift_check(object *o, object *container, int32_t *count, bool telekinesis);
// How many of count items can be taken, with the message when fewer; the
// load's distance from the lifting limit before and after (may be null).
int32_t max_liftable_count(object *o, object *container, int32_t count, bool telekinesis, int *excess_before,
                           int *excess_after);
// Takes the object off the floor (billing shop goods): the inventory object
// now holding it.
object *take_from_floor(object *o);
// The objects of the source whose class is in pickup_types, whole; the
// picks in a new array (delete[]).
int autopickup_list(object *source, bool pile, object_pick **picks);
void look_here_after_pickup(bool taken);
// A cockatrice or chickatrice corpse touched bare-handed: 1 go on (not such
// a touch, or the hero became a stone golem), -1 the hero turned to stone.
int touch_petrifying_corpse(object *o, bool telekinesis);
// The load class last reported: set to none at a new game, to the current
// one after a restore (so that a restored load says nothing new).
void reset_reported_load();
void settle_reported_load();
int last_reported_load();

// ---------------------------------------------------------------------------
// Containers (objects/containers.cpp).
// Everything inside the container (and inside what it holds), coins aside,
// is no longer a shop's free goods.
void clear_contents_no_charge(object *container);

// The container being filled or emptied, none outside those operations.
extern object *current_container;
int count_containers_at(int x, int y, bool count_all);
bool can_loot_here(int x, int y);
bool lootable_monster_near(int x, int y);
int remove_saddle_from(monster *m, int *passed, bool *removed);
int open_container(object *container, bool verbose);
// 1 put in or taken out, 0 refused, -1 stop (the container is gone or the hero died).
int in_container(object *o);
int take_out_of_container(object *o);
int transfer_by_menu(int how, object *container, bool putting_in);
int ask_container_action(const char *prompt, object *container, bool can_take_out, bool can_put_in);
bool bag_explodes(object *o, int depth);
long lose_from_cursed_bag(bool shop_goods, object *o);
int32_t open_cat_box(object *box);
bool not_current_container(object *o);

// ---------------------------------------------------------------------------
// Dropping (objects/dropping.cpp). drop_command, multi_drop_command,
// flooreffects, boulder_into_pool, drop_from_hero and place_dropped_object
// are declared in objects/objects.h.

int drop_one_object(object *o);
// The whole purse as a coin object at the head of the inventory while a
// menu or question offers it (none without gold), and its end: what was not
// taken away leaves the inventory without touching the purse.
object *lend_purse_to_inventory();
void return_lent_purse(object *coins);
int drop_by_menu(int how);
// Whether the hero can let go of the object; an empty verb says nothing.
bool check_can_release(object *o, const char *verb);
void ring_down_sink(object *ring);
void drop_on_altar(object *o);
// Asks the player to call the kind when it is neither identified nor named.
void offer_to_name_kind(object *o);

// ---------------------------------------------------------------------------
// Corpses, resting, wiping and legs (objects/corpse_revival.cpp).
// revive_corpse is declared in monsters/monster.h.

// What the revive timer does: the corpse rises, or rots on.
void revive_mon(object *corpse);
// One step of wiping the face; nonzero to go on.
int wipe_face_step();
// Side mask (worn_bit_left_ring, worn_bit_right_ring or both) and timeout;
// both give the load class now.
int wound_hero_legs(uint32_t side, int32_t timeout);
int heal_hero_legs();
