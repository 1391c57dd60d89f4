// Tins and the non-food objects a monster form can eat.
//
// A tin is opened by an occupation of one or more turns (a blessed tin, a
// tin opener or a metal-eating form open it at once, a blade in a few
// turns, bare hands in many); once open it holds spinach, nothing, or a
// monster in one of fifteen preparations, and the player decides whether to
// eat it. A non-food object is eaten in one turn; then rings and amulets may
// give their property for good, a few objects have their own remarks, and
// whatever was worn, wielded or attached leaves its slot.

#include <cstdio>

#include "core/attributes.h"
#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/turn_cycle.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/tools.h"
#include "objects/worn_items.h"

// name               nutrition
const tin_variety tin_varieties[tin_variety_count + 1] = {
    {"deep fried",      60},
    {"pickled",         40},
    {"soup made from",  20},
    {"pureed",         500},
    {"rotten",         -50},
    {"homemade",        50},
    {"stir fried",      80},
    {"candied",        100},
    {"boiled",          50},
    {"dried",           55},
    {"szechuan",        70},
    {"french fried",    40},
    {"sauteed",         95},
    {"broiled",         80},
    {"smoked",          50},
    {"",                 0},
};
static_assert(sizeof tin_varieties / sizeof tin_varieties[0] == tin_variety_count + 1);

namespace {

const monster_kind *form() { return hero_form(); }

void make_known(object *o) {
    o->known = true;
    o->appearance_seen = true;
}

// Covers goods the hero carries but has not paid for, and goods still lying on the shop's floor,
// unless they are marked as free of charge.
bool for_sale_unpaid(const object *o) {
    return o->unpaid || (o->location == loc_floor && on_shop_floor_for_sale(o->x, o->y) && !o->no_charge);
}

// For declined spinach. The tin's content stays unidentified if the hero hallucinates or the tin
// is cursed, since neither hero saw plain spinach. The shop still charges, because the tin was
// opened.
void discard_open_tin(object *tin) {
    if (!hero_hallucinating() && !tin->cursed) make_known(tin);
    if (gflags.verbose) msg_you("discard the open tin.");
    tin_shop_charge(nullptr);
}

const char *finger_word_plural() { return plural_of(hero_body_part(body_finger)); }

// "It smells like ..." names the kind: the unique one by its name, any
// other in the plural; while hallucinating a random monster.
const char *smelled_kind_name(int k) {
    // While hallucinating, the name is drawn afresh and owes nothing to the tin, and
    // smelled_kind_article leaves the article empty to match.
    if (hero_hallucinating()) return plural_of(random_monster_name());
    const monster_kind *kind = kind_of(k);
    if (kind_is_unique(kind)) return kind->name;
    return plural_of(kind->name);
}
// Only a unique kind whose name is a title takes "the"; a proper name or a plural goes without.
const char *smelled_kind_article(int k) {
    if (hero_hallucinating()) return "";
    const monster_kind *kind = kind_of(k);
    return kind_is_unique(kind) && !kind_has2(kind, mf2::proper_name) ? "the " : "";
}

void open_spinach(object *tin) {
    if (tin->cursed) {
        bool blind = hero_blind();
        // The first slot is the space before the colour word, so a blind hero reads "some decaying
        // substance" with no gap and a sighted one reads "some decaying green substance".
        show_message("It contains some decaying%s%s substance.", blind ? "" : " ", blind ? "" : shown_colour_name("green"));
    } else {
        show_message("It contains spinach.");
    }
    if (ask_choice("Eat it?", "yn", 'n') != 'y') {
        discard_open_tin(tin);
        return;
    }
    make_known(tin);
    // Charging may split the stack and put a different object in tin_state.tin, so the local
    // pointer is read again before the tin's curse and strength effects are used.
    tin_shop_charge(nullptr);
    tin = tin_state.tin;
    if (!tin->cursed) show_message("This makes you feel like %s!", hero_hallucinating() ? "Swee'pea" : "Popeye");
    add_nutrition(600);
    gain_strength(tin, 0);
    ++hero.conduct[conduct_food];
}

void open_monster_tin(object *tin) {
    // A curse makes the tin rotten, an enchantment of -1 makes it homemade, and otherwise one of
    // the fifteen preparations is picked at random.
    int k = tin->corpse_kind;
    int variety = tin->cursed ? tin_rotten : tin->enchantment == -1 ? tin_homemade : rand_below(tin_variety_count);
    // Lizard and lichen never come out rotten: a rotten result becomes homemade, and the else
    // keeps the second roll from following that change. Other homemade tins that are not blessed
    // turn rotten one time in seven.
    if (variety == tin_rotten && (k == mk_lizard || k == mk_lichen)) variety = tin_homemade;
    else if (tin->enchantment == -1 && !tin->blessed && !rand_below(7)) variety = tin_rotten;
    show_message("It smells like %s%s.", smelled_kind_article(k), smelled_kind_name(k));
    if (ask_choice("Eat it?", "yn", 'n') != 'y') {
        // Only hallucination keeps a declined tin unidentified here; a curse does not, unlike in
        // discard_open_tin.
        if (!hero_hallucinating()) make_known(tin);
        if (gflags.verbose) msg_you("discard the open tin.");
        tin_shop_charge(nullptr);
        return;
    }
    // Meal state left from earlier eating is cleared, since a tin is eaten in one go and has no
    // piece to resume.
    meal_state.piece = nullptr;
    meal_state.full_warned = meal_state.eating = meal_state.reset_pending = false;
    const monster_kind *kind = kind_of(k);
    msg_you("consume %s %s.", tin_varieties[variety].name, kind->name);
    ++hero.conduct[conduct_food];
    // The conduct counts are separate: a dish that is vegetarian but not vegan breaks only the
    // second, while meat is recorded by its own call as well.
    if (!kind_is_vegan(kind)) ++hero.conduct[conduct_non_vegan];
    if (!kind_is_vegetarian(kind)) note_meat_eaten();
    make_known(tin);
    corpse_pre_effects(k);
    corpse_post_effects(k);
    tin_shop_charge(nullptr);
    // Rotten is the only variety with negative nutrition. It feeds nothing and sets nausea to 10
    // to 24 turns, replacing whatever count was running.
    if (tin_varieties[variety].nutrition < 0) set_nausea(rand_below(15) + 10, false);
    else add_nutrition(tin_varieties[variety].nutrition);
    // These are the rows for deep fried and french fried in tin_varieties, so reordering the table
    // would move the grease to other dishes. The turns are added to grease already on the fingers.
    if (variety == 0 || variety == 11) {
        add_timeout_value(hero.properties[prop_slippery_fingers].intrinsic, roll_die(15));
        show_message("Eating deep fried food made your %s very slippery.", finger_word_plural());
    }
}

// Grants the object's property for good by setting from_outside in the intrinsic word, then
// handles the few kinds with side effects. The before argument is the word as it was on entry to
// eat_ring_or_amulet; the cases need it because the live word already carries the new bit.
void give_ring_property(object *o, uint32_t before) {
    int p = object_kinds[o->kind].property;
    uint32_t &word = hero.properties[p].intrinsic;
    bool ring = o->object_class == ring_class;
    // A hero who already has the property from this source gets no message, as nothing is gained.
    if (!(word & from_outside))
        show_message("Magic spreads through your body as you digest the %s.", ring ? "ring" : "amulet");
    word |= from_outside;
    switch (o->kind) {
        case kind_ring_levitation:
            // Levitation is not granted for good: the word goes back to its former value, and a
            // hero on the ground gets a random number of turns in the air instead.
            word = before;
            if (!hero_levitating()) {
                begin_levitation();
                add_timeout_value(word, roll_dice(10, 20));
                record_discovery(o->kind, true, true);
            }
            break;
        case kind_ring_invisibility: {
            const hero_property &see = hero.properties[prop_see_invisible];
            bool sees_invisible = see.intrinsic || see.extrinsic || kind_has1(form(), mf1::sees_invisible);
            // The message is for a hero who has just become invisible to his own eyes. An earlier
            // intrinsic, a worn source, a blocker, sight of the invisible or blindness each rule
            // it out, and then the ring is not identified either.
            if (!before && !hero.properties[prop_invisible].extrinsic && !hero.properties[prop_invisible].blocked &&
                !sees_invisible && !hero_blind()) {
                update_square(hero.x, hero.y);
                msg_your("body takes on a %s transparency...", hero_hallucinating() ? "normal" : "strange");
                record_discovery(o->kind, true, true);
            }
            break;
        }
        case kind_ring_see_invisible: {
            // Mimics and monsters are refreshed whether or not the hero is invisible, since the
            // new sight affects how they are shown.
            update_mimic_sight_blocks();
            redisplay_monsters();
            const hero_property &inv = hero.properties[prop_invisible];
            bool invisible = (inv.intrinsic || inv.extrinsic) && !inv.blocked;
            // Only a hero who is invisible and could not see it before notices a change in
            // himself.
            if (invisible && !before && !hero.properties[prop_see_invisible].extrinsic &&
                !kind_has1(form(), mf1::sees_invisible) && !hero_blind()) {
                update_square(hero.x, hero.y);
                show_message("Suddenly you can see yourself.");
                record_discovery(o->kind, true, true);
            }
            break;
        }
        case kind_ring_protection_from_shape_changers: restore_shape_changers(); break;
        default: break;
    }
}

}  // namespace

// A worn ring is taken off first, then luck decides whether the magic works. Rings and amulets
// with effects of their own are handled in the switch; the rest go to give_ring_property.
void eat_ring_or_amulet(object *o) {
    int p = object_kinds[o->kind].property;
    // Read before the ring comes off, so give_ring_property can compare with the hero's state on
    // entry.
    uint32_t before = hero.properties[p].intrinsic;
    if (o->object_class == ring_class && (o->worn_mask & (worn_bit_left_ring | worn_bit_right_ring))) {
        ring_destroyed(o);
        // Losing the ring can leave the hero without hit points, in which case nothing more is
        // digested.
        if (current_hit_points() < 1) return;
    }
    make_known(o);
    bool ring = o->object_class == ring_class;
    // A ring works one time in three, an amulet one time in five. The object is made known either
    // way.
    if (rand_below(ring ? 3 : 5)) return;
    const char *magic = ring ? "Magic spreads through your body as you digest the ring."
                             : "Magic spreads through your body as you digest the amulet.";
    switch (o->kind) {
        case kind_ring_adornment:
        case kind_ring_gain_strength:
        case kind_ring_gain_constitution: {
            show_message("%s", magic);
            int attribute = o->kind == kind_ring_adornment ? attr_cha : o->kind == kind_ring_gain_strength ? attr_str : attr_con;
            // The ring's enchantment is the size of the change, so a negative ring lowers the
            // attribute. The kind is discovered only if the attribute really changed.
            if (change_attribute(attribute, o->enchantment, -1)) record_discovery(o->kind, true, true);
            break;
        }
        case kind_ring_increase_accuracy:
            show_message("%s", magic);
            hero.hit_bonus = static_cast<int8_t>(hero.hit_bonus + o->enchantment);
            break;
        case kind_ring_increase_damage:
            show_message("%s", magic);
            hero.damage_bonus = static_cast<int8_t>(hero.damage_bonus + o->enchantment);
            break;
        case kind_ring_protection:
            show_message("%s", magic);
            hero.properties[prop_protection].intrinsic |= from_outside;
            hero.divine_protection += o->enchantment;
            gflags.status_redraw = true;
            break;
        case kind_ring_free_action: {
            uint32_t &sleep = hero.properties[prop_sleep_resistance].intrinsic;
            if (!(sleep & from_outside)) show_message("%s", magic);
            // Tested before the bit is set on the next line; afterwards the hero would count as
            // resistant and never feel the difference.
            if (!property_words_set(prop_sleep_resistance) && !(form()->resistances & mres::sleep)) msg_you_feel("wide awake.");
            sleep |= from_outside;
            break;
        }
        case kind_amulet_of_strangulation: choke_on_food(o); break;
        case kind_amulet_of_restful_sleep: {
            uint32_t &sleepy = hero.properties[prop_sleepy].intrinsic;
            if (!(sleepy & from_outside)) show_message("%s", magic);
            // Overwrites the word, so earlier turns are replaced by 1 to 100 new ones, with
            // from_outside set beside them.
            sleepy = static_cast<uint32_t>(roll_die(100)) | from_outside;
            break;
        }
        case kind_amulet_of_change:
            show_message("%s", magic);
            record_discovery(o->kind, true, true);
            change_hero_sex();
            msg_you("are suddenly very %s!", hero_is_female_own_form() ? "feminine" : "masculine");
            gflags.status_redraw = true;
            break;
        case kind_amulet_of_unchanging:
            // Matters only to a polymorphed hero, who is returned to his own form. Nobody gains
            // lasting unchanging from it, and in other cases it is digested without remark.
            if (hero_polymorphed() && !hero_unchanging()) {
                show_message("%s", magic);
                record_discovery(o->kind, true, true);
                revert_to_own_form();
            }
            break;
        case kind_ring_sustain_ability:
        case kind_amulet_of_life_saving:
        case kind_amulet_of_reflection:
            break;
        default:
            // Kinds with no property have p at 0 and are digested without effect.
            if (p) give_ring_property(o, before);
            break;
    }
}

void eat_nonfood() {
    object *o = meal_state.piece;
    // The occupation is started and cleared again within this call, so the object is finished in a
    // single turn. The meal state is emptied before the effects run, and the local pointer carries
    // the object on.
    start_occupation(meal_step, "eating non-food", false);
    add_nutrition(meal_state.bite_rate);
    current_occupation = nullptr;
    meal_state.piece = nullptr;
    meal_state.eating = false;
    if (!o) return;
    // Coins skip the effects below. A loose pile is freed directly; otherwise the whole quantity
    // is taken from the floor.
    if (o->object_class == coin_class) {
        if (o->location == loc_free) dealloc_obj(o);
        else use_up_floor_object(o, o->quantity);
        return;
    }
    if (o->object_class == potion_class) {
        // One is added to the stack before drinking, so the potion that drinking takes still
        // leaves one for the checks and the final use-up below.
        ++o->quantity;
        drink_potion_object(o, false);
    }
    if (o->object_class == ring_class || o->object_class == amulet_class) eat_ring_or_amulet(o);
    else if (o->kind == kind_leash && o->corpse_kind != 0) detach_leash(o);
    if (o->kind == kind_trident && !o->cursed) {
        show_message(hero_hallucinating() ? "Four out of five dentists agree." : "That was pure chewing satisfaction!");
        record_exercise(attr_wis, true);
    }
    if (o->kind == kind_flint && !o->cursed) {
        show_message("Yabba-dabba delicious!");
        record_exercise(attr_con, true);
    }
    // Wielded and quivered slots are emptied only when the last of the stack goes, and before the
    // object is used up, so no slot points at a vanished object.
    if (o->quantity == 1) {
        if (o == worn_weapon) primary_weapon_gone();
        if (o == worn_quiver) quiver_gone();
        if (o == worn_alt_weapon) secondary_weapon_gone();
    }
    // Ball and chain come off together whichever was eaten. The ball is then used up like other
    // objects, while for the chain the removal is the last step.
    if (o == worn_ball) {
        remove_ball_and_chain();
        use_up_eaten_object(o);
    } else if (o == worn_chain) {
        remove_ball_and_chain();
    } else {
        use_up_eaten_object(o);
    }
}

// Picks the number of turns from what the hero has to hand. The order matters: a metal-eating form
// bites through even without limbs, and a limbless form fails even with a blessed tin.
void start_tin(object *tin) {
    int turns = 0;
    if (kind_has1(form(), mf1::eats_metal)) {
        msg_you("bite right into the metal tin...");
        turns = 1;
    } else if (kind_has1(form(), mf1::no_limbs)) {
        msg_you("cannot handle the tin properly to open it.");
        return;
    } else if (tin->blessed) {
        msg_the("tin opens like magic!");
        turns = 1;
    } else if (worn_weapon && (worn_weapon->kind == kind_dagger || worn_weapon->kind == kind_elven_dagger ||
                               worn_weapon->kind == kind_orcish_dagger || worn_weapon->kind == kind_silver_dagger ||
                               worn_weapon->kind == kind_athame || worn_weapon->kind == kind_crysknife ||
                               worn_weapon->kind == kind_axe || worn_weapon->kind == kind_pick_axe ||
                               worn_weapon->kind == kind_tin_opener)) {
        int k = worn_weapon->kind;
        // A tin opener needs one turn, an axe or pick-axe six, the daggers, athame and crysknife
        // three.
        turns = k == kind_tin_opener ? 1 : (k == kind_axe || k == kind_pick_axe) ? 6 : 3;
        show_message("Using your %s you try to open the tin.", counted_name_with_verb(worn_weapon, nullptr));
    } else {
        show_message("It is not so easy to open this tin.");
        if (hero.properties[prop_slippery_fingers].intrinsic) {
            msg_the("tin slips from your %s.", plural_of(hero_body_part(body_finger)));
            // Only one tin slips. From the pack, one is split off to be dropped; on the floor, the
            // others are split away so that this object is the single tin, which then goes back
            // through the pile merge.
            if (tin->quantity > 1) {
                if (tin->location == loc_invent) tin = splitobj(tin, 1);
                else splitobj(tin, tin->quantity - 1);
            }
            if (tin->location == loc_invent) drop_from_hero(tin);
            else if (tin->location == loc_floor) merge_with_floor_pile(tin);
            return;
        }
        // Nimble and strong heroes are quicker. With dexterity and strength adding to 20, 500 / 20
        // is 25, so the roll gives 0 to 25 and the work takes 10 to 35 turns. Adding to 6 it can
        // reach 93, more than open_tin_step allows.
        turns = rand_below(1 + 500 / (effective_attribute(attr_dex) + condensed_strength())) + 10;
    }
    tin_state = tin_record{tin, 0, turns};
    start_occupation(open_tin_step, "opening the tin", false);
}

// Called once a turn; 1 means keep going and 0 ends the occupation. It stops if the tin is no
// longer carried or within reach on the hero's square.
int open_tin_step() {
    object *tin = tin_state.tin;
    if (!tin || (tin->location != loc_invent && !object_is_at(tin, hero.x, hero.y))) return 0;
    // The old count is tested and then raised, so the 51st call gives up. A tin needing 50 turns
    // opens on the 50th call; one needing more never does in a single attempt.
    if (tin_state.turns_tried++ >= 50) {
        msg_you("give up your attempt to open the tin.");
        return 0;
    }
    if (tin_state.turns_tried < tin_state.turns_needed) return 1;
    // A trapped tin always explodes, and a cursed one does so one time in eight unless its
    // enchantment is -1.
    if (tin->trapped || (tin->cursed && tin->enchantment != -1 && !rand_below(8))) {
        booby_trap_blast("tin", 0);
        tin_shop_charge("destroyed");
    } else {
        msg_you("succeed in opening the tin.");
        // An enchantment of 1 marks spinach and is tested first, because the corpse kind matters
        // only for the other tins.
        if (tin->enchantment == 1) {
            open_spinach(tin);
        } else if (tin->corpse_kind == -1 || !valid_kind_number(tin->corpse_kind)) {
            show_message("It turns out to be empty.");
            make_known(tin);
            tin_shop_charge(nullptr);
        } else {
            open_monster_tin(tin);
        }
    }
    // Uses the pointer in tin_state, not the local one: charging may have split the stack, and
    // only the opened tin must go.
    if (tin_state.tin) use_up_eaten_object(tin_state.tin);
    tin_state.tin = nullptr;
    return 0;
}

// Charges for one tin of a shop's stack and does nothing for goods that are the hero's own. A null
// verb gives "You open it, you bought it!"; the blast passes "destroyed".
void tin_shop_charge(const char *verb) {
    object *tin = tin_state.tin;
    if (!tin || !for_sale_unpaid(tin)) return;
    msg_quoted_speech("You %s it, you bought it!", verb ? verb : "open");
    // Only the opened tin is billed. In the pack the new single becomes the tin; on the floor the
    // rest is split away and this object stays as the single. Storing it in tin_state.tin tells
    // the callers which one to use up.
    if (tin->quantity > 1) {
        if (tin->location == loc_invent) tin = splitobj(tin, 1);
        else splitobj(tin, tin->quantity - 1);
        tin_state.tin = tin;
    }
    shop_bill_copy(tin);
}
