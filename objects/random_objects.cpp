// Random objects, container contents, gold, tree fruit, corpses and statues,
// and the corpse timers with their slower ageing on ice.

#include "objects/random_objects.h"

#include "core/hero.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "display/object_naming.h"
#include "dungeon/dungeon.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_life.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "storage/game_end.h"

// percent, class
constexpr class_chance normal_class_chances[normal_class_rows] = {
    {10, weapon_class}, {10, armor_class}, {20, food_class},   {8, tool_class}, {8, gem_class}, {16, potion_class},
    {16, scroll_class}, {4, spellbook_class}, {4, wand_class}, {3, ring_class}, {1, amulet_class},
};
// No tools, gems, spellbooks or amulets appear here, and their share goes to the classes that
// remain.
constexpr class_chance rogue_class_chances[rogue_class_rows] = {
    {12, weapon_class}, {12, armor_class}, {22, food_class}, {22, potion_class},
    {22, scroll_class}, {5, wand_class},   {5, ring_class},
};
// Potions and scrolls drop to 1 percent each and spellbooks are absent, while weapons and armor
// take 20 each.
constexpr class_chance hellish_class_chances[hellish_class_rows] = {
    {20, weapon_class}, {20, armor_class}, {16, food_class}, {12, tool_class}, {10, gem_class},
    {1, potion_class},  {1, scroll_class}, {8, wand_class},  {8, ring_class},  {4, amulet_class},
};
// The only table with coins, which is why fill_container has to give gold its quantity itself.
constexpr class_chance container_class_chances[container_class_rows] = {
    {18, gem_class},  {15, food_class}, {18, potion_class}, {18, scroll_class}, {12, spellbook_class},
    {7, coin_class},  {6, wand_class},  {5, ring_class},    {1, amulet_class},
};

namespace {

// Being constexpr, it lets the sums below be checked while compiling.
constexpr int sum_percents(const class_chance *rows, int n) {
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += rows[i].percent;
    return sum;
}
// draw_class rolls 1 to 100. With a smaller sum the last row would quietly take the rest, and with
// a larger one the last rows would come up too rarely.
static_assert(sum_percents(normal_class_chances, normal_class_rows) == 100);
static_assert(sum_percents(rogue_class_chances, rogue_class_rows) == 100);
static_assert(sum_percents(hellish_class_chances, hellish_class_rows) == 100);
static_assert(sum_percents(container_class_chances, container_class_rows) == 100);

// Subtracts each row's percent until the roll is used up. In the normal table a roll of 25 leaves
// 15 after weapons and 5 after armor, then goes below 0 at food.
int draw_class(const class_chance *rows, int n) {
    int r = roll_die(100);
    for (int i = 0; i < n; ++i) {
        r -= rows[i].percent;
        if (r <= 0) return rows[i].object_class;
    }
    return rows[n - 1].object_class;
}

// The range check comes first, because a corpse kind may be no valid index into monster_kinds.
bool is_troll(int n) { return valid_kind_number(n) && monster_kinds[n].mclass == mclass_troll; }

// Corpses of these kinds have timers of their own (none, or revival).
bool has_special_corpse_timer(int n) { return n == mk_lizard || n == mk_lichen || is_rider_kind(n) || is_troll(n); }

}  // namespace

object *make_random_object(int object_class, bool artifact_chance) {
    int r = roll_die(1000);
    if (object_class == any_class) {
        if (on_rogue_level())
            object_class = draw_class(rogue_class_chances, rogue_class_rows);
        else if (in_hellish_dungeon(hero.level))
            object_class = draw_class(hellish_class_chances, hellish_class_rows);
        else
            object_class = draw_class(normal_class_chances, normal_class_rows);
    }
    // Kinds of a class lie side by side, and the roll is worn down by their probabilities, which
    // must add up to 1000 within the class. If they add up to less, the walk can run into the next
    // class, which the check below turns into a panic.
    int kind = class_first_kind[object_class];
    while (kind < object_kind_count && (r -= object_kinds[kind].probability) > 0) ++kind;
    if (kind >= object_kind_count || object_kinds[kind].object_class != object_class || !kind_texts[kind].name)
        panic("probtype error, oclass=%d i=%d", object_class, kind);
    return make_object(kind, true, artifact_chance);
}

object *make_random_object_at(int object_class, int x, int y, bool artifact_chance) {
    object *o = make_random_object(object_class, artifact_chance);
    if (o) place_object(o, x, y);
    return o;
}

// Both ends are included. The choice follows the kinds' probabilities, and if all of them are 0
// each kind is equally likely.
int random_kind_in_range(int first, int last) {
    if (first == last) return first;
    int sum = 0;
    for (int k = first; k <= last; ++k) sum += object_kinds[k].probability;
    if (sum == 0) return first + rand_below(last - first + 1);
    int r = roll_die(sum);
    for (int k = first; k <= last; ++k) {
        // With probabilities 30, 0 and 70, a roll of 31 leaves 1 after the first kind, skips the
        // second and picks the third.
        if (!object_kinds[k].probability) continue;
        r -= object_kinds[k].probability;
        if (r <= 0) return k;
    }
    return last;
}

// Prefers a kind that rndmonst finds fitting. If it finds none, numbers below the long worm tail
// are drawn until one may appear at random and, outside the hellish levels, is not confined to
// them.
int random_figure_kind() {
    const monster_kind *chosen = rndmonst();
    if (chosen) return monsndx(chosen);
    bool hellish = in_hellish_dungeon(hero.level);
    int n;
    do {
        n = rand_below(mk_long_worm_tail);
    } while ((monster_kinds[n].generation & mgen::not_random) ||
             (!hellish && (monster_kinds[n].generation & mgen::hell_only)));
    return n;
}

// Discards the box's old list of contents without freeing it, so call it only for a box that holds
// nothing yet.
void fill_container(object *box) {
    box->contents = nullptr;
    int most = 0;
    switch (box->kind) {
        case kind_large_box: most = 3; break;
        case kind_chest: most = 5; break;
        case kind_ice_box: most = 20; break;
        case kind_bag_of_holding: most = 1; break;
        case kind_sack:
        case kind_oilskin_sack:
            most = (turn_count <= 1 && !level_building) ? 0 : 1;  // the starting inventory stays empty
            break;
        default: most = 0; break;
    }
    // The most is a ceiling, not a promise: a chest gets 0 to 5 objects, and a failed creation
    // lowers the number.
    for (int n = rand_below(most + 1); n > 0; --n) {
        object *o;
        if (box->kind == kind_ice_box) {
            o = make_object(kind_corpse, true, true);
            if (!o) continue;
            // Corpses in an ice box do not rot, so their timers are stopped and their age is set
            // to 0 instead of a time on the clock.
            o->age = 0;
            if (o->timer_count) {
                cancel_timer(timer_rot_corpse, o);
                cancel_timer(timer_revive_monster, o);
            }
        } else {
            o = make_random_object(draw_class(container_class_chances, container_class_rows), true);
            if (!o) continue;
            if (o->object_class == coin_class) {
                o->quantity = roll_die(generation_difficulty() + 2) * roll_die(75);
                o->weight = static_cast<uint32_t>(object_weight(o));
            } else {
                // Rocks are exchanged for a gem or stone of the given range. The weight depends on
                // the kind and quantity, so it is worked out anew.
                while (o->kind == kind_rock) {
                    o->kind = static_cast<int16_t>(random_kind_in_range(kind_dilithium_crystal, kind_loadstone));
                    if (o->quantity > 2) o->quantity = 1;
                    o->weight = static_cast<uint32_t>(object_weight(o));
                }
            }
            if (box->kind == kind_bag_of_holding) {
                // A bag of holding or of tricks inside a bag of holding becomes a plain sack, and
                // a wand of cancellation is redrawn as another wand.
                if (o->kind == kind_bag_of_holding || o->kind == kind_bag_of_tricks) {
                    o->kind = kind_sack;
                    o->enchantment = 0;
                    o->weight = static_cast<uint32_t>(object_weight(o));
                } else {
                    while (o->kind == kind_wand_cancellation)
                        o->kind = static_cast<int16_t>(random_kind_in_range(class_first_kind[wand_class], kind_wand_lightning));
                }
            }
        }
        add_to_container(box, o);
    }
}

object *make_tree_fruit(int x, int y) {
    // The draw below must match the length of this list.
    static const int fruits[] = {kind_apple, kind_orange, kind_pear, kind_banana, kind_eucalyptus_leaf};
    return make_object_at(fruits[rand_below(5)], x, y, true, false);
}

// An amount of 0 or less asks for a random one: at difficulty 3 it runs from 2 to 151. Gold
// already on the square is enlarged, so the result may be an older object.
object *make_gold_at(int32_t amount, int x, int y) {
    if (amount <= 0) amount = 1 + roll_die(generation_difficulty() + 2) * roll_die(30);
    object *gold = gold_pile_at(x, y);
    if (gold) {
        // Added in 64 bits and cut at the largest 32-bit value, so a huge pile cannot turn
        // negative.
        int64_t sum = static_cast<int64_t>(gold->quantity) + amount;
        gold->quantity = static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum);
    } else {
        gold = make_object_at(kind_gold_piece, x, y, false, false);
        gold->quantity = amount;
    }
    gold->weight = static_cast<uint32_t>(object_weight(gold));
    return gold;
}

// Position 0, 0 stands for a random place. A wrong object kind is only reported, and the work goes
// on. The result is null when the object could not be made.
object *make_corpse_or_statue(int object_kind, const monster *m, int monster_kind, int x, int y, bool initialise) {
    if (object_kind != kind_corpse && object_kind != kind_statue) impossible("making corpstat type %d", object_kind);
    object *o;
    if (x == 0 && y == 0) {
        o = make_object(object_kind, initialise, false);
        if (!o) return nullptr;
        relocate_object_randomly(o);
    } else {
        o = make_object_at(object_kind, x, y, initialise, false);
        if (!o) return nullptr;
    }
    if (m) {
        // A kind given by the caller wins; the monster's own is used only when the argument is
        // negative.
        if (monster_kind < 0) monster_kind = m->kind ? monsndx(m->kind) : m->kind_number;
        // Attaching the record may give back another object, so the old pointer is replaced.
        o = attach_monster_record(o, m);
    }
    if (monster_kind < 0) return o;
    int previous = o->corpse_kind;
    o->corpse_kind = monster_kind;
    o->weight = static_cast<uint32_t>(object_weight(o));
    // The timer was set for the kind the corpse was first made with. A corpse made as a lizard's
    // has none, so when it becomes an orc's it needs a rot timer, and the reverse change must
    // remove one.
    if (o->kind == kind_corpse && (has_special_corpse_timer(previous) || has_special_corpse_timer(monster_kind))) {
        drop_object_timers(o);
        set_corpse_timer(o);
    }
    return o;
}

object *make_named_corpse_or_statue(int object_kind, int monster_kind, int x, int y, const char *name) {
    // Statues are made without initialisation, corpses with it.
    object *o = make_corpse_or_statue(object_kind, nullptr, monster_kind, x, y, object_kind != kind_statue);
    if (o && name) o = set_object_name(o, name);
    return o;
}

object *make_score_named_object(int object_kind, int x, int y) {
    object *o = make_object_at(object_kind, x, y, object_kind != kind_statue, false);
    if (!o) return nullptr;
    object *named = name_from_score_file(o);
    // Without a name from the score file the unnamed object is returned.
    return named ? named : o;
}

// ---- Corpse timers ----

void set_corpse_timer(object *corpse) {
    int n = corpse->corpse_kind;
    if (n == mk_lizard || n == mk_lichen) return;
    int action = timer_rot_corpse;
    int32_t delay;
    if (is_rider_kind(n)) {
        action = timer_revive_monster;
        // Starts at 12 and goes on with a chance of two in three per step, up to 500 at most.
        for (delay = 12; rand_below(3) && delay < 500; ++delay) {
        }
    } else {
        int32_t scale = level_building ? 25 : 10;
        int64_t age = world_clock - corpse->age;
        // A corpse is due 250 turns after its age, shifted by a random amount. Past that age only
        // the random part counts, since the scale added here is taken off again below.
        delay = age > 250 ? scale : static_cast<int32_t>(250 - age);
        delay += random_log_scale(scale) - scale;
        if (is_troll(n) && !corpse->erosion2) {
            // Each turn from 2 to 50 has one chance in 37, so about 74 percent of trolls get a
            // revival, which replaces the rot timer.
            for (int t = 2; t <= 50; ++t) {
                if (!rand_below(37)) {
                    action = timer_revive_monster;
                    delay = t;
                    break;
                }
            }
        }
    }
    corpse->erosion2 = 0;  // the no-revive mark
    start_timer(delay, timer_kind_object, action, corpse);
}

namespace {
// Stops the corpse's rot timer, or failing that its revival timer; the
// action stopped and the time it would have fired (0 none).
int64_t stop_corpse_timer(object *o, int *action) {
    *action = timer_rot_corpse;
    // A result of 0 means that no such timer ran, so the revival timer is tried next.
    int64_t when = cancel_timer(timer_rot_corpse, o);
    if (!when) {
        *action = timer_revive_monster;
        when = cancel_timer(timer_revive_monster, o);
    }
    return when;
}
}  // namespace

void retime_corpse_for_ice(object *o, int x, int y, int force) { retime_corpse_timer(o, is_ice_square(x, y), force); }

void retime_corpse_timer(object *o, bool square_is_ice, int force) {
    constexpr uint8_t on_ice_mark = 1;
    bool on_floor = o->location == loc_floor;
    bool buried = o->location == loc_buried;
    int action;
    // A corpse already marked is not doubled again.
    if (o->kind == kind_corpse && (on_floor || buried) && square_is_ice && o->recharged != on_ice_mark) {
        int64_t when = stop_corpse_timer(o, &action);
        // Only a corpse with a running timer is marked, so a lizard's stays as it is.
        if (when) {
            int64_t left = (when - world_clock) * 2;
            o->recharged = on_ice_mark;
            // Doubles the time since the stored age, just as the time left is doubled, so that
            // halving later restores it. At clock 1000 an age of 900 becomes 800.
            o->age = static_cast<int32_t>(world_clock - 2 * (world_clock - o->age));
            start_timer(static_cast<int32_t>(left), timer_kind_object, action, o);
        }
        return;
    }
    // A negative force applies the reversal even without the mark. Otherwise it needs a marked
    // corpse that is off the floor or no longer on ice.
    bool leaving = force < 0 || (o->kind == kind_corpse && o->recharged == on_ice_mark &&
                                 (!on_floor || !square_is_ice));
    if (!leaving) return;
    int64_t when = stop_corpse_timer(o, &action);
    if (!when) return;
    int64_t left = (when - world_clock) / 2;
    o->recharged = 0;
    // Undoes the doubling: at clock 1000 a stored age of 800 returns to 900. For a corpse that
    // spent 100 turns on ice, only 50 of them count.
    o->age = static_cast<int32_t>(o->age + (world_clock - o->age) / 2);
    start_timer(static_cast<int32_t>(left), timer_kind_object, action, o);
}

// For use after the square's terrain has changed, since the ice is looked up anew for each corpse.
// Positions off the map are ignored.
void retime_ice_timers_at(int x, int y, bool buried_too) {
    if (x < 0 || x >= map_columns || y < 0 || y >= map_rows) return;
    for (object *o = object_piles[x][y]; o; o = o->nexthere)
        if (o->timer_count) retime_corpse_for_ice(o, x, y, 0);
    if (!buried_too) return;
    // Buried objects share one list for the level, so the position has to be compared.
    for (object *o = buried_objects; o; o = o->next)
        if (o->x == x && o->y == y && o->timer_count) retime_corpse_for_ice(o, x, y, 0);
}

// Gives the age as it would be after leaving the ice, without changing the corpse or its timer.
int32_t corpse_age_on_ice(const object *o) {
    if (o->kind == kind_corpse && o->recharged == 1)
        return static_cast<int32_t>(o->age + (world_clock - o->age) / 2);
    return o->age;
}

bool object_can_burn(const object *o) {
    if (object_kinds[o->kind].property == prop_fire_resistance || o->kind == kind_wand_fire) return false;
    int m = kind_material(o->kind);
    // Relies on the order of the material constants: those from wax to wooden must stay together.
    // Plastic burns as well but does not rot.
    return m == mat_mysterious || (m >= mat_wax && m <= mat_wooden) || m == mat_plastic;
}

bool object_can_rot(const object *o) {
    int m = kind_material(o->kind);
    return m == mat_mysterious || (m >= mat_wax && m <= mat_wooden);
}
