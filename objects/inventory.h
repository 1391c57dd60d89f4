#pragma once
// The hero's inventory: the worn slots, the chain of carried objects with
// their letters, merging, the purse, the object prompt every one-object
// command asks through, the several-object selections, and the inventory
// listings with identification.

#include <cstdint>

#include "objects/object.h"
#include "objects/object_kinds.h"

struct object;
struct monster;

// ---------------------------------------------------------------------------
// Worn slots (objects/worn_slots.cpp). Each slot holds an object of the
// hero's inventory or none (the ball and chain may lie on the floor). An
// object is in a slot exactly when its worn_mask holds the slot's bit.

extern object *worn_armor, *worn_cloak, *worn_helmet, *worn_shield, *worn_gloves, *worn_boots, *worn_shirt;
extern object *worn_left_ring, *worn_right_ring, *worn_amulet, *worn_eyewear;
extern object *worn_weapon, *worn_alt_weapon, *worn_quiver;
extern object *worn_ball, *worn_chain;
// The dragon scales merged into the skin while polymorphed (no table slot).
extern object *worn_skin;

struct worn_slot_row {
    uint32_t bit;   // 0 ends the table
    object **slot;
};
// The sixteen slots in the order Setworn and clear_worn_object visit them.
constexpr int worn_slot_count = 16;
extern const worn_slot_row worn_slot_table[worn_slot_count + 1];

// Makes the object the occupant of every slot whose bit is in the mask (the
// previous occupant taken out first); none empties those slots. Keeps the
// worn masks and the granting and blocking bits of the hero's properties in
// line. A mask holding both the body-armour bit and worn_skin_armor sets
// worn_skin instead.
void Setworn(object *o, uint32_t mask);
// Takes the object out of every slot that holds it.
void clear_worn_object(object *o);
// Marks the object to be skipped by a pass over object chains.
void mark_bypassed(object *o);
// Empties every slot (a new game).
void reset_worn_slots();
// Fills the slots again from the worn masks of the inventory (a restore).
void rebuild_worn_slots();
// Puts the iron ball and chain lying on the current level's floor back into
// their slots, from their worn masks (a restore, once the level in play has
// been read for the last time).
void relink_floor_ball_and_chain();

// ---------------------------------------------------------------------------
// The inventory chain and its letters (objects/inventory.cpp).

// The letters a..z and A..Z: the most entries the inventory holds.
constexpr int slot_total = 52;
// The slot index of the letter handed out last; 51 at the start, so the
// first search begins at 'a'.
extern int last_inventory_slot;
// The all-zero object: the template of new objects and the answer "bare
// hands" of the object prompt.
extern object blank_object;
// Empties the inventory's bookkeeping for a new game: letters and slots.
void reset_inventory_state();

// The window port's inventory-changed operation, when the port has one.
void notify_inventory_changed();

bool objects_can_merge(object *first, object *second);
// Merges *absorb into *keep when they may merge; *keep may be replaced by a
// new record (a name carried over).
bool merge_objects(object **keep, object **absorb);
object *find_merge_partner(object *chain, object *o);
// Merges the floor object into a like one of its square; *kept (when given)
// is the record that holds it afterwards.
bool merge_with_floor_pile(object *o, object **kept = nullptr);
void note_luck_item(object *o);
// Gives the hero an object that arrives other than by picking up; drops it
// again when it cannot be held. The message (format with one %s argument)
// is shown when it is dropped; a prefix or a format prints its line.
object *take_or_drop_object(object *o, const char *format, const char *argument, const char *prefix);
// The message of take_or_drop_object for an object that falls as it is
// handed to the hero: out of reach when engulfed, to the floor on solid
// furniture, else away.
const char *drop_oops_format();

int assign_inventory_letter(object *o);
void sort_inventory_by_letter();
int relabel_inventory();
char inventory_display_letter(object *o);
// The slot index of a letter (0..51), -1 for anything else.
int inventory_slot_of_letter(char letter);

// The Amulet of Vadova, the Candelabrum, the Bell of Opening and the Book of the Dead.
bool is_special_item(int kind);
void destroy_inventory_object(object *o);
void use_up_one(object *o);
void consume_charge(object *o, bool charge_fee);
void delete_object(object *o);
void delete_objects_at(int x, int y);
void use_up_floor_object(object *o, int32_t count);

object *gold_object_from_purse(int32_t amount);
object *object_of_kind_at(int kind, int x, int y);
bool object_is_at(const object *o, int x, int y);
bool carries_lizard_corpse();
object *find_object_by_id(uint32_t id, object *chain);
// The object of that id wherever it is: the hero's inventory, the level's
// floor, buried and billed objects, the monsters' inventories, the migrating
// objects and monsters; none when no chain holds it.
object *find_object_anywhere(uint32_t id);
int count_unpaid_objects(object *chain);
// The inventory object with the letter, or none.
object *inventory_object_with_letter(char letter);

// ---------------------------------------------------------------------------
// The object prompt (objects/object_prompt.cpp).

// Control bytes that may open the allowed-classes string, in this order.
constexpr char allow_count = 19;
constexpr char allow_gold = 12;
constexpr char allow_any = 20;
constexpr char allow_none = 21;

// "What do you want to <verb>?": the chosen object, a part split off a stack
// for a smaller typed count, a coin object from the purse for '$' (the
// caller's), &blank_object for '-', or none.
object *choose_inventory_object(const char *allowed, const char *verb);
// Every run of three or more consecutive codes becomes first-last, in place.
void compress_letter_runs(char *text);
bool is_take_off_verb(const char *verb);
bool is_wear_verb(const char *verb);
void silly_thing_message(const char *verb, const object *o);

// ---------------------------------------------------------------------------
// Several objects at once (objects/object_selection.cpp).

// Status letters of the class filter.
constexpr int status_unpaid = 'u';
constexpr int status_blessed = 'B';
constexpr int status_uncursed = 'U';
constexpr int status_cursed = 'C';
constexpr int status_unknown = 'X';

// The classes and status letters chosen for the current command.
constexpr int class_filter_size = 40;
extern int class_filter[class_filter_size + 1];
extern int class_filter_count;
// 0 empties the filter; anything else is added once.
void add_class_filter(int entry);

// Object-list menu flags.
constexpr int olm_pile = 0x01;
constexpr int olm_single_at_once = 0x02;
constexpr int olm_own_letters = 0x04;
constexpr int olm_by_class = 0x08;
constexpr int olm_minus_one_when_empty = 0x10;
constexpr int olm_feel_cockatrice = 0x20;
// Class-menu flags.
constexpr int qc_pile = 0x01;
constexpr int qc_unpaid = 0x02;
constexpr int qc_worn_only = 0x08;
constexpr int qc_all_types = 0x10;
constexpr int qc_used_up = 0x20;
constexpr int qc_auto_select = 0x40;
constexpr int qc_blessed = 0x80;
constexpr int qc_cursed = 0x100;
constexpr int qc_uncursed = 0x200;
constexpr int qc_unknown = 0x400;

// Pick modes of the menus.
constexpr int pick_none = 0;
constexpr int pick_one = 1;
constexpr int pick_any = 2;

struct object_pick {
    object *item;
    int32_t count;
};
struct category_pick {
    int identifier;  // a class number, 'u', 'x', 'A', 'B', 'C', 'U', 'X' or -2 (all types)
    int32_t count;
};

using object_filter = bool (*)(object *);
using object_action = int (*)(object *);

int choose_by_class_prompt(const char *verb, object_action action, int limit, bool combination, int *result_flags);
// The chain is given by the address of its head: each class's pass starts
// from the chain as it is then, since the actions take objects off it.
int ask_each_object(object **chain, const int *classes, bool all, object_action action, object_filter filter,
                    int limit, const char *verb);
// The picks go to a new array in *picks (the caller frees it with delete[]).
int object_list_menu(const char *prompt, object *chain, int flags, object_pick **picks, int how,
                     object_filter filter);
int query_category(const char *prompt, object *chain, int flags, category_pick **picks, int how);
int count_categories(object *chain, int flags);
int count_by_blessing(object *chain, int status);
int collect_class_symbols(char *out, object *chain, bool pile, bool gold, object_filter filter, int *object_count);
bool class_letter_prompt(int *classes, bool *all_types, bool *all_objects, const char *verb, object *chain,
                         bool pile, bool gold, int *menu_code);

bool matches_class_filter(object *o);
bool worn_matches_class_filter(object *o);
bool is_unpaid_object(object *o);
bool is_worn_object(object *o);
bool wears_any_armour();
bool is_not_attached_chain(object *o);
extern int32_t wanted_count;
bool has_at_least_count(object *o);
bool accept_any_object(object *o);
int matches_filter_wrapper(object *o);

const char *class_heading(int object_class, bool unpaid);
void free_class_heading();
const char *safe_qbuf(const char *fixed, int fixed_length, const char *full, const char *shorter,
                      const char *last_resort);
// The classes in packorder order, then those it leaves out; the count.
int pack_class_order(int *out);
// Walks the chain (through the pile link with pile) class by class in pack
// order: heading(class) before the first accepted object of a class, then
// item(object) for each accepted one.
template <typename Accept, typename Heading, typename Item>
void for_each_by_pack_class(object *chain, bool pile, Accept accept, Heading heading, Item item) {
    int order[class_count];
    int classes = pack_class_order(order);
    for (int i = 0; i < classes; ++i) {
        bool headed = false;
        for (object *o = chain; o; o = pile ? o->nexthere : o->next) {
            if (o->object_class != order[i] || !accept(o)) continue;
            if (!headed) heading(order[i]);
            headed = true;
            item(o);
        }
    }
}

// ---------------------------------------------------------------------------
// Inventory listings and identification (objects/inventory_display.cpp).

// letter '>' marks an object in a container; price 0 and a letter other than
// '*' give the plain form; count 0 keeps the object's quantity.
const char *inventory_line_text(object *o, const char *name, char letter, bool sentence, long price,
                                int32_t count);
void print_inventory_line(const char *prefix, object *o, int32_t count);
// 27 when the pager was escaped, 0 for no pick, else the letter picked.
char show_inventory_menu(const char *letters, bool want_reply, int32_t *count);
char show_inventory(const char *letters, bool want_reply);
void show_unpaid_objects();
object *display_minventory(monster *m, int flags, const char *title);
object *show_container_contents(object *container);
int show_buried_here(int x, int y, bool mark_seen);
void simple_look(object *chain, bool pile);
void show_single_line_menu(const char *title, const char *text);

void identify_object_fully(object *o);
int identify_and_show(object *o);
void identify_inventory(int count);
void identify_by_menu(int count);
