// The object record: making objects with their per-class set-up, the
// blessing operations, weights, splitting, the attached data and the stored
// image of one record.

#include <cstdlib>
#include <cstring>

#include "combat/combat.h"
#include "core/attributes.h"
#include "core/bones_load.h"
#include "core/bytes.h"
#include "core/flags.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/light_sources.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/random.h"
#include "core/record_codec.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_life.h"
#include "monsters/shops.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "storage/game_end.h"

namespace {

// The record, its attached data and its name share one block, sized by object_block_size. Zeroing
// it means every link starts null and every mark starts clear, so set-up code need only write what
// differs from zero.
object *allocate_object(int data_length, int name_length) {
    size_t size = static_cast<size_t>(object_block_size(data_length, name_length));
    void *block = checked_alloc(size);
    std::memset(block, 0, size);
    return static_cast<object *>(block);
}

int geometric3() { return random_geometric(3); }

// The first roll takes 1 in 11 for a good weapon, which is blessed half the time. The second takes
// 1 in 10 of the rest, again 1 in 11 overall, for a cursed one with a negative enchantment. The
// other 9 in 11 keep enchantment 0 and get a 1 in 10 chance of a blessing or curse. Missiles come
// in stacks of 6 to 11.
void init_weapon(object *o, bool artifact_chance, object **result) {
    if (kind_is_missile(o->kind)) o->quantity = 6 + rand_below(6);
    if (!rand_below(11)) {
        o->enchantment = static_cast<int8_t>(geometric3());
        o->blessed = rand_below(2) != 0;
    } else if (!rand_below(10)) {
        curse_object(o);
        o->enchantment = static_cast<int8_t>(-geometric3());
    } else {
        maybe_bless_or_curse(o, 10);
    }
    if (kind_is_missile(o->kind) && !rand_below(100)) o->trapped = true;  // poisoned
    // Choosing an artifact may hand back a different record, so the answer goes out through result
    // and o is not touched again here.
    if (artifact_chance && !rand_below(20)) *result = choose_new_artifact(o, -128);
}

// The four bad kinds come out cursed 9 times in 10. Other kinds need both rolls, 9/10 times 1/11,
// or about 8 in 100. Whatever escapes that still has a 1 in 10 chance of a positive enchantment,
// bad kinds included.
void init_armor(object *o, bool artifact_chance, object **result) {
    bool bad_kind = o->kind == kind_fumble_boots || o->kind == kind_levitation_boots ||
                    o->kind == kind_helm_of_opposite_alignment || o->kind == kind_gauntlets_of_fumbling;
    if (rand_below(10) && (bad_kind || !rand_below(11))) {
        curse_object(o);
        o->enchantment = static_cast<int8_t>(-geometric3());
    } else if (!rand_below(10)) {
        o->blessed = rand_below(2) != 0;
        o->enchantment = static_cast<int8_t>(geometric3());
    } else {
        maybe_bless_or_curse(o, 10);
    }
    // Becoming an artifact may move the record: go on with the one it became.
    if (artifact_chance && !rand_below(40)) o = *result = choose_new_artifact(o, -128);
    // Only a samurai's splint mail made at the very start or inside the quest dungeon is proofed,
    // and the player knows it from the outset.
    if (o->kind == kind_splint_mail && hero.own_kind == mk_samurai &&
        (turn_count <= 1 || in_quest_dungeon(hero.level))) {
        o->erodeproof = true;
        o->proofing_known = true;
    }
}

// Charged rings get their blessing first because the sign of the enchantment usually follows it.
// Uncharged ones can only be cursed here, never blessed.
void init_ring(object *o) {
    if (kind_has(o->kind, kf_charged)) {
        maybe_bless_or_curse(o, 3);
        if (rand_below(10)) {
            // With a blessing or curse present, 9 in 10 take its sign. An uncursed, unblessed ring
            // has sign 0 and always falls to the coin toss, so it never multiplies its enchantment
            // down to zero.
            if (rand_below(10) && blessing_sign(o))
                o->enchantment = static_cast<int8_t>(blessing_sign(o) * geometric3());
            else
                o->enchantment = static_cast<int8_t>(rand_below(2) ? geometric3() : -geometric3());
        }
        // This catches the 1 in 10 that skipped the roll above. The difference runs from -2 to 3,
        // and 3 of its 12 combinations are still zero, so a +0 ring remains possible.
        if (o->enchantment == 0) o->enchantment = static_cast<int8_t>(rand_below(4) - rand_below(3));
        // Four in five rings with a negative enchantment end up cursed, which also clears a
        // blessing given earlier.
        if (o->enchantment < 0 && rand_below(5)) curse_object(o);
    } else {
        // A bad kind is cursed 9 times in 10. Any other needs 9/10 times 1/9, which is 1 in 10.
        bool bad_kind = o->kind == kind_ring_teleportation || o->kind == kind_ring_polymorph ||
                        o->kind == kind_ring_aggravate_monster || o->kind == kind_ring_hunger;
        if (rand_below(10) && (bad_kind || !rand_below(9))) curse_object(o);
    }
}

// The enchantment field holds whatever number the tool's kind needs, such as a count of uses, and
// for burning tools the age field holds fuel. Kinds not listed keep the defaults from make_object.
void init_tool(object *o) {
    switch (o->kind) {
        case kind_large_box:
        case kind_chest:
            o->locked = rand_below(5) != 0;
            o->trapped = !rand_below(10);
            fill_container(o);
            break;
        case kind_ice_box:
        case kind_sack:
        case kind_oilskin_sack:
        case kind_bag_of_holding:
            fill_container(o);
            break;
        case kind_bag_of_tricks:
        case kind_horn_of_plenty:
            o->enchantment = static_cast<int8_t>(roll_die(20));
            break;
        case kind_tallow_candle:
        case kind_wax_candle:
            o->enchantment = 1;
            // Fuel is 20 times the kind's cost, so a cost of 10 would give 200. This replaces the
            // creation turn that make_object stored in age.
            o->age = 20L * object_kinds[o->kind].cost;
            o->lit = false;
            // Half the time there is a single candle, otherwise 1 to 7, since the second roll may
            // add nothing.
            o->quantity = 1 + (rand_below(2) ? rand_below(7) : 0);
            maybe_bless_or_curse(o, 5);
            break;
        case kind_brass_lantern:
        case kind_oil_lamp:
            o->enchantment = 1;
            o->age = 1000 + rand_below(500);
            o->lit = false;
            maybe_bless_or_curse(o, 5);
            break;
        // Unlike the oil lamp, this one is given no fuel: its age stays the turn it was made, and
        // age_counts_fuel leaves it out to match.
        case kind_magic_lamp:
            o->enchantment = 1;
            o->lit = false;
            maybe_bless_or_curse(o, 2);
            break;
        case kind_expensive_camera:
        case kind_tinning_kit:
        case kind_magic_marker:
            // The range is 30 to 99, which fits the signed 8-bit field.
            o->enchantment = static_cast<int8_t>(30 + rand_below(70));
            break;
        case kind_crystal_ball:
            o->enchantment = static_cast<int8_t>(roll_die(5));
            maybe_bless_or_curse(o, 2);
            break;
        case kind_can_of_grease:
            o->enchantment = static_cast<int8_t>(roll_die(25));
            maybe_bless_or_curse(o, 10);
            break;
        case kind_figurine: {
            int tries = 0;
            // Human kinds are drawn again, up to 31 draws in all, after which the last one stands
            // even if human. An invalid number ends the loop at once, before it can be used to
            // look up a kind.
            do {
                o->corpse_kind = random_figure_kind();
            } while (valid_kind_number(o->corpse_kind) && kind_has2(kind_of(o->corpse_kind), mf2::human) &&
                     ++tries < 31);
            // A curse here starts no transformation timer, because the record is still loc_free
            // and curse_object schedules one only for a carried figurine.
            maybe_bless_or_curse(o, 4);
            break;
        }
        case kind_magic_flute:
        case kind_frost_horn:
        case kind_fire_horn:
        case kind_magic_harp:
        case kind_drum_of_earthquake:
            o->enchantment = static_cast<int8_t>(4 + rand_below(5));
            break;
        case kind_bell_of_opening:
            o->enchantment = 3;
            break;
        default:
            break;
    }
}

// The gem rule for the quantity (gems, and food by falling through).
void init_gem_quantity(object *o) {
    // Loadstones are always cursed, rocks come 6 to 11 at a time and a luckstone stays single.
    // Everything else, including food sent here by init_food, is a pair 1 time in 6.
    if (o->kind == kind_loadstone) {
        curse_object(o);
    } else if (o->kind == kind_rock) {
        o->quantity = 6 + rand_below(6);
    } else if (o->kind != kind_luckstone && !rand_below(6)) {
        o->quantity = 2;
    }
}

void init_food(object *o) {
    o->eaten = 0;
    switch (o->kind) {
        case kind_corpse: {
            int tries = 0;
            // The counter reaches 50 only when all 50 draws failed. A good kind on the last draw
            // leaves it at 49, so the human fallback below never overwrites a valid choice.
            do {
                o->corpse_kind = undead_corpse_kind(random_figure_kind());
            } while (valid_kind_number(o->corpse_kind) && !kind_leaves_corpse_now(o->corpse_kind) && ++tries < 50);
            if (tries >= 50) o->corpse_kind = mk_human;
            break;
        }
        case kind_egg:
            // A kind of -1 marks an egg that belongs to no monster. One egg in three looks for a
            // kind that can hatch and is not genocided, and it keeps -1 with no hatch timer if 200
            // draws find none.
            o->corpse_kind = -1;
            if (!rand_below(3)) {
                for (int tries = 0; tries < 200; ++tries) {
                    int n = random_figure_kind();
                    if (valid_kind_number(n) && hatchable_kind(n) >= 0 && !kind_genocided(n)) {
                        o->corpse_kind = n;
                        // The hatch is scheduled only once the kind is stored in the egg.
                        schedule_egg_hatch(o);
                        break;
                    }
                }
            }
            break;
        case kind_tin:
            // Five tins in six look for a monster that has nutrition and can leave a corpse. If
            // 200 draws fail, the tin keeps -1 with enchantment 0, which sets it apart from
            // spinach at enchantment 1.
            o->corpse_kind = -1;
            if (rand_below(6)) {
                for (int tries = 0; tries < 200; ++tries) {
                    int n = undead_corpse_kind(random_figure_kind());
                    if (valid_kind_number(n) && monster_kinds[n].nutrition > 0 && kind_leaves_corpse_now(n)) {
                        o->corpse_kind = n;
                        break;
                    }
                }
            } else {
                o->enchantment = 1;  // spinach
            }
            maybe_bless_or_curse(o, 10);
            break;
        case kind_slime_mold:
            // For this kind the enchantment is a fruit number, not a bonus, so it has to be
            // remapped when the object moves into another game.
            o->enchantment = static_cast<int8_t>(current_fruit);
            break;
        case kind_kelp_frond:
            o->quantity = roll_die(2);
            break;
        default:
            break;
    }
    // Kelp has already rolled its own quantity, and corpses and meat rings stay single, so these
    // three skip the pair roll.
    if (o->kind != kind_corpse && o->kind != kind_meat_ring && o->kind != kind_kelp_frond) init_gem_quantity(o);
}

void init_statue(object *o) {
    if (o->kind != kind_statue) return;
    o->corpse_kind = random_figure_kind();
    o->erosion2 = static_cast<uint8_t>(rand_below(4));  // the pose
    // The book needs a roll above 10. At difficulty 3 or less the roll is out of at most 11 and
    // can never pass; at difficulty 4 it passes 1 time in 12, and at difficulty 10, 4 times in 15.
    // Tiny monsters' statues never get one.
    if (valid_kind_number(o->corpse_kind) && monster_kinds[o->corpse_kind].size != size_tiny &&
        rand_below(generation_difficulty() / 2 + 10) > 10) {
        object *book = make_random_object(spellbook_class, false);
        if (book) add_to_container(o, book);
    }
}

}  // namespace

// Returns null for a kind or class out of range; otherwise a loc_free record that the caller must
// place or dispose of. Defaults come first, then the class set-up, then the corpse timer and
// unique artifacts, and the weight last, because quantity, contents and blessing all feed into it.
object *make_object(int kind, bool initialise, bool artifact_chance) {
    if (kind < 0 || kind >= object_kind_count) {
        impossible("impossible mkobj %d, sym '%c'.", kind, 0);
        return nullptr;
    }
    int object_class = object_kinds[kind].object_class;
    if (object_class < weapon_class || object_class > venom_class) {
        impossible("impossible mkobj %d, sym '%c'.", kind, object_class);
        return nullptr;
    }
    object *o = allocate_object(0, 0);
    // The age starts as the current clock. Kinds that burn fuel overwrite it during their set-up.
    o->age = static_cast<int32_t>(world_clock);
    o->id = take_next_id();
    o->quantity = 1;
    o->object_class = static_cast<uint8_t>(object_class);
    o->kind = static_cast<int16_t>(kind);
    o->location = loc_free;
    o->corpse_kind = 0;
    switch (object_class) {
        case wand_class:
        case ring_class:
        case potion_class:
        case scroll_class:
        case gem_class:
        case spellbook_class:
        case weapon_class:
        case tool_class:
            o->appearance_seen = false;
            break;
        default:
            o->appearance_seen = true;
            break;
    }
    // These shields are armor, which the switch above marks as seen, so they have to be set back
    // one by one.
    if (kind == kind_elven_shield || kind == kind_uruk_hai_shield || kind == kind_orcish_shield ||
        kind == kind_shield_of_reflection)
        o->appearance_seen = false;
    // Kinds that do not use the known mark have nothing for the player to learn, so they start out
    // known.
    if (!kind_has(kind, kf_uses_known)) o->known = true;

    // From here on result names the live record, since becoming an artifact may replace the one
    // allocated above.
    object *result = o;
    if (initialise) {
        switch (object_class) {
            case weapon_class: init_weapon(o, artifact_chance, &result); break;
            case armor_class: init_armor(o, artifact_chance, &result); break;
            case ring_class: init_ring(o); break;
            case amulet_class:
                if (kind == kind_amulet_of_vadova) gflags.made_special_amulet = true;
                // The three harmful amulets are cursed 9 times in 10. The remaining tenth, and all
                // other amulets, get the ordinary 1 in 10 roll.
                if (rand_below(10) && (kind == kind_amulet_of_strangulation || kind == kind_amulet_of_change ||
                                       kind == kind_amulet_of_restful_sleep))
                    curse_object(o);
                else
                    maybe_bless_or_curse(o, 10);
                break;
            case tool_class: init_tool(o); break;
            case food_class: init_food(o); break;
            case potion_class:
                if (kind == kind_potion_oil) o->age = 400;
                maybe_bless_or_curse(o, 4);
                break;
            case scroll_class: maybe_bless_or_curse(o, 4); break;
            case spellbook_class: maybe_bless_or_curse(o, 17); break;
            case wand_class:
                if (kind == kind_wand_wishing)
                    o->enchantment = static_cast<int8_t>(roll_die(3));
                else
                    o->enchantment = static_cast<int8_t>(rand_below(5) + (kind_direction(kind) == dir_none ? 11 : 4));
                maybe_bless_or_curse(o, 17);
                o->recharged = 0;
                break;
            case gem_class: init_gem_quantity(o); break;
            case rock_class: init_statue(o); break;
            default: break;
        }
    }
    // This runs even when initialise is false, and after init_food, so that the timer is set for
    // the corpse kind finally chosen.
    if (kind == kind_corpse) set_corpse_timer(result);
    // Unique kinds try for an artifact whatever the caller asked for, unless the class set-up has
    // already made one. A null answer keeps the plain record.
    if (kind_has(kind, kf_unique) && !result->artifact) {
        object *made = choose_new_artifact(result, -128);
        if (made) result = made;
    }
    result->weight = static_cast<uint32_t>(object_weight(result));
    return result;
}

object *make_object_at(int kind, int x, int y, bool initialise, bool artifact_chance) {
    object *o = make_object(kind, initialise, artifact_chance);
    if (o) place_object(o, x, y);
    return o;
}

// ---- Blessings ----

namespace {
// The side effects every blessing change shares, in their order.
bool luck_or_bag_weight(object *o) {
    // True means the object is fully dealt with and the caller can skip its figurine handling.
    // Luck is recomputed only for carried objects, and a bag of holding is weighed again because
    // its blessing scales the weight of its contents.
    if (o->location == loc_invent && carries_luck(o)) {
        recompute_extra_luck();
        return true;
    }
    if (o->kind == kind_bag_of_holding) {
        o->weight = static_cast<uint32_t>(object_weight(o));
        return true;
    }
    return false;
}
}  // namespace

// Setting one mark and clearing the other keeps an object from being both blessed and cursed;
// curse_object does the same the other way round.
void bless_object(object *o) {
    o->blessed = true;
    o->cursed = false;
    if (luck_or_bag_weight(o)) return;
    // Only a cursed figurine should be waiting to transform, so blessing it cancels the pending
    // timer, just as uncurse_object does.
    if (o->kind == kind_figurine && o->timer_count) cancel_timer(timer_fig_transform, o);
}

void unbless_object(object *o) {
    o->blessed = false;
    luck_or_bag_weight(o);
}

void curse_object(object *o) {
    o->cursed = true;
    o->blessed = false;
    if ((o->worn_mask & worn_bit_weapon) && is_two_handed(o))
        reset_takeoff_state();
    // While the hero fights with two weapons, a second weapon that becomes cursed is dropped at
    // once.
    if ((o->worn_mask & worn_bit_secondary_weapon) && hero.two_weapon) drop_secondary_weapon();
    if (luck_or_bag_weight(o)) return;
    // The timer starts only for a figurine of a valid, living kind carried by the hero or a
    // monster. One on the floor or in a container gets none from being cursed there.
    if (o->kind == kind_figurine && valid_kind_number(o->corpse_kind) &&
        !kind_genocided(o->corpse_kind) && (o->location == loc_invent || o->location == loc_minvent))
        schedule_figurine_change(o);
}

void uncurse_object(object *o) {
    o->cursed = false;
    if (luck_or_bag_weight(o)) return;
    if (o->kind == kind_figurine && o->timer_count) cancel_timer(timer_fig_transform, o);
}

// An object already blessed or cursed is left alone and no random number is used. Otherwise it
// changes 1 time in n, split evenly: with n at 10, 5 in 100 are cursed and 5 in 100 blessed.
void maybe_bless_or_curse(object *o, int n) {
    if (o->blessed || o->cursed) return;
    if (rand_below(n) != 0) return;
    if (rand_below(2))
        curse_object(o);
    else
        bless_object(o);
}

int blessing_sign(const object *o) { return o->blessed ? 1 : o->cursed ? -1 : 0; }

// ---- Weight ----

int32_t object_weight(const object *o) {
    // The order of the cases matters, as each special rule returns before the general one of kind
    // weight times quantity. Sums are kept in 64 bits and cut to the 32-bit maximum at the end, so
    // a huge stack cannot wrap to a negative weight.
    int64_t w = object_kinds[o->kind].weight;
    if (o->kind == kind_large_box && o->enchantment == 1) w += monster_kinds[mk_housecat].weight;
    if (is_container_kind(o->kind) || o->kind == kind_statue) {
        // A statue weighs one and a half times its monster, rounded down before the quantity is
        // applied: a monster of 45 gives 67.
        if (o->kind == kind_statue && o->corpse_kind >= 0 && valid_kind_number(o->corpse_kind))
            w = static_cast<int64_t>(3 * monster_kinds[o->corpse_kind].weight / 2) * o->quantity;
        int64_t c = 0;
        // Contents are weighed afresh at every depth rather than read from their stored weights,
        // so a stale weight inside does not carry outward.
        for (const object *inside = o->contents; inside; inside = inside->next) c += object_weight(inside);
        // Contents weighing 100 count as 200 in a cursed bag, 26 in a blessed one and 51
        // otherwise. An empty bag adds 1 unless it is cursed, when it adds nothing.
        if (o->kind == kind_bag_of_holding) c = o->cursed ? c * 2 : o->blessed ? c / 4 + 1 : c / 2 + 1;
        int64_t total = w + c;
        return static_cast<int32_t>(total > INT32_MAX ? INT32_MAX : total);
    }
    if (o->kind == kind_corpse && valid_kind_number(o->corpse_kind)) {
        int64_t c = static_cast<int64_t>(monster_kinds[o->corpse_kind].weight) * o->quantity;
        // The cap applies to the whole stack before any reduction for a partly eaten corpse.
        if (c > 32767) c = 32767;
        return o->eaten ? partly_eaten_value(static_cast<int32_t>(c), o) : static_cast<int32_t>(c);
    }
    if (o->object_class == food_class && o->eaten)
        return partly_eaten_value(static_cast<int32_t>(w * o->quantity), o);
    // One hundred coins weigh 1, rounded to the nearest: 49 weigh 0, 149 weigh 1 and 150 weigh 2.
    if (o->object_class == coin_class) return static_cast<int32_t>((static_cast<int64_t>(o->quantity) + 50) / 100);
    // A ball may have grown heavier than its kind, so its stored weight is kept. The zero in a new
    // record falls through and takes the kind's weight.
    if (o->kind == kind_heavy_iron_ball && o->weight != 0) return static_cast<int32_t>(o->weight);
    // Items of a weightless kind count half a unit each, rounded up, so 1 weighs 1 and 5 weigh 3.
    if (w == 0) return static_cast<int32_t>((static_cast<int64_t>(o->quantity) + 1) / 2);
    int64_t total = w * o->quantity;
    return static_cast<int32_t>(total > INT32_MAX ? INT32_MAX : total);
}

// Call this after changing an object that may lie in a container. It refreshes each enclosing
// container out to the first one that is not itself contained, and returns the object's own new
// weight.
int32_t update_container_weights(object *o) {
    o->weight = static_cast<uint32_t>(object_weight(o));
    int32_t own = static_cast<int32_t>(o->weight);
    for (object *c = o; c->location == loc_contained && c->container; c = c->container)
        c->container->weight = static_cast<uint32_t>(object_weight(c->container));
    return own;
}

// ---- Splitting and copies ----

object *splitobj(object *o, int32_t n) {
    // Both halves must end up with at least one item, and an object with contents cannot be split
    // because the two halves would share one contents chain. Breaking either rule ends in a panic.
    if (o->contents || n <= 0 || n >= o->quantity) panic("splitobj");
    object *copy = allocate_object(o->data_length, o->name_length);
    // Copying the whole block carries over the attached data, the name, the location and the
    // links, so the copy already belongs to the same container or carrier.
    std::memcpy(copy, o, static_cast<size_t>(object_block_size(o->data_length, o->name_length)));
    copy->id = take_next_id();
    // The copy must not claim timers, light or worn slots registered to the source. Timers and
    // light are handed over explicitly further down.
    copy->timer_count = 0;
    copy->lit = false;
    copy->worn_mask = 0;
    o->quantity -= n;
    copy->quantity = n;
    // Both weights depend on the quantities just set: splitting 3 from 10 weighs a stack of 7 and
    // one of 3.
    o->weight = static_cast<uint32_t>(object_weight(o));
    copy->weight = static_cast<uint32_t>(object_weight(copy));
    o->next = copy;  // the copy's next already follows the source
    // Only floor objects are also linked in a pile, so the copy joins that second chain just
    // there.
    if (o->location == loc_floor) o->nexthere = copy;
    if (o->unpaid) splitbill(o, copy);
    if (o->timer_count) copy_object_timers(o, copy);
    if (object_emits_light(o)) obj_split_light_source(o, copy);
    return copy;
}

void shop_bill_copy(object *o) {
    if (o->unpaid) remove_from_bill_tree(o);
    object *copy = allocate_object(o->data_length, o->name_length);
    std::memcpy(copy, o, static_cast<size_t>(object_block_size(o->data_length, o->name_length)));
    // The block copy brought along the original's links. Clearing them keeps the copy out of its
    // chains and leaves any contents with the original alone.
    copy->next = copy->nexthere = copy->container = copy->contents = nullptr;
    copy->carrier = nullptr;
    copy->location = loc_free;
    copy->id = take_next_id();
    copy->timer_count = 0;
    copy->worn_mask = 0;
    if (is_candle_kind(copy->kind)) copy->lit = false;
    bill_picked_up_object(copy, false, true, true);
    // No keeper took the copy onto its bill (the object was used up outside
    // a shop, or the bill is full): nothing else holds it.
    if (copy->location == loc_free) dealloc_obj(copy);
    o->no_charge = true;
    o->unpaid = false;
}

// ---- Attached data ----

object *resize_object_record(object *o, int data_length, const void *data, int name_length, const char *name) {
    if (data_length < 0) data_length = 0;
    if (name_length < 0) name_length = 0;
    // A record cannot grow in place, so a new one is built and every reference is moved to it. The
    // old pointer is dead after this call and callers must go on with the returned one.
    object *fresh = allocate_object(data_length, name_length);
    // Only the fixed header is copied. Old data and name are lost unless the caller passes them
    // in; both may point into the old record, which is freed only at the end.
    std::memcpy(fresh, o, sizeof(object));
    // The timers are counted again as they move over below.
    fresh->timer_count = 0;
    fresh->data_length = static_cast<int16_t>(data_length);
    fresh->name_length = static_cast<uint8_t>(name_length);
    if (data_length && data) std::memcpy(object_data(fresh), data, static_cast<size_t>(data_length));
    if (!data_length) fresh->attached_kind = attached_none;
    // The name length counts its closing zero: "Sting" has length 6, of which 5 bytes are copied
    // and the last is written as the terminator.
    if (name_length && name) {
        char *own = reinterpret_cast<char *>(object_data(fresh) + data_length);
        std::memcpy(own, name, static_cast<size_t>(name_length - 1));
        own[name_length - 1] = '\0';
    }
    // The copy takes the old record's place everywhere the record is named.
    fresh->location = loc_free;
    fresh->next = fresh->nexthere = fresh->container = nullptr;
    fresh->carrier = nullptr;
    replace_object(o, fresh);
    // The header copy kept the contents chain, but each object in it still points back to the old
    // container.
    for (object *inside = fresh->contents; inside; inside = inside->next) inside->container = fresh;
    if (o->worn_mask) move_worn_slots(o, fresh);
    if (o->timer_count) obj_move_timers(o, fresh);
    if (o->lit) obj_move_light_source(o, fresh);
    if (object_in_flight == o) object_in_flight = fresh;
    replace_eaten_object(o, fresh);
    replace_studied_book(o, fresh);
    // Timers, light, worn slots and contents now belong to the new record, so the old one gives up
    // its claim to them before it is freed.
    o->timer_count = 0;
    o->lit = false;
    o->worn_mask = 0;
    o->contents = nullptr;
    std::free(o);
    return fresh;
}

// Null means nothing was attached and the old record is still valid. On success the record has
// been replaced, and any attached data it held before is gone.
object *attach_monster_id(object *o, uint32_t monster_id) {
    if (!o || monster_id == 0) return nullptr;
    // The bytes go low first whatever the machine, so 0x01020304 is stored as 04 03 02 01.
    uint8_t data[4] = {static_cast<uint8_t>(monster_id), static_cast<uint8_t>(monster_id >> 8),
                       static_cast<uint8_t>(monster_id >> 16), static_cast<uint8_t>(monster_id >> 24)};
    char name[object_name_max + 1] = "";
    if (o->name_length) std::memcpy(name, object_own_name(o), o->name_length);
    object *fresh = resize_object_record(o, 4, data, o->name_length, name);
    // This has to follow the resize, which copies the old record's attached kind into the new one.
    fresh->attached_kind = attached_monster_id;
    return fresh;
}

object *attach_monster_record(object *o, const monster *m) {
    // The monster is stored as a byte image inside the object, in place of any earlier attached
    // data. The name is passed through so that it survives the resize.
    std::vector<uint8_t> image;
    monster_record_copy(m, &image);
    char name[object_name_max + 1] = "";
    if (o->name_length) std::memcpy(name, object_own_name(o), o->name_length);
    object *fresh = resize_object_record(o, static_cast<int>(image.size()), image.data(), o->name_length, name);
    fresh->attached_kind = attached_monster_record;
    return fresh;
}

monster *attached_monster(object *o, bool copy) {
    // An object carrying only a monster's id, or nothing, has no monster to rebuild and gives
    // null.
    if (o->attached_kind != attached_monster_record || o->data_length <= 0) return nullptr;
    return monster_from_record_copy(object_data(o), static_cast<size_t>(o->data_length), copy);
}

// ---- The stored image ----

namespace {

// The three links of an image, stored only as marks: nonzero when the link
// was set (the second is the pile, container or carrier link by location).
struct object_link_marks {
    // On reading, only the contents mark is used, to tell whether a nested chain follows. The
    // other links are rebuilt from the order of the chain.
    uint32_t next, second, contents;
};

// The 60-byte fixed part, field by field in stored order.
template <class IO, class O>
constexpr void walk_object_fields(IO &io, O &o, object_link_marks &marks) {
    // Writer, reader and size check all walk this one list, so they cannot disagree. Moving or
    // resizing a field changes the stored format and makes existing images unreadable.
    io.u32(marks.next);
    io.u32(marks.second);
    io.u32(marks.contents);
    io.u32(o.id);
    io.i8(o.x);
    io.i8(o.y);
    io.i16(o.kind);
    io.u32(o.weight);
    io.i32(o.quantity);
    io.i8(o.enchantment);
    io.u8(o.object_class);
    io.ch(o.letter);
    io.u8(o.artifact);
    io.u8(o.location);
    io.u8(o.timer_count);
    io.packed_u8(bit(o.cursed), bit(o.blessed), bit(o.unpaid), bit(o.no_charge), bit(o.known),
                 bit(o.appearance_seen), bit(o.blessing_known), bit(o.proofing_known));
    // The widths in each packed byte add up to at most 8, here 2+2+1+1+1+1, and they limit the
    // values: an erosion level that must survive storage has to stay within 0 to 3.
    io.packed_u8(bits(o.erosion, 2), bits(o.erosion2, 2), bit(o.erodeproof), bit(o.locked), bit(o.broken),
                 bit(o.trapped));
    io.packed_u8(bits(o.recharged, 3), bit(o.lit), bit(o.greased), bits(o.attached_kind, 2), bit(o.in_use));
    io.packed_u8(bit(o.bypass));
    // The fields so far take 38 bytes; the padding brings the next 4-byte field to offset 40.
    io.pad(2);
    io.i32(o.corpse_kind);
    io.i32(o.eaten);
    io.i32(o.age);
    io.u8(o.name_length);
    io.pad(1);
    io.i16(o.data_length);
    io.u32(o.worn_mask);
}
// Stops the build if the walked fields no longer add up to the fixed size. Two fields of equal
// width swapped round would still pass.
static_assert(walked_size<object>([](auto &io, auto &o) {
                  object_link_marks marks{};
                  walk_object_fields(io, o, marks);
              }) == object_fixed_image_size);

}  // namespace

void write_object_image(byte_writer &out, const object *o) {
    const void *second = o->location == loc_floor       ? static_cast<const void *>(o->nexthere)
                         : o->location == loc_contained ? static_cast<const void *>(o->container)
                         : o->location == loc_minvent   ? static_cast<const void *>(o->carrier)
                                                        : nullptr;
    object_link_marks marks{o->next ? 1u : 0u, second ? 1u : 0u, o->contents ? 1u : 0u};
    field_writer io{out};
    walk_object_fields(io, *o, marks);
    // Data and name lie back to back in the record, so one copy writes both, including the name's
    // closing zero. The reader expects the zero slack after them.
    out.put_bytes(object_data(o), static_cast<size_t>(o->data_length) + o->name_length);
    out.put_zeros(object_slack);
}

// Every check works on a local header and a separate reader, so a failure returns null with
// nothing allocated and the caller's read position unmoved.
object *read_object_image(byte_reader &in, int32_t tail_length, bool *has_contents, std::string *error) {
    // The upper limit is the largest data length a signed 16-bit field can hold plus the largest
    // 8-bit name length, 33022 in all.
    if (tail_length < 0 || tail_length > 0x7FFF + 255) return set_codec_error(error, "an object's length is out of range"), nullptr;
    // This one test covers the fixed part, the tail and the slack, before any field is read.
    if (in.remaining() < static_cast<size_t>(object_fixed_image_size) + tail_length + object_slack)
        return set_codec_error(error, "an object is cut short"), nullptr;
    object h{};
    object_link_marks marks{};
    field_reader io{in};
    walk_object_fields(io, h, marks);
    auto fail = [&](const char *why) -> object * {
        set_codec_error(error, "%s", why);
        return nullptr;
    };
    if (h.data_length < 0 || h.data_length + h.name_length != tail_length)
        return fail("an object's data and name lengths disagree with its record length");
    // The stored length includes the closing zero, hence the extra one. The attach functions copy
    // names into buffers of exactly this size.
    if (h.name_length > object_name_max + 1) return fail("an object's name is too long");
    if (h.kind < 0 || h.kind >= object_kind_count) return fail("an object's kind is out of range");
    if (h.object_class != object_kinds[h.kind].object_class) return fail("an object's class is not its kind's");
    if (h.location >= location_count) return fail("an object's location is out of range");
    if (h.quantity < 1) return fail("an object holds no items");
    if (h.attached_kind == 3) return fail("an object's attached data is of no known kind");
    const uint8_t *tail = io.r.data + io.r.pos;
    if (h.name_length) {
        const char *own = reinterpret_cast<const char *>(tail + h.data_length);
        // The last byte is tested first, so strlen is sure to stop inside the name. The second
        // test then rejects a zero placed earlier: a length of 6 must hold exactly 5 characters.
        if (own[h.name_length - 1] != '\0' || std::strlen(own) != static_cast<size_t>(h.name_length - 1))
            return fail("an object's name is not a text");
    }
    object *o = allocate_object(h.data_length, h.name_length);
    io.r.get_bytes(object_data(o), static_cast<size_t>(tail_length));
    io.r.skip(object_slack);
    in = io.r;
    // The header as read, with no links; the bypass mark is cleared on reading.
    h.next = h.nexthere = h.container = h.contents = nullptr;
    h.carrier = nullptr;
    h.bypass = false;
    *o = h;
    *has_contents = marks.contents != 0;
    return o;
}

// ---- Chains: the image of each object, then its contents' chain ----

namespace {

// Containers inside containers: deeper than this is a damaged file, not a game.
constexpr int max_container_depth = 32;

// A lamp's, candle's or oil's age counts its fuel, not its time.
bool age_counts_fuel(int kind) {
    switch (kind) {
    case kind_tallow_candle: case kind_wax_candle: case kind_brass_lantern: case kind_oil_lamp:
    case kind_candelabrum: case kind_potion_oil:
        return true;
    default:
        return false;
    }
}

// An object read from a bones file becomes one of this game: a new id, its
// fruit renumbered, its age moved by the turns since the file was written
// (not in an ice box, whose contents do not age).
void adopt_bones_object(object *o, const object *container) {
    o->id = give_restored_id(o->id);
    if (o->kind == kind_slime_mold) remap_fruit_id(o);
    // Only the direct container counts: an object in a sack that lies in an ice box still has its
    // age moved.
    bool frozen = container && container->kind == kind_ice_box;
    if (!frozen && !age_counts_fuel(o->kind)) o->age = static_cast<int32_t>(o->age + bones_time_shift());
}

// Each entry is a length, an image and, if marked, the chain of its contents; a length of -1 ends
// the chain. On failure, the objects read so far stay linked from head so that the caller can free
// them.
bool read_chain_into(byte_reader &in, object **head, uint8_t location, monster *carrier, object *container, int depth,
                     std::string *error) {
    *head = nullptr;
    // The link always points at the place where the next object belongs, first the head and then
    // the last object's next, so appending needs no special first case.
    object **link = head;
    for (;;) {
        int32_t length;
        if (!in.get_i32(&length)) return set_codec_error(error, "an object chain is cut short");
        if (length == -1) return true;
        bool has_contents = false;
        // Zero is valid, for an object with neither data nor name. Only -1 marks an end, and it
        // has been dealt with above.
        if (length < 0) return set_codec_error(error, "an object's length is negative");
        object *o = read_object_image(in, length, &has_contents, error);
        if (!o) return false;
        o->next = nullptr;
        o->nexthere = nullptr;
        o->carrier = nullptr;
        o->container = nullptr;
        o->contents = nullptr;
        if (container) {
            o->location = loc_contained;
            o->container = container;
        } else {
            // Top-level objects take the location the caller gives, whatever the image said.
            // Objects inside a container are always loc_contained and have no carrier.
            o->location = location;
            if (location == loc_minvent) o->carrier = carrier;
        }
        if (bones_loading()) adopt_bones_object(o, container);
        *link = o;
        link = &o->next;
        if (has_contents) {
            // The top chain is depth 0 and contents may go down to depth 32. The limit bounds the
            // recursion when the input is damaged.
            if (depth >= max_container_depth) return set_codec_error(error, "containers nest too deep");
            // The container is already linked into its chain, so contents read before a failure
            // can still be reached and freed.
            if (!read_chain_into(in, &o->contents, location, nullptr, o, depth + 1, error)) return false;
        }
    }
}

}  // namespace

// The length written covers only data and name, not the fixed part or slack. Contents go straight
// after their container, where the reader looks when the contents mark is set. An empty chain is
// just the -1.
void write_object_chain(byte_writer &out, const object *head) {
    for (const object *o = head; o; o = o->next) {
        out.put_i32(o->data_length + o->name_length);
        write_object_image(out, o);
        if (o->contents) write_object_chain(out, o->contents);
    }
    out.put_i32(-1);
}

bool read_object_chain(byte_reader &in, object **head, uint8_t location, monster *carrier, std::string *error) {
    if (!read_chain_into(in, head, location, carrier, nullptr, 0, error)) {
        // A half-read chain is never handed out: on failure everything read is freed and head is
        // null. On success the caller owns the chain.
        free_object_chain(*head);
        *head = nullptr;
        return false;
    }
    return true;
}

void free_object_chain(object *head) {
    while (head) {
        object *o = head;
        // The next object is fetched first, because the current one is unlinked and put away
        // within this pass.
        head = o->next;
        // Contents go before their container. Every link is then cleared and the location set
        // free, so put_away_object receives a record that belongs to no chain.
        free_object_chain(o->contents);
        o->contents = nullptr;
        o->next = nullptr;
        o->carrier = nullptr;
        o->container = nullptr;
        o->location = loc_free;
        put_away_object(o);
    }
}
