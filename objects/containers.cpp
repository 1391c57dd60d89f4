// Containers: the loot command over the pile at the hero's feet (and a
// saddle taken off a creature next to the hero), opening a box or bag with
// its lock, trap and cat, the losses of a cursed bag, and moving objects in
// and out one at a time, by class question or by menu, with what may not go
// in, the ice box stopping time and the bag of holding's explosion.

#include <cstdio>
#include <cstring>

#include "combat/combat.h"
#include "combat/monster_combat.h"
#include "core/commands.h"
#include "core/encumbrance.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/timeouts.h"
#include "core/timers.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/monster_names.h"
#include "display/object_naming.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "dungeon/level_creation.h"
#include "dungeon/traps.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_creation.h"
#include "monsters/monster_kinds.h"
#include "monsters/shops.h"
#include "objects/floor.h"
#include "objects/grammar.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "objects/random_objects.h"
#include "storage/game_end.h"

// Runs looting from the choice of a container to the movement of single objects. loot_command
// finds a pile or a saddled creature, loot_pile asks about each container, and open_container
// deals with lock, trap, cat and curse before it offers taking out and putting in. The pickers
// hand over one object at a time to in_container or take_out_of_container, which learn the
// container from current_container; open_container must set it first and clears it before
// returning. Those two answer 1 for moved, 0 for refused and a negative number to stop the whole
// transfer.
object *current_container = nullptr;

namespace {

constexpr uint32_t worn_armour_or_accessory = 0xf007f;
constexpr char schroedinger_name[] = "Schroedinger's Cat";

bool limbless_form() { return kind_has1(hero_form(), mf1::no_limbs); }

// The seven kinds that hold objects.

bool is_cat_box(const object *o) { return o->kind == kind_large_box && o->enchantment == 1; }

// The ice box leaves the lights and the oil as they are.
bool keeps_its_age_on_ice(const object *o) {
    // Going in and coming out must both use this test. If only one did, an object would leave the
    // ice box with an elapsed time in its age in place of a clock time.
    return o->kind == kind_brass_lantern || o->kind == kind_oil_lamp || o->kind == kind_candelabrum ||
           is_candle_kind(o->kind) || o->kind == kind_potion_oil;
}

bool hero_in_kept_shop() { return hero.shops_here[0] && shopkeeper_at(hero.x, hero.y); }

bool on_floor_for_sale(const object *c) { return c->location == loc_floor && on_shop_floor_for_sale(c->x, c->y); }

// Frees an object that is on no chain together with everything inside it.
void free_with_contents(object *o) {
    // Takes the head of the chain each time, since extracting it makes the next object the head.
    // Nested containers are emptied before they are freed, so nothing is left pointing into a
    // freed one.
    while (object *inside = o->contents) {
        obj_extract_self(inside);
        free_with_contents(inside);
    }
    obfree(o, nullptr);
}

// The purse is a number apart from the inventory chain, so both must be empty.
bool nothing_to_put_in() { return !invent && !hero.gold; }

// Putting in after the question: how -2 lists every class at once, 0 asks
// as the menu style does.
bool put_in(object *c, int how) {
    // The purse is lent as an object for the length of the transfer so that gold can be picked
    // like anything else. Every path below must reach return_lent_purse.
    object *coins = lend_purse_to_inventory();
    bool used = false;
    add_class_filter(0);
    if (how == -2 || gflags.menustyle != 0) {
        used = transfer_by_menu(how, c, true) > 0;
    } else {
        int classes[class_count + 1];
        bool all_types = false, all_objects = false;
        int menu_code = 0;
        // When the prompt is answered with a request for a menu it returns false and leaves a
        // nonzero code, which is passed on as the how of transfer_by_menu. False with a code of 0
        // means nothing is put in.
        if (class_letter_prompt(classes, &all_types, &all_objects, "put in", invent, false, false, &menu_code))
            used = ask_each_object(&invent, all_types ? nullptr : classes, all_objects, in_container,
                                   not_current_container, 0, "nodot") > 0;
        else if (menu_code)
            used = transfer_by_menu(menu_code, c, true) > 0;
    }
    return_lent_purse(coins);
    return used;
}

// Taking out in the traditional style: true when the command goes on.
bool take_out_traditional(object *c, const char *question, bool *used) {
    for (;;) {
        // The menu letter is offered only while there is something to list. Looking inside with
        // ':' asks the same question again.
        int answer = ask_choice(question, c->contents ? ":ynqm" : ":ynq", 'n');
        if (answer == ':') {
            show_container_contents(c);
            continue;
        }
        // The transfer stands on the left of the || on purpose: with *used first, an earlier
        // success would skip the call.
        if (answer == 'm') {
            *used = transfer_by_menu(-2, c, false) > 0 || *used;
            return true;
        }
        // 'n' declines taking out but lets the command go on to putting in, while any answer other
        // than 'y' from here on, such as 'q', ends it.
        if (answer == 'n') return true;
        if (answer != 'y') return false;
        int classes[class_count + 1];
        bool all_types = false, all_objects = false;
        int menu_code = 0;
        add_class_filter(0);
        if (class_letter_prompt(classes, &all_types, &all_objects, "take out", c->contents, false, false, &menu_code))
            *used = ask_each_object(&c->contents, all_types ? nullptr : classes, all_objects, take_out_of_container,
                                    nullptr, 0, "nodot") > 0 || *used;
        else if (menu_code)
            *used = transfer_by_menu(menu_code, c, false) > 0 || *used;
        return true;
    }
}

// One pass of the loot command over the containers of the square; the last
// answer given ('y' once anything was looted, 0 when none was asked) and
// whether time passed.
int loot_pile(int x, int y, int *answer) {
    int used = 0;
    bool looted = false;
    for (object *o = object_piles[x][y], *following; o; o = following) {
        // The next object is fetched before the container is opened, because a bag that explodes
        // while being filled is used up and its links are gone.
        following = o->nexthere;
        if (!is_container_kind(o->kind)) continue;
        const char *name = safe_qbuf("", 25, object_full_name(o), with_article_a(kind_base_name(o->kind)),
                                     "a container");
        char question[message_line_size];
        std::snprintf(question, sizeof question, "There is %s here, loot it?", name);
        int reply = ask_choice(question, "ynq", 'q');
        // Quitting after something was looted still reports 'y', so loot_command does not take it
        // for a refusal of the whole pile.
        if (reply == 'q') {
            *answer = looted ? 'y' : 'q';
            return used;
        }
        if (reply != 'y') {
            // A refusal is remembered only until the first container is looted. With answers y, n
            // the result stays 'y', which keeps loot_command from asking for a direction.
            if (!looted) *answer = reply;
            continue;
        }
        looted = true;
        *answer = 'y';
        if (o->locked) {
            show_message("Hmmm, it seems to be locked.");
            continue;
        }
        // This bag never reaches open_container from here: it bites, becomes known and costs the
        // turn.
        if (o->kind == kind_bag_of_tricks) {
            msg_you("carefully open the bag...");
            show_message("It develops a huge set of teeth and bites you!");
            int damage = roll_die(10);
            // Halving rounds up, so a bite of 7 does 4 and a bite of 1 still does 1.
            if (has_property(prop_half_physical_damage)) damage = (damage + 1) / 2;
            take_damage(damage, "carnivorous bag", 0);
            record_discovery(kind_bag_of_tricks, true, true);
            used = 1;
            continue;
        }
        msg_you("carefully open %s...", with_article_the(object_short_name(o)));
        used |= open_container(o, false);
        // A negative count means the hero was left helpless, for example by a trap, so the
        // remaining containers are not offered.
        if (multi_turns < 0) return 1;
    }
    return used;
}

// A confused hero with no container at hand gives some gold away.
void donate_gold() {
    // The amount is rolled from 1 to the purse, with the top held at 32767. The caller has checked
    // that the purse is not empty, as a die needs at least one side.
    int32_t top = hero.gold < 32767 ? hero.gold : 32767;
    object *coins = gold_object_from_purse(roll_die(top));
    if (level_cell(hero.x, hero.y).terrain != terrain_throne) {
        drop_from_hero(coins);
        show_message("Ok, now there is loot here.");
        return;
    }
    object *chest = nullptr;
    // Two passes over the floor: a chest with enchantment 2 is preferred wherever it lies in the
    // chain, and one with 0 is used only when there is none. Other values are passed over.
    for (int wanted : {2, 0}) {
        for (object *o = fobj; o && !chest; o = o->next)
            if (o->kind == kind_chest && o->enchantment == wanted) chest = o;
        if (chest) break;
    }
    if (chest) {
        add_to_container(chest, coins);
        update_container_weights(chest);
        msg_quoted_speech("Thank you for your contribution to reduce the debt.");
        return;
    }
    // If no court monster could be made, the coins still have no owner, so they are dropped on the
    // floor.
    if (monster *m = spawn_monster(court_monster_kind(), hero.x, hero.y, 0)) {
        add_to_minv(m, coins);
        show_message("The exchequer accepts your contribution.");
    } else {
        drop_from_hero(coins);
    }
}

}  // namespace

// ---- Looting ----

int count_containers_at(int x, int y, bool count_all) {
    int n = 0;
    for (object *o = object_piles[x][y]; o; o = o->nexthere) {
        if (!is_container_kind(o->kind)) continue;
        ++n;
        // Without count_all the answer is only 0 or 1, enough for the callers here that ask
        // whether there is any container.
        if (!count_all) break;
    }
    return n;
}

bool can_loot_here(int x, int y) {
    // Each test gives its own message and the first failure ends the checks, so callers simply
    // return when this is false.
    if (!floor_within_reach()) {
        if (riding_unskilled()) msg_you("aren't skilled enough to reach from %s.", monster_your_name(hero.steed));
        else msg_you("cannot reach the %s.", surface_word(x, y));
        return false;
    }
    if (is_lava_square(x, y) || is_water_square(x, y)) {
        msg_you("cannot loot things that are deep in the %s.", is_lava_square(x, y) ? "lava" : "water");
        return false;
    }
    if (limbless_form()) {
        show_message("Without limbs, you cannot loot anything.");
        return false;
    }
    if (!has_free_hand()) {
        show_message("Without a free %s, you cannot loot anything.", hero_body_part(body_hand));
        return false;
    }
    return true;
}

bool lootable_monster_near(int x, int y) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (!on_playable_map(x + dx, y + dy)) continue;
            monster *m = monster_at(x + dx, y + dy);
            // The hero's own square is part of the 3 by 3 block, so the steed has to be left out
            // by name. Creatures the hero can't see don't count, and so their presence isn't given
            // away by a direction prompt.
            if (m && m != hero.steed && hero_sees_monster(m)) return true;
        }
    return false;
}

int remove_saddle_from(monster *m, int *passed, bool *removed) {
    // Inside an engulfer there is no saddle to ask about; the call becomes an ordinary pick-up,
    // with a positive count passed on negated.
    if (hero_engulfed() && m == hero.holder) return pick_up_objects(passed && *passed > 0 ? -*passed : 0);
    if (m == hero.steed || !(m->worn_mask & worn_bit_saddle)) return 0;
    object *saddle = mon_worn_in_slot(m, worn_bit_saddle);
    if (!saddle) return 0;
    // Set as soon as the question is asked, whatever the answer, so that the caller can say
    // "anything else".
    if (passed) *passed = 1;
    char question[message_line_size];
    std::snprintf(question, sizeof question, "Do you want to remove the saddle from %s?", monster_the_name(m));
    int answer = ask_choice(question, "ynq", 'n');
    if (answer != 'y') return 0;
    if (limbless_form()) {
        msg_you_cant("do that without limbs.");
        return 0;
    }
    if (saddle->cursed) {
        msg_you("can't. The saddle seems to be stuck to %s.", monster_the_name(m));
        // Finding out that the saddle is stuck costs time, unlike the refusals above.
        return 1;
    }
    obj_extract_self(saddle);
    // The creature's slot bits are taken from the saddle's own mask, so the mask may be cleared
    // only after this and after the property update.
    m->worn_mask &= ~saddle->worn_mask;
    mon_worn_property(m, saddle, false, true);
    saddle->worn_mask = 0;
    take_or_drop_object(saddle, "You drop %s!", object_full_name(saddle), nullptr);
    if (removed) *removed = true;
    return roll_die(3);
}

int loot_command() {
    if (refuse_if_overloaded(nullptr)) return 0;
    if (hero_form_has_no_hands()) {
        msg_you("have no hands!");
        return 0;
    }
    int x = hero.x, y = hero.y;
    int used = 0;
    int answer = 0;
    bool underfoot = true;
    // The answer from this stage steers the rest: 0 when no container was asked about, 'n' when
    // all were declined, 'y' when one was looted, 'q' to stop at once.
    if (!hero_engulfed() && count_containers_at(x, y, false)) {
        if (!can_loot_here(x, y)) return 0;
        used = loot_pile(x, y, &answer);
        if (answer == 'q' || multi_turns < 0) return used;
    } else if (!hero_engulfed() && hero_confused()) {
        // A confused hero without gold gives nothing and goes on to the direction question below
        // like anybody else.
        if (hero.gold) {
            donate_gold();
            return 1;
        }
    } else if (!hero_engulfed() && level_cell(x, y).terrain == terrain_grave) {
        msg_you("need to dig up the grave to effectively loot it...");
    }

    bool monster_near = hero_engulfed() || lootable_monster_near(x, y);
    // Neighbours are offered only when nothing was looted underfoot, so one command does not do
    // both.
    if (answer != 'y' && monster_near) {
        int tx, ty;
        if (!pick_adjacent_square("Loot in what direction?", "Invalid loot location", x, y, &tx, &ty))
            return used;
        underfoot = tx == x && ty == y && hero.dz == 0;
        if (hero.dz < 0) {
            msg_you("%s to loot on the %s.", "don't find anything", ceiling_word(tx, ty));
            return 1;
        }
        if (underfoot && !hero_engulfed() && count_containers_at(tx, ty, false)) {
            // Here the player declined the pile at first and then pointed at the own square, so
            // the pile is gone through a second time.
            if (!can_loot_here(tx, ty)) return used;
            int again = 0;
            return used | loot_pile(tx, ty, &again);
        }
        monster *m = hero_engulfed() && underfoot ? hero.holder : monster_at(tx, ty);
        int asked = 0;
        bool removed = false;
        // A removed saddle gives 1 to 3, which is cut to 1 because this command reports only
        // whether time passed.
        if (m) used |= remove_saddle_from(m, &asked, &removed) ? 1 : 0;
        if (!underfoot) {
            if (count_containers_at(tx, ty, false)) {
                if (m)
                    msg_you_cant("loot anything %sthere with %s in the way.", asked ? "else " : "",
                                 monster_the_name(m));
                else
                    msg_you("have to be at a container to loot it.");
            } else {
                msg_you("%s %sthere to loot.", "don't find anything", asked || removed ? "else " : "");
            }
        }
        return used;
    }
    // Reached with 0 when no container was asked about and no creature was near; a declined pile
    // needs no such message.
    if (answer == 0) msg_you("%s %s to loot.", "don't find anything", underfoot ? "here" : "there");
    return used;
}

// ---- Opening ----

int open_container(object *c, bool verbose) {
    if (hero_form_has_no_hands()) {
        msg_you("have no hands!");
        return 0;
    }
    if (!has_free_hand()) {
        msg_you("have no free %s.", hero_body_part(body_hand));
        return 0;
    }
    // The lock is tested before the trap, so a locked container does not go off when somebody
    // merely tries it.
    if (c->locked) {
        show_message("%s to be locked.", the_name_with_verb(c, "seem"));
        if (verbose) msg_you("must put it down to unlock.");
        return 0;
    }
    if (c->trapped) {
        if (verbose) msg_you("open %s...", with_article_the(object_short_name(c)));
        spring_container_trap(c, body_hand, false);
        // If the trap has not already left the hero helpless, one lost turn is set here. loot_pile
        // and loot_command look for the negative count to stop.
        if (multi_turns >= 0) {
            become_helpless(-1, false);
            wake_message = "";
        }
        return 1;
    }

    current_container = c;
    int used = 0;
    bool cat_box = is_cat_box(c);
    // The cat comes before any test for emptiness, because a dead one is added to the contents and
    // a living one leaves the box as it was.
    if (cat_box) {
        open_cat_box(c);
        used = 1;
    }
    if (c->cursed && (c->kind == kind_bag_of_holding || c->kind == kind_bag_of_tricks)) {
        bool carried = c->location == loc_invent;
        long owed = 0;
        for (object *o = c->contents, *following; o; o = following) {
            following = o->next;
            // Each object directly in the bag has its own chance of 1 in 13 of being lost; a
            // nested container goes or stays as a whole. The next link was saved above because a
            // lost object is freed.
            if (rand_below(13)) continue;
            obj_extract_self(o);
            owed += lose_from_cursed_bag(carried, o);
            used = 1;
        }
        if (owed) msg_you("owe %ld %s for lost merchandise.", owed, currency_word(owed));
        update_container_weights(c);
    }

    // Composed only now, so that it reflects what the cat and the curse have done to the contents.
    char empty_text[message_line_size] = "";
    if (!c->contents)
        std::snprintf(empty_text, sizeof empty_text, "%s is %sempty.", possessive_object_name_cap(c),
                      cat_box ? "now " : "");
    bool full_style = gflags.menustyle == 3;
    bool put_chosen = false;
    // The full menu style goes on even with an empty container, since its one menu also offers
    // putting in.
    if (c->contents || full_style) {
        if (full_style) {
            if (!c->contents && nothing_to_put_in()) {
                show_message("%s", empty_text);
                msg_you("don't have anything to put in.");
                current_container = nullptr;
                return used;
            }
            char prompt[message_line_size];
            std::snprintf(prompt, sizeof prompt, "%s%sDo what?", empty_text, *empty_text ? " " : "");
            int choice = ask_container_action(prompt, c, c->contents != nullptr, true);
            if (choice <= 0) {
                current_container = nullptr;
                return 0;
            }
            // The choice is read as bits: 1 takes out, 2 puts in, and 3, the row for both, does
            // them in that order.
            if (choice & 1) {
                add_class_filter(0);
                if (transfer_by_menu(0, c, false) > 0) used = 1;
            }
            put_chosen = choice & 2;
        } else {
            char question[message_line_size];
            std::snprintf(question, sizeof question, "Do you want to take something out of ");
            const char *name =
                safe_qbuf(question, 1, possessive_object_name(c), possessive_kind_name(c), "it");
            // The 2 kept back leaves room for the question mark and the closing null, so a long
            // name is cut and not the mark.
            std::strncat(question, name, sizeof question - std::strlen(question) - 2);
            std::strncat(question, "?", sizeof question - std::strlen(question) - 1);
            if (gflags.menustyle == 0) {
                bool took = false;
                bool go_on = take_out_traditional(c, question, &took);
                if (took) used = 1;
                if (!go_on) {
                    current_container = nullptr;
                    return used;
                }
            } else if (ask_choice(question, "ynq", 'n') == 'y') {
                add_class_filter(0);
                if (transfer_by_menu(0, c, false) > 0) used = 1;
            }
        }
    } else {
        show_message("%s", empty_text);
    }
    if (!current_container) return used;
    if (!full_style || put_chosen) {
        if (nothing_to_put_in()) {
            msg_you("don't have anything to put in.");
            current_container = nullptr;
            return used;
        }
        // An answer of 'm' turns into -2, which makes put_in skip the class question and list
        // everything in one menu.
        int how = 0;
        bool go = put_chosen;
        if (!full_style) {
            bool menu_key = gflags.menustyle == 0 && invent;
            int answer = ask_choice("Do you wish to put something in?", menu_key ? "ynqm" : "ynq", 'n');
            go = answer == 'y' || answer == 'm';
            if (answer == 'm') how = -2;
        }
        if (go && put_in(c, how)) used = 1;
    }
    // Left set, it would name a container no longer open, and in_container would accept objects
    // into it.
    current_container = nullptr;
    return used;
}

int ask_container_action(const char *prompt, object *container, bool can_take_out, bool can_put_in) {
    const char *letters = iflags.lootabc ? "abc" : "oib";
    // What was said before (the opening line) stays: the menu waits for it.
    int window = active_port.open_window(window_type_menu);
    active_port.menu_reset(window);
    char text[message_line_size];
    // The row text is taken from the shared buffer at the moment of the call, so each text must be
    // written before its row is added.
    auto add_row = [&](int identifier, char accelerator) {
        menu_id id = identifier;
        active_port.menu_append_item(window, -1, &id, accelerator, 0, 0, text, false);
    };
    const char *name = with_article_the(object_short_name(container));
    if (can_take_out) {
        std::snprintf(text, sizeof text, "Take %s out of %s", "something", name);
        add_row(1, letters[0]);
    }
    if (can_put_in) {
        std::snprintf(text, sizeof text, "Put %s into %s", "something", name);
        add_row(2, letters[1]);
    }
    if (can_take_out && can_put_in) {
        std::snprintf(text, sizeof text, "%s", "Both of the above");
        add_row(3, letters[2]);
    }
    active_port.menu_finish(window, prompt);
    menu_pick *chosen = nullptr;
    int n = active_port.menu_run_pager(window, pick_one, &chosen);
    active_port.close_window(window);
    // With nothing picked the pager's own count, 0 or negative, is passed through, and
    // open_container treats both as no choice. The identifier is read before the pick array, which
    // this function owns, is freed.
    int result = n > 0 && chosen ? chosen[0].identifier : n;
    std::free(chosen);
    return result;
}

int transfer_by_menu(int how, object *c, bool putting_in) {
    object *chain = putting_in ? invent : c->contents;
    bool every_class = true, auto_select = false;
    // A how of -3 lists only the classes already in the filter, 0 in the full menu style asks for
    // classes first, and anything else lists every class.
    if (how == -3) {
        every_class = false;
    } else if (how == 0 && gflags.menustyle == 3) {
        every_class = false;
        char prompt[64];
        std::snprintf(prompt, sizeof prompt, "%s what type of objects?", putting_in ? "Put in" : "Take out");
        int flags = qc_all_types | qc_blessed | qc_cursed | qc_uncursed | qc_unknown | (putting_in ? 0 : qc_auto_select);
        category_pick *classes = nullptr;
        int n = query_category(prompt, chain, flags, &classes, pick_any);
        if (n <= 0) {
            delete[] classes;
            return 0;
        }
        // The picks mix classes with two special entries: -2 lifts the filter and 'A' asks for
        // everything without a second menu. The rest build up the filter that matches_class_filter
        // applies below.
        for (int i = 0; i < n; ++i) {
            if (classes[i].identifier == -2) every_class = true;
            else if (classes[i].identifier == 'A') auto_select = true;
            else add_class_filter(classes[i].identifier);
        }
        delete[] classes;
    }
    if (auto_select && !putting_in) {
        // Takes everything regardless of the classes picked. An object that is refused with 0 is
        // skipped, and only a negative answer ends the loop.
        for (object *o = c->contents, *following; o; o = following) {
            following = o->next;
            if (take_out_of_container(o) < 0) break;
        }
        return 0;
    }
    char prompt[64];
    std::snprintf(prompt, sizeof prompt, "%s what?", putting_in ? "Put in" : "Take out");
    int flags = olm_by_class | (putting_in && gflags.fixinv ? olm_own_letters : 0);
    object_pick *picks = nullptr;
    int n = object_list_menu(prompt, chain, flags, &picks, pick_any, every_class ? nullptr : matches_class_filter);
    for (int i = 0; i < n; ++i) {
        object *o = picks[i].item;
        object *origin = nullptr;
        // Picking 3 of a stack of 10 splits off 3 and moves those, while origin keeps the 7.
        // Loadstones go whole, so a smaller count cannot be used to part with some of them.
        if (picks[i].count < o->quantity && o->kind != kind_loadstone) {
            origin = o;
            o = splitobj(o, picks[i].count);
        }
        int result = putting_in ? in_container(o) : take_out_of_container(o);
        // current_container must be tested before o is looked at: after an explosion it is null
        // and o has been freed.
        if (result < 0) {
            // A part split off and left where it was goes back into its stack.
            if (origin && current_container && o->location == origin->location) merge_objects(&origin, &o);
            break;
        }
    }
    delete[] picks;
    // This counts what was picked, not what was moved, so a pick that was refused still makes the
    // caller spend time.
    return n;
}

// Keeps a carried bag from being offered to itself when the inventory is gone through object by
// object.
bool not_current_container(object *o) { return o != current_container; }

// ---- Putting in and taking out ----

int in_container(object *o) {
    // The refusals that follow all come before the object leaves the inventory, so a refused
    // object is still carried and needs no putting back.
    object *c = current_container;
    if (!c) {
        impossible("<in> no current_container?");
        return 0;
    }
    if (o == worn_ball || o == worn_chain) {
        msg_you("must be kidding.");
        return 0;
    }
    if (o == c) {
        show_message("That would be an interesting topological exercise.");
        return 0;
    }
    if (o->worn_mask & worn_armour_or_accessory) {
        show_message_once("You cannot %s %s you are wearing.", c->kind == kind_ice_box ? "refrigerate" : "stash",
                          "something");
        return 0;
    }
    if (o->kind == kind_loadstone && o->cursed) {
        o->blessing_known = true;
        msg_the("stone%s won't leave your person.", o->quantity == 1 ? "" : "s");
        return 0;
    }
    if (is_special_item(o->kind)) {
        show_message("%s cannot be confined in such trappings.", the_name_with_verb(o, nullptr));
        return 0;
    }
    // For a leash, a nonzero corpse_kind marks it as attached.
    if (o->kind == kind_leash && o->corpse_kind != 0) {
        show_message("%s attached to your pet.", the_name_with_verb(o, "are"));
        return 0;
    }
    if (o == worn_weapon) {
        // A welded weapon is refused with its message. Otherwise the slot is emptied first and
        // then tested again, since the hero may still be holding the object afterwards; the other
        // two slots work alike.
        if (weapon_is_welded(o)) {
            welded_message(o);
            return 0;
        }
        set_primary_weapon(nullptr);
        if (o == worn_weapon) return 0;
    }
    if (o == worn_alt_weapon) {
        set_secondary_weapon(nullptr);
        if (o == worn_alt_weapon) return 0;
    }
    if (o == worn_quiver) {
        set_quiver(nullptr);
        if (o == worn_quiver) return 0;
    }
    // A negative answer ends the whole transfer, not just this object.
    if (o->kind == kind_corpse && touch_petrifying_corpse(o, false) < 0) return -1;
    bool too_big = o->kind == kind_ice_box || o->kind == kind_large_box || o->kind == kind_chest ||
                   o->kind == kind_boulder ||
                   (o->kind == kind_statue && valid_kind_number(o->corpse_kind) &&
                    monster_kinds[o->corpse_kind].size >= size_large);
    if (too_big) {
        char name[message_line_size];
        // The name is kept in a buffer of its own because with_article_the is called again for the
        // container in the same message.
        std::snprintf(name, sizeof name, "%s", with_article_the(object_short_name(o)));
        msg_you("cannot fit %s into %s.", name, with_article_the(object_short_name(c)));
        return 0;
    }

    // Put out while still carried, so the flame-out message names it as the hero's.
    if (o->lit) end_burning(o);
    remove_from_inventory(o);
    // Noted before any dealings with the shop, as the explosion below needs to know whether the
    // object was unpaid when it went in.
    bool was_unpaid = o->unpaid;
    if (on_floor_for_sale(c)) {
        // In a shop, goods put into the hero's own container are marked as the hero's; into the
        // shop's container they are offered for sale. Coins wait until it is known that the bag
        // survives.
        if (c->no_charge && !o->unpaid) {
            o->no_charge = true;
        } else if (o->object_class != coin_class) {
            reset_sell_answer(1);
            sell_dropped_object(o, c->x, c->y);
            reset_sell_answer(0);
        }
    }
    if (c->kind == kind_ice_box && !keeps_its_age_on_ice(o)) {
        // In the ice box the age holds elapsed time, not a clock time. An object dated 900 put in
        // at 1000 stores 100; taken out at 5000 it is dated 4900, still 100 old.
        o->age = world_clock - o->age;
        if (o->kind == kind_corpse && o->timer_count) {
            // Both timers must go, or the corpse would rot or revive inside the box. That it was
            // rotting is kept in erosion2.
            bool rotting = cancel_timer(timer_rot_corpse, o) != 0;
            cancel_timer(timer_revive_monster, o);
            if (rotting) o->erosion2 = 1;
        }
    }
    // Decided before the object joins the contents, so it and the contents are freed separately
    // below. The message and the bill need the object and therefore come first.
    if ((c->kind == kind_bag_of_holding || c->kind == kind_bag_of_tricks) && bag_explodes(o, 0)) {
        show_message("As you put %s inside, you are blasted by a magical explosion!", object_full_name(o));
        if (was_unpaid) bill_picked_up_object(o, false, false, true);
        free_with_contents(o);
        while (object *inside = c->contents) {
            obj_extract_self(inside);
            free_with_contents(inside);
        }
        // The bag is weighed again while empty, before it is used up.
        c->weight = static_cast<uint32_t>(object_weight(c));
        // The bag can only be carried or under the hero's feet at this point; any other place
        // means the state is broken, and the game stops.
        if (c->location == loc_invent) {
            use_up_one(c);
        } else if (c->location == loc_floor && c->x == hero.x && c->y == hero.y) {
            use_up_floor_object(c, 1);
        } else {
            panic("in_container:  bag not found.");
        }
        // This tells the callers that the container is gone: the return below becomes -1, which
        // ends the transfer, and open_container has nothing left to clear.
        current_container = nullptr;
        take_damage(roll_dice(6, 6), "magical explosion", 0);
    } else {
        msg_you("put %s into %s.", object_full_name(o), with_article_the(object_short_name(c)));
        if (o->object_class == coin_class && c->location == loc_floor) {
            // Coins are sold at the container's square, so they take over its position first.
            o->x = c->x;
            o->y = c->y;
            sell_dropped_object(o, c->x, c->y);
        }
        add_to_container(c, o);
        update_container_weights(c);
    }
    gflags.status_redraw = true;
    return current_container ? 1 : -1;
}

int take_out_of_container(object *o) {
    object *c = current_container;
    if (!c) {
        impossible("<out> no current_container?");
        return -1;
    }
    // The weight of coins is worked out afresh from their quantity, so that lift_check judges the
    // right load.
    if (o->object_class == coin_class) o->weight = static_cast<uint32_t>(object_weight(o));
    // Being refused by an artifact gives 0, so the transfer goes on with the next object, while a
    // petrifying corpse stops it.
    if (o->artifact && !artifact_touch_test(o, &hero_monster)) return 0;
    if (o->kind == kind_corpse && touch_petrifying_corpse(o, false) < 0) return -1;
    int32_t count = o->quantity;
    // May lower count to what the hero can lift. A result below 1 is handed on unchanged, so the
    // check itself decides between skipping and stopping.
    int checked = lift_check(o, c, &count, false);
    if (checked < 1) return checked;
    if (count < o->quantity && o->kind != kind_loadstone) o = splitobj(o, count);
    obj_extract_self(o);
    // Weighed again only after the object has left, as the sum would otherwise still include it.
    update_container_weights(c);
    if (c->kind == kind_ice_box && !keeps_its_age_on_ice(o)) {
        // Turns the stored elapsed time back into a clock time. It must precede set_corpse_timer,
        // so that the timer is set with the age already corrected.
        o->age = world_clock - o->age;
        if (o->kind == kind_corpse) set_corpse_timer(o);
    }
    if (!o->unpaid && on_floor_for_sale(c)) {
        // The object takes over the container's square before it is billed. Goods already unpaid
        // are left out, so they are not billed twice.
        o->x = c->x;
        o->y = c->y;
        bill_picked_up_object(o, false, false, false);
    }
    bool digging_tool = (o->object_class == weapon_class || o->object_class == tool_class) &&
                        object_kinds[o->kind].skill == skill_pick_axe;
    // Only a digging tool that is the hero's own draws the remark; an unpaid one is still the
    // shop's.
    if (digging_tool && !o->unpaid && hero_in_kept_shop())
        msg_quoted_speech("You sneaky cad! Get out of here with that pick!");
    object *held = addinv(o);
    // Measured after the object is in the inventory, so the wording reflects the new load.
    int load = current_encumbrance();
    print_inventory_line(load == load_burdened  ? "You have a little trouble removing"
                         : load > load_burdened ? "You have much trouble removing"
                                                : nullptr,
                         held, count);
    // Coins that were taken into the purse come back as a loose object on no chain, which has to
    // be freed here.
    if (held->object_class == coin_class && held->location == loc_free) {
        dealloc_obj(held);
        gflags.status_redraw = true;
    }
    return 1;
}

// ---- Magic bags and the cat ----

bool bag_explodes(object *o, int depth) {
    bool charged_kind = o->kind == kind_wand_cancellation || o->kind == kind_bag_of_tricks;
    // A used-up wand or bag of tricks is harmless, and its contents are not looked at.
    if (charged_kind && o->enchantment <= 0) return false;
    if (charged_kind || o->kind == kind_bag_of_holding) {
        // The chance is depth + 1 in 2 to the power of depth: certain at depths 0 and 1, 3 in 4 at
        // depth 2, 4 in 8 at depth 3. The exponent stops at 7, so from there on it is out of 128.
        int bits = depth < 7 ? depth : 7;
        if (depth >= rand_below(1 << bits)) return true;
    }
    // An object that did not set the bag off is still searched, one level deeper each time, and
    // the first hit ends the search.
    for (object *inside = o->contents; inside; inside = inside->next)
        if (bag_explodes(inside, depth + 1)) return true;
    return false;
}

long lose_from_cursed_bag(bool held, object *o) {
    if (o->appearance_seen)
        show_message("%s %s vanished!", object_full_name_cap(o), verb_for_object(o, "have"));
    else
        msg_you("%s %s disappear!", hero_blind() ? "notice" : "see", object_full_name(o));
    long owed = 0;
    // For a carried bag only unpaid goods are charged; for one on the floor it depends on whether
    // the square is for sale. The charge must come before the object is freed.
    if (hero_in_kept_shop() && (held ? o->unpaid : on_shop_floor_for_sale(hero.x, hero.y)))
        owed = charge_stolen_goods(o, hero.x, hero.y, keeper_peaceful_at(hero.x, hero.y), true);
    free_with_contents(o);
    return owed;
}

int32_t open_cat_box(object *box) {
    // Cleared first, so that the box counts as an ordinary one whatever comes out.
    box->enchantment = 0;
    int x = hero.x, y = hero.y;
    object_map_position(box, &x, &y, 1);
    // Half the time a living cat is tried. If none can be made, the result is null and the dead
    // cat is used as well.
    monster *cat = rand_below(2) ? spawn_monster(mk_housecat, x, y, spawn::no_inventory) : nullptr;
    if (cat) {
        cat->peaceful = true;
        set_kill_alignment_value(cat);
        if (hero_perceives_monster(cat))
            show_message("%s inside the box is still alive!", monster_the_name_cap(cat));
        else
            msg_you("think %s brushed your %s.", "something", hero_body_part(body_foot));
        set_monster_name(cat, schroedinger_name);
    } else {
        object *corpse = make_object(kind_corpse, false, false);
        corpse->corpse_kind = mk_housecat;
        corpse->age = world_clock;
        // Weighed after the corpse's kind is set, since the weight of a corpse depends on the
        // creature.
        corpse->weight = static_cast<uint32_t>(object_weight(corpse));
        set_corpse_timer(corpse);
        corpse = set_object_name(corpse, schroedinger_name);
        add_to_container(box, corpse);
        msg_the("%s inside the box is dead!", hero_hallucinating() ? random_monster_name() : "housecat");
    }
    return update_container_weights(box);
}

void clear_contents_no_charge(object *container) {
    for (object *o = container->contents; o; o = o->next) {
        // Coins are passed over, and nested containers are cleared to the bottom. The container's
        // own mark is left to the caller.
        if (o->object_class == coin_class) continue;
        o->no_charge = false;
        if (o->contents) clear_contents_no_charge(o);
    }
}
