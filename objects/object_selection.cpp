// Choosing several objects at once: the class filter and its tests, the
// traditional class question with its question for each object, the object
// list menu, the class menu, class headings and the prompt-length rule.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/commands.h"
#include "core/flags.h"
#include "core/hero.h"
#include "core/messages.h"
#include "core/roles.h"
#include "core/window_port.h"
#include "display/glyphs.h"
#include "display/look_commands.h"
#include "display/map_memory.h"
#include "monsters/monster_kinds.h"
#include "objects/inventory.h"
#include "objects/object.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/objects.h"

// Lets the player choose several objects at once, either by answering a typed question about
// classes or by picking from menus. The class filter is shared state: the typed question clears it
// and adds classes and status letters, and the filter tests then read it for each object. Chains
// are walked by next, or by nexthere when the pile flag is set. Questions and menus go through
// active_port, and the chosen objects come back as allocated pick arrays or are passed one by one
// to an action callback.
int class_filter[class_filter_size + 1] = {};
int class_filter_count = 0;
// has_at_least_count reads this, so a caller has to set it before using that test as a filter.
int32_t wanted_count = 0;

// An entry is a class number or a status letter, and 0 empties the list. Duplicates and entries
// beyond class_filter_size are dropped silently. The array has one spare element, so the list
// stays zero-terminated even when full.
void add_class_filter(int entry) {
    if (entry == 0) {
        class_filter_count = 0;
        class_filter[0] = 0;
        return;
    }
    for (int i = 0; i < class_filter_count; ++i)
        if (class_filter[i] == entry) return;
    if (class_filter_count < class_filter_size) {
        class_filter[class_filter_count++] = entry;
        class_filter[class_filter_count] = 0;
    }
}

namespace {

// Class numbers and status letters share this one list, so a class number must never equal a
// status letter.
bool in_filter(int entry) {
    for (int i = 0; i < class_filter_count; ++i)
        if (class_filter[i] == entry) return true;
    return false;
}

bool hero_is_priest() { return hero_role.monster_kind == mk_priest; }

// The blessing counts only when the hero knows it, so callers set blessing_known for a priest
// before asking. An unknown object gives status_unknown even if it is cursed.
int status_letter(const object *o) {
    if (!o->blessing_known) return status_unknown;
    return o->blessed ? status_blessed : o->cursed ? status_cursed : status_uncursed;
}

object *next_in(object *o, bool pile) { return pile ? o->nexthere : o->next; }

// The two masks differ in one bit, 0x100000: is_worn_object accepts it, while
// worn_matches_class_filter and the worn-only class menu do not.
constexpr uint32_t worn_armour_and_accessories = 0xf077f;
constexpr uint32_t worn_anything = 0x1f077f;

}  // namespace

// Writes each class from 1 to class_count - 1 exactly once, so out needs room for class_count - 1
// entries. With a pack order of 4, 2, 4 and a class_count of 6, the result is 4, 2, 1, 3, 5.
int pack_class_order(int *out) {
    int n = 0;
    bool seen[class_count] = {};
    for (size_t i = 0; i < sizeof gflags.packorder && gflags.packorder[i]; ++i) {
        // Values outside the class range and repeated classes are skipped, so a malformed pack
        // order cannot index past seen or write too many entries to out.
        int c = gflags.packorder[i];
        if (c > 0 && c < class_count && !seen[c]) seen[c] = true, out[n++] = c;
    }
    // Classes the order leaves out (venom among them) come last.
    for (int c = 1; c < class_count; ++c)
        if (!seen[c]) out[n++] = c;
    return n;
}

// ---- Filters ----

int count_by_blessing(object *chain, int status) {
    // Only the four status letters are accepted; any other value is reported and counts as none.
    if (status != status_blessed && status != status_cursed && status != status_uncursed && status != status_unknown) {
        impossible("need count of curse status %d?", status);
        return 0;
    }
    int n = 0;
    for (object *o = chain; o; o = o->next) {
        // Counting has a lasting side effect: for a priest each object walked over becomes known
        // as blessed, cursed or uncursed.
        if (hero_is_priest()) o->blessing_known = true;
        if (o->object_class != coin_class && status_letter(o) == status) ++n;
    }
    return n;
}

// The entries are alternatives, so one match is enough: unpaid, the class, or the blessing status.
// Coins never match by status, only by their class or as unpaid. Like count_by_blessing, this
// marks the blessing as known for a priest.
bool matches_class_filter(object *o) {
    if (hero_is_priest()) o->blessing_known = true;
    if (o->unpaid && in_filter(status_unpaid)) return true;
    if (in_filter(o->object_class)) return true;
    return o->object_class != coin_class && in_filter(status_letter(o));
}

bool worn_matches_class_filter(object *o) {
    return (o->worn_mask & worn_armour_and_accessories) && in_filter(o->object_class);
}
bool is_unpaid_object(object *o) { return o->unpaid; }
bool is_worn_object(object *o) { return (o->worn_mask & worn_anything) != 0; }
bool wears_any_armour() {
    return worn_shirt || worn_armor || worn_cloak || worn_helmet || worn_shield || worn_gloves || worn_boots;
}
// Only the iron chain now fastened to the hero is refused; a loose iron chain passes.
bool is_not_attached_chain(object *o) { return !(o == worn_chain && o->kind == kind_iron_chain); }
bool has_at_least_count(object *o) { return is_not_attached_chain(o) && o->quantity >= wanted_count; }
bool accept_any_object(object *) { return true; }
int matches_filter_wrapper(object *o) { return matches_class_filter(o) ? 1 : 0; }

// ---- Headings and the prompt length ----

namespace {
// One buffer serves all headings, so the text class_heading returns lasts only until its next call
// or free_class_heading.
char *heading_buffer = nullptr;
size_t heading_size = 0;
}  // namespace

const char *class_heading(int object_class, bool unpaid) {
    const char *text = object_class == '>' ? "Bagged/Boxed items"
                       : object_class >= 1 && object_class < class_count ? class_headings[object_class]
                                                                        : "";
    // Seven is the length of "Unpaid " and the last 1 is the terminator. An unpaid "Bagged/Boxed
    // items" needs 18 + 7 + 1 = 26 bytes, and growing the buffer for it allocates 36.
    size_t needed = std::strlen(text) + (unpaid ? 7 : 0) + 1;
    if (needed > heading_size) {
        char *grown = static_cast<char *>(std::realloc(heading_buffer, needed + 10));
        // When memory runs out the old buffer stays valid and owned here, and the caller gets the
        // plain heading without the unpaid prefix.
        if (!grown) return text;
        heading_buffer = grown;
        heading_size = needed + 10;
    }
    std::snprintf(heading_buffer, heading_size, "%s%s", unpaid ? "Unpaid " : "", text);
    return heading_buffer;
}

// Clearing the pointer and the size together lets class_heading allocate afresh if it is called
// again.
void free_class_heading() {
    std::free(heading_buffer);
    heading_buffer = nullptr;
    heading_size = 0;
}

// Returns the first of the three texts that still fits a prompt of 128 characters including its
// terminator. With fixed_length 20 and a fixed part of 30 characters, room is 78, so a text of up
// to 77 characters fits. If even the last resort is too long, this is reported and the result is
// an empty string.
const char *safe_qbuf(const char *fixed, int fixed_length, const char *full, const char *shorter,
                      const char *last_resort) {
    int room = 128 - fixed_length - static_cast<int>(std::strlen(fixed));
    if (static_cast<int>(std::strlen(full)) < room) return full;
    if (static_cast<int>(std::strlen(shorter)) < room) return shorter;
    int resort = static_cast<int>(std::strlen(last_resort));
    if (resort < room) return last_resort;
    impossible("safe_qbuf: last_resort too large at %u characters.", static_cast<unsigned>(resort));
    return "";
}

// ---- Counting classes ----

int count_categories(object *chain, int flags) {
    bool pile = flags & qc_pile;
    int n = 0;
    for (int c = 1; c < class_count; ++c) {
        for (object *o = chain; o; o = next_in(o, pile)) {
            if (o->object_class != c) continue;
            if ((flags & qc_worn_only) && !(o->worn_mask & worn_armour_and_accessories)) continue;
            ++n;
            break;
        }
    }
    return n;
}

// Writes each class symbol once, in the order the chain first shows it, with the purse's gold in
// front. The caller's buffer must hold one character per class and the terminator. The object
// count leaves out gold in the purse.
int collect_class_symbols(char *out, object *chain, bool pile, bool gold, object_filter filter, int *object_count) {
    int n = 0, objects = 0;
    if (gold && hero.gold) out[n++] = class_symbols[coin_class];
    for (object *o = chain; o; o = next_in(o, pile)) {
        if (filter && !filter(o)) continue;
        ++objects;
        char symbol = class_symbols[o->object_class];
        // memchr is limited to the n symbols already written because out has no terminator until
        // the loop ends.
        if (!std::memchr(out, symbol, static_cast<size_t>(n))) out[n++] = symbol;
    }
    out[n] = '\0';
    if (object_count) *object_count = objects;
    return n;
}

// ---- The object-list menu ----

int object_list_menu(const char *prompt, object *chain, int flags, object_pick **picks, int how,
                     object_filter filter) {
    *picks = nullptr;
    bool pile = flags & olm_pile;
    if (!filter) filter = accept_any_object;
    int total = 0;
    object *only = nullptr;
    for (object *o = chain; o; o = next_in(o, pile))
        if (filter(o)) ++total, only = o;
    // The flag lets a caller tell an empty list (-1) from a menu left without a choice (0).
    if (total == 0) return flags & olm_minus_one_when_empty ? -1 : 0;
    // A single match is returned as its whole stack without opening a menu. The caller owns the
    // array in picks, which comes from new[].
    if (total == 1 && (flags & olm_single_at_once)) {
        *picks = new object_pick[1]{{only, only->quantity}};
        return 1;
    }
    if (flags & olm_feel_cockatrice) {
        // The walk ignores the filter, so a dangerous corpse that would not be listed still stops
        // the menu. The objects are described instead and nothing counts as picked.
        for (object *o = chain; o; o = next_in(o, pile))
            if (o->kind == kind_corpse && will_touch_petrifying_corpse(o, false)) {
                describe_objects_here(0, false);
                return 0;
            }
    }

    object **items = new object *[static_cast<size_t>(total)];
    int window = active_port.open_window(window_type_menu);
    active_port.menu_reset(window);
    int listed = 0;
    auto add_item = [&](object *o) {
        items[listed] = o;
        // Identifiers start at 1 because 0 marks a heading, which cannot be picked. The third
        // object listed gets identifier 3 and sits in items[2], hence the subtraction when the
        // picks are read back.
        menu_id identifier = ++listed;
        char letter = flags & olm_own_letters ? o->letter : 0;
        active_port.menu_append_item(window, object_glyph(o), &identifier, letter,
                                     class_symbols[o->object_class], 0, object_full_name(o), false);
    };
    if (flags & olm_by_class) {
        auto heading = [&](int cls) {
            menu_id none = 0;
            active_port.menu_append_item(window, -1, &none, 0, 0, iflags.menu_headings, class_heading(cls, false),
                                         false);
        };
        for_each_by_pack_class(chain, pile, filter, heading, add_item);
    } else {
        for (object *o = chain; o; o = next_in(o, pile))
            if (filter(o)) add_item(o);
    }
    active_port.menu_finish(window, prompt);
    menu_pick *chosen = nullptr;
    int n = active_port.menu_run_pager(window, how, &chosen);
    active_port.close_window(window);
    if (n > 0 && chosen) {
        *picks = new object_pick[static_cast<size_t>(n)];
        for (int i = 0; i < n; ++i) {
            object *o = items[chosen[i].identifier - 1];
            int32_t count = chosen[i].count;
            // A count of -1 means the whole stack, and a typed count above the stack size is cut
            // down to it: 12 from a stack of 5 gives 5.
            if (count == -1 || count > o->quantity) count = o->quantity;
            (*picks)[i] = {o, count};
        }
    }
    std::free(chosen);
    delete[] items;
    // A cancelled menu returns a negative number, which callers see as 0, the same as picking
    // nothing.
    return n < 0 ? 0 : n;
}

// ---- The class menu ----

int query_category(const char *prompt, object *chain, int flags, category_pick **picks, int how) {
    *picks = nullptr;
    bool pile = flags & qc_pile;
    bool unpaid = false;
    int status_counts[4] = {};
    // These three arrays and status_counts share one index, so their rows must stay in the same
    // order.
    const int status_flags[4] = {qc_blessed, qc_cursed, qc_uncursed, qc_unknown};
    const int status_ids[4] = {status_blessed, status_cursed, status_uncursed, status_unknown};
    const char *const status_texts[4] = {"Items known to be Blessed", "Items known to be Cursed",
                                         "Items known to be Uncursed", "Items of unknown B/C/U status"};
    for (object *o = chain; o; o = next_in(o, pile))
        if (o->unpaid) unpaid = true;
    // Unpaid objects matter only if the caller asked for that row; otherwise they must not prevent
    // the shortcut for a single class.
    unpaid = unpaid && (flags & qc_unpaid);
    int status_rows = 0;
    for (int i = 0; i < 4; ++i) {
        if (!(flags & status_flags[i])) continue;
        status_counts[i] = count_by_blessing(chain, status_ids[i]);
        if (status_counts[i]) ++status_rows;
    }
    int classes = count_categories(chain, flags);
    // With one class and at most one status row there is nothing to choose between, so that class
    // is returned at once with count -1 and no menu opens.
    if (classes == 1 && !unpaid && status_rows <= 1 && !(flags & qc_used_up)) {
        for (object *o = chain; o; o = next_in(o, pile)) {
            if ((flags & qc_worn_only) && !(o->worn_mask & worn_armour_and_accessories)) continue;
            *picks = new category_pick[1]{{o->object_class, -1}};
            return 1;
        }
        return 0;
    }

    int window = active_port.open_window(window_type_menu);
    active_port.menu_reset(window);
    auto add_row = [&](int identifier, char accelerator, char group, const char *text) {
        menu_id id = identifier;
        active_port.menu_append_item(window, -1, &id, accelerator, group, 0, text, false);
    };
    char letter = 'a';
    // The row for all types takes 'a', so the classes then start at 'b'. With only one class it
    // would repeat that class's row and is left out.
    if ((flags & qc_all_types) && classes > 1) {
        add_row(-2, 'a', 0, flags & qc_worn_only ? "All worn types" : "All types");
        letter = 'b';
    }
    int order[class_count];
    int order_count = pack_class_order(order);
    for (int i = 0; i < order_count; ++i) {
        int c = order[i];
        bool present = false;
        for (object *o = chain; o && !present; o = next_in(o, pile))
            if (o->object_class == c && (!(flags & qc_worn_only) || (o->worn_mask & worn_armour_and_accessories)))
                present = true;
        if (!present) continue;
        // Class letters stop at 't' because 'u' belongs to the unpaid row. The window has to be
        // closed on this early exit, and picks stays null.
        if (letter > 't') {
            impossible("query_category: too many categories");
            active_port.close_window(window);
            return 0;
        }
        add_row(c, letter, class_symbols[c], class_heading(c, false));
        ++letter;
    }
    if (unpaid) add_row(status_unpaid, 'u', 0, "Unpaid items");
    if (flags & qc_used_up) add_row('x', 'x', 0, "Unpaid items already used up");
    if (flags & qc_auto_select)
        add_row('A', 'A', 0, flags & qc_worn_only ? "Auto-select every item being worn" : "Auto-select every item");
    // A status row appears only for a requested status with at least one object, since the counts
    // not asked for stayed 0. The status letter is both the identifier and the key to press.
    for (int i = 0; i < 4; ++i)
        if (status_counts[i]) add_row(status_ids[i], static_cast<char>(status_ids[i]), 0, status_texts[i]);
    active_port.menu_finish(window, prompt);
    menu_pick *chosen = nullptr;
    int n = active_port.menu_run_pager(window, how, &chosen);
    active_port.close_window(window);
    if (n > 0 && chosen) {
        *picks = new category_pick[static_cast<size_t>(n)];
        // The identifier tells the caller which row was meant: a class number, a status letter,
        // 'x', 'A', or -2 for all types.
        for (int i = 0; i < n; ++i) (*picks)[i] = {chosen[i].identifier, chosen[i].count};
    }
    std::free(chosen);
    return n < 0 ? 0 : n;
}

// ---- The traditional question ----

namespace {

bool not_identified(object *o) { return not_fully_identified(o) != 0; }

// The question's reading of one class symbol while taking off.
bool take_off_class_refused(int cls) {
    // The weapon slots are checked first because an object of any class can be wielded. A tool in
    // one of them passes even though no eyewear is worn.
    for (object *w : {worn_weapon, worn_alt_weapon, worn_quiver})
        if (w && w->object_class == cls) return false;
    switch (cls) {
        case armor_class:
            if (!wears_any_armour()) return msg_you("are not wearing any armor."), true;
            return false;
        case weapon_class:
            if (!worn_weapon && !worn_alt_weapon && !worn_quiver) return msg_you("are not wielding anything."), true;
            return false;
        case ring_class:
            if (!worn_left_ring && !worn_right_ring) return msg_you("are not wearing rings."), true;
            return false;
        case amulet_class:
            if (!worn_amulet) return msg_you("are not wearing an amulet."), true;
            return false;
        case tool_class:
            if (!worn_eyewear) return msg_you("are not wearing a blindfold."), true;
            return false;
        default: show_message("Not applicable."); return true;
    }
}

}  // namespace

// Returns 0 when nothing is done, -1 when nothing is left to identify, -2 or -3 to ask the caller
// for a menu over everything or over the chosen classes, and 1 when only gold was handled.
// Otherwise it returns the total from ask_each_object. The wording of verb selects the behaviour,
// so "drop" and "identify" must match exactly.
int choose_by_class_prompt(const char *verb, object_action action, int limit, bool combination, int *result_flags) {
    bool dropping = !std::strcmp(verb, "drop");
    bool taking_off = is_take_off_verb(verb);
    bool identifying = !std::strcmp(verb, "identify");
    bool gold_counts = dropping && hero.gold;
    if (!invent && !gold_counts) {
        msg_you("have nothing to %s.", verb);
        return 0;
    }
    // The filter is global and may still hold entries from an earlier command, so it is emptied
    // before the reply is read.
    add_class_filter(0);
    object_filter consider = taking_off ? is_worn_object : identifying ? not_identified : nullptr;

    char answers[80];
    int objects = 0;
    int n = collect_class_symbols(answers, invent, false, dropping, consider, &objects);
    bool any_unpaid = count_unpaid_objects(invent) > 0;
    if (!taking_off) {
        if (invent || any_unpaid) {
            answers[n++] = ' ';
            if (any_unpaid) answers[n++] = 'u';
            for (int status : {status_blessed, status_uncursed, status_cursed, status_unknown})
                if (count_by_blessing(invent, status)) answers[n++] = static_cast<char>(status);
            if (invent) answers[n++] = 'a';
        }
    } else {
        answers[n++] = ' ';
    }
    answers[n++] = 'i';
    if (!combination) answers[n++] = 'm';
    answers[n] = '\0';
    if (identifying && objects == 0) return -1;

    char question[160];
    std::snprintf(question, sizeof question, "What kinds of thing do you want to %s? [%s]", verb, answers);
    char reply[80];
    for (;;) {
        reply[0] = '\0';
        if (active_port.read_line) active_port.read_line(question, reply, sizeof reply);
        if (reply[0] == escape_key || !active_port.read_line) return 0;
        // An 'i' anywhere in the reply shows the inventory and the question is asked again; the
        // other letters of that reply are discarded.
        if (!std::strchr(reply, 'i')) break;
        if (show_inventory(nullptr, true) == escape_key) return 0;
    }

    int chosen[class_count + 1];
    int chosen_count = 0;
    bool all = false, menu_wanted = false, gold_handled = false, unpaid_chosen = false;
    object_filter filter = consider;
    for (const char *p = reply; *p; ++p) {
        char c = *p;
        if (c == ' ') continue;
        int cls = object_class_of_symbol(c);
        // One refused class ends the whole command, and its reason has already been shown. Letters
        // that are no class symbol are left to the branches below.
        if (taking_off && cls < class_count && take_off_class_refused(cls)) return 0;
        // Gold is dropped here, while the reply is still being read, because it lives in the purse
        // and not in the inventory chain. In a combination the coin class goes into the filter
        // like any other class.
        if (cls == coin_class && !combination) {
            if (dropping) {
                if (hero.gold) action(gold_object_from_purse(hero.gold));
                else msg_you("have no gold.");
            }
            gold_handled = true;
        } else if (c == 'a') {
            all = true;
        } else if (c == 'A') {
            // accepted and ignored
        } else if (c == status_unpaid) {
            add_class_filter(status_unpaid);
            // This replaces the starting filter, including the worn or unidentified test.
            // ask_each_object repeats those two tests itself, so they still hold.
            filter = is_unpaid_object;
            unpaid_chosen = true;
        } else if (c == status_blessed || c == status_uncursed || c == status_cursed || c == status_unknown) {
            add_class_filter(c);
            filter = matches_class_filter;
        } else if (c == 'm') {
            menu_wanted = true;
        } else if (cls >= class_count) {
            msg_you("don't have any %c's.", c);
        } else if (cls != venom_class) {
            bool already = false;
            for (int i = 0; i < chosen_count; ++i) already = already || chosen[i] == cls;
            if (!already) {
                add_class_filter(cls);
                chosen[chosen_count++] = cls;
            }
        }
    }
    // The closing 0 ends the list for ask_each_object; a list with nothing before it means every
    // class.
    chosen[chosen_count] = 0;
    if (menu_wanted) return !all && (chosen_count || unpaid_chosen) ? -3 : -2;
    if (combination && all && result_flags) *result_flags |= 1;
    // In a combination nothing is acted on without 'a'; the caller finds the chosen classes and
    // statuses in the class filter.
    if (combination && !all) return 0;
    if (gold_handled && !chosen_count) return 1;
    return ask_each_object(&invent, chosen, all, action, filter, limit, verb);
}

// Offers the objects class by class in the order of classes and sums what action returns. A limit
// of 0 means no limit. Choosing 'q' returns -1 while identifying and otherwise ends with the total
// so far.
int ask_each_object(object **chain, const int *classes, bool all, object_action action, object_filter filter,
                    int limit, const char *verb) {
    bool taking_off = is_take_off_verb(verb);
    bool identifying = !std::strcmp(verb, "identify");
    // For these verbs a refused object counts too, so answering 'n' throughout ends with "That was
    // all." and not with "No applicable objects."
    bool counting_verb = !std::strcmp(verb, "nodot") || !std::strcmp(verb, "drop") || identifying || taking_off;
    int total = 0, counted = 0;
    const int empty_classes[1] = {0};
    if (!classes) classes = empty_classes;
    int class_index = 0;
    bool stop = false;
    do {
        int cls = classes[class_index];
        for (object *o = *chain; o && !stop;) {
            // The next object is saved before acting, since action may take this one out of the
            // chain.
            object *following = o->next;
            bool skip = (cls && o->object_class != cls) || (taking_off && !is_worn_object(o)) ||
                        (identifying && !not_fully_identified(o)) || (filter && !filter(o));
            if (skip) {
                o = following;
                continue;
            }
            // Once all is set the question is skipped and this default of 'y' stands.
            int answer = 'y';
            object *split_part = nullptr;
            object *origin = o;
            if (!all) {
                char question[320];
                if (chain == &invent) {
                    std::snprintf(question, sizeof question, "%s?",
                                  inventory_line_text(o, nullptr, inventory_display_letter(o), false, 0, 0));
                } else {
                    std::snprintf(question, sizeof question, "%s?", object_full_name(o));
                }
                const char *choices = o->quantity > 1 && !taking_off && !identifying ? "yn#aq" : "ynaq";
                answer = ask_choice(question, choices, 'n');
                if (answer == '#') {
                    int32_t typed = answer_count;
                    if (typed <= 0) {
                        answer = 'n';
                    } else {
                        bool welded = weapon_is_welded(o);
                        bool cursed_loadstone = o->kind == kind_loadstone && o->cursed;
                        // Typing 3 for a stack of 10 splits off 3 and acts on those alone. A
                        // welded weapon or a cursed loadstone is never split: action receives the
                        // whole stack, as it does when the number covers the full quantity.
                        if (typed < o->quantity && !welded && !cursed_loadstone) {
                            split_part = splitobj(o, typed);
                            following = split_part->next;
                            o = split_part;
                        }
                        answer = 'y';
                    }
                }
            }
            // This accepts the current object and also turns off the questions for all later ones,
            // in the remaining classes too.
            if (answer == 'a') {
                all = true;
                answer = 'y';
            }
            if (answer == 'q') {
                if (identifying) return -1;
                stop = true;
                break;
            }
            if (counting_verb && (answer == 'y' || answer == 'n')) ++counted;
            if (answer == 'y') {
                int result = action(o);
                if (result < 0) {
                    // A negative result means the action was stopped, so the part split off for it
                    // is merged back into its stack before leaving. Totals from earlier objects
                    // are kept.
                    if (split_part) {
                        object *keep = origin, *absorb = split_part;
                        merge_objects(&keep, &absorb);
                    }
                    stop = true;
                    break;
                }
                total += result;
                // Each accepted object uses up the limit, even if action returned 0 for it. With a
                // limit of 2, the second accepted object brings it to 0 and ends the walk.
                if (limit && --limit == 0) stop = true;
            }
            o = following;
        }
    } while (!stop && classes[class_index] && classes[++class_index]);
    if (!taking_off) {
        if (counted || total) show_message("That was all.");
        else show_message("No applicable objects.");
    }
    return total;
}

// ---- The class question of picking up and taking out ----

bool class_letter_prompt(int *classes, bool *all_types, bool *all_objects, const char *verb, object *chain,
                         bool pile, bool gold, int *menu_code) {
    // The classes array needs room for class_count + 1 entries, as the list ends in 0. A false
    // result means an empty chain, a cancelled question or a wish for a menu. Only the last sets
    // menu_code, so the caller has to give it a starting value to tell them apart.
    int n_classes = 0;
    classes[0] = 0;
    *all_types = *all_objects = false;
    char symbols[class_count + 2];
    int found = collect_class_symbols(symbols, chain, pile, gold, nullptr, nullptr);
    if (found == 0) return false;
    // With a single class there is nothing to ask, so it is returned as if chosen.
    if (found == 1) {
        classes[0] = object_class_of_symbol(symbols[0]);
        classes[1] = 0;
        return true;
    }
    bool own_inventory = chain == invent;
    char answers[class_count + 10];
    std::snprintf(answers, sizeof answers, "%s aA%c%s", symbols, own_inventory ? 'i' : ':', menu_code ? "m" : "");
    char question[160];
    std::snprintf(question, sizeof question, "What kinds of thing do you want to %s? [%s]", verb, answers);
    char reply[80];
    bool menu_requested = false, bad_answer = false;
    for (;;) {
        reply[0] = '\0';
        if (!active_port.read_line) return false;
        active_port.read_line(question, reply, sizeof reply);
        if (reply[0] == escape_key) return false;
        // Looking at the pile or the inventory does not answer the question, so the loop asks
        // again with an empty reply.
        bool looked = false;
        for (const char *p = reply; *p; ++p) {
            if (*p == ':' && !own_inventory) simple_look(chain, pile), looked = true;
            if (*p == 'i' && own_inventory) show_inventory(nullptr, false), looked = true;
        }
        if (!looked) break;
    }
    for (const char *p = reply; *p; ++p) {
        char c = *p;
        if (c == ' ') continue;
        if (c == 'a') *all_objects = true;
        else if (c == 'A') *all_types = true;
        else if (c == 'm' && menu_code) menu_requested = true;
        else if (std::strchr(symbols, c)) {
            int cls = object_class_of_symbol(c);
            bool already = false;
            for (int i = 0; i < n_classes; ++i) already = already || classes[i] == cls;
            if (!already && n_classes < class_count) classes[n_classes++] = cls;
        } else {
            if (!std::strcmp(verb, "pick up")) msg_there("are no %c's %s.", c, "here");
            else if (!std::strcmp(verb, "take out")) msg_there("are no %c's %s.", c, "inside");
            else msg_you("have no %c's.", c);
            bad_answer = true;
        }
    }
    classes[n_classes] = 0;
    if (menu_requested) {
        *menu_code = *all_objects || !n_classes ? -2 : -3;
        return false;
    }
    // An empty reply, or one with only unknown letters, falls back to all types. An 'a' given with
    // an unknown letter and no valid class is also reduced to all types, so a mistyped reply does
    // not take everything unasked.
    if (!n_classes && (!*all_objects || bad_answer)) {
        *all_types = true;
        *all_objects = false;
    }
    return true;
}
