// Eating: the e command, the choice of what to eat, the meal that runs as an
// occupation of one bite a turn, partly eaten food, rotten food, what each
// food kind other than a corpse does, and the warnings of the food sense
// that prayer grants.
//
// A meal keeps its object in meal_state.piece. An interrupted meal leaves
// the object partly eaten (its `eaten` field holds the nutrition left);
// eating that same object again resumes the meal. Every record that is
// freed or replaced passes through forget_eaten_object or
// replace_eaten_object, so the meal never names a freed object.

#include <cstdio>
#include <cstring>

#include "core/attributes.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/experience.h"
#include "core/flags.h"
#include "core/front_end.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/options.h"
#include "core/random.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/object_naming.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/rumors.h"
#include "monsters/shops.h"
#include "objects/artifacts.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "storage/game_end.h"

// Drives eating from the choice of an object to its last effect, with meal_state as the state
// nearly every step reads. eat_command picks and checks the object, then sends it down one of four
// paths: a one-turn non-food, a resumed meal, a tin, or a new meal. A new meal goes through
// begin_new_meal, which sets length and bite size, to start_eating, which takes the first bite and
// hands the rest to meal_step. finish_meal runs the after-effects and uses the object up, while
// abandon_meal keeps what is left. Bites and effects can make the object vanish midway, so
// meal_state.piece is read again after them.
meal_record meal_state{};
// Holds the text passed to start_occupation. It has static storage because the occupation outlives
// the start_eating call that writes it.
char meal_text[meal_text_size];
tin_record tin_state{};
// Heap text owned here and freed with delete[]. wake_message may point at the same buffer, so that
// alias has to be cleared before the buffer goes.
char *mimic_message = nullptr;

namespace {

// The food word of each material, in material order.
const char *const material_food_words[] = {
    "meal",  "liquid", "wax",   "food",   "meat",     "paper",   "cloth", "leather",
    "wood",  "bone",   "scale", "metal",  "metal",    "metal",   "silver", "gold",
    "platinum", "mithril", "plastic", "glass", "rich food", "stone",
};
// food_word indexes the table by material with no range check, so a material added without a word
// has to stop the build here.
static_assert(sizeof material_food_words / sizeof material_food_words[0] == mat_stone + 1);

const monster_kind *form() { return hero_form(); }
bool form_eats_metal() { return kind_has1(form(), mf1::eats_metal); }

bool is_metal(const object *o) { return kind_is_metallic(o->kind); }
// Relies on the order of the material enumeration: everything up to and including mat_wooden
// counts as organic.
bool is_organic(const object *o) { return kind_material(o->kind) <= mat_wooden; }

bool carried(const object *o) { return o->location == loc_invent; }

// Judges by the present form while polymorphed and by race otherwise, unlike caveman_or_orc_race,
// which ignores the form.
bool hero_is_orcish() {
    return hero_polymorphed() ? kind_has2(form(), mf2::orc) : hero_race.monster_kind == race_table[race_orc].monster_kind;
}

// What the choice made and the command did not eat: a purse coin object
// goes back into the purse, a bear trap taken up is put down where it was.
void give_back_unused(object *o) {
    // Only an object that belongs to no list is handled. Something still carried or lying on the
    // floor was never moved by the choice, so it stays where it is.
    if (!o || o->location != loc_free) return;
    if (o->object_class == coin_class) {
        addinv(o);
        dealloc_obj(o);
    } else {
        place_object(o, hero.x, hero.y);
        update_square(hero.x, hero.y);
    }
}

// Over water or lava the floor is out of reach for a hero held above the surface: a water walker
// away from the water level, a clinging form, or a flyer that needs to breathe. A flyer that needs
// no air can go down for the food, so it is not refused. Riding blocks eating from the floor but
// not the other uses of choose_food.
bool floor_food_out_of_reach(bool feeding) {
    if (!floor_within_reach()) return true;
    if (feeding && hero.steed) return true;
    if (!is_water_square(hero.x, hero.y) && !is_lava_square(hero.x, hero.y)) return false;
    const monster_kind *f = form();
    bool water_walks = hero.properties[prop_water_walking].extrinsic && !on_water_level();
    bool flies = hero.properties[prop_flying].extrinsic || kind_has1(f, mf1::flies) ||
                 (hero.steed && kind_has1(hero.steed->kind, mf1::flies));
    bool breathes = property_words_set(prop_magical_breathing) || kind_has1(f, mf1::breathless);
    return water_walks || kind_has1(f, mf1::clings) || (flies && !breathes);
}

// The metal-eating form's offer of a bear trap and of gold on the square:
// the object, none, or (declining) keep_looking.
object keep_looking_mark{};
// Only the address matters and the object is never used as one. It lets the caller tell "no, show
// me more" from a null result, which means the player quit the whole choice.
object *const keep_looking = &keep_looking_mark;

object *metal_eater_floor_offer() {
    level_trap *t = trap_at_spot(hero.x, hero.y);
    if (t && t->kind == trap_bear && t->seen) {
        bool held = hero.trap_turns && hero.trap_type == hold_bear_trap;
        char query[128];
        std::snprintf(query, sizeof query, "There is a bear trap here (%s); eat it?", held ? "holding you" : "armed");
        int c = ask_choice(query, "ynq", 'n');
        if (c == 'q') return nullptr;
        if (c == 'y') {
            // The trap leaves the map and becomes a loose object before the meal is certain, so a
            // hero caught in it must be released here. If eat_command later refuses,
            // give_back_unused lays it down as an ordinary object, not as a set trap.
            if (held) hero.trap_turns = 0;
            remove_trap(t);
            object *trap_object = make_object(kind_beartrap, true, false);
            if (trap_object) trap_object->weight = static_cast<uint32_t>(object_weight(trap_object));
            return trap_object;
        }
    }
    // Gold is metal but not iron, and is_edible lets a rust monster eat iron only, so that form is
    // not offered the gold.
    if (!hero_form_is(mk_rust_monster)) {
        if (object *gold = gold_pile_at(hero.x, hero.y)) {
            char query[128];
            if (gold->quantity == 1) std::snprintf(query, sizeof query, "There is 1 gold piece here; eat it?");
            else std::snprintf(query, sizeof query, "There are %ld gold pieces here; eat them?", static_cast<long>(gold->quantity));
            int c = ask_choice(query, "ynq", 'n');
            if (c == 'y') return gold;
            if (c == 'q') return nullptr;
        }
    }
    return keep_looking;
}

// corpse_check takes precedence over the verb: 1 accepts any corpse, 2 only one that can be
// tinned, and 0 leaves the test to feeding. Coins are left out when feeding because
// metal_eater_floor_offer has already asked about them.
bool floor_object_qualifies(object *o, bool feeding, int corpse_check) {
    if (corpse_check == 1) return o->kind == kind_corpse;
    if (corpse_check == 2) return o->kind == kind_corpse && can_tin_corpse(o);
    if (feeding) return o->object_class != coin_class && is_edible(o);
    return o->object_class == food_class;
}

// The corpse's decay as the food sense judges it: no random divisor.
int sensed_decay(object *corpse) {
    int64_t age = world_clock - corpse_age_on_ice(corpse);
    int64_t decay = age / 10;
    if (corpse->cursed) decay += 2;
    if (corpse->blessed) decay -= 2;
    return static_cast<int>(decay);
}

const char *taste_message_word(const object *o) {
    bool tripping = hero_hallucinating();
    if (o->cursed) return tripping ? "grody!" : "terrible!";
    if (o->kind == kind_cram_ration || o->kind == kind_k_ration || o->kind == kind_c_ration) return "bland.";
    return tripping ? "gnarly!" : "delicious!";
}

void taste_message(object *o) { show_message("This %s is %s", name_as_single(o, object_short_name), taste_message_word(o)); }

// Rotten unless a fortune cookie: cursed, or past its age and rotten bits
// set or 1 in 7.
bool food_is_rotten(object *o) {
    // A cookie is exempt even when cursed. For the rest the age limit is inclusive: at age 40 an
    // uncursed food may be rotten, while a blessed one is still good until it passes 50. The die
    // is rolled only when the rotten bits are clear.
    if (o->kind == kind_fortune_cookie) return false;
    if (o->cursed) return true;
    int64_t age = world_clock - o->age;
    if (age <= (o->blessed ? 50 : 30)) return false;
    return o->erosion != 0 || rand_below(7) == 0;
}

// Conduct and the special effects of a non-food object eaten in one turn.
void eat_nonfood_object(object *o) {
    meal_state.turns_needed = 1;
    meal_state.piece = o;
    meal_state.turns_used = 0;
    meal_state.can_choke = hero.hunger_state == hunger_satiated;
    meal_state.eating = true;
    if (o->object_class == coin_class) {
        // One point of nutrition per hundred coins, so 5000 coins give 50 and fewer than 100 give
        // none. The cap meets the formula exactly, since 200000 / 100 is 2000.
        meal_state.bite_rate = o->quantity > 200000 ? 2000 : static_cast<int32_t>(o->quantity / 100);
    } else if (o->kind == kind_heavy_iron_ball || o->kind == kind_iron_chain) {
        // Ball and chain are valued by the weight of this very object instead of the nutrition
        // figure of their kind.
        meal_state.bite_rate = object_weight(o);
    } else {
        meal_state.bite_rate = object_kinds[o->kind].nutrition;
    }
    int material = kind_material(o->kind);
    if (material == mat_wax) ++hero.conduct[conduct_non_vegan];
    if (material == mat_leather || material == mat_bone || material == mat_dragonhide) {
        ++hero.conduct[conduct_non_vegan];
        note_meat_eaten();
    }
    ++hero.conduct[conduct_food];
    // The result is ignored: even if the hero passes out, the object is still eaten in this same
    // call.
    if (o->cursed) (void)rotten_food(o);
    if (o->object_class == weapon_class && is_poisoned(o)) {
        if (!hero_resists_poison_now()) hero_hit_flash();
        show_message("Ecch - that must have been poisonous!");
        if (hero_resists_poison_now()) {
            msg_you("seem unaffected by the poison.");
        } else {
            lose_strength(roll_die(4));
            take_damage(roll_die(15), object_short_name(o), 0);
        }
    } else if (!o->cursed) {
        show_message("This %s is delicious!",
                     o->object_class == coin_class ? food_word(o) : name_as_single(o, object_short_name));
    }
    eat_nonfood();
}

// Conduct of a food other than a corpse by its kind's material.
void food_conduct(const object *o) {
    if (kind_material(o->kind) == mat_flesh) {
        // An egg breaks the vegan conduct but not the vegetarian one, so note_meat_eaten, with its
        // penalty for monks, is skipped for it.
        ++hero.conduct[conduct_non_vegan];
        if (o->kind != kind_egg) note_meat_eaten();
    } else if (o->kind == kind_pancake || o->kind == kind_fortune_cookie || o->kind == kind_cream_pie ||
               o->kind == kind_candy_bar || o->kind == kind_lump_of_royal_jelly) {
        ++hero.conduct[conduct_non_vegan];
    }
}

// A new meal of the food: conduct, rot, the corpse's setting up, the length
// and the nutrition per bite; started unless prepared only.
void begin_new_meal(object *o) {
    ++hero.conduct[conduct_food];
    meal_state.piece = o = touch_food(o);
    meal_state.turns_used = 0;
    bool start_now = true;
    if (o->kind == kind_corpse) {
        // A result of 2 means there is no meal to hold, and 1 means the meal is prepared but not
        // begun. The object is read back from meal_state.piece afterwards because eat_corpse may
        // have changed or cleared it.
        int result = eat_corpse(o);
        if (result == 2) {
            meal_state.piece = nullptr;
            return;
        }
        if (result == 1) start_now = false;
        o = meal_state.piece;
        if (!o) return;
    } else {
        food_conduct(o);
        meal_state.turns_needed = object_kinds[o->kind].delay;
        if (food_is_rotten(o)) {
            if (rotten_food(o)) {
                // The hero has passed out, so the meal stays prepared in meal_state and a later
                // command on the same object resumes it. The mark also makes the food count as
                // rotten for certain once it is past its age limit.
                o->erosion = 1;
                start_now = false;
            }
            // Rot costs half the nutrition whether or not the hero passes out. This must precede
            // the scaling below so that the meal gets shorter too.
            consume_eaten(o, 1);
        } else {
            food_pre_effects(o);
        }
    }
    int32_t base = full_nutrition(o);
    // The length shrinks with what is left. A food of 800 nutrition and 4 turns that rot has cut
    // to 400 takes 4 * 400 / 800 = 2 turns. A base of zero, as for a corpse without a valid kind,
    // gives no turns and avoids the division.
    meal_state.turns_needed = base == 0 ? 0 : static_cast<int32_t>(rounddiv(static_cast<long>(meal_state.turns_needed) * o->eaten, base));
    // The sign of bite_rate selects the method in take_bite. Negative means that many points per
    // bite: 800 points over 5 turns gives -160. Positive means single points on some turns, used
    // when there are fewer points than turns: 3 points over 5 turns gives 5 % 3 = 2. Zero feeds
    // nothing.
    if (meal_state.turns_needed == 0 || o->eaten == 0) meal_state.bite_rate = 0;
    else if (o->eaten >= meal_state.turns_needed) meal_state.bite_rate = -(o->eaten / meal_state.turns_needed);
    else meal_state.bite_rate = meal_state.turns_needed % o->eaten;
    // Fixed once, at the start, so a hero who only becomes satiated during this meal does not
    // choke on it.
    meal_state.can_choke = hero.hunger_state == hunger_satiated;
    if (start_now) start_eating(o);
}

}  // namespace

void reset_meal_state() {
    meal_state = meal_record{};
    meal_text[0] = '\0';
    tin_state = tin_record{};
    if (mimic_message) {
        // wake_message would be left pointing at freed memory if it still named this buffer.
        if (wake_message == mimic_message) wake_message = nullptr;
        delete[] mimic_message;
        mimic_message = nullptr;
    }
}

bool caveman_or_orc_race() {
    return hero_role_is(role_caveman) || hero_race.monster_kind == race_table[race_orc].monster_kind;
}

// Puddings are the one class that is vegetarian but not vegan.
bool kind_is_vegan(const monster_kind *k) { return !kind_is_fleshy(k) && k->mclass != mclass_pudding; }

bool kind_is_vegetarian(const monster_kind *k) { return !kind_is_fleshy(k); }

// Counts only the vegetarian conduct. Callers in this file raise the vegan count themselves,
// because some foods break that one alone.
void note_meat_eaten() {
    ++hero.conduct[conduct_non_vegetarian];
    if (hero_role_is(role_monk)) {
        msg_you_feel("guilty.");
        change_alignment_record(-1);
    }
}

bool hero_resists_poison_now() { return property_words_set(prop_poison_resistance) || (form()->resistances & mres::poison); }
bool hero_resists_acid_now() {
    return hero.properties[prop_acid_resistance].extrinsic || (form()->resistances & mres::acid);
}
bool hero_resists_stoning_now() {
    return hero.properties[prop_stoning_resistance].extrinsic || (form()->resistances & mres::stoning);
}
// Reads the intrinsic word, where the acid and stoning tests read the extrinsic one. Fungus and
// ghoul forms resist by nature, and a wielded artifact can also protect against disease.
bool hero_resists_sickness_now() {
    return hero.properties[prop_sickness_resistance].intrinsic || form()->mclass == mclass_fungus ||
           hero_form_is(mk_ghoul) || (worn_weapon && worn_weapon->artifact && artifact_resists_type(damage_disease, worn_weapon));
}
bool hero_unchanging() { return property_words_set(prop_unchanging); }
bool kind_is_fiery(int kind) {
    return kind == mk_fire_vortex || kind == mk_flaming_sphere || kind == mk_fire_elemental || kind == mk_salamander;
}

// Nutrition of one untouched item. A corpse takes it from its monster kind, and an invalid kind
// gives 0, so callers must not divide by the result unchecked.
int32_t full_nutrition(const object *o) {
    if (o->kind == kind_corpse) return valid_kind_number(o->corpse_kind) ? kind_of(o->corpse_kind)->nutrition : 0;
    return object_kinds[o->kind].nutrition;
}

// Depends on the hero's present form, so the answer for one object can change after a polymorph.
// Unique objects are refused first, whatever the form. A rust monster takes only iron among
// metals, and a gelatinous cube takes organic things unless they hold something.
bool is_edible(object *o) {
    if (kind_has(o->kind, kf_unique)) return false;
    if (is_metal(o) && form_eats_metal() && (!hero_form_is(mk_rust_monster) || kind_material(o->kind) == mat_iron))
        return true;
    if (is_organic(o) && !o->contents && hero_form_is(mk_gelatinous_cube)) return true;
    return o->object_class == food_class;
}

bool is_edible_now(object *o) { return is_edible(o); }

// The way to dispose of the object depends on where it is: one item from the pack, the whole loose
// object, or one item from a floor pile.
void use_up_eaten_object(object *o) {
    if (carried(o)) use_up_one(o);
    else if (o->location == loc_free) dealloc_obj(o);
    else use_up_floor_object(o, 1);
}

// Offers the floor first and the pack second. "n" moves on to the next object and "q" ends the
// whole choice with null. The result may be on the floor, carried or loose, so callers that give
// up must pass it to give_back_unused. The wording of verb matters: only exactly "eat" turns on
// the feeding rules.
object *choose_food(const char *verb, int corpse_check) {
    bool feeding = std::strcmp(verb, "eat") == 0;
    if (!floor_food_out_of_reach(feeding)) {
        if (feeding && form_eats_metal()) {
            object *offer = metal_eater_floor_offer();
            if (offer != keep_looking) return offer;
        }
        for (object *o = object_piles[hero.x][hero.y]; o; o = o->nexthere) {
            if (!floor_object_qualifies(o, feeding, corpse_check)) continue;
            char query[512];
            std::snprintf(query, sizeof query, "There %s %s here; %s %s?", verb_for_object(o, "are"),
                          object_full_name(o), verb, o->quantity == 1 ? "it" : "one");
            int c = ask_choice(query, "ynq", 'n');
            if (c == 'y') return o;
            if (c == 'q') return nullptr;
        }
    }
    static const char feeding_classes[] = {coin_class, weapon_class, armor_class, potion_class, scroll_class,
                                           wand_class, ring_class, amulet_class, food_class, tool_class,
                                           gem_class, rock_class, ball_class, chain_class, spellbook_class, 0};
    static const char food_only[] = {food_class, 0};
    // When feeding, the class list is wide and does not promise that the object is edible;
    // eat_command tests that afterwards.
    object *o = choose_inventory_object(feeding ? feeding_classes : food_only, verb);
    if (o == &blank_object) return nullptr;
    if (o && corpse_check && (o->kind != kind_corpse || (corpse_check == 2 && !can_tin_corpse(o)))) {
        give_back_unused(o);
        msg_you_cant("%s that!", verb);
        return nullptr;
    }
    return o;
}

// Isolates one item and marks it as begun. The returned pointer replaces the argument, since
// splitting or putting it back into the pack can yield another object.
object *touch_food(object *o) {
    if (o->quantity > 1) {
        // From the pack the single item is split off and becomes the new object. On the floor the
        // others are split away instead, so o itself stays as the single item.
        if (carried(o)) o = splitobj(o, 1);
        else splitobj(o, o->quantity - 1);
    }
    // Zero means untouched, so the shop charge and the filling up happen once per item. A food
    // taken up again keeps what it had left.
    if (o->eaten == 0) {
        bool for_sale = o->location == loc_floor && on_shop_floor_for_sale(o->x, o->y) && !o->no_charge;
        if (o->unpaid || for_sale) {
            msg_quoted_speech("You bit it, you bought it!");
            shop_bill_copy(o);
        }
        o->eaten = full_nutrition(o);
    }
    if (carried(o)) {
        remove_from_inventory(o);
        // With 52 items the pack has no room for the begun item as a separate entry, so it is
        // dropped and the meal goes on from the floor; meal_step accepts an object on the hero's
        // square.
        if (inventory_count() >= 52) {
            reset_sell_answer(2);
            place_dropped_object(o);
            reset_sell_answer(0);
        } else {
            // One more byte of attached data, for the addition only, keeps
            // the started item from merging with a like stack.
            ++o->data_length;
            o = addinv(o);
            --o->data_length;
        }
    }
    return o;
}

// Serves both new and resumed meals, and clears any pending reset so that an earlier interruption
// does not stop the first bite. That bite is taken here, so a one-turn food is finished without
// ever becoming an occupation.
void start_eating(object *o) {
    meal_state.full_warned = meal_state.reset_pending = false;
    meal_state.eating = true;
    if (o->kind == kind_corpse) {
        corpse_pre_effects(o->corpse_kind);
        // The effects of a corpse may end the meal or take the object away before anything is
        // swallowed.
        if (!meal_state.piece || !meal_state.eating) return;
    }
    if (take_bite()) return;
    if (++meal_state.turns_used >= meal_state.turns_needed) {
        finish_meal(meal_state.turns_needed > 1);
        return;
    }
    if (!meal_state.piece) return;
    std::snprintf(meal_text, sizeof meal_text, "eating %s", meal_name(meal_state.piece, true));
    start_occupation(meal_step, meal_text, false);
}

// Returns 1 to go on and 0 to stop. The count rises before the bite, so a 5-turn food takes its
// bites at counts 0 (in start_eating), 2, 3, 4 and 5, and the call that reaches 6 finishes it.
int meal_step() {
    object *p = meal_state.piece;
    // The food may have been moved or destroyed between turns. It must still be carried or lie on
    // the hero's own square.
    if (!p || (!carried(p) && !object_is_at(p, hero.x, hero.y))) {
        abandon_meal();
        return 0;
    }
    if (!meal_state.eating) return 0;
    if (++meal_state.turns_used <= meal_state.turns_needed) return take_bite() ? 0 : 1;
    finish_meal(true);
    return 0;
}

// Returns 1 only after choking, which tells the callers to stop at once. A reset asked for by
// reset_meal takes effect here, before any nutrition is gained.
int take_bite() {
    if (meal_state.can_choke && hero.nutrition >= 2000) {
        choke_on_food(meal_state.piece);
        return 1;
    }
    if (meal_state.reset_pending) {
        abandon_meal();
        return 0;
    }
    object *p = meal_state.piece;
    // Set only while nutrition is being added. finish_meal and abandon_meal bring the hunger state
    // up to date afterwards.
    keep_hunger_state = true;
    if (meal_state.bite_rate < 0) {
        add_nutrition(-meal_state.bite_rate);
        // add_nutrition may have lost the object, so it is compared again before being charged.
        // With a rate of -160, 160 points go to the hero and the same 160 leave the food.
        if (meal_state.piece == p && p) consume_eaten(p, meal_state.bite_rate);
    } else if (meal_state.bite_rate > 0 && meal_state.turns_used % meal_state.bite_rate) {
        add_nutrition(1);
        if (meal_state.piece == p && p) consume_eaten(p, -1);
    }
    keep_hunger_state = false;
    if (meal_state.piece) meal_state.piece->weight = static_cast<uint32_t>(object_weight(meal_state.piece));
    return 0;
}

// The sign of amount changes its meaning: positive halves the rest that many times, so 1 turns 800
// into 400, while negative subtracts that many points, stopping at zero.
void consume_eaten(object *o, int amount) {
    if (amount > 0) {
        o->eaten >>= amount;
    } else if (-static_cast<int64_t>(amount) >= o->eaten) {
        o->eaten = 0;
    } else {
        o->eaten += amount;
    }
    if (o->eaten == 0) {
        // Nothing is left, so the meal is cut short at the current count and the next step
        // finishes it. `eaten` then goes back to 1, because 0 would mean untouched and touch_food
        // would fill the food up again.
        if (o == meal_state.piece) meal_state.turns_needed = meal_state.turns_used;
        o->eaten = 1;
    }
}

// The occupation is cleared before the effects run. A waiting wake_message takes the place of the
// usual closing line and is dropped even when nothing is to be shown.
void finish_meal(bool message) {
    object *p = meal_state.piece;
    if (p) p->in_use = true;
    current_occupation = nullptr;
    update_hunger_state(false);
    if (wake_message) {
        if (message) show_message("%s", wake_message);
        wake_message = nullptr;
    } else if (message && p) {
        msg_you("finish eating %s.", meal_name(p, true));
    }
    if (p) {
        if (p->kind == kind_corpse) corpse_post_effects(p->corpse_kind);
        else food_post_effects(p);
    }
    // The effects may have taken the object away (forget_eaten_object).
    if (meal_state.piece) use_up_eaten_object(meal_state.piece);
    meal_state.piece = nullptr;
    meal_state.full_warned = meal_state.eating = meal_state.reset_pending = false;
}

// Passing the food through touch_food again puts a carried piece back into the pack as a begun
// item. meal_state.piece is kept on purpose, since eat_command recognises a resumed meal by it.
void abandon_meal() {
    if (meal_state.piece) {
        meal_state.piece = touch_food(meal_state.piece);
        meal_state.piece->weight = static_cast<uint32_t>(object_weight(meal_state.piece));
    }
    meal_state.full_warned = meal_state.eating = meal_state.reset_pending = false;
    halt_occupation();
    update_hunger_state(false);
}

void reset_meal() {
    // Only leaves a mark; take_bite does the actual abandoning. Nothing is marked when no meal is
    // under way.
    if (meal_state.eating && !meal_state.reset_pending) meal_state.reset_pending = true;
}

// The interrupted meal keeps its object; the next bite lets it go.
void note_meal_interrupted() { reset_meal(); }

// Covers an interruption that comes after the last bite but before the finishing step, such as a
// count of 5 in a 5-turn meal. Running that step now keeps the after-effects from being lost with
// the meal.
int finish_meal_on_interrupt(int clear) {
    if (current_occupation == meal_step && meal_state.turns_used >= meal_state.turns_needed) {
        if (clear) current_occupation = nullptr;
        meal_step();
        return 1;
    }
    return 0;
}

// Has to run before the record is freed, as it also drops the object's timers. The same pointer
// comes back so that the call can be nested.
object *forget_eaten_object(object *o) {
    if (o == meal_state.piece) meal_state.piece = nullptr;
    // A tin freed while it is opened ends the opening at its next step.
    if (o == tin_state.tin) tin_state.tin = nullptr;
    if (o->timer_count) drop_object_timers(o);
    return o;
}

void replace_eaten_object(object *old_object, object *new_object) {
    if (meal_state.piece == old_object) meal_state.piece = new_object;
    if (tin_state.tin == old_object) tin_state.tin = new_object;
}

// Scales a value by the share of nutrition left, rounding down but never below 1. A value of 50
// with 200 of 800 points left gives 12. The product is taken in 64 bits so that it cannot
// overflow.
int32_t partly_eaten_value(int32_t value, const object *o) {
    int32_t base = full_nutrition(o);
    int32_t left = o->eaten;
    if (left > base) {
        impossible("partly eaten food (%ld) more nutritious than untouched food (%ld)", static_cast<long>(left),
                   static_cast<long>(base));
        left = base;
    }
    if (base) {
        int64_t scaled = static_cast<int64_t>(value) * left / base;
        if (scaled > 0) return static_cast<int32_t>(scaled);
    }
    return 1;
}

// A unique monster's corpse is named after its owner, and "the " is left out if the owner has a
// proper name. Everything else is named as a single item, even when it lies in a stack.
const char *meal_name(object *o, bool with_article) {
    if (o->kind == kind_corpse && valid_kind_number(o->corpse_kind) && kind_is_unique(kind_of(o->corpse_kind))) {
        const monster_kind *k = kind_of(o->corpse_kind);
        char *text = next_name_buffer();
        bool personal = kind_has2(k, mf2::proper_name);
        std::snprintf(text, name_buffer_size, "%s%s corpse", with_article && !personal ? "the " : "",
                      make_possessive(k->name));
        return text;
    }
    const char *name = name_as_single(o, object_short_name);
    return with_article ? with_article_the(name) : name;
}

const char *food_word(const object *o) {
    if (o->object_class == food_class) return "food";
    int material = kind_material(o->kind);
    // Not a pure lookup: naming a glass gem whose look has been seen also records its kind as
    // discovered.
    if (o->object_class == gem_class && material == mat_glass && o->appearance_seen) record_discovery(o->kind, true, true);
    return material_food_words[material];
}

meal_view current_meal_view() {
    return meal_view{meal_state.piece, meal_state.turns_needed, meal_state.eating, meal_state.can_choke,
                     meal_state.full_warned};
}
bool meal_step_running() { return current_occupation == meal_step; }
// tin_state.tin can outlast an interrupted opening, so it is reported only while the opening is
// the current occupation.
object *tin_being_opened() { return current_occupation == open_tin_step ? tin_state.tin : nullptr; }
void note_meal_full_warning() { meal_state.full_warned = true; }

// Returns 1 only if the hero passes out. The rolls run in sequence, so for a sighted hero
// confusion comes 4 times in 16, blindness 3, fainting 3 and nothing 6. A blind hero skips the
// second effect and faints 4 times in 16.
int rotten_food(object *o) {
    show_message("Blecch!  Rotten %s!", food_word(o));
    if (!rand_below(4)) {
        if (hero_hallucinating()) msg_you_feel("rather trippy.");
        else msg_you_feel("rather %s.", hero_body_part(body_light_headed));
        set_confusion(timeout_incremented(hero.properties[prop_confused].intrinsic, roll_dice(2, 4)), false);
        return 0;
    }
    if (!rand_below(4) && !hero_blind()) {
        show_message("Everything suddenly goes dark.");
        set_blindness(roll_dice(2, 10), false);
        if (!hero_blind()) msg_your("vision quickly clears.");
        return 0;
    }
    if (!rand_below(3)) {
        const char *what = "goes", *where = "dark";
        if (hero_blind()) {
            bool floating = property_words_set(prop_levitation) || form()->mclass == mclass_eye;
            if (floating || on_air_level() || on_water_level()) {
                what = "you lose control of";
                where = "yourself";
            } else {
                what = "you slap against the";
                where = hero.steed ? "saddle" : surface_word(hero.x, hero.y);
            }
        }
        msg_the("world spins and %s %s.", what, where);
        // Hearing is off while the hero is helpless for 1 to 10 turns. The action set below turns
        // it back on, so the two must stay paired.
        gflags.sound = false;
        set_multi_count(-roll_die(10));
        wake_message = "You are conscious again.";
        after_helpless_action = [] { restore_hearing(); };
        return 1;
    }
    return 0;
}

// Runs before the first bite and before begin_new_meal scales the length, so the nausea rolls use
// the full delay of the kind. Food found rotten never gets here.
void food_pre_effects(object *o) {
    bool tripping = hero_hallucinating();
    switch (o->kind) {
        case kind_tripe_ration:
            if (kind_has1(form(), mf1::carnivore) && !kind_has1(form(), mf1::herbivore)) {
                show_message("That tripe ration was surprisingly good!");
            } else if (hero_is_orcish()) {
                show_message(tripping ? "Tastes great! Less filling!" : "Mmm, tripe... not bad!");
            } else {
                show_message("Yak - dog food!");
                add_experience(1, 0);
                maybe_gain_level();
                // Half the time, unless a caveman or orc by race. A delay of 2 gives 14 or 15
                // turns; the fallback of 1 keeps rand_below from being given zero.
                if (rand_below(2) && !caveman_or_orc_race())
                    set_nausea(rand_below(meal_state.turns_needed > 0 ? meal_state.turns_needed : 1) + 14, false);
            }
            break;
        case kind_clove_of_garlic:
            if (kind_has2(form(), mf2::undead)) {
                set_nausea(rand_below(meal_state.turns_needed > 0 ? meal_state.turns_needed : 1) + 5, false);
                break;
            }
            taste_message(o);
            break;
        case kind_food_ration:
            if (hero.nutrition <= 200) show_message(tripping ? "Oh wow, like, superior, man!" : "That food really hit the spot!");
            else if (hero.nutrition <= 700) show_message("That satiated your %s!", hero_body_part(body_stomach));
            break;
        case kind_slime_mold:
            // The enchantment field of a slime mold holds the number of its fruit, and only the
            // hero's current fruit earns the special praise.
            if (!o->cursed && o->enchantment == current_fruit) {
                show_message("My, that was a %s %s!", tripping ? "primo" : "yummy", name_as_single(o, object_short_name));
                break;
            }
            taste_message(o);
            break;
        case kind_egg:
            if (world_clock - o->age > 400) {
                show_message("Ugh.  Rotten egg.");
                set_nausea(timeout_incremented(hero.properties[prop_vomiting].intrinsic, roll_dice(10, 4)), true);
                break;
            }
            taste_message(o);
            break;
        default:
            taste_message(o);
            break;
    }
}

void food_post_effects(object *o) {
    switch (o->kind) {
        case kind_egg:
            if (is_petrifying_kind(o->corpse_kind)) {
                if (hero_resists_stoning_now()) break;
                if (turns_to_stone_golem(form()) && take_monster_form(mk_stone_golem)) break;
                // A countdown already running is left alone, so a second egg cannot extend it back
                // to 5.
                if (!(hero.properties[prop_stoned].intrinsic & timeout_mask)) set_property_timeout(prop_stoned, 5);
                killer_format = 0;
                std::snprintf(pending_killer_text, sizeof pending_killer_text, "%s egg", kind_of(o->corpse_kind)->name);
            }
            break;
        case kind_eucalyptus_leaf:
            if (o->cursed) break;
            if (hero.properties[prop_sick].intrinsic) set_sickness(0, nullptr, true, sick_food_poisoning | sick_illness);
            if (hero.properties[prop_vomiting].intrinsic) set_nausea(0, true);
            break;
        case kind_carrot:
            // Cuts blindness down to the part counted in creamed_turns, which a carrot does not
            // cure.
            set_blindness(hero.creamed_turns, true);
            break;
        case kind_sprig_of_wolfsbane:
            if (hero.lycanthropy_kind >= 0 || kind_has2(form(), mf2::were)) cure_hero_lycanthropy(true);
            break;
        case kind_lump_of_royal_jelly: {
            gain_strength(o, 1);
            int change = roll_die(20) * (o->cursed ? -1 : 1);
            // The references pick the hit points of the present form, so the change below falls on
            // whichever body is in use.
            int32_t &hp = hero_polymorphed() ? hero.polyform_hp : hero.hp;
            int32_t &hp_max = hero_polymorphed() ? hero.polyform_hp_max : hero.hp_max;
            hp += change;
            if (hp > hp_max) {
                // Going over the maximum raises it by one 1 time in 17. With 50 of 52 and a roll
                // of 10 the total of 60 is cut to 52, or to 53 on that chance.
                if (!rand_below(17)) ++hp_max;
                hp = hp_max;
            }
            gflags.status_redraw = true;
            if (hp < 1) {
                if (!hero_polymorphed()) {
                    std::snprintf(killer_text, sizeof killer_text, "%s", "rotten lump of royal jelly");
                    killer_format = 0;
                    end_game(cause_poisoned);
                } else {
                    revert_to_own_form();
                }
            }
            if (!o->cursed) heal_hero_legs();
            break;
        }
        case kind_fortune_cookie:
            show_rumor(blessing_sign(o), 1);
            if (!hero_blind()) ++hero.conduct[conduct_literacy];
            break;
        default:
            break;
    }
}

// Returns 0 if nothing is worth a warning, 1 if the player declines and 2 if the player eats
// anyway. The first matching case wins, so the order is one of urgency and only one question is
// asked.
int edibility_prompts(object *o) {
    bool corpse = o->kind == kind_corpse;
    bool has_kind = (corpse || o->kind == kind_egg || o->kind == kind_tin) && valid_kind_number(o->corpse_kind);
    const monster_kind *k = has_kind ? kind_of(o->corpse_kind) : nullptr;
    int mk = has_kind ? o->corpse_kind : -1;
    bool dangerous = false;
    if (has_kind) {
        if (is_petrifying_kind(mk))
            dangerous = !hero_resists_stoning_now() && !turns_to_stone_golem(form());
        else if (mk == mk_green_slime)
            dangerous = !hero_unchanging() && !kind_is_fiery(monsndx(form())) && !hero_form_is(mk_green_slime);
    }
    // Lizards and lichens do not decay, so their decay stays at 0 and raises no warning of rot.
    bool decays = corpse && mk != mk_lizard && mk != mk_lichen;
    int decay = decays ? sensed_decay(o) : 0;
    bool acid_blob = mk == mk_acid_blob;
    int material = kind_material(o->kind);
    bool animal_material = material == mat_leather || material == mat_bone || material == mat_dragonhide;

    char smell[320];
    std::snprintf(smell, sizeof smell, "%s", the_name_with_verb(o, "smell"));
    const char *pronoun = o->quantity == 1 ? "it" : "they";
    char eat_anyway[32];
    std::snprintf(eat_anyway, sizeof eat_anyway, "Eat %s anyway?", o->quantity == 1 ? "it" : "one");

    char query[512];
    query[0] = '\0';
    bool sick_resistant = hero_resists_sickness_now();
    // An acid blob is excused from taint but not from rot: at age 60 its decay of 6 leads to the
    // milder question further down.
    if (corpse && !acid_blob && decay >= 6 && !sick_resistant) {
        std::snprintf(query, sizeof query, "%s like %s could be tainted! %s", smell, pronoun, eat_anyway);
    } else if (dangerous) {
        std::snprintf(query, sizeof query, "%s like %s could be something very dangerous! %s", smell, pronoun, eat_anyway);
    } else if (o->erosion || (decays && decay > 3)) {
        std::snprintf(query, sizeof query, "%s like %s could be rotten! %s", smell, pronoun, eat_anyway);
    } else if (corpse && k && kind_has1(k, mf1::poisonous) && !hero_resists_poison_now()) {
        std::snprintf(query, sizeof query, "%s like %s might be poisonous! %s", smell, pronoun, eat_anyway);
    } else if (corpse && k && !kind_is_vegetarian(k) && !hero.conduct[conduct_non_vegetarian] && hero_role_is(role_monk)) {
        std::snprintf(query, sizeof query, "%s unhealthy. %s", smell, eat_anyway);
    } else if (corpse && k && kind_has1(k, mf1::acidic) && !hero_resists_acid_now()) {
        std::snprintf(query, sizeof query, "%s rather acidic. %s", smell, eat_anyway);
    } else if (hero_form_is(mk_rust_monster) && is_metal(o) && o->erodeproof) {
        // Conduct warnings appear only while the count is still zero. Vegan comes before
        // vegetarian, so meat is called foul while both are intact and merely unfamiliar once the
        // vegan conduct is already broken.
        std::snprintf(query, sizeof query, "%s disgusting to you right now. %s", smell, eat_anyway);
    } else if (!hero.conduct[conduct_non_vegan] &&
               (animal_material || material == mat_wax || (corpse && k && !kind_is_vegan(k)))) {
        std::snprintf(query, sizeof query, "%s foul and unfamiliar to you. %s", smell, eat_anyway);
    } else if (!hero.conduct[conduct_non_vegetarian] && (animal_material || (corpse && k && !kind_is_vegetarian(k)))) {
        std::snprintf(query, sizeof query, "%s unfamiliar to you. %s", smell, eat_anyway);
    } else if (corpse && !acid_blob && decay >= 6 && sick_resistant) {
        std::snprintf(query, sizeof query, "%s like %s could be tainted! %s", smell, pronoun, eat_anyway);
    } else {
        return 0;
    }
    return ask_choice(query, "yn", 'n') == 'y' ? 2 : 1;
}

// Returns 1 if the command used the hero's turn and 0 if it was refused or cancelled. Refusals
// after the choice hand a loose object back through give_back_unused.
int eat_command() {
    if (hero.properties[prop_strangled].intrinsic) {
        show_message("If you can't breathe air, how can you consume solids?");
        return 0;
    }
    object *o = choose_food("eat", 0);
    if (!o) return 0;
    if (refuse_if_overloaded(nullptr)) {
        give_back_unused(o);
        return 0;
    }
    if (hero.state_bits & state_senses_harmful_food) {
        int answer = edibility_prompts(o);
        if (answer) {
            // One warning uses up the sense, whichever way the player answers. An object that
            // raises no question leaves it in place.
            msg_your("%s stops tingling and your sense of smell returns to normal.", hero_body_part(body_nose));
            hero.state_bits &= static_cast<uint8_t>(~state_senses_harmful_food);
            if (answer == 1) {
                give_back_unused(o);
                return 0;
            }
        }
    }
    if (!is_edible(o)) {
        give_back_unused(o);
        msg_you("cannot eat that!");
        return 0;
    }
    constexpr uint32_t worn_slots = worn_bit_armor | worn_bit_cloak | worn_bit_helmet | worn_bit_shield |
                                    worn_bit_gloves | worn_bit_boots | worn_bit_shirt | worn_bit_amulet |
                                    worn_bit_eyewear | worn_bit_saddle;
    if (o->worn_mask & worn_slots) {
        msg_you_cant("eat %s you're wearing.", "something");
        return 0;
    }
    // The bite strips the protection and spends the turn, but the object survives. Just one item
    // of a stack is split off and spat out, so the rest stay protected.
    if (is_metal(o) && hero_form_is(mk_rust_monster) && o->erodeproof) {
        o->proofing_known = true;
        if (o->quantity > 1) {
            if (carried(o)) o = splitobj(o, 1);
            else splitobj(o, o->quantity - 1);
        }
        show_message("Ulch - That %s was rustproofed!", object_short_name(o));
        o->erodeproof = false;
        set_stun(timeout_incremented(hero.properties[prop_stunned].intrinsic, rand_below(10)), true);
        msg_you("spit %s out onto the %s.", with_article_the(object_short_name(o)), surface_word(hero.x, hero.y));
        if (carried(o)) drop_from_hero(o);
        else if (o->location == loc_floor) merge_with_floor_pile(o);
        return 1;
    }
    // The ring is not used up, but the turn and the effects of rotten food are still suffered. The
    // player is offered a name for it only if its look was seen and its kind is neither known nor
    // named.
    if (o->kind == kind_ring_slow_digestion) {
        show_message("This ring is indigestible!");
        (void)rotten_food(o);
        if (o->appearance_seen && !kind_has(o->kind, kf_name_known) && !object_kinds[o->kind].user_name)
            call_object_kind(o);
        return 1;
    }
    if (o->object_class != food_class) {
        eat_nonfood_object(o);
        return 1;
    }
    // Must come before begin_new_meal, which would count the conduct and roll for rot a second
    // time.
    if (o == meal_state.piece) {
        // A hero satiated at the start who has since grown hungry can no longer choke on this
        // meal.
        if (hero.hunger_state != hunger_satiated) meal_state.can_choke = false;
        meal_state.piece = touch_food(o);
        msg_you("resume your meal.");
        start_eating(meal_state.piece);
        return 1;
    }
    if (o->kind == kind_tin) {
        start_tin(o);
        return 1;
    }
    begin_new_meal(o);
    return 1;
}
