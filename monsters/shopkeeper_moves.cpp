// The shopkeeper at work: its turn (repairs, threats and the reminder to a
// customer who owes, then a short route to its post, into the doorway or
// after the customer), the one-step mover it shares with temple priests, the
// door it blocks against a hero stepping diagonally, and its chat.

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>

#include "combat/combat.h"
#include "core/bytes.h"
#include "core/game.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/movement.h"
#include "core/random.h"
#include "core/record_codec.h"
#include "core/roles.h"
#include "core/text_utils.h"
#include "core/turn_cycle.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "dungeon/dungeon.h"
#include "dungeon/level.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/monster_turn.h"
#include "monsters/shops.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

// The turn of the last "Didn't you forget to pay?", over all keepers.
int32_t last_pay_reminder_turn = 0;

// The turn is written as 32 unsigned bits and restore_pay_reminder casts it back, so the two must
// keep the same width and order.
void save_pay_reminder(byte_writer &out) {
    field_writer io{out};
    io.u32(static_cast<uint32_t>(last_pay_reminder_turn));
}

// The global changes only after a complete read; a record cut short reports its error and leaves
// the old turn in place.
bool restore_pay_reminder(byte_reader &in, std::string *error) {
    uint32_t turn = 0;
    field_reader io{in};
    io.u32(turn);
    if (!io.ok) return set_codec_error(error, "pay reminder turn: cut short");
    in = io.r;
    last_pay_reminder_turn = static_cast<int32_t>(turn);
    return true;
}

// From 0, the first reminder can come as soon as turn_count is above 4.
void reset_pay_reminder() { last_pay_reminder_turn = 0; }

namespace {

// Looks through the monster's own list only, not into containers it carries.
bool carries_kind(const monster *m, int kind) {
    for (const object *o = m->minvent; o; o = o->next)
        if (o->kind == kind) return true;
    return false;
}

// Wider than the bill-or-debt test in shopkeeper_turn: an old theft also counts, so
// keeper_blocks_door stops a hero who robbed the shop even with an empty bill.
bool owed_something(const shopkeeper_ext *e) { return e->bill_count || e->debt || e->stolen_goods_value; }

bool at_square(const monster *m, int x, int y) { return m->x == x && m->y == y; }

}  // namespace

// Letter case is ignored, so "Mira" and "mira" are the same customer. The comparison stops at the
// end of the stored field at the latest.
bool is_current_customer(const shopkeeper_ext *e) {
    return strncasecmp(e->customer_name, player_name, sizeof e->customer_name) == 0;
}

// Both the kind of shop and the exact name must fit; another lighting store's keeper does not
// count. The keeper must have its extension.
bool is_town_lighting_keeper(const monster *keeper) {
    const shopkeeper_ext *e = keeper_ext(keeper);
    return e->shop_kind == room_shop_base + lighting_store && std::strcmp(e->keeper_name, "Tobrek") == 0;
}

// Covers what the hero carries. Tools lying in the doorway are checked separately by the callers
// that care about them.
bool hero_carries_digging_tool() {
    return carried_object_of_kind(kind_pick_axe) || carried_object_of_kind(kind_dwarvish_mattock);
}

// ---------------------------------------------------------------------------
// The one-step mover

int stationary_monster_step(monster *m, bool in_shop, bool approach, bool hero_on_door, bool keep_in_line, int x,
                            int y, int gx, int gy) {
    // The result is 1 for a step taken and 0 for staying put, here because the monster is already
    // at its goal.
    if (x == gx && y == gy) return 0;
    // A confused monster forgets both its goal and the line to the hero, and so takes a random
    // permitted square.
    if (m->confused) {
        approach = false;
        keep_in_line = false;
    }
    const monster_kind *k = m->kind;
    uint32_t permissions = allow::scary;
    // Priests may enter a sanctuary; shopkeepers don't get that right.
    if (!m->shopkeeper) permissions |= allow::sanctuary;
    if (kind_has1(k, mf1::passes_walls)) permissions |= allow::walls;
    if (kind_has2(k, mf2::throws_boulders)) permissions |= allow::boulders;
    if (kind_has1(k, mf1::tunnels)) permissions |= allow::dig;
    // Opening doors takes hands and some size, and a skeleton key is of use only to a monster that
    // has both. Giants get the right to break doors below, whatever they carry.
    if (!kind_has1(k, mf1::no_hands) && k->size != size_tiny) {
        permissions |= allow::open_doors;
        if (carries_kind(m, kind_skeleton_key)) permissions |= allow::break_doors;
    }
    if (kind_has2(k, mf2::giant)) permissions |= allow::break_doors;

    candidate_square squares[max_candidates];
    uint32_t info[max_candidates];
    int count = candidate_squares(m, squares, info, permissions);

    // When no square in reach is in line with the hero at the door, insisting on the line would
    // rule out every candidate and freeze the keeper, so the rule is dropped.
    if (m->shopkeeper && keep_in_line && hero_on_door) {
        bool any_in_line = false;
        for (int i = 0; i < count; ++i)
            if (in_line_with(squares[i].x, squares[i].y, hero.x, hero.y)) any_in_line = true;
        if (!any_in_line) keep_in_line = false;
    }
    bool pursuing = m->shopkeeper && keeper_ext(m)->pursuing;
    // Starting from the present square makes "unchanged" stand for "no square found" in the tests
    // below.
    int nx = x, ny = y;
    for (bool again = true; again;) {
        again = false;
        // The present distance is the mark to beat, so only a strictly nearer square is taken and
        // the first of equals wins. From (5,5) to a goal at (8,5) the mark is 9; (6,5) gives 4 and
        // beats (6,6) with 5. If nothing is nearer, the monster stays.
        int best = squared_distance(x, y, gx, gy), eligible = 0;
        for (int i = 0; i < count; ++i) {
            int cx = squares[i].x, cy = squares[i].y;
            int t = level_cell(cx, cy).terrain;
            // Priests may also step onto an altar. A shopkeeper is held to ordinary floor only
            // while it minds its shop; outside, or in pursuit, any permitted terrain will do.
            bool fits = t >= terrain_room || (t == terrain_altar && m->temple_priest) ||
                        (m->shopkeeper && (!in_shop || pursuing));
            if (!fits) continue;
            if (keep_in_line && !in_line_with(cx, cy, hero.x, hero.y)) continue;
            if (approach) {
                int d = squared_distance(cx, cy, gx, gy);
                if (d < best) {
                    best = d;
                    nx = cx;
                    ny = cy;
                }
            } else if (!rand_below(++eligible)) {
                // Picks evenly among the suitable squares without counting them first. The first
                // is taken for certain, the second replaces it with chance 1/2, the third with
                // 1/3, so that of three each ends up with 1/3.
                nx = cx;
                ny = cy;
            }
        }
        // A priest that keeps in line and found nothing from a square in
        // line with the hero looks again without that rule.
        if (!m->shopkeeper && keep_in_line && nx == x && ny == y && in_line_with(x, y, hero.x, hero.y)) {
            // Clearing the rule also ends the repetition: the condition above needs it set, so
            // there is at most one second pass.
            keep_in_line = false;
            again = true;
        }
    }
    if (nx == x && ny == y) return 0;
    // Must be read before the move, because in_own_shop depends on where the keeper stands.
    // Compared with the new position, it shows whether this step brought the keeper home.
    bool was_outside = m->shopkeeper && !in_own_shop(m);
    remove_monster_at(x, y);
    put_monster_at(m, nx, ny);
    m->facing_right = nx > x;
    update_square(x, y);
    update_square(nx, ny);
    if (was_outside && in_own_shop(m)) enter_room_messages(0);
    return 1;
}

// ---------------------------------------------------------------------------
// The keeper's turn

int shopkeeper_turn(monster *keeper) {
    // Returns 1 when the keeper moved, 0 when it stayed or used its turn on words or blows, and -1
    // when it pursues a hero too far off for the short route here, leaving the move to the caller.
    shopkeeper_ext *e = keeper_ext(keeper);
    bool in_shop = in_own_shop(keeper);
    if (in_shop) repair_shop_damage(keeper, false);
    int x = keeper->x, y = keeper->y;
    int hero_distance = squared_distance(x, y, hero.x, hero.y);
    bool grid_bug = keeper->kind == kind_of(mk_grid_bug);
    // A squared distance below 3 means a neighbouring square: 1 straight, 2 diagonally, while two
    // squares away is already 4. A grid bug cannot act diagonally, so it also needs the same row
    // or column.
    if (hero_distance < 3 && (!grid_bug || x == hero.x || y == hero.y)) {
        if (!keeper->peaceful ||
            (has_property(prop_conflict) && !monster_resists_damage(keeper, ring_class, 0, false))) {
            if (has_property(prop_displaced)) msg_your("displaced image doesn't fool %s!", monster_the_name(keeper));
            monster_attacks_hero(keeper);
            return 0;
        }
        if (e->pursuing) {
            // The keeper is after somebody else, so it gives up the pursuit and spends the turn
            // saying so.
            if (!is_current_customer(e)) {
                show_message("%s, %s!  I was looking for %s.", role_greeting(keeper), player_name, e->customer_name);
                e->pursuing = 0;
                return 0;
            }
            // One clock serves all keepers, so a reminder from one also silences the others. After
            // a reminder on turn 100 the next can come on turn 105. Each has one chance in nine of
            // raising the prices as well.
            if (turn_count - last_pay_reminder_turn > 4) {
                show_message("%s, %s!  Didn't you forget to pay?", role_greeting(keeper), player_name);
                last_pay_reminder_turn = static_cast<int32_t>(turn_count);
                if (!rand_below(9)) {
                    show_message("%s doesn't like customers who don't pay.", shopkeeper_name(keeper));
                    add_surcharge(keeper);
                }
            }
            // Directly beside the hero the keeper stands still; from a diagonal square, at
            // distance 2, it goes on and closes in.
            if (hero_distance < 2) return 0;
        }
    }

    // The post is the default goal. The branches below change it to the hero's square, or turn the
    // approach into a random step.
    int gx = e->post_x, gy = e->post_y;
    bool approach = true, keep_in_line = false, trouble = false;
    bool at_post = at_square(keeper, gx, gy);
    bool hero_on_door = hero.x == e->door_x && hero.y == e->door_y;
    int hole = turns_until_hole();
    // A hole about to open also draws the keeper to the hero, if the time left is no more than the
    // distance. With 3 turns left and the hero 3 squares off in a straight line, 9 <= 9 holds and
    // it sets out.
    if (e->pursuing || (hole >= 0 && hole * hole <= hero_distance)) {
        if (e->pursuing && hero_distance > 4) return -1;
        gx = hero.x;
        gy = hero.y;
    } else if (!keeper->peaceful) {
        // An angry keeper that cannot see the hero keeps its post as the goal.
        if (keeper->can_see && monster_sees_hero(keeper)) {
            gx = hero.x;
            gy = hero.y;
        }
    } else if (hero_is_invisible() || hero.steed) {
        // With an unseen or mounted hero the keeper makes straight for its post, which bars the
        // way in, instead of standing aside.
        keep_in_line = false;
    } else {
        if (hero_on_door) {
            // Trouble is a digging tool in the pack, or one on the doorstep that a fast hero could
            // snatch up. A keeper already at its post then stays there, so that the hero can't
            // slip by.
            trouble = hero_carries_digging_tool() ||
                      (has_property(prop_fast) && (object_of_kind_at(kind_pick_axe, e->door_x, e->door_y) ||
                                                   object_of_kind_at(kind_dwarvish_mattock, e->door_x, e->door_y)));
            if (at_post && trouble) return 0;
            keep_in_line = !trouble;
        } else {
            // For a hero inside the shop and well away from the post: three squares in a straight
            // line give 9 and count, two diagonal squares give 8 and don't.
            keep_in_line = hero.shops_here[0] && squared_distance(hero.x, hero.y, e->post_x, e->post_y) > 8;
        }
        // Only a keeper on or next to its post gets here, and not when the hero owes something,
        // unless the line rule is set. Otherwise it carries on to the post and blocks the way out.
        if ((!(e->bill_count || e->debt) || keep_in_line) && squared_distance(x, y, e->post_x, e->post_y) <= 2) {
            if (!in_line_with(x, y, hero.x, hero.y) && !trouble) return 0;
            if (at_post) {
                // A peaceful keeper at its post with nothing to guard steps aside at random, so
                // the hero can pass. The goal of (0,0) is then used only in the mover's first
                // test, where it must differ from the keeper's own square.
                approach = false;
                gx = gy = 0;
            }
        }
    }
    int moved = stationary_monster_step(keeper, in_shop, approach, hero_on_door, keep_in_line, x, y, gx, gy);
    if (moved) restore_active_bill(keeper);
    return moved;
}

// ---------------------------------------------------------------------------
// The door

namespace {

// The keeper of the hero's current shop whose door is (x, y), in its shop,
// awake and able to move; none otherwise.
monster *door_keeper(int x, int y) {
    // Bounds are checked before the cell is read, and a square that is not a door has no door
    // keeper.
    if (!within_map_array(x, y) || !is_door_type(level_cell(x, y).terrain)) return nullptr;
    for (const char *p = rooms_at_square(x, y, room_shop_base); *p; ++p) {
        // A door can border more than one shop; only those the hero is in now matter.
        if (!std::strchr(hero.shops_here, *p)) continue;
        monster *keeper = shopkeeper_of_room(static_cast<unsigned char>(*p));
        if (!keeper || !in_own_shop(keeper)) continue;
        const shopkeeper_ext *e = keeper_ext(keeper);
        if (e->door_x != x || e->door_y != y) continue;
        // The keeper blocks only from its post. Once it has stepped aside, asleep or helpless, the
        // door is open.
        if (!at_square(keeper, e->post_x, e->post_y) || !keeper->can_move || keeper->asleep) continue;
        return keeper;
    }
    return nullptr;
}

void say_blocked(const monster *keeper) {
    show_message("%s%s blocks your way!", shopkeeper_name(keeper),
                 hero_is_invisible() ? " senses your motion and" : "");
}

}  // namespace

// Decides about leaving, so it asks for something owed, unlike keeper_blocks_entry, which looks at
// how the hero comes in.
bool keeper_blocks_door(int x, int y) {
    monster *keeper = door_keeper(x, y);
    if (!keeper || !owed_something(keeper_ext(keeper))) return false;
    say_blocked(keeper);
    return true;
}

bool keeper_blocks_entry(int x, int y) {
    // Applies only to a hero standing in a broken doorway, which does not itself prevent a
    // diagonal step past the keeper.
    if (level_cell(hero.x, hero.y).terrain != terrain_door || (level_cell(hero.x, hero.y).flags & door_state_mask) != door_broken)
        return false;
    monster *keeper = shopkeeper_at(hero.x, hero.y);
    if (!keeper || !in_own_shop(keeper)) return false;
    const shopkeeper_ext *e = keeper_ext(keeper);
    if (e->door_x != hero.x || e->door_y != hero.y) return false;
    if (!std::strchr(rooms_at_square(x, y, room_shop_base), e->shop_room)) return false;
    if (!at_square(keeper, e->post_x, e->post_y) || !keeper->can_move || keeper->asleep) return false;
    // The target must differ from the post by exactly one in at least one direction. With the post
    // at (10,5), stepping to (10,6) is checked further, while (10,5) itself, where the keeper
    // stands, is not this function's case.
    if (x != e->post_x - 1 && x != e->post_x + 1 && y != e->post_y - 1 && y != e->post_y + 1) return false;
    // Ordinary customers may go round the keeper; only those it would ask to stay outside, or
    // cannot see, are stopped.
    if (!hero_is_invisible() && !hero_carries_digging_tool() && !hero.steed) return false;
    say_blocked(keeper);
    return true;
}

// ---------------------------------------------------------------------------
// Chat

namespace {

// What the keeper of the mines' town lighting store says.
// line
constexpr const char *lighting_keeper_lines[] = {
    "%s says: 'These shopping malls give me a headache.'",
    "%s says: 'Slow down.  Think clearly.'",
    "%s says: 'You need to take things one at a time.'",
    "%s says: 'I don't like poofy coffee... give me Columbian Supremo.'",
    "%s says that getting the corvalen's agreement on anything is difficult.",
    "%s says that he has noticed those who serve their deity will prosper.",
    "%s says: 'Don't try to steal from me - I have friends in high places!'",
    "%s says: 'You may well need something from this shop in the future.'",
    "%s comments about the Valley of the Dead as being a gateway.",
};
static_assert(sizeof lighting_keeper_lines / sizeof lighting_keeper_lines[0] == 9);

}  // namespace

// Rows 0 to 8 are valid and anything else gives null, so a caller can walk the table until the
// null. The 9 must follow the count asserted above.
const char *lighting_keeper_line(int row) {
    return row >= 0 && row < 9 ? lighting_keeper_lines[row] : nullptr;
}

void shopkeeper_chat(monster *keeper) {
    // Without the extension there is no shop data to talk about, so this test has to come before
    // keeper_ext.
    if (!keeper->shopkeeper || keeper->extension_length < shopkeeper_extension_size) {
        show_message("%s asks whether you've seen any untended shops recently.", monster_the_name_cap(keeper));
        return;
    }
    shopkeeper_ext *e = keeper_ext(keeper);
    const char *name = shopkeeper_name(keeper);
    // The order sets which remark wins: anger, then pursuit, bill, debt, credit, past theft, and
    // only then the state of business. A hero with both a bill and credit hears about the bill.
    if (!keeper->peaceful) {
        show_message("%s mentions how much %s dislikes %s customers.", name, subject_pronoun(keeper),
                     e->stolen_goods_value ? "non-paying" : "rude");
    } else if (e->pursuing) {
        if (!is_current_customer(e)) {
            msg_quoted_speech("%s %s!  I was looking for %s.", role_greeting(keeper), player_name, e->customer_name);
            e->pursuing = 0;
        } else {
            msg_quoted_speech("%s %s!  Didn't you forget to pay?", role_greeting(keeper), player_name);
        }
    } else if (e->bill_count) {
        // An old debt is added to the open bill: goods for 40 and a debt of 10 are reported as 50.
        long owed = bill_total(keeper) + e->debt;
        show_message("%s says that your bill comes to %ld %s.", name, owed, currency_word(owed));
    } else if (e->debt) {
        show_message("%s reminds you that you owe %s %ld %s.", name, objective_pronoun(keeper),
                     static_cast<long>(e->debt), currency_word(e->debt));
    } else if (e->credit) {
        show_message("%s encourages you to use your %ld %s of credit.", name, static_cast<long>(e->credit),
                     currency_word(e->credit));
    } else if (e->stolen_goods_value) {
        show_message("%s complains about a recent robbery.", name);
    } else if (keeper->gold < 50) {
        show_message("%s complains that business is bad.", name);
    } else if (keeper->gold > 4000) {
        show_message("%s says that business is good.", name);
    } else if (is_town_lighting_keeper(keeper)) {
        // The line itself serves as the format, so each one in the table must hold exactly one %s
        // for the name and no other percent sign. Gold from 50 to 4000 is needed to get here.
        show_message(lighting_keeper_lines[rand_below(9)], name);
    } else {
        show_message("%s talks about the problem of shoplifters.", name);
    }
}

// ---------------------------------------------------------------------------
// Goods for sale under the hero

object *priced_object_at(int x, int y) {
    // Gives the first object on top that is not coins, or null when the shop has no keeper fit to
    // sell. Coins may still lie further down, which is why show_price_list skips them again.
    monster *keeper = shopkeeper_at(x, y);
    if (!keeper || !in_own_shop(keeper) || !on_shop_floor_for_sale(x, y)) return nullptr;
    if (!keeper->peaceful || !keeper->can_move || keeper->asleep) return nullptr;
    for (object *o = object_piles[x][y]; o; o = o->nexthere)
        if (o->object_class != coin_class) return o;
    return nullptr;
}

const char *price_flourish(const object *o, long price) {
    // Two times in three there is no praise, apart from the remark for an artifact.
    if (rand_below(3)) return o->artifact ? ", one of a kind!" : ".";
    int r = rand_below(5);
    // A 0 leaves the choice to the price: 99 becomes a bargain, 100 to 499 an excellent choice,
    // 500 and up finest quality. Rolls of 1 to 3 pick a phrase whatever the price, and 4 goes on
    // to the remarks about the object itself.
    if (r == 0) r = price < 100 ? 1 : price >= 500 ? 3 : 2;
    switch (r) {
    case 1: return ", a real bargain.";
    case 2: return ", an excellent choice.";
    case 3: return ", finest quality.";
    default: break;
    }
    if (price < 10) return ".";
    if (o->object_class == food_class) return ", gourmets' delight!";
    const object_kind &kind = object_kinds[o->kind];
    bool named = kind.flags & kf_name_known;
    bool magical_class = o->object_class == ring_class || o->object_class == amulet_class ||
                         o->object_class == potion_class || o->object_class == scroll_class ||
                         o->object_class == spellbook_class || o->object_class == wand_class;
    // An unidentified object is judged by its class alone, so the phrase does not tell the hero
    // whether an unknown ring is magical. Once the kind is known, its own magic flag decides.
    if ((named && (kind.flags & kf_magic)) || (!named && magical_class)) return ", painstakingly developed!";
    return ", superb craftsmanship!";
}

void show_price_list(object *first) {
    // A null pile gives no keeper and no rows, and the function ends without showing anything.
    monster *keeper = first ? shopkeeper_at(first->x, first->y) : nullptr;
    char lines[2][message_line_size];
    int count = 0, window = -1;
    for (object *o = first; o; o = o->nexthere) {
        if (o->object_class == coin_class) continue;
        // The hero's ball and chain are never priced, even on a shop's floor. A free object also
        // skips its contents, since these are added only to a nonzero price.
        long price = o->no_charge || o == worn_ball || o == worn_chain ? 0 : buying_price(o, nullptr);
        if (price && o->contents) price += contained_value(o, keeper, 0, false, false);
        char line[message_line_size];
        if (!price) std::snprintf(line, sizeof line, "%s, no charge", object_full_name(o));
        else
            std::snprintf(line, sizeof line, "%s, %ld %s%s", object_full_name(o), price, currency_word(price),
                          o->quantity > 1 ? " each" : "");
        // The first row is held back until a second object turns up, because one object alone is
        // shown as a message and needs no window.
        if (count < 2) std::snprintf(lines[count], sizeof lines[count], "%s", line);
        // On the second object the window opens with its heading and the saved first row; the
        // write further down then adds the second row and each later one.
        if (count == 1) {
            window = active_port.open_window(window_type_text);
            active_port.write_text(window, 0, "Fine goods for sale:");
            active_port.write_text(window, 0, "");
            active_port.write_text(window, 0, lines[0]);
        }
        if (count >= 1) active_port.write_text(window, 0, line);
        ++count;
    }
    if (count >= 2) {
        active_port.show_window(window, true);
        active_port.close_window(window);
        return;
    }
    if (count == 0) return;
    // Exactly one priced row was found, so the walk past the coins is sure to meet it before the
    // list ends.
    object *o = first;
    while (o->object_class == coin_class) o = o->nexthere;
    long price = o->no_charge || o == worn_ball || o == worn_chain ? 0 : buying_price(o, nullptr);
    if (price && o->contents) price += contained_value(o, keeper, 0, false, false);
    if (!price) {
        // The saved row already reads "..., no charge" and only needs its exclamation mark. A
        // price is worded anew below, to make room for the flourish.
        show_message("%s!", lines[0]);
        return;
    }
    show_message("%s, price %ld %s%s%s", object_full_name(o), price, currency_word(price),
                 o->quantity > 1 ? " each" : "", price_flourish(o, price));
}
