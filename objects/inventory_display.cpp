// What the hero carries and what others carry, shown: the inventory line,
// the inventory menu, the type inventory and the one-slot commands, the
// unpaid list, a monster's possessions, a container's contents, buried
// things, a plain pile listing; and the identification of carried objects.
// None of these takes game time.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/commands.h"
#include "core/debug_commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/text_utils.h"
#include "core/window_port.h"
#include "display/map_memory.h"
#include "display/monster_names.h"
#include "magic/magic.h"
#include "monsters/monster.h"
#include "monsters/shops.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"
#include "storage/game_end.h"

namespace {

// Formats and shows lists of objects, whoever or whatever holds them, and marks objects as
// identified. Single lines come from inventory_line_text, which returns one shared buffer, so a
// line must be used before the next one is formatted. Menus built here go through active_port in a
// set order: open, add entries, finish, run, free the picks, close. Listings grouped by class go
// through object_list_menu instead, whose pick array is released with delete[], while picks from
// menu_run_pager are released with free. The worn, ring and tool commands reduce their question to
// a string of letters and hand it to show_inventory.
constexpr int line_buffer_size = 400;
char line_buffer[line_buffer_size];

// The window comes back reset and ready for entries; the caller still has to finish, run and close
// it.
int open_menu() {
    int window = active_port.open_window(window_type_menu);
    active_port.menu_reset(window);
    return window;
}

void add_heading(int window, const char *text) {
    // The identifier stays 0, a value that selectable entries do not use, since
    // show_inventory_menu numbers its objects from 1.
    menu_id none = 0;
    active_port.menu_append_item(window, -1, &none, 0, 0, iflags.menu_headings, text, false);
}

void add_plain_line(int window, const char *text) {
    menu_id none = 0;
    active_port.menu_append_item(window, -1, &none, 0, 0, 0, text, false);
}

// A null list means no filter and lets each letter through, while an empty list lets no object's
// letter through.
bool letter_listed(const char *letters, char letter) { return !letters || std::strchr(letters, letter); }

}  // namespace

// ---- The inventory line ----

const char *inventory_line_text(object *o, const char *name, char letter, bool sentence, long price,
                                int32_t count) {
    // With fixed letters the object's own letter replaces the one passed in, except for '>', which
    // marks an object inside a container and must survive.
    if (o && gflags.fixinv && letter != '>') letter = o->letter;
    const char *dot = sentence ? "." : "";
    // Coins return early, so name, letter and price are ignored for them. A positive count
    // replaces the stack's quantity: a count of 1 out of 50 gives "1 gold piece".
    if (o && o->object_class == coin_class) {
        long amount = count > 0 ? count : o->quantity;
        std::snprintf(line_buffer, sizeof line_buffer, "%ld gold piece%s%s", amount, amount == 1 ? "" : "s", dot);
        return line_buffer;
    }
    if (!name) {
        if (o && count > 0) {
            // The quantity is swapped only while the name is built, so that 3 out of a stack of 10
            // is named as 3. It must be put back at once, because the object is a live one.
            int32_t saved = o->quantity;
            o->quantity = count;
            name = object_full_name(o);
            o->quantity = saved;
        } else {
            name = o ? object_full_name(o) : "";
        }
    }
    // The priced form pads the name to 45 columns so that the prices line up, and it leaves out
    // the closing dot. The letter '*' forces this form even at price 0, which the total line
    // relies on.
    if (price || letter == '*')
        std::snprintf(line_buffer, sizeof line_buffer, "%c - %-45s %6ld %s", letter, name, price, currency_word(price));
    else
        std::snprintf(line_buffer, sizeof line_buffer, "%c - %s%s", letter, name, dot);
    return line_buffer;
}

void print_inventory_line(const char *prefix, object *o, int32_t count) {
    // A null prefix counts as empty, and then no space is put before the line. A count of 0 shows
    // the whole stack.
    if (!prefix) prefix = "";
    const char *line = inventory_line_text(o, nullptr, inventory_display_letter(o), true, 0, count);
    show_message("%s%s%s", prefix, *prefix ? " " : "", line);
}

// ---- The inventory menu ----

char show_inventory_menu(const char *letters, bool want_reply, int32_t *count) {
    // The count stays -1 unless an entry is picked from the full menu; the one-letter path below
    // never sets it.
    if (count) *count = -1;
    if (!invent) {
        // An unfiltered call that wants no reply stays silent when the permanent inventory option
        // is on; other calls with an empty pack say so.
        if (!(gflags.perm_invent && !letters && !want_reply))
            show_message("Not carrying anything%s.", hero.gold ? " except gold" : "");
        return 0;
    }
    // Relabelling comes before any letter is read or compared, so the filter and the entries use
    // the new letters.
    if (!gflags.fixinv) relabel_inventory();

    // One letter needs no menu: the line is shown as a message and the key pressed there is the
    // result. A port without message_with_key gives 0.
    if (letters && std::strlen(letters) == 1) {
        object *o = inventory_object_with_letter(letters[0]);
        if (!o) return 0;
        const char *line = inventory_line_text(o, nullptr, o->letter, false, 0, 0);
        int key = active_port.message_with_key
                      ? active_port.message_with_key(o->letter, want_reply ? pick_one : pick_none, line)
                      : 0;
        return static_cast<char>(key);
    }

    int window = open_menu();
    object *items[64];
    int listed = 0;
    // Objects are numbered from 1 in the order they are added, and each is stored at its number
    // minus one. The bound of 64 is the size of items and must change with it.
    auto add_item = [&](object *o) {
        if (listed == 64) return;
        items[listed] = o;
        menu_id identifier = ++listed;
        active_port.menu_append_item(window, object_glyph(o), &identifier, o->letter, 0, 0,
                                     object_full_name(o), false);
    };
    // With sorting on, objects are added class by class under headings; otherwise they follow the
    // inventory chain. Both ways share add_item, so the numbering holds for either.
    if (gflags.sortpack) {
        for_each_by_pack_class(
            invent, false, [&](object *o) { return letter_listed(letters, o->letter); },
            [&](int cls) {
                menu_id none = 0;
                active_port.menu_append_item(window, -1, &none, 0, 0, text_attribute_bold, class_heading(cls, false),
                                             false);
            },
            add_item);
    } else {
        for (object *o = invent; o; o = o->next)
            if (letter_listed(letters, o->letter)) add_item(o);
    }
    active_port.menu_finish(window, nullptr);
    menu_pick *picks = nullptr;
    int n = active_port.menu_run_pager(window, want_reply ? pick_one : pick_none, &picks);
    active_port.close_window(window);
    // The result is 0 when nothing was picked, the escape key when the menu was cancelled, and
    // otherwise the letter of the picked object.
    char result = 0;
    if (n < 0) {
        result = escape_key;
    } else if (n > 0 && picks) {
        // Undoes the numbering of add_item: identifier 3 is the object at items[2].
        object *o = items[picks[0].identifier - 1];
        result = o->letter;
        if (count) *count = picks[0].count;
    }
    std::free(picks);
    return result;
}

char show_inventory(const char *letters, bool want_reply) { return show_inventory_menu(letters, want_reply, nullptr); }

int inventory_command() {
    show_inventory(nullptr, false);
    return 0;
}

// ---- The type inventory ----

namespace {

bool is_of_wanted_class(object *o) { return matches_class_filter(o); }

void show_class_listing(int cls) {
    // The menu callback receives only an object, so the wanted class reaches it through the shared
    // class filter, which has to be set before the menu is built.
    add_class_filter(0);
    add_class_filter(cls);
    object_pick *picks = nullptr;
    object_list_menu(nullptr, invent, (gflags.fixinv ? olm_own_letters : 0) | olm_by_class, &picks, pick_none,
                     is_of_wanted_class);
    delete[] picks;
}

}  // namespace

int type_inventory_command() {
    // The bill is consulted only when shops_here has a first entry. Used-up goods alone, with an
    // empty pack and no gold, are enough to go on.
    bool used_up_bill = hero.shops_here[0] && doinvbill(0) > 0;
    if (!invent && !hero.gold && !used_up_bill) {
        msg_you("aren't carrying anything.");
        return 0;
    }
    bool unpaid = count_unpaid_objects(invent) > 0;
    int answer;
    if (gflags.menustyle >= 2) {
        category_pick *picks = nullptr;
        int n = query_category("What type of object do you want an inventory of?", invent,
                               qc_unpaid | (used_up_bill ? qc_used_up : 0), &picks, pick_one);
        if (n <= 0 || !picks) {
            delete[] picks;
            return 0;
        }
        answer = picks[0].identifier;
        delete[] picks;
        // The menu gives class indexes, while the code below compares symbols. Values inside the
        // class range are translated, and others pass through unchanged, so both menu styles end
        // with the same kind of answer.
        if (answer > 0 && answer < class_count) answer = class_symbols[answer];
    } else {
        // The 8 spare places hold 'u', 'x' and the terminator after the class symbols.
        char shown[class_count + 8];
        int n = collect_class_symbols(shown, invent, false, true, nullptr, nullptr);
        if (unpaid) shown[n++] = 'u';
        if (used_up_bill) shown[n++] = 'x';
        shown[n] = '\0';
        int shown_count = n;
        char choices[2 * class_count + 16];
        // Symbols on offer come first, then an escape character, then those that do not apply.
        // With unpaid goods but no used-up bill, 'u' stands before the escape and 'x' after it.
        // The tail keeps answers for absent things in the string, so that they reach their own
        // messages below.
        std::snprintf(choices, sizeof choices, "%s\033", shown);
        int m = static_cast<int>(std::strlen(choices));
        if (!unpaid) choices[m++] = 'u';
        if (!used_up_bill) choices[m++] = 'x';
        for (int c = 1; c < class_count; ++c)
            if (!std::memchr(shown, class_symbols[c], static_cast<size_t>(shown_count))) choices[m++] = class_symbols[c];
        choices[m] = '\0';
        // With fewer than two entries there is nothing to choose, so the answer is taken without
        // asking.
        if (shown_count < 2) {
            answer = unpaid ? 'u' : used_up_bill ? 'x' : shown[0];
        } else {
            answer = ask_choice("What type of object do you want an inventory of?", choices, 0);
            if (!answer || answer == escape_key) return 0;
        }
        // Gold is let through even when it is not among the symbols shown, because wallet_command
        // has its own words for an empty wallet. 'u' and 'x' are likewise answered further down.
        if (std::strchr("ux", answer) == nullptr && answer != class_symbols[coin_class] &&
            !std::memchr(shown, answer, static_cast<size_t>(shown_count))) {
            msg_you("have no such objects.");
            return 0;
        }
    }
    if (answer == 'x') {
        if (used_up_bill) doinvbill(1);
        else show_message("No used-up objects on your shopping bill.");
        return 0;
    }
    if (answer == 'u') {
        if (unpaid) show_unpaid_objects();
        else msg_you("are not carrying any unpaid objects.");
        return 0;
    }
    // The hero's gold is a number in hero.gold, so this class goes to the wallet report and not to
    // an object listing.
    if (answer == class_symbols[coin_class]) return wallet_command();
    for (int c = 1; c < class_count; ++c)
        if (class_symbols[c] == answer) show_class_listing(c);
    return 0;
}

// ---- The one-slot commands ----

int wallet_command() {
    if (hero.gold) msg_your("wallet contains %ld gold piece%s.", static_cast<long>(hero.gold), hero.gold == 1 ? "" : "s");
    else msg_your("wallet is empty.");
    report_shop_credit();
    return 0;
}

int show_weapons_command() {
    if (!worn_weapon) {
        msg_you("are empty %s.", hero_body_part(body_handed));
        return 0;
    }
    print_inventory_line(nullptr, worn_weapon, 0);
    // The second weapon is listed only while two-weapon fighting is on; a weapon merely kept in
    // that slot is left out.
    if (hero.two_weapon && worn_alt_weapon) print_inventory_line(nullptr, worn_alt_weapon, 0);
    return 0;
}

namespace {

// The letters of the objects given, in their order, through a list.
int show_letters_of(object *const *objects, int n, const char *when_empty) {
    char letters[64];
    int k = 0;
    // Empty slots are null and skipped, so callers can pass all their slots unchecked. At most 63
    // letters are stored, which keeps a place for the terminator.
    for (int i = 0; i < n; ++i)
        if (objects[i] && k < 63) letters[k++] = inventory_display_letter(objects[i]);
    letters[k] = '\0';
    if (!k) msg_you("%s", when_empty);
    else show_inventory(letters, false);
    return 0;
}

bool tool_in_use(const object *o) {
    // The eyewear and saddle bits count for objects of any class. Below that, the object must be a
    // tool that is wielded, lit, or a leash tied to a pet, which is what a nonzero corpse_kind
    // means on a leash.
    if (o->worn_mask & (worn_bit_eyewear | worn_bit_saddle)) return true;
    if (o->object_class != tool_class) return false;
    return o == worn_weapon || o->lit || (o->kind == kind_leash && o->corpse_kind != 0);
}

int show_matching(bool (*wanted)(const object *), const char *when_empty) {
    object *objects[64];
    int n = 0;
    // The loop stops at the size of the array, so objects past the 64th match are not looked at.
    for (object *o = invent; o && n < 64; o = o->next)
        if (wanted(o)) objects[n++] = o;
    return show_letters_of(objects, n, when_empty);
}

}  // namespace

int show_armour_command() {
    object *worn[] = {worn_shirt, worn_armor, worn_cloak, worn_helmet, worn_shield, worn_gloves, worn_boots};
    return show_letters_of(worn, 7, "are not wearing any armor.");
}

int show_rings_command() {
    object *rings[] = {worn_left_ring, worn_right_ring};
    return show_letters_of(rings, 2, "are not wearing any rings.");
}

int show_amulet_command() {
    if (!worn_amulet) msg_you("are not wearing an amulet.");
    else print_inventory_line(nullptr, worn_amulet, 0);
    return 0;
}

int show_tools_command() { return show_matching(tool_in_use, "are not using any tools."); }

int show_worn_command() {
    // The cast is there because is_worn_object takes a non-const pointer, while the filter passes
    // a const one.
    return show_matching([](const object *o) { return is_worn_object(const_cast<object *>(o)) || tool_in_use(o); },
                         "are not wearing or wielding anything.");
}

// ---- The unpaid listing ----

namespace {

// The unpaid objects inside carried containers, depth first, after `after`
// (none: the first).
object *next_unpaid_inside(object *chain, bool in_container, object *after, bool *passed) {
    // An object is tested before its contents. Top-level objects are not returned themselves, but
    // their contents are searched. The passed flag is shared by the whole recursion, so a search
    // can resume in another container: with unpaid A in a sack and B in a box behind it, passing A
    // sets the flag and B is returned.
    for (object *o = chain; o; o = o->next) {
        if (in_container && o->unpaid) {
            if (*passed) return o;
            if (o == after) *passed = true;
        }
        if (o->contents)
            if (object *found = next_unpaid_inside(o->contents, true, after, passed)) return found;
    }
    return nullptr;
}

object *next_unpaid_object(object *after) {
    // Each call walks again from the start of the inventory, so `after` must still be carried and
    // still be marked unpaid, or its place is never found and the result is null.
    bool passed = after == nullptr;
    return next_unpaid_inside(invent, false, after, &passed);
}

void write_unpaid_line(int window, object *o, char letter, long *total) {
    // The price is taken while the object is still marked unpaid, before the mark is lifted for
    // the name.
    long price = unpaid_cost(o);
    *total += price;
    o->unpaid = false;  // so the name carries no price note
    const char *line = inventory_line_text(o, nullptr, letter, false, price, 0);
    // The mark must be set again before returning: the caller passes this object to
    // next_unpaid_object, which recognises it by that mark. Without it the list of contained goods
    // would end after its first line.
    o->unpaid = true;
    active_port.write_text(window, 0, line);
}

}  // namespace

void show_unpaid_objects() {
    int count = count_unpaid_objects(invent);
    // A single unpaid object is told as a message. The top level is searched first, and if nothing
    // is found there the object lies in a container and is shown with '>'.
    if (count == 1) {
        object *o = nullptr;
        for (object *p = invent; p && !o; p = p->next)
            if (p->unpaid) o = p;
        char letter = o ? o->letter : '>';
        if (!o) o = next_unpaid_object(nullptr);
        if (!o) return;
        const char *name = name_from_afar(o, object_full_name);
        show_message("%s", inventory_line_text(o, name, letter, false, unpaid_cost(o), 0));
        return;
    }
    int window = active_port.open_window(window_type_text);
    long total = 0;
    int listed = 0;
    if (gflags.sortpack) {
        for_each_by_pack_class(
            invent, false, [](object *o) { return o->unpaid; },
            [&](int cls) { active_port.write_text(window, iflags.menu_headings, class_heading(cls, true)); },
            [&](object *o) {
                write_unpaid_line(window, o, o->letter, &total);
                ++listed;
            });
    } else {
        for (object *o = invent; o; o = o->next)
            if (o->unpaid) write_unpaid_line(window, o, o->letter, &total), ++listed;
    }
    // The count includes contained goods, while listed covers the top level only. With a count of
    // 3 and 2 listed, one more lies inside a container and is written with '>'.
    if (listed < count) {
        if (gflags.sortpack) active_port.write_text(window, iflags.menu_headings, class_heading('>', true));
        for (object *o = next_unpaid_object(nullptr); o; o = next_unpaid_object(o)) write_unpaid_line(window, o, '>', &total);
    }
    active_port.write_text(window, 0, "");
    // There is no object here, so the '*' does the work: it selects the priced layout and lines
    // the total up with the prices above.
    active_port.write_text(window, 0, inventory_line_text(nullptr, "Total:", '*', false, total, 0));
    active_port.show_window(window, true);
    active_port.close_window(window);
}

// ---- Other holders ----

void show_single_line_menu(const char *title, const char *text) {
    int window = open_menu();
    add_heading(window, title);
    add_plain_line(window, text);
    active_port.menu_finish(window, nullptr);
    menu_pick *picks = nullptr;
    active_port.menu_run_pager(window, pick_none, &picks);
    std::free(picks);
    active_port.close_window(window);
}

namespace {

// A wielded weapon counts as armament even when it has no worn bit.
bool is_armament(object *o) { return o->worn_mask || (o->carrier && o == o->carrier->wielded); }

// The object-list menu of a chain under a title, grouped by class.
object *titled_listing(const char *title, object *chain, int how, object_filter filter) {
    object_pick *picks = nullptr;
    int n = object_list_menu(title, chain, olm_by_class, &picks, how, filter);
    // The item pointer is copied out before the pick array is deleted. No pick and a cancelled
    // menu both give null.
    object *chosen = n > 0 && picks ? picks[0].item : nullptr;
    delete[] picks;
    return chosen;
}

}  // namespace

object *display_minventory(monster *m, int flags, const char *title) {
    // Bit 1 forbids picking and bit 2 includes things that are neither worn nor wielded, so 3
    // shows everything for reading only.
    bool display_only = flags & 1, everything = flags & 2;
    char own_title[160];
    if (!title) {
        // The monster is named even when the hero cannot see it (no "It").
        std::snprintf(own_title, sizeof own_title, "%s %s:", make_possessive(monster_the_name_sure_cap(m)),
                      everything ? "possessions" : "armament");
        title = own_title;
    }
    // An empty listing is replaced by a "(none)" line. When everything is asked for, the first
    // object settles the question; otherwise the search goes on to the first armament.
    bool something = false;
    for (object *o = m->minvent; o && !something; o = o->next)
        something = everything || is_armament(o);
    // A monster's gold is a number, not an object in its chain, so it needs a test of its own.
    if (everything && m->gold) something = true;
    if (!something) {
        show_single_line_menu(title, "(none)");
        return nullptr;
    }
    // Object notes and body words read as the monster's while the menu is built.
    const monster_kind *own_form = hero_monster.kind;
    hero_monster.kind = m->kind;
    object *coins = nullptr;
    if (everything && m->gold) {
        // The gold becomes a temporary coin object so that the menu can list it among the rest;
        // m->gold itself is left alone.
        coins = make_object(kind_gold_piece, false, false);
        coins->quantity = m->gold;
        coins->appearance_seen = true;
        coins->weight = static_cast<uint32_t>(object_weight(coins));
        // A true result means the coin object was not kept as a separate object. The code below
        // still takes out and frees coins, so going on would be wrong.
        if (add_to_minv(m, coins)) panic("display_minventory: static object freed.");
    }
    object *chosen = titled_listing(title, m->minvent, display_only ? pick_none : pick_one,
                                    everything ? accept_any_object : is_armament);
    if (coins) {
        // The coins must leave the monster's chain before they are freed, or the chain would keep
        // a dangling pointer.
        obj_extract_self(coins);
        dealloc_obj(coins);
    }
    // The hero's own kind is restored before the form data are set from it. Any new return placed
    // above this point would leave the hero with the monster's kind.
    hero_monster.kind = own_form;
    set_hero_form_data();
    // The coins no longer exist at this point, so picking them gives the caller null instead of a
    // dead pointer.
    return chosen == coins ? nullptr : chosen;
}

object *show_container_contents(object *container) {
    char title[320];
    std::snprintf(title, sizeof title, "Contents of %s:", object_full_name(container));
    if (!container->contents) {
        show_single_line_menu(title, "(empty)");
        return nullptr;
    }
    return titled_listing(title, container->contents, pick_none, nullptr);
}

int show_buried_here(int x, int y, bool mark_seen) {
    int n = 0;
    for (object *o = buried_objects; o; o = o->next) {
        if (o->x != x || o->y != y) continue;
        // Marking happens before the menu is built, so the names in it already reflect the seen
        // appearance.
        if (mark_seen) o->appearance_seen = true;
        ++n;
    }
    if (!n) return 0;
    // The filter is passed as a plain function pointer, which cannot capture x and y; statics
    // carry the square to it and are set anew on each call.
    static int buried_x, buried_y;
    buried_x = x, buried_y = y;
    titled_listing("Things that are buried here:", buried_objects, pick_none,
                   [](object *o) { return o->x == buried_x && o->y == buried_y; });
    return n;
}

void simple_look(object *chain, bool pile) {
    if (!chain) {
        impossible("simple_look(null)");
        return;
    }
    // A pile on the floor is linked through nexthere and other chains through next; the loop below
    // must follow the same link as this test.
    object *second = pile ? chain->nexthere : chain->next;
    if (!second) {
        show_message("%s", object_full_name(chain));
        return;
    }
    int window = active_port.open_window(window_type_text);
    active_port.write_text(window, 0, "");
    for (object *o = chain; o; o = pile ? o->nexthere : o->next) active_port.write_text(window, 0, object_full_name(o));
    active_port.show_window(window, true);
    active_port.close_window(window);
}

// ---- Identification ----

void identify_object_fully(object *o) {
    record_discovery(o->kind, true, true);
    if (o->artifact) record_artifact_discovery(o->artifact);
    o->known = o->appearance_seen = o->blessing_known = o->proofing_known = true;
    // An egg with a negative corpse_kind has no species to discover.
    if (o->kind == kind_egg && o->corpse_kind >= 0) discover_egg_kind(o->corpse_kind);
}

int identify_and_show(object *o) {
    identify_object_fully(o);
    print_inventory_line(nullptr, o, 0);
    // The 1 is for choose_by_class_prompt, which takes this function as its action.
    return 1;
}

namespace {
// Turns the integer result into the bool that an object filter has to return.
bool not_identified(object *o) { return not_fully_identified(o) != 0; }
}  // namespace

void identify_by_menu(int count) {
    bool first = true;
    while (count > 0) {
        char prompt[80];
        std::snprintf(prompt, sizeof prompt, "What would you like to identify %s?", first ? "first" : "next");
        first = false;
        object_pick *picks = nullptr;
        int n = object_list_menu(prompt, invent, olm_own_letters | olm_by_class | olm_minus_one_when_empty, &picks,
                                 pick_any, not_identified);
        // The menu gives a negative number when no object passes the filter. Objects identified in
        // an earlier round drop out of it, so this happens once the pack is exhausted with count
        // left over.
        if (n < 0) {
            show_message("That was all.");
            delete[] picks;
            return;
        }
        // Picking nothing ends the identification, and the remaining count is given up.
        if (n == 0) {
            delete[] picks;
            return;
        }
        // Picks beyond the count are ignored. With count 3, five picks identify the first three
        // and finish; two picks leave 1, and the prompt comes again with "next".
        int done = n < count ? n : count;
        for (int i = 0; i < done; ++i) identify_and_show(picks[i].item);
        count -= done;
        delete[] picks;
    }
}

void identify_inventory(int count) {
    int unidentified = 0;
    object *only = nullptr;
    // The pointer ends on the last unidentified object, so it is used below only when exactly one
    // was found.
    for (object *o = invent; o; o = o->next)
        if (not_fully_identified(o)) ++unidentified, only = o;
    if (!unidentified) {
        msg_you("have already identified all of your possessions.");
        return;
    }
    // A count of 0 means everything, not nothing.
    if (count == 0) {
        if (unidentified == 1) {
            identify_and_show(only);
        } else {
            for (object *o = invent; o; o = o->next)
                if (not_fully_identified(o)) identify_and_show(o);
        }
    } else if (gflags.menustyle == 0) {
        // A positive result is the number handled, and the loop goes on with the rest. Zero or
        // less than -1 hands the remainder to the menu, while exactly -1 ends without one. With
        // count 3, a result of 2 leaves 1; a following 0 opens the menu for that one.
        int result = 1;
        while (count > 0 && result >= 0) {
            result = choose_by_class_prompt("identify", identify_and_show, count, false, nullptr);
            if (result == 0 || result < -1) break;
            if (result > 0) count -= result;
        }
        if ((result == 0 || result < -1) && count > 0) identify_by_menu(count);
    } else {
        identify_by_menu(count);
    }
    notify_inventory_changed();
}

int debug_identify_command() {
    if (!gflags.debug_mode) show_message("Unavailable command '^I'.");
    else identify_inventory(0);
    return 0;
}
